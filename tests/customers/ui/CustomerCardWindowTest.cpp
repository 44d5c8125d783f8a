// The customer card offscreen at 1280x800 on a database of its own.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>

#include "customers/CustomerCard.h"
#include "framework/data/fwRegist.h"
#include "framework/util/fwExecut.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/ProgramStart.h"
#include "customers/ui/CustomerWindows.h"
#include "customers/ui/kvVE002.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/ui/fwLookUpListPopup.h"
#include "masterdata/MasterDataServices.h"
#include "masterdata/ui/CommercialLookups.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/DataSheetTestSupport.h"
#include "tests/framework/forms/ui/StandardCardChecks.h"
#include "tests/support/CustomerCardBuilders.h"

namespace talvo::customers {
namespace {

// Drives the customer card as a user would: new customers, typed codes, menus, the shop link and
// the payment list. SetUp writes customers 1 to 5 and leaves the code counter at 3, openCard()
// opens customer 3 unless told otherwise, and closeCard() drops open changes and frees the window.
// Results are read both from the card's fields and from the tables. Company settings, the day's
// date and the desktop are shared by the whole program, so what a test replaces has to be put
// back.
class CustomerCardWindowTest
    : public test::AreaWindowTest<CustomerCardWindowTest, talvo::customers::RegisterCustomerWindows> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("customers_card_ui")); }
    void SetUp() override
    {
        AreaWindowTest::SetUp();
        test::FxMasterCompany company;
        // CONTADO is the payment method a new customer is expected to start with.
        company.parameters = {QStringLiteral("AlmacenCentral=Central"), QStringLiteral("FormaPagoContado=CONTADO")};
        test::writeCompany(*s_db, company);
        // The parameters were just written to the table, so they are loaded again before a card
        // reads them.
        ReloadCompanySettings(m_conn.get());
        // A fixed day, so that nothing the card derives from today changes with the calendar.
        MasterDataServices::Replace(
            &TMasterDataServices::customerToday, [] { return QDate(2024, 6, 10); }, "customerToday");
        test::deleteCustomers(*s_db);
        for (int code = 1; code <= 5; ++code) {
            test::FxMasterCustomer customer;
            customer.code = code;
            customer.name = QStringLiteral("Cliente ") + QString::number(code);
            test::writeCustomer(*s_db, customer);
        }
        // The counter lags behind on purpose: 4 and 5 are already taken, so the next free code is
        // 6 and not the counter plus one.
        test::writeCustomerCounter(*s_db, QStringLiteral("3"));
    }
    void TearDown() override
    {
        // An empty function takes the fixed date out again. Otherwise it would stay for whatever
        // runs next in the same program.
        MasterDataServices::Replace(&TMasterDataServices::customerToday, {}, "customerToday");
        AreaWindowTest::TearDown();
    }
    TkvVE002 *openCard(const QVariant &key = 3) { return open<TkvVE002>(QStringLiteral("TkvVE002"), key); }
    void closeCard(TkvVE002 *card)
    {
        // Dropped first, so that a card left in edit has nothing to ask about when it is freed.
        card->CancelChanges();
        card->Free();
        test::settle();
    }
    QString lastUsed() { return test::customerCounterLastUsed(*s_db); }
};

