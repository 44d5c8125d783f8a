// The deposit controller without a window, on PostgreSQL, its questions
// answered by script: the sign of exits, the stock check of exits (an edited
// exit's stored units counted back), the lock of a closed deposit (a typed
// number still moves), closing refused for an entry not reviewed or a lot
// with stock, the invoicing customer's terms, and line insertion.
#include "customs/dmDepositoAlmacen.h"
#include "customs/kvDepositoAlmacen.h"
#include "framework/data/fwDocument.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/data/fwMemData.h"
#include "masterdata/CounterCodes.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CustomsBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/RentalQuoteBuilders.h"
#include "tests/support/WorkOrderCardBuilders.h"

namespace talvo::customs {
namespace {

using dataset::DataSetState;

// The message of what `step` raised; empty when it raised nothing, "abort"
// for a silent stop.
template<class F> QString refusalOf(F step)
{
    try {
        step();
    } catch (const EAbort &) {
        return QStringLiteral("abort");
    } catch (const MessageError &e) {
        return e.message();
    }
    return QString();
}

class DepositControllerTest : public test::DataConnectionTest<DepositControllerTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("customs_deposit_controller"));
        test::writeCompany(*s_db,
            {.parameters = {QStringLiteral("AlmacenCentral=CEN"), QStringLiteral("TipoIVA=GENERAL"),
                 QStringLiteral("SerieIVAExento=9")}});
        test::writeWorkshopCentre(*s_db, QStringLiteral("C1"), QStringLiteral("A1"));
        test::writeVatTypes(*s_db, {{.name = QStringLiteral("GENERAL"), .iva = QStringLiteral("21")}});
        test::writeProduct(*s_db, {.code = QStringLiteral("P1"), .name = QStringLiteral("Aceite")});
        test::writeCustomer(*s_db, {.code = 7, .name = QStringLiteral("Importadora Sur")});
        test::writeCustomer(*s_db, {.code = 8, .name = QStringLiteral("Grupo Central")});
        test::writeCustomer(*s_db, {.code = 9, .name = QStringLiteral("Filial Este")});
        test::setDepositCustomerTerms(*s_db, 8, {.period = 3, .grouping = 1, .series = 4});
        test::setDepositCustomerTerms(*s_db, 9, {.invoiceTo = 8, .period = 1, .grouping = 0});
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        ClearCompanySettings();
        ReloadCompanySettings(m_conn.get());
        CurrentUserId = 3;
        test::clearDeposits(*s_db);
        s_db->clearTables({QStringLiteral("Contadores")});
        m_pc = new TpcEdicionDepositoAlmacen(m_owner.get(), SessionContext(), QStringLiteral("C1"));
        m_pc->ShowMessageBar = [this](const QString &text) { m_bar << text; };
        m_pc->EditingNumber = [this] { return m_editingNumber; };
        m_pc->Ask = [this](const TfwRuleNote &note) {
            m_asked << note.Text;
            return m_answer;
        };
    }
    void TearDown() override
    {
        delete m_pc;
        ClearCompanySettings();
        DataConnectionTest::TearDown();
    }

    // A new deposit of `customer`, posted (and so numbered).
    QString newDeposit(int customer = 7)
    {
        m_pc->Document().NewDocument();
        m_pc->Cab()->VenCliente->setAsInteger(customer);
        m_pc->Cab()->Post();
        return m_pc->Cab()->Numero->AsString();
    }
    // A line appended to the current deposit (repeating the current line's
    // product and lot), quantity typed as the user types it.
    void addLine(int tipo, const char *cantidad, int situacion = kRevisado, const char *partida = "L1")
    {
        TdcDepositoAlmacenLin *lin = m_pc->Lin();
        lin->Append();
        lin->TipoMov->setAsInteger(tipo);
        if (lin->Producto->AsString().isEmpty())
            lin->Producto->setAsString(QStringLiteral("P1"));
        lin->Partida->setAsString(QString::fromLatin1(partida));
        if (tipo == kMovSalida)
            lin->Destinatario->setAsInteger(5);
        lin->Situacion->setAsInteger(tipo == kMovEntrada ? situacion : kSituacionVacia);
        lin->Cantidad->setAsCurrency(test::depositAmount(cantidad));
        lin->CantidadDUA->setAsCurrency(test::depositAmount(cantidad));
    }
    QStringList lines(const QString &numero) const { return test::depositLineRows(*s_db, numero); }

    TpcEdicionDepositoAlmacen *m_pc = nullptr;
    QStringList m_bar;
    QStringList m_asked;
    int m_answer = 0;
    bool m_editingNumber = false;
};

