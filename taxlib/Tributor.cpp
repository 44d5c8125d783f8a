// The C entry points of libTributor.so (declared in Tributor.h). Each builds
// one service object, runs one operation and frees it; no error leaves.

#include "taxlib/Tributor.h"

#include <QDateTime>
#include <exception>
#include <memory>

#include "platform/core/MessageError.h"
#include "taxlib/SIIServices.h"
#include "taxlib/SIIValidarNIF.h"
#include "taxlib/ShortString.h"

using namespace talvo;
using talvo::tributor::ReadShortString;
using talvo::tributor::WriteShortString;

namespace {

// The frame every export shares: the error buffer starts empty and any error
// becomes its text and the failure value.
template<class Result, class Operation>
Result RunFrame(Result failure, TributorTextBuffer error, Operation &&operation) noexcept
{
    // The function is noexcept, so an exception that got past these handlers would end the host
    // process.
    try {
        // Emptied first, so after a call an empty text means that nothing was raised. A null error
        // buffer is allowed: WriteShortString then does nothing, and only the return value is left
        // to the caller.
        WriteShortString(error, QString());
        return operation();
    } catch (const MessageError &e) {
        // Building the text allocates memory and may itself throw inside the handler. The inner
        // try drops that second error, and the failure value is still returned. Texts over 255
        // bytes are cut on a character boundary.
        try {
            WriteShortString(error, e.message());
        } catch (...) {
        }
    } catch (const std::exception &e) {
        try {
            WriteShortString(error, QString::fromLocal8Bit(e.what()));
        } catch (...) {
        }
    } catch (...) {
        // Reached by thrown values outside both families above, which carry no text that could be
        // read here.
        try {
            WriteShortString(error, QStringLiteral("Error desconocido en Tributor"));
        } catch (...) {
        }
    }
    // The value alone may be ambiguous, since an operation can return the same one without
    // raising; the error text tells the two apart.
    return failure;
}

// Arguments go into the service in this order; the test-mode switch picks the
// endpoint before the exchange file is named.
void Fill(TSIIWebServiceBase &service, TributorShortString titularNIF, TributorShortString titularNombre,
    TributorShortString ficheroCertificado, TributorShortString contrasenyaCertificado,
    TributorShortString ficheroDataSet, uint8_t modoPruebas)
{
    // Null arguments read as empty texts. An empty ficheroCertificado is meaningful: the
    // certificate is then looked up in the store by TitularNIF.
    service.TitularNIF = ReadShortString(titularNIF);
    service.TitularNombre = ReadShortString(titularNombre);
    service.FicheroCertificado = ReadShortString(ficheroCertificado);
    service.ContrasenyaCertificado = ReadShortString(contrasenyaCertificado);
    // Any value other than 0 selects test mode.
    service.SetModoPruebas(modoPruebas != 0);
    service.FicheroDataSet = ReadShortString(ficheroDataSet);
}

// A service of the kind named, filled from the arguments, run inside the frame.
template<class Service, class Result, class Operation>
Result RunService(Result failure, TributorTextBuffer error, TributorShortString titularNIF,
    TributorShortString titularNombre, TributorShortString ficheroCertificado,
    TributorShortString contrasenyaCertificado, TributorShortString ficheroDataSet, uint8_t modoPruebas,
    Operation &&operation) noexcept
{
    // Construction and filling happen inside the frame as well, because loading settings or
    // converting texts can raise before the operation starts.
    return RunFrame<Result>(failure, error, [&]() -> Result {
        // The pointer frees the service on return and on error alike, and its destructor closes
        // the log and overwrites the password.
        auto service = std::make_unique<Service>();
        Fill(*service, titularNIF, titularNombre, ficheroCertificado, contrasenyaCertificado, ficheroDataSet,
            modoPruebas);
        return operation(*service);
    });
}

// The enum's numeric value crosses the C boundary as it is, so renumbering
// TSII_WebServiceEstadoEnvio would change what callers receive.
uint8_t Estado(TSII_WebServiceEstadoEnvio value)
{
    return static_cast<uint8_t>(value);
}

// Serves both as the failure value of the frame and as the reply to an unsupported kind. In the
// second case the error text stays empty.
constexpr uint8_t Incorrecto = static_cast<uint8_t>(TSII_WebServiceEstadoEnvio::swscIncorrecto);

// Sends with kinds 0 (new), 1 (changes) and 2 (cancellation); other kinds
// return "not accepted" without any traffic.
template<class Service>
uint8_t SendAllKinds(uint8_t kind, TributorShortString titularNIF, TributorShortString titularNombre,
    TributorShortString ficheroCertificado, TributorShortString contrasenyaCertificado,
    TributorShortString ficheroDataSet, uint8_t modoPruebas, TributorTextBuffer error)
{
    return RunService<Service>(Incorrecto, error, titularNIF, titularNombre, ficheroCertificado, contrasenyaCertificado,
        ficheroDataSet, modoPruebas, [&](Service &service) -> uint8_t {
            // Kinds 0 and 1 share Suministro and differ only in the communication type; a
            // cancellation is a separate operation. The service is already built and filled here,
            // so a bad argument can raise even for an unknown kind.
            switch (kind) {
            case 0:
                return Estado(service.Suministro(TSII_FrasTipoComunicacion::ftcAlta));
            case 1:
                return Estado(service.Suministro(TSII_FrasTipoComunicacion::ftcModificacion));
            case 2:
                return Estado(service.Anulacion());
            default:
                return Incorrecto;
            }
        });
}

// Collections and payments of invoices: new records only.
template<class Service>
uint8_t SendNewOnly(uint8_t kind, TributorShortString titularNIF, TributorShortString titularNombre,
    TributorShortString ficheroCertificado, TributorShortString contrasenyaCertificado,
    TributorShortString ficheroDataSet, uint8_t modoPruebas, TributorTextBuffer error)
{
    return RunService<Service>(Incorrecto, error, titularNIF, titularNombre, ficheroCertificado, contrasenyaCertificado,
        ficheroDataSet, modoPruebas, [&](Service &service) -> uint8_t {
            // Kinds 1 and 2, which SendAllKinds accepts, are refused here with an empty error
            // text.
            if (kind != 0)
                return Incorrecto;
            return Estado(service.Suministro(TSII_FrasTipoComunicacion::ftcAlta));
        });
}

// Days since 1899-12-30 to a date (the fraction is the time of day).
QDate DateFromDays(double days)
{
    // Only NaN differs from itself. It becomes a null date, since converting NaN to an integer is
    // undefined.
    if (!(days == days))
        return QDate();
    // The cast drops the time of day: 25569.5 becomes 25569, which is 1970-01-01. It cuts toward
    // zero, so -1.25 becomes -1, which is 1899-12-29.
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
}

// Counterpart of RunService for the two checks, which do not derive from TSIIWebServiceBase and
// have no exchange file or test mode. Service needs only the three public fields set below; check
// hides the different method names.
template<class Service, class Check>
uint8_t RunCheck(TributorShortString nif, TributorShortString nombre, TributorShortString titularNIF,
    TributorShortString ficheroCertificado, TributorShortString contrasenyaCertificado, TributorTextBuffer nombreOut,
    TributorTextBuffer error, Check &&check)
{
    // 0 stands both for a negative result and for an error, so callers must read the error text to
    // know which one it was.
    return RunFrame<uint8_t>(0, error, [&]() -> uint8_t {
        WriteShortString(nombreOut, QString());
        auto service = std::make_unique<Service>();
        service->FicheroCertificado = ReadShortString(ficheroCertificado);
        service->ContrasenyaCertificado = ReadShortString(contrasenyaCertificado);
        service->TitularNIF = ReadShortString(titularNIF);
        QString name;
        const bool ok = check(*service, ReadShortString(nif), ReadShortString(nombre), name);
        // The name leaves only with a positive result. When the check returns false, whatever it
        // put in name is dropped and the caller's buffer stays empty.
        if (ok)
            WriteShortString(nombreOut, name);
        // Reduces the result to exactly 1 or 0 for C callers.
        return ok ? 1 : 0;
    });
}

} // namespace

