// The supplier card's rules: the pure ones as tables, the automatic code and
// the rules hooked on a supplier component on PostgreSQL, with today fixed.
#include <QSqlQuery>
#include <QThread>

#include <atomic>
#include <set>
#include <thread>

#include "accounting/kvAsiento.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "masterdata/dmProveedores.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/sql/SqlSession.h"
#include "purchases/PurchaseFindRules.h"
#include "purchases/SupplierCard.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CustomerCardBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/SupplierBuilders.h"

namespace talvo::purchases {
namespace {

// A field left blank, asked OK/Cancel with OK preselected.
TfwRuleNote unfilled(const char *field)
{
    TfwRuleNotes n;
    return n.Confirm(QStringLiteral("Esta sin rellenar"), 1)
        .About(QString::fromLatin1(field))
        .Shown(TfwRuleLook::OkCancel);
}

TEST(SupplierCardRules, ChecksBeforePostInOrder)
{
    // Written out in full because the last note of the blank case is compared by equality. Any
    // change of wording, line break or quote in the rule's text makes that comparison fail.
    const QString missingNif = QStringLiteral(
        "Debe rellenar el campo NIF.\r\n\r\nNOTA: Para compras al Contado donde no es necesario un NIF debe dejar "
        "en blanco el campo \"Tipo NIF\"");
    // The baseline that passes every check. The next two cases copy it and change just what they
    // are about, so a note that appears can be put down to that change.
    TSupplierPostValues complete;
    complete.nombre = QStringLiteral("Harinas Pérez");
    complete.formaPago = QStringLiteral("CONTADO");
    complete.tipoNIF = 1;
    complete.nif = QStringLiteral("B12345674");
    EXPECT_TRUE(SupplierCheckBeforePost(complete).IsEmpty());

    TSupplierPostValues counterSale = complete; // TipoNIF 0 needs no NIF
    counterSale.tipoNIF = 0;
    counterSale.nif.clear();
    EXPECT_TRUE(SupplierCheckBeforePost(counterSale).IsEmpty());

    TSupplierPostValues sameName = complete; // differing only in case
    // The accented letter matters here: É against é is equal only if the comparison folds case
    // beyond ASCII.
    sameName.nombreFiscal = QStringLiteral("HARINAS PÉREZ");
    TfwRuleNotes sameNameWarning;
    sameNameWarning.Warn(SupplierEqualNamesText());
    EXPECT_EQ(SupplierCheckBeforePost(sameName), sameNameWarning);

    // Texts made of spaces count as blank, and formaPago is left at its default to be blank as
    // well. Both names are the same two spaces, yet the result holds three notes and no
    // equal-names warning, so blank names are not compared with each other.
    TSupplierPostValues everything;
    everything.nombre = QStringLiteral("  ");
    everything.nombreFiscal = QStringLiteral("  ");
    everything.tipoNIF = 1;
    everything.nif = QStringLiteral(" ");
    const QList<TfwRuleNote> checks = SupplierCheckBeforePost(everything).Notes();
    // An ASSERT, since the lines below index into the list. The order is part of the rule: the two
    // questions about unfilled fields come before the stop about the NIF.
    ASSERT_EQ(checks.size(), 3);
    EXPECT_EQ(checks[0], unfilled("Nombre"));
    EXPECT_EQ(checks[1], unfilled("FormaPago"));
    TfwRuleNotes stop;
    stop.Refuse(missingNif);
    EXPECT_EQ(checks[2], stop.Notes().first());
    // Compared as one string, so the order and the semicolons count too. These are the columns
    // that a copy from a model supplier must leave as the new row has them.
    EXPECT_EQ(
        SupplierModelCopyExcludedFields(), QStringLiteral("Codigo;FechaAlta;Actualizado;Operador;CuentaContable"));
}

// ---- on the database

const QDate kToday(2024, 6, 10);

// Runs a TSupplierCard attached to a real supplier component against PostgreSQL. SetUp empties the
// tables that the card's rules read, tests write their own suppliers and counter through the
// helpers, and card() then wires up a card with a fixed date. Tests drive the component's fields
// and read rows back from the database, so the stored result is checked as well as the one on
// screen. SetUp installs a field confirmation handler that TearDown has to remove again.
class SupplierCardTest : public test::DataConnectionTest<SupplierCardTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("purchases_supplier_card")); }
    void SetUp() override
    {
        test::DataConnectionTest<SupplierCardTest>::SetUp();
        test::writeCompany(*s_db, test::FxMasterCompany());
        // The database is opened once for the suite, so rows of an earlier test would still be
        // there. Leftover suppliers would move the highest code and a leftover counter would
        // change the next number proposed.
        test::deleteSuppliers(*s_db);
        s_db->exec(QStringLiteral("DELETE FROM Contadores"));
        s_db->exec(QStringLiteral("DELETE FROM CodigosPostales"));
        s_db->exec(QStringLiteral("DELETE FROM LDGCuentas"));
        // Shows the question as an OK/Cancel box and reports true for OK alone; any other way out
        // of the box counts as a no.
        SetFieldConfirmation([](const QString &text, int defaultButton) {
            return ShowMessageBox(
                       text, QString(), mtConfirmation, MsgButtons({mbOK, mbCancel}), defaultButton, false, 0)
                == mrOk;
        });
    }
    void TearDown() override
    {
        // The handler is not a member of the fixture, so it is cleared here, before the base class
        // tears down, and does not carry over into the next test.
        SetFieldConfirmation(nullptr);
        test::DataConnectionTest<SupplierCardTest>::TearDown();
    }
    // Both ends are included: writeSuppliers(1, 5) writes five rows. The names follow the code, as
    // in "Proveedor 2", and a test can tell from the name which supplier it landed on.
    void writeSuppliers(int from, int to)
    {
        for (int code = from; code <= to; ++code) {
            test::FxSupplier supplier;
            supplier.code = code;
            supplier.name = QStringLiteral("Proveedor ") + QString::number(code);
            test::writeSupplier(*s_db, supplier);
        }
    }
    // Builds the component and the card on it, with m_owner as the card's owner, so tests do not
    // delete it. With recordLedger the account values are collected in synced instead of going
    // through the card's own AccountSync; a test that reads the ledger row back must pass false.
    TSupplierCard *card(bool readOnly = false, bool recordLedger = true)
    {
        auto *suppliers = create<TdcProveedores>(QStringLiteral("Proveedores"));
        TSupplierCardContext context;
        context.company = 1;
        // New rows start with this payment method, which is why fillNew does not have to set one.
        context.formaPagoContado = QStringLiteral("CONTADO");
        context.readOnly = readOnly;
        context.today = [] { return kToday; };
        context.ask = WindowAsk();
        auto *c = new TSupplierCard(m_owner.get(), suppliers, context);
        c->Attach();
        if (recordLedger)
            c->AccountSync = [this](const TAsientoCuenta &item) { synced << item; };
        // Selects with a null key before handing the card over. Tests then go to their row with
        // SelectByPK or start one with Append.
        suppliers->SelectByPK(QVariant());
        return c;
    }
    QString lastUsed() { return test::supplierCounterLastUsed(*s_db); }
    // The least a new row needs to be saved without a question or a stop: a name, and TipoNIF 0 so
    // that no NIF is required.
    static void fillNew(TdcProveedores *s, const QString &name)
    {
        s->Nombre->setAsString(name);
        s->TipoNIF->setAsInteger(0);
    }

    QList<TAsientoCuenta> synced;
};