// A deposit is numbered by counter 26 when its header is first stored, before
// any line; the work centre gives its warehouse.
TEST_F(DepositControllerTest, HeaderStoredAloneAndNumbered)
{
    const QString numero = newDeposit();
    EXPECT_FALSE(numero.isEmpty());
    EXPECT_EQ(test::counterLastNumber(*s_db, ccDeposito, 1), numero);
    EXPECT_EQ(m_pc->Cab()->Centro->AsString(), QStringLiteral("C1"));
    EXPECT_EQ(m_pc->Cab()->Almacen->AsString(), QStringLiteral("A1"));
    EXPECT_EQ(m_pc->Cab()->VenNombre->AsString(), QStringLiteral("Importadora Sur"));
    EXPECT_EQ(m_pc->Cab()->FraCliente->AsInteger(), 7);
    EXPECT_EQ(test::depositHeaderRow(*s_db, numero), numero + QStringLiteral("|1|0|7|7|0|0|0"));
    EXPECT_TRUE(lines(numero).isEmpty());

    // Its series stays once numbered.
    m_pc->Cab()->Edit();
    EXPECT_EQ(refusalOf([this] { m_pc->Cab()->Serie->setAsInteger(2); }),
        QStringLiteral("No es posible cambiar la Serie si ya ha asignado un número al documento. "));
    m_pc->Cab()->Cancel();

    // The company's exempt series makes a new deposit exempt.
    m_pc->Document().NewDocument();
    m_pc->Cab()->Serie->setAsInteger(9);
    EXPECT_EQ(m_pc->Cab()->RegimenIVA->AsInteger(), 2);
    m_pc->Cab()->Cancel();
}

// A customer invoiced by another takes that customer's period, grouping and
// (on a new deposit) series; name and the rest come from the customer chosen.
TEST_F(DepositControllerTest, InvoicingCustomerTerms)
{
    const QString numero = newDeposit(9);
    EXPECT_EQ(m_pc->Cab()->VenNombre->AsString(), QStringLiteral("Filial Este"));
    EXPECT_EQ(test::depositHeaderRow(*s_db, numero), numero + QStringLiteral("|4|0|9|8|3|1|0"));
    EXPECT_EQ(test::counterLastNumber(*s_db, ccDeposito, 4), numero);
    EXPECT_EQ(test::counterLastNumber(*s_db, ccDeposito, 1), QString());
}

// Quantities typed positive on an exit are stored negative; an exit that
// takes more than the lot holds in its warehouse is refused naming the lot,
// and so is an edited exit once its stored units are counted back.
TEST_F(DepositControllerTest, ExitsAreNegativeAndCheckedAgainstTheLot)
{
    const QString numero = newDeposit();
    addLine(kMovEntrada, "4");
    m_pc->Lin()->Post();
    EXPECT_EQ(m_pc->Lin()->Linea->AsInteger(), 10000);

    addLine(kMovSalida, "5");
    EXPECT_EQ(m_pc->Lin()->Cantidad->AsCurrency(), test::depositAmount("-5"));
    EXPECT_EQ(m_pc->Lin()->Unidades->AsCurrency(), test::depositAmount("-5"));
    EXPECT_EQ(m_pc->Lin()->Linea->AsInteger(), 20000);
    EXPECT_EQ(m_pc->Lin()->Producto->AsString(), QStringLiteral("P1"));
    EXPECT_EQ(refusalOf([this] { m_pc->Lin()->Post(); }),
        QStringLiteral("Stock Insuficiente para la salida de la Partida: L1"));
    EXPECT_EQ(m_pc->Lin()->State(), DataSetState::Insert);
    m_pc->Lin()->Cantidad->setAsCurrency(test::depositAmount("4"));
    m_pc->Lin()->CantidadDUA->setAsCurrency(test::depositAmount("4"));
    m_pc->Lin()->Post();

    // -6 + 0 - (-4) = -2: refused.
    m_pc->Lin()->Edit();
    m_pc->Lin()->Cantidad->setAsCurrency(test::depositAmount("6"));
    EXPECT_EQ(m_pc->Lin()->Unidades->AsCurrency(), test::depositAmount("-6"));
    EXPECT_EQ(refusalOf([this] { m_pc->Lin()->Post(); }),
        QStringLiteral("Stock Insuficiente para la salida de la Partida: L1"));
    m_pc->Lin()->Cancel();
    // Editing the exit without taking more passes.
    m_pc->Lin()->Edit();
    m_pc->Lin()->Comentario->setAsString(QStringLiteral("salida"));
    m_pc->Lin()->Post();
    EXPECT_EQ(lines(numero),
        (QStringList {QStringLiteral("10000|0|P1|L1|A1|4|4|4|0"), QStringLiteral("20000|1|P1|L1|A1|-4|-4|-4|0")}));
}

