#pragma once

#include <QHash>
#include <functional>

#include "framework/data/fwRuleNotes.h"
#include "pos/PaymentSplit.h"
#include "pos/PosSession.h"
#include "pos/kvVE302E.h"
#include "sales/DeliveryNoteServices.h"

// What the point of sale installs into the delivery note: the user's
// settings and ticket, and the cash desk with its payment window. The
// window itself comes from pos/ui as a call-back.
namespace talvo::pos {

// The payment window: shows the split (already loaded), true on OK.
using TPaymentWindow = std::function<bool(const QString &caption, TPaymentSplit &split)>;

// The cash desks of the session's company.
class TPosCashDesk final : public sales::ISalesCashDeskOwner {
public:
    TPosCashDesk(TPosSession session, TPaymentWindow window);

    void CheckUser(const QString &caja) override;
    bool FindDesk(const QString &codigo, sales::TSalesCashDesk &desk) override;
    QList<sales::TSalesPaymentMethod> PaymentMethods() override;
    bool CollectPayment(const QString &caption, const QList<sales::TSalesPaymentMethod> &methods, Currency total,
        QList<Currency> &amounts) override;

    // The split the window shows for the methods, with the limits and
    // accounts of the desk's methods last read by PaymentMethods.
    TPaymentSplit SplitFor(const QList<sales::TSalesPaymentMethod> &methods, Currency total) const;

private:
    struct MethodDetail {
        Currency Limite = {};
        QString Cuenta = {};
    };
    TPosSession m_session;
    TPaymentWindow m_window;
    QHash<QString, MethodDetail> m_details;
};

// The user's settings and the simplified-invoice ticket.
class TPosPointOfSale final : public sales::ISalesPointOfSale {
public:
    TPosPointOfSale(TPosSession session, TfwAsk ask);
    sales::TPointOfSaleSettings LoadSettings() override;
    void PrintSimplifiedInvoice(const QString &numFactura) override;

private:
    TPosSession m_session;
    TfwAsk m_ask;
    TTicketReport m_tickets;
};

} // namespace talvo::pos
