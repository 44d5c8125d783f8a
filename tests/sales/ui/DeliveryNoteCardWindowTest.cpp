// The delivery-note card offscreen: the enabling of its commands by state
// and web-shop link, the reopening of the last note and a key naming a line,
// the price question of a note opened by the duplicate, the find windows it
// opens, an import stopped by a failing post, the partner export, and the
// duplicate and line-import windows.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include "framework/data/fwFields.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwClass.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "platform/dataset/core/DataSet.h"
#include "masterdata/dmProductosTarifas.h"
#include "sales/DeliveryNoteCard.h"
#include "sales/DeliveryNoteServices.h"
#include "sales/SalesServices.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/kvAlbaranesVentas.h"
#include "sales/ui/SalesFinders.h"
#include "sales/ui/SalesWindows.h"
#include "sales/ui/kvVE302.h"
#include "sales/ui/kvVE302DU.h"
#include "sales/ui/kvVE302I.h"
#include "sales/ui/kvVE302L.h"
#include "shell/core/CompanyParameters.h"
#include "stock/StockServices.h"
#include "stock/ui/StockWindows.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/AreaServiceScope.h"
#include "tests/support/DeferredSteps.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProductBuilders.h"
#include "tests/support/SalesBuilders.h"
#include "tests/support/TextFile.h"

namespace talvo::sales {
namespace {

// The fixture takes this function as a template argument. The stock windows are registered too,
// because the line import asks about short stock through them.
void registerNoteCardWindows()
{
    RegisterStockWindows();
    RegisterSalesWindows();
}

// The price of 7 differs on purpose from the product's 10, so a re-priced line can be told from an
// untouched one.
test::FxSalesLine noteLine(int linea)
{
    test::FxSalesLine line;
    line.linea = linea;
    line.precio = QStringLiteral("7");
    return line;
}

// The first shown window of class W, once the event loop runs.
template<class W> W *shownWindow()
{
    // Hidden windows are skipped, so one that was closed but not yet freed is not taken for the
    // shown one. The result is null when nothing matches, and callers must test it.
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *w = qobject_cast<W *>(widget); w && w->isVisible())
            return w;
    return nullptr;
}

// The notes are written once and shared by the suite, so a change that a test saves stays in the
// database. That is why the web-shop and price tests write the old values back at their end.
class DeliveryNoteCardWindowTest : public test::AreaWindowTest<DeliveryNoteCardWindowTest, registerNoteCardWindows> {
protected:
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("sales_note_card"));
        test::writeCustomer(*s_db, test::FxMasterCustomer {});
        test::writeProduct(*s_db, test::FxProduct {.salesPrice = QStringLiteral("10")});
        test::writePostingVatType(
            *s_db, QStringLiteral("GENERAL"), QStringLiteral("21"), QStringLiteral("0"), QStringLiteral("47700000"));
        // A note's number ends in its state: N0 has state 0 and N3 has state 3. Tests pick a state
        // by picking the number.
        for (int estado = 0; estado < 4; ++estado) {
            test::FxSalesHeader h;
            h.numero = QStringLiteral("N%1").arg(estado);
            h.estado = estado;
            test::writeSalesDocument(*s_db, h, {noteLine(10000), noteLine(20000), noteLine(30000)});
        }
    }

    void TearDown() override
    {
        // The web-shop test installs a callback that refers to a local list of its own. Putting an
        // empty value back here keeps that callback from being called after the list is gone, even
        // if the test stopped early.
        SalesServices::Replace(&TSalesServices::webShopOrderPages, {}, "webShopOrderPages");
        test::AreaWindowTest<DeliveryNoteCardWindowTest, registerNoteCardWindows>::TearDown();
    }

    // Opens the card as the program would: key and command go into the link before ShowModule,
    // which acts on them. With the default invalid key KeyValue is left untouched, and the card
    // chooses the note itself.
    TkvVE302 *card(const QVariant &key = {}, const QString &command = {})
    {
        auto *w = static_cast<TkvVE302 *>(CreateModule(QStringLiteral("TkvVE302")));
        if (key.isValid())
            w->Link()->KeyValue = key;
        w->Link()->Command = command;
        m_main->activateWindow();
        w->ShowModule();
        test::settle();
        // The window's first activation, as the user's click gives it.
        if (w->SubWindow() && MainMdiArea()->activeSubWindow() != w->SubWindow())
            MainMdiArea()->setActiveSubWindow(w->SubWindow());
        // The activation can queue work of its own, so the loop settles again before a test reads
        // the card or counts its questions.
        test::settle();
        return w;
    }

    // A caption that matches no command records a failure and gives false. So an EXPECT_FALSE on a
    // misspelt caption still fails the test instead of passing by accident.
    static bool enabled(TkvVE302 *w, const char *caption)
    {
        QAction *action = w->Command(QString::fromUtf8(caption));
        EXPECT_TRUE(action) << caption;
        return action && action->isEnabled();
    }

    // Counts one exact text among all the boxes recorded so far, so other messages do not disturb
    // it. The count runs on through a test: 0 before the question, 1 after it, and still 1 if it
    // is not repeated.
    int priceQuestions() const
    {
        return int(boxes.texts().count(QStringLiteral("¿Desea actualizar los precios en las líneas?")));
    }

    // The company defaults to 1, where the fixture's notes are; the duplicate test passes 2 to
    // read the copy.
    QStringList lineColumn(const QString &numero, const char *column, int company = 1)
    {
        return test::salesDocumentLineColumn(
            *s_db, test::FxSalesKind::DeliveryNote, numero, QString::fromLatin1(column), company);
    }
};

