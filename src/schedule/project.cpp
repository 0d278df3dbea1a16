#include "schedule/project.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <tuple>

#include <nlohmann/json.hpp>

#include "details/solution.h"
#include "files/whole_file.h"
#include "schedule/links_file.h"
#include "schedule/yard.h"

namespace vek {

using Json = nlohmann::ordered_json;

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

bool isBarDiameter(int d)
{
    return std::find(kBarDiameters.begin(), kBarDiameters.end(), d) != kBarDiameters.end();
}

namespace {

// A refusal of the whole file; `where` is the path of the offending value,
// `placed` to name its line and column too.
struct Refused {
    std::string where;
    std::string what;
    bool placed = false;
};

// A refused value in at most 40 characters: a text or number as written, a
// list or object by its first characters. Walked with a stack of its own and
// stopped at 40 characters, so no value is too large or too deep to describe.
std::string describe(const Json& j)
{
    constexpr std::size_t kMax = 40;
    const auto primitive = [](const Json& v) {
        if (v.is_string() && v.get_ref<const std::string&>().size() > kMax)
            return Json(v.get_ref<const std::string&>().substr(0, kMax)).dump(-1, ' ', false, Json::error_handler_t::replace);
        return v.dump(-1, ' ', false, Json::error_handler_t::replace);
    };
    std::string s;
    std::vector<std::pair<const Json*, Json::const_iterator>> open;  // lists and objects begun, and where in each
    const Json* next = &j;
    while (s.size() <= kMax) {
        if (next) {
            if (next->is_structured()) {
                s += next->is_object() ? '{' : '[';
                open.emplace_back(next, next->cbegin());
            } else {
                s += primitive(*next);
            }
            next = nullptr;
            continue;
        }
        if (open.empty()) break;
        auto& [container, it] = open.back();
        if (it == container->cend()) {
            s += container->is_object() ? '}' : ']';
            open.pop_back();
            continue;
        }
        if (it != container->cbegin()) s += ',';
        if (container->is_object()) s += primitive(Json(it.key())) + ':';
        next = &*it;
        ++it;
    }
    if (s.size() > kMax) s = s.substr(0, kMax - 3) + "...";
    return s;
}

// Reads one JSON object, key by key, and refuses any key it was not asked for.
class ObjectReader {
public:
    ObjectReader(const Json& j, std::string path) : j_(j), path_(std::move(path))
    {
        if (!j_.is_object()) throw Refused{path_, "must be an object, not " + describe(j_)};
    }
    // An object whose keys are all known up front: a key misspelt is named as
    // unknown before a key it stands for is missed.
    ObjectReader(const Json& j, std::string path, std::initializer_list<std::string_view> known)
        : ObjectReader(j, std::move(path))
    {
        for (auto it = j_.begin(); it != j_.end(); ++it)
            if (std::find(known.begin(), known.end(), it.key()) == known.end())
                throw Refused{at(it.key()), "is not a key of this format"};
    }

    std::string at(std::string_view key) const { return path_.empty() ? std::string(key) : path_ + "." + std::string(key); }

    const Json* find(std::string_view key)
    {
        seen_.insert(std::string(key));
        const auto it = j_.find(std::string(key));
        return it == j_.end() ? nullptr : &*it;
    }

    const Json& require(std::string_view key)
    {
        const Json* v = find(key);
        if (!v) throw Refused{at(key), "is missing"};
        return *v;
    }

