// The undo steps of the project document. Each holds what it changes before
// and after and gives it back through the document's private setters (the
// project changes in place, then the schedule and the views follow). Most are
// one generic value step: a value before and after, and consecutive steps of
// the same id and the same target merged into one, a step that ends where it
// began dropped.
#pragma once

#include <QUndoCommand>
#include <vector>

#include "project/project.h"
#include "ui/project_document.h"

namespace vek::ui {

// A value of the document changed from `before` to `after`, applied by apply().
// Steps of the same id (-1: never merged) and the same target() in a row merge.
template <class Value>
class ChangeValue : public QUndoCommand {
public:
    int id() const override { return id_; }
    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* o = static_cast<const ChangeValue*>(other);  // the same id: the same kind of step
        if (o->target() != target()) return false;
        after_ = o->after_;
        setText(o->text());
        setObsolete(after_ == before_);
        return true;
    }
    void undo() override { apply(before_); }
    void redo() override { apply(after_); }

protected:
    ChangeValue(ProjectDocument& doc, Value before, Value after, const QString& text, int id)
        : QUndoCommand(text), doc_(doc), before_(std::move(before)), after_(std::move(after)), id_(id)
    {}
    virtual void apply(const Value& value) = 0;
    // Which part of the document the step changes: only steps of one part merge.
    virtual int target() const { return 0; }

    ProjectDocument& doc_;

private:
    Value before_, after_;
    int id_;
};

// One member changed: the member before and after. Edits of one field (and bar
// role) of the same member in a row merge, unless `merges` is false.
class ChangeMember : public ChangeValue<Member> {
public:
    ChangeMember(ProjectDocument& doc, int index, Member before, Member after, const QString& text,
                 ProjectDocument::Field field, int role, bool merges);

private:
    void apply(const Member& m) override;
    int target() const override { return index_; }
    int index_;
};

// One project setting (name, stock lengths, kept offcut, kerf) or the
// properties together: the project's settings before and after, a few numbers
// and texts, no members. The properties never merge.
class ChangeSetting : public ChangeValue<Project> {
public:
    ChangeSetting(ProjectDocument& doc, ProjectDocument::Setting setting, Project before, Project after,
                  const QString& text);

private:
    void apply(const Project& settings) override;
    ProjectDocument::Setting setting_;
};

// The loose bars before and after.
class ChangeLooseBars : public ChangeValue<std::vector<LooseBar>> {
public:
    ChangeLooseBars(ProjectDocument& doc, std::vector<LooseBar> before, std::vector<LooseBar> after,
                    const QString& text);

private:
    void apply(const std::vector<LooseBar>& bars) override;
};

// A run of members added (undone: taken away again), or a member removed
// (undone: put back where it was).
class InsertMember : public QUndoCommand {
public:
    enum class Way { insert, remove };
    InsertMember(ProjectDocument& doc, int index, std::vector<Member> members, Way way, const QString& text);
    void undo() override;
    void redo() override;

private:
    ProjectDocument& doc_;
    int index_;
    std::vector<Member> members_;
    Way way_;
};

}  // namespace vek::ui
