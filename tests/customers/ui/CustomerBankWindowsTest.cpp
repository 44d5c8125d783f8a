// The bank accounts and ship-to addresses of a customer offscreen: the
// first row becomes the customer's default, the mandate reference given on
// printing, and the address search of one customer.
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include <memory>

#include "customers/ui/kvVE004.h"
#include "customers/ui/kvVE004B.h"
#include "customers/ui/kvVE005.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/util/fwClass.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/customers/ui/CustomerWindowTest.h"
#include "tests/support/CustomerBankBuilders.h"
#include "tests/support/DeferredSteps.h"

namespace talvo {
namespace {

// Computed once with python3-stdnum (stdnum.es.ccc.to_iban).
const QString kCaixaCcc = QStringLiteral("21000418450200051332");
// The same twenty digits behind ES91. The check number is 98 minus the remainder by 97 of the
// digits followed by 142800 (E, S and 00): the remainder is 7, which gives 91.
const QString kCaixaIban = QStringLiteral("ES9121000418450200051332");

// Opens the bank account and address windows of a customer, either from the customer card or on
// their own, and checks what reaches the tables. The difference between the two ways in is the
// component from card(): with it the window shares the card's customer and can set that customer's
// default, without it the default stays as it was. Questions are answered in advance through
// boxes.answer(), so the answer has to be queued before the call that asks.
class CustomerBankWindowsTest : public test::CustomerWindowTest<CustomerBankWindowsTest> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("customers_bank_ui")); }
    void SetUp() override
    {
        test::CustomerWindowTest<CustomerBankWindowsTest>::SetUp();
        s_db->clearTables({QStringLiteral("ClientesCtaPago"), QStringLiteral("ClientesDirEnvio")});
        // Two customers, so that tests can work on one and show that the other is kept apart.
        for (int code : {1, 2}) {
            test::FxMasterCustomer customer;
            customer.code = code;
            customer.name = QStringLiteral("Cliente %1").arg(code);
            test::writeCustomer(*s_db, customer);
        }
        // The bank on file for the account number used here; the first test expects its BIC in
        // Swift.
        test::writeBankBic(*s_db, {});
    }
    void TearDown() override
    {
        // The component works on the test's connection, so it goes before the base class tears
        // down. In tests that never called card() the pointer is null and the delete does nothing.
        delete m_card;
        m_card = nullptr;
        test::CustomerWindowTest<CustomerBankWindowsTest>::TearDown();
    }
    // The card's customer component, on customer 1.
    TdcClientes *card()
    {
        // Created without an owner, so the fixture must delete it. Call card() once per test: a
        // second call would overwrite the pointer to the first component.
        m_card = TfwDataComponent::Create<TdcClientes>(
            nullptr, QStringLiteral("Clientes"), m_conn.get(), SessionContext());
        // The windows opened from the card follow its current row, so it must stand on a customer
        // first.
        m_card->SelectByPK(1);
        return m_card;
    }

    TdcClientes *m_card = nullptr;
};

TEST_F(CustomerBankWindowsTest, TheFirstAccountFromTheCardBecomesTheDefaultTheSecondNot)
{
    auto *w = open<TkvVE005>(QStringLiteral("TkvVE005"), 1, card());
    EXPECT_TRUE(w->SharedMaster());
    EXPECT_EQ(w->windowTitle().contains(QStringLiteral("Domiciliaciones")), true) << w->windowTitle().toStdString();
    TdcClientesCtaPago *accounts = w->Accounts();
    for (const char *code : {"1", "2"}) {
        accounts->Append();
        accounts->Codigo->setAsString(QString::fromLatin1(code));
        // setText() goes the way of typed input: the twenty digits become the IBAN and the bank's
        // BIC is filled in.
        accounts->NumeroCuenta->setText(kCaixaCcc);
        EXPECT_EQ(accounts->NumeroCuenta->AsString(), kCaixaIban);
        EXPECT_EQ(accounts->Swift->AsString(), QStringLiteral("CAIXESBBXXX"));
        accounts->Post();
        test::settle();
        // Read after each of the two posts. The first makes account 1 the default and the second
        // must leave it so.
        EXPECT_EQ(test::customerDefaultAccount(*s_db, 1, 1), QStringLiteral("1")) << code;
    }
    EXPECT_EQ(test::customerAccountCodes(*s_db, 1, 1), (QStringList {"1", "2"}));
    // The test never sets the suffix, so "000" is what a new account gets by itself.
    EXPECT_EQ(test::customerAccountValue(*s_db, 1, 1, QStringLiteral("2"), QStringLiteral("SEPA_Sufijo")),
        QStringLiteral("000"));
    EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.texts().join('\n').toStdString();
    w->Free();
}

