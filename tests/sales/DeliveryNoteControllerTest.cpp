// The delivery-note editing controller without a screen: numbering and the
// counter-sale customer, a product line checked against stock and moving it
// once, the refusals of the note's states, refresh and re-pricing, the
// credit-note series warning, the rights of roll-back and series change, and
// the counter sale through the cash desk.
#include <gtest/gtest.h>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwServices.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/DeliveryNoteServices.h"
#include "sales/SalesServices.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/kvAlbaranesVentas.h"
#include "shell/core/CompanyParameters.h"
#include "stock/StockServices.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/sales/SalesControllerSupport.h"
#include "tests/support/AreaServiceScope.h"
#include "tests/support/CurrencyLiteral.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/StockMirror.h"
#include "tests/support/Unowned.h"

namespace talvo::sales {
namespace {

using dataset::DataSetState;
using testsupport::C;

// Customer 1 and the counter-sale customer 99; P001 sells at 10 and has 5
// units in "Central".
const char *const kNoteFixture
    = "INSERT INTO Clientes (Empresa, Codigo, Nombre) VALUES (1, 1, 'Cliente Uno'), (1, 99, 'Contado');"
      "INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) VALUES (1, 'GENERAL', 21, 5.2), (1, 'REDUCIDO', 10, 1.4);"
      "INSERT INTO Almacenes (Empresa, Codigo, Descripcion) VALUES (1, 'Central', 'Central')";

// The code of 'Contado' in kNoteFixture; noteSettings() passes it on as the counter-sale customer,
// so the two must agree.
constexpr int kCounterCustomer = 99;

// The cash desk as the counter sale sees it, recording what it was asked.
class FakeCashDesk final : public ISalesCashDeskOwner {
public:
    void CheckUser(const QString &caja) override { checkedUsers << caja; }
    // found is filled even when exists is false, so the caller must go by the result.
    bool FindDesk(const QString &codigo, TSalesCashDesk &found) override
    {
        asked << codigo;
        found = desk;
        return exists;
    }
    QList<TSalesPaymentMethod> PaymentMethods() override { return methods; }
    // Hands out the amounts and the answer set by the test. total is recorded and not compared
    // with the amounts, and out is filled on a refusal too, which lets a test see that a cancelled
    // payment is ignored.
    bool CollectPayment(
        const QString &caption, const QList<TSalesPaymentMethod> &, Currency total, QList<Currency> &out) override
    {
        captions << caption;
        totals << total;
        out = amounts;
        return accept;
    }

    // FindDesk gives this desk back for whatever code it is asked; its drawer is active on the
    // device "Tickets".
    TSalesCashDesk desk {.Codigo = QStringLiteral("TIENDA"),
        .CajonActivo = true,
        .DispositivoCajon = QStringLiteral("Tickets"),
        .CuentaCaja = QStringLiteral("57000001"),
        .Contabilizar = true};
    bool exists = true;
    bool accept = true;
    // The amounts below pair with these methods by position: 10 in cash, 14.2 by card and 0 by
    // voucher, so one method is there without a payment.
    QList<TSalesPaymentMethod> methods {{QStringLiteral("EF"), QStringLiteral("Efectivo"), 0},
        {QStringLiteral("TJ"), QStringLiteral("Tarjeta"), 1}, {QStringLiteral("VL"), QStringLiteral("Vale"), 2}};
    QList<Currency> amounts {C("10"), C("14.2"), C("0")};
    // drawers is filled by the OpenDrawer function that SetUp installs, the other lists by the
    // methods above, in the order of the calls.
    QStringList checkedUsers, asked, captions, drawers;
    QList<Currency> totals;
};

// Plays the invoicing owner and its two dialogs. It writes nothing to the database: a test sets
// factura and answer beforehand and reads afterwards what the controller passed.
class FakeSeriesDialog final : public ISalesDeliveryInvoicing {
public:
    // An empty factura, the default, makes the invoicing fail. The cash record is copied as it
    // stands at the call, so later changes by the controller don't show.
    bool Invoice(int, const QString &numAlbaran, const QDate &fecha, TcxRegistroCaja &registro, bool contabilizar,
        QString &numFactura) override
    {
        invoiced << numAlbaran;
        dates << fecha;
        records << registro;
        posting << contabilizar;
        numFactura = factura;
        return !factura.isEmpty();
    }
    QString factura;
    QStringList invoiced;
    QList<QDate> dates;
    QList<TcxRegistroCaja> records;
    QList<bool> posting;
    // Runs the collection at once, as if the user had chosen to pay at the desk. collected needs
    // both the controller's yes and a record marked as gone through the desk.
    bool InvoiceDialog(
        int, const QString &numAlbaran, bool posMode, const std::function<bool(TcxRegistroCaja &)> &collect) override
    {
        dialogNotes << numAlbaran + (posMode ? QStringLiteral(" TPV") : QString());
        TcxRegistroCaja registro;
        collected = collect(registro) && registro.PasarPorCaja;
        return true;
    }
    QStringList dialogNotes;
    bool collected = false;
    // An answer of 0 stands for a dialog closed without a choice; offered keeps the series the
    // controller came with.
    bool ChooseSeries(const QString &, int current, int &chosen) override
    {
        offered << current;
        chosen = answer;
        return answer != 0;
    }
    int answer = 0;
    QList<int> offered;
};

// The invoicing owner whose dialog accepts today's date outside the cash
// desk and hands it to the controller's invoicing; each invoicing records
// what `onInvoice` reads of the note as it is stored then.
class RecordingInvoicing final : public ISalesDeliveryInvoicing {
public:
    // onInvoice is called at the moment of invoicing, so it sees the tables as they are then. The
    // guard is needed because calling an empty std::function throws.
    bool Invoice(int, const QString &numAlbaran, const QDate &, TcxRegistroCaja &, bool, QString &numFactura) override
    {
        invoiced << numAlbaran;
        stored << (onInvoice ? onInvoice() : QString());
        numFactura = factura;
        return !factura.isEmpty();
    }
    bool InvoiceDialog(int, const QString &, bool, const std::function<bool(TcxRegistroCaja &)> &) override
    {
        ADD_FAILURE() << "the controller asks through AskAndInvoice";
        return false;
    }
    // The collection function is left uncalled; the result is the invoicing's own.
    bool AskAndInvoice(int, const QString &, bool, const std::function<bool(TcxRegistroCaja &)> &,
        const std::function<bool(const QDate &, TcxRegistroCaja &)> &invoice) override
    {
        TcxRegistroCaja registro;
        return invoice(QDate::currentDate(), registro);
    }
    bool ChooseSeries(const QString &, int, int &) override { return false; }

    std::function<QString()> onInvoice;
    QString factura = QStringLiteral("T000001");
    QStringList invoiced, stored;
};

// The point of sale and its customer display, recording what they were asked.
class FakePointOfSale final : public ISalesPointOfSale, public ISalesCustomerDisplay {
public:
    // The controller reads the settings while it is created, so a test must set them before
    // calling controller().
    TPointOfSaleSettings LoadSettings() override { return settings; }
    void PrintSimplifiedInvoice(const QString &numFactura) override { printed << numFactura; }
    void Activate(bool on) override { shown << (on ? QStringLiteral("on") : QStringLiteral("off")); }
    void ShowWelcome() override { shown << QStringLiteral("welcome"); }
    void ShowLines(const QString &descripcion, const QString &importe) override
    {
        shown << descripcion + QStringLiteral(" ") + importe;
    }
    // The text is that of Currency::toString, with four decimals: 12.1 shows as "total 12.1000".
    void ShowTotal(Currency total) override { shown << QStringLiteral("total ") + total.toString(); }
    void Close() override { shown << QStringLiteral("closed"); }

