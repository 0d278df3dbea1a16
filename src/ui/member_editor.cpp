/*
 * Shows one member of the project as a form and passes edits on to the document as undo steps.
 * setMember() picks the member and fills the boxes under filling_, so that the signals of filling
 * are not taken for edits. A box's handler fetches the member with shown(), changes a copy and
 * gives the copy to the document. Names, beam sizes and links are checked first; a refusal fills
 * the form again and emits refused(). FlowGrid lays out the beam, link and button boxes in as many
 * columns as the width allows.
 */
#include "ui/member_editor.h"

#include <cctype>
#include <algorithm>
#include <cmath>
#include <map>
#include <span>
#include <string_view>
#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QSpinBox>
#include <QVBoxLayout>

#include "details/solution.h"
#include "input/beam_input.h"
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

// Boxes, each after its label, in as many columns (up to `most`) as the
// width holds: at the pane's narrowest a column of them, never cut, the rows
// laid out in the order the boxes were added.
class FlowGrid : public QWidget {
public:
    // The height is fixed to sizeHint(), which depends on the columns in use; that is why a change
    // of columns has to call updateGeometry().
    explicit FlowGrid(int most) : most_(most) { setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed); }

    // `label` may be null: the box stands alone.
    void add(QWidget* label, QWidget* box)
    {
        if (label) label->setParent(this);
        box->setParent(this);
        // The order of calls is the order on screen, row by row from the left. Both widgets now
        // belong to the grid, which deletes them as its children.
        items_.push_back({label, box});
    }
    int columns() const { return columns_; }
    // Laid out again, once boxes were shown or hidden.
    void relayout()
    {
        place();
        updateGeometry();
    }
    // The width wished for is that of `most_` columns, while the height is that of the columns now
    // in use, so a grid squeezed into fewer columns asks for more height.
    QSize sizeHint() const override { return {measure(most_).width, heightFor(columns_)}; }
    // As narrow as one column: a narrower pane takes the boxes under each other.
    QSize minimumSizeHint() const override { return {measure(1).width, heightFor(columns_)}; }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
    bool event(QEvent* e) override
    {
        // No QLayout manages the children, so the request they post when their size hints change
        // or they come and go is answered here.
        if (e->type() == QEvent::LayoutRequest) {
            place();
            updateGeometry();
        }
        return QWidget::event(e);
    }

