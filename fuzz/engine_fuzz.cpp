// Arbitrary bytes as box texts and a detail, through the reading, the emptiness
// test and every solver. A beam that is not refused must give finite bars and
// drawing, cut lengths on the 5 cm grid and totals for every bay.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "details/bent/length_query.h"
#include "details/solution.h"
#include "input/rounding.h"
#include "view/canvas.h"

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) return 0;
    const int detail = data[0] % 6 + 1;
    const bool realLength = data[0] & 0x80;
    const int n = data[1] % 7 + 1;

    // The rest: one text per line, spans, supports, splice, depth; missing ones are empty.
    std::vector<std::string> fields(1);
    for (std::size_t i = 2; i < size; ++i) {
        if (data[i] == '\n')
            fields.emplace_back();
        else
            fields.back() += static_cast<char>(data[i]);
    }
    std::size_t next = 0;
    const auto take = [&] { return next < fields.size() ? fields[next++] : std::string(); };
    vek::BeamTexts t;
    for (int i = 0; i < n; ++i) t.spans.push_back(take());
    for (int j = 0; j <= n; ++j) t.supports.push_back(take());
    t.splice = take();
    t.depth = take();

    for (const std::string& f : fields) (void)vek::textValue(f);
    const vek::SolveResult r = vek::solveBeam(t, detail, realLength);
    if (!r.ok()) {
        check(!r.solution);
        return 0;
    }
    const vek::Solution& s = *r.solution;
    check(std::isfinite(s.totalLength) && s.totalLength > 0);
    for (const vek::Bar& b : s.bars) {
        check(std::isfinite(b.real) && std::isfinite(b.cut) && std::isfinite(b.from) && std::isfinite(b.to));
        check(std::fmod(b.cut, 5.0) == 0);
        check(vek::fitsInt32(static_cast<double>(b.shown(realLength))));
    }
    for (const vek::Primitive& p : s.drawing)
        check(std::isfinite(p.x1) && std::isfinite(p.y1) && std::isfinite(p.x2) && std::isfinite(p.y2));
    if (s.bent) {
        for (int bay = 1; bay <= n; ++bay) {
            check(vek::bentBarTotal(*s.bent, bay, true).has_value());
            check(vek::bentBarTotal(*s.bent, bay, false).has_value());
        }
    }
    vek::Canvas canvas;
    canvas.setZoom(data[1] % 13);
    canvas.prepare(s.totalLength);
    (void)canvas.scrollLimits();
    check(std::isfinite(canvas.width()) && std::isfinite(canvas.left()));
    return 0;
}
