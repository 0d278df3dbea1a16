#include "ui/member_editor.h"

#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "render/qt_text.h"
#include "ui/project_document.h"

namespace vek::ui {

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
    form->addRow("Mem&bers", count_);  // Alt+M is the Member menu
    detail_ = new QLabel;
    detail_->setObjectName("memberDetail");
    form->addRow("Detail", detail_);
    buildRoleRows(form);
    form->addRow(buildLinks());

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

// The member's links: on or off, the bar and its hooks, the section it is bent
// to, and how far apart the links stand. Every field is one undo step.
QGroupBox* MemberEditor::buildLinks()
{
    LinkBoxes& l = links_;
    l.group = new QGroupBox("&Links");
    l.group->setObjectName("links");
    l.group->setCheckable(true);
    l.group->setToolTip("Closed links (stirrups) in every bay, scheduled as marks of their own");
    const auto cm = [](const char* name, double lo, const char* tip) {
        auto* b = new QDoubleSpinBox;
        b->setObjectName(name);
        b->setRange(lo, kMaxLinkCm);
        b->setDecimals(1);
        b->setSuffix(" cm");
        b->setKeyboardTracking(false);
        b->setToolTip(tip);
        return b;
    };
    const auto combo = [](const char* name, std::initializer_list<std::pair<QString, int>> items) {
        auto* c = new QComboBox;
        c->setObjectName(name);
        for (const auto& [text, value] : items) c->addItem(text, value);
        return c;
    };
    l.diameter = new QComboBox;
    l.diameter->setObjectName("linksDiameter");
    for (int d : kBarDiameters) l.diameter->addItem(QString("Ø%1").arg(d), d);
    l.hook = combo("linksHook", {{"135° hooks", 135}, {"90° ends", 90}});
    l.legs = combo("linksLegs", {{"2 legs", 2}, {"4 legs", 4}});
    l.depth = cm("linksDepth", 1,
                 "The section's depth; a bent-bar detail's depth is the beam's, set in the calculator");
    l.width = cm("linksWidth", 1, "The section's width");
    l.cover = cm("linksCover", 0, "Concrete cover to the links");
    l.innerWidth = cm("linksInnerWidth", 1, "Four legs: the inner link's outside width");
    l.spacing = cm("linksSpacing", 0.1, "The largest space between links");
    l.firstAt = cm("linksFirstAt", 0, "The first link's distance from the support face");
    l.zone = new QCheckBox("End &zones");
    l.zone->setObjectName("linksZone");
    l.zone->setToolTip("Links closer together at both ends of every bay");
    l.zoneLength = cm("linksZoneLength", 0.1, "How long each end zone is, from the first link");
    l.zoneSpacing = cm("linksZoneSpacing", 0.1, "The largest space between links in the end zones");
    l.hookLength = new QSpinBox;
    l.hookLength->setObjectName("linksHookLength");
    l.hookLength->setRange(0, kMaxHookLength);
    l.hookLength->setSuffix(" mm");
    l.hookLength->setSpecialValueText("least");
    l.hookLength->setKeyboardTracking(false);
    l.hookLength->setToolTip("The straight end after each hook, when longer than the least the hook needs");

    // Four rows: the bar, the section, the spacing, the zones. Shown only for a member
    // with links; without, the group is its check box alone.
    auto* outer = new QVBoxLayout(l.group);
    outer->setContentsMargins(6, 2, 6, 2);
    l.fields = new QWidget;
    outer->addWidget(l.fields);
    auto* grid = new QGridLayout(l.fields);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(3);
    const auto put = [grid](int row, int column, const QString& label, QWidget* w) {
        if (!label.isEmpty()) grid->addWidget(new QLabel(label), row, column * 2, Qt::AlignRight);
        grid->addWidget(w, row, column * 2 + 1);
    };
    put(0, 0, "Bar", l.diameter);
    put(0, 1, "", l.hook);
    put(0, 2, "", l.legs);
    put(1, 0, "Depth", l.depth);
    put(1, 1, "Width", l.width);
    put(1, 2, "Cover", l.cover);
    put(2, 0, "Spacing", l.spacing);
    put(2, 1, "First at", l.firstAt);
    put(2, 2, "Inner", l.innerWidth);
    grid->addWidget(l.zone, 3, 0, Qt::AlignRight);
    grid->addWidget(l.zoneLength, 3, 1);
    put(3, 1, "at", l.zoneSpacing);
    put(3, 2, "Hook end", l.hookLength);

    using F = LinkField;
    connect(l.group, &QGroupBox::toggled, this, [this] { linksEdited(F::on); });
    connect(l.zone, &QCheckBox::toggled, this, [this] { linksEdited(F::zone); });
    for (auto [box, field] : {std::pair{l.diameter, F::diameter}, {l.hook, F::hook}, {l.legs, F::legs}})
        connect(box, &QComboBox::currentIndexChanged, this, [this, field] { linksEdited(field); });
    for (auto [box, field] : {std::pair{l.depth, F::depth},
                              {l.width, F::width},
                              {l.cover, F::cover},
                              {l.innerWidth, F::innerWidth},
                              {l.spacing, F::spacing},
                              {l.firstAt, F::firstAt},
                              {l.zoneLength, F::zoneLength},
                              {l.zoneSpacing, F::zoneSpacing}})
        connect(box, &QDoubleSpinBox::valueChanged, this, [this, field] { linksEdited(field); });
    connect(l.hookLength, &QSpinBox::valueChanged, this, [this] { linksEdited(F::hookLength); });
    return l.group;
}

namespace {

// "12.5" for a value typed in a box of one decimal.
QString number(double v) { return QString::fromStdString(shortestText(std::round(v * 10) / 10)); }

// The box a refusal names, as the group labels it.
QString linkPlace(const std::string& where)
{
    static const std::pair<const char*, const char*> places[] = {{"depth", "Depth"},
                                                                 {"links.spacing", "Spacing"},
                                                                 {"links.endZone.spacing", "End zone spacing"},
                                                                 {"links.innerWidth", "Inner"},
                                                                 {"links.hookLength", "Hook end"},
                                                                 {"links.endZone.length", "End zone length"},
                                                                 {"links.diameter", "Bar"}};
    for (const auto& [key, caption] : places)
        if (where == key) return caption;
    return "Links";
}

}  // namespace

void MemberEditor::linksEdited(LinkField field)
{
    const Member* m = shown();
    if (!m || filling_) return;
    const LinkBoxes& b = links_;
    const QString name = q(m->name);
    Member after = *m;
    QString text;
    const auto cmValue = [](const QDoubleSpinBox* box) { return std::round(box->value() * 10) / 10; };
    if (field == LinkField::on) {
        if (b.group->isChecked()) {
            after = withLinks(after);
            text = QString("Add links to %1").arg(name);
        } else {
            after.links.reset();
            text = QString("Remove the links of %1").arg(name);
        }
    } else if (field == LinkField::depth) {
        after.texts.depth = number(b.depth->value()).toStdString();
        text = QString("Set %1 depth to %2 cm").arg(name, number(b.depth->value()));
    } else {
        if (!after.links) return;
        Links& l = *after.links;
        switch (field) {
        case LinkField::diameter:
            l.diameter = b.diameter->currentData().toInt();
            text = QString("Set %1 links to Ø%2").arg(name).arg(l.diameter);
            break;
        case LinkField::hook:
            l.hook = b.hook->currentData().toInt();
            text = QString("Set %1 link hooks to %2°").arg(name).arg(l.hook);
            break;
        case LinkField::legs:
            setLinkLegs(l, b.legs->currentData().toInt());
            text = QString("Set %1 links to %2 legs").arg(name).arg(l.legs);
            break;
        case LinkField::width:
            l.width = cmValue(b.width);
            text = QString("Set %1 link width to %2 cm").arg(name, number(l.width));
            break;
        case LinkField::cover:
            l.cover = cmValue(b.cover);
            text = QString("Set %1 link cover to %2 cm").arg(name, number(l.cover));
            break;
        case LinkField::innerWidth:
            l.innerWidth = cmValue(b.innerWidth);
            text = QString("Set %1 inner link width to %2 cm").arg(name, number(l.innerWidth));
            break;
        case LinkField::spacing:
            l.spacing = cmValue(b.spacing);
            text = QString("Set %1 link spacing to %2 cm").arg(name, number(l.spacing));
            break;
        case LinkField::firstAt:
            l.firstAt = cmValue(b.firstAt);
            text = QString("Set %1 first link at %2 cm").arg(name, number(l.firstAt));
            break;
        case LinkField::zone:
            if (b.zone->isChecked()) {
                l.endZone = startingEndZone(l);
                text = QString("Add end zones to %1 links").arg(name);
            } else {
                l.endZone.reset();
                text = QString("Remove the end zones of %1 links").arg(name);
            }
            break;
        case LinkField::zoneLength:
            if (!l.endZone) return;
            l.endZone->length = cmValue(b.zoneLength);
            text = QString("Set %1 end zones to %2 cm").arg(name, number(l.endZone->length));
            break;
        case LinkField::zoneSpacing:
            if (!l.endZone) return;
            l.endZone->spacing = cmValue(b.zoneSpacing);
            text = QString("Set %1 end zone spacing to %2 cm").arg(name, number(l.endZone->spacing));
            break;
        case LinkField::hookLength:
            l.hookLength = b.hookLength->value() > 0 ? std::optional<int>(b.hookLength->value()) : std::nullopt;
            text = l.hookLength ? QString("Set %1 hook ends to %2 mm").arg(name).arg(*l.hookLength)
                                : QString("Set %1 hook ends to the least").arg(name);
            break;
        default: return;
        }
    }
    if (const std::optional<LinkFault> fault = linkFault(after)) {
        setMember(member_);
        emit refused(QString("%1 of %2's links: %3.").arg(linkPlace(fault->where), name, q(fault->what)));
        return;
    }
    // Links on or off, end zones on or off, are steps of their own; a value typed
    // again into the same box merges with the step before.
    const bool toggle = field == LinkField::on || field == LinkField::zone;
    doc_.setMember(member_, after, text, toggle ? ProjectDocument::Field::whole : ProjectDocument::Field::links,
                   static_cast<int>(field));
}

void MemberEditor::showLinks(const Member* m)
{
    LinkBoxes& b = links_;
    const Links l = m && m->links ? *m->links : Links{};
    b.group->setEnabled(m != nullptr);
    b.group->setChecked(m && m->links);
    b.fields->setVisible(m && m->links);
    b.diameter->setCurrentIndex(b.diameter->findData(l.diameter));
    b.hook->setCurrentIndex(b.hook->findData(l.hook));
    b.legs->setCurrentIndex(b.legs->findData(l.legs));
    const double depth = m ? textValue(m->texts.depth) : 0;
    b.depth->setValue(std::isfinite(depth) ? depth : 0);
    // A bent-bar detail's depth bends its bars too: the calculator sets it.
    b.depth->setReadOnly(m && isBentDetail(m->detail));
    b.width->setValue(l.width);
    b.cover->setValue(l.cover);
    b.innerWidth->setValue(l.innerWidth);
    b.innerWidth->setEnabled(l.legs == 4);
    b.spacing->setValue(l.spacing);
    b.firstAt->setValue(l.firstAt);
    b.zone->setChecked(l.endZone.has_value());
    const LinkZone zone = l.endZone.value_or(LinkZone{});
    b.zoneLength->setValue(zone.length);
    b.zoneSpacing->setValue(zone.spacing);
    b.zoneLength->setEnabled(l.endZone.has_value());
    b.zoneSpacing->setEnabled(l.endZone.has_value());
    b.hookLength->setValue(l.hookLength.value_or(0));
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
    const std::optional<Schedule>& s = doc_.schedule();
    const std::vector<MemberMark> marks = s ? memberMarks(*s) : std::vector<MemberMark>{};
    if (const std::string why = memberNameFault(doc_.project(), member_, name, s ? &marks : nullptr); !why.empty()) {
        setMember(member_);
        emit refused(q(why));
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
        // A beam of one span has no inner support, and so no support bars.
        const bool has = m && detailHasRole(m->detail, r) && (r != Role::support || m->texts.spans.size() > 1);
        row.label->setVisible(has);
        row.line->setVisible(has);
        if (!has) continue;
        const BarSet set = m->barsOf(r).value_or(BarSet{0, startingBars(r).diameter});
        row.count->setValue(set.count);
        row.diameter->setCurrentIndex(row.diameter->findData(set.diameter));
    }
    showLinks(m);
    filling_ = false;
}

}  // namespace vek::ui
