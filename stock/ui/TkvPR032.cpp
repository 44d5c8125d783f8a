#include "stock/ui/TkvPR032.h"

#include <QTabBar>

#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

namespace {

// Entries minus exits of the stock summary, per group.
QString stockSummarySql(const QString &groups)
{
    return QStringLiteral("SELECT ") + groups
        + QStringLiteral(", SUM(CASE Tipo WHEN 0 THEN Unidades ELSE -Unidades END) AS Stock FROM VistaProductosStocks"
                         " WITH (NOEXPAND) WHERE Empresa = :PARAM_EMPRESA AND Producto = :PARAM_PRODUCTO GROUP BY ")
        + groups + QStringLiteral(" HAVING SUM(CASE Tipo WHEN 0 THEN Unidades ELSE -Unidades END) <> 0 ORDER BY ")
        + groups;
}

} // namespace

// ---- TkvPR032E

TkvPR032E::TkvPR032E(QWidget *owner, bool embedded, QObject *master)
    : TkvStockRowsWindow(owner, embedded, master)
{
    SetModuleCaption(QStringLiteral("Stocks"));
}

QString TkvPR032E::RowsSql() const
{
    // The current stock comes from the movement summary, the stored figure
    // being no more than a copy of it.
    return QStringLiteral("SELECT S.Almacen, ISNULL((SELECT SUM(CASE V.Tipo WHEN 0 THEN V.Unidades ELSE -V.Unidades"
                          " END) FROM VistaProductosStocks V WITH (NOEXPAND) WHERE V.Empresa = S.Empresa AND"
                          " V.Producto = S.Producto AND V.Almacen = S.Almacen), 0) AS StockActual, S.Ubicacion,"
                          " S.StockMinimo, S.StockPdtServir, S.StockPdtRecibir FROM ProductosStocks S WHERE"
                          " S.Empresa = :PARAM_EMPRESA AND S.Producto = :PARAM_PRODUCTO ORDER BY S.Almacen");
}

QString TkvPR032E::RowsColumns() const
{
    return QStringLiteral("Almacen;StockActual;Ubicacion;StockMinimo;StockPdtServir;StockPdtRecibir");
}

// ---- TkvPR032L

TkvPR032L::TkvPR032L(QWidget *owner, bool embedded, QObject *master)
    : TkvStockRowsWindow(owner, embedded, master)
{
    SetModuleCaption(QStringLiteral("Stocks"));
}

QString TkvPR032L::RowsSql() const
{
    return stockSummarySql(QStringLiteral("Almacen, NumeroSerie, FechaCaducidad"));
}

QString TkvPR032L::RowsColumns() const
{
    return QStringLiteral("Almacen;NumeroSerie;FechaCaducidad;Stock");
}

// ---- TkvPR032V

TkvPR032V::TkvPR032V(QWidget *owner, bool embedded, QObject *master)
    : TkvStockRowsWindow(owner, embedded, master)
{
    SetModuleCaption(QStringLiteral("Stocks"));
}

QString TkvPR032V::RowsSql() const
{
    return stockSummarySql(QStringLiteral("Almacen, Atributo1, Atributo2, Atributo3"));
}

QString TkvPR032V::RowsColumns() const
{
    return QStringLiteral("Almacen;Atributo1;Atributo2;Atributo3;Stock");
}

// ---- TkvPR032

TkvPR032::TkvPR032(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormTabs(owner, embedded, master)
{
    SetModuleCaption(QStringLiteral("Stocks"));
}

void TkvPR032::mfOnCreate()
{
    TfwModuleFormTabs::mfOnCreate();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_products = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("dcProductos"), m_connection);
    SetDockMaster(m_products);
    TabSet()->addTab(QStringLiteral("Almacenes"));
    TabSet()->addTab(QStringLiteral("Lotes"));
    TabSet()->addTab(QStringLiteral("Variantes"));
}

void TkvPR032::LoadData()
{
    QVariant key = Link()->KeyValue;
    if (key.typeId() == QMetaType::QVariantList || key.typeId() == QMetaType::QStringList)
        key = key.toList().value(0);
    m_products->SelectByPK(key.toString());
    SetMainDataSet(m_products->DataSet());
    if (!m_products->DataSet()->IsEmpty())
        SetModuleCaption(QStringLiteral("Stocks - ") + m_products->Nombre->AsString());
    SetTabIndex(0);
}

void TkvPR032::TabChanged(int index)
{
    static const char *const pages[] = {"TkvPR032E", "TkvPR032L", "TkvPR032V"};
    if (index < 0 || index > 2)
        return;
    ShowPage(QString::fromLatin1(pages[index]));
    if (TkvStockRowsWindow *page = RowsPage())
        page->OnPickWarehouse = [this](const QString &warehouse) { pickWarehouse(warehouse); };
}

TkvStockRowsWindow *TkvPR032::RowsPage() const
{
    return qobject_cast<TkvStockRowsWindow *>(Page());
}

void TkvPR032::pickWarehouse(const QString &warehouse)
{
    if (Link()->Mode() != QLatin1String("LOOKUP"))
        return;
    Link()->ResultValue = warehouse;
    CloseWithResult(mrOk);
}

} // namespace talvo
