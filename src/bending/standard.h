// The standard a floor is detailed to, as data: one table per standard of the
// bar sizes, the least mandrels, the link ends, the rounding of the true
// length, the shape codes and the stock lengths a new project starts with.
// Every bending rule of the schedule reads the project's table; adding a
// standard is adding a table in standard.cpp (docs/development.md says how).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

// One bar size: its designation on the drawing, nominal diameter (mm), nominal
// section (mm², pi d² / 4) and mass per metre (kg/m, as the standard rounds it).
struct BarSize {
    std::string_view designation;  // "H16", "Ø16"
    int diameter = 0;
    double area = 0;
    double massPerMetre = 0;
};

// What a bend is: a bar's own bends, hooks, loops and links, or the bends of a
// bent-up bar (the cranks of a bar bent up across the beam).
enum class BendUse { hook, bentUp };

// The least mandrel of hooks, loops and links: `small` times the diameter
// below `largeFrom` mm, `large` times from it.
struct HookMandrel {
    int small = 4;
    int large = 7;
    int largeFrom = 17;
};

// The least mandrel of a bent-up bar by the concrete cover normal to the plane
// of its bends: `times` the diameter where the cover is more than `coverOver`
// mm and more than `coverOverTimes` diameters; the first step that holds.
struct CoverStep {
    int coverOver = 0;
    int coverOverTimes = 0;
    int times = 0;
};

// The straight end after a link's hook of `hook` degrees: at least `times`
// diameters and at least `least` mm.
struct LinkEnd {
    int hook = 135;
    int times = 5;
    int least = 50;
};

// The shape codes the schedule gives. An empty code is not in the standard:
// the bar takes `other` with each leg dimensioned in order.
struct ShapeCodes {
    std::string_view straight;  // one leg, A
    std::string_view crank45;   // bent-up bar at 45° without hooks: A top run, B leg, C bottom run, D rise, E top run
    std::string_view link90;    // closed link with 90° ends: A, B the sides, C the end leg
    std::string_view link135;   // closed link with 135° hooks: A, B, C as above
    std::string_view other = "99";  // any other shape
};

struct Standard {
    std::string_view name;       // the project file's key: "EN1992-BS8666"
    std::string_view title;      // "EN 1992-1-1 with BS 8666"
    std::vector<BarSize> sizes;  // ascending
    HookMandrel hookMandrel;
    // Bent-up bars: the steps by cover, then `bentUpOtherwise` diameters when
    // no step holds or the cover is not given; no steps: as hooks.
    std::vector<CoverStep> bentUpByCover;
    int bentUpOtherwise = 0;
    std::vector<LinkEnd> linkEnds;
    int trueLengthStep = 5;  // mm: a true length is rounded up to a multiple of it
    ShapeCodes codes;
    std::string_view shapeCodeSource;  // the document the codes are numbered by: "BS 8666:2005"
    std::vector<int> stock;            // cm: the stock lengths a new project of the standard starts with
    double density = 7850;             // kg/m³, from which each mass per metre is the section times it
    int massDecimals = 3;              // the decimals the standard gives a mass per metre to
};

// EN 1992-1-1 with BS 8666: the rules of every project without a `standard`.
const Standard& defaultStandard();
// Whether `s` is the default, by its name: a module loaded (the documents',
// the workbook's) holds a copy of the tables of its own, so a standard is
// never told by its address.
bool isDefault(const Standard& s);
// Every standard, the default first.
std::span<const Standard* const> standards();
// The standard of that name, or none.
const Standard* findStandard(std::string_view name);

// The size of `diameter` in `s`, or none.
const BarSize* barSize(const Standard& s, int diameter);
// The bar sizes' diameters as a list: "6, 8, 10, 12".
std::string sizeList(const Standard& s);
// The smallest size of `s` whose section is no smaller than a bar of
// `diameter` mm; none when every size is smaller.
std::optional<int> nearestSize(const Standard& s, int diameter);

// The least mandrel (mm) of a bend of `use` of a bar of `diameter` mm; for a
// bent-up bar, `coverMm` the concrete cover normal to the plane of its bends.
int leastMandrel(const Standard& s, int diameter, BendUse use, std::optional<int> coverMm = std::nullopt);
// The least straight end (mm) after a link's hook of `hook` degrees; 0 for a hook the standard has no rule of.
int leastLinkEnd(const Standard& s, int diameter, int hook);

}  // namespace vek
