#pragma once

#include <QString>
#include <optional>

#include "platform/core/Currency.h"
#include "taxlib/sii/SIISchema.h"

// Row codes of the exchange files into the schema's values and back, shared
// by the SII services. Failures raise MessageError with the user's text;
// `id` is the row's identification the message ends with.

namespace talvo::sii {

// Issued invoices take F1, F2, R1-R5, F3, F4; received ones also F5 and F6.
ClaveTipoFacturaType ToSIITipoFactura(const QString &text, const QString &id, bool recibidas);
// Issued invoices take 01-16; received ones 01-09, 12, 13, 14.
IdOperacionesTrascendenciaTributariaType ToSIIClaveRegimen(const QString &text, const QString &id, bool recibidas);
CausaExencionType ToSIICausaException(const QString &text, const QString &id);
TipoOperacionSujetaNoExentaType ToSIITipoOperacionSujetaNoExenta(const QString &text, const QString &id);
// S, I, or the empty text for the one-blank member.
ClaveTipoRectificativaType ToSIIClaveTipoRectificativa(const QString &text);
// Exactly a two-letter code of the schema (either case); anything else raises
// "País Desconocido: " + the text in upper case.
CountryType2 ToSIIPais(const QString &text);
// "02" to "07", compared as given.
PersonaFisicaJuridicaIDTypeType ToSIIIDType(const QString &text);
// The member's identifier (DO_ for DO).
QString FromSIIPais(CountryType2 pais);
// 1-5 for the members 1-5; 0 for none.
int FromSIIEstadoCuadre(std::optional<EstadoCuadreType> estado);

// The schema's text of an amount (ImporteSgn12.2Type) or a rate
// (Tipo2.2Type). A value the schema cannot hold (more than two decimals, too
// many digits, a negative rate) raises "Valor no admitido por el SII en " +
// element + ": " + value + id, so nothing the agency would refuse as a whole
// is sent.
QString SIIImporte(const Currency &value, const char *element, const QString &id);
QString SIITipo(const Currency &value, const char *element, const QString &id);
// A required amount or rate with no value.
[[noreturn]] void RefuseEmpty(const char *element, const QString &id);

} // namespace talvo::sii
