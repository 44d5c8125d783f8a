#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include "platform/core/Currency.h"

namespace talvo {

// Result of every send to the agency.
enum class TSII_WebServiceEstadoEnvio : quint8 {
    swscCorrecto = 0,
    swscParcialmenteCorrecto = 1,
    swscIncorrecto = 2,
};

// Kind of communication given to the send operations.
enum class TSII_FrasTipoComunicacion : quint8 {
    ftcAlta = 0,
    ftcModificacion = 1,
    ftcModificacionRegimenViajeros = 2,
};

// Conversions between the SII schema's text forms and the exchange files'
// values. The schema's forms are fixed (point decimals, dd-mm-yyyy dates), so
// none of these depends on the user's number or date settings.

// "dd-mm-yyyy". A null date gives an empty text.
QString DateToSII(const QDate &date);
// Trimmed text; empty gives the zero date (a null QDate, "no date").
// Text that is no date raises ConvertError.
QDate SIIToDate(const QString &text);
// "dd-mm-yyyy hh:nn:ss"; empty gives a null QDateTime.
QDateTime SIIToDateTime(const QString &text);

// At least two and at most four decimals, a point, no grouping; zero is "0",
// or an empty text when `blankZero`.
QString CurrencyToSII(bool blankZero, const Currency &value);
// Trimmed text read with a point; empty gives 0. Bad text raises ConvertError.
Currency SIIToCurrency(const QString &text);

// Enumeration identifiers such as _01 back to the schema's value.
QString RemoveUnderscores(const QString &text);

// Ordinal of the schema's period (TipoPeriodoType: 01..12, 0A, 1T..4T):
// months 1-12 give 0-11, 0 (the whole year) gives 12; anything else raises
// "Error Conversión ToSIIPeriodo: " + the number.
int ToSIIPeriodo(int month);
constexpr int SIIPeriodoAnual = 12;

// Equal ignoring ASCII letter case; an empty text equals only another empty one.
bool SameAnsiText(const QString &a, const QString &b);

// The user's decimal and date separators (from the program's format settings).
QString DecimalSeparatorText();
QString DateSeparatorText();

} // namespace talvo
