/*
 * Wraps one prepared sqlite3_stmt for a borrowed sqlite3 connection. Calls go in the order
 * prepare, bind, then step until Done or run, and reset before the next use. prepare compiles
 * exactly one statement, bind checks the parameter count and converts each value with bindVariant,
 * and value reads columns through columnVariant. The statement handle is owned here and finalized
 * on re-prepare and destruction. Errors are written to an optional out-string.
 */
#include "Statement.h"

#include "EngineError.h"
#include "SqlText.h"
#include "SqlValue.h"

#include <sqlite3.h>

namespace picbook::db {

namespace {

// A null error pointer means the caller does not want the text.
void setError(QString *error, const QString &text) {
    if (error)
        *error = text;
}

QString engineError(sqlite3 *db) {
    return engineErrorText(db);
}

} // namespace

Statement::~Statement() {
    finalize();
}

void Statement::finalize() {
    if (m_statement)
        sqlite3_finalize(m_statement);
    // Clearing the pointer makes a second finalize harmless and makes isValid report false.
    m_statement = nullptr;
}

bool Statement::prepare(sqlite3 *db, const QString &sql, QString *error) {
    // Re-preparing drops any earlier statement first, and the database and text are recorded even
    // when preparation then fails.
    finalize();
    m_db = db;
    m_sql = sql;
    if (!db) {
        setError(error, QStringLiteral("Operation is not allowed when the object is closed."));
        return false;
    }
    const QByteArray text = sql.toUtf8();
    const char *tail = nullptr;
    // The byte length is passed explicitly, and tail receives the position just past the first
    // statement.
    const int rc = sqlite3_prepare_v3(db, text.constData(), int(text.size()),
                                      SQLITE_PREPARE_PERSISTENT, &m_statement, &tail);
    if (rc != SQLITE_OK) {
        setError(error, engineError(db));
        finalize();
        return false;
    }
    // Text made only of blanks or comments compiles without error but yields no statement.
    if (!m_statement) {
        setError(error, QStringLiteral("The command text holds no statement."));
        return false;
    }
    // "select 1; -- end" passes this check, while "select 1; select 2" fails and its first
    // statement is finalized.
    if (tail && !isBlankSql(QString::fromUtf8(tail))) {
        setError(error, QStringLiteral("Only one statement may be executed at a time."));
        finalize();
        return false;
    }
    return true;
}

bool Statement::bind(const QVariantList &params, QString *error) {
    if (!m_statement) {
        setError(error, QStringLiteral("The statement is not prepared."));
        return false;
    }
    // Old values are cleared before the count check, so a mismatch leaves no stale bindings
    // behind.
    sqlite3_clear_bindings(m_statement);
    const int expected = sqlite3_bind_parameter_count(m_statement);
    if (expected != params.size()) {
        setError(error, QStringLiteral("The statement takes %1 parameters, %2 were given.")
                            .arg(expected)
                            .arg(params.size()));
        return false;
    }
    for (int i = 0; i < expected; ++i) {
        // SQLite parameters are numbered from 1 and params from 0.
        if (bindVariant(m_statement, i + 1, params[i]) != SQLITE_OK) {
            setError(error, engineError(m_db));
            return false;
        }
    }
    return true;
}

Statement::StepResult Statement::step(QString *error) {
    if (!m_statement) {
        setError(error, QStringLiteral("The statement is not prepared."));
        return StepResult::Error;
    }
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return StepResult::Row;
    if (rc == SQLITE_DONE)
        return StepResult::Done;
    setError(error, engineError(m_db));
    // The message is taken first; the reset then lets the statement be stepped again.
    sqlite3_reset(m_statement);
    return StepResult::Error;
}

bool Statement::run(QString *error) {
    // Returned rows are discarded, so this suits statements whose rows are not needed.
    for (;;) {
        switch (step(error)) {
        case StepResult::Row:
            continue;
        case StepResult::Done:
            return true;
        case StepResult::Error:
            return false;
        }
    }
}

void Statement::reset() {
    if (m_statement) {
        sqlite3_reset(m_statement);
        // A reset alone keeps the earlier bindings; clearing them makes unbound parameters NULL.
        sqlite3_clear_bindings(m_statement);
    }
}

int Statement::columnCount() const {
    return m_statement ? sqlite3_column_count(m_statement) : 0;
}

QString Statement::columnName(int column) const {
    // Unlike columnCount, this does not check for an unprepared statement.
    return QString::fromUtf8(sqlite3_column_name(m_statement, column));
}

QVariant Statement::value(int column) const {
    return columnVariant(m_statement, column);
}

} // namespace picbook::db
