/*
 * Keeps an INI file as a list of classified lines, so edits leave everything else byte for byte:
 * parse() splits the bytes into lines with their own line ends, classify() tags each line, and
 * serialize() joins them back behind any UTF-8 BOM. Lookups walk the lines, tracking whether the
 * current section matches, and compare names without regard to case.
 */
#include "IniDocument.h"

#include <algorithm>

namespace picbook {

namespace {
const QByteArray Utf8Bom("\xEF\xBB\xBF");
} // namespace

IniDocument IniDocument::parse(const QByteArray &bytes) {
    IniDocument doc;
    QByteArray body = bytes;
    if (body.startsWith(Utf8Bom)) {
        doc.m_bom = Utf8Bom;
        body.remove(0, Utf8Bom.size());
    }
    // Lines end in LF, CR LF or a bare CR (old Mac editors); each keeps its own.
    qsizetype start = 0;
    while (start < body.size()) {
        qsizetype end = start;
        while (end < body.size() && body[end] != '\n' && body[end] != '\r')
            ++end;
        const QByteArray text = body.mid(start, end - start);
        QByteArray eol;
        if (end < body.size()) {
            // A CR counts as CR LF only when an LF follows; for example, "a\r\rb" yields "a", an
            // empty line and "b".
            const bool crlf = body[end] == '\r' && end + 1 < body.size() && body[end + 1] == '\n';
            eol = crlf ? QByteArrayLiteral("\r\n") : body.mid(end, 1);
        }
        // A last line without a break keeps an empty eol, so serialize() adds no break the file
        // lacked.
        start = end + eol.size();
        Line line = classify(text);
        line.eol = eol;
        doc.m_lines.push_back(std::move(line));
    }
    return doc;
}

QByteArray IniDocument::serialize() const {
    QByteArray out = m_bom;
    for (const Line &line : m_lines) {
        out += line.text;
        out += line.eol;
    }
    return out;
}

IniDocument::Line IniDocument::classify(const QByteArray &text) {
    Line line;
    line.text = text;
    const QString s = QString::fromUtf8(text).trimmed();
    // A '[' with no later ']' leaves the line Other, so it is never read as a key, even with an
    // '='.
    if (s.startsWith(u'[')) {
        const qsizetype close = s.lastIndexOf(u']');
        if (close > 0) {
            line.kind = Kind::Section;
            line.name = s.mid(1, close - 1).trimmed();
        }
        return line;
    }
    if (s.startsWith(u';'))
        return line;
    const qsizetype eq = s.indexOf(u'=');
    if (eq >= 0) {
        line.kind = Kind::Key;
        line.name = s.left(eq).trimmed();
    }
    return line;
}

bool IniDocument::sameName(const QString &a, const QString &b) {
    // Only the second name is trimmed; every call passes an already trimmed stored line name
    // first.
    return QString::compare(a, b.trimmed(), Qt::CaseInsensitive) == 0;
}

QString IniDocument::valueOf(const Line &line) {
    const QString s = QString::fromUtf8(line.text);
    // Everything after the first '=' is the value, so "a = b=c" gives "b=c".
    return s.mid(s.indexOf(u'=') + 1).trimmed();
}

QByteArray IniDocument::newline() const {
    // New lines follow the file's own first line break.
    for (const Line &line : m_lines) {
        if (!line.eol.isEmpty())
            return line.eol;
    }
    return QByteArrayLiteral("\n");
}

std::optional<QString> IniDocument::value(const QString &section, const QString &key) const {
    if (key.trimmed().isEmpty())
        return std::nullopt;
    bool inSection = false;
    for (const Line &line : m_lines) {
        // Each header resets inSection, so a section that appears again later is searched again;
        // the first matching key wins.
        if (line.kind == Kind::Section)
            inSection = sameName(line.name, section);
        else if (inSection && line.kind == Kind::Key && sameName(line.name, key))
            return valueOf(line);
    }
    return std::nullopt;
}

QList<QPair<QString, QString>> IniDocument::entries(const QString &section) const {
    QList<QPair<QString, QString>> result;
    bool inSection = false;
    for (const Line &line : m_lines) {
        if (line.kind == Kind::Section) {
            inSection = sameName(line.name, section);
            continue;
        }
        if (!inSection || line.kind != Kind::Key || line.name.isEmpty())
            continue;
        // Duplicate keys, even across repeated sections, keep only their first value, as value()
        // returns.
        const bool seen = std::any_of(result.cbegin(), result.cend(), [&](const auto &entry) {
            return sameName(entry.first, line.name);
        });
        if (!seen)
            result.append({line.name, valueOf(line)});
    }
    return result;
}

QStringList IniDocument::sectionNames() const {
    QStringList names;
    for (const Line &line : m_lines) {
        if (line.kind == Kind::Section && !names.contains(line.name, Qt::CaseInsensitive))
            names.append(line.name);
    }
    return names;
}

void IniDocument::insertLine(std::size_t position, Line line) {
    // A last line without a line break would otherwise run into the new one.
    if (position > 0 && m_lines[position - 1].eol.isEmpty())
        m_lines[position - 1].eol = newline();
    line.eol = newline();
    m_lines.insert(m_lines.begin() + std::ptrdiff_t(position), std::move(line));
}

void IniDocument::setValue(const QString &section, const QString &key, const QString &value) {
    const QByteArray encoded = value.toUtf8();
    bool inSection = false;
    bool inFirstOccurrence = false;
    std::optional<std::size_t> insertAfter;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        Line &line = m_lines[i];
        if (line.kind == Kind::Section) {
            inSection = sameName(line.name, section);
            // Only the first occurrence of the section moves insertAfter, so a new key goes after
            // that occurrence's last key.
            inFirstOccurrence = inSection && !insertAfter;
            if (inFirstOccurrence)
                insertAfter = i;
            continue;
        }
        if (!inSection || line.kind != Kind::Key)
            continue;
        if (sameName(line.name, key)) {
            // Keep the key exactly as the file spells it; only the value changes.
            line.text = line.text.left(line.text.indexOf('=') + 1) + encoded;
            return;
        }
        // Comments and blank lines do not move insertAfter, so a new key sits directly after the
        // last key, before any trailing comments.
        if (inFirstOccurrence)
            insertAfter = i;
    }

    Line keyLine;
    keyLine.kind = Kind::Key;
    keyLine.name = key.trimmed();
    keyLine.text = keyLine.name.toUtf8() + '=' + encoded;
    if (insertAfter) {
        insertLine(*insertAfter + 1, std::move(keyLine));
        return;
    }

    // A blank line separates a new section from non-blank content before it; an empty document
    // starts with the header.
    if (!m_lines.empty() && !m_lines.back().text.trimmed().isEmpty()) {
        Line blank;
        insertLine(m_lines.size(), std::move(blank));
    }
    Line header;
    header.kind = Kind::Section;
    header.name = section.trimmed();
    header.text = '[' + header.name.toUtf8() + ']';
    insertLine(m_lines.size(), std::move(header));
    insertLine(m_lines.size(), std::move(keyLine));
}

} // namespace picbook
