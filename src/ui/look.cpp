#include "ui/look.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QShortcut>
#include <QStatusBar>
#include <QPainterPath>
#include <QPixmap>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QWidget>

#include "render/twips.h"

using namespace Qt::StringLiterals;

namespace vek::ui {

// Each list is in order of preference, since installedFamily takes the first entry that is
// installed. The general DejaVu face therefore stands last, behind the closer match.
void installFontSubstitutes()
{
    QFont::insertSubstitutions(u"Comic Sans MS"_s, {u"Comic Neue"_s, u"DejaVu Sans"_s});
    QFont::insertSubstitutions(u"Stylus BT"_s, {u"Comic Neue"_s, u"DejaVu Sans"_s});
    QFont::insertSubstitutions(u"Arial"_s, {u"Liberation Sans"_s, u"DejaVu Sans"_s});
    QFont::insertSubstitutions(u"Arial Narrow"_s, {u"Liberation Sans Narrow"_s, u"DejaVu Sans Condensed"_s});
    QFont::insertSubstitutions(u"MS Sans Serif"_s, {u"Liberation Sans"_s, u"DejaVu Sans"_s});
    QFont::insertSubstitutions(u"Trebuchet MS"_s, {u"DejaVu Sans"_s});
    QFont::insertSubstitutions(u"Estrangelo Edessa"_s, {u"Liberation Sans"_s, u"DejaVu Sans"_s});
    QFont::insertSubstitutions(u"Century Gothic"_s, {u"URW Gothic"_s, u"DejaVu Sans"_s});
    QFont::insertSubstitutions(u"Impact"_s, {u"Bebas Neue"_s, u"DejaVu Sans Condensed"_s});
    QFont::insertSubstitutions(u"Narkisim"_s, {u"Liberation Sans"_s, u"DejaVu Sans"_s});
    QFont::insertSubstitutions(u"SuperFrench"_s, {u"Dancing Script"_s, u"DejaVu Serif"_s});
}

// Tries the family itself first, then its substitutes in order. With Arial missing and Liberation
// Sans present, "Arial" gives "Liberation Sans". If nothing matches, the name comes back
// unchanged, so the result is empty only for an empty request.
QString installedFamily(const QString& family)
{
    // Listed as "Family" or, where foundries share the name, "Family [Foundry]";
    // the name comes back as the database spells it.
    const QStringList installed = QFontDatabase::families();
    const auto find = [&installed](const QString& name) -> QString {
        // The " [" test keeps longer names apart: for "Arial", the entry "Arial [Foundry]" matches
        // and is cut to its first 5 characters, while "Arial Narrow" does not match.
        for (const QString& f : installed) {
            if (f.compare(name, Qt::CaseInsensitive) == 0 ||
                (f.startsWith(name, Qt::CaseInsensitive) && f.mid(name.size()).startsWith(u" ["_s)))
                return f.left(name.size());
        }
        return {};
    };
    if (const QString f = find(family); !f.isEmpty()) return f;
    for (const QString& lookalike : QFont::substitutes(family))
        if (const QString f = find(lookalike); !f.isEmpty()) return f;
    return family;
}

QFont makeFont(const QString& family, double pointSize, bool bold, bool italic)
{
    QFont f(family);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// Sets three roles because widgets differ in which one they paint with: buttons use Button, plain
// widgets and labels Window, entry boxes Base. Without autoFillBackground a plain child widget
// would let its parent show through.
void setBackground(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Button, c);
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// CustomizeWindowHint switches off the default title bar hints, so only those listed appear and
// there is no maximize button. Call this before showing the window, because setWindowFlags hides a
// visible one.
void setFixedWindow(QWidget* w, double widthTwips, double heightTwips)
{
    w->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                      Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    w->setFixedSize(tw(widthTwips), tw(heightTwips));
}

// The text counterparts of the three background roles: labels, buttons and entry boxes.
void setTextColour(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::ButtonText, c);
    p.setColor(QPalette::Text, c);
    w->setPalette(p);
}

// Paints from the back forwards: face, outline, top edge line, icon, caption, focus frame. Pressed
// or checked is tested before hover, so a held button keeps the darker shade under the mouse.
void CaptionButton::paintEvent(QPaintEvent*)
{
    // The face is the button's own colour, flat: a gradient would show a colour
    // the window never chose. Hover and press only darken it.
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    QColor face = palette().color(QPalette::Button);
    if (isDown() || isChecked())
        face = face.darker(118);
    else if (underMouse() && isEnabled())
        face = face.darker(106);
    const QRect r = rect();
    p.fillRect(r, face);
    p.setPen(face.darker(200));
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so the outline
    // is shrunk by 1. An 80 by 24 button is outlined from 0 to 79 and from 0 to 23.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(isDown() ? face.darker(140) : face.lighter(125));
    p.drawLine(r.left() + 1, r.top() + 1, r.right() - 1, r.top() + 1);

    if (!option.icon.isNull()) {
        // The style draws only the icon, from a copy with the text cleared; otherwise the caption
        // would be painted twice. The caption is drawn separately below so that it can wrap.
        QStyleOptionButton label = option;
        label.text.clear();
        p.drawControl(QStyle::CE_PushButtonLabel, label);
    }
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    // Forces the caption's reading direction to that of the layout, so a caption that opens with a
    // digit or a word in another script keeps its order.
    const int flags = Qt::AlignCenter | Qt::TextWordWrap |
                      (layoutDirection() == Qt::RightToLeft ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
    p.drawText(r.adjusted(3, 2, -3, -2), flags, option.text);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = r.adjusted(3, 3, -3, -3);
        focus.backgroundColor = face;
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, double left, double top,
                        double width, double height)
{
    auto* b = new CaptionButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(twRect(left, top, width, height));
    return b;
}

// Font, tooltip and icon are optional: a null entry leaves the button's default. The parent's
// class must carry Q_OBJECT, or className gives a base class and the translations are looked up in
// the wrong context.
QPushButton* makeButton(QWidget* parent, const ButtonRow& row)
{
    // The rows' words are marked for translation in the window's own context.
    const char* context = parent->metaObject()->className();
    QPushButton* b = makeButton(parent, QLatin1String(row.name), QCoreApplication::translate(context, row.caption),
                                row.left, row.top, row.width, row.height);
    if (row.font) b->setFont(makeFont(QLatin1String(row.font), row.points, row.bold));
    if (row.toolTip) b->setToolTip(QCoreApplication::translate(context, row.toolTip));
    if (row.icon) b->setIcon(row.icon());
    setBackground(b, row.face);
    switch (row.pointer) {
    case Pointer::hand: b->setCursor(Qt::PointingHandCursor); break;
    case Pointer::fourWay: b->setCursor(Qt::SizeAllCursor); break;
    case Pointer::yellowArrow: b->setCursor(yellowArrowCursor()); break;
    }
    return b;
}

// Return and the keypad's Enter are different keys, so each needs a shortcut. They go through
// click, which does nothing while the button is disabled. The shortcuts belong to the window and
// are deleted with it.
void setDefaultAndCancel(QWidget* window, QAbstractButton* defaultButton, QAbstractButton* cancelButton)
{
    for (auto key : {Qt::Key_Return, Qt::Key_Enter})
        QObject::connect(new QShortcut(QKeySequence(key), window), &QShortcut::activated, defaultButton,
                         &QAbstractButton::click);
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), window), &QShortcut::activated, cancelButton,
                     &QAbstractButton::click);
}

