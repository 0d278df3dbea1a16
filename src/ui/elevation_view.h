// The Elevation tab: the current member's beam as the schedule solved it,
// through the one renderer, or why its beam is refused.
#pragma once

#include <QWidget>

namespace vek::ui {

class ProjectDocument;

class ElevationView : public QWidget {
    Q_OBJECT
public:
    explicit ElevationView(ProjectDocument& doc, QWidget* parent = nullptr);
    void setMember(int index);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    ProjectDocument& doc_;
    int member_ = -1;
};

}  // namespace vek::ui
