/*
 * Writes sales documents, invoices and their dependent rows straight into the database, and reads
 * back states, numbers and columns for tests to compare. Larger builders rest on smaller ones:
 * writePostingInvoice and writeInvoiced start from writeSalesInvoice, then update the columns it
 * leaves out and add child rows. Values are bound by position, so each column list, placeholder
 * list and run of binds must change together. A failing statement is recorded as a test failure
 * and does not throw, so a builder carries on with its next statement.
 */
#include "tests/support/SalesBuilders.h"

#include <QSqlError>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>

#include <gtest/gtest.h>

#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

// ADD_FAILURE marks the test failed without leaving the function. Readers that call this then find
// no rows and return an empty list, with the database's error and the SQL in the test output.
void writeRow(QSqlQuery &q)
{
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString() << " in " << q.lastQuery().toStdString();
}

// Empty text means "not given", so a caller cannot ask for an empty value where a fallback exists.
QString textOr(const QString &text, const QString &fallback)
{
    return text.isEmpty() ? fallback : text;
}

// An invalid QVariant is bound as SQL NULL, which keeps "no value" distinct from an empty text in
// the column.
QVariant nullIfEmpty(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

// Replaces the document of that number, so a test can write it again with other lines. Delivery
// notes live in tables of their own; quotes and the other kinds share one pair of tables and are
// told apart by TipoDoc.
void writeSalesDocument(QSqlDatabase connection, const FxSalesHeader &h, const QList<FxSalesLine> &lines)
{
    const bool note = h.kind == FxSalesKind::DeliveryNote;
    // Used only for the shared tables. A quote is 1 and any kind other than a delivery note is 2,
    // the same mapping setSalesDocumentColumns and salesDocumentColumn use to find the rows again.
    const int tipoDoc = h.kind == FxSalesKind::Quote ? 1 : 2;
    const QString cab = note ? QStringLiteral("AlbaranesVentasCab") : QStringLiteral("DocumentosVentasCab");
    const QString lin = note ? QStringLiteral("AlbaranesVentasLin") : QStringLiteral("DocumentosVentasLin");
    // Without this condition, replacing quote 7 would also delete a document of the other kind
    // with number 7.
    const QString kindKey = note ? QString() : QStringLiteral(" AND TipoDoc = ") + QString::number(tipoDoc);
    QSqlQuery q(connection);
    // Lines go before the header, so no line is left pointing at a deleted header on the way.
    for (const QString &table : {lin, cab}) {
        q.prepare(
            QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE Empresa = ? AND Numero = ?") + kindKey);
        q.addBindValue(h.company);
        q.addBindValue(h.numero);
        writeRow(q);
    }
    // The kind's column and its value are both empty for delivery notes, which keeps the column
    // and value lists the same length. The number is written into the text, so it takes no bind.
    const QString kindColumn = note ? QString() : QStringLiteral("TipoDoc, ");
    const QString kindValue = note ? QString() : QString::number(tipoDoc) + QStringLiteral(", ");
    q.prepare(QStringLiteral("INSERT INTO ") + cab + QStringLiteral(" (Empresa, ") + kindColumn
        + QStringLiteral("Numero, Serie, Fecha, Estado, VenCliente, FraCliente, Almacen, RegimenIVA, "
                         "MonedaDecimales, Cotizacion, PreciosConIVAIncluido, FechaCreado, FechaActualizado)"
                         " VALUES (?, ")
        + kindValue + QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, LOCALTIMESTAMP(3), LOCALTIMESTAMP(3))"));
    q.addBindValue(h.company);
    q.addBindValue(h.numero);
    q.addBindValue(h.serie);
    q.addBindValue(h.fecha.startOfDay());
    q.addBindValue(h.estado);
    q.addBindValue(h.cliente);
    // The same customer is bound twice, as the one who buys and as the one invoiced. A test that
    // needs them to differ changes one with setSalesDocumentColumns.
    q.addBindValue(h.cliente);
    q.addBindValue(nullIfEmpty(h.almacen));
    q.addBindValue(h.regimenIVA);
    q.addBindValue(h.decimales);
    q.addBindValue(h.cotizacion);
    q.addBindValue(h.preciosConIVA ? 1 : 0);
    writeRow(q);

    // The quantities to send belong to the shared tables only. The columns, their placeholders and
    // the two binds further down depend on the same flag and have to stay in step.
    const QString toSend = note ? QString() : QStringLiteral("UnidadesAEnviar, CantAEnviar, ");
    const QString toSendValues = note ? QString() : QStringLiteral("?::numeric, ?::numeric, ");
    for (const FxSalesLine &l : lines) {
        // Quantities fall back in a chain: units "3" with nothing else given make the quantity 3
        // and the quantity to invoice 3. With quantity "6" and units "3", the quantity to invoice
        // is 6.
        const QString cantidad = textOr(l.cantidad, l.unidades);
        q.prepare(QStringLiteral("INSERT INTO ") + lin + QStringLiteral(" (Empresa, ") + kindColumn
            + QStringLiteral("Numero, Linea, Producto, Almacen, Unidades, Cantidad, CantAFacturar, ") + toSend
            + QStringLiteral("PrecioVenta, TipoIVA, IVA, RE, Importe, ImporteConIVA, ImporteSuplidos, ImporteCoste, "
                             "ImporteRecargo, CantPorEnvase, DimVariantes) VALUES (?, ")
            + kindValue + QStringLiteral("?, ?, ?, ?, ?::numeric, ?::numeric, ?::numeric, ") + toSendValues
            + QStringLiteral("?::numeric, ?, ?::numeric, ?::numeric, ?::numeric, ?::numeric, ?::numeric, "
                             "?::numeric, ?::numeric, 1, 0)"));
        q.addBindValue(h.company);
        q.addBindValue(h.numero);
        q.addBindValue(l.linea);
        q.addBindValue(nullIfEmpty(l.producto));
        // A line without a product gets no warehouse either. A product line takes its own
        // warehouse, or the header's when it names none.
        q.addBindValue(l.producto.isEmpty() ? QVariant() : QVariant(textOr(l.almacen, h.almacen)));
        q.addBindValue(l.unidades);
        q.addBindValue(cantidad);
        q.addBindValue(textOr(l.cantAFacturar, cantidad));
        // These binds must sit exactly here, between the quantity to invoice and the price, to
        // match the place of the extra placeholders.
        if (!note) {
            q.addBindValue(textOr(l.unidadesAEnviar, l.unidades));
            q.addBindValue(textOr(l.cantAEnviar, cantidad));
        }
        q.addBindValue(l.precio);
        q.addBindValue(nullIfEmpty(l.tipoIVA));
        q.addBindValue(l.iva);
        q.addBindValue(l.re);
        q.addBindValue(l.importe);
        q.addBindValue(l.importeConIVA);
        q.addBindValue(l.importeSuplidos);
        q.addBindValue(l.importeCoste);
        q.addBindValue(l.importeRecargo);
        writeRow(q);
    }
}

// Convenience form for tests that hold a TestDatabase; the other overload also serves a connection
// of the caller's own.
void writeSalesDocument(TestDatabase &db, const FxSalesHeader &header, const QList<FxSalesLine> &lines)
{
    writeSalesDocument(db.connection(), header, lines);
}

// Replaces the invoice row alone, with state 1. VAT, commission and note link rows of the same
// number are untouched, so builders that write those delete them themselves.
void writeSalesInvoice(TestDatabase &db, const FxSalesInvoice &f)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("DELETE FROM FacturasVentas WHERE Empresa = ? AND Numero = ?"));
    q.addBindValue(f.company);
    q.addBindValue(f.numero);
    writeRow(q);
    q.prepare(QStringLiteral(
        "INSERT INTO FacturasVentas (Empresa, Numero, Serie, Fecha, Estado, Cliente, ImporteNeto, ImporteIVA,"
        " ImporteIRPF, ImporteFinan, ImporteSuplidos) VALUES (?, ?, ?, ?, 1, ?, ?::numeric, ?::numeric, ?::numeric,"
        " ?::numeric, ?::numeric)"));
    q.addBindValue(f.company);
    q.addBindValue(f.numero);
    q.addBindValue(f.serie);
    q.addBindValue(f.fecha.startOfDay());
    q.addBindValue(f.cliente);
    q.addBindValue(f.importeNeto);
    q.addBindValue(f.importeIVA);
    q.addBindValue(f.importeIRPF);
    q.addBindValue(f.importeFinan);
    q.addBindValue(f.importeSuplidos);
    writeRow(q);
}

