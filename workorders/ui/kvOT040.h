#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// The workshop's master grids: operators, advisers, task types, brands,
// work-order types, file types, operation types and file situations. Each
// opens its own connection, loads the company's rows in the table's order
// and, for the tables with sample rows, offers them when the table is empty.
namespace talvo {
class TfwConnection;
class TfwDataComponent;
struct TReferenceRows;
namespace hr {
class TdcRHEmpleados;
}
} // namespace talvo

namespace talvo::workorders {

class TkvOTMasterGrid : public TfwModuleFormGrid {
    Q_OBJECT
public:
    using TfwModuleFormGrid::TfwModuleFormGrid;

    TfwDataComponent *Component() const { return m_component; }
    void LoadData() override;

protected:
    struct Setup {
        QString caption;
        QString columns;
        QString order;
        const TReferenceRows *samples = nullptr;
    };
    // Builds the window over a component of the class made on the window's
    // connection.
    template<class Component> Component *setUp(const Setup &setup);
    TfwConnection *Connection();
    // The file word of the company ("Vehículo" or "Máquina").
    QString fileWord();
    // Empleado must be an employee of the company.
    void checkEmployees(dataset::Field *empleado);

private:
    void install(TfwDataComponent *component, const Setup &setup);

    TfwConnection *m_connection = nullptr;
    TfwDataComponent *m_component = nullptr;
    hr::TdcRHEmpleados *m_employees = nullptr;
    Setup m_setup;
};

// "Operarios", "Asesores", "Tipos de Tarea", "Marcas", "Tipos Ordenes
// Trabajo", "Tipos " + file word + "s", "Tipos Operaciones", "Situacion " +
// file word + "s".
class TkvOT040 : public TkvOTMasterGrid {
    Q_OBJECT
public:
    using TkvOTMasterGrid::TkvOTMasterGrid;

protected:
    void mfOnCreate() override;
};

class TkvOT041 : public TkvOTMasterGrid {
    Q_OBJECT
public:
    using TkvOTMasterGrid::TkvOTMasterGrid;

protected:
    void mfOnCreate() override;
};

class TkvOT043 : public TkvOTMasterGrid {
    Q_OBJECT
public:
    using TkvOTMasterGrid::TkvOTMasterGrid;

protected:
    void mfOnCreate() override;
};

class TkvOT080 : public TkvOTMasterGrid {
    Q_OBJECT
public:
    using TkvOTMasterGrid::TkvOTMasterGrid;

protected:
    void mfOnCreate() override;
};

class TkvOT086 : public TkvOTMasterGrid {
    Q_OBJECT
public:
    using TkvOTMasterGrid::TkvOTMasterGrid;

protected:
    void mfOnCreate() override;
};

class TkvOT087 : public TkvOTMasterGrid {
    Q_OBJECT
public:
    using TkvOTMasterGrid::TkvOTMasterGrid;

protected:
    void mfOnCreate() override;
};

class TkvOT088 : public TkvOTMasterGrid {
    Q_OBJECT
public:
    using TkvOTMasterGrid::TkvOTMasterGrid;

protected:
    void mfOnCreate() override;
};

class TkvOT089 : public TkvOTMasterGrid {
    Q_OBJECT
public:
    using TkvOTMasterGrid::TkvOTMasterGrid;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::workorders
