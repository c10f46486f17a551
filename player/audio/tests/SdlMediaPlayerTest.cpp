/*
 * Tests the player against real decoding by SDL2_mixer. The first test uses the "disk" driver to
 * write the mixed output to a file. It plays a generated WAV tone, an MP3 tone and a generated
 * MIDI note in turn, then splits the recording into loud segments and checks each one's count,
 * pitch and length. The other tests cover pause and resume, an undecodable file and the fallback
 * to the dummy driver.
 */
#include <player/audio/SdlMediaPlayer.h>
#include <testsupport/EnvironmentGuard.h>

#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace picbook;
using namespace picbook::player;

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// A mono 16-bit WAV file of a sine tone.
QByteArray wavTone(double hz, double seconds) {
    // For 0.5 s this gives 22050 samples of 2 bytes each.
    const int samples = int(kRate * seconds);
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size counts the file after its first 8 bytes: the 36 header bytes still to come
    // plus the sample data.
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(kRate) << quint32(kRate * 2)
        << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    for (int i = 0; i < samples; ++i)
        out << qint16(std::lround(12000 * std::sin(2 * kPi * hz * i / kRate)));
    return data;
}

// A Standard MIDI File of one held note (A4, church organ) for `seconds`.
QByteArray midiNote(double seconds) {
    const int ticksPerQuarter = 480;           // at 120 bpm: 960 ticks a second
    // At 0.5 s this gives 480 ticks.
    const auto ticks = quint32(seconds * 960); // variable-length below 2^21
    QByteArray track;
    // Writes v as a variable-length number: 7 bits per byte, most significant first, with the top
    // bit set on every byte but the last. For example, 480 becomes 0x83 0x60.
    auto delta = [&track](quint32 v) {
        QByteArray bytes;
        bytes.prepend(char(v & 0x7F));
        while ((v >>= 7) != 0)
            bytes.prepend(char(0x80 | (v & 0x7F)));
        track += bytes;
    };
    delta(0);
    track += QByteArray::fromHex("C013"); // program 19: church organ
    delta(0);
    track += QByteArray::fromHex("904564"); // note on A4, velocity 100
    delta(ticks);
    track += QByteArray::fromHex("804500"); // note off
    delta(0);
    track += QByteArray::fromHex("FF2F00");
    QByteArray file = QByteArray::fromHex("4D546864000000060000000101E0");
    // Bytes 12 and 13 of the header receive ticksPerQuarter, high byte first.
    file[12] = char(ticksPerQuarter >> 8);
    file[13] = char(ticksPerQuarter & 0xFF);
    file += QByteArray::fromHex("4D54726B");
    // The track length follows the track tag as four bytes, most significant first.
    const quint32 size = quint32(track.size());
    file += char(size >> 24);
    file += char(size >> 16);
    file += char(size >> 8);
    file += char(size);
    return file + track;
}

struct Segment {
    int startWindow = 0;
    int windows = 0;
    double hz = 0; // from zero crossings of the left channel
};

// Splits 16-bit stereo samples into 20 ms windows and groups the loud ones
// into segments separated by silence.
std::vector<Segment> soundSegments(const QByteArray &raw) {
    // 44100 / 50 = 882 frames in each 20 ms window.
    const int window = kRate / 50;
    const auto *samples = reinterpret_cast<const qint16 *>(raw.constData());
    // One frame is a left and a right 16-bit sample, 4 bytes. A trailing part window is ignored.
    const qsizetype frames = raw.size() / 4;
    std::vector<Segment> out;
    bool inSegment = false;
    long crossings = 0;
    for (qsizetype w = 0; (w + 1) * window <= frames; ++w) {
        double energy = 0;
        long windowCrossings = 0;
        for (qsizetype f = w * window; f < (w + 1) * window; ++f) {
            const double v = samples[2 * f];
            energy += v * v;
            // Crossings are counted only inside a window, so the pair of samples that spans a
            // window boundary is never compared. This can lower the estimate by up to 25 Hz.
            if (f > w * window && (samples[2 * (f - 1)] < 0) != (v < 0))
                ++windowCrossings;
        }
        // A window is loud when its RMS on the left channel exceeds 300.
        const bool loud = std::sqrt(energy / window) > 300;
        if (loud && !inSegment) {
            out.push_back({int(w), 0, 0});
            crossings = 0;
        }
        if (loud) {
            ++out.back().windows;
            crossings += windowCrossings;
            // Half the crossings divided by the segment's length in seconds. For example, a 300 Hz
            // tone over 25 windows (0.5 s) has about 300 crossings, and 150 / 0.5 gives 300 Hz.
            out.back().hz = crossings / 2.0 / (out.back().windows / 50.0);
        }
        inSegment = loud;
    }
    return out;
}

