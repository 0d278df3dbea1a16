// The rules a project's members and loose bars follow as they are added, named
// and changed, whatever face edits them: the starting bars, a new member's
// name and a copy's, what a name or a mark may be, what a member keeps when
// its beam or detail changes, the values a loose bar takes, and the project's
// properties as the project file and Project › Properties both take them.
#pragma once

#include <array>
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
// `value` typed into the box of `field`: set, and with the legs the inner link
// as setLinkLegs starts or drops it. Whether the links take it is linkFault's.
void setLinkValue(Links& links, const LinkField& field, double value);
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

// The project's properties: its name, the drawing and revision and steel grade
// of the bending machine's records, the stock lengths, the shortest offcut kept
// and the saw kerf. The project reader and the Properties dialog both follow
// the rules below, so a file that opens has properties the dialog takes back
// unchanged, and whatever the dialog takes is written and read back alike.
enum class Property { name, drawing, revision, grade, stock, keepOffcut, kerf };
inline constexpr std::array<Property, 7> kProperties = {Property::name,  Property::drawing, Property::revision,
                                                        Property::grade, Property::stock,   Property::keepOffcut,
                                                        Property::kerf};

// A property's key in the project file, the words a sentence about it starts
// with, and the range and unit of a whole number (each stock length's, for the
// stock).
struct PropertyRule {
    std::string_view key;      // "keepOffcut"
    std::string_view caption;  // "The kept offcut"
    int low = 0;
    int high = 0;
    std::string_view unit;  // "cm"
};
const PropertyRule& propertyRule(Property property);

// What the text of the name, drawing, revision or grade may not be, worded as
// the file's refusal ("holds the control character U+0009; names and marks are
// plain text"); empty when it may be. The name is plain text, as a member's
// name is. The drawing, revision and grade are any UTF-8 text, as the file
// has always held them: only the bending machine's records show them, and
// those keep printable ASCII alone.
std::string propertyTextFault(Property property, std::string_view text);

// The properties as typed into their boxes, one text for each Property.
struct PropertyTexts {
    std::array<std::string, kProperties.size()> texts;

    std::string& operator[](Property p) { return texts[static_cast<std::size_t>(p)]; }
    const std::string& operator[](Property p) const { return texts[static_cast<std::size_t>(p)]; }
};
// The texts that show `p`'s properties as they are ("1200, 600", "100").
PropertyTexts propertyTexts(const Project& p);

// The settings of `p` (a project of no members or loose bars, its cut length
// rule kept) with the properties as `typed`, or why not as one sentence naming
// the property ("The kerf must be a whole number of mm from 0 to 50."). A text
// typed is taken without the spaces around it; a text as propertyTexts(p)
// shows it is taken as `p` holds it, so OK over what was read changes nothing.
struct PropertiesEdit {
    std::optional<Project> settings;
    std::string why;
};
PropertiesEdit editProperties(const Project& p, const PropertyTexts& typed);

// The standard and the cover of the bent-up bars, chosen beside the
// properties: the cover as typed in cm to the millimetre ("4.5"; empty: not
// given, the standard's least mandrel for an unknown cover), or why not.
struct BendCoverRead {
    std::optional<int> mm;
    std::string why;  // empty when read
};
BendCoverRead readBendCover(std::string_view typed);
// The cover as readBendCover reads it back: "4.5", or empty when not given.
std::string bendCoverText(std::optional<int> mm);

}  // namespace vek
