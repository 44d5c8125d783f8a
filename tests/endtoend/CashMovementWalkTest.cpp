// The cash desk's collections walked from the menu of a new installation at
// 1280x800: "Caja" > "Movimientos" > "Cobrar" on a desk with its first count
// and a pending bill (written with the cash builders, as no window of the
// first start makes them): "Nuevo Movimiento" starts a movement, the desk
// and a comment typed and saved number it, F2 on the first document line
// opens the bill finder where the bill is searched and taken with
// "Conforme", the cash line is typed into "Entregado", and "Registrar"
// registers it: the movement, its lines and the settled bill are stored.
// "Pagar", "Buscar" and "Imprimir Movimiento" open under their captions.
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/GridTyping.h"
#include "tests/support/CashMovementBuilders.h"
#include "tests/support/DeferredSteps.h"
#include "treasury/dmCajasMovimientos.h"
#include "treasury/ui/kvCA644.h"
#include "treasury/ui/kvCX010.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

class CashMovementWalkTest : public FreshProgramTest {
protected:
    void SetUp() override
    {
        FreshProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        test::writeReadyCashDesk(m_db->Database());
    }
};

TEST_F(CashMovementWalkTest, ACollectionTypedAndRegistered)
{
    auto *card = fromMenu<TkvCX011>(QStringLiteral("CX011"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->ModuleCaption(), QStringLiteral("Cobro por Caja"));
    noErrors("abrir");
    ASSERT_TRUE(test::clickWindowMenuItem(card, QStringLiteral("Caja"), QStringLiteral("Nuevo Movimiento")));
    test::settle();
    noErrors("nuevo");
    // A new company has its own desk too: none is proposed.
    type(card, "Caja", QStringLiteral("C1"));
    noErrors("caja");
    ASSERT_EQ(card->Movimiento()->Caja->AsString(), QStringLiteral("C1"));
    type(card, "Comentario", QStringLiteral("Mostrador"));
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    noErrors("guardar");
    const QString numero = card->Movimiento()->Numero->AsString();
    ASSERT_EQ(numero, QStringLiteral("000000001"));

    // The bill finder opens modally from the document's button.
    TkvCX010D *documents = card->DocumentsWindow();
    ASSERT_NE(documents, nullptr);
    TfwDBGrid *grid = documents->Grid();
    ASSERT_NE(grid, nullptr);
    bool picked = false;
    QString finderTrouble;
    const test::DeferredContext picking = test::NewDeferredContext();
    auto *poll = new QTimer(picking.get());
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, picking.get(), [&picked, &finderTrouble, poll] {
        for (QWidget *top : QApplication::topLevelWidgets())
            for (auto *finder : top->findChildren<TkvCA644C *>())
                if (finder->isVisible() && !picked) {
                    poll->stop();
                    picked = true;
                    QTest::keyClicks(finder->SearchEdit(), QStringLiteral("F-1"));
                    QTest::keyClick(finder->SearchEdit(), Qt::Key_Return);
                    if (!test::waitUntil([finder] { return finder->ResultOpen() && finder->ResultRowCount() > 0; }))
                        finderTrouble = QStringLiteral("sin efectos");
                    QWidget *focused = QApplication::focusWidget();
                    QTest::keyClick(focused ? focused : static_cast<QWidget *>(finder), Qt::Key_F4);
                    test::settle();
                    // A finder that stayed open would hold the walk.
                    if (finder->isVisible()) {
                        finderTrouble += QStringLiteral(" F4 no lo cerró");
                        finder->CloseModule();
                    }
                }
    });
    poll->start();
    ASSERT_TRUE(test::ensureActive(grid));
    // Down on the empty grid begins the first line.
    ASSERT_TRUE(test::clickOnScreen(grid->viewport(), QPoint(20, 10)));
    pressInGrid(grid, Qt::Key_Down);
    ASSERT_TRUE(test::clickCell(grid, grid->model()->index(0, walkColumn(grid, "Documento"))));
    pressInGrid(grid, Qt::Key_F2);
    test::settle();
    EXPECT_TRUE(picked);
    EXPECT_EQ(finderTrouble, QString());

    // The cash line: its amount is proposed.
    TfwDBGrid *payments = card->PaymentsWindow()->Grid();
    ASSERT_NE(payments, nullptr);
    ASSERT_TRUE(test::ensureActive(payments));
    ASSERT_TRUE(test::clickOnScreen(payments->viewport(), QPoint(20, 10)));
    pressInGrid(payments, Qt::Key_Down);
    ASSERT_EQ(typeIntoCell(payments, 0, "FormaPago", QStringLiteral("EFECTIVO")), QString());
    pressInGrid(payments, Qt::Key_Return);
    pressInGrid(payments, Qt::Key_Down);
    noErrors("entregado");
    ASSERT_TRUE(test::clickWindowBarCommand(card, QStringLiteral("Registrar")));
    test::settle();
    noErrors("registrar");
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, TipoMovimiento, Estado, Caja, CuentaContrapartida"
                                  " FROM CajasMovimientos WHERE Empresa = 1 ORDER BY Numero")),
        QStringList {numero + QStringLiteral("|0|1|C1|43000001")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, Efecto, Documento, ImporteALiquidar FROM CajasMovimientosDocumentos"
                                  " WHERE Empresa = 1")),
        QStringList {QStringLiteral("10000|1|F-1|100.0000")});
    EXPECT_EQ(rows(QStringLiteral("SELECT FormaPago, Importe, Cuenta FROM CajasMovimientosFormasPago"
                                  " WHERE Empresa = 1")),
        QStringList {QStringLiteral("EFECTIVO|100.0000|57000001")});
    EXPECT_EQ(
        value(QStringLiteral("SELECT Cancelado FROM Efectos WHERE Empresa = 1 AND Numero = 1")), QStringLiteral("1"));
    shot("CX011");
    card->CancelChanges();
    close(card);

    const struct {
        const char *code, *caption;
    } others[] {
        {"CX012", "Pago por Caja"},
        {"CX015", "Buscar Movimientos"},
        {"CX010I", "Imprimir Movimiento Caja"},
    };
    for (const auto &o : others) {
        SCOPED_TRACE(o.code);
        auto *w = fromMenu<TfwModuleForm>(QString::fromLatin1(o.code));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(o.caption));
        shot(o.code);
        noErrors(o.code);
        if (auto *movementCard = qobject_cast<TkvCX010 *>(w))
            movementCard->CancelChanges();
        close(w);
    }
}

} // namespace
} // namespace talvo::endtoend
