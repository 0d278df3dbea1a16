#include "schedule/schedule.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>

#include "details/bent/bent_solver.h"
#include "details/solution.h"
#include "details/bent/length_query.h"
#include "files/number_text.h"
#include "input/trimmed.h"
#include "schedule/laps.h"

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

double massPerMetre(const Standard& standard, int diameter)
{
    const BarSize* size = barSize(standard, diameter);
    return size ? size->massPerMetre : 0.0;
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

void finishRow(ScheduleRow& row, CutAt cutAt, const Standard& standard)
{
    if (!row.bent) row.bending = straightShape(standard, row.diameter, row.length);
    row.cutLength = cutPiece(row, cutAt);
    row.total = static_cast<long long>(row.barsEach) * row.members;
    row.massPerMetre = massPerMetre(standard, row.diameter);
    row.mass = cutMetres(row, cutAt) * row.massPerMetre;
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
    {}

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
            const auto unbendable = std::find_if(parts.begin(), parts.end(),
                                                 [](const auto& part) { return part.second <= 0; });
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

// Identical items of one role share a mark, in order of their first bay or support.
MemberRows memberRows(const Member& m, const Solution& s, CutAt cutAt, const Standard& standard,
                      std::optional<int> bendCover)
{
    MemberRows out;
    out.standard = &standard;
    out.splice = s.beam.splice;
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
                row.bending = bentShape(standard, row.diameter, item.segments, *row.angle, item.hookFirst,
                                        item.hookLast, bendGeometry(s.bent->beamDepth).rise, bendCover);
            }
            rows.push_back(std::move(row));
            keys.push_back(key);
        }
        for (ScheduleRow& row : rows) {
            row.mark = m.name + "-" + twoDigits(++mark);
            finishRow(row, cutAt, standard);
            out.rows.push_back({std::move(row), set->count});
        }
    }
    // The links after the longitudinal bars, one mark per distinct link. A file
    // refuses links that cannot be made; a member changed since says why here.
    if (const std::optional<LinkFault> fault = linkFault(m, standard)) {
        out.warnings.push_back(
            {m.name, std::nullopt, "links (" + fault->where + "): " + fault->what + "; not scheduled"});
        return out;
    }
    for (ScheduleRow& row : linkRows(m, s, standard)) {
        row.mark = m.name + "-" + twoDigits(++mark);
        finishRow(row, cutAt, standard);
        out.rows.push_back({std::move(row), 0});
    }
    return out;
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

// A bar cut shorter than the project's least length, by its mark: too short
// for the shear's or the bending machine's grip, and likely a slip of the design.
void warnShort(Schedule& s)
{
    for (const ScheduleRow& row : s.rows)
        if (row.cutLength < s.leastLength)
            s.warnings.push_back({row.member, row.mark,
                                  std::to_string(row.cutLength) + " cm is shorter than the project's least length (" +
                                      std::to_string(s.leastLength) + " cm): check the bar before it is cut"});
}

}  // namespace

LongestStock::LongestStock(const std::vector<int>& stock)
    : every_(stock.empty() ? 0 : *std::max_element(stock.begin(), stock.end()))
{}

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

// One diameter's plan within the limits given; none when cancelled.
using PlanOne = std::function<std::optional<DiameterPlan>(int diameter, const std::vector<Demand>& demands,
                                                          const PlanLimits& limits)>;

long long pieceCount(const std::vector<Demand>& demands)
{
    long long n = 0;
    for (const Demand& d : demands) n += d.count;
    return n;
}

long long shortCount(const DiameterPlan& plan) { return pieceCount(plan.shortage); }

// Whether `b` is a better plan of the same pieces than `a`: fewer pieces left
// short, then less stock, then less of the remnants.
bool better(const DiameterPlan& b, const DiameterPlan& a)
{
    if (shortCount(b) != shortCount(a)) return shortCount(b) < shortCount(a);
    if (b.used != a.used) return b.used < a.used;
    return b.remnants < a.remnants;
}

