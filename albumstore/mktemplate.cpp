// Build-time tool: makes the blank album template "SysPic.Dll" from the album
// schema, protected by the album database password of the default profile.
//
//   picbook-mktemplate <schema.sql> <default profile .ini> <output file>

#include "AlbumDatabaseBuilder.h"

#include <ProfileFile.h>
#include <QFile>
#include <QString>
#include <cstdio>

namespace {

int fail(const QString &text) {
    std::fprintf(stderr, "picbook-mktemplate: %s\n", qPrintable(text));
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 4)
        return fail(
            QStringLiteral("usage: picbook-mktemplate <schema.sql> <profile.ini> <output>"));
    const QString schemaPath = QFile::decodeName(argv[1]);
    const QString profilePath = QFile::decodeName(argv[2]);
    const QString outputPath = QFile::decodeName(argv[3]);

    QFile schemaFile(schemaPath);
    if (!schemaFile.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(schemaPath, schemaFile.errorString()));
    const QString schema = QString::fromUtf8(schemaFile.readAll());

    const std::optional<QString> password = picbook::ProfileFile::readValue(
        profilePath, QStringLiteral("Album"), QStringLiteral("DatabasePassword"));
    if (!password || password->isEmpty())
        return fail(QStringLiteral("%1 has no [Album] DatabasePassword").arg(profilePath));

    // Built beside the output and renamed into place, so an interrupted build
    // never leaves a half-made template behind.
    const QString partial = outputPath + QStringLiteral(".partial");
    QFile::remove(partial);
    QString error;
    if (!picbook::db::createAlbumDatabase(partial, schema, *password, &error))
        return fail(error);
    QFile::remove(outputPath);
    if (!QFile::rename(partial, outputPath)) {
        QFile::remove(partial);
        return fail(QStringLiteral("cannot write %1").arg(outputPath));
    }
    return 0;
}
