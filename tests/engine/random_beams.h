// Seeded random beams: every detail and span count, short spans that give
// negative bars, depths around 60 with halves.
#pragma once

#include <cstdio>
#include <random>
#include <string>

#include "input/beam_input.h"

namespace vek::test {

struct RandomBeam {
    int detail;
    BeamTexts texts;
};

class RandomBeams {
public:
    explicit RandomBeams(unsigned seed) : rng_(seed) {}

    RandomBeam next()
    {
        RandomBeam b;
        b.detail = pick(1, 6);
        const int n = pick(1, 7);
        for (int i = 0; i < n; ++i) b.texts.spans.push_back(text(pick(0, 4) == 0 ? real(10, 150) : real(150, 1200)));
        for (int j = 0; j <= n; ++j) b.texts.supports.push_back(text(real(20, 80)));
        b.texts.splice = text(real(0, 150));
        b.texts.depth = text(pick(50, 75) + (pick(0, 2) == 0 ? 0.5 : 0.0));
        return b;
    }

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    double real(double lo, double hi)
    {
        // Quarters of a centimetre, so ties and exact multiples of 5 turn up often.
        return std::round(std::uniform_real_distribution<double>(lo, hi)(rng_) * 4) / 4;
    }
    static std::string text(double v)
    {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", v);
        return buf;
    }

    std::mt19937 rng_;
};

}  // namespace vek::test
