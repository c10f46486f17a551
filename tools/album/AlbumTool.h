#pragma once

#include <QStringList>
#include <QTextStream>

namespace picbook {

// The command-line album tool: make, fill, list and export albums without a
// window, over the same album library as the designer. run() returns the
// process exit code: 0 success, 1 failure, 2 wrong usage.
class AlbumTool {
public:
    AlbumTool(QTextStream &out, QTextStream &err) : m_out(out), m_err(err) {}
    int run(const QStringList &arguments);

    [[nodiscard]] static QString usage();
    [[nodiscard]] static QString version();

private:
    int newAlbum(const QString &file, const QString &title);
    int import(const QString &file, const QStringList &pictures);
    int list(const QString &file);
    int exportAll(const QString &file, const QString &folder);
    int fail(const QString &message);
    // 0 when file names something that may be an album; else 1 after a
    // message that says it does not exist or is a folder.
    int checkAlbumPath(const QString &file);

    QTextStream &m_out;
    QTextStream &m_err;
};

} // namespace picbook
