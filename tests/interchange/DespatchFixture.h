#pragma once

#include "tests/support/MasterDataBuilders.h"
#include "tests/support/SalesBuilders.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

// The customer and the two products the despatch notes use.
inline void writeDespatchMasters(TestDatabase &db)
{
    writeCustomer(db, FxMasterCustomer {});
    writeProduct(db, FxProduct {});
    FxProduct second;
    second.code = QStringLiteral("P002");
    writeProduct(db, second);
}

// Two notes of customer 1 through central C1 from operational point PO1:
// "A-0123" (state 0) with a pallet holding a box, product P001 in boxes of 6
// by unit "Caja"; "B7" (state 2, invoiced) with one pallet of P002 without
// unit, to ship-to address E1 whose EDI codes replace the customer's.
// Neither was sent yet.
inline void writeDespatchNotes(TestDatabase &db)
{
    db.exec(QStringLiteral(
        "DELETE FROM AlbaranesVentasEmbalajesContenido; DELETE FROM AlbaranesVentasEmbalajes;"
        " DELETE FROM AlbaranesVentasLin; DELETE FROM AlbaranesVentasCab; DELETE FROM CentralesCompra;"
        " DELETE FROM PuntosOperacionales; DELETE FROM ClientesDirEnvio; DELETE FROM ProductosUnidadesMed;"
        "INSERT INTO CentralesCompra (Empresa, Codigo, EAN) VALUES (1, 'C1', '8400000000055'),"
        " (1, 'C2', '8400000000062');"
        "INSERT INTO PuntosOperacionales (Empresa, Codigo, EAN) VALUES (1, 'PO1', '8400000000017');"
        "INSERT INTO ClientesDirEnvio (Empresa, Cliente, Codigo, EDI_Pide, EDI_Recibe)"
        " VALUES (1, 1, 'E1', '', '8400000000079');"
        "INSERT INTO ProductosUnidadesMed (Empresa, Producto, UnidadMedida, EAN)"
        " VALUES (1, 'P001', 'Caja', '18400000000014');"
        "UPDATE Clientes SET EDI_Pide = '8400000000024', EDI_Recibe = '8400000000031' WHERE Codigo = 1;"
        "UPDATE Productos SET CodBarras = '8400000001001' WHERE Codigo = 'P001';"
        "UPDATE Productos SET CodBarras = '8400000001002' WHERE Codigo = 'P002'"));
    FxSalesHeader first;
    first.numero = QStringLiteral("A-0123");
    FxSalesLine line;
    line.linea = 10000;
    writeSalesDocument(db, first, {line});
    FxSalesHeader second;
    second.numero = QStringLiteral("B7");
    second.estado = 2;
    line.producto = QStringLiteral("P002");
    writeSalesDocument(db, second, {line});
    db.exec(QStringLiteral(
        "UPDATE AlbaranesVentasCab SET EDINumExpedicion = NULL, FraCliente = 1, VenCliente = 1,"
        " CentralCompras = 'C1', PuntoOperacional = 'PO1', SuReferencia = 'PED-9', Departamento = 'D1';"
        "UPDATE AlbaranesVentasCab SET EnvCodigo = 'E1' WHERE Numero = 'B7';"
        "UPDATE AlbaranesVentasLin SET Envases = 5, CantPorEnvase = 6, UnidadMedida = 'Caja',"
        " CodigoClienteProducto = 'SU-1', Descripcion = 'Tornillos', NumeroSerie = 'L7'"
        " WHERE Numero = 'A-0123';"
        "UPDATE AlbaranesVentasLin SET Envases = 2.5, CantPorEnvase = 1, UnidadMedida = NULL"
        " WHERE Numero = 'B7';"
        "INSERT INTO AlbaranesVentasEmbalajes (Empresa, Numero, Pos, Nivel, TipoEmbalaje, TipoCodigoEAN, EAN)"
        " VALUES (1, 'A-0123', 10, 0, 0, 0, '384000000000000011'), (1, 'A-0123', 20, 1, 1, 1, NULL),"
        " (1, 'B7', 10, 0, 0, 1, '8400000009999');"
        "INSERT INTO AlbaranesVentasEmbalajesContenido (Empresa, Numero, Pos, Linea, Cantidad)"
        " VALUES (1, 'A-0123', 10, 10000, 2), (1, 'A-0123', 20, 10000, 3), (1, 'B7', 10, 10000, 2.5)"));
}

} // namespace talvo::test
