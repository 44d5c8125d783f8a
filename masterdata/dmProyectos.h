/*
 * Gives typed access to sales projects, purchase projects, project links and planned products
 * through four data components, plus a lookup list built on the first one. Each component
 * overrides GetParams and DefineFields to describe its table and fields to the base class, and
 * some also hook into new records or record navigation. The field pointers start null, so a
 * component has to be set up before callers read or write through them. Users of the list reach
 * its project component through Component().
 */
#pragma once

#include <QStringList>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwLookUpList.h"

// Sales and purchase projects, a project's links and planned products, per
// company; a finished project takes no more documents.
namespace talvo {

class TkvGetNombreProducto;

// The three name lists are returned by reference, so each function must hand back a list that
// outlives the call, not a local one.
const QStringList &ProjectStateNames();
const QStringList &ProjectInvoicingNames();
const QStringList &ProjectLinkTypeNames();

class TdcProyectos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProyectos(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwIntegerField *Cliente = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwSmallintField *Estado = nullptr;
    TfwSmallintField *MetodoFacturacion = nullptr;
    TfwDateTimeField *FechaAlta = nullptr;
    TfwDateTimeField *Actualizado = nullptr;
    TfwSmallintField *Operador = nullptr;

    // Stops with "Este proyecto esta Terminado." for a finished project.
    void CheckNotFinished() const;
    bool NavigateRecord(int direction) override;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

// The only one of the four components that does not override DataNewRecord, so a new link starts
// with just what the base class gives it.
class TdcProyectosVinculos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProyectosVinculos(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Proyecto = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwSmallintField *Tipo = nullptr;
    TfwStringField *Vinculo = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcProyectosProductos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProyectosProductos(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Producto = nullptr;
    dataset::Field *CALNombreProducto = nullptr;
    // The empty initialiser sets all four pointers to null; valid indexes are 0 to 3.
    dataset::Field *CALAtributo[4] = {};
    TfwStringField *UnidadMedida = nullptr;
    TfwBCDField *Unidades = nullptr;
    TfwFloatField *Cantidad = nullptr;
    TfwBCDField *Precio = nullptr;
    // The product's name and attribute texts in the calculated columns.
    bool ShowProductTexts = false;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void DataCalcFields() override;

private:
    TkvGetNombreProducto *m_productName = nullptr;
};

class TdcProyectosCompra : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProyectosCompra(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwIntegerField *Proveedor = nullptr;
    TfwSmallintField *Estado = nullptr;
    TfwDateTimeField *FechaAlta = nullptr;
    TfwDateTimeField *Actualizado = nullptr;
    TfwSmallintField *Operador = nullptr;

    bool NavigateRecord(int direction) override;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

// Unfinished projects; a filter value that is a list whose first element is
// a number above 0 keeps that customer's only.
class TluProyectos : public TfwLookUpList {
    Q_OBJECT
public:
    // Q_INVOKABLE lets Qt's meta-object system create the list from its class alone, so the
    // constructor must stay callable with just an owner.
    Q_INVOKABLE explicit TluProyectos(QObject *owner = nullptr);
    void PrepareList() override;
    bool OpenList() override;
    // Hands out m_dc as it stands, which is null until the list has its component.
    TdcProyectos *Component() const { return m_dc; }

private:
    TdcProyectos *m_dc = nullptr;
};

} // namespace talvo
