/*
 * Checks what the exchange classes work out from their rows: finding the row an answer belongs to,
 * deriving and writing invoice classes, stopping duplicates, and computing states, sums and
 * message texts. Tests fill an in-memory dataset and then query it, mostly straight after
 * appendRow, counting on the appended row being current. Expected errors are compared as exact
 * texts through messageOf. The invoice locates run once per set of user settings, because they
 * take dates as text.
 */
#include <QObject>

#include <gtest/gtest.h>

#include "platform/core/MessageError.h"
#include "platform/dataset/core/Field.h"
#include "taxlib/exchange/dmCobrosSII.h"
#include "taxlib/exchange/dmFrasSII.h"
#include "tests/taxlib/exchange/ExchangeTestSupport.h"
#include "tests/taxlib/exchange/UserSettings.h"

namespace talvo {
namespace {

using test::appendRow;
using test::money;
using test::newExchange;

// Turns the outcome of a call into one text, so that success and failure can be checked with the
// same comparison. Any value the call returns is dropped, and an exception other than MessageError
// passes through and fails the test.
QString messageOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const MessageError &e) {
        return e.message();
    }
    // A marker rather than an empty text, so that an error with an empty message would still be
    // told apart from success.
    return QStringLiteral("(no error)");
}

// text("") is an empty text and not a null; tests that need a null use QVariant() instead.
QVariant text(const char *s)
{
    return QString::fromUtf8(s);
}

// ---- locates ---------------------------------------------------------------

class InvoiceLocates : public ::testing::TestWithParam<test::UserSettings> {
protected:
    // Rows 2 and 4 are the same invoice in different case, row 3 has a foreign counterpart, and
    // row 5 lacks a country. The tests refer to these positions by number, so new rows belong at
    // the end.
    void SetUp() override
    {
        m_dm = newExchange<TdmFrasRecibidaSII>(&m_owner);
        appendRow(m_dm,
            {{"ContraParteNIF", text("B11111111")}, {"NumFra", text("F-1")}, {"FechaExpedicion", QDate(2024, 1, 5)}});
        appendRow(m_dm,
            {{"ContraParteNIF", text("b22222222")}, {"NumFra", text("f-2")}, {"FechaExpedicion", QDate(2024, 1, 6)}});
        appendRow(m_dm,
            {{"ContraPartePais", text("FR")}, {"ContraParteTipoID", text("02")}, {"ContraParteOtroID", text("FR123")},
                {"NumFra", text("F-3")}, {"FechaExpedicion", QDate(2024, 1, 7)}});
        appendRow(m_dm,
            {{"ContraParteNIF", text("B22222222")}, {"NumFra", text("F-2")}, {"FechaExpedicion", QDate(2024, 1, 6)}});
        // No country: null here, an empty text in the answer.
        appendRow(m_dm,
            {{"ContraParteTipoID", text("04")}, {"ContraParteOtroID", text("X9")}, {"NumFra", text("F-5")},
                {"FechaExpedicion", QDate(2024, 1, 8)}});
        // Starts on the last row, so a locate that only searched forward from the cursor would
        // miss rows 1 to 4.
        m_dm->Dataset()->Last();
    }
    // Counts from 1.
    int recNo() const { return m_dm->Dataset()->RecNo(); }

    // Constructed before SetUp runs, so the rows are also appended under the settings being
    // tested.
    test::ScopedUserSettings m_settings {GetParam()};
    QObject m_owner;
    // Created in SetUp.
    TdmFrasRecibidaSII *m_dm = nullptr;
};

// Repeats each locate test for every entry of test::userSettings.
INSTANTIATE_TEST_SUITE_P(Settings, InvoiceLocates, ::testing::ValuesIn(test::userSettings), test::userSettingsName);

TEST_P(InvoiceLocates, FindTheFirstRowInFileOrderIgnoringCase)
{
    // The stored value is in capitals and the cursor is on row 5, so this needs both a search from
    // the top and a comparison without case.
    EXPECT_TRUE(m_dm->LocateByNIF(QStringLiteral("b11111111")));
    EXPECT_EQ(recNo(), 1);
    // Rows 2 and 4 differ in case only: the first one wins, wherever the cursor was.
    m_dm->Dataset()->Last();
    EXPECT_TRUE(m_dm->LocateByNIF(QStringLiteral("B22222222")));
    EXPECT_EQ(recNo(), 2);
    // The overload with a QDate; the next one takes the date as text.
    EXPECT_TRUE(m_dm->LocateByFra(QStringLiteral("F-2"), QDate(2024, 1, 6)));
    EXPECT_EQ(recNo(), 2);
    // Blanks around the date text are ignored.
    EXPECT_TRUE(m_dm->LocateByFra(QStringLiteral("f-1"), QStringLiteral(" 05-01-2024 ")));
    EXPECT_EQ(recNo(), 1);
    EXPECT_TRUE(m_dm->LocateByNIFFra(QStringLiteral("B22222222"), QStringLiteral("F-2"), QStringLiteral("06-01-2024")));
    EXPECT_EQ(recNo(), 2);
    // The order is country, ID, then ID type, and case is ignored in the country and the ID.
    EXPECT_TRUE(m_dm->LocateByOtroID(QStringLiteral("fr"), QStringLiteral("fr123"), QStringLiteral("02")));
    EXPECT_EQ(recNo(), 3);
}

