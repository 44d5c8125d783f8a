// The issued- and received-invoice book services: records of the exchange
// file sent, changed and cancelled at the agency's SII, the answers written
// back into the file, and the queries of the agency's books.

#include <QDate>
#include <QXmlStreamWriter>
#include <functional>
#include <QXmlStreamReader>

#include "platform/core/MessageError.h"
#include "taxlib/SIIServiceFrame.h"
#include "taxlib/SIIServices.h"
#include "taxlib/SoapClient.h"
#include "taxlib/exchange/SIIUtils.h"
#include "taxlib/exchange/dmFrasSII.h"
#include "taxlib/sii/SIIBinding.h"
#include "taxlib/sii/SIIConversions.h"

namespace talvo {

namespace {

using namespace talvo::sii;
using namespace talvo::siiframe;

// Builds a numbered column name: prefix "Base" and n 3 give "Base3". The prefix must be plain
// Latin-1 text, and n is used as it stands, so keeping it within the existing columns is up to the
// caller.
QString Numbered(const char *prefix, int n)
{
    return QLatin1String(prefix) + QString::number(n);
}

// Fetches the field behind a numbered column, so callers can test it for null before reading its
// value. The loops in this code pass n from 1 to 4.
dataset::Field *ColN(const TdmFrasSII &dm, const char *prefix, int n)
{
    return dm.FieldByName(Numbered(prefix, n));
}

// Reads a numbered column as money without looking at null. Where an empty column must differ from
// a stored zero, the callers test ColN(...)->IsNull() first and leave the element unset.
Currency ColCurrencyN(const TdmFrasSII &dm, const char *prefix, int n)
{
    const dataset::Field *f = ColN(dm, prefix, n);
    return f->AsCurrency();
}

// The whole answer of a send: its state, then every line into the first row
// of its invoice not yet answered in this send.
TSII_WebServiceEstadoEnvio WriteBack(
    TdmFrasSII &dm, const RespuestaLRFacturas &answer, const std::function<bool(const RespuestaLineaType &)> &locate)
{
    const TSII_WebServiceEstadoEnvio result = EstadoEnvioOf(answer.EstadoEnvio);
    // Both the presentation block and the CSV are optional in the answer. When one is missing its
    // text is empty, and that same pair of values is handed on with every line of this answer.
    const QString timestamp = answer.DatosPresentacion ? answer.DatosPresentacion->TimestampPresentacion : QString();
    const QString csv = answer.CSV.value_or(QString());
    // The flag narrows the search to rows still without an answer, so two lines for the same
    // invoice land in two different rows. It must be on before the first locate call and off again
    // on every way out, or later searches on the module would keep skipping rows.
    dm.SoloNoConfirmadas = true;
    try {
        // The locate callback has to leave the dataset on the matching row, because
        // SetRespuestaRegistro is given only the module and writes to whatever row is current. A
        // line that matches no row is passed over and the loop goes on.
        for (const RespuestaLineaType &linea : answer.RespuestaLinea)
            if (locate(linea))
                SetRespuestaRegistro(dm, TRespuestaRegistro::Of(linea), csv, timestamp);
    } catch (...) {
        // Clears the flag before passing the exception on, since the module outlives this call and
        // is used again by the next operation.
        dm.SoloNoConfirmadas = false;
        throw;
    }
    dm.SoloNoConfirmadas = false;
    return result;
}

// ---- Issued invoices ---------------------------------------------------------

// One VAT item of delivery base n, or of service base n.
DetalleIVA DetalleEntrega(const TdmFrasSII &dm, int n, const QString &id)
{
    // Rate and quota are sent only when their columns hold something: a stored 0 goes out as zero,
    // while null leaves the element out. The base is converted without a null test, as
    // SujetaNoExenta calls this only for groups whose base is not empty.
    DetalleIVA d;
    if (!ColN(dm, "Tipo", n)->IsNull())
        d.TipoImpositivo = SIITipo(ColCurrencyN(dm, "Tipo", n), "TipoImpositivo", id);
    d.BaseImponible = SIIImporte(ColCurrencyN(dm, "Base", n), "BaseImponible", id);
    if (!ColN(dm, "Cuota", n)->IsNull())
        d.CuotaRepercutida = SIIImporte(ColCurrencyN(dm, "Cuota", n), "CuotaRepercutida", id);
    const Currency tipoRE = ColCurrencyN(dm, "TipoRE", n);
    const Currency cuotaRE = ColCurrencyN(dm, "CuotaRE", n);
    // The surcharge goes out as a pair or not at all, and here the test is on zero instead of
    // null. With a TipoRE of 5.2 and a CuotaRE of 0, both elements stay unset.
    if (tipoRE != Currency() && cuotaRE != Currency()) {
        d.TipoRecargoEquivalencia = SIITipo(tipoRE, "TipoRecargoEquivalencia", id);
        d.CuotaRecargoEquivalencia = SIIImporte(cuotaRE, "CuotaRecargoEquivalencia", id);
    }
    return d;
}

// The service counterpart of DetalleEntrega, reading the "...Servicios" columns under the same
// null rules. It fills no equivalence surcharge.
DetalleIVA DetalleServicios(const TdmFrasSII &dm, int n, const QString &id)
{
    DetalleIVA d;
    if (!ColN(dm, "TipoServicios", n)->IsNull())
        d.TipoImpositivo = SIITipo(ColCurrencyN(dm, "TipoServicios", n), "TipoImpositivo", id);
    d.BaseImponible = SIIImporte(ColCurrencyN(dm, "BaseServicios", n), "BaseImponible", id);
    if (!ColN(dm, "CuotaServicios", n)->IsNull())
        d.CuotaRepercutida = SIIImporte(ColCurrencyN(dm, "CuotaServicios", n), "CuotaRepercutida", id);
    return d;
}

// Gathers the taxable, not exempt part for one side of the invoice: services when servicios is
// true, deliveries otherwise. The caller picks the side, and an invoice with both is built by two
// calls that share the one TipoNoExenta column.
TipoSinDesgloseType SujetaNoExenta(const TdmFrasEmitidasSII &dm, bool servicios, const QString &id)
{
    NoExentaType noExenta;
    const QString tipo = ColText(dm, "TipoNoExenta");
    // Left empty, the required element keeps its first member, S1.
    if (!tipo.isEmpty())
        noExenta.TipoNoExenta = ToSIITipoOperacionSujetaNoExenta(tipo, id);
    // Empty groups are skipped, not treated as the end of the list. If bases 1 and 3 are filled,
    // the result has two items, in that order.
    for (int n = 1; n <= 4; ++n) {
        if (servicios && !dm.BaseServiciosIsEmpty(n))
            noExenta.DesgloseIVA.push_back(DetalleServicios(dm, n, id));
        else if (!servicios && !dm.BaseEntregaIsEmpty(n))
            noExenta.DesgloseIVA.push_back(DetalleEntrega(dm, n, id));
    }
    TipoSinDesgloseType t;
    // Creates the optional Sujeta and fills its NoExenta in one step. The local is moved from here
    // and must not be used afterwards.
    t.Sujeta.emplace().NoExenta = std::move(noExenta);
    return t;
}

// Builds the exempt counterpart of SujetaNoExenta: a Sujeta whose exempt list holds exactly one
// item, the cause with its base. The base arrives already converted to the schema's text.
TipoSinDesgloseType SujetaExenta(CausaExencionType causa, const QString &base)
{
    TipoSinDesgloseType t;
    t.Sujeta.emplace().Exenta.emplace().push_back({causa, base});
    return t;
}

// Chooses between two shapes: one breakdown for the whole invoice, or one split into deliveries
// and services. A single service base is enough to force the split. With two delivery bases, no
// service base and DesglosarOperacion() false, the result is a DesgloseFactura with two items.
TipoDesgloseType DesgloseEmitida(const TdmFrasEmitidasSII &dm, const QString &id)
{
    const int eb = dm.CalcularBasesEntrega();
    const int sb = dm.CalcularBasesServicios();
    const bool porOperacion = sb > 0 || dm.DesglosarOperacion();
    TipoDesgloseType desglose;
    // The value 1 marks an exempt invoice, and any other value takes the not exempt path below.
    // FillSujeta writes the same codes when a query is read back: 1 for exempt, 0 for not exempt.
    if (Col(dm, "TipoAplicacionIVA")->AsInteger() == 1) {
        // An exempt invoice cannot carry VAT, so a quota sum other than zero stops the whole send
        // with the invoice's id in the message, before any element is built.
        if (dm.GetSumaCuotas() != Currency())
            throw MessageError(QStringLiteral("Este tipo de factura no puede tener cuota de IVA") + id);
        if (porOperacion) {
            TipoConDesgloseType &op = desglose.DesgloseTipoOperacion.emplace();
            if (eb > 0)
                op.Entrega = SujetaExenta(ToSIICausaException(ColText(dm, "CausaExencion"), id),
                    SIIImporte(ColCurrency(dm, "Base1"), "BaseImponible", id));
            if (sb > 0)
                op.PrestacionServicios = SujetaExenta(ToSIICausaException(ColText(dm, "CausaExencion"), id),
                    SIIImporte(ColCurrency(dm, "BaseServicios1"), "BaseImponible", id));
        } else if (eb + sb != 1) {
            // Without the split sb is 0 here, so the test comes down to exactly one delivery base.
            // An exempt breakdown holds one item, and a second base would have nowhere to go.
            throw MessageError(QStringLiteral("Este tipo de factura solo puede tener 1 base") + id);
        } else {
            desglose.DesgloseFactura = SujetaExenta(ToSIICausaException(ColText(dm, "CausaExencion"), id),
                SIIImporte(ColCurrency(dm, "Base1"), "BaseImponible", id));
        }
        return desglose;
    }
    // Each side is added only when it has bases, so an empty Entrega or PrestacionServicios is not
    // sent. An invoice with eb 1 and sb 2 gets both, with one and two items.
    if (porOperacion) {
        TipoConDesgloseType &op = desglose.DesgloseTipoOperacion.emplace();
        if (sb > 0)
            op.PrestacionServicios = SujetaNoExenta(dm, true, id);
        if (eb > 0)
            op.Entrega = SujetaNoExenta(dm, false, id);
    } else {
        desglose.DesgloseFactura = SujetaNoExenta(dm, false, id);
    }
    return desglose;
}

// One record of the current row; its elements are filled in this order, so
// the first bad value of a row is the one reported.
LRfacturasEmitidasType RegistroEmitida(const TdmFrasEmitidasSII &dm, const QString &titularNIF)
{
    // The id is used only in error messages, so that a refused value can be traced to its invoice.
    // It is taken once and passed to the conversions below.
    const QString id = dm.GetCurrentFraID();
    LRfacturasEmitidasType r;
    r.IDFactura.IDEmisorFactura.NIF = titularNIF;
    r.IDFactura.NumSerieFacturaEmisor = ColText(dm, "NumFra");
    r.IDFactura.FechaExpedicionFacturaEmisor = RequiredDate(dm, "FechaExpedicion", "FechaExpedicionFacturaEmisor", id);
    r.PeriodoLiquidacion = RowPeriodo(dm);
    FacturaExpedidaType &f = r.FacturaExpedida;
    f.RefExterna = ColText(dm, "ClaveOrigen");
    f.TipoFactura = ToSIITipoFactura(ColText(dm, "TipoFra"), id, false);
    // The closing number of a summary range belongs to type F4 alone, so the test needs
    // TipoFactura converted first. For other types the column is ignored even when it is filled.
    if (f.TipoFactura == ClaveTipoFacturaType::F4)
        r.IDFactura.NumSerieFacturaEmisorResumenFin = ColText(dm, "NumFraResumenFin");
    // Optional in this book: an empty date simply leaves FechaOperacion out. RegistroRecibida
    // reads the same column as the accounting date and requires it.
    const QDate operacion = ColDate(dm, "FechaRegContable_Operacion");
    if (operacion.isValid())
        f.FechaOperacion = DateToSII(operacion);
    f.ClaveRegimenEspecialOTrascendencia = ToSIIClaveRegimen(ColText(dm, "Regimen"), id, false);
    if (!ColNull(dm, "ImporteTotal"))
        f.ImporteTotal = SIIImporte(ColCurrency(dm, "ImporteTotal"), "ImporteTotal", id);
    f.DescripcionOperacion = ColText(dm, "DescripcionOperacion");
    // A foreign invoice always gets a counterpart, whereas a national one gets it only when the
    // row identifies somebody. A national invoice without any identification is therefore sent
    // with no Contraparte at all, not with an empty one.
    if (!dm.EsNacional() || dm.TieneNIF_O_OtroID_EnContraparte()) {
        PersonaFisicaJuridicaType &c = f.Contraparte.emplace();
        c.NombreRazon = ColText(dm, "ContraParteNombre");
        if (dm.EsNacional())
            c.NIF = ColText(dm, "ContraParteNIF");
        else
            c.IDOtro = RowIDOtro(dm, id);
    }
    // The TipoRectificativa column alone decides whether this is a rectification. When it is null,
    // amounts in BaseRectificada and CuotaRectificada are not sent.
    if (!ColNull(dm, "TipoRectificativa")) {
        f.TipoRectificativa = ToSIIClaveTipoRectificativa(ColText(dm, "TipoRectificativa"));
        f.ImporteRectificacion
            = DesgloseRectificacionType {SIIImporte(ColCurrency(dm, "BaseRectificada"), "BaseRectificada", id),
                SIIImporte(ColCurrency(dm, "CuotaRectificada"), "CuotaRectificada", id)};
    }
    f.TipoDesglose = DesgloseEmitida(dm, id);
    return r;
}

// The delivery or service columns of VAT items 1-4; a fifth stops the query.
void FillDetalles(TdmFrasSII &dm, const std::vector<DetalleIVA> &items, bool servicios, const IDFacturaType &factura)
{
    // The row has four numbered groups, so a fifth item cannot be stored. Throwing here, before
    // the first column is written, avoids keeping an invoice with part of its VAT missing.
    if (items.size() > 4)
        throw MessageError(QStringLiteral("La factura contine más detalles de IVA de los previstos: ")
            + factura.NumSerieFacturaEmisor + QStringLiteral(" - ") + factura.FechaExpedicionFacturaEmisor);
    // Columns count from 1 and the vector from 0, hence the n - 1. Groups beyond the number of
    // items are not touched, so with two items the columns of groups 3 and 4 stay as they were in
    // the row.
    for (int n = 1; n <= static_cast<int>(items.size()); ++n) {
        const DetalleIVA &d = items[static_cast<size_t>(n - 1)];
        // An item from the issued book carries CuotaRepercutida and one from the received book
        // CuotaSoportada. Taking whichever is present lets both books share this function and the
        // same Cuota columns.
        const auto cuota = d.CuotaRepercutida ? d.CuotaRepercutida : d.CuotaSoportada;
        if (servicios) {
            SetCurrencyText(dm, Numbered("BaseServicios", n), d.BaseImponible);
            SetCurrencyText(dm, Numbered("TipoServicios", n), d.TipoImpositivo);
            SetCurrencyText(dm, Numbered("CuotaServicios", n), cuota);
        } else {
            SetCurrencyText(dm, Numbered("Base", n), d.BaseImponible);
            SetCurrencyText(dm, Numbered("Tipo", n), d.TipoImpositivo);
            SetCurrencyText(dm, Numbered("Cuota", n), cuota);
            SetCurrencyText(dm, Numbered("TipoRE", n), d.TipoRecargoEquivalencia);
            SetCurrencyText(dm, Numbered("CuotaRE", n), d.CuotaRecargoEquivalencia);
        }
    }
}

// Writes the exempt and not exempt parts of one side into the row. Both parts set
// TipoAplicacionIVA and may write the first base column, so when both are present the one that
// runs second wins, and noExentaFirst decides which that is. With false, a record with both ends
// at 0, not exempt.
void FillSujeta(
    TdmFrasSII &dm, const SujetaType &sujeta, bool servicios, bool noExentaFirst, const IDFacturaType &factura)
{
    const auto exenta = [&] {
        if (!sujeta.Exenta || sujeta.Exenta->empty())
            return;
        Col(dm, "TipoAplicacionIVA")->setAsInteger(1);
        // One exempt base is kept: the last item's.
        for (const DetalleExentaType &d : *sujeta.Exenta) {
            // An item without a cause leaves the CausaExencion column alone, so a cause written by
            // an earlier item remains while the base is still replaced.
            if (d.CausaExencion)
                SetText(dm, "CausaExencion", SchemaValue(*d.CausaExencion));
            SetCurrencyText(
                dm, servicios ? QStringLiteral("BaseServicios1") : QStringLiteral("Base1"), d.BaseImponible);
        }
    };
    const auto noExenta = [&] {
        if (!sujeta.NoExenta)
            return;
        Col(dm, "TipoAplicacionIVA")->setAsInteger(0);
        SetText(dm, "TipoNoExenta", SchemaValue(sujeta.NoExenta->TipoNoExenta));
        FillDetalles(dm, sujeta.NoExenta->DesgloseIVA, servicios, factura);
    };
    if (noExentaFirst) {
        noExenta();
        exenta();
    } else {
        exenta();
        noExenta();
    }
}

// The columns the query fills from the answer's states, the invoice's
// identity and the rectification, shared by both books.
void FillEstado(TdmFrasSII &dm, const DatosPresentacionType &presentacion, const EstadoFacturaType &estado)
{
    SetTimestampText(dm, "SII_TimestampPresentacion", presentacion.TimestampPresentacion);
    SetText(dm, "SII_CSV", presentacion.CSV.value_or(QString()));
    SetTimestampText(dm, "SII_TimestampUltimaModificacion", estado.TimestampUltimaModificacion);
    // A record without a matching state is stored as 1 instead of being left empty.
    Col(dm, "SII_EstadoCuadre")->setAsInteger(estado.EstadoCuadre ? FromSIIEstadoCuadre(estado.EstadoCuadre) : 1);
    // The description decides whether there is an error to store. Without one, the code is not
    // written either; with a description but no code, the code becomes 0.
    if (estado.DescripcionErrorRegistro && !estado.DescripcionErrorRegistro->isEmpty()) {
        Col(dm, "SII_CodigoError")->setAsLargeInt(estado.CodigoErrorRegistro.value_or(0));
        SetText(dm, "SII_DescripcionError", *estado.DescripcionErrorRegistro);
    }
    // Stores the enumerator's position as a number, so reordering the values of that enum would
    // change the meaning of files already saved.
    Col(dm, "SII_EstadoRegistroSII")->setAsInteger(static_cast<int>(estado.EstadoRegistro));
}

// Writes the period and the invoice's identity. The period comes from the caller, which takes it
// from the answer's header, not from the single record.
void FillFacturaComun(TdmFrasSII &dm, const PeriodoLiquidacionType &periodo, const IDFacturaType &factura)
{
    Col(dm, "PeriodoEjercicio")->setAsInteger(periodo.Ejercicio.trimmed().toInt());
    // The enumerators start at 0 and the column at 1, so the first period is stored as 1 and the
    // twelfth as 12.
    Col(dm, "PeriodoMes")->setAsInteger(static_cast<int>(periodo.Periodo) + 1);
    SetText(dm, "NumFra", factura.NumSerieFacturaEmisor);
    SetDateText(dm, "FechaExpedicion", factura.FechaExpedicionFacturaEmisor);
    SetText(dm, "NumFraResumenFin", factura.NumSerieFacturaEmisorResumenFin.value_or(QString()));
}

// Works on the base type that both books' invoices share. Without the rectified amounts it writes
// nothing, not even TipoRectificativa.
void FillRectificacion(TdmFrasSII &dm, const FacturaType &f)
{
    if (!f.ImporteRectificacion)
        return;
    if (f.TipoRectificativa)
        SetText(dm, "TipoRectificativa", Identifier(*f.TipoRectificativa));
    SetCurrencyText(dm, QStringLiteral("BaseRectificada"), f.ImporteRectificacion->BaseRectificada);
    SetCurrencyText(dm, QStringLiteral("CuotaRectificada"), f.ImporteRectificacion->CuotaRectificada);
}

// Turns one record of the issued book into the current row, roughly the reverse of
// RegistroEmitida. PagedConsulta calls it inside AppendRow, so it assumes the target row is
// already open for writing.
void FillEmitida(
    TdmFrasEmitidasSII &dm, const PeriodoLiquidacionType &periodo, const RegistroRespuestaConsultaEmitidasType &r)
{
    const FacturaExpedidaType &f = r.DatosFacturaEmitida;
    FillFacturaComun(dm, periodo, r.IDFactura);
    if (f.Contraparte)
        FillContraparte(dm, *f.Contraparte);
    SetText(dm, "Regimen", SchemaValue(f.ClaveRegimenEspecialOTrascendencia));
    SetText(dm, "TipoFra", SchemaValue(f.TipoFactura));
    if (f.FechaOperacion && !f.FechaOperacion->trimmed().isEmpty())
        SetDateText(dm, "FechaRegContable_Operacion", *f.FechaOperacion);
    FillRectificacion(dm, f);
    SetCurrencyText(dm, QStringLiteral("ImporteTotal"), f.ImporteTotal);
    SetText(dm, "DescripcionOperacion", f.DescripcionOperacion);
    // Deliveries go to the plain columns and services to the "Servicios" ones, but
    // TipoAplicacionIVA, TipoNoExenta and CausaExencion are shared. Services run second, so their
    // values stand where both sides write the same column.
    if (const auto &op = f.TipoDesglose.DesgloseTipoOperacion) {
        if (op->Entrega && op->Entrega->Sujeta)
            FillSujeta(dm, *op->Entrega->Sujeta, false, false, r.IDFactura);
        if (op->PrestacionServicios && op->PrestacionServicios->Sujeta)
            FillSujeta(dm, *op->PrestacionServicios->Sujeta, true, false, r.IDFactura);
    }
    // Not exempt first, then exempt: a record with both reads as exempt.
    if (const auto &fra = f.TipoDesglose.DesgloseFactura; fra && fra->Sujeta)
        FillSujeta(dm, *fra->Sujeta, false, true, r.IDFactura);
    FillEstado(dm, r.DatosPresentacion, r.EstadoFactura);
    // Comes last because the class is worked out from the module itself, with no other input, so
    // the columns have to be filled before it is asked for.
    dm.ActualizarCampoClaseFactura(dm.GetClaseFactura());
}

// ---- Received invoices -------------------------------------------------------

// The issuer (and counterpart) of a received invoice: NIF when national,
// else the foreign identifier.
void RowEmisor(const TdmFrasSII &dm, const QString &id, std::optional<QString> &nif, std::optional<IDOtroType> &otro)
{
    if (dm.EsNacional())
        nif = ColText(dm, "ContraParteNIF");
    else
        otro = RowIDOtro(dm, id);
}

// Under reverse charge (inversion) a null rate or quota is handed to RefuseEmpty, while in an
// ordinary invoice it just leaves the element out. The test is for null, so a stored 0 is accepted
// and sent in both cases.
DetalleIVA DetalleRecibida(const TdmFrasSII &dm, int n, bool inversion, const QString &id)
{
    DetalleIVA d;
    if (!ColN(dm, "Tipo", n)->IsNull())
        d.TipoImpositivo = SIITipo(ColCurrencyN(dm, "Tipo", n), "TipoImpositivo", id);
    else if (inversion)
        RefuseEmpty("TipoImpositivo", id);
    d.BaseImponible = SIIImporte(ColCurrencyN(dm, "Base", n), "BaseImponible", id);
    if (!ColN(dm, "Cuota", n)->IsNull())
        d.CuotaSoportada = SIIImporte(ColCurrencyN(dm, "Cuota", n), "CuotaSoportada", id);
    else if (inversion)
        RefuseEmpty("CuotaSoportada", id);
    const Currency tipoRE = ColCurrencyN(dm, "TipoRE", n);
    const Currency cuotaRE = ColCurrencyN(dm, "CuotaRE", n);
    // As in the issued book, the surcharge needs both rate and quota other than zero; otherwise
    // neither is sent.
    if (tipoRE != Currency() && cuotaRE != Currency()) {
        d.TipoRecargoEquivalencia = SIITipo(tipoRE, "TipoRecargoEquivalencia", id);
        d.CuotaRecargoEquivalencia = SIIImporte(cuotaRE, "CuotaRecargoEquivalencia", id);
    }
    return d;
}

// Builds the record of the current row without moving the cursor. Unlike the issued book, the
// issuer is the other party, so the same identity is written twice: in IDFactura and in
// Contraparte.
LRFacturasRecibidasType RegistroRecibida(const TdmFrasRecibidaSII &dm)
{
    const QString id = dm.GetCurrentFraID();
    LRFacturasRecibidasType r;
    RowEmisor(dm, id, r.IDFactura.IDEmisorFactura.NIF, r.IDFactura.IDEmisorFactura.IDOtro);
    r.IDFactura.NumSerieFacturaEmisor = ColText(dm, "NumFra");
    r.IDFactura.FechaExpedicionFacturaEmisor = RequiredDate(dm, "FechaExpedicion", "FechaExpedicionFacturaEmisor", id);
    r.PeriodoLiquidacion = RowPeriodo(dm);
    FacturaRecibidaType &f = r.FacturaRecibida;
    f.RefExterna = ColText(dm, "ClaveOrigen");
    f.TipoFactura = ToSIITipoFactura(ColText(dm, "TipoFra"), id, true);
    f.FechaRegContable = RequiredDate(dm, "FechaRegContable_Operacion", "FechaRegContable", id);
    // The deductible quota is required here. Null is refused before the conversion, so that an
    // empty column is not taken for a zero; a stored 0 passes.
    if (ColNull(dm, "CuotaDeducible"))
        RefuseEmpty("CuotaDeducible", id);
    f.CuotaDeducible = SIIImporte(ColCurrency(dm, "CuotaDeducible"), "CuotaDeducible", id);
    f.ClaveRegimenEspecialOTrascendencia = ToSIIClaveRegimen(ColText(dm, "Regimen"), id, true);
    if (!ColNull(dm, "ImporteTotal"))
        f.ImporteTotal = SIIImporte(ColCurrency(dm, "ImporteTotal"), "ImporteTotal", id);
    f.DescripcionOperacion = ColText(dm, "DescripcionOperacion");
    f.Contraparte.NombreRazon = ColText(dm, "ContraParteNombre");
    RowEmisor(dm, id, f.Contraparte.NIF, f.Contraparte.IDOtro);
    if (!ColNull(dm, "TipoRectificativa")) {
        f.TipoRectificativa = ToSIIClaveTipoRectificativa(ColText(dm, "TipoRectificativa"));
        f.ImporteRectificacion
            = DesgloseRectificacionType {SIIImporte(ColCurrency(dm, "BaseRectificada"), "BaseRectificada", id),
                SIIImporte(ColCurrency(dm, "CuotaRectificada"), "CuotaRectificada", id)};
    }
    // The invoice's class is read once and used twice: it makes rate and quota compulsory in every
    // item, and it chooses which of the two lists receives them.
    const bool inversion = dm.GetClaseFactura() == TClaseFacturaRecibida::cfrInversionSujetoPasivo;
    std::vector<DetalleIVA> items;
    for (int n = 1; n <= 4; ++n)
        if (!dm.BaseEntregaIsEmpty(n))
            items.push_back(DetalleRecibida(dm, n, inversion, id));
    // Service groups only count for the base check: this book has no place for them.
    if (inversion)
        f.DesgloseFactura.InversionSujetoPasivo = std::move(items);
    else
        f.DesgloseFactura.DesgloseIVA = std::move(items);
    return r;
}

// Finds the row of an answer line by issuer, number and date, since numbers from different issuers
// can coincide. A foreign identifier takes precedence over the NIF, mirroring RowEmisor.
bool LocateRecibida(TdmFrasRecibidaSII &dm, const RespuestaLineaType &linea)
{
    const IDEmisorFacturaType &emisor = linea.IDFactura.IDEmisorFactura;
    const QString &num = linea.IDFactura.NumSerieFacturaEmisor;
    const QString &fecha = linea.IDFactura.FechaExpedicionFacturaEmisor;
    if (emisor.IDOtro) {
        const QString pais
            = emisor.IDOtro->CodigoPais ? RemoveUnderscores(FromSIIPais(*emisor.IDOtro->CodigoPais)) : QString();
        // Country and identifier type are passed without underscores, and a missing country as
        // empty text. Mind the argument order: this search takes the date before the number, the
        // NIF search below takes the number first.
        return dm.LocateByOtroIDFra(
            pais, emisor.IDOtro->ID, RemoveUnderscores(Identifier(emisor.IDOtro->IDType)), fecha, num);
    }
    return dm.LocateByNIFFra(emisor.NIF.value_or(QString()), num, fecha);
}

void FillRecibida(
    TdmFrasRecibidaSII &dm, const PeriodoLiquidacionType &periodo, const RegistroRespuestaConsultaRecibidasType &r)
{
    const FacturaRecibidaType &f = r.DatosFacturaRecibida;
    FillFacturaComun(dm, periodo, r.IDFactura);
    FillContraparte(dm, f.Contraparte);
    SetText(dm, "Regimen", SchemaValue(f.ClaveRegimenEspecialOTrascendencia));
    SetText(dm, "TipoFra", SchemaValue(f.TipoFactura));
    if (!f.FechaRegContable.trimmed().isEmpty())
        SetDateText(dm, "FechaRegContable_Operacion", f.FechaRegContable);
    SetCurrencyText(dm, QStringLiteral("CuotaDeducible"), f.CuotaDeducible);
    FillRectificacion(dm, f);
    SetCurrencyText(dm, QStringLiteral("ImporteTotal"), f.ImporteTotal);
    SetText(dm, "DescripcionOperacion", f.DescripcionOperacion);
    // Reverse charge is tried first. If its list is absent or empty, the ordinary VAT items are
    // used, so only one of the two lists reaches the Base, Tipo and Cuota columns.
    const auto &isp = f.DesgloseFactura.InversionSujetoPasivo;
    if (isp && !isp->empty()) {
        // The received book has no such element in its breakdown, so S2 is written here to keep in
        // the row that the items came from the reverse charge list.
        SetText(dm, "TipoNoExenta", QStringLiteral("S2"));
        FillDetalles(dm, *isp, false, r.IDFactura);
    } else if (f.DesgloseFactura.DesgloseIVA) {
        FillDetalles(dm, *f.DesgloseFactura.DesgloseIVA, false, r.IDFactura);
    }
    FillEstado(dm, r.DatosPresentacion, r.EstadoFactura);
    dm.ActualizarCampoClaseFactura(dm.GetClaseFactura());
}
// A send starts from the exchange file with the answers of an earlier send
// cleared; repeated invoices and a file of no or too many rows are refused.
template<class Dm> void PrepareSend(Dm &dm, const QString &file)
{
    LoadExchangeFile(dm, file);
    dm.ClearSIIFields();
    dm.CheckForDuplicates();
    CheckRecordCount(dm);
}

// One record a row; a row with no taxable base is refused.
template<class Dm, class Registros, class Make> void CollectConBases(Dm &dm, Registros &registros, Make &&make)
{
    registros.reserve(static_cast<size_t>(dm.Dataset()->RecordCount()));
    dataset::ClientDataSet *ds = dm.Dataset();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        if (dm.CalcularBases() == 0)
            throw MessageError(QStringLiteral("Factura sin Bases Imponibles ") + dm.GetCurrentFraID());
        registros.push_back(make());
    }
}

// Sends a book's records, writes the answer back into the rows and saves the
// exchange file.
template<class Request>
TSII_WebServiceEstadoEnvio SendAndWriteBack(const TInvoker &invoke, const char *method, const Request &request,
    const char *answerRoot, TdmFrasSII &dm, const QString &file,
    const std::function<bool(const RespuestaLineaType &)> &locate)
{
    const RespuestaLRFacturas answer = CallPort(invoke, method, request,
        [answerRoot](const TXmlElement &root) { return RespuestaLRFacturas::Read(root, answerRoot); });
    const TSII_WebServiceEstadoEnvio result = WriteBack(dm, answer, locate);
    dm.Dataset()->SaveToFile(file);
    return result;
}

// Number and date are enough to find an issued invoice, because every record is sent with the same
// issuer, TitularNIF.
bool LocateEmitida(TdmFrasEmitidasSII &dm, const RespuestaLineaType &linea)
{
    return dm.LocateByFra(linea.IDFactura.NumSerieFacturaEmisor, linea.IDFactura.FechaExpedicionFacturaEmisor);
}

// Pages through a book query: every page's records become rows, and the last
// invoice of a page that announces more is the key of the next request.
template<class Request, class Answer, class Items, class Dm, class Fill, class KeyOf>
int PagedConsulta(const TSIIWebServiceBase &service, const TInvoker &invoke, const char *method, Dm &dm,
    const PeriodoLiquidacionType &filtro, Items Answer::*items, Fill &&fill, KeyOf &&keyOf)
{
    StartEmpty(dm);
    std::optional<IDFacturaType> clave;
    for (;;) {
        Request request;
        request.Cabecera = MakeCabecera(service, ClaveTipoComunicacionType::A0);
        request.FiltroConsulta.PeriodoLiquidacion = filtro;
        request.FiltroConsulta.ClavePaginacion = std::move(clave);
        // Moving from an optional leaves it engaged, with a moved-from value inside. The reset
        // makes it truly empty until a page supplies the next key.
        clave.reset();
        const Answer answer = CallPort(invoke, method, request, &Answer::Read);
        // An answer without data still saves the file, so that rows of an earlier query do not
        // remain in it.
        if (answer.ResultadoConsulta == ResultadoConsultaType::SinDatos) {
            dm.Dataset()->SaveToFile(service.FicheroDataSet);
            return 0;
        }
        CheckConDatos(answer.ResultadoConsulta);
        const Items &rows = answer.*items;
        for (const auto &r : rows)
            AppendRow(dm, [&] { fill(dm, answer.PeriodoLiquidacion, r); });
        // A page that announces more but holds nothing gives no key: the query ends.
        if (answer.IndicadorPaginacion != IndicadorPaginacionType::S || rows.empty())
            break;
        // The key is copied out of the last record while this page's answer is still alive, as
        // rows refers into it. With pages of 3 and 2 records, the third record becomes the key of
        // the second request.
        keyOf(rows.back(), clave.emplace());
    }
    dm.Dataset()->SaveToFile(service.FicheroDataSet);
    return dm.Dataset()->RecordCount();
}
} // namespace

