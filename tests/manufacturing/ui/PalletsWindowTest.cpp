// The pallets window offscreen on an output line handed over by its opener:
// caption, columns and menu, the label window after a new pallet is saved,
// the reprint question, the missing batch and the label check of the list.
#include <QMenu>
#include <QPointer>
#include <QCoreApplication>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvPR553.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "manufacturing/ui/ManufacturingArea.h"
#include "manufacturing/ui/kvPR338.h"
#include "manufacturing/ui/kvPR553.h"
#include "manufacturing/ui/kvPR553I.h"
#include "manufacturing/ui/kvPR554.h"
#include "manufacturing/kvEdicionOrdenesProduccion.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/ProductionBuilders.h"

namespace talvo::manufacturing {
namespace {

class PalletsWindowTest : public test::AreaWindowTest<PalletsWindowTest, RegisterArea> {
protected:
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("production_pallets_window"));
        test::writeProductionProduct(*s_db, {.code = QStringLiteral("KIT")});
    }
    void SetUp() override
    {
        test::AreaWindowTest<PalletsWindowTest, RegisterArea>::SetUp();
        // The manufacturer's number sits inside the SSCCs used here: 0, 8410000, the serial
        // 000000123 and the check digit 5 make 084100000000001235.
        SetCompanyParameter(m_conn.get(), 1, QStringLiteral("NumeroEANFabricante"), QStringLiteral("8410000"));
        test::clearProductionOrders(*s_db);
        test::writeProductionOrder(*s_db, {.number = QStringLiteral("OP1"), .state = 1});
        test::writeOutputLine(*s_db, QStringLiteral("OP1"), {.line = 100000, .product = "KIT", .produced = "5"});
        // Only created here, not positioned on a line, because the tests still write rows before
        // the window opens.
        m_lines = create<TdcOrdenesProduccionEnt>();
    }

    // Selects the line at the moment of opening, so a batch written earlier in the test is seen by
    // the window.
    TkvPR553 *openPallets()
    {
        m_lines->SelectByPK(QVariantList {QStringLiteral("OP1"), 100000});
        return open<TkvPR553>(QStringLiteral("TkvPR553"), {}, m_lines);
    }
    static QStringList menuTexts(const QMenu *menu)
    {
        QStringList texts;
        // Separators have no caption of their own and are shown as "-", so the comparison covers
        // the grouping of the menu too.
        for (const QAction *a : menu->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return texts;
    }

    TdcOrdenesProduccionEnt *m_lines = nullptr;
};

TEST_F(PalletsWindowTest, ShowsTheLinesPalletsWithItsColumnsAndMenu)
{
    test::writePallet(*s_db, QStringLiteral("OP1"), {.order = 1, .sscc = QStringLiteral("084100000000001235")});
    QPointer<TkvPR553> w = openPallets();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Palets"));
    EXPECT_EQ(test::ColumnValues(w->Rules()->Pallets()->DataSet(), QStringLiteral("SSCC")),
        QStringList {QStringLiteral("084100000000001235")});
    QStringList columns;
    // Hidden columns are left out; the rest are compared in grid order.
    for (int i = 0; i < w->Grid()->Columns().count(); ++i)
        if (w->Grid()->Columns().item(i)->Visible())
            columns << w->Grid()->Columns().item(i)->FieldName();
    EXPECT_EQ(columns,
        (QStringList {QStringLiteral("NumeroOrden"), QStringLiteral("SSCC"), QStringLiteral("CantPorPalet"),
            QStringLiteral("FechaInicioFabricacion"), QStringLiteral("FechaFinFabricacion"),
            QStringLiteral("Ubicacion"), QStringLiteral("Comentario"), QStringLiteral("UnidadMedidaVenta"),
            QStringLiteral("EAN14")}));
    auto *menu = w->findChild<QMenu *>(QStringLiteral("MenuPalets"));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menuTexts(menu),
        (QStringList {QStringLiteral("Imprimir Etiqueta..."), QStringLiteral("-"), QStringLiteral("Imprimir Lista..."),
            QStringLiteral("-"), QStringLiteral("Generar Traspaso..."), QStringLiteral("Generar Excel...")}));
}

