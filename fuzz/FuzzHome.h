#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace picbook::fuzz {

// The process-wide setting of a fuzz target: a private home (HOME, the XDG
// folders and the registry file point into a temporary folder that goes away
// at exit), the installed data of the build tree, and an offscreen
// QGuiApplication for the targets that decode or paint. Made on first use;
// every target calls it at the start of each input.
void ensureEnvironment(bool withGui = false);

// root of the private home + "/" + name.
[[nodiscard]] QString homePath(const QString &name);

// Writes bytes to homePath(name), replacing what was there; the path.
QString writeFile(const QString &name, const QByteArray &bytes);
QString writeFile(const QString &name, const std::uint8_t *data, std::size_t size);

// The whole content of a file; empty when it cannot be read.
[[nodiscard]] QByteArray readFile(const QString &path);

// Stops the process with a message when a promise of the code under test is
// broken: the fuzzer records the input like any crash.
[[noreturn]] void broken(const char *promise, const QString &detail = QString());

// Reads an input as a sequence of small values, then the rest as bytes.
class InputReader {
public:
    InputReader(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    std::int32_t int32();
    // At most maxBytes bytes as UTF-8 text (invalid sequences as they decode).
    QString text(std::size_t maxBytes);
    QByteArray rest();
    [[nodiscard]] bool atEnd() const { return m_pos >= m_size; }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

} // namespace picbook::fuzz