// Writes an invoice with what posting needs around it: VAT rows, the delivery notes it bills and
// the links between them. Totals are stored as given and not computed, so the test must supply
// figures that agree, such as base 100, VAT 21 and total 121.
void writePostingInvoice(TestDatabase &db, const FxPostingInvoice &f)
{
    // Designated initializers must follow the order in which the struct declares its members.
    // Columns this insert lacks are set by the update that follows.
    writeSalesInvoice(db,
        {.company = f.company,
            .numero = f.numero,
            .serie = f.serie,
            .fecha = f.fecha,
            .cliente = f.cliente,
            .importeNeto = f.importeNeto,
            .importeIVA = f.importeIVA,
            .importeIRPF = f.importeIRPF,
            .importeFinan = f.importeFinan,
            .importeSuplidos = f.importeSuplidos});
    QSqlQuery q(db.connection());
    // The insert left state 1; this sets the state the test asked for. It needs the row just
    // written, found by the company and number bound last.
    q.prepare(QStringLiteral(
        "UPDATE FacturasVentas SET Estado = ?, Nombre = ?, NombreFiscal = ?, NIF = ?, TipoNIF = 1, Pais = 'ES', "
        "Proyecto = ?, FormaPago = ?, RegimenIVA = ?, PreciosConIVAIncluido = ?, TipoIRPF = ?, "
        "PorcIRPF = ?::numeric, TotalFactura = ?::numeric, ImporteCobrado = ?::numeric, MonedaDecimales = 2 "
        "WHERE Empresa = ? AND Numero = ?"));
    q.addBindValue(f.estado);
    q.addBindValue(f.nombre);
    q.addBindValue(nullIfEmpty(f.nombreFiscal));
    q.addBindValue(f.nif);
    q.addBindValue(nullIfEmpty(f.proyecto));
    q.addBindValue(f.formaPago);
    q.addBindValue(f.regimenIVA);
    q.addBindValue(f.preciosConIVA ? 1 : 0);
    q.addBindValue(nullIfEmpty(f.tipoIRPF));
    q.addBindValue(f.porcIRPF);
    q.addBindValue(f.totalFactura);
    q.addBindValue(f.importeCobrado);
    q.addBindValue(f.company);
    q.addBindValue(f.numero);
    writeRow(q);
    // writeSalesInvoice does not touch these tables, so rows from an earlier write of the same
    // number would otherwise stay beside the new ones.
    for (const char *table : {"FacturasVentasIVA", "FacturasVentasAlba"}) {
        q.prepare(QStringLiteral("DELETE FROM %1 WHERE Empresa = ? AND Numero = ?").arg(QLatin1String(table)));
        q.addBindValue(f.company);
        q.addBindValue(f.numero);
        writeRow(q);
    }
    for (const FxPostingVat &v : f.vat) {
        q.prepare(QStringLiteral("INSERT INTO FacturasVentasIVA (Empresa, Numero, Tipo, Base, PorcIVA, CuotaIVA, "
                                 "PorcRE, CuotaRE) VALUES (?, ?, ?, ?::numeric, ?::numeric, ?::numeric, ?::numeric, "
                                 "?::numeric)"));
        q.addBindValue(f.company);
        q.addBindValue(f.numero);
        q.addBindValue(v.tipo);
        q.addBindValue(v.base);
        q.addBindValue(v.porcIVA);
        q.addBindValue(v.cuotaIVA);
        q.addBindValue(v.porcRE);
        q.addBindValue(v.cuotaRE);
        writeRow(q);
    }
    for (const FxPostingNote &n : f.notes) {
        QList<FxSalesLine> lines;
        for (const FxPostingNoteLine &l : n.lines) {
            FxSalesLine line;
            // Lines are numbered 1, 2, 3 in list order. The update loop below relies on this when
            // it looks for line i + 1.
            line.linea = int(lines.size()) + 1;
            // Clearing the product makes writeSalesDocument store NULL for product and warehouse.
            // Such lines carry amounts only and are left out by the query of
            // DeliveryNoteMovementMirror.
            line.producto.clear();
            line.unidades = l.cantidad;
            line.importe = l.importe;
            line.importeRecargo = l.recargo;
            lines.append(line);
        }
        // The note takes the invoice's company, series, date and customer but its own number. The
        // kind keeps its default, which must be the delivery note because the updates below
        // address those tables.
        writeSalesDocument(db,
            {.company = f.company,
                .numero = n.numero,
                .serie = f.serie,
                .fecha = f.fecha,
                .estado = 2,
                .cliente = f.cliente},
            lines);
        // The link is stored on both sides: the note records its invoice here, and the row in
        // FacturasVentasAlba below lists the note under the invoice.
        q.prepare(QStringLiteral("UPDATE AlbaranesVentasCab SET GrupoContable = ?, Centro = ?, Proyecto = ?, "
                                 "NumFactura = ? WHERE Empresa = ? AND Numero = ?"));
        q.addBindValue(n.grupo);
        q.addBindValue(nullIfEmpty(n.centro));
        q.addBindValue(nullIfEmpty(n.proyecto));
        q.addBindValue(f.numero);
        q.addBindValue(f.company);
        q.addBindValue(n.numero);
        writeRow(q);
        // Accounting group and manual cost price are not part of the general line insert, so each
        // line is updated once it exists.
        for (int i = 0; i < n.lines.size(); ++i) {
            q.prepare(QStringLiteral("UPDATE AlbaranesVentasLin SET GrupoContable = ?, PrecioCosteManualDL = "
                                     "?::numeric WHERE Empresa = ? AND Numero = ? AND Linea = ?"));
            q.addBindValue(n.lines.at(i).grupo);
            q.addBindValue(n.lines.at(i).coste);
            q.addBindValue(f.company);
            q.addBindValue(n.numero);
            q.addBindValue(i + 1);
            writeRow(q);
        }
        q.prepare(QStringLiteral("INSERT INTO FacturasVentasAlba (Empresa, Numero, NumAlbaran) VALUES (?, ?, ?)"));
        q.addBindValue(f.company);
        q.addBindValue(f.numero);
        q.addBindValue(n.numero);
        writeRow(q);
    }
}

