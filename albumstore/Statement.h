#pragma once

#include <albumstore/albumstore_export.h>

#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

namespace picbook::db {

// One prepared SQLite statement. Values reach it only as parameters ('?',
// bound in order), never spliced into the text.
class ALBUMSTORE_EXPORT Statement {
public:
    enum class StepResult { Row, Done, Error };

    Statement() = default;
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Prepares sql. Only one statement is allowed: text after the first one
    // other than blanks, ';' and comments is an error.
    bool prepare(sqlite3 *db, const QString &sql, QString *error = nullptr);
    [[nodiscard]] bool isValid() const { return m_statement != nullptr; }
    [[nodiscard]] const QString &sql() const { return m_sql; }
    [[nodiscard]] sqlite3_stmt *handle() const { return m_statement; }
    [[nodiscard]] sqlite3 *database() const { return m_db; }

    // Binds params to the parameters in order; their number must match.
    bool bind(const QVariantList &params, QString *error = nullptr);
    StepResult step(QString *error = nullptr);
    // Steps until the statement is done; false on the first error.
    bool run(QString *error = nullptr);
    // Resets the statement and clears its bindings, ready for the next use.
    void reset();

    [[nodiscard]] int columnCount() const;
    [[nodiscard]] QString columnName(int column) const;
    [[nodiscard]] QVariant value(int column) const;

private:
    void finalize();

    sqlite3_stmt *m_statement = nullptr;
    sqlite3 *m_db = nullptr;
    QString m_sql;
};

} // namespace picbook::db
