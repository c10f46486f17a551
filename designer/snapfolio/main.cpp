// snapfolio-designer: Snapfolio Designer, the program that makes albums.
#include <designer/windows/frmAlbumDesign.h>

#include <QApplication>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("snapfolio-designer"));
    QApplication::setApplicationDisplayName(QStringLiteral("Snapfolio Designer"));
    picbook::designer::frmAlbumDesign window;
    window.show();
    return QApplication::exec();
}
