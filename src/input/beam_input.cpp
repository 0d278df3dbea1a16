#include "input/beam_input.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cmath>
#include <limits>

#include <unicode/utf8.h>

namespace vek {

BeamTexts BeamTexts::defaults(int spanCount)
{
    BeamTexts t;
    t.spans.assign(static_cast<std::size_t>(spanCount), "400");
    t.supports.assign(static_cast<std::size_t>(spanCount + 1), "50");
    t.splice = "100";
    t.depth = "60";
    return t;
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Blanks, tabs and line feeds count nowhere in a box's text.
std::string withoutBlanks(std::string_view text)
{
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') s += c;
    return s;
}

int digitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

// &H / &O: the plain unsigned value of the digits that follow.
double radixValue(std::string_view s, int radix)
{
    double v = 0;
    for (char c : s) {
        const int d = digitValue(c);
        if (d >= radix) break;
        v = v * radix + d;
    }
    return v;
}

double decimalValue(std::string_view s)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    std::string intDigits, fracDigits;
    while (i < s.size() && isDigit(s[i])) intDigits += s[i++];
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) fracDigits += s[i++];
    }
    if (intDigits.empty() && fracDigits.empty()) return 0;

    // The exponent counts only when at least one digit follows E/D and its sign.
    std::string expText;
    long long expValue = 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) expNegative = s[j++] == '-';
        std::string digits;
        while (j < s.size() && isDigit(s[j])) {
            digits += s[j];
            if (expValue < 1'000'000'000) expValue = expValue * 10 + (s[j] - '0');
            ++j;
        }
        if (!digits.empty()) {
            expText = std::string("e") + (expNegative ? "-" : "") + digits;
            if (expNegative) expValue = -expValue;
        } else {
            expValue = 0;
        }
    }

    const std::string text = (intDigits.empty() ? "0" : intDigits) + "." + fracDigits + expText;
    double v = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        // Too large reads as infinity, too small as zero. The decimal magnitude
        // tells which: digits before the first significant one, plus the exponent.
        long long magnitude = expValue;
        const auto firstSignificant = intDigits.find_first_not_of('0');
        if (firstSignificant != std::string::npos) {
            magnitude += static_cast<long long>(intDigits.size() - firstSignificant);
        } else {
            const auto firstFrac = fracDigits.find_first_not_of('0');
            magnitude -= static_cast<long long>(firstFrac == std::string::npos ? 0 : firstFrac);
        }
        v = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -v : v;
}

}  // namespace

double textValue(std::string_view text)
{
    const std::string s = withoutBlanks(text);

    if (s.size() >= 2 && s[0] == '&') {
        if (s[1] == 'H' || s[1] == 'h') return radixValue(std::string_view(s).substr(2), 16);
        if (s[1] == 'O' || s[1] == 'o') return radixValue(std::string_view(s).substr(2), 8);
    }
    return decimalValue(s);
}

std::vector<NamedText> boxesRead(const BeamTexts& texts, Family family)
{
    const auto numbered = [](char letter, std::size_t i) {
        return std::string(1, letter).append(std::to_string(i + 1));
    };
    std::vector<NamedText> boxes;
    for (std::size_t i = 0; i < texts.spans.size(); ++i) boxes.push_back({numbered('L', i), texts.spans[i]});
    for (std::size_t j = 0; j < texts.supports.size(); ++j) boxes.push_back({numbered('X', j), texts.supports[j]});
    boxes.push_back({"splice", texts.splice});
    if (family == Family::bent) boxes.push_back({"depth", texts.depth});
    return boxes;
}

bool isComplete(const BeamTexts& texts, Family family)
{
    for (const NamedText& box : boxesRead(texts, family))
        if (box.text.empty()) return false;
    return true;
}

bool isPlainNumber(std::string_view text)
{
    const std::string s = withoutBlanks(text);
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < s.size() && isDigit(s[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == s.size();
}

std::optional<double> unplainValue(std::string_view text)
{
    if (withoutBlanks(text).empty() || isPlainNumber(text)) return std::nullopt;
    return textValue(text);
}

std::vector<Reading> unplainReadings(const BeamTexts& texts, Family family)
{
    std::vector<Reading> readings;
    for (NamedText& box : boxesRead(texts, family))
        if (const std::optional<double> v = unplainValue(box.text))
            readings.push_back({std::move(box.name), std::move(box.text), *v});
    return readings;
}

BeamInput readBeamInput(const BeamTexts& texts, Family family)
{
    BeamInput b;
    b.spanCount = static_cast<int>(texts.spans.size());
    for (const auto& t : texts.spans) b.spans.push_back(textValue(t));
    for (const auto& t : texts.supports) b.supports.push_back(textValue(t));
    b.splice = textValue(texts.splice);
    b.depth = family == Family::bent ? textValue(texts.depth) : 0.0;
    return b;
}

Faces::Faces(const BeamInput& beam)
{
    const int n = beam.spanCount;
    double left = 0;
    for (int j = 1; j <= n + 1; ++j) {
        left_.push_back(left);
        const double right = left + beam.X(j);
        right_.push_back(right);
        if (j <= n) left = right + beam.L(j);
    }
}

std::optional<std::size_t> notUtf8At(std::string_view text)
{
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
    for (std::int32_t i = 0; i < length;) {
        const std::int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(s, i, length, c);
        if (c < 0) return static_cast<std::size_t>(start);
    }
    return std::nullopt;
}

std::string quoted(std::string_view arg)
{
    constexpr std::size_t kShown = 60;
    std::string out = "'";
    std::size_t characters = 0, i = 0;
    const auto* s = reinterpret_cast<const std::uint8_t*>(arg.data());
    const auto length = static_cast<std::int32_t>(std::min<std::size_t>(arg.size(), INT32_MAX));
    while (i < static_cast<std::size_t>(length) && characters < kShown) {
        auto next = static_cast<std::int32_t>(i);
        UChar32 c = 0;
        U8_NEXT(s, next, length, c);
        ++characters;
        if (c < 0) next = static_cast<std::int32_t>(i) + 1;  // one byte of an ill-formed sequence at a time
        if (c < 0 || c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(s[i]));
            out += buf;
        } else {
            out.append(arg.substr(i, static_cast<std::size_t>(next) - i));
        }
        i = static_cast<std::size_t>(next);
    }
    if (i < arg.size()) out += "...";
    return out + "'";
}

}  // namespace vek
