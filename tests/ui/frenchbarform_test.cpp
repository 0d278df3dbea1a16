/*
 * Drives a FrenchBarForm through its child widgets, looked up by object name, and checks what a
 * user would see. The fixture gives each test a fresh form and collects its prompts in a list. A
 * typical test picks a tab, edits boxes and clicks a solver button, then compares the form's
 * drawing with a direct solveBeam call on the default texts. Button colours, scroll ranges,
 * captions and length totals are checked around that. Tests that need keyboard focus, a popup or
 * an exposed window show the form first; the rest leave it unshown and ask isHidden or isVisibleTo
 * instead of isVisible.
 */
#include <algorithm>
#include <cstdlib>

#include <QLabel>
#include <QMouseEvent>
#include <QAbstractItemView>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTimer>

#include "details/solution.h"
#include "ui/frenchbarform.h"
#include "ui/look.h"
#include "details/bent/length_query.h"
#include "ui_fixture.h"

using namespace vek;
using namespace vek::ui;
using namespace vek::ui::test;
using Form = FrenchBarForm;

namespace {

class Calculator : public ::testing::Test {
protected:
    // Declared before the form, which is constructed with it; members are destroyed in reverse
    // order, so the prompts also outlive the form.
    RecordingPrompts prompts;
    Form form{prompts};

    QTabWidget* tabs() { return child<QTabWidget>(&form, "SSTab"); }
    QScrollBar* scroll() { return child<QScrollBar>(&form, "HScroll1"); }
    QLabel* caption() { return child<QLabel>(&form, "solvecasecmd"); }
    QTimer* captionTimer() { return child<QTimer>(&form, "Timercaption"); }
    QComboBox* bays() { return child<QComboBox>(&form, "lengthCmb"); }
    QString total() { return child<QLineEdit>(&form, "lengthtxt")->text(); }
    // isHidden tells whether the widget itself was hidden, which holds even while the window is
    // not on screen. isVisible would be false throughout on an unshown form.
    bool queryShown() { return !child<QWidget>(&form, "lengthCmb")->isHidden(); }
    QColor colour(Form::Command c) { return form.commandButton(c)->palette().color(QPalette::Button); }

    // Takes a bay number from 1, while the list counts from 0. Qt sends activated for a user's
    // choice but not for setCurrentIndex, so the signal is emitted by hand to make the form work
    // out the total.
    void pick(int bay)
    {
        bays()->setCurrentIndex(bay - 1);
        emit bays()->activated(bay - 1);
    }

    // Exactly one green button, the given one, or none.
    void expectMarked(std::optional<Form::Command> green)
    {
        EXPECT_EQ(form.activeCommand(), green);
        for (int i = 0; i < Form::kCommandCount; ++i) {
            const auto c = static_cast<Form::Command>(i);
            // An empty optional equals no command, so passing nullopt demands idle blue on every
            // button.
            EXPECT_EQ(colour(c), green == c ? activeGreen : idleBlue) << i;
        }
    }

    // Holds only while the boxes on the tab read as the default values, since the expected drawing
    // is solved from those. A failed ASSERT leaves this helper but not the test that called it.
    void expectDrawingOf(int spans, int detail, bool realLength = false)
    {
        const SolveResult r = solveBeam(BeamTexts::defaults(spans), detail, realLength);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(form.drawing(), r.solution->drawing) << spans << " spans, detail " << detail;
    }
};

// The command's enum value is the index, so the names must stay in enum order; detailOf in the
// routing test relies on the same order.
const char* buttonName(Form::Command c)
{
    static const char* names[] = {"case1comnd1", "case1comnd2", "case2comnd1", "case3comnd1", "case4comnd1",
                                  "case4comnd2", "case4comnd3", "case4comnd4", "case5comnd1", "case6comnd1"};
    return names[c];
}

}  // namespace

