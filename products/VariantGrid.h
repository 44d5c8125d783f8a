#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "framework/data/fwRuleNotes.h"
#include "framework/forms/data/fwMemData.h"
#include "platform/core/Currency.h"
#include "shell/core/CompanyParameters.h"

// The variant grid of a product without a screen: its rows (TdcVariantes),
// the view orders and the variant key, the stock sums, the variant prices
// with and without VAT, the variant barcodes and the selector's units. The
// three grid windows (tariffs, stocks, selector) lay this out.
namespace talvo {

class TfwConnection;
class TdcContadores;
class TdcProductos;
class TdcProductosVariantes;
class TdcProductosVariantesPrecios;
class TkvBuscarPorEAN;
class TqmStockProductoPorVariantes;

namespace dataset {
class Field;
} // namespace dataset

enum class VariantGridMode { Tariffs = 0, Stocks = 1, Selector = 2 };

// The dimensions (1..3) that lists A, B and C hold in view 1, 2 or 3.
std::array<int, 3> ViewDimensions(int view);
// Values in view order (lists A, B, C) put back into dimension order.
std::array<QString, 3> DimensionOrder(int view, const QString &a, const QString &b, const QString &c);
// The variant key of values given in view order.
QString VariantKeyOf(int view, const QString &a, const QString &b, const QString &c);
// How many dimensions the names define: 3 when all three are filled, 2 when
// the first two are, 1 when the first is, else 0 (names trimmed).
int VariantDimensionCount(const QString &name1, const QString &name2, const QString &name3);
// The label of a grid row: a value, five blanks and the second, ten blanks
// and the third; the totals row for no value.
QString VariantRowLabel(const QString &a, const QString &b, const QString &c);
QString VariantTotalsLabel();
// Background of group rows ($BBGGRR; red 242, green 242, blue 249).
inline constexpr int VariantGroupRowColour = 16380658;

// One item of the view menu.
struct TVariantViewItem {
    int view = 1;
    QString caption = {};
};
// The view menu of a product whose dimensions are named `names` (1..3) and
// whose dimensions 2 and 3 have values or not.
std::vector<TVariantViewItem> VariantViewItems(const std::array<QString, 3> &names, bool hasB, bool hasC);
// "Ver: " + the checked item's caption, or "No tiene Variantes".
QString VariantViewCaption(const QString &checkedCaption, bool hasA);

// The questions and stops of the variant barcodes.
QString ReplaceBarcodeQuestion();
QString GenerateBarcodesQuestion();

// The rows of a variant grid; `warehouses` adds a stock field per code.
class TdcVariantes : public TfwMemoryDataComponent {
    Q_OBJECT
public:
    // Prices and discounts show the formats of `settings`, the settings of
    // the product's company.
    TdcVariantes(QObject *owner, const QString &name, TCompanySettings settings, const QStringList &warehouses = {});
    // Builds the fields too.
    static TdcVariantes *Create(
        QObject *owner, TCompanySettings settings, const QStringList &warehouses, const QString &name);

    const QStringList &Warehouses() const { return m_warehouses; }
    // "Almacen_" + code.
    static QString WarehouseFieldName(const QString &code);

    dataset::Field *Clave = nullptr;
    dataset::Field *Master = nullptr;
    dataset::Field *V1 = nullptr;
    dataset::Field *V2 = nullptr;
    dataset::Field *V3 = nullptr;
    dataset::Field *Variante = nullptr;
    dataset::Field *CodBarras = nullptr;
    dataset::Field *Referencia = nullptr;
    dataset::Field *PrecioCoste = nullptr;
    dataset::Field *DtoCoste1 = nullptr;
    dataset::Field *DtoCoste2 = nullptr;
    dataset::Field *PrecioVenta = nullptr;
    dataset::Field *PrecioVentaConIVA = nullptr;
    dataset::Field *DtoVenta = nullptr;
    dataset::Field *Unidades = nullptr;
    dataset::Field *StockTotal = nullptr;
    std::vector<dataset::Field *> WarehouseFields;

