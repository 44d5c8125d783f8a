/*
 * Gives the stock lists their shared behaviour: finding the product, running a subclass's
 * statement and returning the warehouse of a picked row. LoadData resolves company and product
 * first, binds them to the text from RowsSql, opens the query and then hands it to the grid. A
 * picked row goes to OnPickWarehouse when a host has set it, otherwise into the link's result. The
 * query and its connection are created in mfOnCreate, so LoadData must come after it.
 */
#include "stock/ui/StockRowsWindow.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwGrids.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

// One table serves lists with different columns: a field the query lacks is skipped. The labels go
// through fromUtf8 because they hold accented letters.
void LabelStockColumns(TfwQuery *rows)
{
    static const struct {
        const char *field;
        const char *label;
    } labels[] = {
        {"Almacen", "Almacén"},
        {"NumeroSerie", "Lote"},
        {"FechaCaducidad", "Fecha Caducidad"},
        {"Atributo1", "Atributo 1"},
        {"Atributo2", "Atributo 2"},
        {"Atributo3", "Atributo 3"},
        {"Stock", "Stock"},
        {"StockActual", "Stock Actual"},
        {"Ubicacion", "Ubicación"},
        {"StockMinimo", "Stock Mínimo"},
        {"StockPdtServir", "Pdt. Servir"},
        {"StockPdtRecibir", "Pdt. Recibir"},
    };
    for (const auto &l : labels)
        if (dataset::Field *f = rows->FindField(QString::fromLatin1(l.field)))
            f->setDisplayLabel(QString::fromUtf8(l.label));
}

// ---- TkvStockPickWindow

QString TkvStockPickWindow::RowWarehouse() const
{
    dataset::DataSet *rows = GetGridDataSet();
    if (!rows || !rows->Active() || rows->IsEmpty())
        return QString();
    return rows->FieldByName(QStringLiteral("Almacen"))->AsString();
}

// Without a current row nothing happens and the window stays open. With a handler set, the window
// also stays open, since closing is then up to the host.
void TkvStockPickWindow::SelectRow()
{
    dataset::DataSet *rows = GetGridDataSet();
    if (!rows || !rows->Active() || rows->IsEmpty())
        return;
    const QString warehouse = RowWarehouse();
    if (OnPickWarehouse) {
        OnPickWarehouse(warehouse);
        return;
    }
    Link()->ResultValue = warehouse;
    CloseWithResult(mrOk);
}

// ---- TkvStockRowsWindow

TkvStockRowsWindow::TkvStockRowsWindow(QWidget *owner, bool embedded, QObject *master)
    : TkvStockPickWindow(owner, embedded, master)
{
}

void TkvStockRowsWindow::mfOnCreate()
{
    TkvStockPickWindow::mfOnCreate();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(m_connection);
    DataSets()->Add(m_query);
}

// Both outputs are set on every path. [3, "A1"] gives company 3 and "A1"; ["A1"] or plain "A1"
// gives the current company; an empty list gives the current company and an empty product. Parts
// after the second are ignored.
void ReadStockListKey(const QVariant &key, int &company, QString &product)
{
    company = CurrentCompany;
    product.clear();
    if (key.typeId() == QMetaType::QVariantList || key.typeId() == QMetaType::QStringList) {
        const QVariantList parts = key.toList();
        if (parts.size() >= 2) {
            company = parts[0].toInt();
            product = parts[1].toString();
        } else if (parts.size() == 1) {
            product = parts[0].toString();
        }
        return;
    }
    product = key.toString();
}

// A product master takes precedence over the key and is read together with the current company.
// Subclasses with another key layout override this.
void TkvStockRowsWindow::ResolveProduct()
{
    if (auto *products = qobject_cast<TdcProductos *>(Link()->Master)) {
        m_company = CurrentCompany;
        m_product = products->Codigo->AsString();
        return;
    }
    ReadStockListKey(Link()->KeyValue, m_company, m_product);
}

void TkvStockRowsWindow::LoadData()
{
    ResolveProduct();
    m_query->Close();
    m_query->SetSQLText(RowsSql());
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_company);
    m_query->ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(m_product);
    m_query->Open();
    // Labels are set on the query's fields, so this follows Open and is repeated on each load.
    LabelStockColumns(m_query);
    SetMainDataSet(m_query);
    SetGridDataSet(m_query);
    SetDefaultColumns(RowsColumns());
    if (TfwDBGrid *grid = Grid())
        grid->SetReadOnly(true);
}

} // namespace talvo
