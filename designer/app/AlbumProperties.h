#pragma once

#include <designer/app/designer_export.h>

#include <QString>
#include <QVariant>
#include <array>
#include <vector>

namespace snapkit {
class clsFileAndRegProcess;
}

namespace picbook::db {
class Connection;
}

namespace picbook::designer {

// What the album property dialog edits: the album's title, background colour
// and background sounds. The dialog works on this copy; the album changes
// only when save() succeeds, all at once.
class DESIGNER_EXPORT AlbumProperties {
public:
    // The sixteen colour swatches, 0x00BBGGRR: swatch i is the classic
    // palette's colour 15 - i (white, light yellow, ... black).
    static const std::array<quint32, 16> kSwatches;

    struct Sound {
        qint64 id = 0; // sound_ID of a stored sound; 0 for a file added here
        QString text;  // FileName of a stored sound, the full path of an added file
    };

    // Reads the setting row and the sounds (in sound_ID order). False with
    // *error set when something could not be read (what was read stays).
    bool load(db::Connection &album, QString *error);

    quint32 color = 0; // BackgroundColor (0 when null)
    QString title;     // Title ("" when null)
    QVariant seconds;  // PhotoRemainSecond, kept as it is ("30" when null)
    std::vector<Sound> sounds;

    void addSound(const QString &path);
    void removeSound(int index);

    // Writes the setting row, deletes the sounds taken off the list and
    // stores the added files, in one transaction: on any failure (a sound
    // file that cannot be read whole included) nothing at all is stored,
    // *error says why, and a later save starts again from the same state.
    bool save(db::Connection &album, snapkit::clsFileAndRegProcess &kit, QString *error);

private:
    bool m_hasSettingRow = false;
};

} // namespace picbook::designer
