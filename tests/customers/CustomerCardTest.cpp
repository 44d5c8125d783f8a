// The customer card's rules: the pure ones as tables, the automatic code and
// the rules hooked on a customer component on PostgreSQL, with today fixed.
#include <QProcess>
#include <QSqlQuery>
#include <QThread>

#include <atomic>
#include <memory>
#include <set>
#include <thread>

#include "accounting/kvAsiento.h"
#include "customers/CustomerCard.h"
#include "customers/CustomerCardRules.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "platform/sql/SqlSession.h"
#include "framework/util/fwCodeChecks.h"
#include "masterdata/MasterDataServices.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CustomerCardBuilders.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo::customers {
namespace {

// The kind of a card rule's first note, as the card treats it.
enum class Kind { None, FieldError, FieldConfirm, Stop, Warning };
// Only the first note counts; later ones are ignored. A refusal is a Stop or a FieldError
// depending on whether it names a field, and a question counts as FieldConfirm only with the
// OK/Cancel look. A question with another look comes out as None, the same as no notes at all.
Kind kindOf(const TfwRuleNotes &notes)
{
    if (notes.IsEmpty())
        return Kind::None;
    const TfwRuleNote &n = notes.Notes().first();
    switch (n.Kind) {
    case TfwRuleKind::Refusal:
        return n.Field.isEmpty() ? Kind::Stop : Kind::FieldError;
    case TfwRuleKind::Question:
        return n.Look == TfwRuleLook::OkCancel ? Kind::FieldConfirm : Kind::None;
    case TfwRuleKind::Warning:
        return Kind::Warning;
    }
    return Kind::None;
}
// The notes must not be empty, since there is no check before taking the first one. The result is
// a reference, so callers that pass the notes of a temporary rule copy it into a TfwRuleNote of
// their own within the same statement.
const TfwRuleNote &first(const TfwRuleNotes &notes)
{
    return notes.Notes().first();
}
// A field left blank, asked OK/Cancel with OK preselected.
TfwRuleNote unfilled(const char *field)
{
    // The note is built with the same calls the rules use, so it can be compared whole with a
    // rule's own note. It leaves by value because the list that holds it ends with this function.
    TfwRuleNotes n;
    return n.Confirm(QStringLiteral("Esta sin rellenar"), 1)
        .About(QString::fromLatin1(field))
        .Shown(TfwRuleLook::OkCancel);
}

// ---- rules without a database

TEST(CustomerCardRules, AccountTyped)
{
    const TAccountParameters p; // 8-digit sub-accounts
    // The dot stands for as many zeros as fill the account to eight digits: "43.12" is 43 + 0000 +
    // 12 = 43000012, and "43.100" is 43 + 000 + 100 = 43000100. With code 13 the same 43000012 is
    // still the value, but it comes with a question because it does not belong to that code.
    // "4300" has neither a dot nor the full length and is refused without a value; blanks give no
    // value and no note.
    const struct {
        const char *text;
        const char *code;
        Kind kind;
        QVariant value;
    } cases[] = {
        {"43.12", "12", Kind::None, QStringLiteral("43000012")},
        {"43.12", "13", Kind::FieldConfirm, QStringLiteral("43000012")},
        {"43000012", "12", Kind::None, QStringLiteral("43000012")},
        {"43.5", "5", Kind::None, QStringLiteral("43000005")},
        {"43.100", "100", Kind::None, QStringLiteral("43000100")},
        {"4300", "12", Kind::FieldError, QVariant()},
        {"   ", "12", Kind::None, QVariant()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.code);
        const TCardTextRule rule = AccountTextRule(QString::fromLatin1(c.text), QString::fromLatin1(c.code), p);
        EXPECT_EQ(kindOf(rule.notes), c.kind);
        EXPECT_EQ(rule.value, c.value);
    }
    // The table checks only the kind of note, so the texts, the fields and the preselected button
    // are checked here on one refusal and one question. The refusal names two fields because the
    // account is judged against the customer's code.
    const TfwRuleNote refused = first(AccountTextRule(QStringLiteral("4300"), QStringLiteral("12"), p).notes);
    EXPECT_EQ(refused.Text, QStringLiteral("Valor Incorrecto"));
    EXPECT_EQ(refused.Field, QStringLiteral("CuentaContable"));
    EXPECT_EQ(refused.SecondField, QStringLiteral("Codigo"));
    const TfwRuleNote asked = first(AccountTextRule(QStringLiteral("43.12"), QStringLiteral("13"), p).notes);
    EXPECT_EQ(asked.Text, QStringLiteral("La Cuenta contable no coincide con el Codigo de la Ficha."));
    EXPECT_EQ(asked.DefaultAnswer, 1);
}

// The NIF is stored as python3-stdnum compacts it and questioned exactly
// when stdnum.es.nif refuses it; foreign countries and other identifier
// types are never questioned.
TEST(CustomerCardRules, TaxIdTypedAgreesWithStdnum)
{
    // The list mixes letter case, separators, outer blanks, wrong control characters and a number
    // one digit short, so both the compacting and the validity test are exercised. The expected
    // results are not written here; they come from the Python library.
    const QStringList inputs {QStringLiteral("12345678Z"), QStringLiteral("12345678z"), QStringLiteral("12345678A"),
        QStringLiteral("12345678-Z"), QStringLiteral(" 12345678 Z "), QStringLiteral("X1234567L"),
        QStringLiteral("X1234567A"), QStringLiteral("Y0000000Z"), QStringLiteral("B12345674"),
        QStringLiteral("B12345675"), QStringLiteral("A58818501"), QStringLiteral("Q2826000H"),
        QStringLiteral("1234567Z")};
    // The inputs go as separate arguments with no shell between, so the blanks in " 12345678 Z "
    // arrive intact. The script prints one line for each input, in the same order, as validity and
    // compact form: "1|12345678Z" for the first.
    QProcess python;
    // Debian's interpreter, where python3-stdnum is installed.
    python.start(QStringLiteral("/usr/bin/python3"),
        QStringList {QStringLiteral("-c"),
            QStringLiteral("import sys\nfrom stdnum.es import nif\nfor x in sys.argv[1:]:\n"
                           "    print('%d|%s' % (nif.is_valid(x), nif.compact(x)))")}
            + inputs);
    // This is false when the interpreter cannot start as well as when it takes over a minute. The
    // assertions stop the test there, because output that is absent or partial would otherwise be
    // compared as if it were an answer.
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // Trimming removes the line break after the last print; without it the split would give one
    // empty entry too many and the size check below would fail.
    const QStringList lines = QString::fromLatin1(python.readAllStandardOutput()).trimmed().split(u'\n');
    ASSERT_EQ(lines.size(), inputs.size());
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(inputs[i].toStdString());
        const bool valid = lines[i].section(u'|', 0, 0) == QStringLiteral("1");
        const QString compact = lines[i].section(u'|', 1).trimmed();
        // Type 1 with country ES is the combination in which a number can be questioned. The
        // compacted value is expected even for an invalid number, because OK on the question
        // stores it.
        const TCardTextRule rule = TaxIdTextRule(inputs[i], 1, QStringLiteral("ES"));
        EXPECT_EQ(rule.value.toString(), compact);
        EXPECT_EQ(kindOf(rule.notes), valid ? Kind::None : Kind::FieldConfirm);
        if (!valid) {
            EXPECT_EQ(first(rule.notes).Text, QStringLiteral("no reconocido"));
            // Answer 2 preselects the second of the OK and Cancel buttons, so a hasty Enter does
            // not accept an unknown number. The account, EAN and blank-field questions preselect
            // OK with 1.
            EXPECT_EQ(first(rule.notes).DefaultAnswer, 2);
        }
        // The same text must pass without a note once either the country or the identifier type
        // changes, whether or not stdnum accepts it. Each line changes just one of the two, so a
        // failure shows which condition was lost.
        EXPECT_EQ(kindOf(TaxIdTextRule(inputs[i], 1, QStringLiteral("FR")).notes), Kind::None);
        EXPECT_EQ(kindOf(TaxIdTextRule(inputs[i], 3, QStringLiteral("ES")).notes), Kind::None);
    }
    EXPECT_TRUE(TaxIdTextRule(QStringLiteral("  "), 1, QString()).value.isNull());
}

