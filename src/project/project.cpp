#include "project/project.h"

#include <algorithm>

#include "details/solution.h"

namespace vek {

std::string_view roleKey(Role r)
{
    switch (r) {
    case Role::bottom: return "bottom";
    case Role::support: return "support";
    case Role::spanTop: return "spanTop";
    case Role::bent: return "bent";
    }
    return "";
}

bool detailHasRole(int detail, Role r)
{
    const bool bent = isBentDetail(detail);
    if (r == Role::support) return !bent;
    if (r == Role::bent) return bent;
    return true;
}

std::string_view cutAtKey(CutAt c) { return c == CutAt::trueLength ? "trueLength" : "calculator"; }

bool isBarDiameter(int d) { return std::find(kBarDiameters.begin(), kBarDiameters.end(), d) != kBarDiameters.end(); }

Project exampleProject()
{
    Project p;
    p.name = "Example floor";
    p.cutAt = CutAt::trueLength;
    Member b1;
    b1.name = "B1";
    b1.count = 2;
    b1.detail = 4;
    b1.texts = BeamTexts::defaults(2);
    b1.barsOf(Role::bottom) = BarSet{2, 16};
    b1.barsOf(Role::spanTop) = BarSet{2, 12};
    b1.barsOf(Role::bent) = BarSet{1, 16};
    Links links;  // Ø8 at most 20 cm apart, 10 cm in the first metre of each bay
    links.endZone = LinkZone{};
    b1.links = links;
    Member b2;
    b2.name = "B2";
    b2.detail = 1;
    b2.texts = BeamTexts::defaults(3);
    b2.texts.spans = {"450", "500", "450"};
    b2.texts.depth.clear();
    b2.barsOf(Role::bottom) = BarSet{3, 16};
    b2.barsOf(Role::support) = BarSet{2, 16};
    b2.barsOf(Role::spanTop) = BarSet{2, 12};
    p.members = {b1, b2};
    p.looseBars = {LooseBar{"L1", 8, 40, 180}};
    return p;
}

void copySettings(const Project& from, Project& to)
{
    to.name = from.name;
    to.drawing = from.drawing;
    to.revision = from.revision;
    to.grade = from.grade;
    to.cutAt = from.cutAt;
    to.stock = from.stock;
    to.keepOffcut = from.keepOffcut;
    to.kerf = from.kerf;
    to.leastLength = from.leastLength;
}

Project settingsOf(const Project& project)
{
    Project s;
    copySettings(project, s);
    return s;
}

}  // namespace vek
