#include "ui/project_document.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>

#include "files/whole_file.h"
#include "render/qt_text.h"
#include "modules/module.h"
#include "schedule/yard_take.h"
#include "yardserver/module.h"
#include "ui/disk_watch.h"
#include "ui/plan_runner.h"
#include "ui/undo_steps.h"

namespace vek::ui {

Project ProjectDocument::fresh()
{
    Project p;
    p.name = "New project";
    p.cutAt = CutAt::trueLength;
    return p;
}

ProjectDocument::ProjectDocument(QObject* parent)
    : QObject(parent), project_(fresh()), fileWatch_(new DiskWatch(this)), yardWatch_(new DiskWatch(this)),
      planner_(std::make_unique<PlanRunner>())
{
    connect(&undo_, &QUndoStack::cleanChanged, this, &ProjectDocument::fileChanged);
    connect(fileWatch_, &DiskWatch::touched, this, &ProjectDocument::projectFileTouched);
    connect(yardWatch_, &DiskWatch::touched, this, &ProjectDocument::yardFileTouched);
    connect(planner_.get(), &PlanRunner::finished, this, &ProjectDocument::planFinished);
    reschedule();
}

ProjectDocument::~ProjectDocument()
{
    // Steps refer to this document: they go first, quietly.
    undo_.blockSignals(true);
    undo_.clear();
    planner_->disconnect(this);
}

QString ProjectDocument::displayName() const { return path_.isEmpty() ? "Untitled" : QFileInfo(path_).fileName(); }

const SolveResult* ProjectDocument::solved(int member) const
{
    if (!solved_ || member < 0 || member >= static_cast<int>(solved_->size())) return nullptr;
    return &(*solved_)[static_cast<std::size_t>(member)];
}

void ProjectDocument::reset(Project project, const QString& path)
{
    undo_.clear();
    project_ = std::move(project);
    path_ = path;
    // What the file holds is known only once it is read or written here.
    fileBytes_.reset();
    diskSeen_.clear();
    fileWatch_->watch({});
    reschedule();
    emit replaced();
    emit changed(project_.members.empty() ? -1 : 0);
    emit fileChanged();
}

void ProjectDocument::markSaved(const QString& path)
{
    path_ = path;
    undo_.setClean();
    emit fileChanged();
}

namespace {

std::string encoded(const QString& path) { return QFile::encodeName(path).toStdString(); }

ProjectRead readFile(const QString& path) { return readProjectFile(encoded(path)); }

QString notAProject(const QString& path, const std::string& why)
{
    return QString("%1 is not a project Vek can read:\n%2").arg(path, QString::fromStdString(why));
}

}  // namespace

QString ProjectDocument::unreadable(const QString& path)
{
    const ProjectRead read = readFile(path);
    return read.project ? QString() : notAProject(path, read.error);
}

QString ProjectDocument::open(const QString& path)
{
    // Read once: the bytes kept are the very ones the project was read from.
    files::FileRead file = files::readWholeFile(encoded(path), "a project");
    if (!file.bytes) return notAProject(path, file.error);
    ProjectRead read = readProject(*file.bytes);
    if (!read.project) return notAProject(path, read.error);
    reset(std::move(*read.project), path);
    fileBytes_ = std::move(file.bytes);
    fileWatch_->watch(path);
    return {};
}

QString ProjectDocument::saveAs(const QString& path)
{
    // The whole file or nothing: the previous file stays whole when this fails.
    std::string bytes = writeProject(project_);
    const std::string why = files::writeWholeFile(encoded(path), bytes);
    if (!why.empty()) return QString("Cannot save %1: %2").arg(path, QString::fromStdString(why));
    fileBytes_ = std::move(bytes);
    diskSeen_.clear();
    fileWatch_->watch(path);
    markSaved(path);
    return {};
}

namespace {

// What the file at `path` holds now, when it is a regular file that can be
// read; none when it is gone or cannot be read.
std::optional<std::string> onDisk(const QString& path)
{
    return files::readWholeFile(encoded(path), "a project").bytes;
}

}  // namespace

bool ProjectDocument::changedOnDisk() const
{
    if (!fileBytes_ || path_.isEmpty()) return false;
    const QFileInfo file(path_);
    if (!file.exists()) return false;
    // A device or FIFO saved to is written as a stream: there is nothing on it to lose.
    if (!file.isFile()) return false;
    if (file.size() != static_cast<qint64>(fileBytes_->size())) return true;
    // Unreadable now counts as changed: what it holds cannot be known.
    const std::optional<std::string> now = onDisk(path_);
    return !now || *now != *fileBytes_;
}

bool ProjectDocument::newProjectOnDisk()
{
    if (!fileBytes_ || path_.isEmpty()) return false;
    const std::optional<std::string> now = onDisk(path_);
    if (!now) return false;
    if (*now == *fileBytes_) {
        diskSeen_.clear();  // changed back: a new change is told again
        return false;
    }
    if (*now == diskSeen_ || !readProject(*now).project) return false;
    diskSeen_ = *now;
    return true;
}

void ProjectDocument::setMember(int index, const Member& after, const QString& text, Field field, int role)
{
    if (index < 0 || index >= static_cast<int>(project_.members.size())) return;
    const Member& before = project_.members[static_cast<std::size_t>(index)];
    if (before == after) return;
    const bool merges = field != Field::whole && field != Field::beam;
    undo_.push(new ChangeMember(*this, index, before, after, text, field, role, merges));
}

void ProjectDocument::insertMember(int index, const Member& m, const QString& text)
{
    index = std::clamp(index, 0, static_cast<int>(project_.members.size()));
    insertMembers(index, {m}, text);
}

void ProjectDocument::insertMembers(int index, std::vector<Member> members, const QString& text)
{
    if (members.empty()) return;
    index = std::clamp(index, 0, static_cast<int>(project_.members.size()));
    undo_.push(new InsertMember(*this, index, std::move(members), InsertMember::Way::insert, text));
}

void ProjectDocument::removeMember(int index)
{
    if (index < 0 || index >= static_cast<int>(project_.members.size())) return;
    const Member& m = project_.members[static_cast<std::size_t>(index)];
    undo_.push(new InsertMember(*this, index, {m}, InsertMember::Way::remove,
                                QString("Remove %1").arg(QString::fromStdString(m.name))));
}

void ProjectDocument::setName(const std::string& name)
{
    if (name == project_.name) return;
    Project after = settingsOf(project_);
    after.name = name;
    undo_.push(new ChangeSetting(*this, Setting::name, settingsOf(project_), std::move(after),
                                 QString("Name the project %1").arg(QString::fromStdString(name))));
}

void ProjectDocument::setStock(const std::vector<int>& stock)
{
    if (stock == project_.stock || stock.empty()) return;
    Project after = settingsOf(project_);
    after.stock = stock;
    QStringList parts;
    for (int s : stock) parts.push_back(QString::number(s));
    undo_.push(new ChangeSetting(*this, Setting::stock, settingsOf(project_), std::move(after),
                                 QString("Set stock lengths to %1 cm").arg(parts.join(", "))));
}

void ProjectDocument::setKeepOffcut(int keep)
{
    if (keep == project_.keepOffcut) return;
    Project after = settingsOf(project_);
    after.keepOffcut = keep;
    undo_.push(new ChangeSetting(*this, Setting::keepOffcut, settingsOf(project_), std::move(after),
                                 QString("Keep offcuts from %1 cm").arg(keep)));
}

void ProjectDocument::setKerf(int kerf)
{
    if (kerf == project_.kerf) return;
    Project after = settingsOf(project_);
    after.kerf = kerf;
    undo_.push(new ChangeSetting(*this, Setting::kerf, settingsOf(project_), std::move(after),
                                 QString("Set the saw kerf to %1 mm").arg(kerf)));
}

void ProjectDocument::setProperties(const Project& settings) { setProperties(settings, {}); }

void ProjectDocument::setProperties(const Project& settings, const std::vector<SizeLacked>& lacked)
{
    Project after = settingsOf(project_);
    after.name = settings.name;
    if (!settings.stock.empty()) after.stock = settings.stock;
    after.keepOffcut = settings.keepOffcut;
    after.kerf = settings.kerf;
    after.drawing = settings.drawing;
    after.revision = settings.revision;
    after.grade = settings.grade;
    after.cutAt = settings.cutAt;
    after.leastLength = settings.leastLength;
    after.standard = settings.standard;
    after.bendCover = settings.bendCover;
    const Project before = settingsOf(project_);
    if (after == before) return;
    // The step named by what changed: the one setting's own words, or the settings changed.
    QStringList stock;
    for (int length : after.stock) stock.push_back(QString::number(length));
    const std::pair<bool, std::pair<QString, QString>> changes[] = {
        {after.name != before.name, {"name", QString("Name the project %1").arg(q(after.name))}},
        {after.drawing != before.drawing, {"drawing", QString("Set the drawing to %1").arg(shownText(after.drawing))}},
        {after.revision != before.revision,
         {"revision", QString("Set the revision to %1").arg(shownText(after.revision))}},
        {after.grade != before.grade, {"grade", QString("Set the steel grade to %1").arg(shownText(after.grade))}},
        {after.stock != before.stock, {"stock lengths", QString("Set stock lengths to %1 cm").arg(stock.join(", "))}},
        {after.keepOffcut != before.keepOffcut,
         {"kept offcuts", QString("Keep offcuts from %1 cm").arg(after.keepOffcut)}},
        {after.kerf != before.kerf, {"saw kerf", QString("Set the saw kerf to %1 mm").arg(after.kerf)}},
        {after.cutAt != before.cutAt,
         {"length cut at",
          QString("Cut at %1").arg(after.cutAt == CutAt::trueLength ? "the true length" : "the calculator's length")}},
        {after.leastLength != before.leastLength,
         {"least length", QString("Set the least length to %1 cm").arg(after.leastLength)}},
        {after.standard != before.standard, {"standard", QString("Detail the project to %1").arg(q(after.standard))}},
        {after.bendCover != before.bendCover,
         {"cover at the bends",
          after.bendCover ? QString("Set the cover at the bends to %1 cm").arg(q(bendCoverText(after.bendCover)))
                          : QString("Leave the cover at the bends not given")}},
    };
    QStringList what;
    QString text;
    for (const auto& [changed, words] : changes)
        if (changed) {
            what.push_back(words.first);
            text = words.second;
        }
    if (what.size() > 1) text = QString("Set the project's %1").arg(what.join(", "));
    const Project mapped = withNearestSizes(project_, lacked);
    if (mapped == project_) {
        undo_.push(new ChangeSetting(*this, Setting::properties, before, std::move(after), text));
        return;
    }
    // The bars first, at sizes of both standards, then the standard: every
    // state between them, done or undone, is a project of sizes its standard has.
    undo_.beginMacro(
        text + QString(", %1 %2 at the nearest size").arg(lacked.size()).arg(lacked.size() == 1 ? "bar" : "bars"));
    for (std::size_t i = 0; i < mapped.members.size(); ++i)
        if (mapped.members[i] != project_.members[i])
            undo_.push(new ChangeMember(*this, static_cast<int>(i), project_.members[i], mapped.members[i], text,
                                        Field::whole, 0, false));
    if (mapped.looseBars != project_.looseBars)
        undo_.push(new ChangeLooseBars(*this, project_.looseBars, mapped.looseBars, text));
    undo_.push(new ChangeSetting(*this, Setting::properties, before, std::move(after), text));
    undo_.endMacro();
}

void ProjectDocument::setLooseBars(const std::vector<LooseBar>& bars, const QString& text)
{
    if (bars == project_.looseBars) return;
    undo_.push(new ChangeLooseBars(*this, project_.looseBars, bars, text));
}

void ProjectDocument::applyMember(int index, const Member& m)
{
    project_.members[static_cast<std::size_t>(index)] = m;
    reschedule();
    emit changed(index);
}

void ProjectDocument::applyInsert(int index, const std::vector<Member>& members)
{
    project_.members.insert(project_.members.begin() + index, members.begin(), members.end());
    reschedule();
    emit membersInserted(index, static_cast<int>(members.size()));
    emit changed(index);
}

void ProjectDocument::applyRemove(int index, int count)
{
    project_.members.erase(project_.members.begin() + index, project_.members.begin() + index + count);
    reschedule();
    emit membersRemoved(index, count);
    emit changed(std::min(index, static_cast<int>(project_.members.size()) - 1));
}

void ProjectDocument::applySetting(Setting s, const Project& from)
{
    switch (s) {
    case Setting::name: project_.name = from.name; break;
    case Setting::stock: project_.stock = from.stock; break;
    case Setting::keepOffcut: project_.keepOffcut = from.keepOffcut; break;
    case Setting::kerf: project_.kerf = from.kerf; break;
    case Setting::properties: copySettings(from, project_); break;
    }
    reschedule();
    emit changed(-1);
}

void ProjectDocument::applyLooseBars(const std::vector<LooseBar>& bars)
{
    project_.looseBars = bars;
    reschedule();
    emit changed(-1);
}

// Every member is solved once here; the views and every output read the result.
// A bar longer than the longest bar it can be cut from (the stock lengths, or
// the yard's) is lapped here, so the schedule and its plan agree.
void ProjectDocument::reschedule()
{
    ScheduleResult r = makeSchedule(project_, LongestStock(StockSource::of(project_, yard_)), MarkClashes::warn);
    schedule_ = std::move(r.schedule);
    error_ = QString::fromStdString(r.error);
    solved_ = std::move(r.solved);
    planned_.reset();  // the views never see the old plan with the new schedule
    taken_.clear();    // planned again: from the yard as it now stands
    takeMade_.reset();
    emit scheduleChanged();
    requestPlan();
}

// The plan of the schedule as it stands is made again, away from this thread.
void ProjectDocument::requestPlan()
{
    planned_.reset();
    if (schedule_) {
        StockSource source = StockSource::of(project_, yard_);
        // The plan names its yard: a file by its name, a server's by its connection text (never a password).
        if (yard_) source.yardName = (yardOnServer() ? yardPath_ : QFileInfo(yardPath_).fileName()).toStdString();
        planner_->request(*schedule_, std::move(source));
    } else {
        planner_->cancel();
    }
    emit planChanged();
}

void ProjectDocument::ensurePlan()
{
    if (schedule_ && !planned_ && !planner_->busy()) requestPlan();
}

QString ProjectDocument::chooseYard(const QString& path)
{
    YardFileRead read = readYardFile(QFile::encodeName(path).toStdString());
    if (!read.yard) return QString("%1: %2").arg(path, QString::fromStdString(read.error));
    yard_ = std::move(read.yard);
    yardBytes_ = std::move(read.bytes);
    yardSeen_.clear();
    yardPath_ = path;
    yardPlace_ = QFileInfo(path).fileName();
    yardPassword_.clear();
    yardWatch_->watch(path);
    reschedule();
    return {};
}

QString ProjectDocument::chooseYardServer(const QString& connection, const QString& password, bool* wantsPassword)
{
    if (wantsPassword) *wantsPassword = false;
    const std::string text = connection.toStdString();
    try {
        const std::unique_ptr<yardserver::YardServer> server = yardserver::open(text, password.toStdString());
        if (const std::string why = server->unchangeable(); !why.empty())
            return QString("%1: %2").arg(q(server->name()), q(why));
        YardFileRead read = server->read();
        if (!read.yard) {
            if (wantsPassword) *wantsPassword = server->wantsPassword();
            return QString("%1: %2").arg(connection, q(read.error));
        }
        yard_ = std::move(read.yard);
        yardBytes_ = std::move(read.bytes);
        yardPlace_ = q(server->place());
    } catch (const modules::Missing& e) {
        return QString::fromStdString(e.what());
    }
    yardSeen_.clear();
    yardPath_ = connection;
    yardPassword_ = password.toStdString();
    yardWatch_->watch({});  // a server's yard is read again at each take
    reschedule();
    return {};
}

void ProjectDocument::dropYard()
{
    if (!yard_) return;
    yard_.reset();
    yardBytes_.clear();
    yardSeen_.clear();
    yardPath_.clear();
    yardPlace_.clear();
    yardPassword_.clear();
    yardWatch_->watch({});
    reschedule();
}

QString ProjectDocument::rereadYard()
{
    if (!yard_ || yardOnServer()) return {};
    YardFileRead read = readYardFile(encoded(yardPath_));
    if (read.yard && read.bytes == yardBytes_) {
        yardSeen_.clear();  // as it was: a new change is said again
        return {};
    }
    const QString name = QFileInfo(yardPath_).fileName();
    if (!read.yard) {
        // Said once for what the file now holds (or why it cannot be read).
        const std::string seen = read.bytes.empty() ? read.error : read.bytes;
        if (seen == yardSeen_) return {};
        yardSeen_ = seen;
        return QString(
                   "%1 was changed on disk and cannot be read now: %2. The stock plan stays cut from the yard "
                   "as it was read.")
            .arg(name, QString::fromStdString(read.error));
    }
    yard_ = std::move(read.yard);
    yardBytes_ = std::move(read.bytes);
    yardSeen_.clear();
    reschedule();
    return QString("%1 was changed on disk: the stock plan is made again from the yard as it now stands.").arg(name);
}

namespace {

// The yard held for a change, its lock waited for a short while only: the window waits with it.
// A server's yard is held through its module, with the password the window asked for.
// None when it cannot be held, and `why` says so.
std::optional<HeldYard> holdYard(const QString& path, const std::string& password, const QString& project, QString& why)
{
    const std::string name = QFile::encodeName(path).toStdString();
    std::optional<HeldYard> held;
    try {
        held.emplace(isYardConnection(name) ? yardStore(name, password) : yardFileStore(name),
                     std::chrono::milliseconds(ProjectDocument::kYardLockWaitMs),
                     QString("vek schedule window, %1").arg(project).toStdString());
    } catch (const modules::Missing& e) {
        why = QString::fromStdString(e.what());
        return std::nullopt;
    }
    if (!held->ready()) {
        why = QString("%1: %2").arg(path, q(held->error()));
        return std::nullopt;
    }
    return held;
}

}  // namespace

bool ProjectDocument::planFromYard() const
{
    if (!yard_ || !planned_ || !taken_.isEmpty() || !planned_->stockPlan) return false;
    return std::any_of(planned_->stockPlan->begin(), planned_->stockPlan->end(),
                       [](const DiameterPlan& p) { return !p.patterns.empty(); });
}

std::optional<YardTake> ProjectDocument::earlierTake() const
{
    if (!yard_ || path_.isEmpty()) return std::nullopt;
    return takeOf(*yard_, QFile::encodeName(path_).toStdString());
}

QString ProjectDocument::takeFromYard()
{
    if (!taken_.isEmpty())
        return QString("This plan was %1 already: it is taken once. Plan again to take more.").arg(taken_);
    if (!planFromYard()) return "There is no plan from a yard to take.";
    QString why;
    std::optional<HeldYard> holding = holdYard(yardPath_, yardPassword_, displayName(), why);
    if (!holding) return why;
    HeldYard& held = *holding;
    // What to do about a yard file another take changed, in the window's words
    // (a server's yard is planned again from as it stands, below).
    if (!yardOnServer() && held.bytes() != yardBytes_)
        return QString(
                   "%1: the yard file changed since it was read (another take?): choose Yard… again to plan "
                   "from it as it is now")
            .arg(yardPath_);
    const std::string file = path_.isEmpty() ? std::string() : QFile::encodeName(path_).toStdString();
    YardDone done = held.take(*planned_, project_.keepOffcut, project_.name, file, yardBytes_);
    if (!done.yard && yardOnServer() && held.ready() && held.bytes() != yardBytes_) {
        // A server's yard is not watched as a file is: a colleague's take since
        // it was read is found here, and the plan made again from the yard as it stands.
        yard_ = held.yard();
        yardBytes_ = held.bytes();
        reschedule();
        return QString("%1: %2. The stock plan is made again from the yard as it now stands: take it then.")
            .arg(yardPath_, q(done.error));
    }
    if (!done.yard) return QString("%1: %2").arg(yardPath_, q(done.error));
    yardBytes_ = held.bytes();
    yard_ = std::move(done.yard);
    // The plan on screen is the one taken; it stays until the project is planned again.
    taken_ = QString("taken from %1 at %2: %3 bars left the yard, %4 remnants came in")
                 .arg(yardPlace_, q(done.take.time).mid(11, 5))
                 .arg(barsCounted(done.take.out))
                 .arg(barsCounted(done.take.in));
    takeMade_ = std::move(done.take);
    emit planChanged();
    return {};
}

QString ProjectDocument::undoTake()
{
    if (!canUndoTake()) return "The yard holds no take to put back.";
    QString why;
    std::optional<HeldYard> holding = holdYard(yardPath_, yardPassword_, displayName(), why);
    if (!holding) return why;
    HeldYard& held = *holding;
    // Only the take the user was asked about is put back, not one made since:
    // the yard as it stands now, another engineer's takes and all.
    const std::vector<YardTake>& now = held.yard().takes;
    if (now.empty() || now.back() != yard_->takes.back())
        return QString("%1: its last take is now %2, not the one shown: choose the yard again to see it")
            .arg(yardPath_, now.empty() ? QString("none") : q(takeName(now.back())));
    const YardDone done = held.undo({}, yard_->takes.back().id);
    if (!done.yard) return QString("%1: %2").arg(yardPath_, q(done.error));
    yardBytes_ = held.bytes();
    yard_ = done.yard;
    reschedule();
    return {};
}

void ProjectDocument::planFinished(quint64 generation, const Schedule& planned)
{
    if (generation != planner_->generation()) return;
    planned_ = planned;
    emit planChanged();
}

}  // namespace vek::ui
