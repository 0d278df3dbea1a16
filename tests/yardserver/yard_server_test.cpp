// The yard on a real PostgreSQL server: the test run starts one with
// pg_virtualenv (tests/CMakeLists.txt), which hands it over in PGHOST, PGPORT,
// PGUSER and PGPASSWORD. vek-schedule runs as the processes a team's machines
// would, each of its own.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <tuple>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <libpq-fe.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

bool serverGiven() { return std::getenv("PGHOST") && std::getenv("PGPORT"); }

fs::path scratch()
{
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("vek_yardserver_" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

std::string slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

struct Outcome {
    int status = -1;  // the exit status, or 128 + the signal
    std::string out, err;
};

// vek-schedule, started with the environment changed by `env` (an empty value unsets).
class Started {
public:
    Started(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {})
    {
        static int n = 0;
        const std::string stem = (scratch() / ("run" + std::to_string(++n))).string();
        out_ = stem + ".out";
        err_ = stem + ".err";
        std::vector<std::string> vars;
        for (char** e = environ; *e; ++e) {
            const std::string var = *e;
            if (!env.count(var.substr(0, var.find('=')))) vars.push_back(var);
        }
        for (const auto& [k, v] : env)
            if (!v.empty()) vars.push_back(k + "=" + v);
        pid_ = ::fork();
        if (pid_ == 0) {
            const int o = ::open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = ::open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(o, 1);
            ::dup2(e, 2);
            std::vector<char*> argv{const_cast<char*>(VEK_SCHEDULE_EXE)};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            std::vector<char*> envp;
            for (std::string& v : vars) envp.push_back(v.data());
            envp.push_back(nullptr);
            ::execve(VEK_SCHEDULE_EXE, argv.data(), envp.data());
            ::_exit(127);
        }
    }
    pid_t pid() const { return pid_; }
    Outcome wait()
    {
        int st = 0;
        ::waitpid(pid_, &st, 0);
        Outcome o;
        o.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        o.out = slurp(out_);
        o.err = slurp(err_);
        return o;
    }

private:
    pid_t pid_ = -1;
    std::string out_, err_;
};

// Many takers at once, or one killed: the leak checker of a sanitized build
// stops every thread of its process at exit, which fails spuriously when a
// score of them exit at once; the single takers of the other tests keep it.
const std::map<std::string, std::string> kMany = {{"ASAN_OPTIONS", "detect_leaks=0"}};

Outcome run(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {})
{
    return Started(args, env).wait();
}

// A connection of the test's own, as the server's superuser.
class Sql {
public:
    explicit Sql(const std::string& db = "postgres")
    {
        const std::string text = "dbname=" + db;
        conn_ = PQconnectdb(text.c_str());
        if (PQstatus(conn_) != CONNECTION_OK) ADD_FAILURE() << PQerrorMessage(conn_);
    }
    ~Sql() { PQfinish(conn_); }
    // The first column of the first row, or the error.
    std::string operator()(const std::string& sql)
    {
        PGresult* r = PQexec(conn_, sql.c_str());
        std::string got;
        const ExecStatusType s = PQresultStatus(r);
        if (s == PGRES_TUPLES_OK && PQntuples(r) > 0)
            got = PQgetvalue(r, 0, 0);
        else if (s != PGRES_TUPLES_OK && s != PGRES_COMMAND_OK)
            got = std::string("ERROR ") + PQresultErrorField(r, PG_DIAG_SQLSTATE);
        PQclear(r);
        return got;
    }

private:
    PGconn* conn_ = nullptr;
};

// A database of its own for each test, with Vek's tables made by vek-schedule.
std::string freshYard(const std::string& name, bool tables = true)
{
    Sql admin;
    admin("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    EXPECT_EQ(admin("CREATE DATABASE " + name), "");
    const std::string conn = "dbname=" + name;
    if (tables) {
        const Outcome made = run({"--yard", conn, "--yard-create"});
        EXPECT_EQ(made.status, 0) << made.err;
    }
    return conn;
}

const char* kStock = R"({"format":"vek-yard","version":3,"bars":[
 {"diameter":8,"length":600,"count":90000},{"diameter":12,"length":1200,"count":20000},
 {"diameter":16,"length":1200,"count":40000},{"diameter":16,"length":600,"count":null}]})";

// The example project in a file of its own name, so that each taker's take is its own.
std::string project(const std::string& name)
{
    static const std::string example = run({"--new"}).out;
    const fs::path p = scratch() / (name + ".vek");
    put(p, example);
    return p.string();
}

