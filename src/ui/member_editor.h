// The current member's name, count, beam (its spans, supports, splice and
// depth) and bars per role, each change one named undo step of the document;
// and the buttons that carry a member to and from the calculator.
#pragma once

#include <QWidget>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "project/member_rules.h"
#include "project/project.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace vek::ui {

class FlowGrid;
class ProjectDocument;

// What a box of a member's beam takes: a plain decimal number of cm ("412.5",
// or with the locale's decimal separator "412,5"), above 0 (a support or the
// splice may be 0) up to 100000; the text as the project keeps it ("412.5"),
// or none.
std::optional<std::string> beamLength(const QString& typed, bool zeroTaken);

class MemberEditor : public QWidget {
    Q_OBJECT
public:
    explicit MemberEditor(ProjectDocument& doc, QWidget* parent = nullptr);
    ~MemberEditor() override;

    int member() const { return member_; }
    // Shows member `index` (-1: none) as the document holds it.
    void setMember(int index);
    // Whether the calculator holds a solved beam to update the member from.
    void setCalculatorSolved(bool solved);

signals:
    void showInCalculatorRequested(int member);
    void updateFromCalculatorRequested(int member);
    void duplicateRequested(int member);
    void removeRequested(int member);
    // Something the user typed could not be taken: what and why.
    void refused(const QString& why);

private:
    void buildRoleRows(QFormLayout* form);
    QGroupBox* buildBeam();
    enum class BeamBox { span, support, splice, depth };
    // A box of the beam typed (`index`: which span or support): one undo step,
    // or refused with why and the box as it was.
    void beamEdited(BeamBox box, int index);
    void showBeam(const Member* m);
    QGroupBox* buildLinks();
    void nameEdited();
    void barsEdited(Role r, bool diameter);
    // A box of the Links group changed: one undo step, or refused with why.
    // `field`: a row of linkFields(), or one of the group's own boxes below.
    static constexpr int kLinksOn = -1;
    static constexpr int kLinksDepth = -2;
    static constexpr int kLinksZone = -3;
    void linksEdited(int field);
    void showLinks(const Member* m);
    const Member* shown() const;

    ProjectDocument& doc_;
    int member_ = -1;
    bool calculatorSolved_ = false;
    bool filling_ = false;  // the boxes are being filled from the document, not typed

    QLineEdit* name_ = nullptr;
    QSpinBox* count_ = nullptr;
    QLabel* detail_ = nullptr;
    struct RoleRow {
        QLabel* label = nullptr;
        QWidget* line = nullptr;
        QSpinBox* count = nullptr;
        QComboBox* diameter = nullptr;
    };
    std::array<RoleRow, 4> roles_{};
    struct BeamBoxes {
        QGroupBox* group = nullptr;
        FlowGrid* spans = nullptr;
        FlowGrid* supports = nullptr;
        FlowGrid* rest = nullptr;  // the splice and, for a bent-bar detail, the depth
        std::vector<QLineEdit*> span, support;
        std::vector<QLabel*> spanLabel, supportLabel;
        QLineEdit* splice = nullptr;
        QLineEdit* depth = nullptr;
        QLabel* depthLabel = nullptr;
    } beam_;
    struct LinkBoxes {
        QGroupBox* group = nullptr;       // checkable: the member has links
        QWidget* fields = nullptr;        // the boxes below the check box, shown with links
        QDoubleSpinBox* depth = nullptr;  // the member's depth: the section the links are bent to
        QCheckBox* zone = nullptr;        // the links have end zones
        std::vector<QWidget*> boxes;      // one per row of linkFields(), in its order
    } links_;
    QPushButton* showInCalculator_ = nullptr;
    QPushButton* updateFromCalculator_ = nullptr;
    QPushButton* duplicate_ = nullptr;
    QPushButton* remove_ = nullptr;
};

// "Bottom bars", "Support bars", ...
const char* roleCaption(Role r);

}  // namespace vek::ui
