#pragma once

#include <platform/platform_export.h>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace picbook {

// An INI text held line by line, so that a change rewrites only the line it
// touches and every other byte of the file (comments, odd lines, invalid
// UTF-8) survives unchanged. Section and key names match ignoring case and
// surrounding blanks; a key is everything before the first '=' of its line.
// A section header runs from '[' to the last ']' of its line. Lines that
// start with ';' are comments. When a section name occurs more than once,
// all its occurrences are searched in file order. Lines may end in LF, CR LF
// or a bare CR, each kept as it is; new lines take the file's first kind.
// Pure in-memory value type; no I/O.
class PLATFORM_EXPORT IniDocument {
public:
    IniDocument() = default;

    // Never fails: anything that is not a section header or key line is kept
    // as an opaque line.
    [[nodiscard]] static IniDocument parse(const QByteArray &bytes);
    [[nodiscard]] QByteArray serialize() const;

    // The text after '=', with surrounding blanks removed, or nullopt when
    // the section or key is absent.
    [[nodiscard]] std::optional<QString> value(const QString &section, const QString &key) const;
    // Replaces the first matching key's value, or adds the key at the end of
    // the first matching section, or adds the section at the end of the text.
    void setValue(const QString &section, const QString &key, const QString &value);
    // Keys of all occurrences of the section in file order, each once (the
    // first occurrence wins), with their trimmed values.
    [[nodiscard]] QList<QPair<QString, QString>> entries(const QString &section) const;
    [[nodiscard]] QStringList sectionNames() const;

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        QByteArray text; // without its line break
        QByteArray eol;  // "\n", "\r\n", "\r" or empty for a last line without one
        Kind kind = Kind::Other;
        QString name; // section name or key name, trimmed
    };

    [[nodiscard]] static Line classify(const QByteArray &text);
    [[nodiscard]] static bool sameName(const QString &a, const QString &b);
    [[nodiscard]] static QString valueOf(const Line &line);
    [[nodiscard]] QByteArray newline() const;
    void insertLine(std::size_t position, Line line);

    QByteArray m_bom;
    std::vector<Line> m_lines;
};

} // namespace picbook
