// A project: the beams of a floor with the bars chosen for them, and loose bars.
// A plain value, read from and written to the `.vek` JSON file.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bending/standard.h"
#include "input/beam_input.h"
#include "project/links.h"

namespace vek {

// The bar roles of a beam, in schedule order. Support bars belong to the
// straight-bar details, bent bars to the bent-bar details.
enum class Role { bottom, support, spanTop, bent };
inline constexpr std::array<Role, 4> kRoles = {Role::bottom, Role::support, Role::spanTop, Role::bent};

// The role's key in the project file: bottom, support, spanTop, bent.
std::string_view roleKey(Role r);
bool detailHasRole(int detail, Role r);

// The bar diameters (mm) of every standard, ascending: what a file may hold at
// all. A project's bars are the sizes of its standard (Project::standard).
inline constexpr std::array<int, 15> kBarDiameters = {6, 8, 10, 12, 14, 16, 18, 20, 22, 25, 28, 32, 36, 40, 50};
bool isBarDiameter(int d);

// How many bars of one role lie side by side in the section, and their diameter.
struct BarSet {
    int count = 0;  // 0: not scheduled
    int diameter = 16;

    bool operator==(const BarSet&) const = default;
};

struct Member {
    std::string name;
    int count = 1;  // members of this kind
    int detail = 1;
    BeamTexts texts;                            // exactly as typed; depth is empty when a straight-bar detail has none
    std::array<std::optional<BarSet>, 4> bars;  // by Role; empty: the role is not in the file
    std::optional<Links> links;                 // none: the member's links are not scheduled

    const std::optional<BarSet>& barsOf(Role r) const { return bars[static_cast<std::size_t>(r)]; }
    std::optional<BarSet>& barsOf(Role r) { return bars[static_cast<std::size_t>(r)]; }
    bool operator==(const Member&) const = default;
};

// A straight bar that is not part of a beam.
struct LooseBar {
    std::string mark;
    int diameter = 12;
    int count = 1;
    int length = 0;  // cm

    bool operator==(const LooseBar&) const = default;
};

// Which length the stock plan cuts and the masses use: the calculator's cut
// length, or the length along the centre line of the bent bar.
enum class CutAt { calculator, trueLength };
std::string_view cutAtKey(CutAt c);

// The shortest bar (cm) a project cuts without a warning, and the range the
// file and the Properties dialog take.
inline constexpr int kDefaultLeastLength = 30;
inline constexpr int kMaxLeastLength = 1000;

struct Project {
    std::string name;
    std::string drawing = "1";  // drawing number and revision, for the bending machine's records
    std::string revision;
    std::string grade = "B500B";      // steel grade
    CutAt cutAt = CutAt::calculator;  // a file without the key was scheduled at the calculator's lengths
    std::vector<int> stock = defaultStandard().stock;  // cm: the standard's for a file without them
    int keepOffcut = 100;                              // cm
    int kerf = 0;                                  // mm each cut takes of the bar: 0 for bars sheared, more for a saw
    int leastLength = kDefaultLeastLength;         // cm: a bar cut shorter is warned of, by its mark
    std::string standard{defaultStandard().name};  // the standard's name (bending/standard.h)
    std::optional<int> bendCover;  // mm: the concrete cover normal to the bend plane of the bent-up bars
    std::vector<Member> members;
    std::vector<LooseBar> looseBars;

    bool operator==(const Project&) const = default;
};

// The project's standard; the default for a name no standard has (the file
// refuses such a name, so that only a value built by hand has one).
const Standard& standardOf(const Project& p);
// The project's bars (and links and loose bars) whose size its standard
// lacks, each by its file path, its diameter and the size of no smaller
// section the standard offers (none when it has none): what a change of
// standard asks about.
struct SizeLacked {
    std::string where;  // "members[3].bars.bottom.diameter", "members[0].links.diameter", "looseBars[2].diameter"
    std::string what;   // as a person names it: "B4's bottom bars", "B1's links", "the loose bar L1"
    int diameter = 0;
    std::optional<int> nearest;
};
std::vector<SizeLacked> sizesLacked(const Project& p, const Standard& standard);
// `p` with each bar `lacked` names at its nearest size.
Project withNearestSizes(Project p, const std::vector<SizeLacked>& lacked);
// "18 is not a bar size of EN1992-DE (6, 8, 10, 12, 14, 16, 20, 25, 28, 32, 40)"
std::string sizeLackedText(const Standard& standard, int diameter);

// The project's settings (all but its members and loose bars) copied onto
// `to`, whose members and loose bars stay; and a project of those settings alone.
void copySettings(const Project& from, Project& to);
Project settingsOf(const Project& project);

// Limits of the file's whole numbers.
inline constexpr int kMaxMemberCount = 9999;
inline constexpr int kMaxBarsPerRole = 99;
inline constexpr int kMaxLooseCount = 99999;
inline constexpr int kMaxLength = 100000;   // cm, for stock and loose bars
inline constexpr int kMaxKerf = 50;         // mm
inline constexpr int kMaxBendCover = 1000;  // mm

struct ProjectRead {
    std::optional<Project> project;
    std::string error;  // names the place: "members[2].bars.bent.diameter: 15 is not a bar diameter"
};

// Reads a project file's text. Anything not in the format refuses the whole file.
ProjectRead readProject(std::string_view text);

// Reads the project file at `path`: only a regular file of at most 64 MiB,
// refused at once otherwise ("not a regular file (a directory)").
ProjectRead readProjectFile(const std::string& path);

// What the file refuses in a project's name, a member's name or a loose bar's
// mark: "holds the control character U+0009; names and marks are plain text",
// or empty for plain text (UTF-8 without a character U+0000 to U+001F or U+007F).
std::string plainTextFault(std::string_view text);
// What no text of the file may be: "is not UTF-8 text (byte 0xC4 at byte 6)",
// or empty. (In a file such bytes refuse it as it is parsed; this words them
// in a text typed.)
std::string utf8Fault(std::string_view text);

// What a whole number the file holds must be, as its refusals and the rules
// word it: "a whole number of mm from 0 to 50" (no unit: "a whole number from 1 to 6").
std::string wholeNumberRange(long long low, long long high, std::string_view unit = {});

// The file's text, keys in the order of the format; reading it gives back the same project.
std::string writeProject(const Project& project);

// Stock lengths as typed, "1200, 600": whole centimetres from 1 to kMaxLength,
// separated by commas, blanks around each allowed. An empty or unreadable
// entry refuses the whole list, and `error` names it: "entry 2 is empty".
struct StockListRead {
    std::vector<int> lengths;
    std::string error;  // empty when read
};
StockListRead readStockList(std::string_view text);

// The stock lengths as readStockList reads them back: "1200, 600".
std::string stockListText(const std::vector<int>& lengths);

// A small project that schedules without a warning: a start for a new file;
// of the standard named (empty or unknown: the default), with its stock
// lengths and each bar at its nearest size.
Project exampleProject(std::string_view standard = {});

}  // namespace vek
