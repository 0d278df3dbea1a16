#include "outputs/schedule_workbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <locale.h>
#include <unistd.h>

#include "files/whole_file.h"
#include "import/member_sheet.h"
#include "outputs/schedule_columns.h"

namespace vek {

namespace {

// Characters, not bytes, of a UTF-8 text: what a column's width counts.
std::size_t characters(const std::string& s)
{
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string cellName(int row, int col, bool absolute = false)
{
    char name[LXW_MAX_CELL_NAME_LENGTH];
    if (absolute)
        lxw_rowcol_to_cell_abs(name, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), 1, 1);
    else
        lxw_rowcol_to_cell(name, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col));
    return name;
}

// libxlsxwriter's status in the words every other output uses: a file it
// could not make, write or close is said by the system's reason, which it
// leaves in errno ("No space left on device"), not as "Zip generic error
// ZIP_ERRNO while creating the xlsx file."; its own message otherwise.
std::string whyNot(lxw_error e, int error)
{
    switch (e) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED: return std::generic_category().message(ENOMEM);
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        if (error != 0) return std::generic_category().message(error);
        break;
    default: break;
    }
    return lxw_strerror(e);
}

// Throws for a status other than success; errno is read at once, before
// anything else can change it.
void check(lxw_error e)
{
    const int error = errno;
    if (e != LXW_NO_ERROR) throw std::runtime_error(whyNot(e, error));
}

// The most characters a spreadsheet cell holds (counted as UTF-16 units, as
// the spreadsheets count them).
constexpr std::size_t kCellCharacters = 32767;

// A UTF-8 text cut to at most `units` UTF-16 units, the last of them "…"; the
// text unchanged when it fits. Returns the units of the text as given.
std::size_t cutToUnits(std::string& s, std::size_t units)
{
    std::size_t count = 0, keep = 0;  // keep: bytes of the whole characters within units - 1
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        const std::size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        count += bytes == 4 ? 2 : 1;
        i += bytes;
        if (count <= units - 1) keep = std::min(i, s.size());
    }
    if (count > units) s = s.substr(0, keep) + "\u2026";
    return count;
}

// A cell cut to what a cell holds: where it stands and how long its text was.
struct CutCell {
    std::string sheet;
    std::string cell;
    std::size_t characters;
};

// One sheet being filled: its header, its cells, and each column's width from
// the longest text in it.
class Sheet {
public:
    Sheet(lxw_workbook* book, const char* name, lxw_format* header, std::vector<CutCell>& cut)
        : book_(book), header_(header), name_(name), cut_(cut)
    {
        ws_ = workbook_add_worksheet(book, name);
        if (!ws_) throw std::runtime_error("cannot add the sheet " + std::string(name));
    }

    template <class Row>
    void headings(const std::vector<const Column<Row>*>& columns,
                  const std::function<std::string(const Column<Row>&)>& headingOf = {})
    {
        for (std::size_t c = 0; c < columns.size(); ++c)
            text(0, static_cast<int>(c), headingOf ? headingOf(*columns[c]) : columns[c]->heading(), header_);
    }

    // A text longer than a cell holds is cut, ending "…", and the cut is noted.
    void text(int row, int col, std::string s, lxw_format* f = nullptr)
    {
        if (const std::size_t units = cutToUnits(s, kCellCharacters); units > kCellCharacters)
            cut_.push_back({name_, cellName(row, col), units});
        check(worksheet_write_string(ws_, row, static_cast<lxw_col_t>(col), s.c_str(), f));
        fits(col, characters(s));
    }

    void heading(int row, int col, const std::string& s) { text(row, col, s, header_); }

    // A number as it is, in the General format: the spreadsheet shows 4.55 as 4.55.
    void plainNumber(int row, int col, double v)
    {
        check(worksheet_write_number(ws_, row, static_cast<lxw_col_t>(col), v, nullptr));
        fits(col, shortestText(v).size());
    }

    void number(int row, int col, double v, int decimals)
    {
        check(worksheet_write_number(ws_, row, static_cast<lxw_col_t>(col), v, format(decimals)));
        fits(col, fixed(v, decimals).size());
    }

