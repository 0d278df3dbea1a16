#include "outputs/dxf.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "outputs/dxf_file.h"
#include "outputs/schedule_columns.h"
#include "schedule/link_rows.h"
#include "schedule/member_picture.h"
#include "view/canvas.h"

namespace vek {

namespace {

using dxf::Anchor;
using dxf::Point;

constexpr std::string_view kSupports = "SUPPORTS", kBottom = "BOTTOM_BARS", kTop = "TOP_BARS", kBent = "BENT_BARS",
                           kLengths = "LENGTHS", kBays = "BAYS", kLinks = "LINKS", kSheet = "SHEET", kShapes = "SHAPES";

// Twips to a point of type.
constexpr double kTwipsPerPoint = 20;
// A capital's height as a share of the font's size.
constexpr double kCapital = 0.7;
// The schedule's bar labels, in points.
constexpr int kLabelPoints = 8;

int indexOf(Colour c)
{
    const Rgb v = rgb(c);
    return dxf::nearestColourIndex(v.r, v.g, v.b);
}

// Each layer's own colour; an entity of another colour names its own.
int layerColour(std::string_view layer)
{
    if (layer == kSupports) return indexOf(Colour::supportGreen);
    if (layer == kTop) return indexOf(Colour::crimson);
    if (layer == kBays) return indexOf(Colour::bayCyan);
    if (layer == kSheet || layer == kShapes) return 7;
    return indexOf(Colour::darkBlue);
}

void addLayers(dxf::Document& d)
{
    for (std::string_view l : kDxfLayers) d.addLayer({std::string(l), layerColour(l)});
}

int colourOn(std::string_view layer, Colour c)
{
    const int i = indexOf(c);
    return i == layerColour(layer) ? 256 : i;
}

// The drawing's user units (origin top left, y down, the band S / 2 high) as
// millimetres, y up, the band's bottom left at the origin.
struct Placing {
    double scale;
    Point at(double x, double y) const { return {kDxfPerUnit * x, kDxfPerUnit * (scale / 2 - y)}; }
};

bool near(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a) + std::fabs(b)); }

bool sameLine(const Primitive& a, const Primitive& b)
{
    return near(a.x1, b.x1) && near(a.y1, b.y1) && near(a.x2, b.x2) && near(a.y2, b.y2);
}

std::string_view barLayer(BarKind k) { return k == BarKind::bottomBar ? kBottom : kTop; }

// The layer of each primitive of a solve's drawing: what it draws, found from
// the solve's bars and bent bars.
std::vector<std::string_view> beamLayers(const Solution& s)
{
    const double S = s.elevationScale > 0 ? s.elevationScale : elevationScale(s.totalLength);
    std::vector<std::string_view> out;
    out.reserve(s.drawing.size());
    for (const Primitive& p : s.drawing) {
        if (p.op == Primitive::Op::text) {
            out.push_back(p.size == kBayCaptionSize ? kBays : kLengths);
            continue;
        }
        if (p.colour == Colour::supportGreen) {
            out.push_back(kSupports);
            continue;
        }
        std::string_view layer = {};
        for (const BentPath& path : s.bentPaths)
            for (const Primitive& l : path.lines)
                if (layer.empty() && sameLine(l, p)) layer = kBent;
        for (const Bar& b : s.bars)
            if (layer.empty() && near(p.y1, b.height * S) && near(p.y2, b.height * S) &&
                near(p.x1, canvasX(S, b.from)) && near(p.x2, canvasX(S, b.to)))
                layer = barLayer(b.kind);
        // The straight details' end hooks hang from the span top bars.
        out.push_back(layer.empty() ? kTop : layer);
    }
    return out;
}

