// The rules of rental contract lines and services without their windows: the
// meter quantity to bill, then on PostgreSQL the stock of what a line adds,
// the one-unit proposal, the tariff and period rules, the accessories of a
// new line and the state and invoiced rules of services and rental rows.
#include <QDate>

#include "framework/data/fwExceptions.h"
#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/DataSet.h"
#include "rental/ContractLineRules.h"
#include "rental/RentalRules.h"
#include "rental/dmALquiler.h"
#include "rental/dmALquilerDocumentos.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/RentalBuilders.h"
#include "tests/support/RentalCardBuilders.h"
#include "tests/support/RentalLineBuilders.h"
#include "tests/support/WorkshopBuilders.h"

#include <gtest/gtest.h>

namespace talvo::rental {
namespace {

// The type 0 rows compute return minus exit minus the included amount, divided by the step. A
// missing included amount subtracts nothing and a missing step divides by nothing, so 1000 -> 1175
// gives 175. Currency holds four decimals: raw 15000 is 1.5, and 1 / 3 is kept as raw 3333. A
// missing reading must give no value at all, which is not the same as the zero of a return within
// the included amount.
TEST(RentalMeterQuantity, BillsWhatTheReturnExceeds)
{
    const std::optional<double> none;
    const struct {
        int tipo;
        std::optional<double> salida, entrada, incluida, tramos;
        std::optional<Currency> expected;
    } cases[] = {
        // Included 100, steps of 50: 1000 -> 1175 bills 75 / 50.
        {0, 1000.0, 1175.0, 100.0, 50.0, Currency::fromRaw(15000)},
        {0, 1000.0, 1050.0, 100.0, 50.0, Currency()}, // below what is included
        {0, 1000.0, 1175.0, none, none, Currency::fromInt(175)}, // no step
        {0, 0.0, 1.0, 0.0, 3.0, Currency::fromRaw(3333)}, // four decimals, not whole steps
        {1, 50.0, 20.0, none, none, Currency::fromInt(30)}, // difference: exit - return
        {0, 1000.0, none, 100.0, 50.0, std::nullopt}, // a reading missing
        {1, none, 20.0, none, none, std::nullopt},
    };
    // A missing reading prints as -1 in the failure message, so it can be told apart from a real
    // reading of 0.
    for (const auto &c : cases)
        EXPECT_EQ(CalcCantAFacturar(c.tipo, c.salida, c.entrada, c.incluida, c.tramos), c.expected)
            << c.tipo << " " << c.salida.value_or(-1) << " " << c.entrada.value_or(-1);
}

TEST(RentalLineTexts, QuestionsReadAsTheUserSeesThem)
{
    // The wording is pinned here literally, line breaks included. The database tests below compare
    // against these same functions, so a changed text for the tariff or stock question shows up
    // here and not there.
    EXPECT_EQ(NoTariffForPeriodQuestion(rpSemana),
        QStringLiteral("No Existe ninguna tarifa para el periodo: \"Semana\"\r\n\r\n¿Confirma el Periodo? "));
    EXPECT_EQ(NoStockText(QStringLiteral("P1"), QStringLiteral("Grua")),
        QStringLiteral("No hay Stock Disponible para la Salida del Producto: P1 - Grua\r\n\r\n"
                       "¿Desea ver la ficha del Producto?"));
    EXPECT_EQ(MeterRevisionComment(-25), QStringLiteral("ATENCIÓN: Pendiente de Revisión. Valor Excedido: -25"));
}

// ---- on PostgreSQL

class ContractLineRulesTest : public test::DataConnectionTest<ContractLineRulesTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("rental_lines")); }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        setFormatSettings(FormatSettings::spanish());
        test::clearRental(*s_db);
        test::clearRentalMasters(*s_db);
        // Type G supplies the 21 and 5.2 that a line must show once a tariff with this VAT type is
        // chosen.
        test::writeRentalVatType(*s_db, QStringLiteral("G"), QStringLiteral("21"), QStringLiteral("5.2"));
        // T1 prices the day and the month but not the week. The tests rely on that gap to raise
        // the question about a period without a tariff, so adding a weekly price here would break
        // them.
        test::writeRentalTariff(*s_db,
            {.code = QStringLiteral("T1"),
                .prices = {{.period = rpDia, .price = QStringLiteral("12"), .minimum = 2},
                    {.period = rpMes, .price = QStringLiteral("200"), .minimumPeriod = rpMes}}});
        // T2 has a price for the day alone, so a line on this tariff that is moved to the month
        // has to ask.
        test::writeRentalTariff(*s_db,
            {.code = QStringLiteral("T2"),
                .vat = QStringLiteral("G"),
                .prices = {{.period = rpDia, .price = QStringLiteral("3")}}});
        test::writeRentalProduct(*s_db, {.code = QStringLiteral("P1"), .tariff = QStringLiteral("T1")});
    }

    // A contract C-1 in the state given with its lines and header columns,
    // opened with rules.
    void open(int state, const QList<test::FxRentalLine> &lines, const QList<std::pair<QString, QString>> &columns = {})
    {
        // The rows are written straight to the database before the datasets read them. The extra
        // header columns must therefore be set before the header is selected, or the rules would
        // work on a header without them.
        test::writeRentalContract(*s_db, {.number = QStringLiteral("C-1"), .state = state, .lines = lines});
        for (const auto &[column, value] : columns)
            test::setRentalContractColumn(*s_db, QStringLiteral("C-1"), column, value);
        m_header = create<TdcALContratosCab>();
        m_lines = create<TdcALContratosLin>();
        m_header->SelectByPKOrRaise(QStringLiteral("C-1"));
        m_lines->SelectWhere(
            QStringLiteral("Numero"), 0, QStringLiteral("Linea"), QStringLiteral("C-1"), QStringLiteral("="));
        m_rules = new TRentalLineRules(m_owner.get(), *m_lines, *m_header);
        // Each question is recorded and answered from the front of m_answers, where 1 is Yes and 0
        // is No. With the queue empty the answer is No, so an unplanned question does not block
        // the test but still shows in m_asked.
        m_rules->Ask = [this](const TfwRuleNote &note) {
            m_asked << note.Text;
            return m_answers.isEmpty() ? 0 : m_answers.takeFirst();
        };
        // The rules add accessory lines through this callback, so those lines get the same
        // numbering and defaults as one appended by a test.
        m_rules->AppendLine = [this] { append(); };
    }

    void append()
    {
        // The rules are called on both sides of Append: once before the new row exists, and again
        // for the defaults when contract and line number are filled in.
        m_rules->BeforeInsert();
        m_lines->Append();
        m_lines->Numero->setAsString(QStringLiteral("C-1"));
        // Numbers run 10000, 20000, 30000 and so on. The counter moves at each append, so a line
        // that is later cancelled still uses up its number.
        m_lines->Linea->setAsInteger(m_nextLine++ * 10000);
        m_rules->NewLineDefaults();
        if (m_lines->GrupoContable->IsNull())
            m_lines->GrupoContable->setAsString(QStringLiteral("GEN"));
    }

    // Posts the current line as the grid does: its check, the post, the
    // accessories.
    void post()
    {
        // The check comes first because it throws EAbort when the line is refused, and then
        // neither the post nor the accessories happen. AfterPost comes last because it appends
        // further lines to the same dataset, which needs the main line already posted.
        m_rules->CheckLineOrAbort();
        m_lines->Post();
        m_rules->AfterPost();
    }

    TdcALContratosCab *m_header = nullptr;
    TdcALContratosLin *m_lines = nullptr;
    TRentalLineRules *m_rules = nullptr;
    QStringList m_asked;
    QList<int> m_answers;
    int m_nextLine = 1;
};