// "Nuevo" proposes the next free code and the counter keeps it when the
// customer is saved under it; a cancelled new customer gives it back.
TEST_F(CustomerCardWindowTest, NewCustomerProposesTheCodeSavesAndGivesItBack)
{
    TkvVE002 *card = openCard();
    TdcClientes *k = card->Customers();
    EXPECT_EQ(k->Codigo->AsInteger(), 3);
    EXPECT_EQ(card->ModuleCaption(), QStringLiteral("Cliente"));
    // The common checks for cards return their findings as text, so a failure lists them all at
    // once.
    const QStringList faults = test::StandardCardFaults(*card);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    // A code can be assigned only while the customer is new: off here, on after AppendMainRecord()
    // and off again once saved.
    EXPECT_FALSE(card->AutomaticCodeAction()->isEnabled());

    card->AppendMainRecord();
    EXPECT_EQ(k->Codigo->AsInteger(), 6);
    // The counter already reads 6 before anything is saved, which keeps the code from being
    // proposed a second time.
    EXPECT_EQ(lastUsed(), QStringLiteral("6"));
    EXPECT_EQ(k->FormaPago->AsString(), QStringLiteral("CONTADO"));
    EXPECT_TRUE(card->AutomaticCodeAction()->isEnabled());
    EXPECT_TRUE(card->CopyModelAction()->isEnabled());
    k->Nombre->setAsString(QStringLiteral("Nuevo cliente"));
    k->NIF->setAsString(QStringLiteral("B12345674"));
    card->SaveChanges();
    test::settle();
    // Each box is reported with its own text, which says more than a failed count would.
    for (const TfwMessageRequest &m : boxes.messages)
        ADD_FAILURE() << m.text.toStdString();
    const QVariantMap saved = test::readCustomerRow(*s_db, 6);
    EXPECT_EQ(saved.value(QStringLiteral("nombre")).toString(), QStringLiteral("Nuevo cliente"));
    // The account ends in the customer's code, filled with zeros to eight digits: 43 and 000006.
    EXPECT_EQ(saved.value(QStringLiteral("cuentacontable")).toString(), QStringLiteral("43000006"));
    // The ledger's synchroniser made the customer's account.
    const QVariantMap account = test::readLedgerAccountRow(*s_db, QStringLiteral("43000006"));
    EXPECT_EQ(account.value(QStringLiteral("titulo")).toString(), QStringLiteral("Nuevo cliente"));
    EXPECT_EQ(account.value(QStringLiteral("nif")).toString(), QStringLiteral("B12345674"));
    EXPECT_EQ(lastUsed(), QStringLiteral("6"));
    EXPECT_FALSE(card->AutomaticCodeAction()->isEnabled());

    card->AppendMainRecord();
    EXPECT_EQ(k->Codigo->AsInteger(), 7);
    card->CancelChanges();
    test::settle();
    // Proposing 7 had moved the counter on; the cancel brings it back to 6, so no gap is left in
    // the codes.
    EXPECT_EQ(lastUsed(), QStringLiteral("6"));
    EXPECT_TRUE(test::readCustomerRow(*s_db, 7).isEmpty());
    EXPECT_TRUE(boxes.messages.isEmpty());
    closeCard(card);
}

// Typing the code of another customer on the card shows that customer; an
// unknown one warns and the card stays on its row.
TEST_F(CustomerCardWindowTest, TypedCodeJumpsAndNeverRenumbers)
{
    TkvVE002 *card = openCard();
    TdcClientes *k = card->Customers();
    k->Edit();
    // Typing a code looks for that customer and does not change the key. The jump has taken place
    // only after settle(), and the card is then browsing, with the edit dropped.
    k->Codigo->setAsInteger(5);
    test::settle();
    EXPECT_EQ(k->Codigo->AsInteger(), 5);
    EXPECT_EQ(k->State(), dataset::DataSetState::Browse);
    k->Edit();
    // No customer 99 exists: one message, and the field goes back to 5.
    k->Codigo->setAsInteger(99);
    test::settle();
    EXPECT_EQ(k->Codigo->AsInteger(), 5);
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages[0].text, QStringLiteral("Codigo Inexistente: 99"));
    // Customer 5 is still there and 99 was not created, so neither typed code reached the table as
    // a new key.
    EXPECT_FALSE(test::readCustomerRow(*s_db, 5).isEmpty());
    EXPECT_TRUE(test::readCustomerRow(*s_db, 99).isEmpty());
    closeCard(card);
}

