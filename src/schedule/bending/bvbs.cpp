#include "schedule/bending/bvbs.h"

#include <cstdio>

#include "schedule/schedule.h"

namespace vek {

namespace {

// A field's text: printable ASCII without the field separator.
std::string fieldText(std::string_view s)
{
    std::string out;
    for (char c : s)
        if (c >= 0x20 && c < 0x7f && c != '@') out += c;
    return out;
}

}  // namespace

int bvbsChecksum(std::string_view upToC)
{
    int sum = 0;
    for (unsigned char c : upToC) sum += c;
    return 96 - sum % 32;
}

std::string bvbsRecord(const BvbsRecord& r)
{
    char mass[32];
    std::snprintf(mass, sizeof mass, "%.3f", r.pieceMass);
    std::string s = "BF2D@H";
    s += "j" + fieldText(r.project) + "@";
    s += "r" + fieldText(r.drawing) + "@";
    s += "i" + fieldText(r.revision) + "@";
    s += "p" + fieldText(r.mark) + "@";
    s += "l" + std::to_string(r.length) + "@";
    s += "n" + std::to_string(r.pieces) + "@";
    s += "e" + std::string(mass) + "@";
    s += "d" + std::to_string(r.diameter) + "@";
    s += "g" + fieldText(r.grade) + "@";
    s += "s" + std::to_string(r.mandrel) + "@";
    s += "v@";
    s += "G";
    for (std::size_t i = 0; i < r.bar.legs.size(); ++i) {
        const int w = i < r.bar.turns.size() ? r.bar.turns[i] : 0;
        s += "l" + std::to_string(r.bar.legs[i]) + "@w" + std::to_string(w) + "@";
    }
    s += "C";
    return s + std::to_string(bvbsChecksum(s)) + "@";
}

std::vector<std::string> bvbsRecords(const Project& project, const Schedule& schedule)
{
    std::vector<std::string> records;
    for (const ScheduleRow& row : schedule.rows) {
        BvbsRecord r;
        r.project = project.name;
        r.drawing = project.drawing;
        r.revision = project.revision;
        r.mark = row.mark;
        for (int leg : row.bending.bar.legs) r.length += leg;
        r.pieces = row.total;
        r.pieceMass = row.total > 0 ? row.mass / static_cast<double>(row.total) : 0.0;
        r.diameter = row.diameter;
        r.grade = project.grade;
        r.mandrel = row.bending.mandrel;
        r.bar = row.bending.bar;
        records.push_back(bvbsRecord(r));
    }
    return records;
}

std::string bvbsFile(const Project& project, const Schedule& schedule)
{
    std::string out;
    for (const std::string& record : bvbsRecords(project, schedule)) out += record + "\r\n";
    return out;
}

}  // namespace vek
