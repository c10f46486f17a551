// The picture library's list and commands on real album files: sorting,
// check marks, delete with its refusal, add to the album, the information
// edit mirrored into the overlays, import with progress and cancel, export.
#include <designer/app/LibraryModel.h>
#include <designer/app/PictureLibrary.h>
#include <designer/app/PreviewFit.h>
#include <designer/app/ProgressMeter.h>

#include <albumstore/Connection.h>
#include <platform/Clock.h>
#include <snapkit/clsFileAndRegProcess.h>
#include <testsupport/HermeticHome.h>
#include <testsupport/ScriptedDialogs.h>
#include <testsupport/TestFiles.h>

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

namespace picbook::designer {
namespace {

using testing::ScriptedDialogs;

// A null date or description is stored as SQL null, and the title doubles as the stored file name.
struct Picture {
    QString title;
    QVariant date; // stored text or null
    QString sizeText;
    QString description;
};

class Library : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets a fresh album file in its own temporary directory, opened through the
        // test connection string.
        path = testing::makeAlbum(dir, QStringLiteral("album.pbk"));
        ASSERT_TRUE(cn.open(testing::testConnectionString(path)));
    }
    // Inserts the picture with that many filler bytes as its binary and its file size, then four
    // overlays: Title holding the title, an empty Description, a month-first Date and an Extra
    // overlay that tests check is never changed.
    qint64 add(const Picture &p, qint64 bytes = 100) {
        EXPECT_TRUE(cn.execute(
            QStringLiteral("insert into pic_Library (pic_Title, pic_Date, pic_Size, "
                           "pic_Description, pic_FileName, pic_FileSize, pictureBinary) "
                           "values (?, ?, ?, ?, ?, ?, ?)"),
            {p.title, p.date, p.sizeText, p.description.isNull() ? QVariant() : p.description,
             p.title, bytes, QByteArray(int(bytes), 'x')}));
        // The new id is taken as the largest pic_ID, which holds while this connection is the only
        // writer.
        const qint64 id = cn.scalar(QStringLiteral("select max(pic_ID) from pic_Library"))
                              .value_or(QVariant())
                              .toLongLong();
        for (const auto &[name, text] :
             {std::pair{QStringLiteral("Title"), p.title},
              std::pair{QStringLiteral("Description"), QString()},
              std::pair{QStringLiteral("Date"), QStringLiteral("01/01/2020")},
              std::pair{QStringLiteral("Extra"), QStringLiteral("kept")}})
            EXPECT_TRUE(cn.execute(
                QStringLiteral("insert into pic_Text (pic_ID, txt_Name, [Text], "
                               "X_percent, Y_percent, Visible) values (?, ?, ?, 0, 0, 1)"),
                {id, name, text}));
        return id;
    }
    // Writes a sequence row directly, so tests can leave gaps or place one picture twice.
    void place(qint64 position, qint64 id) {
        EXPECT_TRUE(cn.execute(
            QStringLiteral("insert into pic_Sequance (pic_Sequance, pic_ID) values (?, ?)"),
            {position, id}));
    }
    qint64 count(const QString &sql, const QVariantList &params = {}) {
        return cn.scalar(sql, params).value_or(QVariant()).toLongLong();
    }
    QString text(qint64 id, const QString &name) {
        return cn
            .scalar(QStringLiteral("select [Text] from pic_Text where pic_ID=? and txt_Name=?"),
                    {id, name})
            .value_or(QVariant())
            .toString();
    }
    // Titles in the model's current row order, which is what sorting changes.
    QStringList titles(const LibraryModel &model) {
        QStringList out;
        for (const LibraryEntry &e : model.entries())
            out << e.title;
        return out;
    }
    // Writes a solid JPEG of the given size into the temporary directory for the import tests.
    QString image(const QString &name, QSize size) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(qRgb(40, 90, 200));
        const QString file = dir.filePath(name);
        EXPECT_TRUE(picture.save(file, "JPEG"));
        return file;
    }

    testing::HermeticHome home;
    QTemporaryDir dir;
    QString path;
    db::Connection cn;
    ScriptedDialogs dialogs;
    snapkit::clsFileAndRegProcess kit;
    // Members are built in declaration order, so the connection, dialogs and kit the library takes
    // already exist.
    PictureLibrary library{cn, dialogs, kit};
};

