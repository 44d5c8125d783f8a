#pragma once

// The frame the SII services share: the exchange file's current row read and
// written, one call of a port, the answers of a send written back.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QXmlStreamWriter>
#include <functional>
#include <optional>

#include "platform/core/Currency.h"
#include "platform/core/MessageError.h"
#include "taxlib/SIIWebServiceBase.h"
#include "taxlib/exchange/SIIUtils.h"
#include "taxlib/exchange/dmSII.h"
#include "taxlib/sii/SIIBinding.h"

namespace talvo::siiframe {

using namespace talvo::sii;

// The schema's bounds on the records of one request.
extern const int MaxRegistrosPorEnvio;

dataset::Field *Col(const TdmSII &dm, const char *name);
QString ColText(const TdmSII &dm, const char *name);
bool ColNull(const TdmSII &dm, const char *name);
Currency ColCurrency(const TdmSII &dm, const char *name); // null gives 0
QDate ColDate(const TdmSII &dm, const char *name); // null gives the invalid date
// A required date of the schema: a row without it is refused before sending,
// as the agency would refuse the whole request for an empty date.
QString RequiredDate(const TdmSII &dm, const char *column, const char *element, const QString &id);
void SetText(TdmSII &dm, const char *name, const QString &value);
// An absent or empty element leaves the column null.
void SetCurrencyText(TdmSII &dm, const QString &name, const std::optional<QString> &text);
void SetDateText(TdmSII &dm, const char *name, const QString &text);
// The zero date of an empty time stamp is a null column.
void SetTimestampText(TdmSII &dm, const char *name, const QString &text);

[[noreturn]] void ComunicationFailure(const QString &message);
// The body's root element of an answer.
TXmlElement AnswerRoot(const QByteArray &envelope);

// One call of a port: the request out, the answer's root read back. Any
// failure on the way (transport, certificate, fault, an answer that cannot
// be read) becomes the communication error.
using TInvoker = std::function<QByteArray(const QString &, const std::function<void(QXmlStreamWriter &)> &)>;

template<class Request, class Read>
auto CallPort(const TInvoker &invoke, const char *method, const Request &request, Read &&read)
{
    try {
        const QByteArray envelope
            = invoke(QLatin1String(method), [&](QXmlStreamWriter &writer) { request.Write(writer); });
        return read(AnswerRoot(envelope));
    } catch (const MessageError &e) {
        ComunicationFailure(e.message());
    }
}

// Appends, fills and posts one row.
template<class Fill> void AppendRow(TdmSII &dm, Fill &&fill)
{
    dataset::ClientDataSet *ds = dm.Dataset();
    ds->Append();
    try {
        fill();
        ds->Post();
    } catch (...) {
        ds->Cancel();
        throw;
    }
}

void LoadExchangeFile(TdmSII &dm, const QString &file);
// An empty file would send a header alone, a larger one more records than
// the schema allows: both are refused before anything is sent.
void CheckRecordCount(const TdmSII &dm);
// Version 1.1 and the titular; `tipo` is written only where the header has it.
CabeceraType MakeCabecera(const TSIIWebServiceBase &service, ClaveTipoComunicacionType tipo);
ClaveTipoComunicacionType TipoComunicacionOf(TSII_FrasTipoComunicacion tipo);
PeriodoLiquidacionType PeriodoOf(int ejercicio, int mes);
PeriodoLiquidacionType RowPeriodo(const TdmSII &dm);
TSII_WebServiceEstadoEnvio EstadoEnvioOf(EstadoEnvioType estado);
void CheckConDatos(ResultadoConsultaType resultado);

// What an answer line says about its record.
struct TRespuestaRegistro {
    EstadoRegistroType EstadoRegistro {};
    std::optional<qint64> CodigoErrorRegistro;
    std::optional<QString> DescripcionErrorRegistro;
    template<class Linea> static TRespuestaRegistro Of(const Linea &l)
    {
        return {l.EstadoRegistro, l.CodigoErrorRegistro, l.DescripcionErrorRegistro};
    }
};
// One answer line into the current row: confirmed, its state, the
// submission's CSV and time stamp when accepted, its error.
void SetRespuestaRegistro(TdmSII &dm, const TRespuestaRegistro &linea, const QString &csv, const QString &timestamp);

// The counterpart of a foreign row, with the row's identification added to
// the conversions' messages.
IDOtroType RowIDOtro(const TdmSII &dm, const QString &id);
// Name, NIF and, when abroad, country, kind and identifier of a counterpart.
void FillContraparte(TdmSII &dm, const PersonaFisicaJuridicaType &c);
// Closes the data set and opens it empty; the file is not read.
void StartEmpty(TdmSII &dm);

} // namespace talvo::siiframe
