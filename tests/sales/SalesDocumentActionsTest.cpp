// The quote and order controller's totals, credit checks and document
// actions, driven without a screen; processes and windows of other areas are
// recording doubles.
#include <gtest/gtest.h>

#include <QVariantList>

#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwPriceCalc.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwPasteRules.h"
#include "masterdata/MasterDataServices.h"
#include "masterdata/TaxIdVerification.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/SalesDocumentServices.h"
#include "sales/SalesServices.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/kvDocumentosVentas.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/sales/SalesControllerSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/SalesBuilders.h"
#include "tests/support/Unowned.h"

namespace talvo::sales {
namespace {

using dataset::DataSetState;

// Drives TpcEdicionDocumentosVentas over stored quotes and orders and checks its figures, the rows
// it leaves and what it asks of others. The fixture puts recording doubles in place of the
// serving, receipt and e-commerce services and of the window opener, so an action is judged by
// their call lists. Documents are written before they are opened, and answers to questions are
// queued before the action that asks them. The doubles are members of the fixture but are
// registered globally, so TearDown has to put the previous ones back.
Currency money(const char *text)
{
    return Currency::parse(QString::fromLatin1(text));
}

// The serving processes as a double: what they were asked, what they give.
class FakeServeProcesses final : public ISalesServeProcesses {
public:
    bool ServeQuote(int company, const QString &numero, int mode, QString &orderNumber) override
    {
        calls << QStringLiteral("quote %1 %2 %3").arg(company).arg(numero).arg(mode);
        // The number is filled in even when succeed is false, so the test of a failing process
        // shows that the controller goes by the result and not by the number.
        orderNumber = newOrder;
        return succeed;
    }
    bool ServeOrder(int company, const QString &numero, const QDate &fecha, QList<TServedDocument> &documents) override
    {
        calls << QStringLiteral("order %1 %2 %3").arg(company).arg(numero, fecha.toString(Qt::ISODate));
        // An empty list with succeed left true stands for a process that ran and made no document.
        documents = served;
        return succeed;
    }
    QStringList calls;
    bool succeed = true;
    QString newOrder = QStringLiteral("PV9");
    QList<TServedDocument> served;
};

class FakeReceiptOnAccount final : public IReceiptOnAccount {
public:
    qint64 Run(int company, const TReceiptOnAccountRequest &r) override
    {
        // The call is kept as one string, in the order company, origin, receipt, account,
        // customer, date and number. The last arg call fills %6 and %7 together, so a "%" in the
        // date or number could not be taken for a placeholder.
        calls << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                     .arg(company)
                     .arg(r.Origen)
                     .arg(r.Recibo)
                     .arg(r.CuentaContable)
                     .arg(r.Cliente)
                     .arg(r.Fecha.toString(Qt::ISODate), r.Numero);
        // The controller compares this with the receipt the document already has: 0 for a document
        // without one changes nothing, while 55 is stored.
        return result;
    }
    QStringList calls;
    qint64 result = 0;
};

class FakeECommerceLink final : public IECommerceLink {
public:
    // Gives the same settings for whatever company is asked, so a test only has to set the member
    // before the controller needs it.
    TECommerceLinkSettings Settings(int) override { return settings; }
    TECommerceLinkSettings settings;
};

class SalesDocumentActionsTest : public test::DataConnectionTest<SalesDocumentActionsTest> {
protected:
    // The lines' product P001 (net cost 12, as its kit components) and VAT
    // type exist, as editing a line loads them and posting it reads its cost.
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("sales_actions"),
            QStringLiteral("INSERT INTO Productos (Empresa, Codigo, Nombre, TipoIVA, GrupoContable, TCCosteEstandard)"
                           " VALUES (1, 'P001', 'Producto', 'GENERAL', 'MERC', 12);"
                           " INSERT INTO TiposIVA (Empresa, Nombre, IVA) VALUES (1, 'GENERAL', 21)"));
    }

    // Customer 1 may owe 1000 (account 4300001); customer 2 has no limit.
    void SetUp() override
    {
        test::DataConnectionTest<SalesDocumentActionsTest>::SetUp();
        // The current company is global and not part of the environment, so it is set again for
        // each test.
        CurrentCompany = 1;
        // Efectos is emptied too, since the unpaid bill one test inserts would make the credit
        // checks of later tests warn. The products and VAT types of the suite stay.
        s_db->exec(
            QStringLiteral("DELETE FROM DocumentosVentasLin; DELETE FROM DocumentosVentasCab; "
                           "DELETE FROM Efectos; DELETE FROM AlbaranesVentasLin; DELETE FROM AlbaranesVentasCab; "
                           "DELETE FROM Clientes"));
        // The account is the code appended to 430000, giving 4300001 and 4300002. The unpaid bill,
        // the receipt call and the customer menu rely on the first of them.
        for (int code : {1, 2}) {
            test::FxMasterCustomer customer;
            customer.code = code;
            customer.account = QStringLiteral("430000") + QString::number(code);
            test::writeCustomer(*s_db, customer);
        }
        s_db->exec(QStringLiteral("UPDATE Clientes SET LimiteCredito = CASE Codigo WHEN 1 THEN 1000 ELSE 0 END"));
        // Replace returns what was registered before, which TearDown needs. The doubles are
        // wrapped as unowned because they are plain members that the services must not delete.
        m_previousServices = SalesServices::Replace(&TSalesServices::documents,
            {test::Unowned(&serve), test::Unowned(&receipt), test::Unowned(&eCommerce)}, "documents");
        // The opener captures this, so it must not stay installed after the fixture is gone. It
        // records each window and opens none.
        m_previousOpener = SetModuleWindowOpener([this](const QString &className, const QVariant &key, bool modal) {
            QStringList parts;
            // A list key gives its parts joined by commas, and a list within it by slashes: the
            // key ((A, AL1), (T, TR1)) of a modal window TkvVE290A becomes
            // "TkvVE290A|A/AL1,T/TR1|modal".
            if (key.typeId() == QMetaType::QVariantList) {
                for (const QVariant &v : key.toList())
                    parts << (v.typeId() == QMetaType::QVariantList ? v.toStringList().join(u'/') : v.toString());
            } else if (!key.isNull()) {
                parts << key.toString();
            }
            opened << className + u'|' + parts.join(u',') + (modal ? QStringLiteral("|modal") : QString());
            // A class without an entry gives an invalid QVariant, which the controller takes as a
            // cancelled window.
            return windowResults.value(className);
        });
    }

