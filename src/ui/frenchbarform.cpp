#include "ui/frenchbarform.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "files/whole_file.h"
#include "outputs/write_output.h"
#include "render/documents.h"
#include "render/drawing_export.h"
#include "render/qt_text.h"
#include "render/twips.h"
#include "ui/beam_sketch.h"
#include "ui/elevation_canvas.h"
#include "ui/look.h"
#include "details/bent/length_query.h"
#include "details/solution_text.h"

using namespace Qt::StringLiterals;

namespace vek::ui {

namespace {

// What each solve button is: the detail it names, and either the tabs its own
// solver serves or the variant it sets before routing to the tab's solver.
struct CommandInfo {
    const char* name;
    int detail;
    Family family;
    bool solver;
    int firstTab, lastTab;  // solver buttons only
    int variant;            // variant buttons only
    int left;               // twips
};

constexpr CommandInfo kCommands[FrenchBarForm::kCommandCount] = {
    {"case1comnd1", 1, Family::straight, true, 0, 3, 1, 0},
    {"case1comnd2", 1, Family::straight, true, 4, 6, 1, 0},
    {"case2comnd1", 2, Family::straight, false, 0, 0, 2, 1920},
    {"case3comnd1", 3, Family::straight, false, 0, 0, 3, 3840},
    {"case4comnd1", 4, Family::bent, true, 0, 2, 1, 5760},
    {"case4comnd2", 4, Family::bent, true, 3, 4, 1, 5760},
    {"case4comnd3", 4, Family::bent, true, 5, 5, 1, 5760},
    {"case4comnd4", 4, Family::bent, true, 6, 6, 1, 5760},
    {"case5comnd1", 5, Family::bent, false, 0, 0, 2, 7680},
    {"case6comnd1", 6, Family::bent, false, 0, 0, 3, 9600},
};

const CommandInfo& info(FrenchBarForm::Command c) { return kCommands[c]; }

// The solver button of a family that serves this tab.
FrenchBarForm::Command solverFor(Family family, int tab)
{
    for (int i = 0; i < FrenchBarForm::kCommandCount; ++i) {
        const CommandInfo& c = kCommands[i];
        if (c.solver && c.family == family && tab >= c.firstTab && tab <= c.lastTab)
            return static_cast<FrenchBarForm::Command>(i);
    }
    return family == Family::straight ? FrenchBarForm::case1comnd1 : FrenchBarForm::case4comnd1;
}

const char* const kTabCaptions[kMaxSpans] = {
    QT_TRANSLATE_NOOP("vek::ui::FrenchBarForm", "ONE SPAN"),   QT_TRANSLATE_NOOP("vek::ui::FrenchBarForm", "TWO SPAN"),
    QT_TRANSLATE_NOOP("vek::ui::FrenchBarForm", "THREE SPAN"), QT_TRANSLATE_NOOP("vek::ui::FrenchBarForm", "FOUR SPAN"),
    QT_TRANSLATE_NOOP("vek::ui::FrenchBarForm", "FIVE SPAN"),  QT_TRANSLATE_NOOP("vek::ui::FrenchBarForm", "SIX SPAN"),
    QT_TRANSLATE_NOOP("vek::ui::FrenchBarForm", "SEVEN SPAN")};

constexpr int kIdleCaptionLength = 40;

// The shared prompts (ui/prompts) are worded in English; the calculator says
// the words of those it shows in the window's language.
const char* const kPromptWords[] = {
    QT_TRANSLATE_NOOP("vek::ui::FrenchBarForm", "error"),
    QT_TRANSLATE_NOOP("vek::ui::FrenchBarForm", "out of memory"),
    QT_TRANSLATE_NOOP("vek::ui::FrenchBarForm", " scale is out of memory "),
};

Prompt translated(Prompt p)
{
    for (const char* english : kPromptWords) {
        if (p.title == QLatin1String(english)) p.title = FrenchBarForm::tr(english);
        if (p.text == QLatin1String(english)) p.text = FrenchBarForm::tr(english);
    }
    return p;
}

QFont totalFont() { return makeFont(u"Century Gothic"_s, 9.75, true); }
QFont boxFont() { return makeFont(u"Estrangelo Edessa"_s, 12, true); }

// The box keeps its size; a text too long for the standard font (or for the
// box inside an amber frame) is shown smaller, never with its leading
// characters scrolled out of view or under the frame.
void fitFont(QLineEdit* box, const QFont& standard)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
    const QMargins margins = box->textMargins();
    const int room = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box).width() - margins.left() -
                     margins.right() - 4;  // the line edit's own 2 px each side
    QFont font = standard;
    while (font.pointSizeF() > 1 && QFontMetricsF(font).horizontalAdvance(box->text()) + 1 > room)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    box->setFont(font);
}

