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

#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/sax_parser.hpp>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>
#include <orcus/spreadsheet/import_interface.hpp>

#include "files/number_text.h"
#include "files/whole_file.h"
#include "import/import.h"
#include "input/beam_input.h"
#include "project/project.h"

namespace vek::import {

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

std::string rowsLimit() { return "more than 100,000 rows"; }

// ---- CSV ------------------------------------------------------------------

const char* codePageName(Encoding e)
{
    switch (e) {
    case Encoding::cp1254: return "1254";
    case Encoding::cp1256: return "1256";
    default: return "1252";
    }
}

// The bytes of a Windows code page as UTF-8, or why not.
std::optional<std::string> fromCodePage(std::string_view bytes, Encoding e, std::string& error)
{
    const std::string from = std::string("CP") + codePageName(e);
    iconv_t cd = ::iconv_open("UTF-8", from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        error = "cannot be read: this system has no converter for code page " + std::string(codePageName(e));
        return std::nullopt;
    }
    std::string out(bytes.size() * 3 + 4, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* to = out.data();
    std::size_t toLeft = out.size();
    const std::size_t r = ::iconv(cd, &in, &inLeft, &to, &toLeft);
    ::iconv_close(cd);
    if (r == static_cast<std::size_t>(-1)) {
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
        if (!field.empty() || fieldQuoted) cell = Cell{Cell::Kind::text, std::move(field)};
        if (cell.text.empty() && !fieldQuoted) cell.kind = Cell::Kind::empty;
        row.push_back(std::move(cell));
        field.clear();
        fieldQuoted = false;
    };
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
            atFieldStart = false;
            continue;  // what follows the closing quote up to the separator is kept too
        }
        if (c == separator) {
            endField();
            atFieldStart = true;
        } else if (c == '\n' || c == '\r') {
            endRow();
            if (g.rows.size() > kMaxRows) {
                read.error = "holds " + rowsLimit();
                return read;
            }
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
            atFieldStart = true;
        } else {
            field += c;
            atFieldStart = false;
        }
        ++i;
    }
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
    const bool bom = bytes.substr(0, 3) == "\xEF\xBB\xBF";
    const bool utf8 = !notUtf8At(bom ? bytes.substr(3) : bytes);
    if (encoding == Encoding::utf8 || (encoding == Encoding::automatic && utf8)) {
        if (!utf8) {
            read.error = utf8Fault(bytes);
            return read;
        }
        text = std::string(bom ? bytes.substr(3) : bytes);
    } else {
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
    csv.warnings.insert(csv.warnings.begin(), read.warnings.begin(), read.warnings.end());
    return csv;
}

// ---- ods through liborcus's filter ----------------------------------------

namespace ss = orcus::spreadsheet;
namespace iface = orcus::spreadsheet::iface;

// A number format's code that shows a date or a time: a d, m, y, h or s
// outside quotes and brackets ("[Red]", "[$-409]").
bool dateCode(std::string_view code)
{
    bool quoted = false, bracket = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '\\') {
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
    long long days = 0;
    std::from_chars(serial.data(), serial.data() + serial.size(), days);
    // Days from 1970-01-01 to the civil date (H. Hinnant's algorithm).
    const long long z = days - 25569 + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long d = doy - (153 * mp + 2) / 5 + 1;
    const long long m = mp < 10 ? mp + 3 : mp - 9;
    const long long y = yoe + era * 400 + (m <= 2);
    char text[40];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", y, m, d);
    return text;
}

// Spreadsheet built-in number formats that show a date or a time.
bool builtinDate(std::size_t id) { return (id >= 14 && id <= 22) || (id >= 45 && id <= 47); }

struct Cells {
    std::vector<std::vector<Cell>> rows;
    bool tooMany = false;

