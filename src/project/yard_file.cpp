// The yard file: the bars a yard holds and the log of the takes from it.
#include <cstdio>

#include "files/whole_file.h"
#include "project/json_reading.h"
#include "project/project.h"
#include "project/yard.h"

namespace vek {

using namespace json_reading;

namespace {

// Reads one bar for three places: the yard's own list and a take's `out` and `in`. `remnant` is
// true for `in` alone. The first fault found throws Refused with the path of the key, so a bar is
// returned whole or not at all.
YardBar readYardBar(const Json& j, const std::string& where, bool remnant)
{
    ObjectReader b(j, where, {"diameter", "length", "count", "offcut"});
    YardBar bar;
    bar.diameter = wholeNumber(b.require("diameter"), b.at("diameter"), 1, 100);
    if (!isBarDiameter(bar.diameter))
        throw Refused{b.at("diameter"), std::to_string(bar.diameter) + " is not a bar diameter"};
    bar.length = wholeNumber(b.require("length"), b.at("length"), 1, kMaxLength);
    // A null count leaves the optional empty, which stands for as many as needed; 0 is refused by
    // the range, so it can't be used to mean none left.
    if (const Json& c = b.require("count"); !c.is_null()) bar.count = wholeNumber(c, b.at("count"), 1, kMaxYardCount);
    if (const Json* f = b.find("offcut")) {
        if (!f->is_boolean()) throw Refused{b.at("offcut"), "must be true or false, not " + describe(*f)};
        bar.offcut = f->get<bool>();
    }
    // Remnants are kept from cuts that happened: there is always a number of them.
    if (bar.offcut && !bar.count) throw Refused{b.at("count"), "remnants (offcut: true) need a count, not null"};
    // A missing `offcut` reads as false, so a bar in a take's `in` list has to carry the mark
    // explicitly.
    if (remnant && !bar.offcut) throw Refused{b.at("offcut"), "must be true: only remnants are kept by a take"};
    return bar;
}

// An empty list is accepted, and bars of the same kind may stand twice here, unlike in the yard's
// own list.
std::vector<YardBar> readTakenBars(const Json& j, const std::string& where, bool remnants)
{
    if (!j.is_array()) throw Refused{where, "must be a list, not " + describe(j)};
    std::vector<YardBar> bars;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        bars.push_back(readYardBar(j[i], at, remnants));
        // readYardBar lets a null count through for a bar that is not a remnant. A take records
        // what was really cut, so an open count is refused here.
        if (!bars.back().count) throw Refused{at + ".count", "must be a whole number, not null"};
    }
    return bars;
}

// A take of a version 2 log has no id: it gets one from what it holds, the
// same at every read, so that it can still be named to be put back.
std::string derivedId(const YardTake& t)
{
    // The start value and the multiplier must stay as they are: another value would give version 2
    // takes other ids than those already noted or stored.
    unsigned long long hash = 1469598103934665603ULL;
    for (const std::string* s : {&t.project, &t.file, &t.time}) {
        // Without the cast, a byte above 0x7f would be negative where char is signed, and the id
        // would differ between platforms.
        for (const char c : *s) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        // Closes each text with a byte that UTF-8 never uses, so "ab" then "c" hashes differently
        // from "a" then "bc".
        hash = (hash ^ 0xffu) * 1099511628211ULL;
    }
    char id[24];
    // The low 48 bits make 12 hex digits; with "v2-" and the closing zero that is 16 of the 24
    // bytes.
    std::snprintf(id, sizeof id, "v2-%012llx", hash & 0xffffffffffffULL);
    return id;
}

YardTake readYardTake(const Json& j, const std::string& where, int version)
{
    ObjectReader o(j, where, {"id", "project", "file", "path", "time", "out", "in"});
    YardTake take;
    if (version >= 3) {
        take.id = plainText(o.require("id"), o.at("id"));
        if (take.id.empty() || take.id.size() > 64) throw Refused{o.at("id"), "must be 1 to 64 characters"};
        take.path = plainText(o.require("path"), o.at("path"));
    } else {
        // Both names are in the reader's list of keys above, so an older file that holds them has
        // to be refused by hand.
        for (const char* key : {"id", "path"})
            if (o.find(key))
                throw Refused{o.at(key), "is a key of version 3: the file says version " + std::to_string(version)};
    }
    take.project = plainText(o.require("project"), o.at("project"));
    take.file = plainText(o.require("file"), o.at("file"));
    take.time = plainText(o.require("time"), o.at("time"));
    take.out = readTakenBars(o.require("out"), o.at("out"), false);
    take.in = readTakenBars(o.require("in"), o.at("in"), true);
    // Comes after the fields are read, because the id is made from project, file and time.
    if (version < 3) take.id = derivedId(take);
    return take;
}

Yard readYardJson(const Json& j)
{
    ObjectReader o(j, "", {"format", "version", "bars", "takes"});
    if (text(o.require("format"), "format") != "vek-yard") throw Refused{"format", "must be \"vek-yard\""};
    // The range is wide on purpose: version 4 passes here and gets the clearer refusal below, "4
    // is not a version this Vek reads (1 to 3)".
    const int version = wholeNumber(o.require("version"), "version", 0, 1 << 30);
    if (version < 1 || version > kYardVersion)
        throw Refused{"version", std::to_string(version) + " is not a version this Vek reads (1 to " +
                                     std::to_string(kYardVersion) + ")"};
    const Json& bars = o.require("bars");
    if (!bars.is_array()) throw Refused{"bars", "must be a list, not " + describe(bars)};
    Yard yard;
    // The count is not part of the key: 16 mm bars of 600 cm listed with 5 and again with 7 are
    // refused, while remnants of that same size may stand beside them.
    std::set<std::tuple<int, int, bool>> seen;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const std::string where = "bars[" + std::to_string(i) + "]";
        const YardBar bar = readYardBar(bars[i], where, false);
        if (!seen.insert({bar.diameter, bar.length, bar.offcut}).second)
            throw Refused{where, "gives the bars of \u00d8" + std::to_string(bar.diameter) + ", " +
                                     std::to_string(bar.length) + " cm" + (bar.offcut ? " (remnants)" : "") +
                                     " a second time"};
        yard.bars.push_back(bar);
    }
    // The key may be missing, as writeYard leaves it out when the log is empty.
    if (const Json* takes = o.find("takes")) {
        if (version < 2) throw Refused{"takes", "is a key of version 2: the file says version 1"};
        if (!takes->is_array()) throw Refused{"takes", "must be a list, not " + describe(*takes)};
        std::set<std::string> ids;
        for (std::size_t i = 0; i < takes->size(); ++i) {
            const std::string where = "takes[" + std::to_string(i) + "]";
            yard.takes.push_back(readYardTake((*takes)[i], where, version));
            if (!ids.insert(yard.takes.back().id).second)
                throw Refused{where + ".id", "\"" + yard.takes.back().id + "\" is the id of an earlier take"};
        }
    }
    return yard;
}

}  // namespace

