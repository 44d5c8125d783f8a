#pragma once

#include <QDate>
#include <QString>
#include <functional>

#include "accounting/AccountingServices.h"
#include "platform/core/Currency.h"

// Journal-entry editing registers the invoice of an entry line in the VAT
// books through the tax books' invoice card; the tax area installs the editor
// at start.
namespace talvo {

class TfwConnection;
struct TfwContext;

// The amounts of a VAT-book invoice the entry editor builds or checks its
// VAT and counterpart lines from.
struct TLDGInvoiceTotals {
    Currency Base = {}; // sum of the VAT lines' bases
    Currency Cuota = {}; // issued: CuotaIVA + CuotaRE; received: CuotaDeducible
    Currency Suplidos = {};
    Currency IRPFImporte = {};
    Currency FinanciacionImporte = {};
    Currency PPagoImporte = {};
    Currency Efectos = {}; // sum of the invoice's bills' ImportePdte
    Currency OtrosImpuestos = {};
};

// The entry line whose invoice is registered.
struct TLDGEntryLineInvoice {
    bool Emitida = false; // the book: issued (true) or received
    qint16 Ejercicio = 0; // of the entry
    int Asiento = 0; // the entry's number
    int Numero = 0; // in: the invoice linked to the line (0 none); out: the invoice, 0 when none was made
    QString Cuenta = {};
    QString Documento = {};
    QDate Fecha = {}; // the entry's date
    Currency Importe = {}; // the line's amount as an invoice amount
    qint16 TipoIVAModelo = 0; // TipoIVA of the line's model line, 0 none
    quint8 EstadoAsiento = 0; // 0 draft, 1 journal
    bool CarteraModelo = false;
};

// The editor is the tax books' window (AccountingServices' entryLineInvoiceEditor).
bool HasEntryLineInvoiceEditor();
// Runs the editor; without one the line keeps no invoice (Numero
// 0, totals cleared) and the result is false.
bool EditEntryLineInvoice(TLDGEntryLineInvoice &line, TLDGInvoiceTotals &totals);

// The SII cancellation of the invoice of an entry line being deleted, which
// the tax books supply (AccountingServices' siiRecordCanceller): true when
// the invoice became a pending cancellation, false when the user declined
// (the line is kept); a refusal raises. Asked only when the line's invoice
// is known to SII.
bool HasSIIRecordCanceller();
// Runs the canceller; without one the line is kept (false).
bool CancelSIIRecordOfLine(TfwConnection &connection, const TfwContext &context, int ejercicio, int asiento, int linea);

} // namespace talvo
