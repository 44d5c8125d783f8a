#pragma once

#include <QString>

namespace talvo {
struct TkvRegistroEmpresa;
}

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

} // namespace talvo::ecommerce
