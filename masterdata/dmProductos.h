#pragma once

#include <QString>
#include <functional>

#include "framework/data/fwDataComponent.h"
#include "masterdata/ProductServices.h"
#include "masterdata/dmProductosTarifas.h"
#include "platform/core/Currency.h"

// The product master: one row of Productos per product and company, its own
// rules (defaults, stamps, checks, net cost, margins and price with VAT), the
// check before a product goes on a document line and the sales-tariff
// arithmetic of the product and its special tariffs.
namespace talvo {

class TfwQuery;
class TdcTiposIVA;

class TdcProductos : public TfwDataComponent, public ITariffProduct {
    Q_OBJECT
public:
    explicit TdcProductos(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwStringField *Alias = nullptr;
    TfwSmallintField *Estatus = nullptr;
    TfwSmallintField *AvisaFaltaStock = nullptr;
    TfwStringField *Referencia = nullptr;
    TfwStringField *CodBarras = nullptr;
    TfwStringField *UnidadMedidaBase = nullptr;
    TfwStringField *Categoria = nullptr;
    TfwStringField *Atributo1 = nullptr;
    TfwStringField *Atributo2 = nullptr;
    TfwStringField *Atributo3 = nullptr;
    TfwStringField *Atributo4 = nullptr;
    TfwStringField *ProdAlternativo = nullptr;
    TfwStringField *EnlazarCon = nullptr;
    TfwSmallintField *Bloqueado = nullptr;
    TfwSmallintField *Trazabilidad = nullptr;
    TfwSmallintField *AccesoRestringido = nullptr;
    TfwSmallintField *EsRecurso = nullptr;
    TfwSmallintField *Fitosanitario = nullptr;
    TfwStringField *NumRegistroFitosanitario = nullptr;
    TfwIntegerField *PreveedorHabitual = nullptr;
    TfwIntegerField *ProveedorUltimo = nullptr;
    TfwBCDField *TCCosteEstandard = nullptr;
    TfwBCDField *TCDto1 = nullptr;
    TfwBCDField *TCDto2 = nullptr;
    TfwBCDField *TCRecargo1 = nullptr;
    TfwBCDField *TCRecargo2 = nullptr;
    TfwDateTimeField *TCActualizada = nullptr;
    TfwBCDField *UltimoCoste = nullptr;
    TfwStringField *UnidadMedidaCompra = nullptr;
    TfwSmallintField *TVBaseCalculo = nullptr;
    TfwBCDField *TVMargen = nullptr;
    TfwSmallintField *TVRedondeo = nullptr;
    TfwBCDField *TVTarifaVenta = nullptr;
    TfwBCDField *TVDto = nullptr;
    TfwBCDField *TVRecargo1 = nullptr;
    TfwBCDField *TVRecargo2 = nullptr;
    TfwBCDField *Suplidos = nullptr;
    TfwDateTimeField *TVActualizada = nullptr;
    TfwStringField *UnidadMedidaVenta = nullptr;
    TfwStringField *GrupoContable = nullptr;
    TfwStringField *TipoIVA = nullptr;
    TfwStringField *TipoIVAEspecial = nullptr;
    TfwBCDField *IPV = nullptr;
    TfwStringField *CodDtoCantVent = nullptr;
    TfwSmallintField *PermiteDtoClieProd = nullptr;
    TfwSmallintField *PermiteComision = nullptr;
    TfwSmallintField *PlazoEntrega = nullptr;
    TfwBCDField *CantPedidoMin = nullptr;
    TfwBCDField *CantPedidoMax = nullptr;
    TfwBCDField *CantVentaMin = nullptr;
    TfwBCDField *CantVentaMax = nullptr;
    TfwFloatField *PesoBruto = nullptr;
    TfwFloatField *PesoNeto = nullptr;
    TfwFloatField *Volumen = nullptr;
    TfwFloatField *CantPorEnvase = nullptr;
    TfwStringField *MensajeAviso = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwDateTimeField *FechaAlta = nullptr;
    TfwSmallintField *EnviarATPV = nullptr;
    TfwFloatField *RechazoToleranciaMin = nullptr;
    TfwFloatField *RechazoToleranciaMax = nullptr;
    TfwDateTimeField *Actualizado = nullptr;
    TfwSmallintField *Operador = nullptr;
    TfwStringField *LibreClave1 = nullptr;
    TfwStringField *LibreClave2 = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwStringField *LibreTexto3 = nullptr;
    TfwStringField *LibreTexto4 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwDateTimeField *LibreFecha2 = nullptr;
    TfwSmallintField *LibreEntero1 = nullptr;
    TfwSmallintField *LibreEntero2 = nullptr;
    TfwSmallintField *LibreEntero3 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;
    TfwBCDField *LibreNumerico2 = nullptr;
    TfwBCDField *LibreNumerico3 = nullptr;
    TfwStringField *ExclusivoCentralCompras = nullptr;
    TfwStringField *CodFabricante = nullptr;
    TfwStringField *IntraestatCodigoNC = nullptr;
    TfwStringField *IntrastatPaisOrigen = nullptr;
    TfwSmallintField *VidaUtilPeriodo = nullptr;
    TfwSmallintField *VidaUtilValor = nullptr;
    TfwStringField *TipoProducto = nullptr;
    TfwStringField *Temporada = nullptr;
    TfwSmallintField *FacturacionPor = nullptr;
    TfwFloatField *MultiploAncho = nullptr;
    TfwFloatField *MultiploAlto = nullptr;
    TfwFloatField *Grosor = nullptr;
    TfwFloatField *MinimoAFacturar = nullptr;
    TfwSmallintField *RecargoEnergetico = nullptr;
    TfwStringField *PlantillaVariantes = nullptr;
    TfwSmallintField *DimVariantes = nullptr;
    TfwIntegerField *eCommerceId = nullptr;

    dataset::Field *CALCosteNeto = nullptr;
    dataset::Field *CALMargenCosteNeto = nullptr;
    dataset::Field *CALMargenUltimoCoste = nullptr;
    dataset::Field *CALIVA = nullptr;
    dataset::Field *CALPrecioConIVA = nullptr;
    dataset::Field *CALClasificacionFitosanitario = nullptr;

    // Set by the product card and the purchase editors: push every change to
    // the e-commerce platform when its product link is on.
    bool SyncToECommerce = false;
    // Set by the e-commerce import jobs: rows written from the platform keep
    // their update stamp.

    // Before the product goes on a document line: blocked, withdrawn and
    // warning checks (EStop or a silent abort). Nothing while the
    // component's connection is inside a transaction.
    void CheckUseInDocument();
    // True when the product has component rows.
    bool IsKit();
    // VAT type "Lote" in any letter case.
    bool HasKitVATType() const;
    // The kit's sales tariff with the VAT of its components (0 for other
    // products or until the kit calculator is installed).
    Currency KitPriceWithVAT();

    // Sales-tariff rules.
    int MarginKind() const override;
    int PriceBase() const;
    Currency LastOrNetCost() const override;
    Currency CalculationCost() const;
    Currency VATPercent() override;
    bool TariffProductOpen() const override { return Active(); }
    Columns TariffColumns() const override;
    bool RecalculateSalesTariff(bool ask, bool post);
    void RecalculateMargin();
    bool RecalculateSpecialTariffs(bool ask);
    void ConfirmPriceBelowCost();
    void CheckMarginLimit();
    bool RecalculationRunning() const { return m_marginRunning || m_priceRunning; }

    void EditMensajeAviso();
    void EditComentario();

    bool NavigateRecord(int direction) override;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void DataBeforeEdit() override;
    void DataBeforePost() override;
    void Validate() override;
    void DataCalcFields() override;
    void DataBeforeDelete() override;
    void DataAfterDelete() override;
    void DataAfterPost() override;

private:
    Currency m_editCosteNeto, m_editTarifa, m_editRecargo1, m_editRecargo2, m_editDto;
    QString m_deletedCode;
    QString m_vatType;
    Currency m_vatPercent;
    bool m_vatCached = false;
    bool m_marginRunning = false;
    bool m_priceRunning = false;
    TdcTiposIVA *m_tiposIVA = nullptr;
    TdcProductosTarifas *m_tarifas = nullptr;
    TfwQuery *m_isKitQuery = nullptr;
};

// A product's net cost: `cost` after the discounts `dto1` then `dto2` (each
// step rounded to four decimals, ties to even, in exact decimal arithmetic),
// plus both surcharges and, when `ipvAsCost`, the special tax. The database
// keeps Productos.CosteNeto by the same rule.
Currency ProductNetCost(
    Currency cost, Currency dto1, Currency dto2, Currency rec1, Currency rec2, Currency ipv, bool ipvAsCost);

// The document editors' question before adding the product named in
// EnlazarCon: 0 with the line's units, 1 with one unit, 2 not at all (also
// when cancelled, and at once when the installation switch
// InstalacionNoPreguntarProductoAsociado is on; a test may give its own
// reading, TMasterDataServices::skipAssociatedProductQuestion).
int AskAddAssociatedProduct(const QString &productName);

} // namespace talvo
