#pragma once

#include "framework/forms/queries/fwModulePageReport.h"
#include "framework/forms/queries/fwModuleQueryWizard.h"

// The campaign's member selection: customers and prospects chosen by their
// own data and that of their vehicles or machines and work orders, added
// to the campaign (TkvOT028A) or removed from it (TkvOT028AE). The card
// hands the campaign number as the key.
namespace talvo {
class TdcCampanyasCab;
class TdcCampanyasLin;
class TdcClientes;
class TfwConnection;
} // namespace talvo

namespace talvo::customers {

class TdcOTExpedientes;
class TdcOTOrdenCab;

class TkvOT028ABase : public TfwModuleQueryWizard {
    Q_OBJECT
public:
    int Campaign() const;
    // The customer codes of the selected rows, in the selection's order.
    QList<int> SelectedCustomers() const;

    void BuildQuery() override;
    void ShowDetail() override;

protected:
    using TfwModuleQueryWizard::TfwModuleQueryWizard;
    void mfOnCreate() override;
    // Adds or removes the customers; false: nothing was done.
    virtual bool Apply(const QList<int> &customers) = 0;
    void ProcessSelected() override;

    TfwConnection *m_connection = nullptr;
    TdcClientes *m_customers = nullptr;
    TdcOTExpedientes *m_files = nullptr;
    TdcOTOrdenCab *m_orders = nullptr;
};

// "Añadir Clientes/Prospectos".
class TkvOT028A : public TkvOT028ABase {
    Q_OBJECT
public:
    explicit TkvOT028A(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
    bool Apply(const QList<int> &customers) override;
};

// "EXCLUIR Clientes/Prospectos".
class TkvOT028AE : public TkvOT028ABase {
    Q_OBJECT
public:
    explicit TkvOT028AE(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
    bool Apply(const QList<int> &customers) override;
};

} // namespace talvo::customers

namespace talvo::customers {

// "Imprimir Etiquetas Campaña": the members' labels; the card presets the
// campaign.
class TkvOT028E : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::customers