// ---- TSII_FactEmitidas -------------------------------------------------------

TSII_FactEmitidas::TSII_FactEmitidas()
    : FdmFrasSII(TfwClientDataSet::Create<TdmFrasEmitidasSII>(nullptr))
{
    // A new object starts in test mode; production has to be chosen with SetModoPruebas(false).
    SetModoPruebas(true);
}

TSII_FactEmitidas::~TSII_FactEmitidas() = default;

void TSII_FactEmitidas::SetModoPruebas(bool value)
{
    SelectEndpoint(TSIIEndpoint::FactEmitidas, value);
}

TSII_WebServiceEstadoEnvio TSII_FactEmitidas::Suministro(TSII_FrasTipoComunicacion tipo)
{
    TdmFrasEmitidasSII &dm = *FdmFrasSII;
    PrepareSend(dm, FicheroDataSet);
    SuministroLRFacturasEmitidas request;
    request.Cabecera = MakeCabecera(*this, TipoComunicacionOf(tipo));
    // Records are built from the rows left by PrepareSend, with the holder's NIF as issuer. The
    // request is complete before SendAndWriteBack makes the call.
    CollectConBases(dm, request.RegistroLRFacturasEmitidas, [&] { return RegistroEmitida(dm, TitularNIF); });
    return SendAndWriteBack(Invoker(), "SuministroLRFacturasEmitidas", request, "RespuestaLRFacturasEmitidas", dm,
        FicheroDataSet, [&](const RespuestaLineaType &linea) { return LocateEmitida(dm, linea); });
}

