/*
 * Tests of Recordset against an album built fresh in a temporary folder for every test. The
 * fixture's SetUp makes the album and opens one Connection. addPicture inserts rows through an
 * updatable Recordset, and scalar reads single values back with plain SQL. Each test opens
 * recordsets with different cursor and lock types, then checks navigation, field lookup, writing,
 * dropping changes and type conversion against what the table really holds.
 */
#include <testsupport/TestFiles.h>

#include <QDateTime>
#include <albumstore/Connection.h>
#include <albumstore/Field.h>
#include <albumstore/Recordset.h>
#include <gtest/gtest.h>

using namespace picbook::db;
using namespace picbook::testing;
using namespace Qt::StringLiterals;

namespace {

// One album and one open connection per test, so ids and rows never leak from one test into the
// next.
class AlbumRecordset : public ::testing::Test {
protected:
    void SetUp() override {
        // ASSERT here stops the test before its body runs if the album cannot be made or opened.
        ASSERT_TRUE(connection.open(testConnectionString(makeAlbum(dir, QStringLiteral("a.pbk")))));
    }
    // An empty optional from Connection::scalar becomes an invalid QVariant, so a failed query
    // compares unequal to any real value.
    QVariant scalar(const QString &sql) { return connection.scalar(sql).value_or(QVariant()); }
    // Opens the pic_id=0 selection, which is empty on a fresh album (test 248 sees Eof), so the
    // set holds only the added row. It adds one titled row, writes it, and returns the id the row
    // was given. This helper uses EXPECT rather than ASSERT because gtest's ASSERT macros can only
    // be used in functions returning void.
    qlonglong addPicture(const QString &title) {
        Recordset rs;
        EXPECT_TRUE(rs.Open(QStringLiteral("select * from pic_Library where pic_id=0 "), connection,
                            CursorType::Dynamic, LockType::Optimistic));
        EXPECT_TRUE(rs.AddNew());
        EXPECT_TRUE(rs.SetValue(QStringLiteral("Pic_title"), title));
        EXPECT_TRUE(rs.Update());
        return rs.Value(QStringLiteral("PIC_ID")).toLongLong();
    }

    // Declared before connection, so members are destroyed in reverse order and the connection
    // closes before the temporary folder is deleted.
    QTemporaryDir dir;
    Connection connection;
};

// Ids count up from above zero, and a deleted highest id is not reused. For example, if the first
// id is 1 and the second is 2, deleting 2 and adding again gives 3.
TEST_F(AlbumRecordset, AddNewNumbersRowsAndMaxReadsTheNewId) {
    const qlonglong first = addPicture(QStringLiteral("a.jpg"));
    const qlonglong second = addPicture(QStringLiteral("b.jpg"));
    EXPECT_GT(first, 0);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(scalar(QStringLiteral("select max(pic_ID) from pic_library ")).toLongLong(), second);
    // A deleted last id is never handed out again.
    connection.execute(QStringLiteral("delete from pic_Library where pic_ID=?"), {second});
    EXPECT_EQ(addPicture(QStringLiteral("c.jpg")), second + 1);
}

// Ordering descending puts b.jpg first. pic_Description is never set, so it reads as null by index
// and as an invalid QVariant by name, whatever the case of the name.
TEST_F(AlbumRecordset, ReadsRowsInOrderWithNullsAndCaseInsensitiveNames) {
    addPicture(QStringLiteral("a.jpg"));
    addPicture(QStringLiteral("b.jpg"));
    Recordset rs;
    ASSERT_TRUE(rs.Open(QStringLiteral("select pic_ID, pic_Title, pic_Description from "
                                       "pic_Library order by pic_Title desc"),
                        connection, CursorType::Static));
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.FieldCount(), 3);
    QStringList titles;
    for (; !rs.Eof(); rs.MoveNext()) {
        titles << rs.Fields(QStringLiteral("PIC_TITLE"))->Value().toString();
        EXPECT_TRUE(rs.Fields(2)->IsNull());
        EXPECT_FALSE(rs.Value(QStringLiteral("pic_description")).isValid());
    }
    EXPECT_EQ(titles, (QStringList{u"b.jpg"_s, u"a.jpg"_s}));
    // Past the last row, MoveNext reports failure rather than wrapping. A Static cursor can still
    // go back with MoveFirst.
    EXPECT_FALSE(rs.MoveNext()) << "moving past the end";
    ASSERT_TRUE(rs.MoveFirst());
    EXPECT_EQ(rs.Value(QStringLiteral("pic_title")), QVariant(QStringLiteral("b.jpg")));
    // An unknown column name yields a null pointer, not an error.
    EXPECT_EQ(rs.Fields(QStringLiteral("no_such_column")), nullptr);
}

