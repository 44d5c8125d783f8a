#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwLookUpDeclaration.h"
#include "framework/data/fwLookUpList.h"
#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"

// The workshop's tables: the documents of three classes in one header and
// one line table (appointments, quotes, work orders), the loadings of stock
// into product lines, the delivery notes a work order was closed into, the
// operators' punches, and the masters (vehicle or machine files, their types
// and situations, brands, operators, advisers, work-order types, the
// operation catalogue with its types and tariffs, task types) with their
// lookups and the wording that names the object under repair.
namespace talvo {
class TfwConnection;
class TfwQuery;
struct TkvRegistroEmpresa;
namespace hr {
class TqpGetEmpleaoAlias;
}
namespace sales {
class TdcAlbaranesVentasCab;
}
} // namespace talvo

namespace talvo::workorders {

// Document classes (OTOrdenCab.Clase) and line kinds (OTOrdenLin.TipoLinea).
enum TOTClase : qint16 { otcCita = 0, otcPresupuesto = 1, otcOrden = 2 };
enum TOTTipoLinea : qint16 { otlOperacion = 0, otlProducto = 1 };

// The texts of the enumerations the workshop's columns share.
QStringList OTClaseTexts();
// The states of a class: 0 appointment, 1 quote, 2 work order; empty for
// any other.
QStringList OTEstadoTexts(int clase);
QStringList OTEntregadoTexts();

// ---- The wording of the object under repair

// What the workshop calls the object under repair and its identifiers, from
// the company parameters OTTipo (0 machines, 1 vehicles) and OTClave (1 code,
// 2 frame number, 3 registration number; 0 already reads as 2 for vehicles
// and as 1 otherwise when the company is loaded).
QString WorkshopCaption(const TkvRegistroEmpresa &company);
QString WorkshopLabelIdentifier(const TkvRegistroEmpresa &company);
QString WorkshopLabelSecondIdentifier(const TkvRegistroEmpresa &company);
QString WorkshopLabelCounter(const TkvRegistroEmpresa &company);
QString WorkshopLabelFirstDate(const TkvRegistroEmpresa &company);
QString WorkshopLabelType(const TkvRegistroEmpresa &company);
QString WorkshopLabelSituation(const TkvRegistroEmpresa &company);
QString WorkshopLabelDescription(const TkvRegistroEmpresa &company);

// The time of day of `at` as hours x 100 + minutes (the hour fields' value).
int HourValueOf(const QTime &at);

// Moves over `dc` in the order of its key field `key` compared as text (0
// first, 1 prior, 2 next, 3 last), within `fixed` values of the key fields
// before it; selects the key found and is false, staying, without one.
bool NavigateByKeyText(TfwDataComponent &dc, dataset::Field *key, int direction, const QVariantList &fixed = {});
// The alias of an employee (empty for 0), through the query `alias` made on
// `dc`'s connection at first use.
QString WorkshopEmployeeAlias(hr::TqpGetEmpleaoAlias *&alias, TfwDataComponent &dc, int employee);

// ---- Documents

// A document's header (OTOrdenCab).
class TdcOTOrdenCab : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcOTOrdenCab(QObject *owner);

    // The class new rows take and navigation keeps to; 0 until SetClass.
    quint8 ActiveClass = 0;
    // Sets the active class and what depends on it: the number's label and
    // window, the customer's range, format and window, the state texts.
    void SetClass(int clase);
    // The range VenCliente accepts (for appointments and quotes none: both 0).
    qint64 VenClienteMinValue = 0;
    qint64 VenClienteMaxValue = 2147483647;

