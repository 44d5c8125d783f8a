// Contract billing: the period counters (days with their holidays and the
// late-return day, weeks, month periods with their clipping and closing
// fraction, the period text), and on PostgreSQL the accumulated rows and
// the delivery notes a run, a confirmation and a closing write, line by
// line; a run over several contracts is all-or-nothing; the stored texts
// reach the next note.
#include <gtest/gtest.h>

#include "framework/data/fwExceptions.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/core/FormatDateTime.h"
#include "rental/ContractBilling.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CurrencyLiteral.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/RentalBillingBuilders.h"

namespace talvo::rental {
namespace {

using testsupport::C;

QDate d(int month, int day)
{
    return QDate(2026, month, day);
}

// A day of 2026 in the short date format the period texts use.
QString sd(int month, int day)
{
    return DateToStr(d(month, day));
}

// ---- counters

struct DaysCase {
    const char *name;
    QDate from;
    QDate to;
    int mode;
    int contractHour;
    int returnHour;
    QList<QDate> holidays;
    const char *expected;
};

TEST(RentalPeriodCounters, DaysCountTheAllowedDaysLessTheirHolidaysAndTheLateReturn)
{
    // 8 May 2026 is a Friday.
    const DaysCase cases[] = {
        {"Friday to Monday, Monday to Friday", d(5, 8), d(5, 11), daLunesViernes, 0, 0, {}, "1"},
        {"the Monday a holiday", d(5, 8), d(5, 11), daLunesViernes, 0, 0, {d(5, 11)}, "0"},
        {"a Saturday holiday is not a counted day", d(5, 8), d(5, 11), daLunesViernes, 0, 0, {d(5, 9)}, "1"},
        {"a holiday on the start day is outside the range", d(5, 8), d(5, 11), daLunesViernes, 0, 0, {d(5, 8)}, "1"},
        {"a holiday after the end", d(5, 8), d(5, 11), daTodos, 0, 0, {d(5, 12)}, "3"},
        {"Monday to Saturday", d(5, 8), d(5, 11), daLunesSabado, 0, 0, {}, "2"},
        {"every day", d(5, 2), d(5, 6), daTodos, 0, 0, {}, "4"},
        {"never below zero", d(5, 8), d(5, 9), daLunesViernes, 0, 0, {}, "0"},
        {"return 1:59 later adds nothing", d(5, 2), d(5, 6), daTodos, 1000, 1159, {}, "4"},
        {"return 2 hours later adds a day", d(5, 2), d(5, 6), daTodos, 1000, 1200, {}, "5"},
        {"an earlier time counts through midnight", d(5, 2), d(5, 6), daTodos, 1000, 900, {}, "5"},
        {"an invalid time counts as 00:00", d(5, 2), d(5, 6), daTodos, 1000, 2575, {}, "5"},
        {"no return time, no late day", d(5, 2), d(5, 6), daTodos, 1000, 0, {}, "4"},
        {"no day left, no late day", d(5, 8), d(5, 9), daLunesViernes, 1000, 1500, {}, "0"},
    };
    for (const DaysCase &c : cases) {
        const TRentalCount count = CountRentalDays(c.from, c.to, c.mode, c.contractHour, c.returnHour, c.holidays);
        EXPECT_EQ(count.Cantidad, C(c.expected)) << c.name;
        EXPECT_EQ(count.Fin, c.to) << c.name;
    }
}

struct PeriodsCase {
    const char *name;
    int months; // 0: weeks
    QDate from;
    QDate to;
    bool closing;
    int type;
    const char *expected;
    QDate end;
};

TEST(RentalPeriodCounters, WeeksAndMonthPeriodsStepFromTheStartWithClippingAndTheClosingFraction)
{
    const PeriodsCase cases[] = {
        {"weekly at the start, confirmed on D", 0, d(5, 1), d(5, 2), false, tcInicioPeriodo, "1", d(5, 8)},
        {"weekly at the start, run on D+6", 0, d(5, 8), d(5, 8), false, tcInicioPeriodo, "1", d(5, 15)},
        {"weekly at the start, two periods begun", 0, d(5, 8), d(5, 15), false, tcInicioPeriodo, "2", d(5, 22)},
        {"weekly at the end, a week not over", 0, d(5, 2), d(5, 8), false, tcFinalPeriodo, "0", d(5, 2)},
        {"weekly at the end, two weeks over", 0, d(5, 2), d(5, 16), false, tcFinalPeriodo, "2", d(5, 16)},
        {"weekly closing with a fraction", 0, d(5, 2), d(5, 12), true, tcFinalPeriodo, "1.4286", d(5, 12)},
        {"monthly closing 45 days on", 1, d(4, 1), d(5, 16), true, tcFinalPeriodo, "1.5", d(5, 16)},
        {"quarterly closing 45 days on", 3, d(4, 1), d(5, 16), true, tcFinalPeriodo, "0.5", d(5, 16)},
        {"a day cut to the short month", 1, d(1, 31), d(2, 28), false, tcFinalPeriodo, "1", d(2, 28)},
        {"the next step from the cut date", 1, d(1, 31), d(3, 30), false, tcFinalPeriodo, "2", d(3, 28)},
        {"monthly at the start", 1, d(4, 30), d(5, 1), false, tcInicioPeriodo, "1", d(5, 30)},
        {"yearly at the end, not over", 12, d(1, 1), d(12, 31), false, tcFinalPeriodo, "0", d(1, 1)},
    };
    for (const PeriodsCase &c : cases) {
        const TRentalCount count = c.months == 0 ? CountRentalWeeks(c.from, c.to, c.closing, c.type)
                                                 : CountRentalMonthPeriods(c.from, c.to, c.months, c.closing, c.type);
        EXPECT_EQ(count.Cantidad, C(c.expected)) << c.name;
        EXPECT_EQ(count.Fin, c.end) << c.name;
    }
    EXPECT_EQ(RentalPeriodMonths(7), 12);
    EXPECT_EQ(RentalPeriodMonths(5), 4);
}

TEST(RentalPeriodCounters, PeriodTextStartsAfterTheLastEndExceptOnTheFirstBilling)
{
    EXPECT_EQ(RentalPeriodText(d(5, 2), d(5, 2), d(5, 6)), (sd(5, 2) + QStringLiteral("..") + sd(5, 6)));
    EXPECT_EQ(RentalPeriodText(d(5, 2), d(5, 6), d(5, 9)), (sd(5, 7) + QStringLiteral("..") + sd(5, 9)));
    EXPECT_EQ(RentalPeriodText(QDate(), d(5, 6), d(5, 9)), (sd(5, 6) + QStringLiteral("..") + sd(5, 9)));
    EXPECT_EQ(RentalPeriodText(d(5, 2), d(5, 9), d(5, 9)), (sd(5, 9)));
}

// ---- on the database

class ContractBillingTest : public test::DataConnectionTest<ContractBillingTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("rental_billing"));
        test::writeCompany(*s_db, {});
        test::writeVatTypes(*s_db, {{QStringLiteral("GENERAL"), QStringLiteral("21"), QStringLiteral("5.2")}});
        test::writeWarehouse(*s_db, {.code = QStringLiteral("A1")});
        test::FxProduct product;
        product.code = QStringLiteral("HEXTRA");
        product.name = QStringLiteral("Hora extra");
        product.salesPrice = QStringLiteral("8");
        test::writeProduct(*s_db, product);
    }

    void SetUp() override
    {
        DataConnectionTest::SetUp();
        test::clearRentalBilling(*s_db);
        ReloadCompanySettings(m_conn.get());
        test::FxMasterCustomer customer;
        customer.name = QStringLiteral("Cliente Uno");
        test::writeCustomer(*s_db, customer);
        m_previousOpener = SetModuleWindowOpener([this](const QString &className, const QVariant &key, bool modal) {
            auto *list = qobject_cast<TDSAlbaranesAlquiler *>(key.value<QObject *>());
            m_opened << className + u' ' + (list ? QString::number(list->Count()) : key.toString())
                    + (modal ? QStringLiteral(" modal") : QString());
            return QVariant();
        });
    }

    void TearDown() override
    {
        SetModuleWindowOpener(m_previousOpener);
        DataConnectionTest::TearDown();
    }

    static sales::TSalesDocumentEnvironment environment()
    {
        sales::TSalesDocumentEnvironment env;
        env.Company = 1;
        env.Settings.Decimales = 2;
        env.Settings.TipoIVA = QStringLiteral("GENERAL");
        env.Settings.GrupoContableNego = QStringLiteral("NEGO");
        env.Settings.GrupoContableProd = QStringLiteral("PROD");
        env.Settings.AlmacenCentral = QStringLiteral("A1");
        return env;
    }

    TpuFacturacionContratos *process()
    {
        auto *p = new TpuFacturacionContratos(m_owner.get(), m_conn.get(), SessionContext(), environment());
        p->Ask = [this](const TfwRuleNote &note) {
            m_told << note.Text;
            return 1;
        };
        return p;
    }

    // A periodic run of one contract on `day`.
    void run(TpuFacturacionContratos &p, const QString &numero, const QDate &day)
    {
        p.ComputeRentals(numero, 0, false, day);
        p.CreateDeliveryNote(numero, false, day);
    }

    QStringList notes() { return test::billingNotes(*s_db); }
    QStringList lines(const QString &note) { return test::billingNoteLines(*s_db, note); }
    QStringList rentals(const QString &numero = QStringLiteral("C-1")) { return test::billingRentals(*s_db, numero); }

    QStringList m_told;
    QStringList m_opened;
    TfwModuleWindowOpener m_previousOpener;
};

