#include "project/links.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "details/solution.h"
#include "files/number_text.h"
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
    const double spaces = std::ceil(length / spacing - kSlack);
    return static_cast<long long>(std::clamp(spaces, 1.0, 1e12));
}

// A length in cm to one decimal, without a trailing ".0": "19.3", "10".
std::string cm(double v)
{
    std::string s = fixedText(v, 1);
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.erase(s.size() - 2);
    return s == "-0" ? "0" : s;
}

// Whole mm down; a length far outside any section stays a number.
int downToMm(double cmValue)
{
    const double mm = std::floor(cmValue * 10 + 1e-6);
    return std::isfinite(mm) ? static_cast<int>(std::clamp(mm, -1e9, 1e9)) : -1;
}

}  // namespace

std::vector<double> BayLinks::positions() const
{
    std::vector<double> out;
    if (count <= 0) return out;
    out.reserve(static_cast<std::size_t>(count));
    out.push_back(first);
    double start = first;
    for (const LinkRun& run : runs) {
        for (long long j = 1; j <= run.spaces; ++j) out.push_back(start + static_cast<double>(j) * run.spacing);
        start += static_cast<double>(run.spaces) * run.spacing;
    }
    return out;
}

BayLinks linksInBay(double clearSpan, const Links& links)
{
    BayLinks bay;
    const double reach = clearSpan - 2 * links.firstAt;  // first link to last
    if (!(reach >= -kSlack) || !std::isfinite(reach) || !(links.spacing > 0)) return bay;
    bay.first = links.firstAt;
    bay.count = 1;
    if (reach <= kSlack) return bay;
    const auto even = [&](double length, double spacing) {
        const long long n = spacesOver(length, spacing);
        bay.runs.push_back({n, length / static_cast<double>(n)});
    };
    if (const auto& zone = links.endZone; zone && zone->spacing > 0) {
        const long long k = spacesOver(zone->length, zone->spacing);
        const double zoneLength = static_cast<double>(k) * zone->spacing;
        if (2 * zoneLength >= reach - kSlack) {
            even(reach, zone->spacing);  // the zones meet: the whole bay at the zone's spacing
        } else {
            bay.zoned = true;
            bay.runs.push_back({k, zone->spacing});
            even(reach - 2 * zoneLength, links.spacing);
            bay.runs.push_back({k, zone->spacing});
        }
    } else {
        even(reach, links.spacing);
    }
    for (const LinkRun& run : bay.runs) bay.count += run.spaces;
    return bay;
}

std::string positionsText(const BayLinks& bay)
{
    if (bay.count <= 0) return "none";
    std::string s = cm(bay.first);
    for (const LinkRun& run : bay.runs) s += " + " + std::to_string(run.spaces) + "@" + cm(run.spacing);
    return s;
}

int leastHookEnd(int diameter, int hook)
{
    return hook == 90 ? std::max(10 * diameter, 70) : std::max(5 * diameter, 50);
}

BarShape linkShape(int diameter, int aMm, int bMm, int hook, std::optional<int> hookLength)
{
    BarShape s;
    s.mandrel = mandrelDiameter(diameter);
    const double r = s.mandrel / 2.0;
    const int end = std::max(leastHookEnd(diameter, hook), hookLength.value_or(0));
    // The hook leg from the outer face of the side it leaves to its end.
    const int c = static_cast<int>(std::ceil(end + r + diameter - kSlack));
    // Round the section the same way: hook, four sides, hook.
    s.bar.legs = {c, aMm, bMm, aMm, bMm, c};
    s.bar.turns = {hook, 90, 90, 90, hook};
    s.code = hook == 90 ? "51" : "99";
    s.dims = {{'A', aMm}, {'B', bMm}, {'C', c}};
    s.trueLength = trueLength(s.bar, diameter);
    return s;
}

std::vector<LinkSize> linkSizes(const Links& links, double depthCm)
{
    std::vector<LinkSize> sizes;
    const int a = downToMm(depthCm - 2 * links.cover);
    sizes.push_back({a, downToMm(links.width - 2 * links.cover)});
    if (links.legs == 4) sizes.push_back({a, downToMm(links.innerWidth)});
    return sizes;
}

