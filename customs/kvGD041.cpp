/*
 * Bills the handling and storage of containers in two stages: billing lines are written from the
 * container's tariff, and delivery notes are then built from those lines. Storage is charged on
 * the stock present, movements and inspections on their own record; each line found without a note
 * and with an amount becomes a note line, and the note's number is written back on it. The methods
 * share dataset components and their current rows, so a container is selected before anything
 * reads it and a helper may move a cursor its caller used. Problems found while billing are
 * gathered as incidences, and the methods that own a transaction commit only when there are none.
 * Storage has to be billed before the movement that ends its period.
 */
#include "customs/kvGD041.h"

#include <QVariantList>

#include "customs/dmGDA.h"
#include "customs/qmGDA.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "framework/forms/core/fwUserStore.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/core/Currency.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatFloat.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "sales/SalesEditor.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/kvAlbaranVenta.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::customs {

namespace {

// LoadParametrosAlbaran and StoreParametrosAlbaran share these keys; changing one leaves the value
// already stored under the old key unread, and the default takes its place.
const QString kSerie = QStringLiteral("Serie");
const QString kGrupoCEE = QStringLiteral("GrupoContableCEE");
const QString kGrupoExtra = QStringLiteral("GrupoContableExtraComunitario");
// These two values are saved in VinculoOrigen, the first on the note's header and the second on
// its amount lines, so renumbering them would break the tie with notes already stored.
constexpr int kVinculoContenedor = 3;
constexpr int kVinculoLineaContenedor = 4;

// Just the two zones tested here are named in the note's text; for the others the suffix is empty
// and the detail ends at the price.
QString zoneSuffix(int zona)
{
    if (zona == kGDARefrigerado || zona == kGDATempControlada)
        return QStringLiteral(" (") + GDAZonaTexts().at(zona) + QLatin1Char(')');
    return QString();
}

// A movement's date for the billing: its day, an empty one the earliest.
QDate dayOf(const dataset::Field *field)
{
    // Year 1 lies before any real billing day, so an undated movement that is not billed counts as
    // pending in BillStorage and stops the storage billing.
    return field->IsNull() ? QDate(1, 1, 1) : field->AsDateTime().date();
}

// Billing lines carry days without a time: 10 March 17:45 is stored as 10 March 00:00.
QDateTime dayStart(const QDateTime &moment)
{
    return QDateTime(moment.date(), QTime(0, 0));
}

} // namespace

// The defaults of TParametrosAlbaran double as the fallback of each read, so a company that has
// never saved its settings gets those values.
TParametrosAlbaran LoadParametrosAlbaran(TfwConnection &connection)
{
    TfwModuleUserStore store(&connection.ADOConnection(), kGD041ModuleId, TfwModuleUserStore::CommonUser);
    store.Load();
    TParametrosAlbaran p;
    p.Serie = store.ReadInteger(kSerie, p.Serie);
    p.GrupoContableCEE = store.ReadString(kGrupoCEE, p.GrupoContableCEE);
    p.GrupoContableExtraComunitario = store.ReadString(kGrupoExtra, p.GrupoContableExtraComunitario);
    return p;
}

// A TpuFacturacion that has already created notes goes on using the settings it read at that time;
// values stored here reach the ones that load afterwards.
void StoreParametrosAlbaran(TfwConnection &connection, const TParametrosAlbaran &parametros)
{
    TfwModuleUserStore store(&connection.ADOConnection(), kGD041ModuleId, TfwModuleUserStore::CommonUser);
    store.Load();
    store.WriteInteger(kSerie, parametros.Serie);
    store.WriteStringOrRaise(kGrupoCEE, parametros.GrupoContableCEE);
    store.WriteStringOrRaise(kGrupoExtra, parametros.GrupoContableExtraComunitario);
}

// Days show up to two decimals and the price up to eight, so a small daily price is not rounded
// away in the text. With dias 10 and precio 2 the end reads ": 10 d. x 2 €", followed by the zone
// if it has a suffix.
QString GDADetalleDiasText(
    const QString &descripcion, const QDateTime &desde, const QDateTime &hasta, double dias, double precio, int zona)
{
    return QStringLiteral(" - ") + descripcion + QLatin1Char(' ') + FormatDateTime(QString(), desde)
        + QStringLiteral("..") + FormatDateTime(QString(), hasta) + QStringLiteral(": ")
        + FormatFloat(QStringLiteral("#,##0.##"), dias) + QStringLiteral(" d. x ")
        + FormatFloat(QStringLiteral("#,##0.########"), precio) + QStringLiteral(" €") + zoneSuffix(zona);
}

// The shorter form, for lines not charged by day: one date, and neither days nor price.
QString GDADetalleText(const QString &descripcion, const QDateTime &fecha)
{
    return QStringLiteral(" - ") + descripcion + QLatin1Char(' ') + FormatDateTime(QString(), fecha);
}

