/*
 * Declares the data components behind two header-and-lines pairs, accounting reports and model
 * entries, whose lines carry the Codigo of their header. A report is keyed by a text code and a
 * model entry by a small integer. The component classes hold typed field pointers that start null,
 * so a component needs its fields set up before any is read. TLDGBuscarLineas turns a model code
 * into the line-count text, and the two look-ups wrap the header components for selection.
 */
#pragma once

#include <QObject>
#include <QString>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwLookUpDeclaration.h"

// Accounting report models and model entries: definitions shared by every
// company of the database (no Empresa column). Deleting a header deletes its
// lines in the database.
namespace talvo {

class TfwConnection;
class TfwQuery;
// Declared ahead because the model header keeps a pointer to it and its class comes later.
class TLDGBuscarLineas;

class TdcLDGInformesCab : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcLDGInformesCab(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwSmallintField *CreadoPor = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *Actualizado = nullptr;
    TfwSmallintField *ActualizadoPor = nullptr;
    TfwStringField *Comentario = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcLDGInformesLin : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcLDGInformesLin(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwIntegerField *Linea = nullptr;
    TfwStringField *TextoI = nullptr;
    // Read by TLDGCalcularInforme through its parser: account codes with optional debit, credit or
    // sign prefixes, and running totals such as TI1, which @TI1 restarts.
    TfwStringField *FormulaI = nullptr;
    // Decides how the calculation uses the left side: 0 gives the amount as it is, 1 hides text
    // and amount, 2 keeps only positive amounts and 3 only negative ones. With 2, a result of -50
    // becomes 0.
    TfwSmallintField *ImprimirI = nullptr;
    // The right column follows the same rules as the left one, with its own text, formula, print
    // mode and running totals.
    TfwStringField *TextoD = nullptr;
    TfwStringField *FormulaD = nullptr;
    TfwSmallintField *ImprimirD = nullptr;
    TfwSmallintField *EstiloLetra = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    // Of the four components here, only the report lines take part in the start of a new record.
    void DataNewRecord() override;
};

class TdcLDGModelosAsientoCab : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcLDGModelosAsientoCab(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwSmallintField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwStringField *Grupo = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwSmallintField *CreadoPor = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *Actualizado = nullptr;
    TfwSmallintField *ActualizadoPor = nullptr;
    dataset::Field *CALLineas = nullptr;

    // Off at creation: the model-entries list shows each model's line count.
    bool CalcLineasOn = false;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataCalcFields() override;

private:
    TLDGBuscarLineas *m_lines = nullptr;
};

class TdcLDGModelosAsientoLin : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcLDGModelosAsientoLin(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwSmallintField *Codigo = nullptr;
    TfwIntegerField *Linea = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwStringField *Cuenta = nullptr;
    TfwSmallintField *Signo = nullptr; // 1 debit, 2 credit
    TfwStringField *Importe = nullptr; // the amount formula
    TfwSmallintField *LibroFras = nullptr;
    TfwSmallintField *TipoIVA = nullptr;
    TfwSmallintField *Cartera = nullptr;
    TfwSmallintField *Condicion = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// The line count of a model entry: "<n> Líneas", empty for the code 0.
class TLDGBuscarLineas final : public QObject {
    Q_OBJECT
public:
    // No connection: a read-mode connection of its own.
    explicit TLDGBuscarLineas(QObject *owner, TfwConnection *connection = nullptr);
    QString Execute(int codigo);

private:
    TfwQuery *m_query = nullptr;
};

class TluLDGInformesCab : public TfwLookUpOf<TdcLDGInformesCab> {
    Q_OBJECT
public:
    // Q_INVOKABLE lets Qt's meta-object system construct the look-up from its class information;
    // the model-entry look-up needs it for the same reason.
    Q_INVOKABLE explicit TluLDGInformesCab(QObject *owner = nullptr);
};

class TluLDGModelosAsientoCab : public TfwLookUpOf<TdcLDGModelosAsientoCab> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluLDGModelosAsientoCab(QObject *owner = nullptr);
};

} // namespace talvo
