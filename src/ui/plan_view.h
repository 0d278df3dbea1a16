// The Stock plan tab: the stock lengths and the kept offcut, and the plan drawn
// as the document draws it (per diameter a summary, then each pattern as a
// stock bar cut into its pieces, the offcut shaded), with a one-line summary.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QSpinBox;

namespace vek::ui {

class ProjectDocument;

class PlanView : public QWidget {
    Q_OBJECT
public:
    explicit PlanView(ProjectDocument& doc, QWidget* parent = nullptr);

signals:
    void refused(const QString& why);

private:
    class Drawing;
    void refresh();

    ProjectDocument& doc_;
    QLineEdit* stock_ = nullptr;
    QSpinBox* keepOffcut_ = nullptr;
    Drawing* drawing_ = nullptr;
    QLabel* summary_ = nullptr;
};

}  // namespace vek::ui
