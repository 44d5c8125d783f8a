/*
 * Checks the rules on a customer's bank accounts and the search of ship-to addresses against a
 * real database. In the first part the rules are attached to an account dataset, so setting a
 * field is what triggers them: they turn an account number into its IBAN, fill the BIC and the
 * mandate's expiry, and ask before a mandate is lost. Their questions go to callbacks that record
 * the text and answer from a queue, and a refusal reaches the test as dataset::Abort with the
 * former values still in place. The second part builds the search query from a text filter and a
 * customer filter, and ends with filling an address from its postal code.
 */
#include "customers/CustomerBankAccounts.h"

#include <gtest/gtest.h>

#include "customers/ShipToAddresses.h"
#include "customers/ShipToSearch.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmConta.h"
#include "platform/dataset/core/DatabaseError.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CustomerBankBuilders.h"
#include "tests/support/MasterDataBuilders.h"

using namespace talvo;
using namespace talvo::customers;
using talvo::test::FxBankBic;
using talvo::test::FxCustomerAccount;
using talvo::test::FxMasterCustomer;
using talvo::test::FxShipTo;

namespace {

// IBANs and creditor identifiers below were computed once with
// python3-stdnum (stdnum.es.ccc.to_iban, stdnum.iban, stdnum.eu.at_02).
const QString kCaixaCcc = QStringLiteral("21000418450200051332");
// The same account as the 20 digits above, with ES and the check digits 91 put before them.
const QString kCaixaIban = QStringLiteral("ES9121000418450200051332");
// In a Spanish IBAN the bank code follows the check digits: here 0049, which has a BIC in the
// table.
const QString kSantanderIban = QStringLiteral("ES7000491500010512345678");
// Bank 0182 has no row in the BIC table filled below, which makes this the account of an unknown
// bank.
const QString kUnknownBankIban = QStringLiteral("ES4001822370460011223344");

// Fixture for the account rules: it keeps the rules alive while a test uses the dataset and
// records what they ask, confirm and inform.
class CustomerBankAccountsTest : public talvo::test::DataConnectionTest<CustomerBankAccountsTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("customers_bankaccounts"));
        talvo::test::writeCompany(*s_db, {});
        FxMasterCustomer customer;
        customer.name = QStringLiteral("Ferreteria Lopez");
        talvo::test::writeCustomer(*s_db, customer);
        customer.code = 2;
        customer.name = QStringLiteral("Otro Cliente");
        talvo::test::writeCustomer(*s_db, customer);
        // Only banks 2100 and 0049 get a BIC. Adding 0182 here would break the tests that count on
        // an unknown bank.
        talvo::test::writeBankBic(*s_db, {.bic = QStringLiteral("CAIXESBBXXX"), .bankCode = QStringLiteral("2100")});
        talvo::test::writeBankBic(*s_db, {.bic = QStringLiteral("BSCHESMMXXX"), .bankCode = QStringLiteral("0049")});
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        // Questions from the fields themselves come through this hook, apart from the prompts of
        // the rules. It captures `this`, so TearDown must clear it before the fixture ends.
        SetFieldConfirmation([this](const QString &text, int) {
            confirmations << text;
            return confirmAnswer;
        });
    }
    void TearDown() override
    {
        SetFieldConfirmation(nullptr);
        // The rules were built on a dataset and connection of the base fixture, so they go before
        // its TearDown runs.
        rules.reset();
        DataConnectionTest::TearDown();
    }

    // The accounts of customer 1 with the rules on; `answers` reply to the
    // questions in turn (an empty queue answers No).
    TdcClientesCtaPago *accounts(const QString &defaultSuffix = QStringLiteral("000"))
    {
        auto *dc = create<TdcClientesCtaPago>(QStringLiteral("ClientesCtaPago"));
        TBankAccountPrompts prompts;
        // The question and its default button are recorded before the answer is taken, so a
        // refused question is in the lists too.
        prompts.ask = [this](const QString &question, int defaultButton) {
            questions << question;
            defaults << defaultButton;
            return answers.isEmpty() ? false : answers.takeFirst();
        };
        prompts.inform = [this](const QString &text) { informed << text; };
        // Only one set of rules is kept: a second call destroys those of the dataset returned
        // before, so a test must have finished with that one.
        rules = std::make_unique<TCustomerBankAccountRules>(*dc, m_conn.get(), defaultSuffix, prompts);
        // Attached before the select, so the rules are already on when the first row is opened.
        rules->Attach();
        dc->SelectWhere(QStringLiteral("Cliente"), 0, QStringLiteral("Codigo"), 1, QStringLiteral("="));
        return dc;
    }
    TdcClientesCtaPago *newAccount(const QString &bic = QString())
    {
        TdcClientesCtaPago *dc = accounts();
        // The row is appended but not posted: the caller has to Post or Cancel it.
        dc->Append();
        dc->Cliente->setAsInteger(1);
        dc->Codigo->setAsString(QStringLiteral("N"));
        // Without a BIC the field is not touched at all, which differs from setting it to an empty
        // text.
        if (!bic.isEmpty())
            dc->Swift->setAsString(bic);
        return dc;
    }
    // Customer 1's account "1" with a mandate, opened and put in edit.
    TdcClientesCtaPago *mandateInEdit(int used)
    {
        talvo::test::writeCustomerAccount(*s_db,
            FxCustomerAccount {.account = kCaixaIban,
                .bic = QStringLiteral("CAIXESBBXXX"),
                .reference = QStringLiteral("00000007"),
                .signature = QDate(2024, 1, 31),
                .expiry = QDate(2027, 1, 31),
                .suffix = QStringLiteral("001"),
                .used = used});
        // The default suffix XYZ differs from the stored 001, so a test can tell a suffix that was
        // reset from one that was kept.
        TdcClientesCtaPago *dc = accounts(QStringLiteral("XYZ"));
        dc->Edit();
        return dc;
    }

    std::unique_ptr<TCustomerBankAccountRules> rules;
    // Replies for prompts.ask only, taken from the front; a test that needs Yes twice must queue
    // it twice.
    QList<bool> answers;
    QStringList questions;
    // Preselected button of each question, at the same index as `questions`: 2 for the mandate
    // questions, 1 for the cancelled account.
    QList<int> defaults;
    // Messages that expect no reply, such as the reminder to print a new mandate.
    QStringList informed;
    QStringList confirmations;
    // Reply to the field confirmations. It is not used up like `answers`: it holds until a test
    // changes it.
    bool confirmAnswer = true;
};

