#include "AlbumTool.h"

#include <platform/Random.h>

#include <QCoreApplication>
#include <QDateTime>
#include <unistd.h>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("picbook-album"));
    // Temporary names carry a random part; two tools started in the same
    // second should not draw the same one.
    picbook::seedProcessRandom(std::uint64_t(QDateTime::currentMSecsSinceEpoch()) ^
                               (std::uint64_t(::getpid()) << 32));
    QTextStream out(stdout);
    QTextStream err(stderr);
    picbook::AlbumTool tool(out, err);
    const int code = tool.run(QCoreApplication::arguments().mid(1));
    out.flush();
    err.flush();
    return code;
}