// Entry lines come before entries and invoice details before invoices, so dependent rows are
// listed ahead of the rows they refer to. Customers, VAT types and account groups are cleared as
// well, so set those up after this call.
void clearPostingRows(TestDatabase &db)
{
    db.clearTables(
        {QStringLiteral("LDGAsientosLin"), QStringLiteral("LDGAsientosCab"), QStringLiteral("LDGFacturasIVA"),
            QStringLiteral("LDGFacturasCab"), QStringLiteral("LDGCuentas"), QStringLiteral("LDGEjercicios"),
            QStringLiteral("Clientes"), QStringLiteral("TiposIVA"), QStringLiteral("GruposContablesCtas"),
            QStringLiteral("FacturasVentasIVA"), QStringLiteral("FacturasVentasAlba"), QStringLiteral("FacturasVentas"),
            QStringLiteral("AlbaranesVentasLin"), QStringLiteral("AlbaranesVentasCab")});
    QSqlQuery q(db.connection());
    // Only the row with this ID goes; other rows of the table are kept.
    q.prepare(QStringLiteral("DELETE FROM _ModulesUser WHERE ID = 'TkvVE413'"));
    writeRow(q);
}

// Inserts without deleting an earlier row of that name, so it fits after clearPostingRows, which
// empties the table. The account is the one stored in CtaRepercutido.
void writePostingVatType(
    TestDatabase &db, const QString &name, const QString &iva, const QString &re, const QString &account, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE, CtaRepercutido) VALUES (?, ?, ?, ?, ?)"));
    // The list order has to match the column order of the insert above.
    for (const QVariant &v : {QVariant(company), QVariant(name), QVariant(iva), QVariant(re), QVariant(account)})
        q.addBindValue(v);
    writeRow(q);
}

