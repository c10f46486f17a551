/*
 * Turns the player's arguments into a CommandLine. parseArguments handles the Unix-style options
 * (--help, --version, --root, --window-id) and rejects any other dash option. Otherwise it joins
 * all arguments with blanks for parseCommandLine, which recognises the /S, /P, /A and /C switches,
 * the "1,path" and "-1,path" designer forms, and else takes the text as an album path.
 * parseWindowHandle reads window handles as decimal or 0x hex and accepts at most 32 bits.
 */
#include "CommandLine.h"

#include <cmath>

namespace picbook::player {

namespace {

// Largest window id accepted: 32 bits.
constexpr quint64 kMaxWindowId = 0xFFFFFFFFull;

// A field read as a number the way the old runtime read it: surrounding blanks
// ignored, decimal point '.', nothing else around the number.
std::optional<double> fieldNumber(const QString &field) {
    bool ok = false;
    const double value = field.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString handleText(const QString &untrimmed) {
    // Skips the switch and the one character after it: "/P 1234" and "/p:1234" both leave "1234",
    // and a bare "/P" leaves "".
    return untrimmed.mid(3);
}

} // namespace

std::optional<quint64> parseWindowHandle(const QString &text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // The digits after the prefix must be hex: "0x2a00007" is accepted, while "0x" alone, "0xg1"
    // or anything above 0xFFFFFFFF gives nullopt.
    if (t.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)) {
        bool ok = false;
        const quint64 value = t.mid(2).toULongLong(&ok, 16);
        if (!ok || value > kMaxWindowId)
            return std::nullopt;
        return value;
    }
    // Decimal handles may have a fraction, which is dropped ("1234.9" gives 1234); negatives are
    // refused.
    const auto number = fieldNumber(t);
    if (!number || *number < 0)
        return std::nullopt;
    const double whole = std::floor(*number);
    // Compared as a double before the cast, so an oversized value is refused rather than
    // overflowing.
    if (whole > double(kMaxWindowId))
        return std::nullopt;
    return static_cast<quint64>(whole);
}

namespace {

// "/S", "/P", "/A" or "/C" (any case) followed by nothing, a blank or ':'.
QChar switchLetter(const QString &trimmed) {
    // "/p:1234" yields 'P', but "/srv/photos" does not: its 's' is followed by 'r', neither a
    // blank nor ':'.
    if (trimmed.size() < 2 || trimmed.at(0) != QLatin1Char('/'))
        return {};
    const QChar letter = trimmed.at(1).toUpper();
    // The empty QChar returned here matches none of the letters the caller tests.
    if (!QStringLiteral("SPAC").contains(letter))
        return {};
    if (trimmed.size() > 2 && !trimmed.at(2).isSpace() && trimmed.at(2) != QLatin1Char(':'))
        return {};
    return letter;
}

} // namespace

CommandLine parseCommandLine(const QString &argumentText) {
    CommandLine result;
    result.argumentText = argumentText;
    const QString trimmed = argumentText.trimmed();

    const QChar letter = switchLetter(trimmed);
    // Anything after /S is ignored.
    if (letter == QLatin1Char('S')) {
        result.mode = PlayerMode::ScreenSaver;
        return result;
    }
    if (letter == QLatin1Char('P') || letter == QLatin1Char('A')) {
        result.mode = letter == QLatin1Char('P') ? PlayerMode::Preview : PlayerMode::ChangePassword;
        // The handle comes from the untrimmed text, as the hosts pass it.
        result.windowHandle = parseWindowHandle(handleText(argumentText));
        if (!result.windowHandle)
            result.error =
                QStringLiteral("the window handle of /%1 is missing or not a number").arg(letter);
        return result;
    }
    if (letter == QLatin1Char('C')) {
        result.mode = PlayerMode::Configure;
        return result;
    }
    // Empty arguments return the CommandLine defaults.
    if (trimmed.isEmpty())
        return result;

    // The designer's form: a number, a comma and the album path. The path is
    // everything after the first comma, blanks and further commas included.
    const qsizetype comma = trimmed.indexOf(QLatin1Char(','));
    // "-1,/tmp/a, b.pbk" gives LaunchWithPassword with path "/tmp/a, b.pbk", and a bare "1" gives
    // LaunchNoPassword with an empty path. Any other number, such as "2,x", returns with the
    // default mode and no path.
    if (const auto selector = fieldNumber(comma < 0 ? trimmed : trimmed.left(comma))) {
        if (*selector == 1.0 || *selector == -1.0) {
            result.mode =
                *selector == 1.0 ? PlayerMode::LaunchNoPassword : PlayerMode::LaunchWithPassword;
            result.albumPath = comma < 0 ? QString() : trimmed.mid(comma + 1);
        }
        return result;
    }
    // Anything else is an album to play, as a file manager passes it.
    result.mode = PlayerMode::OpenFile;
    result.albumPath = trimmed;
    return result;
}

CommandLine parseArguments(const QStringList &arguments, const QString &xscreensaverWindow) {
    // The first recognised option decides the result and returns at once, whatever else follows.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg == QStringLiteral("--help") || arg == QStringLiteral("-h")) {
            CommandLine result;
            result.mode = PlayerMode::Help;
            return result;
        }
        if (arg == QStringLiteral("--version")) {
            CommandLine result;
            result.mode = PlayerMode::Version;
            return result;
        }
        if (arg == QStringLiteral("-root") || arg == QStringLiteral("--root")) {
            // Runs as the screen saver. It is hosted only when XSCREENSAVER_WINDOW parses as a
            // window id; a non-empty value that does not parse records an error but keeps
            // full-screen ScreenSaver mode.
            CommandLine result = parseCommandLine(QStringLiteral("/S"));
            result.windowHandle = parseWindowHandle(xscreensaverWindow);
            result.hosted = result.windowHandle.has_value();
            if (!xscreensaverWindow.trimmed().isEmpty() && !result.hosted)
                result.error = QStringLiteral("XSCREENSAVER_WINDOW \"%1\" is not a window id; "
                                              "playing full screen")
                                   .arg(xscreensaverWindow);
            return result;
        }
        QString id;
        bool isWindowId = false;
        if (arg == QStringLiteral("--window-id") || arg == QStringLiteral("-window-id")) {
            isWindowId = true;
            // With nothing after the option, id is empty and the error below is set.
            id = i + 1 < arguments.size() ? arguments.at(i + 1) : QString();
        } else if (arg.startsWith(QStringLiteral("--window-id="))) {
            isWindowId = true;
            // sizeof counts the terminating NUL, so 1 is taken off to skip exactly the 12 prefix
            // characters.
            id = arg.mid(int(sizeof("--window-id=")) - 1);
        }
        if (isWindowId) {
            // Rebuilt as "/P id" to get Preview mode. windowHandle and error are then replaced
            // from id itself, so parseCommandLine's own error text never survives.
            CommandLine result = parseCommandLine(QStringLiteral("/P ") + id.trimmed());
            // Hex ids are kept as the host gave them; the text above is for the
            // preview test only.
            result.windowHandle = parseWindowHandle(id);
            result.error = result.windowHandle
                               ? QString()
                               : QStringLiteral("the window id of --window-id is missing or not "
                                                "a number");
            return result;
        }
        // "-x" and "--foo" are unknown options, while "-1,path" passes because a digit follows the
        // dash.
        if (arg.size() >= 2 && arg.at(0) == QLatin1Char('-') &&
            (arg.at(1).isLetter() || arg.at(1) == QLatin1Char('-'))) {
            CommandLine result;
            result.mode = PlayerMode::Invalid;
            result.error = QStringLiteral("unknown option \"%1\"").arg(arg);
            return result;
        }
    }
    // Joining with blanks puts back a path the shell split: "My" and "Trip.pbk" become "My
    // Trip.pbk".
    return parseCommandLine(arguments.join(QLatin1Char(' ')));
}

