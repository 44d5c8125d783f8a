#pragma once

#include <QList>
#include <QString>

// GS1 element strings, the data of GS1-128 barcodes: an application
// identifier (AI) followed by its data, one element after another. The
// codes themselves (check digits, SSCC) are composed in
// framework/util/fwCodeChecks.
namespace talvo {

struct TGS1Element {
    QString AI;
    QString Data;
    bool operator==(const TGS1Element &other) const = default;
};
using TGS1Elements = QList<TGS1Element>;

// The element string as a barcode carries it: AIs and data run together
// ("00184...").
QString GS1ElementString(const TGS1Elements &elements);
// The human-readable text: each AI in parentheses ("(00)184...").
QString GS1ElementText(const TGS1Elements &elements);
// Each AI in square brackets ("[00]184..."), the form the barcode library
// takes GS1 data in.
QString GS1BracketedElementString(const TGS1Elements &elements);
// Reads GS1 data: AIs in parentheses or in square brackets, or a plain
// element string split by the fixed lengths of its AIs (00: 18 digits, 01
// and 02: 14, 11 to 17: 6, 20: 2), where only the last element may be of
// variable length (10, 21, 22, 30, 37). False, and no elements, when the
// text is neither: an unknown AI in a plain string, an element without
// data, a fixed field cut short.
bool ParseGS1ElementString(const QString &text, TGS1Elements &elements);
// The text in square brackets when it reads as GS1 data; otherwise as it
// is, for the barcode library to refuse.
QString GS1BracketedData(const QString &text);

} // namespace talvo
