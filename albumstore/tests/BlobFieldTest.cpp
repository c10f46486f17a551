/*
 * Tests the chunked blob access of Field on an album's pic_Library.pictureBinary column, through
 * Recordset adds and edits and through clsFileAndRegProcess file transfers. Data goes in as 8 KiB
 * chunks, optionally announced with ExpectAppend. It is read back by GetChunk until an empty
 * chunk, and every byte is compared with a position-dependent pattern. Other tests check that only
 * that column takes chunks, and that a short announcement is grown past and trimmed at Update.
 * They also check that unsaved appends leave nothing behind and that a 24 MiB blob keeps SQLite's
 * memory near its page cache.
 */
#include <testsupport/TestFiles.h>

#include <albumstore/AlbumFormat.h>
#include <albumstore/Connection.h>
#include <albumstore/Field.h>
#include <albumstore/Recordset.h>
#include <gtest/gtest.h>
#include <snapkit/clsFileAndRegProcess.h>
#include <sqlite3.h>

using namespace picbook::db;
using namespace picbook::testing;

namespace {

constexpr int Chunk = 8192;

// Deterministic bytes: position-dependent so misplaced chunks show.
char byteAt(std::int64_t i) {
    // i*131 alone repeats every 256 bytes, and so every 8192; the i/8191 term adds one per 8191
    // bytes, so byteAt(0)=0 but byteAt(8192)=1, and a chunk stored one chunk off shows.
    return char((i * 131 + i / 8191) & 0xff);
}

QByteArray bytes(std::int64_t from, std::int64_t n) {
    // Qt::Uninitialized skips zero-filling, since the loop writes every byte.
    QByteArray out(qsizetype(n), Qt::Uninitialized);
    for (std::int64_t i = 0; i < n; ++i)
        out[qsizetype(i)] = byteAt(from + i);
    return out;
}

// Appends total bytes in 8 KiB chunks, as the file-to-field transfer does.
void appendInChunks(Field &field, std::int64_t total, bool announce) {
    // With announce, the field learns the total before the first chunk.
    if (announce)
        field.ExpectAppend(total);
    for (std::int64_t done = 0; done < total;) {
        // The last chunk takes what is left: 8193 bytes go as 8192 and then 1.
        const std::int64_t n = std::min<std::int64_t>(Chunk, total - done);
        QString error;
        // An ASSERT failure returns only from this helper; the caller's later checks still run.
        ASSERT_TRUE(field.AppendChunk(bytes(done, n), &error)) << error.toStdString();
        done += n;
    }
}

// Reads the field back in 8 KiB chunks and checks every byte.
void expectContent(Field &field, std::int64_t total) {
    EXPECT_EQ(field.ActualSize(), total);
    std::int64_t done = 0;
    // Reading stops at the first empty chunk, and the summed sizes must equal ActualSize.
    for (QByteArray chunk = field.GetChunk(Chunk, nullptr); !chunk.isEmpty();
         chunk = field.GetChunk(Chunk, nullptr)) {
        ASSERT_EQ(chunk, bytes(done, chunk.size())) << "at " << done;
        done += chunk.size();
    }
    EXPECT_EQ(done, total);
}

class AlbumBlobField : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test gets a fresh album a.pbk opened with the test connection string.
        ASSERT_TRUE(connection.open(testConnectionString(makeAlbum(dir, QStringLiteral("a.pbk")))));
    }
    bool openAdding(Recordset &rs) {
        // openAdding gives a dynamic cursor with optimistic locking, the mode these tests use to
        // add and edit rows.
        return rs.Open(QStringLiteral("select * from pic_Library where pic_id=0 "), connection,
                       CursorType::Dynamic, LockType::Optimistic);
    }
    // A missing scalar reads as an empty QVariant.
    QVariant scalar(const QString &sql) { return connection.scalar(sql).value_or(QVariant()); }

    QTemporaryDir dir;
    Connection connection;
};

class AlbumBlobRoundTrip : public AlbumBlobField, public ::testing::WithParamInterface<int> {};

