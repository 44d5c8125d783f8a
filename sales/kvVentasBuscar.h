#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include "framework/data/fwRuleNotes.h"
#include "masterdata/qmCentros.h"
#include "platform/core/Currency.h"

// What a sales line looks up when its product or header changes: price and
// discounts, tariff price, VAT rates and commission, and the small look-ups
// of work centres and customers the sales windows share. Each takes the
// company it works for; the settings of that company come in as data.
namespace talvo {

struct TkvRegistroEmpresa;
class TfwConnection;
class TfwQuery;

// The company settings the look-ups follow.
struct TSalesLookupSettings {
    bool PromocionesVentasActivas = false;
    bool CalculoComisiones = false;
    QChar SepSubCategorias = u':';
    int TPVClienteContado = 0;
};
// The look-up settings of `company`'s settings.
TSalesLookupSettings CompanySalesLookupSettings(const TkvRegistroEmpresa &company);

// A product category and its parents, the longest first ("A:B" -> "A:B", "A").
QStringList CategoryAndParents(const QString &category, QChar separator);

// The price of a product in a tariff: the ProductosTarifas row of the tariff
// (or, without one, of no tariff) whose dates hold the date, the row of the
// unit before a row for any unit, of the currency before one for any
// currency, the latest start first. 0 when none.
class TkvVentasBuscarPrecios final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TkvVentasBuscarPrecios)
public:
    TkvVentasBuscarPrecios(QObject *owner, TfwConnection *connection, int company);
    ~TkvVentasBuscarPrecios() override;

    struct Request {
        QString Producto;
        QString Atributo1, Atributo2, Atributo3; // reserved: tariffs are per product
        QString UnidadMedida;
        Currency CantPorUnidadMedida; // base units in one unit of measure
        QString Tarifa;
        QString Moneda;
        QDate Fecha;
    };
    Currency Execute(const Request &request);
    // The discount of the row found by the last Execute.
    Currency Dto;

private:
    TfwQuery *m_query = nullptr;
    int m_company = 0;
};

// What the price search gives a sales line.
struct TkvPrecioYDtos {
    bool Encontrado = false; // the product exists
    Currency Precio; // 0: leave the line's price
    Currency Dto1, Dto2, Dto3;
    Currency DtoCantidad;
    QString ReferenciaCliente;
    QString CodPromocion;
    double PromocionUnidades = 0;
    double PromocionCantidad = 0;
    double PromocionCantAFacturar = 0;
};

// The price and discounts of a sales line, in this order of precedence:
//  1. an active promotion of the product at the date (promotions enabled and
//     the company's PromocionesVentasActivas): one for selected customers
//     listing the customer before one for every customer, rows naming
//     attributes only when they match; it gives its price and discounts
//     (kinds "Precio" and "Todo") and its free units (kinds "Unidades Sin
//     Cargo" and "Todo"); what it does not give comes from below;
//  2. the project's price and discounts for the product (ProyectosProductos);
//  3. the customer's special price (ClientesPrecios within its dates): its
//     price and its discounts; a row with a tariff and no price sends the
//     search to that tariff;
//  4. the tariff price (TkvVentasBuscarPrecios), else the product's
//     TVTarifaVenta, both per base unit times the units of the unit of
//     measure unless the tariff row is of that unit;
//  5. scaled tariffs (ProductosDtosVenta, when quantity discounts are
//     allowed): the row of the greatest minimum not above the quantity
//     replaces a tariff price (never a promotion, project or special
//     price) and gives the quantity discount;
//  6. discounts, when nothing above gave any: the customer's discounts of
//     the product's category (ClientesDtos), else those of the customer's
//     category (CategoriasDtos), each tried for the category and then its
//     parents, within their dates; a discount row with a tariff sends the
//     price search to that tariff; else the tariff row's own discount.
class TkvVentasBuscarPrecioYDtos final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TkvVentasBuscarPrecioYDtos)
public:
    TkvVentasBuscarPrecioYDtos(
        QObject *owner, TfwConnection *connection, int company, const TSalesLookupSettings &settings);
    ~TkvVentasBuscarPrecioYDtos() override;

    struct Request {
        int Cliente = 0;
        QString Producto;
        QString Atributo1, Atributo2, Atributo3;
        QString Tarifa;
        QDate Fecha;
        QString UnidadMedida;
        Currency CantPorUnidadMedida;
        QString Moneda;
        Currency IVA;
        double Cantidad = 0;
        bool PermiteDtoCant = false;
        QString Proyecto;
        bool Promociones = true;
        int DimVariantes = 0;
        QString CodPromocion;
    };
    void Execute(const Request &request, TkvPrecioYDtos &result);

    // The product a customer knows by its own reference (empty: none).
    QString ProductOfCustomerReference(int cliente, const QString &referencia);
    // The customer's own reference of a product (empty: none).
    QString CustomerReferenceOfProduct(int cliente, const QString &producto);
    // Stores the customer's reference of a product in its ClientesPrecios
    // row, made when missing.
    void SaveCustomerReference(int cliente, const QString &producto, const QString &referencia);
    // The product has a quantity scale.
    bool HasScaledTariffs(const QString &producto);

private:
    struct Private;
    Private *d = nullptr;
};

// The VAT and surcharge percentages of a VAT type; the surcharge only for
// regime 1. False, both 0, for an empty or unknown type.
class TkvVentasBuscarIVA final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TkvVentasBuscarIVA)
public:
    TkvVentasBuscarIVA(QObject *owner, TfwConnection *connection, int company);
    ~TkvVentasBuscarIVA() override;
    bool Execute(int regimenIVA, const QString &tipoIVA, Currency &iva, Currency &re);

private:
    TfwQuery *m_query = nullptr;
    int m_company = 0;
};

// The commission percentage of a sales line: the Comisiones row of the
// agent's group and the product's category, or else of its nearest parent
// category, whose dates hold the date, times the factor of the mode
// (0 "Directa", 1 "Indirecta"). 0 with commissions off, an empty group or
// product, mode 2 ("Exenta") or a product that allows no commission.
class TkvVentasBuscarComision final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TkvVentasBuscarComision)
public:
    TkvVentasBuscarComision(
        QObject *owner, TfwConnection *connection, int company, const TSalesLookupSettings &settings);
    ~TkvVentasBuscarComision() override;
    Currency Execute(const QString &grupoComision, int modalidadComision, const QString &producto, const QDate &fecha);

private:
    TfwQuery *m_product = nullptr;
    TfwQuery *m_rows = nullptr;
    int m_company = 0;
    TSalesLookupSettings m_settings;
};

// Other customers of the company with a tax identifier.
class TkvBuscarNIFDuplicado final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TkvBuscarNIFDuplicado)
public:
    TkvBuscarNIFDuplicado(QObject *owner, TfwConnection *connection, int company);
    ~TkvBuscarNIFDuplicado() override;

    // True when a customer other than `except` has the NIF. With an `ask`,
    // offers through it to show them and opens the customer finder on that NIF.
    bool Execute(const QString &nif, int except, const TfwAsk &ask);
    QList<int> Codigos; // the other customers found

private:
    TfwQuery *m_query = nullptr;
    int m_company = 0;
};

} // namespace talvo
