#pragma once

#include <designer/app/designer_export.h>

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace picbook::designer {

// The rules around a photo's text overlays that the photo editor and the
// overlay dialog share. Names compare without surrounding blanks and without
// regard to case.

inline const QString kMustInputName = QStringLiteral("Must input Name");
inline const QString kNameExists =
    QStringLiteral("The name has exists, please select another name.");
inline const QString kCannotDelete =
    QStringLiteral("Sorry, the text can not be deleted, you can set them invisible.");

// Title, Description and Date mirror columns of the picture: their names
// cannot be changed in the overlay dialog.
[[nodiscard]] DESIGNER_EXPORT bool isMirroredName(const QString &name);
// Title and Description can only be hidden, never deleted.
[[nodiscard]] DESIGNER_EXPORT bool isUndeletableName(const QString &name);

// Why `name` cannot name an overlay whose photo has the overlays `others`
// (empty entries ignored); empty when it can.
[[nodiscard]] DESIGNER_EXPORT QString overlayNameProblem(const QString &name,
                                                         const QStringList &others);

// The number of "NoName<k>" for the next added overlay: the largest k among
// the names (prefix in any case, surrounding blanks ignored) plus one; 1
// when there is none. Names whose rest is not a whole number do not count.
[[nodiscard]] DESIGNER_EXPORT qint64 nextNoNameNumber(const QStringList &names);

// A font size in points as stored: limited to the dialog's 6..80 when
// `limit`, then rounded to a whole number, halves to the even neighbour
// (10.5 gives 10, 11.5 gives 12).
[[nodiscard]] DESIGNER_EXPORT int storedFontSize(double points, bool limit);
inline constexpr int kMinFontPoints = 6;
inline constexpr int kMaxFontPoints = 80;

// The text of a Date overlay read as a date, month first ("03/07/2021",
// "3/7/2021"); nullopt when it is no date ("31/31/2020", "").
[[nodiscard]] DESIGNER_EXPORT std::optional<QDate> readOverlayDate(const QString &text);
// A stored overlay date shown as "MM/dd/yyyy" when it reads as a date in
// any of the forms albums hold (month first, or ISO); else unchanged.
[[nodiscard]] DESIGNER_EXPORT QString overlayDateText(const QString &text);

} // namespace picbook::designer
