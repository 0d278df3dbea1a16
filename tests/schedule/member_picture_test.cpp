// The schedule's picture of a member: every bar named by its row, a lapped bar
// drawn as its pieces, the calculator's own drawing left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "schedule/member_picture.h"
#include "outputs/schedule_columns.h"

using namespace vek;

namespace {

Member beam(const std::string& name, int detail, std::vector<std::string> spans, int sideBySide)
{
    Member m;
    m.name = name;
    m.count = 2;
    m.detail = detail;
    m.texts = BeamTexts::defaults(static_cast<int>(spans.size()));
    m.texts.spans = std::move(spans);
    for (Role r : kRoles)
        if (detailHasRole(detail, r)) m.barsOf(r) = BarSet{r == Role::bottom ? sideBySide : 2, 20};
    return m;
}

struct Scheduled {
    Project project;
    Schedule schedule;
    const Solution& solution(std::size_t i) const { return *(*schedule.solved)[i].solution; }
};

Scheduled schedule(std::vector<Member> members, int stock, CutAt cutAt = CutAt::calculator)
{
    Scheduled s;
    s.project.stock = {stock};
    s.project.cutAt = cutAt;
    s.project.members = std::move(members);
    ScheduleResult r = makeSchedule(s.project);
    EXPECT_TRUE(r.schedule) << r.error;
    s.schedule = std::move(*r.schedule);
    return s;
}

const PictureBar* barOf(const MemberPicture& p, const std::string& mark)
{
    for (const PictureBar& b : p.bars)
        if (b.mark == mark) return &b;
    return nullptr;
}

}  // namespace

// Every row of the member with a place on the beam is drawn under its mark,
// and its label says mark, bars at one place × Ø, and length.
TEST(MemberPicture, EveryBarIsNamedByItsRow)
{
    for (int detail = 1; detail <= 6; ++detail) {
        const Scheduled s = schedule({beam("B7", detail, {"450", "300", "520"}, 3)}, 1200);
        const MemberPicture p = memberPicture(s.project.members[0], s.solution(0), s.schedule.rows);
        for (const ScheduleRow& row : s.schedule.rows) {
            if (row.role == RowRole::link) continue;
            const PictureBar* b = barOf(p, row.mark);
            ASSERT_TRUE(b) << "detail " << detail << ": " << row.mark << " is not drawn";
            EXPECT_EQ(b->label, barLabel(row));
            const auto drawn = std::count_if(p.bars.begin(), p.bars.end(),
                                             [&](const PictureBar& x) { return x.mark == row.mark; });
            EXPECT_EQ(drawn, static_cast<long>(row.at.size())) << row.mark << ": once at each bay or support";
        }
        // The calculator's lengths give way to the labels; its bay captions stay.
        for (const Primitive& t : p.texts) EXPECT_EQ(t.size, kBayCaptionSize) << t.text;
        EXPECT_EQ(p.texts.size(), 3u);
    }
    // One bar at each of two bays: "1Ø20", not the row's two bars each.
    const Scheduled s = schedule({beam("B25", 1, {"400", "400"}, 1)}, 1200);
    const ScheduleRow& bottom = s.schedule.rows.front();
    ASSERT_EQ(bottom.at.size(), 2u);
    EXPECT_EQ(barLabel(bottom), "B25-01 \u00b7 1\u00d820 \u00b7 " + std::to_string(bottom.cutLength));

    // A bent bar is labelled with the length the plan cuts, as its row says,
    // never with the calculator's sum of outside legs.
    const Scheduled bent = schedule({beam("B26", 5, {"450", "300", "520"}, 1)}, 1200, CutAt::trueLength);
    bool differs = false;
    for (const ScheduleRow& row : bent.schedule.rows) {
        if (!row.bent || row.role == RowRole::link) continue;
        differs = differs || row.cutLength != row.length;
        EXPECT_TRUE(barLabel(row).ends_with(" \u00b7 " + std::to_string(row.cutLength))) << barLabel(row);
    }
    EXPECT_TRUE(differs) << "the beam shows no bent bar whose cut length differs from the calculator's";
}

