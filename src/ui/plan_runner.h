// Stock plans away from the window: on a thread pool of their own (Qt's global
// pool is shared with the painter), started a moment after the last edit so
// that a burst of edits makes one plan, and a plan that a newer one supersedes
// is told to stop at once.
#pragma once

#include <QObject>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "schedule/schedule.h"
#include "project/yard.h"

namespace vek::ui {

// Plans a schedule from a stock: planStock by default. True when the plan is
// whole (false: cancelled). It may throw modules::Missing or std::bad_alloc.
using PlanFunction = std::function<bool(Schedule&, const StockSource&, const std::atomic<bool>* cancel)>;

class PlanRunner : public QObject {
    Q_OBJECT
public:
    // `plan` stands in for the planner in tests.
    explicit PlanRunner(QObject* parent = nullptr, PlanFunction plan = {});
    ~PlanRunner() override;  // stops the running plan and waits for it to give up

    static constexpr int kDebounceMs = 300;

    // Plans `schedule` from `stock` after the quiet time; the plan it
    // supersedes is cancelled.
    void request(const Schedule& schedule, StockSource stock);
    // Nothing to plan any more (a schedule that cannot be made): cancels.
    void cancel();
    // Starts the waiting request now rather than after the quiet time.
    void startNow();
    bool busy() const { return pending_ || running_ > 0; }
    quint64 generation() const { return generation_; }

signals:
    // The plan of the newest request; older ones never arrive. A plan that
    // could not be made (no planner, not enough memory) arrives with no
    // stock plan and a warning that says why.
    void finished(quint64 generation, const vek::Schedule& planned);

private:
    void start();

    PlanFunction plan_;
    QThreadPool pool_;
    QTimer quiet_;
    quint64 generation_ = 0;
    bool pending_ = false;
    int running_ = 0;
    Schedule schedule_;
    StockSource stock_;
    std::shared_ptr<std::atomic<bool>> stop_;  // the running plan's cancel flag
};

}  // namespace vek::ui
