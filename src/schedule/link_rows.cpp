#include "schedule/link_rows.h"

#include <algorithm>

#include "details/solution.h"
#include "project/project.h"
#include "schedule/schedule.h"

namespace vek {

std::vector<ScheduleRow> linkRows(const Member& m, const Solution& solution, const Standard& standard)
{
    std::vector<ScheduleRow> rows;
    if (!m.links) return rows;
    const Links& l = *m.links;
    const BeamInput& beam = solution.beam;
    LinkSpread spread;
    std::vector<int> at;
    long long count = 0;
    for (int bay = 1; bay <= beam.spanCount; ++bay) {
        const BayLinks links = linksInBay(beam.L(bay), l);
        spread.perBay.push_back(links.count);
        spread.positions.push_back(positionsText(links));
        if (links.count > 0) at.push_back(bay);
        count += links.count;
    }
    if (count == 0) return rows;
    for (const LinkSize& size : linkSizes(l, textValue(m.texts.depth))) {
        ScheduleRow row;
        row.member = m.name;
        row.role = RowRole::link;
        row.at = at;
        row.diameter = l.diameter;
        row.barsEach = static_cast<int>(std::min<long long>(count, 1LL << 30));
        row.members = m.count;
        row.bent = true;
        row.angle = l.hook;
        row.bending = linkShape(standard, l.diameter, size.a, size.b, l.hook, l.hookLength);
        int legs = 0;
        for (int leg : row.bending.bar.legs) legs += leg;
        row.length = (legs + 9) / 10;  // the outside legs, up to the whole cm
        row.links = spread;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::string> spreadLines(const LinkSpread& spread)
{
    std::vector<std::string> lines;
    const std::size_t n = spread.positions.size();
    for (std::size_t from = 0; from < n;) {
        std::size_t to = from;
        while (to + 1 < n && spread.positions[to + 1] == spread.positions[from]) ++to;
        const std::string bays = from == to ? "bay " + std::to_string(from + 1)
                                            : "bays " + std::to_string(from + 1) + "\u2013" + std::to_string(to + 1);
        lines.push_back(bays + ": " + spread.positions[from]);
        from = to + 1;
    }
    return lines;
}

Drawing linkTicks(const Member& m, const Solution& solution)
{
    Drawing out;
    if (!m.links) return out;
    const BeamInput& beam = solution.beam;
    const Faces faces(beam);
    DrawingBuilder b(out, solution.totalLength);
    for (int bay = 1; bay <= beam.spanCount; ++bay) {
        const BayLinks links = linksInBay(beam.L(bay), *m.links);
        if (links.count <= 0) continue;
        const double face = faces.rightFace(bay);
        const long long zone = links.zoned ? links.runs.front().spaces : -1;
        const std::vector<double> at = links.positions();
        for (std::size_t j = 0; j < at.size(); ++j) {
            const auto i = static_cast<long long>(j);
            const bool inZone = i <= zone || i >= links.count - 1 - zone;
            const double x = b.canvasX(face + at[j]);
            b.drawLine(x, b.heightY(0.07), x, b.heightY(0.095), inZone ? Colour::crimson : Colour::darkBlue);
        }
        b.drawText(b.canvasX(face + 0.4 * beam.L(bay)), b.heightY(0.035),
                   std::to_string(links.count) + " \u00d8" + std::to_string(m.links->diameter) +
                       (m.links->legs == 4 ? ", 4 legs" : ""),
                   Colour::darkBlue, kLengthTextSize, true);
    }
    return out;
}

}  // namespace vek