// The ? parameter is bound in order. "BEACH.JPG" still matches "Beach.jpg", so this comparison
// ignores case. The sequence row that points at id 999 has no picture, so the join drops it and
// one row remains.
TEST_F(AlbumRecordset, OpensWithParametersAndJoins) {
    const qlonglong id = addPicture(QStringLiteral("Beach.jpg"));
    connection.execute(QStringLiteral("insert into pic_Sequance values (0, ?)"), {id});
    connection.execute(QStringLiteral("insert into pic_Sequance values (1, 999)"));
    Recordset rs;
    ASSERT_TRUE(rs.Open(QStringLiteral("select a.pic_sequance, b.pic_Title from pic_Sequance a, "
                                       "pic_Library b where a.pic_id=b.pic_id and b.pic_title=? "
                                       "order by a.pic_sequance "),
                        connection, CursorType::ForwardOnly, LockType::Optimistic,
                        {QStringLiteral("BEACH.JPG")}));
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Value(QStringLiteral("pic_Title")), QVariant(QStringLiteral("Beach.jpg")));
    QString error;
    // A join opened with an Optimistic lock still refuses writes, and it fills the error text.
    EXPECT_FALSE(rs.SetValue(QStringLiteral("pic_Title"), QStringLiteral("x"), &error))
        << "a join is read-only";
    EXPECT_FALSE(error.isEmpty());
}

// With LockType::ReadOnly both SetValue and AddNew fail, and the stored title stays a.jpg.
TEST_F(AlbumRecordset, ReadOnlySetsRefuseChanges) {
    addPicture(QStringLiteral("a.jpg"));
    Recordset rs;
    ASSERT_TRUE(rs.Open(QStringLiteral("select * from pic_Library"), connection, CursorType::Static,
                        LockType::ReadOnly));
    QString error;
    EXPECT_FALSE(rs.SetValue(QStringLiteral("pic_Title"), QStringLiteral("x"), &error));
    EXPECT_FALSE(rs.AddNew(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("select pic_Title from pic_Library")),
              QVariant(QStringLiteral("a.jpg")));
}

// Positions 3, 7 and 9 are renumbered 0, 1 and 2. The check orders by pic_ID (30, 70, 90), which
// follows the old order, so row k must hold k. Only the final table contents after UpdateBatch are
// checked.
TEST_F(AlbumRecordset, MovingWritesChangesAndBatchWritesTheRest) {
    // The play-order renumbering: rows without a key column, changed in turn.
    for (int position : {3, 7, 9})
        connection.execute(QStringLiteral("insert into pic_Sequance values (?, ?)"),
                           {position, position * 10});
    Recordset rs;
    ASSERT_TRUE(rs.Open(QStringLiteral("select * from pic_Sequance order by pic_Sequance "),
                        connection, CursorType::Dynamic, LockType::Pessimistic));
    for (int k = 0; !rs.Eof(); ++k) {
        ASSERT_TRUE(rs.SetValue(QStringLiteral("pic_sequance"), k));
        ASSERT_TRUE(rs.MoveNext());
    }
    // After the loop the cursor is at Eof; UpdateBatch is called to write whatever change is still
    // pending.
    ASSERT_TRUE(rs.UpdateBatch());
    rs.Close();
    Recordset check;
    ASSERT_TRUE(check.Open(QStringLiteral("select pic_Sequance, pic_ID from pic_Sequance order by "
                                          "pic_ID"),
                           connection));
    for (int k = 0; !check.Eof(); ++k, check.MoveNext())
        EXPECT_EQ(check.Value(QStringLiteral("pic_Sequance")).toInt(), k);
}

