/*
 * Connects the synchronisation jobs to the desktop session: it builds their setup from the open
 * company, answers their questions with message boxes and shows a run's progress and incidences in
 * windows. The product push is registered as a factory, so a new job is built for a push with the
 * settings of that moment. A window run fills a TylosRunView with callbacks for the jobs, and
 * Finish or ShowCollected then hands the incidence list over to a modal window.
 */
#include "ecommerce/ui/ylosSyncWindows.h"

#include "ecommerce/ylosSyncArticulo.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwIncidencesForm.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "masterdata/MasterDataServices.h"
#include "masterdata/ProductECommerce.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::ecommerce {

TylosSyncSetup SessionSyncSetup(TYlosConnection *platform, TfwConnection *program)
{
    return {.platform = platform,
        .program = program,
        .context = SessionContext(),
        .settings = YlosLinkSettingsOf(kvRegistroEmpresaActiva())};
}

TylosAnswer ConfirmOverwriteInWindow(const QString &question)
{
    switch (MessageDialog(question, mtConfirmation, MsgButtons({mbYes, mbNo, mbCancel, mbNoToAll, mbYesToAll}), 0)) {
    case mrYes:
        return TylosAnswer::Yes;
    case mrNo:
        return TylosAnswer::No;
    case mrNoToAll:
        return TylosAnswer::NoToAll;
    case mrYesToAll:
        return TylosAnswer::YesToAll;
    default:
        return TylosAnswer::Cancel;
    }
}

void AskInWindows(TylosSyncBase &job)
{
    job.OnConfirm = ConfirmOverwriteInWindow;
    job.Ask = WindowAsk();
}

void RegisterYlosProductLink()
{
    TProductECommerceLink link = MasterDataServices::Get(&TMasterDataServices::productECommerceLink);
    // Read again at each call, so a changed setting takes effect without registering the link
    // anew.
    link.onLineProductos = [] { return YlosLinkSettingsOf(kvRegistroEmpresaActiva()).OnLineProductos; };
    link.createJob = [](TfwConnection *connection, bool interactive) -> std::unique_ptr<TProductECommerceJob> {
        // The job gets no QObject owner because the returned pointer alone is to delete it.
        auto job = std::make_unique<TylosSyncArticulo>(nullptr, SessionSyncSetup(nullptr, connection));
        job->Interactive = interactive;
        AskInWindows(*job);
        job->ReconnectPlatform();
        return job;
    };
    RegisterProductECommerceLink(std::move(link));
}

TylosWindowRun::TylosWindowRun(bool statusInMainBar)
{
    m_incidences = CreateModuleOfClass<TkvIncidencias>(QStringLiteral("TkvIncidencias"), m_incidences);
    TfwModuleStatusBar &bar = TfwModuleStatusBar::Instance();
    // Capturing the local reference binds to the status bar object itself, so the callbacks remain
    // usable after the constructor returns.
    m_view.beginStep = [&bar](const QString &phase, const QString &task) {
        bar.BeginProcess();
        bar.SetProcessPhase(phase);
        bar.SetProcessTask(task);
    };
    m_view.endStep = [&bar] { bar.EndProcess(); };
    m_view.phase = [&bar](const QString &text) { bar.SetProcessPhase(text); };
    m_view.task = [&bar](const QString &text) { bar.SetProcessTask(text); };
    m_view.beginBar = [&bar](int count) { bar.BeginProgress(count); };
    m_view.stepBar = [&bar] { bar.StepProgress(); };
    if (statusInMainBar)
        m_view.status = [&bar](const QString &text) { bar.ShowStatus(text); };
    // The callback holds its own guarded pointer instead of `this`; rows logged after the list is
    // gone are dropped.
    QPointer<TkvIncidencias> incidences = m_incidences;
    m_view.log = [incidences](const QString &text, int kind) {
        if (incidences)
            incidences->AddIncidence(text, kind);
    };
    m_view.ask = [](TylosSyncBase &job) { AskInWindows(job); };
}

TylosWindowRun::~TylosWindowRun()
{
    // Null once showList has handed the list over, so only a list that was not shown is freed
    // here.
    if (m_incidences)
        m_incidences->Free();
}

void TylosWindowRun::Finish(const QString &message)
{
    if (!m_incidences || !m_incidences->HasIncidences()) {
        ShowInformation(message);
        return;
    }
    // The walk stops on the first error row, else past the last row.
    m_incidences->HasIncidenceOfKind(1);
    showList();
}

void TylosWindowRun::ShowCollected()
{
    if (m_incidences && m_incidences->HasIncidences())
        showList();
}

void TylosWindowRun::showList()
{
    // The member is cleared before the modal call so that the destructor cannot free the list
    // again. Incidences() returns null from here on, and a later ShowCollected does nothing.
    TkvIncidencias *incidences = m_incidences;
    m_incidences = nullptr;
    ShowModuleModalOwned(incidences);
}

} // namespace talvo::ecommerce
