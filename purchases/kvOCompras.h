#pragma once

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"
#include "shell/core/CompanyParameters.h"

// What the purchase document controllers share: the purchase conditions of a
// product for a supplier, the product a supplier's reference stands for, the
// follow-up of a priced purchase line (product card, supplier tariff and the
// review of the sales price), and the regeneration of the purchase
// summaries.
namespace talvo {
class TfwConnection;
class TdcProductos;
} // namespace talvo

namespace talvo::purchases {

// The result of a tariff lookup.
struct TTarifaCompra {
    QVariant Clave; // [Producto, Proveedor] of the ProductosProveedores row used; invalid when none
    Currency CantMinima; // of the supplier's only row for the product, else 0
    Currency Precio;
    Currency Dto1;
    Currency Dto2;
    QString Referencia;
    QString UnidadMedida;
    Currency CantPorUnidadMedida;
    bool VariosTramos = false; // the supplier has more than one row (quantity brackets)
    bool DeVariante = false; // price or discounts came from the variant cost prices
    QString CodBarras;
};

// The company settings the operations follow.
struct TPurchaseSettings {
    bool ComprasActualizarTarifasProveedores = DefaultCompanyRecord().ComprasActualizarTarifasProveedores;
    bool TratarRAEEComoCoste = DefaultCompanyRecord().TratarRAEEComoCoste;
    int TipoCalculoMArgen = DefaultCompanyRecord().TipoCalculoMArgen; // 1 markup on cost, 2 margin on price
    bool AvisaMargenMinimo = DefaultCompanyRecord().AvisaMargenMinimo;
    Currency MargenMinimo;
    bool VentasConIVAIncluido = DefaultCompanyRecord().VentasConIVAIncluido;
    bool CosteCompraDesdeFichaProducto = false; // the card's cost whatever the usual supplier
    // The open company's record and its parameter CosteCompraDesdeFichaProducto.
    static TPurchaseSettings OfCompany(TfwConnection *connection, int company);
};

// The tariff row a quantity takes among rows ordered by their minimum: the
// first always, each later one while the quantity reaches its minimum, the
// walk ending at the first minimum above the quantity. -1 without rows.
int TariffBracket(const QList<double> &minimums, Currency quantity);

// A priced purchase line, as the controllers pass it to the follow-up.
struct TPurchaseLinePrice {
    QString Producto;
    QString Atributo1;
    QString Atributo2;
    QString Atributo3;
    int Proveedor = 0;
    Currency Cantidad;
    Currency CantPorUnidadMedida;
    QDate Fecha; // the document's date
    Currency PrecioCompra;
    Currency DtoLinea1;
    Currency DtoLinea2;
    Currency DtoCantidad; // no part in the follow-up
    Currency DtoProveedor; // no part in the follow-up
    Currency IPV;
    Currency PrecioNetoDL;
    Currency UltimoCoste; // the product's last cost before the line
    QString Referencia;
    QString UnidadMedida;
};

class TComunDocumentosCompras final : public QObject {
    Q_OBJECT
public:
    TComunDocumentosCompras(QObject *owner, TfwConnection *connection, int company, TPurchaseSettings settings);
    ~TComunDocumentosCompras() override;

    // True for the quote and order controller, false for delivery notes.
    bool OrderMode = false;

    // The purchase conditions of the product for the supplier at the
    // quantity; empty values for a blank or missing product.
    void FindSupplierTariff(const QString &producto, const QString &atributo1, const QString &atributo2,
        const QString &atributo3, int proveedor, Currency cantidad, Currency cantPorUnidadMedida,
        TTarifaCompra &tarifa);
    // After a line's price is settled: the product's last and usual supplier
    // and reference, the supplier tariff, and the review of the sales price;
    // its questions and the margin warning go through `ask` (the card's;
    // without one nothing is updated after asking).
    void UpdateFromPurchaseLine(const TPurchaseLinePrice &line, const TfwAsk &ask);
    // The supplier tariff step of the follow-up, `precio` per stock unit.
    void UpdateSupplierTariff(
        const TPurchaseLinePrice &line, Currency precio, TTarifaCompra &tarifa, const TfwAsk &ask);
    // The product the supplier's reference stands for; empty when none.
    QString FindProductBySupplierReference(int proveedor, const QString &referencia);

    // The steps of the cost review, on the product last selected.
    void OfferSalesPriceUpdate(
        Currency precio, Currency dto1, Currency dto2, Currency precioNetoDL, Currency ipv, const TfwAsk &ask);
    void OfferTariffReview(Currency precioNetoDL, const TfwAsk &ask);
    // Stores the cost conditions on the product (raises when it is gone).
    void WriteCostToProduct(const QString &producto, Currency precio, Currency dto1, Currency dto2, Currency ipv);
    void OpenProductCard();
    // Warns when the sales margin on `cost` is below the company's minimum.
    void CheckSalesMargin(Currency cost, const TfwAsk &ask);

private:
    TdcProductos *products();
    bool selectProduct(const QString &code);

    TfwConnection *m_connection = nullptr;
    int m_company = 0;
    TPurchaseSettings m_settings;
    TdcProductos *m_products = nullptr;
};

// Each rebuilds one purchase summary (the indexed view of its name) in one
// transaction without a time-out: readers see the old rows until it
// commits, and a failure keeps them.
void RegeneratePurchaseNoteTotalsView(TfwConnection &connection);
void RegeneratePurchaseDocumentTotalsView(TfwConnection &connection);
void RegeneratePurchaseNoteSupplierView(TfwConnection &connection);
void RegeneratePurchaseDocumentSupplierView(TfwConnection &connection);
// The SELECT (program SQL) of each indexed view by the view's name; empty for
// another name.
QString PurchaseSummaryViewSelect(const QString &viewName);
// Registers the four with the shell's regeneration.
void RegisterPurchaseViewRegenerations();

} // namespace talvo::purchases