std::string loaded(const std::string& conn, const std::string& yardText = kStock)
{
    static int n = 0;
    const fs::path file = scratch() / ("stock" + std::to_string(++n) + ".vekyard");
    put(file, yardText);
    const Outcome load = run({"--yard", conn, "--yard-load", file.string()});
    EXPECT_EQ(load.status, 0) << load.err;
    return file.string();
}

Json yardOf(const std::string& conn)
{
    const Outcome o = run({"--yard", conn, "--format", "json"});
    EXPECT_EQ(o.status, 0) << o.err;
    return Json::parse(o.out);
}

using Kind = std::tuple<int, int, bool>;
std::map<Kind, long long> counts(const Json& bars)
{
    std::map<Kind, long long> c;
    for (const Json& b : bars)
        if (!b["count"].is_null())
            c[{b["diameter"], b["length"], b.value("offcut", false)}] += b["count"].get<long long>();
    return c;
}

// Every bar accounted for: the stock as loaded, with each take of the log
// applied (cut out, remnants in), is the yard as it stands.
void expectAccounted(const Json& yard, const std::string& stockText = kStock)
{
    const Json stock = Json::parse(stockText)["bars"];
    std::map<Kind, long long> expected = counts(stock);
    std::set<Kind> toOrder;  // held without count: as many as needed
    for (const Json& b : stock)
        if (b["count"].is_null()) toOrder.insert({b["diameter"], b["length"], false});
    for (const Json& t : yard["takes"]) {
        for (const auto& [k, n] : counts(t["out"]))
            if (!toOrder.count(k)) expected[k] -= n;
        for (const auto& [k, n] : counts(t["in"])) expected[k] += n;
    }
    std::erase_if(expected, [](const auto& e) { return e.second == 0; });
    EXPECT_EQ(counts(yard["bars"]), expected);
    for (const auto& [k, n] : expected) EXPECT_GT(n, 0);
}

// The run's scratch folder goes with it.
struct Scratch : ::testing::Environment {
    void TearDown() override { fs::remove_all(scratch()); }
};
const auto* const kScratch = ::testing::AddGlobalTestEnvironment(new Scratch);

class YardServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!serverGiven()) GTEST_SKIP() << "no PostgreSQL server given (ctest runs this under pg_virtualenv)";
    }
};

TEST_F(YardServer, PlansAsFromTheSameFileAndRoundTripsTheLogThroughAFile)
{
    const std::string conn = freshYard("vek_same");
    const std::string file = loaded(conn);
    const std::string floor = project("same");
    // The same plan from the same stock, whichever holds it.
    const Outcome fromFile = run({floor, "--yard", file});
    const Outcome fromServer = run({floor, "--yard", conn});
    EXPECT_EQ(fromServer.status, 0) << fromServer.err;
    // The plan names the yard it was cut from, and is otherwise the same.
    std::string named = fromFile.out;
    const std::string fileName = std::filesystem::path(file).filename().string();
    named.replace(named.find("From the yard " + fileName), 14 + fileName.size(), "From the yard " + conn);
    EXPECT_EQ(fromServer.out, named);

    // A take from each; the two yards and their logs then agree but for the ids and times.
    ASSERT_EQ(run({floor, "--yard", file, "--take"}).status, 0);
    const Outcome took = run({floor, "--yard", conn, "--take"});
    ASSERT_EQ(took.status, 0) << took.err;
    EXPECT_NE(took.err.find("took t-"), std::string::npos) << took.err;
    Json server = yardOf(conn), local = Json::parse(run({"--yard", file, "--format", "json"}).out);
    EXPECT_EQ(server["bars"], local["bars"]);
    ASSERT_EQ(server["takes"].size(), 1u);
    EXPECT_EQ(server["takes"][0]["out"], local["takes"][0]["out"]);
    EXPECT_EQ(server["takes"][0]["in"], local["takes"][0]["in"]);
    // A floor is cut once, on a server as from a file.
    EXPECT_EQ(run({floor, "--yard", conn, "--take"}).status, 2);

    // Saved and loaded again: the same kinds, counts and log.
    const fs::path saved = scratch() / "saved.vekyard";
    const Outcome save = run({"--yard", conn, "--yard-save", saved.string()});
    ASSERT_EQ(save.status, 0) << save.err;
    EXPECT_EQ(run({"--yard", conn, "--yard-save", saved.string()}).status, 2) << "a file is never replaced";
    EXPECT_EQ(Json::parse(run({"--yard", saved.string(), "--format", "json"}).out), server);
    const std::string again = freshYard("vek_same_again");
    ASSERT_EQ(run({"--yard", again, "--yard-load", saved.string()}).status, 0);
    EXPECT_EQ(yardOf(again), server);
    EXPECT_EQ(run({"--yard", again, "--yard-load", saved.string()}).status, 2) << "loaded only into an empty yard";

    // Undo by id, in one transaction: the stock as loaded, the log empty.
    const std::string id = server["takes"][0]["id"];
    const Outcome undone = run({"--yard", conn, "--undo-take", "--take-id", id});
    ASSERT_EQ(undone.status, 0) << undone.err;
    const Json back = yardOf(conn);
    EXPECT_TRUE(back["takes"].empty());
    EXPECT_EQ(counts(back["bars"]), counts(Json::parse(kStock)["bars"]));
}

