#pragma once

#include <albumstore/albumstore_export.h>

#include <QPointer>
#include <QString>

namespace picbook::db {

class Connection;

// A nested transaction scope on a connection: opened on construction, rolled
// back on destruction unless released. Lets a caller keep one transaction for
// a batch of work and undo only the failing part, e.g.
//   Savepoint batch(cn);
//   for (file : files) { Savepoint one(cn); if (importOne(file)) one.release(); }
//   batch.release();
// Outside any transaction the outermost savepoint starts one and releasing it
// commits.
class ALBUMSTORE_EXPORT Savepoint {
public:
    explicit Savepoint(Connection &connection, QString *error = nullptr);
    ~Savepoint();
    Savepoint(const Savepoint &) = delete;
    Savepoint &operator=(const Savepoint &) = delete;

    // True while the savepoint is open (neither released nor rolled back).
    [[nodiscard]] bool isActive() const { return m_active; }
    // Keeps the work done since construction (commits when outermost).
    bool release(QString *error = nullptr);
    // Undoes the work done since construction and ends the savepoint.
    bool rollback(QString *error = nullptr);

private:
    QPointer<Connection> m_connection;
    QString m_name;
    bool m_active = false;
};

} // namespace picbook::db