private:
    static constexpr int kLabelGap = 6, kColumnGap = 14, kRowGap = 3;
    struct Item {
        QWidget* label;
        QWidget* box;
    };
    struct Widths {
        std::vector<int> label, box;
        int width = 0;
    };
    // The items whose box is not hidden.
    std::vector<Item> shown() const
    {
        std::vector<Item> items;
        for (const Item& it : items_)
            if (!it.box->isHidden()) items.push_back(it);
        return items;
    }
    // Widths for n columns, n at least 1: item i goes to column i % n, and a column is as wide as
    // its widest label plus its widest box. A box counts with at most its maximum width.
    Widths measure(int n) const
    {
        // Hides the member of the same name: from here on items_ is the shown boxes only, so that
        // a hidden box leaves no hole and the ones after it move up.
        const std::vector<Item> items_ = shown();
        Widths w;
        w.label.assign(static_cast<std::size_t>(n), 0);
        w.box.assign(static_cast<std::size_t>(n), 0);
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const std::size_t c = i % static_cast<std::size_t>(n);
            if (items_[i].label) w.label[c] = std::max(w.label[c], items_[i].label->sizeHint().width());
            const QWidget* box = items_[i].box;
            w.box[c] = std::max(w.box[c], std::min(box->sizeHint().width(), box->maximumWidth()));
        }
        // The gap after a label counts only in columns that have one. With labels of 20 and 0 and
        // boxes of 80 and 90 the total is 20 + 6 + 80 + 14 + 90 = 210.
        for (std::size_t c = 0; c < w.box.size(); ++c)
            w.width += (c ? kColumnGap : 0) + w.label[c] + (w.label[c] ? kLabelGap : 0) + w.box[c];
        return w;
    }
    static int rowHeight(const std::vector<Item>& items_, std::size_t first, int n)
    {
        int h = 0;
        for (std::size_t i = first; i < std::min(items_.size(), first + static_cast<std::size_t>(n)); ++i) {
            h = std::max(h, items_[i].box->sizeHint().height());
            if (items_[i].label) h = std::max(h, items_[i].label->sizeHint().height());
        }
        return h;
    }
    int heightFor(int n) const
    {
        const std::vector<Item> items_ = shown();
        int h = 0;
        for (std::size_t first = 0; first < items_.size(); first += static_cast<std::size_t>(n))
            h += (first ? kRowGap : 0) + rowHeight(items_, first, n);
        return h;
    }
    void place()
    {
        // Starts from the most columns each time, so the grid grows back when the pane widens, and
        // stops at one column even if that does not fit. If two columns need 210 and three need
        // 320, a width of 230 gives two.
        int n = most_;
        while (n > 1 && measure(n).width > width()) --n;
        if (n != columns_) {
            columns_ = n;
            updateGeometry();  // as many rows as the columns leave
        }
        Widths w = measure(n);
        const std::vector<Item> items_ = shown();
        // The width to spare widens the boxes alike.
        const int spare = std::max(0, width() - w.width) / n;
        // With 210 needed of 230 in two columns, each box column gains 10. What the division
        // leaves over stays free at the right, and Qt still holds a box to its maximum width.
        for (int& b : w.box) b += spare;
        int y = 0;
        for (std::size_t first = 0; first < items_.size(); first += static_cast<std::size_t>(n)) {
            const int h = rowHeight(items_, first, n);
            int x = 0;
            for (std::size_t c = 0; c < static_cast<std::size_t>(n) && first + c < items_.size(); ++c) {
                const Item& it = items_[first + c];
                if (it.label) {
                    const QSize hint = it.label->sizeHint();
                    it.label->setGeometry(x + w.label[c] - hint.width(), y + (h - hint.height()) / 2, hint.width(),
                                          hint.height());
                }
                x += w.label[c] + (w.label[c] ? kLabelGap : 0);
                const int bh = it.box->sizeHint().height();
                it.box->setGeometry(x, y + (h - bh) / 2, w.box[c], bh);
                x += w.box[c] + kColumnGap;
            }
            y += h + kRowGap;
        }
    }

    std::vector<Item> items_;
    int most_;
    int columns_ = 1;
};

MemberEditor::MemberEditor(ProjectDocument& doc, QWidget* parent) : QWidget(parent), doc_(doc)
{
    // A setting of the project changed (its standard among them): the boxes offer its sizes.
    connect(&doc_, &ProjectDocument::changed, this, [this](int member) {
        if (member < 0) setMember(member_);
    });
    auto* form = new QFormLayout(this);
    name_ = new QLineEdit;
    name_->setObjectName("memberName");
    connect(name_, &QLineEdit::editingFinished, this, &MemberEditor::nameEdited);
    form->addRow("&Name", name_);
    count_ = new QSpinBox;
    count_->setObjectName("memberCount");
    count_->setRange(1, kMaxMemberCount);
    // valueChanged comes when the typing is done, not at each digit: 12 would otherwise set 1
    // first and then 12.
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
    form->addRow(buildBeam());
    buildRoleRows(form);
    form->addRow(buildLinks());

    auto* buttons = new FlowGrid(2);
    buttons->setObjectName("memberButtons");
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
    for (QPushButton* b : {showInCalculator_, updateFromCalculator_, duplicate_, remove_}) buttons->add(nullptr, b);
    form->addRow(buttons);
    // Last, since it writes to the boxes made above; it starts the form empty and disabled.
    setMember(-1);
}