TEST_F(PalletsWindowTest, ANewPalletSavedOpensItsLabel)
{
    // The label needs a batch: PrintLabel on a line without one stops with an EStop.
    test::setOutputLineBatch(*s_db, QStringLiteral("OP1"), 100000, QStringLiteral("L1"), QStringLiteral("2027-03-31"));
    QPointer<TkvPR553> w = openPallets();
    ASSERT_TRUE(w);
    int labels = 0;
    // Set up before the save, since the label window is modal and would wait for a user. The
    // function counts it and closes it. The returned object is kept in a variable so that it lasts
    // until the label has come.
    const test::DeferredContext answers = test::answerModals<TkvPR553I>({[&labels](TkvPR553I *label) {
        ++labels;
        label->CloseModule();
    }});
    ASSERT_TRUE(w->Rules()->NewPallet());
    // Save returns before the label window appears. The loop below ends with the first label, and
    // its limit of 2000 passes turns a label that never comes into a failed check instead of an
    // endless wait.
    ASSERT_TRUE(w->Rules()->Save());
    // The label comes once the post is over, from the event loop.
    for (int i = 0; i < 2000 && labels == 0; ++i)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(labels, 1);
    EXPECT_EQ(w->Rules()->Pallets()->DataSet()->RecordCount(), 1);
    // The test gave no SSCC, so the 18 characters were assigned to the new pallet by the program.
    EXPECT_EQ(w->Rules()->Pallets()->SSCC->AsString().size(), 18);
}

TEST_F(PalletsWindowTest, ReprintAsksAndAMissingBatchStops)
{
    // State 1 marks the pallet as having its label printed, which is what leads to the question.
    test::writePallet(
        *s_db, QStringLiteral("OP1"), {.order = 1, .sscc = QStringLiteral("084100000000001235"), .state = 1});
    QPointer<TkvPR553> w = openPallets();
    ASSERT_TRUE(w);
    // Printed already: the question, answered No, prints nothing.
    boxes.answer(TfwScriptedMessages::result(mrNo));
    w->PrintLabel();
    // One box only: after No the call ends without getting as far as the batch check.
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages.first().text,
        QStringLiteral("ATENCIÓN: La etiqueta de este Palet ya ha sido impresa. ¿Seguro que desea volverla a "
                       "reimprimir? "));
    // Yes: the line has no batch.
    boxes.answer(TfwScriptedMessages::result(mrYes));
    // Checks the type of the exception; the block after it repeats the call to read the message.
    // The question is asked each time, so each call needs its own Yes.
    EXPECT_THROW(w->PrintLabel(), EStop);
    try {
        boxes.answer(TfwScriptedMessages::result(mrYes));
        w->PrintLabel();
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Falta el número de Lote para esta Producción"));
    }
}

TEST_F(PalletsWindowTest, TheListAsksWhenALabelIsMissing)
{
    test::writePallet(
        *s_db, QStringLiteral("OP1"), {.order = 1, .sscc = QStringLiteral("084100000000001235"), .state = 1});
    // Pallet 1 has its label, pallet 2 has none. The cursor must end on 2, which shows that the
    // check stops at the pallet that is missing its label.
    test::writePallet(*s_db, QStringLiteral("OP1"), {.order = 2, .sscc = QStringLiteral("084100000000001242")});
    QPointer<TkvPR553> w = openPallets();
    ASSERT_TRUE(w);
    boxes.answer(TfwScriptedMessages::result(mrNo));
    w->PrintList();
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages.first().text, QStringLiteral("No se han impreso todas las etiquetas ¿Desea Continuar?"));
    // No leaves the cursor on the pallet without label.
    EXPECT_EQ(w->Rules()->Pallets()->NumeroOrden->AsInteger(), 2);
}

