// A production order walked from the menu of a new installation at
// 1280x800, as a user does: "Producción" > "Ordenes" > "Entrada" opens the
// order card; a new order takes the kit code and the quantity typed into
// the card's edits and is numbered by its counter when saved; "Lanzar ..."
// from the card's "O.P." menu, its question answered, fills the docked
// consumption grid with the kit's components and the output grid with the
// kit; the quantities consumed and produced are typed into the grids' cells
// and committed by moving to another row (or the launch's second answer
// assigns what the order needs); "Cerrar ..." with its questions
// closes the order, spreading the cost of what was consumed over what was
// produced. The rows of the order and the stock movements its lines wrote
// are checked, and the order is found again through "Buscar" by a text
// typed. The kit, its components and their stock are written by SQL on the
// test's connection, as no window of the first start makes them.
#include <QLineEdit>
#include <QTest>

#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvEdicionOrdenesProduccion.h"
#include "manufacturing/kvPR550C.h"
#include "manufacturing/kvPR550E.h"
#include "manufacturing/ui/kvPR511.h"
#include "manufacturing/ui/kvPR550.h"
#include "manufacturing/ui/kvPR550C.h"
#include "manufacturing/ui/kvPR550E.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/GridTyping.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

class ProductionOrderWalkTest : public FreshProgramTest {
protected:
    void SetUp() override
    {
        FreshProgramTest::SetUp();
        // The first start's own questions are not the walk's.
        m_optionsSeen = m_messages.optionRequests.size();
    }

    // Kit KIT makes one unit of two of C1 and one of C2; 100 of each
    // component came into the production warehouse through the stock
    // journal, C1 at 2 and C2 at 3.
    void writeKitWithStock()
    {
        m_warehouse = value(QStringLiteral("SELECT MIN(Codigo) FROM Almacenes WHERE Empresa = 1"));
        ASSERT_FALSE(m_warehouse.isEmpty()) << "a new company has a warehouse";
        for (const char *code : {"KIT", "C1", "C2"})
            exec(QStringLiteral("INSERT INTO Productos (Empresa, Codigo, Nombre, TipoProducto, UnidadMedidaBase,"
                                " Estatus, Bloqueado, DimVariantes) VALUES (1, '%1', 'Producto %1', 'MP', 'UD', 0,"
                                " 0, 0)")
                     .arg(QLatin1String(code)));
        exec(QStringLiteral("INSERT INTO ProductosConjuntos (Empresa, Conjunto, Linea, Elemento, Cantidad, Explosionar,"
                            " AccesoRestringido, Imprimir, MinutosParaProceso, NoIncluirEnCoste) VALUES"
                            " (1, 'KIT', 10000, 'C1', 2, 0, 0, 1, 0, 0), (1, 'KIT', 20000, 'C2', 1, 0, 0, 1, 0, 0)"));
        exec(QStringLiteral("INSERT INTO DiarioMovProductosCab (Empresa, CodDiario, Numero, Serie, Fecha, Motivo,"
                            " Estado) VALUES (1, 0, 1, 1, CURRENT_DATE - 1, 'Existencias iniciales', 0)"));
        exec(QStringLiteral("INSERT INTO DiarioMovProductosLin (Empresa, CodDiario, Numero, Linea, Tipo, Producto,"
                            " Descripcion, Almacen, UnidadMedida, Unidades, Cantidad, Precio, PrecioNeto, Importe)"
                            " VALUES (1, 0, 1, 1, 0, 'C1', 'Producto C1', '%1', 'UD', 100, 100, 2, 2, 200),"
                            " (1, 0, 1, 2, 0, 'C2', 'Producto C2', '%1', 'UD', 100, 100, 3, 3, 300)")
                 .arg(m_warehouse));
        ASSERT_EQ(rows(QStringLiteral("SELECT Producto, StockActual, CosteMedio FROM ProductosStocks"
                                      " WHERE Empresa = 1 ORDER BY Producto")),
            (QStringList {QStringLiteral("C1|100.0000|2.0000"), QStringLiteral("C2|100.0000|3.0000")}));
    }

