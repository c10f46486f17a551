#pragma once

#include <designer/app/designer_export.h>

#include <QString>
#include <QStringList>

namespace picbook::designer {

// Starts programs; the real one starts a detached process from the program
// and its arguments (never through a shell), tests record instead.
class DESIGNER_EXPORT ProcessStarter {
public:
    virtual ~ProcessStarter() = default;
    // extraEnvironment: "NAME=value" entries added to this process's own.
    // False with *error set (the system's reason) when it cannot start.
    virtual bool startDetached(const QString &program, const QStringList &arguments,
                               const QStringList &extraEnvironment, QString *error) = 0;
};

class DESIGNER_EXPORT QtProcessStarter final : public ProcessStarter {
public:
    bool startDetached(const QString &program, const QStringList &arguments,
                       const QStringList &extraEnvironment, QString *error) override;
};

// The player next to the designer's own program: <program dir>/showcaster.
[[nodiscard]] DESIGNER_EXPORT QString defaultPlayProgram();

// Run: starts the player on the album's saved file with the argument
// "1,<path>", which opens it without asking its play password, together with
// a one-time launch token for exactly that album (so typing the same command
// line does not skip the password). Returns "" when the player started, or
// the message to show: "Please save your file first!" when no file stands at
// albumPath, the system's reason when the player cannot start.
[[nodiscard]] DESIGNER_EXPORT QString launchPlayer(const QString &albumPath,
                                                   const QString &playProgram,
                                                   ProcessStarter &starter);

} // namespace picbook::designer
