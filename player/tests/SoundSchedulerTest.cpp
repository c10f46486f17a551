/*
 * Tests SoundScheduler, which plays an album's sounds one after another through a MediaPlayer. It
 * uses a real AlbumSession opened on albums built by AlbumMaker, and a scripted player whose
 * sounds end only when the test calls finish(). Each scheduler tick may write the next sound to a
 * file in the private temp directory and hand that file to the player; the player keeps the file's
 * bytes, so the checks compare what reached the disk. The session must be built before the
 * scheduler, which takes its connection, and the database password is set before any album is
 * opened.
 */
#include <player/app/AlbumSession.h>
#include <player/app/MediaPlayer.h>
#include <player/app/PlayerState.h>
#include <player/app/SequenceModel.h>
#include <player/app/ShowControls.h>
#include <player/app/SoundScheduler.h>
#include <testsupport/AlbumMaker.h>
#include <testsupport/HermeticHome.h>
#include <testsupport/ScriptedDialogs.h>

#include <albumstore/Connection.h>
#include <platform/FileLock.h>
#include <platform/TempDir.h>
#include <snapkit/clsFileAndRegProcess.h>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace picbook;
using namespace picbook::player;
using namespace picbook::testing;
using State = MediaPlayer::PlayState;

namespace {

// A control whose sounds end when the test says so; it records what it was
// given to play, read from the file it was handed (so the bytes on disk are
// what is checked), and where each sound was paused and resumed.
class ScriptedMediaPlayer final : public MediaPlayer {
public:
    [[nodiscard]] QString fileName() const override { return m_file; }
    // Reads the file when it is handed over, so the bytes are captured even if the scheduler
    // deletes the file later; a file that cannot be opened records nothing.
    void setFileName(const QString &path) override {
        m_file = path;
        m_state = State::Stopped;
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            loaded.push_back(QString::fromLatin1(f.readAll()));
    }
    // Does nothing without a file; a resume is counted only when playback comes from Paused.
    void play() override {
        if (m_file.isEmpty())
            return;
        if (m_state == State::Paused)
            ++resumes;
        m_state = State::Playing;
    }
    // Only a playing sound can be paused, so pausing twice counts once.
    void pause() override {
        if (m_state == State::Playing) {
            m_state = State::Paused;
            ++pauses;
        }
    }
    void stop() override {
        if (!m_file.isEmpty())
            m_state = State::Stopped;
    }
    // Clears the file, so playState() reports Closed, which the test checks after
    // scheduler.clear().
    void close() override {
        m_file.clear();
        m_state = State::Closed;
    }
    [[nodiscard]] State playState() const override { return m_state; }
    // The sound playing comes to its end.
    void finish() {
        // A paused sound does not end, which lets a test prove that the scheduler leaves a paused
        // sound alone.
        if (m_state == State::Playing)
            m_state = State::Stopped;
    }

    std::vector<QString> loaded;
    int pauses = 0;
    int resumes = 0;

private:
    QString m_file;
    State m_state = State::Closed;
};

class SoundSchedulerTest : public ::testing::Test {
protected:
    // session is declared before scheduler, so cnAlbum() refers to a session that already exists
    // when the scheduler is built.
    SoundSchedulerTest()
        : session(state, component, dialogs, list, {}),
          scheduler(state, controls, media, component, session.cnAlbum()) {
        session.setDatabasePassword(installedDatabasePassword());
    }

    // An album whose sounds (by sound_ID) hold their own name as bytes.
    void openAlbum(const std::vector<qint64> &soundIds) {
        // The counter gives each album in a test its own file name.
        const QString path = home.path(QStringLiteral("music%1.pbk").arg(++m_albums));
        AlbumMaker album(path);
        for (qint64 id : soundIds)
            album.addSound(id, "sound " + QByteArray::number(id));
        album.close();
        ASSERT_TRUE(session.OpenAlbum(path, false));
    }

    // Ticks until n sounds have started, each ending before the next tick.
    std::vector<QString> playSounds(std::size_t n) {
        // n counts every sound handed over in the test, not only new ones; the guard of 100 ticks
        // ends the loop when nothing more starts, for example for an album with no sounds.
        for (int guard = 0; media.loaded.size() < n && guard < 100; ++guard) {
            scheduler.tick();
            media.finish();
        }
        return media.loaded;
    }

    // Files with the marker that are not the album's working copies.
    [[nodiscard]] QStringList soundFiles() const {
        QStringList out;
        const QString dir = privateTempDir();
        const auto copies = session.workingCopies();
        for (const QString &name : QDir(dir).entryList({QStringLiteral("*PB!!!")}, QDir::Files))
            if (std::find(copies.begin(), copies.end(), dir + name) == copies.end())
                out << name;
        return out;
    }

