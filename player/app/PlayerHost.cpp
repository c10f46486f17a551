/*
 * Serves the slideshow engine by handing each request to the player's parts: the composer loads
 * and lays out slides, the effect framework draws transitions, and the album connection answers
 * play-order questions. It also passes requests on to the sequence list, the component's settings
 * and the window. Two timings span calls. The decode time measured in `loadSlidePicture` is logged
 * by the next `composeSlide`, and the exit timer started by the first `stopMusic` is reported by
 * `shutdown`.
 */
#include "PlayerHost.h"

#include "AlbumSession.h"
#include "PlayerState.h"
#include "PlayerSurfaces.h"
#include "PlayerWindow.h"
#include "SequenceList.h"
#include "ShowControls.h"
#include <slide/AlbumValues.h>
#include <slide/SlideComposer.h>

#include <albumstore/Connection.h>
#include <player/effects/PictureEffect.h>
#include <snapkit/clsFileAndRegProcess.h>

#include <player/effects/TimingLog.h>

#include <QElapsedTimer>

#include <cmath>
#include <cstdio>
#include <limits>

namespace picbook::player {

SlideshowHost::LoadResult PlayerHost::loadSlidePicture(qint32 n) {
    QElapsedTimer timer;
    timer.start();
    LoadResult result;
    // Preset to `n` so the result holds a position even when the composer leaves the out-value
    // untouched.
    result.position = n;
    switch (m.composer.loadSlide(n, m.controls.bolStretch, &result.position)) {
    case slide::SlideComposer::Load::Loaded:
        result.status = Load::Loaded;
        break;
    case slide::SlideComposer::Load::NoPosition:
        result.status = Load::NoPosition;
        break;
    case slide::SlideComposer::Load::NoPicture:
        result.status = Load::NoPicture;
        break;
    }
    // Kept for the log line of the following `composeSlide`, which should come right after this
    // load.
    m_decodeMs = timer.elapsed();
    return result;
}

void PlayerHost::emptyLoadedPicture() {
    m.composer.emptyLoaded();
}

void PlayerHost::composeSlide(bool stretch) {
    QElapsedTimer timer;
    timer.start();
    m.composer.ComposeSlide(stretch);
    // The slide number is whatever the engine has set as shown at this point.
    qCInfo(lcPlayerTiming).nospace() << "slide " << m.state.lngShownSequence << " decode "
                                     << m_decodeMs << " ms compose " << timer.elapsed() << " ms";
}

void PlayerHost::drawTexts(qint32 n) {
    m.composer.DrawTexts(n);
}

void PlayerHost::runTransition(bool effectsOn) {
    PlayerSurfaces &s = m.surfaces;
    PictureEffect(effectsOn, s.picProcess, s.picTmp, s.picTmp2, s.picView, QString(), m.effects);
    // Later erasing of the screen must show the album's colour, with the
    // slide kept as the screen's picture.
    if (s.picView.backColor() != s.picProcess.backColor()) {
        s.picView.keepImageAsPicture();
        s.picView.setBackColor(s.picProcess.backColor());
    }
    if (m_trace) {
        std::fprintf(stderr, "showcaster: slide %d\n", int(m.state.lngShownSequence));
        std::fflush(stderr);
    }
}

// Empty when the album is closed, the query gives no value, or the value is not a number, is
// negative or is beyond `qint32`; fractions are floored, so 7.9 gives 7.
std::optional<qint32> PlayerHost::maxSequence() {
    db::Connection &album = m.session.cnAlbum();
    if (!album.isOpen())
        return std::nullopt;
    const auto value = album.scalar(QStringLiteral("select max(pic_sequance) from pic_Sequance"));
    if (!value)
        return std::nullopt;
    const auto number = slide::numberOf(*value);
    if (!number || *number < 0 || *number > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(std::floor(*number));
}

// The smallest play-order number at or above `k`. For example, with entries 2, 5 and 9, k=3 gives
// 5; a value below `k` or beyond `qint32` gives nullopt.
std::optional<qint32> PlayerHost::nextSequence(qint32 k) {
    db::Connection &album = m.session.cnAlbum();
    if (!album.isOpen())
        return std::nullopt;
    const auto value = album.scalar(
        QStringLiteral("select min(pic_sequance) from pic_Sequance where pic_sequance>=?"), {k});
    if (!value)
        return std::nullopt;
    const auto number = slide::numberOf(*value);
    if (!number || *number < k || *number > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(std::floor(*number));
}

void PlayerHost::selectSequenceEntry(qint32 n) {
    m.list.selectItemData(n);
}

QString PlayerHost::stopTime() {
    return m.component.getInfoFromIniFile(QStringLiteral("Stop"), QStringLiteral("StopTime"),
                                          QStringLiteral("5"));
}

bool PlayerHost::windowVisible() {
    // With no window attached the engine is told the window is visible.
    return m_window ? m_window->isWindowVisible() : true;
}

void PlayerHost::focusWindow() {
    if (m_window)
        m_window->giveFocus();
}

void PlayerHost::tryEndScreenSaver() {
    if (onTryEndScreenSaver)
        onTryEndScreenSaver();
}

void PlayerHost::stopMusic() {
    // Only the first exit request starts the timer, so repeated requests keep the earliest time.
    if (!m_exitTimer.isValid()) {
        m_exitTimer.start();
        qCInfo(lcPlayerTiming) << "exit requested";
    }
    if (onStopMusic)
        onStopMusic();
}

void PlayerHost::shutdown() {
    // Order matters: the callback releases what the show holds before the windows unload, and the
    // temporary files go last. The log shows 0 when no exit was requested.
    if (onShutdown)
        onShutdown();
    if (m_window)
        m_window->unloadWindows();
    m.session.ClearTempFiles(m.component.getTempDir());
    qCInfo(lcPlayerTiming).nospace()
        << "shut down " << (m_exitTimer.isValid() ? m_exitTimer.elapsed() : 0)
        << " ms after the exit request";
}

} // namespace picbook::player