void drawPrimitive(dxf::Document& d, const Placing& at, const Primitive& p, std::string_view layer)
{
    const std::string l(layer);
    if (p.op == Primitive::Op::line) {
        d.line(l, at.at(p.x1, p.y1), at.at(p.x2, p.y2), colourOn(layer, p.colour));
        return;
    }
    dxf::Text t;
    t.at = at.at(p.x1, p.y1);
    t.text = p.text;
    t.height = dxfTextHeight(at.scale, p.size);
    t.bold = p.bold;
    d.text(l, t, colourOn(layer, p.colour));
}

}  // namespace

double dxfTextHeight(double scale, int points)
{
    // The whole beam spans the band's kRestWidth twips: a point of type is
    // kTwipsPerPoint twips of it.
    return kCapital * points * kTwipsPerPoint * scale / kRestWidth * kDxfPerUnit;
}

std::string beamDxf(const Solution& s)
{
    dxf::Document d;
    addLayers(d);
    const Placing at{s.elevationScale > 0 ? s.elevationScale : elevationScale(s.totalLength)};
    const std::vector<std::string_view> layers = beamLayers(s);
    for (std::size_t i = 0; i < s.drawing.size(); ++i) drawPrimitive(d, at, s.drawing[i], layers[i]);
    return d.bytes();
}

namespace {

// The sheet is drawn at 1:50, as a plotted sheet at that scale reads: its text
// 2.5 mm high on paper.
constexpr double kSheetScale = 50;
constexpr double kSheetText = 2.5 * kSheetScale;
constexpr double kSheetRow = 5.0 * kSheetScale;
constexpr double kSheetPad = 1.5 * kSheetScale;
constexpr double kPointMm = 25.4 / 72;
constexpr std::size_t kSheetRows = 40;  // rows of the schedule under one heading

Anchor anchorOf(Align a)
{
    switch (a) {
    case Align::left: return Anchor::middleLeft;
    case Align::centre: return Anchor::middleCentre;
    case Align::right: return Anchor::middleRight;
    }
    return Anchor::middleLeft;
}

// A table of the sheet: its headings and rows of cells, framed, from `top`
// down; returns the y under it.
struct Table {
    std::vector<std::string> headings;
    std::vector<Align> aligns;
    std::vector<double> least;  // points
    std::vector<std::vector<std::string>> rows;
};

// Each column as wide as its least width on a page and its widest text.
std::vector<double> columnWidths(const Table& t)
{
    std::vector<double> widths;
    for (std::size_t c = 0; c < t.headings.size(); ++c) {
        double w = std::max(t.least[c] * kPointMm * kSheetScale, dxf::textWidth(t.headings[c], kSheetText));
        for (const auto& row : t.rows) w = std::max(w, dxf::textWidth(row[c], kSheetText));
        widths.push_back(w + 2 * kSheetPad);
    }
    return widths;
}

// The headings and the rows [begin, end) of a table, framed, from its top left;
// returns the y under it.
double drawTable(dxf::Document& d, const Table& t, const std::vector<double>& widths, std::size_t begin,
                 std::size_t end, double left, double top)
{
    const std::string layer(kSheet);
    double right = left;
    for (double w : widths) right += w;
    const auto rowAt = [&](double y, const std::vector<std::string>& cells, bool bold) {
        double x = left;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            dxf::Text text;
            text.anchor = anchorOf(t.aligns[c]);
            text.at = {t.aligns[c] == Align::left    ? x + kSheetPad
                       : t.aligns[c] == Align::right ? x + widths[c] - kSheetPad
                                                     : x + widths[c] / 2,
                       y - kSheetRow / 2};
            text.text = cells[c];
            text.height = kSheetText;
            text.bold = bold;
            if (!cells[c].empty()) d.text(layer, text);
            x += widths[c];
        }
        d.line(layer, {left, y - kSheetRow}, {right, y - kSheetRow});
    };
    d.line(layer, {left, top}, {right, top});
    rowAt(top, t.headings, true);
    double y = top - kSheetRow;
    for (std::size_t i = begin; i < end && i < t.rows.size(); ++i) {
        rowAt(y, t.rows[i], false);
        y -= kSheetRow;
    }
    double x = left;
    d.line(layer, {x, top}, {x, y});
    for (double w : widths) {
        x += w;
        d.line(layer, {x, top}, {x, y});
    }
    return y;
}

