// The model 340 of a period from the VAT books, their cash-basis lines and
// the cash desks, and the numbering of the declaration, on PostgreSQL.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/forms/data/fwMemData.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/CompanyParameters.h"
#include "tax/dm340.h"
#include "tax/kvLDGM340.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/CashDeskBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/TaxBookBuilders.h"
#include "tests/tax/books/RecordedProgress.h"

namespace talvo {
namespace {

using test::FxVatInvoice;
using test::FxVatLine;

// A range in the filter syntax, first day to last day with "..", covering the quarter that "1T"
// names.
const QString kQuarter340 = QStringLiteral("01/01/2026..31/03/2026");

// The deductible amount is set equal to the VAT, so a line that is declared with a deductible of 0
// owes that to the kind of its invoice.
FxVatLine vatLine340(const char *base, const char *rate, const char *vat, int number = 10000)
{
    return {.line = number,
        .base = QString::fromLatin1(base),
        .vatRate = QString::fromLatin1(rate),
        .vat = QString::fromLatin1(vat),
        .deductible = QString::fromLatin1(vat)};
}

// "book|NumeroRegistro|Numero|key|id|NIF|IdPais|Pais|Nombre|Primer|Ultimo|Metalico|Deducible|CobroPago"
QStringList lines340(const TM340Facturas &list, int book)
{
    // Flattens the list into one text per line, so that a test compares order, numbering and
    // content in a single expectation. NumeroRegistro is the position in the declaration and
    // Numero the number in the book; the two drift apart when an invoice has several lines or is
    // left out.
    QStringList rows;
    for (int i = 0; i < list.Count(); ++i) {
        const TM340FacturasLin &l = list.At(i);
        // The payment part is filled only when there is a payment date. Otherwise the text ends in
        // a bare "|".
        rows << QStringList {QString::number(book), QString::number(l.NumeroRegistro), QString::number(l.Numero),
            OperationKeyLetter(l.ClaveOperacion), QString::number(l.ClaveIdentificacion), l.NIF, l.IdPaisResidencia,
            l.Pais, l.Nombre, l.PrimerDocumento, l.UltimoDocumento, l.ImporteMetalico.toString(2),
            l.CuotaDeducible.toString(2),
            l.FechaCobroPago.isValid() ? l.FechaCobroPago.toString(u"yyyyMMdd") + u'/' + l.ImporteCobroPago.toString(2)
                    + u'/' + l.MedioCobroPago + u'/' + l.CuentaCobroPago
                                       : QString()}
                    .join(u'|');
    }
    return rows;
}

// One "step" for each row that the progress is expected to report.
QStringList steps340(int count)
{
    QStringList steps;
    for (int i = 0; i < count; ++i)
        steps << QStringLiteral("step");
    return steps;
}

class Model340GenerationTest : public test::LedgerTest<Model340GenerationTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("tax_model340")); }

    void SetUp() override
    {
        test::LedgerTest<Model340GenerationTest>::SetUp();
        // The tests share one database. Invoices, cash movements, payment methods, accounts and
        // countries all feed the declaration, so all of them are emptied.
        s_db->exec(QStringLiteral(
            "DELETE FROM LDGFacturasIVACaja; DELETE FROM LDGFacturasIVA; DELETE FROM LDGFacturasCab; "
            "DELETE FROM LDGCuentas; DELETE FROM CajasMovimientosFormasPago; DELETE FROM CajasMovimientosDocumentos; "
            "DELETE FROM CajasMovimientos; DELETE FROM CajasFormasPago; DELETE FROM Paises"));
        // No parameters here. The tests that number declarations call this again with their own
        // counter and settled date.
        writeCompanyWith({});
        test::writeAccounts(*s_db,
            {{.code = QStringLiteral("40000001"), .title = QStringLiteral("Proveedor"), .nif = QStringLiteral("")},
                {.code = QStringLiteral("43000001"), .title = QStringLiteral("Cliente")}});
    }
    void TearDown() override
    {
        ClearCompanySettings();
        test::LedgerTest<Model340GenerationTest>::TearDown();
    }

    void writeCompanyWith(const QStringList &parameters)
    {
        test::FxMasterCompany company;
        company.nif = QStringLiteral("B12345674");
        company.parameters = parameters;
        test::writeCompany(*s_db, company);
        // Needed after each write, or the settings in use would still be those of the company as
        // it was before.
        ReloadCompanySettings(m_conn.get());
    }

    // Book 1 is the issued one, with the customer account; book 0 is the received one, with the
    // supplier. The defaults give a valid line, so a test changes only what it is about.
    static FxVatInvoice invoice340(int book, int number, int kind, std::vector<FxVatLine> lines = {})
    {
        FxVatInvoice i;
        i.book = book;
        i.number = number;
        i.kind = kind;
        // The number is also the day of February, which keeps the invoice inside the quarter and
        // limits the number to 28.
        i.date = i.issued = QDate(2026, 2, number);
        i.account = book == 1 ? QStringLiteral("43000001") : QStringLiteral("40000001");
        i.name = book == 1 ? QStringLiteral("Cliente") : QStringLiteral("Proveedor");
        i.taxId = QStringLiteral("12345678Z");
        i.document = QStringLiteral("F-%1").arg(number);
        // Without lines the invoice gets a single one of 100 at 21%.
        i.lines = lines.empty() ? std::vector<FxVatLine> {vatLine340("100", "21", "21")} : std::move(lines);
        return i;
    }

    // Reads the parameter through the connection, which shows what a declaration has stored.
    QString value340(const QString &name) const { return GetCompanyParameter(m_conn.get(), 1, name); }

    // Stands in for the user: answers are queued before the call that asks, and the texts shown
    // are kept for checking.
    TfwScriptedMessages m_messages;
};

