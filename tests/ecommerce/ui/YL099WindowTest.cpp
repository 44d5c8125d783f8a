// The link settings window on a database and the private shop server,
// offscreen with scripted message boxes and password entries.
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ecommerce/YlosConnection.h"
#include "ecommerce/ui/EcommerceArea.h"
#include "ecommerce/ui/kvYL099.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/util/fwExecut.h"
#include "masterdata/WebShopParams.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/StoreWindowSession.h"
#include "tests/support/shop/ShopServer.h"
#include "tests/support/shop/YlosSettingsBuilders.h"

namespace talvo::ecommerce {
namespace {

// The suite creates this database once, and fillConnection() enters the same name in the window,
// so a test that connects reaches a shop that exists.
const QString kShopDb = QStringLiteral("ventana");

// Drives the real window with both kinds of user input scripted: boxes collects the messages it
// shows, and the password prompt answers with whatever typed holds at that moment. A test sets
// typed first, acts on the window, then reads texts(), the stored rows or the published company
// settings.
class YL099WindowTest : public test::DataConnectionTest<YL099WindowTest> {
protected:
    // Runs once for the suite. The tests only connect to the shop database and write nothing to
    // it, so they can share it; the program's own settings are reset for each test in SetUp().
    static void SetUpTestSuite()
    {
        RegisterArea();
        OpenDatabase(QStringLiteral("ecommerce_yl099"));
        test::TShopServer::Instance().CreateShopDatabase(kShopDb);
    }
    // The stored link settings are emptied and the company rewritten before the session is made,
    // so a session never starts beside settings that an earlier test left in the table.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        DataConnectionTest::SetUp();
        test::clearYlosSettings(*s_db);
        test::writeCompany(*s_db, {});
        m_session = std::make_unique<test::TStoreWindowSession>(m_dir.path(), *s_db, m_conn.get());
        // The prompt is installed outside the fixture and captures this, so it must not outlive
        // the test; TearDown() takes it away. It notes each caption and returns typed, where an
        // empty optional means that the entry was cancelled.
        SetYlosPasswordPrompt([this](QWidget *, const QString &caption) -> std::optional<QString> {
            captions.append(caption);
            return typed;
        });
    }
    // Undoes SetUp() from the end: the prompt goes first because it points into this object, and
    // the session goes before the base class because it was given the raw pointer of m_conn.
    void TearDown() override
    {
        SetYlosPasswordPrompt({});
        ClearCompanySettings();
        m_session.reset();
        DataConnectionTest::TearDown();
    }
    TkvYL099 *open() { return test::OpenTestModule<TkvYL099>(QStringLiteral("TkvYL099")); }
    // Fills what a connection needs. The password goes through the prompt and not through
    // SetValue(), so typed must be set before EnterPassword() asks for it.
    void fillConnection(TkvYL099 *w, const QString &password)
    {
        w->Node(QStringLiteral("ConnectDatabase"))->SetValue(kShopDb);
        w->Node(QStringLiteral("ConnectHostName"))->SetValue(QStringLiteral("tienda.ejemplo:3306"));
        w->Node(QStringLiteral("ConnectUser"))->SetValue(QLatin1String(test::kShopUser));
        typed = password;
        w->EnterPassword();
    }
    // Gives the texts of all messages since the list was last cleared. Tests compare the whole
    // list, so an unexpected extra message fails them too; clear boxes.messages before a step that
    // is to be judged alone.
    QStringList texts() const
    {
        QStringList out;
        for (const TfwMessageRequest &m : boxes.messages)
            out << m.text;
        return out;
    }
    QString display(TkvYL099 *w, const char *name) const { return w->Node(QLatin1String(name))->GetDisplayText(); }

