#pragma once

#include <player/app/player_export.h>

#include <QString>
#include <QStringList>
#include <optional>

namespace picbook::player {

// What the player was started for.
enum class PlayerMode {
    PlainStart,         // splash, then the album chooser
    LaunchNoPassword,   // "1,<path>" from the designer (needs a launch token)
    LaunchWithPassword, // "-1,<path>": splash, pause, play-password check
    OpenFile,           // any other text: an album path (a file manager's "open with"),
                        // played after its play-password check
    ScreenSaver,        // "/S"
    Preview,            // "/P <window>"
    ChangePassword,     // "/A <window>"
    Configure,          // "/C"
    Help,               // --help: print the usage and end
    Version,            // --version: print the version and end
    Invalid,            // an argument the player cannot read: say so and end
};

struct PLAYER_EXPORT CommandLine {
    PlayerMode mode = PlayerMode::PlainStart;
    // The argument text as the rest of the program sees it (untrimmed). For
    // xscreensaver's switches this is the equivalent "/S" or "/P <id>" text.
    QString argumentText;
    // The album of a designer launch, untrimmed; empty otherwise.
    QString albumPath;
    // The window handle of "/P" and "/A" (an X11 window id); also the window
    // xscreensaver names for "/S". Absent when missing or not a number.
    std::optional<quint64> windowHandle;
    // "/S" from a screen-saver host that names the window to draw into
    // (xscreensaver's or the MATE saver's XSCREENSAVER_WINDOW).
    bool hosted = false;
    // What the player could not read, for standard error; empty when all is well.
    QString error;
};

// Decides the mode from the argument text (what follows the program name).
// The text is trimmed for the mode test. A switch is "/S", "/P", "/A" or "/C"
// in either case followed by nothing, a blank or ':'; anything else that
// begins with them ("/srv/photos/trip.pbk") is a path. The handle of "/P" and
// "/A" is read from the fourth character of the untrimmed text. Otherwise,
// when the text up to the first comma is a number, 1 or -1 select a designer
// launch with everything after the first comma as the album path (other
// numbers: plain start); any other non-blank text is an album path to open.
[[nodiscard]] PLAYER_EXPORT CommandLine parseCommandLine(const QString &argumentText);

// The same from a program's arguments (without the program name). Understands
// the switches of the X screen-saver hosts besides the argument text: "-root"
// or "--root" is "/S" (drawing into xscreensaverWindow when that names a
// window), "--window-id ID" (or "-window-id ID", "--window-id=ID") is "/P ID".
// "--help" and "--version" ask for the usage and the version; any other
// argument that begins with '-' and a letter is an unknown option (Invalid).
// Anything else is joined with single blanks into the argument text.
[[nodiscard]] PLAYER_EXPORT CommandLine
parseArguments(const QStringList &arguments, const QString &xscreensaverWindow = QString());

// A window handle as text: blanks around it ignored, decimal or "0x" hex,
// a decimal fraction truncated down. Absent when not a number, negative or
// beyond 32 bits (X11 window ids are 32-bit).
[[nodiscard]] PLAYER_EXPORT std::optional<quint64> parseWindowHandle(const QString &text);

// The text of --help: every form of the command line, with examples.
[[nodiscard]] PLAYER_EXPORT QString usageText();

} // namespace picbook::player
