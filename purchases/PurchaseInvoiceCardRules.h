#pragma once

#include <QString>

#include "framework/data/fwRuleNotes.h"

// The guards and questions of the purchase invoice card: the edit question
// once per invoice, deletes only of rolled-back invoices by users with the
// restricted-area right, posting of invoiced or edited ones, and the posting
// question on closing a card the invoicing opened. The questions and the
// warning go through the card's `ask`.
namespace talvo::purchases {

class TdcFacturasCompras;

// Remembers the last invoice the user agreed to change.
class TPurchaseInvoiceEditGuard {
public:
    // EStop for a posted invoice; otherwise asks once per invoice. False
    // when the user answered No.
    bool Confirm(const QString &numero, int estado, const TfwAsk &ask);

private:
    QString m_confirmed;
    bool m_any = false;
};

QString PurchaseInvoiceDeleteRightText();
// EStop without the restricted-area right; a warning and false unless the
// invoice is rolled back; then the question.
bool ConfirmPurchaseInvoiceDelete(int estado, const TfwAsk &ask);
// "Contabilizar" is offered for invoiced (1) and edited (2) invoices.
bool PurchaseInvoiceCanBePosted(int estado);
// True when the card should post instead of closing: opened by the
// invoicing, not closing after a roll-back, postable, and the user said Yes.
bool AskToPostOnClose(bool openedByInvoicing, bool afterRollBack, int estado, const TfwAsk &ask);
// Sets ImporteIVA to the sum of CuotaIVA + CuotaRE of the invoice's VAT rows
// when it differs, and posts the invoice. True when it changed.
bool RecalculatePurchaseInvoiceVat(TdcFacturasCompras &invoice);

} // namespace talvo::purchases
