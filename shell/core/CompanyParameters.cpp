#include "shell/core/CompanyParameters.h"

#include <QDir>
#include <QList>
#include <QObject>
#include <QSettings>
#include <QStandardPaths>
#include <stdexcept>
#include <utility>

#include "framework/data/dmEmpresa.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwException.h"
#include "framework/util/fwPriceCalc.h"
#include "framework/util/fwReportConstants.h"
#include "framework/util/fwUiThread.h"
#include "framework/util/fwUtilsDates.h"
#include "platform/core/Convert.h"
#include "platform/core/FormatSettings.h"
#include "shell/core/PasswordScrambler.h"

namespace talvo {

namespace {

const char *const CertificateKeySetting = "Security/CertificatePasswordKey";
// The key every installation scrambles certificate passwords with unless it sets its own.
constexpr int DefaultCertificateKey = 31089;

const QDate ParameterZeroDate(1899, 12, 30);

// The stored text's own number format: a decimal comma, whatever the machine uses.
const FormatSettings &parameterFormat()
{
    static const FormatSettings fs = [] {
        FormatSettings s = FormatSettings::spanish();
        s.decimalSeparator = u',';
        s.thousandSeparator = u'.';
        return s;
    }();
    return fs;
}

// Digits and the first decimal comma; a "-" at either end of the trimmed text makes it negative.
QString cleanParameterNumber(const QString &value)
{
    const QString t = value.trimmed();
    QString digits;
    bool comma = false;
    for (QChar c : t) {
        if (c.isDigit() && c.unicode() < 128)
            digits += c;
        else if (c == u',' && !comma) {
            digits += u'.';
            comma = true;
        }
    }
    if (digits.isEmpty() || digits == QLatin1String("."))
        return QString();
    if (t.startsWith(u'-') || t.endsWith(u'-'))
        digits.prepend(u'-');
    return digits;
}

TkvRegistroEmpresa &activeCompanyRecord()
{
    static TkvRegistroEmpresa record;
    return record;
}

QList<std::pair<QString, TCompanySettingsPublisher>> &companySettingsPublishers()
{
    static QList<std::pair<QString, TCompanySettingsPublisher>> list;
    return list;
}

std::function<bool()> &mecaluxReader()
{
    static std::function<bool()> reader;
    return reader;
}

TfwConnection *companyConnection(TfwConnection *connection)
{
    return connection ? connection : Session().Connection();
}

// The keys loaded into the record, read from one parameters text.
class CompanyRecordReader final {
public:
    explicit CompanyRecordReader(const TCompanyParameterList &list)
        : m_list(list)
    {
    }
    QString text(const char *key) const { return m_list.Value(QLatin1String(key)); }
    QString textOr(const char *key, const QString &defaultValue) const
    {
        return ParameterTextOr(text(key), defaultValue);
    }
    bool boolean(const char *key, bool defaultValue) const { return ParameterBoolean(text(key), defaultValue); }
    int integer(const char *key, int defaultValue) const { return ParameterInteger(text(key), defaultValue); }
    qint16 int16(const char *key, qint16 defaultValue) const
    {
        return qint16(ParameterInteger(text(key), defaultValue, -32768, 32767));
    }
    quint8 int8(const char *key, quint8 defaultValue) const
    {
        return quint8(ParameterInteger(text(key), defaultValue, 0, 255));
    }
    int series(const char *key, int defaultValue) const { return ParameterInteger(text(key), defaultValue); }
    Currency amount(const char *key) const { return ParameterAmount(text(key)); }
    Currency percentage(const char *key, int defaultValue) const
    {
        return ParameterPercentage(text(key), Currency::fromRaw(qint64(defaultValue) * Currency::Scale));
    }
    QDate date(const char *key) const { return ParameterDate(text(key)); }

private:
    const TCompanyParameterList &m_list;
};

void readCompanyParameters(TkvRegistroEmpresa &r, const TCompanyParameterList &list, int company)
{
    const CompanyRecordReader p(list);

    r.AlmacenCentral = p.text("AlmacenCentral");
    r.CarpetaImagenesProductos = p.text("CarpetaImagenesProductos");
    r.AvisaStockNegativo = p.boolean("AvisaStockNegativo", true);
    r.PermiteSalidaStockNegativo = p.boolean("PermiteSalidaStockNegativo", true);
    r.TPVCharLectorOptico = p.text("TPVCharLectorOptico");
    r.EANPesoDigitosPrefijo = p.text("EANPesoDigitosPrefijo");
    r.EANPesoCodigoLong = p.int16("EANPesoCodigoLong", 0);
    r.EANPesoPesoLong = p.int16("EANPesoPesoLong", 0);
    r.EANPesoPesoPosDecimales = p.int16("EANPesoPesoPosDecimales", 0);
    r.ControlarProductosFitosanitarios = p.boolean("ControlarProductosFitosanitarios", false);
    for (int n = 1; n <= 4; ++n) {
        const QString title = list.Value(QStringLiteral("ProAtributo%1Titulo").arg(n));
        r.ProAtributoTitulo[n] = title.isEmpty() ? QStringLiteral("Variante Atributo %1").arg(n) : title;
        r.ProAtributoMascara[n] = list.Value(QStringLiteral("ProAtributo%1Mascara").arg(n));
    }
    r.ProAtributoTitulo[4] = QStringLiteral("Atributo 4");
    r.ProLibreClave1Titulo = p.text("ProLibreClave1Titulo");
    r.ProLibreClave2Titulo = p.text("ProLibreClave2Titulo");
    r.ProLibreTexto1Titulo = p.text("ProLibreTexto1Titulo");
    r.ProLibreFecha1Titulo = p.text("ProLibreFecha1Titulo");
    r.ProLibreFecha2Titulo = p.text("ProLibreFecha2Titulo");
    r.ProLibreEntero1Titulo = p.text("ProLibreEntero1Titulo");
    r.ProLibreEntero2Titulo = p.text("ProLibreEntero2Titulo");
    r.ProLibreNumerico1Titulo = p.text("ProLibreNumerico1Titulo");
    r.BaseCalculoTarifas = p.int16("BaseCalculoTarifas", 0);
    r.TratarRAEEComoCoste = p.boolean("TratarRAEEComoCoste", true);
    const QString separator = p.text("SepSubCategorias");
    r.SepSubCategorias = separator.isEmpty() || separator.at(0).isSpace() ? QChar(u':') : separator.at(0);

    r.ComprasActualizarTarifasProveedores = p.boolean("ComprasActualizarTarifasProveedores", false);
    r.PedidosComprasGuardarHistorico = p.boolean("PedidosComprasGuardarHistorico", false);
    r.ComprasAvisarPedidosDuplicados = p.boolean("ComprasAvisarPedidosDuplicados", true);
    r.CopiasPedidosCompras = p.integer("CopiasPedidosCompras", 1);
    r.ProvLibreClave1Titulo = p.text("ProvLibreClave1Titulo");
    r.ProvLibreClave2Titulo = p.text("ProvLibreClave2Titulo");
    r.ProvLibreTexto1Titulo = p.text("ProvLibreTexto1Titulo");
    r.ProvLibreTexto2Titulo = p.text("ProvLibreTexto2Titulo");
    r.ProvLibreFecha1Titulo = p.text("ProvLibreFecha1Titulo");
    r.ProvLibreEntero1Titulo = p.text("ProvLibreEntero1Titulo");
    r.ProvLibreNumerico1Titulo = p.text("ProvLibreNumerico1Titulo");

    r.TPVClienteContado = p.integer("TPVClienteContado", 0);
    r.FormaPagoContado = p.text("FormaPagoContado");
    r.TipoIRPF = p.text("TipoIRPF");
    r.VentasConIVAIncluido = p.boolean("VentasConIVAIncluido", false);
    r.PrecioVentaIVAIncluido = p.boolean("PrecioVentaIVAIncluido", false);
    r.CalculoComisiones = p.boolean("CalculoComisiones", false);
    r.AvisaLimiteCredito = p.boolean("AvisaLimiteCredito", true);
    r.PromocionesVentasActivas = p.boolean("PromocionesVentasActivas", false);
    r.PedidosVentasAutoRellenarCantEnviar = p.boolean("PedidosVentasAutoRellenarCantEnviar", true);
    r.PedidosGuardarHistorico = p.boolean("PedidosGuardarHistorico", false);
    r.OrdenCronologicoFacturasVentas = p.boolean("OrdenCronologicoFacturasVentas", true);
    r.SerieAbonos = p.series("SerieAbonos", 0);
    r.AutoContabilizarFacturasVentas = p.boolean("AutoContabilizarFacturasVentas", false);
    r.FacturacionAgrupaAlbaranesPorProyecto = p.boolean("FacturacionAgrupaAlbaranesPorProyecto", true);
    r.EnlazarVentasConModuloCaja = p.boolean("EnlazarVentasConModuloCaja", false);
    r.TPVImporteMaxSinNIF = p.amount("TPVImporteMaxSinNIF");
    r.TipoCalculoMArgen = p.int8("TipoCalculoMArgen", 0);
    r.MargenMinimo = p.amount("MargenMinimo");
    r.AvisaMargenMinimo = p.boolean("AvisaMargenMinimo", true);
    r.PermiteMargenMinimo = p.boolean("PermiteMargenMinimo", true);
    r.PermiteVentaACosteZero = p.boolean("PermiteVentaACosteZero", true);
    r.CopiasPresupuestosVentas = p.integer("CopiasPresupuestosVentas", 1);
    r.CopiasPedidosVentas = p.integer("CopiasPedidosVentas", 1);
    r.CopiasAlbaranesVentas = p.integer("CopiasAlbaranesVentas", 1);
    r.CopiasFacturasVentas = p.integer("CopiasFacturasVentas", 1);
    r.ClieLibreClave1Titulo = p.text("ClieLibreClave1Titulo");
    r.ClieLibreClave2Titulo = p.text("ClieLibreClave2Titulo");
    r.ClieLibreTexto1Titulo = p.text("ClieLibreTexto1Titulo");
    r.ClieLibreTexto2Titulo = p.text("ClieLibreTexto2Titulo");
    r.ClieLibreFecha1Titulo = p.text("ClieLibreFecha1Titulo");
    r.ClieLibreEntero1Titulo = p.text("ClieLibreEntero1Titulo");
    r.ClieLibreNumerico1Titulo = p.text("ClieLibreNumerico1Titulo");
    r.SerieTPV = p.series("SerieTPV", 0);
    r.VentasBuscarUltimoPrecioCliente = p.boolean("VentasBuscarUltimoPrecioCliente", false);
    r.VentasDiasBuscarUltimoPrecioCliente = p.integer("VentasDiasBuscarUltimoPrecioCliente", 60);
    r.VentasSoloTarifaMinimaBuscarUltimoPrecioCliente
        = p.boolean("VentasSoloTarifaMinimaBuscarUltimoPrecioCliente", true);
    r.TPV_RepartoPedidosActivado = p.boolean("TPV_RepartoPedidosActivado", false);
    r.SerieIVAExento = p.integer("SerieIVAExento", 0);
    r.EmpresaIVAExento = p.integer("EmpresaIVAExento", 0);

    r.ContableNivelesPC = p.int8("ContableNivelesPC", 5);
    r.ContableSubcuentasLong = p.int8("ContableSubcuentasLong", 8);
    r.ContableGruposClientes = p.textOr("ContableGruposClientes", QStringLiteral("43;44"));
    r.ContableGruposIVARepercutido = p.textOr("ContableGruposIVARepercutido", QStringLiteral("477"));
    r.ContableRepercutidoPorcIVA = p.percentage("ContableRepercutidoPorcIVA", 21);
    r.ContableRepercutidoPorcRE = p.percentage("ContableRepercutidoPorcRE", 0);
    r.ContableCuentaIVARepercutidoCriterioCaja
        = p.textOr("ContableCuentaIVARepercutidoCriterioCaja", QStringLiteral("47701001"));
    r.ContableCuentaIVARepercutidoCobradoCriterioCaja
        = p.textOr("ContableCuentaIVARepercutidoCobradoCriterioCaja", QStringLiteral("47700001"));
    r.ContableGruposProveedores = p.textOr("ContableGruposProveedores", QStringLiteral("40;41;173;523"));
    r.ContableGruposIVASoportado = p.textOr("ContableGruposIVASoportado", QStringLiteral("472"));
    r.ContableSoportadoPorcIVA = p.percentage("ContableSoportadoPorcIVA", 21);
    r.ContableSoportadoPorcRE = p.percentage("ContableSoportadoPorcRE", 0);
    r.ContableGruposIRPF = p.textOr("ContableGruposIRPF", QStringLiteral("4751"));
    r.ContableCuentaIVASoportadoCriterioCaja
        = p.textOr("ContableCuentaIVASoportadoCriterioCaja", QStringLiteral("47201001"));
    r.ContableCuentaIVASoportadoPagoCriterioCaja
        = p.textOr("ContableCuentaIVASoportadoPagoCriterioCaja", QStringLiteral("47200001"));
    r.ContableAnaliticaGrupos = p.textOr("ContableAnaliticaGrupos", QStringLiteral("6;7"));
    r.ContableAnaliticaActivada = p.boolean("ContableAnaliticaActivada", false);
    r.SII_Activo = p.boolean("SII_Activo", false);
    r.SII_FechaInicio = p.date("SII_FechaInicio");
    r.SII_DiasPlazoEnvioFacturas = p.int16("SII_DiasPlazoEnvioFacturas", 4);

    r.DiasPago = p.text("DiasPago");
    r.DiasCirculante = p.integer("DiasCirculante", 58);
    r.SEPA_Sufijo = p.textOr("SEPA_Sufijo", QStringLiteral("000"));
    r.Concepto_SEPA = p.textOr("Concepto_SEPA", QStringLiteral("FACTURA {NumeroDocumento} - VTO {FechaVencimiento}"));

    r.TipoIVA = p.text("TipoIVA");
    r.RegimenCriterioIVACaja = p.boolean("RegimenCriterioIVACaja", false);
    r.IntrastatCompras = p.boolean("IntrastatCompras", false);
    r.IntrastatVentas = p.boolean("IntrastatVentas", false);
    r.OTTipo = p.int8("OTTipo", 0);
    r.OTObjeto = r.OTTipo == 1 ? QStringLiteral("Vehículo") : QStringLiteral("Máquina");
    r.OTClave = p.int8("OTClave", 0);
    if (r.OTClave == 0)
        r.OTClave = r.OTTipo == 1 ? 2 : 1;
    r.OTSerie = p.series("OTSerie", 11);
    r.GrupoContableNegoTaller = p.text("GrupoContableNegoTaller");
    r.AlquilerDtoCliente = p.integer("AlquilerDtoCliente", 0);
    r.RecargoEnergetico = ParameterDecimal(p.text("RecargoEnergetico"));

    r.CarpetaVinculos = p.text("CarpetaVinculos");
    if (r.CarpetaVinculos.trimmed().isEmpty())
        r.CarpetaVinculos = DefaultLinksFolder(company);
    r.GrupoContableProd = p.text("GrupoContableProd");
    r.GrupoContableNego = p.text("GrupoContableNego");
    r.GrupoContableNegoAlquiler = p.text("GrupoContableNegoAlquiler");
    if (r.GrupoContableNegoAlquiler.isEmpty())
        r.GrupoContableNegoAlquiler = r.GrupoContableNego;
    for (int n = 1; n <= 26; ++n)
        r.SerieFmtDoc[n] = list.Value(QStringLiteral("SerieFmtDoc") + QChar(u'A' + n - 1));
    r.FmtMoneda = p.text("FmtMoneda");
    r.FmtCantidad = p.text("FmtCantidad");
    r.FmtStocks = p.text("FmtStocks");
    r.FmtPrecioCoste = p.text("FmtPrecioCoste");
    r.FmtPrecioVenta = p.text("FmtPrecioVenta");
    r.FmtDtos = p.text("FmtDtos");
    r.FmtPorcImptos = p.text("FmtPorcImptos");
    r.FmtPorcComis = p.text("FmtPorcComis");
    r.FmtMargen = p.text("FmtMargen");
    r.FmtPeso = p.text("FmtPeso");
    r.FmtVolumen = p.text("FmtVolumen");
    r.FmtEntero = p.text("FmtEntero");
    r.FmtFlotante = p.text("FmtFlotante");
    r.FmtCotizacion = p.text("FmtCotizacion");
    r.ColorEscritorio = p.integer("ColorEscritorio", 0);
    const auto &mecalux = mecaluxReader();
    if (mecalux && mecalux())
        r.CadenaConexionMecalux = p.text("CadenaConexionMecalux");
}

QDate companyRowDate(const dataset::Field *field)
{
    if (field->IsNull())
        return QDate();
    const QDate d = field->AsDateTime().date();
    return d == ParameterZeroDate ? QDate() : d;
}

} // namespace

// ---- the parameters text

void TCompanyParameterList::SetText(const QString &text)
{
    m_lines.clear();
    qsizetype start = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            m_lines << text.mid(start, i - start);
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
        ++i;
    }
    if (start < n)
        m_lines << text.mid(start);
}

