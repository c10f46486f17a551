// Import, export and play-order operations on real album files.
#include <albumstore/ops/PictureExport.h>
#include <albumstore/ops/PictureImport.h>
#include <albumstore/ops/PlayOrder.h>

#include <testsupport/HermeticHome.h>
#include <testsupport/TestFiles.h>

#include <albumstore/Connection.h>
#include <albumstore/Field.h>
#include <albumstore/Recordset.h>
#include <snapkit/clsFileAndRegProcess.h>
#include <testsupport/ScriptedDialogs.h>

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

using namespace picbook;
using picbook::testing::makeAlbum;
using picbook::testing::readFile;
using picbook::testing::ScriptedDialogs;
using picbook::testing::testConnectionString;
using picbook::testing::writeFile;

namespace {

// Each test gets a fresh album file in a temporary folder, opened as cn. It also gets a
// HermeticHome, a kit and ScriptedDialogs, whose recorded messages the tests count.
class AlbumOps : public ::testing::Test {
protected:
    void SetUp() override {
        album = makeAlbum(dir, QStringLiteral("album.pbk"));
        ASSERT_TRUE(cn.open(testConnectionString(album)));
    }
    // Writes a solid-colour image of the given size and format into the temporary folder and
    // returns its path; a failed save fails the test.
    QString picture(const QString &name, QSize size, const char *format) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(qRgb(10, 200, 30));
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
    // Runs sql and returns every row as a list of its field values, in the recordset's order.
    QList<QVariantList> rows(const QString &sql) {
        db::Recordset rs;
        QList<QVariantList> out;
        EXPECT_TRUE(rs.Open(sql, cn));
        for (; !rs.Eof(); rs.MoveNext()) {
            QVariantList row;
            for (int i = 0; i < rs.FieldCount(); ++i)
                row << rs.Fields(i)->Value();
            out << row;
        }
        return out;
    }

    picbook::testing::HermeticHome home;
    QTemporaryDir dir;
    QString album;
    db::Connection cn;
    snapkit::clsFileAndRegProcess kit;
    ScriptedDialogs dialogs;
};

// One decimal place comes from a per-mille value rounded half to even, so 1 of 16 gives 6.2 and
// not 6.3.
TEST(AlbumOpsMath, ProgressAndSizeText) {
    EXPECT_DOUBLE_EQ(importProgressPercent(1, 3), 33.3);
    EXPECT_DOUBLE_EQ(importProgressPercent(2, 3), 66.7);
    EXPECT_DOUBLE_EQ(importProgressPercent(3, 3), 100.0);
    EXPECT_DOUBLE_EQ(importProgressPercent(1, 8), 12.5); // 125 per mille stays
    EXPECT_DOUBLE_EQ(importProgressPercent(1, 16), 6.2); // 62.5 per mille: half to even
    EXPECT_EQ(pictureSizeText(1024, 768), QStringLiteral("1024 X 768"));
}

TEST_F(AlbumOps, ImportStoresFileRowsOverlaysAndProgress) {
    const QStringList files{picture(QStringLiteral("beach.jpg"), {64, 48}, "JPEG"),
                            picture(QStringLiteral("Anne's party.png"), {1024, 768}, "PNG"),
                            writeFile(dir, QStringLiteral("notes.txt"), "not a picture")};
    QList<double> progress;
    const ImportResult result =
        ImportPictureFiles(files, cn, kit, &dialogs, [&](double p) { progress << p; });

    // The text file counts as imported, because a file that cannot be measured is stored with a
    // warning rather than refused.
    EXPECT_EQ(result.imported, 3);
    EXPECT_TRUE(result.error.isEmpty());
    // Progress is reported once before the first file, as 0, and then after each file.
    EXPECT_EQ(progress, (QList<double>{0.0, 33.3, 66.7, 100.0}));
    // The text file goes in with an empty size after one message.
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(result.storedWithWarning, 1);

    // Column 0 is the id, 1 the title, 2 the file name, 3 the size text, 4 the file size and 5 the
    // description; rows follow import order by pic_ID.
    const auto lib = rows(QStringLiteral(
        "select pic_ID, pic_Title, pic_FileName, pic_Size, pic_FileSize, pic_Description "
        "from pic_Library order by pic_ID"));
    ASSERT_EQ(lib.size(), 3);
    // The title and the file name keep the apostrophe and the space of the file name.
    EXPECT_EQ(lib[1][1].toString(), QStringLiteral("Anne's party.png"));
    EXPECT_EQ(lib[1][2].toString(), QStringLiteral("Anne's party.png"));
    EXPECT_EQ(lib[1][3].toString(), QStringLiteral("1024 X 768"));
    EXPECT_EQ(lib[2][3].toString(), QString());
    EXPECT_TRUE(lib[0][5].isNull());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lib[i][4].toLongLong(), QFileInfo(files[i]).size());

