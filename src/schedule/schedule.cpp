#include "schedule/schedule.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "details/bent/bent_solver.h"
#include "details/solution.h"
#include "details/bent/length_query.h"

namespace vek {

std::string_view rowRoleName(RowRole r)
{
    switch (r) {
    case RowRole::bottomBar: return "bottomBar";
    case RowRole::supportBar: return "supportBar";
    case RowRole::spanTopBar: return "spanTopBar";
    case RowRole::bentBar: return "bentBar";
    case RowRole::loose: return "loose";
    case RowRole::link: return "link";
    }
    return "";
}

double massPerMetre(int diameter)
{
    static const std::map<int, double> table = {
        {6, 0.222},  {8, 0.395},  {10, 0.617}, {12, 0.888}, {14, 1.208}, {16, 1.579}, {18, 1.998}, {20, 2.466},
        {22, 2.984}, {25, 3.854}, {28, 4.834}, {32, 6.313}, {36, 7.990}, {40, 9.864}, {50, 15.413}};
    const auto it = table.find(diameter);
    return it == table.end() ? 0.0 : it->second;
}

double cutMetres(const ScheduleRow& row, CutAt cutAt)
{
    const auto total = static_cast<double>(row.total);
    return cutAt == CutAt::trueLength ? total * row.bending.trueLength / 1000.0 : total * row.length / 100.0;
}

int cutPiece(const ScheduleRow& row, CutAt cutAt)
{
    return cutAt == CutAt::trueLength ? (row.bending.trueLength + 9) / 10 : row.length;
}

namespace {

// One bar of one member before identical bars share a mark.
struct Item {
    int index = 0;  // bay or support
    int length = 0;
    bool bent = false;
    std::vector<int> segments;
    bool hookFirst = false;
    bool hookLast = false;
};

RowRole rowRole(Role r)
{
    switch (r) {
    case Role::bottom: return RowRole::bottomBar;
    case Role::support: return RowRole::supportBar;
    case Role::spanTop: return RowRole::spanTopBar;
    case Role::bent: return RowRole::bentBar;
    }
    return RowRole::loose;
}

std::string straightBarName(const Bar& b, int spanCount)
{
    switch (b.kind) {
    case BarKind::bottomBar: return "bottom bar of bay " + std::to_string(b.index);
    case BarKind::supportBar: return "support bar over support " + std::to_string(b.index);
    case BarKind::spanTopBar:
        return spanCount == 1 ? std::string("top bar") : "span top bar of bay " + std::to_string(b.index);
    }
    return "";
}

BarKind barKindOf(Role r)
{
    return r == Role::support ? BarKind::supportBar : r == Role::spanTop ? BarKind::spanTopBar : BarKind::bottomBar;
}

class MemberItems {
public:
    MemberItems(const Member& m, const Solution& s, std::vector<ScheduleWarning>& warnings)
        : member_(m), solution_(s), warnings_(warnings)
    {
    }

    std::vector<Item> of(Role role) const { return role == Role::bent ? bentItems() : straightItems(role); }

private:
    void warn(const std::string& message) const { warnings_.push_back({member_.name, std::nullopt, message}); }

    std::vector<Item> straightItems(Role role) const
    {
        std::vector<Item> items;
        for (const Bar& b : solution_.bars) {
            if (b.kind != barKindOf(role)) continue;
            const int cut = static_cast<int>(b.cut);
            if (cut <= 0) {
                warn(straightBarName(b, solution_.spanCount) + ": length " + std::to_string(cut) +
                     " cm cannot be cut; not scheduled");
                continue;
            }
            items.push_back({b.index, cut, false, {cut}});
        }
        return items;
    }