    Cell* at(ss::row_t row, ss::col_t col)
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
    void set(ss::row_t row, ss::col_t col, Cell::Kind kind, std::string text)
    {
        if (Cell* c = at(row, col)) *c = Cell{kind, std::move(text)};
    }
};

// A formula's cached value is the cell's; the formula itself is never evaluated.
class Formula : public iface::import_formula {
public:
    explicit Formula(Cells& cells) : cells_(cells) {}
    void set_position(ss::row_t row, ss::col_t col) override
    {
        row_ = row;
        col_ = col;
        result_ = Cell{};
    }
    void set_formula(ss::formula_grammar_t, std::string_view) override {}
    void set_shared_formula_index(size_t) override {}
    void set_result_string(std::string_view value) override { result_ = Cell{Cell::Kind::text, std::string(value)}; }
    void set_result_value(double value) override { result_ = Cell{Cell::Kind::number, shortestText(value)}; }
    void set_result_bool(bool value) override { result_ = Cell{Cell::Kind::boolean, value ? "TRUE" : "FALSE"}; }
    void set_result_empty() override { result_ = Cell{}; }
    void commit() override { cells_.set(row_, col_, result_.kind, result_.text); }

private:
    Cells& cells_;
    ss::row_t row_ = -1;
    ss::col_t col_ = -1;
    Cell result_;
};

class SharedStrings : public iface::import_shared_strings {
public:
    std::vector<std::string> strings;

    size_t append(std::string_view s) override
    {
        strings.emplace_back(s);
        return strings.size() - 1;
    }
    size_t add(std::string_view s) override
    {
        if (auto it = index_.find(std::string(s)); it != index_.end()) return it->second;
        const size_t i = append(s);
        index_.emplace(std::string(s), i);
        return i;
    }
    void set_segment_font(size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void append_segment(std::string_view s) override { segments_ += s; }
    size_t commit_segments() override
    {
        const size_t i = append(segments_);
        segments_.clear();
        return i;
    }

private:
    std::map<std::string, size_t> index_;
    std::string segments_;
};

// liborcus's ods filter hands every style over and needs a taker: nothing of
// them is kept, a cell's stored value being all the importer reads.
class Styles : public iface::import_styles {
public:
    void set_font_count(size_t) override {}
    void set_font_bold(bool) override {}
    void set_font_italic(bool) override {}
    void set_font_name(std::string_view) override {}
    void set_font_size(double) override {}
    void set_font_underline(ss::underline_t) override {}
    void set_font_underline_width(ss::underline_width_t) override {}
    void set_font_underline_mode(ss::underline_mode_t) override {}
    void set_font_underline_type(ss::underline_type_t) override {}
    void set_font_underline_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void set_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void set_strikethrough_style(ss::strikethrough_style_t) override {}
    void set_strikethrough_type(ss::strikethrough_type_t) override {}
    void set_strikethrough_width(ss::strikethrough_width_t) override {}
    void set_strikethrough_text(ss::strikethrough_text_t) override {}
    size_t commit_font() override { return fonts_++; }
    void set_fill_count(size_t) override {}
    void set_fill_pattern_type(ss::fill_pattern_t) override {}
    void set_fill_fg_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void set_fill_bg_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    size_t commit_fill() override { return fills_++; }
    void set_border_count(size_t) override {}
    void set_border_style(ss::border_direction_t, ss::border_style_t) override {}
    void set_border_color(ss::border_direction_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t,
                          ss::color_elem_t) override
    {}
    void set_border_width(ss::border_direction_t, double, orcus::length_unit_t) override {}
    size_t commit_border() override { return borders_++; }
    void set_cell_hidden(bool) override {}
    void set_cell_locked(bool) override {}
    void set_cell_print_content(bool) override {}
    void set_cell_formula_hidden(bool) override {}
    size_t commit_cell_protection() override { return protections_++; }
    void set_number_format_count(size_t) override {}
    void set_number_format_identifier(size_t) override {}
    void set_number_format_code(std::string_view) override {}
    size_t commit_number_format() override { return numberFormats_++; }
    void set_cell_xf_count(size_t) override {}
    void set_cell_style_xf_count(size_t) override {}
    void set_dxf_count(size_t) override {}
    void set_xf_font(size_t) override {}
    void set_xf_fill(size_t) override {}
    void set_xf_border(size_t) override {}
    void set_xf_protection(size_t) override {}
    void set_xf_number_format(size_t) override {}
    void set_xf_style_xf(size_t) override {}
    void set_xf_apply_alignment(bool) override {}
    void set_xf_horizontal_alignment(ss::hor_alignment_t) override {}
    void set_xf_vertical_alignment(ss::ver_alignment_t) override {}
    size_t commit_cell_xf() override { return xfs_++; }
    size_t commit_cell_style_xf() override { return styleXfs_++; }
    size_t commit_dxf() override { return dxfs_++; }
    void set_cell_style_count(size_t) override {}
    void set_cell_style_name(std::string_view) override {}
    void set_cell_style_xf(size_t) override {}
    void set_cell_style_builtin(size_t) override {}
    void set_cell_style_parent_name(std::string_view) override {}
    size_t commit_cell_style() override { return cellStyles_++; }

private:
    std::size_t fonts_ = 0, fills_ = 0, borders_ = 0, protections_ = 0, numberFormats_ = 0, xfs_ = 0, styleXfs_ = 0,
                dxfs_ = 0, cellStyles_ = 0;
};

class SheetCells : public iface::import_sheet {
public:
    SheetCells(std::string name, const SharedStrings& strings) : name(std::move(name)), strings_(strings) {}
    std::string name;
    Cells cells;