    TPointOfSaleSettings settings;
    // One object serves both interfaces, so shown is a single log of the display in call order and
    // last() is the latest text.
    QStringList printed, shown;
};

// The fixture gives the controller a real database and fakes for the rest: card, desk, invoicing,
// point of sale and messages. Typically a test stores a note with openNote() or a sibling, drives
// the controller's data sets or commands, then checks the tables, the fakes' logs and, through
// mirror(), the stock movements.
class DeliveryNoteControllerTest : public test::DataConnectionTest<DeliveryNoteControllerTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("sales_delivery_controller"), QString::fromUtf8(kNoteFixture));
        test::FxProduct product;
        product.name = QStringLiteral("Producto P001");
        product.salesPrice = QStringLiteral("10");
        test::writeProduct(*s_db, product);
        // The same struct goes on as P002, so it keeps the price of 10.
        product.code = QStringLiteral("P002");
        product.name = QStringLiteral("Producto P002");
        test::writeProduct(*s_db, product);
    }

    void SetUp() override
    {
        test::DataConnectionTest<DeliveryNoteControllerTest>::SetUp();
        // The products and VAT types of the suite stay. The one movement, of Origen 0, puts 5
        // units of P001 in "Central"; movements made by delivery notes have Origen 5, so the
        // counts below leave this one out. Without counters, a test starts its numbering afresh.
        s_db->exec(QStringLiteral("DELETE FROM AlbaranesVentasLin; DELETE FROM AlbaranesVentasCab;"
                                  " DELETE FROM Contadores; DELETE FROM Movimientos; DELETE FROM ProductosStocks;"
                                  " INSERT INTO Movimientos (Empresa, Fecha, Tipo, Origen, Producto, Almacen,"
                                  " Unidades, Cantidad, PrecioNeto) VALUES (1, '2024-01-02', 0, 0, 'P001', 'Central',"
                                  " 5, 5, 4)"));
        // The fakes are members of the fixture, so they are lent and not given away. Replace
        // returns the services in force, kept for TearDown.
        m_previous = SalesServices::Replace(&TSalesServices::deliveryNotes,
            {.Display = test::Unowned<ISalesCustomerDisplay>(&pos),
                .PointOfSale = test::Unowned<ISalesPointOfSale>(&pos),
                .CashDesk = test::Unowned(&desk),
                .Invoicing = test::Unowned(&dialogs),
                .OpenDrawer = [this](const QString &device) { desk.drawers << device; }},
            "deliveryNotes");
    }

    void TearDown() override
    {
        SalesServices::Replace(&TSalesServices::deliveryNotes, m_previous, "deliveryNotes");
        test::DataConnectionTest<DeliveryNoteControllerTest>::TearDown();
    }

    static TDeliveryNoteSettings noteSettings()
    {
        // Series 5 is E and series 3 is C in the messages the tests compare.
        return {.SerieTPV = 5, .SerieAbonos = 3, .TPVClienteContado = kCounterCustomer};
    }

    // The controller is created with m_owner as its owner and the tests don't delete it; a test
    // may have several at once. The ask and the card are set before a document is opened, as
    // questions and refusals go through them.
    TpcEdicionAlbaranesVentas *controller(
        const TSalesDocumentEnvironment &env = TestEnvironment(), const TDeliveryNoteSettings &s = noteSettings())
    {
        auto *c = new TpcEdicionAlbaranesVentas(m_owner.get(), m_conn.get(), env, s);
        c->SetAsk(WindowAsk());
        c->Card = &card;
        return c;
    }

    // The stored note `numero` of customer 1 with `lines`, opened.
    TpcEdicionAlbaranesVentas *openNote(const QString &numero, const QList<test::FxSalesLine> &lines = {},
        int serie = 1, int estado = 0, const TSalesDocumentEnvironment &env = TestEnvironment())
    {
        // A test may write the same number again for another state: the stored note is replaced,
        // and its line count stays at 1.
        test::FxSalesHeader h;
        h.numero = numero;
        h.serie = serie;
        h.estado = estado;
        test::writeSalesDocument(*s_db, h, lines);
        TpcEdicionAlbaranesVentas *c = controller(env);
        c->OpenDocument(numero);
        return c;
    }

    // The note "N1" of one line, invoiced in A000001 of a company whose
    // settings are loaded, with the roll-back right; `meanwhile` runs on the
    // tables before the controller reads the note again.
    TpcEdicionAlbaranesVentas *openInvoicedNote(const QString &meanwhile = QString())
    {
        // The loaded settings outlive the controller, so the tests that call this end with
        // ClearCompanySettings().
        test::FxMasterCompany company;
        test::writeCompany(*s_db, company);
        ReloadCompanySettings(m_conn.get());
        // Invoices, their links to notes and their bills aren't cleared by SetUp.
        s_db->exec(QStringLiteral("DELETE FROM FacturasVentas; DELETE FROM FacturasVentasAlba; DELETE FROM Efectos"));
        test::writeInvoiceCounter(*s_db, 1, QStringLiteral("A000001"), QDate(2024, 1, 15));
        TpcEdicionAlbaranesVentas *c = openNote(QStringLiteral("N1"), {LineOf(10000)}, 1, 2, withRights());
        test::FxInvoiced f;
        f.albaranes = {QStringLiteral("N1")};
        test::writeInvoiced(*s_db, f);
        // No WHERE is needed, as N1 is the one note in the table.
        s_db->exec(QStringLiteral("UPDATE AlbaranesVentasCab SET NumFactura = 'A000001'"));
        if (!meanwhile.isEmpty())
            s_db->exec(meanwhile);
        // The controller opened N1 before the invoice existed and still holds the old header;
        // meanwhile has also run by now.
        c->Refresh();
        return c;
    }

    // The counter sale "E1" of series E (one line of 12.10 with VAT), open
    // in point-of-sale mode.
    TpcEdicionAlbaranesVentas *openCounterSale(const TDeliveryNoteSettings &s)
    {
        test::FxSalesHeader h;
        h.numero = QStringLiteral("E1");
        h.serie = 5;
        test::writeSalesDocument(*s_db, h, {LineOf(10000)});
        TpcEdicionAlbaranesVentas *c = controller(TestEnvironment(), s);
        c->SetPOSMode(true);
        c->OpenDocument(h.numero);
        return c;
    }

    static TSalesDocumentEnvironment withRights()
    {
        TSalesDocumentEnvironment env = TestEnvironment();
        env.Rights.PermisoRetroceder = true;
        env.Rights.PermisoCambiarSerie = true;
        return env;
    }

    // Runs a query that gives one number, so the tests also use it to read a state or a quantity
    // and not just to count.
    int countOf(const QString &sql) { return CountOf(*s_db, sql); }
    // An empty list means that the movements of Origen 5 agree with the stored note lines.
    QStringList mirror()
    {
        return test::StockMirrorDifferences(
            s_db->connection(), QStringLiteral("5"), test::DeliveryNoteMovementMirror());
    }

    TfwScriptedMessages messages;
    FakeSalesCard card;
    FakeCashDesk desk;
    FakeSeriesDialog dialogs;
    FakePointOfSale pos;

private:
    TDeliveryNoteServices m_previous;
};