    // The six value columns, whose zero shows the product's own value.
    std::array<dataset::Field *, 6> ValueFields() const;

protected:
    void CreateFields() override;

private:
    QStringList m_warehouses;
    TCompanySettings m_settings;
};

// A variant chosen in the selector: its values in dimension order.
struct TChosenVariant {
    QString Atributo1 = {};
    QString Atributo2 = {};
    QString Atributo3 = {};
    double Unidades = 0;
};

// The state and rules of one variant grid window.
class TVariantGrid : public QObject {
    Q_OBJECT
public:
    // `product` gives the connection of the variant tables and the stock;
    // `session` that of the barcode lookup and the counters.
    TVariantGrid(QObject *owner, VariantGridMode mode, TdcProductos *product, TfwConnection *session,
        const QStringList &warehouses);
    ~TVariantGrid() override;

    VariantGridMode Mode() const { return m_mode; }
    TdcVariantes *Rows() const { return m_rows; }
    TdcProductosVariantesPrecios *Prices() const { return m_prices; }
    int View() const { return m_view; }
    void SetView(int view);
    // List A, B or C (0..2) of the current view.
    const QStringList &List(int index) const { return m_lists[size_t(index)]; }
    bool Loading() const { return m_loading; }

    // The product changed: view 1 and a new build.
    void ProductChanged();
    void RebuildGrid();
    // The view menu of the product as last built in view 1.
    std::vector<TVariantViewItem> ViewItems() const;
    QString ViewCaption() const;

    // The key of the current row.
    QString CurrentKey() const;
    // Writes the current row's values under its key, or deletes the price
    // row when nothing of its own is left.
    void SaveVariantPrices();
    // The text of a value column: nothing on group rows and while loading;
    // a zero shows the product's value as display text and nothing to edit.
    QString ValueText(const dataset::Field &field, bool displayText) const;
    bool IsGroupRow() const;

    // The window's: the barcode questions (an invalid typed code, replacing
    // a code, generating the missing ones).
    TfwAsk Ask;
    // Barcodes: the typed value's checks, a new number, the cell button and
    // the missing ones of every variant row.
    void ValidateBarcode();
    QString NewVariantBarcode();
    void ReplaceBarcode();
    void GenerateMissingBarcodes();
    bool Generating() const { return m_generating; }

    // Selector: the caller's line; applied on the first build only.
    void SetInitialVariant(const QString &a1, const QString &a2, const QString &a3, double unidades);
    void ApplyInitialVariant();
    // Posts a pending row; the rows with units, their values in dimension order.
    std::vector<TChosenVariant> ChosenVariants();

private:
    void bindRules();
    void addGridRow(const QString &a, const QString &b, const QString &c, bool group);
    double stockOf(const QString &warehouse, const QString &a, const QString &b, const QString &c) const;
    Currency vatPercent() const;
    void priceChanged();
    void priceWithVATChanged();

    struct TPriceRow {
        Currency PrecioVenta, DtoVenta, PrecioCoste, DtoCoste1, DtoCoste2;
        QString Referencia, CodBarras;
    };

    VariantGridMode m_mode;
    TdcProductos *m_product;
    TfwConnection *m_session;
    TdcVariantes *m_rows = nullptr;
    TdcProductosVariantes *m_values = nullptr;
    TdcProductosVariantesPrecios *m_prices = nullptr;
    TqmStockProductoPorVariantes *m_stock = nullptr;
    TkvBuscarPorEAN *m_barcodes = nullptr;
    TdcContadores *m_counters = nullptr;
    QString m_manufacturer;
    int m_view = 1;
    std::array<QStringList, 3> m_lists;
    std::array<bool, 2> m_hasFurther = {false, false}; // dimensions 2 and 3 have values
    QHash<QString, TPriceRow> m_priceRows; // by lower-case key
    bool m_loading = false;
    bool m_generating = false;
    bool m_inPrice = false;
    bool m_inPriceWithVAT = false;
    QString m_initial[3];
    double m_initialUnits = 0;
    bool m_initialPending = false;
};

} // namespace talvo