// Billed at the end of the period from 2 May: nothing on the day itself,
// then the days after the start up to each run, each on its own note.
TEST_F(ContractBillingTest, DailyRunsBillTheDaysSinceTheLastEnd)
{
    test::writeBillingContract(*s_db, {});
    TpuFacturacionContratos *p = process();

    run(*p, QStringLiteral("C-1"), d(5, 2));
    EXPECT_TRUE(rentals().isEmpty());
    EXPECT_TRUE(notes().isEmpty());
    EXPECT_EQ(p->Results()->Count(), 0);

    run(*p, QStringLiteral("C-1"), d(5, 6));
    EXPECT_EQ(rentals(),
        QStringList {(QStringLiteral("1|2026-05-06|4.0000|") + sd(5, 2) + QStringLiteral("..") + sd(5, 6)
            + QStringLiteral("|0|A000001"))});
    EXPECT_EQ(notes(), QStringList {QStringLiteral("A000001|1|1|2026-05-06|2|C-1|0")});
    EXPECT_EQ(lines(QStringLiteral("A000001")),
        (QStringList {QStringLiteral("Contrato Alquiler: C-1|0.00|0.00|0.00|0"),
            QStringLiteral(" · 1 Grua telescopica|0.00|0.00|0.00|0"),
            (QStringLiteral("   ") + sd(5, 2) + QStringLiteral("..") + sd(5, 6)
                + QStringLiteral("|4.00|10.00|40.00|3"))}));
    EXPECT_EQ(test::billingContractState(*s_db, QStringLiteral("C-1")), QStringLiteral("1|2026-05-06"));

    run(*p, QStringLiteral("C-1"), d(5, 9));
    EXPECT_EQ(rentals().value(1),
        (QStringLiteral("1|2026-05-09|3.0000|") + sd(5, 7) + QStringLiteral("..") + sd(5, 9)
            + QStringLiteral("|0|A000002")));
    EXPECT_EQ(lines(QStringLiteral("A000002")).value(2),
        (QStringLiteral("   ") + sd(5, 7) + QStringLiteral("..") + sd(5, 9) + QStringLiteral("|3.00|10.00|30.00|3")));
    EXPECT_EQ(test::billingContractState(*s_db, QStringLiteral("C-1")), QStringLiteral("1|2026-05-09"));
    EXPECT_EQ(p->Results()->Count(), 2);
    EXPECT_TRUE(m_told.isEmpty());
}

