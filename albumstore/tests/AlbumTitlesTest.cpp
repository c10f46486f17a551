/*
 * Tests reading album titles without changing the file, and the cache and folder listing built on
 * that. readAlbumTitle returns the title, returns an empty string for a null title, and returns
 * std::nullopt for a missing file, a non-album file or an album under another password.
 * AlbumTitleCache reads a file again only when its modification time or size changes, counted by
 * reads(). listAlbumFiles returns .pbk files in any letter case, skipping hidden files and
 * folders.
 */
#include <albumstore/AlbumTitles.h>
#include <albumstore/Connection.h>
#include <testsupport/TestFiles.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utime.h>

using namespace picbook;
using namespace picbook::testing;

namespace {

// Passing an empty QVariant binds SQL NULL, which gives the untitled case.
void setTitle(const QString &path, const QVariant &title) {
    db::Connection c;
    ASSERT_TRUE(c.open(testConnectionString(path)));
    ASSERT_TRUE(c.execute(QStringLiteral("update setting set Title=?"), {title}));
}

TEST(AlbumTitles, ReadInPlaceWithoutWritingOrTrusting) {
    QTemporaryDir dir;
    const QString album = makeAlbum(dir, QStringLiteral("trip.pbk"));
    setTitle(album, QStringLiteral("Summer"));
    const QString untitled = makeAlbum(dir, QStringLiteral("untitled.pbk"));
    setTitle(untitled, QVariant());
    // foreign is a real album made under the password other, so only the password differs.
    const QString foreign = makeAlbum(dir, QStringLiteral("foreign.pbk"), QStringLiteral("other"));
    const QString text = writeFile(dir, QStringLiteral("text.pbk"), "no album\n");

    const QByteArray before = readFile(album);
    EXPECT_EQ(readAlbumTitle(album, TestDatabasePassword), QStringLiteral("Summer"));
    EXPECT_EQ(readFile(album), before); // nothing written
    EXPECT_FALSE(QFile::exists(album + QStringLiteral("-journal")));
    EXPECT_EQ(readAlbumTitle(untitled, TestDatabasePassword), QString());
    EXPECT_EQ(readAlbumTitle(foreign, TestDatabasePassword), std::nullopt);
    EXPECT_EQ(readAlbumTitle(text, TestDatabasePassword), std::nullopt);
    EXPECT_EQ(readAlbumTitle(dir.filePath(QStringLiteral("none.pbk")), TestDatabasePassword),
              std::nullopt);
}

TEST(AlbumTitles, CacheLooksAgainOnlyWhenTheFileChanged) {
    QTemporaryDir dir;
    const QString album = makeAlbum(dir, QStringLiteral("trip.pbk"));
    setTitle(album, QStringLiteral("Summer"));
    AlbumTitleCache cache(TestDatabasePassword);
    EXPECT_EQ(cache.title(album), QStringLiteral("Summer"));
    EXPECT_EQ(cache.title(album), QStringLiteral("Summer"));
    // The second call is served from the cache, so only one read is counted.
    EXPECT_EQ(cache.reads(), 1);

    setTitle(album, QStringLiteral("Winter"));
    // The same second and size are possible: the modification time is taken
    // to the nanosecond, and here it is set apart on purpose.
    struct utimbuf times {
        // utimbuf holds the access time, then the modification time, in seconds.
        1'000'000, 2'000'000
    };
    ASSERT_EQ(::utime(QFile::encodeName(album).constData(), &times), 0);
    EXPECT_EQ(cache.title(album), QStringLiteral("Winter"));
    EXPECT_EQ(cache.reads(), 2);
    // Unlike readAlbumTitle, the cache gives an empty string rather than nullopt for a missing
    // file.
    EXPECT_EQ(cache.title(dir.filePath(QStringLiteral("gone.pbk"))), QString());
}

TEST(AlbumTitles, ListsAlbumFilesInAnyCaseButNotHiddenOnesOrFolders) {
    QTemporaryDir dir;
    // pbk with no dot and notes.txt lack the extension; .hidden.pbk is hidden; the folder
    // folder.pbk is made next.
    for (const char *name : {"b.pbk", "A.PBK", "c.Pbk", ".hidden.pbk", "notes.txt", "pbk"})
        writeFile(dir, QString::fromLatin1(name), "x");
    QDir(dir.path()).mkdir(QStringLiteral("folder.pbk"));
    EXPECT_EQ(
        listAlbumFiles(dir.path()),
        (QStringList{QStringLiteral("A.PBK"), QStringLiteral("b.pbk"), QStringLiteral("c.Pbk")}));
    // A missing folder and an empty path both give an empty list rather than an error.
    EXPECT_TRUE(listAlbumFiles(dir.filePath(QStringLiteral("missing"))).isEmpty());
    EXPECT_TRUE(listAlbumFiles(QString()).isEmpty());
}

} // namespace