YardFileRead readYardFile(const std::string& path)
{
    files::FileRead file = files::readWholeFile(path, "a yard");
    if (!file.bytes) return {std::nullopt, {}, file.error};
    YardRead read = readYard(*file.bytes);
    // If the text is refused, its bytes are still returned beside the error. They are moved only
    // now because readYard works on a view of them.
    return {std::move(read.yard), std::move(*file.bytes), std::move(read.error)};
}

YardRead readYard(std::string_view text)
{
    std::optional<Yard> yard;
    // `yard` is assigned only once readYardJson returns, so a refusal halfway leaves it empty
    // rather than partly filled.
    std::string error = readJsonText(text, [&yard](const Json& j) { yard = readYardJson(j); });
    return {std::move(yard), std::move(error)};
}

namespace {

Json yardBarJson(const YardBar& b)
{
    // The count is written even when null, since the reader requires the key; `offcut` is written
    // only when true, its absence reading as false.
    Json bar = {{"diameter", b.diameter}, {"length", b.length}, {"count", nullptr}};
    if (b.count) bar["count"] = *b.count;
    if (b.offcut) bar["offcut"] = true;
    return bar;
}

Json takeJson(const YardTake& t)
{
    // The lists start as arrays so that an empty one is written as [], not as null, which
    // readTakenBars refuses.
    Json take = {{"id", t.id},     {"project", t.project}, {"file", t.file},     {"path", t.path},
                 {"time", t.time}, {"out", Json::array()}, {"in", Json::array()}};
    for (const YardBar& b : t.out) take["out"].push_back(yardBarJson(b));
    for (const YardBar& b : t.in) take["in"].push_back(yardBarJson(b));
    return take;
}

}  // namespace

