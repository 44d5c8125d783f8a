#pragma once

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwLookUpDeclaration.h"
#include "framework/forms/data/fwMemData.h"

// The suppliers' base-tariff catalogue: brands, their articles and the
// staging rows of a pasted spreadsheet. One catalogue serves every company.
namespace talvo {

class TdcTarbaseCab : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcTarbaseCab(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Marca = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwIntegerField *Proveedor = nullptr;
    TfwStringField *GrupoContable = nullptr;
    TfwStringField *Categoria = nullptr;
    TfwFloatField *Margen = nullptr;
    TfwStringField *SiglasCodigo = nullptr;
    TfwStringField *Modulo = nullptr;
    TfwStringField *Formato = nullptr;
    TfwStringField *TipoIVA = nullptr;
    TfwDateTimeField *FechaUltimaCarga = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaModificado = nullptr;
    TfwSmallintField *Operador = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// Its writers stamp the two dates themselves; a row without them is refused.
class TdcTarbaseLin : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcTarbaseLin(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Marca = nullptr;
    TfwStringField *Referencia = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwStringField *Atribuo1 = nullptr;
    TfwStringField *Atribuo2 = nullptr;
    TfwStringField *Atribuo3 = nullptr;
    TfwStringField *Atribuo4 = nullptr;
    TfwBCDField *Tarifa = nullptr;
    TfwBCDField *Dto1 = nullptr;
    TfwBCDField *Dto2 = nullptr;
    TfwBCDField *PVP = nullptr;
    TfwBCDField *PVP_IVA_Incluido = nullptr;
    TfwFloatField *CantMinima = nullptr;
    TfwStringField *EAN = nullptr;
    TfwStringField *TipoIVA = nullptr;
    TfwBCDField *PorcIVA = nullptr;
    TfwStringField *CodFabricante = nullptr;
    TfwFloatField *UnidadesEnvase = nullptr;
    TfwStringField *SustituyeA = nullptr;
    TfwStringField *SustituidaPor = nullptr;
    TfwStringField *Notas = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaModificado = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataBeforePost() override;
};

// The staging rows of a pasted spreadsheet (the article columns without the
// brand and the dates), cut to the staging widths.
class TdcTarbaseTemp : public TfwMemoryDataComponent {
    Q_OBJECT
public:
    using TfwMemoryDataComponent::TfwMemoryDataComponent;

    // The staging width of a text column (0 for other columns).
    static int Width(const QString &field);
    // The discount columns show `format` (the company's discount format).
    void ShowDiscountsAs(const QString &format);

protected:
    void CreateFields() override;
};

// The brands, on the shared read connection of the lookups.
class TluTarbaseCab : public TfwLookUpOf<TdcTarbaseCab> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluTarbaseCab(QObject *owner = nullptr);
};

} // namespace talvo
