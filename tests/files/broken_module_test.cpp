// A module that is there but broken is named as missing, with the reason, and
// the call goes on to its exit status 2: cut short, another module under its
// name, a FIFO, a directory, not a library, one for another machine. The
// program is run as a child, its modules taken from a folder of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <elf.h>
#include <sys/stat.h>

#include "run_program.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;

namespace {

using vek::test::contents;
using vek::test::runProgram;

const fs::path kModules = VEK_BUILD_MODULES;

void writeBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

TEST(BrokenModule, IsNamedAsMissingWithTheReasonAndTheCallEndsWith2)
{
    const std::string planner = contents(kModules / "vek-planner.so");
    ASSERT_GT(planner.size(), 1u << 17);
    const struct {
        std::string name;
        std::function<void(const fs::path&)> make;  // makes vek-planner.so at the path
        std::string reason;                         // what follows the file's name in the message
    } cases[] = {
        // Before: SIGBUS as the dynamic loader touched what the file lacks.
        {"cut in its code", [&](const fs::path& p) { writeBytes(p, planner.substr(0, 1 << 16)); }, "is cut short"},
        {"cut at its end", [&](const fs::path& p) { writeBytes(p, planner.substr(0, planner.size() - 64)); },
         "is cut short"},
        // Before: std::bad_alloc from the workbook's function called as the planner's.
        {"another module", [&](const fs::path& p) { fs::copy_file(kModules / "vek-workbook.so", p); },
         "is the module vek-workbook, not vek-planner"},
        // Before: dlopen waited for a writer for ever.
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "is not a regular file (a FIFO)"},
        {"a directory", [](const fs::path& p) { fs::create_directory(p); }, "is not a regular file (a directory)"},
        {"not a library", [](const fs::path& p) { writeBytes(p, "#!/bin/sh\n"); }, "is not a shared library"},
        {"another machine",
         [&](const fs::path& p) {
             std::string other = planner;
             const auto machine = static_cast<std::uint16_t>(EM_AARCH64 == EM_X86_64 ? EM_RISCV : EM_AARCH64);
             other[offsetof(Elf64_Ehdr, e_machine)] = static_cast<char>(machine & 0xff);
             other[offsetof(Elf64_Ehdr, e_machine) + 1] = static_cast<char>(machine >> 8);
             writeBytes(p, other);
         },
         "is a library for another kind of computer"},
        {"a link to nothing", [](const fs::path& p) { fs::create_symlink("/nonexistent/vek-planner.so", p); },
         "cannot be read (No such file or directory)"},
    };
    vek::test::ScratchFolder scratch;
    const fs::path project = scratch / "floor.vek";
    writeBytes(project, runProgram({VEK_SCHEDULE_EXE, "--new"}).out);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vek::test::ScratchFolder modules;
        const fs::path module = modules / "vek-planner.so";
        c.make(module);
        const vek::test::Ran ran = runProgram(
            {VEK_SCHEDULE_EXE, project.string()},
            {.environment = {{"VEK_MODULE_DIR", module.parent_path().string()}}, .seconds = 20});
        EXPECT_EQ(ran.status, 2) << ran.err;
        EXPECT_NE(ran.err.find("(vek-planner.so) cannot be loaded: " + module.string() + " " + c.reason),
                  std::string::npos)
            << ran.err;
        EXPECT_TRUE(ran.out.empty());
    }
}

TEST(BrokenModule, ALinkToTheModuleIsFollowed)
{
    vek::test::ScratchFolder scratch;
    const fs::path project = scratch / "floor.vek";
    writeBytes(project, runProgram({VEK_SCHEDULE_EXE, "--new"}).out);
    fs::create_symlink(kModules / "vek-planner.so", scratch / "vek-planner.so");
    const vek::test::Ran ran = runProgram({VEK_SCHEDULE_EXE, project.string(), "--format", "json"},
                                          {.environment = {{"VEK_MODULE_DIR", project.parent_path().string()}}});
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_NE(ran.out.find("\"stockPlan\""), std::string::npos);
}

}  // namespace
