/*
 * Decides which roles and bar sizes a project may have, moves bars onto the sizes of another
 * standard, and builds the example and settings-only projects. A change of standard takes two
 * steps: sizesLacked lists the misfits by path, and withNearestSizes parses those paths to find
 * the bars again. The list must therefore be applied while members and loose bars still stand in
 * the order it was made from. The example for another standard goes through the same two steps.
 * Functions take and return values and keep no state between calls.
 */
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
    // Support and bent bars exclude each other: a detail has one or the other, while bottom and
    // span-top bars fit both kinds.
    const bool bent = isBentDetail(detail);
    if (r == Role::support) return !bent;
    if (r == Role::bent) return bent;
    return true;
}

std::string_view cutAtKey(CutAt c) { return c == CutAt::trueLength ? "trueLength" : "calculator"; }

bool isBarDiameter(int d) { return std::find(kBarDiameters.begin(), kBarDiameters.end(), d) != kBarDiameters.end(); }

const Standard& standardOf(const Project& p)
{
    const Standard* s = findStandard(p.standard);
    return s ? *s : defaultStandard();
}

std::string sizeLackedText(const Standard& standard, int diameter)
{
    return std::to_string(diameter) + " is not a bar size of " + std::string(standard.name) + " (" +
           sizeList(standard) + ")";
}

std::vector<SizeLacked> sizesLacked(const Project& p, const Standard& standard)
{
    std::vector<SizeLacked> out;
    const auto check = [&](const std::string& where, const std::string& what, int d) {
        // A bar is listed even when nearestSize finds nothing for it; withNearestSizes then skips
        // it, so its result can still hold sizes the standard lacks.
        if (!barSize(standard, d)) out.push_back({where, what, d, nearestSize(standard, d)});
    };
    for (std::size_t i = 0; i < p.members.size(); ++i) {
        const Member& m = p.members[i];
        const std::string at = "members[" + std::to_string(i) + "]";
        // A set with count 0 is checked too, since the project reader also refuses such a set when
        // its diameter is not in the standard.
        for (Role r : kRoles)
            if (const auto& set = m.barsOf(r))
                check(
                    at + ".bars." + std::string(roleKey(r)) + ".diameter",
                    m.name + "'s " + (r == Role::spanTop ? std::string("span top") : std::string(roleKey(r))) + " bars",
                    set->diameter);
        if (m.links) check(at + ".links.diameter", m.name + "'s links", m.links->diameter);
    }
    for (std::size_t i = 0; i < p.looseBars.size(); ++i)
        check("looseBars[" + std::to_string(i) + "].diameter", "the loose bar " + p.looseBars[i].mark,
              p.looseBars[i].diameter);
    return out;
}

Project withNearestSizes(Project p, const std::vector<SizeLacked>& lacked)
{
    // stoul stops at the closing bracket: "members[12].links.diameter" read from character 8 gives
    // 12. The offsets 10 and 8 used below are the lengths of "looseBars[" and "members[".
    const auto index = [](const std::string& where, std::size_t from) {
        return static_cast<std::size_t>(std::stoul(where.substr(from)));
    };
    for (const SizeLacked& l : lacked) {
        if (!l.nearest) continue;
        if (l.where.rfind("looseBars[", 0) == 0) {
            p.looseBars.at(index(l.where, 10)).diameter = *l.nearest;
            continue;
        }
        Member& m = p.members.at(index(l.where, 8));
        if (l.where.find(".links.") != std::string::npos) {
            if (m.links) m.links->diameter = *l.nearest;
            continue;
        }
        for (Role r : kRoles)
            if (l.where.find(".bars." + std::string(roleKey(r)) + ".") != std::string::npos && m.barsOf(r))
                m.barsOf(r)->diameter = *l.nearest;
    }
    return p;
}

Project exampleProject(std::string_view standard)
{
    const Standard* s = findStandard(standard);
    if (s && !isDefault(*s)) {
        Project p = exampleProject();
        p.standard = s->name;
        p.stock = s->stock;
        // The list is made in a statement of its own because the next line moves p away; inside
        // that call, p might already be empty when it is examined.
        const std::vector<SizeLacked> lacked = sizesLacked(p, *s);
        return withNearestSizes(std::move(p), lacked);
    }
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
    // A setting added to Project needs a line here too, or settingsOf returns its default and a
    // copy leaves the target's old value in place.
    to.name = from.name;
    to.drawing = from.drawing;
    to.revision = from.revision;
    to.grade = from.grade;
    to.cutAt = from.cutAt;
    to.stock = from.stock;
    to.keepOffcut = from.keepOffcut;
    to.kerf = from.kerf;
    to.leastLength = from.leastLength;
    to.standard = from.standard;
    to.bendCover = from.bendCover;
}

Project settingsOf(const Project& project)
{
    Project s;
    copySettings(project, s);
    return s;
}

}  // namespace vek
