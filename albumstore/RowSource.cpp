/*
 * Works out how a statement's rows are read and then reads them. planRowSource looks at the
 * prepared statement's result columns. When keys or blob columns are needed and the statement is a
 * plain select over one table of the main database, it rewrites the select list to the rowid, the
 * plain columns, and a typeof/length pair for each blob column, and builds rowSql with the same
 * list. loadRows runs either that rewrite or the original statement; readKeyedRow decodes the
 * rewritten layout; reloadRow and loadCellValue use the rowid to read one row or one cell again.
 * All of them expect the plan made for the same sql.
 */
#include "RowSource.h"

#include "Connection.h"
#include "SqlText.h"
#include "SqlValue.h"

#include <sqlite3.h>

namespace picbook::db {

namespace {

QString utf8(const char *text) {
    // SQLite gives null pointers for metadata that an expression column lacks; those become a null
    // QString.
    return text ? QString::fromUtf8(text) : QString();
}

// Fills row from the current result row of a keyed statement.
bool readKeyedRow(Connection &connection, const RowSourcePlan &plan, const Statement &statement,
                  Row *row, QString *error) {
    // Column 0 holds the rowid, then one value per plain column and two per blob column. For (id,
    // photo BLOB, name): id is at 1, photo's type and length at 2 and 3, name at 4.
    row->rowid = statement.value(0).toLongLong();
    row->cells.assign(plan.columns.size(), Cell());
    int position = 1;
    for (std::size_t c = 0; c < plan.columns.size(); ++c) {
        Cell &cell = row->cells[c];
        if (!plan.columns[c].blob) {
            cell.value = statement.value(position++);
            continue;
        }
        const QString type = statement.value(position).toString();
        const qint64 length = statement.value(position + 1).toLongLong();
        position += 2;
        // A real blob stays in the table with only its size recorded. A null leaves the cell
        // empty. Text or a number is fetched by a separate query.
        if (type == QLatin1StringView("blob")) {
            cell.inTable = true;
            cell.size = length;
        } else if (type != QLatin1StringView("null")) {
            // Text or a number in a long binary column: small, load it.
            if (!loadCellValue(connection, plan, row->rowid, int(c), &cell.value, error))
                return false;
        }
    }
    return true;
}

} // namespace

bool planRowSource(Connection &connection, const QString &sql, bool wantKeys, RowSourcePlan *plan,
                   QString *error) {
    *plan = RowSourcePlan();
    {
        StatementLease statement = connection.prepare(sql, error);
        if (!statement)
            return false;
        sqlite3_stmt *handle = statement->handle();
        const int count = sqlite3_column_count(handle);
        // A statement with no result columns cannot feed a recordset.
        if (count == 0) {
            if (error)
                *error = QStringLiteral("The command returns no rows.");
            return false;
        }
        for (int i = 0; i < count; ++i) {
            ColumnInfo column;
            column.name = utf8(sqlite3_column_name(handle, i));
            column.table = utf8(sqlite3_column_table_name(handle, i));
            column.column = utf8(sqlite3_column_origin_name(handle, i));
            column.declaredType = utf8(sqlite3_column_decltype(handle, i));
            // Only columns traced to a table count as blobs; an expression is read as a plain
            // value whatever its type.
            column.blob = !column.table.isEmpty() && hasBlobAffinity(column.declaredType);
            column.dateTime = isDateTimeType(column.declaredType);
            if (utf8(sqlite3_column_database_name(handle, i)) != QLatin1StringView("main"))
                column.table.clear();
            plan->columns.push_back(column);
        }
    }

    bool anyBlob = false;
    bool oneTable = true;
    for (const ColumnInfo &column : plan->columns) {
        anyBlob = anyBlob || column.blob;
        // Every column must come from the first column's table, compared without case.
        oneTable = oneTable && !column.table.isEmpty() &&
                   column.table.compare(plan->columns.front().table, Qt::CaseInsensitive) == 0;
    }
    const std::optional<qsizetype> from = plainSelectFromPosition(sql);
    // A set that fits none of this keeps an unkeyed plan and still succeeds; it is not an error.
    if (!(wantKeys || anyBlob) || !oneTable || !from)
        return true;

    QString list = QStringLiteral("_rowid_");
    for (const ColumnInfo &column : plan->columns) {
        const QString name = quoteIdentifier(column.column);
        list += column.blob ? QStringLiteral(", typeof(%1), length(%1)").arg(name)
                            : QStringLiteral(", ") + name;
    }
    // Everything from FROM on is kept. For "select a, b from t where x=?" with b a blob, the
    // rewrite is select _rowid_, "a", typeof("b"), length("b") from t where x=?.
    const QString keyed = QStringLiteral("select ") + list + u' ' + sql.mid(*from);
    // The rewrite fails to prepare when the rowid is ambiguous (joins) or
    // the statement leans on the select list (aliases in ORDER BY); such a
    // set is then read as it stands.
    StatementLease probe = connection.prepare(keyed, nullptr);
    if (!probe)
        return true;
    plan->table = plan->columns.front().table;
    plan->keyedSql = keyed;
    // Uses the same column list as keyedSql, so readKeyedRow decodes both.
    plan->rowSql = QStringLiteral("select ") + list + QStringLiteral(" from ") +
                   quoteIdentifier(plan->table) + QStringLiteral(" where _rowid_=?");
    return true;
}

bool loadRows(Connection &connection, const RowSourcePlan &plan, const QString &sql,
              const QVariantList &params, std::vector<Row> *rows, QString *error) {
    rows->clear();
    // The output is cleared first; after a failure it holds the rows read before it.
    StatementLease statement = connection.prepare(plan.isKeyed() ? plan.keyedSql : sql, error);
    if (!statement || !statement->bind(params, error))
        return false;
    for (;;) {
        switch (statement->step(error)) {
        case Statement::StepResult::Done:
            return true;
        case Statement::StepResult::Error:
            return false;
        case Statement::StepResult::Row:
            break;
        }
        Row row;
        if (plan.isKeyed()) {
            if (!readKeyedRow(connection, plan, *statement, &row, error))
                return false;
        } else {
            // An unkeyed row takes values by position and keeps rowid -1.
            row.cells.resize(plan.columns.size());
            for (std::size_t c = 0; c < plan.columns.size(); ++c)
                row.cells[c].value = statement->value(int(c));
        }
        rows->push_back(std::move(row));
    }
}

bool reloadRow(Connection &connection, const RowSourcePlan &plan, Row *row, QString *error) {
    StatementLease statement = connection.prepare(plan.rowSql, error);
    if (!statement || !statement->bind({qlonglong(row->rowid)}, error))
        return false;
    switch (statement->step(error)) {
    case Statement::StepResult::Row:
        return readKeyedRow(connection, plan, *statement, row, error);
    case Statement::StepResult::Done:
        // The error is cleared, so callers can tell a vanished row (empty message) from a failure.
        if (error)
            error->clear();
        return false;
    case Statement::StepResult::Error:
        break;
    }
    return false;
}

bool loadCellValue(Connection &connection, const RowSourcePlan &plan, std::int64_t rowid,
                   int column, QVariant *value, QString *error) {
    StatementLease statement =
        connection.prepare(QStringLiteral("select %1 from %2 where _rowid_=?")
                               .arg(quoteIdentifier(plan.columns[std::size_t(column)].column),
                                    quoteIdentifier(plan.table)),
                           error);
    if (!statement || !statement->bind({qlonglong(rowid)}, error))
        return false;
    const Statement::StepResult step = statement->step(error);
    if (step == Statement::StepResult::Error)
        return false;
    *value = step == Statement::StepResult::Row ? statement->value(0) : QVariant();
    return true;
}

} // namespace picbook::db
