#include "Savepoint.h"

#include "Connection.h"

namespace picbook::db {

Savepoint::Savepoint(Connection &connection, QString *error)
    : m_connection(&connection), m_name(connection.nextSavepointName()) {
    if (!connection.isOpen()) {
        connection.fail(error,
                        QStringLiteral("Operation is not allowed when the object is closed."));
        return;
    }
    connection.releaseBlobHandles();
    m_active = connection.run(QStringLiteral("SAVEPOINT ") + m_name, {}, error);
}

Savepoint::~Savepoint() {
    if (m_active)
        rollback();
}

bool Savepoint::release(QString *error) {
    if (!m_active)
        return true;
    if (!m_connection || !m_connection->isOpen()) {
        m_active = false;
        if (error)
            *error = QStringLiteral("The connection was closed before the work was kept.");
        return false;
    }
    m_connection->releaseBlobHandles();
    // When the release (a commit, for the outermost savepoint) fails, the
    // savepoint stays open so that destruction rolls it back.
    if (!m_connection->run(QStringLiteral("RELEASE ") + m_name, {}, error))
        return false;
    m_active = false;
    return true;
}

bool Savepoint::rollback(QString *error) {
    if (!m_active)
        return true;
    m_active = false;
    // A closed connection has already rolled back whatever was pending.
    if (!m_connection || !m_connection->isOpen())
        return true;
    m_connection->releaseBlobHandles();
    return m_connection->run(QStringLiteral("ROLLBACK TO ") + m_name, {}, error) &&
           m_connection->run(QStringLiteral("RELEASE ") + m_name, {}, error);
}

} // namespace picbook::db