TEST_F(ContractLineRulesTest, StockIsCheckedForWhatALineAdds)
{
    test::writeRentalProduct(*s_db, {.code = QStringLiteral("SRV")});
    test::setRentalProductKind(*s_db, QStringLiteral("SRV"), 2);
    // The stored quantity of 1 is the base for every raise below.
    open(ecEdicion, {{.product = QStringLiteral("P1"), .quantity = QStringLiteral("1")}});
    test::stockRentalProductTo(*s_db, QStringLiteral("P1"), QStringLiteral("A1"), 2);
    QString shown;
    m_rules->ShowProduct = [&shown](const QString &code) { shown = code; };

    // With 2 units available, 1 -> 3 adds 2 and passes while 1 -> 4 adds 3 and is refused. Keeping
    // 1 or going down to 0 adds nothing, so no stock is needed.
    const struct {
        int quantity;
        bool passes;
    } raises[] = {{3, true}, {4, false}, {1, true}, {0, true}};
    for (const auto &c : raises) {
        m_lines->First();
        // The rules are told before Edit, while the line still holds its stored quantity, since
        // the check needs that old value to work out what is added.
        m_rules->BeforeEdit();
        m_lines->Edit();
        m_lines->Cantidad->setAsCurrency(Currency::fromInt(c.quantity));
        // CheckLine just returns its notes. CheckLineOrAbort puts them to the user and throws,
        // which is why the refused case runs both.
        const TfwRuleNotes notes = m_rules->CheckLine();
        EXPECT_EQ(notes.IsEmpty(), c.passes) << "1 -> " << c.quantity;
        if (!c.passes) {
            ASSERT_EQ(notes.Notes().size(), 1);
            EXPECT_EQ(
                notes.Notes().first().Text, NoStockText(QStringLiteral("P1"), QStringLiteral("Grua telescopica")));
            // Yes opens the product's card, but it does not let the line through: EAbort is still
            // thrown.
            m_answers = {1};
            EXPECT_THROW(m_rules->CheckLineOrAbort(), EAbort);
            EXPECT_EQ(shown, QStringLiteral("P1"));
        }
        // Cancelling puts the quantity back to 1, so the next case starts from the same base and
        // not from the previous one.
        m_lines->Cancel();
    }

    // A new line counts all its quantity; a service product is never checked.
    append();
    m_lines->Producto->setAsString(QStringLiteral("P1"));
    m_lines->Cantidad->setAsCurrency(Currency::fromInt(3));
    // The same 3 that passed as a raise from 1 is refused here, because a new line has no earlier
    // quantity to subtract: 3 against 2.
    EXPECT_FALSE(m_rules->CheckLine().IsEmpty());
    m_lines->Producto->setAsString(QStringLiteral("SRV"));
    m_lines->Cantidad->setAsCurrency(Currency::fromInt(50));
    EXPECT_TRUE(m_rules->CheckLine().IsEmpty());
    m_lines->Cancel();
}

