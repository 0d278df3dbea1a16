/*
 * Holds back one heap block behind an atomic pointer; the new-handler installed here takes it out
 * and frees it before throwing std::bad_alloc.
 */
#include "modules/memory_reserve.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace vek::modules {

namespace {

constexpr std::size_t kReserveBytes = std::size_t{32} << 20;
std::atomic<void*> reserve{nullptr};

void giveBackReserve()
{
    if (void* r = reserve.exchange(nullptr)) std::free(r);
    throw std::bad_alloc();
}

}  // namespace

void keepMemoryReserve()
{
    if (!reserve.load()) {
        void* r = std::malloc(kReserveBytes);
        // A thread that loses the race frees its own block.
        if (void* none = nullptr; !reserve.compare_exchange_strong(none, r)) std::free(r);
    }
    std::set_new_handler(giveBackReserve);
}

}  // namespace vek::modules
