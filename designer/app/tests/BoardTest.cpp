// The thumbnail board's rules: the grid, zoom steps, selection and status
// texts, the Move Photo To answer, and thumbnails decoded from a real album.
#include <designer/app/BoardGeometry.h>
#include <designer/app/BoardModel.h>
#include <designer/app/PlayOrderCommands.h>
#include <designer/app/ThumbnailLoader.h>

#include <albumstore/Connection.h>
#include <albumstore/ConnectionString.h>
#include <albumstore/ops/PlayOrder.h>
#include <testsupport/AlbumMaker.h>
#include <testsupport/HermeticHome.h>

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace picbook;
using namespace picbook::designer;

namespace {

// 8 000 twips wide: three default thumbnails fit (120 + 2400 each).
BoardGeometry board(int innerHeight = 6000) {
    BoardGeometry g;
    // One column takes 2520 twips here, so three need 7560 and a fourth would need 10080.
    g.innerWidth = 8000;
    g.innerHeight = innerHeight;
    return g;
}

TEST(BoardGeometryTest, GridPlacesThumbnailsAndCaptions) {
    const BoardGeometry g = board();
    EXPECT_EQ(g.columns(), 3);
    // Seven items in three columns need three rows, the last one holding a single item.
    EXPECT_EQ(g.rows(7), 3);
    // Row pitch: 240 + 1800 + 255.
    EXPECT_EQ(g.contentHeight(7), 120 + 3 * 2295);
    struct Case {
        int k;
        QRect picture;
    };
    // Item k sits in column k % 3 and row k / 3. For item 4 that is column 1, row 1, so it starts
    // at 120 + 2520 across and 120 + 2295 down.
    for (const Case &c :
         {Case{0, {120, 120, 2400, 1800}}, Case{2, {120 + 2 * 2520, 120, 2400, 1800}},
          Case{4, {120 + 2520, 120 + 2295, 2400, 1800}}}) {
        SCOPED_TRACE(c.k);
        EXPECT_EQ(g.thumbnailRect(c.k), c.picture);
        // The caption starts 120 twips below the picture's bottom edge, has the picture's width
        // and is 255 tall.
        EXPECT_EQ(g.captionRect(c.k),
                  QRect(c.picture.left(), c.picture.top() + 1800 + 120, 2400, 255));
    }
    BoardGeometry narrow = g;
    narrow.innerWidth = 1000; // not even one fits: still one column
    EXPECT_EQ(narrow.columns(), 1);
}

TEST(BoardGeometryTest, ScrollingMovesTheGridByTheHiddenPart) {
    // The view is only 3000 twips tall, less than the seven-item grid's 7005.
    const BoardGeometry g = board(3000);
    EXPECT_FALSE(g.scrollable(3)); // one row: the caption ends at 2295 + 120
    ASSERT_TRUE(g.scrollable(7));
    // Here hidden = 7005 - 3000 = 4005.
    const int hidden = g.contentHeight(7) - 3000;
    EXPECT_EQ(g.scrollOffset(0, 7), 0);
    // A scroll value from 0 to 10000 is expected to map straight onto the hidden part. So 10000
    // gives 4005, and 5000 gives the integer 4005 / 2 = 2002.
    EXPECT_EQ(g.scrollOffset(10000, 7), hidden);
    EXPECT_EQ(g.scrollOffset(5000, 7), hidden / 2);
    const auto top = g.visible(0, 7);
    ASSERT_TRUE(top);
    // visible gives the first and last item positions in view. At the top, rows 0 and 1 show,
    // which holds items 0 to 5.
    EXPECT_EQ(top->first, 0);
    EXPECT_EQ(top->second, 5); // the second row shows in part
    const auto bottom = g.visible(10000, 7);
    ASSERT_TRUE(bottom);
    // Scrolled down by 4005, the view covers 4005 to 7005, which is rows 1 and 2, so the last item
    // is 6.
    EXPECT_EQ(bottom->second, 6);
    // With no items there is no range at all.
    EXPECT_FALSE(g.visible(0, 0));
}

TEST(BoardGeometryTest, DropAndHitRules) {
    const BoardGeometry g = board();
    struct Case {
        const char *name;
        QPoint point;
        std::optional<int> drop;
        std::optional<int> item;
    };
    // Item 4's cell begins at y = 120 + 2295 = 2415. So y 2600 in the empty third column means
    // dropping at the end (position 5), while y 2000 means neither. The point x 2560 falls in the
    // gap between column 0, which ends at 2520, and column 1, which starts at 2640. Captions can
    // be hit but are not drop targets.
    const Case cases[] = {
        {"on the first thumbnail", {200, 200}, 0, 0},
        {"on its top left edge", {120, 120}, 0, 0},
        {"on the caption of the second", {2700, 120 + 1800 + 150}, std::nullopt, 1},
        {"between two thumbnails", {2560, 500}, std::nullopt, std::nullopt},
        {"on the fifth (last)", {2700, 2500}, 4, 4},
        {"right of the last, below its top", {6000, 2600}, 5, std::nullopt},
        {"far below everything", {200, 20000}, std::nullopt, std::nullopt},
        {"right of the last, above its top", {6000, 2000}, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(g.dropPosition(c.point, 5), c.drop);
        EXPECT_EQ(g.itemAt(c.point, 5), c.item);
    }
}

TEST(BoardGeometryTest, ZoomStepsStopAtTheirLimits) {
    QSize size(2400, 1800);
    int steps = 0;
    // Each smaller step takes 100 twips off the width and keeps 4:3. So 2400 reaches 200 after
    // (2400 - 200) / 100 = 22 steps, and then no smaller size is given.
    while (const auto smaller = smallerThumbnail(size)) {
        size = *smaller;
        ++steps;
    }
    EXPECT_EQ(size, QSize(200, 150));
    EXPECT_EQ(steps, 22);
    EXPECT_EQ(biggerThumbnail(QSize(2400, 1800), 2700), std::nullopt);
    // The second argument is the limit. With 2700 the next 2500 × 1875 step is refused, and with
    // 2701 it is allowed.
    EXPECT_EQ(biggerThumbnail(QSize(2400, 1800), 2701), QSize(2500, 1875));
}

TEST(BoardTextsTest, ThousandsAndMoveAnswers) {
    EXPECT_EQ(withThousands(0), QStringLiteral("0"));
    EXPECT_EQ(withThousands(999), QStringLiteral("999"));
    EXPECT_EQ(withThousands(1048576), QStringLiteral("1,048,576"));
    // The last value is above 32 bits, so the grouping must work on 64-bit counts.
    EXPECT_EQ(withThousands(1234567890123), QStringLiteral("1,234,567,890,123"));

    struct Case {
        const char *answer;
        std::optional<int> target;
    };
    // A move answer must be a whole number from 0 to the count inclusive. Surrounding spaces are
    // trimmed. Out-of-range, empty, non-numeric, fractional and overflowing answers give no
    // target.
    for (const Case &c :
         {Case{"0", 0}, Case{" 5 ", 5}, Case{"6", std::nullopt}, Case{"-1", std::nullopt},
          Case{"", std::nullopt}, Case{"two", std::nullopt}, Case{"3.5", std::nullopt},
          Case{"99999999999999999999", std::nullopt}}) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(playorder::moveTarget(QString::fromUtf8(c.answer), 5), c.target);
    }
    EXPECT_TRUE(playorder::movePrompt(5).endsWith(QStringLiteral("scope number is 0 to 5")));
}

// An album of pictures with a play order, on disk.
class BoardAlbum : public ::testing::Test {
protected:
    // Five JPEG pictures take play positions 0 to 4. Picture 0 is filled with rgb(0, 255, 90),
    // which the thumbnail test checks for later.
    void SetUp() override {
        path = home.path(QStringLiteral("board.pbk"));
        picbook::testing::AlbumMaker album(path);
        album.setSetting(QStringLiteral("BackgroundColor"), 0x00336699);
        for (int i = 0; i < 5; ++i) {
            QImage image(1600, 1200, QImage::Format_RGB32);
            image.fill(qRgb(40 * i, 255 - 40 * i, 90));
            ids.push_back(album.addPicture(image, QStringLiteral("Photo %1").arg(i), "JPEG"));
            album.addSequence(i, ids.back());
        }
        // In the library only: a small picture and one that is not a picture.
        QImage tiny(40, 30, QImage::Format_RGB32);
        tiny.fill(Qt::blue);
        ids.push_back(album.addPicture(tiny, QStringLiteral("tiny")));
        // These 16 bytes are stored under "broken" and are expected to give no image when decoded.
        ids.push_back(album.addPictureBytes(QByteArray("\xff\xd8\xff\xe0 not really", 16),
                                            QStringLiteral("broken")));
        album.close();
        // A separate connection is opened on the closed file. The tests use it to change the album
        // behind the loader's back.
        ASSERT_TRUE(cn.open(
            db::albumConnectionString(path, picbook::testing::installedDatabasePassword())));
        // Only picture 1 gets a description, so item 1 shows it and item 0 shows an empty string.
        ASSERT_TRUE(cn.execute(
            QStringLiteral("update pic_Library set pic_Description='by the sea' where pic_ID=?"),
            {ids[1]}));
    }
    picbook::testing::HermeticHome home;
    QString path;
    std::vector<qint64> ids;
    db::Connection cn;
};

TEST_F(BoardAlbum, LoadsThePlayOrderWithCaptionsTooltipsAndColour) {
    BoardModel model;
    ASSERT_TRUE(model.load(cn));
    ASSERT_EQ(model.count(), 5);
    EXPECT_EQ(model.backColor(), 0x00336699u);
    // A caption is the position, a dot, then the picture name.
    EXPECT_EQ(model.items()[2].caption(2), QStringLiteral("2. Photo 2"));
    EXPECT_EQ(model.items()[1].description, QStringLiteral("by the sea"));
    EXPECT_EQ(model.items()[0].description, QString());
    EXPECT_GT(model.items()[0].bytes, 0);
    EXPECT_EQ(model.statusText(), QStringLiteral("Selected 0 Pictures 0 Bytes"));
}

TEST_F(BoardAlbum, ClicksSelectWithoutRanges) {
    BoardModel model;
    ASSERT_TRUE(model.load(cn));
    model.click(1, false);
    model.click(3, false); // a plain click keeps only the clicked one
    EXPECT_EQ(model.selectedPositions(), std::vector<int>{3});
    model.click(0, true); // Ctrl or Shift adds it, no range
    EXPECT_EQ(model.selectedPositions(), (std::vector<int>{0, 3}));
    model.click(3, true); // and takes a selected one away
    EXPECT_EQ(model.selectedPositions(), std::vector<int>{0});
    model.click(0, false); // a plain click on the selected one keeps it
    EXPECT_EQ(model.selectedPositions(), std::vector<int>{0});
    model.click(4, true);
    const qint64 bytes = model.items()[0].bytes + model.items()[4].bytes;
    EXPECT_EQ(model.statusText(),
              QStringLiteral("Selected 2 Pictures %1 Bytes").arg(withThousands(bytes)));
    // selection gives each selected item's play position and picture id, in position order.
    EXPECT_EQ(model.selection(), (std::vector<PlayRow>{{0, ids[0]}, {4, ids[4]}}));
    // A rebuild deselects everything.
    ASSERT_TRUE(model.load(cn));
    EXPECT_EQ(model.selectedCount(), 0);
}

TEST_F(BoardAlbum, AnEmptyPlayOrderShowsNothing) {
    ASSERT_TRUE(
        RemoveFromPlayOrder(cn, {{0, ids[0]}, {1, ids[1]}, {2, ids[2]}, {3, ids[3]}, {4, ids[4]}}));
    BoardModel model;
    ASSERT_TRUE(model.load(cn));
    EXPECT_EQ(model.count(), 0);
    EXPECT_TRUE(model.selection().empty());
    EXPECT_FALSE(board().visible(0, model.count()));
}

// Waits until every wanted thumbnail arrived (or was given up for now).
void waitReady(ThumbnailLoader &loader) {
    for (int i = 0; i < 1500 && loader.pending() > 0; ++i)
        QTest::qWait(10);
    QCoreApplication::processEvents();
    ASSERT_EQ(loader.pending(), 0);
}

TEST_F(BoardAlbum, ThumbnailsAreDecodedOnceAtTheirSizeAndSurviveMoves) {
    ThumbnailLoader loader;
    QSignalSpy ready(&loader, &ThumbnailLoader::ready);
    loader.setAlbum(path, picbook::testing::installedDatabasePassword());
    const QSize box(160, 120);
    std::vector<ThumbnailLoader::Request> wanted;
    for (size_t i = 0; i < 5; ++i)
        wanted.push_back({ids[i], box});
    loader.want(wanted);
    waitReady(loader);
    // decodes() counts real decodes, so five distinct requests give five, and ready fires once for
    // each.
    EXPECT_EQ(loader.decodes(), 5);
    EXPECT_EQ(ready.count(), 5);
    const QImage first = loader.thumbnail(ids[0], box);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), QSize(160, 120));
    // JPEG is lossy, so a tolerance of 6 is allowed around the expected red 0 and green 255.
    EXPECT_NEAR(qRed(first.pixel(80, 60)), 0, 6);
    EXPECT_NEAR(qGreen(first.pixel(80, 60)), 255, 6);

    // Moving photos changes positions only: nothing is decoded again.
    ASSERT_TRUE(MoveSelectionBefore(cn, {{3, ids[3]}, {4, ids[4]}}, 0));
    BoardModel model;
    ASSERT_TRUE(model.load(cn));
    EXPECT_EQ(model.items()[0].row.picId, ids[3]);
    wanted.clear();
    for (const BoardModel::Item &item : model.items())
        wanted.push_back({item.row.picId, box});
    loader.want(wanted);
    waitReady(loader);
    // The count stays at 5, so thumbnails are kept by picture id and size, not by board position.
    EXPECT_EQ(loader.decodes(), 5);

    // Another size is another thumbnail; Refresh decodes again.
    loader.want({{ids[0], QSize(80, 60)}});
    waitReady(loader);
    EXPECT_EQ(loader.decodes(), 6);
    // forget empties the cache, so the next request must decode again.
    loader.forget();
    EXPECT_TRUE(loader.thumbnail(ids[0], box).isNull());
    loader.want({{ids[0], box}});
    waitReady(loader);
    EXPECT_EQ(loader.decodes(), 7);
}

