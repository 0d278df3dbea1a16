// Records for bending machines in the reinforcement data-exchange format
// (BVBS, BF2D): one ASCII line per bar mark, ending CR LF.
//   BF2D@Hj<project>@r<drawing>@i<revision>@p<mark>@l<length>@n<pieces>@e<kg>@d<dia>@g<grade>@s<mandrel>@v@
//   Gl<leg>@w<angle>@ ... l<last leg>@w0@
//   C<checksum>@
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "schedule/bending/bar_shape.h"

namespace vek {

struct Project;
struct Schedule;

struct BvbsRecord {
    std::string project;    // j
    std::string drawing;    // r
    std::string revision;   // i
    std::string mark;       // p
    int length = 0;         // l: mm, the sum of the outside legs
    long long pieces = 0;   // n
    double pieceMass = 0;   // e: kg of one piece
    int diameter = 0;       // d: mm
    std::string grade;      // g
    int mandrel = 0;        // s: mm
    BentLegs bar;           // G: legs in mm, each followed by the angle of the next bend
};

// 96 - (the sum of the character codes mod 32): of every character from the
// record's first up to and including the `C` that opens the checksum block.
int bvbsChecksum(std::string_view upToC);

// One record with its checksum, without the line ending. Text fields keep
// printable ASCII only, without `@`.
std::string bvbsRecord(const BvbsRecord& r);

// One record per mark of the schedule, in its order, without line endings.
std::vector<std::string> bvbsRecords(const Project& project, const Schedule& schedule);

// The schedule's records, one a line, each ending CR LF.
std::string bvbsFile(const Project& project, const Schedule& schedule);

}  // namespace vek
