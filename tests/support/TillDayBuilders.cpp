/*
 * Prepares what a day of till sales needs (customer, payment methods, products with stock and
 * template buttons, a cash desk, ledger accounts) and then sums up what the sales left behind. The
 * writer is called before the sales. The three readers look at the result from different sides:
 * the desk's movements, the invoices those movements name, and the ledger entries they were posted
 * to. All three start from the desk's rows in CajasMovimientos, so other desks' sales stay out,
 * and they return sorted rows that compare directly with expected text.
 */
#include "tests/support/TillDayBuilders.h"

#include <QSqlQuery>
#include <QVariant>

#include "tests/support/CashDeskBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/OrderListingBuilders.h"
#include "tests/support/PosTemplateBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

// Values bind by position, so their order must follow the question marks in the SQL, and a value
// used twice is passed twice.
void run(TestDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db.connection());
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    testsupport::RunQuery(q);
}

} // namespace

// The order matters at the end: the missing ledger accounts are found by reading the desk and its
// payment methods back from their tables, so both must be written by then. Reading them back also
// covers a desk or method that existed before with accounts other than those in the day's data.
void writeTillDay(TestDatabase &db, const FxTillDay &day)
{
    // Pads the customer code with zeros to four digits: customer 7 gets 43000007 and customer 123
    // gets 43000123. A code above 9999 makes the account longer.
    const QString customerAccount = QStringLiteral("4300%1").arg(day.customer, 4, 10, QChar(u'0'));
    // Adds the payment method if company 1 lacks it; an existing one keeps its settings.
    run(db,
        QStringLiteral("INSERT INTO FormasPago (Empresa, Codigo, NumeroPlazos, PrimerPlazo, RestoPlazos, TipoEfecto,"
                       " Financiacion, ImporteMinimo, DescuentaAbonos, PorcIRPF) SELECT 1, ?, 1, 0, 0, 'RECIBO', 0,"
                       " 0, 0, 0 WHERE NOT EXISTS (SELECT 1 FROM FormasPago WHERE Empresa = 1 AND Codigo = ?)"),
        {day.paymentMethod, day.paymentMethod});
    FxMasterCustomer customer;
    customer.code = day.customer;
    customer.name = QStringLiteral("Contado");
    customer.paymentMethod = day.paymentMethod;
    customer.account = customerAccount;
    writeCustomer(db, customer);
    // A counter sale has no tax identifier: none of its kind either.
    run(db, QStringLiteral("UPDATE Clientes SET TipoNIF = 0 WHERE Empresa = 1 AND Codigo = ?"), {day.customer});

    run(db,
        QStringLiteral("INSERT INTO TPVPlantillas (Empresa, CodPlantilla, Descripcion) SELECT 1, 'Default',"
                       " 'Plantilla Estandard' WHERE NOT EXISTS (SELECT 1 FROM TPVPlantillas"
                       " WHERE Empresa = 1 AND CodPlantilla = 'Default')"),
        {});
    // The buttons written in the loop below name this same group number, so the two must change
    // together.
    writePosTemplateGroups(db, QStringLiteral("Default"), {1000});
    int position = 1000;
    for (const FxTillProduct &p : day.products) {
        FxProduct product;
        product.code = p.code;
        product.name = p.name;
        product.salesPrice = p.price;
        product.accountingGroup = day.accountingGroup;
        product.vatType = day.vatType;
        writeProduct(db, product);
        writeStockEntry(db, p.code, day.warehouse, p.stock);
        writePosTemplateButtons(db, QStringLiteral("Default"), 1000, {position}, p.code);
        // Each product takes its own position, in list order: 1000, 2000, 3000.
        position += 1000;
    }

    // An existing desk keeps its accounts, so the day's account values count for a new desk alone.
    if (testsupport::QueryRowsWith(
            db.connection(), QStringLiteral("SELECT 1 FROM Cajas WHERE Empresa = 1 AND Codigo = ?"), {day.desk})
            .isEmpty())
        writeCashDesk(db,
            FxCashDesk {
                .code = day.desk, .account = day.deskAccount, .differences = day.differencesAccount, .post = 1});
    // Reaches a desk that was already there, which the branch above leaves untouched.
    run(db, QStringLiteral("UPDATE Cajas SET Contabilizar = 1 WHERE Empresa = 1 AND Codigo = ?"), {day.desk});
    // The company's methods stay as they are; the card posts to its own account.
    for (const auto &[method, tipo] : {std::pair {day.cashMethod, 0}, std::pair {day.cardMethod, 1}})
        if (testsupport::QueryRowsWith(db.connection(),
                QStringLiteral("SELECT 1 FROM CajasFormasPago WHERE Empresa = 1 AND Codigo = ?"), {method})
                .isEmpty())
            writeCashMethod(db, method, tipo, tipo == 0 ? QString() : day.cardAccount);
    // The accounts the sales, the desk and its methods post to, where the chart lacks them.
    run(db,
        QStringLiteral(
            "INSERT INTO LDGCuentas (Empresa, Cuenta, Titulo, Estatus) SELECT DISTINCT 1, a.Cuenta,"
            " 'Cuenta ' || a.Cuenta, 0 FROM (SELECT ? AS Cuenta UNION SELECT CuentaCaja FROM Cajas"
            " WHERE Empresa = 1 AND Codigo = ? UNION SELECT CuentaDiferencias FROM Cajas WHERE Empresa = 1"
            " AND Codigo = ? UNION SELECT Cuenta FROM CajasFormasPago WHERE Empresa = 1 AND Codigo IN (?, ?))"
            " a WHERE a.Cuenta IS NOT NULL AND NOT EXISTS (SELECT 1 FROM LDGCuentas c WHERE c.Empresa = 1"
            " AND c.Cuenta = a.Cuenta)"),
        {customerAccount, day.desk, day.desk, day.cashMethod, day.cardMethod});
}

