// picbook-album import killed, or its file calls failed, at each of its
// writes, syncs, renames and unlinks (a preloaded library stands between the
// tool, SQLite and the system). Whatever happens, the user's album is the
// one from before or the one with all the new pictures, never damaged, the
// next run lists it and cleans up after the dead one, and a failure names
// the system's reason.
#include <albumstore/AlbumDatabasePassword.h>
#include <albumstore/Connection.h>
#include <albumstore/ConnectionString.h>
#include <platform/TempDir.h>
#include <testsupport/AlbumMaker.h>
#include <testsupport/HermeticHome.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <cstring>
#include <gtest/gtest.h>
#include <iostream>
#include <random>

namespace {

using picbook::testing::AlbumMaker;
using picbook::testing::HermeticHome;

// Under AddressSanitizer every run of the tool takes several times as long;
// a quarter of the points, still spread over the whole run, keeps that build
// quick. The normal build tries them all.
#if defined(__SANITIZE_ADDRESS__)
constexpr long PointDivisor = 4;
#else
constexpr long PointDivisor = 1;
#endif

struct Scenario {
    const char *name;
    const char *action; // kill, EIO or ENOSPC
    const char *only;   // "" (every call), "write" or "sync"
    int largeBlobs;     // 4 MiB pictures already in the album
    int maxPoints;      // points tried, evenly spread over all calls
};

std::ostream &operator<<(std::ostream &out, const Scenario &s) {
    return out << s.name;
}

struct ToolRun {
    bool crashed = false;
    int code = -1;
    QString out;
    QString err;
};

QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class AlbumToolFaultTest : public ::testing::TestWithParam<Scenario> {
protected:
    void SetUp() override {
        env = QProcessEnvironment::systemEnvironment();
        for (const QString &variable : home.environment())
            env.insert(variable.section(QLatin1Char('='), 0, 0),
                       variable.section(QLatin1Char('='), 1));
        // The preloaded library comes before the sanitizer's runtime in
        // sanitized builds; that order is what this test wants.
        env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) +
                                                       QStringLiteral(":verify_asan_link_order=0"));
        for (int i = 0; i < 3; ++i) {
            QImage image(300 + 20 * i, 200, QImage::Format_RGB32);
            image.fill(qRgb(60 * i, 120, 200));
            const QString path = home.path(QStringLiteral("new%1.png").arg(i));
            ASSERT_TRUE(image.save(path));
            photos << path;
        }
        album = home.path(QStringLiteral("album.pbk"));
    }

    ToolRun run(const QStringList &args, const QProcessEnvironment &environment) {
        QProcess p;
        p.setProcessEnvironment(environment);
        p.start(QStringLiteral(PICBOOK_ALBUM_TOOL), args);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitStatus() == QProcess::CrashExit, p.exitCode(),
                QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    ToolRun import(const QProcessEnvironment &environment) {
        return run(QStringList{QStringLiteral("import"), album} + photos, environment);
    }

    QProcessEnvironment faulty(long at) const {
        QProcessEnvironment e = env;
        e.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(PICBOOK_IOFAULT_LIB));
        e.insert(QStringLiteral("PICBOOK_IOFAULT_ACTION"), QString::fromLatin1(GetParam().action));
        e.insert(QStringLiteral("PICBOOK_IOFAULT_ONLY"), QString::fromLatin1(GetParam().only));
        if (at > 0)
            e.insert(QStringLiteral("PICBOOK_IOFAULT_AT"), QString::number(at));
        return e;
    }

    // Pictures in the album's library and play order; -1 when it does not
    // open or fails the engine's integrity check.
    std::pair<qint64, qint64> contents() const {
        picbook::db::Connection cn;
        if (!cn.open(picbook::db::albumConnectionString(album, picbook::albumDatabasePassword())))
            return {-1, -1};
        const auto verdict = cn.scalar(QStringLiteral("pragma integrity_check"));
        if (!verdict || verdict->toString() != QLatin1String("ok"))
            return {-1, -1};
        const auto library = cn.scalar(QStringLiteral("select count(*) from pic_Library"));
        const auto order = cn.scalar(QStringLiteral("select count(*) from pic_Sequance"));
        return {library ? library->toLongLong() : -1, order ? order->toLongLong() : -1};
    }

    // What is left in the private temporary folder and beside the album.
    QStringList leftovers() const {
        QStringList left = QDir(picbook::privateTempDir()).entryList(QDir::Files | QDir::Hidden);
        for (const QString &name : QDir(home.root()).entryList(QDir::Files | QDir::Hidden))
            if (name.startsWith(QStringLiteral(".album.pbk.saving-")))
                left << name;
        return left;
    }

    HermeticHome home;
    QProcessEnvironment env;
    QStringList photos;
    QString album;
};

