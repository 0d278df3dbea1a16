// The roundings of lengths: cut lengths to multiples of 5 cm, stored lengths to
// whole centimetres, and the 32-bit range every stored whole number must fit.
#pragma once

namespace vek {

// Cut lengths: a multiple of 5 stays, anything else goes to the multiple of 5
// above (RoundUp5) or below (RoundDown5). The remainder is compared exactly with 0.
double RoundUp5(double x);
double RoundDown5(double x);

// Whole-centimetre storage: nearest integer, a half to the even neighbour.
double roundHalfEven(double x);

// The signed 32-bit range that every stored or printed whole number must fit.
bool fitsInt32(double wholeValue);

}  // namespace vek
