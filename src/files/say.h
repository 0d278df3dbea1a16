// The words the engine says to a user (a refusal, a warning), in the user's
// language where a face has said how. The engine stays free of any toolkit:
// it calls say(context, english) with its English text, and a face that
// speaks other languages installs its translator once at start (the window:
// Qt's). Without one, and in the command lines, which stay English for the
// scripts that read them, the English text is said. `lupdate` reads the calls
// as it reads Qt's translate() (-tr-function-alias translate+=say). Plain C++,
// header only, so that every folder may include it.
#pragma once

#include <atomic>
#include <string>

namespace vek {

// The translation of `english` in `context`, as UTF-8.
using Translator = std::string (*)(const char* context, const char* english);

inline std::atomic<Translator> installedTranslator{nullptr};

// The face's translator, or nullptr for English again.
inline void setTranslator(Translator t) { installedTranslator.store(t); }

inline std::string say(const char* context, const char* english)
{
    const Translator t = installedTranslator.load();
    return t ? t(context, english) : std::string(english);
}

}  // namespace vek
