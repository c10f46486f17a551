#pragma once

#include <platform/platform_export.h>

#include <QString>
#include <cstdint>

namespace picbook {

class Clock;

// The one-time permission with which the designer starts the player on an
// album without its play password ("1,<path>"). Typing that command line by
// hand must not skip the password, so the designer first issues a token: a
// file in the user's private runtime directory, readable by the user alone
// (mode 0600), holding 32 random bytes in hex, the time of issue and the album
// path. The file's path travels in the environment variable
// PICBOOK_LAUNCH_TOKEN. The player consumes it: the file must be ours, private,
// fresh (younger than MaxAgeMs), name the same album, and it is deleted on the
// way, so it works once. Without a valid token "1," is treated like "-1,".
class PLATFORM_EXPORT LaunchToken {
public:
    static constexpr const char *EnvironmentVariable = "PICBOOK_LAUNCH_TOKEN";
    static constexpr std::int64_t MaxAgeMs = 120'000;

    enum class Result {
        Valid,
        Missing,    // no variable, no such file, or already used
        NotPrivate, // outside the private directory, not ours, or readable by others
        Malformed,  // not a token file
        Stale,      // older than MaxAgeMs (or dated in the future)
        OtherAlbum, // issued for another album
    };

    // Designer side: writes a token for albumPath and returns the value to put
    // into EnvironmentVariable for the player's process; empty with *error set
    // when no token could be written.
    [[nodiscard]] static QString issue(const QString &albumPath, QString *error = nullptr);
    [[nodiscard]] static QString issue(const QString &albumPath, const Clock &clock,
                                       QString *error = nullptr);

    // Player side: checks the token file named by envValue against albumPath.
    // A token file of ours is deleted whatever the verdict, so it never counts twice.
    [[nodiscard]] static Result consume(const QString &envValue, const QString &albumPath);
    [[nodiscard]] static Result consume(const QString &envValue, const QString &albumPath,
                                        const Clock &clock);

    // The album path in the form both sides compare: absolute and clean,
    // symbolic links resolved when the file exists.
    [[nodiscard]] static QString comparablePath(const QString &albumPath);
};

} // namespace picbook
