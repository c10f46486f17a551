// The command-line album tool as a user runs it: a real process on real files.
#include <albumstore/AlbumDatabasePassword.h>
#include <albumstore/AlbumPassword.h>
#include <albumstore/Connection.h>
#include <albumstore/ConnectionString.h>
#include <platform/TempDir.h>
#include <testsupport/HermeticHome.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Exit code and everything the tool wrote to standard output and standard error, decoded as UTF-8;
// the code stays -1 only if it is never set from a finished process.
struct ToolRun {
    int code = -1;
    QString out;
    QString err;
};

// Each test gets a fresh hermetic home holding three generated PNGs and the path of an album that
// does not exist yet; every check drives the tool through run(), so it is exercised as a separate
// process on real files.
class AlbumToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tool and this test read the same hermetic settings.
        env = QProcessEnvironment::systemEnvironment();
        // Each entry is NAME=VALUE: section 0 up to the first '=' is the name, and section 1 with
        // no end index keeps all the rest, so a value that itself contains '=' stays whole.
        for (const QString &variable : home.environment())
            env.insert(variable.section(QLatin1Char('='), 0, 0),
                       variable.section(QLatin1Char('='), 1));
        for (int i = 0; i < 3; ++i) {
            // Widths are 60, 61 and 62 and the fill colours differ, so the three pictures are told
            // apart by size in the listing and by digest after export.
            QImage image(60 + i, 40, QImage::Format_RGB32);
            image.fill(qRgb(50 * i, 100, 200));
            const QString path = home.path(QStringLiteral("photo%1.png").arg(i));
            ASSERT_TRUE(image.save(path));
            photos << path;
        }
        // Only a path: each test makes the album itself with "new".
        album = home.path(QStringLiteral("album.pbk"));
    }

    // The input is written and the write channel closed, so when the tool reads a password from
    // standard input it gets exactly these lines and then end of input instead of waiting. A
    // timeout fails the check, but the code and output are still returned.
    ToolRun run(const QStringList &args, const QByteArray &input = {}) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(PICBOOK_ALBUM_TOOL), args);
        p.write(input);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    // SHA-256 of the whole file, or an empty array when it cannot be opened; equal digests mean
    // byte-identical files.
    static QByteArray digest(const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly)
                   ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                   : QByteArray();
    }

    picbook::testing::HermeticHome home;
    QProcessEnvironment env;
    QStringList photos;
    QString album;
};