TSII_WebServiceEstadoEnvio TSII_FactEmitidas::Anulacion()
{
    TdmFrasEmitidasSII &dm = *FdmFrasSII;
    // Does not go through PrepareSend or CollectConBases: a cancellation needs only period and
    // identity, so repeated invoices and rows without a taxable base are not refused here.
    LoadExchangeFile(dm, FicheroDataSet);
    dm.ClearSIIFields();
    CheckRecordCount(dm);
    BajaLRFacturasEmitidas request;
    request.Cabecera = MakeCabecera(*this, ClaveTipoComunicacionType::A0);
    dataset::ClientDataSet *ds = dm.Dataset();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        LRBajaType r;
        r.PeriodoLiquidacion = RowPeriodo(dm);
        r.IDFactura.IDEmisorFactura.NIF = TitularNIF;
        r.IDFactura.NumSerieFacturaEmisor = ColText(dm, "NumFra");
        r.IDFactura.FechaExpedicionFacturaEmisor
            = RequiredDate(dm, "FechaExpedicion", "FechaExpedicionFacturaEmisor", dm.GetCurrentFraID());
        request.RegistroLRBajaExpedidas.push_back(std::move(r));
    }
    return SendAndWriteBack(Invoker(), "AnulacionLRFacturasEmitidas", request, "RespuestaLRBajaFacturasEmitidas", dm,
        FicheroDataSet, [&](const RespuestaLineaType &linea) { return LocateEmitida(dm, linea); });
}

