// Every modal message the windows show goes through one Prompts object, so
// tests can answer for the user.
#pragma once

#include <QString>

class QWidget;

namespace vek::ui {

struct Prompt {
    enum class Icon { none, question, information };
    QString title;
    QString text;
    Icon icon = Icon::none;
    bool yesNo = false;  // Yes / No with No the default; otherwise a single OK
};

class Prompts {
public:
    virtual ~Prompts() = default;
    // Shows the prompt and returns true for Yes (or OK).
    virtual bool ask(QWidget* parent, const Prompt& prompt) = 0;
};

// Message boxes on the screen.
class MessageBoxPrompts : public Prompts {
public:
    bool ask(QWidget* parent, const Prompt& prompt) override;
};

// The system's own messages.
Prompt errorPrompt(const QString& text);  // titled "error", no icon
Prompt outOfMemoryPrompt();               // " scale is out of memory "

}  // namespace vek::ui