    // Refuses the keys nobody asked for; call after reading every known key.
    void finish() const
    {
        for (auto it = j_.begin(); it != j_.end(); ++it)
            if (!seen_.count(it.key())) throw Refused{at(it.key()), "is not a key of this format"};
    }

private:
    const Json& j_;
    std::string path_;
    std::set<std::string> seen_;
};

// A whole number from lo to hi, in `unit` ("cm") where it has one. A refusal
// names the number's line and column in the file.
int wholeNumber(const Json& j, const std::string& where, long long lo, long long hi, std::string_view unit = {})
{
    const std::string range = "must be a whole number " + (unit.empty() ? std::string() : "of " + std::string(unit) + " ") +
                              "from " + std::to_string(lo) + " to " + std::to_string(hi);
    double v = 0;
    if (j.is_number_integer()) {
        const long long i = j.is_number_unsigned() ? static_cast<long long>(std::min<unsigned long long>(
                                                         j.get<unsigned long long>(), 1ULL << 62))
                                                   : j.get<long long>();
        if (i < lo || i > hi) throw Refused{where, describe(j) + " is out of range: " + range, true};
        return static_cast<int>(i);
    }
    if (!j.is_number_float()) throw Refused{where, range + ", not " + describe(j), true};
    v = j.get<double>();
    if (!std::isfinite(v) || v != std::floor(v) || v < static_cast<double>(lo) || v > static_cast<double>(hi))
        throw Refused{where, describe(j) + ": " + range, true};
    return static_cast<int>(v);
}

std::string text(const Json& j, const std::string& where)
{
    if (!j.is_string()) throw Refused{where, "must be a text, not " + describe(j)};
    return j.get<std::string>();
}

// A name or a mark: a text a terminal or a file shows as it is, so no control
// character such as NUL, a tab or an escape.
std::string plainText(const Json& j, const std::string& where)
{
    std::string t = text(j, where);
    if (std::string fault = plainTextFault(t); !fault.empty()) throw Refused{where, fault};
    return t;
}

// A box value: its text, or a JSON number taken as its value.
std::string boxText(const Json& j, const std::string& where)
{
    if (j.is_string()) return j.get<std::string>();
    if (j.is_number()) {
        const double v = j.get<double>();
        char buf[64];
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
        return ec == std::errc() ? std::string(buf, end) : std::string("0");
    }
    throw Refused{where, "must be the text of a box or a number, not " + describe(j)};
}

std::vector<std::string> boxTexts(const Json& j, const std::string& where, std::size_t lo, std::size_t hi)
{
    if (!j.is_array()) throw Refused{where, "must be a list of box values, not " + describe(j)};
    if (j.size() < lo || j.size() > hi)
        throw Refused{where, "must hold " + (lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi)) +
                                 " values, not " + std::to_string(j.size())};
    std::vector<std::string> out;
    for (std::size_t i = 0; i < j.size(); ++i) out.push_back(boxText(j[i], where + "[" + std::to_string(i) + "]"));
    return out;
}

int diameter(const Json& j, const std::string& where)
{
    const int d = wholeNumber(j, where, 0, 1000);
    if (!isBarDiameter(d)) throw Refused{where, std::to_string(d) + " is not a bar diameter", true};
    return d;
}

BarSet readBarSet(const Json& j, const std::string& where)
{
    ObjectReader o(j, where);
    BarSet b;
    b.count = wholeNumber(o.require("count"), o.at("count"), 0, kMaxBarsPerRole);
    b.diameter = diameter(o.require("diameter"), o.at("diameter"));
    o.finish();
    return b;
}

Member readMember(const Json& j, const std::string& where)
{
    ObjectReader o(j, where);
    Member m;
    m.name = plainText(o.require("name"), o.at("name"));
    if (m.name.empty()) throw Refused{o.at("name"), "must not be empty"};
    if (const Json* c = o.find("count")) m.count = wholeNumber(*c, o.at("count"), 1, kMaxMemberCount);
    m.detail = wholeNumber(o.require("detail"), o.at("detail"), 1, 6);
    m.texts.spans = boxTexts(o.require("spans"), o.at("spans"), kMinSpans, kMaxSpans);
    const std::size_t n = m.texts.spans.size();
    m.texts.supports = boxTexts(o.require("supports"), o.at("supports"), n + 1, n + 1);
    m.texts.splice = boxText(o.require("splice"), o.at("splice"));
    if (const Json* d = o.find("depth")) m.texts.depth = boxText(*d, o.at("depth"));
    if (const Json* bars = o.find("bars")) {
        ObjectReader b(*bars, o.at("bars"));
        for (Role r : kRoles) {
            const Json* set = b.find(roleKey(r));
            if (!set) continue;
            if (!detailHasRole(m.detail, r))
                throw Refused{b.at(roleKey(r)), "detail " + std::to_string(m.detail) + " has no " +
                                                    (r == Role::support ? "support" : "bent") + " bars"};
            m.barsOf(r) = readBarSet(*set, b.at(roleKey(r)));
        }
        b.finish();
    }
    if (const Json* links = o.find("links")) {
        LinksRead read = readLinks(*links, o.at("links"));
        if (!read.links) throw Refused{read.fault.where, read.fault.what};
        m.links = read.links;
        if (const auto fault = linkFault(m)) throw Refused{o.at(fault->where), fault->what};
    }
    o.finish();
    return m;
}

LooseBar readLooseBar(const Json& j, const std::string& where)
{
    ObjectReader o(j, where);
    LooseBar b;
    b.mark = plainText(o.require("mark"), o.at("mark"));
    if (b.mark.empty()) throw Refused{o.at("mark"), "must not be empty"};
    b.diameter = diameter(o.require("diameter"), o.at("diameter"));
    b.count = wholeNumber(o.require("count"), o.at("count"), 1, kMaxLooseCount);
    b.length = wholeNumber(o.require("length"), o.at("length"), 1, kMaxLength, "cm");
    o.finish();
    return b;
}

Project readProjectJson(const Json& j)
{
    ObjectReader o(j, "");
    if (text(o.require("format"), "format") != "vek-project")
        throw Refused{"format", "must be \"vek-project\"; this is not a Vek project file"};
    const int version = wholeNumber(o.require("version"), "version", 0, 1 << 30);
    if (version != 1) throw Refused{"version", std::to_string(version) + " is not a version this Vek reads (1)"};

    Project p;
    if (const Json* n = o.find("name")) p.name = plainText(*n, "name");
    if (const Json* d = o.find("drawing")) p.drawing = text(*d, "drawing");
    if (const Json* r = o.find("revision")) p.revision = text(*r, "revision");
    if (const Json* g = o.find("grade")) p.grade = text(*g, "grade");
    if (const Json* c = o.find("cutAt")) {
        const std::string at = text(*c, "cutAt");
        if (at == cutAtKey(CutAt::trueLength)) p.cutAt = CutAt::trueLength;
        else if (at != cutAtKey(CutAt::calculator))
            throw Refused{"cutAt", describe(*c) + " must be \"calculator\" or \"trueLength\""};
    }
    if (const Json* s = o.find("stock")) {
        if (!s->is_array() || s->empty()) throw Refused{"stock", "must be a list of one or more stock lengths in cm"};
        p.stock.clear();
        for (std::size_t i = 0; i < s->size(); ++i)
            p.stock.push_back(wholeNumber((*s)[i], "stock[" + std::to_string(i) + "]", 1, kMaxLength, "cm"));
    }
    if (const Json* k = o.find("keepOffcut")) p.keepOffcut = wholeNumber(*k, "keepOffcut", 0, kMaxLength, "cm");
    if (const Json* k = o.find("kerf")) p.kerf = wholeNumber(*k, "kerf", 0, kMaxKerf, "mm");

    const Json& members = o.require("members");
    if (!members.is_array()) throw Refused{"members", "must be a list, not " + describe(members)};
    std::set<std::string> names;
    for (std::size_t i = 0; i < members.size(); ++i) {
        const std::string where = "members[" + std::to_string(i) + "]";
        p.members.push_back(readMember(members[i], where));
        if (!names.insert(p.members.back().name).second)
            throw Refused{where + ".name", "\"" + p.members.back().name + "\" names another member too"};
    }
    if (const Json* loose = o.find("looseBars")) {
        if (!loose->is_array()) throw Refused{"looseBars", "must be a list, not " + describe(*loose)};
        std::set<std::string> marks;
        for (std::size_t i = 0; i < loose->size(); ++i) {
            const std::string where = "looseBars[" + std::to_string(i) + "]";
            p.looseBars.push_back(readLooseBar((*loose)[i], where));
            if (!marks.insert(p.looseBars.back().mark).second)
                throw Refused{where + ".mark", "\"" + p.looseBars.back().mark + "\" marks another loose bar too"};
        }
    }
    o.finish();
    return p;
}

// The parser's own message without its prefix: "line 14, column 9: syntax error ...".
std::string parseMessage(const nlohmann::json::exception& e)
{
    std::string what = e.what();
    // The parser quotes what it last read: a byte that is not UTF-8 is shown as \xNN.
    std::string printable;
    for (std::string_view rest = what; !rest.empty();) {
        const std::size_t at = notUtf8At(rest).value_or(rest.size());
        printable += rest.substr(0, at);
        if (at == rest.size()) break;
        char byte[8];
        std::snprintf(byte, sizeof byte, "\\x%02X", static_cast<unsigned char>(rest[at]));
        printable += byte;
        rest.remove_prefix(at + 1);
    }
    what = printable;
    if (const auto at = what.find("at line "); at != std::string::npos) return what.substr(at + 3);
    if (const auto close = what.find("] "); close != std::string::npos) return what.substr(close + 2);
    return what;
}

// Refuses a key given twice in one object: a file must not be read two ways.
struct DuplicateKey {
    std::string key;
};

// Lists and objects nest at most this deep; a project needs five levels.
constexpr int kMaxNesting = 64;

struct TooDeep {};

// Where the bracket that opens nesting level `level` stands: "line 3, column 9".
std::string placeOfLevel(std::string_view text, int level)
{
    int depth = 0;
    int line = 1;
    std::size_t lineStart = 0;
    bool inText = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inText) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            if (++depth == level)
                return "line " + std::to_string(line) + ", column " + std::to_string(i - lineStart + 1);
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "the file";
}

