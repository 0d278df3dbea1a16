// Names that go with the program when SIGINT or SIGTERM ends it: the
// temporary files a writer is filling, the lock file a take holds. Plain C++
// over POSIX signals; the handler only reads fixed memory, compares and unlinks.
#pragma once

#include <string>

namespace vek::files {

// While this lives, `name` is removed if SIGINT or SIGTERM ends the program
// (then the signal does what it would have done). With `fd`, only while the
// name is still the very file open on `fd`, so a name another program has
// taken over since is left alone. The handlers are installed only where the
// program has none of its own for these signals.
class RemovedOnSignal {
public:
    explicit RemovedOnSignal(const std::string& name, int fd = -1);
    RemovedOnSignal(const RemovedOnSignal&) = delete;
    RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;
    ~RemovedOnSignal();

private:
    struct Slot* slot_ = nullptr;
};

}  // namespace vek::files
