#include "ui/member_editor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "ui/project_document.h"

namespace vek::ui {

namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

const char* roleCaption(Role r)
{
    switch (r) {
    case Role::bottom: return "Bottom bars";
    case Role::support: return "Support bars";
    case Role::spanTop: return "Span top bars";
    case Role::bent: return "Bent bars";
    }
    return "";
}

BarSet startingBars(Role r)
{
    switch (r) {
    case Role::bottom: return {2, 16};
    case Role::support: return {2, 16};
    case Role::spanTop: return {2, 12};
    case Role::bent: return {1, 16};
    }
    return {};
}

MemberEditor::MemberEditor(ProjectDocument& doc, QWidget* parent) : QWidget(parent), doc_(doc)
{
    auto* form = new QFormLayout(this);
    name_ = new QLineEdit;
    name_->setObjectName("memberName");
    connect(name_, &QLineEdit::editingFinished, this, &MemberEditor::nameEdited);
    form->addRow("&Name", name_);
    count_ = new QSpinBox;
    count_->setObjectName("memberCount");
    count_->setRange(1, kMaxMemberCount);
    count_->setKeyboardTracking(false);
    connect(count_, &QSpinBox::valueChanged, this, [this](int v) {
        const Member* m = shown();
        if (!m || filling_) return;
        Member after = *m;
        after.count = v;
        doc_.setMember(member_, after, QString("Set %1 count to %2").arg(q(m->name)).arg(v),
                       ProjectDocument::Field::count);
    });
    form->addRow("&Members", count_);
    detail_ = new QLabel;
    detail_->setObjectName("memberDetail");
    form->addRow("Detail", detail_);
    buildRoleRows(form);

    auto* buttons = new QGridLayout;
    showInCalculator_ = new QPushButton("S&how in calculator");
    showInCalculator_->setObjectName("showInCalculator");
    updateFromCalculator_ = new QPushButton("&Update from calculator");
    updateFromCalculator_->setObjectName("updateFromCalculator");
    updateFromCalculator_->setToolTip("Takes the beam solved in the calculator: solve it there first");
    duplicate_ = new QPushButton("&Duplicate");
    duplicate_->setObjectName("duplicateMember");
    remove_ = new QPushButton("&Remove");
    remove_->setObjectName("removeMember");
    connect(showInCalculator_, &QPushButton::clicked, this, [this] { emit showInCalculatorRequested(member_); });
    connect(updateFromCalculator_, &QPushButton::clicked, this,
            [this] { emit updateFromCalculatorRequested(member_); });
    connect(duplicate_, &QPushButton::clicked, this, [this] { emit duplicateRequested(member_); });
    connect(remove_, &QPushButton::clicked, this, [this] { emit removeRequested(member_); });
    buttons->addWidget(showInCalculator_, 0, 0);
    buttons->addWidget(updateFromCalculator_, 0, 1);
    buttons->addWidget(duplicate_, 1, 0);
    buttons->addWidget(remove_, 1, 1);
    form->addRow(buttons);
    setMember(-1);
}

// Per bar role: how many bars side by side and their diameter. Only the roles
// of the member's detail show.
void MemberEditor::buildRoleRows(QFormLayout* form)
{
    for (Role r : kRoles) {
        RoleRow& row = roles_[static_cast<std::size_t>(r)];
        row.line = new QWidget;
        auto* h = new QHBoxLayout(row.line);
        h->setContentsMargins(0, 0, 0, 0);
        row.count = new QSpinBox;
        row.count->setObjectName(QString("%1Count").arg(q(std::string(roleKey(r)))));
        row.count->setRange(0, kMaxBarsPerRole);
        row.count->setKeyboardTracking(false);
        row.diameter = new QComboBox;
        row.diameter->setObjectName(QString("%1Diameter").arg(q(std::string(roleKey(r)))));
        for (int d : kBarDiameters) row.diameter->addItem(QString("Ø%1").arg(d), d);
        h->addWidget(row.count);
        h->addWidget(new QLabel("bars of"));
        h->addWidget(row.diameter);
        h->addStretch();
        row.label = new QLabel(roleCaption(r));
        form->addRow(row.label, row.line);
        connect(row.count, &QSpinBox::valueChanged, this, [this, r] { barsEdited(r, false); });
        connect(row.diameter, &QComboBox::currentIndexChanged, this, [this, r] { barsEdited(r, true); });
    }
}

const Member* MemberEditor::shown() const
{
    const auto& members = doc_.project().members;
    return member_ >= 0 && member_ < static_cast<int>(members.size()) ? &members[static_cast<std::size_t>(member_)]
                                                                       : nullptr;
}

void MemberEditor::nameEdited()
{
    const Member* m = shown();
    if (!m || filling_) return;
    const std::string name = name_->text().trimmed().toStdString();
    if (name == m->name) return;
    const auto& members = doc_.project().members;
    const bool taken = std::any_of(members.begin(), members.end(), [&](const Member& o) { return o.name == name; });
    const std::string fault = plainTextFault(name);
    if (name.empty() || taken || !fault.empty()) {
        const QString why = name.empty()    ? QString("A member needs a name.")
                            : !fault.empty() ? QString("The name %1.").arg(q(fault))
                                             : QString("There is already a member named %1.").arg(q(name));
        setMember(member_);
        emit refused(why);
        return;
    }
    Member after = *m;
    after.name = name;
    doc_.setMember(member_, after, QString("Rename %1 to %2").arg(q(m->name), q(name)), ProjectDocument::Field::name);
}

void MemberEditor::barsEdited(Role r, bool diameter)
{
    const Member* m = shown();
    if (!m || filling_) return;
    const RoleRow& row = roles_[static_cast<std::size_t>(r)];
    const BarSet set{row.count->value(), row.diameter->currentData().toInt()};
    Member after = *m;
    after.barsOf(r) = set;
    const QString role = QString(roleCaption(r)).toLower();
    const QString text = diameter ? QString("Set %1 %2 to Ø%3").arg(q(m->name), role).arg(set.diameter)
                                  : QString("Set %1 %2 to %3").arg(q(m->name), role).arg(set.count);
    doc_.setMember(member_, after, text, ProjectDocument::Field::bars, static_cast<int>(r) * 2 + (diameter ? 1 : 0));
}

void MemberEditor::setCalculatorSolved(bool solved)
{
    calculatorSolved_ = solved;
    updateFromCalculator_->setEnabled(shown() && solved);
}

void MemberEditor::setMember(int index)
{
    member_ = index;
    const Member* m = shown();
    if (!m) member_ = -1;
    filling_ = true;
    for (QWidget* w : std::initializer_list<QWidget*>{name_, count_, showInCalculator_, duplicate_, remove_})
        w->setEnabled(m != nullptr);
    updateFromCalculator_->setEnabled(m && calculatorSolved_);
    name_->setText(m ? q(m->name) : QString());
    count_->setValue(m ? m->count : 1);
    detail_->setText(m ? QString("%1 (%2 %3)")
                             .arg(m->detail)
                             .arg(m->texts.spans.size())
                             .arg(m->texts.spans.size() == 1 ? "span" : "spans")
                       : QString());
    for (Role r : kRoles) {
        RoleRow& row = roles_[static_cast<std::size_t>(r)];
        const bool has = m && detailHasRole(m->detail, r);
        row.label->setVisible(has);
        row.line->setVisible(has);
        if (!has) continue;
        const BarSet set = m->barsOf(r).value_or(BarSet{0, startingBars(r).diameter});
        row.count->setValue(set.count);
        row.diameter->setCurrentIndex(row.diameter->findData(set.diameter));
    }
    filling_ = false;
}

}  // namespace vek::ui