    void TearDown() override
    {
        // Undone before the base class tears down, in the reverse order of SetUp.
        SetModuleWindowOpener(m_previousOpener);
        SalesServices::Replace(&TSalesServices::documents, m_previousServices, "documents");
        test::DataConnectionTest<SalesDocumentActionsTest>::TearDown();
    }

    // Opens a stored document of `kind`.
    TpcEdicionDocumentosVentas *open(
        int kind, const QString &numero, const TSalesDocumentEnvironment &env = TestEnvironment())
    {
        // The card and the ask handler are in place before the document is opened, since opening
        // may already use them.
        TpcEdicionDocumentosVentas *c = controller(kind, env);
        c->OpenDocument(QVariantList {kind, numero});
        return c;
    }

    int estadoOf(int kind, const QString &numero)
    {
        // Reads the stored row, so a test can tell what was saved from what the controller's
        // record shows.
        return CountOf(*s_db,
            QStringLiteral("SELECT Estado FROM DocumentosVentasCab WHERE TipoDoc = %1 AND Numero = '%2'")
                .arg(kind)
                .arg(numero));
    }

    TpcEdicionDocumentosVentas *controller(int kind, const TSalesDocumentEnvironment &env = TestEnvironment())
    {
        // The kind is set before anything is opened. The controllers of a test share one card, so
        // its counters and texts add up over them and have to be cleared between cases.
        auto *c = new TpcEdicionDocumentosVentas(m_owner.get(), m_conn.get(), env);
        c->SetAsk(WindowAsk());
        c->Cab->SetTipoDoc(kind);
        c->Card = &card;
        return c;
    }

    // A document of `kind` numbered `numero` with the lines given.
    void writeDocument(
        int kind, const QString &numero, const QList<test::FxSalesLine> &lines, int estado = 0, double cotizacion = 1)
    {
        // Customer, date and warehouse are left to the builder; the tests see them later as
        // customer 1, 2024-01-15 and Central. The history test writes the same number once per
        // case and so relies on the builder replacing a document that exists.
        test::FxSalesHeader h;
        h.kind = kind == sdkQuote ? test::FxSalesKind::Quote : test::FxSalesKind::Order;
        h.numero = numero;
        h.estado = estado;
        h.cotizacion = cotizacion;
        test::writeSalesDocument(*s_db, h, lines);
        // Posted lines carry an accounting group.
        s_db->exec(QStringLiteral("UPDATE DocumentosVentasLin SET GrupoContable = 'MERC' WHERE GrupoContable IS NULL"));
    }

    static test::FxSalesLine line(int linea, const char *importe, const char *conIVA, const char *coste,
        const char *iva = "21", const char *tipoIVA = "GENERAL")
    {
        test::FxSalesLine l = LineOf(linea, QStringLiteral("P001"), QString::fromLatin1(tipoIVA));
        // Replaces the rate LineOf left, so a line can have a rate and a type name chosen
        // independently.
        l.iva = QString::fromLatin1(iva);
        l.importe = QString::fromLatin1(importe);
        l.precio = l.importe;
        l.importeConIVA = QString::fromLatin1(conIVA);
        l.importeCoste = QString::fromLatin1(coste);
        return l;
    }

    // The one line a paste appends to order `numero`, with what a priced line
    // needs to be posted: numbering the lines is not what the paste is about.
    static void numberPastedLines(TpcEdicionDocumentosVentas *c, const QString &numero)
    {
        // The handler runs later, when the paste appends its row, so it takes its own copy of the
        // number. It gives the fixed line number 10000, which allows one pasted line; the tests
        // delete it before pasting into the same order again.
        c->Lin->OnNewRecord = [c, numero](TfwDataComponent &) {
            c->Lin->TipoDoc->setAsInteger(sdkOrder);
            c->Lin->Numero->setAsString(numero);
            c->Lin->Linea->setAsInteger(10000);
            c->Lin->TipoIVA->setAsString(QStringLiteral("GENERAL"));
            c->Lin->GrupoContable->setAsString(QStringLiteral("MERC"));
            c->Lin->Almacen->setAsString(QStringLiteral("CENTRAL"));
        };
    }

    static Currency figure(const TpcEdicionDocumentosVentas &c, const char *name)
    {
        // The figures are fields of the controller's Variables and not of the document, so they
        // are looked up by name.
        return c.Variables->FieldByName(QLatin1String(name))->AsCurrency();
    }

    TfwScriptedMessages messages;
    FakeSalesCard card;
    FakeServeProcesses serve;
    FakeReceiptOnAccount receipt;
    FakeECommerceLink eCommerce;
    QStringList opened; // "class|key parts|modal"
    QMap<QString, QVariant> windowResults; // by class name

private:
    TSalesDocumentServices m_previousServices;
    TfwModuleWindowOpener m_previousOpener;
};

TEST_F(SalesDocumentActionsTest, TotalsComeFromTheStoredLines)
{
    // The amounts add up to 100 + 50 + 30 = 180 and the costs to 60 + 20 + 10 = 90, which leaves a
    // profit of 90.
    writeDocument(sdkOrder, QStringLiteral("PV1"),
        {line(10000, "100", "121", "60"), line(20000, "50", "55", "20", "10", "REDUCIDO"),
            line(30000, "30", "36.3", "10")});
    TpcEdicionDocumentosVentas *c = controller(sdkOrder);
    c->OpenDocument(QVariantList {sdkOrder, QStringLiteral("PV1")});

    // Opening the lines shows the figures: two VAT groups, 21 % and 10 %.
    EXPECT_EQ(figure(*c, "SumaImportes"), money("180"));
    // The VAT is worked out per group: 21 % of 130 is 27.3 and 10 % of 50 is 5, together 32.3.
    EXPECT_EQ(figure(*c, "ImporteIVA"), money("32.3"));
    EXPECT_EQ(figure(*c, "TotalConIVA"), money("212.3"));
    EXPECT_EQ(figure(*c, "CosteTotal"), money("90"));
    EXPECT_EQ(figure(*c, "BeneficioTotal"), money("90"));
    EXPECT_EQ(figure(*c, "SumaSuplidos"), Currency());

    // A line being edited counts with its stored values until posted.
    ASSERT_TRUE(c->Lin->DataSet()->Locate(QStringLiteral("Linea"), 30000));
    c->Lin->Edit();
    // The price typed gives the line 130 and 157.3 with its VAT.
    c->Lin->PrecioVenta->setAsCurrency(money("130"));
    c->UpdateTotals();
    EXPECT_EQ(figure(*c, "SumaImportes"), money("180"));
    c->Lin->Post();
    c->UpdateTotals();
    // Now 100 + 50 + 130 = 280. The VAT is 21 % of 230 plus 10 % of 50, so 48.3 + 5 = 53.3 and the
    // total is 333.3.
    EXPECT_EQ(figure(*c, "SumaImportes"), money("280"));
    EXPECT_EQ(figure(*c, "TotalConIVA"), money("333.3"));

    // A new document shows nothing.
    c->Cab->Append();
    // Appending resets the figures by itself, without a call to UpdateTotals.
    EXPECT_EQ(figure(*c, "SumaImportes"), Currency());
    EXPECT_EQ(figure(*c, "TotalConIVA"), Currency());
}

