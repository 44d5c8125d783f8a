// A production order made from a sales order line, walked on a new
// installation at 1280x800: "Ventas" > "Pedidos" opens the order card, an
// order of a kit is entered and saved, "Crear Orden Producción" from the
// card's "Líneas" menu opens "Crear Orden de Producción" with the order's
// warehouse, "Aceptar" creates the order and shows it in its card. The
// order's rows and the sales line's link are checked. The customer and the
// kit are written by SQL on the test's connection, as no window of the
// first start makes them.
#include <QPushButton>
#include <QTableView>

#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvEdicionOrdenesProduccion.h"
#include "manufacturing/ui/OrderDialogs.h"
#include "manufacturing/ui/kvPR550.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/kvDocumentosVentas.h"
#include "sales/ui/kvVE202.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/framework/forms/ui/ModalAnswers.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

class OrderFromSalesWalkTest : public FreshProgramTest {
protected:
    // Customer 1; kit KIT of two C1 a unit, sold at 50.
    void writeMasters()
    {
        exec(QStringLiteral("INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) SELECT 1, 'GENERAL', 21, 5.2"
                            " WHERE NOT EXISTS (SELECT 1 FROM TiposIVA WHERE Empresa = 1 AND Nombre = 'GENERAL')"));
        exec(QStringLiteral(
            "INSERT INTO Clientes (Empresa, Codigo, Nombre, FormaPago, Estatus, Bloqueado, FacturarA, TipoNIF,"
            " TTelefono3, AplicarIPV, Actualizado) VALUES (1, 1, 'Muebles Levante', 'CONTADO', 0, 0, 1, 1, 6, 0,"
            " LOCALTIMESTAMP(3))"));
        for (const char *code : {"KIT", "C1"})
            exec(QStringLiteral(
                "INSERT INTO Productos (Empresa, Codigo, Nombre, TipoIVA, GrupoContable, TCCosteEstandard, TCDto1,"
                " TCDto2, TCRecargo1, TCRecargo2, IPV, UltimoCoste, TVTarifaVenta, TVMargen, TVBaseCalculo,"
                " TVRedondeo, Estatus, Bloqueado, DimVariantes, CantPorEnvase, PermiteDtoClieProd, PermiteComision,"
                " AvisaFaltaStock, EnviarATPV, FechaAlta, UnidadMedidaBase) VALUES (1, '%1', 'Producto %1',"
                " 'GENERAL', 'MERC', 4, 0, 0, 0, 0, 0, 0, 50, 0, 0, 3, 0, 0, 0, 1, 1, 1, 0, 1, LOCALTIMESTAMP(3),"
                " 'UD')")
                     .arg(QLatin1String(code)));
        exec(QStringLiteral("INSERT INTO ProductosConjuntos (Empresa, Conjunto, Linea, Elemento, Cantidad, Explosionar,"
                            " AccesoRestringido, Imprimir, MinutosParaProceso, NoIncluirEnCoste) VALUES"
                            " (1, 'KIT', 10000, 'C1', 2, 0, 0, 1, 0, 0)"));
    }
};

TEST_F(OrderFromSalesWalkTest, ASalesOrderLineBecomesAProductionOrderFromTheOrderCard)
{
    writeMasters();
    auto *w = fromMenu<sales::TkvSalesDocumentCard>(QStringLiteral("VE202"));
    ASSERT_NE(w, nullptr);
    w->NewForCustomer(1);
    sales::TpcEdicionDocumentosVentas *c = w->Controller();
    c->Lin->Append();
    c->Lin->Producto->setAsString(QStringLiteral("KIT"));
    c->Lin->Unidades->setAsCurrency(Currency::fromInt(4));
    c->Lin->Post();
    w->SaveChanges();
    noErrors("pedido");
    const QString pedido = c->Cab->Numero->AsString();
    const QString almacen = c->Cab->Almacen->AsString();
    ASSERT_FALSE(pedido.isEmpty());
    shot("pedido_conjunto");

    // The dialog comes with the order's warehouse; "Aceptar" makes the
    // order, shown in its card.
    QString shownWarehouse;
    QString shownOrder;
    const test::DeferredContext dialog
        = test::answerModals<manufacturing::TkvVE202OP>({[&shownWarehouse, this](manufacturing::TkvVE202OP *d) {
              EXPECT_EQ(d->ModuleCaption(), QStringLiteral("Crear Orden de Producción"));
              shownWarehouse = d->DataSheet()->FindNode(QStringLiteral("Almacen"))->GetValue().toString();
              shot("crear_orden_produccion");
              EXPECT_TRUE(test::clickButton(d->btnOk()));
          }});
    const test::DeferredContext card = test::answerModals<TkvPR550>({[&shownOrder](TkvPR550 *o) {
        shownOrder = o->Controller()->Cab->Numero->AsString();
        o->CloseWithResult(mrOk);
    }});
    ASSERT_TRUE(test::clickWindowMenuItem(w, QStringLiteral("&Líneas"), QStringLiteral("Crear Orden Producción")));
    test::waitUntil([&shownOrder] { return !shownOrder.isEmpty(); });
    noErrors("crear orden");
    EXPECT_EQ(shownWarehouse, almacen);

    const QString numero = value(QStringLiteral("SELECT Numero FROM OrdenesProduccionCab WHERE Empresa = 1"));
    ASSERT_FALSE(numero.isEmpty());
    EXPECT_EQ(shownOrder, numero);
    EXPECT_EQ(rows(QStringLiteral("SELECT TipoDocumento, Documento, Cliente, CodConjunto, trim_scale(Cantidad),"
                                  " AlmacenProduccion, Estado, Fecha::date = CURRENT_DATE FROM OrdenesProduccionCab")),
        QStringList {
            QStringLiteral("1|") + pedido + QStringLiteral("|1|KIT|4|") + almacen + QStringLiteral("|0|true")});
    // No components of its own: the list fills from the kit later.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM OrdenesProduccionCabComponentes")), QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT NumeroOP FROM DocumentosVentasLin WHERE Empresa = 1 AND TipoDoc = 2"
                                  " AND Numero = '%1'")
                       .arg(pedido)),
        QStringList {numero});
    EXPECT_EQ(value(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = 1 AND Codigo = 20")), numero);
    close(w);
    noErrors("cerrar");
}

} // namespace
} // namespace talvo::endtoend