// A "Lectura" user changes nothing and is told nothing; the credit limit
// stays read-only without the restricted-area right; without the tax area's
// check the NIF has no button.
TEST_F(CustomerCardWindowTest, ReadOnlyUserChangesNothingSilently)
{
    UserSessionRights rights;
    rights.customerPermission = 1;
    // The rights must be in place before the card opens, since it sets up its fields and buttons
    // from them.
    State().SetUserRights(rights);
    TkvVE002 *card = openCard();
    TdcClientes *k = card->Customers();
    EXPECT_TRUE(card->ReadOnly());
    // Four ways to start a change, through the dataset and through the card. Each may do nothing
    // or stop with the silent EAbort; another exception would fail the test. Either way the card
    // must be browsing afterwards.
    for (const auto &change : std::initializer_list<std::function<void()>> {
             [k] { k->Edit(); }, [card] { card->AppendMainRecord(); }, [k] { k->Append(); }, [k] { k->Delete(); }}) {
        try {
            change();
        } catch (const EAbort &) {
        }
        test::settle();
        EXPECT_EQ(k->State(), dataset::DataSetState::Browse);
    }
    EXPECT_EQ(k->Codigo->AsInteger(), 3);
    EXPECT_FALSE(test::readCustomerRow(*s_db, 3).isEmpty());
    // The counter did not move, so the refused "Nuevo" did not take a code either.
    EXPECT_EQ(lastUsed(), QStringLiteral("3"));
    EXPECT_TRUE(boxes.messages.isEmpty());
    EXPECT_EQ(FieldAnnexOf(k->LimiteCredito)->EditRestriction, TfwEditRestriction::Never);
    // The button of the field exists only through its handler, so an empty function means no
    // button.
    EXPECT_FALSE(bool(FieldAnnexOf(k->NIF)->OnButtonClick));
    closeCard(card);
}

