/*
 * Writes fixed rows of company 1 for tests of the exchange with the shops, and reads back which
 * transfers are marked as sent. Builders for single rows do the first part of the work, and raw
 * SQL then sets further columns and tables. writePosExchangeCompany has to run before
 * writePosExchangeTransfers, because it deletes the customers of the company, the shops' ones
 * included. setChangedAt changes rows already there, so it comes after both. The tables are the
 * only shared state.
 */
#include "tests/support/PosExchangeBuilders.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <gtest/gtest.h>

#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PosBuilders.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

// Gives the date with its quotes, as '2026-03-10', ready to be placed in SQL text; the date must
// be valid.
QString dateLiteral(const QDate &date)
{
    return u'\'' + date.toString(QStringLiteral("yyyy-MM-dd")) + u'\'';
}

} // namespace

void writePosExchangeCompany(TestDatabase &db, const QDate &today)
{
    writeCompany(db, {});
    writeVatTypes(db,
        {{.name = QStringLiteral("GENERAL"), .iva = QStringLiteral("21"), .re = QStringLiteral("5.2")},
            {.name = QStringLiteral("REDUCIDO"), .iva = QStringLiteral("10"), .re = QStringLiteral("1.4")}});
    // Clears company 1 only, so that the plain INSERT statements below do not meet rows of an
    // earlier call. Transfers are not in the list: writePosExchangeTransfers clears its own.
    db.exec(
        QStringLiteral("DELETE FROM Productos WHERE Empresa = 1; DELETE FROM ProductosTarifas WHERE Empresa = 1;"
                       "DELETE FROM Tarifas WHERE Empresa = 1; DELETE FROM ProductosCategorias WHERE Empresa = 1;"
                       "DELETE FROM Clientes WHERE Empresa = 1; DELETE FROM ClientesPrecios WHERE Empresa = 1;"
                       "DELETE FROM ClientesContactos WHERE Empresa = 1; DELETE FROM ClientesDirEnvio WHERE "
                       "Empresa = 1; DELETE FROM ClientesCtaPago WHERE Empresa = 1; DELETE FROM FormasPago WHERE "
                       "Empresa = 1; DELETE FROM AlbaranesVentasLin WHERE Empresa = 1; DELETE FROM "
                       "AlbaranesVentasCab WHERE Empresa = 1; DELETE FROM FacturasVentas WHERE Empresa = 1; "
                       "DELETE FROM Efectos WHERE Empresa = 1; DELETE FROM VistaProductosStocks WHERE Empresa = 1"));

    writeProduct(db,
        {.code = QStringLiteral("P001"),
            .name = QStringLiteral("Agua 'Fuente'"),
            .standardCost = QStringLiteral("0.75"),
            .salesPrice = QStringLiteral("1.5"),
            .warning = QStringLiteral("Frágil"),
            .associated = QStringLiteral("NOEXISTE")});
    // The price has four decimals and the cost three, so rounding shows in the output. ENV1 is
    // written only further down; the link is a plain code that needs no row, as NOEXISTE in P001
    // shows.
    writeProduct(db,
        {.code = QStringLiteral("P002"),
            .name = QStringLiteral("Queso | curado\tviejo"),
            .vatType = QStringLiteral("REDUCIDO"),
            .standardCost = QStringLiteral("8.125"),
            .salesPrice = QStringLiteral("12.3456"),
            .associated = QStringLiteral("ENV1")});
    writeProduct(
        db, {.code = QStringLiteral("P003"), .name = QStringLiteral("No se envia"), .salesPrice = QStringLiteral("3")});
    // This product has status 1 and its EnviarATPV is not touched below, unlike that of P003 and
    // ENV1, so the two reasons for leaving a product out can be tested apart.
    writeProduct(db,
        {.code = QStringLiteral("P004"),
            .name = QStringLiteral("De baja"),
            .salesPrice = QStringLiteral("4"),
            .status = 1});
    writeProduct(
        db, {.code = QStringLiteral("ENV1"), .name = QStringLiteral("Envase"), .salesPrice = QStringLiteral("0.1")});
    // %1 is `today` and %2 the day after. With 2026-03-10, the TPV1 price of P002 is 11 up to that
    // day and 10.5 from 2026-03-11, so the two periods neither overlap nor leave a gap. P001 has
    // two undated MAYOR rows, 1.2 with Dto 5 and 1.1 with Dto 0, so the output tells which one was
    // taken. P003 has a TPV1 row although it is not sent. The doubled backslashes reach PostgreSQL
    // as \r\n, which the E'' strings turn into a real line break.
    db.exec(QStringLiteral(
        "UPDATE Productos SET EnviarATPV = 0 WHERE Empresa = 1 AND Codigo IN ('P003', 'ENV1');"
        "UPDATE Productos SET Categoria = 'BEBIDAS', AvisaFaltaStock = 1, UnidadMedidaVenta = 'Ud', Alias = '   ',"
        "  CodBarras = '8400000000011', CantPorEnvase = 6, Referencia = 'REF1',"
        "  Comentario = E'Linea 1\\r\\nLinea 2' WHERE Empresa = 1 AND Codigo = 'P001';"
        "UPDATE Productos SET Categoria = 'LACTEOS', AvisaFaltaStock = 0, UnidadMedidaVenta = 'kg', Alias = 'QSO',"
        "  CodBarras = '8400000000028', CantPorEnvase = 0.25, Comentario = 'Curado; 12 meses'"
        "  WHERE Empresa = 1 AND Codigo = 'P002';"
        "UPDATE Productos SET Categoria = 'BEBIDAS', UnidadMedidaVenta = 'Ud' WHERE Empresa = 1 AND Codigo = 'P004';"
        "INSERT INTO VistaProductosStocks (Empresa, Almacen, Producto, Atributo1, Atributo2, Atributo3, UnidadMedida,"
        "  NumeroSerie, FechaCaducidad, Tipo, Unidades, Cantidad, NumMovi) VALUES"
        "  (1, 'Central', 'P001', '', '', '', '', '', '1899-12-30', 0, 30, 30, 1),"
        "  (1, 'Central', 'P001', '', '', '', '', '', '1899-12-30', 1, 12, 12, 1);"
        "INSERT INTO ProductosCategorias (Empresa, Codigo, Descripcion) VALUES (1, 'BEBIDAS', 'Bebidas'),"
        "  (1, 'LACTEOS', 'Lácteos');"
        "INSERT INTO Tarifas (Empresa, Codigo, Descripcion, Tipo) VALUES (1, 'TPV1', 'Tiendas', 2),"
        "  (1, 'MAYOR', 'Mayoristas', 0), (1, 'ESPECIAL', 'Especial', 0);"
        "INSERT INTO ProductosTarifas (Empresa, Producto, Contador, Tarifa, FechaInicio, FechaFin, PrecioVenta, Dto,"
        "  Actualizado) VALUES"
        "  (1, 'P001', 1, 'TPV1', NULL, NULL, 1.4, 0, LOCALTIMESTAMP(3)),"
        "  (1, 'P001', 2, 'MAYOR', NULL, NULL, 1.2, 5, LOCALTIMESTAMP(3)),"
        "  (1, 'P001', 3, 'MAYOR', NULL, NULL, 1.1, 0, LOCALTIMESTAMP(3)),"
        "  (1, 'P001', 4, 'ESPECIAL', NULL, NULL, 1, 2, LOCALTIMESTAMP(3)),"
        "  (1, 'P002', 1, 'TPV1', '2020-01-01', %1, 11, 0, LOCALTIMESTAMP(3)),"
        "  (1, 'P002', 2, 'TPV1', %2, NULL, 10.5, 0, LOCALTIMESTAMP(3)),"
        "  (1, 'P003', 1, 'TPV1', NULL, NULL, 2, 0, LOCALTIMESTAMP(3));")
                .arg(dateLiteral(today), dateLiteral(today.addDays(1))));

    writeCustomer(db,
        {.code = 10,
            .name = QStringLiteral("Bar Pepe"),
            .fiscalName = QStringLiteral("Pepe Bar S.L."),
            .warning = QStringLiteral("Ver \"nota\""),
            .nif = QStringLiteral("B12345678"),
            .contact = QStringLiteral("Pepe O'Neil"),
            .town = QStringLiteral("Valencia"),
            .salesman = QStringLiteral("V1"),
            .fiscalAddress = QStringLiteral("C/ Mayor; 5")});
    // The fiscal name is three blanks, neither empty nor NULL, which tests how a blank text is
    // treated.
    writeCustomer(db,
        {.code = 11,
            .name = QStringLiteral("Tienda \"Luz\""),
            .fiscalName = QStringLiteral("   "),
            .blocked = true,
            .town = QStringLiteral("Alzira|Ribera")});
    writeCustomer(db, {.code = 12, .name = QStringLiteral("No se envia")});
    // Customer 13 later gets the tariff OTRA, which has no row in Tarifas, and a special price
    // under that same code.
    writeCustomer(db, {.code = 13, .name = QStringLiteral("Otra tarifa")});
    db.exec(QStringLiteral(
        "UPDATE Clientes SET EnviarATPV = 1, Estatus = 0, TipoFra = 0, ValorarAlbaran = 0, Prorroga = 0, DiaPago1 = 0,"
        "  DiaPago2 = 0, RegimenIVA = 0, Dto = 0 WHERE Empresa = 1;"
        "UPDATE Clientes SET EnviarATPV = 0 WHERE Empresa = 1 AND Codigo = 12;"
        "UPDATE Clientes SET DirFiscal2 = 'Bajo', CPostal = '46001', Telefono1 = '961111111', Telefono2 = '600000001',"
        "  Telefono3 = '600000002', Fax = '962222222', EMail1 = 'pepe@example.es', PaginaWeb = 'www.example.es',"
        "  Tarifa = 'MAYOR', Dto = 5, TipoFra = 1, Zona = 'NORTE', ValorarAlbaran = 1, Vacaciones = '01080831',"
        "  Prorroga = 2, DiaPago1 = 5, DiaPago2 = 20, RegimenIVA = 1, CtaPago = 'C1', Comentario = E'Paga\\r\\ntarde',"
        "  Transportista = 'MRW', FormaPago = 'CON' WHERE Empresa = 1 AND Codigo = 10;"
        "UPDATE Clientes SET Tarifa = NULL, DirFiscal1 = E'Calle\\tSol', CPostal = '46600' WHERE Empresa = 1 AND "
        "  Codigo = 11;"
        "UPDATE Clientes SET Tarifa = 'OTRA' WHERE Empresa = 1 AND Codigo = 13;"
        "INSERT INTO ClientesCtaPago (Empresa, Cliente, Codigo, NumeroCuenta) VALUES (1, 10, 'C1',"
        "  'ES7620770024003102575766');"
        "INSERT INTO ClientesPrecios (Empresa, Cliente, Producto, Tarifa, Precio, Dto1, Dto2, FechaInicio, FechaFin)"
        "  VALUES (1, 10, 'P001', 'MAYOR', 1.05, 3, 1.5, '2026-01-01', '2026-12-31'),"
        "  (1, 11, 'P002', '', 9.5, 0, 0, NULL, NULL),"
        "  (1, 13, 'P001', 'OTRA', 1, 0, 0, NULL, NULL);"
        "INSERT INTO ClientesContactos (Empresa, Cliente, Contador, Nombre, Departamento, Telefono1, EMail, Comentario)"
        "  VALUES (1, 10, 2, 'Luis', 'Almacen', '963333333', 'luis@example.es', 'Mañanas; no lunes'),"
        "  (1, 10, 1, 'Ana', 'Compras', '964444444', 'ana@example.es', NULL);"
        "INSERT INTO ClientesDirEnvio (Empresa, Cliente, Codigo, Nombre, Direccion1, Direccion2, CPostal, Poblacion,"
        "  Telefono1) VALUES (1, 10, 'D1', 'Almacén Norte', 'Pol. Norte', 'Nave 3', '46100', 'Burjassot', '965555555'),"
        "  (1, 10, 'd2', 'Local Sur', 'Av. Sur 1', NULL, '46200', 'Paiporta', NULL);"
        "INSERT INTO FormasPago (Empresa, Codigo, Descripcion, NumeroPlazos, PrimerPlazo, RestoPlazos) VALUES"
        "  (1, 'CON', 'Contado', 1, 0, 0), (1, 'R30', 'Recibo; 30 dias', 1, 30, 0), (1, 'TRANSF', 'Transferencia', 1,"
        "  0, 0);"
        "INSERT INTO AlbaranesVentasCab (Empresa, Numero, Serie, Fecha, Estado, VenCliente, EnvCodigo) VALUES"
        "  (1, 'A000007', 1, '2026-03-02', 2, 10, 'D2'), (1, 'A000008', 1, '2025-06-01', 2, 10, NULL),"
        "  (1, 'A000009', 1, '2026-03-05', 0, 12, NULL);"
        "INSERT INTO AlbaranesVentasLin (Empresa, Numero, Linea, Producto, Descripcion, Cantidad, PrecioVenta, TipoIVA,"
        "  IVA, RE, DtoLinea1, Importe) VALUES"
        "  (1, 'A000007', 1, 'P001', E'Agua\\r\\n6 botellas', 12, 1.5, 'GENERAL', 21, 0, 10, 16.2),"
        "  (1, 'A000007', 2, 'P002', 'Queso', 0.5, 12.3456, 'REDUCIDO', 10, 0, 0, 6.1728),"
        "  (1, 'A000008', 1, 'P001', 'Agua', 1, 1.5, 'GENERAL', 21, 0, 0, 1.5),"
        "  (1, 'A000009', 1, 'P001', 'Agua', 1, 1.5, 'GENERAL', 21, 0, 0, 1.5);"
        "INSERT INTO FacturasVentas (Empresa, Numero, Serie, Fecha, Estado, Cliente, TotalFactura) VALUES"
        "  (1, 'A000123', 1, '2026-03-03', 2, 10, 26.07), (1, '000124', 0, '2026-03-04', 2, 11, 9.5),"
        "  (1, 'A000125', 1, '2026-03-04', 2, 12, 3);"
        "INSERT INTO Efectos (Empresa, Numero, Cartera, Documento, NumeroVto, ClienteProveedor, FechaFra, FechaVto,"
        "  ImportePdte, ImporteInicial, Cancelado) VALUES"
        "  (1, 1, 0, 'A000123', 1, 10, '2026-03-03', '2026-04-03', 13.035, 13.035, 0),"
        "  (1, 2, 0, 'A000123', 2, 10, '2026-03-03', '2026-05-03', 13.035, 13.035, 1),"
        "  (1, 3, 1, 'F-77', 1, 10, '2026-03-03', '2026-04-03', 50, 50, 0);"));
}

