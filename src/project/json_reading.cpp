#include "project/json_reading.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "input/beam_input.h"
#include "project/project.h"

namespace vek::json_reading {

// Walked with a stack of its own and stopped at 40 characters, so no value is
// too large or too deep to describe.
std::string describe(const Json& j)
{
    constexpr std::size_t kMax = 40;
    const auto primitive = [](const Json& v) {
        if (v.is_string() && v.get_ref<const std::string&>().size() > kMax)
            return Json(v.get_ref<const std::string&>().substr(0, kMax))
                .dump(-1, ' ', false, Json::error_handler_t::replace);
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

int wholeNumber(const Json& j, const std::string& where, long long lo, long long hi, std::string_view unit)
{
    const std::string range = "must be " + wholeNumberRange(lo, hi, unit);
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

std::string plainText(const Json& j, const std::string& where)
{
    std::string t = text(j, where);
    if (std::string fault = plainTextFault(t); !fault.empty()) throw Refused{where, fault};
    return t;
}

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
        throw Refused{where, "must hold " +
                                 (lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi)) +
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

namespace {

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

// "line 3, column 9" of the byte at `offset`, columns counted in bytes as the parser counts them.
std::string placeOfByte(std::string_view text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    const std::size_t lineStart = before.rfind('\n');
    const long long line = std::count(before.begin(), before.end(), '\n') + 1;
    const std::size_t column = offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// A number the parser read but cannot hold as a double (1e309): refused with its place.
struct NumberTooLarge {
    std::string place;
    std::string number;
};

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
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inText = false;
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
                const unsigned code = static_cast<unsigned>(
                    std::strtoul(std::string(text.substr(at + 1, 4)).c_str(), nullptr, 16));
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
                while (at < text.size() && std::string_view(",:]} \t\r\n").find(text[at]) == std::string_view::npos)
                    ++at;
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
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::json::exception& e) override
    {
        // The parser names no place for a number too large; where it begins is
        // `position` less the number as read.
        if (dynamic_cast<const nlohmann::json::out_of_range*>(&e))
            throw NumberTooLarge{placeOfByte(text_, position - std::min(position, token.size())),
                                 token.size() > 40 ? token.substr(0, 37) + "..." : token};
        throw e;
    }

    explicit FirstLook(std::string_view text) : text_(text) {}

private:
    void open()
    {
        if (depth_ >= kMaxNesting) throw TooDeep{};
        ++depth_;
    }

    std::string_view text_;
    int depth_ = 0;
    std::vector<std::set<std::string>> keys_;
};

}  // namespace

std::string readJsonText(std::string_view text, const std::function<void(const Json&)>& read)
{
    if (text.empty()) return "an empty file";
    try {
        FirstLook look(text);
        Json::sax_parse(text.begin(), text.end(), &look);
        // The parser takes a NUL byte for the end of its input: whatever follows
        // one would go unread, so the file is refused there.
        if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
            return placeOfByte(text, nul) + ": the file goes on after its JSON ends (a NUL byte" +
                   (nul + 2 < text.size()    ? " and " + std::to_string(text.size() - nul - 1) + " bytes more"
                    : nul + 2 == text.size() ? " and 1 byte more"
                                             : "") +
                   ")";
        read(Json::parse(text.begin(), text.end()));
        return {};
    } catch (const nlohmann::json::exception& e) {
        return parseMessage(e);
    } catch (const NumberTooLarge& n) {
        return n.place + ": the number " + n.number + " is too large to read";
    } catch (const TooDeep&) {
        return placeOfLevel(text, kMaxNesting + 1) + ": lists and objects nest deeper than " +
               std::to_string(kMaxNesting) + " levels";
    } catch (const DuplicateKey& d) {
        return "the key \"" + d.key + "\" is given twice in one object";
    } catch (const Refused& r) {
        const std::string place = r.placed ? placeOfValue(text, r.where) : std::string();
        return (r.where.empty() ? "the file " : r.where + ": ") + r.what + (place.empty() ? "" : " (" + place + ")");
    }
}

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

}  // namespace vek::json_reading

namespace vek {

std::string wholeNumberRange(long long low, long long high, std::string_view unit)
{
    return "a whole number " + (unit.empty() ? std::string() : "of " + std::string(unit) + " ") + "from " +
           std::to_string(low) + " to " + std::to_string(high);
}

std::string utf8Fault(std::string_view text)
{
    const auto at = notUtf8At(text);
    if (!at) return {};
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(text[*at]));
    return std::string("is not UTF-8 text (byte ") + byte + " at byte " + std::to_string(*at + 1) + ")";
}

std::string plainTextFault(std::string_view text)
{
    if (std::string fault = utf8Fault(text); !fault.empty()) return fault + "; names and marks are plain text";
    for (const unsigned char c : text)
        if (c < 0x20 || c == 0x7f) {
            char code[8];
            std::snprintf(code, sizeof code, "U+%04X", c);
            return std::string("holds the control character ") + code + "; names and marks are plain text";
        }
    return {};
}

}  // namespace vek
