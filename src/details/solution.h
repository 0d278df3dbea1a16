// What one solve of a beam gives: every longitudinal bar with its real and cut
// length, the bent-bar records of a bent-bar detail, and the elevation drawing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "input/beam_input.h"
#include "view/drawing.h"

namespace vek {

enum class BarKind { bottomBar, supportBar, spanTopBar };

std::string_view barKindName(BarKind k);

// A straight bar. Positions are beam positions in cm from the outer face of
// support 1; heights are fractions of the elevation scale.
struct Bar {
    BarKind kind = BarKind::bottomBar;
    int index = 0;  // bay, or interior support for a support bar
    double real = 0;
    double cut = 0;
    double from = 0;
    double to = 0;
    double height = 0;
    double labelHeight = 0;
    Colour colour = Colour::darkBlue;

    // The whole number its label prints under the label rule.
    std::int64_t shown(bool realLength) const;
};

// The three runs of one bay's bent bar in whole centimetres, and their cut lengths.
struct BayBentBar {
    std::int32_t leftTopReal = 0;
    std::int32_t rightTopReal = 0;
    std::int32_t bottomReal = 0;
    std::int32_t leftTopRounded = 0;
    std::int32_t rightTopRounded = 0;
    std::int32_t bottomRounded = 0;

    bool operator==(const BayBentBar&) const = default;
};

// What a bent-bar solve leaves for the length query.
struct BentBars {
    std::vector<BayBentBar> bays;  // bays 1..n
    std::int32_t inclinedLeg = 0;
    std::int32_t beamDepth = 0;
};

// One bay's bent bar as the elevation draws it: its top runs, legs, bottom
// run and hooks, the very lines of the drawing.
struct BentPath {
    int bay = 0;
    Drawing lines;
};

struct Solution {
    // The beam as its boxes were read for this solve: what links and laps
    // follow, so that they never read the member's texts apart from the bars.
    BeamInput beam;
    int detail = 0;
    int spanCount = 0;
    bool realLength = false;
    double totalLength = 0;
    double elevationScale = 0;
    std::vector<Bar> bars;            // straight bars in drawing order
    std::optional<BentBars> bent;     // details 4 to 6
    std::vector<BentPath> bentPaths;  // details 4 to 6: bays 1..n
    Drawing drawing;
};

enum class Refusal { none, emptyBox, notPositiveLength, notFinite, outOfRange };

// The text a user is shown for a refusal (the window titles it "error"), in
// the language of the face's translator (files/say.h), English without one.
std::string refusalMessage(Refusal r);

struct SolveResult {
    Refusal refusal = Refusal::none;
    std::optional<Solution> solution;

    bool ok() const { return refusal == Refusal::none; }
};

// A reinforcement detail: its family and, within it, its variant (the rule for
// the top steel over the supports). Details 1 to 3 are the straight-bar family,
// 4 to 6 the bent-bar family, each with variants 1 to 3.
struct Detail {
    Family family = Family::straight;
    int variant = 1;

    // The detail's number, 1 to 6, as the buttons, files and command lines name it.
    int number() const { return (family == Family::bent ? 3 : 0) + variant; }
    // Detail 1 to 6 by its number.
    static Detail numbered(int number) { return {number >= 4 ? Family::bent : Family::straight, (number - 1) % 3 + 1}; }
    bool operator==(const Detail&) const = default;
};

inline bool isBentDetail(int detail) { return Detail::numbered(detail).family == Family::bent; }

// Solve one beam as a detail from the texts of its boxes. The span count is
// the number of span texts (1..7); there must be one support text more.
SolveResult solveBeam(const BeamTexts& texts, Detail detail, bool realLength);
// The same for detail 1..6 by its number.
inline SolveResult solveBeam(const BeamTexts& texts, int detail, bool realLength)
{
    return solveBeam(texts, Detail::numbered(detail), realLength);
}

// How far the top steel over an interior support reaches past each of its
// faces: the larger candidate of the two spans that meet there (the left one on
// a tie). Variant 1: L/4 + splice/2; variant 2: L/3; variant 3: L/4.
double topBarExtension(int variant, double leftSpan, double rightSpan, double splice);

}  // namespace vek
