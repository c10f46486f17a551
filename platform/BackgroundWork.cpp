#include "BackgroundWork.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <memory>

namespace picbook {

void runInBackground(const std::function<void()> &work) {
    if (!QCoreApplication::instance()) {
        work();
        return;
    }
    std::unique_ptr<QThread> thread(QThread::create(work));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    // Input still arrives (and is ignored by disabled commands); painting,
    // timers and the window manager's requests are served.
    loop.exec();
    thread->wait();
}

} // namespace picbook
