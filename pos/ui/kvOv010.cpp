/*
 * Three grid windows, one inside the other, edit templates, their groups and the buttons of a
 * group. Each opens its own connection and creates its data components in mfOnCreate, then fills
 * them in LoadData. Opening a detail posts the row being edited and passes the current data
 * component as master together with its key. A detail that recognises its master works on that
 * same object; otherwise it creates its own and selects by the key. In both detail windows the
 * main data set is the parent and the grid shows the children.
 */
#include "pos/ui/kvOv010.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "pos/dmTPVPlantillas.h"

namespace talvo::pos {

namespace {

TfwConnection *openConnection(QObject *owner)
{
    auto *connection = new TfwConnection(owner);
    connection->Open();
    return connection;
}

// Posts a row being edited before another window works on it.
void postWhenEditing(TfwDataComponent &dc)
{
    // Active is tested first, so the state is looked at on an open data set. A row that is just
    // being browsed is left alone.
    if (dc.Active() && dataset::DataSet::isEditState(dc.State()))
        dc.Post();
}

// Opens `className` modally on `master`'s current row.
void openDetail(const QString &className, TfwDataComponent &master, const QVariant &key)
{
    // The new window gets both the master and the key. With a master it can share, it stays on
    // that row; the key is what LoadData selects by when it had to create its own parent.
    TfwModuleForm *form = CreateModule(className, &master);
    form->Link()->SetKeyKind(QStringLiteral("PK"));
    form->Link()->KeyValue = key;
    ShowModuleModalOwned(form);
}

// A field without an annex is skipped, so its cell gets no button action. The handler is moved
// into the annex and lives as long as the annex keeps it.
void onCellButton(dataset::Field *field, std::function<void()> run)
{
    if (TfwFieldAnnex *annex = FieldAnnexOf(field))
        annex->OnButtonClick = [run = std::move(run)](TfwFieldAnnex &) { run(); };
}

} // namespace

// ---- templates

TkvOv010::TkvOv010(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

TkvOv010::~TkvOv010() = default;

void TkvOv010::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Plantillas Orvane"));
    m_connection = openConnection(this);
    m_templates = TfwDataComponent::Create<TdcTPVPlantillas>(
        this, QStringLiteral("TPVPlantillas"), m_connection, SessionContext());
    DataSets()->Add(m_templates->DataSet());
    SetMainDataSet(m_templates->DataSet());
    SetGridDataSet(m_templates->DataSet());
    SetDefaultColumns(QStringLiteral("CodPlantilla;Descripcion;CALGrupos"));
    AddAction(QStringLiteral("Grupos"), ModuleMenu(), 0, -1, QStringLiteral("GruposTopItem"), QString(),
        [this](QAction *) { OpenGroups(); });
    // The cell button and the menu action lead to the same method, so both post and check the row
    // in the same way.
    onCellButton(m_templates->CALGrupos, [this] { OpenGroups(); });
}

void TkvOv010::LoadData()
{
    TfwModuleFormGrid::LoadData();
    m_templates->SelectAllOrCreateDefault();
}

void TkvOv010::OpenGroups()
{
    // Posting comes first so that the groups window starts from a saved template. With no template
    // there is no key to pass on.
    postWhenEditing(*m_templates);
    if (m_templates->IsEmpty())
        return;
    openDetail(QStringLiteral("TkvOv010G"), *m_templates, m_templates->CodPlantilla->Value());
}

// ---- groups

TkvOv010G::TkvOv010G(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

TkvOv010G::~TkvOv010G() = default;

void TkvOv010G::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    m_connection = openConnection(this);
    m_groups = TfwDataComponent::Create<TdcTPVPlantillasGrupos>(
        this, QStringLiteral("TPVPlantillasGrupos"), m_connection, SessionContext());
    // The cast gives null when there is no master or when it is of another type; the window then
    // needs templates of its own.
    if (auto *given = qobject_cast<TdcTPVPlantillas *>(Link()->Master.data())) {
        // The caller's templates: the caller's to close and save.
        m_templates = given;
        SetSharedMaster(true);
    } else {
        m_templates = TfwDataComponent::Create<TdcTPVPlantillas>(
            this, QStringLiteral("TPVPlantillas"), m_connection, SessionContext());
    }
    // Done after the choice above, so the groups follow whichever templates object is in use.
    m_groups->FollowTemplates(*m_templates);
    DataSets()->Add(m_templates->DataSet());
    DataSets()->Add(m_groups->DataSet());
    // The caption fields belong to the template, the main data set, while the default columns
    // belong to the groups in the grid.
    SetMainDataSet(m_templates->DataSet());
    SetGridDataSet(m_groups->DataSet());
    SetModuleCaption(m_groups->GetCaption());
    SetCaptionFields(QStringLiteral("CodPlantilla;Descripcion"));
    SetDefaultColumns(QStringLiteral("Posicion;DescripcionGrupo;CALBotones;"));
    onCellButton(m_groups->CALBotones, [this] { OpenButtons(); });
}

void TkvOv010G::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // Shared templates are already loaded and stand on the caller's row, so selecting again would
    // disturb the caller. Own templates are selected by the key, and when that finds nothing the
    // full selection is used instead.
    if (!SharedMaster()) {
        m_templates->SelectByPK(Link()->KeyValue);
        if (m_templates->IsEmpty())
            m_templates->SelectAllOrCreateDefault();
    }
    if (!m_templates->Active() || m_templates->IsEmpty())
        return;
    m_groups->SelectOfTemplate(m_templates->CodPlantilla->AsString());
    // Has to follow the selection: whether the template lacks groups is known only once they are
    // loaded.
    m_groups->CreateMainGroupWhenEmpty();
}