TEST_F(DeliveryNoteCardWindowTest, CommandsFollowTheNotesState)
{
    struct Case {
        int estado;
        bool rollBack;
        bool changeSeries;
    };
    for (const Case &c : {Case {0, true, true}, Case {1, true, true}, Case {2, true, false}, Case {3, false, false}}) {
        SCOPED_TRACE(c.estado);
        TkvVE302 *w = card(QStringLiteral("N%1").arg(c.estado));
        EXPECT_EQ(w->Controller()->Cab->Estado->AsInteger(), c.estado);
        EXPECT_EQ(enabled(w, "Retroceder..."), c.rollBack);
        EXPECT_EQ(enabled(w, "Cambiar la Serie..."), c.changeSeries);
        // The commands that change lines are on in state 0 alone. N1 shows the difference: it can
        // still be rolled back and change series, yet Insertar is off.
        for (const char *caption : {"Importar de otro Albarán...", "Insertar", "Pegar desde Excel...", "Subir Línea",
                 "Bajar Línea", "Importar de Lector..."})
            EXPECT_EQ(enabled(w, caption), c.estado == 0) << caption;
        EXPECT_TRUE(enabled(w, "Componentes Conjunto"));
        // The state alone does not enable this command: it is off for N3 as well.
        EXPECT_FALSE(enabled(w, "Ver Factura Destino"));
        // No web-shop page installed: never.
        EXPECT_FALSE(enabled(w, "Ver Pedido eCommerce"));
        // Each pass closes its card and lets the loop settle, so the next state is read from a
        // newly made window.
        w->CloseModule();
        test::settle();
    }
}

