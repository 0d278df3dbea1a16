// The schedule's drawing of a member (the Elevation tab, the PDF's elevation
// pages): labels that name the bars and keep clear of each other and of the
// supports, pieces of lapped bars, the PDF's captions whole, and a drawn bar
// and its schedule row selecting each other.
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QListWidget>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <algorithm>
#include <random>

#include "app/vek_app.h"
#include "render/member_elevation.h"
#include "render/link_sketch.h"
#include "render/schedule_document.h"
#include "render/text_recorder.h"
#include "schedule/member_picture.h"
#include "ui/elevation_view.h"
#include "ui/schedulefrm.h"
#include "ui_fixture.h"

using namespace vek;
using namespace vek::ui;
using namespace vek::ui::test;

namespace {

// Members of one detail and span count, spans of 120 to 1,000 cm (the two ends
// among them), each role of the detail with two or three bars, some with links.
std::vector<Member> members(int detail, int spans, std::mt19937& rng)
{
    const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<Member> out;
    for (int i = 0; i < 5; ++i) {
        Member m;
        m.name = "B" + std::to_string(100 * detail + 10 * spans + i + 1000);
        m.count = pick(1, 12);
        m.detail = detail;
        m.texts = BeamTexts::defaults(spans);
        for (auto& s : m.texts.spans) s = std::to_string(i == 0 ? 120 : i == 1 ? 1000 : pick(120, 1000));
        for (auto& s : m.texts.supports) s = std::to_string(pick(20, 60));
        for (Role r : kRoles)
            if (detailHasRole(detail, r))
                m.barsOf(r) = BarSet{pick(1, 4), kBarDiameters[static_cast<std::size_t>(pick(3, 10))]};
        if (i % 2) m.links = Links{};
        out.push_back(std::move(m));
    }
    return out;
}

// Whether a line passes through the inside of a box: some point of it, in
// small steps, strictly inside.
bool crosses(const QRectF& box, const QLineF& line)
{
    if (!box.intersects(QRectF(line.p1(), line.p2()).normalized().adjusted(-0.01, -0.01, 0.01, 0.01))) return false;
    const int steps = std::max(1, static_cast<int>(line.length() / 0.25));
    for (int i = 0; i <= steps; ++i) {
        const QPointF p = line.pointAt(static_cast<double>(i) / steps);
        if (p.x() > box.left() && p.x() < box.right() && p.y() > box.top() && p.y() < box.bottom()) return true;
    }
    return false;
}

}  // namespace

