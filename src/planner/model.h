// The model the planner solves, stated once.
//
// Pieces: lengths i = 1..m (longest first), each needed n_i times, each taking
// w_i units of a bar. Kinds of bar: k = 1..K, each holding C_k units, costing
// c_k, held h_k times (h_k = infinity for stock bought as needed).
//
// Units and the kerf rule: centimetres when the saw takes nothing, millimetres
// when each cut takes a kerf of f mm. A piece of l cm takes w = 10 l + f, a bar
// of L cm holds C = 10 L + f: so k pieces fit when they and k - 1 cuts do, the
// k-th cut (if any bar is left) taking its kerf from the offcut.
//
// Remnant cost: a bar of stock costs its length in cm, a remnant that length
// times kRemnantCost, so the least stock comes first and, of plans with as much
// stock, the one cutting less of the remnants.
//
// A pattern p of kind k(p) cuts a_ip pieces of length i, with sum_i a_ip w_i <= C_k(p).
//
// The master LP over the patterns P generated so far, x_p bars cut by p:
//
//     min  sum_p c_k(p) x_p
//     s.t. sum_p a_ip x_p >= n_i           for every length i    (duals  pi_i >= 0)
//          sum_{p: k(p)=k} x_p <= h_k      for every kind k held in number that
//                                          some pattern cuts (the kind rows; duals mu_k <= 0)
//          x_p >= 0
//
// The pricing problem of kind k (a bounded knapsack):
//
//     max  sum_i pi_i a_i   s.t. sum_i w_i a_i <= C_k,  0 <= a_i <= n_i integer
//
// and a pattern joins the master when that maximum plus mu_k exceeds c_k. When
// none does, the master's optimum z is the relaxation's; any plan takes at least
// z less what the remnants could cost, rounded up to what whole stock bars add up to.
#pragma once

#include <algorithm>
#include <limits>
#include <map>
#include <vector>

#include "planner/plan.h"

namespace vek::planner {

// Thrown where the work checks the cancel flag; the driver turns it into no plan.
struct Cancelled {};

// The work of one plan, counted in knapsack cells (search steps and simplex
// solves weighed by what they cost beside a cell): once it is spent, the
// planner keeps what it has.
class Work {
public:
    explicit Work(const Limits& limits) : limits_(limits), left_(limits.work) {}

    void take(long long units) { left_ -= units; }
    bool spent() const { return left_ <= 0; }
    long long left() const { return left_ > 0 ? left_ : 0; }
    // The work taken so far (a stage may pass the limit by its last step).
    long long used() const { return limits_.work - left_; }
    const Limits& limits() const { return limits_; }
    void checkCancel() const
    {
        if (limits_.cancel && limits_.cancel->load(std::memory_order_relaxed)) throw Cancelled{};
    }

private:
    const Limits& limits_;
    long long left_;
};

// Holds back a share of the work while it lives: the stages run meanwhile see
// only the rest, and what they leave of it is there for the stages after.
class Reserve {
public:
    Reserve(Work& work, long long units) : work_(work), units_(std::min(units, work.left())) { work_.take(units_); }
    ~Reserve() { work_.take(-units_); }
    Reserve(const Reserve&) = delete;
    Reserve& operator=(const Reserve&) = delete;

private:
    Work& work_;
    long long units_;
};

constexpr long long kAll = std::numeric_limits<long long>::max();

constexpr double kRemnantCost = 1e-6;

// How the saw cuts, in the units above.
struct Saw {
    int kerf = 0;  // mm

    long long scale() const { return kerf ? 10 : 1; }
    long long takes(int cm) const { return cm * scale() + kerf; }
};

// One kind of bar to cut from, with its length in units as a bar holds it.
struct Kind {
    int length = 0;          // cm
    long long capacity = 0;  // units
    double cost = 0;
    long long held = kAll;  // bars on hand; kAll: as many as needed
    bool remnant = false;

    bool limited() const { return held != kAll; }
};

// Distinct piece lengths, longest first, with what each takes of a bar and how
// many of each are needed.
struct Pieces {
    std::vector<int> length;       // cm
    std::vector<long long> takes;  // units
    std::vector<long long> count;

    std::size_t size() const { return length.size(); }
    Pieces with(std::vector<long long> counts) const { return {length, takes, std::move(counts)}; }
};

// `times` pieces of the piece length numbered `piece`.
struct Part {
    std::size_t piece = 0;
    long long times = 0;
};

// `count` bars of the kind numbered `kind`, each holding its parts (by piece
// number, longest first); a bar holds few of many lengths, so only those are kept.
struct Cut {
    std::size_t kind = 0;
    std::vector<Part> parts;
    long long count = 0;
};

// The master's duals at its optimum. With no pattern left to price out, every
// pattern p of kind k costs at least sum_i pi_i a_ip + mu_k, so any plan costs
// at least `value` plus the sum of its bars' reduced costs
// c_k - sum_i pi_i a_ip - mu_k: a plan within a cost T cuts bars whose
// reduced costs add up to at most T - value.
struct Prices {
    std::vector<double> piece;
    std::vector<double> kind;
    double value = 0;
};

std::vector<Part> sparse(const std::vector<long long>& a);
Pieces merged(const std::vector<Demand>& demands, Saw saw);
// Units of a bar that the parts take.
long long filled(const Pieces& p, const std::vector<Part>& parts);
bool anyLeft(const std::vector<long long>& counts);
long long pieceCount(const Pieces& p);
long long pieceCount(const std::vector<Demand>& demands);
// The kinds in the order first-fit-decreasing fills them: the remnants, then
// the stock, each longest first.
std::vector<Kind> kindsOf(const std::vector<BarKind>& bars, Saw saw, long long pieces);
std::vector<long long> heldOf(const std::vector<Kind>& kinds);
// What the cuts leave to cut, and the bars of each kind they leave.
std::vector<long long> stillNeeded(const Pieces& p, const std::vector<Cut>& cuts);
std::vector<long long> stillHeld(const std::vector<Kind>& kinds, const std::vector<Cut>& cuts);
// The stock lengths (not remnants), longest first.
std::vector<int> stockLengths(const std::vector<Kind>& kinds);
// Centimetres of stock (not remnants) that the cuts take.
long long stockUsed(const std::vector<Cut>& cuts, const std::vector<Kind>& kinds);
// What a plan costs: its stock, then its remnants, both in cm.
std::pair<long long, long long> costOf(const std::vector<Cut>& cuts, const std::vector<Kind>& kinds);

}  // namespace vek::planner