QLineEdit* makeBox(QWidget* parent, const QString& name, const QString& text, QRect twipsRect, int shiftUp)
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(name);
    e->setGeometry(twRect(twipsRect.x(), twipsRect.y(), twipsRect.width(), twipsRect.height()).translated(0, -shiftUp));
    e->setFont(boxFont());
    setBackground(e, Qt::white);
    setTextColour(e, QColor(128, 0, 0));
    return e;
}

QLabel* makeCaption(QWidget* parent, const QString& text, int left, int top, int shiftUp)
{
    auto* l = new QLabel(text, parent);
    l->setFont(makeFont(u"Stylus BT"_s, 10, true));
    l->adjustSize();
    l->move(tw(left), tw(top) - shiftUp);
    return l;
}

}  // namespace

FrenchBarForm::FrenchBarForm(Prompts& prompts, QWidget* parent) : QWidget(parent), prompts_(prompts)
{
    setObjectName(u"frenchbarform"_s);
    setWindowTitle(u"Vek"_s);
    setFixedWindow(this, 14370, 10125);

    buildTabs();
    buildCanvas();
    buildToolRow();
    buildQueryRow();
    buildCommands();
    buildResultActions();

    addStatusBar(this, 9650);

    setAllIdle();
    setLengthQueryVisible(false);
    updateVisibleSolvers();
}

void FrenchBarForm::buildTabs()
{
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(u"SSTab"_s);
    tabs_->setGeometry(twRect(0, 0, 14370, 3750));
    tabs_->tabBar()->setFont(makeFont(u"Comic Sans MS"_s, 9, true));
    const BeamTexts defaults = BeamTexts::defaults(kMaxSpans);
    for (int t = 0; t < kMaxSpans; ++t) {
        auto* page = new QWidget;
        tabs_->addTab(page, tr(kTabCaptions[t]));
    }
    // Positions on a page are measured from the top of the tab control.
    const int shiftUp = tabs_->tabBar()->sizeHint().height() + 2;
    for (int t = 0; t < kMaxSpans; ++t) {
        QWidget* page = tabs_->widget(t);
        const int n = t + 1;
        const QString suffix = QString::number(n);
        auto* sketch = new BeamSketch(n, page);
        sketch->setGeometry(twRect(0, 0, 14325, 3500).translated(0, -shiftUp));
        TabBoxes& b = boxes_[static_cast<std::size_t>(t)];
        for (int j = 1; j <= n + 1; ++j)
            b.supports.push_back(makeBox(page, u"X%1Text%2"_s.arg(j).arg(suffix),
                                         QString::fromStdString(defaults.supports[0]), supportBoxTwips(n, j), shiftUp));
        for (int i = 1; i <= n; ++i)
            b.spans.push_back(makeBox(page, u"L%1Text%2"_s.arg(i).arg(suffix),
                                      QString::fromStdString(defaults.spans[0]), spanBoxTwips(n, i), shiftUp));
        b.splice = makeBox(page, u"spiicetxt"_s + suffix, QString::fromStdString(defaults.splice),
                           QRect(1200, 1440, 700, 375), shiftUp);
        b.depth = makeBox(page, u"bText"_s + suffix, QString::fromStdString(defaults.depth),
                          QRect(1200, 2760, 700, 375), shiftUp);
        makeCaption(page, tr("Length of Splice (cm)"), 200, 1180, shiftUp);
        makeCaption(page, tr("Beam depth (cm)"), 200, 2500, shiftUp);
        makeCaption(page, tr("all dimension in (cm). "), 200, 3240, shiftUp);
        if (n == kMaxSpans) makeCaption(page, tr("all dimension in   cm "), 11800, 3240, shiftUp);
        std::vector<QLineEdit*> all = b.spans;
        all.insert(all.end(), b.supports.begin(), b.supports.end());
        all.push_back(b.splice);
        all.push_back(b.depth);
        for (QLineEdit* box : all) connect(box, &QLineEdit::textChanged, this, [this, t] { markReadings(t); });
    }
    tabs_->setCurrentIndex(2);
    connect(tabs_, &QTabWidget::currentChanged, this, &FrenchBarForm::tabChanged);
}

