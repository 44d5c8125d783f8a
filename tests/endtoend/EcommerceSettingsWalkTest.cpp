// The shop link's settings walked from the menu of a new installation at
// 1280x800: "Parámetros" of "eCommerce - ylos" opened behind the
// administrator's password, the connection to the private shop server
// typed (the password in the program's password dialog), "Probar Conexión"
// telling the connection made, and "Aceptar" storing the settings for the
// whole installation with the password enciphered.
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ecommerce/YlosConnection.h"
#include "ecommerce/ui/kvYL099.h"
#include "shell/ui/TfrmPassword.h"
#include "tests/endtoend/ShopWalk.h"
#include "tests/endtoend/RestrictedAreaPassword.h"
#include "tests/support/ScopedSettings.h"
#include "tests/support/shop/ShopServer.h"
#include "tests/support/shop/YlosSettingsBuilders.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

using ecommerce::TkvYL099;

const QString kWalkShopDb = QStringLiteral("tienda_paseo");

class EcommerceSettingsWalkTest : public ShopWalkTest {
protected:
    static void SetUpTestSuite()
    {
        ShopWalkTest::SetUpTestSuite();
        test::TShopServer::Instance().CreateShopDatabase(kWalkShopDb);
    }
    void SetUp() override
    {
        ShopWalkTest::SetUp();
        // The password dialog gets the password typed and accepted once it shows.
        m_passwordTyping.setInterval(20);
        QObject::connect(&m_passwordTyping, &QTimer::timeout, [this] { typePassword(); });
    }
    void typePassword()
    {
        auto *dialog = qobject_cast<TfrmPassword *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        m_passwordTyping.stop();
        m_passwordCaption = dialog->windowTitle();
        QTest::keyClicks(dialog->NewEdit(), QLatin1String(test::kShopPassword));
        if (dialog->ConfirmEdit()->isVisible())
            QTest::keyClicks(dialog->ConfirmEdit(), QLatin1String(test::kShopPassword));
        for (QPushButton *b : dialog->findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("Aceptar")) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        QTest::keyClick(dialog->NewEdit(), Qt::Key_Return);
    }
    QStringList told()
    {
        QStringList texts;
        for (const TfwMessageRequest &box : newBoxes())
            texts << box.text;
        return texts;
    }

    // The key that enciphers the password is made in the user's settings.
    QTemporaryDir m_settingsDir;
    test::ScopedSettingsFolder m_settings {m_settingsDir.path()};
    QTimer m_passwordTyping;
    QString m_passwordCaption;
    // The entry is restricted: the administrator's password typed and accepted.
    TypedRestrictedAreaPassword m_restricted {[this] { return m_form.autoNewPassword; }};
};

TEST_F(EcommerceSettingsWalkTest, TheConnectionIsTestedAndStoredFromTheMenu)
{
    auto *w = fromMenu<TkvYL099>(QStringLiteral("YL099"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Paramétros Conexión con Ylos"));
    EXPECT_EQ(m_restricted.Asked(), 1);
    newBoxes();
    TfwCustomDataSheet *sheet = w->DataSheet();
    ASSERT_TRUE(test::typeIntoSheet(sheet, QStringLiteral("Base de Datos"), kWalkShopDb));
    ASSERT_TRUE(test::typeIntoSheet(sheet, QStringLiteral("Nombre Host"), QStringLiteral("tienda")));
    ASSERT_TRUE(test::typeIntoSheet(sheet, QStringLiteral("Usuario"), QLatin1String(test::kShopUser)));
    m_passwordTyping.start();
    test::clickSheetValue(sheet, QStringLiteral("Contraseña"));
    ASSERT_TRUE(test::clickSheetEditorButton(sheet));
    test::settle();
    m_passwordTyping.stop();
    EXPECT_EQ(m_passwordCaption, QStringLiteral("Introducir contraseña conexion BBDD ylos"));
    EXPECT_EQ(w->Node(QStringLiteral("ConnectPassword"))->GetDisplayText(), QStringLiteral("********"));
    shot("parametros_ylos");

    ASSERT_TRUE(test::clickButton(w->btnUser()));
    test::settle();
    EXPECT_EQ(told(), QStringList {ecommerce::YlosConnectionOkText()});

    const QPointer<TkvYL099> guard(w);
    ASSERT_TRUE(test::clickButton(w->btnOk()));
    test::waitUntil([guard] { return guard.isNull() || !guard->isVisible(); });
    test::settle();
    noErrors("aceptar");

    const QSqlDatabase db = m_db->Database();
    EXPECT_EQ(test::storedYlosSetting(db, QStringLiteral("ConnectDatabase")), kWalkShopDb);
    EXPECT_EQ(test::storedYlosSetting(db, QStringLiteral("ConnectHostName")), QStringLiteral("tienda"));
    EXPECT_EQ(test::storedYlosSetting(db, QStringLiteral("ConnectUser")), QLatin1String(test::kShopUser));
    EXPECT_TRUE(test::storedYlosSetting(db, QStringLiteral("ConnectPassword")).startsWith(QLatin1String("enc1:")));
    EXPECT_EQ(test::storedYlosRowsHolding(db, QLatin1String(test::kShopPassword)), 0);
    EXPECT_EQ(test::storedYlosSetting(db, QStringLiteral("PedidosSerieYlos")), QStringLiteral("IN"));
}

} // namespace
} // namespace talvo::endtoend