// Where the value at `path` ("members[1].bars.bottom.count") begins in a text
// the parser read: "line 3, column 14", or empty if it is not there. The file
// is walked once more, only when a value is refused: the parser keeps no
// places.
std::string placeOfValue(std::string_view text, std::string_view path)
{
    std::size_t at = 0;
    const auto blank = [&] {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) ++at;
    };
    // A text from its opening quote, escapes read as far as a key of the format needs them.
    const auto readText = [&] {
        std::string out;
        for (++at; at < text.size() && text[at] != '"'; ++at) {
            if (text[at] != '\\' || at + 1 >= text.size()) {
                out += text[at];
                continue;
            }
            const char e = text[++at];
            if (e == 'u' && at + 4 < text.size()) {
                const unsigned code = static_cast<unsigned>(std::strtoul(std::string(text.substr(at + 1, 4)).c_str(), nullptr, 16));
                out += code < 0x80 ? static_cast<char>(code) : '?';
                at += 4;
            } else {
                out += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e == 'b' ? '\b' : e == 'f' ? '\f' : e;
            }
        }
        ++at;
        return out;
    };
    const auto skipValue = [&] {
        int depth = 0;
        do {
            blank();
            if (at >= text.size()) return;
            const char c = text[at];
            if (c == '"') {
                readText();
            } else if (c == '{' || c == '[') {
                ++depth;
                ++at;
            } else if (c == '}' || c == ']') {
                --depth;
                ++at;
            } else if (c == ',' || c == ':') {
                ++at;
            } else {
                while (at < text.size() && std::string_view(",:]} \t\r\n").find(text[at]) == std::string_view::npos) ++at;
            }
        } while (depth > 0);
    };
    while (!path.empty()) {
        blank();
        if (at >= text.size()) return {};
        if (path.front() == '[') {
            const std::size_t close = path.find(']');
            if (close == std::string_view::npos || text[at] != '[') return {};
            const long index = std::strtol(std::string(path.substr(1, close - 1)).c_str(), nullptr, 10);
            path.remove_prefix(close + 1);
            ++at;
            for (long i = 0; i < index; ++i) {
                skipValue();
                blank();
                if (at >= text.size() || text[at] != ',') return {};
                ++at;
            }
            continue;
        }
        if (path.front() == '.') path.remove_prefix(1);
        const std::size_t end = std::min(path.find('.'), path.find('['));
        const std::string_view key = path.substr(0, end);
        path.remove_prefix(std::min(end, path.size()));
        if (text[at] != '{') return {};
        ++at;
        for (;;) {
            blank();
            if (at >= text.size() || text[at] != '"') return {};
            const std::string name = readText();
            blank();
            if (at >= text.size() || text[at] != ':') return {};
            ++at;
            if (name == key) break;
            skipValue();
            blank();
            if (at >= text.size() || text[at] != ',') return {};
            ++at;
        }
    }
    blank();
    const std::size_t lineStart = text.rfind('\n', at == 0 ? 0 : at - 1);
    const long long line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
    const std::size_t column = at - (lineStart == std::string_view::npos || at == 0 ? 0 : lineStart + 1) + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Indented JSON that keeps short things on one line: lists of values and
