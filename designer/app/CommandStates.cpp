/*
 * Decides each main-window command's enabled state from a CommandContext. The tests run in a fixed
 * order: Help, then busy, then the album-free commands, then the open album, then the selection.
 */
#include "CommandStates.h"

namespace picbook::designer {

QStringList allCommands() {
    using namespace command;
    return {New,      Open,    Save,    SaveAs,    Property, Layout,   Password, Exit,
            EditMenu, Move,    Remove,  PhotoEdit, Edit,     ViewMenu, Border,   Library,
            ZoomIn,   ZoomOut, Refresh, Run,       Contents, Tips,     About};
}

bool commandEnabled(const QString &key, const CommandContext &context) {
    using namespace command;
    if (key == Contents || key == Tips || key == About)
        return true;
    if (context.busy)
        return false;
    if (key == New || key == Open || key == Exit)
        return true;
    if (!context.albumOpen)
        return false;
    if (key == EditMenu || key == Move || key == Remove || key == Edit)
        return context.selected > 0;
    // Any other listed command needs only the open album, Photo Edit included. An unknown key
    // reads false.
    return allCommands().contains(key);
}

} // namespace picbook::designer
