// The windows in each language Vek ships: every text found translated, and
// nothing cut. The four fixed windows keep their layout in every language, so
// a translation too long for its button, label or tab fails here and is
// shortened, never the window moved.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDate>
#include <QRegularExpression>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <map>
#include <set>

#include "app/detailsfrm.h"
#include "app/language.h"
#include "app/mainfrm.h"
#include "app/welcomefrm.h"
#include "details/solution.h"
#include "ui/frenchbarform.h"
#include "ui/look.h"
#include "ui_fixture.h"

namespace vek::app {
namespace {

using ui::test::RecordingPrompts;

// Back to English after each test, for the tests that follow.
class Language : public ::testing::Test {
protected:
    void TearDown() override { useLanguage(QLocale(QLocale::English)); }
};

QString where(const QWidget* w, const QString& text)
{
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(w->window()->objectName(), QString::fromLatin1(w->metaObject()->className()), text);
}

// A list of texts as one line each, for a failure's message.
std::string lines(const QStringList& texts) { return texts.join(QLatin1Char('\n')).toStdString(); }

using Overlaps = std::set<std::pair<int, int>>;  // label, neighbour: places among the window's widgets

// Every text of a window's widgets that does not fit its widget, and every
// label that a longer text pushed out of its parent or onto a neighbour it
// does not cover in English (`english`; nullptr: English, only recorded).
QStringList cutTexts(QWidget* window, const Overlaps* english, Overlaps* overlaps)
{
    QStringList cut;
    const QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (!w->isVisibleTo(window)) continue;
        const QFontMetrics fm(w->font());
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()) {
            if (auto* box = qobject_cast<QCheckBox*>(w)) {
                if (box->sizeHint().width() > box->width()) cut << where(w, b->text());
            } else {
                // As the caption button draws it: centred, wrapped at the blanks.
                const QRect room = b->rect().adjusted(3, 2, -3, -2);
                const QRect needs = fm.boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, b->text());
                if (needs.width() > room.width() || needs.height() > room.height()) cut << where(w, b->text());
            }
        }
        if (auto* e = qobject_cast<QLineEdit*>(w); e && e->isReadOnly() && !e->text().isEmpty()) {
            if (fm.horizontalAdvance(e->text()) + 4 > e->contentsRect().width()) cut << where(w, e->text());
        }
        if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            const QRect last = tabs->tabRect(tabs->count() - 1);
            for (int i = 0; i < tabs->count(); ++i)
                if (last.right() >= tabs->width() || fm.horizontalAdvance(tabs->tabText(i)) > tabs->tabRect(i).width())
                    cut << where(w, tabs->tabText(i));
        }
        auto* l = qobject_cast<QLabel*>(w);
        if (!l || l->text().isEmpty()) continue;
        if (fm.horizontalAdvance(l->text()) > l->contentsRect().width()) cut << where(w, l->text());
        // Within its parent, and on no neighbour it did not cover in English.
        QWidget* parent = w->parentWidget();
        if (qobject_cast<QStatusBar*>(parent)) continue;
        if (!parent->rect().contains(w->geometry())) cut << where(w, l->text()) + QStringLiteral(" outside");
        for (QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other == w || !other->isVisibleTo(window) || !w->geometry().intersects(other->geometry())) continue;
            const std::pair<int, int> pair{static_cast<int>(widgets.indexOf(w)),
                                           static_cast<int>(widgets.indexOf(other))};
            overlaps->insert(pair);
            if (english && !english->count(pair))
                cut << where(w, l->text()) + QStringLiteral(" on ") +
                           QString::fromLatin1(other->metaObject()->className());
        }
    }
    return cut;
}

// The four fixed windows, made in the language now installed.
struct Windows {
    RecordingPrompts prompts;
    WelcomeForm splash;
    MainForm menu;
    DetailsForm gallery;
    ui::FrenchBarForm calculator{prompts};

    std::vector<QWidget*> all() { return {&splash, &menu, &gallery, &calculator}; }
};

// Each window shown at once (offscreen), so that its status bar is laid out.
void showAll(Windows& w)
{
    for (QWidget* window : w.all()) window->show();
    QCoreApplication::processEvents();
}

TEST_F(Language, EachLanguageIsFoundAndTranslatesTheWindowsAndTheEngine)
{
    EXPECT_EQ(shippedLanguages().join(QLatin1Char(' ')), QStringLiteral("de es fr pt_BR tr"));
    EXPECT_EQ(useLanguage(QLocale(QLocale::English)), QStringLiteral("en"));
    const QString english = QString::fromStdString(refusalMessage(Refusal::notPositiveLength));
    for (const QString& language : shippedLanguages()) {
        SCOPED_TRACE(language.toStdString());
        ASSERT_EQ(useLanguage(QLocale(language)), language);
        const Windows w;
        EXPECT_NE(w.menu.windowTitle(), QStringLiteral("Vek  program"));
        EXPECT_NE(QString::fromStdString(refusalMessage(Refusal::notPositiveLength)), english);
        // Qt's own buttons, from Debian's qt6-translations-l10n.
        EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    }
    // A language Vek does not speak, and English before one it speaks, are English.
    EXPECT_EQ(useLanguage(QLocale(QLocale::Japanese)), QStringLiteral("en"));
    EXPECT_EQ(useLanguage(QLocale(QLocale::English, QLocale::Germany)), QStringLiteral("en"));
    EXPECT_EQ(QString::fromStdString(refusalMessage(Refusal::notPositiveLength)), english);
    // The override for a test or a trial, over the system's language.
    qputenv("VEK_LANGUAGE", "pt_BR");
    EXPECT_EQ(useLanguage(requestedLanguage()), QStringLiteral("pt_BR"));
    qunsetenv("VEK_LANGUAGE");
    EXPECT_EQ(requestedLanguage(), QLocale::system());
    // A regional variant finds its language.
    EXPECT_EQ(useLanguage(QLocale(QStringLiteral("de_AT"))), QStringLiteral("de"));
    EXPECT_EQ(useLanguage(QLocale(QStringLiteral("pt_BR"))), QStringLiteral("pt_BR"));
}

