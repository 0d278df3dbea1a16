#include "ui/plan_runner.h"

#include <QMetaObject>
#include <QPointer>
#include <new>

#include "modules/memory_reserve.h"
#include "modules/module.h"

namespace vek::ui {

namespace {

bool planned(Schedule& s, const StockSource& source, const std::atomic<bool>* cancel)
{
    return planStock(s, source, cancel);
}

// No plan, and the warning says why; the rest of the window works on.
void unplanned(Schedule& s, std::string why)
{
    s.stockPlan = std::vector<DiameterPlan>{};
    s.warnings.push_back({std::nullopt, std::nullopt, std::move(why)});
}

}  // namespace

PlanRunner::PlanRunner(QObject* parent, PlanFunction plan)
    : QObject(parent), plan_(plan ? std::move(plan) : PlanFunction(planned))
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

void PlanRunner::request(const Schedule& schedule, StockSource stock)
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
    pool_.start([self, generation, plan = plan_, stop = stop_, s = std::move(schedule_), stock = stock_]() mutable {
        // Nothing may leave the pool's thread: an exception there ends the program.
        bool whole = false;
        try {
            whole = plan(s, stock, stop.get());
        } catch (const modules::Missing& e) {
            unplanned(s, e.what());
            whole = true;
        } catch (const std::bad_alloc&) {
            // What the plan held is given back by now, and the reserve made anew.
            modules::keepMemoryReserve();
            unplanned(s,
                      "There was not enough memory to make the stock plan. Close other programs, or plan "
                      "fewer members at a time, and change the project to plan again.");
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