TEST_F(CustomerBankWindowsTest, AnAccountAddedOutsideTheCardLeavesTheDefaultAlone)
{
    auto *w = open<TkvVE005>(QStringLiteral("TkvVE005"), 2);
    // Opened by key alone there is no card to share, and the customer's default below is still
    // empty after the first account is saved.
    EXPECT_FALSE(w->SharedMaster());
    w->Accounts()->Append();
    w->Accounts()->Codigo->setAsString(QStringLiteral("1"));
    w->Accounts()->Post();
    EXPECT_EQ(test::customerAccountCodes(*s_db, 1, 2), QStringList {"1"});
    EXPECT_EQ(test::customerDefaultAccount(*s_db, 1, 2), QString());
    w->Free();
}

TEST_F(CustomerBankWindowsTest, PrintingGivesAReferenceFromTheCounterBeforeTheChecks)
{
    // Without a counter row the reference has to come from a counter that starts afresh.
    test::deleteMandateCounter(*s_db);
    // Signed before the SEPA rules: the reference is given, the letter is refused.
    test::writeCustomerAccount(*s_db, {.signature = QDate(2013, 1, 15)});
    auto *w = open<TkvVE005>(QStringLiteral("TkvVE005"), 1);

    // Answering No ends the printing quietly: no exception and no reference stored.
    boxes.answer(TfwScriptedMessages::result(mrNo));
    w->PrintMandate();
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages[0].text, QStringLiteral("¿Desea generar un número de referencia?"));
    EXPECT_EQ(test::customerAccountValue(*s_db, 1, 1, QStringLiteral("1"), QStringLiteral("SEPA_ReferenciaMandato")),
        QString());

    // With Yes the reference is stored first and the date is checked afterwards, so PrintMandate()
    // must end in EStop and still leave a reference behind.
    boxes.answer(TfwScriptedMessages::result(mrYes));
    try {
        w->PrintMandate();
        ADD_FAILURE() << "a mandate signed in 2013 must not print";
    } catch (const EStop &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Esta domiciliación es anterior")))
            << e.what();
    }
    // Read from the table and not from the window, which shows that the refusal did not take the
    // number back.
    const QString reference
        = test::customerAccountValue(*s_db, 1, 1, QStringLiteral("1"), QStringLiteral("SEPA_ReferenciaMandato"));
    EXPECT_EQ(reference.size(), 8) << reference.toStdString();
    // toLongLong() gives 0 for text that is not a number, so this also proves that the eight
    // characters are digits.
    EXPECT_GT(reference.toLongLong(), 0);
    w->Free();
}

TEST_F(CustomerBankWindowsTest, ABusinessMandateOpensItsOwnLetterWindowOnTheAccount)
{
    // The type picks the business letter, and the reference on file keeps the question about a new
    // number from coming up.
    test::writeCustomerAccount(*s_db, {.mandateType = 1, .reference = QStringLiteral("00000009")});
    auto *w = open<TkvVE005>(QStringLiteral("TkvVE005"), 1);

    // The letter window is modal: note what it shows, then close it.
    auto seen = std::make_shared<QStringList>();
    // The timer must be running before PrintMandate(), which does not return until the modal
    // letter window closes. The context owns the timer, and the list and the counter are shared
    // pointers, so the callback never refers to dead locals.
    const test::DeferredContext context = test::NewDeferredContext();
    auto *poll = new QTimer(context.get());
    auto ticks = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, context.get(), [seen, poll, ticks] {
        // Never wait for ever: after a generous while whatever is modal goes.
        if (++*ticks > 2400) {
            poll->stop();
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
            return;
        }
        // The letter window is created inside PrintMandate(), so the test has no pointer to it and
        // looks for a visible one among all the widgets.
        for (QWidget *widget : QApplication::allWidgets()) {
            auto *letter = qobject_cast<TfwModulePageReport *>(widget);
            if (!letter || !letter->isVisible())
                continue;
            // Stopped before the window is read and closed, so that another tick cannot note the
            // same window twice.
            poll->stop();
            *seen << QString::fromLatin1(letter->metaObject()->className()) << letter->windowTitle();
            TfwFieldFilters *presets = letter->GetPresetFilters();
            for (int i = 0; i < presets->Count(); ++i)
                *seen << presets->GetItem(i)->FieldName + u'=' + presets->GetItem(i)->Expression;
            letter->CloseModule();
            return;
        }
    });
    // At 50 ms a tick, the limit of 2400 ticks comes to two minutes.
    poll->start(50);
    w->PrintMandate();
    // Class name, title and two preset filters make four entries. Fewer means the letter window
    // was never found.
    ASSERT_GE(seen->size(), 4) << seen->join('|').toStdString();
    EXPECT_EQ(seen->value(0), QStringLiteral("talvo::TkvVE005SEPA_B2B"));
    EXPECT_TRUE(seen->value(1).contains(QStringLiteral("Impresión Mandato SEPA B2B"))) << seen->value(1).toStdString();
    EXPECT_EQ(seen->mid(2), (QStringList {"Cliente=1", "Codigo=1"}));
    EXPECT_TRUE(boxes.messages.isEmpty()) << "a reference is there: nothing asked";
    w->Free();
}

