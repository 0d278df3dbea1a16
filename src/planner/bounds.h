// Lower bounds on the stock of any plan, in cm of stock.
#pragma once

#include "planner/model.h"

namespace vek::planner {

// The least amount that whole stock bars can add up to and that is not below x.
long long roundUpToStock(long long x, const std::vector<int>& stock);

// roundUpToStock over and over: with several stock lengths, the amounts whole
// bars add up to tabled once up to a limit (beyond it, and with one length,
// computed each time).
class WholeBars {
public:
    WholeBars(std::vector<int> stock, long long upTo);
    // roundUpToStock(x); x itself when there is no stock.
    long long roundUp(long long x) const;

private:
    std::vector<int> stock_;
    std::vector<long long> next_;  // the least amount not below each x up to the limit
};

// The pieces' length less all the remnants held, rounded up to whole stock bars.
long long lengthBound(const Pieces& p, const std::vector<Kind>& kinds);

// A bound `relaxed` on the relaxation's cost (model.h) as stock: less what the
// remnants held could cost, rounded up to whole stock bars; 0 without stock.
long long relaxationBound(double relaxed, const std::vector<Kind>& kinds);

}  // namespace vek::planner
