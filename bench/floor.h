// A floor of seven-span beams for the benchmarks that schedule a whole project.
#pragma once

#include <string>

#include "schedule/project.h"

namespace vek::bench {

// `members` seven-span beams of every detail with every role of their detail,
// their bars in `diameters` diameters from 12 mm up.
inline Project floorOfBeams(int members, int diameters = 6)
{
    Project p;
    p.name = "Benchmark floor";
    for (int i = 0; i < members; ++i) {
        Member m;
        m.name = "B" + std::to_string(i + 1);
        m.count = i % 3 + 1;
        m.detail = i % 6 + 1;
        m.texts = BeamTexts::defaults(7);
        for (int k = 0; k < 7; ++k) m.texts.spans[static_cast<std::size_t>(k)] = std::to_string(350 + (i * 7 + k * 31) % 400);
        for (Role r : kRoles)
            if (detailHasRole(m.detail, r)) m.barsOf(r) = BarSet{2 + i % 2, kBarDiameters[static_cast<std::size_t>(3 + i % diameters)]};
        p.members.push_back(m);
    }
    return p;
}

}  // namespace vek::bench