// One row maps a business group and a product group to a sales account. Like writePostingVatType
// it replaces nothing, and clearPostingRows empties its table too.
void writePostingAccountGroup(
    TestDatabase &db, const QString &business, const QString &product, const QString &salesAccount, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO GruposContablesCtas (Empresa, GrupoContableNegocio, GrupoContableProducto, "
                             "CtaVentas) VALUES (?, ?, ?, ?)"));
    for (const QVariant &v : {QVariant(company), QVariant(business), QVariant(product), QVariant(salesAccount)})
        q.addBindValue(v);
    writeRow(q);
}

namespace {

// Expects a query with exactly one placeholder, the company, and two columns. Each row becomes one
// text, so invoice F1 in state 2 reads "F1|2".
QStringList pairs(TestDatabase &db, const QString &sql, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(sql);
    q.addBindValue(company);
    writeRow(q);
    QStringList out;
    while (q.next())
        out << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString();
    return out;
}

} // namespace

QStringList salesInvoiceStates(TestDatabase &db, int company)
{
    return pairs(
        db, QStringLiteral("SELECT Numero, Estado FROM FacturasVentas WHERE Empresa = ? ORDER BY Numero"), company);
}

// Ordering by entry number fixes the sequence, so a test can compare the whole list even though
// the number itself is not in the result.
QStringList entryOriginsAndStates(TestDatabase &db, int company)
{
    return pairs(db,
        QStringLiteral("SELECT OrigenDocumento, Estado FROM LDGAsientosCab WHERE Empresa = ? ORDER BY Numero"),
        company);
}