// Callers loop while not Eof, so a successful locate has to reset that flag even when the row
// found is the last one.
TEST_P(InvoiceLocates, AFoundRowIsNotPastTheEnd)
{
    m_dm->Dataset()->Last();
    // Makes sure the flag is really set beforehand; without it the final check would prove
    // nothing.
    ASSERT_TRUE(m_dm->Dataset()->Eof());
    EXPECT_TRUE(m_dm->LocateByOtroID(QString(), QStringLiteral("X9"), QStringLiteral("04")));
    // The cursor was already on this row, so the position alone does not show that the locate did
    // anything.
    EXPECT_EQ(recNo(), 5);
    EXPECT_FALSE(m_dm->Dataset()->Eof());
}

// Each search below fits some row in part, so a locate that skipped one of its criteria would find
// something and move the cursor.
TEST_P(InvoiceLocates, StayPutWhenNothingMatches)
{
    // Neither the first nor the last row, so a cursor reset to either end would show.
    m_dm->Dataset()->setRecNo(3);
    EXPECT_FALSE(m_dm->LocateByNIF(QStringLiteral("B99999999")));
    // F-1 exists, but is dated the 5th.
    EXPECT_FALSE(m_dm->LocateByFra(QStringLiteral("F-1"), QStringLiteral("06-01-2024")));
    // The NIF belongs to row 1, number and date to row 2: the parts must match within one row.
    EXPECT_FALSE(
        m_dm->LocateByNIFFra(QStringLiteral("B11111111"), QStringLiteral("F-2"), QStringLiteral("06-01-2024")));
    // Row 3 fits except for the ID type, which is 02 there.
    EXPECT_FALSE(m_dm->LocateByOtroID(QStringLiteral("FR"), QStringLiteral("FR123"), QStringLiteral("03")));
    EXPECT_EQ(recNo(), 3);
}

TEST_P(InvoiceLocates, ForeignInvoiceDateIsReadInTheSIIFormWhateverTheUserSet)
{
    // 07-01-2024 is the 7th of January even where the user writes month first.
    EXPECT_TRUE(m_dm->LocateByOtroIDFra(QStringLiteral("FR"), QStringLiteral("FR123"), QStringLiteral("02"),
        QStringLiteral("07-01-2024"), QStringLiteral("f-3")));
    EXPECT_EQ(recNo(), 3);
    // Leaves row 3, so that the failing search can be seen to stay where it starts.
    m_dm->Dataset()->First();
    // Read month first, this text would be the 7th of January and hit row 3. Read day first it is
    // the 1st of July, which no row has.
    EXPECT_FALSE(m_dm->LocateByOtroIDFra(QStringLiteral("FR"), QStringLiteral("FR123"), QStringLiteral("02"),
        QStringLiteral("01-07-2024"), QStringLiteral("F-3")));
    EXPECT_EQ(recNo(), 1);
}

// Row 5 has no value for the country. Both a null QString and an empty one must find it, as
// answers may give the country in either form.
TEST_P(InvoiceLocates, AMissingTextEqualsAnEmptyOne)
{
    EXPECT_TRUE(m_dm->LocateByOtroID(QString(), QStringLiteral("X9"), QStringLiteral("04")));
    EXPECT_EQ(recNo(), 5);
    // Moves away from row 5, so the second search has to find it again.
    m_dm->Dataset()->First();
    EXPECT_TRUE(m_dm->LocateByOtroIDFra(QStringLiteral(""), QStringLiteral("x9"), QStringLiteral("04"),
        QStringLiteral("08-01-2024"), QStringLiteral("F-5")));
    EXPECT_EQ(recNo(), 5);
}