// On every detail, 1 to 7 spans of 120 to 1,000 cm, lapped against 12 m and
// against 5 m stock, on the screen's and the PDF's resolution, as a page and
// as the Elevation tab draws it fitted and zoomed: every bar with a row has
// its label, no two labels (nor a label and a bay's caption or a link count)
// overlap, no label crosses a support, nor any line at all, nor any leader.
TEST(ScheduleElevation, LabelsKeepClearOfEachOtherAndOfTheSupports)
{
    std::mt19937 rng(20261214);
    QImage screen(8, 8, QImage::Format_RGB32), pdf(8, 8, QImage::Format_RGB32);
    screen.setDotsPerMeterX(3780);
    screen.setDotsPerMeterY(3780);  // 96 dpi
    pdf.setDotsPerMeterX(2835);
    pdf.setDotsPerMeterY(2835);  // 72 dpi
    const QRegularExpression labelForm(QString::fromUtf8("^\\S+ \u00b7 \\d+\u00d8\\d+ \u00b7 \\d+$"));
    int labels = 0, lapped = 0, leaders = 0, longer = 0;
    for (int detail = 1; detail <= 6; ++detail)
        for (int spans = 1; spans <= 7; ++spans)
            for (int stock : {1200, 500}) {
                Project project;
                project.stock = {stock};
                project.members = members(detail, spans, rng);
                const ScheduleResult r = makeSchedule(project);
                ASSERT_TRUE(r.schedule) << r.error;
                for (const ScheduleRow& row : r.schedule->rows) lapped += row.lap.has_value();
                for (std::size_t i = 0; i < project.members.size(); ++i) {
                    const SolveResult& solved = (*r.schedule->solved)[i];
                    ASSERT_TRUE(solved.ok());
                    const MemberPicture picture = memberPicture(project.members[i], *solved.solution, r.schedule->rows);
                    // The page's surface on both devices; the tab's, fitted and zoomed, on the screen.
                    const std::pair<const QImage*, QSizeF> layouts[] = {
                        {&screen, render::MemberElevation::restSurface()},
                        {&pdf, render::MemberElevation::restSurface()},
                        {&screen, QSizeF(560, 300)},
                        {&screen, QSizeF(2400, 420)},
                    };
                    for (const auto& [device, surface] : layouts) {
                        const render::MemberElevation e = render::MemberElevation::clearOf(
                            picture, device, render::deviceStyle(device->logicalDpiY()), surface);
                        longer += e.surface().width() > surface.width();
                        const std::string where = project.members[i].name + " detail " + std::to_string(detail) + ", " +
                                                  std::to_string(spans) +
                                                  " spans: " + project.members[i].texts.spans[0] + ", stock " +
                                                  std::to_string(stock) + ", " + std::to_string(surface.width()) +
                                                  " px";
                        const auto named = std::count_if(picture.bars.begin(), picture.bars.end(),
                                                         [](const PictureBar& b) { return !b.label.empty(); });
                        ASSERT_EQ(static_cast<long>(e.labels().size()), named) << where;
                        // A bay's caption too short for its bay moves off the support strokes,
                        // and link counts too long for their bays off each other.
                        const auto& texts = e.textBoxes();
                        for (std::size_t t = 0; t < texts.size(); ++t) {
                            for (const QLineF& support : e.supportLines())
                                ASSERT_FALSE(crosses(texts[t].adjusted(0.5, 0.5, -0.5, -0.5), support))
                                    << where << ": a caption";
                            for (std::size_t u = t + 1; u < texts.size(); ++u)
                                ASSERT_FALSE(texts[t].intersects(texts[u])) << where << ": two captions";
                        }
                        const auto& ls = e.labels();
                        for (std::size_t a = 0; a < ls.size(); ++a) {
                            ++labels;
                            EXPECT_TRUE(labelForm.match(ls[a].text).hasMatch()) << ls[a].text.toStdString();
                            for (std::size_t b = a + 1; b < ls.size(); ++b)
                                ASSERT_FALSE(ls[a].box.intersects(ls[b].box))
                                    << where << ": " << ls[a].text.toStdString() << " over "
                                    << ls[b].text.toStdString();
                            for (const QRectF& t : e.textBoxes())
                                ASSERT_FALSE(ls[a].box.intersects(t)) << where << ": " << ls[a].text.toStdString();
                            for (const QLineF& support : e.supportLines())
                                ASSERT_FALSE(crosses(ls[a].box, support))
                                    << where << ": " << ls[a].text.toStdString() << " crosses a support";
                            // Nor any other line: a bar, a hook, a link.
                            for (const QLineF& line : e.lines())
                                ASSERT_FALSE(crosses(ls[a].box, line))
                                    << where << ": " << ls[a].text.toStdString() << " over a line";
                            // Nor a leader: no leader passes behind a label.
                            for (std::size_t b = 0; b < ls.size(); ++b) {
                                if (b == a || !ls[b].leader) continue;
                                ASSERT_FALSE(crosses(ls[a].box, *ls[b].leader))
                                    << where << ": the leader of " << ls[b].text.toStdString() << " behind "
                                    << ls[a].text.toStdString();
                            }
                            leaders += ls[a].leader.has_value();
                        }
                    }
                }
            }
    EXPECT_GT(lapped, 100) << "the cases hold lapped bars";
    EXPECT_GT(labels, 10000);
    EXPECT_GT(leaders, 1000) << "the cases hold labels in rows";
    EXPECT_LT(longer, 100) << "a beam is drawn longer only where its labels crowd";
}