// Daily billing skips holidays on counted days only: from Friday 8 May to
// Monday 11 May with Monday to Friday billed, a Saturday or start-day
// holiday leaves the Monday, a Monday holiday leaves nothing.
TEST_F(ContractBillingTest, HolidaysOnlyTakeCountedDaysOfThePeriod)
{
    const struct {
        const char *holiday;
        const char *expected;
    } cases[] = {{"2026-05-09", "1.0000"}, {"2026-05-08", "1.0000"}, {"2026-05-11", ""}};
    for (const auto &c : cases) {
        test::clearRentalBilling(*s_db);
        test::writeCustomer(*s_db, {.name = QStringLiteral("Cliente Uno")});
        test::writeBillingContract(*s_db, {.date = QStringLiteral("2026-05-08"), .days = daLunesViernes});
        test::writeHoliday(*s_db, QString::fromLatin1(c.holiday));
        TpuFacturacionContratos *p = process();
        EXPECT_EQ(p->ComputeRentals(QStringLiteral("C-1"), 0, false, d(5, 11)), *c.expected != 0) << c.holiday;
        const QStringList rows = rentals();
        EXPECT_EQ(rows.isEmpty() ? QString() : rows.first().section(u'|', 2, 2), QString::fromLatin1(c.expected))
            << c.holiday;
    }
}

