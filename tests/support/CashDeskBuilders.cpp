/*
 * Seeds the cash desk tables of company 1 and reads them back for comparison. The writers bind
 * their values by position and hand the query to testsupport::RunQuery, so the order of the
 * addBindValue calls must follow the question marks in the SQL. Amounts travel as text and are
 * cast to numeric(19,4) by the database, which keeps them clear of binary rounding. Each writer
 * fills just its own table, apart from writeCashMovement, which also writes the payment lines;
 * desks, methods and counts that a row names are not created on the way.
 */
#include "tests/support/CashDeskBuilders.h"

#include <QSqlQuery>
#include <QVariant>

#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

// An invalid QVariant is bound as SQL NULL, so an empty text ends up as NULL and not as an empty
// string.
QVariant cashOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Lets a test leave the moment out. Callers keep the result in a variable and derive both date and
// time from it, so the two cannot fall on different days around midnight.
QDateTime cashOrNow(const QDateTime &at)
{
    return at.isValid() ? at : QDateTime::currentDateTime();
}

} // namespace

// The accounts are bound as given, without cashOrNull, and CajonActivo is always 0.
void writeCashDesk(TestDatabase &db, const FxCashDesk &desk)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO Cajas (Empresa, Codigo, Descripcion, Contabilizar, CajonActivo, CuentaCaja,"
                             " CuentaDiferencias, FechaCreacion, FechaModificacion, Operador)"
                             " VALUES (1, ?, ?, ?, 0, ?, ?, now(), now(), 1)"));
    q.addBindValue(desk.code);
    // The outer QString turns the concatenation into a real string even where + yields a string
    // builder expression, which QVariant could not take.
    q.addBindValue(QString(QStringLiteral("Caja ") + desk.code));
    q.addBindValue(desk.post);
    q.addBindValue(desk.account);
    q.addBindValue(desk.differences);
    testsupport::RunQuery(q);
}

// Limite starts at 0; setCashMethodLimit changes it afterwards.
void writeCashMethod(TestDatabase &db, const QString &code, int tipo, const QString &account)
{
    QSqlQuery q(db.connection());
    q.prepare(
        QStringLiteral("INSERT INTO CajasFormasPago (Empresa, Codigo, Descripcion, Tipo, Limite, Cuenta,"
                       " FechaCreacion, FechaModificacion, Operador) VALUES (1, ?, ?, ?, 0, ?, now(), now(), 1)"));
    // Bound twice on purpose: the code also serves as the description, and each question mark
    // needs its own value.
    q.addBindValue(code);
    q.addBindValue(code);
    q.addBindValue(tipo);
    q.addBindValue(cashOrNull(account));
    testsupport::RunQuery(q);
}

// ImporteMaximo is fixed at 0, and the description is separate from the code here, unlike in
// writeCashMethod.
void writeCashOperation(
    TestDatabase &db, const QString &code, const QString &description, int operacion, const QString &account)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO CajasOperaciones (Empresa, Codigo, Descripcion, Operacion, Cuenta,"
                             " ImporteMaximo, FechaCreacion, FechaModificacion, Operador)"
                             " VALUES (1, ?, ?, ?, ?, 0, now(), now(), 1)"));
    q.addBindValue(code);
    q.addBindValue(description);
    q.addBindValue(operacion);
    q.addBindValue(cashOrNull(account));
    testsupport::RunQuery(q);
}

void writeCashDeskUser(TestDatabase &db, const QString &desk, int user)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO CajasUsuarios (Empresa, Caja, Usuario) VALUES (1, ?, ?)"));
    q.addBindValue(desk);
    q.addBindValue(user);
    testsupport::RunQuery(q);
}

// Writes the header first and then one row per entry of `lines`, tied to it by Numero. The
// header's `sign` is not passed on: each line carries its own. No total is checked or worked out,
// so a test decides itself whether header and lines agree. With empty `lines` only the header is
// written.
void writeCashMovement(TestDatabase &db, const FxCashMovement &m)
{
    const QDateTime at = cashOrNow(m.at);
    QSqlQuery q(db.connection());
    q.prepare(
        QStringLiteral("INSERT INTO CajasMovimientos (Empresa, Numero, TipoMovimiento, Caja, Estado,"
                       " NumeroCierre, Fecha, Hora, CuentaCaja, DescripcionOperacion, TipoOperacion,"
                       " SaldoArqueo, AsientoNumero, FechaCreacion, FechaModificacion, Operador)"
                       " VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, CAST(? AS numeric(19,4)), 0, now(), now(), 1)"));
    q.addBindValue(m.numero);
    q.addBindValue(m.kind);
    q.addBindValue(m.desk);
    q.addBindValue(m.state);
    q.addBindValue(cashOrNull(m.count));
    // Fecha takes the start of the day and Hora the full moment: for 2024-01-02 10:30, Fecha is
    // 2024-01-02 00:00 and Hora 2024-01-02 10:30.
    q.addBindValue(at.date().startOfDay());
    q.addBindValue(at);
    q.addBindValue(m.deskAccount);
    q.addBindValue(m.description);
    q.addBindValue(m.sign);
    // Casting NULL to numeric gives NULL, so an empty carried balance passes through the CAST
    // unharmed.
    q.addBindValue(cashOrNull(m.carriedBalance));
    testsupport::RunQuery(q);
    for (const FxCashMovementLine &l : m.lines) {
        // Preparing again on the same query drops the header's statement and its bound values, so
        // binding starts from the first question mark for each line.
        q.prepare(QStringLiteral("INSERT INTO CajasMovimientosFormasPago (Empresa, Numero, FormaPago, Moneda, Importe,"
                                 " Cuenta, TipoOperacion) VALUES (1, ?, ?, '', CAST(? AS numeric(19,4)), ?, ?)"));
        q.addBindValue(m.numero);
        q.addBindValue(l.method);
        q.addBindValue(l.amount);
        q.addBindValue(cashOrNull(l.account));
        q.addBindValue(l.sign);
        testsupport::RunQuery(q);
    }
}

