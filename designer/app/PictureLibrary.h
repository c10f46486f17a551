#pragma once

#include <designer/app/designer_export.h>

#include <albumstore/ops/PictureExport.h>
#include <albumstore/ops/PictureImport.h>
#include <platform/Dialogs.h>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace snapkit {
class clsFileAndRegProcess;
}

namespace picbook::db {
class Connection;
}

namespace picbook::designer {

// What the information dialog edits of one picture.
struct DESIGNER_EXPORT PictureInformation {
    QString title;
    QDateTime date;
    QString description;
    friend bool operator==(const PictureInformation &, const PictureInformation &) = default;
};

// The picture library's commands on the album connection, without windows:
// what they ask and tell goes through the dialogs, and each change of the
// album is one transaction, so a failure leaves the album as it was.
// User-interface thread only.
class DESIGNER_EXPORT PictureLibrary {
public:
    enum class Outcome {
        Done,           // the album changed
        NothingChecked, // "No selected picture!" was shown
        Refused,        // a delete that would take pictures out of the album
        Declined,       // the user answered No (or cancelled a dialog)
        Failed          // the failure was shown; the album is as it was
    };

    PictureLibrary(db::Connection &album, Dialogs &dialogs, snapkit::clsFileAndRegProcess &kit);

    // Delete Picture for the checked ids (list order). Refused, with nothing
    // deleted, when any of them stands in the play order; otherwise asks and
    // deletes the pictures and their overlays. The list is reloaded after
    // Done and Declined.
    Outcome deletePictures(const QList<qint64> &checked);
    // Add Picture to Album: appends each checked picture to the play order,
    // in list order (also one that is in the album already).
    Outcome addToAlbum(const QList<qint64> &checked);

    // The title, date and description of a picture; nullopt when it is gone.
    [[nodiscard]] std::optional<PictureInformation> information(qint64 picId);
    // Writes the information and mirrors it into the picture's "Title",
    // "Description" and "Date" overlays ("MM/dd/yyyy"). Failures are shown.
    bool writeInformation(qint64 picId, const PictureInformation &info);

    // The open-file dialog of the import ("Import picture file", several
    // files); the chosen files, or empty when cancelled or blank.
    [[nodiscard]] QStringList askImportFiles(const QString &startFolder);
    // Imports the files in order (see ImportPictureFiles); progress gets the
    // per cent after each file, cancelled is asked before each file.
    ImportResult importFiles(const QStringList &paths, const ProgressCallback &progress = {},
                             const CancelCheck &cancelled = {});

    // Export Picture: asks for the folder ("Please Select Directory",
    // proposing proposedFolder) and writes the checked pictures into it.
    // Cancel in the chooser ends the export with nothing written.
    Outcome exportPictures(const QList<qint64> &checked, const QString &proposedFolder,
                           ExportResult *written = nullptr);

    static const QString kImportFilter;

private:
    void tell(const QString &text);

    db::Connection &m_album;
    Dialogs &m_dialogs;
    snapkit::clsFileAndRegProcess &m_kit;
};

} // namespace picbook::designer
