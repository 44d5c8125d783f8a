#pragma once

#include "pos/ui/fwModuleTPVCash.h"

// The point of sale's payment window ("C A J A"; the cash desk puts its own
// caption).
namespace talvo::pos {

class TkvTP304 : public TfwFormTPVCash {
    Q_OBJECT
public:
    explicit TkvTP304(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
};

// The payment window of the cash desk (TPaymentWindow): a TkvTP304 with the
// caption, shown modally over the split.
bool RunPaymentWindow(const QString &caption, TPaymentSplit &split);

} // namespace talvo::pos
