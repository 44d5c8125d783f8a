/*
 * Maintains a table of bank entities and, in a second window, the N43 concepts of one entity. Each
 * window opens its own connection, while the second one can work on the first one's entity
 * component, so both then share one current record. Inside the second window the concept rows
 * follow the current entity through a master-change handler. File exchange runs over the
 * connection rather than the data sets, so pending edits are saved before it and the rows selected
 * again after an import.
 */
#include "treasury/ui/kvLDG555.h"

#include <QMenu>
#include <QScopedValueRollback>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/ReferenceFiles.h"
#include "platform/dataset/core/DataSet.h"
#include "treasury/dmBancosEntidades.h"
#include "treasury/kvEntidadesIE.h"

namespace talvo {

namespace {

const QString kImportQuestion = QStringLiteral("¿Confirma la Importación?");

// The file the user chooses, or none.
std::optional<QString> askFile(TfwFileRequest::Kind kind, const QString &preset)
{
    TfwFileRequest request;
    request.kind = kind;
    request.fileName = preset;
    request.defaultExt = QStringLiteral("txt");
    request.filter = QStringLiteral("(*.txt)|*.txt");
    // Only opening demands an existing file; an export may name a new one.
    request.mustExist = kind == TfwFileRequest::Open;
    return MessageService()->chooseFile(request);
}

QVariant firstKey(const QVariant &key)
{
    return FirstKeyValue(key);
}

} // namespace

// ---- TkvLDG555

void TkvLDG555::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Tabla Entidades Bancarias  (Tabla común para todas las empresas)"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_entities = TfwDataComponent::Create<TdcBancosEntidades>(
        this, QStringLiteral("dcBancosEntidades"), m_connection, SessionContext());
    m_entities->CountConcepts = true;
    DataSets()->Add(m_entities->DataSet());
    SetMainDataSet(m_entities->DataSet());
    SetGridDataSet(m_entities->DataSet());
    // The annex button on the line count is a second way into the concepts window; without an
    // annex the menu action still works.
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_entities->CALLineas))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { OpenConcepts(); };

    QMenu *menu = AddMenu(QStringLiteral("&Entidades"), QStringLiteral("MenuAreaEntidades"));
    AddAction(
        QStringLiteral("Conceptos N43"), menu, 0, -1, QString(), QString(), [this](QAction *) { OpenConcepts(); });
    AddMenuSeparator(menu);
    AddAction(QStringLiteral("Importar"), menu, 0, -1, QString(), QString(), [this](QAction *) { ImportFile(); });
    AddAction(QStringLiteral("Exportar"), menu, 0, -1, QString(), QString(), [this](QAction *) { ExportFile(); });
}

void TkvLDG555::LoadData()
{
    TfwModuleFormGrid::LoadData();
    m_entities->SelectAll(QStringLiteral("Entidad"));
}

void TkvLDG555::OpenConcepts()
{
    // Saving comes before the emptiness test, so an entity still being entered is stored before
    // the concepts window builds on it.
    SaveChanges();
    if (!m_entities->DataSet()->Active() || m_entities->IsEmpty())
        return;
    TfwModuleForm *w = nullptr;
    {
        // The inner block ends the hourglass before the modal window appears; otherwise it would
        // last as long as that window stays open.
        TfwHourglass hourglass;
        w = CreateModule(QStringLiteral("TkvLDG555C"), m_entities);
    }
    ShowModuleModalOwned(w);
    // The shared entities may have changed in the other window, so they are read again.
    m_entities->Refresh();
}

// A cancelled file choice ends here with the rows untouched. Refusing the question skips the
// import but still selects the rows again.
void TkvLDG555::ImportFile()
{
    SaveChanges();
    const std::optional<QString> file
        = askFile(TfwFileRequest::Open, StartupFilePath(QStringLiteral("LDGEntidades.TXT")));
    if (!file)
        return;
    if (ConfirmYes(kImportQuestion, QString(), 2)) {
        TfwHourglass hourglass;
        TkvLDGEntidadesIE exchange(nullptr, m_connection, SessionContext());
        try {
            exchange.Import(*file);
        } catch (...) {
            // After a failed import the grid is reloaded too, so that it shows what the table now
            // holds; the error then goes on to the caller.
            m_entities->SelectAll(QStringLiteral("Entidad"));
            throw;
        }
    }
    m_entities->SelectAll(QStringLiteral("Entidad"));
}

void TkvLDG555::ExportFile()
{
    SaveChanges();
    const std::optional<QString> file
        = askFile(TfwFileRequest::Save, StartupFilePath(QStringLiteral("LDGEntidades.TXT")));
    if (!file)
        return;
    TfwHourglass hourglass;
    TkvLDGEntidadesIE exchange(nullptr, m_connection, SessionContext());
    exchange.Export(*file);
}

// ---- TkvLDG555C

