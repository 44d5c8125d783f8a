#include "tests/support/PurchaseBuilders.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <gtest/gtest.h>

#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

QStringList purchaseRowsWith(TestDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db.connection());
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    QStringList out;
    if (!q.exec()) {
        ADD_FAILURE() << q.lastError().text().toStdString() << "\n" << sql.toStdString();
        return out;
    }
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << q.value(i).toString();
        out << cells.join(u'|');
    }
    return out;
}

QVariant purchaseTextOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

void writePurchaseDocument(TestDatabase &db, const FxPurchaseHeader &header, const QList<FxPurchaseLine> &lines)
{
    const bool note = header.kind == FxPurchaseKind::DeliveryNote;
    const int kind = header.kind == FxPurchaseKind::Quote ? 1 : 2;
    if (note) {
        purchaseRowsWith(db, QStringLiteral("DELETE FROM AlbaranesComprasCab WHERE Empresa = ? AND Numero = ?"),
            {header.company, header.numero});
        purchaseRowsWith(db,
            QStringLiteral("INSERT INTO AlbaranesComprasCab (Empresa, Numero, Fecha, Estado, ComProveedor, Cotizacion,"
                           " MonedaDecimales, ComNombre, ProvAlbaran) VALUES (?, ?, ?, ?, ?, ?, 2, ?, ?)"),
            {header.company, header.numero, header.fecha, header.estado, header.proveedor, header.cotizacion,
                purchaseTextOrNull(header.nombre), purchaseTextOrNull(header.provAlbaran)});
    } else {
        purchaseRowsWith(db,
            QStringLiteral("DELETE FROM DocumentosComprasCab WHERE Empresa = ? AND TipoDoc = ? AND Numero = ?"),
            {header.company, kind, header.numero});
        purchaseRowsWith(db,
            QStringLiteral("INSERT INTO DocumentosComprasCab (Empresa, TipoDoc, Numero, Fecha, Estado, ComProveedor,"
                           " Cotizacion, MonedaDecimales, ComNombre) VALUES (?, ?, ?, ?, ?, ?, ?, 2, ?)"),
            {header.company, kind, header.numero, header.fecha, header.estado, header.proveedor, header.cotizacion,
                purchaseTextOrNull(header.nombre)});
    }
    for (const FxPurchaseLine &l : lines) {
        const QVariantList common {purchaseTextOrNull(l.producto), purchaseTextOrNull(l.almacen), l.unidades,
            l.unidades, l.unidades, l.precio, l.iva, l.importe, l.importe, l.dtoLinea1, l.dtoLinea2, l.dtoCantidad,
            l.dtoProveedor, l.importeDtos};
        const QString amounts = QStringLiteral(", DtoLinea1, DtoLinea2, DtoCantidad, DtoProveedor, ImporteDtos)");
        const QString amountValues = QStringLiteral(", CAST(? AS NUMERIC), CAST(? AS NUMERIC), CAST(? AS NUMERIC),"
                                                    " CAST(? AS NUMERIC), CAST(? AS NUMERIC))");
        if (note) {
            purchaseRowsWith(db,
                QStringLiteral("INSERT INTO AlbaranesComprasLin (Empresa, Numero, Linea, Producto, Almacen, Unidades,"
                               " Cantidad, CantAFacturar, PrecioCompra, IVA, Importe, ImporteDL")
                    + amounts
                    + QStringLiteral(" VALUES (?, ?, ?, ?, ?, CAST(? AS NUMERIC), CAST(? AS NUMERIC),"
                                     " CAST(? AS NUMERIC), CAST(? AS NUMERIC), CAST(? AS NUMERIC), CAST(? AS NUMERIC),"
                                     " CAST(? AS NUMERIC)")
                    + amountValues,
                QVariantList {header.company, header.numero, l.linea} + common);
        } else {
            purchaseRowsWith(db,
                QStringLiteral("INSERT INTO DocumentosComprasLin (Empresa, TipoDoc, Numero, Linea, Producto, Almacen,"
                               " Unidades, Cantidad, CantAFacturar, PrecioCompra, IVA, Importe, ImporteDL")
                    + amounts
                    + QStringLiteral(" VALUES (?, ?, ?, ?, ?, ?, CAST(? AS NUMERIC), CAST(? AS NUMERIC),"
                                     " CAST(? AS NUMERIC), CAST(? AS NUMERIC), CAST(? AS NUMERIC), CAST(? AS NUMERIC),"
                                     " CAST(? AS NUMERIC)")
                    + amountValues,
                QVariantList {header.company, kind, header.numero, l.linea} + common);
        }
    }
}