    // Segments from the left end: [hook,] left top run, leg, bottom run, leg, right top run[, hook].
    std::vector<Item> bentItems() const
    {
        std::vector<Item> items;
        if (!solution_.bent) return items;
        const BentBars& bent = *solution_.bent;
        const int n = static_cast<int>(bent.bays.size());
        const std::int64_t hook = hookLength(bent.beamDepth);
        for (int bay = 1; bay <= n; ++bay) {
            const BayBentBar& r = bent.bays[static_cast<std::size_t>(bay - 1)];
            std::vector<std::pair<const char*, std::int64_t>> parts;
            if (bay == 1) parts.emplace_back("hook", hook);
            parts.insert(parts.end(), {{"left top run", r.leftTopRounded},
                                       {"inclined leg", bent.inclinedLeg},
                                       {"bottom run", r.bottomRounded},
                                       {"inclined leg", bent.inclinedLeg},
                                       {"right top run", r.rightTopRounded}});
            if (bay == n) parts.emplace_back("hook", hook);
            const auto unbendable =
                std::find_if(parts.begin(), parts.end(), [](const auto& part) { return part.second <= 0; });
            if (unbendable != parts.end()) {
                warn("bent bar of bay " + std::to_string(bay) + ": " + unbendable->first + " " +
                     std::to_string(unbendable->second) + " cm cannot be bent; not scheduled");
                continue;
            }
            Item item{bay, bentBarTotal(bent, bay, false).value_or(0), true, {}, bay == 1, bay == n};
            for (const auto& part : parts) item.segments.push_back(static_cast<int>(part.second));
            items.push_back(std::move(item));
        }
        return items;
    }

