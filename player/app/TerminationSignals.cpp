/*
 * Turns SIGTERM, SIGINT and SIGHUP into a callback on the event loop through a pipe shared by the
 * handler and the instance. The handler only writes one byte to the pipe's write end. A socket
 * notifier on the read end wakes readSignal, which drains the pipe and calls the callback. The
 * destructor puts the default handlers back before closing the pipe.
 */
#include "TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace picbook::player {

namespace {

// Read and write ends of the pipe. The handler must reach it without an object, so it is global.
// -1 means not set up.
int g_pipe[2] = {-1, -1};

extern "C" void onTerminationSignal(int) {
    // write may change errno, and the interrupted code may be about to read it.
    const int saved = errno;
    const char byte = 1;
    // The pipe is non-blocking, so a full pipe drops this byte instead of blocking the handler.
    // The bytes already waiting still wake the notifier.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

bool installHandler(int signal) {
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Slow system calls interrupted by the signal are restarted instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    return ::sigaction(signal, &action, nullptr) == 0;
}

void restoreDefault(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal, QObject *parent)
    : QObject(parent), m_onSignal(std::move(onSignal)) {
    // A second instance, while the pipe is open, returns without a notifier, so its isActive() is
    // false.
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    // If any one of the three fails, all three go back to the default, including those already
    // installed.
    if (!installHandler(SIGTERM) || !installHandler(SIGINT) || !installHandler(SIGHUP)) {
        restoreDefault(SIGTERM);
        restoreDefault(SIGINT);
        restoreDefault(SIGHUP);
        return;
    }
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
}

TerminationSignals::~TerminationSignals() {
    if (!m_notifier)
        return;
    // Restored first, so that no signal reaches the handler after its pipe is closed.
    restoreDefault(SIGTERM);
    restoreDefault(SIGINT);
    restoreDefault(SIGHUP);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void TerminationSignals::readSignal() {
    char buffer[16];
    // Drains every waiting byte until the non-blocking read fails, so several signals arriving
    // together give one callback.
    while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
    }
    if (m_onSignal)
        m_onSignal();
}

} // namespace picbook::player
