// Taking a plan's bars from a yard as one transaction, and putting a take
// back. Two engineers may take from one yard at the same moment: each take
// holds the yard from the read it plans from to the write, and writes only
// over the very bytes it read. Where the yard is kept is a YardStore (a file
// today); the take is written once, here, for the command line and the window.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "schedule/schedule.h"
#include "project/yard.h"

namespace vek {

struct YardChange {
    std::optional<Yard> yard;  // the yard after the change; none when refused
    std::string error;         // why not, naming the bar: "Ø16, 240 cm remnants: ..."
};

// The yard after the schedule's plan is cut: the bars used taken out (a kind
// held without count stays so), every offcut at least `keepOffcut` long added
// as a remnant of its length in whole cm (249.5 cm left by a saw is kept as
// 249), and the take `who` added to the log with what it cut and kept.
// Refused, naming the bar, when a count would pass kMaxYardCount or the plan
// cuts more of a kind than the yard holds.
YardChange takeFromYard(const Yard& yard, const Schedule& schedule, int keepOffcut, YardTake who);

// The yard before its last take: the bars cut put back, the remnants kept
// taken out, the log's last entry gone. Refused, saying what is missing, when
// the yard no longer holds the remnants that take added, or has no take.
YardChange undoLastTake(const Yard& yard);

// "2026-12-14T14:02:11+01:00", the local time now.
std::string localTimeNow();

// A text as the log keeps it: every control character and every byte that is
// not UTF-8 written as its escape ("\x09"), and a backslash doubled, so the
// reader reads it back and no two texts are kept alike.
std::string plainEscaped(std::string_view text);

// The log's bound: past kMaxLogBytes (as written), the oldest takes move to
// the archive beside the yard until it is within it again, the newest always
// staying. Takes of up to 16 KiB each (a floor of some 1,500 members) thus
// keep at least the last 1,000 in the yard.
inline constexpr std::size_t kMaxLogBytes = std::size_t{16} << 20;
// The takes moved out of `yard`'s log to keep it within the bound, oldest first.
std::vector<YardTake> trimLog(Yard& yard);

// The bars a take cut and the remnants it kept, counted.
long long barsCounted(const std::vector<YardBar>& kinds);

// Where a yard is kept. A take holds it, reads it, and writes it back only
// over what it read; the takes moved out of the log go first.
class YardStore {
public:
    virtual ~YardStore() = default;
    // The yard as the user named it, for messages.
    virtual const std::string& name() const = 0;
    // Why this yard cannot be changed (taken from, put back into), or empty.
    virtual std::string unchangeable() const = 0;
    // Holds the yard against every other taker, waiting up to `wait` (telling
    // `waiting`, when given, who holds it as the wait begins); empty, or why
    // not, as a phrase after the name. Let go with the store.
    using Waiting = std::function<void(const std::string& heldBy)>;
    virtual std::string hold(std::chrono::milliseconds wait, std::string_view holder, const Waiting& waiting) = 0;
    virtual YardFileRead read() const = 0;
    // With the yard held: `archived` kept first, then `after` written whole,
    // if the yard still holds `readBytes`; empty, or why not.
    virtual std::string write(std::string_view readBytes, const Yard& after, const std::vector<YardTake>& archived) = 0;
};

// The yard file at `path`. A file reached by a symbolic link is held and
// written by its real name (the link stays a link); a file with more than one
// name (hard links) cannot be changed: a take would split it. The archive is
// the file nameBeside(real name, ".archive"), one take a line.
std::unique_ptr<YardStore> yardFileStore(const std::string& path);

// Whether a yard as given is a PostgreSQL connection text rather than a file:
// one beginning "postgresql://" or "postgres://", or one holding "=" ("service=shop")
// that does not begin "/" or "./" ("./a=b.vekyard" names a file).
bool isYardConnection(std::string_view yard);
// The yard as given: a file, or a server (its module loaded on first use;
// `password`, when the window asked for one, is kept only in memory).
// Throws modules::Missing when a server is given and its module cannot be loaded.
std::unique_ptr<YardStore> yardStore(const std::string& yard, const std::string& password = {});
// The yard as given, read as it stands (a server's through its store).
YardFileRead readYardAt(const std::string& yard, const std::string& password = {});

// What the command line and the window make of a take or an undo.
struct YardDone {
    std::optional<Yard> yard;  // the yard as written; none when refused
    std::string error;         // why not, a phrase after the yard's name
    int status = 0;            // 0 done, 2 refused, 3 the yard cannot be read
    YardTake take;             // the take made or put back
    bool notTheLast = false;   // an undo refused as the take named is not the yard's last
};

// A yard held for a change: the store held (with its wait and the holder's
// name) and read as it stands. Each call writes at most once.
class HeldYard {
public:
    HeldYard(std::unique_ptr<YardStore> store, std::chrono::milliseconds wait, std::string_view holder,
             const YardStore::Waiting& waiting = {});
    // Held and read; otherwise error() and status() say why not.
    bool ready() const { return read_.yard.has_value() && error_.empty(); }
    const std::string& error() const { return error_; }
    int status() const { return status_; }
    const Yard& yard() const { return *read_.yard; }
    const std::string& bytes() const { return read_.bytes; }
    const YardStore& store() const { return *store_; }

    // Takes the plan of `schedule` (made from the yard's bytes `plannedFrom`)
    // for the project `project` in the file `file` (as named; its real path
    // is logged beside it). Refused when the yard changed since `plannedFrom`,
    // when the plan cuts nothing, or as takeFromYard refuses.
    YardDone take(const Schedule& schedule, int keepOffcut, const std::string& project, const std::string& file,
                  std::string_view plannedFrom);
    // Puts back the yard's last take, if it is the one named: by the real path
    // of its project file, or by its id. Refused, naming the last take, when it
    // is not, or when nothing names one.
    YardDone undo(const std::string& projectFile, const std::string& id);

private:
    YardDone write(YardChange change, YardTake take);

    std::unique_ptr<YardStore> store_;
    YardFileRead read_;
    std::string error_;
    int status_ = 0;
};

// "the take of Block A (floor3.vek) at 2026-12-14T14:02:11+01:00, id t-5f3a9c0d12e4"
std::string takeName(const YardTake& take);

// The latest take in the yard's log of the project file `file` (by its real
// path, as loggedPath gives it); none when the log holds none.
std::optional<YardTake> takeOf(const Yard& yard, const std::string& file);

// `file` made absolute from the working folder, its links kept ("floor3.vek"
// as "/site/floor3.vek"): the project's file as a take's log names it.
std::string absolutePath(const std::string& file);

// The real path of a file as a take logs it: through links, or made absolute
// where it cannot be resolved; escaped as plainEscaped.
std::string loggedPath(const std::string& file);

}  // namespace vek
