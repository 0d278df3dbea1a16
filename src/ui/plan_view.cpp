#include "ui/plan_view.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QGuiApplication>
#include <QSettings>
#include <QInputDialog>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "render/schedule_document.h"
#include "outputs/schedule_columns.h"
#include "ui/project_document.h"
#include "ui/prompts.h"

namespace vek::ui {

// The plan's lines one under the other, through the document's own painter.
class PlanView::Drawing : public QWidget {
public:
    using QWidget::QWidget;

    void setPlan(std::optional<std::vector<DiameterPlan>> plan, std::vector<LeftOut> leftOut = {})
    {
        plan_ = std::move(plan);
        leftOut_ = std::move(leftOut);
        lines_ = plan_ ? planLines(*plan_, leftOut_) : std::vector<PlanLine>{};
        updating_ = false;
        setProperty("updating", false);
        relayout();
    }
    bool hasPlan() const { return plan_.has_value(); }
    // The plan shown is of the project as it was: dimmed until the new one comes.
    void setUpdating(bool updating)
    {
        if (updating == updating_) return;
        updating_ = updating;
        setProperty("updating", updating);
        update();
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
        if (updating_) p.setOpacity(0.35);
        double y = kMargin;
        const QRect shown = visibleRegion().boundingRect();
        for (const PlanLine& line : lines_) {
            const double h = render::planLineHeight(line, lineWidth(), context());
            if (y + h >= shown.top() && y <= shown.bottom())
                render::paintPlanLine(p, QRectF(kMargin, y, lineWidth(), h), line, longest, context());
            y += h;
        }
        if (updating_) {
            // Said where the user is looking: the top of the part in view.
            p.setOpacity(1);
            const QString text = "updating…";
            QFont f = font();
            f.setBold(true);
            p.setFont(f);
            const QRect box = QFontMetrics(f).boundingRect(text).adjusted(-8, -4, 8, 4);
            const QRect at(shown.right() - box.width() - 12, shown.top() + 8, box.width(), box.height());
            p.fillRect(at, QColor(255, 250, 205));
            p.setPen(QColor(120, 100, 0));
            p.drawRect(at.adjusted(0, 0, -1, -1));
            p.drawText(at, Qt::AlignCenter, text);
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
    std::vector<LeftOut> leftOut_;  // the lines point into plan_; their notes are copies
    std::vector<PlanLine> lines_;
    bool updating_ = false;
};

PlanView::PlanView(ProjectDocument& doc, Prompts& prompts, QWidget* parent)
    : QWidget(parent), doc_(doc), prompts_(prompts)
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
    auto* yardRow = new QHBoxLayout;
    yard_ = new QLabel;
    yard_->setObjectName("yardFile");
    auto* chooseYard = new QPushButton("&Yard…");
    chooseYard->setObjectName("chooseYard");
    chooseYard->setToolTip("Cut from the bars of a yard file (.vekyard), remnants first");
    connect(chooseYard, &QPushButton::clicked, this, &PlanView::chooseYard);
    auto* chooseServer = new QPushButton("Server…");
    chooseServer->setObjectName("chooseYardServer");
    chooseServer->setToolTip("Cut from the yard kept on a PostgreSQL server, a team's stock, remnants first");
    connect(chooseServer, &QPushButton::clicked, this, &PlanView::chooseYardServer);
    useStock_ = new QPushButton("Use &stock lengths");
    useStock_->setObjectName("useStockLengths");
    connect(useStock_, &QPushButton::clicked, &doc_, &ProjectDocument::dropYard);
    take_ = new QPushButton("Take fr&om yard…");
    take_->setObjectName("takeFromYard");
    take_->setToolTip("Write the yard file with the bars of this plan taken out and its kept offcuts added");
    connect(take_, &QPushButton::clicked, this, &PlanView::takeFromYard);
    undoTake_ = new QPushButton("Undo T&ake…");
    undoTake_->setObjectName("undoTake");
    undoTake_->setToolTip("Put the yard's last take back: the bars it cut return, the remnants it kept go");
    connect(undoTake_, &QPushButton::clicked, this, &PlanView::undoTake);
    // Where the plan's bars come from, on a line of its own above the yard's
    // buttons: a long file name or a team's server and its last take is
    // wrapped there, never cut by the buttons.
    yard_->setWordWrap(true);
    yard_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);  // a word longer than the tab never widens it
    pv->addWidget(yard_);
    yardRow->addWidget(chooseYard);
    yardRow->addWidget(chooseServer);
    yardRow->addWidget(useStock_);
    yardRow->addWidget(take_);
    yardRow->addWidget(undoTake_);
    yardRow->addStretch(1);
    pv->addLayout(yardRow);
    // Over the plan while it is the one taken from the yard.
    taken_ = new QLabel;
    taken_->setObjectName("planTaken");
    taken_->setWordWrap(true);
    QFont bold = taken_->font();
    bold.setBold(true);
    taken_->setFont(bold);
    pv->addWidget(taken_);
    drawing_ = new Drawing;
    drawing_->setObjectName("planView");
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(drawing_);
    pv->addWidget(scroll, 1);
    summary_ = new QLabel;
    summary_->setObjectName("planSummary");
    summary_->setWordWrap(true);
    summary_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    summaryScroll_ = new QScrollArea;
    summaryScroll_->setWidgetResizable(true);
    summaryScroll_->setFrameShape(QFrame::NoFrame);
    summaryScroll_->setWidget(summary_);
    pv->addWidget(summaryScroll_);

