#pragma once

#include <designer/app/designer_export.h>

#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

namespace picbook::designer {

// The pixel size in a stored size text "640 X 480"; nullopt for an empty or
// unreadable text.
[[nodiscard]] DESIGNER_EXPORT std::optional<QSize> parseSizeText(const QString &text);

// Where the preview pane shows a picture of the given size: scaled with its
// proportions kept until it touches two opposite sides of the pane (small
// pictures are enlarged, large ones reduced) and centred. Units are the
// caller's (pixels or twips); an empty rectangle for an empty size or pane.
[[nodiscard]] DESIGNER_EXPORT QRect fitPreview(QSize picture, QSize pane);

} // namespace picbook::designer
