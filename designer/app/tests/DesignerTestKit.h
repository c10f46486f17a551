#pragma once

// A designer's logic in a hermetic home: first-start set-up done (so the
// application folder holds the blank template), the settings store, scripted
// dialogs, the album store and the album document, with albums made on
// demand.

#include <designer/app/AlbumDocument.h>
#include <designer/app/DesignerSettings.h>
#include <designer/app/UnsavedWork.h>

#include <albumstore/AlbumStore.h>
#include <albumstore/Connection.h>
#include <platform/AppSetup.h>
#include <platform/Random.h>
#include <platform/TempDir.h>
#include <snapkit/clsFileAndRegProcess.h>
#include <testsupport/AlbumMaker.h>
#include <testsupport/HermeticHome.h>
#include <testsupport/ScriptedDialogs.h>
#include <testsupport/TestFiles.h>

#include <QDir>
#include <gtest/gtest.h>
#include <memory>

namespace picbook::designer::testkit {

inline QString appSetupPath(snapkit::clsFileAndRegProcess &store) {
    bool write = false;
    QString value;
    store.OpenZhuCeBiao(write, value, QStringLiteral("AppSetupPath"));
    return value.trimmed();
}

struct Designer {
    Designer() {
        EXPECT_TRUE(AppSetup::run());
        store.setRandom(&random);
        store.setProcessKeyName(snapkit::Variant(AppSetup::productKey()));
        programDir = appSetupPath(store);
        albums.setWorkingCopyFolder(unsaved.folder());
        document = std::make_unique<AlbumDocument>(albums, dialogs, settings, programDir, &unsaved);
        albums.setPropertyDialog([this](db::Connection &album) {
            ++propertyDialogs;
            if (!propertyTitle.isEmpty())
                album.execute(QStringLiteral("update setting set Title=?"), {propertyTitle});
            return propertyOutcome;
        });
    }

    // An album file in the home with the given title (and edit password).
    QString makeAlbum(const QString &name, const QString &title, const QString &editPassword = {}) {
        const QString path = home.path(name);
        testing::AlbumMaker album(path);
        album.setSetting(QStringLiteral("Title"), title);
        if (!editPassword.isEmpty())
            album.setSetting(QStringLiteral("Password"), editPassword);
        album.close();
        return path;
    }
    // The title stored in the album connection's working copy.
    QString workingTitle() {
        return albums.connection()
            .scalar(QStringLiteral("select Title from setting"))
            .value_or(QVariant())
            .toString();
    }
    QStringList workingCopies() const {
        return QDir(unsaved.folder()).entryList({QStringLiteral("*.PB!!!")}, QDir::Files);
    }

    testing::HermeticHome home;
    SeededRandom random{11};
    snapkit::clsFileAndRegProcess store;
    testing::ScriptedDialogs dialogs;
    QString programDir;
    AlbumStore albums{store, dialogs};
    DesignerSettings settings{store};
    UnsavedWork unsaved{privateTempDir() + QStringLiteral("designer/")};
    DialogOutcome propertyOutcome = DialogOutcome::Confirmed;
    QString propertyTitle;
    int propertyDialogs = 0;
    std::unique_ptr<AlbumDocument> document;
};

} // namespace picbook::designer::testkit
