#include "files/whole_file.h"
#include "files/signal_cleanup.h"

#include <atomic>
#include <cerrno>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <random>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace vek::files {

namespace {

std::string why(int error) { return std::generic_category().message(error); }

// Closes a descriptor it owns on every path out; close() reports the last
// write errors of some file systems, so the writers close explicitly.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Empty when closed cleanly.
    std::string close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? std::string() : why(errno);
    }

private:
    int fd_;
};

std::string writeAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t chunk = std::min<std::size_t>(bytes.size() - done, std::size_t{1} << 30);
        const ssize_t n = ::write(fd, bytes.data() + done, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return why(errno);
        }
        if (n == 0) return why(EIO);
        done += static_cast<std::size_t>(n);
    }
    return {};
}

enum class Target { replace, stream };

// What writing `path` means, and for a replacement the file really replaced
// (through symbolic links) in `file`.
std::string target(const std::string& path, Target& kind, std::string& file, std::optional<mode_t>& mode)
{
    file = path;
    mode.reset();
    if (isDescriptorName(path)) {
        kind = Target::stream;
        return {};
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) return why(errno);
        kind = Target::replace;  // a new file (or a link to none: the link itself is replaced)
        return {};
    }
    if (S_ISDIR(st.st_mode)) return why(EISDIR);
    if (!S_ISREG(st.st_mode)) {
        kind = Target::stream;
        return {};
    }
    if (std::string protection = writeProtection(path); !protection.empty()) return protection;
    kind = Target::replace;
    mode = st.st_mode & 07777;
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        file = real;
        std::free(real);
    }
    return {};
}

std::string directoryOf(const std::string& file)
{
    const auto slash = file.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return file.substr(0, slash);
}

std::string partPrefix(const std::string& dir, const std::string& base) { return dir + "/." + base + "."; }

// Removes the temporary files of `base` in `dir` that a program which no
// longer runs left behind (killed, or its machine stopped).
void removeStaleParts(const std::string& dir, const std::string& base)
{
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    const std::string prefix = "." + base + ".";
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name.size() <= prefix.size() + 5 || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - 5, 5, ".part") != 0)
            continue;
        // ".floor.vek.PID-N-R.part": the writer's process
        const std::string rest = name.substr(prefix.size());
        const auto dash = rest.find('-');
        if (dash == std::string::npos || dash == 0 || dash > 9) continue;
        if (!std::all_of(rest.begin(), rest.begin() + static_cast<long>(dash),
                         [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(rest.substr(0, dash)));
        if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        ::unlinkat(::dirfd(d), name.c_str(), 0);
    }
    ::closedir(d);
}

// A new, empty file with a fresh name beside `file` (or in `dir`), created
// with the permissions a new file gets; its name in `name`.
int createTemporary(const std::string& dir, const std::string& base, std::string& name)
{
    static std::atomic<unsigned> counter{0};
    std::random_device entropy;
    removeStaleParts(dir, base);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = partPrefix(dir, base) + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
               std::to_string(entropy() % 1000000) + ".part";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

std::string baseOf(const std::string& file)
{
    const auto slash = file.rfind('/');
    std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    if (base.size() > 100) base.resize(100);
    return base;
}

// The sync of the directory makes the new name last; not every file system
// allows it, and the file itself is already safe, so its failure is no failure.
void syncDirectory(const std::string& dir)
{
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Gives the finished temporary file (already synced and closed) the target's
// name; removes it when that fails.
std::string commit(const std::string& temporary, const std::string& file, const std::optional<mode_t>& mode)
{
    if (mode && ::chmod(temporary.c_str(), *mode) != 0) {
        const std::string error = why(errno);
        ::unlink(temporary.c_str());
        return error;
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const std::string error = why(errno);
        ::unlink(temporary.c_str());
        return error;
    }
    syncDirectory(directoryOf(file));
    return {};
}

std::string writeStream(const std::string& path, std::string_view bytes)
{
    Fd fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) return why(errno);
    struct stat st {};
    // A regular file behind a descriptor name (standard output sent to a
    // file) is added to, as the shell opened it.
    if (::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode)) ::fcntl(fd.get(), F_SETFL, O_APPEND);
    if (std::string error = writeAll(fd.get(), bytes); !error.empty()) return error;
    return fd.close();
}

// The bytes of a file the program itself just wrote.
std::string readBack(const std::string& path, std::string& bytes)
{
    FileRead read = readWholeFile(path, "read", std::size_t{1} << 34);
    if (!read.bytes) return read.error;
    bytes = std::move(*read.bytes);
    return {};
}

std::string temporaryDirectory()
{
    const char* dir = std::getenv("TMPDIR");
    return dir && *dir ? dir : "/tmp";
}

}  // namespace

std::string writeWholeFile(const std::string& path, std::string_view bytes)
{
    Target kind{};
    std::string file;
    std::optional<mode_t> mode;
    if (std::string error = target(path, kind, file, mode); !error.empty()) return error;
    if (kind == Target::stream) return writeStream(path, bytes);

    std::string temporary;
    Fd fd(createTemporary(directoryOf(file), baseOf(file), temporary));
    if (fd.get() < 0) return why(errno);
    const RemovedOnSignal held(temporary);
    std::string error = writeAll(fd.get(), bytes);
    if (error.empty() && ::fsync(fd.get()) != 0) error = why(errno);
    if (const std::string closed = fd.close(); error.empty()) error = closed;
    if (!error.empty()) {
        ::unlink(temporary.c_str());
        return error;
    }
    return commit(temporary, file, mode);
}

