#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include "framework/data/fwDataComponent.h"
#include "platform/core/Currency.h"

// The warehouse deposits of goods under customs control: the header and its
// entry and exit lines, and the queries that tell how much of a customer's
// lot is left and when the lot came in. Exit lines store their quantities,
// units and amount negative: the plain sum of a lot's units is its stock.
namespace talvo {
class TfwConnection;
class TfwQuery;
} // namespace talvo

namespace talvo::customs {

enum TDepositoEstado : int { kDepositoAbierto = 0, kDepositoCerrado = 1 };
enum TDepositoTipoMov : int { kMovEntrada = 0, kMovSalida = 1 };
enum TDepositoSituacion : int { kSituacionVacia = 0, kPdteRevisar = 1, kCuarentena = 2, kRevisado = 3 };

// The enumerations' texts, item i for value i.
QStringList DepositStateTexts(); // "Abierto", "Cerrado"
QStringList DepositMovementTexts(); // "Entrada", "Salida"
QStringList DepositSituationTexts(); // "", "Pdte. Revisar", "Cuarentena", "Revisado"
QStringList DepositVATRegimeTexts(); // "Normal" .. "Agencias de Viaje" (5 "Importación")

// The line rules' texts.
QString DepositNegativeText(); // "No puede ser Negativo"
QString DepositWrongValueText(); // "Valor Incorrecto"
QString DepositZeroText(); // "No puede ser 0"
QString DepositUnfilledSituationText(); // "Esta sin rellenar"
QString DepositExitSituationText(); // "En las salidas este campo debe dejarse en blanco"

class TdcDepositoAlmacenCab : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcDepositoAlmacenCab(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Numero = nullptr;
    TfwSmallintField *Serie = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwSmallintField *Estado = nullptr;
    TfwStringField *Centro = nullptr;
    TfwIntegerField *VenCliente = nullptr;
    TfwStringField *VenNombre = nullptr;
    TfwStringField *VenDirec1 = nullptr;
    TfwStringField *VenDirec2 = nullptr;
    TfwStringField *VenPoblacion = nullptr;
    TfwStringField *VenCPostal = nullptr;
    TfwStringField *VenEstado = nullptr;
    TfwStringField *VenPais = nullptr;
    TfwStringField *VenResponsable = nullptr;
    TfwStringField *VenTelefono = nullptr;
    TfwStringField *NIF = nullptr;
    TfwStringField *SuReferencia = nullptr;
    TfwIntegerField *FraCliente = nullptr;
    TfwStringField *FormaPago = nullptr;
    TfwStringField *CtaPago = nullptr;
    TfwSmallintField *RegimenIVA = nullptr;
    TfwSmallintField *TipoFra = nullptr;
    TfwSmallintField *AgrupaAlbaranes = nullptr;
    TfwStringField *Almacen = nullptr;
    TfwStringField *Agente = nullptr;
    TfwStringField *Moneda = nullptr;
    TfwFloatField *Cotizacion = nullptr;
    TfwSmallintField *MonedaDecimales = nullptr;
    TfwBCDField *PrecioAlmacenajeDia = nullptr;
    TfwBCDField *PrecioDesposito = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaActualizado = nullptr;
    TfwSmallintField *Operador = nullptr;
    TfwStringField *LibreClave1 = nullptr;
    TfwStringField *LibreClave2 = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;

    // Closed (Estado above 0; an empty state is open).
    bool Closed() const;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    // First, prior, next and last deposit in number order.
    bool NavigateRecord(int direction) override;
};

class TdcDepositoAlmacenLin : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcDepositoAlmacenLin(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Numero = nullptr;
    TfwIntegerField *Linea = nullptr;
    TfwSmallintField *TipoMov = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwStringField *DUA = nullptr;
    TfwStringField *Producto = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwStringField *Atributo1 = nullptr;
    TfwStringField *Atributo2 = nullptr;
    TfwStringField *Atributo3 = nullptr;
    TfwStringField *Atributo4 = nullptr;
    TfwStringField *UnidadMedida = nullptr;
    TfwStringField *Almacen = nullptr;
    TfwStringField *Partida = nullptr;
    TfwDateTimeField *FechaCaducidad = nullptr;
    TfwStringField *Ubicacion = nullptr;
    TfwStringField *TipoIVA = nullptr;
    TfwBCDField *Unidades = nullptr;
    TfwBCDField *Cantidad = nullptr;
    TfwBCDField *CantidadDUA = nullptr;
    TfwBCDField *Precio = nullptr;
    TfwBCDField *Importe = nullptr;
    TfwBCDField *IVA = nullptr;
    TfwBCDField *RE = nullptr;
    TfwSmallintField *Situacion = nullptr;
    TfwStringField *Regimen = nullptr;
    TfwStringField *Albaran = nullptr;
    TfwIntegerField *Destinatario = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwBCDField *CantPorUnidadMedida = nullptr;
    TfwStringField *LibreClave1 = nullptr;
    TfwStringField *LibreClave2 = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;

    // Importe = CantidadDUA x Precio rounded to the header's MonedaDecimales;
    // nothing without a header.
    void CalculateImporte(const TdcDepositoAlmacenCab *header);
    // 0 a product line; else 2 with a quantity, 1 with a description, 3 empty.
    int GetLineKind() const;
    // The units Cantidad stands for: 0 without quantity, the quantity without
    // a unit of measure, quantity x CantPorUnidadMedida with one whose factor
    // is set, otherwise the line's Unidades.
    Currency GetExpectedUnits() const;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    // The price, quantity-and-units and situation rules, as field errors
    // followed by the product code.
    void Validate() override;
};

// The base of the deposit queries: one prepared statement, on the
// connection given or on a reading connection of its own (opened when first
// used).
class TkvDepositQuery : public QObject {
    Q_OBJECT
protected:
    TkvDepositQuery(QObject *owner, TfwConnection *connection, const QString &statement);
    // Runs the statement again with the parameters set (requeried when open).
    void Run();
    TfwQuery &Query() const { return *m_query; }
    // The first column of the first row as currency, 0 when none.
    Currency FirstValue() const;

private:
    TfwConnection *m_ownConnection = nullptr;
    TfwQuery *m_query = nullptr;
};

// The stock of a customer's lot of a product in one warehouse.
class TkvGetStockPartidaAlmacen : public TkvDepositQuery {
    Q_OBJECT
public:
    explicit TkvGetStockPartidaAlmacen(QObject *owner, TfwConnection *connection = nullptr);
    // A blank product gives 0 without reading.
    Currency Execute(int empresa, int cliente, const QString &producto, const QString &almacen, const QString &partida);
};

// The stock of a customer's lot of a product, one row per warehouse that
// holds it (in warehouse order); Execute answers the first row's.
class TkvGetStockPartida : public TkvDepositQuery {
    Q_OBJECT
public:
    explicit TkvGetStockPartida(QObject *owner, TfwConnection *connection = nullptr);
    // A blank product gives 0 without reading.
    Currency Execute(int empresa, int cliente, const QString &producto, const QString &partida);
    // The rows of the last Execute (warehouse, stock), in warehouse order.
    QList<QPair<QString, Currency>> Rows() const;
};

// The earliest entry of a customer's lot of a product.
class TkvGetPrimeraEntradaPartida : public TkvDepositQuery {
    Q_OBJECT
public:
    explicit TkvGetPrimeraEntradaPartida(QObject *owner, TfwConnection *connection = nullptr);
    // False for a blank product or when the lot has no entry.
    bool Execute(int empresa, int cliente, const QString &producto, const QString &partida, QDateTime &fecha,
        Currency &cantidad, QString &albaran, QString &numero, int &linea);
};

} // namespace talvo::customs
