// The sales flow end to end through the real processes and windows: an
// accepted quote served into an order, the order served into a delivery
// note by "Crear Albaranes", the note invoiced by "Facturar Albaranes", the
// invoice exported as a Factura-e file that the schema accepts, posted, and
// rolled back from "Facturas Generadas", after which the tables are as
// before the invoicing but for what the roll-back is meant to leave.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "framework/data/fwDBQuery.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "sales/kvFacturarVentas.h"
#include "sales/kvServirVentas.h"
#include "sales/ui/SalesWindows.h"
#include "sales/ui/kvVE290.h"
#include "sales/ui/kvVE302.h"
#include "sales/ui/kvVE302C.h"
#include "sales/ui/kvVE391.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/InvoicingBuilders.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/LedgerBuildersChecks.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/SalesBuilders.h"

namespace talvo::sales {
namespace {

// With TALVO_SOURCE_DIR unset, the result starts at the file system root, so the caller's schema
// is found only when the variable names the source tree.
QString flowSourcePath(const QString &relative)
{
    return qEnvironmentVariable("TALVO_SOURCE_DIR") + u'/' + relative;
}

// xmllint against the Facturae schema; its complaints in `output`.
bool facturaeValid(const QString &file, QString *output)
{
    // Validation is done by an external process, so xmllint and the schema in the source tree are
    // both needed to run the export test.
    QProcess p;
    // --nonet bars network fetches, so whatever the schema imports has to be resolved locally.
    // --noout keeps the parsed document off standard output, and the complaints arrive on standard
    // error.
    p.start(QStringLiteral("xmllint"),
        {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"),
            flowSourcePath(QStringLiteral("standards/facturae/Facturaev3_2_1.xsd")), file});
    p.waitForFinished(120000);
    *output = QString::fromUtf8(p.readAllStandardError());
    // An exit code means something only after a normal exit, so both are checked. xmllint exits
    // with 0 only when the file parses and fits the schema.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The customer's data on a document header, as the customer filled it.
QVariantMap customerColumns()
{
    // Each call returns a fresh map, so a caller can add its own columns, such as Conforme,
    // without touching the other documents.
    return {{QStringLiteral("FormaPago"), QStringLiteral("30D")}, {QStringLiteral("Moneda"), QStringLiteral("EUR")},
        {QStringLiteral("GrupoContable"), QStringLiteral("NAC")},
        {QStringLiteral("VenNombre"), QStringLiteral("Cliente de Pruebas")},
        {QStringLiteral("VenDirec1"), QStringLiteral("Calle Colón 3")},
        {QStringLiteral("VenCPostal"), QStringLiteral("46004")},
        {QStringLiteral("VenPoblacion"), QStringLiteral("Valencia")},
        {QStringLiteral("VenEstado"), QStringLiteral("Valencia")}, {QStringLiteral("VenPais"), QStringLiteral("ES")},
        {QStringLiteral("NIF"), QStringLiteral("12345678Z")}, {QStringLiteral("TipoNIF"), 1}};
}

// Fixture whose database is shared by the suite while its rows are rebuilt for each test. SetUp
// writes the company, masters and accepted quote, and puts a recording stub in place of the module
// window opener. The tests drive the real windows and answer their modal lists from callbacks
// queued beforehand.
class SalesFlowEndToEndTest : public test::AreaWindowTest<SalesFlowEndToEndTest, RegisterSalesWindows> {
protected:
    using Base = test::AreaWindowTest<SalesFlowEndToEndTest, RegisterSalesWindows>;
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("sales_flow_end_to_end")); }
    void SetUp() override
    {
        Base::SetUp();
        // The exported invoice is written to this folder. A fatal failure here makes the test
        // framework skip the test body.
        ASSERT_TRUE(m_folder.isValid());
        test::clearPostingRows(*s_db);
        // The database outlives each test, so documents and counters left by the previous one have
        // to go. With Contadores empty, the counter row opened by invoicing shows up as a new row
        // in the first test's comparison.
        s_db->clearTables({QStringLiteral("DocumentosVentasCab"), QStringLiteral("DocumentosVentasLin"),
            QStringLiteral("Efectos"), QStringLiteral("Contadores"), QStringLiteral("FacturasVentasComi")});
        writeFlowCompany({});
        // The exported file's name ends with this company name, so the text must match the one the
        // first test builds its path from.
        CurrentCompanyName = QStringLiteral("Empresa de Pruebas S.L.");
        test::writeInvoicingMasters(*s_db, {{.code = 1, .eFacturaTipo = 2, .tipoFiscal = 2}});
        test::writeVatTypes(*s_db, {});
        // The 21 here agrees with the amounts written on the document lines: 100 net plus 21 gives
        // 121. Account 47700001 is one of those the automatic posting test adds to the chart.
        test::writePostingVatType(
            *s_db, QStringLiteral("GENERAL"), QStringLiteral("21"), QStringLiteral("0"), QStringLiteral("47700001"));
        test::writeSmallChart(*s_db);
        // The documents are dated relative to today, so the fiscal year follows the current date
        // instead of being fixed.
        test::writeFiscalYear(*s_db, {.year = QDate::currentDate().year(), .entryCounter = 0});
        test::writePostingAccountGroup(
            *s_db, QStringLiteral("NAC"), QStringLiteral("MERC"), QStringLiteral("70000001"));
        test::writeProduct(*s_db, {.code = QStringLiteral("P001")});

        // The accepted quote: 2 units at 50.
        test::FxSalesHeader quote;
        quote.kind = test::FxSalesKind::Quote;
        quote.numero = QStringLiteral("PR-1");
        quote.fecha = QDate::currentDate();
        // One line numbered 10000: 2 units at 50 make 100, or 121 with VAT. That number is how the
        // line is addressed below, while 0 addresses the document header.
        test::writeSalesDocument(*s_db, quote,
            {{.linea = 10000,
                .producto = QStringLiteral("P001"),
                .unidades = QStringLiteral("2"),
                .precio = QStringLiteral("50"),
                .importe = QStringLiteral("100"),
                .importeConIVA = QStringLiteral("121")}});
        QVariantMap columns = customerColumns();
        columns.insert(QStringLiteral("Conforme"), 1);
        test::setSalesDocumentColumns(*s_db, test::FxSalesKind::Quote, QStringLiteral("PR-1"), 0, columns);

        // As the line's product filled it.
        test::setSalesDocumentColumns(*s_db, test::FxSalesKind::Quote, QStringLiteral("PR-1"), 10000,
            {{QStringLiteral("GrupoContable"), QStringLiteral("MERC")}});

        // The stub opens no window: it records the class name and returns an invalid value, which
        // tests read back through `opened`. The lambda holds `this`, so it must not stay installed
        // after the fixture is gone.
        m_previousOpener = SetModuleWindowOpener([this](const QString &className, const QVariant &, bool) -> QVariant {
            opened << className;
            // This class is answered with a folder and a false flag, which is how the export comes
            // to write into the temporary folder.
            if (className == QLatin1String("TkvVE415O"))
                return QVariantList {m_folder.path(), false};
            return QVariant();
        });
    }
    void TearDown() override
    {
        // Put back before the base tears down, so that nothing later calls the lambda tied to this
        // fixture.
        SetModuleWindowOpener(m_previousOpener);
        Base::TearDown();
    }
    // The company of the flow, with `extra` parameters, loaded.
    void writeFlowCompany(const QStringList &extra)
    {
        QStringList parameters {QStringLiteral("AlmacenCentral=Central"), QStringLiteral("AvisaStockNegativo=-1"),
            QStringLiteral("PermiteSalidaStockNegativo=-1"), QStringLiteral("TipoFiscal=2"),
            QStringLiteral("DomicilioFiscal=Calle Mayor 1"), QStringLiteral("CPostal=46001"),
            QStringLiteral("Poblacion=Valencia"), QStringLiteral("Estado=Valencia")};
        // Extra parameters are added after the common ones. A test may call this again after SetUp
        // to change the company, provided it does so before opening the windows that depend on it.
        parameters << extra;
        test::writeCompany(*s_db,
            {.name = QStringLiteral("Empresa de Pruebas S.L."),
                .nif = QStringLiteral("B12345674"),
                .parameters = parameters});
        // The reload comes after the write, so that the session works with the parameters just
        // stored and not those of the previous company row.
        ReloadCompanySettings(m_conn.get());
    }

