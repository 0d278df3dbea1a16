/*
 * Makes and changes members, their links, loose bars and the project's settings, and words the
 * reason when a typed value is refused. editLooseBar and editProperties work on copies and return
 * either the changed copy or a sentence, so a refusal leaves the project as it was. Marks tie
 * members and loose bars together: the marks of a member's bars begin with its name, so naming a
 * member looks at the loose bars, and marking a loose bar looks at the members' marks when the
 * caller has them.
 */
#include "project/member_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <set>

#include "details/solution.h"
#include "input/trimmed.h"

namespace vek {

BarSet startingBars(Role r)
{
    switch (r) {
    case Role::bottom: return {2, 16};
    case Role::support: return {2, 16};
    case Role::spanTop: return {2, 12};
    case Role::bent: return {1, 16};
    }
    return {};
}

Member newMember(const BeamTexts& texts, int detail, std::string name)
{
    Member m;
    m.name = std::move(name);
    m.detail = detail;
    m.texts = texts;
    // A straight member starts without a depth. Links cannot do without one, so withLinks and
    // withBeam put it back.
    if (Detail::numbered(detail).family == Family::straight) m.texts.depth.clear();
    for (Role r : kRoles)
        if (detailHasRole(detail, r)) m.barsOf(r) = startingBars(r);
    return m;
}

namespace {

// Whether a member other than `except` is named `name`.
bool nameTaken(const Project& p, const std::string& name, int except = -1)
{
    // The default of -1 matches no index, so every member is compared.
    for (std::size_t i = 0; i < p.members.size(); ++i)
        if (static_cast<int>(i) != except && p.members[i].name == name) return true;
    return false;
}

// Whether a loose bar's mark begins as the marks of a member named `name` do
// ("B3-01"): a new member of that name could give its mark to one of its bars.
bool marksTaken(const Project& p, const std::string& name)
{
    // The dash belongs to the prefix: "B30-01" must not block the name "B3".
    const std::string prefix = name + "-";
    return std::any_of(p.looseBars.begin(), p.looseBars.end(),
                       [&prefix](const LooseBar& b) { return b.mark.rfind(prefix, 0) == 0; });
}

// A whole number from low to high as typed (spaces around it allowed).
std::optional<int> whole(std::string_view typed, int low, int high)
{
    // from_chars takes neither leading spaces nor a plus sign, so both are removed first.
    typed = trimmed(typed);
    if (!typed.empty() && typed.front() == '+') typed.remove_prefix(1);
    int v = 0;
    const auto [end, ec] = std::from_chars(typed.data(), typed.data() + typed.size(), v);
    // The number must use up the whole text: "12a" stops early and is refused, and a number too
    // large for int comes back as an error.
    if (typed.empty() || ec != std::errc() || end != typed.data() + typed.size() || v < low || v > high)
        return std::nullopt;
    return v;
}

}  // namespace

std::string unusedName(const Project& p)
{
    // Starts one past the number of members, so a project of three tries B4 first, and counts on
    // while a name or its marks are in use.
    for (int i = static_cast<int>(p.members.size()) + 1;; ++i) {
        std::string name = "B" + std::to_string(i);
        if (!nameTaken(p, name) && !marksTaken(p, name)) return name;
    }
}

std::string copyName(const Project& p, const std::string& of)
{
    // Gives "B1 copy", then "B1 copy 2", "B1 copy 3" and so on.
    std::string name = of + " copy";
    for (int i = 2; nameTaken(p, name) || marksTaken(p, name); ++i) name = of + " copy " + std::to_string(i);
    return name;
}

// An empty result means the name will do. `member` is left out of the comparison, so a member may
// keep its own name.
std::string memberNameFault(const Project& p, int member, const std::string& name, const std::vector<MemberMark>* marks)
{
    if (name.empty()) return "A member needs a name.";
    if (const std::string fault = plainTextFault(name); !fault.empty()) return "The name " + fault + ".";
    if (nameTaken(p, name, member)) return "There is already a member named " + name + ".";
    // Without marks, or for a member not yet in the project, there is nothing to rename and the
    // check ends here.
    if (!marks || member < 0 || member >= static_cast<int>(p.members.size())) return {};
    // The member's marks are its name and what follows it ("-03", "-07a"):
    // renamed, each takes the new name.
    const std::string& before = p.members[static_cast<std::size_t>(member)].name;
    std::set<std::string> loose;
    for (const LooseBar& b : p.looseBars) loose.insert(b.mark);
    for (const MemberMark& m : *marks) {
        // Skips other members' marks, and any that do not begin with the old name and so would not
        // change with it.
        if (m.member != before || m.mark.rfind(before, 0) != 0) continue;
        // Renaming B1 to B2 turns B1-03 into B2-03, which is refused if a loose bar already has
        // that mark.
        const std::string mark = name + m.mark.substr(before.size());
        if (loose.count(mark))
            return "The loose bar " + mark + " would share its mark with " + m.bar + " of this member.";
    }
    return {};
}

// Builds a fresh member first, so that the texts go through the same rules as a new member's, then
// takes over only what the new beam changes.
Member withBeam(const Member& before, const BeamTexts& texts, int detail)
{
    Member m = before;
    const Member fresh = newMember(texts, detail, m.name);
    m.texts = fresh.texts;
    // On a change of detail, bars in roles both details have are kept, those without a role are
    // dropped, and newly needed ones get starting bars. With the same detail the bars stay
    // untouched, even where a role has none.
    if (fresh.detail != m.detail) {
        for (Role r : kRoles)
            if (!detailHasRole(fresh.detail, r))
                m.barsOf(r).reset();
            else if (!m.barsOf(r))
                m.barsOf(r) = startingBars(r);
        m.detail = fresh.detail;
    }
    // newMember may have cleared the depth, and the links are bent to it, so the former one
    // returns.
    if (m.links && m.texts.depth.empty()) m.texts.depth = before.texts.depth;
    return m;
}

// Replaces any links the member had with the default ones. A depth already given is kept.
Member withLinks(Member m)
{
    m.links = Links{};
    if (m.texts.depth.empty()) m.texts.depth = BeamTexts::defaults(1).depth;
    return m;
}

void setLinkLegs(Links& links, int legs)
{
    links.legs = legs;
    // Half the width inside the cover, in whole cm: 30 wide with a cover of 3 gives 12. An inner
    // width already set is left alone.
    if (legs == 4 && !(links.innerWidth > 0)) links.innerWidth = std::floor((links.width - 2 * links.cover) / 2);
    // The inner width belongs to four legs only. Going to two legs and back therefore gives the
    // starting width, not the earlier one.
    if (legs == 2) links.innerWidth = 0;
}

void setLinkValue(Links& links, const LinkField& field, double value)
{
    field.at.set(links, value);
    // Runs after any value, so that legs and inner width stay in step: choosing four legs fills in
    // an inner width, and setting that width to 0 brings the starting one back.
    setLinkLegs(links, links.legs);
}

// linkFault refuses zones spaced wider than the rest, so links at 8 start with zones at 8, not 10.
LinkZone startingEndZone(const Links& links) { return LinkZone{100, std::min(10.0, links.spacing)}; }

LooseEdit editLooseBar(const Project& p, int row, LooseField field, std::string_view typed,
                       const std::vector<MemberMark>* marks)
{
    if (row < 0 || row >= static_cast<int>(p.looseBars.size())) return {std::nullopt, "There is no such loose bar."};
    // A copy: the caller has to put the result back into the project.
    LooseBar b = p.looseBars[static_cast<std::size_t>(row)];
    const std::string text(trimmed(typed));
    switch (field) {
    case LooseField::mark: {
        if (text.empty()) return {std::nullopt, "A loose bar needs a mark."};
        if (const std::string fault = plainTextFault(text); !fault.empty())
            return {std::nullopt, "The mark " + fault + "."};
        // The bar's own row is passed over, so typing its present mark again is no fault.
        for (std::size_t i = 0; i < p.looseBars.size(); ++i)
            if (static_cast<int>(i) != row && p.looseBars[i].mark == text)
                return {std::nullopt, "There is already a loose bar marked " + text + "."};
        // Without the list of marks, clashes with members' bars go unchecked here.
        if (marks)
            for (const MemberMark& m : *marks)
                if (m.mark == text)
                    return {std::nullopt, text + " is the mark of " + m.bar + " of member " + m.member + "."};
        b.mark = text;
        break;
    }
    case LooseField::diameter: {
        constexpr std::string_view kSign = "\u00d8";
        // The sign takes more than one byte in UTF-8, so its whole length is cut off; "Ø16" and
        // "16" read the same.
        const std::string_view digits = text.rfind(kSign, 0) == 0 ? std::string_view(text).substr(kSign.size()) : text;
        const std::optional<int> d = whole(digits, 1, 100);
        if (!d || !isBarDiameter(*d)) return {std::nullopt, text + " is not a bar diameter."};
        // A real bar diameter may still be one the project's standard does not have.
        if (!barSize(standardOf(p), *d)) return {std::nullopt, sizeLackedText(standardOf(p), *d) + "."};
        b.diameter = *d;
        break;
    }
    case LooseField::count: {
        const std::optional<int> n = whole(text, 1, kMaxLooseCount);
        if (!n) return {std::nullopt, "A count is a whole number from 1 to " + std::to_string(kMaxLooseCount) + "."};
        b.count = *n;
        break;
    }
    case LooseField::length: {
        const std::optional<int> l = whole(text, 1, kMaxLength);
        if (!l) return {std::nullopt, "A length is whole centimetres from 1 to " + std::to_string(kMaxLength) + "."};
        b.length = *l;
        break;
    }
    }
    return {b, {}};
}

namespace {

// Rows stand in the order of Property, because propertyRule uses the value as an index. The limits
// count only for the whole numbers; text properties leave them at 0.
constexpr PropertyRule kPropertyRules[] = {
    {"name", "The name", 0, 0, {}},
    {"drawing", "The drawing", 0, 0, {}},
    {"revision", "The revision", 0, 0, {}},
    {"grade", "The grade", 0, 0, {}},
    {"stock", "Stock lengths", 1, kMaxLength, "cm"},
    {"keepOffcut", "The kept offcut", 0, kMaxLength, "cm"},
    {"kerf", "The kerf", 0, kMaxKerf, "mm"},
};
// Guards the number of rows, not their order.
static_assert(std::size(kPropertyRules) == kProperties.size());

// A null result tells editProperties that the property is not plain text and needs reading of its
// own.
std::string* textOf(Project& p, Property property)
{
    switch (property) {
    case Property::name: return &p.name;
    case Property::drawing: return &p.drawing;
    case Property::revision: return &p.revision;
    case Property::grade: return &p.grade;
    default: return nullptr;
    }
}

}  // namespace

const PropertyRule& propertyRule(Property property) { return kPropertyRules[static_cast<std::size_t>(property)]; }

std::string propertyTextFault(Property property, std::string_view text)
{
    return property == Property::name ? plainTextFault(text) : utf8Fault(text);
}

PropertyTexts propertyTexts(const Project& p)
{
    PropertyTexts t;
    t[Property::name] = p.name;
    t[Property::drawing] = p.drawing;
    t[Property::revision] = p.revision;
    t[Property::grade] = p.grade;
    t[Property::stock] = stockListText(p.stock);
    t[Property::keepOffcut] = std::to_string(p.keepOffcut);
    t[Property::kerf] = std::to_string(p.kerf);
    return t;
}

// Goes through the properties in order and stops at the first refusal; settings changed before it
// are dropped with the copy.
PropertiesEdit editProperties(const Project& p, const PropertyTexts& typed)
{
    Project settings = settingsOf(p);
    const PropertyTexts shown = propertyTexts(p);
    for (const Property property : kProperties) {
        if (typed[property] == shown[property]) continue;  // as held, even where typing would trim it
        const PropertyRule& rule = propertyRule(property);
        const std::string_view text = trimmed(typed[property]);
        if (std::string* into = textOf(settings, property)) {
            if (const std::string fault = propertyTextFault(property, text); !fault.empty())
                return {std::nullopt, std::string(rule.caption) + " " + fault + "."};
            *into = std::string(text);
        } else if (property == Property::stock) {
            StockListRead lengths = readStockList(text);
            if (!lengths.error.empty()) return {std::nullopt, std::string(rule.caption) + ": " + lengths.error + "."};
            settings.stock = std::move(lengths.lengths);
        } else {
            // Only the kept offcut and the kerf get this far.
            const std::optional<int> v = whole(text, rule.low, rule.high);
            if (!v)
                return {std::nullopt, std::string(rule.caption) + " must be " +
                                          wholeNumberRange(rule.low, rule.high, rule.unit) + "."};
            (property == Property::kerf ? settings.kerf : settings.keepOffcut) = *v;
        }
    }
    return {std::move(settings), {}};
}

BendCoverRead readBendCover(std::string_view typed)
{
    const std::string_view text = trimmed(typed);
    // Left empty is a valid answer: no cover and no error, unlike a refusal, which carries a
    // sentence.
    if (text.empty()) return {std::nullopt, {}};
    // The limit is held in mm and shown in cm.
    const std::string why = "The cover at the bends must be given in cm above 0 up to " +
                            std::to_string(kMaxBendCover / 10) + ", to whole millimetres, or left empty.";
    // "4.5" or "4,5": the cm and at most one decimal.
    const std::size_t point = text.find_first_of(".,");
    const std::string_view whole = text.substr(0, point);
    const std::string_view tenth = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const auto digits = [](std::string_view t) {
        return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // At most four digits keep stoi within int. A point with nothing after it, as in "4.", is
    // refused, and so is a second decimal.
    if (!digits(whole) || whole.size() > 4 || (point != std::string_view::npos && (!digits(tenth) || tenth.size() > 1)))
        return {std::nullopt, why};
    // "4,5" becomes 4 * 10 + 5 = 45 mm.
    const int mm = std::stoi(std::string(whole)) * 10 + (tenth.empty() ? 0 : tenth[0] - '0');
    if (mm < 1 || mm > kMaxBendCover) return {std::nullopt, why};
    return {mm, {}};
}

// Gives text that readBendCover reads back to the same value: 45 becomes "4.5", 40 becomes "4",
// and no cover an empty text.
std::string bendCoverText(std::optional<int> mm)
{
    if (!mm) return {};
    return std::to_string(*mm / 10) + (*mm % 10 ? "." + std::to_string(*mm % 10) : std::string());
}

}  // namespace vek
