#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwLookUpDeclaration.h"
#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"

// Loyalty cards: the card types with the chip values that identify them,
// the operations a type allows, the customers' cards and their write-once
// movements, the balances summed from the movements and the reading of a
// card put in the chip reader.
namespace talvo {
class TfwSCard;
}

namespace talvo::pos {

enum TTarjetaEstatus : int { kTarjetaActiva = 0, kTarjetaBaja = 1 };
enum TTarjetaUnidad : int { kUnidadMovimiento = 0, kUnidadPuntos = 1, kUnidadImporte = 2 };
enum TTarjetaMovimiento : int { kMovimientoCargo = 0, kMovimientoAbono = 1 };
enum TTarjetaOrigen : int { kOrigenLector = 0, kOrigenManual = 1 };

class TdcTarjetasTipos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcTarjetasTipos(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwSmallintField *Tipo = nullptr;
    TfwStringField *PIN_Nueva = nullptr; // sealed
    TfwStringField *PIN = nullptr; // sealed
    TfwStringField *ATR = nullptr;
    TfwStringField *CodCliente = nullptr;
    TfwStringField *CodAplicacion = nullptr;
    TfwSmallintField *NumeroSerie = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

class TdcTarjetasOperaciones : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcTarjetasOperaciones(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *TipoTarjeta = nullptr;
    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwSmallintField *Estatus = nullptr;
    TfwSmallintField *Unidad = nullptr;
    TfwBCDField *Cantidad = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void Validate() override;
};

class TdcTarjetas : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcTarjetas(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *TipoTarjeta = nullptr;
    TfwStringField *Numero = nullptr;
    TfwSmallintField *Estatus = nullptr;
    TfwSmallintField *Bloqueada = nullptr;
    TfwIntegerField *NumeroSerie = nullptr;
    TfwIntegerField *CodigoCliente = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwStringField *SustituidaPor = nullptr;
    TfwStringField *SustituyeA = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaModificado = nullptr;
    TfwSmallintField *CreadoPorUsuario = nullptr;
    TfwSmallintField *ModificadoPorUsuario = nullptr;

    // The question of a second active card of one customer; without one
    // the save is cancelled.
    TfwAsk Ask;
    // Set while a card is read: a new card then takes no type by itself.
    bool Reading = false;

    // The keys (type, number) of the customer's active cards.
    QList<QStringList> ActiveCardsOf(int cliente);

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void DataBeforePost() override;
    void DataBeforeDelete() override;
    bool NavigateRecord(int direction) override;
};

class TdcTarjetasMovimientos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcTarjetasMovimientos(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *TipoTarjeta = nullptr;
    TfwStringField *Numero = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwIntegerField *CodigoCliente = nullptr;
    TfwStringField *NombreCliente = nullptr;
    TfwStringField *CodOperacion = nullptr;
    TfwStringField *DescOperacion = nullptr;
    TfwSmallintField *TipoMovimiento = nullptr;
    TfwSmallintField *Unidad = nullptr;
    TfwBCDField *Cantidad = nullptr;
    TfwSmallintField *Origen = nullptr;
    TfwStringField *Documento = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaModificado = nullptr;
    TfwSmallintField *CreadoPorUsuario = nullptr;
    TfwSmallintField *ModificadoPorUsuario = nullptr;

    // The card a new movement is of (its master) and the customer's name
    // the card file gives.
    TdcTarjetas *Card = nullptr;
    QString NombreClienteTarjeta;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void DataBeforeEdit() override;
    void DataBeforeDelete() override;
    void Validate() override;

private:
    void operationChanged();
};

class TluTarjetasTipos : public TfwLookUpOf<TdcTarjetasTipos> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluTarjetasTipos(QObject *owner = nullptr);
};

// The active operations of the editing row's card type.
class TluTarjetasOperaciones : public TfwLookUpOf<TdcTarjetasOperaciones> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluTarjetasOperaciones(QObject *owner = nullptr);
    bool OpenList() override;
};

// The texts of the rules.
QString CardBlockedText();
QString CardNotActiveText();
QString MovementWriteOnceText();
QString CardHasMovementsText();
QString CardNoRightText();
QString UnknownCardText();
QString ActivateCardQuestion();
QString SeveralCardsText();
QString NoCardQuestion();

// The card file opened from a delivery note for a customer: the one active
// card is shown; several are refused with a warning; with none the user is
// asked and Yes starts a new card numbered with the customer's code.
struct TCardForCustomer {
    QStringList Key = {}; // the card to show; empty: none
    bool NewCard = false; // a new card was started in `tarjetas`
};
TCardForCustomer CardForCustomer(TdcTarjetas &tarjetas, int cliente, const TfwAsk &ask);

// The quantity rule of an operation or movement: empty when it holds.
QString QuantityRuleText(const dataset::Field &cantidad, int unidad);

// One balance row of a card: an operation in one unit.
struct TCardBalance {
    QString CodOperacion = {};
    QString Descripcion = {};
    QString Unidad = {};
    Currency Cargo = {};
    Currency Abono = {};
    Currency Saldo = {};
};
// The balances of the card, summed from its movements.
QList<TCardBalance> CardBalances(TfwConnection &connection, int empresa, const QString &tipo, const QString &numero);

// What a reading found.
struct TCardReading {
    bool Recognised = false;
    QString TipoTarjeta = {};
    QString Numero = {};
    bool Exists = false; // a card of that type and number is on file
};
// Reads the chip's customer and application codes (and, for a known type,
// its number) through the reader and finds its type among the company's
// types; the status words are not looked at; reader errors (SmartCardError)
// go on to the caller.
TCardReading ReadLoyaltyCard(TfwSCard &reader, TdcTarjetasTipos &tipos, TdcTarjetas &tarjetas);

} // namespace talvo::pos