TEST_F(Model340GenerationTest, operationAndIdentificationKeysOfBothBooks)
{
    test::writeVatInvoice(*s_db, invoice340(0, 1, 6)); // reverse charge
    // Kind 7 is declared with key Z. Its payment gives a second line, placed after all the
    // invoices, so Numero 2 appears as registers 2 and 8.
    FxVatInvoice cashBasis = invoice340(0, 2, 7, {vatLine340("1000", "21", "210")});
    // Half of the invoice is paid: 605 of 1210, with base 500 and VAT 105. Means 0 comes out as
    // "C".
    cashBasis.cashLines = {{.date = {2026, 3, 10},
        .amount = QStringLiteral("605"),
        .base = QStringLiteral("500"),
        .vat = QStringLiteral("105"),
        .means = 0,
        .iban = QStringLiteral("ES7620770024003102575766")}};
    test::writeVatInvoice(*s_db, cashBasis);
    FxVatInvoice rectifying = invoice340(0, 3, 0);
    // The flag alone gives key D, as the kind is still 0.
    rectifying.rectifying = 1;
    test::writeVatInvoice(*s_db, rectifying);
    FxVatInvoice foreign = invoice340(0, 4, 0);
    foreign.country = QStringLiteral("FRA"); // through Paises to "FR"
    // Case, hyphen and space are removed, giving "FR12345". It is declared in the country id
    // column, with the NIF left empty and id kind 6.
    foreign.taxId = QStringLiteral("fr-123 45");
    foreign.taxIdKind = 0;
    test::writeVatInvoice(*s_db, foreign);
    s_db->exec(
        QStringLiteral("INSERT INTO Paises (Codigo, Descripcion, CodigoFiscal) VALUES ('FRA', 'Francia', 'fr')"));
    // Two rates make two declared lines, registers 5 and 6, which share Numero 5.
    test::writeVatInvoice(
        *s_db, invoice340(0, 5, 0, {vatLine340("100", "21", "21"), vatLine340("50", "10", "5", 10001)}));
    // The VAT line itself says 21 deductible, but kind 1 brings the declared amount down to 0.00.
    test::writeVatInvoice(*s_db, invoice340(0, 6, 1)); // not deductible

    // A last document makes this a summary line: key J, id kind 0, no identity, and the range T001
    // to T050.
    FxVatInvoice summary = invoice340(1, 1, 0);
    summary.document = QStringLiteral("T001");
    summary.lastDocument = QStringLiteral("T050");
    test::writeVatInvoice(*s_db, summary);
    FxVatInvoice ticket = invoice340(1, 2, 0);
    // The id " t " is recognised in spite of the spaces and the lower case, and gives key J too,
    // but without a document range.
    ticket.taxId = QStringLiteral(" t ");
    test::writeVatInvoice(*s_db, ticket);
    // Skipping this one opens a gap: Numero 4 is declared as register 3.
    test::writeVatInvoice(*s_db, invoice340(1, 3, 2)); // the twin of an acquisition: not declared
    test::writeVatInvoice(*s_db, invoice340(1, 4, 5));
    test::writeVatInvoice(*s_db, invoice340(1, 5, 0));
    FxVatInvoice withCash = invoice340(1, 6, 0);
    test::writeVatInvoice(*s_db, withCash);
    // The cash amount is set directly in the header, and the line of F-6 must show 30.00 although
    // no cash desk movement refers to it.
    s_db->exec(QStringLiteral("UPDATE LDGFacturasCab SET ImporteMetalico = 30 WHERE Libro = 1 AND Numero = 6"));
    // The cash desk took 20 of F-5 in the quarter (and 99 of it later).
    test::writeCashMethod(*s_db, QStringLiteral("EFECTIVO"), 0);
    // M1 falls inside the quarter and M2 two days after it. F-5 must show 20.00, not 119.00.
    for (const auto &[numero, date, amount] :
        {std::tuple {"M1", QDate(2026, 2, 20), "20"}, std::tuple {"M2", QDate(2026, 4, 2), "99"}}) {
        test::writeCashMovement(*s_db,
            {.numero = QString::fromLatin1(numero),
                .kind = 0,
                .at = date.startOfDay(),
                .lines = {{.amount = QString::fromLatin1(amount)}}});
        // The document is stored as 'f-5' while the invoice is F-5, so the match has to ignore
        // case.
        s_db->exec(QStringLiteral("INSERT INTO CajasMovimientosDocumentos (Empresa, Numero, Linea, Documento, Cuenta) "
                                  "VALUES (1, '%1', 1, 'f-5', '43000001')")
                       .arg(QString::fromLatin1(numero)));
    }
    test::writeVatInvoice(*s_db, invoice340(1, 7, 0)); // outside nothing: a plain invoice
    FxVatInvoice april = invoice340(1, 8, 0);
    // Replaces the February date set by the helper. The first day after the quarter must already
    // be left out.
    april.date = april.issued = QDate(2026, 4, 1);
    test::writeVatInvoice(*s_db, april);

    TLDGModelo340 model(nullptr, m_conn.get(), 1);
    model.Ask = WindowAsk();
    // The period filter is given here, and Generate then builds the lines from what it selects.
    model.Open(kQuarter340);
    model.Generate(3, 2026, QStringLiteral("912345678"), QStringLiteral("Pérez, Ana"), QStringLiteral("Empresa"),
        QStringLiteral("b-12345674"), QStringLiteral("1T"));
    const TEstructuraModelo340 &d = *model.Structure();
    EXPECT_EQ(d.NIFDeclarante, QStringLiteral("B12345674"));
    EXPECT_EQ(d.Periodo, QStringLiteral("03"));
    // Eight lines from six invoices: one more for the second rate and one more for the cash-basis
    // payment.
    EXPECT_EQ(lines340(d.Recibidas, 0),
        (QStringList {QStringLiteral("0|1|1|I|1|12345678Z||ES|Proveedor|||0.00|21.00|"),
            QStringLiteral("0|2|2|Z|1|12345678Z||ES|Proveedor|||0.00|210.00|"),
            QStringLiteral("0|3|3|D|1|12345678Z||ES|Proveedor|||0.00|21.00|"),
            QStringLiteral("0|4|4||6||FR12345|FR|Proveedor|||0.00|21.00|"),
            QStringLiteral("0|5|5||1|12345678Z||ES|Proveedor|||0.00|21.00|"),
            QStringLiteral("0|6|5||1|12345678Z||ES|Proveedor|||0.00|5.00|"),
            QStringLiteral("0|7|6||1|12345678Z||ES|Proveedor|||0.00|0.00|"),
            QStringLiteral("0|8|2|Z|1|12345678Z||ES|Proveedor|||0.00|210.00|20260310/605.00/C/"
                           "ES7620770024003102575766")}));
    // Six of the eight issued invoices: the twin of the acquisition and the one of April are
    // missing, and the register numbers still run without a gap.
    EXPECT_EQ(lines340(d.Emitidas, 1),
        (QStringList {QStringLiteral("1|1|1|J|0|||||T001|T050|0.00|0.00|"),
            QStringLiteral("1|2|2|J|0|||||||0.00|0.00|"),
            QStringLiteral("1|3|4|I|1|12345678Z||ES|Cliente|||0.00|0.00|"),
            QStringLiteral("1|4|5||1|12345678Z||ES|Cliente|||20.00|0.00|"),
            QStringLiteral("1|5|6||1|12345678Z||ES|Cliente|||30.00|0.00|"),
            QStringLiteral("1|6|7||1|12345678Z||ES|Cliente|||0.00|0.00|")}));
}