// Both rules receive the name of the field they judge, so one rule serves several fields; the
// refusal must come back with the name that was passed in. An empty address is allowed.
TEST(CustomerCardRules, MailAndLocationCodes)
{
    EXPECT_EQ(kindOf(EMailRule(QStringLiteral("EMail1"), QString())), Kind::None);
    EXPECT_EQ(kindOf(EMailRule(QStringLiteral("EMail1"), QStringLiteral("ventas@acme.es"))), Kind::None);
    const TfwRuleNotes mail = EMailRule(QStringLiteral("EMail2"), QStringLiteral("ventas.acme.es"));
    EXPECT_EQ(kindOf(mail), Kind::FieldError);
    EXPECT_EQ(first(mail).Field, QStringLiteral("EMail2"));
    EXPECT_EQ(first(mail).Text, QStringLiteral("eMail incorrecto"));
    // An address with more around it could add recipients in the mail program.
    for (const char *more : {"cliente@example.es',bcc='spy@evil.example',attachment='/ruta/cert.p12',cc='x@example.es",
             "cliente@example.es, otro@example.es"})
        EXPECT_EQ(kindOf(EMailRule(QStringLiteral("EMail1"), QString::fromUtf8(more))), Kind::FieldError) << more;

    // The valid code shows the EAN-13 sum: in 841234567890 the odd places add up to 33 and the
    // even ones to 24, so 33 + 3 × 24 = 105, and 5 more reach the next multiple of ten. Hence
    // 8412345678905 passes and the same digits ending in 6 are questioned.
    const struct {
        const char *code;
        Kind kind;
    } eans[] = {
        {"8412345678905", Kind::None},
        {"8412345678906", Kind::FieldConfirm}, // wrong check digit
        {"841234567890", Kind::FieldConfirm}, // twelve digits
        {"84123456789AB", Kind::FieldConfirm},
    };
    for (const auto &c : eans) {
        SCOPED_TRACE(c.code);
        const TCardTextRule rule = EANCodeTextRule(QStringLiteral("EDI_Pide"), QString::fromLatin1(c.code));
        EXPECT_EQ(kindOf(rule.notes), c.kind);
        // OK on the question keeps what was typed.
        EXPECT_EQ(rule.value.toString(), QString::fromLatin1(c.code));
        if (c.kind == Kind::FieldConfirm) {
            EXPECT_EQ(first(rule.notes).Text, QStringLiteral("Valor Incorrecto"));
            EXPECT_EQ(first(rule.notes).DefaultAnswer, 1);
        }
    }
}

TEST(CustomerCardRules, EnergySurchargeChoices)
{
    // The order of the options is part of the contract, because the choice comes back as an index:
    // 0 keeps the zero and 1 hands over to the standard surcharge. Swapping the two texts would
    // reverse what users store.
    EXPECT_EQ(EnergySurchargeOptions(),
        (QStringList {QStringLiteral("No Cargar Recargo"), QStringLiteral("Assignar Recargo Estandard")}));
    // Zero and blank both ask; any other text is kept as typed, comma included. A null stored
    // value means that the standard surcharge applies, which is different from a stored "0". An
    // index of -1 stands for a cancelled choice and leaves the text as it was.
    const struct {
        const char *text;
        bool asks;
        int chosen;
        QVariant stored;
    } cases[] = {
        {"0", true, 0, QStringLiteral("0")},
        {"0", true, 1, QVariant()}, // the standard surcharge applies
        {"0", true, -1, QStringLiteral("0")}, // cancelled
        {"", true, 1, QVariant()},
        {"1,5", false, -1, QStringLiteral("1,5")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.chosen));
        EXPECT_EQ(EnergySurchargeAsks(QString::fromLatin1(c.text)), c.asks);
        EXPECT_EQ(EnergySurchargeValue(QString::fromLatin1(c.text), c.chosen), c.stored);
    }
}

TEST(CustomerCardRules, CheckBeforePostInOrder)
{
    const QString missingNif = QStringLiteral(
        "Debe rellenar el campo NIF.\r\n\r\nNOTA: Para Ventas al Contado donde no es necesario un NIF debe dejar "
        "en blanco el campo \"Tipo Identificación Fiscal\"");
    const QString creditLimit = QStringLiteral(
        "No es posible poner Límite de Credito a este cliente porque el Código del Cliente a Facturar es otro");
    // This set of values passes all the checks, and the three variants below copy it and change
    // one aspect each. A new check in CheckBeforePost therefore has to be satisfied here first, or
    // the variants fail for an unrelated reason.
    TCustomerPostValues complete;
    complete.nombre = QStringLiteral("ACME");
    complete.formaPago = QStringLiteral("CONTADO");
    complete.codigo = 7;
    complete.facturarA = 7;
    complete.tipoNIF = 1;
    complete.nif = QStringLiteral("B12345674");
    EXPECT_TRUE(CheckBeforePost(complete).IsEmpty());

    TCustomerPostValues counterSale = complete; // TipoNIF 0 without a NIF saves
    counterSale.tipoNIF = 0;
    counterSale.nif.clear();
    EXPECT_TRUE(CheckBeforePost(counterSale).IsEmpty());

    TCustomerPostValues limitOwn = complete;
    limitOwn.creditLimit = true;
    EXPECT_TRUE(CheckBeforePost(limitOwn).IsEmpty());
    TCustomerPostValues billedElsewhereNoLimit = complete;
    billedElsewhereNoLimit.facturarA = 9;
    EXPECT_TRUE(CheckBeforePost(billedElsewhereNoLimit).IsEmpty());

    // All four checks fail at once: the name holds only blanks, the payment method and the NIF are
    // left unset, and a limit is put on customer 7, who is billed to 9. The result must hold every
    // note, not stop at the first.
    TCustomerPostValues everything;
    everything.nombre = QStringLiteral("  ");
    everything.codigo = 7;
    everything.facturarA = 9;
    everything.creditLimit = true;
    everything.tipoNIF = 1;
    const QList<TfwRuleNote> checks = CheckBeforePost(everything).Notes();
    // The two questions come before the two refusals, and the order is fixed by index. The size is
    // asserted first because the lines below read entries 0 to 3.
    ASSERT_EQ(checks.size(), 4);
    EXPECT_EQ(checks[0], unfilled("Nombre"));
    EXPECT_EQ(checks[1], unfilled("FormaPago"));
    TfwRuleNotes refusals;
    // The credit limit refusal points at two fields, while the NIF refusal names none. That
    // difference decides how the user meets them: a refusal without a field arrives as an EStop
    // when saving, as the save test further down shows.
    refusals.Refuse(creditLimit).About(QStringLiteral("LimiteCredito"), QStringLiteral("Codigo"));
    refusals.Refuse(missingNif);
    EXPECT_EQ(checks[2], refusals.Notes()[0]);
    EXPECT_EQ(checks[3], refusals.Notes()[1]);
}