TEST_F(YardServer, ALongLogIsKeptWholeOnTheServerAndBoundedInTheFile)
{
    // A log past the file's bound: the saved file keeps its newest takes, the
    // archive beside it the rest, and loading both gives the whole log back.
    std::string text = R"({"format":"vek-yard","version":3,"bars":[{"diameter":16,"length":1200,"count":5}],"takes":[)";
    const std::string project(300'000, 'p');
    for (int i = 0; i < 60; ++i)
        text +=
            std::string(i ? "," : "") + R"({"id":"t-)" + std::to_string(1000 + i) + R"(","project":")" + project +
            R"(","file":"f.vek","path":"/f.vek","time":"2026-12-14T14:02:11+01:00","out":[{"diameter":16,"length":1200,"count":1}],"in":[]})";
    text += "]}";
    const std::string conn = freshYard("vek_long");
    loaded(conn, text);
    EXPECT_EQ(Sql("vek_long")("SELECT count(*) FROM vek_yard_take"), "60");
    const fs::path saved = scratch() / "long.vekyard";
    ASSERT_EQ(run({"--yard", conn, "--yard-save", saved.string()}).status, 0);
    const std::string archive = slurp(saved.string() + ".archive");
    EXPECT_FALSE(archive.empty());
    const std::string again = freshYard("vek_long_again");
    ASSERT_EQ(run({"--yard", again, "--yard-load", saved.string()}).status, 0);
    EXPECT_EQ(Sql("vek_long_again")("SELECT string_agg(id, ',' ORDER BY seq) FROM vek_yard_take"),
              Sql("vek_long")("SELECT string_agg(id, ',' ORDER BY seq) FROM vek_yard_take"));
}

TEST_F(YardServer, ManyTakersAtOnceNeverLoseNorDoubleABar)
{
    const std::string conn = freshYard("vek_many");
    loaded(conn);
    int made = 0;
    for (const int takers : {10, 20, 10, 20}) {
        std::vector<std::unique_ptr<Started>> running;
        for (int i = 0; i < takers; ++i)
            running.push_back(
                std::make_unique<Started>(std::vector<std::string>{project("many" + std::to_string(made + i)), "--yard",
                                                                   conn, "--take", "--lock-wait", "30"},
                                          kMany));
        for (auto& r : running) {
            const Outcome o = r->wait();
            EXPECT_EQ(o.status, 0) << o.err;
        }
        made += takers;
        const Json yard = yardOf(conn);
        EXPECT_EQ(yard["takes"].size(), static_cast<std::size_t>(made));
        expectAccounted(yard);
    }
}

TEST_F(YardServer, ASecondTakerWaitsAndIsToldWhoHoldsTheYard)
{
    const std::string conn = freshYard("vek_wait");
    loaded(conn);
    // Another session holds the yard's row as a take of Vek does, and says so.
    Sql holder("vek_wait");
    holder("BEGIN");
    holder("SELECT set_config('application_name', 'vek holds: the window of Anna', true)");
    holder("SELECT schema_version FROM vek_yard FOR UPDATE");
    const auto begun = std::chrono::steady_clock::now();
    const Outcome o = run({project("wait"), "--yard", conn, "--take", "--lock-wait", "1"});
    EXPECT_GE(std::chrono::steady_clock::now() - begun, std::chrono::milliseconds(900));
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("is in use (the window of Anna, user postgres); waiting up to 1 s"), std::string::npos)
        << o.err;
    EXPECT_NE(o.err.find("is in use by another take (the window of Anna"), std::string::npos) << o.err;
    holder("ROLLBACK");
    EXPECT_TRUE(yardOf(conn)["takes"].empty());
}