// Several payments can belong to one invoice and the locate criteria cannot tell them apart. Rows
// already confirmed are therefore skipped, and each answer lands on the next free one. Callers
// must confirm a row before locating the next, or they get the same row again.
TEST(PaymentLocates, AnswersForOneInvoiceGoToSuccessiveUnconfirmedRows)
{
    QObject owner;
    auto *dm = newExchange<TdmPagosCobrosSII>(&owner);
    // The three rows agree in all the columns searched and differ in the payment date.
    for (int i = 1; i <= 3; ++i)
        appendRow(dm,
            {{"ContraParteNIF", text("B11111111")}, {"ContraPartePais", text("PT")}, {"ContraParteTipoID", text("02")},
                {"ContraParteOtroID", text("PT9")}, {"NumFra", text("F-1")}, {"FechaExpedicion", QDate(2024, 1, 5)},
                {"Fecha", QDate(2024, 2, i)},
                // 0 is as unconfirmed as null.
                {"RecepcionConfirmada", i == 3 ? QVariant(0) : QVariant()}});
    // Marks the current row as answered, which takes it out of the following searches. It has to
    // be posted before the next locate.
    const auto confirm = [&] {
        dm->Dataset()->Edit();
        dm->FieldByName(QStringLiteral("RecepcionConfirmada"))->setValue(1);
        dm->Dataset()->Post();
    };
    // Held as functions so that each way of locating goes through the same sequence.
    const std::function<bool()> locates[] = {
        [&] { return dm->LocateByFra(QStringLiteral("f-1"), QStringLiteral("05-01-2024")); },
        [&] {
            return dm->LocateByNIFFra(QStringLiteral("b11111111"), QStringLiteral("F-1"), QStringLiteral("05-01-2024"));
        },
        [&] {
            return dm->LocateByOtroIDFra(QStringLiteral("pt"), QStringLiteral("pt9"), QStringLiteral("02"),
                QStringLiteral("05-01-2024"), QStringLiteral("F-1"));
        },
    };
    for (const auto &locate : locates) {
        // Removes the confirmations left by the previous locate, so each one starts with three
        // free rows.
        dm->ClearSIIFields();
        for (int expected = 1; expected <= 3; ++expected) {
            // Asserted because confirm would otherwise edit whatever row is current.
            ASSERT_TRUE(locate());
            EXPECT_EQ(dm->Dataset()->RecNo(), expected);
            confirm();
        }
        // With all three rows confirmed nothing is left to find, although the invoice data still
        // match.
        EXPECT_FALSE(locate());
    }
    EXPECT_FALSE(dm->LocateByFra(QStringLiteral("F-1"), QStringLiteral("06-01-2024")));
}

// ---- invoice classes ---------------------------------------------------------

struct IssuedCase {
    // Left as variants so that a case can give a null, an empty text or a value.
    QVariant regimen, noExenta, causa, aplicacion;
    TClaseFacturaEmitida expected;
};

// The class is derived from four columns, with the rules tried in a fixed order. Texts are
// compared without case, and the second export case shows that an empty text counts like a null.
TEST(InvoiceClass, IssuedClassIsTheFirstRuleThatHolds)
{
    using C = TClaseFacturaEmitida;
    // An invalid variant, standing for a column without a value.
    const QVariant null;
    // Small differences decide: with regime 01 and application kind 1, cause E5 gives
    // cfeIntracomunitaria, while E1 or no cause gives cfeExenta. S1 with kind 0 is cfeComun, but
    // the same S1 with kind 1 fits no rule and gives cfeDesconocida.
    const IssuedCase cases[] = {
        {text("01"), text("S1"), null, 0, C::cfeComun},
        {text("01"), text("s1"), null, 0, C::cfeComun},
        {text("01"), text("S1"), text("E1"), 0, C::cfeComun},
        {text("01"), text("S1"), null, null, C::cfeComun}, // no application kind reads as 0
        {text("02"), null, null, 1, C::cfeExportacion},
        {text("02"), text(""), text("E2"), 1, C::cfeExportacion},
        {text("01"), null, text("E5"), 1, C::cfeIntracomunitaria},
        {text("01"), null, text("e5"), 1, C::cfeIntracomunitaria},
        {text("01"), text("S2"), null, 0, C::cfeInversionSujetoPasivo},
        {text("05"), text("S1"), null, 0, C::cfeAgenciasViaje},
        {text("01"), null, text("E1"), 1, C::cfeExenta},
        {text("01"), null, null, 1, C::cfeExenta},
        {text("07"), text("S1"), null, 0, C::cfeCriterioCaja},
        {text("01"), text("S1"), null, 1, C::cfeDesconocida},
        {text("02"), text("S1"), null, 1, C::cfeDesconocida},
        {text("01"), text("S3"), null, 0, C::cfeDesconocida},
        {null, null, null, null, C::cfeDesconocida},
    };
    QObject owner;
    auto *dm = newExchange<TdmFrasEmitidasSII>(&owner);
    // Rows pile up in one dataset; the class is taken from the row just appended, so earlier cases
    // do not interfere.
    for (const IssuedCase &c : cases) {
        appendRow(dm,
            {{"Regimen", c.regimen}, {"TipoNoExenta", c.noExenta}, {"CausaExencion", c.causa},
                {"TipoAplicacionIVA", c.aplicacion}});
        // Prints the four inputs on failure, since the loop gives no other hint which case it was.
        EXPECT_EQ(dm->GetClaseFactura(), c.expected)
            << c.regimen.toString().toStdString() << "/" << c.noExenta.toString().toStdString() << "/"
            << c.causa.toString().toStdString() << "/" << c.aplicacion.toString().toStdString();
    }
}

