// The elevation surface: how wide it is drawn for a beam and a zoom factor,
// where it stands in the window, its scroll range, and the mapping of drawing
// user units into the window. Lengths here are twips (1/1440 inch).
#pragma once

#include <optional>

namespace vek {

inline constexpr double kRestWidth = 14350;  // the visible band of the window
inline constexpr double kSurfaceHeight = 4395;
inline constexpr double kLongestScroll = 32767;  // the largest position a scroll bar holds
inline constexpr double kStartZoom = 9;
inline constexpr double kMostZoom = 12;
inline constexpr double kAlwaysRestLength = 1600;  // beams up to 16 m are drawn at the rest width

struct ScrollRange {
    int max;
    int smallChange;
    int largeChange;

    bool operator==(const ScrollRange&) const = default;
};

inline constexpr ScrollRange kRestScroll{0, 1, 100};

class Canvas {
public:
    float width() const { return width_; }
    double left() const { return left_; }
    double zoom() const { return zoom_; }
    double scale() const { return scale_; }
    bool fitOnNextSolve() const { return fit_; }
    bool dragging() const { return dragging_; }

    void setZoom(double zoom) { zoom_ = zoom; }
    void requestFit() { fit_ = true; }

    // Sizes the surface for a beam of this total length (> 0): the rest width up
    // to 16 m, else zoom twips per centimetre; a pending fit puts the whole beam
    // in the band and picks the zoom that does so.
    void prepare(double totalLength);

    // The scroll range for the current width; empty when the surface is wider
    // than a scroll bar can reach.
    std::optional<ScrollRange> scrollLimits() const;

    // Zoom In works only while the surface is wider than the band; Zoom Out up to
    // a factor of 12. Each returns whether the zoom changed.
    bool zoomIn();
    bool zoomOut();

    // "Real Length" fits the next solve when the surface is at the rest width.
    void fitIfAtRest();

    // The scroll bar shows the surface from its value-th twip on.
    void scrollTo(double value);
    // The scroll value that matches the current position.
    int scrollValue() const;

    // Drag-pan by the pointer's position in the window (twips): the surface
    // follows the pointer and stops at either end, which also ends the drag.
    void press(double pointerX);
    void move(double pointerX);
    void release() { dragging_ = false; }

    // Drawing user units to twips within the band.
    double toX(double userX) const { return left_ + userX * (width_ / scale_); }
    double toY(double userY) const { return userY * kSurfaceHeight / (0.5 * scale_); }

private:
    void setWidth(float w);
    void keepInside();

    float width_ = static_cast<float>(kRestWidth);
    double left_ = 0;
    double zoom_ = kStartZoom;
    double scale_ = 1;
    bool fit_ = false;
    bool dragging_ = false;
    double lastPointer_ = 0;
};

}  // namespace vek