    // A formula with the value it gives, so that a reader that does not
    // calculate still shows the number.
    void formula(int row, int col, const std::string& f, double value, int decimals)
    {
        check(worksheet_write_formula_num(ws_, row, static_cast<lxw_col_t>(col), f.c_str(), format(decimals), value));
        fits(col, fixed(value, decimals).size());
    }

    // A cell as its column holds it: numbers as numbers, lists and texts as text.
    template <class Row>
    void cell(int row, int col, const Column<Row>& column, const Row& r)
    {
        const Cell v = column.value(r);
        const auto* whole = std::get_if<long long>(&v);
        const auto* real = std::get_if<double>(&v);
        if (column.shown || (!whole && !real && !std::holds_alternative<std::monostate>(v)))
            text(row, col, column.text(r));
        else if (whole)
            number(row, col, static_cast<double>(*whole), 0);
        else if (real)
            number(row, col, *real, column.decimals);
    }

    // The header stays in view and filters the rows under it.
    void frozenHeader(int rows, int cols)
    {
        worksheet_freeze_panes(ws_, 1, 0);
        if (cols > 0)
            check(worksheet_autofilter(ws_, 0, 0, static_cast<lxw_row_t>(rows), static_cast<lxw_col_t>(cols - 1)));
    }

    void setWidths()
    {
        for (const auto& [col, chars] : widths_)
            check(worksheet_set_column(ws_, static_cast<lxw_col_t>(col), static_cast<lxw_col_t>(col),
                                       std::min(60.0, static_cast<double>(chars) + 3), nullptr));
    }

private:
    lxw_format* format(int decimals)
    {
        auto [it, added] = formats_.try_emplace(decimals, nullptr);
        if (added) {
            it->second = workbook_add_format(book_);
            format_set_num_format(it->second, decimals == 0 ? "0" : ("0." + std::string(decimals, '0')).c_str());
        }
        return it->second;
    }
    void fits(int col, std::size_t chars) { widths_[col] = std::max(widths_[col], chars); }

    lxw_workbook* book_;
    lxw_format* header_;
    std::string name_;
    std::vector<CutCell>& cut_;
    lxw_worksheet* ws_;
    std::map<int, lxw_format*> formats_;
    std::map<int, std::size_t> widths_;
};

template <class Row>
std::vector<const Column<Row>*> all(std::span<const Column<Row>> columns)
{
    std::vector<const Column<Row>*> out;
    for (const Column<Row>& c : columns) out.push_back(&c);
    return out;
}

template <class Row>
int indexOf(const std::vector<const Column<Row>*>& columns, const char* key)
{
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (std::strcmp(columns[i]->key, key) == 0) return static_cast<int>(i);
    return -1;
}

// The whole of one column of the schedule sheet, for the formulas of the totals.
struct ScheduleRanges {
    int rows;
    std::string of(int col) const { return "Schedule!" + cellName(1, col, true) + ":" + cellName(rows, col, true); }
};

void writeSchedule(Sheet& sheet, const Schedule& s)
{
    const std::vector<const RowColumn*>& cols = shownColumns();
    sheet.headings<ScheduleRow>(cols, [&s](const RowColumn& c) { return rowHeading(c, s.cutAt); });
    const int members = indexOf(cols, "members"), each = indexOf(cols, "barsEach"), total = indexOf(cols, "total");
    const bool trueLength = s.cutAt == CutAt::trueLength;
    const int length = indexOf(cols, trueLength ? "trueLength" : "length");
    const int perMetre = indexOf(cols, "massPerMetre"), mass = indexOf(cols, "mass");
    for (std::size_t i = 0; i < s.rows.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        const ScheduleRow& r = s.rows[i];
        for (std::size_t c = 0; c < cols.size(); ++c) {
            const int col = static_cast<int>(c);
            // The count and the mass follow the cells they are made of.
            if (col == total && members >= 0 && each >= 0)
                sheet.formula(row, col, "=" + cellName(row, members) + "*" + cellName(row, each),
                              static_cast<double>(r.total), 0);
            else if (col == mass && total >= 0 && length >= 0 && perMetre >= 0)
                sheet.formula(row, col,
                              "=" + cellName(row, total) + "*" + cellName(row, length) +
                                  (trueLength ? "/1000*" : "/100*") + cellName(row, perMetre),
                              r.mass, cols[c]->decimals);
            else
                sheet.cell(row, col, *cols[c], r);
        }
    }
    sheet.frozenHeader(static_cast<int>(s.rows.size()), static_cast<int>(cols.size()));
    sheet.setWidths();
}

