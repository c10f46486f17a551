#include <testsupport/TestFiles.h>

#include <QDir>
#include <QFile>
#include <albumstore/FileCopy.h>
#include <gtest/gtest.h>
#include <sys/file.h>

using namespace picbook;
using namespace picbook::testing;
using namespace Qt::StringLiterals;

namespace {

TEST(AlbumFileCopy, ReplacesWholeKeepingModeAndFollowingLinks) {
    QTemporaryDir dir;
    const QString source = writeFile(dir, u"new"_s, "short");
    const QString target = writeFile(dir, u"target"_s, "a much longer old content");
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    const QFile::Permissions mode = QFile::permissions(target);
    QFile::link(target, dir.filePath(u"link"_s));

    QString error;
    ASSERT_TRUE(replaceFileAtomically(source, dir.filePath(u"link"_s), &error))
        << error.toStdString();
    EXPECT_EQ(readFile(target), QByteArray("short"));
    EXPECT_TRUE(QFileInfo(dir.filePath(u"link"_s)).isSymLink());
    EXPECT_EQ(QFile::permissions(target), mode);
}

TEST(AlbumFileCopy, FailuresLeaveTheTargetAlone) {
    QTemporaryDir dir;
    const QString target = writeFile(dir, u"target"_s, "old");
    QString error;
    EXPECT_FALSE(replaceFileAtomically(dir.filePath(u"no-source"_s), target, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile(target), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"target"_s});
}

} // namespace

namespace {

// An album the user made read-only (0444 in a folder the user may write):
// a rename would replace it, since only the folder is asked.
TEST(AlbumFileCopy, AReadOnlyTargetIsRefusedWithTheSystemsReason) {
    QTemporaryDir dir;
    const QString source = writeFile(dir, u"new"_s, "new album");
    const QString target = writeFile(dir, u"album.pbk"_s, "old album");
    QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    QString error;
    EXPECT_FALSE(replaceFileAtomically(source, target, &error));
    EXPECT_TRUE(error.contains(u"Permission denied"_s)) << error.toStdString();
    EXPECT_EQ(readFile(target), QByteArray("old album"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{u"album.pbk"_s, u"new"_s}));
}

// A save killed half-way leaves ".NAME.saving-XXXXXX"; the next save (or
// open) removes such files, but only those of this album that look like a
// save of ours and that nobody holds.
TEST(AlbumFileCopy, LeftoversOfAKilledSaveGoAtTheNextSave) {
    QTemporaryDir dir;
    const QString source = writeFile(dir, u"new"_s, "new album");
    const QString target = writeFile(dir, u"album.pbk"_s, "old album");
    QByteArray albumStart("SQLite format 3\0", 16);
    albumStart += QByteArray(52, '\0') + QByteArray("PBK1", 4) + QByteArray(100, 'x');
    QByteArray otherStart("SQLite format 3\0", 16);
    otherStart += QByteArray(52, '\0') + QByteArray("ABCD", 4) + QByteArray(100, 'x');
    writeFile(dir, u".album.pbk.saving-a1B2c3"_s, albumStart); // ours, cut off
    writeFile(dir, u".album.pbk.saving-000000"_s, "");         // ours, killed at once
    writeFile(dir, u".album.pbk.saving-Held01"_s, albumStart); // a save in progress
    writeFile(dir, u".album.pbk.saving-zzzzzz"_s, otherStart); // another program's
    writeFile(dir, u".album.pbk.saving-toolong1"_s, "");       // not our pattern
    writeFile(dir, u".other.pbk.saving-a1B2c3"_s, "");         // another album's
    QFile held(dir.filePath(u".album.pbk.saving-Held01"_s));
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    ASSERT_EQ(::flock(held.handle(), LOCK_SH), 0);

    QString error;
    ASSERT_TRUE(replaceFileAtomically(source, target, &error)) << error.toStdString();
    EXPECT_EQ(readFile(target), QByteArray("new album"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{u".album.pbk.saving-Held01"_s, u".album.pbk.saving-toolong1"_s,
                           u".album.pbk.saving-zzzzzz"_s, u".other.pbk.saving-a1B2c3"_s,
                           u"album.pbk"_s, u"new"_s}));
    held.close();
    EXPECT_EQ(removeLeftoverSaves(target), 1);
}

} // namespace
