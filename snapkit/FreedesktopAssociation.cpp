/*
 * Builds the text of a per-user file-type association and touches no files. sanitiseMimeSubtype
 * and globExtension make names safe. desktopEntryText combines quoteExecArgument and
 * escapeDesktopValue for the Exec line. mimePackageXml writes the shared-mime-info document with
 * QXmlStreamWriter, which escapes its text and attributes. setDefaultApplication edits
 * mimeapps.list line by line, keeping all other lines.
 */
#include "FreedesktopAssociation.h"

#include <QFileInfo>
#include <QStringList>
#include <QXmlStreamWriter>

namespace snapkit::freedesktop {

// For example, "My File..JPG" becomes "my-file.jpg". The space becomes '-' and the second dot is
// skipped.
QString sanitiseMimeSubtype(const QString &fileType) {
    QString out;
    for (const QChar c : fileType.toLower()) {
        const bool keep = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                          (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                          c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('_') ||
                          c == QLatin1Char('.');
        const QChar next = keep ? c : QLatin1Char('-');
        // Only runs of dots collapse: a replaced character is '-', so "a--b" stays as it is.
        if (next == QLatin1Char('.') && out.endsWith(QLatin1Char('.')))
            continue;
        out += next;
    }
    // Trimming comes after the loop, so ".-x-" becomes "x". Input made only of such characters
    // gives "".
    while (out.startsWith(QLatin1Char('.')) || out.startsWith(QLatin1Char('-')))
        out.remove(0, 1);
    while (out.endsWith(QLatin1Char('.')) || out.endsWith(QLatin1Char('-')))
        out.chop(1);
    return out;
}

QString globExtension(const QString &ext) {
    QString out = ext;
    // Only one dot is removed. "..jpg" leaves ".jpg", which passes the checks below because '.' is
    // not refused.
    if (out.startsWith(QLatin1Char('.')))
        out.remove(0, 1);
    if (out.isEmpty())
        return {};
    // Any blank, control character, slash, backslash, wildcard or bracket rejects the whole
    // extension, returning "" instead of dropping the character.
    for (const QChar c : out) {
        if (c.isSpace() || c.category() == QChar::Other_Control ||
            QStringLiteral("/\\*?[]").contains(c))
            return {};
    }
    return out;
}

QString quoteExecArgument(const QString &argument) {
    QString out = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
        // The '%' is doubled after it is appended. So a"b%c becomes "a\"b%%c", including the
        // enclosing quotes.
        if (c == QLatin1Char('%'))
            out += QLatin1Char('%');
    }
    out += QLatin1Char('"');
    return out;
}

QString escapeDesktopValue(const QString &value) {
    QString out;
    out.reserve(value.size());
    // Only these four characters change. Other control characters pass through unchanged.
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString mimePackageXml(const QString &mimeType, const QString &ext, const QString &comment,
                       const QString &iconName) {
    QString xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeDefaultNamespace(
        QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"));
    w.writeStartElement(QStringLiteral("mime-info"));
    w.writeStartElement(QStringLiteral("mime-type"));
    // mimeType and ext are written as given and are not sanitised here.
    w.writeAttribute(QStringLiteral("type"), mimeType);
    w.writeTextElement(QStringLiteral("comment"), comment);
    if (!iconName.isEmpty()) {
        // The attribute written right after writeEmptyElement belongs to that empty icon element,
        // as it does for glob below.
        w.writeEmptyElement(QStringLiteral("icon"));
        w.writeAttribute(QStringLiteral("name"), iconName);
    }
    w.writeEmptyElement(QStringLiteral("glob"));
    w.writeAttribute(QStringLiteral("pattern"), QStringLiteral("*.") + ext);
    // Closes mime-type and then mime-info. writeEndDocument would close any still open.
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

QString desktopEntryText(const QString &program, const QString &mimeType, const QString &comment,
                         const QString &icon) {
    // The entry's Name is only the program's file name, without its directory.
    const QString name = QFileInfo(program).fileName();
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\n");
    text += QStringLiteral("Name=") + escapeDesktopValue(name) + QLatin1Char('\n');
    if (!comment.isEmpty())
        text += QStringLiteral("Comment=") + escapeDesktopValue(comment) + QLatin1Char('\n');
    // The argument is quoted and then escaped, so one backslash in the path becomes two, and then
    // four, in the file. " %f" passes one file.
    text += QStringLiteral("Exec=") + escapeDesktopValue(quoteExecArgument(program)) +
            QStringLiteral(" %f\n");
    if (!icon.isEmpty())
        text += QStringLiteral("Icon=") + escapeDesktopValue(icon) + QLatin1Char('\n');
    // mimeType is not escaped. The ';' ends the list.
    text += QStringLiteral("MimeType=") + mimeType + QStringLiteral(";\n");
    // Only a handler for the type: it has no place in the application menu.
    text += QStringLiteral("NoDisplay=true\nTerminal=false\n");
    return text;
}

QString setDefaultApplication(const QString &mimeAppsList, const QString &mimeType,
                              const QString &desktopId) {
    static const QString section = QStringLiteral("[Default Applications]");
    const QString entry = mimeType + QLatin1Char('=') + desktopId + QLatin1Char(';');
    QStringList lines = mimeAppsList.split(QLatin1Char('\n'));
    // Drops the empty piece that a final newline leaves, so repeated edits add no blank lines. The
    // result always ends with exactly one newline.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();

    qsizetype start = -1;
    // Only the first line that equals the header after trimming counts as the section.
    for (qsizetype i = 0; i < lines.size() && start < 0; ++i)
        if (lines[i].trimmed() == section)
            start = i;
    // With no section, it is appended after one blank line, unless the text already ends blank.
    // Empty input gives just the header and the entry.
    if (start < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QString();
        lines << section << entry;
        return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }

    qsizetype end = start + 1; // one past the section's last line
    // The section runs until the next line whose trimmed text starts with '[', or to the end.
    while (end < lines.size() && !lines[end].trimmed().startsWith(QLatin1Char('[')))
        ++end;
    qsizetype insertAt = -1;
    // Walks backwards, so removeAt does not shift lines still to be visited. Every matching key,
    // duplicates included, is removed, and insertAt ends at the earliest one. The '=' check is
    // needed because section() returns a whole line that has no '='.
    for (qsizetype i = end - 1; i > start; --i) {
        const QString key = lines[i].section(QLatin1Char('='), 0, 0).trimmed();
        if (lines[i].contains(QLatin1Char('=')) &&
            key.compare(mimeType, Qt::CaseInsensitive) == 0) {
            lines.removeAt(i);
            --end;
            insertAt = i;
        }
    }
    // Without a previous entry, the new line goes before the section's trailing blank lines. For
    // "[Default Applications]", "a=x;", "" and "[Added Associations]", end is 3 and insertAt steps
    // back to 2.
    if (insertAt < 0) {
        insertAt = end;
        while (insertAt - 1 > start && lines[insertAt - 1].trimmed().isEmpty())
            --insertAt;
    }
    lines.insert(insertAt, entry);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace snapkit::freedesktop
