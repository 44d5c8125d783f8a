#pragma once

#include <QString>

class QSettings;

namespace talvo {
struct TkvRegistroEmpresa;
namespace sql {
class SqlSession;
}
} // namespace talvo

// The link settings: the session copy of the installation-wide settings of
// the link with the ylos shop, put into the open company's record when a
// company opens (and after a save of the settings window). Each member is
// named as the stored setting.
namespace talvo::ecommerce {

// The settings window's class name: the values' module in _ModulesUser.
inline constexpr const char *YlosSettingsModuleId = "TkvYL099";

struct TYlosLinkSettings {
    // Connection.
    QString ConnectDatabase = {};
    QString ConnectHostName = {};
    QString ConnectUser = {};
    // In clear, in memory only: the store keeps it enciphered.
    QString ConnectPassword = {};
    QString URLBackoffice = {};
    QString URLWebService = {};
    // Orders.
    QString PedidosSerieYlos = QStringLiteral("IN");
    int PedidosSerieTalvo = 9;
    QString PedidosAlmacenTalvo = {};
    QString PedidosCodigoPortes = {};
    QString PedidosCodigoRecargoFP = {};
    // Customers.
    bool OnLineClientes = false;
    QString ClientesCuentaContablePorDefecto = {};
    bool SincronizarTarifaCliente = true;
    // Products.
    bool OnLineProductos = false;
    bool SincronizarCategoria = true;
    QString FamiliaPorDefecto = {};
    QString SubFamiliaPorDefecto = {};
    bool TarifasYlosConIVAIncluido = true;
    // The program tariffs of the shop's price columns B to J (index 0 is B).
    QString Tarifas[9] = {};
    // The program VAT types of the shop's letters.
    QString TipoIVA_N = QStringLiteral("Normal");
    QString TipoIVA_R = QStringLiteral("Reducido");
    QString TipoIVA_S = QStringLiteral("SuperReducid");
    QString TipoIVA_E = QStringLiteral("Exento");
    // Site settings kept in the same store, without an editor.
    bool StockYlosSinPendientes = false;
    QString ClientesDominioEmail = {};

    // The tariff of shop price column `letter` ('B' to 'J'); empty otherwise.
    QString Tarifa(QChar letter) const;
    bool operator==(const TYlosLinkSettings &) const;
};

// The setting names of the nine tariffs: "TarifaB" to "TarifaJ".
QString TarifaSettingName(int index);

// The copy in the company record and back; a record without one reads as
// the defaults.
void PutYlosLinkSettings(TkvRegistroEmpresa &record, const TYlosLinkSettings &settings);
TYlosLinkSettings YlosLinkSettingsOf(const TkvRegistroEmpresa &record);

// The stored values on `session` (null: the windows' store session), module
// TkvYL099, user -1; missing ones come from `defaults`. The password is read
// deciphered (a value stored in clear by an older program as it is).
TYlosLinkSettings ReadYlosLinkSettings(
    sql::SqlSession *session, const TYlosLinkSettings &defaults, QSettings *settings = nullptr);
// Writes every setting of the settings window in one transaction (texts as
// text, the destination series as the text of its number, booleans as the
// text 0 or 1,
// the password enciphered bound to its name); the two site settings are left
// as they are. An error rolls back and goes on to the caller. A password to
// write without any key makes one in the user's settings: the answer is then
// the notice saying where the key should go, else empty.
QString StoreYlosLinkSettings(sql::SqlSession *session, const TYlosLinkSettings &values, QSettings *settings = nullptr);
// Registers the company opening's copy of the stored values (the central
// warehouse of the company as the default warehouse).
void RegisterYlosSettingsPublisher();

QString YlosMissingConnectionFieldsText();
QString YlosConnectionOkText();
QString YlosDefaultCategoriesText();
// What stops "Probar Conexión": the database, host and user are needed.
// Empty when the connection may be tried.
QString YlosConnectionTestRefusal(const TYlosLinkSettings &values);
// What stops the settings from being saved: without the categories'
// synchronisation the default family and subfamily are needed. Empty when
// they may be saved.
QString YlosSettingsRefusal(const TYlosLinkSettings &values);

} // namespace talvo::ecommerce