    // The stored bytes are the file's bytes.
    db::Recordset blob;
    ASSERT_TRUE(blob.Open(QStringLiteral("select pictureBinary from pic_Library where pic_ID=?"),
                          cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {lib[1][0]}));
    EXPECT_EQ(blob.Value(QStringLiteral("pictureBinary")).toByteArray(), readFile(files[1]));

    // The overlays are read in rowid order, which is the order they were inserted: Title,
    // Description, Date.
    const auto texts =
        rows(QStringLiteral(
                 "select txt_Name, [Text], X_percent, Y_percent, Visible, FontName from pic_Text "
                 "where pic_ID=%1 order by rowid")
                 .arg(lib[1][0].toInt()));
    ASSERT_EQ(texts.size(), 3);
    // The Date overlay holds the kit's file date, in MM/dd/yyyy form.
    const QString date = kit.getFileDate(files[1]).toString(QStringLiteral("MM/dd/yyyy"));
    const QList<QVariantList> expected{
        {QStringLiteral("Title"), QStringLiteral("Anne's party.png"), 0, 0, 1},
        {QStringLiteral("Description"), QString(), 0, 95, 1},
        {QStringLiteral("Date"), date, 90, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(texts[i][0].toString(), expected[i][0].toString());
        EXPECT_EQ(texts[i][1].toString(), expected[i][1].toString());
        // Even the empty Description text is stored as an empty string and not as NULL, while
        // FontName stays NULL.
        EXPECT_FALSE(texts[i][1].isNull());
        EXPECT_EQ(texts[i][2].toInt(), expected[i][2].toInt());
        EXPECT_EQ(texts[i][3].toInt(), expected[i][3].toInt());
        EXPECT_EQ(texts[i][4].toInt(), 1);
        EXPECT_TRUE(texts[i][5].isNull());
    }
}

// The missing middle file stops the import. The first picture and its three overlays stay, and the
// third file is never tried.
TEST_F(AlbumOps, FailingFileEndsImportAndKeepsEarlierPictures) {
    const QString good = picture(QStringLiteral("a.jpg"), {32, 32}, "JPEG");
    const QStringList files{good, dir.filePath(QStringLiteral("vanished.jpg")),
                            picture(QStringLiteral("c.jpg"), {32, 32}, "JPEG")};
    const ImportResult result = ImportPictureFiles(files, cn, kit, &dialogs);

    EXPECT_EQ(result.imported, 1);
    // The message is the path, a colon and the failure description. It is shown once and also
    // returned as error.
    const QString message = files[1] + QStringLiteral(": File not found");
    EXPECT_EQ(result.error, message);
    // albumError stays false because the failure lies in a picture file, not in the album.
    EXPECT_FALSE(result.albumError);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{message});
    EXPECT_EQ(rows(QStringLiteral("select pic_Title from pic_Library")).size(), 1);
    EXPECT_EQ(rows(QStringLiteral("select * from pic_Text")).size(), 3);

    // The same file twice gives two independent rows.
    EXPECT_EQ(ImportPictureFiles({good, good}, cn, kit, &dialogs).imported, 2);
    // Distinct ids across both imports: one from the first call plus two new ones.
    EXPECT_EQ(rows(QStringLiteral("select distinct pic_ID from pic_Library")).size(), 3);
}

