#include "bending/bar_shape.h"

#include <cmath>
#include <numbers>

namespace vek {

double bendDeduction(double degrees, double r, double d)
{
    const double theta = degrees * std::numbers::pi / 180.0;
    if (degrees > 90) return 2.0 * (r + d) - theta * (r + d / 2.0);
    return 2.0 * (r + d) * std::tan(theta / 2.0) - theta * (r + d / 2.0);
}

int trueLength(const BentLegs& bar, int diameter, int mandrel, int step)
{
    const double r = mandrel / 2.0;
    double length = 0;
    for (int leg : bar.legs) length += leg;
    for (int turn : bar.turns) length -= bendDeduction(std::abs(turn), r, diameter);
    // Up to the next step; a hair of floating-point noise does not cost a step.
    return static_cast<int>(std::ceil(length / step - 1e-9)) * step;
}

BarShape straightShape(const Standard& standard, int diameter, int lengthCm)
{
    BarShape s;
    s.code = standard.codes.straight.empty() ? standard.codes.other : standard.codes.straight;
    s.bar.legs = {lengthCm * 10};
    s.dims = {{'A', lengthCm * 10}};
    s.mandrel = leastMandrel(standard, diameter, BendUse::hook);
    s.trueLength = trueLength(s.bar, diameter, s.mandrel, standard.trueLengthStep);
    return s;
}

BarShape bentShape(const Standard& standard, int diameter, const std::vector<int>& segmentsCm, int angle,
                   bool hookFirst, bool hookLast, double riseCm, std::optional<int> coverMm)
{
    BarShape s;
    s.mandrel = leastMandrel(standard, diameter, BendUse::bentUp, coverMm);
    for (int cm : segmentsCm) s.bar.legs.push_back(cm * 10);
    // Walking from the left end: a hook turns down out of the top run (clockwise),
    // the leg leaves a top run downwards (clockwise) and a bottom run upwards
    // (anticlockwise).
    const std::size_t first = hookFirst ? 1 : 0;
    for (std::size_t i = 0; i + 1 < s.bar.legs.size(); ++i) {
        const std::size_t runStep = i - first;  // 0: top->leg, 1: leg->bottom, 2: bottom->leg, 3: leg->top
        if (hookFirst && i == 0)
            s.bar.turns.push_back(-90);
        else if (hookLast && i + 2 == s.bar.legs.size())
            s.bar.turns.push_back(-90);
        else
            s.bar.turns.push_back(runStep == 1 || runStep == 2 ? angle : -angle);
    }
    s.trueLength = trueLength(s.bar, diameter, s.mandrel, standard.trueLengthStep);
    const std::vector<int>& l = s.bar.legs;
    if (!standard.codes.crank45.empty() && !hookFirst && !hookLast && angle == 45 && l.size() == 5) {
        s.code = standard.codes.crank45;
        s.dims = {
            {'A', l[0]}, {'B', l[1]}, {'C', l[2]}, {'D', static_cast<int>(std::lround(riseCm * 10))}, {'E', l[4]}};
    } else {
        s.code = standard.codes.other;
        for (std::size_t i = 0; i < l.size(); ++i) s.dims.emplace_back(static_cast<char>('A' + i), l[i]);
    }
    return s;
}

}  // namespace vek
