/*
 * Fills the database with one fixed set of customers, sales documents, invoices, journal entries,
 * bills, activities, workshop orders and rentals, mostly around customer 100. The tables are
 * emptied first, then customers are written, and the rest follows kind by kind. Small lambdas fill
 * the shared Fx structs and pass them to the other builders, while two local helpers write the
 * workshop and rental rows as plain SQL. Columns set by a later UPDATE depend on the row having
 * been written just before. Changing one amount, state or date shifts the totals that tests
 * expect.
 */
#include "tests/support/CustomerExplorerBuilders.h"

#include <QDate>
#include <QString>

#include "tests/support/CRMBuilders.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/SalesBuilders.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TreasuryBuilders.h"

namespace talvo::test {

namespace {

// `table` is a prefix: "ALContratos" leads to ALContratosCab for the header and ALContratosLin for
// the lines. Company 1 and customer 100 are fixed. The texts are pasted into the SQL, so they must
// hold no quotes, and `cotizacion`, price and quantity must be valid SQL numbers. An empty
// `proyecto` is stored as NULL.
void writeRentalDocument(TestDatabase &db, const char *table, const char *numero, int estado, QDate fecha,
    const char *proyecto, const char *cotizacion, const QList<std::pair<const char *, const char *>> &lines)
{
    const QString head = QString::fromLatin1(table);
    db.exec(QStringLiteral("INSERT INTO %1Cab (Empresa, Numero, Estado, Fecha, VenCliente, Proyecto, Cotizacion)"
                           " VALUES (1, '%2', %3, '%4', 100, %5, %6)")
                .arg(head, QString::fromLatin1(numero))
                .arg(estado)
                .arg(fecha.toString(Qt::ISODate),
                    *proyecto ? QStringLiteral("'%1'").arg(QString::fromLatin1(proyecto)) : QStringLiteral("NULL"),
                    QString::fromLatin1(cotizacion)));
    // Raised before use, so lines are numbered from 1 in list order.
    int linea = 0;
    for (const auto &[precio, cantidad] : lines)
        db.exec(QStringLiteral("INSERT INTO %1Lin (Empresa, Numero, Linea, Precio, CantAFacturar)"
                               " VALUES (1, '%2', %3, %4, %5)")
                    .arg(head, QString::fromLatin1(numero))
                    .arg(++linea)
                    .arg(QString::fromLatin1(precio), QString::fromLatin1(cantidad)));
}

// Clase belongs to the key that ties lines to their header, so it is repeated in both inserts. An
// empty `amounts` writes a header without lines, as the appointments need.
void writeWorkshopDocument(
    TestDatabase &db, int clase, const char *numero, int estado, QDate fecha, const QList<const char *> &amounts)
{
    db.exec(QStringLiteral("INSERT INTO OTOrdenCab (Empresa, Clase, Numero, Estado, Fecha, VenCliente)"
                           " VALUES (1, %1, '%2', %3, '%4', 100)")
                .arg(clase)
                .arg(QString::fromLatin1(numero))
                .arg(estado)
                .arg(fecha.toString(Qt::ISODate)));
    int linea = 0;
    for (const char *importe : amounts)
        db.exec(QStringLiteral("INSERT INTO OTOrdenLin (Empresa, Clase, Numero, Linea, Importe)"
                               " VALUES (1, %1, '%2', %3, %4)")
                    .arg(clase)
                    .arg(QString::fromLatin1(numero))
                    .arg(++linea)
                    .arg(QString::fromLatin1(importe)));
}

} // namespace

void writeCustomerExplorerFixture(TestDatabase &db)
{
    // Empties these tables for all companies, so rows left by another test cannot enter the
    // totals. Line tables come before their header tables, so no line is left pointing at a
    // deleted header.
    db.exec(QStringLiteral(
        "DELETE FROM Clientes; DELETE FROM AlbaranesVentasLin; DELETE FROM AlbaranesVentasCab;"
        " DELETE FROM DocumentosVentasLin; DELETE FROM DocumentosVentasCab; DELETE FROM FacturasVentas;"
        " DELETE FROM LDGAsientosLin; DELETE FROM LDGAsientosCab; DELETE FROM LDGEjercicios; DELETE FROM Efectos;"
        " DELETE FROM CRMActividades; DELETE FROM OTOrdenLin; DELETE FROM OTOrdenCab; DELETE FROM ALContratosLin;"
        " DELETE FROM ALContratosCab; DELETE FROM ALPresupuestosLin; DELETE FROM ALPresupuestosCab"));

    // The name is read as UTF-8 because of the accent in "Crédito Propio"; the account is plain
    // digits, for which Latin-1 is enough.
    const auto customer = [&db](int code, const char *name, const char *account) {
        FxMasterCustomer c;
        c.code = code;
        c.name = QString::fromUtf8(name);
        c.account = QString::fromLatin1(account);
        writeCustomer(db, c);
    };
    customer(100, "Talleres O'Neill", "43000100");
    customer(101, "Crédito Propio", "43000101");
    customer(102, "Factura a Otro", "43000102");
    // Runs after the customers exist, since an UPDATE creates no rows. Customer 100 is left out
    // and so gets no limit here. The limit of 101 has four decimals, which makes any rounding
    // visible.
    db.exec(
        QStringLiteral("UPDATE Clientes SET LimiteCredito = 1000.5555 WHERE Empresa = 1 AND Codigo = 101;"
                       " UPDATE Clientes SET LimiteCredito = 500, FacturarA = 100 WHERE Empresa = 1 AND Codigo = 102"));

    using K = FxSalesKind;
    // The line names no product and carries the same amount with and without VAT, so a document
    // adds up to the same figure whichever column is summed.
    const auto line = [](int linea, const char *importe) {
        FxSalesLine l;
        l.linea = linea;
        l.producto.clear();
        l.importe = QString::fromLatin1(importe);
        l.importeConIVA = QString::fromLatin1(importe);
        return l;
    };
    // Company comes last with a default of 1, so only the document of company 2 has to name it.
    const auto document = [&](K kind, const char *numero, QDate fecha, int estado, int cliente,
                              const QList<FxSalesLine> &lines, int company = 1) {
        FxSalesHeader h;
        h.company = company;
        h.kind = kind;
        h.numero = QString::fromLatin1(numero);
        h.fecha = fecha;
        h.estado = estado;
        h.cliente = cliente;
        writeSalesDocument(db, h, lines);
    };
    // The lines of P-1 add up to 100 + 50 = 150. A-1 belongs to customer 101, so it must stay out
    // of the quotes of customer 100, whose pending total is 150 and not 159.
    document(K::Quote, "P-1", {2026, 3, 2}, 0, 100, {line(1, "100"), line(2, "50")});
    document(K::Quote, "P-2", {2026, 2, 10}, 1, 100, {line(1, "70")});
    document(K::Quote, "A-1", {2026, 3, 5}, 0, 101, {line(1, "9")});
    document(K::Order, "A-11", {2026, 3, 8}, 0, 100, {line(1, "200")});
    document(K::Order, "A-21", {2026, 1, 20}, 2, 100, {line(1, "40")});
    // A-31 adds up to 30 + 20 = 50 and A-51 to 10 + 15 = 25, the same as the single line of A-42;
    // those two differ by state, not by amount.
    document(K::DeliveryNote, "A-31", {2026, 3, 10}, 0, 100, {line(1, "30"), line(2, "20")});
    document(K::DeliveryNote, "A-42", {2026, 3, 12}, 1, 100, {line(1, "25")});
    document(K::DeliveryNote, "A-51", {2026, 2, 1}, 2, 100, {line(1, "10"), line(2, "15")});
    // Same number, date, state and customer as A-31 above, but in company 2. A query that forgets
    // the company would show 50 + 999 = 1049.
    document(K::DeliveryNote, "A-31", {2026, 3, 10}, 0, 100, {line(1, "999")}, 2);
    // Quotes and orders share DocumentosVentasCab, so one statement marks P-1 and A-11. The
    // company condition keeps the A-31 of company 2 out of the project.
    db.exec(QStringLiteral(
        "UPDATE DocumentosVentasCab SET Proyecto = 'OBRA1' WHERE Empresa = 1 AND Numero IN ('P-1', 'A-11');"
        " UPDATE AlbaranesVentasCab SET Proyecto = 'OBRA1' WHERE Empresa = 1 AND Numero IN ('A-31', 'A-51')"));

    // The total and the project are set in a second step, found by the number just written.
    // `total` goes in unquoted and must be a valid SQL number; an empty `project` becomes NULL.
    const auto invoice = [&db](
                             const char *numero, QDate fecha, const char *net, const char *total, const char *project) {
        FxSalesInvoice f;
        f.numero = QString::fromLatin1(numero);
        f.fecha = fecha;
        f.cliente = 100;
        f.importeNeto = QString::fromLatin1(net);
        writeSalesInvoice(db, f);
        db.exec(QStringLiteral(
            "UPDATE FacturasVentas SET TotalFactura = %1, Proyecto = %2 WHERE Empresa = 1 AND Numero = '%3'")
                    .arg(QString::fromLatin1(total),
                        *project ? QStringLiteral("'%1'").arg(QString::fromLatin1(project)) : QStringLiteral("NULL"),
                        QString::fromLatin1(numero)));
    };
    // The totals are the net plus 21%: 100 + 21 = 121 and 50 + 10.5 = 60.5.
    invoice("A-61", {2026, 3, 20}, "100", "121", "OBRA1");
    invoice("A-72", {2026, 3, 25}, "50", "60.5", "");

    // The delete above emptied LDGEjercicios, so the year is written again before the entries that
    // refer to it.
    writeFiscalYear(db, {.year = 2026});
    const QString account = QStringLiteral("43000100");
    // The month is fixed at 3, so entries added here should be dated in March 2026.
    const auto entry = [&db](int number, QDate date, int state, std::vector<FxEntryLine> lines) {
        writeJournalEntry(
            db, {.year = 2026, .number = number, .date = date, .state = state, .month = 3, .lines = std::move(lines)});
    };
    // Entries balance: here the debit of 121 equals the credits of 100 + 21. With entry 2 the
    // customer's balance is 121 - 50 = 71; counting the draft entry 3 would raise it to 1070.
    entry(1, {2026, 3, 20}, 1,
        {{account, "D", "121", "A-61"}, {QStringLiteral("70000000"), "H", "100", "A-61"},
            {QStringLiteral("47700000"), "H", "21", "A-61"}});
    entry(2, {2026, 3, 28}, 1, {{account, "H", "50", "A-72"}, {QStringLiteral("57200001"), "D", "50", ""}});
    entry(3, {2026, 3, 29}, 0, {{account, "D", "999", "A-61"}, {QStringLiteral("70000000"), "H", "999", "A-61"}});
    // Entry 2 stays without a project, and the account condition leaves the counterpart lines of 1
    // and 3 without one as well.
    db.exec(QStringLiteral("UPDATE LDGAsientosLin SET Proyecto = 'OBRA1' WHERE Empresa = 1 AND Ejercicio = 2026"
                           " AND Numero IN (1, 3) AND Cuenta = '43000100'"));

    // The two trailing defaults give a receivable that is not cancelled. They are positional, so a
    // payable has to state `cancelled` too, as bill 6 does with 0, 1.
    const auto bill = [&db](int number, const char *document, const char *amount, QDate date, int situation,
                          int cancelled = 0, int side = 0) {
        FxBill b;
        b.number = number;
        b.side = side;
        b.document = QString::fromLatin1(document);
        b.account = QStringLiteral("43000100");
        b.amount = QString::fromLatin1(amount);
        b.invoiceDate = date;
        b.situation = situation;
        b.cancelled = cancelled;
        writeBill(db, b);
    };
    // Bills 1 to 4 have one situation each and add up to 121 + 60.5 - 20 + 15 = 176.5. Bills 5
    // (cancelled) and 6 (payable) share situation 0 with bill 1, so a query missing either filter
    // shows more than 121 there.
    bill(1, "A-61", "121", {2026, 3, 20}, 0);
    bill(2, "A-72", "60.5", {2026, 3, 25}, 1);
    bill(3, "A-82", "-20", {2026, 3, 22}, 2);
    bill(4, "A-91", "15", {2026, 3, 26}, 3);
    bill(5, "A-61", "999", {2026, 3, 27}, 0, 1);
    bill(6, "A-61", "50", {2026, 3, 27}, 0, 0, 1);

    const auto activity = [&db](int estado, QDate inicio, const char *document, const char *project) {
        FxCRMActivity a;
        a.estado = estado;
        a.inicio = inicio;
        a.cliente = 100;
        a.vinculoDocumento = QString::fromLatin1(document);
        a.proyecto = QString::fromLatin1(project);
        writeCRMActivity(db, a);
    };
    // Two activities are in state 0 and one in state 1. The second has neither document nor
    // project, which covers the case without links.
    activity(0, {2026, 3, 3}, "A-11", "OBRA1");
    activity(0, {2026, 3, 9}, "", "");
    activity(1, {2026, 2, 15}, "A-61", "");

    writeWorkshopDocument(db, 0, "C-1", 0, {2026, 3, 4}, {});
    writeWorkshopDocument(db, 0, "C-2", 1, {2026, 3, 5}, {});
    writeWorkshopDocument(db, 1, "T-1", 0, {2026, 3, 6}, {"80"});
    // The open work orders come to 100 + 20 + 10 = 130, and O-2 adds 60 only when closed ones
    // count. A-1 is also the number of a quote and the start of A-101 and A-11, so a search by
    // number can meet several kinds of document.
    writeWorkshopDocument(db, 2, "A-1", 0, {2026, 3, 7}, {"100", "20"});
    writeWorkshopDocument(db, 2, "A-101", 0, {2026, 3, 11}, {"10"});
    writeWorkshopDocument(db, 2, "O-2", 1, {2026, 2, 20}, {"60"});

    // A-201 comes to 10 x 3 + 5 x 2 = 40. R-2 is the one rental whose rate is not 1, so it alone
    // shows whether a total takes the rate into account.
    writeRentalDocument(db, "ALContratos", "A-201", 1, {2026, 3, 1}, "OBRA1", "1", {{"10", "3"}, {"5", "2"}});
    writeRentalDocument(db, "ALContratos", "R-2", 2, {2026, 1, 5}, "", "2", {{"10", "1"}});
    writeRentalDocument(db, "ALContratos", "R-3", 0, {2026, 3, 13}, "", "1", {{"7", "1"}});
    // A-301 comes to 12 x 2 = 24. R-5 differs from it in state and has no project.
    writeRentalDocument(db, "ALPresupuestos", "A-301", 0, {2026, 3, 14}, "OBRA1", "1", {{"12", "2"}});
    writeRentalDocument(db, "ALPresupuestos", "R-5", 1, {2026, 3, 16}, "", "1", {{"100", "1"}});
}

} // namespace talvo::test