    TfwSmallintField *Clase = nullptr;
    TfwStringField *Numero = nullptr;
    TfwSmallintField *Serie = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwSmallintField *Hora = nullptr;
    TfwSmallintField *Estado = nullptr;
    TfwSmallintField *Entregado = nullptr;
    TfwSmallintField *Conforme = nullptr;
    TfwStringField *Centro = nullptr;
    TfwStringField *TipoOT = nullptr;
    TfwStringField *Expediente = nullptr;
    TfwStringField *TipoExpediente = nullptr;
    TfwStringField *SituacionExpedienteInicio = nullptr;
    TfwStringField *SituacionExpedienteFinal = nullptr;
    TfwStringField *Matricula = nullptr;
    TfwStringField *Marca = nullptr;
    TfwStringField *CodigoModelo = nullptr;
    TfwStringField *Modelo = nullptr;
    TfwStringField *Version = nullptr;
    TfwStringField *Color = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwDateTimeField *FechaFinGarantia = nullptr;
    TfwSmallintField *EnGarantia = nullptr;
    TfwSmallintField *NivelUrgencia = nullptr;
    TfwDateTimeField *FechaPrevista = nullptr;
    TfwSmallintField *HoraPrevista = nullptr;
    TfwDateTimeField *FechaEntrega = nullptr;
    TfwSmallintField *HoraEntrega = nullptr;
    TfwStringField *OTDestino = nullptr;
    TfwStringField *OTPrevista = nullptr;
    TfwStringField *OTPresupuesto = nullptr;
    TfwDateTimeField *FechaImpresion = nullptr;
    TfwStringField *SiniestroCia = nullptr;
    TfwStringField *SiniestroExpediente = nullptr;
    TfwStringField *SiniestroComentario = nullptr;
    TfwIntegerField *OperarioAsignado = nullptr;
    TfwStringField *RequerimientosCliente = nullptr;
    TfwStringField *TrabajosRealizados = nullptr;
    TfwStringField *TrabajosPendientes = nullptr;
    TfwIntegerField *KM = nullptr;
    TfwSmallintField *NivelDeposito = nullptr;
    TfwIntegerField *ClienteGarantia = nullptr;
    TfwIntegerField *ProveedorGarantia = nullptr;
    TfwIntegerField *CodigoClienteInterno = nullptr;
    TfwBCDField *PrecioManodeObraGarantia = nullptr;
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
    TfwStringField *EMail = nullptr;
    TfwStringField *SuReferencia = nullptr;
    TfwStringField *Proyecto = nullptr;
    TfwIntegerField *FraCliente = nullptr;
    TfwStringField *TraCodigo = nullptr;
    TfwStringField *TraNombre = nullptr;
    TfwStringField *TraDirec1 = nullptr;
    TfwStringField *TraDirec2 = nullptr;
    TfwStringField *TraPoblacion = nullptr;
    TfwStringField *TraCPostal = nullptr;
    TfwStringField *TraEstado = nullptr;
    TfwStringField *TraPais = nullptr;
    TfwStringField *TraResponsable = nullptr;
    TfwStringField *TraTelefono = nullptr;
    TfwStringField *FormaPago = nullptr;
    TfwStringField *CtaPago = nullptr;
    TfwSmallintField *RegimenIVA = nullptr;
    TfwStringField *Tarifa = nullptr;
    TfwBCDField *DtoCliente = nullptr;
    TfwStringField *GrupoContable = nullptr;
    TfwStringField *GrupoContableExpediente = nullptr;
    TfwSmallintField *TipoFra = nullptr;
    TfwSmallintField *AgrupaAlbaranes = nullptr;
    TfwIntegerField *Asesor = nullptr;
    TfwStringField *Zona = nullptr;
    TfwStringField *Almacen = nullptr;
    TfwStringField *Moneda = nullptr;
    TfwFloatField *Cotizacion = nullptr;
    TfwSmallintField *MonedaDecimales = nullptr;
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
    dataset::Field *CALMensajeAviso = nullptr;

    // Moves within the active class in the order of Numero compared as
    // text (0 first, 1 prior, 2 next, 3 last); false, staying, when none.
    bool NavigateRecord(int direction) override;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void DataCalcFields() override;
    void Validate() override;
};

