#pragma once

#include <QHash>
#include <QString>
#include <functional>

#include "masterdata/dmProyectos.h"
#include "platform/core/Currency.h"

namespace talvo {
class TdcClientes;
class TdcClientesDirEnvio;
class TdcProductos;
class TdcTiposIVA;
struct TkvRegistroEmpresa;
} // namespace talvo

// The routines that give a sales header a customer's data and a line a
// product's, its VAT type and rates. The caller owns the components and has
// the header or line in edit or insert state; the master components stand on
// their row.
namespace talvo::sales {

class TdcDocumentosVentasCab;
class TdcSalesHeader;
class TdcSalesLine;

// The company settings the fillers read.
struct TSalesFillSettings {
    int SerieIVAExento = 0; // the series of VAT-exempt sales (RegimenIVA 2)
    QString TipoIRPF; // withholding type of customers without their own
    double RecargoEnergetico = 0; // of customers without their own

    static TSalesFillSettings Of(const TkvRegistroEmpresa &company);
};

// A project with the delivery data a sales document takes from it.
class TdcProyectosVentas : public TdcProyectos {
    Q_OBJECT
public:
    explicit TdcProyectosVentas(QObject *owner)
        : TdcProyectos(owner)
    {
    }

    TfwStringField *Direccion1 = nullptr;
    TfwStringField *Direccion2 = nullptr;
    TfwStringField *Poblacion = nullptr;
    TfwStringField *CPostal = nullptr;
    TfwStringField *Comunidad = nullptr;
    TfwStringField *Pais = nullptr;
    TfwStringField *Responsable = nullptr;
    TfwStringField *FormaPago = nullptr;
    TfwStringField *Almacen = nullptr;
    TfwStringField *Transportista = nullptr;
    TfwStringField *Portes = nullptr;
    TfwStringField *Ruta = nullptr;
    TfwStringField *ReferenciaCliente = nullptr;
    TfwSmallintField *RegimenIVA = nullptr;

protected:
    void DefineFields() override;
};

// The customer's data every sales header takes, in this order: names and
// fiscal address (repeated as the ship-to address), delivery data, EnvCodigo
// (the customer's default ship-to code), zone, agent, tariff, customer
// discount, currency, accounting group when the customer has one, VAT
// regime (2 for the exempt series, compared before the customer's series is
// taken), withholding type, payment, commission mode, quantity-discount
// permission, free fields when set, tax identifier, invoice kind; while
// inserting, the customer's own series (the number typed goes); the bill-to
// customer; the energy surcharge.
// Delivery notes add the bank account of CtaPago with its mandate.
void FillDeliveryNoteFromCustomer(TdcSalesHeader &cab, TdcClientes &clientes, const TSalesFillSettings &settings);
// Quotes and orders add the point-of-sale warehouse.
void FillSalesDocumentFromCustomer(
    TdcDocumentosVentasCab &cab, TdcClientes &clientes, const TSalesFillSettings &settings);
// The ship-to fields from `dirEnvio` (standing on the row of EnvCodigo), or
// from the customer of the header when EnvCodigo is empty.
void FillDeliveryNoteShipTo(TdcSalesHeader &cab, TdcClientes &clientes, TdcClientesDirEnvio &dirEnvio);
void FillSalesDocumentShipTo(TdcDocumentosVentasCab &cab, TdcClientes &clientes, TdcClientesDirEnvio &dirEnvio);
// Puts the header in edit state and copies the project's warehouse,
// reference, payment and delivery address when set, and its VAT regime.
// Nothing when either is missing.
void FillSalesDocumentFromProject(TdcProyectosVentas *project, TdcSalesHeader *cab);
// Description, bar code, attributes or variant dimensions, free fields, unit
// of measure of sale (else the base unit), packs, accounting group, outlays,
// Intrastat data, plant-protection flag and billing by dimensions.
void FillDeliveryNoteLineFromProduct(TdcSalesLine &lin, TdcProductos &productos);
// TipoIVA by the header's RegimenIVA: 0 or 1 the product's; 3 its special
// type when set, else its own; any other regime none.
void SetLineTipoIVA(const TdcSalesHeader &cab, TdcSalesLine &lin, const TdcProductos &productos);
// IVA and RE of the line's VAT type (RE only for RegimenIVA 1); both 0
// without a type. A type that does not exist raises the not-found error.
void SetLineVATRates(const TdcSalesHeader &cab, TdcSalesLine &lin, TdcTiposIVA &tiposIVA);

// The VAT types one document's lines use, each read from its component the
// first time the document asks for it and kept until Forget(): an editor
// forgets them when it goes to another document, which then sees what other
// sessions changed meanwhile. A type that is not there is never kept (it
// raises the not-found error every time).
class TSalesVatTypes final {
public:
    struct Rates {
        Currency IVA;
        Currency RE;
    };
    // `component` gives the VAT types' component (made when first asked).
    explicit TSalesVatTypes(std::function<TdcTiposIVA &()> component);
    // The type in `company` (the not-found error names it) or, with -1, in
    // the component's own, as SelectByPKOrRaise reads it.
    const Rates &Of(const QString &type, int company = -1);
    void Forget() { m_rates.clear(); }

private:
    std::function<TdcTiposIVA &()> m_component;
    QHash<QString, Rates> m_rates;
};
// SetLineVATRates with the rates the document has read.
void SetLineVATRates(const TdcSalesHeader &cab, TdcSalesLine &lin, TSalesVatTypes &types);

} // namespace talvo::sales
