/*
 * Fills the database with the masters and delivery notes that invoicing reads, and reads back what
 * invoicing wrote as text rows tests can compare. The masters go in first, because a note copies
 * its customer's name out of Clientes when it is written. The writers lean on the master data and
 * sales builders for the base rows and then set the remaining columns with UPDATE statements. The
 * readers share one helper that turns a result set into strings with cells parted by a bar.
 */
#include "tests/support/InvoicingBuilders.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <gtest/gtest.h>

#include "tests/support/MasterDataBuilders.h"
#include "tests/support/SalesBuilders.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

// A failed statement marks the test as failed but does not stop it, so the caller carries on with
// a query that has no rows.
void run(QSqlQuery &q)
{
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString() << " in " << q.lastQuery().toStdString();
}

// Values are bound by position, so their order must follow the question marks in the SQL. NULL and
// empty text both come out as an empty cell: the values 7, NULL and x give "7||x". A failed query
// gives an empty list besides the test failure.
QStringList readRows(TestDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db.connection());
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    run(q);
    QStringList out;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << (q.value(i).isNull() ? QString() : q.value(i).toString());
        out << cells.join(u'|');
    }
    return out;
}

} // namespace

// Masters are deleted and inserted again under the same keys, so a second call in one test does
// not collide with the first.
void writeInvoicingMasters(TestDatabase &db, const QList<FxInvoicingCustomer> &customers, int company)
{
    writeVatTypes(db, {{.name = QStringLiteral("GENERAL"), .iva = QStringLiteral("21")}}, company);
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("DELETE FROM FormasPago WHERE Empresa = ? AND Codigo = '30D'"));
    q.addBindValue(company);
    run(q);
    q.prepare(QStringLiteral("INSERT INTO FormasPago (Empresa, Codigo, NumeroPlazos, PrimerPlazo, RestoPlazos,"
                             " TipoEfecto, Financiacion, ImporteMinimo, DescuentaAbonos, PorcIRPF)"
                             " VALUES (?, '30D', 1, 30, 0, 'RECIBO', 0, 0, 0, 0)"));
    q.addBindValue(company);
    run(q);
    q.prepare(QStringLiteral("DELETE FROM TiposEfecto WHERE Empresa = ? AND Codigo = 'RECIBO'"));
    q.addBindValue(company);
    run(q);
    q.prepare(QStringLiteral("INSERT INTO TiposEfecto (Empresa, Codigo, Descripcion, TipoeFactura)"
                             " VALUES (?, 'RECIBO', 'Recibo', 1)"));
    q.addBindValue(company);
    run(q);
    for (const FxInvoicingCustomer &c : customers) {
        FxMasterCustomer customer;
        customer.company = company;
        customer.code = c.code;
        customer.name = c.name;
        customer.paymentMethod = QStringLiteral("30D");
        // The code is padded to four digits, so customer 1 gets 43000001 and customer 25 gets
        // 43000025. Four is a minimum width: a code of five digits makes the account one digit
        // longer.
        customer.account = QStringLiteral("4300%1").arg(c.code, 4, 10, QChar(u'0'));
        customer.nif = QStringLiteral("12345678Z");
        writeCustomer(db, customer);
        // These columns are set on the row writeCustomer has just stored, so this has to run after
        // it. An UPDATE that matches no row raises no error.
        q.prepare(QStringLiteral(
            "UPDATE Clientes SET eFacturaTipo = ?, TipoFiscal = ?, EMail1 = ? WHERE Empresa = ? AND Codigo = ?"));
        q.addBindValue(c.eFacturaTipo);
        q.addBindValue(c.tipoFiscal);
        q.addBindValue(c.email.isEmpty() ? QVariant() : QVariant(c.email));
        q.addBindValue(company);
        q.addBindValue(c.code);
        run(q);
    }
}

