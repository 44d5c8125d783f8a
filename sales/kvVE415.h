#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "framework/data/fwContext.h"
#include "framework/data/fwRuleNotes.h"

// The Factura-e export of sales invoices: the company's, each invoice's and
// its bills' fiscal data checked, the model of kvFacturaE filled from the
// tables, the export date stamped on each invoice and one file written per
// invoice, all in one transaction (a failure anywhere undoes every date).
namespace talvo {
class TfwConnection;
} // namespace talvo

namespace talvo::sales {

class TFacturasE;

class TkvVE415_E final {
public:
    TkvVE415_E(TfwConnection &connection, const TfwContext &context);
    ~TkvVE415_E();
    TkvVE415_E(const TkvVE415_E &) = delete;
    TkvVE415_E &operator=(const TkvVE415_E &) = delete;

    // Invoice numbers, in export order.
    QStringList Invoices;
    QString Folder;
    // The status-bar text of each invoice ("Factura: " + number, empty at
    // the end); without one nothing is shown.
    std::function<void(const QString &text)> OnStatus;

    bool Sign() const;
    void SetSign(bool sign);
    TFacturasE &FacturasE() const { return *m_model; }

    // True when every file was written; every refusal is raised (EStop with
    // its text, or the data layer's key-not-found error), never false.
    bool Execute();

    // The payment means of a bill type's `TipoeFactura` (1..8); an empty
    // bill type is "01". Empty for 0 or an unknown value.
    static QString PaymentMeansCode(int tipoeFactura);

private:
    struct Private;
    TfwConnection &m_connection;
    TfwContext m_context;
    std::unique_ptr<TFacturasE> m_model;
};

// The one-invoice export the invoice print options and the delivery-note
// invoicing call: asks folder and signing through the dialog "TkvVE415O"
// (opened by class name, modally), exports the invoice of the session's
// company on the session's connection and, once written, offers to open
// the folder through `ask`. False when the dialog was cancelled; an export
// that fails raises its error (the caller shows it) and asks nothing.
bool ExportInvoiceFacturae(const QString &numero, const TfwAsk &ask);

// What TkvVE415O answers as its result key on OK: [folder, sign].
struct TFacturaeExportOptions {
    QString Folder;
    bool Sign = false;
};

} // namespace talvo::sales