// What the new row's code is with the counter free, behind the data (an
// active counter is moved past the highest code first) or inactive.
TEST_F(SupplierCardTest, AutomaticCodeFromTheCounter)
{
    // Suppliers 1 to 5 and 10 exist in each case. From 7 the next number, 8, is free and is taken
    // although 10 is higher. From 3 the next would be 4, which is in use, so the counter goes past
    // the highest code, 10, and gives 11. An inactive counter proposes nothing: the code stays 0
    // and the counter stays at 3.
    const struct {
        const char *name;
        const char *lastUsed;
        bool active;
        int code;
        const char *counterAfter;
    } cases[] = {
        {"free", "7", true, 8, "8"},
        {"behind the data", "3", true, 11, "11"},
        {"inactive", "3", false, 0, "3"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        test::deleteSuppliers(*s_db);
        writeSuppliers(1, 5);
        writeSuppliers(10, 10);
        test::writeSupplierCounter(*s_db, QString::fromLatin1(k.lastUsed), k.active);
        TdcProveedores *s = card()->Suppliers();
        s->Append();
        EXPECT_EQ(s->Codigo->AsInteger(), k.code);
        // Read while the row is still being inserted: the counter moves when the number is
        // proposed, not when the row is saved. After the Cancel below, the number would already
        // have been given back.
        EXPECT_EQ(lastUsed(), QString::fromLatin1(k.counterAfter));
        EXPECT_EQ(s->FormaPago->AsString(), QStringLiteral("CONTADO"));
        EXPECT_EQ(s->TTelefono3->AsInteger(), 6);
        s->Cancel();
    }
}

// A proposed number is given back by a cancel or a save under another code,
// kept by a save under it; typing an existing code on a new supplier moves
// to it and gives the number back too.
TEST_F(SupplierCardTest, UnusedNumbersGoBackToTheCounter)
{
    writeSuppliers(1, 5);
    test::writeSupplierCounter(*s_db, QStringLiteral("5"));
    TSupplierCard *c = card();
    TdcProveedores *s = c->Suppliers();

    s->Append();
    EXPECT_EQ(s->Codigo->AsInteger(), 6);
    EXPECT_EQ(lastUsed(), QStringLiteral("6"));
    // The account is proposed together with the code: eight digits ending in the supplier's
    // number.
    EXPECT_EQ(s->CuentaContable->AsString().size(), 8);
    EXPECT_TRUE(s->CuentaContable->AsString().endsWith(QStringLiteral("6")));
    s->Cancel();
    EXPECT_EQ(lastUsed(), QStringLiteral("5"));

    // The counter proposes 6 and the user types 20, which no supplier has. The save stores 20,
    // gives 6 back and leaves the counter at 5; it is not raised to 20. The proposed account
    // follows the typed code, so it ends in 20 and not in 6.
    s->Append();
    s->Codigo->setAsInteger(20);
    fillNew(s, QStringLiteral("A mano"));
    s->Post();
    EXPECT_EQ(lastUsed(), QStringLiteral("5"));
    EXPECT_TRUE(test::readSupplierRow(*s_db, 20)
                    .value(QStringLiteral("cuentacontable"))
                    .toString()
                    .endsWith(QStringLiteral("20")));

    // The number 6 is proposed again because it was given back. Code 3 exists, so typing it drops
    // the insert: the component is in Browse on supplier 3 and the counter is back at 5.
    s->Append();
    EXPECT_EQ(s->Codigo->AsInteger(), 6);
    s->Codigo->setAsInteger(3);
    EXPECT_EQ(s->State(), dataset::DataSetState::Browse);
    EXPECT_EQ(s->Codigo->AsInteger(), 3);
    EXPECT_EQ(lastUsed(), QStringLiteral("5"));

    // This time the row is saved under the proposed 6, so the counter stays at 6 and no number is
    // left pending that a later cancel could give back.
    s->Append();
    fillNew(s, QStringLiteral("Propuesto"));
    s->Post();
    EXPECT_EQ(lastUsed(), QStringLiteral("6"));
    EXPECT_FALSE(c->CodeCounter()->Pending());
}

// Typing a code on an existing supplier never renumbers it: an unknown one
// warns and stays, a known one moves to that supplier.
TEST_F(SupplierCardTest, TypedCodeOnAnExistingSupplierJumps)
{
    writeSuppliers(1, 2);
    TdcProveedores *s = card()->Suppliers();
    s->SelectByPK(1);
    s->Edit();
    {
        // The block limits the scripted answers to the first jump, the one that shows a box.
        TfwScriptedMessages boxes;
        boxes.answer(TfwScriptedMessages::enter());
        s->Codigo->setAsInteger(77);
        ASSERT_EQ(boxes.messages.size(), 1);
        EXPECT_EQ(boxes.messages[0].text, QStringLiteral("Codigo Inexistente: 77"));
    }
    // The unknown code also ends the edit: the component is back in Browse on supplier 1, so the
    // second half has to call Edit again.
    EXPECT_EQ(s->State(), dataset::DataSetState::Browse);
    EXPECT_EQ(s->Codigo->AsInteger(), 1);
    s->Edit();
    s->Codigo->setAsInteger(2);
    EXPECT_EQ(s->Codigo->AsInteger(), 2);
    EXPECT_EQ(s->Nombre->AsString(), QStringLiteral("Proveedor 2"));
    // Looked up in the database, not on the component: 77 must not have been stored by renumbering
    // supplier 1.
    EXPECT_TRUE(test::readSupplierRow(*s_db, 77).isEmpty());
}

// The account typed with 8-digit sub-accounts, on suppliers 15 and 16.
TEST_F(SupplierCardTest, AccountTypedIsExpandedAndChecked)
{
    writeSuppliers(15, 16);
    TdcProveedores *s = card()->Suppliers();
    // The dot stands for the zeros that fill the account up to eight digits: "40.15" becomes 40,
    // 0000, 15, that is 40000015. Its ending fits supplier 15, but on 16 it brings up the
    // question, where OK stores it and Cancel keeps 40000016. "4015" has neither a dot nor eight
    // digits, so it is refused and the old value stays.
    const struct {
        const char *name;
        int supplier;
        const char *typed;
        std::vector<int> answers;
        bool question;
        const char *refusal; // a field error's text; empty: none
        const char *stored;
    } cases[] = {
        {"40.15 on 15", 15, "40.15", {}, false, "", "40000015"},
        {"40.15 on 16, OK", 16, "40.15", {mrOk}, true, "", "40000015"},
        {"40.15 on 16, Cancel", 16, "40.15", {mrCancel}, true, "", "40000016"},
        {"4015 is no sub-account", 15, "4015", {}, false, "Valor Incorrecto", "40000015"},
        {"blank clears", 15, "  ", {}, false, "", ""},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        TfwScriptedMessages boxes;
        for (int a : k.answers)
            boxes.answer(TfwScriptedMessages::result(a));
        s->SelectByPK(k.supplier);
        s->Edit();
        // The value to fall back on, matching the supplier's own code: 40000015 or 40000016. The
        // prefix has six digits, so the supplier codes in the table need two for the account to
        // have eight.
        s->CuentaContable->setAsString(QStringLiteral("400000") + QString::number(k.supplier));
        QString refusal;
        // A MessageError gives the text to compare. An EAbort ends the assignment without one, so
        // refusal stays empty and the case is judged by the box count and the stored value.
        try {
            s->CuentaContable->setText(QString::fromLatin1(k.typed));
        } catch (const EAbort &) {
        } catch (const MessageError &e) {
            refusal = e.message();
        }
        EXPECT_EQ(boxes.messages.size(), k.question ? 1 : 0);
        if (k.question && !boxes.messages.isEmpty()) {
            EXPECT_TRUE(boxes.messages[0].text.contains(
                QStringLiteral("La Cuenta contable no coincide con el Codigo de la Ficha.")));
        }
        EXPECT_EQ(refusal.contains(QString::fromLatin1(k.refusal)), true) << refusal.toStdString();
        // Every string contains the empty string, so the check above passes for a case without a
        // refusal whatever happened. This one makes sure that nothing was refused.
        if (*k.refusal == 0) {
            EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
        }
        EXPECT_EQ(s->CuentaContable->AsString(), QString::fromLatin1(k.stored));
        s->Cancel();
    }
}

// The save checks on the component: NIF by type, equal names in any case,
// the required fields asked first.
TEST_F(SupplierCardTest, SaveChecksStopOrWarn)
{
    writeSuppliers(1, 1);
    test::writeSupplierCounter(*s_db, QStringLiteral("1"));
    TdcProveedores *s = card()->Suppliers();
    const struct {
        const char *name;
        int tipoNIF;
        const char *nif;
        const char *fiscalName;
        bool saved;
        const char *message; // what the one box or stop says; empty: nothing
    } cases[] = {
        {"type 0 without NIF", 0, "", "", true, ""},
        {"type 1 without NIF", 1, "", "", false, "Debe rellenar el campo NIF."},
        {"type 1 with NIF", 1, "B12345674", "", true, ""},
        {"names equal but for case", 0, "", "NUEVO proveedor", true, "El Nombre Comercial y el Nombre Fiscal"},
    };
    // The counter starts at 1. The first case saves supplier 2; the second is proposed 3, is
    // stopped and gives it back on Cancel; the third then saves 3 and the fourth 4.
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        TfwScriptedMessages boxes;
        boxes.answer(TfwScriptedMessages::enter());
        s->Append();
        // Kept before the save, so that the row can be looked up by its code even when Post
        // throws.
        const int code = s->Codigo->AsInteger();
        s->Nombre->setAsString(QStringLiteral("Nuevo Proveedor"));
        s->NombreFiscal->setAsString(QString::fromUtf8(k.fiscalName));
        s->TipoNIF->setAsInteger(k.tipoNIF);
        s->NIF->setAsString(QString::fromLatin1(k.nif));
        QString stop;
        try {
            s->Post();
        } catch (const EStop &e) {
            stop = e.message();
        }
        EXPECT_EQ(!test::readSupplierRow(*s_db, code).isEmpty(), k.saved);
        // A stop arrives as an exception and a warning as a box. The text of the stop wins;
        // without one, the first box shown is taken.
        const QString said = stop.isEmpty() && !boxes.messages.isEmpty() ? boxes.messages[0].text : stop;
        if (*k.message == 0) {
            EXPECT_EQ(said, QString());
        } else {
            EXPECT_TRUE(said.contains(QString::fromLatin1(k.message))) << said.toStdString();
        }
        if (!k.saved) {
            EXPECT_EQ(stop, SupplierMissingTaxIdText(QStringLiteral("Tipo NIF")));
            // A stopped save leaves the new row open with its values for the user to correct. It
            // has to be cancelled here before the next case can append.
            EXPECT_EQ(s->State(), dataset::DataSetState::Insert);
            s->Cancel();
        }
    }
}

