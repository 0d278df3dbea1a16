#include "details/bent/bent_layout.h"

#include <array>

namespace vek {

namespace {

constexpr Colour dB = Colour::darkBlue;
constexpr Colour lB = Colour::lightBlue;

// The rows that four to seven spans repeat bay after bay.
const BentBayLayout A{dB, dB, {0.3, 0.275}, {0.27, 0.245}, {0.17, 0.145}, 0.21, 0.21, {0.16, 0.135}};
const BentBayLayout B{lB, lB, {0.31, 0.285}, {0.28, 0.255}, {0.18, 0.155}, 0.22, 0.22, {0.155, 0.13}};
const BentBayLayout C{dB, dB, {0.3, 0.275}, {0.265, 0.24}, {0.165, 0.14}, 0.21, 0.21, {0.16, 0.135}};
const BentBayLayout D{lB, lB, {0.31, 0.285}, {0.275, 0.25}, {0.175, 0.15}, 0.22, 0.22, {0.155, 0.13}};
// Bay 7 of seven spans prints its right leg a little lower.
const BentBayLayout C7{dB, dB, {0.3, 0.275}, {0.265, 0.24}, {0.165, 0.14}, 0.21, 0.22, {0.16, 0.135}};

const std::array<BentLayout, 7> kLayouts = {{
    // one span: the bent bar dark blue, the straight bars light blue
    {{{dB, lB, {0.31, 0.285}, {0.27, 0.24}, {0.18, 0.15}, 0.225, 0.225, {0.16, 0.13}}},
     0.4,
     true,
     false,
     {0.18, 0.27, dB, 5},
     {0.18, 0.27, dB, -5}},
    // two spans
    {{{dB, dB, {0.31, 0.285}, {0.28, 0.25}, {0.2, 0.17}, 0.23, 0.23, {0.17, 0.14}},
      {lB, lB, {0.3, 0.275}, {0.27, 0.23}, {0.19, 0.165}, 0.21, 0.21, {0.165, 0.14}}},
     0.45,
     true,
     false,
     {0.2, 0.28, dB, 5},
     {0.19, 0.27, lB, -5}},
    // three spans
    {{{dB, dB, {0.3, 0.27}, {0.27, 0.24}, {0.17, 0.145}, 0.21, 0.21, {0.16, 0.135}},
      {lB, lB, {0.31, 0.285}, {0.28, 0.255}, {0.18, 0.155}, 0.22, 0.22, {0.155, 0.13}},
      {dB, dB, {0.3, 0.27}, {0.265, 0.24}, {0.165, 0.14}, 0.21, 0.21, {0.16, 0.135}}},
     0.5,
     true,
     false,
     {0.17, 0.27, dB, 5},
     {0.165, 0.265, dB, -5}},
    // four spans: the right hook keeps 0.175 down to 0.27
    {{A, B, C, D}, 0.5, false, false, {0.17, 0.27, dB, 5}, {0.175, 0.27, lB, -5}},
    // five spans
    {{A, B, C, D, A}, 0.5, false, false, {0.17, 0.27, dB, 5}, {0.17, 0.27, dB, -5}},
    // six spans
    {{A, B, C, D, A, B}, 0.5, false, true, {0.17, 0.27, dB, 5}, {0.18, 0.28, lB, -5}},
    // seven spans: the hook labels stand outside the hooks, at the outer faces' side
    {{A, B, C, D, A, B, C7}, 0.5, false, true, {0.17, 0.27, dB, -5}, {0.165, 0.27, dB, 0}},
}};

}  // namespace

const BentLayout& bentLayout(int spanCount) { return kLayouts.at(static_cast<std::size_t>(spanCount - 1)); }

}  // namespace vek