TEST_F(CustomerBankWindowsTest, TheFirstAddressFromTheCardBecomesTheDefaultAndANamelessOneAsks)
{
    auto *w = open<TkvVE004>(QStringLiteral("TkvVE004"), 1, card());
    TdcClientesDirEnvio *addresses = w->Addresses();
    EXPECT_TRUE(addresses->SyncToECommerce);

    addresses->Append();
    addresses->Codigo->setAsString(QStringLiteral("A"));
    addresses->Nombre->setAsString(QStringLiteral("Almacen"));
    addresses->Post();
    test::settle();
    EXPECT_EQ(test::customerDefaultShipTo(*s_db, 1, 1), QStringLiteral("A"));

    // No name: asked, Cancel keeps the row unsaved, OK saves it.
    addresses->Append();
    addresses->Codigo->setAsString(QStringLiteral("B"));
    // Escape makes Post() throw and leaves the row in the dataset unsaved. The second Post() below
    // therefore saves the same row, without typing it again.
    boxes.answer(TfwScriptedMessages::escape());
    EXPECT_ANY_THROW(addresses->Post());
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_TRUE(boxes.messages[0].text.endsWith(QStringLiteral("Esta sin rellenar")))
        << boxes.messages[0].text.toStdString();
    EXPECT_EQ(test::customerShipToCodes(*s_db, 1, 1), QStringList {"A"});
    boxes.answer(TfwScriptedMessages::enter());
    addresses->Post();
    test::settle();
    EXPECT_EQ(test::customerShipToCodes(*s_db, 1, 1), (QStringList {"A", "B"}));
    EXPECT_EQ(test::customerDefaultShipTo(*s_db, 1, 1), QStringLiteral("A")) << "the second one leaves it";
    w->Free();
}

// The third phone's kind is picked from the same popup as on the customer
// card: the thirteen kinds, the stored one ticked, a choice stored in the row.
TEST_F(CustomerBankWindowsTest, TheThirdPhonesKindComesFromItsPopup)
{
    auto *w = open<TkvVE004>(QStringLiteral("TkvVE004"), 1, card());
    TdcClientesDirEnvio *addresses = w->Addresses();
    addresses->Append();
    addresses->Codigo->setAsString(QStringLiteral("A"));
    addresses->Nombre->setAsString(QStringLiteral("Almacen"));
    addresses->Post();
    // The popup hangs on the field's annex and not on the window, so it is reached through the
    // field.
    TfwFieldAnnex *annex = FieldAnnexOf(addresses->Telefono3);
    ASSERT_NE(annex, nullptr);
    ASSERT_NE(annex->PopupMenu, nullptr);
    auto *menu = qobject_cast<QMenu *>(annex->PopupMenu);
    ASSERT_NE(menu, nullptr);
    const QList<QAction *> items = menu->actions();
    ASSERT_EQ(items.size(), 13);
    EXPECT_EQ(items.first()->objectName(), QStringLiteral("T0"));
    EXPECT_EQ(items.last()->objectName(), QStringLiteral("T12"));
    // The ticks are set when the menu is about to show. Emitting the signal does that without
    // opening a menu, which would wait for a user.
    emit menu->aboutToShow();
    EXPECT_TRUE(items[6]->isChecked()) << "a new address is a mobile";
    // The position in the menu is the stored kind: T0 to T12 are entries 0 to 12, so entry 3
    // stores 3. The address was already posted, and the choice alone puts it back into edit.
    items[3]->trigger();
    EXPECT_EQ(addresses->TTelefono3->AsInteger(), 3);
    addresses->Post();
    emit menu->aboutToShow();
    EXPECT_TRUE(items[3]->isChecked());
    EXPECT_FALSE(items[6]->isChecked());
    w->Free();
}