// Header and line are two separate statements, and a failed header is reported without skipping
// the line. Company 1, origin 'Central' and line number 1 are fixed, so calls differ by `number`.
void writeTransfer(TestDatabase &db, const FxTransferLine &line)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO TraspasosProductosCab (Empresa, Numero, Serie, Fecha, AlmacenOrigen, "
                             "AlmacenDestino, EnviadoATPV) VALUES (1, ?, 0, ?, 'Central', ?, 0)"));
    q.addBindValue(line.number);
    q.addBindValue(line.date);
    q.addBindValue(line.warehouse);
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
    // The line repeats both warehouses of its header. The units are text cast to numeric, so
    // "0.125" keeps its exact value.
    q.prepare(QStringLiteral("INSERT INTO TraspasosProductosLin (Empresa, Numero, Linea, Producto, AlmacenOrigen, "
                             "AlmacenDestino, Unidades) VALUES (1, ?, 1, ?, 'Central', ?, CAST(? AS numeric))"));
    q.addBindValue(line.number);
    q.addBindValue(line.product);
    q.addBindValue(line.warehouse);
    q.addBindValue(line.units);
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
}

// The lines name products P001 to P003, which writePosExchangeCompany writes.
void writePosExchangeTransfers(TestDatabase &db)
{
    db.exec(QStringLiteral("DELETE FROM TraspasosProductosLin WHERE Empresa = 1; DELETE FROM TraspasosProductosCab "
                           "WHERE Empresa = 1"));
    writeShop(
        db, {.customer = 700, .name = QStringLiteral("Tienda 7"), .warehouse = QStringLiteral("T07"), .shopCode = 7});
    writeShop(
        db, {.customer = 800, .name = QStringLiteral("Tienda 8"), .warehouse = QStringLiteral("T08"), .shopCode = 8});
    writeWarehouse(db, {.code = QStringLiteral("Central")});
    db.exec(QStringLiteral(
        "UPDATE Almacenes SET CodigoTienda = NULL WHERE Empresa = 1 AND Codigo = 'Central';"
        "INSERT INTO TraspasosProductosCab (Empresa, Numero, Serie, Fecha, AlmacenOrigen, AlmacenDestino, EnviadoATPV)"
        "  VALUES (1, 1, 0, '2026-03-01', 'Central', 'T07', 0), (1, 2, 0, '2026-03-02', 'Central', 'T07', 0),"
        "  (1, 3, 0, '2026-03-02', 'T07', 'Central', 0), (1, 4, 0, '2026-02-01', 'Central', 'T07', 1);"
        "INSERT INTO TraspasosProductosLin (Empresa, Numero, Linea, Producto, AlmacenOrigen, AlmacenDestino, Unidades)"
        "  VALUES (1, 1, 1, 'P001', 'Central', 'T07', 5), (1, 1, 2, 'P002', 'Central', 'T07', 2),"
        "  (1, 2, 1, 'P001', 'Central', 'T07', 3), (1, 2, 2, 'P001', 'Central', 'T08', 4),"
        "  (1, 2, 3, 'P003', 'Central', 'T08', 1), (1, 3, 1, 'P001', 'T07', 'Central', 1),"
        "  (1, 4, 1, 'P001', 'Central', 'T07', 9);"));
}

