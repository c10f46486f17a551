#pragma once

#include <designer/app/designer_export.h>

#include <QString>

namespace picbook::designer {

// The caption of the main window before any album was opened.
inline const QString kInitialCaption = QStringLiteral("Brightwing Picbook Designer");
// The program's name as the title bar ends with it.
inline const QString kProgramCaption = QStringLiteral("Brightwing Album Designer");

// The main window's title for the album at openedFilePathName whose stored
// title is albumTitle: "trip.pbk [Summer] - Brightwing Album Designer", the
// brackets only with a title; just the program's name for a new album
// (an empty or blank path).
[[nodiscard]] DESIGNER_EXPORT QString windowTitle(const QString &openedFilePathName,
                                                  const QString &albumTitle);

} // namespace picbook::designer
