/*
 * Keeps a note beside each working copy with its album path and the SQLite change counter at the
 * last save. On a later start, the counter now is compared with the note to find copies changed
 * since, skipping those another process holds. clearUnrecoverable deletes copies found without a
 * note or unchanged since it.
 */
#include "UnsavedWork.h"

#include <platform/FileLock.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <optional>

namespace picbook::designer {

namespace {

const QString kNoteSuffix = QStringLiteral(".note");

QString notePath(const QString &copy) {
    return copy + kNoteSuffix;
}

// SQLite's file change counter (bytes 24-27 of the header, big-endian): it
// grows with every committed write. A hot journal beside the file means a
// write was under way, which counts as a change too.
std::optional<quint32> changeCounter(const QString &path) {
    if (QFile::exists(path + QStringLiteral("-journal")))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Fewer than 28 bytes means no full header, so no counter.
    const QByteArray header = file.read(28);
    if (header.size() < 28)
        return std::nullopt;
    const auto *b = reinterpret_cast<const uchar *>(header.constData()) + 24;
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
}

struct Note {
    QString albumPath;
    std::optional<quint32> counter;
};

// A note counts only with a counter= line; an empty or unreadable value leaves counter empty,
// which recoverable() treats as changed. A later album= line overrides an earlier one.
std::optional<Note> readNote(const QString &copy) {
    QFile file(notePath(copy));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    Note note;
    bool counted = false;
    const QStringList lines = QString::fromUtf8(file.read(64 * 1024)).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.startsWith(QStringLiteral("album=")))
            note.albumPath = line.mid(6);
        if (line.startsWith(QStringLiteral("counter="))) {
            bool ok = false;
            const quint32 value = line.mid(8).toUInt(&ok);
            if (ok)
                note.counter = value;
            counted = true;
        }
    }
    if (!counted)
        return std::nullopt;
    return note;
}

void removeCopy(const QString &copy) {
    FileLock::removeIfNotHeld(copy);
    QFile::remove(copy + QStringLiteral("-journal"));
    QFile::remove(notePath(copy));
}

QStringList copiesIn(const QString &folder) {
    QDir dir(folder);
    QStringList out;
    // QDir::Time lists the newest copies first, which gives recoverable() its order.
    for (const QFileInfo &info :
         dir.entryInfoList({QStringLiteral("*.PB!!!")}, QDir::Files, QDir::Time))
        out << info.absoluteFilePath();
    return out;
}

} // namespace

UnsavedWork::UnsavedWork(QString folder) : m_folder(std::move(folder)) {
    if (!m_folder.isEmpty() && !m_folder.endsWith(QLatin1Char('/')))
        m_folder += QLatin1Char('/');
}

void UnsavedWork::noteSaved(const QString &copy, const QString &albumPath) {
    // With no counter (a journal present or no readable header) the note gets an empty counter=
    // line, so the copy will count as changed.
    const std::optional<quint32> counter = changeCounter(copy);
    // Written beside and renamed into place, so a note is never half there.
    const QString path = notePath(copy);
    QFile file(path + QStringLiteral(".new"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write((QStringLiteral("album=") + albumPath + QStringLiteral("\ncounter=") +
                (counter ? QString::number(*counter) : QString()) + QLatin1Char('\n'))
                   .toUtf8());
    file.close();
    // The old note is removed first because QFile::rename does not overwrite an existing file.
    QFile::remove(path);
    QFile::rename(file.fileName(), path);
}

void UnsavedWork::forget(const QString &copy) {
    QFile::remove(notePath(copy));
}

std::vector<UnsavedWork::Left> UnsavedWork::recoverable() const {
    std::vector<Left> out;
    for (const QString &copy : copiesIn(m_folder)) {
        if (FileLock::isHeldByAnother(copy))
            continue; // a running designer's
        const std::optional<Note> note = readNote(copy);
        if (!note)
            continue;
        const std::optional<quint32> now = changeCounter(copy);
        // Both counters are needed to call a copy unchanged; if either is missing the copy is
        // listed.
        if (now && note->counter && *now == *note->counter)
            continue; // nothing after the last save
        out.push_back({copy, note->albumPath});
    }
    return out;
}

void UnsavedWork::discard(const QString &copy) {
    removeCopy(copy);
}

int UnsavedWork::clearUnrecoverable() {
    std::vector<QString> keep;
    for (const Left &left : recoverable())
        keep.push_back(left.copy);
    int removed = 0;
    for (const QString &copy : copiesIn(m_folder)) {
        // Recoverable and held copies stay; everything else in the folder goes, with its journal
        // and note.
        if (std::find(keep.begin(), keep.end(), copy) != keep.end() ||
            FileLock::isHeldByAnother(copy))
            continue;
        removeCopy(copy);
        ++removed;
    }
    return removed;
}

QString UnsavedWork::question(const Left &left) {
    if (left.albumPath.isEmpty())
        return QStringLiteral("Recover unsaved changes to a new album?");
    // Only the album's file name is shown.
    return QStringLiteral("Recover unsaved changes to %1?")
        .arg(QFileInfo(left.albumPath).fileName());
}

} // namespace picbook::designer