TEST_F(CustomerBankAccountsTest, ATypedAccountBecomesItsIbanAndTheBanksBic)
{
    struct Case {
        const char *typed;
        const char *stored;
        const char *bic; // after a BIC "OLDBICXX" was typed
        bool asked; // "Valor Incorrecto"
    };
    // In 21000418450200051332 the digits 45 are the check digits of bank, branch and account; with
    // 99 in their place they fail, no IBAN is made and the typed BIC stays. ES00 fails as an IBAN
    // too and is also confirmed, yet its bank code 2100 still brings that bank's BIC.
    const Case cases[] = {
        {"21000418450200051332", "ES9121000418450200051332", "CAIXESBBXXX", false},
        {"0049 1500 0105 1234 5678", "ES7000491500010512345678", "BSCHESMMXXX", false},
        // A bank missing from BancosBIC keeps the BIC typed before.
        {"01822370460011223344", "ES4001822370460011223344", "OLDBICXX", false},
        {"ES9121000418450200051332", "ES9121000418450200051332", "CAIXESBBXXX", false},
        // The printed form is stored in the electronic one.
        {"es91 2100 0418 4502 0005 1332", "ES9121000418450200051332", "CAIXESBBXXX", false},
        // Check digits that fail: kept as typed after the confirmation.
        {"21000418990200051332", "21000418990200051332", "OLDBICXX", true},
        // Other countries keep their BIC.
        {"DE89370400440532013000", "DE89370400440532013000", "OLDBICXX", false},
        {"ES0021000418450200051332", "ES0021000418450200051332", "CAIXESBBXXX", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        confirmations.clear();
        // The BIC is typed first, so that each case shows whether the account number replaced it
        // or left it.
        TdcClientesCtaPago *dc = newAccount(QStringLiteral("OLDBICXX"));
        dc->NumeroCuenta->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(dc->NumeroCuenta->AsString(), QString::fromLatin1(c.stored));
        EXPECT_EQ(dc->Swift->AsString(), QString::fromLatin1(c.bic));
        EXPECT_EQ(confirmations, c.asked ? QStringList {QStringLiteral("IBAN: Valor Incorrecto")} : QStringList());
        EXPECT_TRUE(questions.isEmpty()) << "no mandate yet";
        // Cancel discards the unposted row, so the next case can append code "N" again.
        dc->Cancel();
    }
    // The conversion is also called directly, without a dataset or its rules.
    EXPECT_EQ(AccountNumberFromTyped(kCaixaCcc), kCaixaIban);
}

// A new account is saved with what the user typed in it, in any order: the
// IBAN (set again as a grid does when the row is saved) asks no mandate
// question and an unknown bank keeps the typed BIC.
TEST_F(CustomerBankAccountsTest, ANewAccountKeepsItsTypedBicAndMandate)
{
    TdcClientesCtaPago *dc = newAccount(QStringLiteral("BBVAESMMXXX"));
    // The reference goes in before the IBAN on purpose. On a stored account an IBAN change with a
    // reference present asks a question; on a new one it must not.
    dc->SEPA_ReferenciaMandato->setAsString(QStringLiteral("M-2024-1"));
    dc->SEPA_FechaFirmaMandato->setAsDateTime(QDate(2024, 3, 1).startOfDay());
    dc->NumeroCuenta->setText(QStringLiteral("ES40 0182 2370 4600 1122 3344"));
    dc->NumeroCuenta->setText(dc->NumeroCuenta->Text());
    EXPECT_TRUE(questions.isEmpty()) << questions.join(u'\n').toStdString();
    dc->Post();
    // Reads the saved row from the database and not the dataset's own values, so it shows what
    // Post really wrote.
    const auto stored = [](const char *column) {
        return talvo::test::customerAccountValue(*s_db, 1, 1, QStringLiteral("N"), QString::fromLatin1(column));
    };
    EXPECT_EQ(stored("NumeroCuenta"), kUnknownBankIban);
    EXPECT_EQ(stored("Swift"), QStringLiteral("BBVAESMMXXX"));
    EXPECT_EQ(stored("SEPA_ReferenciaMandato"), QStringLiteral("M-2024-1"));
    // Only the date part is compared, as the stored text may go on with a time.
    EXPECT_TRUE(stored("SEPA_FechaFirmaMandato").startsWith(QStringLiteral("2024-03-01")))
        << stored("SEPA_FechaFirmaMandato").toStdString();
    // The expiry was never typed: it is the signature plus 36 months, from 2024-03-01 to
    // 2027-03-01.
    EXPECT_TRUE(stored("SEPA_FechaCaducidadMandato").startsWith(QStringLiteral("2027-03-01")));
    // This row was posted, so it is deleted to keep code "N" free for the other tests on the same
    // database.
    s_db->exec(QStringLiteral("DELETE FROM ClientesCtaPago WHERE Codigo = 'N'"));
}

TEST_F(CustomerBankAccountsTest, CancellingTheWrongIbanConfirmationKeepsTheFormerAccount)
{
    TdcClientesCtaPago *dc = newAccount();
    dc->NumeroCuenta->setText(kSantanderIban);
    // Set only now: the first account is valid and needs no confirmation, the next one does.
    confirmAnswer = false;
    // Too short for a Spanish IBAN, which has 24 characters. The refused confirmation surfaces as
    // dataset::Abort, and the field has not taken the new text.
    EXPECT_THROW(dc->NumeroCuenta->setText(QStringLiteral("ES0000000000")), dataset::Abort);
    EXPECT_EQ(dc->NumeroCuenta->AsString(), kSantanderIban);
    // The BIC still belongs to the account that was kept, bank 0049.
    EXPECT_EQ(dc->Swift->AsString(), QStringLiteral("BSCHESMMXXX"));
    dc->Cancel();
}

TEST_F(CustomerBankAccountsTest, ASignatureAfter2013ExpiresThirtySixMonthsLater)
{
    struct Case {
        QDate signature;
        QDate expiry; // null: left as it was
    };
    // A date that no signature below leads to, so an expiry left alone can be told from a computed
    // one.
    const QDate before(2030, 6, 15);
    // 36 months are counted by calendar: 31 January 2024 gives 31 January 2027, and 29 February
    // 2016 gives 28 February 2019, a year without the 29th. The limit lies between 31 December
    // 2013, which sets nothing, and 1 January 2014, which does.
    const Case cases[] = {
        {QDate(2024, 1, 31), QDate(2027, 1, 31)},
        {QDate(2016, 2, 29), QDate(2019, 2, 28)},
        {QDate(2014, 1, 1), QDate(2017, 1, 1)},
        {QDate(2023, 8, 31), QDate(2026, 8, 31)},
        {QDate(2013, 12, 31), QDate()},
        {QDate(2010, 5, 10), QDate()},
    };
    TdcClientesCtaPago *dc = newAccount();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.signature.toString(Qt::ISODate).toStdString());
        // All cases share one row, so the expiry is put back each time, and before the signature:
        // the other way round it would overwrite the computed date.
        dc->SEPA_FechaCaducidadMandato->setAsDateTime(before.startOfDay());
        dc->SEPA_FechaFirmaMandato->setAsDateTime(c.signature.startOfDay());
        EXPECT_EQ(dc->SEPA_FechaCaducidadMandato->AsDateTime().date(), c.expiry.isValid() ? c.expiry : before);
    }
    dc->Cancel();
}

