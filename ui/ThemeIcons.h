#pragma once

#include <ui/ui_export.h>

#include <QIcon>
#include <QStyle>

namespace picbook {

// Without a desktop's platform theme Qt knows no icon theme; the freedesktop
// default (Adwaita, else Breeze) keeps tool bar icons recognisable. Call once
// after the application object exists.
UI_EXPORT void chooseIconTheme();

// The theme's icon of that name (or its symbolic variant), else the style's
// standard pixmap.
[[nodiscard]] UI_EXPORT QIcon themeIcon(const QString &name, QStyle::StandardPixmap fallback,
                                        const QStyle *style);

} // namespace picbook
