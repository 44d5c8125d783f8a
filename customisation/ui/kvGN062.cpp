/*
 * Edits the customised tables and, in modal windows opened from the list, the fields and event
 * scripts of one table. The list passes its own data component as master, so a detail window
 * follows the list's current row and selects its rows by TableName. TkvGN062Detail does the shared
 * wiring in attach, which each subclass calls once its component exists and its own data set
 * events are set. Before a detail row is inserted, edited or deleted, the table's row is posted
 * again.
 */
#include "customisation/ui/kvGN062.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include "customisation/modules/dmCustomerDC.h"
#include "customisation/modules/kvCustomerModules.h"
#include "customisation/ui/kvModuleEditScriptText.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

namespace {

const QString kGN062CurrentName = QStringLiteral("CurrentName");

} // namespace

// ---- TkvGN062

TkvGN062::TkvGN062(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvGN062::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Personalización Tablas"));
    SetDefaultColumns(QStringLiteral("TableName;CALCampos;CALEventos"));
    m_tables = TfwDataComponent::Create<Tdc_CustomerDC>(
        this, QStringLiteral("_CustomerDC"), SessionConnection, SessionContext());
    dataset::DataSet *ds = m_tables->DataSet();
    // Covers inserts that do not come from the menu, such as those made in the grid. An exception
    // raised here stops the insert before a row is created.
    ds->setEvent(dataset::DataSetEvent::BeforeInsert, [this](dataset::DataSet &) { CheckRights(); });
    DataSets()->Add(ds);
    SetMainDataSet(ds);
    Grid()->SetOptions(Grid()->Options() & ~dgAlwaysShowEditor);
    // The cell buttons are connected whatever the user's rights, unlike the menu items below, so
    // the check in openDetail has to cover them.
    FieldAnnexOf(m_tables->CALCampos)->OnButtonClick = [this](TfwFieldAnnex &) { guarded([this] { OpenFields(); }); };
    FieldAnnexOf(m_tables->CALEventos)->OnButtonClick = [this](TfwFieldAnnex &) { guarded([this] { OpenEvents(); }); };

    m_menu = AddMenu(QStringLiteral("Tabla"), QStringLiteral("maTabla"));
    if (TCustomisationRights::Current().MayCustomise()) {
        AddAction(QStringLiteral("Nueva"), m_menu, 0, -1, QStringLiteral("NuevaItem"), QStringLiteral("F6"),
            [this](QAction *) { guarded([this] { m_tables->OpenAndAppend(); }); });
        AddMenuSeparator(m_menu);
        AddAction(QStringLiteral("Campos"), m_menu, 0, -1, QStringLiteral("CamposItem"), QString(),
            [this](QAction *) { guarded([this] { OpenFields(); }); });
        AddAction(QStringLiteral("Eventos"), m_menu, 0, -1, QStringLiteral("EventosItem"), QString(),
            [this](QAction *) { guarded([this] { OpenEvents(); }); });
        AddMenuSeparator(m_menu);
        AddAction(QStringLiteral("Importar"), m_menu, 0, -1, QStringLiteral("ImportarItem"), QString(),
            [this](QAction *) { guarded([this] { Import(); }); });
        AddAction(QStringLiteral("Exportar"), m_menu, 0, -1, QStringLiteral("ExportarItem"), QString(),
            [this](QAction *) { guarded([this] { Export(); }); });
    }
}

void TkvGN062::LoadUserData()
{
    TfwModuleFormGrid::LoadUserData();
    m_currentName = ReadString(kGN062CurrentName, QString());
}

void TkvGN062::SaveUserData()
{
    TfwModuleFormGrid::SaveUserData();
    // An empty or unopened list writes no name, so the one remembered earlier is not replaced.
    if (m_tables->Active() && !m_tables->IsEmpty())
        WriteString(kGN062CurrentName, m_tables->TableName->AsString());
}

void TkvGN062::LoadData()
{
    TfwModuleFormGrid::LoadData();
    m_tables->SelectAll(QStringLiteral("TableName"));
    // Needs the rows selected above. If the table is no longer listed, the search finds nothing
    // and that is not treated as an error.
    if (!m_currentName.isEmpty())
        m_tables->DataSet()->Locate(QStringLiteral("TableName"), m_currentName, dataset::LocateCaseInsensitive);
}

void TkvGN062::CheckRights() const
{
    CheckCustomisationRights(TCustomisationRights::Current(), true);
}

