// Files written whole or not at all, also when the disk is full, and files
// read with a bound. A full disk is a child process whose file size limit
// (RLIMIT_FSIZE) is lower than what it writes: no root needed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <csignal>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "file_size_limit.h"
#include "scratch_folder.h"
#include "files/file_lock.h"
#include "files/whole_file.h"

using namespace vek;
using vek::test::contents;
using vek::test::withFileSizeLimit;
using Folder = vek::test::ScratchFolder;
namespace fs = std::filesystem;

namespace {

void put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

}  // namespace

TEST(WholeFile, AFailedWriteLeavesTheOldFileByteForByte)
{
    // Small (held in a buffer before it reaches the disk), just above the
    // limit, and large.
    for (const std::size_t size : {std::size_t{4097}, std::size_t{40000}, std::size_t{3} << 20}) {
        SCOPED_TRACE(size);
        Folder dir;
        const std::string path = dir / "floor.vek";
        const std::string old = "the old project, whole\n";
        put(path, old);
        const std::string bytes(size, 'x');
        const int status = withFileSizeLimit(4096, [&] {
            const std::string why = files::writeWholeFile(path, bytes);
            return why == "File too large" ? 0 : 1;
        });
        EXPECT_EQ(status, 0) << "the write was not refused with the system's reason";
        EXPECT_EQ(contents(path), old);
        EXPECT_EQ(dir.names(), std::vector<std::string>{"floor.vek"}) << "a temporary file was left behind";

        // Through a writer that needs a file name: the same.
        const int via = withFileSizeLimit(4096, [&] {
            const std::string why = files::writeWholeFileVia(
                path, [&](const std::string& temporary) { return files::writeWholeFile(temporary, bytes); });
            return why.empty() ? 1 : 0;
        });
        EXPECT_EQ(via, 0);
        EXPECT_EQ(contents(path), old);
        EXPECT_EQ(dir.names(), std::vector<std::string>{"floor.vek"});
    }
}

TEST(WholeFile, ReplacesARegularFileKeepingItsPermissionsAndLinks)
{
    Folder dir;
    const std::string path = dir / "floor.vek";
    put(path, "old, and longer than the new text");
    ::chmod(path.c_str(), 0640);
    fs::create_symlink(path, dir / "link.vek");

    EXPECT_EQ(files::writeWholeFile(dir / "link.vek", "new"), "");
    EXPECT_EQ(contents(path), "new");
    EXPECT_TRUE(fs::is_symlink(dir / "link.vek"));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));

    EXPECT_EQ(files::writeWholeFileVia(
                  dir / "new.vek",
                  [](const std::string& temporary) { return files::writeWholeFile(temporary, "made by name"); }),
              "");
    EXPECT_EQ(contents(dir / "new.vek"), "made by name");
    EXPECT_EQ(files::writeWholeFileVia(path, [](const std::string&) { return std::string("the library failed"); }),
              "the library failed");
    EXPECT_EQ(contents(path), "new");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"floor.vek", "link.vek", "new.vek"}));

    EXPECT_EQ(files::writeWholeFile(dir / "missing/floor.vek", "x"), "No such file or directory");
}

TEST(WholeFile, WritesAStreamTargetWithoutReplacingIt)
{
    Folder dir;
    EXPECT_EQ(files::writeWholeFile("/dev/null", "nothing to keep"), "");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(files::writeWholeFile(dir / "", "x"), "Is a directory");

    // A FIFO is written into, and is still a FIFO afterwards.
    for (const bool byName : {false, true}) {
        const std::string fifo = dir / (byName ? "fifo-by-name" : "fifo");
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        std::string got;
        std::thread reader([&] { got = contents(fifo); });
        const std::string why =
            byName ? files::writeWholeFileVia(
                         fifo, [](const std::string& temporary) { return files::writeWholeFile(temporary, "by name"); })
                   : files::writeWholeFile(fifo, "through the pipe");
        reader.join();
        EXPECT_EQ(why, "");
        EXPECT_EQ(got, byName ? "by name" : "through the pipe");
        EXPECT_TRUE(fs::is_fifo(fifo));
    }
}

