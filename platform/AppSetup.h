#pragma once

#include <platform/platform_export.h>

#include <QString>

namespace picbook {

// The first-start set-up that both programs run before anything else. It
// plays the part of an installer: when the registry value AppSetupPath of the
// product key is missing it
//  - fills the per-user application directory from the installed data (blank
//    album template, tips, help, cover and sample pictures when installed),
//    never replacing a file that is already there;
//  - seeds the INI profile from the installed default profile, only when no
//    profile exists yet;
//  - creates the album folder "My Picbook" in the application directory and,
//    when that name is free, a link to it in the user's pictures folder;
//  - writes ProfileName (unless it already names a profile) and then
//    AppSetupPath (with a trailing '/'), which marks the set-up as done.
// Runs again on the next start when any step failed. Once set up, a later
// start only restores the default profile when the registered one is gone.
// Thread: the caller's.
class PLATFORM_EXPORT AppSetup {
public:
    struct Paths {
        QString installedDataDir;
        QString appDataDir; // with a trailing '/'
        QString profilePath;
        QString picturesDir;
        QString registryPath;

        // The locations of DataPaths.h.
        [[nodiscard]] static Paths fromEnvironment();
    };

    // "Software\Brightwing\Picbook": the key under HKEY_LOCAL_MACHINE that
    // holds AppSetupPath, ProfileName and ScreenSavePbkFile.
    [[nodiscard]] static QString productKey();
    // "My Picbook"
    [[nodiscard]] static QString albumFolderName();
    // "picbook.ini", the default profile in the installed data folder.
    [[nodiscard]] static QString defaultProfileName();

    // True when the set-up was not needed or completed; otherwise false with
    // a message naming what failed.
    static bool run(QString *error = nullptr);
    static bool run(const Paths &paths, QString *error = nullptr);
};

} // namespace picbook
