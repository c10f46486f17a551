/*
 * Builds the main window title from the album's file name and stored title, ending with the
 * program's name.
 */
#include "WindowTitle.h"

namespace picbook::designer {

QString windowTitle(const QString &openedFilePathName, const QString &albumTitle) {
    const QString path = openedFilePathName.trimmed();
    if (path.isEmpty())
        return kProgramCaption;
    // Without a slash lastIndexOf gives -1, so the whole path is kept.
    QString title = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (!albumTitle.isEmpty())
        title += QStringLiteral(" [") + albumTitle + QLatin1Char(']');
    return title + QStringLiteral(" - ") + kProgramCaption;
}

} // namespace picbook::designer
