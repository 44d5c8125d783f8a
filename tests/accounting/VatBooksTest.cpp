// VAT books: the SII time limit, the settled period, the date order of each
// book, the quota arithmetic and navigation within one book.
#include "accounting/dmLDGFacturas.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "shell/core/CompanyParameters.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace {

QDate ymd(int y, int m, int d)
{
    return QDate(y, m, d);
}

// ---- SII time limit and calendar months (no database)

struct DeadlineCase {
    const char *what;
    // Number of working days allowed; 0 switches the whole check off, including the rule on the
    // following month.
    int days;
    // The date that is measured against both the working-day limit and the fifteenth.
    QDate reference;
    // May be null, in which case only the working-day limit applies.
    QDate record;
    QDate today;
    bool inTime;
};

// Two rules are tested together: the reference date may lie at most the given number of working
// days before today, and no later than the 15th of the month after the record date.
TEST(SIIDeadline, WorkingDaysBackFromTodayAndTheFifteenthOfTheNextMonth)
{
    // Four working days back from Monday 16 March are Friday 13, Thursday 12, Wednesday 11 and
    // Tuesday 10. The limit itself is in time, so the 10th passes and the 9th does not.
    const QDate monday = ymd(2026, 3, 16);
    // Also a Monday; its limit is Tuesday 9 February. The references used with it are all on or
    // after that day, so the month rule alone decides: 16 February is one day too late for a
    // January record, and 1 April fails because it is two months on, although its day is below 15.
    const QDate feb15 = ymd(2027, 2, 15);
    const DeadlineCase cases[] = {
        {"limit is the previous Tuesday", 4, ymd(2026, 3, 10), ymd(2026, 3, 10), monday, true},
        {"the Monday before it is late", 4, ymd(2026, 3, 9), ymd(2026, 3, 9), monday, false},
        {"no record date", 4, ymd(2026, 3, 10), QDate(), monday, true},
        {"0 days never checks", 0, ymd(2020, 1, 1), ymd(2019, 1, 1), monday, true},
        {"same month as the record", 4, ymd(2027, 2, 12), ymd(2027, 2, 1), feb15, true},
        {"next month up to the 15th", 4, ymd(2027, 2, 15), ymd(2027, 1, 31), feb15, true},
        {"next month after the 15th", 4, ymd(2027, 2, 16), ymd(2027, 1, 31), feb15, false},
        {"two months later", 4, ymd(2027, 4, 1), ymd(2027, 1, 31), feb15, false},
    };
    for (const DeadlineCase &c : cases)
        EXPECT_EQ(IsWithinSIIDeadline(c.days, c.reference, c.record, c.today), c.inTime) << c.what;
}

// The distance is taken from year and month alone and has no sign: 31 December to 1 January is 1
// in either order, and 15 March 2026 to 1 March 2027 is 12 although the twelfth month is not
// complete.
TEST(SIIDeadline, CalendarMonthsCountMonthsNotDays)
{
    struct Case {
        QDate a, b;
        int months;
    };
    const Case cases[] = {
        {ymd(2026, 12, 31), ymd(2027, 1, 1), 1},
        {ymd(2027, 1, 1), ymd(2026, 12, 31), 1},
        {ymd(2026, 1, 1), ymd(2026, 1, 31), 0},
        {ymd(2026, 3, 15), ymd(2027, 3, 1), 12},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CalendarMonthsBetween(c.a, c.b), c.months) << c.a.toString(Qt::ISODate).toStdString();
}

// ---- components on the database