// With precio 0.25, bultos 40 and dias 10 the result is 0.25 by movement, 10 by package and 100 by
// package and day. Any other calculo also falls into the default branch, which is why BillMovement
// works out kGDACalculoOtros itself. The result is rounded half to even at four decimals.
double GDAImporte(int calculo, double precio, double bultos, double dias)
{
    double importe = 0;
    switch (calculo) {
    case kGDAPorMovimiento:
        importe = precio;
        break;
    case kGDAPorBulto:
        importe = precio * bultos;
        break;
    default:
        importe = precio * bultos * dias;
        break;
    }
    return Currency::fromDouble(importe).roundHalfEven(4).toDouble();
}

void TDSAlbaranesAlquiler::CreateFields()
{
    Serie = AddSmallintField(QStringLiteral("Serie"));
    Serie->setDisplayLabel(QStringLiteral("Serie"));
    Numero = AddStringField(QStringLiteral("Numero"), 15);
    Numero->setDisplayLabel(QStringLiteral("Número Albarán"));
    NombreCliente = AddStringField(QStringLiteral("NombreCliente"), 50);
    NombreCliente->setDisplayLabel(QStringLiteral("Nombre Cliente"));
}

// Replaces whatever the list held, so it can be called again on an open dataset, and leaves the
// cursor on the first note. Texts are cut to the field sizes given in CreateFields, 15 and 50
// characters.
void TDSAlbaranesAlquiler::Fill(const QList<TGDAAlbaranGenerado> &notes)
{
    TfwMemoryDataSet *ds = DataSet();
    if (!ds->Active())
        ds->Open();
    ds->EmptyTable();
    for (const TGDAAlbaranGenerado &note : notes) {
        ds->Append();
        Serie->setAsInteger(note.Serie);
        Numero->setAsString(note.Numero.left(15));
        NombreCliente->setAsString(note.NombreCliente.left(50));
        ds->Post();
    }
    ds->First();
}

TpuFacturacion::TpuFacturacion(QObject *owner, TfwConnection *connection, const TfwContext &context, TfwAsk ask)
    : QObject(owner)
    , m_connection(connection)
    , m_context(context)
    , m_ask(std::move(ask))
    , m_incidences(std::make_unique<TfwIncidenceCollection>())
{
    m_containers = TfwDataComponent::Create<TdcGDAContenedores>(this, QString(), connection, context);
    m_movements = TfwDataComponent::Create<TdcGDAMovimientos>(this, QString(), connection, context);
    // A second cursor on the movements: BillStorage looks up the first entry with it and
    // InvoiceMovement the linked transfer, without moving m_movements off its row.
    m_otherMovements = TfwDataComponent::Create<TdcGDAMovimientos>(this, QString(), connection, context);
    m_lines = TfwDataComponent::Create<TdcGDAFacturacion>(this, QString(), connection, context);
    m_tariffs = TfwDataComponent::Create<TdcGDATarifas>(this, QString(), connection, context);
    m_tariffLines = TfwDataComponent::Create<TdcGDATarifasLin>(this, QString(), connection, context);
    m_inspections = TfwDataComponent::Create<TdcGDAInspecciones>(this, QString(), connection, context);
    m_stock = new TqpStockContenedorPorProducto(this, connection, context);
}

TpuFacturacion::~TpuFacturacion() = default;

// The dataset is created once and refilled from m_result at each call, so whoever holds the
// pointer from an earlier call sees its rows change.
TDSAlbaranesAlquiler *TpuFacturacion::ResultList()
{
    if (!m_resultList)
        m_resultList = TfwMemoryDataComponent::Create<TDSAlbaranesAlquiler>(this, QStringLiteral("DSResultado"));
    m_resultList->Fill(m_result);
    return m_resultList;
}

// The container's number and plate come from the current row of m_containers, so selectContainer
// must have run for the container concerned. Nothing is raised: work goes on, and the owner of the
// transaction checks the count before committing.
void TpuFacturacion::addIncidence(const QString &message)
{
    m_incidences->Add(QStringLiteral("Expediente: ") + m_containers->Numero->AsString()
            + QStringLiteral(" - Matricula: ") + m_containers->Matricula->AsString() + QStringLiteral(" - ") + message,
        ikError);
}

void TpuFacturacion::selectContainer(int numero)
{
    m_containers->SelectByPKOrRaise(numero);
}

// Reads the current container, so it follows selectContainer. The number is put straight before
// the message, which is why the callers' texts begin with a colon. BillStorage does not make this
// check itself.
void TpuFacturacion::requireInDeposit(const QString &message)
{
    if (m_containers->Estado->AsInteger() != kGDAEnDeposito)
        RaiseStop(m_containers->Numero->AsString() + message);
}