namespace {

// UPDATE <table> SET columns WHERE Empresa, Numero and `extraWhere`.
void updateColumns(TestDatabase &db, const QString &table, const QString &extraWhere, const QString &numero,
    const QVariantMap &columns, int company)
{
    // Column names are joined into the SQL because they cannot be bound. The pattern admits a
    // single identifier, so "Estado" passes while "Estado = 1, Nombre" stops the call before any
    // SQL runs.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QStringList sets;
    // QVariantMap iterates in key order, here and in the bind loop below, so placeholders and
    // values pair up. Keys Nombre and Estado give "Estado = ?, Nombre = ?" and are bound in that
    // order. The map needs at least one entry for the statement to be valid.
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        if (!identifier.match(it.key()).hasMatch()) {
            ADD_FAILURE() << "not a column name: " << it.key().toStdString();
            return;
        }
        sets << it.key() + QStringLiteral(" = ?");
    }
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
        + QStringLiteral(" WHERE Empresa = ? AND Numero = ?") + extraWhere);
    for (const QVariant &value : columns)
        q.addBindValue(value);
    q.addBindValue(company);
    q.addBindValue(numero);
    writeRow(q);
    // An update that matches no row is no SQL error, so a mistyped number would pass unnoticed
    // without this check. A count other than 1 fails the test.
    if (q.numRowsAffected() != 1)
        ADD_FAILURE() << "no row of " << table.toStdString() << " " << numero.toStdString();
}

} // namespace

void setSalesDocumentColumns(
    TestDatabase &db, FxSalesKind kind, const QString &numero, int linea, const QVariantMap &columns, int company)
{
    const bool note = kind == FxSalesKind::DeliveryNote;
    QString table = note ? QStringLiteral("AlbaranesVentas") : QStringLiteral("DocumentosVentas");
    table += linea == 0 ? QStringLiteral("Cab") : QStringLiteral("Lin");
    QString where;
    if (!note)
        where += QStringLiteral(" AND TipoDoc = ") + QString::number(kind == FxSalesKind::Quote ? 1 : 2);
    if (linea != 0)
        where += QStringLiteral(" AND Linea = ") + QString::number(linea);
    updateColumns(db, table, where, numero, columns, company);
}

