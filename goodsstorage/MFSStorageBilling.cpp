/*
 * Bills stored goods and lists their storage periods. Bill sorts the chosen period keys by
 * customer and hands each customer's run to billCustomer, which creates the note and then, key by
 * key, moves m_periods to the record, lets addPeriod write its lines from that record and stores
 * the note number in it. The note, the periods and the products work on one connection, so a
 * single transaction can cover a customer's note and marks. The pending query and the report share
 * their joins and their expression for the days.
 */
#include "goodsstorage/MFSStorageBilling.h"

#include <QVariantList>
#include <algorithm>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "goodsstorage/MFSOrderCreation.h"
#include "goodsstorage/dmMFS.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatFloat.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/kvAlbaranVenta.h"

namespace talvo::goodsstorage {

QString MFSPeriodProductText(const QString &nombre, const QString &partida, Currency unidades, const QString &envase)
{
    // The format rounds the units to a whole number: 1200 units of Harina, batch L1, in SACO read
    // "Harina - L1 - 1,200 SACO" where the thousands separator is a comma.
    return nombre + QStringLiteral(" - ") + partida + QStringLiteral(" - ")
        + FormatFloat(QStringLiteral("#,##0"), unidades.toDouble()) + QLatin1Char(' ') + envase;
}

QString MFSPeriodDatesText(const QDateTime &desde, const QDateTime &hasta)
{
    // The whole date-time is compared, so two different times on one day still print as a range.
    if (desde == hasta)
        return FormatDateTime(QString(), desde);
    return FormatDateTime(QString(), desde) + QStringLiteral("..") + FormatDateTime(QString(), hasta);
}

QString MFSPeriodPriceText(Currency cantidad, double dias, double precio)
{
    // With point decimals, 1500 kilos for 30 days at 0.002 read "1,500.0 Kg. x 30 d. x 0.002"; the
    // kilos keep at least one decimal.
    return FormatFloat(QStringLiteral("#,##0.0#######"), cantidad.toDouble()) + QStringLiteral(" Kg. x ")
        + FormatFloat(QStringLiteral("#,##0.##"), dias) + QStringLiteral(" d. x ")
        + FormatFloat(QStringLiteral("#,##0.########"), precio);
}

namespace {

// These names also stand written out in the NULL filter and in kMFSPeriodDaysExpression, so a
// change here has to reach those SQL texts too.
const QString kBillPeriods = QStringLiteral("MFSHistoricoPermanencia");
const QString kBillProducts = QStringLiteral("MFSProductos");
const QString kBillCustomers = QStringLiteral("Clientes");

// The joins of the periods to their storage products and customers.
void joinPeriodSources(TfwQueryMaker &maker)
{
    // Left joins keep a period whose product or customer record is gone; an inner join would drop
    // it from the billing unnoticed.
    maker.Joins().Add(kBillPeriods, QStringLiteral("Producto"), kBillProducts, QStringLiteral("Codigo"), jtLeft);
    maker.Joins().Add(kBillPeriods, QStringLiteral("Cliente"), kBillCustomers, QStringLiteral("Codigo"), jtLeft);
}

} // namespace

void MFSBuildPendingPeriodsQuery(TfwQueryMaker &design, TfwQueryMaker &run)
{
    MFSStartRunFromDesign(design, run);
    // Only periods not billed, whatever the user's filters say.
    // A note number left empty counts as billed: only NULL is pending
    // (the filter word "NULO" would take an empty text as well).
    TfwQueryFilter *pending = run.Filters().Add(QString(), QString());
    pending->Raw = true;
    pending->Expression = QStringLiteral("MFSHistoricoPermanencia.Albaran IS NULL");
    // Bill groups by customer, so the column must be there even if the design left it out; the
    // test avoids adding it twice.
    if (!run.Cols().Find(kBillPeriods, QStringLiteral("Cliente")))
        run.Cols().Add(kBillPeriods, QStringLiteral("Cliente"));
    joinPeriodSources(run);
    // DATEDIFF counts the midnights crossed and takes no grace days off: 1 to 11 March gives 10,
    // where the stored Dias with 3 grace days is 7.
    run.Cols().AddExpression(
        QStringLiteral("Dias"), kMFSPeriodDaysExpression, QStringLiteral("Días"), FilterFieldType::Integer);
    // The same six columns, in the same order, form the table's primary key and the lookup in
    // billCustomer.
    for (const char *key : {"Cliente", "Almacen", "Producto", "Partida", "Envase", "DesdeFecha"})
        run.KeyCols().Add(kBillPeriods, QLatin1String(key));
    run.PrepareQuery(false);
    run.Open();
}

void TDSMFSListaAlbaranes::CreateFields()
{
    Numero = AddStringField(QStringLiteral("Numero"), 15);
    Numero->setDisplayLabel(QStringLiteral("Núm. Albarán"));
    NombreCliente = AddStringField(QStringLiteral("NombreCliente"), 50);
    NombreCliente->setDisplayLabel(QStringLiteral("Nombre Cliente"));
}

void TDSMFSListaAlbaranes::Fill(const QList<TMFSBilledNote> &notes)
{
    TfwMemoryDataSet *ds = DataSet();
    if (!ds->Active())
        ds->Open();
    ds->EmptyTable();
    for (const TMFSBilledNote &note : notes) {
        ds->Append();
        // Cut to the sizes declared in CreateFields, 15 here and 50 for the name.
        Numero->setAsString(note.Numero.left(15));
        NombreCliente->setAsString(note.NombreCliente.left(50));
        ds->Post();
    }
    ds->First();
}

int TDSMFSListaAlbaranes::Count() const
{
    dataset::DataSet *ds = DataSet();
    return ds && ds->Active() ? ds->RecordCount() : 0;
}

TpuMFSFacturarPermanencias::TpuMFSFacturarPermanencias(
    QObject *owner, TfwConnection *connection, const sales::TSalesDocumentEnvironment &environment)
    : QObject(owner)
    , m_connection(connection)
{
    const TfwContext context {.Company = environment.Company};
    m_note = new sales::TpuAlbaranVenta(this, connection, environment);
    m_periods = TfwDataComponent::Create<TdcMFSHistoricoPermanencia>(this, QString(), connection, context);
    m_products = TfwDataComponent::Create<TdcMFSProductos>(this, QString(), connection, context);
}

TpuMFSFacturarPermanencias::~TpuMFSFacturarPermanencias() = default;

void TpuMFSFacturarPermanencias::Bill(const QList<TMFSPeriodKey> &periods, int serie, const QDate &fecha)
{
    m_notes.clear();
    QList<TMFSPeriodKey> sorted = periods;
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const TMFSPeriodKey &a, const TMFSPeriodKey &b) { return a.Cliente < b.Cliente; });
    for (qsizetype from = 0; from < sorted.size();) {
        qsizetype to = from;
        // The first comparison is of an element with itself, so each run holds at least one key
        // and the outer loop moves on. Customers 7, 3, 7 sort to 3, 7, 7 and give runs of one and
        // two keys, hence two notes.
        while (to < sorted.size() && sorted[to].Cliente == sorted[from].Cliente)
            ++to;
        billCustomer(sorted.mid(from, to - from), serie, fecha);
        from = to;
    }
}