// Moves to another template, not to another row of the grid. With a shared master this moves the
// caller's current row as well. The beep tells that the move was not made.
void TkvOv010G::NavigateRecord(int direction)
{
    if (!m_templates->Navigate(direction))
        WarningBeep();
}

void TkvOv010G::OpenButtons()
{
    postWhenEditing(*m_groups);
    if (m_groups->IsEmpty())
        return;
    // Passes the full primary key values of the group, where the templates window passes the
    // template code alone.
    openDetail(QStringLiteral("TkvOv010GB"), *m_groups, m_groups->GetPKValues());
}

// ---- buttons

TkvOv010GB::TkvOv010GB(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

TkvOv010GB::~TkvOv010GB() = default;

void TkvOv010GB::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    m_connection = openConnection(this);
    m_buttons = TfwDataComponent::Create<TdcTPVPlantillasGruposAcciones>(
        this, QStringLiteral("TPVPlantillasGruposAcciones"), m_connection, SessionContext());
    // Set before LoadData selects the buttons.
    m_buttons->ShowProductData = true;
    // The same choice as in the groups window, here with the groups as the parent.
    if (auto *given = qobject_cast<TdcTPVPlantillasGrupos *>(Link()->Master.data())) {
        m_groups = given;
        SetSharedMaster(true);
    } else {
        m_groups = TfwDataComponent::Create<TdcTPVPlantillasGrupos>(
            this, QStringLiteral("TPVPlantillasGrupos"), m_connection, SessionContext());
    }
    m_buttons->FollowGroups(*m_groups);
    DataSets()->Add(m_groups->DataSet());
    DataSets()->Add(m_buttons->DataSet());
    SetMainDataSet(m_groups->DataSet());
    SetGridDataSet(m_buttons->DataSet());
    SetModuleCaption(m_buttons->GetCaption());
    SetCaptionFields(QStringLiteral("CodPlantilla;DescripcionGrupo"));
    SetDefaultColumns(QStringLiteral("Posicion;CodProducto;CALNombre;Unidades;"));
}

void TkvOv010GB::LoadData()
{
    TfwModuleFormGrid::LoadData();
    if (!SharedMaster())
        m_groups->SelectByPK(Link()->KeyValue);
    // The fields of the group are read only when there is a current row. The buttons are selected
    // in either case, unlike in the groups window, which returns early without a parent.
    const bool found = m_groups->Active() && !m_groups->IsEmpty();
    m_buttons->SelectOfGroup(
        found ? m_groups->CodPlantilla->AsString() : QString(), found ? m_groups->Posicion->Value() : QVariant(0));
}

// Steps through the groups, so the window turns to the buttons of a neighbouring group; shared
// groups move in the caller's window too.
void TkvOv010GB::NavigateRecord(int direction)
{
    if (!m_groups->Navigate(direction))
        WarningBeep();
}

} // namespace talvo::pos