TEST_F(Library, ListsEveryPictureWithItsFirstPositionAndTheSummary) {
    const qint64 a = add({QStringLiteral("beach.jpg"), QStringLiteral("2024-06-30 14:05:09"),
                          QStringLiteral("640 X 480"), QStringLiteral("sand")},
                         1'000'000);
    const qint64 b = add({QStringLiteral("Anne's party.jpg"),
                          QStringLiteral("2024-07-01"),
                          QStringLiteral("1024 X 768"),
                          {}},
                         234'567);
    add({QStringLiteral("cat.png"), {}, {}, {}}, 0);
    // Gaps and a second position of the same picture, as another tool may write.
    place(4, a);
    place(9, a);
    place(7, b);

    LibraryModel model;
    ASSERT_TRUE(model.load(cn));
    // After load the list is ordered by title ignoring case, as the Zero-last order in the sorting
    // test also shows.
    EXPECT_EQ(titles(model), (QStringList{QStringLiteral("Anne's party.jpg"),
                                          QStringLiteral("beach.jpg"), QStringLiteral("cat.png")}));
    const auto cell = [&](int row, int column) {
        return model.data(model.index(row, column)).toString();
    };
    // The sequence cell shows the picture's lowest position, 4, not 9.
    EXPECT_EQ(cell(1, LibraryModel::SequenceColumn), QStringLiteral("4"));
    // Stored ISO dates are shown month first, with a time only where one is stored.
    EXPECT_EQ(cell(1, LibraryModel::DateColumn), QStringLiteral("06/30/2024 14:05:09"));
    EXPECT_EQ(cell(0, LibraryModel::DateColumn), QStringLiteral("07/01/2024"));
    EXPECT_EQ(cell(1, LibraryModel::DescriptionColumn), QStringLiteral("sand"));
    EXPECT_EQ(cell(1, LibraryModel::SizeColumn), QStringLiteral("640 X 480"));
    // cat.png has no position and no date, so both cells are empty.
    EXPECT_EQ(cell(2, LibraryModel::SequenceColumn), QString());
    EXPECT_EQ(cell(2, LibraryModel::DateColumn), QString());
    // AddedRole and the tooltip mark a picture that has a position in the album.
    EXPECT_TRUE(model.data(model.index(1, 0), LibraryModel::AddedRole).toBool());
    EXPECT_FALSE(model.data(model.index(2, 0), LibraryModel::AddedRole).toBool());
    EXPECT_EQ(model.data(model.index(1, 3), Qt::ToolTipRole).toString(),
              QStringLiteral("The picture has been added in your album."));
    // The summary counts every picture and adds their file sizes, 1,000,000 + 234,567 + 0, written
    // with thousands separators.
    EXPECT_EQ(model.summaryText(), QStringLiteral("Library: 3 Pictures 1,234,567 Bytes."));
    // The status text of a row gives its title, its size text and the total picture count.
    EXPECT_EQ(model.rowStatusText(1), QStringLiteral("beach.jpg 640 X 480, Total Picture: 3"));
    // The header keeps the spelling of the stored table name.
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Sequance"));

    LibraryModel empty;
    db::Connection other;
    ASSERT_TRUE(other.open(
        testing::testConnectionString(testing::makeAlbum(dir, QStringLiteral("empty.pbk")))));
    ASSERT_TRUE(empty.load(other));
    EXPECT_EQ(empty.rowCount(), 0);
    // An album with no pictures still gives a summary, with zero counts.
    EXPECT_EQ(empty.summaryText(), QStringLiteral("Library: 0 Pictures 0 Bytes."));
}

TEST_F(Library, HeaderClicksSortByDayNumberOrTextAndReverseOnTheSameColumn) {
    const qint64 p9 = add({QStringLiteral("nine"), QStringLiteral("2024-03-02 23:59:00"),
                           QStringLiteral("640 X 480"), QStringLiteral("b")});
    const qint64 p10 = add({QStringLiteral("ten"), QStringLiteral("2023-12-31"),
                            QStringLiteral("1024 X 768"), QStringLiteral("A")});
    const qint64 p0 = add({QStringLiteral("Zero"), QStringLiteral("2024-03-10 08:00:00"),
                           QStringLiteral("800 X 600"), QStringLiteral("c")});
    add({QStringLiteral("loose"), QStringLiteral("not a date"), {}, {}});
    place(9, p9);
    place(10, p10);
    place(0, p0);

    // Sequence sorts as numbers, so 9 precedes 10; dates sort by day with unreadable ones last;
    // description ignores case with the empty one first; size sorts as plain text, so 1024 X 768
    // precedes 640 X 480. Reversing a column reverses the whole order, empty and unreadable
    // entries included.
    const struct {
        const char *name;
        std::vector<int> clicks;
        std::vector<const char *> expected;
    } cases[] = {
        {"AfterLoadTitleAscending", {}, {"loose", "nine", "ten", "Zero"}},
        {"TitleFirstClickDescending", {0}, {"Zero", "ten", "nine", "loose"}},
        {"SequenceNumericEmptyLast", {1}, {"Zero", "nine", "ten", "loose"}},
        {"SequenceTwiceDescending", {1, 1}, {"loose", "ten", "nine", "Zero"}},
        {"DateByDayUnreadableLast", {2}, {"ten", "nine", "Zero", "loose"}},
        {"DateTwiceDescending", {2, 2}, {"loose", "Zero", "nine", "ten"}},
        {"DescriptionIgnoresCaseEmptyFirst", {2, 2, 3}, {"loose", "ten", "nine", "Zero"}},
        {"SizeAsText", {4}, {"loose", "ten", "nine", "Zero"}},
    };
    // Each case loads a fresh model, so clicks start from the title-ascending order: a first click
    // on that column reverses it, other columns start ascending, and a second click on the same
    // column reverses.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LibraryModel model;
        ASSERT_TRUE(model.load(cn));
        for (int column : c.clicks)
            model.headerClicked(column);
        QStringList expected;
        for (const char *title : c.expected)
            expected << QString::fromUtf8(title);
        EXPECT_EQ(titles(model), expected);
    }

    // The day decides, the time of day does not.
    LibraryEntry late;
    late.date = QDateTime(QDate(2024, 3, 2), QTime(23, 59));
    LibraryEntry early;
    early.date = QDateTime(QDate(2024, 3, 2), QTime(0, 1));
    // Two date keys on the same day compare equal, so the time of day never splits them.
    EXPECT_EQ(compareSortKeys(librarySortKey(late, LibraryModel::DateColumn),
                              librarySortKey(early, LibraryModel::DateColumn)),
              0);
}