QString TCompanyParameterList::Text() const
{
    QString out;
    for (const QString &line : m_lines)
        out += line + QStringLiteral("\r\n");
    return out;
}

qsizetype TCompanyParameterList::IndexOfName(const QString &name) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const qsizetype eq = m_lines[i].indexOf(u'=');
        if (eq >= 0 && QStringView(m_lines[i]).left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TCompanyParameterList::Value(const QString &name) const
{
    const qsizetype i = IndexOfName(name);
    return i < 0 ? QString() : m_lines[i].mid(m_lines[i].indexOf(u'=') + 1);
}

void TCompanyParameterList::SetValue(const QString &name, const QString &value)
{
    const qsizetype i = IndexOfName(name);
    if (value.isEmpty()) {
        if (i >= 0)
            m_lines.removeAt(i);
        return;
    }
    const QString line = name + u'=' + value;
    if (i >= 0)
        m_lines[i] = line;
    else
        m_lines << line;
}

// ---- value forms

int ParameterInteger(const QString &value, int defaultValue, int minimum, int maximum)
{
    bool ok = false;
    const qlonglong v = value.trimmed().toLongLong(&ok);
    if (!ok || v < minimum || v > maximum)
        return defaultValue;
    return int(v);
}

bool ParameterBoolean(const QString &value, bool defaultValue)
{
    const QString t = value.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    double number = 0;
    if (!t.isEmpty() && TryStrToFloat(t, &number, parameterFormat()))
        return number != 0;
    return defaultValue;
}

Currency ParameterAmount(const QString &value)
{
    Currency v;
    const QString clean = cleanParameterNumber(value);
    if (clean.isEmpty() || !Currency::tryParse(clean, &v))
        return Currency();
    return v;
}

double ParameterDecimal(const QString &value)
{
    bool ok = false;
    const double v = cleanParameterNumber(value).toDouble(&ok);
    return ok ? v : 0;
}

Currency ParameterPercentage(const QString &value, Currency defaultValue)
{
    Currency v;
    if (value.trimmed().isEmpty() || !TryStrToCurr(value, &v, parameterFormat()))
        return defaultValue;
    return v;
}

QDate ParameterDate(const QString &value)
{
    QDate d;
    try {
        d = ParseUserDateOnly(value.trimmed());
    } catch (const ConvertError &) {
        // An unreadable stored date counts as none, as a missing one does.
        return QDate();
    }
    return d == ParameterZeroDate ? QDate() : d;
}

QString ParameterTextOr(const QString &value, const QString &defaultValue)
{
    return value.trimmed().isEmpty() ? defaultValue : value;
}

QString BooleanParameterText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString AmountParameterText(Currency value)
{
    QString text = value.toString(4);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    text.replace(u'.', u',');
    return text;
}

QString DecimalParameterText(double value)
{
    QString text = QString::number(value, 'f', 10);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    text.replace(u'.', u',');
    return text;
}

QString DateParameterText(const QDate &value)
{
    return (value.isValid() ? value : ParameterZeroDate).toString(QStringLiteral("dd-MM-yyyy"));
}

// ---- the session's record

const TkvRegistroEmpresa &kvRegistroEmpresaActiva()
{
    return activeCompanyRecord();
}

void ClearCompanySettings()
{
    if (!CheckUiThreadWrite("kvRegistroEmpresaActiva"))
        return;
    activeCompanyRecord() = TkvRegistroEmpresa();
    SetPrecioVentaIVAIncluido(false);
}

const QStringList &CompanyReportConstantNames()
{
    static const QStringList names {QStringLiteral("Empresa_Nombre"), QStringLiteral("Empresa_NIF"),
        QStringLiteral("Empresa_Nombre_Fiscal"), QStringLiteral("Empresa_Domicilio"),
        QStringLiteral("Empresa_Poblacion"), QStringLiteral("Empresa_CPostal"), QStringLiteral("Empresa_Telefono"),
        QStringLiteral("Empresa_Fax"), QStringLiteral("Empresa_EMail"), QStringLiteral("Empresa_Web"),
        QStringLiteral("Empresa_Registro_Mercantil")};
    return names;
}

void LoadCompanySettings(TdcEmpresa &company)
{
    if (!CheckUiThreadWrite("kvRegistroEmpresaActiva"))
        return;
    // A key left unread keeps the previous company's value.
    TkvRegistroEmpresa r = activeCompanyRecord();
    r.Nombre = company.Nombre->AsString();
    r.Decimales = quint8(company.Decimales->AsInteger());
    r.PeriodoProtegido = companyRowDate(company.PeriodoProtegido);
    r.NIF = company.NIF->AsString();
    const TCompanyParameterList list(company.Parametros->AsString());
    readCompanyParameters(r, list, company.ID->AsInteger());
    activeCompanyRecord() = r;
    SetPrecioVentaIVAIncluido(r.PrecioVentaIVAIncluido);
    CurrentCompanyName = r.Nombre;

    const QStringList &names = CompanyReportConstantNames();
    for (const QString &name : names)
        DeleteReportConstant(name);
    const QStringList values {r.Nombre, r.NIF, list.Value(QStringLiteral("NombreFiscal")),
        list.Value(QStringLiteral("DomicilioFiscal")), list.Value(QStringLiteral("Poblacion")),
        list.Value(QStringLiteral("CPostal")), list.Value(QStringLiteral("Telefono")),
        list.Value(QStringLiteral("Fax")), list.Value(QStringLiteral("EMail")), list.Value(QStringLiteral("Web")),
        list.Value(QStringLiteral("RegistroMercantil"))};
    for (qsizetype i = 0; i < names.size(); ++i)
        RegisterReportConstant(names[i], values[i]);

    // A publisher may register or remove others; run over a copy.
    const auto current = companySettingsPublishers();
    for (const auto &entry : current)
        entry.second(activeCompanyRecord());
}

void ReloadCompanySettings(TfwConnection *connection)
{
    QObject owner;
    auto *dc = TfwDataComponent::Create<TdcEmpresa>(&owner, QStringLiteral("Empresa"), companyConnection(connection));
    dc->SelectByPKOrRaise(int(CurrentCompany));
    LoadCompanySettings(*dc);
    dc->Close();
}

void PublishCompanySettings(const TCompanySettingsPublisher &publisher)
{
    if (!publisher || !CheckUiThreadWrite("kvRegistroEmpresaActiva"))
        return;
    publisher(activeCompanyRecord());
}

void RegisterCompanySettingsPublisher(const QString &name, TCompanySettingsPublisher publisher)
{
    if (!CheckUiThreadWrite("CompanySettingsPublisher"))
        return;
    auto &list = companySettingsPublishers();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].first.compare(name, Qt::CaseInsensitive) == 0) {
            if (publisher)
                list[i].second = std::move(publisher);
            else
                list.removeAt(i);
            return;
        }
    }
    if (publisher)
        list.append({name, std::move(publisher)});
}