// One more than the container's highest Linea, or 1 when it has no lines: after 7 comes 8. It
// reselects m_lines, so it must not be called while those rows are being walked; the callers ask
// once and then count up on their own.
int TpuFacturacion::nextLinea(int numero)
{
    m_lines->SelectWhere(QStringLiteral("Numero"), 1, QStringLiteral("Linea DESC"), numero, QStringLiteral("="));
    m_lines->First();
    return m_lines->Eof() ? 1 : m_lines->Linea->AsInteger() + 1;
}

// Writes the storage lines from the end of the last billed period up to fecha and returns how
// many. A lineaMovimiento of 0 bills the container's present stock, another value the stock held
// before that movement. It opens no transaction: InvoiceMovement and RunStorage own it and drop
// the lines if an incidence was added. A result of 0 means either an incidence or nothing to
// charge.
int TpuFacturacion::BillStorage(int numero, int lineaMovimiento, const QDateTime &fecha)
{
    selectContainer(numero);
    const QDate billingDay = fecha.date();
    QDateTime stockMoment;
    bool movementFound = false;
    QString almacen;
    m_movements->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Linea"), numero, QStringLiteral("="));
    for (m_movements->First(); !m_movements->Eof(); m_movements->Next()) {
        const QDate day = dayOf(m_movements->Fecha);
        // Without a movement the warehouse is that of the last movement in Linea order. This
        // stands before the date test, so movements after the billing day count too.
        if (lineaMovimiento == 0)
            almacen = m_movements->Almacen->AsString();
        if (day > billingDay)
            continue;
        // Just the days before the billing day block; an unbilled movement of the same day passes,
        // and that lets the movement being invoiced through. With a later fecha that movement
        // would block itself, and with an earlier one it would not be found below, so
        // InvoiceMovement needs a fecha on the movement's own day.
        if (day < billingDay && m_movements->Facturado->AsInteger() == 0) {
            addIncidence(QStringLiteral("No es posible facturar el almacenaje porque tiene movimientos pendientes de "
                                        "facturar con fecha anterior o igual a la fecha de facturación"));
            return 0;
        }
        // The full moment is kept, not just the day, because the stock is later read as it was
        // before this movement, and several may share a day.
        if (lineaMovimiento != 0 && m_movements->Linea->AsInteger() == lineaMovimiento) {
            stockMoment = m_movements->Fecha->AsDateTime();
            movementFound = true;
        }
    }
    if (lineaMovimiento != 0) {
        // The loop above ended past the last row, so the movement is selected again before its
        // warehouse is read.
        if (!m_movements->SelectByPK(QVariantList {numero, lineaMovimiento})) {
            addIncidence(
                QStringLiteral("No es posible facturar el almacenaje porque el movimiento a facturar no existe"));
            return 0;
        }
        almacen = m_movements->Almacen->AsString();
        if (!movementFound)
            addIncidence(QStringLiteral("No es posible facturar el almacenaje porque no se ha encontrado la línea del "
                                        "movimiento a facturar"));
    }

    // The period starts where the last storage line ended, else at the
    // first deposit entry.
    QDateTime start;
    // Because one period's end is the next one's start, no day is charged twice: with storage
    // billed to 10 March, a billing on 15 March charges 5 days.
    if (m_lines->SelectWhere(QStringList {QStringLiteral("Numero"), QStringLiteral("Motivo")}, 1,
            QStringLiteral("HastaFechaDeposito DESC"), QVariantList {numero, int(kGDAMotivoDeposito)},
            QStringList {QStringLiteral("="), QStringLiteral("=")})) {
        m_lines->First();
        if (!m_lines->Eof())
            start = m_lines->HastaFechaDeposito->AsDateTime();
    }
    if (!start.isValid()) {
        // Entries from the owner in date order; those without a date are passed over and the first
        // dated one starts the period.
        m_otherMovements->SelectWhere(
            QStringList {QStringLiteral("Numero"), QStringLiteral("Tipo"), QStringLiteral("OrigenDestino")}, 0,
            QStringLiteral("Fecha"), QVariantList {numero, int(kGDAEntrada), int(kGDAPropietario)},
            QStringList {QStringLiteral("="), QStringLiteral("="), QStringLiteral("=")});
        for (m_otherMovements->First(); !m_otherMovements->Eof(); m_otherMovements->Next()) {
            if (!m_otherMovements->Fecha->IsNull()) {
                start = m_otherMovements->Fecha->AsDateTime();
                break;
            }
        }
    }
    // A container with no dated entry is not an error: it gives no lines and no incidence, so the
    // rest of a storage run goes on.
    if (!start.isValid())
        return 0;
    // The starting day itself is not counted: 1 to 11 March is 10 days. Billing again on the same
    // day gives 0 and adds nothing, and a fecha before the last billed end is ignored likewise.
    const qint64 dias = start.date().daysTo(billingDay);
    if (dias <= 0)
        return 0;

    const QString tarifa = m_containers->Tarifa->AsString();
    m_tariffs->SelectByPKOrRaise(tarifa);
    m_tariffLines->SelectWhere(QStringList {QStringLiteral("Codigo"), QStringLiteral("Motivo")}, 0,
        QStringLiteral("Linea"), QVariantList {tarifa, int(kGDAMotivoDeposito)},
        QStringList {QStringLiteral("="), QStringLiteral("=")});
    m_tariffLines->First();
    // A tariff without storage lines is an incidence here, so it undoes the whole operation,
    // whereas BillMovement merely tells the user.
    if (m_tariffLines->Eof()) {
        addIncidence(QStringLiteral("No hay nada a facturar por Almacenaje en la Tarifa ") + tarifa);
        return 0;
    }

    // The days up to a movement belong to the goods that were there before it, so the movement's
    // own packages must not change the quantity charged.
    if (stockMoment.isValid())
        m_stock->OpenBefore(numero, stockMoment);
    else
        m_stock->Open(numero);
    // Taken after the search for the period, which also uses m_lines, and before the first append.
    int linea = nextLinea(numero);
    int count = 0;
    const auto stock = [this](TqpStockContenedorPorProducto::Column c) { return m_stock->Field(c); };
    TfwQuery *query = m_stock->Query();
    for (query->First(); !query->Eof(); query->Next()) {
        const int zona = stock(TqpStockContenedorPorProducto::Zona)->AsInteger();
        const double bultos = stock(TqpStockContenedorPorProducto::Bultos)->AsFloat();
        // Each stock row is charged with each storage line of the tariff, at the price for the
        // row's zone: 3 stock rows and 2 tariff lines give 6 billing lines.
        for (m_tariffLines->First(); !m_tariffLines->Eof(); m_tariffLines->Next()) {
            const int calculo = m_tariffLines->Calculo->AsInteger();
            const double precio = m_tariffLines->PrecioZona(zona);
            m_lines->OpenAndAppend();
            m_lines->Numero->setAsInteger(numero);
            m_lines->Linea->setAsInteger(linea++);
            m_lines->Producto->setAsString(stock(TqpStockContenedorPorProducto::Producto)->AsString());
            m_lines->ProductoNombre->setAsString(stock(TqpStockContenedorPorProducto::ProductoNombre)->AsString());
            m_lines->Tarifa->setAsString(tarifa);
            m_lines->Descripcion->setAsString(m_tariffLines->Descripcion->AsString());
            m_lines->Fecha->setAsDateTime(dayStart(fecha));
            m_lines->DesdeFechaDeposito->setAsDateTime(dayStart(start));
            // The next storage billing starts from this date, so it must be the same day that dias
            // was counted to.
            m_lines->HastaFechaDeposito->setAsDateTime(dayStart(fecha));
            m_lines->Calculo->setAsInteger(calculo);
            m_lines->Motivo->setAsInteger(kGDAMotivoDeposito);
            m_lines->Zona->setAsInteger(zona);
            m_lines->Envase->setAsString(stock(TqpStockContenedorPorProducto::Envase)->AsString());
            m_lines->Bultos->setAsFloat(bultos);
            m_lines->Unidades->setAsFloat(stock(TqpStockContenedorPorProducto::Unidades)->AsFloat());
            m_lines->Cantidad->setAsFloat(stock(TqpStockContenedorPorProducto::Cantidad)->AsFloat());
            m_lines->Dias->setAsFloat(double(dias));
            m_lines->Precio->setAsFloat(precio);
            m_lines->Importe->setAsCurrency(Currency::fromDouble(GDAImporte(calculo, precio, bultos, double(dias))));
            m_lines->Almacen->setAsString(almacen);
            // Ties storage billed on account of a movement to that movement, so
            // UndoMovementInvoicing deletes it along with the movement's own lines; storage from a
            // run carries 0.
            m_lines->LineaMovimiento->setAsInteger(lineaMovimiento);
            m_lines->Post();
            ++count;
        }
    }
    return count;
}

