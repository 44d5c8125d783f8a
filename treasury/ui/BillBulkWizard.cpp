/*
 * Runs one of two bulk actions, cancelling pending bills or deleting settled ones, on the rows the
 * user picks from a search. The action given to the constructor decides the caption, the search
 * and the texts; the steps are the same for both. mfOnCreate sets up the connection, the bill
 * source and the default view, BuildQuery turns the design into the search, and ProcessSelected
 * hands the chosen bill numbers to RunBillBulk. Nothing runs until the confirm option is on.
 */
#include "treasury/ui/BillBulkWizard.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "shell/core/SessionState.h"
#include "treasury/dmEfectos.h"

namespace talvo {

namespace {

// Names both the bill component and its source in the design; the columns, filters and order refer
// to the source by this name.
const QString kBulkBills = QStringLiteral("Efectos");
const QString kConfirm = QStringLiteral("Confirma");

// The status bar's process for the length of a run, given back on every exit.
class TBillBulkProcess final {
public:
    TBillBulkProcess(const QString &phase, int steps)
    {
        // BeginProcess opens what the destructor's EndProcess closes, so the object must live
        // exactly as long as the run.
        TfwModuleStatusBar &bar = TfwModuleStatusBar::Instance();
        bar.BeginProcess();
        bar.SetProcessPhase(phase);
        bar.BeginProgress(steps);
    }
    ~TBillBulkProcess()
    {
        TfwModuleStatusBar::Instance().EndProcess();
        TfwModuleStatusBar::Instance().ShowStatus(QString());
    }
    TBillBulkProcess(const TBillBulkProcess &) = delete;
    TBillBulkProcess &operator=(const TBillBulkProcess &) = delete;
};

} // namespace

TkvBillBulkWizard::TkvBillBulkWizard(TBillBulkAction action, QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQueryWizard(owner, embedded, master)
    , m_action(action)
{
}

void TkvBillBulkWizard::mfOnCreate()
{
    const bool cancel = m_action == TBillBulkAction::Cancel;
    SetModuleCaption(cancel ? QStringLiteral("Cancelar Efectos") : QStringLiteral("Borrar Efectos Cancelados"));
    HasFinishPage = true;
    m_connection = new TfwConnection(this);
    m_connection->Open();
    // Created on the wizard's own connection, which is therefore opened first; the design and run
    // makers share it.
    m_bills = TfwDataComponent::Create<TdcEfectos>(this, kBulkBills, m_connection, SessionContext());
    DesignMaker()->Sources().Add(m_bills, kBulkBills);
    DesignMaker()->SetConnection(m_connection);
    RunMaker()->SetConnection(m_connection);
    // The view until the user designs one.
    if (DesignMaker()->Cols().Count() == 0) {
        for (const char *f :
            {"Numero", "Cartera", "Documento", "NumeroVto", "Cuenta", "Nombre", "FechaVto", "ImportePdte"})
            DesignMaker()->Cols().Add(kBulkBills, QString::fromLatin1(f));
        for (const char *f : {"Cartera", "Cuenta", "FechaVto"})
            DesignMaker()->Filters().Add(kBulkBills, QString::fromLatin1(f));
        DesignMaker()->Order().Add(kBulkBills, QStringLiteral("Numero"));
    }
    FinishOptions()
        ->Add(cancel ? QStringLiteral("Confirma Cancelación") : QStringLiteral("Confirma Borrado"), kConfirm,
            TfwInputField::vtBoolean)
        ->SetValue(false);
}

bool TkvBillBulkWizard::Confirmed() const
{
    // A missing option counts as not confirmed.
    const TfwInputField *field = FinishOptions()->FindField(kConfirm);
    return field && field->GetValue().toBool();
}

void TkvBillBulkWizard::SetConfirmed(bool on)
{
    if (TfwInputField *field = FinishOptions()->FindField(kConfirm))
        field->SetValue(on);
}

void TkvBillBulkWizard::UserValuesRestored()
{
    // Restored values could bring back a tick from an earlier use, and the next run would then
    // start without being confirmed anew.
    SetConfirmed(false);
}

void TkvBillBulkWizard::BuildQuery()
{
    // Pending bills are the ones that can be cancelled, settled ones those that can be deleted;
    // swapping the two would offer each action the other's bills.
    BuildBillSearch(*RunMaker(), *DesignMaker(), *m_bills,
        m_action == TBillBulkAction::Cancel ? TBillSearch::Pending : TBillSearch::Settled);
}

void TkvBillBulkWizard::ProcessSelected()
{
    if (!Confirmed())
        return;
    TfwQuery *rows = RunMaker()->GetQuery();
    QList<int> numbers;
    // The selection holds bookmarks as text, so each row is visited to read its number. The
    // numbers are collected before the run, which then no longer depends on the query's cursor.
    for (int i = 0; i < Selection()->Count(); ++i) {
        rows->GotoBookmark(dataset::Bookmark::fromText(Selection()->Items(i)));
        numbers << rows->FieldByName(QStringLiteral("Numero"))->AsInteger();
    }
    int count = 0;
    {
        // The inner block releases the status bar and the hourglass before the closing message
        // waits for the user. If the run raises, both are still released, and the message and the
        // page change are skipped.
        TfwHourglass hourglass;
        TBillBulkProcess process(BillBulkPhaseText(m_action), int(numbers.size()));
        TfwModuleStatusBar::Instance().ShowStatus(BillBulkPhaseText(m_action));
        const TBillBulkAction action = m_action;
        count = RunBillBulk(*m_bills, CurrentCompany, numbers, m_action, [action](int number) {
            TfwModuleStatusBar &bar = TfwModuleStatusBar::Instance();
            bar.ShowStatus(BillBulkTaskText(action, number));
            bar.SetProcessTask(BillBulkTaskText(action, number));
            bar.StepProgress();
        });
    }
    ShowInformation(BillBulkDoneText(m_action, count));
    // The rows on show were searched before the run and may no longer meet the search, so the user
    // starts again from the filters.
    ShowFiltersPage();
}

void TkvBillBulkWizard::OpenBill()
{
    TfwQuery *rows = RunMaker()->GetQuery();
    if (!rows || !rows->Active() || rows->IsEmpty())
        return;
    // Bills of both sides share one result, and each side has its own card: Cartera 0 opens
    // TkvCA601, any other value TkvCA401.
    const int side = rows->FieldByName(QStringLiteral("Cartera"))->AsInteger();
    OpenModuleWindow(side != 0 ? QStringLiteral("TkvCA401") : QStringLiteral("TkvCA601"),
        rows->FieldByName(QStringLiteral("Numero"))->AsInteger());
}

} // namespace talvo