// Turns what was typed into a length in plain digits with a point, or nullopt when it is none. The
// text is kept rather than turned into a number and back, so "400.0" stays "400.0". Zero passes
// only with zeroTaken, and kMaxLength itself is still taken.
std::optional<std::string> beamLength(const QString& typed, bool zeroTaken)
{
    QString t = typed.trimmed();
    const QString point = QLocale().decimalPoint();
    if (point != "." && t.count(point) == 1 && !t.contains('.')) t.replace(point, ".");
    // Digits, with at most one point and digits after it: signs, exponents, ".5" and "5." are
    // turned away, as is an empty box.
    static const QRegularExpression plain("^[0-9]+(\\.[0-9]+)?$");
    if (!plain.match(t).hasMatch()) return std::nullopt;
    const double v = t.toDouble();
    if (v > kMaxLength || (v <= 0 && !(zeroTaken && v == 0))) return std::nullopt;
    return t.toStdString();
}

// The member's beam: a box for each span, each support, the splice and, for a
// bent-bar detail, the depth, each after the name the calculator gives it.
QGroupBox* MemberEditor::buildBeam()
{
    BeamBoxes& b = beam_;
    b.group = new QGroupBox("Beam (cm)");
    b.group->setObjectName("beam");
    b.group->setToolTip("The member's spans, supports, splice and depth, in cm; the calculator's boxes take the same");
    auto* v = new QVBoxLayout(b.group);
    v->setContentsMargins(6, 2, 6, 2);
    // Each box carries its kind and index into beamEdited(), which finds the text it stands for by
    // them. editingFinished comes on Enter and when the focus leaves, not at each key.
    const auto box = [this](const QString& name, const QString& tip, BeamBox which, int index) {
        auto* e = new QLineEdit;
        e->setObjectName(name);
        e->setToolTip(tip);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance("100000.0") + 16);
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance("1000.0") + 12);
        connect(e, &QLineEdit::editingFinished, this, [this, which, index] { beamEdited(which, index); });
        return e;
    };
    b.spans = new FlowGrid(4);
    b.spans->setObjectName("beamSpans");
    // Boxes are made for the most spans a beam can have, and below for one support more than that;
    // showBeam() shows those the member uses.
    for (int i = 0; i < kMaxSpans; ++i) {
        b.span.push_back(
            box(QString("beamSpan%1").arg(i + 1), "A span's length, support face to face", BeamBox::span, i));
        b.spanLabel.push_back(new QLabel(QString("L%1").arg(i + 1)));
        b.spans->add(b.spanLabel.back(), b.span.back());
    }
    b.supports = new FlowGrid(4);
    b.supports->setObjectName("beamSupports");
    for (int i = 0; i <= kMaxSpans; ++i) {
        b.support.push_back(box(QString("beamSupport%1").arg(i + 1), "A support's width", BeamBox::support, i));
        b.supportLabel.push_back(new QLabel(QString("X%1").arg(i + 1)));
        b.supports->add(b.supportLabel.back(), b.support.back());
    }
    b.rest = new FlowGrid(2);
    b.rest->setObjectName("beamRest");
    b.splice = box("beamSplice", "The lap of the bars at a splice", BeamBox::splice, 0);
    b.rest->add(new QLabel("Splice"), b.splice);
    b.depth = box("beamDepth", "The beam's depth, which bends its bent bars", BeamBox::depth, 0);
    b.depthLabel = new QLabel("Depth");
    b.rest->add(b.depthLabel, b.depth);
    v->addWidget(b.spans);
    v->addWidget(b.supports);
    v->addWidget(b.rest);
    return b.group;
}