TEST(WholeFile, ReadsOnlyRegularFilesWithinTheBound)
{
    Folder dir;
    put(dir / "small", "abc");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);  // nobody writes it: reading must not wait
    {
        // Sparse: one byte over the bound costs no disk.
        const int fd = ::open((dir / "huge").c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(files::kMaxReadBytes) + 1), 0);
        ::close(fd);
    }
    const struct {
        std::string path, error;
    } refused[] = {
        {dir / "", "not a regular file (a directory)"},
        {"/dev/null", "not a regular file (a character device)"},
        {"/dev/zero", "not a regular file (a character device)"},
        {dir / "fifo", "not a regular file (a FIFO)"},
        {"/proc/self/mem", "not a regular file (a file of the running system)"},
        {dir / "huge", "too large to be a project (more than 64 MiB)"},
        {dir / "missing", "cannot be read (No such file or directory)"},
    };
    for (const auto& c : refused) {
        const files::FileRead r = files::readWholeFile(c.path, "a project");
        EXPECT_FALSE(r.bytes) << c.path;
        EXPECT_EQ(r.error, c.error);
    }
    EXPECT_EQ(files::readWholeFile(dir / "small", "a project", 3).bytes, "abc");
    EXPECT_EQ(files::readWholeFile(dir / "small", "a project", 2).error,
              "too large to be a project (more than 2 bytes)");
}

// A file its owner made read-only is not replaced, whoever runs the program.
TEST(WholeFile, AWriteProtectedFileIsNotReplaced)
{
    Folder dir;
    const std::string path = dir / "yard.vekyard";
    put(path, "kept");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_EQ(files::writeWholeFile(path, "new"), "it is write-protected (mode 444), so it is not replaced");
    EXPECT_EQ(files::writeWholeFileVia(path, [](const std::string& t) { return files::writeWholeFile(t, "new"); }),
              "it is write-protected (mode 444), so it is not replaced");
    EXPECT_EQ(contents(path), "kept");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"yard.vekyard"});
}

// A temporary file goes with a program that SIGTERM or SIGINT ends while it
// writes; one left by a program killed outright goes at the next write.
TEST(WholeFile, NoTemporaryFileOutlivesItsWriter)
{
    for (const int signal : {SIGTERM, SIGINT, SIGKILL}) {
        SCOPED_TRACE(signal);
        Folder dir;
        const std::string path = dir / "floor.xlsx";
        put(path, "old");
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            files::writeWholeFileVia(path, [&](const std::string& temporary) {
                files::writeWholeFile(temporary, "half a workbook");
                [[maybe_unused]] const ssize_t n = ::write(ready[1], "x", 1);
                ::pause();  // ended here by the signal
                return std::string();
            });
            ::_exit(0);
        }
        char c = 0;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        EXPECT_EQ(dir.names().size(), 2u) << "the writer's temporary file is there while it writes";
        ::kill(pid, signal);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(ready[0]);
        ::close(ready[1]);
        EXPECT_TRUE(WIFSIGNALED(status));
        if (signal != SIGKILL) EXPECT_EQ(dir.names(), std::vector<std::string>{"floor.xlsx"});
        EXPECT_EQ(files::writeWholeFile(path, "new"), "");
        EXPECT_EQ(dir.names(), std::vector<std::string>{"floor.xlsx"});
        EXPECT_EQ(contents(path), "new");
    }
}

// One holder at a time; the next waits for it, or says who holds it; nothing
// is left beside the file.
TEST(FileLock, OneHolderAtATimeAndTheNextIsToldWho)
{
    Folder dir;
    const std::string path = dir / "yard.vekyard";
    put(path, "{}");
    {
        const files::FileLock first(path, std::chrono::milliseconds(0), "vek-schedule --take a.vek");
        ASSERT_TRUE(first) << first.error();
        const files::FileLock second(path, std::chrono::milliseconds(100), "vek-schedule --take b.vek");
        EXPECT_FALSE(second);
        EXPECT_NE(second.error().find("is in use (by "), std::string::npos) << second.error();
        EXPECT_NE(
            second.error().find(", process " + std::to_string(::getpid()) + ", vek-schedule --take a.vek, since "),
            std::string::npos)
            << second.error();
    }
    EXPECT_EQ(dir.names(), std::vector<std::string>{"yard.vekyard"});

    // A holder that lets go within the wait hands the lock on.
    std::optional<files::FileLock> first;
    first.emplace(path, std::chrono::milliseconds(0), "first");
    std::thread letGo([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        first.reset();
    });
    const files::FileLock next(path, std::chrono::milliseconds(5000), "next");
    letGo.join();
    EXPECT_TRUE(next) << next.error();
}
