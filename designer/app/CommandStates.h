#pragma once

#include <designer/app/designer_export.h>

#include <QString>
#include <QStringList>

namespace picbook::designer {

// The main window's commands, by the key of their toolbar button (or, for
// menu-only commands, a key of the same kind).
namespace command {
inline const QString New = QStringLiteral("new");
inline const QString Open = QStringLiteral("open");
inline const QString Save = QStringLiteral("save");
inline const QString SaveAs = QStringLiteral("saveas");
inline const QString Property = QStringLiteral("property");
inline const QString Layout = QStringLiteral("layout");
inline const QString Password = QStringLiteral("password");
inline const QString Exit = QStringLiteral("exit");
inline const QString EditMenu = QStringLiteral("editmenu");
inline const QString Move = QStringLiteral("move");
inline const QString Remove = QStringLiteral("remove");
inline const QString Edit = QStringLiteral("edit");           // the toolbar button
inline const QString PhotoEdit = QStringLiteral("photoedit"); // the menu item
inline const QString ViewMenu = QStringLiteral("viewmenu");
inline const QString Border = QStringLiteral("border");
inline const QString Library = QStringLiteral("library");
inline const QString ZoomIn = QStringLiteral("zoomin");
inline const QString ZoomOut = QStringLiteral("zoomout");
inline const QString Refresh = QStringLiteral("refresh");
inline const QString Run = QStringLiteral("run");
inline const QString Contents = QStringLiteral("contents");
inline const QString Tips = QStringLiteral("tips");
inline const QString About = QStringLiteral("about");
} // namespace command

// What the main window's enabled states follow.
struct CommandContext {
    bool albumOpen = false; // the album connection is open
    int selected = 0;       // thumbnails selected on the board
    bool busy = false;      // long work (copying, saving) is running
};

// Every command key, in menu order.
[[nodiscard]] DESIGNER_EXPORT QStringList allCommands();

// Whether the command is enabled. New, Open, Exit and Help never depend on
// the album; the album commands need the album connection open; Move, Remove,
// the Edit button and the Edit menu also need a selected thumbnail (the menu
// item Photo Edit does not: it says to select one). While long
// work runs every command but Help is disabled, so nothing can join or undo
// the work half-way.
[[nodiscard]] DESIGNER_EXPORT bool commandEnabled(const QString &key,
                                                  const CommandContext &context);

} // namespace picbook::designer