// objects of values (a bar set) read as they would be typed.
void writeJson(const Json& j, const std::string& indent, std::string& out)
{
    const auto dump = [](const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); };
    const bool flat = std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_primitive(); });
    const bool object = j.is_object();
    if (j.is_primitive()) {
        out += dump(j);
        return;
    }
    const std::string inner = indent + "  ";
    out += object ? "{" : "[";
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it != j.begin()) out += ",";
        out += flat ? (it == j.begin() ? "" : " ") : "\n" + inner;
        if (object) out += dump(Json(it.key())) + ": ";
        writeJson(*it, inner, out);
    }
    if (!flat) out += "\n" + indent;
    out += object ? "}" : "]";
}

}  // namespace

namespace {

YardBar readYardBar(const Json& j, const std::string& where, bool remnant)
{
    ObjectReader b(j, where, {"diameter", "length", "count", "offcut"});
    YardBar bar;
    bar.diameter = wholeNumber(b.require("diameter"), b.at("diameter"), 1, 100);
    if (!isBarDiameter(bar.diameter)) throw Refused{b.at("diameter"), std::to_string(bar.diameter) + " is not a bar diameter"};
    bar.length = wholeNumber(b.require("length"), b.at("length"), 1, kMaxLength);
    if (const Json& c = b.require("count"); !c.is_null()) bar.count = wholeNumber(c, b.at("count"), 1, kMaxYardCount);
    if (const Json* f = b.find("offcut")) {
        if (!f->is_boolean()) throw Refused{b.at("offcut"), "must be true or false, not " + describe(*f)};
        bar.offcut = f->get<bool>();
    }
    // Remnants are kept from cuts that happened: there is always a number of them.
    if (bar.offcut && !bar.count) throw Refused{b.at("count"), "remnants (offcut: true) need a count, not null"};
    if (remnant && !bar.offcut) throw Refused{b.at("offcut"), "must be true: only remnants are kept by a take"};
    return bar;
}

std::vector<YardBar> readTakenBars(const Json& j, const std::string& where, bool remnants)
{
    if (!j.is_array()) throw Refused{where, "must be a list, not " + describe(j)};
    std::vector<YardBar> bars;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        bars.push_back(readYardBar(j[i], at, remnants));
        if (!bars.back().count) throw Refused{at + ".count", "must be a whole number, not null"};
    }
    return bars;
}

