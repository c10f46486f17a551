// Build-time tool: makes the blank album template "SysPic.Dll" with the album
// schema built into the album library, protected by the album database
// password of the default profile.
//
//   picbook-mktemplate <default profile .ini> <output file>

#include "AlbumDatabaseBuilder.h"

#include <QFile>
#include <QString>
#include <cstdio>
#include <platform/ProfileFile.h>

namespace {

int fail(const QString &text) {
    std::fprintf(stderr, "picbook-mktemplate: %s\n", qPrintable(text));
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3)
        return fail(QStringLiteral("usage: picbook-mktemplate <profile.ini> <output>"));
    const QString profilePath = QFile::decodeName(argv[1]);
    const QString outputPath = QFile::decodeName(argv[2]);

    const std::optional<QString> password = picbook::ProfileFile::readValue(
        profilePath, QStringLiteral("Album"), QStringLiteral("DatabasePassword"));
    if (!password || password->isEmpty())
        return fail(QStringLiteral("%1 has no [Album] DatabasePassword").arg(profilePath));

    // Built beside the output and renamed into place, so an interrupted build
    // never leaves a half-made template behind.
    const QString partial = outputPath + QStringLiteral(".partial");
    QFile::remove(partial);
    QString error;
    if (!picbook::db::createBlankAlbum(partial, *password, &error))
        return fail(error);
    QFile::remove(outputPath);
    if (!QFile::rename(partial, outputPath)) {
        QFile::remove(partial);
        return fail(QStringLiteral("cannot write %1").arg(outputPath));
    }
    return 0;
}