// One row is written over and over with a different class each time, so a column that a class
// forgot to replace would make the next read go wrong.
TEST(InvoiceClass, WritingAnIssuedClassReadsItBack)
{
    using C = TClaseFacturaEmitida;
    QObject owner;
    auto *dm = newExchange<TdmFrasEmitidasSII>(&owner);
    // A row left over from another class: every class column is replaced.
    appendRow(dm,
        {{"Regimen", text("02")}, {"TipoNoExenta", text("S2")}, {"CausaExencion", text("E2")},
            {"TipoAplicacionIVA", 1}});
    // cfeDesconocida comes last because the checks after the loop look at the columns it leaves
    // behind.
    for (C clase : {C::cfeComun, C::cfeExportacion, C::cfeIntracomunitaria, C::cfeInversionSujetoPasivo,
             C::cfeAgenciasViaje, C::cfeExenta, C::cfeCriterioCaja, C::cfeDesconocida}) {
        dm->SetClaseFactura(clase);
        // Called outside an edit, SetClaseFactura opens and posts the row itself.
        EXPECT_EQ(dm->Dataset()->State(), dataset::DataSetState::Browse);
        EXPECT_EQ(dm->GetClaseFactura(), clase) << ClaseFacturaName(clase).toStdString();
        // The name goes into a column of its own, beside the columns from which the class is
        // derived.
        EXPECT_EQ(dm->FieldByName(QStringLiteral("ClaseFactura"))->AsString(), ClaseFacturaName(clase));
    }
    // cfeDesconocida leaves the columns empty.
    for (const char *name : {"Regimen", "TipoNoExenta", "CausaExencion"})
        EXPECT_EQ(dm->FieldByName(QString::fromLatin1(name))->AsString(), QString()) << name;
    // 0 and not null, unlike the text columns: the application kind is written for the unknown
    // class as well.
    EXPECT_EQ(dm->FieldByName(QStringLiteral("TipoAplicacionIVA"))->Value(), QVariant(0));

    dm->SetClaseFactura(C::cfeExenta);
    // E6 is what gets written, though E1 or no cause also read as cfeExenta in the cases above.
    // Writing back a class just read can therefore change the cause.
    EXPECT_EQ(dm->FieldByName(QStringLiteral("CausaExencion"))->AsString(), QStringLiteral("E6"));
    EXPECT_EQ(dm->FieldByName(QStringLiteral("ClaseFactura"))->AsString(), QStringLiteral("cfeExenta"));

    // Inside an append the row stays in its state for the caller to post.
    dm->Dataset()->Append();
    dm->SetClaseFactura(C::cfeExportacion);
    // The row was not in Browse state on entry, so posting is left to the caller; posting here
    // would save a half-filled row.
    EXPECT_EQ(dm->Dataset()->State(), dataset::DataSetState::Insert);
    dm->Dataset()->Post();
    // Read after the post, to show that the values reached the stored row.
    EXPECT_EQ(dm->GetClaseFactura(), C::cfeExportacion);
    EXPECT_EQ(dm->FieldByName(QStringLiteral("CausaExencion"))->AsString(), QStringLiteral("E2"));
}

struct ReceivedCase {
    // The last input is the invoice type here, where the issued case has the application kind.
    QVariant regimen, noExenta, causa, tipoFra;
    TClaseFacturaRecibida expected;
};

TEST(InvoiceClass, ReceivedClassIsTheFirstRuleThatHolds)
{
    using C = TClaseFacturaRecibida;
    const QVariant null;
    // Mostly the regime decides, provided the other two columns are empty: 13, 09, 05 and 07 each
    // give their own class. S2 is accepted with regime 01 and no cause; with regime 09, or
    // together with E1, it gives cfrDesconocida.
    const ReceivedCase cases[] = {
        {text("01"), null, null, null, C::cfrComun},
        {text("01"), text(""), text(""), text("F1"), C::cfrComun},
        // The common rule comes first: an import through customs reads as common.
        {text("01"), null, null, text("F6"), C::cfrComun},
        {text("13"), null, null, null, C::cfrImportacionProveedor},
        {text("09"), null, null, null, C::cfrIntracomunitaria},
        {text("01"), text("S2"), null, null, C::cfrInversionSujetoPasivo},
        {text("01"), text("s2"), null, null, C::cfrInversionSujetoPasivo},
        {text("05"), null, null, null, C::cfrAgenciasViaje},
        {text("07"), null, null, null, C::cfrCriterioCaja},
        {text("01"), null, text("E1"), null, C::cfrDesconocida},
        {text("01"), text("S1"), null, null, C::cfrDesconocida},
        {text("09"), text("S2"), null, null, C::cfrDesconocida},
        {text("01"), text("S2"), text("E1"), null, C::cfrDesconocida},
        {text("02"), null, null, null, C::cfrDesconocida},
    };
    QObject owner;
    auto *dm = newExchange<TdmFrasRecibidaSII>(&owner);
    // As for issued invoices, each case is read from its own new row.
    for (const ReceivedCase &c : cases) {
        appendRow(dm,
            {{"Regimen", c.regimen}, {"TipoNoExenta", c.noExenta}, {"CausaExencion", c.causa}, {"TipoFra", c.tipoFra}});
        EXPECT_EQ(dm->GetClaseFactura(), c.expected)
            << c.regimen.toString().toStdString() << "/" << c.noExenta.toString().toStdString() << "/"
            << c.causa.toString().toStdString() << "/" << c.tipoFra.toString().toStdString();
    }
}

