/*
 * Places the links of a beam bay by bay, sizes and bends them, and carries their values between
 * Links and JSON. One table, kLinkFields, drives reading, writing and range checks, so the file's
 * reader and linkFault refuse a value in the same words. linkFault works from the values outwards:
 * first the table's ranges, then the sides of the links, their hook legs and the number of links
 * in each bay, with later steps relying on what earlier ones have passed. The order of the rows
 * matters to readLinks too, since whether a row applies can depend on a value set by a row above
 * it.
 */
#include "project/links.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "details/solution.h"
#include "files/number_text.h"
#include "project/json_reading.h"
#include "project/links_file.h"
#include "project/project.h"

namespace vek {

namespace {

// A quotient of lengths a hair above a whole number is that number: 100 / 10
// computed in floating point must not cost a space more.
constexpr double kSlack = 1e-9;

// Spaces of at most `spacing` over `length`; capped far beyond any bay a file
// may hold, so that the count stays a number.
long long spacesOver(double length, double spacing)
{
    // Rounded up, so that the spacing is never exceeded: 290 over 20 is 14.5 and gives 15 spaces.
    const double spaces = std::ceil(length / spacing - kSlack);
    // At least one space, so that a caller may divide by the result. The clamp comes before the
    // cast because converting a double too large for long long is undefined.
    return static_cast<long long>(std::clamp(spaces, 1.0, 1e12));
}

// A length in cm to one decimal, without a trailing ".0": "19.3", "10".
std::string cm(double v)
{
    std::string s = fixedText(v, 1);
    // The size check keeps the unsigned subtraction from wrapping round on a very short text.
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.erase(s.size() - 2);
    // A tiny negative value such as -0.04 rounds to "-0.0" and would otherwise show as "-0".
    return s == "-0" ? "0" : s;
}

// Whole mm down; a length far outside any section stays a number.
int downToMm(double cmValue)
{
    // The small addition saves a product that lands a hair low: 239.9999999 mm counts as 240, not
    // 239.
    const double mm = std::floor(cmValue * 10 + 1e-6);
    // Infinity and NaN cannot be cast to int; they become -1, a length that fails linkFault's
    // check of the least side.
    return std::isfinite(mm) ? static_cast<int>(std::clamp(mm, -1e9, 1e9)) : -1;
}

}  // namespace

// Walks the runs from the left. A first link at 5 with runs 2@10 and 1@20 gives 5, 15, 25, 45.
std::vector<double> BayLinks::positions() const
{
    std::vector<double> out;
    if (count <= 0) return out;
    out.reserve(static_cast<std::size_t>(count));
    out.push_back(first);
    double start = first;
    for (const LinkRun& run : runs) {
        // Each place is multiplied out from the start of its run, not added to the one before, so
        // rounding errors do not pile up along the bay. Counting from 1 leaves out the link at the
        // start, which is already in the list.
        for (long long j = 1; j <= run.spaces; ++j) out.push_back(start + static_cast<double>(j) * run.spacing);
        // The last link of this run is the first of the next.
        start += static_cast<double>(run.spaces) * run.spacing;
    }
    return out;
}

// Lays out the reach from first link to last, as zone, rest, zone or as one even run. With the
// default links and zone a clear span of 500 leaves a reach of 490: ten spaces of 10 at each end,
// and 290 between them in 15 spaces of 19.33, so 36 links.
BayLinks linksInBay(double clearSpan, const Links& links)
{
    BayLinks bay;
    bay.first = links.firstAt;
    const double reach = clearSpan - 2 * bay.first;  // first link to last
    // The comparisons are negated so that NaN fails them as well. The bay goes back with a count
    // of 0 and no runs.
    if (!(reach >= -kSlack) || !std::isfinite(reach) || !(links.spacing > 0)) return bay;
    bay.count = 1;
    // The first and last link fall on the same spot, as in a span of 10 with the first link at 5:
    // one link and no runs.
    if (reach <= kSlack) return bay;
    // Spreads whole spaces over exactly `length`; as their number is rounded up, each is at most
    // `spacing`.
    const auto even = [&](double length, double spacing) {
        const long long n = spacesOver(length, spacing);
        bay.runs.push_back({n, length / static_cast<double>(n)});
    };
    if (const auto& zone = links.endZone; zone && zone->spacing > 0) {
        // Zone spaces keep their exact spacing, so a zone may grow past its given length: 95 at 10
        // takes 10 spaces and covers 100.
        const long long k = spacesOver(zone->length, zone->spacing);
        const double zoneLength = static_cast<double>(k) * zone->spacing;
        // A reach of 190 with two zones of 100 ends here, as 19 spaces of 10. The slack also
        // catches a rest of practically nothing, which would otherwise get a space of its own and
        // put two links on one spot.
        if (2 * zoneLength >= reach - kSlack) {
            even(reach, zone->spacing);  // the zones meet: the whole bay at the zone's spacing
        } else {
            // Stays false where the zones meet; linkFault reads it to tell which spacing gave the
            // number of links.
            bay.zoned = true;
            bay.runs.push_back({k, zone->spacing});
            even(reach - 2 * zoneLength, links.spacing);
            bay.runs.push_back({k, zone->spacing});
        }
    } else {
        even(reach, links.spacing);
    }
    // The count began at 1 for the first link, and each space adds the link at its far end.
    for (const LinkRun& run : bay.runs) bay.count += run.spaces;
    return bay;
}

// A bay with a single link has no runs and gives its first distance alone, such as "5".
std::string positionsText(const BayLinks& bay)
{
    if (bay.count <= 0) return "none";
    std::string s = cm(bay.first);
    for (const LinkRun& run : bay.runs) s += " + " + std::to_string(run.spaces) + "@" + cm(run.spacing);
    return s;
}

// Works out C from the bend and the straight end, then bends six legs with five turns. With a
// mandrel of 32, a bar of 8 and an end of 50, C is 50 + 16 + 8 = 74.
BarShape linkShape(const Standard& standard, int diameter, int aMm, int bMm, int hook, std::optional<int> hookLength)
{
    BarShape s;
    s.mandrel = leastMandrel(standard, diameter, BendUse::hook);
    // Kept as a double because half an odd mandrel is not whole; C is rounded up to whole mm
    // afterwards.
    const double r = s.mandrel / 2.0;
    // A given hook length can only lengthen the end: below the standard's least it has no effect.
    const int end = std::max(leastLinkEnd(standard, diameter, hook), hookLength.value_or(0));
    // The hook leg from the outer face of the side it leaves to its end.
    const int c = static_cast<int>(std::ceil(end + r + diameter - kSlack));
    // Round the section the same way: hook, four sides, hook.
    s.bar.legs = {c, aMm, bMm, aMm, bMm, c};
    s.bar.turns = {hook, 90, 90, 90, hook};
    // Any hook other than 90 takes the code for 135.
    const std::string_view code = hook == 90 ? standard.codes.link90 : standard.codes.link135;
    // A standard without a code of its own for this link leaves the text empty, and the bar goes
    // under the code for other shapes.
    s.code = code.empty() ? standard.codes.other : code;
    // C stays last: linkFault takes the hook leg from the back of this list.
    s.dims = {{'A', aMm}, {'B', bMm}, {'C', c}};
    s.trueLength = trueLength(s.bar, diameter, s.mandrel, standard.trueLengthStep);
    return s;
}

// The outer link comes first, and a second entry is there only with four legs; linkFault relies on
// both. A depth of 50 and a width of 30 with a cover of 3 give 440 by 240.
std::vector<LinkSize> linkSizes(const Links& links, double depthCm)
{
    std::vector<LinkSize> sizes;
    const int a = downToMm(depthCm - 2 * links.cover);
    sizes.push_back({a, downToMm(links.width - 2 * links.cover)});
    // The inner width is an outside dimension already, so no cover comes off it. Both links share
    // the same height.
    if (links.legs == 4) sizes.push_back({a, downToMm(links.innerWidth)});
    return sizes;
}

// The table of link values.

namespace {

using namespace json_reading;

// Gives table access to a plain member of Links. Whole numbers pass through double unchanged, and
// setting an int member cuts off any fraction, so values should be checked before they are set.
template <auto member>
constexpr LinkAccess kMember = {
    [](const Links& l) { return static_cast<double>(l.*member); },
    [](Links& l, double v) { l.*member = static_cast<std::remove_reference_t<decltype(l.*member)>>(v); }};

// Without end zones, reading gives the values a new LinkZone starts with.
template <double LinkZone::*member>
constexpr LinkAccess kZone = {[](const Links& l) { return l.endZone.value_or(LinkZone{}).*member; },
                              [](Links& l, double v) {
                                  // Setting does nothing without end zones, so the zone has to be
                                  // created first, as readLinks does.
                                  if (l.endZone) (*l.endZone).*member = v;
                              }};

// Zero stands for "not given" in both directions: an empty hook length reads as 0, and setting 0
// empties it.
constexpr LinkAccess kHookLength = {
    [](const Links& l) { return static_cast<double>(l.hookLength.value_or(0)); },
    [](Links& l, double v) { l.hookLength = v > 0 ? std::optional<int>(static_cast<int>(v)) : std::nullopt; }};

// Named arrays, because a row of the table keeps only a span over its choices.
constexpr LinkChoice kHooks[] = {{135, "135° hooks"}, {90, "90° ends"}};
constexpr LinkChoice kLegs[] = {{2, "2 legs"}, {4, "4 legs"}};

using K = LinkKind;
using G = LinkGiven;

// In the order of the file; the editor's group places each box at its row and column.
// clang-format off
const LinkField kLinkFields[] = {
    {.key = "diameter", .at = kMember<&Links::diameter>, .caption = "Bar", .unit = "mm", .kind = K::diameter,
     .given = G::required, .label = "Bar", .row = 0, .column = 0, .step = "links to"},
    {.key = "width", .at = kMember<&Links::width>, .caption = "Width", .unit = "cm", .kind = K::length,
     .given = G::required, .hi = kMaxLinkCm, .aboveLo = true,
     .tip = "The section's width", .label = "Width", .row = 1, .column = 1, .step = "link width to"},
    {.key = "cover", .at = kMember<&Links::cover>, .caption = "Cover", .unit = "cm", .kind = K::length,
     .given = G::required, .hi = kMaxLinkCm,
     .tip = "Concrete cover to the links", .label = "Cover", .row = 1, .column = 2, .step = "link cover to"},
    {.key = "hook", .at = kMember<&Links::hook>, .caption = "Hooks", .unit = "°", .kind = K::choice,
     .given = G::byDefault, .choices = kHooks, .allowed = "135 or 90 (degrees)",
     .row = 0, .column = 1, .step = "link hooks to"},
    {.key = "legs", .at = kMember<&Links::legs>, .caption = "Legs", .unit = "legs", .kind = K::choice,
     .given = G::byDefault, .choices = kLegs, .allowed = "2 (one closed link) or 4 (two)",
     .row = 0, .column = 2, .step = "links to"},
    {.key = "innerWidth", .at = kMember<&Links::innerWidth>, .caption = "Inner", .unit = "cm", .kind = K::length,
     .given = G::fourLegs, .hi = kMaxLinkCm, .aboveLo = true,
     .tip = "Four legs: the inner link's outside width", .label = "Inner", .row = 2, .column = 2,
     .step = "inner link width to"},
    {.key = "spacing", .at = kMember<&Links::spacing>, .caption = "Spacing", .unit = "cm", .kind = K::spacing,
     .given = G::required, .hi = kMaxLinkCm, .aboveLo = true,
     .tip = "The largest space between links", .label = "Spacing", .row = 2, .column = 0,
     .step = "link spacing to"},
    {.key = "endZone.length", .at = kZone<&LinkZone::length>, .caption = "End zone length", .unit = "cm",
     .kind = K::length, .given = G::endZone, .hi = kMaxLinkCm, .aboveLo = true,
     .tip = "How long each end zone is, from the first link", .row = 3, .column = 0, .step = "end zones to"},
    {.key = "endZone.spacing", .at = kZone<&LinkZone::spacing>, .caption = "End zone spacing", .unit = "cm",
     .kind = K::spacing, .given = G::endZone, .hi = kMaxLinkCm, .aboveLo = true,
     .tip = "The largest space between links in the end zones", .label = "at", .row = 3, .column = 1,
     .step = "end zone spacing to"},
    {.key = "firstAt", .at = kMember<&Links::firstAt>, .caption = "First at", .unit = "cm", .kind = K::length,
     .given = G::byDefault, .hi = kMaxLinkCm,
     .tip = "The first link's distance from the support face", .label = "First at", .row = 2, .column = 1,
     .step = "first link at"},
    {.key = "hookLength", .at = kHookLength, .caption = "Hook end", .unit = "mm", .kind = K::wholeMm,
     .given = G::optional, .lo = 1, .hi = kMaxHookLength,
     .tip = "The straight end after each hook, when longer than the least the hook needs", .label = "Hook end",
     .row = 3, .column = 2, .step = "hook ends to", .none = "least"},
};
// clang-format on

// A value of `field` as the file gives it, or why not, naming where it stands.
double readValue(const LinkField& field, const Json& j, const std::string& where)
{
    // Serves both readLinks, with the file's JSON, and linkFault, with values turned back into
    // JSON. A bad value leaves by a thrown Refused.
    switch (field.kind) {
    case LinkKind::diameter: return diameter(j, where);
    case LinkKind::wholeMm:
        return wholeNumber(j, where, static_cast<long long>(field.lo), static_cast<long long>(field.hi), field.unit);
    case LinkKind::choice:
        // Compared as doubles, so 135.0 is taken and 135.5 is not. No match, or no number at all,
        // falls through to the refusal.
        if (j.is_number())
            for (const LinkChoice& c : field.choices)
                if (j.get<double>() == c.value) return c.value;
        throw Refused{where, std::string("must be ") + field.allowed + ", not " + describe(j), true};
    case LinkKind::length:
    case LinkKind::spacing: break;
    }
    // Reads, for the width, "must be a number of cm above 0 up to 1000".
    const std::string range = std::string("must be a number of ") + field.unit + " " +
                              (field.aboveLo ? "above " : "from ") + cm(field.lo) +
                              (field.aboveLo ? " up to " : " to ") + cm(field.hi);
    if (!j.is_number()) throw Refused{where, range + ", not " + describe(j), true};
    const double v = j.get<double>();
    // Comes before the general range check so that a spacing of 0 gets its own sentence.
    if (field.kind == LinkKind::spacing && v <= field.lo)
        throw Refused{where, describe(j) + ": a spacing must be more than " + cm(field.lo) + " " + field.unit, true};
    // `hi` itself is allowed and `lo` only without `aboveLo`: a cover of 0 passes, a width of 0
    // does not.
    if (!std::isfinite(v) || v < field.lo || (field.aboveLo && v <= field.lo) || v > field.hi)
        throw Refused{where, describe(j) + ": " + range, true};
    return v;
}

// A number as the file holds it: whole values without a decimal point.
Json number(double v)
{
    // The bound keeps the cast within long long and sends infinity on to the plain double.
    if (v == std::floor(v) && std::abs(v) < 1e15) return static_cast<long long>(v);
    return v;
}

// Within the end zones' object: "length" of "endZone.length".
std::string_view zoneKey(const LinkField& f) { return std::string_view(f.key).substr(kEndZoneKey.size() + 1); }

// The keys of an object of the file: the links' own, or those within the end zones'.
std::vector<std::string_view> keysOf(bool zone)
{
    // The two rows of the end zones share one key in the outer object, so a key already listed is
    // not added again.
    std::vector<std::string_view> keys;
    for (const LinkField& f : kLinkFields) {
        const bool inZone = f.given == LinkGiven::endZone;
        const std::string_view key = inZone && zone ? zoneKey(f) : inZone ? kEndZoneKey : std::string_view(f.key);
        if (inZone == zone || !zone)
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
    return keys;
}

}  // namespace

// Answers from the values held at this moment, so while a file is being read the legs must be set
// before the inner width is asked about.
bool LinkField::applies(const Links& links) const
{
    return given == LinkGiven::fourLegs  ? links.legs == 4
           : given == LinkGiven::endZone ? links.endZone.has_value()
                                         : true;
}

// Zero means "absent" for optional rows only; a cover of 0 is still held, written and checked.
bool LinkField::held(const Links& links) const
{
    return applies(links) && !(given == LinkGiven::optional && at.value(links) == 0);
}

std::span<const LinkField> linkFields() { return kLinkFields; }

// Matches the full key exactly: "endZone.length" finds its row, "length" alone does not.
const LinkField* linkField(std::string_view key)
{
    for (const LinkField& f : kLinkFields)
        if (key == f.key) return &f;
    return nullptr;
}

// Stops at the first fault found, so one that hides another shows first.
std::optional<LinkFault> linkFault(const Member& m, const Standard& standard)
{
    if (!m.links) return std::nullopt;
    const Links& l = *m.links;
    if (m.texts.depth.empty()) return LinkFault{"depth", "must be given: the links are bent to the section's depth"};
    for (const LinkField& f : kLinkFields) {
        // A value that is not held may lie outside its range, as the inner width of 0 does with
        // two legs.
        if (!f.held(l)) continue;
        try {
            // Only the throw matters here; the value returned is dropped.
            readValue(f, number(f.at.value(l)), std::string("links.") + f.key);
        } catch (const Refused& r) {
            return LinkFault{r.where, r.what};
        }
    }
    // Equal spacings are allowed.
    if (l.endZone && l.endZone->spacing > l.spacing)
        return LinkFault{"links.endZone.spacing", cm(l.endZone->spacing) + " cm is more than the spacing (" +
                                                      cm(l.spacing) + " cm): the end zones hold the closer links"};

    // Each side holds two bends round the mandrel.
    const int d = l.diameter;
    const int mandrel = leastMandrel(standard, d, BendUse::hook);
    // Half the mandrel and one bar diameter at each end: a mandrel of 32 and a bar of 8 need 48
    // mm.
    const int leastSide = mandrel + 2 * d;
    const double depth = textValue(m.texts.depth);
    // Negated so that a depth that is not a number is refused too.
    if (!(depth > 0 && depth <= kMaxLinkCm))
        return LinkFault{"depth", vek::quoted(std::string_view(m.texts.depth)) + " is read as " + shortestText(depth) +
                                      ": the links need a depth above 0 up to " + cm(kMaxLinkCm) + " cm"};
    const std::vector<LinkSize> sizes = linkSizes(l, depth);
    const LinkSize outer = sizes.front();
    if (outer.a < leastSide || outer.b < leastSide)
        return LinkFault{"links", "the link does not fit inside the section: depth " + cm(depth) + " and width " +
                                      cm(l.width) + " cm less twice the cover of " + cm(l.cover) + " cm leave " +
                                      std::to_string(outer.a) + " \u00d7 " + std::to_string(outer.b) +
                                      " mm, and each side of a link of \u00d8" + std::to_string(d) + " needs " +
                                      std::to_string(leastSide) + " mm for its two bends"};
    if (sizes.size() > 1) {
        const int inner = sizes[1].b;
        // The inner link lies within the inside faces of the outer one, a bar diameter in from
        // each side: 240 mm outside with bars of 8 leaves 224.
        if (inner < leastSide || inner > outer.b - 2 * d)
            return LinkFault{"links.innerWidth",
                             cm(l.innerWidth) + " cm: the inner link must fit inside the outer one (" +
                                 std::to_string(outer.b - 2 * d) + " mm at most) and each side needs " +
                                 std::to_string(leastSide) + " mm for its two bends"};
    }
    // The hook leg does not depend on the sides, so the outer link's C holds for the inner link as
    // well.
    const int c = linkShape(standard, d, outer.a, outer.b, l.hook, l.hookLength).dims.back().second;
    for (const LinkSize& s : sizes)
        if (c > std::min(s.a, s.b))
            return LinkFault{l.hookLength ? "links.hookLength" : "links",
                             "the hook legs of " + std::to_string(c) + " mm are longer than the link's side of " +
                                 std::to_string(std::min(s.a, s.b)) + " mm"};

    const BeamInput beam = readBeamInput(m.texts, isBentDetail(m.detail) ? Family::bent : Family::straight);
    for (int bay = 1; bay <= beam.spanCount; ++bay) {
        // A bay too short for a link has a count of 0 and is no fault.
        const BayLinks links = linksInBay(beam.L(bay), l);
        if (links.count > kMaxLinksPerBay) {
            const bool zone = l.endZone && !links.zoned;  // the whole bay at the zone's spacing
            return LinkFault{zone ? "links.endZone.spacing" : "links.spacing",
                             "gives " + std::to_string(links.count) + " links in bay " + std::to_string(bay) +
                                 "; a bay holds at most " + std::to_string(kMaxLinksPerBay)};
        }
    }
    return std::nullopt;
}

// The project file's `links` object.

Links readLinks(const Json& j, const std::string& where)
{
    // Built once, since the table does not change; the views point at text that lasts as long as
    // the program.
    static const std::vector<std::string_view> keys = keysOf(false), zoneKeys = keysOf(true);
    ObjectReader o(j, where, keys);
    std::optional<ObjectReader> zone;
    // Starts from the defaults, which stay wherever the file leaves out a value it may leave out.
    Links l;
    for (const LinkField& f : kLinkFields) {
        ObjectReader* in = &o;
        std::string_view key = f.key;
        if (f.given == LinkGiven::endZone) {
            // The first zone row opens the object and the second uses the same reader. Without the
            // object both rows are skipped before their values are required.
            if (!zone) {
                const Json* z = o.find(kEndZoneKey);
                if (!z) continue;
                if (!z->is_object()) {
                    std::string shape;
                    for (std::string_view k : zoneKeys)
                        shape += (shape.empty() ? "{\"" : ", \"") + std::string(k) + "\": cm";
                    throw Refused{o.at(kEndZoneKey), "must be an object " + shape + "}, not " + describe(*z)};
                }
                zone.emplace(*z, o.at(kEndZoneKey), zoneKeys);
                // Must come before the values are set, because setting a zone value without a zone
                // does nothing.
                l.endZone = LinkZone{};
            }
            in = &*zone;
            key = zoneKey(f);
        }
        const bool required = f.given == LinkGiven::required || f.given == LinkGiven::endZone;
        const Json* v = required ? &in->require(key) : in->find(key);
        if (!v) {
            // Relies on the row for the legs standing above the one for the inner width.
            if (f.given == LinkGiven::fourLegs && f.applies(l))
                throw Refused{in->at(key), "is missing: four legs need the inner link's outside width in cm"};
            continue;
        }
        if (!f.applies(l))  // the zones are read above: a value of four legs only
            throw Refused{in->at(key), "is for four legs only: the links have " + std::to_string(l.legs)};
        f.at.set(l, readValue(f, *v, in->at(key)));
    }
    if (zone) zone->finish();
    o.finish();
    return l;
}

Json linksJson(const Links& l)
{
    Json j;
    for (const LinkField& f : kLinkFields) {
        // Values not held must stay out: readLinks refuses an inner width with two legs, and a
        // hook end of 0.
        if (!f.held(l)) continue;
        if (f.given == LinkGiven::endZone)
            j[std::string(kEndZoneKey)][std::string(zoneKey(f))] = number(f.at.value(l));
        else
            j[f.key] = number(f.at.value(l));
    }
    return j;
}

}  // namespace vek
