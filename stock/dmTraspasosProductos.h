/*
 * Gives typed access to a transfer's header and lines through one data component for each. The
 * field members start out null and are bound when DefineFields runs, so they can be used just
 * after that. Except for CalculateAmounts, which callers run themselves, the methods declared here
 * are overrides for the framework to call.
 */
#pragma once

#include "framework/data/fwDataComponent.h"

// Stock transfers between warehouses, per company: a header and its lines.
// Saving a line moves the stock out of its origin warehouse and into its
// destination (the line table's trigger).
namespace talvo {

// One record per transfer, identified by Numero.
class TdcTraspasosProductosCab : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcTraspasosProductosCab(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwIntegerField *Numero = nullptr;
    TfwSmallintField *Serie = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwStringField *Centro = nullptr;
    TfwStringField *DocumentoExterno = nullptr;
    TfwStringField *Comentario = nullptr;
    // The lines carry their own pair of warehouses; a change here is not passed on to them by this
    // class.
    TfwStringField *AlmacenOrigen = nullptr;
    TfwStringField *AlmacenDestino = nullptr;
    TfwSmallintField *OrigenEmpresa = nullptr;
    TfwSmallintField *OrigenTipoDoc = nullptr;
    TfwIntegerField *OrigenNumDoc = nullptr;
    TfwSmallintField *EnviadoATPV = nullptr;
    TfwStringField *LibreClave1 = nullptr;
    TfwStringField *LibreClave2 = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;
    // Set once, when the record is created, and closed to editing afterwards.
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaActualizado = nullptr;
    TfwSmallintField *Operador = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

// One record per product moved, identified by the header's Numero together with Linea.
class TdcTraspasosProductosLin : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcTraspasosProductosLin(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwIntegerField *Numero = nullptr;
    TfwIntegerField *Linea = nullptr;
    TfwStringField *Producto = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwStringField *Atributo1 = nullptr;
    TfwStringField *Atributo2 = nullptr;
    TfwStringField *Atributo3 = nullptr;
    TfwStringField *Atributo4 = nullptr;
    TfwStringField *UnidadMedida = nullptr;
    TfwStringField *AlmacenOrigen = nullptr;
    TfwStringField *AlmacenDestino = nullptr;
    TfwStringField *NumeroSerie = nullptr;
    TfwDateTimeField *FechaCaducidad = nullptr;
    TfwBCDField *Unidades = nullptr;
    TfwBCDField *Cantidad = nullptr;
    // CalculateAmounts just tests this for zero, to choose the divisor of PrecioNeto; it does not
    // multiply by it.
    TfwBCDField *CantPorUnidadMedida = nullptr;
    TfwBCDField *Precio = nullptr;
    // Importe and PrecioNeto are results of CalculateAmounts and go stale when their inputs change
    // until it is run again.
    TfwBCDField *Importe = nullptr;
    TfwBCDField *PrecioNeto = nullptr;
    TfwStringField *LibreClave1 = nullptr;
    TfwStringField *LibreClave2 = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;
    TfwSmallintField *DimVariantes = nullptr;

    // As a journal line's: Importe = Precio x Cantidad to four decimals,
    // PrecioNeto per unit or per quantity.
    void CalculateAmounts();

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

} // namespace talvo
