#pragma once

#include "customers/ui/kvVE002.h"

// The prospect card: the customer card in prospect mode, with the
// conversion of the shown prospect into a customer and a new activity.
namespace talvo::customers {

// "Prospecto / Cliente".
class TkvCRM001 : public TkvVE002 {
    Q_OBJECT
public:
    explicit TkvCRM001(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void ConvertToCustomer();
    void NewActivity();

    void Find() override;
    // The customer card's layout with the activity list along its bottom.
    QString BuildDefaultLayout() const override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
};

} // namespace talvo::customers
