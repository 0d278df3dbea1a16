// The mouse wheel over a spin box or combo box that the user has not clicked
// or tabbed into scrolls the pane the box is in and leaves its value alone:
// turning the wheel to scroll a long editor never edits whichever box passes
// under the pointer. A box with the focus takes the wheel as always.
#pragma once

#include <QObject>

class QWidget;

namespace vek::ui {

// Guards every spin box and combo box of `window` and of the windows it owns
// (its dialogs, and those of modules it shows), those made later included;
// the boxes of other windows are left as they are. Owned by `window`.
class WheelGuard : public QObject {
    Q_OBJECT
public:
    explicit WheelGuard(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool owns(const QWidget* w) const;

    QWidget* window_;
};

}  // namespace vek::ui
