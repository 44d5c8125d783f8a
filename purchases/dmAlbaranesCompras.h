/*
 * Declares the data components behind delivery note headers, their lines and the reception
 * analyses. The header and line classes build on the shared purchase document bases and add their
 * own columns, while the analysis class stands directly on the plain data component. Field
 * pointers start null, so nothing may read a field before the fields have been defined. The line
 * class also serves as a source of column labels for the invoice line query.
 */
#pragma once

#include "purchases/PurchaseDocumentComponents.h"

// Purchase delivery notes: header, lines and the analyses measured on
// reception per line and analysis code.
namespace talvo::purchases {

// Columns common to purchase headers come from TdcPurchaseHeader; the members here are the ones
// this class adds.
class TdcAlbaranesComprasCab : public TdcPurchaseHeader {
    Q_OBJECT
public:
    explicit TdcAlbaranesComprasCab(QObject *owner)
        : TdcPurchaseHeader(owner)
    {
    }

    TfwStringField *ProvPedido = nullptr;
    TfwStringField *ProvAlbaran = nullptr;
    TfwStringField *ProvFactura = nullptr;
    TfwStringField *TransMatricula = nullptr;
    TfwStringField *TransNombre = nullptr;
    TfwStringField *TransNIF = nullptr;
    TfwStringField *TransTelefono = nullptr;
    TfwStringField *TransLocalizador = nullptr;
    TfwStringField *TransMatriculaCisterna = nullptr;
    TfwStringField *TransPrecintos = nullptr;
    TfwStringField *NumPedido = nullptr;
    TfwStringField *NumFactura = nullptr;
    TfwIntegerField *OrigenEmpresa = nullptr;
    TfwSmallintField *OrigenTipoDoc = nullptr;
    TfwStringField *OrigenNumDoc = nullptr;
    TfwIntegerField *DestinoEmpresa = nullptr;
    TfwSmallintField *DestinoTipoDoc = nullptr;
    TfwStringField *DestinoNumDoc = nullptr;

    bool NavigateRecord(int direction) override;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

// TqcFacturasComprasLineas creates one of these without opening it, just to look up its fields by
// name. A changed field name, label or display width therefore also shows in the invoice lines.
class TdcAlbaranesComprasLin : public TdcPurchaseLine {
    Q_OBJECT
public:
    explicit TdcAlbaranesComprasLin(QObject *owner)
        : TdcPurchaseLine(owner)
    {
    }

    TfwBCDField *UnidadesPdtes = nullptr;
    TfwBCDField *CantPdte = nullptr;
    TfwFloatField *EnvasesPdtes = nullptr;
    TfwFloatField *PrecioPortes = nullptr;
    TfwBCDField *CostePortes = nullptr;
    TfwBCDField *ImporteRecargo = nullptr;
    TfwBCDField *ImporteSuplidos = nullptr;
    TfwDateTimeField *FechaAnalitica = nullptr;
    TfwFloatField *Humeded = nullptr;
    TfwFloatField *Impurezas = nullptr;
    TfwFloatField *PorcDtoHumedImpur = nullptr;
    TfwFloatField *CantDtoPorHumedImpur = nullptr;
    TfwFloatField *Acidez = nullptr;
    TfwFloatField *PorcDtoAcidez = nullptr;
    TfwFloatField *CantDtoPorAcidez = nullptr;
    TfwFloatField *CALTotalHumedImpur = nullptr;
    TfwStringField *PedidoCompraNumero = nullptr;
    TfwIntegerField *PedidoCompraLinea = nullptr;
    TfwBCDField *CALImporteBruto = nullptr;
    TfwStringField *CALDetalle = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void DataCalcFields() override;
    void Validate() override;
    // Freight and surcharge go into the line amount.
    Currency AmountAddend() const override;
};

// Has no override for new records or calculated fields, so this class sets no defaults: a new
// row's note number, line, code and value must be given by whoever inserts it.
class TdcAlbaranesComprasLinAnalisis : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcAlbaranesComprasLinAnalisis(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *AlbaranNumero = nullptr;
    TfwIntegerField *AlbaranLinea = nullptr;
    TfwStringField *Analisis = nullptr;
    TfwFloatField *Valor = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

} // namespace talvo::purchases