TEST_P(AlbumToolFaultTest, TheAlbumIsOldOrCompleteAfterEveryFault) {
    const Scenario &s = GetParam();
    ASSERT_EQ(
        run({QStringLiteral("new"), album, QStringLiteral("--title"), QStringLiteral("Faults")},
            env)
            .code,
        0);
    if (s.largeBlobs > 0) {
        // A large album: the working copy and the save each move tens of MiB.
        std::mt19937 gen(5);
        QByteArray bytes(4 << 20, Qt::Uninitialized);
        AlbumMaker maker(home.path(QStringLiteral("large.pbk")));
        for (int i = 0; i < s.largeBlobs; ++i) {
            for (char &c : bytes)
                c = char(gen());
            maker.addSequence(i, maker.addPictureBytes(bytes, QStringLiteral("noise%1").arg(i)));
        }
        maker.close();
        QFile::remove(album);
        ASSERT_TRUE(QFile::copy(home.path(QStringLiteral("large.pbk")), album));
    }
    const QByteArray before = readAll(album);
    const auto [libraryBefore, orderBefore] = contents();
    ASSERT_GE(libraryBefore, 0);
    const qint64 added = photos.size();

    // A run without a fault counts the calls.
    const QString countFile = home.path(QStringLiteral("calls"));
    QProcessEnvironment counting = faulty(0);
    counting.insert(QStringLiteral("PICBOOK_IOFAULT_COUNT"), countFile);
    const ToolRun clean = import(counting);
    ASSERT_EQ(clean.code, 0) << clean.err.toStdString();
    const long calls = QString::fromLatin1(readAll(countFile)).trimmed().toLong();
    ASSERT_GT(calls, 0);
    ASSERT_EQ(contents(), std::make_pair(libraryBefore + added, orderBefore + added));

    const QString reason =
        QString::fromLocal8Bit(std::strerror(std::strcmp(s.action, "ENOSPC") == 0 ? ENOSPC : EIO));
    const long points = std::min<long>(calls, s.maxPoints) / PointDivisor;
    int survived = 0;
    int failedWithReason = 0;
    for (long i = 0; i < points; ++i) {
        const long at = 1 + i * calls / points;
        SCOPED_TRACE(at);
        QFile::remove(album);
        {
            QFile f(album);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(before);
        }
        const ToolRun faulted = import(faulty(at));
        const bool killed = std::strcmp(s.action, "kill") == 0;
        bool ok = true;
        if (killed) {
            EXPECT_TRUE(faulted.crashed) << "no call " << at << " to kill at";
        } else if (faulted.code != 0) {
            // The system's reason, not only the engine's.
            const bool named = faulted.err.contains(reason) &&
                               faulted.err.contains(QStringLiteral(" was left as it was."));
            EXPECT_TRUE(named) << faulted.err.toStdString();
            ok = ok && named;
            failedWithReason += named ? 1 : 0;
        }
        const auto after = contents();
        const bool old = readAll(album) == before;
        const bool complete = after == std::make_pair(libraryBefore + added, orderBefore + added);
        EXPECT_TRUE(old || complete) << "library " << after.first << ", order " << after.second;
        ok = ok && (old || complete);

        // The next run works and cleans up after the dead one.
        const ToolRun listed = run({QStringLiteral("list"), album}, env);
        EXPECT_EQ(listed.code, 0) << listed.err.toStdString();
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
        ok = ok && listed.code == 0 && leftovers().isEmpty();
        survived += ok ? 1 : 0;
    }
    std::cout << "[ points ] " << s.name << ": " << calls << " calls, " << points
              << " points tried, " << survived << " survived";
    if (std::strcmp(s.action, "kill") != 0)
        std::cout << ", " << failedWithReason << " failed with the system's reason";
    std::cout << std::endl;
    EXPECT_EQ(survived, points);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, AlbumToolFaultTest,
    ::testing::Values(Scenario{"KillDuringImport", "kill", "", 0, 40},
                      Scenario{"KillDuringSaveOfLargeAlbum", "kill", "", 6, 30},
                      Scenario{"IoErrorAtEachWriteAndSync", "EIO", "", 0, 200},
                      Scenario{"DiskFullAtEachWrite", "ENOSPC", "write", 0, 200}),
    [](const ::testing::TestParamInfo<Scenario> &param) { return std::string(param.param.name); });

} // namespace
