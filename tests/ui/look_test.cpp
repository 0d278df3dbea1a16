#include <QFontInfo>
#include <gtest/gtest.h>

#include "ui/look.h"

using namespace vek::ui;

// The windows' faces asked for by their installed names are drawn in the same
// face as asked for by the names the windows use (ui_main installs the lookalikes).
TEST(InstalledFamily, DrawsTheFaceTheNamedFamilyIsDrawnIn)
{
    for (const char* named :
         {"Comic Sans MS", "Stylus BT", "Arial", "Arial Narrow", "MS Sans Serif", "Trebuchet MS", "Estrangelo Edessa",
          "Century Gothic", "Impact", "Narkisim", "SuperFrench", "DejaVu Sans"}) {
        for (const bool bold : {false, true}) {
            for (const bool italic : {false, true}) {
                const QFont asked = makeFont(named, 12, bold, italic);
                const QFont installed = makeFont(installedFamily(named), 12, bold, italic);
                const QFontInfo a(asked), b(installed);
                EXPECT_EQ(a.family(), b.family()) << named << " bold " << bold << " italic " << italic;
                EXPECT_EQ(a.styleName(), b.styleName()) << named << " bold " << bold << " italic " << italic;
            }
        }
    }
}

// The database's own spelling of an installed family, of a lookalike listed only
// with its foundries ("URW Gothic [urw]"), or the name itself when neither is there.
TEST(InstalledFamily, NamesTheFamilyOrItsFirstInstalledLookalike)
{
    QFont::insertSubstitutions("Vek Missing Face", {"Vek Also Missing", "URW Gothic", "DejaVu Sans"});
    const struct {
        const char* asked;
        const char* named;
    } cases[] = {
        {"DejaVu Sans", "DejaVu Sans"},
        {"dejavu sans", "DejaVu Sans"},
        {"Vek Missing Face", "URW Gothic"},
        {"Comic", "Comic"},  // a prefix of an installed family's name is not that family
        {"Vek Face Without Lookalikes", "Vek Face Without Lookalikes"},
    };
    for (const auto& c : cases) EXPECT_EQ(installedFamily(c.asked), c.named) << c.asked;
    QFont::removeSubstitutions("Vek Missing Face");
}