// An expiry before the end due stops that line with the notice; a later
// one bills.
TEST_F(ContractBillingTest, AnExpiredContractIsNotBilledAndGivesTheNotice)
{
    test::writeBillingContract(*s_db, {.expiry = QStringLiteral("2026-05-05")});
    TpuFacturacionContratos *p = process();
    run(*p, QStringLiteral("C-1"), d(5, 6));
    EXPECT_TRUE(rentals().isEmpty());
    EXPECT_TRUE(notes().isEmpty());
    EXPECT_EQ(m_told, QStringList {TpuFacturacionContratos::ExpiredText(QStringLiteral("C-1"))});
    EXPECT_EQ(m_told.value(0),
        QStringLiteral(
            "El Contrato: C-1 ha expirado. Finalice el contrato para que no vuelva ha aparecer este aviso."));

    // Kept for the caller when it commits several things together.
    p->DeferNotices = true;
    m_told.clear();
    run(*p, QStringLiteral("C-1"), d(5, 6));
    EXPECT_TRUE(m_told.isEmpty());
    EXPECT_EQ(p->Notices().size(), 1);
    p->ShowNotices();
    EXPECT_EQ(m_told.size(), 1);
    EXPECT_TRUE(p->Notices().isEmpty());

    test::clearRentalBilling(*s_db);
    test::writeCustomer(*s_db, {.name = QStringLiteral("Cliente Uno")});
    test::writeBillingContract(*s_db, {.expiry = QStringLiteral("2026-05-10")});
    run(*p, QStringLiteral("C-1"), d(5, 6));
    EXPECT_EQ(rentals().size(), 1);
}