std::string writeWholeFileVia(const std::string& path, const PathWriter& write)
{
    Target kind{};
    std::string file;
    std::optional<mode_t> mode;
    if (std::string error = target(path, kind, file, mode); !error.empty()) return error;

    const std::string dir = kind == Target::stream ? temporaryDirectory() : directoryOf(file);
    std::string temporary;
    std::optional<RemovedOnSignal> held;
    {
        Fd fd(createTemporary(dir, baseOf(file), temporary));
        if (fd.get() < 0) return why(errno);
        held.emplace(temporary);
        if (std::string error = fd.close(); !error.empty()) {
            ::unlink(temporary.c_str());
            return error;
        }
    }
    std::string error;
    try {
        error = write(temporary);
    } catch (...) {
        // A writer that ran out of memory, say, leaves no part behind.
        ::unlink(temporary.c_str());
        throw;
    }
    if (error.empty() && kind == Target::stream) {
        std::string bytes;
        error = readBack(temporary, bytes);
        if (error.empty()) error = writeStream(path, bytes);
        ::unlink(temporary.c_str());
        return error;
    }
    if (error.empty()) {
        // The writer may have made a new file under the name: sync what is there now.
        Fd fd(::open(temporary.c_str(), O_RDONLY | O_CLOEXEC));
        if (fd.get() < 0)
            error = why(errno);
        else if (::fsync(fd.get()) != 0)
            error = why(errno);
        if (fd.get() >= 0) {
            if (const std::string closed = fd.close(); error.empty()) error = closed;
        }
    }
    if (!error.empty()) {
        ::unlink(temporary.c_str());
        return error;
    }
    return commit(temporary, file, mode);
}

bool isDescriptorName(const std::string& path)
{
    return path == "/dev/stdout" || path == "/dev/stderr" || path == "/dev/stdin" || path.rfind("/dev/fd/", 0) == 0 ||
           path.rfind("/proc/self/fd/", 0) == 0 ||
           (path.rfind("/proc/", 0) == 0 && path.find("/fd/") != std::string::npos);
}

std::string writeProtection(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    // The mode's own word, also for the superuser, who could write anyway:
    // a file made read-only by its owner is meant to stay as it is.
    bool writable = false;
    if (st.st_uid == ::geteuid())
        writable = st.st_mode & S_IWUSR;
    else
        writable = ::access(path.c_str(), W_OK) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH));
    if (writable) return {};
    char mode[8];
    std::snprintf(mode, sizeof mode, "%o", static_cast<unsigned>(st.st_mode & 0777));
    return std::string("it is write-protected (mode ") + mode + "), so it is not replaced";
}

bool sameFile(const std::string& a, const std::string& b)
{
    struct stat sa {};
    struct stat sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

std::string unwritable(const std::string& path)
{
    Target kind{};
    std::string file;
    std::optional<mode_t> mode;
    if (std::string error = target(path, kind, file, mode); !error.empty()) return error;
    if (kind == Target::stream) return {};
    const std::string dir = directoryOf(file);
    if (::access(dir.c_str(), W_OK | X_OK) != 0) return why(errno);
    return {};
}

std::string realName(const std::string& path)
{
    if (isDescriptorName(path)) return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string name = real;
    std::free(real);
    return name;
}

bool sameEntry(const std::string& a, const std::string& b)
{
    if (sameFile(a, b)) return true;
    const auto entry = [](const std::string& path) {
        const auto slash = path.rfind('/');
        const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
        return realName(dir) + "/" + (slash == std::string::npos ? path : path.substr(slash + 1));
    };
    return entry(a) == entry(b);
}

std::string kindOf(unsigned mode)
{
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a file";
}

namespace {

// Files of the running system: their size says nothing of what reading gives.
bool isSystemFile(int fd)
{
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0) return false;
    return fs.f_type == PROC_SUPER_MAGIC || fs.f_type == SYSFS_MAGIC;
}

std::string mebibytes(std::size_t bytes)
{
    return bytes % (std::size_t{1} << 20) == 0 ? std::to_string(bytes >> 20) + " MiB"
                                               : std::to_string(bytes) + " bytes";
}

}  // namespace

FileRead readWholeFile(const std::string& path, std::string_view what, std::size_t limit)
{
    const auto cannot = [](int error) { return FileRead{std::nullopt, "cannot be read (" + why(error) + ")"}; };
    const auto notRegular = [](const std::string& kind) {
        return FileRead{std::nullopt, "not a regular file (" + kind + ")"};
    };
    const auto tooLarge = [&] {
        return FileRead{std::nullopt, "too large to be " + std::string(what) + " (more than " + mebibytes(limit) + ")"};
    };
    // Looked at before it is opened: opening a FIFO waits for a writer, and
    // opening a device may do something.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return cannot(errno);
    if (!S_ISREG(st.st_mode)) return notRegular(kindOf(st.st_mode));

    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) return cannot(errno);
    if (::fstat(fd.get(), &st) != 0) return cannot(errno);
    if (!S_ISREG(st.st_mode)) return notRegular(kindOf(st.st_mode));  // replaced in between
    if (isSystemFile(fd.get())) return notRegular("a file of the running system");
    if (static_cast<unsigned long long>(st.st_size) > limit) return tooLarge();

    std::string bytes;
    bytes.resize(static_cast<std::size_t>(st.st_size) + 1);  // one more: a file that grew shows it
    std::size_t done = 0;
    while (true) {
        if (done == bytes.size()) {
            if (done > limit) return tooLarge();
            bytes.resize(std::min(limit + 1, std::max<std::size_t>(bytes.size() * 2, 4096)));
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return cannot(errno);
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    if (done > limit) return tooLarge();
    bytes.resize(done);
    return {std::move(bytes), {}};
}

}  // namespace vek::files
