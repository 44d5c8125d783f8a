/*
 * Keeps a lot's storage periods consistent while they are edited by hand, through handlers the
 * constructor hangs on the data set and its fields. OpenHistory stores the lot and selects its
 * periods; a new record then takes its defaults from m_lot, so the lot has to be set before
 * anything is appended. Setting the product fetches price and grace, grace or dates change the
 * days, and days, quantity or price change the amount. Before an edit or delete, guardChange looks
 * at the period's delivery note and may stop the action.
 */
#include "goodsstorage/MFSStoragePeriods.h"

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "goodsstorage/dmMFS.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/dmAlbaranesVentas.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::goodsstorage {

namespace {

using dataset::DataSetEvent;

// The owner's handler of a data-set event, before any already there.
void hook(dataset::DataSet *ds, DataSetEvent event, const std::function<void()> &step)
{
    // The handler found here is kept and called after the step. When the step throws, as
    // guardChange can, the earlier handler does not run at all.
    const dataset::DataSet::EventHandler previous = ds->event(event);
    ds->setEvent(event, [previous, step](dataset::DataSet &d) {
        step();
        if (previous)
            previous(d);
    });
}

void onChange(dataset::Field *field, const std::function<void()> &step)
{
    // The other way round from hook: the handler already on the field runs first, then the step.
    const auto previous = field->OnChange;
    field->OnChange = [previous, step](dataset::Field &f) {
        if (previous)
            previous(f);
        step();
    };
}

} // namespace

TMFSStoragePeriods::TMFSStoragePeriods(QObject *owner, const TfwContext &context, TfwConnection *connection)
    : QObject(owner)
    , m_context(context)
{
    m_periods = TfwDataComponent::Create<TdcMFSHistoricoPermanencia>(
        this, QStringLiteral("MFSHistoricoPermanencia"), connection, context);
    m_products = TfwDataComponent::Create<TdcMFSProductos>(this, QStringLiteral("MFSProductos"), connection, context);
    m_tariffs = TfwDataComponent::Create<TdcMFSTarifasPermanencia>(
        this, QStringLiteral("MFSTarifasPermanencia"), connection, context);
    m_notes = TfwDataComponent::Create<sales::TdcAlbaranesVentasCab>(
        this, QStringLiteral("AlbaranesVentasCab"), connection, context);

    dataset::DataSet *ds = m_periods->DataSet();
    // Must be read before the insert, while the new record is not yet in the set. Empty means the
    // lot has no period so far, which is what entitles it to grace days.
    hook(ds, DataSetEvent::BeforeInsert, [this] { m_firstPeriod = m_periods->IsEmpty(); });
    hook(ds, DataSetEvent::BeforeEdit, [this] { guardChange(); });
    hook(ds, DataSetEvent::BeforeDelete, [this] { guardChange(); });
    const auto previousNew = m_periods->OnNewRecord;
    m_periods->OnNewRecord = [this, previousNew](TfwDataComponent &dc) {
        if (previousNew)
            previousNew(dc);
        newPeriodDefaults();
    };
    onChange(m_periods->Producto, [this] { followProduct(); });
    for (dataset::Field *f :
        {static_cast<dataset::Field *>(m_periods->DesdeFecha), static_cast<dataset::Field *>(m_periods->HastaFecha),
            static_cast<dataset::Field *>(m_periods->DiasCarencia)})
        onChange(f, [this] { m_periods->CalcDias(); });
    // CalcDias writes Dias, so a changed date arrives here as well and the amount follows without
    // a call of its own.
    for (dataset::Field *f : {static_cast<dataset::Field *>(m_periods->Cantidad),
             static_cast<dataset::Field *>(m_periods->Precio), static_cast<dataset::Field *>(m_periods->Dias)})
        onChange(f, [this] {
            // Its own change of the amount does not come back here.
            if (m_amountBusy)
                return;
            m_amountBusy = true;
            // The flag has to be cleared on an error too; left at true, later changes of quantity,
            // price or days would no longer update the amount.
            try {
                m_periods->CalcImporte();
            } catch (...) {
                m_amountBusy = false;
                throw;
            }
            m_amountBusy = false;
        });
}