class VatBooksTest : public test::LedgerTest<VatBooksTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_vat_books")); }
    void SetUp() override
    {
        test::LedgerTest<VatBooksTest>::SetUp();
        // Tests reuse invoice number 1 and some count or read rows without a filter, so what an
        // earlier test stored must be gone.
        for (const char *table : {"LDGFacturasCab", "LDGFacturasIVA", "LDGFacturasIVACaja", "LDGFacturasSIILog"})
            s_db->exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        test::FxMasterCompany company;
        // Everything up to and including this date counts as settled. It has to be in the company
        // row before the settings are reloaded, or the period check would not see it.
        company.parameters = {QStringLiteral("LiquidacionIVAHastaFecha=31-03-2026")};
        test::writeCompany(*s_db, company);
        ReloadCompanySettings(m_conn.get());
    }

    // The book decides which rows the component finds, which kinds it offers and which date rule
    // it applies: false is the received book (Libro 0), true the issued one (Libro 1).
    TdcLDGFacturasCab *invoices(bool issued)
    {
        auto *dc = create<TdcLDGFacturasCab>();
        dc->SetBook(issued);
        return dc;
    }
    // A new invoice of the component's book, not yet posted.
    void append(TdcLDGFacturasCab *dc, int year, int number, const QDate &date, const QDate &issuedOn = QDate())
    {
        dc->OpenAndAppend();
        dc->Ejercicio->setAsInteger(year);
        dc->Numero->setAsInteger(number);
        dc->Fecha->setAsDateTime(date.startOfDay());
        // Without a valid issue date the field is left untouched, so that the post has to fill it
        // in.
        if (issuedOn.isValid())
            dc->FechaEmision->setAsDateTime(issuedOn.startOfDay());
    }
    // Returns the text of the refused post, or an empty string when the row was stored. After a
    // refusal the pending row is cancelled, so the component can be used again. Exceptions that
    // are not a MessageError pass through and fail the test.
    static QString postError(TfwDataComponent *dc)
    {
        try {
            dc->Post();
        } catch (const MessageError &e) {
            dc->Cancel();
            return e.message();
        }
        return QString();
    }
};

TEST_F(VatBooksTest, SettledPeriodRefusesTheSettlementDateItselfOnlyWhenSwitchedOn)
{
    const QString refused = QStringLiteral("PERIODO CERRADO PARA CONTABILIZACIÓN FACTURAS \r\n\r\n"
                                           "No es posible introducir, modificar o borrar facturas con fecha anterior "
                                           "al 31-03-2026 porque este periodo ya ha sido declarado.");
    struct Case {
        QDate date;
        bool checkOn;
        QString error;
    };
    // The message speaks of dates before 31-03-2026, but that day itself is refused as well; 1
    // April is the first open day. The third case posts the settled day with the check off and is
    // stored.
    const Case cases[] = {
        {ymd(2026, 3, 31), true, refused},
        {ymd(2026, 4, 1), true, QString()},
        {ymd(2026, 3, 31), false, QString()},
    };
    int number = 0;
    for (const Case &c : cases) {
        TdcLDGFacturasCab *dc = invoices(false);
        dc->CheckSettledPeriodOn = c.checkOn;
        // The number advances after a refused post too, so the stored invoices are 2 and 3, and
        // number 3 is the one dated in the settled period.
        append(dc, 2026, ++number, c.date);
        EXPECT_EQ(postError(dc), c.error) << number;
    }
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM LDGFacturasCab")).toInt(), 2);

    // A settled invoice stays when deleted through a checking component.
    TdcLDGFacturasCab *dc = invoices(false);
    dc->CheckSettledPeriodOn = true;
    // The key is year, book and number.
    ASSERT_TRUE(dc->SelectByPK(QVariantList {2026, 0, 3}));
    // The refusal comes as EStop, and the row must still be in the table afterwards.
    EXPECT_THROW(dc->Delete(), EStop);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM LDGFacturasCab WHERE Numero = 3")).toInt(), 1);
}

TEST_F(VatBooksTest, DateOrderDependsOnTheBook)
{
    const QDate day = ymd(2026, 6, 10);
    struct Case {
        bool issued;
        QDate issuedOn;
        QString error;
    };
    // The two books have opposite rules. A received invoice cannot be registered before it was
    // issued; an issued one cannot carry an issue date earlier than its registration. With
    // registration on 10 June, an issue date of 11 June is refused in the received book and
    // accepted in the issued one, and 9 June the other way round. Equal dates pass in the received
    // book.
    const Case cases[] = {
        {false, day.addDays(1),
            QStringLiteral("Fecha Registro Fiscal: El valor de este campo no puede ser inferior al campo Fecha "
                           "Emisión (Número: 1)")},
        {false, day, QString()},
        {false, day.addDays(-1), QString()},
        {true, day.addDays(-1),
            QStringLiteral("Fecha Emisión: El valor de este campo no puede ser inferior al campo Fecha Registro "
                           "Fiscal (Número: 1)")},
        {true, day.addDays(1), QString()},
        {true, QDate(), QString()},
    };
    for (const Case &c : cases) {
        // Each case reuses number 1, so the previous row has to go first. The row of the last case
        // stays for the checks after the loop.
        s_db->exec(QStringLiteral("DELETE FROM LDGFacturasCab"));
        TdcLDGFacturasCab *dc = invoices(c.issued);
        append(dc, 2026, 1, day, c.issuedOn);
        dc->Documento->setAsString(QStringLiteral("  A-12 "));
        EXPECT_EQ(postError(dc), c.error) << c.issued << ' ' << c.issuedOn.toString().toStdString();
    }
    // The last case had no issue date: it was stored as the record's date; the
    // document number is trimmed and an empty one stays empty.
    TdcLDGFacturasCab *dc = invoices(true);
    ASSERT_TRUE(dc->SelectByPK(QVariantList {2026, 1, 1}));
    EXPECT_EQ(dc->FechaEmision->AsDateTime().date(), day);
    EXPECT_EQ(dc->Documento->AsString(), QStringLiteral("A-12"));
    // HastaDocumento was never set; the post must leave it null and not store an empty text.
    EXPECT_TRUE(dc->HastaDocumento->IsNull());
    EXPECT_EQ(dc->Libro->AsInteger(), 1);
}