void TpuMFSFacturarPermanencias::billCustomer(const QList<TMFSPeriodKey> &periods, int serie, const QDate &fecha)
{
    TfwTransaction transaction(*m_connection);
    sales::TdcAlbaranesVentasCab *cab = m_note->CreateHeader(serie, periods.first().Cliente, fecha, false);
    cab->LibreClave2->setAsString(kMFSStorageNoteMark);
    cab->Post();
    m_note->AddTextLine(kMFSStorageNoteTitle);
    const TMFSBilledNote note {cab->Numero->AsString(), cab->VenNombre->AsString()};
    for (const TMFSPeriodKey &key : periods) {
        // The values follow the order of the primary key. The record found here stays current for
        // addPeriod and for the mark below.
        m_periods->SelectByPKOrRaise(
            QVariantList {key.Cliente, key.Almacen, key.Producto, key.Partida, key.Envase, key.DesdeFecha});
        addPeriod();
        m_periods->Edit();
        // Once this is stored the column is no longer NULL, and the pending query passes the
        // period over.
        m_periods->Albaran->setAsString(note.Numero);
        m_periods->Post();
    }
    transaction.Commit();
    // Added after the commit, so a customer whose billing failed does not show up in Notes().
    m_notes.append(note);
}

void TpuMFSFacturarPermanencias::addPeriod()
{
    // A product that is not found does not stop the billing; its line then starts with " - ".
    const QString nombre
        = m_products->SelectByPK(m_periods->Producto->AsString()) ? m_products->Nombre->AsString() : QString();
    m_note->AddTextLine(QString());
    m_note->AddTextLine(MFSPeriodProductText(
        nombre, m_periods->Partida->AsString(), m_periods->Unidades->AsCurrency(), m_periods->Envase->AsString()));
    m_note->AddTextLine(MFSPeriodDatesText(m_periods->DesdeFecha->AsDateTime(), m_periods->HastaFecha->AsDateTime()));
    const Currency one = Currency::fromInt(1);
    // The amount stored in the period is passed on as it is, beside quantities of one. Kilos, days
    // and price appear just in the description and are not multiplied again.
    m_note
        ->AddLine(QString(), {}, {}, {},
            MFSPeriodPriceText(
                m_periods->Cantidad->AsCurrency(), m_periods->Dias->AsFloat(), m_periods->Precio->AsFloat()),
            {}, one, one, one, m_periods->Importe->AsCurrency(), Currency(), Currency(), Currency(), {})
        ->Post();
}

