#include "files/file_lock.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <linux/magic.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include "files/signal_cleanup.h"
#include "files/whole_file.h"

namespace vek::files {

namespace {

std::string why(int error) { return std::generic_category().message(error); }

// The longest a holder's line may be; one read of the lock file takes it whole.
constexpr std::size_t kHolderBytes = 480;
// A lock file larger than this is not one of ours.
constexpr off_t kLockFileBytes = 4096;

// `text` cut to at most `bytes`, never inside a UTF-8 character.
std::string cutWhole(std::string text, std::size_t bytes)
{
    if (text.size() <= bytes) return text;
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

std::string directoryOf(const std::string& file)
{
    const auto slash = file.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return file.substr(0, slash);
}

// "anna@shop, process 4711, vek-schedule --take floor.vek, since 14:02:11"
std::string whoIsHolding(std::string_view holder)
{
    // A user the system has no name for is named by number, not as "someone".
    std::string user = "uid " + std::to_string(::geteuid());
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name) user = pw->pw_name;
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0 && *host) user += std::string("@") + host;
    char since[16] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    std::strftime(since, sizeof since, "%H:%M:%S", &local);
    std::string who = user + ", process " + std::to_string(::getpid());
    std::string what(holder);
    for (char& c : what)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    const std::string end = ", since " + std::string(since);
    if (!what.empty()) who += ", " + cutWhole(what, kHolderBytes - who.size() - end.size() - 3);
    return who + end;
}

// What the holder wrote in the lock file, on one line, or empty.
std::string readHolder(int fd)
{
    char buffer[kLockFileBytes] = {};
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return {};
    std::string text(buffer, static_cast<std::size_t>(n));
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return cutWhole(text, kHolderBytes);
}

// A line this program (or an earlier Vek) writes: "anna@shop, process 4711, ..., since 14:02:11".
bool isHolderLine(int fd, off_t size)
{
    if (size == 0) return true;
    char buffer[kLockFileBytes] = {};
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    if (n != size) return false;
    const std::string_view text(buffer, static_cast<std::size_t>(n));
    if (text.back() != '\n' || text.find('\n') != text.size() - 1) return false;
    return text.find(", process ") != std::string_view::npos && text.find(", since ") != std::string_view::npos;
}

bool onNetwork(const std::string& dir)
{
    struct statfs fs {};
    if (::statfs(dir.c_str(), &fs) != 0) return false;
    constexpr long kCifs = 0xFF534D42, kSmb2 = static_cast<long>(0xFE534D42);
    return fs.f_type == NFS_SUPER_MAGIC || fs.f_type == SMB_SUPER_MAGIC || fs.f_type == kCifs || fs.f_type == kSmb2;
}

// Whether the file open on `fd` is still the one the name `path` gives, not followed.
bool stillNamed(int fd, const std::string& path)
{
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

// What stands at the lock's name, in the words the file reader uses.
std::string standing(mode_t mode) { return S_ISLNK(mode) ? "a symbolic link" : files::kindOf(mode); }

// Empty when the file open on `fd` is a lock file Vek made; otherwise what it is.
std::string notOurs(int fd, const struct stat& dir, uid_t fileOwner)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) return why(errno);
    if (!S_ISREG(st.st_mode)) return standing(st.st_mode);
    if (st.st_nlink != 1) return "a file with " + std::to_string(st.st_nlink) + " names (hard links)";
    // In a folder others may write, the next of a team finds the lock a killed
    // take of a colleague left; in one only its owner writes, a file of another is no lock of ours.
    const bool shared = dir.st_mode & (S_IWGRP | S_IWOTH);
    if (st.st_uid != ::geteuid() && st.st_uid != fileOwner && !shared) return "a file of another user";
    if (st.st_size > kLockFileBytes || !isHolderLine(fd, st.st_size)) return "a file that holds something else";
    return {};
}

}  // namespace

std::string nameBeside(const std::string& file, std::string_view suffix)
{
    const std::string dir = directoryOf(file);
    const auto slash = file.rfind('/');
    const std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    long most = ::pathconf(dir.c_str(), _PC_NAME_MAX);
    if (most <= 0) most = NAME_MAX;
    if (base.size() + suffix.size() <= static_cast<std::size_t>(most)) return file + std::string(suffix);
    // FNV-1a of the whole name: two long names alike at their start still differ.
    unsigned long long hash = 1469598103934665603ULL;
    for (const char c : base) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    char digest[20];
    std::snprintf(digest, sizeof digest, "~%016llx", hash);
    const std::size_t room = static_cast<std::size_t>(most) - suffix.size() - std::strlen(digest);
    const std::string start = cutWhole(base, room);
    return (slash == std::string::npos ? std::string() : file.substr(0, slash + 1)) + start + digest +
           std::string(suffix);
}