namespace {

// Claims Return, Enter and Esc from the window's shortcuts while a combo box's
// list is open; the list itself still picks or closes on them.
class OpenListKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Qt sends ShortcutOverride before it runs a shortcut. Accepting it makes the key arrive
        // as an ordinary key press instead, and returning false lets the event travel on.
        if (e->type() == QEvent::ShortcutOverride) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) e->accept();
        }
        return false;
    }
};

}  // namespace

namespace {

// The reverse of OpenListKeys: stops a box from claiming the listed keys, so the window's
// shortcuts get them. A line edit, for instance, would otherwise keep Ctrl+Z for its own undo.
class WindowKeys : public QObject {
public:
    WindowKeys(QObject* parent, QList<QKeySequence> keys) : QObject(parent), keys_(std::move(keys)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::ShortcutOverride) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        const QKeySequence pressed(k->keyCombination());
        // Compares the key with its modifiers, so listing Ctrl+Z does not cover Ctrl+Shift+Z. Only
        // single-chord sequences can match, as one key press is compared at a time.
        if (!keys_.contains(pressed)) return false;
        e->ignore();  // not the box's: the shortcut runs
        // Returning true keeps the event from the box, which would otherwise accept it again.
        return true;
    }

private:
    QList<QKeySequence> keys_;
};

}  // namespace

// The filter is a child of the box and is deleted with it.
void keepKeysForWindow(QWidget* box, const QList<QKeySequence>& keys)
{
    box->installEventFilter(new WindowKeys(box, keys));
}

// The filter sits on the view the combo box has now, so a view set later would not have it.
void keepListKeysInList(QComboBox* combo)
{
    // The list's own filter is installed when the view is made; ours, installed
    // after it, sees each event first.
    combo->view()->installEventFilter(new OpenListKeys(combo));
}

