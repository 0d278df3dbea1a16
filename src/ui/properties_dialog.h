// Project › Properties: the project's name, its drawing, revision and steel
// grade (they go into the bending machine's records and the PDF), the stock
// lengths, the shortest offcut kept, the saw kerf, which length is cut, the
// least length cut without a warning, the standard the floor is detailed to
// and the cover at the bends of its bent-up bars. OK sets them all as one
// undo step, by the same rules the project reader follows: a project that
// opened is taken back as it is, whatever else is changed.
#pragma once

#include <QDialog>
#include <functional>

#include "project/member_rules.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace vek::ui {

class ProjectDocument;

class PropertiesDialog : public QDialog {
    Q_OBJECT
public:
    // Shows the properties of `doc`'s project as they are now.
    explicit PropertiesDialog(ProjectDocument& doc, QWidget* parent = nullptr);

    // Asked when the standard chosen lacks sizes of the project's bars: the
    // text lists them, each with its nearest size; true maps them (one step
    // with the rest), false leaves everything as it is and the dialog open.
    void setSizeQuestion(std::function<bool(const QString& text)> ask) { askSizes_ = std::move(ask); }

signals:
    // OK refused, in one sentence naming the property; the dialog stays open.
    void refused(const QString& why);

private:
    PropertyTexts typed() const;  // what the boxes hold, one text for each property
    void accepted();

    ProjectDocument& doc_;
    QLineEdit* name_ = nullptr;
    QLineEdit* drawing_ = nullptr;
    QLineEdit* revision_ = nullptr;
    QLineEdit* grade_ = nullptr;
    QLineEdit* stock_ = nullptr;
    QSpinBox* keepOffcut_ = nullptr;
    QSpinBox* kerf_ = nullptr;
    QComboBox* cutAt_ = nullptr;
    QSpinBox* leastLength_ = nullptr;
    QComboBox* standard_ = nullptr;
    QLineEdit* bendCover_ = nullptr;
    std::function<bool(const QString&)> askSizes_;
};

}  // namespace vek::ui
