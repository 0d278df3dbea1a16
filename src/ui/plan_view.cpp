#include "ui/plan_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include "render/schedule_document.h"
#include "ui/project_document.h"

namespace vek::ui {

// The plan's lines one under the other, through the document's own painter.
class PlanView::Drawing : public QWidget {
public:
    using QWidget::QWidget;

    void setPlan(std::optional<std::vector<DiameterPlan>> plan)
    {
        plan_ = std::move(plan);
        lines_ = plan_ ? planLines(*plan_) : std::vector<PlanLine>{};
        relayout();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (!plan_) {
            p.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignLeft | Qt::AlignTop, "Planning…");
            return;
        }
        const int longest = longestStock(*plan_);
        double y = kMargin;
        for (const PlanLine& line : lines_) {
            const double h = render::planLineHeight(line, lineWidth(), context());
            render::paintPlanLine(p, QRectF(kMargin, y, lineWidth(), h), line, longest, context());
            y += h;
        }
    }
    void resizeEvent(QResizeEvent*) override { relayout(); }

private:
    static constexpr double kMargin = 8;
    render::RenderContext context() const { return {this, 1}; }
    double lineWidth() const { return std::max(100.0, width() - 2 * kMargin); }
    void relayout()
    {
        double height = 2 * kMargin;
        for (const PlanLine& line : lines_) height += render::planLineHeight(line, lineWidth(), context());
        setMinimumHeight(static_cast<int>(height));
        update();
    }

    std::optional<std::vector<DiameterPlan>> plan_;
    std::vector<PlanLine> lines_;
};

PlanView::PlanView(ProjectDocument& doc, QWidget* parent) : QWidget(parent), doc_(doc)
{
    auto* pv = new QVBoxLayout(this);
    auto* settings = new QHBoxLayout;
    stock_ = new QLineEdit;
    stock_->setObjectName("stockLengths");
    stock_->setToolTip("Stock lengths in cm, separated by commas");
    connect(stock_, &QLineEdit::editingFinished, this, [this] {
        const StockListRead stock = readStockList(stock_->text().toStdString());
        if (!stock.error.empty()) {
            stock_->setText(QString::fromStdString(stockListText(doc_.project().stock)));
            emit refused(QString("Stock lengths: %1.").arg(QString::fromStdString(stock.error)));
            return;
        }
        doc_.setStock(stock.lengths);
    });
    keepOffcut_ = new QSpinBox;
    keepOffcut_->setObjectName("keepOffcut");
    keepOffcut_->setRange(0, kMaxLength);
    keepOffcut_->setSuffix(" cm");
    keepOffcut_->setKeyboardTracking(false);
    connect(keepOffcut_, &QSpinBox::valueChanged, this, [this](int v) { doc_.setKeepOffcut(v); });
    auto* stockLabel = new QLabel("S&tock lengths (cm)");
    stockLabel->setBuddy(stock_);
    auto* keepLabel = new QLabel("&Keep offcuts from");
    keepLabel->setBuddy(keepOffcut_);
    settings->addWidget(stockLabel);
    settings->addWidget(stock_, 1);
    settings->addWidget(keepLabel);
    settings->addWidget(keepOffcut_);
    pv->addLayout(settings);
    drawing_ = new Drawing;
    drawing_->setObjectName("planView");
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(drawing_);
    pv->addWidget(scroll, 1);
    summary_ = new QLabel;
    summary_->setObjectName("planSummary");
    summary_->setWordWrap(true);
    pv->addWidget(summary_);

    connect(&doc_, &ProjectDocument::planChanged, this, &PlanView::refresh);
    connect(&doc_, &ProjectDocument::changed, this, &PlanView::refresh);
    refresh();
}

void PlanView::refresh()
{
    const Project& p = doc_.project();
    const StockListRead typed = readStockList(stock_->text().toStdString());
    if (!stock_->hasFocus() || (typed.error.empty() && typed.lengths == p.stock))
        stock_->setText(QString::fromStdString(stockListText(p.stock)));
    {
        const QSignalBlocker quiet(keepOffcut_);
        keepOffcut_->setValue(p.keepOffcut);
    }
    if (!doc_.schedule()) {
        drawing_->setPlan(std::vector<DiameterPlan>{});
        summary_->setText(doc_.error());
        return;
    }
    if (!doc_.planReady()) {
        drawing_->setPlan(std::nullopt);
        summary_->setText("Planning…");
        return;
    }
    const std::optional<std::vector<DiameterPlan>>& plan = doc_.planned()->stockPlan;
    drawing_->setPlan(plan);
    long long used = 0, bound = 0;
    for (const DiameterPlan& d : plan.value_or(std::vector<DiameterPlan>{})) {
        used += d.used;
        bound += d.lowerBound;
    }
    summary_->setText(used == 0 ? "Nothing to cut."
                                : QString("%1 cm of stock in all; no plan can use less than %2 cm.")
                                      .arg(used)
                                      .arg(bound));
}

}  // namespace vek::ui