// Charges the movement itself, one line for each tariff line of its motive, and returns how many.
// It neither tests nor sets Facturado and opens no transaction; InvoiceMovement does all three.
int TpuFacturacion::BillMovement(int numero, int linea, const QDateTime &fecha)
{
    selectContainer(numero);
    m_movements->SelectByPKOrRaise(QVariantList {numero, linea});
    const int origenDestino = m_movements->OrigenDestino->AsInteger();
    int motivo = kGDAMotivoEntrada;
    // A transfer is recognised first, whatever its Tipo; after that the direction and then kGDARPA
    // decide. An exit with OrigenDestino kGDARPA is therefore charged as kGDAMotivoSalidaRPA.
    if (origenDestino == kGDATraspaso)
        motivo = kGDAMotivoTraspaso;
    else if (m_movements->Tipo->AsInteger() == kGDASalida)
        motivo = origenDestino == kGDARPA ? kGDAMotivoSalidaRPA : kGDAMotivoSalida;
    else
        motivo = origenDestino == kGDARPA ? kGDAMotivoEntradaRPA : kGDAMotivoEntrada;

    const QString tarifa = m_containers->Tarifa->AsString();
    m_tariffs->SelectByPKOrRaise(tarifa);
    m_tariffLines->SelectWhere(QStringList {QStringLiteral("Codigo"), QStringLiteral("Motivo")}, 0,
        QStringLiteral("Linea"), QVariantList {tarifa, motivo}, QStringList {QStringLiteral("="), QStringLiteral("=")});
    m_tariffLines->First();
    // A message and not an incidence: InvoiceMovement still commits, keeps the storage lines and
    // marks the movement as billed.
    if (m_tariffLines->Eof()) {
        Tell(m_ask, QStringLiteral("No hay nada a facturar por este movimiento en la tarifa: ") + tarifa);
        return 0;
    }
    int next = nextLinea(numero);
    int count = 0;
    const int zona = m_movements->Zona->AsInteger();
    const double bultos = m_movements->Bultos->AsFloat();
    const double cantidad = m_movements->Cantidad->AsFloat();
    for (m_tariffLines->First(); !m_tariffLines->Eof(); m_tariffLines->Next()) {
        const int calculo = m_tariffLines->Calculo->AsInteger();
        const double precio = m_tariffLines->PrecioZona(zona);
        // A movement has no days: by package and day it bills nothing; a
        // line of its own kind bills the price by the quantity moved.
        double importe = 0;
        // With precio 1.5 and cantidad 200, kGDACalculoOtros gives 300. A line left at 0 is still
        // stored, but CreateDeliveryNotes makes no note line from it.
        if (calculo == kGDAPorMovimiento || calculo == kGDAPorBulto)
            importe = GDAImporte(calculo, precio, bultos, 0);
        else if (calculo == kGDACalculoOtros)
            importe = Currency::fromDouble(precio * cantidad).roundHalfEven(4).toDouble();
        m_lines->OpenAndAppend();
        m_lines->Numero->setAsInteger(numero);
        m_lines->Linea->setAsInteger(next++);
        m_lines->Producto->setAsString(m_movements->Producto->AsString());
        m_lines->ProductoNombre->setAsString(m_movements->ProductoNombre->AsString());
        m_lines->Zona->setAsInteger(zona);
        m_lines->Bultos->setAsFloat(bultos);
        m_lines->Envase->setAsString(m_movements->Envase->AsString());
        m_lines->Unidades->setAsFloat(m_movements->Unidades->AsFloat());
        m_lines->Cantidad->setAsFloat(cantidad);
        m_lines->Almacen->setAsString(m_movements->Almacen->AsString());
        m_lines->Tarifa->setAsString(tarifa);
        m_lines->Descripcion->setAsString(m_tariffLines->Descripcion->AsString());
        m_lines->Fecha->setAsDateTime(dayStart(fecha));
        m_lines->Calculo->setAsInteger(calculo);
        m_lines->Motivo->setAsInteger(motivo);
        m_lines->Dias->setAsFloat(0);
        m_lines->Precio->setAsFloat(precio);
        m_lines->Importe->setAsCurrency(Currency::fromDouble(importe));
        m_lines->LineaMovimiento->setAsInteger(linea);
        m_lines->Post();
        ++count;
    }
    return count;
}

