/*
 * Shows the user groups in a grid whose two button columns lead to the group's module rights and
 * to its company access. The rights are edited by a function outside these classes, while company
 * access opens TkvGN086 with the groups component as its master. That dialog lists the companies
 * as ticked boxes, but what it reads and saves is the opposite: the companies the group is barred
 * from.
 */
#include "shell/admin/ui/TkvGN085.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/admin/AdminRights.h"
#include "shell/admin/ui/TMenuAccess.h"
#include "shell/core/dmUsuarios.h"

namespace talvo {

TkvGN085::TkvGN085(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
    SetModuleCaption(QStringLiteral("Grupos y Permisos de Usuarios"));
}

// The button handlers are attached to the annexes of two fields of the groups component, so they
// can only be set once it has been created.
void TkvGN085::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_groups = TfwDataComponent::Create<TdcUsuariosGrupos>(
        this, QStringLiteral("dcUsuariosGrupos"), m_connection, SessionContext());
    FieldAnnexOf(m_groups->CALPermisos)->OnButtonClick = [this](TfwFieldAnnex &) { EditModuleRights(); };
    FieldAnnexOf(m_groups->CALPermisosEmpresas)->OnButtonClick = [this](TfwFieldAnnex &) { EditCompanyAccess(); };
    m_groups->SelectAll(-1, QStringLiteral("Nombre"));
    SetGridDataSet(m_groups->DataSet());
}

// Trimmed, so a name made of blanks counts as no group; both editors return without opening
// anything in that case.
QString TkvGN085::currentGroup() const
{
    return m_groups->Nombre->AsString().trimmed();
}

void TkvGN085::EditModuleRights()
{
    const QString group = currentGroup();
    if (group.isEmpty())
        return;
    EditGroupModuleRights(this, m_connection, group);
}

// The administrators' group is turned away with a warning, as its company access is not editable
// here.
void TkvGN085::EditCompanyAccess()
{
    const QString group = currentGroup();
    if (IsAdminGroup(group)) {
        ShowWarning(AdminCompanyAccessRefusal());
        return;
    }
    if (group.isEmpty())
        return;
    // The dialog takes the group's name from this component, so a row still being edited is posted
    // first; otherwise exclusions could be saved for a name that is not stored yet.
    PostPendingEdits();
    TfwModuleForm *dialog = CreateModule(QStringLiteral("TkvGN086"), m_groups);
    ShowModuleModalOwned(dialog);
}

// ---------------------------------------------------------------------------

TkvGN086::TkvGN086(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
    SetButtonsKind(reports::bkDialog);
}

// With a groups component as master the sheet is filled at once. The cast gives null for no master
// or one of another type, and then the caller has to call LoadGroup.
void TkvGN086::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    if (auto *groups = qobject_cast<TdcUsuariosGrupos *>(Link()->Master))
        LoadGroup(groups->Nombre->AsString().trimmed());
}

// Can be called again for another group: it replaces the caption, the rows and the group that
// Execute will save to.
void TkvGN086::LoadGroup(const QString &group)
{
    m_group = group;
    SetModuleCaption(QStringLiteral("Acceso a Empresas - ") + group);
    const QList<int> barred = ReadGroupCompanyExclusions(m_connection, group);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    sheet->Clear();
    TfwQuery q;
    q.SetDBConnection(m_connection);
    q.SetSQLText(QStringLiteral("SELECT ID, Nombre FROM Empresa ORDER BY ID"));
    q.Open();
    for (; !q.Eof(); q.Next()) {
        const int id = q.FieldByName(QStringLiteral("ID"))->AsInteger();
        // The company number travels in the node name, as Execute needs it back. Company 7 called
        // "Norte" is shown as "7 - Norte" and named "ID_7".
        TfwDataSheetNode *node = sheet->AddNode(
            QString::number(id) + QStringLiteral(" - ") + q.FieldByName(QStringLiteral("Nombre"))->AsString(),
            QStringLiteral("ID_") + QString::number(id), ntBoolean);
        // A company missing from the barred list is ticked, so a newly added company starts out
        // open to the group.
        node->SetValue(!barred.contains(id));
    }
    sheet->EndUpdate();
}

// Rebuilds the complete barred list from the unticked rows; with everything ticked the list passed
// on is empty.
void TkvGN086::Execute()
{
    QList<int> barred;
    TfwDataSheet *sheet = DataSheet();
    for (int i = 0; i < sheet->ItemCount(); ++i) {
        TfwDataSheetNode *node = sheet->GetItem(i);
        if (!node->Name().startsWith(QLatin1String("ID_")))
            continue;
        bool ok = false;
        // Drops the three characters of "ID_", so "ID_12" gives 12. A name whose rest is not a
        // number is skipped through ok instead of being taken as company 0.
        const int company = node->Name().mid(3).toInt(&ok);
        if (ok && !node->GetValue().toBool())
            barred << company;
    }
    SaveGroupCompanyExclusions(m_connection, m_group, barred);
    CloseWithResult(mrOk);
}

} // namespace talvo
