// The album save and new-album paths. The first byte chooses:
//  even: the rest is an album file; it is opened for editing, a picture is
//        imported and put into the play order, the title changed, and the
//        album saved to a new file and over itself;
//  odd:  a new album from the blank template, whose setting row and file
//        name come from the input, saved and opened again.
// Whatever the input, a save either fails and leaves the target as it was,
// or the target is an album that opens and holds what was saved.
#include "FuzzHome.h"

#include <albumstore/AlbumDatabasePassword.h>
#include <albumstore/AlbumStore.h>
#include <albumstore/Connection.h>
#include <albumstore/ConnectionString.h>
#include <albumstore/ops/PictureImport.h>
#include <albumstore/ops/PlayOrder.h>
#include <platform/DataPaths.h>
#include <platform/QuietDialogs.h>
#include <snapkit/clsFileAndRegProcess.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>

using namespace picbook;
using fuzz::broken;

namespace {

QString samplePicture() {
    static const QString path = [] {
        QImage image(6, 4, QImage::Format_RGB32);
        image.fill(qRgb(200, 40, 90));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return fuzz::writeFile(QStringLiteral("sample.png"), bytes);
    }();
    return path;
}

// The album at path opens and passes the engine's own integrity check.
void expectSoundAlbum(const QString &path, const char *promise) {
    db::Connection cn;
    QString why;
    if (!cn.open(db::albumConnectionString(path, albumDatabasePassword()), &why))
        broken(promise, why);
    const auto verdict = cn.scalar(QStringLiteral("pragma integrity_check"));
    if (!verdict || verdict->toString() != QLatin1String("ok"))
        broken(promise, verdict ? verdict->toString() : cn.lastError());
}

std::int64_t count(db::Connection &cn, const QString &table) {
    const auto n = cn.scalar(QStringLiteral("select count(*) from ") + table);
    return n ? n->toLongLong() : -1;
}

void editAndSave(const QByteArray &bytes) {
    const QString user = fuzz::writeFile(QStringLiteral("user.pbk"), bytes);
    snapkit::clsFileAndRegProcess kit;
    QuietDialogs dialogs;
    AlbumStore store(kit, dialogs);
    store.setPasswordAsker([](const QString &, bool) { return std::nullopt; });
    const bool opened =
        store.OpenAlbumFile(QFileInfo(user).path(), QStringLiteral("user.pbk"), true);
    if (fuzz::readFile(user) != bytes)
        broken("opening never changes the user's file");
    if (!opened) {
        store.ClearWorkingFiles();
        return;
    }
    db::Connection &cn = store.connection();
    const ImportResult imported = ImportPictureFiles({samplePicture()}, cn, kit, nullptr);
    for (const int id : imported.pictureIds)
        (void)AppendToPlayOrder(id, -1, cn, nullptr);
    (void)cn.execute(QStringLiteral("update setting set Title=?"), {QStringLiteral("Saved")});
    const std::int64_t after = count(cn, QStringLiteral("pic_Library"));

    const QString copy = fuzz::homePath(QStringLiteral("copy.pbk"));
    QFile::remove(copy);
    if (store.SaveWorkingCopyTo(copy)) {
        expectSoundAlbum(copy, "a saved album opens");
        db::Connection saved;
        if (!saved.open(db::albumConnectionString(copy, albumDatabasePassword())) ||
            count(saved, QStringLiteral("pic_Library")) != after)
            broken("a saved album holds what was saved");
    } else if (QFileInfo::exists(copy)) {
        broken("a failed save leaves no file behind");
    }
    if (!store.connection().isOpen())
        broken("the album stays open after a save");
    if (!store.SaveWorkingCopyTo(user) && fuzz::readFile(user) != bytes)
        broken("a failed save leaves the user's file as it was");
    store.ClearWorkingFiles();
}

void newAndSave(fuzz::InputReader &in) {
    const QString title = in.text(64);
    const std::int32_t color = in.int32();
    const QString seconds = in.text(8);
    const std::int32_t view[4] = {in.byte(), in.byte(), in.byte(), in.byte()};
    QString name = in.text(40);
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QChar(0), QLatin1Char('_'));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("new.pbk");
    const QString target = fuzz::homePath(QStringLiteral("albums/") + name);
    QDir().mkpath(fuzz::homePath(QStringLiteral("albums")));
    QFile::remove(target);

    snapkit::clsFileAndRegProcess kit;
    QuietDialogs dialogs;
    AlbumStore store(kit, dialogs);
    store.setPropertyDialog([&](db::Connection &album) {
        const bool ok = album.execute(
            QStringLiteral("update setting set Title=?, BackgroundColor=?, PhotoRemainSecond=?, "
                           "X_percent=?, Y_percent=?, W_percent=?, H_percent=?"),
            {title, color, seconds, view[0], view[1], view[2], view[3]});
        return ok ? DialogOutcome::Confirmed : DialogOutcome::Cancelled;
    });
    if (!store.NewAlbumFromTemplate(installedDataDir()))
        broken("a new album can be made from the template");
    if (!store.SaveWorkingCopyTo(target)) {
        if (QFileInfo::exists(target))
            broken("a failed save leaves no file behind", target);
        store.ClearWorkingFiles();
        return;
    }
    expectSoundAlbum(target, "a new album opens once saved");
    if (store.ReadAlbumSetting(target, QStringLiteral("Title")) != title)
        broken("a new album keeps its title", title);
    if (!store.OpenAlbumFile(QFileInfo(target).path(), QFileInfo(target).fileName(), true))
        broken("a new album opens for editing", target);
    store.ClearWorkingFiles();
    QFile::remove(target);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    fuzz::ensureEnvironment(true);
    fuzz::InputReader in(data, size);
    if (in.byte() % 2 == 0)
        editAndSave(in.rest());
    else
        newAndSave(in);
    return 0;
}