TEST_F(Model340GenerationTest, incidencesAreListedAndShownWhenTheUserAsks)
{
    // The wrong letter and the blank name belong to the same line, so they make one incidence with
    // both texts. The issued invoice is correct and adds none.
    FxVatInvoice bad = invoice340(0, 1, 0);
    bad.taxId = QStringLiteral("12345678A");
    bad.name = QStringLiteral(" ");
    test::writeVatInvoice(*s_db, bad);
    test::writeVatInvoice(*s_db, invoice340(1, 1, 0));

    TLDGModelo340 model(nullptr, m_conn.get(), 1);
    model.Ask = WindowAsk();
    int shown = 0;
    // Replaces the window and only notes how many rows it would show.
    model.SetIncidenceViewer([&](TfwMemoryDataSet *table) { shown = table->RecordCount(); });
    model.Open(kQuarter340);
    model.Generate(
        1, 2026, QString(), QString(), QStringLiteral("Empresa"), QStringLiteral("B12345674"), QStringLiteral("1T"));
    // Two answers in order: yes for the first check, no for the second.
    m_messages.answer({TfwScriptedMessages::result(mrYes), TfwScriptedMessages::result(mrNo)});
    // After a yes the viewer is called and the number of incidences is returned, which is what
    // holds the generation back.
    EXPECT_EQ(model.CheckIncidences(), 1);
    EXPECT_EQ(shown, 1);
    ASSERT_FALSE(m_messages.texts().isEmpty());
    EXPECT_EQ(m_messages.texts().last(), QStringLiteral("Hay 1 Indidencia(s) \r\n¿Desea ver las incidencias?"));
    TfwMemoryDataSet *t = model.Incidences();
    EXPECT_EQ(t->FieldByName(QStringLiteral("Incidencia"))->AsString(),
        QStringLiteral("NIF No Reconocido: 12345678A; Falta Indicar el Nombre del Declarado"));
    EXPECT_EQ(t->FieldByName(QStringLiteral("Libro"))->AsInteger(), 0);
    EXPECT_EQ(t->FieldByName(QStringLiteral("Numero"))->AsInteger(), 1);
    EXPECT_EQ(t->FieldByName(QStringLiteral("Numero"))->DisplayLabel(), QStringLiteral("Nº Registro"));
    // Declining to see them lets the generation go on.
    shown = 0;
    // After a no the result is 0 although the incidence is still there, and the viewer is not
    // called.
    EXPECT_EQ(model.CheckIncidences(), 0);
    EXPECT_EQ(shown, 0);
}

