// A random floor whose every box is a plain number in its shortest text, as
// the workbook and a CSV give it back, with links on every other detail and
// on its first member links of every kind: the import's round trips start here.
#pragma once

#include "files/number_text.h"
#include "input/beam_input.h"
#include "project/member_rules.h"
#include "random_floor.h"

namespace vek::import {

inline Project plainFloor(unsigned seed, int members)
{
    Project p = test::randomFloor({.seed = seed, .members = members, .leaveOutOneIn = 4});
    const auto shortest = [](std::string& t) {
        if (!t.empty()) t = shortestText(textValue(t));
    };
    for (Member& m : p.members) {
        for (std::string& t : m.texts.spans) shortest(t);
        for (std::string& t : m.texts.supports) shortest(t);
        shortest(m.texts.splice);
        shortest(m.texts.depth);
        if (m.detail % 2 == 0) m = withLinks(m);
    }
    p.members[0] = withLinks(p.members[0]);
    p.members[0].links->legs = 4;
    p.members[0].links->innerWidth = 14;
    p.members[0].links->endZone = LinkZone{90, 7.5};
    p.members[0].links->hookLength = 100;
    return p;
}

}  // namespace vek::import