TEST(CustomerCardRules, CodeChangesJumpAndNeverRenumber)
{
    using S = TCodeChangeStep;
    // Typing a code while editing means going to that customer, so an unknown code is an error and
    // not a renumbering. While inserting, a free code derives the account, zero included, but a
    // negative one does not. In browse state nothing happens, even for a code that exists.
    const struct {
        TCardState state;
        bool exists;
        qint64 code;
        S step;
    } cases[] = {
        {TCardState::Editing, true, 5, S::JumpToExisting},
        {TCardState::Editing, false, 5, S::NotFound},
        {TCardState::Inserting, true, 5, S::JumpToExisting},
        {TCardState::Inserting, false, 5, S::DeriveAccount},
        {TCardState::Inserting, false, 0, S::DeriveAccount},
        {TCardState::Inserting, false, -3, S::Nothing}, // a prospect keeps its account
        {TCardState::Browsing, true, 5, S::Nothing},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CodeChangeStep(c.state, c.exists, c.code), c.step) << int(c.state) << " " << c.code;
    EXPECT_EQ(UnknownCodeText(42), QStringLiteral("Codigo Inexistente: 42"));
}

TEST(CustomerCardRules, SmallTexts)
{
    // Null and -1 both mean no kind and give an empty text, while 13, past the last kind tried
    // here, gives a text with a question mark. With the second argument false the number itself is
    // shown.
    EXPECT_EQ(PhoneKindText(QVariant(), true), QString());
    EXPECT_EQ(PhoneKindText(-1, true), QString());
    EXPECT_EQ(PhoneKindText(0, true), QStringLiteral("Teléfono 3"));
    EXPECT_EQ(PhoneKindText(6, true), QStringLiteral("Móvil"));
    EXPECT_EQ(PhoneKindText(12, true), QStringLiteral("Video"));
    EXPECT_EQ(PhoneKindText(13, true), QStringLiteral("Teléfono ?"));
    EXPECT_EQ(PhoneKindText(6, false), QStringLiteral("6"));

    // The first argument says whether the user is restricted; when it is false the salespeople are
    // not compared. The comparison ignores letter case, and a customer without a salesperson stays
    // out of reach of a restricted user.
    EXPECT_TRUE(SalesmanMaySee(false, QStringLiteral("V1"), QStringLiteral("V2")));
    EXPECT_TRUE(SalesmanMaySee(true, QStringLiteral("V1"), QStringLiteral("v1")));
    EXPECT_FALSE(SalesmanMaySee(true, QStringLiteral("V1"), QStringLiteral("V2")));
    EXPECT_FALSE(SalesmanMaySee(true, QStringLiteral("V1"), QString()));
    EXPECT_EQ(SalesmanRefusalText(), QStringLiteral("No Tiene Permiso para Ver este Cliente o Prospecto"));

    // The parts are joined with single blanks, and a message of blanks alone leaves the bar empty.
    // The mail address follows the same idea: the semicolon appears only when there is a second
    // address to separate.
    EXPECT_EQ(
        CustomerMessageBarText(1, 1, QStringLiteral("Llamar antes")), QStringLiteral("BAJA BLOQUEADO Llamar antes"));
    EXPECT_EQ(CustomerMessageBarText(0, 0, QStringLiteral("  ")), QString());
    EXPECT_EQ(CustomerMailAddress(QStringLiteral("a@x.es"), QString()), QStringLiteral("a@x.es"));
    EXPECT_EQ(CustomerMailAddress(QStringLiteral("a@x.es"), QStringLiteral("f@x.es")), QStringLiteral("a@x.es;f@x.es"));
    EXPECT_EQ(WorkOrderObjectWord(1), QStringLiteral("Vehículo"));
    EXPECT_EQ(WorkOrderObjectWord(0), QStringLiteral("Máquina"));
}

// ---- on the database

const QDate kToday(2024, 6, 10);