// Bills the storage up to the movement, then the movement, and marks it, all in one transaction,
// so a movement is never left marked without its lines. The refusals come before the transaction
// opens and raise.
int TpuFacturacion::InvoiceMovement(int numero, int linea, const QDateTime &fecha)
{
    selectContainer(numero);
    requireInDeposit(QStringLiteral(": Expediente no esta en Deposito"));
    m_movements->SelectByPKOrRaise(QVariantList {numero, linea});
    if (m_movements->Facturado->AsInteger() != 0)
        RaiseStop(QStringLiteral("Este movimiento ya esta facturado"));
    if (m_movements->Fecha->IsNull())
        RaiseStop(
            QStringLiteral("Para poder facturar este movimiento debe primero llenar el campo Fecha del Movimiento"));
    if (m_movements->OrigenDestino->AsInteger() == kGDARPA && m_containers->Origen->AsInteger() == kGDAExtraComunitario
        && m_movements->FechaAutorizado->IsNull())
        RaiseStop(QStringLiteral("Para poder facturar este movimiento debe primero llenar el campo Fecha Autorizado"));
    // Incidences of an earlier operation would otherwise count in the test below and prevent the
    // commit.
    m_incidences->Clear();
    int storage = 0;
    {
        TfwTransaction transaction(*m_connection);
        storage = BillStorage(numero, linea, fecha);
        if (m_incidences->Count() == 0) {
            const int moved = BillMovement(numero, linea, fecha);
            // Edit works on the current row, so the movement is selected again after the helpers
            // have used the component.
            m_movements->SelectByPKOrRaise(QVariantList {numero, linea});
            m_movements->Edit();
            m_movements->Facturado->setAsInteger(1);
            m_movements->Post();
            const int linked = m_movements->TraspasoVinculado->AsInteger();
            // The other half of a transfer is marked as billed without lines of its own, so it is
            // not charged again nor left pending for later storage. A link of 0, one to the
            // movement itself or one to a missing movement is skipped.
            if (m_movements->OrigenDestino->AsInteger() == kGDATraspaso && linked != 0 && linked != linea
                && m_otherMovements->SelectByPK(QVariantList {numero, linked})) {
                m_otherMovements->Edit();
                m_otherMovements->Facturado->setAsInteger(1);
                m_otherMovements->Post();
            }
            transaction.Commit();
            return storage + moved;
        }
    } // rolled back
    ShowIncidences();
    return storage;
}

