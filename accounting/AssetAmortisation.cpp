/*
 * Posts the first pending amortisation period of each given asset inside one transaction and lists
 * the entries written. Run clears the list, passes the question callback on and brackets the work
 * with the progress calls; postAll loads each asset, has its schedule calculated and gives the
 * current period to the entry writer. A run that fails or is stopped empties the list again, so it
 * never shows entries that were undone.
 */
#include "accounting/AssetAmortisation.h"

#include "accounting/PostedEntries.h"
#include "accounting/dmLDGCentros.h"
#include "accounting/kvLDGAsientoInmovilizado.h"
#include "accounting/kvLDGCuadroAmortizacion.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/data/fwMemData.h"
#include "platform/core/MessageError.h"

namespace talvo {

TLDGAmortizacionInmovilizado::TLDGAmortizacionInmovilizado(
    QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
{
    m_assets = TfwDataComponent::Create<TdcLDGInmovilizado>(
        this, QStringLiteral("AmortizarInmovilizado"), connection, context);
    m_schedule = new TLDGCuadroAmortizacion(this);
    m_entry = new TAsientoInmovilizado(this, connection);
    m_entries = CreatePostedEntriesList(this);
}

TLDGAmortizacionInmovilizado::~TLDGAmortizacionInmovilizado() = default;

bool TLDGAmortizacionInmovilizado::Run(const QList<int> &codes)
{
    m_entries->EmptyTable();
    if (codes.isEmpty())
        return false;
    // Ask is a public member that may be set after construction, so it is handed on at the start
    // of the run and not in the constructor.
    m_schedule->Ask = Ask;
    m_entry->Ask = Ask;
    if (Progress.Begin)
        Progress.Begin(int(codes.size()), QStringLiteral("Amortizando"));
    bool committed = false;
    try {
        committed = postAll(codes);
    } catch (...) {
        if (Progress.End)
            Progress.End();
        // Rows added before the failure describe entries that went with the transaction.
        m_entries->EmptyTable();
        throw;
    }
    if (Progress.End)
        Progress.End();
    if (!committed)
        m_entries->EmptyTable();
    return committed;
}

bool TLDGAmortizacionInmovilizado::postAll(const QList<int> &codes)
{
    // One unit: an entry that fails, or a closed year answered "No", undoes
    // every entry and asset change of the run.
    TfwTransaction transaction(*m_connection);
    for (const int code : codes) {
        if (Progress.Step)
            Progress.Step();
        if (!m_assets->SelectByPK(code))
            continue;
        if (Progress.Task)
            Progress.Task(QStringLiteral("Inmovilizado: ") + QString::number(code));
        m_schedule->Calculate(*m_assets);
        if (m_schedule->IsEmpty())
            continue;
        m_schedule->GoToFirstPending();
        // Every period posted: the batch does not post the last one again
        // (the card asks before a repetition; a batch has no one to ask).
        if (!m_schedule->CurrentPendiente())
            continue;
        // Both are taken before the entry is created: the date serves the entry and its list row,
        // the name the list row and the error message.
        const QDate date = m_schedule->CurrentFecha();
        const QString name = m_assets->Nombre->AsString();
        bool written = false;
        try {
            written = m_entry->CreateEntry(
                *m_assets, m_schedule->CurrentCuota(), m_schedule->CurrentValorPendiente(), date);
        } catch (const EAbort &) {
            // Stops without a message. Leaving before Commit also drops the earlier assets: with
            // codes 3, 5 and 8 and a stop at 5, the entry of 3 is undone and 8 is not tried.
            return false;
        } catch (const std::exception &) {
            Tell(Ask,
                QStringLiteral("Error creando el asiento de: ") + QString::number(code) + QStringLiteral(" - ") + name,
                TfwRuleLook::Information);
            return false;
        }
        if (!written)
            return false;
        AddPostedEntry(
            *m_entries, m_entry->Empresa(), m_entry->Ejercicio(), m_entry->Numero(), date.startOfDay(), name);
    }
    // Also reached when every asset was passed over, so Run can return true with an empty list.
    transaction.Commit();
    return true;
}

} // namespace talvo