TEST_F(ContractLineRulesTest, ProductTariffAndPeriodFillTheLine)
{
    test::writeRentalProduct(*s_db, {.code = QStringLiteral("UNO"), .tariff = QStringLiteral("T2")});
    // Exactly one unit in A1 is the condition for the proposal of quantity 1 checked below.
    test::stockRentalProductTo(*s_db, QStringLiteral("UNO"), QStringLiteral("A1"), 1);
    test::setRentalTariffTerms(*s_db, QStringLiteral("T2"), QStringLiteral("150"), QStringLiteral("4"));
    open(ecEdicion, {},
        {{QStringLiteral("RegimenIVA"), QStringLiteral("1")}, {QStringLiteral("Almacen"), QStringLiteral("A1")}});

    append();
    // The warehouse comes from the header through the new line's defaults. It has to be there
    // before the product is set, as the quantity proposal looks at the stock of that warehouse.
    EXPECT_EQ(m_lines->Almacen->AsString(), QStringLiteral("A1"));
    // One unit in the warehouse proposes 1; the tariff brings its deposit
    // (the header asks for one), insurance, VAT and first period.
    m_lines->Producto->setAsString(QStringLiteral("UNO"));
    EXPECT_EQ(m_lines->Cantidad->AsCurrency(), Currency::fromInt(1));
    EXPECT_EQ(m_lines->CantAFacturar->AsCurrency(), Currency::fromInt(1));
    EXPECT_EQ(m_lines->Descripcion->AsString(), QStringLiteral("Grua telescopica"));
    EXPECT_EQ(m_lines->Tarifa->AsString(), QStringLiteral("T2"));
    EXPECT_EQ(m_lines->Fianza->AsCurrency(), Currency::fromInt(150));
    EXPECT_EQ(m_lines->PorcSeguro->AsCurrency(), Currency::fromInt(4));
    EXPECT_EQ(m_lines->TipoIVA->AsString(), QStringLiteral("G"));
    EXPECT_EQ(m_lines->IVA->AsCurrency(), Currency::fromInt(21));
    // Raw 52000 is 5.2 with four decimals, the surcharge of VAT type G.
    EXPECT_EQ(m_lines->RE->AsCurrency(), Currency::fromRaw(52000)); // surcharge regime
    EXPECT_EQ(m_lines->TarifaPeriodo->AsInteger(), rpDia);
    EXPECT_EQ(m_lines->Precio->AsCurrency(), Currency::fromInt(3));

    // A period without a price asks; No keeps the old period, Yes takes it
    // with no price.
    m_lines->Tarifa->setAsString(QStringLiteral("T1"));
    // Changing the tariff keeps the day period and reads its price and minimum again from T1,
    // without a question.
    EXPECT_EQ(m_lines->Precio->AsCurrency(), Currency::fromInt(12));
    EXPECT_EQ(m_lines->Minimo->AsInteger(), 2);
    m_answers = {0};
    // The rule runs inside the field assignment, so a No surfaces as EAbort from the setter itself
    // and the day period is still in place afterwards.
    EXPECT_THROW(m_lines->TarifaPeriodo->setAsInteger(rpSemana), EAbort);
    EXPECT_EQ(m_asked, QStringList {NoTariffForPeriodQuestion(rpSemana)});
    EXPECT_EQ(m_lines->TarifaPeriodo->AsInteger(), rpDia);
    m_answers = {1};
    m_lines->TarifaPeriodo->setAsInteger(rpSemana);
    EXPECT_EQ(m_lines->Precio->AsCurrency(), Currency());
    EXPECT_EQ(m_lines->Minimo->AsInteger(), 0);
    // No minimum, and one the line's period rule accepts.
    EXPECT_EQ(m_lines->PeriodoMinimo->AsInteger(), rpSemana);
    // Cleared so that the next check sees just the move to the month, which T1 prices and which
    // must not ask.
    m_asked.clear();
    m_lines->TarifaPeriodo->setAsInteger(rpMes);
    EXPECT_TRUE(m_asked.isEmpty());
    EXPECT_EQ(m_lines->Precio->AsCurrency(), Currency::fromInt(200));
    m_lines->Cancel();
}