// A document's line (OTOrdenLin): an operation or a product.
class TdcOTOrdenLin : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcOTOrdenLin(QObject *owner);
    ~TdcOTOrdenLin() override;

    TfwSmallintField *Clase = nullptr;
    TfwStringField *Numero = nullptr;
    TfwSmallintField *TipoLinea = nullptr;
    TfwIntegerField *Linea = nullptr;
    TfwIntegerField *Tarea = nullptr;
    TfwStringField *Codigo = nullptr;
    TfwStringField *TipoOperacion = nullptr;
    TfwStringField *TipoTarea = nullptr;
    TfwSmallintField *Facturacion = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwStringField *Atributo1 = nullptr;
    TfwStringField *Atributo2 = nullptr;
    TfwStringField *Atributo3 = nullptr;
    TfwStringField *Atributo4 = nullptr;
    TfwStringField *UnidadMedida = nullptr;
    TfwStringField *Almacen = nullptr;
    TfwStringField *TipoIVA = nullptr;
    TfwStringField *GrupoContable = nullptr;
    TfwBCDField *Unidades = nullptr;
    TfwBCDField *Cantidad = nullptr;
    TfwBCDField *UnidadesACargar = nullptr;
    TfwBCDField *CantidadACargar = nullptr;
    TfwBCDField *CantAFacturar = nullptr;
    TfwIntegerField *ClienteAFacturar = nullptr;
    TfwBCDField *PrecioVenta = nullptr;
    TfwBCDField *DtoLinea1 = nullptr;
    TfwBCDField *DtoLinea2 = nullptr;
    TfwBCDField *DtoCantidad = nullptr;
    TfwBCDField *DtoCliente = nullptr;
    TfwBCDField *PrecioCosteDL = nullptr;
    TfwBCDField *PrecioCosteManualDL = nullptr;
    TfwBCDField *Importe = nullptr;
    TfwBCDField *ImporteCoste = nullptr;
    TfwBCDField *IVA = nullptr;
    TfwBCDField *RE = nullptr;
    TfwBCDField *IPV = nullptr;
    TfwBCDField *CantPorUnidadMedida = nullptr;
    TfwFloatField *CantPorEnvase = nullptr;
    TfwDateTimeField *FechaInicioOperacion = nullptr;
    TfwDateTimeField *FechaFinOperacion = nullptr;
    TfwIntegerField *Operario = nullptr;
    TfwStringField *PresupuestoCompra = nullptr;
    TfwStringField *PedidoCompra = nullptr;
    TfwStringField *AlbaranVenta = nullptr;
    TfwIntegerField *AlbaranVentaLin = nullptr;
    TfwSmallintField *DimVariantes = nullptr;
    TfwStringField *LibreClave1 = nullptr;
    TfwStringField *LibreClave2 = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaActualizado = nullptr;
    TfwSmallintField *Operador = nullptr;
    // Filled by the product-lines window.
    dataset::Field *CALUnidadesCargadas = nullptr;
    dataset::Field *CALUnidadesPendientes = nullptr;
    dataset::Field *CALCantCargada = nullptr;
    dataset::Field *CALCantPendiente = nullptr;
    dataset::Field *CALNombreOperario = nullptr;

    // Importe (CantAFacturar x PrecioVenta through the discount chain) and
    // ImporteCoste (Cantidad x both costs), rounded to the header's
    // MonedaDecimales; nothing without a header.
    void CalculateAmounts(const TdcOTOrdenCab *header);
    // The line's quantity in stock units.
    Currency StockQuantity() const;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void DataCalcFields() override;

private:
    hr::TqpGetEmpleaoAlias *m_alias = nullptr;
};

// A loading of stock into a product line (OTOrdenLinProductos); its stock
// movement is the database's (a trigger on the table).
class TdcOTOrdenLinProductos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcOTOrdenLinProductos(QObject *owner);

    TfwSmallintField *Clase = nullptr;
    TfwStringField *Numero = nullptr;
    TfwSmallintField *TipoLinea = nullptr;
    TfwIntegerField *Linea = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwStringField *Almacen = nullptr;
    TfwStringField *NumeroSerie = nullptr;
    TfwDateTimeField *FechaCaducidad = nullptr;
    TfwFloatField *Unidades = nullptr;
    TfwFloatField *Cantidad = nullptr;
    TfwFloatField *CantPorEnvase = nullptr;
    TfwFloatField *Envases = nullptr;
    TfwBCDField *PrecioCosteDL = nullptr;
    TfwBCDField *PrecioCosteManualDL = nullptr;
    TfwBCDField *ImporteCoste = nullptr;
    TfwStringField *AlbaranCompra = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaActualizado = nullptr;
    TfwSmallintField *Operador = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void DataBeforePost() override;
};

