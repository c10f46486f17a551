/*
 * Runs the showcaster program as a screen saver inside a window on a private Xvfb server, then
 * checks what it draws and how it ends. SetUp points the XDG directories and a registry file into
 * a hermetic home, writes a fast blend profile, builds a two-photo album and records its path in
 * the registry. Each test then creates a host window, starts the program with a bare environment
 * through startBare, and polls the window with waitUntilFilled. It then ends the program by
 * destroying the window or by sending SIGTERM. Every test skips when Xvfb is not installed.
 */
#include <testsupport/AlbumMaker.h>
#include <testsupport/HermeticHome.h>
#include <testsupport/TestImages.h>

#include <platform/AppSetup.h>
#include <platform/DataPaths.h>
#include <platform/ProfileFile.h>
#include <platform/RegistryStore.h>
#include <platform/TempDir.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

using namespace picbook;
using namespace picbook::testing;

namespace {

// Opaque ARGB colour of every photo; it is compared with captured pixels only after its alpha byte
// is masked off.
constexpr QRgb kPhoto = 0xFFC04020u;     // the album's photos
// Background pixel of the host window; while any pixel still has this value, the saver has not
// covered the whole window.
constexpr quint32 kHostPixel = 0x00FF00; // the host window before the saver draws

// An X server of our own for the test (Xvfb), and a connection to it.
class XServer {
public:
    // Every failure (no Xvfb, no pipe, no display number, failed connect) leaves m_connection
    // null, so ok() is the one check callers need.
    XServer() {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            return;
        // With -displayfd, Xvfb chooses a free display itself and writes its number, ended by a
        // newline, to the given descriptor; this pipe carries that number back.
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        m_process.setProgram(QStringLiteral("Xvfb"));
        m_process.setArguments({QStringLiteral("-displayfd"), QString::number(fds[1]),
                                QStringLiteral("-screen"), QStringLiteral("0"),
                                QStringLiteral("800x600x24"), QStringLiteral("-nolisten"),
                                QStringLiteral("tcp")});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Only the write end is meant for the child, so the child closes its copy of the read end.
        m_process.setChildProcessModifier([fds] { ::close(fds[0]); });
        m_process.start();
        ::close(fds[1]);
        QByteArray number;
        char c = 0;
        // Reads byte by byte up to the newline, so "99\n" gives display ":99". Because the write
        // end was closed here after start, an Xvfb that exits without writing ends the read with
        // end of file instead of blocking it.
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        // Nothing was written, so the server cannot be used; ok() stays false and SetUp skips.
        if (number.isEmpty())
            return;
        m_display = QStringLiteral(":") + QString::fromLatin1(number);
        m_connection = xcb_connect(m_display.toLatin1().constData(), nullptr);
        // xcb_connect hands back a connection object even when it fails, so the error flag is what
        // decides.
        if (xcb_connection_has_error(m_connection))
            m_connection = nullptr;
    }
    // Disconnects before stopping Xvfb, then waits up to 5 s for it to exit.
    ~XServer() {
        if (m_connection)
            xcb_disconnect(m_connection);
        m_process.terminate();
        m_process.waitForFinished(5000);
    }
    [[nodiscard]] bool ok() const { return m_connection != nullptr; }
    [[nodiscard]] QString display() const { return m_display; }

    // A mapped window of the given size on the root window, filled green.
    xcb_window_t createWindow(QSize size) {
        // Uses the first screen, the only one Xvfb is started with.
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const xcb_window_t window = xcb_generate_id(m_connection);
        // Values follow the order of the mask bits: back pixel before override-redirect.
        // Override-redirect keeps a window manager from moving or decorating the window.
        const uint32_t values[] = {kHostPixel, 1}; // background, override-redirect
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0,
                          uint16_t(size.width()), uint16_t(size.height()), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(m_connection, window);
        // Flushes so the window exists on the server before its id is handed to the saver.
        xcb_flush(m_connection);
        return window;
    }
    void destroyWindow(xcb_window_t window) {
        xcb_destroy_window(m_connection, window);
        xcb_flush(m_connection);
    }
    // The window's pixels as 0xRRGGBB, children included.
    std::vector<quint32> pixels(xcb_window_t window, QSize size) {
        // Reads a Z-pixmap with all planes. On this 24-bit screen each pixel arrives as 4 bytes,
        // hence the division by 4 below. A null reply gives an empty vector, which waitUntilFilled
        // never counts as filled.
        xcb_get_image_reply_t *reply =
            xcb_get_image_reply(m_connection,
                                xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                              uint16_t(size.width()), uint16_t(size.height()), ~0u),
                                nullptr);
        std::vector<quint32> out;
        if (!reply)
            return out;
        const auto *data = reinterpret_cast<const quint32 *>(xcb_get_image_data(reply));
        out.assign(data, data + xcb_get_image_data_length(reply) / 4);
        // xcb allocates the reply with malloc, and the caller must free it.
        std::free(reply);
        // Drops the unused top byte so the values compare directly with 0xRRGGBB constants.
        for (quint32 &p : out)
            p &= 0xFFFFFF;
        return out;
    }

private:
    QProcess m_process;
    QString m_display;
    xcb_connection_t *m_connection = nullptr;
};

