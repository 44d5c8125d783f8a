/*
 * Implements the operation card, its finder, the operation listing and the tariff grid. The card
 * and the tariffs each open a connection of their own, while the finder searches on the session's
 * connection. The card runs the finder as a modal lookup and selects the code it returns; opened
 * in another mode, the finder opens a card on the accepted row. The tariff grid offers to load
 * sample rows when its table is empty.
 */
#include "workorders/ui/kvOT031.h"

#include <QMenu>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/ReferenceRows.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/SessionState.h"
#include "workorders/OperationCatalog.h"
#include "workorders/WorkshopReports.h"
#include "workorders/dmOT.h"

namespace talvo::workorders {

namespace {
const QString kOperations = QStringLiteral("OTOperaciones");
} // namespace

// ---- the operation card

TkvOT031::TkvOT031(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

void TkvOT031::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    SetModuleCaption(QStringLiteral("Operación O.T."));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    const TfwContext context = SessionContext();
    m_operations = TfwDataComponent::Create<TdcOTOperaciones>(this, kOperations, m_connection, context);
    // Today's date is passed as a function, not a value, so a card left open past midnight works
    // with the new day.
    m_codes = new TOTOperationCodes(this, m_operations, context.Company, [] { return QDate::currentDate(); });
    m_codes->Attach(WindowAsk());
    // Puts the user back in the active editor when a code is not recognised.
    m_codes->OnUnknownCode = [this] { FocusActiveEditor(this); };
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_operations->Codigo))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
    DataSets()->Add(m_operations->DataSet());
    SetMainDataSet(m_operations->DataSet());
    SetCaptionFields(QStringLiteral("Codigo;Descripcion"));
    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Codigo");
    // Either action may be null, so each is tested before it is enabled.
    for (QAction *action : {actFind, actGoTo})
        if (action)
            action->setEnabled(true);
    QMenu *menu = AddMenu(QStringLiteral("&Acciones"), QStringLiteral("AccionesItem"));
    AddAction(QStringLiteral("Nuevo"), menu, 0, -1, QStringLiteral("NuevoItem"), QStringLiteral("F6"),
        [this](QAction *) { AppendMainRecord(); });
}

QString TkvOT031::BuildDefaultLayout() const
{
    return BuildStandardCardLayout(*m_operations->DataSet(),
        {QStringLiteral("Codigo"), QStringLiteral("Tipo"), QStringLiteral("Descripcion"), QStringLiteral("UT"),
            QStringLiteral("Marca"), QStringLiteral("GrupoContable")});
}

void TkvOT031::LoadData()
{
    TfwMFData::LoadData();
    // The link key wins over the remembered one, and only the first value of the key is used. With
    // no valid key an empty code is selected.
    const QVariant key = FirstKeyValue(HasLinkKey() ? Link()->KeyValue : LastKey);
    m_operations->SelectByPK(key.isValid() ? key.toString() : QString());
}

void TkvOT031::ReloadCardData()
{
    TfwMFData::ReloadCardData();
    // Reads the current operation again by its own code. With no open record there is no code to
    // read, so nothing is selected.
    if (m_operations->Active() && !m_operations->IsEmpty())
        m_operations->SelectByPK(m_operations->Codigo->AsString());
}

void TkvOT031::NavigateRecord(int direction)
{
    // When there is no record to move to in that direction, the user hears a beep.
    if (!m_operations->Navigate(direction))
        WarningBeep();
}

void TkvOT031::Find()
{
    SaveChanges();
    TfwModuleForm *find = CreateModule(QStringLiteral("TkvOT030"));
    // The first callback puts the finder in LOOKUP mode, so accepting a row returns its key; the
    // second reads that key while the finder is still at hand. Any result other than mrOk leaves
    // the card on its current operation.
    ShowModuleModalOwned(
        find, [&] { find->Link()->SetMode(QStringLiteral("LOOKUP")); },
        [&](int modalResult) {
            if (modalResult == mrOk)
                m_operations->SelectByPK(FirstKeyValue(find->Link()->ResultValue).toString());
        });
}

void TkvOT031::GoToKey()
{
    // The code is trimmed before the lookup, so " A10 " selects "A10". The focus goes back to the
    // editor even when no code was given.
    if (const std::optional<QString> code = AskRecordToGoTo(m_operations->Codigo->AsString()))
        m_operations->SelectByPK(code->trimmed());
    FocusActiveEditor(this);
}

// ---- the finder