TEST_F(Calculator, OpensOnTheThreeSpanTabWithItsDefaults)
{
    EXPECT_EQ(form.windowTitle(), "Vek");
    EXPECT_EQ(tabs()->currentIndex(), 2);
    EXPECT_EQ(tabs()->tabText(0), "ONE SPAN");
    EXPECT_EQ(tabs()->tabText(6), "SEVEN SPAN");
    EXPECT_EQ(child<QLineEdit>(&form, "L2Text5")->text(), "400");
    EXPECT_EQ(child<QLineEdit>(&form, "X6Text5")->text(), "50");
    EXPECT_EQ(child<QLineEdit>(&form, "spiicetxt5")->text(), "100");
    EXPECT_EQ(child<QLineEdit>(&form, "bText5")->text(), "60");
    EXPECT_FALSE(form.findChild<QLineEdit*>("X3Text1")) << "one span has two supports";
    EXPECT_EQ(form.canvas().zoom(), 9);
    expectMarked(std::nullopt);
    EXPECT_FALSE(queryShown());
    EXPECT_FALSE(captionTimer()->isActive());
    EXPECT_EQ(form.commandButton(Form::case4comnd2)->text(), "SOLVE AS DETAIL 4");
    EXPECT_EQ(form.commandButton(Form::case4comnd2)->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(form.commandButton(Form::case5comnd1)->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(child<QWidget>(&form, "CLScomnd")->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(child<QWidget>(&form, "PIC")->cursor().shape(), Qt::ArrowCursor);
}

// Every tab shows the solvers that serve it, and every visible command solves
// its detail for that tab's span count.
TEST_F(Calculator, RoutingOnEveryTab)
{
    // One row per tab, listing the buttons for details 1 and 4 that should show there. The buttons
    // for details 2, 3, 5 and 6 show on every tab, so each tab has six visible: four spans shows
    // case1comnd1, case4comnd2 and those four.
    const std::vector<Form::Command> visibleSolvers[kMaxSpans] = {
        {Form::case1comnd1, Form::case4comnd1}, {Form::case1comnd1, Form::case4comnd1},
        {Form::case1comnd1, Form::case4comnd1}, {Form::case1comnd1, Form::case4comnd2},
        {Form::case1comnd2, Form::case4comnd2}, {Form::case1comnd2, Form::case4comnd3},
        {Form::case1comnd2, Form::case4comnd4},
    };
    const int detailOf[] = {1, 1, 2, 3, 4, 4, 4, 4, 5, 6};
    for (int tab = 0; tab < kMaxSpans; ++tab) {
        tabs()->setCurrentIndex(tab);
        for (int i = 0; i < Form::kCommandCount; ++i) {
            const auto c = static_cast<Form::Command>(i);
            // True for the buttons whose visibility depends on the tab; the others are expected on
            // every tab.
            const bool solver = c == Form::case1comnd1 || c == Form::case1comnd2 || detailOf[i] == 4;
            const bool visible = !solver || std::count(visibleSolvers[tab].begin(), visibleSolvers[tab].end(), c);
            EXPECT_EQ(!form.commandButton(c)->isHidden(), visible) << "tab " << tab << ' ' << buttonName(c);
            if (!visible) continue;
            click(&form, buttonName(c));
            expectDrawingOf(tab + 1, detailOf[i]);
            expectMarked(c);
            EXPECT_EQ(form.detailVariant(), 1);
            // The length query belongs to the bent-bar details, 4 and up, and has to disappear
            // again when a lower detail is solved.
            EXPECT_EQ(queryShown(), detailOf[i] >= 4);
        }
    }
    EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(Calculator, EmptyBoxStopsTheSolveWithItsMessage)
{
    // Solved first so that there is a drawing to lose; otherwise the empty drawing after the
    // refusal would prove nothing.
    click(&form, "case2comnd1");
    setText(&form, "L2Text3", "");
    click(&form, "case3comnd1");
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].title, "error");
    EXPECT_EQ(prompts.asked[0].text, "                   please input all data                  ");
    EXPECT_TRUE(form.drawing().empty());
    EXPECT_EQ(form.detailVariant(), 1);
    expectMarked(Form::case3comnd1);  // a variant button marks itself whatever the outcome

    setText(&form, "L2Text3", "400");
    click(&form, "case1comnd1");
    expectDrawingOf(3, 1);

    // With spans of 400 and the other supports at 50, the length is 1200 + 150 - 1400 = -50, so
    // the numbers are all readable but the beam is refused.
    setText(&form, "X1Text3", "-1400");
    click(&form, "case1comnd1");
    ASSERT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(prompts.asked[1].title, "error");
    EXPECT_EQ(prompts.asked[1].text.toStdString(), refusalMessage(Refusal::notPositiveLength));
    EXPECT_TRUE(form.drawing().empty());
}

TEST_F(Calculator, MouseOrKeyboardTabChangeResetsTheSolveState)
{
    tabs()->setCurrentIndex(6);
    // Detail 5 opens the length query and the zoom step moves 9 to 10, so each reset checked below
    // has something to undo.
    click(&form, "case5comnd1");
    click(&form, "zoutcmd");
    EXPECT_EQ(form.canvas().zoom(), 10);
    ASSERT_FALSE(form.drawing().empty());

    // The key goes to the tab bar, as it would from a user, rather than through setCurrentIndex.
    QTest::keyClick(tabs()->tabBar(), Qt::Key_Left);  // to the six-span tab by keyboard
    EXPECT_EQ(tabs()->currentIndex(), 5);
    EXPECT_TRUE(form.drawing().empty());
    expectMarked(std::nullopt);
    EXPECT_EQ(form.canvas().zoom(), 9);
    // The resting scroll bar: no range, with steps of 1 and 100, the same values a beam that fits
    // the window gets.
    EXPECT_EQ(scroll()->maximum(), 0);
    EXPECT_EQ(scroll()->singleStep(), 1);
    EXPECT_EQ(scroll()->pageStep(), 100);
    EXPECT_FALSE(queryShown());
    // The visible solvers follow the tab however it changed.
    EXPECT_FALSE(form.commandButton(Form::case4comnd4)->isVisibleTo(&form));
    EXPECT_TRUE(form.commandButton(Form::case4comnd3)->isVisibleTo(&form));
    click(&form, "case4comnd3");
    expectDrawingOf(6, 4);
}

TEST_F(Calculator, ScrollRangesOfTheDefaultBeams)
{
    // Surface width is zoom times beam length, and the range is what exceeds 14350. Four spans at
    // zoom 9 give 9 x (4 x 400 + 5 x 50) = 16650, leaving 2300. The steps are a twentieth and a
    // tenth of the range, cut to whole numbers: 14450 gives 722 and 1445. Three spans need 12600,
    // so nothing is left to scroll.
    const struct {
        int tab;
        int max, small, large;
    } cases[] = {{2, 0, 1, 100}, {3, 2300, 115, 230}, {6, 14450, 722, 1445}};
    for (const auto& c : cases) {
        tabs()->setCurrentIndex(c.tab);
        click(&form, "case2comnd1");
        EXPECT_EQ(scroll()->maximum(), c.max) << c.tab;
        EXPECT_EQ(scroll()->singleStep(), c.small) << c.tab;
        EXPECT_EQ(scroll()->pageStep(), c.large) << c.tab;
    }
    scroll()->setValue(5000);
    // The surface moves left as the bar moves right, so its position is the negated scroll value.
    EXPECT_EQ(form.canvas().left(), -5000);
}

TEST_F(Calculator, ZoomAndDoubleClickReSolveTheActiveDetail)
{
    tabs()->setCurrentIndex(6);
    click(&form, "case6comnd1");
    // Seven spans of 400 and eight supports of 50 make 3200, times zoom 9.
    EXPECT_EQ(form.canvas().width(), 28800);

    click(&form, "zoutcmd");
    EXPECT_EQ(form.canvas().width(), 32000) << "zoom 10 x 3200";
    expectMarked(Form::case6comnd1);
    expectDrawingOf(7, 6);

    // A double click fits the drawing to the rest width of 14350. The width is then no longer zoom
    // times length, as 5 x 3200 would be 16000; 14350 / 3200 is about 4.48 and the zoom kept is
    // the next whole number.
    QTest::mouseDClick(child<QWidget>(&form, "PIC"), Qt::LeftButton);
    EXPECT_EQ(form.canvas().width(), 14350);
    EXPECT_EQ(form.canvas().zoom(), 5);
    EXPECT_EQ(scroll()->maximum(), 0);
    expectDrawingOf(7, 6);

    click(&form, "zincmd");  // at the rest width: nothing
    EXPECT_EQ(form.canvas().zoom(), 5);
    click(&form, "zoutcmd");
    // The step goes from zoom 5 to 6, and 6 x 3200 = 19200, so the width follows the zoom again
    // after a fit.
    EXPECT_EQ(form.canvas().width(), 19200);
}

TEST_F(Calculator, RealLengthReSolvesWithTheOtherLabels)
{
    tabs()->setCurrentIndex(1);
    click(&form, "case2comnd1");
    click(&form, "numbchk");
    expectDrawingOf(2, 2, true);
    expectMarked(Form::case2comnd1);
    EXPECT_FALSE(form.canvas().fitOnNextSolve()) << "the fit was used by the re-solve";

    // Clearing leaves no active detail, so the next toggle has nothing to re-solve and its fit
    // request stays pending.
    click(&form, "CLScomnd");
    click(&form, "numbchk");  // nothing active: only the fit rule
    EXPECT_TRUE(form.drawing().empty());
    EXPECT_TRUE(form.canvas().fitOnNextSolve());
}

TEST_F(Calculator, CanvasTooWideStopsWithOutOfMemory)
{
    tabs()->setCurrentIndex(6);
    click(&form, "case1comnd2");
    for (int i = 0; i < 3; ++i) click(&form, "zoutcmd");
    ASSERT_EQ(form.canvas().zoom(), 12);
    // Raises the length to 7 x 600 + 8 x 50 = 4600, or 55200 at zoom 12. The default beam reached
    // 38400 at that zoom without a prompt, so the longer spans are what trips the limit.
    for (int i = 1; i <= 7; ++i) setText(&form, QString("L%1Text7").arg(i), "600");
    const int maxBefore = scroll()->maximum();
    click(&form, "case4comnd4");
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].title, "out of memory");
    EXPECT_EQ(prompts.asked[0].text, " scale is out of memory ");
    EXPECT_EQ(prompts.asked[0].icon, Prompt::Icon::question);
    // The earlier button keeps its mark here, unlike the empty-box refusal, where the clicked
    // button marks itself.
    expectMarked(Form::case1comnd2);
    EXPECT_EQ(scroll()->maximum(), maxBefore);
    EXPECT_FALSE(form.drawing().empty()) << "the drawing stays";
    EXPECT_EQ(form.detailVariant(), 1);
}