// A typed NIF is stored normalised; another supplier with it is offered.
TEST_F(SupplierCardTest, TaxIdNormalisedAndDuplicatesOffered)
{
    // Suppliers 2 and 3 share a NIF and supplier 1 is about to be given the same one.
    writeSuppliers(1, 3);
    test::setSupplierTaxId(*s_db, 2, QStringLiteral("B12345674"), 1);
    test::setSupplierTaxId(*s_db, 3, QStringLiteral("B12345674"), 1);
    TSupplierCard *c = card();
    QList<int> shown;
    c->OnShowSuppliers = [&shown](const QList<int> &codes) { shown = codes; };
    TdcProveedores *s = c->Suppliers();
    s->SelectByPK(1);
    s->Edit();
    TfwScriptedMessages boxes;
    boxes.answer(TfwScriptedMessages::result(mrYes));
    // The letter is raised and the hyphen and space are dropped, giving B12345674. The search for
    // duplicates has to use that form, since the text as typed equals neither stored value.
    // Answering Yes passes the codes found, 2 and 3, to OnShowSuppliers; the supplier being edited
    // is not among them.
    s->NIF->setText(QStringLiteral("b-1234567 4"));
    EXPECT_EQ(s->NIF->AsString(), QStringLiteral("B12345674"));
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages[0].text, SupplierDuplicateTaxIdText());
    EXPECT_EQ(shown, (QList<int> {2, 3}));
    s->Cancel();
}

