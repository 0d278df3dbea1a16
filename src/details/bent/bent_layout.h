// Where the bent-bar details put each bar and label, per span count. Every
// difference between span counts lives here, never in the solver.
#pragma once

#include <vector>

#include "details/layout.h"
#include "view/drawing.h"

namespace vek {

struct BentBayLayout {
    Colour bentColour;      // the bent bar, its legs and their labels
    Colour straightColour;  // the straight bottom bar and span top bar
    Level bottomBar;
    Level bottomRun;
    Level topRuns;  // both top runs of the bay
    double leftLegLabel;
    double rightLegLabel;
    Level topBar;
};

// A vertical hook line at a beam end and where its length is printed.
struct HookLayout {
    double from;  // height fraction of the top of the line
    double to;    // height fraction of its foot
    Colour colour;
    double labelOffset;  // label x: left hook 0 + offset, right hook T + offset
};

struct BentLayout {
    std::vector<BentBayLayout> bays;  // bays 1..n
    double legFactor;                 // leg labels at P - f r and Q + f r
    bool lastRightRunFromEnd;         // bay n's right top run labelled 0.6 of it from the beam end
    bool lastTopBarFromTotal;         // span n's top bar measured as (T - a_n - 5) - E_n + s
    HookLayout leftHook;
    HookLayout rightHook;
};

inline constexpr double kHookLabelHeight = 0.215;

const BentLayout& bentLayout(int spanCount);

}  // namespace vek
