/*
 * Loads, defaults, stores, checks and logs the parameters of a warehouse interface. Defaults start
 * from the installation's registry values, and stored user values are laid over them one by one.
 * Reading and writing both walk the parameters with VisitParametros and choose the store call by
 * member type, so the two must stay in step. The mail password takes its own path: it is
 * enciphered when written and deciphered when read. Checking produces a text report whose length
 * alone tells whether errors were found.
 */
#include "warehouse/MecaluxConfiguracion.h"

#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwUserStore.h"
#include "masterdata/WebShopParams.h"
#include "shell/core/SharedSecretKey.h"

namespace talvo::warehouse {

namespace {

// Must equal the name VisitParametros gives the password member. If they differ, the password
// falls into the plain string branch and is stored as typed.
const QString kContrasena = QStringLiteral("Contrasena");
const QString kCrLf = QStringLiteral("\r\n");

// Writes true as -1 and false as 0 in the log lines.
QString flag(bool on)
{
    return on ? QStringLiteral("-1") : QStringLiteral("0");
}

} // namespace

TmxInstalacion ReadInstalacion(const QString &installationKey)
{
    const TfwApplicationRegistry registry(installationKey);
    // The values fill the struct by position, so their order must follow its member declarations.
    // A missing registry entry gives an empty string.
    return {registry.ReadString(QLatin1String(InstalacionSite), QString()),
        registry.ReadString(QLatin1String(InstalacionTiposProductos), QString()),
        registry.ReadString(QLatin1String(InstalacionCuentaTraspasos), QString())};
}

// Only the product types and the site come from the installation; the rest are fixed values. Of
// the mail settings just the port is set, so the others keep the struct's own initial values
// although error notification is on.
TmxParametros DefaultParametros(const TmxInstalacion &instalacion)
{
    TmxParametros p;
    p.TipoEnvio = 0;
    p.Modo = 0;
    // In seconds, as the message in CheckConfiguration says. It has to be nonzero here because the
    // default Modo of 0 makes it mandatory.
    p.Intervalo = 60;
    p.RegistrosLog = 1000;
    p.Productos = p.Empresas = p.Clientes = p.Proveedores = p.PedidosCompra = true;
    p.Recepciones = p.CierresPedidosCompra = p.AlbaranesVenta = p.Expediciones = true;
    p.Palets = p.MovimientosAlmacen = p.NotificarErrores = true;
    p.EmpresaMaestros = QStringLiteral("30");
    p.EmpresasCompras = QStringLiteral("20,30");
    p.EmpresasVentas = QStringLiteral("30,40");
    p.MarcaAlbaranesVenta = QStringLiteral("MECALUX");
    p.TiposProductos = instalacion.TiposProductos;
    p.TiposProductosCompra = QStringLiteral("Envase");
    p.AlmacenPrincipal = QStringLiteral("50");
    p.AlmacenCuarentena = QStringLiteral("50-40");
    p.TipoPaletTalvoEur1 = QStringLiteral("PALET");
    p.TipoPaletTalvoEur2 = QStringLiteral("1/2 PALET");
    p.Site = instalacion.Site;
    p.LogisticProfileEnvasado = QStringLiteral("Log_Prf_Envasado");
    p.LogisticProfileAcabado = QStringLiteral("Log_Prf_ProductoAcabado");
    p.ReceptionProfileEnvasado = QStringLiteral("Rec_Prf_Envasado");
    p.ReceptionProfileAcabado = QStringLiteral("Rec_Prf_ProductoAcabado");
    p.ShippingProfileEnvasado = QStringLiteral("Shp_Prf_Envasado");
    p.ShippingProfileAcabado = QStringLiteral("Shp_Prf_ProductoAcabado");
    p.EstadoCuarentena = QStringLiteral("QUA");
    p.TipoPaletMecaluxEur1 = QStringLiteral("EUR 1");
    p.TipoPaletMecaluxEur2 = QStringLiteral("EUR 2");
    p.Puerto = 25;
    return p;
}

// Starts from a copy of the defaults and passes each current value as the fallback, so a name
// absent from the store keeps its default. The branches on type are settled at compile time, which
// lets one lambda serve members of different types; only the password test is made at run time.
TmxParametros ReadParametros(
    const TfwModuleUserStore &store, const TmxParametros &defaults, const QList<QByteArray> &keys)
{
    TmxParametros p = defaults;
    VisitParametros(p, [&](const QString &name, auto &value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, bool>) {
            value = store.ReadBool(name, value);
        } else if constexpr (std::is_same_v<T, std::uint8_t>) {
            // Anything other than 1 becomes 0: a stored 7 or -1 reads as 0. This keeps both
            // choices within the two-item lists that ParameterLogLines indexes.
            const int index = store.ReadInteger(name, value);
            value = index == 1 ? 1 : 0; // both lists hold two items
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            value = store.ReadInteger(name, value);
        } else if (name == kContrasena) {
            // Without a stored password there is nothing to decipher, so the default stays.
            // Several keys can be passed for reading, whereas writing uses a single one.
            if (store.Exists(name))
                value = DecipherShopToken(name, store.ReadString(name, QString()), keys);
        } else {
            value = store.ReadString(name, value);
        }
    });
    return p;
}

