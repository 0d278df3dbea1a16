// The yard on a PostgreSQL server, through libpq. Every value goes to the
// server as a parameter of its statement, never inside the SQL; a list of
// values goes as one array parameter, so a yard of 100,000 kinds is read and
// written in a few statements.
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>

#include <libpq-fe.h>

#include "modules/module.h"
#include "project/project.h"
#include "yardserver/module.h"

namespace vek::yardserver {

namespace {

// What a take sets its session's application name to while it holds the yard,
// so that a second taker can say who holds it.
constexpr std::string_view kHolderMark = "vek holds: ";

// SQLSTATEs the messages tell apart.
constexpr std::string_view kLockNotAvailable = "55P03";
// PostgreSQL's code for insufficient privilege; failed() turns it into a message about the user's
// rights.
constexpr std::string_view kNoRight = "42501";
// PostgreSQL's code for a CHECK constraint that a row breaks.
constexpr std::string_view kCheckViolation = "23514";

// The schema, version by version: kSchema makes the newest in an empty
// database; kMigrations[v - 1] takes version v to v + 1 (none yet).
constexpr const char* kSchema = R"sql(
CREATE TABLE vek_yard (
    yard boolean PRIMARY KEY DEFAULT true CHECK (yard),
    schema_version integer NOT NULL
);
INSERT INTO vek_yard (schema_version) VALUES (1);
CREATE TABLE vek_yard_bar (
    diameter integer NOT NULL CHECK (diameter IN (6, 8, 10, 12, 14, 16, 18, 20, 22, 25, 28, 32, 36, 40, 50)),
    length integer NOT NULL CHECK (length BETWEEN 1 AND 100000),
    remnant boolean NOT NULL DEFAULT false,
    count bigint CHECK (count BETWEEN 1 AND 1000000),
    CHECK (count IS NOT NULL OR NOT remnant),
    PRIMARY KEY (diameter, length, remnant)
);
CREATE TABLE vek_yard_take (
    seq bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    id text NOT NULL UNIQUE CHECK (length(id) BETWEEN 1 AND 64),
    project text NOT NULL,
    file text NOT NULL,
    path text NOT NULL,
    time text NOT NULL,
    taken_by text NOT NULL DEFAULT session_user,
    taken_at timestamptz NOT NULL DEFAULT now()
);
CREATE TABLE vek_yard_take_bar (
    take bigint NOT NULL REFERENCES vek_yard_take (seq) ON DELETE CASCADE,
    came_in boolean NOT NULL,
    line integer NOT NULL,
    diameter integer NOT NULL,
    length integer NOT NULL CHECK (length BETWEEN 1 AND 100000),
    remnant boolean NOT NULL,
    count bigint NOT NULL CHECK (count BETWEEN 1 AND 1000000),
    CHECK (remnant OR NOT came_in),
    PRIMARY KEY (take, came_in, line)
);
)sql";
// create() indexes this by version - 1. While kSchemaVersion is 1 its loop runs no step; the entry
// stands because an array needs at least one. Raising the version needs a script here and the same
// change in kSchema.
constexpr const char* kMigrations[] = {""};  // from version 1: none yet

// Owns one libpq result and frees it on every way out. Copying is barred because two owners would
// clear the same result twice; PQclear takes null.
struct Result {
    PGresult* r = nullptr;
    explicit Result(PGresult* result) : r(result) {}
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    ~Result() { PQclear(r); }
    bool ok() const
    {
        // libpq gives a null result when it could not send the command or ran out of memory; that
        // counts as a failure.
        const ExecStatusType s = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    }
    // Empty when the error did not come from the server, as with a lost connection, so comparing
    // it with a SQLSTATE is then simply false.
    std::string state() const
    {
        const char* s = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        return s ? s : "";
    }
    int rows() const { return PQntuples(r); }
    std::string text(int row, int column) const { return PQgetvalue(r, row, column); }
    bool null(int row, int column) const { return PQgetisnull(r, row, column) != 0; }
    // Results come as text. An SQL NULL reads as empty text and so as 0, which is why a column
    // that may be NULL is asked with null() first.
    long long number(int row, int column) const
    {
        const char* v = PQgetvalue(r, row, column);
        long long n = 0;
        std::from_chars(v, v + std::char_traits<char>::length(v), n);
        return n;
    }
    // PostgreSQL writes a boolean as t or f; NULL reads as false.
    bool yes(int row, int column) const { return PQgetvalue(r, row, column)[0] == 't'; }
};

// libpq's message on one line, without its "ERROR:  " and its trailing newline.
std::string oneLine(std::string text)
{
    // Line breaks become blanks first, so that the trimming and the joining of blanks below deal
    // with them too.
    for (char& c : text)
        if (c == '\n' || c == '\t') c = ' ';
    while (!text.empty() && text.back() == ' ') text.pop_back();
    for (const char* prefix : {"ERROR:  ", "FATAL:  "})
        if (text.rfind(prefix, 0) == 0) text.erase(0, std::char_traits<char>::length(prefix));
    // Runs of blanks shrink to one: an error whose second line is indented reads as one plain
    // sentence.
    std::string out;
    for (const char c : text)
        if (!(c == ' ' && !out.empty() && out.back() == ' ')) out += c;
    return out;
}

// A list of whole numbers or truths as a PostgreSQL array's text ("{1,2,NULL}"):
// the value of one parameter.
template <class T, class F>
std::string arrayOf(const std::vector<T>& items, F value)
{
    // Numbers, t, f and NULL need no quoting inside an array; free text would, so it must not be
    // passed through here. Diameters 12, 16 and 20 give {12,16,20}, and an empty list gives {}.
    std::string s = "{";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) s += ',';
        s += value(items[i]);
    }
    return s + "}";
}

