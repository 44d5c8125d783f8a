// The yearly cash collections per customer: records of the exchange file sent
// and cancelled at the agency's SII, the answers written back by
// counterpart, and the query of what the agency holds for a year.

#include "platform/core/MessageError.h"
#include "taxlib/SIIServiceFrame.h"
#include "taxlib/SIIServices.h"
#include "taxlib/exchange/dmCobrosSII.h"
#include "taxlib/sii/SIIConversions.h"

namespace talvo {

namespace {

using namespace talvo::sii;
using namespace talvo::siiframe;

// The row in messages; the program finds a failed row by " {Clave:" and its
// key, so this form is kept as it is.
QString GetCurrentCobroID(const TdmCobrosSII &dm)
{
    // National counterparts are shown by NIF, others by country and identifier, giving for
    // instance "FR - 123 (Nombre) {Clave:77}".
    const QString id = dm.EsNacional()
        ? ColText(dm, "ContraParteNIF")
        : ColText(dm, "ContraPartePais") + QStringLiteral(" - ") + ColText(dm, "ContraParteOtroID");
    return id + QStringLiteral(" (") + ColText(dm, "ContraParteNombre") + QStringLiteral(")")
        + QStringLiteral(" {Clave:") + ColText(dm, "ClaveOrigen") + QStringLiteral("}");
}

// The record of the current row: period, counterpart, amount, in that order,
// so a bad period is reported before a bad country.
LRCobrosMetalicoType RegistroCobro(const TdmCobrosSII &dm, bool withImporte)
{
    // Built first so that the conversions below can name the row in their errors.
    const QString id = GetCurrentCobroID(dm);
    LRCobrosMetalicoType r;
    r.PeriodoLiquidacion = RowPeriodo(dm);
    r.Contraparte.NombreRazon = ColText(dm, "ContraParteNombre");
    // Fills one of the two identifications, never both; WriteBack later chooses its search by
    // which of them the answer carries.
    if (dm.EsNacional())
        r.Contraparte.NIF = ColText(dm, "ContraParteNIF");
    else
        r.Contraparte.IDOtro = RowIDOtro(dm, id);
    // A cancellation passes false and leaves the amount unset, so its ImporteTotal column is not
    // even read.
    if (withImporte)
        r.ImporteTotal = SIIImporte(ColCurrency(dm, "ImporteTotal"), "ImporteTotal", QStringLiteral(" en ") + id);
    return r;
}

// The answer's state, then every line into the first row of its counterpart
// not yet answered in this send; the line's period plays no part.
TSII_WebServiceEstadoEnvio WriteBack(TdmCobrosSII &dm, const RespuestaLRCobrosMetalico &answer)
{
    const TSII_WebServiceEstadoEnvio result = EstadoEnvioOf(answer.EstadoEnvio);
    // The timestamp and CSV belong to the answer as a whole and are repeated in each row that gets
    // a line. Missing ones become empty text.
    const QString timestamp = answer.DatosPresentacion ? answer.DatosPresentacion->TimestampPresentacion : QString();
    const QString csv = answer.CSV.value_or(QString());
    for (const RespuestaMetalicoType &linea : answer.RespuestaLinea) {
        const PersonaFisicaJuridicaType &c = linea.Contraparte;
        bool found = false;
        if (c.IDOtro) {
            // A line without a country is searched for with an empty one.
            const QString pais
                = c.IDOtro->CodigoPais ? RemoveUnderscores(FromSIIPais(*c.IDOtro->CodigoPais)) : QString();
            found = dm.LocatePendienteByOtroID(pais, c.IDOtro->ID, RemoveUnderscores(Identifier(c.IDOtro->IDType)));
        } else {
            found = dm.LocatePendienteByNIF(c.NIF.value_or(QString()));
        }
        // The locate must come first, since the answer is written into the row it has made
        // current. With two rows for one NIF, the first line fills the first row and the second
        // line the next; a line that finds no row is skipped.
        if (found)
            SetRespuestaRegistro(dm, TRespuestaRegistro::Of(linea), csv, timestamp);
    }
    return result;
}

// Copies one record of a query answer into the row being appended. The period comes from the
// answer's heading, not from the record. Apart from the whole year, the month is the period's
// position in its enumeration plus one: position 2 is stored as 3.
void FillCobro(
    TdmCobrosSII &dm, const PeriodoLiquidacionType &periodo, const RegistroRespuestaConsultaCobrosMetalicoType &r)
{
    Col(dm, "PeriodoEjercicio")->setAsInteger(periodo.Ejercicio.trimmed().toInt());
    // The whole year is stored as month 0.
    Col(dm, "PeriodoMes")
        ->setAsInteger(periodo.Periodo == TipoPeriodoType::_0A ? 0 : static_cast<int>(periodo.Periodo) + 1);
    FillContraparte(dm, r.Contraparte);
    SetCurrencyText(dm, QStringLiteral("ImporteTotal"), r.ImporteTotal);
    SetTimestampText(dm, "SII_TimestampPresentacion", r.DatosPresentacion.TimestampPresentacion);
    SetText(dm, "SII_CSV", r.DatosPresentacion.CSV.value_or(QString()));
    const EstadoFacturaType &estado = r.EstadoCobroMetalico;
    SetTimestampText(dm, "SII_TimestampUltimaModificacion", estado.TimestampUltimaModificacion);
    // The description decides whether there is an error to store: without one both error columns
    // stay untouched, and a description without a code stores 0.
    if (estado.DescripcionErrorRegistro && !estado.DescripcionErrorRegistro->isEmpty()) {
        Col(dm, "SII_CodigoError")->setAsLargeInt(estado.CodigoErrorRegistro.value_or(0));
        SetText(dm, "SII_DescripcionError", *estado.DescripcionErrorRegistro);
    }
    // Stored as the enumeration's number, so reordering its values would change the meaning of
    // files already written.
    Col(dm, "SII_EstadoRegistroSII")->setAsInteger(static_cast<int>(estado.EstadoRegistro));
}

} // namespace

TSII_CobrosMetalico::TSII_CobrosMetalico()
    : FdmCobrosSII(TfwClientDataSet::Create<TdmCobrosSII>(nullptr))
{
    // A new object points at the test endpoint until the caller passes false.
    SetModoPruebas(true);
}

TSII_CobrosMetalico::~TSII_CobrosMetalico() = default;

void TSII_CobrosMetalico::SetModoPruebas(bool value)
{
    SelectEndpoint(TSIIEndpoint::CobrosMetalico, value);
}

TSII_WebServiceEstadoEnvio TSII_CobrosMetalico::Suministro(TSII_FrasTipoComunicacion tipo)
{
    TdmCobrosSII &dm = *FdmCobrosSII;
    LoadExchangeFile(dm, FicheroDataSet);
    // Answers from an earlier send are removed before this one, as WriteBack looks for rows that
    // are still unanswered.
    dm.ClearSIIFields();
    CheckRecordCount(dm);
    SuministroLRCobrosMetalico request;
    // Only a modification is sent as A1; every other kind goes as A0.
    request.Cabecera = MakeCabecera(*this,
        tipo == TSII_FrasTipoComunicacion::ftcModificacion ? ClaveTipoComunicacionType::A1
                                                           : ClaveTipoComunicacionType::A0);
    dataset::ClientDataSet *ds = dm.Dataset();
    request.RegistroLRCobrosMetalico.reserve(static_cast<size_t>(ds->RecordCount()));
    // All rows are converted before the call, so an error in any of them ends the method with
    // nothing sent.
    for (ds->First(); !ds->Eof(); ds->Next())
        request.RegistroLRCobrosMetalico.push_back(RegistroCobro(dm, true));
    const RespuestaLRCobrosMetalico answer = CallPort(
        Invoker(), "SuministroLRCobrosMetalico", request,
        +[](const TXmlElement &root) { return RespuestaLRCobrosMetalico::Read(root, "RespuestaLRCobrosMetalico"); });
    const TSII_WebServiceEstadoEnvio result = WriteBack(dm, answer);
    // Reached only after the answer is written back; if the call raises, this save does not
    // happen.
    ds->SaveToFile(FicheroDataSet);
    return result;
}

TSII_WebServiceEstadoEnvio TSII_CobrosMetalico::Anulacion()
{
    TdmCobrosSII &dm = *FdmCobrosSII;
    LoadExchangeFile(dm, FicheroDataSet);
    // Follows the same steps as Suministro: clear, check, convert every row, call, write back,
    // save.
    dm.ClearSIIFields();
    CheckRecordCount(dm);
    BajaLRCobrosMetalico request;
    request.Cabecera = MakeCabecera(*this, ClaveTipoComunicacionType::A0);
    dataset::ClientDataSet *ds = dm.Dataset();
    for (ds->First(); !ds->Eof(); ds->Next())
        request.RegistroLRBajaCobrosMetalico.push_back(RegistroCobro(dm, false));
    // The answer has its own root element but the same structure as that of a normal send, so
    // WriteBack serves both.
    const RespuestaLRCobrosMetalico answer = CallPort(
        Invoker(), "AnulacionLRCobrosMetalico", request, +[](const TXmlElement &root) {
            return RespuestaLRCobrosMetalico::Read(root, "RespuestaLRBajaCobrosMetalico");
        });
    const TSII_WebServiceEstadoEnvio result = WriteBack(dm, answer);
    ds->SaveToFile(FicheroDataSet);
    return result;
}

int TSII_CobrosMetalico::Consulta(int ejercicio)
{
    TdmCobrosSII &dm = *FdmCobrosSII;
    // Rows of all pages gather in this one data set, which is emptied once, before the first
    // request.
    StartEmpty(dm);
    std::optional<PersonaFisicaJuridicaType> clave;
    for (;;) {
        ConsultaLRCobrosMetalico request;
        request.Cabecera = MakeCabecera(*this, ClaveTipoComunicacionType::A0);
        // Period 0 asks for the whole year, the same convention as the month 0 stored by
        // FillCobro.
        request.FiltroConsulta.PeriodoLiquidacion = PeriodoOf(ejercicio, 0);
        request.FiltroConsulta.ClavePaginacion = std::move(clave);
        // A moved-from optional still holds a value, so it is emptied explicitly; only a key built
        // further down may reach the next request.
        clave.reset();
        const RespuestaConsultaLRCobrosMetalico answer
            = CallPort(Invoker(), "ConsultaLRCobrosMetalico", request, &RespuestaConsultaLRCobrosMetalico::Read);
        if (answer.ResultadoConsulta == ResultadoConsultaType::SinDatos) {
            // Saved even without rows, so a year with no data does not leave an earlier result in
            // the file.
            dm.Dataset()->SaveToFile(FicheroDataSet);
            return 0;
        }
        // Runs before the records are used, for any result other than "no data".
        CheckConDatos(answer.ResultadoConsulta);
        const auto &items = answer.RegistroRespuestaConsultaLRCobrosMetalico;
        for (const RegistroRespuestaConsultaCobrosMetalicoType &r : items)
            AppendRow(dm, [&] { FillCobro(dm, answer.PeriodoLiquidacion, r); });
        // A page that announces more but holds nothing gives no key: the query ends.
        if (answer.IndicadorPaginacion != IndicadorPaginacionType::S || items.empty())
            break;
        // The key is the last counterpart, its required name left empty.
        const PersonaFisicaJuridicaType &last = items.back().Contraparte;
        PersonaFisicaJuridicaType &next = clave.emplace();
        // The key carries one identification: the NIF when it is present and not empty, else the
        // other identifier, or a blank one if that is missing too.
        if (last.NIF && !last.NIF->isEmpty())
            next.NIF = *last.NIF;
        else
            next.IDOtro = last.IDOtro.value_or(IDOtroType {});
    }
    dm.Dataset()->SaveToFile(FicheroDataSet);
    // Counts the rows of every page: a first page of 3 that announces more and a last one of 2
    // return 5.
    return dm.Dataset()->RecordCount();
}

} // namespace talvo