TEST_F(VatBooksTest, EachBookOffersItsOwnKinds)
{
    TdcLDGFacturasCab *received = invoices(false);
    append(received, 2026, 1, ymd(2026, 6, 1));
    received->Tipo->setAsInteger(7);
    EXPECT_EQ(received->Tipo->DisplayText(), QStringLiteral("Criterio Caja"));
    EXPECT_TRUE(received->IsCashBasis());
    // setText looks the label up among the kinds of the component's own book, so a kind of the
    // issued book is refused here.
    EXPECT_THROW(received->Tipo->setText(QStringLiteral("Exento")), MessageError);
    received->Cancel();

    TdcLDGFacturasCab *issued = invoices(true);
    append(issued, 2026, 1, ymd(2026, 6, 1));
    issued->Tipo->setText(QStringLiteral("Exento"));
    // The label is turned into its stored code, 1 for this kind.
    EXPECT_EQ(issued->Tipo->AsInteger(), 1);
    EXPECT_THROW(issued->Tipo->setText(QStringLiteral("Importación B. Inv.")), MessageError);
    issued->Cancel();
}

TEST_F(VatBooksTest, NavigationStaysInTheBookAndCrossesYearsWithGaps)
{
    // Year, book and number. 2025 has no rows, and number 7 of the issued book lies between 5 and
    // 9 of the received one, so a step that ignored the book or expected consecutive years would
    // land on the wrong row.
    const int rows[][3] = {{2024, 0, 5}, {2024, 0, 9}, {2024, 1, 7}, {2026, 0, 1}, {2026, 0, 3}, {2026, 1, 2}};
    // Plain SQL bypasses the checks made by Post. All rows share one date, so the order can only
    // come from year and number.
    for (const auto &r : rows)
        s_db->exec(QStringLiteral("INSERT INTO LDGFacturasCab (Empresa, Ejercicio, Libro, Numero, Fecha, "
                                  "FechaEmision, Tipo) VALUES (1, %1, %2, %3, '2026-01-01', '2026-01-01', 0)")
                       .arg(r[0])
                       .arg(r[1])
                       .arg(r[2]));
    TdcLDGFacturasCab *dc = invoices(false);
    const auto at
        = [dc] { return QStringLiteral("%1/%2").arg(dc->Ejercicio->AsInteger()).arg(dc->Numero->AsInteger()); };
    // The argument selects the move: 0 first, 1 previous, 2 next, 3 last.
    ASSERT_TRUE(dc->Navigate(0));
    EXPECT_EQ(at(), QStringLiteral("2024/5"));
    ASSERT_TRUE(dc->Navigate(2));
    EXPECT_EQ(at(), QStringLiteral("2024/9"));
    // Goes from 2024/9 straight to 2026/1, across the empty year.
    ASSERT_TRUE(dc->Navigate(2));
    EXPECT_EQ(at(), QStringLiteral("2026/1"));
    ASSERT_TRUE(dc->Navigate(1));
    EXPECT_EQ(at(), QStringLiteral("2024/9"));
    ASSERT_TRUE(dc->Navigate(3));
    EXPECT_EQ(at(), QStringLiteral("2026/3"));
    // A step beyond the last row returns false and leaves the component on the row it was on.
    EXPECT_FALSE(dc->Navigate(2));
    EXPECT_EQ(at(), QStringLiteral("2026/3"));

    TdcLDGFacturasCab *issued = invoices(true);
    ASSERT_TRUE(issued->SelectByPK(QVariantList {2026, 1, 2}));
    // From 2026/2 the previous issued invoice is 2024/7. Nothing precedes it in this book,
    // although the received book has a 2024/5.
    ASSERT_TRUE(issued->Navigate(1));
    EXPECT_EQ(issued->Numero->AsInteger(), 7);
    EXPECT_FALSE(issued->Navigate(1));
}

