#include "taxlib/SIIServices.h"

#include "platform/core/MessageError.h"
#include "taxlib/exchange/dmCobrosSII.h"
#include "taxlib/exchange/dmFrasSII.h"

namespace talvo {

namespace {

[[noreturn]] void ServiceNotAvailable(const char *operation)
{
    throw MessageError(
        QStringLiteral("Servicio SII no disponible en esta versión de Tributor: ") + QString::fromLatin1(operation));
}

} // namespace

template<class T> void TQObjectFree<T>::operator()(T *object) const
{
    delete object;
}

TSII_CobrosMetalico::TSII_CobrosMetalico()
    : FdmCobrosSII(TfwClientDataSet::Create<TdmCobrosSII>(nullptr))
{
    SetModoPruebas(true);
}
TSII_CobrosMetalico::~TSII_CobrosMetalico() = default;
void TSII_CobrosMetalico::SetModoPruebas(bool value)
{
    SelectEndpoint(TSIIEndpoint::CobrosMetalico, value);
}
TSII_WebServiceEstadoEnvio TSII_CobrosMetalico::Suministro(TSII_FrasTipoComunicacion)
{
    ServiceNotAvailable("TSII_CobrosMetalico.Suministro");
}
TSII_WebServiceEstadoEnvio TSII_CobrosMetalico::Anulacion()
{
    ServiceNotAvailable("TSII_CobrosMetalico.Anulacion");
}
int TSII_CobrosMetalico::Consulta(int)
{
    ServiceNotAvailable("TSII_CobrosMetalico.Consulta");
}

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
TSII_WebServiceEstadoEnvio TSII_FactEmitidasCobros::Suministro(TSII_FrasTipoComunicacion)
{
    ServiceNotAvailable("TSII_FactEmitidasCobros.Suministro");
}
int TSII_FactEmitidasCobros::Consulta(const QString &, const QDate &)
{
    ServiceNotAvailable("TSII_FactEmitidasCobros.Consulta");
}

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
    ServiceNotAvailable("TSII_FactRecibidasPagos.Suministro");
}
int TSII_FactRecibidasPagos::Consulta(
    const QString &, const QDate &, const QString &, const QString &, const QString &, const QString &, const QString &)
{
    ServiceNotAvailable("TSII_FactRecibidasPagos.Consulta");
}

template struct TQObjectFree<TdmFrasEmitidasSII>;
template struct TQObjectFree<TdmFrasRecibidaSII>;
template struct TQObjectFree<TdmCobrosSII>;
template struct TQObjectFree<TdmPagosCobrosSII>;

} // namespace talvo