void writePurchaseInvoice(TestDatabase &db, const FxPurchaseInvoice &invoice)
{
    purchaseRowsWith(db, QStringLiteral("DELETE FROM FacturasCompras WHERE Empresa = ? AND Numero = ?"),
        {invoice.company, invoice.numero});
    purchaseRowsWith(db,
        QStringLiteral("INSERT INTO FacturasCompras (Empresa, Numero, FechaFra, Estado, Proveedor, Nombre,"
                       " FraProveedor, TotalFactura, Cotizacion, MonedaDecimales) VALUES (?, ?, ?, ?, ?, ?, ?,"
                       " CAST(? AS NUMERIC), 1, 2)"),
        {invoice.company, invoice.numero, invoice.fechaFra, invoice.estado, invoice.proveedor,
            purchaseTextOrNull(invoice.nombre), purchaseTextOrNull(invoice.fraProveedor), invoice.totalFactura});
}

void writePurchaseProduct(TestDatabase &db, const FxPurchaseProduct &p)
{
    purchaseRowsWith(
        db, QStringLiteral("DELETE FROM Productos WHERE Empresa = ? AND Codigo = ?"), {p.company, p.codigo});
    purchaseRowsWith(db,
        QStringLiteral(
            "INSERT INTO Productos (Empresa, Codigo, Nombre, GrupoContable, TipoIVA, PreveedorHabitual, "
            "ProveedorUltimo, Referencia,"
            " TCCosteEstandard, TCDto1, TCDto2, UltimoCoste, DimVariantes, TVBaseCalculo, TVMargen,"
            " TVTarifaVenta) VALUES (?, ?, ?, 'MERC', 'EXENTO', ?, ?, ?, CAST(? AS NUMERIC), CAST(? AS NUMERIC),"
            " CAST(? AS NUMERIC), CAST(? AS NUMERIC), ?, ?, CAST(? AS NUMERIC), CAST(? AS NUMERIC))"),
        {p.company, p.codigo, p.codigo, p.proveedorHabitual, p.proveedorUltimo, purchaseTextOrNull(p.referencia),
            p.costeEstandard, p.dto1, p.dto2, p.ultimoCoste, p.dimVariantes, p.baseCalculo, p.margen, p.tarifaVenta});
}

void writeSupplierTariff(TestDatabase &db, const FxSupplierTariff &t)
{
    purchaseRowsWith(db,
        QStringLiteral("INSERT INTO ProductosProveedores (Empresa, Producto, Proveedor, CantMinima, TCCosteEstandard,"
                       " TCDto1, TCDto2, Referencia, UnidadMedida, FechaActualizacion) VALUES (?, ?, ?,"
                       " CAST(? AS DOUBLE PRECISION), CAST(? AS NUMERIC), CAST(? AS NUMERIC), CAST(? AS NUMERIC),"
                       " ?, ?, ?)"),
        {t.company, t.producto, t.proveedor, t.cantMinima, t.precio, t.dto1, t.dto2, purchaseTextOrNull(t.referencia),
            purchaseTextOrNull(t.unidadMedida), t.fecha.isValid() ? QVariant(t.fecha) : QVariant()});
}

QString supplierTariffRow(TestDatabase &db, int company, const QString &product, int supplier)
{
    return purchaseRowsWith(db,
        QStringLiteral("SELECT TCCosteEstandard::text, TCDto1::text, TCDto2::text, COALESCE(Referencia, ''), "
                       "COALESCE(UnidadMedida, ''),"
                       " COALESCE(to_char(FechaActualizacion, 'YYYY-MM-DD'), '') FROM ProductosProveedores"
                       " WHERE Empresa = ? AND Producto = ? AND Proveedor = ?"),
        {company, product, supplier})
        .value(0);
}

QString purchaseProductRow(TestDatabase &db, int company, const QString &product)
{
    return purchaseRowsWith(db,
        QStringLiteral("SELECT COALESCE(ProveedorUltimo, 0), COALESCE(PreveedorHabitual, 0), COALESCE(Referencia, ''),"
                       " TCCosteEstandard::text, TVTarifaVenta::text FROM Productos WHERE Empresa = ? AND Codigo = ?"),
        {company, product})
        .value(0);
}

} // namespace talvo::test