TEST_F(SupplierCardTest, PostalCodeFillsTownOrAsks)
{
    // 08500 belongs to one town, while 25001 exists in both ES and AD and so cannot be resolved by
    // the code alone.
    test::writePostalCode(
        *s_db, QStringLiteral("ES"), QStringLiteral("08500"), QStringLiteral("Vic"), QStringLiteral("Barcelona"));
    test::writePostalCode(
        *s_db, QStringLiteral("ES"), QStringLiteral("25001"), QStringLiteral("Lleida"), QStringLiteral("Lleida"));
    test::writePostalCode(
        *s_db, QStringLiteral("AD"), QStringLiteral("25001"), QStringLiteral("Andorra"), QStringLiteral("Andorra"));
    writeSuppliers(1, 1);
    TSupplierCard *c = card();
    int searches = 0;
    // Just counts the requests and gives no answer, so in the ambiguous case the town and country
    // must remain blank.
    c->OnPostalCodeSearch = [&searches] { ++searches; };
    TdcProveedores *s = c->Suppliers();
    // A single match fills the town, and the country if that was blank: FR stays FR although the
    // town found is in ES. Two matches fill nothing and ask for a search. A code with no match
    // fills nothing and does not ask.
    const struct {
        const char *name;
        const char *country;
        const char *code;
        const char *town;
        const char *countryAfter;
        int searches;
    } cases[] = {
        {"one town, no country", "", "08500", "Vic", "ES", 0},
        {"one town keeps the country", "FR", "08500", "Vic", "FR", 0},
        {"two countries ask", "", "25001", "", "", 1},
        {"unknown code", "", "99999", "", "", 0},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        searches = 0;
        s->SelectByPK(1);
        s->Edit();
        // The country and the empty town go in first, because assigning the postal code is what
        // starts the lookup, and the lookup depends on what the country holds at that moment.
        s->Pais->setAsString(QString::fromLatin1(k.country));
        s->Poblacion->Clear();
        s->CPostal->setAsString(QString::fromLatin1(k.code));
        EXPECT_EQ(s->Poblacion->AsString(), QString::fromLatin1(k.town));
        EXPECT_EQ(s->Pais->AsString(), QString::fromLatin1(k.countryAfter));
        EXPECT_EQ(searches, k.searches);
        s->Cancel();
    }
    // The lookup's answer writes the four values without asking again.
    s->SelectByPK(1);
    // Called in Browse on purpose: ApplyPostalCode puts the row into edit by itself. 25001 is the
    // ambiguous code, so a lookup started by writing it would show up in searches, which is still
    // 0 from the last case.
    c->ApplyPostalCode(
        QStringLiteral("25001"), QStringLiteral("Andorra"), QStringLiteral("Andorra"), QStringLiteral("AD"));
    EXPECT_EQ(s->State(), dataset::DataSetState::Edit);
    EXPECT_EQ(s->Pais->AsString(), QStringLiteral("AD"));
    EXPECT_EQ(searches, 0);
    s->Cancel();
}

