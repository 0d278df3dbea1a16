// The bar schedule of a project: every scheduled bar as a marked row with its
// length, shape, count and mass, the totals per diameter, and what could not be
// scheduled.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "details/solution.h"
#include "bending/bar_shape.h"
#include "schedule/link_rows.h"
#include "project/member_rules.h"
#include "project/project.h"
#include "schedule/stock_plan.h"
#include "project/yard.h"

namespace vek {

enum class RowRole { bottomBar, supportBar, spanTopBar, bentBar, loose, link };
std::string_view rowRoleName(RowRole r);

// Nominal mass of a bar in kg per metre, as the standard's bar table gives it
// (the section pi d^2 / 4 mm^2 times 7850 kg/m^3, to three decimals in both
// standards); 0 for a diameter that is not one of its sizes.
double massPerMetre(const Standard& standard, int diameter);

// One piece of a straight bar longer than the longest stock bar: the bar is cut
// in `of` pieces joined by laps of its member's splice length.
struct LapPiece {
    std::string bar;  // the whole bar's mark: "B22-07"
    int piece = 1;    // 1 .. of, from the bar's left end
    int of = 2;
    int lapLength = 0;  // cm
    int from = 0;       // cm along the whole bar from its left end
    int to = 0;

    bool operator==(const LapPiece&) const = default;
};

struct ScheduleRow {
    std::optional<std::string> member;  // empty for loose bars
    std::string mark;
    RowRole role = RowRole::loose;
    std::vector<int> at;  // bays or supports it covers
    int diameter = 0;
    int barsEach = 0;  // bars of this mark in one member
    int members = 1;
    long long total = 0;  // barsEach x members
    int length = 0;       // cm: the calculator's length (a bent bar's and a link's outside legs)
    int cutLength = 0;    // cm: the piece the stock plan cuts (cutPiece; set by finishRow)
    bool bent = false;
    std::vector<int> segments;  // cm, from the left end; they add up to the length (links: none, see bending)
    std::optional<int> angle;   // bent bars: 45 or 60 degrees; links: their hooks, 135 or 90
    BarShape bending;           // shape code, dimensions, mandrel and true length, in mm
    double massPerMetre = 0;
    double mass = 0;              // kg: cutMetres x massPerMetre
    std::optional<LapPiece> lap;  // a piece of a lapped bar
    // A straight bar of a member longer than the bar it is cut from, that no
    // lap can join: the length it was to be lapped against, and why not
    // ("it would take more than 99 pieces").
    struct Unlapped {
        int stock = 0;
        std::string why;
    };
    std::optional<Unlapped> unlapped;
    std::optional<LinkSpread> links;  // links: how many stand in each bay, and where
};

// The metres of all `total` bars of a row as they are cut and weighed: at the
// calculator's length, or at the true length.
double cutMetres(const ScheduleRow& row, CutAt cutAt);
// The piece (cm) the stock plan cuts: the calculator's length, or the true length
// up to the whole centimetre.
int cutPiece(const ScheduleRow& row, CutAt cutAt);
// Fills in what follows from a row's bar, counts and diameter: a straight bar's
// shape, the cut length, the total count, the mass per metre and the mass, by
// `standard`.
void finishRow(ScheduleRow& row, CutAt cutAt, const Standard& standard);

struct DiameterTotal {
    int diameter = 0;
    long long count = 0;
    double metres = 0;
    double mass = 0;
};

struct ScheduleWarning {
    std::optional<std::string> member;
    std::optional<std::string> mark;
    std::string message;
};

// Pieces a stock plan leaves out because no bar they would be cut from is
// long enough, per diameter and kind: bent bars (and links), straight bars of
// members that no lap could join, loose bars.
struct LeftOut {
    enum class Kind { bent, straight, loose };
    int diameter = 0;
    Kind kind = Kind::bent;
    long long pieces = 0;
    long long length = 0;  // cm, all the pieces
    int longest = 0;       // cm: the longest bar they could have been cut from
    bool fromYard = false;
    std::string why;  // straight bars: why no lap joins them (the first row's reason)