// The caption under a piece's line in the PDF's table says which piece and
// where it lies, every word inside the cell's padding (where a cut would fall)
// even at four-digit positions in the narrowest shape column the PDF gives.
TEST(SchedulePdf, APiecesCaptionIsNeverCut)
{
    struct Case {
        LapPiece lap;
        const char* caption;
    };
    const Case cases[] = {
        {{"B1234-05", 3, 4, 100, 2240, 3400}, "11600piece3of4,2240\u20133400cm"},
        {{"B1234-05", 11, 12, 100, 8800, 9960}, "11600piece11of12,8800\u20139960cm"},
    };
    for (const Case& c : cases)
        for (const double width : {90.0, 120.0, 200.0}) {
            ScheduleRow row;
            row.mark = "B1234-05c";
            row.diameter = 20;
            row.length = 1160;
            row.segments = {row.length};
            row.lap = c.lap;
            vek::test::TextRecorder device;
            const render::RenderContext context{&device, 1};
            const QRectF cell(100, 100, width, render::shapeRowHeight(context, row, width, 30));
            {
                QPainter p(&device);
                render::paintShape(p, context, cell, row);
            }
            QString all;  // each line drawn, the blanks left out
            for (const vek::test::TextRecorder::Item& item : device.items) {
                all += item.text;
                EXPECT_TRUE(cell.adjusted(5.5, 0, -5.5, 0).contains(item.box))
                    << width << ": \"" << item.text.toStdString() << "\" is cut";
            }
            EXPECT_EQ(all.remove(' '), QString::fromUtf8(c.caption)) << width;
        }
}

namespace {

class NoLauncher : public app::Launcher {
public:
    QString find(const QString&) const override { return {}; }
    bool startDetached(const QString&, const QStringList&) override { return false; }
};

int columnTitled(const QTableView* table, const QString& title)
{
    for (int c = 0; c < table->model()->columnCount(); ++c)
        if (table->model()->headerData(c, Qt::Horizontal).toString() == title) return c;
    return -1;
}

}  // namespace

// A 24 m beam against 12 m stock: the table says which piece each row is and
// where it lies, in full; on the Elevation tab a click on a piece selects its
// row, and a row selected in the table marks its bar on the drawing.
TEST(ScheduleDrawing, APieceSaysWhereItLiesAndABarAndItsRowSelectEachOther)
{
    QTemporaryDir dir;
    Project project;
    project.name = "Long beam";
    Member m;
    m.name = "B25";
    m.detail = 1;
    m.texts = BeamTexts::defaults(1);
    m.texts.spans = {"2400"};
    m.barsOf(Role::bottom) = BarSet{3, 20};
    m.barsOf(Role::spanTop) = BarSet{2, 12};
    project.members = {m};
    const QString path = dir.filePath("long.vek");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(writeProject(project)));
    }
    RecordingPrompts prompts;
    NoLauncher launcher;
    app::VekApp shell{prompts, launcher, [] {}};
    shell.startWithProject(path);
    ScheduleForm& window = *shell.scheduleWindow();
    window.resize(1024, 740);
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window.planReady(); }, 20000));
    ASSERT_TRUE(window.schedule());
    const Schedule& s = *window.schedule();

    auto* table = child<QTableView>(&window, "scheduleTable");
    const int markColumn = columnTitled(table, "mark"), shapeColumn = columnTitled(table, "shape");
    ASSERT_GE(shapeColumn, 0);
    const auto rowOf = [&](const std::string& mark) {
        for (int r = 0; r < table->model()->rowCount(); ++r)
            if (table->model()->index(r, markColumn).data().toString().toStdString() == mark) return r;
        return -1;
    };
    int pieces = 0;
    for (const ScheduleRow& row : s.rows) {
        if (!row.lap) continue;
        ++pieces;
        const int r = rowOf(row.mark);
        ASSERT_GE(r, 0) << row.mark;
        const QString shown = table->model()->index(r, shapeColumn).data().toString();
        EXPECT_EQ(shown, QString("straight %1, piece %2 of %3, %4\u2013%5 cm")
                             .arg(row.length)
                             .arg(row.lap->piece)
                             .arg(row.lap->of)
                             .arg(row.lap->from)
                             .arg(row.lap->to));
        EXPECT_GE(table->columnWidth(shapeColumn), table->fontMetrics().horizontalAdvance(shown))
            << "not cut: " << shown.toStdString();
    }
    ASSERT_GE(pieces, 4) << "the bottom bars lapped, staggered";

    window.selectMember(0);
    auto* tabs = child<QTabWidget>(&window, "scheduleTabs");
    auto* elevation = child<ElevationView>(&window, "elevation");
    tabs->setCurrentWidget(elevation);
    QApplication::processEvents();
    ASSERT_TRUE(elevation->elevation());
    const render::MemberElevation& e = *elevation->elevation();
    const QTransform fit = elevation->toViewport();
    QWidget* drawn = elevation->viewport();
    for (const render::MemberElevation::Label& label : e.labels()) {
        const QPoint at = fit.map(label.box.center()).toPoint();
        QTest::mouseClick(drawn, Qt::LeftButton, {}, at);
        const int current = table->currentIndex().row();
        EXPECT_EQ(table->model()->index(current, markColumn).data().toString(), label.mark)
            << "clicked " << label.text.toStdString();
        EXPECT_EQ(elevation->selectedBar(), label.mark);
    }
    // On the bar itself, not its label: each piece's line at its middle.
    for (const ScheduleRow& row : s.rows) {
        if (!row.lap) continue;
        const std::vector<QLineF> lines = e.linesOf(QString::fromStdString(row.mark));
        ASSERT_EQ(lines.size(), 1u) << row.mark;
        QTest::mouseClick(drawn, Qt::LeftButton, {}, fit.map(lines.front().center()).toPoint());
        EXPECT_EQ(elevation->selectedBar().toStdString(), row.mark);
        EXPECT_EQ(table->model()->index(table->currentIndex().row(), markColumn).data().toString().toStdString(),
                  row.mark);
    }

    // A double click shows the row in the Schedule tab.
    const QPoint first = fit.map(e.labels().front().box.center()).toPoint();
    QTest::mouseDClick(drawn, Qt::LeftButton, {}, first);
    EXPECT_TRUE(tabs->currentWidget()->isAncestorOf(table));
    EXPECT_EQ(table->model()->index(table->currentIndex().row(), markColumn).data().toString(),
              e.labels().front().mark);

    const int spanTop = rowOf("B25-02b");
    ASSERT_GE(spanTop, 0);
    table->selectRow(spanTop);
    EXPECT_EQ(elevation->selectedBar(), QString("B25-02b"));
    EXPECT_TRUE(window.close());
}