TEST_F(DeliveryNoteControllerTest, ShapeAndFigures)
{
    TpcEdicionAlbaranesVentas *c = controller();
    EXPECT_EQ(c->Cab, c->AlbaranesVentasCab);
    EXPECT_EQ(c->Lin, c->AlbaranesVentasLin);
    // The lines data set hangs from the header's, so it follows the note that is open.
    EXPECT_EQ(c->Lin->MasterDataSet(), c->Cab->DataSet());
    // The products member is made on first use: Products() creates it and HasMember then finds it.
    EXPECT_FALSE(c->HasMember(QStringLiteral("Productos")));
    EXPECT_NE(c->Products(), nullptr);
    EXPECT_TRUE(c->HasMember(QStringLiteral("Productos")));
    for (const char *name : {"SumaImportes", "SumaSuplidos", "ImporteIVA", "TotalAlbaranConIVA", "CosteTotal",
             "MargenTotal", "BeneficioTotal"})
        EXPECT_NE(c->Variables->FindField(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_FALSE(c->MenuCliente().isEmpty());
    EXPECT_EQ(c->MenuProducto().first().Caption, QStringLiteral("Ficha"));
}

TEST_F(DeliveryNoteControllerTest, NewNoteTakesCounterNineAndTheCounterCustomer)
{
    TpcEdicionAlbaranesVentas *c = controller();
    c->Cab->OpenAndAppend();
    EXPECT_EQ(c->Cab->Serie->AsInteger(), 1);
    // Post takes the number from the counter and fills in customer 99, because no customer was
    // typed.
    c->Cab->Post();
    EXPECT_FALSE(c->UltimoNumero.isEmpty());
    EXPECT_EQ(c->Cab->Numero->AsString(), c->UltimoNumero);
    EXPECT_EQ(c->UltimaSerie, 1);
    // SetUp deleted the counters, so this row was made by the numbering.
    EXPECT_EQ(countOf(QStringLiteral("SELECT count(*) FROM Contadores WHERE Codigo = 9 AND Serie = 1")), 1);
    EXPECT_EQ(c->Cab->VenCliente->AsInteger(), kCounterCustomer);
    // The customer's rules ran: its name is in the note.
    EXPECT_EQ(c->Cab->VenNombre->AsString(), QStringLiteral("Contado"));
    EXPECT_EQ(countOf(QStringLiteral("SELECT count(*) FROM AlbaranesVentasCab WHERE Numero = '%1' AND VenCliente = 99")
                          .arg(c->UltimoNumero)),
        1);

    // The next note of the series takes the next number; a customer typed stays.
    const QString first = c->UltimoNumero;
    c->Cab->Append();
    c->Cab->VenCliente->setAsInteger(1);
    c->Cab->Post();
    EXPECT_NE(c->UltimoNumero, first);
    EXPECT_EQ(c->Cab->VenCliente->AsInteger(), 1);
}

TEST_F(DeliveryNoteControllerTest, ProductLineIsPricedCheckedAndMovesStockOnce)
{
    TpcEdicionAlbaranesVentas *c = openNote(QStringLiteral("A1"));
    c->Lin->Append();
    // Setting the product runs the line's rules, which bring description, VAT type and price;
    // setting the units then gives the quantities and the amount, 2 × 10 = 20.
    c->Lin->Producto->setAsString(QStringLiteral("P001"));
    EXPECT_EQ(c->Lin->Descripcion->AsString(), QStringLiteral("Producto P001"));
    EXPECT_EQ(c->Lin->TipoIVA->AsString(), QStringLiteral("GENERAL"));
    EXPECT_EQ(ValueOf(c->Lin->IVA), C("21"));
    EXPECT_EQ(ValueOf(c->Lin->PrecioVenta), C("10"));
    c->Lin->Unidades->setAsCurrency(C("2"));
    EXPECT_EQ(ValueOf(c->Lin->Cantidad), C("2"));
    EXPECT_EQ(ValueOf(c->Lin->CantAFacturar), C("2"));
    EXPECT_EQ(ValueOf(c->Lin->Importe), C("20"));
    c->Lin->Post();
    EXPECT_TRUE(messages.optionRequests.isEmpty()) << "5 in stock: no shortage";
    EXPECT_EQ(countOf(QStringLiteral("SELECT count(*) FROM Movimientos WHERE Origen = 5")), 1);
    EXPECT_EQ(mirror(), QStringList());
    // 20 + 4.2 of VAT, brought up to date by the Post.
    EXPECT_EQ(c->Variables->FieldByName(QStringLiteral("TotalAlbaranConIVA"))->AsCurrency(), C("24.2"));

    // Editing the line counts its stored units back: 4 of the 5 are there.
    c->Lin->Edit();
    c->Lin->Unidades->setAsCurrency(C("4"));
    c->Lin->Post();
    EXPECT_TRUE(messages.optionRequests.isEmpty()) << "the line's own 2 units count back";
    // Still one: the edit changes the line's movement and adds none.
    EXPECT_EQ(countOf(QStringLiteral("SELECT count(*) FROM Movimientos WHERE Origen = 5")), 1);
    EXPECT_EQ(mirror(), QStringList());

    // A return enters the warehouse: never short.
    c->Lin->Append();
    c->Lin->Producto->setAsString(QStringLiteral("P001"));
    // Negative units put goods back, so even 9, more than the 5 there at the start, ask nothing.
    c->Lin->Unidades->setAsCurrency(C("-9"));
    c->Lin->Post();
    EXPECT_TRUE(messages.optionRequests.isEmpty());
    EXPECT_EQ(mirror(), QStringList());
}

TEST_F(DeliveryNoteControllerTest, CancelOnAShortageStoresNothing)
{
    // The stock check asks through the stock windows' ask, as the program
    // gives it.
    const test::AreaServiceScope ask(&TStockServices::ask, WindowAsk());
    TpcEdicionAlbaranesVentas *c = openNote(QStringLiteral("A1"));
    c->Lin->Append();
    c->Lin->Producto->setAsString(QStringLiteral("P001"));
    // 7 units against the 5 in stock raise the question.
    c->Lin->Unidades->setAsCurrency(C("7"));
    // The answer is queued first because Post takes it while it runs.
    messages.answer(TfwScriptedMessages::option(0));
    EXPECT_THROW(c->Lin->Post(), EAbort);
    ASSERT_EQ(messages.optionRequests.size(), 1);
    EXPECT_EQ(messages.optionRequests.first().options.first(), QStringLiteral("&Cancelar"));
    // The line is still being inserted with its values, so the Post further down can try again
    // without entering them anew.
    EXPECT_EQ(c->Lin->State(), DataSetState::Insert);
    EXPECT_EQ(countOf(QStringLiteral("SELECT count(*) FROM AlbaranesVentasLin")), 0);
    EXPECT_EQ(countOf(QStringLiteral("SELECT count(*) FROM Movimientos WHERE Origen = 5")), 0);

    // Going on with the exit stores the line and its movement.
    messages.answer(TfwScriptedMessages::option(1));
    c->Lin->Post();
    EXPECT_EQ(countOf(QStringLiteral("SELECT count(*) FROM AlbaranesVentasLin")), 1);
    EXPECT_EQ(mirror(), QStringList());
}

TEST_F(DeliveryNoteControllerTest, StatesRefuseEditsWithTheirTexts)
{
    const struct {
        int estado;
        // pos matters for state 1: a printed note is refused outright at the point of sale and
        // asks elsewhere, as the end of the test shows.
        bool pos;
        QString text;
    } cases[] = {
        {2, false, TpcEdicionAlbaranesVentas::FacturadoText},
        {3, false, TpcEdicionAlbaranesVentas::HistoricoText},
        {1, true, TpcEdicionAlbaranesVentas::ImpresoText},
    };
    EXPECT_EQ(TpcEdicionAlbaranesVentas::FacturadoText,
        QStringLiteral("FACTURADO: No es posible modificar un Albarán Facturado. Si desea modificarlo debera "
                       "retrocerder primero la Factura."));
    EXPECT_EQ(TpcEdicionAlbaranesVentas::HistoricoText,
        QStringLiteral("HISTÓRICO: No es posible modificar un Albarán en Histórico"));
    EXPECT_EQ(TpcEdicionAlbaranesVentas::ImpresoText,
        QStringLiteral("IMPRESO: Si desea modificarlo debera cambiarlo ha estado Edición."));
    for (const auto &k : cases) {
        SCOPED_TRACE(k.estado);
        // The bar collects the texts of the controllers sharing this card, so it is emptied for
        // each state.
        card.messageBar.clear();
        TpcEdicionAlbaranesVentas *c = openNote(QStringLiteral("A1"), {LineOf(10000)}, 1, k.estado);
        c->SetPOSMode(k.pos);
        EXPECT_THROW(c->Cab->Edit(), EAbort);
        // The refusal shows its text in the card's bar and stops with EAbort, not with a message
        // box.
        EXPECT_EQ(card.messageBar, QStringList {k.text});
        // A line edit re-posts the header first: refused alike.
        EXPECT_THROW(c->Lin->Edit(), EAbort);
        EXPECT_THROW(c->Lin->Append(), EAbort);
        EXPECT_EQ(c->Cab->State(), DataSetState::Browse);
        EXPECT_EQ(countOf(QStringLiteral("SELECT count(*) FROM AlbaranesVentasLin")), 1);
        EXPECT_EQ(countOf(QStringLiteral("SELECT Estado FROM AlbaranesVentasCab WHERE Numero = 'A1'")), k.estado);
    }
    EXPECT_TRUE(messages.messages.isEmpty()) << "the refusals ask nothing";

    // Outside the point of sale a printed note asks first.
    TpcEdicionAlbaranesVentas *c = openNote(QStringLiteral("A1"), {}, 1, 1);
    // No leaves the note alone and Edit stops with EAbort; yes lets the same Edit through.
    messages.answer(TfwScriptedMessages::result(mrNo));
    EXPECT_THROW(c->Cab->Edit(), EAbort);
    messages.answer(TfwScriptedMessages::result(mrYes));
    c->Cab->Edit();
    EXPECT_EQ(c->Cab->State(), DataSetState::Edit);
}

TEST_F(DeliveryNoteControllerTest, RefreshKeepsTheSameLineAfterAnInsertBeforeIt)
{
    TpcEdicionAlbaranesVentas *c = openNote(QStringLiteral("A1"), {LineOf(10000), LineOf(20000)});
    ASSERT_TRUE(c->Lin->DataSet()->Locate(QStringLiteral("Linea"), 20000));
    EXPECT_EQ(c->Lin->DataSet()->RecNo(), 2);
    // Another session puts a line before it.
    s_db->exec(QStringLiteral("INSERT INTO AlbaranesVentasLin (Empresa, Numero, Linea, Producto, Almacen, Unidades,"
                              " Cantidad) VALUES (1, 'A1', 5000, 'P001', 'Central', 1, 1)"));
    c->Refresh();
    EXPECT_EQ(c->Lin->DataSet()->RecordCount(), 3);
    EXPECT_EQ(c->Lin->Linea->AsInteger(), 20000);
    // The place moved from 2 to 3 while the line stayed: Refresh finds it by Linea and not by
    // position.
    EXPECT_EQ(c->Lin->DataSet()->RecNo(), 3);
}

TEST_F(DeliveryNoteControllerTest, ReapplyToLinesRepricesOrOnlyReappliesVAT)
{
    // The line starts unlike its product, with price 7 and the reduced 10 %, while P001 has price
    // 10 and GENERAL at 21 %, so each reapplied value shows.
    test::FxSalesLine line = LineOf(10000, QStringLiteral("P001"), QStringLiteral("REDUCIDO"));
    line.precio = QStringLiteral("7");
    line.iva = QStringLiteral("10");
    TpcEdicionAlbaranesVentas *c = openNote(QStringLiteral("A1"), {line});

    // false reapplies the VAT alone: the price written on the line stays 7.
    c->ReapplyToLines(false);
    EXPECT_EQ(c->Lin->TipoIVA->AsString(), QStringLiteral("GENERAL"));
    EXPECT_EQ(ValueOf(c->Lin->IVA), C("21"));
    EXPECT_EQ(ValueOf(c->Lin->PrecioVenta), C("7"));

    c->ReapplyToLines(true);
    EXPECT_EQ(ValueOf(c->Lin->PrecioVenta), C("10"));
    EXPECT_EQ(ValueOf(c->Lin->Importe), C("10"));
    // The new price is also in the table, not just on the card.
    EXPECT_EQ(countOf(QStringLiteral("SELECT count(*) FROM AlbaranesVentasLin WHERE PrecioVenta = 10")), 1);
}

// A document reads each VAT type once; the next one, however it starts,
// takes the rate another session gave the type meanwhile.
TEST_F(DeliveryNoteControllerTest, TheNextDocumentSeesAVATRateChangedMeanwhile)
{
    // Target of the case that opens another note; it needs no lines.
    test::writeSalesDocument(*s_db, test::FxSalesHeader {.numero = QStringLiteral("A2")}, {});
    const struct {
        const char *name;
        std::function<void(TpcEdicionAlbaranesVentas &)> next;
    } cases[] = {
        {"a new sale", [](TpcEdicionAlbaranesVentas &c) { c.NewSale(); }},
        {"another note opened", [](TpcEdicionAlbaranesVentas &c) { c.OpenDocument(QStringLiteral("A2")); }},
        {"the same note read again", [](TpcEdicionAlbaranesVentas &c) { c.Refresh(); }},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        // The round before left 22 behind.
        s_db->exec(QStringLiteral("UPDATE TiposIVA SET IVA = 21 WHERE Nombre = 'GENERAL'"));
        TpcEdicionAlbaranesVentas *c = controller();
        c->SetPOSMode(true);
        c->NewSale();
        c->Cab->Almacen->setAsString(QStringLiteral("Central"));
        // Starts a line and leaves it open: the first call is followed by a Post, the second by a
        // Cancel.
        const auto newLineRate = [c] {
            c->Lin->Append();
            c->Lin->Producto->setAsString(QStringLiteral("P001"));
            return ValueOf(c->Lin->IVA);
        };
        EXPECT_EQ(newLineRate(), C("21"));
        c->Lin->Unidades->setAsCurrency(C("1"));
        c->Lin->Post();
        s_db->exec(QStringLiteral("UPDATE TiposIVA SET IVA = 22 WHERE Nombre = 'GENERAL'"));
        k.next(*c);
        // 21 here would mean that the rate read for the document before was still in use.
        EXPECT_EQ(newLineRate(), C("22"));
        c->Lin->Cancel();
    }
    // The VAT types are loaded once for the suite, so later tests need the old rate back.
    s_db->exec(QStringLiteral("UPDATE TiposIVA SET IVA = 21 WHERE Nombre = 'GENERAL'"));
}

TEST_F(DeliveryNoteControllerTest, NegativeTotalOutsideTheCreditSeriesWarns)
{
    // Series 3 is the credit series and 5 the counter sale's; both may hold a negative total.
    // Series 2 is neither and warns.
    const struct {
        int serie;
        bool warned;
    } cases[] = {{2, true}, {3, false}, {5, false}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.serie);
        messages.messages.clear();
        TpcEdicionAlbaranesVentas *c = openNote(QStringLiteral("R1"), {}, k.serie);
        c->Lin->Append();
        c->Lin->Producto->setAsString(QStringLiteral("P001"));
        // One unit returned at 10 makes the note's total negative.
        c->Lin->Unidades->setAsCurrency(C("-1"));
        c->Lin->Post();
        // The Post above goes through in each case: the warning informs and doesn't stop.
        ASSERT_EQ(messages.messages.size(), k.warned ? 1 : 0);
        if (k.warned) {
            EXPECT_EQ(messages.messages.first().caption, QStringLiteral("ABONO"));
            EXPECT_EQ(messages.messages.first().text, QStringLiteral("Los abonos se deben realizar en la serie C"));
        }
    }
}

TEST_F(DeliveryNoteControllerTest, RollBackAndChangeSeriesNeedTheirRightEvenWhenCalledDirectly)
{
    TpcEdicionAlbaranesVentas *c = openNote(QStringLiteral("A1"), {LineOf(10000)}, 1, 1);
    // ChangeSeries(2) names the series itself and needs no dialog; the right is checked there too.
    for (const auto &step : {std::function<void()>([c] { c->RollBack(); }),
             std::function<void()>([c] { c->ChangeSeries(); }), std::function<void()>([c] { c->ChangeSeries(2); })}) {
        try {
            step();
            ADD_FAILURE() << "no refusal";
        } catch (const EStop &e) {
            EXPECT_EQ(e.message(), QStringLiteral("No tiene permiso para realizar esta acción"));
        }
    }
    EXPECT_TRUE(dialogs.offered.isEmpty()) << "refused before the dialog";
    EXPECT_EQ(countOf(QStringLiteral("SELECT count(*) FROM AlbaranesVentasCab WHERE Numero = 'A1' AND Estado = 1"
                                     " AND Serie = 1")),
        1);
    // No counter row: the refusal came before a number was taken.
    EXPECT_EQ(countOf(QStringLiteral("SELECT count(*) FROM Contadores")), 0);

    // With the right a printed note goes back to "Edición" once confirmed.
    TpcEdicionAlbaranesVentas *allowed = openNote(QStringLiteral("A1"), {LineOf(10000)}, 1, 1, withRights());
    messages.answer(TfwScriptedMessages::result(mrYes));
    allowed->RollBack();
    EXPECT_EQ(messages.messages.last().text, QStringLiteral("¿Confirma Retroceso?"));
    EXPECT_EQ(countOf(QStringLiteral("SELECT Estado FROM AlbaranesVentasCab WHERE Numero = 'A1'")), 0);
}

TEST_F(DeliveryNoteControllerTest, ChangeSeriesTakesTheNextNumberOfCounterNine)
{
    // UltimoUsado is the last number given, so with an increment of 1 the next is B000005.
    s_db->exec(QStringLiteral("INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, UltimoUsado, Incremento,"
                              " Activo) VALUES (1, 9, 2, '2024-01-01', 'B000004', 1, 1)"));
    TpcEdicionAlbaranesVentas *c = openNote(QStringLiteral("A1"), {LineOf(10000), LineOf(20000)}, 1, 0, withRights());
    EXPECT_EQ(mirror(), QStringList());
    // The dialog is offered series 1, the note's own, and gives back 2.
    dialogs.answer = 2;
    c->ChangeSeries();
    EXPECT_EQ(dialogs.offered, QList<int> {1});
    EXPECT_EQ(c->Cab->Numero->AsString(), QStringLiteral("B000005"));
    EXPECT_EQ(c->Cab->Serie->AsInteger(), 2);
    EXPECT_EQ(c->Lin->DataSet()->RecordCount(), 2);
    EXPECT_EQ(countOf(QStringLiteral("SELECT count(*) FROM AlbaranesVentasLin WHERE Numero = 'B000005'")), 2);
    // The note was renumbered and not copied: the old number is gone and both lines moved along.
    EXPECT_EQ(countOf(QStringLiteral("SELECT count(*) FROM AlbaranesVentasCab WHERE Numero = 'A1'")), 0);
    EXPECT_EQ(countOf(QStringLiteral("SELECT count(*) FROM Contadores WHERE Codigo = 9 AND Serie = 2"
                                     " AND UltimoUsado = 'B000005'")),
        1);
    // The movements follow the note's new number.
    EXPECT_EQ(mirror(), QStringList());
}

// A note moves stock: the warehouse period lock refuses every change of a
// note dated inside it, and nothing is written.
TEST_F(DeliveryNoteControllerTest, TheWarehousePeriodLockRefusesEveryChange)
{
    // Each change would end in a write to the note or its lines; the loop runs it on a freshly
    // stored note and checks that the rows are untouched.
    const struct {
        const char *name;
        std::function<void(TpcEdicionAlbaranesVentas &)> change;
    } cases[] = {
        {"a new line",
            [](TpcEdicionAlbaranesVentas &c) {
                c.Lin->Append();
                c.Lin->Descripcion->setAsString(QStringLiteral("Portes"));
                c.Lin->Post();
            }},
        {"an edited line",
            [](TpcEdicionAlbaranesVentas &c) {
                c.Lin->Edit();
                c.Lin->Descripcion->setAsString(QStringLiteral("Otra"));
                c.Lin->Post();
            }},
        {"a deleted line", [](TpcEdicionAlbaranesVentas &c) { c.Lin->Delete(); }},
        {"the note deleted", [](TpcEdicionAlbaranesVentas &c) { c.Cab->Delete(); }},
        {"the series changed", [](TpcEdicionAlbaranesVentas &c) { c.ChangeSeries(2); }},
    };
    // The published settings are shared beyond this test, so they are cleared again at the end.
    PublishCompanySettings([](TkvRegistroEmpresa &record) { record.PeriodoProtegido = QDate(2024, 2, 1); });
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        SetUp();
        // The rights are granted, so that the lock and not a missing right refuses the change of
        // series.
        TpcEdicionAlbaranesVentas *c = openNote(QStringLiteral("A1"), {LineOf(10000)}, 1, 0, withRights());
        // Stays empty if nothing is thrown, and the check of its beginning then fails.
        QString refusal;
        try {
            k.change(*c);
        } catch (const EStop &e) {
            refusal = e.message();
        }
        EXPECT_TRUE(refusal.startsWith(QStringLiteral("Periodo Bloqueado"))) << refusal.toStdString();
        EXPECT_EQ(countOf(QStringLiteral("SELECT count(*) FROM AlbaranesVentasCab WHERE Numero = 'A1'")), 1);
        // COALESCE is needed because a NULL description compared with 'Otra' gives NULL and would
        // drop the row from the count.
        EXPECT_EQ(countOf(QStringLiteral("SELECT count(*) FROM AlbaranesVentasLin WHERE Numero = 'A1'"
                                         " AND Linea = 10000 AND COALESCE(Descripcion, '') <> 'Otra'")),
            1);
        EXPECT_EQ(countOf(QStringLiteral("SELECT count(*) FROM AlbaranesVentasLin")), 1);
        // The change of series was refused before it took a number.
        EXPECT_EQ(countOf(QStringLiteral("SELECT count(*) FROM Contadores")), 0);
        // A refused Post can leave the line in insert or edit; Cancel ends that before the next
        // round.
        c->Lin->Cancel();
        c->Cab->Cancel();
    }
    ClearCompanySettings();
}

