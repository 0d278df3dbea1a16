#include "input/rounding.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace vek {

double RoundUp5(double x)
{
    const double q = std::floor(x / 5) * 5;
    const double r = x - q;
    return r == 0 ? x : q + 5;
}

double RoundDown5(double x)
{
    const double q = std::floor(x / 5) * 5;
    const double r = x - q;
    return r == 0 ? x : q;
}

double roundHalfEven(double x)
{
    // nearbyint follows the default rounding mode, which is to nearest, ties to even.
    return std::nearbyint(x);
}

bool fitsInt32(double wholeValue)
{
    return wholeValue >= static_cast<double>(std::numeric_limits<std::int32_t>::min()) &&
           wholeValue <= static_cast<double>(std::numeric_limits<std::int32_t>::max());
}

}  // namespace vek
