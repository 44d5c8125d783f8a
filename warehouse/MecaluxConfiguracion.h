#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "warehouse/dmMecalux.h"

class QSettings;

// The parameters of the link as the user keeps them: the defaults of a user
// who never saved them (with the installation's own values), their per-user
// storage, the configuration report a start checks and the lines a run
// writes to its log.
namespace talvo {
class TfwModuleUserStore;
}

namespace talvo::warehouse {

// The parameter window's class name: the module of the per-user values.
inline constexpr const char *ParametrosModuleId = "TkvPR910";

// Values of the installation the window does not show, under the
// installation's registry key: the default site, the default product types
// and the warehouse system's account of the warehouse transfers.
struct TmxInstalacion {
    QString Site;
    QString TiposProductos;
    QString CuentaTraspasos;
};
inline constexpr const char *InstalacionSite = "MecaluxSite";
inline constexpr const char *InstalacionTiposProductos = "MecaluxTiposProductos";
inline constexpr const char *InstalacionCuentaTraspasos = "CuentaTraspasos";
TmxInstalacion ReadInstalacion(const QString &installationKey);

// Every value of the record with its key (the sheet's row, the stored
// value's name), in the record's order.
template<class Params, class Visitor> void VisitParametros(Params &p, Visitor &&v)
{
    v(QStringLiteral("TipoEnvio"), p.TipoEnvio);
    v(QStringLiteral("Modo"), p.Modo);
    v(QStringLiteral("Intervalo"), p.Intervalo);
    v(QStringLiteral("RegistrosLog"), p.RegistrosLog);
    v(QStringLiteral("Productos"), p.Productos);
    v(QStringLiteral("Empresas"), p.Empresas);
    v(QStringLiteral("Clientes"), p.Clientes);
    v(QStringLiteral("Proveedores"), p.Proveedores);
    v(QStringLiteral("PedidosCompra"), p.PedidosCompra);
    v(QStringLiteral("Recepciones"), p.Recepciones);
    v(QStringLiteral("CierresPedidosCompra"), p.CierresPedidosCompra);
    v(QStringLiteral("AlbaranesVenta"), p.AlbaranesVenta);
    v(QStringLiteral("Expediciones"), p.Expediciones);
    v(QStringLiteral("Palets"), p.Palets);
    v(QStringLiteral("MovimientosAlmacen"), p.MovimientosAlmacen);
    v(QStringLiteral("NotificarErrores"), p.NotificarErrores);
    v(QStringLiteral("EmpresaMaestros"), p.EmpresaMaestros);
    v(QStringLiteral("EmpresasCompras"), p.EmpresasCompras);
    v(QStringLiteral("EmpresasVentas"), p.EmpresasVentas);
    v(QStringLiteral("MarcaAlbaranesVenta"), p.MarcaAlbaranesVenta);
    v(QStringLiteral("TiposProductos"), p.TiposProductos);
    v(QStringLiteral("TiposProductosCompra"), p.TiposProductosCompra);
    v(QStringLiteral("AlmacenPrincipal"), p.AlmacenPrincipal);
    v(QStringLiteral("AlmacenCuarentena"), p.AlmacenCuarentena);
    v(QStringLiteral("TipoPaletTalvoEur1"), p.TipoPaletTalvoEur1);
    v(QStringLiteral("TipoPaletTalvoEur2"), p.TipoPaletTalvoEur2);
    v(QStringLiteral("Site"), p.Site);
    v(QStringLiteral("LogisticProfileEnvasado"), p.LogisticProfileEnvasado);
    v(QStringLiteral("LogisticProfileAcabado"), p.LogisticProfileAcabado);
    v(QStringLiteral("ReceptionProfileEnvasado"), p.ReceptionProfileEnvasado);
    v(QStringLiteral("ReceptionProfileAcabado"), p.ReceptionProfileAcabado);
    v(QStringLiteral("ShippingProfileEnvasado"), p.ShippingProfileEnvasado);
    v(QStringLiteral("ShippingProfileAcabado"), p.ShippingProfileAcabado);
    v(QStringLiteral("EstadoCuarentena"), p.EstadoCuarentena);
    v(QStringLiteral("TipoPaletMecaluxEur1"), p.TipoPaletMecaluxEur1);
    v(QStringLiteral("TipoPaletMecaluxEur2"), p.TipoPaletMecaluxEur2);
    v(QStringLiteral("Servidor"), p.Servidor);
    v(QStringLiteral("Puerto"), p.Puerto);
    v(QStringLiteral("Usuario"), p.Usuario);
    v(QStringLiteral("Contrasena"), p.Contrasena);
    v(QStringLiteral("Remitente"), p.Remitente);
    v(QStringLiteral("Destinatario"), p.Destinatario);
}

// The values of a user who has never saved the window.
TmxParametros DefaultParametros(const TmxInstalacion &instalacion);

// The stored values of `store` (one user of the module), missing ones from
// `defaults`. The password comes back deciphered with the first of `keys`
// it passes its check with; one stored in clear is read as it is.
TmxParametros ReadParametros(
    const TfwModuleUserStore &store, const TmxParametros &defaults, const QList<QByteArray> &keys);
// Writes every value; the password sealed with `key` (an empty password is
// stored empty). Without a key and with a password the write raises.
void WriteParametros(TfwModuleUserStore &store, const TmxParametros &values, const QByteArray &key);
// The same on the store, the key taken from the installation (one made in
// the user's settings when there is none); the answer is the notice of a
// key made, else empty.
QString StoreParametros(TfwModuleUserStore &store, const TmxParametros &values, QSettings *settings = nullptr);

// A company number ("30"), or nothing.
std::optional<int> CompanyNumber(const QString &text);
// Comma-separated company numbers ("20,30"); nothing when an item is not one.
std::optional<QList<int>> CompanyNumbers(const QString &text);
// Comma-separated items, trimmed, empty ones left out ("Envase,Acabado").
QStringList ListItems(const QString &text);

// The configuration report: its header, then one line per failed rule.
QString ConfigurationReportHeader();
QString CheckConfiguration(const TmxParametros &p);
// Whether the report holds a failed rule.
bool ReportHasErrors(const QString &report);

// The lines the run writes to the log for its parameters, each a label and
// its value (booleans -1 and 0); never the mail user or password, nor the
// pallet types.
QStringList ParameterLogLines(const TmxParametros &p);

} // namespace talvo::warehouse
