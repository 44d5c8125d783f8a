#pragma once

#include <QObject>
#include <QString>

// What the sales invoice card does without its screen: the delivery note a
// corrective (credit) or duplicate invoice is made from.
namespace talvo {
class TfwConnection;
}

namespace talvo::sales {

// Copies the invoice's delivery notes into one new note of `serie`, dated
// today, in one transaction on `connection`: the first note's header (but
// its number and operator), then every line of every note numbered 10000..
// in turn; a corrective copy negates quantities and amounts and is marked
// "Factura Rectificativa". Both carry the invoice in AbonoDeFactura and
// AbonoFechaFra. The new note's number; empty when the invoice has no
// notes. A rolled-back invoice stops with "Factura Retrocedida!"; any other
// failure rolls the whole copy back and is raised, so the user sees it.
QString CopyInvoiceToDeliveryNote(
    TfwConnection *connection, int company, const QString &numFactura, int serie, bool corrective);

} // namespace talvo::sales