// The totals are for the default three-span beam. Choosing bay 1 after bay 2 shows that a choice
// replaces the total and does not add to it.
TEST_F(Calculator, LengthQueryTotals)
{
    click(&form, "case4comnd1");  // three spans, detail 4
    ASSERT_TRUE(queryShown());
    EXPECT_EQ(child<QLineEdit>(&form, "txtlengthtxt")->text(), "Total length for bent bar in bay no. ");
    ASSERT_EQ(bays()->count(), 3);
    EXPECT_EQ(bays()->itemText(0), "1");
    // The field shows a placeholder after each solve, although the list is already filled with the
    // bay numbers.
    EXPECT_EQ(bays()->currentText(), "no.");
    EXPECT_EQ(total(), "");
    pick(2);
    EXPECT_EQ(total(), "851");
    pick(1);
    EXPECT_EQ(total(), "741");

    click(&form, "numbchk");  // re-solves: the list is refilled and the result emptied
    EXPECT_EQ(bays()->currentText(), "no.");
    EXPECT_EQ(total(), "");
    pick(2);
    EXPECT_EQ(total(), "847");

    click(&form, "case1comnd1");
    EXPECT_FALSE(queryShown());
}

TEST_F(Calculator, SolveButtonsShowTheirColoursFlatAndExact)
{
    click(&form, "case4comnd1");
    // One marked and one idle button, so both colours are sampled. The exact match rules out a
    // gradient or a bevel reaching the sampled points.
    for (auto [command, colour] : {std::pair{Form::case4comnd1, activeGreen}, std::pair{Form::case5comnd1, idleBlue}}) {
        QPushButton* b = form.commandButton(command);
        const QImage face = b->grab().toImage();
        // Away from the caption: near the corners and the middle of each side.
        const int w = face.width(), h = face.height();
        for (QPoint at : {QPoint(5, 5), QPoint(w - 6, 5), QPoint(5, h - 6), QPoint(w - 6, h - 6), QPoint(5, h / 2)})
            EXPECT_EQ(face.pixelColor(at).rgb(), colour.rgb())
                << buttonName(command) << " at " << at.x() << "," << at.y();
    }
}

