#include "outputs/ifc_geometry.h"

#include <algorithm>
#include <cmath>

namespace vek {

namespace {

constexpr double kPi = 3.14159265358979323846;

double radians(double degrees) { return degrees * kPi / 180; }

// How far a bend of `degrees` takes from each of the two legs it joins.
double legTaken(double degrees, double r, double d)
{
    const double theta = std::abs(degrees);
    return theta > 90 ? r + d : (r + d) * std::tan(radians(theta) / 2);
}

}  // namespace

CentreLine centreLine(const BarShape& shape, int diameter, std::size_t level)
{
    std::vector<double> legs(shape.bar.legs.begin(), shape.bar.legs.end());
    std::vector<double> turns(shape.bar.turns.begin(), shape.bar.turns.end());
    if (legs.empty()) legs = {static_cast<double>(shape.trueLength)};
    turns.resize(legs.size() - 1, 0.0);
    const double d = diameter;
    const double r = shape.mandrel / 2.0;

    // What each bend takes of the legs it joins, and its centre-line radius. A
    // leg too short for the bends at its ends has them drawn tighter, their
    // take cut in the same proportion, so that its straight part is nothing.
    std::vector<double> take(turns.size()), radius(turns.size(), r + d / 2);
    for (std::size_t b = 0; b < turns.size(); ++b) take[b] = legTaken(turns[b], r, d);
    std::vector<double> fits(turns.size(), 1.0);
    for (std::size_t i = 0; i < legs.size(); ++i) {
        const double wanted = (i > 0 ? take[i - 1] : 0) + (i + 1 < legs.size() ? take[i] : 0);
        if (wanted <= legs[i] || wanted <= 0) continue;
        const double fit = std::max(0.0, legs[i]) / wanted;
        if (i > 0) fits[i - 1] = std::min(fits[i - 1], fit);
        if (i + 1 < legs.size()) fits[i] = std::min(fits[i], fit);
    }
    for (std::size_t b = 0; b < turns.size(); ++b) {
        if (fits[b] >= 1) continue;
        const double theta = std::abs(turns[b]);
        const double per = theta > 90 ? 1 : std::tan(radians(theta) / 2);  // the take per (r + d)
        take[b] *= fits[b];
        radius[b] = std::max(0.5, take[b] / per - d / 2);
    }

    // The heading of the first leg that puts leg `level` at 0 degrees.
    double heading = 0;
    for (std::size_t i = 0; i < std::min(level, turns.size()); ++i) heading -= turns[i];

    CentreLine line;
    CentreLine::Point at = {0, 0};
    line.points.push_back(at);
    const auto add = [&line](const CentreLine::Point& p) {
        line.points.push_back(p);
        return static_cast<int>(line.points.size()) - 1;
    };
    for (std::size_t i = 0; i < legs.size(); ++i) {
        double straight = legs[i];
        if (i > 0) straight -= take[i - 1];
        if (i + 1 < legs.size()) straight -= take[i];
        const double h = radians(heading);
        // A part too short to stand between its bends (legs shorter than the bends take) is left out.
        if (straight > 1e-6) {
            const int from = static_cast<int>(line.points.size()) - 1;
            at = {at[0] + straight * std::cos(h), at[1] + straight * std::sin(h)};
            add(at);
            line.segments.push_back({false, from});
            line.length += straight;
        }
        if (i + 1 == legs.size() || turns[i] == 0) {
            heading += i + 1 < legs.size() ? turns[i] : 0;
            continue;
        }
        // The bend's centre lies to the left of the heading for an anticlockwise turn.
        const double turn = radians(turns[i]);
        const double side = turn > 0 ? 1 : -1;
        const double bend = radius[i];
        const CentreLine::Point centre = {at[0] - side * bend * std::sin(h), at[1] + side * bend * std::cos(h)};
        const auto turned = [&](double by) {
            const double x = at[0] - centre[0];
            const double y = at[1] - centre[1];
            return CentreLine::Point{centre[0] + x * std::cos(by) - y * std::sin(by),
                                     centre[1] + x * std::sin(by) + y * std::cos(by)};
        };
        const int from = static_cast<int>(line.points.size()) - 1;
        add(turned(turn / 2));
        at = turned(turn);
        add(at);
        line.segments.push_back({true, from});
        line.length += std::abs(turn) * bend;
        heading += turns[i];
    }
    if (line.segments.empty()) {  // nothing of it stands: a bar of its true length, so that it shows
        add({std::max(1.0, static_cast<double>(shape.trueLength)), 0});
        line.segments.push_back({false, 0});
        line.length = line.points.back()[0];
    }
    line.least = line.most = line.points.front();
    for (const CentreLine::Point& p : line.points)
        for (std::size_t k = 0; k < 2; ++k) {
            line.least[k] = std::min(line.least[k], p[k]);
            line.most[k] = std::max(line.most[k], p[k]);
        }
    return line;
}

}  // namespace vek
