/*
 * Maintains the code tables behind the CRM activities in grid windows: types, the results of one
 * type, and contact media. Types and media load their rows and then go through the same helper,
 * which offers samples for an empty table. The results window is a master-detail pair: it works on
 * a type table handed to it through its link, or selects one type by key in a table of its own,
 * and its result rows follow the current type.
 */
#include "customers/ui/kvCRM070.h"

#include <QAction>
#include <QMenu>

#include "customers/dmCRM.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/ReferenceRows.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

namespace {

// The connection is a child of the window and is deleted with it.
TfwConnection *openConnection(QObject *owner)
{
    auto *connection = new TfwConnection(owner);
    connection->Open();
    return connection;
}

// Offers the sample rows to a company whose table is empty; rows posted
// before a failure stay.
template<class Load> void offerSamples(TfwDataComponent &dc, Load load)
{
    dc.SelectAll(QStringLiteral("Codigo"));
    // The question is asked only when the count is 0, since the second test is not reached
    // otherwise. Refusing leaves the table empty, so the next load asks again.
    if (dc.DataSet()->RecordCount() != 0 || !ConfirmYes(EmptyTableQuestion(dc.GetCaption()), QString(), 1))
        return;
    {
        TfwHourglass hourglass;
        // Keeps the grid from following each posted row; both the normal and the failing path must
        // enable the controls again.
        dc.DisableControls();
        try {
            load();
        } catch (...) {
            dc.EnableControls();
            // The error is reported here and not thrown on, so the window still finishes loading.
            // The selection after it shows the rows that were posted before the failure.
            HandleApplicationException(std::current_exception());
            dc.SelectAll(QStringLiteral("Codigo"));
            return;
        }
        dc.EnableControls();
    }
    dc.SelectAll(QStringLiteral("Codigo"));
}

} // namespace

// ---- TkvCRM070

TkvCRM070::TkvCRM070(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvCRM070::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    m_connection = openConnection(this);
    m_types = TfwDataComponent::Create<TdcCRMTiposActividad>(
        this, QStringLiteral("CRMTiposActividad"), m_connection, SessionContext());
    SetModuleCaption(QStringLiteral("CRM - Tipos de Actividad"));
    SetDefaultColumns(QStringLiteral("Codigo;Descripcion;CALResultado"));
    DataSets()->Add(m_types->DataSet());
    SetMainDataSet(m_types->DataSet());
    QMenu *menu = AddMenu(QStringLiteral("&Tipo"), QStringLiteral("maTipo"));
    AddAction(QStringLiteral("Tabla Resultados"), menu, 0, -1, QStringLiteral("ResultadosItem"), QString(),
        [this](QAction *) { guarded([this] { OpenResults(); }); });
}

void TkvCRM070::LoadData()
{
    TfwModuleFormGrid::LoadData();
    offerSamples(*m_types, [this] { LoadCRMSampleTypes(*m_types); });
}

void TkvCRM070::OpenResults()
{
    // A type still being edited is stored first, because the results window receives only its code
    // and selects the row by it.
    SaveChanges();
    if (!m_types->Active() || m_types->IsEmpty())
        return;
    // The code is copied before the window opens: RefreshData can lose the current row, and Locate
    // needs the code to return to it.
    const QString codigo = m_types->Codigo->AsString();
    QPointer<TkvCRM071> results;
    CreateModuleOfClass<TkvCRM071>(QStringLiteral("TkvCRM071"), results);
    results->Link()->KeyValue = codigo;
    ShowModuleModalOwned(results);
    RefreshData();
    m_types->DataSet()->Locate(QStringLiteral("Codigo"), codigo, dataset::LocateCaseInsensitive);
}

// ---- TkvCRM071

TkvCRM071::TkvCRM071(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvCRM071::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("CRM - Resultados Actividad"));
    SetCloseWithCaller(true);
    TfwConnection *connection = openConnection(this);
    // A missing master and one of another class both give null here, and the window then makes its
    // own type table.
    if (auto *given = qobject_cast<TdcCRMTiposActividad *>(Link()->Master.data())) {
        m_types = given;
        m_shared = true;
        SetSharedMaster(true);
    } else {
        m_types = TfwDataComponent::Create<TdcCRMTiposActividad>(
            this, QStringLiteral("CRMTiposActividad"), connection, SessionContext());
    }
    m_results = TfwDataComponent::Create<TdcCRMTiposActividadResultados>(
        this, QStringLiteral("CRMTiposActividadResultados"), connection, SessionContext());
    m_results->SetMasterDataSet(m_types->DataSet());
    // Moving to another type selects its results again, except while the component reports that it
    // is reposting.
    m_results->OnMasterChange = [this](TfwDataComponent &dc) {
        if (!dc.Reposting())
            selectResults();
    };
    // A new result takes the code of the current type; without it the selection by CodigoActividad
    // would not find the row again.
    m_results->OnNewRecord
        = [this](TfwDataComponent &) { m_results->CodigoActividad->setValue(m_types->Codigo->Value()); };
    DataSets()->Add(m_types->DataSet());
    DataSets()->Add(m_results->DataSet());
    // The grid edits the results while the types stay the main data set, so navigation and caption
    // follow the type.
    SetGridDataSet(m_results->DataSet());
    SetMainDataSet(m_types->DataSet());
    SetCaptionFields(QStringLiteral("Codigo;Descripcion"));
    SetDefaultColumns(QStringLiteral("CodigoResultado;SiguienteActividad;IntervaloDiasSiguienteActividad"));
}

void TkvCRM071::selectResults()
{
    // The type's field is read only when there is a current row; otherwise an empty code is
    // passed.
    m_results->SelectWhere(QStringLiteral("CodigoActividad"), 0, QStringLiteral("CodigoResultado"),
        m_types->Active() && !m_types->IsEmpty() ? m_types->Codigo->Value() : QVariant(QString()), QStringLiteral("="));
}

void TkvCRM071::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // A shared table is already on the caller's type, and selecting here would move the caller's
    // own row.
    if (!m_shared)
        m_types->SelectByPK(FirstKeyValue(Link()->KeyValue));
    // Selected explicitly, since with a shared table loading need not cause a master change.
    selectResults();
}

// Steps through the types, not the results; the beep tells that there was no further type to go
// to.
void TkvCRM071::NavigateRecord(int direction)
{
    if (!m_types->Navigate(direction))
        WarningBeep();
}

// ---- TkvCRM072

TkvCRM072::TkvCRM072(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvCRM072::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    m_media = TfwDataComponent::Create<TdcCRMMedios>(
        this, QStringLiteral("CRMMedios"), openConnection(this), SessionContext());
    SetModuleCaption(QStringLiteral("CRM - Medios Actividad"));
    SetDefaultColumns(QStringLiteral("Codigo;Descripcion"));
    DataSets()->Add(m_media->DataSet());
    SetMainDataSet(m_media->DataSet());
}

void TkvCRM072::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // The same offer as for the types, made after the base load.
    offerSamples(*m_media, [this] { LoadCRMSampleMedia(*m_media); });
}

} // namespace talvo
