#pragma once

#include "framework/forms/queries/fwFindForm.h"
#include "framework/forms/ui/fwMFData.h"
#include "framework/forms/ui/fwModuleFormGrid.h"
#include "reports/ui/fwModLRep.h"

// The operations catalogue's windows: the operation card, its finder, the
// listing and the centres' tariffs.
namespace talvo {
class TfwConnection;
}

namespace talvo::workorders {

class TOTOperationCodes;
class TdcOTOperaciones;
class TdcOTOperacionesTarifas;

// "Operación O.T.": one operation; a new one saved without a code is
// numbered by counter 42.
class TkvOT031 : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvOT031(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcOTOperaciones *Operations() const { return m_operations; }
    TOTOperationCodes *Codes() const { return m_codes; }
    void Find() override;
    void GoToKey() override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;
    void ReloadCardData() override;
    QString BuildDefaultLayout() const override;

private:
    TfwConnection *m_connection = nullptr;
    TdcOTOperaciones *m_operations = nullptr;
    TOTOperationCodes *m_codes = nullptr;
};

// "Buscar Operación O.T.".
class TkvOT030 : public TfwModuleFind {
    Q_OBJECT
public:
    explicit TkvOT030(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void DefineStandardView() override;
    void BuildQuery() override;
    void AcceptRow() override;

protected:
    void mfOnCreate() override;

private:
    TdcOTOperaciones *m_operations = nullptr;
};

// "Listado de Operaciones".
class TkvOT032 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Tarifas Operaciones": the hourly price and cost of each operation type
// at each centre; an empty table offers the sample tariffs.
class TkvOT035 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvOT035(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcOTOperacionesTarifas *Tariffs() const { return m_tariffs; }
    void LoadData() override;

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcOTOperacionesTarifas *m_tariffs = nullptr;
};

} // namespace talvo::workorders
