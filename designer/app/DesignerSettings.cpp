/*
 * Maps each designer setting to a key of section "Current" in the settings store. Values are
 * turned from text into numbers, flags and a rectangle on read, and back into text on write. Every
 * typed getter passes its default through read() as text.
 */
#include "DesignerSettings.h"

#include <snapkit/clsFileAndRegProcess.h>

#include <QStringList>

namespace picbook::designer {

namespace {

const QString kSection = QStringLiteral("Current");

} // namespace

DesignerSettings::DesignerSettings(snapkit::clsFileAndRegProcess &store) : m_store(store) {}

QString DesignerSettings::read(const QString &key, const QString &fallback) {
    return m_store.getInfoFromIniFile(kSection, key, fallback);
}

void DesignerSettings::write(const QString &key, const QString &value) {
    m_store.WriteInfoToIniFile(kSection, key, value);
}

int DesignerSettings::readInt(const QString &key, int fallback) {
    bool ok = false;
    // Spaces around the number are allowed: " 2400 " reads 2400, and "abc" reads the fallback.
    const int value = read(key, QString::number(fallback)).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

int DesignerSettings::pictureWidthTwips() {
    return readInt(QStringLiteral("picW"), 2400);
}

int DesignerSettings::pictureHeightTwips() {
    return readInt(QStringLiteral("picH"), 1800);
}

void DesignerSettings::setPictureSizeTwips(int width, int height) {
    write(QStringLiteral("picW"), QString::number(width));
    write(QStringLiteral("picH"), QString::number(height));
}

bool DesignerSettings::pictureBorder() {
    // Any number other than 0 turns the border on. Text that is not a number gives the default 1.
    return readInt(QStringLiteral("Border"), 1) != 0;
}

void DesignerSettings::setPictureBorder(bool on) {
    write(QStringLiteral("Border"), on ? QStringLiteral("1") : QStringLiteral("0"));
}

bool DesignerSettings::libraryShown() {
    // Unlike the numeric flags, this compares the text exactly, so "2" or " 1" reads false.
    return read(QStringLiteral("frmPictureLibraryShow"), QStringLiteral("1")) ==
           QStringLiteral("1");
}

void DesignerSettings::setLibraryShown(bool shown) {
    write(QStringLiteral("frmPictureLibraryShow"),
          shown ? QStringLiteral("1") : QStringLiteral("0"));
}

bool DesignerSettings::showTips() {
    return readInt(QStringLiteral("ShowTips"), 1) != 0;
}

void DesignerSettings::setShowTips(bool on) {
    write(QStringLiteral("ShowTips"), on ? QStringLiteral("1") : QStringLiteral("0"));
}

QString DesignerSettings::directory() {
    // Written by the chooser and by Save; a missing key stays missing.
    return m_store.getInfoFromIniFile(kSection, QStringLiteral("Directory"), QString());
}

void DesignerSettings::setDirectory(const QString &path) {
    write(QStringLiteral("Directory"), path);
}

QString DesignerSettings::playProgramName(const QString &fallback) {
    // Surrounding spaces are trimmed off the stored name.
    return read(QStringLiteral("PlayProgramName"), fallback).trimmed();
}

std::optional<QRect> DesignerSettings::windowGeometry() {
    const QStringList parts =
        read(QStringLiteral("WindowGeometry"), QString()).split(QLatin1Char(','));
    // Needs exactly four comma-separated whole numbers. Example: "10,20,800,600" gives a frame at
    // (10, 20) of 800 x 600.
    if (parts.size() != 4)
        return std::nullopt;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    // The position may be negative, but a zero or negative size counts as unreadable.
    if (v[2] <= 0 || v[3] <= 0)
        return std::nullopt;
    return QRect(v[0], v[1], v[2], v[3]);
}

void DesignerSettings::setWindowGeometry(const QRect &frame) {
    // Uses the same "x,y,width,height" form that windowGeometry() parses, so a saved frame reads
    // back unchanged.
    write(QStringLiteral("WindowGeometry"), QStringLiteral("%1,%2,%3,%4")
                                                .arg(frame.x())
                                                .arg(frame.y())
                                                .arg(frame.width())
                                                .arg(frame.height()));
}

} // namespace picbook::designer
