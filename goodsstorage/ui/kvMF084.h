#pragma once

#include <QDate>
#include <QList>

#include "framework/forms/queries/fwModuleQueryWizard.h"
#include "framework/forms/ui/fwModuleFormGrid.h"
#include "framework/forms/ui/fwResultListGrid.h"
#include "goodsstorage/MFSStorageBilling.h"
#include "reports/ui/fwModLRep.h"

// Storage-time billing: the wizard "Facturar Permanencias MFS" over the
// pending periods (one delivery note per customer), the list of the notes a
// run made ("Albaranes Generados") and the listing of periods.
namespace talvo {
class TfwConnection;
}

namespace talvo::goodsstorage {

class TdcMFSHistoricoPermanencia;

// "Permanencias Almacenaje" of a lot (no units taken), shown modally.
void ShowLotStoragePeriods(const TMFSLot &lot);

class TkvMF084 final : public TfwModuleQueryWizard {
    Q_OBJECT
public:
    explicit TkvMF084(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvMF084() override;

    void BuildQuery() override;
    void ProcessSelected() override;
    void ShowDetail() override;
    void UserValuesRestored() override;

    QDate BillingDate() const;
    int BillingSeries() const;
    // The keys of the ticked rows, in the order ticked.
    QList<TMFSPeriodKey> SelectedPeriods() const;
    TpuMFSFacturarPermanencias *Billing() const { return m_billing; }
    TDSMFSListaAlbaranes *ListaAlbaranes() const { return m_list; }

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TpuMFSFacturarPermanencias *m_billing = nullptr;
    TDSMFSListaAlbaranes *m_list = nullptr;
};

// "Albaranes Generados": the notes of a billing run; a row opens its note.
class TkvMF084A final : public TfwResultListGrid {
    Q_OBJECT
public:
    using TfwResultListGrid::TfwResultListGrid;

    void SelectRow() override;

protected:
    void mfOnCreate() override;
};

// "Listado Històrico de Permanencias".
class TkvMF083 final : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::goodsstorage
