// The schedule window's document with its yard on a real PostgreSQL server
// (pg_virtualenv, as yard_server_test.cpp): chosen, planned from, taken from
// and put back as a file's; a password asked for kept in memory only; a
// server that went away said, with the plan and the yard as they were.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTest>

#include <cstdlib>
#include <filesystem>

#include <libpq-fe.h>
#include <unistd.h>

#include "project/project.h"
#include "ui/plan_runner.h"
#include "ui/project_document.h"

using namespace vek;
using namespace vek::ui;

namespace {

std::string sql(const std::string& db, const std::string& statement)
{
    PGconn* c = PQconnectdb(("dbname=" + db).c_str());
    PGresult* r = PQexec(c, statement.c_str());
    std::string got = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK)
        got = std::string("ERROR ") + PQresultErrorMessage(r);
    PQclear(r);
    PQfinish(c);
    return got;
}

bool planned(ProjectDocument& doc)
{
    doc.planner().startNow();
    return QTest::qWaitFor([&] { return doc.planReady(); }, 30000);
}

int vekSchedule(const std::string& args)
{
    return std::system((std::string(VEK_SCHEDULE_EXE) + " " + args + " >/dev/null 2>&1").c_str());
}

class WindowYardServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("PGHOST")) GTEST_SKIP() << "no PostgreSQL server given (ctest runs this under pg_virtualenv)";
        folder_ = std::filesystem::temp_directory_path() / ("vek_window_yard_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        sql("postgres", "DROP DATABASE IF EXISTS vek_win WITH (FORCE)");
        ASSERT_EQ(sql("postgres", "CREATE DATABASE vek_win"), "");
        ASSERT_EQ(vekSchedule("--yard dbname=vek_win --yard-create"), 0);
        const std::string stock = (folder_ / "stock.vekyard").string();
        std::FILE* f = std::fopen(stock.c_str(), "w");
        std::fputs(R"({"format":"vek-yard","version":3,"bars":[{"diameter":8,"length":1200,"count":500},)"
                   R"({"diameter":12,"length":1200,"count":500},{"diameter":16,"length":1200,"count":500}]})",
                   f);
        std::fclose(f);
        ASSERT_EQ(vekSchedule("--yard dbname=vek_win --yard-load " + stock), 0);
        doc_.reset(exampleProject(), {});
        ASSERT_EQ(doc_.saveAs(QString::fromStdString((folder_ / "floor.vek").string())), "");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
    ProjectDocument doc_;
};