TEST_F(DeliveryNoteControllerTest, CollectAtCashDeskChecksTheSeriesAndFillsTheRecord)
{
    // Series A is neither the counter-sale series E nor the credit series C.
    TpcEdicionAlbaranesVentas *c = openNote(QStringLiteral("A1"), {LineOf(10000)});
    TcxRegistroCaja registro;
    try {
        // The series is looked at first: after this refusal no user was checked and the record
        // isn't marked.
        c->CollectAtCashDesk(registro);
        ADD_FAILURE() << "series A accepted";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("La Serie A no esta permitida para Pasar por Caja. La Serie configurada en su empresa para "
                           "Pasar por Caja es E y también la serie para facturas rectificativas"));
    }
    EXPECT_TRUE(desk.checkedUsers.isEmpty());
    EXPECT_FALSE(registro.PasarPorCaja);

    // The counter-sale series and the credit series are both let through.
    for (int serie : {5, 3}) {
        SCOPED_TRACE(serie);
        desk.drawers.clear();
        TpcEdicionAlbaranesVentas *sale = openNote(QStringLiteral("E1"), {LineOf(10000)}, serie);
        // The desk code is passed on as written, "tienda"; the record below takes the code of the
        // desk found, "TIENDA".
        sale->ApplyPOSSettings({.Caja = QStringLiteral("tienda")});
        TcxRegistroCaja record;
        // A value left from before must not survive: the record is filled anew, and this note has
        // no salesman.
        record.Vendedor = QStringLiteral("old");
        ASSERT_TRUE(sale->CollectAtCashDesk(record));
        EXPECT_EQ(desk.checkedUsers.last(), QStringLiteral("tienda"));
        EXPECT_EQ(desk.captions.last(), QStringLiteral("Caja: TIENDA"));
        EXPECT_EQ(desk.totals.last(), C("12.1"));
        EXPECT_EQ(pos.shown.last(), QStringLiteral("total 12.1000")) << "the display shows what to pay";
        EXPECT_EQ(desk.drawers, QStringList {QStringLiteral("Tickets")});
        EXPECT_TRUE(record.PasarPorCaja);
        EXPECT_EQ(record.Caja, QStringLiteral("TIENDA"));
        EXPECT_EQ(record.CuentaCaja, QStringLiteral("57000001"));
        EXPECT_TRUE(record.Contabilizar);
        // TotalCaja is what the note comes to; the 24.2 the fake took in isn't held against it.
        EXPECT_EQ(record.TotalCaja, C("12.1"));
        EXPECT_EQ(record.Vendedor, QString());
        // ASSERT, because the entries below are read by index.
        ASSERT_EQ(record.FormasPago.size(), 2) << "a method paid nothing is left out";
        EXPECT_EQ(record.FormasPago[0].FormaPago, QStringLiteral("EF"));
        EXPECT_EQ(record.FormasPago[0].Importe, C("10"));
        EXPECT_EQ(record.FormasPago[1].FormaPago, QStringLiteral("TJ"));
        EXPECT_EQ(record.FormasPago[1].Importe, C("14.2"));
    }

    // Without the default desk, "CENTRAL"; a closed drawer stays shut and a
    // cancelled payment leaves the record alone.
    desk.drawers.clear();
    desk.desk.CajonActivo = false;
    desk.accept = false;
    // No ApplyPOSSettings here, which leaves the desk unnamed.
    TpcEdicionAlbaranesVentas *cancelled = openNote(QStringLiteral("E1"), {LineOf(10000)}, 5);
    TcxRegistroCaja untouched;
    // The fake filled in amounts all the same; the refusal must keep them out of the record.
    EXPECT_FALSE(cancelled->CollectAtCashDesk(untouched));
    EXPECT_EQ(desk.checkedUsers.last(), QStringLiteral("CENTRAL"));
    EXPECT_TRUE(desk.drawers.isEmpty());
    EXPECT_FALSE(untouched.PasarPorCaja);
}

