// An advisory lock that several programs sharing one file (two engineers
// taking from one yard) hold while they read, change and write it. Plain C++
// over POSIX flock(2).
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace vek::files {

// The lock of the file at `path`: an exclusive flock on the file `path.lock`
// beside it, which says who holds it. The lock file is made when the lock is
// taken and removed when it is let go, so nothing is left beside the file.
class FileLock {
public:
    // Takes the lock, waiting up to `wait` for another holder to let it go.
    // `holder` is how this program names itself in the lock file ("vek-schedule
    // --take floor.vek"); the user, host and process are added.
    FileLock(const std::string& path, std::chrono::milliseconds wait, std::string_view holder);
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&&) = delete;
    ~FileLock();

    bool held() const { return fd_ >= 0; }
    explicit operator bool() const { return held(); }
    // Why it is not held, as a phrase that follows the file's name: "is in use
    // (by anna@shop, process 4711, vek-schedule --take floor.vek, since 14:02:11);
    // try again when that is done", or "cannot be locked (Read-only file system)".
    const std::string& error() const { return error_; }

private:
    std::string lockPath_;
    int fd_ = -1;
    std::string error_;
};

// The time this program waits for a lock another holder has.
inline constexpr std::chrono::milliseconds kLockWait{5000};

}  // namespace vek::files