TEST_F(WindowYardServer, TakesAndPutsBackAsFromAFileAndSaysAServerThatWentAway)
{
    ASSERT_EQ(doc_.chooseYardServer("dbname=vek_win", {}), "");
    EXPECT_TRUE(doc_.yardOnServer());
    EXPECT_EQ(doc_.yardPlace(), "vek_win on this machine");
    // The place is where libpq connected, not only what the text names: a
    // shop's server given by the environment is never said to be this machine.
    {
        const std::string host = std::getenv("PGHOST") ? std::getenv("PGHOST") : "";
        setenv("PGHOST", "shop-db", 1);
        setenv("PGHOSTADDR", "127.0.0.1", 1);
        ProjectDocument other;
        const QString chosen = other.chooseYardServer("dbname=vek_win", {});
        setenv("PGHOST", host.c_str(), 1);
        unsetenv("PGHOSTADDR");
        ASSERT_EQ(chosen, "");
        EXPECT_EQ(other.yardPlace(), "vek_win on shop-db");
    }
    ASSERT_TRUE(planned(doc_));
    ASSERT_TRUE(doc_.planFromYard());

    // The server goes away: the take is refused and said, the plan and the yard in hand stay.
    ASSERT_EQ(sql("postgres", "ALTER DATABASE vek_win RENAME TO vek_win_away"), "");
    const std::optional<Yard> before = doc_.yard();
    const QString away = doc_.takeFromYard();
    EXPECT_TRUE(away.startsWith("dbname=vek_win: cannot be reached: ")) << away.toStdString();
    EXPECT_TRUE(away.contains("database \"vek_win\" does not exist")) << away.toStdString();
    EXPECT_EQ(doc_.yard(), before);
    EXPECT_TRUE(doc_.planFromYard()) << "it may be tried again";

    // A colleague's take since the yard was read: refused, and planned again from the yard as it stands.
    ASSERT_EQ(sql("postgres", "ALTER DATABASE vek_win_away RENAME TO vek_win"), "");
    ASSERT_EQ(vekSchedule((folder_ / "floor.vek").string() + " --yard dbname=vek_win --take"), 0);
    const QString since = doc_.takeFromYard();
    EXPECT_TRUE(since.contains("the yard changed since it was read: plan again. The stock plan is made again"))
        << since.toStdString();
    EXPECT_EQ(doc_.yard()->takes.size(), 1u);
    ASSERT_TRUE(planned(doc_));
    ASSERT_EQ(vekSchedule("--yard dbname=vek_win --undo-take --take-id " + doc_.yard()->takes[0].id), 0);
    ASSERT_EQ(doc_.chooseYardServer("dbname=vek_win", {}), "");
    ASSERT_TRUE(planned(doc_));

    // Back: the take is made in one transaction and logged under the project's file.
    ASSERT_EQ(doc_.takeFromYard(), "");
    EXPECT_TRUE(doc_.planTaken().startsWith("taken from vek_win on this machine at "))
        << doc_.planTaken().toStdString();
    EXPECT_EQ(sql("vek_win", "SELECT count(*) FROM vek_yard_take"), "1");
    EXPECT_EQ(sql("vek_win", "SELECT path FROM vek_yard_take"), (folder_ / "floor.vek").string());
    EXPECT_EQ(sql("vek_win", "SELECT id FROM vek_yard_take"), doc_.takeMade()->id);
    ASSERT_EQ(doc_.undoTake(), "");
    EXPECT_EQ(sql("vek_win", "SELECT count(*) FROM vek_yard_take"), "0");
    EXPECT_EQ(sql("vek_win", "SELECT sum(count) FROM vek_yard_bar"), "1500");
}

TEST_F(WindowYardServer, APasswordTheServerAsksForIsKeptForTheYardInHandOnly)
{
    sql("vek_win", "DROP ROLE IF EXISTS vek_anna");
    sql("vek_win", "CREATE ROLE vek_anna LOGIN PASSWORD 'anna-secret'");
    sql("vek_win", "GRANT SELECT, UPDATE ON vek_yard TO vek_anna");
    sql("vek_win",
        "GRANT SELECT, INSERT, UPDATE, DELETE ON vek_yard_bar, vek_yard_take, vek_yard_take_bar TO vek_anna");
    // None of libpq's own places has her password.
    const std::string superuserPassword = std::getenv("PGPASSWORD") ? std::getenv("PGPASSWORD") : "";
    ::unsetenv("PGPASSWORD");
    ::setenv("PGPASSFILE", (folder_ / "none").c_str(), 1);
    const QString conn = "dbname=vek_win user=vek_anna";
    bool wants = false;
    const QString asked = doc_.chooseYardServer(conn, {}, &wants);
    EXPECT_TRUE(wants) << asked.toStdString();
    EXPECT_TRUE(asked.contains("asks for a password")) << asked.toStdString();
    EXPECT_FALSE(doc_.yard().has_value());
    const QString wrong = doc_.chooseYardServer(conn, "not-hers", &wants);
    EXPECT_TRUE(wrong.contains("password authentication failed")) << wrong.toStdString();
    EXPECT_FALSE(wrong.contains("not-hers"));
    ASSERT_EQ(doc_.chooseYardServer(conn, "anna-secret", &wants), "");
    ASSERT_TRUE(planned(doc_));
    // The take connects anew with the password given, which no message holds.
    ASSERT_EQ(doc_.takeFromYard(), "");
    ::setenv("PGPASSWORD", superuserPassword.c_str(), 1);
    ::unsetenv("PGPASSFILE");
    EXPECT_EQ(sql("vek_win", "SELECT taken_by FROM vek_yard_take"), "vek_anna");
    EXPECT_FALSE(doc_.planTaken().contains("anna-secret"));
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
