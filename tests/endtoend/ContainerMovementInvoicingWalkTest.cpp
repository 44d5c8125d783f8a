// A container's movement invoiced from its window, walked from the menu of a
// new installation at 1280x800: "GDA" > "Contenedores" > "Entrar", the find
// picks the container in "Buscar Contenedores", the page "Movimientos" lists
// its movements and a double click on the exit opens "Movimento Salida";
// "Facturar" from its menu asks, writes the storage line up to the exit and
// the exit's own line and shows the billing lines (closed here); "Retroceder
// Facturación" asks, takes both lines back and says so.
#include <QAction>
#include <QTabBar>
#include <QTest>
#include <memory>

#include "customs/GDAContainer.h"
#include "customs/dmGDA.h"
#include "customs/ui/kvGD031.h"
#include "customs/ui/kvGD031I.h"
#include "customs/ui/kvGD031M.h"
#include "framework/forms/ui/fwDesignClasses.h"
#include "framework/forms/ui/fwGrids.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/GridTyping.h"
#include "tests/framework/forms/ui/ModalAnswers.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

// Drives the container windows by clicks over rows seeded with SQL and judges the result in the
// database, not on the screen. Each window that opens on the way is handled by a callback
// registered before the click that opens it, because that click may not return until the window is
// closed. The callbacks nest: the billing lines window closes itself while the movement window's
// callback is still running. What they see is left in locals of the test, which are checked after
// the movement window is closed.
class ContainerMovementInvoicingWalkTest : public FreshProgramTest {
protected:
    // The tab of the card's page that holds `inner`, clicked.
    static bool clickPageOf(QWidget *inner)
    {
        // Climbs from the inner widget to the nearest tab sheet whose page control has a tab bar
        // of its own. A sheet without one is passed over and the climb goes on, and with no match
        // up to the top window the result is false. The direct-children search keeps the bar of a
        // nested page control from being taken.
        for (QWidget *w = inner; w; w = w->parentWidget()) {
            auto *sheet = qobject_cast<layout::TTabSheet *>(w);
            auto *pages = sheet ? qobject_cast<layout::TfwPageControl *>(sheet->parentWidget()) : nullptr;
            QTabBar *bar = pages ? pages->findChild<QTabBar *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
            if (!bar)
                continue;
            // The sheet's place among the pages serves as the tab's index, so this relies on tabs
            // and pages being in the same order. Comparing the active page afterwards catches a
            // click that landed on another tab.
            const int index = int(pages->Pages().indexOf(sheet));
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
            test::settle();
            return pages->ActivePage() == sheet;
        }
        return false;
    }
    QStringList billingLines()
    {
        return rows(QStringLiteral("SELECT Linea, LineaMovimiento, Motivo, CAST(Importe AS numeric(12, 2)) FROM"
                                   " GDAFacturacion WHERE Empresa = 1 AND Numero = 1 ORDER BY Linea"));
    }
    QString exitInvoiced()
    {
        return value(QStringLiteral("SELECT Facturado FROM GDAMovimientos WHERE Empresa = 1 AND Numero = 1 AND"
                                    " Linea = 2"));
    }
};

