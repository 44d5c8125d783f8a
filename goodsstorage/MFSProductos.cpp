/*
 * Keeps a product card, two stock pickers and a product listing working without any screen code.
 * The card works on the caller's component and looks other products up through a companion, so a
 * lookup leaves the row being edited alone. The code remembered before an insert is what the later
 * copy reads. A picker builds its statement from a filter, binds the same filter when opened, and
 * then hands over the current row.
 */
#include "goodsstorage/MFSProductos.h"

#include <QDate>
#include <QScopedValueRollback>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "goodsstorage/dmMFS.h"
#include "masterdata/MasterNavigation.h"
#include "masterdata/dmConta.h"

namespace talvo::goodsstorage {

namespace {

// Tipo 0 adds and Tipo 1 subtracts: rows of 10 and 4 with Tipo 0 and one of 3 with Tipo 1 net to
// 11.
const QString kPickerNetUnits = QStringLiteral(
    "Unidades = SUM(CASE Tipo WHEN 0 THEN Unidades ELSE 0 END)- SUM(CASE Tipo WHEN 1 THEN Unidades ELSE 0 END), "
    "Cantidad = SUM(CASE Tipo WHEN 0 THEN Cantidad ELSE 0 END)- SUM(CASE Tipo WHEN 1 THEN Cantidad ELSE 0 END)");
// The sums are repeated because SQL Server does not accept a select alias in HAVING. Negative nets
// stay in the list; a lot whose units net to 0 drops out whatever its Cantidad.
const QString kHavingStock = QStringLiteral(
    "HAVING (SUM(CASE Tipo WHEN 0 THEN Unidades ELSE 0 END) - SUM(CASE Tipo WHEN 1 THEN Unidades ELSE 0 END) <> 0)");

// The columns a copy of the previous product leaves alone.
bool keptOnCopy(const QString &name)
{
    // Copying Codigo would give the new row the key of the product it was copied from.
    for (const char *kept : {"Empresa", "Codigo", "FechaAlta", "Actualizado", "Operador"})
        if (name.compare(QLatin1String(kept), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// ---- the card

TMFSProductCard::TMFSProductCard(TdcMFSProductos &main, QObject *owner)
    : QObject(owner)
    , m_main(main)
{
    m_other = main.CreateCompanion<TdcMFSProductos>(this, QStringLiteral("MFSProductosOtro"));
    m_counter = main.CreateCompanion<TdcContadores>(this, QStringLiteral("Contadores"));
}

void TMFSProductCard::RememberPrevious()
{
    // Must run before the insert starts: during one, the remembered code is emptied and
    // CanCopyPrevious turns false.
    const bool hasRow = m_main.Active() && !m_main.IsEmpty() && !Inserting();
    m_previousCode = hasRow ? m_main.Codigo->AsString() : QString();
}

bool TMFSProductCard::Inserting() const
{
    return m_main.Active() && m_main.State() == dataset::DataSetState::Insert;
}

void TMFSProductCard::AssignAutomaticCode()
{
    if (!Inserting())
        return;
    QString number;
    m_counter->NextNumber(kMFSProductCounter, 0, QDate::currentDate(), false, QString(), 0, number);
    m_lastAutomatic = number;
    // Any FollowTypedCode call set off by the assignment below returns at once, so the automatic
    // number is not taken for a typed one. The flag goes back to its old value on every exit,
    // exceptions included.
    const QScopedValueRollback<bool> following(m_following, true);
    m_main.Codigo->setAsString(number);
}

void TMFSProductCard::CopyPrevious()
{
    // Outside an insert no lookup is made, and a previous product that can't be found leaves the
    // new row as it was.
    if (!CanCopyPrevious() || !m_other->SelectByPK(m_previousCode))
        return;
    dataset::DataSet *from = m_other->DataSet();
    for (dataset::Field *target : m_main.DataSet()->Fields()) {
        if (keptOnCopy(target->FieldName()) || target->IsCalculated())
            continue;
        const dataset::Field *source = from->FindField(target->FieldName());
        if (!source)
            continue;
        // A null is copied as a null, so a value already in the new row does not survive where the
        // previous product had none.
        if (source->IsNull())
            target->Clear();
        else
            target->setValue(source->Value());
    }
}

bool TMFSProductCard::FollowTypedCode(const QString &code, const std::function<void(const QString &)> &warn)
{
    // The flag stops re-entry, since cancelling and selecting below can change Codigo again.
    if (m_following || code.trimmed().isEmpty())
        return false;
    const QScopedValueRollback<bool> following(m_following, true);
    const dataset::DataSetState state = m_main.State();
    if (state == dataset::DataSetState::Edit) {
        // Cancelling comes before the lookup, so after an unknown code the card is back on its
        // stored product with the pending changes dropped.
        m_main.Cancel();
        if (m_other->SelectByPK(code)) {
            m_main.SelectByPKOrRaise(code);
            return true;
        }
        warn(QStringLiteral("Codigo Inexistente: ") + code);
        return false;
    }
    // An unknown code during an insert is simply the new product's code, so the row stays and
    // nothing is warned.
    if (state == dataset::DataSetState::Insert && m_other->SelectByPK(code)) {
        m_main.Cancel();
        m_main.SelectByPKOrRaise(code);
        return true;
    }
    return false;
}

QString TMFSProductCard::MessageBarText() const
{
    if (!m_main.Active() || m_main.IsEmpty())
        return QString();
    return MasterMessageBarText(m_main.Estatus->AsInteger(), 0, QString());
}

// ---- the pickers

TMFSStockPicker::TMFSStockPicker(Kind kind, TfwConnection *connection, QObject *owner)
    : QObject(owner)
    , m_kind(kind)
{
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(connection);
}

// Optional conditions are added only for filter values that are set, and Open has to bind exactly
// those. With a warehouse and customer 0, the text holds PARAM_ALMACEN but no PARAM_CLIENTE.
QString TMFSStockPicker::Sql(Kind kind, const TMFSPickerFilter &filter)
{
    QString sql;
    QString prefix;
    if (kind == Kind::ByProduct) {
        // NOEXPAND makes SQL Server read the view's own index instead of expanding it to its base
        // tables.
        sql = QStringLiteral("SELECT Cliente, Almacen, Partida, Producto, Envase, ") + kPickerNetUnits
            + QStringLiteral(" FROM VistaMFSProductosStocks WITH(NOEXPAND) WHERE Empresa = :PARAM_EMPRESA AND "
                             "Producto = :PARAM_PRODUCTO");
    } else {
        // The join brings in a second table, so the conditions name the view. As a left join, it
        // keeps stock whose product has no MFSProductos row, with a null Nombre.
        prefix = QStringLiteral("VistaMFSProductosStocks.");
        sql = QStringLiteral("SELECT Almacen, Producto, Nombre, Partida, Envase, ") + kPickerNetUnits
            + QStringLiteral(" FROM VistaMFSProductosStocks WITH(NOEXPAND) LEFT JOIN MFSProductos ON "
                             "(VistaMFSProductosStocks.Empresa = MFSProductos.Empresa AND "
                             "VistaMFSProductosStocks.Producto = MFSProductos.Codigo) WHERE "
                             "VistaMFSProductosStocks.Empresa = :PARAM_EMPRESA");
    }
    if (!filter.WarehouseFilter.isEmpty())
        sql += QStringLiteral(" AND ") + prefix + QStringLiteral("Almacen = :PARAM_ALMACEN");
    if (filter.CustomerFilter != 0)
        sql += QStringLiteral(" AND ") + prefix + QStringLiteral("Cliente = :PARAM_CLIENTE");
    // Each selected column outside the sums must be in GROUP BY. Cliente is grouped only for the
    // product picker, which shows customers on separate rows.
    if (kind == Kind::ByProduct)
        sql += QStringLiteral(" GROUP BY Almacen, Cliente, Partida, Producto, Envase ") + kHavingStock
            + QStringLiteral(" ORDER BY  Almacen, Cliente, Partida, Producto, Envase");
    else
        sql += QStringLiteral(" GROUP BY Partida, Nombre, Producto, Envase, Almacen ") + kHavingStock
            + QStringLiteral(" ORDER BY Partida, Nombre, Producto, Envase, Almacen");
    return sql;
}

QString TMFSStockPicker::Caption(Kind kind, const TMFSPickerFilter &filter)
{
    // Customer 12, product P1 named Caja gives "12/P1 Caja - Stocks por Partidas"; without a
    // customer filter the text starts with 0.
    if (kind == Kind::ByProduct)
        return QString::number(filter.CustomerFilter) + QStringLiteral("/") + filter.ProductFilter + QStringLiteral(" ")
            + filter.ProductName + QStringLiteral(" - ") + QStringLiteral("Stocks por Partidas");
    return QString::number(filter.CustomerFilter) + QStringLiteral(" ") + filter.CustomerName + QStringLiteral(" - ")
        + QStringLiteral("Stocks Cliente por Partida");
}

QString TMFSStockPicker::DefaultColumns(Kind kind)
{
    return kind == Kind::ByProduct ? QStringLiteral("Almacen;Partida;Unidades;Envase;Cantidad")
                                   : QStringLiteral("Partida;Nombre;Producto;Almacen;Unidades;Envase;Cantidad");
}

void TMFSStockPicker::Open(int company, const TMFSPickerFilter &filter)
{
    // The picker can be opened again with another filter, so the old rows and statement go first.
    m_query->Close();
    m_query->SQL().Clear();
    m_query->SQL() << Sql(m_kind, filter);
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(company);
    if (m_kind == Kind::ByProduct)
        m_query->ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(filter.ProductFilter);
    // These tests mirror the ones in Sql; a parameter bound without its condition would not exist
    // in the statement.
    if (!filter.WarehouseFilter.isEmpty())
        m_query->ParamByName(QStringLiteral("PARAM_ALMACEN"))->setValue(filter.WarehouseFilter);
    if (filter.CustomerFilter != 0)
        m_query->ParamByName(QStringLiteral("PARAM_CLIENTE"))->setValue(filter.CustomerFilter);
    m_query->Open();
}

bool TMFSStockPicker::Pick(TMFSPickedLot &picked) const
{
    // On false, `picked` keeps what it held before.
    if (!m_query->Active() || m_query->IsEmpty())
        return false;
    const auto text = [this](const char *name) { return m_query->FieldByName(QLatin1String(name))->AsString(); };
    picked.SelectedProduct = text("Producto");
    picked.SelectedLot = text("Partida");
    picked.SelectedPackage = text("Envase");
    picked.SelectedWarehouse = text("Almacen");
    picked.SelectedUnits = m_query->FieldByName(QStringLiteral("Unidades"))->AsCurrency();
    picked.SelectedQuantity = m_query->FieldByName(QStringLiteral("Cantidad"))->AsCurrency();
    return true;
}

// ---- the listing

TqrMFSProductos::TqrMFSProductos(const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    auto *connection = new TfwConnection(this);
    connection->Open();
    auto *products
        = TfwDataComponent::Create<TdcMFSProductos>(this, QStringLiteral("MFSProductos"), connection, context);
    GetSources().Add(products);
    // The key and the drill-down share Codigo as their one column, which is why DoDrillDown can
    // take the first key value as the product code.
    for (TfwQueryCols *cols : {&GetKeyCols(), DrillDownColumns()})
        cols->Add(QStringLiteral("MFSProductos"), QStringLiteral("Codigo"));
    // The columns of a view not designed yet.
    for (const char *f : {"Codigo", "Nombre", "Atributo", "Estatus"})
        DesignColumns()->Add(QLatin1String(f), QStringLiteral("MFSProductos"));
}

void TqrMFSProductos::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    // A call that comes with a band opens nothing.
    if (!band)
        OpenModuleWindow(QStringLiteral("TkvMF002"), FirstKeyValue(key));
}

} // namespace talvo::goodsstorage