QString transferSentFlags(TestDatabase &db)
{
    QSqlQuery q(db.connection());
    if (!q.exec(QStringLiteral("SELECT Numero, EnviadoATPV FROM TraspasosProductosCab WHERE Empresa = 1 ORDER BY "
                               "Numero")))
        ADD_FAILURE() << q.lastError().text().toStdString();
    // Right after writePosExchangeTransfers the result is "1=0,2=0,3=0,4=1". Without transfers, or
    // when the query fails, it is an empty string.
    QStringList flags;
    while (q.next())
        flags << q.value(0).toString() + u'=' + q.value(1).toString();
    return flags.join(u',');
}

void setChangedAt(TestDatabase &db, const QString &when, const QStringList &products, const QList<int> &customers)
{
    const QString at = u'\'' + when + u'\'';
    // All rows are set back first and the named ones raised afterwards; the other order would lose
    // the marks. With `when` at 12:00:00 the rest stand at 11:00:00. Tariff rows stay at the
    // earlier time even when their product is named.
    db.exec(QStringLiteral("UPDATE Productos SET Actualizado = CAST(%1 AS timestamp) - interval '1 hour' WHERE "
                           "Empresa = 1; UPDATE ProductosTarifas SET Actualizado = CAST(%1 AS timestamp) - interval "
                           "'1 hour' WHERE Empresa = 1; UPDATE Clientes SET Actualizado = CAST(%1 AS timestamp) - "
                           "interval '1 hour' WHERE Empresa = 1")
                .arg(at));
    // The codes are placed in the SQL text as they are, so they must not hold an apostrophe. A
    // code without a row changes nothing and raises no error.
    for (const QString &code : products)
        db.exec(
            QStringLiteral("UPDATE Productos SET Actualizado = %1 WHERE Empresa = 1 AND Codigo = '%2'").arg(at, code));
    for (int code : customers)
        db.exec(
            QStringLiteral("UPDATE Clientes SET Actualizado = %1 WHERE Empresa = 1 AND Codigo = %2").arg(at).arg(code));
}

} // namespace talvo::test
