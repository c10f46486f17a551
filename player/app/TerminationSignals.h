#pragma once

#include <player/app/player_export.h>

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace picbook::player {

// Turns SIGTERM, SIGINT and SIGHUP (a closed terminal) into a call on the user-interface thread, so
// the player ends in order (closing the album and deleting its working copies) instead of dying
// with its files left behind. The signal handler only writes a byte to a pipe; a socket notifier
// reads it in the event loop. One instance per process.
class PLAYER_EXPORT TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(std::function<void()> onSignal, QObject *parent = nullptr);
    ~TerminationSignals() override;

    // False when the pipe or the handlers could not be set up.
    [[nodiscard]] bool isActive() const { return m_notifier != nullptr; }

private:
    void readSignal();

    std::function<void()> m_onSignal;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace picbook::player
