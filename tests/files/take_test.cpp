// Taking from a yard as two engineers would: real processes at the same
// moment, failed exports, files that must not be replaced, a standard output
// that cannot be written, a temporary folder with no room.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "scratch_folder.h"
#include "schedule/project.h"
#include "schedule/yard.h"

namespace fs = std::filesystem;
using namespace vek;

namespace {

using test::contents;
using Folder = test::ScratchFolder;

struct Started {
    pid_t pid = -1;
    fs::path out, err;
};

// Starts a program (`argv`, the program first) with its standard output and
// error in files; `fd3` opened on descriptor 3 when given.
Started start(std::vector<std::string> argv, const fs::path& out, const fs::path& err, const std::string& fd3 = {})
{
    Started r{::fork(), out, err};
    if (r.pid == 0) {
        ::freopen(out.c_str(), "w", stdout);
        ::freopen(err.c_str(), "w", stderr);
        if (!fd3.empty()) ::dup2(::open(fd3.c_str(), O_RDONLY), 3);
        std::vector<char*> raw;
        for (std::string& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        ::execv(raw[0], raw.data());
        ::_exit(98);
    }
    return r;
}

// vek-schedule with `args`.
std::vector<std::string> schedule(std::vector<std::string> args)
{
    args.insert(args.begin(), VEK_SCHEDULE_EXE);
    return args;
}

int finish(const Started& r)
{
    int status = 0;
    ::waitpid(r.pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int run(const Folder& dir, const std::vector<std::string>& args, const std::string& fd3 = {})
{
    return finish(start(schedule(args), dir / "out.txt", dir / "err.txt", fd3));
}

// A floor of loose bars in two diameters, different for each `seed`.
std::string project(const Folder& dir, const std::string& name, int seed)
{
    Project p;
    p.name = name;
    p.keepOffcut = 100;
    p.looseBars = {{"L1", 12, 7 + seed, 430 + 10 * seed},
                   {"L2", 12, 5 + seed, 820},
                   {"L3", 16, 9, 560 - 20 * seed},
                   {"L4", 16, 3 + seed, 150}};
    const fs::path path = dir / (name + ".vek");
    std::ofstream(path) << writeProject(p);
    return path.string();
}

Yard readYardAt(const fs::path& path)
{
    const YardRead r = readYard(contents(path));
    EXPECT_TRUE(r.yard) << r.error;
    return r.yard.value_or(Yard{});
}

// Bars of each kind with a count, summed.
std::map<std::tuple<int, int, bool>, long long> counted(const std::vector<YardBar>& bars)
{
    std::map<std::tuple<int, int, bool>, long long> out;
    for (const YardBar& b : bars)
        if (b.count) out[{b.diameter, b.length, b.offcut}] += *b.count;
    return out;
}

const Yard kYard = [] {
    Yard y;
    y.bars = {{12, 1200, 400, false},
              {12, 600, 100, false},
              {12, 450, 30, true},
              {16, 1200, 300, false},
              {16, 1400, std::nullopt, false}};
    return y;
}();

}  // namespace

// Three projects in a row, two of them taken at the same moment, many times
// over: every take is in the log, and the yard holds exactly what it held,
// less every bar the log says was cut, plus every remnant it says was kept.
TEST(Take, TwoEngineersAtOnceNeverLoseATake)
{
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        Folder dir;
        const fs::path yard = dir / "yard.vekyard";
        std::ofstream(yard) << writeYard(kYard);
        const std::string a = project(dir, "A", 0), b = project(dir, "B", 1), c = project(dir, "C", 2);
        ASSERT_EQ(run(dir, {a, "--yard", yard.string(), "--take"}), 0) << contents(dir / "err.txt");
        const Started first = start(schedule({b, "--yard", yard.string(), "--take", "--format", "json"}), dir / "b.out",
                                    dir / "b.err");
        const Started second = start(schedule({c, "--yard", yard.string(), "--take", "--format", "csv"}), dir / "c.out",
                                     dir / "c.err");
        EXPECT_EQ(finish(first), 0) << contents(dir / "b.err");
        EXPECT_EQ(finish(second), 0) << contents(dir / "c.err");

        const Yard after = readYardAt(yard);
        ASSERT_EQ(after.takes.size(), 3u);
        std::multiset<std::string> projects;
        auto held = counted(kYard.bars);
        for (const YardTake& t : after.takes) {
            projects.insert(t.project);
            for (const auto& [kind, n] : counted(t.out))
                if (held.count(kind)) held[kind] -= n;  // a kind held without count stays so
            for (const auto& [kind, n] : counted(t.in)) held[kind] += n;
        }
        std::erase_if(held, [](const auto& k) { return k.second == 0; });
        EXPECT_EQ(projects, (std::multiset<std::string>{"A", "B", "C"}));
        EXPECT_EQ(counted(after.bars), held);
        EXPECT_EQ(dir.names().size(), 10u) << "a lock or temporary file was left behind";

        // Put back one by one, each named by its id, the yard is the one we started from.
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(run(dir, {"--yard", yard.string(), "--undo-take", "--take-id", readYardAt(yard).takes.back().id}),
                      0)
                << contents(dir / "err.txt");
        EXPECT_EQ(counted(readYardAt(yard).bars), counted(kYard.bars));
        EXPECT_TRUE(readYardAt(yard).takes.empty());
    }
}

// Each of these takes nothing: the yard stays byte for byte, with exit 2.
TEST(Take, RefusedTakesLeaveTheYardAsItWas)
{
    Folder dir;
    const fs::path yard = dir / "yard.vekyard";
    const std::string p = project(dir, "A", 0);
    const std::string y = yard.string();
    fs::create_directory(dir / "folder");
    fs::create_symlink(p, dir / "link.vek");
    Yard withRemnantsAt = kYard;
    withRemnantsAt.bars.push_back({12, 380, kMaxYardCount, true});  // the plan keeps five more
    const struct {
        std::string name;
        std::vector<std::string> args;
        std::string err;  // a part of the message
        Yard start = kYard;
        mode_t mode = 0644;
        bool fd3 = false;
    } cases[] = {
        {"export onto the project",
         {p, "--yard", y, "--take", "--format", "xlsx", "--output", (dir / "link.vek").string()},
         "which this call reads"},
        {"export onto the yard",
         {p, "--yard", y, "--take", "--format", "xlsx", "--output", y},
         "which this call reads"},
        {"write-protected yard", {p, "--yard", y, "--take"}, "write-protected (mode 444)", kYard, 0444},
        {"yard as a descriptor", {p, "--yard", "/dev/fd/3", "--take"}, "name the yard file itself", kYard, 0644, true},
        {"count past the limit", {p, "--yard", y, "--take"}, "would pass the yard's limit", withRemnantsAt},
        {"undo with no take", {"--yard", y, "--undo-take", "--take-id", "t-1"}, "the yard has no take to put back"},
        {"export onto the lock",
         {p, "--yard", y, "--take", "--format", "xlsx", "--output", y + ".lock"},
         "which a take of the yard keeps"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(yard);
        std::ofstream(yard) << writeYard(c.start);
        ::chmod(yard.c_str(), c.mode);
        const std::string before = contents(yard);
        const std::string projectBefore = contents(p);
        EXPECT_EQ(run(dir, c.args, c.fd3 ? y : std::string()), 2);
        EXPECT_NE(contents(dir / "err.txt").find(c.err), std::string::npos) << contents(dir / "err.txt");
        EXPECT_EQ(contents(yard), before);
        EXPECT_EQ(contents(p), projectBefore);
        EXPECT_EQ(dir.names().size(), 6u) << "a lock or temporary file was left behind";
    }
}

// A take that waits for another's lock: one holding it past the wait is named.
TEST(Take, AYardInUseIsSaidAndNotWritten)
{
    Folder dir;
    const fs::path yard = dir / "yard.vekyard";
    std::ofstream(yard) << writeYard(kYard);
    const std::string p = project(dir, "A", 0);
    const int lock = ::open((yard.string() + ".lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_EQ(::write(lock, "anna@shop, process 1, vek, since 14:02:11\n", 42), 42);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    const std::string before = contents(yard);
    EXPECT_EQ(run(dir, {p, "--yard", yard.string(), "--take"}), 2);
    EXPECT_NE(
        contents(dir / "err.txt")
            .find("is in use (by anna@shop, process 1, vek, since 14:02:11; lock file " + yard.string() + ".lock)"),
        std::string::npos)
        << contents(dir / "err.txt");
    EXPECT_EQ(contents(yard), before);
    ::close(lock);
}

// What both command lines print reaches its place, or they say so and exit 2.
TEST(Take, AStandardOutputThatCannotBeWrittenExits2)
{
    Folder dir;
    const std::string p = project(dir, "A", 0);
    const std::vector<std::vector<std::string>> calls = {
        {VEK_SCHEDULE_EXE, "--new"},
        {VEK_SCHEDULE_EXE, p},
        {VEK_SCHEDULE_EXE, p, "--format", "json"},
        {VEK_SCHEDULE_EXE, p, "--format", "csv"},
        {VEK_CUTLIST_EXE, "--detail", "1", "--spans", "400", "--supports", "50,50", "--splice", "100"},
        {VEK_CUTLIST_EXE, "--detail", "1", "--spans", "400", "--supports", "50,50", "--splice", "100", "--format",
         "json"},
    };
    for (const std::vector<std::string>& args : calls) {
        SCOPED_TRACE(args.back());
        EXPECT_EQ(finish(start(args, "/dev/full", dir / "err.txt")), 2);
        const std::string err = contents(dir / "err.txt");
        const std::string said = "cannot write the standard output (No space left on device)\n";
        EXPECT_NE(err.find(said), std::string::npos) << err;
        EXPECT_EQ(err.find("standard output"), err.rfind("standard output")) << "said once: " << err;
    }
}

// The workbook's temporary files live beside it: a temporary folder with no
// room does not matter, and a target folder with no room keeps the old
// workbook byte for byte. Needs a mount namespace of its own (root).
TEST(Take, AWorkbookWithNoRoomKeepsTheOldOne)
{
    if (::geteuid() != 0) GTEST_SKIP() << "a full folder of its own needs a mount namespace (root)";
    Folder dir;
    const std::string p = project(dir, "A", 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // A 64 KiB folder, filled up but for the old workbook.
        const fs::path full = dir / "full";
        fs::create_directory(full);
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=64k") != 0)
            ::_exit(97);
        std::ofstream(full / "old.xlsx") << "the old workbook";
        std::ofstream(full / "filler") << std::string(1 << 20, 'x');
        ::setenv("TMPDIR", full.c_str(), 1);
        int failures = 0;
        // A full temporary folder: written beside the target all the same.
        if (run(dir, {p, "--format", "xlsx", "--output", (dir / "new.xlsx").string()}) != 0) failures |= 1;
        if (contents(dir / "new.xlsx").substr(0, 2) != "PK") failures |= 2;
        // A full target folder: exit 2, the old one whole, nothing left.
        if (run(dir, {p, "--format", "xlsx", "--output", (full / "old.xlsx").string()}) != 2) failures |= 4;
        if (contents(full / "old.xlsx") != "the old workbook") failures |= 8;
        if (std::distance(fs::directory_iterator(full), {}) != 2) failures |= 16;
        if (contents(dir / "err.txt").find("[ERROR]") != std::string::npos) failures |= 32;
        ::_exit(failures);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failures (bits): " << WEXITSTATUS(status) << "\n"
                                      << contents(dir / "err.txt");
}

// With every module away (VEK_MODULE_DIR an empty folder), what needs one says
// which and what for, exit 2; a cutting list needs none.
TEST(Modules, TheCommandLinesSayWhichModuleIsMissing)
{
    Folder dir;
    fs::create_directory(dir / "none");
    const std::string p = project(dir, "A", 0);
    const std::vector<std::string> beam = {"--detail", "1", "--spans", "400", "--supports", "50,50", "--splice", "100"};
    const struct {
        std::vector<std::string> args;
        int status;
        std::string said;
    } cases[] = {
        {{VEK_CUTLIST_EXE, "--format", "json"}, 0, ""},
        {{VEK_CUTLIST_EXE, "--format", "svg", "--output", (dir / "beam.svg").string()},
         2,
         "Vek's module for drawings and documents (Qt) (vek-documents.so) cannot be loaded"},
        {{VEK_SCHEDULE_EXE, p, "--format", "json"}, 2, "Vek's module for the stock plan (COIN-OR) (vek-planner.so)"},
    };
    ::setenv("VEK_MODULE_DIR", (dir / "none").c_str(), 1);
    for (auto c : cases) {
        SCOPED_TRACE(c.args[1]);
        if (c.args[0] == VEK_CUTLIST_EXE) c.args.insert(c.args.begin() + 1, beam.begin(), beam.end());
        EXPECT_EQ(finish(start(c.args, dir / "out.txt", dir / "err.txt")), c.status) << contents(dir / "err.txt");
        EXPECT_NE(contents(dir / "err.txt").find(c.said), std::string::npos) << contents(dir / "err.txt");
    }
    ::unsetenv("VEK_MODULE_DIR");
}
