#pragma once

#include <QString>

#include "framework/forms/core/fwCardLayout.h"
#include "platform/core/Currency.h"

// The counter sale of the point-of-sale window without its screen: what the
// window's commands do to the delivery-note controller it edits through, so
// that a test reaches every rule with a controller and no window.
namespace talvo {
class TfwConnection;
} // namespace talvo

namespace talvo::sales {
class TpcEdicionAlbaranesVentas;
} // namespace talvo::sales

namespace talvo::pos {

// The note's fields and lines as the window shows them until a user designs
// its card; the tile panel is added beside them by the window.
TfwCardLayoutDescription CounterSaleCardLayout();
// The tile panel: its name, the window it holds and the height the card
// gives it at least.
inline constexpr const char *kDockPanelButtonsName = "fwDockPanelButtons";
inline constexpr const char *kTileWindowClass = "TkvTP303T";
inline constexpr int kDockPanelButtonsMinimumHeight = 420;

// The per-user width of the tile panel and what it opens with.
inline constexpr int kDockPanelButtonsDefaultWidth = 284;
inline constexpr int kDockPanelButtonsMinimumWidth = 5;
int DockPanelButtonsWidth(int stored);

// The cash-desk window of a "Caja" menu item by its tag (1 to 5); empty for
// any other tag.
QString CashModuleClass(int tag);

// The window opened on no key: the remembered note goes on while it is in
// edition, on a new line after its last one; any other (printed, invoiced,
// none found) gives way to a new sale.
void ContinueOrStartSale(sales::TpcEdicionAlbaranesVentas &controller);

// What leaving a column of a line being inserted does (the grid's column
// exit). `column` is the field name of the column being left. Focus and
// column errors are the screen's and never stop the sale.
void LinesColExit(sales::TpcEdicionAlbaranesVentas &controller, const QString &column);

// A product tile: its units added to the last line of the same product, or
// a new line.
void AddProductFromTile(sales::TpcEdicionAlbaranesVentas &controller, const QString &producto, Currency units);

// "Pasar por Caja": a note without lines and an invoiced one are refused;
// otherwise the controller collects, invoices, prints the ticket and starts
// the next sale. The caller saves the pending edits first.
void PassThroughCash(sales::TpcEdicionAlbaranesVentas &controller);

// "Imprimir Factura Simplificada": an invoiced note reprints its ticket,
// any other takes the way of "Pasar por Caja".
void PrintSimplifiedInvoice(sales::TpcEdicionAlbaranesVentas &controller);

// The number of company `company`'s delivery note invoiced in `numFactura`;
// empty when none.
QString NoteOfInvoice(TfwConnection &connection, int company, const QString &numFactura);

} // namespace talvo::pos
