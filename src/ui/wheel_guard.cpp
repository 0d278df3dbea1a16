#include "ui/wheel_guard.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QWheelEvent>

namespace vek::ui {

namespace {

QWidget* guarded(QObject* o)
{
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(o)) return spin;
    if (auto* combo = qobject_cast<QComboBox*>(o)) return combo;
    return nullptr;
}

// Focus by click or Tab only: the wheel must not give a box the focus, and
// with it the wheel.
void focusByClickOrTab(QWidget* box)
{
    if (box->focusPolicy() == Qt::WheelFocus) box->setFocusPolicy(Qt::StrongFocus);
}

// The pane that scrolls `box` into view: the nearest scroll area it is in.
QAbstractScrollArea* paneOf(QWidget* box)
{
    for (QWidget* w = box->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w); area && area->viewport()->isAncestorOf(box))
            return area;
    return nullptr;
}

}  // namespace

WheelGuard::WheelGuard(QWidget* window) : QObject(window), window_(window)
{
    for (QAbstractSpinBox* box : window->findChildren<QAbstractSpinBox*>()) focusByClickOrTab(box);
    for (QComboBox* box : window->findChildren<QComboBox*>()) focusByClickOrTab(box);
    // Boxes made later, in this window or a dialog of it, are met as they are
    // polished or shown.
    qApp->installEventFilter(this);
}

bool WheelGuard::owns(const QWidget* w) const
{
    for (const QWidget* top = w->window(); top; top = top->parentWidget() ? top->parentWidget()->window() : nullptr)
        if (top == window_) return true;
    return false;
}

bool WheelGuard::eventFilter(QObject* watched, QEvent* e)
{
    const QEvent::Type type = e->type();
    if (type != QEvent::Wheel && type != QEvent::Polish && type != QEvent::Show) return false;
    QWidget* box = guarded(watched);
    if (!box || !owns(box)) return false;
    if (type != QEvent::Wheel) {
        focusByClickOrTab(box);
        return false;
    }
    if (box->hasFocus()) return false;
    // The pane scrolls as it would under a label; the value stays.
    if (QAbstractScrollArea* pane = paneOf(box)) {
        const auto* wheel = static_cast<QWheelEvent*>(e);
        QWidget* viewport = pane->viewport();
        QWheelEvent passed(box->mapTo(viewport, wheel->position()), wheel->globalPosition(), wheel->pixelDelta(),
                           wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(),
                           wheel->source(), wheel->pointingDevice());
        QCoreApplication::sendEvent(viewport, &passed);
    }
    return true;
}

}  // namespace vek::ui