    iface::import_formula* get_formula() override { return &formula_; }
    void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override
    {
        cells.set(row, col, Cell::Kind::text, std::string(s));
    }
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t id) override
    {
        cells.set(row, col, Cell::Kind::text, id < strings_.strings.size() ? strings_.strings[id] : std::string());
    }
    void set_value(ss::row_t row, ss::col_t col, double value) override
    {
        cells.set(row, col, Cell::Kind::number, shortestText(value));
    }
    void set_bool(ss::row_t row, ss::col_t col, bool value) override
    {
        cells.set(row, col, Cell::Kind::boolean, value ? "TRUE" : "FALSE");
    }
    void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int hour, int minute,
                       double second) override
    {
        char text[64];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
        std::string t = text;
        if (hour || minute || second) {
            std::snprintf(text, sizeof text, " %02d:%02d", hour, minute);
            t += text;
        }
        cells.set(row, col, Cell::Kind::date, t);
    }
    void set_format(ss::row_t, ss::col_t, size_t) override {}
    void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, size_t) override {}
    void fill_down_cells(ss::row_t row, ss::col_t col, ss::row_t size) override
    {
        const Cell* from = cells.at(row, col);
        if (!from) return;
        const Cell copy = *from;
        for (ss::row_t r = 1; r <= size; ++r) cells.set(row + r, col, copy.kind, copy.text);
    }
    ss::range_size_t get_sheet_size() const override { return {1048576, 16384}; }

private:
    const SharedStrings& strings_;
    Formula formula_{cells};
};

class Factory : public iface::import_factory {
public:
    std::vector<std::unique_ptr<SheetCells>> sheets;

    iface::import_shared_strings* get_shared_strings() override { return &strings_; }
    iface::import_styles* get_styles() override { return &styles_; }
    iface::import_sheet* append_sheet(ss::sheet_t, std::string_view name) override
    {
        sheets.push_back(std::make_unique<SheetCells>(std::string(name), strings_));
        return sheets.back().get();
    }
    iface::import_sheet* get_sheet(std::string_view name) override
    {
        for (auto& s : sheets)
            if (s->name == name) return s.get();
        return nullptr;
    }
    iface::import_sheet* get_sheet(ss::sheet_t index) override
    {
        return index >= 0 && static_cast<std::size_t>(index) < sheets.size() ? sheets[std::size_t(index)].get()
                                                                             : nullptr;
    }
    void finalize() override {}

private:
    SharedStrings strings_;
    Styles styles_;
};

// ---- xlsx through liborcus's zip and XML parsers ---------------------------
//
// liborcus's own xlsx filter (0.17) reads only the parts a workbook names by a
// path relative to it and drops cells of inline strings, and openpyxl writes
// both (Target="/xl/worksheets/sheet1.xml", t="inlineStr"): such a workbook
// came out empty. So an xlsx is read here from its parts, with liborcus's zip
// reader and SAX parser; an ods through liborcus's ods filter.