TEST_F(Calculator, RealLengthIndicatorShowsBothStates)
{
    auto* box = child<QCheckBox>(&form, "numbchk");
    // Renders the box and counts dark and pure white pixels inside the indicator. The three-pixel
    // inset keeps the indicator's border out of both counts.
    const auto indicator = [box] {
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect r = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        const QImage image = box->grab().toImage();
        int dark = 0, white = 0;
        for (int y = r.top() + 3; y <= r.bottom() - 3; ++y)
            for (int x = r.left() + 3; x <= r.right() - 3; ++x) {
                const QColor c = image.pixelColor(x, y);
                dark += c.lightness() < 96;
                white += c.rgb() == QColor(Qt::white).rgb();
            }
        return std::pair{dark, white};
    };
    const auto [darkOff, whiteOff] = indicator();
    EXPECT_EQ(darkOff, 0);
    EXPECT_GT(whiteOff, 0) << "a white box, not the teal face";
    box->setChecked(true);
    const auto [darkOn, whiteOn] = indicator();
    EXPECT_GT(darkOn, 4) << "a dark tick";
}

TEST_F(Calculator, ABoxThatIsNotAPlainNumberSaysWhatItWasReadAs)
{
    auto* l1 = child<QLineEdit>(&form, "L1Text3");
    auto* depth = child<QLineEdit>(&form, "bText3");
    // Samples the leftmost pixel halfway down, which lies on the frame and clear of the text.
    const auto framedAmber = [](QLineEdit* box) {
        return box->grab().toImage().pixelColor(0, box->height() / 2).rgb() == readAsAmber.rgb();
    };
    struct Case {
        const char* text;
        const char* tip;  // "" when the box reads plainly
    };
    // Reading skips blanks and stops at the first character that does not fit, so "12,5" gives 12
    // and " 4 00 " gives 400. "&H10" is hexadecimal, 1 x 16 + 0. An empty box gets no tip; a solve
    // that needs it reports it as missing data.
    const Case cases[] = {{"12,5", "read as 12"},
                          {"400cm", "read as 400"},
                          {" 4 00 ", ""},
                          {"&H10", "read as 16"},
                          {"1e3", ""},
                          {"abc", "read as 0"},
                          {"-0", ""},
                          {"", ""}};
    // The whole text lies inside the frame, none of it scrolled out or under
    // the frame, with the cursor at its end as after typing: the dark red
    // pixels of the painted text span the text's own ink, clear of the frame.
    const auto insideFrame = [](QLineEdit* box) {
        const QImage image = box->grab().toImage();
        // Starting values that any text pixel replaces. If none is found, right stays at -1, which
        // is the result a blank box must give.
        int left = image.width(), right = -1;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y) {
                const QColor c = image.pixelColor(x, y);
                // Counts a pixel as text when red leads green by more than 20 while green and blue
                // stay within 30 of each other.
                if (c.red() > c.green() + 20 && std::abs(c.green() - c.blue()) < 30) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        if (box->text().trimmed().isEmpty()) return right < 0;
        const int ink = QFontMetrics(box->font()).tightBoundingRect(box->text().trimmed()).width();
        // Text must keep three pixels clear on each side: in a box 100 wide it has to lie within 3
        // to 96. The width check catches text that was cut off, with one pixel allowed for soft
        // glyph edges.
        return left > 2 && right < image.width() - 3 && right - left + 1 >= ink - 1;
    };
    for (const Case& c : cases) {
        l1->setText(c.text);
        EXPECT_EQ(l1->toolTip(), c.tip) << c.text;
        // An empty tip starts with the terminating zero, so this expects the amber frame exactly
        // when there is a tip.
        EXPECT_EQ(framedAmber(l1), *c.tip != 0) << c.text;
        EXPECT_EQ(l1->text(), c.text) << "the text stays as typed";
        EXPECT_TRUE(insideFrame(l1)) << c.text;
    }
    for (const char* text : {"400cm", "12345678", "400"}) {
        depth->setText(text);
        EXPECT_TRUE(insideFrame(depth)) << text;
    }

    // The solve reads the box exactly as before.
    l1->setText("400cm");
    // Reads as 60, the default depth, and "400cm" reads as the default span, so the default
    // drawings still apply below.
    depth->setText("6 0x");
    click(&form, "case1comnd1");
    expectDrawingOf(3, 1);
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(depth->toolTip(), "") << "the straight-bar details do not read the depth";
    click(&form, "case4comnd1");
    // The tip depends on the last solved detail as well as on the text: it appears once detail 4
    // reads the depth and goes when detail 1 is solved again.
    EXPECT_EQ(depth->toolTip(), "read as 60");
    EXPECT_TRUE(framedAmber(depth));
    expectDrawingOf(3, 4);
    click(&form, "case1comnd1");
    EXPECT_EQ(depth->toolTip(), "");
}