QString usageText() {
    return QStringLiteral(
        "Usage: showcaster [ALBUM | 1,ALBUM | -1,ALBUM | /S | /P WINDOW | /A WINDOW | /C]\n"
        "       showcaster --root | --window-id WINDOW | --help | --version\n"
        "\n"
        "Snapfolio Showcaster plays a Picbook album (.pbk) full screen, or runs as\n"
        "the screen saver.\n"
        "\n"
        "  (nothing)       show the splash, then the album chooser\n"
        "  ALBUM           play ALBUM, after its play password if it has one\n"
        "  -1,ALBUM        show the splash, then play ALBUM after its play password\n"
        "  1,ALBUM         play ALBUM without asking (only when started by the\n"
        "                  designer; otherwise the play password is asked)\n"
        "  /S              the screen saver, full screen: the album chosen in the\n"
        "                  parameter dialog; a key or a mouse movement ends it\n"
        "  /P WINDOW       the screen saver's preview inside the X window WINDOW\n"
        "                  (decimal or 0x hex); ends when the window goes away\n"
        "  /A WINDOW       change the screen-saver password (none here: ends at once)\n"
        "  /C              the effect parameter dialog\n"
        "  --root          the screen saver under xscreensaver or the MATE screen\n"
        "                  saver, drawing into $XSCREENSAVER_WINDOW when set\n"
        "  --window-id WINDOW\n"
        "                  the same as /P WINDOW\n"
        "  --help          print this text\n"
        "  --version       print the version\n"
        "\n"
        "Switches may be lower case and followed by ':' (/p:1234). A path that\n"
        "begins with /s, /p, /a or /c (/srv/photos/trip.pbk) is an album.\n"
        "\n"
        "Examples:\n"
        "  showcaster ~/Pictures/\"My Picbook\"/Trip.pbk\n"
        "  showcaster \"-1,/home/ann/Paris, 2019.pbk\"\n"
        "  showcaster /S\n"
        "  showcaster --window-id 0x2a00007\n"
        "  showcaster /C\n"
        "\n"
        "Esc, the Exit button, Ctrl+C, SIGTERM and SIGHUP end the show at once.\n"
        "QT_LOGGING_RULES=\"picbook.player.timing=true\" logs the timing of every\n"
        "transition and slide on standard error.\n");
}

} // namespace picbook::player