    // "Producción" > "Ordenes" > "Entrada": the card with both grids docked.
    TkvPR550 *openCard()
    {
        auto *w = fromMenu<TkvPR550>(QStringLiteral("PR550"));
        if (!w)
            return nullptr;
        EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Orden de Producción"));
        auto *consumption = w->FindDockModule(QStringLiteral("TkvPR550C"));
        auto *output = w->FindDockModule(QStringLiteral("TkvPR550E"));
        if (!consumption || !output) {
            ADD_FAILURE() << "la ficha no muestra el consumo o el resultado";
            return nullptr;
        }
        EXPECT_TRUE(consumption->isVisible());
        EXPECT_TRUE(output->isVisible());
        noErrors("abrir");
        shot("orden_produccion");
        return w;
    }
    // A new order from the card's menu: ten of the kit typed, then saved;
    // its number.
    QString enterOrder(TkvPR550 *w)
    {
        [&] {
            ASSERT_TRUE(test::clickWindowMenuItem(w, QStringLiteral("O.P."), QStringLiteral("Nueva")));
            TdcOrdenesProduccionCab *header = w->Controller()->Cab;
            ASSERT_EQ(header->DataSet()->State(), dataset::DataSetState::Insert);
            type(w, "CodConjunto", QStringLiteral("KIT"));
            type(w, "Cantidad", QStringLiteral("10"));
            EXPECT_EQ(header->DescripcionConjunto->AsString(), QStringLiteral("Producto KIT"));
            EXPECT_EQ(header->Unidades->AsCurrency(), Currency::fromInt(10));
            ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
            noErrors("guardar");
        }();
        const QString numero = w->Controller()->Cab->Numero->AsString();
        // The first number of series 1's new counter.
        EXPECT_EQ(numero, QStringLiteral("A000001"));
        EXPECT_EQ(
            value(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = 1 AND Codigo = 20")), numero);
        EXPECT_EQ(rows(QStringLiteral("SELECT Numero, CodConjunto, Cantidad, Unidades, Estado, AlmacenProduccion"
                                      " FROM OrdenesProduccionCab")),
            QStringList {numero + QStringLiteral("|KIT|10.0000|10.0000|0|") + m_warehouse});
        return numero;
    }

    static QStringList walkColumnValues(dataset::DataSet *ds, const char *field)
    {
        QStringList values;
        if (!ds || !ds->Active())
            return values;
        for (ds->First(); !ds->Eof(); ds->Next())
            values << ds->FieldByName(QLatin1String(field))->AsString();
        ds->First();
        return values;
    }
    // The texts of the questions and boxes put since the last look.
    QStringList askedSinceLastLook()
    {
        QStringList asked;
        for (const TfwMessageRequest &box : newBoxes()) {
            if (box.type == mtError)
                ADD_FAILURE() << box.text.toStdString();
            asked << box.text;
        }
        for (qsizetype i = m_optionsSeen; i < m_messages.optionRequests.size(); ++i)
            asked << m_messages.optionRequests.at(i).message;
        m_optionsSeen = m_messages.optionRequests.size();
        return asked;
    }

    QString m_warehouse;
    qsizetype m_optionsSeen = 0;
};

TEST_F(ProductionOrderWalkTest, EntersLaunchesRecordsAndClosesAnOrderFromTheMenu)
{
    writeKitWithStock();
    if (HasFatalFailure())
        return;
    TkvPR550 *w = openCard();
    ASSERT_NE(w, nullptr);
    const QString numero = enterOrder(w);
    if (HasFatalFailure())
        return;
    TdcOrdenesProduccionCab *header = w->Controller()->Cab;
    auto *consumption = qobject_cast<manufacturing::TkvPR550C *>(w->FindDockModule(QStringLiteral("TkvPR550C")));
    auto *output = qobject_cast<manufacturing::TkvPR550E *>(w->FindDockModule(QStringLiteral("TkvPR550E")));

    // Launched from the card's menu: the grids show what it takes and makes.
    m_messages.answer(TfwScriptedMessages::option(0)); // "&Si, Lanzar"
    ASSERT_TRUE(test::clickWindowMenuItem(w, QStringLiteral("O.P."), QStringLiteral("Lanzar ...")));
    EXPECT_EQ(askedSinceLastLook(), QStringList {QStringLiteral("¿Confirma el Lanzamiento de esta Orden?")});
    noErrors("lanzar");
    EXPECT_EQ(header->Estado->AsInteger(), 1);
    TdcOrdenesProduccionCon *consumed = consumption->Consumption()->Lines();
    EXPECT_EQ(walkColumnValues(consumed->DataSet(), "Producto"), (QStringList {"C1", "C2"}));
    EXPECT_EQ(walkColumnValues(consumed->DataSet(), "CantNecesaria"), (QStringList {"20", "10"}));
    TdcOrdenesProduccionEnt *produced = output->Output()->Lines();
    EXPECT_EQ(walkColumnValues(produced->DataSet(), "Producto"), QStringList {QStringLiteral("KIT")});
    TfwDBGrid *consumptionGrid = consumption->Grid();
    TfwDBGrid *outputGrid = output->Grid();
    ASSERT_NE(consumptionGrid, nullptr);
    ASSERT_NE(outputGrid, nullptr);
    EXPECT_EQ(consumptionGrid->model()->rowCount(), 2);
    EXPECT_EQ(outputGrid->model()->rowCount(), 1);
    shot("orden_lanzada");

    // One more of C1 than the kit needs, and what C2 needs, each committed
    // by moving to the other row.
    ASSERT_EQ(typeIntoCell(consumptionGrid, 0, "CantConsumida", QStringLiteral("21")), QString());
    pressInGrid(consumptionGrid, Qt::Key_Down);
    noErrors("consumo C1");
    ASSERT_EQ(typeIntoCell(consumptionGrid, 1, "CantConsumida", QStringLiteral("10")), QString());
    pressInGrid(consumptionGrid, Qt::Key_Up);
    noErrors("consumo C2");
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, Producto, CantConsumida, Precio, Importe FROM OrdenesProduccionCon"
                                  " ORDER BY Linea")),
        (QStringList {"10000|C1|21.0000|2.0000|42.0000", "20000|C2|10.0000|3.0000|30.0000"}));

    // Eight made: typed into the output grid and saved.
    ASSERT_EQ(typeIntoCell(outputGrid, 0, "Cantidad", QStringLiteral("8")), QString());
    pressInGrid(outputGrid, Qt::Key_Return);
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    noErrors("resultado");
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, Producto, Cantidad, Unidades FROM OrdenesProduccionEnt")),
        QStringList {QStringLiteral("100000|KIT|8.0000|8.0000")});
    shot("orden_registrada");

    // Closed: 72 consumed over 8 made is 9 each.
    m_messages.answer(TfwScriptedMessages::option(0)); // "&Si, Cerrar"
    ASSERT_TRUE(test::clickWindowMenuItem(w, QStringLiteral("O.P."), QStringLiteral("Cerrar ...")));
    EXPECT_EQ(askedSinceLastLook(), QStringList {QStringLiteral("¿Confirma el Cierre de la Orden de Producción?")});
    noErrors("cerrar");
    EXPECT_EQ(header->Estado->AsInteger(), 2);
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Estado FROM OrdenesProduccionCab")),
        QStringList {numero + QStringLiteral("|2")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, Producto, Cantidad, Precio, Importe FROM OrdenesProduccionEnt")),
        QStringList {QStringLiteral("100000|KIT|8.0000|9.0000|72.0000")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Documento, DocumentoLin, Tipo, Producto, Almacen, Unidades, PrecioNeto,"
                                  " Importe FROM Movimientos WHERE Empresa = 1 AND Origen = 3 ORDER BY Tipo,"
                                  " DocumentoLin")),
        (QStringList {
            numero + QStringLiteral("|100000|0|KIT|") + m_warehouse + QStringLiteral("|8.0000|9.0000|72.0000"),
            numero + QStringLiteral("|10000|1|C1|") + m_warehouse + QStringLiteral("|21.0000|2.0000|42.0000"),
            numero + QStringLiteral("|20000|1|C2|") + m_warehouse + QStringLiteral("|10.0000|3.0000|30.0000")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Producto, StockActual FROM ProductosStocks WHERE Empresa = 1"
                                  " ORDER BY Producto")),
        (QStringList {"C1|79.0000", "C2|90.0000", "KIT|8.0000"}));
    shot("orden_cerrada");
    close(w);
    noErrors("cerrar ficha");
}

