#pragma once

#include <player/audio/audio_export.h>

#include <player/app/MediaPlayer.h>

#include <QString>

namespace picbook::player {

// The background music's control over SDL2_mixer: WAV, MP3 and MIDI files
// (MIDI through FluidSynth with the General MIDI soundfont the system has).
// When no sound device opens, SDL's "dummy" driver takes its place: files
// are decoded and timed as if heard, and the show goes on silently. The
// driver can be chosen with SDL_AUDIODRIVER (tests use "disk").
// User-interface thread only; one instance per process.
class AUDIO_EXPORT SdlMediaPlayer final : public MediaPlayer {
public:
    SdlMediaPlayer();
    ~SdlMediaPlayer() override;
    SdlMediaPlayer(const SdlMediaPlayer &) = delete;
    SdlMediaPlayer &operator=(const SdlMediaPlayer &) = delete;

    [[nodiscard]] QString fileName() const override { return m_fileName; }
    void setFileName(const QString &path) override;
    void play() override;
    void pause() override;
    void stop() override;
    void close() override;
    [[nodiscard]] PlayState playState() const override;

    // Whether a device (real or dummy) is open; without one nothing plays.
    // The device opens on the first file (or on this question).
    [[nodiscard]] bool isOpen();
    // The SDL driver in use ("pulseaudio", "alsa", "dummy", "disk", ...).
    [[nodiscard]] QString driver();
    // The soundfont given to FluidSynth for MIDI; "" when none was found.
    [[nodiscard]] QString soundFont();

    // The General MIDI soundfont of the system: $SDL_SOUNDFONTS when set, else
    // the first of the Debian soundfont packages' files that exists.
    [[nodiscard]] static QString findSoundFont();

private:
    void ensureOpen();
    bool openDevice();

    void *m_music = nullptr; // Mix_Music
    QString m_fileName;
    QString m_driver;
    QString m_soundFont;
    bool m_open = false;
    bool m_tried = false;
};

} // namespace picbook::player
