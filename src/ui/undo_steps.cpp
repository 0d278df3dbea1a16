/*
 * Carries out the document's undo steps: each command keeps the values it needs and hands them to
 * the document's apply functions, forwards on redo and backwards on undo. QUndoStack calls redo()
 * when a step is pushed, so the push itself makes the change. The ids worked out here decide which
 * neighbouring steps Qt tries to merge, and a step with id -1 is never offered for merging.
 */
#include "ui/undo_steps.h"

namespace vek::ui {

namespace {

// Step ids: one per member field (and bar role), one per setting, so that
// consecutive edits of the same field make one step.
constexpr int kNoMerge = -1;
constexpr int kMemberIds = 100;
constexpr int kSettingIds = 200;

// The field picks the ten and the role the unit: field value 3 with role 2 gives 100 + 30 + 2 =
// 132. Roles must stay below 10, or they would run into the next field's ids.
int memberId(ProjectDocument::Field field, int role) { return kMemberIds + static_cast<int>(field) * 10 + role; }

int settingId(ProjectDocument::Setting s)
{
    return s == ProjectDocument::Setting::properties ? kNoMerge : kSettingIds + static_cast<int>(s);
}

}  // namespace

// The id does not name the member; target() compares index_, so the same field edited on two
// members stays two steps.
ChangeMember::ChangeMember(ProjectDocument& doc, int index, Member before, Member after, const QString& text,
                           ProjectDocument::Field field, int role, bool merges)
    : ChangeValue(doc, std::move(before), std::move(after), text, merges ? memberId(field, role) : kNoMerge),
      index_(index)
{}

void ChangeMember::apply(const Member& m) { doc_.applyMember(index_, m); }

ChangeSetting::ChangeSetting(ProjectDocument& doc, ProjectDocument::Setting setting, Project before, Project after,
                             const QString& text)
    : ChangeValue(doc, std::move(before), std::move(after), text, settingId(setting)), setting_(setting)
{}

void ChangeSetting::apply(const Project& settings) { doc_.applySetting(setting_, settings); }

ChangeLooseBars::ChangeLooseBars(ProjectDocument& doc, std::vector<LooseBar> before, std::vector<LooseBar> after,
                                 const QString& text)
    : ChangeValue(doc, std::move(before), std::move(after), text, kNoMerge)
{}

void ChangeLooseBars::apply(const std::vector<LooseBar>& bars) { doc_.applyLooseBars(bars); }

InsertMember::InsertMember(ProjectDocument& doc, int index, std::vector<Member> members, Way way, const QString& text)
    : QUndoCommand(text), doc_(doc), index_(index), members_(std::move(members)), way_(way)
{}

// Undo and redo mirror each other. members_ is kept in both ways, since it gives the members to
// put back as well as the count to take away.
void InsertMember::undo()
{
    way_ == Way::insert ? doc_.applyRemove(index_, static_cast<int>(members_.size()))
                        : doc_.applyInsert(index_, members_);
}

void InsertMember::redo()
{
    way_ == Way::insert ? doc_.applyInsert(index_, members_)
                        : doc_.applyRemove(index_, static_cast<int>(members_.size()));
}

}  // namespace vek::ui