// The starting row has S1 and E1 set. If either stayed behind, the first class written, cfrComun,
// would read back as cfrDesconocida.
TEST(InvoiceClass, WritingAReceivedClassReadsItBack)
{
    using C = TClaseFacturaRecibida;
    QObject owner;
    auto *dm = newExchange<TdmFrasRecibidaSII>(&owner);
    appendRow(dm,
        {{"Regimen", text("09")}, {"TipoNoExenta", text("S1")}, {"CausaExencion", text("E1")},
            {"TipoFra", text("F6")}});
    // cfrImportacionAduana is missing from this list because it does not read back as itself; it
    // is checked separately below.
    for (C clase : {C::cfrComun, C::cfrIntracomunitaria, C::cfrInversionSujetoPasivo, C::cfrImportacionProveedor,
             C::cfrAgenciasViaje, C::cfrCriterioCaja, C::cfrDesconocida}) {
        dm->SetClaseFactura(clase);
        EXPECT_EQ(dm->GetClaseFactura(), clase) << ClaseFacturaName(clase).toStdString();
        EXPECT_EQ(dm->FieldByName(QStringLiteral("ClaseFactura"))->AsString(), ClaseFacturaName(clase));
    }
    // Customs imports write the common columns and so read back as common.
    dm->SetClaseFactura(C::cfrImportacionAduana);
    // ClaseFactura keeps the class that was written, while GetClaseFactura works from the other
    // columns. For this class the two differ, so one cannot stand in for the other.
    EXPECT_EQ(dm->FieldByName(QStringLiteral("ClaseFactura"))->AsString(), QStringLiteral("cfrImportacionAduana"));
    EXPECT_EQ(dm->FieldByName(QStringLiteral("Regimen"))->AsString(), QStringLiteral("01"));
    EXPECT_EQ(dm->GetClaseFactura(), C::cfrComun);
}

// ---- duplicates --------------------------------------------------------------

struct IssuedRow {
    // Always given; a null pointer is not handled for this member.
    const char *numFra;
    // nullptr leaves the column null, while "" stores an empty text.
    const char *resumenFin;
    QDate fecha;
};

struct DuplicateCase {
    // Shown with each failure to identify the case.
    const char *name;
    // In the order they are appended, which matters because neighbours are compared.
    std::vector<IssuedRow> rows;
    const char *message; // nullptr: no duplicate
};

// The key is the number, the closing number of a summary invoice and the issue date, compared part
// by part between one row and the next. Equal rows with another between them pass, so the result
// depends on the order of the rows.
TEST(Duplicates, OnlyNeighbouringIssuedInvoicesWithTheSameKeyStopTheSend)
{
    const QDate d1(2024, 1, 5), d2(2024, 1, 6);
    // In the first case rows 2 and 3 are equal and the message names row 3, the later of the pair,
    // as the customer and key numbers show.
    const DuplicateCase cases[] = {
        {"neighbours", {{"F-1", nullptr, d1}, {"F-2", nullptr, d1}, {"F-2", nullptr, d1}},
            "Factura Duplicada en remesa de envio: F-2 (Cliente 3) {Clave:K3}"},
        {"not neighbours", {{"F-1", nullptr, d1}, {"F-2", nullptr, d1}, {"F-1", nullptr, d1}}, nullptr},
        {"summary invoices", {{"F-1", "F-9", d1}, {"F-1", "F-8", d1}}, nullptr},
        {"other day", {{"F-1", nullptr, d1}, {"F-1", nullptr, d2}}, nullptr},
        {"same summary", {{"F-1", "F-9", d1}, {"F-1", "F-9", d1}},
            "Factura Duplicada en remesa de envio: F-1 (Cliente 2) {Clave:K2}"},
        // Joined texts alike ("F-12" + "") but different invoices.
        {"parts differ", {{"F-1", "2", d1}, {"F-12", "", d1}}, nullptr},
        {"one row", {{"F-1", nullptr, d1}}, nullptr},
        {"no rows", {}, nullptr},
    };
    for (const DuplicateCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dataset per case, as rows left from the previous one would become neighbours of
        // the new ones.
        QObject owner;
        auto *dm = newExchange<TdmFrasEmitidasSII>(&owner);
        // Numbers the rows from 1, so the name and key in a message tell which row was reported.
        int n = 0;
        for (const IssuedRow &r : c.rows) {
            ++n;
            appendRow(dm,
                {{"NumFra", text(r.numFra)}, {"NumFraResumenFin", r.resumenFin ? text(r.resumenFin) : QVariant()},
                    {"FechaExpedicion", r.fecha}, {"ContraParteNombre", QStringLiteral("Cliente %1").arg(n)},
                    {"ClaveOrigen", QStringLiteral("K%1").arg(n)}});
        }
        const QString message = messageOf([&] { dm->CheckForDuplicates(); });
        EXPECT_EQ(message, c.message ? QString::fromUtf8(c.message) : QStringLiteral("(no error)"));
        // A check that passes returns to the first row, ready for the caller to walk the data.
        // Without rows there is no position to check.
        if (!c.message && !c.rows.empty()) {
            EXPECT_EQ(dm->Dataset()->RecNo(), 1);
        }
    }
}

