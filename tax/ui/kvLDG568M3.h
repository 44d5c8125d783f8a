#pragma once

#include "reports/ui/fwModulOptions.h"

#include "platform/core/Currency.h"

// "Generar Modelo 303": the model 303 file of the card's period, then the
// offer to mail it or open its folder.
namespace talvo {
class TfwDataSheetNode;
class TLDGLiquidacionIVA;
} // namespace talvo

namespace talvo::tax {

class TkvLDG568M3 : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;

    // Year and period code of the text, and the carried credit of the
    // debtor account.
    void SetPeriod(const QString &periodFilter);
    TLDGLiquidacionIVA *Settlement() const { return m_settlement; }
    Currency CarriedCredit() const;
    // The file the last run wrote.
    QString WrittenFile() const { return m_written; }

    void Execute() override;
    void LoadUserData() override;

protected:
    void mfOnCreate() override;

private:
    void storeSettings();
    void offerFile(const QString &fileName);

    TLDGLiquidacionIVA *m_settlement = nullptr;
    TfwDataSheetNode *m_carried = nullptr;
    QString m_period;
    QString m_account;
    QString m_written;
};

} // namespace talvo::tax