TEST_F(Calculator, ReturnAndEscapeInTheOpenBayListBelongToTheList)
{
    // Popups and key presses need an active window to reach the right widget, so the form is
    // really shown here.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    click(&form, "case4comnd1");  // three spans, detail 4
    QSignalSpy calculator(&form, &Form::calculatorRequested);
    QSignalSpy quit(&form, &Form::quitRequested);

    bays()->showPopup();
    QWidget* list = bays()->view();
    ASSERT_TRUE(list->isVisible());
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    // Taken from the list instead of assuming which row the Down key lands on; the expected total
    // is worked out for that bay.
    const int bay = bays()->currentIndex() + 1;
    ASSERT_GE(bay, 1);
    EXPECT_EQ(bays()->currentText(), QString::number(bay));
    const QString picked = QString::number(*bentBarTotal(*form.bentBars(), bay, false));
    EXPECT_EQ(total(), picked);
    EXPECT_EQ(calculator.count(), 0) << "Return picked a bay and nothing more";

    bays()->showPopup();
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(quit.count(), 0) << "Escape closed the list and nothing more";
    EXPECT_EQ(total(), picked);

    // With the list closed the keys keep their window meaning.
    QTest::keyClick(bays(), Qt::Key_Return);
    // The spy counts from its creation, so 1 here also confirms that the Return inside the list
    // was not passed on.
    EXPECT_EQ(calculator.count(), 1);
    QTest::keyClick(bays(), Qt::Key_Escape);
    EXPECT_EQ(quit.count(), 1);
}

