// frenchbarform: the calculator window. Input tabs, the ten solve commands, the
// elevation canvas and the bent-bar length query. It reads its boxes, calls
// the engine and paints what comes back; it holds only interaction state.
#pragma once

#include <QWidget>
#include <array>
#include <optional>
#include <vector>

#include "details/solution.h"
#include "ui/prompts.h"
#include "view/canvas.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTabWidget;
class QTimer;

namespace vek::ui {

class ElevationCanvas;

class FrenchBarForm : public QWidget {
    Q_OBJECT
public:
    // The ten solve buttons, in the order a re-solve examines them.
    enum Command {
        case1comnd1,
        case1comnd2,
        case2comnd1,
        case3comnd1,
        case4comnd1,
        case4comnd2,
        case4comnd3,
        case4comnd4,
        case5comnd1,
        case6comnd1,
    };
    static constexpr int kCommandCount = 10;

    explicit FrenchBarForm(Prompts& prompts, QWidget* parent = nullptr);

    std::optional<Command> activeCommand() const { return active_; }
    int detailVariant() const { return detailVariant_; }
    const Canvas& canvas() const { return canvas_; }
    const Drawing& drawing() const { return drawing_; }
    const std::optional<BentBars>& bentBars() const { return bent_; }
    // The solve on the drawing, if any.
    const std::optional<Solution>& solved() const { return solved_; }
    int captionTick() const { return captionTick_; }
    QPushButton* commandButton(Command c) const { return buttons_[static_cast<std::size_t>(c)]; }

    // The beam of the active tab as typed, with the detail of the solve on the
    // drawing if there is one.
    std::pair<BeamTexts, std::optional<int>> typedBeam() const;
    // Puts a beam into the tab of its span count and solves it as the detail.
    void showBeam(const BeamTexts& texts, int detail);

    // Re-runs the solve of the active command, if any.
    void reSolveActive();
    // Every solve button to idle, as at start-up.
    void setAllIdle();
    // One tick of the caption animation.
    void captionTimerTick();

signals:
    void showDetailsRequested();
    void calculatorRequested();
    void quitRequested();
    // "Add to schedule": the beam on the drawing joins the open project.
    void addToScheduleRequested();

private:
    void buildTabs();
    void buildToolRow();
    void buildCanvas();
    void buildQueryRow();
    void buildCommands();
    void buildResultActions();

    void click(Command c);
    void runSolver(Command solver);
    void finishSolve(Command own, bool lengthQueryShown);
    void setActive(std::optional<Command> c);
    void updateVisibleSolvers();
    void tabChanged();
    void clearScreen();
    void clearCanvas();
    void setScrollRange(const ScrollRange& r);
    void syncScrollValue();
    void setLengthQueryVisible(bool visible);
    void fillLengthQuery(int spanCount);
    void lengthPicked(int index);
    void showTotal(const QString& text);
    BeamTexts tabTexts(int tab) const;
    void updateResultActions();
    void copyCuttingList();
    void exportDrawing();
    void printDrawing();
    void markReadings(int tab);

    Prompts& prompts_;
    Canvas canvas_;
    Drawing drawing_;
    std::optional<Command> active_;
    int detailVariant_ = 1;
    int captionTick_ = 0;
    std::optional<BentBars> bent_;
    std::optional<Solution> solved_;

    QTabWidget* tabs_ = nullptr;
    struct TabBoxes {
        std::vector<QLineEdit*> spans, supports;
        QLineEdit* splice = nullptr;
        QLineEdit* depth = nullptr;
    };
    std::array<TabBoxes, kMaxSpans> boxes_;
    // Whether the last solve on each tab read its depth box (the bent-bar details).
    std::array<bool, kMaxSpans> depthRead_{};
    std::array<QPushButton*, kCommandCount> buttons_{};
    ElevationCanvas* pic_ = nullptr;
    QScrollBar* scroll_ = nullptr;
    QCheckBox* realLength_ = nullptr;
    QLabel* caption_ = nullptr;
    QTimer* captionTimer_ = nullptr;
    QLineEdit* queryBand_ = nullptr;
    QLineEdit* queryText_ = nullptr;
    QComboBox* bayList_ = nullptr;
    QLineEdit* total_ = nullptr;
    std::vector<QAction*> resultActions_;
};

}  // namespace vek::ui