TEST_F(YardServer, ATakerKilledOrCutOffLeavesTheYardBeforeOrAfterItsTake)
{
    const std::string conn = freshYard("vek_faults");
    loaded(conn);
    std::mt19937 random(7);
    Sql admin("vek_faults");
    for (int round = 0; round < 16; ++round) {
        Started taker({project("fault" + std::to_string(round)), "--yard", conn, "--take"}, kMany);
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 60));
        if (round % 2 == 0) {
            ::kill(taker.pid(), SIGKILL);
            taker.wait();
        } else {
            admin("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name LIKE 'vek%'");
            const Outcome o = taker.wait();
            // Said either way: taken, or why not, and then nothing of it in the yard.
            if (o.status == 0) {
                EXPECT_NE(o.err.find("took t-"), std::string::npos) << o.err;
            } else {
                EXPECT_EQ(o.status, 2) << o.err;
                EXPECT_NE(o.err.find("vek-schedule: dbname=vek_faults: "), std::string::npos) << o.err;
            }
        }
        expectAccounted(yardOf(conn));
    }
}

// A server-side pause in the middle of a take (a trigger that sleeps), so that
// the client is killed, or its connection cut, at a known place: after its
// writes, or inside its COMMIT.
TEST_F(YardServer, ATakeCutInsideItsWritesOrItsCommitIsNotMadeAndSaysSo)
{
    const std::string conn = freshYard("vek_cut");
    loaded(conn);
    Sql admin("vek_cut");
    admin(
        "CREATE FUNCTION vek_test_pause() RETURNS trigger LANGUAGE plpgsql AS "
        "$$ BEGIN PERFORM pg_sleep(3); RETURN NEW; END $$");
    const Json before = yardOf(conn);
    const auto pausedTaker = [&] {
        for (int i = 0; i < 200; ++i) {
            const std::string pid = admin(
                "SELECT pid FROM pg_stat_activity WHERE application_name LIKE 'vek holds:%' AND wait_event = "
                "'PgSleep'");
            if (!pid.empty()) return pid;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return std::string();
    };
    const struct {
        const char* trigger;
        bool kill;  // SIGKILL the client; otherwise its backend is terminated
    } cases[] = {
        {"CREATE TRIGGER vek_test_pause BEFORE INSERT ON vek_yard_take FOR EACH ROW EXECUTE FUNCTION "
         "vek_test_pause()",
         true},
        {"CREATE TRIGGER vek_test_pause BEFORE INSERT ON vek_yard_take FOR EACH ROW EXECUTE FUNCTION "
         "vek_test_pause()",
         false},
        {"CREATE CONSTRAINT TRIGGER vek_test_pause AFTER INSERT ON vek_yard_take DEFERRABLE INITIALLY DEFERRED "
         "FOR EACH ROW EXECUTE FUNCTION vek_test_pause()",
         false},
    };
    int n = 0;
    for (const auto& c : cases) {
        admin("DROP TRIGGER IF EXISTS vek_test_pause ON vek_yard_take");
        ASSERT_EQ(admin(c.trigger), "") << c.trigger;
        Started taker({project("cut" + std::to_string(++n)), "--yard", conn, "--take"}, kMany);
        const std::string pid = pausedTaker();
        ASSERT_FALSE(pid.empty()) << "the take never reached its pause";
        if (c.kill) {
            ::kill(taker.pid(), SIGKILL);
            EXPECT_EQ(taker.wait().status, 128 + SIGKILL);
        } else {
            admin("SELECT pg_terminate_backend(" + pid + ")");
            const Outcome o = taker.wait();
            EXPECT_EQ(o.status, 2) << o.err;
            EXPECT_NE(o.err.find("lost its connection to the server"), std::string::npos) << o.err;
            EXPECT_NE(o.err.find("was not made, the yard is as it was before it"), std::string::npos) << o.err;
        }
        // The killed client's session is gone with its transaction once the server sees it.
        for (int i = 0;
             i < 200 && !admin("SELECT pid FROM pg_stat_activity WHERE application_name LIKE 'vek%'").empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        EXPECT_EQ(yardOf(conn), before) << c.trigger;
    }
}

// Between vek-schedule and the server: passes every byte, but cuts the first
// session right after its COMMIT went to the server, so that the server
// commits and its answer never arrives.
class CutAfterCommit {
public:
    CutAfterCommit()
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at);
        ::listen(listener_, 4);
        socklen_t size = sizeof at;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &size);
        port_ = ntohs(at.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~CutAfterCommit()
    {
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }
    int port() const { return port_; }
    bool cut() const { return cut_; }

private:
    void serve()
    {
        for (;;) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) return;
            const int server = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            to.sin_port = htons(static_cast<std::uint16_t>(std::atoi(std::getenv("PGPORT"))));
            if (::connect(server, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) relay(client, server);
            ::close(server);
            ::close(client);
        }
    }
    void relay(int client, int server)
    {
        static const std::string commit(
            "Q\0\0\0\x0b"
            "COMMIT\0",
            12);
        char buffer[65536];
        pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        for (;;) {
            if (::poll(fds, 2, 10000) <= 0) return;
            for (int i = 0; i < 2; ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
                if (n <= 0) return;
                if (::write(fds[1 - i].fd, buffer, static_cast<std::size_t>(n)) != n) return;
                if (i == 0 && !cut_ &&
                    std::string_view(buffer, static_cast<std::size_t>(n)).find(commit) != std::string_view::npos) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the server commits
                    cut_ = true;
                    return;
                }
            }
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> cut_{false};
    std::thread thread_;
};

TEST_F(YardServer, ATakeWhoseCommitGotNoAnswerLooksForItselfInTheLog)
{
    const std::string conn = freshYard("vek_commit");
    loaded(conn);
    CutAfterCommit proxy;
    const std::string through = "host=127.0.0.1 port=" + std::to_string(proxy.port()) +
                                " dbname=vek_commit sslmode=disable";
    const Outcome o = run({project("commit"), "--yard", through, "--take"});
    EXPECT_TRUE(proxy.cut());
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.err.find("took t-"), std::string::npos) << o.err;
    const Json yard = yardOf(conn);
    ASSERT_EQ(yard["takes"].size(), 1u);
    EXPECT_NE(o.err.find(yard["takes"][0]["id"].get<std::string>()), std::string::npos);
    expectAccounted(yard);
}

