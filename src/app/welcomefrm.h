// welcomefrm: the borderless splash shown while the program starts.
#pragma once

#include <QWidget>

class QTimer;

namespace vek::app {

class WelcomeForm : public QWidget {
    Q_OBJECT
public:
    explicit WelcomeForm(QWidget* parent = nullptr);
    QTimer* timer() const { return timer_; }

signals:
    void expired();
    void firstPainted();  // the splash is on the screen

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    QTimer* timer_;
    bool painted_ = false;
};

}  // namespace vek::app
