// Payments of received invoices and collections of issued invoices under the
// cash-basis scheme: one record per payment sent to the agency's SII, the
// answers written back in file order, and the query of one invoice's
// payments or collections.

#include <QLocale>

#include "platform/core/MessageError.h"
#include "taxlib/SIIServiceFrame.h"
#include "taxlib/SIIServices.h"
#include "taxlib/exchange/dmCobrosSII.h"
#include "taxlib/sii/SIIConversions.h"

namespace talvo {

namespace {

using namespace talvo::sii;
using namespace talvo::siiframe;

// "01" to "05" after upper-casing. The message names the invoice type, as
// the program has always shown it.
MedioPagoType ToSIIMedioPago(const QString &text, const QString &id)
{
    const QString code = text.toUpper();
    if (const std::optional<MedioPagoType> medio = FromSchemaValue<MedioPagoType>(code))
        return *medio;
    throw MessageError(QStringLiteral("Error Conversion en TSII_TipoFactura: ") + code + id);
}

QString FromSIIMedioPago(MedioPagoType medio)
{
    return medio <= MedioPagoType::_04 ? SchemaValue(medio) : QStringLiteral("05");
}

// Text with more than blanks and control characters.
bool HasContent(const QString &text)
{
    for (const QChar c : text)
        if (c > QLatin1Char(' '))
            return true;
    return false;
}

// The record of the current row, filled in this order so that the first bad
// value of a row is the one reported.
LRPagosCobrosType RegistroPagoCobro(const TdmPagosCobrosSII &dm, bool pagos, const QString &titularNIF)
{
    const QString id = dm.GetCurrentFraID();
    LRPagosCobrosType r;
    IDEmisorFacturaType &emisor = r.IDFactura.IDEmisorFactura;
    if (pagos) {
        emisor.NombreRazon = ColText(dm, "ContraParteNombre");
        if (dm.EsNacional())
            emisor.NIF = ColText(dm, "ContraParteNIF");
        else
            emisor.IDOtro = RowIDOtro(dm, id);
    } else {
        emisor.NIF = titularNIF;
    }
    r.IDFactura.NumSerieFacturaEmisor = ColText(dm, "NumFra");
    r.IDFactura.FechaExpedicionFacturaEmisor = RequiredDate(dm, "FechaExpedicion", "FechaExpedicionFacturaEmisor", id);
    DatosPagoCobroType &d = r.Items.emplace_back();
    d.Fecha = RequiredDate(dm, "Fecha", "Fecha", id);
    d.Medio = ToSIIMedioPago(ColText(dm, "TipoMedio"), id);
    d.Importe = SIIImporte(ColCurrency(dm, "ImporteTotal"), "Importe", id);
    const QString cuenta = ColText(dm, "CuentaOMedio");
    if (HasContent(cuenta))
        d.Cuenta_O_Medio = cuenta;
    return r;
}

TSII_WebServiceEstadoEnvio SuministroPagosCobros(
    TSIIWebServiceBase &service, const TInvoker &invoke, TdmPagosCobrosSII &dm, bool pagos)
{
    LoadExchangeFile(dm, service.FicheroDataSet);
    dm.ClearSIIFields();
    CheckRecordCount(dm);
    dataset::ClientDataSet *ds = dm.Dataset();
    std::vector<LRPagosCobrosType> registros;
    registros.reserve(static_cast<size_t>(ds->RecordCount()));
    for (ds->First(); !ds->Eof(); ds->Next())
        registros.push_back(RegistroPagoCobro(dm, pagos, service.TitularNIF));
    // The header of payments and collections has no kind of communication.
    const CabeceraType cabecera = MakeCabecera(service, ClaveTipoComunicacionType::A0);
    const auto read = [pagos](const TXmlElement &root) {
        return RespuestaLRFacturas::Read(root, pagos ? "RespuestaLRPagosRecibidas" : "RespuestaLRCobrosEmitidas");
    };
    RespuestaLRFacturas answer;
    if (pagos) {
        SuministroLRPagosRecibidas request {cabecera, std::move(registros)};
        answer = CallPort(invoke, "SuministroLRPagosRecibidas", request, read);
    } else {
        SuministroLRCobrosEmitidas request {cabecera, std::move(registros)};
        answer = CallPort(invoke, "SuministroLRCobrosEmitidas", request, read);
    }
    const TSII_WebServiceEstadoEnvio result = EstadoEnvioOf(answer.EstadoEnvio);
    const QString timestamp = answer.DatosPresentacion ? answer.DatosPresentacion->TimestampPresentacion : QString();
    const QString csv = answer.CSV.value_or(QString());
    // The locates skip rows confirmed in this send: several payments of one
    // invoice are answered in file order.
    for (const RespuestaLineaType &linea : answer.RespuestaLinea) {
        const IDFacturaType &f = linea.IDFactura;
        bool found = false;
        if (!pagos) {
            found = dm.LocateByFra(f.NumSerieFacturaEmisor, f.FechaExpedicionFacturaEmisor);
        } else if (const auto &otro = f.IDEmisorFactura.IDOtro) {
            const QString pais = otro->CodigoPais ? RemoveUnderscores(FromSIIPais(*otro->CodigoPais)) : QString();
            found = dm.LocateByOtroIDFra(pais, otro->ID, RemoveUnderscores(Identifier(otro->IDType)),
                f.FechaExpedicionFacturaEmisor, f.NumSerieFacturaEmisor);
        } else {
            found = dm.LocateByNIFFra(
                f.IDEmisorFactura.NIF.value_or(QString()), f.NumSerieFacturaEmisor, f.FechaExpedicionFacturaEmisor);
        }
        if (found)
            SetRespuestaRegistro(dm, TRespuestaRegistro::Of(linea), csv, timestamp);
    }
    ds->SaveToFile(service.FicheroDataSet);
    return result;
}

// The invoice whose payments or collections are queried.
struct TFacturaConsultada {
    QString numFra;
    QDate fechaExpedicion;
    QString nif;
    QString nombre;
    QString pais;
    QString tipoID;
    QString otroID;
};

void FillPagoCobro(TdmPagosCobrosSII &dm, bool pagos, const TFacturaConsultada &factura,
    const RegistroRespuestaConsultaPagoCobroType &r)
{
    SetText(dm, "NumFra", factura.numFra);
    if (factura.fechaExpedicion.isValid())
        Col(dm, "FechaExpedicion")->setValue(factura.fechaExpedicion);
    if (pagos) {
        SetText(dm, "ContraParteNIF", factura.nif);
        SetText(dm, "ContraParteNombre", factura.nombre);
        SetText(dm, "ContraPartePais", factura.pais);
        SetText(dm, "ContraParteTipoID", factura.tipoID);
        SetText(dm, "ContraParteOtroID", factura.otroID);
    }
    SetDateText(dm, "Fecha", r.Datos.Fecha);
    SetCurrencyText(dm, QStringLiteral("ImporteTotal"), r.Datos.Importe);
    SetText(dm, "TipoMedio", FromSIIMedioPago(r.Datos.Medio));
    SetText(dm, "CuentaOMedio", r.Datos.Cuenta_O_Medio.value_or(QString()));
    SetTimestampText(dm, "SII_TimestampPresentacion", r.DatosPresentacion.TimestampPresentacion);
    SetText(dm, "SII_CSV", r.DatosPresentacion.CSV.value_or(QString()));
}

// The key of the next page: the one the answer gives, else the last
// record's amount; both are the schema's number, written with a point.
std::optional<QString> NextClave(const RespuestaConsultaPagosCobros &answer)
{
    if (answer.ClavePaginacion && !answer.ClavePaginacion->trimmed().isEmpty())
        return answer.ClavePaginacion->trimmed();
    bool ok = false;
    const QString importe = answer.Registros.back().Datos.Importe.trimmed();
    QLocale::c().toDouble(importe, &ok);
    if (!ok)
        return std::nullopt;
    return importe;
}

int ConsultaPagosCobros(TSIIWebServiceBase &service, const TInvoker &invoke, TdmPagosCobrosSII &dm, bool pagos,
    const TFacturaConsultada &factura)
{
    // The filter's conversions fail before anything is sent.
    IDFacturaType id;
    if (pagos) {
        id.IDEmisorFactura.NombreRazon = factura.nombre;
        if (factura.otroID.isEmpty() && factura.pais.isEmpty()) {
            id.IDEmisorFactura.NIF = factura.nif;
        } else {
            IDOtroType &otro = id.IDEmisorFactura.IDOtro.emplace();
            otro.CodigoPais = ToSIIPais(factura.pais);
            otro.IDType = ToSIIIDType(factura.tipoID);
            otro.ID = factura.otroID;
        }
    } else {
        id.IDEmisorFactura.NIF = service.TitularNIF;
    }
    id.NumSerieFacturaEmisor = factura.numFra;
    id.FechaExpedicionFacturaEmisor = DateToSII(factura.fechaExpedicion);
    const CabeceraType cabecera = MakeCabecera(service, ClaveTipoComunicacionType::A0);

    StartEmpty(dm);
    std::optional<QString> clave;
    for (;;) {
        RespuestaConsultaPagosCobros answer;
        const auto read = [pagos](const TXmlElement &root) { return RespuestaConsultaPagosCobros::Read(root, pagos); };
        try {
            if (pagos) {
                ConsultaPagos request {cabecera, {id, clave}};
                answer = CallPort(invoke, "ConsultaLRPagosRecibidas", request, read);
            } else {
                ConsultaCobros request {cabecera, {id, clave}};
                answer = CallPort(invoke, "ConsultaLRCobrosEmitidas", request, read);
            }
        } catch (const MessageError &e) {
            // The agency's answer for an invoice it holds no payments of.
            if (!e.message().contains(QLatin1String("3503")))
                throw;
            dm.Dataset()->SaveToFile(service.FicheroDataSet);
            return 0;
        }
        if (answer.ResultadoConsulta == ResultadoConsultaType::SinDatos) {
            dm.Dataset()->SaveToFile(service.FicheroDataSet);
            return 0;
        }
        CheckConDatos(answer.ResultadoConsulta);
        for (const RegistroRespuestaConsultaPagoCobroType &r : answer.Registros)
            AppendRow(dm, [&] { FillPagoCobro(dm, pagos, factura, r); });
        // A page that announces more but holds nothing gives no key: the query ends.
        if (answer.IndicadorPaginacion != IndicadorPaginacionType::S || answer.Registros.empty())
            break;
        clave = NextClave(answer);
        if (!clave)
            break;
    }
    dm.Dataset()->SaveToFile(service.FicheroDataSet);
    return dm.Dataset()->RecordCount();
}

} // namespace

// ---- TSII_FactEmitidasCobros ---------------------------------------------------

TSII_FactEmitidasCobros::TSII_FactEmitidasCobros()
    : FdmPagosCobrosSII(TfwClientDataSet::Create<TdmPagosCobrosSII>(nullptr))
{
    FTipo = QStringLiteral("Cobro");
    SetModoPruebas(true);
}

TSII_FactEmitidasCobros::~TSII_FactEmitidasCobros() = default;

void TSII_FactEmitidasCobros::SetModoPruebas(bool value)
{
    SelectEndpoint(TSIIEndpoint::FactEmitidasCobros, value);
}

// The kind is accepted and unused: new and changed collections are one request.
TSII_WebServiceEstadoEnvio TSII_FactEmitidasCobros::Suministro(TSII_FrasTipoComunicacion)
{
    return SuministroPagosCobros(*this, Invoker(), *FdmPagosCobrosSII, false);
}

int TSII_FactEmitidasCobros::Consulta(const QString &numFra, const QDate &fechaExpedicion)
{
    return ConsultaPagosCobros(
        *this, Invoker(), *FdmPagosCobrosSII, false, {numFra, fechaExpedicion, {}, {}, {}, {}, {}});
}

// ---- TSII_FactRecibidasPagos ---------------------------------------------------

TSII_FactRecibidasPagos::TSII_FactRecibidasPagos()
    : FdmPagosCobrosSII(TfwClientDataSet::Create<TdmPagosCobrosSII>(nullptr))
{
    FTipo = QStringLiteral("Pago");
    SetModoPruebas(true);
}

TSII_FactRecibidasPagos::~TSII_FactRecibidasPagos() = default;

void TSII_FactRecibidasPagos::SetModoPruebas(bool value)
{
    SelectEndpoint(TSIIEndpoint::FactRecibidasPagos, value);
}

TSII_WebServiceEstadoEnvio TSII_FactRecibidasPagos::Suministro(TSII_FrasTipoComunicacion)
{
    return SuministroPagosCobros(*this, Invoker(), *FdmPagosCobrosSII, true);
}

int TSII_FactRecibidasPagos::Consulta(const QString &numFra, const QDate &fechaExpedicion, const QString &nifProveedor,
    const QString &nombreProveedor, const QString &codigoPais, const QString &tipoID, const QString &otroID)
{
    return ConsultaPagosCobros(*this, Invoker(), *FdmPagosCobrosSII, true,
        {numFra, fechaExpedicion, nifProveedor, nombreProveedor, codigoPais, tipoID, otroID});
}

} // namespace talvo