TEST_F(VatBooksTest, KnownToSIIByStateCodeOrTimeStamp)
{
    TdcLDGFacturasCab *dc = invoices(false);
    append(dc, 2026, 1, ymd(2026, 6, 1));
    EXPECT_FALSE(dc->IsKnownToSII());
    dc->SII_Estado->setAsInteger(4);
    EXPECT_TRUE(dc->IsKnownToSII());
    // The check turns the same answer into an EStop, which ends the calling action.
    EXPECT_THROW(dc->CheckNotKnownToSII(), EStop);
    // Each mark is taken back before the next one is judged, so the earlier state code cannot
    // account for the result. State code, CSV and time stamp are each enough alone.
    dc->SII_Estado->setAsInteger(0);
    dc->SII_CSV->setAsString(QStringLiteral("ABC123"));
    EXPECT_TRUE(dc->IsKnownToSII());
    dc->SII_CSV->Clear();
    dc->SII_TS_UltModificacion->setAsDateTime(QDateTime(ymd(2026, 6, 2), QTime(10, 0)));
    EXPECT_TRUE(dc->IsKnownToSII());
    dc->Cancel();
}

struct QuotaCase {
    const char *what;
    // 0 is the received book, 1 the issued one, which has no deductible quota.
    int book;
    // Amounts are kept as text and parsed into Currency, so that values such as 5.2 stay exact
    // decimals.
    const char *base, *vat, *surcharge, *deductiblePercent;
    const char *vatQuota, *surchargeQuota, *deductible;
};

TEST_F(VatBooksTest, RecalcQuotasRoundsToTheCompanyDecimals)
{
    // Each quota is the base times its percentage, and the deductible part is a share of both
    // quotas: 100 at 21 and 5.2 gives 21 and 5.2, and 50 % of 26.2 is 13.1. The rounded case
    // computes 33.33 x 21 % = 6.9993, which becomes 7.
    const QuotaCase cases[] = {
        {"half deductible", 0, "100", "21", "5.2", "50", "21", "5.2", "13.1"},
        {"fully deductible, not rounded", 0, "100", "21", "5.2", "100", "21", "5.2", "26.2"},
        {"quota rounded", 0, "33.33", "21", "0", "100", "7", "0", "7"},
        {"issued book deducts nothing", 1, "100", "21", "5.2", "100", "21", "5.2", "0"},
    };
    auto *dc = create<TdcLDGFacturasIVA>();
    // One unsaved row serves all cases, so every input has to be set again in each pass, the book
    // included; a value left out would come from the case before.
    dc->OpenAndAppend();
    for (const QuotaCase &c : cases) {
        dc->Libro->setAsInteger(c.book);
        dc->Base->setAsCurrency(Currency::parse(QString::fromLatin1(c.base)));
        dc->PorcIVA->setAsCurrency(Currency::parse(QString::fromLatin1(c.vat)));
        dc->PorcRE->setAsCurrency(Currency::parse(QString::fromLatin1(c.surcharge)));
        dc->PorcDeducible->setAsCurrency(Currency::parse(QString::fromLatin1(c.deductiblePercent)));
        dc->RecalcQuotas();
        EXPECT_EQ(dc->CuotaIVA->AsCurrency(), Currency::parse(QString::fromLatin1(c.vatQuota))) << c.what;
        EXPECT_EQ(dc->CuotaRE->AsCurrency(), Currency::parse(QString::fromLatin1(c.surchargeQuota))) << c.what;
        EXPECT_EQ(dc->CuotaDeducible->AsCurrency(), Currency::parse(QString::fromLatin1(c.deductible))) << c.what;
    }
    dc->Cancel();
}

