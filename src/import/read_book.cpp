// The files a sheet comes in: CSV (comma, semicolon or tab; UTF-8 or a Windows
// code page through glibc's iconv), ods through liborcus's ods filter (the
// reader LibreOffice itself uses), and xlsx from its parts with liborcus's zip
// reader and XML parser (below, why), into the cells of member_sheet.h.
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <charconv>
#include <map>
#include <memory>
#include <stdexcept>

#include <orcus/sax_parser.hpp>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include "files/number_text.h"
#include "files/whole_file.h"
#include "import/import.h"
#include "input/beam_input.h"
#include "project/project.h"

namespace vek::import {

// The match is exact, so "UTF-8" or "cp1252" gives nullopt. Encoding::automatic has no name here.
std::optional<Encoding> encodingNamed(std::string_view name)
{
    if (name == "utf-8") return Encoding::utf8;
    if (name == "1252") return Encoding::cp1252;
    if (name == "1254") return Encoding::cp1254;
    if (name == "1256") return Encoding::cp1256;
    return std::nullopt;
}

namespace {

// The most columns a sheet's cell is taken from; beyond, the file is refused.
constexpr int kMaxColumns = 1024;

// The number is spelled out, not taken from kMaxRows, so a change of that constant needs one here
// too.
std::string rowsLimit() { return "more than 100,000 rows"; }

// ---- CSV ------------------------------------------------------------------

const char* codePageName(Encoding e)
{
    switch (e) {
    case Encoding::cp1254: return "1254";
    case Encoding::cp1256: return "1256";
    // csvFromBytes settles UTF-8 and the automatic choice before it asks for a name, so only 1252
    // itself arrives here from it.
    default: return "1252";
    }
}

// The bytes of a Windows code page as UTF-8, or why not.
std::optional<std::string> fromCodePage(std::string_view bytes, Encoding e, std::string& error)
{
    const std::string from = std::string("CP") + codePageName(e);
    iconv_t cd = ::iconv_open("UTF-8", from.c_str());
    // iconv_open reports failure as -1 cast to its handle type, not as null. There is nothing to
    // close then.
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        error = "cannot be read: this system has no converter for code page " + std::string(codePageName(e));
        return std::nullopt;
    }
    // A byte of these code pages becomes at most three bytes of UTF-8, as 0x80, the euro sign,
    // becomes E2 82 AC in 1252. With room for that, one call of iconv converts the whole text and
    // never stops for lack of space.
    std::string out(bytes.size() * 3 + 4, '\0');
    // iconv's signature asks for a pointer to non-const input, though it only moves the pointer
    // and leaves the bytes as they are.
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* to = out.data();
    std::size_t toLeft = out.size();
    const std::size_t r = ::iconv(cd, &in, &inLeft, &to, &toLeft);
    ::iconv_close(cd);
    if (r == static_cast<std::size_t>(-1)) {
        // iconv stops at the byte it cannot convert and leaves inLeft counting from there, so the
        // difference is that byte's offset from 0. The message counts from 1.
        const std::size_t at = bytes.size() - inLeft;
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(bytes[at]));
        error = std::string("is not text of Windows code page ") + codePageName(e) + " (byte " + hex + " at byte " +
                std::to_string(at + 1) + " is no character of it)";
        return std::nullopt;
    }
    out.resize(out.size() - toLeft);
    return out;
}

