#pragma once

#include "Statement.h"
#include <albumstore/albumstore_export.h>

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace picbook::db {

class ConnectionClient;
class Connection;

enum class ObjectState { Closed = 0, Open = 1 };

// A prepared statement borrowed from a connection's cache; handed back (reset
// and unbound) when the lease ends. Must not outlive the connection.
class ALBUMSTORE_EXPORT StatementLease {
public:
    StatementLease() = default;
    StatementLease(Connection *owner, std::unique_ptr<Statement> statement);
    ~StatementLease();
    StatementLease(StatementLease &&other) noexcept;
    StatementLease &operator=(StatementLease &&other) noexcept;
    StatementLease(const StatementLease &) = delete;
    StatementLease &operator=(const StatementLease &) = delete;

    explicit operator bool() const { return m_statement != nullptr; }
    Statement *operator->() const { return m_statement.get(); }
    Statement &operator*() const { return *m_statement; }

private:
    void giveBack();

    Connection *m_owner = nullptr;
    std::unique_ptr<Statement> m_statement;
};

// A connection to one album database (SQLite underneath). Album files are
// outside input: opening checks that the file is an undamaged album of this
// system protected by the database password of the connection string, and
// turns on SQLite's defensive settings before reading anything else.
// The signals arrive synchronously, during the call that causes them.
// User-interface thread only.
class ALBUMSTORE_EXPORT Connection : public QObject {
    Q_OBJECT
public:
    explicit Connection(QObject *parent = nullptr);
    ~Connection() override;

    // Opens the database named by "Data Source=" of connectionString, checking
    // it against the "Jet OLEDB:Database Password" in the same string (keys
    // matched ignoring case). The file must exist; it is never created.
    // Raises connectComplete on success. False with *error set otherwise.
    bool open(const QString &connectionString, QString *error = nullptr);
    // Opens the database read-only for a quick look (a title in a list of
    // albums): the same checks of application id, schema version, tables and
    // database password, but no check of every page, so it costs the same
    // for any file size. Nothing is written to the file. Raises
    // connectComplete.
    bool openForReading(const QString &connectionString, QString *error = nullptr);
    // Opens on the database other has open, taking over its engine handle
    // instead of opening and checking the file again; other is left closed
    // (without events). Raises connectComplete.
    bool takeOver(Connection &other, QString *error = nullptr);
    // Closes the connection (closing every recordset still open on it and
    // rolling back an unfinished transaction). Raises disconnected when it
    // was open.
    void close();
    [[nodiscard]] bool isOpen() const { return m_db != nullptr; }
    [[nodiscard]] ObjectState state() const {
        return isOpen() ? ObjectState::Open : ObjectState::Closed;
    }
    // The connection string given to open(), password included; "" when closed.
    [[nodiscard]] QString connectionString() const { return m_connectionString; }
    // The absolute path of the open database file.
    [[nodiscard]] QString dataSource() const { return m_path; }

    // Executes one statement with positional parameters ('?'). Raises
    // executeComplete, also when the statement failed.
    bool execute(const QString &sql, const QVariantList &params = {}, QString *error = nullptr,
                 qint64 *rowsAffected = nullptr);
    // The first column of the first row of a query (a null QVariant when there
    // is no row); nullopt on failure. Raises executeComplete.
    [[nodiscard]] std::optional<QVariant>
    scalar(const QString &sql, const QVariantList &params = {}, QString *error = nullptr);

    // Transactions; they nest (each level is a savepoint). commitTrans and
    // rollbackTrans end the innermost level.
    bool beginTrans(QString *error = nullptr);
    bool commitTrans(QString *error = nullptr);
    bool rollbackTrans(QString *error = nullptr);
    [[nodiscard]] int transactionLevel() const { return m_transactionLevel; }

    // A prepared statement for sql from the connection's cache (prepared on
    // first use), so loops do not prepare the same text again.
    StatementLease prepare(const QString &sql, QString *error = nullptr);

    // The message of the last failure of any call on this connection.
    [[nodiscard]] QString lastError() const { return m_lastError; }
    // The SQLite handle (null when closed), for diagnostics and tests.
    [[nodiscard]] sqlite3 *handle() const { return m_db; }

signals:
    void connectComplete();
    void disconnected();
    void executeComplete();

private:
    friend class StatementLease;
    friend class Recordset;
    friend class Field;
    friend class Savepoint;

    bool fail(QString *error, const QString &text);
    enum class OpenMode { Edit, Read };
    bool openPath(const QString &connectionString, OpenMode mode, QString *error);
    bool openChecked(const QString &path, const QString &password, OpenMode mode, QString *error);
    void closeHandle();
    void giveBack(std::unique_ptr<Statement> statement);
    // Runs sql without raising events (bookkeeping statements).
    bool run(const QString &sql, const QVariantList &params = {}, QString *error = nullptr);
    // Closes every incremental blob handle of the recordsets, which must not
    // stay open across other statements.
    void releaseBlobHandles();
    void attach(ConnectionClient *client);
    void detach(ConnectionClient *client);
    QString nextSavepointName();

    sqlite3 *m_db = nullptr;
    QString m_connectionString;
    QString m_path;
    QString m_lastError;
    int m_transactionLevel = 0;
    quint64 m_savepointCounter = 0;
    std::unordered_map<QString, std::vector<std::unique_ptr<Statement>>> m_cache;
    std::size_t m_cached = 0;
    std::vector<ConnectionClient *> m_clients;
};

// What a connection tells the objects that work on it (recordsets).
class ALBUMSTORE_EXPORT ConnectionClient {
public:
    virtual ~ConnectionClient() = default;
    virtual void releaseBlobHandles() = 0;
    virtual void connectionClosing() = 0;
};

} // namespace picbook::db
