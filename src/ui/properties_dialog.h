// Project › Properties: the project's name, its drawing, revision and steel
// grade (they go into the bending machine's records and the PDF), the stock
// lengths, the shortest offcut kept, the saw kerf, which length is cut and
// the least length cut without a warning. OK sets them all as one
// undo step, by the same rules the project reader follows: a project that
// opened is taken back as it is, whatever else is changed.
#pragma once

#include <QDialog>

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
};

}  // namespace vek::ui