using Kind = std::tuple<int, int, bool>;

// One yard over one connection, opened at first use and kept until the object goes. A take calls
// hold(), read() and write() in that order: hold() opens the transaction and locks the yard's row,
// read() keeps what it saw in read_, and write() sends only the difference from that and commits.
// The object holds no lock of its own for use from several threads.
class Server : public YardServer {
public:
    Server(std::string connection, std::string password)
        : connection_(std::move(connection)), password_(std::move(password))
    {
        // A bad text does not throw: the reason is kept, and ready() returns it in place of
        // connecting. refusalOf() fills shown_ only when the text holds a password.
        refusal_ = refusalOf(connection_, shown_);
        if (shown_.empty()) shown_ = connection_;
    }
    ~Server() override
    {
        if (conn_) PQfinish(conn_);  // a transaction still open is rolled back by the server
    }

    // The text as given, or, when it holds a password, its other values alone.
    const std::string& name() const override { return shown_; }
    std::string unchangeable() const override { return refusal_; }
    bool wantsPassword() const override { return wantsPassword_; }

    // Where the yard is, as libpq reaches it: once connected, the host and
    // database it connected to (the environment's PGHOST or a service file
    // may name them, not the text); before, the text's own values.
    std::string place() const override
    {
        std::string host, db;
        if (conn_ && PQstatus(conn_) == CONNECTION_OK) {
            if (const char* h = PQhost(conn_)) host = h;
            if (const char* d = PQdb(conn_)) db = d;
        } else {
            // Parsing makes no connection, so the place can be told before the yard is first used.
            PQconninfoOption* options = PQconninfoParse(connection_.c_str(), nullptr);
            std::map<std::string, std::string> given;
            for (PQconninfoOption* o = options; o && o->keyword; ++o)
                if (o->val && *o->val) given[o->keyword] = o->val;
            PQconninfoFree(options);
            // A service file may name the host, which is not known until libpq has read it, so the
            // service's name stands in. A host given in the text goes first.
            if (given.count("service") && !given.count("host")) return "service " + given["service"];
            // The host is taken from host, then hostaddr, then PGHOST; with none of them it stays
            // empty, which below counts as this machine.
            host = given.count("host") ? given["host"] : given.count("hostaddr") ? given["hostaddr"] : "";
            if (host.empty())
                if (const char* h = std::getenv("PGHOST")) host = h;
            db = given.count("dbname") ? given["dbname"] : "";
        }
        // A host that begins with a slash is the folder of a Unix socket, hence local:
        // /var/run/postgresql with database shop gives "shop on this machine".
        const bool here = host.empty() || host[0] == '/' || host == "localhost" || host == "127.0.0.1" || host == "::1";
        if (here) return db.empty() ? "this machine's server" : db + " on this machine";
        return db.empty() ? host : db + " on " + host;
    }