TEST_F(Library, CheckAllLeavesAlbumPicturesAndCheckedIdsFollowListOrder) {
    const qint64 a = add({QStringLiteral("a"), {}, {}, {}});
    const qint64 b = add({QStringLiteral("b"), {}, {}, {}});
    const qint64 c = add({QStringLiteral("c"), {}, {}, {}});
    place(0, b);
    LibraryModel model;
    ASSERT_TRUE(model.load(cn));
    // checkAll skips pictures already in the album, here b.
    model.checkAll();
    EXPECT_EQ(model.checkedIds(), (QList<qint64>{a, c}));
    model.headerClicked(LibraryModel::TitleColumn); // descending
    // checkedIds follow the current row order, so the descending title sort reverses them.
    EXPECT_EQ(model.checkedIds(), (QList<qint64>{c, a}));
    // A green row checked by hand counts.
    ASSERT_TRUE(model.setData(model.index(model.rowOf(b), 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(model.checkedIds(), (QList<qint64>{c, b, a}));
    model.deselectAll();
    EXPECT_TRUE(model.checkedIds().isEmpty());
}

TEST_F(Library, DeleteIsRefusedForPicturesInTheAlbumAndAsksOtherwise) {
    const qint64 free1 = add({QStringLiteral("free1"), {}, {}, {}});
    const qint64 inAlbum = add({QStringLiteral("added"), {}, {}, {}});
    const qint64 free2 = add({QStringLiteral("free2"), {}, {}, {}});
    place(0, inAlbum);
    const auto pictures = [&] { return count(QStringLiteral("select count(*) from pic_Library")); };

    // With nothing checked, a message is shown and the command ends before any question.
    EXPECT_EQ(library.deletePictures({}), PictureLibrary::Outcome::NothingChecked);
    EXPECT_EQ(dialogs.messageTexts().last(), QStringLiteral("No selected picture!"));

    // One checked album picture refuses the whole delete, so the free picture beside it stays too.
    EXPECT_EQ(library.deletePictures({free1, inAlbum}), PictureLibrary::Outcome::Refused);
    EXPECT_EQ(dialogs.messageTexts().last(),
              QStringLiteral("The picture has been added in album, it can not be deleted!"));
    EXPECT_EQ(pictures(), 3);

    // The scripted No declines; the question is a Yes/No box preselecting No.
    dialogs.messageAnswers = {MsgResult::No};
    EXPECT_EQ(library.deletePictures({free1, free2}), PictureLibrary::Outcome::Declined);
    const MessageRequest question = dialogs.messages.back();
    EXPECT_EQ(question.text, QStringLiteral("Are you sure to delete the pictures from library?"));
    EXPECT_EQ(question.buttons, MsgButtons::YesNo);
    EXPECT_EQ(question.defaultButton, MsgResult::No);
    EXPECT_EQ(pictures(), 3);

    dialogs.messageAnswers = {MsgResult::Yes};
    // Yes removes both library rows and their overlays, while the album picture keeps its four
    // overlays.
    EXPECT_EQ(library.deletePictures({free1, free2}), PictureLibrary::Outcome::Done);
    EXPECT_EQ(pictures(), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from pic_Text where pic_ID in (?, ?)"),
                    {free1, free2}),
              0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from pic_Text where pic_ID=?"), {inAlbum}), 4);
}

TEST_F(Library, AFailedDeleteLeavesPicturesAndOverlaysTogether) {
    const qint64 id = add({QStringLiteral("keep"), {}, {}, {}});
    // The overlays' statement fails after the picture's own delete ran.
    ASSERT_TRUE(cn.execute(QStringLiteral("alter table pic_Text rename to pic_Text_away")));
    dialogs.messageAnswers = {MsgResult::Yes};
    EXPECT_EQ(library.deletePictures({id}), PictureLibrary::Outcome::Failed);
    // The shown error names the missing table.
    EXPECT_TRUE(dialogs.messageTexts().last().contains(QStringLiteral("pic_Text")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from pic_Library")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from pic_Text_away")), 4);
}

TEST_F(Library, AddAppendsCheckedPicturesInListOrderAfterTheLastPosition) {
    const qint64 a = add({QStringLiteral("a"), {}, {}, {}});
    const qint64 b = add({QStringLiteral("b"), {}, {}, {}});
    const qint64 c = add({QStringLiteral("c"), {}, {}, {}});
    place(0, a);
    place(5, b); // a gap another tool left
    // New positions follow the largest one, 5, not the number of positions: c takes 6, and a,
    // already at 0, is added again at 7, in the order the ids are passed.
    EXPECT_EQ(library.addToAlbum({c, a}), PictureLibrary::Outcome::Done);
    QList<QVariantList> order;
    auto rows = cn.prepare(
        QStringLiteral("select pic_Sequance, pic_ID from pic_Sequance order by pic_Sequance"));
    while (rows->step() == db::Statement::StepResult::Row)
        order << QVariantList{rows->value(0).toLongLong(), rows->value(1).toLongLong()};
    EXPECT_EQ(order, (QList<QVariantList>{{0LL, a}, {5LL, b}, {6LL, c}, {7LL, a}}));

    EXPECT_EQ(library.addToAlbum({}), PictureLibrary::Outcome::NothingChecked);
    EXPECT_EQ(dialogs.messageTexts().last(), QStringLiteral("No selected picture!"));
}

TEST_F(Library, EditInformationWritesTheRowAndMirrorsTheThreeOverlays) {
    const qint64 id = add({QStringLiteral("old.jpg"), QStringLiteral("2020-01-01"), {}, {}});
    const qint64 other = add({QStringLiteral("other.jpg"), {}, {}, {}});
    const std::optional<PictureInformation> before = library.information(id);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->title, QStringLiteral("old.jpg"));
    // A date stored without a time is read as midnight.
    EXPECT_EQ(before->date, QDateTime(QDate(2020, 1, 1), QTime(0, 0)));

    const PictureInformation edited{QStringLiteral("Anne's \"best\" day"),
                                    QDateTime(QDate(2024, 7, 4), QTime(18, 30)),
                                    QStringLiteral("line one\nline 'two'")};
    // The row and that picture's Title, Description and Date overlays are updated, Date with the
    // month-first day and no time; the Extra overlay and the other picture are left alone.
    ASSERT_TRUE(library.writeInformation(id, edited));
    EXPECT_EQ(library.information(id), edited);
    EXPECT_EQ(text(id, QStringLiteral("Title")), edited.title);
    EXPECT_EQ(text(id, QStringLiteral("Description")), edited.description);
    EXPECT_EQ(text(id, QStringLiteral("Date")), QStringLiteral("07/04/2024"));
    EXPECT_EQ(text(id, QStringLiteral("Extra")), QStringLiteral("kept"));
    EXPECT_EQ(text(other, QStringLiteral("Title")), QStringLiteral("other.jpg"));

    LibraryModel model;
    ASSERT_TRUE(model.load(cn));
    // A fresh load shows the new title.
    EXPECT_EQ(model.entry(model.rowOf(id))->title, edited.title);

    // A failure in the overlays leaves the picture's own columns as they were.
    ASSERT_TRUE(cn.execute(QStringLiteral("alter table pic_Text rename to pic_Text_away")));
    // With the overlay table gone the write fails, the error names that table, and the library row
    // keeps the earlier information, so both writes are undone together.
    EXPECT_FALSE(library.writeInformation(id, {QStringLiteral("new"), {}, {}}));
    EXPECT_TRUE(dialogs.messageTexts().last().contains(QStringLiteral("pic_Text")));
    EXPECT_EQ(library.information(id), edited);
    // An unknown id gives no information.
    EXPECT_FALSE(library.information(9999));
}

TEST_F(Library, ImportReportsProgressPerFileAndStopsWhenCancelled) {
    QStringList files;
    for (int i = 0; i < 5; ++i)
        files << image(QStringLiteral("photo%1.jpg").arg(i), {32 + i, 24});
    QList<double> progress;
    const ImportResult all = library.importFiles(files, [&](double p) { progress << p; });
    EXPECT_EQ(all.imported, 5);
    // Progress is reported once before the first file and after each one, as the percent of files
    // done: five files give six calls in steps of 20.
    EXPECT_EQ(progress, (QList<double>{0, 20, 40, 60, 80, 100}));

    int asked = 0;
    // The cancel check answers yes on its third call, so two files are imported; a cancel is no
    // error and shows no message. The two imports add 5 + 2 rows.
    const ImportResult part = library.importFiles(files, {}, [&] { return ++asked > 2; });
    EXPECT_TRUE(part.cancelled);
    EXPECT_EQ(part.imported, 2);
    EXPECT_TRUE(part.error.isEmpty());
    EXPECT_EQ(count(QStringLiteral("select count(*) from pic_Library")), 7);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Library, ImportDialogOffersSeveralFilesAndIgnoresBlankAnswers) {
    // Scripted answers: an all-blank file name, one real path, then a cancel; the blank name is
    // dropped, leaving an empty list just as a cancel does.
    dialogs.openAnswers = {{QStringLiteral("  ")}, {dir.filePath(QStringLiteral("a.jpg"))}, {}};
    EXPECT_TRUE(library.askImportFiles(dir.path()).isEmpty());
    EXPECT_EQ(library.askImportFiles(dir.path()),
              QStringList{dir.filePath(QStringLiteral("a.jpg"))});
    EXPECT_TRUE(library.askImportFiles(dir.path()).isEmpty()); // cancelled
}

TEST_F(Library, ExportWritesCheckedPicturesAndACancelledChooserWritesNothing) {
    const qint64 id = add({QStringLiteral("Summer.holiday"), {}, {}, {}});
    // The export name is the title up to its dot with the extension of the stored file name, so
    // Summer and .JPG.
    ASSERT_TRUE(cn.execute(QStringLiteral("update pic_Library set pic_FileName='IMG_0042.JPG'")));
    QTemporaryDir out;
    EXPECT_EQ(library.exportPictures({}, out.path()), PictureLibrary::Outcome::NothingChecked);
    EXPECT_EQ(dialogs.messageTexts().last(), QStringLiteral("No selected picture!"));

    // A cancelled folder chooser declines and writes nothing; the folder written to is the
    // chooser's answer, not the passed path.
    dialogs.directoryAnswers = {std::nullopt};
    EXPECT_EQ(library.exportPictures({id}, out.path()), PictureLibrary::Outcome::Declined);
    EXPECT_TRUE(QDir(out.path()).isEmpty());

    dialogs.directoryAnswers = {out.path(), out.path()};
    ExportResult first;
    ExportResult second;
    EXPECT_EQ(library.exportPictures({id}, out.path(), &first), PictureLibrary::Outcome::Done);
    EXPECT_EQ(library.exportPictures({id}, out.path(), &second), PictureLibrary::Outcome::Done);
    EXPECT_EQ(first.written, QStringList{out.filePath(QStringLiteral("Summer.JPG"))});
    // A second export into the same folder does not overwrite: _0 is added before the extension.
    // The file holds the stored bytes.
    EXPECT_EQ(second.written, QStringList{out.filePath(QStringLiteral("Summer_0.JPG"))});
    EXPECT_EQ(testing::readFile(second.written.first()), QByteArray(100, 'x'));

    dialogs.directoryAnswers = {dir.filePath(QStringLiteral("no/such/folder"))};
    // A chosen folder that does not exist makes the export fail.
    EXPECT_EQ(library.exportPictures({id}, out.path()), PictureLibrary::Outcome::Failed);
}

TEST(LibraryText, RemainingTimeAndPercent) {
    const struct {
        const char *name;
        std::int64_t elapsed;
        double percent;
        const char *expected;
    } cases[] = {
        {"NothingDoneYet", 5, 0, ""},
        {"JustStarted", 0, 20, "Remain time: 0 second."},
        {"UnderAMinute", 10, 20, "Remain time: 40 second."},
        {"ExactlyAMinute", 60, 50, "Remain time: 60 second."},
        {"SixtyOneSeconds", 61, 50, "Remain time: 1 minutes and 1 second."},
        {"HalfDownToEven", 2, 80, "Remain time: 0 second."},
        {"HalfUpToEven", 6, 80, "Remain time: 2 second."},
        {"Minutes", 100, 40, "Remain time: 2 minutes and 30 second."},
        {"Done", 300, 100, "Remain time: 0 second."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Remaining time is elapsed seconds times (100 - percent) / percent, rounded half to even:
        // 10 s at 20% gives 40, 2 s at 80% gives 0.5, shown 0, and 6 s at 80% gives 1.5, shown 2.
        // Up to 60 it is given in seconds, above that in minutes and seconds (100 s at 40% is 150,
        // 2 minutes and 30); at 0% the text is empty.
        EXPECT_EQ(remainTimeText(c.elapsed, c.percent), QString::fromUtf8(c.expected));
    }
    // One decimal is kept where there is one, and a whole percent is shown without a decimal.
    EXPECT_EQ(percentText(33.3), QStringLiteral("33.3%"));
    EXPECT_EQ(percentText(100), QStringLiteral("100%"));
}

TEST(LibraryText, MeterTakesTheStartAtZeroAndFinishesNearTheEnd) {
    VirtualClock clock(5000);
    ProgressMeter meter(clock);
    clock.advance(7000);
    // The start is taken by setValue(0), not at construction: the 10,400 clock units after it give
    // the 40 seconds of the 10-second case, read as 10 whole seconds.
    meter.setValue(0);
    EXPECT_EQ(meter.timeLabel(), QString());
    clock.advance(10'400);
    meter.setValue(20);
    EXPECT_EQ(meter.timeLabel(), QStringLiteral("Remain time: 40 second."));
    EXPECT_EQ(meter.percentLabel(), QStringLiteral("20%"));
    EXPECT_FALSE(meter.finished());
    // 98 percent already counts as finished.
    meter.setValue(98);
    EXPECT_TRUE(meter.finished());
}

TEST(LibraryText, PreviewFitting) {
    const struct {
        const char *name;
        QSize picture;
        QSize pane;
        QRect expected;
    } cases[] = {
        // 2000 x 500 pixels in a pane of 2895 x 1935 twips, in twips.
        {"WideFillsTheWidth", {30000, 7500}, {2895, 1935}, {0, 606, 2895, 724}},
        {"IconIsEnlarged", {240, 240}, {2895, 1935}, {480, 0, 1935, 1935}},
        {"SameShape", {640, 480}, {320, 240}, {0, 0, 320, 240}},
        {"NoPicture", {}, {320, 240}, {}},
        {"NoPane", {640, 480}, {0, 0}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The picture is scaled, up or down, to the largest size that fits the pane and is then
        // centred: 30000 x 7500 in 2895 x 1935 gives 2895 x 723.75, rounded to 724, at y = (1935 -
        // 724) / 2 = 605.5, shown 606; the 240 square grows to 1935 at x = 480. An empty picture
        // or pane gives an empty rectangle.
        EXPECT_EQ(fitPreview(c.picture, c.pane), c.expected);
    }
    // The size text is read as width X height; empty text, a zero side or words give no size.
    EXPECT_EQ(parseSizeText(QStringLiteral("1024 X 768")), QSize(1024, 768));
    EXPECT_EQ(parseSizeText(QStringLiteral("")), std::nullopt);
    EXPECT_EQ(parseSizeText(QStringLiteral("0 X 5")), std::nullopt);
    EXPECT_EQ(parseSizeText(QStringLiteral("wide")), std::nullopt);
}

} // namespace
} // namespace picbook::designer
