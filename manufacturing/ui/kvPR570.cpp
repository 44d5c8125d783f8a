/*
 * Presents a planning table as one editable grid, with the work done in a common base and three
 * windows that supply only a caption, a column list and a data component. Creation calls the
 * window's own CreateComponent and binds its data set as both main and grid set. LoadData then
 * fills that set by code, on the first call only.
 */
#include "manufacturing/ui/kvPR570.h"

#include <QStringList>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDataComponent.h"
#include "manufacturing/dmProduccionMaquinas.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

TkvPlanningMasterGrid::TkvPlanningMasterGrid(
    QWidget *owner, bool embedded, QObject *master, const QString &caption, const QString &columns)
    : TfwModuleFormGrid(owner, embedded, master)
    , m_caption(caption)
    , m_columns(columns)
{
}

void TkvPlanningMasterGrid::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(m_caption);
    // The virtual call belongs here and not in the constructor, where the derived override would
    // not yet be reachable.
    m_component = CreateComponent();
    // A field its component hides is not shown.
    QStringList shown;
    // A name the component has no field for stays in the list; only a field that is found and not
    // visible is dropped. With Codigo visible and Centro hidden, "Codigo;Centro;" becomes
    // "Codigo;".
    for (const QString &name : m_columns.split(u';', Qt::SkipEmptyParts))
        if (const dataset::Field *f = m_component->DataSet()->FindField(name); !f || f->Visible())
            shown << name;
    SetDefaultColumns(shown.join(u';') + u';');
    DataSets()->Add(m_component->DataSet());
    SetMainDataSet(m_component->DataSet());
    SetGridDataSet(m_component->DataSet());
}

void TkvPlanningMasterGrid::LoadData()
{
    // The base runs on every call; only the select below is held to the first one.
    TfwModuleFormGrid::LoadData();
    // Loaded once, at the first show.
    if (m_loaded)
        return;
    m_loaded = true;
    m_component->SelectAll(QStringLiteral("Codigo"));
}

TkvPR570::TkvPR570(QWidget *owner, bool embedded, QObject *master)
    : TkvPlanningMasterGrid(owner, embedded, master, QStringLiteral("Máquinas"),
        QStringLiteral("Codigo;Descripcion;UnidadesHora;MargenTiempo;Centro;Estatus;Comentario;"))
{
}

TfwDataComponent *TkvPR570::CreateComponent()
{
    return TfwDataComponent::Create<TdcProduccionMaquinas>(
        this, QStringLiteral("Maquinas"), SessionConnection, SessionContext());
}

TkvPR571::TkvPR571(QWidget *owner, bool embedded, QObject *master)
    : TkvPlanningMasterGrid(
        owner, embedded, master, QStringLiteral("Incidencias"), QStringLiteral("Codigo;Descripcion;Comentario;"))
{
}

TfwDataComponent *TkvPR571::CreateComponent()
{
    return TfwDataComponent::Create<TdcProduccionIncidencias>(
        this, QStringLiteral("Incidencias"), SessionConnection, SessionContext());
}

TkvPR575::TkvPR575(QWidget *owner, bool embedded, QObject *master)
    : TkvPlanningMasterGrid(owner, embedded, master, QStringLiteral("Operaciones Producción"),
        QStringLiteral("Codigo;Descripcion;TiempoPreparacion;Comentario;"))
{
}

TfwDataComponent *TkvPR575::CreateComponent()
{
    return TfwDataComponent::Create<TdcProduccionOperaciones>(
        this, QStringLiteral("Operaciones"), SessionConnection, SessionContext());
}

} // namespace talvo
