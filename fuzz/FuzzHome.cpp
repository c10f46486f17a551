#include "FuzzHome.h"

#include <testsupport/HermeticHome.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

namespace picbook::fuzz {

namespace {

struct Environment {
    testing::HermeticHome home;
};

Environment *environment = nullptr;
// Lives as long as the process: Qt's font database hands fontconfig's
// patterns to nobody when the application object goes, which the leak
// checker at exit would blame on the input that happened to run last.
QCoreApplication *application = nullptr;
int argc = 1;
char programName[] = "picbook-fuzz";
char *argv[] = {programName, nullptr};

} // namespace

void ensureEnvironment(bool withGui) {
    if (!environment) {
        // Picture decoding and text painting run without a display; a session
        // bus of the machine running the fuzzer is none of the target's business.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        environment = new Environment;
        if (!environment->home.isValid())
            broken("a private home can be made");
        // The private home goes at exit, before the sanitizers' checks.
        std::atexit([] {
            delete environment;
            environment = nullptr;
        });
    }
    if (!application) {
        if (withGui)
            application = new QGuiApplication(argc, argv);
        else
            application = new QCoreApplication(argc, argv);
    }
}

QString homePath(const QString &name) {
    return environment->home.path(name);
}

QString writeFile(const QString &name, const QByteArray &bytes) {
    const QString path = homePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        broken("the fuzz input can be written", path);
    return path;
}

QString writeFile(const QString &name, const std::uint8_t *data, std::size_t size) {
    return writeFile(name, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
}

QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void broken(const char *promise, const QString &detail) {
    std::fprintf(stderr, "broken promise: %s %s\n", promise, detail.toLocal8Bit().constData());
    std::fflush(stderr);
    std::abort();
}

std::int32_t InputReader::int32() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | byte();
    return std::int32_t(value);
}

QString InputReader::text(std::size_t maxBytes) {
    const std::size_t length = std::min<std::size_t>(byte() % (maxBytes + 1), m_size - m_pos);
    const QString out =
        QString::fromUtf8(reinterpret_cast<const char *>(m_data + m_pos), qsizetype(length));
    m_pos += length;
    return out;
}

QByteArray InputReader::rest() {
    const QByteArray out(reinterpret_cast<const char *>(m_data + m_pos), qsizetype(m_size - m_pos));
    m_pos = m_size;
    return out;
}

} // namespace picbook::fuzz
