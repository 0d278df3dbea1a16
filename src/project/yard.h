// The yard: the bars on hand to cut from, per diameter and length, how many of
// each (none: as many as needed, bought to order), and whether a bar is a
// remnant kept from earlier cuts. A plain value, read from and written to the
// `.vekyard` JSON file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

struct YardBar {
    int diameter = 16;
    int length = 0;                  // cm
    std::optional<long long> count;  // empty: as many as needed
    bool offcut = false;             // a remnant of earlier cuts

    bool operator==(const YardBar&) const = default;
};

// One take from the yard, kept in its log: who cut what, and what came back.
// Its texts are plain (a control character in a file name is kept as its
// escape, "\\x09"), so the log always reads back.
struct YardTake {
    std::string id;            // unique to the take: "t-5f3a9c0d12e4" (a version 2 take: "v2-" and a digest)
    std::string project;       // the project's name
    std::string file;          // the project file, as the taker named it
    std::string path;          // the project file's real path at the take; empty for a version 2 take
    std::string time;          // local time with its offset: "2026-12-14T14:02:11+01:00"
    std::vector<YardBar> out;  // the bars cut, each kind with how many
    std::vector<YardBar> in;   // the remnants kept, each kind with how many

    bool operator==(const YardTake&) const = default;
};

struct Yard {
    std::vector<YardBar> bars;
    std::vector<YardTake> takes;  // oldest first

    bool operator==(const Yard&) const = default;
};

inline constexpr long long kMaxYardCount = 1'000'000;

struct YardRead {
    std::optional<Yard> yard;
    std::string error;  // names the place: "bars[2].count: 0 is out of range: ..."
};

// The yard file's format versions this program reads; it writes the newest.
inline constexpr int kYardVersion = 3;

// Reads a yard file's text. Anything not in the format, a bar given twice (the
// same diameter, length and remnant mark), a length or count out of range or a
// diameter that is not a bar diameter refuses the whole file.
YardRead readYard(std::string_view text);

// The file's text; reading it gives back the same yard.
std::string writeYard(const Yard& yard);

// The yard as vek-schedule --yard Y --format json prints it: its kinds and
// its log, each take with its id and path.
std::string yardJson(const Yard& yard);

// A yard file read whole, with the bytes it was read from.
struct YardFileRead {
    std::optional<Yard> yard;
    std::string bytes;  // the file as read, to check it is unchanged before it is written
    std::string error;  // a phrase after the file's name: "bars[2].count: ..." or "cannot be read (...)"
};
YardFileRead readYardFile(const std::string& path);

// One take as the JSON object the archive holds it as, on one line.
std::string yardTakeJson(const YardTake& take);
// The bytes a take takes in the yard file's log, as writeYard writes it.
std::size_t loggedBytes(const YardTake& take);

// The takes of an archive's text (one take a line, oldest first), each id once;
// a last line cut short by a write that never finished is left out.
struct YardArchiveRead {
    std::vector<YardTake> takes;
    std::string error;  // names the line: "line 12: out[0].count: ..."
};
YardArchiveRead readYardArchive(std::string_view text);

}  // namespace vek
