#include "accounting/ui/kvLDG521.h"

#include <QBoxLayout>
#include <QVariantList>

#include "accounting/EntryEditing.h"
#include "accounting/dmLDGAsientos.h"
#include "accounting/dmLDGModelos.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDataComponent.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/ui/fwDesignForm.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"

namespace talvo {

// ---- TkvLDG521

TkvLDG521::TkvLDG521(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

TkvLDG521::~TkvLDG521() = default;

void TkvLDG521::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_editor = new TpcEdicionAsientos(this, m_connection);
    const TkvRegistroEmpresa &company = kvRegistroEmpresaActiva();
    m_editor->Decimales = company.Decimales;
    m_editor->SubaccountLength = company.ContableSubcuentasLong;
    m_editor->RestrictedAreaAccess = talvo::State().UserRights().restrictedAreaAccess;
    DataSets()->Add(m_editor->Cab->DataSet());
    DataSets()->Add(m_editor->Lin->DataSet());
    SetMainDataSet(m_editor->Cab->DataSet());
    SetDockMaster(m_editor->Cab);
    SetModuleCaption(QStringLiteral("Asiento"));
    SetCaptionFields(QStringLiteral("Ejercicio;Numero;Estado"));
    KeyFieldNames = QStringLiteral("Ejercicio;Numero");

    auto *lineSource = new dataset::DataSource(this);
    lineSource->setDataSet(m_editor->Lin->DataSet());
    m_grid = new TfwDBGrid(ClientArea());
    m_grid->setObjectName(QStringLiteral("GridLineas"));
    m_grid->SetDataSource(lineSource);
}

void TkvLDG521::AfterConstruction()
{
    TfwMFData::AfterConstruction();
    // The header keeps the height of its design; the lines take the rest.
    DesignPanel()->setMinimumHeight(DesignForm()->height());
    if (auto *layout = qobject_cast<QBoxLayout *>(ClientArea()->layout()))
        layout->addWidget(m_grid, 1);
}

QString TkvLDG521::BuildDefaultLayout() const
{
    m_editor->Cab->ReadColumnSizes();
    return BuildStandardCardLayout(*m_editor->Cab->DataSet(),
        {QStringLiteral("Ejercicio"), QStringLiteral("Numero"), QStringLiteral("Fecha"), QStringLiteral("Tipo"),
            QStringLiteral("Estado"), QStringLiteral("Diario"), QStringLiteral("Comentario")});
}

void TkvLDG521::NewEntry()
{
    TdcLDGAsientosCab *cab = m_editor->Cab;
    cab->OpenAndAppend();
    m_editor->Silent = true;
    cab->Tipo->setAsInteger(1);
    cab->Fecha->setAsDateTime(QDateTime(m_editor->Remembered.Fecha, QTime(0, 0)));
    m_editor->Silent = false;
    m_editor->ReloadLines();
}

void TkvLDG521::LoadData()
{
    const QVariantList key = Link()->KeyValue.toList();
    if (key.size() >= 2) {
        m_editor->OpenEntry(key.at(0).toInt(), key.at(1).toInt());
        if (!m_editor->Cab->IsEmpty())
            return;
    }
    NewEntry();
}

bool TkvLDG521::CanClose()
{
    if (!TfwMFData::CanClose())
        return false;
    // A new entry that was never saved goes without a number.
    if (m_editor->Cab->DataSet()->State() == dataset::DataSetState::Insert)
        m_editor->Cab->DataSet()->Cancel();
    return true;
}

// ---- TkvLDG520

TkvLDG520::TkvLDG520(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvLDG520::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_entries = TfwDataComponent::Create<TdcLDGAsientosCab>(this, QStringLiteral("Asientos"), m_connection);
    SetModuleCaption(QStringLiteral("Buscar Asientos"));
    SetDefaultColumns(QStringLiteral("Ejercicio;Numero;Fecha;Estado;Tipo;Origen;OrigenDocumento;Comentario"));
    DataSets()->Add(m_entries->DataSet());
    SetMainDataSet(m_entries->DataSet());
    SetGridDataSet(m_entries->DataSet());
}

void TkvLDG520::LoadData()
{
    TfwModuleFormGrid::LoadData();
    m_entries->SelectAllCurrentCompany(QStringLiteral("Ejercicio DESC, Numero DESC"));
}

// ---- TkvLDG513

TkvLDG513::TkvLDG513(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvLDG513::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_models = TfwDataComponent::Create<TdcLDGModelosAsientoCab>(this, QStringLiteral("Modelos"), m_connection);
    SetModuleCaption(QStringLiteral("Asientos Modelo  (Tabla común para todas las empresas)"));
    SetDefaultColumns(QStringLiteral("Codigo;Descripcion;Grupo;Comentario"));
    DataSets()->Add(m_models->DataSet());
    SetMainDataSet(m_models->DataSet());
    SetGridDataSet(m_models->DataSet());
}

void TkvLDG513::LoadData()
{
    TfwModuleFormGrid::LoadData();
    m_models->SelectAllCurrentCompany(QStringLiteral("Codigo"));
}

void RegisterEntryWindows()
{
    RegisterModuleClass<TkvLDG521>(QStringLiteral("TkvLDG521"));
    RegisterModuleClass<TkvLDG520>(QStringLiteral("TkvLDG520"));
    RegisterModuleClass<TkvLDG513>(QStringLiteral("TkvLDG513"));
}

} // namespace talvo
