// Arbitrary bytes as a project file, through the reader, the writer and the
// schedule. A file is refused whole or read whole: what is read writes back to a
// file that reads as the same project, and a schedule that is not refused holds
// marks each of one bar, only positive lengths, finite masses and segments that
// add up to each length, and a stock plan whose patterns fit their stock and
// never beat the bound. The same bytes as a typed stock list are read whole or
// refused with a reason, and typed as any property of a project are taken
// (written and read back alike) or refused with a reason; Properties shown
// over a project read take it back as it is; the same for the cover at the bends.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <string_view>

#include "project/member_rules.h"
#include "project/project.h"
#include "schedule/schedule.h"

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const vek::StockListRead stock = vek::readStockList(text);
    check(stock.error.empty() != stock.lengths.empty());
    if (stock.error.empty()) check(vek::readStockList(vek::stockListText(stock.lengths)).lengths == stock.lengths);

    for (const vek::Property property : vek::kProperties) {
        vek::PropertyTexts typed = vek::propertyTexts(vek::Project{});
        typed[property] = std::string(text);
        const vek::PropertiesEdit edit = vek::editProperties(vek::Project{}, typed);
        check(edit.settings.has_value() == edit.why.empty());
        if (edit.settings) check(vek::readProject(vek::writeProject(*edit.settings)).project == *edit.settings);
    }
    // Typed as the cover at the bends: read or refused, and a cover read is
    // written to the file and read back alike.
    const vek::BendCoverRead cover = vek::readBendCover(text);
    check(cover.why.empty() || !cover.mm);
    if (cover.mm) {
        vek::Project covered;
        covered.bendCover = cover.mm;
        check(vek::readBendCover(vek::bendCoverText(cover.mm)).mm == cover.mm);
        check(vek::readProject(vek::writeProject(covered)).project == covered);
    }

    const vek::ProjectRead read = vek::readProject(text);
    if (!read.project) {
        check(!read.error.empty());
        return 0;
    }
    check(text.find('\0') == std::string_view::npos);  // nothing after a NUL goes unread
    const vek::ProjectRead again = vek::readProject(vek::writeProject(*read.project));
    check(again.project && *again.project == *read.project);
    const vek::PropertiesEdit shown = vek::editProperties(*read.project, vek::propertyTexts(*read.project));
    check(shown.settings && vek::propertyTexts(*shown.settings).texts == vek::propertyTexts(*read.project).texts);

    vek::ScheduleResult result = vek::makeSchedule(*read.project);
    if (!result.schedule) return 0;
    vek::Schedule& s = *result.schedule;
    check(vek::markClashes(s).empty());  // every mark names one bar
    check(std::isfinite(s.mass));
    for (const vek::ScheduleRow& r : s.rows) {
        check(r.length > 0 && std::isfinite(r.mass) && r.mass >= 0);
        // A bar's runs add up to its length; a link has no runs, only its legs.
        if (r.role == vek::RowRole::link)
            check(r.segments.empty() && !r.bending.bar.legs.empty());
        else
            check(std::accumulate(r.segments.begin(), r.segments.end(), 0LL) == r.length);
    }
    const int kerf = read.project->kerf;
    vek::planStock(s, vek::StockSource{read.project->stock, std::nullopt, read.project->keepOffcut, kerf}, nullptr);
    for (const vek::DiameterPlan& plan : *s.stockPlan) {
        check(plan.lowerBound <= plan.used);
        for (const vek::CutPattern& c : plan.patterns) {
            // The pieces and the cuts between them fit the bar; an offcut takes one cut more.
            const long long pieces = std::accumulate(c.pieces.begin(), c.pieces.end(), 0LL);
            const double cuts = static_cast<double>(c.pieces.size()) - (c.offcut > 0 ? 0 : 1);
            check(c.offcut >= 0 && c.count > 0);
            check(std::abs(static_cast<double>(pieces) + c.offcut + cuts * kerf / 10.0 - c.stock) <
                  (kerf ? kerf / 10.0 : 1e-9));
        }
    }
    return 0;
}