namespace {

// A seven-span beam of 900 cm spans against 6 m stock, with links: its bars
// lapped, its labels crowded.
Project sevenSpans()
{
    Project project;
    project.name = "Seven spans";
    project.stock = {600};
    Member m;
    m.name = "B67";
    m.detail = 1;
    m.texts = BeamTexts::defaults(7);
    for (auto& s : m.texts.spans) s = "900";
    m.barsOf(Role::bottom) = BarSet{3, 20};
    m.barsOf(Role::support) = BarSet{2, 20};
    m.barsOf(Role::spanTop) = BarSet{2, 12};
    m.links = Links{};
    project.members = {m};
    return project;
}

// The schedule window of a project at 1024 x 768, its plan made.
struct OpenWindow {
    QTemporaryDir dir;
    RecordingPrompts prompts;
    NoLauncher launcher;
    app::VekApp shell{prompts, launcher, [] {}};

    explicit OpenWindow(const Project& project)
    {
        const QString path = dir.filePath("floor.vek");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(writeProject(project)));
        f.close();
        shell.startWithProject(path);
        window().resize(1024, 768);
        EXPECT_TRUE(QTest::qWaitFor([this] { return window().planReady(); }, 20000));
    }
    ScheduleForm& window() { return *shell.scheduleWindow(); }
};

QRectF drawnIn(const ElevationView& view) { return view.toViewport().mapRect(view.elevation()->box()); }

}  // namespace

