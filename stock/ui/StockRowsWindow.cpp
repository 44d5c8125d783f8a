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

TkvStockRowsWindow::TkvStockRowsWindow(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvStockRowsWindow::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(m_connection);
    DataSets()->Add(m_query);
}

void TkvStockRowsWindow::ResolveProduct()
{
    m_company = CurrentCompany;
    if (auto *products = qobject_cast<TdcProductos *>(Link()->Master)) {
        m_product = products->Codigo->AsString();
        return;
    }
    const QVariant key = Link()->KeyValue;
    if (key.typeId() == QMetaType::QVariantList || key.typeId() == QMetaType::QStringList) {
        const QVariantList parts = key.toList();
        if (parts.size() >= 2) {
            m_company = parts[0].toInt();
            m_product = parts[1].toString();
        } else if (parts.size() == 1) {
            m_product = parts[0].toString();
        }
        return;
    }
    m_product = key.toString();
}

void TkvStockRowsWindow::LoadData()
{
    ResolveProduct();
    m_query->Close();
    m_query->SetSQLText(RowsSql());
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_company);
    m_query->ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(m_product);
    m_query->Open();
    LabelStockColumns(m_query);
    SetMainDataSet(m_query);
    SetGridDataSet(m_query);
    SetDefaultColumns(RowsColumns());
    if (TfwDBGrid *grid = Grid())
        grid->SetReadOnly(true);
}

QString TkvStockRowsWindow::RowWarehouse() const
{
    if (!m_query->Active() || m_query->IsEmpty())
        return QString();
    return m_query->FieldByName(QStringLiteral("Almacen"))->AsString();
}

void TkvStockRowsWindow::SelectRow()
{
    if (!m_query->Active() || m_query->IsEmpty())
        return;
    const QString warehouse = RowWarehouse();
    if (OnPickWarehouse) {
        OnPickWarehouse(warehouse);
        return;
    }
    Link()->ResultValue = warehouse;
    CloseWithResult(mrOk);
}

} // namespace talvo
