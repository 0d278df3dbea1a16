// detailsfrm: the gallery of the six reinforcement details.
#pragma once

#include <QWidget>
#include <array>

class QLabel;
class QPushButton;
class QTimer;

namespace vek::app {

class DetailPicture;

class DetailsForm : public QWidget {
    Q_OBJECT
public:
    explicit DetailsForm(QWidget* parent = nullptr);

    int shownDetail() const { return shown_; }
    void showDetail(int detail);
    // "Vek" from the main menu, "back to vek" from the calculator.
    void setRunCaption(const QString& caption);
    // One tick of the clock.
    void clockTick();

signals:
    void mainMenuRequested();
    void runRequested();
    void quitRequested();

private:
    void buildButtons();

    int shown_ = 1;
    std::array<DetailPicture*, 6> pictures_{};
    std::array<QPushButton*, 6> buttons_{};
    QLabel* bentNotes_[2]{};
    QPushButton* run_;
    QLabel* clock_;
};

}  // namespace vek::app
