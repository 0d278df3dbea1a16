// File › Import members…: the sheet a user chose read whole, its members and
// loose bars listed as they would be added, every refusal by row and column,
// and, for names the project has already, the choice to skip those rows or to
// add them under the next free name. OK is offered only when the sheet reads
// without a refusal; the window then adds everything as one undo step.
#pragma once

#include <QDialog>

#include "import/import.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTreeWidget;
class QDialogButtonBox;

namespace vek::ui {

class ImportDialog : public QDialog {
    Q_OBJECT
public:
    // Reads the sheet at `path` against the project `into` (its names and marks).
    ImportDialog(const Project& into, const QString& path, QWidget* parent = nullptr);

    // What OK adds: the members and loose bars read, colliding names skipped
    // or renamed as chosen.
    const import::Imported& imported() const { return imported_; }
    // The refusals and warnings as listed, in order.
    QStringList problems() const;
    QStringList warnings() const;
    // The names the project has already, as the dialog lists them.
    QStringList collisions() const;
    void chooseCollisions(import::Collisions way);
    void chooseEncoding(import::Encoding encoding);
    bool canAdd() const;

private:
    void reread();

    Project into_;
    QString path_;
    import::Imported imported_;
    std::vector<import::Grid> sheets_;
    std::vector<std::string> readWarnings_;
    std::string readError_;
    QStringList collisions_;
    QComboBox* encoding_ = nullptr;
    QLineEdit* sheet_ = nullptr;
    QLabel* collisionText_ = nullptr;
    QRadioButton* skip_ = nullptr;
    QRadioButton* rename_ = nullptr;
    QTreeWidget* members_ = nullptr;
    QListWidget* problems_ = nullptr;
    QLabel* summary_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};

}  // namespace vek::ui