void writeTotals(Sheet& sheet, const Schedule& s)
{
    const std::vector<const TotalColumn*> cols = all(totalColumns());
    sheet.headings(cols);
    const std::vector<const RowColumn*>& rowCols = shownColumns();
    const ScheduleRanges on{static_cast<int>(s.rows.size())};
    const bool trueLength = s.cutAt == CutAt::trueLength;
    const std::string diameters = on.of(indexOf(rowCols, "diameter"));
    const std::string totals = on.of(indexOf(rowCols, "total"));
    const std::string lengths = on.of(indexOf(rowCols, trueLength ? "trueLength" : "length"));
    const std::string masses = on.of(indexOf(rowCols, "mass"));
    const int massCol = indexOf(cols, "mass");
    for (std::size_t i = 0; i < s.totals.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        const DiameterTotal& t = s.totals[i];
        const std::string d = cellName(row, 0);
        for (std::size_t c = 0; c < cols.size(); ++c) {
            const int col = static_cast<int>(c);
            const std::string key = cols[c]->key;
            const int decimals = cols[c]->decimals;
            if (s.rows.empty() || key == "diameter")
                sheet.cell(row, col, *cols[c], t);
            else if (key == "count")
                sheet.formula(row, col, "=SUMIF(" + diameters + "," + d + "," + totals + ")",
                              static_cast<double>(t.count), decimals);
            else if (key == "metres")
                sheet.formula(row, col,
                              "=SUMPRODUCT((" + diameters + "=" + d + ")*" + totals + "*" + lengths + ")/" +
                                  (trueLength ? "1000" : "100"),
                              t.metres, decimals);
            else if (key == "mass")
                sheet.formula(row, col, "=SUMIF(" + diameters + "," + d + "," + masses + ")", t.mass, decimals);
            else
                sheet.cell(row, col, *cols[c], t);
        }
    }
    const int whole = static_cast<int>(s.totals.size()) + 1;
    sheet.text(whole, 0, "Whole mass");
    if (massCol >= 0) {
        const std::string sum = s.totals.empty()
                                    ? "=0"
                                    : "=SUM(" + cellName(1, massCol) + ":" + cellName(whole - 1, massCol) + ")";
        sheet.formula(whole, massCol, sum, s.mass, cols[static_cast<std::size_t>(massCol)]->decimals);
    }
    sheet.frozenHeader(static_cast<int>(s.totals.size()), static_cast<int>(cols.size()));
    sheet.setWidths();
}

void writeStockPlan(Sheet& sheet, const Schedule& s)
{
    const std::vector<const PatternColumn*> cols = all(patternColumns());
    sheet.headings(cols);
    int row = 0;
    if (s.stockPlan)
        for (const PlanLine& line : planLines(*s.stockPlan)) {
            if (!line.pattern) continue;
            ++row;
            for (std::size_t c = 0; c < cols.size(); ++c) sheet.cell(row, static_cast<int>(c), *cols[c], line);
        }
    sheet.frozenHeader(row, static_cast<int>(cols.size()));
    sheet.setWidths();
}

