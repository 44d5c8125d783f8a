// The chart of accounts and the fiscal years on PostgreSQL.
#include "accounting/LedgerCompanyData.h"
#include "accounting/dmLDG.h"
#include "framework/data/fwTransaction.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/AccountCodes.h"
#include "tests/accounting/LedgerTestSupport.h"

namespace talvo {
namespace {

// Checks the chart of accounts and the fiscal years through their data classes on PostgreSQL, with
// one fixture and one database for each. The chart tests write a small chart and then filter it by
// level, move through its sub-accounts, build address texts and try field limits. The fiscal-year
// tests start from an empty table and follow the years from creation through their number
// counters, date checks and changes of state. Expected refusals are compared by message through
// RaisedText, which is empty when nothing was raised.
class ChartTest : public test::LedgerTest<ChartTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_chart")); }
};

// The level filter is run as the reports run it: wrapped and added with AND.
TEST_F(ChartTest, AccountLevelsFilterSelectsTheLevelsOnTheServer)
{
    test::writeSmallChart(*s_db);
    // Company 2 gets the same codes. A filter that let its rows past the company condition would
    // show them as duplicates.
    test::writeSmallChart(*s_db, 2);
    // Levels 1 and 3 pick the codes of one and three digits, and level 5 the eight-digit
    // sub-accounts. A list without one usable level, such as 7;0;x, restricts nothing, just like
    // an empty one.
    const struct {
        const char *levels;
        QStringList codes;
    } cases[] = {
        {"3;5", {"400", "40000001", "430", "43000001", "43000002", "572", "57200001"}},
        {"7;0;x", test::smallChartCodes()},
        {"", test::smallChartCodes()},
        {"1", {"4", "5"}},
    };
    for (const auto &c : cases) {
        const QString filter = AccountLevelsFilter(QString::fromLatin1(c.levels), QStringLiteral("S"));
        // The filter names its columns through the alias it is given, so S must be the alias used
        // in this query. An empty filter is left out altogether, because empty brackets after AND
        // would be a syntax error.
        QSqlQuery q
            = m_conn->ADOConnection().exec(QStringLiteral("SELECT S.Cuenta FROM LDGCuentas S WHERE S.Empresa = 1")
                + (filter.isEmpty() ? QString() : QStringLiteral(" AND (") + filter + u')')
                + QStringLiteral(" ORDER BY S.Cuenta"));
        QStringList codes;
        while (q.next())
            codes << q.value(0).toString();
        QStringList expected = c.codes;
        // The query returns its rows ordered by code, so the expected list is sorted as well
        // before the two are compared.
        expected.sort();
        EXPECT_EQ(codes, expected) << c.levels;
    }
}

TEST_F(ChartTest, NavigateSubaccountSkipsTheGroups)
{
    test::writeSmallChart(*s_db);
    auto *chart = create<TdcLDGCuentas>();
    // The moves are 0 for first, 1 for prior, 2 for next and 3 for last. The sub-accounts in order
    // are 40000001, 43000001, 43000002 and 57200001, with groups such as 430 and 572 lying between
    // them.
    ASSERT_TRUE(chart->NavigateSubaccount(0));
    EXPECT_EQ(chart->Cuenta->AsString(), QStringLiteral("40000001"));
    ASSERT_TRUE(chart->NavigateSubaccount(2));
    EXPECT_EQ(chart->Cuenta->AsString(), QStringLiteral("43000001"));
    ASSERT_TRUE(chart->NavigateSubaccount(3));
    EXPECT_EQ(chart->Cuenta->AsString(), QStringLiteral("57200001"));
    ASSERT_TRUE(chart->NavigateSubaccount(1));
    EXPECT_EQ(chart->Cuenta->AsString(), QStringLiteral("43000002"));
    // Only groups before the first sub-account: the chart ends first.
    ASSERT_TRUE(chart->SelectByPK(QStringLiteral("40000001")));
    EXPECT_FALSE(chart->NavigateSubaccount(1));
}

TEST_F(ChartTest, AddressTexts)
{
    test::writeSmallChart(*s_db);
    auto *chart = create<TdcLDGCuentas>();
    ASSERT_TRUE(chart->SelectByPK(QStringLiteral("43000001")));
    // The record is edited in memory and never posted. The texts are built from the current field
    // values, and Cancel discards them at the end.
    chart->Edit();
    chart->Titulo->setAsString(QStringLiteral("Acme SL"));
    // Apart from capitals and a trailing blank this equals the title, so the address does not
    // repeat it on a line of its own.
    chart->NombreComercial->setAsString(QStringLiteral("ACME sl "));
    chart->DirFiscal1->setAsString(QStringLiteral("Calle Mayor 1"));
    chart->Poblacion->setAsString(QStringLiteral("Teruel"));
    chart->Estado->setAsString(QStringLiteral("Teruel"));
    chart->Pais->setAsString(QStringLiteral("ES"));
    // The postal code is still empty, and the blank that would follow it stays in front of the
    // town.
    EXPECT_EQ(chart->GetFiscalAddressText(), QStringLiteral("Acme SL\r\nCalle Mayor 1\r\n Teruel (Teruel)\r\nES"));
    chart->NombreComercial->setAsString(QStringLiteral("Tienda"));
    chart->CPostal->setAsString(QStringLiteral("44001"));
    chart->DireccionPostal->setAsString(QStringLiteral("Apartado 7"));
    // The postal address takes the place of the street, town and country, while the title and the
    // trade name, which now differs from it, stay on top.
    EXPECT_EQ(chart->GetPostalAddressText(), QStringLiteral("Acme SL\r\nTienda\r\nApartado 7"));
    // An address of nothing but blanks counts as none, and the text falls back to the fiscal
    // address.
    chart->DireccionPostal->setAsString(QStringLiteral("  "));
    EXPECT_EQ(chart->GetPostalAddressText(), chart->GetFiscalAddressText());
    chart->Cancel();
}

TEST_F(ChartTest, GroupModeAndCodeAndTitleOnly)
{
    auto *chart = create<TdcLDGCuentas>();
    chart->SetGroupMode(true);
    EXPECT_EQ(chart->Cuenta->DisplayLabel(), QStringLiteral("Grupo / Subcuenta"));
    // In group mode the field no longer counts as a code. Leaving the mode has to bring back both
    // the label and the code property.
    EXPECT_FALSE(chart->Cuenta->GetAnnex()->IsCode());
    chart->SetGroupMode(false);
    EXPECT_EQ(chart->Cuenta->DisplayLabel(), QStringLiteral("Cuenta"));
    EXPECT_TRUE(chart->Cuenta->GetAnnex()->IsCode());
    chart->SetCodeAndTitleOnly(true);
    EXPECT_TRUE(chart->Titulo->Visible());
    EXPECT_FALSE(chart->NIF->Visible());
}

TEST_F(ChartTest, AccountNumbersStayWithinTheirLimits)
{
    test::writeSmallChart(*s_db);
    auto *chart = create<TdcLDGCuentas>();
    ASSERT_TRUE(chart->SelectByPK(QStringLiteral("43000001")));
    chart->Edit();
    // The highest value accepted for each field. The lowest is not negative, as -1 is refused for
    // all of them.
    const struct {
        dataset::Field *field;
        int highest;
    } limits[] = {{chart->Estatus, 1}, {chart->DiaPago1, 31}, {chart->DiaPago3, 31}, {chart->LibreEntero1, 7}};
    for (const auto &l : limits) {
        SCOPED_TRACE(l.field->FieldName().toStdString());
        EXPECT_EQ(test::RaisedText([&] { l.field->setAsInteger(l.highest); }), QString());
        EXPECT_NE(test::RaisedText([&] { l.field->setAsInteger(l.highest + 1); }), QString());
        EXPECT_NE(test::RaisedText([&] { l.field->setAsInteger(-1); }), QString());
        // The limits are checked on assignment, without waiting for Post, and the two refused
        // values leave the highest one in place.
        EXPECT_EQ(l.field->AsInteger(), l.highest);
    }
    chart->Cancel();
}

// Fixture for the fiscal years. It has a database of its own and a fresh data set for each test.
class FiscalYearsTest : public test::LedgerTest<FiscalYearsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_years")); }
    void SetUp() override
    {
        test::LedgerTest<FiscalYearsTest>::SetUp();
        // Tests count rows or read a column without naming a year, so no year may be left over
        // from an earlier test.
        s_db->exec(QStringLiteral("DELETE FROM LDGEjercicios"));
        years = create<TdcLDGEjercicios>();
    }
    TdcLDGEjercicios *years = nullptr;
};