// Checks and stores one box of the beam. The new text goes into a copy of the member, which must
// still solve and leave its links without fault; otherwise the box gets its old text back and the
// reason goes out as refused(). `index` counts spans or supports from 0 and means nothing for the
// splice and the depth.
void MemberEditor::beamEdited(BeamBox which, int index)
{
    const Member* m = shown();
    if (!m || filling_) return;
    Member after = *m;
    // A reference into the copy, so that writing through `text` below changes `after` as well.
    BeamTexts& t = after.texts;
    const auto at = [index](std::vector<std::string>& v) -> std::string* {
        return index >= 0 && index < static_cast<int>(v.size()) ? &v[static_cast<std::size_t>(index)] : nullptr;
    };
    std::string* text = nullptr;
    QLineEdit* box = nullptr;
    QString place;
    switch (which) {
    case BeamBox::span:
        text = at(t.spans);
        box = beam_.span[static_cast<std::size_t>(index)];
        place = QString("span L%1").arg(index + 1);
        break;
    case BeamBox::support:
        text = at(t.supports);
        box = beam_.support[static_cast<std::size_t>(index)];
        place = QString("support X%1").arg(index + 1);
        break;
    case BeamBox::splice:
        text = &t.splice;
        box = beam_.splice;
        place = "splice";
        break;
    case BeamBox::depth:
        text = &t.depth;
        box = beam_.depth;
        place = "depth";
        break;
    }
    if (!text || !box) return;
    const QString typed = box->text();
    // Leaving a box untouched also finishes its editing; that is no step. The comparison is of
    // text, so 400 changed to 400.0 does count.
    if (typed.trimmed() == q(*text)) return;
    const QString name = q(m->name);
    const bool zeroTaken = which == BeamBox::support || which == BeamBox::splice;
    const std::optional<std::string> value = beamLength(typed, zeroTaken);
    QString why;
    if (!value) {
        why = QString("The %1 of %2 is a plain number of cm %3 up to %4 (such as 412.5), not %5.")
                  .arg(place, name, zeroTaken ? "from 0" : "above 0")
                  .arg(kMaxLength)
                  .arg(q(vek::quoted(typed.toStdString())));
    } else {
        *text = *value;
        // t already holds the new value here. The links are tried only when the beam solves, and
        // the solution itself is not kept: this is a test of the copy.
        if (const SolveResult solved = solveBeam(t, after.detail, false); !solved.ok())
            why = QString("The %1 of %2: %3").arg(place, name, q(refusalMessage(solved.refusal)));
        else if (const std::optional<LinkFault> fault = linkFault(after, standardOf(doc_.project())))
            why =
                QString("The %1 of %2: with it, its links (%3) %4.").arg(place, name, q(fault->where), q(fault->what));
    }
    if (!why.isEmpty()) {
        setMember(member_);  // the box as it was
        emit refused(why);
        return;
    }
    doc_.setMember(member_, after, QString("Set %1 %2 to %3 cm").arg(name, place, q(*value)),
                   ProjectDocument::Field::beam);
}

// Fills the beam boxes from the member; null shows a default BeamTexts in a disabled group. A beam
// of three spans shows L1 to L3, and the span boxes beyond are hidden and cleared.
void MemberEditor::showBeam(const Member* m)
{
    BeamBoxes& b = beam_;
    b.group->setEnabled(m != nullptr);
    const BeamTexts none;
    const BeamTexts& t = m ? m->texts : none;
    for (std::size_t i = 0; i < b.span.size(); ++i) {
        const bool has = i < t.spans.size();
        b.span[i]->setVisible(has);
        b.spanLabel[i]->setVisible(has);
        b.span[i]->setText(has ? q(t.spans[i]) : QString());
    }
    for (std::size_t i = 0; i < b.support.size(); ++i) {
        const bool has = i < t.supports.size();
        b.support[i]->setVisible(has);
        b.supportLabel[i]->setVisible(has);
        b.support[i]->setText(has ? q(t.supports[i]) : QString());
    }
    b.splice->setText(q(t.splice));
    // A straight-bar detail reads no depth: its links' section is set with the links.
    const bool depth = m && isBentDetail(m->detail);
    b.depth->setVisible(depth);
    b.depthLabel->setVisible(depth);
    b.depth->setText(q(t.depth));
    // After the hiding and showing above, since the grids lay out only what is not hidden.
    for (FlowGrid* g : {b.spans, b.supports, b.rest}) g->relayout();
}