// Reuses the set-up and the invoice helpers of the generation tests, and adds a folder and the
// declaration built from a prepared period.
class Model340ModesTest : public Model340GenerationTest {
protected:
    // Mode, last day, number, year and code come from Prepare340Period. The folder ends in "340"
    // and the file is expected under "340_2026", so the year is added while the declaration runs.
    T340Declaration declaration(const T340Period &p) const
    {
        return {.PeriodFilter = kQuarter340,
            .Mode = p.Mode,
            .LastDay = p.LastDay,
            .Numero = p.Numero,
            .Ejercicio = p.Year,
            .Periodo = p.Code,
            .NIF = QStringLiteral("B12345674"),
            .Nombre = QStringLiteral("Empresa"),
            .Folder = m_dir.path() + QStringLiteral("/AEAT/340")};
    }
    QString fileOf() const { return m_dir.path() + QStringLiteral("/AEAT/340_2026/B12345674_2026_03.340"); }

    // New for each test, so a file found in it was written by that test.
    QTemporaryDir m_dir;
};

TEST_F(Model340ModesTest, theLastDeclaredPeriodRepeatsWithItsNumber)
{
    // The settled date is the last day of the quarter itself, which makes this a repetition: the
    // number stays 4 instead of moving to 5.
    writeCompanyWith(
        {QStringLiteral("LiquidacionIVAContador=4"), QStringLiteral("LiquidacionIVAHastaFecha=31-03-2026")});
    test::writeVatInvoice(*s_db, invoice340(1, 1, 0));
    // Has to be queued before Prepare340Period, which is the call that asks.
    m_messages.answer(TfwScriptedMessages::result(mrYes));
    const T340Period p = Prepare340Period(m_conn.get(), 1, kQuarter340, WindowAsk());
    EXPECT_EQ(p.Mode, T340Mode::Repeat);
    EXPECT_EQ(p.Numero, 4);
    EXPECT_EQ(m_messages.texts().value(0),
        QStringLiteral("Anteriormente ya ha realizado una declaración de facturas hasta el: \"31-03-2026\" ¿Desea "
                       "volver a repetir la declaración?"));
    TLDGModelo340 model(nullptr, m_conn.get(), 1);
    model.Ask = WindowAsk();
    const T340Result r = Run340Declaration(model, m_conn.get(), declaration(p));
    EXPECT_TRUE(r.Written);
    EXPECT_EQ(r.Justificante, QStringLiteral("3402026030004"));
    EXPECT_EQ(r.FileName, fileOf());
    EXPECT_TRUE(QFile::exists(fileOf()));
    // A repetition moves neither the counter nor the settled date.
    EXPECT_EQ(value340(QStringLiteral("LiquidacionIVAContador")), QStringLiteral("4"));
    EXPECT_EQ(value340(QStringLiteral("LiquidacionIVAHastaFecha")), QStringLiteral("31-03-2026"));

    // Saying no to the repetition ends in EAbort, before there is a period to declare.
    m_messages.answer(TfwScriptedMessages::result(mrNo));
    EXPECT_THROW(Prepare340Period(m_conn.get(), 1, kQuarter340, WindowAsk()), EAbort);
}

