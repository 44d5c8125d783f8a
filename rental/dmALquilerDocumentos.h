/*
 * Maps the rental document and tariff tables to typed field pointers on top of TfwDataComponent,
 * and declares the arithmetic for their amounts. Each component overrides GetParams and
 * DefineFields, and its field pointers start out null. Contracts and quotes share one base class
 * each for header, line and service, and a flag set in the constructor tells the two kinds apart.
 * Row amounts depend on the document header, which supplies the number of decimals, so callers
 * pass the header in when they ask for a calculation. Period amounts and the insurance price are
 * also available as free functions on plain Currency values, with no component involved.
 */
#pragma once

#include <QString>
#include <QStringList>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwLookUpDeclaration.h"
#include "platform/core/Currency.h"
#include "rental/dmALquiler.h"

// The documents' side of the rental tables: tariffs with their prices and
// categories, contracts with their lines, line meters, services and
// calculated rental periods, quotes with their lines and services, and the
// holiday calendar the rental invoicing reads.
namespace talvo::rental {

// Forward declarations are enough because the line class only holds pointers to these two. Code
// that creates or calls them needs their full definitions.
class TkvGetTotalAlquileresLinea;
class TkvGetAlquilerPdteLinea;

// Contract states (ALContratosCab.Estado) and quote states.
enum TRentalContractState : int { ecEdicion = 0, ecVigente = 1, ecFinalizado = 2 };
// Both enums are unscoped, so their values convert to int and compare directly with a Smallint
// column. The numbers are what the rows store, so renumbering a state would change the meaning of
// existing documents.
enum TRentalQuoteState : int { epEdicion = 0, epAceptado = 1 };

QStringList RentalContractStateTexts();
QStringList RentalQuoteStateTexts();

class TdcALTarifasCab : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcALTarifasCab(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    // The null initialisers run after the TfwDataComponent constructor has finished, and a virtual
    // call made in that constructor would not reach the overrides below. The fields therefore
    // can't be set up during base construction, and no pointer may be dereferenced until they have
    // been defined.
    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwStringField *Categoria = nullptr;
    TfwStringField *TipoIVA = nullptr;
    TfwBCDField *Fianza = nullptr;
    TfwBCDField *PorcSeguro = nullptr;
    TfwStringField *GrupoContable = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwSmallintField *Estatus = nullptr;
    TfwDateTimeField *FechaAlta = nullptr;
    TfwDateTimeField *Actualizado = nullptr;
    TfwSmallintField *Operador = nullptr;
    // Held by value, unlike the fields above, so it exists as long as the component does and needs
    // no null check itself.
    TRentalFreeFields Free;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    bool NavigateRecord(int direction) override;
};

// A price row of a tariff. The price belongs to the row's Periodo, so it means nothing without
// that value.
class TdcALTarifasLin : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcALTarifasLin(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwSmallintField *Periodo = nullptr;
    TfwBCDField *Precio = nullptr;
    TfwIntegerField *Minimo = nullptr;
    // Kept apart from Periodo, so a row can hold one period for its price and another for its
    // minimum.
    TfwSmallintField *MinimoPeriodo = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwDateTimeField *FechaAlta = nullptr;
    TfwDateTimeField *Actualizado = nullptr;
    TfwSmallintField *Operador = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    // Rules about a price row belong here; the tariff header and the categories declare no
    // Validate of their own.
    void Validate() override;
};

class TdcALTarifasCategorias : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcALTarifasCategorias(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// The header columns contracts and quotes share; the members a quote does
// not have stay null.
class TdcALDocumentoCab : public TfwDataComponent {
    Q_OBJECT
public:
    TfwStringField *Numero = nullptr;
    // This and the other members marked for contracts are null pointers on a quote. Code that
    // handles both kinds through the base class has to test IsContract() or the pointer before
    // using them.
    TfwStringField *NumeroAnterior = nullptr; // contracts
    TfwStringField *NumeroSiguiente = nullptr; // contracts
    TfwStringField *NumeroPresupuesto = nullptr; // contracts
    // The null rule works the other way here: this field and FechaEntrega belong to quotes, so
    // they are the ones to guard when the document is a contract.
    TfwStringField *NumeroContrato = nullptr; // quotes
    TfwSmallintField *Serie = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwSmallintField *Hora = nullptr;
    TfwDateTimeField *FechaEntrega = nullptr; // quotes
    TfwDateTimeField *FechaPrevDevolucion = nullptr;
    TfwDateTimeField *FechaDevolucion = nullptr; // contracts
    TfwSmallintField *HoraDevolucion = nullptr; // contracts
    TfwSmallintField *TipoContrato = nullptr;
    TfwDateTimeField *PrimeraFechaFactura = nullptr; // contracts
    TfwDateTimeField *FechaExpiracion = nullptr; // contracts
    TfwDateTimeField *FechaUltimaFacturacion = nullptr; // contracts
    // The number has to be read together with IsContract(): 1 is ecVigente on a contract but
    // epAceptado on a quote, and 2 exists only for contracts.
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
    TfwSmallintField *TipoNIF = nullptr;
    TfwStringField *NIF = nullptr;
    TfwStringField *SuReferencia = nullptr;
    TfwStringField *Proyecto = nullptr;
    TfwIntegerField *FraCliente = nullptr;
    TfwStringField *EntregaNombre = nullptr;
    TfwStringField *EntregaNIF = nullptr;
    TfwStringField *EntregaTelefono = nullptr;
    TfwStringField *DevuelveNombre = nullptr; // contracts
    TfwStringField *DevuelveNIF = nullptr; // contracts
    TfwStringField *DevuelveTelefono = nullptr; // contracts
    TfwStringField *EnvCodigo = nullptr;
    TfwStringField *EnvNombre = nullptr;
    TfwStringField *EnvDirec1 = nullptr;
    TfwStringField *EnvDirec2 = nullptr;
    TfwStringField *EnvPoblacion = nullptr;
    TfwStringField *EnvCPostal = nullptr;
    TfwStringField *EnvEstado = nullptr;
    TfwStringField *EnvPais = nullptr;
    TfwStringField *EnvResponsable = nullptr;
    TfwStringField *FormaPago = nullptr;
    TfwStringField *CtaPago = nullptr;
    TfwSmallintField *RegimenIVA = nullptr;
    TfwSmallintField *TipoFra = nullptr;
    TfwSmallintField *DiasAfacturar = nullptr;
    TfwBCDField *DtoCliente = nullptr;
    // A Smallint here, while the Fianza of a tariff and of a document line is a BCD value. Copying
    // one into the other would lose decimals or change the meaning.
    TfwSmallintField *Fianza = nullptr;
    TfwStringField *GrupoContable = nullptr;
    TfwStringField *Zona = nullptr;
    TfwStringField *ServidoPor = nullptr; // contracts
    TfwStringField *RecepcionadoPor = nullptr; // contracts
    TfwStringField *Almacen = nullptr;
    TfwStringField *Transportista = nullptr;
    TfwStringField *Moneda = nullptr;
    TfwFloatField *Cotizacion = nullptr;
    // Read this through AmountDecimals() rather than directly, since a null value means that the
    // company's decimals apply.
    TfwSmallintField *MonedaDecimales = nullptr;
    TfwStringField *NumPedido = nullptr; // contracts
    TfwStringField *Comentario = nullptr;
    TfwStringField *Portes = nullptr;
    TfwStringField *TransMatricula = nullptr;
    TfwStringField *TransNombre = nullptr;
    TfwStringField *TransNIF = nullptr;
    TfwStringField *TransTelefono = nullptr;
    TfwStringField *TransLocalizador = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaActualizado = nullptr;
    TfwSmallintField *Operador = nullptr;
    TfwStringField *LibreClave1 = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;

    // Fixed at construction with no setter, so the answer can't change during the component's
    // life. The line and service classes keep their own flag and offer no public accessor for it.
    bool IsContract() const { return m_contract; }
    // Decimals of the document's amounts (MonedaDecimales, the company's
    // when null).
    int AmountDecimals() const;

protected:
    // Protected, so a document header can only be created through a derived class, which decides
    // the kind.
    TdcALDocumentoCab(QObject *owner, bool contract)
        : TfwDataComponent(owner)
        , m_contract(contract)
    {
    }
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void Validate() override;
    bool NavigateRecord(int direction) override;

private:
    // Has no default value, so any constructor added later must set it.
    bool m_contract;
};

// A type of its own rather than a bare flag, which lets the service and period calculations demand
// a contract header at compile time.
class TdcALContratosCab : public TdcALDocumentoCab {
    Q_OBJECT
public:
    explicit TdcALContratosCab(QObject *owner)
        : TdcALDocumentoCab(owner, true)
    {
    }
};

class TdcALPresupuestosCab : public TdcALDocumentoCab {
    Q_OBJECT
public:
    explicit TdcALPresupuestosCab(QObject *owner)
        : TdcALDocumentoCab(owner, false)
    {
    }
};

// The line columns contracts and quotes share; the contract's own stay null
// on a quote line.
class TdcALDocumentoLin : public TfwDataComponent {
    Q_OBJECT
public:
    TfwStringField *Numero = nullptr;
    TfwIntegerField *Linea = nullptr;
    TfwStringField *Producto = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwStringField *Almacen = nullptr;
    TfwStringField *TipoIVA = nullptr;
    TfwStringField *GrupoContable = nullptr;
    TfwBCDField *Cantidad = nullptr;
    TfwBCDField *CantAFacturar = nullptr;
    TfwStringField *Tarifa = nullptr;
    TfwSmallintField *TarifaPeriodo = nullptr;
    TfwBCDField *Precio = nullptr;
    TfwBCDField *DtoLinea1 = nullptr;
    TfwBCDField *DtoLinea2 = nullptr;
    TfwBCDField *DtoCliente = nullptr;
    TfwIntegerField *Minimo = nullptr;
    TfwSmallintField *PeriodoMinimo = nullptr;
    TfwBCDField *Fianza = nullptr;
    TfwBCDField *PorcSeguro = nullptr;
    // By the rule of RentalInsurancePrice, a Precio of 45.50 with a PorcSeguro of 2.5 gives 45.50
    // x 2.5 / 100 = 1.1375. Four decimals matter once this is multiplied: 100 units come to
    // 113.75, while a price cut to 1.14 would give 114.00.
    TfwBCDField *CALPrecioSeguro = nullptr;
    TfwBCDField *IVA = nullptr;
    TfwBCDField *RE = nullptr;
    TfwBCDField *CALImporteAlquilerAcumulado = nullptr; // contracts
    TfwBCDField *CALImporteAlquilerPdte = nullptr; // contracts
    TfwStringField *CALContadores = nullptr; // contracts
    TfwBCDField *CantidadARealquilar = nullptr; // contracts
    TfwBCDField *Imdemnizacion = nullptr; // contracts
    TfwStringField *ObservacionesRecepcion = nullptr; // contracts
    TfwDateTimeField *Actualizado = nullptr;
    TfwSmallintField *Operador = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwMemoField *Memo = nullptr;

protected:
    TdcALDocumentoLin(QObject *owner, bool contract)
        : TfwDataComponent(owner)
        , m_contract(contract)
    {
    }
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void Validate() override;
    void DataCalcFields() override;

private:
    bool m_contract;
    // Both helpers start null, and the class declares no destructor that would delete them.
    // Whatever is assigned here needs another owner, such as a parent object.
    TkvGetTotalAlquileresLinea *m_total = nullptr;
    TkvGetAlquilerPdteLinea *m_pending = nullptr;
};

class TdcALContratosLin : public TdcALDocumentoLin {
    Q_OBJECT
public:
    explicit TdcALContratosLin(QObject *owner)
        : TdcALDocumentoLin(owner, true)
    {
    }
};

class TdcALPresupuestosLin : public TdcALDocumentoLin {
    Q_OBJECT
public:
    explicit TdcALPresupuestosLin(QObject *owner)
        : TdcALDocumentoLin(owner, false)
    {
    }
};

// Meter rows exist for contract lines only, so there is no shared base or contract flag. Numero
// and Linea have the same types as on the line they refer to.
class TdcALContratosLinContadores : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcALContratosLinContadores(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Numero = nullptr;
    TfwIntegerField *Linea = nullptr;
    TfwStringField *CodContador = nullptr;
    TfwFloatField *ContSalida = nullptr;
    TfwFloatField *ContEntrada = nullptr;
    TfwSmallintField *Tipo = nullptr;
    TfwBCDField *CantAFacturar = nullptr;
    TfwFloatField *CantIncluida = nullptr;
    TfwFloatField *FrarPorTramosDe = nullptr;
    TfwStringField *CodProducto = nullptr;
    TfwBCDField *Importe = nullptr;
    TfwStringField *Comentario = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

// The service columns contracts and quotes share.
class TdcALDocumentoServicios : public TfwDataComponent {
    Q_OBJECT
public:
    TfwStringField *Numero = nullptr;
    TfwIntegerField *Linea = nullptr;
    TfwDateTimeField *Fecha = nullptr; // contracts
    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwFloatField *Cantidad = nullptr;
    // This quantity, not Cantidad, drives Importe. With Cantidad 10, CantidadAFacturar 4, Precio
    // 25 and no discounts, the amount is 100 and not 250.
    TfwFloatField *CantidadAFacturar = nullptr;
    TfwBCDField *Precio = nullptr;
    // The service discounts are Float fields, whereas those of document lines and rental periods
    // are BCD.
    TfwFloatField *Dto1 = nullptr;
    TfwFloatField *Dto2 = nullptr;
    TfwBCDField *Importe = nullptr;
    TfwBCDField *Coste = nullptr;
    TfwStringField *GrupoContable = nullptr;
    TfwStringField *TipoIVA = nullptr;
    TfwBCDField *IVA = nullptr;
    TfwBCDField *RE = nullptr;
    TfwStringField *Albaran = nullptr; // contracts
    TfwIntegerField *AlbaranLinea = nullptr; // contracts
    TfwStringField *Comentario = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwDateTimeField *Actualizado = nullptr;
    TfwSmallintField *Operador = nullptr;

protected:
    TdcALDocumentoServicios(QObject *owner, bool contract)
        : TfwDataComponent(owner)
        , m_contract(contract)
    {
    }
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void Validate() override;
    // Importe from price, quantity to invoice and discounts, in the
    // header's decimals; nothing without a header.
    void calcImporte(const TdcALDocumentoCab *header);

private:
    bool m_contract;
};

class TdcALContratoServicios : public TdcALDocumentoServicios {
    Q_OBJECT
public:
    explicit TdcALContratoServicios(QObject *owner)
        : TdcALDocumentoServicios(owner, true)
    {
    }
    // Narrows the protected calcImporte to a contract header, so passing a quote's header doesn't
    // compile. A null header leaves Importe as it was, so call this again once the header is
    // there.
    void CalcImporte(const TdcALContratosCab *header) { calcImporte(header); }
};

class TdcALPresupuestosServicios : public TdcALDocumentoServicios {
    Q_OBJECT
public:
    explicit TdcALPresupuestosServicios(QObject *owner)
        : TdcALDocumentoServicios(owner, false)
    {
    }
    // The same narrowing for quotes, with the same effect when the header is null.
    void CalcImporte(const TdcALPresupuestosCab *header) { calcImporte(header); }
};

class TdcALContratosAlquileres : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcALContratosAlquileres(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Numero = nullptr;
    TfwIntegerField *Linea = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwSmallintField *Cierre = nullptr;
    TfwBCDField *Cantidad = nullptr;
    TfwBCDField *Precio = nullptr;
    TfwBCDField *DtoLinea1 = nullptr;
    TfwBCDField *DtoLinea2 = nullptr;
    TfwBCDField *DtoCliente = nullptr;
    // Separate from Cantidad, so insurance can cover a different number of units. It is also the
    // divisor in PrecioSeguroUnidad: an ImporteSeguro of 30 over 4 units gives 7.50, and 0 units
    // give 0 instead of a division by zero.
    TfwBCDField *CantidadSeguro = nullptr;
    TfwBCDField *PorcSeguro = nullptr;
    TfwBCDField *ImporteSeguro = nullptr;
    TfwBCDField *ImporteAlquiler = nullptr;
    TfwBCDField *ImporteCalculado = nullptr;
    // Not among the amounts CalcImportes works out, so it can differ from ImporteCalculado and has
    // to be set separately.
    TfwBCDField *Importe = nullptr;
    TfwStringField *Albaran = nullptr;
    TfwIntegerField *AlbaranLinea = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *Actualizado = nullptr;
    TfwSmallintField *Operador = nullptr;

    // ImporteAlquiler, ImporteSeguro and ImporteCalculado of the current
    // row in the header's decimals; nothing without a header.
    void CalcImportes(const TdcALContratosCab *header);
    // ImporteSeguro / CantidadSeguro; 0 when CantidadSeguro is 0.
    Currency PrecioSeguroUnidad() const;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void Validate() override;
};

// The amounts of one calculated rental period.
struct TRentalPeriodAmounts {
    Currency ImporteAlquiler;
    Currency ImporteSeguro;
    Currency ImporteCalculado;
};
// The four amounts in the middle share the type Currency, so swapping two of them compiles without
// a warning; check the order at each call. Decimals come first because they normally follow from
// the contract header.
TRentalPeriodAmounts RentalPeriodAmounts(int decimals, Currency precio, Currency cantidad, Currency cantidadSeguro,
    Currency porcSeguro, const QList<Currency> &discounts);
// The insurance price of a line: price x percentage / 100, 4 decimals.
Currency RentalInsurancePrice(Currency precio, Currency porcSeguro);

// The holiday calendar of the personnel area as the rental area reads and
// edits it.
class TdcRHCalendarioFiestas : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcRHCalendarioFiestas(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwIntegerField *Contador = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwSmallintField *Tipo = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

// RegisterArea registers this class under its name as a string, and other windows look it up by
// that text. Renaming the class means changing the string too.
class TluALTarifasCategorias : public TfwLookUpOf<TdcALTarifasCategorias> {
    Q_OBJECT
public:
    // Only the static meta-object is registered, and Qt can construct an object from that only
    // through a constructor marked Q_INVOKABLE. Without the mark, QMetaObject::newInstance would
    // return null.
    Q_INVOKABLE explicit TluALTarifasCategorias(QObject *owner = nullptr);
};

} // namespace talvo::rental
