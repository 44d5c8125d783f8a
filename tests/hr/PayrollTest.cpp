// Payrolls and their remittances on PostgreSQL: the tables' defaults and
// stamps, the numbering (also by two sessions at once), the description,
// the line rules and the spreadsheet paste, the totals, the duplicate, the
// remittance of one payment method, the SEPA salary-transfer file and the
// payment methods' first rows.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwPasteRules.h"
#include "framework/forms/core/fwTotals.h"
#include "hr/Payroll.h"
#include "hr/PayrollListings.h"
#include "hr/PayrollRemittance.h"
#include "framework/data/fwDBQuery.h"
#include "hr/dmNominas.h"
#include "hr/dmPersonal.h"
#include "platform/core/FormatSettings.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PayrollBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/SessionsAtOnce.h"
#include "treasury/bankfiles/dmCSB34_SEPA.h"

namespace talvo::hr {
namespace {

// The file's clock is fixed through the run's Now, so nothing in the file depends on the day the
// test runs.
const QDateTime kFileNow(QDate(2024, 4, 2), QTime(10, 30, 0));

// IBANs checked with python3-stdnum (stdnum.iban.validate).
const QString kIbanAna = QStringLiteral("ES9121000418450200051332");
// Belongs to the employee whose own method is CHEQUE, so it stays out of a remittance by transfer
// unless a payroll line says otherwise.
const QString kIbanBea = QStringLiteral("ES7921000813610123456789");
const QString kIbanCarlos = QStringLiteral("ES6000491500051234567892");

class PayrollTest : public test::DataConnectionTest<PayrollTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("hr_payroll")); }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        // Pasted amounts such as 1500,50 and totals such as 2.753,00 are read and written in this
        // format.
        setFormatSettings(FormatSettings::spanish());
        test::writeCompany(*s_db,
            {.nif = QStringLiteral("B12345674"),
                .parameters = {QStringLiteral("DomicilioFiscal=Calle Uno 1"), QStringLiteral("Poblacion=Madrid"),
                    QStringLiteral("CPostal=28001"), QStringLiteral("FmtMoneda=#,##0.00")}});
        // The settings are kept once read, so those of an earlier test have to be dropped after
        // the company's row is written; otherwise the new parameters would not be seen.
        ClearCompanySettings();
        // This is the value expected in Operador at the end of NewRowsDefaultsAndStamps.
        CurrentUserId = 7;
        test::clearPayroll(*s_db);
    }
    void TearDown() override
    {
        // Some tests make writes of certain lines fail on purpose. Undoing it here covers a test
        // that ends early, as the database is shared by the whole suite.
        test::unbreakPayrollLines(*s_db);
        ClearCompanySettings();
        DataConnectionTest::TearDown();
    }

    TPayrollDocument *payroll()
    {
        // The document is handed the fixture's owner and the tests do not delete it.
        auto *document = new TPayrollDocument(m_owner.get(), *m_conn, SessionContext());
        return document;
    }
    // A new payroll dated `date`, stored alone.
    int newPayroll(TPayrollDocument &document, const QDate &date)
    {
        document.NewDocument();
        // The description, such as MARZO - 2024, comes from this date, so it is set after
        // NewDocument and before the post.
        document.Nomina->Fecha->setAsDateTime(date.startOfDay());
        document.Nomina->DataSet()->Post();
        // Read only after the post, when the header has its final number.
        return document.Nomina->Numero->AsInteger();
    }
    // The three differ on purpose: the first has an alias, the second is paid by cheque and has
    // one surname, the third has two surnames and no alias. The name and payment method rules are
    // tested on these differences.
    void threeEmployees()
    {
        test::writePayee(*s_db,
            {.code = 1,
                .name = QStringLiteral("Ana"),
                .alias = QStringLiteral("ANITA"),
                .agencyCode = QStringLiteral("G1"),
                .iban = kIbanAna});
        test::writePayee(*s_db,
            {.code = 2,
                .name = QStringLiteral("Bea"),
                .surname1 = QStringLiteral("Gil"),
                .agencyCode = QStringLiteral("G2"),
                .method = QStringLiteral("CHEQUE"),
                .iban = kIbanBea});
        test::writePayee(*s_db,
            {.code = 3,
                .name = QStringLiteral("Carlos"),
                .surname1 = QStringLiteral("Ruiz"),
                .surname2 = QStringLiteral("Sanz"),
                .agencyCode = QStringLiteral("G3"),
                .iban = kIbanCarlos});
    }
    // Every question of the run gets the same answer, 1 for yes and 0 for no. The list passed as
    // asked is kept by pointer and must outlive the run; with none given, the texts are dropped.
    TPayrollFileRun fileRun(const QString &folder, QStringList *asked = nullptr, int answer = 1)
    {
        TPayrollFileRun run;
        run.File.Company = RemittanceFileCompany(*m_conn, SessionContext());
        // The session's company as the program opens it.
        run.File.Company.Nombre = QStringLiteral("Empresa de Pruebas");
        run.File.Company.NIF = QStringLiteral("B12345674");
        run.File.Now = [] { return kFileNow; };
        run.File.Ask = [asked, answer](const TfwRuleNote &note) {
            if (asked)
                *asked << note.Text;
            return answer;
        };
        // Returning true stands for a user who chose a folder; the folder is captured by value, so
        // a temporary path can be passed in.
        run.AskFolder = [folder](QString &chosen) {
            chosen = folder;
            return true;
        };
        return run;
    }
    // Each row comes back as one text with its columns joined by a bar, as in "1|null".
    QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
};