// The boxes are children and go in the destructor of the base class, after this class's own
// members; a slot called then would use what is gone.
MemberEditor::~MemberEditor()
{
    // A box losing the focus as the window goes finishes its editing: nothing
    // here hears it any more.
    for (QObject* box : findChildren<QObject*>()) box->disconnect(this);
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
        // A first list; fillSizes() replaces it with the sizes of the project's standard when they
        // differ.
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

namespace {

// A box of one decimal, in cm.
QDoubleSpinBox* cmBox(const QString& name, double lo, double hi, const char* unit, const char* tip)
{
    auto* b = new QDoubleSpinBox;
    b->setObjectName(name);
    b->setRange(lo, hi);
    b->setDecimals(1);
    b->setSuffix(QString(" ") + unit);
    b->setKeyboardTracking(false);
    if (*tip) b->setToolTip(tip);
    return b;
}

// "linksSpacing", "linksZoneLength": the box of a row, named after its key
// within the links or within their end zones.
QString boxName(const LinkField& f)
{
    QString key = f.key;
    key = key.mid(key.lastIndexOf('.') + 1);
    key[0] = key[0].toUpper();
    return QString("links%1%2").arg(f.given == LinkGiven::endZone ? "Zone" : "", key);
}

// The box a row is typed into: a list of its choices, or a number in its range.
QWidget* linkBox(const LinkField& f)
{
    switch (f.kind) {
    case LinkKind::diameter:
    case LinkKind::choice: {
        auto* c = new QComboBox;
        c->setObjectName(boxName(f));
        if (f.kind == LinkKind::diameter)
            for (int d : kBarDiameters) c->addItem(QString("Ø%1").arg(d), d);
        for (const LinkChoice& choice : f.choices) c->addItem(choice.caption, choice.value);
        if (*f.tip) c->setToolTip(f.tip);
        return c;
    }
    case LinkKind::wholeMm: {
        auto* b = new QSpinBox;
        b->setObjectName(boxName(f));
        const bool optional = f.given == LinkGiven::optional;
        // An optional value gets one more step below its lowest, and Qt shows the special text at
        // a box's minimum. With a lowest of 1 the box goes down to 0 and there reads as f.none.
        b->setRange(static_cast<int>(f.lo) - (optional ? 1 : 0), static_cast<int>(f.hi));
        b->setSuffix(QString(" ") + f.unit);
        if (optional) b->setSpecialValueText(f.none);
        b->setKeyboardTracking(false);
        if (*f.tip) b->setToolTip(f.tip);
        return b;
    }
    case LinkKind::length:
    case LinkKind::spacing: break;
    }
    // Above the lowest: the least the box's one decimal holds above it.
    return cmBox(boxName(f), f.lo + (f.aboveLo ? 0.1 : 0), f.hi, f.unit, f.tip);
}

// The value in a row's box, as typed: a length to its one decimal.
double boxValue(const QWidget* box)
{
    // A list gives the data of the chosen item, not its index; with nothing chosen that is 0.
    if (const auto* c = qobject_cast<const QComboBox*>(box)) return c->currentData().toInt();
    if (const auto* d = qobject_cast<const QDoubleSpinBox*>(box)) return std::round(d->value() * 10) / 10;
    if (const auto* i = qobject_cast<const QSpinBox*>(box)) return i->value();
    return 0;
}

// A diameter box holds the sizes of the project's standard, filled again when the standard changes.
void fillSizes(QComboBox* c, const Standard& standard)
{
    // Compared first, since clearing the list loses the choice. After a refill the box stands at
    // the first size, so callers set the value next, as showLinks() and setMember() do.
    bool same = c->count() == static_cast<int>(standard.sizes.size());
    for (int i = 0; same && i < c->count(); ++i)
        same = c->itemData(i).toInt() == standard.sizes[static_cast<std::size_t>(i)].diameter;
    if (same) return;
    // clear() and addItem() move the current index, and that would reach the edit handlers as a
    // change made by hand.
    const QSignalBlocker quiet(c);
    c->clear();
    for (const BarSize& size : standard.sizes) c->addItem(QString("Ø%1").arg(size.diameter), size.diameter);
}

void showValue(QWidget* box, double v)
{
    if (auto* c = qobject_cast<QComboBox*>(box)) c->setCurrentIndex(c->findData(static_cast<int>(v)));
    if (auto* d = qobject_cast<QDoubleSpinBox*>(box)) d->setValue(v);
    if (auto* i = qobject_cast<QSpinBox*>(box)) i->setValue(static_cast<int>(v));
}

// "12.5" for a value typed in a box of one decimal.
QString number(double v) { return QString::fromStdString(shortestText(std::round(v * 10) / 10)); }

// A row's value as an undo step says it: "16 cm", "135°", "Ø8", "the least".
QString valueText(const LinkField& f, double v)
{
    if (f.given == LinkGiven::optional && v == 0) return QString("the %1").arg(f.none);
    if (f.kind == LinkKind::diameter) return QString("Ø%1").arg(number(v));
    // A unit that starts with a letter is set off by a space; one such as the degree sign is not.
    // The cast is needed because isalpha() must not be given a negative char.
    const bool word = std::isalpha(static_cast<unsigned char>(*f.unit));
    return number(v) + (word ? " " : "") + f.unit;
}

// The box a refusal names, as the group labels it.
QString linkPlace(const std::string& where)
{
    if (where == "depth") return "Depth";
    constexpr std::string_view kIn = "links.";
    if (where.starts_with(kIn))
        if (const LinkField* f = linkField(std::string_view(where).substr(kIn.size()))) return f->caption;
    return "Links";
}

}  // namespace

// The member's links: on or off, the bar and its hooks, the section it is bent
// to, and how far apart the links stand, each value a box built from its row
// of linkFields(). Every field is one undo step.
QGroupBox* MemberEditor::buildLinks()
{
    LinkBoxes& l = links_;
    l.group = new QGroupBox("&Links");
    l.group->setObjectName("links");
    l.group->setCheckable(true);
    l.group->setToolTip("Closed links (stirrups) in every bay, scheduled as marks of their own");
    // The depth is no row of linkFields(): it lives in the member's texts with the beam's sizes,
    // so it has its own box and its own case in linksEdited().
    l.depth = cmBox("linksDepth", 1, kMaxLinkCm, "cm",
                    "The section's depth; a bent-bar detail's depth is the beam's, set in the calculator");
    l.zone = new QCheckBox("End &zones");
    l.zone->setObjectName("linksZone");
    l.zone->setToolTip("Links closer together at both ends of every bay");

    // Four rows: the bar, the section, the spacing, the zones. Shown only for a member
    // with links; without, the group is its check box alone.
    auto* outer = new QVBoxLayout(l.group);
    outer->setContentsMargins(6, 2, 6, 2);
    // Three columns where the pane is wide enough, in the rows the fields name; fewer where it is not.
    auto* grid = new FlowGrid(3);
    grid->setObjectName("linksFields");
    l.fields = grid;
    outer->addWidget(l.fields);
    // A map, so that the boxes come out sorted by row and then column whatever order they are put
    // in. FlowGrid uses only that order; it does not keep a gap for a place left out.
    std::map<std::pair<int, int>, std::pair<QWidget*, QWidget*>> at;  // (row, column): the label and the box
    const auto put = [&at](int row, int column, const QString& label, QWidget* w) {
        QLabel* caption = label.isEmpty() ? nullptr : new QLabel(label);
        at[{row, column}] = {caption, w};
    };
    put(1, 0, "Depth", l.depth);
    // kLinksOn, kLinksDepth and kLinksZone mark the three boxes without a row; the other values
    // sent are indexes into linkFields().
    connect(l.group, &QGroupBox::toggled, this, [this] { linksEdited(kLinksOn); });
    connect(l.depth, &QDoubleSpinBox::valueChanged, this, [this] { linksEdited(kLinksDepth); });
    connect(l.zone, &QCheckBox::toggled, this, [this] { linksEdited(kLinksZone); });
    const std::span<const LinkField> fields = linkFields();
    // Turned true by the first end-zone row, which gets the check box in place of a label;
    // std::exchange() hands back the old value, so later rows keep their own.
    bool zonePut = false;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const LinkField& f = fields[i];
        QWidget* box = linkBox(f);
        // l.boxes[i] belongs to fields[i]; linksEdited() and showLinks() rely on the two running
        // side by side.
        l.boxes.push_back(box);
        put(f.row, f.column, f.label, box);
        // The end zones' check box stands before their first value.
        if (f.given == LinkGiven::endZone && !std::exchange(zonePut, true)) at[{f.row, f.column}].first = l.zone;
        const int field = static_cast<int>(i);
        // Just one of the three casts below succeeds, by the kind of box linkBox() made. The
        // lambda drops the new value; linksEdited() reads it from the box.
        const auto edited = [this, field] { linksEdited(field); };
        if (auto* c = qobject_cast<QComboBox*>(box)) connect(c, &QComboBox::currentIndexChanged, this, edited);
        if (auto* d = qobject_cast<QDoubleSpinBox*>(box)) connect(d, &QDoubleSpinBox::valueChanged, this, edited);
        if (auto* n = qobject_cast<QSpinBox*>(box)) connect(n, &QSpinBox::valueChanged, this, edited);
    }
    for (const auto& [where, item] : at) grid->add(item.first, item.second);
    return l.group;
}

