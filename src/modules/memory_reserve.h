// A reserve of memory for the moment it runs out. Plain C++.
#pragma once

namespace vek::modules {

// Keeps a reserve of memory that the first allocation which cannot be made
// gives back before it fails with std::bad_alloc: the memory the failed work
// frees as it unwinds is then not all there is, and the destructors that ask
// for memory on the way (a JSON value's does) find it. Called again once a
// failure is handled, it makes the reserve anew when it can. Only address
// space until it is used. Installs the program's new-handler.
void keepMemoryReserve();

}  // namespace vek::modules
