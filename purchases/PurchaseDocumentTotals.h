#pragma once

#include <QObject>
#include <QString>

#include "platform/core/Currency.h"

// The VAT and total of a stored purchase document, read from its summary
// rows (one per VAT and surcharge percentage, kept by the lines' triggers):
// what the quote, order and delivery-note cards show beside the sum of the
// lines. The controllers put them into their "Variables" as ImporteIVA and
// TotalConIVA.
namespace talvo {
class TfwConnection;
class TfwMemoryDataSet;
class TfwQuery;
} // namespace talvo

namespace talvo::purchases {

struct TPurchaseTaxTotals {
    Currency Bases;
    Currency Taxes; // VAT and surcharge
    Currency Total; // bases + taxes + outlays
};

class TPurchaseStoredTotals final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TPurchaseStoredTotals)
public:
    enum class Kind { Documents, DeliveryNotes };
    TPurchaseStoredTotals(QObject *owner, TfwConnection *connection, Kind kind);
    ~TPurchaseStoredTotals() override;

    // `tipoDoc` is read for quotes and orders only; a document without a
    // number has no stored rows.
    TPurchaseTaxTotals Calculate(int company, int tipoDoc, const QString &numero, int decimals);

    // The two fields added to a controller's "Variables" (labels and display
    // format), and their values written.
    static void DefineVariables(TfwMemoryDataSet &variables, const QString &moneyFormat);
    static void WriteVariables(TfwMemoryDataSet &variables, const TPurchaseTaxTotals &totals);

private:
    TfwQuery *m_query = nullptr;
    Kind m_kind;
};

} // namespace talvo::purchases