// Applies one change to a copy of the member, checks the copy as a whole and stores it. `field` is
// kLinksOn, kLinksDepth, kLinksZone or an index into linkFields().
void MemberEditor::linksEdited(int field)
{
    const Member* m = shown();
    if (!m || filling_) return;
    const LinkBoxes& b = links_;
    const QString name = q(m->name);
    Member after = *m;
    QString text;
    const std::span<const LinkField> fields = linkFields();
    if (field == kLinksOn) {
        if (b.group->isChecked()) {
            after = withLinks(after);
            text = QString("Add links to %1").arg(name);
        } else {
            after.links.reset();
            text = QString("Remove the links of %1").arg(name);
        }
    } else if (field == kLinksDepth) {
        after.texts.depth = number(b.depth->value()).toStdString();
        text = QString("Set %1 depth to %2 cm").arg(name, number(b.depth->value()));
    } else {
        if (!after.links) return;
        Links& l = *after.links;
        if (field == kLinksZone) {
            if (b.zone->isChecked()) {
                l.endZone = startingEndZone(l);
                text = QString("Add end zones to %1 links").arg(name);
            } else {
                l.endZone.reset();
                text = QString("Remove the end zones of %1 links").arg(name);
            }
        } else {
            if (field < 0 || field >= static_cast<int>(fields.size())) return;
            const LinkField& f = fields[static_cast<std::size_t>(field)];
            if (!f.applies(l)) return;
            setLinkValue(l, f, boxValue(b.boxes[static_cast<std::size_t>(field)]));
            // Read back from the links, so the step names the value that was stored rather than
            // the one in the box.
            text = QString("Set %1 %2 %3").arg(name, f.step, valueText(f, f.at.value(l)));
        }
    }
    if (const std::optional<LinkFault> fault = linkFault(after, standardOf(doc_.project()))) {
        setMember(member_);
        emit refused(QString("%1 of %2's links: %3.").arg(linkPlace(fault->where), name, q(fault->what)));
        return;
    }
    // Links on or off, end zones on or off, are steps of their own; a value typed
    // again into the same box merges with the step before.
    const bool toggle = field == kLinksOn || field == kLinksZone;
    // The depth has no index, so it takes the one past the last row: with 10 rows these have 0 to
    // 9 and the depth 10. Sharing a number would mix its steps with those of another box.
    const int box = field == kLinksDepth ? static_cast<int>(fields.size()) : field;
    doc_.setMember(member_, after, text, toggle ? ProjectDocument::Field::whole : ProjectDocument::Field::links, box);
}