TEST_F(DeliveryNoteControllerTest, PointOfSaleDefaultsAndTheRequiredSalesman)
{
    // A desk code of blanks counts as none and gives "CENTRAL".
    pos.settings = {.VendedorObligatorio = true, .Caja = QStringLiteral("  "), .VisorActivo = 1};
    TpcEdicionAlbaranesVentas *c = controller();
    EXPECT_EQ(pos.shown, QStringList {QStringLiteral("on")}) << "settings read when created";
    EXPECT_EQ(c->CashDeskCode(), QStringLiteral("CENTRAL"));
    EXPECT_TRUE(c->SalesmanRequired());
    c->SetPOSMode(true);
    // At the point of sale the counter customer and series 5 are there as soon as the note is
    // appended; in the office, below, the customer stays empty at this stage.
    c->Cab->OpenAndAppend();
    EXPECT_EQ(c->Cab->VenCliente->AsInteger(), kCounterCustomer);
    EXPECT_EQ(c->Cab->VenNombre->AsString(), QStringLiteral("Contado"));
    EXPECT_EQ(c->Cab->Serie->AsInteger(), 5);
    ASSERT_FALSE(card.focusRequests.isEmpty());
    // The focus goes to the salesman, the field that has to be filled in.
    EXPECT_EQ(card.focusRequests.last(), c->Cab->Vendedor);
    EXPECT_EQ(pos.shown.last(), QStringLiteral("welcome"));
    // The refusal comes before numbering, so a sale left halfway makes no gap in the numbers.
    try {
        c->Cab->Post();
        ADD_FAILURE() << "posted without salesman";
    } catch (const EfwDCError &e) {
        EXPECT_TRUE(e.message().startsWith(c->Cab->Vendedor->DisplayName())) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("No puede quedarse sin rellenar."))) << e.what();
    }
    EXPECT_EQ(countOf(QStringLiteral("SELECT count(*) FROM Contadores")), 0) << "a refused note takes no number";
    c->Cab->Vendedor->setAsString(QStringLiteral("V1"));
    c->Cab->Post();
    EXPECT_EQ(countOf(QStringLiteral("SELECT count(*) FROM Contadores WHERE Codigo = 9 AND Serie = 5")), 1);

    // Outside the point of sale a new note keeps the company's defaults.
    TpcEdicionAlbaranesVentas *office = controller();
    office->Cab->OpenAndAppend();
    EXPECT_TRUE(office->Cab->VenCliente->IsNull());
    EXPECT_EQ(office->Cab->Serie->AsInteger(), 1);
}

