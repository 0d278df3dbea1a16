#include "schedule/laps.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace vek {

namespace {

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
        at += std::string(j == 0                   ? ""
                          : j + 2 == pieces.size() ? " and "
                                                   : ", ") +
              std::to_string(pieces[j + 1].from) + "\u2013" + std::to_string(pieces[j].to);
    return (pieces.size() > 2 ? "laps " : "lap ") + std::to_string(lap) + " cm at " + at + " cm from the left end";
}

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
        return "its splice" +
               (splice < 1e9 ? " (" + std::to_string(static_cast<long long>(splice)) + " cm)" : std::string()) +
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
std::optional<Laps> lapped(const ScheduleRow& bar, double spliceCm, int sideBySide, const LapStock& against,
                           CutAt cutAt, const Standard& standard, std::string& why)
{
    const double splice = std::ceil(spliceCm);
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
            row.lap = LapPiece{bar.mark, static_cast<int>(i) + 1, static_cast<int>(pieces.size()),
                               lap,      pieces[i].from,          pieces[i].to};
            finishRow(row, cutAt, standard);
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

// Whether a row is lapped against `length`: a straight bar of a member longer than it.
bool needsLap(const MemberRows::Row& r, int length, CutAt cutAt)
{
    return !r.row.bent && length > 0 && cutPiece(r.row, cutAt) > length;
}

}  // namespace

void addMemberRow(const MemberRows& rows, const MemberRows::Row& r, const Member& m, const LapStock& against,
                  CutAt cutAt, Schedule& out)
{
    ScheduleRow row = r.row;
    if (needsLap(r, against.length, cutAt)) {
        std::string why;
        if (std::optional<Laps> laps = lapped(row, rows.splice, r.sideBySide, against, cutAt, *rows.standard, why)) {
            for (ScheduleRow& piece : laps->rows) out.rows.push_back(std::move(piece));
            out.warnings.push_back({m.name, row.mark, laps->message});
            return;
        }
        row.unlapped = ScheduleRow::Unlapped{against.length, why};
    }
    out.rows.push_back(std::move(row));
}

namespace {

// Lengths tried at most, per diameter, to lap against from a yard.
constexpr std::size_t kLapCandidates = 16;

}  // namespace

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
                      const std::vector<ScheduleRow>& loose, CutAt cutAt, int kerf)
{
    int unlimited = 0, longestStraight = 0;
    std::vector<int> counted;
    for (const YardStock& b : bars)
        if (!b.offcut) {
            if (!b.count)
                unlimited = std::max(unlimited, b.length);
            else if (*b.count > 0)
                counted.push_back(b.length);
        }
    for (const MemberRows& m : members)
        for (const MemberRows::Row& r : m.rows)
            if (r.row.diameter == diameter && !r.row.bent)
                longestStraight = std::max(longestStraight, cutPiece(r.row, cutAt));
    std::sort(counted.begin(), counted.end(), std::greater<>());
    std::vector<int> candidates;
    for (int length : counted) {
        if (length <= unlimited || candidates.size() + 1 >= kLapCandidates) break;
        if (!candidates.empty() && candidates.back() >= longestStraight && length >= longestStraight) continue;
        if (candidates.empty() || candidates.back() != length) candidates.push_back(length);
    }
    const bool noneNeedsLaps = !candidates.empty() && candidates.back() >= longestStraight &&
                               unlimited >= longestStraight;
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
                    if (const std::optional<Laps> laps = lapped(r.row, members[i].splice, r.sideBySide, against, cutAt,
                                                                *members[i].standard, why)) {
                        for (const ScheduleRow& piece : laps->rows)
                            demands.push_back({cutPiece(piece, cutAt), piece.total});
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

}  // namespace vek