int TSII_FactEmitidas::Consulta(int ejercicio, int periodo)
{
    const PeriodoLiquidacionType filtro = PeriodoOf(ejercicio, periodo);
    return PagedConsulta<ConsultaLRFacturasEmitidas>(*this, Invoker(), "ConsultaLRFacturasEmitidas", *FdmFrasSII,
        filtro, &RespuestaConsultaLRFacturasEmitidas::RegistroRespuestaConsultaLRFacturasEmitidas, FillEmitida,
        [&](const RegistroRespuestaConsultaEmitidasType &last, IDFacturaType &next) {
            // The issuer comes from the service's own TitularNIF, not from the record, because the
            // holder issues everything in this book.
            next.IDEmisorFactura.NIF = TitularNIF;
            next.NumSerieFacturaEmisor = last.IDFactura.NumSerieFacturaEmisor;
            next.FechaExpedicionFacturaEmisor = last.IDFactura.FechaExpedicionFacturaEmisor;
        });
}

// ---- TSII_FactRecibidas ------------------------------------------------------

TSII_FactRecibidas::TSII_FactRecibidas()
    : FdmFrasSII(TfwClientDataSet::Create<TdmFrasRecibidaSII>(nullptr))
{
    // Like the issued book's service, it starts in test mode until SetModoPruebas(false) is
    // called.
    SetModoPruebas(true);
}