TEST_F(SalesDocumentActionsTest, ForeignCurrencyMarginAndProfitOnTheConvertedBase)
{
    // 100 in the document's currency at 2 is 200 of the company's, against
    // a cost of 150 (already in the company's currency).
    writeDocument(sdkQuote, QStringLiteral("PR1"), {line(10000, "100", "121", "150")}, 0, 2);
    for (const int kind : {int(ckOnCost), int(ckOnSale)}) {
        TSalesDocumentEnvironment env = TestEnvironment();
        // The way to work out the margin is part of the environment, so each kind gets its own
        // controller.
        env.Settings.TipoCalculoMArgen = kind;
        TpcEdicionDocumentosVentas *c = controller(sdkQuote, env);
        c->OpenDocument(QVariantList {sdkQuote, QStringLiteral("PR1")});
        EXPECT_EQ(figure(*c, "SumaImportes"), money("100")) << "the document's own currency";
        EXPECT_EQ(figure(*c, "BeneficioTotal"), money("50"));
        // The profit of 50 over the cost of 150 is 33.3333 %, and over the converted sale of 200
        // it is 25 %. Left unconverted, the sale of 100 would show a loss.
        EXPECT_EQ(figure(*c, "MargenTotal"), kind == ckOnCost ? money("33.3333") : money("25")) << kind;
    }
}

TEST_F(SalesDocumentActionsTest, RefreshKeepsTheCurrentLine)
{
    // The line kept is the middle one of three, so landing on the first or the last line cannot
    // pass by accident.
    writeDocument(sdkOrder, QStringLiteral("PV1"),
        {line(10000, "1", "1.21", "0"), line(20000, "1", "1.21", "0"), line(30000, "1", "1.21", "0")});
    TpcEdicionDocumentosVentas *c = controller(sdkOrder);
    c->OpenDocument(QVariantList {sdkOrder, QStringLiteral("PV1")});
    ASSERT_TRUE(c->Lin->DataSet()->Locate(QStringLiteral("Linea"), 20000));
    // The card's refresh opens the document again, on its first line.
    card.onRefresh = [c] { c->Refresh(); };
    c->RefreshKeepLine();
    EXPECT_EQ(card.refreshes, 1);
    EXPECT_EQ(c->Lin->Linea->AsInteger(), 20000);
}

TEST_F(SalesDocumentActionsTest, TheCreditCheckTakesFraClienteAndTheCompanySetting)
{
    // 1210 more to customer 1 exceeds its 1000; cancelling abandons silently.
    writeDocument(sdkOrder, QStringLiteral("PV1"), {line(10000, "1", "1.21", "0")});
    for (const bool warn : {true, false}) {
        TSalesDocumentEnvironment env = TestEnvironment();
        env.Settings.AvisaLimiteCredito = warn;
        TpcEdicionDocumentosVentas *c = open(sdkOrder, QStringLiteral("PV1"), env);
        // Cleared after the document is open, so that only the questions of CheckCredit are
        // counted.
        messages.messages.clear();
        messages.optionRequests.clear();
        // Option 0 cancels. It is queued in both runs, and with the setting off it stays unused
        // because nothing is asked.
        messages.answer(TfwScriptedMessages::option(0));
        if (warn)
            EXPECT_THROW(c->CheckCredit(money("1210")), EAbort);
        else
            EXPECT_NO_THROW(c->CheckCredit(money("1210")));
        EXPECT_EQ(messages.optionRequests.size(), warn ? 1 : 0);
    }
}

TEST_F(SalesDocumentActionsTest, AChosenCustomerIsCheckedUnderItsFacturarA)
{
    // Customer 1 has an unpaid bill; customer 2 is billed to customer 1.
    s_db->exec(QStringLiteral("INSERT INTO Efectos (Empresa, Numero, Cuenta, Situacion, Cancelado, ImportePdte, "
                              "Cartera) VALUES (1, 1, '4300001', 1, 0, 50, 0); "
                              "UPDATE Clientes SET FacturarA = CASE Codigo WHEN 2 THEN 1 ELSE 0 END"));
    const QString unpaid = QStringLiteral("I M P A G A D O S");
    const struct {
        int cliente;
        // Customer 2 is warned about the debts of customer 1, to which it is billed. Customer 1
        // has a FacturarA of 0 and gets no warning when chosen, although the bill is its own.
        bool warned;
    } cases[] = {{2, true}, {1, false}};
    for (const auto &k : cases) {
        TpcEdicionDocumentosVentas *c = controller(sdkOrder);
        c->Cab->OpenAndAppend();
        messages.messages.clear();
        // Setting the field is enough to run the check; the messages are cleared just before, so
        // the warning must come from this assignment.
        c->Cab->VenCliente->setAsInteger(k.cliente);
        EXPECT_EQ(messages.texts().contains(unpaid), k.warned) << k.cliente;
    }
    // Customer 1's own credit waits for the document's checks, under FraCliente.
    TpcEdicionDocumentosVentas *c = controller(sdkOrder);
    c->Cab->OpenAndAppend();
    c->Cab->VenCliente->setAsInteger(1);
    messages.messages.clear();
    // An amount of zero cannot exceed the limit, yet the unpaid bill is still reported, so the two
    // checks do not depend on each other.
    c->CheckCredit(Currency());
    EXPECT_EQ(messages.texts(), QStringList {unpaid});
}