TEST_F(VatBooksTest, DeductiblePercentAndItsChecks)
{
    auto *dc = create<TdcLDGFacturasIVA>();
    dc->OpenAndAppend();
    dc->Ejercicio->setAsInteger(2026);
    dc->Libro->setAsInteger(0);
    dc->Numero->setAsInteger(1);
    dc->Lin->setAsInteger(1);
    dc->CuotaIVA->setAsCurrency(Currency::parse(QStringLiteral("21")));
    dc->CuotaRE->setAsCurrency(Currency::parse(QStringLiteral("5.2")));
    dc->CuotaDeducible->setAsCurrency(Currency::parse(QStringLiteral("13.1")));
    // The reverse calculation: 13.1 out of 21 + 5.2 = 26.2 is 50 %.
    dc->RecalcDeductiblePercent();
    EXPECT_EQ(dc->PorcDeducible->AsCurrency(), Currency::fromInt(50));

    // Quotas adding up to 0 leave the percentage alone.
    dc->CuotaIVA->setAsCurrency(Currency());
    dc->CuotaRE->setAsCurrency(Currency());
    dc->CuotaDeducible->setAsCurrency(Currency::parse(QStringLiteral("1")));
    dc->RecalcDeductiblePercent();
    EXPECT_EQ(dc->PorcDeducible->AsCurrency(), Currency::fromInt(50));
    // A deductible quota of 1 exceeds the total quota of 0, so the post is refused, and postError
    // cancels the row before the next one is appended.
    EXPECT_EQ(postError(dc), QStringLiteral("El valor de Cuota Deducible no puede ser superior a la cuota"));

    // A new received row at 100 % takes the whole quota when posted with none.
    dc->OpenAndAppend();
    dc->Ejercicio->setAsInteger(2026);
    dc->Libro->setAsInteger(0);
    dc->Numero->setAsInteger(1);
    dc->Lin->setAsInteger(2);
    // The deductible quota is left unset on purpose of the check below: the post has to fill it
    // with 21 + 5.2 = 26.2.
    dc->CuotaIVA->setAsCurrency(Currency::parse(QStringLiteral("21")));
    dc->CuotaRE->setAsCurrency(Currency::parse(QStringLiteral("5.2")));
    EXPECT_EQ(postError(dc), QString());
    EXPECT_EQ(dc->CuotaDeducible->AsCurrency(), Currency::parse(QStringLiteral("26.2")));
}

TEST_F(VatBooksTest, CashRowsAndSIILogAreStampedWithTheUser)
{
    // Has to be set before the rows are appended and posted, as the stamps take the user from this
    // global.
    CurrentUserId = 7;
    auto *cash = create<TdcLDGFacturasIVACaja>();
    cash->OpenAndAppend();
    cash->Ejercicio->setAsInteger(2026);
    cash->Libro->setAsInteger(1);
    cash->Numero->setAsInteger(1);
    cash->Lin->setAsInteger(1);
    EXPECT_EQ(cash->Importe->AsCurrency(), Currency());
    cash->Post();
    const QDateTime created = cash->FechaCreado->AsDateTime();
    EXPECT_TRUE(created.isValid());
    // After the first post both times are equal; the later post may move only the second one.
    EXPECT_EQ(cash->FechaModificado->AsDateTime(), created);
    EXPECT_EQ(cash->Operador->AsInteger(), 7);
    EXPECT_FALSE(cash->IsKnownToSII());
    cash->Edit();
    // This time stamp alone marks the cash row as registered, so the check that passed over it
    // before now raises its message.
    cash->SII_TS_Presentacion->setAsDateTime(created.addDays(1));
    cash->Post();
    EXPECT_EQ(cash->FechaCreado->AsDateTime(), created);
    EXPECT_EQ(test::RaisedText([cash] { cash->CheckNotKnownToSII(); }),
        QStringLiteral("COBRO / PAGO REGISTRADO AL SISTEMA SII \r\n\r\n"
                       "No es posible Modificar/Borrar porque ya se ha registrado en el sistema SII"));

    auto *log = create<TdcLDGFacturasSIILog>();
    log->OpenAndAppend();
    log->Ejercicio->setAsInteger(2026);
    log->Libro->setAsInteger(1);
    log->Numero->setAsInteger(1);
    log->FechaEnvio->setAsDateTime(created);
    log->Accion->setAsInteger(0);
    log->Post();
    // The test never sets Usuario, so the 7 can only come from the current user. The query has no
    // filter and relies on SetUp having emptied the log.
    EXPECT_EQ(value(QStringLiteral("SELECT Usuario FROM LDGFacturasSIILog")).toInt(), 7);
}

} // namespace
} // namespace talvo
