/*
 * Gives the deposit's tables their component classes, on two shared bases that add free fields and
 * a two-user stamp. Code outside reads and writes a record through the public field pointers,
 * which are null until the component has run its DefineFields. Child tables repeat the container's
 * Numero, or the tariff's Codigo, as the first part of their key, and this is what ties the rows
 * together. The enumerations name the numbers kept in the smallint fields, and the lookups serve
 * fields in which a tariff or location is chosen.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwLookUpDeclaration.h"

// The container deposit: containers of customer goods kept under customs
// control, each a numbered file whose dated movements keep its stock, with
// its inspections, irregularities and billing lines; the tariff headings,
// the storage tariffs and their priced lines and the locations of each zone.
namespace talvo::customs {

// State of a container, held in TdcGDAContenedores::Estado. New records start at kGDAReserva and
// the field is closed to the user, so moving on is up to code.
enum TGDAEstado : int { kGDAReserva = 0, kGDAEnDeposito = 1, kGDAFinalizado = 2 };
enum TGDAOrigen : int { kGDAExtraComunitario = 0, kGDACEE = 1 };
// Belongs to the container's Situacion. Movements have a field of the same name, but it is defined
// without these texts.
enum TGDASituacion : int { kGDAPdteRevisar = 0, kGDACuarentena = 1, kGDARevisado = 2 };
// Direction of a movement; the user cannot change it on the record.
enum TGDATipo : int { kGDAEntrada = 0, kGDASalida = 1 };
enum TGDAOrigenDestino : int { kGDAPropietario = 0, kGDARPA = 1, kGDADestinatario = 2, kGDATraspaso = 3 };
// Reason for a charge, shared by tariff lines and billing lines. kGDAMotivoDeposito is the one
// value with a rule here: such a billing line needs its period filled in.
enum TGDAMotivo : int {
    kGDAMotivoEntrada = 0,
    kGDAMotivoDeposito = 1,
    kGDAMotivoSalida = 2,
    kGDAMotivoEntradaRPA = 3,
    kGDAMotivoSalidaRPA = 4,
    kGDAMotivoInspeccion = 5,
    kGDAMotivoTraspaso = 6,
    kGDAMotivoOtros = 7,
};
// The basis on which a charge is worked out. It is stored in both tariff and billing lines, so
// existing values must keep their numbers.
enum TGDACalculo : int { kGDAPorMovimiento = 0, kGDAPorBulto = 1, kGDAPorBultoYDia = 2, kGDACalculoOtros = 3 };
// Storage condition. Because 0 is the normal zone, "no zone chosen" has to be null and not 0: the
// location lookup lists every zone for null and just the normal one for 0.
enum TGDAZona : int { kGDANormal = 0, kGDARefrigerado = 1, kGDATempControlada = 2 };

// The enumerations' texts, item i for value i.
QStringList GDAEstadoTexts(); // "Reserva", "En Deposito", "Finalizado"
QStringList GDAOrigenTexts(); // "Extra Comunitario", "CEE"
QStringList GDASituacionTexts(); // "Pdte. Revisar", "Cuarentena", "Revisado"
QStringList GDAEstadoDocumentacionTexts(); // "No Recibida", "Recibida"
QStringList GDATipoTexts(); // "Entrada", "Salida"
QStringList GDAOrigenDestinoTexts(); // "Propietario", "RPA", "Destinatario", "Traspaso"
QStringList GDAMotivoTexts(); // "Entrada" .. "Otros"
QStringList GDACalculoTexts(); // "por Movimiento" .. "Otros"
QStringList GDAZonaTexts(); // "Normal", "Refrigerado", "Temp. Controlada"
QString GDANotFilledText(); // "No puede quedarse sin rellenar."

// The tables that carry the user's free fields.
class TdcGDAWithFreeFields : public TfwDataComponent {
    Q_OBJECT
public:
    using TfwDataComponent::TfwDataComponent;

    // Null until AddFreeFields has run. The initializers here run after the base constructor, and
    // a virtual call made from that constructor would not reach the derived class, so fields can
    // be defined only once the object is complete.
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwStringField *LibreTexto3 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;

protected:
    // To be called from DefineFields of the derived class; the argument replaces a label, not a
    // field name.
    void AddFreeFields(const char *numericLabel = "Libre Numérico 1");
};

// The tables stamped with the creating and the last changing user.
class TdcGDAStamped : public TdcGDAWithFreeFields {
    Q_OBJECT
public:
    using TdcGDAWithFreeFields::TdcGDAWithFreeFields;

    // Filled through the stamp and not editable by the user. These names also appear as text in
    // SetStamp and AddStampFields.
    TfwDateTimeField *FechaCreado = nullptr;
    TfwSmallintField *OperadorCreado = nullptr;
    TfwDateTimeField *FechaModificado = nullptr;
    TfwSmallintField *OperadorModificado = nullptr;

protected:
    // Call it from GetParams. The base does not do so itself, so a new derived class that forgets
    // it gets no stamp.
    void SetStamp(TfwDCParams &params) const;
    void AddStampFields(const char *modifiedLabel = "Fecha Modificado");
};

// The head record of the deposit. Its goods fields are mostly optional, while the movements
// require the actual product, packages and quantities.
class TdcGDAContenedores : public TdcGDAStamped {
    Q_OBJECT
public:
    explicit TdcGDAContenedores(QObject *owner)
        : TdcGDAStamped(owner)
    {
    }

    // The whole key, and the value that movements, billing lines, inspections and irregularities
    // repeat. It is open to the user only during the insert.
    TfwIntegerField *Numero = nullptr;
    TfwStringField *Matricula = nullptr;
    TfwSmallintField *Origen = nullptr;
    TfwStringField *DVD = nullptr;
    TfwStringField *NumeroReserva = nullptr;
    TfwIntegerField *Cliente = nullptr;
    TfwStringField *ClienteNombre = nullptr;
    // Holds a TGDAEstado value; set by code, not by the user.
    TfwSmallintField *Estado = nullptr;
    TfwSmallintField *Situacion = nullptr;
    TfwDateTimeField *FechaLlegadaPrevista = nullptr;
    TfwSmallintField *EstadoDocumentacion = nullptr;
    TfwStringField *PartidaArencelaria = nullptr;
    TfwStringField *PartidaArencelariaNombre = nullptr;
    TfwStringField *Producto = nullptr;
    TfwStringField *ProductoNombre = nullptr;
    TfwFloatField *Bultos = nullptr;
    TfwStringField *Envase = nullptr;
    TfwFloatField *Unidades = nullptr;
    TfwFloatField *Cantidad = nullptr;
    TfwFloatField *CantidadBruta = nullptr;
    TfwBCDField *Valor = nullptr;
    TfwSmallintField *Zona = nullptr;
    TfwStringField *ProcedenciaNombre = nullptr;
    TfwStringField *ProcedenciaDireccion = nullptr;
    TfwStringField *ProcedenciaDireccion2 = nullptr;
    TfwStringField *ProcedenciaPoblacion = nullptr;
    TfwStringField *ProcedenciaCP = nullptr;
    TfwStringField *ProcedenciaEstado = nullptr;
    TfwStringField *ProcedenciaPais = nullptr;
    TfwStringField *ProcedenciaResponsable = nullptr;
    TfwStringField *ProcedenciaTelefono = nullptr;
    TfwStringField *ProcedenciaReferencia = nullptr;
    // Required: the code of a tariff, chosen through TluGDATarifas.
    TfwStringField *Tarifa = nullptr;
    TfwStringField *Comentario = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    // First, prior, next and last container in number order.
    bool NavigateRecord(int direction) override;
};

// Entries and exits of goods for one container, each with its own line number. Goods, carrier,
// addressee and the other side of a transfer share one record, so which fields matter depends on
// the movement.
class TdcGDAMovimientos : public TdcGDAStamped {
    Q_OBJECT
public:
    explicit TdcGDAMovimientos(QObject *owner)
        : TdcGDAStamped(owner)
    {
    }

    TfwIntegerField *Numero = nullptr;
    // Numbered within the container and not editable, so the code that adds a movement must assign
    // it.
    TfwIntegerField *Linea = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwSmallintField *Tipo = nullptr;
    TfwSmallintField *OrigenDestino = nullptr;
    TfwStringField *Producto = nullptr;
    TfwStringField *ProductoNombre = nullptr;
    TfwStringField *PartidaArencelaria = nullptr;
    TfwStringField *PartidaArencelariaNombre = nullptr;
    TfwStringField *DVDSalida = nullptr;
    TfwFloatField *Bultos = nullptr;
    TfwStringField *Envase = nullptr;
    TfwFloatField *Unidades = nullptr;
    TfwFloatField *Cantidad = nullptr;
    TfwFloatField *CantidadBruta = nullptr;
    TfwBCDField *Valor = nullptr;
    TfwStringField *Almacen = nullptr;
    TfwSmallintField *Zona = nullptr;
    // A location code that is unique only together with Zona. Its list is filtered by that field,
    // so the zone should be chosen first.
    TfwStringField *Ubicacion = nullptr;
    TfwDateTimeField *FechaSolicitudAutorizacion = nullptr;
    TfwDateTimeField *FechaAutorizado = nullptr;
    TfwStringField *SReferencia = nullptr;
    TfwStringField *Transportista = nullptr;
    TfwStringField *Matricula = nullptr;
    TfwStringField *Conductor = nullptr;
    TfwStringField *ConductorNIF = nullptr;
    TfwStringField *Precintos = nullptr;
    TfwStringField *Operarios = nullptr;
    TfwIntegerField *OperarioControl = nullptr;
    TfwIntegerField *DestinatarioCodigo = nullptr;
    TfwStringField *DestinatarioNombre = nullptr;
    TfwStringField *DestinatarioDireccion = nullptr;
    TfwStringField *DestinatarioDireccion2 = nullptr;
    TfwStringField *DestinatarioPoblacion = nullptr;
    TfwStringField *DestinatarioCP = nullptr;
    TfwStringField *DestinatarioEstado = nullptr;
    TfwStringField *DestinatarioPais = nullptr;
    TfwStringField *DestinatarioResponsable = nullptr;
    TfwStringField *DestinatarioTelefono = nullptr;
    TfwStringField *DestinatarioReferencia = nullptr;
    TfwStringField *CMR = nullptr;
    TfwSmallintField *Situacion = nullptr;
    TfwStringField *Comentario = nullptr;
    // 0 for "No", 1 for "Si". It starts at 0 and is closed to the user, so code has to mark a
    // movement as billed.
    TfwSmallintField *Facturado = nullptr;
    TfwStringField *RPAOperacion = nullptr;
    TfwStringField *RPAResultado = nullptr;
    TfwStringField *RPAMerma = nullptr;
    TfwStringField *RPADuracionPrevista = nullptr;
    TfwIntegerField *RPALineaSalida = nullptr;
    TfwStringField *AlmacenOrigenDestino = nullptr;
    TfwSmallintField *AlmacenOrigenDestinoZona = nullptr;
    // Takes its filter from AlmacenOrigenDestinoZona, not from Zona.
    TfwStringField *AlmacenOrigenDestinoUbicacion = nullptr;
    TfwIntegerField *TraspasoVinculado = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

// Charges made against a container. It derives directly from TfwDataComponent, so it has neither
// free fields nor the two-user stamp and declares its three stamp fields itself.
class TdcGDAFacturacion : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcGDAFacturacion(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwIntegerField *Numero = nullptr;
    TfwIntegerField *Linea = nullptr;
    // The movement the charge refers to; 0 in a new line.
    TfwIntegerField *LineaMovimiento = nullptr;
    TfwStringField *Producto = nullptr;
    TfwStringField *ProductoNombre = nullptr;
    TfwStringField *Tarifa = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    // Start of the storage period, with HastaFechaDeposito as its end. Both may be empty unless
    // Motivo is kGDAMotivoDeposito.
    TfwDateTimeField *DesdeFechaDeposito = nullptr;
    TfwDateTimeField *HastaFechaDeposito = nullptr;
    TfwSmallintField *Calculo = nullptr;
    TfwSmallintField *Motivo = nullptr;
    TfwStringField *Envase = nullptr;
    TfwSmallintField *Zona = nullptr;
    // A field of its own; Validate does not compare it with the two period dates.
    TfwFloatField *Dias = nullptr;
    TfwFloatField *Bultos = nullptr;
    TfwFloatField *Unidades = nullptr;
    TfwFloatField *Cantidad = nullptr;
    TfwFloatField *Precio = nullptr;
    TfwBCDField *Importe = nullptr;
    TfwStringField *Almacen = nullptr;
    TfwStringField *Albaran = nullptr;
    TfwIntegerField *AlbaranLinea = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaModificado = nullptr;
    TfwSmallintField *Operador = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    // A storage line ("Deposito") needs both ends of its period.
    void Validate() override;
};

// Inspections of a container, told apart by date and time because there is no line number.
class TdcGDAInspecciones : public TdcGDAStamped {
    Q_OBJECT
public:
    explicit TdcGDAInspecciones(QObject *owner)
        : TdcGDAStamped(owner)
    {
    }

    TfwIntegerField *Numero = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwStringField *IDAgente = nullptr;
    TfwStringField *NombreAgente = nullptr;
    TfwFloatField *Cant = nullptr;
    TfwStringField *Comentario = nullptr;
    // Works as in movements, and is also marked required, so the default 0 is needed.
    TfwSmallintField *Facturado = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

// Incidents recorded for a container. New records get no defaults of their own here.
class TdcGDAIrregularidades : public TdcGDAStamped {
    Q_OBJECT
public:
    explicit TdcGDAIrregularidades(QObject *owner)
        : TdcGDAStamped(owner)
    {
    }

    TfwIntegerField *Numero = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwStringField *Operacion = nullptr;
    TfwStringField *Incidencia = nullptr;
    TfwStringField *Causa = nullptr;
    TfwStringField *AccionesARealizar = nullptr;
    TfwStringField *Comentario = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// The tariff headings that containers and movements refer to by code. It has the free fields but a
// single-user stamp, hence the base without TdcGDAStamped.
class TdcGDAPartidasArencelarias : public TdcGDAWithFreeFields {
    Q_OBJECT
public:
    explicit TdcGDAPartidasArencelarias(QObject *owner)
        : TdcGDAWithFreeFields(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaModificado = nullptr;
    TfwSmallintField *Operador = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    bool NavigateRecord(int direction) override;
};

// Head of a storage tariff; containers refer to it by Codigo.
class TdcGDATarifas : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcGDATarifas(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwSmallintField *Operador = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaModificado = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    bool NavigateRecord(int direction) override;
};

// Priced lines of a tariff. One line covers one reason and way of calculation and holds a price
// for each zone, so a charge needs the right line first and then PrecioZona.
class TdcGDATarifasLin : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcGDATarifasLin(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwIntegerField *Linea = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwSmallintField *Motivo = nullptr;
    TfwSmallintField *Calculo = nullptr;
    // Also the price used for a zone number that PrecioZona does not know.
    TfwFloatField *PrecioNormal = nullptr;
    TfwFloatField *PrecioRefrigerado = nullptr;
    TfwFloatField *PrecioTempControlada = nullptr;

    // The price of the current line for goods kept in `zona` (an unknown
    // zone, like an inspection, takes the normal price).
    double PrecioZona(int zona) const;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// Storage places by zone. Finding one row takes both Zona and Codigo.
class TdcGDAUbicaciones : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcGDAUbicaciones(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwSmallintField *Zona = nullptr;
    TfwStringField *Codigo = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwSmallintField *Operador = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaModificado = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// Every tariff of the company in code order.
class TluGDATarifas : public TfwLookUpOf<TdcGDATarifas> {
    Q_OBJECT
public:
    // Q_INVOKABLE lets the constructor be called through the meta object. Field definitions pass
    // the lookup as `staticMetaObject`, and QMetaObject::newInstance can create only classes whose
    // constructor is marked this way.
    Q_INVOKABLE explicit TluGDATarifas(QObject *owner = nullptr);
};

// The locations of the zone the editing control gives (the field named in
// the location field's key fields), or every location without one; in code
// order.
class TluGDAUbicaciones : public TfwLookUpOf<TdcGDAUbicaciones> {
    Q_OBJECT
public:
    // Invokable for the same reason as in TluGDATarifas.
    Q_INVOKABLE explicit TluGDAUbicaciones(QObject *owner = nullptr);
    // Selects anew at each call from the zone the control gives at that moment, so a changed zone
    // takes effect the next time the list is opened.
    bool OpenList() override;
};

} // namespace talvo::customs