// Base for the database tests: it empties customers and counters before each one, so a test that
// relies on automatic codes writes its own counter first. The cards it hands out work on real rows
// in s_db, while today's date, the confirmation box and the ledger call are replaced.
class CustomerCardTest : public test::DataConnectionTest<CustomerCardTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("customers_card")); }
    void SetUp() override
    {
        test::DataConnectionTest<CustomerCardTest>::SetUp();
        MasterDataServices::Replace(
            &TMasterDataServices::customerToday, [] { return kToday; }, "customerToday");
        test::writeCompany(*s_db, test::FxMasterCompany());
        test::deleteCustomers(*s_db);
        s_db->exec(QStringLiteral("DELETE FROM Contadores"));
        // Field questions go through ShowMessageBox, where a test's TfwScriptedMessages can answer
        // them and record their text. Only mrOk counts as consent, so any other way of closing the
        // box abandons the typed value.
        SetFieldConfirmation([](const QString &text, int defaultButton) {
            return ShowMessageBox(
                       text, QString(), mtConfirmation, MsgButtons({mbOK, mbCancel}), defaultButton, false, 0)
                == mrOk;
        });
    }
    void TearDown() override
    {
        // Both replacements were set outside the fixture object and would outlast it, so they are
        // withdrawn here before the base class tears down. A new replacement in SetUp needs its
        // counterpart in this method.
        SetFieldConfirmation(nullptr);
        MasterDataServices::Replace(&TMasterDataServices::customerToday, {}, "customerToday");
        test::DataConnectionTest<CustomerCardTest>::TearDown();
    }
    void writeCustomers(int from, int to)
    {
        // Both ends are included, so equal bounds write a single customer. Negative codes work
        // too, which is how the prospect test writes -4.
        for (int code = from; code <= to; ++code) {
            test::FxMasterCustomer customer;
            customer.code = code;
            test::writeCustomer(*s_db, customer);
        }
    }
    // A card over a customer component of its own, the ledger synchroniser
    // replaced by a recorder.
    TCustomerCard *card(const QString &restrictedTo = QString())
    {
        // Each call makes a new component as well as a new card, so two cards in one test have
        // their own current row and edit state, like two users.
        auto *customers = create<TdcClientes>(QStringLiteral("Clientes"));
        TCustomerCardContext context;
        context.company = 1;
        context.formaPagoContado = QStringLiteral("CONTADO");
        context.userSalesman = restrictedTo;
        // The restriction follows from the argument: an empty salesperson means an unrestricted
        // user, so a test cannot ask for a restricted user without a salesperson through this
        // helper.
        context.salesmanRestricted = !restrictedTo.isEmpty();
        context.ask = WindowAsk();
        auto *c = new TCustomerCard(m_owner.get(), customers, context);
        c->Attach();
        // The recorder keeps a copy of each item in the fixture's own list, so the calls of every
        // card of a test add up in the order they were made. The transaction test replaces it with
        // the real synchroniser.
        c->AccountSync = [this](const TAsientoCuenta &item) { synced << item; };
        // A null key names no customer, so the card starts without a chosen one; tests either
        // append at once or select a code themselves.
        customers->SelectByPK(QVariant());
        return c;
    }
    // The counter is read from the database rather than from the card, so the tests see what
    // another session would find.
    QString lastUsed() { return test::customerCounterLastUsed(*s_db); }

    QList<TAsientoCuenta> synced;
};

// Customers 1 to 5 typed by hand with the counter at 3: the next free code
// is proposed and the counter holds it; a proposed number is given back by a
// cancel or a save under another code, kept by a save under it.
TEST_F(CustomerCardTest, AutomaticCodeSkipsTakenCodesAndGivesUnusedNumbersBack)
{
    writeCustomers(1, 5);
    test::writeCustomerCounter(*s_db, QStringLiteral("3"));
    TCustomerCard *c = card();
    TdcClientes *customers = c->Customers();

    // The counter stands at 3, but 4 and 5 are already taken by hand, so the proposal moves on to
    // 6 and the counter is stored at 6 while the customer is still unsaved.
    customers->Append();
    EXPECT_EQ(customers->Codigo->AsInteger(), 6);
    EXPECT_EQ(lastUsed(), QStringLiteral("6"));
    // The code gives the account and the billed customer.
    EXPECT_EQ(customers->CuentaContable->AsString(), QStringLiteral("43000006"));
    EXPECT_EQ(customers->FacturarA->AsInteger(), 6);
    EXPECT_EQ(customers->FormaPago->AsString(), QStringLiteral("CONTADO"));
    // Giving 6 back lowers the counter by one, to 5, and not to the 3 it had before; codes 4 and 5
    // are in use anyway.
    customers->Cancel();
    EXPECT_EQ(lastUsed(), QStringLiteral("5"));

    customers->Append();
    EXPECT_EQ(customers->Codigo->AsInteger(), 6);
    // Typing 9 over the proposed 6 must do two things by the time of the save: derive the account
    // again, as 43000009, and release 6, so that the next Append proposes it once more. The name
    // and the NIF are filled in so that the save checks raise nothing.
    customers->Codigo->setAsInteger(9);
    customers->Nombre->setAsString(QStringLiteral("A mano"));
    customers->NIF->setAsString(QStringLiteral("B12345674"));
    customers->Post();
    EXPECT_EQ(lastUsed(), QStringLiteral("5"));
    EXPECT_EQ(
        test::readCustomerRow(*s_db, 9).value(QStringLiteral("cuentacontable")).toString(), QStringLiteral("43000009"));

    customers->Append();
    EXPECT_EQ(customers->Codigo->AsInteger(), 6);
    customers->Nombre->setAsString(QStringLiteral("Propuesto"));
    customers->TipoNIF->setAsInteger(0); // a counter-sale customer needs no NIF
    customers->Post();
    EXPECT_EQ(lastUsed(), QStringLiteral("6"));
    // After a save under the proposed code nothing may stay pending, since a later cancel could
    // otherwise give back a number that now belongs to a saved customer.
    EXPECT_FALSE(c->CodeCounter()->Pending());
}

// A number is given back only while it is still the counter's last one: a
// number another session took meanwhile is never handed out twice.
TEST_F(CustomerCardTest, NumberTakenMeanwhileIsNotGivenBack)
{
    test::writeCustomerCounter(*s_db, QStringLiteral("10"));
    TCustomerCard *first = card();
    TCustomerCard *second = card();
    // Both cards hold unsaved proposals, 11 and 12. Cancelling the first finds the counter at 12,
    // so 11 is not its last number and the counter stays; cancelling the second finds its own 12
    // there and lowers it to 11. Number 11 remains unused, which is the price of not issuing 12
    // twice.
    first->Customers()->Append();
    second->Customers()->Append();
    EXPECT_EQ(first->Customers()->Codigo->AsInteger(), 11);
    EXPECT_EQ(second->Customers()->Codigo->AsInteger(), 12);
    first->Customers()->Cancel();
    EXPECT_EQ(lastUsed(), QStringLiteral("12"));
    second->Customers()->Cancel();
    EXPECT_EQ(lastUsed(), QStringLiteral("11"));
}