    // Opens the transaction that write() later commits and locks the single row of vek_yard, which
    // makes takes queue up one behind the other. `waiting` is called at most once, and only when
    // somebody else has the row.
    std::string hold(std::chrono::milliseconds wait, std::string_view holder, const Waiting& waiting) override
    {
        if (std::string e = ready(true); !e.empty()) return e;
        // Read committed gives each statement a fresh view. After a wait for the lock, the tables
        // are therefore read with the previous holder's changes in them; a view fixed at the
        // transaction's start could miss them.
        if (std::string e = run("BEGIN ISOLATION LEVEL READ COMMITTED"); !e.empty()) return e;
        // First without waiting, so that the wait can say who holds the yard.
        Result first(PQexec(conn_, "SELECT schema_version FROM vek_yard FOR UPDATE NOWAIT"));
        if (!first.ok()) {
            if (first.state() != kLockNotAvailable) return failed(first, "cannot be held");
            // The refused lock has aborted the transaction, and PostgreSQL refuses every further
            // query in it, so it must end before whoHolds() can ask.
            run("ROLLBACK");
            const std::string who = whoHolds();
            if (waiting) waiting(who);
            if (std::string e = run("BEGIN ISOLATION LEVEL READ COMMITTED"); !e.empty()) return e;
            // At least 1 ms, because a lock_timeout of 0 means waiting without end.
            const std::string ms = std::to_string(std::max<long long>(1, wait.count()));
            // SET takes no parameters, so set_config() is used; its last argument, true, limits
            // the setting to this transaction.
            if (std::string e = runWith("SELECT set_config('lock_timeout', $1, true)", {ms}); !e.empty()) return e;
            Result waited(PQexec(conn_, "SELECT schema_version FROM vek_yard FOR UPDATE"));
            if (!waited.ok()) {
                if (waited.state() == kLockNotAvailable) {
                    // The timeout aborted this transaction too. The holder is asked for again, as
                    // it may be another one than when the wait began.
                    run("ROLLBACK");
                    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait).count();
                    return "is in use by another take (" + whoHolds() + "), still after " + std::to_string(seconds) +
                           " s: try again when it is done";
                }
                return failed(waited, "cannot be held");
            }
        }
        std::string mark = std::string(kHolderMark) + std::string(holder);
        if (mark.size() > 63) mark.resize(63);
        // Other sessions see the name in pg_stat_activity at once, before the commit. Being local
        // to the transaction, it goes back by itself at COMMIT or ROLLBACK, so no stale mark is
        // left.
        if (std::string e = runWith("SELECT set_config('application_name', $1, true)", {mark}); !e.empty()) return e;
        // Set last, once the lock and the mark are both in place: readWhole() then joins this
        // transaction and write() is allowed.
        held_ = true;
        return {};
    }

    YardFileRead read() const override
    {
        // Reading may have to connect, which changes the object though read() is const;
        // openServer() creates a Server that is not const, so the cast is defined.
        YardFileRead whole = const_cast<Server*>(this)->readWhole();
        if (whole.yard) {
            // The log is bounded before the bytes are made, so bytes, yard and read_ describe the
            // same shortened log. write() must compare with this one, since the caller's new yard
            // is built from it.
            trimLog(*whole.yard);
            whole.bytes = writeYard(*whole.yard);
            read_ = whole.yard;
        }
        return whole;
    }

    YardFileRead readWhole() override
    {
        if (std::string e = ready(true); !e.empty()) return {std::nullopt, {}, e};
        // Outside a take, the three tables are read as one moment of the yard.
        const bool own = !held_;
        // Repeatable read gives the three queries one snapshot; otherwise a take committed between
        // them could show bars from after it and a log from before it. Under a hold the locked row
        // keeps other takes out, and a second BEGIN would be out of place.
        if (own)
            if (std::string e = run("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"); !e.empty())
                return {std::nullopt, {}, e};
        YardFileRead got = readTables();
        // Nothing was written, so rolling back loses nothing, and it also clears a transaction
        // that a failed query aborted.
        if (own) run("ROLLBACK");
        return got;
    }

    // Sends the difference between the yard read under the hold and `after`, then commits. Empty
    // means the change is in the database, even when the answer to the commit was lost. The bytes
    // in the first parameter are not used, for the server stores rows.
    std::string write(std::string_view, const Yard& after, const std::vector<YardTake>& archived) override
    {
        // The yard's row has been locked since the read: no other take can
        // have changed it, so the read is the yard as it stands.
        if (!held_ || !read_) return "cannot be written: it was not held and read";
        const Yard& before = *read_;
        // Takes moved to the archive are missing from `after` but must stay in the server's log,
        // which keeps them all; their ids are spared from the deleting below.
        std::set<std::string> kept;
        for (const YardTake& t : archived) kept.insert(t.id);
        std::set<std::string> afterIds;
        for (const YardTake& t : after.takes) afterIds.insert(t.id);
        std::set<std::string> beforeIds;
        for (const YardTake& t : before.takes) beforeIds.insert(t.id);
        std::vector<const YardTake*> added;
        for (const YardTake& t : after.takes)
            if (!beforeIds.count(t.id)) added.push_back(&t);
        // What is gone from the log without being archived was put back. With A, B, C before and
        // B, C, D after, and A archived, D is added and nothing is removed; without A in the
        // archive, A is deleted.
        std::vector<std::string> removed;
        for (const YardTake& t : before.takes)
            if (!afterIds.count(t.id) && !kept.count(t.id)) removed.push_back(t.id);

        // The first error is kept in `e`, and each later step runs only while it is empty, since
        // an aborted transaction would refuse them anyway. Deleting a take removes its bar lines
        // through the table's cascade.
        std::string e = writeBars(before, after);
        for (const std::string& id : removed)
            if (e.empty()) e = runWith("DELETE FROM vek_yard_take WHERE id = $1", {id});
        // Inserted in the log's order, because the server numbers them as they come and
        // readTables() sorts by that number.
        for (const YardTake* t : added)
            if (e.empty()) e = insertTake(*t);
        if (e.empty()) {
            Result commit(PQexec(conn_, "COMMIT"));
            if (commit.ok()) {
                held_ = false;
                return {};
            }
            e = failed(commit, "cannot be written");
        }
        held_ = false;
        // With the connection still up the server has answered, so the failure is certain and the
        // rollback undoes every step.
        if (PQstatus(conn_) == CONNECTION_OK) {
            run("ROLLBACK");
            return e;
        }
        // The connection went before the server's answer: whether the change
        // was made is in the log, read again over a new connection.
        const std::string id = !added.empty() ? added.back()->id : !removed.empty() ? removed.back() : "";
        const std::string what = !added.empty() ? "take " + id : "putting back of " + id;
        // The broken connection must be dropped and the pointer cleared, or ready() would take it
        // for a working one.
        PQfinish(conn_);
        conn_ = nullptr;
        // Without an id there is nothing in the log to look for, and without a new connection no
        // way to look; both leave the outcome open and say so.
        if (id.empty() || !ready(false).empty())
            return "lost its connection to the server before the " + what + " was known to be made (" + e +
                   "); look for it in the yard's log";
        // The temporary vector lives until the whole declaration has been evaluated, so its
        // pointer holds during the call.
        Result found(PQexecParams(conn_, "SELECT 1 FROM vek_yard_take WHERE id = $1", 1, nullptr,
                                  std::vector<const char*>{id.c_str()}.data(), nullptr, nullptr, 0));
        if (!found.ok())
            return "lost its connection to the server, and the log cannot be read to tell whether the " + what +
                   " was made (" + e + ")";
        const bool inLog = found.rows() > 0;
        // For an added take, being in the log proves the commit; for one put back, being absent
        // does. If take D was added and is found, the write counts as made and returns empty.
        const bool made = added.empty() ? !inLog : inLog;
        if (made) return {};
        return "lost its connection to the server (" + e + "): the " + what +
               (added.empty() ? " was not made, the take is still in the yard"
                              : " was not made, the yard is as it was before it");
    }

    std::string create(std::string& said) override
    {
        // The schema is not checked here: the tables may be absent or old, which is the very case
        // this method serves.
        if (std::string e = ready(false); !e.empty()) return e;
        if (std::string e = run("BEGIN ISOLATION LEVEL SERIALIZABLE"); !e.empty()) return e;
        // Ends the transaction and hands its text on. Called with an empty text it also serves the
        // case with nothing to do, which is a success.
        const auto fail = [this](std::string e) {
            run("ROLLBACK");
            return e;
        };
        // to_regclass() gives NULL for a table that does not exist, where naming it in a query
        // would raise an error and abort the transaction.
        Result exists(PQexec(conn_, "SELECT to_regclass('vek_yard') IS NOT NULL"));
        if (!exists.ok()) return fail(failed(exists, "cannot be made"));
        if (!exists.yes(0, 0)) {
            // PQexec runs all the statements of the script in one call; PQexecParams would accept
            // only one. An error stops it, and the rollback takes away the tables already made.
            Result made(PQexec(conn_, kSchema));
            if (!made.ok()) return fail(failed(made, "cannot be made"));
            said = "made Vek's yard tables (schema version " + std::to_string(kSchemaVersion) + ")";
        } else {
            // The row lock is the one takes wait for, so no take runs while the tables are being
            // changed.
            Result version(PQexec(conn_, "SELECT schema_version FROM vek_yard FOR UPDATE"));
            if (!version.ok() || version.rows() != 1) return fail(failed(version, "cannot be read"));
            const long long v = version.number(0, 0);
            if (v > kSchemaVersion) return fail(newer(v));
            if (v == kSchemaVersion) {
                said = "holds Vek's yard tables of schema version " + std::to_string(v) + " already: nothing to do";
                return fail({});
            }
            // Each step goes from one version to the next, all in this transaction, so a failure
            // half way leaves the old version whole. From version 1 to 3 it would run entries 0
            // and 1.
            for (long long from = std::max(1LL, v); from < kSchemaVersion; ++from) {
                Result step(PQexec(conn_, kMigrations[from - 1]));
                if (!step.ok()) return fail(failed(step, "cannot be migrated"));
            }
            // Recorded only after all the steps succeeded, and committed with them, so the number
            // and the tables agree.
            if (std::string e = runWith("UPDATE vek_yard SET schema_version = $1", {std::to_string(kSchemaVersion)});
                !e.empty())
                return fail(e);
            said = "migrated Vek's yard tables from schema version " + std::to_string(v) + " to " +
                   std::to_string(kSchemaVersion);
        }
        // A constraint or serialization failure may show only at the commit, so `said` counts only
        // when the returned text is empty.
        Result commit(PQexec(conn_, "COMMIT"));
        if (!commit.ok()) return failed(commit, "cannot be made");
        return {};
    }

    std::string load(const Yard& yard) override
    {
        // Waits up to five seconds for a take in progress, with no callback to tell of the wait.
        if (std::string e = hold(std::chrono::milliseconds(5000), "vek-schedule --yard-load", {}); !e.empty()) return e;
        // The hold is in force, so this reads inside its transaction, and no other take can fill
        // the yard between the check and the write.
        const YardFileRead now = readWhole();
        if (!now.yard) return now.error;
        if (!now.yard->bars.empty() || !now.yard->takes.empty())
            return "holds a yard already (" + std::to_string(now.yard->bars.size()) + " kinds, " +
                   std::to_string(now.yard->takes.size()) + " takes): a yard file is loaded only into an empty one";
        // readWhole() does not set read_ as read() does, and write() refuses without it.
        read_ = now.yard;
        // Compared with an empty yard every kind and take is new, so write() inserts them all and
        // commits.
        return write({}, yard, {});
    }