void FrenchBarForm::buildCanvas()
{
    pic_ = new ElevationCanvas(canvas_, drawing_, this);
    pic_->setGeometry(twRect(0, 4440, kRestWidth, kSurfaceHeight));
    connect(pic_, &ElevationCanvas::pressed, this, [this](double x) {
        canvas_.press(x);
        pic_->setCursor(Qt::OpenHandCursor);
    });
    connect(pic_, &ElevationCanvas::moved, this, [this](double x) {
        if (!canvas_.dragging()) return;
        canvas_.move(x);
        syncScrollValue();
        pic_->update();
    });
    connect(pic_, &ElevationCanvas::released, this, [this] {
        canvas_.release();
        pic_->setCursor(Qt::ArrowCursor);
    });
    connect(pic_, &ElevationCanvas::doubleClicked, this, [this] {
        canvas_.requestFit();
        reSolveActive();
    });

    scroll_ = new QScrollBar(Qt::Horizontal, this);
    scroll_->setObjectName(u"HScroll1"_s);
    scroll_->setGeometry(twRect(0, 8550, 14355, 320));
    scroll_->setRange(0, 0);
    scroll_->setSingleStep(500);
    scroll_->setPageStep(3000);
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int value) {
        canvas_.scrollTo(value);
        pic_->update();
    });

    const ButtonRow zoomRows[] = {
        {"zincmd", "", 13290, 4480, 525, 400, nullptr, 0, false, QColor(255, 255, 192), Pointer::yellowArrow,
         QT_TR_NOOP("Zoom In"), [] { return magnifierIcon(true); }},
        {"zoutcmd", "", 13830, 4480, 525, 400, nullptr, 0, false, QColor(255, 255, 128), Pointer::yellowArrow,
         QT_TR_NOOP("Zoom Out"), [] { return magnifierIcon(false); }},
    };
    connect(makeButton(this, zoomRows[0]), &QPushButton::clicked, this, [this] {
        if (canvas_.zoomIn()) reSolveActive();
    });
    connect(makeButton(this, zoomRows[1]), &QPushButton::clicked, this, [this] {
        if (canvas_.zoomOut()) reSolveActive();
    });
}

void FrenchBarForm::buildToolRow()
{
    const QColor teal(0, 192, 192);
    const char* detailsTip = QT_TR_NOOP("back to show all details can vek solve it .");
    const ButtonRow rows[] = {
        {"CLScomnd", QT_TR_NOOP("Cleer Screen"), 7, 3750, 1980, 705, "Arial Narrow", 15.75, true, teal,
         Pointer::yellowArrow, QT_TR_NOOP("delete all drawing")},
        // A plain button frames the check box and does nothing.
        {"", QT_TR_NOOP("Real Length"), 2000, 3750, 1920, 705, nullptr, 0, false, teal, Pointer::yellowArrow, nullptr},
        {"calcucmd", "", 11670, 3750, 540, 705, nullptr, 0, false, QColor(113, 214, 247), Pointer::yellowArrow,
         detailsTip, calculatorIcon},
        {"showcasescomnd", QT_TR_NOOP("SHOW DETAILS"), 12220, 3750, 2145, 705, "Comic Sans MS", 11.25, true,
         QColor(121, 224, 242), Pointer::yellowArrow, detailsTip},
        {"endcomnd", QT_TR_NOOP("Quit"), 11530, 8880, 2805, 735, "Stylus BT", 26.25, true, teal, Pointer::fourWay,
         QT_TR_NOOP("Exit program")},
    };
    QPushButton* cls = makeButton(this, rows[0]);
    connect(cls, &QPushButton::clicked, this, &FrenchBarForm::clearScreen);
    makeButton(this, rows[1])->setFocusPolicy(Qt::NoFocus);

    realLength_ = new QCheckBox(tr("Real Length"), this);
    realLength_->setObjectName(u"numbchk"_s);
    realLength_->setGeometry(twRect(2070, 3820, 1775, 600));
    realLength_->setFont(makeFont(u"Arial"_s, 12, true));
    realLength_->setToolTip(tr("checked meening you can know  real calculate length ."));
    setBackground(realLength_, teal);
    {
        // The indicator is a white box with a dark frame and tick on the teal face.
        QPalette p = realLength_->palette();
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Text, Qt::black);
        realLength_->setPalette(p);
    }
    realLength_->setCursor(yellowArrowCursor());
    connect(realLength_, &QCheckBox::clicked, this, [this] {
        canvas_.fitIfAtRest();
        reSolveActive();
    });

    caption_ = new QLabel(u"v     e     k"_s, this);
    caption_->setObjectName(u"solvecasecmd"_s);
    caption_->setGeometry(twRect(7040, 3850, 3400, 520));
    caption_->setFont(makeFont(u"Trebuchet MS"_s, 15.75, true));
    setTextColour(caption_, QColor(64, 0, 64));
    captionTimer_ = new QTimer(this);
    captionTimer_->setObjectName(u"Timercaption"_s);
    captionTimer_->setInterval(150);
    connect(captionTimer_, &QTimer::timeout, this, &FrenchBarForm::captionTimerTick);

    QPushButton* calc = makeButton(this, rows[2]);
    calc->setIconSize(QSize(tw(400), tw(560)));
    connect(calc, &QPushButton::clicked, this, &FrenchBarForm::calculatorRequested);
    connect(makeButton(this, rows[3]), &QPushButton::clicked, this, &FrenchBarForm::showDetailsRequested);
    QPushButton* quit = makeButton(this, rows[4]);
    connect(quit, &QPushButton::clicked, this, &FrenchBarForm::quitRequested);
    // Enter starts the calculator, Esc asks to quit.
    setDefaultAndCancel(this, calc, quit);
}

