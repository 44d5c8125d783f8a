#pragma once

#include "purchases/ui/PurchasePrintOptions.h"

// "Imprimir Pedido": the print options of a purchase order.
namespace talvo::purchases {

class TkvPV202B : public TkvPurchasePrintOptions {
    Q_OBJECT
public:
    explicit TkvPV202B(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
    TPrintTexts Texts() const override;
    documents::TDocumentMailChoice MailChoice() const override { return documents::TDocumentMailChoice::Both; }
};

} // namespace talvo::purchases