FileLock::FileLock(const std::string& path, std::chrono::milliseconds wait, std::string_view holder,
                   const Waiting& waiting)
    : lockPath_(nameBeside(path, ".lock"))
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + wait;
    const std::string lockName = " " + lockPath_;
    const auto refuse = [&](const std::string& what) {
        error_ = "cannot be locked:" + lockName + " is not a lock Vek made (" + what +
                 "); move it away or remove it, then try again";
    };
    struct stat dir {};
    if (::stat(directoryOf(lockPath_).c_str(), &dir) != 0) {
        error_ = "cannot be locked (" + why(errno) + ")";
        return;
    }
    struct stat guarded {};
    const uid_t owner = ::stat(path.c_str(), &guarded) == 0 ? guarded.st_uid : ::geteuid();
    // As a file made in this folder: group-writable where the folder is, for a team.
    const mode_t mode = (dir.st_mode & S_IWGRP) ? 0664 : 0644;
    const int flags = O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK;
    std::string heldBy;
    bool toldWaiting = false;
    while (true) {
        bool writable = true;
        int fd = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_EXCL | flags, mode);
        if (fd >= 0) {
            ::fchmod(fd, mode);  // the mask of this process does not decide for the team
        } else if (errno == EEXIST) {
            fd = ::open(lockPath_.c_str(), O_RDWR | flags);
            if (fd < 0 && (errno == EACCES || errno == EROFS)) {
                writable = false;
                fd = ::open(lockPath_.c_str(), O_RDONLY | flags);
            }
            if (fd < 0 && errno == ENOENT) continue;  // let go in between
        }
        if (fd < 0) {
            const int error = errno;
            struct stat st {};
            if (error == ELOOP ||
                (::lstat(lockPath_.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)))
                refuse(error == ELOOP ? "a symbolic link" : standing(st.st_mode));
            else
                error_ = "cannot be locked (" + why(error) + ";" + lockName + ")";
            return;
        }
        if (std::string what = notOurs(fd, dir, owner); !what.empty()) {
            ::close(fd);
            refuse(what);
            return;
        }
        if (!writable && onNetwork(directoryOf(lockPath_))) {
            ::close(fd);
            error_ = "cannot be locked: its lock file" + lockName +
                     " is on a network file system (NFS or SMB), where a lock needs the file open for writing, "
                     "and this user may only read it";
            return;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The holder before may have removed the lock file between our
            // open and our lock: then this lock guards nothing; start again.
            if (stillNamed(fd, lockPath_)) {
                fd_ = fd;
                writable_ = writable;
                onSignal_ = std::make_unique<RemovedOnSignal>(lockPath_, fd);
                if (writable) {
                    const std::string who = whoIsHolding(holder) + "\n";
                    if (::ftruncate(fd, 0) == 0) {
                        [[maybe_unused]] const ssize_t n = ::pwrite(fd, who.data(), who.size(), 0);
                    }
                }
                return;
            }
            ::close(fd);
            continue;
        }
        const int error = errno;
        if (error != EWOULDBLOCK && error != EINTR) {
            ::close(fd);
            error_ = "cannot be locked (" + why(error) + ";" + lockName + ")";
            return;
        }
        if (std::string who = readHolder(fd); !who.empty()) heldBy = std::move(who);
        ::close(fd);
        if (Clock::now() >= until) break;
        if (waiting && !toldWaiting) {
            toldWaiting = true;
            waiting((heldBy.empty() ? std::string() : "by " + heldBy + "; ") + "lock file" + lockName);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    error_ = "is in use (" + (heldBy.empty() ? std::string() : "by " + heldBy + "; ") + "lock file" + lockName +
             "); try again when that is done";
}

FileLock::FileLock(FileLock&& other) noexcept
    : lockPath_(std::move(other.lockPath_)), fd_(other.fd_), writable_(other.writable_),
      error_(std::move(other.error_)), onSignal_(std::move(other.onSignal_))
{
    other.fd_ = -1;
}

FileLock::~FileLock() { release(); }

void FileLock::release()
{
    if (fd_ < 0) return;
    // Removed while still held, so nobody can lock the name that goes; a
    // folder that lets only its owner remove (sticky) keeps it, emptied.
    if (stillNamed(fd_, lockPath_) && ::unlink(lockPath_.c_str()) != 0 && writable_) {
        [[maybe_unused]] const int n = ::ftruncate(fd_, 0);
    }
    onSignal_.reset();
    ::close(fd_);
    fd_ = -1;
}

}  // namespace vek::files
