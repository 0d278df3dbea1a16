// Every modal message and dialog the windows show goes through one Prompts
// object, so tests can answer for the user.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QPrinter;
class QWidget;

namespace vek::ui {

struct Prompt {
    enum class Icon { none, question, information, warning };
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
    // The file to save to, or empty when the user cancels.
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                                 const QString& filter) = 0;
    // The file to open, or empty when the user cancels; the dialog starts in `directory`.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& filter,
                                 const QString& directory) = 0;
    // A print preview that paints its pages with `paint` and prints them on request.
    virtual void printPreview(QWidget* parent, const std::function<void(QPrinter&)>& paint) = 0;
    // A preview of a document whose pages each keep their own size and
    // orientation: the PDF itself is shown, and `print` prints the same pages
    // on the printer the user chooses.
    virtual void documentPreview(QWidget* parent, const QByteArray& pdf,
                                 const std::function<void(QPrinter&)>& print) = 0;
    // What to do with unsaved changes before they would be lost.
    enum class Unsaved { save, discard, cancel };
    virtual Unsaved unsavedChanges(QWidget* parent, const QString& text) = 0;
    // The file about to be saved over was changed on disk by someone else
    // (`text` says which): write over it, save under another name, or neither.
    enum class ChangedOnDisk { overwrite, saveAs, cancel };
    virtual ChangedOnDisk changedOnDisk(QWidget* parent, const QString& text) = 0;
};

// Message boxes and dialogs on the screen.
class MessageBoxPrompts : public Prompts {
public:
    bool ask(QWidget* parent, const Prompt& prompt) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                         const QString& filter) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& filter,
                         const QString& directory) override;
    void printPreview(QWidget* parent, const std::function<void(QPrinter&)>& paint) override;
    void documentPreview(QWidget* parent, const QByteArray& pdf, const std::function<void(QPrinter&)>& print) override;
    Unsaved unsavedChanges(QWidget* parent, const QString& text) override;
    ChangedOnDisk changedOnDisk(QWidget* parent, const QString& text) override;
};

// "floor1" saved as "floor1.vek": a name without an ending takes `ending`.
QString withEnding(const QString& path, const QString& ending);

// Whether the file at `path` may be written: yes when there is none; when there
// is one, the user is asked whether to replace it (No the default).
bool mayReplace(Prompts& prompts, QWidget* parent, const QString& caption, const QString& path);

// The file a save or export writes, asked for: the name typed with its ending
// first ("lap1" is "lap1.vek"), then, when that file exists, the replace
// question; No asks for the file again. Empty when the user cancels.
QString chooseSaveFile(Prompts& prompts, QWidget* parent, const QString& caption, const QString& suggested,
                       const QString& filter, const QString& ending);

// Where a file dialog starts: the folder of the open project's file
// (`projectPath`), or else the folder last chosen in one, or else home.
QString startFolder(const QString& projectPath);
// The folder of `path` is the one last chosen (QSettings).
void rememberFolder(const QString& path);

// The system's own messages.
Prompt errorPrompt(const QString& text);  // titled "error", no icon
Prompt outOfMemoryPrompt();               // " scale is out of memory "

}  // namespace vek::ui