// A closing bills the minimum units still due, the late-return day, and
// everything else on one note: rental, insurance, the meter with its
// product (once, priced from the tariff), services, the deposit refund and
// the indemnity; a run leaves the meter alone. The closing rows are
// replaced by each new calculation.
TEST_F(ContractBillingTest, ClosingNoteCarriesEveryLineKind)
{
    test::FxBillingLine line;
    line.minimum = 5;
    line.deposit = QStringLiteral("50");
    line.insurance = QStringLiteral("10");
    line.quantity = QStringLiteral("2");
    line.price = QStringLiteral("5");
    line.indemnity = QStringLiteral("60");
    line.returnNotes = QStringLiteral("Cristal roto");
    test::writeBillingContract(*s_db, {.lines = {line}});
    test::addBillingService(*s_db, QStringLiteral("C-1"), {});
    test::addBillingMeter(*s_db, QStringLiteral("C-1"), {});
    TpuFacturacionContratos *p = process();
    // 3 units billed up to 5 May, 1 day due up to the 6th: 2 more to reach
    // the minimum; the insurance counts the day alone.
    run(*p, QStringLiteral("C-1"), d(5, 5));
    ASSERT_EQ(rentals().size(), 1);
    EXPECT_EQ(lines(QStringLiteral("A000001")).size(), 7) << "rental, insurance and the services; no meter";

    EXPECT_TRUE(p->ComputeRentals(QStringLiteral("C-1"), 1000, true, d(5, 6)));
    EXPECT_TRUE(p->ComputeRentals(QStringLiteral("C-1"), 1100, true, d(5, 6)));
    EXPECT_EQ(rentals().value(1),
        (QStringLiteral("1|2026-05-06|2.0000|") + sd(5, 6) + QStringLiteral("..") + sd(5, 6) + QStringLiteral("|1|")));
    test::addBillingService(*s_db, QStringLiteral("C-1"), {.description = QStringLiteral("Limpieza")});
    p->CreateDeliveryNote(QStringLiteral("C-1"), true, d(5, 6));
    EXPECT_EQ(notes().value(1), QStringLiteral("A000002|1|1|2026-05-06|2|C-1|0"));
    EXPECT_EQ(lines(QStringLiteral("A000002")),
        (QStringList {QStringLiteral("Contrato Alquiler: C-1|0.00|0.00|0.00|0"),
            QStringLiteral(" · 2 Grua telescopica|0.00|0.00|0.00|0"),
            (QStringLiteral("   ") + sd(5, 6) + QStringLiteral("..") + sd(5, 6)
                + QStringLiteral("|2.00|10.00|20.00|3")),
            QStringLiteral("   Seguro|1.00|1.00|1.00|3"), QStringLiteral("Hora extra|1.50|8.00|12.00|3"),
            QStringLiteral("|0.00|0.00|0.00|0"), QStringLiteral("Servicios|0.00|0.00|0.00|0"),
            (sd(5, 2) + QStringLiteral(": Limpieza|1.00|30.00|30.00|3")), QStringLiteral("|0.00|0.00|0.00|0"),
            QStringLiteral("Abono Fianza|-1.00|100.00|-100.00|3"), QStringLiteral("|0.00|0.00|0.00|0"),
            QStringLiteral("Imdenización|0.00|0.00|0.00|0"), QStringLiteral(" · 2 Grua telescopica|0.00|0.00|0.00|0"),
            QStringLiteral("   Cristal roto|1.00|60.00|60.00|3")}));
    EXPECT_EQ(rentals().value(1).section(u'|', 5), QStringLiteral("A000002"));

    // Deleting the closing rows leaves the run's.
    p->DeleteClosingRentals(QStringLiteral("C-1"));
    EXPECT_EQ(rentals().size(), 1);
}

