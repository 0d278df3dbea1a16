#include "app/detailsfrm.h"

#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTime>
#include <QTimer>

#include "app/detail_picture.h"
#include "ui/look.h"
#include "render/twips.h"

namespace vek::app {

using ui::makeFont;
using ui::tw;
using ui::twRect;

namespace {

// The word Vek down the left edge, one large outlined letter under another.
class VerticalTitle : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), QColor(0, 128, 128));
        QFont f(QStringLiteral("Comic Sans MS"), 34, QFont::Bold);
        const double step = height() / 3.0;
        const QString letters = QStringLiteral("Vek");
        for (int i = 0; i < 3; ++i) {
            QPainterPath path;
            path.addText(0, 0, f, letters.mid(i, 1));
            const QRectF b = path.boundingRect();
            path.translate((width() - b.width()) / 2 - b.left(), step * i + (step - b.height()) / 2 - b.top());
            p.fillPath(path, QColor(255, 255, 192));
            p.strokePath(path, QPen(QColor(128, 0, 0), 2));
        }
    }
};

const int kButtonTops[6] = {1320, 2280, 3240, 4200, 5160, 6240};

}  // namespace

DetailsForm::DetailsForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("detailsfrm"));
    setWindowTitle(tr("details Can vek solve it"));
    ui::setFixedWindow(this, 13020, 8595);
    ui::setBackground(this, ui::paleYellow);

    auto* title = new QLabel(tr("Vek details"), this);
    title->setGeometry(twRect(900, 100, 12000, 800));
    title->setAlignment(Qt::AlignCenter);
    QFont titleFont = makeFont(QStringLiteral("Comic Sans MS"), 26, true);
    titleFont.setUnderline(true);
    title->setFont(titleFont);
    ui::setTextColour(title, QColor(128, 0, 0));

    auto* strip = new VerticalTitle(this);
    strip->setGeometry(twRect(0, 0, 900, 8000));

    for (int k = 1; k <= 6; ++k) {
        auto* picture = new DetailPicture(k, this);
        picture->setGeometry(twRect(990, 1320, 9780, 5775));
        picture->setVisible(k == 1);
        pictures_[static_cast<std::size_t>(k - 1)] = picture;

        auto* b = ui::makeButton(this, QStringLiteral("d%1cmd").arg(k), tr("SHOW DETAIL %1").arg(k), 10920,
                                 kButtonTops[k - 1], 1935, 855);
        b->setFont(makeFont(QStringLiteral("Comic Sans MS"), 12, true));
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QPushButton::clicked, this, [this, k] { showDetail(k); });
        buttons_[static_cast<std::size_t>(k - 1)] = b;
    }

    const char* notes[2][2] = {{"pent1lab", QT_TR_NOOP("bent angle = 45 if beam depth < or = 60 cm")},
                               {"pent2lab", QT_TR_NOOP("bent angle = 60 if beam depth >  60 cm")}};
    for (int i = 0; i < 2; ++i) {
        auto* note = new QLabel(tr(notes[i][1]), this);
        note->setObjectName(QLatin1String(notes[i][0]));
        note->setFont(makeFont(QStringLiteral("Arial"), 12, true));
        ui::setTextColour(note, QColor(0, 128, 0));
        note->adjustSize();
        note->move(tw(1200), tw(i == 0 ? 1440 : 1680));
        bentNotes_[i] = note;
    }

    clock_ = new QLabel(this);
    clock_->setObjectName(QStringLiteral("timelab"));
    clock_->setGeometry(twRect(10900, 7440, 1870, 500));
    clock_->setAlignment(Qt::AlignCenter);
    clock_->setFont(makeFont(QStringLiteral("Impact"), 18, true));
    ui::setTextColour(clock_, QColor(0, 128, 0));
    auto* clockTimer = new QTimer(this);
    clockTimer->setObjectName(QStringLiteral("timelabTimer"));
    clockTimer->setInterval(1000);
    connect(clockTimer, &QTimer::timeout, this, &DetailsForm::clockTick);
    clockTimer->start();

    buildButtons();
    ui::addStatusBar(this, 8200);

    showDetail(1);
}

// Main menu, Vek (the default button) and Quit (the cancel button).
void DetailsForm::buildButtons()
{
    using ui::Pointer;
    const ui::ButtonRow buttons[] = {
        {"backcmd", QT_TR_NOOP("Main menu"), 960, 7200, 2655, 855, "Narkisim", 24, false, ui::idleBlue, Pointer::hand,
         nullptr},
        {"runcmd", "Vek", 3720, 7200, 4455, 855, "SuperFrench", 27.75, true, QColor(100, 225, 250), Pointer::hand,
         QT_TR_NOOP("ran program")},
        {"endcom", QT_TR_NOOP("Quit"), 8280, 7200, 2535, 855, "Comic Sans MS", 24, false, ui::idleBlue,
         Pointer::fourWay, QT_TR_NOOP("Exit program")},
    };
    QPushButton* back = ui::makeButton(this, buttons[0]);
    run_ = ui::makeButton(this, buttons[1]);
    QPushButton* quit = ui::makeButton(this, buttons[2]);
    connect(back, &QPushButton::clicked, this, &DetailsForm::mainMenuRequested);
    connect(run_, &QPushButton::clicked, this, &DetailsForm::runRequested);
    connect(quit, &QPushButton::clicked, this, &DetailsForm::quitRequested);

    ui::setDefaultAndCancel(this, run_, quit);
}

void DetailsForm::showDetail(int detail)
{
    shown_ = detail;
    for (int k = 1; k <= 6; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        pictures_[i]->setVisible(k == detail);
        ui::setBackground(buttons_[i], k == detail ? ui::selectedPink : ui::idleBlue);
    }
    for (QLabel* note : bentNotes_) {
        note->setVisible(detail >= 4);
        note->raise();
    }
}

void DetailsForm::setRunCaption(const QString& caption) { run_->setText(caption); }

void DetailsForm::clockTick()
{
    clock_->setText(QLocale::system().toString(QTime::currentTime(), QLocale::LongFormat));
}

}  // namespace vek::app
