// Every file the command lines write, on a full disk: the old file stays byte
// for byte and the call exits 2. The full disk is a file size limit
// (RLIMIT_FSIZE) on the child process that runs the program. A target that is
// not a regular file is written into, never replaced.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

#include <sys/stat.h>

#include "file_size_limit.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;

namespace {

using vek::test::contents;

// Runs the program with its output silenced (or its standard error sent to
// `errors`) under a file size limit; its exit status.
int runLimited(std::vector<std::string> args, rlim_t limit, const std::string& errors = "/dev/null")
{
    return vek::test::withFileSizeLimit(limit, [&] {
        std::freopen(errors.c_str(), "w", stderr);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());  // the ignored SIGXFSZ and the limit stay with the program
        return 98;
    });
}

}  // namespace

TEST(FullDisk, EveryOutputKeepsTheOldFileAndExits2)
{
    const fs::path dir = fs::temp_directory_path() / ("vek_full_disk_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path project = dir / "floor.vek";
    {
        // The example project, made by the program itself without a limit.
        ASSERT_EQ(std::system(("'" VEK_SCHEDULE_EXE "' --new > '" + project.string() + "'").c_str()), 0);
    }
    const std::vector<std::string> beam = {"--detail",    "4",        "--spans", "400,500,400", "--supports",
                                           "50,50,50,50", "--splice", "100",     "--depth",     "60"};
    const struct {
        std::string name;
        std::vector<std::string> args;  // the output file comes last
    } cases[] = {
        {"pdf", {VEK_CUTLIST_EXE, "--format", "pdf", "--output"}},
        {"svg", {VEK_CUTLIST_EXE, "--format", "svg", "--output"}},
        {"png", {VEK_CUTLIST_EXE, "--format", "png", "--output"}},
        {"schedule pdf", {VEK_SCHEDULE_EXE, project.string(), "--format", "pdf", "--output"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path old = dir / ("old." + c.name.substr(c.name.size() - 3));
        const std::string before = "the old file, kept whole";
        std::ofstream(old, std::ios::binary) << before;
        std::vector<std::string> args = c.args;
        if (args[0] == VEK_CUTLIST_EXE) args.insert(args.begin() + 1, beam.begin(), beam.end());
        args.push_back(old.string());
        EXPECT_EQ(runLimited(args, 1000), 2);
        EXPECT_EQ(contents(old), before);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2)
            << "a temporary file was left behind";
        // Without the limit the same call writes the file.
        EXPECT_EQ(runLimited(args, RLIM_INFINITY), 0);
        EXPECT_GT(fs::file_size(old), 1000u);
        fs::remove(old);
    }
    fs::remove_all(dir);
}

TEST(StreamTarget, AFifoIsWrittenIntoAndStaysAFifo)
{
    const fs::path fifo = fs::temp_directory_path() / ("vek_output_fifo_" + std::to_string(::getpid()));
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string got;
    std::thread reader([&] { got = contents(fifo); });
    EXPECT_EQ(runLimited({VEK_CUTLIST_EXE, "--detail", "1", "--spans", "400", "--supports", "50,50", "--splice", "100",
                          "--format", "svg", "--output", fifo.string()},
                         RLIM_INFINITY),
              0);
    reader.join();
    EXPECT_NE(got.find("<svg"), std::string::npos);
    EXPECT_TRUE(fs::is_fifo(fifo));
    fs::remove(fifo);
}

// A full disk is said alike by every output that writes a file: the workbook
// too, in the system's words, not in its library's ("Zip generic error").
TEST(FullDisk, EveryOutputSaysItInTheSameWords)
{
    const vek::test::ScratchFolder dir;
    const fs::path project = dir / "floor.vek";
    ASSERT_EQ(std::system(("'" VEK_SCHEDULE_EXE "' --new > '" + project.string() + "'").c_str()), 0);
    const std::string why = std::generic_category().message(EFBIG);  // the file size limit's ENOSPC
    for (const std::string format : {"pdf", "tags", "xlsx"}) {
        SCOPED_TRACE(format);
        const fs::path out = dir / ("floor." + format), errors = dir / "errors.txt";
        EXPECT_EQ(runLimited({VEK_SCHEDULE_EXE, project.string(), "--format", format, "--output", out.string()}, 1000,
                             errors.string()),
                  2);
        const std::string said = contents(errors);
        EXPECT_NE(said.find("vek-schedule: cannot write " + out.string() + ": " + why + "\n"), std::string::npos)
            << said;
        EXPECT_FALSE(fs::exists(out));
    }
}
