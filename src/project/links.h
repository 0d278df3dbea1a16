// The links (stirrups) of a beam: what the designer gives per member, how many
// links each bay takes and where they stand, and how a closed link is bent.
// Their rows in the schedule and their ticks on the elevation are the
// schedule's (schedule/link_rows.h).
//
//  - Count: per bay of clear span Lc (support face to support face) the links
//    stand from f to Lc - f, f the first link's distance from the face.
//    Spacings are the largest allowed, so spaces are rounded up: each end zone
//    of length z takes ceil(z / s_end) spaces of exactly s_end from its end,
//    the rest R between the zones takes ceil(R / s) equal spaces; where the
//    zones meet or overlap the whole bay takes equal spaces of at most s_end.
//    No link stands over a support.
//  - Shape: outside dimensions A = depth - 2 cover and B = width - 2 cover (mm,
//    rounded down), hook legs C = e + r + d with the straight end e at least
//    max(5 d, 50 mm) after a 135 degree hook, max(10 d, 70 mm) after a 90 degree
//    one, or the designer's `hookLength` when longer. A closed link with 90
//    degree ends overlapping at a corner is shape code 51; one with 135 degree
//    hooks has no shape code and is 99 with its legs A, B and C.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bending/bar_shape.h"

namespace vek {

struct Member;

// Links placed more closely at both ends of every bay.
struct LinkZone {
    double length = 100;  // cm from the first link
    double spacing = 10;  // cm, the largest allowed in the zone

    bool operator==(const LinkZone&) const = default;
};

// The links of a member, as the project file holds them (key `links`).
struct Links {
    int diameter = 8;
    double width = 30;      // cm, the section's width
    double cover = 3;       // cm, concrete cover to the links
    int hook = 135;         // degrees, 135 or 90
    int legs = 2;           // 2: one closed link; 4: an outer and an inner closed link
    double innerWidth = 0;  // cm, the inner link's outside width (4 legs only)
    double spacing = 20;    // cm, the largest allowed
    std::optional<LinkZone> endZone;
    double firstAt = 5;             // cm, the first link from the support face
    std::optional<int> hookLength;  // mm, a straight hook end longer than the least

    bool operator==(const Links&) const = default;
};

inline constexpr int kMaxLinksPerBay = 10000;
inline constexpr double kMaxLinkCm = 1000;   // the largest width, cover, spacing, zone or first distance
inline constexpr int kMaxHookLength = 1000;  // mm

// The values of Links, declared once: the project file reads and writes them
// by this table (project/links_file.h), linkFault checks each against it, and
// the member editor builds its boxes from it. A new value of the links is a
// member of Links and one row of linkFields().

// What a value is, and so how it is read, checked and typed.
enum class LinkKind {
    length,    // a number of cm from `lo` (above it where `aboveLo`) to `hi`
    spacing,   // a length, refused at `lo` or below as a spacing too close
    wholeMm,   // a whole number of mm from `lo` to `hi`
    choice,    // one of `choices`
    diameter,  // a bar diameter
};

// When the links hold a value.
enum class LinkGiven {
    required,   // always; a file must give it
    byDefault,  // always; a file may leave it out for the value Links starts with
    optional,   // only when given: 0 in Links (and in the editor's box) when not
    fourLegs,   // with four legs only, and then required
    endZone,    // with end zones only, in the file's `endZone` object, and then required
};

struct LinkChoice {
    int value;
    const char* caption;  // what the editor's box lists: "135° hooks"
};

// A value of Links as a double (whole values exactly), to read and to set.
struct LinkAccess {
    double (*value)(const Links&);  // what the links hold; where they hold none, what the editor's box shows
    void (*set)(Links&, double);
};

struct LinkField {
    const char* key;      // under `links` in the file; "endZone.length" lies in its `endZone` object
    LinkAccess at;        // the value in Links
    const char* caption;  // its name where the editor says a refusal's place: "End zone spacing"
    const char* unit;     // "cm", "mm", "°", "legs": in the file's sentences and after a value shown
    LinkKind kind;
    LinkGiven given;
    double lo = 0;
    double hi = 0;
    bool aboveLo = false;  // `lo` itself refused
    std::span<const LinkChoice> choices = {};
    const char* allowed = "";  // the choices as a refusal says them: "135 or 90 (degrees)"
    const char* tip = "";      // the editor's tool tip; "" for none
    const char* label = "";    // the editor's label before the box; "" for none
    int row = 0;               // where the editor's Links group holds the box
    int column = 0;
    const char* step = "";  // the undo step after the member's name, before the value: "link spacing to"
    const char* none = "";  // an optional value's box when not given: "least"

    // Whether these links have this value at all: an inner width with four
    // legs, an end zone's with end zones.
    bool applies(const Links& links) const;
    // Whether they hold it: it applies and, where optional, is given. What is
    // held is written and checked.
    bool held(const Links& links) const;
};

// In the order of the file.
std::span<const LinkField> linkFields();
// The row of `key` ("spacing", "endZone.length"); nullptr for none.
const LinkField* linkField(std::string_view key);
// The file's key of the end zones' object, which holds the rows given with end zones.
inline constexpr std::string_view kEndZoneKey = "endZone";

// A run of equal spaces between links: "15@19.3".
struct LinkRun {
    long long spaces = 0;
    double spacing = 0;  // cm

    bool operator==(const LinkRun&) const = default;
};

// The links of one bay: the first at `first` from the left support face, then
// each run of spaces in order.
struct BayLinks {
    long long count = 0;  // 0: the bay is too short for a link
    double first = 0;
    std::vector<LinkRun> runs;
    bool zoned = false;  // the first and last run are the end zones

    // Every link's distance from the left support face, cm.
    std::vector<double> positions() const;
};

BayLinks linksInBay(double clearSpan, const Links& links);

// "5 + 10@10 + 15@19.3 + 10@10": the first link, then the runs of spaces (cm,
// to one decimal); "none" for a bay without links.
std::string positionsText(const BayLinks& bay);

// A closed link of outside dimensions a x b mm: legs C, A, B, A, B, C bent the
// same way round, 135 or 90 degrees at the hooks and 90 degrees at the corners,
// round the standard's least mandrel of a link, each hook's straight end the
// standard's least (leastLinkEnd: 5 d and 50 mm at 135 degrees, 10 d and 70 mm
// at 90, in both standards) or `hookLength` where longer.
BarShape linkShape(const Standard& standard, int diameter, int aMm, int bMm, int hook, std::optional<int> hookLength);

// Outside dimensions (mm) of a member's links: the outer link, then the inner
// one when there are four legs. Rounded down to whole mm.
struct LinkSize {
    int a = 0;
    int b = 0;
};
std::vector<LinkSize> linkSizes(const Links& links, double depthCm);

// Why a member's links cannot be made, naming the place within the member
// ("links.spacing", "depth") and what is wrong; nothing when they can. A value
// held outside its row's range is refused in the words the file's reader uses.
struct LinkFault {
    std::string where;
    std::string what;
};
std::optional<LinkFault> linkFault(const Member& m, const Standard& standard);

}  // namespace vek