void TMFSStoragePeriods::OpenHistory(const TMFSLot &lot)
{
    m_lot = lot;
    m_periods->SelectWhere(QStringList {QStringLiteral("Cliente"), QStringLiteral("Producto"),
                               QStringLiteral("Partida"), QStringLiteral("Envase")},
        0, QStringLiteral("DesdeFecha"), QVariantList {lot.Cliente, lot.Producto, lot.Partida, lot.Envase},
        QStringList {QStringLiteral("="), QStringLiteral("="), QStringLiteral("="), QStringLiteral("=")});
    m_periods->Last();
}

void TMFSStoragePeriods::AddPeriod(const TMFSLot &lot, const QDateTime &desdeFecha, const QDate &today)
{
    OpenHistory(lot);
    // Appending fires newPeriodDefaults, so lot, price and grace are in place before the dates
    // below. With both dates set, 1 to 11 March and 3 grace days leave 7 days.
    m_periods->DataSet()->Append();
    m_periods->DesdeFecha->setAsDateTime(desdeFecha);
    m_periods->HastaFecha->setAsDateTime(QDateTime(today, QTime(0, 0)));
}

void TMFSStoragePeriods::newPeriodDefaults()
{
    m_periods->Cliente->setAsInteger(m_lot.Cliente);
    m_periods->Partida->setAsString(m_lot.Partida);
    m_periods->Envase->setAsString(m_lot.Envase);
    m_periods->Unidades->setAsCurrency(m_lot.Unidades);
    m_periods->Cantidad->setAsCurrency(m_lot.Cantidad);
    const TCompanySettings company = CompanySettings(*m_periods);
    m_periods->Almacen->setAsString(company ? company->AlmacenCentral : QString());
    // Last: its change reads the price and grace.
    m_periods->Producto->setAsString(m_lot.Producto);
}

void TMFSStoragePeriods::followProduct()
{
    // Price and grace stay 0 when a link is missing on the way from product to attribute to
    // tariff, so figures of an earlier product do not linger.
    double precio = 0;
    int carencia = 0;
    const QString producto = m_periods->Producto->AsString();
    if (!producto.isEmpty() && m_products->SelectByPK(producto) && !m_products->IsEmpty()) {
        const QString atributo = m_products->Atributo->AsString();
        if (!atributo.isEmpty() && m_tariffs->SelectByPK(atributo) && !m_tariffs->IsEmpty()) {
            precio = m_tariffs->Precio->AsFloat();
            carencia = m_tariffs->Carencia->AsInteger();
        }
    }
    m_periods->Precio->setAsFloat(precio);
    // With a tariff grace of 5, the lot's first period gets 5 and later ones get 0.
    m_periods->DiasCarencia->setAsInteger(m_firstPeriod ? carencia : 0);
}

TfwRuleNotes TMFSStoragePeriods::ChangeNotes()
{
    TfwRuleNotes notes;
    const QString albaran = m_periods->Albaran->AsString().trimmed();
    if (albaran.isEmpty())
        return notes;
    // Estado 2 or more refuses the change. A lower state, or a note number with no record behind
    // it, falls through to the question.
    if (m_notes->SelectByPK(albaran) && !m_notes->IsEmpty() && m_notes->Estado->AsInteger() > 1) {
        notes.Refuse(QString::fromUtf8(kMFSBilledPeriodText));
        return notes;
    }
    notes.Confirm(QStringLiteral("Esta línea ya sido asignado al albarán: ") + albaran
            + QStringLiteral("\r\n\r\n¿Confirma que desea continuar?\r\nEn el caso de continuar no olvide modificar si "
                             "és necesario también el albarán: ")
            + albaran + QStringLiteral("."),
        2);
    return notes;
}

void TMFSStoragePeriods::guardChange()
{
    const TfwRuleNotes notes = ChangeNotes();
    // A refusal comes before the question, so the user is not asked about a change that cannot go
    // ahead.
    if (notes.Refused())
        RaiseStop(notes.RefusalText());
    if (!AskNotes(Ask, notes))
        Abort();
}

} // namespace talvo::goodsstorage
