#pragma once

#include <QDate>
#include <QList>

#include "customs/kvGD041.h"
#include "framework/forms/queries/fwModuleQueryWizard.h"
#include "framework/forms/ui/fwModuleFormGrid.h"
#include "framework/forms/ui/fwResultListGrid.h"
#include "reports/ui/fwModulOptions.h"

// The storage invoicing of containers in deposit ("Facturar Almacenaje"),
// its delivery-note settings and the list of the notes a run made.
namespace talvo::customs {

class TdcGDAContenedores;

class TkvGD041 final : public TfwModuleQueryWizard {
    Q_OBJECT
public:
    explicit TkvGD041(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvGD041() override;

    void BuildQuery() override;
    void ProcessSelected() override;
    void ShowDetail() override;
    void UserValuesRestored() override;

    QDate BillingDate() const;
    QList<int> SelectedContainers() const;
    TpuFacturacion *Billing() const { return m_billing; }

protected:
    void mfOnCreate() override;

private:
    void EditParameters();

    TfwConnection *m_connection = nullptr;
    TdcGDAContenedores *m_containers = nullptr;
    TpuFacturacion *m_billing = nullptr;
};

// "Parámetros": the series and the two accounting groups of the notes.
class TkvGD041P final : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvGD041P(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void SetParameters(TParametrosAlbaran *parametros);
    void Execute() override;

protected:
    void mfOnCreate() override;

private:
    TParametrosAlbaran *m_params = nullptr;
};

// "Albaranes Generados": read-only; a row opens its delivery note.
class TkvGD041A final : public TfwResultListGrid {
    Q_OBJECT
public:
    using TfwResultListGrid::TfwResultListGrid;

    void SelectRow() override;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::customs