std::string yardTakeJson(const YardTake& take)
{
    // The -1 keeps the JSON on one line, and line breaks within texts are escaped. Bytes that are
    // not UTF-8 are replaced instead of throwing. No newline is added: the archive's reader skips
    // a last line without one.
    return takeJson(take).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::size_t loggedBytes(const YardTake& take)
{
    std::string out;
    // The indent is that of a take inside the file's list: four spaces, a comma and a newline are
    // the 6 added below.
    writeJson(takeJson(take), "    ", out);
    return out.size() + 6;  // its indent, the comma and the line's end
}

std::string yardJson(const Yard& yard)
{
    Json j;
    j["bars"] = Json::array();
    for (const YardBar& b : yard.bars) j["bars"].push_back(yardBarJson(b));
    // Unlike in the yard file, the list is present even when empty.
    j["takes"] = Json::array();
    for (const YardTake& t : yard.takes) j["takes"].push_back(takeJson(t));
    std::string out;
    writeJson(j, "", out);
    return out + "\n";
}

YardArchiveRead readYardArchive(std::string_view text)
{
    YardArchiveRead read;
    std::set<std::string> ids;
    std::size_t line = 0;
    while (!text.empty()) {
        ++line;
        const std::size_t end = text.find('\n');
        // The newline is what marks a line as finished, so a last line without it is dropped even
        // if its JSON is complete.
        if (end == std::string_view::npos) break;  // cut short: that write never finished
        const std::string_view one = text.substr(0, end);
        text.remove_prefix(end + 1);
        // Blank lines are skipped but still counted, so the number in an error matches the file.
        if (one.empty()) continue;
        std::optional<YardTake> take;
        const std::string error = readJsonText(one,
                                               [&take](const Json& j) { take = readYardTake(j, "", kYardVersion); });
        if (!error.empty()) {
            // The takes read before the bad line stay in the result, so `error` has to be checked
            // before they are used as the full archive.
            read.error = "line " + std::to_string(line) + ": " + error;
            return read;
        }
        // The first take with an id wins; a later one is passed over without an error, where the
        // yard file's log refuses it.
        if (ids.insert(take->id).second) read.takes.push_back(std::move(*take));
    }
    return read;
}

std::string writeYard(const Yard& yard)
{
    Json j;
    j["format"] = "vek-yard";
    // A yard read from an older file is written as the newest version, which stores the ids
    // derived for version 2 takes.
    j["version"] = kYardVersion;
    j["bars"] = Json::array();
    for (const YardBar& b : yard.bars) j["bars"].push_back(yardBarJson(b));
    if (!yard.takes.empty()) {
        j["takes"] = Json::array();
        for (const YardTake& t : yard.takes) j["takes"].push_back(takeJson(t));
    }
    std::string out;
    writeJson(j, "", out);
    return out + "\n";
}

}  // namespace vek
