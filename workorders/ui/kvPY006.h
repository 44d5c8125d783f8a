#pragma once

#include <functional>

#include "framework/forms/ui/fwModuleFormGrid.h"
#include "reports/ui/fwModLRep.h"

// The windows beside the project card: its products ("Productos
// Proyecto"), its links ("Proyectos Vinculos"), the transfers
// reconciliation and the projects' listing.
namespace talvo {
class TdcProyectos;
class TfwConnection;
class TfwDataComponent;
} // namespace talvo

namespace talvo::workorders {

class TProjectLinkRules;
class TProjectProductRules;

// What the products' and links' grids share: the project as master (the
// card's row when the card hands it over, else its own selected by the
// link key), its rows as the grid's, navigation over projects.
class TkvProjectRowsGrid : public TfwModuleFormGrid {
    Q_OBJECT
public:
    using TfwModuleFormGrid::TfwModuleFormGrid;

    TdcProyectos *Project() const { return m_project; }
    bool SharesProject() const { return m_shared; }
    void LoadData() override;
    void NavigateRecord(int direction) override;

protected:
    // The project (the master handed over or one of its own on `connection`).
    TdcProyectos *bindProject(TfwConnection *connection);
    void bindRows(TfwDataComponent *rows);

private:
    TdcProyectos *m_project = nullptr;
    TfwDataComponent *m_rows = nullptr;
    bool m_shared = false;
};

class TkvPY006 : public TkvProjectRowsGrid {
    Q_OBJECT
public:
    using TkvProjectRowsGrid::TkvProjectRowsGrid;
    TProjectProductRules *Rules() const { return m_rules; }

protected:
    void mfOnCreate() override;

private:
    TProjectProductRules *m_rules = nullptr;
};

class TkvPY008 : public TkvProjectRowsGrid {
    Q_OBJECT
public:
    using TkvProjectRowsGrid::TkvProjectRowsGrid;
    TProjectLinkRules *Rules() const { return m_rules; }
    // "&Abrir" and "Adjun&tar Documento...".
    void OpenLink();
    void AttachDocument();

protected:
    void mfOnCreate() override;

private:
    TProjectLinkRules *m_rules = nullptr;
};

// "Cuadre Traspasos": opened by name with the project's filters.
class TkvPY022 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Listado de Proyectos".
class TkvPY020 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

} // namespace talvo::workorders
