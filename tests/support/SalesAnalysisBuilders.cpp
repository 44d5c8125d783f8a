/*
 * Builds delivery notes for sales analyses on top of the general sales builders. A note is first
 * inserted whole by writeSalesDocument, then updated with the figures that insert does not carry.
 */
#include "tests/support/SalesAnalysisBuilders.h"

#include <QSqlQuery>
#include <QVariantMap>

#include "tests/support/SalesBuilders.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

// The header's kind is left at its default, which has to be the delivery note, since the updates
// below address that kind. Lines are numbered from 1 in list order.
void writeAnalysisNote(TestDatabase &db, const FxAnalysisNote &note)
{
    FxSalesHeader h;
    h.company = note.company;
    h.numero = note.numero;
    h.fecha = note.fecha;
    h.cliente = note.cliente;
    h.cotizacion = note.cotizacion;
    h.serie = note.serie;
    QList<FxSalesLine> lines;
    int n = 0;
    for (const FxAnalysisLine &l : note.lines) {
        FxSalesLine line;
        line.linea = ++n;
        line.producto = l.producto;
        line.unidades = l.unidades;
        line.cantidad = l.cantidad;
        line.cantAFacturar = l.cantAFacturar;
        line.importe = l.importe;
        lines << line;
    }
    writeSalesDocument(db, h, lines);
    setSalesDocumentColumns(
        db, FxSalesKind::DeliveryNote, note.numero, 0, {{QStringLiteral("Centro"), note.centro}}, note.company);
    n = 0;
    for (const FxAnalysisLine &l : note.lines)
        setSalesDocumentColumns(db, FxSalesKind::DeliveryNote, note.numero, ++n,
            {{QStringLiteral("ImporteDtos"), l.importeDtos}, {QStringLiteral("PrecioCosteDL"), l.precioCosteDL},
                {QStringLiteral("CostePortes"), l.costePortes}},
            note.company);
}

void setProductCategory(TestDatabase &db, const QString &product, const QString &category, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("UPDATE Productos SET Categoria = ? WHERE Empresa = ? AND Codigo = ?"));
    q.addBindValue(category.isEmpty() ? QVariant() : QVariant(category));
    q.addBindValue(company);
    q.addBindValue(product);
    q.exec();
}

// Stock movements and product stock rows are cleared too, so write any stock a test needs after
// this call.
void clearSalesNotes(TestDatabase &db)
{
    db.clearTables({QStringLiteral("AlbaranesVentasLin"), QStringLiteral("AlbaranesVentasCab"),
        QStringLiteral("Movimientos"), QStringLiteral("ProductosStocks")});
}

} // namespace talvo::test