// A CSV's records as cells of text. The separator is the one its first record
// holds most of outside quotes: a tab, a semicolon (then decimals are written
// with a comma) or a comma.
BookRead csvBook(std::string text)
{
    BookRead read;
    char separator = ',';
    {
        // Counts over the first record only, up to a line feed outside quotes. A doubled quote
        // flips the state twice and so leaves it unchanged. With L1;L2;"a,b" there are two
        // semicolons and no comma, so the semicolon wins. A tab wins its ties, and a comma wins a
        // tie with the semicolon.
        std::size_t tabs = 0, semicolons = 0, commas = 0;
        bool quoted = false;
        for (char c : text) {
            if (c == '"') quoted = !quoted;
            if (quoted) continue;
            if (c == '\n') break;
            tabs += c == '\t';
            semicolons += c == ';';
            commas += c == ',';
        }
        if (tabs > 0 && tabs >= semicolons && tabs >= commas)
            separator = '\t';
        else if (semicolons > commas)
            separator = ';';
    }
    Grid g;
    g.decimalComma = separator == ';';
    std::vector<Cell> row;
    std::string field;
    bool fieldQuoted = false;
    const auto endField = [&] {
        Cell cell;
        // A quoted empty field ("") becomes a text cell with no characters, while a field with
        // nothing between its separators stays Kind::empty.
        if (!field.empty() || fieldQuoted) cell = Cell{Cell::Kind::text, std::move(field)};
        if (cell.text.empty() && !fieldQuoted) cell.kind = Cell::Kind::empty;
        row.push_back(std::move(cell));
        // The field may have been moved from, which leaves its value unspecified, so it has to be
        // cleared before the next one is gathered.
        field.clear();
        fieldQuoted = false;
    };
    // The field still open belongs to the row, so it is ended first. A blank line thus gives a row
    // with one empty cell, and later rows keep their numbers.
    const auto endRow = [&] {
        endField();
        g.rows.push_back(std::move(row));
        row.clear();
    };
    const std::size_t n = text.size();
    std::size_t i = 0;
    bool atFieldStart = true;
    while (i < n) {
        const char c = text[i];
        if (atFieldStart && c == '"') {
            // The place is noted at the opening quote, because a missing closing quote is only
            // noticed at the end of the text. In the second field of the third record, g.rows
            // holds 2 rows and row 1 cell, so the message says row 3, column B.
            const std::size_t opened = g.rows.size() + 1;
            const std::size_t column = row.size();
            fieldQuoted = true;
            ++i;
            for (;;) {
                if (i >= n) {
                    read.error = "row " + std::to_string(opened) + ", column " + columnLetters(int(column)) +
                                 ": a quoted field that never ends (its closing quote is missing)";
                    return read;
                }
                if (text[i] == '"') {
                    // Two quotes in a row stand for one character: "a""b" reads as a"b. Separators
                    // and line breaks between the quotes are kept as part of the field.
                    if (i + 1 < n && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
            // The field has begun, so a further quote in it is an ordinary character: "a"b" reads
            // as ab".
            atFieldStart = false;
            continue;  // what follows the closing quote up to the separator is kept too
        }
        if (c == separator) {
            endField();
            atFieldStart = true;
        } else if (c == '\n' || c == '\r') {
            endRow();
            // Checked as each row ends, so that a file far too long is refused before the rest of
            // it is turned into cells. Exactly kMaxRows rows still pass.
            if (g.rows.size() > kMaxRows) {
                read.error = "holds " + rowsLimit();
                return read;
            }
            // A CR and LF together end one row, not two. A CR alone ends a row as well.
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
            atFieldStart = true;
        } else {
            field += c;
            atFieldStart = false;
        }
        ++i;
    }
    // Stores a last row that has no line break after it. After a final line break nothing is
    // pending and no empty row is added. A text ending in a separator still has its row open: "a,"
    // gives two cells. An empty text leaves the sheet without rows.
    if (!atFieldStart || !row.empty() || !field.empty() || fieldQuoted) endRow();
    if (g.rows.size() > kMaxRows) {
        read.error = "holds " + rowsLimit();
        return read;
    }
    read.sheets.push_back(std::move(g));
    return read;
}

BookRead csvFromBytes(std::string_view bytes, Encoding encoding)
{
    BookRead read;
    std::string text;
    // The byte order mark is left out of both the check and the text, or it would become part of
    // the first heading.
    const bool bom = bytes.substr(0, 3) == "\xEF\xBB\xBF";
    const bool utf8 = !notUtf8At(bom ? bytes.substr(3) : bytes);
    // In automatic mode, bytes that are valid UTF-8 are taken as such, and plain ASCII is among
    // them. A code page asked for by name is used without regard to that check, while UTF-8 asked
    // for by name is refused when the bytes do not bear it out.
    if (encoding == Encoding::utf8 || (encoding == Encoding::automatic && utf8)) {
        if (!utf8) {
            read.error = utf8Fault(bytes);
            return read;
        }
        text = std::string(bom ? bytes.substr(3) : bytes);
    } else {
        // The automatic choice falls back on 1252, which is a guess. That is why the warning names
        // the page and, in this case only, the option that picks another.
        const Encoding page = encoding == Encoding::automatic ? Encoding::cp1252 : encoding;
        std::string error;
        std::optional<std::string> decoded = fromCodePage(bytes, page, error);
        if (!decoded) {
            read.error = error;
            return read;
        }
        text = std::move(*decoded);
        read.warnings.push_back(std::string("the file is not UTF-8: read as Windows code page ") + codePageName(page) +
                                (encoding == Encoding::automatic ? " (choose another with --encoding)" : ""));
    }
    BookRead csv = csvBook(std::move(text));
    // csvBook starts a BookRead of its own, so the note about the code page has to be carried
    // over. It goes first and is kept even when the records hold an error.
    csv.warnings.insert(csv.warnings.begin(), read.warnings.begin(), read.warnings.end());
    return csv;
}

// ---- workbooks ------------------------------------------------------------

// A number format's code that shows a date or a time: a d, m, y, h or s
// outside quotes and brackets ("[Red]", "[$-409]").
bool dateCode(std::string_view code)
{
    // One pass that stops at the first date letter. "yyyy-mm-dd" is a date at its first y. In
    // 0.00" days" the letters are quoted, in [Red]0.00 they are in brackets, and "General" holds
    // none of them, so these three are numbers.
    bool quoted = false, bracket = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '\\') {
            // A backslash shows the next character as it stands, so that one is skipped too: in
            // 0\d the d is no day.
            ++i;
            continue;
        }
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '[') bracket = true;
        if (c == ']') bracket = false;
        if (bracket) continue;
        if (std::string_view("dmyhsDMYHS").find(c) != std::string_view::npos) return true;
    }
    return false;
}

// A date's serial number as a spreadsheet counts it (days from 1899-12-30) as
// "2024-03-01", for the message that refuses it.
std::string serialDate(std::string_view serial)
{
    // from_chars stops at the decimal point, so 45352.5 counts as day 45352 and the time of day is
    // dropped. Text that does not begin with a number leaves 0 days.
    long long days = 0;
    std::from_chars(serial.data(), serial.data() + serial.size(), days);
    // Days from 1970-01-01 to the civil date (H. Hinnant's algorithm).
    const long long z = days - 25569 + 719468;
    // z counts from 1 March of year 0, so a leap day comes last in its year. An era is 400 years,
    // or 146097 days, and the subtraction makes a negative z round down, not towards zero. For
    // serial 45352, z is 739251, era 5, doe 8766, yoe 24 and doy 0, which gives 2024-03-01.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months are counted from March as 0, so January and February are 10 and 11. They belong to
    // the next calendar year, which is why y adds one when m is at most 2.
    const long long mp = (5 * doy + 2) / 153;
    const long long d = doy - (153 * mp + 2) / 5 + 1;
    const long long m = mp < 10 ? mp + 3 : mp - 9;
    const long long y = yoe + era * 400 + (m <= 2);
    char text[64];  // room for any three numbers: a serial far out of range still prints whole
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", y, m, d);
    return text;
}