TEST_F(ContainerMovementInvoicingWalkTest, InvoicesAnExitAndStepsItBack)
{
    exec(QStringLiteral("INSERT INTO Clientes (Empresa, Codigo, Nombre, FormaPago, Estatus, Bloqueado, FacturarA,"
                        " TipoNIF, Actualizado) VALUES (1, 7, 'Importadora Sur', 'CONTADO', 0, 0, 7, 1, now())"));
    exec(QStringLiteral("INSERT INTO GDATarifas (Empresa, Codigo, Nombre, FechaCreado, FechaModificado, Operador)"
                        " VALUES (1, 'T1', 'General', now(), now(), 1)"));
    // The prices in each row differ, so the billed amount tells which column was read: 10.00 and
    // 5.00 can come only from PrecioNormal.
    exec(QStringLiteral("INSERT INTO GDATarifasLin (Empresa, Codigo, Linea, Descripcion, Motivo, Calculo, PrecioNormal,"
                        " PrecioRefrigerado, PrecioTempControlada) VALUES (1, 'T1', 1, 'Almacenaje', 1, 0, 10, 12, 14),"
                        " (1, 'T1', 2, 'Salida', 2, 0, 5, 6, 7)"));
    exec(QStringLiteral("INSERT INTO GDAContenedores (Empresa, Numero, Matricula, Origen, Cliente, ClienteNombre,"
                        " Estado, Situacion, EstadoDocumentacion, Tarifa, Zona, FechaCreado, OperadorCreado,"
                        " FechaModificado, OperadorModificado) VALUES (1, 1, 'MSKU1234567', 1, 7, 'Importadora Sur',"
                        " 1, 2, 1, 'T1', 0, now(), 1, now(), 1)"));
    // The entry, invoiced, and the exit of all of it the next day.
    for (const char *movement : {"1, CAST(CURRENT_DATE - 3 AS timestamp) + interval '10 hours', 0, 0, 1",
             "2, CAST(CURRENT_DATE - 2 AS timestamp) + interval '10 hours', 1, 2, 0"})
        exec(QStringLiteral("INSERT INTO GDAMovimientos (Empresa, Numero, Linea, Fecha, Tipo, OrigenDestino,"
                            " Facturado, Producto, ProductoNombre, Bultos, Unidades, Cantidad, Envase, Almacen, Zona,"
                            " Ubicacion, FechaCreado, OperadorCreado, FechaModificado, OperadorModificado) VALUES"
                            " (1, 1, ")
            + QLatin1String(movement)
            + QStringLiteral(", 'P1', 'Café verde', 4, 40, 100, 'SACO', 'A1', 0, 'U1', now(), 1, now(), 1)"));

    auto *card = fromMenu<customs::TkvGD031>(QStringLiteral("GD031"));
    ASSERT_NE(card, nullptr);
    noErrors("abrir el contenedor");

    // The find: the query run, its one row double clicked.
    bool picked = false;
    const test::DeferredContext finding = test::answerModals<customs::TkvGD030>({[&picked](customs::TkvGD030 *find) {
        EXPECT_EQ(find->ModuleCaption(), QStringLiteral("Buscar Contenedores"));
        test::clickButton(find->ExecuteButton());
        // Leaving early keeps `picked` false, so the wait after the click on the find fails and
        // the test stops there.
        if (!test::waitUntil([find] { return find->ResultPageShown(); }))
            return;
        QAbstractItemView *grid = find->Grid();
        if (!grid || !test::waitUntil([grid] { return grid->model() && grid->model()->rowCount() > 0; }))
            return;
        const QModelIndex first = grid->model()->index(0, 1);
        // The event goes to the viewport because visualRect gives viewport coordinates.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(first).center());
        test::settle();
        picked = true;
    }});
    ASSERT_TRUE(test::clickTool(m_form, "actFind"));
    // Waits for both: the callback has finished and the card has moved to container 1. The steps
    // below read the movements of that container.
    ASSERT_TRUE(test::waitUntil([&] { return picked && card->Controller()->Numero() == 1; }));
    noErrors("buscar el contenedor");

    customs::TkvGD031M *movements = card->Movements();
    ASSERT_NE(movements, nullptr);
    ASSERT_TRUE(clickPageOf(movements));
    ASSERT_TRUE(test::waitUntil([movements] { return movements->Grid()->isVisible(); }));
    EXPECT_EQ(movements->Lines()->DataSet()->RecordCount(), 2);
    shot("GD031M");

    // In the exit's window: "Facturar", its billing lines shown and closed,
    // then "Retroceder Facturación".
    auto linesShown = std::make_shared<int>(-1);
    // -1 means the window did not show, which 0 could not tell from a window without rows. Closing
    // it here lets the movement's callback go on.
    const test::DeferredContext lines = test::answerModals<customs::TkvGD031F>({[linesShown](customs::TkvGD031F *f) {
        *linesShown = f->GetGridDataSet()->RecordCount();
        f->CloseModule();
    }});
    QString caption;
    QStringList billed;
    QString invoicedThen;
    QStringList told;
    // Works inside the open movement window. The locals it fills by reference are declared before
    // the context, so they are destroyed after it.
    const test::DeferredContext movement = test::answerModals<customs::TkvGD031MBase>({[&](customs::TkvGD031MBase *w) {
        caption = w->ModuleCaption();
        EXPECT_FALSE(w->Command(QStringLiteral("Movimiento/Retroceder Facturación"))->isEnabled());
        // A disabled item would keep its menu dropped.
        if (!w->Command(QStringLiteral("Movimiento/Facturar"))->isEnabled()) {
            ADD_FAILURE() << "\"Facturar\" no está activo";
            w->CloseModule();
            return;
        }
        // The answer is queued first because the question comes up while the menu command runs.
        m_messages.answer(TfwScriptedMessages::result(mrYes));
        EXPECT_TRUE(test::clickWindowMenuItem(w, QStringLiteral("&Movimiento"), QStringLiteral("Facturar")));
        test::waitUntil([linesShown] { return *linesShown >= 0; });
        // Read between the two commands: stepping back deletes these lines and clears the flag, so
        // a later reading could not show that the billing happened.
        billed = billingLines();
        invoicedThen = exitInvoiced();
        shot("GD031MS");
        for (const TfwMessageRequest &box : m_messages.messages)
            told << box.text;
        // Still disabled means the exit was not billed; the texts of the boxes shown so far go
        // into the failure to tell why.
        if (!w->Command(QStringLiteral("Movimiento/Retroceder Facturación"))->isEnabled()) {
            ADD_FAILURE() << "sin facturar: " << told.join(u'\n').toStdString();
            w->CloseModule();
            return;
        }
        // Two boxes come in this order: the confirmation, answered yes, and the notice of the end,
        // dismissed with Enter.
        m_messages.answer({TfwScriptedMessages::result(mrYes), TfwScriptedMessages::enter()});
        EXPECT_TRUE(
            test::clickWindowMenuItem(w, QStringLiteral("&Movimiento"), QStringLiteral("Retroceder Facturación")));
        w->CloseModule();
    }});
    TfwDBGrid *grid = movements->Grid();
    ASSERT_TRUE(test::clickCell(grid, grid->model()->index(1, 0)));
    ASSERT_EQ(movements->Lines()->Linea->AsInteger(), 2);
    ASSERT_TRUE(doubleClickRow(grid, 1));
    // The caption is the first thing the callback sets, yet the callback runs on this same thread,
    // so the test goes on only after it has returned and the other locals are filled.
    ASSERT_TRUE(test::waitUntil([&caption] { return !caption.isEmpty(); }));
    EXPECT_EQ(caption.section(QStringLiteral(" - "), 0, 0), QStringLiteral("Movimento Salida"));
    // The day in deposit up to the exit, then the exit itself.
    EXPECT_EQ(*linesShown, 2);
    EXPECT_EQ(billed, (QStringList {QStringLiteral("1|2|1|10.00"), QStringLiteral("2|2|2|5.00")}));
    EXPECT_EQ(invoicedThen, QStringLiteral("1"));
    EXPECT_TRUE(billingLines().isEmpty());
    EXPECT_EQ(exitInvoiced(), QStringLiteral("0"));
    // Until here the list held the boxes of the first command for the failure text; it is refilled
    // to look for the question and the final notice.
    told.clear();
    for (const TfwMessageRequest &box : newBoxes())
        told << box.text;
    EXPECT_TRUE(told.contains(QStringLiteral("¿Confirma Facturación?"))) << told.join(u'\n').toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Retroceso Finalizado correctamente"))) << told.join(u'\n').toStdString();
    noErrors("facturar el movimiento");
    close(card);
}

} // namespace
} // namespace talvo::endtoend
