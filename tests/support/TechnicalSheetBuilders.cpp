/*
 * Writes and reads technical-sheet rows with direct SQL, for company 1 wherever a company is
 * named; clearing carries no such filter and empties the sheet table for all companies.
 */
#include "tests/support/TechnicalSheetBuilders.h"

#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

void clearSheets(TestDatabase &db)
{
    db.exec(QStringLiteral("DELETE FROM ProductosFichaTecnica"));
}

void writeSheetRevision(TestDatabase &db, const QString &code, int revision, int estado)
{
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("INSERT INTO ProductosFichaTecnica (Empresa, CodProducto, Revision, FechaRevision, Estado, "
                       "FechaCreado, FechaModificado, Operador) VALUES (1, ?, ?, now(), ?, now(), now(), 1)"),
        {code, revision, estado});
}

// Positions start at 1 and the text repeats the position, so a count of 3 gives 1/T1, 2/T2 and
// 3/T3, and a count of 0 writes nothing.
void writeSheetTexts(TestDatabase &db, const QString &code, int revision, int group, int count)
{
    for (int i = 1; i <= count; ++i)
        testsupport::QueryRowsWith(db.connection(),
            QStringLiteral("INSERT INTO ProductosFichaTecnicaTextos (Empresa, CodProducto, Revision, Grupo, Posicion, "
                           "Texto) VALUES (1, ?, ?, ?, ?, ?)"),
            {code, revision, group, i, QStringLiteral("T%1").arg(i)});
}

// A NULL text comes back as an empty string, so the two look the same to a test.
QStringList sheetTextRows(TestDatabase &db, const QString &code, int revision, int group)
{
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT Posicion, COALESCE(Texto, '') FROM ProductosFichaTecnicaTextos WHERE Empresa = 1 AND "
                       "CodProducto = ? AND Revision = ? AND Grupo = ? ORDER BY Posicion"),
        {code, revision, group});
}

} // namespace talvo::test