TEST_F(SupplierCardTest, ModelCopyKeepsTheNewSuppliersOwnColumns)
{
    test::FxSupplier model;
    model.code = 9;
    model.name = QStringLiteral("Modelo SA");
    model.fiscalName = QStringLiteral("Modelo Sociedad Anónima");
    model.paymentMethod = QStringLiteral("TRANSF");
    model.account = QStringLiteral("40000009");
    test::writeSupplier(*s_db, model);
    test::writeSupplierCounter(*s_db, QStringLiteral("20"));
    TSupplierCard *c = card();
    TdcProveedores *s = c->Suppliers();
    // Model 0 and model 55 do not exist, so the copy reports false and the new row keeps its
    // defaults. Each pass is proposed 21, since the Cancel at its end gives the number back and
    // the counter returns to 20.
    const struct {
        int model;
        bool copied;
    } cases[] = {{0, false}, {55, false}, {9, true}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.model);
        s->Append();
        // The account proposed for the new row, read before the copy. It has to survive it: taking
        // over the model's 40000009 would tie two suppliers to one ledger account.
        const QString account = s->CuentaContable->AsString();
        EXPECT_EQ(c->CopyFromModel(k.model), k.copied);
        EXPECT_EQ(s->Codigo->AsInteger(), 21);
        EXPECT_EQ(s->CuentaContable->AsString(), account);
        EXPECT_EQ(s->Nombre->AsString(), k.copied ? QStringLiteral("Modelo SA") : QString());
        EXPECT_EQ(s->FormaPago->AsString(), k.copied ? QStringLiteral("TRANSF") : QStringLiteral("CONTADO"));
        if (k.copied) {
            EXPECT_EQ(s->NombreFiscal->AsString(), QStringLiteral("Modelo Sociedad Anónima"));
            EXPECT_EQ(s->FechaAlta->AsDateTime().date(), QDate::currentDate());
        }
        s->Cancel();
    }
    // Not inserting: nothing is copied.
    s->SelectByPK(9);
    // Model 9 exists and was copied a moment ago, so the false here comes from the state of the
    // component.
    EXPECT_FALSE(c->CopyFromModel(9));
}

