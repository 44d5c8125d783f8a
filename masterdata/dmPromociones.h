/*
 * Declares the data components of a promotion and its two detail tables, linked by the promotion
 * code in Codigo. Their field pointers stay null until DefineFields fills them, so a component can
 * be used only after its fields have been defined.
 */
#pragma once

#include "framework/data/fwDataComponent.h"

// Sales promotions: the promotion, its chosen customers and its products.
namespace talvo {

class TdcPromociones : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcPromociones(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwDateTimeField *FechaInicio = nullptr;
    TfwDateTimeField *FechaFin = nullptr;
    TfwFloatField *UnidadesPedidoMinimo = nullptr;
    // Decides what Validate demands: 0 needs a price or discount, 1 needs free units, 2 needs
    // both.
    TfwSmallintField *TipoPromocion = nullptr;
    TfwBCDField *Precio = nullptr;
    TfwBCDField *Dto1 = nullptr;
    TfwBCDField *Dto2 = nullptr;
    TfwBCDField *Dto3 = nullptr;
    // Base quantity for the gift; for kinds 1 and 2 it must be non-zero and greater than
    // UnidadesSinCargo.
    TfwFloatField *UnidadesCalculoSinCargo = nullptr;
    TfwFloatField *UnidadesSinCargo = nullptr;
    // Despite its name it holds how the gift is counted: 0 takes it from the quantity ordered, 1
    // adds it.
    TfwSmallintField *MostrarMensajeAviso = nullptr;
    // 0 means all customers, 1 a selection; the field definition closes it to editing.
    TfwSmallintField *Clientes = nullptr;
    // 0 is active, 1 finished; new records start at 0.
    TfwSmallintField *Estado = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaModificado = nullptr;
    TfwSmallintField *CreadoPorUsuario = nullptr;
    TfwSmallintField *ModificadoPorUsuario = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwDateTimeField *LibreFecha2 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;

    // First (0), prior (1), next (2) or last (3) promotion by code.
    bool NavigateRecord(int direction) override;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void Validate() override;
};

// One row per customer of a promotion, keyed by both codes.
class TdcPromocionesClientes : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcPromocionesClientes(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwIntegerField *Cliente = nullptr;
    TfwStringField *ClienteNombre = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwSmallintField *CreadoPorUsuario = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// One row per product of a promotion. The attribute labels and edit masks come from the company
// settings when the fields are defined.
class TdcPromocionesProductos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcPromocionesProductos(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Producto = nullptr;
    TfwStringField *NombreProducto = nullptr;
    TfwStringField *Atributo1 = nullptr;
    TfwStringField *Atributo2 = nullptr;
    TfwStringField *Atributo3 = nullptr;
    TfwStringField *Atributo4 = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwSmallintField *CreadoPorUsuario = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

} // namespace talvo
