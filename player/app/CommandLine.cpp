#include "CommandLine.h"

#include <cmath>

namespace picbook::player {

namespace {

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
    return untrimmed.mid(3);
}

} // namespace

std::optional<quint64> parseWindowHandle(const QString &text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (t.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)) {
        bool ok = false;
        const quint64 value = t.mid(2).toULongLong(&ok, 16);
        if (!ok || value > kMaxWindowId)
            return std::nullopt;
        return value;
    }
    const auto number = fieldNumber(t);
    if (!number || *number < 0)
        return std::nullopt;
    const double whole = std::floor(*number);
    if (whole > double(kMaxWindowId))
        return std::nullopt;
    return static_cast<quint64>(whole);
}

CommandLine parseCommandLine(const QString &argumentText) {
    CommandLine result;
    result.argumentText = argumentText;
    const QString trimmed = argumentText.trimmed();
    const QString switchText = trimmed.left(2).toUpper();

    if (switchText == QStringLiteral("/S")) {
        result.mode = PlayerMode::ScreenSaver;
        return result;
    }
    if (switchText == QStringLiteral("/P") || switchText == QStringLiteral("/A")) {
        result.mode =
            switchText == QStringLiteral("/P") ? PlayerMode::Preview : PlayerMode::ChangePassword;
        // The handle comes from the untrimmed text, as the hosts pass it.
        result.windowHandle = parseWindowHandle(handleText(argumentText));
        return result;
    }
    if (switchText == QStringLiteral("/C")) {
        result.mode = PlayerMode::Configure;
        return result;
    }

    // Fields as they stand: a blank after the comma belongs to the path, and a
    // path with a comma of its own is cut there.
    const QStringList fields = trimmed.split(QLatin1Char(','));
    const auto selector = fields.size() >= 1 ? fieldNumber(fields.at(0)) : std::nullopt;
    if (selector && (*selector == 1.0 || *selector == -1.0)) {
        result.mode =
            *selector == 1.0 ? PlayerMode::LaunchNoPassword : PlayerMode::LaunchWithPassword;
        result.albumPath = fields.size() >= 2 ? fields.at(1) : QString();
    }
    return result;
}

CommandLine parseArguments(const QStringList &arguments, const QString &xscreensaverWindow) {
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg == QStringLiteral("-root") || arg == QStringLiteral("--root")) {
            CommandLine result = parseCommandLine(QStringLiteral("/S"));
            result.windowHandle = parseWindowHandle(xscreensaverWindow);
            return result;
        }
        QString id;
        bool isWindowId = false;
        if (arg == QStringLiteral("--window-id") || arg == QStringLiteral("-window-id")) {
            isWindowId = true;
            id = i + 1 < arguments.size() ? arguments.at(i + 1) : QString();
        } else if (arg.startsWith(QStringLiteral("--window-id="))) {
            isWindowId = true;
            id = arg.mid(int(sizeof("--window-id=")) - 1);
        }
        if (isWindowId) {
            CommandLine result = parseCommandLine(QStringLiteral("/P ") + id.trimmed());
            // Hex ids are kept as the host gave them; the text above is for the
            // preview test only.
            result.windowHandle = parseWindowHandle(id);
            return result;
        }
    }
    return parseCommandLine(arguments.join(QLatin1Char(' ')));
}

} // namespace picbook::player
