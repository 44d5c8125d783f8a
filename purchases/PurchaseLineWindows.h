#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "documents/DocumentCard.h"
#include "framework/data/fwRuleNotes.h"

// What the purchase controllers (quotes and orders, delivery notes) share of
// the windows a line or a header field opens: the product finder, the
// variant selector, the product card for an unknown supplier reference, the
// price history, and the tax identifier typed into a header.
namespace talvo {
class TfwBCDField;
class TfwDataComponent;
class TfwSmallintField;
class TfwStringField;
} // namespace talvo

namespace talvo::purchases {

// The line fields these windows read and fill.
struct TPurchaseLineWindowFields {
    TfwDataComponent *Lines = nullptr;
    TfwStringField *Producto = nullptr;
    TfwStringField *Atributo1 = nullptr;
    TfwStringField *Atributo2 = nullptr;
    TfwStringField *Atributo3 = nullptr;
    TfwBCDField *Cantidad = nullptr;
    TfwBCDField *PrecioCompra = nullptr;
    TfwBCDField *DtoLinea1 = nullptr;
    TfwBCDField *DtoLinea2 = nullptr;
    TfwBCDField *DtoCantidad = nullptr;
    TfwSmallintField *DimVariantes = nullptr;
};

// The card's lines grid: the next column (Tab) and the first column, with
// the focus when asked. Either may be empty.
struct TPurchaseLineGrid {
    std::function<void()> NextColumn = {};
    std::function<void(bool focus)> FirstColumn = {};
};

// The fields of a quote, order or delivery-note line.
template<class Line> TPurchaseLineWindowFields PurchaseLineWindowFieldsOf(Line &lin)
{
    return {.Lines = &lin,
        .Producto = lin.Producto,
        .Atributo1 = lin.Atributo1,
        .Atributo2 = lin.Atributo2,
        .Atributo3 = lin.Atributo3,
        .Cantidad = lin.Cantidad,
        .PrecioCompra = lin.PrecioCompra,
        .DtoLinea1 = lin.DtoLinea1,
        .DtoLinea2 = lin.DtoLinea2,
        .DtoCantidad = lin.DtoCantidad,
        .DimVariantes = lin.DimVariantes};
}

// The lines grid of a card (none without a card).
inline TPurchaseLineGrid PurchaseLineGridOf(documents::IdcDocumentCard *card)
{
    if (!card)
        return {};
    return {.NextColumn = [card] { card->SelectNextLineColumn(); },
        .FirstColumn = [card](bool focus) { card->SelectFirstLineColumn(focus); }};
}

// The lines in edit unless they are being edited or inserted (an empty set
// gets its first line).
void EditPurchaseLines(TfwDataComponent &lines);

// "TkvPR010", modal: a single product goes into the line and the grid moves
// to the next column; several become one line each (AddPurchaseLineProducts).
void SelectPurchaseLineProducts(const TPurchaseLineWindowFields &line, const TPurchaseLineGrid &grid);
// One line of quantity 1 per code (the current line takes the first one),
// a new line appended after each; the grid's first column gets the focus
// when a code was used.
void AddPurchaseLineProducts(
    const TPurchaseLineWindowFields &line, const QStringList &codes, const TPurchaseLineGrid &grid);

// The variant selector "TkvPR002VU" for the line's product (its stocks
// "TkvPR032" for a product without variants); only on a new or the last
// line, otherwise the warning (through `ask`). Each variant chosen with a
// quantity becomes a line.
void ChoosePurchaseLineVariants(
    const TPurchaseLineWindowFields &line, const TPurchaseLineGrid &grid, const TfwAsk &ask);

// A line without product whose supplier reference names none: the question
// through `ask`, then the product card "TkvPR002" on a new product with that reference and
// usual supplier; the code it stored (empty when not made).
QString CreateProductForSupplierReference(const QString &referencia, int proveedor, const TfwAsk &ask);

// The supplier's price history "TkvPV302H" of the line's product; on OK the
// chosen price and discounts go into the line.
void ChoosePurchaseLinePriceFromHistory(const TPurchaseLineWindowFields &line, int proveedor);

// A tax identifier typed into `nif`: empty stores empty; one that does not
// pass the checks of its kind and country is confirmed first (Cancel aborts
// silently); the stored value is normalised.
void SetTypedTaxId(TfwStringField *nif, int tipoNIF, const QString &pais, const QString &text, int defaultButton);

} // namespace talvo::purchases