    HermeticHome home;
    PlayerState state;
    ShowControls controls;
    snapkit::clsFileAndRegProcess component;
    ScriptedDialogs dialogs;
    SequenceModel list;
    ScriptedMediaPlayer media;
    AlbumSession session;
    SoundScheduler scheduler;
    int m_albums = 0;
};

// Matches the bytes openAlbum stores for each id.
QString sound(int id) {
    return QStringLiteral("sound %1").arg(id);
}

TEST_F(SoundSchedulerTest, PlaysTheSoundsInIdOrderAndWraps) {
    openAlbum({7, 3, 9});
    // Ids 7, 3, 9 play as 3, 7, 9 and then wrap to 3, 7; after 7 the next id searched is 8.
    EXPECT_EQ(playSounds(5),
              (std::vector<QString>{sound(3), sound(7), sound(9), sound(3), sound(7)}));
    EXPECT_EQ(scheduler.nextSoundId(), 8);
}

TEST_F(SoundSchedulerTest, APlayingOrPausedSoundIsLeftAlone) {
    openAlbum({3, 7});
    scheduler.tick();
    ASSERT_EQ(media.loaded.size(), 1u);
    scheduler.tick(); // still playing
    EXPECT_EQ(media.loaded.size(), 1u);

    // Turning music off pauses the current sound instead of stopping it.
    controls.isMusicOpen = false;
    scheduler.musicSwitched(false);
    media.finish(); // a paused sound does not end
    for (int i = 0; i < 5; ++i)
        scheduler.tick();
    EXPECT_EQ(media.playState(), State::Paused);
    EXPECT_EQ(media.loaded.size(), 1u);

    controls.isMusicOpen = true;
    scheduler.musicSwitched(true);
    EXPECT_EQ(media.playState(), State::Playing); // resumed in place, not restarted
    EXPECT_EQ(media.pauses, 1);
    EXPECT_EQ(media.resumes, 1);
    EXPECT_EQ(media.loaded.size(), 1u);
}

TEST_F(SoundSchedulerTest, NothingStartsWhileMusicIsOffInThePreviewOrDuringATransition) {
    openAlbum({3});
    controls.isMusicOpen = false;
    scheduler.tick();
    controls.isMusicOpen = true;
    state.bolInEffect = true;
    scheduler.tick();
    state.bolInEffect = false;
    state.bolScreenSaver = true;
    // The leading blank before "/p" still counts as preview mode.
    state.argumentText = QStringLiteral(" /p 1234");
    scheduler.tick();
    EXPECT_TRUE(media.loaded.empty());
    EXPECT_TRUE(soundFiles().isEmpty());

    // With "/S" the screen saver is running but not in preview, so a sound may start.
    state.argumentText = QStringLiteral("/S");
    scheduler.tick();
    EXPECT_EQ(media.loaded.size(), 1u);
}

TEST_F(SoundSchedulerTest, AnAlbumWithoutSoundsSearchesOnFromMinus9999) {
    openAlbum({});
    scheduler.tick();
    EXPECT_EQ(scheduler.nextSoundId(), SoundScheduler::kNoSound + 1);
    EXPECT_TRUE(media.loaded.empty());
}

TEST_F(SoundSchedulerTest, AFailedDeleteKeepsThePosition) {
    openAlbum({3, 7, 9});
    playSounds(2); // 3, 7
    bool failing = true;
    // While deletion fails, the old sound file stays and nothing new starts.
    scheduler.removeFile = [&failing](const QString &path) {
        return !failing && QFile::remove(path);
    };
    scheduler.tick();
    scheduler.tick();
    EXPECT_EQ(media.loaded.size(), 2u);
    // The position does not move past 8 while deletion fails.
    EXPECT_EQ(scheduler.nextSoundId(), 8);
    failing = false;
    // The total of three loaded sounds is 3, 7 and then 9.
    EXPECT_EQ(playSounds(3).back(), sound(9)); // not back to the first
}

TEST_F(SoundSchedulerTest, TheSoundFileIsLockedWhilePlayingAndGoneAfterwards) {
    openAlbum({3, 7});
    scheduler.tick();
    const QString first = scheduler.currentFile();
    ASSERT_TRUE(QFile::exists(first));
    EXPECT_TRUE(first.startsWith(privateTempDir()));
    // The lock is held while the sound plays.
    EXPECT_TRUE(FileLock::isHeldByAnother(first)); // another program's clean-up leaves it
    media.finish();
    scheduler.tick();
    // The previous file is deleted before the next sound's file is written.
    EXPECT_FALSE(QFile::exists(first)); // deleted when the next sound is written
    EXPECT_EQ(soundFiles().size(), 1);
    scheduler.clear();
    EXPECT_TRUE(soundFiles().isEmpty());
    EXPECT_EQ(media.playState(), State::Closed);
}

TEST_F(SoundSchedulerTest, ANewAlbumContinuesFromTheNextIdentifier) {
    openAlbum({3, 7});
    // After sound 3 the next id is 4, which carries over to the new album.
    playSounds(1); // 3, next 4
    openAlbum({1, 5, 6});
    // Counting the sound 3 from the first album, the new album plays 5 and then 6; its 1 is
    // skipped because it lies below 4.
    EXPECT_EQ(playSounds(3), (std::vector<QString>{sound(3), sound(5), sound(6)}));
}

} // namespace