void FrenchBarForm::buildQueryRow()
{
    const auto locked = [this](const char* name, const QString& text, QRect r) {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setGeometry(twRect(r.x(), r.y(), r.width(), r.height()));
        setBackground(e, paleYellow);
        setTextColour(e, QColor(0, 0, 128));
        return e;
    };
    queryBand_ = locked("", QString(), QRect(25, 4600, 3860, 300));
    queryBand_->setFrame(false);
    queryText_ = locked("txtlengthtxt", tr("Total length for bent bar in bay no. "), QRect(7, 4600, 2480, 300));
    queryText_->setFont(makeFont(u"MS Sans Serif"_s, 7));
    queryText_->setCursorPosition(0);
    bayList_ = new QComboBox(this);
    bayList_->setObjectName(u"lengthCmb"_s);
    bayList_->setEditable(true);
    bayList_->setInsertPolicy(QComboBox::NoInsert);
    bayList_->setGeometry(twRect(2520, 4605, 735, 315));
    bayList_->setFont(makeFont(u"MS Sans Serif"_s, 8.25, true));
    setTextColour(bayList_, QColor(128, 0, 0));
    bayList_->setEditText(tr("no."));
    // Only a pick from the list answers; typed text never reaches the field.
    bayList_->lineEdit()->setReadOnly(true);
    keepListKeysInList(bayList_);
    connect(bayList_, &QComboBox::activated, this, &FrenchBarForm::lengthPicked);
    total_ = locked("lengthtxt", QString(), QRect(3280, 4600, 650, 300));
    total_->setAlignment(Qt::AlignCenter);
    total_->setFont(totalFont());
}

void FrenchBarForm::buildCommands()
{
    for (int i = 0; i < kCommandCount; ++i) {
        const CommandInfo& c = kCommands[i];
        auto* b = makeButton(this, QLatin1String(c.name), tr("SOLVE AS DETAIL %1").arg(c.detail), c.left, 8880, 1880,
                             735);
        b->setFont(makeFont(u"Comic Sans MS"_s, 11.25, true));
        b->setCursor(Qt::PointingHandCursor);
        if (c.detail == 4) b->setLayoutDirection(Qt::RightToLeft);
        buttons_[static_cast<std::size_t>(i)] = b;
        const auto command = static_cast<Command>(i);
        connect(b, &QPushButton::clicked, this, [this, command] { click(command); });
    }
}

void FrenchBarForm::click(Command c)
{
    const CommandInfo& ci = info(c);
    if (ci.solver) {
        runSolver(c);
        return;
    }
    detailVariant_ = ci.variant;
    runSolver(solverFor(ci.family, tabs_->currentIndex()));
    setActive(c);  // even when the solve stopped at a message
}

