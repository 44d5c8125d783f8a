#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"
#include "reports/ui/fwModulOptions.h"

class QAction;

// The accounting utilities: "Ejercicios Contables" (the fiscal years),
// "Buscar Descuadres" (the first posted entry of a year that fails its
// check), "Intercambiar Cuentas" and its result "Resultado".
namespace talvo {

class TdcLDGCuentas;
class TdcLDGEjercicios;
class TfwConnection;
class TfwMemoryDataSet;

class TkvLDG591 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvLDG591(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvLDG591() override;

    TdcLDGEjercicios *Years() const { return m_years; }
    QAction *ForceAction() const { return m_force; }
    void Create();
    void DeleteYear();
    void ForceState();
    // The caption and availability of "Forzar" for the current row.
    void UpdateForce();

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void MainDataSetChanged() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcLDGEjercicios *m_years = nullptr;
    QAction *m_force = nullptr;
};

class TkvLDG593 : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;
    void Execute() override;

protected:
    void mfOnCreate() override;
};

class TkvLDG595 : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;
    void Execute() override;

protected:
    void mfOnCreate() override;

private:
    QString titleOf(const QString &code) const;
};

// The result of a group exchange, shown over a data set it does not own.
class TkvLDG596A : public TfwModuleFormGrid {
    Q_OBJECT
public:
    using TfwModuleFormGrid::TfwModuleFormGrid;
    void SetResults(TfwMemoryDataSet *results);

protected:
    void mfOnCreate() override;
};

void RegisterLedgerUtilityWindows();

} // namespace talvo
