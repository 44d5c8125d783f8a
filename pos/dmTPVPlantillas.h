#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "framework/data/fwDataComponent.h"
#include "platform/core/Currency.h"

class QObject;

namespace talvo {
class TfwConnection;
class TfwQuery;
namespace dataset {
class DataSet;
class Field;
} // namespace dataset
} // namespace talvo

// The touch-button templates: a template's ordered groups and each group's
// ordered buttons, each selling a product in a number of units; the product
// query that gives a button its name and price.
namespace talvo::pos {

// The template the sale window shows, made on first opening.
inline const char kDefaultTemplate[] = "Default";

// The display name and sale price of a product.
class TkvGetDatosProducto : public QObject {
    Q_OBJECT
public:
    TkvGetDatosProducto(QObject *owner, TfwConnection *connection, int company);

    // False for a blank code or one that does not exist (name empty, price 0).
    bool Execute(const QString &code);
    // The alias unless blank, else the name.
    QString Nombre;
    // With VAT and rounded to the company's decimals when the company sells with VAT included.
    Currency Precio;

private:
    int m_company;
    TfwQuery *m_query = nullptr;
};

// The position a new group or button takes: 1000 in an empty list, else the
// current row's plus 1000 (rows are spaced so one can be put between by hand).
std::int32_t NextTemplatePosition(dataset::DataSet &rows, const QString &positionField);

class TdcTPVPlantillas : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcTPVPlantillas(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *CodPlantilla = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwStringField *CALGrupos = nullptr;
    TfwDateTimeField *FechaCreacion = nullptr;
    TfwDateTimeField *FechaModificacion = nullptr;
    TfwSmallintField *Usuario = nullptr;

    // Selects every template of the company; with none, makes "Default".
    void SelectAllOrCreateDefault();

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataCalcFields() override;
};

// The groups and the buttons follow their master: a new row is numbered
// after the row current when the insertion starts, and the master is posted
// first when it is being edited.
class TdcTPVPlantillasDetail : public TfwDataComponent {
    Q_OBJECT
public:
    using TfwDataComponent::TfwDataComponent;
    TfwIntegerField *Posicion = nullptr;

protected:
    // Follows `master`, selecting the rows of its current row with `select`;
    // posting the master from here selects nothing again.
    void Follow(TfwDataComponent &master, const QString &masterFields, std::function<void()> select);
    void DataBeforeInsert() override;
    void DataBeforePost() override;
    void DataNewRecord() override;

private:
    void postMaster();
    std::int32_t m_nextPosition = 1000;
    bool m_postingMaster = false;
};

class TdcTPVPlantillasGrupos : public TdcTPVPlantillasDetail {
    Q_OBJECT
public:
    explicit TdcTPVPlantillasGrupos(QObject *owner)
        : TdcTPVPlantillasDetail(owner)
    {
    }

    TfwStringField *CodPlantilla = nullptr;
    TfwStringField *DescripcionGrupo = nullptr;
    TfwStringField *CALBotones = nullptr;

    // Follows `templates`: selects the current template's groups.
    void FollowTemplates(TdcTPVPlantillas &templates);
    void SelectOfTemplate(const QString &code);
    // With no group in the current template, makes "Principal".
    void CreateMainGroupWhenEmpty();

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataCalcFields() override;
};

class TdcTPVPlantillasGruposAcciones : public TdcTPVPlantillasDetail {
    Q_OBJECT
public:
    explicit TdcTPVPlantillasGruposAcciones(QObject *owner)
        : TdcTPVPlantillasDetail(owner)
    {
    }

    TfwStringField *CodPlantilla = nullptr;
    TfwIntegerField *PosicionGrupo = nullptr;
    TfwSmallintField *Tipo = nullptr;
    TfwSmallintField *Accion = nullptr;
    TfwStringField *CodProducto = nullptr;
    TfwStringField *CALNombre = nullptr;
    TfwBCDField *CALPrecio = nullptr;
    TfwFloatField *Unidades = nullptr;

    // While set, every row shows its product's name and price.
    bool ShowProductData = false;

    // Follows `groups`: selects the current group's buttons.
    void FollowGroups(TdcTPVPlantillasGrupos &groups);
    void SelectOfGroup(const QString &templateCode, const QVariant &groupPosition);

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void DataCalcFields() override;

private:
    TkvGetDatosProducto *m_products = nullptr;
};

} // namespace talvo::pos
