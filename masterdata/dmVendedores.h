/*
 * Declares the components and lookups for agents, commission groups and commission rates. Each
 * component exposes its columns as public field pointers that start null and are set when
 * DefineFields runs, so they must not be used before that. The protected overrides are hooks for
 * the base class TfwDataComponent, not for callers. The lookups add only a constructor: each is
 * bound to its component type through TfwLookUpOf.
 */
#pragma once

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwLookUpDeclaration.h"

// Sales agents, commission groups and the commission table, per company.
namespace talvo {

// The short form of an agent: the agents grid and the lookup list.
class TdcVendedores : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcVendedores(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwStringField *GrupoComis = nullptr;
    TfwStringField *EMail1 = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// The whole agent record.
class TdcVendedores2 : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcVendedores2(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwStringField *GrupoComis = nullptr;
    TfwSmallintField *Estatus = nullptr;
    TfwStringField *NIF = nullptr;
    TfwBCDField *PorcRetencion = nullptr;
    TfwStringField *DirFiscal1 = nullptr;
    TfwStringField *DirFiscal2 = nullptr;
    TfwStringField *Poblacion = nullptr;
    TfwStringField *CPostal = nullptr;
    // Holds the province, as its label says; whether the agent is active or withdrawn is in
    // Estatus.
    TfwStringField *Estado = nullptr;
    TfwStringField *Pais = nullptr;
    TfwStringField *Telefono1 = nullptr;
    TfwStringField *Telefono2 = nullptr;
    TfwStringField *Telefono3 = nullptr;
    TfwStringField *Fax = nullptr;
    TfwStringField *EMail1 = nullptr;
    TfwStringField *EMail2 = nullptr;
    // Edited through the IBAN mask and passed to MakeIbanField, so it holds an IBAN.
    TfwStringField *CCC = nullptr;
    TfwStringField *PaginaWeb = nullptr;
    TfwStringField *Comentario = nullptr;
    // The five Libre fields are not in the AddFields list; DefineFields takes them from
    // freeColumns.
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// The groups that an agent's GrupoComis and a commission row's GrupoComision are chosen from.
class TdcComisionesGrupos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcComisionesGrupos(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// One row per commission group and product category, those two fields being the key.
class TdcComisiones : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcComisiones(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *GrupoComision = nullptr;
    TfwStringField *CategoriaProducto = nullptr;
    TfwDateTimeField *FechaInicio = nullptr;
    TfwDateTimeField *FechaFin = nullptr;
    TfwBCDField *Comision = nullptr;
    TfwBCDField *FactorDirecto = nullptr;
    TfwBCDField *FactorIndirecto = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

// Every agent of the current company, withdrawn ones too.
class TluVendedores : public TfwLookUpOf<TdcVendedores> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluVendedores(QObject *owner = nullptr);
};

class TluComisionesGrupos : public TfwLookUpOf<TdcComisionesGrupos> {
    Q_OBJECT
public:
    // Q_INVOKABLE is needed because the field definitions refer to this class only by its
    // staticMetaObject, and Qt can create an object from that only through an invokable
    // constructor.
    Q_INVOKABLE explicit TluComisionesGrupos(QObject *owner = nullptr);
};

} // namespace talvo
