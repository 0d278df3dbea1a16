// Speed and memory of the engine and the canvas:
//   ./build/bench/vek_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <fstream>

#include "details/solution.h"
#include "render/elevation_painter.h"
#include "ui/frenchbarform.h"
#include "ui/prompts.h"
#include "render/twips.h"
#include "view/canvas.h"

using namespace vek;

namespace {

void solve(benchmark::State& state)
{
    const int detail = static_cast<int>(state.range(0));
    const BeamTexts texts = BeamTexts::defaults(static_cast<int>(state.range(1)));
    for (auto _ : state) benchmark::DoNotOptimize(solveBeam(texts, detail, false));
}
BENCHMARK(solve)->ArgsProduct({{1, 2, 3, 4, 5, 6}, {1, 7}})->ArgNames({"detail", "spans"});

QImage bandImage()
{
    QImage image(static_cast<int>(kRestWidth / ui::kTwipsPerPixel),
                 static_cast<int>(kSurfaceHeight / ui::kTwipsPerPixel), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// A seven-span bent-bar drawing painted into the visible band, with the
// surface at the rest width (range 0) or at the widest it can scroll (range 1).
void paintSevenSpans(benchmark::State& state)
{
    const Solution s = *solveBeam(BeamTexts::defaults(7), 5, false).solution;
    Canvas canvas;
    if (state.range(0) == 0) {
        canvas.requestFit();
    } else {
        canvas.setZoom((kRestWidth + kLongestScroll) / s.totalLength);
    }
    canvas.prepare(s.totalLength);
    canvas.scrollTo(canvas.scrollLimits()->max / 2.0);
    QImage image = bandImage();
    for (auto _ : state) {
        QPainter p(&image);
        render::paintDrawing(p, canvas, s.drawing);
    }
    state.counters["surfaceTwips"] = canvas.width();
    state.counters["primitives"] = static_cast<double>(s.drawing.size());
}
BENCHMARK(paintSevenSpans)->Arg(0)->Arg(1)->ArgName("widest");

// The floor: the same number of lines and texts with a bare painter.
void paintBareLoop(benchmark::State& state)
{
    const Solution s = *solveBeam(BeamTexts::defaults(7), 5, false).solution;
    QImage image = bandImage();
    QFont bold;
    bold.setBold(true);
    for (auto _ : state) {
        QPainter p(&image);
        int i = 0;
        for (const Primitive& prim : s.drawing) {
            const double x = (i++ % 900);
            if (prim.op == Primitive::Op::line) {
                p.drawLine(QPointF(x, 40), QPointF(x + 30, 200));
            } else {
                bold.setPointSize(prim.size);
                p.setFont(bold);
                p.drawText(QPointF(x, 120), QString::fromStdString(prim.text));
            }
        }
    }
}
BENCHMARK(paintBareLoop);

long residentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

class NoPrompts : public ui::MessageBoxPrompts {
public:
    bool ask(QWidget*, const ui::Prompt&) override { return true; }
};

// The window's resident memory across zoom-out / zoom-in re-solves of a
// seven-span beam: it stays flat because the surface is never a bitmap.
void zoomReSolves(benchmark::State& state)
{
    NoPrompts prompts;
    ui::FrenchBarForm form(prompts);
    form.findChild<QTabWidget*>("SSTab")->setCurrentIndex(6);
    form.commandButton(ui::FrenchBarForm::case5comnd1)->click();
    auto* out = form.findChild<QPushButton*>("zoutcmd");
    auto* in = form.findChild<QPushButton*>("zincmd");
    long before = 0, after = 0;
    for (auto _ : state) {
        before = residentKiB();
        for (int i = 0; i < 100; ++i) {
            out->click();
            in->click();
        }
        after = residentKiB();
    }
    state.counters["rssBeforeKiB"] = static_cast<double>(before);
    state.counters["rssAfterKiB"] = static_cast<double>(after);
}
BENCHMARK(zoomReSolves)->Iterations(3)->Unit(benchmark::kMillisecond);

void sendMouse(QWidget* w, QEvent::Type type, QPointF at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// One mixed round of use, through the window's own controls, painted each time.
void useOnce(ui::FrenchBarForm& form, int round)
{
    auto* tabs = form.findChild<QTabWidget*>("SSTab");
    auto* canvas = form.findChild<QWidget*>("PIC");
    auto* bays = form.findChild<QComboBox*>("lengthCmb");
    tabs->setCurrentIndex(6);
    form.commandButton(ui::FrenchBarForm::case4comnd4)->click();
    form.findChild<QPushButton*>("zoutcmd")->click();
    form.findChild<QPushButton*>("zincmd")->click();
    const int bay = round % bays->count();
    bays->setCurrentIndex(bay);
    emit bays->activated(bay);
    form.findChild<QCheckBox*>("numbchk")->click();
    form.commandButton(round % 2 ? ui::FrenchBarForm::case5comnd1 : ui::FrenchBarForm::case2comnd1)->click();
    sendMouse(canvas, QEvent::MouseButtonPress, {400, 100});
    sendMouse(canvas, QEvent::MouseMove, QPointF(300 + round % 50, 110));
    sendMouse(canvas, QEvent::MouseButtonRelease, QPointF(300 + round % 50, 110));
    auto* scroll = form.findChild<QScrollBar*>("HScroll1");
    scroll->setValue(scroll->maximum() / 2);
    form.repaint();
    form.findChild<QPushButton*>("CLScomnd")->click();
    tabs->setCurrentIndex(round % 6);
    form.repaint();
    QCoreApplication::processEvents();
}

// Resident memory over long mixed use of the shown window: after a warm-up of
// 200 rounds and after 2,000 more. It stays flat since coloured buttons are
// painted flat: the style's bevels were cached per palette, and every change of
// a button's colour made a new palette, so the cache filled towards its 10 MB.
void soak(benchmark::State& state)
{
    NoPrompts prompts;
    ui::FrenchBarForm form(prompts);
    form.show();
    QCoreApplication::processEvents();
    long warm = 0, end = 0;
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i) useOnce(form, i);
        warm = residentKiB();
        for (int i = 0; i < 2000; ++i) useOnce(form, i);
        end = residentKiB();
    }
    state.counters["rssWarmKiB"] = static_cast<double>(warm);
    state.counters["rssEndKiB"] = static_cast<double>(end);
    state.counters["growthKiB"] = static_cast<double>(end - warm);
}
BENCHMARK(soak)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
