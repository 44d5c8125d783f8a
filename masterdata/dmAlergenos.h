#pragma once

#include <QString>

#include "framework/data/fwDataComponent.h"

// A product's allergens, phytosanitary classes and manufacturing phases, and
// the queries that join their texts for display.
namespace talvo {

class TfwConnection;
class TfwQuery;

class TdcProductosAlergenos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProductosAlergenos(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    TfwStringField *Producto = nullptr;
    TfwStringField *Alergeno = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcProductosClasificacionFitosanitarios : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProductosClasificacionFitosanitarios(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    TfwStringField *Producto = nullptr;
    TfwStringField *ClasificacionFitosanitario = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TBuscarInstruccionesFasesFabricacion;

class TdcProductosFasesFabricacion : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProductosFasesFabricacion(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    TfwStringField *Producto = nullptr;
    TfwStringField *Codigo = nullptr;
    TfwIntegerField *Orden = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwStringField *TipoProductos = nullptr;
    TfwSmallintField *Aplicacble = nullptr;
    TfwSmallintField *CreadoPor = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwSmallintField *ActualizadoPor = nullptr;
    TfwDateTimeField *Actualizado = nullptr;
    TfwStringField *CALInstrucciones = nullptr;

    // The phases window shows each phase's joined instructions.
    bool ShowInstructions = false;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void DataCalcFields() override;

private:
    TBuscarInstruccionesFasesFabricacion *m_instructions = nullptr;
};

// The instruction lines of a product's manufacturing phase
// (ProductosFasesFabricacionInstrucciones).
class TdcProductosFasesFabricacionInstrucciones : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProductosFasesFabricacionInstrucciones(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    TfwStringField *Producto = nullptr;
    TfwStringField *Fase = nullptr;
    TfwIntegerField *Linea = nullptr;
    TfwStringField *Descripcion = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// A product's phytosanitary classes in code order, joined with "; ".
class TqpProductosClasficacionFitosanitario : public QObject {
    Q_OBJECT
public:
    // Without a connection it opens one of its own in read mode.
    TqpProductosClasficacionFitosanitario(QObject *owner, TfwConnection *connection, int company);
    void Execute(const QString &codigo, QString &text);
    TfwQuery *Query() const { return m_query; }

private:
    int m_company = 0;
    TfwConnection *m_ownConnection = nullptr;
    TfwQuery *m_query = nullptr;
};

// A phase's instructions joined with "; ", stopping once the text passes
// 100 characters.
class TBuscarInstruccionesFasesFabricacion : public QObject {
    Q_OBJECT
public:
    // Without a connection it opens one of its own in read mode.
    TBuscarInstruccionesFasesFabricacion(QObject *owner, TfwConnection *connection, int company);
    void Execute(const QString &producto, const QString &fase, QString &text);
    TfwQuery *Query() const { return m_query; }

private:
    int m_company = 0;
    TfwConnection *m_ownConnection = nullptr;
    TfwQuery *m_query = nullptr;
};

// How many characters of the joined instructions the phase column keeps.
inline constexpr int PhaseInstructionsSize = 110;

// The listings' LEFT JOIN of the derived table "#CF" to Productos: per
// company and product its classifications in ascending order, each followed
// by ";" (NULL for a product without any).
QString PhytosanitaryClassificationJoin();

} // namespace talvo
