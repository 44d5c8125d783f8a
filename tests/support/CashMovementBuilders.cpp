/*
 * Writes and changes the rows that collection and payment tests start from, and reads back
 * documents, bills and the number of journal entries. writeReadyCashDesk lays down a complete
 * starting state on a plain QSqlDatabase; the other functions take a TestDatabase and touch one
 * table each. The two updates need their row to exist already, for instance the method "EFECTIVO"
 * or bill 1 from that starting state. Everything is done in company 1.
 */
#include "tests/support/CashMovementBuilders.h"

#include <QSqlQuery>
#include <QVariant>

#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

void writeCashDocumentLine(TestDatabase &db, const FxCashDocumentLine &l)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO CajasMovimientosDocumentos (Empresa, Numero, Linea, TipoMovimiento,"
                             " TipoDocumento, Efecto, Documento, Cuenta, ImportePdte, ImporteALiquidar)"
                             " VALUES (1, ?, ?, 0, ?, ?, ?, ?, CAST(? AS numeric(19,4)), CAST(? AS numeric(19,4)))"));
    q.addBindValue(l.numero);
    q.addBindValue(l.linea);
    // `efecto` decides two columns together: 0 gives TipoDocumento 0 and a NULL Efecto, while 7
    // gives TipoDocumento 1 and Efecto 7. Changing one without the other would break the pairing.
    q.addBindValue(l.efecto == 0 ? 0 : 1);
    q.addBindValue(l.efecto == 0 ? QVariant() : QVariant(l.efecto));
    q.addBindValue(l.document);
    q.addBindValue(l.account);
    q.addBindValue(l.pending);
    q.addBindValue(l.toSettle);
    testsupport::RunQuery(q);
}

// An UPDATE that matches no row is not an SQL error, so the method has to be written beforehand
// for the limit to take hold.
void setCashMethodLimit(TestDatabase &db, const QString &code, const QString &limit)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral(
        "UPDATE CajasFormasPago SET Limite = CAST(? AS numeric(19,4)) WHERE Empresa = 1 AND Codigo = ?"));
    // The limit comes first because its question mark stands in SET, ahead of the code in WHERE.
    q.addBindValue(limit);
    q.addBindValue(code);
    testsupport::RunQuery(q);
}

// Changes ImportePdte alone; Cancelado and Estado keep their values even when the pending amount
// becomes 0.
void changeBillPending(TestDatabase &db, int number, const QString &pending)
{
    QSqlQuery q(db.connection());
    q.prepare(
        QStringLiteral("UPDATE Efectos SET ImportePdte = CAST(? AS numeric(19,4)) WHERE Empresa = 1 AND Numero = ?"));
    q.addBindValue(pending);
    q.addBindValue(number);
    testsupport::RunQuery(q);
}

// The cast to two decimals rounds, so a stored 10.1250 is read as 10.13. A NULL Efecto reads as 0.
QStringList cashDocumentRows(TestDatabase &db)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral(
            "SELECT Numero, Linea, COALESCE(Efecto, 0), COALESCE(TipoDocumento, 0),"
            " COALESCE(Documento, ''), COALESCE(Cuenta, ''), CAST(COALESCE(ImportePdte, 0) AS numeric(19,2)),"
            " CAST(ImporteALiquidar AS numeric(19,2)) FROM CajasMovimientosDocumentos"
            " WHERE Empresa = 1 ORDER BY Numero, Linea"));
}

QStringList billPendingRows(TestDatabase &db)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Numero, CAST(ImportePdte AS numeric(19,2)), Cancelado, Estado FROM Efectos"
                       " WHERE Empresa = 1 ORDER BY Numero"));
}

// Fetches one text row per entry header and counts them; without entries the answer is 0.
int journalEntryCount(TestDatabase &db)
{
    return testsupport::QueryRows(
        db.connection(), QStringLiteral("SELECT Numero FROM LDGAsientosCab WHERE Empresa = 1"))
        .size();
}

// Meant to run once per company: the desk, the count 'A0' and the bill are plain inserts, and only
// the accounts and the method give way to rows already there. The desk has Contabilizar 0, where
// writeCashDesk defaults to 1, and uses the same account for cash and for differences.
void writeReadyCashDesk(const QSqlDatabase &db)
{
    // The list runs from top to bottom, so accounts, desk and method are in place before the count
    // and the bill that name them. ON CONFLICT works row by row: if one account exists, the other
    // is still added.
    const QStringList statements {
        QStringLiteral("INSERT INTO LDGCuentas (Empresa, Cuenta, Titulo) VALUES (1, '57000001', 'Caja'),"
                       " (1, '43000001', 'Cliente Uno') ON CONFLICT DO NOTHING"),
        QStringLiteral("INSERT INTO Cajas (Empresa, Codigo, Descripcion, Contabilizar, CajonActivo, CuentaCaja,"
                       " CuentaDiferencias, FechaCreacion, FechaModificacion, Operador)"
                       " VALUES (1, 'C1', 'Caja C1', 0, 0, '57000001', '57000001', now(), now(), 1)"),
        QStringLiteral("INSERT INTO CajasFormasPago (Empresa, Codigo, Descripcion, Tipo, Limite, FechaCreacion,"
                       " FechaModificacion, Operador) VALUES (1, 'EFECTIVO', 'EFECTIVO', 0, 0, now(), now(), 1)"
                       " ON CONFLICT DO NOTHING"),
        QStringLiteral("INSERT INTO CajasMovimientosCierre (Empresa, Numero, Caja, Estado, FormaPago, Cuenta, Fecha,"
                       " Hora, SaldoInicial, SaldoFinal, SaldoDiferencia, AsientoNumero, FechaCreacion,"
                       " FechaModificacion, Operador) VALUES (1, 'A0', 'C1', 1, 'EFECTIVO', '57000001',"
                       " date_trunc('day', now()), now(), 0, 0, 0, 0, now(), now(), 1)"),
        QStringLiteral("INSERT INTO Efectos (Empresa, Numero, Cartera, Documento, NumeroVto, Serie, Cuenta, Nombre,"
                       " ImportePdte, ImporteInicial, FechaFra, FechaVto, Cancelado, Situacion, Estado)"
                       " VALUES (1, 1, 0, 'F-1', 1, 1, '43000001', 'Cliente Uno', 100, 100, date_trunc('day', now()),"
                       " date_trunc('day', now()), 0, 0, 0)"),
    };
    // Each statement gets a query of its own and has no markers, so nothing is bound.
    for (const QString &sql : statements) {
        QSqlQuery q(db);
        q.prepare(sql);
        testsupport::RunQuery(q);
    }
}

} // namespace talvo::test