void SetMecaluxIntegrationReader(std::function<bool()> reader)
{
    if (CheckUiThreadWrite("MecaluxIntegrationReader"))
        mecaluxReader() = std::move(reader);
}

QString DefaultLinksFolder(int company)
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/TALVO/Vinculos/") + QString::number(company));
}

quint16 CertificatePasswordKey(const QSettings *settings)
{
    int key = DefaultCertificateKey;
    if (settings) {
        key = settings->value(QLatin1String(CertificateKeySetting), DefaultCertificateKey).toInt();
    } else {
        const QSettings own;
        key = own.value(QLatin1String(CertificateKeySetting), DefaultCertificateKey).toInt();
    }
    return quint16(key & 0xFFFF);
}

// ---- one parameter of any company

QString GetCompanyParameter(TfwConnection *connection, int company, const QString &name)
{
    QObject owner;
    auto *dc = TfwDataComponent::Create<TdcEmpresa>(&owner, QStringLiteral("Empresa"), companyConnection(connection));
    if (!dc->SelectByPK(company))
        return QString();
    return TCompanyParameterList(dc->Parametros->AsString()).Value(name);
}

void SetCompanyParameter(TfwConnection *connection, int company, const QString &name, const QString &value)
{
    QObject owner;
    auto *dc = TfwDataComponent::Create<TdcEmpresa>(&owner, QStringLiteral("Empresa"), companyConnection(connection));
    if (!dc->SelectByPK(company))
        return;
    TCompanyParameterList list(dc->Parametros->AsString());
    list.SetValue(name, value);
    dc->Edit();
    dc->Parametros->setAsString(list.Text());
    dc->Post();
}

