/*
 * Picks a fallback icon theme and looks up named icons, with a style pixmap as the last resort.
 */
#include "ThemeIcons.h"

#include <QDir>

namespace picbook {

void chooseIconTheme() {
    // A theme other than hicolor is kept. Adwaita is tried before breeze, and the first one found
    // as a folder under any search path wins.
    if (!QIcon::themeName().isEmpty() && QIcon::themeName() != QStringLiteral("hicolor"))
        return;
    for (const QString &theme : {QStringLiteral("Adwaita"), QStringLiteral("breeze")}) {
        for (const QString &base : QIcon::themeSearchPaths()) {
            if (QDir(base + QLatin1Char('/') + theme).exists()) {
                QIcon::setThemeName(theme);
                return;
            }
        }
    }
}

QIcon themeIcon(const QString &name, QStyle::StandardPixmap fallback, const QStyle *style) {
    for (const QString &candidate : {name, name + QStringLiteral("-symbolic")})
        if (QIcon::hasThemeIcon(candidate))
            return QIcon::fromTheme(candidate);
    // style is dereferenced here, so it must not be null when neither name is in the theme.
    return style->standardIcon(fallback);
}

} // namespace picbook