// Refuses when the container has any billing line dated after the movement's day, or when a line
// of this movement is already in a note. Later storage starts where these lines end, so removing
// them from under it would leave days unaccounted for.
bool TpuFacturacion::UndoMovementInvoicing(int numero, int linea)
{
    selectContainer(numero);
    m_movements->SelectByPKOrRaise(QVariantList {numero, linea});
    const QDateTime fecha = m_movements->Fecha->AsDateTime();
    bool later = false;
    bool inNote = false;
    m_lines->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Linea"), numero, QStringLiteral("="));
    for (m_lines->First(); !m_lines->Eof(); m_lines->Next()) {
        if (m_lines->Fecha->AsDate() > fecha.date())
            later = true;
        if (m_lines->LineaMovimiento->AsInteger() == linea && !m_lines->Albaran->AsString().isEmpty())
            inNote = true;
    }
    if (later)
        RaiseStop(QStringLiteral("No es posible retroceder la facturación porque hay líneas con fecha posterior de "
                                 "facturación. Borre primero las líneas posteriores de la facturación para poder "
                                 "retroceder la facturacíón"));
    if (inNote)
        RaiseStop(QStringLiteral("No es posible retroceder la facturación si ya se han creado los albaranes"));
    TfwTransaction transaction(*m_connection);
    // The selection takes both the storage and the movement's own lines. Once they are gone, the
    // next storage billing starts again from the previous period's end.
    m_lines->SelectWhere(QStringList {QStringLiteral("Numero"), QStringLiteral("LineaMovimiento")}, 0,
        QStringLiteral("Linea"), QVariantList {numero, linea}, QStringList {QStringLiteral("="), QStringLiteral("=")});
    m_lines->First();
    // No Next here: Delete leaves the cursor on the following row, and a Next would skip every
    // second line.
    while (!m_lines->Eof())
        m_lines->Delete();
    m_movements->Edit();
    m_movements->Facturado->setAsInteger(0);
    m_movements->Post();
    transaction.Commit();
    return true;
}

// The inspection is found by its own moment, inspeccion, while fecha is the date put on the lines.
// Lines and mark are committed together.
int TpuFacturacion::BillInspection(int numero, const QDateTime &fecha, const QDateTime &inspeccion)
{
    selectContainer(numero);
    requireInDeposit(QStringLiteral(": Expediente no esta en Deposito"));
    m_inspections->SelectByPKOrRaise(QVariantList {numero, inspeccion});
    if (m_inspections->Facturado->AsInteger() != 0)
        RaiseStop(QStringLiteral("Esta inspeccion ya esta facturada"));
    m_incidences->Clear();
    int count = 0;
    {
        TfwTransaction transaction(*m_connection);
        const QString tarifa = m_containers->Tarifa->AsString();
        m_tariffs->SelectByPKOrRaise(tarifa);
        m_tariffLines->SelectWhere(QStringList {QStringLiteral("Codigo"), QStringLiteral("Motivo")}, 0,
            QStringLiteral("Linea"), QVariantList {tarifa, int(kGDAMotivoInspeccion)},
            QStringList {QStringLiteral("="), QStringLiteral("=")});
        m_tariffLines->First();
        // After the message the loop finds no rows, yet the inspection is still marked as billed
        // and the result is 0.
        if (m_tariffLines->Eof())
            Tell(m_ask, QStringLiteral("No hay nada a facturar por inspeccion en la tarifa: ") + tarifa);
        int next = nextLinea(numero);
        for (m_tariffLines->First(); !m_tariffLines->Eof(); m_tariffLines->Next()) {
            // An inspection has no zone, packages or days, so the normal price is the whole amount
            // whatever the tariff line's Calculo, which is just copied.
            const double precio = m_tariffLines->PrecioNormal->AsFloat();
            m_lines->OpenAndAppend();
            m_lines->Numero->setAsInteger(numero);
            m_lines->Linea->setAsInteger(next++);
            m_lines->Tarifa->setAsString(tarifa);
            m_lines->Descripcion->setAsString(m_tariffLines->Descripcion->AsString());
            m_lines->Fecha->setAsDateTime(dayStart(fecha));
            m_lines->Calculo->setAsInteger(m_tariffLines->Calculo->AsInteger());
            m_lines->Motivo->setAsInteger(kGDAMotivoInspeccion);
            m_lines->Dias->setAsFloat(0);
            m_lines->LineaMovimiento->setAsInteger(0);
            m_lines->Precio->setAsFloat(precio);
            m_lines->Importe->setAsCurrency(Currency::fromDouble(precio).roundHalfEven(4));
            m_lines->Post();
            ++count;
        }
        if (m_incidences->Count() == 0) {
            m_inspections->Edit();
            m_inspections->Facturado->setAsInteger(1);
            m_inspections->Post();
            transaction.Commit();
        }
    } // rolled back unless committed
    if (m_incidences->Count() > 0) {
        ShowIncidences();
        return 0;
    }
    Tell(m_ask, QStringLiteral("Facturación Finalizada. Ahora debera crear los albaranes"), TfwRuleLook::Information);
    return count;
}