TEST_F(Model340ModesTest, aNewPeriodTakesTheNextNumberAndMovesTheSettledDate)
{
    // The settled date is the day before the quarter starts, so the period is new and takes 4 + 1
    // = 5 without a question.
    writeCompanyWith(
        {QStringLiteral("LiquidacionIVAContador=4"), QStringLiteral("LiquidacionIVAHastaFecha=31-12-2025")});
    test::writeVatInvoice(*s_db, invoice340(1, 1, 0));
    const T340Period p = Prepare340Period(m_conn.get(), 1, kQuarter340, WindowAsk());
    EXPECT_EQ(p.Mode, T340Mode::New);
    EXPECT_EQ(p.Numero, 5);
    EXPECT_TRUE(m_messages.texts().isEmpty());

    TLDGModelo340 model(nullptr, m_conn.get(), 1);
    model.Ask = WindowAsk();
    // Declining the confirmation must leave no trace: no file, and the counter still at 4.
    m_messages.answer(TfwScriptedMessages::result(mrNo));
    EXPECT_THROW(Run340Declaration(model, m_conn.get(), declaration(p)), EAbort);
    EXPECT_FALSE(QFile::exists(fileOf()));
    EXPECT_EQ(value340(QStringLiteral("LiquidacionIVAContador")), QStringLiteral("4"));

    m_messages.answer(TfwScriptedMessages::result(mrYes));
    // The same model and the same prepared period can be run again after the refusal.
    const T340Result r = Run340Declaration(model, m_conn.get(), declaration(p));
    // The date in the warning is the day after the period, 31-03 plus one day, since invoices of
    // the period itself are closed as well.
    EXPECT_EQ(m_messages.texts().last(),
        QStringLiteral("¿Confirma la declaración?\r\n\r\nNOTA: Una vez confirmada la declaración ya no podra "
                       "introducir, modificar o anular facturas con fecha de contabilización anterior a: 01-04-2026"));
    EXPECT_EQ(r.Justificante, QStringLiteral("3402026030005"));
    EXPECT_TRUE(QFile::exists(fileOf()));
    // Only a confirmed new period stores its number and its last day.
    EXPECT_EQ(value340(QStringLiteral("LiquidacionIVAContador")), QStringLiteral("5"));
    EXPECT_EQ(value340(QStringLiteral("LiquidacionIVAHastaFecha")), QStringLiteral("31-03-2026"));
}

