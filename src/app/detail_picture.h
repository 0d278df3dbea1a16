// A picture of one reinforcement detail: the engine's own elevation of a
// two-span beam, annotated with the rules that place its bars.
#pragma once

#include <QWidget>

namespace vek::app {

class DetailPicture : public QWidget {
    Q_OBJECT
public:
    DetailPicture(int detail, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int detail_;
};

}  // namespace vek::app
