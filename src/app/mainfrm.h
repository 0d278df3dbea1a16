// mainfrm: the main menu, with its fading marquee.
#pragma once

#include <QWidget>

class QLabel;
class QTimer;

namespace vek::app {

class MainForm : public QWidget {
    Q_OBJECT
public:
    explicit MainForm(QWidget* parent = nullptr);

    int fadeLevel() const { return fadeLevel_; }
    QTimer* marqueeTimer() const { return timer_; }
    // One tick of Timer1: the phrase brightens from black to cyan, then stays.
    void fadeTick();
    // Coming back from the gallery: the phrase fades in anew.
    void restartMarquee();

    static const QString& phrase();

signals:
    void runRequested();
    void detailsRequested();
    void quitRequested();

private:
    void buildInformation();

    int fadeLevel_ = 0;
    QLabel* marquee_;
    QTimer* timer_;
};

}  // namespace vek::app