TEST_F(ContractLineRulesTest, AccessoriesFollowAUsersNewLine)
{
    test::writeRentalProduct(*s_db, {.code = QStringLiteral("ACC"), .tariff = QStringLiteral("T2")});
    test::writeRentalProduct(*s_db, {.code = QStringLiteral("BLQ"), .blocked = 1});
    // The 1 marks an accessory that is a product and the 0 below one that is plain text.
    // Quantities are per unit of the main line: 3 of P1 bring 3 x 2 = 6 ACC and 3 x 1 = 3 CABLE.
    test::writeRentalAccessory(*s_db, QStringLiteral("P1"), 1, QStringLiteral("ACC"), QStringLiteral("2"));
    test::writeRentalAccessory(*s_db, QStringLiteral("P1"), 0, QStringLiteral("CABLE"), QStringLiteral("1"));
    // An accessory's own accessories are not offered.
    test::writeRentalAccessory(*s_db, QStringLiteral("ACC"), 0, QStringLiteral("TORNILLO"));
    for (const char *p : {"P1", "ACC"})
        test::stockRentalProductTo(*s_db, QLatin1String(p), QStringLiteral("A1"), 10);
    open(ecEdicion, {}, {{QStringLiteral("Almacen"), QStringLiteral("A1")}});

    append();
    m_lines->Producto->setAsString(QStringLiteral("P1"));
    m_lines->Cantidad->setAsCurrency(Currency::fromInt(3));
    m_lines->TarifaPeriodo->setAsInteger(rpMes);
    // The first Yes accepts the accessories, the second takes ACC in the month although T2 has no
    // price for it.
    m_answers = {1, 1};
    post();
    EXPECT_EQ(m_asked, (QStringList {AccessoriesQuestion(), NoTariffForPeriodQuestion(rpMes)}));
    // The product accessory runs its own tariff in the main line's period
    // (no price there: asked and taken), the text one takes its text.
    EXPECT_EQ(test::rentalContractLines(*s_db, QStringLiteral("C-1")),
        (QStringList {QStringLiteral("10000|P1|Grua telescopica|3.00|3.00|2|200.00"),
            QStringLiteral("20000|ACC|Grua telescopica|6.00|6.00|2|0.00"),
            QStringLiteral("30000||CABLE|3.00|3.00|2|")}));

    // A failing accessory is cancelled and the user asked whether to go on;
    // No stops, leaving those posted.
    test::clearRentalAccessories(*s_db);
    test::writeRentalAccessory(*s_db, QStringLiteral("P1"), 1, QStringLiteral("BLQ"));
    test::writeRentalAccessory(*s_db, QStringLiteral("P1"), 0, QStringLiteral("ZZ"));
    append();
    m_lines->Producto->setAsString(QStringLiteral("P1"));
    m_lines->Cantidad->setAsCurrency(Currency::fromInt(1));
    m_asked.clear();
    // Yes to adding the accessories, then No to going on after the blocked product fails.
    m_answers = {1, 0};
    post();
    ASSERT_EQ(m_asked.size(), 2);
    EXPECT_TRUE(m_asked.at(1).endsWith(QStringLiteral("¿Desea continuar con el resto de accesorios?")));
    EXPECT_TRUE(m_asked.at(1).startsWith(QStringLiteral("Producto Bloqueado: "))) << m_asked.at(1).toStdString();
    // The three earlier lines plus the new P1. The blocked BLQ was cancelled and ZZ was not
    // reached, while the main line stays posted despite the failure.
    EXPECT_EQ(test::rentalContractLines(*s_db, QStringLiteral("C-1")).size(), 4);
}

