// How the pieces of one diameter are cut from stock bars.
#pragma once

#include <vector>

namespace vek {

// `count` stock bars of length `stock` each cut into `pieces` (longest first),
// leaving `offcut`.
struct CutPattern {
    int stock = 0;
    long long count = 0;
    std::vector<int> pieces;
    int offcut = 0;

    bool operator==(const CutPattern&) const = default;
};

struct StockUse {
    int stock = 0;
    long long count = 0;
};

struct DiameterPlan {
    int diameter = 0;
    long long lowerBound = 0;  // cm of stock that any plan must use at least
    std::vector<CutPattern> patterns;
    std::vector<StockUse> bars;  // per stock length, longest first
    long long used = 0;          // cm of stock
    long long kept = 0;          // cm of offcuts long enough to keep
    long long waste = 0;         // cm of shorter offcuts
    double wastePercent = 0;     // waste / used x 100
};

// `count` pieces of one length (cm) to cut.
struct Demand {
    int length = 0;
    long long count = 0;
};

}  // namespace vek