namespace {

// The rows of one column of a document's table (`Cab` or `Lin`) as text.
QStringList salesDocumentColumn(TestDatabase &db, FxSalesKind kind, const QString &numero, const QString &column,
    int company, const QString &table, const QString &orderBy)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(column).hasMatch()) {
        ADD_FAILURE() << "not a column name: " << column.toStdString();
        return {};
    }
    const bool note = kind == FxSalesKind::DeliveryNote;
    // The cast to text lets one reader serve columns of any type, and COALESCE makes NULL read as
    // an empty string. A test cannot tell NULL from empty text through it.
    QString sql = QStringLiteral("SELECT COALESCE(") + column + QStringLiteral("::text, '') FROM ")
        + (note ? QStringLiteral("AlbaranesVentas") : QStringLiteral("DocumentosVentas")) + table
        + QStringLiteral(" WHERE Empresa = ? AND Numero = ?");
    if (!note)
        sql += QStringLiteral(" AND TipoDoc = ") + QString::number(kind == FxSalesKind::Quote ? 1 : 2);
    QSqlQuery q(db.connection());
    // The header reader passes an empty order, since it expects a single row.
    q.prepare(sql + orderBy);
    q.addBindValue(company);
    q.addBindValue(numero);
    if (!q.exec()) {
        ADD_FAILURE() << q.lastError().text().toStdString();
        return {};
    }
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace

// Gives one entry per line in line order, so the position in the list follows the line number even
// when numbers have gaps.
QStringList salesDocumentLineColumn(
    TestDatabase &db, FxSalesKind kind, const QString &numero, const QString &column, int company)
{
    return salesDocumentColumn(
        db, kind, numero, column, company, QStringLiteral("Lin"), QStringLiteral(" ORDER BY Linea"));
}

QString salesDocumentHeaderColumn(
    TestDatabase &db, FxSalesKind kind, const QString &numero, const QString &column, int company)
{
    const QStringList rows = salesDocumentColumn(db, kind, numero, column, company, QStringLiteral("Cab"), QString());
    // A missing document fails the test here, and value(0) still returns an empty string where
    // indexing an empty list would be out of bounds.
    EXPECT_EQ(rows.size(), 1) << numero.toStdString();
    return rows.value(0);
}

// Shares the checks of updateColumns: names must be plain identifiers and the invoice must exist.
void setSalesInvoiceColumns(TestDatabase &db, const QString &numero, const QVariantMap &columns, int company)
{
    updateColumns(db, QStringLiteral("FacturasVentas"), QString(), numero, columns, company);
}

// Adds one VAT row and deletes nothing, so call it once for each VAT type of the invoice.
void writeSalesInvoiceVat(TestDatabase &db, const QString &numero, const FxInvoiceVat &vat, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO FacturasVentasIVA (Empresa, Numero, Tipo, Base, PorcIVA, CuotaIVA, PorcRE,"
                             " CuotaRE) VALUES (?, ?, ?, ?::numeric, ?::numeric, ?::numeric, ?::numeric, ?::numeric)"));
    // An empty type (a base without VAT) is a text, never NULL: it is part of the key.
    const QString tipo = vat.tipo.isNull() ? QStringLiteral("") : vat.tipo;
    for (const QVariant &value :
        QVariantList {company, numero, tipo, vat.base, vat.porcIVA, vat.cuotaIVA, vat.porcRE, vat.cuotaRE})
        q.addBindValue(value);
    writeRow(q);
}

// Writes only the invoice's side of the link. NumFactura on the note stays as it is, unlike in
// writePostingInvoice; set it with setSalesDocumentColumns if the test reads it.
void linkSalesInvoiceNote(TestDatabase &db, const QString &numero, const QString &note, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO FacturasVentasAlba (Empresa, Numero, NumAlbaran) VALUES (?, ?, ?)"));
    q.addBindValue(company);
    q.addBindValue(numero);
    q.addBindValue(note);
    writeRow(q);
}

// Updates an existing customer. The limit is cast to numeric, so it must be a number and cannot be
// left empty.
void setCustomerCreditLimit(TestDatabase &db, int code, const QString &limit, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("UPDATE Clientes SET LimiteCredito = ?::numeric WHERE Empresa = ? AND Codigo = ?"));
    q.addBindValue(limit);
    q.addBindValue(company);
    q.addBindValue(code);
    writeRow(q);
}