// The launch's second answer assigns what the order needs as consumed and
// made, through the card's docked grids; the close then spreads its cost.
TEST_F(ProductionOrderWalkTest, LaunchAssigningConsumptionAndOutputFillsBothGrids)
{
    writeKitWithStock();
    if (HasFatalFailure())
        return;
    TkvPR550 *w = openCard();
    ASSERT_NE(w, nullptr);
    const QString numero = enterOrder(w);
    if (HasFatalFailure())
        return;
    // "&Si, Lanzar y asignar automaticamente el consumo y las entradas"
    m_messages.answer(TfwScriptedMessages::option(1));
    ASSERT_TRUE(test::clickWindowMenuItem(w, QStringLiteral("O.P."), QStringLiteral("Lanzar ...")));
    EXPECT_EQ(askedSinceLastLook(), QStringList {QStringLiteral("¿Confirma el Lanzamiento de esta Orden?")});
    noErrors("lanzar y asignar");
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, Producto, CantNecesaria, CantConsumida, Importe"
                                  " FROM OrdenesProduccionCon ORDER BY Linea")),
        (QStringList {"10000|C1|20.0000|20.0000|40.0000", "20000|C2|10.0000|10.0000|30.0000"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, Producto, Cantidad, Unidades FROM OrdenesProduccionEnt")),
        QStringList {QStringLiteral("100000|KIT|10.0000|10.0000")});
    auto *consumption = qobject_cast<manufacturing::TkvPR550C *>(w->FindDockModule(QStringLiteral("TkvPR550C")));
    ASSERT_NE(consumption, nullptr);
    EXPECT_EQ(
        walkColumnValues(consumption->Consumption()->Lines()->DataSet(), "CantConsumida"), (QStringList {"20", "10"}));

    m_messages.answer(TfwScriptedMessages::option(0)); // "&Si, Cerrar"
    ASSERT_TRUE(test::clickWindowMenuItem(w, QStringLiteral("O.P."), QStringLiteral("Cerrar ...")));
    noErrors("cerrar");
    EXPECT_EQ(rows(QStringLiteral("SELECT o.Estado, e.Precio, e.Importe FROM OrdenesProduccionCab o"
                                  " JOIN OrdenesProduccionEnt e ON e.Empresa = o.Empresa AND e.Numero = o.Numero"
                                  " WHERE o.Numero = '%1'")
                       .arg(numero)),
        QStringList {QStringLiteral("2|7.0000|70.0000")});
    close(w);
    noErrors("cerrar ficha");
}

