/*
 * Runs the shop exchange node by node for the synchronisation, import, export and order reception
 * choices. Each chosen node gets a new job from its maker; runNode passes it to RunYlosStep, which
 * ties the job's messages to the view, renews both connections and calls the operation inside the
 * transactions its kind asks for. An exception ends the whole run: earlier nodes stay committed,
 * the open transactions of the failing one are rolled back and later ones do not start. Orders
 * differ, as their job arrives ready made and keeps its own transactions.
 */
#include "ecommerce/ylosWindowRuns.h"

#include <QScopeGuard>

#include "ecommerce/YlosConnection.h"
#include "ecommerce/ylosImportarStocks.h"
#include "ecommerce/ylosSyncArticulo.h"
#include "ecommerce/ylosSyncClientes.h"
#include "ecommerce/ylosSyncFamilias.h"
#include "ecommerce/ylosSyncMaestros.h"
#include "ecommerce/ylosSyncPedidos.h"
#include "ecommerce/ylosSyncStocks.h"
#include "ecommerce/ylosSyncTarifasEspeciales.h"
#include "framework/data/fwDB.h"
#include "framework/util/fwException.h"
#include "framework/util/fwUtilsDates.h"

namespace talvo::ecommerce {

namespace {

const QString kConnecting = QStringLiteral("Conectando con ylos...");

template<class Job> TylosJobMaker maker()
{
    // No Qt owner is given, so the unique_ptr alone frees the job.
    return [](const TylosSyncSetup &setup) -> std::unique_ptr<TylosSyncBase> {
        return std::make_unique<Job>(nullptr, setup);
    };
}

// The job of a node, made on the window's connection; a node whose job is
// not in this program stops the run with its name.
std::unique_ptr<TylosSyncBase> makeJob(const TylosJobMaker &make, const TylosSyncSetup &setup, const QString &node)
{
    // An empty std::function tests false, so a maker left unset in TylosWindowJobs ends here with
    // a readable message instead of std::bad_function_call.
    if (!make)
        throw EfwException(QStringLiteral("La sincronización de %1 no está disponible").arg(node));
    return make(setup);
}

// The program's transaction of one step: begun when made, rolled back
// unless committed.
void inTransactions(TylosSyncBase &job, TylosStepKind kind, const std::function<void()> &run)
{
    // Import opens the program's transaction only, Export the shop's only and Synchronise both.
    const bool shop = kind != TylosStepKind::Import;
    const bool program = kind != TylosStepKind::Export;
    if (shop)
        job.Platform().StartTransaction();
    try {
        if (program)
            job.Program().BeginTrans();
    } catch (...) {
        job.Platform().Rollback();
        throw;
    }
    try {
        run();
        // The shop commits first: if that fails, the program's transaction is still open and the
        // catch below undoes it. The order matters because a committed side can no longer be
        // rolled back.
        if (shop)
            job.Platform().Commit();
        if (program)
            job.Program().CommitTrans();
    } catch (...) {
        // Both are tried: a lost shop leaves the program's still to undo.
        if (shop && job.Platform().InTransaction()) {
            // A failed rollback is swallowed so that it neither skips the program's rollback nor
            // replaces the error rethrown at the end.
            try {
                job.Platform().Rollback();
            } catch (...) {
            }
        }
        if (program && job.Program().InTransaction()) {
            try {
                job.Program().RollbackTrans();
            } catch (...) {
            }
        }
        throw;
    }
}

// One node of a window: its job made, run as one step and freed.
void runNode(const TylosJobMaker &make, const QString &phase, TylosStepKind kind, bool interactive,
    const TylosSyncSetup &setup, const TylosRunView &view, const std::function<void(TylosSyncBase &)> &operation)
{
    // Made before the step opens, so a missing job raises without a beginStep. It is freed when
    // this function returns or throws, together with its callbacks that refer to the view.
    std::unique_ptr<TylosSyncBase> job = makeJob(make, setup, phase);
    job->Interactive = interactive;
    if (view.ask)
        view.ask(*job);
    RunYlosStep(*job, kind, phase, view, operation);
}

// The stock publication: the shop's transaction only.
void publishStocks(const TylosWindowJobs &jobs, const TylosSyncSetup &setup, const TylosRunView &view)
{
    runNode(
        jobs.stocks, QStringLiteral("Stocks"), TylosStepKind::Export, false, setup, view, [&view](TylosSyncBase &job) {
            if (view.task)
                view.task(QStringLiteral("Enviando stocks"));
            job.SendChanges(2, QDateTime());
        });
}

} // namespace

// Holds makers, not jobs: nothing is built until a node runs, and each run of a node builds its
// own job. The stocks entry publishes to the shop, while importarStocks is the one RunYlosImport
// uses.
TylosWindowJobs DefaultYlosWindowJobs()
{
    TylosWindowJobs jobs;
    jobs.familias = maker<TylosSyncFamilias>();
    jobs.subfamilias = maker<TylosSyncSubFamilias>();
    jobs.productos = maker<TylosSyncArticulo>();
    jobs.clientes = maker<TylosSyncClientes>();
    jobs.fabricantes = maker<TylosSyncFabricantes>();
    jobs.formasPago = maker<TylosSyncFormasPago>();
    jobs.paises = maker<TylosSyncPaises>();
    jobs.stocks = maker<TylosSyncStocks>();
    jobs.importarStocks = maker<TylosImportarStocks>();
    jobs.tarifasEspeciales = maker<TylosSyncTarifasEspeciales>();
    return jobs;
}

void RunYlosStep(TylosSyncBase &job, TylosStepKind kind, const QString &phase, const TylosRunView &view,
    const std::function<void(TylosSyncBase &job)> &operation)
{
    if (view.beginStep)
        view.beginStep(phase, kConnecting);
    // Closes the step on every way out from here, also when a reconnection or the operation
    // throws.
    const auto close = qScopeGuard([&view] {
        if (view.endStep)
            view.endStep();
    });
    // Set before the reconnection, so that whatever the job reports from there on reaches the
    // view. Each view callback is optional and tested before its call.
    job.OnProgress = [&view](TylosSyncBase &, const QString &text, int count) {
        if (view.task)
            view.task(text);
        if (view.beginBar)
            view.beginBar(count);
    };
    job.OnStatus = [&view](TylosSyncBase &, const QString &text, bool step) {
        if (step && view.stepBar)
            view.stepBar();
        if (view.status)
            view.status(text);
    };
    job.OnLog = [&view](TylosSyncBase &, const QString &text, bool error) {
        if (view.log)
            view.log(text, error ? 1 : 0);
    };
    // Renewed before the transactions begin, because a transaction belongs to its connection and
    // would be lost by reconnecting inside it.
    job.ReconnectPlatform();
    job.ReopenProgramConnection();
    inTransactions(job, kind, [&] { operation(job); });
}

// With ydBoth the sending runs first. Under RunYlosStep both halves share the step's transactions,
// so an error while receiving also undoes what was sent. ydNo matches neither test and does
// nothing.
void RunYlosDirection(TylosSyncBase &job, int direction)
{
    if (direction == ydBoth || direction == ydSend)
        job.SendChanges(2, QDateTime());
    if (direction == ydBoth || direction == ydReceive)
        job.ReceiveChanges(2, QDateTime());
}

void RunYlosSynchronisation(
    const TylosSyncChoices &choices, const TylosSyncSetup &setup, const TylosWindowJobs &jobs, const TylosRunView &view)
{
    const auto sync = [&](const TylosJobMaker &make, const QString &phase, int direction) {
        // Left before makeJob, so a node that is not chosen needs no maker.
        if (direction == ydNo)
            return;
        runNode(make, phase, TylosStepKind::Synchronise, choices.confirmar, setup, view,
            [direction](TylosSyncBase &job) { RunYlosDirection(job, direction); });
    };
    // One choice drives both category nodes, but each is a step with its own transactions: if the
    // subfamilies fail, the families stay committed and products and customers do not run.
    sync(jobs.familias, QStringLiteral("Categorias (Familias)"), choices.categorias);
    sync(jobs.subfamilias, QStringLiteral("Subcategorias (Subfamilias)"), choices.categorias);
    sync(jobs.productos, QStringLiteral("Productos"), choices.productos);
    sync(jobs.clientes, QStringLiteral("Clientes"), choices.clientes);
}

void RunYlosImport(const TylosImportChoices &choices, const TylosSyncSetup &setup, const TylosWindowJobs &jobs,
    const TylosRunView &view)
{
    const auto import = [&](bool on, const TylosJobMaker &make, const QString &phase) {
        if (on)
            runNode(
                make, phase, TylosStepKind::Import, false, setup, view, [](TylosSyncBase &job) { job.ReceiveAll(); });
    };
    import(choices.categorias, jobs.familias, QStringLiteral("Categorias (Familias)"));
    import(choices.categorias, jobs.subfamilias, QStringLiteral("Subcategorias (Subfamilias)"));
    import(choices.fabricantes, jobs.fabricantes, QStringLiteral("Fabricantes"));
    import(choices.productos, jobs.productos, QStringLiteral("Productos"));
    import(choices.formasPago, jobs.formasPago, QStringLiteral("Formas de Pago"));
    import(choices.clientes, jobs.clientes, QStringLiteral("Clientes"));
    import(choices.stocks, jobs.importarStocks, QStringLiteral("Importando Stocks"));
    import(choices.paises, jobs.paises, QStringLiteral("Paises"));
}

void RunYlosExport(const TylosExportChoices &choices, const TylosSyncSetup &setup, const TylosWindowJobs &jobs,
    const TylosRunView &view)
{
    const auto send = [&](bool on, const TylosJobMaker &make, const QString &phase) {
        if (on)
            runNode(make, phase, TylosStepKind::Export, false, setup, view, [](TylosSyncBase &job) { job.SendAll(); });
    };
    send(choices.categorias, jobs.familias, QStringLiteral("Categorias"));
    send(choices.categorias, jobs.subfamilias, QStringLiteral("Subcategorias"));
    send(choices.productos, jobs.productos, QStringLiteral("Productos"));
    send(choices.clientes, jobs.clientes, QStringLiteral("Clientes"));
    send(choices.tarifas, jobs.tarifasEspeciales, kYlosSpecialTariffs);
    // Unlike the nodes above, this one runs SendChanges, the call that TylosSyncStocks implements.
    if (choices.stocksEspeciales)
        publishStocks(jobs, setup, view);
}

QString YlosReceptionRefusal(const TylosReceptionChoices &choices)
{
    if (choices.desdeFecha.trimmed().isEmpty())
        return QStringLiteral("Debe Indicar una Fecha de Inicio");
    // Any direction but ydNo satisfies this: stocks with products on ydReceive are accepted.
    if (choices.stocks && choices.productos == ydNo)
        return QStringLiteral("Es necesario seleccionar la sincronización de Productos si desea el envio de stocks");
    return {};
}

QDateTime RunYlosReception(TylosSyncPedidos &orders, const TylosReceptionChoices &choices, const TylosSyncSetup &setup,
    const TylosWindowJobs &jobs, const TylosRunView &view)
{
    const QString refusal = YlosReceptionRefusal(choices);
    if (!refusal.isEmpty())
        throw EfwException(refusal);
    const QDateTime since = ParseUserDate(choices.desdeFecha.trimmed());

    // Orders: each one is its own transaction inside the job.
    QDateTime received;
    {
        // The inner block ends the order step before the next runNode opens its own; otherwise the
        // steps would be nested.
        if (view.beginStep)
            view.beginStep(QString(), QString());
        const auto close = qScopeGuard([&view] {
            if (view.endStep)
                view.endStep();
        });
        // Texts go one level higher than in RunYlosStep: progress to phase and status to task.
        orders.OnProgress = [&view](TylosSyncBase &, const QString &text, int count) {
            if (view.phase)
                view.phase(text);
            if (view.beginBar)
                view.beginBar(count);
        };
        orders.OnStatus = [&view](TylosSyncBase &, const QString &text, bool step) {
            if (view.task)
                view.task(text);
            if (step && view.stepBar)
                view.stepBar();
        };
        orders.OnLog = [&view](TylosSyncBase &, const QString &text, bool error) {
            if (view.log)
                view.log(text, error ? 1 : 0);
        };
        // There is no inTransactions here: one transaction around ReceiveOrders would tie all the
        // orders together, and a late failure could undo those already received.
        orders.ReconnectPlatform();
        received = orders.ReceiveOrders(since);
    }

    if (choices.productos != ydNo) {
        runNode(jobs.productos, QStringLiteral("Productos"), TylosStepKind::Synchronise, false, setup, view,
            [&choices](TylosSyncBase &job) { RunYlosDirection(job, choices.productos); });
    }
    if (choices.stocks)
        publishStocks(jobs, setup, view);
    if (choices.clientes != ydNo) {
        runNode(jobs.clientes, QStringLiteral("Clientes"), TylosStepKind::Synchronise, false, setup, view,
            [&choices](TylosSyncBase &job) { RunYlosDirection(job, choices.clientes); });
    }
    // Reached only when the later nodes succeed. If one throws, the caller gets no date although
    // the orders are stored; a run repeated from the old date meets them again and passes over
    // those whose number exists.
    return received;
}

} // namespace talvo::ecommerce