TEST_F(DeliveryNoteCardWindowTest, WebShopOrderNeedsTheNotesLink)
{
    QList<QVariant> opened;
    SalesServices::Replace(&TSalesServices::webShopOrderPages,
        {.OpenWebShopOrderPage = [&opened](const QVariant &id) { opened << id; }}, "webShopOrderPages");
    TkvVE302 *w = card(QStringLiteral("N0"));
    EXPECT_FALSE(enabled(w, "Ver Pedido eCommerce"));
    test::setSalesDocumentColumns(
        *s_db, test::FxSalesKind::DeliveryNote, QStringLiteral("N0"), 0, {{QStringLiteral("eCommerceId"), 77}});
    w->Controller()->Refresh();
    test::settle();
    EXPECT_TRUE(enabled(w, "Ver Pedido eCommerce"));
    w->Command(QStringLiteral("Ver Pedido eCommerce"))->trigger();
    test::settle();
    // The list must equal {77}, which checks the value passed and also that one click opened the
    // page once.
    EXPECT_EQ(opened, QList<QVariant> {77});
    w->CloseModule();
    // N0 gets its null link back, since later tests use the same note.
    test::setSalesDocumentColumns(
        *s_db, test::FxSalesKind::DeliveryNote, QStringLiteral("N0"), 0, {{QStringLiteral("eCommerceId"), QVariant()}});
}

TEST_F(DeliveryNoteCardWindowTest, ReopensTheLastNoteAndLandsOnTheKeysLine)
{
    TkvVE302 *w = card(QVariantList {QStringLiteral("N1"), 20000});
    EXPECT_EQ(w->Controller()->Cab->Numero->AsString(), QStringLiteral("N1"));
    EXPECT_EQ(w->Controller()->Lin->Linea->AsInteger(), 20000);
    w->CloseModule();
    test::settle();
    // No key is given this time. N1 is neither the first nor the last of the fixture's notes, so
    // it must come from what the earlier card left behind.
    w = card();
    EXPECT_EQ(w->Controller()->Cab->Numero->AsString(), QStringLiteral("N1"));
    w->CloseModule();
}

TEST_F(DeliveryNoteCardWindowTest, PriceQuestionOnceAndOnlyForAFoundNote)
{
    // Without the command, no question.
    TkvVE302 *w = card(QStringLiteral("N0"));
    EXPECT_EQ(priceQuestions(), 0);
    w->CloseModule();
    test::settle();

    // A key that finds no note: no question either.
    w = card(QStringLiteral("NADA"), QStringLiteral("RecalcularTarifas"));
    EXPECT_EQ(priceQuestions(), 0);
    w->CloseModule();
    test::settle();

    // Yes re-prices the lines from the product's tariff.
    boxes.answer(TfwScriptedMessages::result(mrYes));
    // The yes was queued above because card() settles the event loop, and the question is answered
    // inside that call.
    w = card(QStringLiteral("N0"), QStringLiteral("RecalcularTarifas"));
    EXPECT_EQ(priceQuestions(), 1);
    // All three lines go from 7 to the product's sales price of 10, read back with the column's
    // four decimals.
    EXPECT_EQ(lineColumn(QStringLiteral("N0"), "PrecioVenta"),
        (QStringList {QStringLiteral("10.0000"), QStringLiteral("10.0000"), QStringLiteral("10.0000")}));
    // Activated again: asked once only.
    m_main->activateWindow();
    test::settle();
    if (w->SubWindow())
        MainMdiArea()->setActiveSubWindow(w->SubWindow());
    test::settle();
    w->CloseModule();
    test::settle();
    EXPECT_EQ(priceQuestions(), 1);
    // The lines return to 7, because N0 serves other tests of the suite.
    for (int linea : {10000, 20000, 30000})
        test::setSalesDocumentColumns(
            *s_db, test::FxSalesKind::DeliveryNote, QStringLiteral("N0"), linea, {{QStringLiteral("PrecioVenta"), 7}});
}