// "Buscar" from the menu finds the order by the start of the words of its
// kit's name typed, and opens it.
TEST_F(ProductionOrderWalkTest, FindsTheOrderByATextTyped)
{
    writeKitWithStock();
    if (HasFatalFailure())
        return;
    exec(QStringLiteral("INSERT INTO OrdenesProduccionCab (Empresa, Numero, Tipo, Serie, Fecha,"
                        " FechaFinalizacionPrevista, CodConjunto, DescripcionConjunto, AlmacenProduccion, Unidades,"
                        " Cantidad, Estado, TipoTareaMarcaje, FechaCreado) VALUES"
                        " (1, 'A000001', 0, 1, CURRENT_DATE, CURRENT_DATE, 'KIT', 'Producto KIT', '%1', 10, 10, 0,"
                        " 'P', now()), (1, 'A000002', 0, 1, CURRENT_DATE, CURRENT_DATE, 'C1', 'Producto C1', '%1',"
                        " 5, 5, 0, 'P', now())")
             .arg(m_warehouse));
    auto *w = fromMenu<TkvPR511>(QStringLiteral("PR511"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Buscar Ordenes Producción"));
    QLineEdit *text = w->SearchEdit();
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(test::ensureActive(text));
    QTest::mouseClick(text, Qt::LeftButton, Qt::NoModifier, QPoint(4, text->height() / 2));
    QTest::keyClicks(text, QStringLiteral("prod kit"));
    ASSERT_TRUE(test::clickButton(w->ExecuteButton()));
    test::waitUntil([w] { return w->ResultOpen(); });
    noErrors("buscar");
    ASSERT_TRUE(w->ResultOpen());
    EXPECT_EQ(walkColumnValues(w->Result(), "Numero"), QStringList {QStringLiteral("A000001")});
    shot("buscar_ordenes");

    // A double click on the row found opens its card; the finder stays.
    TfwDBGrid *grid = w->Grid();
    ASSERT_NE(grid, nullptr);
    const QModelIndex cell = grid->model()->index(0, 0);
    ASSERT_TRUE(cell.isValid());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(cell).center());
    test::settle();
    auto *card = shownWindow<TkvPR550>(QStringLiteral("TkvPR550"));
    ASSERT_NE(card, nullptr) << "el doble clic no abre la orden";
    EXPECT_EQ(card->Controller()->Cab->Numero->AsString(), QStringLiteral("A000001"));
    EXPECT_TRUE(w->isVisible());
    noErrors("abrir la orden");
    close(card);
    close(w);
    noErrors("cerrar");
}

} // namespace
} // namespace talvo::endtoend
