/*
 * Holds one SQLite handle on an album file and runs every statement on it. openPath resolves the
 * file, then openChecked sets defensive engine options and checks application id, schema version,
 * tables and password. In edit mode it also checks pages and indexes. If any check fails, the
 * handle is closed again. Statements are leased from a cache keyed by their text and come back
 * when the lease ends. execute, scalar and the transaction calls first make attached clients
 * release their blob handles, while close and takeOver tell the clients the connection is closing.
 * Nested transactions map onto numbered savepoints through m_transactionLevel.
 */
#include "Connection.h"

#include "AlbumFormat.h"
#include "ConnectionString.h"
#include "DatabasePassword.h"
#include "EngineError.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <sqlite3.h>
#include <utility>

namespace picbook::db {

namespace {

// This counts idle statements across all texts; when the count reaches this limit, the whole cache
// is emptied.
constexpr std::size_t MaxCachedStatements = 64;

const QString ClosedText = QStringLiteral("Operation is not allowed when the object is closed.");

} // namespace

// --- StatementLease ----------------------------------------------------------

StatementLease::StatementLease(Connection *owner, std::unique_ptr<Statement> statement)
    : m_owner(owner), m_statement(std::move(statement)) {}

StatementLease::~StatementLease() {
    giveBack();
}

StatementLease::StatementLease(StatementLease &&other) noexcept
    : m_owner(std::exchange(other.m_owner, nullptr)), m_statement(std::move(other.m_statement)) {}

StatementLease &StatementLease::operator=(StatementLease &&other) noexcept {
    if (this != &other) {
        giveBack();
        m_owner = std::exchange(other.m_owner, nullptr);
        m_statement = std::move(other.m_statement);
    }
    return *this;
}

void StatementLease::giveBack() {
    // A lease with no owner, or whose statement was moved away, gives nothing back; either way it
    // ends empty.
    if (m_owner && m_statement)
        m_owner->giveBack(std::move(m_statement));
    m_statement.reset();
    m_owner = nullptr;
}

// --- Connection --------------------------------------------------------------

Connection::Connection(QObject *parent) : QObject(parent) {
    installNotingVfs();
}

Connection::~Connection() {
    // Iterates over a copy because a client may detach itself while handling connectionClosing,
    // and detaching erases from m_clients.
    for (ConnectionClient *client : std::vector<ConnectionClient *>(m_clients))
        client->connectionClosing();
    closeHandle();
}

// Records text as the last error, and in *error when given. It always returns false, so callers
// can return its result directly.
bool Connection::fail(QString *error, const QString &text) {
    m_lastError = text;
    if (error)
        *error = text;
    return false;
}

bool Connection::open(const QString &connectionString, QString *error) {
    return openPath(connectionString, OpenMode::Edit, error);
}

bool Connection::openForReading(const QString &connectionString, QString *error) {
    return openPath(connectionString, OpenMode::Read, error);
}

bool Connection::checkPages(QString *error) {
    QString why;
    StatementLease check = prepare(QStringLiteral("PRAGMA quick_check"), &why);
    if (!check || check->step(&why) != Statement::StepResult::Row)
        return fail(error, why);
    const QString verdict = check->value(0).toString();
    if (verdict != QLatin1StringView("ok"))
        return fail(error, QStringLiteral("the file is damaged (%1).").arg(verdict));
    return true;
}

bool Connection::openChecked(const QString &connectionString, QString *error) {
    return openPath(connectionString, OpenMode::EditChecked, error);
}

bool Connection::openPath(const QString &connectionString, OpenMode mode, QString *error) {
    // A connection that is already open refuses a second open; close must come first.
    if (isOpen())
        return fail(error, QStringLiteral("Operation is not allowed when the object is open."));
    const QString source =
        connectionStringValue(connectionString, DataSourceKey).value_or(QString());
    if (source.isEmpty())
        return fail(error, QStringLiteral("The connection string names no data source."));
    const QString password =
        connectionStringValue(connectionString, DatabasePasswordKey).value_or(QString());
    // An absolute path also keeps SQLite from reading "file:..." names as URIs.
    const QString path = QFileInfo(source).absoluteFilePath();
    // A missing file is reported here. The open flags below lack SQLITE_OPEN_CREATE, so no file is
    // ever created.
    if (!QFileInfo(path).isFile())
        return fail(error, QStringLiteral("Could not find file '%1'.").arg(path));
    if (!openChecked(path, password, mode, error)) {
        // sqlite3_open_v2 can leave a handle behind even when it or a later check fails, so the
        // handle is closed to leave the connection closed.
        closeHandle();
        return false;
    }
    m_connectionString = connectionString;
    m_path = path;
    emit connectComplete();
    return true;
}

bool Connection::openChecked(const QString &path, const QString &password, OpenMode mode,
                             QString *error) {
    // Read opens read-only and every other mode opens read-write. A private cache keeps this
    // handle's page cache unshared with other connections.
    const int flags = (mode == OpenMode::Read ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                      SQLITE_OPEN_PRIVATECACHE;
    const int rc =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, NotingVfsName);
    if (rc != SQLITE_OK) {
        const QString text = m_db ? engineErrorText(m_db) : QString::fromUtf8(sqlite3_errstr(rc));
        return fail(error, QStringLiteral("Cannot open '%1': %2").arg(path, text));
    }
    sqlite3_extended_result_codes(m_db, 1);
    // These settings come before the first statement, so triggers, views and extension loading are
    // off, and schema content is untrusted, while the file's own tables are read.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_busy_timeout(m_db, BusyTimeoutMs);

    QString why;
    const auto notAlbum = [&](const QString &reason) {
        return fail(error, QStringLiteral("'%1' is not a Picbook album: %2").arg(path, reason));
    };
    if (!run(QStringLiteral("PRAGMA trusted_schema=OFF"), {}, &why))
        return notAlbum(why);

    StatementLease header = prepare(QStringLiteral("PRAGMA application_id"), &why);
    if (!header || header->step(&why) != Statement::StepResult::Row)
        return notAlbum(why);
    if (header->value(0).toLongLong() != AlbumApplicationId)
        return notAlbum(QStringLiteral("it belongs to another application."));
    // Ends the lease, which resets the statement and puts it back in the cache.
    header = {};

    const std::optional<QVariant> version = [&]() -> std::optional<QVariant> {
        StatementLease s = prepare(QStringLiteral("PRAGMA user_version"), &why);
        if (!s || s->step(&why) != Statement::StepResult::Row)
            return std::nullopt;
        return s->value(0);
    }();
    if (!version)
        return notAlbum(why);
    // A version above AlbumSchemaVersion is refused, while equal and older versions open.
    if (version->toInt() > AlbumSchemaVersion)
        return notAlbum(QStringLiteral("it was written by a newer version of Picbook."));

    // Only Edit runs the quick check, which must answer "ok". Read skips it, so its cost does not
    // grow with the file.
    if (mode == OpenMode::Edit && !checkPages(&why))
        return notAlbum(why);

    {
        StatementLease table = prepare(
            QStringLiteral("select count(*) from sqlite_schema where type='table' and name=? "
                           "collate nocase"),
            &why);
        if (!table)
            return notAlbum(why);
        QStringList names;
        for (QLatin1StringView name : AlbumTables)
            names << QString(name);
        names << QString(MetaTable);
        // One prepared statement is reset and rebound for each name. Each table must appear
        // exactly once, with names compared ignoring case.
        for (const QString &name : names) {
            table->reset();
            if (!table->bind({name}, &why) || table->step(&why) != Statement::StepResult::Row)
                return notAlbum(why);
            if (table->value(0).toInt() != 1)
                return notAlbum(QStringLiteral("the table %1 is missing.").arg(name));
        }
    }

    {
        StatementLease meta = prepare(
            QStringLiteral("select value from %1 where key=?").arg(QString(MetaTable)), &why);
        if (!meta || !meta->bind({QString(MetaPasswordKey)}, &why))
            return notAlbum(why);
        const Statement::StepResult step = meta->step(&why);
        // An engine error reports the file as not an album. A missing row, or a verifier that does
        // not match the password, reports a wrong password instead, without the path.
        if (step == Statement::StepResult::Error)
            return notAlbum(why);
        if (step != Statement::StepResult::Row ||
            !checkDatabasePasswordVerifier(meta->value(0).toString(), password))
            return fail(error, QStringLiteral("Not a valid password."));
    }

    // Read mode stops here, before the index checks and the settings below.
    if (mode == OpenMode::Read)
        return true;
    // The quick check leaves out whether each index agrees with its table;
    // edits through a damaged index would be saved as a damaged album. The
    // indexed tables of an album are small, so checking them whole is cheap.
    {
        QStringList indexed;
        {
            // The names are collected and this statement finished before any integrity check runs.
            StatementLease tables = prepare(
                QStringLiteral("select distinct tbl_name from sqlite_schema where type='index'"),
                &why);
            if (!tables)
                return notAlbum(why);
            Statement::StepResult step;
            while ((step = tables->step(&why)) == Statement::StepResult::Row)
                indexed << tables->value(0).toString();
            if (step == Statement::StepResult::Error)
                return notAlbum(why);
        }
        for (const QString &name : indexed) {
            QString quoted = name;
            quoted.replace(u'\'', QStringLiteral("''"));
            StatementLease check =
                prepare(QStringLiteral("PRAGMA integrity_check('%1')").arg(quoted), &why);
            if (!check || check->step(&why) != Statement::StepResult::Row)
                return notAlbum(why);
            // The first row reads "ok" when the table's indexes agree; any other text describes
            // the first problem found.
            const QString verdict = check->value(0).toString();
            if (verdict != QLatin1StringView("ok"))
                return notAlbum(QStringLiteral("the file is damaged (%1).").arg(verdict));
        }
    }
    // Rollback journal (never WAL: an album is one self-contained file), a
    // page cache that holds a few photos, and no fsync at every small commit
    // beyond what keeps the file consistent.
    for (const QString &pragma :
         {QStringLiteral("PRAGMA journal_mode=DELETE"),
          QStringLiteral("PRAGMA cache_size=-%1").arg(AlbumCacheKiB),
          QStringLiteral("PRAGMA synchronous=NORMAL"), QStringLiteral("PRAGMA temp_store=FILE")}) {
        // A negative cache_size counts kibibytes, so AlbumCacheKiB sets the cache in KiB. Any
        // setting that fails makes the whole open fail.
        if (!run(pragma, {}, &why))
            return notAlbum(why);
    }
    return true;
}

bool Connection::takeOver(Connection &other, QString *error) {
    if (isOpen())
        return fail(error, QStringLiteral("Operation is not allowed when the object is open."));
    if (!other.isOpen() || &other == this)
        return fail(error, ClosedText);
    // other's clients are told first, since the handle is about to leave other.
    for (ConnectionClient *client : std::vector<ConnectionClient *>(other.m_clients))
        client->connectionClosing();
    m_db = std::exchange(other.m_db, nullptr);
    m_connectionString = std::exchange(other.m_connectionString, QString());
    m_path = std::exchange(other.m_path, QString());
    // Idle statements move with the handle they were prepared on. The clear then makes sure
    // other's moved-from map is empty.
    m_cache = std::move(other.m_cache);
    m_cached = std::exchange(other.m_cached, 0);
    // Open savepoints stay with the handle, so the level moves too. m_lastError, m_clients and the
    // savepoint counter stay where they are.
    m_transactionLevel = std::exchange(other.m_transactionLevel, 0);
    other.m_cache.clear();
    emit connectComplete();
    return true;
}

void Connection::closeHandle() {
    // Cached statements are dropped before the handle closes. sqlite3_close_v2 defers the actual
    // close while statements of the handle remain unfinalized.
    m_cache.clear();
    m_cached = 0;
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_transactionLevel = 0;
}

void Connection::close() {
    // Closing an already closed connection does nothing and raises no disconnected.
    if (!isOpen())
        return;
    // Clients are told while the handle is still open, so they can finish with it.
    for (ConnectionClient *client : std::vector<ConnectionClient *>(m_clients))
        client->connectionClosing();
    closeHandle();
    m_connectionString.clear();
    m_path.clear();
    emit disconnected();
}

StatementLease Connection::prepare(const QString &sql, QString *error) {
    if (!m_db) {
        fail(error, ClosedText);
        return {};
    }
    auto found = m_cache.find(sql);
    // A cache hit hands out the statement most recently returned for this exact text. If two
    // leases of one text are out at once, the second gets a freshly prepared statement, and both
    // return under the same key.
    if (found != m_cache.end() && !found->second.empty()) {
        std::unique_ptr<Statement> statement = std::move(found->second.back());
        found->second.pop_back();
        --m_cached;
        return StatementLease(this, std::move(statement));
    }
    auto statement = std::make_unique<Statement>();
    QString why;
    // A failed prepare records the engine's message and returns an empty lease.
    if (!statement->prepare(m_db, sql, &why)) {
        fail(error, why);
        return {};
    }
    return StatementLease(this, std::move(statement));
}

void Connection::giveBack(std::unique_ptr<Statement> statement) {
    // A statement of a database closed in the meantime is simply dropped.
    if (!statement || !m_db || statement->database() != m_db)
        return;
    // Resetting here lets a later lease of the same text start from the beginning.
    statement->reset();
    // A full cache is emptied whole rather than losing one entry. With 64 idle statements,
    // returning one more leaves only that one cached.
    if (m_cached >= MaxCachedStatements) {
        m_cache.clear();
        m_cached = 0;
    }
    m_cache[statement->sql()].push_back(std::move(statement));
    ++m_cached;
}

bool Connection::run(const QString &sql, const QVariantList &params, QString *error) {
    StatementLease statement = prepare(sql, error);
    if (!statement)
        return false;
    QString why;
    if (!statement->bind(params, &why) || !statement->run(&why))
        return fail(error, why);
    return true;
}

bool Connection::execute(const QString &sql, const QVariantList &params, QString *error,
                         qint64 *rowsAffected) {
    if (!isOpen())
        return fail(error, ClosedText);
    releaseBlobHandles();
    const bool ok = run(sql, params, error);
    // The count describes the statement just run and is filled in only on success.
    if (ok && rowsAffected)
        *rowsAffected = sqlite3_changes64(m_db);
    // This is raised after a failure too, but not when the connection was closed.
    emit executeComplete();
    return ok;
}

std::optional<QVariant> Connection::scalar(const QString &sql, const QVariantList &params,
                                           QString *error) {
    if (!isOpen()) {
        fail(error, ClosedText);
        return std::nullopt;
    }
    releaseBlobHandles();
    std::optional<QVariant> result;
    QString why;
    if (StatementLease statement = prepare(sql, &why); statement && statement->bind(params, &why)) {
        // A row gives its first column and Done gives a null QVariant. An error leaves result
        // empty, so the failure below is recorded with the message from why, which also holds
        // prepare or bind errors.
        switch (statement->step(&why)) {
        case Statement::StepResult::Row:
            result = statement->value(0);
            break;
        case Statement::StepResult::Done:
            result = QVariant();
            break;
        case Statement::StepResult::Error:
            break;
        }
    }
    if (!result)
        fail(error, why);
    emit executeComplete();
    return result;
}

bool Connection::beginTrans(QString *error) {
    if (!isOpen())
        return fail(error, ClosedText);
    releaseBlobHandles();
    // The savepoint is named after the level it opens: at level 0 this runs SAVEPOINT
    // picbook_trans_1, and the level becomes 1. The level changes only when the statement
    // succeeds.
    if (!run(QStringLiteral("SAVEPOINT picbook_trans_%1").arg(m_transactionLevel + 1), {}, error))
        return false;
    ++m_transactionLevel;
    return true;
}

bool Connection::commitTrans(QString *error) {
    if (!isOpen())
        return fail(error, ClosedText);
    if (m_transactionLevel == 0)
        return fail(error, QStringLiteral("No transaction is active."));
    releaseBlobHandles();
    // Releasing the innermost savepoint merges its changes into the enclosing level, or commits
    // them when it was the outermost.
    if (!run(QStringLiteral("RELEASE picbook_trans_%1").arg(m_transactionLevel), {}, error))
        return false;
    --m_transactionLevel;
    return true;
}

bool Connection::rollbackTrans(QString *error) {
    if (!isOpen())
        return fail(error, ClosedText);
    if (m_transactionLevel == 0)
        return fail(error, QStringLiteral("No transaction is active."));
    releaseBlobHandles();
    const QString name = QStringLiteral("picbook_trans_%1").arg(m_transactionLevel);
    // ROLLBACK TO undoes the changes but leaves the savepoint open, so RELEASE follows to end this
    // level. If either statement fails, the level stays as it was.
    if (!run(QStringLiteral("ROLLBACK TO ") + name, {}, error) ||
        !run(QStringLiteral("RELEASE ") + name, {}, error))
        return false;
    --m_transactionLevel;
    return true;
}

void Connection::releaseBlobHandles() {
    for (ConnectionClient *client : m_clients)
        client->releaseBlobHandles();
}

void Connection::attach(ConnectionClient *client) {
    // Attaching the same client twice keeps a single entry.
    if (std::find(m_clients.begin(), m_clients.end(), client) == m_clients.end())
        m_clients.push_back(client);
}

void Connection::detach(ConnectionClient *client) {
    std::erase(m_clients, client);
}

QString Connection::nextSavepointName() {
    // The counter is pre-incremented and never reset, so the first name is picbook_sp_1 and later
    // names on this object do not repeat. They are also distinct from the picbook_trans_ names.
    return QStringLiteral("picbook_sp_%1").arg(++m_savepointCounter);
}

} // namespace picbook::db
