// What the rental cards do without their windows: the tariff listing's
// price texts, the amount and price of a movement row, the meters' refusals,
// then on PostgreSQL the numbers the tariff and product cards propose from
// counters 36 and 37, a typed code, the sample meter types, the holiday
// calendar's first row and a product's meter rules.
#include <QDate>

#include "framework/data/fwDB.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/data/fwMemData.h"
#include "masterdata/TextCodeCounter.h"
#include "platform/core/FormatFloat.h"
#include "platform/core/FormatSettings.h"
#include "shell/core/CompanyParameters.h"
#include "platform/dataset/core/DataSet.h"
#include "rental/RentalCardRules.h"
#include "rental/RentalListings.h"
#include "rental/RentalRules.h"
#include "rental/dmALquiler.h"
#include "rental/dmALquilerDocumentos.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/PersonnelBuilders.h"
#include "tests/support/RentalBuilders.h"
#include "tests/support/RentalCardBuilders.h"

#include <gtest/gtest.h>

namespace talvo::rental {
namespace {

// Comma and point here are placeholders of the pattern; the characters that come out belong to the
// format settings. With the Spanish ones set in the tests, 12 reads "12,00".
const QString kPriceFormat = QStringLiteral("#,##0.00");

TEST(RentalTariffTexts, MinimumsReadAsTheListingShowsThem)
{
    // The format settings are shared by the program, so a test that compares price texts sets them
    // itself and does not lean on the order the tests run in.
    setFormatSettings(FormatSettings::spanish());
    // The price stays at 12 a day and only the minimum changes. A minimum in the price's own
    // period shows just its number and needs to be above 1, so 3 days give "(Mín. 3)" and 1 day
    // gives nothing. In another period it is shown even at 1, with the period's name in singular
    // or plural. Without a minimum the blank after "Día" remains.
    const struct {
        int minimo;
        int minimoPeriodo;
        const char *text;
    } cases[] = {
        {3, rpDia, "12,00 / Día (Mín. 3)"},
        {1, rpSemana, "12,00 / Día (Mín. 1 Semana)"},
        {2, rpSemana, "12,00 / Día (Mín. 2 Semanas)"},
        {1, rpDia, "12,00 / Día "},
        {0, rpDia, "12,00 / Día "},
        {2, rpMes, "12,00 / Día (Mín. 2 Meses)"},
    };
    for (const auto &c : cases) {
        // The members go in order: the price's period, the price, the minimum, the minimum's
        // period. The two periods have the same kind of value, so swapping them would still
        // compile.
        const TTariffPrice price {rpDia, Currency::fromInt(12), c.minimo, c.minimoPeriodo};
        EXPECT_EQ(TariffPriceText(price, kPriceFormat), QString::fromUtf8(c.text))
            << c.minimo << "/" << c.minimoPeriodo;
    }
}

TEST(RentalTariffTexts, EveryPriceAndOnePeriod)
{
    setFormatSettings(FormatSettings::spanish());
    const QList<TTariffPrice> prices {
        {rpDia, Currency::fromInt(12), 3, rpDia},
        {rpMes, Currency::fromInt(200), 1, rpMes},
    };
    // The joined text opens with three blanks and puts "   -   " between prices. The monthly
    // minimum of 1 month is dropped, which leaves the trailing blank after "Mes".
    EXPECT_EQ(TariffPricesText(prices, kPriceFormat), QString::fromUtf8("   12,00 / Día (Mín. 3)   -   200,00 / Mes "));
    // For one period the text opens with two blanks, not three, and leaves out "/ Día". The
    // minimum follows the same rule as in the full text, so the monthly price ends in a blank.
    EXPECT_EQ(TariffPeriodText(prices, rpDia, kPriceFormat), QString::fromUtf8("  12,00 (Mín. 3)"));
    EXPECT_EQ(TariffPeriodText(prices, rpMes, kPriceFormat), QStringLiteral("  200,00 "));
    // No weekly price: an empty column.
    EXPECT_EQ(TariffPeriodText(prices, rpSemana, kPriceFormat), QString());
    // An empty list gives an empty text, without even the leading blanks.
    EXPECT_EQ(TariffPricesText({}, kPriceFormat), QString());
}

// A movement row's three figures in memory.
class MovementRow : public TfwMemoryDataComponent {
public:
    using TfwMemoryDataComponent::TfwMemoryDataComponent;
    // Null until CreateFields has run. The test below uses the fields straight after Create and
    // before Open, so they have to exist by then.
    dataset::Field *Cantidad = nullptr;
    dataset::Field *PrecioNeto = nullptr;
    dataset::Field *Importe = nullptr;

protected:
    void CreateFields() override
    {
        Cantidad = AddBCDField(QStringLiteral("Cantidad"));
        PrecioNeto = AddBCDField(QStringLiteral("PrecioNeto"));
        Importe = AddBCDField(QStringLiteral("Importe"));
    }
};

TEST(RentalMovementAmounts, AmountAndPriceFollowEachOther)
{
    QObject owner;
    auto *row = TfwMemoryDataComponent::Create<MovementRow>(&owner, QStringLiteral("Fila"));
    int calls = 0;
    // Set before HookMovementAmounts, which has to keep and call a handler it finds. Assigned
    // afterwards, it would take the place of whatever the hook put in OnChange.
    row->Importe->OnChange = [&calls](dataset::Field &) { ++calls; };
    // The last argument answers with the number of decimals the amount is rounded to. The hook is
    // in place before the dataset opens, so it sees the first figure written.
    HookMovementAmounts(*row->Cantidad, *row->PrecioNeto, *row->Importe, [] { return 2; });
    row->DataSet()->Open();
    row->DataSet()->Append();
    const auto set = [](dataset::Field *f, const char *v) { f->setAsCurrency(Currency::parse(QLatin1String(v))); };
    const auto text = [](dataset::Field *f) { return f->AsCurrency().toString(2); };

    set(row->PrecioNeto, "2.5");
    set(row->Cantidad, "3");
    // 3 x 2.5 = 7.50. The amount was written twice on the way: once when the price came in with
    // the quantity still empty, and again when the quantity arrived.
    EXPECT_EQ(text(row->Importe), QStringLiteral("7.50"));
    // The handler the field had still runs, once per change it sees.
    EXPECT_EQ(calls, 2);
    set(row->Importe, "9");
    // The other direction: a typed amount gives the price, 9 / 3 = 3.00.
    EXPECT_EQ(text(row->PrecioNeto), QStringLiteral("3.00"));
    // The recomputed price did not recompute the amount it came from.
    EXPECT_EQ(text(row->Importe), QStringLiteral("9.00"));
    set(row->Importe, "-9");
    // A negative amount does not turn the price negative: it reads 3.00, not -3.00.
    EXPECT_EQ(text(row->PrecioNeto), QStringLiteral("3.00"));
    set(row->PrecioNeto, "1.005");
    // 3 x 1.005 = 3.015, which rounds to 3.02. Four decimals are asked for to show that the stored
    // amount is rounded, not just its display. The price is not rounded first, since 3 x 1.01
    // would give 3.03.
    EXPECT_EQ(row->Importe->AsCurrency().toString(4), QStringLiteral("3.0200"));
    set(row->Cantidad, "0");
    set(row->Importe, "5");
    // With a quantity of 0 there is nothing to divide by, so an amount of 5 gives a price of 0 and
    // no error.
    EXPECT_EQ(text(row->PrecioNeto), QStringLiteral("0.00"));
}

TEST(RentalMeterRefusals, KindsRefuseWhatTheyDoNotKeep)
{
    // The two refusals are compared whole, and they differ at the end too: this one has no full
    // stop, the next one has.
    const QString difference
        = QStringLiteral("Para un contador de tipo \"Diferencia\" no es posible rellenar este campo");
    const QString revision
        = QStringLiteral("Para un contador de tipo \"Dias Revision\" no es posible rellenar este campo.");
    // An empty refusal means the value is accepted. A difference meter keeps a quantity but no
    // revision fields; a revision meter keeps an interval but no quantity. What is refused is a
    // real value: an empty UltimaRevision and a Cantidad of 0 pass, so a field can still be
    // cleared.
    const struct {
        int tipo;
        const char *field;
        QVariant value;
        QString refusal;
    } cases[] = {
        {rkDiferencia, "RevisarCadaCantidad", 10.0, difference},
        {rkDiferencia, "UltimaRevision", 5.0, difference},
        {rkDiferencia, "UltimaRevision", QVariant(), QString()},
        {rkDiferencia, "Cantidad", 40.0, QString()},
        {rkDiasRevision, "Cantidad", 3.0, revision},
        {rkDiasRevision, "Cantidad", 0.0, QString()},
        {rkDiasRevision, "RevisarCadaCantidad", 30.0, QString()},
        {rkIncremental, "RevisarCadaCantidad", 500.0, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MeterValueRefusal(c.tipo, QLatin1String(c.field), c.value), c.refusal) << c.tipo << c.field;
    // The interval is required for the revision kind; an incremental meter may leave it empty. A
    // fraction such as 0.5 is refused with the same text as an empty value, while 1 passes.
    EXPECT_EQ(MeterIntervalRefusal(rkDiasRevision, QVariant()), QStringLiteral("No puede ser 0"));
    EXPECT_EQ(MeterIntervalRefusal(rkDiasRevision, 0.5), QStringLiteral("No puede ser 0"));
    EXPECT_EQ(MeterIntervalRefusal(rkDiasRevision, 1.0), QString());
    EXPECT_EQ(MeterIntervalRefusal(rkIncremental, QVariant()), QString());
}

// ---- on PostgreSQL

class RentalCardDataTest : public test::DataConnectionTest<RentalCardDataTest> {
protected:
    // The database is opened once for the suite and shared by its tests through s_db, so what a
    // test writes is still there for the next until SetUp clears it.
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("rental_cards")); }
    void SetUp() override
    {
        // The base comes first, then the rental masters are cleared: several tests write a tariff
        // T1 and count on not finding one already.
        DataConnectionTest::SetUp();
        setFormatSettings(FormatSettings::spanish());
        test::clearRentalMasters(*s_db);
    }
};

TEST_F(RentalCardDataTest, CountersProposeAndTakeBackTheirNumbers)
{
    // The same steps run for both cards. Counter 36 goes with tariffs and 37 with products.
    struct Card {
        int counter;
        bool tariff;
    } cards[] = {{36, true}, {37, false}};
    for (const Card &card : cards) {
        SCOPED_TRACE(card.counter);
        // Cleared again in the loop, because the first pass leaves T1 and the records it saved. T1
        // is then written in both passes, as the product card names it as its tariff.
        test::clearRentalMasters(*s_db);
        test::writeRentalTariff(
            *s_db, {.code = QStringLiteral("T1"), .description = QStringLiteral("Tarifa"), .prices = {}});
        // The counter holds the last number given, not the next one: from 00004 the card proposes
        // 00005, with the zeros kept.
        test::writeRentalCounter(*s_db, card.counter, QStringLiteral("00004"));
        // The cast gives the two branches of the conditional a common type; the second pointer
        // then converts to the base by itself.
        TfwDataComponent *main
            = card.tariff ? static_cast<TfwDataComponent *>(create<TdcALTarifasCab>()) : create<TdcALProductos>();
        // A second component on the same table, used to look codes up. Looking them up through
        // main would move it off the record being written.
        TfwDataComponent *check
            = card.tariff ? static_cast<TfwDataComponent *>(create<TdcALTarifasCab>()) : create<TdcALProductos>();
        dataset::Field *codigo = main->DataSet()->FieldByName(QStringLiteral("Codigo"));
        TTextCodeCounter counter(m_owner.get(), m_conn.get(), 1, card.counter,
            [check](const QString &code) { return check->SelectByPK(code); });
        HookCodeProposal(*main, counter, *codigo);
        // Fills in the fields besides the code. Codigo is left alone on purpose of the cases
        // below: it keeps either the proposed number or the one typed over it.
        const auto fill = [main, &card] {
            main->DataSet()->FieldByName(QStringLiteral("Descripcion"))->setAsString(QStringLiteral("Grua"));
            if (!card.tariff)
                main->DataSet()->FieldByName(QStringLiteral("Tarifa"))->setAsString(QStringLiteral("T1"));
            else {
                main->DataSet()->FieldByName(QStringLiteral("Categoria"))->setAsString(QStringLiteral("GEN"));
                main->DataSet()->FieldByName(QStringLiteral("TipoIVA"))->setAsString(QStringLiteral("G"));
                main->DataSet()->FieldByName(QStringLiteral("GrupoContable"))->setAsString(QStringLiteral("GEN"));
            }
        };

        // Cancelled: the number goes back and comes again.
        main->OpenAndAppend();
        EXPECT_EQ(codigo->AsString(), QStringLiteral("00005"));
        main->Cancel();
        // Read from the database, so the number has really been returned: the counter is at 00004
        // again and the next new record gets 00005 a second time.
        EXPECT_EQ(test::rentalCounterLast(*s_db, card.counter), QStringLiteral("00004"));
        main->OpenAndAppend();
        EXPECT_EQ(codigo->AsString(), QStringLiteral("00005"));
        // Saved under another code: given back.
        codigo->setAsString(QStringLiteral("MANUAL"));
        fill();
        main->Post();
        // The record was saved as MANUAL, so 00005 is not used by anyone and the counter goes back
        // to 00004.
        EXPECT_EQ(test::rentalCounterLast(*s_db, card.counter), QStringLiteral("00004"));
        // Saved unchanged: kept.
        main->OpenAndAppend();
        fill();
        main->Post();
        EXPECT_EQ(test::rentalCounterLast(*s_db, card.counter), QStringLiteral("00005"));
        // Once the record is saved under its proposed number nothing is waiting to be given back,
        // so a later cancel must not lower the counter.
        EXPECT_FALSE(counter.Pending());
        // A number some record has already: an empty code, the counter where it was.
        if (card.tariff)
            test::writeRentalTariff(
                *s_db, {.code = QStringLiteral("00006"), .description = QStringLiteral("Otra"), .prices = {}});
        else
            test::writeRentalProduct(*s_db,
                {.code = QStringLiteral("00006"),
                    .description = QStringLiteral("Otro"),
                    .tariff = QStringLiteral("T1")});
        // The next number would be 00006, which the record just written directly to the table
        // already has. The lookup through check finds it.
        main->OpenAndAppend();
        EXPECT_EQ(codigo->AsString(), QString());
        EXPECT_EQ(test::rentalCounterLast(*s_db, card.counter), QStringLiteral("00005"));
        main->Cancel();
        // Cancelling a record that got no number gives none back: the counter stays at 00005 and
        // does not fall to 00004, which would propose a used code again.
        EXPECT_EQ(test::rentalCounterLast(*s_db, card.counter), QStringLiteral("00005"));
    }
}

TEST_F(RentalCardDataTest, TypedCodeMovesTheCardOrWarns)
{
    for (const char *code : {"A1", "B2"})
        test::writeRentalService(*s_db, QLatin1String(code), QStringLiteral("Servicio ") + QLatin1String(code));
    auto *main = create<TdcALServicios>();
    // The typed code is looked up here, so main stays on its record until it is known whether the
    // code exists.
    auto *check = create<TdcALServicios>();
    // An existing code moves the card in both states, dropping the edit or the new record. An
    // unknown code warns and restores A1 while editing, but is simply the new record's code while
    // inserting.
    const struct {
        const char *name;
        bool inserting;
        const char *typed;
        bool moved;
        const char *shown; // the card's code afterwards
        const char *warning;
    } cases[] = {
        {"edit, existing code", false, "B2", true, "B2", ""},
        {"edit, unknown code", false, "ZZ", false, "A1", "Codigo Inexistente: ZZ"},
        {"new, existing code", true, "B2", true, "B2", ""},
        {"new, free code", true, "NEW", false, "NEW", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        main->SelectByPK(QStringLiteral("A1"));
        if (c.inserting)
            main->Append();
        else
            main->Edit();
        // The code is already in the field when FollowTypedCode is called, so in the unknown case
        // it has to put A1 back itself.
        main->Codigo->setAsString(QLatin1String(c.typed));
        QString warning;
        EXPECT_EQ(
            FollowTypedCode(*main, *check, QLatin1String(c.typed), [&](const QString &t) { warning = t; }), c.moved);
        EXPECT_EQ(warning, QLatin1String(c.warning));
        EXPECT_EQ(main->Codigo->AsString(), QLatin1String(c.shown));
        // A card that did not move may still be in edit or insert state, and it has to leave it
        // before the next case selects A1 again.
        if (main->IsEditing())
            main->Cancel();
        // In none of the cases is the typed code written to the table: A1 is not renamed to B2 or
        // ZZ, and NEW is not saved.
        EXPECT_EQ(test::rentalRows(*s_db, QStringLiteral("ALServicios"), QStringLiteral("Codigo, GrupoContable"),
                      QStringLiteral("Codigo")),
            (QStringList {"A1|GEN", "B2|GEN"}));
    }
}

TEST_F(RentalCardDataTest, SampleMeterTypesFillAnEmptyTable)
{
    auto *types = create<TdcALContadores>();
    // The selection opens the component before the sample rows are added to it; the table is empty
    // after SetUp.
    types->SelectAll(QStringLiteral("Codigo"));
    LoadSampleMeterTypes(*types);
    // The rows are read back from the table and not from the component, so they must have been
    // posted. Reading by Codigo makes the order of loading irrelevant.
    EXPECT_EQ(test::rentalRows(*s_db, QStringLiteral("ALContadores"), QStringLiteral("Codigo, Descripcion, Tipo"),
                  QStringLiteral("Codigo")),
        (QStringList {"COMBUSTIBLE|Litros Combustible|1", "COPIAS|Copias Impresas|0", "HORAS|Horas Funcionamiento|0",
            "KM|Kilometros|0", QString::fromUtf8("REVISION|Control de Revisiones Periódicas|2")}));
    // This builds the question's text and nothing else; the load above ran without asking.
    EXPECT_EQ(EmptyTableQuestion(QStringLiteral("Tabla Contadores Medición")),
        QString::fromUtf8("La tabla \"Tabla Contadores Medición\" esta vacia. ¿Desea cargarla con datos de ejemplo?"));
}

TEST_F(RentalCardDataTest, HolidayCalendarStartsAtToday)
{
    for (const char *date : {"2024-01-01", "2024-05-01", "2024-08-15", "2024-12-25"})
        test::writeHoliday(*s_db, {.date = QLatin1String(date), .description = QLatin1String(date)});
    auto *calendar = create<TdcRHCalendarioFiestas>();
    // The row chosen is the first holiday on or after today: 1 May finds itself, 2 May goes on to
    // 15 August. When all of them are past, as on 1 January 2025, the last one stays.
    const struct {
        QDate today;
        const char *row;
    } cases[] = {
        {QDate(2023, 12, 1), "2024-01-01"},
        {QDate(2024, 5, 1), "2024-05-01"},
        {QDate(2024, 5, 2), "2024-08-15"},
        {QDate(2025, 1, 1), "2024-12-25"},
    };
    for (const auto &c : cases) {
        // Selected anew in date order for each case, so the search depends neither on the order of
        // writing nor on where the previous case stopped.
        calendar->SelectAll(QStringLiteral("Fecha"));
        PositionOnToday(*calendar, c.today);
        EXPECT_EQ(calendar->Fecha->AsDateTime().date().toString(Qt::ISODate), QLatin1String(c.row))
            << c.today.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(RentalCardDataTest, TariffPricesComeInPeriodOrder)
{
    // Written with the month before the day, so that the order of the result cannot come from the
    // order of writing.
    test::writeRentalTariff(*s_db,
        {.code = QStringLiteral("T1"),
            .description = QStringLiteral("Grua"),
            .prices = {{rpMes, QStringLiteral("200"), 1, rpMes}, {rpDia, QStringLiteral("12"), 2, rpSemana}}});
    auto *lines = create<TdcALTarifasLin>();
    const QList<TTariffPrice> prices = TariffPrices(*lines, QStringLiteral("T1"));
    EXPECT_EQ(TariffPricesText(prices, kPriceFormat),
        QString::fromUtf8("   12,00 / Día (Mín. 2 Semanas)   -   200,00 / Mes "));
    // A tariff code without lines gives an empty list and no error.
    EXPECT_TRUE(TariffPrices(*lines, QStringLiteral("NONE")).isEmpty());
}

TEST_F(RentalCardDataTest, TariffListingShowsEachTariffsPrices)
{
    // The tariffs below name no category, yet both rows show Maquinaria, so MAQ has to match the
    // category the tariff builder fills in by itself.
    test::writeRentalTariffCategory(*s_db, QStringLiteral("MAQ"), QStringLiteral("Maquinaria"));
    test::writeRentalTariff(*s_db,
        {.code = QStringLiteral("T1"),
            .description = QStringLiteral("Grua"),
            .prices = {{rpDia, QStringLiteral("12"), 3, rpDia}, {rpSemana, QStringLiteral("60"), 2, rpSemana}}});
    test::writeRentalTariff(*s_db,
        {.code = QStringLiteral("T2"),
            .description = QStringLiteral("Andamio"),
            .prices = {{rpMes, QStringLiteral("90"), 1, rpMes}}});
    TqrALTarifasCab report(SessionContext(), m_owner.get());
    // The order of the columns here is the order of the values in the expected rows further down.
    test::setViewColumns(report,
        {QStringLiteral("ALTarifasCab.Codigo"), QStringLiteral("ALTarifasCategorias.Descripcion"),
            QStringLiteral("_TarifaDia"), QStringLiteral("_TarifaSemana"), QStringLiteral("_TarifaMes"),
            QStringLiteral("_Tarifa")});
    // Sorted by code so that T1 is row 0 and T2 row 1, which the checks rely on.
    report.GetOrder().Add(QStringLiteral("ALTarifasCab"), QStringLiteral("Codigo"));
    // Has to exist before Run, so that it is there when the report is shown.
    test::ScreenViewer viewer;
    report.Run();
    ASSERT_EQ(viewer.shown, 1);
    const QStringList rows = test::screenRows(*report.LineReport());
    // Stops the test before rows 0 and 1 are read from a list that lacks them.
    ASSERT_GE(rows.size(), 2) << rows.join(u'\n').toStdString();
    // The prices in the company's sale-price format.
    const QString format = CompanySettings(*report.Tariffs())->FmtPrecioVenta;
    const auto price = [&format](int value) { return FormatCurr(format, Currency::fromInt(value)); };
    // Six values for the six columns asked for; whatever follows them is left out. T1 has no
    // monthly price, so that column is empty, and its minimum of 2 weeks on a weekly price shows
    // as "(Mín. 2)".
    EXPECT_EQ(rows.at(0).split(u'|').mid(0, 6),
        (QStringList {"T1", "Maquinaria", QStringLiteral("  ") + price(12) + QString::fromUtf8(" (Mín. 3)"),
            QStringLiteral("  ") + price(60) + QString::fromUtf8(" (Mín. 2)"), QString(),
            QStringLiteral("   ") + price(12) + QString::fromUtf8(" / Día (Mín. 3)   -   ") + price(60)
                + QString::fromUtf8(" / Semana (Mín. 2)")}))
        << rows.join(u'\n').toStdString();
    EXPECT_EQ(rows.at(1).split(u'|').mid(0, 6),
        (QStringList {"T2", "Maquinaria", QString(), QString(), QStringLiteral("  ") + price(90) + u' ',
            QStringLiteral("   ") + price(90) + QStringLiteral(" / Mes ")}))
        << rows.join(u'\n').toStdString();
}

TEST_F(RentalCardDataTest, ProductMetersFollowTheirType)
{
    const QDate today(2024, 6, 1);
    test::writeRentalTariff(
        *s_db, {.code = QStringLiteral("T1"), .description = QStringLiteral("Tarifa"), .prices = {}});
    test::writeRentalProduct(
        *s_db, {.code = QStringLiteral("P1"), .description = QStringLiteral("Grua"), .tariff = QStringLiteral("T1")});
    test::writeRentalMeterType(*s_db, QStringLiteral("REVISION"), rkDiasRevision, QStringLiteral("Revisiones"));
    test::writeRentalMeterType(*s_db, QStringLiteral("GASOIL"), rkDiferencia, QStringLiteral("Gasoil"));
    auto *meters = create<TdcALProductosContadores>();
    auto *types = create<TdcALContadores>();
    // The date comes through a function, so the test can fix it and UltimaRevision does not depend
    // on the day it runs. The types component is where a meter code is looked up.
    HookProductMeterRules(*meters, *types, [today] { return today; });
    // Runs a step and returns the message it throws, or an empty text when it passes. The rules
    // refuse by throwing, both from a field assignment and from the check before posting.
    const auto refusal = [](const std::function<void()> &step) {
        try {
            step();
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    };
    // Opens the component on the meters of P1, none so far, so that rows can be appended.
    meters->SelectWhere(QStringLiteral("Codigo"), 0, QString(), QStringLiteral("P1"), QStringLiteral("="));

    meters->Append();
    meters->Codigo->setAsString(QStringLiteral("P1"));
    // An unknown meter code is refused and does not stay in the field.
    EXPECT_FALSE(refusal([&] { meters->CodContador->setAsString(QStringLiteral("NADA")); }).isEmpty());
    EXPECT_TRUE(meters->CodContador->IsNull());
    meters->CodContador->setAsString(QStringLiteral("REVISION"));
    // Setting the meter code brings the type from the meter types. For the revision kind it also
    // starts UltimaRevision at today, stored as a day number.
    EXPECT_EQ(meters->Tipo->AsInteger(), rkDiasRevision);
    EXPECT_EQ(meters->UltimaRevision->AsFloat(), RentalDayNumber(today));
    EXPECT_TRUE(refusal([&] { meters->Cantidad->setAsFloat(0); }).isEmpty());
    EXPECT_TRUE(refusal([&] { meters->Cantidad->setAsFloat(3); }).contains(QStringLiteral("Dias Revision")));
    // The row has no interval yet, so the check refuses it, and the message also names the
    // product. The check can be repeated, as it leaves the row in edit.
    EXPECT_TRUE(refusal([&] { CheckMeterBeforePost(*meters); }).contains(QStringLiteral("No puede ser 0")));
    EXPECT_TRUE(refusal([&] { CheckMeterBeforePost(*meters); }).contains(QStringLiteral("P1")));
    // 30 is an accepted interval, and the same check that refused the row now lets it through.
    meters->RevisarCadaCantidad->setAsFloat(30);
    EXPECT_TRUE(refusal([&] { CheckMeterBeforePost(*meters); }).isEmpty());
    meters->Post();

    meters->Append();
    meters->Codigo->setAsString(QStringLiteral("P1"));
    meters->CodContador->setAsString(QStringLiteral("GASOIL"));
    EXPECT_EQ(meters->Tipo->AsInteger(), rkDiferencia);
    // A difference meter does not keep a last revision, so here choosing the code does not fill in
    // today as it did for REVISION.
    EXPECT_TRUE(meters->UltimaRevision->IsNull());
    EXPECT_TRUE(
        refusal([&] { meters->RevisarCadaCantidad->setAsFloat(10); }).contains(QStringLiteral("\"Diferencia\"")));
    // The refused 10 is not left behind in the field.
    EXPECT_TRUE(meters->RevisarCadaCantidad->IsNull());
    meters->Cancel();
}

} // namespace
} // namespace talvo::rental