// One row per desk, state, closing number and payment method. Amounts with TipoOperacion 1 are
// subtracted, so 50.00 in and 20.00 of that type give 30, as trim_scale drops the trailing zeros.
// Movements not yet given a closing number show an empty one. A movement without payment rows does
// not appear, because of the inner join.
QStringList tillDeskLines(TestDatabase &db, const QString &desk)
{
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT m.Caja, m.Estado, coalesce(m.NumeroCierre, ''), f.FormaPago,"
                       " trim_scale(sum(CASE WHEN f.TipoOperacion = 1 THEN -f.Importe ELSE f.Importe END))"
                       " FROM CajasMovimientos m JOIN CajasMovimientosFormasPago f ON f.Empresa = m.Empresa"
                       " AND f.Numero = m.Numero WHERE m.Empresa = 1 AND m.Caja = ?"
                       " GROUP BY 1, 2, 3, 4 ORDER BY 1, 2, 3, 4"),
        {desk});
}

// One row per series: number of invoices, their total, and how many carry an entry number, where
// NULL and 0 both count as none. The desk is tested with EXISTS, not a join, so an invoice of 121
// named by two movements adds 121 and not 242.
QStringList tillInvoices(TestDatabase &db, const QString &desk)
{
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT f.Serie, count(*), trim_scale(sum(f.TotalFactura)),"
                       " count(*) FILTER (WHERE coalesce(f.AsientoNumero, 0) <> 0)"
                       " FROM FacturasVentas f WHERE f.Empresa = 1 AND EXISTS (SELECT 1 FROM CajasMovimientos m"
                       " WHERE m.Empresa = f.Empresa AND m.Documento = f.Numero AND m.Caja = ?)"
                       " GROUP BY 1 ORDER BY 1"),
        {desk});
}

// Net balance per payment method, debits minus the rest: 121 on the D side and 21 on the other
// give 100. Tipo 0 methods are looked up under the desk's own account, others under the method's
// account, so two methods of Tipo 0 would each show the same desk balance. EXISTS limits the lines
// to entries this desk's movements name by year and number, and counts a line once even when
// several movements share the entry.
QStringList tillDeskPostings(TestDatabase &db, const QString &desk)
{
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT p.Codigo, trim_scale(sum(CASE WHEN l.Signo = 'D' THEN l.Importe ELSE -l.Importe END))"
                       " FROM Cajas c JOIN CajasFormasPago p ON p.Empresa = c.Empresa"
                       " JOIN LDGAsientosLin l ON l.Empresa = c.Empresa"
                       " AND l.Cuenta = CASE WHEN p.Tipo = 0 THEN c.CuentaCaja ELSE p.Cuenta END"
                       " WHERE c.Empresa = 1 AND c.Codigo = ? AND EXISTS (SELECT 1 FROM CajasMovimientos m"
                       " WHERE m.Empresa = l.Empresa AND m.Caja = c.Codigo AND m.AsientoEjercicio = l.Ejercicio"
                       " AND m.AsientoNumero = l.Numero) GROUP BY 1 ORDER BY 1"),
        {desk});
}

} // namespace talvo::test