// Received invoices have a different key: two suppliers may use the same number, so the NIF
// counts, and the booking date takes the place of the issue date.
TEST(Duplicates, ReceivedInvoicesCompareSupplierNumberAndBookingDate)
{
    QObject owner;
    auto *dm = newExchange<TdmFrasRecibidaSII>(&owner);
    const QDate booked(2024, 2, 1);
    appendRow(dm,
        {{"ContraParteNIF", text("B11111111")}, {"NumFra", text("A-1")}, {"FechaRegContable_Operacion", booked},
            {"FechaExpedicion", QDate(2024, 1, 5)}, {"ContraParteNombre", text("Proveedor")},
            {"ClaveOrigen", text("K1")}});
    // Same number and booking date as the first row, but another supplier, so this is no
    // duplicate.
    appendRow(dm,
        {{"ContraParteNIF", text("B22222222")}, {"NumFra", text("A-1")}, {"FechaRegContable_Operacion", booked},
            {"ContraParteNombre", text("Otro")}, {"ClaveOrigen", text("K2")}});
    EXPECT_EQ(messageOf([&] { dm->CheckForDuplicates(); }), QStringLiteral("(no error)"));
    // Repeats supplier, number and booking date of row 2. The issue date is set here and missing
    // there, which must not save it from being a duplicate.
    appendRow(dm,
        {{"ContraParteNIF", text("B22222222")}, {"NumFra", text("A-1")}, {"FechaRegContable_Operacion", booked},
            {"FechaExpedicion", QDate(2024, 1, 9)}, {"ContraParteNombre", text("Otro")}, {"ClaveOrigen", text("K3")}});
    // The comparison is exact: two blanks follow the colon here, one in the message for issued
    // invoices.
    EXPECT_EQ(messageOf([&] { dm->CheckForDuplicates(); }),
        QStringLiteral("Factura Duplicada en remesa de envio:  B22222222 - A-1 (Otro) {Clave:K3}"));
}

// ---- derived values and texts ----------------------------------------------

TEST(ExchangeValues, CounterpartKinds)
{
    // The identity of a counterpart and what three methods must make of it.
    struct Case {
        QVariant nif, pais, otroID;
        // Expected from EsNacional, DesglosarOperacion and TieneNIF_O_OtroID_EnContraparte, in
        // that order.
        bool nacional, desglosar, tieneID;
    };
    const QVariant null;
    // A country or another ID makes the counterpart foreign; empty texts do not, and a row with no
    // identity at all counts as domestic. The breakdown applies to foreign ones and to a NIF
    // starting with N in either case. A country alone is not an identity, hence the false for FR
    // without an ID.
    const Case cases[] = {
        {text("B11111111"), null, null, true, false, true},
        {text("N1234567J"), null, null, true, true, true},
        {text("n1234567J"), text(""), text(""), true, true, true},
        {null, text("FR"), text("FR1"), false, true, true},
        {null, text(""), text("X1"), false, true, true},
        {null, text("FR"), text(""), false, true, false},
        {text(""), null, null, true, false, false},
        {null, null, null, true, false, false},
    };
    QObject owner;
    auto *dm = newExchange<TdmSII>(&owner);
    // The methods read the current row, so each case is appended and checked at once.
    for (const Case &c : cases) {
        appendRow(dm, {{"ContraParteNIF", c.nif}, {"ContraPartePais", c.pais}, {"ContraParteOtroID", c.otroID}});
        SCOPED_TRACE(c.nif.toString().toStdString() + "/" + c.pais.toString().toStdString() + "/"
            + c.otroID.toString().toStdString());
        EXPECT_EQ(dm->EsNacional(), c.nacional);
        EXPECT_EQ(dm->DesglosarOperacion(), c.desglosar);
        EXPECT_EQ(dm->TieneNIF_O_OtroID_EnContraparte(), c.tieneID);
    }
}