double tableWidth(const std::vector<double>& widths)
{
    double w = 0;
    for (double c : widths) w += c;
    return w;
}

double drawLine(dxf::Document& d, const std::string& text, double left, double top, bool bold = false)
{
    dxf::Text t;
    t.at = {left, top - kSheetRow / 2};
    t.anchor = Anchor::middleLeft;
    t.text = text;
    t.height = kSheetText;
    t.bold = bold;
    d.text(std::string(kSheet), t);
    return top - kSheetRow;
}

// The sheet: the title, the rows of the schedule in the PDF's columns, the
// totals per diameter, the whole mass, the warnings and the stock plan.
// Returns how far right it reaches.
double drawSheet(dxf::Document& d, const Schedule& s)
{
    double widest = 0;
    double y = drawLine(d, s.project.empty() ? "Bar schedule" : "Bar schedule: " + s.project, 0, 0, true);
    if (const std::string standard = standardText(s); !standard.empty()) y = drawLine(d, standard, 0, y);
    y -= kSheetRow / 2;
    Table rows;
    for (const RowColumn* c : shownColumns()) {
        rows.headings.push_back(c->heading());
        rows.aligns.push_back(c->align);
        rows.least.push_back(c->pageWidth);
    }
    for (const ScheduleRow& r : s.rows) {
        std::vector<std::string> cells;
        for (const RowColumn* c : shownColumns()) cells.push_back(c->text(r));
        rows.rows.push_back(std::move(cells));
    }
    // The rows in pages of kSheetRows under their headings, as the PDF breaks
    // them, the pages side by side in rows of pages about 1.4 times as wide
    // as high.
    const std::vector<double> widths = columnWidths(rows);
    const double pageWidth = tableWidth(widths) + 4 * kSheetRow, pageHeight = (kSheetRows + 3) * kSheetRow;
    const std::size_t pages = std::max<std::size_t>(1, (rows.rows.size() + kSheetRows - 1) / kSheetRows);
    const auto across = static_cast<std::size_t>(std::clamp(
        std::round(std::sqrt(1.4 * static_cast<double>(pages) * pageHeight / pageWidth)), 1.0, double(pages)));
    double under = y;
    for (std::size_t k = 0; k < pages; ++k) {
        const double left = static_cast<double>(k % across) * pageWidth;
        const double top = y - static_cast<double>(k / across) * pageHeight;
        under = std::min(under, drawTable(d, rows, widths, k * kSheetRows, (k + 1) * kSheetRows, left, top));
    }
    widest = std::max(widest, static_cast<double>(across) * pageWidth);
    y = under - kSheetRow;

    y = drawLine(d, kTotalsHeading, 0, y, true);
    Table totals;
    for (const TotalColumn& c : totalColumns()) {
        totals.headings.push_back(c.heading());
        totals.aligns.push_back(c.align);
        totals.least.push_back(c.pageWidth);
    }
    for (const DiameterTotal& t : s.totals) {
        std::vector<std::string> cells;
        for (const TotalColumn& c : totalColumns()) cells.push_back(c.text(t));
        totals.rows.push_back(std::move(cells));
    }
    const std::vector<double> totalWidths = columnWidths(totals);
    widest = std::max(widest, tableWidth(totalWidths));
    y = drawTable(d, totals, totalWidths, 0, totals.rows.size(), 0, y);
    y = drawLine(d, wholeMassText(s), 0, y, true) - kSheetRow;

    if (!s.warnings.empty()) {
        y = drawLine(d, kWarningsHeading, 0, y, true);
        for (const ScheduleWarning& w : s.warnings) y = drawLine(d, warningText(w), 0, y);
        y -= kSheetRow;
    }
    if (s.stockPlan) {
        y = drawLine(d, kStockPlanHeading, 0, y, true);
        for (const PlanLine& l : planLines(*s.stockPlan, s.leftOut)) {
            if (l.gapBefore) y -= kSheetRow / 2;
            y = drawLine(d,
                         l.pattern ? patternText(*l.pattern)
                         : l.plan  ? planSummary(*l.plan)
                                   : l.note,
                         l.pattern ? 4 * kSheetPad : 0, y, !l.pattern);
        }
    }
    return widest;
}