    bool operator==(const LeftOut&) const = default;
};

struct Schedule {
    std::string project;
    CutAt cutAt = CutAt::calculator;
    int leastLength = 0;  // cm: a bar cut shorter is warned of
    // What the stock plan was cut with: the saw's kerf (mm), the shortest
    // offcut kept (cm) and, from a yard, the yard's name (its file's).
    int kerf = 0;
    int keepOffcut = 0;
    std::string yardName;
    // The standard the bars are bent and weighed by; the documents name any but the default.
    const Standard* standard = &defaultStandard();
    std::vector<ScheduleRow> rows;
    std::vector<DiameterTotal> totals;  // ascending diameter
    double mass = 0;
    std::optional<std::vector<DiameterPlan>> stockPlan;
    bool fromYard = false;  // the stock plan cut from a yard's bars, each plan naming its shortage
    // What the stock plan left out, longest first within a diameter's kinds, by diameter.
    std::vector<LeftOut> leftOut;
    std::vector<ScheduleWarning> warnings;
    // Each member's beam as solved for this schedule, in the project's order:
    // its elevation is drawn from here, never solved again. Shared, so that a
    // copy of the schedule (a stock plan's) costs nothing.
    std::shared_ptr<const std::vector<SolveResult>> solved;
};

struct ScheduleResult {
    std::optional<Schedule> schedule;
    std::string error;  // a member whose beam the engine refuses: its name and the engine's message
    std::shared_ptr<const std::vector<SolveResult>> solved;  // every member, solved or refused
};

// What a schedule's bars are cut from: the stock lengths, or the bars of a
// yard (then the lengths are not used), with the offcut kept and the saw's
// kerf. The command line and the window both plan from one.
struct StockSource {
    std::vector<int> lengths;  // cm
    std::optional<Yard> yard;  // set: cut from the yard's bars
    int keepOffcut = 0;        // cm
    int kerf = 0;              // mm
    std::string yardName;      // the yard's file name, as the plan names it

    // The project's own stock lengths, kept offcut and kerf; cut from `yard` where one is given.
    static StockSource of(const Project& project, std::optional<Yard> yard = std::nullopt);
    bool operator==(const StockSource&) const = default;
};

// The bars a long straight bar is lapped against, per diameter: the longest of
// the stock lengths, or from a yard (see makeSchedule). `of` is the longest
// bar a piece can be cut from: the longest stock length for every diameter,
// or a yard's longest bar of the diameter that is not a remnant (0 for a
// diameter the yard has no such bar of).
class LongestStock {
public:
    explicit LongestStock(const std::vector<int>& stock);
    explicit LongestStock(const Yard& yard);
    explicit LongestStock(const StockSource& source);
    int of(int diameter) const;
    bool fromYard() const { return fromYard_; }
    // The yard's bars of the diameter, remnants too.
    const std::vector<YardStock>& bars(int diameter) const;

private:
    int every_ = 0;
    bool fromYard_ = false;
    std::map<int, int> byDiameter_;
    std::map<int, std::vector<YardStock>> bars_;
};

// Solves every member with cut lengths ("Real Length" unticked) and marks its
// bars; a straight bar of a member longer than the bars it is lapped against is
// lapped (see splitForLaps), each piece a mark of its own ("B22-07a") and a
// warning saying where the laps lie, or, where no lap can join its pieces,
// left whole and `unlapped` saying why. Against stock lengths a bar is lapped
// against the longest. Against a yard, per diameter, against the length whose
// laps leave the least of the diameter's pieces short (by the planner's own
// start within the counts), the longest of those that leave as little: so a
// bar added to a yard does not leave a lap short that it cut before, and long
// bars the yard holds enough of save the laps. The stock plan is left empty
// (planStock below fills it).
//
// A loose bar marked as a member's bar is marked ("A-01") would put two bars
// under one mark in every output. `clashes` says what then: refuse the
// schedule, `error` naming both (the command line), or schedule it with a
// warning for each, naming both (the window, which refuses the records for
// bending machines and the tags until one is renamed).
enum class MarkClashes { refuse, warn };
ScheduleResult makeSchedule(const Project& project, const LongestStock& longest,
                            MarkClashes clashes = MarkClashes::refuse);
// The same against the project's own stock lengths.
ScheduleResult makeSchedule(const Project& project);

// A loose bar of the schedule whose mark a member's bar has too.
struct MarkClash {
    std::string mark;
    std::string member;
    RowRole role = RowRole::bottomBar;  // the member's bar