TEST_F(PayrollTest, NewRowsDefaultsAndStamps)
{
    auto *remesa = create<TdcRHRemesasNominas>();
    remesa->OpenAndAppend();
    EXPECT_EQ(remesa->NormaTransferencia->DisplayText(), QStringLiteral("34 - SEPA"));
    EXPECT_EQ(remesa->Estado->AsInteger(), 0);

    auto *lines = create<TdcRHEmpleadosNominaLineas>();
    lines->OpenAndAppend();
    // A new line's amounts must hold a value from the start and not null. There are 15 of them,
    // while kPayrollTotalFields adds up only 13.
    for (TfwBCDField *amount : lines->Amounts())
        EXPECT_FALSE(amount->IsNull()) << amount->FieldName().toStdString();
    EXPECT_EQ(lines->Amounts().size(), 15);
    lines->Cancel();

    // An IBAN typed with blanks and lower case, and a Spanish account code.
    auto *banks = create<TdcRHBancos>();
    // Both texts are the same account. The second lacks the country and check digits: the account
    // followed by 142800, which is ES00 in digits, leaves 7 modulo 97, and 98 - 7 gives the 91.
    const std::pair<const char *, const char *> typed[]
        = {{"es91 2100 0418 4502 0005 1332", "ES9121000418450200051332"},
            {"21000418450200051332", "ES9121000418450200051332"}};
    int n = 0;
    for (const auto &[text, stored] : typed) {
        banks->OpenAndAppend();
        banks->Codigo->setAsString(QStringLiteral("B%1").arg(++n));
        banks->IBAN->setText(QLatin1String(text));
        banks->DataSet()->Post();
        EXPECT_EQ(test::payrollBankRows(*s_db).last(), QStringLiteral("B%1|").arg(n) + QLatin1String(stored)) << text;
    }

    // Saving a payroll twice keeps the first creation time.
    TPayrollDocument *document = payroll();
    const int number = newPayroll(*document, {2024, 3, 31});
    const QStringList first = test::payrollRows(*s_db);
    ASSERT_EQ(first.size(), 1);
    // Both posts could otherwise fall within the same millisecond, and the modification stamps
    // compared below would be equal.
    QThread::msleep(5);
    document->Nomina->Edit();
    document->Nomina->Comentario->setAsString(QStringLiteral("otra vez"));
    document->Nomina->DataSet()->Post();
    const QStringList second = test::payrollRows(*s_db);
    // Field 3 of the row text is the creation time, which must stay, and field 4 the time of the
    // last change, which must move.
    EXPECT_EQ(first.first().section(u'|', 3, 3), second.first().section(u'|', 3, 3));
    EXPECT_NE(first.first().section(u'|', 4, 4), second.first().section(u'|', 4, 4));
    EXPECT_EQ(number, 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT Operador FROM RHEmpleadosNomina")), QStringList {QStringLiteral("7")});
}

TEST_F(PayrollTest, NumbersFollowTheHighestAndTheMonthGivesTheDescription)
{
    TPayrollDocument *document = payroll();
    EXPECT_EQ(newPayroll(*document, {2024, 3, 15}), 1);
    EXPECT_EQ(document->Nomina->Descripcion->AsString(), QStringLiteral("MARZO - 2024"));
    EXPECT_EQ(newPayroll(*document, {2024, 4, 15}), 2);
    EXPECT_EQ(newPayroll(*document, {2024, 5, 15}), 3);
    s_db->exec(QStringLiteral("DELETE FROM RHEmpleadosNomina WHERE Numero < 3"));
    // Only number 3 is left, so the next is 3 + 1 = 4. Counting the rows, or filling the lowest
    // gap, would give another number.
    EXPECT_EQ(newPayroll(*document, {2024, 6, 15}), 4);

    const char *months[] = {"ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO", "JULIO", "AGOSTO", "SEPTIEMBRE",
        "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};
    // Months count from 1 and the array from 0, hence m - 1. The names are fixed Spanish words in
    // capitals.
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(PayrollDescription({2024, m, 1}), QLatin1String(months[m - 1]) + QStringLiteral(" - 2024")) << m;
}

// A session of its own creating payrolls, each header alone.
struct PayrollSession {
    explicit PayrollSession(const TfwSessionValues &values)
        : connection(values)
    {
        connection.Open();
        document = std::make_unique<TPayrollDocument>(
            nullptr, connection, TfwContext {.Company = values.CurrentCompany, .User = values.CurrentUserId});
    }
    // Each call starts a new document on the same connection and returns the number its header
    // got. Unlike EmployeeSession, it opens no transaction of its own here.
    int create()
    {
        document->NewDocument();
        document->Nomina->Fecha->setAsDateTime(QDate(2024, 1, 31).startOfDay());
        document->Nomina->DataSet()->Post();
        return document->Nomina->Numero->AsInteger();
    }

    // The document works on this connection, so the connection is declared first and destroyed
    // last.
    TfwConnection connection;
    std::unique_ptr<TPayrollDocument> document;
};

TEST_F(PayrollTest, TwoSessionsCreatingAtOnceGetDistinctNumbers)
{
    // The company's settings are read once here, before the sessions share them.
    (void)CompanySettings(*m_conn, SessionContext());
    // Two sessions of 50 headers each compete for the next number, which follows the highest one
    // stored.
    test::expectNumbersOnceFromSessionsAtOnce<PayrollSession>(2, 50);
}

TEST_F(PayrollTest, LineRulesFillFromTheEmployee)
{
    threeEmployees();
    TPayrollDocument *document = payroll();
    newPayroll(*document, {2024, 3, 31});
    TdcRHEmpleadosNominaLineas &line = *document->LineasNomina;
    // Either code is enough to fill the line: CodEmpleado brings the agency code, and
    // CodigoGestoria finds the employee. The alias ANITA is used before the name; without an alias
    // the name and surnames are joined, as in Carlos Ruiz Sanz.
    struct Case {
        const char *field;
        const char *value;
        const char *expected; // CodEmpleado|CodigoGestoria|Nombre|FormaPago
    } cases[] = {
        {"CodEmpleado", "1", "1|G1|ANITA|TRANSFER"},
        {"CodEmpleado", "2", "2|G2|Bea Gil|CHEQUE"},
        {"CodigoGestoria", "G3", "3|G3|Carlos Ruiz Sanz|TRANSFER"},
        // An agency code no employee has changes nothing else.
        {"CodigoGestoria", "NADIE", "|NADIE||"},
    };
    for (const Case &c : cases) {
        line.Append();
        line.DataSet()->FieldByName(QLatin1String(c.field))->setAsString(QLatin1String(c.value));
        const QString got = QStringList {line.CodEmpleado->AsString(), line.CodigoGestoria->AsString(),
            line.Nombre->AsString(), line.FormaPago->AsString()}
                                .join(u'|');
        EXPECT_EQ(got, QLatin1String(c.expected)) << c.field << " " << c.value;
        // Cancelled so that each case starts from a fresh line and none is stored in the payroll.
        line.Cancel();
    }
}

TEST_F(PayrollTest, PastedRowsFillTheLinesAndTotalMatchTheHandSum)
{
    threeEmployees();
    TPayrollDocument *document = payroll();
    const int number = newPayroll(*document, {2024, 3, 31});

    // No lines yet: every caption, no value.
    const QList<TfwFieldTotal> none = ComputeFieldTotals(*document->LineasNomina->DataSet(), kPayrollTotalFields);
    ASSERT_EQ(none.size(), 13);
    EXPECT_EQ(none.first().Caption, QStringLiteral("Neto"));
    for (const TfwFieldTotal &total : none)
        EXPECT_EQ(total.Text(), QString()) << total.FieldName.toStdString();

    // The agency's sheet: code, agency code, name, gross, company SS,
    // employee SS, IRPF, net; the Nombre column overrides the filled name.
    const QString sheet = QStringLiteral("1\tG1\tAna Pegada\t1500,50\t450,10\t95,00\t225,5\t1180,00\r\n"
                                         "2\t\t\t2000\t600\t127\t300\t1573\r\n"
                                         "\r\n");
    PasteRows(*document->LineasNomina->DataSet(), kPayrollDefaultPasteColumns, sheet);
    // The payment method is not in the sheet; it comes from each employee through the line rules,
    // which therefore run during the paste as well. The null is the remittance number: both lines
    // are pending.
    EXPECT_EQ(test::payrollLineRows(*s_db, number),
        (QStringList {QStringLiteral("1|G1|Ana Pegada|TRANSFER|null|1500.50|1180.00"),
            QStringLiteral("2|G2|Bea Gil|CHEQUE|null|2000.00|1573.00")}));

    const QList<TfwFieldTotal> totals = ComputeFieldTotals(*document->LineasNomina->DataSet(), kPayrollTotalFields);
    QMap<QString, QString> byField;
    for (const TfwFieldTotal &total : totals)
        byField.insert(total.FieldName, total.Text());
    // By hand: 1180.00 + 1573.00 = 2753.00 net, 2000.00 + 1500.50 = 3500.50 gross and 225.50 +
    // 300.00 = 525.50 IRPF. Embargos is in no pasted column, and its total is an empty text.
    EXPECT_EQ(byField.value(QStringLiteral("Neto")), QStringLiteral("2.753,00"));
    EXPECT_EQ(byField.value(QStringLiteral("Bruto")), QStringLiteral("3.500,50"));
    EXPECT_EQ(byField.value(QStringLiteral("IRPF")), QStringLiteral("525,50"));
    EXPECT_EQ(byField.value(QStringLiteral("Embargos")), QString());
}

TEST_F(PayrollTest, DuplicateStartsPendingWithTheCurrentMethodAndFailsWhole)
{
    threeEmployees();
    // The stored methods of employees 1 and 2 are the opposite of their current ones, so the copy
    // shows which of the two was used. Employee 9 does not exist, and all three lines carry
    // remittance 4.
    test::writePayroll(*s_db,
        {.number = 1,
            .lines
            = {{.employee = 1, .name = QStringLiteral("Ana"), .method = QStringLiteral("CHEQUE"), .remittance = 4},
                {.employee = 2, .name = QStringLiteral("Bea"), .method = QStringLiteral("TRANSFER"), .remittance = 4},
                {.employee = 9,
                    .name = QStringLiteral("Antiguo"),
                    .method = QStringLiteral("EFECTIVO"),
                    .remittance = 4}}});
    const int copy = DuplicatePayroll(*m_conn, SessionContext(), 1, {2024, 4, 30});
    EXPECT_EQ(copy, 2);
    // The description is made again from the new date and not copied from the March payroll.
    EXPECT_EQ(test::payrollRows(*s_db).last().section(u'|', 0, 2), QStringLiteral("2|2024-04-30|ABRIL - 2024"));
    // The employee's current method; one deleted since keeps the old one.
    EXPECT_EQ(test::payrollLineRows(*s_db, copy),
        (QStringList {QStringLiteral("1|null|Ana|TRANSFER|null|1000.00|1000.00"),
            QStringLiteral("2|null|Bea|CHEQUE|null|1000.00|1000.00"),
            QStringLiteral("9|null|Antiguo|EFECTIVO|null|1000.00|1000.00")}));

    // A failure at the third line leaves no header and no line.
    test::breakPayrollLinesOf(*s_db, 9);
    EXPECT_ANY_THROW(DuplicatePayroll(*m_conn, SessionContext(), 1, {2024, 5, 31}));
    EXPECT_EQ(test::payrollRows(*s_db).size(), 2);
    // The next number would have been 3; no line may remain under it either.
    EXPECT_TRUE(test::payrollLineRows(*s_db, 3).isEmpty());
    // A payroll that is gone.
    EXPECT_ANY_THROW(DuplicatePayroll(*m_conn, SessionContext(), 77, {2024, 5, 31}));
}

TEST_F(PayrollTest, RemittanceTakesThePendingLinesOfItsMethod)
{
    threeEmployees();
    // Two lines give no method and the other says CHEQUE, so a remittance by transfer has to take
    // employees 1 and 3 and pass over 2.
    test::writePayroll(*s_db,
        {.number = 1,
            .lines = {{.employee = 1, .name = QStringLiteral("ANITA"), .net = QStringLiteral("1234.56")},
                {.employee = 2, .name = QStringLiteral("Bea Gil"), .method = QStringLiteral("CHEQUE")},
                {.employee = 3, .name = QStringLiteral("Carlos"), .net = QStringLiteral("987")}}});
    // An error while the lines are written leaves nothing.
    test::breakRemittanceLinesOf(*s_db, 3);
    EXPECT_ANY_THROW(CreatePayrollRemittance(*m_conn, SessionContext(), 1, QStringLiteral("transfer")));
    EXPECT_TRUE(test::remittanceRows(*s_db).isEmpty());
    // The payroll lines must not stay marked as remitted either, or a later run would find nothing
    // pending for them.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM RHEmpleadosNominaLineas WHERE NumeroRemesa IS NOT NULL")),
        QStringList {QStringLiteral("0")});
    // Needed before the real run, which writes the line of employee 3 again.
    test::unbreakPayrollLines(*s_db);

    // Typed in lower case, the method takes the same kind of lines that TRANSFER takes in the next
    // test: the match ignores case.
    const int number = CreatePayrollRemittance(*m_conn, SessionContext(), 1, QStringLiteral("transfer"));
    EXPECT_EQ(number, 1);
    // Lines are numbered in steps of 10000. The amount is the net of the payroll line and the name
    // is the one on that line, while the IBAN is the employee's.
    EXPECT_EQ(test::remittanceLineRows(*s_db, number),
        (QStringList {QStringLiteral("10000|1|ANITA|1234.56|SALA|") + kIbanAna + QStringLiteral("|null"),
            QStringLiteral("20000|3|Carlos|987.00|SALA|") + kIbanCarlos + QStringLiteral("|null")}));
    EXPECT_EQ(
        test::remittanceRows(*s_db), QStringList {QStringLiteral("1|Transfer|1|MARZO - 2024|null|null|null|null")});
    // Each remitted payroll line now carries the number of its remittance. This mark is what makes
    // a line no longer pending; the cheque line keeps its null.
    EXPECT_EQ(rows(QStringLiteral("SELECT CodEmpleado, coalesce(NumeroRemesa::text, 'null') FROM"
                                  " RHEmpleadosNominaLineas ORDER BY 1")),
        (QStringList {QStringLiteral("1|1"), QStringLiteral("2|null"), QStringLiteral("3|1")}));
    // With no pending line left the run stops with a message instead of creating an empty
    // remittance. The message repeats the method as it was typed.
    try {
        CreatePayrollRemittance(*m_conn, SessionContext(), 1, QStringLiteral("transfer"));
        ADD_FAILURE() << "a second run remitted again";
    } catch (const EStop &e) {
        EXPECT_EQ(
            e.message(), QStringLiteral("No hay ninguna línea pendiente de remesar con la forma de Pago: transfer"));
    }
    // The other method gives its own remittance.
    EXPECT_EQ(CreatePayrollRemittance(*m_conn, SessionContext(), 1, QStringLiteral("CHEQUE")), 2);
}

TEST_F(PayrollTest, RemittanceRulesAndItsDeleteMakesLinesPendingAgain)
{
    threeEmployees();
    test::writePayrollBank(*s_db, {});
    test::writePayroll(*s_db, {.number = 1, .lines = {{.employee = 1}, {.employee = 3}}});
    const int number = CreatePayrollRemittance(*m_conn, SessionContext(), 1, QStringLiteral("TRANSFER"));

    TRemittanceDocument document(m_owner.get(), *m_conn, SessionContext());
    document.OpenDocument({number});
    document.Remesa->Edit();
    // An unknown bank is refused as the field is set, not at the post. The row stays in edit, so
    // the next line can set a valid bank.
    EXPECT_THROW(document.Remesa->Banco->setAsString(QStringLiteral("NO")), EStop);
    document.Remesa->Banco->setAsString(QStringLiteral("B1"));
    document.Remesa->FechaPresentacion->setAsDateTime(QDate(2024, 4, 5).startOfDay());
    // The payment date was not set: it follows the presentation date.
    EXPECT_EQ(document.Remesa->FechaPago->AsDateTime().date(), QDate(2024, 4, 5));
    document.Remesa->DataSet()->Post();
    // Fields 4 to 6 are the bank, its IBAN and its suffix; the test set only the bank, and the
    // other two came with it.
    EXPECT_EQ(
        test::remittanceRows(*s_db).first().section(u'|', 4, 6), QStringLiteral("B1|ES7620770024003102575766|000"));

    // A new line numbered after the last, its payee from the employee.
    document.LineasRemesa->Append();
    // The two lines from the payroll have 10000 and 20000, so the new one gets 20000 + 10000.
    EXPECT_EQ(document.LineasRemesa->Linea->AsInteger(), 30000);
    document.LineasRemesa->CodEmpleado->setAsInteger(2);
    EXPECT_EQ(document.LineasRemesa->Nombre->AsString(), QStringLiteral("Bea Gil"));
    EXPECT_EQ(document.LineasRemesa->IBAN->AsString(), kIbanBea);
    document.LineasRemesa->Importe->setAsCurrency(Currency::fromInt(5));
    document.LineasRemesa->DataSet()->Post();

    document.Remesa->DataSet()->Delete();
    EXPECT_TRUE(test::remittanceRows(*s_db).isEmpty());
    // Two and not three: the line added by hand to the remittance had no payroll line behind it.
    // Both payroll lines lose the number of the deleted remittance.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM RHEmpleadosNominaLineas WHERE NumeroRemesa IS NULL")),
        QStringList {QStringLiteral("2")});
}