// The sales delivery notes a work order was closed into (OTOrdenAlbaranes).
class TdcOTOrdenAlbaranes : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcOTOrdenAlbaranes(QObject *owner);

    // The delivery note's customer and state are read only while on.
    bool LookupNotes = false;

    TfwSmallintField *Clase = nullptr;
    TfwStringField *Numero = nullptr;
    TfwStringField *Albaran = nullptr;
    dataset::Field *CALCliente = nullptr;
    dataset::Field *CALEstado = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataCalcFields() override;

private:
    sales::TdcAlbaranesVentasCab *m_notes = nullptr;
};

// An operator's punch (OTMarcajes) on a work order, a production order or a
// project; open while FechaFin is Null.
class TdcOTMarcajes : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcOTMarcajes(QObject *owner);

    TfwIntegerField *Operario = nullptr;
    TfwStringField *NombreOperario = nullptr;
    TfwDateTimeField *FechaInicio = nullptr;
    TfwDateTimeField *FechaFin = nullptr;
    TfwStringField *OT = nullptr;
    TfwStringField *OP = nullptr;
    TfwStringField *Proyecto = nullptr;
    TfwIntegerField *Tarea = nullptr;
    TfwStringField *TipoTarea = nullptr;
    TfwStringField *DescripcionTarea = nullptr;
    TfwStringField *Operacion = nullptr;
    TfwStringField *TipoOperacion = nullptr;
    TfwBCDField *Horas = nullptr;
    TfwSmallintField *Modo = nullptr;
    TfwDateTimeField *Creado = nullptr;
    TfwDateTimeField *Actualizado = nullptr;
    TfwSmallintField *Operador = nullptr;

    // Horas from the period (four decimals, never negative).
    void HoursFromPeriod();
    // FechaFin from FechaInicio and Horas (Null for no hours).
    void EndFromHours();

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

// The hours between two moments to four decimals (ties to even), 0 when the
// end is not after the start.
Currency PunchHours(const QDateTime &start, const QDateTime &end);
// The end of a punch of `hours` from `start`; invalid for no hours.
QDateTime PunchEnd(const QDateTime &start, const Currency &hours);

// The operation lines (tasks) of one document. The lookup key is three
// values (class, number, task) or two (number, task: a work order).
class TluOTOrdenLinTareas : public TfwLookUpList {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluOTOrdenLinTareas(QObject *owner = nullptr);
    void PrepareList() override;
    bool OpenList() override;
    TdcOTOrdenLin *Lines() const { return m_lines; }

private:
    TdcOTOrdenLin *m_lines = nullptr;
};

// Rebuilds VistaOT_Clientes from its definition in one transaction on
// `connection`, without statement time-out; the database update runs it.
void RegenerateVistaOTClientes(TfwConnection *connection);

// ---- Masters

