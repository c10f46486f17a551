#pragma once

#include <QMainWindow>

namespace picbook::designer {

// The designer's main window: the frame of the whole designer. Closing it
// ends the program.
class frmAlbumDesign : public QMainWindow {
    Q_OBJECT
public:
    explicit frmAlbumDesign(QWidget *parent = nullptr);
};

} // namespace picbook::designer
