/*
 * Builds the workshop's master grids, one table per window, on a shared base class. Each window's
 * mfOnCreate runs the base creation and then setUp, which makes the data component on the window's
 * own connection and stores the Setup. LoadData later reads that Setup for the row order and the
 * sample rows, so setUp must have run before the first load.
 */
#include "workorders/ui/kvOT040.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "hr/dmPersonal.h"
#include "masterdata/ReferenceRows.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"
#include "workorders/OperationCatalog.h"
#include "workorders/dmOT.h"

namespace talvo::workorders {

// The connection is opened on first use, because fileWord may need it before setUp has made a
// component. Later calls return the same one, so settings, lookups and grid rows share one
// connection.
TfwConnection *TkvOTMasterGrid::Connection()
{
    if (!m_connection) {
        m_connection = new TfwConnection(this);
        m_connection->Open();
    }
    return m_connection;
}

// The body is in this source file, so only code here can instantiate it. The caller gets the typed
// component back to reach its fields, such as Empleado, while install keeps just the base pointer.
template<class Component> Component *TkvOTMasterGrid::setUp(const Setup &setup)
{
    auto *dc = TfwDataComponent::Create<Component>(this, QString(), Connection(), SessionContext());
    install(dc, setup);
    return dc;
}

void TkvOTMasterGrid::install(TfwDataComponent *component, const Setup &setup)
{
    m_component = component;
    // Callers pass a temporary Setup, so it is copied for LoadData. The samples pointer is copied
    // as a pointer only: the rows behind it must outlive the window.
    m_setup = setup;
    SetModuleCaption(setup.caption);
    SetDefaultColumns(setup.columns);
    DataSets()->Add(m_component->DataSet());
    SetMainDataSet(m_component->DataSet());
}

QString TkvOTMasterGrid::fileWord()
{
    return WorkshopCaption(*CompanySettings(*Connection(), SessionContext()));
}

// Call it after setUp, which creates the field. The employee component is made before the handler
// is set, because the handler dereferences it. A null Empleado passes unchecked.
void TkvOTMasterGrid::checkEmployees(dataset::Field *empleado)
{
    m_employees = TfwDataComponent::Create<hr::TdcRHEmpleados>(
        this, QStringLiteral("dcRHEmpleados"), Connection(), SessionContext());
    empleado->OnValidate = [this](dataset::Field &f) {
        if (!f.IsNull())
            CheckEmployeeExists(*m_employees, SessionContext().Company, f.AsInteger());
    };
}

void TkvOTMasterGrid::LoadData()
{
    TfwModuleFormGrid::LoadData();
    m_component->SelectAll(m_setup.order);
    // The tests run left to right, so a table without samples, such as Marcas, asks nothing, and
    // the question appears only when the first read found no rows.
    if (!m_setup.samples || !m_component->IsEmpty()
        || !ConfirmYes(EmptyTableQuestion(m_component->GetCaption()), QString(), 1))
        return;
    try {
        AppendReferenceRows(*m_component, *m_setup.samples, SessionContext().Company);
    } catch (...) {
        // The rows posted before the failure stay and are shown.
        HandleApplicationException(std::current_exception());
    }
    // Read again whether the append succeeded or failed, so the grid shows what is stored, in the
    // table's order.
    m_component->SelectAll(m_setup.order);
}

void TkvOT040::mfOnCreate()
{
    TkvOTMasterGrid::mfOnCreate();
    auto *dc = setUp<TdcOTOperarios>({.caption = QStringLiteral("Operarios"),
        .columns = QStringLiteral("Empleado;CALAlias"),
        .order = QStringLiteral("Empleado")});
    checkEmployees(dc->Empleado);
}

void TkvOT041::mfOnCreate()
{
    TkvOTMasterGrid::mfOnCreate();
    auto *dc = setUp<TdcOTAsesores>({.caption = QStringLiteral("Asesores"),
        .columns = QStringLiteral("Empleado;CALAlias"),
        .order = QStringLiteral("Empleado")});
    checkEmployees(dc->Empleado);
}

void TkvOT043::mfOnCreate()
{
    TkvOTMasterGrid::mfOnCreate();
    setUp<TdcOTTareasTipos>({.caption = QStringLiteral("Tipos de Tarea"),
        .columns = QStringLiteral("Codigo;Descripcion;Grupo;PedirOT;Facturacion"),
        .order = QStringLiteral("Codigo"),
        .samples = &SampleTaskTypes()});
}

void TkvOT080::mfOnCreate()
{
    TkvOTMasterGrid::mfOnCreate();
    setUp<TdcOTMarcas>({.caption = QStringLiteral("Marcas"),
        .columns = QStringLiteral("Marca;Descripcion"),
        .order = QStringLiteral("Marca")});
}

void TkvOT086::mfOnCreate()
{
    TkvOTMasterGrid::mfOnCreate();
    setUp<TdcOTOrdenTipos>({.caption = QStringLiteral("Tipos Ordenes Trabajo"),
        .columns = QStringLiteral("Codigo;Nombre"),
        .order = QStringLiteral("Codigo"),
        .samples = &SampleWorkOrderTypes()});
}

void TkvOT087::mfOnCreate()
{
    TkvOTMasterGrid::mfOnCreate();
    // With the file word "Vehículo" the caption becomes "Tipos Vehículos". fileWord runs while the
    // argument is built, before setUp's body.
    setUp<TdcOTExpedientesTipos>({.caption = QStringLiteral("Tipos ") + fileWord() + u's',
        .columns = QStringLiteral("Codigo;Descripcion"),
        .order = QStringLiteral("Codigo"),
        .samples = &SampleFileTypes()});
}

void TkvOT088::mfOnCreate()
{
    TkvOTMasterGrid::mfOnCreate();
    setUp<TdcOTOperacionesTipos>({.caption = QStringLiteral("Tipos Operaciones"),
        .columns = QStringLiteral("Codigo;Descripcion"),
        .order = QStringLiteral("Codigo"),
        .samples = &SampleOperationTypes()});
}

void TkvOT089::mfOnCreate()
{
    TkvOTMasterGrid::mfOnCreate();
    setUp<TdcOTExpedientesSituacion>({.caption = QStringLiteral("Situacion ") + fileWord() + u's',
        .columns = QStringLiteral("Codigo;Descripcion"),
        .order = QStringLiteral("Codigo"),
        .samples = &SampleFileSituations()});
}

} // namespace talvo::workorders