// A row that already exists keeps its figures, because the insert does nothing on a conflict.
// Repeated calls are therefore harmless; a new row takes the column defaults for whatever is not
// named.
void writeProductStockRow(TestDatabase &db, const QString &product, const QString &warehouse, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO ProductosStocks (Empresa, Producto, Almacen) VALUES (?, ?, ?)"
                             " ON CONFLICT DO NOTHING"));
    q.addBindValue(company);
    q.addBindValue(product);
    q.addBindValue(warehouse);
    writeRow(q);
}

// Builds an already issued invoice with its VAT, commission and delivery note rows. The notes
// themselves are not created, only the links to their numbers.
void writeInvoiced(TestDatabase &db, const FxInvoiced &f)
{
    writeSalesInvoice(db, f.header);
    const int company = f.header.company;
    const QString &numero = f.header.numero;
    QSqlQuery q(db.connection());
    // Amounts collected, commission, credited amount and withholding get fixed non-zero values, so
    // a test can see whether the code it runs keeps, copies or resets them.
    q.prepare(QStringLiteral(
        "UPDATE FacturasVentas SET Estado = ?, Nombre = ?, TotalFactura = ?::numeric, CtaPago = ?,"
        " FacturaAbonada = ?, Proyecto = ?, MetodoFacturacion = ?, CertificacionNum = ?, EDIFechaEnvio = ?,"
        " FechaPrimeraImpr = ?, ImporteCobradoACuenta = 1, Comision = 2, ImporteAbonado = 3, PorcIRPF = 15,"
        " TipoIRPF = 'IRPF15', GrupoIRPF = 1, CalculoIRPF = 1 WHERE Empresa = ? AND Numero = ?"));
    q.addBindValue(f.estado);
    q.addBindValue(f.nombre);
    q.addBindValue(f.total);
    q.addBindValue(nullIfEmpty(f.ctaPago));
    q.addBindValue(nullIfEmpty(f.facturaAbonada));
    q.addBindValue(nullIfEmpty(f.proyecto));
    q.addBindValue(f.metodoFacturacion);
    q.addBindValue(f.certificacionNum);
    // When the invoice was not sent, a null of date-time type is bound, which stores NULL;
    // otherwise the invoice's own date at midnight stands for the moment of sending. The print
    // date below works the same way.
    q.addBindValue(f.enviadaEDI ? QVariant(f.header.fecha.startOfDay()) : QVariant(QMetaType(QMetaType::QDateTime)));
    q.addBindValue(f.impresa ? QVariant(f.header.fecha.startOfDay()) : QVariant(QMetaType(QMetaType::QDateTime)));
    q.addBindValue(company);
    q.addBindValue(numero);
    writeRow(q);
    // Child rows of an earlier invoice with this number are removed first, because
    // writeSalesInvoice replaces the header only.
    for (const QString &table : {QStringLiteral("FacturasVentasIVA"), QStringLiteral("FacturasVentasComi"),
             QStringLiteral("FacturasVentasAlba")}) {
        q.prepare(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE Empresa = ? AND Numero = ?"));
        q.addBindValue(company);
        q.addBindValue(numero);
        writeRow(q);
    }
    // Each type gets the same figures, base 100 at 21 percent giving 21, whatever its name. Two
    // types thus add up to a base of 200, unrelated to the total in the header.
    for (const QString &tipo : f.tiposIVA) {
        q.prepare(QStringLiteral("INSERT INTO FacturasVentasIVA (Empresa, Numero, Tipo, Base, PorcIVA, CuotaIVA)"
                                 " VALUES (?, ?, ?, 100, 21, 21)"));
        q.addBindValue(company);
        q.addBindValue(numero);
        q.addBindValue(tipo);
        writeRow(q);
    }
    // One commission row is written each time: 2 percent of 100 is 2.
    q.prepare(QStringLiteral("INSERT INTO FacturasVentasComi (Empresa, Numero, Linea, Vendedor, Base, PorcComision,"
                             " ImporteComision) VALUES (?, ?, 1, 'V1', 100, 2, 2)"));
    q.addBindValue(company);
    q.addBindValue(numero);
    writeRow(q);
    for (const QString &albaran : f.albaranes) {
        q.prepare(QStringLiteral("INSERT INTO FacturasVentasAlba (Empresa, Numero, NumAlbaran) VALUES (?, ?, ?)"));
        q.addBindValue(company);
        q.addBindValue(numero);
        q.addBindValue(albaran);
        writeRow(q);
    }
}

// Every row of counter 10 for this company and series is deleted, whatever its start date, so
// exactly one is left afterwards. The increment is 1: a last number of F0005 stands for five steps
// already taken when counting began at 1.
void writeInvoiceCounter(
    TestDatabase &db, int serie, const QString &lastUsed, const QDate &lastDate, int company, const QDate &start)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("DELETE FROM Contadores WHERE Empresa = ? AND Codigo = 10 AND Serie = ?"));
    q.addBindValue(company);
    q.addBindValue(serie);
    writeRow(q);
    q.prepare(QStringLiteral("INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, UltimoUsado, FechaUltUsado,"
                             " Incremento, Activo) VALUES (?, 10, ?, ?, ?, ?, 1, 1)"));
    q.addBindValue(company);
    q.addBindValue(serie);
    q.addBindValue(start.startOfDay());
    q.addBindValue(lastUsed);
    q.addBindValue(lastDate.startOfDay());
    writeRow(q);
}

