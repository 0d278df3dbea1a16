// The heavy parts of Vek (the stock planner with COIN-OR, the workbook, the
// bar tags, SVG, the print preview, the command lines' documents) live in
// shared modules loaded the first time they are used, so that a program
// starts with only what it shows. Plain C++ over dlopen.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace vek::modules {

// A module that is missing or cannot be loaded. The message names the module,
// what it is for and why, and says the rest of Vek works without it. Seen
// alike in every module, so one thrown inside a module is caught outside it.
struct __attribute__((visibility("default"))) Missing : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The entry of the module `name` (the file `name.so`): what its function
// `vek_module_entry` returns, loaded once per process. `purpose` says what the
// module is for, in the message of a missing one ("the stock planner").
// Looked for in $VEK_MODULE_DIR when that is set, otherwise in `modules`
// beside the program or beside its folder (the build tree) and in the
// installed library folder (`../lib/x86_64-linux-gnu/vek` from the program,
// as the build sets it). Throws Missing.
const void* entry(std::string_view name, std::string_view purpose);

// The same, typed: the module's entry is a table of functions.
template <class Table>
const Table& table(std::string_view name, std::string_view purpose)
{
    return *static_cast<const Table*>(entry(name, purpose));
}

}  // namespace vek::modules

// What a module's source defines once: its table, exported under the one name
// the loader looks for. Every other symbol of a module stays hidden.
#define VEK_MODULE_ENTRY(table) \
    extern "C" __attribute__((visibility("default"))) const void* vek_module_entry() { return &(table); }
