#include "framework/forms/ui/fwModuleDBForm.h"

#include <QAction>
#include <QMenu>
#include <QScopedValueRollback>

#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDataComponent.h"
#include "framework/util/fwClass.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPendingEdits.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwDataAware.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

using dataset::DataSet;
using dataset::DataSetState;

TfwModuleDBForm::TfwModuleDBForm(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleStoreForm(owner, embedded, master)
    , m_mainSource(new dataset::DataSource(this))
    , m_dataSets(std::make_unique<TfwDataSetCollection>())
    , m_designDataSets(std::make_unique<TfwDataSetCollection>())
{
    connect(m_mainSource, &dataset::DataSource::dataChange, this, &TfwModuleDBForm::mainDataChange);
    connect(m_mainSource, &dataset::DataSource::stateChange, this, [this] {
        const bool active = m_mainSource->State() != DataSetState::Inactive;
        const bool opened = active && !m_mainActive;
        m_mainActive = active;
        StateChanged();
        // The source reports an opening only as a change of state, yet every
        // row is new: the caption and the record hooks follow the first row.
        if (opened)
            mainDataChange(nullptr);
    });
    connect(m_mainSource, &dataset::DataSource::dataSetDestroyed, this, [this] {
        if (!m_destroyingForm)
            SetMainDataSet(nullptr);
    });

    auto handler = [this](QAction *a) { HandleAction(a); };
    m_moduleMenuItem = AddMenu(QStringLiteral("&Módulo"));
    actDesign = AddAction(QStringLiteral("Diseñar ..."), m_moduleMenuItem, 0, -1, QStringLiteral("actDesign"),
        QStringLiteral("Ctrl+F2"), handler);
    actImportDesign = AddAction(QStringLiteral("Importar Diseño ..."), m_moduleMenuItem, 0, -1,
        QStringLiteral("actImportDesign"), QString(), handler);
    actExportDesign = AddAction(QStringLiteral("Exportar Diseño ..."), m_moduleMenuItem, 0, -1,
        QStringLiteral("actExportDesign"), QString(), handler);
    AddMenuSeparator(m_moduleMenuItem);
    actSaveAndClose = AddAction(QStringLiteral("Guardar y Cerrar"), m_moduleMenuItem, 0, -1,
        QStringLiteral("actSaveAndClose"), QStringLiteral("F4"), handler);
    AddMenuSeparator(m_moduleMenuItem);
    actPrintWindow = AddAction(QStringLiteral("Imprimir Ventana"), m_moduleMenuItem, 0, -1,
        QStringLiteral("actPrintWindow"), QString(), handler);
    actCopyWindow = AddAction(QStringLiteral("Copiar Ventana al Portapapeles"), m_moduleMenuItem, 0, -1,
        QStringLiteral("actCopyWindow"), QString(), [this](QAction *) { CopyWindowToClipboard(); });
    AddMenuSeparator(m_moduleMenuItem);
    actProperties = AddAction(
        QStringLiteral("Propiedades"), m_moduleMenuItem, 0, -1, QStringLiteral("actProperties"), QString(), handler);

    m_recordMenuItem = AddMenu(QStringLiteral("&Registro"));
    actNew = AddAction(
        QStringLiteral("Nuevo"), m_recordMenuItem, 0, -1, QStringLiteral("actNew"), QStringLiteral("Ctrl+N"), handler);
    actDelete = AddAction(QStringLiteral("Eliminar..."), m_recordMenuItem, 0, -1, QStringLiteral("actDelete"),
        QKeySequence(Qt::CTRL | Qt::Key_Delete).toString(), handler);
    actSave = AddAction(QStringLiteral("Guardar"), m_recordMenuItem, 0, -1, QStringLiteral("actSave"),
        QStringLiteral("Ctrl+G"), handler);
    actModify = AddAction(QStringLiteral("Modificar"), m_recordMenuItem, 0, -1, QStringLiteral("actModify"),
        QStringLiteral("Ctrl+M"), handler);
    AddMenuSeparator(m_recordMenuItem);
    actFind = AddAction(QStringLiteral("Buscar... "), m_recordMenuItem, 0, -1, QStringLiteral("actFind"),
        QStringLiteral("Ctrl+B"), handler);
    actFindNext = AddAction(QStringLiteral("Buscar Siguiente"), m_recordMenuItem, 0, -1, QStringLiteral("actFindNext"),
        QStringLiteral("Ctrl+L"), handler);
    actReplace = AddAction(QStringLiteral("Remplazar..."), m_recordMenuItem, 0, -1, QStringLiteral("actReplace"),
        QStringLiteral("Ctrl+R"), handler);
    actReplace->setVisible(false);
    actGoTo
        = AddAction(QStringLiteral("Ir a... "), m_recordMenuItem, 0, -1, QStringLiteral("actGoTo"), QString(), handler);
    AddMenuSeparator(m_recordMenuItem);
    actZoom = AddAction(
        QStringLiteral("Zoom"), m_recordMenuItem, 0, -1, QStringLiteral("actZoom"), QStringLiteral("Ctrl+F8"), handler);
    actChangeAudit = AddAction(QStringLiteral("Auditoria de Cambios"), m_recordMenuItem, 0, -1,
        QStringLiteral("actChangeAudit"), QStringLiteral("Ctrl+F9"), handler);
    AddMenuSeparator(m_recordMenuItem);
    actRefresh = AddAction(QStringLiteral("Refrescar"), m_recordMenuItem, 0, -1, QStringLiteral("actRefresh"),
        QStringLiteral("F5"), handler);

    for (QAction *a : Actions())
        a->setEnabled(a == actPrintWindow || a == actCopyWindow || a == actProperties);
    // The record menu works through shortcuts and the main window's commands only.
    m_recordMenuItem->menuAction()->setVisible(false);
    if (embedded)
        m_moduleMenuItem->menuAction()->setVisible(false);
}

TfwModuleDBForm::~TfwModuleDBForm()
{
    m_destroyingForm = true;
}

void TfwModuleDBForm::AfterConstruction()
{
    TfwModuleStoreForm::AfterConstruction();
    UpdateEditActions();
}

void TfwModuleDBForm::SetMainDataSet(DataSet *ds)
{
    m_mainDataSet = ds;
    m_mainSource->setDataSet(ds);
    rebuildCaptionFields();
    MainDataSetChanged();
}

void TfwModuleDBForm::rebuildCaptionFields()
{
    m_captionFields.clear();
    if (!m_mainDataSet)
        return;
    for (const QString &name : m_captionFieldsText.split(u';', Qt::SkipEmptyParts))
        if (dataset::Field *f = m_mainDataSet->FindField(name.trimmed()))
            m_captionFields << f;
}

void TfwModuleDBForm::SetCaptionFields(const QString &text)
{
    if (text == m_captionFieldsText)
        return;
    m_captionFieldsText = text;
    rebuildCaptionFields();
    UpdateCaption();
}

void TfwModuleDBForm::SetEditMode(int mode)
{
    m_editMode = mode;
    UpdateEditActions();
}

void TfwModuleDBForm::SetSharedMaster(bool on)
{
    m_sharedMaster = on;
    if (on)
        SetCloseWithCaller(true);
}

void TfwModuleDBForm::UpdateEditActions()
{
    if (m_editMode != 0 && m_editMode != 1)
        return;
    for (QAction *a : {actNew, actDelete, actSave, actModify, actSaveAndClose})
        a->setEnabled(m_editMode == 0);
}

QList<DataSet *> TfwModuleDBForm::registered() const
{
    QList<DataSet *> list;
    for (int i = 0; i < m_dataSets->Count(); ++i)
        list << m_dataSets->GetItem(i)->DataSet();
    return list;
}

QString TfwModuleDBForm::questionCaption() const
{
    return ModuleCaption().isEmpty() ? windowTitle() : ModuleCaption();
}

DataSet *TfwModuleDBForm::GetActiveDataSet() const
{
    if (IfwDataAwareControl *control = FocusedDataAwareControl()) {
        if (auto *grid = dynamic_cast<IfwDataGridControl *>(control))
            grid->CloseEditor();
        if (DataSet *ds = ControlDataSet(control))
            return ds;
    }
    return m_mainDataSet;
}

bool TfwModuleDBForm::HasPendingEdits() const
{
    return HasPendingEdit(OwnEditedDataSets(registered(), m_sharedMaster));
}

bool TfwModuleDBForm::HasLinkKey() const
{
    const QVariant &k = Link()->KeyValue;
    return k.isValid() && !k.isNull() && !(k.typeId() == QMetaType::QString && k.toString().isEmpty());
}

void TfwModuleDBForm::PostPendingEdits()
{
    PostEdits(registered());
}

void TfwModuleDBForm::UpdatePendingRecords()
{
    UpdateEditedRecords(registered());
}

void TfwModuleDBForm::CancelPendingEdits()
{
    CancelEdits(OwnEditedDataSets(registered(), m_sharedMaster));
}

void TfwModuleDBForm::EditMainDataSet()
{
    if (m_mainDataSet)
        m_mainDataSet->Edit();
}

void TfwModuleDBForm::SaveChanges()
{
    TfwHourglass hourglass;
    PostPendingEdits();
}

void TfwModuleDBForm::CancelChanges()
{
    CancelPendingEdits();
}

void TfwModuleDBForm::ModifyRecord()
{
    DataSet *ds = GetActiveDataSet();
    if (m_editMode == 0 && ds && ds->CanModify())
        ds->Edit();
}

void TfwModuleDBForm::NewRecord()
{
    if (m_editMode == 0)
        AppendRecord();
}

void TfwModuleDBForm::AppendRecord()
{
    DataSet *ds = GetActiveDataSet();
    if (m_editMode != 0 || !ds || !ds->CanModify())
        return;
    if (auto *grid = dynamic_cast<IfwDataGridControl *>(FocusedDataAwareControl()); grid && grid->GridReadOnly())
        return;
    ds->Last();
    ds->Append();
}

void TfwModuleDBForm::AppendMainRecord()
{
    if (m_editMode == 0 && m_mainDataSet)
        m_mainDataSet->Append();
}

QString TfwModuleDBForm::HeaderDeleteConfirmText(int lines)
{
    if (lines == 0)
        return QStringLiteral("¿Borrar la Cabecera?");
    if (lines == 1)
        return QStringLiteral("¿Borrar Cabecera y Línea?\r\n\r\nATENCIÓN: Si confirma la orden borrará la cabecera con "
                              "su línea.");
    return QStringLiteral("¿Borrar Cabecera y Líneas?\r\n\r\nATENCIÓN: Si confirma la orden borrará la cabecera con "
                          "sus ")
        + QString::number(lines) + QStringLiteral(" líneas.");
}

void TfwModuleDBForm::DeleteRecord()
{
    DataSet *ds = GetActiveDataSet();
    if (m_editMode != 0 || !ds || !ds->CanModify())
        return;
    if (!CurrentUserRights().mayDelete) {
        ShowInformation(QStringLiteral("No tiene permiso para realizar esta acción"));
        return;
    }
    if (m_deleting)
        return;
    if (auto *grid = dynamic_cast<IfwDataGridControl *>(FocusedDataAwareControl())) {
        if (grid->GridReadOnly())
            return;
        TfwBookmarkList *selected = grid->SelectedRows();
        if (selected && selected->Count() > 0) {
            deleteSelectedRows(ds, selected);
            return;
        }
    }
    QString text = QStringLiteral("¿Borrar?");
    GetDeleteConfirmation(ds, text);
    if (text.isEmpty())
        return;
    if (ShowMessageBox(text, questionCaption(), mtWarning, MsgButtons({mbYes, mbNo}), 2, true, 0) != mrYes)
        return;
    TfwHourglass hourglass;
    ds->Delete();
}

void TfwModuleDBForm::deleteSelectedRows(DataSet *ds, TfwBookmarkList *selected)
{
    const QString question = QStringLiteral("ATENCIÓN: ¿Confirma que desea borrar las ")
        + QString::number(selected->Count()) + QStringLiteral(" Filas Seleccionadas?");
    if (!ConfirmYesWarning(question))
        return;
    const QScopedValueRollback<bool> busy(m_deleting, true);
    TfwHourglass hourglass;
    // The list follows the data set; take the rows first, as the deletes
    // change it under the loop.
    QStringList rows;
    for (int i = 0; i < selected->Count(); ++i)
        rows << selected->Items(i);
    for (const QString &row : std::as_const(rows)) {
        ds->GotoBookmark(dataset::Bookmark::fromText(row));
        ds->Delete();
    }
    selected->Clear();
}

void TfwModuleDBForm::RefreshData()
{
    if (m_refreshing)
        return;
    if (HasPendingEdits() && m_editMode == 0) {
        ShowMessageOfType(QStringLiteral("Para poder Refrescar los datos, es necesario guardar o cancelar los cambios "
                                         "pendientes. "),
            ModuleCaption(), mtInformation);
        return;
    }
    const QScopedValueRollback<bool> busy(m_refreshing, true);
    TfwHourglass hourglass;
    TfwStatusText status(QStringLiteral("Refrescando Datos..."));
    ReloadData();
    UpdateCaption();
    DataChanged();
}

void TfwModuleDBForm::GoToRecord(int direction)
{
    SaveChanges();
    NavigateRecord(direction);
}

void TfwModuleDBForm::ShowZoom()
{
    DataSet *ds = GetActiveDataSet();
    if (!ds)
        return;
    TfwHourglass hourglass;
    TfwModuleForm *zoom = CreateModule(QStringLiteral("TfwDBZoomForm"), ds, false);
    zoom->SetModuleCaption(QStringLiteral("Zoom"));
    zoom->ShowModule();
}

void TfwModuleDBForm::ShowChangeAudit()
{
    DataSet *ds = GetActiveDataSet();
    // Only a data component's rows have a change audit.
    auto *dc = ds ? qobject_cast<TfwDataComponent *>(ds->parent()) : nullptr;
    if (!dc)
        return;
    TfwModuleForm *audit = CreateModule(QStringLiteral("TkvGN111"), dc, false);
    QPointer<TfwModuleForm> guard(audit);
    audit->ShowModuleModal();
    if (guard)
        guard->Free();
}

void TfwModuleDBForm::UpdateCaption()
{
    QString text;
    try {
        for (const QPointer<dataset::Field> &f : std::as_const(m_captionFields))
            if (f && f->dataSet() && f->dataSet()->Active())
                text += QStringLiteral(" - ") + f->DisplayText();
        if (!m_captionFields.isEmpty() && text.isEmpty())
            text = QStringLiteral("Sin Título");
    } catch (...) {
        ShowWarning(QStringLiteral("Error Setting Form Caption"));
    }
    setWindowTitle(ModuleCaption() + text);
}

void TfwModuleDBForm::mainDataChange(dataset::Field *field)
{
    if (m_refreshing)
        return;
    if (!field || m_captionFields.contains(field))
        UpdateCaption();
    if (!field) {
        ShowMessageBar(QString());
        RecordChanged();
    }
    DataChanged();
}

bool TfwModuleDBForm::CanCloseOnEscape()
{
    if (!HasModifiedPendingEdit(OwnEditedDataSets(registered(), m_sharedMaster))) {
        CancelChanges();
        return true;
    }
    if (ShowMessageBox(QStringLiteral("¿Cancelar Cambios?"), ModuleCaption(), mtConfirmation, MsgButtons({mbYes, mbNo}),
            1, false, 0)
        != mrYes)
        return false;
    CancelChanges();
    return ModalLoop();
}

bool TfwModuleDBForm::CanClose()
{
    if (!TfwModuleStoreForm::CanClose())
        return false;
    try {
        // Here a shared master is left out by being the main data set.
        QList<DataSet *> sets = registered();
        if (m_sharedMaster)
            sets.removeAll(m_mainDataSet.data());
        if (!FirstPendingEditModified(sets))
            return true;
        const int answer = ShowMessageBox(QStringLiteral("¿Desea guardar los cambios pendientes?"), ModuleCaption(),
            mtConfirmation, MsgButtons({mbYes, mbNo, mbCancel}), 1, false, 0);
        if (answer == mrYes) {
            SaveChanges();
            return true;
        }
        if (answer == mrNo) {
            CancelChanges();
            return true;
        }
        return false;
    } catch (...) {
        HandleApplicationException(std::current_exception());
        return ShowMessageBox(QStringLiteral("Imposible guardar los cambios ahora.\r\n\r\nSi cierra la ventana ahora, "
                                             "se perderán los cambios que realizó. ¿Desea cerrar la ventana de todas "
                                             "formas?"),
                   QString(), mtConfirmation, MsgButtons({mbYes, mbNo}), 1, false, 0)
            == mrYes;
    }
}

void TfwModuleDBForm::ExecuteCommand(int code)
{
    switch (code) {
    case 0:
        NewRecord();
        break;
    case 1:
        SaveChanges();
        break;
    case 2:
        DeleteRecord();
        break;
    case 4:
        RefreshData();
        break;
    case 5:
        CancelChanges();
        break;
    case 7:
    case 8:
    case 9:
    case 10:
        GoToRecord(code - 7);
        break;
    case 15:
        HandleAction(actChangeAudit);
        break;
    default:
        TfwModuleStoreForm::ExecuteCommand(code);
    }
}

void TfwModuleDBForm::HandleAction(QAction *a)
{
    if (a == actSave)
        SaveChanges();
    else if (a == actModify)
        ModifyRecord();
    else if (a == actSaveAndClose) {
        SaveChanges();
        CloseModule();
    } else if (a == actNew)
        NewRecord();
    else if (a == actDelete)
        DeleteRecord();
    else if (a == actFind)
        Find();
    else if (a == actFindNext)
        FindNext();
    else if (a == actGoTo)
        GoToKey();
    else if (a == actZoom)
        ShowZoom();
    else if (a == actChangeAudit)
        ShowChangeAudit();
    else if (a == actRefresh)
        RefreshData();
    else if (a == actProperties)
        ShowProperties();
    else if (a == actPrintWindow)
        PrintWindowImage();
}

void TfwModuleDBForm::LoadUserData()
{
    TfwModuleStoreForm::LoadUserData();
    if (RememberRecord)
        LastKey = TextToVariant(ReadString(QStringLiteral("MasterPos"), QString()), u'\t');
}

void TfwModuleDBForm::SaveUserData()
{
    TfwModuleStoreForm::SaveUserData();
    if (!RememberRecord || !m_mainDataSet)
        return;
    QStringList parts;
    if (m_mainDataSet->Active() && !m_mainDataSet->IsEmpty())
        for (const QString &name : KeyFieldNames.split(u';', Qt::SkipEmptyParts))
            if (dataset::Field *f = m_mainDataSet->FindField(name.trimmed()))
                parts << f->AsString();
    const QString text = parts.join(u'\t');
    if (!HasLinkKey() || !text.isEmpty())
        WriteString(QStringLiteral("MasterPos"), text);
}

void TfwModuleDBForm::loadDataOnce()
{
    if (m_dataLoaded)
        return;
    m_dataLoaded = true;
    TfwHourglass hourglass;
    TfwStatusText status(QStringLiteral("Leyendo Datos..."));
    LoadData();
}

void TfwModuleDBForm::PlaceWindow()
{
    TfwModuleStoreForm::PlaceWindow();
    loadDataOnce();
}

void TfwModuleDBForm::showEvent(QShowEvent *event)
{
    TfwModuleStoreForm::showEvent(event);
    // Child windows load once placed; embedded and dialog windows here.
    if (!SubWindow()) {
        try {
            loadDataOnce();
        } catch (...) {
            HandleApplicationException(std::current_exception());
        }
    }
}

} // namespace talvo
