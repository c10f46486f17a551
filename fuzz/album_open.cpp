// Opening an album from arbitrary bytes, and reading everything the player
// reads from it: the setting row, the play order, the overlays and the
// pictures, as the slide composer draws them.
#include "FuzzHome.h"

#include <albumstore/AlbumDatabasePassword.h>
#include <albumstore/AlbumStore.h>
#include <albumstore/Connection.h>
#include <albumstore/ConnectionString.h>
#include <albumstore/Field.h>
#include <albumstore/Recordset.h>
#include <platform/QuietDialogs.h>
#include <slide/SlideComposer.h>
#include <slide/Surface.h>
#include <slide/TextOverlay.h>
#include <snapkit/clsFileAndRegProcess.h>

#include <limits>

using namespace picbook;

namespace {

// The positions of the play order, in order, at most a few.
QList<qint32> positions(db::Connection &album) {
    QList<qint32> out;
    db::Recordset order;
    if (!order.Open(QStringLiteral("select pic_Sequance from pic_Sequance order by pic_Sequance"),
                    album))
        return out;
    for (; !order.Eof() && out.size() < 8; order.MoveNext()) {
        const qint64 n = order.Value(QStringLiteral("pic_Sequance")).toLongLong();
        if (n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max())
            out << qint32(n);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    fuzz::ensureEnvironment(true);
    const QString path = fuzz::writeFile(QStringLiteral("album.pbk"), data, size);
    const QString password = albumDatabasePassword();

    db::Connection album;
    if (!album.open(db::albumConnectionString(path, password)))
        return 0;

    // The setting row, every column.
    {
        db::Recordset setting;
        if (setting.Open(QStringLiteral(" Select * from setting "), album) && !setting.Eof())
            for (int i = 0; i < setting.FieldCount(); ++i)
                (void)setting.Fields(i)->Value();
    }

    snapkit::clsFileAndRegProcess kit;
    Surface picLoadNew;
    Surface picProcess(QSize(64, 48));
    slide::SlideComposer composer(album, kit, picLoadNew, picProcess);
    (void)composer.albumViewRect();
    for (const qint32 n : positions(album)) {
        (void)slide::readOverlaysAtPosition(album, n);
        for (const bool stretch : {false, true}) {
            if (composer.LoadSlidePicture(n, stretch)) {
                composer.ComposeSlide(stretch);
                composer.DrawTexts(n);
                composer.emptyLoaded();
            }
        }
    }
    album.close();

    // The store's read in place and its open, as both programs do them.
    QuietDialogs dialogs;
    AlbumStore store(kit, dialogs);
    store.setDatabasePassword(password);
    (void)store.ReadAlbumSetting(path, QStringLiteral("PlayPassword"));
    store.setPasswordAsker([](const QString &, bool incorrect) -> std::optional<QString> {
        if (incorrect)
            return std::nullopt;
        return QStringLiteral("guess");
    });
    (void)store.OpenAlbum(path, true);
    store.ClearWorkingFiles();
    return 0;
}
