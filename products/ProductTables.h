#pragma once

#include <QString>

// The rules of the small tables around the product card: the barcode typed
// for a unit of measure, the sub-category the category table inserts, and
// the seasons an empty season table starts with.
namespace talvo {

struct TReferenceRows;
class TdcProductosCategorias;
class TdcProductosFasesFabricacion;
class TdcProductosTemporadas;

// A typed unit barcode of exactly 12 characters offers its check digit.
bool OffersCheckDigit(const QString &typed);
QString CheckDigitQuestion();
// The 12 characters followed by their check digit; unchanged when they are
// not all digits.
QString WithCheckDigit(const QString &typed);
// What the unit barcode stores of a typed text: nothing for a blank one,
// else the text, with its check digit when `appendCheckDigit`.
QString UnitBarcodeText(const QString &typed, bool appendCheckDigit);
// A stored unit barcode that needs the user's word: not empty and not a
// valid EAN-13.
bool UnitBarcodeNeedsConfirmation(const QString &value);
QString WrongValueText();

// The first sub-category of a category: its code + ":001".
QString SubCategoryCode(const QString &code);
// Appends and posts the first sub-category of the current row, with the same
// accounting group, reopens the table and goes to it. A second one fails on
// the key. Returns the new code.
QString InsertSubCategory(TdcProductosCategorias &categories);

// Invierno, Otoño, Primavera and Verano with their first and last day.
const TReferenceRows &DefaultSeasons();
// Fills an empty season table of the current company; false when it had rows.
bool AddDefaultSeasons(TdcProductosTemporadas &seasons);

// The product types a new company starts with: Acabado, MateriaPrima,
// Envase, Intermedio and Recurso, each its own description.
const TReferenceRows &DefaultProductTypes();

// The manufacturing phases of a product that has none: PREPARACION,
// ELABORACION, ENVASADO and " ALMACENAJE" (its leading blank kept), ordered
// 10 to 40, with their names and the product types they apply to.
TReferenceRows DefaultManufacturingPhases(const QString &product);
// Appends the default phases to the product when its rows (shown by
// `phases`) are none, and makes the first one current; false when it had
// phases.
bool AddDefaultPhases(TdcProductosFasesFabricacion &phases, const QString &product);

} // namespace talvo