// A closed deposit refuses every change of header and lines with the message
// bar; typing a number into Numero still moves to another deposit; reopening
// opens it again.
TEST_F(DepositControllerTest, ClosedDepositIsLocked)
{
    const test::FxDeposit other {.number = QStringLiteral("OTRO")};
    test::writeDeposit(*s_db, other);
    const QString numero = newDeposit();
    addLine(kMovEntrada, "3");
    m_pc->Lin()->Post();
    addLine(kMovSalida, "3");
    m_pc->Lin()->Post();
    m_answer = 0; // "&Si"
    m_pc->CloseDeposit();
    EXPECT_EQ(m_asked, QStringList {QStringLiteral("¿Confirma el Cierre del Deposito?")});
    ASSERT_TRUE(m_pc->Closed());

    const QList<std::pair<const char *, std::function<void()>>> changes = {
        {"header edit", [this] { m_pc->Cab()->Edit(); }},
        {"line edit", [this] { m_pc->Lin()->Edit(); }},
        {"line insert", [this] { m_pc->Lin()->Append(); }},
        {"line delete", [this] { m_pc->Lin()->Delete(); }},
        {"header delete", [this] { m_pc->Cab()->Delete(); }},
    };
    for (const auto &[name, change] : changes) {
        m_bar.clear();
        EXPECT_EQ(refusalOf(change), QStringLiteral("abort")) << name;
        EXPECT_EQ(m_bar, QStringList {QStringLiteral("Deposito Cerrado")}) << name;
        if (m_pc->Lin()->IsEditing())
            m_pc->Lin()->Cancel();
    }
    EXPECT_EQ(lines(numero).size(), 2);
    EXPECT_EQ(test::depositHeaderRow(*s_db, numero), numero + QStringLiteral("|1|1|7|7|0|0|0"));
    m_asked.clear();
    QString text;
    EXPECT_EQ(refusalOf([&] { m_pc->GetDeleteConfirmation(m_pc->Lin()->DataSet(), text); }), QStringLiteral("abort"));
    EXPECT_EQ(m_asked, QStringList {QStringLiteral("Deposito Cerrado")});

    // A number typed into the number's edit moves; an unknown one is told.
    m_editingNumber = true;
    m_pc->Cab()->Edit();
    m_asked.clear();
    m_pc->Cab()->Numero->setAsString(QStringLiteral("NADA"));
    EXPECT_EQ(m_asked, QStringList {QStringLiteral("Numero Inexistente: NADA")});
    EXPECT_EQ(m_pc->Cab()->Numero->AsString(), numero);
    m_pc->Cab()->Edit();
    m_pc->Cab()->Numero->setAsString(QStringLiteral("OTRO"));
    EXPECT_EQ(m_pc->Cab()->Numero->AsString(), QStringLiteral("OTRO"));
    EXPECT_EQ(m_pc->Cab()->State(), DataSetState::Browse);
    EXPECT_EQ(test::depositHeaderRow(*s_db, numero), numero + QStringLiteral("|1|1|7|7|0|0|0"));
    m_editingNumber = false;

    m_pc->SelectDeposit(numero);
    m_answer = 1; // "&No"
    m_pc->ReopenDeposit();
    EXPECT_TRUE(m_pc->Closed());
    m_answer = 0;
    m_pc->ReopenDeposit();
    EXPECT_FALSE(m_pc->Closed());
    EXPECT_EQ(test::depositHeaderRow(*s_db, numero), numero + QStringLiteral("|1|0|7|7|0|0|0"));
}