TEST_F(FiscalYearsTest, AddFiscalYearBounds)
{
    // The years just outside the accepted range of 1986 to 9999. The message must name the year,
    // and no row may be written.
    for (int year : {1985, 10000})
        EXPECT_EQ(test::RaisedText([&] { years->AddFiscalYear(year); }),
            QStringLiteral("No es psoible añadir un ejercicio con el año: ") + QString::number(year));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM LDGEjercicios")).toInt(), 0);
    for (int year : {1986, 9999}) {
        years->AddFiscalYear(year);
        ASSERT_TRUE(years->SelectByPK(year));
        EXPECT_EQ(years->FechaApertura->AsDateTime().date(), QDate(year, 1, 1));
        EXPECT_EQ(years->FechaCierre->AsDateTime().date(), QDate(year, 12, 31));
        EXPECT_EQ(years->Estado->AsInteger(), 0);
        // The counter starts at 1 and not at 0, which leaves number 1 free for the opening entry.
        EXPECT_EQ(years->ContadorAsientos->AsInteger(), 1);
    }
}

TEST_F(FiscalYearsTest, FirstNumbersOfANewYear)
{
    years->AddFiscalYear(2024);
    ASSERT_TRUE(years->SelectByPK(2024));
    // The counter is raised first and the new value returned, so a new year gives 2 as its first
    // entry number. The invoice counters start one lower and give 1.
    EXPECT_EQ(years->NextEntryNumber(), 2);
    EXPECT_EQ(years->NextSalesInvoiceNumber(), 1);
    EXPECT_EQ(years->NextPurchaseInvoiceNumber(), 1);
    EXPECT_EQ(years->NextEntryNumber(), 3);
    // The numbers reach the table at once, without a Post of the record, so the stored counter
    // already equals the last number given out.
    EXPECT_EQ(value(QStringLiteral("SELECT ContadorAsientos FROM LDGEjercicios WHERE Ejercicio = 2024")).toInt(), 3);
    EXPECT_EQ(value(QStringLiteral("SELECT ContadorFrasVenta FROM LDGEjercicios WHERE Ejercicio = 2024")).toInt(), 1);
}