TEST_F(YardServer, EveryFaultIsSaidWithStatusTwoAndChangesNothing)
{
    const std::string conn = freshYard("vek_refusals");
    loaded(conn);
    Sql admin("vek_refusals");
    admin("DROP ROLE IF EXISTS vek_reader");
    admin("CREATE ROLE vek_reader LOGIN PASSWORD 'reads-only'");
    admin("GRANT SELECT ON vek_yard, vek_yard_bar, vek_yard_take, vek_yard_take_bar TO vek_reader");
    const fs::path pgpass = scratch() / "pgpass";
    put(pgpass, "*:*:*:vek_reader:reads-only\n");
    fs::permissions(pgpass, fs::perms::owner_read | fs::perms::owner_write);
    freshYard("vek_empty", false);
    freshYard("vek_newer");
    Sql("vek_newer")("UPDATE vek_yard SET schema_version = 7");
    const std::string floor = project("refused");
    const Json before = yardOf(conn);

    const struct {
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        std::string said;
    } cases[] = {
        {{floor, "--yard", "host=127.0.0.1 port=1 dbname=x", "--take"}, {}, "cannot be reached: "},
        {{floor, "--yard", conn + " user=vek_reader", "--take"},
         {{"PGPASSWORD", "wrong"}},
         "password authentication failed for user \"vek_reader\""},
        {{floor, "--yard", conn + " user=vek_reader", "--take"},
         {{"PGPASSWORD", ""}, {"PGPASSFILE", "/nonexistent/pgpass"}},
         "the server asks for a password; keep it in ~/.pgpass"},
        {{floor, "--yard", "dbname=vek_empty", "--take"}, {}, "holds no yard of Vek (no table vek_yard)"},
        {{floor, "--yard", "dbname=vek_newer", "--take"}, {}, "schema version 7, newer than this Vek's 1"},
        {{floor, "--yard", conn + " user=vek_reader", "--take"},
         {{"PGPASSWORD", ""}, {"PGPASSFILE", pgpass.string()}},
         "may not be taken from by the user vek_reader (permission denied for table vek_yard)"},
        {{floor, "--yard", "postgresql://vek_reader:reads-only@localhost/vek_refusals", "--take"},
         {},
         "holds a password, which a connection text never may"},
        {{"--yard", "dbname=vek_newer", "--yard-create"}, {}, "newer than this Vek's 1"},
    };
    for (const auto& c : cases) {
        const Outcome o = run(c.args, c.env);
        EXPECT_EQ(o.status, 2) << c.args[2] << ": " << o.err;
        EXPECT_NE(o.err.find(c.said), std::string::npos) << o.err;
        EXPECT_EQ(o.err.find("reads-only"), std::string::npos) << "no password in a message: " << o.err;
        EXPECT_TRUE(o.out.empty()) << o.out;
    }
    EXPECT_EQ(yardOf(conn), before);
    EXPECT_EQ(Sql("vek_newer")("SELECT schema_version FROM vek_yard"), "7");
    // The reader may read the yard and plan from it.
    const Outcome reads = run({floor, "--yard", conn + " user=vek_reader"},
                              {{"PGPASSWORD", ""}, {"PGPASSFILE", pgpass.string()}});
    EXPECT_EQ(reads.status, 0) << reads.err;
}