void FrenchBarForm::runSolver(Command solver)
{
    const CommandInfo& ci = info(solver);
    const bool bent = ci.family == Family::bent;
    const int tab = tabs_->currentIndex();
    if (tab < ci.firstTab || tab > ci.lastTab) {
        finishSolve(solver, bent);
        return;
    }

    clearCanvas();
    depthRead_[static_cast<std::size_t>(tab)] = bent;
    markReadings(tab);
    const Detail detail{ci.family, detailVariant_};
    const SolveResult result = solveBeam(tabTexts(tab), detail, realLength_->isChecked());
    if (!result.ok()) {
        // Nothing of an earlier solve changes: the bent-bar records stay as they were.
        prompts_.ask(this, translated(errorPrompt(QString::fromStdString(refusalMessage(result.refusal)))));
        detailVariant_ = 1;
        return;
    }
    const Solution& s = *result.solution;
    solved_ = s;
    updateResultActions();
    canvas_.prepare(s.totalLength);
    syncScrollValue();
    drawing_ = onScreen(s.drawing);
    pic_->update();
    if (s.bent) {
        bent_ = s.bent;
        fillLengthQuery(s.spanCount);
    }
    finishSolve(solver, bent);
}

void FrenchBarForm::finishSolve(Command own, bool lengthQueryShown)
{
    const std::optional<ScrollRange> range = canvas_.scrollLimits();
    if (!range) {
        prompts_.ask(this, translated(outOfMemoryPrompt()));
        detailVariant_ = 1;
        return;
    }
    setScrollRange(*range);
    setActive(own);
    detailVariant_ = 1;
    captionTick_ = 0;
    caption_->clear();
    captionTimer_->start();
    setLengthQueryVisible(lengthQueryShown);
}

void FrenchBarForm::reSolveActive()
{
    if (active_) click(*active_);
}

void FrenchBarForm::setAllIdle() { setActive(std::nullopt); }

void FrenchBarForm::setActive(std::optional<Command> c)
{
    active_ = c;
    for (int i = 0; i < kCommandCount; ++i)
        setBackground(buttons_[static_cast<std::size_t>(i)],
                      active_ == static_cast<Command>(i) ? activeGreen : idleBlue);
}

void FrenchBarForm::updateVisibleSolvers()
{
    const int tab = tabs_->currentIndex();
    for (int i = 0; i < kCommandCount; ++i) {
        const CommandInfo& c = kCommands[i];
        buttons_[static_cast<std::size_t>(i)]->setVisible(!c.solver || (tab >= c.firstTab && tab <= c.lastTab));
    }
}

void FrenchBarForm::tabChanged()
{
    clearCanvas();
    setScrollRange(kRestScroll);
    setActive(std::nullopt);
    canvas_.setZoom(kStartZoom);
    setLengthQueryVisible(false);
    updateVisibleSolvers();
}

void FrenchBarForm::clearScreen()
{
    setScrollRange(kRestScroll);
    clearCanvas();
    setActive(std::nullopt);
    setLengthQueryVisible(false);
}

void FrenchBarForm::clearCanvas()
{
    drawing_.clear();
    solved_.reset();
    updateResultActions();
    pic_->update();
}

void FrenchBarForm::buildResultActions()
{
    // Reached through the drawing's context menu and the keys; no control of the
    // window moves for them.
    const auto add = [this](const char* text, const char* keys, void (FrenchBarForm::*slot)()) {
        auto* a = new QAction(tr(text), this);
        a->setShortcut(QKeySequence(QLatin1String(keys)));
        connect(a, &QAction::triggered, this, slot);
        pic_->addAction(a);
        resultActions_.push_back(a);
        return a;
    };
    add(QT_TR_NOOP("Copy cutting list"), "Ctrl+Shift+C", &FrenchBarForm::copyCuttingList);
    add(QT_TR_NOOP("Export drawing…"), "Ctrl+E", &FrenchBarForm::exportDrawing);
    add(QT_TR_NOOP("Print…"), "Ctrl+P", &FrenchBarForm::printDrawing);
    add(QT_TR_NOOP("Add to schedule"), "Ctrl+B", &FrenchBarForm::addToScheduleRequested);
    pic_->setContextMenuPolicy(Qt::ActionsContextMenu);
    QList<QKeySequence> keys;
    for (const QAction* a : resultActions_) keys.push_back(a->shortcut());
    for (QLineEdit* box : findChildren<QLineEdit*>()) keepKeysForWindow(box, keys);
    updateResultActions();
}

