#pragma once

#include <QList>

#include "framework/forms/ui/fwModuleFormGrid.h"

// "Documentos Vivos": the open documents among the lines an account
// statement has loaded; it reads nothing from the database.
namespace talvo {

class TdcLDGAsientosCab;
class TdcLDGAsientosLin;
class TdcLDGCuentas;
class TfwConnection;
class TfwMemoryDataSet;

class TkvLDG533 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    using TfwModuleFormGrid::TfwModuleFormGrid;

    // The statement's lines table (not its filtered or sorted view).
    void SetLines(dataset::DataSet *lines);
    // "Solo Documentos Vivos" (true) or "Todos".
    void SetFilter(bool openOnly);
    // 0 Documento, 1 Importe, 2 Fecha, 3 Concepto, 4 Signo.
    void SetOrder(int order);
    TfwMemoryDataSet *Shown() const { return m_shown; }
    TdcLDGCuentas *Accounts() const { return m_accounts; }

    void GridDblClick() override;
    void NavigateRecord(int direction) override;

protected:
    void mfOnCreate() override;

private:
    void checkOrder(int order);

    TfwConnection *m_connection = nullptr;
    TdcLDGCuentas *m_accounts = nullptr;
    TdcLDGAsientosCab *m_cab = nullptr;
    TdcLDGAsientosLin *m_lin = nullptr;
    TfwMemoryDataSet *m_source = nullptr;
    TfwMemoryDataSet *m_shown = nullptr;
    QList<QAction *> m_filterItems;
    QList<QAction *> m_orderItems;
};

void RegisterOpenItemsWindow();

} // namespace talvo