// Sessions creating customers at once, each on its own connection, with
// codes typed by hand in the counter's way: no code is issued twice and the
// counter ends at the highest one.
TEST_F(CustomerCardTest, SessionsCreatingCustomersAtOnceGetDifferentCodes)
{
    writeCustomers(1, 5);
    test::writeCustomerCounter(*s_db, QStringLiteral("3"));
    constexpr int kSessions = 4;
    constexpr int kCodes = 15;
    // The session values are copied once here, before any thread starts, and the threads only read
    // them to open connections of their own. Each connection is made inside its thread because a
    // Qt SQL connection may be used only by the thread that created it.
    const TfwSessionValues values = Session().Snapshot();
    // Both vectors get their full size before the threads start and are not resized afterwards.
    // Each thread writes only the element of its own index, so no lock is needed.
    std::vector<QList<int>> codes(kSessions);
    std::vector<QString> errors(kSessions);
    std::atomic<int> ready {0};
    std::vector<std::thread> sessions;
    for (int s = 0; s < kSessions; ++s) {
        sessions.emplace_back([s, &values, &codes, &errors, &ready] {
            try {
                TfwConnection connection(values);
                connection.Open();
                TCustomerCodeCounter counter(nullptr, &connection, 1);
                ++ready;
                // The sessions wait for each other here, so that they begin taking codes together.
                // Without it the first could finish its fifteen before the last had connected, and
                // the test would prove little about concurrency.
                while (ready < kSessions)
                    QThread::msleep(1);
                for (int i = 0; i < kCodes; ++i) {
                    codes[s] << counter.Take(false);
                    // Each code is settled under its own number before the next is taken, as a
                    // save under the proposed code would do, so it counts as used and is not given
                    // back.
                    counter.Settle(codes[s].last());
                }
            } catch (const std::exception &e) {
                errors[s] = QString::fromUtf8(e.what());
                // A session that fails must still count as ready, or the others would wait
                // forever. If it fails after the first increment the count goes beyond four, which
                // is why the wait tests for less than and not for equality. Catching also matters
                // because an exception leaving a thread function ends the whole program.
                ++ready;
            }
        });
    }
    // The results are read only after every thread has been joined, which also makes their writes
    // visible here.
    for (std::thread &t : sessions)
        t.join();
    // Inserting into the set reports a repeated code at once, and its ordering gives the highest
    // code at the end. Sixty codes from 6 without gaps would end at 65, but the test only asks
    // that the counter equal the highest code issued.
    std::set<int> all;
    for (int s = 0; s < kSessions; ++s) {
        EXPECT_EQ(errors[s], QString()) << "session " << s;
        for (int code : codes[s]) {
            EXPECT_GT(code, 5);
            EXPECT_TRUE(all.insert(code).second) << "code " << code << " issued twice";
        }
    }
    EXPECT_EQ(int(all.size()), kSessions * kCodes);
    EXPECT_EQ(lastUsed(), QString::number(*all.rbegin()));
}

// A user restricted to his salesperson's customers never reaches another
// one by typing its code, on an existing customer or a new one; the card
// stays on its row and nothing is renumbered.
TEST_F(CustomerCardTest, RestrictedSalesmanReachesOnlyHisCustomers)
{
    writeCustomers(40, 42);
    test::setCustomerSalesman(*s_db, 40, QStringLiteral("V2"));
    test::setCustomerSalesman(*s_db, 41, QStringLiteral("v1"));
    test::setCustomerSalesman(*s_db, 42, QStringLiteral("V1"));
    test::writeCustomerCounter(*s_db, QStringLiteral("50"));
    TCustomerCard *c = card(QStringLiteral("V1"));
    TdcClientes *k = c->Customers();
    // Gives the text of the refusal, or an empty string when the code was accepted. Only EStop is
    // turned into a text; any other exception still fails the test.
    const auto typed = [k](int code) {
        try {
            k->Codigo->setAsInteger(code);
        } catch (const EStop &e) {
            return e.message();
        }
        return QString();
    };
    k->SelectByPK(41);
    k->Edit();
    // A refusal while editing ends the edit and leaves the card browsing customer 41, so Edit is
    // called again before the next attempt. Code 42 belongs to the same salesperson and is
    // accepted, which moves the card to that customer.
    EXPECT_EQ(typed(40), SalesmanRefusalText());
    EXPECT_EQ(k->State(), dataset::DataSetState::Browse);
    EXPECT_EQ(k->Codigo->AsInteger(), 41);
    k->Edit();
    EXPECT_EQ(typed(42), QString());
    EXPECT_EQ(k->Codigo->AsInteger(), 42);

    k->Append();
    EXPECT_EQ(k->Vendedor->AsString(), QStringLiteral("V1")); // the user's own
    // While inserting, the refusal keeps the new row open but empties its code. The counter must
    // still end at 50 after the cancel, so the proposed number is not lost.
    EXPECT_EQ(typed(40), SalesmanRefusalText());
    EXPECT_EQ(k->State(), dataset::DataSetState::Insert);
    EXPECT_TRUE(k->Codigo->IsNull());
    k->Cancel();
    EXPECT_EQ(lastUsed(), QStringLiteral("50"));
    // Customer 41 was being edited when other codes were typed over its own. Its row still exists
    // with its salesperson in the original lower case, so the typing wrote nothing to it.
    EXPECT_EQ(test::readCustomerRow(*s_db, 41).value(QStringLiteral("vendedor")).toString(), QStringLiteral("v1"));
}

TEST_F(CustomerCardTest, ProspectsTakeTheLowestCodeMinusOne)
{
    test::writeCustomerCounter(*s_db, QStringLiteral("3"));
    writeCustomers(1, 2);
    TCustomerCard *c = card();
    c->Customers()->SetProspectMode(true);
    c->Customers()->Append();
    // The lowest existing code is 1, yet the proposal is -1 and not 0: prospects stay below zero.
    // With -4 in the table the next one is -5. The ordinary counter keeps its 3 throughout.
    EXPECT_EQ(c->Customers()->Codigo->AsInteger(), -1);
    // A prospect keeps its account and billed customer empty.
    EXPECT_TRUE(c->Customers()->CuentaContable->IsNull());
    c->Customers()->Cancel();
    writeCustomers(-4, -4);
    c->Customers()->Append();
    EXPECT_EQ(c->Customers()->Codigo->AsInteger(), -5);
    c->Customers()->Cancel();
    EXPECT_EQ(lastUsed(), QStringLiteral("3"));
}

