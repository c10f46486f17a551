/*
 * Runs the picbook-album command line. run reads the command from the first argument (the program
 * name is not part of the list), checks the argument count and hands off to newAlbum, import, list
 * or exportAll; each returns 0 on success, 1 on failure and 2 on wrong usage. Each command checks
 * its paths first, then opens a Session whose store works on a working copy of the album. new and
 * import write the album file only through SaveWorkingCopyTo at the end. Results go to m_out, and
 * diagnostics go to m_err through fail.
 */
#include "AlbumTool.h"

#include "TerminalDialogs.h"

#include <albumstore/AlbumStore.h>
#include <albumstore/Connection.h>
#include <albumstore/Recordset.h>
#include <albumstore/ops/PictureExport.h>
#include <albumstore/ops/PictureImport.h>
#include <albumstore/ops/PlayOrder.h>
#include <platform/DataPaths.h>
#include <snapkit/clsFileAndRegProcess.h>

#include <QDir>
#include <QFileInfo>
#include <unistd.h>

namespace picbook {

namespace {

// One album opened for the tool's work, its working copy cleaned up at the end.
struct Session {
    // Declared before store, which holds references to kit and dialogs, so both exist before the
    // store is built.
    snapkit::clsFileAndRegProcess kit;
    TerminalDialogs dialogs;
    AlbumStore store{kit, dialogs};
    // Runs before the members are destroyed, while the store still exists, on every return path of
    // a command.
    ~Session() { store.ClearWorkingFiles(); }
};

// Relative paths are resolved against the current directory, so messages show the full path.
QString absolute(const QString &path) {
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

// Goes to standard output for help and to standard error, with status 2, after wrong usage.
QString AlbumTool::usage() {
    return QStringLiteral(
        "Usage: picbook-album COMMAND ...\n"
        "Make, fill, list and export Picbook albums (.pbk) from the command line.\n"
        "\n"
        "Commands:\n"
        "  new FILE [--title TITLE]   create an empty album\n"
        "  import FILE PICTURE...     add pictures to the library and, in the order\n"
        "                             given, to the end of the play order\n"
        "  list FILE                  show the play order and the picture library\n"
        "  export FILE FOLDER         write every stored picture into FOLDER\n"
        "  --help                     show this text\n"
        "  --version                  show the version\n"
        "\n"
        "Albums with an edit password (import) or a play password (list, export)\n"
        "ask for it on the terminal, or read it as one line from standard input.\n"
        "Exit status: 0 success, 1 failure, 2 wrong usage.\n"
        "\n"
        "To play an album, open it with Showcaster (from the applications menu or\n"
        "the file manager), or run:\n"
        "  showcaster -1,FILE\n"
        "Snapfolio Designer (snapfolio-designer FILE) edits it in a window.\n");
}

QString AlbumTool::version() {
    // PICBOOK_VERSION must be a string literal given at build time.
    return QStringLiteral("picbook-album %1\n").arg(QStringLiteral(PICBOOK_VERSION));
}

// Returns 0 when the path names an existing non-folder, else prints why and returns 1, so callers
// can write if (const int code = ...).
int AlbumTool::checkAlbumPath(const QString &file) {
    const QFileInfo info(absolute(file));
    if (!info.exists())
        return fail(QStringLiteral("%1 does not exist.").arg(info.absoluteFilePath()));
    if (info.isDir())
        return fail(
            QStringLiteral("%1 is a folder, not an album file.").arg(info.absoluteFilePath()));
    return 0;
}

// Flushed at once so the message is not held behind later output; the 1 lets callers write return
// fail(...).
int AlbumTool::fail(const QString &message) {
    m_err << "picbook-album: " << message << '\n';
    m_err.flush();
    return 1;
}

int AlbumTool::run(const QStringList &args) {
    // No command at all is wrong usage: the text goes to standard error with status 2.
    if (args.isEmpty()) {
        m_err << usage();
        return 2;
    }
    const QString &command = args.first();
    if (command == QLatin1String("--help") || command == QLatin1String("-h") ||
        command == QLatin1String("help")) {
        m_out << usage();
        return 0;
    }
    if (command == QLatin1String("--version") || command == QLatin1String("-V")) {
        m_out << version();
        return 0;
    }
    // Prints the reason, a blank line and the full usage text, and returns status 2.
    auto wrongUsage = [&](const QString &why) {
        m_err << "picbook-album: " << why << "\n\n" << usage();
        return 2;
    };
    if (command == QLatin1String("new")) {
        // Counts are exact: "new FILE --title" without a value, or with extra words, is wrong
        // usage.
        if (args.size() == 2)
            return newAlbum(args[1], QString());
        if (args.size() == 4 && args[2] == QLatin1String("--title"))
            return newAlbum(args[1], args[3]);
        return wrongUsage(QStringLiteral("new takes FILE and an optional --title TITLE"));
    }
    if (command == QLatin1String("import")) {
        if (args.size() < 3)
            return wrongUsage(QStringLiteral("import takes FILE and at least one PICTURE"));
        return import(args[1], args.mid(2));
    }
    if (command == QLatin1String("list")) {
        if (args.size() != 2)
            return wrongUsage(QStringLiteral("list takes FILE"));
        return list(args[1]);
    }
    if (command == QLatin1String("export")) {
        if (args.size() != 3)
            return wrongUsage(QStringLiteral("export takes FILE and FOLDER"));
        return exportAll(args[1], args[2]);
    }
    return wrongUsage(QStringLiteral("unknown command '%1'").arg(command));
}

int AlbumTool::newAlbum(const QString &file, const QString &title) {
    const QString target = absolute(file);
    // An existing file is never overwritten.
    if (QFileInfo::exists(target))
        return fail(QStringLiteral("%1 already exists; it was left as it is.").arg(target));
    if (!QFileInfo(QFileInfo(target).path()).isDir())
        return fail(QStringLiteral("The folder of %1 does not exist.").arg(target));
    Session s;
    // The store calls this when it asks for album properties; an empty title confirms without
    // touching the setting, and a failed update answers Cancelled.
    s.store.setPropertyDialog([&](db::Connection &album) {
        if (title.isEmpty() || album.execute(QStringLiteral("update setting set Title=?"), {title}))
            return DialogOutcome::Confirmed;
        return DialogOutcome::Cancelled;
    });
    // The template comes from the installed data folder.
    if (!s.store.NewAlbumFromTemplate(installedDataDir()))
        return fail(QStringLiteral("The new album could not be made."));
    if (!s.store.SaveWorkingCopyTo(target))
        return fail(QStringLiteral("The album could not be saved to %1.").arg(target));
    m_out << "Created " << target << '\n';
    return 0;
}

int AlbumTool::import(const QString &file, const QStringList &pictures) {
    if (const int code = checkAlbumPath(file))
        return code;
    const QFileInfo album(absolute(file));
    Session s;
    // Opens the album by folder and file name with the flag set to true, as list and exportAll
    // also do.
    if (!s.store.OpenAlbumFile(album.path(), album.fileName(), true))
        return fail(QStringLiteral("%1 was left as it was.").arg(album.absoluteFilePath()));
    QStringList paths;
    for (const QString &p : pictures)
        paths << absolute(p);
    // Progress is drawn only when standard error is a terminal, so redirected output carries no
    // carriage returns.
    const bool showProgress = ::isatty(STDERR_FILENO);
    ImportResult result =
        ImportPictureFiles(paths, s.store.connection(), s.kit, &s.dialogs, [&](double percent) {
            if (showProgress) {
                // The carriage return redraws the same line, for example "Importing... 42.5 %".
                m_err << "\rImporting... " << QString::number(percent, 'f', 1) << " %";
                m_err.flush();
            }
        });
    if (showProgress)
        m_err << '\n';
    bool ordered = true;
    // Pictures are appended in the order import reported their ids, which follows the order given.
    for (int id : result.pictureIds) {
        // One failure of the album is enough: the rest would fail alike.
        if (!AppendToPlayOrder(id, -1, s.store.connection(), &s.dialogs)) {
            ordered = false;
            break;
        }
    }
    // Only a whole result is saved: after a failure of the album itself the
    // working copy may hold half of it.
    const bool save = result.imported > 0 && ordered && !result.albumError;
    // A failed save is reported with status 1 and skips the summary line.
    if (save && !s.store.SaveWorkingCopyTo(album.absoluteFilePath()))
        return fail(QStringLiteral("%1 was left as it was.").arg(album.absoluteFilePath()));
    // Example: nothing imported, no error and ordering fine prints no notice; any error or
    // ordering failure without a save prints it.
    if (!save && !(result.error.isEmpty() && ordered))
        m_err << "picbook-album: " << album.absoluteFilePath() << " was left as it was.\n";
    // The summary then tells that none of the pictures reached the file.
    if (!save)
        result.imported = 0;
    m_out << "Imported " << result.imported << " of " << paths.size() << " pictures into "
          << album.absoluteFilePath();
    if (result.storedWithWarning > 0)
        m_out << " (" << result.storedWithWarning << " stored with a warning)";
    m_out << ".\n";
    // Partial success still exits with 1: 2 of 3 pictures saved with one error reports "Imported 2
    // of 3" and fails.
    return result.error.isEmpty() && ordered ? 0 : 1;
}

int AlbumTool::list(const QString &file) {
    if (const int code = checkAlbumPath(file))
        return code;
    Session s;
    // A failed open returns 1 with no message of its own.
    if (!s.store.OpenAlbum(absolute(file), true))
        return 1;
    db::Connection &cn = s.store.connection();
    QString error;
    // An empty result means the query failed, and error holds the reason.
    const auto title = cn.scalar(QStringLiteral("select Title from setting"), {}, &error);
    if (!title)
        return fail(error);
    m_out << "Album: " << absolute(file) << '\n'
          << "Title: " << title->toString() << '\n'
          << "\nPlay order:\n";

    db::Recordset order;
    // Only play-order entries whose picture is in the library are joined and listed.
    if (!order.Open(
            QStringLiteral("select a.pic_Sequance, a.pic_ID, b.pic_Title from pic_Sequance a, "
                           "pic_Library b where a.pic_ID=b.pic_ID order by a.pic_Sequance"),
            cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {}, &error))
        return fail(error);
    // Checked before the loop so an empty play order still prints a line.
    if (order.Eof())
        m_out << "  (empty)\n";
    for (; !order.Eof(); order.MoveNext())
        m_out << "  " << order.Value(QStringLiteral("pic_Sequance")).toLongLong() << ". "
              << order.Value(QStringLiteral("pic_Title")).toString() << "  [picture "
              << order.Value(QStringLiteral("pic_ID")).toLongLong() << "]\n";

    m_out << "\nPicture library:\n";
    db::Recordset library;
    if (!library.Open(QStringLiteral("select pic_ID, pic_Title, pic_Size, pic_FileSize, "
                                     "pic_FileName from pic_Library order by pic_ID"),
                      cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {}, &error))
        return fail(error);
    if (library.Eof())
        m_out << "  (empty)\n";
    for (; !library.Eof(); library.MoveNext()) {
        // An empty size prints as "(size unknown)".
        const QString size = library.Value(QStringLiteral("pic_Size")).toString();
        m_out << "  " << library.Value(QStringLiteral("pic_ID")).toLongLong() << "  "
              << library.Value(QStringLiteral("pic_Title")).toString() << "  "
              << (size.isEmpty() ? QStringLiteral("(size unknown)") : size) << "  "
              << library.Value(QStringLiteral("pic_FileSize")).toLongLong() << " bytes\n";
    }
    return 0;
}

int AlbumTool::exportAll(const QString &file, const QString &folder) {
    if (const int code = checkAlbumPath(file))
        return code;
    const QString target = absolute(folder);
    // An existing file at the target is refused; an existing folder is used as it is.
    if (QFileInfo(target).exists() && !QFileInfo(target).isDir())
        return fail(QStringLiteral("%1 is a file, not a folder.").arg(target));
    // The folder is made before the album is opened, so it stays even when the open fails.
    if (!QDir().mkpath(target))
        return fail(QStringLiteral("The folder %1 cannot be created.").arg(target));
    Session s;
    // A failed open returns 1 with no message of its own.
    if (!s.store.OpenAlbum(absolute(file), true))
        return 1;
    db::Recordset ids;
    QString error;
    if (!ids.Open(QStringLiteral("select pic_ID from pic_Library order by pic_ID"),
                  s.store.connection(), db::CursorType::ForwardOnly, db::LockType::ReadOnly, {},
                  &error))
        return fail(error);
    QList<int> all;
    for (; !ids.Eof(); ids.MoveNext())
        all << ids.Value(QStringLiteral("pic_ID")).toInt();
    // The id cursor is closed before the export works on the same connection.
    ids.Close();
    const ExportResult result =
        ExportPictures(all, target, s.store.connection(), s.kit, &s.dialogs);
    for (const QString &written : result.written)
        m_out << written << '\n';
    // Incomplete files are among those written. Example: 5 written with 1 incomplete prints
    // "Exported 4 of N (1 more written incomplete)".
    const qsizetype complete = result.written.size() - result.incomplete.size();
    m_out << "Exported " << complete << " of " << all.size() << " pictures";
    if (!result.incomplete.isEmpty())
        m_out << " (" << result.incomplete.size() << " more written incomplete)";
    m_out << ".\n";
    // Any failed or incomplete picture makes the status 1, even when the others were written.
    return result.failed.isEmpty() && result.incomplete.isEmpty() ? 0 : 1;
}

} // namespace picbook