    const Member& member_;
    const Solution& solution_;
    std::vector<ScheduleWarning>& warnings_;
};

// A bar turned round is the same bar: compare segments in the order that sorts first.
std::vector<int> canonical(const std::vector<int>& segments)
{
    std::vector<int> reversed(segments.rbegin(), segments.rend());
    return std::min(segments, reversed);
}

std::string twoDigits(int i) { return (i < 10 ? "0" : "") + std::to_string(i); }

void finishRow(ScheduleRow& row, CutAt cutAt)
{
    if (!row.bent) row.bending = straightShape(row.diameter, row.length);
    row.total = static_cast<long long>(row.barsEach) * row.members;
    row.massPerMetre = massPerMetre(row.diameter);
    row.mass = cutMetres(row, cutAt) * row.massPerMetre;
}

// The letters of the k-th piece of a bar (from 0): a .. z, then aa, ab, ...
std::string pieceLetters(int k)
{
    std::string s;
    for (++k; k > 0; k = (k - 1) / 26) s.insert(s.begin(), static_cast<char>('a' + (k - 1) % 26));
    return s;
}

// "lap 100 cm at 560–660 cm from the left end", "laps 100 cm at 560–660 and 1120–1220 cm from the left end"
std::string lapsText(const std::vector<LapSplit::Piece>& pieces, int lap)
{
    std::string at;
    for (std::size_t j = 0; j + 1 < pieces.size(); ++j)
        at += std::string(j == 0 ? "" : j + 2 == pieces.size() ? " and " : ", ") + std::to_string(pieces[j + 1].from) +
              "\u2013" + std::to_string(pieces[j].to);
    return (pieces.size() > 2 ? "laps " : "lap ") + std::to_string(lap) + " cm at " + at + " cm from the left end";
}

// The bars of a diameter that its long straight bars are lapped against: their
// length (0: none, nothing is lapped) and how a warning names them.
struct LapStock {
    int length = 0;
    std::string name;  // "the longest stock bar (1200 cm)"
};

// A straight bar cut in pieces joined by laps: each piece's row, and the warning
// saying where the laps lie.
struct Laps {
    std::vector<ScheduleRow> rows;
    std::string message;
};

// Why no lap joins a bar's pieces, as a warning says it.
std::string noLapText(NoLap why, double splice, int lap, int longest, bool staggered)
{
    switch (why) {
    case NoLap::noSplice: return "the member gives no splice length to lap with";
    case NoLap::spliceTooLong:
        return "its splice" + (splice < 1e9 ? " (" + std::to_string(static_cast<long long>(splice)) + " cm)" : std::string()) +
               " is not shorter than the stock bar";
    case NoLap::tooManyPieces: return "it would take more than 99 pieces";
    case NoLap::lapsTooClose:
        return "its laps of " + std::to_string(lap) + " cm" + (staggered ? " and those of the bar beside it" : "") +
               " cannot lie apart in pieces of at most " + std::to_string(longest) + " cm";
    }
    return "";
}

// A straight bar of a member longer than the bars it is lapped against: cut in
// pieces joined by laps of the member's splice (the designer's lap, whole
// centimetres up), each piece a mark of its own after the bar's. Nothing when
// no lap can join its pieces, and `why` says why.
std::optional<Laps> lapped(const ScheduleRow& bar, const Member& m, int sideBySide, const LapStock& against, CutAt cutAt,
                           std::string& why)
{
    const double splice = std::ceil(textValue(m.texts.splice));
    const int lap = !(splice > 0) ? 0 : splice >= against.length ? against.length : static_cast<int>(splice);
    const bool staggered = sideBySide >= 2;
    NoLap no{};
    const std::optional<LapSplit> split = splitForLaps(bar.length, lap, against.length, staggered, &no);
    if (!split) {
        why = noLapText(no, splice, lap, against.length, staggered);
        return std::nullopt;
    }
    const int positions = static_cast<int>(bar.at.size());  // bays or supports the mark covers
    int letter = 0;
    Laps out;
    const auto add = [&](const std::vector<LapSplit::Piece>& pieces, int barsEach) {
        std::string marks;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            ScheduleRow row = bar;
            row.mark = bar.mark + pieceLetters(letter++);
            row.barsEach = barsEach;
            row.length = pieces[i].to - pieces[i].from;
            row.segments = {row.length};
            row.lap = LapPiece{bar.mark, static_cast<int>(i) + 1, static_cast<int>(pieces.size()), lap,
                               pieces[i].from, pieces[i].to};
            finishRow(row, cutAt);
            marks += (i ? " + " : "") + row.mark + " " + std::to_string(row.length);
            out.rows.push_back(std::move(row));
        }
        return marks + ", " + lapsText(pieces, lap);
    };
    out.message = std::to_string(bar.length) + " cm is longer than " + against.name + ": cut as " +
                  add(split->pieces, positions * ((sideBySide + 1) / 2));
    if (!split->staggered.empty())
        out.message += ", and every other bar side by side as " + add(split->staggered, positions * (sideBySide / 2));
    out.message += "; the designer checks the lap positions";
    return out;
}

// A member's rows before any is lapped, and its warnings: laps wait until
// every member's bars are known, for against a yard what to lap against
// follows from all of them.
struct MemberRows {
    struct Row {
        ScheduleRow row;
        int sideBySide = 0;  // bars of the mark side by side in one bay or over one support
    };
    std::vector<ScheduleWarning> warnings;
    std::vector<Row> rows;
};

// Identical items of one role share a mark, in order of their first bay or support.
MemberRows memberRows(const Member& m, const Solution& s, CutAt cutAt)
{
    MemberRows out;
    const MemberItems items(m, s, out.warnings);
    int mark = 0;
    for (Role role : kRoles) {
        const auto& set = m.barsOf(role);
        if (!set || set->count == 0 || !detailHasRole(m.detail, role)) continue;
        std::vector<ScheduleRow> rows;
        std::vector<std::vector<int>> keys;
        for (const Item& item : items.of(role)) {
            const std::vector<int> key = canonical(item.segments);
            const auto same = std::find(keys.begin(), keys.end(), key);
            if (same != keys.end()) {
                ScheduleRow& row = rows[static_cast<std::size_t>(same - keys.begin())];
                row.at.push_back(item.index);
                row.barsEach += set->count;
                continue;
            }
            ScheduleRow row;
            row.member = m.name;
            row.role = rowRole(role);
            row.at = {item.index};
            row.diameter = set->diameter;
            row.barsEach = set->count;
            row.members = m.count;
            row.length = item.length;
            row.bent = item.bent;
            row.segments = item.segments;
            if (item.bent) {
                row.angle = bendAngle(s.bent->beamDepth);
                row.bending = bentShape(row.diameter, item.segments, *row.angle, item.hookFirst, item.hookLast,
                                        bendGeometry(s.bent->beamDepth).rise);
            }
            rows.push_back(std::move(row));
            keys.push_back(key);
        }
        for (ScheduleRow& row : rows) {
            row.mark = m.name + "-" + twoDigits(++mark);
            finishRow(row, cutAt);
            out.rows.push_back({std::move(row), set->count});
        }
    }
    // The links after the longitudinal bars, one mark per distinct link. A file
    // refuses links that cannot be made; a member changed since says why here.
    if (const std::optional<LinkFault> fault = linkFault(m)) {
        out.warnings.push_back({m.name, std::nullopt, "links (" + fault->where + "): " + fault->what + "; not scheduled"});
        return out;
    }
    for (ScheduleRow& row : linkRows(m)) {
        row.mark = m.name + "-" + twoDigits(++mark);
        finishRow(row, cutAt);
        out.rows.push_back({std::move(row), 0});
    }
    return out;
}

// Whether a row is lapped against `length`: a straight bar of a member longer than it.
bool needsLap(const MemberRows::Row& r, int length, CutAt cutAt)
{
    return !r.row.bent && length > 0 && cutPiece(r.row, cutAt) > length;
}

// A member's row into the schedule: lapped where it needs and takes laps,
// whole otherwise (saying why no lap joins it, where none can).
void addMemberRow(const MemberRows::Row& r, const Member& m, const LapStock& against, CutAt cutAt, Schedule& out)
{
    ScheduleRow row = r.row;
    if (needsLap(r, against.length, cutAt)) {
        std::string why;
        if (std::optional<Laps> laps = lapped(row, m, r.sideBySide, against, cutAt, why)) {
            for (ScheduleRow& piece : laps->rows) out.rows.push_back(std::move(piece));
            out.warnings.push_back({m.name, row.mark, laps->message});
            return;
        }
        row.unlapped = ScheduleRow::Unlapped{against.length, why};
    }
    out.rows.push_back(std::move(row));
}

// Lengths tried at most, per diameter, to lap against from a yard.
constexpr std::size_t kLapCandidates = 16;

// What the bars of one diameter are lapped against from a yard: of its lengths
// that are not remnants, the one whose laps leave the least of the diameter's
// pieces short (as the planner's start within the counts leaves them), the
// longest of those that leave as little. Tried are the lengths held without
// count (their longest: its pieces are never short for want of bars) and every
// longer length held in number; lengths at least as long as every straight bar
// need no lap, and the longest of them stands for all. A bar added to the yard
// adds a length to try or a bar to cut from, so the least left short does not
// grow (but for first-fit's rare anomalies): a lap cut before is not left
// short. Laps against the longest bar alone once let one 14 m bar among 6 m
// bars held without count leave every bar up to 14 m waiting for it.
int lapLengthFromYard(int diameter, const std::vector<YardStock>& bars, const std::vector<MemberRows>& members,
                      const std::vector<Member>& project, const std::vector<ScheduleRow>& loose, CutAt cutAt, int kerf)
{
    int unlimited = 0, longestStraight = 0;
    std::vector<int> counted;
    for (const YardStock& b : bars)
        if (!b.offcut) {
            if (!b.count) unlimited = std::max(unlimited, b.length);
            else if (*b.count > 0) counted.push_back(b.length);
        }
    for (const MemberRows& m : members)
        for (const MemberRows::Row& r : m.rows)
            if (r.row.diameter == diameter && !r.row.bent) longestStraight = std::max(longestStraight, cutPiece(r.row, cutAt));
    std::sort(counted.begin(), counted.end(), std::greater<>());
    std::vector<int> candidates;
    for (int length : counted) {
        if (length <= unlimited || candidates.size() + 1 >= kLapCandidates) break;
        if (!candidates.empty() && candidates.back() >= longestStraight && length >= longestStraight) continue;
        if (candidates.empty() || candidates.back() != length) candidates.push_back(length);
    }
    const bool noneNeedsLaps = !candidates.empty() && candidates.back() >= longestStraight && unlimited >= longestStraight;
    if (unlimited > 0 && !noneNeedsLaps) candidates.push_back(unlimited);
    if (candidates.size() <= 1) return candidates.empty() ? 0 : candidates.front();

    const auto shortAt = [&](int length) {
        const LapStock against{length, ""};
        std::vector<Demand> demands;
        for (std::size_t i = 0; i < members.size(); ++i)
            for (const MemberRows::Row& r : members[i].rows) {
                if (r.row.diameter != diameter) continue;
                std::string why;
                if (needsLap(r, length, cutAt))
                    if (const std::optional<Laps> laps = lapped(r.row, project[i], r.sideBySide, against, cutAt, why)) {
                        for (const ScheduleRow& piece : laps->rows) demands.push_back({cutPiece(piece, cutAt), piece.total});
                        continue;
                    }
                demands.push_back({cutPiece(r.row, cutAt), r.row.total});
            }
        for (const ScheduleRow& row : loose)
            if (row.diameter == diameter) demands.push_back({cutPiece(row, cutAt), row.total});
        long long left = 0;
        for (const Demand& d : yardShortage(demands, bars, kerf)) left += d.length * d.count;
        return left;
    };
    int best = 0;
    long long least = std::numeric_limits<long long>::max();
    for (int length : candidates) {
        const long long left = shortAt(length);
        if (left < least) {
            least = left;
            best = length;
        }
        if (left == 0) break;  // the longest that leaves nothing short
    }
    return best;
}

void addTotals(Schedule& s)
{
    std::map<int, DiameterTotal> byDiameter;
    for (const ScheduleRow& row : s.rows) {
        DiameterTotal& t = byDiameter[row.diameter];
        t.diameter = row.diameter;
        t.count += row.total;
        t.metres += cutMetres(row, s.cutAt);
        t.mass += row.mass;
    }
    for (const auto& [d, t] : byDiameter) {
        s.totals.push_back(t);
        s.mass += t.mass;
    }
}

std::string trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

LongestStock::LongestStock(const std::vector<int>& stock)
    : every_(stock.empty() ? 0 : *std::max_element(stock.begin(), stock.end()))
{
}

LongestStock::LongestStock(const Yard& yard) : fromYard_(true)
{
    for (const YardBar& b : yard.bars) {
        if (!b.offcut) byDiameter_[b.diameter] = std::max(byDiameter_[b.diameter], b.length);
        bars_[b.diameter].push_back({b.length, b.count, b.offcut});
    }
}

int LongestStock::of(int diameter) const
{
    if (every_ > 0) return every_;
    const auto it = byDiameter_.find(diameter);
    return it == byDiameter_.end() ? 0 : it->second;
}

const std::vector<YardStock>& LongestStock::bars(int diameter) const
{
    static const std::vector<YardStock> none;
    const auto it = bars_.find(diameter);
    return it == bars_.end() ? none : it->second;
}

namespace {

using LapPieces = std::vector<LapSplit::Piece>;

// The laps between consecutive pieces, [start, end] along the bar.
LapPieces lapsOf(const LapPieces& pieces)
{
    LapPieces laps;
    for (std::size_t j = 0; j + 1 < pieces.size(); ++j) laps.push_back({pieces[j + 1].from, pieces[j].to});
    return laps;
}

// Every piece within the stock and longer than its laps, laps of the same bar apart.
bool fits(const LapPieces& pieces, int longest)
{
    const LapPieces laps = lapsOf(pieces);
    for (const LapSplit::Piece& p : pieces)
        if (p.to - p.from > longest) return false;
    if (pieces.front().to - pieces.front().from <= laps.front().to - laps.front().from) return false;
    if (pieces.back().to - pieces.back().from <= laps.back().to - laps.back().from) return false;
    for (std::size_t j = 0; j + 1 < laps.size(); ++j)
        if (laps[j].to >= laps[j + 1].from) return false;
    return true;
}

// No lap of one bar shares a section with a lap of the other.
bool apart(const LapPieces& a, const LapPieces& b)
{
    for (const LapSplit::Piece& x : lapsOf(a))
        for (const LapSplit::Piece& y : lapsOf(b))
            if (x.from < y.to && y.from < x.to) return false;
    return true;
}

// The pieces with every lap moved by `shift` cm towards the right end.
LapPieces shifted(LapPieces pieces, int shift)
{
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        pieces[i].to += shift;
        pieces[i + 1].from += shift;
    }
    return pieces;
}

int upToFive(long long cm) { return static_cast<int>((cm + 4) / 5 * 5); }

}  // namespace