// Mirrors the type branches of ReadParametros. Both integer widths go through WriteInteger, and a
// new member type needs a branch in both functions.
void WriteParametros(TfwModuleUserStore &store, const TmxParametros &values, const QByteArray &key)
{
    VisitParametros(values, [&](const QString &name, const auto &value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, bool>)
            store.WriteBool(name, value);
        else if constexpr (std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int32_t>)
            store.WriteInteger(name, int(value));
        else if (name == kContrasena)
            store.WriteString(name, EncipherShopToken(name, value, key));
        else
            store.WriteString(name, value);
    });
}

// Stores all parameters and returns a notice for the user when a key was made on the way, or an
// empty string otherwise.
QString StoreParametros(TfwModuleUserStore &store, const TmxParametros &values, QSettings *settings)
{
    TSealingKey sealing;
    // A key is requested only when there is a password to encipher, so saving without one never
    // creates a key. This happens before anything is written: if it throws, the store is
    // unchanged.
    if (!values.Contrasena.isEmpty())
        sealing = SharedSecretKeyToSeal(settings, QStringLiteral("la contraseña del correo de Mecalux"));
    WriteParametros(store, values, sealing.key);
    return sealing.madeIn.isEmpty()
        ? QString()
        : SharedSecretKeyMadeNotice(sealing.madeIn, QStringLiteral("la contraseña del correo de Mecalux"));
}

// Accepts a positive whole number with blanks around it: " 30 " gives 30. Empty text, "0", "-5",
// "3a" and numbers too large for an int give no value.
std::optional<int> CompanyNumber(const QString &text)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok || number <= 0)
        return std::nullopt;
    return number;
}

// One bad item rejects the whole list. "20, 30" gives 20 and 30, but "20,,30" and "20," fail
// because split keeps the empty items. Empty text fails as well, as it splits into one empty item,
// so callers that allow an empty list must test for that first.
std::optional<QList<int>> CompanyNumbers(const QString &text)
{
    QList<int> numbers;
    for (const QString &item : text.split(u',')) {
        const std::optional<int> number = CompanyNumber(item);
        if (!number)
            return std::nullopt;
        numbers.append(*number);
    }
    return numbers;
}

// More lenient than CompanyNumbers: items are trimmed and blank ones dropped, so "Envase, ,Tapa"
// gives "Envase" and "Tapa", and empty text gives an empty list.
QStringList ListItems(const QString &text)
{
    QStringList items;
    for (const QString &item : text.split(u','))
        if (!item.trimmed().isEmpty())
            items.append(item.trimmed());
    return items;
}

// Must return the same text on each call, because ReportHasErrors compares a report's length with
// it.
QString ConfigurationReportHeader()
{
    return QStringLiteral("ERRORES EN LA CONFIGURACIÓN") + kCrLf + QString(40, u'-') + kCrLf;
}