std::optional<LinkFault> linkFault(const Member& m)
{
    if (!m.links) return std::nullopt;
    const Links& l = *m.links;
    if (m.texts.depth.empty()) return LinkFault{"depth", "must be given: the links are bent to the section's depth"};
    if (!isBarDiameter(l.diameter))
        return LinkFault{"links.diameter", std::to_string(l.diameter) + " is not a bar diameter"};
    if (!(l.spacing > 0)) return LinkFault{"links.spacing", cm(l.spacing) + " cm: a spacing must be more than 0 cm"};
    if (l.endZone) {
        if (!(l.endZone->length > 0))
            return LinkFault{"links.endZone.length", cm(l.endZone->length) + " cm: a zone must be longer than 0 cm"};
        if (!(l.endZone->spacing > 0))
            return LinkFault{"links.endZone.spacing", cm(l.endZone->spacing) + " cm: a spacing must be more than 0 cm"};
        if (l.endZone->spacing > l.spacing)
            return LinkFault{"links.endZone.spacing", cm(l.endZone->spacing) + " cm is more than the spacing (" +
                                                          cm(l.spacing) + " cm): the end zones hold the closer links"};
    }
    if (l.legs == 4 && !(l.innerWidth > 0))
        return LinkFault{"links.innerWidth", "must be given for four legs: the inner link's outside width in cm"};

    // Each side holds two bends round the mandrel.
    const int d = l.diameter;
    const int mandrel = mandrelDiameter(d);
    const int leastSide = mandrel + 2 * d;
    const double depth = textValue(m.texts.depth);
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
        if (inner < leastSide || inner > outer.b - 2 * d)
            return LinkFault{"links.innerWidth",
                             cm(l.innerWidth) + " cm: the inner link must fit inside the outer one (" +
                                 std::to_string(outer.b - 2 * d) + " mm at most) and each side needs " +
                                 std::to_string(leastSide) + " mm for its two bends"};
    }
    const int c = linkShape(d, outer.a, outer.b, l.hook, l.hookLength).dims.back().second;
    for (const LinkSize& s : sizes)
        if (c > std::min(s.a, s.b))
            return LinkFault{l.hookLength ? "links.hookLength" : "links",
                             "the hook legs of " + std::to_string(c) + " mm are longer than the link's side of " +
                                 std::to_string(std::min(s.a, s.b)) + " mm"};

    const BeamInput beam = readBeamInput(m.texts, isBentDetail(m.detail) ? Family::bent : Family::straight);
    for (int bay = 1; bay <= beam.spanCount; ++bay) {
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

namespace {

using Json = nlohmann::ordered_json;

struct Refused {
    std::string where;
    std::string what;
};

std::string shown(const Json& j)
{
    std::string s = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

// A length in cm: a finite number from `lo` (above it when `above`) to kMaxLinkCm.
double length(const Json& j, const std::string& where, double lo, bool above)
{
    const std::string range = std::string("must be a number of cm ") + (above ? "above " : "from ") + cm(lo) +
                              (above ? " up to " : " to ") + cm(kMaxLinkCm);
    if (!j.is_number()) throw Refused{where, range + ", not " + shown(j)};
    const double v = j.get<double>();
    if (!std::isfinite(v) || v < lo || (above && v <= lo) || v > kMaxLinkCm)
        throw Refused{where, shown(j) + ": " + range};
    return v;
}

int whole(const Json& j, const std::string& where, std::initializer_list<int> allowed, const std::string& what)
{
    if (j.is_number()) {
        const double v = j.get<double>();
        for (int a : allowed)
            if (v == a) return a;
    }
    throw Refused{where, what + ", not " + shown(j)};
}

Links read(const Json& j, const std::string& where)
{
    if (!j.is_object()) throw Refused{where, "must be an object, not " + shown(j)};
    static const char* const known[] = {"diameter",   "width",   "cover",   "hook",    "legs",
                                        "innerWidth", "spacing", "endZone", "firstAt", "hookLength"};
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::none_of(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }))
            throw Refused{where + "." + it.key(), "is not a key of this format"};
    const auto at = [&](const char* key) { return where + "." + key; };
    const auto required = [&](const char* key) -> const Json& {
        if (!j.contains(key)) throw Refused{at(key), "is missing"};
        return j.at(key);
    };
    Links l;
    const Json& d = required("diameter");
    const double dv = d.is_number() ? d.get<double>() : 0;
    if (dv != std::floor(dv) || !isBarDiameter(static_cast<int>(std::clamp(dv, 0.0, 1000.0))))
        throw Refused{at("diameter"), shown(d) + " is not a bar diameter"};
    l.diameter = static_cast<int>(dv);
    l.width = length(required("width"), at("width"), 0, true);
    l.cover = length(required("cover"), at("cover"), 0, false);
    if (j.contains("hook")) l.hook = whole(j.at("hook"), at("hook"), {135, 90}, "must be 135 or 90 (degrees)");
    if (j.contains("legs")) l.legs = whole(j.at("legs"), at("legs"), {2, 4}, "must be 2 (one closed link) or 4 (two)");
    if (j.contains("innerWidth")) {
        if (l.legs != 4)
            throw Refused{at("innerWidth"), "is for four legs only: the links have " + std::to_string(l.legs)};
        l.innerWidth = length(j.at("innerWidth"), at("innerWidth"), 0, true);
    } else if (l.legs == 4) {
        throw Refused{at("innerWidth"), "is missing: four legs need the inner link's outside width in cm"};
    }
    const Json& s = required("spacing");
    if (s.is_number() && s.get<double>() <= 0)
        throw Refused{at("spacing"), shown(s) + ": a spacing must be more than 0 cm"};
    l.spacing = length(s, at("spacing"), 0, true);
    if (j.contains("endZone")) {
        const Json& z = j.at("endZone");
        const std::string zw = at("endZone");
        if (!z.is_object()) throw Refused{zw, "must be an object {\"length\": cm, \"spacing\": cm}, not " + shown(z)};
        for (auto it = z.begin(); it != z.end(); ++it)
            if (it.key() != "length" && it.key() != "spacing")
                throw Refused{zw + "." + it.key(), "is not a key of this format"};
        if (!z.contains("length")) throw Refused{zw + ".length", "is missing"};
        if (!z.contains("spacing")) throw Refused{zw + ".spacing", "is missing"};
        const Json& zs = z.at("spacing");
        if (zs.is_number() && zs.get<double>() <= 0)
            throw Refused{zw + ".spacing", shown(zs) + ": a spacing must be more than 0 cm"};
        l.endZone = LinkZone{length(z.at("length"), zw + ".length", 0, true), length(zs, zw + ".spacing", 0, true)};
        if (l.endZone->spacing > l.spacing)
            throw Refused{zw + ".spacing", cm(l.endZone->spacing) + " cm is more than the spacing (" + cm(l.spacing) +
                                               " cm): the end zones hold the closer links"};
    }
    if (j.contains("firstAt")) l.firstAt = length(j.at("firstAt"), at("firstAt"), 0, false);
    if (j.contains("hookLength")) {
        const Json& h = j.at("hookLength");
        const double v = h.is_number() ? h.get<double>() : -1;
        if (v != std::floor(v) || v < 1 || v > kMaxHookLength)
            throw Refused{at("hookLength"), "must be a whole number of mm from 1 to " + std::to_string(kMaxHookLength) +
                                                ", not " + shown(h)};
        l.hookLength = static_cast<int>(v);
    }
    return l;
}

Json number(double v)
{
    if (v == std::floor(v) && std::abs(v) < 1e15) return static_cast<long long>(v);
    return v;
}

}  // namespace

LinksRead readLinks(const Json& j, const std::string& where)
{
    try {
        return {read(j, where), {}};
    } catch (const Refused& r) {
        return {std::nullopt, {r.where, r.what}};
    }
}

Json linksJson(const Links& l)
{
    Json j;
    j["diameter"] = l.diameter;
    j["width"] = number(l.width);
    j["cover"] = number(l.cover);
    j["hook"] = l.hook;
    j["legs"] = l.legs;
    if (l.legs == 4) j["innerWidth"] = number(l.innerWidth);
    j["spacing"] = number(l.spacing);
    if (l.endZone) j["endZone"] = Json{{"length", number(l.endZone->length)}, {"spacing", number(l.endZone->spacing)}};
    j["firstAt"] = number(l.firstAt);
    if (l.hookLength) j["hookLength"] = *l.hookLength;
    return j;
}

}  // namespace vek
