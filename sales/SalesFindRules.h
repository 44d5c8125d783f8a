#pragma once

#include <QList>
#include <QString>

#include "framework/forms/core/fwFindRules.h"

// What the sales document finders search, without a screen.
namespace talvo::sales {

enum class TSalesFinderKind { Quote, Order, DeliveryNote, Invoice };

// The table a finder lists: DocumentosVentasCab for quotes and orders,
// AlbaranesVentasCab, FacturasVentas.
QString SalesFinderTable(TSalesFinderKind kind);
// TipoDoc of quotes (1) and orders (2); 0 for the others.
int SalesFinderDocumentKind(TSalesFinderKind kind);

// The simple search's columns: the number and the customer's name (matched
// anywhere) and the customer code (a typed whole number).
QList<TfwSearchColumn> SalesFinderSearchColumns(TSalesFinderKind kind);

} // namespace talvo::sales
