// Arc flow: the graphs of arcflow.h built, compressed, solved by Cbc and read
// back as bars.
#include "planner/arcflow.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

#include "planner/cover.h"
#include "planner/relaxation.h"

namespace vek::planner {

namespace {

using Arc = ArcFlow::Arc;
using Graph = ArcFlow::Graph;

// How arc flow branches: within the work alone, and with one candidate of
// strong branching: its arcs are many and alike, and trying five at each node
// took twice as long to the same plan.
constexpr Branching kArcFlowBranching{1'000'000, 1};

// The arcs of pieces longest first, each length from every position the
// longer ones (and its own copies, as many as needed) reach; false once
// there are more than `most`.
bool buildArcs(const Pieces& p, const std::vector<long long>& w, long long capacity, long long most,
               std::vector<Arc>& arcs)
{
    std::vector<char> reached(static_cast<std::size_t>(capacity) + 1, 0);
    std::vector<std::size_t> arcStamp(static_cast<std::size_t>(capacity) + 1, Arc::kLoss);
    std::vector<long long> positions = {0};  // ascending
    reached[0] = 1;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (p.count[i] == 0 || w[i] > capacity) continue;
        std::vector<long long> frontier(positions.begin(),
                                        std::upper_bound(positions.begin(), positions.end(), capacity - w[i]));
        std::vector<long long> added;
        for (long long copy = 0; copy < p.count[i] && !frontier.empty(); ++copy) {
            std::vector<long long> next;
            for (long long d : frontier) {
                if (d + w[i] > capacity || arcStamp[static_cast<std::size_t>(d)] == i) continue;
                arcStamp[static_cast<std::size_t>(d)] = i;
                arcs.push_back({d, d + w[i], i});
                if (static_cast<long long>(arcs.size()) > most) return false;
                const long long e = d + w[i];
                if (!reached[static_cast<std::size_t>(e)]) {
                    reached[static_cast<std::size_t>(e)] = 1;
                    added.push_back(e);
                }
                next.push_back(e);
            }
            frontier = std::move(next);
        }
        std::sort(added.begin(), added.end());
        std::vector<long long> merged;
        std::merge(positions.begin(), positions.end(), added.begin(), added.end(), std::back_inserter(merged));
        positions = std::move(merged);
    }
    return true;
}

// Each node moved up to the capacity less the longest path of pieces from it,
// nodes that meet made one, and the loss arcs that join each node to the next.
void compress(const std::vector<long long>& w, Graph& g)
{
    std::sort(g.arcs.begin(), g.arcs.end());
    std::map<long long, long long> longest;  // position -> the longest path of pieces from it
    for (const Arc& a : g.arcs) longest[a.from], longest[a.to];
    longest[0];
    // Arcs ascend: from the last position down, every arc's end is done before its start.
    for (auto it = g.arcs.rbegin(); it != g.arcs.rend(); ++it)
        longest[it->from] = std::max(longest[it->from], w[it->piece] + longest[it->to]);
    const auto moved = [&](long long d) { return g.capacity - longest[d]; };
    for (Arc& a : g.arcs) a = {moved(a.from), moved(a.to), a.piece};
    std::sort(g.arcs.begin(), g.arcs.end());
    g.arcs.erase(std::unique(g.arcs.begin(), g.arcs.end()), g.arcs.end());
    const long long source = moved(0);
    g.nodes = {source, g.capacity};
    for (const Arc& a : g.arcs) g.nodes.insert(g.nodes.end(), {a.from, a.to});
    std::sort(g.nodes.begin(), g.nodes.end());
    g.nodes.erase(std::unique(g.nodes.begin(), g.nodes.end()), g.nodes.end());
    // The source is the lowest node: every arc leaves a node reached from it.
    for (std::size_t n = 1; n < g.nodes.size(); ++n) g.arcs.push_back({g.nodes[n - 1], g.nodes[n], Arc::kLoss});
}

// Whole bars read off the flows: from the source along arcs with flow left to
// the end, once for each bar of each kind.
std::optional<std::vector<Cut>> barsOf(const Graph& g, const std::vector<long long>& flow,
                                       const std::vector<long long>& bars)
{
    std::map<long long, std::vector<std::size_t>> out;  // node -> its arcs
    for (std::size_t a = 0; a < g.arcs.size(); ++a) out[g.arcs[a].from].push_back(a);
    std::vector<long long> left = flow;
    std::vector<Cut> cuts;
    for (std::size_t j = 0; j < g.kinds.size(); ++j)
        for (long long b = 0; b < bars[j]; ++b) {
            std::map<std::size_t, long long> parts;
            for (long long at = g.source(); at != g.end();) {
                const std::vector<std::size_t>& arcs = out[at];
                const auto it = std::find_if(arcs.begin(), arcs.end(), [&](std::size_t x) { return left[x] > 0; });
                if (it == arcs.end()) return std::nullopt;
                --left[*it];
                if (g.arcs[*it].piece != Arc::kLoss) ++parts[g.arcs[*it].piece];
                at = g.arcs[*it].to;
            }
            Cut cut{g.kinds[j], {}, 1};
            for (const auto& [piece, times] : parts) cut.parts.push_back({piece, times});
            cuts.push_back(std::move(cut));
        }
    return cuts;
}

}  // namespace