std::uint32_t little32(std::string_view b, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t little16(std::string_view b, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// The most a workbook's part may hold unpacked, and all its parts together:
// a zip of 64 MiB could otherwise unpack to many gigabytes.
constexpr std::uint64_t kMaxPart = std::uint64_t{256} << 20;
constexpr std::uint64_t kMaxParts = std::uint64_t{1} << 30;

// Why the zip's table of contents forbids unpacking it; empty when it may be.
std::string unpackedTooLarge(std::string_view b)
{
    constexpr std::uint32_t kEnd = 0x06054b50, kEntry = 0x02014b50;
    if (b.size() < 22) return "is cut short";
    std::size_t end = b.size() - 22;
    const std::size_t least = b.size() > 22 + 65535 ? b.size() - 22 - 65535 : 0;
    while (end > least && little32(b, end) != kEnd) --end;
    if (little32(b, end) != kEnd) return "is a zip archive without its table of contents";
    const std::size_t entries = little16(b, end + 10);
    std::size_t at = little32(b, end + 16);
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < entries; ++i) {
        if (at + 46 > b.size() || little32(b, at) != kEntry)
            return "is a zip archive whose table of contents is broken";
        const std::uint64_t size = little32(b, at + 24);
        total += size;
        if (size > kMaxPart || total > kMaxParts || size == 0xFFFFFFFF)
            return "unpacks to more than a sheet may hold (256 MiB a part, 1 GiB in all)";
        at += 46 + std::size_t{little16(b, at + 28)} + little16(b, at + 30) + little16(b, at + 32);
    }
    return {};
}

std::string_view localName(std::string_view name)
{
    const auto colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Calls `element(name, attributes)` at each element's start and `text` for its characters, `close` at its end.
struct XmlWalk {
    std::function<void(std::string_view, const std::map<std::string, std::string>&)> open;
    std::function<void(std::string_view)> close;
    std::function<void(std::string_view)> text;
    std::map<std::string, std::string> attributes;

    void doctype(const orcus::sax::doctype_declaration&) {}
    void start_declaration(std::string_view) {}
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
    void characters(std::string_view v, bool)
    {
        if (text) text(v);
    }
    void attribute(const orcus::sax::parser_attribute& a)
    {
        attributes[a.ns.empty() ? std::string(a.name) : std::string(a.ns) + ":" + std::string(a.name)] = std::string(
            a.value);
    }
    void parse(const std::vector<unsigned char>& xml)
    {
        orcus::sax_parser<XmlWalk> parser(reinterpret_cast<const char*>(xml.data()), xml.size(), *this);
        parser.parse();
    }
};

std::string attr(const std::map<std::string, std::string>& a, const char* name)
{
    for (const auto& [key, value] : a)
        if (localName(key) == name) return value;
    return {};
}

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
        if (!zip_.read_file_entry(name, buf)) return std::nullopt;
        return buf;
    }
    // The targets of a part's relationships, by their id, as part names.
    std::map<std::string, std::pair<std::string, std::string>> relations(const std::string& of) const
    {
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
            if (!target.empty() && target[0] == '/')
                target.erase(0, 1);
            else
                target = dir + target;
            out[attr(a, "Id")] = {attr(a, "Type"), target};
        };
        walk.parse(*xml);
        return out;
    }

private:
    orcus::zip_archive_stream_blob stream_;
    orcus::zip_archive zip_;
};