// Billed at the start of the period with a deposit: the confirmation makes
// the contract current and writes two notes (deposit; first week and
// services), listed in the results window.
TEST_F(ContractBillingTest, ConfirmingAContractBilledAtTheStartWritesTheDepositAndTheFirstPeriod)
{
    test::FxBillingLine line;
    line.period = 1;
    line.deposit = QStringLiteral("40");
    line.quantity = QStringLiteral("2");
    test::writeBillingContract(
        *s_db, {.state = 0, .type = tcInicioPeriodo, .shipName = QStringLiteral("Obra Norte"), .lines = {line}});
    test::addBillingService(*s_db, QStringLiteral("C-1"), {});
    TpuFacturacionContratos *p = process();
    p->ConfirmContract(QStringLiteral("C-1"), false);

    EXPECT_EQ(test::billingContractState(*s_db, QStringLiteral("C-1")), QStringLiteral("1|2026-05-02"));
    EXPECT_EQ(notes(),
        (QStringList {
            QStringLiteral("A000001|1|1|2026-05-02|2|C-1|0"), QStringLiteral("A000002|1|1|2026-05-02|2|C-1|0")}));
    EXPECT_EQ(lines(QStringLiteral("A000001")),
        (QStringList {QStringLiteral("Contrato Alquiler: C-1|0.00|0.00|0.00|0"),
            // The ship-to parts are joined with one blank each, the empty ones too.
            QStringLiteral("Obra Norte Calle Mayor 1   Lugo|0.00|0.00|0.00|0"), QStringLiteral("|0.00|0.00|0.00|0"),
            QStringLiteral("Fianza|1.00|80.00|80.00|3")}));
    EXPECT_EQ(lines(QStringLiteral("A000002")),
        (QStringList {QStringLiteral("Contrato Alquiler: C-1|0.00|0.00|0.00|0"),
            QStringLiteral(" · 2 Grua telescopica|0.00|0.00|0.00|0"),
            (QStringLiteral("   ") + sd(5, 2) + QStringLiteral("..") + sd(5, 8)
                + QStringLiteral("|1.00|20.00|20.00|3")),
            QStringLiteral("|0.00|0.00|0.00|0"), QStringLiteral("Servicios|0.00|0.00|0.00|0"),
            (sd(5, 2) + QStringLiteral(": Transporte|1.00|30.00|30.00|3"))}));
    EXPECT_EQ(rentals(),
        QStringList {(QStringLiteral("1|2026-05-08|1.0000|") + sd(5, 2) + QStringLiteral("..") + sd(5, 8)
            + QStringLiteral("|0|A000002"))});

    p->ShowResults();
    EXPECT_EQ(m_opened, QStringList {QStringLiteral("TkvAL310A 2 modal")});

    // A current contract is not confirmed again.
    p->ConfirmContract(QStringLiteral("C-1"), true);
    EXPECT_EQ(notes().size(), 2);
}

// Billed at the end: the confirmation charges the deposit and, when asked,
// the services on the same note; nothing else.
TEST_F(ContractBillingTest, ConfirmingAContractBilledAtTheEndChargesDepositAndServicesOnOneNote)
{
    test::FxBillingLine line;
    line.deposit = QStringLiteral("25");
    test::writeBillingContract(*s_db, {.state = 0, .lines = {line}});
    test::addBillingService(*s_db, QStringLiteral("C-1"), {});
    TpuFacturacionContratos *p = process();
    p->ConfirmContract(QStringLiteral("C-1"), true);
    EXPECT_EQ(lines(QStringLiteral("A000001")),
        (QStringList {QStringLiteral("Contrato Alquiler: C-1|0.00|0.00|0.00|0"),
            QStringLiteral("Fianza|1.00|25.00|25.00|3"), QStringLiteral("|0.00|0.00|0.00|0"),
            QStringLiteral("Servicios|0.00|0.00|0.00|0"),
            (sd(5, 2) + QStringLiteral(": Transporte|1.00|30.00|30.00|3"))}));
    EXPECT_TRUE(rentals().isEmpty());
    // The confirmation's note does not move the billing date.
    EXPECT_EQ(test::billingContractState(*s_db, QStringLiteral("C-1")), QStringLiteral("1|"));

    p->ShowResults();
    EXPECT_EQ(m_opened, QStringList {QStringLiteral("TkvVE302 A000001 modal")});
}

