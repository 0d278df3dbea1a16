// The reinforcement of a floor as an IFC4 (ADD2 TC1) file in the STEP form:
// one site, building and storey named by the project, a reinforcing bar type
// per mark holding its shape once, every bar placed where it lies in an
// assembly per member and copy, the loose bars in one more. The format, its
// entities, property sets and the placement rule: docs/ifc.md.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "project/project.h"
#include "schedule/schedule.h"

namespace vek {

// The standard the default standard's shape codes are those of; the file refers to
// the project's standard's (Standard::shapeCodeSource).
inline constexpr std::string_view kShapeCodeStandard = "BS 8666:2005";

// The most bars one file takes: a floor of more is refused, not written.
inline constexpr long long kMostIfcBars = 3'000'000;

struct IfcMade {
    std::string bytes;
    std::string refused;  // not made: why; `bytes` is then empty
};

// The whole file. `timeStamp` is the header's time ("2027-01-04T19:30:00");
// all else follows from the project and its schedule alone, the GlobalIds too.
// Refused when two bars share a mark (a type is a mark) or the floor holds
// more than kMostIfcBars bars.
IfcMade ifcFile(const Project& project, const Schedule& schedule, std::string_view timeStamp);

// The time now (UTC) as the header gives it.
std::string ifcTimeNow();

// The hash of a project's content that its GlobalIds start from: its file's text.
std::uint64_t ifcProjectKey(const Project& project);
// The 22-character GlobalId of the entity at `path` ("bar/3/1/B3-02/7") in the
// project of `projectKey`: 128 bits of a hash of both, in IFC's base-64 alphabet.
std::string ifcGlobalId(std::uint64_t projectKey, std::string_view path);

// A UTF-8 text as a STEP string holds it between its quotes: a quote and a
// backslash doubled, every character past ASCII (or a control byte) as four
// hex digits between \X2\ and \X0\ (\X4\ and eight digits beyond the Basic
// Multilingual Plane); a byte that is not UTF-8 as U+FFFD.
std::string stepString(std::string_view utf8);

}  // namespace vek
