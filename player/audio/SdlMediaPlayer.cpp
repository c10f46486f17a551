/*
 * Plays background sound files through SDL2_mixer's single music slot. The audio device opens
 * lazily, on the first question or file, and falls back to the dummy driver when the first attempt
 * fails. At most one Mix_Music is loaded at a time: setFileName frees the previous one first.
 * play, pause and stop act on the mixer's global music state, and playState reads that same state
 * back.
 */
#include "SdlMediaPlayer.h"

#include <QFile>
#include <QFileInfo>

#include <SDL.h>
#include <SDL_mixer.h>

namespace picbook::player {

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kChunkSamples = 2048;

// Casts the untyped member back to the mixer's music type.
Mix_Music *music(void *p) {
    return static_cast<Mix_Music *>(p);
}

} // namespace

QString SdlMediaPlayer::findSoundFont() {
    // A set variable wins even when it names no existing file.
    const QString given = qEnvironmentVariable("SDL_SOUNDFONTS");
    if (!given.isEmpty())
        return given;
    for (const char *candidate :
         {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
          "/usr/share/sounds/sf2/default-GM.sf2"}) {
        const QString path = QString::fromLatin1(candidate);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

SdlMediaPlayer::SdlMediaPlayer() = default;

void SdlMediaPlayer::ensureOpen() {
    if (m_tried)
        return;
    // Opened on first use, not at start: probing the sound servers takes a
    // moment that the first slide should not wait for.
    m_tried = true;
    m_soundFont = findSoundFont();
    if (!openDevice()) {
        // No sound device (a server, a session without sound): the dummy
        // driver consumes the sound in real time, so the music timer sees
        // sounds start and end as it would with speakers.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        openDevice();
    }
    if (m_open) {
        // The result is not checked; a format that fails to initialise shows up only as a failing
        // Mix_LoadMUS.
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_MID);
        if (!m_soundFont.isEmpty())
            Mix_SetSoundFonts(m_soundFont.toLocal8Bit().constData());
    }
}

bool SdlMediaPlayer::openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, kChannels, kChunkSamples) != 0) {
        // Quitting the subsystem lets the retry in ensureOpen start again with another driver.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    m_open = true;
    if (const char *name = SDL_GetCurrentAudioDriver())
        m_driver = QString::fromLatin1(name);
    return true;
}

SdlMediaPlayer::~SdlMediaPlayer() {
    close();
    // Only an opened device is torn down; a player that was never asked anything touches SDL only
    // through close().
    if (m_open) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlMediaPlayer::isOpen() {
    ensureOpen();
    return m_open;
}

QString SdlMediaPlayer::driver() {
    ensureOpen();
    return m_driver;
}

QString SdlMediaPlayer::soundFont() {
    ensureOpen();
    return m_soundFont;
}

void SdlMediaPlayer::setFileName(const QString &path) {
    ensureOpen();
    // Frees the previous music first, so only one is loaded at a time.
    close();
    m_fileName = path;
    // Mix_LoadMUS gives null for a file it cannot decode, and the state then stays Closed.
    // fileName() still returns the path.
    if (m_open && !path.isEmpty())
        m_music = Mix_LoadMUS(QFile::encodeName(path).constData());
}

void SdlMediaPlayer::play() {
    if (!m_music)
        return;
    // Checked before "playing", so a paused sound resumes where it stopped instead of restarting.
    if (Mix_PausedMusic()) {
        Mix_ResumeMusic();
        return;
    }
    if (!Mix_PlayingMusic())
        Mix_PlayMusic(music(m_music), 1);
}

void SdlMediaPlayer::pause() {
    if (m_music && Mix_PlayingMusic())
        Mix_PauseMusic();
}

void SdlMediaPlayer::stop() {
    if (m_music)
        Mix_HaltMusic();
}

void SdlMediaPlayer::close() {
    if (m_music) {
        Mix_HaltMusic();
        Mix_FreeMusic(music(m_music));
        m_music = nullptr;
    }
    m_fileName.clear();
}

// Closed means no music is loaded. Stopped covers both a sound that has not started and one that
// has ended or been halted.
MediaPlayer::PlayState SdlMediaPlayer::playState() const {
    if (!m_music)
        return PlayState::Closed;
    if (Mix_PausedMusic())
        return PlayState::Paused;
    if (Mix_PlayingMusic())
        return PlayState::Playing;
    return PlayState::Stopped;
}

} // namespace picbook::player