// Fills the link boxes, from a default Links when the member has none, so that hidden boxes do not
// keep the values of the member before. setChecked() and the rest raise signals, so this has to
// run under filling_.
void MemberEditor::showLinks(const Member* m)
{
    LinkBoxes& b = links_;
    const Links l = m && m->links ? *m->links : Links{};
    b.group->setEnabled(m != nullptr);
    b.group->setChecked(m && m->links);
    b.fields->setVisible(m && m->links);
    const double depth = m ? textValue(m->texts.depth) : 0;
    // A depth text that is no finite number shows as the box's lowest, 1, because the box lifts 0
    // into its range. The member's text is not touched.
    b.depth->setValue(std::isfinite(depth) ? depth : 0);
    // A bent-bar detail's depth bends its bars too: the calculator sets it.
    b.depth->setReadOnly(m && isBentDetail(m->detail));
    b.zone->setChecked(l.endZone.has_value());
    const std::span<const LinkField> fields = linkFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].kind == LinkKind::diameter)
            fillSizes(qobject_cast<QComboBox*>(b.boxes[i]), standardOf(doc_.project()));
        showValue(b.boxes[i], fields[i].at.value(l));
        b.boxes[i]->setEnabled(fields[i].applies(l));
    }
}

// The member on show, or null for -1 or an index past the end. The pointer goes into the project's
// vector, so it must not be used after the document has changed.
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

