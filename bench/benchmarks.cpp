// Speed and memory of the engine and the canvas:
//   ./build/bench/vek_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <fstream>

#include "details/solution.h"
#include "ui/elevation_canvas.h"
#include "ui/frenchbarform.h"
#include "ui/prompts.h"
#include "ui/twips.h"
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
    QImage image(static_cast<int>(kRestWidth / ui::kTwipsPerPixel), static_cast<int>(kSurfaceHeight / ui::kTwipsPerPixel),
                 QImage::Format_ARGB32_Premultiplied);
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
        ui::paintDrawing(p, canvas, s.drawing);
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

class NoPrompts : public ui::Prompts {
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
