/*
 * Tests db::Connection on album files. A table of damaged or foreign files must each fail to open
 * with an error, no connectComplete signal and no kept connection string. On a good album, the
 * tests check signal order, the kept connection string and album settings, parameter binding,
 * case-insensitive text and names, and one statement per call. They also check transactions with
 * nested Savepoint objects, where an unreleased savepoint undoes only its own part.
 */
#include <testsupport/TestFiles.h>

#include <QFile>
#include <albumstore/AlbumFormat.h>
#include <albumstore/Connection.h>
#include <albumstore/Recordset.h>
#include <albumstore/Savepoint.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace picbook::db;
using namespace picbook::testing;
using namespace Qt::StringLiterals;

namespace {

// Makes a file that must not open as an album; returns its path.
using BadFileMaker = QString (*)(const QTemporaryDir &);

struct BadFileCase {
    const char *name;
    BadFileMaker make;
};

// The file is written with the raw SQLite API, so it never passes through album creation.
QString plainSqlite(const QTemporaryDir &dir, const char *script) {
    const QString path = dir.filePath(QStringLiteral("plain.pbk"));
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db, script, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

const BadFileCase BadFiles[] = {
    {"Missing", [](const QTemporaryDir &d) { return d.filePath(QStringLiteral("none.pbk")); }},
    {"RandomBytes",
     [](const QTemporaryDir &d) {
         // The 200000 bytes come from a fixed formula, so they repeat from run to run; byte 0 is
         // 13, not the start of an SQLite header.
         QByteArray bytes(200000, '\0');
         for (int i = 0; i < bytes.size(); ++i)
             bytes[i] = char((i * 7919 + 13) % 251);
         return writeFile(d, QStringLiteral("random.pbk"), bytes);
     }},
    {"Empty", [](const QTemporaryDir &d) { return writeFile(d, QStringLiteral("e.pbk"), {}); }},
    {"Truncated",
     [](const QTemporaryDir &d) {
         const QString path = makeAlbum(d, QStringLiteral("album.pbk"));
         QFile file(path);
         // A third of a real album keeps its header but loses most of its pages.
         file.resize(file.size() / 3);
         return path;
     }},
    {"NoAlbumTables",
     [](const QTemporaryDir &d) {
         // This is a plain SQLite file carrying the application id this script sets, with only a
         // table t.
         return plainSqlite(d, "PRAGMA application_id=1346521905; create table t(x);");
     }},
    {"OtherApplicationId",
     [](const QTemporaryDir &d) {
         const QString path = makeAlbum(d, QStringLiteral("album.pbk"));
         sqlite3 *db = nullptr;
         sqlite3_open(QFile::encodeName(path).constData(), &db);
         // A real album whose application id is changed to 7.
         sqlite3_exec(db, "PRAGMA application_id=7", nullptr, nullptr, nullptr);
         sqlite3_close(db);
         return path;
     }},
    {"OtherDatabasePassword",
     [](const QTemporaryDir &d) {
         return makeAlbum(d, QStringLiteral("album.pbk"), QStringLiteral("another password"));
     }},
    // An index that disagrees with its table passes the quick check; edits
    // through it would be saved as a damaged album (found by fuzzing).
    {"IndexDisagreesWithItsTable",
     [](const QTemporaryDir &d) {
         const QString path = makeAlbum(d, QStringLiteral("album.pbk"));
         sqlite3 *db = nullptr;
         sqlite3_open(QFile::encodeName(path).constData(), &db);
         // Two rows are added, then writable_schema lets the stored definition of
         // pic_Sequance_by_position be rewritten to index pic_ID, without rebuilding the entries
         // already in it.
         sqlite3_exec(db,
                      "insert into pic_Sequance (pic_Sequance, pic_ID) values (0, 5), (1, 4);"
                      "PRAGMA writable_schema=ON;"
                      "update sqlite_schema set sql='CREATE INDEX pic_Sequance_by_position ON "
                      "pic_Sequance (pic_ID)' where name='pic_Sequance_by_position';",
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
         return path;
     }},
    {"NoPasswordVerifier",
     [](const QTemporaryDir &d) {
         const QString path = makeAlbum(d, QStringLiteral("album.pbk"));
         sqlite3 *db = nullptr;
         sqlite3_open(QFile::encodeName(path).constData(), &db);
         // The album stays complete except that picbook_meta is emptied.
         sqlite3_exec(db, "delete from picbook_meta", nullptr, nullptr, nullptr);
         sqlite3_close(db);
         return path;
     }},
};

class BadAlbumFileTest : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadAlbumFileTest, FailsToOpenWithAMessage) {
    QTemporaryDir dir;
    const QString path = GetParam().make(dir);
    Connection connection;
    int connects = 0;
    // Counting connects shows that a refused open emits no connectComplete.
    QObject::connect(&connection, &Connection::connectComplete, [&] { ++connects; });
    QString error;
    EXPECT_FALSE(connection.open(testConnectionString(path), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(connection.isOpen());
    EXPECT_EQ(connects, 0);
    // A refused open keeps no connection string.
    EXPECT_TRUE(connection.connectionString().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Album, BadAlbumFileTest, ::testing::ValuesIn(BadFiles),
                         [](const auto &param) { return std::string(param.param.name); });

TEST(AlbumConnection, EventsArriveInOrderDuringTheirCalls) {
    QTemporaryDir dir;
    const QString path = makeAlbum(dir, QStringLiteral("a.pbk"));
    Connection connection;
    QStringList events;
    QObject::connect(&connection, &Connection::connectComplete, [&] { events << u"connect"_s; });
    QObject::connect(&connection, &Connection::executeComplete, [&] { events << u"execute"_s; });
    QObject::connect(&connection, &Connection::disconnected, [&] { events << u"disconnect"_s; });

    ASSERT_TRUE(connection.open(testConnectionString(path)));
    EXPECT_EQ(events, QStringList{u"connect"_s});
    // Signals fire during the call that causes them, so each count can be checked right after.
    EXPECT_TRUE(connection.execute(QStringLiteral("update setting set Title=?"), {u"t"_s}));
    EXPECT_EQ(events.size(), 2);
    // A failing execute still emits executeComplete.
    EXPECT_FALSE(connection.execute(QStringLiteral("select * from no_such_table")));
    EXPECT_EQ(events.size(), 3);
    Recordset rs;
    // Opening a Recordset counts as one execute, and so does a Requery.
    ASSERT_TRUE(rs.Open(QStringLiteral("select * from setting"), connection));
    EXPECT_EQ(events.size(), 4);
    ASSERT_TRUE(rs.Requery());
    EXPECT_EQ(events.size(), 5);
    connection.close();
    EXPECT_EQ(events, (QStringList{u"connect"_s, u"execute"_s, u"execute"_s, u"execute"_s,
                                   u"execute"_s, u"disconnect"_s}));
    // Closing the connection also closes its open Recordset.
    EXPECT_EQ(rs.State(), ObjectState::Closed);
}

TEST(AlbumConnection, KeepsItsConnectionStringAndAlbumSettings) {
    QTemporaryDir dir;
    const QString path = makeAlbum(dir, QStringLiteral("a.pbk"));
    Connection connection;
    const QString text = testConnectionString(path);
    ASSERT_TRUE(connection.open(text));
    // The connection string is kept exactly as given, and dataSource() gives the album path from
    // it.
    EXPECT_EQ(connection.connectionString(), text);
    EXPECT_EQ(connection.dataSource(), path);
    EXPECT_EQ(connection.scalar(QStringLiteral("PRAGMA journal_mode")).value(),
              QVariant(QStringLiteral("delete")));
    EXPECT_EQ(connection.scalar(QStringLiteral("PRAGMA page_size")).value().toInt(), AlbumPageSize);
    QString error;
    // A second open on an open connection fails with an error text.
    EXPECT_FALSE(connection.open(text, &error)) << "opening twice";
    EXPECT_FALSE(error.isEmpty());
}

TEST(AlbumConnection, ParametersKeepTextAsItIsAndTextComparesIgnoringCase) {
    QTemporaryDir dir;
    Connection connection;
    ASSERT_TRUE(connection.open(testConnectionString(makeAlbum(dir, QStringLiteral("a.pbk")))));
    // The quotes, semicolon and comment marker must be stored as bound text, never run as SQL.
    const QString odd = QStringLiteral("It's \"odd\"; drop table setting --");
    ASSERT_TRUE(connection.execute(
        QStringLiteral("insert into pic_Text (pic_ID, txt_Name, [Text]) values (1, ?, ?)"),
        {QStringLiteral("Title"), odd}));
    // PIC_TEXT, [text] and txt_name differ in case from the insert, and TITLE matches the stored
    // Title.
    EXPECT_EQ(connection
                  .scalar(QStringLiteral("select [text] from PIC_TEXT where txt_name=?"),
                          {QStringLiteral("TITLE")})
                  .value(),
              QVariant(odd));
    QString error;
    // More than one statement in a call is refused, and the later delete does not run.
    EXPECT_FALSE(connection.execute(QStringLiteral("select 1; delete from setting"), {}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(connection.execute(QStringLiteral("select ?"), {}, &error)) << "missing parameter";
    // setting still has its one row, so neither refused call changed anything.
    EXPECT_EQ(connection.scalar(QStringLiteral("select count(*) from setting")).value(),
              QVariant(1));
}

TEST(AlbumConnection, TransactionsAndSavepointsUndoOnlyTheirPart) {
    QTemporaryDir dir;
    Connection connection;
    ASSERT_TRUE(connection.open(testConnectionString(makeAlbum(dir, QStringLiteral("a.pbk")))));
    // This dereferences the scalar without a check, so the query must always yield a value.
    const auto count = [&] {
        return connection.scalar(QStringLiteral("select count(*) from pic_Sequance"))->toInt();
    };
    // Each insert stores the bound position with pic_ID 1.
    const QString insert = QStringLiteral("insert into pic_Sequance values (?, 1)");

    ASSERT_TRUE(connection.beginTrans());
    connection.execute(insert, {0});
    // Rollback removes the insert, so the count is 0.
    ASSERT_TRUE(connection.rollbackTrans());
    EXPECT_EQ(count(), 0);

    ASSERT_TRUE(connection.beginTrans());
    {
        Savepoint batch(connection);
        for (int i = 0; i < 3; ++i) {
            // Only Savepoint one for i == 1 is left unreleased, so leaving its scope undoes that
            // insert alone, and rows 0 and 2 remain.
            Savepoint one(connection);
            connection.execute(insert, {i});
            if (i != 1)
                one.release(); // the second "file" fails and is undone alone
        }
        // Releasing batch keeps the inner work within the outer transaction until the commit.
        EXPECT_TRUE(batch.release());
    }
    ASSERT_TRUE(connection.commitTrans());
    EXPECT_EQ(count(), 2);
    // With no transaction open, commitTrans fails and the level stays 0.
    EXPECT_FALSE(connection.commitTrans()) << "no transaction left";
    EXPECT_EQ(connection.transactionLevel(), 0);
}

} // namespace