// The second of three contracts has a blocked customer: the run stops with
// the refusal and nothing of the first remains.
TEST_F(ContractBillingTest, AFailedRunLeavesNothingOfAnyContract)
{
    test::writeCustomer(*s_db, {.code = 2, .name = QStringLiteral("Cliente Dos"), .blocked = true});
    test::writeCustomer(*s_db, {.code = 3, .name = QStringLiteral("Cliente Tres")});
    test::writeBillingContract(*s_db, {.number = QStringLiteral("C-1")});
    test::writeBillingContract(*s_db, {.number = QStringLiteral("C-2"), .customer = 2});
    test::writeBillingContract(*s_db, {.number = QStringLiteral("C-3"), .customer = 3});
    TpuFacturacionContratos *p = process();
    const QStringList all {QStringLiteral("C-1"), QStringLiteral("C-2"), QStringLiteral("C-3")};
    QStringList told;
    EXPECT_THROW(p->RunBilling(all, d(5, 6), [&told](const QString &n) { told << n; }), EStop);
    EXPECT_EQ(told, (QStringList {QStringLiteral("C-1"), QStringLiteral("C-2")}));
    EXPECT_TRUE(notes().isEmpty());
    EXPECT_TRUE(rentals(QStringLiteral("C-1")).isEmpty());
    EXPECT_EQ(test::billingContractState(*s_db, QStringLiteral("C-1")), QStringLiteral("1|"));

    // An empty date is refused before anything runs.
    told.clear();
    try {
        p->RunBilling({QStringLiteral("C-1")}, QDate(), [&told](const QString &n) { told << n; });
        ADD_FAILURE() << "an empty date ran";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), TpuFacturacionContratos::EmptyDateText);
    }
    EXPECT_TRUE(told.isEmpty());

    // Without the blocked one, one note each; contracts not current are skipped.
    test::writeBillingContract(*s_db, {.number = QStringLiteral("C-4"), .state = 0});
    p->RunBilling({QStringLiteral("C-1"), QStringLiteral("C-3"), QStringLiteral("C-4")}, d(5, 6));
    EXPECT_EQ(p->ResultNumbers(), (QStringList {QStringLiteral("A000001"), QStringLiteral("A000002")}));
    EXPECT_EQ(test::billingContractState(*s_db, QStringLiteral("C-3")), QStringLiteral("1|2026-05-06"));
    EXPECT_EQ(test::billingContractState(*s_db, QStringLiteral("C-4")), QStringLiteral("0|"));
}

// The stored texts (names in any case) reach the next note; missing ones
// give their defaults.
TEST_F(ContractBillingTest, StoredTextsAreReadAtEveryOperation)
{
    test::FxBillingLine line;
    line.insurance = QStringLiteral("10");
    test::writeBillingContract(*s_db, {.lines = {line}});
    TpuFacturacionContratos *p = process();
    p->LoadTexts();
    EXPECT_EQ(p->Texts().TextoImdenizacion, QStringLiteral("Imdenización"));
    EXPECT_EQ(p->Texts().TextoAbonoFianza, QStringLiteral("Abono Fianza"));

    test::writeBillingText(*s_db, QStringLiteral("textocontratoalquiler"), QStringLiteral("Alquiler nº"));
    test::writeBillingText(*s_db, QStringLiteral("TextoSeguro"), QStringLiteral("Seguro a todo riesgo"));
    run(*p, QStringLiteral("C-1"), d(5, 6));
    const QStringList written = lines(QStringLiteral("A000001"));
    EXPECT_EQ(written.value(0), QStringLiteral("Alquiler nº: C-1|0.00|0.00|0.00|0"));
    EXPECT_EQ(written.value(3).section(u'|', 0, 0), QStringLiteral("   Seguro a todo riesgo"));
    EXPECT_EQ(p->Texts().TextoServicios, QStringLiteral("Servicios"));
}

} // namespace
} // namespace talvo::rental