std::optional<LapSplit> splitForLaps(int length, int lap, int longest, bool staggered, NoLap* why)
{
    NoLap ignored{};
    NoLap& no = why ? *why : ignored;
    if (length <= longest) return std::nullopt;
    if (lap <= 0 || lap >= longest) {
        no = lap <= 0 ? NoLap::noSplice : NoLap::spliceTooLong;
        return std::nullopt;
    }
    // Every other bar's laps move by 1.3 laps, up to whole 5 cm.
    const int shift = upToFive((13LL * lap + 9) / 10);
    // A bar of more pieces than this is a bar no one laps (over a kilometre of 12 m bars).
    constexpr int kMostPieces = 99;
    // Until pieces of some count fit the stock, more are needed; after, it is the laps that do not lie apart.
    no = NoLap::tooManyPieces;
    for (int n = 2; n <= kMostPieces; ++n) {
        const long long withLaps = length + static_cast<long long>(n - 1) * lap;
        const int piece = upToFive((withLaps + n - 1) / n);
        // More pieces only bring the laps closer together: past this the laps of
        // one bar (or a staggered bar's and its neighbour's) cannot lie apart.
        if (n > 2 && piece < 2 * lap + (staggered ? shift : 1)) {
            no = NoLap::lapsTooClose;
            break;
        }
        if (piece > longest) continue;
        no = NoLap::lapsTooClose;
        LapPieces pieces;
        for (int i = 0, from = 0; i < n; ++i) {
            pieces.push_back({from, i + 1 == n ? length : from + piece});
            from = pieces.back().to - lap;
        }
        if (!fits(pieces, longest)) continue;
        if (!staggered) return LapSplit{pieces, {}};
        // Moved the other way the staggered bar fits no better: its longer end
        // piece would be the first, which is never shorter than the last.
        const LapPieces other = shifted(pieces, -shift);
        if (fits(other, longest) && apart(pieces, other)) return LapSplit{pieces, other};
    }
    return std::nullopt;
}

