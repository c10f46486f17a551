/*
 * Runs AppSetup::run against a fake home inside a QTemporaryDir and checks the files, symbolic
 * link and registry values it leaves behind. SetUp fills an installed-data folder with a small set
 * of files. Each test then changes the installed data, the user's files or the registry before or
 * between runs. It compares the outcome by contents through readFile, registryValue and snapshot.
 * The last test checks how AppSetup::Paths::fromEnvironment and the DataPaths functions derive
 * paths from environment variables.
 */
#include <platform/AppSetup.h>
#include <platform/DataPaths.h>
#include <platform/RegistryStore.h>
#include <testsupport/EnvironmentGuard.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using picbook::AppSetup;
using picbook::RegistryStore;
using picbook::RegRoot;
using picbook::testing::EnvironmentGuard;

namespace {

// ASSERT_TRUE returns from this helper only, so a failed open marks the test failed but the caller
// carries on.
void writeFile(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString &path) {
    QFile f(path);
    // The marker keeps a missing file apart from an empty one in the comparisons.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class AppSetupTest : public ::testing::Test {
protected:
    QTemporaryDir home;
    AppSetup::Paths paths;

    void SetUp() override {
        paths.installedDataDir = home.filePath(QStringLiteral("usr/share/picbook"));
        // Given with a trailing slash; the tests expect the registered AppSetupPath as
        // QDir::cleanPath of it plus one '/'.
        paths.appDataDir = home.filePath(QStringLiteral(".local/share/brightwing/picbook/"));
        paths.profilePath = home.filePath(QStringLiteral(".config/brightwing/picbook.ini"));
        paths.picturesDir = home.filePath(QStringLiteral("Pictures"));
        paths.registryPath = home.filePath(QStringLiteral(".config/brightwing/registry.ini"));
        const QString data = paths.installedDataDir + u'/';
        writeFile(data + QStringLiteral("SysPic.Dll"), "template");
        writeFile(data + QStringLiteral("TIPOFDAY.TXT"), "tip one\ntip two\n");
        writeFile(data + QStringLiteral("help/index.html"), "<html>help</html>");
        writeFile(data + QStringLiteral("help/img/toolbar.png"), "png");
        writeFile(data + QStringLiteral("cover2.gif"), "GIF89a");
        // The installed picbook.ini is the template every profile check compares against.
        writeFile(data + QStringLiteral("picbook.ini"), "[Stop]\nStopTime=5\n");
    }

    // Reads through a fresh RegistryStore each time, so every call sees the file as it is on disk
    // now.
    [[nodiscard]] std::optional<QString> registryValue(const QString &name) const {
        return RegistryStore(paths.registryPath)
            .readValue(RegRoot::LocalMachine, AppSetup::productKey(), name);
    }

    // Every entry under the temporary home with its contents (or link target).
    [[nodiscard]] QMap<QString, QByteArray> snapshot() const {
        QMap<QString, QByteArray> all;
        // Hidden makes dot folders such as .config and .local part of the snapshot.
        QDirIterator it(home.path(),
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            // A link is recorded by its target, not followed, so a changed target shows up as a
            // difference.
            all.insert(info.filePath(), info.isSymLink() ? info.symLinkTarget().toUtf8()
                                        : info.isFile()  ? readFile(info.filePath())
                                                         : QByteArray("<dir>"));
        }
        return all;
    }
};

TEST_F(AppSetupTest, FirstStartInstallsForTheUser) {
    QString error;
    ASSERT_TRUE(AppSetup::run(paths, &error)) << error.toStdString();

    const QString app = QDir::cleanPath(paths.appDataDir) + u'/';
    EXPECT_EQ(registryValue(QStringLiteral("AppSetupPath")), app);
    EXPECT_EQ(registryValue(QStringLiteral("ProfileName")), paths.profilePath);
    EXPECT_EQ(readFile(app + QStringLiteral("SysPic.Dll")), "template");
    EXPECT_EQ(readFile(app + QStringLiteral("TIPOFDAY.TXT")), "tip one\ntip two\n");
    EXPECT_EQ(readFile(app + QStringLiteral("help/img/toolbar.png")), "png");
    EXPECT_EQ(readFile(app + QStringLiteral("cover2.gif")), "GIF89a");
    // cover.gif is not among the installed files yet, so only cover2.gif can appear.
    EXPECT_FALSE(QFileInfo::exists(app + QStringLiteral("cover.gif")));
    EXPECT_EQ(readFile(paths.profilePath), "[Stop]\nStopTime=5\n");
    EXPECT_TRUE(QFileInfo(app + QStringLiteral("My Picbook")).isDir());
    // The Pictures entry must be a link resolving to the same folder as the one in the app data
    // folder.
    const QFileInfo link(paths.picturesDir + QStringLiteral("/My Picbook"));
    EXPECT_TRUE(link.isSymLink());
    EXPECT_EQ(link.canonicalFilePath(),
              QFileInfo(app + QStringLiteral("My Picbook")).canonicalFilePath());
}

TEST_F(AppSetupTest, SecondRunChangesNothing) {
    ASSERT_TRUE(AppSetup::run(paths));
    // Later changes to the installed data must not reach a set-up user.
    writeFile(paths.installedDataDir + QStringLiteral("/TIPOFDAY.TXT"), "new tips\n");
    writeFile(paths.installedDataDir + QStringLiteral("/cover.gif"), "GIF89a");
    // The snapshot is taken after the installed data changed, so any copy made by the second run
    // would differ from it.
    const auto before = snapshot();
    ASSERT_TRUE(AppSetup::run(paths));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(AppSetupTest, LaterStartRestoresADeletedProfileOnly) {
    ASSERT_TRUE(AppSetup::run(paths));
    // Removing both files shows the split: the profile is recreated from the template, the tip
    // file is not copied again.
    QFile::remove(paths.profilePath);
    QFile::remove(QDir::cleanPath(paths.appDataDir) + QStringLiteral("/TIPOFDAY.TXT"));
    ASSERT_TRUE(AppSetup::run(paths));
    EXPECT_EQ(readFile(paths.profilePath), "[Stop]\nStopTime=5\n");
    EXPECT_FALSE(
        QFileInfo::exists(QDir::cleanPath(paths.appDataDir) + QStringLiteral("/TIPOFDAY.TXT")));
}

TEST_F(AppSetupTest, NeverReplacesTheUsersFiles) {
    const QString app = QDir::cleanPath(paths.appDataDir) + u'/';
    writeFile(paths.profilePath, "[Stop]\nStopTime=12\n");
    writeFile(app + QStringLiteral("TIPOFDAY.TXT"), "my own tips\n");
    // A plain file where the link would go must survive; SysPic.Dll still arrives, so the run went
    // on past it.
    writeFile(paths.picturesDir + QStringLiteral("/My Picbook"), "a file of the user");

    ASSERT_TRUE(AppSetup::run(paths));
    EXPECT_EQ(readFile(paths.profilePath), "[Stop]\nStopTime=12\n");
    EXPECT_EQ(readFile(app + QStringLiteral("TIPOFDAY.TXT")), "my own tips\n");
    EXPECT_EQ(readFile(paths.picturesDir + QStringLiteral("/My Picbook")), "a file of the user");
    EXPECT_EQ(readFile(app + QStringLiteral("SysPic.Dll")), "template");
}

TEST_F(AppSetupTest, KeepsARegisteredProfileName) {
    const QString own = home.filePath(QStringLiteral("elsewhere/mine.ini"));
    // A ProfileName registered before the first run points elsewhere; the template goes there and
    // the default profile path is never created.
    ASSERT_TRUE(RegistryStore(paths.registryPath)
                    .writeValue(RegRoot::LocalMachine, AppSetup::productKey(),
                                QStringLiteral("ProfileName"), own));
    ASSERT_TRUE(AppSetup::run(paths));
    EXPECT_EQ(registryValue(QStringLiteral("ProfileName")), own);
    EXPECT_EQ(readFile(own), "[Stop]\nStopTime=5\n");
    EXPECT_FALSE(QFileInfo::exists(paths.profilePath));
}

TEST_F(AppSetupTest, FailureIsReportedAndRetriedNextStart) {
    QFile::remove(paths.installedDataDir + QStringLiteral("/SysPic.Dll"));
    QString error;
    EXPECT_FALSE(AppSetup::run(paths, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("SysPic.Dll"))) << error.toStdString();
    // AppSetupPath stays unset after a failure, which is what lets the second run below do the
    // whole setup again.
    EXPECT_EQ(registryValue(QStringLiteral("AppSetupPath")), std::nullopt);

    writeFile(paths.installedDataDir + QStringLiteral("/SysPic.Dll"), "template");
    EXPECT_TRUE(AppSetup::run(paths, &error)) << error.toStdString();
    EXPECT_TRUE(registryValue(QStringLiteral("AppSetupPath")).has_value());
}

TEST_F(AppSetupTest, MissingInstalledDataIsAnError) {
    paths.installedDataDir = home.filePath(QStringLiteral("nowhere"));
    QString error;
    EXPECT_FALSE(AppSetup::run(paths, &error));
    EXPECT_FALSE(error.isEmpty());
    // No registry file at all: the run fails before writing anything.
    EXPECT_FALSE(QFileInfo::exists(paths.registryPath));
}

TEST_F(AppSetupTest, PathsFollowTheEnvironment) {
    const QString h = home.path();
    EnvironmentGuard homeVar("HOME", h);
    EnvironmentGuard config("XDG_CONFIG_HOME", h + QStringLiteral("/cfg"));
    // A relative XDG_DATA_HOME is ignored, so appDataDir falls back to HOME/.local/share.
    EnvironmentGuard data("XDG_DATA_HOME", QStringLiteral("relative/is/ignored"));
    EnvironmentGuard registry("PICBOOK_REGISTRY", h + QStringLiteral("/reg.ini"));
    EnvironmentGuard installed("PICBOOK_DATA_DIR", h + QStringLiteral("/usr/share/picbook"));
    // $HOME in user-dirs.dirs must be expanded against HOME, giving h/Bilder; the comment line is
    // skipped.
    writeFile(h + QStringLiteral("/cfg/user-dirs.dirs"),
              "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");

    const auto p = AppSetup::Paths::fromEnvironment();
    EXPECT_EQ(p.profilePath, h + QStringLiteral("/cfg/brightwing/picbook.ini"));
    EXPECT_EQ(p.appDataDir, h + QStringLiteral("/.local/share/brightwing/picbook/"));
    EXPECT_EQ(p.registryPath, h + QStringLiteral("/reg.ini"));
    EXPECT_EQ(p.installedDataDir, h + QStringLiteral("/usr/share/picbook"));
    EXPECT_EQ(p.picturesDir, h + QStringLiteral("/Bilder"));

    // An empty PICBOOK_REGISTRY counts as unset, so the registry goes under XDG_CONFIG_HOME.
    EnvironmentGuard noRegistry("PICBOOK_REGISTRY", QString());
    EXPECT_EQ(picbook::registryPath(), h + QStringLiteral("/cfg/brightwing/registry.ini"));
    // Without user-dirs.dirs the pictures folder defaults to HOME/Pictures.
    QFile::remove(h + QStringLiteral("/cfg/user-dirs.dirs"));
    EXPECT_EQ(picbook::picturesDir(), h + QStringLiteral("/Pictures"));
}

} // namespace