TEST(ExchangeValues, AgencyStatesAndTheirTexts)
{
    QObject owner;
    auto *dm = newExchange<TdmFrasSII>(&owner);
    using H = TSII_EstadoHacienda;
    // Null and 0 mean different things here: no answer yet against accepted.
    const std::pair<QVariant, H> hacienda[]
        = {{QVariant(), H::ssehVacio}, {0, H::ssehAceptada}, {1, H::ssehAceptadaConErrores}, {2, H::ssehAnulada}};
    for (const auto &[value, expected] : hacienda) {
        appendRow(dm, {{"SII_EstadoRegistroSII", value}, {"SII_EstadoRegistro", value}});
        EXPECT_EQ(dm->GetEstadoHacienda(), expected);
        // toInt() of a null variant is 0, so this method gives the same result for a missing state
        // as for state 0.
        EXPECT_EQ(dm->GetEstadoRegistro(), value.toInt());
    }
    // An unexpected agency state is an error, unlike an unexpected reconciliation state below,
    // which reads as ecVacio.
    appendRow(dm, {{"SII_EstadoRegistroSII", 7}});
    EXPECT_EQ(messageOf([&] { dm->GetEstadoHacienda(); }), QStringLiteral("Estado SII= \"7\": Valor no previsto"));

    using E = TEstadoCuadre;
    // Null, 0 and values outside 1 to 5, such as 7 and -1, all end up as ecVacio.
    const std::pair<QVariant, E> cuadre[] = {{QVariant(), E::ecVacio}, {0, E::ecVacio}, {1, E::ecNoContrastable},
        {2, E::ecEnProcesoDeContraste}, {3, E::ecNoContrastada}, {4, E::ecParcialmenteContrastada},
        {5, E::ecContrastada}, {7, E::ecVacio}, {-1, E::ecVacio}};
    for (const auto &[value, expected] : cuadre) {
        appendRow(dm, {{"SII_EstadoCuadre", value}});
        EXPECT_EQ(dm->GetEstadoCuadre(), expected) << value.toString().toStdString();
    }

    EXPECT_EQ(EstadoHaciendaText(H::ssehVacio), QString());
    EXPECT_EQ(EstadoHaciendaText(H::ssehAceptadaConErrores), QStringLiteral("Aceptada con Errores"));
    EXPECT_EQ(EstadoCuadreText(E::ecEnProcesoDeContraste), QStringLiteral("En Proceso de Contraste"));
    EXPECT_EQ(EstadoCuadreText(E::ecVacio), QString());
    EXPECT_EQ(TipoAplicacionIVAText(0), QStringLiteral("Sujeta / No Exenta"));
    EXPECT_EQ(TipoAplicacionIVAText(2), QStringLiteral("No Sujeta"));
    // A kind without a text gives an empty one and no error.
    EXPECT_EQ(TipoAplicacionIVAText(3), QString());
}

TEST(ExchangeValues, BasesCountAndSumExactly)
{
    QObject owner;
    auto *dm = newExchange<TdmFrasEmitidasSII>(&owner);
    // A base counts as used as soon as one of its columns has a value, even 0. Cuota2 alone
    // therefore makes delivery base 2 count, while base 1 stays empty.
    appendRow(dm, {{"Cuota2", money("0")}});
    EXPECT_EQ(dm->CalcularBases(), 1);
    EXPECT_EQ(dm->CalcularBasesEntrega(), 1);
    EXPECT_EQ(dm->CalcularBasesServicios(), 0);
    EXPECT_FALSE(dm->BaseEntregaIsEmpty(2));
    EXPECT_TRUE(dm->BaseEntregaIsEmpty(1));

    // Delivery bases 1, 3 and 4 and service bases 1, 2 and 4 each have some column filled, one of
    // them just a zero rate. Gaps between the numbers do not matter, so the count is 3 + 3 = 6.
    appendRow(dm,
        {{"Base1", money("0.1")}, {"Cuota1", money("0.021")}, {"CuotaRE1", money("0.0052")}, {"Base4", money("0.2")},
            {"TipoRE3", money("0")}, {"BaseServicios1", money("1000000.0001")}, {"TipoServicios4", money("21")},
            {"CuotaServicios2", money("-0.0001")}});
    EXPECT_EQ(dm->CalcularBasesEntrega(), 3);
    EXPECT_EQ(dm->CalcularBasesServicios(), 3);
    EXPECT_EQ(dm->CalcularBases(), 6);
    // 0.1 + 0.2 + 1000000.0001. Compared through raw(), so an error in the fourth decimal would
    // show, as it could with binary floating point.
    EXPECT_EQ(dm->GetSumaBases().raw(), Currency::parse(QStringLiteral("1000000.3001")).raw());
    // 0.021 + 0.0052 - 0.0001 = 0.0261: surcharge and service amounts are included, and negative
    // ones reduce the sum.
    EXPECT_EQ(dm->GetSumaCuotas().raw(), Currency::parse(QStringLiteral("0.0261")).raw());

    // A row without amounts gives zero sums; its number and name appear in the error text checked
    // next.
    appendRow(dm, {{"NumFra", text("F-7")}, {"ContraParteNombre", text("ACME, S.L.")}});
    EXPECT_EQ(dm->CalcularBases(), 0);
    EXPECT_EQ(dm->GetSumaBases().raw(), 0);
    // Valid base numbers are 1 to 4, so these lie just outside both ends, plus a negative one.
    for (int bad : {0, 5, -1}) {
        // The invoice number follows the word "bases" with no blank between; the comparison pins
        // this exact text.
        EXPECT_EQ(messageOf([&] { dm->BaseEntregaIsEmpty(bad); }),
            QStringLiteral("Solo se permiten 4 basesF-7 (ACME, S.L.)"));
        EXPECT_EQ(messageOf([&] { dm->BaseServiciosIsEmpty(bad); }),
            QStringLiteral("Solo se permiten 4 basesF-7 (ACME, S.L.)"));
    }
}

