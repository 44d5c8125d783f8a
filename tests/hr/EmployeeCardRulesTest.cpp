// The employee card's rules without its window, on PostgreSQL: the automatic
// code from a counter behind the codes in use, the code given back on cancel
// or when another is kept, the checks before a post in their order, and the
// typing rules of NIF and IBAN.
#include <QDate>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "hr/EmployeeCardRules.h"
#include "hr/dmPersonal.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/hr/EmployeeIbanTable.h"
#include "tests/support/PersonnelBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo::hr {
namespace {

// Lies after the 2024-01-01 start of the row that setCounter writes, so that counter is in force
// on the card's day whatever the real date is.
const QDate kCardDay(2024, 6, 1);

class EmployeeCardRulesTest : public test::DataConnectionTest<EmployeeCardRulesTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("hr_card_rules")); }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        // The database is opened once for the whole suite, so employees left by an earlier test
        // would change the highest code in use and with it every expected number.
        test::clearPersonnel(*s_db);
        employees = create<TdcRHEmpleados>();
        rules = new TEmployeeCardRules(*employees, m_owner.get());
        rules->TodayProvider = [] { return kCardDay; };
        // Records each warning and answers 1, so a save goes on after it; the tests compare asked
        // to see which warnings came, and in what number.
        rules->Ask = [this](const TfwRuleNote &note) {
            asked << note.Text;
            return 1;
        };
    }
    void TearDown() override
    {
        // The confirmation handler is set outside the fixture, and the tests' handlers capture
        // their own local variables by reference. Left in place, it would point to variables that
        // are gone when the next test types into a field.
        SetFieldConfirmation({});
        DataConnectionTest::TearDown();
    }
    void setCounter(const QString &last)
    {
        testsupport::QueryRowsWith(s_db->connection(),
            QStringLiteral(
                "INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, UltimoUsado, Incremento, Activo)"
                " VALUES (1, 0, 0, '2024-01-01', ?, 1, 1)"),
            {last});
    }
    // Gives a null string when there is no counter row, because value(0) on an empty list returns
    // a default QString. NoCodeOutsideAnInsert relies on this.
    QString counter()
    {
        return testsupport::QueryRows(
            s_db->connection(), QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Codigo = 0"))
            .value(0);
    }
    // The columns text goes into the SELECT as it stands, so it may be an expression such as
    // Codigo || ' ' || TerminalID. The order by Codigo keeps the lists comparable.
    QStringList stored(const QString &columns)
    {
        return testsupport::QueryRows(s_db->connection(),
            QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM RHEmpleados ORDER BY Codigo"));
    }
    // A new row with its automatic code, named.
    void appendNew()
    {
        // The append has to come first: AssignAutomaticCode gives no code to a row that is not
        // being inserted.
        employees->OpenAndAppend();
        rules->AssignAutomaticCode();
        employees->Nombre->setAsString(QStringLiteral("Nuevo"));
        // With a schedule filled in, the save raises no warning; tests that want the warning clear
        // this field again.
        employees->Horario->setAsString(QStringLiteral("GEN"));
    }
    // The card's save: its rules, the post, then the code's fate.
    QString save()
    {
        // Both kinds of refusal come back as their text, and an empty result means the post
        // succeeded. After a refusal the row is still being inserted, so a test can correct a
        // field and call save again on the same row.
        try {
            rules->ValidateEmployee();
            employees->Post();
        } catch (const EfwDCError &e) {
            return e.message();
        } catch (const EStop &e) {
            return e.message();
        }
        // Reached only after a successful post, as the returns above skip it. A code from a
        // refused save therefore stays pending for the next attempt.
        rules->AfterPost();
        return QString();
    }

    TdcRHEmpleados *employees = nullptr;
    TEmployeeCardRules *rules = nullptr;
    QStringList asked;
};

TEST_F(EmployeeCardRulesTest, CounterBehindTheCodesInUseMovesUpToTheHighest)
{
    test::writeEmployee(*s_db, {.code = 13});
    test::writeEmployee(*s_db, {.code = 57});
    setCounter(QStringLiteral("12"));
    appendNew();
    // The highest code in use is 57, so the counter's own next number, 13, is passed over and 57 +
    // 1 = 58 is given. The terminal number takes the same value.
    EXPECT_EQ(employees->Codigo->AsInteger(), 58);
    EXPECT_EQ(employees->TerminalID->AsInteger(), 58);
    EXPECT_TRUE(rules->HasPendingCode());
    // The counter already holds 58 before the save: the number is taken when it is assigned, which
    // is why a cancelled card has something to give back.
    EXPECT_EQ(counter(), QStringLiteral("58"));
    EXPECT_EQ(save(), QString());
    EXPECT_FALSE(rules->HasPendingCode());
    EXPECT_EQ(counter(), QStringLiteral("58"));
    EXPECT_EQ(stored(QStringLiteral("Codigo || ' ' || TerminalID")), (QStringList {"13 13", "57 57", "58 58"}));
}

TEST_F(EmployeeCardRulesTest, TheTakenCodeGoesBackUnlessKept)
{
    struct Case {
        const char *name;
        int typed; // 0: the automatic code is kept
        bool cancel;
        const char *counterAfter;
        const char *codes;
    };
    const Case cases[] = {
        {"kept", 0, false, "58", "57 58"},
        {"cancelled", 0, true, "57", "57"},
        {"another typed", 900, false, "57", "57 900"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::clearPersonnel(*s_db);
        test::writeEmployee(*s_db, {.code = 57});
        setCounter(QStringLiteral("57"));
        appendNew();
        ASSERT_EQ(employees->Codigo->AsInteger(), 58);
        if (c.typed)
            employees->Codigo->setAsInteger(c.typed);
        if (c.cancel) {
            // The pending code outlives the dataset's Cancel; AfterCancel is the call that returns
            // it to the counter.
            employees->Cancel();
            rules->AfterCancel();
        } else {
            EXPECT_EQ(save(), QString());
        }
        EXPECT_FALSE(rules->HasPendingCode());
        // With 900 typed over the automatic 58, the counter returns to 57 and does not follow the
        // typed code.
        EXPECT_EQ(counter(), QLatin1String(c.counterAfter));
        EXPECT_EQ(stored(QStringLiteral("Codigo")).join(u' '), QLatin1String(c.codes));
    }
}

TEST_F(EmployeeCardRulesTest, ANumberTakenMeanwhileIsNotUndone)
{
    setCounter(QStringLiteral("7"));
    appendNew();
    ASSERT_EQ(employees->Codigo->AsInteger(), 8);
    // Another card took 9 in between: 8 cannot be given back.
    s_db->exec(QStringLiteral("UPDATE Contadores SET UltimoUsado = '9'"));
    employees->Cancel();
    rules->AfterCancel();
    // The undo applies only while the counter still shows the pending number. Going back from 9 to
    // 7 would hand out 8 and 9 again, so 8 stays as a gap.
    EXPECT_EQ(counter(), QStringLiteral("9"));
}

TEST_F(EmployeeCardRulesTest, NoCodeOutsideAnInsert)
{
    test::writeEmployee(*s_db, {.code = 3});
    ASSERT_TRUE(employees->SelectByPK(3));
    rules->AssignAutomaticCode();
    EXPECT_EQ(employees->Codigo->AsInteger(), 3);
    EXPECT_FALSE(rules->HasPendingCode());
    // No counter row was written in this test, so the empty result shows that the call neither
    // drew a number nor created a counter.
    EXPECT_EQ(counter(), QString());
}

TEST_F(EmployeeCardRulesTest, ChecksBeforeThePostInTheirOrder)
{
    test::writeEmployee(*s_db, {.code = 1, .terminalId = 7});
    setCounter(QStringLiteral("1"));

    // A punch-controlled employee needs a terminal number.
    appendNew();
    // The automatic code also filled the terminal number, so it has to be cleared by hand to reach
    // this check.
    employees->TerminalID->setValue(QVariant());
    EXPECT_EQ(save(), QStringLiteral("ID en Terminal: No puede quedarse sin rellenar. (Cód. Empleado: 2)"));
    EXPECT_EQ(asked, QStringList());

    // Another employee's number stops the post, naming that employee.
    employees->TerminalID->setAsInteger(7);
    EXPECT_EQ(save(), QStringLiteral("ID en Terminal: Número Duplicado. El Empleado: 1 tiene el mismo número"));

    // Without a schedule a warning goes first; the post goes on and the
    // alias is made from the name.
    employees->TerminalID->setAsInteger(2);
    // Still the row of the two refused saves, now with its own number 2, so that the missing
    // schedule is all that is left to report.
    employees->Horario->setValue(QVariant());
    employees->Apellido1->setAsString(QStringLiteral("Sanz"));
    EXPECT_EQ(save(), QString());
    EXPECT_EQ(asked,
        QStringList {QStringLiteral("No ha indicado ningún Horario! Si el Empleado tiene activada la ocpión de "
                                    "\"Control de Marcajes\" debe indicar un horario.")});
    EXPECT_EQ(stored(QStringLiteral("Codigo || ' ' || Alias")), (QStringList {"1 Ana ", "2 Nuevo Sanz"}));

    // An existing employee without a schedule is not warned; its own number
    // is no duplicate.
    asked.clear();
    employees->Edit();
    employees->Comentario->setAsString(QStringLiteral("visto"));
    EXPECT_EQ(save(), QString());
    EXPECT_EQ(asked, QStringList());
    // Not controlled: no number needed.
    employees->Edit();
    employees->ControlMarcajes->setAsInteger(0);
    employees->TerminalID->setValue(QVariant());
    EXPECT_EQ(save(), QString());
}

TEST_F(EmployeeCardRulesTest, AliasFollowsTheSurnameWhileEmpty)
{
    rules->InstallFieldRules();
    employees->OpenAndAppend();
    employees->Nombre->setAsString(QStringLiteral("Eva"));
    employees->Apellido1->setAsString(QStringLiteral("Mora"));
    // The name alone is not checked here; setting the surname joins both as "Eva Mora". Once the
    // alias holds another text, a later surname leaves it alone.
    EXPECT_EQ(employees->Alias->AsString(), QStringLiteral("Eva Mora"));
    employees->Alias->setAsString(QStringLiteral("La jefa"));
    employees->Apellido1->setAsString(QStringLiteral("Mora Gil"));
    EXPECT_EQ(employees->Alias->AsString(), QStringLiteral("La jefa"));
    employees->Cancel();
}

TEST_F(EmployeeCardRulesTest, TaxIdentifierNotRecognisedIsConfirmed)
{
    rules->InstallFieldRules();
    QStringList confirmations;
    bool accept = true;
    // The handler reads accept by reference, so the test plays Yes and No in turn by changing the
    // variable.
    SetFieldConfirmation([&](const QString &text, int) {
        confirmations << text;
        return accept;
    });
    employees->OpenAndAppend();
    // The letter fits the number: 12345678 modulo 23 is 14, which stands for Z, so nothing is
    // asked.
    employees->NIF->setText(QStringLiteral("12345678Z"));
    EXPECT_EQ(confirmations, QStringList());
    employees->NIF->setText(QStringLiteral("1234"));
    EXPECT_EQ(confirmations, QStringList {QStringLiteral("NIF: no reconocido")});
    EXPECT_EQ(employees->NIF->AsString(), QStringLiteral("1234"));
    accept = false;
    // A refused confirmation leaves as dataset::Abort before the value is stored, so the field
    // keeps the 1234 accepted earlier.
    EXPECT_THROW(employees->NIF->setText(QStringLiteral("999")), dataset::Abort);
    EXPECT_EQ(employees->NIF->AsString(), QStringLiteral("1234"));
    employees->NIF->setText(QStringLiteral("  "));
    EXPECT_TRUE(employees->NIF->IsNull());
    // Abroad nothing is checked.
    employees->Pais->setAsString(QStringLiteral("FR"));
    employees->NIF->setText(QStringLiteral("999"));
    // The two are 1234 and the refused 999. Neither the blank text, which becomes null, nor the
    // number typed under country FR added one.
    EXPECT_EQ(confirmations.size(), 2);
    employees->Cancel();
}

TEST_F(EmployeeCardRulesTest, TypedAccountCodesAreStoredAsTheirIban)
{
    employees->OpenAndAppend();
    for (const IbanCase &c : kEmployeeIbanCases) {
        // The conversion happens on setText without InstallFieldRules having been called in this
        // test.
        employees->IBAN->setText(QLatin1String(c.account));
        EXPECT_EQ(employees->IBAN->AsString(), QLatin1String(c.iban)) << c.account;
    }
    // Anything else is kept as typed (without blanks, upper case).
    employees->IBAN->setText(QStringLiteral("fr76 3000 6000 0112 3456 7890 189"));
    EXPECT_EQ(employees->IBAN->AsString(), QStringLiteral("FR7630006000011234567890189"));
    employees->Cancel();
}

TEST_F(EmployeeCardRulesTest, AnIbanThatIsNotValidIsConfirmed)
{
    QStringList confirmations;
    bool accept = true;
    SetFieldConfirmation([&](const QString &text, int) {
        confirmations << text;
        return accept;
    });
    employees->OpenAndAppend();
    employees->IBAN->setAsString(QLatin1String(kEmployeeIbanCases[0].iban));
    rules->ConfirmIban();
    EXPECT_EQ(confirmations, QStringList());
    // All zeros fail the IBAN check: with ES00 moved to the end and its letters turned into
    // digits, the number is 142800, which leaves 16 modulo 97 where a valid IBAN leaves 1.
    employees->IBAN->setAsString(QStringLiteral("ES0000000000000000000000"));
    rules->ConfirmIban();
    EXPECT_EQ(confirmations, QStringList {QStringLiteral("IBAN: Valor Incorrecto")});
    accept = false;
    EXPECT_THROW(rules->ConfirmIban(), dataset::Abort);
    employees->Cancel();
}

} // namespace
} // namespace talvo::hr