// Every diameter's plan within one budget of work for the whole schedule (see
// planStock in schedule.h), in the order of the diameters; none when cancelled.
std::optional<std::vector<DiameterPlan>> planShared(const std::map<int, std::vector<Demand>>& byDiameter,
                                                    long long work, const std::atomic<bool>* cancel,
                                                    const PlanOne& planOne)
{
    struct Diameter {
        int diameter;
        const std::vector<Demand>* demands;
        long long pieces;
        long long share = 0;  // the work it was given
        std::optional<DiameterPlan> plan;
    };
    std::vector<Diameter> order;
    for (const auto& [diameter, demands] : byDiameter) order.push_back({diameter, &demands, pieceCount(demands)});
    // Fewest pieces first: the small diameters, mostly proven at once, leave
    // what they do not use to the large ones.
    std::stable_sort(order.begin(), order.end(),
                     [](const Diameter& a, const Diameter& b) { return a.pieces < b.pieces; });
    long long left = std::max(0LL, work);
    const auto planWith = [&](Diameter& d, long long share) {
        PlanLimits limits;
        limits.cancel = cancel;
        limits.work = share;
        std::optional<DiameterPlan> plan = planOne(d.diameter, *d.demands, limits);
        if (plan) {
            left = std::max(0LL, left - plan->work);
            d.share = share;
        }
        return plan;
    };
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i].plan = planWith(order[i], left / static_cast<long long>(order.size() - i));
        if (!order[i].plan) return std::nullopt;
    }
    // What the proven ones left, for those not proven: each planned again with
    // more work keeps the better of its two plans.
    std::vector<Diameter*> again;
    for (Diameter& d : order)
        if (!d.plan->optimal) again.push_back(&d);
    for (std::size_t i = 0; i < again.size(); ++i) {
        const long long share = left / static_cast<long long>(again.size() - i);
        if (share <= again[i]->share) continue;
        std::optional<DiameterPlan> plan = planWith(*again[i], share);
        if (!plan) return std::nullopt;
        if (!better(*again[i]->plan, *plan)) again[i]->plan = std::move(plan);
    }
    std::sort(order.begin(), order.end(), [](const Diameter& a, const Diameter& b) { return a.diameter < b.diameter; });
    std::vector<DiameterPlan> plans;
    for (Diameter& d : order) {
        d.plan->diameter = d.diameter;
        plans.push_back(std::move(*d.plan));
    }
    return plans;
}

std::string diameterList(const std::vector<int>& diameters)
{
    std::string out;
    for (std::size_t i = 0; i < diameters.size(); ++i)
        out += (i == 0 ? "" : i + 1 == diameters.size() ? " and " : ", ") + ("\u00d8" + std::to_string(diameters[i]));
    return out;
}

// The diameters whose plan is not proven optimal, named in one warning.
void warnUnproven(const std::vector<DiameterPlan>& plans, std::vector<ScheduleWarning>& warnings)
{
    std::vector<int> unproven;
    for (const DiameterPlan& p : plans)
        if (!p.optimal) unproven.push_back(p.diameter);
    if (unproven.empty()) return;
    const bool one = unproven.size() == 1;
    warnings.push_back({std::nullopt, std::nullopt,
                        (one ? "the stock plan of " : "the stock plans of ") + diameterList(unproven) +
                            (one ? " is" : " are") +
                            " not proven optimal within the planner's budget, which the project's diameters "
                            "share: " +
                            (one ? "it is" : "each is") +
                            " the best plan found, and its summary says how far above the best possible it may be"});
}

}  // namespace

