// The operations of a work order walked from the menu of a new installation
// at 1280x800: "Ordenes Trabajo" > the card, the order's number typed into
// its field, and a line typed into the embedded "Lista" grid with an
// operation of the catalogue: it is stored after the order's last line with
// the next task, the first task type that bills the customer, the hours of
// the operation and the centre's price. The order and the catalogue are
// written on the test's connection with the workshop builders, as no window
// of the first start makes them.
#include <QTest>

#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/GridTyping.h"
#include "tests/support/WorkshopBuilders.h"
#include "tests/support/WorkshopFindBuilders.h"
#include "tests/support/WorkshopOperationBuilders.h"
#include "workorders/kvOT002Base.h"
#include "workorders/ui/kvOT002.h"
#include "workorders/ui/kvOT002O.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

class WorkOrderOperationsWalkTest : public FreshProgramTest {
protected:
    void SetUp() override
    {
        FreshProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        const QSqlDatabase db = m_db->Database();
        test::writeOperationCatalogue(db,
            {.types = {QStringLiteral("MEC")},
                .operations = {{.code = QStringLiteral("REV"),
                    .type = QStringLiteral("MEC"),
                    .description = QStringLiteral("Revision"),
                    .hours = QStringLiteral("1.5")}},
                .taskTypes = {{.code = QStringLiteral("AGAR"), .billing = 1}, {.code = QStringLiteral("CLI")}},
                .tariffs = {{.centre = QStringLiteral("C"),
                    .type = QStringLiteral("MEC"),
                    .price = QStringLiteral("40"),
                    .cost = QStringLiteral("25")}}});
        // Work order 100 of centre C, VAT exempt, with its task 4.
        test::writeWorkOrder(db,
            {.number = QStringLiteral("100"),
                .date = QDate::currentDate().toString(Qt::ISODate),
                .lines = {{.kind = 0, .line = 10000, .description = QStringLiteral("Diagnosis"), .task = 4}}});
        test::setWorkOrderColumns(
            db, 2, QStringLiteral("100"), {{QStringLiteral("FraCliente"), 100}, {QStringLiteral("RegimenIVA"), 2}});
    }
};

TEST_F(WorkOrderOperationsWalkTest, ALineTypedIntoTheGridIsNumberedAndPriced)
{
    auto *card = fromMenu<workorders::TkvOT002>(QStringLiteral("OT002"));
    ASSERT_NE(card, nullptr);
    noErrors("abrir");
    type(card, "Numero", QStringLiteral("100"));
    noErrors("numero");
    ASSERT_EQ(card->Controller()->Numero(), QStringLiteral("100"));
    workorders::TkvOT002O *operations = nullptr;
    for (TfwModuleForm *m : card->DockModules())
        if (auto *o = qobject_cast<workorders::TkvOT002O *>(m))
            operations = o;
    ASSERT_NE(operations, nullptr);
    TfwDBGrid *grid = operations->Grid();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(test::ensureActive(grid));
    ASSERT_TRUE(test::clickCell(grid, grid->model()->index(0, walkColumn(grid, "Descripcion"))));
    // Down from the last line begins a new one.
    pressInGrid(grid, Qt::Key_Down);
    noErrors("nueva");
    const int row = grid->currentIndex().row();
    ASSERT_EQ(typeIntoCell(grid, row, "Codigo", QStringLiteral("REV")), QString());
    pressInGrid(grid, Qt::Key_Return);
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    noErrors("guardar");
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, Tarea, Codigo, TipoTarea, Facturacion, ClienteAFacturar, Cantidad,"
                                  " PrecioVenta, PrecioCosteDL FROM OTOrdenLin WHERE Empresa = 1 AND Clase = 2"
                                  " AND Numero = '100' AND TipoLinea = 0 ORDER BY Linea")),
        (QStringList {QStringLiteral("10000|4|||0|0|1.0000|0.0000|0.0000"),
            QStringLiteral("20000|5|REV|CLI|0|100|1.5000|40.0000|25.0000")}));
    shot("OT002O");
    close(card);
    noErrors("cerrar");
}

} // namespace
} // namespace talvo::endtoend