// What could not be scheduled or planned as it stands, and where the laps lie;
// then each cell of the workbook whose text was cut.
void writeWarnings(Sheet& sheet, lxw_format* header, const Schedule& s, const std::vector<CutCell>& cut,
                   const std::vector<std::string>& members = {})
{
    const char* const headings[] = {"member", "mark", "warning"};
    for (int c = 0; c < 3; ++c) sheet.text(0, c, headings[c], header);
    int row = 0;
    for (const ScheduleWarning& w : s.warnings) {
        ++row;
        sheet.text(row, 0, w.member.value_or("-"));
        sheet.text(row, 1, w.mark.value_or(""));
        sheet.text(row, 2, w.message);
    }
    for (const std::string& w : members) {  // the sheet Members writes a box that is no plain number as its value
        ++row;
        sheet.text(row, 0, "-");
        sheet.text(row, 1, "");
        sheet.text(row, 2, w);
    }
    for (std::size_t i = 0; i < cut.size(); ++i) {  // a cell of this sheet cut above is among them
        ++row;
        sheet.text(row, 0, "-");
        sheet.text(row, 1, "");
        sheet.text(row, 2,
                   "'" + cut[i].sheet + "'!" + cut[i].cell + ": its text of " + std::to_string(cut[i].characters) +
                       " characters is cut to " + std::to_string(kCellCharacters) +
                       ", the most a cell holds; the CSV and JSON hold it whole");
    }
    sheet.frozenHeader(row, 3);
    sheet.setWidths();
}

// The sheets of members and loose bars in exactly the importer's columns:
// numbers as numbers, texts as texts (a name that begins with "=" is a text,
// never a formula).
void writeMemberSheet(Sheet& sheet, const import::SheetRows& rows)
{
    for (std::size_t r = 0; r < rows.rows.size(); ++r)
        for (std::size_t c = 0; c < rows.rows[r].size(); ++c) {
            const import::OutCell& cell = rows.rows[r][c];
            const int row = static_cast<int>(r), col = static_cast<int>(c);
            if (cell.number)
                sheet.plainNumber(row, col, *cell.number);
            else if (r == 0)
                sheet.heading(row, col, cell.text);
            else if (!cell.text.empty())
                sheet.text(row, col, cell.text);
        }
    sheet.frozenHeader(static_cast<int>(rows.rows.size()) - 1, static_cast<int>(rows.rows.front().size()));
    sheet.setWidths();
}

// libxlsxwriter says its errors on the standard error itself; the status it
// returns says them here instead, in the writer's own message.
class QuietStandardError {
public:
    QuietStandardError() : lock_(mutex())
    {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;
    ~QuietStandardError()
    {
        std::fflush(stderr);
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }

private:
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    std::lock_guard<std::mutex> lock_;
    int saved_ = -1;
};

// libxlsxwriter prints every number of the sheets' XML with printf, under the
// C library's locale: in a decimal-comma locale, which the windows run under,
// a cell would say "8,053" and a column's width "13,28515625", and a
// spreadsheet program refuses the file. This thread writes the workbook in the
// C locale while it stands; the rest of the program keeps its own.
class CLocaleNumbers {
public:
    CLocaleNumbers() : c_(::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr)))
    {
        if (!c_) throw std::runtime_error("cannot write the workbook's numbers in the C locale");
        saved_ = ::uselocale(c_);
    }
    CLocaleNumbers(const CLocaleNumbers&) = delete;
    CLocaleNumbers& operator=(const CLocaleNumbers&) = delete;
    ~CLocaleNumbers()
    {
        ::uselocale(saved_);
        ::freelocale(c_);
    }

private:
    locale_t c_;
    locale_t saved_ = nullptr;
};