YardTake readYardTake(const Json& j, const std::string& where)
{
    ObjectReader o(j, where, {"project", "file", "time", "out", "in"});
    YardTake take;
    take.project = plainText(o.require("project"), o.at("project"));
    take.file = plainText(o.require("file"), o.at("file"));
    take.time = plainText(o.require("time"), o.at("time"));
    take.out = readTakenBars(o.require("out"), o.at("out"), false);
    take.in = readTakenBars(o.require("in"), o.at("in"), true);
    return take;
}

Yard readYardJson(const Json& j)
{
    ObjectReader o(j, "", {"format", "version", "bars", "takes"});
    if (text(o.require("format"), "format") != "vek-yard") throw Refused{"format", "must be \"vek-yard\""};
    const int version = wholeNumber(o.require("version"), "version", 0, 1 << 30);
    if (version < 1 || version > kYardVersion)
        throw Refused{"version", std::to_string(version) + " is not a version this Vek reads (1 to " +
                                     std::to_string(kYardVersion) + ")"};
    const Json& bars = o.require("bars");
    if (!bars.is_array()) throw Refused{"bars", "must be a list, not " + describe(bars)};
    Yard yard;
    std::set<std::tuple<int, int, bool>> seen;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const std::string where = "bars[" + std::to_string(i) + "]";
        const YardBar bar = readYardBar(bars[i], where, false);
        if (!seen.insert({bar.diameter, bar.length, bar.offcut}).second)
            throw Refused{where, "gives the bars of \u00d8" + std::to_string(bar.diameter) + ", " + std::to_string(bar.length) +
                                     " cm" + (bar.offcut ? " (remnants)" : "") + " a second time"};
        yard.bars.push_back(bar);
    }
    if (const Json* takes = o.find("takes")) {
        if (version < 2) throw Refused{"takes", "is a key of version 2: the file says version 1"};
        if (!takes->is_array()) throw Refused{"takes", "must be a list, not " + describe(*takes)};
        for (std::size_t i = 0; i < takes->size(); ++i)
            yard.takes.push_back(readYardTake((*takes)[i], "takes[" + std::to_string(i) + "]"));
    }
    return yard;
}

