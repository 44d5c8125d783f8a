/*
 * Lists what a product has cost on a supplier's delivery notes and turns a chosen row into a price
 * with three discounts. The constructor creates the header and line components and a query maker.
 * Open rebuilds the maker's query for one company, supplier and product, and can be called again
 * for another. Rows exposes the resulting query, whose current row OfRow can read into a
 * TPurchasePriceChoice.
 */
#include "purchases/PurchasePriceHistory.h"

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "platform/sql/SqlLiteral.h"
#include "purchases/dmAlbaranesCompras.h"

namespace talvo::purchases {

namespace {

const QString kHistoryHeaders = QStringLiteral("AlbaranesComprasCab");
const QString kHistoryLines = QStringLiteral("AlbaranesComprasLin");
// OfRow pairs these names with the members by position, and ToList returns the values in the same
// order, so a change of order has to be made in all three places.
const char *const kPriceFields[] = {"PrecioCompra", "DtoLinea1", "DtoLinea2", "DtoCantidad"};

} // namespace

QVariantList TPurchasePriceChoice::ToList() const
{
    return {QVariant::fromValue(precioCompra), QVariant::fromValue(dtoLinea1), QVariant::fromValue(dtoLinea2),
        QVariant::fromValue(dtoCantidad)};
}

// Reads by column name, so the row must carry the four columns of kPriceFields; Open selects them
// all.
TPurchasePriceChoice TPurchasePriceChoice::OfRow(dataset::DataSet &rows)
{
    TPurchasePriceChoice c;
    Currency *values[] = {&c.precioCompra, &c.dtoLinea1, &c.dtoLinea2, &c.dtoCantidad};
    for (int i = 0; i < 4; ++i)
        *values[i] = rows.FieldByName(QLatin1String(kPriceFields[i]))->AsCurrency();
    return c;
}

TkvHistoricoPreciosProveedor::TkvHistoricoPreciosProveedor(
    QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
{
    m_headers = TfwDataComponent::Create<TdcAlbaranesComprasCab>(this, kHistoryHeaders, connection, context);
    m_lines = TfwDataComponent::Create<TdcAlbaranesComprasLin>(this, kHistoryLines, connection, context);
    m_maker = new TfwQueryMaker(0, this); // Open names the company
    // Set once here; Open does not repeat these options after its Clear.
    m_maker->SetConnection(connection);
    m_maker->SetInheritFieldProperties(true);
    m_maker->SetReadOnly(true);
}

TkvHistoricoPreciosProveedor::~TkvHistoricoPreciosProveedor() = default;

TfwQuery *TkvHistoricoPreciosProveedor::Rows() const
{
    return m_maker->QueryData();
}

void TkvHistoricoPreciosProveedor::Open(int company, int proveedor, const QString &producto)
{
    // Without the Clear a second Open would add its sources, columns and conditions to those of
    // the first.
    m_maker->Close();
    m_maker->Clear();
    m_maker->CompanyNumber = company;
    m_maker->Top = PurchasePriceHistoryRows;
    m_maker->Sources().Add(m_lines);
    m_maker->Sources().Add(m_headers);
    m_maker->Joins().Add(kHistoryLines, QStringLiteral("Numero"), kHistoryHeaders, QStringLiteral("Numero"), jtLeft);
    for (const char *f : {"Numero", "Fecha", "NumFactura"})
        m_maker->Cols().Add(kHistoryHeaders, QLatin1String(f));
    for (const char *f : {"Producto", "Cantidad", "CantAFacturar", "PrecioCompra", "DtoLinea1", "DtoLinea2",
             "DtoCantidad", "DtoProveedor"})
        m_maker->Cols().Add(kHistoryLines, QLatin1String(f));
    // The supplier is a number; the product code goes in as a literal.
    const QString conditions[] = {QStringLiteral("AlbaranesComprasCab.ComProveedor = ") + QString::number(proveedor),
        QStringLiteral("AlbaranesComprasLin.Producto = ") + sql::quotedString(producto)};
    for (const QString &condition : conditions) {
        TfwQueryFilter *f = m_maker->Filters().Add(QString(), QString());
        f->Raw = true;
        f->Expression = condition;
    }
    // Newest first, and Top cuts after sorting, so with 300 matching lines the 45 oldest are left
    // out.
    m_maker->Order().Add(kHistoryHeaders, QStringLiteral("Fecha"), true);
    m_maker->Prepare();
    m_maker->Open();
}

} // namespace talvo::purchases