TEST_F(Language, NoTextIsCutInAnyLanguage)
{
    std::vector<Overlaps> english;
    {
        Windows w;
        showAll(w);
        for (QWidget* window : w.all()) {
            Overlaps overlaps;
            EXPECT_EQ(lines(cutTexts(window, nullptr, &overlaps)), "") << "English";
            english.push_back(overlaps);
        }
    }
    for (const QString& language : shippedLanguages()) {
        SCOPED_TRACE(language.toStdString());
        ASSERT_EQ(useLanguage(QLocale(language)), language);
        Windows w;
        w.gallery.setRunCaption(QCoreApplication::translate("vek::app::VekApp", "back to vek"));
        showAll(w);
        const std::vector<QWidget*> windows = w.all();
        for (std::size_t i = 0; i < windows.size(); ++i) {
            Overlaps overlaps;
            EXPECT_EQ(lines(cutTexts(windows[i], &english[i], &overlaps)), "");
        }
        // Every tab of the calculator, then the bent-bar length query shown.
        auto* tabs = w.calculator.findChild<QTabWidget*>(QStringLiteral("SSTab"));
        for (int t = 0; t < tabs->count(); ++t) {
            tabs->setCurrentIndex(t);
            QCoreApplication::processEvents();
            Overlaps overlaps;
            EXPECT_EQ(lines(cutTexts(tabs->widget(t), nullptr, &overlaps)), "") << "tab " << t;
        }
        w.calculator.findChild<QPushButton*>(QStringLiteral("case4comnd1"))->click();
        Overlaps overlaps;
        EXPECT_EQ(lines(cutTexts(&w.calculator, nullptr, &overlaps).filter(QStringLiteral("QLineEdit"))), "");
        // The solve's caption as it is typed out, at its longest.
        auto* caption = w.calculator.findChild<QLabel*>(QStringLiteral("solvecasecmd"));
        EXPECT_LE(QFontMetrics(caption->font())
                      .horizontalAdvance(QCoreApplication::translate("vek::ui::FrenchBarForm", "As detail %1").arg(6)),
                  caption->contentsRect().width());
        // The drawing's context menu, and the splash's painted line.
        QMenu menu;
        menu.addActions(w.calculator.findChild<QWidget*>(QStringLiteral("PIC"))->actions());
        EXPECT_LE(menu.sizeHint().width(), 1024 / 2);
        const QFont comic(ui::installedFamily(QStringLiteral("Comic Sans MS")), 16, QFont::Bold);
        EXPECT_LE(QFontMetrics(comic).horizontalAdvance(QCoreApplication::translate(
                      "vek::app::WelcomeForm", "cutting and bending the steel of continuous beams")),
                  w.splash.width());
    }
}

// What a user reads of a window's widgets, in the order they were made.
QStringList textsOf(QWidget* window)
{
    QStringList texts{window->windowTitle()};
    for (QWidget* w : window->findChildren<QWidget*>()) {
        QString text;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
        if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
        if (auto* e = qobject_cast<QLineEdit*>(w); e && e->isReadOnly()) text = e->text();
        if (auto* c = qobject_cast<QComboBox*>(w)) text = c->currentText();
        if (auto* tabs = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < tabs->count(); ++i) text += tabs->tabText(i) + QLatin1Char('|');
        for (QAction* a : w->actions()) text += a->text() + QLatin1Char('|');
        texts << text << w->toolTip();
    }
    return texts;
}

// Whether a text has words at all: not only the name Vek, the boxes' names
// (X1, L2), numbers and signs.
bool hasWords(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\b(Vek|vek|v\\s+e\\s+k|[XL]\\d+)\\b|[^\\p{L}]")));
    return !text.isEmpty();
}

// A text a user reads that stays English in a language is a text that
// bypasses translation (or was never marked for it).
TEST_F(Language, NoTextOfTheWindowsStaysEnglish)
{
    const QString today = QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat);
    // Words a language spells as English does.
    const std::map<QString, QStringList> alike = {{QStringLiteral("fr"), {QStringLiteral("version ")}}};
    std::vector<QStringList> english;
    {
        Windows w;
        for (QWidget* window : w.all()) english.push_back(textsOf(window));
    }
    for (const QString& language : shippedLanguages()) {
        SCOPED_TRACE(language.toStdString());
        ASSERT_EQ(useLanguage(QLocale(language)), language);
        Windows w;
        const std::vector<QWidget*> windows = w.all();
        for (std::size_t i = 0; i < windows.size(); ++i) {
            const QStringList texts = textsOf(windows[i]);
            ASSERT_EQ(texts.size(), english[i].size());
            QStringList same;
            for (int t = 0; t < texts.size(); ++t)
                if (texts[t] == english[i][t] && hasWords(texts[t]) && texts[t] != today &&
                    texts[t] != MainForm::phrase() && !(alike.count(language) && alike.at(language).contains(texts[t])))
                    same << texts[t];
            EXPECT_EQ(lines(same), "") << windows[i]->objectName().toStdString();
        }
    }
}

}  // namespace
}  // namespace vek::app
