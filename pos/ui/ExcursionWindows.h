#pragma once

#include "framework/forms/queries/fwModuleQueryWizard.h"
#include "framework/forms/ui/fwModuleFormGrid.h"
#include "reports/ui/fwModLRep.h"
#include "reports/ui/fwModulOptions.h"

// The excursion-sales windows: guides and tours, the import of a guide's
// report from the clipboard, the sales listing and the deletion of sales.
namespace talvo {
class TfwConnection;
class TfwDataComponent;
} // namespace talvo

namespace talvo::pos {

class TdcSales;

// A grid over every row of one excursion table in name order.
class TkvEXTableGrid : public TfwModuleFormGrid {
    Q_OBJECT
public:
    using TfwModuleFormGrid::TfwModuleFormGrid;
    TfwDataComponent *Table() const { return m_table; }

protected:
    void LoadData() override;
    void createTable(const QString &caption, TfwDataComponent *(*make)(QObject *, TfwConnection *));

private:
    TfwDataComponent *m_table = nullptr;
};

// "Guides".
class TkvEX001 : public TkvEXTableGrid {
    Q_OBJECT
public:
    explicit TkvEX001(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
};

// "Tours".
class TkvEX002 : public TkvEXTableGrid {
    Q_OBJECT
public:
    explicit TkvEX002(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
};

// "Importar Ventas": the clipboard's report into sales and entries, then the
// listing of its last report.
class TkvEX003 : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvEX003(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    void Execute() override;

protected:
    void mfOnCreate() override;
};

// "Informes Ventas".
class TkvEX004 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    explicit TkvEX004(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
};

// The listing as the import opens it, with views of its own.
class TkvEX004D : public TkvEX004 {
    Q_OBJECT
public:
    using TkvEX004::TkvEX004;
};

// "Borrar Ventas": the ticked sales with their entries, once "Confirma
// Borrado" is ticked.
class TkvEX005 : public TfwModuleQueryWizard {
    Q_OBJECT
public:
    explicit TkvEX005(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void BuildQuery() override;
    void ProcessSelected() override;
    void UserValuesRestored() override;

    bool Confirmed() const;
    void SetConfirmed(bool on);
    void DeleteSelected();

protected:
    void mfOnCreate() override;

private:
    TdcSales *m_sales = nullptr;
};

} // namespace talvo::pos