// The vehicle or machine files (OTExpedientes).
class TdcOTExpedientes : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcOTExpedientes(QObject *owner);

    TfwStringField *ID = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwStringField *Tipo = nullptr;
    TfwStringField *Situacion = nullptr;
    TfwStringField *Matricula = nullptr;
    TfwStringField *Marca = nullptr;
    TfwStringField *CodigoModelo = nullptr;
    TfwStringField *Modelo = nullptr;
    TfwStringField *Version = nullptr;
    TfwStringField *Color = nullptr;
    TfwStringField *Serie = nullptr;
    TfwStringField *Origen = nullptr;
    TfwIntegerField *Km = nullptr;
    TfwDateTimeField *FechaCompra = nullptr;
    TfwDateTimeField *FechaMatriculacion = nullptr;
    TfwDateTimeField *FechaVenta = nullptr;
    TfwDateTimeField *FechaFinGarantia = nullptr;
    TfwDateTimeField *FechaProxRevision = nullptr;
    TfwSmallintField *VentaPropia = nullptr;
    TfwIntegerField *Cliente = nullptr;
    TfwStringField *Proyecto = nullptr;
    TfwStringField *Direccion = nullptr;
    TfwSmallintField *Estatus = nullptr;
    TfwIntegerField *ClienteAnterior = nullptr;
    TfwSmallintField *Bloqueado = nullptr;
    TfwStringField *MensajeAviso = nullptr;
    TfwStringField *Almacen = nullptr;
    TfwStringField *Vendedor = nullptr;
    TfwStringField *Observaciones = nullptr;
    TfwStringField *CodigoMantenimiento = nullptr;
    TfwSmallintField *ExpedienteOrigenTipo = nullptr;
    TfwIntegerField *ExpedienteOrigenNumero = nullptr;
    TfwBCDField *PrecioCoste = nullptr;
    TfwBCDField *PrecioVenta = nullptr;
    TfwDateTimeField *FechaCesion = nullptr;
    TfwIntegerField *ClienteCesion = nullptr;
    TfwSmallintField *Estado = nullptr;
    TfwStringField *GrupoContable = nullptr;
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

    // The notes a chosen file puts, in turn: blocked ("Continuar" only with
    // the restricted-areas right), cancelled ("Baja"), its notice.
    TfwRuleNotes WarningNotes(bool restrictedAreaRight) const;
    // Puts them through `ask`; the silent abort when the user does not go on.
    void CheckWarnings(const TfwAsk &ask, bool restrictedAreaRight);

    // In the order of ID as text.
    bool NavigateRecord(int direction) override;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

// The file types and situations: a code and its description each.
class TdcOTCodeTable : public TfwDataComponent {
    Q_OBJECT
public:
    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;

protected:
    explicit TdcOTCodeTable(QObject *owner);
    void DefineFields() override;
};

class TdcOTExpedientesTipos : public TdcOTCodeTable {
    Q_OBJECT
public:
    explicit TdcOTExpedientesTipos(QObject *owner);

protected:
    void GetParams(TfwDCParams &params) override;
};

class TdcOTExpedientesSituacion : public TdcOTCodeTable {
    Q_OBJECT
public:
    explicit TdcOTExpedientesSituacion(QObject *owner);

protected:
    void GetParams(TfwDCParams &params) override;
};

class TdcOTMarcas : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcOTMarcas(QObject *owner);
    TfwStringField *Marca = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwIntegerField *CodigoProveedor = nullptr;
    TfwIntegerField *CodigoGarantia = nullptr;
    TfwIntegerField *CodigoClienteInterno = nullptr;
    TfwStringField *MarcaOperaciones = nullptr;
    TfwStringField *MarcaRecambios = nullptr;
    TfwBCDField *PrecioManodeObraGarantia = nullptr;
    TfwStringField *Parametros = nullptr;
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

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// Operators and advisers: two roles of the company's employees, each with
// the employee's alias.
class TdcOTOperarios : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcOTOperarios(QObject *owner);
    TfwIntegerField *Empleado = nullptr;
    TfwStringField *ContrasenyaFichador = nullptr;
    TfwSmallintField *Planificar = nullptr;
    dataset::Field *CALAlias = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void DataBeforePost() override;
    void DataCalcFields() override;

private:
    hr::TqpGetEmpleaoAlias *m_alias = nullptr;
};

class TdcOTAsesores : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcOTAsesores(QObject *owner);
    TfwIntegerField *Empleado = nullptr;
    dataset::Field *CALAlias = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataCalcFields() override;

private:
    hr::TqpGetEmpleaoAlias *m_alias = nullptr;
};

class TdcOTOrdenTipos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcOTOrdenTipos(QObject *owner);
    TfwStringField *Codigo = nullptr;
    TfwStringField *Nombre = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// The operation catalogue (OTOperaciones).