// A read-only user's edit, insert and delete change nothing, silently.
TEST_F(SupplierCardTest, ReadOnlyUserChangesNothing)
{
    writeSuppliers(1, 1);
    test::writeSupplierCounter(*s_db, QStringLiteral("1"));
    TdcProveedores *s = card(true)->Suppliers();
    s->SelectByPK(1);
    // No answers are scripted: the object is there to record boxes, and the list must be empty at
    // the end.
    TfwScriptedMessages boxes;
    // Each step is refused with an EAbort, the exception that ends an action without a message.
    // Append has to be refused before a number is taken, or the counter below would read 2.
    const std::function<void()> steps[] = {[s] { s->Edit(); }, [s] { s->Append(); }, [s] { s->Delete(); }};
    for (const auto &step : steps)
        EXPECT_THROW(step(), EAbort);
    EXPECT_TRUE(boxes.messages.isEmpty());
    EXPECT_EQ(s->State(), dataset::DataSetState::Browse);
    EXPECT_EQ(lastUsed(), QStringLiteral("1"));
    EXPECT_FALSE(test::readSupplierRow(*s_db, 1).isEmpty());
}

// After a save the ledger account carries the supplier's values, the names
// standing in for each other when one is blank.
TEST_F(SupplierCardTest, LedgerAccountFollowsTheSave)
{
    test::writeSupplierCounter(*s_db, QStringLiteral("0"));
    // The second false keeps the card's own AccountSync, so the save really writes to LDGCuentas.
    TdcProveedores *s = card(false, false)->Suppliers();
    // With both names filled in, the account's title takes the fiscal name and its commercial name
    // takes Nombre. With Nombre alone, that one text goes into both columns.
    const struct {
        const char *name;
        const char *fiscalName;
        const char *title;
        const char *commercial;
    } cases[] = {
        {"Ferreteria Lopez", "", "Ferreteria Lopez", "Ferreteria Lopez"},
        {"", "Lopez e Hijos SL", "Lopez e Hijos SL", "Lopez e Hijos SL"},
        {"Ferreteria", "Lopez e Hijos SL", "Lopez e Hijos SL", "Ferreteria"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.title);
        TfwScriptedMessages boxes;
        boxes.answer(TfwScriptedMessages::result(mrOk)); // "Esta sin rellenar" on a blank name
        s->Append();
        const int code = s->Codigo->AsInteger();
        s->Nombre->setAsString(QString::fromLatin1(k.name));
        s->NombreFiscal->setAsString(QString::fromLatin1(k.fiscalName));
        s->TipoNIF->setAsInteger(1);
        s->NIF->setAsString(QStringLiteral("B12345674"));
        s->Poblacion->setAsString(QStringLiteral("Vic"));
        s->Telefono1->setAsString(QStringLiteral("938000000"));
        s->RegimenIVA->setAsInteger(1);
        if (*k.name == 0) {
            // The column is required: a blank name is still refused by the data set.
            EXPECT_ANY_THROW(s->Post());
            s->Nombre->setAsString(QStringLiteral(" "));
            s->Cancel();
            continue;
        }
        s->Post();
        const QString account = s->CuentaContable->AsString();
        // Looked up by the account that the saved supplier carries, which is what links the two
        // records; gestioncodigo holds the way back, the supplier's code.
        const QVariantMap row = test::readLedgerAccountRow(*s_db, account);
        ASSERT_FALSE(row.isEmpty()) << account.toStdString();
        EXPECT_EQ(row.value(QStringLiteral("titulo")).toString(), QString::fromLatin1(k.title));
        EXPECT_EQ(row.value(QStringLiteral("nombrecomercial")).toString(), QString::fromLatin1(k.commercial));
        EXPECT_EQ(row.value(QStringLiteral("gestionficha")).toInt(), 2);
        EXPECT_EQ(row.value(QStringLiteral("gestioncodigo")).toInt(), code);
        EXPECT_EQ(row.value(QStringLiteral("nif")).toString(), QStringLiteral("B12345674"));
        EXPECT_EQ(row.value(QStringLiteral("poblacion")).toString(), QStringLiteral("Vic"));
        EXPECT_EQ(row.value(QStringLiteral("telefono1")).toString(), QStringLiteral("938000000"));
    }
}