QDate GetVATSettlementDate(TfwConnection *connection, int company)
{
    return ParameterDate(GetCompanyParameter(connection, company, QStringLiteral("LiquidacionIVAHastaFecha")));
}

// ---- the accessor

TkvParametrosEmpresa::TkvParametrosEmpresa(TfwConnection *connection, int company)
    : m_owner(std::make_unique<QObject>())
    , m_company(company < 0 ? int(CurrentCompany) : company)
{
    m_dc
        = TfwDataComponent::Create<TdcEmpresa>(m_owner.get(), QStringLiteral("Empresa"), companyConnection(connection));
    // The row stays open: its original values let Save notice another user's change.
    m_dc->SelectByPKOrRaise(m_company);
    m_list.SetText(m_dc->Parametros->AsString());
}

TkvParametrosEmpresa::~TkvParametrosEmpresa() = default;

QString TkvParametrosEmpresa::trimmedValue(const QString &name) const
{
    return m_list.Value(name).trimmed();
}

QString TkvParametrosEmpresa::GetNombreFiscal() const
{
    return trimmedValue(QStringLiteral("NombreFiscal"));
}

int TkvParametrosEmpresa::GetTipoFiscal() const
{
    return ParameterInteger(m_list.Value(QStringLiteral("TipoFiscal")), 0);
}

