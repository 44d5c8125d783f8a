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
    documents::TDocumentMailChoice MailChoice() const override
    {
        return documents::TDocumentMailChoice::SecondElseFirst;
    }
};

} // namespace talvo::purchases