TEST_F(YardServer, TheTablesThemselvesKeepEachCountWithinTheYardsLimits)
{
    freshYard("vek_checks");
    Sql db("vek_checks");
    EXPECT_EQ(db("INSERT INTO vek_yard_bar VALUES (16, 1200, false, 5)"), "");
    for (const char* refused :
         {"UPDATE vek_yard_bar SET count = -1", "UPDATE vek_yard_bar SET count = 0",
          "UPDATE vek_yard_bar SET count = 1000001", "INSERT INTO vek_yard_bar VALUES (15, 1200, false, 5)",
          "INSERT INTO vek_yard_bar VALUES (16, 600, true, NULL)", "INSERT INTO vek_yard VALUES (false, 1)"})
        EXPECT_EQ(db(refused), "ERROR 23514") << refused;
    EXPECT_EQ(db("SELECT count FROM vek_yard_bar"), "5");
}

}  // namespace

namespace {

// What names a server and what a file, without any server: a file of a name
// with "=" is written with its folder.
TEST(YardConnection, ATextWithEqualsOrAPostgresSchemeIsAServerAndDotSlashAFile)
{
    const std::string floor = project("named");
    const struct {
        std::string yard;
        int status;
        std::string said;
    } cases[] = {
        {"./no=such.vekyard", 3, "./no=such.vekyard: cannot be read"},
        {"no=such.vekyard", 2, "no=such.vekyard: is not a connection text libpq reads: invalid connection option"},
        {"postgresql://vek:hunter2@db.invalid/yard", 2,
         "user='vek' dbname='yard' host='db.invalid': holds a password, which a connection text never may"},
        {"service=vek_no_such_service", 2, "service=vek_no_such_service: cannot be reached: "},
    };
    for (const auto& c : cases) {
        const Outcome o = run({floor, "--yard", c.yard});
        EXPECT_EQ(o.status, c.status) << c.yard << ": " << o.err;
        EXPECT_NE(o.err.find("vek-schedule: " + c.said), std::string::npos) << o.err;
        EXPECT_EQ(o.err.find("hunter2"), std::string::npos) << o.err;
    }
}

}  // namespace

namespace {

// The module is loaded only by a yard that is a connection text: with a
// broken one in its place, a file's yard is planned and taken from as ever,
// and a server's says which module is missing and why.
TEST(YardConnection, OnlyAServersYardLoadsTheModule)
{
    const fs::path modules = scratch() / "modules";
    fs::create_directories(modules);
    for (const auto& entry : fs::directory_iterator(VEK_BUILD_MODULES))
        if (entry.path().filename() != "vek-yardserver.so")
            fs::create_symlink(entry.path(), modules / entry.path().filename());
    put(modules / "vek-yardserver.so", "not a library\n");
    const std::map<std::string, std::string> env{{"VEK_MODULE_DIR", modules.string()}};
    const std::string floor = project("modules");
    const fs::path yard = scratch() / "modules.vekyard";
    put(yard, kStock);
    const Outcome file = run({floor, "--yard", yard.string(), "--take"}, env);
    EXPECT_EQ(file.status, 0) << file.err;
    const Outcome server = run({floor, "--yard", "dbname=vek_anything", "--take"}, env);
    EXPECT_EQ(server.status, 2);
    EXPECT_NE(server.err.find("Vek's module for a yard on a PostgreSQL server (libpq) (vek-yardserver.so) cannot be "
                              "loaded: " +
                              (modules / "vek-yardserver.so").string() + " is not a shared library"),
              std::string::npos)
        << server.err;
}

}  // namespace
