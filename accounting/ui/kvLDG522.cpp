/*
 * Lists draft entries in a query wizard and moves them to the journal through TLDGDraftTransfer.
 * BuildQuery() turns the user's design into a run query limited to drafts; the user then finishes
 * the wizard and ProcessSelected() transfers the ticked rows, or, with the hidden input Directo
 * on, BuildQuery() transfers the whole result itself and closes the window. Both ways go through
 * transferRow(), which works on the current row of the result, so the query has to be positioned
 * before each call.
 */
#include "accounting/ui/kvLDG522.h"

#include "accounting/dmLDGAsientos.h"
#include "accounting/kvDiagnosisAsiento.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/queries/fwQueryViewUi.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"

namespace talvo {

namespace {

const QString kHeaders = QStringLiteral("LDGAsientosCab");
const QString kDirecto = QStringLiteral("Directo");
const QString kEntryCard = QStringLiteral("TkvLDG521");

// The status bar's process for the length of a transfer, and the result
// grid's controls off meanwhile; both given back on every exit.
class TTransferProcess final {
public:
    TTransferProcess(dataset::DataSet *rows, int steps)
        : m_rows(rows)
    {
        TfwModuleStatusBar &bar = TfwModuleStatusBar::Instance();
        bar.BeginProcess();
        bar.SetProcessPhase(QStringLiteral("Diagnosis Asientos"));
        bar.BeginProgress(steps);
        // The data set is not owned and must outlive this object, whose destructor turns the
        // controls back on.
        m_rows->DisableControls();
    }
    ~TTransferProcess()
    {
        m_rows->EnableControls();
        TfwModuleStatusBar::Instance().EndProcess();
    }
    TTransferProcess(const TTransferProcess &) = delete;
    TTransferProcess &operator=(const TTransferProcess &) = delete;

private:
    dataset::DataSet *m_rows;
};

} // namespace

TkvLDG522::TkvLDG522(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQueryWizard(owner, embedded, master)
{
}

void TkvLDG522::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Diagnosis Asientos Borrador"));
    HasFinishPage = false;
    SelectAllAfterRun = true;
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_headers = TfwDataComponent::Create<TdcLDGAsientosCab>(this, kHeaders, m_connection, SessionContext());
    m_transfer = new TLDGDraftTransfer(this, m_connection, SessionContext());
    DesignMaker()->Sources().Add(m_headers, kHeaders);
    DesignMaker()->SetConnection(m_connection);
    RunMaker()->SetConnection(m_connection);
    // The view until the user designs one.
    if (DesignMaker()->Cols().Count() == 0) {
        for (const char *f : {"Ejercicio", "Numero", "Fecha", "Mes", "Comentario"})
            DesignMaker()->Cols().Add(kHeaders, QString::fromLatin1(f));
        DesignMaker()->Filters().Add(kHeaders, QStringLiteral("Ejercicio"));
        DesignMaker()->Filters().Add(kHeaders, QStringLiteral("Fecha"));
        DesignMaker()->Order().Add(kHeaders, QStringLiteral("Ejercicio"));
        DesignMaker()->Order().Add(kHeaders, QStringLiteral("Numero"));
    }
    // Kept among the wizard's inputs so that an opener can set it like any other value, and hidden
    // so that the user does not meet it.
    Options()->Add(kDirecto, kDirecto, TfwInputField::vtBoolean)->SetValue(false);
    Options()->FindField(kDirecto)->SetVisible(false);
}

bool TkvLDG522::Directo() const
{
    const TfwInputField *field = Options()->FindField(kDirecto);
    return field && field->GetValue().toBool();
}

void TkvLDG522::SetDirecto(bool on)
{
    if (TfwInputField *field = Options()->FindField(kDirecto))
        field->SetValue(on);
}

void TkvLDG522::UserValuesRestored()
{
    // A stored "on" coming back with the user's values would transfer every draft of the view
    // without showing the grid.
    SetDirecto(false);
}

void TkvLDG522::BuildQuery()
{
    TfwQueryMaker *run = RunMaker();
    run->Close();
    run->Sources().Add(m_headers, kHeaders);
    run->Filters().AddCopiesOf(DesignMaker()->Filters());
    // Drafts only.
    run->Filters().Add(kHeaders, QStringLiteral("Estado"))->Expression = QStringLiteral("<1");
    run->Cols().AddFieldsOf(DesignMaker()->Cols());
    // rowKey() reads both fields by name, so they must be in the result even when the user's
    // design leaves them out. Find() keeps a column the user did choose from being added twice.
    for (const char *key : {"Ejercicio", "Numero"})
        if (!run->Cols().Find(kHeaders, QString::fromLatin1(key)))
            run->Cols().Add(kHeaders, QString::fromLatin1(key));
    run->Order().AddCopiesOf(DesignMaker()->Order());
    run->KeyCols().AssignKeyFields(m_headers);
    run->Prepare();
    run->Open();
    if (Directo()) {
        // An opener's run: everything at once, no grid; the window goes.
        SetDirecto(false);
        // The input is already off at this point, so an error in here cannot make the next run a
        // direct one.
        TransferAll();
        // The window is still inside its own BuildQuery(), so the close waits until the current
        // event is over; Abort() then leaves by exception instead of returning to the wizard as if
        // there were a result to show.
        RunAfterEvent(this, [this] { CloseModule(); });
        Abort();
    }
}

QVariant TkvLDG522::rowKey() const
{
    TfwQuery *q = RunMaker()->GetQuery();
    return QVariantList {q->FieldByName(QStringLiteral("Ejercicio"))->AsInteger(),
        q->FieldByName(QStringLiteral("Numero"))->AsInteger()};
}

// Transfers the entry of the result's current row; a failure at the first
// error opens it in the entry card and tells the user when asked to stop.
bool TkvLDG522::transferRow(bool stopAtFailure)
{
    const QVariantList key = rowKey().toList();
    TfwModuleStatusBar::Instance().SetProcessTask(
        QStringLiteral("Asiento: ") + key.value(0).toString() + QStringLiteral(" / ") + key.value(1).toString());
    const auto outcome = m_transfer->Transfer(key.value(0).toInt(), key.value(1).toInt());
    TfwModuleStatusBar::Instance().StepProgress();
    // Any outcome other than Failed counts as success and lets the caller go on.
    if (outcome != TLDGDraftTransfer::Outcome::Failed)
        return true;
    // GetItem(0) needs at least one error. A failure that lists none still returns false, but
    // opens no card and shows no warning.
    if (stopAtFailure && m_transfer->Errors().Count() > 0) {
        const TAsientoErrorItem &first = m_transfer->Errors().GetItem(0);
        OpenModuleWindow(kEntryCard, first.Clave);
        ShowWarning(first.GetText());
    }
    return false;
}

bool TkvLDG522::TransferSelected()
{
    TfwQuery *q = RunMaker()->GetQuery();
    // One step per ticked row: transferRow() advances the bar once for each entry, failed ones
    // included.
    TTransferProcess process(q, Selection()->Count());
    for (int i = 0; i < Selection()->Count(); ++i) {
        // The selection keeps bookmarks as text; going to the row makes it the current one, which
        // is what transferRow() reads.
        q->GotoBookmark(dataset::Bookmark::fromText(Selection()->Items(i)));
        if (!transferRow(true))
            return false;
    }
    return true;
}

bool TkvLDG522::TransferAll()
{
    TfwQuery *q = RunMaker()->GetQuery();
    int failed = 0;
    {
        // The inner block ends the process before the warning appears, so the grid is live again
        // behind it. With 12 rows and 3 failures, 9 are moved, the warning says 3 and the result
        // is false.
        TTransferProcess process(q, q->RecordCount());
        for (q->First(); !q->Eof(); q->Next())
            if (!transferRow(false))
                ++failed;
    }
    if (failed > 0)
        ShowWarning(QString::number(failed)
            + QStringLiteral(" Asientos no se han podido traspasar al Diario debido a que contienen errores"));
    return failed == 0;
}

void TkvLDG522::ProcessSelected()
{
    bool done = false;
    {
        // The block gives the normal cursor back before any message of this method is shown.
        TfwHourglass hourglass;
        done = TransferSelected();
    }
    TfwModuleStatusBar::Instance().ShowStatus(QString());
    // transferRow() has already shown the entry and its error; the window stays open so that the
    // user can correct it and run again.
    if (!done)
        return;
    ShowInformation(QStringLiteral("Proceso de Diagnosis y traspaso de asientos al diario finalizado correctamente."));
    RunAfterEvent(this, [this] { CloseModule(); });
}

void TkvLDG522::OpenEntry()
{
    TfwQuery *q = RunMaker()->GetQuery();
    // rowKey() needs a current row, so a closed or empty result opens nothing.
    if (!q->Active() || q->IsEmpty())
        return;
    OpenModuleWindow(kEntryCard, rowKey());
}

void RegisterDraftDiagnosisWindow()
{
    RegisterModuleClass<TkvLDG522>(QStringLiteral("TkvLDG522"));
}

} // namespace talvo