QString TkvParametrosEmpresa::GetPersonaFisicaNombre() const
{
    return trimmedValue(QStringLiteral("PersonaFisicaNombre"));
}

QString TkvParametrosEmpresa::GetPersonaFisicaApellido1() const
{
    return trimmedValue(QStringLiteral("PersonaFisicaApellido1"));
}

QString TkvParametrosEmpresa::GetPersonaFisicaApellido2() const
{
    return trimmedValue(QStringLiteral("PersonaFisicaApellido2"));
}

QString TkvParametrosEmpresa::GetDomicilioFiscal() const
{
    return trimmedValue(QStringLiteral("DomicilioFiscal"));
}

QString TkvParametrosEmpresa::GetPoblacion() const
{
    return trimmedValue(QStringLiteral("Poblacion"));
}

QString TkvParametrosEmpresa::GetCPostal() const
{
    return trimmedValue(QStringLiteral("CPostal"));
}

QString TkvParametrosEmpresa::GetEstado() const
{
    return trimmedValue(QStringLiteral("Estado"));
}

QString TkvParametrosEmpresa::GetTelefono() const
{
    return trimmedValue(QStringLiteral("Telefono"));
}

QString TkvParametrosEmpresa::GetEMail() const
{
    return trimmedValue(QStringLiteral("EMail"));
}