// Requery re-runs the pic_id=0 selection, so a row added and written drops out of the set. Before
// the requery it is still there (RecordCount 1). Both rows do reach the table, giving a count of
// 2.
TEST_F(AlbumRecordset, RequeryAfterAddingLeavesTheEmptySelectionEmpty) {
    Recordset rs;
    ASSERT_TRUE(rs.Open(QStringLiteral("select * from pic_Library where pic_id=0 "), connection,
                        CursorType::Dynamic, LockType::Optimistic));
    EXPECT_TRUE(rs.Eof());
    for (const QString &title : {QStringLiteral("a"), QStringLiteral("b")}) {
        ASSERT_TRUE(rs.AddNew());
        ASSERT_TRUE(rs.SetValue(QStringLiteral("pic_Title"), title));
        ASSERT_TRUE(rs.Update());
        EXPECT_EQ(rs.RecordCount(), 1);
        ASSERT_TRUE(rs.Requery());
        EXPECT_TRUE(rs.Eof());
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from pic_Library")).toInt(), 2);
}

// Three ways of dropping an unwritten new row: Close, Requery and CancelUpdate. In each case the
// edit to the existing row is already in the table, because AddNew wrote it. The title is reset to
// 'kept' before the next variant.
TEST_F(AlbumRecordset, DroppedChangesLeaveTheTableAsItWas) {
    addPicture(QStringLiteral("kept"));
    for (int variant = 0; variant < 3; ++variant) {
        Recordset rs;
        ASSERT_TRUE(rs.Open(QStringLiteral("select * from pic_Library"), connection,
                            CursorType::Dynamic, LockType::Optimistic));
        ASSERT_TRUE(rs.SetValue(QStringLiteral("pic_Title"), QStringLiteral("changed")));
        ASSERT_TRUE(rs.AddNew());
        ASSERT_TRUE(rs.SetValue(QStringLiteral("pic_Title"), QStringLiteral("added")));
        if (variant == 0)
            rs.Close();
        else if (variant == 1)
            rs.Requery();
        else
            rs.CancelUpdate();
        EXPECT_EQ(scalar(QStringLiteral("select group_concat(pic_Title) from pic_Library")),
                  QVariant(QStringLiteral("changed")))
            << "the first change was written by AddNew, the added row dropped; variant " << variant;
        connection.execute(QStringLiteral("update pic_Library set pic_Title='kept'"));
    }
}

// A QDateTime written through SetValue reads back equal after Update. Text written by plain SQL as
// "03/16/2024" reads back as 16 March, so that form is read month first. A bound true is stored as
// 1.
TEST_F(AlbumRecordset, DatesAndBooleansRoundTrip) {
    const QDateTime when(QDate(2024, 3, 15), QTime(10, 30, 5));
    Recordset rs;
    ASSERT_TRUE(rs.Open(QStringLiteral("select * from pic_Library"), connection, CursorType::Static,
                        LockType::Optimistic));
    ASSERT_TRUE(rs.AddNew());
    ASSERT_TRUE(rs.SetValue(QStringLiteral("pic_Date"), when));
    ASSERT_TRUE(rs.Update());
    EXPECT_EQ(rs.Value(QStringLiteral("pic_date")).toDateTime(), when);
    connection.execute(QStringLiteral("update pic_Library set pic_Date=?"),
                       {QStringLiteral("03/16/2024")});
    ASSERT_TRUE(rs.Requery());
    EXPECT_EQ(rs.Value(QStringLiteral("pic_date")).toDate(), QDate(2024, 3, 16));

    connection.execute(QStringLiteral("insert into pic_Text (pic_ID, Visible) values (1, ?)"),
                       {true});
    EXPECT_EQ(scalar(QStringLiteral("select Visible from pic_Text")), QVariant(1));
}

} // namespace