TEST_F(DeliveryNoteControllerTest, AddProductSumsOnTheLastLineOrAppendsOne)
{
    TpcEdicionAlbaranesVentas *c = openNote(QStringLiteral("A1"));
    // AddProduct stores the line and opens the next one, so after each call one empty line is
    // waiting in Insert.
    c->AddProduct(QStringLiteral("P001"), C("2"));
    EXPECT_EQ(countOf(QStringLiteral("SELECT count(*) FROM AlbaranesVentasLin")), 1);
    EXPECT_EQ(c->Lin->State(), DataSetState::Insert) << "a new line waits for the next product";
    EXPECT_EQ(card.firstColumnSelections, QList<bool> {true});
    // "p001" is matched to P001 without regard to case. The waiting line isn't stored, and the
    // last stored one goes from 2 to 3.
    c->AddProduct(QStringLiteral("p001"), C("1"));
    EXPECT_EQ(countOf(QStringLiteral("SELECT count(*) FROM AlbaranesVentasLin")), 1) << "no empty line stored";
    EXPECT_EQ(countOf(QStringLiteral("SELECT Unidades FROM AlbaranesVentasLin")), 3);
    EXPECT_EQ(mirror(), QStringList());
    // The display followed each line.
    EXPECT_EQ(pos.shown.last(), QStringLiteral("Producto P001 30"));
    // Another product takes the line left waiting, numbered after the last;
    // the first product again sums on nothing, as the last line is another's.
    s_db->exec(QStringLiteral("INSERT INTO Movimientos (Empresa, Fecha, Tipo, Origen, Producto, Almacen, Unidades,"
                              " Cantidad, PrecioNeto) VALUES (1, '2024-01-02', 0, 0, 'P002', 'Central', 5, 5, 4)"));
    // P002 had no stock until the insert above; without it the shortage question would come up.
    c->AddProduct(QStringLiteral("P002"), C("1"));
    c->AddProduct(QStringLiteral("P001"), C("2"));
    // Summing looks at the last line alone, so P001 ends up on two lines, 10000 and 30000, with
    // P002 between them.
    EXPECT_EQ(testsupport::QueryRows(s_db->connection(),
                  QStringLiteral("SELECT Linea, Producto, Unidades::int FROM AlbaranesVentasLin ORDER BY Linea"), u' '),
        (QStringList {QStringLiteral("10000 P001 3"), QStringLiteral("20000 P002 1"), QStringLiteral("30000 P001 2")}));
    EXPECT_EQ(c->Lin->State(), DataSetState::Insert);
}

TEST_F(DeliveryNoteControllerTest, SuspendedRulesLeaveTheLineAsWritten)
{
    TpcEdicionAlbaranesVentas *c = openNote(QStringLiteral("A1"));
    // With the rules off, setting product and units fills in neither description nor quantity.
    c->SetRulesSuspended(true);
    c->Lin->Append();
    c->Lin->Producto->setAsString(QStringLiteral("P001"));
    c->Lin->Unidades->setAsCurrency(C("2"));
    EXPECT_TRUE(c->Lin->Descripcion->IsNull());
    EXPECT_TRUE(c->Lin->Cantidad->IsNull());
    // Dropped before the rules come back, so the half-filled line isn't stored.
    c->Lin->Cancel();
    c->SetRulesSuspended(false);
    c->Lin->Append();
    c->Lin->Producto->setAsString(QStringLiteral("P001"));
    EXPECT_EQ(c->Lin->Descripcion->AsString(), QStringLiteral("Producto P001"));
}

