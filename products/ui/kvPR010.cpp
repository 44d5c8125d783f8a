/*
 * Builds and runs the product search, then returns the chosen product to the opener or opens
 * another window on it. The design maker holds the columns and filters the user can pick; the run
 * maker holds the query that BuildQuery assembles from them, the options, the search text or the
 * link key. mfOnCreate has to register sources and key column first, since the query and the row
 * actions depend on them. Row actions take the product code of the current result row from the run
 * maker's key. A small dialog at the end turns four measures into a text for the name filter.
 */
#include "products/ui/kvPR010.h"

#include <QKeyEvent>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModuleNavigate.h"
#include "framework/forms/ui/fwModules.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosClasificacion.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "products/ProductFindRules.h"
#include "products/ProductSettings.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"

namespace talvo {

namespace {

const QString kProductsTable = QStringLiteral("Productos");
// The options are added and later found under the same two texts, so both sides must use these
// constants.
const QString kWarehouseOption = QStringLiteral("StockAlmacen");
const QString kStatusOption = QStringLiteral("Estatus");
// The query fills this column with a constant 0; its visible text comes from showPriceWithVAT.
const QString kPriceWithVAT = QStringLiteral("TarifaVentaConIVA");

} // namespace

TkvPR010Base::TkvPR010Base(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFind(owner, embedded, master)
{
}

void TkvPR010Base::mfOnCreate()
{
    TfwModuleFind::mfOnCreate();
    SetModuleCaption(QStringLiteral("Buscar Productos"));
    TfwConnection *connection = SessionConnection;
    m_products
        = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("Productos"), connection, SessionContext());
    m_categories = TfwDataComponent::Create<TdcProductosCategorias>(
        this, QStringLiteral("ProductosCategorias"), connection, SessionContext());
    m_vatTypes = TfwDataComponent::Create<TdcTiposIVA>(this, QStringLiteral("TiposIVA"), connection, SessionContext());
    // Both makers get the same sources, so that a column or filter copied from the design refers
    // to a table the run maker also has.
    for (TfwQueryMaker *maker : {DesignMaker(), RunMaker()}) {
        maker->Sources().Add(m_products);
        maker->Sources().Add(m_categories);
        maker->Sources().Add(m_vatTypes);
    }
    // This key is what FieldValues returns, which makes the product code available to ShowCard,
    // Explore and ShowStocks.
    RunMaker()->KeyCols().Add(kProductsTable, QStringLiteral("Codigo"));

    TfwInputField *warehouse
        = Options().Add(QStringLiteral("Stock del Almacen"), kWarehouseOption, TfwInputField::vtText);
    warehouse->SetLookupClass(QStringLiteral("TluAlmacenes"));
    TfwInputField *status = Options().Add(QStringLiteral("Estatus"), kStatusOption, TfwInputField::vtList);
    status->GetItems() << QStringLiteral("Solo Activos") << QStringLiteral("Todos");
    // The value is an index into the items above: 0 is "Solo Activos". BuildQuery tests that
    // index, so reordering the items would reverse the meaning.
    status->SetValue(0);

    const QString stockFormat = kvRegistroEmpresaActiva().FmtStocks;
    const struct {
        ProductStockTable table;
        const char *label;
    } stockColumns[] = {{ProductStockTable::Stock, "Stock"}, {ProductStockTable::PendingReceive, "Stock Pdte. Recibir"},
        {ProductStockTable::PendingServe, "Stock Pdte. Servir"}};
    // Only the column and alias of each join are used here, to offer the stock columns for
    // selection, so the empty warehouse has no effect. The real join, with the chosen warehouse,
    // is made in BuildQuery.
    for (const auto &c : stockColumns) {
        const ProductStockJoin join = ProductStockDerivedTable(c.table, CurrentCompany, QString());
        TfwQueryCol *col = DesignMaker()->CalculatedCols().AddExpression(join.column, join.alias + u'.' + join.column,
            QString::fromUtf8(c.label), FilterFieldType::Float, stockFormat);
        // The column belongs to the derived table's alias instead of a stored table; BuildQuery
        // joins under the same alias, and without that join the column could not be resolved.
        col->TableName = join.alias;
    }

    ShowBottomBar(false);
    QMenu *menu = AddMenu(QStringLiteral("Producto"), QStringLiteral("ProductoItem"));
    AddAction(QStringLiteral("Ficha"), menu, 0, -1, QStringLiteral("FichaItem"), QString(),
        [this](QAction *) { ShowCard(); });
    AddAction(QStringLiteral("Explorar"), menu, 0, -1, QStringLiteral("ExplorarItem"), QString(),
        [this](QAction *) { Explore(); });
    AddMenuSeparator(menu);
    AddAction(QStringLiteral("Stocks"), menu, 0, -1, QStringLiteral("StocksItem"), QStringLiteral("Ctrl+S"),
        [this](QAction *) { ShowStocks(); });
    AddMenuSeparator(menu);
    AddAction(QStringLiteral("Tarbase"), menu, 0, -1, QStringLiteral("TarbaseItem"), QStringLiteral("F9"),
        [this](QAction *) { ShowCatalogue(); });
}

void TkvPR010Base::DefineStandardView()
{
    for (const char *f : {"Codigo", "Nombre", "Referencia", "Categoria"}) {
        DesignMaker()->Cols().Add(kProductsTable, QString::fromLatin1(f));
        DesignMaker()->Filters().Add(kProductsTable, QString::fromLatin1(f));
    }
    DesignMaker()->Order().Add(kProductsTable, QStringLiteral("Codigo"));
}

// A missing option and one holding only blanks both give an empty text, so callers need a single
// test for "no warehouse chosen".
QString TkvPR010Base::StockWarehouse()
{
    const TfwInputField *f = Options().FindField(kWarehouseOption);
    return f ? f->GetValue().toString().trimmed() : QString();
}

// Filters come first, then columns, then joins, and the query is opened last. A link key replaces
// the search text, the design filters and the status filter, so a product named by its code is
// found even when it is not active. The restriction on access applies in both cases.
void TkvPR010Base::BuildQuery()
{
    TfwModuleFind::BuildQuery();
    TfwQueryMaker *run = RunMaker();
    if (!HasLinkKey()) {
        if (SimpleMode()) {
            const QString condition = ProductSearchCondition(GetSearchText());
            // An empty search text adds no filter at all, so simple mode then lists the products
            // that the status and access filters let through.
            if (!condition.isEmpty()) {
                TfwQueryFilter *f = run->Filters().Add(QString(), QString());
                f->Raw = true;
                f->Expression = condition;
            }
        } else {
            CopyDesignFilters();
        }
        // A missing option counts as "Solo Activos": the filter on status 0 is left out only when
        // the index is something other than 0.
        const TfwInputField *status = Options().FindField(kStatusOption);
        if (!status || status->GetValue().toInt() == 0)
            run->Filters().Add(kProductsTable, QStringLiteral("Estatus"))->Expression = QStringLiteral("0");
    } else {
        AddLinkKeyFilter(kProductsTable, QStringLiteral("Codigo"));
    }
    // The NULL test is needed because in SQL "NULL <> 1" is not true. Without it, products whose
    // flag was never set would vanish: a user lacking the right sees flags NULL and 0, but not 1.
    if (!State().UserRights().restrictedAreaAccess) {
        TfwQueryFilter *f = run->Filters().Add(QString(), QString());
        f->Raw = true;
        f->Expression = QStringLiteral("(Productos.AccesoRestringido IS NULL OR Productos.AccesoRestringido <> 1)");
    }

    CopyDesignColumns();
    // The tariff and the VAT rate are added whatever columns the user picked, because
    // showPriceWithVAT computes from them and gives up when either is absent.
    run->Cols().Add(kProductsTable, QStringLiteral("TVTarifaVenta"));
    run->Cols().AddLabeled(
        QStringLiteral("TiposIVA"), QStringLiteral("IVA"), FilterFieldType::Currency, QStringLiteral("% IVA"));
    run->Cols().AddExpression(kPriceWithVAT, QStringLiteral("0"), QStringLiteral("Precio Venta con IVA"));

    // The joins are rebuilt from nothing, so a repeated search neither adds them twice nor keeps a
    // subquery made for an earlier warehouse.
    run->Joins().Clear();
    const QString warehouse = StockWarehouse();
    for (ProductStockTable table :
        {ProductStockTable::Stock, ProductStockTable::PendingReceive, ProductStockTable::PendingServe}) {
        const ProductStockJoin stock = ProductStockDerivedTable(table, CurrentCompany, warehouse);
        // A left join keeps products that have no stock row; an inner join would drop them from
        // the search. All three are joined even if no stock column is shown, so any of them can be
        // picked in the design.
        TfwQueryJoin *join = run->Joins().Add(
            kProductsTable, QStringLiteral("Codigo"), stock.alias, QStringLiteral("Producto"), jtLeft);
        join->SubQuery = stock.subQuery;
    }
    run->Joins().Add(
        kProductsTable, QStringLiteral("TipoIVA"), QStringLiteral("TiposIVA"), QStringLiteral("Nombre"), jtLeft);
    run->Joins().Add(kProductsTable, QStringLiteral("Categoria"), QStringLiteral("ProductosCategorias"),
        QStringLiteral("Codigo"), jtLeft);
    run->PrepareQuery(false);
    run->Open();
    // Comes after Open because it looks up the fields in the query's result and attaches a handler
    // to one of them.
    showPriceWithVAT();
}

void TkvPR010Base::showPriceWithVAT()
{
    TfwQuery *q = RunMaker()->QueryData();
    dataset::Field *price = q ? q->FindField(kPriceWithVAT) : nullptr;
    dataset::Field *tariff = q ? q->FindField(QStringLiteral("TVTarifaVenta")) : nullptr;
    dataset::Field *vat = q ? q->FindField(QStringLiteral("IVA")) : nullptr;
    if (!price || !tariff || !vat)
        return;
    const int decimals = kvRegistroEmpresaActiva().Decimales;
    const QString format = kvRegistroEmpresaActiva().FmtPrecioVenta;
    // The handler keeps pointers to the fields, not their values, so each call computes with the
    // row the query stands on at that moment. Decimals and format are copied once per search.
    price->OnGetText = [tariff, vat, decimals, format](dataset::Field &, QString &text, bool) {
        text = ProductPriceWithVATText(tariff->AsCurrency(), vat->AsCurrency(), decimals, format);
    };
}

// In a modal loop some opener is waiting for a product, so the selection is returned; otherwise
// accepting a row opens its card.
void TkvPR010Base::AcceptRow()
{
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    if (ModalLoop()) {
        ReturnSelectedRows();
        return;
    }
    ShowCard();
}

void TkvPR010Base::ShowCard()
{
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvPR002"));
    card->Link()->KeyValue = RunMaker()->KeyCols().FieldValues();
    card->ShowModule();
}

void TkvPR010Base::Explore()
{
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    TfwHourglass hourglass;
    auto *explorer = qobject_cast<TfwModuleNavigateForm *>(CreateModule(QStringLiteral("TkvPR011")));
    if (!explorer)
        return;
    const QString code = RunMaker()->KeyCols().FieldValues().toString();
    // The setters are called by name through Qt's meta-object system, which spares this file the
    // explorer's header. A renamed setter would therefore fail at run time and not when compiling.
    // SetProducto leaves the warehouse alone, so it is passed separately and only if one was
    // chosen.
    QMetaObject::invokeMethod(explorer, "SetProducto", Q_ARG(QString, code));
    const QString warehouse = StockWarehouse();
    if (!warehouse.isEmpty())
        QMetaObject::invokeMethod(explorer, "SetAlmacen", Q_ARG(QString, warehouse));
    explorer->ShowModule();
    explorer->Explore();
}

void TkvPR010Base::ShowStocks()
{
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    TfwModuleForm *stocks = nullptr;
    {
        TfwHourglass hourglass;
        stocks = CreateModule(QStringLiteral("TkvPR032"));
    }
    stocks->Link()->SetMode(QStringLiteral("LOOKUP"));
    stocks->Link()->KeyValue = RunMaker()->KeyCols().FieldValues();
    ShowModuleModalOwned(stocks);
}

// Passes on the command and key kind this window was opened with, so the catalogue answers in the
// form the first opener asked for. The typed search text, if any, becomes its starting key.
void TkvPR010Base::ShowCatalogue()
{
    TfwModuleForm *catalogue = CreateModule(QStringLiteral("TkvPR410"));
    catalogue->Link()->SetMode(QStringLiteral("LOOKUP"));
    catalogue->Link()->Command = Link()->Command;
    catalogue->Link()->SetKeyKind(Link()->KeyKind());
    const QString text = GetSearchText().trimmed();
    if (!text.isEmpty())
        catalogue->Link()->KeyValue = text;
    QString kind;
    QVariant result;
    // The callback copies the result into locals, so nothing after the call needs the catalogue
    // window.
    const int answer = ShowModuleModalOwned(catalogue, {}, [&](int) {
        kind = catalogue->Link()->ResultKind();
        result = catalogue->Link()->ResultValue;
    });
    if (answer != mrOk)
        return;
    // Opened modally, this window hands the catalogue's result on as its own and closes; opened on
    // its own, it stays and refreshes with that result.
    if (ModalLoop()) {
        Link()->SetResultKind(kind);
        Link()->ResultValue = result;
        CloseWithResult(mrOk);
    } else {
        RefreshResult(result);
    }
}

void TkvPR010Base::keyPressEvent(QKeyEvent *event)
{
    TfwModuleFind::keyPressEvent(event);
    // Only a plain F3 counts, so combinations such as Shift+F3 stay free, and NameFromMeasuresOnF3
    // can switch the dialog off.
    if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier && NameFromMeasuresOnF3())
        openMeasuresDialog();
}