// Sessions creating suppliers at once, each on its own connection: no code
// is issued twice and the counter ends at the highest one.
TEST_F(SupplierCardTest, SessionsCreatingSuppliersAtOnceGetDifferentCodes)
{
    // The counter is behind the data from the start: 4 and 5 are in use, so both sessions begin
    // with the case where it must jump past the highest code, and they do it at the same time.
    writeSuppliers(1, 5);
    test::writeSupplierCounter(*s_db, QStringLiteral("3"));
    constexpr int kSessions = 2;
    constexpr int kCodes = 12;
    // Taken on the main thread and passed to the sessions, which open their own connections from
    // it. A Qt database connection may be used only in the thread that created it, so s_db cannot
    // be shared with them.
    const TfwSessionValues values = Session().Snapshot();
    // Sized before the threads start and never resized. Each thread writes to its own index alone,
    // so these need no lock.
    std::vector<QList<int>> codes(kSessions);
    std::vector<QString> errors(kSessions);
    std::atomic<int> ready {0};
    std::vector<std::thread> sessions;
    for (int n = 0; n < kSessions; ++n) {
        // n is captured by value because the loop changes it while threads are running. The rest
        // is captured by reference and stays alive until the joins below.
        sessions.emplace_back([n, &values, &codes, &errors, &ready] {
            try {
                TfwConnection connection(values);
                connection.Open();
                TMasterCodeCounter counter(nullptr, &connection, 1, QStringLiteral("Proveedores"), SuppliersCounterCode,
                    [] { return kToday; });
                // A starting line: each session waits until all have a connection open. Without it
                // the first could take its twelve codes before the second was connected, and
                // nothing would compete.
                ++ready;
                while (ready < kSessions)
                    QThread::msleep(1);
                for (int i = 0; i < kCodes; ++i) {
                    codes[n] << counter.Take();
                    // Settling with the code just taken marks the number as used, as a save under
                    // the proposed code does, so it is not given back.
                    counter.Settle(codes[n].last());
                }
            } catch (const std::exception &e) {
                // An exception that leaves a thread's function ends the whole process, so the text
                // is kept here and checked after the join.
                errors[n] = QString::fromUtf8(e.what());
                // A session that failed to connect counts as ready too, or the other would wait
                // forever. If it had already been counted, the total goes past kSessions, which
                // the waiting loop's "less than" also accepts.
                ++ready;
            }
        });
    }
    for (std::thread &t : sessions)
        t.join();
    std::set<int> all;
    for (int n = 0; n < kSessions; ++n) {
        EXPECT_EQ(errors[n], QString()) << "session " << n;
        for (int code : codes[n]) {
            EXPECT_GT(code, 5);
            EXPECT_TRUE(all.insert(code).second) << "code " << code << " issued twice";
        }
    }
    // 2 sessions with 12 codes make 24. The total also shows a session that stopped early, which
    // the check for repeated codes would not notice.
    EXPECT_EQ(int(all.size()), kSessions * kCodes);
    EXPECT_EQ(lastUsed(), QString::number(*all.rbegin()));
}

} // namespace
} // namespace talvo::purchases