std::optional<ArcFlow> ArcFlow::of(const Pieces& p, const std::vector<Kind>& kinds, Work& work)
{
    // Positions in units of the common divisor of every length and capacity.
    long long unit = 0;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (p.count[i] > 0) unit = std::gcd(unit, p.takes[i]);
    for (const Kind& k : kinds)
        if (k.held > 0) unit = std::gcd(unit, k.capacity);
    if (unit == 0) return std::nullopt;
    std::vector<long long> w;
    for (long long t : p.takes) w.push_back(t / unit);

    // One graph for each capacity held.
    std::map<long long, Graph> byCapacity;
    for (std::size_t k = 0; k < kinds.size(); ++k)
        if (kinds[k].held > 0) byCapacity[kinds[k].capacity / unit].kinds.push_back(k);
    ArcFlow out(p, kinds);
    long long arcs = 0;
    for (auto& [capacity, g] : byCapacity) {
        g.capacity = capacity;
        work.take(capacity * 2);
        if (!buildArcs(p, w, capacity, kArcFlowArcs - arcs, g.arcs)) return std::nullopt;
        if (g.arcs.empty()) continue;
        compress(w, g);
        arcs += static_cast<long long>(g.arcs.size());
        work.take(static_cast<long long>(g.arcs.size()) * 20);
        out.graphs_.push_back(std::move(g));
    }
    if (out.graphs_.empty()) return std::nullopt;
    return out;
}

ArcFlow::Solved ArcFlow::solve(std::optional<double> below, long long units, Work& work) const
{
    // Rows: one per length, then one per node of each graph. Columns: the arcs
    // of each graph, then the bars of each of its kinds.
    CoinPackedMatrix matrix(true, 0, 0);
    std::vector<double> cost, colLower, colUpper, rowLower, rowUpper;
    OsiClpSolverInterface solver;
    quiet(solver);
    const double infinity = solver.getInfinity();
    for (long long n : p_.count) {
        rowLower.push_back(static_cast<double>(n));
        rowUpper.push_back(infinity);
    }
    std::vector<int> firstRow;
    int rows = static_cast<int>(p_.size());
    for (const Graph& g : graphs_) {
        firstRow.push_back(rows);
        rows += static_cast<int>(g.nodes.size());
    }
    rowLower.resize(static_cast<std::size_t>(rows), 0);
    rowUpper.resize(static_cast<std::size_t>(rows), 0);
    matrix.setDimensions(rows, 0);
    for (std::size_t gi = 0; gi < graphs_.size(); ++gi) {
        const Graph& g = graphs_[gi];
        const auto row = [&](long long node) {
            return firstRow[gi] +
                   static_cast<int>(std::lower_bound(g.nodes.begin(), g.nodes.end(), node) - g.nodes.begin());
        };
        for (const Arc& a : g.arcs) {
            CoinPackedVector column;
            column.insert(row(a.from), -1);
            column.insert(row(a.to), 1);
            if (a.piece != Arc::kLoss) column.insert(static_cast<int>(a.piece), 1);
            matrix.appendCol(column);
            cost.push_back(0);
            colLower.push_back(0);
            colUpper.push_back(infinity);
        }
        for (std::size_t k : g.kinds) {
            CoinPackedVector column;
            column.insert(row(g.end()), -1);
            column.insert(row(g.source()), 1);
            matrix.appendCol(column);
            cost.push_back(kinds_[k].cost);
            colLower.push_back(0);
            colUpper.push_back(kinds_[k].limited() ? static_cast<double>(kinds_[k].held) : infinity);
        }
    }
    solver.loadProblem(matrix, colLower.data(), colUpper.data(), cost.data(), rowLower.data(), rowUpper.data());
    const Whole whole = branchAndBound(solver, below, kArcFlowBranching, units, work);

    Solved out;
    out.finished = whole.finished;
    if (whole.x.empty()) return out;
    std::size_t column = 0;
    for (const Graph& g : graphs_) {
        std::vector<long long> flow, bars;
        for (std::size_t a = 0; a < g.arcs.size(); ++a) flow.push_back(std::llround(whole.x[column++]));
        for (std::size_t j = 0; j < g.kinds.size(); ++j) bars.push_back(std::llround(whole.x[column++]));
        std::optional<std::vector<Cut>> cuts = barsOf(g, flow, bars);
        if (!cuts) return {};  // flows that do not add up: no plan, and no proof
        out.cuts.insert(out.cuts.end(), cuts->begin(), cuts->end());
    }
    return out;
}

}  // namespace vek::planner