// `balance` goes to SaldoFinal as given, while the initial balance and the difference are 0. It is
// not summed from the count's lines, so a test that adds some with writeCashCountLine must keep
// the two in step.
void writeCashCount(TestDatabase &db, const FxCashCount &c)
{
    const QDateTime at = cashOrNow(c.at);
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO CajasMovimientosCierre (Empresa, Numero, Caja, Estado, FormaPago, Cuenta,"
                             " Fecha, Hora, SaldoInicial, SaldoFinal, SaldoDiferencia, AsientoNumero, FechaCreacion,"
                             " FechaModificacion, Operador) VALUES (1, ?, ?, ?, ?, '57000001', ?, ?, 0,"
                             " CAST(? AS numeric(19,4)), 0, 0, now(), now(), 1)"));
    q.addBindValue(c.numero);
    q.addBindValue(c.desk);
    q.addBindValue(c.state);
    q.addBindValue(c.method);
    q.addBindValue(at.date().startOfDay());
    q.addBindValue(at);
    q.addBindValue(c.balance);
    testsupport::RunQuery(q);
}

void writeCashCountLine(TestDatabase &db, const QString &numero, const QString &value, int quantity)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO CajasMovimientosCierreLineas (Empresa, Numero, Moneda, Codigo, Cant, Valor,"
                             " Importe) VALUES (1, ?, 'EUR', ?, ?, CAST(? AS numeric(19,4)),"
                             " CAST(? AS numeric(19,4)) * ?)"));
    q.addBindValue(numero);
    q.addBindValue(value);
    q.addBindValue(quantity);
    // The value is bound a second time for Valor and a third for the product, because positional
    // markers cannot share a value.
    q.addBindValue(value);
    q.addBindValue(value);
    q.addBindValue(quantity);
    testsupport::RunQuery(q);
}

// The fallback matches the column's type, an empty text or 0, so a NULL AsientoNumero reads the
// same as a 0.
QStringList cashMovementRows(TestDatabase &db)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Numero, TipoMovimiento, Estado, COALESCE(Caja, ''), COALESCE(NumeroCierre, ''),"
                       " COALESCE(DescripcionOperacion, ''), COALESCE(AsientoNumero, 0) FROM CajasMovimientos"
                       " WHERE Empresa = 1 ORDER BY Numero"));
}

QStringList cashLineRows(TestDatabase &db)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Numero, FormaPago, TipoOperacion, Importe, COALESCE(Cuenta, '')"
                       " FROM CajasMovimientosFormasPago WHERE Empresa = 1 ORDER BY Numero, FormaPago"));
}

QStringList cashCountRows(TestDatabase &db)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Numero, COALESCE(Caja, ''), Estado, COALESCE(FormaPago, ''),"
                       " COALESCE(SaldoInicial, 0), COALESCE(SaldoFinal, 0), COALESCE(SaldoDiferencia, 0),"
                       " COALESCE(AsientoNumero, 0)"
                       " FROM CajasMovimientosCierre WHERE Empresa = 1 ORDER BY Numero"));
}

// `numero` is bound, not put into the SQL text, so the rows are fetched and joined with "|" here.
// A count without lines gives an empty list.
QStringList cashCountLineRows(TestDatabase &db, const QString &numero)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("SELECT Codigo, Valor, COALESCE(Cant, 0), COALESCE(Importe, 0) FROM"
                             " CajasMovimientosCierreLineas"
                             " WHERE Empresa = 1 AND Numero = ? ORDER BY Valor"));
    q.addBindValue(numero);
    testsupport::RunQuery(q);
    QStringList out;
    while (q.next())
        out << QStringList {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()}
                   .join(u'|');
    return out;
}

QString cashCounterLastUsed(TestDatabase &db, int code)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = 1 AND Codigo = ? AND Serie = 0"
                             " ORDER BY FechaInicio DESC"));
    q.addBindValue(code);
    testsupport::RunQuery(q);
    return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
}

} // namespace talvo::test
