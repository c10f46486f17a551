#pragma once

#include <snapkit/snapkit_export.h>

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace snapkit {

// What the blob transfer needs of a database field: the long-data attribute,
// chunked append and read, the stored size and Null. The album store's field
// class implements it over SQLite's incremental blob I/O.
class SNAPKIT_EXPORT BlobField {
public:
    static constexpr int LongDataAttribute = 128;

    virtual ~BlobField() = default;
    // Bit flags; LongDataAttribute marks a field that supports chunked access.
    [[nodiscard]] virtual int Attributes() const = 0;
    [[nodiscard]] virtual bool IsNull() const = 0;
    // The value's length in bytes (0 for Null).
    [[nodiscard]] virtual std::int64_t ActualSize() const = 0;
    // Appends bytes to the value. False with *error set when the engine fails.
    virtual bool AppendChunk(const QByteArray &chunk, QString *error) = 0;
    // The next n bytes, continuing where the previous GetChunk ended.
    // Shorter (or empty) at the end of the value or on failure.
    virtual QByteArray GetChunk(std::int64_t n, QString *error) = 0;
    // Hint given before a series of AppendChunk calls: about this many more
    // bytes will follow. Lets the field reserve space once instead of growing.
    virtual void ExpectAppend(std::int64_t /*bytes*/) {}
};

} // namespace snapkit