// A piece longer than the longest stock bar needs a lap that the designer must
// place; a straight bar of a member that no lap could join says why.
bool planStock(Schedule& s, const std::vector<int>& stock, int keepOffcut, const std::atomic<bool>* cancel, int kerf)
{
    const int longest = *std::max_element(stock.begin(), stock.end());
    std::map<int, std::vector<Demand>> byDiameter;
    std::vector<ScheduleWarning> warnings;
    for (const ScheduleRow& row : s.rows) {
        const int piece = cutPiece(row, s.cutAt);
        if (piece > longest) {
            warnings.push_back({row.member, row.mark,
                                std::to_string(piece) + " cm is longer than the longest stock bar (" +
                                    std::to_string(longest) + " cm): it needs a lap" +
                                    (row.unlapped ? ", but " + row.unlapped->why : "") + "; left out of the stock plan"});
            continue;
        }
        byDiameter[row.diameter].push_back({piece, row.total});
    }
    PlanLimits limits;
    limits.cancel = cancel;
    std::vector<DiameterPlan> plans;
    for (const auto& [diameter, demands] : byDiameter) {
        std::optional<DiameterPlan> plan = planStock(demands, stock, keepOffcut, limits, kerf);
        if (!plan) return false;
        plan->diameter = diameter;
        plans.push_back(std::move(*plan));
    }
    s.warnings.insert(s.warnings.end(), warnings.begin(), warnings.end());
    s.stockPlan = std::move(plans);
    s.leftOut = leftOutOfPlan(s, [longest](int) { return longest; }, false);
    return true;
}

