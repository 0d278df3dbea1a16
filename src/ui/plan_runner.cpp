#include "ui/plan_runner.h"

#include <QMetaObject>
#include <QPointer>

#include "modules/module.h"

namespace vek::ui {

PlanRunner::PlanRunner(QObject* parent) : QObject(parent)
{
    // One plan at a time: a newer one waits for the older to give up, which it
    // does at its next check of the cancel flag.
    pool_.setMaxThreadCount(1);
    pool_.setObjectName("stock plans");
    quiet_.setSingleShot(true);
    quiet_.setInterval(kDebounceMs);
    connect(&quiet_, &QTimer::timeout, this, &PlanRunner::start);
}

PlanRunner::~PlanRunner()
{
    cancel();
    pool_.clear();
    pool_.waitForDone();
}

void PlanRunner::request(const Schedule& schedule, PlanStock stock)
{
    cancel();
    schedule_ = schedule;
    stock_ = std::move(stock);
    pending_ = true;
    quiet_.start();
}

void PlanRunner::cancel()
{
    ++generation_;
    quiet_.stop();
    pending_ = false;
    if (stop_) stop_->store(true);
    stop_.reset();
}

void PlanRunner::startNow()
{
    if (!pending_) return;
    quiet_.stop();
    start();
}

void PlanRunner::start()
{
    pending_ = false;
    stop_ = std::make_shared<std::atomic<bool>>(false);
    ++running_;
    const quint64 generation = generation_;
    QPointer<PlanRunner> self(this);
    pool_.start([self, generation, stop = stop_, s = std::move(schedule_), stock = stock_]() mutable {
        bool whole = false;
        try {
            whole = stock.yard ? planStock(s, *stock.yard, stock.keepOffcut, stop.get(), stock.kerf)
                               : planStock(s, stock.lengths, stock.keepOffcut, stop.get(), stock.kerf);
        } catch (const modules::Missing& e) {
            // No plan, and the warning says why; the rest of the window works on.
            s.stockPlan = std::vector<DiameterPlan>{};
            s.warnings.push_back({std::nullopt, std::nullopt, e.what()});
            whole = true;
        }
        QMetaObject::invokeMethod(
            self.data(),
            [self, generation, whole, s = std::move(s)] {
                if (!self) return;
                --self->running_;
                if (whole && generation == self->generation_) emit self->finished(generation, s);
            },
            Qt::QueuedConnection);
    });
    schedule_ = Schedule{};
}

}  // namespace vek::ui
