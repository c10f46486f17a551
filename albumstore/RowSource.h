#pragma once

#include <albumstore/albumstore_export.h>

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <cstdint>
#include <vector>

namespace picbook::db {

class Connection;

// One column of a recordset.
struct ALBUMSTORE_EXPORT ColumnInfo {
    QString name;         // as the statement names it
    QString table;        // the table it comes from, "" for an expression
    QString column;       // its name in that table
    QString declaredType; // as declared in the schema
    bool blob = false;    // BLOB affinity: a long binary field
    bool dateTime = false;
};

// One value of a row. Blobs of table rows are not loaded: the cell keeps their
// length and the field reads them in place.
struct ALBUMSTORE_EXPORT Cell {
    QVariant value;
    bool inTable = false; // a blob left in the table (value unused)
    std::int64_t size = 0;
    bool changed = false; // set by the caller, written by the next update

    [[nodiscard]] bool isNull() const { return !inTable && value.isNull(); }
};

struct ALBUMSTORE_EXPORT Row {
    std::int64_t rowid = -1; // -1: not stored (yet) or the set is not keyed
    std::vector<Cell> cells;
    bool added = false;
};

// How a recordset reads its rows. A plain select over one table is "keyed":
// it is rewritten to also return each row's rowid and only the type and
// length of blob columns, so that rows can be updated and blobs streamed.
// Any other statement is read as it stands (read-only).
struct ALBUMSTORE_EXPORT RowSourcePlan {
    std::vector<ColumnInfo> columns;
    QString table;    // the one table behind a keyed set, else ""
    QString keyedSql; // the rewritten statement, else ""
    QString rowSql;   // reads one row of table by rowid, same columns as keyedSql

    [[nodiscard]] bool isKeyed() const { return !keyedSql.isEmpty(); }
};

// Works out the plan for sql. wantKeys asks for a keyed set even without blob
// columns (updatable recordsets).
ALBUMSTORE_EXPORT bool planRowSource(Connection &connection, const QString &sql, bool wantKeys,
                                     RowSourcePlan *plan, QString *error);
// Reads every row of sql (with params) as the plan says.
ALBUMSTORE_EXPORT bool loadRows(Connection &connection, const RowSourcePlan &plan,
                                const QString &sql, const QVariantList &params,
                                std::vector<Row> *rows, QString *error);
// Reads the stored values of one row of a keyed set again. False (no error)
// when the row is gone.
ALBUMSTORE_EXPORT bool reloadRow(Connection &connection, const RowSourcePlan &plan, Row *row,
                                 QString *error);
// The whole stored value of one cell of a keyed set.
ALBUMSTORE_EXPORT bool loadCellValue(Connection &connection, const RowSourcePlan &plan,
                                     std::int64_t rowid, int column, QVariant *value,
                                     QString *error);

} // namespace picbook::db