// Works on the note line just added, so it must directly follow AddTextLine; the line is reopened
// with Edit to receive the group.
void TpuFacturacion::stampGroup(const QString &grupo)
{
    sales::TdcAlbaranesVentasLin *lin = m_note->Lines();
    lin->Edit();
    lin->GrupoContable->setAsString(grupo);
    lin->Post();
}

// Adds the current row of m_lines to the container's note, which is created at the first call. It
// relies on m_noteNumber, m_lastProduct and m_productOpened, reset by CreateDeliveryNotes for each
// container, and must leave m_lines on its row because the caller is still walking it.
void TpuFacturacion::addToNote(const QDateTime &fecha)
{
    const QString grupo = m_containers->Origen->AsInteger() == kGDACEE ? m_params.GrupoContableCEE
                                                                       : m_params.GrupoContableExtraComunitario;
    if (m_noteNumber.isEmpty()) {
        sales::TdcAlbaranesVentasCab *cab
            = m_note->CreateHeader(m_params.Serie, m_containers->Cliente->AsInteger(), fecha.date(), false);
        cab->VinculoOrigen->setAsInteger(kVinculoContenedor);
        cab->VinculoDocumento->setAsString(m_containers->Numero->AsString());
        cab->Post();
        m_noteNumber = cab->Numero->AsString();
        // Recorded before the transaction is committed, so the callers that own one take the entry
        // out again if it fails.
        m_result.append({cab->Serie->AsInteger(), m_noteNumber, cab->VenNombre->AsString()});
        m_note->AddTextLine(QStringLiteral("Matricula: ") + m_containers->Matricula->AsString());
        stampGroup(grupo);
    }
    const QString producto = m_lines->Producto->AsString();
    // A product's name heads its lines, with a blank line between groups: products A, A, B give
    // title A, two details, a blank, title B and one detail. If the first line has no product it
    // gets no title, and a product after it starts with the blank.
    if (!m_productOpened ? !producto.isEmpty() : producto != m_lastProduct) {
        if (m_productOpened)
            m_note->AddTextLine(QString());
        m_note->AddTextLine(m_lines->ProductoNombre->AsString());
        stampGroup(grupo);
    }
    m_productOpened = true;
    m_lastProduct = producto;

    const int calculo = m_lines->Calculo->AsInteger();
    const double bultos = m_lines->Bultos->AsFloat();
    const Currency importe = m_lines->Importe->AsCurrency();
    const QString text = calculo == kGDAPorBultoYDia
        ? GDADetalleDiasText(m_lines->Descripcion->AsString(), m_lines->DesdeFechaDeposito->AsDateTime(),
            m_lines->HastaFechaDeposito->AsDateTime(), m_lines->Dias->AsFloat(), m_lines->Precio->AsFloat(),
            m_lines->Zona->AsInteger())
        : GDADetalleText(m_lines->Descripcion->AsString(), m_lines->Fecha->AsDateTime());
    // By default the note shows 1 at the full amount. By package, with or without days, the price
    // is the amount divided by the packages: 100 for 40 packages gives 40 x 2.5, where 2.5 already
    // includes the days. kGDACalculoOtros keeps its own quantity and price.
    Currency cantidad = Currency::fromInt(1);
    Currency precio = importe;
    if (calculo == kGDAPorBulto || calculo == kGDAPorBultoYDia) {
        cantidad = Currency::fromDouble(bultos);
        precio = bultos != 0 ? Currency::fromDouble(importe.toDouble() / bultos) : Currency();
    } else if (calculo == kGDACalculoOtros) {
        cantidad = m_lines->Cantidad->AsCurrency();
        precio = Currency::fromDouble(m_lines->Precio->AsFloat());
    }
    sales::TdcAlbaranesVentasLin *lin = m_note->AddLine(
        QString(), {}, {}, {}, text, {}, cantidad, cantidad, cantidad, precio, Currency(), Currency(), Currency(), {});
    // The line is still being edited after AddLine, so group and link are set without Edit and
    // saved by the single Post that follows the recalculation.
    lin->GrupoContable->setAsString(grupo);
    lin->VinculoOrigen->setAsInteger(kVinculoLineaContenedor);
    m_note->RecalculateLine();
    lin->Post();
}

