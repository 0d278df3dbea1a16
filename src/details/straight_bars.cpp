#include "details/straight_bars.h"
#include "input/rounding.h"

namespace vek {

namespace {

Bar placed(BarKind kind, int index, double real, double cut, double from, double to)
{
    Bar b;
    b.kind = kind;
    b.index = index;
    b.real = real;
    b.cut = cut;
    b.from = from;
    b.to = to;
    return b;
}

}  // namespace

std::vector<double> topBarExtensions(const BeamInput& beam, int variant)
{
    const int n = beam.spanCount;
    std::vector<double> e(static_cast<std::size_t>(n + 2), 0.0);
    for (int j = 2; j <= n; ++j)
        e[static_cast<std::size_t>(j)] = topBarExtension(variant, beam.L(j - 1), beam.L(j), beam.splice);
    return e;
}

std::vector<Bar> oneSpanBars(const BeamInput& beam, const Faces& faces)
{
    const double real = beam.X(1) + beam.L(1) + beam.X(2) - 10;
    const double cut = RoundDown5(real);
    const double end = faces.totalLength() - 5;
    return {placed(BarKind::bottomBar, 1, real, cut, 5, end), placed(BarKind::spanTopBar, 1, real, cut, 5, end)};
}

std::vector<Bar> bottomBars(const BeamInput& beam, const Faces& f)
{
    const int n = beam.spanCount;
    std::vector<Bar> bars;
    for (int k = 1; k <= n; ++k) {
        double real, from, to;
        if (k == 1) {
            real = beam.X(1) + beam.L(1) + beam.X(2) + 10;
            from = 5;
            to = from + real;
        } else if (k < n) {
            real = beam.X(k) + beam.L(k) + beam.X(k + 1) + 20;
            from = f.leftFace(k) - 10;
            to = from + real;
        } else {
            real = beam.X(n) + beam.L(n) + beam.X(n + 1) + 10;
            to = f.totalLength() - 5;
            from = to - real;
        }
        bars.push_back(placed(BarKind::bottomBar, k, real, RoundUp5(real), from, to));
    }
    return bars;
}

std::vector<Bar> supportBars(const BeamInput& beam, const Faces& f, const std::vector<double>& e)
{
    std::vector<Bar> bars;
    for (int j = 2; j <= beam.spanCount; ++j) {
        const double E = e[static_cast<std::size_t>(j)];
        const double real = 2 * E + beam.X(j);
        bars.push_back(placed(BarKind::supportBar, j, real, RoundUp5(real), f.leftFace(j) - E, f.rightFace(j) + E));
    }
    return bars;
}

std::vector<Bar> spanTopBars(const BeamInput& beam, const Faces& f, const std::vector<double>& e, EndTopBarSum firstBay,
                             EndTopBarSum lastBay)
{
    const int n = beam.spanCount;
    const double T = f.totalLength();
    const double s = beam.splice;
    const auto E = [&](int j) { return e[static_cast<std::size_t>(j)]; };
    const auto endBar = [&](double xPlusL, double ext, EndTopBarSum sum) {
        return sum == EndTopBarSum::extensionThenCover ? xPlusL - ext - 5 + s : xPlusL - 5 - ext + s;
    };
    std::vector<Bar> bars;
    for (int k = 1; k <= n; ++k) {
        double real, from, to;
        if (k == 1) {
            real = endBar(beam.X(1) + beam.L(1), E(2), firstBay);
            from = 5;
            to = f.leftFace(2) - E(2) + s;
        } else if (k < n) {
            real = beam.L(k) - E(k) - E(k + 1) + 2 * s;
            from = f.rightFace(k) + E(k) - s;
            to = f.leftFace(k + 1) - E(k + 1) + s;
        } else {
            real = lastBay == EndTopBarSum::lastFromTotal ? (T - f.rightFace(n) - 5) - E(n) + s
                                                          : endBar(beam.X(n + 1) + beam.L(n), E(n), lastBay);
            from = f.rightFace(n) + E(n) - s;
            to = T - 5;
        }
        bars.push_back(placed(BarKind::spanTopBar, k, real, RoundUp5(real), from, to));
    }
    return bars;
}

}  // namespace vek
