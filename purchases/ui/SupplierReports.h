#pragma once

#include <memory>

#include "framework/forms/queries/fwModulePageLabels.h"
#include "framework/forms/queries/fwModulePageReport.h"
#include "reports/ui/fwModLRep.h"
#include "reports/ui/fwModulOptions.h"

// The supplier listing, address labels, quick label, phytosanitary history
// and the two imports.
namespace talvo {
class TdcPaises;
class TdcProveedores;
class TfwDataComponent;
} // namespace talvo

namespace talvo::purchases {

// "Listado de Proveedores".
class TkvPV020 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Etiquetas de Proveedores".
class TkvPV021 : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

protected:
    void mfOnCreate() override;
};

// "Etiqueta Rápida Proveedor": a label of one supplier whose text the user
// may edit before it prints.
class TkvPV022 : public TfwModulePrintFreeLabel {
    Q_OBJECT
public:
    using TfwModulePrintFreeLabel::TfwModulePrintFreeLabel;

    void BuildSheet() override;
    bool RunReport() override;
    // The code node changed: the label text of that supplier.
    void FillLabel(int code);

protected:
    void mfOnCreate() override;

private:
    TdcProveedores *m_suppliers = nullptr;
    TdcPaises *m_countries = nullptr;
};

// "Histórico Compras Productos Fitosanitarios".
class TkvPV032 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Importar Proveedores" and, in TkvPV072, "Importar Dir. Pago Proveedores".
class TkvPV070 : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvPV070(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPV070() override;

    void Execute() override;
    void LoadUserData() override;
    // The count of the last run (-1: stopped by the structure).
    int LastCount() const { return m_lastCount; }
    // "&Estrucura" > "Crear..." (modify false) and "Modificar...": the structure
    // wizard over the import's target and the file to import.
    void OpenStructureWizard(bool modify);

protected:
    void mfOnCreate() override;
    virtual bool PaymentAccounts() const { return false; }

private:
    void chooseFile(const QString &node, const QString &filter);

    TfwConnection *m_connection = nullptr;
    std::unique_ptr<TfwDataComponent> m_target; // created with the first wizard
    int m_lastCount = 0;
};

class TkvPV072 : public TkvPV070 {
    Q_OBJECT
public:
    using TkvPV070::TkvPV070;

protected:
    bool PaymentAccounts() const override { return true; }
};

} // namespace talvo::purchases