TEST_F(Calculator, TypingIntoTheBayFieldChangesNothing)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    click(&form, "case4comnd1");
    bays()->setFocus();
    QTest::keyClicks(bays(), "3");
    // Tab takes the focus away, the moment at which an editable field would commit what was typed.
    QTest::keyClick(bays(), Qt::Key_Tab);
    EXPECT_EQ(bays()->currentText(), "no.");
    EXPECT_EQ(total(), "");

    // Repeats the check with a bay chosen, where deleting or typing a number outside the list must
    // leave both the choice and its total alone.
    pick(2);
    bays()->setFocus();
    QTest::keyClick(bays(), Qt::Key_Backspace);
    QTest::keyClicks(bays(), "99");
    QTest::keyClick(bays(), Qt::Key_Tab);
    EXPECT_EQ(bays()->currentText(), "2");
    EXPECT_EQ(total(), "851");
}

// Depth 680600000 on one span gives a bent bar of 2147078078 cm (ten digits).
TEST_F(Calculator, LongTotalsShowEveryDigit)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    tabs()->setCurrentIndex(0);
    auto* box = child<QLineEdit>(&form, "lengthtxt");
    // Noted before the first total, as the font may shrink for long ones and must be back to this
    // for short ones.
    const QFont standard = box->font();
    for (const char* depth : {"60", "1000000", "680600000"}) {
        setText(&form, "bText1", depth);
        click(&form, "case4comnd1");
        pick(1);
        const QString text = total();
        ASSERT_FALSE(text.isEmpty()) << depth;
        // Parsed as 64 bits. The longest total, 2147078078, lies just 405569 below the largest
        // signed 32-bit value.
        EXPECT_EQ(text.toLongLong(), *bentBarTotal(*form.bentBars(), 1, false)) << depth;
        // Every digit inside the box's text area, none scrolled out of view.
        QStyleOptionFrame option;
        option.initFrom(box);
        // initFrom fills in the general widget state but not the frame width, which the style
        // needs to leave the frame out of the text area.
        option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
        const QRect area = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
        EXPECT_LE(QFontMetrics(box->font()).horizontalAdvance(text), area.width() - 4) << text.toStdString();
        EXPECT_LE(box->font().pointSizeF(), standard.pointSizeF());
        if (text.size() <= 3) {
            EXPECT_EQ(box->font(), standard) << "short totals keep the standard size";
        }
    }
}

TEST_F(Calculator, AZeroTotalShowsNothing)
{
    tabs()->setCurrentIndex(0);
    setText(&form, "bText1", "5");  // no rise, no legs, hooks of -5
    setText(&form, "L1Text1", "0");
    setText(&form, "X1Text1", "10");
    setText(&form, "X2Text1", "10");
    click(&form, "case4comnd1");
    // Shows that the solve went through and stored its bars, so the empty field below comes from a
    // total of zero and not from missing bars.
    ASSERT_TRUE(form.bentBars());
    pick(1);
    EXPECT_EQ(total(), "");
}

