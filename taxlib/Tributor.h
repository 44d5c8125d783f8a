#pragma once

// The C entry points of libTributor.so. Every function uses the platform's C
// calling convention and never lets an error escape: a failure comes back as
// the function's failure value plus a text in the error buffer.
//
// Short string: one length byte (0-255) followed by that many bytes of the
// process's local 8-bit encoding (UTF-8). Text buffer: 256 bytes that receive a
// short string. Byte and boolean: uint8_t (0 false, 1 true). Integer: int32_t.
// Date-time: days since 1899-12-30, the fraction being the time of day.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef const unsigned char *TributorShortString;
typedef unsigned char *TributorTextBuffer;

#if defined(__GNUC__)
#define TRIBUTOR_API __attribute__((visibility("default")))
#else
#define TRIBUTOR_API
#endif

// True only for the interface version "1.5".
TRIBUTOR_API uint8_t Init(TributorShortString version);

// Sends: kind 0 new records, 1 changes, 2 cancellations (the collections and
// payments of invoices take kind 0 only). Result 0 all accepted, 1 partly, 2
// none or failed.
TRIBUTOR_API uint8_t LRFacturasEmitidas(uint8_t kind, TributorShortString titularNIF, TributorShortString titularNombre,
    TributorShortString ficheroCertificado, TributorShortString contrasenyaCertificado,
    TributorShortString ficheroDataSet, uint8_t modoPruebas, TributorTextBuffer error);
TRIBUTOR_API uint8_t LRFacturasRecibidas(uint8_t kind, TributorShortString titularNIF,
    TributorShortString titularNombre, TributorShortString ficheroCertificado,
    TributorShortString contrasenyaCertificado, TributorShortString ficheroDataSet, uint8_t modoPruebas,
    TributorTextBuffer error);
TRIBUTOR_API uint8_t LRCobrosMetalico(uint8_t kind, TributorShortString titularNIF, TributorShortString titularNombre,
    TributorShortString ficheroCertificado, TributorShortString contrasenyaCertificado,
    TributorShortString ficheroDataSet, uint8_t modoPruebas, TributorTextBuffer error);
TRIBUTOR_API uint8_t LRCobrosEmitidas(uint8_t kind, TributorShortString titularNIF, TributorShortString titularNombre,
    TributorShortString ficheroCertificado, TributorShortString contrasenyaCertificado,
    TributorShortString ficheroDataSet, uint8_t modoPruebas, TributorTextBuffer error);
TRIBUTOR_API uint8_t LRPagosRecibidas(uint8_t kind, TributorShortString titularNIF, TributorShortString titularNombre,
    TributorShortString ficheroCertificado, TributorShortString contrasenyaCertificado,
    TributorShortString ficheroDataSet, uint8_t modoPruebas, TributorTextBuffer error);

// Queries: the number of records written into the exchange file.
TRIBUTOR_API int32_t LRFacturasEmitidasConsulta(TributorShortString titularNIF, TributorShortString titularNombre,
    TributorShortString ficheroCertificado, TributorShortString contrasenyaCertificado,
    TributorShortString ficheroDataSet, int32_t ejercicio, int32_t periodo, uint8_t modoPruebas,
    TributorTextBuffer error);
TRIBUTOR_API int32_t LRFacturasRecibidasConsulta(TributorShortString titularNIF, TributorShortString titularNombre,
    TributorShortString ficheroCertificado, TributorShortString contrasenyaCertificado,
    TributorShortString ficheroDataSet, int32_t ejercicio, int32_t periodo, uint8_t modoPruebas,
    TributorTextBuffer error);
TRIBUTOR_API int32_t LRCobrosMetalicoConsulta(TributorShortString titularNIF, TributorShortString titularNombre,
    TributorShortString ficheroCertificado, TributorShortString contrasenyaCertificado,
    TributorShortString ficheroDataSet, int32_t ejercicio, uint8_t modoPruebas, TributorTextBuffer error);
TRIBUTOR_API int32_t LRCobrosEmitidasConsulta(TributorShortString titularNIF, TributorShortString titularNombre,
    TributorShortString ficheroCertificado, TributorShortString contrasenyaCertificado,
    TributorShortString ficheroDataSet, TributorShortString numeroFactura, double fechaExpedicion, uint8_t modoPruebas,
    TributorTextBuffer error);
TRIBUTOR_API int32_t LRPagosRecibidasConsulta(TributorShortString titularNIF, TributorShortString titularNombre,
    TributorShortString ficheroCertificado, TributorShortString contrasenyaCertificado,
    TributorShortString ficheroDataSet, TributorShortString numeroFactura, double fechaExpedicion,
    TributorShortString proveedorNIF, TributorShortString proveedorNombre, TributorShortString codigoPais,
    TributorShortString tipoID, TributorShortString otroID, uint8_t modoPruebas, TributorTextBuffer error);

// Identifier checks: true when the agency identifies the NIF (or the EU
// service reports the VAT number valid); the name buffer then holds the name
// the service holds.
TRIBUTOR_API uint8_t ValidarNIF(TributorShortString nif, TributorShortString nombre, TributorShortString titularNIF,
    TributorShortString ficheroCertificado, TributorShortString contrasenyaCertificado, TributorTextBuffer nombreSII,
    TributorTextBuffer error);
TRIBUTOR_API uint8_t ValidarNIF_IVA(TributorShortString nif, TributorShortString nombre, TributorShortString titularNIF,
    TributorShortString ficheroCertificado, TributorShortString contrasenyaCertificado,
    TributorTextBuffer nombreOficial, TributorTextBuffer error);

// Pointer types for the program's binding, which resolves the names at run time.
typedef uint8_t (*TributorInitFunc)(TributorShortString);
typedef uint8_t (*TributorSendFunc)(uint8_t, TributorShortString, TributorShortString, TributorShortString,
    TributorShortString, TributorShortString, uint8_t, TributorTextBuffer);
typedef int32_t (*TributorQueryMonthFunc)(TributorShortString, TributorShortString, TributorShortString,
    TributorShortString, TributorShortString, int32_t, int32_t, uint8_t, TributorTextBuffer);
typedef int32_t (*TributorQueryYearFunc)(TributorShortString, TributorShortString, TributorShortString,
    TributorShortString, TributorShortString, int32_t, uint8_t, TributorTextBuffer);
typedef int32_t (*TributorQueryCobrosFunc)(TributorShortString, TributorShortString, TributorShortString,
    TributorShortString, TributorShortString, TributorShortString, double, uint8_t, TributorTextBuffer);
typedef int32_t (*TributorQueryPagosFunc)(TributorShortString, TributorShortString, TributorShortString,
    TributorShortString, TributorShortString, TributorShortString, double, TributorShortString, TributorShortString,
    TributorShortString, TributorShortString, TributorShortString, uint8_t, TributorTextBuffer);
typedef uint8_t (*TributorCheckFunc)(TributorShortString, TributorShortString, TributorShortString, TributorShortString,
    TributorShortString, TributorTextBuffer, TributorTextBuffer);

#ifdef __cplusplus
}
#endif