std::string_view roleLayer(RowRole r)
{
    switch (r) {
    case RowRole::bottomBar: return kBottom;
    case RowRole::supportBar:
    case RowRole::spanTopBar: return kTop;
    case RowRole::bentBar: return kBent;
    case RowRole::link: return kLinks;
    case RowRole::loose: return kBottom;
    }
    return kBottom;
}

struct Box {
    double x0, y0, x1, y1;
    bool meets(const Box& o, double gap) const
    {
        return x0 < o.x1 + gap && o.x0 < x1 + gap && y0 < o.y1 + gap && o.y0 < y1 + gap;
    }
};

// A member's elevation as the schedule draws it, into the open block: the
// picture's lines and texts, then each bar's label beside its bar where it
// meets no other text, else a row further off with a leader to the bar.
void drawMember(dxf::Document& d, const MemberPicture& pic, const Drawing& ticks, const MemberRowList& own,
                const std::string& title)
{
    const double S = elevationScale(pic.totalLength);
    const Placing at{S};
    std::unordered_map<std::string, RowRole> roles;
    for (const ScheduleRow* r : own) roles.emplace(r->mark, r->role);

    double top = 0;  // the highest point drawn, for the title
    for (const Primitive& p : pic.fixed) {
        std::string_view layer = kTop;
        if (p.colour == Colour::supportGreen)
            layer = kSupports;
        else if (std::find(ticks.begin(), ticks.end(), p) != ticks.end())
            layer = kLinks;
        drawPrimitive(d, at, p, layer);
        top = std::max({top, at.at(p.x1, p.y1).y, at.at(p.x2, p.y2).y});
    }
    std::vector<Box> taken;
    for (const Primitive& p : pic.texts) {
        drawPrimitive(d, at, p, p.size == kBayCaptionSize ? kBays : kLinks);
        const Point corner = at.at(p.x1, p.y1);
        const double h = dxfTextHeight(S, p.size);
        taken.push_back({corner.x, corner.y - h, corner.x + dxf::textWidth(p.text, h), corner.y});
        top = std::max(top, corner.y);
    }
    std::vector<std::string_view> layers;
    for (const PictureBar& b : pic.bars) {
        const auto role = roles.find(b.mark);
        layers.push_back(role != roles.end() ? roleLayer(role->second) : kTop);
        for (const Primitive& p : b.lines) {
            drawPrimitive(d, at, p, layers.back());
            top = std::max({top, at.at(p.x1, p.y1).y, at.at(p.x2, p.y2).y});
        }
    }

    const double h = dxfTextHeight(S, kLabelPoints);
    const double pitch = 1.6 * h, gap = 0.3 * h;
    const double middle = at.at(0, 0.25 * S).y;
    for (std::size_t i = 0; i < pic.bars.size(); ++i) {
        const PictureBar& b = pic.bars[i];
        if (b.label.empty()) continue;
        const std::string layer(layers[i]);
        const Point from = at.at(std::min(b.x1, b.x2), b.y), to = at.at(std::max(b.x1, b.x2), b.y);
        const double w = dxf::textWidth(b.label, h);
        const bool above = from.y >= middle;
        const double cx = (from.x + to.x) / 2;
        for (int row = 0;; ++row) {
            const double bottom = above ? from.y + gap + row * pitch : from.y - gap - h - row * pitch;
            const Box box{cx - w / 2, bottom, cx + w / 2, bottom + h};
            const bool open = std::none_of(taken.begin(), taken.end(), [&](const Box& o) { return box.meets(o, gap); });
            if (!open && row < 200) continue;
            taken.push_back(box);
            dxf::Text t;
            t.at = {box.x0, box.y1};
            t.text = b.label;
            t.height = h;
            d.text(layer, t, colourOn(layer, b.colour));
            if (row > 0) d.line(layer, {cx, above ? box.y0 - gap / 2 : box.y1 + gap / 2}, {cx, from.y});
            top = std::max(top, box.y1);
            break;
        }
    }
    dxf::Text t;
    t.at = {0, top + 3 * dxfTextHeight(S, kBayCaptionSize)};
    t.text = title;
    t.height = 1.5 * dxfTextHeight(S, kBayCaptionSize);
    t.bold = true;
    d.text(std::string(kSheet), t);
}

