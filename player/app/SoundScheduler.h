#pragma once

#include <player/app/player_export.h>

#include <platform/FileLock.h>

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace snapkit {
class clsFileAndRegProcess;
}

namespace picbook::db {
class Connection;
}

namespace picbook::player {

class MediaPlayer;
struct PlayerState;
struct ShowControls;

// The background music of the album (the sound timer tmrSound and
// PlayBackgroundSound): every second, when the control has stopped, writes
// the album's next sound (in sound_ID order, wrapping to the first) to a
// locked file in the private temporary folder and plays it. Keeps still in
// the screen saver's preview, during a transition and while music is off; a
// paused sound stays paused. The file of the previous sound is deleted when
// the next one is written, and at clear(). User-interface thread only.
class PLAYER_EXPORT SoundScheduler {
public:
    static constexpr int kTickMs = 1000;
    // PlayBackgroundSound's result for an album without sounds.
    static constexpr qint32 kNoSound = -10000;

    SoundScheduler(PlayerState &state, ShowControls &controls, MediaPlayer &media,
                   snapkit::clsFileAndRegProcess &component, db::Connection &album);
    ~SoundScheduler();
    SoundScheduler(const SoundScheduler &) = delete;
    SoundScheduler &operator=(const SoundScheduler &) = delete;

    // One tick of tmrSound.
    void tick();
    // Writes and starts the first sound whose sound_ID >= nextSoundID (or the
    // first of all past the last). The sound_ID started; kNoSound when the
    // album has none; nullopt when nothing was done (the previous file could
    // not be deleted, no album, a failed write), so the position is kept.
    std::optional<qint32> PlayBackgroundSound(qint32 nextSoundID);
    // The music switch changed: resume or pause the control.
    void musicSwitched(bool open);
    // Stops the control (an exit request).
    void stop();
    // Stops and unloads the control and deletes the current sound file.
    void clear();

    [[nodiscard]] qint32 nextSoundId() const { return m_next; }
    [[nodiscard]] QString currentFile() const { return m_file; }

    // Deletes a file; replaceable so a test can make deleting fail.
    std::function<bool(const QString &)> removeFile;

private:
    QString writeSoundFile(const QByteArray &bytes);

    PlayerState &m_state;
    ShowControls &m_controls;
    MediaPlayer &m_media;
    snapkit::clsFileAndRegProcess &m_component;
    db::Connection &m_album;
    qint32 m_next = 0;
    QString m_file;
    FileLock m_lock;
};

} // namespace picbook::player