// Spreadsheet built-in number formats that show a date or a time.
bool builtinDate(std::size_t id) { return (id >= 14 && id <= 22) || (id >= 45 && id <= 47); }

// A sheet that grows as its cells arrive, in whatever order. Places not set stay Kind::empty, and
// rows may differ in length. Once tooMany is set it stays set, and the callers then refuse the
// whole sheet, not just the cells beyond the limit.
struct Cells {
    std::vector<std::vector<Cell>> rows;
    bool tooMany = false;

    // Makes room for a place and returns its cell. A negative place is ignored, and one beyond the
    // limits sets tooMany; both give null. The pointer holds only until the next call, since a
    // resize may move the cells.
    Cell* at(long long row, long long col)
    {
        if (row < 0 || col < 0) return nullptr;
        if (static_cast<std::size_t>(row) >= kMaxRows || col >= kMaxColumns) {
            tooMany = true;
            return nullptr;
        }
        if (rows.size() <= static_cast<std::size_t>(row)) rows.resize(static_cast<std::size_t>(row) + 1);
        auto& r = rows[static_cast<std::size_t>(row)];
        if (r.size() <= static_cast<std::size_t>(col)) r.resize(static_cast<std::size_t>(col) + 1);
        return &r[static_cast<std::size_t>(col)];
    }
    void set(long long row, long long col, Cell::Kind kind, std::string text)
    {
        if (Cell* c = at(row, col)) *c = Cell{kind, std::move(text)};
    }
};

// ---- xlsx and ods through liborcus's zip and XML parsers -------------------
//
// Both are read here from their parts, with liborcus's zip reader and SAX
// parser, not through liborcus's xlsx and ods filters: the xlsx filter (0.17)
// reads no part a workbook names by an absolute path and drops cells of inline
// strings, and openpyxl writes both (Target="/xl/worksheets/sheet1.xml",
// t="inlineStr"), so such a workbook came out empty; the ods filter, built with
// its assertions, ends the program on a malformed styles element in content.xml
// (found by fuzz/import_fuzz.cpp), where a file must only be refused.