TEST_F(AlbumToolTest, MakesFillsListsAndExportsAnAlbum) {
    ASSERT_EQ(
        run({QStringLiteral("new"), album, QStringLiteral("--title"), QStringLiteral("Trip")}).code,
        0);
    const ToolRun imported = run(QStringList{QStringLiteral("import"), album} + photos);
    EXPECT_EQ(imported.code, 0) << imported.err.toStdString();

    const ToolRun listed = run({QStringLiteral("list"), album});
    EXPECT_EQ(listed.code, 0);
    EXPECT_TRUE(listed.out.contains(QStringLiteral("Title: Trip")));
    // The listing numbers pictures from 0, so "2." is the third one imported.
    EXPECT_TRUE(listed.out.contains(QStringLiteral("2. photo2.png")));
    // The size of photo1 as made in SetUp: 60 + 1 by 40.
    EXPECT_TRUE(listed.out.contains(QStringLiteral("61 X 40")));

    const QString out = home.path(QStringLiteral("out"));
    // The folder does not exist yet; each picture is expected back under its original file name
    // with its original bytes.
    EXPECT_EQ(run({QStringLiteral("export"), album, out}).code, 0);
    for (const QString &photo : photos)
        EXPECT_EQ(digest(out + QLatin1Char('/') + QFileInfo(photo).fileName()), digest(photo));
    // Nothing of the tool's working copies stays behind.
    EXPECT_TRUE(QDir(picbook::privateTempDir()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(AlbumToolTest, FailuresLeaveTheUsersFilesAlone) {
    ASSERT_EQ(run({QStringLiteral("new"), album}).code, 0);
    const QByteArray before = digest(album);

    // new never replaces an existing file.
    EXPECT_EQ(run({QStringLiteral("new"), album}).code, 1);
    EXPECT_EQ(digest(album), before);

    // A missing picture stops the import there; the ones before it are saved.
    const ToolRun partial = run({QStringLiteral("import"), album, photos[0],
                                 home.path(QStringLiteral("missing.jpg")), photos[1]});
    // "1 of 3" counts every path given: the import stops at the missing file, so photos[1] after
    // it is never tried.
    EXPECT_EQ(partial.code, 1);
    EXPECT_TRUE(partial.err.contains(QStringLiteral("File not found")));
    EXPECT_TRUE(partial.out.contains(QStringLiteral("Imported 1 of 3")));
    EXPECT_TRUE(run({QStringLiteral("list"), album}).out.contains(QStringLiteral("0. photo0.png")));

    // Random bytes named .pbk.
    const QString bad = home.path(QStringLiteral("bad.pbk"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 copies of one byte: not an album, but a file that exists, so the tool gets as far as
    // opening it.
    f.write(QByteArray(4096, '\x5a'));
    f.close();
    const ToolRun garbage = run({QStringLiteral("import"), bad, photos[0]});
    EXPECT_EQ(garbage.code, 1);
    EXPECT_TRUE(garbage.err.contains(QStringLiteral("Error File Format!")));
    // The size is checked as well as the error, so the tool must not have rewritten or truncated
    // the bad file.
    EXPECT_EQ(QFileInfo(bad).size(), 4096);

    // An unknown command and no arguments at all are wrong usage (2); --help is a success.
    EXPECT_EQ(run({QStringLiteral("frob")}).code, 2);
    EXPECT_EQ(run({}).code, 2);
    EXPECT_EQ(run({QStringLiteral("--help")}).code, 0);
}

TEST_F(AlbumToolTest, EditAndPlayPasswordsAreAsked) {
    ASSERT_EQ(run({QStringLiteral("new"), album}).code, 0);
    {
        picbook::db::Connection cn;
        ASSERT_TRUE(
            cn.open(picbook::db::albumConnectionString(album, picbook::albumDatabasePassword())));
        // The hashed passwords are written straight into the settings row; the enclosing block
        // closes the connection before the tool runs.
        ASSERT_TRUE(cn.execute(QStringLiteral("update setting set Password=?, PlayPassword=?"),
                               {picbook::hashAlbumPassword(QStringLiteral("Edit")),
                                picbook::hashAlbumPassword(QStringLiteral("Play"))}));
    }
    const QByteArray before = digest(album);
    // Both lines are wrong because case matters; after the tries run out the import fails and the
    // album is untouched.
    EXPECT_EQ(run({QStringLiteral("import"), album, photos[0]}, "edit\nEDIT\n").code, 1);
    EXPECT_EQ(digest(album), before);
    // The tool asks again after a wrong answer, so the second line is used.
    EXPECT_EQ(run({QStringLiteral("import"), album, photos[0]}, "wrong\nEdit\n").code, 0);
    // A wrong password on standard input is named as such.
    const ToolRun wrong = run({QStringLiteral("list"), album}, "nope\n");
    EXPECT_EQ(wrong.code, 1);
    EXPECT_TRUE(wrong.err.contains(QStringLiteral("Incorrect password !")))
        << wrong.err.toStdString();
    // Listing accepts the play password only; the edit password does not open it.
    EXPECT_EQ(run({QStringLiteral("list"), album}, "Edit\n").code, 1);
    EXPECT_EQ(run({QStringLiteral("list"), album}, "Play\n").code, 0);
}

// What a new user runs into first: paths that are not albums, a read-only
// album, questions about the tool itself, and pictures with something wrong.
TEST_F(AlbumToolTest, TellsANewUserWhatIsWrong) {
    ASSERT_EQ(run({QStringLiteral("new"), album}).code, 0);
    const QString missing = home.path(QStringLiteral("nothing.pbk"));
    const QString folder = home.path(QStringLiteral("a folder.pbk"));
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Case {
        QStringList args;
        int code;
        QString err;
    };
    const Case cases[] = {
        {{QStringLiteral("list"), missing}, 1, missing + QStringLiteral(" does not exist.")},
        {{QStringLiteral("import"), missing, photos[0]},
         1,
         missing + QStringLiteral(" does not exist.")},
        {{QStringLiteral("export"), missing, home.path(QStringLiteral("out"))},
         1,
         missing + QStringLiteral(" does not exist.")},
        {{QStringLiteral("list"), folder}, 1, folder + QStringLiteral(" is a folder")},
        {{QStringLiteral("import"), folder, photos[0]}, 1, folder + QStringLiteral(" is a folder")},
    };
    for (const Case &c : cases) {
        // Labels any failure inside the loop with the command line that caused it.
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const ToolRun r = run(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_TRUE(r.err.contains(c.err)) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("Error File Format!")));
    }

    const ToolRun version = run({QStringLiteral("--version")});
    EXPECT_EQ(version.code, 0);
    EXPECT_TRUE(version.out.startsWith(QStringLiteral("picbook-album ")));
    EXPECT_TRUE(run({QStringLiteral("--help")}).out.contains(QStringLiteral("showcaster -1,FILE")));

    // A picture with something wrong goes in with a warning that names it.
    const QString text = home.path(QStringLiteral("notes.txt"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    const ToolRun warned = run({QStringLiteral("import"), album, photos[0], text});
    EXPECT_EQ(warned.code, 0);
    // The warning names the offending path, and the import still succeeds.
    EXPECT_TRUE(warned.err.contains(text + QStringLiteral(": The file is not a picture")))
        << warned.err.toStdString();
    // The text file is counted among the imported pictures, 2 of 2, with one of them stored with a
    // warning.
    EXPECT_TRUE(warned.out.contains(QStringLiteral("Imported 2 of 2 pictures into ") + album +
                                    QStringLiteral(" (1 stored with a warning).")))
        << warned.out.toStdString();

    // An album the user made read-only stays as it is.
    QFile::setPermissions(album, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const QByteArray before = digest(album);
    const ToolRun refused = run({QStringLiteral("import"), album, photos[1]});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("Permission denied")))
        << refused.err.toStdString();
    EXPECT_EQ(digest(album), before);
    EXPECT_EQ(QFileInfo(album).permissions() & QFile::WriteOwner, 0);
}

} // namespace
