// A reader of BF2D records for the tests: the header fields by letter, the legs
// and bend angles, and whether the checksum holds.
#pragma once

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "outputs/bvbs.h"

namespace vek::test {

struct ReadRecord {
    std::map<char, std::string> header;
    std::vector<int> legs;
    std::vector<int> angles;  // the angle written after each leg
    bool checksumHolds = false;
};

inline std::optional<ReadRecord> readBvbsRecord(const std::string& line)
{
    if (line.rfind("BF2D@H", 0) != 0) return std::nullopt;
    const auto c = line.rfind("@C");
    const auto g = line.find("@G");
    if (c == std::string::npos || g == std::string::npos || line.back() != '@') return std::nullopt;
    ReadRecord r;
    const auto fields = [](const std::string& block) {
        std::vector<std::string> out;
        std::stringstream in(block);
        for (std::string f; std::getline(in, f, '@');) out.push_back(f);
        return out;
    };
    for (const std::string& f : fields(line.substr(6, g - 6 + 1))) {
        if (f.empty() || r.header.count(f[0])) return std::nullopt;
        r.header[f[0]] = f.substr(1);
    }
    for (const std::string& f : fields(line.substr(g + 2, c - g - 1))) {
        if (f.size() < 2) return std::nullopt;
        if (f[0] == 'l')
            r.legs.push_back(std::stoi(f.substr(1)));
        else if (f[0] == 'w')
            r.angles.push_back(std::stoi(f.substr(1)));
        else
            return std::nullopt;
    }
    const std::string sum = line.substr(c + 2, line.size() - c - 3);
    r.checksumHolds = !sum.empty() && std::stoi(sum) == bvbsChecksum(line.substr(0, c + 2));
    return r;
}

// The lines of a file whose every line ends CR LF; empty when one does not.
inline std::optional<std::vector<std::string>> bvbsLines(const std::string& file)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < file.size()) {
        const auto end = file.find("\r\n", start);
        if (end == std::string::npos) return std::nullopt;
        lines.push_back(file.substr(start, end - start));
        if (lines.back().find_first_of("\r\n") != std::string::npos) return std::nullopt;
        start = end + 2;
    }
    return lines;
}

}  // namespace vek::test