class TdcOTOperaciones : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcOTOperaciones(QObject *owner);
    TfwStringField *Codigo = nullptr;
    TfwStringField *Tipo = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwFloatField *UT = nullptr;
    TfwStringField *Marca = nullptr;
    TfwStringField *GrupoContable = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaActualizado = nullptr;
    TfwSmallintField *Operador = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;

    // In the order of Codigo as text.
    bool NavigateRecord(int direction) override;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

class TdcOTOperacionesTipos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcOTOperacionesTipos(QObject *owner);
    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaActualizado = nullptr;
    TfwSmallintField *Operador = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

class TdcOTOperacionesTarifas : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcOTOperacionesTarifas(QObject *owner);
    TfwStringField *Centro = nullptr;
    TfwStringField *Tipo = nullptr;
    TfwBCDField *Precio = nullptr;
    TfwBCDField *Coste = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaActualizado = nullptr;
    TfwSmallintField *Operador = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

class TdcOTTareasTipos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcOTTareasTipos(QObject *owner);
    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwSmallintField *Grupo = nullptr;
    TfwSmallintField *PedirOT = nullptr;
    TfwSmallintField *Facturacion = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

// ---- Lookups (each on the thread's shared read connection)

class TluOTMarcas : public TfwLookUpOf<TdcOTMarcas> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluOTMarcas(QObject *owner = nullptr);
};
class TluOTExpedientesTipos : public TfwLookUpOf<TdcOTExpedientesTipos> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluOTExpedientesTipos(QObject *owner = nullptr);
};
class TluOTExpedientesSituacion : public TfwLookUpOf<TdcOTExpedientesSituacion> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluOTExpedientesSituacion(QObject *owner = nullptr);
};
class TluOTOrdenTipos : public TfwLookUpOf<TdcOTOrdenTipos> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluOTOrdenTipos(QObject *owner = nullptr);
};
class TluOTOperacionesTipos : public TfwLookUpOf<TdcOTOperacionesTipos> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluOTOperacionesTipos(QObject *owner = nullptr);
};
class TluOTTareasTipos : public TfwLookUpOf<TdcOTTareasTipos> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluOTTareasTipos(QObject *owner = nullptr);
};

// A list over a statement of its own, requeried at each open (closed and
// opened again when the requery fails).
class TluOTQueryList : public TfwLookUpList {
    Q_OBJECT
public:
    void PrepareList() override;
    bool OpenList() override;
    TfwQuery *Query() const { return m_query; }

protected:
    explicit TluOTQueryList(QObject *owner);
    virtual QStringList Statement() const = 0;
    virtual QString Key() const = 0;
    virtual QString Shown() const = 0;
    // Fills the statement's parameters besides the company.
    virtual void SetParameters() { }

private:
    TfwQuery *m_query = nullptr;
};

// The models already used on files of the row's brand (the first value of
// the lookup key); none without a brand.
class TluOTModelos : public TluOTQueryList {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluOTModelos(QObject *owner = nullptr);

protected:
    QStringList Statement() const override;
    QString Key() const override { return QStringLiteral("Modelo"); }
    QString Shown() const override { return QStringLiteral("Modelo"); }
    void SetParameters() override;
};
class TluOTColores : public TluOTQueryList {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluOTColores(QObject *owner = nullptr);

protected:
    QStringList Statement() const override;
    QString Key() const override { return QStringLiteral("Color"); }
    QString Shown() const override { return QStringLiteral("Color"); }
};
// The operators (advisers) whose employee is active, by employee code.
class TluOTOperarios : public TluOTQueryList {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluOTOperarios(QObject *owner = nullptr);

protected:
    QStringList Statement() const override;
    QString Key() const override { return QStringLiteral("Empleado"); }
    QString Shown() const override { return QStringLiteral("Empleado;Alias"); }
};
class TluOTAsesores : public TluOTQueryList {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluOTAsesores(QObject *owner = nullptr);

protected:
    QStringList Statement() const override;
    QString Key() const override { return QStringLiteral("Empleado"); }
    QString Shown() const override { return QStringLiteral("Empleado;Alias"); }
};

} // namespace talvo::workorders