TEST_P(AlbumBlobRoundTrip, StoresChunksAndReadsThemBack) {
    // The sizes are 0, 1, one full chunk (8192), one chunk plus a byte (8193) and 3*8192+5.
    const std::int64_t size = GetParam();
    Recordset rs;
    ASSERT_TRUE(openAdding(rs));
    ASSERT_TRUE(rs.AddNew());
    Field *picture = rs.Fields(QStringLiteral("picturebinary"));
    appendInChunks(*picture, size, true);
    // pic_FileSize takes the field's ActualSize after the appends, and the row count and size are
    // checked against it below.
    ASSERT_TRUE(rs.SetValue(QStringLiteral("pic_FileSize"), qlonglong(picture->ActualSize())));
    ASSERT_TRUE(rs.Update());
    const qlonglong id = rs.Value(QStringLiteral("pic_ID")).toLongLong();
    rs.Close();

    EXPECT_EQ(scalar(QStringLiteral("select count(*) from pic_Library")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select pic_FileSize from pic_Library")).toLongLong(), size);
    Recordset read;
    // The table and column names differ in case from the writing side, so field lookup ignores
    // case.
    ASSERT_TRUE(read.Open(QStringLiteral("select * from pic_library where pic_ID=?"), connection,
                          CursorType::ForwardOnly, LockType::ReadOnly, {id}));
    Field *stored = read.Fields(QStringLiteral("pictureBinary"));
    // Zero appended bytes store NULL, not an empty blob.
    EXPECT_EQ(stored->IsNull(), size == 0) << "nothing appended leaves the cell null";
    expectContent(*stored, size);
    if (size > 0) {
        // The whole Value() must equal the chunked content too.
        EXPECT_EQ(stored->Value().toByteArray(), bytes(0, size));
    }
}

INSTANTIATE_TEST_SUITE_P(Album, AlbumBlobRoundTrip,
                         ::testing::Values(0, 1, 8192, 8193, 3 * 8192 + 5),
                         [](const auto &tc) { return std::to_string(tc.param) + "Bytes"; });

TEST_F(AlbumBlobField, OnlyLongBinaryColumnsTakeChunks) {
    Recordset rs;
    ASSERT_TRUE(openAdding(rs));
    ASSERT_TRUE(rs.AddNew());
    // The 128 bit of Attributes() is set on pictureBinary, and the loop shows it clear on each
    // other column.
    EXPECT_EQ(rs.Fields(QStringLiteral("pictureBinary"))->Attributes() & 128, 128);
    for (const char *name : {"pic_Title", "pic_FileSize", "pic_ID", "pic_Date"}) {
        Field *field = rs.Fields(QString::fromUtf8(name));
        EXPECT_EQ(field->Attributes() & 128, 0) << name;
        QString error;
        // Each of these columns refuses AppendChunk and fills in an error text.
        EXPECT_FALSE(field->AppendChunk(QByteArray("x"), &error)) << name;
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST_F(AlbumBlobField, FilesTravelThroughTheFieldWithTheComponentTransfer) {
    snapkit::clsFileAndRegProcess kit;
    for (const int size : {0, 8193}) {
        const QString source = writeFile(dir, QStringLiteral("in.bin"), bytes(0, size));
        // The target starts with 20000 bytes of 'o', more than either source, so BlobToFile must
        // replace its whole content, not overwrite its start.
        const QString target = writeFile(dir, QStringLiteral("out.bin"), QByteArray(20000, 'o'));
        Recordset rs;
        ASSERT_TRUE(openAdding(rs));
        ASSERT_TRUE(rs.AddNew());
        // FileToBlob and BlobToFile return a false result on success; into pic_Title the result
        // carries number 1001.
        EXPECT_FALSE(kit.FileToBlob(*rs.Fields(QStringLiteral("pictureBinary")), source));
        EXPECT_EQ(kit.FileToBlob(*rs.Fields(QStringLiteral("pic_Title")), source).number, 1001);
        ASSERT_TRUE(rs.Update());
        EXPECT_FALSE(kit.BlobToFile(*rs.Fields(QStringLiteral("pictureBinary")), target));
        EXPECT_EQ(readFile(target), bytes(0, size)) << size;
    }
}

TEST_F(AlbumBlobField, AppendsGrowPastTheReservationAndFollowTheOldValue) {
    // The row starts with 10000 bytes, so appends must continue after the old value: 3*7000 up to
    // 31000, then 5*3000 up to 46000.
    connection.execute(QStringLiteral("insert into pic_Library (pictureBinary) values (?)"),
                       {bytes(0, 10000)});
    Recordset rs;
    ASSERT_TRUE(rs.Open(QStringLiteral("select * from pic_Library"), connection,
                        CursorType::Dynamic, LockType::Optimistic));
    Field *picture = rs.Fields(QStringLiteral("pictureBinary"));
    picture->ExpectAppend(100); // the announcement falls short of what comes
    for (std::int64_t at = 10000; at < 10000 + 3 * 7000; at += 7000)
        ASSERT_TRUE(picture->AppendChunk(bytes(at, 7000), nullptr));
    // And more without any announcement.
    for (std::int64_t at = 31000; at < 31000 + 5 * 3000; at += 3000)
        ASSERT_TRUE(picture->AppendChunk(bytes(at, 3000), nullptr));
    ASSERT_TRUE(rs.Update());
    // 10000 + 21000 + 15000 = 46000 bytes are stored, whatever was reserved.
    EXPECT_EQ(scalar(QStringLiteral("select length(pictureBinary) from pic_Library")).toInt(),
              46000)
        << "the spare reservation is trimmed at Update";
    // Requery reloads the row, so the check reads what was stored, not the edit buffer.
    ASSERT_TRUE(rs.Requery());
    expectContent(*rs.Fields(QStringLiteral("pictureBinary")), 46000);
}

TEST_F(AlbumBlobField, DroppedAdditionsAndEditsLeaveNothingBehind) {
    // The one saved row holds 500 bytes; appending to it and then cancelling or dropping must keep
    // that length.
    connection.execute(QStringLiteral("insert into pic_Library (pic_Title, pictureBinary) values "
                                      "('old', ?)"),
                       {bytes(0, 500)});
    for (int variant = 0; variant < 2; ++variant) {
        Recordset rs;
        ASSERT_TRUE(rs.Open(QStringLiteral("select * from pic_Library"), connection,
                            CursorType::Dynamic, LockType::Optimistic));
        appendInChunks(*rs.Fields(QStringLiteral("pictureBinary")), 20000, true);
        // CancelUpdate drops the 20000 bytes appended to the existing row.
        rs.CancelUpdate();
        ASSERT_TRUE(rs.AddNew());
        ASSERT_TRUE(rs.SetValue(QStringLiteral("pic_Title"), QStringLiteral("new")));
        appendInChunks(*rs.Fields(QStringLiteral("pictureBinary")), 20000, true);
        // The added row is never updated; closing or requerying must both drop it with its chunks.
        if (variant == 0)
            rs.Close();
        else
            ASSERT_TRUE(rs.Requery());
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from pic_Library")).toInt(), 1);
        EXPECT_EQ(scalar(QStringLiteral("select length(pictureBinary) from pic_Library")).toInt(),
                  500);
    }
}

TEST_F(AlbumBlobField, BlobsLargerThanThePageCacheMoveWithFlatMemory) {
    // A negative cache_size gives the page cache in KiB, here 2048; the blob is 24 MiB, twelve
    // times that.
    constexpr std::int64_t CacheKiB = 2048;
    constexpr std::int64_t Size = 24 * 1024 * 1024;
    connection.execute(QStringLiteral("PRAGMA cache_size=-%1").arg(CacheKiB));
    const sqlite3_int64 before = sqlite3_memory_used();
    // Resetting the high-water mark makes peak measure only what the block below uses above the
    // starting level.
    sqlite3_memory_highwater(1);
    {
        Recordset rs;
        ASSERT_TRUE(openAdding(rs));
        ASSERT_TRUE(rs.AddNew());
        appendInChunks(*rs.Fields(QStringLiteral("pictureBinary")), Size, true);
        ASSERT_TRUE(rs.Update());
        ASSERT_TRUE(rs.Requery());
        Recordset read;
        ASSERT_TRUE(read.Open(QStringLiteral("select * from pic_Library"), connection));
        expectContent(*read.Fields(QStringLiteral("pictureBinary")), Size);
    }
    const sqlite3_int64 peak = sqlite3_memory_highwater(0) - before;
    // The bound is twice the page cache plus 16 album pages, far under the 24 MiB blob; a copy of
    // the blob in SQLite memory would exceed it.
    EXPECT_LT(peak, 2 * CacheKiB * 1024 + 2 * AlbumPageSize * 8)
        << "SQLite memory must stay near the page cache, not follow the " << Size << " bytes";
}

} // namespace