TEST_F(CustomerBankWindowsTest, EdiCodesMustBeEan13OrConfirmed)
{
    auto *w = open<TkvVE004>(QStringLiteral("TkvVE004"), 1);
    TdcClientesDirEnvio *addresses = w->Addresses();
    addresses->Append();
    // The check digit fits: 8+1+3+5+7+9 is 33, three times 4+2+4+6+8+0 is 72, together 105, and 5
    // is missing to 110. The same code ending in 0 is therefore wrong and asks.
    addresses->EDI_Pide->setText(QStringLiteral("8412345678905"));
    EXPECT_EQ(addresses->EDI_Pide->AsString(), QStringLiteral("8412345678905"));
    EXPECT_TRUE(boxes.messages.isEmpty());
    // Escape refuses the code: setText() throws and the field stays empty. With Enter, further
    // down, the same wrong code is kept.
    boxes.answer(TfwScriptedMessages::escape());
    EXPECT_ANY_THROW(addresses->EDI_Recibe->setText(QStringLiteral("8412345678900")));
    EXPECT_TRUE(addresses->EDI_Recibe->AsString().isEmpty());
    boxes.answer(TfwScriptedMessages::enter());
    addresses->EDI_Factura->setText(QStringLiteral("8412345678900"));
    EXPECT_EQ(addresses->EDI_Factura->AsString(), QStringLiteral("8412345678900"));
    // Two boxes for three codes, as the correct one asked nothing.
    EXPECT_EQ(boxes.messages.size(), 2);
    addresses->Cancel();
    w->Free();
}

TEST_F(CustomerBankWindowsTest, TheAddressSearchKeepsToTheCustomerOfTheKey)
{
    test::writeShipTo(*s_db, {.code = QStringLiteral("10"), .name = QStringLiteral("Almacen Norte")});
    test::writeShipTo(*s_db, {.code = QStringLiteral("11"), .name = QStringLiteral("Tienda Sur")});
    test::writeShipTo(
        *s_db, {.code = QStringLiteral("20"), .name = QStringLiteral("Oficina"), .town = QStringLiteral("Norte Alto")});
    // The same name as address 10 but of customer 2: a search that forgot the customer would find
    // both.
    test::writeShipTo(*s_db, {.customer = 2, .code = QStringLiteral("12"), .name = QStringLiteral("Almacen Norte")});

    auto *w = open<TkvVE004B>(QStringLiteral("TkvVE004B"), 1);
    EXPECT_EQ(w->Customer(), 1);
    // Types the text, searches and returns the codes in the order found. No result set counts as
    // nothing found.
    const auto codes = [w](const QString &text) {
        w->SearchEdit()->setText(text);
        w->Search();
        test::settle();
        QStringList out;
        dataset::DataSet *rows = w->Result();
        if (rows)
            for (rows->First(); !rows->Eof(); rows->Next())
                out << rows->FieldByName(QStringLiteral("Codigo"))->AsString();
        return out;
    };
    EXPECT_EQ(codes(QString()), (QStringList {"10", "11", "20"})) << "everything of customer 1 only";
    // A number is matched with the start of the code: 10 and 11 begin with 1, 20 does not.
    EXPECT_EQ(codes(QStringLiteral("1")), (QStringList {"10", "11"}));
    EXPECT_EQ(codes(QStringLiteral("almacen norte")), QStringList {"10"});
    // One word is enough and case does not matter. It is found in the name of address 10 and in
    // the town of address 20.
    EXPECT_EQ(codes(QStringLiteral("norte")), (QStringList {"10", "20"}));
    EXPECT_EQ(codes(QStringLiteral("12")), QStringList()) << "customer 2's address is never found";

    // Leaves address 11 as the only row, so AcceptRow() has just one code to hand back through the
    // link.
    codes(QStringLiteral("tienda"));
    w->AcceptRow();
    EXPECT_EQ(w->Link()->ResultValue.toString(), QStringLiteral("11"));
    test::settle();
}

} // namespace
} // namespace talvo