// The text walked once before it is built: a syntax error, a value nested too
// deep and a key given twice in one object are refused before any of it is
// built. (The parser's own callback could refuse them while building, but then
// it looks through the whole list around every object it closes, which makes a
// yard of a million bars quadratic.)
class FirstLook : public nlohmann::json_sax<Json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override
    {
        open();
        keys_.emplace_back();
        return true;
    }
    bool key(string_t& key) override
    {
        if (!keys_.back().insert(key).second) throw DuplicateKey{key};
        return true;
    }
    bool end_object() override
    {
        keys_.pop_back();
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override
    {
        open();
        return true;
    }
    bool end_array() override
    {
        --depth_;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& e) override { throw e; }

private:
    void open()
    {
        if (depth_ >= kMaxNesting) throw TooDeep{};
        ++depth_;
    }

    int depth_ = 0;
    std::vector<std::set<std::string>> keys_;
};

// Parses a file's text and reads it with `read`, refusing a key given twice.
template <class Read>
auto readJsonFile(std::string_view text, Read read) -> std::pair<std::optional<decltype(read(Json()))>, std::string>
{
    if (text.empty()) return {std::nullopt, "an empty file"};
    try {
        FirstLook look;
        Json::sax_parse(text.begin(), text.end(), &look);
        const Json j = Json::parse(text.begin(), text.end());
        return {read(j), {}};
    } catch (const nlohmann::json::exception& e) {
        return {std::nullopt, parseMessage(e)};
    } catch (const TooDeep&) {
        return {std::nullopt, placeOfLevel(text, kMaxNesting + 1) + ": lists and objects nest deeper than " +
                                  std::to_string(kMaxNesting) + " levels"};
    } catch (const DuplicateKey& d) {
        return {std::nullopt, "the key \"" + d.key + "\" is given twice in one object"};
    } catch (const Refused& r) {
        const std::string place = r.placed ? placeOfValue(text, r.where) : std::string();
        return {std::nullopt, (r.where.empty() ? "the file " : r.where + ": ") + r.what + (place.empty() ? "" : " (" + place + ")")};
    }
}

}  // namespace

ProjectRead readProject(std::string_view text)
{
    auto [project, error] = readJsonFile(text, readProjectJson);
    return {std::move(project), std::move(error)};
}