TEST_F(DeliveryNoteCardWindowTest, PendingToInvoiceHandsTheFinderItsPresetFilter)
{
    TkvVE302 *w = card(QStringLiteral("N0"));
    struct Seen {
        QString mode;
        QString caller;
        QStringList presets;
    };
    QList<Seen> seen;
    // The answer is scheduled before the command is triggered, as the finder may hold the caller
    // until it closes. The timer hangs on the scope's object: if that object is destroyed first,
    // Qt drops the call, and the reference to seen is not used late.
    const auto answerFinder = [&seen](const test::DeferredContext &scope) {
        QTimer::singleShot(0, scope.get(), [&seen] {
            auto *finder = shownWindow<TkvVE301>();
            if (!finder)
                return;
            Seen s {.mode = finder->Link()->Mode(), .caller = finder->Link()->CallerClass, .presets = {}};
            // A finder without preset filters leaves the list empty, which is the result the plain
            // find is checked for below.
            if (TfwFieldFilters *presets = PresetFiltersOf(finder))
                for (int i = 0; i < presets->Count(); ++i)
                    s.presets << presets->GetItem(i)->TableName + QLatin1Char('.') + presets->GetItem(i)->FieldName
                            + QLatin1Char('=') + presets->GetItem(i)->Expression;
            seen << s;
            // Result value and mrOk together play the user's pick, so the card should move from N0
            // to N2.
            finder->Link()->ResultValue = QStringLiteral("N2");
            finder->CloseWithResult(mrOk);
        });
    };
    {
        const test::DeferredContext scope = test::NewDeferredContext();
        answerFinder(scope);
        w->Command(QStringLiteral("Pendiente de Facturar..."))->trigger();
        test::settle();
    }
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].mode, QStringLiteral("LOOKUP"));
    EXPECT_EQ(seen[0].caller, QStringLiteral("TkvVE302"));
    // The equals sign is added by the lambda above as a separator; the filter expression itself is
    // "<Facturado".
    EXPECT_EQ(seen[0].presets, QStringList {QStringLiteral("AlbaranesVentasCab.Estado=<Facturado")});
    EXPECT_EQ(w->Controller()->Cab->Numero->AsString(), QStringLiteral("N2"));
    // N2 has state 2, where changing the series is off. The card has therefore updated its
    // commands along with the note.
    EXPECT_FALSE(enabled(w, "Cambiar la Serie..."));

    // The plain find has no preset.
    {
        const test::DeferredContext scope = test::NewDeferredContext();
        answerFinder(scope);
        w->Find();
        test::settle();
    }
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[1].presets.isEmpty());
    w->CloseModule();
}

TEST_F(DeliveryNoteCardWindowTest, ImportStopsWhenThePendingEditCannotBeSaved)
{
    TkvVE302 *w = card(QStringLiteral("N0"));
    // A salesman is required and the note has none: its post fails.
    TPointOfSaleSettings pos;
    // The setting and the POS mode are both put on this card's controller, and the mode is
    // switched off again before the card closes.
    pos.VendedorObligatorio = true;
    w->Controller()->ApplyPOSSettings(pos);
    w->Controller()->SetPOSMode(true);
    // The edit is left open on purpose: the import has to save it first, and that save is what
    // fails.
    w->Controller()->Cab->Edit();
    w->Controller()->Cab->Comentario->setAsString(QStringLiteral("cambio"));
    int importWindows = 0;
    {
        const test::DeferredContext scope = test::NewDeferredContext();
        // Should the import window open after all, this closes it with a cancel. The test then
        // fails on the count instead of waiting for a user.
        QTimer::singleShot(0, scope.get(), [&importWindows] {
            if (auto *import = shownWindow<TkvVE302L>()) {
                ++importWindows;
                import->CloseWithResult(mrCancel);
            }
        });
        w->Command(QStringLiteral("Importar de otro Albarán..."))->trigger();
        test::settle();
    }
    EXPECT_EQ(importWindows, 0);
    // Stopping is not enough: the user must also have been shown a message.
    EXPECT_FALSE(boxes.texts().isEmpty());
    // The edit that cannot be saved is dropped, so closing the card does not run into the same
    // failure.
    w->Controller()->Cab->Cancel();
    w->Controller()->SetPOSMode(false);
    w->CloseModule();
}