TEST_F(CustomerBankAccountsTest, ChangingWhatAMandateStandsOnAsksAndDropsTheMandate)
{
    // The two blanks after the label are part of the text, which is compared whole.
    const QString typeQuestion = QStringLiteral(
        "ATENCIÓN: Si cambia Tipo Adeudo  debera generar una nueva \"Referencia Mandato\" y perdera la actual "
        "¿Confirma el Cambio?");

    // No: the type stays.
    TdcClientesCtaPago *dc = mandateInEdit(0);
    // No answer is queued, which counts as No: the change is abandoned by an exception and the row
    // stays in edit for the next steps.
    EXPECT_THROW(dc->SEPA_TipoMandato->setAsInteger(1), dataset::Abort);
    EXPECT_EQ(questions, QStringList {typeQuestion});
    EXPECT_EQ(defaults, QList<int> {2}) << "No is preselected";
    EXPECT_EQ(dc->SEPA_TipoMandato->AsInteger(), 0);
    EXPECT_EQ(dc->SEPA_ReferenciaMandato->AsString(), QStringLiteral("00000007"));

    // A comment asks nothing.
    questions.clear();
    dc->Comentario->setAsString(QStringLiteral("Oficina principal"));
    EXPECT_TRUE(questions.isEmpty());

    // Yes: the mandate goes, the type is stored.
    answers = {true};
    // The same change as before, now accepted. Reference, signature and expiry are emptied
    // together, so no half mandate is left.
    dc->SEPA_TipoMandato->setAsInteger(1);
    EXPECT_EQ(dc->SEPA_TipoMandato->AsInteger(), 1);
    // An emptied reference may be null or an empty text; both count as no mandate.
    EXPECT_TRUE(dc->SEPA_ReferenciaMandato->IsNull() || dc->SEPA_ReferenciaMandato->AsString().isEmpty());
    EXPECT_TRUE(dc->SEPA_FechaFirmaMandato->IsNull());
    EXPECT_TRUE(dc->SEPA_FechaCaducidadMandato->IsNull());
    EXPECT_EQ(dc->ContadorUsada->AsInteger(), 0);
    // The suffix is not emptied like the dates: it goes from 001 back to the default XYZ.
    EXPECT_EQ(dc->SEPA_Sufijo->AsString(), QStringLiteral("XYZ"));
    dc->Post();
    EXPECT_EQ(talvo::test::customerAccountValue(*s_db, 1, 1, QStringLiteral("1"), QStringLiteral("SEPA_TipoMandato")),
        QStringLiteral("1"));

    // Without a reference nothing is asked.
    questions.clear();
    // The mandate was dropped and the row posted, so the account has no reference now and the
    // payment type changes freely.
    dc->Edit();
    dc->SEPA_TipoPago->setAsInteger(1);
    EXPECT_TRUE(questions.isEmpty());
    dc->Cancel();
}

