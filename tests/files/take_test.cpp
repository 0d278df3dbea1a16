// Taking from a yard as two engineers would: real processes at the same
// moment, failed exports, files that must not be replaced, a standard output
// that cannot be written, a temporary folder with no room.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "files/file_lock.h"
#include "input/beam_input.h"
#include "scratch_folder.h"
#include "project/project.h"
#include "project/yard.h"
#include "schedule/yard_take.h"

namespace fs = std::filesystem;
using namespace vek;

namespace {

using test::contents;
using Folder = test::ScratchFolder;

struct Started {
    pid_t pid = -1;
    fs::path out, err;
};

// A user of the team of group 4242 that the tests run takes as (root only).
constexpr uid_t kNobodyElse = static_cast<uid_t>(-1);

// Starts a program (`argv`, the program first) with its standard output and
// error in files; `fd3` opened on descriptor 3 when given; as the user `uid`
// of group 4242 when given.
Started start(std::vector<std::string> argv, const fs::path& out, const fs::path& err, const std::string& fd3 = {},
              uid_t uid = kNobodyElse)
{
    Started r{::fork(), out, err};
    if (r.pid == 0) {
        ::freopen(out.c_str(), "w", stdout);
        ::freopen(err.c_str(), "w", stderr);
        if (uid != kNobodyElse && (::setgroups(0, nullptr) != 0 || ::setgid(4242) != 0 || ::setuid(uid) != 0))
            ::_exit(97);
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
    EXPECT_EQ(run(dir, {p, "--yard", yard.string(), "--take", "--lock-wait", "1"}), 2);
    const std::string held = "(by anna@shop, process 1, vek, since 14:02:11; lock file " + yard.string() + ".lock)";
    EXPECT_NE(contents(dir / "err.txt").find(" is in use " + held + "; waiting up to 1 s\n"), std::string::npos)
        << contents(dir / "err.txt");
    EXPECT_NE(contents(dir / "err.txt").find(": is in use " + held + "; try again"), std::string::npos)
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

namespace {

// The bars of every kind the yard held at the start, less every bar its log
// says was cut, plus every remnant it says was kept: what it must hold now.
void expectAccounted(const Yard& start, const Yard& now)
{
    auto held = counted(start.bars);
    for (const YardTake& t : now.takes) {
        for (const auto& [kind, n] : counted(t.out))
            if (held.count(kind)) held[kind] -= n;
        for (const auto& [kind, n] : counted(t.in)) held[kind] += n;
    }
    std::erase_if(held, [](const auto& k) { return k.second == 0; });
    EXPECT_EQ(counted(now.bars), held);
}

}  // namespace

// Whatever stands at the lock's name that Vek did not make is refused, named,
// and left exactly as it was: never truncated, removed or created through.
TEST(Take, TheLockHarmsNoFileAtItsName)
{
    const struct {
        std::string name;
        std::function<void(const fs::path& lock, const fs::path& victim)> make;
        std::string said;
    } cases[] = {
        {"a file of someone's", [](const fs::path& lock, const fs::path&) { std::ofstream(lock) << "PK\x03\x04 work"; },
         "a file that holds something else"},
        {"a symbolic link to a file",
         [](const fs::path& lock, const fs::path& victim) { fs::create_symlink(victim, lock); }, "a symbolic link"},
        {"a dangling link",
         [](const fs::path& lock, const fs::path& victim) { fs::create_symlink(victim.string() + ".new", lock); },
         "a symbolic link"},
        {"a hard link to a file",
         [](const fs::path& lock, const fs::path& victim) { fs::create_hard_link(victim, lock); },
         "a file with 2 names (hard links)"},
        {"a FIFO", [](const fs::path& lock, const fs::path&) { ::mkfifo(lock.c_str(), 0644); }, "a FIFO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder dir;
        const fs::path yard = dir / "yard.vekyard", lock = dir / "yard.vekyard.lock", victim = dir / "victim.txt";
        std::ofstream(yard) << writeYard(kYard);
        std::ofstream(victim) << "the victim's own words\n";
        const std::string p = project(dir, "A", 0);
        c.make(lock, victim);
        const auto before = dir.names();
        EXPECT_EQ(run(dir, {p, "--yard", yard.string(), "--take"}), 2);
        const std::string err = contents(dir / "err.txt");
        EXPECT_NE(err.find(lock.string() + " is not a lock Vek made (" + c.said), std::string::npos) << err;
        EXPECT_EQ(contents(dir / "out.txt"), "");
        EXPECT_EQ(contents(victim), "the victim's own words\n");
        EXPECT_EQ(contents(yard), writeYard(kYard));
        auto after = dir.names();
        std::erase(after, "out.txt");
        std::erase(after, "err.txt");
        EXPECT_EQ(after, before) << "nothing made, nothing removed";
        EXPECT_TRUE(fs::is_symlink(lock) || fs::exists(lock));
    }
}

// Half the takes name the yard by a symbolic link, some by a relative path:
// one yard, one lock, and every take that says it was made is in the log.
// A yard of two hard links is refused, naming how many names it has.
TEST(Take, ByMixedNamesOneYardOneLock)
{
    Folder dir;
    const fs::path yard = dir / "yard.vekyard";
    fs::create_directory(dir / "links");
    fs::create_symlink(yard, dir / "links" / "site.vekyard");
    std::ofstream(yard) << writeYard(kYard);
    std::vector<std::string> projects;
    for (int i = 0; i < 3; ++i) projects.push_back(project(dir, "P" + std::to_string(i), i));
    std::vector<Started> takes;
    for (int i = 0; i < 12; ++i) {
        const std::string name = i % 2 ? (dir / "links" / "site.vekyard").string() : yard.string();
        takes.push_back(start(schedule({projects[i % 3], "--yard", name, "--take", "--again", "--format", "json"}),
                              dir / ("t" + std::to_string(i) + ".out"), dir / ("t" + std::to_string(i) + ".err")));
    }
    int made = 0;
    for (const Started& t : takes) {
        const int status = finish(t);
        EXPECT_TRUE(status == 0 || status == 2) << contents(t.err);
        made += status == 0;
        EXPECT_EQ(status == 0, !contents(t.out).empty()) << "printed only when taken: " << contents(t.err);
    }
    EXPECT_TRUE(fs::is_symlink(dir / "links" / "site.vekyard")) << "the link stays a link";
    const Yard after = readYardAt(yard);
    EXPECT_EQ(static_cast<int>(after.takes.size()), made);
    EXPECT_GT(made, 0);
    expectAccounted(kYard, after);
    EXPECT_FALSE(fs::exists(dir / "links" / "site.vekyard.lock"));

    fs::create_hard_link(yard, dir / "second.vekyard");
    const std::string before = contents(yard);
    EXPECT_EQ(run(dir, {projects[0], "--yard", (dir / "second.vekyard").string(), "--take"}), 2);
    EXPECT_NE(contents(dir / "err.txt").find("has 2 names (hard links)"), std::string::npos)
        << contents(dir / "err.txt");
    EXPECT_EQ(contents(yard), before);
}

// A team shares a group-writable folder: the lock a killed take of one user
// left behind does not lock out the next user, and is made for the group.
// Needs root, to be two users.
TEST(Take, ASecondUserOfAGroupFolderIsNotLockedOut)
{
    if (::geteuid() != 0) GTEST_SKIP() << "two users need root";
    Folder dir;
    const fs::path team = dir / "team";
    fs::create_directory(team);
    ::chown(team.c_str(), 0, 4242);
    ::chmod(team.c_str(), 02775);
    const fs::path yard = team / "yard.vekyard";
    std::ofstream(yard) << writeYard(kYard);
    ::chown(yard.c_str(), 4001, 4242);
    ::chmod(yard.c_str(), 0664);
    const std::string p = project(dir, "A", 0);
    ::chmod((dir / "A.vek").c_str(), 0644);
    ::chmod((dir / ".").c_str(), 0777);  // the other users write their output beside the project
    // As user 4001: the lock taken, then the take killed while it holds it.
    const auto as = [](uid_t uid) {
        ::setgroups(0, nullptr);
        if (::setgid(4242) != 0 || ::setuid(uid) != 0) ::_exit(97);
    };
    const pid_t killed = ::fork();
    if (killed == 0) {
        as(4001);
        const int fd = ::open((yard.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_EXCL, 0644);
        (void)fd;
        ::_exit(0);
    }
    ::waitpid(killed, nullptr, 0);
    ::unlink((yard.string() + ".lock").c_str());
    // The real thing: a take of user 4001 that dies holding the lock.
    const pid_t first = ::fork();
    if (first == 0) {
        as(4001);
        std::vector<std::string> argv = schedule({p, "--yard", yard.string(), "--take"});
        const pid_t take = ::fork();
        if (take == 0) {
            ::freopen("/dev/null", "w", stdout);
            ::freopen("/dev/null", "w", stderr);
            std::vector<char*> raw;
            for (std::string& a : argv) raw.push_back(a.data());
            raw.push_back(nullptr);
            ::execv(raw[0], raw.data());
            ::_exit(98);
        }
        // Killed as soon as its lock file is there.
        for (int i = 0; i < 4000 && !fs::exists(yard.string() + ".lock"); ++i) ::usleep(500);
        ::kill(take, SIGKILL);
        ::waitpid(take, nullptr, 0);
        ::_exit(0);
    }
    ::waitpid(first, nullptr, 0);
    struct stat st {};
    if (::stat((yard.string() + ".lock").c_str(), &st) == 0) {
        EXPECT_EQ(st.st_mode & 0777, 0664u) << "made for the group";
        EXPECT_EQ(st.st_uid, 4001u);
    }
    // User 4002 of the same group takes all the same, at once.
    const pid_t second = ::fork();
    if (second == 0) {
        as(4002);
        ::_exit(run(dir, {p, "--yard", yard.string(), "--take"}));
    }
    int status = 0;
    ::waitpid(second, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << contents(dir / "err.txt");
    EXPECT_EQ(readYardAt(yard).takes.size(), 1u);
    EXPECT_FALSE(fs::exists(yard.string() + ".lock"));

    // A lock file the other may only read (made 644 by an older Vek) is still locked, on a local disk.
    const int old = ::open((yard.string() + ".lock").c_str(), O_RDWR | O_CREAT, 0644);
    ::fchown(old, 4001, 4242);
    ::fchmod(old, 0644);
    ::close(old);
    const pid_t third = ::fork();
    if (third == 0) {
        as(4002);
        ::_exit(run(dir, {p, "--yard", yard.string(), "--take", "--again"}));
    }
    ::waitpid(third, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << contents(dir / "err.txt");
    EXPECT_EQ(readYardAt(yard).takes.size(), 2u);
}

// A lock goes with a take that SIGTERM or SIGINT ends; its holder's line is
// cut at a whole character; a yard of a long name still has a lock of its own.
TEST(Take, TheLockGoesWithItsTakeAndNamesItsHolderWhole)
{
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        Folder dir;
        const fs::path yard = dir / "yard.vekyard";
        std::ofstream(yard) << writeYard(kYard);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t holder = ::fork();
        if (holder == 0) {
            const files::FileLock lock(yard.string(), std::chrono::milliseconds(0), "a test");
            ::write(ready[1], lock.held() ? "y" : "n", 1);
            ::pause();
            ::_exit(0);
        }
        char held = 0;
        ASSERT_EQ(::read(ready[0], &held, 1), 1);
        ASSERT_EQ(held, 'y');
        EXPECT_TRUE(fs::exists(yard.string() + ".lock"));
        ::kill(holder, signal);
        ::waitpid(holder, nullptr, 0);
        EXPECT_FALSE(fs::exists(yard.string() + ".lock"));
        ::close(ready[0]);
        ::close(ready[1]);
    }

    Folder dir;
    const std::string longName = std::string(251, 'y');
    const fs::path yard = dir / longName;
    std::ofstream(yard) << writeYard(kYard);
    std::string who;
    for (int i = 0; i < 300; ++i) who += "\u00d8";
    const files::FileLock first(yard.string(), std::chrono::milliseconds(0), who);
    ASSERT_TRUE(first.held()) << first.error();
    EXPECT_EQ(fs::path(first.lockPath()).parent_path(), fs::path((dir / longName)).parent_path());
    EXPECT_LE(fs::path(first.lockPath()).filename().string().size(), 255u);
    const files::FileLock second(yard.string(), std::chrono::milliseconds(0), "another");
    ASSERT_FALSE(second.held());
    const std::string& said = second.error();
    EXPECT_NE(said.find("\u00d8\u00d8, since "), std::string::npos) << said;
    EXPECT_FALSE(notUtf8At(said)) << said;
}

// The log always reads back: a tab and a line feed in the project's file
// name are kept escaped; past 16 MiB the oldest takes move whole to the
// archive, written first, and the newest stay.
TEST(Take, TheLogNeverBreaksItsYard)
{
    Folder dir;
    const fs::path yard = dir / "yard.vekyard";
    std::ofstream(yard) << writeYard(kYard);
    Project p;
    p.name = "Odd file";
    p.looseBars = {{"L1", 12, 3, 430}};
    const fs::path odd = dir / "floor\t3\n.vek";
    std::ofstream(odd) << writeProject(p);
    ASSERT_EQ(run(dir, {odd.string(), "--yard", yard.string(), "--take"}), 0) << contents(dir / "err.txt");
    const Yard once = readYardAt(yard);
    ASSERT_EQ(once.takes.size(), 1u);
    EXPECT_EQ(once.takes[0].file, (dir / "floor\\x093\\x0A.vek").string());
    EXPECT_EQ(once.takes[0].path, (dir / "floor\\x093\\x0A.vek").string());
    // A second take reads what the first wrote; it is refused as the floor's second, then taken as asked.
    EXPECT_EQ(run(dir, {odd.string(), "--yard", yard.string(), "--take"}), 2);
    EXPECT_NE(contents(dir / "err.txt").find("its log holds the take of Odd file ("), std::string::npos)
        << contents(dir / "err.txt");
    EXPECT_NE(contents(dir / "err.txt").find("give --again"), std::string::npos);
    EXPECT_EQ(readYardAt(yard), once);
    ASSERT_EQ(run(dir, {odd.string(), "--yard", yard.string(), "--take", "--again"}), 0) << contents(dir / "err.txt");

    // A log of big takes just past its bound (as an older Vek let it grow): the
    // next take moves the oldest out.
    Yard full = readYardAt(yard);
    YardTake big = full.takes.back();
    for (int i = 0; i < 4000; ++i) big.in.push_back({12, 1 + i, 1, true});
    const std::size_t many = (std::size_t{16} << 20) / loggedBytes(big) + 1;
    for (std::size_t i = 0; i < many; ++i) {
        big.id = "t-big" + std::to_string(i);
        full.takes.push_back(big);
    }
    std::ofstream(yard, std::ios::trunc) << writeYard(full);
    ASSERT_EQ(run(dir, {odd.string(), "--yard", yard.string(), "--take", "--again"}), 0) << contents(dir / "err.txt");
    const Yard after = readYardAt(yard);
    const YardArchiveRead archive = readYardArchive(contents(dir / "yard.vekyard.archive"));
    EXPECT_EQ(archive.error, "");
    ASSERT_FALSE(archive.takes.empty());
    EXPECT_EQ(archive.takes[0].id, once.takes[0].id) << "the oldest first";
    EXPECT_EQ(archive.takes.size() + after.takes.size(), full.takes.size() + 1) << "every take kept, whole";
    EXPECT_LE(fs::file_size(yard), (std::size_t{16} << 20) + 4096) << "the log within 16 MiB, the bars beside it";
    EXPECT_EQ(after.takes.back().file, once.takes[0].file);
    // An archive line cut short by a write that never finished is left out, and cut off at the next append.
    std::ofstream(dir / "yard.vekyard.archive", std::ios::app) << "{\"id\": \"t-cut";
    EXPECT_EQ(readYardArchive(contents(dir / "yard.vekyard.archive")).takes.size(), archive.takes.size());
}

// A take logs the project's file by its absolute path, however it was named
// (from another folder, through "..", by a link), so that a log read later
// from anywhere still names it; the real path beside it follows the link.
TEST(Take, TheLogNamesTheProjectByItsAbsolutePath)
{
    Folder dir;
    std::ofstream(dir / "yard.vekyard") << writeYard(kYard);
    fs::create_directory(dir / "sub");
    const std::string real = project(dir, "floor", 1);
    fs::create_symlink(real, dir / "link.vek");
    const fs::path before = fs::current_path();
    fs::current_path(dir / "sub");
    const int first = run(dir, {"../floor.vek", "--yard", "../yard.vekyard", "--take"});
    const int second = run(dir, {"../link.vek", "--yard", "../yard.vekyard", "--take", "--again"});
    fs::current_path(before);
    ASSERT_EQ(first, 0) << contents(dir / "err.txt");
    ASSERT_EQ(second, 0) << contents(dir / "err.txt");
    const Yard y = readYardAt(dir / "yard.vekyard");
    ASSERT_EQ(y.takes.size(), 2u);
    EXPECT_EQ(y.takes[0].file, real);
    EXPECT_EQ(y.takes[1].file, (dir / "link.vek").string());
    EXPECT_EQ(y.takes[1].path, real);
}

// Only the take named, and only the last, is put back; any other call names the last take.
TEST(Take, UndoPutsBackOnlyOnesOwnLastTake)
{
    Folder dir;
    const fs::path yard = dir / "yard.vekyard";
    std::ofstream(yard) << writeYard(kYard);
    const std::string a = project(dir, "A", 0), b = project(dir, "B", 1);
    const std::string y = yard.string();
    ASSERT_EQ(run(dir, {a, "--yard", y, "--take"}), 0) << contents(dir / "err.txt");
    EXPECT_NE(contents(dir / "err.txt").find("bars left the yard"), std::string::npos) << contents(dir / "err.txt");
    const Yard afterA = readYardAt(yard);
    ASSERT_EQ(run(dir, {b, "--yard", y, "--take"}), 0) << contents(dir / "err.txt");
    const std::string withB = contents(yard);
    const std::string lastId = readYardAt(yard).takes.back().id;

    const struct {
        std::vector<std::string> args;
        std::string said;
    } refused[] = {
        {{a, "--yard", y, "--undo-take"}, "the yard's last take is not of " + a},
        {{"--yard", y, "--undo-take", "--take-id", afterA.takes.back().id}, "is not the yard's last"},
        {{"--yard", y, "--undo-take", "--take-id", "t-000000000000"}, "holds no take t-000000000000"},
        {{"--yard", y, "--undo-take"}, "name the take to put back"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.said);
        EXPECT_EQ(run(dir, c.args), 2);
        const std::string err = contents(dir / "err.txt");
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        EXPECT_NE(err.find("it is the take of B (" + b + ") at "), std::string::npos) << err;
        EXPECT_NE(err.find("id " + lastId), std::string::npos) << err;
        EXPECT_EQ(contents(yard), withB);
    }
    // The yard as JSON names every take by its id.
    ASSERT_EQ(run(dir, {"--yard", y, "--format", "json"}), 0) << contents(dir / "err.txt");
    EXPECT_NE(contents(dir / "out.txt").find("\"id\": \"" + lastId + "\""), std::string::npos);
    EXPECT_EQ(contents(yard), withB);

    ASSERT_EQ(run(dir, {b, "--yard", y, "--undo-take"}), 0) << contents(dir / "err.txt");
    EXPECT_EQ(readYardAt(yard), afterA);
    ASSERT_EQ(run(dir, {"--yard", y, "--undo-take", "--take-id", afterA.takes.back().id}), 0);
    EXPECT_EQ(counted(readYardAt(yard).bars), counted(kYard.bars));
}

// With --take nothing is printed or written before the yard is: a yard that
// cannot be written at the end leaves the output as it was; an output that
// fails after the take says the take was made.
TEST(Take, NothingIsPrintedBeforeTheYardIsWritten)
{
    Folder dir;
    const fs::path yard = dir / "yard.vekyard";
    std::ofstream(yard) << writeYard(kYard);
    const std::string p = project(dir, "A", 0);
    // Immutable: the mode says it may be written, the rename at the end fails.
    const int fd = ::open(yard.c_str(), O_RDONLY);
    int flags = 0;
    const bool immutable = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                           (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    ::close(fd);
    if (immutable) {
        EXPECT_EQ(run(dir, {p, "--yard", yard.string(), "--take", "--format", "json"}), 2);
        EXPECT_EQ(contents(dir / "out.txt"), "");
        EXPECT_EQ(run(dir, {p, "--yard", yard.string(), "--take", "--format", "xlsx", "--output",
                            (dir / "floor.xlsx").string()}),
                  2);
        EXPECT_NE(contents(dir / "err.txt").find("cannot be written"), std::string::npos) << contents(dir / "err.txt");
        EXPECT_FALSE(fs::exists(dir / "floor.xlsx"));
        EXPECT_EQ(contents(yard), writeYard(kYard));
        const int again = ::open(yard.c_str(), O_RDONLY);
        flags &= ~FS_IMMUTABLE_FL;
        ::ioctl(again, FS_IOC_SETFLAGS, &flags);
        ::close(again);
    } else {
        std::cerr << "the file system cannot make a file immutable here: that case is not tried\n";
    }
    // An output that plainly cannot be written is refused before the take.
    EXPECT_EQ(run(dir, {p, "--yard", yard.string(), "--take", "--format", "xlsx", "--output",
                        (dir / "no folder" / "floor.xlsx").string()}),
              2);
    EXPECT_NE(contents(dir / "err.txt").find("cannot write "), std::string::npos) << contents(dir / "err.txt");
    EXPECT_EQ(contents(yard), writeYard(kYard));
    // One that fails only as it is written says the take was made.
    EXPECT_EQ(run(dir, {p, "--yard", yard.string(), "--take", "--format", "xlsx", "--output", "/dev/full"}), 2);
    EXPECT_NE(contents(dir / "err.txt").find("the take was made; the output could not be written: /dev/full"),
              std::string::npos)
        << contents(dir / "err.txt");
    EXPECT_EQ(readYardAt(yard).takes.size(), 1u);
}

// Takes by three users (where the tests run as root) under two names, some
// killed at random moments by SIGKILL or SIGTERM: whatever was killed where,
// the yard reads back and accounts for every bar, and no take that said it
// was made is missing from the log.
TEST(Take, KillsAtRandomMomentsLoseNoBar)
{
    Folder dir;
    const fs::path yard = dir / "yard.vekyard";
    fs::create_symlink(yard, dir / "site.vekyard");
    std::ofstream(yard) << writeYard(kYard);
    const bool users = ::geteuid() == 0;
    if (users) {
        ::chmod((dir / ".").c_str(), 0777);
        ::chmod(yard.c_str(), 0666);
    }
    std::vector<std::string> projects;
    for (int i = 0; i < 3; ++i) projects.push_back(project(dir, "P" + std::to_string(i), i));
    std::mt19937 random(20270104);
    int made = 0;
    for (int round = 0; round < 8; ++round) {
        std::vector<Started> takes;
        for (int i = 0; i < 6; ++i) {
            const fs::path name = i % 2 ? dir / "site.vekyard" : yard;
            const std::string tag = std::to_string(round) + "-" + std::to_string(i);
            const uid_t as = users && i % 3 ? static_cast<uid_t>(4000 + i % 3) : kNobodyElse;
            takes.push_back(start(schedule({projects[(round + i) % 3], "--yard", name.string(), "--take", "--again"}),
                                  dir / ("t" + tag + ".out"), dir / ("t" + tag + ".err"), {}, as));
        }
        for (std::size_t i = 0; i < takes.size(); i += 2) {
            ::usleep(static_cast<useconds_t>(random() % 40000));
            ::kill(takes[i].pid, random() % 2 ? SIGKILL : SIGTERM);
        }
        for (const Started& t : takes) {
            const int status = finish(t);
            made += status == 0;
            EXPECT_NE(status, 97) << "could not become the user";
        }
    }
    const Yard after = readYardAt(yard);
    EXPECT_GE(static_cast<int>(after.takes.size()), made) << "a take said made is in the log";
    expectAccounted(kYard, after);
    EXPECT_TRUE(fs::is_symlink(dir / "site.vekyard"));
}