// Closing needs every entry reviewed and the stock of each entry's lot, as
// its first warehouse row tells, at 0.
TEST_F(DepositControllerTest, CloseRefusals)
{
    struct Line {
        int kind;
        const char *warehouse;
        const char *units;
        int situation;
    };
    struct Case {
        const char *name;
        QList<Line> lines;
        const char *refusal;
    };
    const QList<Case> cases = {
        {"an entry in quarantine", {{0, "A1", "2", kCuarentena}, {1, "A1", "-2", 0}},
            "No sera posible cerrar este deposito hasta que todas las entradas esten en situación Revisado"},
        {"stock left in the lot", {{0, "A1", "5", kRevisado}, {1, "A1", "-3", 0}},
            "No es posible cerrar este deposito porque el stock de la partida: L1 no es cero."},
        {"stock in the first warehouse row", {{0, "A1", "2", kRevisado}, {0, "B2", "4", kRevisado}, {1, "B2", "-4", 0}},
            "No es posible cerrar este deposito porque el stock de la partida: L1 no es cero."},
        {"stock only after the first row", {{0, "A1", "2", kRevisado}, {1, "A1", "-2", 0}, {0, "B2", "4", kRevisado}},
            ""},
        {"every lot empty", {{0, "A1", "2", kRevisado}, {1, "A1", "-2", 0}}, ""},
    };
    int n = 0;
    for (const Case &c : cases) {
        test::clearDeposits(*s_db);
        const test::FxDeposit deposit {.number = QStringLiteral("D%1").arg(++n)};
        test::writeDeposit(*s_db, deposit);
        int linea = 0;
        for (const Line &l : c.lines)
            test::writeDepositLine(*s_db, deposit,
                {.line = linea += 10000,
                    .kind = l.kind,
                    .warehouse = QString::fromLatin1(l.warehouse),
                    .units = QString::fromLatin1(l.units),
                    .situation = l.situation});
        m_pc->SelectDeposit(deposit.number);
        m_answer = 0;
        EXPECT_EQ(refusalOf([this] { m_pc->CloseDeposit(); }), QString::fromUtf8(c.refusal)) << c.name;
        EXPECT_EQ(m_pc->Closed(), !*c.refusal) << c.name;
    }
    // Answering "&No" changes nothing.
    test::clearDeposits(*s_db);
    const test::FxDeposit deposit;
    test::writeDeposit(*s_db, deposit);
    m_pc->SelectDeposit(deposit.number);
    m_answer = 1;
    m_pc->CloseDeposit();
    EXPECT_FALSE(m_pc->Closed());
}

// A line inserted before the current one is numbered between it and the
// previous one and posted at once; an entry is then refused until its
// situation is filled, and stays being inserted under its number. Where no
// number is free nothing is added.
TEST_F(DepositControllerTest, InsertedLinesTakeTheNumberBetween)
{
    const test::FxDeposit deposit;
    test::writeDeposit(*s_db, deposit);
    test::writeDepositLine(*s_db, deposit, {.line = 10000});
    test::writeDepositLine(*s_db, deposit, {.line = 20000});
    m_pc->SelectDeposit(deposit.number);
    m_pc->Lin()->Last();
    EXPECT_EQ(refusalOf([this] { m_pc->InsertDepositLine(); }),
        QStringLiteral("Situación: Esta sin rellenar (Producto: P1)"));
    EXPECT_EQ(m_pc->Lin()->State(), DataSetState::Insert);
    EXPECT_EQ(m_pc->Lin()->Linea->AsInteger(), 15000);
    m_pc->Lin()->Situacion->setAsInteger(kRevisado);
    m_pc->Lin()->Post();
    EXPECT_EQ(lines(deposit.number).size(), 3);
    EXPECT_TRUE(lines(deposit.number).at(1).startsWith(QStringLiteral("15000|0|P1|L1|A1|")))
        << lines(deposit.number).join(QLatin1Char('\n')).toStdString();

    test::clearDeposits(*s_db);
    test::writeDeposit(*s_db, deposit);
    test::writeDepositLine(*s_db, deposit, {.line = 10000});
    test::writeDepositLine(*s_db, deposit, {.line = 10001});
    m_pc->SelectDeposit(deposit.number);
    m_pc->Lin()->Last();
    EXPECT_EQ(refusalOf([this] { m_pc->InsertDepositLine(); }),
        QStringLiteral("No es posible insertar una nueva línea aquí, porque no hay ningun número de línea libre entre "
                       "la línea actual y la anterior."));
    EXPECT_EQ(lines(deposit.number).size(), 2);
}