std::pair<BeamTexts, std::optional<int>> FrenchBarForm::typedBeam() const
{
    return {tabTexts(tabs_->currentIndex()), solved_ ? std::optional<int>(solved_->detail) : std::nullopt};
}

void FrenchBarForm::showBeam(const BeamTexts& texts, int detail)
{
    const int n = static_cast<int>(texts.spans.size());
    if (n < kMinSpans || n > kMaxSpans || texts.supports.size() != texts.spans.size() + 1 || detail < 1 || detail > 6)
        return;
    tabs_->setCurrentIndex(n - 1);
    TabBoxes& b = boxes_[static_cast<std::size_t>(n - 1)];
    for (int i = 0; i < n; ++i)
        b.spans[static_cast<std::size_t>(i)]->setText(QString::fromStdString(texts.spans[static_cast<std::size_t>(i)]));
    for (int j = 0; j <= n; ++j)
        b.supports[static_cast<std::size_t>(j)]->setText(
            QString::fromStdString(texts.supports[static_cast<std::size_t>(j)]));
    b.splice->setText(QString::fromStdString(texts.splice));
    if (Detail::numbered(detail).family == Family::bent) b.depth->setText(QString::fromStdString(texts.depth));
    // The button the user would press for this detail on this tab.
    for (int i = 0; i < kCommandCount; ++i) {
        const CommandInfo& c = kCommands[i];
        const bool serves = c.solver ? n - 1 >= c.firstTab && n - 1 <= c.lastTab : true;
        if (c.detail == detail && serves) {
            click(static_cast<Command>(i));
            return;
        }
    }
}

void FrenchBarForm::updateResultActions()
{
    for (QAction* a : resultActions_) a->setEnabled(solved_.has_value());
}

void FrenchBarForm::copyCuttingList()
{
    if (!solved_) return;
    QApplication::clipboard()->setText(QString::fromStdString(cuttingListTabs(*solved_)));
}

namespace {

// The drawings of the table of formats: what Export drawing… offers.
std::vector<const CutlistFormat*> drawingFormats()
{
    std::vector<const CutlistFormat*> drawings;
    for (const CutlistFormat& f : kCutlistFormats)
        if (f.toFile) drawings.push_back(&f);
    return drawings;
}

// "Drawings (*.svg *.pdf *.png);;SVG (*.svg);;…"
QString drawingFilter()
{
    QStringList all, each;
    for (const CutlistFormat* f : drawingFormats()) {
        all.push_back(u"*."_s + q(f->ending));
        each.push_back(u"%1 (*.%2)"_s.arg(q(f->name).toUpper(), q(f->ending)));
    }
    return FrenchBarForm::tr("Drawings") + u" ("_s + all.join(u' ') + u");;"_s + each.join(u";;"_s);
}

// The drawing a file's name asks for by its ending, any case.
const CutlistFormat* drawingOfFile(const QString& name)
{
    for (const CutlistFormat* f : drawingFormats())
        if (name.endsWith(u"."_s + q(f->ending), Qt::CaseInsensitive)) return f;
    return nullptr;
}

}  // namespace

void FrenchBarForm::exportDrawing()
{
    if (!solved_) return;
    const Solution s = *solved_;
    QString suggested = u"vek-detail%1-%2span.pdf"_s.arg(s.detail).arg(s.spanCount);
    const QString caption = tr("Export drawing");
    // No to "Replace it?" is the file dialog again, at the name typed.
    QString name;
    const CutlistFormat* format = nullptr;
    for (;;) {
        name = prompts_.saveFileName(this, caption, suggested, drawingFilter());
        if (name.isEmpty()) return;
        format = drawingOfFile(name);
        if (!format) {
            std::vector<std::string> endings;
            for (const CutlistFormat* f : drawingFormats()) endings.push_back("." + std::string(f->ending));
            prompts_.ask(this, {caption, tr("The file name must end in %1.").arg(q(spokenList(endings))),
                                Prompt::Icon::warning, false});
            return;
        }
        if (mayReplace(prompts_, this, caption, name)) break;
        suggested = name;
    }
    const Output made = cutlistOutput(*format, {s, {}}, render::documentWriter());
    const std::string why = made.refused.empty()
                                ? files::writeWholeFile(QFile::encodeName(name).toStdString(), made.bytes)
                                : made.refused;
    if (!why.empty())
        prompts_.ask(this, {caption, tr("Cannot write %1: %2").arg(name, q(why)), Prompt::Icon::warning, false});
}