// At 1024 x 768 the Elevation tab draws the beam across the tab and down it,
// its labels at their own size; Ctrl++ and Ctrl+- (while the drawing has the
// focus), Ctrl+wheel about the pointer and Ctrl+0 zoom it along its length,
// labels still at their size, and the scroll bar or a drag pans it.
TEST(ScheduleElevation, FillsTheTabZoomsAndPans)
{
    OpenWindow open(sevenSpans());
    ScheduleForm& window = open.window();
    window.selectMember(0);
    auto* tabs = child<QTabWidget>(&window, "scheduleTabs");
    auto* view = child<ElevationView>(&window, "elevation");
    tabs->setCurrentWidget(view);
    window.show();
    QApplication::processEvents();
    ASSERT_TRUE(view->elevation());
    QWidget* drawing = view->viewport();
    const QSizeF room = drawing->size();
    ASSERT_GT(room.height(), 300) << "the tab is tall";

    QFont label(QStringLiteral("Sans Serif"));
    label.setPointSizeF(render::kBarLabelPoints);
    const double labelHeight = QFontMetricsF(label, drawing).height();
    const auto atOwnSize = [&] {
        EXPECT_DOUBLE_EQ(view->toViewport().m11(), 1.0);
        EXPECT_DOUBLE_EQ(view->toViewport().m22(), 1.0);
        for (const render::MemberElevation::Label& l : view->elevation()->labels())
            EXPECT_NEAR(l.box.height(), labelHeight, 0.01) << l.text.toStdString();
    };
    // Fitted: across the tab, down most of it, nothing to scroll across.
    QRectF drawn = drawnIn(*view);
    EXPECT_EQ(view->zoom(), 1);
    EXPECT_GT(drawn.width(), 0.95 * room.width());
    EXPECT_GT(drawn.height(), 0.6 * room.height());
    EXPECT_TRUE(view->elevation()->leadersClear());
    atOwnSize();
    const double fitted = view->elevation()->surface().width();

    // Keys zoom in and out while the drawing has the focus.
    view->setFocus();
    QTest::keyClick(drawing, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(view->zoom(), 1.25);
    QTest::keyClick(drawing, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(view->zoom(), 1.5);
    EXPECT_NEAR(view->elevation()->surface().width(), 1.5 * fitted, 1);
    EXPECT_GT(view->horizontalScrollBar()->maximum(), room.width() / 3);
    EXPECT_TRUE(view->elevation()->leadersClear());
    atOwnSize();
    QTest::keyClick(drawing, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(view->zoom(), 1.25);

    // The wheel with Ctrl zooms about the pointer: what was under it stays.
    const QPointF pointer(room.width() * 0.3, room.height() / 2);
    const auto beamAt = [&](const QPointF& p) {
        QRectF lines;
        for (const QLineF& l : view->elevation()->lines()) lines = lines.united(QRectF(l.p1(), l.p2()).normalized());
        return (view->toViewport().inverted().map(p).x() - lines.left()) / lines.width();
    };
    const double under = beamAt(pointer);
    QWheelEvent wheel(pointer, drawing->mapToGlobal(pointer), {}, QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(drawing, &wheel);
    EXPECT_EQ(view->zoom(), 1.5);
    EXPECT_NEAR(beamAt(pointer), under, 2 / view->elevation()->surface().width());
    atOwnSize();

    // A drag pans, as does the scroll bar.
    const int before = view->horizontalScrollBar()->value();
    const QPoint from(400, 20), to(250, 20);
    QMouseEvent press(QEvent::MouseButtonPress, from, drawing->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(drawing, &press);
    for (int x = from.x(); x >= to.x(); x -= 30) {
        QMouseEvent move(QEvent::MouseMove, QPoint(x, 20), drawing->mapToGlobal(QPoint(x, 20)), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(drawing, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, to, drawing->mapToGlobal(to), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(drawing, &release);
    EXPECT_EQ(view->horizontalScrollBar()->value(), before + (from.x() - to.x()));
    view->horizontalScrollBar()->setValue(0);
    EXPECT_NEAR(drawnIn(*view).left(), 8, 1) << "the beam's left end in view";

    // Ctrl+0 fits it again.
    QTest::keyClick(drawing, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(view->zoom(), 1);
    EXPECT_NEAR(drawnIn(*view).width(), drawn.width(), 2);
    EXPECT_TRUE(window.close());
}

// A lapped bar has no row of its own: its warning chooses its first piece, in
// the table and on the drawing.
TEST(ScheduleDrawing, ALappedBarsWarningSelectsItsFirstPiece)
{
    OpenWindow open(sevenSpans());
    ScheduleForm& window = open.window();
    ASSERT_TRUE(window.schedule());
    const Schedule& s = *window.schedule();
    auto* warnings = child<QListWidget>(&window, "warnings");
    auto* table = child<QTableView>(&window, "scheduleTable");
    auto* elevation = child<ElevationView>(&window, "elevation");
    const int markColumn = columnTitled(table, "mark");
    window.selectMember(0);
    int tried = 0;
    for (std::size_t i = 0; i < s.warnings.size(); ++i) {
        const ScheduleWarning& w = s.warnings[i];
        if (!w.mark) continue;
        const auto first = std::find_if(s.rows.begin(), s.rows.end(), [&](const ScheduleRow& r) {
            return r.lap && r.lap->bar == *w.mark && r.lap->piece == 1;
        });
        if (first == s.rows.end()) continue;
        ASSERT_TRUE(
            std::none_of(s.rows.begin(), s.rows.end(), [&](const ScheduleRow& r) { return r.mark == *w.mark; }));
        table->clearSelection();
        warnings->setCurrentRow(static_cast<int>(i));
        EXPECT_EQ(table->model()->index(table->currentIndex().row(), markColumn).data().toString().toStdString(),
                  first->mark)
            << warnings->item(static_cast<int>(i))->text().toStdString();
        EXPECT_EQ(elevation->selectedBar().toStdString(), first->mark);
        ++tried;
    }
    EXPECT_GE(tried, 3) << "the bottom, support and span-top bars lapped";
    EXPECT_TRUE(window.close());
}

// A seven-span beam of 900 cm of detail 5 (bent bars, links), its labels
// crowded at both ends. Fitted, the beam keeps most of the tab's width and
// stands wholly in view however long its labels; with a short name every
// label stands whole in view too.
TEST(ScheduleElevation, TheFittedBeamKeepsTheTabsWidthAndShowsItsLabelsWhole)
{
    for (const char* name : {"B0", "B-SEVEN-900 long beam over the north wall"}) {
        Project project;
        project.stock = {600, 1200};
        project.cutAt = CutAt::trueLength;
        Member m;
        m.name = name;
        m.detail = 5;
        m.texts = BeamTexts::defaults(7);
        for (auto& s : m.texts.spans) s = "900";
        for (auto& s : m.texts.supports) s = "40";
        m.barsOf(Role::bottom) = BarSet{4, 28};
        m.barsOf(Role::spanTop) = BarSet{2, 10};
        m.barsOf(Role::bent) = BarSet{1, 8};
        m.links = Links{};
        m.links->endZone = LinkZone{100, 10};
        project.members = {m};
        OpenWindow open(project);
        ScheduleForm& window = open.window();
        window.selectMember(0);
        // The members beside the tabs: the tab as narrow as it gets at 1024 x 768.
        QAction* beside = window.findChild<QAction*>("membersBeside");
        ASSERT_TRUE(beside);
        if (!beside->isChecked()) beside->trigger();
        auto* view = child<ElevationView>(&window, "elevation");
        child<QTabWidget>(&window, "scheduleTabs")->setCurrentWidget(view);
        window.show();
        QApplication::processEvents();
        ASSERT_TRUE(view->elevation()) << name;
        ASSERT_LT(view->viewport()->width(), 700) << "the tab beside the members";
        EXPECT_EQ(view->zoom(), 1);
        const QRectF seen(QPointF(0, 0), QSizeF(view->viewport()->size()));
        QRectF lines;
        for (const QLineF& l : view->elevation()->lines()) lines = lines.united(QRectF(l.p1(), l.p2()).normalized());
        const QRectF beam = view->toViewport().mapRect(lines);
        EXPECT_GT(beam.width(), 0.7 * seen.width()) << name << ": the beam drawn " << beam.width() << " px long";
        EXPECT_TRUE(seen.contains(beam)) << name << ": the beam from " << beam.left() << " to " << beam.right();
        // Closer and fitted again: the beam as it was.
        view->zoomIn();
        view->fit();
        EXPECT_EQ(view->toViewport().mapRect(lines), beam) << name;
        EXPECT_TRUE(view->elevation()->leadersClear()) << name;
        if (std::string(name) == "B0")
            for (const render::MemberElevation::Label& l : view->elevation()->labels()) {
                const QRectF at = view->toViewport().mapRect(l.box);
                EXPECT_TRUE(seen.contains(at))
                    << l.text.toStdString() << " at " << at.left() << ".." << at.right() << " of " << seen.width();
            }
        EXPECT_TRUE(window.close());
    }
}
