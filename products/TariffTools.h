#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/core/Currency.h"

// The bulk price tools of the catalogue: the increase of one chosen price of
// the selected products, of the suppliers' standard costs, and the EAN-13
// codes given to products without barcode. The windows pick the rows; these
// classes change them.
namespace talvo {

class TfwConnection;
struct TfwContext;
class TdcContadores;
class TdcProductos;
class TdcProductosDtosVenta;
class TdcProductosProveedores;
class TdcProductosTarifas;
class TspRecalcularCosteConjuntosDelElemento;

// value x (1 + percent / 100) to four decimals, then by the rounding mode of
// sales prices: 1 to 4 to 0 to 3 decimals, 5 to the nearest 0.05, 0 as it is.
Currency IncreasedPrice(Currency value, Currency percent, int rounding);
// The same increase for a supplier's cost; the rounding chooses 0 to 4
// decimals (choice - 1), 0 leaves the four decimals.
Currency IncreasedSupplierCost(Currency value, Currency percent, int rounding);

// The choices of the price to raise: the three fixed ones, then "Tarifa
// Venta " + the tariff code between double quotes for each tariff.
QStringList TariffIncreaseKinds(const QStringList &tariffCodes);
// The text between the first pair of double quotes; empty without one.
QString TariffCodeOfKind(const QString &kind);
QStringList PriceRoundingChoices();
QStringList SupplierCostRoundingChoices();
QString TariffsChangedText(int count);

enum TTariffIncreaseKind { tiStandardCost = 0, tiSalesTariff = 1, tiQuantityPrices = 2, tiNamedTariff = 3 };

struct TTariffIncreaseOptions {
    int kind = tiStandardCost; // 3 and later: the tariff `tariff`
    QString tariff = {};
    Currency percent = {};
    int rounding = 0;
    bool recalculateKits = false;
};

// Raises the chosen price of products of the context's company. A product
// that no longer exists stops the run with the key-not-found error; those
// done stay changed.
class TTariffIncrease : public QObject {
    Q_OBJECT
public:
    TTariffIncrease(QObject *owner, TfwConnection *connection, const TfwContext &context);

    // Called with each product's code before it is changed.
    std::function<void(const QString &)> OnProduct;
    // The products that got a new price.
    int Run(const QStringList &codes, const TTariffIncreaseOptions &options);
    TdcProductos *Products() const { return m_products; }

private:
    bool raise(const TTariffIncreaseOptions &options);

    TdcProductos *m_products;
    TdcProductosTarifas *m_tariffs;
    TdcProductosDtosVenta *m_quantityPrices;
    TspRecalcularCosteConjuntosDelElemento *m_recostKits;
};

// Raises the standard cost of product-supplier rows of the context's company.
class TSupplierCostIncrease : public QObject {
    Q_OBJECT
public:
    struct Row {
        QString product = {};
        int supplier = 0;
    };
    TSupplierCostIncrease(QObject *owner, TfwConnection *connection, const TfwContext &context);

    // Called with "supplier - product" before each row is changed.
    std::function<void(const QString &)> OnRow;
    int Run(const QList<Row> &rows, Currency percent, int rounding);

private:
    TdcProductosProveedores *m_costs;
};

// The manufacturer number as the 7 digits of an EAN-13; stops when it has
// more than 7 digits or is not a whole number.
QString ManufacturerEANDigits(const QString &parameter);
QString ManufacturerLengthText();
// The manufacturer's digits, the item number in 5 digits (a longer one is
// kept whole) and the check digit.
QString ProductEANCode(const QString &manufacturerDigits, qint64 item);
QString EANSaveFailedText(const QString &product, const QString &details);
QString EANGeneratedText(int count);

// Gives each product a code from counter 34; a product that cannot be saved
// is reported through OnSaveFailed and the run goes on.
class TEANGeneration : public QObject {
    Q_OBJECT
public:
    TEANGeneration(QObject *owner, TfwConnection *connection);

    std::function<void(const QString &)> OnProduct;
    std::function<void(const QString &)> OnSaveFailed;
    // `manufacturer` is the parameter of `company` as stored, whose products
    // and counter the run uses. The products saved.
    int Run(const QStringList &codes, const QString &manufacturer, int company);
    TdcProductos *Products() const { return m_products; }

private:
    TfwConnection *m_connection;
    TdcProductos *m_products;
    TdcContadores *m_counters = nullptr;
};

} // namespace talvo