    // Names both: "the loose bar \"A-01\" has the mark of a bottom bar of member \"A\"".
    std::string text() const;
};
// Every clash, in the order of the loose bars; none when every mark is its own.
std::vector<MarkClash> markClashes(const Schedule& schedule);
// The clashes as one sentence, the first three and how many more, ending in
// what to do; empty when there are none.
std::string markClashText(const Schedule& schedule);
// "a bottom bar", "a link": what a member's row is, for a sentence.
std::string rowRoleText(RowRole r);
// The marks of the members' bars, for the rules a rename follows.
std::vector<MemberMark> memberMarks(const Schedule& schedule);

// The plan of a schedule: per diameter how its pieces are cut from the
// source, what it leaves out and the warnings it adds. A piece longer than
// the longest bar it could be cut from (a bent or loose bar, or a bar whose
// lap cannot be placed) is left out with a warning. From a yard, per
// diameter from the yard's bars (see planFromYard): what the yard cannot hold
// is each diameter's shortage, and a warning says so ("Ø16: 3 pieces, 21.40
// m, cannot be cut from the yard"). None when `cancel` is set before the
// plan is done.
//
// The planner's budget, `work` (PlanLimits::work, about 10 s of one core), is
// the whole schedule's, shared over its diameters: each diameter in turn,
// fewest pieces first, gets what is left of the budget divided by the
// diameters still to plan, so that one proven optimal early leaves the rest to
// those after it. Then each diameter not proven optimal, in the same order,
// gets what is left divided by those still to go, where that is more than it
// had, is planned again and keeps the better of its two plans. A warning names
// the diameters whose plan is not proven optimal.
struct SchedulePlan {
    std::vector<DiameterPlan> plans;  // ascending diameter
    bool fromYard = false;
    int kerf = 0;  // what it was planned with (StockSource)
    int keepOffcut = 0;
    std::string yardName;
    std::vector<LeftOut> leftOut;
    std::vector<ScheduleWarning> warnings;  // the plan's own
};
std::optional<SchedulePlan> planSchedule(const Schedule& schedule, const StockSource& source,
                                         const std::atomic<bool>* cancel = nullptr, long long work = PlanLimits{}.work);
// The schedule with `plan` in it: its plans, what it leaves out, and its
// warnings after the schedule's own.
void setPlan(Schedule& schedule, SchedulePlan plan);
// Both: false, and the schedule as it was, when cancelled.
bool planStock(Schedule& schedule, const StockSource& source, const std::atomic<bool>* cancel = nullptr,
               long long work = PlanLimits{}.work);

// "Ø16: 3 pieces, 21.40 m, cannot be cut from the yard".
bool planStock(Schedule& schedule, const Yard& yard, int keepOffcut, const std::atomic<bool>* cancel = nullptr,
               int kerf = 0, long long work = PlanLimits{}.work);

// "Ø16: 3 pieces, 21.40 m, cannot be cut from the yard"
std::string shortageText(const DiameterPlan& plan);

// The rows whose pieces are longer than `longest(diameter)` (cm; 0: no bar of
// that diameter, and nothing is left out for it), summed per diameter and kind.
std::vector<LeftOut> leftOutOfPlan(const Schedule& schedule, const std::function<int(int)>& longest, bool fromYard);

}  // namespace vek