// Fills the window from topTwips down to its bottom edge. The geometry is worked out once, so the
// window must already have its final size. The stretch factors 3, 1 and 2 share the spare width,
// and the date is the one at the time of the call.
void addStatusBar(QWidget* window, double topTwips)
{
    auto* status = new QStatusBar(window);
    status->setSizeGripEnabled(false);
    status->setGeometry(0, tw(topTwips), window->width(), window->height() - tw(topTwips));
    status->addWidget(
        new QLabel(QCoreApplication::translate("vek::ui::StatusBar", " Vek: cutting lists for continuous beams ")), 3);
    status->addWidget(new QLabel(QCoreApplication::translate("vek::ui::StatusBar", "Vertion 1")), 1);
    status->addWidget(new QLabel(QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat)), 2);
}

// Translates the bay captions in a copy and leaves the caller's drawing as it was. A caption is
// known by its operation, exact text size and "Bay " prefix together: "Bay 3" yields "3", which
// goes into the translated pattern. Other text passes through unchanged.
Drawing onScreen(Drawing drawing)
{
    const std::string bay = "Bay ";
    for (Primitive& p : drawing)
        if (p.op == Primitive::Op::text && p.size == kBayCaptionSize && p.text.starts_with(bay))
            p.text = QCoreApplication::translate("vek::ui::Drawing", "Bay %1")
                         .arg(QString::fromStdString(p.text.substr(bay.size())))
                         .toStdString();
    return drawing;
}

QCursor yellowArrowCursor()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The first point is the tip. It lies one pixel in from the corner, beside the hot spot at (0,
    // 0), which leaves room for the outline.
    const QPointF arrow[] = {{1, 1}, {1, 22}, {6.5, 17}, {10.5, 26}, {14, 24.5}, {10, 16}, {17, 16}};
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(QColor(255, 230, 0));
    p.drawPolygon(arrow, 7);
    // Painting must end before the pixmap is copied into the cursor; the icons below keep the same
    // order.
    p.end();
    return QCursor(pm, 0, 0);
}

QIcon magnifierIcon(bool zoomIn)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 4, Qt::SolidLine, Qt::RoundCap));
    // The handle starts about 9.9 from the lens centre at (13, 13), just inside its radius of 10.
    // The lens is painted afterwards and covers that end.
    p.drawLine(QPointF(20, 20), QPointF(29, 29));
    p.setPen(QPen(Qt::black, 2.5));
    p.setBrush(QColor(220, 240, 255));
    p.drawEllipse(QPointF(13, 13), 10, 10);
    p.setPen(QPen(Qt::black, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 13), QPointF(18, 13));
    // Both icons have the horizontal stroke; the vertical one turns minus into plus.
    if (zoomIn) p.drawLine(QPointF(13, 8), QPointF(13, 18));
    p.end();
    return QIcon(pm);
}

QIcon calculatorIcon()
{
    QPixmap pm(32, 44);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(70, 70, 80));
    p.drawRoundedRect(QRectF(2, 2, 28, 40), 4, 4);
    p.setBrush(QColor(190, 230, 190));
    p.drawRect(QRectF(6, 6, 20, 9));
    p.setPen(Qt::NoPen);
    // Four rows of three keys. The columns start at x = 6, 13.5 and 21, so the last key ends at
    // 26, level with the display. The last row starts at 35.4 and ends at 39.4, inside the body;
    // its right-hand key is the orange one.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col) {
            p.setBrush(row == 3 && col == 2 ? QColor(240, 140, 40) : QColor(230, 230, 230));
            p.drawRect(QRectF(6 + col * 7.5, 18 + row * 5.8, 5, 4));
        }
    p.end();
    return QIcon(pm);
}

}  // namespace vek::ui

namespace vek::ui {

// Draws a small beam elevation on a rounded tile. The beam goes down before the bars, which would
// otherwise be hidden by its fill, and the supports start at y = 44, where the beam ends.
QIcon appIcon()
{
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(128, 0, 0), 2));
    p.setBrush(paleYellow);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 8, 8);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(QColor(215, 215, 205));
    p.drawRect(QRectF(6, 20, 52, 24));
    p.fillRect(QRectF(6, 44, 8, 10), QColor(0, 128, 0));
    p.fillRect(QRectF(50, 44, 8, 10), QColor(0, 128, 0));
    // The bent bar runs along the top at y = 24 over both supports and drops to y = 38 at midspan,
    // above the straight bar at y = 41.
    const QPointF bent[] = {{9, 34}, {9, 24}, {20, 24}, {27, 38}, {37, 38}, {44, 24}, {55, 24}, {55, 34}};
    p.setPen(QPen(QColor(0, 0, 128), 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(bent, 8);
    p.setPen(QPen(QColor(0, 0, 255), 2));
    p.drawLine(QPointF(9, 41), QPointF(55, 41));
    p.setPen(QColor(128, 0, 0));
    p.setFont(QFont(u"Arial"_s, 9, QFont::Bold));
    p.drawText(QRectF(0, 4, 64, 14), Qt::AlignCenter, u"Vek"_s);
    p.end();
    return QIcon(pm);
}

}  // namespace vek::ui
