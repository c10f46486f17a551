#pragma once

#include <QLatin1StringView>
#include <cstdint>

namespace picbook::db {

// Marks an SQLite file as a Picbook album ("PBK1" in the file header).
inline constexpr std::int32_t AlbumApplicationId = 0x50424B31;
// Schema version this build reads and writes (PRAGMA user_version).
inline constexpr int AlbumSchemaVersion = 1;

// The engine layer's own bookkeeping table inside every album; the album
// tables never reference it.
inline constexpr QLatin1StringView MetaTable{"picbook_meta"};
// Key of the salted verifier of the album database password in MetaTable.
inline constexpr QLatin1StringView MetaPasswordKey{"database_password"};

// Tuning chosen for albums that are mostly multi-megabyte picture blobs:
// 64 KiB pages halve the page bookkeeping of bulk blob I/O compared with
// 4 KiB pages, and a 16 MiB page cache holds a few photos without letting
// memory follow the album size.
inline constexpr int AlbumPageSize = 65536;
inline constexpr int AlbumCacheKiB = 16 * 1024;
inline constexpr int BusyTimeoutMs = 5000;

// The album tables every album file holds.
inline constexpr QLatin1StringView AlbumTables[] = {
    QLatin1StringView("setting"), QLatin1StringView("pic_Library"),
    QLatin1StringView("pic_Sequance"), QLatin1StringView("pic_Text"), QLatin1StringView("sound")};

} // namespace picbook::db