private:
    // Why the connection text cannot be used, or empty; `shown` is set to the
    // text without its password when it holds one.
    static std::string refusalOf(const std::string& text, std::string& shown)
    {
        char* error = nullptr;
        PQconninfoOption* options = PQconninfoParse(text.c_str(), &error);
        // Null means the text could not be parsed. The message belongs to libpq and is freed with
        // PQfreemem once it is copied.
        if (!options) {
            std::string why = error ? oneLine(error) : "libpq cannot read it";
            PQfreemem(error);
            return "is not a connection text libpq reads: " + why;
        }
        bool password = false;
        std::string others;
        // libpq lists every option it knows and ends with a null keyword; those the text does not
        // set have no value and are skipped.
        for (PQconninfoOption* o = options; o->keyword; ++o) {
            if (!o->val || !*o->val) continue;
            if (std::string_view(o->keyword) == "password") {
                password = true;
                continue;
            }
            // Values are quoted again in libpq's form, with a backslash before each quote and
            // backslash, so that blanks and quotes in a value can be read back.
            std::string value;
            for (const char* c = o->val; *c; ++c)
                value += (*c == '\'' || *c == '\\') ? std::string("\\") + *c : std::string(1, *c);
            others += (others.empty() ? "" : " ") + std::string(o->keyword) + "='" + value + "'";
        }
        PQconninfoFree(options);
        // Left alone when there is no password, which tells the constructor to show the text as
        // given. "dbname=shop password=p" is shown as dbname='shop'.
        if (password) shown = others.empty() ? "(a connection text)" : others;
        if (password)
            return "holds a password, which a connection text never may (it would show in the shell's history, "
                   "the process list and the window's settings): keep it in ~/.pgpass, the file PGPASSFILE names, "
                   "or a service file";
        return {};
    }

    std::string newer(long long version) const
    {
        return "holds Vek's yard tables of schema version " + std::to_string(version) + ", newer than this Vek's " +
               std::to_string(kSchemaVersion) + ": use the Vek that made them, or a later one";
    }

    // Connected, and (with `schema`) the database holding Vek's tables of a
    // schema this Vek reads. Empty, or why not.
    std::string ready(bool schema)
    {
        // Comes before anything that connects, so a refused text is never used to reach a server.
        if (!refusal_.empty()) return refusal_;
        if (!conn_) {
            // The text's own values win over these defaults; the password the
            // window asked for, and UTF-8, over the text.
            const char* keys[] = {"connect_timeout",
                                  "fallback_application_name",
                                  "dbname",
                                  "client_encoding",
                                  password_.empty() ? nullptr : "password",
                                  nullptr};
            // libpq stops at the first null keyword, so with no password given its pair ends the
            // list early. A later entry wins over an earlier one, which is why the order of these
            // arrays matters.
            const char* values[] = {"10", "vek", connection_.c_str(), "UTF8", password_.c_str(), nullptr};
            // The final 1 has libpq expand the dbname entry as a whole connection text; otherwise
            // the text would be taken for a database's name.
            conn_ = PQconnectdbParams(keys, values, 1);
            // libpq returns null here only when memory runs out; other failures give an object
            // with a bad status.
            if (!conn_) throw std::bad_alloc();
            if (PQstatus(conn_) != CONNECTION_OK) {
                // This and the message are read before PQfinish frees the object they come from.
                wantsPassword_ = PQconnectionNeedsPassword(conn_) != 0;
                std::string why = oneLine(PQerrorMessage(conn_));
                PQfinish(conn_);
                // Cleared so that the next call tries to connect afresh.
                conn_ = nullptr;
                if (wantsPassword_)
                    return "cannot be reached: the server asks for a password; keep it in ~/.pgpass, the file "
                           "PGPASSFILE names, or a service file";
                return "cannot be reached: " + why;
            }
        }
        // The schema is checked once per object. create() passes false and leaves checked_ as it
        // is, so the first read after it still looks.
        if (!schema || checked_) return {};
        Result exists(PQexec(conn_, "SELECT to_regclass('vek_yard') IS NOT NULL"));
        if (!exists.ok()) return failed(exists, "cannot be read");
        if (!exists.yes(0, 0))
            return "holds no yard of Vek (no table vek_yard): make one with vek-schedule --yard TEXT --yard-create";
        Result version(PQexec(conn_, "SELECT schema_version FROM vek_yard"));
        if (!version.ok()) return failed(version, "cannot be read");
        // The version lives in a single row, which is also the row hold() locks; without it there
        // would be nothing to lock.
        if (version.rows() != 1) return "holds no yard of Vek (vek_yard holds no row)";
        const long long v = version.number(0, 0);
        if (v > kSchemaVersion) return newer(v);
        if (v < kSchemaVersion)
            return "holds Vek's yard tables of schema version " + std::to_string(v) +
                   ", older than this Vek's: migrate them with vek-schedule --yard TEXT --yard-create";
        // Set only when every check passed, so a failed look is repeated at the next call.
        checked_ = true;
        return {};
    }

    // Turns a failed result into the text the caller returns; `what` opens the sentence, save in
    // the rights case, which has its own wording. It needs a conn_ that is not null, as it asks
    // the connection when the result is null or carries no answer.
    std::string failed(const Result& r, const std::string& what) const
    {
        const std::string message = oneLine(r.r ? PQresultErrorMessage(r.r) : PQerrorMessage(conn_));
        const std::string state = r.state();
        if (state == kNoRight)
            return "may not be taken from by the user " + std::string(PQuser(conn_)) + " (" + message +
                   "): a shop grants its detailers the rights the yard's page names";
        if (state == kCheckViolation) return what + ": the server's checks refuse it (" + message + ")";
        // Asked after the two SQLSTATE cases, which can only come from a server that did answer.
        if (PQstatus(conn_) != CONNECTION_OK)
            return what + ": the connection to the server was lost (" + (message.empty() ? "no answer" : message) + ")";
        return what + " (" + message + ")";
    }

    std::string run(const char* sql)
    {
        Result r(PQexec(conn_, sql));
        return r.ok() ? std::string() : failed(r, "cannot be used");
    }

    std::string runWith(const char* sql, const std::vector<std::string>& values)
    {
        // The pointers reach into `values`, which outlives the call. No types are named, so the
        // server infers them or takes them from the casts in the SQL.
        std::vector<const char*> params;
        for (const std::string& v : values) params.push_back(v.c_str());
        Result r(
            PQexecParams(conn_, sql, static_cast<int>(params.size()), nullptr, params.data(), nullptr, nullptr, 0));
        return r.ok() ? std::string() : failed(r, "cannot be written");
    }

    // Who holds the yard's row: the session that has it locked and says it holds it.
    std::string whoHolds() const
    {
        // Row locks are not listed as such in pg_locks, but SELECT FOR UPDATE also takes a
        // RowShareLock on the table. A session waiting for the row has that too, so the mark, set
        // only after the row is won, tells the holder apart.
        Result r(PQexec(conn_, R"sql(
SELECT a.application_name, a.usename FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid
WHERE l.locktype = 'relation' AND l.relation = 'vek_yard'::regclass AND l.mode = 'RowShareLock' AND l.granted
  AND l.pid <> pg_backend_pid() AND a.application_name LIKE 'vek holds: %'
ORDER BY a.xact_start LIMIT 1)sql"));
        // The holder may have finished in the meantime, or be a program that sets no mark.
        if (!r.ok() || r.rows() == 0) return "another session";
        // The mark is cut off: "vek holds: desk 2" from user shop becomes "desk 2, user shop".
        return r.text(0, 0).substr(kHolderMark.size()) + ", user " + r.text(0, 1);
    }

    // Builds a Yard from the three tables with one query each, however many takes there are. The
    // caller must have a transaction open that gives all three the same state of the yard.
    YardFileRead readTables()
    {
        const auto fault = [this](const Result& r) {
            return YardFileRead{std::nullopt, {}, failed(r, "cannot be read")};
        };
        Result bars(PQexec(conn_,
                           "SELECT diameter, length, remnant, count FROM vek_yard_bar "
                           "ORDER BY diameter, remnant, length DESC"));
        if (!bars.ok()) return fault(bars);
        Yard yard;
        yard.bars.reserve(static_cast<std::size_t>(bars.rows()));
        for (int i = 0; i < bars.rows(); ++i) {
            YardBar b{static_cast<int>(bars.number(i, 0)), static_cast<int>(bars.number(i, 1)), std::nullopt,
                      bars.yes(i, 2)};
            // NULL is a kind without a count, which is not the same as 0, so the optional stays
            // empty.
            if (!bars.null(i, 3)) b.count = bars.number(i, 3);
            yard.bars.push_back(b);
        }
        Result takes(PQexec(conn_, "SELECT seq, id, project, file, path, time FROM vek_yard_take ORDER BY seq"));
        if (!takes.ok()) return fault(takes);
        // Maps the server's number of a take to its place in yard.takes. Places are kept, not
        // pointers, since the vector moves its elements as it grows.
        std::map<long long, std::size_t> bySeq;
        for (int i = 0; i < takes.rows(); ++i) {
            bySeq[takes.number(i, 0)] = yard.takes.size();
            yard.takes.push_back(
                {takes.text(i, 1), takes.text(i, 2), takes.text(i, 3), takes.text(i, 4), takes.text(i, 5), {}, {}});
        }
        Result lines(PQexec(conn_,
                            "SELECT take, came_in, diameter, length, remnant, count FROM vek_yard_take_bar "
                            "ORDER BY take, came_in, line"));
        if (!lines.ok()) return fault(lines);
        for (int i = 0; i < lines.rows(); ++i) {
            // at() throws for an unknown number; the foreign key ties each line to a take, so
            // within one state of the tables the take has been read above.
            YardTake& t = yard.takes[bySeq.at(lines.number(i, 0))];
            (lines.yes(i, 1) ? t.in : t.out)
                .push_back({static_cast<int>(lines.number(i, 2)), static_cast<int>(lines.number(i, 3)),
                            lines.number(i, 5), lines.yes(i, 4)});
        }
        // The server's yard holds to the yard file's rules, read by the file's own reader.
        std::string bytes = writeYard(yard);
        // The returned yard is the one parsed back from these bytes, so the two agree, and rows
        // that the table's checks allow but the reader does not are refused here.
        YardRead again = readYard(bytes);
        if (!again.yard) return {std::nullopt, {}, "holds a yard the yard's rules refuse: " + again.error};
        return {std::move(again.yard), std::move(bytes), {}};
    }

    // The kinds whose counts changed, came or went, each group in one statement.
    std::string writeBars(const Yard& before, const Yard& after)
    {
        // Keyed by diameter, length and offcut, the same three as the table's primary key, so each
        // entry stands for one row.
        std::map<Kind, std::optional<long long>> was, now;
        for (const YardBar& b : before.bars) was[{b.diameter, b.length, b.offcut}] = b.count;
        for (const YardBar& b : after.bars) now[{b.diameter, b.length, b.offcut}] = b.count;
        std::vector<YardBar> gone, changed, came;
        for (const auto& [k, count] : was)
            if (const auto it = now.find(k); it == now.end())
                gone.push_back({std::get<0>(k), std::get<1>(k), count, std::get<2>(k)});
        // If 40 bars of diameter 12 and length 600 become 35 and an offcut of length 150 appears,
        // the first is an update and the second an insert; kinds left as they were are not sent.
        for (const auto& [k, count] : now) {
            // The counts are optionals, so going from no count to a number, or back, is a change
            // as well.
            const auto it = was.find(k);
            const YardBar b{std::get<0>(k), std::get<1>(k), count, std::get<2>(k)};
            if (it == was.end())
                came.push_back(b);
            else if (it->second != count)
                changed.push_back(b);
        }
        // One array per column, all of the same length and order; unnest() in the statements below
        // puts the n-th elements together again as a row.
        const auto arrays = [](const std::vector<YardBar>& bars) {
            return std::vector<std::string>{
                arrayOf(bars, [](const YardBar& b) { return std::to_string(b.diameter); }),
                arrayOf(bars, [](const YardBar& b) { return std::to_string(b.length); }),
                arrayOf(bars, [](const YardBar& b) { return std::string(b.offcut ? "t" : "f"); }),
                arrayOf(bars, [](const YardBar& b) { return b.count ? std::to_string(*b.count) : "NULL"; })};
        };
        // An empty group sends no statement. The three groups share no kind, so their order does
        // not affect the result.
        if (!gone.empty())
            if (std::string e = runWith("DELETE FROM vek_yard_bar b USING unnest($1::int[], $2::int[], $3::bool[]) "
                                        "AS g(d, l, r) WHERE b.diameter = g.d AND b.length = g.l AND b.remnant = g.r",
                                        {arrays(gone)[0], arrays(gone)[1], arrays(gone)[2]});
                !e.empty())
                return e;
        if (!changed.empty())
            if (std::string e = runWith("UPDATE vek_yard_bar b SET count = c.n FROM unnest($1::int[], $2::int[], "
                                        "$3::bool[], $4::bigint[]) AS c(d, l, r, n) "
                                        "WHERE b.diameter = c.d AND b.length = c.l AND b.remnant = c.r",
                                        arrays(changed));
                !e.empty())
                return e;
        if (!came.empty())
            if (std::string e = runWith("INSERT INTO vek_yard_bar (diameter, length, remnant, count) "
                                        "SELECT * FROM unnest($1::int[], $2::int[], $3::bool[], $4::bigint[])",
                                        arrays(came));
                !e.empty())
                return e;
        return {};
    }

    std::string insertTake(const YardTake& t)
    {
        const std::vector<std::string> values{t.id, t.project, t.file, t.path, t.time};
        std::vector<const char*> params;
        for (const std::string& v : values) params.push_back(v.c_str());
        // The server numbers the take, and RETURNING brings that number back for its bar lines.
        // The user and the time of the insert are filled in by the table's defaults.
        Result seq(PQexecParams(conn_,
                                "INSERT INTO vek_yard_take (id, project, file, path, time) VALUES ($1, $2, $3, $4, $5) "
                                "RETURNING seq",
                                5, nullptr, params.data(), nullptr, nullptr, 0));
        if (!seq.ok()) return failed(seq, "cannot be written");
        struct Line {
            bool in;
            int line;
            YardBar bar;
        };
        std::vector<Line> lines;
        for (std::size_t i = 0; i < t.out.size(); ++i) lines.push_back({false, static_cast<int>(i), t.out[i]});
        for (std::size_t i = 0; i < t.in.size(); ++i) lines.push_back({true, static_cast<int>(i), t.in[i]});
        if (lines.empty()) return {};
        // All lines go in one statement, and the take's number is passed on as the text it came
        // in. A bar without a count is sent as 0, which the table's check refuses, so the whole
        // write fails rather than store it.
        return runWith(
            "INSERT INTO vek_yard_take_bar (take, came_in, line, diameter, length, remnant, count) "
            "SELECT $1::bigint, * FROM unnest($2::bool[], $3::int[], $4::int[], $5::int[], $6::bool[], $7::bigint[])",
            {seq.text(0, 0), arrayOf(lines, [](const Line& l) { return std::string(l.in ? "t" : "f"); }),
             arrayOf(lines, [](const Line& l) { return std::to_string(l.line); }),
             arrayOf(lines, [](const Line& l) { return std::to_string(l.bar.diameter); }),
             arrayOf(lines, [](const Line& l) { return std::to_string(l.bar.length); }),
             arrayOf(lines, [](const Line& l) { return std::string(l.bar.offcut ? "t" : "f"); }),
             arrayOf(lines, [](const Line& l) { return std::to_string(l.bar.count.value_or(0)); })});
    }

    std::string connection_;
    std::string shown_;
    std::string password_;
    std::string refusal_;
    // Null before the first use and after a failed or dropped connection; ready() connects
    // whenever it is null.
    PGconn* conn_ = nullptr;
    bool checked_ = false;              // the schema looked at
    bool held_ = false;                 // in a take's transaction, the yard's row locked
    bool wantsPassword_ = false;        // the last connection was refused for want of a password
    mutable std::optional<Yard> read_;  // the yard as read under the hold, with its log bounded as a file's
};

std::unique_ptr<YardServer> openServer(const std::string& connection, const std::string& password)
{
    return std::make_unique<Server>(connection, password);
}

// The program gets only this function pointer and works through YardServer's virtual methods, so
// it needs no libpq symbol itself.
const Module kModule{&openServer};

}  // namespace

}  // namespace vek::yardserver

// Stands outside the namespaces, so the table is named in full; members of an unnamed namespace
// can be reached that way within the same source file.
VEK_MODULE_ENTRY("vek-yardserver", vek::yardserver::kModule)