// Gathers the container's lines that have no note yet, from whatever operation, into one new note.
// It opens no transaction, so a caller needs its own, as CreateDeliveryNotesInTransaction and
// RunStorage have, to keep note and marks together.
void TpuFacturacion::CreateDeliveryNotes(int numero, const QDateTime &fecha)
{
    if (!m_paramsLoaded) {
        m_params = LoadParametrosAlbaran(*m_connection);
        m_paramsLoaded = true;
    }
    if (!m_note) {
        const sales::TSalesDocumentEnvironment environment = sales::TSalesDocumentEnvironment::OfSession(
            m_context.Company, *CompanySettings(*m_connection, m_context));
        m_note = new sales::TpuAlbaranVenta(this, m_connection, environment);
    }
    selectContainer(numero);
    requireInDeposit(QStringLiteral(": este expediente no esta en deposito"));
    // Without this reset the lines of the next container would go into the previous one's note.
    m_noteNumber.clear();
    m_lastProduct.clear();
    m_productOpened = false;
    int noteLine = 0;
    m_lines->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Linea"), numero, QStringLiteral("="));
    for (m_lines->First(); !m_lines->Eof(); m_lines->Next()) {
        // Lines already in a note are left alone, so a second call does not bill them again.
        if (!m_lines->Albaran->AsString().isEmpty())
            continue;
        if (m_lines->Importe->AsCurrency() != Currency()) {
            addToNote(fecha);
            noteLine = m_note->Lines()->Linea->AsInteger();
        }
        // A line without amount is marked with the note and the last note line once a note exists.
        // With amounts 0, 50, 0 the first stays unmarked, and the second and third both point to
        // the note line of the 50.
        if (!m_noteNumber.isEmpty()) {
            m_lines->Edit();
            m_lines->Albaran->setAsString(m_noteNumber);
            m_lines->AlbaranLinea->setAsInteger(noteLine);
            m_lines->Post();
        }
    }
}

void TpuFacturacion::CreateDeliveryNotesInTransaction(int numero, const QDateTime &fecha)
{
    // Results pile up over several calls so that ShowDeliveryNotes can list them together; a
    // failure removes just those added by this call.
    const qsizetype before = m_result.size();
    try {
        TfwTransaction transaction(*m_connection);
        CreateDeliveryNotes(numero, fecha);
        transaction.Commit();
    } catch (...) {
        m_result.resize(before); // the note rolled back is no result
        throw;
    }
}

// A single note opens directly, several open as a list and none opens nothing. The list dataset
// belongs to this object, so it has to live as long as the window uses it.
void TpuFacturacion::ShowDeliveryNotes()
{
    if (m_result.size() == 1) {
        OpenModuleWindow(QStringLiteral("TkvVE302"), m_result.first().Numero, true);
        return;
    }
    if (!m_result.isEmpty())
        OpenModuleWindow(QStringLiteral("TkvGD041A"), QVariant::fromValue<QObject *>(ResultList()), true);
}

// Bills all the containers or none: storage lines for each first, then the notes, in one
// transaction that the early returns leave uncommitted. Results of earlier calls are cleared. An
// exception from any container, such as one not in deposit in the second phase, undoes the whole
// run.
TpuFacturacion::TStorageRun TpuFacturacion::RunStorage(const QList<int> &numeros, const QDateTime &fecha,
    const std::function<void(const QString &phase, int numero)> &status)
{
    m_incidences->Clear();
    m_result.clear();
    TfwTransaction transaction(*m_connection);
    int count = 0;
    for (int numero : numeros) {
        if (status)
            status(QStringLiteral("Fase 1 de 2 - Creando líneas a Facturar"), numero);
        count += BillStorage(numero, 0, fecha);
    }
    // Tested after the loop so that the problems of all the containers are gathered in one pass.
    // They are not shown here: the caller gets Incidences and can call ShowIncidences.
    if (m_incidences->Count() > 0)
        return TStorageRun::Incidences;
    // Counts just the storage lines of this run: lines still without a note from earlier movements
    // or inspections do not start the second phase, though they are included once it runs.
    if (count == 0)
        return TStorageRun::NothingToBill;
    try {
        for (int numero : numeros) {
            if (status)
                status(QStringLiteral("Fase 2 de 2 - Creando Albaranes"), numero);
            CreateDeliveryNotes(numero, fecha);
        }
        transaction.Commit();
    } catch (...) {
        m_result.clear(); // nothing of the run remains
        throw;
    }
    return TStorageRun::Billed;
}

void TpuFacturacion::ShowIncidences()
{
    m_incidences->Show();
}

} // namespace talvo::customs
