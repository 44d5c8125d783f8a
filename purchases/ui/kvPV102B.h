#pragma once

#include "purchases/ui/PurchasePrintOptions.h"

// "Imprimir Presupuesto": the print options of a purchase quote.
namespace talvo::purchases {

class TkvPV102B : public TkvPurchasePrintOptions {
    Q_OBJECT
public:
    explicit TkvPV102B(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
    TPrintTexts Texts() const override;
    sales::TDocumentMailChoice MailChoice() const override { return sales::TDocumentMailChoice::SecondElseFirst; }
};

} // namespace talvo::purchases