TEST_F(DeliveryNoteCardWindowTest, PartnerExportWritesTheFileAndRemembersIt)
{
    // The order matters: the company is written with the export switched on, the settings are
    // reloaded from it, and then the card is made, so its export command is there to find.
    test::FxMasterCompany company;
    company.parameters = {QStringLiteral("AlmacenCentral=Central"), QStringLiteral("ExportarAlbaranSocio=1")};
    test::writeCompany(*s_db, company);
    ReloadCompanySettings(m_conn.get());
    test::setSalesDocumentColumns(
        *s_db, test::FxSalesKind::DeliveryNote, QStringLiteral("N0"), 0, {{QStringLiteral("LibreEntero1"), 4455}});
    // Of the three lines only 20000 gets partner values, which is why the confirmation speaks of 1
    // line.
    test::setSalesDocumentColumns(*s_db, test::FxSalesKind::DeliveryNote, QStringLiteral("N0"), 20000,
        {{QStringLiteral("LibreTexto1"), QStringLiteral("T-01")}, {QStringLiteral("LibreNumerico1"), 2},
            {QStringLiteral("LibreEntero1"), 7}});
    TkvVE302 *w = card(QStringLiteral("N0"));
    QAction *exportCommand = w->Command(PartnerExportCaption());
    ASSERT_TRUE(exportCommand);
    const QString path = m_dir.filePath(QStringLiteral("salida.txt"));
    // The answers are used in the order they are queued: first the yes to the confirmation, then
    // the file name.
    boxes.answer(TfwScriptedMessages::result(mrYes));
    boxes.answer(TfwScriptedMessages::file(path));
    exportCommand->trigger();
    test::settle();
    EXPECT_TRUE(boxes.texts().contains(QStringLiteral("¿Confirma la exportación de 1 líneas?")));
    // In this row T-01, 2 and 7 come from the line's free fields and 4455 from the header's
    // LibreEntero1. The line and the header both fill a column of that name, so swapping the two
    // would show.
    EXPECT_EQ(testsupport::readTextFile(path), QStringLiteral("T-01;1;N0;;;2;7;4455;\r\n"));
    EXPECT_EQ(w->ReadString(PartnerFileValueName(), QString()), path);
    w->CloseModule();
}

TEST_F(DeliveryNoteCardWindowTest, DuplicateIntoAnotherCompanySaysWhereItWent)
{
    // Customer, product and warehouse are stored per company, so company 2 needs its own before a
    // note can be copied into it.
    test::writeCompany(*s_db, test::FxMasterCompany {.id = 2, .name = QStringLiteral("Empresa Dos")});
    test::writeCustomer(*s_db, test::FxMasterCustomer {.company = 2});
    test::writeProduct(*s_db, test::FxProduct {.company = 2});
    test::writeWarehouse(*s_db, test::FxWarehouse {.company = 2});
    auto *w = open<TkvVE302DU>(QStringLiteral("TkvVE302DU"), QStringLiteral("N1"));
    EXPECT_EQ(w->DataSheet()->FindNode(QStringLiteral("Fecha"))->GetValue().toDate(), QDate::currentDate());
    w->DataSheet()->FindNode(QStringLiteral("EmpresaDestino"))->SetValue(2);
    w->Execute();
    // Read before settling: the closed dialog is freed then.
    const QString made = w->NewNumber();
    ASSERT_FALSE(made.isEmpty());
    EXPECT_TRUE(boxes.texts().contains(
        QStringLiteral("Se ha creado el Albarán: ") + made + QStringLiteral(" en la Empresa: 2")))
        << boxes.texts().join(u'|').toStdString();
    test::settle();
    // Company 2 is passed here; with the default the helper would look for the new number in the
    // source company.
    EXPECT_EQ(lineColumn(made, "Linea", 2),
        (QStringList {QStringLiteral("10000"), QStringLiteral("20000"), QStringLiteral("30000")}));
}