TEST_F(CustomerBankAccountsTest, EachMandateFieldAsksWithItsLabelAndATypedSuffixStays)
{
    struct Case {
        const char *label;
        // The one change under test, made on the row already in edit.
        std::function<void(TdcClientesCtaPago &)> change;
        const char *suffixAfter;
    };
    // Dropping the mandate sets the suffix to the default XYZ. The exception is a change of the
    // suffix itself, where the typed ABC must win over the default.
    const Case cases[] = {
        {"IBAN", [](TdcClientesCtaPago &dc) { dc.NumeroCuenta->setText(kSantanderIban); }, "XYZ"},
        {"Tipo Pago", [](TdcClientesCtaPago &dc) { dc.SEPA_TipoPago->setAsInteger(1); }, "XYZ"},
        {"Sufijo", [](TdcClientesCtaPago &dc) { dc.SEPA_Sufijo->setAsString(QStringLiteral("ABC")); }, "ABC"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        questions.clear();
        // The single Yes is used up in each round, so it is queued again.
        answers = {true};
        TdcClientesCtaPago *dc = mandateInEdit(0);
        c.change(*dc);
        // Exactly one question: the mandate was never used, and emptying the reference and
        // resetting the suffix within the same change must not ask again.
        EXPECT_EQ(questions,
            QStringList {QStringLiteral("ATENCIÓN: Si cambia ") + QString::fromUtf8(c.label)
                + QStringLiteral("  debera generar una nueva \"Referencia Mandato\" y perdera la actual ¿Confirma el "
                                 "Cambio?")});
        EXPECT_TRUE(dc->SEPA_ReferenciaMandato->AsString().isEmpty());
        EXPECT_EQ(dc->SEPA_Sufijo->AsString(), QString::fromLatin1(c.suffixAfter));
        dc->Cancel();
    }
}

TEST_F(CustomerBankAccountsTest, AUsedMandateAsksAgainAndANoThereAbandonsTheWholeChange)
{
    // A counter of 3 marks the mandate as used, which brings the second question.
    TdcClientesCtaPago *dc = mandateInEdit(3);
    // Yes to the change of type, No to losing the used mandate. The No must also undo the first
    // Yes.
    answers = {true, false};
    EXPECT_THROW(dc->SEPA_TipoMandato->setAsInteger(1), dataset::Abort);
    EXPECT_EQ(questions.size(), 2);
    EXPECT_EQ(questions.value(1), UsedMandateQuestion());
    // Both answers are needed before anything changes: type, reference, signature and counter are
    // all as they were.
    EXPECT_EQ(dc->SEPA_TipoMandato->AsInteger(), 0);
    EXPECT_EQ(dc->SEPA_ReferenciaMandato->AsString(), QStringLiteral("00000007"));
    EXPECT_EQ(dc->SEPA_FechaFirmaMandato->AsDateTime().date(), QDate(2024, 1, 31));
    EXPECT_EQ(dc->ContadorUsada->AsInteger(), 3);
    // The reminder belongs to a change that went through, so none is given here.
    EXPECT_TRUE(informed.isEmpty());
    dc->Cancel();
}

TEST_F(CustomerBankAccountsTest, ANewReferenceOfAUsedMandateResetsItsCounterAndReminds)
{
    EXPECT_EQ(UsedMandateQuestion(),
        QStringLiteral("ATENCIÓN: Este mandado ya ha sido utilizado. Si confirma el cambio de referencia del Mandato "
                       "el campo \"Contador Usada\" se inicializara a 0  ¿Confirma el Cambio de Referencia?"));
    TdcClientesCtaPago *dc = mandateInEdit(3);
    // With no answer queued the new reference is refused, and reference and counter keep their
    // values.
    EXPECT_THROW(dc->SEPA_ReferenciaMandato->setAsString(QStringLiteral("NUEVA")), dataset::Abort);
    EXPECT_EQ(defaults, QList<int> {2});
    EXPECT_EQ(dc->SEPA_ReferenciaMandato->AsString(), QStringLiteral("00000007"));
    EXPECT_EQ(dc->ContadorUsada->AsInteger(), 3);

    answers = {true};
    questions.clear();
    // Typing a reference replaces the mandate where the other fields drop it: the counter goes
    // from 3 to 0 and the suffix from 001 to XYZ, but the signature date is kept.
    dc->SEPA_ReferenciaMandato->setAsString(QStringLiteral("NUEVA"));
    EXPECT_EQ(questions, QStringList {UsedMandateQuestion()}) << "the default suffix asks nothing more";
    EXPECT_EQ(dc->SEPA_ReferenciaMandato->AsString(), QStringLiteral("NUEVA"));
    EXPECT_EQ(dc->ContadorUsada->AsInteger(), 0);
    EXPECT_EQ(dc->SEPA_Sufijo->AsString(), QStringLiteral("XYZ"));
    EXPECT_EQ(dc->SEPA_FechaFirmaMandato->AsDateTime().date(), QDate(2024, 1, 31)) << "the dates stay";
    EXPECT_EQ(informed,
        QStringList {
            QStringLiteral("No olvide que de imprimir el nuevo Mandato y enviarlo al cliente para que lo firme")});
    dc->Post();
    EXPECT_EQ(talvo::test::customerAccountValue(*s_db, 1, 1, QStringLiteral("1"), QStringLiteral("ContadorUsada")),
        QStringLiteral("0"));
}

TEST_F(CustomerBankAccountsTest, EditingACancelledAccountAsksFirst)
{
    talvo::test::writeCustomerAccount(*s_db, FxCustomerAccount {.cancelled = true});
    TdcClientesCtaPago *dc = accounts();
    // The question comes before the dataset leaves Browse, so a No needs no Cancel.
    EXPECT_THROW(dc->Edit(), dataset::Abort);
    EXPECT_EQ(dc->State(), dataset::DataSetState::Browse);
    EXPECT_EQ(questions,
        QStringList {QStringLiteral("Esta domiciliación esta cancelada. ¿Seguro que desea realizar cambios?")});
    // Unlike the mandate questions, which preselect button 2, this one preselects button 1.
    EXPECT_EQ(defaults, QList<int> {1});
    answers = {true};
    dc->Edit();
    EXPECT_EQ(dc->State(), dataset::DataSetState::Edit);
    dc->Cancel();
}

TEST_F(CustomerBankAccountsTest, ReferencesComeFromCounterFiftyWithEightDigits)
{
    // The counter's row is removed first, so the numbering also has to work when counter 50 does
    // not exist yet.
    s_db->exec(QStringLiteral("DELETE FROM Contadores WHERE Codigo = 50"));
    talvo::test::writeCustomerAccount(*s_db, FxCustomerAccount {.code = QStringLiteral("1")});
    talvo::test::writeCustomerAccount(*s_db, FxCustomerAccount {.code = QStringLiteral("2")});
    TdcClientesCtaPago *dc = accounts();
    auto *counters = create<TdcContadores>(QStringLiteral("Contadores"));
    QStringList references;
    // The loop calls no Edit: AssignMandateReference leaves the row ready to be posted with its
    // new reference.
    for (dc->First(); !dc->Eof(); dc->Next()) {
        ASSERT_TRUE(AssignMandateReference(*dc, *counters, 1));
        references << dc->SEPA_ReferenciaMandato->AsString();
        dc->Post();
    }
    ASSERT_EQ(references.size(), 2);
    for (const QString &r : references)
        EXPECT_TRUE(r.size() == 8 && r.toLongLong() > 0) << r.toStdString();
    // Compared as numbers, since the references are texts of fixed width: each account takes the
    // next value of the counter.
    EXPECT_EQ(references[1].toLongLong(), references[0].toLongLong() + 1);
    EXPECT_EQ(
        talvo::test::customerAccountValue(*s_db, 1, 1, QStringLiteral("2"), QStringLiteral("SEPA_ReferenciaMandato")),
        references[1]);
}

TEST_F(CustomerBankAccountsTest, WhatStopsAMandateFromPrintingAndWhichLetterPrints)
{
    struct Case {
        QDate signature;
        const char *suffix;
        // Null means the mandate prints; otherwise it is the exact text of the refusal.
        const char *refusal; // none: prints
    };
    const char *preSepa = "Esta domiciliación es anterior a la entrada en vigor de las normas SEPA por lo que no puede "
                          "imprimirse el mandato. Si desea crear un mandato SEPA debera crear una nueva domicilización";
    const char *noSuffix = "Para impimir el Mandato debe indicar un sufijo";
    // The date is checked before the suffix: 29 November 2013 is refused, 30 November is the first
    // day accepted, and a mandate without a signature goes on to the suffix. That must have
    // exactly three characters, so "00", the empty text and "0001" are refused.
    const Case cases[] = {
        {QDate(2013, 11, 29), "000", preSepa},
        {QDate(2013, 11, 30), "000", nullptr},
        {QDate(), "000", nullptr},
        {QDate(), "00", noSuffix},
        {QDate(2024, 1, 31), "", noSuffix},
        {QDate(2024, 1, 31), "0001", noSuffix},
    };
    TdcClientesCtaPago *dc = newAccount();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.signature.toString(Qt::ISODate).toStdString() + " " + c.suffix);
        // The row is shared by the cases, so a case without a date must clear the one left by the
        // case before.
        if (c.signature.isValid())
            dc->SEPA_FechaFirmaMandato->setAsDateTime(c.signature.startOfDay());
        else
            dc->SEPA_FechaFirmaMandato->Clear();
        dc->SEPA_Sufijo->setText(QString::fromLatin1(c.suffix)); // as typed: a text over the size stays whole
        // No refusal comes as an empty optional, turned into an empty text here to compare it with
        // the case.
        const std::optional<QString> refusal = MandatePrintRefusal(*dc);
        EXPECT_EQ(refusal.value_or(QString()), c.refusal ? QString::fromUtf8(c.refusal) : QString());
    }
    dc->Cancel();
    EXPECT_EQ(MandatePrintWindow(0), QStringLiteral("TkvVE005SEPA_Directo"));
    EXPECT_EQ(MandatePrintWindow(1), QStringLiteral("TkvVE005SEPA_B2B"));
    EXPECT_EQ(MandatePrintWindow(2), QStringLiteral("TkvVE005SEPA_Directo")) << "\"Otro\" prints the core letter";
    // From 1 to 100 the number is kept. Anything outside becomes one copy: 101 gives 1, not 100.
    for (const auto &[requested, copies] : {std::pair {0, 1}, {1, 1}, {3, 3}, {100, 100}, {101, 1}, {-2, 1}})
        EXPECT_EQ(MandateCopies(requested), copies) << requested;
    // Only a missing suffix is replaced by 000; one that is set is returned as it is.
    EXPECT_EQ(DefaultSepaSuffix(QString()), QStringLiteral("000"));
    EXPECT_EQ(DefaultSepaSuffix(QStringLiteral("ABC")), QStringLiteral("ABC"));
}

