// The Elevation tab: the current member's beam as the schedule solved it, each
// bar named by its schedule row, or why its beam is refused. A click on a bar
// or its label selects that bar; the window ties that to the schedule's row.
#pragma once

#include <QWidget>

namespace vek::ui {

class ProjectDocument;

class ElevationView : public QWidget {
    Q_OBJECT
public:
    explicit ElevationView(ProjectDocument& doc, QWidget* parent = nullptr);
    void setMember(int index);
    // The bar (or piece) of this mark drawn heavier; one of another member, or
    // an empty mark, selects none here.
    void selectBar(const QString& mark);
    QString selectedBar() const { return selected_; }
    // The mark of the bar drawn at a point of this widget (empty: none).
    QString barAt(const QPointF& point) const;

signals:
    // A bar or its label was clicked: the mark of its schedule row.
    void barClicked(const QString& mark);
    // ... or double-clicked: its row is wanted in view.
    void barActivated(const QString& mark);

protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* e) override;  // a bar's tooltip: its label and its shape
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    ProjectDocument& doc_;
    int member_ = -1;
    QString selected_;
};

}  // namespace vek::ui
