// The heavy parts of Vek (the stock planner with COIN-OR, the workbook, the
// bar tags, SVG, the print preview, the command lines' documents) live in
// shared modules loaded the first time they are used, so that a program
// starts with only what it shows. Plain C++ over dlopen.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

namespace vek::modules {

// A module that is missing or cannot be loaded. The message names the module,
// what it is for and why, and says the rest of Vek works without it. Seen
// alike in every module, so one thrown inside a module is caught outside it.
struct __attribute__((visibility("default"))) Missing : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The entry of the module `name` (the file `name.so`): the table its
// identity carries, loaded once per process. `purpose` says what the module is
// for, in the message of a missing one ("the stock planner"). `tableType` is
// the table's type as typeid names it.
//
// Looked for in $VEK_MODULE_DIR when that is set, otherwise in `modules`
// beside the program or beside its folder (the build tree) and in the
// installed library folder (`../lib/x86_64-linux-gnu/vek` from the program,
// as the build sets it). The first file of that name found is the one: it is
// loaded only when it is a whole regular file, a shared library of the
// program's own machine (its header, and its size covering every part the
// header names, looked at before the library is mapped), and then only when
// the identity it exports names this module, this module interface and this
// table type. Otherwise it is missing, with the reason. Throws Missing.
const void* entry(std::string_view name, std::string_view purpose, const char* tableType);

// The same, typed: the module's entry is a table of functions.
template <class Table>
const Table& table(std::string_view name, std::string_view purpose)
{
    return *static_cast<const Table*>(entry(name, purpose, typeid(Table).name()));
}

// What a module says of itself, under the one name the loader looks for
// (kIdentitySymbol). Its first two members keep their places in every
// version, so that a module of any build can be told from this one.
struct Identity {
    char magic[8];              // VEK_MODULE_MAGIC
    unsigned interfaceVersion;  // kInterface of the build that made the module
    const char* name;           // the module's file name without ".so": "vek-planner"
    const char* tableType;      // typeid's name of the table's type
    const void* table;
};

// The module interface: raised whenever a table, or a type that a table's
// functions take or give, changes, so that a module of an older build is
// refused rather than called with the wrong layout.
inline constexpr unsigned kInterface = 4;  // 4: the workbook module writes the sheets of members
inline constexpr const char* kIdentitySymbol = "vek_module_identity";

}  // namespace vek::modules

// What a module's source defines once: its identity and table, exported under
// the one name the loader looks for. Every other symbol of a module stays
// hidden. `moduleName` is the module's file name without ".so".
#define VEK_MODULE_MAGIC "vek-mod"
#define VEK_MODULE_ENTRY(moduleName, moduleTable)                                                                \
    extern "C" __attribute__((visibility("default"))) const ::vek::modules::Identity* vek_module_identity()      \
    {                                                                                                            \
        static const ::vek::modules::Identity identity{VEK_MODULE_MAGIC, ::vek::modules::kInterface, moduleName, \
                                                       typeid(moduleTable).name(), &(moduleTable)};              \
        return &identity;                                                                                        \
    }