TEST_F(PalletsWindowTest, ReprintWindowFindsThePalletAndOpensItsLabel)
{
    // Starts with 40 boxes, so the 36 typed later can be told from the original quantity.
    test::writePallet(*s_db, QStringLiteral("OP1"),
        {.order = 1, .sscc = QStringLiteral("084100000000001235"), .state = 1, .boxes = 40});
    QPointer<TkvPR338> w = open<TkvPR338>(QStringLiteral("TkvPR338"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Reimprimir etiqueta Palet"));
    TfwDataSheetNode *node = w->DataSheet()->FindNode(QStringLiteral("SSCC"));
    ASSERT_TRUE(node);
    EXPECT_EQ(node->GetCaption(), QStringLiteral("Nº SSCC"));

    // A well-formed number that no pallet has. It differs from the stored one in its first digit,
    // and so in its check digit: weighting the first 17 digits 3, 1, 3... gives 3 + 8 + 12 + 1 + 3
    // + 2 + 9 = 38, and 2 more reach 40.
    node->SetValue(QStringLiteral("184100000000001232"));
    w->Execute();
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("184100000000001232: No encontrado")});

    int labels = 0;
    // Registered only now, as the search that finds nothing opens no label.
    const test::DeferredContext answers = test::answerModals<TkvPR553I>({[&labels](TkvPR553I *label) {
        ++labels;
        label->CloseModule();
    }});
    node->SetValue(QStringLiteral("084100000000001235"));
    // Answers the request for the quantity, which is asked before the label opens.
    boxes.answer(TfwScriptedMessages::text(QStringLiteral("36")));
    w->Execute();
    // Checked straight after Execute: here the label opens within the call, not later from the
    // event loop as after a save.
    EXPECT_EQ(labels, 1);
    // Read with a new component by order, line and pallet number, which proves that 36 replaced 40
    // in the database.
    auto *pallets = create<TdcOrdenesProduccionPalets>();
    ASSERT_TRUE(pallets->SelectByPK(QVariantList {QStringLiteral("OP1"), 100000, 1}));
    EXPECT_EQ(pallets->CantPorPalet->AsInteger(), 36);
}

TEST_F(PalletsWindowTest, PalletisationOpensThePalletsOfTheOutputLine)
{
    // This window is opened with the order number, not on a line; it loads the order and its
    // output lines by itself.
    QPointer<TkvPR554> w = open<TkvPR554>(QStringLiteral("TkvPR554"), QStringLiteral("OP1"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Paletización"));
    EXPECT_EQ(w->Controller()->Cab->Numero->AsString(), QStringLiteral("OP1"));
    EXPECT_FALSE(w->Controller()->PreparationMode());
    // The order has one output line, so one embedded line window is expected, and it must be of
    // the output kind.
    ASSERT_EQ(w->EmbeddedLines().size(), 1);
    ASSERT_TRUE(w->EmbeddedLines().first()->AsOutput());
    QString shown;
    // The line is noted while the pallets window is open and before it closes, since the window's
    // components are only used from inside this function.
    const test::DeferredContext answers = test::answerModals<TkvPR553>({[&shown](TkvPR553 *pallets) {
        shown = pallets->Lines()->Numero->AsString() + u' ' + pallets->Lines()->Linea->AsString();
        pallets->CloseModule();
    }});
    w->ShowPallets();
    EXPECT_EQ(shown, QStringLiteral("OP1 100000"));
}

TEST_F(PalletsWindowTest, AskedBeforeOverPalletisingAndDeletionRefusedSilently)
{
    // A second output line that is already complete: 5 produced and one pallet of 5 boxes, so
    // nothing is left to put on a pallet.
    test::writeOutputLine(
        *s_db, QStringLiteral("OP1"), {.line = 100001, .product = "KIT", .needed = "5", .produced = "5"});
    test::writePallet(*s_db, QStringLiteral("OP1"),
        {.line = 100001, .order = 1, .sscc = QStringLiteral("084100000000001235"), .boxes = 5});
    m_lines->SelectByPK(QVariantList {QStringLiteral("OP1"), 100001});
    QPointer<TkvPR553> w = open<TkvPR553>(QStringLiteral("TkvPR553"), {}, m_lines);
    ASSERT_TRUE(w);
    boxes.answer(TfwScriptedMessages::result(mrNo));
    // Answering No makes NewPallet return false, and the pallet count stays at 1.
    EXPECT_FALSE(w->Rules()->NewPallet());
    EXPECT_EQ(boxes.texts(),
        QStringList {QStringLiteral(
            "Ya se han paletizado todas las unidades producidas ¿Seguro que desea añadir un nuevo palet?")});
    EXPECT_EQ(w->Rules()->Pallets()->DataSet()->RecordCount(), 1);
    // Without the restricted-area right the deletion is refused without a box.
    EXPECT_FALSE(w->Rules()->Delete());
    // Still the one box from the question above, so the refused deletion showed none.
    EXPECT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(w->Rules()->Pallets()->DataSet()->RecordCount(), 1);
}

} // namespace
} // namespace talvo::manufacturing
