#include <testsupport/TestFiles.h>

#include <QFile>
#include <albumstore/FileCopy.h>
#include <gtest/gtest.h>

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