TEST_F(Calculator, CaptionTypesTheDetailAndStopsWhenNothingIsActive)
{
    click(&form, "case5comnd1");
    EXPECT_TRUE(captionTimer()->isActive());
    EXPECT_EQ(captionTimer()->interval(), 150);
    EXPECT_EQ(caption()->text(), "");
    const QString text = "As detail 5";
    // Ticks are called directly, so the test does not wait for the timer. The text has 11
    // characters and left() returns all of it for larger counts, so ticks 11 to 39 hold the full
    // caption.
    for (int tick = 1; tick <= 39; ++tick) {
        form.captionTimerTick();
        EXPECT_EQ(caption()->text(), text.left(tick)) << tick;
    }
    form.captionTimerTick();
    EXPECT_EQ(caption()->text(), "") << "blank at tick 40";
    EXPECT_EQ(form.captionTick(), 0);
    form.captionTimerTick();
    EXPECT_EQ(caption()->text(), "A");

    click(&form, "CLScomnd");
    expectMarked(std::nullopt);
    EXPECT_FALSE(queryShown());
    EXPECT_TRUE(form.drawing().empty());
    // Clearing empties the form at once, but the caption changes on the next tick, which finds no
    // active detail, writes the idle text and leaves the timer stopped.
    form.captionTimerTick();
    EXPECT_EQ(caption()->text(), "v    e    k");
    EXPECT_FALSE(captionTimer()->isActive());
}

TEST_F(Calculator, DragKeepsTheSurfaceUnderThePointerAndTheScrollBarInStep)
{
    tabs()->setCurrentIndex(6);
    click(&form, "case1comnd2");  // 28800 twips wide
    auto* pic = child<QWidget>(&form, "PIC");
    // Builds the mouse events by hand and sends them straight to the surface, giving control over
    // the position and held buttons of each step.
    const auto send = [&](QEvent::Type type, double x, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(x, 50), pic->mapToGlobal(QPointF(x, 50)), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(pic, &e);
    };
    send(QEvent::MouseButtonPress, 600, Qt::LeftButton);
    EXPECT_EQ(pic->cursor().shape(), Qt::OpenHandCursor);
    send(QEvent::MouseMove, 550, Qt::LeftButton);
    // The second move checks that distance is measured once: at 15 twips a pixel the drag totals
    // 1500, whereas adding 50 and then 100 pixels would give 2250.
    send(QEvent::MouseMove, 500, Qt::LeftButton);
    EXPECT_EQ(form.canvas().left(), -1500) << "100 pixels are 1500 twips";
    EXPECT_EQ(scroll()->value(), 1500);
    send(QEvent::MouseButtonRelease, 500, Qt::NoButton);
    EXPECT_EQ(pic->cursor().shape(), Qt::ArrowCursor);

    scroll()->setValue(scroll()->value() + scroll()->singleStep());
    EXPECT_EQ(form.canvas().left(), -(1500 + 722)) << "a later scroll moves on from where the drag left it";
}

TEST_F(Calculator, RefusedSolveKeepsTheStoredBentBars)
{
    click(&form, "case4comnd1");
    ASSERT_TRUE(form.bentBars());
    // A copy, so that a change to the form's stored bars would show in the comparison.
    const BentBars before = *form.bentBars();
    // The new depth is valid and the splice is missing, so a solve that stored values before
    // checking them all would show up as a changed beamDepth.
    setText(&form, "bText3", "90");
    setText(&form, "spiicetxt3", "");
    click(&form, "case4comnd1");
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(form.bentBars()->beamDepth, before.beamDepth);
    EXPECT_EQ(form.bentBars()->inclinedLeg, before.inclinedLeg);
    EXPECT_EQ(form.bentBars()->bays, before.bays);
    pick(2);
    EXPECT_EQ(total(), "851") << "the visible query still adds the solved bars' own hooks";
}

TEST_F(Calculator, SolverOutsideItsTabsOnlyFinishes)
{
    // Reachable only from code now that the visible solvers follow the tab.
    tabs()->setCurrentIndex(4);
    // Emits the signal directly because this button is hidden on the five-span tab, where
    // case1comnd2 serves detail 1. The button still marks itself, but there is no drawing and no
    // prompt.
    emit form.commandButton(Form::case1comnd1)->clicked();
    EXPECT_TRUE(form.drawing().empty());
    expectMarked(Form::case1comnd1);
    EXPECT_TRUE(prompts.asked.empty());
}
