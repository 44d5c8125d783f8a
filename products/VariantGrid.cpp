/*
 * Builds and runs an in-memory grid with one row per variant of a product, used for tariffs, stock
 * or choosing units. RebuildGrid reads prices, values and stock, then nests the three value lists
 * in the order of the current view; rows with a further level below them are group rows, which
 * hold no key and cannot be edited. DimensionOrder turns view order back into product order, so
 * keys, stock lookups and chosen variants do not depend on the view. The m_loading flag tells the
 * event handlers that the grid itself is writing. In tariff mode, posting a row stores it through
 * SaveVariantPrices.
 */
#include "products/VariantGrid.h"

#include <QScopedValueRollback>
#include <cmath>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwPriceCalc.h"
#include "masterdata/dmAlmacenes.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmVariantes.h"
#include "platform/core/Convert.h"
#include "platform/core/FormatFloat.h"
#include "platform/dataset/core/DataSet.h"
#include "products/ProductCardRules.h"
#include "shell/core/CompanyParameters.h"
#include "stock/StockQueries.h"

namespace talvo {

namespace {

const QString kWarehousePrefix = QStringLiteral("Almacen_");

// Attribute values and product codes are compared without regard to case, in line with the
// lower-cased keys used for the lookups below.
bool sameValue(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Undoes a flag on every exit of the step it guards.
struct TFlagGuard {
    // The destructor sets the flag to false rather than to its earlier value, so two guards on the
    // same flag must not be nested: the inner one would end the protection of the outer one.
    explicit TFlagGuard(bool &flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~TFlagGuard() { m_flag = false; }
    TFlagGuard(const TFlagGuard &) = delete;
    TFlagGuard &operator=(const TFlagGuard &) = delete;
    bool &m_flag;
};

} // namespace

// Tells which product dimension stands at each grid level. View 3 gives {3, 1, 2}: dimension 3
// outermost, then 1, then 2. DimensionOrder is the inverse and has to change along with it.
std::array<int, 3> ViewDimensions(int view)
{
    switch (view) {
    case 2:
        return {2, 1, 3};
    case 3:
        return {3, 1, 2};
    default:
        return {1, 2, 3};
    }
}

// Takes values in grid order and returns them in product order. In view 3 a row holds a =
// dimension 3, b = dimension 1 and c = dimension 2, so {b, c, a} puts them back as 1, 2, 3.
std::array<QString, 3> DimensionOrder(int view, const QString &a, const QString &b, const QString &c)
{
    switch (view) {
    case 2:
        return {b, a, c};
    case 3:
        return {b, c, a};
    default:
        return {a, b, c};
    }
}

// The same variant gets the same key in every view, which lets stored prices and typed units be
// found after the view changes.
QString VariantKeyOf(int view, const QString &a, const QString &b, const QString &c)
{
    const std::array<QString, 3> v = DimensionOrder(view, a, b, c);
    return MakeVariantKey(v[0], v[1], v[2]);
}

// Counting stops at the first blank name, so "Color", "" and "Talla" count as 1 dimension, not 2.
int VariantDimensionCount(const QString &name1, const QString &name2, const QString &name3)
{
    if (name1.trimmed().isEmpty())
        return 0;
    if (name2.trimmed().isEmpty())
        return 1;
    return name3.trimmed().isEmpty() ? 2 : 3;
}

QString VariantTotalsLabel()
{
    return QStringLiteral("    T O T A L E S ..........");
}

// Shows only the deepest value given, indented by its level: ("Rojo", "M", "") becomes five spaces
// and "M". Three empty values mark the totals row.
QString VariantRowLabel(const QString &a, const QString &b, const QString &c)
{
    if (!c.isEmpty())
        return QString(10, u' ') + c;
    if (!b.isEmpty())
        return QString(5, u' ') + b;
    return a.isEmpty() ? VariantTotalsLabel() : a;
}

std::vector<TVariantViewItem> VariantViewItems(const std::array<QString, 3> &names, bool hasB, bool hasC)
{
    // The dimension numbers count from 1 and the names from 0. With "Color" and "Talla" and only
    // hasB set, the two items read "por Color y Talla" and "por Talla y Color".
    const auto caption = [&](int first, int second, int third) {
        QString text = QStringLiteral("por ") + names[size_t(first - 1)];
        if (hasB)
            text += QStringLiteral(" y ") + names[size_t(second - 1)];
        if (hasC)
            text += QStringLiteral(" y ") + names[size_t(third - 1)];
        return text;
    };
    std::vector<TVariantViewItem> items {{1, caption(1, 2, 3)}};
    if (hasB)
        items.push_back({2, caption(2, 1, 3)});
    if (hasC)
        items.push_back({3, caption(3, 1, 2)});
    return items;
}

QString VariantViewCaption(const QString &checkedCaption, bool hasA)
{
    return hasA ? QStringLiteral("Ver: ") + checkedCaption : QStringLiteral("No tiene Variantes");
}

QString ReplaceBarcodeQuestion()
{
    return QStringLiteral("¿Sustituir el Código Actual?");
}

QString GenerateBarcodesQuestion()
{
    return QStringLiteral("¿Generar Codigos de Barras?");
}

// ---- TdcVariantes

TdcVariantes::TdcVariantes(
    QObject *owner, const QString &name, TCompanySettings settings, const QStringList &warehouses)
    : TfwMemoryDataComponent(owner, name)
    , m_warehouses(warehouses)
    , m_settings(std::move(settings))
{
}

// Rows must be made here, as the constructor by itself leaves the fields unbuilt.
TdcVariantes *TdcVariantes::Create(
    QObject *owner, TCompanySettings settings, const QStringList &warehouses, const QString &name)
{
    auto *rows = new TdcVariantes(owner, name, std::move(settings), warehouses);
    rows->BuildFields();
    return rows;
}

QString TdcVariantes::WarehouseFieldName(const QString &code)
{
    return kWarehousePrefix + code;
}

// These six fields get their text from ValueText, which can show the product's own figure in place
// of a zero; a field added here needs a branch there, or its zero stays blank.
std::array<dataset::Field *, 6> TdcVariantes::ValueFields() const
{
    return {PrecioVenta, PrecioVentaConIVA, DtoVenta, PrecioCoste, DtoCoste1, DtoCoste2};
}

void TdcVariantes::CreateFields()
{
    const TkvRegistroEmpresa &company = *m_settings;
    const auto labelled = [](dataset::Field *f, const char *label, const QString &format = QString()) {
        f->setDisplayLabel(QString::fromUtf8(label));
        if (!format.isEmpty())
            f->setDisplayFormat(format);
        return f;
    };
    Clave = labelled(AddStringField(QStringLiteral("Clave"), 50), "Clave");
    Master = labelled(AddSmallintField(QStringLiteral("Master")), "Master");
    V1 = labelled(AddStringField(QStringLiteral("V1"), 12), "V1");
    V2 = labelled(AddStringField(QStringLiteral("V2"), 12), "V2");
    V3 = labelled(AddStringField(QStringLiteral("V3"), 12), "V3");
    // Working columns: the key, the group mark and the raw values behind the label, read by the
    // grid code but hidden from the user.
    for (dataset::Field *f : {Clave, Master, V1, V2, V3})
        f->setVisible(false);
    Variante = labelled(AddStringField(QStringLiteral("Variante"), 54), "Variante");
    Variante->setDisplayWidth(30);
    // Users cannot type over the label; RebuildGrid lifts this while it writes the rows and puts
    // it back afterwards.
    Variante->setReadOnly(true);
    CodBarras = labelled(AddStringField(QStringLiteral("CodBarras"), 18), "Cód. EAN");
    Referencia = labelled(AddStringField(QStringLiteral("Referencia"), 20), "Referéncia");
    PrecioCoste = labelled(AddBCDField(QStringLiteral("PrecioCoste")), "Precio Coste", company.FmtPrecioCoste);
    DtoCoste1 = labelled(AddBCDField(QStringLiteral("DtoCoste1")), "% Dto. Coste 1", company.FmtDtos);
    DtoCoste2 = labelled(AddBCDField(QStringLiteral("DtoCoste2")), "% Dto. Coste 2", company.FmtDtos);
    PrecioVenta = labelled(AddBCDField(QStringLiteral("PrecioVenta")), "Precio Venta", company.FmtPrecioVenta);
    // With VAT-inclusive sales the price shows up to four decimals, otherwise it is cut to two.
    PrecioVentaConIVA = labelled(AddBCDField(QStringLiteral("PrecioVentaConIVA")), "Precio Venta con IVA",
        company.VentasConIVAIncluido ? QStringLiteral("#,##0.00##;; ") : QStringLiteral("#,##0.00;; "));
    DtoVenta = labelled(AddBCDField(QStringLiteral("DtoVenta")), "% Dto. Venta", company.FmtDtos);
    Unidades = labelled(AddFloatField(QStringLiteral("Unidades")), "Unidades");
    const QString stockFormat = QStringLiteral("#,##0.####;; ");
    StockTotal = labelled(AddFloatField(QStringLiteral("StockTotal")), "Stock Total", stockFormat);
    WarehouseFields.clear();
    // The fields are added in the order of m_warehouses, and addGridRow pairs the two lists by
    // index, so they must stay parallel.
    for (const QString &code : m_warehouses) {
        dataset::Field *f = AddFloatField(WarehouseFieldName(code));
        f->setDisplayLabel(QStringLiteral("Stock en ") + code);
        f->setDisplayFormat(stockFormat);
        WarehouseFields.push_back(f);
    }
}

// ---- TVariantGrid

TVariantGrid::TVariantGrid(
    QObject *owner, VariantGridMode mode, TdcProductos *product, TfwConnection *session, const QStringList &warehouses)
    : QObject(owner)
    , m_mode(mode)
    , m_product(product)
    , m_session(session)
{
    // Tariff grids get an empty warehouse list and so no stock column per warehouse; StockTotal is
    // there in all modes.
    const bool withWarehouses = mode != VariantGridMode::Tariffs;
    m_rows = TdcVariantes::Create(
        this, CompanySettings(*product), withWarehouses ? warehouses : QStringList(), QStringLiteral("Variantes"));
    m_rows->DataSet()->Open();
    m_values = product->CreateCompanion<TdcProductosVariantes>(this, QStringLiteral("ProductosVariantes"));
    m_prices
        = product->CreateCompanion<TdcProductosVariantesPrecios>(this, QStringLiteral("ProductosVariantesPrecios"));
    m_values->DisableControls();
    m_prices->DisableControls();
    m_stock = new TqmStockProductoPorVariantes(this, product->Connection());
    m_barcodes = new TkvBuscarPorEAN(this, session, product->Company());
    // Comes last because it attaches handlers to the row fields, which must exist by then.
    bindRules();
}

TVariantGrid::~TVariantGrid() = default;

void TVariantGrid::bindRules()
{
    dataset::DataSet *ds = m_rows->DataSet();
    // Rows come only from RebuildGrid, so inserting or deleting by hand is aborted while m_loading
    // is off.
    const auto noRows = [this](dataset::DataSet &) {
        if (!m_loading)
            Abort();
    };
    ds->setEvent(dataset::DataSetEvent::BeforeInsert, noRows);
    ds->setEvent(dataset::DataSetEvent::BeforeDelete, noRows);
    ds->setEvent(dataset::DataSetEvent::BeforeEdit, [this](dataset::DataSet &) {
        if (!m_loading && m_rows->Master->AsInteger() == 1)
            Abort();
    });
    // Runs before the row is posted, so an exception while saving the price record also keeps the
    // grid row from being posted.
    ds->setEvent(dataset::DataSetEvent::BeforePost, [this](dataset::DataSet &) {
        if (!m_loading && m_mode == VariantGridMode::Tariffs)
            SaveVariantPrices();
    });
    m_rows->PrecioVenta->OnChange = [this](dataset::Field &) { priceChanged(); };
    m_rows->PrecioVentaConIVA->OnChange = [this](dataset::Field &) { priceWithVATChanged(); };
    for (dataset::Field *f : m_rows->ValueFields())
        f->OnGetText = [this](dataset::Field &field, QString &text, bool display) { text = ValueText(field, display); };
    m_rows->CodBarras->OnValidate = [this](dataset::Field &) { ValidateBarcode(); };
}

// A number outside 1..3 falls back to 1. The rows are not touched, yet CurrentKey and
// ChosenVariants read V1..V3 by m_view, so RebuildGrid has to follow before either is used.
void TVariantGrid::SetView(int view)
{
    m_view = (view >= 1 && view <= 3) ? view : 1;
}

void TVariantGrid::ProductChanged()
{
    // View 1 is also the only one in which RebuildGrid refreshes m_hasFurther, so a new product
    // must start there to get the right list of views.
    m_view = 1;
    RebuildGrid();
}

bool TVariantGrid::IsGroupRow() const
{
    return m_rows->Master->AsInteger() == 1;
}

Currency TVariantGrid::vatPercent() const
{
    return m_product->VATPercent();
}

// Levels that a row leaves open reach StockOf as empty strings: in view 2 the group row "L" asks
// for ("", "L", "").
double TVariantGrid::stockOf(const QString &warehouse, const QString &a, const QString &b, const QString &c) const
{
    const std::array<QString, 3> v = DimensionOrder(m_view, a, b, c);
    return m_stock->StockOf(warehouse, v[0], v[1], v[2]);
}

void TVariantGrid::RebuildGrid()
{
    dataset::DataSet *ds = m_rows->DataSet();
    TfwHourglass hourglass;
    ds->DisableControls();
    // Units typed in the selector come back by key after the build.
    QHash<QString, double> units;
    // Must run before the table is emptied. Zero units are not kept, and the lower-cased key still
    // fits when the view has changed.
    if (m_mode == VariantGridMode::Selector && ds->Active())
        for (ds->First(); !ds->Eof(); ds->Next())
            if (m_rows->Unidades->AsFloat() != 0 && m_rows->Master->AsInteger() != 1)
                units.insert(m_rows->Clave->AsString().toLower(), m_rows->Unidades->AsFloat());
    // Its destructor restores the state on a normal end and on an exception. The loading flag
    // drops before the controls are enabled, because ValueText returns blanks while it is set.
    struct TRestore {
        TVariantGrid *grid;
        dataset::DataSet *ds;
        ~TRestore()
        {
            grid->m_loading = false;
            grid->m_rows->Variante->setReadOnly(true);
            grid->m_stock->Close();
            ds->EnableControls();
        }
    } restore {this, ds};
    m_loading = true;
    m_rows->Variante->setReadOnly(false);

    const bool hasProduct = m_product->Active() && !m_product->IsEmpty();
    const QVariant code = hasProduct ? m_product->Codigo->Value() : QVariant(QString());
    // Prices are read once into a hash by lower-case key, so each row takes its figures from
    // memory. The m_prices query stays open for SaveVariantPrices, while m_values is closed once
    // its lists are read.
    m_priceRows.clear();
    m_prices->SelectWhere(QStringLiteral("CodProducto"), 0, QStringLiteral("ClaveVariante"), code, QStringLiteral("="));
    dataset::DataSet *prices = m_prices->DataSet();
    for (prices->First(); !prices->Eof(); prices->Next())
        m_priceRows.insert(m_prices->ClaveVariante->AsString().toLower(),
            {m_prices->PrecioVenta->AsCurrency(), m_prices->DtoVenta->AsCurrency(), m_prices->PrecioCoste->AsCurrency(),
                m_prices->DtoCoste1->AsCurrency(), m_prices->DtoCoste2->AsCurrency(), m_prices->Referencia->AsString(),
                m_prices->CodBarras->AsString()});

    std::array<QStringList, 3> byDimension;
    m_values->SelectWhere(
        QStringLiteral("CodProducto"), 0, QStringLiteral("NumVariante, Atributo"), code, QStringLiteral("="));
    dataset::DataSet *values = m_values->DataSet();
    for (values->First(); !values->Eof(); values->Next()) {
        const int n = m_values->NumVariante->AsInteger();
        // Values with a dimension number outside 1..3 are left out, which also keeps the index
        // inside the array.
        if (n >= 1 && n <= 3)
            byDimension[size_t(n - 1)] << m_values->Atributo->AsString();
    }
    m_values->Close();
    const std::array<int, 3> dims = ViewDimensions(m_view);
    // Puts the lists in view order: in view 2, m_lists[0] holds the values of dimension 2 and
    // m_lists[1] those of dimension 1.
    for (size_t i = 0; i < 3; ++i)
        m_lists[i] = byDimension[size_t(dims[i] - 1)];
    // The flags stand for product dimensions 2 and 3, and only in view 1 do lists 1 and 2 hold
    // exactly those; other views keep the flags already found.
    if (m_view == 1)
        m_hasFurther = {!m_lists[1].isEmpty(), !m_lists[2].isEmpty()};

    m_rows->DataSet()->EmptyTable();
    if (hasProduct)
        m_stock->Open(m_product->Company(), m_product->Codigo->AsString());
    const QStringList &a = m_lists[0];
    const QStringList &b = m_lists[1];
    const QStringList &c = m_lists[2];
    // A row is a group only when the next level has values. With a = {Rojo}, b = {S, M} and c
    // empty, the rows are the group "Rojo" and the editable "S" and "M".
    for (const QString &va : a) {
        addGridRow(va, QString(), QString(), !b.isEmpty());
        for (const QString &vb : b) {
            addGridRow(va, vb, QString(), !c.isEmpty());
            for (const QString &vc : c)
                addGridRow(va, vb, vc, false);
        }
    }
    // Three empty values give the totals row; marking it as a group keeps it without a key and
    // locked against editing.
    if (m_mode == VariantGridMode::Stocks)
        addGridRow(QString(), QString(), QString(), true);
    ds->First();
    if (m_mode == VariantGridMode::Selector)
        for (auto it = units.cbegin(); it != units.cend(); ++it)
            if (ds->Locate(QStringLiteral("Clave"), it.key(), dataset::LocateCaseInsensitive)) {
                ds->Edit();
                m_rows->Unidades->setAsFloat(it.value());
                ds->Post();
            }
    if (m_mode == VariantGridMode::Selector) {
        ds->First();
        // The loading flag lets the initial units in.
        ApplyInitialVariant();
    }
}

void TVariantGrid::addGridRow(const QString &a, const QString &b, const QString &c, bool group)
{
    dataset::DataSet *ds = m_rows->DataSet();
    ds->Append();
    m_rows->V1->setAsString(a);
    // Levels below the row stay unset and read back as empty text, which CurrentKey and
    // ApplyInitialVariant count on.
    if (!b.isEmpty())
        m_rows->V2->setAsString(b);
    if (!c.isEmpty())
        m_rows->V3->setAsString(c);
    m_rows->Variante->setAsString(VariantRowLabel(a, b, c));
    m_rows->Master->setAsInteger(group ? 1 : 0);
    // Group rows take neither key nor prices, since a price belongs to one complete variant.
    if (!group) {
        const QString key = VariantKeyOf(m_view, a, b, c);
        m_rows->Clave->setAsString(key);
        const auto found = m_priceRows.constFind(key.toLower());
        if (found != m_priceRows.cend()) {
            const TPriceRow &p = found.value();
            m_rows->PrecioVenta->setAsCurrency(p.PrecioVenta);
            m_rows->DtoVenta->setAsCurrency(p.DtoVenta);
            m_rows->PrecioCoste->setAsCurrency(p.PrecioCoste);
            m_rows->DtoCoste1->setAsCurrency(p.DtoCoste1);
            m_rows->DtoCoste2->setAsCurrency(p.DtoCoste2);
            m_rows->Referencia->setAsString(p.Referencia);
            m_rows->CodBarras->setAsString(p.CodBarras);
            // Worked out here because priceChanged does nothing during loading. A zero price
            // leaves the field unset, and ValueText then shows the product's price instead.
            if (p.PrecioVenta != Currency())
                m_rows->PrecioVentaConIVA->setAsCurrency(
                    CalcPriceWithTaxesAlt(p.PrecioVenta, vatPercent(), Currency(), Currency()));
        }
    }
    // An empty warehouse code asks for the total; the loop after it asks again for each warehouse
    // column.
    m_rows->StockTotal->setAsFloat(stockOf(QString(), a, b, c));
    for (size_t i = 0; i < m_rows->WarehouseFields.size(); ++i)
        m_rows->WarehouseFields[i]->setAsFloat(stockOf(m_rows->Warehouses().at(qsizetype(i)), a, b, c));
    ds->Post();
}

std::vector<TVariantViewItem> TVariantGrid::ViewItems() const
{
    if (!m_product->Active() || m_product->IsEmpty())
        return VariantViewItems({}, false, false);
    // The names go in product order whatever the current view, because VariantViewItems does its
    // own reordering for each caption.
    return VariantViewItems(
        {m_product->Atributo1->AsString(), m_product->Atributo2->AsString(), m_product->Atributo3->AsString()},
        m_hasFurther[0], m_hasFurther[1]);
}

QString TVariantGrid::ViewCaption() const
{
    QString checked;
    for (const TVariantViewItem &item : ViewItems())
        if (item.view == m_view)
            checked = item.caption;
    return VariantViewCaption(checked, !m_lists[0].isEmpty());
}

QString TVariantGrid::CurrentKey() const
{
    return VariantKeyOf(m_view, m_rows->V1->AsString(), m_rows->V2->AsString(), m_rows->V3->AsString());
}

// Brings the stored record in line with the grid row: it is added, changed or deleted depending on
// whether it exists and whether the row holds anything.
void TVariantGrid::SaveVariantPrices()
{
    const QString key = CurrentKey();
    const QString product = m_product->Codigo->AsString();
    dataset::DataSet *prices = m_prices->DataSet();
    if (!prices->Active())
        m_prices->SelectWhere(
            QStringLiteral("CodProducto"), 0, QStringLiteral("ClaveVariante"), product, QStringLiteral("="));
    const bool exists = prices->Locate(QStringLiteral("ClaveVariante"), key, dataset::LocateCaseInsensitive);
    const Currency zero;
    // A row with all amounts at zero and both texts blank needs no record. The price with VAT is
    // left out of the test and is not stored, as it is derived from PrecioVenta.
    const bool nothing = m_rows->PrecioVenta->AsCurrency() == zero && m_rows->PrecioCoste->AsCurrency() == zero
        && m_rows->DtoVenta->AsCurrency() == zero && m_rows->DtoCoste1->AsCurrency() == zero
        && m_rows->DtoCoste2->AsCurrency() == zero && m_rows->Referencia->AsString().trimmed().isEmpty()
        && m_rows->CodBarras->AsString().trimmed().isEmpty();
    if (nothing) {
        if (exists)
            m_prices->Delete();
        m_priceRows.remove(key.toLower());
        return;
    }
    if (exists) {
        m_prices->Edit();
    } else {
        // Product and key are written only for a new record; an existing one was located by that
        // key and keeps it.
        m_prices->Append();
        m_prices->CodProducto->setAsString(product);
        m_prices->ClaveVariante->setAsString(key);
    }
    m_prices->PrecioVenta->setAsCurrency(m_rows->PrecioVenta->AsCurrency());
    m_prices->DtoVenta->setAsCurrency(m_rows->DtoVenta->AsCurrency());
    m_prices->PrecioCoste->setAsCurrency(m_rows->PrecioCoste->AsCurrency());
    m_prices->DtoCoste1->setAsCurrency(m_rows->DtoCoste1->AsCurrency());
    m_prices->DtoCoste2->setAsCurrency(m_rows->DtoCoste2->AsCurrency());
    m_prices->Referencia->setAsString(m_rows->Referencia->AsString());
    m_prices->CodBarras->setAsString(m_rows->CodBarras->AsString());
    try {
        m_prices->Post();
    } catch (...) {
        // Cancel takes m_prices out of edit state so that the next save starts clean, and the
        // rethrow lets the grid's own post fail too.
        m_prices->Cancel();
        throw;
    }
}

// The two price fields update each other. Without the flags, the VAT price set here would fire
// priceWithVATChanged, which would write a recalculated net price over the one just typed.
void TVariantGrid::priceChanged()
{
    if (m_loading || m_inPriceWithVAT || m_inPrice)
        return;
    const TFlagGuard guard(m_inPrice);
    const Currency price = m_rows->PrecioVenta->AsCurrency();
    if (price != Currency())
        m_rows->PrecioVentaConIVA->setAsCurrency(CalcPriceWithTaxesAlt(price, vatPercent(), Currency(), Currency()));
    else
        m_rows->PrecioVentaConIVA->Clear();
}

void TVariantGrid::priceWithVATChanged()
{
    if (m_loading || m_inPrice || m_inPriceWithVAT)
        return;
    const TFlagGuard guard(m_inPriceWithVAT);
    const Currency price = m_rows->PrecioVentaConIVA->AsCurrency();
    // A zero clears the net price rather than storing a calculated zero, so both fields become
    // empty together.
    if (price != Currency())
        m_rows->PrecioVenta->setAsCurrency(CalcPriceWithoutTaxes(price, vatPercent(), Currency(), Currency()));
    else
        m_rows->PrecioVenta->Clear();
}

// A zero means that the variant has no figure of its own: for display the product's value stands
// in, while the editor gets empty text, so the borrowed figure is not taken for a typed one. With
// PrecioVenta 0 and a product tariff of 12.5, the cell shows 12.5 but opens empty.
QString TVariantGrid::ValueText(const dataset::Field &field, bool displayText) const
{
    if (m_loading || IsGroupRow() || !m_rows->DataSet()->Active() || m_rows->DataSet()->IsEmpty())
        return QString();
    const Currency value = field.AsCurrency();
    if (value != Currency())
        return displayText ? FormatCurr(field.DisplayFormat(), value) : field.Value().toString();
    if (!displayText || !m_product->Active())
        return QString();
    const QString name = field.FieldName();
    dataset::Field *own = nullptr;
    if (name == QLatin1String("PrecioVenta"))
        own = m_product->TVTarifaVenta;
    else if (name == QLatin1String("PrecioVentaConIVA"))
        own = m_product->CALPrecioConIVA;
    else if (name == QLatin1String("DtoVenta"))
        own = m_product->TVDto;
    else if (name == QLatin1String("PrecioCoste"))
        own = m_product->CALCosteNeto;
    else if (name == QLatin1String("DtoCoste1"))
        own = m_product->TCDto1;
    else if (name == QLatin1String("DtoCoste2"))
        own = m_product->TCDto2;
    return own ? FormatCurr(field.DisplayFormat(), own->AsCurrency()) : QString();
}

void TVariantGrid::ValidateBarcode()
{
    // Codes read from the database are not checked again while the grid is built.
    if (m_loading)
        return;
    const QString value = m_rows->CodBarras->AsString().trimmed();
    if (value.isEmpty())
        return;
    // The user may accept a code that fails the EAN check; generated codes skip the question,
    // though not the duplicate search below.
    if (!m_generating && !IsValidEANCode(value)
        && !AskYes(Ask, m_rows->CodBarras->DisplayLabel() + QStringLiteral(": Valor Incorrecto")))
        Abort();
    // A match on this same product is allowed, so re-entering its own code raises nothing; a match
    // on another product stops with that product's code in the message.
    if (m_barcodes->Execute(value) && !sameValue(m_barcodes->Producto, m_product->Codigo->AsString()))
        RaiseStop(DuplicateBarcodeText(m_barcodes->Producto));
}

QString TVariantGrid::NewVariantBarcode()
{
    // Read once and kept, so a run over many rows asks for the company parameter a single time. An
    // empty result is not remembered and is read again on the next call.
    if (m_manufacturer.isEmpty())
        m_manufacturer
            = GetCompanyParameter(m_session, m_product->Company(), QStringLiteral("NumeroEANFabricante")).trimmed();
    if (m_manufacturer.isEmpty())
        RaiseStop(NoManufacturerEANText());
    if (!m_counters)
        m_counters = TfwDataComponent::Create<TdcContadores>(
            this, QStringLiteral("Contadores"), m_session, m_product->Context());
    QString number;
    m_counters->NextNumber(ccEANProducto, 0, QDate::currentDate(), false, QString(), m_product->Company(), number);
    // Either number unreadable as an integer is the conversion error.
    const auto integer = [](const QString &text) {
        // Surrounding blanks are ignored and the text is read as decimal: "0042" gives 42, while
        // "42a" or an empty text raises the error.
        bool ok = false;
        const qint64 value = text.trimmed().toLongLong(&ok);
        if (!ok)
            throw ConvertError(QStringLiteral("'%1' no es un valor entero válido").arg(text));
        return value;
    };
    // Called only for the check; the number is discarded, since AutomaticProductEAN takes the
    // manufacturer as text.
    integer(m_manufacturer);
    return AutomaticProductEAN(m_manufacturer, integer(number));
}

void TVariantGrid::ReplaceBarcode()
{
    dataset::DataSet *ds = m_rows->DataSet();
    if (!ds->Active() || ds->IsEmpty() || IsGroupRow())
        return;
    if (!m_rows->CodBarras->AsString().trimmed().isEmpty() && !AskYes(Ask, ReplaceBarcodeQuestion()))
        Abort();
    TfwHourglass hourglass;
    // Keeps ValidateBarcode from asking about the generated code when it is assigned below.
    const TFlagGuard generating(m_generating);
    if (!dataset::DataSet::isEditState(ds->State()))
        ds->Edit();
    m_rows->CodBarras->setAsString(NewVariantBarcode());
    // In tariff mode this post also writes the code to the price record, through the BeforePost
    // handler.
    ds->Post();
}

void TVariantGrid::GenerateMissingBarcodes()
{
    if (!AskYes(Ask, GenerateBarcodesQuestion()))
        return;
    dataset::DataSet *ds = m_rows->DataSet();
    TfwHourglass hourglass;
    const TFlagGuard generating(m_generating);
    ds->DisableControls();
    struct TEnable {
        dataset::DataSet *ds;
        ~TEnable() { ds->EnableControls(); }
    } enable {ds};
    // Each row is posted on its own and rows with a code are skipped, so after an interruption a
    // second run carries on with those still empty.
    for (ds->First(); !ds->Eof(); ds->Next()) {
        if (IsGroupRow() || !m_rows->CodBarras->AsString().trimmed().isEmpty())
            continue;
        ds->Edit();
        m_rows->CodBarras->setAsString(NewVariantBarcode());
        ds->Post();
    }
}

// Only stores the request; the next build in selector mode uses it up, so the call must come
// before that build.
void TVariantGrid::SetInitialVariant(const QString &a1, const QString &a2, const QString &a3, double unidades)
{
    m_initial[0] = a1;
    m_initial[1] = a2;
    m_initial[2] = a3;
    m_initialUnits = unidades;
    m_initialPending = true;
}

void TVariantGrid::ApplyInitialVariant()
{
    dataset::DataSet *ds = m_rows->DataSet();
    // Only the first build takes the caller's units.
    const bool apply = m_initialPending && m_initialUnits != 0;
    m_initialPending = false;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        // With initial units, the row must match all three values, and only while the request is
        // pending; otherwise no row matches. Without them, the first row that is not a group is
        // wanted, which just places the cursor.
        const bool wanted = m_initialUnits != 0 ? apply && sameValue(m_rows->V1->AsString(), m_initial[0])
                && sameValue(m_rows->V2->AsString(), m_initial[1]) && sameValue(m_rows->V3->AsString(), m_initial[2])
                                                : !IsGroupRow();
        if (!wanted)
            continue;
        if (apply) {
            ds->Edit();
            m_rows->Unidades->setAsFloat(m_initialUnits);
            ds->Post();
        }
        break;
    }
    // The loop ran to the end without a match, so the cursor returns to the first row.
    if (ds->Eof())
        ds->First();
    m_initial[0].clear();
}

std::vector<TChosenVariant> TVariantGrid::ChosenVariants()
{
    dataset::DataSet *ds = m_rows->DataSet();
    // Units still being typed are posted first, otherwise the last entry would be missing from the
    // result.
    if (dataset::DataSet::isEditState(ds->State()))
        ds->Post();
    std::vector<TChosenVariant> chosen;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        if (IsGroupRow() || m_rows->Unidades->AsFloat() == 0)
            continue;
        // Callers get product order in any view: in view 2 a row with V1 "L" and V2 "Rojo" is
        // returned as "Rojo", "L", "".
        const std::array<QString, 3> v
            = DimensionOrder(m_view, m_rows->V1->AsString(), m_rows->V2->AsString(), m_rows->V3->AsString());
        chosen.push_back({v[0], v[1], v[2], m_rows->Unidades->AsFloat()});
    }
    return chosen;
}

} // namespace talvo