// Runs every check instead of stopping at the first failure, so the report lists all problems at
// once, one line each. With no failure it is the bare header.
QString CheckConfiguration(const TmxParametros &p)
{
    QString report = ConfigurationReportHeader();
    const auto fail = [&report](bool failed, const QString &text) {
        // The line break goes before the text. As the header already ends with one, the first
        // error follows a blank line and later ones follow directly.
        if (failed)
            report += kCrLf + text;
    };
    // Interval and log size are required only in this mode; with Modo 1 both may be 0.
    const bool programado = p.Modo == 0;
    const bool maestros = p.Productos || p.Clientes || p.Proveedores;
    const bool compras = p.PedidosCompra || p.Recepciones || p.CierresPedidosCompra;
    fail(programado && p.Intervalo == 0,
        QStringLiteral("Internavo (en segundos): Obligatorio para el modo automático."));
    fail(programado && p.RegistrosLog == 0,
        QStringLiteral("Número registros log: Obligatorio para el modo automàtico."));
    fail(p.EmpresaMaestros.isEmpty() && maestros,
        QStringLiteral(
            "Empresa para maestros: Obligatorio para la sincronización de productos, clientes y proveedores."));
    // The company and the lists reach the statements as numbers only.
    fail(!p.EmpresaMaestros.isEmpty() && !CompanyNumber(p.EmpresaMaestros),
        QStringLiteral("Empresa para maestros: \"%1\" no es un número de empresa.").arg(p.EmpresaMaestros));
    // All six profiles are needed as soon as products are exported; a single blank one raises the
    // error.
    fail(p.Productos
            && (p.LogisticProfileEnvasado.isEmpty() || p.LogisticProfileAcabado.isEmpty()
                || p.ReceptionProfileEnvasado.isEmpty() || p.ReceptionProfileAcabado.isEmpty()
                || p.ShippingProfileEnvasado.isEmpty() || p.ShippingProfileAcabado.isEmpty()),
        QStringLiteral("Profiles: Obligatorios para la exportación de productos."));
    fail(p.PedidosCompra && p.TiposProductosCompra.isEmpty(),
        QStringLiteral("Tipos de producto de compra: Obligatorio para la importación de albaranes de compra."));
    // An empty list matters only while one of the purchase flows is on. The format check that
    // follows is independent of them: "20,x" is reported even with all three off.
    fail(p.EmpresasCompras.isEmpty() && compras,
        QStringLiteral("Empresas para compras: Obligatorio para la sincronización de pedidos y albaranes de compra."));
    fail(!p.EmpresasCompras.isEmpty() && !CompanyNumbers(p.EmpresasCompras),
        QStringLiteral("Empresas para compras: \"%1\" no es una lista de números de empresa separados por comas.")
            .arg(p.EmpresasCompras));
    fail(p.TiposProductos.isEmpty() && (p.Productos || p.AlbaranesVenta),
        QStringLiteral("Tipos de producto: Obligatorio para la exportación de productos y albaranes de venta."));
    fail(p.EmpresasVentas.isEmpty() && p.AlbaranesVenta,
        QStringLiteral("Empresas de venta: Obligatorios para el envio de albaranes de venta."));
    // The emptiness test keeps an empty list from being reported as malformed, since
    // CompanyNumbers rejects empty text.
    fail(!p.EmpresasVentas.isEmpty() && !CompanyNumbers(p.EmpresasVentas),
        QStringLiteral("Empresas para ventas: \"%1\" no es una lista de números de empresa separados por comas.")
            .arg(p.EmpresasVentas));
    fail(p.MarcaAlbaranesVenta.isEmpty() && p.AlbaranesVenta,
        QStringLiteral("Marca de albarane de venta: Obligatorios para el envio de albaranes de venta."));
    fail(p.AlmacenCuarentena.isEmpty() && p.MovimientosAlmacen,
        QStringLiteral("Almacén cuarentena: Obligatorio para la exportación de movimientos de almacén."));
    fail(p.Palets
            && (p.TipoPaletTalvoEur1.isEmpty() || p.TipoPaletTalvoEur2.isEmpty() || p.TipoPaletMecaluxEur1.isEmpty()
                || p.TipoPaletMecaluxEur2.isEmpty()),
        QStringLiteral("Tipos de palé: Obligatorios para la exportación de palés."));
    fail(p.Site.isEmpty() && (p.PedidosCompra || p.AlbaranesVenta || p.Palets || p.MovimientosAlmacen),
        QStringLiteral("Site: Obligatorio para la exportación de pedidos de compra, albaranes de venta, palets y "
                       "movimientos de almacén."));
    fail(p.EstadoCuarentena.isEmpty() && (p.Palets || p.MovimientosAlmacen),
        QStringLiteral("Estado de cuarentena: Obligatorio para la exportación de palets y movimientos de almacén."));
    // A port of 0 counts as missing. Turning notification off lifts the requirement for all six
    // mail settings.
    fail(p.NotificarErrores
            && (p.Servidor.isEmpty() || p.Puerto == 0 || p.Usuario.isEmpty() || p.Contrasena.isEmpty()
                || p.Remitente.isEmpty() || p.Destinatario.isEmpty()),
        QStringLiteral("Parámetros de correo: Obligatorios para la notificación de errores."));
    return report;
}