TEST_F(Model340ModesTest, anEarlierPeriodStartsAtZeroAndIsRefusedSo)
{
    // The settled date lies after the quarter, so the period is an earlier one. Its own number is
    // not known and starts at 0.
    writeCompanyWith(
        {QStringLiteral("LiquidacionIVAContador=4"), QStringLiteral("LiquidacionIVAHastaFecha=30-06-2026")});
    m_messages.answer(TfwScriptedMessages::result(mrYes));
    const T340Period p = Prepare340Period(m_conn.get(), 1, kQuarter340, WindowAsk());
    EXPECT_EQ(p.Mode, T340Mode::Earlier);
    EXPECT_EQ(p.Numero, 0);
    TLDGModelo340 model(nullptr, m_conn.get(), 1);
    model.Ask = WindowAsk();
    // The 0 has to be replaced before running. Left as it is, the run stops with this text and
    // writes no file.
    EXPECT_EQ(test::RaisedText([&] { Run340Declaration(model, m_conn.get(), declaration(p)); }),
        QStringLiteral("El valor de Nº Declaración no puede ser 0"));
    EXPECT_FALSE(QFile::exists(fileOf()));
}

TEST_F(Model340ModesTest, aNumberTakenMeanwhileByAnotherSessionIsRefusedWithoutAFile)
{
    writeCompanyWith(
        {QStringLiteral("LiquidacionIVAContador=4"), QStringLiteral("LiquidacionIVAHastaFecha=31-12-2025")});
    test::writeVatInvoice(*s_db, invoice340(1, 1, 0));
    // Preparing only reads the counter and reserves nothing, so a second session can be given the
    // same number.
    const T340Period mine = Prepare340Period(m_conn.get(), 1, kQuarter340, WindowAsk());

    // The other session prepared the same declaration and confirms it first.
    TfwConnection other;
    other.Open();
    const T340Period theirs = Prepare340Period(&other, 1, kQuarter340, WindowAsk());
    // The rest of the test needs both sessions to hold number 5.
    ASSERT_EQ(theirs.Numero, mine.Numero);
    {
        TLDGModelo340 model(nullptr, &other, 1);
        model.Ask = WindowAsk();
        m_messages.answer(TfwScriptedMessages::result(mrYes));
        EXPECT_TRUE(Run340Declaration(model, &other, declaration(theirs)).Written);
    }
    // Both sessions write to the same path. With the first file removed, a file found at the end
    // could only come from the refused run.
    ASSERT_TRUE(QFile::remove(fileOf()));

    TLDGModelo340 model(nullptr, m_conn.get(), 1);
    model.Ask = WindowAsk();
    // A yes is ready, so the stop cannot come from the user declining.
    m_messages.answer(TfwScriptedMessages::result(mrYes));
    EXPECT_EQ(test::RaisedText([&] { Run340Declaration(model, m_conn.get(), declaration(mine)); }),
        QStringLiteral("Otro usuario ya ha confirmado la declaración número 5. Vuelva a abrir la ventana para "
                       "generar la declaración con el número siguiente."));
    EXPECT_FALSE(QFile::exists(fileOf()));
    // The counter stays at the 5 of the first session; the refused run does not raise it.
    EXPECT_EQ(value340(QStringLiteral("LiquidacionIVAContador")), QStringLiteral("5"));
}

