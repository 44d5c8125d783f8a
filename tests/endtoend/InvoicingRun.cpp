/*
 * Drives the batch invoicing process without its window: RunInvoicing configures the process,
 * feeds it delivery notes through one hook, reports each finished item through another, and copies
 * the incidence texts once Execute returns. ForUser prepares the session such a run takes.
 */
#include "tests/endtoend/InvoicingRun.h"

#include "sales/kvFacturarVentas.h"

namespace talvo::endtoend {

QStringList InvoicingOutcome::errors() const
{
    QStringList out;
    for (const QString &text : incidences)
        if (!text.isEmpty() && text != QLatin1String("Proceso Abortado!"))
            out << text;
    return out;
}

TfwSessionValues ForUser(int user)
{
    TfwSessionValues values = Session().Snapshot();
    values.CurrentUserId = user;
    return values;
}

InvoicingOutcome RunInvoicing(const FxInvoicingRun &run)
{
    InvoicingOutcome outcome;
    kvFacturarVentas::TpuFacturar process(
        run.session, TfwContext {.Company = run.session.CurrentCompany, .User = run.session.CurrentUserId});
    process.ShowIncidencesAtEnd = false;
    process.FechaFactura = run.date;
    process.Context.FiscalYear = 2024;
    process.Registro.AutoContabilizarFacturasVentas = true;
    process.Contabilizar = true;
    process.NumbersAtCommit = true;
    qsizetype next = 0;
    int made = 0;
    // The hooks hold references to next, made and run, so these must outlive Execute.
    process.OnNextItem = [&next, &run](TfwProcessUnit *sender, bool &done) {
        // With two notes, the first two calls hand over notes 0 and 1 and the third sets done; an
        // empty list is done at once.
        done = next == run.notes.size();
        if (!done)
            static_cast<kvFacturarVentas::TpuFacturar *>(sender)->Albaranes = {run.notes.at(next++)};
    };
    process.OnItemProcessed = [&made, &run](TfwProcessUnit *) {
        ++made;
        if (run.afterInvoice)
            run.afterInvoice(made);
    };
    outcome.committed = process.Execute(false);
    for (int i = 0; i < process.Incidences()->Count(); ++i)
        outcome.incidences << process.Incidences()->Items(i)->Text;
    return outcome;
}

} // namespace talvo::endtoend