QString TkvParametrosEmpresa::GetWeb() const
{
    return trimmedValue(QStringLiteral("Web"));
}

QString TkvParametrosEmpresa::GetPersonaContacto() const
{
    return trimmedValue(QStringLiteral("PersonaContacto"));
}

QString TkvParametrosEmpresa::GetCertificadoDigital() const
{
    return trimmedValue(QStringLiteral("CertificadoDigital"));
}

QString TkvParametrosEmpresa::GetCertificadoContrasenya() const
{
    const QString scrambled = trimmedValue(QStringLiteral("CertificadoContrasenya"));
    if (scrambled.isEmpty())
        return QString();
    try {
        return UnscrambleText(scrambled, CertificatePasswordKey());
    } catch (const std::runtime_error &) {
        // A damaged value gives no password: the signer then reports the
        // certificate as unreadable, and nothing of the value is shown.
        return QString();
    }
}

void TkvParametrosEmpresa::SetPersonaContacto(const QString &text)
{
    m_list.SetValue(QStringLiteral("PersonaContacto"), text.trimmed());
}

void TkvParametrosEmpresa::Save()
{
    if (m_list.IsEmpty())
        throw EfwException(QStringLiteral("No hay parametros"));
    m_dc->Edit();
    m_dc->Parametros->setAsString(m_list.Text());
    m_dc->Post();
}

} // namespace talvo
