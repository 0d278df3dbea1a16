// The one way a text of the engine (UTF-8 in a std::string) becomes a Qt text:
// the windows, the pictures and the documents all show it through q().
#pragma once

#include <QString>
#include <string_view>

namespace vek {

// `text`, UTF-8, as a QString; a byte that is not UTF-8 shows as U+FFFD.
inline QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace vek
