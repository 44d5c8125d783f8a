#pragma once

#include <QString>

#include "platform/core/Currency.h"

// The statistical data an Intrastat declaration needs, checked on a delivery
// note's header and lines before it is invoiced. Purchases run the same
// checks, hence the unit's namespace. Each check raises EfwDCError on the
// first missing or inconsistent value, with the text "<label>: <message>".
namespace talvo::kvIntrastat {

// Raises EfwDCError with label + ": " + message.
[[noreturn]] void RaiseIntrastatError(const QString &label, const QString &message);

// Incoterms, nature of the transaction and transport mode must be filled
// (after trimming); the port is not checked.
void CheckIntrastatHeader(
    const QString &incoterms, const QString &naturaleza, const QString &modoTransporte, const QString &puerto);

// The values of a line the checks read.
struct TIntrastatLine {
    QString CodigoNC {};
    QString PaisOrigen {};
    int RegimenEstadistico = 0;
    Currency Unidades {};
    Currency Cantidad {};
    Currency Importe {};
    Currency UnidadSuplementaria {};
    Currency MasaNeta {};
    Currency ImporteFacturado {};
    Currency ValorEstadistico {}; // not checked
};

// A line without commodity code passes; otherwise the origin country, the
// statistical regime, the net mass, the supplementary units and the invoiced
// amount are checked in that order.
void CheckIntrastatLine(const TIntrastatLine &line);

} // namespace talvo::kvIntrastat