// Typed values through the component's fields with scripted answers.
TEST_F(CustomerCardTest, FieldRulesAskThroughTheMessageBoxes)
{
    writeCustomers(12, 13);
    TCustomerCard *c = card();
    TdcClientes *customers = c->Customers();
    // Each case types one text into one column of a stored customer. The answers are used up in
    // order, and an invalid stored value means the field must end null. After Cancel the account
    // of customer 13 is the 43000013 it had, while the NIF and EAN fields go back to null.
    const struct {
        const char *name;
        int customer;
        const char *column;
        const char *typed;
        std::vector<int> answers; // modal results, in order
        const char *question; // what the box says; empty: no box
        bool aborted;
        QVariant stored;
    } cases[] = {
        {"account of customer 12", 12, "CuentaContable", "43.12", {}, "", false, QStringLiteral("43000012")},
        {"account of customer 13, OK", 13, "CuentaContable", "43.12", {mrOk},
            "La Cuenta contable no coincide con el Codigo de la Ficha.", false, QStringLiteral("43000012")},
        {"account of customer 13, Cancel", 13, "CuentaContable", "43.12", {mrCancel},
            "La Cuenta contable no coincide con el Codigo de la Ficha.", true, QStringLiteral("43000013")},
        {"NIF normalised", 12, "NIF", "b-12345674", {}, "", false, QStringLiteral("B12345674")},
        {"NIF unknown, OK", 12, "NIF", "12345678a", {mrOk}, "no reconocido", false, QStringLiteral("12345678A")},
        {"NIF unknown, Cancel", 12, "NIF", "12345678a", {mrCancel}, "no reconocido", true, QVariant()},
        {"EAN invalid, OK keeps", 12, "EDI_Pide", "8412345678906", {mrOk}, "Valor Incorrecto", false,
            QStringLiteral("8412345678906")},
        {"EAN invalid, Cancel", 12, "EDI_Recibe", "123", {mrCancel}, "Valor Incorrecto", true, QVariant()},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        // A new script for each case keeps the recorded boxes separate, so the count below speaks
        // of this case alone.
        TfwScriptedMessages boxes;
        for (int a : k.answers)
            boxes.answer(TfwScriptedMessages::result(a));
        customers->SelectByPK(k.customer);
        customers->Edit();
        // The account is first set to the one that belongs to the code, for example 4300 + 0013
        // for customer 13, so a rejected text has a known value to fall back to. This assignment
        // must not ask anything itself, or the number of boxes would be wrong.
        customers->CuentaContable->setAsString(
            QStringLiteral("4300") + QString::number(k.customer).rightJustified(4, u'0'));
        dataset::Field *f = customers->DataSet()->FieldByName(QString::fromLatin1(k.column));
        bool aborted = false;
        try {
            // Cancel on the question shows up as EAbort, a silent stop, whereas OK lets the call
            // return with the new value in the field.
            f->setText(QString::fromLatin1(k.typed));
        } catch (const EAbort &) {
            aborted = true;
        }
        EXPECT_EQ(aborted, k.aborted);
        if (*k.question == 0) {
            EXPECT_TRUE(boxes.messages.isEmpty());
        } else {
            ASSERT_EQ(boxes.messages.size(), 1);
            EXPECT_TRUE(boxes.messages[0].text.contains(QString::fromUtf8(k.question)))
                << boxes.messages[0].text.toStdString();
        }
        if (k.stored.isValid())
            EXPECT_EQ(f->AsString(), k.stored.toString());
        else
            EXPECT_TRUE(f->IsNull());
        // The edit is dropped, so the next case starts from the stored row and not from what this
        // one typed.
        customers->Cancel();
    }
}

TEST_F(CustomerCardTest, RefusedValuesAndTheEnergySurcharge)
{
    writeCustomers(12, 12);
    TCustomerCard *c = card();
    TdcClientes *customers = c->Customers();
    customers->SelectByPK(12);
    customers->Edit();
    try {
        customers->CuentaContable->setText(QStringLiteral("4300"));
        ADD_FAILURE() << "no refusal";
    } catch (const MessageError &e) {
        // The message must also contain the customer's code, 12, because the refusal names the
        // code as its second field. The user then sees both values that disagree.
        EXPECT_TRUE(QString(e.message()).contains(QStringLiteral("Valor Incorrecto"))) << e.what();
        EXPECT_TRUE(QString(e.message()).contains(QStringLiteral("12"))) << e.what();
    }
    for (const char *mail : {"no-es-correo", "cliente@example.es',bcc='spy@evil.example"}) {
        try {
            customers->EMail1->setAsString(QString::fromUtf8(mail));
            ADD_FAILURE() << "no refusal of " << mail;
        } catch (const MessageError &e) {
            EXPECT_TRUE(QString(e.message()).contains(QStringLiteral("eMail incorrecto"))) << e.what();
        }
    }
    // "0" with each option, and a cancelled choice.
    const struct {
        // An absent option stands for a cancelled choice. It ends like option 0, with zero stored,
        // while option 1 leaves the field null.
        std::optional<int> option;
        bool stored;
    } surcharges[] = {{0, true}, {1, false}, {std::nullopt, true}};
    for (const auto &s : surcharges) {
        TfwScriptedMessages boxes;
        boxes.answer(s.option ? TfwScriptedMessages::option(*s.option) : TfwScriptedMessages::cancel());
        // A value of 2 is assigned first so that each round starts from something that is neither
        // zero nor null; otherwise the result of the previous round could pass for this one's.
        // Exactly one request is expected afterwards, so this assignment must not open the choice.
        customers->RecargoEnergetico->setAsString(QStringLiteral("2"));
        customers->RecargoEnergetico->setText(QStringLiteral("0"));
        ASSERT_EQ(boxes.optionRequests.size(), 1);
        EXPECT_EQ(boxes.optionRequests[0].options, EnergySurchargeOptions());
        EXPECT_EQ(boxes.optionRequests[0].optionIndex, 0);
        EXPECT_EQ(customers->RecargoEnergetico->IsNull(), !s.stored);
        if (s.stored) {
            EXPECT_EQ(customers->RecargoEnergetico->AsFloat(), 0.0);
        }
    }
    customers->Cancel();
}

TEST_F(CustomerCardTest, SaveChecksAskOrRefuseWithTheirTexts)
{
    writeCustomers(20, 21);
    TCustomerCard *c = card();
    TdcClientes *customers = c->Customers();
    // A blank name asks; Cancel abandons the save silently.
    {
        TfwScriptedMessages boxes;
        boxes.answer(TfwScriptedMessages::result(mrCancel));
        customers->SelectByPK(20);
        customers->Edit();
        customers->Nombre->setAsString(QString());
        // Cancelling the question raises EAbort and leaves the row in edit, so the test cancels it
        // itself. The box shows the field's label, Nombre Comercial, and not the column name.
        EXPECT_THROW(customers->Post(), EAbort);
        ASSERT_EQ(boxes.messages.size(), 1);
        EXPECT_EQ(boxes.messages[0].text, QStringLiteral("Nombre Comercial: Esta sin rellenar"));
        customers->Cancel();
    }
    // A credit limit on a customer billed to another one is refused.
    {
        customers->SelectByPK(20);
        customers->Edit();
        // Identifier type 0 keeps the missing NIF from being refused as well, so the credit limit
        // is the only thing wrong with this save.
        customers->TipoNIF->setAsInteger(0);
        customers->FacturarA->setAsInteger(21);
        customers->LimiteCredito->setAsString(QStringLiteral("100"));
        try {
            customers->Post();
            ADD_FAILURE() << "saved";
        } catch (const MessageError &e) {
            EXPECT_TRUE(QString(e.message())
                            .contains(QStringLiteral("No es posible poner Límite de Credito a este cliente porque el "
                                                     "Código del Cliente a Facturar es otro")))
                << e.what();
        }
        // A limit of zero counts as no limit, so the same edit can now be saved with customer 21
        // as the one billed. It also shows that the refused save kept the row open with its other
        // values.
        customers->LimiteCredito->setAsString(QStringLiteral("0"));
        customers->Post();
        EXPECT_EQ(test::readCustomerRow(*s_db, 20).value(QStringLiteral("facturara")).toInt(), 21);
    }
    // An identifier type without a NIF is refused.
    {
        customers->Edit();
        customers->TipoNIF->setAsInteger(1);
        // The NIF refusal names no field and so comes as an EStop, whereas the credit limit above,
        // which names two, came as a MessageError. Its text is built from the label of the
        // identifier type field.
        customers->NIF->Clear();
        try {
            customers->Post();
            ADD_FAILURE() << "saved";
        } catch (const EStop &e) {
            EXPECT_EQ(QString(e.message()), MissingTaxIdText(QStringLiteral("Tipo Identificación Fiscal")));
        }
        customers->TipoNIF->setAsInteger(0);
        customers->Post();
    }
}