// The customer must already be in Clientes: the subquery that fetches the name yields NULL when it
// finds no row, and nothing reports it.
void writeInvoiceableNote(TestDatabase &db, const FxInvoiceableNote &note, int company)
{
    FxSalesHeader h;
    h.company = company;
    h.numero = note.numero;
    h.serie = note.serie;
    h.fecha = note.fecha;
    h.cliente = note.cliente;
    QList<FxSalesLine> lines;
    for (int i = 1; i <= note.lines; ++i) {
        FxSalesLine l;
        // Lines are numbered in steps of 10000, so three lines become 10000, 20000 and 30000.
        l.linea = i * 10000;
        l.producto.clear();
        l.precio = note.importe;
        l.importe = note.importe;
        l.importeConIVA = note.importe;
        lines << l;
    }
    writeSalesDocument(db, h, lines);
    QSqlQuery q(db.connection());
    // The first two values bound belong to the subquery on Clientes, and company and number are
    // bound again at the end for the WHERE clause.
    q.prepare(QStringLiteral("UPDATE AlbaranesVentasCab SET Conforme = 1, FormaPago = '30D', Moneda = 'EUR',"
                             " VenNombre = (SELECT Nombre FROM Clientes c WHERE c.Empresa = ? AND c.Codigo = ?),"
                             " NIF = '12345678Z', TipoNIF = 1, AgrupaAlbaranes = ?, Proyecto = ?, EnvCodigo = ?"
                             " WHERE Empresa = ? AND Numero = ?"));
    q.addBindValue(company);
    q.addBindValue(note.cliente);
    q.addBindValue(note.agrupaAlbaranes);
    q.addBindValue(note.proyecto.isEmpty() ? QVariant() : QVariant(note.proyecto));
    q.addBindValue(note.envCodigo.isEmpty() ? QVariant() : QVariant(note.envCodigo));
    q.addBindValue(company);
    q.addBindValue(note.numero);
    run(q);
    // The description is built from the line number, as in "Linea 20000", which lets a test tell
    // lines apart by text.
    q.prepare(QStringLiteral("UPDATE AlbaranesVentasLin SET Descripcion = 'Linea ' || Linea, CantAFacturar = 1"
                             " WHERE Empresa = ? AND Numero = ?"));
    q.addBindValue(company);
    q.addBindValue(note.numero);
    run(q);
}

QStringList salesInvoiceLinks(TestDatabase &db, int company)
{
    return readRows(db,
        QStringLiteral(
            "SELECT Numero, NumAlbaran FROM FacturasVentasAlba WHERE Empresa = ? ORDER BY Numero, NumAlbaran"),
        {company});
}

// NombreFiscal sits between Nombre and NIF, empty when it is NULL. An unknown invoice gives an
// empty string rather than an out of range access.
QString salesInvoiceFiscalData(TestDatabase &db, const QString &numero, int company)
{
    return readRows(db,
        QStringLiteral("SELECT Numero, Cliente, Nombre, COALESCE(NombreFiscal, ''), NIF, Pais, TipoNIF"
                       " FROM FacturasVentas WHERE Empresa = ? AND Numero = ?"),
        {company, numero})
        .value(0);
}

// Name and NIF come from the note headers, not from the customer master, so a test sees what each
// note itself holds.
QStringList invoiceNoteCustomerData(TestDatabase &db, const QString &numero, int company)
{
    return readRows(db,
        QStringLiteral("SELECT c.Numero, c.VenNombre, c.NIF FROM AlbaranesVentasCab c JOIN FacturasVentasAlba a"
                       " ON a.Empresa = c.Empresa AND a.NumAlbaran = c.Numero WHERE a.Empresa = ? AND a.Numero = ?"
                       " ORDER BY c.Numero"),
        {company, numero});
}

QStringList invoiceBillNames(TestDatabase &db, const QString &numero, int company)
{
    return readRows(db,
        QStringLiteral("SELECT NumeroVto, Nombre FROM Efectos WHERE Empresa = ? AND Cartera = 0 AND Factura = ?"
                       " ORDER BY NumeroVto"),
        {company, numero});
}

// The notes are found through their header's AbonoDeFactura. Trailing zeros are trimmed, so
// 12.5000 reads as 12.5 whatever the column's scale.
QStringList copiedNoteLines(TestDatabase &db, const QString &numFactura, int company)
{
    return readRows(db,
        QStringLiteral("SELECT l.Numero, l.Linea, trim_scale(l.Unidades), trim_scale(l.Importe)"
                       " FROM AlbaranesVentasLin l JOIN AlbaranesVentasCab c ON c.Empresa = l.Empresa"
                       " AND c.Numero = l.Numero WHERE c.Empresa = ? AND c.AbonoDeFactura = ? ORDER BY 1, 2"),
        {company, numFactura});
}

// Two snapshots can be compared directly, since tables come in a fixed order and rows are sorted
// by their own text.
QStringList salesFlowSnapshot(TestDatabase &db, int company)
{
    QStringList all;
    for (const char *table :
        {"DocumentosVentasCab", "DocumentosVentasLin", "AlbaranesVentasCab", "AlbaranesVentasLin", "FacturasVentas",
            "FacturasVentasIVA", "FacturasVentasAlba", "Efectos", "LDGAsientosCab", "LDGAsientosLin", "Contadores"}) {
        // The removed keys are in lower case because PostgreSQL folds unquoted column names that
        // way and jsonb keys are case sensitive. Removing a key a table lacks does nothing, so one
        // list serves all the tables.
        all << readRows(db,
            QStringLiteral("SELECT '%1 ' || (to_jsonb(t) - 'fechaactualizado' - 'fechacreado' - 'operador'"
                           " - 'actualizado')::text FROM %1 t WHERE Empresa = ? ORDER BY 1")
                .arg(QLatin1String(table)),
            {company});
    }
    return all;
}

} // namespace talvo::test
