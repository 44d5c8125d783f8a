#pragma once

#include <QString>
#include <QStringList>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwLookUpDeclaration.h"

// Warehouses, their inspections and the analyses of an inspection, per
// company; and the warehouse choices of report filters.
namespace talvo {

class TdcAlmacenes : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcAlmacenes(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwSmallintField *Activo = nullptr;
    TfwStringField *Direccion1 = nullptr;
    TfwStringField *Direccion2 = nullptr;
    TfwStringField *Poblacion = nullptr;
    TfwStringField *CPostal = nullptr;
    TfwStringField *Provincia = nullptr;
    TfwStringField *Pais = nullptr;
    TfwStringField *Responsable = nullptr;
    TfwStringField *Telefono1 = nullptr;
    TfwStringField *Telefono2 = nullptr;
    TfwStringField *Telefono3 = nullptr;
    TfwStringField *Fax = nullptr;
    TfwStringField *EMail1 = nullptr;
    TfwStringField *EMail2 = nullptr;
    TfwStringField *Transportista = nullptr;
    TfwStringField *Grupo = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaModificado = nullptr;
    TfwSmallintField *Operador = nullptr;
    // Other than 0: the warehouse is that shop of the point-of-sale manager.
    TfwIntegerField *CodigoTienda = nullptr;
    dataset::Field *CALInspeccion = nullptr;

    bool NavigateRecord(int direction) override;
    // Saves a row in edit, then opens the warehouse's inspections modally.
    void ShowInspections();

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void DataCalcFields() override;
};

class TdcAlmacenesInspecciones : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcAlmacenesInspecciones(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Almacen = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwFloatField *PorcHumedad = nullptr;
    TfwFloatField *PorcAcidez = nullptr;
    TfwFloatField *PorcImpurezas = nullptr;
    TfwStringField *Comentario = nullptr;
    dataset::Field *CALAnalisis = nullptr;

    // Saves a row in edit, then opens the inspection's analyses modally.
    void ShowAnalyses();

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void DataCalcFields() override;
};

class TdcAlmacenesInspeccionesAnalisis : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcAlmacenesInspeccionesAnalisis(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Almacen = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwStringField *Analisis = nullptr;
    TfwFloatField *Valor = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// The active warehouses of the current company.
class TluAlmacenes : public TfwLookUpOf<TdcAlmacenes> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluAlmacenes(QObject *owner = nullptr);
};

// The warehouse choices of a report filter: "Grupo: " and each group of the
// active warehouses of `company`, then their codes. On the program's main
// connection.
void FillWarehouseChoices(int company, QStringList &strings);
// A "Grupo: <name>" choice (prefix in any case) becomes the codes of the
// group's active warehouses joined by "|"; any other choice is returned as is.
QString ExpandWarehouseChoice(int company, const QString &choice);
// The codes of the active warehouses of `company` in code order.
void FillActiveWarehouseCodes(int company, QStringList &list);

} // namespace talvo