TEST_F(BoardAlbum, SmallPicturesAreNotEnlargedAndBrokenOnesShowNothing) {
    ThumbnailLoader loader;
    loader.setAlbum(path, picbook::testing::installedDatabasePassword());
    loader.want({{ids[5], QSize(160, 120)}, {ids[6], QSize(160, 120)}});
    waitReady(loader);
    // The 40 × 30 picture keeps its own size inside a 160 × 120 box.
    EXPECT_EQ(loader.thumbnail(ids[5], QSize(160, 120)).size(), QSize(40, 30));
    EXPECT_TRUE(loader.thumbnail(ids[6], QSize(160, 120)).isNull());
    // Known as broken: wanting it again decodes nothing.
    const int decodes = loader.decodes();
    loader.want({{ids[6], QSize(160, 120)}});
    waitReady(loader);
    // A picture that failed to decode is remembered, so asking again adds no decode.
    EXPECT_EQ(loader.decodes(), decodes);
}

TEST_F(BoardAlbum, AThumbnailThatCouldNotBeReadIsTriedAgain) {
    // An import holding the album: its pictures cannot be read for now.
    ASSERT_TRUE(cn.execute(QStringLiteral("begin exclusive")));
    ASSERT_TRUE(cn.execute(QStringLiteral("update setting set Title='busy'")));
    ThumbnailLoader loader;
    loader.setAlbum(path, picbook::testing::installedDatabasePassword());
    const QSize box(160, 120);
    loader.want({{ids[0], box}});
    waitReady(loader);
    // The read fails, but pending still drops to zero. Unlike the broken picture, this failure is
    // not remembered, so the request after commit succeeds.
    EXPECT_TRUE(loader.thumbnail(ids[0], box).isNull());
    ASSERT_TRUE(cn.execute(QStringLiteral("commit")));
    loader.want({{ids[0], box}});
    waitReady(loader);
    EXPECT_FALSE(loader.thumbnail(ids[0], box).isNull());
}

} // namespace
