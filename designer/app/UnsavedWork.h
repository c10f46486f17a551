#pragma once

#include <designer/app/designer_export.h>

#include <QString>
#include <vector>

namespace picbook::designer {

// The designer's unsaved work on disk, so that it survives the designer
// dying (killed, crashed, the session ended). Each working copy gets a note
// beside it naming the album it belongs to and how far it was saved (SQLite's
// change counter of the file). A later start finds copies that nobody holds,
// that have a note and were changed after it: those can be recovered.
// The working copies live in a folder of their own, which the clean-up of
// the other programs (and of the designer at exit) never empties wholesale.
class DESIGNER_EXPORT UnsavedWork {
public:
    // folder: where the designer keeps its working copies.
    explicit UnsavedWork(QString folder);

    [[nodiscard]] const QString &folder() const { return m_folder; }

    // The copy now serves the album at albumPath ("" for an album never
    // saved) and holds exactly what was last opened or saved.
    void noteSaved(const QString &copy, const QString &albumPath);
    // The copy is gone or given up: its note goes.
    void forget(const QString &copy);

    struct Left {
        QString copy;
        QString albumPath; // "" for a new album that was never saved
    };
    // Copies left by a designer that is no longer running and changed since
    // they were last saved, newest first.
    [[nodiscard]] std::vector<Left> recoverable() const;
    // Deletes a left copy with its journal and note.
    void discard(const QString &copy);
    // Deletes what nobody holds and nobody can recover: copies without a
    // note, and copies not changed since their note. Returns how many went.
    int clearUnrecoverable();

    // The question asked at start for a left copy.
    [[nodiscard]] static QString question(const Left &left);

private:
    QString m_folder;
};

} // namespace picbook::designer
