#pragma once

#include <QList>

#include "framework/forms/queries/fwModuleQueryWizard.h"

// "Amortizar": the assets still to amortise; the ticked ones get the entry
// of their first pending period in one run, listed in "Asientos Generados".
namespace talvo {

class TdcLDGInmovilizado;
class TfwConnection;
class TLDGAmortizacionInmovilizado;

class TkvLDG516A : public TfwModuleQueryWizard {
    Q_OBJECT
public:
    explicit TkvLDG516A(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvLDG516A() override;

    void BuildQuery() override;
    void ProcessSelected() override;
    void ShowDetail() override;

    // The codes of the ticked rows, in the order of the selection list.
    QList<int> SelectedCodes();
    TLDGAmortizacionInmovilizado *Process() const { return m_process; }

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcLDGInmovilizado *m_assets = nullptr;
    TLDGAmortizacionInmovilizado *m_process = nullptr;
};

void RegisterAssetAmortisationWindow();

} // namespace talvo
