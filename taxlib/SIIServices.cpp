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

TSII_FactEmitidas::TSII_FactEmitidas()
    : FdmFrasSII(TfwClientDataSet::Create<TdmFrasEmitidasSII>(nullptr))
{
    SetModoPruebas(true);
}
TSII_FactEmitidas::~TSII_FactEmitidas() = default;
void TSII_FactEmitidas::SetModoPruebas(bool value)
{
    SelectEndpoint(TSIIEndpoint::FactEmitidas, value);
}
TSII_WebServiceEstadoEnvio TSII_FactEmitidas::Suministro(TSII_FrasTipoComunicacion)
{
    ServiceNotAvailable("TSII_FactEmitidas.Suministro");
}
TSII_WebServiceEstadoEnvio TSII_FactEmitidas::Anulacion()
{
    ServiceNotAvailable("TSII_FactEmitidas.Anulacion");
}
int TSII_FactEmitidas::Consulta(int, int)
{
    ServiceNotAvailable("TSII_FactEmitidas.Consulta");
}

TSII_FactRecibidas::TSII_FactRecibidas()
    : FdmFrasSII(TfwClientDataSet::Create<TdmFrasRecibidaSII>(nullptr))
{
    SetModoPruebas(true);
}
TSII_FactRecibidas::~TSII_FactRecibidas() = default;
void TSII_FactRecibidas::SetModoPruebas(bool value)
{
    SelectEndpoint(TSIIEndpoint::FactRecibidas, value);
}
TSII_WebServiceEstadoEnvio TSII_FactRecibidas::Suministro(TSII_FrasTipoComunicacion)
{
    ServiceNotAvailable("TSII_FactRecibidas.Suministro");
}
TSII_WebServiceEstadoEnvio TSII_FactRecibidas::Anulacion()
{
    ServiceNotAvailable("TSII_FactRecibidas.Anulacion");
}
int TSII_FactRecibidas::Consulta(int, int)
{
    ServiceNotAvailable("TSII_FactRecibidas.Consulta");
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