// These texts tell a user which row a message is about. They differ per class, so each class is
// checked with its own kind of row, and spacing counts.
TEST(ExchangeValues, RowIdentificationsInMessages)
{
    QObject owner;
    auto *issued = newExchange<TdmFrasEmitidasSII>(&owner);
    appendRow(issued,
        {{"NumFra", text("A/2024/1")}, {"ContraParteNombre", text("Cliente, S.A.")},
            {"ClaveOrigen", text("2024|1|17")}});
    // Starts with a blank, so it can be appended directly to a message.
    EXPECT_EQ(issued->GetCurrentFraID(), QStringLiteral(" A/2024/1 (Cliente, S.A.) {Clave:2024|1|17}"));

    auto *received = newExchange<TdmFrasRecibidaSII>(&owner);
    appendRow(received,
        {{"ContraParteNIF", text("B11111111")}, {"NumFra", text("P-9")}, {"ContraParteNombre", text("Proveedor")},
            {"ClaveOrigen", text("2024|0|3")}});
    // A received invoice is known by its supplier, so the NIF comes before the number.
    EXPECT_EQ(received->GetCurrentFraID(), QStringLiteral(" B11111111 - P-9 (Proveedor) {Clave:2024|0|3}"));
    // Without a NIF, the country and the other ID take its place.
    appendRow(received,
        {{"ContraPartePais", text("FR")}, {"ContraParteOtroID", text("FR123")}, {"NumFra", text("P-10")},
            {"ContraParteNombre", text("Fournisseur")}, {"ClaveOrigen", text("2024|0|4")}});
    EXPECT_EQ(received->GetCurrentFraID(), QStringLiteral(" FR - FR123 - P-10 (Fournisseur) {Clave:2024|0|4}"));

    auto *cobros = newExchange<TdmCobrosSII>(&owner);
    appendRow(cobros, {{"ContraParteNIF", text("B11111111")}, {"ContraParteNombre", text("Cliente")}});
    // For a domestic counterpart the name appears twice, once after the NIF and once in brackets;
    // for a foreign one, below, it appears once.
    EXPECT_EQ(cobros->GetDisplayID(), QStringLiteral("B11111111 - Cliente (Cliente)"));
    appendRow(cobros,
        {{"ContraPartePais", text("PT")}, {"ContraParteOtroID", text("PT9")},
            {"ContraParteNombre", text("Cliente PT")}});
    EXPECT_EQ(cobros->GetDisplayID(), QStringLiteral("PT - PT9 (Cliente PT)"));

    // Dates as the user sees them.
    test::ScopedUserSettings spanish(test::userSettings[0]);
    // Created after the settings change, as the issue date in its text follows the user's format.
    auto *pagos = newExchange<TdmPagosCobrosSII>(&owner);
    appendRow(pagos, {{"NumFra", text("F-1")}, {"FechaExpedicion", QDate(2024, 1, 5)}, {"ClaveOrigen", text("K")}});
    EXPECT_EQ(pagos->GetCurrentFraID(), QStringLiteral(" F-1 (05-01-2024) {Clave:K}"));
    // The other ID is put before the number with a plain blank, not the dash used for received
    // invoices.
    appendRow(pagos,
        {{"ContraParteOtroID", text("PT9")}, {"NumFra", text("F-2")}, {"FechaExpedicion", QDate(2024, 1, 6)},
            {"ClaveOrigen", text("K2")}});
    EXPECT_EQ(pagos->GetCurrentFraID(), QStringLiteral(" PT9 F-2 (06-01-2024) {Clave:K2}"));
}

} // namespace
} // namespace talvo