void TkvPR010Base::openMeasuresDialog()
{
    MeasuresIntoNameNode(Sheet(), m_products->Nombre);
}

void MeasuresIntoNameNode(TfwDataSheet *sheet, dataset::Field *name)
{
    TfwDataSheetNode *node = sheet ? sheet->CurrentNode() : nullptr;
    // The name node is recognised by its caption, which must equal the field's display label. On
    // any other node, or with no node or field, nothing happens.
    if (!node || !name || node->GetCaption() != name->DisplayLabel())
        return;
    // The static cast is unchecked and relies on this class name creating a TkvPR010E.
    auto *dialog = static_cast<TkvPR010E *>(CreateModule(QStringLiteral("TkvPR010E")));
    QString text;
    const int answer = ShowModuleModalOwned(dialog, {}, [&](int) { text = dialog->GetText(true); });
    if (answer == mrOk)
        node->SetValue(text);
}

// ---- TkvPR010

void TkvPR010::mfOnCreate()
{
    TkvPR010Base::mfOnCreate();
    AddSelectMenu();
}

// ---- TkvPR010E

namespace {

const char *const kMeasureNodes[] = {"Medida1", "Medida2", "Medida3", "Medida4"};

} // namespace

TkvPR010E::TkvPR010E(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

void TkvPR010E::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(ProductMeasuresCaption());
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    // The array counts from 0 and the captions from 1: i = 2 gives the caption "Medida 3" on the
    // node "Medida3".
    for (int i = 0; i < 4; ++i)
        sheet->AddNode(
            QStringLiteral("Medida ") + QString::number(i + 1), QString::fromLatin1(kMeasureNodes[i]), ntCurrency);
    sheet->EndUpdate();
}

std::array<Currency, 4> TkvPR010E::Measures() const
{
    std::array<Currency, 4> measures {};
    for (int i = 0; i < 4; ++i) {
        // The nodes are created in mfOnCreate, so the dialog must be set up before measures are
        // read or set. A node without a value yields a default Currency.
        const QVariant v = DataSheet()->FindNode(QString::fromLatin1(kMeasureNodes[i]))->GetValue();
        measures[i] = v.value<Currency>();
    }
    return measures;
}

void TkvPR010E::SetMeasures(const std::array<Currency, 4> &measures)
{
    for (int i = 0; i < 4; ++i)
        DataSheet()->FindNode(QString::fromLatin1(kMeasureNodes[i]))->SetValue(QVariant::fromValue(measures[i]));
}

QString TkvPR010E::GetText(bool withPrefix) const
{
    return ProductMeasuresText(Measures(), withPrefix);
}

void TkvPR010E::Execute()
{
    // The result is set before the branch so that it is mrOk on either way out; only a modal loop
    // needs closing with a result.
    SetModalResult(mrOk);
    if (ModalLoop())
        CloseWithResult(mrOk);
    else
        CloseModule();
}

} // namespace talvo
