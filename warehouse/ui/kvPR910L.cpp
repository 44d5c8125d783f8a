/*
 * Runs the Mecalux exchange in a window, once or on a timer, and lists its messages. Start creates
 * the TmxRun, then the objects its steps need, then the timer in scheduled mode, and makes the
 * first pass. Each pass goes through RunTimed, and the run reports new messages back through a
 * callback that updates an in-memory data set shown in the grid. BeforeDestroy takes these pieces
 * down in reverse order.
 */
#include "warehouse/ui/kvPR910L.h"

#include <QFileInfo>
#include <QTimer>

#include "framework/data/fwContext.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/util/fwExecut.h"
#include "shell/core/CompanyParameters.h"
#include "warehouse/MecaluxMaestros.h"
#include "warehouse/MecaluxRun.h"

namespace talvo::warehouse {

namespace {

const QString kFechaHora = QStringLiteral("Fecha/Hora");
const QString kProceso = QStringLiteral("Proceso");

// Shared by all run windows and created on first use. While it is empty, Start builds the
// program's own TmxObjetos.
TkvPR910L::TCreateObjects &createObjects()
{
    static TkvPR910L::TCreateObjects create;
    return create;
}

} // namespace

TkvPR910L::TkvPR910L(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
    , m_messages(new TfwMemoryDataSet(this))
{
    SetModuleCaption(QStringLiteral("Importación/Exportación Mecalux"));
    SetDefaultColumns(kFechaHora + u';' + kProceso);
    m_messages->setObjectName(QStringLiteral("Mensajes"));
    m_messages->addFieldDef(kFechaHora, dataset::FieldType::String, 20);
    m_messages->addFieldDef(kProceso, dataset::FieldType::String, 255);
    m_messages->CreateTable();
}

TkvPR910L::~TkvPR910L() = default;

void TkvPR910L::SetCreateObjects(TCreateObjects create)
{
    createObjects() = std::move(create);
}

void TkvPR910L::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    DataSets()->Add(m_messages);
    SetMainDataSet(m_messages);
    SetGridMode(1);
    SetEditMode(1);
    m_messages->FieldByName(kFechaHora)->setDisplayWidth(20);
    m_messages->FieldByName(kProceso)->setDisplayWidth(200);
}

void TkvPR910L::Start(const TmxParametros &params)
{
    ShowModule();
    m_run = std::make_unique<TmxRun>(params);
    // Set before LogStart so that messages added there reach the list too. The callback holds this
    // window's pointer, and the window owns the run.
    m_run->OnMessagesChanged = [this] { showMessages(); };
    m_run->LogStart();
    m_scheduled = params.Modo == 0;
    // The warehouse first: when it cannot be reached nothing runs, and the
    // timer never starts.
    if (createObjects())
        createObjects()(*this, *m_run);
    else
        m_objects = new TmxObjetos(*m_run, {CurrentCompany(), CurrentCompanyName(), SessionContext().User},
            kvRegistroEmpresaActiva().CadenaConexionMecalux, this);
    if (m_scheduled) {
        m_timer = new QTimer(this);
        // At least one second: an Intervalo of 0 or less gives 1000 ms, and 60 gives 60000 ms.
        m_timer->setInterval(qMax(1, params.Intervalo) * 1000);
        connect(m_timer, &QTimer::timeout, this, &TkvPR910L::RunTimed);
        m_timer->start();
    }
    // The first pass runs at once in both modes; the timer would fire only after a full interval.
    RunTimed();
}

// An error of a pass ends that pass only: it is shown, and the timer goes on.
void TkvPR910L::RunTimed()
{
    // There is no run before Start or after BeforeDestroy.
    if (!m_run)
        return;
    try {
        m_run->Run();
    } catch (...) {
        HandleApplicationException();
    }
}

void TkvPR910L::showMessages()
{
    // The list follows the run's: one row more, the oldest gone past the cap.
    const QList<TmxMensajeLista> &rows = m_run->Messages();
    m_messages->DisableControls();
    // Copies only the run's last message, so it relies on being called for each one. With a cap of
    // 3 and 3 rows shown, the append makes 4 and the loop deletes the first. If the run's list has
    // become empty, a blank row is added and the loop then deletes them all.
    if (!rows.isEmpty() || m_messages->RecordCount() > 0) {
        m_messages->Append();
        const TmxMensajeLista last = rows.isEmpty() ? TmxMensajeLista {} : rows.last();
        m_messages->FieldByName(kFechaHora)->setAsString(last.FechaHora);
        m_messages->FieldByName(kProceso)->setAsString(last.Proceso);
        m_messages->Post();
        while (m_messages->RecordCount() > rows.size()) {
            m_messages->First();
            m_messages->Delete();
        }
        m_messages->Last();
    }
    m_messages->EnableControls();
}

bool TkvPR910L::CanClose()
{
    // A single run closes without a question, since no later pass would be lost.
    if (!m_scheduled || !m_run)
        return true;
    if (!ConfirmYes(QStringLiteral("Si cierra esta ventana, la importación/exportación con Mecalux no se realizará. "
                                   "¿Desea Salir?")))
        return false;
    // Must happen here, while the run still exists; BeforeDestroy discards it.
    m_run->AddMessage(QStringLiteral("El proceso ha sido cancelado"));
    return true;
}

void TkvPR910L::BeforeDestroy()
{
    TfwModuleFormGrid::BeforeDestroy();
    // The timer stops first so that no pass starts during the teardown. The objects were built on
    // a reference to the run, so they go before it. With a creator set through SetCreateObjects,
    // m_objects stays null and the delete does nothing.
    if (m_timer)
        m_timer->stop();
    delete m_objects; // closes the warehouse connection
    m_objects = nullptr;
    m_run.reset();
}

void TkvPR910L::ShowWarehouseLog()
{
    const QString path = WarehouseLogFileName();
    if (!QFileInfo::exists(path)) {
        ShowSimpleMessage(QStringLiteral("Todavía no hay registro de la importación/exportación con Mecalux."));
        return;
    }
    OpenWrittenFile(path);
}

} // namespace talvo::warehouse