// The corners of a bent bar from its first end, its longest leg along the x axis.
std::vector<Point> shapePoints(const BentLegs& bar)
{
    std::vector<double> angles;
    double angle = 0;
    std::size_t longest = 0;
    for (std::size_t i = 0; i < bar.legs.size(); ++i) {
        angles.push_back(angle);
        if (bar.legs[i] > bar.legs[longest]) longest = i;
        if (i < bar.turns.size()) angle += bar.turns[i] * M_PI / 180;
    }
    std::vector<Point> points{{0, 0}};
    for (std::size_t i = 0; i < bar.legs.size(); ++i) {
        const Point p = points.back();
        const double a = angles[i] - angles[longest];
        points.push_back({p.x + bar.legs[i] * std::cos(a), p.y + bar.legs[i] * std::sin(a)});
    }
    return points;
}

double shapeTextHeight(double width, double height) { return std::max(20.0, std::max(width, height) / 25); }

// A bent mark's shape at its true size in millimetres, from its first end,
// each leg turned as it is bent; its dimensions lettered by the legs they
// give and listed under it, as the schedule gives them. `crank45`: its code
// is the standard's bent-up bar at 45 degrees (BS 8666's 46), whose D is the rise.
void drawShape(dxf::Document& d, const ScheduleRow& r, bool crank45)
{
    const BentLegs& bar = r.bending.bar;
    const std::vector<Point> points = shapePoints(bar);
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (const Point& p : points) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    const double h = shapeTextHeight(x1 - x0, y1 - y0);
    const std::string shapes(kShapes), lengths(kLengths);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) d.line(shapes, points[i], points[i + 1]);

    // Which leg each letter gives: one a leg in order, or the crank's (46's) A B C D E
    // (the top run, the inclined legs, the bottom run, the rise, the other top run).
    std::vector<std::string> onLeg(bar.legs.size());
    const Dimensions& dims = r.bending.dims;
    if (dims.size() == bar.legs.size())
        for (std::size_t i = 0; i < dims.size(); ++i) onLeg[i] = std::string(1, dims[i].first);
    else if (crank45 && bar.legs.size() == 5 && dims.size() == 5)
        onLeg = {"A", "B", "C", "B", "E"};
    for (std::size_t i = 0; i < onLeg.size(); ++i) {
        if (onLeg[i].empty()) continue;
        const Point a = points[i], b = points[i + 1];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        // Beside the leg, on its left as it runs.
        const double nx = len > 0 ? -(b.y - a.y) / len : 0, ny = len > 0 ? (b.x - a.x) / len : 1;
        dxf::Text t;
        t.anchor = Anchor::middleCentre;
        t.at = {(a.x + b.x) / 2 + nx * 1.2 * h, (a.y + b.y) / 2 + ny * 1.2 * h};
        t.text = onLeg[i];
        t.height = h;
        d.text(lengths, t);
    }
    std::string all;
    for (const auto& [letter, mm] : dims)
        all += (all.empty() ? "" : "  ") + std::string(1, letter) + " " + std::to_string(mm);
    dxf::Text t;
    t.at = {x0, y0 - 2 * h};
    t.text = all;
    t.height = h;
    d.text(lengths, t);
    dxf::Text title;
    title.at = {x0, y1 + 4 * h};
    title.text = r.mark + " \u00b7 " + std::to_string(r.diameter) + " mm, shape " + r.bending.code + ", " +
                 std::to_string(r.bending.trueLength) + " mm, mandrel " + std::to_string(r.bending.mandrel) + " mm";
    title.height = h;
    title.bold = true;
    d.text(std::string(kSheet), title);
}