TEST_F(SalesDocumentActionsTest, AConvertedQuoteChecksItsWholeTotalAndOpensTheNewOrder)
{
    // With VAT the lines come to 726 + 484 = 1210, which is 210 over customer 1's limit of 1000.
    writeDocument(sdkQuote, QStringLiteral("PR1"), {line(10000, "600", "726", "0"), line(20000, "400", "484", "0")});
    TpcEdicionDocumentosVentas *c = open(sdkQuote, QStringLiteral("PR1"));

    // "&No" ends before anything.
    messages.answer(TfwScriptedMessages::option(1));
    // Answer 1 picks the second option, "&No", so neither the credit check nor the process is
    // reached.
    c->ConvertToOrder();
    ASSERT_EQ(messages.optionRequests.size(), 1);
    EXPECT_TRUE(serve.calls.isEmpty());

    // The total of 1210 goes past the limit: cancelling runs nothing.
    messages.answer({TfwScriptedMessages::option(0), TfwScriptedMessages::option(0)});
    // The first answer confirms the conversion and the second cancels the credit question, which
    // leaves by exception and not by a return value.
    EXPECT_THROW(c->ConvertToOrder(), EAbort);
    EXPECT_TRUE(serve.calls.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(card.statusTexts.last(), QString()) << "the status bar is cleared on abandoning";

    // Going on runs the process in mode 1 and opens the order it made.
    card.statusTexts.clear();
    // In the credit question option 0 abandons and option 2 goes on.
    messages.answer({TfwScriptedMessages::option(0), TfwScriptedMessages::option(2)});
    c->ConvertToOrder();
    EXPECT_EQ(serve.calls, QStringList {QStringLiteral("quote 1 PR1 1")});
    // The window gets the document kind 2 and the number PV9, which is the one the process gave
    // back.
    EXPECT_EQ(opened, QStringList {QStringLiteral("TkvVE202|2,PV9")});
    EXPECT_EQ(card.statusTexts, (QStringList {QStringLiteral("Convertiendo en Pedido: PR1"), QString()}));
    EXPECT_EQ(figure(*c, "TotalConIVA"), money("1210"));
    // The requests pile up over the calls: 0 is the refused conversion, 1 and 2 are the
    // confirmation and the credit question of the second attempt.
    const TfwOptionsRequest &question = messages.optionRequests.at(1);
    EXPECT_EQ(question.caption, QStringLiteral("Convertir a Pedido"));
    EXPECT_EQ(question.message, QStringLiteral("¿Confirma el Pedidos de este Presupuesto?"));
    EXPECT_EQ(question.options, (QStringList {QStringLiteral("&Si"), QStringLiteral("&No")}));
    EXPECT_TRUE(messages.optionRequests.at(2).message.contains(QStringLiteral("210")))
        << "the excess over the whole total";

    // A process that fails opens nothing.
    opened.clear();
    // The double still hands back PV9 here, so only the failed result keeps the window closed.
    serve.succeed = false;
    messages.answer({TfwScriptedMessages::option(0), TfwScriptedMessages::option(2)});
    c->ConvertToOrder();
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(SalesDocumentActionsTest, ServingOpensWhatTheProcessMade)
{
    writeDocument(sdkOrder, QStringLiteral("PV1"), {line(10000, "1", "1.21", "0")});
    // Customer 2 has no credit limit, so no credit question gets in the way of serving.
    s_db->exec(QStringLiteral("UPDATE DocumentosVentasCab SET VenCliente = 2, FraCliente = 2"));
    // A single document opens in the window of its type, A or T. Two or more are shown together in
    // one modal list, and none opens nothing.
    const struct {
        QList<TServedDocument> served;
        QStringList windows;
    } cases[] = {
        {{{QStringLiteral("A"), QStringLiteral("AL1")}}, {QStringLiteral("TkvVE302|AL1")}},
        {{{QStringLiteral("T"), QStringLiteral("TR1")}}, {QStringLiteral("TkvPR335|TR1")}},
        {{{QStringLiteral("A"), QStringLiteral("AL1")}, {QStringLiteral("T"), QStringLiteral("TR1")}},
            {QStringLiteral("TkvVE290A|A/AL1,T/TR1|modal")}},
        {{}, {}},
    };
    // The date window's result is the serving date and must reach the process unchanged.
    windowResults[QStringLiteral("TkvVE202c")] = QDate(2024, 2, 1);
    for (const auto &k : cases) {
        TpcEdicionDocumentosVentas *c = open(sdkOrder, QStringLiteral("PV1"));
        serve.calls.clear();
        serve.served = k.served;
        opened.clear();
        card.statusTexts.clear();
        EXPECT_TRUE(c->ServeOrder());
        EXPECT_EQ(serve.calls, QStringList {QStringLiteral("order 1 PV1 2024-02-01")});
        // The date is asked first, and the windows of the documents made come after it.
        EXPECT_EQ(opened, QStringList {QStringLiteral("TkvVE202c|2,PV1|modal")} + k.windows);
        EXPECT_EQ(card.statusTexts.value(0), QStringLiteral("Servir Pedido: PV1"));
        EXPECT_EQ(card.statusTexts.last(), QString());
    }

    // No date: nothing served.
    serve.calls.clear();
    // With no result the date window counts as cancelled, so ServeOrder returns false before it
    // reaches the process.
    windowResults.remove(QStringLiteral("TkvVE202c"));
    TpcEdicionDocumentosVentas *c = open(sdkOrder, QStringLiteral("PV1"));
    EXPECT_FALSE(c->ServeOrder());
    EXPECT_TRUE(serve.calls.isEmpty());
}

TEST_F(SalesDocumentActionsTest, AWebOrderServedGetsItsECommerceState)
{
    writeDocument(sdkOrder, QStringLiteral("PV1"), {line(10000, "1", "1.21", "0")});
    // The order gets series 5, the one the cases compare with the web series, and the customer
    // without a credit limit.
    s_db->exec(QStringLiteral("UPDATE DocumentosVentasCab SET VenCliente = 2, FraCliente = 2, Serie = 5"));
    windowResults[QStringLiteral("TkvVE202c")] = QDate(2024, 2, 1);
    const struct {
        QString database;
        int webSeries;
        // The second case differs from the first only in its web series, 6 against the order's 5,
        // and the third only in its database; either one is enough to keep the state window
        // closed.
        bool stateShown;
    } cases[] = {{QStringLiteral("tienda"), 5, true}, {QStringLiteral("tienda"), 6, false}, {QString(), 5, false}};
    for (const auto &k : cases) {
        eCommerce.settings = {k.database, k.webSeries};
        TpcEdicionDocumentosVentas *c = open(sdkOrder, QStringLiteral("PV1"));
        opened.clear();
        c->ServeOrderAndSync();
        // The key starts with 1 after serving, whereas the card's own command further down passes
        // on the 0 it was given.
        EXPECT_EQ(opened.contains(QStringLiteral("TkvVE202Y|1,PV1|modal")), k.stateShown)
            << opened.join(u' ').toStdString();
    }

    // The order card's own command refuses orders of other series.
    eCommerce.settings = {QStringLiteral("tienda"), 6};
    TpcEdicionDocumentosVentas *c = open(sdkOrder, QStringLiteral("PV1"));
    try {
        // The series compared is the one passed, 5, with the web series 6 set above.
        c->ECommerceOrderState(5, QStringLiteral("PV1"), 0);
        FAIL() << "an order of another series";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Este pedido no pertenece a la serie de ylos"));
    }
    opened.clear();
    card.pendingSaves = card.refreshes = 0;
    // PV1 is stored with series 5 but is accepted with 6, as the command goes by its argument and
    // does not read the series of the order.
    c->ECommerceOrderState(6, QStringLiteral("PV1"), 0);
    EXPECT_EQ(opened, QStringList {QStringLiteral("TkvVE202Y|0,PV1|modal")});
    EXPECT_EQ(card.pendingSaves, 1);
    EXPECT_EQ(card.refreshes, 1);
}

TEST_F(SalesDocumentActionsTest, HistoryAndRollBackAskOnlyInTheirState)
{
    // Passing to history asks only in state 0 and rolling back only in state 1. In the other state
    // nothing is asked and the state stays, and "No" leaves it too.
    const struct {
        int estado;
        bool rollBack;
        bool yes;
        int asked;
        int estadoAfter;
    } cases[] = {
        {0, false, true, 1, 1},
        {0, false, false, 1, 0},
        {1, false, true, 0, 1},
        {1, true, true, 1, 0},
        {0, true, true, 0, 0},
    };
    for (const auto &k : cases) {
        writeDocument(sdkOrder, QStringLiteral("PV1"), {line(10000, "1", "1.21", "0")}, k.estado);
        TpcEdicionDocumentosVentas *c = open(sdkOrder, QStringLiteral("PV1"));
        messages.messages.clear();
        // An answer is queued only when a question is expected; an unused one would be taken by
        // the next case.
        if (k.asked)
            messages.answer(TfwScriptedMessages::result(k.yes ? mrYes : mrNo));
        k.rollBack ? c->RollBack() : c->PassToHistory();
        // This must stop the test on failure, because the text of the first message is read next.
        ASSERT_EQ(messages.messages.size(), k.asked) << k.estado << k.rollBack;
        if (k.asked) {
            EXPECT_EQ(messages.messages.first().text,
                k.rollBack ? QStringLiteral("¿Confirma Retroceso?") : QStringLiteral("¿Confirma el paso a Histórico?"));
        }
        // Both the stored row and the open record are checked, since the controller has to show
        // the new state without being opened again.
        EXPECT_EQ(estadoOf(sdkOrder, QStringLiteral("PV1")), k.estadoAfter);
        EXPECT_EQ(c->Cab->Estado->AsInteger(), k.estadoAfter);
        // The permission to change a document in history must be withdrawn afterwards, whether or
        // not the change took place; left on, it would let later edits through.
        EXPECT_FALSE(c->Guarded(TSalesGuard::PermitirCambioHistorico));
    }
}

TEST_F(SalesDocumentActionsTest, OrderOnlyLineActions)
{
    writeDocument(sdkQuote, QStringLiteral("PR1"), {line(10000, "1", "1.21", "0")});
    writeDocument(sdkOrder, QStringLiteral("PV1"), {line(10000, "1", "1.21", "0"), line(20000, "1", "1.21", "0")});
    s_db->exec(QStringLiteral("UPDATE DocumentosVentasLin SET NumeroOP = 'OP7', PedidoCompraNumero = 'PC3' "
                              "WHERE TipoDoc = 1 OR Linea = 10000"));

    // On a quote they do nothing at all.
    TpcEdicionDocumentosVentas *quote = open(sdkQuote, QStringLiteral("PR1"));
    quote->ProductionOrderAction();
    quote->CreatePurchaseOrder();
    quote->PurchaseOrderLink();
    // A click on the field's button runs the same code as a user's click, so the handler has to
    // check the kind as well.
    FieldAnnexOf(quote->Lin->NumeroOP)->ButtonClick();
    EXPECT_FALSE(quote->ServeOrder());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(card.pendingSaves, 0);

    TpcEdicionDocumentosVentas *c = open(sdkOrder, QStringLiteral("PV1"));
    card.onRefresh = [c] { c->Refresh(); };
    // A line with its production and purchase orders shows them.
    FieldAnnexOf(c->Lin->NumeroOP)->ButtonClick();
    FieldAnnexOf(c->Lin->PedidoCompraNumero)->ButtonClick();
    // The production order opens as a modal window and the purchase order as a normal one, with
    // its kind and number as key.
    EXPECT_EQ(opened, (QStringList {QStringLiteral("TkvPR550|OP7|modal"), QStringLiteral("TkvPV202|2,PC3")}));

    // One without makes them, and comes back to its line.
    opened.clear();
    ASSERT_TRUE(c->Lin->DataSet()->Locate(QStringLiteral("Linea"), 20000));
    c->ProductionOrderAction();
    // The key is the order, the line and its warehouse; the purchase order window below gets the
    // product in place of the warehouse.
    EXPECT_EQ(opened, QStringList {QStringLiteral("TkvVE202OP|PV1,20000,Central|modal")});
    EXPECT_EQ(c->Lin->Linea->AsInteger(), 20000);

    opened.clear();
    // The window that makes the purchase order returns its number, and the controller then opens
    // that order.
    windowResults[QStringLiteral("TkvVE202OPC")] = QStringLiteral("PC8");
    c->PurchaseOrderLink();
    EXPECT_EQ(
        opened, (QStringList {QStringLiteral("TkvVE202OPC|PV1,20000,P001|modal"), QStringLiteral("TkvPV202|2,PC8")}));
    EXPECT_EQ(c->Lin->Linea->AsInteger(), 20000);

    // Nothing to buy for a quantity of 0 or less.
    opened.clear();
    c->Lin->Edit();
    c->Lin->Cantidad->setAsCurrency(Currency());
    // Posting a quantity of 0 asks for confirmation. The handler is global, so it is installed for
    // this one Post and removed right after.
    SetFieldConfirmation([](const QString &, int) { return true; }); // OK to "es 0"
    c->Lin->Post();
    SetFieldConfirmation({});
    try {
        // The refusal is an exception raised before a window opens, so the list of opened windows
        // stays empty.
        c->CreatePurchaseOrder();
        FAIL() << "a purchase order for nothing";
    } catch (const EStop &e) {
        EXPECT_EQ(
            e.message(), QStringLiteral("No es posible crear un Pedido de Compra si la cantidad es negativa o zero"));
    }
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(SalesDocumentActionsTest, LinkedDocumentsPrintingAndDeliveryNotes)
{
    writeDocument(sdkQuote, QStringLiteral("PR1"), {line(10000, "1", "1.21", "0")});
    writeDocument(sdkOrder, QStringLiteral("PV1"), {line(10000, "1", "1.21", "0")});
    writeDocument(sdkOrder, QStringLiteral("PV2"), {line(10000, "1", "1.21", "0")});
    // The quote and the order point at each other. The CASE has no ELSE, so PV2 gets null and its
    // call below opens nothing.
    s_db->exec(QStringLiteral("UPDATE DocumentosVentasCab SET PresupuestoOrigen = CASE Numero WHEN 'PR1' THEN 'PV1' "
                              "WHEN 'PV1' THEN 'PR1' END"));
    TpcEdicionDocumentosVentas *quote = open(sdkQuote, QStringLiteral("PR1"));
    TpcEdicionDocumentosVentas *order = open(sdkOrder, QStringLiteral("PV1"));
    FieldAnnexOf(quote->Cab->PresupuestoOrigen)->ButtonClick();
    order->ShowLinkedDocument();
    open(sdkOrder, QStringLiteral("PV2"))->ShowLinkedDocument();
    // The linked document is of the opposite kind: the quote leads to the order window with kind
    // 2, and the order to the quote window with kind 1.
    EXPECT_EQ(opened, (QStringList {QStringLiteral("TkvVE202|2,PV1"), QStringLiteral("TkvVE102|1,PR1")}));

    // Printing refreshes only when the options window was accepted.
    opened.clear();
    // No result is set for the quote's window, so this printing counts as cancelled.
    quote->PrintQuote();
    windowResults[QStringLiteral("TkvVE202B")] = true;
    // Cleared here so that the single empty text at the end belongs to the order and not to the
    // quote.
    card.statusTexts.clear();
    order->PrintOrder();
    order->ShowOrderDeliveryNotes();
    EXPECT_EQ(opened,
        (QStringList {QStringLiteral("TkvVE102B|1,1,PR1|modal"), QStringLiteral("TkvVE202B|1,1,PV1|modal"),
            QStringLiteral("TkvVE202K|2,PV1|modal")}));
    EXPECT_EQ(card.statusTexts, QStringList {QString()});
}

TEST_F(SalesDocumentActionsTest, AReceiptOnAccountIsStoredEvenInHistory)
{
    // The order is in state 1, history, where the receipt is still to be stored without changing
    // that state.
    writeDocument(sdkOrder, QStringLiteral("PV1"), {line(10000, "1", "1.21", "0")}, 1);
    TpcEdicionDocumentosVentas *c = open(sdkOrder, QStringLiteral("PV1"));
    receipt.result = 0;
    FieldAnnexOf(c->Cab->ReciboACuenta)->ButtonClick();
    // These are the company, the origin, the present receipt 0, the account, the customer, the
    // document's date and its number.
    EXPECT_EQ(receipt.calls, QStringList {QStringLiteral("1 Pedido 0 4300001 1 2024-01-15 PV1")});
    EXPECT_EQ(c->Cab->State(), DataSetState::Browse) << "the same receipt stores nothing";

    receipt.result = 55;
    c->EditReceiptOnAccount();
    // CountOf reads the cell with toInt, which gives 0 for text with decimals, hence the cast to
    // integer.
    EXPECT_EQ(
        CountOf(*s_db,
            QStringLiteral("SELECT CAST(ReciboACuenta AS integer) FROM DocumentosVentasCab WHERE Numero = 'PV1'")),
        55);
    EXPECT_EQ(estadoOf(sdkOrder, QStringLiteral("PV1")), 1);
    // Pending edits are saved before each run, including the first one, which stored nothing.
    EXPECT_EQ(card.pendingSaves, 2);
}

TEST_F(SalesDocumentActionsTest, KitComponentsUpdateTheLine)
{
    // Without a product the line has no kit, so the controller answers with a message and opens no
    // window.
    test::FxSalesLine free = line(20000, "1", "1.21", "0");
    free.producto.clear();
    writeDocument(sdkOrder, QStringLiteral("PV1"), {line(10000, "10", "12.1", "4"), free});
    TKitSummary kit;
    kit.Componentes = 3;
    kit.Importe = money("30");
    kit.Coste = money("12");
    kit.PesoBruto = 2.5;
    kit.PesoNeto = 2;
    kit.Volumen = 0.1;
    // The summary travels as the window's result, just as the real window would return it.
    windowResults[QStringLiteral("TkvVE202D")] = kit.ToVariant();

    TpcEdicionDocumentosVentas *c = open(sdkOrder, QStringLiteral("PV1"));
    ASSERT_TRUE(c->Lin->DataSet()->Locate(QStringLiteral("Linea"), 20000));
    c->EditKitComponents();
    EXPECT_EQ(
        messages.texts(), QStringList {QStringLiteral("Esta opción solo es posible en líneas con código de Producto")});
    EXPECT_TRUE(opened.isEmpty());

    // "No" to the prices still brings the weights.
    ASSERT_TRUE(c->Lin->DataSet()->Locate(QStringLiteral("Linea"), 10000));
    // The question is only about prices. The price stays at 10 after "No", but weights and volume
    // are stored in either case.
    messages.answer(TfwScriptedMessages::result(mrNo));
    c->EditKitComponents();
    EXPECT_EQ(opened, QStringList {QStringLiteral("TkvVE202D|2,PV1,10000,true|modal")});
    EXPECT_EQ(messages.texts().last(), QStringLiteral("¿Actualizar Precios en la Línea?"));
    EXPECT_EQ(c->Lin->PrecioVenta->AsCurrency(), money("10"));
    EXPECT_DOUBLE_EQ(c->Lin->PesoBruto->AsFloat(), 2.5);
    EXPECT_DOUBLE_EQ(c->Lin->Volumen->AsFloat(), 0.1);

    messages.answer(TfwScriptedMessages::result(mrYes));
    c->EditKitComponents();
    // After "Yes" the price and cost are those of the components, 30 and 12, and the line has been
    // posted.
    EXPECT_EQ(c->Lin->PrecioVenta->AsCurrency(), money("30"));
    EXPECT_EQ(c->Lin->PrecioCosteDL->AsCurrency(), money("12"));
    EXPECT_EQ(c->Lin->State(), DataSetState::Browse);

    // The same figures ask nothing more.
    const int asked = int(messages.messages.size());
    // The line now matches the kit's 30 and 12, so asking again would change nothing and the
    // number of messages must stay the same.
    c->EditKitComponents();
    EXPECT_EQ(messages.messages.size(), asked);
}

TEST_F(SalesDocumentActionsTest, APasteWithoutThePriceRightKeepsTheLinesPrices)
{
    writeDocument(sdkOrder, QStringLiteral("PV1"), {});
    // One row with tabs between its cells, in the order of the saved column list: description,
    // quantity 3, price 99 and discount 50.
    const QString cells = QStringLiteral("Tornillo\t3\t99\t50\r\n");
    for (const bool mayChangePrices : {false, true}) {
        TSalesDocumentEnvironment env = TestEnvironment();
        env.Rights.PermisoCambiarPrecios = mayChangePrices;
        TpcEdicionDocumentosVentas *c = open(sdkOrder, QStringLiteral("PV1"), env);
        numberPastedLines(c, QStringLiteral("PV1"));
        card.pasteRequests.clear();
        card.userValues[QStringLiteral("ExcelColumns")] = QStringLiteral("Descripcion;Cantidad;PrecioVenta;DtoLinea1");
        // Does the paste with the real PasteRows, so the ignored columns have their effect. The
        // list it hands back ends in a semicolon, unlike the saved one, which shows that the
        // controller stores what the dialog returned.
        card.onPaste = [&cells](documents::TSpreadsheetPasteRequest &request) {
            PasteRows(*request.Target, request.PastedColumns, cells, request.IgnoredColumns);
            request.PastedColumns = QStringLiteral("Descripcion;Cantidad;PrecioVenta;DtoLinea1;");
            return true;
        };
        c->PasteFromSpreadsheet();
        ASSERT_EQ(card.pasteRequests.size(), 1);
        // The card keeps its copy of the request before onPaste runs, so this is what the
        // controller asked and not what the dialog changed.
        const documents::TSpreadsheetPasteRequest &asked = card.pasteRequests.first();
        EXPECT_EQ(asked.DefaultColumns, QStringLiteral("Producto;Descripcion;Cantidad;PrecioVenta;DtoLinea1"));
        EXPECT_EQ(asked.Target, c->Lin->DataSet());
        // Without the right the saved list contains columns that are ignored, such as the price;
        // with it none is.
        EXPECT_EQ(PasteIgnoredColumns(asked.PastedColumns, asked.IgnoredColumns).isEmpty(), mayChangePrices);
        EXPECT_EQ(asked.IgnoredColumns.contains(QStringLiteral("PrecioCosteDL")), !mayChangePrices);
        EXPECT_EQ(asked.IgnoredNote.isEmpty(), mayChangePrices) << "the paste's incidences say why";
        EXPECT_EQ(card.userValues.value(QStringLiteral("ExcelColumns")),
            QStringLiteral("Descripcion;Cantidad;PrecioVenta;DtoLinea1;"));

        c->Lin->Last();
        EXPECT_EQ(c->Lin->Descripcion->AsString(), QStringLiteral("Tornillo"));
        EXPECT_EQ(c->Lin->Cantidad->AsCurrency(), money("3"));
        // Checked in both directions: with the right the line must have the 99 of the cells, and
        // without it any other price will do.
        EXPECT_EQ(c->Lin->PrecioVenta->AsCurrency() == money("99"), mayChangePrices);
        EXPECT_EQ(c->Lin->DtoLinea1->AsCurrency() == money("50"), mayChangePrices);
        // The next round pastes into the same order under the same line number 10000.
        s_db->exec(QStringLiteral("DELETE FROM DocumentosVentasLin"));
    }

    // Cancelled keeps the saved list; a document in history pastes nothing.
    TpcEdicionDocumentosVentas *c = open(sdkOrder, QStringLiteral("PV1"));
    // Without a handler the card answers false, as a cancelled dialog does, and nothing may be
    // written to the user's values.
    card.onPaste = nullptr;
    card.userValues.clear();
    c->PasteFromSpreadsheet();
    EXPECT_TRUE(card.userValues.isEmpty());
    s_db->exec(QStringLiteral("UPDATE DocumentosVentasCab SET Estado = 1"));
    card.pasteRequests.clear();
    // The order is opened again after the UPDATE, so that the controller sees state 1 and never
    // gets to the dialog.
    open(sdkOrder, QStringLiteral("PV1"))->PasteFromSpreadsheet();
    EXPECT_TRUE(card.pasteRequests.isEmpty());
}

// A pasted product line of a user without the price right is priced by its
// product's rules, whatever the cells said; with the right the cells hold.
TEST_F(SalesDocumentActionsTest, APastedProductWithoutThePriceRightTakesTheResolversPrice)
{
    // The tariff of 10 differs from the 99 in the cells, so the stored price tells where it came
    // from.
    test::FxProduct product;
    product.code = QStringLiteral("P010");
    product.salesPrice = QStringLiteral("10");
    test::writeProduct(*s_db, product);
    writeDocument(sdkOrder, QStringLiteral("PV2"), {});
    const struct {
        bool mayChangePrices;
        const char *precio, *dto;
    } cases[] = {{false, "10", "0"}, {true, "99", "50"}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.mayChangePrices);
        TSalesDocumentEnvironment env = TestEnvironment();
        env.Rights.PermisoCambiarPrecios = k.mayChangePrices;
        TpcEdicionDocumentosVentas *c = open(sdkOrder, QStringLiteral("PV2"), env);
        numberPastedLines(c, QStringLiteral("PV2"));
        // The product comes first in the list, so its rules have priced the line by the time the
        // cells for price and discount are reached.
        card.userValues[QStringLiteral("ExcelColumns")] = QStringLiteral("Producto;Cantidad;PrecioVenta;DtoLinea1");
        card.onPaste = [](documents::TSpreadsheetPasteRequest &request) {
            PasteRows(
                *request.Target, request.PastedColumns, QStringLiteral("P010\t3\t99\t50\r\n"), request.IgnoredColumns);
            return true;
        };
        c->PasteFromSpreadsheet();
        // The casts to float8 drop trailing zeros, so a quantity stored with decimals still reads
        // as 3.
        EXPECT_EQ(testsupport::QueryRows(s_db->connection(),
                      QStringLiteral("SELECT Producto || '|' || Cantidad::float8 || '|' || PrecioVenta::float8 || '|'"
                                     " || DtoLinea1::float8 FROM DocumentosVentasLin WHERE Numero = 'PV2'")),
            QStringList {QStringLiteral("P010|3|%1|%2").arg(QLatin1String(k.precio), QLatin1String(k.dto))});
        s_db->exec(QStringLiteral("DELETE FROM DocumentosVentasLin"));
    }
    card.onPaste = nullptr;
    // SetUp does not clear Productos, so the test removes its own product.
    s_db->exec(QStringLiteral("DELETE FROM Productos WHERE Codigo = 'P010'"));
}

TEST_F(SalesDocumentActionsTest, TheCustomerMenu)
{
    writeDocument(sdkOrder, QStringLiteral("PV1"), {line(10000, "1", "1.21", "0")});
    TpcEdicionDocumentosVentas *c = open(sdkOrder, QStringLiteral("PV1"));
    const QList<TSalesMenuItem> menu = c->MenuCliente();
    QStringList captions;
    for (const TSalesMenuItem &item : menu)
        captions << item.Caption;
    EXPECT_EQ(captions,
        (QStringList {"Ficha", "Explorar", "-", "Extracto", "-", "Estadísticas", "-", "Consumo", "Histórico"}));
    EXPECT_TRUE(menu.first().Default);
    // Separators have no action and must be skipped. "Consumo" is left out because its handler is
    // set only further down.
    for (const TSalesMenuItem &item : menu)
        if (item.Action && item.Caption != QStringLiteral("Consumo"))
            item.Action();
    EXPECT_EQ(opened,
        (QStringList {QStringLiteral("TkvVE002|1"), QStringLiteral("TkvVE015|1"), QStringLiteral("TkvLDG531D|4300001"),
            QStringLiteral("TkvVE002E|1|modal"), QStringLiteral("TkvVE002H|1")}));

    // "Consumo" belongs to the line entry rules; a customer without account has no statement.
    int consumed = 0;
    c->CustomerConsumption = [&consumed] { ++consumed; };
    // Positions count the separators, so "Consumo" is 7 and "Extracto" is 3; a new item before
    // them moves both.
    c->MenuCliente().at(7).Action();
    EXPECT_EQ(consumed, 1);
    s_db->exec(QStringLiteral("UPDATE Clientes SET CuentaContable = NULL"));
    opened.clear();
    // The order was opened before the account was removed, so the account has to be read afresh
    // and not taken from what was loaded then.
    c->MenuCliente().at(3).Action();
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(SalesDocumentActionsTest, TheTaxIdButtonAsksTheAgencyWhenTheTaxAreaIsThere)
{
    QStringList checked;
    const TaxIdVerifier recording = [&checked](int kind, const QString &taxId, const QString &name, bool offerRename) {
        checked << QString::number(kind) + u'|' + taxId + u'|' + name + u'|' + QString::number(offerRename);
        return false;
    };
    // Whether the field gets a button is decided when the controller is built: this one is built
    // with a verifier registered, the next one without.
    MasterDataServices::Replace(&TMasterDataServices::taxIdVerifier, recording, "taxIdVerifier");
    TpcEdicionDocumentosVentas *c = controller(sdkOrder);
    MasterDataServices::Replace(&TMasterDataServices::taxIdVerifier, {}, "taxIdVerifier");
    TpcEdicionDocumentosVentas *without = controller(sdkOrder);
    EXPECT_FALSE(FieldAnnexOf(without->Cab->NIF)->OnButtonClick);

    // The verifier is registered again before the click, as the first controller was built while
    // it was there and is now to use it.
    MasterDataServices::Replace(&TMasterDataServices::taxIdVerifier, recording, "taxIdVerifier");
    c->Cab->OpenAndAppend();
    // The new document has no tax number yet, so the click must not reach the verifier.
    FieldAnnexOf(c->Cab->NIF)->ButtonClick();
    EXPECT_TRUE(checked.isEmpty()) << "nothing to check";
    c->Cab->NIF->setAsString(QStringLiteral("B12345674"));
    // The trailing space is deliberate: the verifier must receive the name trimmed.
    c->Cab->VenNombre->setAsString(QStringLiteral("ACME "));
    c->Cab->TipoNIF->setAsInteger(2);
    FieldAnnexOf(c->Cab->NIF)->ButtonClick();
    // The verifier refers to a local list and TearDown does not restore this service, so it has to
    // be removed before the test ends.
    MasterDataServices::Replace(&TMasterDataServices::taxIdVerifier, {}, "taxIdVerifier");
    // The record holds the TipoNIF of 2, the number, the trimmed name and 0 for not offering a
    // rename.
    EXPECT_EQ(checked, QStringList {QStringLiteral("2|B12345674|ACME|0")});
}

} // namespace
} // namespace talvo::sales