TEST(SdlMediaPlayer, DecodesWaveMp3AndMidiInOrderAndNotSilent) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString wav = dir.filePath(QStringLiteral("a.wav"));
    const QString mid = dir.filePath(QStringLiteral("c.mid"));
    const QString mp3 = QStringLiteral(AUDIO_TEST_DATA "/tone1200.mp3");
    for (const auto &[path, bytes] : {std::pair{wav, wavTone(300, 0.5)}, {mid, midiNote(0.5)}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const QString output = dir.filePath(QStringLiteral("out.raw"));
    picbook::testing::EnvironmentGuard env;
    // The disk driver writes everything it mixes to SDL_DISKAUDIOFILE instead of playing it.
    env.set("SDL_AUDIODRIVER", QStringLiteral("disk"));
    env.set("SDL_DISKAUDIOFILE", output);

    {
        SdlMediaPlayer player;
        ASSERT_TRUE(player.isOpen());
        ASSERT_EQ(player.driver(), QStringLiteral("disk"));
        ASSERT_FALSE(player.soundFont().isEmpty()) << "no General MIDI soundfont installed";
        EXPECT_EQ(player.playState(), MediaPlayer::PlayState::Closed);
        for (const QString &file : {wav, mp3, mid}) {
            player.setFileName(file);
            ASSERT_EQ(player.playState(), MediaPlayer::PlayState::Stopped) << file.toStdString();
            player.play();
            EXPECT_EQ(player.playState(), MediaPlayer::PlayState::Playing);
            QElapsedTimer timer;
            timer.start();
            // Waits until the sound ends on its own, for at most 5 s.
            while (player.playState() == MediaPlayer::PlayState::Playing && timer.elapsed() < 5000)
                QThread::msleep(10);
            EXPECT_EQ(player.playState(), MediaPlayer::PlayState::Stopped) << file.toStdString();
            player.close();
            // The pause leaves silent windows between the sounds, so they form three separate
            // segments.
            QThread::msleep(250); // silence between the sounds
        }
    }

    QFile raw(output);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const std::vector<Segment> segments = soundSegments(raw.readAll());
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_NEAR(segments[0].hz, 300, 30);
    EXPECT_NEAR(segments[1].hz, 1200, 100);
    // The organ note is no pure tone, but it sounds, for about its length.
    EXPECT_GE(segments[2].windows, 10);
    for (const Segment &s : segments)
        EXPECT_LE(s.windows, 40);
}

TEST(SdlMediaPlayer, PausesAndResumesInPlaceAndRefusesWhatItCannotPlay) {
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("a.wav"));
    const QString junk = dir.filePath(QStringLiteral("b.mp3"));
    QFile w(wav), j(junk);
    ASSERT_TRUE(w.open(QIODevice::WriteOnly) && j.open(QIODevice::WriteOnly));
    w.write(wavTone(440, 1.0));
    j.write("this is no sound at all");
    w.close();
    j.close();
    picbook::testing::EnvironmentGuard env;
    env.set("SDL_AUDIODRIVER", QStringLiteral("dummy"));
    SdlMediaPlayer player;
    ASSERT_TRUE(player.isOpen());

    // The junk cannot be decoded, so no music is loaded and the state stays Closed.
    player.setFileName(junk);
    EXPECT_EQ(player.playState(), MediaPlayer::PlayState::Closed);
    player.play(); // nothing to play: nothing happens
    EXPECT_EQ(player.playState(), MediaPlayer::PlayState::Closed);

    player.setFileName(wav);
    player.play();
    player.pause();
    EXPECT_EQ(player.playState(), MediaPlayer::PlayState::Paused);
    QThread::msleep(1200); // longer than the sound: a paused sound does not end
    EXPECT_EQ(player.playState(), MediaPlayer::PlayState::Paused);
    // Resumes the paused sound through Mix_ResumeMusic rather than starting it again.
    player.play();
    EXPECT_EQ(player.playState(), MediaPlayer::PlayState::Playing);
    player.stop();
    // Halting keeps the music loaded, so the state is Stopped, not Closed.
    EXPECT_EQ(player.playState(), MediaPlayer::PlayState::Stopped);
}

TEST(SdlMediaPlayer, WithoutASoundDeviceFallsBackToTheDummyDriver) {
    picbook::testing::EnvironmentGuard env;
    // The unknown driver makes the first device open fail, so ensureOpen retries with "dummy".
    env.set("SDL_AUDIODRIVER", QStringLiteral("no-such-driver"));
    SdlMediaPlayer player;
    ASSERT_TRUE(player.isOpen());
    EXPECT_EQ(player.driver(), QStringLiteral("dummy"));
}

} // namespace