// Inserts the blocks in a grid of like cells, each as large as the largest
// block and a tenth more, from the top left at (left, 0), row by row, as
// many columns as make the grid about 1.4 times as wide as high. Returns
// how far right the grid reaches.
double placeInGrid(dxf::Document& d, const std::vector<std::string>& blocks, double left)
{
    if (blocks.empty()) return left;
    double w = 1, h = 1;
    for (const std::string& b : blocks) {
        const auto [lo, hi] = d.extentOf(b);
        w = std::max(w, hi.x - lo.x);
        h = std::max(h, hi.y - lo.y);
    }
    w *= 1.1;
    h *= 1.1;
    const double n = static_cast<double>(blocks.size());
    const auto columns = static_cast<std::size_t>(std::clamp(std::round(std::sqrt(1.4 * n * h / w)), 1.0, n));
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const auto [lo, hi] = d.extentOf(blocks[i]);
        const double x = left + static_cast<double>(i % columns) * w, y = -static_cast<double>(i / columns) * h;
        d.insert("0", blocks[i], {x - lo.x, y - hi.y});
    }
    return left + static_cast<double>(columns) * w;
}

}  // namespace

std::string scheduleDxf(const Project& project, const Schedule& schedule)
{
    dxf::Document d;
    addLayers(d);
    // The members' elevations in a grid right of the sheet, in the project's
    // order row by row; the bent marks' shapes in a grid right of them.
    const double left = drawSheet(d, schedule) + 10 * kSheetRow;
    std::vector<std::string> members;
    if (schedule.solved) {
        const auto byMember = rowsByMember(schedule.rows);
        static const MemberRowList none;
        for (std::size_t i = 0; i < project.members.size() && i < schedule.solved->size(); ++i) {
            const Member& m = project.members[i];
            const SolveResult& r = (*schedule.solved)[i];
            if (!r.ok()) continue;
            const Solution& s = *r.solution;
            const auto own = byMember.find(m.name);
            const MemberRowList& rows = own == byMember.end() ? none : own->second;
            members.push_back(d.beginBlock(m.name));
            // The ticks of links the schedule holds: links it could not make have none.
            const bool linked = std::any_of(rows.begin(), rows.end(),
                                            [](const ScheduleRow* row) { return row->role == RowRole::link; });
            drawMember(d, memberPicture(m, s, rows), linked ? linkTicks(m, s) : Drawing{}, rows,
                       "Member " + m.name + " (" + std::to_string(m.count) + " \u00d7): detail " +
                           std::to_string(m.detail) + ", " + std::to_string(s.spanCount) +
                           (s.spanCount == 1 ? " span" : " spans"));
            d.endBlock();
        }
    }
    std::vector<std::string> shapes;
    for (const ScheduleRow& r : schedule.rows) {
        if (!r.bent || r.bending.bar.legs.size() < 2) continue;
        shapes.push_back(d.beginBlock(r.mark));
        const std::string_view crank = schedule.standard ? schedule.standard->codes.crank45 : std::string_view();
        drawShape(d, r, !crank.empty() && r.bending.code == crank);
        d.endBlock();
    }
    const double right = placeInGrid(d, members, left);
    placeInGrid(d, shapes, right + 10 * kSheetRow);
    return d.bytes();
}

}  // namespace vek
