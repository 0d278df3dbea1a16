// The floors the tests and the benchmarks schedule: seeded random members of
// random beams (every detail, one to seven spans, short spans that give
// negative bars), or the benchmarks' regular floor of seven-span beams.
#pragma once

#include <random>
#include <string>

#include "random_beams.h"
#include "project/project.h"

namespace vek::test {

struct FloorShape {
    unsigned seed = 1;
    int members = 60;
    std::string prefix = "M";  // the members are named M0, M1, ...
    int mostCount = 4;         // each member's count: 1 to this
    int leastBars = 1;         // each role's bars: from this
    int mostBars = 3;          // to this
    int diameters = 15;        // drawn from this many bar diameters, the thinnest first
    int leaveOutOneIn = 0;     // a role of the detail left out one time in this many (0: never)
};

inline Project randomFloor(const FloorShape& shape)
{
    RandomBeams beams(shape.seed);
    std::mt19937 rng(shape.seed);
    const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Project p;
    for (int i = 0; i < shape.members; ++i) {
        const RandomBeam b = beams.next();
        Member m;
        m.name = shape.prefix + std::to_string(i);
        m.count = pick(1, shape.mostCount);
        m.detail = b.detail;
        m.texts = b.texts;
        for (Role role : kRoles) {
            if (!detailHasRole(m.detail, role)) continue;
            if (shape.leaveOutOneIn > 0 && pick(1, shape.leaveOutOneIn) == 1) continue;
            m.barsOf(role) = BarSet{pick(shape.leastBars, shape.mostBars),
                                    kBarDiameters[static_cast<std::size_t>(pick(0, shape.diameters - 1))]};
        }
        p.members.push_back(std::move(m));
    }
    return p;
}

// `members` seven-span beams of every detail with every role of their detail,
// their bars in `diameters` diameters from 12 mm up: no chance in it, so that
// the benchmarks measure the same floor on every run.
inline Project regularFloor(int members, int diameters = 6)
{
    Project p;
    p.name = "Benchmark floor";
    for (int i = 0; i < members; ++i) {
        Member m;
        m.name = "B" + std::to_string(i + 1);
        m.count = i % 3 + 1;
        m.detail = i % 6 + 1;
        m.texts = BeamTexts::defaults(7);
        for (int k = 0; k < 7; ++k)
            m.texts.spans[static_cast<std::size_t>(k)] = std::to_string(350 + (i * 7 + k * 31) % 400);
        for (Role r : kRoles)
            if (detailHasRole(m.detail, r))
                m.barsOf(r) = BarSet{2 + i % 2, kBarDiameters[static_cast<std::size_t>(3 + i % diameters)]};
        p.members.push_back(m);
    }
    return p;
}

}  // namespace vek::test
