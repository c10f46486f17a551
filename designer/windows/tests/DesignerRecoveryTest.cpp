// Unsaved work survives a designer that is killed: a real designer process
// opens an album, its working copy changes, the process is killed; the next
// start offers the work back.
#include "DesignerWindowsKit.h"

#include <albumstore/Connection.h>
#include <albumstore/ConnectionString.h>
#include <platform/TempDir.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>

namespace picbook::designer {
namespace {

class DesignerRecovery : public ::testing::Test {
protected:
    void SetUp() override {
        album = d.makeAlbum(QStringLiteral("trip.pbk"), QStringLiteral("Summer"));
        // A designer, as the user starts it on the album, killed after an edit.
        QProcess designer;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &v : d.home.environment())
            env.insert(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        designer.setProcessEnvironment(env);
        designer.start(QStringLiteral(SNAPFOLIO_DESIGNER_PATH), {album});
        ASSERT_TRUE(designer.waitForStarted(10'000));
        const QString folder = d.app->unsaved().folder();
        QString copy;
        QElapsedTimer timer;
        timer.start();
        while (copy.isEmpty() && timer.elapsed() < 30'000) {
            const QStringList notes = QDir(folder).entryList({QStringLiteral("*.PB!!!.note")});
            if (!notes.isEmpty())
                copy = folder + notes.first().chopped(5);
            else
                QThread::msleep(50);
        }
        ASSERT_FALSE(copy.isEmpty()) << "the designer made no working copy";
        {
            db::Connection cn;
            ASSERT_TRUE(
                cn.open(db::albumConnectionString(copy, testing::installedDatabasePassword())));
            ASSERT_TRUE(cn.execute(QStringLiteral("update setting set Title='Unsaved edit'")));
        }
        ::kill(pid_t(designer.processId()), SIGKILL);
        ASSERT_TRUE(designer.waitForFinished(10'000));
        left = copy;
    }

    testkit::DesignerWindows d;
    QString album;
    QString left;
};

TEST_F(DesignerRecovery, TheNextStartOffersTheWorkBack) {
    d.dialogs.messageAnswers = {MsgResult::Yes};
    ASSERT_TRUE(d.app->start(QString()));
    EXPECT_EQ(d.dialogs.messageTexts(),
              QStringList{QStringLiteral("Recover unsaved changes to trip.pbk?")});
    EXPECT_EQ(d.choosers, 0);
    EXPECT_EQ(d.app->document().OpenedFilePathName(), album);
    EXPECT_EQ(d.app->document().curMode(), AlbumDocument::HasFile);
    EXPECT_TRUE(d.app->document().isChanged());
    EXPECT_EQ(d.app->albums().workingCopyPath(), left);
    EXPECT_EQ(d.app->albums()
                  .connection()
                  .scalar(QStringLiteral("select Title from setting"))
                  ->toString(),
              QStringLiteral("Unsaved edit"));
    // The user's file is as it was until the user saves.
    EXPECT_EQ(d.app->albums().ReadAlbumSetting(album, QStringLiteral("Title")),
              QStringLiteral("Summer"));
    ASSERT_TRUE(d.app->document().Save());
    EXPECT_EQ(d.app->albums().ReadAlbumSetting(album, QStringLiteral("Title")),
              QStringLiteral("Unsaved edit"));
}

TEST_F(DesignerRecovery, DecliningDeletesTheCopy) {
    d.dialogs.messageAnswers = {MsgResult::No};
    ASSERT_TRUE(d.app->start(QString()));
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_FALSE(QFile::exists(left + QStringLiteral(".note")));
    EXPECT_EQ(d.choosers, 1); // then the start goes on as usual
}

TEST_F(DesignerRecovery, OtherProgramsCleanUpLeavesItAlone) {
    // The player and the album tool clean the temporary folder by extension
    // when they end; the designer's copies are not theirs to take.
    snapkit::clsFileAndRegProcess kit;
    kit.ClearFile(privateTempDir(), QStringLiteral("PB!!!"));
    EXPECT_TRUE(QFile::exists(left));
    EXPECT_EQ(d.app->unsaved().recoverable().size(), 1u);
}

} // namespace
} // namespace picbook::designer
