/*
 * Lists the assets with amortisation pending and posts entries for the ticked ones. The design
 * maker holds the columns, filters and order; BuildQuery copies them into the run maker and adds
 * the pending condition. ProcessSelected turns the ticked rows into codes, passes them to
 * m_process, and on a commit shows the entries and closes the window. Both makers and the process
 * share one connection.
 */
#include "accounting/ui/kvLDG516A.h"

#include "accounting/AssetAmortisation.h"
#include "accounting/AssetCard.h"
#include "accounting/dmLDGCentros.h"
#include "accounting/ui/kvLDGResultadoAsientos.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {
// Serves as component name, source alias and prefix of columns, filters and order, which must
// agree for the fields to be found.
const QString kAmortiseAssets = QStringLiteral("LDGInmovilizado");
} // namespace

TkvLDG516A::TkvLDG516A(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQueryWizard(owner, embedded, master)
{
}

TkvLDG516A::~TkvLDG516A() = default;

void TkvLDG516A::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Amortizar"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_assets = TfwDataComponent::Create<TdcLDGInmovilizado>(this, kAmortiseAssets, m_connection, SessionContext());
    TfwQueryMaker *design = DesignMaker();
    design->Sources().Add(m_assets, kAmortiseAssets);
    design->SetConnection(m_connection);
    RunMaker()->SetConnection(m_connection);
    // The defaults are added when the design has no columns yet, so an existing design is kept
    // whole, filters and order included.
    if (design->Cols().Count() == 0) {
        for (const char *f : {"Codigo", "Nombre", "FechaCompra", "ValorCompra", "ValorPendiente", "UltimaFechaAmort"})
            design->Cols().Add(kAmortiseAssets, QLatin1String(f));
        for (const char *f : {"Codigo", "Nombre", "Categoria", "FechaCompra"})
            design->Filters().Add(kAmortiseAssets, QLatin1String(f));
        design->Order().Add(kAmortiseAssets, QStringLiteral("Codigo"));
    }
    m_process = new TLDGAmortizacionInmovilizado(this, m_connection, SessionContext());
    m_process->Ask = WindowAsk();
    // The process reports through these callbacks and needs no knowledge of the status bar. They
    // capture nothing, as the bar is reached through its Instance.
    m_process->Progress.Begin = [](int total, const QString &phase) {
        TfwModuleStatusBar &bar = TfwModuleStatusBar::Instance();
        bar.BeginProcess();
        bar.SetProcessPhase(phase);
        bar.BeginProgress(total);
    };
    m_process->Progress.Step = [] { TfwModuleStatusBar::Instance().StepProgress(); };
    m_process->Progress.Task = [](const QString &task) { TfwModuleStatusBar::Instance().SetProcessTask(task); };
    m_process->Progress.End = [] { TfwModuleStatusBar::Instance().EndProcess(); };
}

void TkvLDG516A::BuildQuery()
{
    TfwQueryMaker *run = RunMaker();
    // The run maker is emptied before it is refilled, otherwise a second run would add sources,
    // filters and columns to those of the first.
    run->Close();
    run->Clear();
    for (const auto &s : DesignMaker()->Sources())
        run->Sources().Add(s->DataComponent, s->Alias);
    run->Filters().AddCopiesOf(DesignMaker()->Filters());
    // This filter names no source or field; its raw expression carries the whole condition, in
    // addition to the filters copied from the design.
    TfwQueryFilter *pending = run->Filters().Add(QString(), QString());
    pending->Raw = true;
    pending->Expression = PendingAssetCondition();
    run->Cols().AddFieldsOf(DesignMaker()->Cols());
    // SelectedCodes and ShowDetail read Codigo by name, so it is added even when the design leaves
    // it out.
    if (!run->Cols().Find(kAmortiseAssets, QStringLiteral("Codigo")))
        run->Cols().Add(kAmortiseAssets, QStringLiteral("Codigo"));
    run->Order().AddCopiesOf(DesignMaker()->Order());
    run->KeyCols().AssignKeyFields(m_assets);
    run->Prepare();
    run->Open();
}

QList<int> TkvLDG516A::SelectedCodes()
{
    QList<int> codes;
    TfwQuery *q = RunMaker()->GetQuery();
    if (!q || !q->Active())
        return codes;
    for (int i = 0; i < Selection()->Count(); ++i) {
        // Reading a code moves the query's cursor, which stays on the last ticked row afterwards.
        // Ticking asset 7 and then 3, if the selection list keeps that order, gives {7, 3}.
        q->GotoBookmark(dataset::Bookmark::fromText(Selection()->Items(i)));
        codes << q->FieldByName(QStringLiteral("Codigo"))->AsInteger();
    }
    return codes;
}

void TkvLDG516A::ProcessSelected()
{
    const QList<int> codes = SelectedCodes();
    TfwStatusText status {QString()};
    bool committed = false;
    {
        // The inner block ends the hourglass before the result window opens.
        TfwHourglass hourglass;
        committed = m_process->Run(codes);
    }
    // Without a commit the window stays open and no entries are shown.
    if (!committed)
        return;
    ShowPostedEntries(m_process->Entries());
    CloseModule();
}

void TkvLDG516A::ShowDetail()
{
    TfwQuery *q = RunMaker()->GetQuery();
    if (!q || !q->Active() || q->IsEmpty())
        return;
    // The code travels as a plain integer, one of the key forms the card's LoadData accepts.
    OpenModuleWindow(QStringLiteral("TkvLDG516"), q->FieldByName(QStringLiteral("Codigo"))->AsInteger());
}

void RegisterAssetAmortisationWindow()
{
    RegisterModuleClass<TkvLDG516A>(
        QStringLiteral("TkvLDG516A"), {TfwModuleAccess::Catalogue, QStringLiteral("LDG516A"), QString()});
}

} // namespace talvo
