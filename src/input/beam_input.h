// The beam as the user typed it: box texts, their numeric reading, the support
// faces along the beam and the two cut-length roundings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/number_text.h"

namespace vek {

inline constexpr int kMinSpans = 1;
inline constexpr int kMaxSpans = 7;

// Which boxes a solve needs: the straight-bar details 1-3 never read the depth.
enum class Family { straight, bent };

// Exactly what the boxes of one tab hold.
struct BeamTexts {
    std::vector<std::string> spans;     // L1..Ln
    std::vector<std::string> supports;  // X1..X(n+1)
    std::string splice;
    std::string depth;

    // The texts every tab starts with: spans "400", supports "50", splice "100", depth "60".
    static BeamTexts defaults(int spanCount);

    bool operator==(const BeamTexts&) const = default;
};

// The number a text begins with. Blanks, tabs and line feeds are dropped wherever
// they stand; a sign, one decimal point, an exponent (E or D, only when a digit
// follows) and the prefixes &H / &O (only at the very start) are understood.
// No leading number reads as 0; a number too large for a double reads as infinity.
double textValue(std::string_view text);

// One box that a solve reads: its name as the engineer calls it (L1..Ln,
// X1..X(n+1), splice, depth) and its text.
struct NamedText {
    std::string name;
    std::string text;
};

// The boxes a solve of the family reads, in the order L1..Ln, X1..X(n+1),
// splice, then depth for the bent-bar details.
std::vector<NamedText> boxesRead(const BeamTexts& texts, Family family);

// True when none of the boxes the family needs is the empty text.
bool isComplete(const BeamTexts& texts, Family family);

// True when the text, with blanks, tabs and line feeds removed, is a plain
// decimal number: a sign, digits with at most one point, an exponent with e/E.
bool isPlainNumber(std::string_view text);

// A box whose text is not empty and not a plain number: the solve still reads
// it by the leading-number rule, and the user is told what it was read as.
struct Reading {
    std::string name;
    std::string text;
    double readAs = 0;

    bool operator==(const Reading&) const = default;
};

std::vector<Reading> unplainReadings(const BeamTexts& texts, Family family);

// What a text that is neither blank nor a plain number is read as; nothing for
// a plain number or a blank text.
std::optional<double> unplainValue(std::string_view text);

// A text as a message quotes it: at most its first 60 characters, and control
// bytes and bytes that are not UTF-8 as \xNN, so a message stays one short
// printable line of text.
std::string quoted(std::string_view text);

// Where a text stops being UTF-8: the offset of the first byte of the first
// ill-formed sequence (a stray byte, a cut or overlong sequence, a surrogate,
// a code point past U+10FFFF); nothing when the whole text is UTF-8.
std::optional<std::size_t> notUtf8At(std::string_view text);

// A beam of n spans in centimetres. Indices in the accessors are 1-based, as the
// engineer numbers spans and supports.
struct BeamInput {
    int spanCount = 0;
    std::vector<double> spans;     // L1..Ln
    std::vector<double> supports;  // X1..X(n+1)
    double splice = 0;
    double depth = 0;  // read by the bent-bar details only

    double L(int i) const { return spans[static_cast<std::size_t>(i - 1)]; }
    double X(int j) const { return supports[static_cast<std::size_t>(j - 1)]; }
};

BeamInput readBeamInput(const BeamTexts& texts, Family family);

// Support faces measured from the outer face of support 1, accumulated left to
// right exactly as rightFace(j) = leftFace(j) + Xj, leftFace(j+1) = rightFace(j) + Lj.
class Faces {
public:
    explicit Faces(const BeamInput& beam);
    double leftFace(int j) const { return left_[static_cast<std::size_t>(j - 1)]; }
    double rightFace(int j) const { return right_[static_cast<std::size_t>(j - 1)]; }
    double totalLength() const { return right_.back(); }

private:
    std::vector<double> left_;
    std::vector<double> right_;
};

}  // namespace vek
