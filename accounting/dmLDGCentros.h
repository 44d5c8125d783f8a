#pragma once

#include <QObject>
#include <QString>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwLookUpDeclaration.h"
#include "platform/core/Currency.h"

// Analytic cost centres and the allocation of indirect centres onto direct
// ones, the fixed-asset register and the account budgets of a company.
namespace talvo {

class TfwConnection;
class TfwQuery;
class TLDGCentrosBuscarTotalRepartoFijo;
class TLDGCentrosBuscarTotalRepartoVariable;

class TdcLDGCentros : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcLDGCentros(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwSmallintField *Tipo = nullptr; // 0 direct, 1 indirect
    TfwStringField *Formula = nullptr;
    TfwSmallintField *Estatus = nullptr;
    dataset::Field *CALReparto = nullptr;

    // Off at creation: the cost-centres window shows whether each indirect
    // centre's allocation is complete.
    bool CalcRepartoOn = false;

    // An indirect centre spread by the balance of an account.
    bool HasVariableAllocation() const;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void Validate() override;
    void DataCalcFields() override;
    void DataBeforeInsert() override;
    void DataAfterPost() override;
    void DataAfterCancel() override;

private:
    QString allocationText();

    // A row is being inserted: the data set's own state reads as calculating
    // while calculated fields are worked out.
    bool m_inserting = false;

    TLDGCentrosBuscarTotalRepartoFijo *m_fixed = nullptr;
    TLDGCentrosBuscarTotalRepartoVariable *m_variable = nullptr;
};

class TdcLDGCentrosIndirectosReparto : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcLDGCentrosIndirectosReparto(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *CentroIndirecto = nullptr;
    TfwStringField *CentroDirecto = nullptr;
    TfwBCDField *PorcentajeReparto = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// The sum of the fixed percentages of an indirect centre in a company (0 for
// an empty code or no rows).
class TLDGCentrosBuscarTotalRepartoFijo final : public QObject {
    Q_OBJECT
public:
    // No connection: a read-mode connection of its own.
    TLDGCentrosBuscarTotalRepartoFijo(QObject *owner, TfwConnection *connection, int company);
    Currency Execute(const QString &centroIndirecto);

private:
    TfwQuery *m_query = nullptr;
    int m_company = 0;
};

// The share of the active direct centres that an indirect centre has rows
// for, as a percentage (100: one row each; rows onto dropped centres do not
// count); 0 for an empty code or when the company has no active direct centre.
class TLDGCentrosBuscarTotalRepartoVariable final : public QObject {
    Q_OBJECT
public:
    TLDGCentrosBuscarTotalRepartoVariable(QObject *owner, TfwConnection *connection, int company);
    Currency Execute(const QString &centroIndirecto);

private:
    int m_company = 0;
    TfwQuery *m_rows = nullptr;
    TfwQuery *m_directs = nullptr;
};

class TdcLDGInmovilizado : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcLDGInmovilizado(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwIntegerField *Codigo = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwSmallintField *Estado = nullptr;
    TfwStringField *Categoria = nullptr;
    TfwDateTimeField *FechaCompra = nullptr;
    TfwBCDField *ValorCompra = nullptr;
    TfwBCDField *ValorPendiente = nullptr;
    TfwDateTimeField *FechaAjuste = nullptr;
    TfwBCDField *ValorAjuste = nullptr;
    TfwSmallintField *Anyos = nullptr;
    TfwSmallintField *Metodo = nullptr;
    TfwBCDField *MetodoImporte = nullptr;
    TfwSmallintField *Periodicidad = nullptr;
    TfwStringField *CuentaInmovilizado = nullptr;
    TfwStringField *CentroInmovilizado = nullptr;
    TfwStringField *CuentaAcumulado = nullptr;
    TfwStringField *CentroAcumulado = nullptr;
    TfwStringField *CuentaDotacion = nullptr;
    TfwStringField *Centro = nullptr;
    TfwSmallintField *UltimoApunteAmort = nullptr;
    TfwDateTimeField *UltimaFechaAmort = nullptr;
    TfwSmallintField *AsientoEjercicio = nullptr;
    TfwIntegerField *AsientoNumero = nullptr;
    TfwStringField *NumeroSerie = nullptr;
    TfwStringField *Ubicacion = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwSmallintField *CreadoPor = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *Actualizado = nullptr;
    TfwSmallintField *ActualizadoPor = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;
    TfwSmallintField *CALEstado = nullptr;

    bool NavigateRecord(int direction) override;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void Validate() override;
    void DataCalcFields() override;
    void DataNewRecord() override;
};

class TdcLDGCuentasPresupuesto : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcLDGCuentasPresupuesto(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwSmallintField *Ejercicio = nullptr;
    TfwStringField *Cuenta = nullptr;
    TfwStringField *Centro = nullptr;
    TfwSmallintField *Mes = nullptr;
    TfwBCDField *Debe = nullptr;
    TfwBCDField *Haber = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// The direct centres of the current company.
class TluLDGCentrosDirectos : public TfwLookUpOf<TdcLDGCentros> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluLDGCentrosDirectos(QObject *owner = nullptr);
};

// The asset categories in use in the current company.
class TluLDGInmovilizadoCategorias : public TfwLookUpList {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluLDGInmovilizadoCategorias(QObject *owner = nullptr);
    void PrepareList() override;
    bool OpenList() override;

private:
    TfwQuery *m_query = nullptr;
};

} // namespace talvo