// After a save the ledger's synchroniser gets the account item of the row.
TEST_F(CustomerCardTest, AfterSaveTheLedgerAccountGetsTheCustomersValues)
{
    // With the counter at 0 the new customer gets code 1 and so account 43000001, which is what
    // the recorded item must carry.
    test::writeCustomerCounter(*s_db, QStringLiteral("0"));
    TCustomerCard *c = card();
    TdcClientes *k = c->Customers();
    k->Append();
    ASSERT_EQ(k->Codigo->AsInteger(), 1);
    const auto set = [k](const char *column, const QString &value) {
        k->DataSet()->FieldByName(QString::fromLatin1(column))->setAsString(value);
    };
    set("Nombre", QStringLiteral("Comercial"));
    set("NombreFiscal", QStringLiteral("Fiscal SL"));
    set("Responsable", QStringLiteral("Ana"));
    set("DirFiscal1", QStringLiteral("Calle 1"));
    set("DirFiscal2", QStringLiteral("Piso 2"));
    set("DireccionPostal", QStringLiteral("Apartado 3"));
    set("Poblacion", QStringLiteral("Lleida"));
    set("CPostal", QStringLiteral("25001"));
    set("Estado", QStringLiteral("Lleida prov"));
    set("Pais", QStringLiteral("ES"));
    set("Telefono1", QStringLiteral("111"));
    set("Telefono2", QStringLiteral("222"));
    set("Telefono3", QStringLiteral("333"));
    set("Fax", QStringLiteral("444"));
    set("NIF", QStringLiteral("B12345674"));
    set("EMail1", QStringLiteral("a@b.es"));
    set("TipoIRPF", QStringLiteral("IRPF15"));
    set("FormaPago", QStringLiteral("G30"));
    set("DiaPago1", QStringLiteral("5"));
    set("DiaPago2", QStringLiteral("15"));
    set("DiaPago3", QStringLiteral("25"));
    set("TipoNIF", QStringLiteral("2"));
    k->Post();
    ASSERT_EQ(synced.size(), 1);
    // This refers into the recorder's list, which later saves append to and may move in memory.
    // Its values are therefore all copied into the list below before the next save.
    const TAsientoCuenta &a = synced[0];
    // The item is flattened to texts so that one comparison covers it all; got and want must list
    // the values in the same order. Nearly all the typed values differ from one another, so two
    // swapped fields would be noticed.
    const QStringList got {a.Cuenta, QString::number(a.GestionFicha), QString::number(a.GestionCodigo), a.Titulo,
        a.NombreComercial, a.Responsable, a.DirFiscal1, a.DirFiscal2, a.DireccionPostal, a.Poblacion, a.CPostal,
        a.Estado, a.Pais, a.Telefono1, a.Telefono2, a.Telefono3, a.Fax, a.NIF, a.EMail1, a.TipoIRPF, a.FormaPago,
        QString::number(a.DiaPago1), QString::number(a.DiaPago2), QString::number(a.DiaPago3),
        QString::number(a.TipoNIF)};
    const QStringList want {QStringLiteral("43000001"), QStringLiteral("1"), QStringLiteral("1"),
        QStringLiteral("Fiscal SL"), QStringLiteral("Comercial"), QStringLiteral("Ana"), QStringLiteral("Calle 1"),
        QStringLiteral("Piso 2"), QStringLiteral("Apartado 3"), QStringLiteral("Lleida"), QStringLiteral("25001"),
        QStringLiteral("Lleida prov"), QStringLiteral("ES"), QStringLiteral("111"), QStringLiteral("222"),
        QStringLiteral("333"), QStringLiteral("444"), QStringLiteral("B12345674"), QStringLiteral("a@b.es"),
        QStringLiteral("IRPF15"), QStringLiteral("G30"), QStringLiteral("5"), QStringLiteral("15"),
        QStringLiteral("25"), QStringLiteral("2")};
    EXPECT_EQ(got, want);

    // Either name stands in for the other when blank; no account, no call.
    k->Edit();
    k->NombreFiscal->Clear();
    k->Post();
    ASSERT_EQ(synced.size(), 2);
    EXPECT_EQ(synced[1].Titulo, QStringLiteral("Comercial"));
    EXPECT_EQ(synced[1].NombreComercial, QStringLiteral("Comercial"));
    k->Edit();
    // Without an account there is nothing to synchronise: the save itself succeeds and the count
    // stays at two.
    k->CuentaContable->Clear();
    k->Post();
    EXPECT_EQ(synced.size(), 2);
}