YardRead readYard(std::string_view text)
{
    auto [yard, error] = readJsonFile(text, readYardJson);
    return {std::move(yard), std::move(error)};
}

namespace {

Json yardBarJson(const YardBar& b)
{
    Json bar = {{"diameter", b.diameter}, {"length", b.length}, {"count", nullptr}};
    if (b.count) bar["count"] = *b.count;
    if (b.offcut) bar["offcut"] = true;
    return bar;
}

}  // namespace

std::string writeYard(const Yard& yard)
{
    Json j;
    j["format"] = "vek-yard";
    j["version"] = kYardVersion;
    j["bars"] = Json::array();
    for (const YardBar& b : yard.bars) j["bars"].push_back(yardBarJson(b));
    if (!yard.takes.empty()) {
        j["takes"] = Json::array();
        for (const YardTake& t : yard.takes) {
            Json take = {{"project", t.project}, {"file", t.file}, {"time", t.time}, {"out", Json::array()}, {"in", Json::array()}};
            for (const YardBar& b : t.out) take["out"].push_back(yardBarJson(b));
            for (const YardBar& b : t.in) take["in"].push_back(yardBarJson(b));
            j["takes"].push_back(take);
        }
    }
    std::string out;
    writeJson(j, "", out);
    return out + "\n";
}

ProjectRead readProjectFile(const std::string& path)
{
    files::FileRead file = files::readWholeFile(path, "a project");
    if (!file.bytes) return {std::nullopt, file.error};
    return readProject(*file.bytes);
}

std::string plainTextFault(std::string_view text)
{
    if (const auto at = notUtf8At(text)) {
        char byte[8];
        std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(text[*at]));
        return std::string("is not UTF-8 text (byte ") + byte + " at byte " + std::to_string(*at + 1) +
               "); names and marks are plain text";
    }
    for (const unsigned char c : text)
        if (c < 0x20 || c == 0x7f) {
            char code[8];
            std::snprintf(code, sizeof code, "U+%04X", c);
            return std::string("holds the control character ") + code + "; names and marks are plain text";
        }
    return {};
}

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
    j["members"] = Json::array();
    for (const Member& m : p.members) {
        Json jm;
        jm["name"] = m.name;
        jm["count"] = m.count;
        jm["detail"] = m.detail;
        jm["spans"] = m.texts.spans;
        jm["supports"] = m.texts.supports;
        jm["splice"] = m.texts.splice;
        if (isBentDetail(m.detail) || !m.texts.depth.empty()) jm["depth"] = m.texts.depth;
        Json bars = Json::object();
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

StockListRead readStockList(std::string_view text)
{
    StockListRead read;
    const auto trim = [](std::string_view s) {
        const auto first = s.find_first_not_of(" \t");
        if (first == std::string_view::npos) return std::string_view();
        return s.substr(first, s.find_last_not_of(" \t") - first + 1);
    };
    if (trim(text).empty()) return {{}, "no stock length given"};
    for (int entry = 1;; ++entry) {
        const auto comma = text.find(',');
        const std::string_view item = trim(text.substr(0, comma));
        int v = 0;
        const auto [ptr, ec] = std::from_chars(item.data(), item.data() + item.size(), v);
        if (item.empty()) return {{}, "entry " + std::to_string(entry) + " is empty"};
        if (ec != std::errc() || ptr != item.data() + item.size() || v < 1 || v > kMaxLength)
            return {{}, "entry " + std::to_string(entry) + " (" + quoted(item) +
                            ") is not a whole number of cm from 1 to " + std::to_string(kMaxLength)};
        read.lengths.push_back(v);
        if (comma == std::string_view::npos) return read;
        text.remove_prefix(comma + 1);
    }
}

std::string stockListText(const std::vector<int>& lengths)
{
    std::string text;
    for (int length : lengths) (text += text.empty() ? "" : ", ") += std::to_string(length);
    return text;
}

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

}  // namespace vek
