// The project file: a project read with every value checked, and written so
// that reading gives the same project.
#include <charconv>
#include <cmath>

#include "details/solution.h"
#include "files/whole_file.h"
#include "input/trimmed.h"
#include "project/json_reading.h"
#include "project/links_file.h"
#include "project/member_rules.h"
#include "project/project.h"

namespace vek {

using namespace json_reading;

namespace {

// A bar diameter that is a size of the project's standard.
int sizeOf(const Standard& standard, const Json& j, const std::string& where)
{
    const int d = diameter(j, where);
    if (!barSize(standard, d)) throw Refused{where, sizeLackedText(standard, d)};
    return d;
}

BarSet readBarSet(const Json& j, const std::string& where, const Standard& standard)
{
    ObjectReader o(j, where);
    BarSet b;
    // Zero is allowed here and differs from a missing role: the set stays in the file with its
    // diameter but is not scheduled, while a missing key leaves the role empty.
    b.count = wholeNumber(o.require("count"), o.at("count"), 0, kMaxBarsPerRole);
    b.diameter = sizeOf(standard, o.require("diameter"), o.at("diameter"));
    o.finish();
    return b;
}

// Keys are read in the order they depend on each other, whatever their order in the file: the
// detail before the bars, because it decides which roles are allowed, the spans before the
// supports, and the links last, because linkFault looks at the whole member.
Member readMember(const Json& j, const std::string& where, const Standard& standard)
{
    ObjectReader o(j, where);
    Member m;
    m.name = plainText(o.require("name"), o.at("name"));
    if (m.name.empty()) throw Refused{o.at("name"), "must not be empty"};
    if (const Json* c = o.find("count")) m.count = wholeNumber(*c, o.at("count"), 1, kMaxMemberCount);
    m.detail = wholeNumber(o.require("detail"), o.at("detail"), 1, 6);
    m.texts.spans = boxTexts(o.require("spans"), o.at("spans"), kMinSpans, kMaxSpans);
    // A beam has one more support than spans, so three spans require exactly four support texts.
    const std::size_t n = m.texts.spans.size();
    m.texts.supports = boxTexts(o.require("supports"), o.at("supports"), n + 1, n + 1);
    m.texts.splice = boxText(o.require("splice"), o.at("splice"));
    if (const Json* d = o.find("depth")) m.texts.depth = boxText(*d, o.at("depth"));
    if (const Json* bars = o.find("bars")) {
        ObjectReader b(*bars, o.at("bars"));
        for (Role r : kRoles) {
            const Json* set = b.find(roleKey(r));
            if (!set) continue;
            // Support and bent are the two roles detailHasRole can refuse, so the message needs to
            // choose between no more than these words.
            if (!detailHasRole(m.detail, r))
                throw Refused{b.at(roleKey(r)), "detail " + std::to_string(m.detail) + " has no " +
                                                    (r == Role::support ? "support" : "bent") + " bars"};
            m.barsOf(r) = readBarSet(*set, b.at(roleKey(r)), standard);
        }
        b.finish();
    }
    if (const Json* links = o.find("links")) {
        m.links = readLinks(*links, o.at("links"));
        // Checked ahead of linkFault so that a links diameter the standard lacks is refused in the
        // same words as a bar's.
        if (!barSize(standard, m.links->diameter))
            throw Refused{o.at("links") + ".diameter", sizeLackedText(standard, m.links->diameter)};
        // The fault's place is relative to the member, and o.at puts the member's own path in
        // front of it.
        if (const auto fault = linkFault(m, standard)) throw Refused{o.at(fault->where), fault->what};
    }
    o.finish();
    return m;
}

LooseBar readLooseBar(const Json& j, const std::string& where, const Standard& standard)
{
    ObjectReader o(j, where);
    LooseBar b;
    b.mark = plainText(o.require("mark"), o.at("mark"));
    if (b.mark.empty()) throw Refused{o.at("mark"), "must not be empty"};
    b.diameter = sizeOf(standard, o.require("diameter"), o.at("diameter"));
    b.count = wholeNumber(o.require("count"), o.at("count"), 1, kMaxLooseCount);
    b.length = wholeNumber(o.require("length"), o.at("length"), 1, kMaxLength, "cm");
    o.finish();
    return b;
}

// The standards' names as a refusal lists them: "\"EN1992-BS8666\" or \"EN1992-DE\"".
std::string standardNames()
{
    std::string out;
    const auto all = standards();
    // The last name is joined with "or" and earlier ones with commas: three names read "A", "B" or
    // "C".
    for (std::size_t i = 0; i < all.size(); ++i)
        out += (i == 0 ? "" : i + 1 == all.size() ? " or " : ", ") + ("\"" + std::string(all[i]->name) + "\"");
    return out;
}

// The cover in cm, to whole millimetres, above 0 up to kMaxBendCover mm.
int bendCoverMm(const Json& j, const std::string& where)
{
    const std::string range = "must be a cover in cm above 0 up to " + std::to_string(kMaxBendCover / 10) +
                              ", to whole millimetres";
    if (!j.is_number()) throw Refused{where, describe(j) + " " + range};
    const double cm = j.get<double>();
    // 4.5 cm gives 45 mm. 4.55 cm gives 45.5, which rounds to 46 and is refused for the half
    // millimetre between them, and 0.04 cm rounds to 0 and falls below the range. The small
    // tolerance is there because a decimal times ten is seldom exact in binary. The range test
    // also has to pass before the cast to int.
    const double mm = std::round(cm * 10);
    if (!(mm >= 1 && mm <= kMaxBendCover) || std::abs(cm * 10 - mm) > 1e-6)
        throw Refused{where, describe(j) + " " + range, true};
    return static_cast<int>(mm);
}

// Reads the settings first and the bars after them, because a bar's diameter is judged by the
// project's standard. A Refused thrown at any point abandons the whole project.
Project readProjectJson(const Json& j)
{
    ObjectReader o(j, "");
    // Tested before other keys, so that JSON of another kind is refused as not being a project
    // instead of for a key it happens to lack.
    if (text(o.require("format"), "format") != "vek-project")
        throw Refused{"format", "must be \"vek-project\"; this is not a Vek project file"};
    // The range is wide on purpose: version 2 gets past it and reaches the sentence that names the
    // version, instead of a plain range refusal.
    const int version = wholeNumber(o.require("version"), "version", 0, 1 << 30);
    if (version != 1) throw Refused{"version", std::to_string(version) + " is not a version this Vek reads (1)"};

    // The properties by the rules the Properties dialog follows too.
    Project p;
    // A missing key leaves the value Project starts with, such as "1" for the drawing. The text is
    // moved in after its check has passed.
    const auto textProperty = [&o](Property property, std::string& into) {
        const std::string key(propertyRule(property).key);
        const Json* v = o.find(key);
        if (!v) return;
        std::string t = text(*v, key);
        if (const std::string fault = propertyTextFault(property, t); !fault.empty()) throw Refused{key, fault};
        into = std::move(t);
    };
    const auto wholeProperty = [&o](Property property, int& into) {
        const PropertyRule& rule = propertyRule(property);
        const std::string key(rule.key);
        if (const Json* v = o.find(key)) into = wholeNumber(*v, key, rule.low, rule.high, rule.unit);
    };
    textProperty(Property::name, p.name);
    textProperty(Property::drawing, p.drawing);
    textProperty(Property::revision, p.revision);
    textProperty(Property::grade, p.grade);
    if (const Json* c = o.find("cutAt")) {
        const std::string at = text(*c, "cutAt");
        if (at == cutAtKey(CutAt::trueLength))
            p.cutAt = CutAt::trueLength;
        else if (at != cutAtKey(CutAt::calculator))
            throw Refused{"cutAt", describe(*c) + " must be \"calculator\" or \"trueLength\""};
    }
    const PropertyRule& stock = propertyRule(Property::stock);
    if (const Json* s = o.find(stock.key)) {
        const std::string key(stock.key);
        if (!s->is_array() || s->empty()) throw Refused{key, "must be a list of one or more stock lengths in cm"};
        // Project starts with the default standard's stock lengths, and without this the file's
        // lengths would be appended to them.
        p.stock.clear();
        for (std::size_t i = 0; i < s->size(); ++i)
            p.stock.push_back(
                wholeNumber((*s)[i], key + "[" + std::to_string(i) + "]", stock.low, stock.high, stock.unit));
    }
    wholeProperty(Property::keepOffcut, p.keepOffcut);
    wholeProperty(Property::kerf, p.kerf);
    if (const Json* v = o.find("leastLength")) p.leastLength = wholeNumber(*v, "leastLength", 0, kMaxLeastLength, "cm");
    if (const Json* s = o.find("standard")) {
        const std::string name = text(*s, "standard");
        if (!findStandard(name))
            throw Refused{"standard", describe(*s) + " is not a standard of Vek (" + standardNames() + ")"};
        p.standard = name;
    }
    const Standard& standard = standardOf(p);
    // This has to wait until the standard has been read; until then p.stock holds the default
    // standard's lengths, whichever standard the file names.
    if (!o.find(stock.key)) p.stock = standard.stock;  // a file without stock lengths has its standard's
    if (const Json* c = o.find("bendCover")) p.bendCover = bendCoverMm(*c, "bendCover");

    const Json& members = o.require("members");
    if (!members.is_array()) throw Refused{"members", "must be a list, not " + describe(members)};
    std::set<std::string> names;
    for (std::size_t i = 0; i < members.size(); ++i) {
        const std::string where = "members[" + std::to_string(i) + "]";
        p.members.push_back(readMember(members[i], where, standard));
        // Names are compared byte for byte, so "B1" and "b1" are two different members.
        if (!names.insert(p.members.back().name).second)
            throw Refused{where + ".name", "\"" + p.members.back().name + "\" names another member too"};
    }
    if (const Json* loose = o.find("looseBars")) {
        if (!loose->is_array()) throw Refused{"looseBars", "must be a list, not " + describe(*loose)};
        std::set<std::string> marks;
        for (std::size_t i = 0; i < loose->size(); ++i) {
            const std::string where = "looseBars[" + std::to_string(i) + "]";
            p.looseBars.push_back(readLooseBar((*loose)[i], where, standard));
            if (!marks.insert(p.looseBars.back().mark).second)
                throw Refused{where + ".mark", "\"" + p.looseBars.back().mark + "\" marks another loose bar too"};
        }
    }
    o.finish();
    return p;
}

}  // namespace

ProjectRead readProject(std::string_view text)
{
    std::optional<Project> project;
    // The assignment happens once readProjectJson has returned, so a refusal part way through
    // leaves the project empty, not half filled.
    std::string error = readJsonText(text, [&project](const Json& j) { project = readProjectJson(j); });
    return {std::move(project), std::move(error)};
}

ProjectRead readProjectFile(const std::string& path)
{
    files::FileRead file = files::readWholeFile(path, "a project");
    if (!file.bytes) return {std::nullopt, file.error};
    return readProject(*file.bytes);
}
// Values are written without being checked: a project with two members of one name, for example,
// is written here and then refused by readProject. Callers must keep to the reader's rules.
std::string writeProject(const Project& p)
{
    Json j;
    j["format"] = "vek-project";
    j["version"] = 1;
    j["name"] = p.name;
    j["drawing"] = p.drawing;
    j["revision"] = p.revision;
    j["grade"] = p.grade;
    j["cutAt"] = std::string(cutAtKey(p.cutAt));
    j["stock"] = p.stock;
    j["keepOffcut"] = p.keepOffcut;
    if (p.kerf) j["kerf"] = p.kerf;  // sheared bars lose nothing: no key
    // The default needs no key, so a file that keeps it opens in a Vek of before the key.
    if (p.leastLength != kDefaultLeastLength) j["leastLength"] = p.leastLength;
    // The default standard and a cover not given: no key, as every file before them.
    if (p.standard != defaultStandard().name) j["standard"] = p.standard;
    // The project holds millimetres and the file centimetres: 45 is written as 4.5, which
    // bendCoverMm turns back into 45.
    if (p.bendCover) j["bendCover"] = *p.bendCover / 10.0;
    // Set up as an array so that a project without members still writes an empty list; the reader
    // requires the key and refuses anything but a list.
    j["members"] = Json::array();
    for (const Member& m : p.members) {
        Json jm;
        jm["name"] = m.name;
        jm["count"] = m.count;
        jm["detail"] = m.detail;
        jm["spans"] = m.texts.spans;
        jm["supports"] = m.texts.supports;
        jm["splice"] = m.texts.splice;
        // A bent-bar detail writes its depth even when the text is empty. Another detail writes it
        // if something was typed, so that text survives saving and reading.
        if (isBentDetail(m.detail) || !m.texts.depth.empty()) jm["depth"] = m.texts.depth;
        Json bars = Json::object();
        // Sets with count 0 are written as well, which keeps a role that is not scheduled apart
        // from one that is missing.
        for (Role r : kRoles)
            if (const auto& set = m.barsOf(r))
                bars[std::string(roleKey(r))] = Json{{"count", set->count}, {"diameter", set->diameter}};
        jm["bars"] = bars;
        if (m.links) jm["links"] = linksJson(*m.links);
        j["members"].push_back(jm);
    }
    j["looseBars"] = Json::array();
    for (const LooseBar& b : p.looseBars)
        j["looseBars"].push_back(
            Json{{"mark", b.mark}, {"diameter", b.diameter}, {"count", b.count}, {"length", b.length}});
    std::string out;
    writeJson(j, "", out);
    return out + "\n";
}

// Takes one entry per turn from the front of the text and keeps the order and any repeated
// lengths. A refusal returns no lengths, not even those read before the bad entry.
StockListRead readStockList(std::string_view text)
{
    StockListRead read;
    // Text of blanks alone gets its own sentence; the loop would call it an empty entry 1.
    if (trimmed(text, " \t").empty()) return {{}, "no stock length given"};
    for (int entry = 1;; ++entry) {
        const auto comma = text.find(',');
        const std::string_view item = trimmed(text.substr(0, comma), " \t");
        int v = 0;
        // from_chars skips no blanks, hence the trimming before it. It stops at the first
        // character that is not part of the number, so for "12x" the end pointer gives the entry
        // away, while a number too large for int is reported through ec.
        const auto [ptr, ec] = std::from_chars(item.data(), item.data() + item.size(), v);
        if (item.empty()) return {{}, "entry " + std::to_string(entry) + " is empty"};
        if (ec != std::errc() || ptr != item.data() + item.size() || v < 1 || v > kMaxLength)
            return {{},
                    "entry " + std::to_string(entry) + " (" + quoted(item) +
                        ") is not a whole number of cm from 1 to " + std::to_string(kMaxLength)};
        read.lengths.push_back(v);
        // Without a further comma the entry just read was the last. After "1200," the loop runs
        // once more on the empty rest and refuses entry 2 as empty.
        if (comma == std::string_view::npos) return read;
        text.remove_prefix(comma + 1);
    }
}

std::string stockListText(const std::vector<int>& lengths)
{
    std::string text;
    // The inner += adds the separator and yields the text, to which the number is then added. An
    // empty list gives empty text, which readStockList refuses.
    for (int length : lengths) (text += text.empty() ? "" : ", ") += std::to_string(length);
    return text;
}

}  // namespace vek