// Opens the detail window W modally on the current table. Rights come first, so a refused user's
// pending edit is not posted on the way.
template<class W> void TkvGN062::openDetail(const QString &className)
{
    CheckRights();
    // The detail rows are selected by the table's name, so a name still being typed has to be
    // stored before the window opens.
    if (m_tables->IsEditing())
        m_tables->Post();
    if (!m_tables->Active() || m_tables->IsEmpty())
        return;
    QPointer<W> detail;
    // m_tables becomes the new window's master, and attach picks it up from the link. Both windows
    // therefore share one component and one current row.
    CreateModuleOfClass<W>(className, detail, m_tables);
    ShowModuleModalOwned(detail);
}

void TkvGN062::OpenFields()
{
    openDetail<TkvGN062F>(QStringLiteral("TkvGN062F"));
}

void TkvGN062::OpenEvents()
{
    openDetail<TkvGN062E>(QStringLiteral("TkvGN062E"));
}

void TkvGN062::Import()
{
    CheckRights();
}

void TkvGN062::Export()
{
    CheckRights();
    if (m_tables->IsEditing())
        m_tables->Post();
}

// ---- TkvGN062Detail

TkvGN062Detail::TkvGN062Detail(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

// Ties the detail component to its table row and the grid. Call it from mfOnCreate after setting
// the detail data set's own BeforeInsert, BeforeEdit or BeforeDelete handlers: they are wrapped
// here, and one set later would take the wrapper's place and lose the repost.
void TkvGN062Detail::attach(TfwDataComponent *detail, const QString &order, const QString &suffix)
{
    m_detail = detail;
    m_order = order;
    m_suffix = suffix;
    // The cast gives null when the window was opened without a master or with one of another type.
    // The window then creates its own table component.
    m_tables = qobject_cast<Tdc_CustomerDC *>(Link()->Master.data());
    if (!m_tables)
        m_tables = TfwDataComponent::Create<Tdc_CustomerDC>(
            this, QStringLiteral("_CustomerDC"), SessionConnection, SessionContext());
    SetSharedMaster(true);
    detail->SetMasterDataSet(m_tables->DataSet());
    // Moving to another table row selects the rows again. A repost of the same row is skipped, as
    // it happens in the middle of a detail change and a new selection would disturb that change.
    detail->OnMasterChange = [this](TfwDataComponent &dc) {
        if (!dc.Reposting())
            selectRows();
    };
    // The table's row records every change of its fields and events.
    dataset::DataSet *ds = detail->DataSet();
    for (const dataset::DataSetEvent e :
        {dataset::DataSetEvent::BeforeInsert, dataset::DataSetEvent::BeforeEdit, dataset::DataSetEvent::BeforeDelete}) {
        const dataset::DataSet::EventHandler previous = ds->event(e);
        // The earlier handler runs first, so if it raises, the table row is not posted again. The
        // handler is captured by value because it must outlive this loop.
        ds->setEvent(e, [this, previous](dataset::DataSet &d) {
            if (previous)
                previous(d);
            m_detail->RepostMaster();
        });
    }
    DataSets()->Add(m_tables->DataSet());
    DataSets()->Add(ds);
    // The grid shows the detail rows, while the table row remains the window's main data set.
    SetGridDataSet(ds);
    SetMainDataSet(m_tables->DataSet());
    Grid()->SetOptions(Grid()->Options() & ~dgAlwaysShowEditor);
}

void TkvGN062Detail::selectRows()
{
    // With no table row the value is empty and the caption is the suffix alone. For a table
    // "Clientes" the fields window reads "Clientes - Campos".
    const QString table = m_tables->Active() && !m_tables->IsEmpty() ? m_tables->TableName->AsString() : QString();
    m_detail->SelectWhere(QStringLiteral("TableName"), 0, m_order, table, QStringLiteral("="));
    SetModuleCaption(table + m_suffix);
}

void TkvGN062Detail::LoadData()
{
    TfwModuleFormGrid::LoadData();
    selectRows();
}

// ---- TkvGN062F

TkvGN062F::TkvGN062F(QWidget *owner, bool embedded, QObject *master)
    : TkvGN062Detail(owner, embedded, master)
{
}

void TkvGN062F::mfOnCreate()
{
    TkvGN062Detail::mfOnCreate();
    m_fields = TfwDataComponent::Create<Tdc_CustomerDCFields>(
        this, QStringLiteral("_CustomerDCFields"), SessionConnection, SessionContext());
    SetDefaultColumns(
        QStringLiteral("FieldName;FieldType;DisplayLabel;Required;LookukModule;DisplayFormat;EnumText;DisplayWidth"));
    dataset::DataSet *ds = m_fields->DataSet();
    // The position is worked out before the insert starts and kept in m_nextPos until OnNewRecord
    // writes it. If NextPos gives 4, the new field gets Pos 4. Setting this before attach lets the
    // wrapper keep it and run it ahead of the repost.
    ds->setEvent(dataset::DataSetEvent::BeforeInsert,
        [this](dataset::DataSet &) { m_nextPos = m_fields->NextPos(Tables()->TableName->AsString()); });
    m_fields->OnNewRecord = [this](TfwDataComponent &) {
        // The new row must carry the master's name, because selectRows filters on TableName and
        // would not find the row otherwise.
        m_fields->TableName->setAsString(Tables()->TableName->AsString());
        m_fields->Pos->setValue(m_nextPos);
    };
    // Ordering by Pos lists the fields by the position given to them on insert.
    attach(m_fields, QStringLiteral("Pos"), QStringLiteral(" - Campos"));
    QMenu *menu = AddMenu(QStringLiteral("Campo"), QStringLiteral("maCampo"));
    if (TCustomisationRights::Current().MayCustomise())
        AddAction(QStringLiteral("Nuevo"), menu, 0, -1, QStringLiteral("NuevoItem"), QStringLiteral("F6"),
            [this](QAction *) { guarded([this] { m_fields->OpenAndAppend(); }); });
}

void TkvGN062F::LoadUserData()
{
    TkvGN062Detail::LoadUserData();
    // Runs after the base call, so the list goes to the columns as they stand once the user's
    // values are loaded. If there is no DisplayFormat column, nothing is set.
    for (int i = 0; i < Grid()->Columns().count(); ++i)
        if (TColumn *column = Grid()->Columns().item(i);
            column->FieldName().compare(QLatin1String("DisplayFormat"), Qt::CaseInsensitive) == 0)
            column->setPickList(CustomerFieldFormats());
}

// ---- TkvGN062E

TkvGN062E::TkvGN062E(QWidget *owner, bool embedded, QObject *master)
    : TkvGN062Detail(owner, embedded, master)
{
}

void TkvGN062E::mfOnCreate()
{
    TkvGN062Detail::mfOnCreate();
    m_events = TfwDataComponent::Create<Tdc_CustomerDCEvents>(
        this, QStringLiteral("_CustomerDCEvents"), SessionConnection, SessionContext());
    SetDefaultColumns(QStringLiteral("Event;ScriptText"));
    // As with the fields, the table's name is what ties a new event row to its master and keeps it
    // in the selection.
    m_events->OnNewRecord
        = [this](TfwDataComponent &) { m_events->TableName->setAsString(Tables()->TableName->AsString()); };
    attach(m_events, QStringLiteral("Event"), QStringLiteral(" - Eventos"));
    FieldAnnexOf(m_events->ScriptText)->OnButtonClick = [this](TfwFieldAnnex &) { guarded([this] { OpenScript(); }); };
    QMenu *menu = AddMenu(QStringLiteral("Evento"), QStringLiteral("maEvento"));
    if (TCustomisationRights::Current().MayCustomise()) {
        AddAction(QStringLiteral("Nuevo"), menu, 0, -1, QStringLiteral("NuevoItem"), QStringLiteral("F6"),
            [this](QAction *) { guarded([this] { m_events->OpenAndAppend(); }); });
        AddMenuSeparator(menu);
        AddAction(QStringLiteral("Script"), menu, 0, -1, QStringLiteral("ScriptItem"), QString(),
            [this](QAction *) { guarded([this] { OpenScript(); }); });
    }
}

void TkvGN062E::OpenScript()
{
    // A pending row is posted first, so the editor is opened on an event that is already stored
    // under its table and number.
    if (m_events->IsEditing())
        m_events->Post();
    if (!m_events->Active() || m_events->IsEmpty())
        return;
    // Table name and event number together tell the editor which script to open. The number also
    // picks the event's name for the caption.
    const int event = m_events->Event->AsInteger();
    QPointer<TkvMCDCEventEditScriptText> editor;
    CreateModuleOfClass<TkvMCDCEventEditScriptText>(QStringLiteral("TkvMCDCEventEditScriptText"), editor);
    editor->SetEvent(m_events->TableName->AsString(), event);
    editor->SetModuleCaption(
        m_events->TableName->AsString() + QStringLiteral(" - ") + CustomerEventNames().value(event));
    editor->ShowModule();
}

} // namespace talvo