// ---- the ship-to search

class ShipToSearchTest : public talvo::test::DataConnectionTest<ShipToSearchTest> {
protected:
    static void SetUpTestSuite()
    {
        // A database of its own, filled once: the searches only read, so the tests can share the
        // rows.
        OpenDatabase(QStringLiteral("customers_shiptosearch"));
        using talvo::test::writeShipTo;
        writeShipTo(*s_db,
            {.code = QStringLiteral("10"), .name = QStringLiteral("Almacen Norte"), .town = QStringLiteral("Bilbao")});
        // "Norte" is in the comment here and in the name of code 10, so a search for it must look
        // at more than one column.
        writeShipTo(*s_db,
            {.code = QStringLiteral("11"),
                .name = QStringLiteral("Tienda"),
                .comment = QStringLiteral("Norte de la nave")});
        writeShipTo(*s_db,
            {.code = QStringLiteral("20"),
                .name = QStringLiteral("Oficina"),
                .address2 = QStringLiteral("Calle Mayor 5"),
                .carrier = QStringLiteral("SEUR"),
                .hours = QStringLiteral("Mañanas")});
        // With code 31 this tests the underscore: as a LIKE wildcard, "5_" would match "Lote 50"
        // as well as "Lote 5_A".
        writeShipTo(*s_db, {.code = QStringLiteral("30"), .name = QStringLiteral("Lote 5_A")});
        writeShipTo(*s_db, {.code = QStringLiteral("31"), .name = QStringLiteral("Lote 50")});
        writeShipTo(*s_db, {.code = QStringLiteral("32"), .manager = QStringLiteral("Ana O'Neill")});
        // The same code, name and town as customer 1's address, so a search that forgot the
        // customer would return the row twice.
        writeShipTo(*s_db,
            {.customer = 2,
                .code = QStringLiteral("10"),
                .name = QStringLiteral("Almacen Norte"),
                .town = QStringLiteral("Bilbao")});
        // Customer 12 starts with the digit 1 and has only code 40: a search for "1" must not find
        // it by its customer number.
        writeShipTo(*s_db, {.customer = 12, .code = QStringLiteral("40"), .name = QStringLiteral("Almacen Norte")});
    }

