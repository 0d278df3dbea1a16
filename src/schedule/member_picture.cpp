#include "schedule/member_picture.h"

#include <algorithm>
#include <optional>

#include "schedule/link_rows.h"

namespace vek {

namespace {

RowRole roleOf(BarKind k)
{
    switch (k) {
    case BarKind::bottomBar: return RowRole::bottomBar;
    case BarKind::supportBar: return RowRole::supportBar;
    case BarKind::spanTopBar: return RowRole::spanTopBar;
    }
    return RowRole::bottomBar;
}

bool contains(const Drawing& lines, const Primitive& p)
{
    return std::find(lines.begin(), lines.end(), p) != lines.end();
}

PictureBar runOf(const Primitive& line, Colour c)
{
    PictureBar b;
    b.colour = c;
    b.lines = {line};
    b.x1 = std::min(line.x1, line.x2);
    b.x2 = std::max(line.x1, line.x2);
    b.y = line.y1;
    return b;
}

}  // namespace

std::string barLabel(const ScheduleRow& row)
{
    const int places = std::max(1, static_cast<int>(row.at.size()));
    return row.mark + " \u00b7 " + std::to_string(row.barsEach / places) + "\u00d8" + std::to_string(row.diameter) +
           " \u00b7 " + std::to_string(row.cutLength);
}

std::unordered_map<std::string, MemberRowList> rowsByMember(const std::vector<ScheduleRow>& rows)
{
    std::unordered_map<std::string, MemberRowList> out;
    for (const ScheduleRow& r : rows)
        if (r.member) out[*r.member].push_back(&r);
    return out;
}

MemberPicture memberPicture(const Member& m, const Solution& s, const std::vector<ScheduleRow>& rows)
{
    MemberRowList own;
    for (const ScheduleRow& r : rows)
        if (r.member == m.name) own.push_back(&r);
    return memberPicture(m, s, own);
}

MemberPicture memberPicture(const Member& m, const Solution& s, const MemberRowList& own)
{
    MemberPicture out;
    out.totalLength = s.totalLength;
    Drawing scratch;
    DrawingBuilder d(scratch, s.totalLength);

    // The member's rows of a role that cover a bay or support.
    const auto rowsAt = [&](RowRole role, int index) {
        std::vector<const ScheduleRow*> found;
        for (const ScheduleRow* r : own)
            if (r->role == role && std::find(r->at.begin(), r->at.end(), index) != r->at.end()) found.push_back(r);
        return found;
    };
    const auto named = [](PictureBar b, const ScheduleRow& r) {
        b.mark = r.mark;
        b.label = barLabel(r);
        return b;
    };

    Drawing taken;  // the calculator's lines of bars, drawn here bar by bar
    for (const Bar& bar : s.bars) {
        scratch.clear();
        d.bar(bar.from, bar.to, bar.height, bar.colour);
        const Primitive whole = scratch.back();
        taken.push_back(whole);
        const std::vector<const ScheduleRow*> found = rowsAt(roleOf(bar.kind), bar.index);
        const bool lapped = !found.empty() && std::all_of(found.begin(), found.end(),
                                                          [](const ScheduleRow* r) { return r->lap.has_value(); });
        if (!lapped) {
            out.bars.push_back(found.empty() ? runOf(whole, bar.colour)
                                             : named(runOf(whole, bar.colour), *found.front()));
            continue;
        }
        // The pieces along the bar as drawn: a piece's place along the bar as cut,
        // in proportion. Each set of pieces starts again at piece 1: the second
        // is the staggered bars', drawn a little below.
        int length = 0;
        for (const ScheduleRow* r : found) length = std::max(length, r->lap->to);
        const double perCm = length > 0 ? (bar.to - bar.from) / length : 0;
        int set = -1;
        std::optional<std::size_t> before;  // the piece before in the same set
        for (const ScheduleRow* r : found) {
            if (r->lap->piece == 1) {
                ++set;
                before.reset();
            }
            const double height = bar.height + (set > 0 ? kStaggerDrop : 0) - (r->lap->piece % 2 == 0 ? kLapRise : 0);
            scratch.clear();
            d.bar(bar.from + r->lap->from * perCm, bar.from + r->lap->to * perCm, height, bar.colour);
            out.bars.push_back(named(runOf(scratch.back(), bar.colour), *r));
            const PictureBar& piece = out.bars.back();
            // The lap: from this piece's start to the end of the one before.
            if (before && piece.x1 < out.bars[*before].x2)
                out.laps.push_back({r->lap->bar, r->lap->lapLength, bar.colour, piece.x1, out.bars[*before].x2,
                                    out.bars[*before].y, piece.y});
            before = out.bars.size() - 1;
        }
    }

    for (const BentPath& path : s.bentPaths) {
        if (path.lines.empty()) continue;
        taken.insert(taken.end(), path.lines.begin(), path.lines.end());
        // The label stands by the bottom run, the first line of the path.
        PictureBar b = runOf(path.lines.front(), path.lines.front().colour);
        b.lines = path.lines;
        const std::vector<const ScheduleRow*> found = rowsAt(RowRole::bentBar, path.bay);
        out.bars.push_back(found.empty() ? b : named(b, *found.front()));
    }

    for (const Primitive& p : s.drawing) {
        if (p.op == Primitive::Op::line) {
            if (!contains(taken, p)) out.fixed.push_back(p);
        } else if (p.size == kBayCaptionSize) {
            out.texts.push_back(p);  // a bay's caption; the lengths give way to the labels
        }
    }
    // The ticks of links the schedule holds: links it could not make have none.
    if (std::any_of(own.begin(), own.end(), [](const ScheduleRow* r) { return r->role == RowRole::link; }))
        for (const Primitive& p : linkTicks(m, s)) (p.op == Primitive::Op::line ? out.fixed : out.texts).push_back(p);
    return out;
}

}  // namespace vek