TEST_F(DeliveryNoteControllerTest, DeleteConfirmationPostsTheLinesAndChecksTheState)
{
    TpcEdicionAlbaranesVentas *c = openNote(QStringLiteral("A1"), {LineOf(10000)});
    s_db->exec(QStringLiteral("UPDATE AlbaranesVentasLin SET GrupoContable = 'MERC'"));
    // The controller has to read the group written past it before it edits the line.
    c->Refresh();
    c->Lin->Edit();
    c->Lin->Unidades->setAsCurrency(C("3"));
    QString text = QStringLiteral("card");
    // Asking about a line first posts the pending edit: the 3 units are in the table before
    // anything is deleted.
    c->GetDeleteConfirmation(c->Lin->DataSet(), text);
    EXPECT_EQ(text, QStringLiteral("¿Borrar Línea?"));
    EXPECT_EQ(countOf(QStringLiteral("SELECT Unidades FROM AlbaranesVentasLin")), 3);
    text = QStringLiteral("card");
    c->GetDeleteConfirmation(c->Cab->DataSet(), text);
    EXPECT_EQ(text, QStringLiteral("card")) << "the header keeps the card's own text";

    TpcEdicionAlbaranesVentas *invoiced = openNote(QStringLiteral("A2"), {LineOf(10000)}, 1, 2);
    // The state is checked here too: an invoiced note gives its refusal in the bar and EAbort
    // instead of a question.
    EXPECT_THROW(invoiced->GetDeleteConfirmation(invoiced->Lin->DataSet(), text), EAbort);
    EXPECT_EQ(card.messageBar.last(), TpcEdicionAlbaranesVentas::FacturadoText);
}

TEST_F(DeliveryNoteControllerTest, LinesMoveAndInsertOnAnEditableNote)
{
    TpcEdicionAlbaranesVentas *c = openNote(QStringLiteral("A1"), {LineOf(10000), LineOf(20000)});
    // Units 1 and 2 mark the lines, so they can be told apart after their numbers change.
    s_db->exec(QStringLiteral("UPDATE AlbaranesVentasLin SET Unidades = Linea / 10000"));
    c->Refresh();
    c->Lin->DataSet()->Last();
    c->MoveLineUp();
    // The lines change places in the numbering and the current line goes along: the one with 2
    // units is now 10000.
    EXPECT_EQ(c->Lin->Linea->AsInteger(), 10000);
    EXPECT_EQ(countOf(QStringLiteral("SELECT Unidades FROM AlbaranesVentasLin WHERE Linea = 10000")), 2);
    // The new line goes before the current one, the first. Its number 5000 lies halfway between 0
    // and 10000, and the count shows it stored at once.
    c->InsertLine();
    EXPECT_EQ(c->Lin->Linea->AsInteger(), 5000);
    EXPECT_EQ(countOf(QStringLiteral("SELECT count(*) FROM AlbaranesVentasLin")), 3);
    EXPECT_EQ(mirror(), QStringList());
}

TEST_F(DeliveryNoteControllerTest, PrintDeliveryNoteNeedsTaxDataAboveTheLimit)
{
    QStringList opened;
    // opened is a local, so the old opener has to be put back at the end.
    const TfwModuleWindowOpener previous
        = SetModuleWindowOpener([&opened](const QString &className, const QVariant &, bool) -> QVariant {
              opened << className;
              return {};
          });
    TDeliveryNoteSettings s = noteSettings();
    // The sale comes to 12.1, just over this limit.
    s.TPVImporteMaxSinNIF = C("12");
    TpcEdicionAlbaranesVentas *c = openCounterSale(s);
    try {
        c->PrintDeliveryNote();
        ADD_FAILURE() << "printed without tax data";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("Se ha superado el importe máximo permitido sin indicar los datos "
                           "fiscales del cliente. Para continuar con la venta debera rellenar los "
                           "campos: Nombre, Dirección y NIF"));
    }
    // The total is shown before the limit stops the printing, so it appears in spite of the
    // refusal.
    EXPECT_EQ(pos.shown.last(), QStringLiteral("total 12.1000"));
    EXPECT_TRUE(opened.isEmpty());

    // With the customer's tax identifier the print options open and, from
    // "Edición" at the point of sale, a new sale starts.
    s_db->exec(QStringLiteral("UPDATE AlbaranesVentasCab SET NIF = 'B12345678'"));
    // The tax identifier was written past the controller, which has to read it again.
    c->Refresh();
    c->PrintDeliveryNote();
    EXPECT_EQ(opened, QStringList {QStringLiteral("TkvVE302B")});
    EXPECT_EQ(c->Cab->State(), DataSetState::Insert);
    SetModuleWindowOpener(previous);
}

TEST_F(DeliveryNoteControllerTest, PassThroughCashInvoicesWithTheCashRecord)
{
    TDeliveryNoteSettings s = noteSettings();
    // The payment method that PassThroughCash writes into the note.
    s.FormaPagoContado = QStringLiteral("CONTADO");
    TpcEdicionAlbaranesVentas *c = openCounterSale(s);
    test::FxSalesHeader h;
    h.numero = QStringLiteral("E1");
    h.serie = 5;
    // The number the fake invoicing gives; empty, it would count as a refusal.
    dialogs.factura = QStringLiteral("T000001");
    c->PassThroughCash();
    EXPECT_EQ(dialogs.invoiced, QStringList {QStringLiteral("E1")});
    EXPECT_EQ(dialogs.dates, QList<QDate> {QDate::currentDate()});
    // The posting flag agrees with the desk's Contabilizar, true in the fake.
    EXPECT_EQ(dialogs.posting, QList<bool> {true});
    ASSERT_EQ(dialogs.records.size(), 1);
    EXPECT_TRUE(dialogs.records[0].PasarPorCaja);
    EXPECT_EQ(dialogs.records[0].TotalCaja, C("12.1"));
    EXPECT_EQ(countOf(QStringLiteral("SELECT count(*) FROM AlbaranesVentasCab WHERE FormaPago = 'CONTADO'")), 1);
    // The simplified invoice is printed by the number the invoicing returned.
    EXPECT_EQ(pos.printed, QStringList {QStringLiteral("T000001")});
    EXPECT_EQ(c->Cab->State(), DataSetState::Insert) << "a new sale follows";

    // A printed note takes the counter payment method too.
    h.numero = QStringLiteral("E2");
    h.estado = 1;
    test::writeSalesDocument(*s_db, h, {LineOf(10000)});
    // The new sale is still in Insert; it is dropped before another note is opened.
    c->Cab->Cancel();
    c->OpenDocument(h.numero);
    c->PassThroughCash();
    EXPECT_EQ(dialogs.invoiced.last(), QStringLiteral("E2"));
    // Writing the payment method into a printed note must not bring up the ImpresoText refusal,
    // though this is the point of sale.
    EXPECT_TRUE(card.messageBar.isEmpty());
    h.numero = QStringLiteral("E1");

    // An invoiced note only reprints its simplified invoice.
    s_db->exec(QStringLiteral("UPDATE AlbaranesVentasCab SET Estado = 2, NumFactura = 'T000009' WHERE Numero = 'E1'"));
    c->Cab->Cancel();
    c->OpenDocument(h.numero);
    c->PassThroughCash();
    // Two invoicings, E1 and E2; the third call adds just a print.
    EXPECT_EQ(dialogs.invoiced.size(), 2);
    EXPECT_EQ(pos.printed.size(), 3);
    EXPECT_EQ(pos.printed.last(), QStringLiteral("T000009"));
}

