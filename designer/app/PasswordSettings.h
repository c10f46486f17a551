#pragma once

#include <designer/app/designer_export.h>

#include <QString>
#include <optional>

namespace picbook::db {
class Connection;
}

namespace picbook::designer {

// What the "Password Setting" dialog edits: the album's edit and play
// passwords, each typed twice. Stored passwords are never shown: their boxes
// hold a placeholder, and a pair of boxes the user did not touch leaves the
// stored password exactly as it is. Typing in a box (even the placeholder's
// own text) makes the pair's text the new password; an empty pair removes it.
class DESIGNER_EXPORT PasswordSettings {
public:
    // What a box with a stored password shows (masked) until it is edited.
    static const QString kPlaceholder;

    struct Box {
        QString text;
        bool touched = false;
        void type(const QString &newText) {
            text = newText;
            touched = true;
        }
    };
    Box edit[2];
    Box play[2];

    // Reads the stored passwords (as verifiers) and fills the boxes. False
    // when the album has no setting row.
    bool load(db::Connection &album);

    // "" when the pairs agree, else "Edit Password not accord!" or "Play
    // Password not accord!" (the edit pair is checked first).
    [[nodiscard]] QString mismatch() const;

    // The values to store: a verifier ("" for no password) per changed
    // pair, nullopt for a pair left as it was. Hashing is slow on purpose
    // (argon2id): call it off the window's thread. Thread-safe.
    struct Change {
        std::optional<QString> edit;
        std::optional<QString> play;
        bool failed = false; // a verifier could not be made (out of memory)
    };
    [[nodiscard]] Change hash() const;

    // Writes the changed columns in one statement. False with *error set;
    // the stored passwords are then as they were. "Error" when the album has
    // no setting row.
    static bool write(db::Connection &album, const Change &change, QString *error);

private:
    [[nodiscard]] static std::optional<QString> pairValue(const Box (&pair)[2]);
};

} // namespace picbook::designer