    QStringList search(int customer, const QString &text)
    {
        auto *addresses = create<TdcClientesDirEnvio>(QStringLiteral("ClientesDirEnvio"));
        TfwQueryMaker run {CurrentCompany};
        run.SetConnection(m_conn.get());
        run.Sources().Add(addresses);
        run.KeyCols().AssignKeyFields(addresses);
        run.Cols().Add(QString::fromLatin1(ShipToTable), QStringLiteral("Codigo"));
        // A fixed order, since the tests compare the codes as a list.
        run.Order().Add(QString::fromLatin1(ShipToTable), QStringLiteral("Codigo"));
        // Both filters go in before Prepare and narrow each other: a row must match the text and
        // belong to the customer.
        AddShipToSimpleFilters(run, text);
        AddShipToCustomerFilter(run, customer);
        run.Prepare();
        run.Open();
        return talvo::test::ColumnValues(run.QueryData(), QStringLiteral("Codigo"));
    }
};

TEST_F(ShipToSearchTest, DigitsFindCodesWordsFindTextAndOnlyTheCustomersRows)
{
    struct Case {
        int customer;
        const char *text;
        QStringList codes;
    };
    // A number is matched with the start of the code: "1" finds 10 and 11 but not 31. Words must
    // come in order and within one column, so "norte almacen" finds nothing, nor does "alm*bil",
    // whose parts are in the name and the town. Case does not matter, and quotes or an underscore
    // are taken literally.
    const Case cases[] = {
        {1, "", {"10", "11", "20", "30", "31", "32"}},
        {1, "1", {"10", "11"}},
        {1, "10", {"10"}},
        {1, "almacen norte", {"10"}},
        {1, "norte", {"10", "11"}},
        {1, "norte almacen", {}},
        {1, "alm*bil", {}},
        {1, "alm*norte", {"10"}},
        {1, "bilbao", {"10"}},
        {1, "mayor", {"20"}},
        {1, "seur", {"20"}},
        {1, "mañanas", {"20"}},
        {1, "5_", {"30"}},
        {1, "o'neill", {"32"}},
        {1, "'; DELETE FROM ClientesDirEnvio; --", {}},
        {2, "", {"10"}},
        {2, "almacen", {"10"}},
        {2, "4", {}},
        {12, "1", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.customer) + " '" + c.text + "'");
        EXPECT_EQ(search(c.customer, QString::fromUtf8(c.text)), c.codes);
    }
    EXPECT_EQ(search(1, QString()).size(), 6) << "nothing was deleted";
}

