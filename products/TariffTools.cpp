/*
 * Raises prices and costs by a percentage and gives products their EAN-13 codes, one posted record
 * at a time. Both price formulas share one exact multiplication and differ only in what their
 * rounding number means. The run classes load a record by key, tell the caller through a callback,
 * change the record and post it, so a failure part-way leaves the earlier records changed. The
 * choice lists follow the order of the rounding numbers and price kinds, so the position of a text
 * can serve as the argument.
 */
#include "products/TariffTools.h"

#include <QDate>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwUtilsNumbers.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosProveedores.h"
#include "masterdata/dmProductosTarifas.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/SessionState.h"
#include "stock/spProductos.h"

namespace talvo {

namespace {

// value x (1 + percent / 100) on the currency scale, exact up to the last
// step, which rounds to four decimals with ties to even.
Currency increased(Currency value, Currency percent)
{
    // Both factors carry the currency scale, so dividing by 100 times the scale removes the
    // percentage and one scale together. 10.0000 raised by 5 percent is 100000 x 1050000 / 1000000
    // = 105000, that is 10.5000.
    constexpr __int128 hundred = 100 * Currency::Scale;
    // The product of two raw values can pass 64 bits, so the cast comes before the multiplication.
    const __int128 numerator = static_cast<__int128>(value.raw()) * (hundred + percent.raw());
    __int128 quotient = numerator / hundred;
    const __int128 rest = numerator % hundred;
    const __int128 twice = (rest < 0 ? -rest : rest) * 2;
    // The division cuts towards zero and the rest takes the numerator's sign, so the rest is
    // compared by magnitude and the correction goes away from zero. Raw 5 raised by 10 percent
    // gives 5.5, a tie on an odd quotient, and becomes 6; raw 3 raised by 50 percent gives 4.5 and
    // stays 4.
    if (twice > hundred || (twice == hundred && quotient % 2 != 0))
        quotient += numerator < 0 ? -1 : 1;
    return Currency::fromRaw(static_cast<std::int64_t>(quotient));
}

// True while the component has an open edit. TEANGeneration::Run asks this after a failure,
// because Edit may have thrown before an edit was open.
bool editing(TfwDataComponent &dc)
{
    return dataset::DataSet::isEditState(dc.DataSet()->State());
}

} // namespace

Currency IncreasedPrice(Currency value, Currency percent, int rounding)
{
    const Currency raised = increased(value, percent);
    // The price already has four decimals when this second rounding starts. Choice 3 keeps 3 - 1 =
    // 2 decimals, so 10.4567 becomes 10.46.
    switch (rounding) {
    case 1:
    case 2:
    case 3:
    case 4:
        return RoundCurrency(rounding - 1, raised);
    case 5:
        // A zero price skips the five-cent step and stays exactly zero.
        return raised == Currency() ? raised : RoundToFiveCents(raised);
    default:
        return raised;
    }
}

Currency IncreasedSupplierCost(Currency value, Currency percent, int rounding)
{
    const Currency raised = increased(value, percent);
    // Choice 5 means four decimals here, not five cents as in IncreasedPrice, so the two functions
    // cannot share a rounding number. Numbers outside 1 to 5 leave the raised cost as it is.
    if (rounding < 1 || rounding > 5)
        return raised;
    return RoundCurrency(rounding - 1, raised);
}

QStringList TariffIncreaseKinds(const QStringList &tariffCodes)
{
    // Positions 0, 1 and 2 equal tiStandardCost, tiSalesTariff and tiQuantityPrices, and the
    // tariffs start at 3. Another fixed text would shift them against the enum.
    QStringList kinds {QStringLiteral("Tarifa Coste Estandard"), QStringLiteral("Tarifa Venta Estandard"),
        QStringLiteral("Tarifa Venta en Tabla Precios por Cantidad")};
    for (const QString &code : tariffCodes)
        kinds << QStringLiteral("Tarifa Venta \"") + code + QLatin1Char('"');
    return kinds;
}

QString TariffCodeOfKind(const QString &kind)
{
    // Undoes the quoting of TariffIncreaseKinds: Tarifa Venta "A1" gives A1. The three fixed texts
    // have no quotes and give an empty code.
    const qsizetype open = kind.indexOf(QLatin1Char('"'));
    if (open < 0)
        return QString();
    const qsizetype close = kind.indexOf(QLatin1Char('"'), open + 1);
    if (close < 0)
        return QString();
    return kind.mid(open + 1, close - open - 1);
}

QStringList PriceRoundingChoices()
{
    // The position is the rounding argument of IncreasedPrice.
    return {QStringLiteral("No"), QStringLiteral("0 Decim."), QStringLiteral("1 Decim."), QStringLiteral("2 Decim."),
        QStringLiteral("3 Decim."), QStringLiteral("5 Centimos")};
}

QStringList SupplierCostRoundingChoices()
{
    // The position is the rounding argument of IncreasedSupplierCost.
    return {QStringLiteral("No"), QStringLiteral("0 Decimales"), QStringLiteral("1 Decimal"),
        QStringLiteral("2 Decimales"), QStringLiteral("3 Decimales"), QStringLiteral("4 Decimales")};
}

QString TariffsChangedText(int count)
{
    return QStringLiteral("Se han cambiado las tarifas de ") + QString::number(count) + QStringLiteral(" Productos");
}

// ---- TTariffIncrease

TTariffIncrease::TTariffIncrease(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_products(TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("Productos"), connection, context))
    , m_tariffs(m_products->CreateCompanion<TdcProductosTarifas>(this, QStringLiteral("ProductosTarifas")))
    , m_quantityPrices(m_products->CreateCompanion<TdcProductosDtosVenta>(this, QStringLiteral("ProductosDtosVenta")))
    , m_recostKits(new TspRecalcularCosteConjuntosDelElemento(this, connection))
{
    m_tariffs->ProductComponent = m_products;
}

int TTariffIncrease::Run(const QStringList &codes, const TTariffIncreaseOptions &options)
{
    int count = 0;
    for (const QString &code : codes) {
        // A missing product throws before OnProduct hears of it, and the count so far is lost with
        // the exception.
        m_products->SelectByPKOrRaise(code);
        if (OnProduct)
            OnProduct(code);
        if (raise(options))
            ++count;
    }
    return count;
}

bool TTariffIncrease::raise(const TTariffIncreaseOptions &o)
{
    TdcProductos &p = *m_products;
    const QString code = p.Codigo->AsString();
    switch (o.kind) {
    case tiStandardCost: {
        // A kit's cost comes from its components.
        if (p.IsKit())
            return false;
        // The sales tariff is recalculated inside the open edit, so one Post covers it and the new
        // cost. The special tariffs follow once the product is posted.
        p.Edit();
        p.TCCosteEstandard->setAsCurrency(IncreasedPrice(p.TCCosteEstandard->AsCurrency(), o.percent, o.rounding));
        p.RecalculateSalesTariff(false, false);
        p.Post();
        p.RecalculateSpecialTariffs(false);
        // Kits come last, when the new cost of this component is already posted.
        if (o.recalculateKits)
            m_recostKits->Execute(p.Company(), code);
        return true;
    }
    case tiSalesTariff:
        p.Edit();
        p.TVTarifaVenta->setAsCurrency(IncreasedPrice(p.TVTarifaVenta->AsCurrency(), o.percent, o.rounding));
        p.Post();
        return true;
    case tiQuantityPrices: {
        if (!m_quantityPrices->SelectWhere(
                QStringLiteral("Producto"), 0, QStringLiteral("CantMinima"), code, QStringLiteral("=")))
            return false;
        bool any = false;
        for (m_quantityPrices->First(); !m_quantityPrices->Eof(); m_quantityPrices->Next()) {
            any = true;
            const Currency price = m_quantityPrices->PrecioVenta->AsCurrency();
            // A zero price is passed over without opening an edit.
            if (price == Currency())
                continue;
            m_quantityPrices->Edit();
            m_quantityPrices->PrecioVenta->setAsCurrency(IncreasedPrice(price, o.percent, o.rounding));
            m_quantityPrices->Post();
        }
        return any;
    }
    default: {
        // Kinds of 3 and above arrive here. Without a tariff code the product is skipped before a
        // query runs.
        if (o.tariff.isEmpty())
            return false;
        if (!m_tariffs->SelectWhere(QVariantList {QStringLiteral("Producto"), QStringLiteral("Tarifa")}, 0,
                QStringLiteral("Contador"), QVariantList {code, o.tariff},
                QVariantList {QStringLiteral("="), QStringLiteral("=")}))
            return false;
        bool any = false;
        // Several rows of the same tariff are all raised, but the product counts once.
        for (m_tariffs->First(); !m_tariffs->Eof(); m_tariffs->Next()) {
            any = true;
            m_tariffs->Edit();
            m_tariffs->PrecioVenta->setAsCurrency(
                IncreasedPrice(m_tariffs->PrecioVenta->AsCurrency(), o.percent, o.rounding));
            m_tariffs->Post();
        }
        return any;
    }
    }
}

// ---- TSupplierCostIncrease

TSupplierCostIncrease::TSupplierCostIncrease(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_costs(TfwDataComponent::Create<TdcProductosProveedores>(
          this, QStringLiteral("ProductosProveedores"), connection, context))
{
}

int TSupplierCostIncrease::Run(const QList<Row> &rows, Currency percent, int rounding)
{
    int count = 0;
    for (const Row &row : rows) {
        m_costs->SelectByPKOrRaise(QVariantList {row.product, row.supplier});
        if (OnRow)
            OnRow(QString::number(row.supplier) + QStringLiteral(" - ") + row.product);
        m_costs->Edit();
        m_costs->TCCosteEstandard->setAsCurrency(
            IncreasedSupplierCost(m_costs->TCCosteEstandard->AsCurrency(), percent, rounding));
        m_costs->Post();
        ++count;
    }
    return count;
}

// ---- EAN generation

QString ManufacturerLengthText()
{
    return QStringLiteral("El \"Código de Fabricante\" debe contener 7 dígitos. Vaya a la tabla de datos de la "
                          "empresa en el apartado de \"Códigos de Barras\" y rellenelo correctamente.");
}

QString ManufacturerEANDigits(const QString &parameter)
{
    bool ok = false;
    // The length is judged on the number, not on the text: "0000012345" is read as 12345 and
    // padded to "0012345", while 12345678 keeps eight digits and stops below. Empty text fails the
    // conversion.
    const qint64 number = parameter.trimmed().toLongLong(&ok);
    if (!ok || number < 0)
        RaiseStop(QLatin1Char('\'') + parameter + QStringLiteral("' no es un valor entero válido"));
    const QString digits = ZeroPadInt(7, number);
    if (digits.size() != 7)
        RaiseStop(ManufacturerLengthText());
    return digits;
}

QString ProductEANCode(const QString &manufacturerDigits, qint64 item)
{
    // Seven and five digits make the twelve that the check digit is worked out from: 1234567 and
    // item 12 give 123456700012, and with check digit 1 the code 1234567000121.
    return EAN13CheckDigit(manufacturerDigits + ZeroPadInt(5, item));
}

QString EANSaveFailedText(const QString &product, const QString &details)
{
    return QStringLiteral("Error al guardar el Producto: ") + product + QStringLiteral("\r\n\r\nDetalles: ") + details;
}

QString EANGeneratedText(int count)
{
    return QStringLiteral("Se han generado ") + QString::number(count) + QStringLiteral(" EAN's");
}

TEANGeneration::TEANGeneration(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_connection(connection)
    // Each run names the company it works for.
    , m_products(TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("Productos"), connection, TfwContext {}))
{
}

int TEANGeneration::Run(const QStringList &codes, const QString &manufacturer, int company)
{
    // Checked before the loop, so a wrong manufacturer number stops the run without using up
    // counter numbers.
    const QString digits = ManufacturerEANDigits(manufacturer);
    const TfwContext context {.Company = company};
    m_products->SetContext(context);
    if (!m_counters)
        m_counters = TfwDataComponent::Create<TdcContadores>(this, QStringLiteral("Contadores"), m_connection, context);
    else
        m_counters->SetContext(context);
    int count = 0;
    for (const QString &code : codes) {
        m_products->SelectByPKOrRaise(code);
        if (OnProduct)
            OnProduct(code);
        QString number;
        // Stays outside the try: a failing counter ends the run instead of being reported as a
        // product that could not be saved.
        m_counters->NextNumber(ccEANProducto, 0, QDate::currentDate(), false, QString(), company, number);
        try {
            // The count rises only after Post. A standard exception up to there is reported for
            // this product and the loop moves to the next code.
            m_products->Edit();
            m_products->CodBarras->setAsString(ProductEANCode(digits, number.toLongLong()));
            m_products->Post();
            ++count;
        } catch (const std::exception &e) {
            // The number stays used: the counter is not stepped back.
            if (editing(*m_products))
                m_products->Cancel();
            if (OnSaveFailed)
                OnSaveFailed(EANSaveFailedText(code, QString::fromUtf8(e.what())));
        }
    }
    return count;
}

} // namespace talvo