TSII_FactRecibidas::~TSII_FactRecibidas() = default;

void TSII_FactRecibidas::SetModoPruebas(bool value)
{
    SelectEndpoint(TSIIEndpoint::FactRecibidas, value);
}

TSII_WebServiceEstadoEnvio TSII_FactRecibidas::Suministro(TSII_FrasTipoComunicacion tipo)
{
    TdmFrasRecibidaSII &dm = *FdmFrasSII;
    PrepareSend(dm, FicheroDataSet);
    SuministroLRFacturasRecibidas request;
    request.Cabecera = MakeCabecera(*this, TipoComunicacionOf(tipo));
    // No holder's NIF is passed here: the issuer of each received invoice comes from its own row.
    CollectConBases(dm, request.RegistroLRFacturasRecibidas, [&] { return RegistroRecibida(dm); });
    return SendAndWriteBack(Invoker(), "SuministroLRFacturasRecibidas", request, "RespuestaLRFacturasRecibidas", dm,
        FicheroDataSet, [&](const RespuestaLineaType &linea) { return LocateRecibida(dm, linea); });
}

TSII_WebServiceEstadoEnvio TSII_FactRecibidas::Anulacion()
{
    TdmFrasRecibidaSII &dm = *FdmFrasSII;
    LoadExchangeFile(dm, FicheroDataSet);
    dm.ClearSIIFields();
    CheckRecordCount(dm);
    BajaLRFacturasRecibidas request;
    request.Cabecera = MakeCabecera(*this, ClaveTipoComunicacionType::A0);
    dataset::ClientDataSet *ds = dm.Dataset();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const QString id = dm.GetCurrentFraID();
        LRBajaType r;
        r.PeriodoLiquidacion = RowPeriodo(dm);
        r.IDFactura.IDEmisorFactura.NombreRazon = ColText(dm, "ContraParteNombre");
        // Identifies the issuer by the same rule as RegistroRecibida, so a cancellation names the
        // invoice just as the send did.
        RowEmisor(dm, id, r.IDFactura.IDEmisorFactura.NIF, r.IDFactura.IDEmisorFactura.IDOtro);
        r.IDFactura.NumSerieFacturaEmisor = ColText(dm, "NumFra");
        r.IDFactura.FechaExpedicionFacturaEmisor
            = RequiredDate(dm, "FechaExpedicion", "FechaExpedicionFacturaEmisor", id);
        request.RegistroLRBajaRecibidas.push_back(std::move(r));
    }
    return SendAndWriteBack(Invoker(), "AnulacionLRFacturasRecibidas", request, "RespuestaLRBajaFacturasRecibidas", dm,
        FicheroDataSet, [&](const RespuestaLineaType &linea) { return LocateRecibida(dm, linea); });
}

