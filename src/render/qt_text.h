// The one way a text of the engine (UTF-8 in a std::string) becomes a Qt text:
// the windows, the pictures and the documents all show it through q(), and a
// menu entry or message through shownText().
#pragma once

#include <QString>
#include <string_view>

namespace vek {

// `text`, UTF-8, as a QString; a byte that is not UTF-8 shows as U+FFFD.
inline QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// `text` as a menu entry or a message shows it: each control character as its
// picture (a tab as U+2409, a line feed as U+240A), so none splits an entry
// or hides what follows it.
inline QString shownText(std::string_view text)
{
    QString s = q(text);
    for (QChar& c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QChar(static_cast<char16_t>(c.unicode() == 0x7f ? 0x2421 : 0x2400 + c.unicode()));
    return s;
}

}  // namespace vek