namespace {

// Like pairs, but reads the first column only, so a query wanting more must join its values in
// SQL.
QStringList salesRows(TestDatabase &db, const QString &sql, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(sql);
    q.addBindValue(company);
    writeRow(q);
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString();
    return rows;
}

} // namespace

// The query joins number and state, so note A1 in state 2 reads "A1=2". A NULL state would make
// the whole text NULL and so an empty entry.
QStringList deliveryNoteStates(TestDatabase &db, int company)
{
    return salesRows(db,
        QStringLiteral("SELECT Numero || '=' || Estado FROM AlbaranesVentasCab WHERE Empresa = ? ORDER BY Numero"),
        company);
}

QStringList salesInvoiceNumbers(TestDatabase &db, int company)
{
    return salesRows(
        db, QStringLiteral("SELECT Numero FROM FacturasVentas WHERE Empresa = ? ORDER BY Numero"), company);
}

// The marker separates a missing counter row from one that exists without a last number, which
// reads as an empty string. No order is given, so it suits a series with a single row, as
// writeInvoiceCounter leaves it.
QString invoiceCounterLastUsed(TestDatabase &db, int serie, int company)
{
    const QStringList rows = salesRows(db,
        QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = ? AND Codigo = 10 AND Serie = ")
            + QString::number(serie),
        company);
    return rows.isEmpty() ? QStringLiteral("<none>") : rows.first();
}

// Returns the SQL text without running it. The query presents delivery note lines in the shape of
// stock movements, with origin 5 and kind 1 fixed, and covers every company, so the caller adds
// its own condition.
QString DeliveryNoteMovementMirror()
{
    // The left join keeps a line whose header is missing, with a NULL date. Attributes, unit and
    // serial number turn NULL into empty text and quantities into 0, while an empty project
    // becomes NULL. Lines lacking a product or a warehouse move no stock and are filtered out.
    return QStringLiteral(
        "SELECT l.Empresa, 5 AS Origen, l.Numero AS Documento, l.Linea AS DocumentoLin,"
        " NULL::timestamp AS FechaActualizado, c.Fecha, 1 AS Tipo, l.Producto, l.Almacen,"
        " COALESCE(l.Atributo1, '') AS Atributo1, COALESCE(l.Atributo2, '') AS Atributo2,"
        " COALESCE(l.Atributo3, '') AS Atributo3, COALESCE(l.UnidadMedida, '') AS UnidadMedida,"
        " COALESCE(l.NumeroSerie, '') AS NumeroSerie, l.FechaCaducidad, COALESCE(l.Unidades, 0) AS Unidades,"
        " COALESCE(l.Cantidad, 0) AS Cantidad, COALESCE(l.Importe, 0) AS Importe, NULLIF(c.Proyecto, '') AS Proyecto"
        " FROM AlbaranesVentasLin l LEFT JOIN AlbaranesVentasCab c ON c.Empresa = l.Empresa AND c.Numero = l.Numero"
        " WHERE COALESCE(l.Producto, '') <> '' AND COALESCE(l.Almacen, '') <> ''");
}

} // namespace talvo::test