// Stores one role's bars. The whole BarSet is read from the two boxes, though only one of them
// changed; unlike names and links, it is not checked here.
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
    // One number for each box, so that the count and the diameter stay apart: a role value of 2
    // gives 4 for the count and 5 for the diameter.
    doc_.setMember(member_, after, text, ProjectDocument::Field::bars, static_cast<int>(r) * 2 + (diameter ? 1 : 0));
}

// Kept as well as shown, since setMember() has to set the button again for the next member.
void MemberEditor::setCalculatorSolved(bool solved)
{
    calculatorSolved_ = solved;
    updateFromCalculator_->setEnabled(shown() && solved);
}

// Shows the member at `index`, or an empty disabled form when there is none. Handlers also call it
// with member_ to put back what a refused edit changed.
void MemberEditor::setMember(int index)
{
    member_ = index;
    const Member* m = shown();
    if (!m) member_ = -1;
    // From here to the end the boxes' signals are ignored; an early return in between would leave
    // filling_ set and later edits unheard.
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
        // A role the member has no bars for shows 0 bars of that role's starting diameter; nothing
        // is stored until a box is changed.
        const BarSet set = m->barsOf(r).value_or(BarSet{0, startingBars(r).diameter});
        // The sizes come before the choice: findData() looks in the list just filled, and a
        // diameter the standard lacks leaves nothing chosen.
        fillSizes(row.diameter, standardOf(doc_.project()));
        row.count->setValue(set.count);
        row.diameter->setCurrentIndex(row.diameter->findData(set.diameter));
    }
    showBeam(m);
    showLinks(m);
    filling_ = false;
}

}  // namespace vek::ui