// The customer and its ledger account are written in one transaction: an
// account that cannot be created keeps the customer from being saved, and
// the card keeps what was typed. Names longer than the account's columns
// are cut to them, and a save that changes none of the account's values
// leaves the account as it is.
TEST_F(CustomerCardTest, TheCustomerIsSavedWithItsLedgerAccountOrNotAtAll)
{
    test::writeCustomerCounter(*s_db, QStringLiteral("0"));
    const auto sql = [](const QString &statement) { s_db->exec(statement); };
    // The constraint is dropped first in case an interrupted run left it behind; adding it twice
    // under one name would fail.
    sql(QStringLiteral("ALTER TABLE LDGCuentas DROP CONSTRAINT IF EXISTS prueba_cuenta_refusada"));
    // The account must be gone before the constraint is added, because PostgreSQL checks existing
    // rows when a CHECK is added and would refuse it. From then on, any attempt to create account
    // 43000001 fails inside the database.
    sql(QStringLiteral("DELETE FROM LDGCuentas WHERE Empresa = 1 AND Cuenta = '43000001'"));
    sql(QStringLiteral("ALTER TABLE LDGCuentas ADD CONSTRAINT prueba_cuenta_refusada CHECK (Cuenta <> '43000001')"));
    const auto text = [](const QString &statement) {
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(statement)) << statement.toStdString();
        // string_agg over no rows still returns one row, holding null, which becomes an empty
        // string here. Empty therefore means that no matching row exists.
        return q.next() ? q.value(0).toString() : QString();
    };
    const auto rows = [text] {
        return QStringList {
            text(QStringLiteral("SELECT string_agg(Codigo || '|' || Nombre, ',') FROM Clientes WHERE Empresa = 1")),
            text(QStringLiteral("SELECT string_agg(concat_ws('|', Cuenta, Titulo, NombreComercial, "
                                "to_char(Actualizada, 'YYYY')), ',') FROM LDGCuentas WHERE Empresa = 1 AND Cuenta = "
                                "'43000001'"))};
    };
    QString name;
    // Numbered words make every stretch of the name different, so a cut in the wrong place would
    // show. Nine words of twelve characters give 108, cut to 100; the fiscal name is 7 + 93 = 100
    // as well.
    for (int i = 1; name.size() < 100; ++i)
        name += QStringLiteral("Comercial %1 ").arg(i);
    name.truncate(100);
    const QString fiscal = QStringLiteral("Fiscal ") + name.left(93);

    TCustomerCard *c = card();
    // The real synchroniser replaces the recorder and is given the customer component's own
    // connection. Sharing it is what allows the customer and the account to be written in one
    // transaction; on another connection the account would not be rolled back with the customer.
    c->AccountSync = LedgerAccountSync(m_owner.get(), c->Customers()->Connection(), 1);
    TdcClientes *k = c->Customers();
    k->Append();
    ASSERT_EQ(k->Codigo->AsInteger(), 1);
    k->Nombre->setText(name);
    k->NombreFiscal->setText(fiscal);
    k->TipoNIF->setAsInteger(0);
    // The database refuses the account, so the save fails as a whole: neither table has a row. The
    // card is still inserting with the typed name, so the user can try again.
    EXPECT_THROW(k->Post(), sql::SqlError);
    EXPECT_EQ(k->State(), dataset::DataSetState::Insert);
    EXPECT_EQ(k->Nombre->AsString(), name);
    EXPECT_EQ(rows(), (QStringList {QString(), QString()}));

    sql(QStringLiteral("ALTER TABLE LDGCuentas DROP CONSTRAINT prueba_cuenta_refusada"));
    // The same Post is repeated without typing anything again. The customer keeps its 100
    // characters while both names in the account are cut to 60, and the year is the real current
    // one, not that of the fixed day.
    k->Post();
    EXPECT_EQ(rows(),
        (QStringList {QStringLiteral("1|") + name,
            QStringLiteral("43000001|") + fiscal.left(60) + u'|' + name.left(60) + u'|'
                + QString::number(QDate::currentDate().year())}));

    // The date is moved back to serve as a mark: had the next save written to the account, the
    // year would no longer be 2000. The warning message changed below is not among the account's
    // values.
    sql(QStringLiteral("UPDATE LDGCuentas SET Actualizada = '2000-01-01' WHERE Empresa = 1"));
    k->Edit();
    k->MensajeAviso->setText(QStringLiteral("Llamar antes"));
    k->Post();
    EXPECT_TRUE(rows().at(1).endsWith(QStringLiteral("|2000"))) << rows().at(1).toStdString();
}

TEST_F(CustomerCardTest, CopyFromAModelLeavesTheNewCustomersOwnValues)
{
    test::FxMasterCustomer model;
    model.code = 50;
    model.name = QStringLiteral("Modelo");
    model.paymentMethod = QStringLiteral("G30");
    model.warning = QStringLiteral("Aviso");
    test::writeCustomer(*s_db, model);
    test::writeCustomerCounter(*s_db, QStringLiteral("0"));
    TCustomerCard *c = card();
    TdcClientes *k = c->Customers();
    EXPECT_FALSE(c->CopyFromModel(50)); // not inserting
    k->Append();
    // This mark shows that a failed copy from a code that does not exist touches nothing. The
    // successful copy then replaces it with the model's null.
    k->Poblacion->setAsString(QStringLiteral("antes"));
    EXPECT_FALSE(c->CopyFromModel(999));
    EXPECT_EQ(k->Poblacion->AsString(), QStringLiteral("antes"));
    // The creation date is kept from before the copy, because it belongs to the new customer along
    // with the code, the account and the billed customer. Copying those from model 50 would tie
    // the new row to another customer's account and invoices.
    const QDateTime created = k->FechaAlta->AsDateTime();
    ASSERT_TRUE(c->CopyFromModel(50));
    EXPECT_EQ(k->Codigo->AsInteger(), 1);
    EXPECT_EQ(k->CuentaContable->AsString(), QStringLiteral("43000001"));
    EXPECT_EQ(k->FacturarA->AsInteger(), 1);
    EXPECT_EQ(k->FechaAlta->AsDateTime(), created);
    EXPECT_EQ(k->Nombre->AsString(), QStringLiteral("Modelo"));
    EXPECT_EQ(k->FormaPago->AsString(), QStringLiteral("G30"));
    EXPECT_EQ(k->MensajeAviso->AsString(), QStringLiteral("Aviso"));
    EXPECT_TRUE(k->Poblacion->IsNull()); // nulls are copied too
    k->Cancel();
}

TEST_F(CustomerCardTest, PostalCodeFillsTheTownOrAsksForTheSearch)
{
    s_db->exec(QStringLiteral("DELETE FROM CodigosPostales"));
    test::writePostalCode(
        *s_db, QStringLiteral("ES"), QStringLiteral("25001"), QStringLiteral("Lleida"), QStringLiteral("Lleida"));
    test::writePostalCode(
        *s_db, QStringLiteral("ES"), QStringLiteral("25100"), QStringLiteral("Almacelles"), QStringLiteral("Lleida"));
    test::writePostalCode(
        *s_db, QStringLiteral("AD"), QStringLiteral("25100"), QStringLiteral("Otra"), QStringLiteral("Andorra"));
    writeCustomers(30, 30);
    TCustomerCard *c = card();
    int searches = 0;
    // Code 25001 has a single entry and fills the town and country directly. Code 25100 exists in
    // both ES and AD, so the card cannot choose: it calls this handler once and leaves the town
    // alone.
    c->OnPostalCodeSearch = [&searches] { ++searches; };
    TdcClientes *k = c->Customers();
    k->SelectByPK(30);
    k->Edit();
    k->CPostal->setAsString(QStringLiteral("25001"));
    EXPECT_EQ(k->Poblacion->AsString(), QStringLiteral("Lleida"));
    EXPECT_EQ(k->Pais->AsString(), QStringLiteral("ES"));
    EXPECT_EQ(searches, 0);
    k->Poblacion->setAsString(QStringLiteral("sin cambiar"));
    k->CPostal->setAsString(QStringLiteral("25100"));
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(k->Poblacion->AsString(), QStringLiteral("sin cambiar"));
    // This is how the outcome of a search is handed back. It replaces the town but keeps the
    // country already present, ES instead of the FR passed in, and it must not set off another
    // search although 25100 is still ambiguous.
    c->ApplyPostalCode(
        QStringLiteral("25100"), QStringLiteral("Almacelles"), QStringLiteral("Lleida"), QStringLiteral("FR"));
    EXPECT_EQ(k->Poblacion->AsString(), QStringLiteral("Almacelles"));
    EXPECT_EQ(k->Pais->AsString(), QStringLiteral("ES")); // kept
    EXPECT_EQ(searches, 1);
    k->Cancel();
}

} // namespace
} // namespace talvo::customers
