#pragma once

#include "MediaPlayer.h"

namespace picbook::player {

// A control for a player that has no music: it never plays anything.
class NullMediaPlayer final : public MediaPlayer {
public:
    [[nodiscard]] QString fileName() const override { return m_file; }
    void setFileName(const QString &path) override { m_file = path; }
    void play() override {}
    void pause() override {}
    void stop() override {}
    void close() override { m_file.clear(); }
    [[nodiscard]] PlayState playState() const override {
        return m_file.isEmpty() ? PlayState::Closed : PlayState::Stopped;
    }

private:
    QString m_file;
};

} // namespace picbook::player