std::uint32_t little32(std::string_view b, std::size_t at)
{
    // Each byte goes through unsigned char, because a plain char may be signed and 0xFF would then
    // fill all the higher bits. There is no bounds check here: the caller must know that four
    // bytes follow at.
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t little16(std::string_view b, std::size_t at)
{
    // As little32, for two bytes; the caller answers for the bounds here too.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// The most a workbook's part may hold unpacked, and all its parts together:
// a zip of 64 MiB could otherwise unpack to many gigabytes.
constexpr std::uint64_t kMaxPart = std::uint64_t{256} << 20;
// The message in unpackedTooLarge spells out both limits, so it has to change with them.
constexpr std::uint64_t kMaxParts = std::uint64_t{1} << 30;

// Why the zip's table of contents forbids unpacking it; empty when it may be.
std::string unpackedTooLarge(std::string_view b)
{
    // Works on the sizes the archive declares, before anything is unpacked: it finds the end
    // record, follows it to the table of contents, and adds up the entries one by one.
    constexpr std::uint32_t kEnd = 0x06054b50, kEntry = 0x02014b50;
    if (b.size() < 22) return "is a zip archive cut short";
    // The end record is 22 bytes long and may be followed by a comment of up to 65535 bytes. The
    // search therefore runs backwards from the last place the record can start and goes no further
    // than such a comment allows. The size check above keeps this subtraction from wrapping.
    std::size_t end = b.size() - 22;
    const std::size_t least = b.size() > 22 + 65535 ? b.size() - 22 - 65535 : 0;
    while (end > least && little32(b, end) != kEnd) --end;
    // The loop also ends when it reaches its lowest place, so the signature has to be tested once
    // more.
    if (little32(b, end) != kEnd) return "is a zip archive without its table of contents";
    // The end record holds the number of entries at byte 10 and the table's offset in the file at
    // byte 16.
    const std::size_t entries = little16(b, end + 10);
    std::size_t at = little32(b, end + 16);
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < entries; ++i) {
        // The fixed part of an entry is 46 bytes, so this one check covers the fields read from it
        // below, the last of which ends at byte 46.
        if (at + 46 > b.size() || little32(b, at) != kEntry)
            return "is a zip archive whose table of contents is broken";
        // The sizes the entry's own header gives count too: the zip reader takes those.
        std::uint64_t size = little32(b, at + 24);
        // Offset of the entry's own header, which has a fixed part of 30 bytes and is checked the
        // same way before it is read.
        const std::size_t local = little32(b, at + 42);
        if (local + 30 > b.size() || little32(b, local) != 0x04034b50)
            return "is a zip archive whose table of contents is broken";
        // Takes the largest of the table's unpacked size and the own header's unpacked and packed
        // sizes, so a small number in one place cannot hide a large one in another.
        size = std::max<std::uint64_t>({size, little32(b, local + 22), little32(b, local + 18)});
        total += size;
        // Tested at each entry, so the sum never grows far past its limit. Five parts of 200 MiB
        // make 1000 MiB and pass; a sixth makes 1200 MiB and is refused, though no part alone is
        // too large.
        if (size > kMaxPart || total > kMaxParts || size == 0xFFFFFFFF)
            return "unpacks to more than a sheet may hold (256 MiB a part, 1 GiB in all)";
        // The name, the extra field and the comment follow the fixed part, and their lengths stand
        // at bytes 28, 30 and 32. An entry named xl/workbook.xml with neither of the other two
        // takes 46 + 15 = 61 bytes.
        at += 46 + std::size_t{little16(b, at + 28)} + little16(b, at + 30) + little16(b, at + 32);
    }
    return {};
}

// Drops the namespace prefix, which each writer may choose for itself: "table:table-cell" becomes
// "table-cell". Elements and attributes are compared by this name throughout.
std::string_view localName(std::string_view name)
{
    const auto colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Calls `element(name, attributes)` at each element's start and `text` for its characters, `close` at its end.
struct XmlWalk {
    // The parser reports an element's attributes before its start. They gather in the map below,
    // are handed to open together with the name, and are then cleared, so that none reaches the
    // next element. A callback left unset is skipped.
    std::function<void(std::string_view, const std::map<std::string, std::string>&)> open;
    std::function<void(std::string_view)> close;
    std::function<void(std::string_view)> text;
    std::map<std::string, std::string> attributes;

    void doctype(const orcus::sax::doctype_declaration&) {}
    void start_declaration(std::string_view) {}
    // The XML declaration's version and encoding arrive as attributes too. Without this they would
    // be handed to the first element.
    void end_declaration(std::string_view) { attributes.clear(); }
    void start_element(const orcus::sax::parser_element& e)
    {
        if (open) open(e.name, attributes);
        attributes.clear();
    }
    void end_element(const orcus::sax::parser_element& e)
    {
        if (close) close(e.name);
    }
    // The flag says whether the characters lie in a temporary buffer. It can be ignored because
    // the callbacks append them to strings of their own and keep no view. One run of text may come
    // in several calls.
    void characters(std::string_view v, bool)
    {
        if (text) text(v);
    }
    void attribute(const orcus::sax::parser_attribute& a)
    {
        // The prefix stays in the key, so that two attributes differing only in it do not
        // overwrite each other; attr leaves it out when it looks one up.
        attributes[a.ns.empty() ? std::string(a.name) : std::string(a.ns) + ":" + std::string(a.name)] = std::string(
            a.value);
    }
    void parse(const std::vector<unsigned char>& xml)
    {
        // Malformed XML makes the parser throw. Nothing here catches it, so it passes through the
        // readers to workbook, which turns it into a refusal.
        orcus::sax_parser<XmlWalk> parser(reinterpret_cast<const char*>(xml.data()), xml.size(), *this);
        parser.parse();
    }
};

// A missing attribute and an empty one both give an empty string. Callers build on that: a cell
// without a style number gets style 0 from strtoul.
std::string attr(const std::map<std::string, std::string>& a, const char* name)
{
    for (const auto& [key, value] : a)
        if (localName(key) == name) return value;
    return {};
}

// Gives access to a zip's parts by name, for ods files as well as xlsx. It is built on a pointer
// to the bytes, so these have to outlive it. A broken archive makes the constructor throw, which
// is why workbook builds it inside its try block.
class XlsxParts {
public:
    explicit XlsxParts(std::string_view bytes)
        : stream_(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), zip_(&stream_)
    {
        zip_.load();
    }
    std::optional<std::vector<unsigned char>> part(const std::string& name) const
    {
        std::vector<unsigned char> buf;
        // A missing part is no error at this level. The readers go on without relationships,
        // shared strings or styles, but refuse the file when the workbook, the content or a chosen
        // sheet is missing.
        if (!zip_.read_file_entry(name, buf)) return std::nullopt;
        if (!buf.empty() && buf.back() == 0) buf.pop_back();  // the reader ends what it unpacks with a NUL
        return buf;
    }
    // The targets of a part's relationships, by their id, as part names.
    std::map<std::string, std::pair<std::string, std::string>> relations(const std::string& of) const
    {
        // The relationships of a part lie in a _rels folder beside it: those of "xl/workbook.xml"
        // in "xl/_rels/workbook.xml.rels". An empty name gives "_rels/.rels", the relationships of
        // the whole package.
        const auto slash = of.rfind('/');
        const std::string dir = slash == std::string::npos ? "" : of.substr(0, slash + 1);
        const std::string rels = dir + "_rels/" + of.substr(slash == std::string::npos ? 0 : slash + 1) + ".rels";
        std::map<std::string, std::pair<std::string, std::string>> out;
        const auto xml = part(rels);
        if (!xml) return out;
        XmlWalk walk;
        walk.open = [&](std::string_view name, const std::map<std::string, std::string>& a) {
            if (localName(name) != "Relationship") return;
            std::string target = attr(a, "Target");
            // A target with a leading slash counts from the package's root, any other from the
            // part's own folder. From xl/workbook.xml, both "/xl/worksheets/sheet1.xml" and
            // "worksheets/sheet1.xml" become "xl/worksheets/sheet1.xml", the form in which the zip
            // names its entries.
            if (!target.empty() && target[0] == '/')
                target.erase(0, 1);
            else
                target = dir + target;
            // The type comes first and the target second; the readers match on the first and open
            // the second.
            out[attr(a, "Id")] = {attr(a, "Type"), target};
        };
        walk.parse(*xml);
        return out;
    }

private:
    // Has to stay before zip_: members are built in the order they are declared, and zip_ is given
    // this one's address.
    orcus::zip_archive_stream_blob stream_;
    orcus::zip_archive zip_;
};

// Used to match relationship types by their last segment, because the strict and the transitional
// form of the format put different prefixes before it.
bool endsWith(const std::string& s, std::string_view end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// A cell reference's row and column from 0 ("B7": 6, 1); -1 for none.
std::pair<long long, long long> cellPlace(std::string_view ref)
{
    // Letters are read in base 26 with A as 1. "AB12" gives col 1, then 1 * 26 + 2 = 28, and row
    // 12, so the result is 11, 27. Both are capped at 2^30, so a very long reference cannot
    // overflow; the capped value is still far beyond the limits of Cells, which then sets tooMany.
    long long col = 0, row = 0;
    std::size_t i = 0;
    for (; i < ref.size() && ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z')); ++i)
        col = std::min(col * 26 + ((ref[i] | 0x20) - 'a' + 1), 1LL << 30);
    const std::size_t digits = i;
    for (; i < ref.size() && ref[i] >= '0' && ref[i] <= '9'; ++i) row = std::min(row * 10 + (ref[i] - '0'), 1LL << 30);
    // Refuses a reference with characters left over ("B7:C9"), without letters ("7") or without
    // digits ("B").
    if (i != ref.size() || digits == 0 || digits == i) return {-1, -1};
    return {row - 1, col - 1};
}

// Which sheets are read: the members' (--sheet, else "Members", else the
// first) and "Loose bars" beside it; or why not.
std::vector<std::string> chosenSheets(const std::vector<std::string>& names, const ReadOptions& options,
                                      std::string& error)
{
    // Names are compared exactly, upper and lower case included.
    const auto has = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) != names.end(); };
    if (names.empty()) {
        error = "holds no sheet";
        return {};
    }
    std::string members;
    if (!options.sheet.empty()) {
        // A sheet asked for by name is never replaced by another. The message lists those there
        // are, so that the name can be corrected.
        if (!has(options.sheet)) {
            std::string all;
            for (const std::string& n : names) (all += all.empty() ? "" : ", ") += "\"" + n + "\"";
            error = "has no sheet named \"" + options.sheet + "\" (its sheets: " + all + ")";
            return {};
        }
        members = options.sheet;
    } else {
        members = has("Members") ? "Members" : names.front();
    }
    std::vector<std::string> chosen = {members};
    // The members' sheet always comes first in the result. The first test keeps "Loose bars" from
    // being read twice when it was itself chosen as the members' sheet.
    if (members != "Loose bars" && has("Loose bars")) chosen.emplace_back("Loose bars");
    return chosen;
}

struct XlsxSheet {
    std::string name;
    std::string part;
};

// The sheets of an xlsx in order, with their cells read for those `wanted` says.
BookRead xlsxBook(const XlsxParts& zip, const ReadOptions& options)
{
    // Goes from the package's relationships to the workbook part, and from there to the list of
    // sheets, the shared strings and the styles. These last two have to be complete before any
    // sheet is read, because its cells hold only indices into them.
    BookRead read;
    // The usual place, kept when the package's relationships name no other.
    std::string book = "xl/workbook.xml";
    for (const auto& [id, rel] : zip.relations(""))
        if (endsWith(rel.first, "/officeDocument")) book = rel.second;
    const auto bookXml = zip.part(book);
    if (!bookXml) return BookRead{{}, {}, "is a zip archive, but no xlsx or ods workbook"};
    const auto rels = zip.relations(book);
    std::vector<XlsxSheet> sheets;
    {
        XmlWalk walk;
        walk.open = [&](std::string_view name, const std::map<std::string, std::string>& a) {
            if (localName(name) != "sheet") return;
            const auto it = rels.find(attr(a, "id"));
            // A sheet whose relationship is not found stays in the list with an empty part name.
            // It can still be named in messages, and it matters only if it is chosen.
            sheets.push_back({attr(a, "name"), it == rels.end() ? std::string() : it->second.second});
        };
        walk.parse(*bookXml);
    }
    std::vector<std::string> strings;
    std::map<std::size_t, std::string> codes;
    std::vector<std::size_t> xfFormats;
    for (const auto& [id, rel] : rels) {
        if (endsWith(rel.first, "/sharedStrings")) {
            const auto xml = zip.part(rel.second);
            if (!xml) continue;
            XmlWalk walk;
            std::string current;
            // A string may be split into runs, each with its own <t>, and these are joined: runs
            // "2" and "Ø16" give "2Ø16". Phonetic hints (<rPh>) hold a <t> as well, but are no
            // part of the string, hence the second counter.
            int inText = 0, inPhonetic = 0;
            walk.open = [&](std::string_view name, const std::map<std::string, std::string>&) {
                const std::string_view n = localName(name);
                if (n == "si") current.clear();
                if (n == "t") ++inText;
                if (n == "rPh") ++inPhonetic;
            };
            walk.close = [&](std::string_view name) {
                const std::string_view n = localName(name);
                // Empty strings are stored too, since cells refer to a string by its position in
                // this list.
                if (n == "si") strings.push_back(current);
                if (n == "t") --inText;
                if (n == "rPh") --inPhonetic;
            };
            walk.text = [&](std::string_view t) {
                if (inText > 0 && inPhonetic == 0) current += t;
            };
            walk.parse(*xml);
        } else if (endsWith(rel.first, "/styles")) {
            const auto xml = zip.part(rel.second);
            if (!xml) continue;
            XmlWalk walk;
            bool inCellXfs = false;
            walk.open = [&](std::string_view name, const std::map<std::string, std::string>& a) {
                const std::string_view n = localName(name);
                if (n == "numFmt")
                    codes[std::strtoul(attr(a, "numFmtId").c_str(), nullptr, 10)] = attr(a, "formatCode");
                if (n == "cellXfs") inCellXfs = true;
                // A cell's style number counts the <xf> entries within <cellXfs> alone. Those in
                // other lists, such as <cellStyleXfs>, would shift every index after them.
                if (n == "xf" && inCellXfs) xfFormats.push_back(std::strtoul(attr(a, "numFmtId").c_str(), nullptr, 10));
            };
            walk.close = [&](std::string_view name) {
                if (localName(name) == "cellXfs") inCellXfs = false;
            };
            walk.parse(*xml);
        }
    }
    // Goes from a cell's style number to the format's id and from there to its code. A code given
    // in the file decides before the built-in ids do, and a style outside the list is no date.
    const auto isDate = [&](std::size_t xf) {
        if (xf >= xfFormats.size()) return false;
        const std::size_t id = xfFormats[xf];
        if (const auto it = codes.find(id); it != codes.end()) return dateCode(it->second);
        return builtinDate(id);
    };

    std::vector<std::string> names;
    for (const XlsxSheet& s : sheets) names.push_back(s.name);
    std::string error;
    // The pointers stay valid because sheets is not changed after this. The search below always
    // finds its sheet, since chosenSheets returns only names it was given, and of two sheets with
    // the same name it takes the first.
    std::vector<const XlsxSheet*> chosen;
    for (const std::string& name : chosenSheets(names, options, error))
        chosen.push_back(
            &*std::find_if(sheets.begin(), sheets.end(), [&](const XlsxSheet& s) { return s.name == name; }));
    if (!error.empty()) return BookRead{{}, {}, error};
    for (const XlsxSheet* s : chosen) {
        Cells cells;
        const auto xml = zip.part(s->part);
        if (!xml) return BookRead{{}, {}, "lacks the part of its sheet \"" + s->name + "\""};
        XmlWalk walk;
        // Place of the cell being read, from 0. The r attribute of a row or a cell may be left
        // out, and then it stands one after the last; starting from -1 puts the first at 0.
        long long row = -1, col = -1;
        std::string type, value, inline_;
        std::size_t style = 0;
        int inValue = 0, inInline = 0;
        bool formula = false, valueGiven = false;
        walk.open = [&](std::string_view name, const std::map<std::string, std::string>& a) {
            const std::string_view n = localName(name);
            if (n == "row") {
                const std::string r = attr(a, "r");
                row = r.empty() ? row + 1 : std::strtoll(r.c_str(), nullptr, 10) - 1;
                col = -1;
            } else if (n == "c") {
                const std::string r = attr(a, "r");
                const auto place = r.empty() ? std::pair<long long, long long>{row, col + 1} : cellPlace(r);
                // The cell's own reference decides the row as well, whatever its <row> said. One
                // that cannot be read gives -1, and the cell is dropped when it closes.
                row = place.first;
                col = place.second;
                type = attr(a, "t");
                style = std::strtoul(attr(a, "s").c_str(), nullptr, 10);
                value.clear();
                inline_.clear();
                formula = valueGiven = false;
            } else if (n == "f") {
                formula = true;
            } else if (n == "v") {
                ++inValue;
                // Tells an empty <v></v> from no <v> at all, which value alone cannot show.
                valueGiven = true;
            } else if (n == "is") {
                ++inInline;
            }
        };
        walk.close = [&](std::string_view name) {
            const std::string_view n = localName(name);
            if (n == "v") --inValue;
            if (n == "is") --inInline;
            // A cell is stored only when it closes, because its formula, value and inline text are
            // not all known before that.
            if (n != "c" || row < 0 || col < 0) return;
            const long long r = row, c = col;
            // A formula's value is the <v> after it; an empty one is an empty
            // text only for a formula of text (t="str"), as a spreadsheet saves one.
            if (formula && type != "inlineStr" && (!valueGiven || (value.empty() && type != "str"))) {
                cells.set(r, c, Cell::Kind::formula, {});
            } else if (type == "s") {
                // The value is an index into the shared strings. One beyond the end of the list
                // gives an empty text.
                const std::size_t i = std::strtoul(value.c_str(), nullptr, 10);
                cells.set(r, c, Cell::Kind::text, i < strings.size() ? strings[i] : std::string());
            } else if (type == "inlineStr") {
                cells.set(r, c, Cell::Kind::text, inline_);
            } else if (type == "str") {
                cells.set(r, c, Cell::Kind::text, value);
            } else if (type == "b") {
                cells.set(r, c, Cell::Kind::boolean, value == "1" ? "TRUE" : "FALSE");
            } else if (type == "e") {
                cells.set(r, c, Cell::Kind::error, value);
            } else if (type == "d") {
                // An ISO date may carry a time, as in 2024-03-01T00:00:00; the first ten
                // characters are the day.
                cells.set(r, c, Cell::Kind::date, value.substr(0, 10));
            } else if (!value.empty()) {
                // Reached by cells of plain numbers. One with no value never gets here, so a cell
                // that is merely formatted leaves the grid as it was. A number out of range for a
                // double, such as 1e999, is kept as text as it stands.
                double v = 0;
                const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
                const std::string text = ec == std::errc() ? shortestText(v) : value;
                // An xlsx stores a date as a plain number, and only the style tells the two apart:
                // 45352 under built-in format 14 becomes the date 2024-03-01, under a format of
                // 0.00 it stays a number.
                if (isDate(style))
                    cells.set(r, c, Cell::Kind::date, serialDate(text));
                else
                    cells.set(r, c, ec == std::errc() ? Cell::Kind::number : Cell::Kind::text, text);
            }
        };
        walk.text = [&](std::string_view t) {
            if (inValue > 0) value += t;
            if (inInline > 0) inline_ += t;
        };
        walk.parse(*xml);
        // The walk runs to its end even after the limit is passed, since Cells then merely ignores
        // what lies beyond it. The refusal therefore comes here.
        if (cells.tooMany)
            return BookRead{{}, {}, "sheet \"" + s->name + "\" holds " + rowsLimit() + " or more than 1,024 columns"};
        Grid g;
        g.name = s->name;
        g.rows = std::move(cells.rows);
        read.sheets.push_back(std::move(g));
    }
    return read;
}

// The ods's tables, in order, with the cells of those named in `wanted`.
struct OdsTable {
    std::string name;
    Cells cells;
};
std::vector<OdsTable> odsTables(const std::vector<unsigned char>& content, const std::vector<std::string>* wanted)
{
    // With `wanted` null it only collects the tables' names and stores no cells. Ods cells carry
    // no reference, so their places are counted from the order of rows and cells and from how
    // often each is repeated.
    std::vector<OdsTable> tables;
    XmlWalk walk;
    bool keep = false;
    long long row = -1, col = 0, rowsRepeated = 1, colsRepeated = 1;
    int inCell = 0, inText = 0, paragraphs = 0;
    Cell cell;
    std::string text;
    // A count that is missing, unreadable, zero or negative becomes `otherwise`.
    const auto number = [](const std::string& t, long long otherwise) {
        const long long n = std::strtoll(t.c_str(), nullptr, 10);
        return n > 0 ? n : otherwise;
    };
    walk.open = [&](std::string_view name, const std::map<std::string, std::string>& a) {
        const std::string_view n = localName(name);
        if (n == "table" && inCell == 0) {
            tables.push_back({attr(a, "name"), {}});
            // Tables not asked for are still walked and listed, but their cells are not stored.
            keep = wanted && std::find(wanted->begin(), wanted->end(), tables.back().name) != wanted->end();
            row = -1;
        } else if (n == "table-row" && inCell == 0) {
            ++row;
            col = 0;
            rowsRepeated = number(attr(a, "number-rows-repeated"), 1);
        } else if ((n == "table-cell" || n == "covered-table-cell") && inCell == 0) {
            ++inCell;
            colsRepeated = number(attr(a, "number-columns-repeated"), 1);
            text.clear();
            paragraphs = 0;
            const std::string type = attr(a, "value-type");
            // The number comes from the value attribute, not from the text on display, so rounding
            // and decimal commas play no part: a cell showing 50% holds 0.5.
            if (type == "float" || type == "percentage" || type == "currency") {
                const std::string v = attr(a, "value");
                double d = 0;
                const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
                cell = ec == std::errc() ? Cell{Cell::Kind::number, shortestText(d)} : Cell{Cell::Kind::text, v};
            } else if (type == "date") {
                cell = Cell{Cell::Kind::date, attr(a, "date-value").substr(0, 10)};
            } else if (type == "time") {
                // A time of day counts as a date too, as it does in an xlsx, where dateCode
                // accepts h and s.
                cell = Cell{Cell::Kind::date, attr(a, "time-value")};
            } else if (type == "boolean") {
                cell = Cell{Cell::Kind::boolean, attr(a, "boolean-value") == "true" ? "TRUE" : "FALSE"};
            } else if (type.empty() && !attr(a, "formula").empty()) {
                cell = Cell{Cell::Kind::formula, {}};  // a formula without its value
            } else {
                // The text itself is not known yet; it is gathered from the paragraphs and put in
                // when the cell closes.
                cell = Cell{type.empty() ? Cell::Kind::empty : Cell::Kind::text, {}};
            }
        } else if (inCell > 0 && n == "p") {
            // Adds a line break before each paragraph but the cell's first.
            if (paragraphs++) text += '\n';
            ++inText;
        } else if (inCell > 0 && inText > 0 && n == "s") {
            // An ods writes a run of spaces as one element with a count, since several in a row
            // would be collapsed. The cap keeps a huge count from filling memory.
            text.append(static_cast<std::size_t>(std::min(number(attr(a, "c"), 1), 1000LL)), ' ');
        } else if (inCell > 0 && inText > 0 && n == "tab") {
            text += '\t';
        } else if (inCell > 0 && inText > 0 && n == "line-break") {
            text += '\n';
        } else if (inCell > 0) {
            ++inCell;  // an element within the cell (an annotation's paragraphs are no part of its text)
            if (n == "annotation") inText -= 1000;
        }
    };
    walk.close = [&](std::string_view name) {
        const std::string_view n = localName(name);
        if (inCell > 1) {
            --inCell;
            if (n == "annotation") inText += 1000;
            return;
        }
        if (inCell == 1 && n == "p") {
            --inText;
            return;
        }
        if (inCell == 1 && (n == "table-cell" || n == "covered-table-cell")) {
            inCell = 0;
            // The characters gathered replace whatever a text cell held, including a number's
            // value that could not be read.
            if (cell.kind == Cell::Kind::text) cell.text = text;
            // Empty cells are not stored. A sheet often ends in blank cells or rows repeated up to
            // the program's last one, and storing those would set tooMany for an ordinary file.
            if (keep && cell.kind != Cell::Kind::empty && !(cell.kind == Cell::Kind::text && cell.text.empty()))
                for (long long r = 0; r < rowsRepeated; ++r)
                    for (long long c = 0; c < colsRepeated; ++c) {
                        // A cell with content is written to every place it is repeated in: 3
                        // columns in a row repeated twice make 6 cells. The check after it ends
                        // the loops at once, as a count may run to billions.
                        tables.back().cells.set(row + r, col + c, cell.kind, cell.text);
                        if (tables.back().cells.tooMany) return;
                    }
            // Skipped cells move the column on as well, so that the next cell lands where it
            // belongs.
            col += colsRepeated;
            return;
        }
        // The row's start has already counted one. A row at 4 repeated 3 times fills 4, 5 and 6,
        // so row moves on to 6 here and the next row starts at 7.
        if (n == "table-row" && inCell == 0) row += rowsRepeated - 1;
    };
    walk.text = [&](std::string_view t) {
        if (inCell > 0 && inText > 0) text += t;
    };
    walk.parse(content);
    return tables;
}

BookRead odsBook(const XlsxParts& zip, const ReadOptions& options)
{
    const auto content = zip.part("content.xml");
    if (!content) return BookRead{{}, {}, "is a zip archive, but no xlsx or ods workbook"};
    std::vector<std::string> names;
    // The content is parsed twice: once for the names, from which chosenSheets picks, and once
    // more to store the cells of the chosen tables.
    for (const OdsTable& t : odsTables(*content, nullptr)) names.push_back(t.name);
    std::string error;
    const std::vector<std::string> chosen = chosenSheets(names, options, error);
    if (!error.empty()) return BookRead{{}, {}, error};
    std::vector<OdsTable> tables = odsTables(*content, &chosen);
    BookRead read;
    // Follows the order of `chosen`, not that of the file, so the members' sheet comes first even
    // when "Loose bars" stands before it. The break takes the first of several tables with the
    // same name.
    for (const std::string& name : chosen)
        for (OdsTable& t : tables)
            if (t.name == name) {
                if (t.cells.tooMany)
                    return BookRead{
                        {}, {}, "sheet \"" + name + "\" holds " + rowsLimit() + " or more than 1,024 columns"};
                Grid g;
                g.name = name;
                g.rows = std::move(t.cells.rows);
                read.sheets.push_back(std::move(g));
                break;
            }
    return read;
}

// A zip: an ods by its mimetype, else an xlsx by its workbook part, else none.
BookRead workbook(std::string_view bytes, const ReadOptions& options)
{
    // Has to come before XlsxParts is built, so that no part is unpacked until the declared sizes
    // have been checked.
    if (const std::string why = unpackedTooLarge(bytes); !why.empty()) return BookRead{{}, {}, why};
    try {
        const XlsxParts zip(bytes);
        // An OpenDocument file names its type in a part called mimetype. Any type other than a
        // spreadsheet, a text document for instance, is refused by that name; without the part the
        // file is tried as an xlsx.
        if (const auto mimetype = zip.part("mimetype")) {
            const std::string type(mimetype->begin(), mimetype->end());
            if (type == "application/vnd.oasis.opendocument.spreadsheet") return odsBook(zip, options);
            return BookRead{{}, {}, "is an OpenDocument file, but no spreadsheet (" + quoted(type) + ")"};
        }
        return xlsxBook(zip, options);
    } catch (const std::bad_alloc&) {
        // bad_alloc is a std::exception too, so its handler has to stand first. Running out of
        // memory says nothing about the file and is left to the caller.
        throw;
    } catch (const std::exception& e) {
        return BookRead{{}, {}, std::string("cannot be read as a workbook (") + e.what() + ")"};
    }
}

}  // namespace

BookRead readBookBytes(std::string_view bytes, const ReadOptions& options)
{
    // The kind of file is told from its first bytes, never from its name. Both binary signatures
    // are tested before the search for NUL, since such files usually hold NULs and would otherwise
    // get the wrong message.
    if (bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4)) return workbook(bytes, options);
    if (bytes.substr(0, 4) == std::string_view("\xD0\xCF\x11\xE0", 4))
        return BookRead{{}, {}, "is an older Excel workbook (.xls): save it as xlsx, ods or CSV"};
    // Text holds no NUL, whatever its encoding.
    if (bytes.find('\0') != std::string_view::npos)
        return BookRead{{}, {}, "is not a CSV, xlsx or ods file (it holds NUL bytes)"};
    // What is left by now can only be read as CSV, so a sheet asked for by name is an error and is
    // not silently ignored.
    if (!options.sheet.empty()) return BookRead{{}, {}, "is a CSV file: it has no sheets to choose by --sheet"};
    return csvFromBytes(bytes, options.encoding);
}

BookRead readBook(const std::string& path, const ReadOptions& options)
{
    files::FileRead file = files::readWholeFile(path, "a sheet");
    // No bytes means that reading failed, and the reader's own message is passed on. An empty file
    // is not this case: it has bytes, just none to parse.
    if (!file.bytes) return BookRead{{}, {}, file.error};
    return readBookBytes(*file.bytes, options);
}

}  // namespace vek::import
