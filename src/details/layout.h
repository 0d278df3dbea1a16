// What every layout table is made of.
#pragma once

namespace vek {

// A bar's height and its label's height, as fractions of the elevation scale.
struct Level {
    double bar;
    double label;
};

}  // namespace vek