bool endsWith(const std::string& s, std::string_view end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// A cell reference's row and column from 0 ("B7": 6, 1); -1 for none.
std::pair<long long, long long> cellPlace(std::string_view ref)
{
    long long col = 0, row = 0;
    std::size_t i = 0;
    for (; i < ref.size() && ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z')); ++i)
        col = std::min(col * 26 + ((ref[i] | 0x20) - 'a' + 1), 1LL << 30);
    const std::size_t digits = i;
    for (; i < ref.size() && ref[i] >= '0' && ref[i] <= '9'; ++i) row = std::min(row * 10 + (ref[i] - '0'), 1LL << 30);
    if (i != ref.size() || digits == 0 || digits == i) return {-1, -1};
    return {row - 1, col - 1};
}

struct XlsxSheet {
    std::string name;
    std::string part;
};

// The sheets of an xlsx in order, with their cells read for those `wanted` says.
BookRead xlsxBook(std::string_view bytes, const ReadOptions& options)
{
    BookRead read;
    XlsxParts zip(bytes);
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
            sheets.push_back({attr(a, "name"), it == rels.end() ? std::string() : it->second.second});
        };
        walk.parse(*bookXml);
    }
    if (sheets.empty()) return BookRead{{}, {}, "holds no sheet"};
    std::vector<std::string> strings;
    std::map<std::size_t, std::string> codes;
    std::vector<std::size_t> xfFormats;
    for (const auto& [id, rel] : rels) {
        if (endsWith(rel.first, "/sharedStrings")) {
            const auto xml = zip.part(rel.second);
            if (!xml) continue;
            XmlWalk walk;
            std::string current;
            int inText = 0, inPhonetic = 0;
            walk.open = [&](std::string_view name, const std::map<std::string, std::string>&) {
                const std::string_view n = localName(name);
                if (n == "si") current.clear();
                if (n == "t") ++inText;
                if (n == "rPh") ++inPhonetic;
            };
            walk.close = [&](std::string_view name) {
                const std::string_view n = localName(name);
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
                if (n == "xf" && inCellXfs) xfFormats.push_back(std::strtoul(attr(a, "numFmtId").c_str(), nullptr, 10));
            };
            walk.close = [&](std::string_view name) {
                if (localName(name) == "cellXfs") inCellXfs = false;
            };
            walk.parse(*xml);
        }
    }
    const auto isDate = [&](std::size_t xf) {
        if (xf >= xfFormats.size()) return false;
        const std::size_t id = xfFormats[xf];
        if (const auto it = codes.find(id); it != codes.end()) return dateCode(it->second);
        return builtinDate(id);
    };

    const XlsxSheet* members = nullptr;
    const auto named = [&](std::string_view name) -> const XlsxSheet* {
        for (const XlsxSheet& s : sheets)
            if (s.name == name) return &s;
        return nullptr;
    };
    if (!options.sheet.empty()) {
        members = named(options.sheet);
        if (!members) {
            std::string names;
            for (const XlsxSheet& s : sheets) (names += names.empty() ? "" : ", ") += "\"" + s.name + "\"";
            return BookRead{{}, {}, "has no sheet named \"" + options.sheet + "\" (its sheets: " + names + ")"};
        }
    } else {
        members = named("Members");
        if (!members) members = &sheets.front();
    }
    std::vector<const XlsxSheet*> chosen = {members};
    if (const XlsxSheet* loose = named("Loose bars"); loose && loose != members) chosen.push_back(loose);
    for (const XlsxSheet* s : chosen) {
        Cells cells;
        const auto xml = zip.part(s->part);
        if (!xml) return BookRead{{}, {}, "lacks the part of its sheet \"" + s->name + "\""};
        XmlWalk walk;
        long long row = -1, col = -1;
        std::string type, value, inline_;
        std::size_t style = 0;
        int inValue = 0, inInline = 0;
        walk.open = [&](std::string_view name, const std::map<std::string, std::string>& a) {
            const std::string_view n = localName(name);
            if (n == "row") {
                const std::string r = attr(a, "r");
                row = r.empty() ? row + 1 : std::strtoll(r.c_str(), nullptr, 10) - 1;
                col = -1;
            } else if (n == "c") {
                const std::string r = attr(a, "r");
                const auto place = r.empty() ? std::pair<long long, long long>{row, col + 1} : cellPlace(r);
                row = place.first;
                col = place.second;
                type = attr(a, "t");
                style = std::strtoul(attr(a, "s").c_str(), nullptr, 10);
                value.clear();
                inline_.clear();
            } else if (n == "v") {
                ++inValue;
            } else if (n == "is") {
                ++inInline;
            }
        };
        walk.close = [&](std::string_view name) {
            const std::string_view n = localName(name);
            if (n == "v") --inValue;
            if (n == "is") --inInline;
            if (n != "c" || row < 0 || col < 0) return;
            const auto r = static_cast<ss::row_t>(std::min(row, 1LL << 30));
            const auto c = static_cast<ss::col_t>(std::min(col, 1LL << 30));
            if (type == "s") {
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
                cells.set(r, c, Cell::Kind::date, value.substr(0, 10));
            } else if (!value.empty()) {
                double v = 0;
                const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
                const std::string text = ec == std::errc() ? shortestText(v) : value;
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
        if (cells.tooMany)
            return BookRead{{}, {}, "sheet \"" + s->name + "\" holds " + rowsLimit() + " or more than 1,024 columns"};
        Grid g;
        g.name = s->name;
        g.rows = std::move(cells.rows);
        read.sheets.push_back(std::move(g));
    }
    return read;
}

BookRead workbook(std::string_view bytes, bool ods, const ReadOptions& options)
{
    BookRead read;
    if (const std::string why = unpackedTooLarge(bytes); !why.empty()) return BookRead{{}, {}, why};
    Factory factory;
    try {
        if (!ods) return xlsxBook(bytes, options);
        orcus::orcus_ods reader(&factory);
        reader.read_stream(bytes);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        read.error = std::string("cannot be read as ") + (ods ? "an ods" : "an xlsx") + " workbook (" + e.what() + ")";
        return read;
    }
    if (factory.sheets.empty()) {
        read.error = "holds no sheet";
        return read;
    }
    const auto named = [&](std::string_view name) -> SheetCells* {
        for (auto& s : factory.sheets)
            if (s->name == name) return s.get();
        return nullptr;
    };
    SheetCells* members = nullptr;
    if (!options.sheet.empty()) {
        members = named(options.sheet);
        if (!members) {
            std::string names;
            for (auto& s : factory.sheets) (names += names.empty() ? "" : ", ") += "\"" + s->name + "\"";
            read.error = "has no sheet named \"" + options.sheet + "\" (its sheets: " + names + ")";
            return read;
        }
    } else {
        members = named("Members");
        if (!members) members = factory.sheets.front().get();
    }
    std::vector<SheetCells*> chosen = {members};
    if (SheetCells* loose = named("Loose bars"); loose && loose != members) chosen.push_back(loose);
    for (SheetCells* s : chosen) {
        if (s->cells.tooMany) {
            read.error = "sheet \"" + s->name + "\" holds " + rowsLimit() + " or more than 1,024 columns";
            return read;
        }
        Grid g;
        g.name = s->name;
        g.rows = std::move(s->cells.rows);
        read.sheets.push_back(std::move(g));
    }
    return read;
}

}  // namespace

BookRead readBookBytes(std::string_view bytes, const ReadOptions& options)
{
    const auto* blob = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4)) {
        if (orcus::orcus_xlsx::detect(blob, bytes.size())) return workbook(bytes, false, options);
        if (orcus::orcus_ods::detect(blob, bytes.size())) return workbook(bytes, true, options);
        return BookRead{{}, {}, "is a zip archive, but no xlsx or ods workbook"};
    }
    if (bytes.substr(0, 4) == std::string_view("\xD0\xCF\x11\xE0", 4))
        return BookRead{{}, {}, "is an older Excel workbook (.xls): save it as xlsx, ods or CSV"};
    // Text holds no NUL, whatever its encoding.
    if (bytes.find('\0') != std::string_view::npos)
        return BookRead{{}, {}, "is not a CSV, xlsx or ods file (it holds NUL bytes)"};
    if (!options.sheet.empty()) return BookRead{{}, {}, "is a CSV file: it has no sheets to choose by --sheet"};
    return csvFromBytes(bytes, options.encoding);
}

BookRead readBook(const std::string& path, const ReadOptions& options)
{
    files::FileRead file = files::readWholeFile(path, "a sheet");
    if (!file.bytes) return BookRead{{}, {}, file.error};
    return readBookBytes(*file.bytes, options);
}

}  // namespace vek::import
