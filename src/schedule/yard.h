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
struct YardTake {
    std::string project;       // the project's name
    std::string file;          // the project file, as the taker named it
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
inline constexpr int kYardVersion = 2;

// Reads a yard file's text. Anything not in the format, a bar given twice (the
// same diameter, length and remnant mark), a length or count out of range or a
// diameter that is not a bar diameter refuses the whole file.
YardRead readYard(std::string_view text);

// The file's text; reading it gives back the same yard.
std::string writeYard(const Yard& yard);

}  // namespace vek
