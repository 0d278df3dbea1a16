#include "ui/properties_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

#include "render/qt_text.h"
#include "ui/project_document.h"

namespace vek::ui {

PropertiesDialog::PropertiesDialog(ProjectDocument& doc, QWidget* parent) : QDialog(parent), doc_(doc)
{
    setObjectName("projectProperties");
    setWindowTitle("Project properties");
    setMinimumWidth(fontMetrics().horizontalAdvance('M') * 36);
    const PropertyTexts shown = propertyTexts(doc_.project());
    const auto line = [&shown](Property p, const QString& name, const QString& tip = {}) {
        auto* l = new QLineEdit(q(shown[p]));
        l->setObjectName(name);
        l->setToolTip(tip);
        return l;
    };
    name_ = line(Property::name, "projectName");
    drawing_ = line(Property::drawing, "propertiesDrawing", "The drawing's number, in the bending machine's records");
    revision_ = line(Property::revision, "propertiesRevision",
                     "The drawing's revision, in the bending machine's records");
    grade_ = line(Property::grade, "propertiesGrade", "The steel grade, in the bending machine's records");
    stock_ = line(Property::stock, "propertiesStock");
    // The spin boxes hold the ranges of the rule, so that they show every value it takes.
    const auto spin = [](Property p, int value, const QString& name) {
        const PropertyRule& rule = propertyRule(p);
        auto* s = new QSpinBox;
        s->setObjectName(name);
        s->setRange(rule.low, rule.high);
        s->setValue(value);
        return s;
    };
    keepOffcut_ = spin(Property::keepOffcut, doc_.project().keepOffcut, "propertiesKeepOffcut");
    keepOffcut_->setSuffix(" cm");
    kerf_ = spin(Property::kerf, doc_.project().kerf, "propertiesKerf");
    kerf_->setToolTip("What each cut takes of the bar: 0 for bars sheared, the blade's width for a saw");

    auto* form = new QFormLayout(this);
    form->addRow("&Name", name_);
    form->addRow("&Drawing", drawing_);
    form->addRow("&Revision", revision_);
    form->addRow("&Grade", grade_);
    form->addRow("&Stock lengths (cm)", stock_);
    form->addRow("&Keep offcuts from", keepOffcut_);
    form->addRow("K&erf (mm)", kerf_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, this, &PropertiesDialog::accepted);
}

PropertyTexts PropertiesDialog::typed() const
{
    PropertyTexts t;
    t[Property::name] = name_->text().toStdString();
    t[Property::drawing] = drawing_->text().toStdString();
    t[Property::revision] = revision_->text().toStdString();
    t[Property::grade] = grade_->text().toStdString();
    t[Property::stock] = stock_->text().toStdString();
    t[Property::keepOffcut] = std::to_string(keepOffcut_->value());
    t[Property::kerf] = std::to_string(kerf_->value());
    return t;
}

void PropertiesDialog::accepted()
{
    const PropertiesEdit edit = editProperties(doc_.project(), typed());
    if (!edit.settings) {
        emit refused(q(edit.why));
        return;
    }
    doc_.setProperties(*edit.settings);
    accept();
}

}  // namespace vek::ui