TEST_F(FiscalYearsTest, CheckDateAndEntryDate)
{
    // A year running from July 2023 to June 2024, so that a check by calendar year would give
    // wrong answers on both sides.
    test::writeFiscalYear(*s_db, {1, 2024, QDate(2023, 7, 1), QDate(2024, 6, 30)});
    // The last value is the state, and 1 makes 2022 a closed year.
    test::writeFiscalYear(*s_db, {1, 2022, {}, {}, 1});
    const QString outside = QStringLiteral("La Fecha no esta entre los limites establecidos para el ejercicio 2024");
    // An ordinary entry, type 1, may fall on either end of the year or in between. An opening,
    // type 0, has to be dated 1 July 2023 exactly, and a closing, type 2, 30 June 2024. One day
    // off is refused with the date that was expected. An empty text means the date is accepted.
    const struct {
        int year;
        int type;
        QDate date;
        QString stop;
    } cases[] = {
        {2024, 1, QDate(2023, 7, 1), QString()},
        {2024, 1, QDate(2024, 6, 30), QString()},
        {2024, 1, QDate(2023, 6, 30), outside},
        {2024, 1, QDate(2024, 7, 1), outside},
        // A closed year fails before its dates are looked at.
        {2022, 1, QDate(2030, 1, 1), QStringLiteral("El Ejercicio 2022 esta cerrado. ")},
        {2024, 0, QDate(2023, 7, 1), QString()},
        {2024, 0, QDate(2023, 7, 2),
            QStringLiteral("Ejercicio: 2024 La Fecha para el asiento de Apertura debe ser 01-07-2023")},
        {2024, 2, QDate(2024, 6, 30), QString()},
        {2024, 2, QDate(2024, 6, 29),
            QStringLiteral("Ejercicio: 2024 La Fecha para el asiento de Cierre debe ser 30-06-2024")},
        {2021, 1, QDate(2021, 3, 4),
            QStringLiteral("No existe ningun ejercicio para la fecha 04-03-2021.\r\n\r\nNOTA: Si desea introducir "
                           "asientos con esta fecha deberá crear un nuevo ejercicio contable desde el módulo "
                           "\"Ejercicios\"")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(test::RaisedText([&] { years->CheckEntryDate(c.year, c.type, c.date); }), c.stop)
            << c.year << " " << c.type << " " << c.date.toString(Qt::ISODate).toStdString();
}

TEST_F(FiscalYearsTest, StateChangesAreCounted)
{
    years->AddFiscalYear(2024);
    ASSERT_TRUE(years->SelectByPK(2024));
    const int before = years->ContadorCambiosEstado->AsInteger();
    // Closing the year and opening it again makes two changes. The edit of the comment that
    // follows is posted too but must not be counted.
    for (int state : {1, 0}) {
        years->Edit();
        years->Estado->setAsInteger(state);
        years->Post();
    }
    years->Edit();
    years->Comentario->setAsString(QStringLiteral("sin cambio de estado"));
    years->Post();
    EXPECT_EQ(value(QStringLiteral("SELECT ContadorCambiosEstado FROM LDGEjercicios WHERE Ejercicio = 2024")).toInt(),
        before + 2);
    // Counters taken meanwhile change no state.
    ASSERT_TRUE(years->SelectByPK(2024));
    // Taking a number writes to the same row of the year, so this shows that the count follows the
    // state and not just any update.
    years->NextEntryNumber();
    EXPECT_EQ(value(QStringLiteral("SELECT ContadorCambiosEstado FROM LDGEjercicios WHERE Ejercicio = 2024")).toInt(),
        before + 2);
}

TEST_F(FiscalYearsTest, OpeningAfterClosingIsRefused)
{
    years->AddFiscalYear(2024);
    ASSERT_TRUE(years->SelectByPK(2024));
    years->Edit();
    // The year closes on 31 December 2024, one day before this opening date. The assignment itself
    // is accepted, and the two dates are compared at Post.
    years->FechaApertura->setAsDateTime(QDateTime(QDate(2025, 1, 1), QTime(0, 0)));
    EXPECT_EQ(test::RaisedText([&] { years->Post(); }),
        QStringLiteral("Fecha Cierre: El valor de este campo no puede ser inferior al campo Fecha Apertura "
                       "(Ejercicio: 2024)"));
    years->Cancel();
}

// The company window adds the first year of a new company through the slot
// the ledger fills; the year is the given company's, not the session's.
TEST_F(FiscalYearsTest, NewCompanyYearGoesToThatCompany)
{
    AddCompanyFiscalYear(*m_conn, 7, 2025);
    // Company and year are folded into one number, 7 times 10000 plus 2025 giving 72025. The table
    // was empty before, so this is the one row there is.
    EXPECT_EQ(value(QStringLiteral("SELECT Empresa * 10000 + Ejercicio FROM LDGEjercicios")).toInt(), 72025);
    // The limits on the year hold on this path as well, with the same message.
    EXPECT_EQ(test::RaisedText([&] { AddCompanyFiscalYear(*m_conn, 7, 1985); }),
        QStringLiteral("No es psoible añadir un ejercicio con el año: 1985"));
}

} // namespace
} // namespace talvo