TkvOT030::TkvOT030(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFind(owner, embedded, master)
{
}

void TkvOT030::mfOnCreate()
{
    TfwModuleFind::mfOnCreate();
    SetModuleCaption(QStringLiteral("Buscar Operación O.T."));
    m_operations = TfwDataComponent::Create<TdcOTOperaciones>(this, kOperations, SessionConnection, SessionContext());
    RunMaker()->Sources().Add(m_operations);
    DesignMaker()->Sources().Add(m_operations);
    // The key fields come from the component itself, and AcceptRow later reads their values as the
    // key of the chosen row.
    RunMaker()->KeyCols().AssignKeyFields(m_operations);
    AddSelectMenu();
}

// Code and description serve as both columns and filters, and the rows are ordered by description.
void TkvOT030::DefineStandardView()
{
    for (const char *f : {"Codigo", "Descripcion"}) {
        DesignMaker()->Cols().Add(kOperations, QLatin1String(f));
        DesignMaker()->Filters().Add(kOperations, QLatin1String(f));
    }
    DesignMaker()->Order().Add(kOperations, QStringLiteral("Descripcion"));
}

void TkvOT030::BuildQuery()
{
    TfwModuleFind::BuildQuery();
    TfwQueryMaker *run = RunMaker();
    // Adds a complete condition as a raw filter with no table or field. An empty condition adds no
    // filter, so the search is then not narrowed at all.
    const auto addCondition = [run](const QString &condition) {
        if (condition.isEmpty())
            return;
        TfwQueryFilter *f = run->Filters().Add(QString(), QString());
        f->Raw = true;
        f->Expression = condition;
    };
    // The opener's key, while the first search runs on it.
    if (const QVariant key = LinkKey(); key.isValid() && !key.isNull())
        addCondition(OperationKeyCondition(FirstKeyValue(key).toString()));
    else if (SimpleMode())
        // The typed text goes in as one literal, never as SQL.
        addCondition(OperationSearchCondition(GetTypedSearchText()));
    else
        CopyDesignFilters();
    CopyDesignColumns();
    run->Prepare();
    run->Open();
}

void TkvOT030::AcceptRow()
{
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    const QVariant key = RunMaker()->KeyCols().FieldValues();
    // A lookup hands the key back through the link and closes. The result must be set before
    // CloseWithResult, as the card's callback reads it once the finder ends with mrOk.
    if (Link()->Mode() == QLatin1String("LOOKUP")) {
        Link()->SetResultKind(QStringLiteral("PK"));
        Link()->ResultValue = key;
        CloseWithResult(mrOk);
        return;
    }
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvOT031"));
    card->Link()->SetKeyKind(QStringLiteral("PK"));
    card->Link()->KeyValue = key;
    card->ShowModule();
}

// ---- the listing

void TkvOT032::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado de Operaciones"));
    // The report gets the session's context and this window; no connection is opened here.
    SetReport(new kvOT032::TqrReport(SessionContext(), this));
}

// ---- the tariffs

TkvOT035::TkvOT035(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvOT035::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Tarifas Operaciones"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_tariffs = TfwDataComponent::Create<TdcOTOperacionesTarifas>(
        this, QStringLiteral("OTOperacionesTarifas"), m_connection, SessionContext());
    SetDefaultColumns(QStringLiteral("Centro;Tipo;Precio;Coste"));
    // One data set serves as the window's main data, so the grid edits the tariffs directly with
    // no master record above them.
    DataSets()->Add(m_tariffs->DataSet());
    SetMainDataSet(m_tariffs->DataSet());
}

void TkvOT035::LoadData()
{
    TfwModuleFormGrid::LoadData();
    m_tariffs->SelectAll(QStringLiteral("Tipo, Centro"));
    // The question is asked only when the table is empty, because the test stops at the first true
    // part. Existing rows or a refusal end the load here, with the first selection on show.
    if (!m_tariffs->IsEmpty() || !ConfirmYes(EmptyTableQuestion(m_tariffs->GetCaption()), QString(), 1))
        return;
    // The exception is reported here and goes no further, so the selection below still runs after
    // a failed load.
    try {
        LoadSampleTariffs(*m_tariffs, State().UserCentre());
    } catch (...) {
        // The rows posted before the failure stay and are shown.
        HandleApplicationException(std::current_exception());
    }
    // Selects again after the load so that the grid shows the stored rows ordered by type and then
    // by centre, whatever order they were added in.
    m_tariffs->SelectAll(QStringLiteral("Tipo, Centro"));
}

} // namespace talvo::workorders
