#include "ui/prompts.h"

#include <QMessageBox>

namespace vek::ui {

bool MessageBoxPrompts::ask(QWidget* parent, const Prompt& prompt)
{
    QMessageBox box(parent);
    box.setWindowTitle(prompt.title);
    box.setText(prompt.text);
    box.setIcon(prompt.icon == Prompt::Icon::question      ? QMessageBox::Question
                : prompt.icon == Prompt::Icon::information ? QMessageBox::Information
                                                           : QMessageBox::NoIcon);
    if (prompt.yesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return true;
}

Prompt errorPrompt(const QString& text) { return {"error", text, Prompt::Icon::none, false}; }

Prompt outOfMemoryPrompt() { return {"out of memory", " scale is out of memory ", Prompt::Icon::question, false}; }

}  // namespace vek::ui
