#include "tests/support/SalesBuilders.h"

#include <QSqlError>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>

#include <gtest/gtest.h>

#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

void writeRow(QSqlQuery &q)
{
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString() << " in " << q.lastQuery().toStdString();
}

QString textOr(const QString &text, const QString &fallback)
{
    return text.isEmpty() ? fallback : text;
}

QVariant nullIfEmpty(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

void writeSalesDocument(QSqlDatabase connection, const FxSalesHeader &h, const QList<FxSalesLine> &lines)
{
    const bool note = h.kind == FxSalesKind::DeliveryNote;
    const int tipoDoc = h.kind == FxSalesKind::Quote ? 1 : 2;
    const QString cab = note ? QStringLiteral("AlbaranesVentasCab") : QStringLiteral("DocumentosVentasCab");
    const QString lin = note ? QStringLiteral("AlbaranesVentasLin") : QStringLiteral("DocumentosVentasLin");
    const QString kindKey = note ? QString() : QStringLiteral(" AND TipoDoc = ") + QString::number(tipoDoc);
    QSqlQuery q(connection);
    for (const QString &table : {lin, cab}) {
        q.prepare(
            QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE Empresa = ? AND Numero = ?") + kindKey);
        q.addBindValue(h.company);
        q.addBindValue(h.numero);
        writeRow(q);
    }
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
    q.addBindValue(h.cliente);
    q.addBindValue(nullIfEmpty(h.almacen));
    q.addBindValue(h.regimenIVA);
    q.addBindValue(h.decimales);
    q.addBindValue(h.cotizacion);
    q.addBindValue(h.preciosConIVA ? 1 : 0);
    writeRow(q);

    const QString toSend = note ? QString() : QStringLiteral("UnidadesAEnviar, CantAEnviar, ");
    const QString toSendValues = note ? QString() : QStringLiteral("?::numeric, ?::numeric, ");
    for (const FxSalesLine &l : lines) {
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
        q.addBindValue(l.producto.isEmpty() ? QVariant() : QVariant(textOr(l.almacen, h.almacen)));
        q.addBindValue(l.unidades);
        q.addBindValue(cantidad);
        q.addBindValue(textOr(l.cantAFacturar, cantidad));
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

void writeSalesDocument(TestDatabase &db, const FxSalesHeader &header, const QList<FxSalesLine> &lines)
{
    writeSalesDocument(db.connection(), header, lines);
}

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

void setSalesDocumentColumns(
    TestDatabase &db, FxSalesKind kind, const QString &numero, int linea, const QVariantMap &columns, int company)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const bool note = kind == FxSalesKind::DeliveryNote;
    QString table = note ? QStringLiteral("AlbaranesVentas") : QStringLiteral("DocumentosVentas");
    table += linea == 0 ? QStringLiteral("Cab") : QStringLiteral("Lin");
    QStringList sets;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        if (!identifier.match(it.key()).hasMatch()) {
            ADD_FAILURE() << "not a column name: " << it.key().toStdString();
            return;
        }
        sets << it.key() + QStringLiteral(" = ?");
    }
    QString where = QStringLiteral(" WHERE Empresa = ? AND Numero = ?");
    if (!note)
        where += QStringLiteral(" AND TipoDoc = ") + QString::number(kind == FxSalesKind::Quote ? 1 : 2);
    if (linea != 0)
        where += QStringLiteral(" AND Linea = ") + QString::number(linea);
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) + where);
    for (const QVariant &value : columns)
        q.addBindValue(value);
    q.addBindValue(company);
    q.addBindValue(numero);
    writeRow(q);
    if (q.numRowsAffected() != 1)
        ADD_FAILURE() << "no row of " << table.toStdString() << " " << numero.toStdString();
}

void setCustomerCreditLimit(TestDatabase &db, int code, const QString &limit, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("UPDATE Clientes SET LimiteCredito = ?::numeric WHERE Empresa = ? AND Codigo = ?"));
    q.addBindValue(limit);
    q.addBindValue(company);
    q.addBindValue(code);
    writeRow(q);
}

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

} // namespace talvo::test
