/*
 * Keeps a fixed table of file names that a signal handler unlinks when SIGINT or SIGTERM arrives.
 * A constructor claims a free slot, fills it and marks it held; the destructor frees the slot
 * without touching the file. The handler acts on held slots alone.
 */
#include "files/signal_cleanup.h"

#include <atomic>
#include <climits>
#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

namespace vek::files {

// Fixed slots, so that the handler only reads memory it never has to allocate.
enum : int { slotFree, slotFilling, slotHeld };
struct Slot {
    std::atomic<int> state{slotFree};
    int fd = -1;
    char name[PATH_MAX] = {};
};

namespace {

Slot slots[32];

// The raised signal stays blocked until this handler returns; then the restored default action
// ends the process.
void removeAndDie(int signal)
{
    for (Slot& slot : slots) {
        if (slot.state.load() != slotHeld) continue;
        if (slot.fd >= 0) {
            struct stat open {};
            struct stat named {};
            if (::fstat(slot.fd, &open) != 0 || ::lstat(slot.name, &named) != 0 || open.st_dev != named.st_dev ||
                open.st_ino != named.st_ino)
                continue;
        }
        ::unlink(slot.name);
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void installHandlers()
{
    static const bool installed = [] {
        for (const int signal : {SIGINT, SIGTERM}) {
            struct sigaction now {};
            // A signal already handled or ignored keeps its disposition.
            if (::sigaction(signal, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) continue;
            struct sigaction action {};
            action.sa_handler = removeAndDie;
            ::sigemptyset(&action.sa_mask);
            ::sigaction(signal, &action, nullptr);
        }
        return true;
    }();
    (void)installed;
}

}  // namespace

RemovedOnSignal::RemovedOnSignal(const std::string& name, int fd)
{
    // Without a slot (name too long, or 32 already held) the file is simply not registered.
    if (name.size() >= PATH_MAX) return;
    installHandlers();
    for (Slot& s : slots) {
        int expected = slotFree;
        // Filling hides a half-copied name from the handler and keeps other threads off the slot.
        if (!s.state.compare_exchange_strong(expected, slotFilling)) continue;
        name.copy(s.name, name.size());
        s.name[name.size()] = '\0';
        s.fd = fd;
        s.state.store(slotHeld);
        slot_ = &s;
        return;
    }
}

RemovedOnSignal::~RemovedOnSignal()
{
    if (slot_) slot_->state.store(slotFree);
}

}  // namespace vek::files