void TkvLDG555C::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Tabla Conceptos N43 - Entidades Bancarias"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    // A caller that passes its entity component shares its current record with this window. With
    // no master, or one of another type, the cast gives null and the window creates its own
    // component.
    if (auto *given = qobject_cast<TdcBancosEntidades *>(Link()->Master.data())) {
        m_entities = given;
        SetSharedMaster(true);
    } else {
        m_entities = TfwDataComponent::Create<TdcBancosEntidades>(
            this, QStringLiteral("dcBancosEntidades"), m_connection, SessionContext());
    }
    m_concepts = TfwDataComponent::Create<TdcBancosEntidadesConceptosN43>(
        this, QStringLiteral("dcBancosEntidadesConceptosN43"), m_connection, SessionContext());
    // A change of entity selects its concepts again, except while repostEntity is running: a
    // reselection then would replace the rows in the middle of an insert, edit or delete.
    m_concepts->OnMasterChange = [this](TfwDataComponent &) {
        if (!m_reposting)
            selectConcepts();
    };
    m_concepts->SetMasterDataSet(m_entities->DataSet());
    m_concepts->SetMasterFields(QStringLiteral("Entidad"));

    using E = dataset::DataSetEvent;
    dataset::DataSet *ds = m_concepts->DataSet();
    // An entity still in edit is posted before its concept, so the concept isn't stored ahead of
    // its master's pending changes.
    ds->setEvent(E::BeforePost, [this](dataset::DataSet &) {
        if (m_entities->DataSet()->IsEditing())
            m_entities->Post();
    });
    for (E event : {E::BeforeInsert, E::BeforeEdit, E::BeforeDelete, E::AfterPost})
        ds->setEvent(event, [this](dataset::DataSet &) { repostEntity(); });

    DataSets()->Add(m_entities->DataSet());
    DataSets()->Add(m_concepts->DataSet());
    // The entity is the main record and the concepts fill the grid, so NavigateRecord moves
    // between entities, not between grid rows.
    SetMainDataSet(m_entities->DataSet());
    SetCaptionFields(QStringLiteral("Entidad;Nombre"));
    SetGridDataSet(m_concepts->DataSet());
    SetDefaultColumns(QStringLiteral("Codigo;Descripcion"));

    QMenu *menu = AddMenu(QStringLiteral("&Conceptos"), QStringLiteral("MenuAreaConceptos"));
    AddAction(QStringLiteral("Importar"), menu, 0, -1, QString(), QString(), [this](QAction *) { ImportFile(); });
    AddAction(QStringLiteral("Exportar"), menu, 0, -1, QString(), QString(), [this](QAction *) { ExportFile(); });
}

void TkvLDG555C::repostEntity()
{
    // The rollback puts the old value back on every way out, exceptions included. Left at true,
    // the flag would stop the concepts from following the entity.
    const QScopedValueRollback<bool> guard(m_reposting, true);
    m_concepts->RepostMaster();
}

void TkvLDG555C::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // With a shared master the caller's current entity is already the right one; only an own
    // component has to look it up by key.
    if (!SharedMaster())
        m_entities->SelectByPK(firstKey(Link()->KeyValue));
    selectConcepts();
}

void TkvLDG555C::selectConcepts()
{
    if (!m_entities->DataSet()->Active() || m_entities->IsEmpty()) {
        // Without a current entity the concepts are closed, so those of an earlier entity don't
        // stay on show.
        m_concepts->Close();
        return;
    }
    m_concepts->SelectWhere(-1, QStringLiteral("Entidad"), 0, QStringLiteral("Codigo"), m_entities->Entidad->AsString(),
        QStringLiteral("="));
}

void TkvLDG555C::NavigateRecord(int direction)
{
    // The concepts aren't selected here; that is left to the OnMasterChange handler. The beep
    // marks a move that wasn't possible.
    if (!m_entities->Navigate(direction))
        WarningBeep();
}

void TkvLDG555C::ImportFile()
{
    SaveChanges();
    if (!m_entities->DataSet()->Active() || m_entities->IsEmpty())
        return;
    const std::optional<QString> file = askFile(TfwFileRequest::Open, QString());
    // The question is asked only once a file has been chosen, since the first test short-circuits.
    if (!file || !ConfirmYes(kImportQuestion, QString(), 2))
        return;
    {
        TfwHourglass hourglass;
        TkvLDGEntidadesConceptosN43Importar exchange(nullptr, m_connection, SessionContext());
        // The current entity's code goes along with the file, so one must be selected; the check
        // above ensures that.
        exchange.Import(m_entities->Entidad->AsString(), *file);
    }
    selectConcepts();
}

void TkvLDG555C::ExportFile()
{
    SaveChanges();
    if (!m_entities->DataSet()->Active() || m_entities->IsEmpty())
        return;
    const std::optional<QString> file = askFile(TfwFileRequest::Save, QString());
    if (!file)
        return;
    TfwHourglass hourglass;
    TkvLDGEntidadesConceptosN43Importar exchange(nullptr, m_connection, SessionContext());
    exchange.Export(m_entities->Entidad->AsString(), *file);
}

} // namespace talvo
