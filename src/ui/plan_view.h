// The Stock plan tab: the stock lengths and the kept offcut, or a yard file to
// cut from instead (and to take the plan's bars from), and the plan drawn as
// the document draws it (per diameter a summary, then each pattern as a stock
// bar cut into its pieces, the offcut shaded), with a summary and what the
// yard cannot hold.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace vek::ui {

class ProjectDocument;
class Prompts;

class PlanView : public QWidget {
    Q_OBJECT
public:
    PlanView(ProjectDocument& doc, Prompts& prompts, QWidget* parent = nullptr);

signals:
    void refused(const QString& why);
    // What was done, for the status line.
    void done(const QString& what);

private:
    class Drawing;
    void refresh();
    void showSummary(const QString& text);
    void chooseYard();
    void chooseYardServer();
    void takeFromYard();
    void undoTake();

    ProjectDocument& doc_;
    Prompts& prompts_;
    QLineEdit* stock_ = nullptr;
    QLabel* yard_ = nullptr;
    QPushButton* useStock_ = nullptr;
    QPushButton* take_ = nullptr;
    QPushButton* undoTake_ = nullptr;
    QLabel* taken_ = nullptr;
    QSpinBox* keepOffcut_ = nullptr;
    Drawing* drawing_ = nullptr;
    QLabel* summary_ = nullptr;
    QScrollArea* summaryScroll_ = nullptr;
    QString shownSummary_;  // the summary of the plan in hand
};

}  // namespace vek::ui