TEST_F(DeliveryNoteCardWindowTest, ImportWindowAppendsAndAnswersTheCard)
{
    // D1 starts with one line, 10000. The three lines of N0 have the numbers 10000 to 30000 and
    // must be renumbered behind it, giving 20000 to 40000 with the existing line kept.
    test::FxSalesHeader h;
    h.numero = QStringLiteral("D1");
    test::writeSalesDocument(*s_db, h, {noteLine(10000)});
    auto *w = open<TkvVE302L>(QStringLiteral("TkvVE302L"), QVariantList {QStringLiteral("D1"), 1});
    // The option is switched off before the import so that its value can be followed into the
    // result handed to the card.
    w->Options()->FindField(QStringLiteral("ActualizarTarifas"))->SetValue(false);
    // Each line is short of stock: the user goes on with the exit, asked
    // through the stock windows' ask as the program gives it.
    const test::AreaServiceScope ask(&TStockServices::ask, WindowAsk());
    // N0 has three lines and each asks once, so three answers are queued.
    for (int i = 0; i < 3; ++i)
        boxes.answer(TfwScriptedMessages::option(1));
    EXPECT_TRUE(w->ImportFrom(QStringLiteral("N0")));
    const TLineImportResult result = TLineImportResult::Of(w->Link()->ResultValue);
    EXPECT_TRUE(result.Importado);
    EXPECT_FALSE(result.ActualizarTarifas);
    EXPECT_EQ(lineColumn(QStringLiteral("D1"), "Linea"),
        (QStringList {
            QStringLiteral("10000"), QStringLiteral("20000"), QStringLiteral("30000"), QStringLiteral("40000")}));
    w->CloseModule();
}

TEST_F(DeliveryNoteCardWindowTest, TariffPickReturnsThePriceOfTheChosenTariff)
{
    // T2 is written before T1, so finding T1 first shows that the list is sorted by tariff and not
    // by insertion.
    test::writeProductTariff(*s_db, QStringLiteral("P001"), QStringLiteral("T2"), QStringLiteral("12.5"));
    test::writeProductTariff(*s_db, QStringLiteral("P001"), QStringLiteral("T1"), QStringLiteral("11"));
    auto *w = open<TkvVE302I>(QStringLiteral("TkvVE302I"), QStringLiteral("P001"));
    dataset::DataSet *ds = w->Tariffs()->DataSet();
    ASSERT_EQ(ds->RecordCount(), 2);
    ds->First();
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Tarifa"))->AsString(), QStringLiteral("T1"));
    ds->Next();
    w->SelectRow();
    // Currency keeps ten-thousandths, so 12.5 is 125000 in raw form. The value is read before the
    // loop settles, since the window is already closing.
    EXPECT_EQ(w->Link()->ResultValue.value<Currency>(), Currency::fromRaw(125000));
    test::settle();

    // A product without tariffs closes without a result.
    auto *none = open<TkvVE302I>(QStringLiteral("TkvVE302I"), QStringLiteral("SIN"));
    none->SelectRow();
    // The result is an invalid variant and not a price of zero, so the caller can tell "nothing
    // chosen" from "free".
    EXPECT_FALSE(none->Link()->ResultValue.isValid());
    test::settle();
}

TEST_F(DeliveryNoteCardWindowTest, MemoEditsTheLinesMemo)
{
    // The local variable hides the fixture's method of the same name, hence the explicit this.
    TkvVE302 *card = this->card(QVariantList {QStringLiteral("N0"), 20000});
    auto *w = open<TkvVE302M>(QStringLiteral("TkvVE302M"), QVariant(), card->Controller()->Lin);
    EXPECT_EQ(w->Lines(), card->Controller()->AlbaranesVentasLin);
    // The memo window works on the very data set of the card's lines, not on a copy, so what is
    // typed goes into the card's current line.
    EXPECT_EQ(w->GetDataSet(), card->Controller()->Lin->DataSet());
    w->CloseModule();
    test::settle();
    // Any other master: an empty window.
    auto *empty = open<TkvVE302M>(QStringLiteral("TkvVE302M"), QVariant(), card->Controller()->Cab);
    EXPECT_EQ(empty->Lines(), nullptr);
    empty->CloseModule();
    // The card closes last, because both memo windows were opened on data that belongs to its
    // controller.
    card->CloseModule();
}

} // namespace
} // namespace talvo::sales
