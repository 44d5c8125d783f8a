#pragma once

#include "platform/core/Currency.h"
#include "reports/fwQueryReport.h"

// "Listado de Tarifas": products with their price in one chosen tariff, or
// their own sales tariff, the discount, net prices, prices per unit of
// measure and with VAT, the net cost and a description in a chosen
// language; a row opens the product card.
namespace talvo {
class TfwConnection;
struct TfwContext;
class TfwQueryCol;
class TCalculadoraIVALotes;
class TdcProductos;
class TdcProductosCategorias;
class TdcProductosTarifas;
class TdcProductosTraducciones;
class TdcTiposIVA;
} // namespace talvo

namespace talvo::products {

class TqrListadoTarifas : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    // `connection` none: the session's.
    TqrListadoTarifas(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    TdcProductos *Productos = nullptr;
    TdcProductosTarifas *Tarifas = nullptr;
    TdcProductosCategorias *Categorias = nullptr;
    TdcTiposIVA *TiposIVA = nullptr;
    TdcProductosTraducciones *Traducciones = nullptr;

    QString Tarifa() const;
    void SetTarifa(const QString &tarifa);
    QString Idioma() const;
    void SetIdioma(const QString &idioma);

    void DoPrepareColumns() override;
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeConfigure() override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

    // The tariff row's price, else the product's sales tariff.
    Currency ListPrice() const;
    // The quantity of the tariff's unit, else of the sales unit, else of the
    // base unit, else 1.
    double UnitFactor() const;

private:
    struct RunColumns {
        TfwQueryCol *tarifa = nullptr, *precio = nullptr, *unidad = nullptr, *moneda = nullptr, *inicio = nullptr,
                    *fin = nullptr, *actualizado = nullptr, *dto = nullptr, *cantidad = nullptr, *nombre = nullptr,
                    *codigo = nullptr, *tipoIVA = nullptr, *iva = nullptr;
    };
    void addColumns();
    Currency netPrice() const;
    Currency priceWithVat(Currency price);
    const TfwQueryCol *select(const QString &table, const QString &field) const;

    RunColumns m_run;
    TCalculadoraIVALotes *m_kitVat = nullptr;
};

} // namespace talvo::products
