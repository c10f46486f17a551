#pragma once

#include <designer/app/designer_export.h>

#include <QString>
#include <optional>

namespace picbook::designer {

// The texts and the answer rule of Move Photo To and Remove Photo.
namespace playorder {

inline const QString kSelectToMove = QStringLiteral(
    "Please select the photo you want to change place, you can press <Ctrl> or <Shift> to "
    "select more than one picture.");
inline const QString kSelectToRemove =
    QStringLiteral("Please select the photo you want to remove! You can press <Ctrl> or <Shift> "
                   "to select more than one photo.");
inline const QString kRemoveQuestion = QStringLiteral("Are you sure to remove the photo seleted? ");
inline const QString kOutOfScope = QStringLiteral("Sorry, Out of scope!");
inline const QString kInputTitle = QStringLiteral("Input");

// The input box's prompt for a board of count thumbnails.
[[nodiscard]] DESIGNER_EXPORT QString movePrompt(int count);

// The destination typed into the input box: a whole number 0 .. count
// (blanks around it allowed). nullopt for anything else, which is out of
// scope: an answer that is not a number must not move photos to the front.
[[nodiscard]] DESIGNER_EXPORT std::optional<int> moveTarget(const QString &answer, int count);

} // namespace playorder
} // namespace picbook::designer
