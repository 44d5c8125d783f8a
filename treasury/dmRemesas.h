#pragma once

#include <QObject>

#include "framework/data/fwDataComponent.h"

// The headers of the bank remittances: bills grouped for collection or for
// payment. Estado is moved by the remittance cards, never by the components.
namespace talvo {

// The fields both remittance tables share, in their order; the one date
// that differs (discount date of a collection, payment date of a payment)
// stands after Fecha.
class TdcRemesas : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcRemesas(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Numero = nullptr;
    TfwSmallintField *Serie = nullptr;
    TfwStringField *Banco = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwDateTimeField *SecondDate = nullptr; // FechaDescuento or FechaPago
    TfwSmallintField *Tipo = nullptr;
    TfwSmallintField *Estado = nullptr;
    TfwStringField *Sufijo = nullptr;
    TfwSmallintField *AsientoEjercicio = nullptr;
    TfwIntegerField *AsientoNumero = nullptr;
    TfwDateTimeField *FechaCreada = nullptr;
    TfwDateTimeField *FechaActualizada = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwSmallintField *Operador = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwSmallintField *LibreEntero1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;

protected:
    struct Shape {
        const char *table;
        const char *caption;
        const char *dateLabel; // of Fecha
        const char *secondDate; // its column
        const char *secondLabel;
        bool secondRequired;
        QStringList kinds; // Tipo texts
    };
    virtual Shape GetShape() const = 0;
    // Days after today the second date is proposed at.
    virtual int SecondDateDays() const = 0;

    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    bool NavigateRecord(int direction) override;
};

class TdcRemesasCobros : public TdcRemesas {
    Q_OBJECT
public:
    explicit TdcRemesasCobros(QObject *owner)
        : TdcRemesas(owner)
    {
    }
    TfwDateTimeField *FechaDescuento() const { return SecondDate; }

protected:
    Shape GetShape() const override;
    int SecondDateDays() const override { return 3; }
};

class TdcRemesasPagos : public TdcRemesas {
    Q_OBJECT
public:
    explicit TdcRemesasPagos(QObject *owner)
        : TdcRemesas(owner)
    {
    }
    TfwDateTimeField *FechaPago() const { return SecondDate; }

protected:
    Shape GetShape() const override;
    int SecondDateDays() const override { return 0; }
};

} // namespace talvo