std::vector<LeftOut> leftOutOfPlan(const Schedule& s, const std::function<int(int)>& longest, bool fromYard)
{
    std::map<std::pair<int, LeftOut::Kind>, LeftOut> sums;
    for (const ScheduleRow& row : s.rows) {
        const int bar = longest(row.diameter);
        const int piece = cutPiece(row, s.cutAt);
        if (bar <= 0 || piece <= bar) continue;
        const LeftOut::Kind kind = !row.member                             ? LeftOut::Kind::loose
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
           (pieces == 1 ? " piece, " : " pieces, ") + fixedText(static_cast<double>(length) / 100.0, 2) +
           " m, cannot be cut from the yard";
}

StockSource StockSource::of(const Project& project, std::optional<Yard> yard)
{
    return {project.stock, std::move(yard), project.keepOffcut, project.kerf};
}

LongestStock::LongestStock(const StockSource& source)
    : LongestStock(source.yard ? LongestStock(*source.yard) : LongestStock(source.lengths))
{}

// A piece longer than the longest bar it could be cut from needs a lap that
// the designer must place: it is left out of the plan, not counted short, and
// a straight bar of a member that no lap could join says why. From a yard, a
// diameter the yard holds no bar of is short all through.
std::optional<SchedulePlan> planSchedule(const Schedule& s, const StockSource& source, const std::atomic<bool>* cancel,
                                         long long work)
{
    const bool fromYard = source.yard.has_value();
    const int longestStock = source.lengths.empty() ? 0
                                                    : *std::max_element(source.lengths.begin(), source.lengths.end());
    // From a yard, a piece needs a lap only where the yard holds stock of its
    // diameter to lap it from and no bar, stock or remnant, long enough: where
    // it holds remnants alone, a piece none of them holds is short, as the
    // diameter has run out, and is not told to be lapped.
    std::map<int, int> longestOf;
    std::map<int, std::vector<YardStock>> barsOf;
    if (fromYard) {
        std::set<int> stocked;
        for (const YardBar& b : source.yard->bars)
            if (!b.offcut && (!b.count || *b.count > 0)) stocked.insert(b.diameter);
        for (const YardBar& b : source.yard->bars) {
            if ((!b.count || *b.count > 0) && stocked.count(b.diameter))
                longestOf[b.diameter] = std::max(longestOf[b.diameter], b.length);
            barsOf[b.diameter].push_back({b.length, b.count, b.offcut});
        }
    }
    const auto longest = [&](int diameter) {
        if (!fromYard) return longestStock;
        const auto it = longestOf.find(diameter);
        return it == longestOf.end() ? 0 : it->second;
    };
    SchedulePlan out;
    out.fromYard = fromYard;
    out.kerf = source.kerf;
    out.keepOffcut = source.keepOffcut;
    if (fromYard) out.yardName = source.yardName;
    std::map<int, std::vector<Demand>> byDiameter;
    for (const ScheduleRow& row : s.rows) {
        const int piece = cutPiece(row, s.cutAt);
        const int bar = longest(row.diameter);
        if (fromYard && row.unlapped)
            out.warnings.push_back({row.member, row.mark,
                                    std::to_string(piece) + " cm needs a lap to be cut from the yard's " +
                                        std::to_string(row.unlapped->stock) + " cm bars, but " + row.unlapped->why});
        if (piece > bar && (bar > 0 || !fromYard)) {
            if (!fromYard)
                out.warnings.push_back({row.member, row.mark,
                                        std::to_string(piece) + " cm is longer than the longest stock bar (" +
                                            std::to_string(bar) + " cm): it needs a lap" +
                                            (row.unlapped ? ", but " + row.unlapped->why : "") +
                                            "; left out of the stock plan"});
            else if (!row.unlapped)
                out.warnings.push_back({row.member, row.mark,
                                        std::to_string(piece) +
                                            " cm is longer than the yard's longest bar of its diameter (" +
                                            std::to_string(bar) + " cm): it needs a lap; left out of the stock plan"});
            continue;
        }
        byDiameter[row.diameter].push_back({piece, row.total});
    }
    std::optional<std::vector<DiameterPlan>> plans = planShared(
        byDiameter, work, cancel, [&](int diameter, const std::vector<Demand>& demands, const PlanLimits& limits) {
            return fromYard ? planFromYard(demands, barsOf[diameter], source.keepOffcut, limits, source.kerf)
                            : planStock(demands, source.lengths, source.keepOffcut, limits, source.kerf);
        });
    if (!plans) return std::nullopt;
    if (fromYard)
        for (const DiameterPlan& plan : *plans)
            if (!plan.shortage.empty()) out.warnings.push_back({std::nullopt, std::nullopt, shortageText(plan)});
    warnUnproven(*plans, out.warnings);
    out.plans = std::move(*plans);
    out.leftOut = leftOutOfPlan(s, longest, fromYard);
    return out;
}

void setPlan(Schedule& s, SchedulePlan plan)
{
    s.warnings.insert(s.warnings.end(), plan.warnings.begin(), plan.warnings.end());
    s.stockPlan = std::move(plan.plans);
    s.fromYard = plan.fromYard;
    s.kerf = plan.kerf;
    s.keepOffcut = plan.keepOffcut;
    s.yardName = std::move(plan.yardName);
    s.leftOut = std::move(plan.leftOut);
}

bool planStock(Schedule& s, const StockSource& source, const std::atomic<bool>* cancel, long long work)
{
    std::optional<SchedulePlan> plan = planSchedule(s, source, cancel, work);
    if (!plan) return false;
    setPlan(s, std::move(*plan));
    return true;
}

std::string rowRoleText(RowRole r)
{
    switch (r) {
    case RowRole::bottomBar: return "a bottom bar";
    case RowRole::supportBar: return "a support bar";
    case RowRole::spanTopBar: return "a span top bar";
    case RowRole::bentBar: return "a bent bar";
    case RowRole::loose: return "a loose bar";
    case RowRole::link: return "a link";
    }
    return "a bar";
}

std::vector<MemberMark> memberMarks(const Schedule& s)
{
    std::vector<MemberMark> marks;
    for (const ScheduleRow& row : s.rows)
        if (row.member) marks.push_back({row.mark, *row.member, rowRoleText(row.role)});
    return marks;
}

std::string MarkClash::text() const
{
    return "the loose bar \"" + mark + "\" has the mark of " + rowRoleText(role) + " of member \"" + member + "\"";
}

std::vector<MarkClash> markClashes(const Schedule& s)
{
    // A member's marks are its name and a number, so two members never share
    // one, and the file and the editor keep loose bars' marks apart: a clash is
    // a loose bar's mark against a member's.
    std::unordered_map<std::string_view, const ScheduleRow*> memberMarks;
    for (const ScheduleRow& row : s.rows)
        if (row.member) memberMarks.emplace(row.mark, &row);
    std::vector<MarkClash> out;
    if (memberMarks.empty()) return out;
    for (const ScheduleRow& row : s.rows) {
        if (row.member) continue;
        if (const auto it = memberMarks.find(row.mark); it != memberMarks.end())
            out.push_back({row.mark, *it->second->member, it->second->role});
    }
    return out;
}

std::string markClashText(const Schedule& s)
{
    const std::vector<MarkClash> clashes = markClashes(s);
    if (clashes.empty()) return {};
    std::string text;
    for (std::size_t i = 0; i < std::min<std::size_t>(clashes.size(), 3); ++i)
        text += (i ? "; " : "") + clashes[i].text();
    if (clashes.size() > 3) text += "; and " + std::to_string(clashes.size() - 3) + " more";
    return text + ": two bars would share one mark; rename the loose bar or the member";
}

ScheduleResult makeSchedule(const Project& project) { return makeSchedule(project, LongestStock(project.stock)); }

ScheduleResult makeSchedule(const Project& project, const LongestStock& longest, MarkClashes clashes)
{
    auto solved = std::make_shared<std::vector<SolveResult>>();
    solved->reserve(project.members.size());
    std::string error;
    for (const Member& m : project.members) {
        solved->push_back(solveBeam(m.texts, m.detail, false));
        if (!solved->back().ok() && error.empty())
            error = "member \"" + m.name + "\": " + std::string(trimmed(refusalMessage(solved->back().refusal)));
    }
    if (!error.empty()) return {std::nullopt, error, solved};
    Schedule out;
    out.project = project.name;
    out.cutAt = project.cutAt;
    out.leastLength = project.leastLength;
    out.standard = &standardOf(project);
    out.solved = solved;
    std::vector<MemberRows> members;
    for (std::size_t i = 0; i < project.members.size(); ++i)
        members.push_back(
            memberRows(project.members[i], *(*solved)[i].solution, project.cutAt, *out.standard, project.bendCover));
    std::vector<ScheduleRow> loose;
    for (const LooseBar& b : project.looseBars) {
        ScheduleRow row;
        row.mark = b.mark;
        row.role = RowRole::loose;
        row.diameter = b.diameter;
        row.barsEach = b.count;
        row.length = b.length;
        row.segments = {b.length};
        finishRow(row, project.cutAt, *out.standard);
        loose.push_back(std::move(row));
    }
    std::map<int, LapStock> against;
    for (const MemberRows& m : members)
        for (const MemberRows::Row& r : m.rows) {
            const int d = r.row.diameter;
            if (against.count(d)) continue;
            const int length = longest.fromYard()
                                   ? lapLengthFromYard(d, longest.bars(d), members, loose, project.cutAt, project.kerf)
                                   : longest.of(d);
            against[d] = {length, (length == longest.of(d) ? "the longest stock bar ("
                                                           : "the longest bar the yard holds enough of (") +
                                      std::to_string(length) + " cm)"};
        }
    for (std::size_t i = 0; i < members.size(); ++i) {
        out.warnings.insert(out.warnings.end(), members[i].warnings.begin(), members[i].warnings.end());
        for (const MemberRows::Row& r : members[i].rows)
            addMemberRow(members[i], r, project.members[i], against[r.row.diameter], project.cutAt, out);
    }
    out.rows.insert(out.rows.end(), loose.begin(), loose.end());
    if (!project.looseBars.empty()) {
        if (clashes == MarkClashes::refuse) {
            if (std::string clash = markClashText(out); !clash.empty()) return {std::nullopt, clash, solved};
        } else {
            // The warning's mark is the loose bar's: choosing it shows that row.
            for (const MarkClash& clash : markClashes(out))
                out.warnings.push_back({std::nullopt, clash.mark,
                                        clash.text() + ": two bars under one mark; the BVBS file and the bar tags "
                                                       "are refused until one is renamed"});
        }
    }
    warnShort(out);
    addTotals(out);
    return {std::move(out), {}, std::move(solved)};
}

}  // namespace vek