void FrenchBarForm::printDrawing()
{
    if (!solved_) return;
    const Solution s = *solved_;
    prompts_.printPreview(this, [&s](QPrinter& printer) {
        printer.setPageOrientation(QPageLayout::Landscape);
        QPainter p(&printer);
        render::paintPage(p, QRectF(0, 0, printer.width(), printer.height()),
                          render::solvedElevation(s, QDate::currentDate()));
    });
}

void FrenchBarForm::setScrollRange(const ScrollRange& r)
{
    scroll_->setRange(0, r.max);
    scroll_->setSingleStep(r.smallChange);
    scroll_->setPageStep(r.largeChange);
    syncScrollValue();
}

void FrenchBarForm::syncScrollValue()
{
    // The scroll bar always shows where the surface stands, so a later scroll
    // moves on from there.
    const QSignalBlocker block(scroll_);
    scroll_->setValue(canvas_.scrollValue());
    canvas_.scrollTo(scroll_->value());
}

void FrenchBarForm::setLengthQueryVisible(bool visible)
{
    queryBand_->setVisible(visible);
    queryText_->setVisible(visible);
    bayList_->setVisible(visible);
    total_->setVisible(visible);
    if (visible) {
        queryBand_->raise();
        queryText_->raise();
        bayList_->raise();
        total_->raise();
    }
}

void FrenchBarForm::fillLengthQuery(int spanCount)
{
    bayList_->clear();
    for (int i = 1; i <= spanCount; ++i) bayList_->addItem(QString::number(i));
    bayList_->setCurrentIndex(-1);
    bayList_->setEditText(tr("no."));
    showTotal(QString());
}

void FrenchBarForm::lengthPicked(int index)
{
    const std::optional<std::int32_t> total = bent_ ? bentBarTotal(*bent_, index + 1, realLength_->isChecked())
                                                    : std::nullopt;
    showTotal(!total || *total == 0 ? QString() : QString::number(*total));
}

void FrenchBarForm::showTotal(const QString& text)
{
    total_->setText(text);
    fitFont(total_, totalFont());
    total_->setCursorPosition(0);
}

void FrenchBarForm::captionTimerTick()
{
    ++captionTick_;
    if (active_) {
        const QString text = tr("As detail %1").arg(info(*active_).detail);
        caption_->setText(text.left(captionTick_));
    } else {
        caption_->setText(u"v    e    k"_s);
        captionTimer_->stop();
    }
    if (captionTick_ == kIdleCaptionLength) {
        caption_->clear();
        captionTick_ = 0;
    }
}

void FrenchBarForm::markReadings(int tab)
{
    // A box whose text is not a plain number is still read by the leading-number
    // rule; a thin amber frame and a tooltip say what it was read as.
    const TabBoxes& b = boxes_[static_cast<std::size_t>(tab)];
    const auto mark = [](QLineEdit* box, bool read) {
        const std::optional<double> v = read ? unplainValue(box->text().toStdString()) : std::nullopt;
        box->setToolTip(v ? tr("read as %1").arg(QString::fromStdString(shortestText(*v))) : QString());
        box->setStyleSheet(v ? u"QLineEdit { border: 2px solid rgb(%1, %2, %3); }"_s.arg(readAsAmber.red())
                                   .arg(readAsAmber.green())
                                   .arg(readAsAmber.blue())
                             : QString());
        fitFont(box, boxFont());
    };
    for (QLineEdit* box : b.spans) mark(box, true);
    for (QLineEdit* box : b.supports) mark(box, true);
    mark(b.splice, true);
    mark(b.depth, depthRead_[static_cast<std::size_t>(tab)]);
}

BeamTexts FrenchBarForm::tabTexts(int tab) const
{
    const TabBoxes& b = boxes_[static_cast<std::size_t>(tab)];
    BeamTexts t;
    for (const QLineEdit* e : b.spans) t.spans.push_back(e->text().toStdString());
    for (const QLineEdit* e : b.supports) t.supports.push_back(e->text().toStdString());
    t.splice = b.splice->text().toStdString();
    t.depth = b.depth->text().toStdString();
    return t;
}

}  // namespace vek::ui
