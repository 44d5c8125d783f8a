#include "taxlib/SIIServiceFrame.h"

#include <QDate>
#include <QXmlStreamReader>

#include "platform/core/MessageError.h"
#include "taxlib/SoapClient.h"
#include "taxlib/exchange/SIIUtils.h"
#include "taxlib/sii/SIIConversions.h"

namespace talvo::siiframe {

// The schema's bounds on the records of one request.
const int MaxRegistrosPorEnvio = 10000;

// ---- Reading and writing the current row -------------------------------------

dataset::Field *Col(const TdmSII &dm, const char *name)
{
    return dm.FieldByName(QLatin1String(name));
}

QString ColText(const TdmSII &dm, const char *name)
{
    return Col(dm, name)->AsString();
}

bool ColNull(const TdmSII &dm, const char *name)
{
    return Col(dm, name)->IsNull();
}

Currency ColCurrency(const TdmSII &dm, const char *name)
{
    const dataset::Field *f = Col(dm, name);
    return f->AsCurrency();
}

QDate ColDate(const TdmSII &dm, const char *name)
{
    const dataset::Field *f = Col(dm, name);
    return f->IsNull() ? QDate() : f->Value().toDate();
}

void SetText(TdmSII &dm, const char *name, const QString &value)
{
    Col(dm, name)->setAsString(value);
}

void SetCurrencyText(TdmSII &dm, const QString &name, const std::optional<QString> &text)
{
    // An absent or empty element leaves the column null.
    if (text && !text->trimmed().isEmpty())
        dm.FieldByName(name)->setAsCurrency(SIIToCurrency(*text));
}

void SetDateText(TdmSII &dm, const char *name, const QString &text)
{
    const QDate date = SIIToDate(text);
    if (date.isValid())
        Col(dm, name)->setValue(date);
    else
        Col(dm, name)->Clear();
}

// The zero date of an empty time stamp is a null column.
void SetTimestampText(TdmSII &dm, const char *name, const QString &text)
{
    const QDateTime stamp = SIIToDateTime(text);
    if (stamp.isValid())
        Col(dm, name)->setAsDateTime(stamp);
    else
        Col(dm, name)->Clear();
}

// A required date of the schema: a row without it is refused before sending,
// as the agency would refuse the whole request for an empty date.
QString RequiredDate(const TdmSII &dm, const char *column, const char *element, const QString &id)
{
    const QDate date = ColDate(dm, column);
    if (!date.isValid())
        RefuseEmpty(element, id);
    return DateToSII(date);
}

// ---- Frame of every operation -----------------------------------------------

void ComunicationFailure(const QString &message)
{
    throw MessageError(
        QStringLiteral("ERROR DE COMUNICACIÓN CON EL SISTEMA SII (AEAT).\r\rDetalle error:\r") + message);
}

// The body's root element of an answer.
TXmlElement AnswerRoot(const QByteArray &envelope)
{
    QXmlStreamReader reader(envelope);
    OpenSoapBody(reader);
    TXmlElement root = ReadElement(reader);
    if (reader.hasError())
        throw ESOAPError(QStringLiteral("Invalid SOAP answer: ") + reader.errorString());
    return root;
}

void LoadExchangeFile(TdmSII &dm, const QString &file)
{
    dataset::ClientDataSet *ds = dm.Dataset();
    if (ds->Active())
        ds->Close();
    ds->LoadFromFile(file);
}

// An empty file would send a header alone, a larger one more records than
// the schema allows: both are refused before anything is sent.
void CheckRecordCount(const TdmSII &dm)
{
    const int count = dm.Dataset()->RecordCount();
    if (count == 0)
        throw MessageError(QStringLiteral("El fichero de intercambio no tiene registros que enviar al SII"));
    if (count > MaxRegistrosPorEnvio)
        throw MessageError(QStringLiteral("El fichero de intercambio tiene ") + QString::number(count)
            + QStringLiteral(" registros y el SII admite como máximo ") + QString::number(MaxRegistrosPorEnvio)
            + QStringLiteral(" por envío"));
}

CabeceraType MakeCabecera(const TSIIWebServiceBase &service, ClaveTipoComunicacionType tipo)
{
    CabeceraType c;
    c.IDVersionSii = VersionSiiType::_1_1;
    c.Titular.NombreRazon = service.TitularNombre;
    c.Titular.NIF = service.TitularNIF;
    c.TipoComunicacion = tipo;
    return c;
}

ClaveTipoComunicacionType TipoComunicacionOf(TSII_FrasTipoComunicacion tipo)
{
    switch (tipo) {
    case TSII_FrasTipoComunicacion::ftcModificacion:
        return ClaveTipoComunicacionType::A1;
    case TSII_FrasTipoComunicacion::ftcModificacionRegimenViajeros:
        return ClaveTipoComunicacionType::A4;
    case TSII_FrasTipoComunicacion::ftcAlta:
        break;
    }
    return ClaveTipoComunicacionType::A0;
}

PeriodoLiquidacionType PeriodoOf(int ejercicio, int mes)
{
    PeriodoLiquidacionType p;
    p.Ejercicio = QString::number(ejercicio);
    p.Periodo = static_cast<TipoPeriodoType>(ToSIIPeriodo(mes));
    return p;
}

PeriodoLiquidacionType RowPeriodo(const TdmSII &dm)
{
    return PeriodoOf(Col(dm, "PeriodoEjercicio")->AsInteger(), Col(dm, "PeriodoMes")->AsInteger());
}

TSII_WebServiceEstadoEnvio EstadoEnvioOf(EstadoEnvioType estado)
{
    switch (estado) {
    case EstadoEnvioType::Correcto:
        return TSII_WebServiceEstadoEnvio::swscCorrecto;
    case EstadoEnvioType::ParcialmenteCorrecto:
        return TSII_WebServiceEstadoEnvio::swscParcialmenteCorrecto;
    case EstadoEnvioType::Incorrecto:
        return TSII_WebServiceEstadoEnvio::swscIncorrecto;
    }
    throw MessageError(QStringLiteral("Valor EstadoEnvio imprevisto: ") + QString::number(static_cast<int>(estado)));
}

void CheckConDatos(ResultadoConsultaType resultado)
{
    if (resultado != ResultadoConsultaType::ConDatos)
        throw MessageError(
            QStringLiteral("Valor ConsultaDatos imprevisto: ") + QString::number(static_cast<int>(resultado)));
}

// One answer line into the current row.
void SetRespuestaRegistro(TdmSII &dm, const TRespuestaRegistro &linea, const QString &csv, const QString &timestamp)
{
    dataset::ClientDataSet *ds = dm.Dataset();
    ds->Edit();
    try {
        Col(dm, "RecepcionConfirmada")->setAsInteger(1);
        Col(dm, "SII_EstadoRegistro")->setAsInteger(static_cast<int>(linea.EstadoRegistro));
        if (linea.EstadoRegistro != EstadoRegistroType::Incorrecto) {
            SetText(dm, "SII_CSV", csv);
            SetTimestampText(dm, "SII_TimestampPresentacion", timestamp);
        }
        Col(dm, "SII_CodigoError")->setAsLargeInt(linea.CodigoErrorRegistro.value_or(0));
        SetText(dm, "SII_DescripcionError", linea.DescripcionErrorRegistro.value_or(QString()));
        ds->Post();
    } catch (...) {
        ds->Cancel();
        throw;
    }
}

// The counterpart of a foreign row, with the row's identification added to
// the conversions' messages.
IDOtroType RowIDOtro(const TdmSII &dm, const QString &id)
{
    IDOtroType otro;
    try {
        otro.CodigoPais = ToSIIPais(ColText(dm, "ContraPartePais"));
        otro.IDType = ToSIIIDType(ColText(dm, "ContraParteTipoID"));
    } catch (const MessageError &e) {
        throw MessageError(e.message() + QStringLiteral(" en ") + id);
    }
    otro.ID = ColText(dm, "ContraParteOtroID");
    return otro;
}

// The counterpart columns a query fills.
void FillContraparte(TdmSII &dm, const PersonaFisicaJuridicaType &c)
{
    SetText(dm, "ContraParteNombre", c.NombreRazon);
    SetText(dm, "ContraParteNIF", c.NIF.value_or(QString()));
    if (c.IDOtro) {
        SetText(dm, "ContraPartePais",
            c.IDOtro->CodigoPais ? RemoveUnderscores(FromSIIPais(*c.IDOtro->CodigoPais)) : QString());
        SetText(dm, "ContraParteTipoID", RemoveUnderscores(Identifier(c.IDOtro->IDType)));
        SetText(dm, "ContraParteOtroID", c.IDOtro->ID);
    }
}

void StartEmpty(TdmSII &dm)
{
    dataset::ClientDataSet *ds = dm.Dataset();
    if (ds->Active())
        ds->Close();
    ds->CreateDataSet();
}

} // namespace talvo::siiframe
