// Colours, fonts, cursors and icons that the windows share.
#pragma once

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QPushButton>

#include "view/drawing.h"

class QComboBox;
class QWidget;

namespace vek::ui {

inline const QColor activeGreen{100, 255, 0};
inline const QColor idleBlue{100, 170, 250};
inline const QColor selectedPink{255, 100, 255};
inline const QColor paleYellow{255, 255, 192};
inline const QColor readAsAmber{255, 176, 0};

// Lookalikes from Debian's free fonts for the faces the windows name.
void installFontSubstitutes();
// The family to ask for so as to draw the face that `family` is drawn in:
// `family` itself when it is installed, else the first of its lookalikes that
// is, else `family`. Asked for a family it does not have, the font database
// first has fontconfig sort every installed font for a fallback, for each
// style, before it tries the lookalikes; naming the installed one skips that.
QString installedFamily(const QString& family);
QFont makeFont(const QString& family, double pointSize, bool bold = false, bool italic = false);

void setBackground(QWidget* w, const QColor& c);
// A top-level window of a fixed size in twips, with minimise and close boxes
// and no maximise box.
void setFixedWindow(QWidget* w, double widthTwips, double heightTwips);
void setTextColour(QWidget* w, const QColor& c);

// A command button painted flat in its palette's Button colour, whose caption
// wraps onto a second line when it is too long for one, as captions do on
// narrow buttons; text() stays the caption. Every coloured button of the
// windows is one of these.
class CaptionButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override;
};

// A command button (wrapping its caption when needed) at a place in twips.
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, double left, double top,
                        double width, double height);

// The pointer over a button: the pointing hand over navigation, the four-way
// arrow over Quit, the yellow arrow over the calculator's tools.
enum class Pointer { hand, fourWay, yellowArrow };

// One command button of a window, as a row of the window's table of buttons.
// The caption and the tip are English, marked for translation (QT_TR_NOOP) in
// the context of the window the button is made on, which makeButton reads.
struct ButtonRow {
    const char* name;
    const char* caption;
    double left, top, width, height;  // twips
    const char* font;                 // nullptr: the window's font
    double points;
    bool bold;
    QColor face;
    Pointer pointer;
    const char* toolTip;  // nullptr: none
    QIcon (*icon)() = nullptr;
};

QPushButton* makeButton(QWidget* parent, const ButtonRow& row);
// Enter presses the window's default button and Esc its cancel button.
void setDefaultAndCancel(QWidget* window, QAbstractButton* defaultButton, QAbstractButton* cancelButton);
// Return, Enter and Esc in the combo box's open list only pick or close; with
// the list closed they keep their window meaning.
void keepListKeysInList(QComboBox* combo);
// The window's own shortcuts reach it even while this box has the focus (a text
// box would otherwise keep keys such as Ctrl+E for itself).
void keepKeysForWindow(QWidget* box, const QList<QKeySequence>& keys);
// The status bar along a window's bottom edge: a credit line, "Vertion 1", the date.
void addStatusBar(QWidget* window, double topTwips);

// The display list as a window shows it: its words (the bay captions) in the
// window's language. What is written to files keeps the engine's English.
Drawing onScreen(Drawing drawing);

QCursor yellowArrowCursor();
QIcon magnifierIcon(bool zoomIn);
QIcon calculatorIcon();
QIcon appIcon();

}  // namespace vek::ui