namespace talvo::purchases {
namespace {

// The simple search's condition run on PostgreSQL through the dialect layer.
class SupplierSearchTest : public test::DataConnectionTest<SupplierSearchTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("purchases_supplier_search")); }
    void SetUp() override
    {
        test::DataConnectionTest<SupplierSearchTest>::SetUp();
        test::writeCompany(*s_db, test::FxMasterCompany());
        test::deleteSuppliers(*s_db);
        // Columns not named in a row stay empty, so a match can be traced to the column that holds
        // the text: the town is set on 2 alone, the NIF and phone on 3, the fiscal name and alias
        // on 12.
        const struct {
            int code;
            const char *name;
            test::FxSupplierSearch search;
        } rows[] = {
            {1, "PEÑA HERMANOS SA", {}},
            {2, "Talleres O'Neil", {.town = QStringLiteral("Girona")}},
            {3, "Suministros Vic", {.nif = QStringLiteral("B1234567"), .phone1 = QStringLiteral("938123456")}},
            {12, "Pinturas Lopez", {.fiscalName = QStringLiteral("Lopez y Peña"), .alias = QStringLiteral("PL")}},
        };
        for (const auto &r : rows) {
            test::FxSupplier supplier;
            supplier.code = r.code;
            supplier.name = QString::fromUtf8(r.name);
            test::writeSupplier(*s_db, supplier);
            // Comes after writeSupplier because it sets columns of a supplier row that must
            // already exist.
            test::setSupplierSearchColumns(*s_db, r.code, r.search);
        }
    }
    // The condition is placed straight after an AND, so it must be complete in itself. A blank
    // text gives an empty condition, which would leave the AND dangling; the test therefore checks
    // that case on the string and does not run it here.
    QList<int> found(const QString &text)
    {
        QList<int> codes;
        QSqlQuery q
            = m_conn->ADOConnection().exec(QStringLiteral("SELECT Codigo FROM Proveedores WHERE Empresa = 1 AND ")
                + SupplierSearchCondition(text) + QStringLiteral(" ORDER BY Codigo"));
        while (q.next())
            codes << q.value(0).toInt();
        return codes;
    }
};

TEST_F(SupplierSearchTest, SimpleTextsFindByTheirColumns)
{
    // Supplier 3 has a 1 in both its NIF and its phone, yet "1" finds only codes 1 and 12, because
    // those columns are left out for short texts. "9381234" has seven characters and matches part
    // of 938123456. In "P*L" the asterisk stands for any run of characters, as between the P of
    // Pinturas and the L of Lopez.
    const struct {
        const char *text;
        QList<int> codes;
    } cases[] = {
        {"peña s", {1}}, // both words in order, any case
        {"peña", {1, 12}}, // the fiscal name too
        {"O'Neil", {2}}, // a quote is a character like any other
        {"gIRONA", {2}}, // the town
        {"B1234567", {3}}, // longer than 6: the tax identifier
        {"9381234", {3}}, // and the phones
        {"B12345", {}}, // 6 characters: not the tax identifier
        {"1", {1, 12}}, // the code's digits
        {"P*L", {12}},
        {"x' OR 1=1 --", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(found(QString::fromUtf8(c.text)), c.codes);
    }
    EXPECT_EQ(SupplierSearchCondition(QStringLiteral("   ")), QString());
    // Typed text never closes the literal: the statement stays one condition.
    EXPECT_EQ(found(QStringLiteral("'; DELETE FROM Proveedores; --")), QList<int>());
    // The four rows from SetUp are still there, so the DELETE was searched for as text and not
    // executed.
    EXPECT_EQ(test::countCompanyRows(*s_db, QStringLiteral("Proveedores")), 4);
}

} // namespace
} // namespace talvo::purchases