extern "C" {

uint8_t Init(TributorShortString version)
{
    // The first byte is the length, so this accepts exactly the text "1.5"; "1.50" has length 4
    // and gives 0. The tests run left to right, so null and the length are settled before a
    // character is read.
    return version && version[0] == 3 && version[1] == '1' && version[2] == '.' && version[3] == '5' ? 1 : 0;
}

uint8_t LRFacturasEmitidas(uint8_t kind, TributorShortString titularNIF, TributorShortString titularNombre,
    TributorShortString ficheroCertificado, TributorShortString contrasenyaCertificado,
    TributorShortString ficheroDataSet, uint8_t modoPruebas, TributorTextBuffer error)
{
    // The template argument alone decides which service runs; the rest passes through unchanged.
    // The result is the numeric status, with Incorrecto on error.
    return SendAllKinds<TSII_FactEmitidas>(kind, titularNIF, titularNombre, ficheroCertificado, contrasenyaCertificado,
        ficheroDataSet, modoPruebas, error);
}

uint8_t LRFacturasRecibidas(uint8_t kind, TributorShortString titularNIF, TributorShortString titularNombre,
    TributorShortString ficheroCertificado, TributorShortString contrasenyaCertificado,
    TributorShortString ficheroDataSet, uint8_t modoPruebas, TributorTextBuffer error)
{
    return SendAllKinds<TSII_FactRecibidas>(kind, titularNIF, titularNombre, ficheroCertificado, contrasenyaCertificado,
        ficheroDataSet, modoPruebas, error);
}

uint8_t LRCobrosMetalico(uint8_t kind, TributorShortString titularNIF, TributorShortString titularNombre,
    TributorShortString ficheroCertificado, TributorShortString contrasenyaCertificado,
    TributorShortString ficheroDataSet, uint8_t modoPruebas, TributorTextBuffer error)
{
    // Cash collections accept changes and cancellations too, unlike the collections of invoices in
    // LRCobrosEmitidas.
    return SendAllKinds<TSII_CobrosMetalico>(kind, titularNIF, titularNombre, ficheroCertificado,
        contrasenyaCertificado, ficheroDataSet, modoPruebas, error);
}

uint8_t LRCobrosEmitidas(uint8_t kind, TributorShortString titularNIF, TributorShortString titularNombre,
    TributorShortString ficheroCertificado, TributorShortString contrasenyaCertificado,
    TributorShortString ficheroDataSet, uint8_t modoPruebas, TributorTextBuffer error)
{
    // Only kind 0 sends anything; see SendNewOnly.
    return SendNewOnly<TSII_FactEmitidasCobros>(kind, titularNIF, titularNombre, ficheroCertificado,
        contrasenyaCertificado, ficheroDataSet, modoPruebas, error);
}

uint8_t LRPagosRecibidas(uint8_t kind, TributorShortString titularNIF, TributorShortString titularNombre,
    TributorShortString ficheroCertificado, TributorShortString contrasenyaCertificado,
    TributorShortString ficheroDataSet, uint8_t modoPruebas, TributorTextBuffer error)
{
    // Payments follow the same rule as LRCobrosEmitidas: any kind but 0 returns Incorrecto.
    return SendNewOnly<TSII_FactRecibidasPagos>(kind, titularNIF, titularNombre, ficheroCertificado,
        contrasenyaCertificado, ficheroDataSet, modoPruebas, error);
}

int32_t LRFacturasEmitidasConsulta(TributorShortString titularNIF, TributorShortString titularNombre,
    TributorShortString ficheroCertificado, TributorShortString contrasenyaCertificado,
    TributorShortString ficheroDataSet, int32_t ejercicio, int32_t periodo, uint8_t modoPruebas,
    TributorTextBuffer error)
{
    // The failure value is written as int32_t(0) to match the return type. Queries have no status
    // byte, so an error shows as 0 together with a text in error.
    return RunService<TSII_FactEmitidas>(int32_t(0), error, titularNIF, titularNombre, ficheroCertificado,
        contrasenyaCertificado, ficheroDataSet, modoPruebas,
        [&](TSII_FactEmitidas &service) { return static_cast<int32_t>(service.Consulta(ejercicio, periodo)); });
}

int32_t LRFacturasRecibidasConsulta(TributorShortString titularNIF, TributorShortString titularNombre,
    TributorShortString ficheroCertificado, TributorShortString contrasenyaCertificado,
    TributorShortString ficheroDataSet, int32_t ejercicio, int32_t periodo, uint8_t modoPruebas,
    TributorTextBuffer error)
{
    // ejercicio and periodo go to Consulta as received, with no range check at this level.
    return RunService<TSII_FactRecibidas>(int32_t(0), error, titularNIF, titularNombre, ficheroCertificado,
        contrasenyaCertificado, ficheroDataSet, modoPruebas,
        [&](TSII_FactRecibidas &service) { return static_cast<int32_t>(service.Consulta(ejercicio, periodo)); });
}

int32_t LRCobrosMetalicoConsulta(TributorShortString titularNIF, TributorShortString titularNombre,
    TributorShortString ficheroCertificado, TributorShortString contrasenyaCertificado,
    TributorShortString ficheroDataSet, int32_t ejercicio, uint8_t modoPruebas, TributorTextBuffer error)
{
    // This query takes the year only; there is no periodo to pass.
    return RunService<TSII_CobrosMetalico>(int32_t(0), error, titularNIF, titularNombre, ficheroCertificado,
        contrasenyaCertificado, ficheroDataSet, modoPruebas,
        [&](TSII_CobrosMetalico &service) { return static_cast<int32_t>(service.Consulta(ejercicio)); });
}

int32_t LRCobrosEmitidasConsulta(TributorShortString titularNIF, TributorShortString titularNombre,
    TributorShortString ficheroCertificado, TributorShortString contrasenyaCertificado,
    TributorShortString ficheroDataSet, TributorShortString numeroFactura, double fechaExpedicion, uint8_t modoPruebas,
    TributorTextBuffer error)
{
    return RunService<TSII_FactEmitidasCobros>(int32_t(0), error, titularNIF, titularNombre, ficheroCertificado,
        contrasenyaCertificado, ficheroDataSet, modoPruebas, [&](TSII_FactEmitidasCobros &service) {
            // The invoice number is converted inside the lambda, and so inside the frame: an error
            // there also ends up in the error buffer. A NaN date arrives as a null QDate.
            return static_cast<int32_t>(
                service.Consulta(ReadShortString(numeroFactura), DateFromDays(fechaExpedicion)));
        });
}

int32_t LRPagosRecibidasConsulta(TributorShortString titularNIF, TributorShortString titularNombre,
    TributorShortString ficheroCertificado, TributorShortString contrasenyaCertificado,
    TributorShortString ficheroDataSet, TributorShortString numeroFactura, double fechaExpedicion,
    TributorShortString proveedorNIF, TributorShortString proveedorNombre, TributorShortString codigoPais,
    TributorShortString tipoID, TributorShortString otroID, uint8_t modoPruebas, TributorTextBuffer error)
{
    return RunService<TSII_FactRecibidasPagos>(int32_t(0), error, titularNIF, titularNombre, ficheroCertificado,
        contrasenyaCertificado, ficheroDataSet, modoPruebas, [&](TSII_FactRecibidasPagos &service) {
            // Seven arguments, six of them texts, so the compiler cannot notice a swap; keep their
            // order in step with Consulta. Null pointers arrive as empty texts, which lets a C
            // caller leave out the fields it does not use.
            return static_cast<int32_t>(service.Consulta(ReadShortString(numeroFactura), DateFromDays(fechaExpedicion),
                ReadShortString(proveedorNIF), ReadShortString(proveedorNombre), ReadShortString(codigoPais),
                ReadShortString(tipoID), ReadShortString(otroID)));
        });
}

uint8_t ValidarNIF(TributorShortString nif, TributorShortString nombre, TributorShortString titularNIF,
    TributorShortString ficheroCertificado, TributorShortString contrasenyaCertificado, TributorTextBuffer nombreSII,
    TributorTextBuffer error)
{
    WriteShortString(nombreSII, QString());
    // The lambda captures nothing: RunCheck passes it the service and the converted texts, and out
    // is the local name that RunCheck copies to nombreSII on success.
    return RunCheck<TSIIValidarNIF>(nif, nombre, titularNIF, ficheroCertificado, contrasenyaCertificado, nombreSII,
        error, [](TSIIValidarNIF &s, const QString &n, const QString &name, QString &out) {
            return s.ValidarNIF(n, name, out);
        });
}

uint8_t ValidarNIF_IVA(TributorShortString nif, TributorShortString nombre, TributorShortString titularNIF,
    TributorShortString ficheroCertificado, TributorShortString contrasenyaCertificado,
    TributorTextBuffer nombreOficial, TributorTextBuffer error)
{
    WriteShortString(nombreOficial, QString());
    // Same path as ValidarNIF with the other service type. Certificate and holder are filled in
    // here as well, because RunCheck sets the same three fields for both.
    return RunCheck<TSIIValidarNIF_IVA>(nif, nombre, titularNIF, ficheroCertificado, contrasenyaCertificado,
        nombreOficial, error, [](TSIIValidarNIF_IVA &s, const QString &n, const QString &name, QString &out) {
            return s.ValidarNIF_IVA(n, name, out);
        });
}

} // extern "C"
