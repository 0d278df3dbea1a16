// The rules a project's members and loose bars follow as they are added, named
// and changed, whatever face edits them: the starting bars, a new member's
// name and a copy's, what a name or a mark may be, what a member keeps when
// its beam or detail changes, and the values a loose bar takes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "project/project.h"

namespace vek {

// The bars a role starts with: two Ø16 at the bottom and over the supports,
// two Ø12 at the span tops, one bent Ø16.
BarSet startingBars(Role r);

// A member of the beam `texts` solved as `detail`: a straight-bar detail reads
// no depth, and every role of the detail starts with its starting bars.
Member newMember(const BeamTexts& texts, int detail, std::string name);

// "B<n>" for the first n from the count of members up that no member is named
// and whose marks ("B<n>-01") no loose bar has.
std::string unusedName(const Project& p);
// "B3 copy", then "B3 copy 2", ...: the first no member is named, and whose
// marks no loose bar has.
std::string copyName(const Project& p, const std::string& of);

// A mark the schedule gives one of a member's bars, and what that bar is
// ("a bottom bar"): what a loose bar's mark may not be.
struct MemberMark {
    std::string mark;
    std::string member;
    std::string bar;
};

// Why member `member` cannot be named `name` (a name in use by another member,
// empty, or not plain text; or, given the marks its bars have now, a name that
// gives one of them a loose bar's mark), as a sentence; empty when it can.
std::string memberNameFault(const Project& p, int member, const std::string& name,
                            const std::vector<MemberMark>* marks = nullptr);

// Member `before` with the beam `texts` of `detail`: the roles the new detail
// has keep their bars and new ones start with the starting bars; links keep the
// depth they are bent to when the new beam reads none.
Member withBeam(const Member& before, const BeamTexts& texts, int detail);

// Links given to `m`: the default links, and, for a straight-bar detail that
// reads no depth, the calculator's default depth to bend them to.
Member withLinks(Member m);
// `legs` (2 or 4) links: four legs start with an inner link half as wide as
// the space inside the cover; two have none.
void setLinkLegs(Links& links, int legs);
// The end zones links start with: 100 cm at the spacing, but no wider than 10 cm.
LinkZone startingEndZone(const Links& links);

// A loose bar's value as typed into column `field` of loose bar `row`: the bar
// with it set, or why not as a sentence ("A count is a whole number from 1 to
// 99999."). A diameter may be typed with its Ø. Given the members' `marks`, a
// mark one of their bars has is refused too, naming the bar.
enum class LooseField { mark, diameter, count, length };
struct LooseEdit {
    std::optional<LooseBar> bar;
    std::string why;
};
LooseEdit editLooseBar(const Project& p, int row, LooseField field, std::string_view typed,
                       const std::vector<MemberMark>* marks = nullptr);

}  // namespace vek
