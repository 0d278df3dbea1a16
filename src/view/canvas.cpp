/*
 * Turns a beam length and zoom factor into a surface width, and keeps the surface's left edge
 * where the visible band stays covered. Width changes go through setWidth, which ends in
 * keepInside, so left_ stays between kRestWidth - width_ and 0. prepare must run for a beam before
 * toX and toY give its positions, as it sets both width_ and scale_.
 */
#include "view/canvas.h"

#include <cmath>
#include <limits>

#include "input/beam_input.h"
#include "input/rounding.h"
#include "view/drawing.h"

namespace vek {

namespace {

// A width in single precision, held finite however absurd the zoom and length.
float singleWidth(double twips)
{
    const double most = std::numeric_limits<float>::max();
    // Infinity and NaN both fail the comparison, so both give the largest float.
    return static_cast<float>(twips < most ? twips : most);
}

}  // namespace

void Canvas::prepare(double T)
{
    setWidth(T <= kAlwaysRestLength ? static_cast<float>(kRestWidth) : singleWidth(zoom_ * T));
    if (width_ <= kRestWidth) setWidth(static_cast<float>(kRestWidth));
    if (fit_) {
        setWidth(static_cast<float>(kRestWidth));
        left_ = 0;
        fit_ = false;
        // A beam of 2000 gives floor(7.175) + 1 = 8, which a later call without a fit multiplies
        // out to 16000 twips.
        zoom_ = std::floor(kRestWidth / T) + 1;
    }
    scale_ = elevationScale(T);
}

std::optional<ScrollRange> Canvas::scrollLimits() const
{
    const double extra = static_cast<double>(width_) - kRestWidth;
    if (extra <= 0) return kRestScroll;
    if (extra > kLongestScroll) return std::nullopt;
    return ScrollRange{static_cast<int>(roundHalfEven(extra)), static_cast<int>(roundHalfEven(extra / 20)),
                       static_cast<int>(roundHalfEven(extra / 10))};
}

bool Canvas::zoomIn()
{
    if (!(width_ > kRestWidth)) return false;
    zoom_ -= 1;
    return true;
}

bool Canvas::zoomOut()
{
    if (zoom_ >= kMostZoom) return false;
    zoom_ += 1;
    return true;
}

void Canvas::fitIfAtRest()
{
    if (width_ == static_cast<float>(kRestWidth)) fit_ = true;
}

void Canvas::scrollTo(double value)
{
    left_ = -value;
    keepInside();
}

int Canvas::scrollValue() const { return static_cast<int>(roundHalfEven(-left_)); }

void Canvas::press(double pointerX)
{
    dragging_ = true;
    lastPointer_ = pointerX;
}

void Canvas::move(double pointerX)
{
    if (!dragging_) return;
    left_ += pointerX - lastPointer_;
    lastPointer_ = pointerX;
    if (left_ >= 0) {
        left_ = 0;
        dragging_ = false;
    }
    // width_ is at least kRestWidth after prepare, so this bound is 0 or less; at the rest width
    // both bounds are 0 and the first move ends the drag.
    if (left_ <= kRestWidth - width_) {
        left_ = kRestWidth - width_;
        dragging_ = false;
    }
}

void Canvas::setWidth(float w)
{
    width_ = w;
    keepInside();
}

void Canvas::keepInside()
{
    if (left_ >= 0) left_ = 0;
    if (left_ <= kRestWidth - width_) left_ = kRestWidth - width_;
}

}  // namespace vek