// The base comes from the title without its extension and the extension from the stored file name.
// An already taken path gets _0, then _1. A base that is empty or only dots becomes picture.
TEST(AlbumOpsNames, ExportFileNames) {
    struct Case {
        const char *title;
        const char *fileName;
        QStringList taken;
        const char *expected;
    } const cases[] = {
        {"Summer.holiday", "IMG_0042.JPG", {}, "/out/Summer.JPG"},
        {"Harbour", "harbour.gif", {}, "/out/Harbour.gif"},
        {"Harbour", "harbour", {}, "/out/Harbour"},
        {"beach.jpg", "beach.jpg", {QStringLiteral("/out/beach.jpg")}, "/out/beach_0.jpg"},
        {"beach.jpg",
         "beach.jpg",
         {QStringLiteral("/out/beach.jpg"), QStringLiteral("/out/beach_0.jpg")},
         "/out/beach_1.jpg"},
        {"../../etc/passwd", "x.jpg", {}, "/out/.._..jpg"}, // base "../." stays inside
        {"..", "x.jpg", {}, "/out/picture.jpg"},
        {"", "x.jpg", {}, "/out/picture.jpg"},
    };
    for (const Case &c : cases) {
        const QString got = exportFileName(QStringLiteral("/out/"), QString::fromUtf8(c.title),
                                           QString::fromUtf8(c.fileName),
                                           [&](const QString &p) { return c.taken.contains(p); });
        EXPECT_EQ(got, QString::fromUtf8(c.expected)) << c.title;
    }
}

// Two imports of one file give ids 1 and 2. The title loses only its last extension, so the base
// is harbour.gif and the second export gets _0.
TEST_F(AlbumOps, ExportWritesBytesAndNeverOverwrites) {
    const QString src = picture(QStringLiteral("harbour.gif.png"), {40, 30}, "PNG");
    ASSERT_EQ(ImportPictureFiles({src, src}, cn, kit, &dialogs).imported, 2);
    QDir(dir.path()).mkdir(QStringLiteral("out"));
    const QString out = dir.filePath(QStringLiteral("out"));

    const ExportResult first = ExportPictures({1, 2}, out, cn, kit, &dialogs);
    ASSERT_EQ(first.written.size(), 2);
    EXPECT_EQ(QFileInfo(first.written[0]).fileName(), QStringLiteral("harbour.gif.png"));
    EXPECT_EQ(QFileInfo(first.written[1]).fileName(), QStringLiteral("harbour.gif_0.png"));
    EXPECT_EQ(readFile(first.written[1]), readFile(src));

    // The second export finds both earlier files on disk and takes _1 instead of overwriting.
    const ExportResult second = ExportPictures({1}, out, cn, kit, &dialogs);
    ASSERT_EQ(second.written.size(), 1);
    EXPECT_EQ(QFileInfo(second.written[0]).fileName(), QStringLiteral("harbour.gif_1.png"));
    EXPECT_TRUE(dialogs.messages.empty());

    // A folder that does not exist: reported, nothing written, no crash.
    const ExportResult missing =
        ExportPictures({1}, dir.filePath(QStringLiteral("nowhere")), cn, kit, &dialogs);
    EXPECT_TRUE(missing.written.isEmpty());
    EXPECT_EQ(missing.failed.size(), 1);
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

// Every warning names its file, and the result counts what went in with one.
TEST_F(AlbumOps, ImportWarningsNameTheirFile) {
    // cut.jpg gets the first two thirds of a whole JPEG's bytes.
    const QString good = picture(QStringLiteral("good.jpg"), {320, 240}, "JPEG");
    const QString cut = dir.filePath(QStringLiteral("cut.jpg"));
    {
        const QByteArray whole = readFile(good);
        QFile f(cut);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(whole.left(whole.size() * 2 / 3));
    }
    const QString text = writeFile(dir, QStringLiteral("notes.txt"), "not a picture");
    // Only the cut JPEG and the text file warn; the whole JPEG goes in silently.
    const ImportResult result = ImportPictureFiles({good, cut, text}, cn, kit, &dialogs);
    EXPECT_EQ(result.imported, 3);
    EXPECT_EQ(result.storedWithWarning, 2);
    ASSERT_EQ(result.warnings.size(), 2);
    EXPECT_TRUE(result.warnings[0].startsWith(cut + QStringLiteral(": ")));
    EXPECT_TRUE(result.warnings[0].contains(QStringLiteral("damaged or incomplete")));
    EXPECT_TRUE(result.warnings[1].startsWith(text + QStringLiteral(": ")));
    // Each warning is shown once, in the order the result lists them.
    EXPECT_EQ(dialogs.messageTexts(), result.warnings);
    // The cut picture still has its size: the player shows what it holds.
    EXPECT_EQ(rows(QStringLiteral("select pic_Size from pic_Library where pic_Title='cut.jpg'"))
                  .value(0)
                  .value(0)
                  .toString(),
              QStringLiteral("320 X 240"));
}

// An export must not pass an empty or short file off as the picture.
TEST_F(AlbumOps, ExportReportsMissingBytes) {
    // Picture 2 loses its bytes. Picture 3's stored file size is raised by 100, so its bytes fall
    // short of it.
    const QString src = picture(QStringLiteral("whole.png"), {40, 30}, "PNG");
    ASSERT_EQ(ImportPictureFiles({src, src, src}, cn, kit, &dialogs).imported, 3);
    ASSERT_TRUE(cn.execute(QStringLiteral("update pic_Library set pictureBinary=NULL, "
                                          "pic_Title='gone.png' where pic_ID=2")));
    ASSERT_TRUE(cn.execute(QStringLiteral("update pic_Library set pic_FileSize=pic_FileSize+100, "
                                          "pic_Title='short.png' where pic_ID=3")));
    QDir(dir.path()).mkdir(QStringLiteral("out"));
    const ExportResult result =
        ExportPictures({1, 2, 3}, dir.filePath(QStringLiteral("out")), cn, kit, &dialogs);
    // The short picture is still written but listed as incomplete. The one without bytes is only
    // in failed and leaves no file. Each gives one message.
    EXPECT_EQ(result.written.size(), 2);
    ASSERT_EQ(result.failed.size(), 1);
    EXPECT_TRUE(result.failed[0].contains(QStringLiteral("\"gone.png\"")));
    ASSERT_EQ(result.incomplete.size(), 1);
    EXPECT_TRUE(result.incomplete[0].contains(QStringLiteral("short.png")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("out/gone.png"))));
    EXPECT_EQ(dialogs.messages.size(), 2u);
}

