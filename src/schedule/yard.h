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

struct Yard {
    std::vector<YardBar> bars;

    bool operator==(const Yard&) const = default;
};

inline constexpr long long kMaxYardCount = 1'000'000;

struct YardRead {
    std::optional<Yard> yard;
    std::string error;  // names the place: "bars[2].count: 0 is out of range: ..."
};

// Reads a yard file's text. Anything not in the format, a bar given twice (the
// same diameter, length and remnant mark), a length or count out of range or a
// diameter that is not a bar diameter refuses the whole file.
YardRead readYard(std::string_view text);

// The file's text; reading it gives back the same yard.
std::string writeYard(const Yard& yard);

}  // namespace vek