// The lines' amounts follow the declared quantity and the price; a typed
// amount gives the price; the sum of the deposit's amounts is kept.
TEST_F(DepositControllerTest, AmountsPricesAndTheirSum)
{
    newDeposit();
    addLine(kMovEntrada, "2.5");
    m_pc->Lin()->Precio->setAsCurrency(test::depositAmount("1.333"));
    EXPECT_EQ(m_pc->Lin()->Importe->AsCurrency(), test::depositAmount("3.33"));
    EXPECT_EQ(m_pc->Lin()->TipoIVA->AsString(), QStringLiteral("GENERAL"));
    EXPECT_EQ(m_pc->Lin()->IVA->AsCurrency(), test::depositAmount("21"));
    m_pc->Lin()->Post();
    addLine(kMovEntrada, "4");
    m_pc->Lin()->Importe->setAsCurrency(test::depositAmount("10"));
    EXPECT_EQ(m_pc->Lin()->Precio->AsCurrency(), test::depositAmount("2.5"));
    m_pc->Lin()->Post();
    const auto sum = [this] { return m_pc->Variables()->FieldByName(QStringLiteral("SumaImportes"))->AsCurrency(); };
    EXPECT_EQ(sum(), test::depositAmount("13.33"));

    // A new deposit shows no lines and no sum; cancelled, the stored one's
    // come back.
    m_pc->Document().NewDocument();
    EXPECT_TRUE(m_pc->Lin()->IsEmpty());
    EXPECT_EQ(sum(), Currency());
    m_pc->Cab()->Cancel();
    EXPECT_EQ(m_pc->Lin()->DataSet()->RecordCount(), 2);
    EXPECT_EQ(sum(), test::depositAmount("13.33"));
}

// A change of the header's regime re-posts the lines with their VAT type
// again: intra-community blanks it on lines without product and applies the
// product's rule (none for that regime) to the others; back to normal the
// product's type returns and a text line takes the company's.
TEST_F(DepositControllerTest, RegimeChangeRecalculatesTheLines)
{
    const QString numero = newDeposit();
    addLine(kMovEntrada, "1");
    m_pc->Lin()->Post();
    m_pc->Lin()->Append();
    m_pc->Lin()->Producto->Clear();
    m_pc->Lin()->Partida->setAsString(QStringLiteral("L1"));
    m_pc->Lin()->Situacion->setAsInteger(kRevisado);
    m_pc->Lin()->Descripcion->setAsString(QStringLiteral("Texto"));
    m_pc->Lin()->Post();
    const auto types = [this] {
        QStringList out;
        for (m_pc->Lin()->First(); !m_pc->Lin()->Eof(); m_pc->Lin()->Next())
            out << m_pc->Lin()->TipoIVA->AsString() + QLatin1Char('/') + m_pc->Lin()->IVA->AsCurrency().toString(0);
        return out;
    };
    EXPECT_EQ(types(), (QStringList {QStringLiteral("GENERAL/21"), QStringLiteral("GENERAL/21")}));

    m_pc->Cab()->Edit();
    m_pc->Cab()->RegimenIVA->setAsInteger(4);
    EXPECT_EQ(m_pc->Cab()->State(), DataSetState::Edit);
    m_pc->Cab()->Post();
    m_pc->SelectDeposit(numero);
    EXPECT_EQ(types(), (QStringList {QStringLiteral("/0"), QStringLiteral("/0")}));

    m_pc->Cab()->Edit();
    m_pc->Cab()->RegimenIVA->setAsInteger(0);
    m_pc->Cab()->Post();
    m_pc->SelectDeposit(numero);
    EXPECT_EQ(types(), (QStringList {QStringLiteral("GENERAL/21"), QStringLiteral("GENERAL/21")}));
}

} // namespace
} // namespace talvo::customs