// A bar longer than the stock is drawn as its pieces where they lie: each
// piece reaches past the next one's start by the lap, every other piece a
// little higher so that both lines of a lap show, and the bars side by side
// whose laps are staggered drawn apart from the others, their laps elsewhere.
TEST(MemberPicture, ALappedBarIsDrawnAsItsPiecesOverlappingAtTheLaps)
{
    for (int sideBySide : {1, 3}) {
        const Scheduled s = schedule({beam("B1", 1, {"2400"}, sideBySide)}, 1200);
        const MemberPicture p = memberPicture(s.project.members[0], s.solution(0), s.schedule.rows);
        std::map<int, std::vector<const PictureBar*>> sets;  // each set of pieces from piece 1
        int set = -1;
        for (const ScheduleRow& row : s.schedule.rows) {
            if (!row.lap || row.role != RowRole::bottomBar) continue;
            const PictureBar* b = barOf(p, row.mark);
            ASSERT_TRUE(b) << row.mark;
            if (row.lap->piece == 1) ++set;
            sets[set].push_back(b);
            // Where the piece lies along the bar, to scale: the drawn length in
            // proportion to the piece's.
            EXPECT_NEAR((b->x2 - b->x1) / (row.lap->to - row.lap->from), 1.0, 0.02) << row.mark;
        }
        ASSERT_EQ(sets.size(), sideBySide >= 2 ? 2u : 1u);
        // Each lap is marked over the length two pieces share, from the one's line to the other's.
        std::size_t laps = 0;
        for (const auto& [k, pieces] : sets) {
            ASSERT_GE(pieces.size(), 2u);
            for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
                EXPECT_LT(pieces[i + 1]->x1, pieces[i]->x2) << "the laps overlap";
                EXPECT_NE(pieces[i + 1]->y, pieces[i]->y) << "both lines of a lap are seen";
                const auto lap = std::find_if(p.laps.begin(), p.laps.end(), [&](const PictureLap& l) {
                    return l.x1 == pieces[i + 1]->x1 && l.x2 == pieces[i]->x2;
                });
                ASSERT_NE(lap, p.laps.end()) << pieces[i]->mark << " and " << pieces[i + 1]->mark;
                EXPECT_EQ(lap->bar, pieces[i]->mark.substr(0, pieces[i]->mark.size() - 1));
                EXPECT_EQ(lap->y1, pieces[i]->y);
                EXPECT_EQ(lap->y2, pieces[i + 1]->y);
                const auto row = std::find_if(s.schedule.rows.begin(), s.schedule.rows.end(),
                                              [&](const ScheduleRow& r) { return r.mark == pieces[i]->mark; });
                EXPECT_EQ(lap->length, row->lap->lapLength);
                ++laps;
            }
        }
        const std::string bottom = sets[0].front()->mark.substr(0, sets[0].front()->mark.size() - 1);
        EXPECT_EQ(std::count_if(p.laps.begin(), p.laps.end(), [&](const PictureLap& l) { return l.bar == bottom; }),
                  static_cast<long>(laps))
            << "a lap for each two pieces that meet, no other";
        if (sets.size() == 2) {
            EXPECT_GT(sets[1].front()->y, sets[0].front()->y) << "the staggered bars are drawn apart";
            EXPECT_GT(std::abs(sets[1].front()->x2 - sets[0].front()->x2), 10) << "their laps lie elsewhere";
        }
    }
}

TEST(MemberPicture, APiecesShapeSaysWhichPieceAndWhereItLies)
{
    ScheduleRow row;
    row.length = 660;
    row.lap = LapPiece{"B25-03", 1, 2, 100, 0, 660};
    EXPECT_EQ(shapeText(row), "straight 660, piece 1 of 2, 0\u2013660 cm");
    row.lap = LapPiece{"B25-03", 3, 3, 100, 1120, 1780};
    EXPECT_EQ(pieceText(*row.lap), "piece 3 of 3, 1120\u20131780 cm");
}

// A document that draws every member finds each member's rows once: the
// picture from the member's own rows is the picture from the whole floor's,
// and a loose bar belongs to no member.
TEST(MemberPicture, FromTheMembersOwnRowsAsFromTheFloors)
{
    Scheduled s = schedule({beam("B1", 1, {"2400"}, 3), beam("B2", 4, {"450", "300"}, 2), beam("B3", 6, {"500"}, 1)},
                           1200);
    s.schedule.rows.push_back(ScheduleRow{});
    s.schedule.rows.back().mark = "L1";  // a loose bar: no member
    const auto byMember = rowsByMember(s.schedule.rows);
    ASSERT_EQ(byMember.size(), 3u);
    std::size_t rows = 0;
    for (std::size_t i = 0; i < s.project.members.size(); ++i) {
        const Member& m = s.project.members[i];
        const MemberRowList& own = byMember.at(m.name);
        rows += own.size();
        for (const ScheduleRow* r : own) EXPECT_EQ(r->member, m.name);
        const MemberPicture whole = memberPicture(m, s.solution(i), s.schedule.rows);
        const MemberPicture fromOwn = memberPicture(m, s.solution(i), own);
        ASSERT_EQ(fromOwn.bars.size(), whole.bars.size()) << m.name;
        for (std::size_t b = 0; b < whole.bars.size(); ++b) {
            EXPECT_EQ(fromOwn.bars[b].label, whole.bars[b].label);
            EXPECT_EQ(fromOwn.bars[b].lines, whole.bars[b].lines);
        }
        EXPECT_EQ(fromOwn.fixed, whole.fixed);
    }
    EXPECT_EQ(rows, s.schedule.rows.size() - 1);
}
