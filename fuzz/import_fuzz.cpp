// Arbitrary bytes as a sheet of members (CSV in any dialect or encoding, or an
// xlsx or ods workbook), through the readers and the importer. A sheet is
// refused with its reasons, each naming a place, or read whole: what is read
// is a project the project file reads back as the same, and its members
// written out as a sheet again import to exactly those members.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "import/import.h"

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The first byte chooses the encoding a CSV is read in.
    const vek::import::Encoding encodings[] = {vek::import::Encoding::automatic, vek::import::Encoding::utf8,
                                               vek::import::Encoding::cp1252, vek::import::Encoding::cp1254,
                                               vek::import::Encoding::cp1256};
    vek::import::ReadOptions options;
    options.encoding = size ? encodings[data[0] % 5] : vek::import::Encoding::automatic;
    const vek::import::BookRead book = vek::import::readBookBytes(size ? bytes.substr(1) : bytes, options);
    check(book.error.empty() || book.sheets.empty());
    for (const vek::import::Grid& g : book.sheets) check(g.rows.size() <= vek::import::kMaxRows);
    if (!book.error.empty()) return 0;

    const vek::import::Imported imported = vek::import::importSheets(book.sheets, {});
    if (!imported.faults.empty()) {
        check(imported.members.empty() && imported.looseBars.empty());
        for (const std::string& f : imported.faults) check(!f.empty());
        return 0;
    }
    check(imported.members.size() == imported.memberRows.size());
    std::string fault;
    const std::optional<vek::Project> project = vek::import::withImported({}, imported, fault);
    check(project.has_value());
    const vek::ProjectRead back = vek::readProject(vek::writeProject(*project));
    check(back.project && *back.project == *project);

    // Out as a sheet and back: the same members, where every box is the
    // shortest text of its number (the importer writes no other).
    const vek::import::SheetRows rows = vek::import::sheetRows(*project, vek::import::SheetKind::members);
    if (!rows.warnings.empty() || project->members.empty()) return 0;
    const vek::import::BookRead again = vek::import::readBookBytes(vek::import::csvText(rows));
    check(again.error.empty());
    const vek::import::Imported twice = vek::import::importSheets(again.sheets, {});
    check(twice.faults.empty() && twice.members == imported.members);
    return 0;
}
