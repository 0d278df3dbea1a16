#include "bending/standard.h"

#include <algorithm>

namespace vek {

namespace {

// The sources of every number are on the standard's page in docs/standards/.

// EN 1992-1-1 with the UK's bars and BS 8666's shape codes: the rules Vek has
// always scheduled by. Masses: the nominal section at 7850 kg/m³ to three
// decimals, as Vek has always weighed them; mandrels: EN 1992-1-1 Table 8.1N,
// 4 Ø up to Ø16 and 7 Ø above, for every bend; link ends: EN 1992-1-1
// Figure 8.5.
// Made on first use: other files' tables read them while they start (the command line's options).
const Standard& bs8666()
{
    static const Standard s{
        .name = "EN1992-BS8666",
        .title = "EN 1992-1-1 with BS 8666",
        .sizes = {{"H6", 6, 28.3, 0.222},
                  {"H8", 8, 50.3, 0.395},
                  {"H10", 10, 78.5, 0.617},
                  {"H12", 12, 113.1, 0.888},
                  {"H14", 14, 153.9, 1.208},
                  {"H16", 16, 201.1, 1.579},
                  {"H18", 18, 254.5, 1.998},
                  {"H20", 20, 314.2, 2.466},
                  {"H22", 22, 380.1, 2.984},
                  {"H25", 25, 490.9, 3.854},
                  {"H28", 28, 615.8, 4.834},
                  {"H32", 32, 804.2, 6.313},
                  {"H36", 36, 1017.9, 7.990},
                  {"H40", 40, 1256.6, 9.864},
                  {"H50", 50, 1963.5, 15.413}},
        .hookMandrel = {4, 7, 17},
        .bentUpByCover = {},
        .bentUpOtherwise = 0,
        .linkEnds = {{135, 5, 50}, {90, 10, 70}},
        .trueLengthStep = 5,
        .codes = {"00", "46", "51", "", "99"},
        .shapeCodeSource = "BS 8666:2005",
        .stock = {1200},
    };
    return s;
}

// DIN EN 1992-1-1 with its German national annex and DIN 488's bars. Sizes:
// DIN 488-2; mandrels: Table 8.1DE of the national annex, hooks, loops and
// links 4 Ø below Ø20 and 7 Ø from Ø20, bent-up bars by the cover normal to
// the bend plane; link ends as EN 1992-1-1 Figure 8.5; shape numbers: EN ISO
// 3766, straight 00 and every other shape 99 with each leg dimensioned.
const Standard& din()
{
    static const Standard s{
        .name = "EN1992-DE",
        .title = "DIN EN 1992-1-1 with DIN EN 1992-1-1/NA and DIN 488",
        .sizes = {{"\u00d86", 6, 28.3, 0.222},
                  {"\u00d88", 8, 50.3, 0.395},
                  {"\u00d810", 10, 78.5, 0.617},
                  {"\u00d812", 12, 113.1, 0.888},
                  {"\u00d814", 14, 153.9, 1.208},
                  {"\u00d816", 16, 201.1, 1.579},
                  {"\u00d820", 20, 314.2, 2.466},
                  {"\u00d825", 25, 490.9, 3.854},
                  {"\u00d828", 28, 615.8, 4.834},
                  {"\u00d832", 32, 804.2, 6.313},
                  {"\u00d840", 40, 1256.6, 9.864}},
        .hookMandrel = {4, 7, 20},
        .bentUpByCover = {{100, 7, 10}, {50, 3, 15}},
        .bentUpOtherwise = 20,
        .linkEnds = {{135, 5, 50}, {90, 10, 70}},
        .trueLengthStep = 5,
        .codes = {"00", "", "", "", "99"},
        .shapeCodeSource = "EN ISO 3766",
        .stock = {1200},
    };
    return s;
}

}  // namespace

const Standard& defaultStandard() { return bs8666(); }

bool isDefault(const Standard& s) { return s.name == defaultStandard().name; }

std::span<const Standard* const> standards()
{
    static const Standard* const all[] = {&bs8666(), &din()};
    return all;
}

const Standard* findStandard(std::string_view name)
{
    for (const Standard* s : standards())
        if (s->name == name) return s;
    return nullptr;
}

const BarSize* barSize(const Standard& s, int diameter)
{
    for (const BarSize& b : s.sizes)
        if (b.diameter == diameter) return &b;
    return nullptr;
}

std::string sizeList(const Standard& s)
{
    std::string out;
    for (const BarSize& b : s.sizes) (out += out.empty() ? "" : ", ") += std::to_string(b.diameter);
    return out;
}

std::optional<int> nearestSize(const Standard& s, int diameter)
{
    const double area = 3.141592653589793 * diameter * diameter / 4.0;
    for (const BarSize& b : s.sizes)
        if (b.area >= area - 0.05) return b.diameter;  // the table's sections are to 0.1 mm²
    return std::nullopt;
}

int leastMandrel(const Standard& s, int diameter, BendUse use, std::optional<int> coverMm)
{
    const HookMandrel& h = s.hookMandrel;
    const int hook = (diameter < h.largeFrom ? h.small : h.large) * diameter;
    if (use == BendUse::hook || s.bentUpByCover.empty()) return hook;
    int times = s.bentUpOtherwise;
    if (coverMm)
        for (const CoverStep& step : s.bentUpByCover)
            if (*coverMm > step.coverOver && *coverMm > step.coverOverTimes * diameter) {
                times = step.times;
                break;
            }
    return std::max(hook, times * diameter);
}

int leastLinkEnd(const Standard& s, int diameter, int hook)
{
    for (const LinkEnd& e : s.linkEnds)
        if (e.hook == hook) return std::max(e.times * diameter, e.least);
    return 0;
}

}  // namespace vek