    // Another project: nothing of the last one's plan stays.
    connect(&doc_, &ProjectDocument::replaced, this, [this] {
        shownSummary_.clear();
        drawing_->setPlan(std::nullopt);
        refresh();
    });
    connect(&doc_, &ProjectDocument::planChanged, this, &PlanView::refresh);
    connect(&doc_, &ProjectDocument::changed, this, &PlanView::refresh);
    refresh();
}

// The summary and a line per diameter the yard cannot hold: at most four lines
// shown, the rest scrolled, so that the plan keeps its room.
void PlanView::showSummary(const QString& text)
{
    summary_->setText(text);
    const int lines = std::clamp(static_cast<int>(text.count('\n')) + 1, 1, 4);
    summaryScroll_->setFixedHeight(lines * summary_->fontMetrics().lineSpacing() + 4);
}

void PlanView::chooseYard()
{
    const QString path = prompts_.openFileName(
        this, "Yard", "Vek yards (*.vekyard);;All files (*)",
        doc_.yardPath().isEmpty() ? startFolder(doc_.path()) : QFileInfo(doc_.yardPath()).absolutePath());
    if (path.isEmpty()) return;
    rememberFolder(path);
    if (const QString why = doc_.chooseYard(path); !why.isEmpty()) emit refused(why);
}

void PlanView::chooseYardServer()
{
    // The connection text is remembered, never a password (a text holding one is refused).
    const QString key = "yard/server";
    QSettings settings("Vek", "Vek");
    const QString last = doc_.yardOnServer() ? doc_.yardPath() : settings.value(key).toString();
    bool ok = false;
    const QString text = QInputDialog::getText(this, "Yard on a server",
                                               "PostgreSQL connection (postgresql://shop-db/yard or service=shop).\n"
                                               "No password here: it goes in ~/.pgpass, or Vek asks for it.",
                                               QLineEdit::Normal, last.isEmpty() ? QString("postgresql://") : last,
                                               &ok);
    if (!ok || text.trimmed().isEmpty()) return;
    const QString connection = text.trimmed();
    if (!isYardConnection(connection.toStdString())) {
        emit refused(
            QString("%1 is not a connection text: it begins postgresql:// or holds key=value pairs").arg(connection));
        return;
    }
    bool wantsPassword = false;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QString why = doc_.chooseYardServer(connection, {}, &wantsPassword);
    QGuiApplication::restoreOverrideCursor();
    if (wantsPassword) {
        // Kept only while the program runs, for this yard.
        const QString password = QInputDialog::getText(this, "Yard on a server",
                                                       QString("The server of %1 asks for a password:").arg(connection),
                                                       QLineEdit::Password, {}, &ok);
        if (!ok) return;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        why = doc_.chooseYardServer(connection, password, &wantsPassword);
        QGuiApplication::restoreOverrideCursor();
    }
    if (!why.isEmpty()) {
        emit refused(why);
        return;
    }
    settings.setValue(key, connection);
}

void PlanView::takeFromYard()
{
    if (!doc_.planFromYard()) return;
    const QString name = doc_.yardPlace();
    // What the take leaves undone is said before it is made: the pieces the
    // yard cannot cut and those the plan leaves out are not taken.
    QStringList notTaken;
    const Schedule& planned = *doc_.planned();
    for (const DiameterPlan& plan : *planned.stockPlan)
        if (!plan.shortage.empty()) notTaken << QString::fromStdString(shortageText(plan));
    std::map<int, std::vector<LeftOut>> leftOut;
    for (const LeftOut& l : planned.leftOut) leftOut[l.diameter].push_back(l);
    for (const auto& [diameter, of] : leftOut) notTaken << QString::fromStdString(leftOutText(of));
    QString text = QString(
                       "Take the bars of this plan from the yard %1 and add its kept offcuts? "
                       "The file %2 is written anew.")
                       .arg(name, doc_.yardPath());
    if (doc_.yardOnServer())
        text = QString(
                   "Take the bars of this plan from the yard %1 and add its kept offcuts? "
                   "The server's yard is changed in one transaction.")
                   .arg(name);
    // A question that still fits the screen: past a score of lines, the rest are counted.
    constexpr int kLines = 20;
    if (notTaken.size() > kLines) {
        const auto more = notTaken.size() - (kLines - 1);
        notTaken = notTaken.mid(0, kLines - 1);
        notTaken << QString("… and %1 more, as the plan's summary lists them").arg(more);
    }
    if (!notTaken.isEmpty()) text += "\n\nNot taken, as the plan cannot cut them:\n" + notTaken.join('\n');
    if (!prompts_.ask(this, {"Take from yard", text, Prompt::Icon::question, true})) return;
    // A floor is cut once: a take of it already in the log is named, and asked about again.
    if (const std::optional<YardTake> earlier = doc_.earlierTake()) {
        const QString when = QString::fromStdString(earlier->time).replace('T', ' ').left(16);
        if (!prompts_.ask(this, {"Take from yard",
                                 QString("The yard %1 already holds a take of this project: %2 at %3 (take %4). "
                                         "Its bars were cut then. Take this plan from the yard once more?")
                                     .arg(name, QString::fromStdString(earlier->project), when,
                                          QString::fromStdString(earlier->id)),
                                 Prompt::Icon::question, true}))
            return;
    }
    // The yard's lock may take a moment to come: a busy cursor says so.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString why = doc_.takeFromYard();
    QApplication::restoreOverrideCursor();
    if (!why.isEmpty())
        emit refused(why + (doc_.yardOnServer() ? "\nThe yard is as it was." : "\nThe yard file is as it was."));
    else
        emit done("Stock plan " + doc_.planTaken() + ".");
}

void PlanView::undoTake()
{
    if (!doc_.canUndoTake()) return;
    const YardTake& last = doc_.yard()->takes.back();
    const QString name = doc_.yardPlace();
    const QString which = QString("%1, %2").arg(QString::fromStdString(last.project),
                                                QString::fromStdString(last.time).replace('T', ' ').left(16));
    // The last take may be a colleague's of another floor: said, with its file and id, before it is put back.
    const std::optional<YardTake> ours = doc_.earlierTake();
    const bool mine = doc_.path().isEmpty() ? last.path.empty() && last.project == doc_.project().name
                                            : ours && ours->id == last.id;
    const QString whose = mine ? QString()
                               : QString("It is not this project's take: it was taken for %1 (%2). ")
                                     .arg(QString::fromStdString(last.project), QString::fromStdString(last.file));
    const QString written = doc_.yardOnServer() ? QString("the server's yard is changed in one transaction")
                                                : QString("the file %1 is written anew").arg(doc_.yardPath());
    if (!prompts_.ask(this, {"Undo Take",
                             QString("Put the last take from the yard %1 back (%2, take %3)? %4The bars it cut "
                                     "return and the remnants it kept go; %5.")
                                 .arg(name, which, QString::fromStdString(last.id), whose, written),
                             Prompt::Icon::question, true}))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString why = doc_.undoTake();
    QApplication::restoreOverrideCursor();
    if (!why.isEmpty())
        emit refused(why + (doc_.yardOnServer() ? "\nThe yard is as it was." : "\nThe yard file is as it was."));
    else
        emit done(QString("The take of %1 is back in %2.").arg(which, name));
}

void PlanView::refresh()
{
    const Project& p = doc_.project();
    const bool fromYard = doc_.yard().has_value();
    QString where = fromYard ? QString("Cut from the yard %1").arg(QFileInfo(doc_.yardPath()).fileName())
                             : QString("Cut from the stock lengths");
    if (fromYard && doc_.yardOnServer()) {
        // Where a team's yard is, and its last take: "yard on shop-db, last taken at 14:02 by Block A".
        where = QString("Cut from the yard %1").arg(doc_.yardPlace());
        if (!doc_.yard()->takes.empty()) {
            const YardTake& last = doc_.yard()->takes.back();
            where += QString(", last taken at %1 by %2")
                         .arg(QString::fromStdString(last.time).mid(11, 5), QString::fromStdString(last.project));
        }
    }
    yard_->setText(where);
    yard_->setToolTip(fromYard && doc_.yardOnServer() ? where + "\n" + doc_.yardPath() : doc_.yardPath());
    stock_->setEnabled(!fromYard);
    useStock_->setEnabled(fromYard);
    take_->setEnabled(doc_.planFromYard());
    undoTake_->setEnabled(doc_.canUndoTake());
    const QString taken = doc_.planTaken();
    taken_->setVisible(!taken.isEmpty());
    taken_->setText(taken.isEmpty()
                        ? QString()
                        : QString("This plan was %1. It stays shown until the project is planned again.").arg(taken));
    const StockListRead typed = readStockList(stock_->text().toStdString());
    if (!stock_->hasFocus() || (typed.error.empty() && typed.lengths == p.stock))
        stock_->setText(QString::fromStdString(stockListText(p.stock)));
    {
        const QSignalBlocker quiet(keepOffcut_);
        keepOffcut_->setValue(p.keepOffcut);
    }
    if (!doc_.schedule()) {
        drawing_->setPlan(std::vector<DiameterPlan>{});
        shownSummary_.clear();
        showSummary(doc_.error());
        return;
    }
    if (!doc_.planReady()) {
        // The plan in hand stays, dimmed and where it was scrolled to, until the new one comes.
        if (drawing_->hasPlan() && !shownSummary_.isEmpty()) {
            drawing_->setUpdating(true);
            showSummary("Updating the plan… (the plan shown is of the project before the last change)\n" +
                        shownSummary_);
        } else {
            drawing_->setPlan(std::nullopt);
            showSummary("Planning…");
        }
        return;
    }
    const std::optional<std::vector<DiameterPlan>>& plan = doc_.planned()->stockPlan;
    drawing_->setPlan(plan, doc_.planned()->leftOut);
    long long used = 0, bound = 0, above = 0;
    for (const DiameterPlan& d : plan.value_or(std::vector<DiameterPlan>{})) {
        used += d.used;
        bound += d.lowerBound;
        above += d.optimal ? 0 : d.gapBars;
    }
    QStringList lines;
    long long remnants = 0;
    for (const DiameterPlan& d : plan.value_or(std::vector<DiameterPlan>{})) {
        remnants += d.remnants;
        if (!d.shortage.empty()) lines.push_back(QString::fromStdString(shortageText(d)));
    }
    // Nothing left out without a word: per diameter, what and why.
    std::map<int, std::vector<LeftOut>> leftOut;
    for (const LeftOut& l : doc_.planned()->leftOut) leftOut[l.diameter].push_back(l);
    for (const auto& [diameter, of] : leftOut) lines.push_back(QString::fromStdString(leftOutText(of)));
    if (used == 0 && remnants == 0)
        lines.prepend(lines.empty() ? "Nothing to cut." : "No bar was cut.");
    else
        lines.prepend(QString("%1 of stock%2 in all; no plan can use less than %3%4: %5.")
                          .arg(QString::fromStdString(metresText(static_cast<double>(used))))
                          .arg(remnants ? QString(" and %1 of remnants")
                                              .arg(QString::fromStdString(metresText(static_cast<double>(remnants))))
                                        : QString())
                          .arg(QString::fromStdString(metresText(static_cast<double>(bound))))
                          .arg(remnants ? " of stock" : "")
                          .arg(above == 0 ? QString("optimal")
                                          : QString("at most %1 %2 above the best possible")
                                                .arg(above)
                                                .arg(above == 1 ? "bar" : "bars")));
    // What the plan was cut with: the length cut at, the kerf, the yard.
    lines.insert(1, QString::fromStdString(planTermsText(*doc_.planned())) + ".");
    shownSummary_ = lines.join("\n");
    showSummary(shownSummary_);
}

}  // namespace vek::ui