std::vector<LeftOut> leftOutOfPlan(const Schedule& s, const std::function<int(int)>& longest, bool fromYard)
{
    std::map<std::pair<int, LeftOut::Kind>, LeftOut> sums;
    for (const ScheduleRow& row : s.rows) {
        const int bar = longest(row.diameter);
        const int piece = cutPiece(row, s.cutAt);
        if (bar <= 0 || piece <= bar) continue;
        const LeftOut::Kind kind = !row.member ? LeftOut::Kind::loose
                                   : row.bent || row.role == RowRole::link ? LeftOut::Kind::bent
                                                                            : LeftOut::Kind::straight;
        LeftOut& sum = sums[{row.diameter, kind}];
        sum.diameter = row.diameter;
        sum.kind = kind;
        sum.pieces += row.total;
        sum.length += static_cast<long long>(piece) * row.total;
        sum.longest = bar;
        sum.fromYard = fromYard;
        if (sum.why.empty() && row.unlapped) sum.why = row.unlapped->why;
    }
    std::vector<LeftOut> out;
    for (auto& [key, sum] : sums) out.push_back(std::move(sum));
    return out;
}

std::string shortageText(const DiameterPlan& plan)
{
    long long pieces = 0, length = 0;
    for (const Demand& d : plan.shortage) {
        pieces += d.count;
        length += d.length * d.count;
    }
    return "\u00d8" + std::to_string(plan.diameter) + ": " + std::to_string(pieces) +
           (pieces == 1 ? " piece, " : " pieces, ") + std::to_string(length) + " cm, cannot be cut from the yard";
}