// ---- the listing

namespace kvMF083 {

TqrReport::TqrReport(const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    auto *connection = new TfwConnection(this);
    connection->Open();
    auto *periods = TfwDataComponent::Create<TdcMFSHistoricoPermanencia>(this, kBillPeriods, connection, context);
    GetSources().Add(periods);
    GetSources().Add(TfwDataComponent::Create<TdcClientes>(this, kBillCustomers, connection, context));
    GetSources().Add(TfwDataComponent::Create<TdcMFSProductos>(this, kBillProducts, connection, context));
    GetKeyCols().AssignKeyFields(periods);
    // DoDrillDown reads the key values by position, so this order must match the one it uses to
    // build the lot.
    for (const char *f : {"Cliente", "Producto", "Partida", "Envase"})
        DrillDownColumns()->Add(kBillPeriods, QLatin1String(f));
    ExpressionColumns()->AddExpression(
        QStringLiteral("Dias"), kMFSPeriodDaysExpression, QStringLiteral("Días"), FilterFieldType::Integer);
    Options()
        ->Add(QStringLiteral("Solo Totales"), QStringLiteral("SoloTotales"), TfwInputField::vtBoolean)
        ->SetValue(false);
    for (const char *f :
        {"Cliente", "Producto", "Partida", "Envase", "DesdeFecha", "HastaFecha", "Cantidad", "Importe", "Albaran"})
        DesignColumns()->Add(QLatin1String(f), kBillPeriods);
}

void TqrReport::DoSetupQuery(TfwQueryMaker *maker)
{
    joinPeriodSources(*maker);
}

void TqrReport::DoBeforeGenerate(reports::TLineReport *)
{
    const TfwInputField *f = Options()->FindField(QStringLiteral("SoloTotales"));
    SetTotalsOnly(f && f->GetValue().toBool());
}

void TqrReport::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    if (band)
        return;
    // A key with fewer than four values cannot name a lot, and without a handler there is nothing
    // to open.
    const QVariantList values = KeyValues(key);
    if (values.size() < 4 || !OnOpenHistory)
        return;
    OnOpenHistory({values.at(0).toInt(), values.at(1).toString(), values.at(2).toString(), values.at(3).toString(),
        Currency(), Currency()});
}

} // namespace kvMF083

} // namespace talvo::goodsstorage
