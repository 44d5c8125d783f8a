#pragma once

#include <QString>
#include <QStringList>

#include "customers/SalesAnalysis.h"

// The products a customer bought before, for picking them into a sales
// document: per product the accumulated quantity, invoiced quantity, units,
// net amount and the date of the last sale over a period.
namespace talvo::customers {

// The statistics table of the consumed products.
TSalesStatisticsSpec ConsumedProductsSpec();

// The codes of the document's products from the text the editor hands over
// ("A|B|A|"): trimmed, without empty pieces, sorted and held once.
QStringList DocumentProductCodes(const QString &text);

// The conditions of the statistics after the company: the period on the
// note's date, the product filter on the line's product, the customer filter
// on the note's customer. A text the parser refuses stops with its text.
QString ConsumedProductsConditions(
    TfwFieldFilterParser &parser, const QString &period, const QString &products, const QString &customers);

// What "Conforme" answers: "PK" and the current key for one selected row,
// "MS" and the selected keys for more; nothing selected stops with
// "Debe seleccionar al menos un Producto".
struct TConsumedProductsAnswer {
    QString kind;
    QString value;
};
TConsumedProductsAnswer ConsumedProductsAnswer(int selected, const QString &currentKey, const QString &selectedKeys);

} // namespace talvo::customers
