// The Elevation tab: the current member's beam as the schedule solved it, each
// bar named by its schedule row, or why its beam is refused. A click on a bar
// or its label selects that bar; the window ties that to the schedule's row.
// The beam fills the tab, its labels at their own size; zoomed (Ctrl+wheel,
// Ctrl++ and Ctrl+−, Ctrl+0 fits) it grows along its length, the labels
// placed again with the room it gives, and pans by the scroll bars or a drag.
#pragma once

#include <QAbstractScrollArea>
#include <QPoint>
#include <QSize>
#include <QTransform>
#include <memory>
#include <optional>

class QAction;
class QLabel;

namespace vek::render {
class MemberElevation;
}  // namespace vek::render

namespace vek::ui {

class ProjectDocument;

class ElevationView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ElevationView(ProjectDocument& doc, QWidget* parent = nullptr);
    ~ElevationView() override;
    void setMember(int index);
    // The bar (or piece) of this mark drawn heavier; one of another member, or
    // an empty mark, selects none here.
    void selectBar(const QString& mark);
    QString selectedBar() const { return selected_; }
    // The mark of the bar drawn at a point of the viewport (empty: none).
    QString barAt(const QPointF& point) const;

    // How far the beam is drawn longer than fitted to the tab (1: fitted).
    double zoom() const { return zoom_; }
    // The elevation as laid out for the viewport at this zoom (none: no solved
    // beam), and where its pixels stand in the viewport.
    const render::MemberElevation* elevation() const;
    QTransform toViewport() const;

    QAction* zoomInAction() const { return zoomIn_; }
    QAction* zoomOutAction() const { return zoomOut_; }
    QAction* fitAction() const { return fit_; }

public slots:
    void zoomIn();
    void zoomOut();
    void fit();

signals:
    // A bar or its label was clicked: the mark of its schedule row.
    void barClicked(const QString& mark);
    // ... or double-clicked: its row is wanted in view.
    void barActivated(const QString& mark);

protected:
    void paintEvent(QPaintEvent*) override;
    bool viewportEvent(QEvent* e) override;  // a bar's tooltip: its label and its shape
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    // Zoom to `to`, the beam's point under `anchor` (a viewport point) kept there.
    void zoomTo(double to, const QPointF& anchor);
    void invalidate();  // the member, its schedule or the viewport changed
    void ensureLayout() const;
    void updateZoomControls();

    ProjectDocument& doc_;
    int member_ = -1;
    QString selected_;
    double zoom_ = 1;
    QAction* zoomIn_ = nullptr;
    QAction* zoomOut_ = nullptr;
    QAction* fit_ = nullptr;
    QLabel* zoomLabel_ = nullptr;
    std::optional<QPoint> dragFrom_;  // where a pan by the left button began
    QPoint dragScroll_;               // the scroll bars' values then
    bool dragged_ = false;
    int wheelRest_ = 0;  // a wheel's turn not yet a whole notch

    // The layout for the viewport, made when first wanted after a change.
    mutable bool dirty_ = true;
    mutable std::unique_ptr<render::MemberElevation> layout_;
    mutable double fitWidth_ = 0;  // the surface width at which the whole beam fits across (0: to be made)
    mutable double fitHeight_ = 0;
    mutable QSize fitFor_;  // the viewport it was made for
};

}  // namespace vek::ui
