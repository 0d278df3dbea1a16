// A picture of one reinforcement detail: the engine's own elevation of a
// two-span beam, annotated with the rules that place its bars.
#pragma once

#include <QWidget>

#include "details/solution.h"

namespace vek::app {

class DetailPicture : public QWidget {
    Q_OBJECT
public:
    DetailPicture(int detail, QWidget* parent = nullptr);  // detail 1..6

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Detail detail_;
};

}  // namespace vek::app