std::uint32_t little32(const std::string& b, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t little16(const std::string& b, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// libxlsxwriter keeps each part in a temporary file before it goes into the
// zip, and a failed write there (a full disk) does not reach its status: the
// part goes in empty. So the finished file is read back, and a workbook with
// an empty part, or that is no zip at all, is refused. Empty when whole.
std::string emptyPartOf(const std::string& path)
{
    const files::FileRead file = files::readWholeFile(path, "a workbook", std::size_t{1} << 32);
    if (!file.bytes) return "the workbook written " + file.error;
    const std::string& b = *file.bytes;
    constexpr std::uint32_t kEnd = 0x06054b50, kEntry = 0x02014b50;
    if (b.size() < 22) return "the workbook came out empty";
    std::size_t end = b.size() - 22;
    while (end > 0 && little32(b, end) != kEnd) --end;
    if (little32(b, end) != kEnd) return "the workbook came out without its table of contents";
    const std::size_t entries = little16(b, end + 10);
    std::size_t at = little32(b, end + 16);
    for (std::size_t i = 0; i < entries; ++i) {
        if (at + 46 > b.size() || little32(b, at) != kEntry) return "the workbook's table of contents is broken";
        const std::size_t nameLength = little16(b, at + 28);
        if (at + 46 + nameLength > b.size()) return "the workbook's table of contents is broken";
        const std::string name = b.substr(at + 46, nameLength);
        if (little32(b, at + 24) == 0 && name.back() != '/')
            return "the workbook's part " + name + " came out empty (no room for its temporary files?)";
        at += 46 + nameLength + little16(b, at + 30) + little16(b, at + 32);
    }
    return {};
}

// Fills a new workbook at `path`, its temporary files in `temporaryDir`;
// throws std::runtime_error saying why not.
void fillWorkbook(const Schedule* s, const Project* project, const std::string& path, const std::string& temporaryDir,
                  std::vector<std::string>* warnings)
{
    const QuietStandardError quiet;
    const CLocaleNumbers numbers;
    std::string dir = temporaryDir;
    lxw_workbook_options options{};
    options.tmpdir = dir.data();
    lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
    if (!book) throw std::runtime_error("cannot start the workbook");
    try {
        // A standard other than the default is named in the workbook's properties.
        std::string subject = s ? standardText(*s) : std::string();
        lxw_doc_properties properties{};
        properties.subject = subject.data();
        if (!subject.empty()) check(workbook_set_properties(book, &properties));
        lxw_format* header = workbook_add_format(book);
        format_set_bold(header);
        format_set_bottom(header, LXW_BORDER_THIN);
        std::vector<CutCell> cut;
        const import::SheetRows memberRows = project ? import::sheetRows(*project, import::SheetKind::members)
                                                     : import::SheetRows{};
        if (s) {
            Sheet schedule(book, "Schedule", header, cut);
            Sheet totals(book, "Totals", header, cut);
            Sheet plan(book, "Stock plan", header, cut);
            Sheet said(book, "Warnings", header, cut);
            writeSchedule(schedule, *s);
            writeTotals(totals, *s);
            writeStockPlan(plan, *s);
            writeWarnings(said, header, *s, cut, memberRows.warnings);
        }
        if (project) {
            Sheet members(book, "Members", header, cut);
            Sheet loose(book, "Loose bars", header, cut);
            writeMemberSheet(members, memberRows);
            writeMemberSheet(loose, import::sheetRows(*project, import::SheetKind::looseBars));
            if (warnings) *warnings = memberRows.warnings;
        }
    } catch (...) {
        workbook_close(book);
        throw;
    }
    errno = 0;  // the status of a failed file operation is said by the errno it leaves
    check(workbook_close(book));
}

}  // namespace

namespace {

std::string writeWorkbook(const Schedule* s, const Project* project, const std::string& path,
                          std::vector<std::string>* warnings)
{
    // libxlsxwriter writes to a path of its own: a temporary one, which then
    // takes the place of the file.
    // Its own temporary files go beside the target, not to a shared folder.
    return files::writeWholeFileVia(path, [&](const std::string& temporaryPath) -> std::string {
        try {
            const auto slash = temporaryPath.rfind('/');
            fillWorkbook(s, project, temporaryPath, slash == std::string::npos ? "." : temporaryPath.substr(0, slash),
                         warnings);
            return emptyPartOf(temporaryPath);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
    });
}

}  // namespace

std::string writeScheduleWorkbook(const Schedule& s, const std::string& path, const Project* project)
{
    return writeWorkbook(&s, project, path, nullptr);
}

std::string writeMembersWorkbook(const Project& project, const std::string& path, std::vector<std::string>* warnings)
{
    return writeWorkbook(nullptr, &project, path, warnings);
}

}  // namespace vek