TEST_F(ContractLineRulesTest, ServicesAndRentalRowsOnDeliveryNotes)
{
    // The last argument is the note's state: 2 makes AV1 count as invoiced, 0 leaves AV2 assigned
    // but still open to change after a confirmation.
    test::writeWorkshopDeliveryNote(*s_db, QStringLiteral("AV1"), QStringLiteral("Cliente"), 2);
    test::writeWorkshopDeliveryNote(*s_db, QStringLiteral("AV2"), QStringLiteral("Cliente"), 0);
    open(ecVigente, {});
    auto *services = create<TdcALContratoServicios>();
    TRentalServiceRules rules(m_owner.get(), *services, *m_header);
    // AV2 appears twice to show precedence: under a contract in force it asks for confirmation,
    // but once the contract is finished the refusal replaces the question.
    const struct {
        const char *note;
        int state;
        TfwRuleNotes expected;
    } cases[] = {
        {"", ecVigente, {}},
        {"AV1", ecVigente,
            [] {
                TfwRuleNotes n;
                n.Refuse(InvoicedServiceText());
                return n;
            }()},
        {"AV2", ecVigente,
            [] {
                TfwRuleNotes n;
                n.Confirm(AssignedServiceQuestion(QStringLiteral("AV2")), 2);
                return n;
            }()},
        {"AV2", ecFinalizado,
            [] {
                TfwRuleNotes n;
                n.Refuse(ServicesOfFinishedContractText());
                return n;
            }()},
    };
    int line = 0;
    for (const auto &c : cases) {
        test::writeRentalContractService(*s_db, {.line = ++line, .note = QLatin1String(c.note)});
        test::setRentalContractState(*s_db, QStringLiteral("C-1"), c.state);
        // The state was changed directly in the database, so the open header must be read again or
        // the rules would judge the service by the previous case's state.
        m_header->Refresh();
        services->SelectByPKOrRaise(QVariantList {QStringLiteral("C-1"), line});
        EXPECT_EQ(rules.ChangeNotes(), c.expected) << c.note << " " << c.state;
    }

    // Rental rows answer the same way with their own texts.
    const TfwRuleNotes invoiced = AssignedRowNotes(
        *m_conn, 1, QStringLiteral(" AV1 "), InvoicedRentalText(), AssignedRentalQuestion(QStringLiteral("AV1")));
    // The note number was passed as " AV1 " with blanks around it and must still find the invoiced
    // note.
    EXPECT_EQ(invoiced.RefusalText(), QStringLiteral("No es posible Modificar/Borrar un alquiler ya facturado."));
    const TfwRuleNotes pending = AssignedRowNotes(
        *m_conn, 1, QStringLiteral("AV2"), InvoicedRentalText(), AssignedRentalQuestion(QStringLiteral("AV2")));
    ASSERT_EQ(pending.Notes().size(), 1);
    EXPECT_EQ(pending.Notes().first().Kind, TfwRuleKind::Question);
    EXPECT_EQ(pending.Notes().first().DefaultAnswer, 2);
    EXPECT_TRUE(pending.Notes().first().Text.startsWith(QStringLiteral("Esta línea ya sido asignado al albarán: AV2")));
}

} // namespace
} // namespace talvo::rental