    TfwScriptedMessages boxes;
    QTemporaryDir m_dir;
    std::unique_ptr<test::TStoreWindowSession> m_session;
    // The next answer of the password prompt. It starts empty, so a test that asks for a password
    // without setting it behaves as if the user had cancelled.
    std::optional<QString> typed;
    QStringList captions;
};

TEST_F(YL099WindowTest, AFreshInstallationShowsTheDefaults)
{
    TkvYL099 *w = open();
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Paramétros Conexión con Ylos"));
    EXPECT_EQ(w->btnUser()->text(), QStringLiteral("Probar Conexión"));
    EXPECT_TRUE(w->btnUser()->isVisibleTo(w));
    const TYlosLinkSettings v = w->Values();
    EXPECT_EQ(v.PedidosSerieYlos, QStringLiteral("IN"));
    // The series is held as a number and displayed as a text: 9 shows as I, while the saving test
    // below shows 0 as an empty text.
    EXPECT_EQ(v.PedidosSerieTalvo, 9);
    EXPECT_EQ(display(w, "PedidosSerieTalvo"), QStringLiteral("I"));
    EXPECT_EQ(v.PedidosAlmacenTalvo, kvRegistroEmpresaActiva().AlmacenCentral);
    EXPECT_EQ((QStringList {v.TipoIVA_N, v.TipoIVA_R, v.TipoIVA_S, v.TipoIVA_E}),
        (QStringList {QStringLiteral("Normal"), QStringLiteral("Reducido"), QStringLiteral("SuperReducid"),
            QStringLiteral("Exento")}));
    EXPECT_TRUE(v.SincronizarCategoria && v.SincronizarTarifaCliente && v.TarifasYlosConIVAIncluido);
    EXPECT_FALSE(v.OnLineClientes || v.OnLineProductos);
    // A password that is not set shows as nothing. The mask appears only once there is one, so an
    // empty field and a filled one can be told apart.
    EXPECT_EQ(display(w, "ConnectPassword"), QString());
    EXPECT_EQ(w->Node(QStringLiteral("TarifaJ"))->GetCaption(), QStringLiteral("Tarifa J"));
    w->Free();
}

TEST_F(YL099WindowTest, TestingTheConnectionThreeWays)
{
    TkvYL099 *w = open();
    // Refused before trying while the database is not filled.
    w->btnUser()->click();
    test::settle();
    EXPECT_EQ(texts(), QStringList {YlosMissingConnectionFieldsText()});

    fillConnection(w, QLatin1String(test::kShopPassword));
    EXPECT_EQ(captions, QStringList {QStringLiteral("Introducir contraseña conexion BBDD ylos")});
    EXPECT_EQ(display(w, "ConnectPassword"), QStringLiteral("********"));
    // Drops the refusal from the first attempt; otherwise the list would hold two texts and the
    // comparison with the single success text would fail.
    boxes.messages.clear();
    w->btnUser()->click();
    test::settle();
    EXPECT_EQ(texts(), QStringList {YlosConnectionOkText()});

    fillConnection(w, QStringLiteral("equivocada"));
    boxes.messages.clear();
    w->btnUser()->click();
    test::settle();
    ASSERT_EQ(boxes.messages.size(), 1);
    // The server words this message itself and adds the user and host, so only its fixed beginning
    // is looked for.
    EXPECT_TRUE(boxes.messages.first().text.contains(QStringLiteral("Access denied for user")))
        << boxes.messages.first().text.toStdString();
    // The message reaches the screen, so it must not repeat the password that was typed.
    EXPECT_FALSE(boxes.messages.first().text.contains(QStringLiteral("equivocada")));
    // A cancelled entry keeps the password there was.
    typed.reset();
    w->EnterPassword();
    EXPECT_EQ(w->Values().ConnectPassword, QStringLiteral("equivocada"));
    EXPECT_TRUE(w->isVisible());
    w->Free();
}

TEST_F(YL099WindowTest, SavingEnciphersThePasswordAndPublishesTheSettings)
{
    TkvYL099 *w = open();
    fillConnection(w, QLatin1String(test::kShopPassword));
    // Zero is a real choice here and differs from the default of 9. If saving or loading took 0
    // for "not set", the checks below would see 9 again.
    w->Node(QStringLiteral("PedidosSerieTalvo"))->SetValue(0);
    w->Node(QStringLiteral("TarifaC"))->SetValue(QStringLiteral("T2"));
    w->Node(QStringLiteral("OnLineProductos"))->SetValue(1);
    // An accepted window may be deleted while events are settled, which would leave w dangling.
    // The QPointer turns null in that case, so the check below can accept either a deleted window
    // or a hidden one.
    QPointer<TkvYL099> alive(w);
    w->btnStartClick(w->btnOk());
    test::settle();
    EXPECT_EQ(texts(), (QStringList {WebShopKeyMadeNotice(QSettings().fileName()), WebShopChangeNotice()}));
    EXPECT_TRUE(alive.isNull() || !alive->isVisible());

    EXPECT_TRUE(test::storedYlosSetting(*s_db, QStringLiteral("ConnectPassword")).startsWith(QLatin1String("enc1:")));
    // Looks through all the stored rows and not just the password's own, so a clear copy under
    // another setting would be found as well.
    EXPECT_EQ(test::storedYlosRowsHolding(*s_db, QLatin1String(test::kShopPassword)), 0);
    EXPECT_EQ(test::storedYlosSetting(*s_db, QStringLiteral("PedidosSerieTalvo")), QStringLiteral("0"));
    EXPECT_EQ(test::storedYlosSetting(*s_db, QStringLiteral("OnLineProductos")), QStringLiteral("1"));

    // The saving session uses them at once, the password in clear.
    const TYlosLinkSettings published = YlosLinkSettingsOf(kvRegistroEmpresaActiva());
    EXPECT_EQ(published.ConnectPassword, QLatin1String(test::kShopPassword));
    EXPECT_EQ(published.PedidosSerieTalvo, 0);
    EXPECT_EQ(published.Tarifa(QLatin1Char('C')), QStringLiteral("T2"));
    EXPECT_TRUE(published.OnLineProductos);
    // Connecting for real shows that the published password is the usable one, neither the mask
    // nor the enciphered text.
    TYlosConnection fromSession(published);
    EXPECT_NO_THROW(fromSession.Connect());

    // The next company open reads them back deciphered; the window shows the
    // password masked.
    ClearCompanySettings();
    // The published settings were dropped just before, so being equal to the earlier ones can only
    // come from the stored rows, deciphered on the way.
    ReloadCompanySettings(m_conn.get());
    EXPECT_EQ(YlosLinkSettingsOf(kvRegistroEmpresaActiva()), published);
    TkvYL099 *again = open();
    EXPECT_EQ(display(again, "ConnectPassword"), QStringLiteral("********"));
    EXPECT_EQ(display(again, "PedidosSerieTalvo"), QString());
    again->Free();
}

TEST_F(YL099WindowTest, AnOldClearPasswordAndTheSiteSettingsAreRead)
{
    // The rows are written directly and not through the window, so the password is stored without
    // the enc1: mark. Reading has to accept both forms.
    test::writeStoredYlosSetting(*s_db, QStringLiteral("ConnectDatabase"), kShopDb);
    test::writeStoredYlosSetting(*s_db, QStringLiteral("ConnectHostName"), QStringLiteral("tienda.ejemplo"));
    test::writeStoredYlosSetting(*s_db, QStringLiteral("ConnectUser"), QLatin1String(test::kShopUser));
    test::writeStoredYlosSetting(*s_db, QStringLiteral("ConnectPassword"), QLatin1String(test::kShopPassword));
    test::writeStoredYlosSetting(*s_db, QStringLiteral("StockYlosSinPendientes"), QStringLiteral("1"));
    test::writeStoredYlosSetting(*s_db, QStringLiteral("ClientesDominioEmail"), QStringLiteral("sinmail.ejemplo"));
    // SetUp() made the session before these rows existed, so they have to be loaded explicitly to
    // reach the active company.
    ReloadCompanySettings(m_conn.get());
    const TYlosLinkSettings session = YlosLinkSettingsOf(kvRegistroEmpresaActiva());
    EXPECT_TRUE(session.StockYlosSinPendientes);
    EXPECT_EQ(session.ClientesDominioEmail, QStringLiteral("sinmail.ejemplo"));
    TYlosConnection connection(session);
    EXPECT_NO_THROW(connection.Connect());

    // Saving keeps the site settings as they were and enciphers the password.
    TkvYL099 *w = open();
    w->btnStartClick(w->btnOk());
    test::settle();
    EXPECT_TRUE(test::storedYlosSetting(*s_db, QStringLiteral("ConnectPassword")).startsWith(QLatin1String("enc1:")));
    EXPECT_EQ(
        test::storedYlosSetting(*s_db, QStringLiteral("ClientesDominioEmail")), QStringLiteral("sinmail.ejemplo"));
    EXPECT_TRUE(YlosLinkSettingsOf(kvRegistroEmpresaActiva()).StockYlosSinPendientes);
}

TEST_F(YL099WindowTest, WithoutCategoryExchangeTheDefaultFamilyIsAsked)
{
    TkvYL099 *w = open();
    w->Node(QStringLiteral("SincronizarCategoria"))->SetValue(0);
    w->Node(QStringLiteral("FamiliaPorDefecto"))->SetValue(QStringLiteral("FAM"));
    // With the category exchange off, both the family and the subfamily are needed. Two spaces
    // count as empty, so FAM alone is not enough and the save is refused.
    w->Node(QStringLiteral("SubFamiliaPorDefecto"))->SetValue(QStringLiteral("  "));
    w->btnStartClick(w->btnOk());
    test::settle();
    EXPECT_EQ(texts(), QStringList {YlosDefaultCategoriesText()});
    EXPECT_TRUE(w->isVisible());
    // A null text means that there is no row at all, not a row with an empty value: the refusal
    // comes before this setting is written.
    EXPECT_TRUE(test::storedYlosSetting(*s_db, QStringLiteral("SincronizarCategoria")).isNull());
    w->Free();
}

TEST_F(YL099WindowTest, AnEmptyBackofficeAddressIsMadeFromTheHost)
{
    // Notes each address instead of opening a browser, and answers true so that the window takes
    // the opening as done.
    struct RecordedDesktop final : TfwDesktop {
        bool OpenUrl(const QUrl &url) override
        {
            opened.append(url.toString());
            return true;
        }
        QStringList opened;
    } desktop;
    TfwDesktop *previous = SetDesktop(&desktop);
    TkvYL099 *w = open();
    w->Node(QStringLiteral("ConnectHostName"))->SetValue(QStringLiteral("tienda.ejemplo"));
    w->OpenBackoffice();
    // The address made from the host is also kept in the window's field, so it would be part of a
    // later save.
    EXPECT_EQ(w->Values().URLBackoffice, QStringLiteral("http://tienda.ejemplo/backoffice/index.html?"));
    w->Node(QStringLiteral("URLBackoffice"))->SetValue(QStringLiteral("https://admin.ejemplo/panel"));
    w->OpenBackoffice();
    EXPECT_EQ(w->Values().URLBackoffice, QStringLiteral("https://admin.ejemplo/panel"));
    // The desktop lives on this test's stack, so the previous one must be back before the test
    // ends. Keep to EXPECT checks above this line: a failing ASSERT would return early and leave a
    // dangling pointer installed.
    SetDesktop(previous);
    EXPECT_EQ(desktop.opened,
        (QStringList {QStringLiteral("http://tienda.ejemplo/backoffice/index.html?"),
            QStringLiteral("https://admin.ejemplo/panel")}));
    w->Free();
}

} // namespace
} // namespace talvo::ecommerce