class ScreenSaverHost : public ::testing::Test {
protected:
    void SetUp() override {
        if (!x.ok())
            GTEST_SKIP() << "no Xvfb to draw into";
        // A settings store in the home alone: the MATE saver passes no more.
        registryFile = home.root() + QStringLiteral("/.config/brightwing/registry.ini");
        // startBare never passes this variable to the child, so it is cleared here as well.
        qunsetenv("PICBOOK_REGISTRY");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.root() + QStringLiteral("/.config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.root() + QStringLiteral("/.local/share")));
        qputenv("XDG_STATE_HOME", QFile::encodeName(home.root() + QStringLiteral("/.local/state")));
        // Runs after the XDG variables are set, so it works inside the hermetic directories.
        ASSERT_TRUE(AppSetup::run());
        // A fast show: a short blend between the photos, no pause to wait for.
        for (const auto &[section, key, value] :
             {std::tuple{"Effect", "EffectNumber", "1"},
              {"Effect", "Percent_1", "100"},
              {"Effect", "Effect_1", "Blend"},
              {"Blend", "BlendTimes(How many loop times to finish?)", "4"},
              {"Stop", "StopTime", "0"}})
            ASSERT_TRUE(ProfileFile::writeValue(profilePath(), QString::fromLatin1(section),
                                                QString::fromLatin1(key),
                                                QString::fromLatin1(value)));
        album = home.path(QStringLiteral("saver.pbk"));
        {
            AlbumMaker maker(album);
            // Two pictures at sequence positions 0 and 1 give the blend something to go between.
            // Both are solid kPhoto.
            for (int i = 0; i < 2; ++i) {
                const qint64 id = maker.addPicture(solidImage({400, 300}, kPhoto),
                                                   QStringLiteral("p%1").arg(i), "PNG");
                maker.addSequence(i, id);
                // A caption the full-screen show would print in white.
                maker.addText(id, {{QStringLiteral("visible"), true},
                                   {QStringLiteral("x_percent"), 1},
                                   {QStringLiteral("y_percent"), 1},
                                   {QStringLiteral("fontsize"), 40},
                                   {QStringLiteral("forecolor"), 0xFFFFFF},
                                   {QStringLiteral("Text"), QStringLiteral("CAPTION")}});
            }
            // Background colour 0 differs from kHostPixel and from the white caption.
            maker.setSetting(QStringLiteral("Backgroundcolor"), 0);
            // Closes the album before the saver is started and opens it.
            maker.close();
        }
        // Neither test passes an album path on the command line, so this value is how the saver
        // finds its album.
        RegistryStore registry(registryFile);
        ASSERT_TRUE(registry.writeValue(RegRoot::LocalMachine,
                                        QStringLiteral("Software\\Brightwing\\Picbook"),
                                        QStringLiteral("ScreenSavePbkFile"), album));
        // The saver's working copies appear here; workingCopies() lists them.
        tempDir = privateTempDir();
    }

    // Starts the saver the way the MATE screen saver does: only these
    // variables in its environment.
    void startBare(const QStringList &arguments, const QString &xscreensaverWindow) {
        // The environment starts empty, so nothing from the test's own environment reaches the
        // child except what is inserted below.
        QProcessEnvironment env;
        env.insert(QStringLiteral("HOME"), home.root());
        // Puts the build directory first, so "showcaster" resolves to the built binary.
        env.insert(QStringLiteral("PATH"),
                   QFileInfo(QStringLiteral(SHOWCASTER_PATH)).absolutePath() +
                       QStringLiteral(":/usr/bin:/bin"));
        env.insert(QStringLiteral("DISPLAY"), x.display());
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("XAUTHORITY"), home.path(QStringLiteral(".Xauthority")));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
        // Not the host's, but the sanitizers' settings of a sanitizer build.
        for (const char *name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
            if (qEnvironmentVariableIsSet(name))
                env.insert(QString::fromLatin1(name), qEnvironmentVariable(name));
        // On X11 the keyboard library (libxkbcommon-x11) strndup()s names that
        // are bounded but not terminated, which strict string checks take for
        // an overflow; the child runs the xcb platform, so they are off there.
        if (env.contains(QStringLiteral("ASAN_OPTIONS")))
            env.insert(QStringLiteral("ASAN_OPTIONS"),
                       env.value(QStringLiteral("ASAN_OPTIONS")) +
                           QStringLiteral(":strict_string_checks=0"));
        // An empty argument leaves XSCREENSAVER_WINDOW unset, as the preview test needs.
        if (!xscreensaverWindow.isEmpty())
            env.insert(QStringLiteral("XSCREENSAVER_WINDOW"), xscreensaverWindow);
        process.setProcessEnvironment(env);
        // The program as the host finds it: on the PATH it passes.
        process.setProgram(QStandardPaths::findExecutable(
            QStringLiteral("showcaster"),
            {QFileInfo(QStringLiteral(SHOWCASTER_PATH)).absolutePath()}));
        process.setArguments(arguments);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start();
        ASSERT_TRUE(process.waitForStarted(10'000));
    }

    // Waits until the window shows the album's photo and no host pixel.
    bool waitUntilFilled(xcb_window_t window, QSize size, int timeoutMs) {
        QElapsedTimer timer;
        timer.start();
        // Stops early if the saver exits, so a crash fails at once instead of after the full
        // timeout.
        while (timer.elapsed() < timeoutMs && process.state() == QProcess::Running) {
            const std::vector<quint32> p = x.pixels(window, size);
            const bool host = std::count(p.begin(), p.end(), kHostPixel) > 0;
            // pixels() strips the alpha byte, so kPhoto is masked the same way before counting.
            const bool photo = std::count(p.begin(), p.end(), kPhoto & 0xFFFFFF) > 0;
            // Filled means at least one photo pixel and no host pixel left anywhere; an empty
            // capture never counts.
            if (!p.empty() && !host && photo) {
                // Keeps this frame so the caller can run further checks on it.
                lastPixels = p;
                return true;
            }
            QThread::msleep(100);
        }
        return false;
    }

    [[nodiscard]] QStringList workingCopies() const {
        // Working copies end in "PB!!!". The tests expect one while the saver runs and none once
        // it has exited.
        return QDir(tempDir).entryList({QStringLiteral("*PB!!!")}, QDir::Files);
    }

    // Declared first, so Xvfb is up before SetUp runs, and it is destroyed after the saver's
    // QProcess.
    XServer x;
    HermeticHome home;
    QString registryFile;
    QString album;
    QString tempDir;
    QProcess process;
    std::vector<quint32> lastPixels;
};

// Preview mode: the window id is passed on the command line, and XSCREENSAVER_WINDOW is left
// unset.
TEST_F(ScreenSaverHost, PreviewFillsTheWindowWithoutCaptionsAndEndsWithIt) {
    const QSize size(320, 240);
    const xcb_window_t window = x.createWindow(size);
    startBare({QStringLiteral("--window-id"), QString::number(window)}, QString());
    ASSERT_TRUE(waitUntilFilled(window, size, 20'000));
    // No caption in the preview: nothing white.
    EXPECT_EQ(std::count(lastPixels.begin(), lastPixels.end(), 0xFFFFFFu), 0);

    // Destroying the host window must on its own end the preview within 2 s, with exit code 0 and
    // no working copy left behind.
    x.destroyWindow(window);
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(process.waitForFinished(10'000));
    EXPECT_LE(timer.elapsed(), 2000);
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(workingCopies().isEmpty());
}

TEST_F(ScreenSaverHost, MateEntryRunsInTheHostWindowWithABareEnvironmentAndEndsOnSigterm) {
    // The installed entry as the MATE screen saver reads it.
    const QString entry = QStringLiteral(PICBOOK_SOURCE_DIR "/data/showcaster-screensaver.desktop");
    // Validation runs only where the tool is installed; the parsing below runs either way.
    if (!QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty()) {
        QProcess validate;
        validate.start(QStringLiteral("desktop-file-validate"), {entry});
        ASSERT_TRUE(validate.waitForFinished(10'000));
        EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
    }
    QSettings desktop(entry, QSettings::IniFormat);
    // Splits on single spaces, so the Exec line must hold no quoted arguments. The first word is
    // the program and the rest become its arguments.
    const QStringList exec =
        desktop.value(QStringLiteral("Desktop Entry/Exec")).toString().split(QLatin1Char(' '));
    ASSERT_EQ(exec.value(0), QStringLiteral("showcaster"));

    const QSize size(800, 600);
    const xcb_window_t window = x.createWindow(size);
    // Here the window reaches the saver only through XSCREENSAVER_WINDOW, as a decimal id.
    startBare(exec.mid(1), QString::number(window));
    ASSERT_TRUE(waitUntilFilled(window, size, 20'000));
    // Exactly one working copy must exist while the saver runs.
    EXPECT_EQ(workingCopies().size(), 1);

    ::kill(pid_t(process.processId()), SIGTERM);
    // SIGTERM must end the saver within 1 s with exit code 0 and its working copy removed. The
    // window is destroyed only afterwards, so the exit can be due only to the signal.
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(process.waitForFinished(10'000));
    EXPECT_LE(timer.elapsed(), 1000);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(workingCopies().isEmpty());
    x.destroyWindow(window);
}

} // namespace
