#pragma once

// How GoogleTest prints Qt values in failure messages: as readable text, not
// as byte dumps. Found by argument-dependent lookup (Qt's types live in the
// global namespace).

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <ostream>

inline void PrintTo(const QString &value, std::ostream *os) {
    *os << '"' << value.toStdString() << '"';
}

inline void PrintTo(const QByteArray &value, std::ostream *os) {
    *os << "QByteArray(" << value.size() << " bytes: \"" << value.left(64).toStdString()
        << (value.size() > 64 ? "...\")" : "\")");
}

inline void PrintTo(const QVariant &value, std::ostream *os) {
    if (value.isNull())
        *os << "QVariant(null)";
    else
        *os << "QVariant(" << value.typeName() << ", \"" << value.toString().toStdString() << "\")";
}