int TSII_FactRecibidas::Consulta(int ejercicio, int periodo)
{
    const PeriodoLiquidacionType filtro = PeriodoOf(ejercicio, periodo);
    return PagedConsulta<ConsultaLRFacturasRecibidas>(*this, Invoker(), "ConsultaLRFacturasRecibidas", *FdmFrasSII,
        filtro, &RespuestaConsultaLRFacturasRecibidas::RegistroRespuestaConsultaLRFacturasRecibidas, FillRecibida,
        [](const RegistroRespuestaConsultaRecibidasType &last, IDFacturaType &next) {
            next.IDEmisorFactura.NombreRazon = last.DatosFacturaRecibida.Contraparte.NombreRazon;
            // The key carries one identification only. A foreign identifier is taken from the
            // counterpart; failing that, the NIF comes from the invoice's identity, as empty text
            // if the record has none.
            if (last.DatosFacturaRecibida.Contraparte.IDOtro)
                next.IDEmisorFactura.IDOtro = last.DatosFacturaRecibida.Contraparte.IDOtro;
            else
                next.IDEmisorFactura.NIF = last.IDFactura.IDEmisorFactura.NIF.value_or(QString());
            next.NumSerieFacturaEmisor = last.IDFactura.NumSerieFacturaEmisor;
            next.FechaExpedicionFacturaEmisor = last.IDFactura.FechaExpedicionFacturaEmisor;
        });
}

} // namespace talvo
