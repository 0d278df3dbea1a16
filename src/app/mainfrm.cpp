#include "app/mainfrm.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include "details/solution.h"
#include "render/elevation_painter.h"
#include "ui/look.h"
#include "render/twips.h"

namespace vek::app {

using ui::makeFont;
using ui::tw;
using ui::twRect;

namespace {

constexpr int kFullFade = 255;
constexpr int kFadeStep = 3;

QLabel* label(QWidget* parent, const QString& text, double left, double top, const QFont& f,
              const QColor& colour = Qt::black)
{
    auto* l = new QLabel(text, parent);
    l->setFont(f);
    ui::setTextColour(l, colour);
    l->adjustSize();
    l->move(tw(left), tw(top));
    return l;
}

void colouredRule(QWidget* parent, double left, double top, double width, const QColor& c)
{
    auto* line = new QFrame(parent);
    line->setGeometry(twRect(left, top, width, 30));
    ui::setBackground(line, c);
}

// The right half: a bent-bar elevation as the menu's picture.
class MenuPicture : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), Qt::white);
        const SolveResult r = solveBeam(BeamTexts::defaults(2), 4, false);
        if (r.ok())
            render::FittedElevation(rect(), r.solution->totalLength).paint(p, ui::onScreen(r.solution->drawing));
    }
};

}  // namespace

const QString& MainForm::phrase()
{
    // The marquee's phrase is the same in every language.
    static const QString text = QString::fromUtf8("بسم الله الرحمن الرحيم");
    return text;
}

MainForm::MainForm(QWidget* parent) : QWidget(parent), marquee_(new QLabel(this)), timer_(new QTimer(this))
{
    setObjectName(QStringLiteral("mainfrm"));
    setWindowTitle(tr("Vek  program"));
    ui::setFixedWindow(this, 11385, 7395);
    ui::setBackground(this, ui::paleYellow);

    buildInformation();

    auto* picture = new MenuPicture(this);
    picture->setGeometry(twRect(5800, 300, 5400, 4900));

    using ui::Pointer;
    const ui::ButtonRow buttons[] = {
        {"shdetcmd", QT_TR_NOOP("Show details"), 50, 5520, 2415, 855, "Comic Sans MS", 18, true, ui::idleBlue,
         Pointer::hand, QT_TR_NOOP("you can show all details can vek solve it .")},
        {"runvekcmd", " Vek", 2520, 5520, 1695, 855, "Stylus BT", 27.75, true, QColor(0, 255, 255), Pointer::hand,
         QT_TR_NOOP("run program")},
        {"exitmaincmd", QT_TR_NOOP("Quit"), 4260, 5520, 1575, 855, "Comic Sans MS", 21.75, false, ui::idleBlue,
         Pointer::fourWay, QT_TR_NOOP("Exit program")},
    };
    QPushButton* details = ui::makeButton(this, buttons[0]);
    QPushButton* run = ui::makeButton(this, buttons[1]);
    QPushButton* quit = ui::makeButton(this, buttons[2]);
    connect(details, &QPushButton::clicked, this, &MainForm::detailsRequested);
    connect(run, &QPushButton::clicked, this, &MainForm::runRequested);
    connect(quit, &QPushButton::clicked, this, &MainForm::quitRequested);

    ui::setDefaultAndCancel(this, run, quit);

    // The marquee band between two black boxes.
    for (double left : {50.0, 9015.0}) {
        auto* box = new QFrame(this);
        box->setGeometry(twRect(left, 6430, 2100, 480));
        ui::setBackground(box, Qt::black);
    }
    marquee_->setObjectName(QStringLiteral("movelab"));
    marquee_->setGeometry(twRect(2160, 6430, 6855, 480));
    marquee_->setFont(makeFont(QStringLiteral("Arial"), 20.25, true));
    marquee_->setLayoutDirection(Qt::RightToLeft);
    marquee_->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    ui::setBackground(marquee_, Qt::black);
    ui::setTextColour(marquee_, QColor(0, 0, 0));
    marquee_->setText(phrase());
    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, &MainForm::fadeTick);
    timer_->start();

    ui::addStatusBar(this, 7000);
}

// The left half: the title, the version, the information block and the credits.
void MainForm::buildInformation()
{
    const QString arial = QStringLiteral("Arial");
    label(this, QStringLiteral("Vek   "), 300, 150, makeFont(QStringLiteral("Comic Sans MS"), 40, true, true),
          QColor(128, 0, 0));
    label(this, tr("version "), 2700, 700, makeFont(arial, 10, true), QColor(0, 0, 128));
    label(this, QStringLiteral("1 "), 3500, 700, makeFont(arial, 10, true), QColor(0, 0, 128));
    colouredRule(this, 200, 1150, 5300, QColor(0, 128, 128));
    const char* info[] = {QT_TR_NOOP("+ Vek is useful for cuting beams steel"),
                          QT_TR_NOOP("bars in most Reinforcement details ."),
                          QT_TR_NOOP("(difference between beams spans shoud not be"),
                          QT_TR_NOOP("more than 40% )"),
                          QT_TR_NOOP("+ it is preferred to adjust screen "),
                          QT_TR_NOOP("resolution to"),
                          QT_TR_NOOP("(1024 *768"),
                          QT_TR_NOOP("pixels )"),
                          QT_TR_NOOP(" you can see all vek front .")};
    double top = 1300;
    for (const char* line : info) {
        label(this, tr(line), 250, top, makeFont(arial, 10, true), QColor(0, 0, 128));
        top += 330;
    }
    colouredRule(this, 200, top + 60, 5300, QColor(190, 0, 100));
    label(this, tr("Vek cutting lists for reinforced-concrete continuous beams"), 250, top + 150, makeFont(arial, 8),
          QColor(60, 60, 60));
    label(this, tr("questions and notes: the Vek team"), 250, top + 400, makeFont(arial, 8), QColor(60, 60, 60));
    label(this, tr("December 2026"), 250, top + 650, makeFont(arial, 8), QColor(60, 60, 60));
}

void MainForm::fadeTick()
{
    if (fadeLevel_ == kFullFade) {
        fadeLevel_ = 0;
        marquee_->setText(phrase());
    }
    fadeLevel_ += kFadeStep;
    if (fadeLevel_ >= kFullFade) timer_->stop();
    ui::setTextColour(marquee_, QColor(0, fadeLevel_, fadeLevel_));
}

void MainForm::restartMarquee()
{
    marquee_->clear();
    timer_->start();
}

}  // namespace vek::app
