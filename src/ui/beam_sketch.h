// The sketch on each input tab: the n-span beam with its supports marked
// X1..X(n+1) above and its spans marked L1..Ln below, and where the boxes stand.
#pragma once

#include <QRect>
#include <QWidget>

namespace vek::ui {

// Box positions on a tab page, in twips.
QRect supportBoxTwips(int spanCount, int support);  // 600 x 375 at top 1100
QRect spanBoxTwips(int spanCount, int span);        // 800 x 375 at top 2900

class BeamSketch : public QWidget {
    Q_OBJECT
public:
    BeamSketch(int spanCount, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int spanCount_;
};

}  // namespace vek::ui
