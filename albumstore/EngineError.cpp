/*
 * Turns the engine's last error on a connection into text that also carries the operating system's
 * reason. A pass-through VFS registered under NotingVfsName wraps the default one. Each opened
 * file gets a NotingFile header with the real file placed right behind it, and every call is
 * forwarded. The calls that touch the disk clear errno first and record it in a thread-local when
 * they fail. engineErrorText prefers the engine's own system errno, falls back to that record,
 * appends strerror's text, and for a full disk names the folder of the main database file.
 */
#include "EngineError.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sqlite3.h>

namespace picbook::db {

namespace {

// The errno of the last file call of the engine that failed on this thread.
// The engine's own record of it (sqlite3_system_errno) misses the writes and
// syncs that fail inside a commit, which are the ones a user meets when a
// disk fails or fills; a thin layer over the system's file layer of the
// engine (a VFS that only forwards) notes it instead.
thread_local int lastFileErrno = 0;

// The default VFS found at installation; every wrapper forwards to it, so it must be set before
// notingVfs is registered.
sqlite3_vfs *systemVfs = nullptr;

// The engine allocates szOsFile bytes for each open file; installNotingVfs sizes that as this
// header plus the default VFS's own file size, so the real file object fits in the bytes right
// after it.
struct NotingFile {
    sqlite3_file base;
    sqlite3_file *real; // lives right behind this struct
};

sqlite3_file *realOf(sqlite3_file *file) {
    return reinterpret_cast<NotingFile *>(file)->real;
}

// Extended result codes keep the primary code in the low byte, so every SQLITE_BUSY variant is
// ignored as contention rather than a system failure. Callers zero errno before the call, so an
// errno left over from earlier is not recorded.
int noted(int rc) {
    if (rc != SQLITE_OK && (rc & 0xFF) != SQLITE_BUSY && errno != 0)
        lastFileErrno = errno;
    return rc;
}

// Every call is forwarded; those that touch the disk note a failure.
int xClose(sqlite3_file *f) {
    const int rc = realOf(f)->pMethods->xClose(realOf(f));
    return rc;
}
int xRead(sqlite3_file *f, void *data, int amount, sqlite3_int64 offset) {
    errno = 0;
    return noted(realOf(f)->pMethods->xRead(realOf(f), data, amount, offset));
}
int xWrite(sqlite3_file *f, const void *data, int amount, sqlite3_int64 offset) {
    errno = 0;
    return noted(realOf(f)->pMethods->xWrite(realOf(f), data, amount, offset));
}
int xTruncate(sqlite3_file *f, sqlite3_int64 size) {
    errno = 0;
    return noted(realOf(f)->pMethods->xTruncate(realOf(f), size));
}
int xSync(sqlite3_file *f, int flags) {
    errno = 0;
    return noted(realOf(f)->pMethods->xSync(realOf(f), flags));
}
int xFileSize(sqlite3_file *f, sqlite3_int64 *size) {
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int xLock(sqlite3_file *f, int level) {
    return realOf(f)->pMethods->xLock(realOf(f), level);
}
int xUnlock(sqlite3_file *f, int level) {
    return realOf(f)->pMethods->xUnlock(realOf(f), level);
}
int xCheckReservedLock(sqlite3_file *f, int *out) {
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int xFileControl(sqlite3_file *f, int op, void *arg) {
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int xSectorSize(sqlite3_file *f) {
    return realOf(f)->pMethods->xSectorSize(realOf(f));
}
int xDeviceCharacteristics(sqlite3_file *f) {
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}
int xShmMap(sqlite3_file *f, int page, int size, int extend, void volatile **out) {
    return realOf(f)->pMethods->xShmMap(realOf(f), page, size, extend, out);
}
int xShmLock(sqlite3_file *f, int offset, int n, int flags) {
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file *f) {
    realOf(f)->pMethods->xShmBarrier(realOf(f));
}
int xShmUnmap(sqlite3_file *f, int deleteFlag) {
    return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag);
}
int xFetch(sqlite3_file *f, sqlite3_int64 offset, int amount, void **out) {
    return realOf(f)->pMethods->xFetch(realOf(f), offset, amount, out);
}
int xUnfetch(sqlite3_file *f, sqlite3_int64 offset, void *page) {
    return realOf(f)->pMethods->xUnfetch(realOf(f), offset, page);
}

// One table serves all versions. iVersion tells the engine which trailing members it may call
// (shared memory from 2, fetch from 3), and it is matched to the real file's version so the engine
// never reaches a method the real file lacks.
sqlite3_io_methods notingMethods(int version) {
    sqlite3_io_methods m{};
    m.iVersion = version;
    m.xClose = xClose;
    m.xRead = xRead;
    m.xWrite = xWrite;
    m.xTruncate = xTruncate;
    m.xSync = xSync;
    m.xFileSize = xFileSize;
    m.xLock = xLock;
    m.xUnlock = xUnlock;
    m.xCheckReservedLock = xCheckReservedLock;
    m.xFileControl = xFileControl;
    m.xSectorSize = xSectorSize;
    m.xDeviceCharacteristics = xDeviceCharacteristics;
    m.xShmMap = xShmMap;
    m.xShmLock = xShmLock;
    m.xShmBarrier = xShmBarrier;
    m.xShmUnmap = xShmUnmap;
    m.xFetch = xFetch;
    m.xUnfetch = xUnfetch;
    return m;
}

const sqlite3_io_methods methodsV1 = notingMethods(1);
const sqlite3_io_methods methodsV2 = notingMethods(2);
const sqlite3_io_methods methodsV3 = notingMethods(3);

// pMethods is cleared first because the engine calls xClose on a file whose pMethods is set even
// when the open failed. It is set only when the real open produced methods, using the table whose
// version matches.
int vfsOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags) {
    auto *noting = reinterpret_cast<NotingFile *>(file);
    noting->real = reinterpret_cast<sqlite3_file *>(noting + 1);
    noting->base.pMethods = nullptr;
    errno = 0;
    const int rc = noted(systemVfs->xOpen(systemVfs, name, noting->real, flags, outFlags));
    if (noting->real->pMethods) {
        const int version = noting->real->pMethods->iVersion;
        noting->base.pMethods = version >= 3 ? &methodsV3 : version == 2 ? &methodsV2 : &methodsV1;
    }
    return rc;
}
int vfsDelete(sqlite3_vfs *, const char *name, int syncDir) {
    errno = 0;
    return noted(systemVfs->xDelete(systemVfs, name, syncDir));
}
int vfsAccess(sqlite3_vfs *, const char *name, int flags, int *out) {
    return systemVfs->xAccess(systemVfs, name, flags, out);
}
int vfsFullPathname(sqlite3_vfs *, const char *name, int size, char *out) {
    return systemVfs->xFullPathname(systemVfs, name, size, out);
}
void *vfsDlOpen(sqlite3_vfs *, const char *name) {
    return systemVfs->xDlOpen(systemVfs, name);
}
void vfsDlError(sqlite3_vfs *, int size, char *out) {
    systemVfs->xDlError(systemVfs, size, out);
}
void (*vfsDlSym(sqlite3_vfs *, void *handle, const char *symbol))(void) {
    return systemVfs->xDlSym(systemVfs, handle, symbol);
}
void vfsDlClose(sqlite3_vfs *, void *handle) {
    systemVfs->xDlClose(systemVfs, handle);
}
int vfsRandomness(sqlite3_vfs *, int size, char *out) {
    return systemVfs->xRandomness(systemVfs, size, out);
}
int vfsSleep(sqlite3_vfs *, int microseconds) {
    return systemVfs->xSleep(systemVfs, microseconds);
}
int vfsCurrentTime(sqlite3_vfs *, double *out) {
    return systemVfs->xCurrentTime(systemVfs, out);
}
int vfsGetLastError(sqlite3_vfs *, int size, char *out) {
    return systemVfs->xGetLastError(systemVfs, size, out);
}
int vfsCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *out) {
    return systemVfs->xCurrentTimeInt64(systemVfs, out);
}

sqlite3_vfs notingVfs{};

} // namespace

const char *const NotingVfsName = "picbook-noting";

void installNotingVfs() {
    // The function-local static runs the setup once and thread-safely, so repeated calls register
    // nothing more; a failure to find the default VFS or to register it is not retried.
    static const bool installed = [] {
        systemVfs = sqlite3_vfs_find(nullptr);
        if (!systemVfs)
            return false;
        sqlite3_vfs &v = notingVfs;
        v.iVersion = 2;
        v.szOsFile = int(sizeof(NotingFile)) + systemVfs->szOsFile;
        v.mxPathname = systemVfs->mxPathname;
        v.zName = NotingVfsName;
        v.xOpen = vfsOpen;
        v.xDelete = vfsDelete;
        v.xAccess = vfsAccess;
        v.xFullPathname = vfsFullPathname;
        v.xDlOpen = vfsDlOpen;
        v.xDlError = vfsDlError;
        v.xDlSym = vfsDlSym;
        v.xDlClose = vfsDlClose;
        v.xRandomness = vfsRandomness;
        v.xSleep = vfsSleep;
        v.xCurrentTime = vfsCurrentTime;
        v.xGetLastError = vfsGetLastError;
        v.xCurrentTimeInt64 = vfsCurrentTimeInt64;
        // A second argument of 0 registers it as a non-default VFS, so only connections that name
        // NotingVfsName use it.
        return sqlite3_vfs_register(&notingVfs, 0) == SQLITE_OK;
    }();
    (void)installed;
}

QString engineErrorText(sqlite3 *db) {
    QString text = QString::fromUtf8(sqlite3_errmsg(db));
    // The low byte of the extended code is the primary code, e.g. SQLITE_IOERR_WRITE reduces to
    // SQLITE_IOERR.
    const int primary = sqlite3_extended_errcode(db) & 0xFF;
    const bool fromSystem = primary == SQLITE_IOERR || primary == SQLITE_FULL ||
                            primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY;
    if (!fromSystem)
        return text;
    // The engine keeps no system error for a full disk; a full disk is ENOSPC.
    int code = primary == SQLITE_FULL ? ENOSPC : sqlite3_system_errno(db);
    // With no errno from the engine, the latest failed file call noted on this thread is used,
    // whichever connection made it.
    if (code == 0)
        code = lastFileErrno;
    if (code != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(code));
        // The reason is skipped when the engine's message already contains it, so it is not
        // repeated.
        if (!text.contains(reason))
            text += QStringLiteral(": ") + reason;
    }
    // The folder tells the user which disk is full. An in-memory or temporary database has an
    // empty file name and gets no suffix.
    if (primary == SQLITE_FULL) {
        const char *file = sqlite3_db_filename(db, "main");
        if (file && *file)
            text +=
                QStringLiteral(" (in %1)").arg(QFileInfo(QFile::decodeName(file)).absolutePath());
    }
    return text;
}

} // namespace picbook::db
