#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace talvo::sql {

// The PostgreSQL form of one statement text written in SQL Server's dialect.
struct Translation {
    // PostgreSQL text. Parameters are positional `?` markers (Qt's binding);
    // a batch becomes several statements separated by ";\n", which PostgreSQL
    // prepares one at a time (see `statements`).
    QString sql;
    // Marker names without the leading ':' ("@Codigo", "PARAM_EMPRESA"), in
    // the order of the positional markers in `sql`; a name used twice is
    // listed twice.
    QStringList parameters;
    // The statements of `sql` one by one, run in turn (the rows of a batch are
    // those of its last statement), and the markers of each.
    QStringList statements;
    QList<QStringList> statementParameters;
    // Statements without rows to run just before (update locks of tables
    // read WITH (UPDLOCK)); they hold until the transaction ends.
    QStringList prelude;
    int statementCount = 1;
};

} // namespace talvo::sql
