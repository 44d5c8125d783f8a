#pragma once

#include "masterdata/WebShopParams.h"
#include "reports/ui/fwModulOptions.h"

namespace talvo {

class TfwDataSheetNode;

// "Paramétros Conexión con PrestaShop": the shop's back-office address and
// its three tokens, shared by every user; saving them publishes them to the
// open company.
class TkvGN071 : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvGN071(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TfwDataSheetNode *Node(const QString &name) const;
    TPrestaShopParams Values() const;
    // Copies the four values into the open company's record.
    void ApplyToCompanyState();

    void LoadUserData() override;
    void Execute() override;

protected:
    void mfOnCreate() override;
};

} // namespace talvo