// 7 at -1 twice gets positions 0 and 1, and 9 at 5 keeps the gap. An id of -1 adds nothing and
// still succeeds.
TEST_F(AlbumOps, AppendToPlayOrder) {
    EXPECT_TRUE(AppendToPlayOrder(7, -1, cn, &dialogs));
    EXPECT_TRUE(AppendToPlayOrder(7, -1, cn, &dialogs));
    EXPECT_TRUE(AppendToPlayOrder(9, 5, cn, &dialogs));
    EXPECT_TRUE(AppendToPlayOrder(-1, -1, cn, &dialogs));
    const auto order =
        rows(QStringLiteral("select pic_Sequance, pic_ID from pic_Sequance order by pic_Sequance"));
    ASSERT_EQ(order.size(), 3);
    EXPECT_EQ(order[0], (QVariantList{0, 7}));
    EXPECT_EQ(order[1], (QVariantList{1, 7}));
    EXPECT_EQ(order[2], (QVariantList{5, 9}));
    // With the connection closed, the max query fails, so the call returns false after one
    // message.
    cn.close();
    EXPECT_FALSE(AppendToPlayOrder(1, -1, cn, &dialogs));
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

} // namespace

namespace {

// Builds PlayRow values from (position, id) pairs.
std::vector<PlayRow> playRows(std::initializer_list<std::pair<int, int>> rows) {
    std::vector<PlayRow> out;
    for (auto [sequence, id] : rows)
        out.push_back({sequence, id});
    return out;
}

// Five photos 10..14 at positions 0..4; the rule moves the selection before
// the target row, or to the end when the target is past the rows or moves too.
TEST(PlayOrderRule, ReorderTable) {
    const auto rows = playRows({{0, 10}, {1, 11}, {2, 12}, {3, 13}, {4, 14}});
    const struct {
        const char *name;
        std::vector<int> selected;
        int target;
        std::vector<qint64> expected;
    } cases[] = {
        {"TwoBeforeTheFirst", {2, 3}, 0, {12, 13, 10, 11, 14}},
        {"BeforeTheCountGoesToTheEnd", {0, 2}, 5, {11, 13, 14, 10, 12}},
        {"BeforeItsOwnPositionGoesToTheEnd", {1, 2}, 2, {10, 13, 14, 11, 12}},
        {"EverythingSelectedStays", {0, 1, 2, 3, 4}, 1, {10, 11, 12, 13, 14}},
        {"OneForward", {0}, 3, {11, 12, 10, 13, 14}},
        {"NothingSelected", {}, 2, {10, 11, 12, 13, 14}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(reorderBefore(rows, c.selected, c.target), c.expected) << c.name;
}

// Seeds positions 0, 3, 4, 9 and 20 for pictures 10..14, so edits must find rows by value and not
// by position number.
class PlayOrderEdit : public AlbumOps {
protected:
    void SetUp() override {
        AlbumOps::SetUp();
        // An album another program wrote: positions with gaps.
        for (auto [sequence, id] : {std::pair{0, 10}, {3, 11}, {4, 12}, {9, 13}, {20, 14}})
            ASSERT_TRUE(cn.execute(
                QStringLiteral("insert into pic_Sequance (pic_Sequance, pic_ID) values (?, ?)"),
                {sequence, id}));
    }
    std::vector<qint64> ids() {
        std::vector<qint64> out;
        for (const PlayRow &row : readPlayOrder(cn))
            out.push_back(row.picId);
        return out;
    }
    std::vector<qint32> positions() {
        std::vector<qint32> out;
        for (const PlayRow &row : readPlayOrder(cn))
            out.push_back(row.sequence);
        return out;
    }
};

// Board indices 2 and 3 are the rows stored at 4 and 9. After the move the order is renumbered, so
// the removal names its rows by their new positions 0 and 4.
TEST_F(PlayOrderEdit, MovesTheRealRowsAndRenumbers) {
    // Board positions 2 and 3 are the rows at 4 and 9.
    QString error;
    ASSERT_TRUE(MoveSelectionBefore(cn, playRows({{4, 12}, {9, 13}}), 0, &error))
        << error.toStdString();
    EXPECT_EQ(ids(), (std::vector<qint64>{12, 13, 10, 11, 14}));
    EXPECT_EQ(positions(), (std::vector<qint32>{0, 1, 2, 3, 4}));

    ASSERT_TRUE(RemoveFromPlayOrder(cn, playRows({{0, 12}, {4, 14}}), &error));
    EXPECT_EQ(ids(), (std::vector<qint64>{13, 10, 11}));
    EXPECT_EQ(positions(), (std::vector<qint32>{0, 1, 2}));
}

// The order is rewritten whole; a failure half-way (here a row the table
// refuses) must leave it exactly as it was.
TEST_F(PlayOrderEdit, AFailureAfterTheDeleteRollsBack) {
    // Rebuilds pic_Sequance with a check that refuses picture 12, then inserts a row for 12 with
    // checks switched off. Any rewrite of the order then fails when it reinserts 12 after the
    // delete.
    ASSERT_TRUE(cn.execute(QStringLiteral(
        "create table guard (pic_Sequance integer, pic_ID integer check (pic_ID <> 12))")));
    ASSERT_TRUE(cn.execute(QStringLiteral("insert into guard select * from pic_Sequance where "
                                          "pic_ID <> 12")));
    ASSERT_TRUE(cn.execute(QStringLiteral("drop table pic_Sequance")));
    ASSERT_TRUE(cn.execute(QStringLiteral("alter table guard rename to pic_Sequance")));
    ASSERT_TRUE(cn.execute(QStringLiteral("pragma ignore_check_constraints=1")));
    ASSERT_TRUE(cn.execute(QStringLiteral("insert into pic_Sequance values (4, 12)")));
    ASSERT_TRUE(cn.execute(QStringLiteral("pragma ignore_check_constraints=0")));
    const std::vector<qint64> before = ids();

    QString error;
    // Moving picture 10 to the end reinserts 12, which the check refuses; the order must read as
    // it did before.
    EXPECT_FALSE(MoveSelectionBefore(cn, playRows({{0, 10}}), 5, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ids(), before);
    // Removing picture 10 reinserts 12 as well and fails the same way.
    EXPECT_FALSE(RemoveFromPlayOrder(cn, playRows({{0, 10}}), &error));
    EXPECT_EQ(ids(), before);
    // No transaction is left open after either failure.
    EXPECT_EQ(cn.transactionLevel(), 0);
}

} // namespace