    // Removed with its contents when the fixture is destroyed, so the exported file has to be
    // checked inside the test.
    QTemporaryDir m_folder;
    QStringList opened;
    TfwModuleWindowOpener m_previousOpener;
};

TEST_F(SalesFlowEndToEndTest, QuoteToInvoiceAndBack)
{
    // Quote to order.
    kvServirVentas::TpuServirPresupuesto toOrder(
        nullptr, sales::TSalesDocumentEnvironment::OfSession(CurrentCompany, kvRegistroEmpresaActiva()));
    toOrder.ShowIncidencesAtEnd = false;
    toOrder.QuoteNumber = QStringLiteral("PR-1");
    toOrder.KeepQuote = true;
    ASSERT_TRUE(toOrder.Execute(true));
    // The number is known only after Execute; it leads the rest of the test to the order just
    // created.
    const QString order = toOrder.OrderNumber;
    ASSERT_FALSE(order.isEmpty());
    // The order gets the same mark as the accepted quote, written straight to its header before
    // the serving window is run.
    test::setSalesDocumentColumns(*s_db, test::FxSalesKind::Order, order, 0, {{QStringLiteral("Conforme"), 1}});

    // Order to delivery note through "Crear Albaranes".
    auto *serve = open<TkvVE290>(QStringLiteral("TkvVE290"));
    serve->Run();
    test::settle();
    // Selection comes after Run and settling, so that it acts on the rows already listed.
    serve->SelectAll();
    // Shared ownership lets the modal callback, which holds a copy of the pointer, pass its
    // findings out to the checks that follow.
    auto notes = std::make_shared<QStringList>();
    {
        // The answer must be in place before ProcessSelected, because the result list is modal and
        // the callback is what reads and closes it. The enclosing block limits the answer to this
        // one call.
        const test::DeferredContext answering = test::answerModals<TkvVE290A>({[notes](TkvVE290A *list) {
            *notes = test::ColumnValues(list->MainDataSet(), QStringLiteral("NumAlbaran"));
            list->CloseModule();
        }});
        serve->ProcessSelected();
    }
    // One order selected has to give exactly one note; the later row counts rely on it.
    ASSERT_EQ(notes->size(), 1);
    serve->CloseModule();
    test::settle();
    // Taken once the note exists and before it is invoiced, so the order and note belong to the
    // state the roll-back must return to.
    const QStringList before = test::salesFlowSnapshot(*s_db);

    // The note invoiced, exported, posted and rolled back from the list.
    auto *w = open<TkvVE391>(QStringLiteral("TkvVE391"));
    w->NextButton()->click();
    test::settle();
    w->SelectAll();
    auto invoice = std::make_shared<QString>();
    auto postedState = std::make_shared<QStringList>();
    // Starts at -1 so that a callback that never ran cannot pass for the expected 0 rows.
    auto left = std::make_shared<int>(-1);
    {
        // The order inside matters: the number is read while the list still has its row, the
        // export and posting need the invoice, and the posted state is read before the roll-back
        // removes it.
        const test::DeferredContext answering
            = test::answerModals<TkvVE391A>({[this, invoice, postedState, left](TkvVE391A *list) {
                  *invoice = test::ColumnValues(list->MainDataSet(), QStringLiteral("NumFactura")).value(0);
                  boxes.answer(TfwScriptedMessages::result(mrNo)); // not looking at the folder
                  list->ExportFacturaE();
                  list->PostAll();
                  *postedState = test::salesInvoiceStates(*s_db);
                  // Answers are queued ahead of the call that asks, so this one is consumed by the
                  // roll-back.
                  boxes.answer(TfwScriptedMessages::result(mrYes));
                  list->RollBackAll();
                  *left = list->MainDataSet()->RecordCount();
                  list->CloseModule();
              }});
        EXPECT_TRUE(w->RunInvoicing());
    }
    ASSERT_FALSE(invoice->isEmpty());
    EXPECT_EQ(test::salesInvoiceLinks(*s_db).size(), 0);

    // The company name already ends in a dot, and the expected name has a single dot before "xml".
    // The file stays on disk after the roll-back, which undoes only table rows.
    const QString file
        = QDir(m_folder.path())
              .filePath(QStringLiteral("Factura ") + *invoice + QStringLiteral(" - Empresa de Pruebas S.L.xml"));
    EXPECT_TRUE(QFileInfo::exists(file)) << boxes.texts().join(u'\n').toStdString();
    QString complaints;
    EXPECT_TRUE(facturaeValid(file, &complaints)) << complaints.toStdString();
    // Each entry is the invoice number and its state joined by a bar; 3 is the state read right
    // after PostAll.
    EXPECT_EQ(*postedState, QStringList {*invoice + QStringLiteral("|3")});
    // Here this module must be requested, while the automatic posting test demands that it is not.
    EXPECT_TRUE(opened.contains(QStringLiteral("TkvLDG522")));
    EXPECT_EQ(*left, 0);

    // Back as before: the invoice, its bills, VAT rows and entry gone. The
    // note returns as printed, as every rolled-back note does, and the
    // invoice counter the invoicing opened stays with its number given back.
    const QStringList after = test::salesFlowSnapshot(*s_db);
    // Rows are compared as whole texts, so a modified row counts twice: its new text in `changed`
    // and its old one in `lost`. An added row counts only in `changed`. One modified note and one
    // new counter therefore give 2 and 1.
    QStringList changed;
    for (const QString &row : after)
        if (!before.contains(row))
            changed << row;
    QStringList lost;
    for (const QString &row : before)
        if (!after.contains(row))
            lost << row;
    ASSERT_EQ(changed.size(), 2) << changed.join(u'\n').toStdString();
    ASSERT_EQ(lost.size(), 1) << lost.join(u'\n').toStdString();
    EXPECT_TRUE(changed.value(0).startsWith(QStringLiteral("AlbaranesVentasCab ")));
    // The two permitted differences are undone in the text and the whole row is then compared, so
    // a change in any other column still fails. A replacement that finds no match leaves the text
    // alone, and the comparison fails too.
    QString restored = changed.value(0);
    restored.replace(QStringLiteral("\"estado\": 1,"), QStringLiteral("\"estado\": 0,"));
    // The invoicing stores the amount collected on the note as 0 where it
    // was empty; both read as nothing collected.
    restored.replace(QStringLiteral("\"importecobrado\": 0.0000,"), QStringLiteral("\"importecobrado\": null,"));
    EXPECT_EQ(restored, lost.value(0));
    EXPECT_TRUE(changed.value(1).startsWith(QStringLiteral("Contadores ")));
    EXPECT_TRUE(changed.value(1).contains(QStringLiteral("\"codigo\": 10,")));
    EXPECT_TRUE(changed.value(1).contains(QStringLiteral("\"ultimousado\": \"A000000\"")));
    w->CloseModule();
}

// With the company posting its sales invoices automatically, "Facturar
// Albaranes" posts each invoice in its run: "Facturas Generadas" offers no
// "Contabilizar" and closing it asks nothing about posting.
TEST_F(SalesFlowEndToEndTest, AutomaticPostingLeavesNothingToAskOnClosingTheList)
{
    writeFlowCompany({QStringLiteral("AutoContabilizarFacturasVentas=1")});
    // Posting in the run checks the entry's accounts.
    for (const char *code : {"47", "477", "4770", "47700001", "7", "70", "700", "7000", "70000001"})
        test::writeAccount(*s_db, 1, QString::fromLatin1(code), QStringLiteral("Cuenta"));
    test::writeInvoiceableNote(*s_db, {.numero = QStringLiteral("AL-9")});
    test::setSalesDocumentColumns(*s_db, test::FxSalesKind::DeliveryNote, QStringLiteral("AL-9"), 0, customerColumns());
    test::setSalesDocumentColumns(*s_db, test::FxSalesKind::DeliveryNote, QStringLiteral("AL-9"), 10000,
        {{QStringLiteral("GrupoContable"), QStringLiteral("MERC")},
            {QStringLiteral("Producto"), QStringLiteral("P001")}});

    auto *w = open<TkvVE391>(QStringLiteral("TkvVE391"));
    w->NextButton()->click();
    test::settle();
    w->SelectAll();
    // Both flags start at the value that fails the checks, so a callback that never runs is
    // noticed.
    auto postOffered = std::make_shared<bool>(true);
    auto closed = std::make_shared<bool>(false);
    auto texts = std::make_shared<QStringList>();
    {
        const test::DeferredContext answering
            = test::answerModals<TkvVE391A>({[this, postOffered, closed, texts](TkvVE391A *list) {
                  *postOffered = list->PostAction()->isEnabled();
                  // Earlier messages are dropped so that the texts collected afterwards are only
                  // those shown by closing the list.
                  boxes.messages.clear();
                  boxes.answer(TfwScriptedMessages::result(mrYes));
                  *closed = list->CloseModule();
                  *texts = boxes.texts();
                  // If the first close was refused, further answers are queued and the list is
                  // closed again. The modal call can then return and the checks below report the
                  // failure.
                  if (list->isVisible()) {
                      boxes.answer({TfwScriptedMessages::result(mrYes), TfwScriptedMessages::result(mrYes)});
                      list->CloseModule();
                  }
              }});
        const bool committed = w->RunInvoicing();
        // Gathered only to explain a failed run; the process may be null, hence the guard.
        QStringList incidences;
        if (w->Process())
            for (int i = 0; i < w->Process()->Incidences()->Count(); ++i)
                incidences << w->Process()->Incidences()->Items(i)->Text;
        EXPECT_TRUE(committed) << incidences.join(u'\n').toStdString();
    }
    const QStringList states = test::salesInvoiceStates(*s_db);
    ASSERT_EQ(states.size(), 1);
    EXPECT_TRUE(states.value(0).endsWith(QStringLiteral("|3"))) << states.value(0).toStdString();
    EXPECT_EQ(test::entryOriginsAndStates(*s_db).size(), 1);
    EXPECT_FALSE(*postOffered);
    EXPECT_TRUE(*closed);
    // Compared as a complete list, so an additional question about posting would fail here even if
    // it had been answered.
    EXPECT_EQ(*texts,
        QStringList {QStringLiteral(
            "No ha efectuado ninguna acción de impresión con las facturas. ¿Confirma que desea Salir?")});
    EXPECT_FALSE(opened.contains(QStringLiteral("TkvLDG522")));
    w->CloseModule();
}

// "Factura..." (F7) on a note's card asks the invoice's date in "Facturar
// Albarán" and invoices the note on it; "Cambiar la Serie..." offers the
// series with the current one marked and moves the note to the chosen one.
TEST_F(SalesFlowEndToEndTest, NoteCardInvoicesThroughItsDialogAndChangesSeries)
{
    for (const char *numero : {"AL-1", "AL-2"}) {
        test::FxSalesHeader note;
        note.numero = QLatin1String(numero);
        // Three different dates are in play: the note two days ago, the invoice yesterday and the
        // dialog's proposal today. The date stored on the invoice thus shows which one was used.
        note.fecha = QDate::currentDate().addDays(-2);
        test::writeSalesDocument(*s_db, note,
            {{.linea = 10000,
                .producto = QStringLiteral("P001"),
                .unidades = QStringLiteral("2"),
                .precio = QStringLiteral("50"),
                .importe = QStringLiteral("100"),
                .importeConIVA = QStringLiteral("121")}});
        QVariantMap columns = customerColumns();
        columns.insert(QStringLiteral("Conforme"), 1);
        test::setSalesDocumentColumns(*s_db, test::FxSalesKind::DeliveryNote, QLatin1String(numero), 0, columns);
        test::setSalesDocumentColumns(*s_db, test::FxSalesKind::DeliveryNote, QLatin1String(numero), 10000,
            {{QStringLiteral("GrupoContable"), QStringLiteral("MERC")}});
    }
    const QDate day = QDate::currentDate().addDays(-1);

    auto *card = open<TkvVE302>(QStringLiteral("TkvVE302"), QStringLiteral("AL-1"));
    auto asked = std::make_shared<QStringList>();
    {
        // The caption and proposed date are recorded before the date is changed, since the
        // proposal would otherwise be lost.
        const test::DeferredContext answering = test::answerModals<TkvVE302C>({[asked, day](TkvVE302C *dialog) {
            *asked << dialog->ModuleCaption() << dialog->FechaFactura().toString(Qt::ISODate);
            dialog->SetFechaFactura(day);
            dialog->Execute();
        }});
        QAction *invoiceCommand = card->Command(QStringLiteral("Factura..."));
        ASSERT_TRUE(invoiceCommand);
        EXPECT_EQ(invoiceCommand->shortcut(), QKeySequence(Qt::Key_F7));
        invoiceCommand->trigger();
        test::settle();
    }
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    ASSERT_EQ(*asked, (QStringList {QStringLiteral("Facturar Albarán"), QDate::currentDate().toString(Qt::ISODate)}))
        << boxes.texts().join(u'\n').toStdString();
    // The join goes through the invoice number stored on the note, so a row appears only if note
    // and invoice are linked. The expected text is state 2, a bar and yesterday's date.
    const QStringList invoiced = testsupport::QueryRows(s_db->connection(),
        QStringLiteral("SELECT c.estado, f.fecha::date FROM albaranesventascab c"
                       " JOIN facturasventas f ON f.empresa = c.empresa AND f.numero = c.numfactura"
                       " WHERE c.empresa = 1 AND c.numero = 'AL-1'"));
    EXPECT_EQ(invoiced, QStringList {QStringLiteral("2|") + day.toString(Qt::ISODate)})
        << boxes.texts().join(u'\n').toStdString();
    card->CloseModule();
    test::settle();

    // The second note moves from A to C, for a user with the right.
    UserSessionRights rights = State().UserRights();
    // The rights are read as a copy, so the change takes effect only when stored back, which is
    // done before the second card opens.
    rights.restrictedAreaAccess = true;
    State().SetUserRights(rights);
    card = open<TkvVE302>(QStringLiteral("TkvVE302"), QStringLiteral("AL-2"));
    // Options count from 0: "A" is 0, so 2 picks the third, stored as series 3 in the query below.
    boxes.answer(TfwScriptedMessages::option(2));
    card->Command(QStringLiteral("Cambiar la Serie..."))->trigger();
    test::settle();
    // Fatal, because the following checks index the first request.
    ASSERT_EQ(boxes.optionRequests.size(), 1);
    EXPECT_EQ(boxes.optionRequests[0].caption, QStringLiteral("Canviar la Serie"));
    EXPECT_EQ(boxes.optionRequests[0].options.value(0), QStringLiteral("A (Serie Actual)"));
    EXPECT_EQ(boxes.optionRequests[0].optionIndex, 0);
    // The note is found by excluding AL-1, so the query works whether or not the change of series
    // renumbers it. A single row also shows that no second copy was left behind.
    EXPECT_EQ(testsupport::QueryRows(s_db->connection(),
                  QStringLiteral("SELECT serie FROM albaranesventascab WHERE empresa = 1 AND numero <> 'AL-1'")),
        QStringList {QStringLiteral("3")})
        << boxes.texts().join(u'\n').toStdString();
    card->CloseModule();
}

} // namespace
} // namespace talvo::sales
