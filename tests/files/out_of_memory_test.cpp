// A command line that runs out of memory ends with one line that says so and
// exit status 2, never an abort, and what it writes is whole or not there.
// The memory is an address space limit (RLIMIT_AS) on the child that runs the
// program, stepped from too little to start the work to enough for all of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "files/whole_file.h"
#include "run_program.h"
#include "scratch_folder.h"
#include "project/project.h"
#include "project/yard.h"

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
#define VEK_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEK_TEST_ASAN 1
#endif
#endif

namespace {

using vek::test::contents;
using vek::test::runProgram;

// The example's members again and again: a floor of 3,000, its schedule some 50 MB in memory.
vek::Project wideFloor()
{
    vek::Project p = vek::exampleProject();
    const std::vector<vek::Member> kinds = p.members;
    p.members.clear();
    for (int i = 0; i < 3000; ++i) {
        vek::Member m = kinds[static_cast<std::size_t>(i) % kinds.size()];
        m.name = "B" + std::to_string(i + 1);
        m.count = 1 + i % 5;
        for (std::string& span : m.texts.spans) span = std::to_string(300 + (i * 7) % 400);
        p.members.push_back(m);
    }
    return p;
}

std::string lastLine(const std::string& text)
{
    const auto end = text.find_last_not_of('\n');
    if (end == std::string::npos) return {};
    const auto start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end - (start == std::string::npos ? 0 : start + 1) + 1);
}

TEST(OutOfMemory, TheScheduleEndsWithOneLineAndExit2AndNothingHalfWritten)
{
#ifdef VEK_TEST_ASAN
    GTEST_SKIP() << "AddressSanitizer maps more address space than the limits leave";
#endif
    vek::test::ScratchFolder scratch;
    const fs::path project = scratch / "wide.vek";
    std::ofstream(project, std::ios::binary) << vek::writeProject(wideFloor());
    const fs::path output = scratch / "out";
    const struct {
        std::string name;
        std::vector<std::string> args;  // after the project
        bool toFile;
    } cases[] = {
        {"table", {}, false},
        {"json", {"--format", "json"}, false},
        {"bvbs", {"--format", "bvbs", "--output", output.string()}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {VEK_SCHEDULE_EXE, project.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const vek::test::Ran whole = runProgram(args);
        ASSERT_EQ(whole.status, 0) << whole.err;
        const std::string wanted = c.toFile ? contents(output) : whole.out;
        ASSERT_FALSE(wanted.empty());
        int saidOutOfMemory = 0;
        for (rlim_t mib = 40; mib <= 160; mib += 8) {
            SCOPED_TRACE(std::to_string(mib) + " MiB");
            fs::remove(output);
            const vek::test::Ran ran = runProgram(args, {.addressSpace = mib << 20});
            const std::string written = c.toFile ? (fs::exists(output) ? contents(output) : std::string()) : ran.out;
            ASSERT_TRUE(ran.status == 0 || ran.status == 2) << ran.status << "\n" << ran.err;
            if (ran.status == 0) {
                EXPECT_EQ(written, wanted);
                continue;
            }
            EXPECT_EQ(written, "") << "a part of the output";
            const std::string said = lastLine(ran.err);
            EXPECT_EQ(said.rfind("vek-schedule: ", 0), 0u) << ran.err;
            if (said == "vek-schedule: not enough memory to make the schedule of " + project.string() +
                            (c.toFile ? " into " + output.string() : ""))
                ++saidOutOfMemory;
            EXPECT_EQ(scratch.names(),
                      c.toFile ? std::vector<std::string>{"wide.vek"} : std::vector<std::string>{"wide.vek"})
                << "a temporary file was left behind";
        }
        EXPECT_GT(saidOutOfMemory, 0) << "no limit ran out of memory in the work";
    }
}

// A writer of a file of its own that throws (out of memory in a library)
// leaves the old file as it was and no temporary file beside it.
TEST(OutOfMemory, AWriterThatThrowsLeavesNoPartBehind)
{
    vek::test::ScratchFolder scratch;
    const fs::path old = scratch / "old.pdf";
    std::ofstream(old, std::ios::binary) << "the old file";
    EXPECT_THROW(vek::files::writeWholeFileVia(old.string(),
                                               [](const std::string& temporary) -> std::string {
                                                   std::ofstream(temporary, std::ios::binary) << "half a PDF";
                                                   throw std::bad_alloc();
                                               }),
                 std::bad_alloc);
    EXPECT_EQ(contents(old), "the old file");
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"old.pdf"});
}

}  // namespace

// A take that runs out of memory lets its lock go and leaves the yard whole:
// either as it was, or with the whole take in it.
TEST(OutOfMemory, ATakeLetsItsLockGoAndLeavesTheYardWhole)
{
#ifdef VEK_TEST_ASAN
    GTEST_SKIP() << "AddressSanitizer maps more address space than the limits leave";
#endif
    vek::test::ScratchFolder scratch;
    const fs::path project = scratch / "wide.vek";
    std::ofstream(project, std::ios::binary) << vek::writeProject(wideFloor());
    const fs::path yard = scratch / "site.vekyard";
    vek::Yard start;
    for (const int d : {8, 12, 16}) start.bars.push_back({d, 1200, std::nullopt, false});
    const std::string before = vek::writeYard(start);
    int saidOutOfMemory = 0;
    for (rlim_t mib = 40; mib <= 160; mib += 8) {
        SCOPED_TRACE(std::to_string(mib) + " MiB");
        std::ofstream(yard, std::ios::binary | std::ios::trunc) << before;
        const vek::test::Ran ran = runProgram({VEK_SCHEDULE_EXE, project.string(), "--yard", yard.string(), "--take"},
                                              {.addressSpace = mib << 20});
        ASSERT_TRUE(ran.status == 0 || ran.status == 2) << ran.status << "\n" << ran.err;
        EXPECT_FALSE(fs::exists(yard.string() + ".lock")) << "the lock was left";
        const vek::YardRead now = vek::readYard(contents(yard));
        ASSERT_TRUE(now.yard) << now.error;
        EXPECT_EQ(now.yard->takes.size(), ran.status == 0 ? 1u : 0u) << ran.err;
        if (ran.status == 2) {
            EXPECT_EQ(contents(yard), before);
            EXPECT_EQ(ran.out, "");
            saidOutOfMemory += ran.err.find("not enough memory") != std::string::npos;
        }
    }
    EXPECT_GT(saidOutOfMemory, 0) << "no limit ran out of memory in the take";
}
