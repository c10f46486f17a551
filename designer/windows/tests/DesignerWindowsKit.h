/*
 * Builds a DesignerApp for window tests in which each outside effect is captured. Message boxes
 * come from scripted dialogs, and processes go to a starter that only records them. The chooser
 * and tip hooks count their calls, and the password hook replays answers queued in passwords while
 * logging each prompt. Albums are written under a hermetic home with makeAlbum, then opened
 * through app.
 */
#pragma once

// The designer put together with scripted dialogs, a scripted password prompt,
// a recording process starter and counted tip and chooser, in a hermetic home.

#include <designer/app/PlayerLauncher.h>
#include <designer/windows/DesignerApp.h>
#include <designer/windows/frmAlbumDesign.h>

#include <albumstore/AlbumStore.h>
#include <platform/Random.h>
#include <testsupport/AlbumMaker.h>
#include <testsupport/HermeticHome.h>
#include <testsupport/ScriptedDialogs.h>

#include <QAction>
#include <deque>
#include <gtest/gtest.h>
#include <memory>

namespace picbook::designer::testkit {

// Keeps each startDetached call in calls and returns succeed, so a test can make a launch fail and
// still read back what it was asked to start.
class RecordingStarter final : public ProcessStarter {
public:
    struct Call {
        QString program;
        QStringList arguments;
        QStringList environment;
    };
    std::vector<Call> calls;
    bool succeed = true;
    bool startDetached(const QString &program, const QStringList &arguments,
                       const QStringList &extraEnvironment, QString *error) override {
        calls.push_back({program, arguments, extraEnvironment});
        if (!succeed && error)
            *error = QStringLiteral("execve: No such file or directory");
        return succeed;
    }
};

struct DesignerWindows {
    DesignerWindows() {
        app = std::make_unique<DesignerApp>(DesignerApp::Services{
            dialogs,
            random,
            starter,
            {},
            [this] {
                ++choosers;
                return chooserAnswer;
            },
            [this] { ++tips; },
            [this](const QString &mode, bool incorrect) -> std::optional<QString> {
                // Each prompt is logged as its mode, with " incorrect" added when the flag is set,
                // so mode "X" logs "X incorrect".
                prompts.push_back(mode + (incorrect ? QStringLiteral(" incorrect") : QString()));
                // An empty queue answers nullopt, just as a queued nullopt would.
                if (passwords.empty())
                    return std::nullopt;
                auto answer = passwords.front();
                passwords.pop_front();
                return answer;
            }});
        // Never the real, modal property dialog in a test.
        app->albums().setPropertyDialog([](db::Connection &) { return DialogOutcome::Confirmed; });
    }
    QString makeAlbum(const QString &name, const QString &title, const QString &editPassword = {}) {
        const QString path = home.path(name);
        testing::AlbumMaker album(path);
        album.setSetting(QStringLiteral("Title"), title);
        if (!editPassword.isEmpty())
            album.setSetting(QStringLiteral("Password"), editPassword);
        album.close();
        return path;
    }
    frmAlbumDesign &window() { return app->window(); }
    [[nodiscard]] bool enabled(const QString &key) const {
        // Actions are searched before buttons; a key that is neither reads as disabled instead of
        // failing.
        QAction *a =
            app->window().action(key) ? app->window().action(key) : app->window().button(key);
        return a && a->isEnabled();
    }

    testing::HermeticHome home;
    testing::ScriptedDialogs dialogs;
    SeededRandom random{5};
    RecordingStarter starter;
    int choosers = 0;
    int tips = 0;
    bool chooserAnswer = true;
    std::deque<std::optional<QString>> passwords;
    QStringList prompts;
    // Declared last, so it is built after, and destroyed before, the members its services and
    // lambdas refer to.
    std::unique_ptr<DesignerApp> app;
};

} // namespace picbook::designer::testkit