TEST_F(ShipToSearchTest, TheConditionQuotesTheTextAsOneLiteralOverTheNineColumns)
{
    // The blank between the words becomes a %, as do both ends, so "a b" is searched as '%a%b%'.
    // Nine columns are joined by eight ORs.
    const QString condition = ShipToSearchCondition(QStringLiteral("a b"));
    EXPECT_EQ(condition.count(QStringLiteral(" LIKE '%a%b%'")), 9) << condition.toStdString();
    EXPECT_EQ(condition.count(QStringLiteral(" OR ")), 8);
    // A text of blanks gives no condition at all, which leaves the customer's whole list, as the
    // empty searches above expect.
    EXPECT_TRUE(ShipToSearchCondition(QStringLiteral("  ")).isEmpty());
}

// A postal code of one place fills the town and province, and the country
// only when none was typed; several places are left to the search.
TEST_F(ShipToSearchTest, APostalCodeFillsTheTownAndNeverATypedCountry)
{
    // The builder's defaults describe 48001, Bilbao, the one code here with a single place.
    talvo::test::writePostalCode(*s_db, {});
    talvo::test::writePostalCode(*s_db,
        {.country = QStringLiteral("ES"),
            .code = QStringLiteral("25999"),
            .town = QStringLiteral("Alins"),
            .province = QStringLiteral("Lleida")});
    talvo::test::writePostalCode(*s_db,
        {.country = QStringLiteral("AD"),
            .code = QStringLiteral("25999"),
            .town = QStringLiteral("Canillo"),
            .province = QStringLiteral("Andorra")});
    // The code 25999 exists in two countries, so both places come back and neither can be chosen
    // for the user.
    EXPECT_EQ(PostalPlaces(m_conn.get(), QStringLiteral("25999")).size(), 2);
    EXPECT_TRUE(PostalPlaces(m_conn.get(), QStringLiteral("99999")).isEmpty());
    const QList<TPostalPlace> places = PostalPlaces(m_conn.get(), QStringLiteral("48001"));
    ASSERT_EQ(places.size(), 1);

    auto *addresses = create<TdcClientesDirEnvio>(QStringLiteral("ClientesDirEnvio"));
    addresses->SelectWhere(QStringLiteral("Cliente"), 0, QStringLiteral("Codigo"), 1, QStringLiteral("="));
    // First the country typed, then the one expected afterwards: an empty one takes ES from the
    // place, while FR stays although the place is Spanish.
    for (const auto &[typed, kept] : {std::pair {"", "ES"}, {"FR", "FR"}}) {
        SCOPED_TRACE(typed);
        addresses->Append();
        addresses->Pais->setAsString(QString::fromLatin1(typed));
        // The country has to be set before this call, which looks at it to decide whether to fill
        // it. Town and province are filled in both cases.
        ApplyPostalPlace(*addresses, places.first());
        EXPECT_EQ(addresses->Poblacion->AsString(), QStringLiteral("Bilbao"));
        EXPECT_EQ(addresses->Estado->AsString(), QStringLiteral("Vizcaya"));
        EXPECT_EQ(addresses->Pais->AsString(), QString::fromLatin1(kept));
        addresses->Cancel();
    }
}

} // namespace
