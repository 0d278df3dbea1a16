/*
 * Runs random beams through two front ends, the FrenchBarForm window and the runCutlist command
 * line, and checks that both give the same drawing. Each round types one beam into the tab for its
 * span count, clicks the solver button for its detail, then passes the same texts as arguments.
 * The window's drawing is turned into JSON and looked up in the command's output, so the two are
 * compared as text. One form serves every round, so each round sets all the inputs it depends on.
 */
#include <sstream>

#include "cli/cutlist.h"
#include "details/solution_text.h"
#include "random_beams.h"
#include "ui/frenchbarform.h"
#include "ui_fixture.h"

using namespace vek;
using namespace vek::ui;
using namespace vek::ui::test;

namespace {

QString join(const std::vector<std::string>& v)
{
    QStringList parts;
    for (const auto& s : v) parts << QString::fromStdString(s);
    return parts.join(',');
}

// Chooses the button that serves a detail on a zero-based tab. Details 1 and 4 are split over
// several buttons by span count: detail 4 on tab 5, six spans, gives case4comnd3.
FrenchBarForm::Command commandFor(int detail, int tab)
{
    switch (detail) {
    case 1: return tab <= 3 ? FrenchBarForm::case1comnd1 : FrenchBarForm::case1comnd2;
    case 2: return FrenchBarForm::case2comnd1;
    case 3: return FrenchBarForm::case3comnd1;
    case 4:
        return tab <= 2   ? FrenchBarForm::case4comnd1
               : tab <= 4 ? FrenchBarForm::case4comnd2
               : tab == 5 ? FrenchBarForm::case4comnd3
                          : FrenchBarForm::case4comnd4;
    case 5: return FrenchBarForm::case5comnd1;
    default: return FrenchBarForm::case6comnd1;
    }
}

}  // namespace

// The window and vek-cutlist solve the same typed beam into the same drawing.
TEST(Agreement, WindowAndCutlistDrawTheSameBeam)
{
    RecordingPrompts prompts;
    FrenchBarForm form(prompts);
    auto* tabs = child<QTabWidget>(&form, "SSTab");
    vek::test::RandomBeams beams(61);
    for (int i = 0; i < 150; ++i) {
        const vek::test::RandomBeam b = beams.next();
        const int n = static_cast<int>(b.texts.spans.size());
        const bool realLength = i % 2 == 1;
        SCOPED_TRACE("beam " + std::to_string(i));
        tabs->setCurrentIndex(n - 1);
        const QString suffix = QString::number(n);
        for (int k = 1; k <= n; ++k)
            setText(&form, QString("L%1Text%2").arg(k).arg(suffix), QString::fromStdString(b.texts.spans[k - 1]));
        for (int j = 1; j <= n + 1; ++j)
            setText(&form, QString("X%1Text%2").arg(j).arg(suffix), QString::fromStdString(b.texts.supports[j - 1]));
        setText(&form, "spiicetxt" + suffix, QString::fromStdString(b.texts.splice));
        setText(&form, "bText" + suffix, QString::fromStdString(b.texts.depth));
        // Set before the click, so that the solve uses the same label mode as the arguments below.
        child<QCheckBox>(&form, "numbchk")->setChecked(realLength);
        QTest::mouseClick(form.commandButton(commandFor(b.detail, n - 1)), Qt::LeftButton);

        std::vector<std::string> args = {"--detail",   std::to_string(b.detail),
                                         "--spans",    join(b.texts.spans).toStdString(),
                                         "--supports", join(b.texts.supports).toStdString(),
                                         "--splice",   b.texts.splice,
                                         "--depth",    b.texts.depth,
                                         "--format",   "json"};
        if (realLength) args.push_back("--real-length");
        std::ostringstream out, err;
        ASSERT_EQ(runCutlist(args, out, err), 0) << err.str();
        ASSERT_FALSE(form.drawing().empty());
        // The closing newline and brace tie the match to the end of the JSON object, so a drawing
        // that merely starts the same does not pass.
        EXPECT_NE(out.str().find("\"drawing\": " + drawingJson(form.drawing()) + "\n}"), std::string::npos);
    }
    // Long beams at zoom 9 can outgrow the scroll bar; their drawing still stands.
    for (const Prompt& p : prompts.asked) EXPECT_EQ(p.title, "out of memory");
}