TEST_F(DeliveryNoteControllerTest, RollBackOfAnInvoicedNoteRollsItsInvoiceBack)
{
    TpcEdicionAlbaranesVentas *c = openInvoicedNote();
    c->RollBack();
    EXPECT_EQ(countOf(QStringLiteral("SELECT count(*) FROM FacturasVentas")), 0);
    // The note goes from 2, invoiced, back to 1 and not to 0; from 1 a further roll-back would
    // lead to editing.
    EXPECT_EQ(c->Cab->Estado->AsInteger(), 1);
    EXPECT_TRUE(c->AlbaranesVentasCab->NumFactura->AsString().isEmpty());
    ClearCompanySettings();
}

TEST_F(DeliveryNoteControllerTest, PrintInvoiceReprintsOrRunsTheInvoicingDialog)
{
    QStringList opened;
    const TfwModuleWindowOpener previous
        = SetModuleWindowOpener([&opened](const QString &className, const QVariant &key, bool) -> QVariant {
              opened << className + u'|' + key.toString();
              return {};
          });
    TpcEdicionAlbaranesVentas *c = openCounterSale(noteSettings());
    // In state 0 there is no invoice to print, so the invoicing dialog runs, told that this is the
    // point of sale.
    c->PrintInvoice();
    EXPECT_EQ(dialogs.dialogNotes, QStringList {QStringLiteral("E1 TPV")});
    EXPECT_TRUE(dialogs.collected) << "the dialog may collect at the desk";
    EXPECT_TRUE(opened.isEmpty());

    // From here the note has an invoice: its number goes to the print window as key and the dialog
    // isn't run again.
    s_db->exec(QStringLiteral("UPDATE AlbaranesVentasCab SET Estado = 2, NumFactura = 'T000007'"));
    c->Refresh();
    c->PrintInvoice();
    EXPECT_EQ(opened, QStringList {QStringLiteral("TkvVE402C|T000007")});
    EXPECT_EQ(dialogs.dialogNotes.size(), 1);
    SetModuleWindowOpener(previous);
}

// Both ways of invoicing from the card run as the note's state change: an
// edit the card holds is stored before the invoicing reads the note.
TEST_F(DeliveryNoteControllerTest, InvoicingStoresThePendingEditFirst)
{
    RecordingInvoicing invoicing;
    // The answer is taken during the invoicing, as reading the table after the command wouldn't
    // show which came first.
    invoicing.onInvoice = [] {
        return CountOf(*s_db,
                   QStringLiteral("SELECT count(*) FROM AlbaranesVentasCab WHERE Numero = 'E1'"
                                  " AND SuReferencia = 'PEDIDO 7'"))
                == 1
            ? QStringLiteral("stored")
            : QStringLiteral("not stored");
    };
    // Takes the place of the services SetUp installed, with this test's invoicing. The result
    // isn't kept: m_previous still holds the earlier services that TearDown puts back.
    SalesServices::Replace(&TSalesServices::deliveryNotes,
        {.Display = test::Unowned<ISalesCustomerDisplay>(&pos),
            .PointOfSale = test::Unowned<ISalesPointOfSale>(&pos),
            .CashDesk = test::Unowned(&desk),
            .Invoicing = test::Unowned(&invoicing),
            .OpenDrawer = {}},
        "deliveryNotes");
    const struct {
        const char *name;
        std::function<void(TpcEdicionAlbaranesVentas *)> invoice;
    } cases[] = {
        {"through the cash desk", [](TpcEdicionAlbaranesVentas *c) { c->PassThroughCash(); }},
        {"through the invoicing dialog", [](TpcEdicionAlbaranesVentas *c) { c->PrintInvoice(); }},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        // E1 is written again in each round, so the edit of the round before must be gone.
        s_db->exec(QStringLiteral("DELETE FROM AlbaranesVentasLin; DELETE FROM AlbaranesVentasCab"));
        invoicing.invoiced.clear();
        invoicing.stored.clear();
        TpcEdicionAlbaranesVentas *c = openCounterSale(noteSettings());
        // The header is left in edit, unposted, as when the user starts the command while still
        // typing.
        c->Cab->Edit();
        c->Cab->SuReferencia->setAsString(QStringLiteral("PEDIDO 7"));
        k.invoice(c);
        EXPECT_EQ(invoicing.invoiced, QStringList {QStringLiteral("E1")});
        EXPECT_EQ(invoicing.stored, QStringList {QStringLiteral("stored")});
    }
}

// The pending edit the note may not store stops the invoicing before it
// runs, and its refusal reaches the card's command.
TEST_F(DeliveryNoteControllerTest, ARefusedPendingEditStopsTheInvoicing)
{
    RecordingInvoicing invoicing;
    SalesServices::Replace(&TSalesServices::deliveryNotes,
        {.Display = test::Unowned<ISalesCustomerDisplay>(&pos),
            .PointOfSale = test::Unowned<ISalesPointOfSale>(&pos),
            .CashDesk = test::Unowned(&desk),
            .Invoicing = test::Unowned(&invoicing),
            .OpenDrawer = {}},
        "deliveryNotes");
    // Set before the controller is created. E1 has no salesman, so with one required the pending
    // edit can't be posted.
    pos.settings = {.VendedorObligatorio = true, .Caja = QStringLiteral("TIENDA")};
    TpcEdicionAlbaranesVentas *c = openCounterSale(noteSettings());
    c->Cab->Edit();
    c->Cab->SuReferencia->setAsString(QStringLiteral("PEDIDO 7"));
    // PrintInvoice passes the refusal on with the field's name and the reason.
    try {
        c->PrintInvoice();
        ADD_FAILURE() << "invoiced with a note that may not be stored";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), c->Cab->Vendedor->DisplayName() + QStringLiteral(": No puede quedarse sin rellenar."));
    }
    EXPECT_TRUE(invoicing.invoiced.isEmpty());
    // The pending reference didn't reach the table either.
    EXPECT_EQ(countOf(QStringLiteral("SELECT count(*) FROM AlbaranesVentasCab WHERE SuReferencia IS NULL")), 1);
}

// A roll-back the run refuses changes nothing, and its incidences are
// shown as the run recorded them.
TEST_F(DeliveryNoteControllerTest, ARefusedRollBackShowsItsIncidencesAndKeepsTheNoteInvoiced)
{
    QStringList shown;
    // The window is replaced by a function that keeps the texts in the local shown, so it must be
    // put back before the test ends.
    const auto previousWindow = ReplaceService(
        &TfwServices::incidencesWindow,
        [&shown](const TfwIncidenceCollection &incidences, const QString &) {
            // Entries without text are left out, so shown holds just the lines that say something.
            for (int i = 0; i < incidences.Count(); ++i)
                if (!incidences.Items(i)->Text.isEmpty())
                    shown << incidences.Items(i)->Text;
        },
        "test");
    // Rolled back meanwhile by another session, which left the note as it was.
    TpcEdicionAlbaranesVentas *c = openInvoicedNote(QStringLiteral("UPDATE FacturasVentas SET Estado = 0"));
    // The card still takes the note for invoiced, so the command starts; the run then finds the
    // invoice in state 0 and gives up.
    c->RollBack();
    EXPECT_TRUE(shown.contains(QStringLiteral("A000001 Esta Factura ya estaba Retrocedida.")))
        << shown.join(u'\n').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Proceso Abortado!")));
    EXPECT_EQ(countOf(QStringLiteral("SELECT count(*) FROM FacturasVentas")), 1);
    // Note and invoice keep what they had: state 2, the number and the row in FacturasVentas.
    EXPECT_EQ(c->Cab->Estado->AsInteger(), 2);
    EXPECT_EQ(c->AlbaranesVentasCab->NumFactura->AsString(), QStringLiteral("A000001"));
    ReplaceService(&TfwServices::incidencesWindow, previousWindow, "test");
    ClearCompanySettings();
}

} // namespace
} // namespace talvo::sales
