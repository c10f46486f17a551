/*
 * Plays the album's background sounds one after another. tick, called repeatedly from outside,
 * starts the sound at or after m_next when the media player is stopped, waiting or closed, and
 * moves m_next past it. Each sound is written to a locked temporary file that the media player
 * opens; before the next one is written, the previous file is closed in the player, unlocked and
 * deleted, and clear() does the same at destruction. musicSwitched pauses and resumes, while stop
 * only stops the player.
 */
#include "SoundScheduler.h"

#include "MediaPlayer.h"
#include "PlayerState.h"
#include "PlayerTempFile.h"
#include "ShowControls.h"
#include <slide/AlbumValues.h>

#include <albumstore/Connection.h>
#include <snapkit/clsFileAndRegProcess.h>

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cmath>
#include <limits>
#include <unistd.h>

namespace picbook::player {

namespace {

// Sounds are looked up by id at or above the wanted one, so gaps are passed over; when none is
// left, kFirstSound starts again from the smallest id.
const QString kNextSound =
    QStringLiteral("select sound_ID, sound from sound where sound_ID>=? order by sound_ID limit 1");
const QString kFirstSound =
    QStringLiteral("select sound_ID, sound from sound order by sound_ID limit 1");
// The sound is written in pieces of this size, as the blob transfer does.
constexpr qsizetype kChunk = 8192;

// Writes in kChunk pieces and retries on EINTR; a write of zero bytes or any other error fails. An
// empty array writes nothing and succeeds.
bool writeAll(int fd, const QByteArray &bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        const qsizetype piece = std::min(kChunk, bytes.size() - done);
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(piece));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

SoundScheduler::SoundScheduler(PlayerState &state, ShowControls &controls, MediaPlayer &media,
                               snapkit::clsFileAndRegProcess &component, db::Connection &album)
    : removeFile([](const QString &path) { return QFile::remove(path); }), m_state(state),
      m_controls(controls), m_media(media), m_component(component), m_album(album) {}

SoundScheduler::~SoundScheduler() {
    clear();
}

void SoundScheduler::tick() {
    // No new sound starts during a screen-saver preview, a transition or an exit.
    if ((m_state.isPreviewText() && m_state.bolScreenSaver) || m_state.bolInEffect ||
        m_state.bolExit)
        return;
    // Music off: nothing new starts, whatever the control says.
    if (!m_controls.isMusicOpen)
        return;
    const MediaPlayer::PlayState state = m_media.playState();
    // A paused sound is left for musicSwitched to resume.
    if (state == MediaPlayer::PlayState::Paused)
        return;
    // A playing sound, or any other state, keeps running.
    if (state != MediaPlayer::PlayState::Stopped && state != MediaPlayer::PlayState::Waiting &&
        state != MediaPlayer::PlayState::Closed)
        return;
    // At the qint32 maximum m_next becomes kNoSound rather than overflowing; a failure leaves
    // m_next, so the same sound is tried at the next tick.
    if (const auto started = PlayBackgroundSound(m_next))
        m_next = *started < std::numeric_limits<qint32>::max() ? *started + 1 : kNoSound;
}

std::optional<qint32> SoundScheduler::PlayBackgroundSound(qint32 nextSoundID) {
    if (!m_album.isOpen())
        return std::nullopt;
    if (!m_file.isEmpty()) {
        // The control lets go of the file before it is deleted.
        m_media.close();
        m_lock.unlock();
        if (QFileInfo::exists(m_file) && !removeFile(m_file)) {
            // Tried again at the next tick, from the same position.
            m_lock.lock(m_file);
            return std::nullopt;
        }
        m_file.clear();
    }

    QVariant id;
    QByteArray bytes;
    // The second query runs only when the first finds no row, which wraps around to the first
    // sound.
    for (const QString &sql : {kNextSound, kFirstSound}) {
        auto statement = m_album.prepare(sql);
        if (!statement)
            return std::nullopt;
        if (sql == kNextSound && !statement->bind({nextSoundID}))
            return std::nullopt;
        const auto step = statement->step();
        if (step == db::Statement::StepResult::Error)
            return std::nullopt;
        if (step == db::Statement::StepResult::Row) {
            id = statement->value(0);
            bytes = statement->value(1).toByteArray();
            break;
        }
    }
    // Neither query found a row: the table is empty.
    if (!id.isValid())
        return kNoSound;
    // Ids outside qint32 are refused; fractional ids are floored, so 4.7 gives 4 and the next tick
    // asks for 5.
    const auto number = slide::numberOf(id);
    if (!number || *number < std::numeric_limits<qint32>::min() ||
        *number > std::numeric_limits<qint32>::max())
        return std::nullopt;
    const auto soundId = static_cast<qint32>(std::floor(*number));

    // m_file is set only on success; an empty name means there is no current file, so the next
    // call skips the clean-up.
    m_file = writeSoundFile(bytes);
    if (m_file.isEmpty())
        return std::nullopt;
    m_media.setFileName(m_file);
    m_media.play();
    return soundId;
}

QString SoundScheduler::writeSoundFile(const QByteArray &bytes) {
    const CreatedTempFile file = createPlayerTempFile(m_component);
    // A negative descriptor means no temporary file could be made.
    if (file.fd < 0)
        return {};
    // Locked from the first byte, so another program's clean-up leaves it.
    const bool ok = m_lock.lock(file.path) && writeAll(file.fd, bytes);
    ::close(file.fd);
    // The descriptor is already closed; on failure the lock is dropped and the partly written file
    // removed, so nothing is left behind.
    if (!ok) {
        m_lock.unlock();
        QFile::remove(file.path);
        return {};
    }
    return file.path;
}

void SoundScheduler::musicSwitched(bool open) {
    // Resuming plays a paused sound on from where it was; a sound that has
    // ended is not played again: the next tick starts the next one.
    if (!open)
        m_media.pause();
    else if (m_media.playState() == MediaPlayer::PlayState::Paused)
        m_media.play();
}

void SoundScheduler::stop() {
    m_media.stop();
}

void SoundScheduler::clear() {
    // Stopped and closed before unlocking and deleting, so the player no longer holds the file;
    // m_next is kept, so playback goes on from the same position.
    m_media.stop();
    m_media.close();
    m_lock.unlock();
    if (!m_file.isEmpty())
        QFile::remove(m_file);
    m_file.clear();
}

} // namespace picbook::player
