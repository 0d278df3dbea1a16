/*
 * Turns the rows of a schedule into bending-machine records. bvbsRecords first checks that the
 * marks stay distinct and non-empty once bvbsText has filtered them, and only then fills a
 * BvbsRecord per row. bvbsRecord writes the fields in a fixed order and closes them with the
 * checksum, and bvbsFile joins the records into one text. A refusal reaches the caller as an empty
 * result, with the reason in `why` if that was passed.
 */
#include "outputs/bvbs.h"

#include <map>

#include "files/number_text.h"
#include "input/beam_input.h"
#include "schedule/schedule.h"

namespace vek {

int bvbsChecksum(std::string_view upToC)
{
    int sum = 0;
    for (unsigned char c : upToC) sum += c;
    // The remainder runs from 0 to 31, so the result lies between 65 and 96: a sum of 100 leaves 4
    // and gives 92.
    return 96 - sum % 32;
}

std::string bvbsText(std::string_view s)
{
    std::string out;
    // `@` ends a field, so one inside a text would split it. The bytes of a non-ASCII UTF-8
    // character all fail the test, so it vanishes whole.
    for (char c : s)
        if (c >= 0x20 && c < 0x7f && c != '@') out += c;
    return out;
}

std::string bvbsRecord(const BvbsRecord& r)
{
    std::string s = "BF2D@H";
    s += "j" + bvbsText(r.project) + "@";
    s += "r" + bvbsText(r.drawing) + "@";
    s += "i" + bvbsText(r.revision) + "@";
    s += "p" + bvbsText(r.mark) + "@";
    s += "l" + std::to_string(r.length) + "@";
    s += "n" + std::to_string(r.pieces) + "@";
    s += "e" + fixedText(r.pieceMass, 3) + "@";
    s += "d" + std::to_string(r.diameter) + "@";
    s += "g" + bvbsText(r.grade) + "@";
    s += "s" + std::to_string(r.mandrel) + "@";
    s += "v@";
    s += "G";
    for (std::size_t i = 0; i < r.bar.legs.size(); ++i) {
        // The last leg has no bend after it and gets the angle 0.
        const int w = i < r.bar.turns.size() ? r.bar.turns[i] : 0;
        s += "l" + std::to_string(r.bar.legs[i]) + "@w" + std::to_string(w) + "@";
    }
    s += "C";
    return s + std::to_string(bvbsChecksum(s)) + "@";
}

int bvbsLength(const ScheduleRow& row)
{
    int length = 0;
    for (int leg : row.bending.bar.legs) length += leg;
    return length;
}

std::vector<std::string> bvbsRecords(const Project& project, const Schedule& schedule, std::string* why)
{
    // The mark a machine reads for each mark of the schedule: two alike refuse the records.
    std::map<std::string, std::vector<std::string>> marks;
    for (const ScheduleRow& row : schedule.rows) {
        const std::string mark = bvbsText(row.mark);
        if (mark.empty()) {
            if (why)
                *why = "the mark " + quoted(row.mark) +
                       " has no printable ASCII character, all a bending machine's record holds: rename it";
            return {};
        }
        // Keeps the mark as typed for the message; the same mark on two rows counts as alike too.
        marks[mark].push_back(row.mark);
    }
    std::string alike;
    int groups = 0;
    for (const auto& [mark, rows] : marks) {
        if (rows.size() < 2) continue;
        if (++groups > 3) continue;  // the first three say what to do; the rest are counted
        std::string named;
        for (std::size_t i = 0; i < rows.size(); ++i)
            named += (i == 0 ? "" : i + 1 == rows.size() ? " and " : ", ") + quoted(rows[i]);
        alike += (alike.empty() ? "" : "; ") + named + " are all " + quoted(mark);
    }
    // With 5 groups alike, three are spelled out and this adds "; and 2 more".
    if (groups > 3) alike += "; and " + std::to_string(groups - 3) + " more";
    if (!alike.empty()) {
        if (why)
            *why = "marks would be alike in a bending machine's records, which hold printable ASCII only: " + alike +
                   "; rename members or marks so that they differ";
        return {};
    }

    std::vector<std::string> records;
    for (const ScheduleRow& row : schedule.rows) {
        BvbsRecord r;
        r.project = project.name;
        r.drawing = project.drawing;
        r.revision = project.revision;
        r.mark = row.mark;
        r.length = bvbsLength(row);
        r.pieces = row.total;
        // A row without pieces gets a mass of 0 instead of a division by zero.
        r.pieceMass = row.total > 0 ? row.mass / static_cast<double>(row.total) : 0.0;
        r.diameter = row.diameter;
        r.grade = project.grade;
        r.mandrel = row.bending.mandrel;
        r.bar = row.bending.bar;
        std::string record = bvbsRecord(r);
        if (record.size() > kBvbsSymbolCharacters) {
            // Filtered before the cut, so that the limit counts only characters the record will
            // hold.
            r.project = bvbsText(r.project).substr(0, kBvbsProjectCharacters);
            r.drawing = bvbsText(r.drawing).substr(0, kBvbsDrawingCharacters);
            record = bvbsRecord(r);
        }
        records.push_back(std::move(record));
    }
    return records;
}

std::string bvbsFile(const Project& project, const Schedule& schedule, std::string* why)
{
    std::string out;
    for (const std::string& record : bvbsRecords(project, schedule, why)) out += record + "\r\n";
    return out;
}

}  // namespace vek
