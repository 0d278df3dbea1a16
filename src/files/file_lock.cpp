#include "files/file_lock.h"

#include <cerrno>
#include <ctime>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vek::files {

namespace {

std::string why(int error) { return std::generic_category().message(error); }

// "anna@shop, process 4711, vek-schedule --take floor.vek, since 14:02:11"
std::string whoIsHolding(std::string_view holder)
{
    std::string user = "someone";
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name) user = pw->pw_name;
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0 && *host) user += std::string("@") + host;
    char since[16] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    std::strftime(since, sizeof since, "%H:%M:%S", &local);
    std::string who = user + ", process " + std::to_string(::getpid());
    if (!holder.empty()) who += ", " + std::string(holder);
    return who + ", since " + since;
}

// What the holder wrote in the lock file, on one line, or empty.
std::string readHolder(int fd)
{
    char buffer[512] = {};
    const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
    if (n <= 0) return {};
    std::string text(buffer, static_cast<std::size_t>(n));
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

bool sameFile(int fd, const std::string& path)
{
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

}  // namespace

FileLock::FileLock(const std::string& path, std::chrono::milliseconds wait, std::string_view holder)
    : lockPath_(path + ".lock")
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + wait;
    std::string heldBy;
    while (true) {
        const int fd = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
        if (fd < 0) {
            error_ = "cannot be locked (" + why(errno) + ")";
            return;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The holder before may have removed the lock file between our
            // open and our lock: then this lock guards nothing; start again.
            if (sameFile(fd, lockPath_)) {
                const std::string who = whoIsHolding(holder) + "\n";
                if (::ftruncate(fd, 0) == 0) {
                    [[maybe_unused]] const ssize_t n = ::pwrite(fd, who.data(), who.size(), 0);
                }
                fd_ = fd;
                return;
            }
            ::close(fd);
            continue;
        }
        const int error = errno;
        if (error != EWOULDBLOCK && error != EINTR) {
            ::close(fd);
            error_ = "cannot be locked (" + why(error) + ")";
            return;
        }
        if (std::string who = readHolder(fd); !who.empty()) heldBy = std::move(who);
        ::close(fd);
        if (Clock::now() >= until) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    error_ = "is in use" + (heldBy.empty() ? std::string() : " (by " + heldBy + ")") + "; try again when that is done";
}

FileLock::FileLock(FileLock&& other) noexcept
    : lockPath_(std::move(other.lockPath_)), fd_(other.fd_), error_(std::move(other.error_))
{
    other.fd_ = -1;
}

FileLock::~FileLock()
{
    if (fd_ < 0) return;
    // Removed while still held, so nobody can lock the name that goes.
    ::unlink(lockPath_.c_str());
    ::close(fd_);
}

}  // namespace vek::files
