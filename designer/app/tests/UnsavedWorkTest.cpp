#include "DesignerTestKit.h"

#include <platform/FileLock.h>

#include <QFile>

namespace picbook::designer {
namespace {

TEST(UnsavedWork, OnlyChangedCopiesNobodyHoldsCanBeRecovered) {
    testkit::Designer d;
    const QString trip = d.makeAlbum(QStringLiteral("trip.pbk"), QStringLiteral("Trip"));
    ASSERT_TRUE(d.document->OpenFile(trip));
    const QString copy = d.albums.workingCopyPath();
    EXPECT_TRUE(copy.startsWith(d.unsaved.folder()));

    // Held by this running designer: not offered, even when changed.
    ASSERT_TRUE(d.albums.connection().execute(QStringLiteral("update setting set Title='W'")));
    EXPECT_TRUE(d.unsaved.recoverable().empty());

    // As if the designer had died: the lock is gone with it.
    d.albums.connection().close();
    const QString left = d.unsaved.folder() + QStringLiteral("left.PB!!!");
    ASSERT_TRUE(QFile::copy(copy, left));
    ASSERT_TRUE(QFile::copy(copy + QStringLiteral(".note"), left + QStringLiteral(".note")));
    const auto found = d.unsaved.recoverable();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].copy, left);
    EXPECT_EQ(found[0].albumPath, trip);
    EXPECT_EQ(UnsavedWork::question(found[0]),
              QStringLiteral("Recover unsaved changes to trip.pbk?"));
    EXPECT_EQ(UnsavedWork::question({left, QString()}),
              QStringLiteral("Recover unsaved changes to a new album?"));

    // Saved since (the note follows): nothing to recover, and clean-up takes it.
    d.unsaved.noteSaved(left, trip);
    EXPECT_TRUE(d.unsaved.recoverable().empty());
    EXPECT_EQ(d.unsaved.clearUnrecoverable(), 1);
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_TRUE(QFile::exists(copy)); // still held by this designer
}

TEST(UnsavedWork, DiscardDeletesTheCopyItsJournalAndItsNote) {
    testkit::Designer d;
    QDir().mkpath(d.unsaved.folder());
    const QString left = d.unsaved.folder() + QStringLiteral("x.PB!!!");
    for (const QString &suffix : {QString(), QStringLiteral("-journal"), QStringLiteral(".note")})
        QFile(left + suffix).open(QIODevice::WriteOnly);
    d.unsaved.discard(left);
    EXPECT_TRUE(QDir(d.unsaved.folder()).entryList(QDir::Files).isEmpty());
}

} // namespace
} // namespace picbook::designer
