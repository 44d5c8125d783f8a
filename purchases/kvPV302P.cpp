/*
 * Turns the quantities entered as received against a supplier's open purchase orders into
 * delivery-note lines, and reduces the orders to what is still pending. LoadPendingLines copies
 * the open lines into a memory table whose change events keep quantity, units, packages and
 * remainders in step without touching the database. Accept then finds or creates the note, adds
 * its lines, updates the order lines and closes finished orders, all in one transaction.
 * LoadPendingLines must run first, as it builds the rows and hooks their events. Deleting a row is
 * the exception: it deletes the order line immediately.
 */
#include "purchases/kvPV302P.h"

#include <QVariantList>
#include <algorithm>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/data/fwMemData.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProveedores.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/sql/SqlLiteral.h"
#include "purchases/dmAlbaranesCompras.h"
#include "purchases/dmDocumentosCompras.h"
#include "purchases/PurchaseNoteSupplierFill.h"
#include "purchases/PurchaseNoteHelpers.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"
#include "stock/kvStock.h"

namespace talvo::purchases {

using dataset::DataSetEvent;
using dataset::DataSetState;
using namespace noteeditor;

namespace {

// kPendingJoin asks for Estado < 2, so an order set to this state drops out of the pending lines.
constexpr int kOrderHistory = 2;

// A given connection is used as it is. Otherwise a new one is opened as a child of the owner and
// is destroyed with it.
TfwConnection *ownConnection(QObject *owner, TfwConnection *given)
{
    if (given)
        return given;
    auto *connection = new TfwConnection(owner);
    connection->Open();
    return connection;
}

// The pending-quantity join of open orders and their lines; the caller adds
// its own conditions.
const char kPendingJoin[] = " FROM DocumentosComprasCab LEFT JOIN DocumentosComprasLin"
                            " ON DocumentosComprasCab.Empresa = DocumentosComprasLin.Empresa"
                            " AND DocumentosComprasCab.TipoDoc = DocumentosComprasLin.TipoDoc"
                            " AND DocumentosComprasCab.Numero = DocumentosComprasLin.Numero"
                            " WHERE DocumentosComprasCab.TipoDoc = 2 AND DocumentosComprasCab.Estado < 2"
                            " AND DocumentosComprasLin.Cantidad <> 0";

// Sets a quantity column whatever its type (money or floating point).
void setQuantity(dataset::Field *field, Currency value)
{
    if (field->DataType() == dataset::FieldType::Float)
        field->setAsFloat(value.toDouble());
    else
        field->setAsCurrency(value);
}

// Receiving more than was ordered leaves nothing pending: 10 ordered and 12 received gives 0, not
// -2.
Currency nonNegative(Currency value)
{
    return value < Currency() ? Currency() : value;
}

// Columns a delivery-note line takes from the order line of the same name.
const char *const kCopiedColumns[]
    = {"Producto", "Referencia", "Descripcion", "Atributo1", "Atributo2", "Atributo3", "Atributo4", "UnidadMedida",
        "TipoIVA", "GrupoContable", "PrecioCompra", "DtoLinea1", "DtoLinea2", "DtoCantidad", "DtoProveedor", "IVA",
        "RE", "IPV", "CodEAN", "NumeroSerie", "Proyecto", "LibreClave1", "LibreClave2", "LibreTexto1", "LibreFecha1",
        "LibreEntero1", "LibreNumerico1", "ToleranciaHumedImpur", "ToleranciaAcidez", "NumeroOT", "LineaOT", "NumeroOP",
        "LineaOP", "PedidoVentaNumero", "PedidoVentaLinea", "CantPorUnidadMedida", "CantAFacturar", "CantPorEnvase",
        "IntrastatCodigoNC", "IntrastatPaisOrigen", "IntrastatRegimenEstadistico", "PorcRendimientoFS", "DimVariantes"};

} // namespace

// ---- TkvHayStockPdtRecibirProveedor

TkvHayStockPdtRecibirProveedor::TkvHayStockPdtRecibirProveedor(QObject *owner, TfwConnection *connection)
    : QObject(owner)
{
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(ownConnection(this, connection));
    // A single row is enough, because Execute looks only at whether the result is empty. The text
    // is set once and each run just binds new values.
    m_query->SetSQLText(QStringLiteral("SELECT TOP 1 DocumentosComprasCab.ComProveedor") + QLatin1String(kPendingJoin)
        + QStringLiteral(" AND DocumentosComprasCab.Empresa = :PARAM_EMPRESA"
                         " AND DocumentosComprasCab.ComProveedor = :PARAM_PROVEEDOR"
                         " AND DocumentosComprasLin.Almacen = :PARAM_ALMACEN"
                         " AND DocumentosComprasLin.Producto = :PARAM_PRODUCTO"));
}

TkvHayStockPdtRecibirProveedor::~TkvHayStockPdtRecibirProveedor() = default;

bool TkvHayStockPdtRecibirProveedor::Execute(
    int company, const QString &producto, int proveedor, const QString &almacen)
{
    // A blank product or warehouse answers false without a query, and isn't counted in m_runs.
    if (producto.trimmed().isEmpty() || almacen.trimmed().isEmpty())
        return false;
    ++m_runs;
    // The result of the previous run is closed first, so that Open executes again with the new
    // values.
    m_query->Close();
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(company);
    m_query->ParamByName(QStringLiteral("PARAM_PROVEEDOR"))->setValue(proveedor);
    m_query->ParamByName(QStringLiteral("PARAM_ALMACEN"))->setValue(almacen);
    m_query->ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(producto);
    m_query->Open();
    return !m_query->IsEmpty();
}

// ---- TPendingOrderReceipt

const QString TPendingOrderReceipt::PosField = QStringLiteral("Pos");
// Only CantRecibida, UnidadesRecibidas and EnvasesRecibidos have change rules, set up in
// hookRowEvents. The other columns keep what is typed until a new received quantity recalculates
// them, which lets a remainder be set to 0 by hand to close a line.
const QStringList TPendingOrderReceipt::EditableFields = {QStringLiteral("CantRecibida"),
    QStringLiteral("UnidadesRecibidas"), QStringLiteral("EnvasesRecibidos"), QStringLiteral("CantAFacturar"),
    QStringLiteral("TotCantRecibida"), QStringLiteral("TotUnidadesRecibidas"), QStringLiteral("TotEnvasesRecibidos")};
const QString TPendingOrderReceipt::DefaultVisibleColumns = QStringLiteral(
    "CantRecibida;TotCantRecibida;Descripcion;Referencia;Producto;Numero;PedidoVentaNumero;NumeroOT;Almacen;"
    "TotCantRecibida;");

TPendingReceiptSettings TPendingReceiptSettings::OfSession(const TkvRegistroEmpresa &company)
{
    return {.PedidosComprasGuardarHistorico = company.PedidosComprasGuardarHistorico,
        .GrupoContableNego = company.GrupoContableNego,
        .CentroUsuario = State().UserCentre(),
        .SerieIVAExento = company.SerieIVAExento};
}

// Orders, note, supplier and counters share one connection, so the transaction Accept opens on it
// spans both the note and the orders. The memory table has no columns until LoadPendingLines runs.
TPendingOrderReceipt::TPendingOrderReceipt(QObject *owner, TfwConnection *connection, const TfwContext &context,
    TPendingReceiptInput input, TPendingReceiptSettings settings)
    : QObject(owner)
    , Input(std::move(input))
    , m_connection(ownConnection(this, connection))
    , m_context(context)
    , m_company(context.Company)
    , m_settings(std::move(settings))
{
    m_orders = TfwDataComponent::Create<TdcDocumentosComprasCab>(
        this, QStringLiteral("PedidosCab"), m_connection, m_context);
    m_orders->SetTipoDoc(pdkOrder);
    m_orderLines = TfwDataComponent::Create<TdcDocumentosComprasLin>(
        this, QStringLiteral("PedidosLin"), m_connection, m_context);
    m_note
        = TfwDataComponent::Create<TdcAlbaranesComprasCab>(this, QStringLiteral("AlbaranCab"), m_connection, m_context);
    m_noteLines
        = TfwDataComponent::Create<TdcAlbaranesComprasLin>(this, QStringLiteral("AlbaranLin"), m_connection, m_context);
    m_suppliers
        = TfwDataComponent::Create<TdcProveedores>(this, QStringLiteral("Proveedores"), m_connection, m_context);
    m_counters = TfwDataComponent::Create<TdcContadores>(this, QStringLiteral("Contadores"), m_connection, m_context);
    m_rows = new TfwMemoryDataSet(this);
    m_rows->setName(QStringLiteral("PendientesRecibir"));
}

TPendingOrderReceipt::~TPendingOrderReceipt() = default;

void TPendingOrderReceipt::LoadPendingLines()
{
    // The Cantidad <> 0 condition in kPendingJoin also removes orders without lines, which the
    // left join would otherwise return with null line columns.
    QString sql = QStringLiteral("SELECT DocumentosComprasLin.*") + QLatin1String(kPendingJoin)
        + QStringLiteral(" AND DocumentosComprasCab.Empresa = ") + QString::number(m_company)
        + QStringLiteral(" AND DocumentosComprasCab.ComProveedor = ") + QString::number(Input.Proveedor);
    // Typed codes reach the statement only as literals.
    if (!Input.Almacen.trimmed().isEmpty())
        sql += QStringLiteral(" AND DocumentosComprasLin.Almacen = ") + sql::quotedString(Input.Almacen);
    if (!Input.Producto.trimmed().isEmpty())
        sql += QStringLiteral(" AND DocumentosComprasLin.Producto = ") + sql::quotedString(Input.Producto);
    sql += QStringLiteral(" ORDER BY DocumentosComprasLin.Descripcion");
    m_orderLines->OpenSQL(sql);

    dataset::DataSet *source = m_orderLines->DataSet();
    // Columns are rebuilt from the query on each load, so the method can be called again, for
    // example with another supplier or warehouse in Input.
    m_rows->Close();
    m_rows->clearFieldDefs();
    // Pos is added separately below as the entry order, so a source column of that name must not
    // define it first.
    for (dataset::Field *field : source->Fields()) {
        if (field->FieldName().compare(PosField, Qt::CaseInsensitive) != 0)
            m_rows->addFieldDef(field->FieldName(), field->DataType(), field->Size());
    }
    m_rows->addFieldDef(PosField, dataset::FieldType::Integer);
    m_rows->CreateTable();
    const QStringList sourceNames = [source] {
        QStringList names;
        for (dataset::Field *field : source->Fields())
            names << field->FieldName();
        return names;
    }();
    for (dataset::Field *field : m_rows->Fields()) {
        const QString &name = field->FieldName();
        if (name == QLatin1String("UnidadesRecibidas") || name == QLatin1String("TotUnidadesRecibidas")) {
            field->setDisplayLabel(
                name == QLatin1String("UnidadesRecibidas") ? field->DisplayLabel() : QStringLiteral("Unidades Pdtes."));
        } else if (name == QLatin1String("TotCantRecibida")) {
            field->setDisplayLabel(QStringLiteral("Cant. Pdte."));
        } else if (name == QLatin1String("TotEnvasesRecibidos")) {
            field->setDisplayLabel(QStringLiteral("Envases Pdtes."));
        } else if (name == PosField) {
            field->setDisplayLabel(QStringLiteral("Pos"));
        } else if (dataset::Field *from = source->FindField(name)) {
            field->setDisplayLabel(from->DisplayLabel());
        }
    }

    m_entryCounter = 0;
    // While this flag is set the change rules return at once, so filling the rows doesn't number
    // them as typed or recalculate their remainders.
    m_settingReceived = true;
    for (source->First(); !source->Eof(); source->Next()) {
        m_rows->Append();
        for (const QString &name : sourceNames)
            m_rows->FieldByName(name)->setValue(source->FieldByName(name)->Value());
        // The amounts proposed in the order line are dropped: a row counts as received only once
        // somebody enters a quantity.
        for (const char *name : {"CantRecibida", "UnidadesRecibidas", "EnvasesRecibidos", "CantAFacturar"})
            setQuantity(m_rows->FieldByName(QString::fromLatin1(name)), Currency());
        // In this table the Tot columns hold what is still pending and start at the full ordered
        // amount. In the stored order line the same names accumulate what has been received, so
        // never copy them back by name.
        m_rows->FieldByName(QStringLiteral("TotCantRecibida"))
            ->setValue(source->FieldByName(QStringLiteral("Cantidad"))->Value());
        m_rows->FieldByName(QStringLiteral("TotUnidadesRecibidas"))
            ->setValue(source->FieldByName(QStringLiteral("Unidades"))->Value());
        m_rows->FieldByName(QStringLiteral("TotEnvasesRecibidos"))
            ->setValue(source->FieldByName(QStringLiteral("Envases"))->Value());
        // 0 marks a row nobody has typed in; the change rules replace it with a rising number.
        m_rows->FieldByName(PosField)->setAsInteger(0);
        m_rows->Post();
    }
    m_settingReceived = false;
    m_rows->First();
    // The change handlers are attached to the field objects, so this has to follow CreateTable.
    hookRowEvents();
}

void TPendingOrderReceipt::hookRowEvents()
{
    // The key is taken before the delete, because afterwards the row's values can no longer be
    // read from the table.
    m_rows->setEvent(DataSetEvent::BeforeDelete, [this](dataset::DataSet &rows) {
        m_deletingKey = {rows.FieldByName(QStringLiteral("TipoDoc"))->Value(),
            rows.FieldByName(QStringLiteral("Numero"))->Value(), rows.FieldByName(QStringLiteral("Linea"))->Value()};
    });
    m_rows->setEvent(DataSetEvent::AfterDelete, [this](dataset::DataSet &) {
        // The order line goes at once, outside any acceptance.
        const QVariantList key = m_deletingKey;
        // Cleared before the database work, so a failure there leaves no old key behind.
        m_deletingKey.clear();
        m_orderLines->SelectByPKInCompanyOrRaise(m_company, key);
        m_orderLines->Delete();
    });
    // Units and packages are both converted into CantRecibida, whose own handler then derives the
    // remaining columns.
    m_rows->FieldByName(QStringLiteral("CantRecibida"))->OnChange = [this](dataset::Field &) { receivedChanged(); };
    m_rows->FieldByName(QStringLiteral("UnidadesRecibidas"))->OnChange = [this](dataset::Field &) { unitsChanged(); };
    m_rows->FieldByName(QStringLiteral("EnvasesRecibidos"))->OnChange = [this](dataset::Field &) { packagesChanged(); };
}

// The central rule, reached by typing a quantity or through the other two handlers. With 10
// ordered, 3 received, a factor of 12 and 2 per package, it gives 36 units, 1.5 packages and a
// remainder of 7.
void TPendingOrderReceipt::receivedChanged()
{
    if (m_settingReceived)
        return;
    dataset::DataSet &r = *m_rows;
    // Only the relative order matters, so it does no harm that typing units or packages raises the
    // counter here a second time.
    r.FieldByName(PosField)->setAsInteger(++m_entryCounter);
    const Currency received = r.FieldByName(QStringLiteral("CantRecibida"))->AsCurrency();
    // The note line copies CantAFacturar by name, so by default the received quantity is the one
    // to invoice.
    setQuantity(r.FieldByName(QStringLiteral("CantAFacturar")), received);
    const Currency factor = r.FieldByName(QStringLiteral("CantPorUnidadMedida"))->AsCurrency();
    const double perPackage = floatOf(r.FieldByName(QStringLiteral("CantPorEnvase")));
    // Skipped when units were typed. 10 units at a factor of 12 has no exact decimal quantity, and
    // converting the rounded value back would alter the 10 just entered.
    if (!m_convertingUnits) {
        // The packages guard keeps the units rule from converting back.
        const bool was = m_convertingPackages;
        m_convertingPackages = true;
        setQuantity(r.FieldByName(QStringLiteral("UnidadesRecibidas")),
            factor > Currency() ? received.mulRoundEven(factor.toDouble()) : received);
        // Put back to its former value, not to false: when packagesChanged is the caller, the test
        // just below must still see the flag, or the typed packages would be overwritten.
        m_convertingPackages = was;
    }
    if (!m_convertingPackages) {
        const bool was = m_convertingUnits;
        m_convertingUnits = true;
        // Without a positive package size, packages are counted one to one with the quantity.
        const double packages = perPackage > 0 ? received.toDouble() / perPackage : received.toDouble();
        r.FieldByName(QStringLiteral("EnvasesRecibidos"))->setAsFloat(packages);
        m_convertingUnits = was;
    }
    // The remainder is worked out from the ordered amount, which stays unchanged in the row, so
    // retyping doesn't add up: for 10 ordered, entering 4 and then 5 leaves 5.
    setQuantity(r.FieldByName(QStringLiteral("TotCantRecibida")),
        nonNegative(r.FieldByName(QStringLiteral("Cantidad"))->AsCurrency() - received));
    setQuantity(r.FieldByName(QStringLiteral("TotUnidadesRecibidas")),
        nonNegative(r.FieldByName(QStringLiteral("Unidades"))->AsCurrency()
            - r.FieldByName(QStringLiteral("UnidadesRecibidas"))->AsCurrency()));
    const double pendingPackages = floatOf(r.FieldByName(QStringLiteral("Envases")))
        - floatOf(r.FieldByName(QStringLiteral("EnvasesRecibidos")));
    r.FieldByName(QStringLiteral("TotEnvasesRecibidos"))->setAsFloat(pendingPackages < 0 ? 0.0 : pendingPackages);
}

// Turns typed units into a quantity: 24 units at a factor of 12 become 2. It returns at once under
// the packages flag, because then receivedChanged is the one writing the units.
void TPendingOrderReceipt::unitsChanged()
{
    if (m_settingReceived || m_convertingPackages)
        return;
    dataset::DataSet &r = *m_rows;
    const bool was = m_convertingUnits;
    m_convertingUnits = true;
    // Restores the flag on an exception too. If it stayed set, later edits of packages would be
    // ignored.
    struct Restore {
        bool &flag;
        bool value;
        ~Restore() { flag = value; }
    } restore {m_convertingUnits, was};
    r.FieldByName(PosField)->setAsInteger(++m_entryCounter);
    const Currency units = r.FieldByName(QStringLiteral("UnidadesRecibidas"))->AsCurrency();
    const Currency factor = r.FieldByName(QStringLiteral("CantPorUnidadMedida"))->AsCurrency();
    setQuantity(r.FieldByName(QStringLiteral("CantRecibida")),
        factor > Currency() ? Currency::fromDouble(units.toDouble() / factor.toDouble()) : units);
}

// The mirror of unitsChanged: 5 packages of 2 become a quantity of 10, and without a positive
// package size the number is taken as the quantity.
void TPendingOrderReceipt::packagesChanged()
{
    if (m_settingReceived || m_convertingUnits)
        return;
    dataset::DataSet &r = *m_rows;
    const bool was = m_convertingPackages;
    m_convertingPackages = true;
    struct Restore {
        bool &flag;
        bool value;
        ~Restore() { flag = value; }
    } restore {m_convertingPackages, was};
    r.FieldByName(PosField)->setAsInteger(++m_entryCounter);
    const double packages = floatOf(r.FieldByName(QStringLiteral("EnvasesRecibidos")));
    const double perPackage = floatOf(r.FieldByName(QStringLiteral("CantPorEnvase")));
    setQuantity(r.FieldByName(QStringLiteral("CantRecibida")),
        Currency::fromDouble(perPackage > 0 ? packages * perPackage : packages));
}

// No result is looked at, so a protected period can stop the run only by an exception from Check.
// Both callers check before they write anything.
void TPendingOrderReceipt::checkPeriod(const QDateTime &fecha)
{
    TkvPeriodoProtegidoAlmacen2 lock(nullptr, m_connection);
    lock.Check(m_company, fecha.date());
}

void TPendingOrderReceipt::Accept()
{
    // The row still being edited is posted first, or the last quantity typed might be left out.
    if (m_rows->IsEditing())
        m_rows->Post();
    TfwHourglass hourglass;
    // Declared outside the try block, so after a failure it runs once the transaction has gone out
    // of scope, and cancels any component left in the middle of an edit or insert.
    struct CancelEdits {
        QList<TfwDataComponent *> components;
        ~CancelEdits()
        {
            for (TfwDataComponent *dc : components) {
                if (dc->Active() && dc->State() != DataSetState::Browse)
                    dc->Cancel();
            }
        }
    } cancelEdits {{m_orders, m_orderLines, m_note, m_noteLines}};
    const QString numero = Input.Numero;
    try {
        TfwTransaction transaction(*m_connection);
        generateDeliveryNote();
        transaction.Commit();
    } catch (...) {
        // generateDeliveryNote stores the new number before the commit. If the commit fails,
        // keeping it would make the next attempt look for a note that was never saved.
        Input.Numero = numero;
        throw;
    }
}

void TPendingOrderReceipt::generateDeliveryNote()
{
    const int company = m_company;
    // A number in Input adds the lines to that existing note, checked by the note's own date; a
    // blank one creates a note dated Input.Fecha.
    if (!Input.Numero.trimmed().isEmpty()) {
        m_note->SelectByPKInCompanyOrRaise(company, Input.Numero);
        checkPeriod(m_note->Fecha->AsDateTime());
        m_noteLines->SelectWhere(company, QStringLiteral("Numero"), 0, QStringLiteral("Linea"), m_note->Numero->Value(),
            QStringLiteral("="));
        // Sorted by Linea, so the last row gives the number from which addDeliveryLine counts on.
        m_noteLines->Last();
        m_lineCounter = m_noteLines->IsEmpty() ? 0 : m_noteLines->Linea->AsInteger();
    } else {
        checkPeriod(Input.Fecha);
        m_note->SelectByPKInCompany(company, QString());
        m_note->Append();
        m_note->Centro->setAsString(m_settings.CentroUsuario);
        m_note->Fecha->setAsDateTime(Input.Fecha);
        m_note->ProvAlbaran->setAsString(Input.ProvAlbaran);
        const QDateTime now = QDateTime::currentDateTime();
        m_note->FechaCreado->setAsDateTime(now);
        m_note->FechaActualizado->setAsDateTime(now);
        m_note->GrupoContable->setAsString(m_settings.GrupoContableNego);
        m_note->Almacen->setAsString(Input.Almacen);
        m_note->ComProveedor->setAsInteger(Input.Proveedor);
        m_suppliers->SelectByPKInCompanyOrRaise(company, Input.Proveedor);
        FillPurchaseDeliveryNoteFromSupplier(*m_note, *m_suppliers, m_settings.SerieIVAExento);
        // Set after the supplier fill, so the series chosen in Input prevails and is the same one
        // the number is drawn from.
        m_note->Serie->setAsInteger(Input.Serie);
        QString number;
        m_counters->NextNumber(ccAlbaranCompras, Input.Serie, Input.Fecha.date(), false, QString(), company, number);
        m_note->Numero->setAsString(number);
        m_note->Post();
        m_noteLines->SelectWhere(
            company, QStringLiteral("Numero"), 0, QStringLiteral("Linea"), number, QStringLiteral("="));
        m_lineCounter = 0;
    }

    // updateOrderLine collects the order numbers here for closeReceivedOrders, so those of an
    // earlier run must go.
    m_touchedOrders.clear();
    // The loop below moves the cursor many times; attached controls stay quiet until Enable
    // switches them on again, also when an exception leaves the method.
    m_rows->DisableControls();
    struct Enable {
        TfwMemoryDataSet *rows;
        ~Enable() { rows->EnableControls(); }
    } enable {m_rows};
    // The rows in the order their quantities were typed; untouched rows last
    // keep their place among themselves.
    struct RowRef {
        int pos;
        int index;
    };
    QList<RowRef> order;
    int index = 0;
    for (m_rows->First(); !m_rows->Eof(); m_rows->Next())
        order << RowRef {m_rows->FieldByName(PosField)->AsInteger(), index++};
    // Ascending by Pos, so rows at 0 come first. Pos values 0, 2, 0, 1 are visited as rows 0, 2,
    // 3, 1, and equal values keep their place thanks to the stable sort.
    std::stable_sort(order.begin(), order.end(), [](const RowRef &a, const RowRef &b) { return a.pos < b.pos; });
    for (const RowRef &ref : order) {
        // Rows are found again by counting from the first. This holds because nothing in the loop
        // adds, deletes or edits rows of the memory table.
        m_rows->First();
        for (int i = 0; i < ref.index; ++i)
            m_rows->Next();
        const Currency received = m_rows->FieldByName(QStringLiteral("CantRecibida"))->AsCurrency();
        const Currency pending = m_rows->FieldByName(QStringLiteral("TotCantRecibida"))->AsCurrency();
        if (received != Currency())
            addDeliveryLine();
        // Received 0 with something pending is an untouched row and is skipped. Received 0 with
        // pending 0 updates the order line without a note line, which closes a remainder that will
        // not be delivered.
        if (!(received == Currency() && pending != Currency()))
            updateOrderLine();
    }
    if (!m_touchedOrders.isEmpty())
        closeReceivedOrders();
    Input.Numero = m_note->Numero->AsString();
}

void TPendingOrderReceipt::addDeliveryLine()
{
    dataset::DataSet &r = *m_rows;
    TdcAlbaranesComprasLin &lin = *m_noteLines;
    dataset::DataSet *target = lin.DataSet();
    lin.Append();
    lin.Numero->setValue(m_note->Numero->Value());
    m_lineCounter += kLineStep;
    lin.Linea->setAsInteger(m_lineCounter);
    // The note's warehouse applies, even where the order line names another.
    lin.Almacen->setValue(m_note->Almacen->Value());
    for (const char *name : kCopiedColumns) {
        const QString column = QString::fromLatin1(name);
        dataset::Field *from = r.FindField(column);
        dataset::Field *to = target->FindField(column);
        // A column missing on either side is passed over silently, so a misspelt name in
        // kCopiedColumns shows up only as an empty value.
        if (from && to)
            to->setValue(from->Value());
    }
    dataset::Field *caducidad = r.FieldByName(QStringLiteral("FechaCaducidad"));
    if (!blankDate(caducidad))
        lin.FechaCaducidad->setValue(caducidad->Value());
    lin.PedidoCompraNumero->setValue(r.FieldByName(QStringLiteral("Numero"))->Value());
    lin.PedidoCompraLinea->setValue(r.FieldByName(QStringLiteral("Linea"))->Value());
    // Amounts are assigned one by one because Cantidad, Unidades and Envases in the row still hold
    // what was ordered, not what arrived.
    lin.Unidades->setAsCurrency(r.FieldByName(QStringLiteral("UnidadesRecibidas"))->AsCurrency());
    lin.Cantidad->setAsCurrency(r.FieldByName(QStringLiteral("CantRecibida"))->AsCurrency());
    lin.Envases->setAsFloat(floatOf(r.FieldByName(QStringLiteral("EnvasesRecibidos"))));
    lin.UnidadesPdtes->setAsCurrency(r.FieldByName(QStringLiteral("TotUnidadesRecibidas"))->AsCurrency());
    lin.CantPdte->setAsCurrency(r.FieldByName(QStringLiteral("TotCantRecibida"))->AsCurrency());
    lin.EnvasesPdtes->setAsFloat(floatOf(r.FieldByName(QStringLiteral("TotEnvasesRecibidos"))));
    const Currency cantidad = ValueOf(lin.Cantidad);
    const Currency unidades = ValueOf(lin.Unidades);
    lin.IntrastatMasaNeta->setAsCurrency(cantidad);
    // Supplementary units are filled only when they say something different: 3 boxes of 12 store
    // 36, while 5 loose units leave the column alone.
    if (unidades != cantidad)
        lin.IntrastatUnidadSuplementaria->setAsCurrency(unidades);
    // Must precede the two Intrastat amounts, which are copied from the Importe it calculates.
    lin.CalculateAmounts(m_note);
    lin.IntrastatImporteFacturado->setValue(lin.Importe->Value());
    lin.IntrastatValorEstadistico->setValue(lin.Importe->Value());
    lin.Post();
}

void TPendingOrderReceipt::updateOrderLine()
{
    dataset::DataSet &r = *m_rows;
    const QVariantList key {r.FieldByName(QStringLiteral("TipoDoc"))->Value(),
        r.FieldByName(QStringLiteral("Numero"))->Value(), r.FieldByName(QStringLiteral("Linea"))->Value()};
    TdcDocumentosComprasLin &lin = *m_orderLines;
    // Reselected by key, so the receipts are added to the totals stored now, not to those read
    // when the list was loaded.
    lin.SelectByPKInCompanyOrRaise(m_company, key);
    m_orders->SelectByPKInCompanyOrRaise(m_company, QVariantList {key.at(0), key.at(1)});
    lin.Edit();
    m_orders->Edit();
    // Receipts accumulate while Cantidad below shrinks: a line of 10 receiving 3 ends with 3 more
    // in TotCantRecibida and a Cantidad of 7.
    lin.TotCantRecibida->setAsCurrency(
        ValueOf(lin.TotCantRecibida) + r.FieldByName(QStringLiteral("CantRecibida"))->AsCurrency());
    lin.TotUnidadesRecibidas->setAsCurrency(
        ValueOf(lin.TotUnidadesRecibidas) + r.FieldByName(QStringLiteral("UnidadesRecibidas"))->AsCurrency());
    lin.TotEnvasesRecibidos->setAsFloat((lin.TotEnvasesRecibidos->IsNull() ? 0.0 : lin.TotEnvasesRecibidos->AsFloat())
        + floatOf(r.FieldByName(QStringLiteral("EnvasesRecibidos"))));
    const Currency pending = r.FieldByName(QStringLiteral("TotCantRecibida"))->AsCurrency();
    // A pending quantity of 0 closes the line: no units or packages stay
    // pending either (the line's check refuses units without a quantity).
    const bool closed = pending == Currency();
    lin.Cantidad->setAsCurrency(pending);
    lin.Unidades->setAsCurrency(
        closed ? Currency() : r.FieldByName(QStringLiteral("TotUnidadesRecibidas"))->AsCurrency());
    lin.Envases->setAsFloat(closed ? 0.0 : floatOf(r.FieldByName(QStringLiteral("TotEnvasesRecibidos"))));
    // The next reception is proposed for the whole remainder.
    lin.UnidadesRecibidas->setValue(lin.Unidades->Value());
    lin.CantRecibida->setValue(lin.Cantidad->Value());
    lin.CantAFacturar->setValue(lin.CantRecibida->Value());
    lin.EnvasesRecibidos->setValue(lin.Envases->Value());
    const Currency cantidad = ValueOf(lin.Cantidad);
    const Currency unidades = ValueOf(lin.Unidades);
    lin.IntrastatMasaNeta->setAsCurrency(cantidad);
    if (unidades != cantidad)
        lin.IntrastatUnidadSuplementaria->setAsCurrency(unidades);
    // Recalculates the line for its remaining quantity, and again has to come before Importe is
    // copied.
    lin.CalculateAmounts(m_orders);
    lin.IntrastatImporteFacturado->setValue(lin.Importe->Value());
    lin.IntrastatValorEstadistico->setValue(lin.Importe->Value());
    lin.Post();
    m_orders->Post();
    // A set, so an order with several received lines is closed only once.
    m_touchedOrders.insert(key.at(1).toString());
}

// Finishes the orders touched in this run in one of two ways. With history kept, lines stay and
// the order changes state when no line has a positive quantity left; otherwise finished lines are
// deleted, and the order goes with its last line.
void TPendingOrderReceipt::closeReceivedOrders()
{
    QStringList numbers(m_touchedOrders.begin(), m_touchedOrders.end());
    // Sorted so that orders are handled in a predictable sequence.
    numbers.sort();
    for (const QString &numero : numbers) {
        m_orders->SelectByPKInCompanyOrRaise(m_company, QVariantList {pdkOrder, numero});
        m_orderLines->SelectWhere(m_company, QStringList {QStringLiteral("TipoDoc"), QStringLiteral("Numero")}, 0,
            QStringLiteral("Linea"), QVariantList {pdkOrder, numero},
            QStringList {QStringLiteral("="), QStringLiteral("=")});
        TdcDocumentosComprasLin &lin = *m_orderLines;
        if (m_settings.PedidosComprasGuardarHistorico) {
            bool pending = false;
            for (lin.First(); !lin.Eof(); lin.Next())
                pending = pending || ValueOf(lin.Cantidad) > Currency();
            if (!pending) {
                m_orders->Edit();
                m_orders->Estado->setAsInteger(kOrderHistory);
                m_orders->Post();
            }
            continue;
        }
        lin.First();
        // Next is called only when nothing was deleted, since Delete already leaves the cursor on
        // the following row and a further step would skip it.
        while (!lin.Eof()) {
            if (ValueOf(lin.Cantidad) <= Currency() && ValueOf(lin.TotCantRecibida) != Currency())
                lin.Delete();
            else
                lin.Next();
        }
        // A line with quantity 0 that never received anything isn't deleted above, so such a line
        // keeps its order in place.
        if (lin.IsEmpty())
            m_orders->Delete();
    }
}

} // namespace talvo::purchases