// The menus in order with the names stored layouts bind.
TEST_F(CustomerCardWindowTest, MenusAndTheirActionNames)
{
    TkvVE002 *card = openCard();
    // Turns a menu into a list of captions with '-' for a separator. A menu that is not found
    // gives a list of its own, so the comparison fails with a readable text instead of a crash.
    const auto captions = [card](const char *menuName) {
        QStringList out;
        auto *menu = card->findChild<QMenu *>(QString::fromLatin1(menuName));
        if (!menu)
            return QStringList {QStringLiteral("<no menu>")};
        for (QAction *a : menu->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    };
    EXPECT_EQ(captions("MenuAreaHistorico"),
        (QStringList {
            QStringLiteral("Consumo"), QStringLiteral("Ventas"), QStringLiteral("-"), QStringLiteral("Estadísticas")}));
    EXPECT_EQ(captions("MenuAreaAcciones"),
        (QStringList {QStringLiteral("Nuevo"), QStringLiteral("Asignar Código Automático"), QStringLiteral("-"),
            QStringLiteral("Copiar Modelo"), QStringLiteral("-"), QStringLiteral("Presupuesto Nuevo"),
            QStringLiteral("Pedido Nuevo"), QStringLiteral("Albarán Nuevo"), QStringLiteral("-"),
            QStringLiteral("Enviar EMail..."), QStringLiteral("Imprimir Etiqueta..."), QStringLiteral("-"),
            QStringLiteral("Imprimir Consentimiento RGPD...")}));
    // Captions are compared letter by letter, with accents and the trailing space of "Archivos
    // Vinculados ". A changed text in the menu has to be changed here too.
    EXPECT_EQ(captions("MenuAreaClientes"),
        (QStringList {QStringLiteral("Contactos"), QStringLiteral("Notas"), QStringLiteral("-"),
            QStringLiteral("Archivos Vinculados "), QStringLiteral("Vínculos"), QStringLiteral("-"),
            QStringLiteral("Direcciones Envió"), QStringLiteral("Domiciliaciones"), QStringLiteral("Direccion Postal"),
            QStringLiteral("-"), QStringLiteral("Extracto Contable"), QStringLiteral("-"), QStringLiteral("eCommerce"),
            QStringLiteral("-"), QStringLiteral("Descuentos por Categorías"),
            QStringLiteral("Precios/Dtos. por Producto"), QStringLiteral("-"), QStringLiteral("Máquina(s)"),
            QStringLiteral("Precios por Operación"), QStringLiteral("-"), QStringLiteral("CRM - Actividades")}));
    // Looked up by object name and not by caption, because stored layouts refer to the actions by
    // that name.
    for (const char *name :
        {"actHistoricoVentas", "actEditarNotas", "actEditarDirEnvio", "actEditarCtasPago", "actEnviarEMail"})
        EXPECT_NE(card->findChild<QAction *>(QString::fromLatin1(name)), nullptr) << name;
    closeCard(card);
}

// The web addresses the card would open.
class RecordingDesktop final : public TfwDesktop {
public:
    // Returns true as if a browser had opened, so the card goes on normally and nothing starts on
    // the machine.
    bool OpenUrl(const QUrl &url) override
    {
        opened << url.toString();
        return true;
    }
    QStringList opened;
};

// "eCommerce" follows the installation's link: the PrestaShop customer page
// only for a customer linked to the shop, the ylos page always.
TEST_F(CustomerCardWindowTest, ECommerceFollowsTheInstallationsLink)
{
    // Customer 3 is linked to the shop under 77 and customer 4 is not. The link case for 3 must
    // therefore carry 77 and not the customer's own code.
    test::setCustomerECommerceId(*s_db, 3, 77);
    RecordingDesktop desktop;
    // The desktop is a local object known to the whole program by pointer, so the previous one is
    // kept and set again before this function ends.
    TfwDesktop *previous = SetDesktop(&desktop);
    // The back office the e-commerce area publishes with its link settings.
    PublishCompanySettings([](TkvRegistroEmpresa &r) {
        r.PublishedSettings.insert(
            QStringLiteral("ylos.URLBackoffice"), QStringLiteral("https://ylos.example/admin.php?"));
    });
    // Without a setting the action is off. With PrestaShop it depends on the customer's link, and
    // with ylos the customer's own code is enough: customer 4 gives CODCLI=4.
    const struct {
        const char *setting;
        int customer;
        bool enabled;
        const char *opened; // the end of the address
    } cases[] = {
        {"", 3, false, nullptr},
        {"PrestaShop", 3, true, "?controller=AdminCustomers&id_customer=77&viewcustomer"},
        {"PrestaShop", 4, false, nullptr}, // not linked to the shop
        {"ylos", 4, true, "https://ylos.example/admin.php?msg=CustomerEdit&CODCLI=4"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " " + std::to_string(c.customer));
        // Written before the card is opened, because the action is already on or off when the card
        // first shows.
        TfwApplicationRegistry(InstallationKey())
            .WriteString(QStringLiteral("ECommerceLink"), QString::fromLatin1(c.setting));
        desktop.opened.clear();
        TkvVE002 *card = openCard(c.customer);
        EXPECT_EQ(card->ECommerceAction()->isEnabled(), c.enabled);
        if (c.enabled)
            card->ECommerceAction()->trigger();
        test::settle();
        if (c.opened) {
            ASSERT_EQ(desktop.opened.size(), 1);
            // Only the end is compared, as the cases give the shop's page without the address in
            // front of it.
            EXPECT_TRUE(desktop.opened[0].endsWith(QString::fromLatin1(c.opened))) << desktop.opened[0].toStdString();
        } else {
            EXPECT_TRUE(desktop.opened.isEmpty());
        }
        closeCard(card);
    }
    // An unlinked customer asked for its shop page stops with a message.
    TkvVE002 *card = openCard(4);
    TfwApplicationRegistry(InstallationKey())
        .WriteString(QStringLiteral("ECommerceLink"), QStringLiteral("PrestaShop"));
    try {
        card->OpenECommerce();
        ADD_FAILURE() << "no stop";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Cliente no vinculado con PrestaShop"));
    }
    closeCard(card);
    // The link setting and the published address outlive this test, so both are taken out again.
    TfwApplicationRegistry(InstallationKey()).WriteString(QStringLiteral("ECommerceLink"), QString());
    PublishCompanySettings(
        [](TkvRegistroEmpresa &r) { r.PublishedSettings.remove(QStringLiteral("ylos.URLBackoffice")); });
    SetDesktop(previous);
}

// Finds the card's edit by the field it is bound to, so the tests need no control names. Gives
// null when no edit shows the field.
layout::TfwDBEdit *cardEdit(TkvVE002 *card, const char *field)
{
    for (layout::TfwDBEdit *e : card->findChildren<layout::TfwDBEdit *>())
        if (e->DataField() == QLatin1String(field))
            return e;
    return nullptr;
}

// Sends a left press and release at a point of the widget. Qt's buttons() holds the state after
// the event, so the left button is in it for the press and missing for the release.
void sendClick(QWidget *w, const QPoint &at)
{
    for (const auto &[type, buttons] : {std::pair {QEvent::MouseButtonPress, Qt::MouseButtons(Qt::LeftButton)},
             std::pair {QEvent::MouseButtonRelease, Qt::MouseButtons(Qt::NoButton)}}) {
        QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }
}

// "Forma Pago" takes the payment method picked in its list, by a click and
// by the arrow keys and Return; Escape leaves it. The account code shows
// whole beside its button, and the card's title is no table name.
TEST_F(CustomerCardWindowTest, PaymentMethodListPicksAndTheAccountShowsWhole)
{
    // The list of payment methods comes from these lookups, so they are registered before the card
    // is opened.
    RegisterMasterDataLookups();
    // Replaces the company's payment methods, so that the list has exactly three rows and the
    // positions used below are known.
    s_db->exec(QStringLiteral("DELETE FROM FormasPago WHERE Empresa = 1; INSERT INTO FormasPago (Empresa, Codigo, "
                              "Descripcion) VALUES (1, 'CONTADO', 'Contado'), (1, 'GIRO30', 'Giro a 30 días'), "
                              "(1, 'GIRO60', 'Giro a 60 días')"));
    test::FxMasterCustomer customer;
    customer.code = 3;
    customer.name = QStringLiteral("Cliente 3");
    // An account of full length, needed for the width check at the end.
    customer.account = QStringLiteral("43000003");
    customer.nif = QStringLiteral("B12345674");
    test::writeCustomer(*s_db, customer);
    TkvVE002 *card = openCard();
    TdcClientes *k = card->Customers();
    layout::TfwDBEdit *payment = cardEdit(card, "FormaPago");
    ASSERT_NE(payment, nullptr);
    payment->setFocus();
    test::settle();

    // Alt and Down open the list; the plain arrow keys further down move within it.
    test::pressKey(payment, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(payment->DroppedDown());
    QTableView *rows = payment->LookupPopup()->View();
    ASSERT_EQ(rows->model()->rowCount(), 3);
    // Row 1 counts from zero and is GIRO30. The click goes to the viewport, because visualRect()
    // is given in its coordinates and it receives the mouse events of the view.
    sendClick(rows->viewport(), rows->visualRect(rows->model()->index(1, 0)).center());
    EXPECT_FALSE(payment->DroppedDown());
    EXPECT_EQ(k->FormaPago->AsString(), QStringLiteral("GIRO30"));

    // The list opens on the stored GIRO30, so one step down is GIRO60 and Return takes it.
    test::pressKey(payment, Qt::Key_Down, Qt::AltModifier);
    test::pressKey(payment, Qt::Key_Down);
    test::pressKey(payment, Qt::Key_Return);
    EXPECT_EQ(k->FormaPago->AsString(), QStringLiteral("GIRO60"));
    // The highlight moves up to GIRO30, but Escape closes the list without taking it and GIRO60
    // stays.
    test::pressKey(payment, Qt::Key_Down, Qt::AltModifier);
    test::pressKey(payment, Qt::Key_Up);
    test::pressKey(payment, Qt::Key_Escape);
    EXPECT_FALSE(payment->DroppedDown());
    EXPECT_EQ(k->FormaPago->AsString(), QStringLiteral("GIRO60"));
    card->SaveChanges();
    test::settle();
    EXPECT_EQ(test::readCustomerRow(*s_db, 3).value(QStringLiteral("formapago")).toString(), QStringLiteral("GIRO60"));

    layout::TfwDBEdit *account = cardEdit(card, "CuentaContable");
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->text(), QStringLiteral("43000003"));
    // The width left for text: the edit's width less its text margins, where the button sits, and
    // 4 more pixels. If the button were not counted in the margins, the code could run beneath it.
    const int room = account->width() - account->textMargins().left() - account->textMargins().right() - 4;
    EXPECT_LE(account->fontMetrics().horizontalAdvance(account->text()), room);
    auto *title = card->findChild<layout::TfwLabel *>(QStringLiteral("fwLabelTitle"));
    ASSERT_NE(title, nullptr);
    // The label must show the title itself. The component is created under a table name, which
    // must not appear here in its place.
    EXPECT_EQ(title->text(), QStringLiteral("Clientes"));
    EXPECT_TRUE(boxes.messages.isEmpty());
    closeCard(card);
}

} // namespace
} // namespace talvo::customers
