#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwLookUpDeclaration.h"
#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"
#include "rental/RentalFields.h"

// The rental units' side of the rental tables: the products with their
// meters, warehouses, accessories and characteristics, the two code tables,
// the meter types, the services and the movement ledger with its five
// record kinds, with their lookup lists. The tariffs, contracts and quotes
// are in dmALquilerDocumentos.h.
namespace talvo::rental {

class TkvGetNombreALProducto;

// Movement origins (ALMovimientos.Origen).
enum TRentalOrigin : int {
    roCompra = 0,
    roVenta = 1,
    roAlquiler = 2,
    roReparacion = 3,
    roTraspaso = 4,
    roBaja = 5,
    roRevision = 6,
};
// Movement kinds (ALMovimientos.Tipo): in, out, a revision (no stock).
enum TRentalMovementKind : int { rmEntrada = 0, rmSalida = 1, rmRevision = 2 };
// Meter kinds (ALContadores.Tipo, ALProductosContadores.Tipo).
enum TRentalMeterKind : int { rkIncremental = 0, rkDiferencia = 1, rkDiasRevision = 2 };

QStringList RentalOriginTexts();
QStringList RentalMeterKindTexts();

// The free fields every rental master carries, declared once for all of
// them (members named as the columns).

// What a product or service answers before it goes on a quote or contract
// line: the blocked refusal (EStop), the withdrawal question and the
// warning's options, put through `ask`; the card opened by class name on
// "Ver Ficha". Shared by both masters.
struct TRentalUseCheck {
    int Estatus = 0;
    int Bloqueado = 0;
    QString Descripcion;
    QString MensajeAviso;
    QString Codigo;
    QString CardClass; // TkvAL011 or TkvAL021
};
void CheckRentalUsable(const TRentalUseCheck &check, const TfwAsk &ask);

class TdcALProductos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcALProductos(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwStringField *NumSerie = nullptr;
    TfwIntegerField *Inmovilizado = nullptr;
    TfwSmallintField *Estatus = nullptr;
    TfwSmallintField *Bloqueado = nullptr;
    TfwSmallintField *Tipo = nullptr;
    TfwStringField *Tarifa = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwStringField *MensajeAviso = nullptr;
    TfwDateTimeField *FechaAlta = nullptr;
    TfwDateTimeField *Actualizado = nullptr;
    TfwSmallintField *Operador = nullptr;
    TRentalFreeFields Free;

    // How CheckUsable asks (the window passes its own; none: the cautious
    // reading, which stops at the withdrawal question and the warning).
    TfwAsk Ask;
    // Run on the current row before the product goes on a line: returns to
    // go on; raises EStop (blocked) or the silent abort.
    void CheckUsable();
    // The message bar of the card: "BAJA ", "BLOQUEADO ", the warning.
    QString MessageBarText() const;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    bool NavigateRecord(int direction) override;
};

class TdcALProductosContadores : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcALProductosContadores(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *CodContador = nullptr;
    TfwSmallintField *Tipo = nullptr;
    TfwFloatField *Cantidad = nullptr;
    TfwFloatField *RevisarCadaCantidad = nullptr;
    TfwFloatField *UltimaRevision = nullptr;
    TfwFloatField *CALProximaRevision = nullptr;
    TfwFloatField *CALFaltaParaRevision = nullptr;

    // True when CALFaltaParaRevision is below 0 (null counts as 0).
    bool RevisionDue() const;
    // The text of UltimaRevision or CALProximaRevision: empty for null, a
    // date "dd-mm-yyyy" for kind 2, the number "#,###.##;; " otherwise.
    QString GetReadingText(const dataset::Field *field) const;
    // Sets one of them from typed text: blank or "0" clears; kind 2 reads a
    // user date, the others a number.
    void SetReadingText(dataset::Field *field, const QString &text);

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataCalcFields() override;
};

// The meter figures of one row: next revision and what is left before it
// (days for kind 2, units otherwise); both empty without an interval.
struct TRentalMeterFigures {
    std::optional<double> ProximaRevision;
    std::optional<double> FaltaParaRevision;
};
TRentalMeterFigures RentalMeterFigures(int kind, std::optional<double> cantidad, std::optional<double> revisarCada,
    std::optional<double> ultimaRevision, const QDate &today);

class TdcALContadores : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcALContadores(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwSmallintField *Tipo = nullptr;
    TfwFloatField *CantIncluida = nullptr;
    TfwFloatField *FrarPorTramosDe = nullptr;
    TfwStringField *CodProducto = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataBeforePost() override;
};

class TdcALProductosAlmacenes : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcALProductosAlmacenes(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Producto = nullptr;
    TfwStringField *Almacen = nullptr;
    TfwStringField *Ubicacion = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcALProductosAccesorios : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcALProductosAccesorios(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwSmallintField *Tipo = nullptr;
    TfwStringField *Accesorio = nullptr;
    TfwBCDField *Cantidad = nullptr;
    TfwStringField *CALNombreProducto = nullptr;

    // While set, CALNombreProducto shows the accessory's description.
    bool CalcNombreProducto = false;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void DataCalcFields() override;

private:
    TkvGetNombreALProducto *m_names = nullptr;
};

class TdcALProductosCaracteristicas : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcALProductosCaracteristicas(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Caracteristica = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcALProductosTablaAccesorios : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcALProductosTablaAccesorios(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcALProductosTablaCaracteristicas : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcALProductosTablaCaracteristicas(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcALServicios : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcALServicios(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwStringField *TipoIVA = nullptr;
    TfwSmallintField *Estatus = nullptr;
    TfwSmallintField *Bloqueado = nullptr;
    TfwBCDField *Precio = nullptr;
    TfwBCDField *Coste = nullptr;
    TfwStringField *GrupoContable = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwStringField *MensajeAviso = nullptr;
    TfwDateTimeField *FechaAlta = nullptr;
    TfwDateTimeField *Actualizado = nullptr;
    TfwSmallintField *Operador = nullptr;
    TRentalFreeFields Free;

    TfwAsk Ask;
    void CheckUsable();
    QString MessageBarText() const;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    bool NavigateRecord(int direction) override;
};

// The movement ledger. The record kinds below relabel and preset it.
class TdcALMovimientos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcALMovimientos(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwLargeintField *Numero = nullptr;
    TfwStringField *Producto = nullptr;
    TfwStringField *Almacen = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwSmallintField *Origen = nullptr;
    TfwIntegerField *CodigoOrigen = nullptr;
    TfwStringField *NombreOrigen = nullptr;
    TfwSmallintField *Tipo = nullptr;
    TfwBCDField *Cantidad = nullptr;
    TfwBCDField *PrecioNeto = nullptr;
    TfwBCDField *Importe = nullptr;
    TfwStringField *Documento = nullptr;
    TfwIntegerField *DocumentoLin = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwDateTimeField *FechaFinGarantia = nullptr;
    TRentalFreeFields Free;
    TfwSmallintField *Operador = nullptr;
    TfwDateTimeField *FechaAlta = nullptr;
    TfwDateTimeField *FechaActualizado = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    // The supplier or customer labels and find window of CodigoOrigen and
    // NombreOrigen.
    void LabelOrigin(bool customer);
};

class TdcALProductosCompra : public TdcALMovimientos {
    Q_OBJECT
public:
    using TdcALMovimientos::TdcALMovimientos;

protected:
    void DefineFields() override;
    void DataNewRecord() override;
};

class TdcALProductosVenta : public TdcALMovimientos {
    Q_OBJECT
public:
    using TdcALMovimientos::TdcALMovimientos;

protected:
    void DefineFields() override;
    void DataNewRecord() override;
};

class TdcALProductosReparacion : public TdcALMovimientos {
    Q_OBJECT
public:
    using TdcALMovimientos::TdcALMovimientos;

protected:
    void DefineFields() override;
    void DataNewRecord() override;
    void Validate() override;
};

class TdcALProductosRevision : public TdcALMovimientos {
    Q_OBJECT
public:
    using TdcALMovimientos::TdcALMovimientos;

protected:
    void DefineFields() override;
    void DataNewRecord() override;
};

class TdcALProductosBaja : public TdcALMovimientos {
    Q_OBJECT
public:
    using TdcALMovimientos::TdcALMovimientos;

protected:
    void DataNewRecord() override;
};

class TluALContadores : public TfwLookUpOf<TdcALContadores> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluALContadores(QObject *owner = nullptr);
};

class TluALProductosTablaCaracteristicas : public TfwLookUpOf<TdcALProductosTablaCaracteristicas> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluALProductosTablaCaracteristicas(QObject *owner = nullptr);
};

} // namespace talvo::rental
