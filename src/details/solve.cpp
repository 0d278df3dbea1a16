/*
 * Takes a beam from box texts to a checked solution. solveBeam refuses incomplete or unusable
 * input first, fills the general fields, hands the solution to the solver of the detail's family,
 * and checks the result before giving it out. A refusal at any step returns no solution, so a
 * caller never sees a half-filled one.
 */
#include <cmath>

#include "details/bent/bent_solver.h"
#include "details/solution.h"
#include "details/straight/straight_solver.h"
#include "files/say.h"
#include "input/rounding.h"

namespace vek {

std::string_view barKindName(BarKind k)
{
    switch (k) {
    case BarKind::bottomBar: return "bottomBar";
    case BarKind::supportBar: return "supportBar";
    case BarKind::spanTopBar: return "spanTopBar";
    }
    return "";
}

std::int64_t Bar::shown(bool realLength) const { return toWhole(labelValue(real, cut, realLength)); }

std::string refusalMessage(Refusal r)
{
    switch (r) {
    case Refusal::none: return "";
    case Refusal::emptyBox: return say("vek::Refusal", "                   please input all data                  ");
    case Refusal::notPositiveLength: return say("vek::Refusal", "the total length of the beam must be more than 0 cm");
    case Refusal::notFinite: return say("vek::Refusal", "a value or a computed length is not a finite number");
    case Refusal::outOfRange:
        return say("vek::Refusal",
                   "a length is too large: whole centimetres must lie between -2147483648 and 2147483647");
    }
    return "";
}

// All three rules grow with the span, so the longer neighbour decides. Spans 400 and 600 with
// splice 50 give max(125, 175) = 175 in variant 1, 200 in variant 2 and 150 in variant 3. An
// unknown variant gives 0.
double topBarExtension(int variant, double leftSpan, double rightSpan, double splice)
{
    const auto candidate = [&](double L) {
        switch (variant) {
        case 1: return L / 4 + splice / 2;
        case 2: return L / 3;
        case 3: return L / 4;
        default: return 0.0;
        }
    };
    const double left = candidate(leftSpan);
    const double right = candidate(rightSpan);
    return right > left ? right : left;
}

namespace {

bool allFinite(const BeamInput& b, Family family)
{
    for (double v : b.spans)
        if (!std::isfinite(v)) return false;
    for (double v : b.supports)
        if (!std::isfinite(v)) return false;
    // Depth counts only for the bent family, so its value cannot refuse a straight-bar beam.
    return std::isfinite(b.splice) && (family == Family::straight || std::isfinite(b.depth));
}

// Whatever the numbers, a solution that is not refused holds only finite
// lengths and coordinates, and every whole number it prints fits 32 bits.
Refusal checkSolution(const Solution& s)
{
    // Finite input is not enough: sums of very large values can still overflow to infinity, so the
    // computed lengths are tested again.
    for (const Bar& b : s.bars)
        if (!std::isfinite(b.real) || !std::isfinite(b.cut) || !std::isfinite(b.from) || !std::isfinite(b.to))
            return Refusal::notFinite;
    for (const Primitive& p : s.drawing)
        if (!std::isfinite(p.x1) || !std::isfinite(p.y1) || !std::isfinite(p.x2) || !std::isfinite(p.y2))
            return Refusal::notFinite;
    // The real length is floored before the test, so 2147483647.9 still passes, while the cut
    // length is tested as it stands.
    for (const Bar& b : s.bars)
        if (!fitsInt32(std::floor(b.real)) || !fitsInt32(b.cut)) return Refusal::outOfRange;
    return Refusal::none;
}

}  // namespace

SolveResult solveBeam(const BeamTexts& texts, Detail detail, bool realLength)
{
    const Family family = detail.family;
    if (!isComplete(texts, family)) return {Refusal::emptyBox, std::nullopt};

    const BeamInput beam = readBeamInput(texts, family);
    if (!allFinite(beam, family)) return {Refusal::notFinite, std::nullopt};
    const Faces faces(beam);
    // This must come before the sign test: a total of minus infinity would otherwise be reported
    // as not positive, and NaN would pass, since it compares false with 0.
    if (!std::isfinite(faces.totalLength())) return {Refusal::notFinite, std::nullopt};
    if (faces.totalLength() <= 0) return {Refusal::notPositiveLength, std::nullopt};

    Solution s;
    s.beam = beam;
    s.detail = detail.number();
    s.spanCount = beam.spanCount;
    s.realLength = realLength;
    s.totalLength = faces.totalLength();
    s.elevationScale = elevationScale(s.totalLength);
    if (family == Family::straight) {
        solveStraight(beam, detail.variant, realLength, s);
    } else {
        // Only the bent solver can refuse by itself; checkSolution below then covers both
        // families.
        const Refusal r = solveBent(beam, detail.variant, realLength, s);
        if (r != Refusal::none) return {r, std::nullopt};
    }
    const Refusal r = checkSolution(s);
    if (r != Refusal::none) return {r, std::nullopt};
    return {Refusal::none, std::move(s)};
}

}  // namespace vek
