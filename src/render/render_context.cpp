/*
 * Makes fonts in document points and the metrics that measure them.
 */
#include "render/render_context.h"

namespace vek::render {

QFont RenderContext::font(double points, bool bold) const
{
    QFont f(QStringLiteral("Sans Serif"));
    // For printSchedule at 144 dpi, pointScale is 0.5: 8 points become 4, which the painter's
    // scale enlarges again.
    f.setPointSizeF(points * pointScale);
    f.setBold(bold);
    return f;
}

QFontMetricsF RenderContext::metrics(const QFont& f) const
{
    return device ? QFontMetricsF(f, device) : QFontMetricsF(f);
}

}  // namespace vek::render
