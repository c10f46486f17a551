/*
 * Tests the album properties model, which loads the open album's colour, title, seconds and sounds
 * from its connection, takes edits, and writes them back through the settings store on save. Each
 * test gets a fresh album opened by the fixture. It calls load before it edits and saves. sound()
 * writes real files into the hermetic home so that save has bytes to read, and stored() reads the
 * sound table back as "name:bytes" so that each test can check order and content. The last test
 * shows that a failed save leaves the album unchanged and the same model can save again.
 */
#include "DesignerTestKit.h"

#include <designer/app/AlbumProperties.h>

#include <QFile>

namespace picbook::designer {
namespace {

class AlbumPropertiesTest : public ::testing::Test {
protected:
    // An ASSERT here ends the test if the album cannot be opened, so no test body runs against a
    // document without a connection.
    void SetUp() override {
        album = d.makeAlbum(QStringLiteral("trip.pbk"), QStringLiteral("Trip"));
        ASSERT_TRUE(d.document->OpenFile(album));
    }
    db::Connection &cn() { return d.albums.connection(); }
    // Returns the full path. The bytes written are what stored() later shows after the colon, such
    // as "a.mp3:A".
    QString sound(const QString &name, const QByteArray &bytes) {
        const QString path = d.home.path(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // "name:bytes" of every sound row, in sound_ID order.
    QStringList stored() {
        QStringList out;
        auto rows =
            cn().prepare(QStringLiteral("select FileName, sound from sound order by sound_ID"));
        while (rows->step() == db::Statement::StepResult::Row)
            out << rows->value(0).toString() + QLatin1Char(':') +
                       QString::fromLatin1(rows->value(1).toByteArray());
        return out;
    }

    testkit::Designer d;
    QString album;
};

TEST_F(AlbumPropertiesTest, ColourTitleAndSecondsGoBackAsChosen) {
    // With all three settings null, load is expected to give colour 0 and an empty title rather
    // than failing.
    ASSERT_TRUE(cn().execute(QStringLiteral(
        "update setting set BackgroundColor=null, PhotoRemainSecond=null, Title=null")));
    AlbumProperties p;
    QString error;
    ASSERT_TRUE(p.load(cn(), &error)) << error.toStdString();
    EXPECT_EQ(p.color, 0u);
    EXPECT_EQ(p.title, QString());
    // 255 is 0x000000FF, so a colour with only red set keeps red in the lowest byte, and blue sits
    // in the third byte, as kSwatches[6] shows.
    EXPECT_EQ(AlbumProperties::kSwatches[3], 255u); // light red: red is the low byte
    EXPECT_EQ(AlbumProperties::kSwatches[0], 0x00FFFFFFu);
    EXPECT_EQ(AlbumProperties::kSwatches[6], 0x00FF0000u); // light blue
    p.color = AlbumProperties::kSwatches[3];
    p.title = QStringLiteral("Ann's album");
    ASSERT_TRUE(p.save(cn(), d.store, &error)) << error.toStdString();
    EXPECT_EQ(cn().scalar(QStringLiteral("select BackgroundColor from setting"))->toInt(), 255);
    EXPECT_EQ(cn().scalar(QStringLiteral("select Title from setting"))->toString(),
              QStringLiteral("Ann's album"));
    // Seconds were null before the save and are expected back as 30 after it, although the test
    // never set them.
    EXPECT_EQ(cn().scalar(QStringLiteral("select PhotoRemainSecond from setting"))->toString(),
              QStringLiteral("30"));
}

TEST_F(AlbumPropertiesTest, SoundsAreAddedAfterTheStoredOnesAndRemovedOnlyOnSave) {
    AlbumProperties p;
    QString error;
    ASSERT_TRUE(p.load(cn(), &error));
    p.addSound(sound(QStringLiteral("a.mp3"), "A"));
    p.addSound(sound(QStringLiteral("b.wav"), "B"));
    ASSERT_TRUE(p.save(cn(), d.store, &error)) << error.toStdString();
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("a.mp3:A"), QStringLiteral("b.wav:B")}));

    AlbumProperties again;
    ASSERT_TRUE(again.load(cn(), &error));
    ASSERT_EQ(again.sounds.size(), 2u);
    EXPECT_EQ(again.sounds[0].text, QStringLiteral("a.mp3"));
    // Only the model's list changes here. The a.mp3 row stays in the table until the save.
    again.removeSound(0);
    const QString c = sound(QStringLiteral("c.mid"), "C");
    again.addSound(c);
    again.addSound(c);                                // the same file twice is stored twice
    again.addSound(QStringLiteral("relative/d.wav")); // not a full path: not stored
    ASSERT_TRUE(again.save(cn(), d.store, &error)) << error.toStdString();
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("b.wav:B"), QStringLiteral("c.mid:C"),
                                     QStringLiteral("c.mid:C")}));

    AlbumProperties none;
    ASSERT_TRUE(none.load(cn(), &error));
    // Clearing the whole list and saving is expected to delete every stored sound row.
    none.sounds.clear();
    ASSERT_TRUE(none.save(cn(), d.store, &error));
    EXPECT_TRUE(stored().isEmpty());
}

// A sound that cannot be read whole stores nothing at all, and pressing OK
// again after mending it stores each sound once.
TEST_F(AlbumPropertiesTest, AFailedSoundLeavesTheAlbumAsItWasAndARetryStoresOnce) {
    AlbumProperties p;
    QString error;
    ASSERT_TRUE(p.load(cn(), &error));
    p.title = QStringLiteral("Changed");
    const QString first = sound(QStringLiteral("first.wav"), "1111");
    const QString second = sound(QStringLiteral("second.wav"), "2222");
    p.addSound(first);
    p.addSound(second);
    // The file exists when it is added but not when save reads it. Save must fail, name the file
    // in the error, store no sound at all and leave the title as "Trip".
    QFile::remove(second); // gone by the time OK is pressed
    EXPECT_FALSE(p.save(cn(), d.store, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("second.wav"))) << error.toStdString();
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(cn().scalar(QStringLiteral("select Title from setting"))->toString(),
              QStringLiteral("Trip"));

    // The same model is saved again after the file comes back. Each sound ends up stored exactly
    // once and the title change lands, so the failed save kept nothing half-written.
    sound(QStringLiteral("second.wav"), "2222");
    ASSERT_TRUE(p.save(cn(), d.store, &error)) << error.toStdString();
    EXPECT_EQ(stored(),
              (QStringList{QStringLiteral("first.wav:1111"), QStringLiteral("second.wav:2222")}));
    EXPECT_EQ(cn().scalar(QStringLiteral("select Title from setting"))->toString(),
              QStringLiteral("Changed"));
}

} // namespace
} // namespace picbook::designer
