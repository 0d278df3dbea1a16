// An advisory lock that several programs sharing one file (two engineers
// taking from one yard) hold while they read, change and write it. Plain C++
// over POSIX flock(2).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vek::files {

class RemovedOnSignal;

// `file` with `suffix` added to its name ("yard.vekyard" + ".lock"). A name
// too long for its folder keeps its start, cut at a whole character, and
// ends in a digest of the whole name, so that every file has a name beside it.
std::string nameBeside(const std::string& file, std::string_view suffix);

// The lock of the file at `path` (give its real name: a file reached by two
// names has two locks otherwise): an exclusive flock on the lock file
// nameBeside(path, ".lock"), which says who holds it. The lock file is made
// when the lock is taken and removed when it is let go, also when SIGINT or
// SIGTERM ends the program, so nothing is left beside the file.
//
// The lock file is never followed through a link, never truncated or removed
// unless it is one Vek made: a regular file with one name, empty or holding
// one holder's line, and owned by this user or the owner of `path` (in a
// folder others may write too, by anyone: a colleague's take may have left it). Anything else at its name is
// refused, naming it. It is made with the mode of a file in its folder:
// group-writable where the folder is, so that the next of a team may lock it.
// A user who may only read it still locks it (flock needs no write access on
// a local disk); on NFS and SMB, where it does, such a user is told so.
class FileLock {
public:
    // Takes the lock, waiting up to `wait` for another holder to let it go.
    // `holder` is how this program names itself in the lock file ("vek-schedule
    // --take floor.vek"); the user, host and process are added. `waiting`, when
    // given, is told once, as the wait begins, who holds the lock (the holder's
    // line and the lock file, as error() would say it).
    using Waiting = std::function<void(const std::string& heldBy)>;
    FileLock(const std::string& path, std::chrono::milliseconds wait, std::string_view holder,
             const Waiting& waiting = {});
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&&) = delete;
    ~FileLock();

    bool held() const { return fd_ >= 0; }
    explicit operator bool() const { return held(); }
    // Why it is not held, as a phrase that follows the file's name: "is in use
    // (by anna@shop, process 4711, vek-schedule --take floor.vek, since 14:02:11;
    // lock file /site/yard.vekyard.lock); try again when that is done", or
    // "cannot be locked: /site/yard.vekyard.lock is not a lock Vek made (a symbolic link); ...".
    const std::string& error() const { return error_; }
    const std::string& lockPath() const { return lockPath_; }

private:
    void release();

    std::string lockPath_;
    int fd_ = -1;
    bool writable_ = false;
    std::string error_;
    std::unique_ptr<RemovedOnSignal> onSignal_;
};

}  // namespace vek::files