TEST_F(Model340ModesTest, theGenerationAndTheFileShowTheirPhasesAndRows)
{
    // Settled up to the last day of the quarter, so the run is a repetition and the yes queued
    // below answers the question of Prepare340Period.
    writeCompanyWith(
        {QStringLiteral("LiquidacionIVAContador=4"), QStringLiteral("LiquidacionIVAHastaFecha=31-03-2026")});
    // Received: two rates and a cash-basis invoice with one payment (three
    // book rows, four declared lines); issued: one declared and the twin of
    // an acquisition, read but not declared.
    test::writeVatInvoice(
        *s_db, invoice340(0, 1, 0, {vatLine340("100", "21", "21"), vatLine340("50", "10", "5", 10001)}));
    FxVatInvoice cashBasis = invoice340(0, 2, 7);
    // Pays the invoice in full, 100 + 21 = 121, and adds one declared line without adding a book
    // row.
    cashBasis.cashLines = {{.date = {2026, 3, 10},
        .amount = QStringLiteral("121"),
        .base = QStringLiteral("100"),
        .vat = QStringLiteral("21")}};
    test::writeVatInvoice(*s_db, cashBasis);
    test::writeVatInvoice(*s_db, invoice340(1, 1, 0));
    test::writeVatInvoice(*s_db, invoice340(1, 2, 2));
    m_messages.answer(TfwScriptedMessages::result(mrYes));
    const T340Period p = Prepare340Period(m_conn.get(), 1, kQuarter340, WindowAsk());

    TLDGModelo340 model(nullptr, m_conn.get(), 1);
    model.Ask = WindowAsk();
    test::RecordedProgress progress;
    model.Progress = &progress;
    ASSERT_TRUE(Run340Declaration(model, m_conn.get(), declaration(p)).Written);
    // The declarant record plus five lines: two rates, the cash-basis invoice, its payment and the
    // issued invoice.
    ASSERT_EQ(model.Structure()->Records().size(), 6);
    // The two counts differ by design. Generation steps once for each book row read, 3 received
    // and 2 issued, with the undeclared twin included and the payment not. Writing steps once for
    // each of the 6 records.
    const QStringList expected = QStringList {QStringLiteral("begin:5"), QStringLiteral("phase:Fase 1 de 3"),
                                     QStringLiteral("task:Generando Modelo 340")}
        + steps340(5)
        + QStringList {QStringLiteral("end"), QStringLiteral("begin:6"), QStringLiteral("phase:Fase 3 de 3"),
            QStringLiteral("task:Creando Archivo Modelo 340")}
        + steps340(6) + QStringList {QStringLiteral("end")};
    EXPECT_EQ(progress.lines, expected);

    // A file that cannot be written still closes what it opened; a blank
    // folder stops before anything is shown.
    progress.lines.clear();
    // The file has to go before a folder can take its name.
    ASSERT_TRUE(QFile::remove(fileOf()));
    // A folder with the name of the file makes opening it for writing fail, and the subfolder
    // inside keeps it from being empty.
    ASSERT_TRUE(QDir().mkpath(fileOf() + QStringLiteral("/taken")));
    QString justificante, fileName;
    // WriteFile is called directly, without generating again: the model still holds the six
    // records.
    EXPECT_ANY_THROW(model.WriteFile(m_dir.path() + QStringLiteral("/AEAT/340_2026"), justificante, fileName));
    ASSERT_FALSE(progress.lines.isEmpty());
    EXPECT_EQ(progress.lines.first(), QStringLiteral("begin:6"));
    // The closing call must come even when the writing throws, or the progress would stay open.
    EXPECT_EQ(progress.lines.last(), QStringLiteral("end"));
    progress.lines.clear();
    // The blank folder is checked before the progress begins, so not even a "begin" is recorded.
    EXPECT_ANY_THROW(model.WriteFile(QStringLiteral(" "), justificante, fileName));
    EXPECT_TRUE(progress.lines.isEmpty());
}

} // namespace
} // namespace talvo
