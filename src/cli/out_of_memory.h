// A command line that runs out of memory ends with one line that says so, not
// with an abort: every file it writes is written whole or not at all, and the
// memory the call held is given back as its work unwinds.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace vek::cli {

// Runs `call` and gives its exit status; when the memory runs out (a
// std::bad_alloc anywhere in it), says "PROGRAM: not enough memory to DOING"
// on `err` and gives 2. `doing` says what the call does ("make the schedule
// of floor.vek"), asked before the call; when even that finds no memory, the
// line says "to start". Keeps a reserve of memory for that (modules/memory_reserve.h).
int withinMemory(std::string_view program, const std::function<std::string()>& doing, std::ostream& err,
                 const std::function<int()>& call);

// The value given to `option` ("--output FILE" or "--output=FILE"), the last
// one when given more than once; empty when none. For messages only: the
// command's own parser reads the call.
std::string optionValue(const std::vector<std::string>& args, std::string_view option);

}  // namespace vek::cli