// Each error adds at least its line break, so any report longer than the header holds one. This
// holds only for texts built by CheckConfiguration.
bool ReportHasErrors(const QString &report)
{
    return report.size() > ConfigurationReportHeader().size();
}

// Lists the parameters as "name: value" for the log. The mail user and password are left out and
// must not be added, since the lines are plain text; the pallet types aren't listed either.
QStringList ParameterLogLines(const TmxParametros &p)
{
    // value() gives an empty string for an index outside the list, where at() would assert.
    const auto text = [](const QStringList &items, int index) { return items.value(index); };
    return {QStringLiteral("TipoEnvio: ") + text(TiposEnvioTextos(), p.TipoEnvio),
        QStringLiteral("Modo: ") + text(ModosTextos(), p.Modo),
        QStringLiteral("Intervalo: ") + QString::number(p.Intervalo),
        QStringLiteral("MaximoRegistrosLog: ") + QString::number(p.RegistrosLog),
        QStringLiteral("Productos: ") + flag(p.Productos), QStringLiteral("Empresas: ") + flag(p.Empresas),
        QStringLiteral("Clientes: ") + flag(p.Clientes), QStringLiteral("Proveedores: ") + flag(p.Proveedores),
        QStringLiteral("PedidosCompra: ") + flag(p.PedidosCompra),
        QStringLiteral("Recepciones: ") + flag(p.Recepciones),
        QStringLiteral("CierresPedidosCompra: ") + flag(p.CierresPedidosCompra),
        QStringLiteral("AlbaranesVenta: ") + flag(p.AlbaranesVenta),
        QStringLiteral("Expediciones: ") + flag(p.Expediciones), QStringLiteral("Palés: ") + flag(p.Palets),
        QStringLiteral("MovimientosAlmacen: ") + flag(p.MovimientosAlmacen),
        QStringLiteral("NotificarErrores: ") + flag(p.NotificarErrores),
        QStringLiteral("EmpresaMaestros: ") + p.EmpresaMaestros,
        QStringLiteral("EmpresasCompras: ") + p.EmpresasCompras, QStringLiteral("EmpresasVentas: ") + p.EmpresasVentas,
        QStringLiteral("MarcaAlbaranesVenta: ") + p.MarcaAlbaranesVenta,
        QStringLiteral("TiposProductos: ") + p.TiposProductos,
        QStringLiteral("TiposProductosCompra: ") + p.TiposProductosCompra,
        QStringLiteral("AlmacenPrincipal: ") + p.AlmacenPrincipal,
        QStringLiteral("AlmacenCuarentena: ") + p.AlmacenCuarentena, QStringLiteral("Site: ") + p.Site,
        QStringLiteral("LogisticProfileEnvasado: ") + p.LogisticProfileEnvasado,
        QStringLiteral("LogisticProfileAcabado: ") + p.LogisticProfileAcabado,
        QStringLiteral("ReceptionProfileEnvasado: ") + p.ReceptionProfileEnvasado,
        QStringLiteral("ReceptionProfileAcabado: ") + p.ReceptionProfileAcabado,
        QStringLiteral("ShippingProfileEnvasado: ") + p.ShippingProfileEnvasado,
        QStringLiteral("ShippingProfileAcabado: ") + p.ShippingProfileAcabado,
        QStringLiteral("EstadoCuarentena: ") + p.EstadoCuarentena, QStringLiteral("Servidor: ") + p.Servidor,
        QStringLiteral("Puerto: ") + QString::number(p.Puerto), QStringLiteral("Remitente: ") + p.Remitente,
        QStringLiteral("Destinatario: ") + p.Destinatario};
}

} // namespace talvo::warehouse
