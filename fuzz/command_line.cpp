// The player's command line: the argument text and the argument list (NUL
// separates arguments in the input), plus the screen-saver host's window.
#include "FuzzHome.h"

#include <player/app/CommandLine.h>

#include <QStringList>

using namespace picbook::player;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    picbook::fuzz::InputReader in(data, size);
    const QString window = in.text(24);
    const QByteArray rest = in.rest();
    QStringList arguments;
    for (const QByteArray &part : rest.split('\0'))
        arguments << QString::fromUtf8(part);

    const CommandLine joined = parseCommandLine(arguments.join(QLatin1Char(' ')));
    const CommandLine listed = parseArguments(arguments, window);
    (void)parseWindowHandle(window);
    for (const CommandLine &line : {joined, listed}) {
        if (line.windowHandle && *line.windowHandle > 0xFFFFFFFFull)
            picbook::fuzz::broken("window ids fit in 32 bits");
        // Only a launch or a file manager's open names an album.
        const bool namesAlbum = line.mode == PlayerMode::LaunchNoPassword ||
                                line.mode == PlayerMode::LaunchWithPassword ||
                                line.mode == PlayerMode::OpenFile;
        if (!namesAlbum && !line.albumPath.isEmpty())
            picbook::fuzz::broken("only a launch or an open names an album", line.albumPath);
    }
    return 0;
}