bool planStock(Schedule& s, const Yard& yard, int keepOffcut, const std::atomic<bool>* cancel, int kerf)
{
    // A piece longer than every bar the yard holds of its diameter needs laps,
    // not more of the yard: it is left out of the plan, not counted short. A
    // diameter the yard holds no bar of is short all through.
    std::map<int, int> longestOf;
    for (const YardBar& b : yard.bars)
        if (!b.count || *b.count > 0) longestOf[b.diameter] = std::max(longestOf[b.diameter], b.length);
    const auto longest = [&longestOf](int diameter) {
        const auto it = longestOf.find(diameter);
        return it == longestOf.end() ? 0 : it->second;
    };
    std::map<int, std::vector<Demand>> byDiameter;
    std::vector<ScheduleWarning> warnings;
    for (const ScheduleRow& row : s.rows) {
        const int piece = cutPiece(row, s.cutAt);
        const int bar = longest(row.diameter);
        if (row.unlapped)
            warnings.push_back({row.member, row.mark,
                                std::to_string(piece) + " cm needs a lap to be cut from the yard's " +
                                    std::to_string(row.unlapped->stock) + " cm bars, but " + row.unlapped->why});
        if (bar > 0 && piece > bar) {
            if (!row.unlapped)
                warnings.push_back({row.member, row.mark,
                                    std::to_string(piece) + " cm is longer than the yard's longest bar of its diameter (" +
                                        std::to_string(bar) + " cm): it needs a lap; left out of the stock plan"});
            continue;
        }
        byDiameter[row.diameter].push_back({piece, row.total});
    }
    PlanLimits limits;
    limits.cancel = cancel;
    std::vector<DiameterPlan> plans;
    for (const auto& [diameter, demands] : byDiameter) {
        std::vector<YardStock> bars;
        for (const YardBar& b : yard.bars)
            if (b.diameter == diameter) bars.push_back({b.length, b.count, b.offcut});
        std::optional<DiameterPlan> plan = planFromYard(demands, bars, keepOffcut, limits, kerf);
        if (!plan) return false;
        plan->diameter = diameter;
        if (!plan->shortage.empty()) warnings.push_back({std::nullopt, std::nullopt, shortageText(*plan)});
        plans.push_back(std::move(*plan));
    }
    s.warnings.insert(s.warnings.end(), warnings.begin(), warnings.end());
    s.stockPlan = std::move(plans);
    s.fromYard = true;
    s.leftOut = leftOutOfPlan(s, longest, true);
    return true;
}

ScheduleResult makeSchedule(const Project& project) { return makeSchedule(project, LongestStock(project.stock)); }

ScheduleResult makeSchedule(const Project& project, const LongestStock& longest)
{
    auto solved = std::make_shared<std::vector<SolveResult>>();
    solved->reserve(project.members.size());
    std::string error;
    for (const Member& m : project.members) {
        solved->push_back(solveBeam(m.texts, m.detail, false));
        if (!solved->back().ok() && error.empty())
            error = "member \"" + m.name + "\": " + trimmed(refusalMessage(solved->back().refusal));
    }
    if (!error.empty()) return {std::nullopt, error, solved};
    Schedule out;
    out.project = project.name;
    out.cutAt = project.cutAt;
    out.solved = solved;
    std::vector<MemberRows> members;
    for (std::size_t i = 0; i < project.members.size(); ++i)
        members.push_back(memberRows(project.members[i], *(*solved)[i].solution, project.cutAt));
    std::vector<ScheduleRow> loose;
    for (const LooseBar& b : project.looseBars) {
        ScheduleRow row;
        row.mark = b.mark;
        row.role = RowRole::loose;
        row.diameter = b.diameter;
        row.barsEach = b.count;
        row.length = b.length;
        row.segments = {b.length};
        finishRow(row, project.cutAt);
        loose.push_back(std::move(row));
    }
    std::map<int, LapStock> against;
    for (const MemberRows& m : members)
        for (const MemberRows::Row& r : m.rows) {
            const int d = r.row.diameter;
            if (against.count(d)) continue;
            const int length = longest.fromYard()
                                   ? lapLengthFromYard(d, longest.bars(d), members, project.members, loose, project.cutAt, project.kerf)
                                   : longest.of(d);
            against[d] = {length, (length == longest.of(d) ? "the longest stock bar (" : "the longest bar the yard holds enough of (") +
                                      std::to_string(length) + " cm)"};
        }
    for (std::size_t i = 0; i < members.size(); ++i) {
        out.warnings.insert(out.warnings.end(), members[i].warnings.begin(), members[i].warnings.end());
        for (const MemberRows::Row& r : members[i].rows)
            addMemberRow(r, project.members[i], against[r.row.diameter], project.cutAt, out);
    }
    out.rows.insert(out.rows.end(), loose.begin(), loose.end());
    addTotals(out);
    return {std::move(out), {}, std::move(solved)};
}

}  // namespace vek
