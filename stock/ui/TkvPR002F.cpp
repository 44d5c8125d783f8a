/*
 * Shows a product's stock per batch, expiry and warehouse, and returns the picked row as a list of
 * four values. It supplies the statement and columns that the base class's LoadData runs, and
 * replaces how the product is resolved. The warehouse given by the opener does not filter the
 * rows; it just decides which ones the paint handler draws in silver.
 */
#include "stock/ui/TkvPR002F.h"

#include <QPainter>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

TkvPR002F::TkvPR002F(QWidget *owner, bool embedded, QObject *master)
    : TkvStockRowsWindow(owner, embedded, master)
{
    SetModuleCaption(QStringLiteral("Stock por Lotes"));
}

void TkvPR002F::mfOnCreate()
{
    TkvStockRowsWindow::mfOnCreate();
    AddOkMenu();
    TfwDBGrid *grid = Grid();
    // Default drawing is off, so the handler below must draw each cell's text itself, after
    // choosing the pen.
    grid->DefaultDrawing = false;
    grid->OnDrawColumnCell
        = [this](TfwCustomDBGrid &g, QPainter &p, const QRect &r, int, TColumn *column, TGridDrawState) {
              // The painted row is the data set's read position: the field reads it.
              if (IsOtherWarehouseRow())
                  p.setPen(GridQColor(colors::clSilver));
              g.DrawCellText(p, r, column);
          };
}

// The key here is [product, warehouse], not the [company, product] of the base class:
// ReadStockListKey would read ["P1", "02"] as company 0 and product "02". A product set by name
// wins over the whole key, and a warehouse set by name wins over the key's.
void TkvPR002F::ResolveProduct()
{
    if (!m_givenProduct.isEmpty()) {
        SetResolvedProduct(CurrentCompany, m_givenProduct);
        return;
    }
    const QVariant key = Link()->KeyValue;
    if (key.typeId() == QMetaType::QVariantList || key.typeId() == QMetaType::QStringList) {
        const QVariantList parts = key.toList();
        SetResolvedProduct(CurrentCompany, parts.value(0).toString());
        if (m_givenWarehouse.isEmpty())
            m_givenWarehouse = parts.value(1).toString();
        return;
    }
    SetResolvedProduct(CurrentCompany, key.toString());
}

QString TkvPR002F::RowsSql() const
{
    // Units with Tipo 0 add and all others subtract: 10 in and 4 out give 6, while 10 in and 10
    // out give 0 and HAVING drops the group. Negative stock stays listed. HAVING repeats the sum
    // because SQL Server does not accept the column alias there.
    return QStringLiteral("SELECT NumeroSerie, FechaCaducidad, Almacen, SUM(CASE Tipo WHEN 0 THEN Unidades ELSE"
                          " -Unidades END) AS Stock FROM VistaProductosStocks WITH (NOEXPAND) WHERE Empresa ="
                          " :PARAM_EMPRESA AND Producto = :PARAM_PRODUCTO GROUP BY NumeroSerie, FechaCaducidad,"
                          " Almacen HAVING SUM(CASE Tipo WHEN 0 THEN Unidades ELSE -Unidades END) <> 0 ORDER BY"
                          " FechaCaducidad, NumeroSerie, Almacen");
}

QString TkvPR002F::RowsColumns() const
{
    return QStringLiteral("NumeroSerie;FechaCaducidad;Almacen;Stock");
}

// Compares trimmed text without regard to case, so "a1 " and "A1" are the same warehouse. With no
// warehouse given, no row counts as another one.
bool TkvPR002F::IsOtherWarehouseRow() const
{
    const QString warehouse = m_givenWarehouse.trimmed();
    if (warehouse.isEmpty() || !Rows()->Active())
        return false;
    dataset::Field *f = Rows()->FindField(QStringLiteral("Almacen"));
    return f && f->AsString().trimmed().compare(warehouse, Qt::CaseInsensitive) != 0;
}

// Replaces the base class's pick completely: OnPickWarehouse is not consulted, and a picked row
// closes the window with OK. The members are filled first, so the properties and the result list
// hold the same values.
void TkvPR002F::SelectRow()
{
    TfwQuery *rows = Rows();
    if (!rows->Active() || rows->IsEmpty())
        return;
    m_lote = rows->FieldByName(QStringLiteral("NumeroSerie"))->AsString();
    dataset::Field *expiry = rows->FieldByName(QStringLiteral("FechaCaducidad"));
    m_expiry = expiry->IsNull() ? QDateTime() : expiry->AsDateTime();
    m_almacen = rows->FieldByName(QStringLiteral("Almacen"))->AsString();
    m_stock = rows->FieldByName(QStringLiteral("Stock"))->AsFloat();
    Link()->ResultValue = QVariantList {m_lote, m_expiry, m_almacen, m_stock};
    CloseWithResult(mrOk);
}

} // namespace talvo