TEST_F(PayrollTest, SalaryTransferFile)
{
    threeEmployees();
    test::writePayrollBank(*s_db, {});
    // Employee 2 is normally paid by cheque, but this payroll line says TRANSFER, and the line
    // decides. The sum expected in the file is 1234.56 + 987.00 + 0.01 = 2221.57.
    test::writePayroll(*s_db,
        {.number = 1,
            .lines = {{.employee = 1, .name = QStringLiteral("ANITA"), .net = QStringLiteral("1234.56")},
                {.employee = 2,
                    .name = QStringLiteral("Bea Gil"),
                    .method = QStringLiteral("TRANSFER"),
                    .net = QStringLiteral("987.00")},
                {.employee = 3, .name = QStringLiteral("Carlos"), .net = QStringLiteral("0.01")}}});
    const int number = CreatePayrollRemittance(*m_conn, SessionContext(), 1, QStringLiteral("TRANSFER"));
    QTemporaryDir folder;

    // Without a bank it stops before anything.
    try {
        WritePayrollBankFile(*m_conn, SessionContext(), number, fileRun(folder.path()));
        ADD_FAILURE() << "a file without bank";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Falta Rellenar el Banco destino de la Transferencia"));
    }
    // The bank's data are written straight into the row, as this test is about the file and not
    // about the rules that copy them from the bank.
    s_db->exec(QStringLiteral("UPDATE RHRemesasNominas SET Banco = 'B1', IBAN = 'ES7620770024003102575766',"
                              " Sufijo = '000'"));

    // A folder that cannot hold the file: no stamp.
    QFile notAFolder(folder.filePath(QStringLiteral("fichero")));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    EXPECT_ANY_THROW(WritePayrollBankFile(*m_conn, SessionContext(), number, fileRun(notAFolder.fileName())));
    // The last field of the row is the stamp of the generated file. It must stay null when no file
    // was written, as a stamped remittance asks before it is generated again.
    EXPECT_TRUE(test::remittanceRows(*s_db).first().endsWith(QStringLiteral("|null")));

    QStringList asked;
    const QString written = WritePayrollBankFile(*m_conn, SessionContext(), number, fileRun(folder.path(), &asked));
    EXPECT_EQ(QFileInfo(written).fileName(), QStringLiteral("REMESA_PAGOS_1.XML"));
    // One note in all: a first generation without incidences asks nothing and only tells where the
    // file is.
    EXPECT_EQ(asked, QStringList {QStringLiteral("Archivo Generado: ") + written});
    EXPECT_FALSE(test::remittanceRows(*s_db).first().endsWith(QStringLiteral("|null")));
    QString complaints;
    QProcess lint;
    // Validates the file against the schema kept in the source tree, without using the network.
    // TALVO_SOURCE_DIR has to point to that tree, and xmllint has to be installed, or the wait
    // below fails.
    lint.start(QStringLiteral("xmllint"),
        {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"),
            qEnvironmentVariable("TALVO_SOURCE_DIR") + QStringLiteral("/standards/sepa/pain.001.001.03.xsd"), written});
    ASSERT_TRUE(lint.waitForFinished(120000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(file.readAll());
    // The Ustrd text is left without its closing tag, so the check holds for its beginning only.
    for (const char *text :
        {"<NbOfTxs>3</NbOfTxs>", "<CtrlSum>2221.57</CtrlSum>", "<Cd>SALA</Cd>",
            "<EndToEndId>RN1 MARZO - 2024</EndToEndId>", "<Ustrd>MARZO - 2024 - Empresa de Pruebas", "<Ctry>ES</Ctry>"})
        EXPECT_TRUE(xml.contains(QLatin1String(text))) << text;
    QStringList ibans;
    for (const QRegularExpressionMatch &m :
        QRegularExpression(QStringLiteral("<IBAN>([A-Z0-9]+)</IBAN>")).globalMatch(xml))
        ibans << m.captured(1);
    // Four accounts: the company's own and those of the three employees.
    EXPECT_EQ(ibans.size(), 4);
    const QString python = QStringLiteral("/usr/bin/python3");
    QProcess stdnum;
    // The accounts follow the script as arguments. The first one that is not valid raises an
    // exception in Python, which ends with an exit code other than 0.
    stdnum.start(python,
        QStringList {QStringLiteral("-c"),
            QStringLiteral("import sys\nfrom stdnum import iban\nfor a in sys.argv[1:]: iban.validate(a)")}
            + ibans);
    ASSERT_TRUE(stdnum.waitForFinished(120000));
    // A missing module says nothing about the file, so the test is skipped then; by this point the
    // schema and the texts have been checked.
    if (stdnum.exitCode() != 0 && stdnum.readAllStandardError().contains("No module named"))
        GTEST_SKIP() << "python3-stdnum is not installed";
    EXPECT_EQ(stdnum.exitCode(), 0) << stdnum.readAllStandardError().toStdString();
}

TEST_F(PayrollTest, FileIncidencesAndTheSecondGeneration)
{
    threeEmployees();
    test::writePayrollBank(*s_db, {});
    test::writePayroll(*s_db, {.number = 1, .lines = {{.employee = 1}}});
    const int number = CreatePayrollRemittance(*m_conn, SessionContext(), 1, QStringLiteral("TRANSFER"));
    s_db->exec(QStringLiteral("UPDATE RHRemesasNominas SET Banco = 'B1', IBAN = 'ES7620770024003102575766',"
                              " Sufijo = '000'; UPDATE RHRemesasNominasLineas SET Pais = 'ESP'"));
    QTemporaryDir folder;
    QStringList asked;
    QString shown;
    // Answers 0, which is No, to every question: the incidence is shown, the question comes, and
    // no file may follow.
    TPayrollFileRun run = fileRun(folder.path(), &asked, 0);
    run.File.ShowIncidences = [&shown](const QString &text) { shown = text; };
    EXPECT_TRUE(WritePayrollBankFile(*m_conn, SessionContext(), number, run).isEmpty());
    // The country ESP has three letters where two are allowed. The message names the payee, so the
    // user can find the line.
    EXPECT_EQ(shown, QStringLiteral("El País solo puede contener dos digitos del Benificiario: Ana"));
    EXPECT_EQ(asked, QStringList {QStringLiteral("¿Desea generar el archivo a pesar de las Incidencias?")});
    EXPECT_TRUE(QDir(folder.path()).isEmpty());

    // Once written, a new generation asks first; No writes nothing more.
    s_db->exec(QStringLiteral("UPDATE RHRemesasNominasLineas SET Pais = NULL"));
    EXPECT_FALSE(WritePayrollBankFile(*m_conn, SessionContext(), number, fileRun(folder.path())).isEmpty());
    asked.clear();
    // With the first file removed, an empty folder at the end proves that No wrote nothing. The
    // question still comes, so it rests on the remittance's stamp and not on the file.
    QFile::remove(QDir(folder.path()).filePath(QStringLiteral("REMESA_PAGOS_1.XML")));
    EXPECT_TRUE(WritePayrollBankFile(*m_conn, SessionContext(), number, fileRun(folder.path(), &asked, 0)).isEmpty());
    EXPECT_EQ(asked, QStringList {QStringLiteral("¿Desea volver a generar el archivo para esta Remesa?")});
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(PayrollTest, PaymentMethodsComeBackOnAnEmptyTable)
{
    const QStringList three {QStringLiteral("CHEQUE"), QStringLiteral("EFECTIVO"), QStringLiteral("TRANSFER")};
    // The result tells whether rows were written: true on an empty table, false when the methods
    // are already there, and true again once they have been deleted.
    EXPECT_TRUE(SeedPayrollPaymentMethods(*m_conn, SessionContext()));
    EXPECT_EQ(test::payrollMethodRows(*s_db), three);
    EXPECT_FALSE(SeedPayrollPaymentMethods(*m_conn, SessionContext()));
    s_db->exec(QStringLiteral("DELETE FROM RHFormasPago"));
    EXPECT_TRUE(SeedPayrollPaymentMethods(*m_conn, SessionContext()));
    EXPECT_EQ(test::payrollMethodRows(*s_db), three);
}

TEST_F(PayrollTest, EarlierTransferSearchKeepsTypedTextLiteral)
{
    EXPECT_EQ(PreviousTransferCondition(QStringLiteral("  ")), QString());
    // These texts hold a quote and characters with a meaning in LIKE patterns. Put into the
    // condition unchanged, the quote would end the SQL text too early.
    for (const char *typed : {"O'Brien", "100%", "a*b c", "[x_"}) {
        const QString condition = PreviousTransferCondition(QLatin1String(typed));
        EXPECT_FALSE(condition.isEmpty()) << typed;
        auto *lines = create<TdcRHRemesasNominasLineas>();
        // The condition goes straight after WHERE, so it must be complete on its own. The test
        // asks only that PostgreSQL accepts it, not which rows it finds.
        EXPECT_NO_THROW(lines->OpenSQL(QStringLiteral("SELECT * FROM RHRemesasNominasLineas WHERE ") + condition))
            << typed;
    }
}

} // namespace
} // namespace talvo::hr

namespace talvo::hr {
namespace {

// The amounts of "#NOMINAS" per employee as the period listing joins them.
QStringList periodSums(TfwConnection &connection, const QString &period)
{
    TfwQuery query;
    query.SetDBConnection(&connection);
    // The order is added at the end so that the rows can be compared as a list; the subquery's
    // text therefore has to be one that accepts an ORDER BY after it.
    query.SetSQLText(PayrollPeriodSubquery(1, period) + QStringLiteral(" ORDER BY CodEmpleado"));
    query.Open();
    QStringList out;
    for (query.First(); !query.Eof(); query.Next())
        out << query.FieldByName(QStringLiteral("CodEmpleado"))->AsString() + u'|'
                + query.FieldByName(QStringLiteral("Neto"))->AsCurrency().toString(2);
    query.Close();
    return out;
}

TEST_F(PayrollTest, PeriodSumsEveryPayrollOrTheParsedPeriodOnly)
{
    test::writePayroll(*s_db, {.number = 1, .date = QStringLiteral("2024-03-31"), .lines = {{.employee = 1}}});
    test::writePayroll(*s_db,
        {.number = 2,
            .date = QStringLiteral("2024-04-30"),
            .lines = {{.employee = 1, .net = QStringLiteral("500")}, {.employee = 2}}});
    // A payroll of company 2 for an employee who also has a line in company 1. If it were counted,
    // employee 2 would show 2000.00 and not 1000.00.
    test::writePayroll(*s_db, {.company = 2, .number = 3, .lines = {{.employee = 2}}});
    // An empty period sums every payroll of the company: for employee 1 the 1000.00 of March and
    // the 500.00 of April.
    EXPECT_EQ(periodSums(*m_conn, QString()), (QStringList {QStringLiteral("1|1500.00"), QStringLiteral("2|1000.00")}));
    // Only April is inside the range, so employee 1 keeps just the 500.00 of the second payroll.
    EXPECT_EQ(periodSums(*m_conn, QStringLiteral("01/04/2024..30/04/2024")),
        (QStringList {QStringLiteral("1|500.00"), QStringLiteral("2|1000.00")}));
    // A text the parser refuses stops with its own text; none reaches the SQL.
    TfwFieldFilterParser parser;
    // The parser is run here on the same text to obtain the message it gives, which the exception
    // below must carry unchanged.
    ASSERT_FALSE(parser.Parse(
        QStringLiteral("'; DROP TABLE x"), QStringLiteral("RHEmpleadosNomina.Fecha"), FilterFieldType::DateTime));
    try {
        // The refusal comes while the SQL text is being built, so there is no query to run and the
        // result is not used.
        PayrollPeriodSubquery(1, QStringLiteral("'; DROP TABLE x"));
        ADD_FAILURE() << "a refused period ran";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), parser.ErrorText());
    }
}

} // namespace
} // namespace talvo::hr
