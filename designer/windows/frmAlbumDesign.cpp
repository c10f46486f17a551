#include "frmAlbumDesign.h"

#include <designer/app/WindowTitle.h>

namespace picbook::designer {

frmAlbumDesign::frmAlbumDesign(QWidget *parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmAlbumDesign"));
    setWindowTitle(kInitialCaption);
}

} // namespace picbook::designer
