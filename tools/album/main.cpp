#include "AlbumTool.h"

#include <QCoreApplication>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("picbook-album"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    picbook::AlbumTool tool(out, err);
    const int code = tool.run(QCoreApplication::arguments().mid(1));
    out.flush();
    err.flush();
    return code;
}
