/*
 * Ties one detail dataset of a production order (results, products or hours) to the order's header
 * through event handlers. The constructor links the rows to the header by Numero and installs the
 * handlers for its kind; after that the dataset's own events drive the rules. The header is
 * reposted before a row is inserted, edited or deleted, and results and hours also write dates
 * back to it. These header writes share the flag m_reposting, which keeps the master change they
 * cause from reselecting the rows.
 */
#include "goodsstorage/MFSOrderDetails.h"

#include <QDateTime>
#include <QScopedValueRollback>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/data/fwDBUtils.h"
#include "goodsstorage/dmMFS.h"
#include "goodsstorage/spMFS.h"
#include "masterdata/dmProductos.h"
#include "masterdata/qmCentros.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "stock/kvStock.h"

namespace talvo::goodsstorage {

using dataset::DataSetEvent;

namespace {

// Spaces alone count as blank, so such a code is not looked up.
bool blankText(const dataset::Field *field)
{
    return field->IsNull() || field->AsString().trimmed().isEmpty();
}

// Zero passes here; the BeforePost handlers ask about it once the row has a product.
void refuseNegative(dataset::Field &field)
{
    if (field.AsCurrency() < Currency())
        RaiseStop(QStringLiteral("No se admiten valores negativos"));
}

} // namespace

// The class of `rows` must fit `kind`: the install methods cast it without a check. The handlers
// capture this object, so it must live as long as the rows can raise events.
TMFSOrderDetailRules::TMFSOrderDetailRules(QObject *owner, TMFSOrderDetailKind kind, TdcMFSOrdenesProduccionCab *header,
    TfwDataComponent *rows, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_kind(kind)
    , m_header(header)
    , m_rows(rows)
    , m_connection(connection)
    , m_context(context)
{
    // A move to another order reloads the rows. During a repost the order stays the same, and
    // reloading would disturb the row about to be inserted, edited or deleted.
    m_rows->OnMasterChange = [this](TfwDataComponent &) {
        if (!m_reposting)
            SelectRows();
    };
    m_rows->SetMasterDataSet(m_header->DataSet());
    m_rows->SetMasterFields(QStringLiteral("Numero"));

    dataset::DataSet *ds = m_rows->DataSet();
    ds->setEvent(DataSetEvent::BeforeEdit, [this](dataset::DataSet &) { repostHeader(); });
    ds->setEvent(DataSetEvent::BeforeDelete, [this](dataset::DataSet &) { repostHeader(); });
    switch (m_kind) {
    case TMFSOrderDetailKind::Results:
        installNumbering();
        installResults();
        break;
    case TMFSOrderDetailKind::Products:
        installNumbering();
        installProducts();
        break;
    case TMFSOrderDetailKind::Hours:
        installHours();
        break;
    }
}

// With the header closed or empty the search still runs, with an empty number, so the rows of the
// previous order do not stay selected.
void TMFSOrderDetailRules::SelectRows()
{
    const bool shown = m_header->Active() && !m_header->IsEmpty();
    const QString numero = shown ? m_header->Numero->AsString() : QString();
    const QString order = m_kind == TMFSOrderDetailKind::Hours ? QStringLiteral("Fecha") : QStringLiteral("Linea");
    m_rows->SelectWhere(QStringLiteral("Numero"), 0, order, numero, QStringLiteral("="));
}

// The rollback restores the former value of the flag, also when the step throws, so later master
// changes are followed again.
void TMFSOrderDetailRules::holding(const std::function<void()> &step)
{
    const QScopedValueRollback<bool> hold(m_reposting, true);
    step();
}

void TMFSOrderDetailRules::repostHeader()
{
    holding([this] { m_rows->RepostMaster(); });
}

// BeforeInsert works out the warehouse and line number while the existing rows can still be read;
// OnNewRecord then only writes them into the new row.
void TMFSOrderDetailRules::installNumbering()
{
    dataset::DataSet *ds = m_rows->DataSet();
    dataset::Field *almacen = ds->FieldByName(QStringLiteral("Almacen"));
    dataset::Field *linea = ds->FieldByName(QStringLiteral("Linea"));
    ds->setEvent(DataSetEvent::BeforeInsert, [this, ds, almacen, linea](dataset::DataSet &) {
        ClearSortAndGoLast(ds);
        // A remembered warehouse wins. Otherwise the last row gives it, and for an order without
        // rows the header's centre does; if that lookup fails the new line starts without one.
        if (m_defaultWarehouse.isEmpty() && ds->Active()) {
            if (!ds->IsEmpty()) {
                m_defaultWarehouse = almacen->AsString();
            } else if (!blankText(m_header->Centro)) {
                if (!m_centro)
                    m_centro = new TkvBuscarDatosCentro(this, m_connection, m_context.Company);
                m_centro->Centro = m_header->Centro->AsString();
                if (m_centro->Execute(false))
                    m_defaultWarehouse = m_centro->Almacen;
            }
        }
        m_nextLine = NextLineNumber(linea);
        repostHeader();
    });
    ds->setEvent(DataSetEvent::OnNewRecord, [this, linea, almacen](dataset::DataSet &) {
        linea->setAsInteger(m_nextLine);
        almacen->setAsString(m_defaultWarehouse);
    });
    // A warehouse typed in one line is proposed for the next. Clearing it empties the memory too,
    // so the next insert looks for one again.
    almacen->OnChange = [this](dataset::Field &field) { m_defaultWarehouse = field.AsString(); };
}

void TMFSOrderDetailRules::installResults()
{
    auto *rows = static_cast<TdcMFSOrdenesProduccionResultado *>(m_rows);
    dataset::DataSet *ds = rows->DataSet();
    // The questions about zeros come first, so a post given up there leaves the header's dates as
    // they were.
    ds->setEvent(DataSetEvent::BeforePost, [this, rows](dataset::DataSet &) {
        if (!blankText(rows->Producto)) {
            if (rows->Unidades->AsCurrency() == Currency())
                ConfirmFieldOrAbort(rows->Unidades, QStringLiteral("es 0"), 1);
            if (rows->Cantidad->AsCurrency() == Currency())
                ConfirmFieldOrAbort(rows->Cantidad, QStringLiteral("es 0"), 1);
        }
        // The first result dates the work, unless the hours did.
        if (!m_header->FechaFin->IsNull())
            return;
        holding([this] {
            if (!m_header->IsEditing())
                m_header->Edit();
            // A start already set is kept. An order dated Monday whose first result is posted on
            // Thursday gets Monday as its start and Thursday, at midnight, as its end; later
            // results find the end filled and change neither.
            if (m_header->FechaInicio->IsNull())
                m_header->FechaInicio->setValue(m_header->Fecha->Value());
            m_header->FechaFin->setValue(QDateTime(QDate::currentDate(), QTime()));
            m_header->Post();
        });
    });
    const auto changed = [this](dataset::DataSet &) {
        if (AfterResultsChanged)
            AfterResultsChanged();
    };
    ds->setEvent(DataSetEvent::AfterPost, changed);
    ds->setEvent(DataSetEvent::AfterDelete, changed);
    // An unknown code is refused here. The product component is created at the first code that is
    // not blank, and the change handler below relies on it.
    rows->Producto->OnValidate = [this](dataset::Field &field) {
        if (blankText(&field))
            return;
        TfwHourglass hourglass;
        if (!m_mfsProductos)
            m_mfsProductos = TfwDataComponent::Create<TdcMFSProductos>(
                this, QStringLiteral("MFSProductos"), m_rows->Connection(), m_context);
        m_mfsProductos->SelectByPKOrRaise(field.AsString());
    };
    // A blank or unfound code leaves the description and attribute as they are.
    rows->Producto->OnChange = [this, rows](dataset::Field &field) {
        if (!m_mfsProductos || blankText(&field) || !m_mfsProductos->SelectByPK(field.AsString()))
            return;
        rows->Descripcion->setAsString(m_mfsProductos->Nombre->AsString());
        rows->Atributo->setValue(m_mfsProductos->Atributo->Value());
    };
    followCompanyProduct(rows->Proceso, rows->ProcesoDescripcion);
    rows->Unidades->OnValidate = refuseNegative;
    rows->Cantidad->OnValidate = refuseNegative;
}

// Both handlers share one product component, created at the first lookup and owned by this object.
// A blank code passes validation and leaves the name unchanged.
void TMFSOrderDetailRules::followCompanyProduct(dataset::Field *code, dataset::Field *name)
{
    const auto products = [this] {
        if (!m_productos)
            m_productos = TfwDataComponent::Create<TdcProductos>(
                this, QStringLiteral("Productos"), m_rows->Connection(), m_context);
        return m_productos;
    };
    code->OnValidate = [products](dataset::Field &field) {
        if (!blankText(&field))
            products()->SelectByPKOrRaise(field.AsString());
    };
    code->OnChange = [products, name](dataset::Field &field) {
        if (!blankText(&field) && products()->SelectByPK(field.AsString()))
            name->setAsString(products()->Nombre->AsString());
    };
}

void TMFSOrderDetailRules::installProducts()
{
    auto *rows = static_cast<TdcMFSOrdenesProduccionProductosAFacturar *>(m_rows);
    dataset::DataSet *ds = rows->DataSet();
    // A row without a product skips the quantity question and the stock check. For the others the
    // question comes first, so the stock is checked with a quantity the user has accepted.
    ds->setEvent(DataSetEvent::BeforePost, [this, rows](dataset::DataSet &) {
        if (blankText(rows->Producto))
            return;
        if (rows->Cantidad->AsCurrency() == Currency())
            ConfirmFieldOrAbort(rows->Cantidad, QStringLiteral("es 0"), 1);
        if (!m_stock)
            m_stock = new TkvStock(this, m_rows->Connection(), m_context.Company);
        // An empty date field is passed on as an invalid QDate.
        const QDate caducidad = rows->FechaCaducidad->IsNull() ? QDate() : rows->FechaCaducidad->AsDateTime().date();
        const QDate fecha = m_header->Fecha->IsNull() ? QDate() : m_header->Fecha->AsDateTime().date();
        m_stock->Check(rows->Producto->AsString(), rows->Almacen->AsString(), rows->NumeroSerie->AsString(), QString(),
            QString(), QString(), caducidad, rows->Cantidad->AsCurrency(), fecha, 0, true, true);
    });
    followCompanyProduct(rows->Producto, rows->Descripcion);
    rows->Cantidad->OnValidate = refuseNegative;
}

// Only for the products kind, because of the cast. The row is left in edit mode for the caller to
// post, and a lot without expiry clears the field so that the former lot's date does not remain.
void TMFSOrderDetailRules::ApplyLot(const QString &lot, const QDate &expiry)
{
    auto *rows = static_cast<TdcMFSOrdenesProduccionProductosAFacturar *>(m_rows);
    if (!rows->IsEditing())
        rows->Edit();
    rows->NumeroSerie->setAsString(lot);
    if (expiry.isValid())
        rows->FechaCaducidad->setValue(QDateTime(expiry, QTime()));
    else
        rows->FechaCaducidad->Clear();
}

void TMFSOrderDetailRules::installHours()
{
    dataset::DataSet *ds = m_rows->DataSet();
    ds->setEvent(DataSetEvent::BeforeInsert, [this, ds](dataset::DataSet &) {
        ClearSortAndGoLast(ds);
        repostHeader();
    });
    // Totals are taken after the post or delete, when the change has already been made to the
    // rows.
    ds->setEvent(DataSetEvent::AfterPost, [this](dataset::DataSet &) { hoursToHeader(); });
    ds->setEvent(DataSetEvent::AfterDelete, [this](dataset::DataSet &) { hoursToHeader(); });
}

// Hours, start and end are replaced as a whole by what GetHours returns for the order, not
// adjusted by the changed row. A start or end that comes back invalid clears its header field,
// even one that posting a result had filled.
void TMFSOrderDetailRules::hoursToHeader()
{
    if (!m_hours)
        m_hours = new TkvProduccionHoras(this, m_context, m_rows->Connection());
    holding([this] {
        if (!m_header->IsEditing())
            m_header->Edit();
        double personHours = 0;
        QDateTime desde;
        QDateTime hasta;
        m_hours->GetHours(m_header->Numero->AsString(), personHours, desde, hasta);
        m_header->Horas->setAsFloat(personHours);
        if (desde.isValid())
            m_header->FechaInicio->setValue(desde);
        else
            m_header->FechaInicio->Clear();
        if (hasta.isValid())
            m_header->FechaFin->setValue(hasta);
        else
            m_header->FechaFin->Clear();
        m_header->Post();
    });
}

} // namespace talvo::goodsstorage
