/*
 * Shows the project's settings in a form and, on OK, checks them and hands them to the document in
 * one call. The constructor fills the widgets from the document's project; accepted() reads them
 * back, the text properties through typed() and the rest from their own widgets. Each check that
 * fails emits refused or takes the user's No and returns, so the dialog stays open with what was
 * typed and the document is untouched. A change of standard also looks for bars whose diameter the
 * new one lacks.
 */
#include "ui/properties_dialog.h"

#include <QComboBox>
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
        // The range goes first: a spin box starts at 0 to 99 and clamps, so setting 120 before the
        // range would leave 99.
        s->setRange(rule.low, rule.high);
        s->setValue(value);
        return s;
    };
    keepOffcut_ = spin(Property::keepOffcut, doc_.project().keepOffcut, "propertiesKeepOffcut");
    keepOffcut_->setSuffix(" cm");
    kerf_ = spin(Property::kerf, doc_.project().kerf, "propertiesKerf");
    kerf_->setToolTip("What each cut takes of the bar: 0 for bars sheared, the blade's width for a saw");

    // Which length the plan cuts and the masses weigh, and the shortest bar cut without a warning.
    cutAt_ = new QComboBox;
    cutAt_->setObjectName("propertiesCutAt");
    cutAt_->addItem("the true length", static_cast<int>(CutAt::trueLength));
    cutAt_->addItem("the calculator's length", static_cast<int>(CutAt::calculator));
    // The indexes follow the order of the two addItem calls above; accepted() reads the item's
    // data instead, so only this line depends on that order.
    cutAt_->setCurrentIndex(doc_.project().cutAt == CutAt::trueLength ? 0 : 1);
    cutAt_->setToolTip(
        "The length the stock plan cuts and the masses weigh: along the bent bar's centre line, "
        "or the calculator's sum of its outside legs");
    leastLength_ = new QSpinBox;
    leastLength_->setObjectName("propertiesLeastLength");
    leastLength_->setRange(0, kMaxLeastLength);
    leastLength_->setValue(doc_.project().leastLength);
    leastLength_->setSuffix(" cm");
    leastLength_->setToolTip("A bar cut shorter than this is warned of by its mark; 0 warns of none");

    // The widgets above were made without a parent; adding them to this layout hands them to the
    // dialog, which then deletes them.
    auto* form = new QFormLayout(this);
    // Each label's letter after & is its Alt shortcut and differs from the others in the form,
    // hence K&erf beside &Keep and C&ut beside &Cover.
    form->addRow("&Name", name_);
    form->addRow("&Drawing", drawing_);
    form->addRow("&Revision", revision_);
    form->addRow("&Grade", grade_);
    form->addRow("&Stock lengths (cm)", stock_);
    form->addRow("&Keep offcuts from", keepOffcut_);
    form->addRow("K&erf (mm)", kerf_);
    form->addRow("C&ut at", cutAt_);
    form->addRow("&Least length", leastLength_);
    // The standard and the cover its bent-up bars are bent by.
    standard_ = new QComboBox;
    standard_->setObjectName("propertiesStandard");
    for (const Standard* st : standards()) standard_->addItem(q(std::string(st->name)), q(std::string(st->name)));
    for (int i = 0; i < standard_->count(); ++i) {
        const Standard* st = findStandard(standard_->itemData(i).toString().toStdString());
        standard_->setItemData(i, q(std::string(st->title)), Qt::ToolTipRole);
    }
    standard_->setCurrentIndex(standard_->findData(q(doc_.project().standard)));
    standard_->setToolTip("The standard the bars are sized, bent and weighed by");
    bendCover_ = new QLineEdit(q(bendCoverText(doc_.project().bendCover)));
    bendCover_->setObjectName("propertiesBendCover");
    bendCover_->setPlaceholderText("not given");
    bendCover_->setToolTip(
        "The concrete cover normal to the plane of the bent-up bars' bends, in cm: "
        "the least mandrel of a bent-up bar follows it where the standard says so");
    form->addRow("S&tandard", standard_);
    form->addRow("&Cover at bends (cm)", bendCover_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // OK goes to the checks, not straight to QDialog::accept, which would close the dialog before
    // they ran.
    connect(buttons, &QDialogButtonBox::accepted, this, &PropertiesDialog::accepted);
}

// The spin boxes give their value(), so the " cm" suffix never reaches the text: 50 cm is passed
// as "50". The cut length, least length, standard and cover are not here; accepted() adds them.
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
    PropertiesEdit edit = editProperties(doc_.project(), typed());
    if (!edit.settings) {
        emit refused(q(edit.why));
        return;
    }
    const BendCoverRead cover = readBendCover(bendCover_->text().toStdString());
    if (!cover.why.empty()) {
        emit refused(q(cover.why));
        return;
    }
    edit.settings->bendCover = cover.mm;
    edit.settings->standard = standard_->currentData().toString().toStdString();
    std::vector<SizeLacked> lacked;
    // Sizes are compared only when the standard changes; otherwise lacked stays empty and is
    // passed on so.
    if (edit.settings->standard != doc_.project().standard) {
        const Standard& to = standardOf(*edit.settings);
        lacked = sizesLacked(doc_.project(), to);
        if (!lacked.empty()) {
            QStringList lines;
            bool each = true;
            for (const SizeLacked& l : lacked) {
                // One bar without a nearest size turns this false for good, and the whole change
                // is then refused: there is no partial answer.
                each = each && l.nearest;
                lines.push_back(l.nearest
                                    ? QString("%1: Ø%2 becomes Ø%3").arg(q(l.what)).arg(l.diameter).arg(*l.nearest)
                                    : QString("%1: Ø%2 has no size as large").arg(q(l.what)).arg(l.diameter));
            }
            const QString head = QString("%1 has no size of %2 of the project's bars:")
                                     .arg(q(std::string(to.name)))
                                     .arg(lacked.size() == 1 ? "one" : QString::number(lacked.size()));
            if (!each) {
                emit refused(head + "\n" + lines.join("\n") + "\nThe standard stays " + q(doc_.project().standard) +
                             ".");
                return;
            }
            const QString ask = head + "\n" + lines.join("\n") +
                                "\n\nGive each the nearest size of no smaller section? (No: the standard stays " +
                                q(doc_.project().standard) + ".)";
            // With no askSizes_ set the answer counts as No. Returning leaves the dialog open with
            // the new standard still selected, and the document keeps the old one.
            if (!askSizes_ || !askSizes_(ask)) return;
        }
    }
    // A copy of the checked settings takes the two values typed() does not carry; both come from
    // widgets that limit them, so no text is parsed here.
    Project settings = *edit.settings;
    settings.cutAt = static_cast<CutAt>(cutAt_->currentData().toInt());
    settings.leastLength = leastLength_->value();
    // The one call that changes the document, reached after each check has passed; accept()
    // follows to close the dialog.
    doc_.setProperties(settings, lacked);
    accept();
}

}  // namespace vek::ui
