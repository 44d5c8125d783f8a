/*
 * Builds the data components for goods held in containers under customs deposit: GetParams gives
 * each its caption, table and key, and DefineFields its field list. Small builder functions make
 * the field entries, so that codes, enumerations, dates and stamps are set up alike across the
 * tables. An entry carries the address of one of the component's field pointers, and
 * DataNewRecord, Validate and PrecioZona then use those pointers without a null test, so the
 * fields must be defined before any of them runs. Enumeration texts are matched to stored numbers
 * by position. The location lookup narrows its rows by the zone of the record being edited.
 */
#include "customs/dmGDA.h"

#include <QDateTime>

#include "framework/data/fwFieldTable.h"
#include "hr/dmPersonal.h"
#include "masterdata/dmAlmacenes.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/MasterNavigation.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/dmUsuarios.h"

namespace talvo::customs {

namespace {

// For values that code supplies and the user cannot type: the keys of child rows, the stamps, and
// states such as Estado and Facturado.
const TfwEditRestriction gdaKNever = TfwEditRestriction::Never;
// For keys the user may enter, such as Numero of a container or Codigo of a tariff. Other rows
// carry the same value to refer to them, so changing it after the insert would leave those rows
// pointing at the old key.
const TfwEditRestriction gdaKOnInsert = TfwEditRestriction::WhileInserting;

// The pointer to member picks which format string of the company record is read, so quantities and
// amounts share one lookup and one fallback.
QString gdaCompanyFormat(const TfwDataComponent &dc, QString TkvRegistroEmpresa::*format)
{
    const TCompanySettings company = CompanySettings(dc);
    // The settings handle is tested before it is dereferenced; without settings the text stays
    // empty and the next line supplies the default.
    const QString text = company ? (*company).*format : QString();
    // One test covers both missing settings and a company whose format was left blank. Amounts
    // fall back to the same default as quantities: with FmtMoneda empty, Valor is shown with
    // QuantityDisplayFormat.
    return text.isEmpty() ? QString::fromLatin1(QuantityDisplayFormat) : text;
}

// The format is read while DefineFields runs and goes into the field entry as a plain string.
QString gdaQuantityFormat(const TfwDataComponent &dc)
{
    return gdaCompanyFormat(dc, &TkvRegistroEmpresa::FmtCantidad);
}

QString gdaAmountFormat(const TfwDataComponent &dc)
{
    return gdaCompanyFormat(dc, &TkvRegistroEmpresa::FmtMoneda);
}

QStringList gdaNoSi()
{
    // Facturado holds the position in this list, 0 for "No" and 1 for "Si", so the order must
    // stay. DataNewRecord of movements and inspections writes 0.
    return {QStringLiteral("No"), QStringLiteral("Si")};
}

// The container number as seen from a child table, where it is part of the key and not editable.
// Irregularities pass false for `required`; the other child tables keep the default.
TfwField gdaNumeroField(TfwIntegerField **field, bool required = true)
{
    // Designated initializers must follow the order in which TfwField declares its members, and
    // members left out keep their defaults. A new attribute therefore has to go in at its declared
    // place or the code does not compile.
    return {.field = field, .name = "Numero", .label = "Nº Expediente", .required = required, .edit = gdaKNever};
}

// The second half of a "Numero;Linea" or "Codigo;Linea" key. Only the label varies, since a
// movement's line is presented as its movement number.
TfwField gdaLineaField(TfwIntegerField **field, const char *label)
{
    return {.field = field, .name = "Linea", .label = QString::fromUtf8(label), .required = true, .edit = gdaKNever};
}

// The field stores a number and shows the item at that position: with GDAZonaTexts a stored 2
// reads "Temp. Controlada". Pass the list that belongs to the enumeration, because nothing here
// checks that the two match.
TfwField gdaEnumField(TfwSmallintField **field, const char *name, const char *label, const QStringList &items,
    bool required = false, TfwEditRestriction edit = TfwEditRestriction::Always)
{
    return {.field = field,
        .name = name,
        .label = QString::fromUtf8(label),
        .required = required,
        .items = items,
        .left = true,
        .edit = edit};
}

// The lookup is handed over as a meta object, not as an instance, so the field definition needs no
// lookup object of its own. That is why the callers pass `staticMetaObject` of a lookup class.
TfwField gdaCodeField(TfwStringField **field, const char *name, const char *label, const QMetaObject *list,
    bool required = false, int width = 0)
{
    return {.field = field,
        .name = name,
        .label = QString::fromUtf8(label),
        .width = width,
        .required = required,
        .code = true,
        .emptyIsNull = true,
        .list = list};
}

TfwField gdaTextField(TfwStringField **field, const char *name, const char *label, int width = 0)
{
    // Labels arrive as bytes and many hold accents, as in "Matrícula". They are decoded as UTF-8,
    // so this source has to be saved in that encoding.
    return {.field = field, .name = name, .label = QString::fromUtf8(label), .width = width};
}

// For dates whose time of day matters, such as those of movements and inspections. Plain dates,
// like Fecha of a billing line, are defined without this format.
TfwField gdaDateField(TfwDateTimeField **field, const char *name, const char *label, bool required = false)
{
    return {.field = field,
        .name = name,
        .label = QString::fromUtf8(label),
        .required = required,
        .format = QStringLiteral("dd-mm-yyyy hh:mm")};
}

// `zoneField` is the name of the field in the same record that holds the zone. It travels as the
// key fields, from which TluGDAUbicaciones::OpenList gets its filter value, so a misspelled name
// would compile and go wrong only at run time.
TfwField gdaLocationField(
    TfwStringField **field, const char *name, const char *label, const char *zoneField, bool required = false)
{
    return {.field = field,
        .name = name,
        .label = QString::fromUtf8(label),
        .required = required,
        .emptyIsNull = true,
        .list = &TluGDAUbicaciones::staticMetaObject,
        .keyFields = zoneField};
}

// The single-operator stamp: the time of the first and last post and the
// user of the last.
void gdaSingleStamp(TfwDCParams &params)
{
    // Replaces the whole stamp setting and leaves CreatedBy at its default. The names must equal
    // those of the fields the table defines: FechaModificado, Operador and FechaCreado.
    params.Stamp = {.At = QStringLiteral("FechaModificado"),
        .By = QStringLiteral("Operador"),
        .CreatedAt = QStringLiteral("FechaCreado")};
}

// Required yet never editable, so the user cannot supply the value. A table that adds such a field
// must also name the column in the stamp set by GetParams.
TfwField gdaStampDate(TfwDateTimeField **field, const char *name, const char *label)
{
    return {.field = field, .name = name, .label = QString::fromUtf8(label), .required = true, .edit = gdaKNever};
}

// Same rule as for the stamp dates; the number is tied to the users through TluUsuarios.
TfwField gdaStampUser(TfwSmallintField **field, const char *name, const char *label)
{
    return {.field = field,
        .name = name,
        .label = QString::fromUtf8(label),
        .required = true,
        .list = &TluUsuarios::staticMetaObject,
        .edit = gdaKNever};
}

} // namespace

QStringList GDAEstadoTexts()
{
    // The position in the list is the value of TGDAEstado, so 1 reads "En Deposito". Reordering
    // the list would give existing rows another meaning without any compile error.
    return {QStringLiteral("Reserva"), QStringLiteral("En Deposito"), QStringLiteral("Finalizado")};
}

QStringList GDAOrigenTexts()
{
    return {QStringLiteral("Extra Comunitario"), QStringLiteral("CEE")};
}

QStringList GDASituacionTexts()
{
    return {QStringLiteral("Pdte. Revisar"), QStringLiteral("Cuarentena"), QStringLiteral("Revisado")};
}

// No enumeration stands behind these two texts; TdcGDAContenedores::DataNewRecord sets the plain
// number 0, "No Recibida".
QStringList GDAEstadoDocumentacionTexts()
{
    return {QStringLiteral("No Recibida"), QStringLiteral("Recibida")};
}

QStringList GDATipoTexts()
{
    return {QStringLiteral("Entrada"), QStringLiteral("Salida")};
}

QStringList GDAOrigenDestinoTexts()
{
    return {QStringLiteral("Propietario"), QStringLiteral("RPA"), QStringLiteral("Destinatario"),
        QStringLiteral("Traspaso")};
}

// Eight texts for the values 0 to 7 of TGDAMotivo, used by both tariff lines and billing lines. A
// new reason belongs after "Otros", as value 8; inserted earlier it would shift the texts of the
// values behind it.
QStringList GDAMotivoTexts()
{
    return {QStringLiteral("Entrada"), QStringLiteral("Deposito"), QStringLiteral("Salida"),
        QStringLiteral("Entrada RPA"), QStringLiteral("Salida RPA"), QStringLiteral("Inspección"),
        QStringLiteral("Traspaso"), QStringLiteral("Otros")};
}

// Goes with TGDACalculo: a stored 2, kGDAPorBultoYDia, reads "por Bulto y Día". Tariff lines and
// billing lines share the list, so a value means the same in both.
QStringList GDACalculoTexts()
{
    return {QStringLiteral("por Movimiento"), QStringLiteral("por Bulto"), QStringLiteral("por Bulto y Día"),
        QStringLiteral("Otros")};
}

// Serves each zone field here, and the same numbers select the price in PrecioZona and filter the
// locations. A change has to suit all three uses.
QStringList GDAZonaTexts()
{
    return {QStringLiteral("Normal"), QStringLiteral("Refrigerado"), QStringLiteral("Temp. Controlada")};
}

QString GDANotFilledText()
{
    // Raised by TdcGDAFacturacion::Validate for a missing period date.
    return QStringLiteral("No puede quedarse sin rellenar.");
}

// ---- free fields and stamps

void TdcGDAWithFreeFields::AddFreeFields(const char *numericLabel)
{
    // Adds to the fields already defined, so a derived class calls it from its DefineFields along
    // with its own AddFields. The parameter changes just the label of LibreNumerico1; the field
    // name is the same in every table.
    AddFields({
        gdaTextField(&LibreTexto1, "LibreTexto1", "Libre Texto 1"),
        gdaTextField(&LibreTexto2, "LibreTexto2", "Libre Texto 2"),
        gdaTextField(&LibreTexto3, "LibreTexto3", "Libre Texto 3"),
        {.field = &LibreNumerico1, .name = "LibreNumerico1", .label = QString::fromUtf8(numericLabel)},
        {.field = &LibreEntero1, .name = "LibreEntero1", .label = "Libre Entero 1"},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = "Libre Fecha 1"},
    });
}

void TdcGDAStamped::SetStamp(TfwDCParams &params) const
{
    // The four names are repeated as field names in AddStampFields. Rename them in both places, or
    // the stamp would name a column that has no matching field.
    params.Stamp = {.At = QStringLiteral("FechaModificado"),
        .By = QStringLiteral("OperadorModificado"),
        .CreatedAt = QStringLiteral("FechaCreado"),
        .CreatedBy = QStringLiteral("OperadorCreado")};
}

// Counterpart of SetStamp: a derived class calls SetStamp from GetParams and this from
// DefineFields. Using just one of them would leave either the stamp without its fields or the
// required fields without their stamp.
void TdcGDAStamped::AddStampFields(const char *modifiedLabel)
{
    AddFields({
        gdaStampDate(&FechaCreado, "FechaCreado", "Fecha Creado"),
        gdaStampUser(&OperadorCreado, "OperadorCreado", "Creado por Operador"),
        gdaStampDate(&FechaModificado, "FechaModificado", modifiedLabel),
        gdaStampUser(&OperadorModificado, "OperadorModificado", "Modificado por Operador"),
    });
}

// ---- TdcGDAContenedores

void TdcGDAContenedores::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("GDA Contenedores");
    params.TableName = QStringLiteral("GDAContenedores");
    params.PrimaryKeyFields = QStringLiteral("Numero");
    // Chooses the four-column stamp, with separate users for creation and last change.
    SetStamp(params);
}

void TdcGDAContenedores::DefineFields()
{
    // Cliente, PartidaArencelaria and Producto name a window, while Envase, Tarifa and the
    // province and country of origin use a lookup class. Estado is required but not editable, so
    // its first value has to come from DataNewRecord. Envase and Zona may stay empty here, whereas
    // a movement requires its Envase.
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Nº Expediente", .required = true, .edit = gdaKOnInsert},
        gdaTextField(&Matricula, "Matricula", "Matrícula"),
        gdaEnumField(&Origen, "Origen", "Origen", GDAOrigenTexts(), true),
        gdaTextField(&DVD, "DVD", "DVD Vinculación"),
        gdaTextField(&NumeroReserva, "NumeroReserva", "Nº Reserva"),
        {.field = &Cliente, .name = "Cliente", .label = "Cliente", .required = true, .window = "TkvVE010"},
        gdaTextField(&ClienteNombre, "ClienteNombre", "Nombre Cliente", 30),
        gdaEnumField(&Estado, "Estado", "Estado", GDAEstadoTexts(), true, gdaKNever),
        gdaEnumField(&Situacion, "Situacion", "Situación", GDASituacionTexts(), true),
        {.field = &FechaLlegadaPrevista, .name = "FechaLlegadaPrevista", .label = "Fecha Llegada Prevista"},
        gdaEnumField(&EstadoDocumentacion, "EstadoDocumentacion", "Estado Docum.", GDAEstadoDocumentacionTexts(), true),
        {.field = &PartidaArencelaria,
            .name = "PartidaArencelaria",
            .label = "Partida Arencelaria",
            .window = "TkvGD010"},
        gdaTextField(&PartidaArencelariaNombre, "PartidaArencelariaNombre", "Nombre Partida Arencelaria"),
        {.field = &Producto, .name = "Producto", .label = "Producto", .window = "TkvMF010"},
        gdaTextField(&ProductoNombre, "ProductoNombre", "Nombre Producto"),
        {.field = &Bultos, .name = "Bultos", .label = "Bultos"},
        gdaCodeField(&Envase, "Envase", "Envase", &TluUnidadesMedida::staticMetaObject, false, 12),
        {.field = &Unidades, .name = "Unidades", .label = "Unidades"},
        {.field = &Cantidad, .name = "Cantidad", .label = "Cantidad", .format = gdaQuantityFormat(*this)},
        {.field = &CantidadBruta,
            .name = "CantidadBruta",
            .label = "CantidadBruta",
            .format = gdaQuantityFormat(*this)},
        {.field = &Valor, .name = "Valor", .label = "Valor", .format = gdaAmountFormat(*this)},
        gdaEnumField(&Zona, "Zona", "Zona", GDAZonaTexts()),
        gdaTextField(&ProcedenciaNombre, "ProcedenciaNombre", "Procedencia Nombre", 30),
        gdaTextField(&ProcedenciaDireccion, "ProcedenciaDireccion", "Procedencia Dirección", 30),
        gdaTextField(&ProcedenciaDireccion2, "ProcedenciaDireccion2", "Procedencia Dirección 2ª Línea", 30),
        gdaTextField(&ProcedenciaPoblacion, "ProcedenciaPoblacion", "Procedencia Población", 20),
        gdaTextField(&ProcedenciaCP, "ProcedenciaCP", "Procedencia CP", 5),
        gdaCodeField(&ProcedenciaEstado, "ProcedenciaEstado", "Procedencia Provincia",
            &hr::TluEstados::staticMetaObject, false, 12),
        gdaCodeField(
            &ProcedenciaPais, "ProcedenciaPais", "Procedencia País", &hr::TluPaises::staticMetaObject, false, 12),
        gdaTextField(&ProcedenciaResponsable, "ProcedenciaResponsable", "Procedencia Responsable"),
        gdaTextField(&ProcedenciaTelefono, "ProcedenciaTelefono", "Procedencia Teléfono"),
        gdaTextField(&ProcedenciaReferencia, "ProcedenciaReferencia", "Procedencia Referencia"),
        {.field = &Tarifa,
            .name = "Tarifa",
            .label = "Tarifa",
            .required = true,
            .list = &TluGDATarifas::staticMetaObject},
        gdaTextField(&Comentario, "Comentario", "Comentario", 30),
    });
    // This call and the next append to the list above, so stamps and free fields come after the
    // table's own fields.
    AddStampFields();
    AddFreeFields();
}

void TdcGDAContenedores::DataNewRecord()
{
    // TdcGDAStamped has no override of its own, so this reaches the inherited version. It runs
    // first so that the values below are the last ones written.
    TdcGDAStamped::DataNewRecord();
    // Numero starts at 0 instead of null and can still be entered while the record is being
    // inserted.
    Numero->setAsInteger(0);
    Origen->setAsInteger(kGDAExtraComunitario);
    // A new container starts as "Reserva". The user cannot edit Estado, so later states must be
    // set by code.
    Estado->setAsInteger(kGDAReserva);
    Situacion->setAsInteger(kGDAPdteRevisar);
    // Position 0 of GDAEstadoDocumentacionTexts, "No Recibida".
    EstadoDocumentacion->setAsInteger(0);
}

bool TdcGDAContenedores::NavigateRecord(int direction)
{
    // The key is Numero alone, so stepping through the records follows the container number.
    return NavigateInKeyOrder(*this, direction);
}

// ---- TdcGDAMovimientos

void TdcGDAMovimientos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("GDA Movimientos");
    params.TableName = QStringLiteral("GDAMovimientos");
    // Linea counts within one container: movement 1 of container 5 and movement 1 of container 6
    // are different rows.
    params.PrimaryKeyFields = QStringLiteral("Numero;Linea");
    SetStamp(params);
}

void TdcGDAMovimientos::DefineFields()
{
    // Read once because Cantidad and CantidadBruta use the same format; this saves a second
    // settings lookup.
    const QString quantity = gdaQuantityFormat(*this);
    // A movement describes goods that are really moved, so Producto, Bultos, Envase, Unidades,
    // Cantidad, Almacen and Ubicacion are required here although the container leaves most of them
    // open. Tipo and OrigenDestino are closed to editing and must be set by the code that creates
    // the movement. Each of the two locations names its own zone field: Ubicacion goes with Zona,
    // AlmacenOrigenDestinoUbicacion with AlmacenOrigenDestinoZona. Crossing them would list the
    // locations of the wrong zone.
    AddFields({
        gdaNumeroField(&Numero),
        gdaLineaField(&Linea, "Nº Movimiento"),
        gdaDateField(&Fecha, "Fecha", "Fecha"),
        gdaEnumField(&Tipo, "Tipo", "Tipo", GDATipoTexts(), false, gdaKNever),
        gdaEnumField(&OrigenDestino, "OrigenDestino", "Origen / Destino", GDAOrigenDestinoTexts(), false, gdaKNever),
        {.field = &Producto, .name = "Producto", .label = "Producto", .required = true},
        {.field = &ProductoNombre, .name = "ProductoNombre", .label = "Nombre Producto", .width = 30, .required = true},
        {.field = &PartidaArencelaria,
            .name = "PartidaArencelaria",
            .label = "Partida Arencelaria",
            .window = "TkvGD010"},
        gdaTextField(&PartidaArencelariaNombre, "PartidaArencelariaNombre", "Nombre Partida Arencelaria"),
        gdaTextField(&DVDSalida, "DVDSalida", "DVD Desvinculación"),
        {.field = &Bultos, .name = "Bultos", .label = "Bultos", .required = true},
        gdaCodeField(&Envase, "Envase", "Envase", &TluUnidadesMedida::staticMetaObject, true, 12),
        {.field = &Unidades, .name = "Unidades", .label = "Unidades", .required = true},
        {.field = &Cantidad, .name = "Cantidad", .label = "Cantidad", .required = true, .format = quantity},
        {.field = &CantidadBruta, .name = "CantidadBruta", .label = "CantidadBruta", .format = quantity},
        {.field = &Valor, .name = "Valor", .label = "Valor", .format = gdaAmountFormat(*this)},
        gdaCodeField(&Almacen, "Almacen", "Almacen", &TluAlmacenes::staticMetaObject, true),
        gdaEnumField(&Zona, "Zona", "Zona", GDAZonaTexts()),
        gdaLocationField(&Ubicacion, "Ubicacion", "Ubicación", "Zona", true),
        gdaDateField(&FechaSolicitudAutorizacion, "FechaSolicitudAutorizacion", "Fecha Solicitud Autorización"),
        gdaDateField(&FechaAutorizado, "FechaAutorizado", "Fecha Autorizado"),
        gdaTextField(&SReferencia, "SReferencia", "Su Referencia"),
        gdaCodeField(&Transportista, "Transportista", "Transportista", &TluTransportistas::staticMetaObject),
        gdaTextField(&Matricula, "Matricula", "Matrícula Transporte"),
        gdaTextField(&Conductor, "Conductor", "Nombre Conductor"),
        gdaTextField(&ConductorNIF, "ConductorNIF", "NIF Conductor"),
        gdaTextField(&Precintos, "Precintos", "Precintos", 30),
        gdaTextField(&Operarios, "Operarios", "Operarios Carga", 30),
        {.field = &OperarioControl,
            .name = "OperarioControl",
            .label = "Operario Control",
            .list = &hr::TluRHEmpleados::staticMetaObject},
        {.field = &DestinatarioCodigo,
            .name = "DestinatarioCodigo",
            .label = "Código Destinatario",
            .window = "TkvVE010"},
        gdaTextField(&DestinatarioNombre, "DestinatarioNombre", "Nombre Destinatario", 30),
        gdaTextField(&DestinatarioDireccion, "DestinatarioDireccion", "Dirección Destinatario", 30),
        gdaTextField(&DestinatarioDireccion2, "DestinatarioDireccion2", "Dirección Destinatario (2ª Línea)", 30),
        gdaTextField(&DestinatarioPoblacion, "DestinatarioPoblacion", "Población Destinatario", 20),
        gdaTextField(&DestinatarioCP, "DestinatarioCP", "CP Destinatario", 5),
        gdaCodeField(
            &DestinatarioEstado, "DestinatarioEstado", "Provinvia Destinatario", &hr::TluEstados::staticMetaObject),
        gdaCodeField(&DestinatarioPais, "DestinatarioPais", "Pais Destinatario", &hr::TluPaises::staticMetaObject),
        gdaTextField(&DestinatarioResponsable, "DestinatarioResponsable", "Responsable Destinatario"),
        gdaTextField(&DestinatarioTelefono, "DestinatarioTelefono", "Teléfono Destinatario"),
        gdaTextField(&DestinatarioReferencia, "DestinatarioReferencia", "Referencia Destinatario"),
        gdaTextField(&CMR, "CMR", "CMR"),
        {.field = &Situacion, .name = "Situacion", .label = "Situación"},
        gdaTextField(&Comentario, "Comentario", "Comentario", 30),
        gdaEnumField(&Facturado, "Facturado", "Facturado", gdaNoSi(), false, gdaKNever),
        gdaTextField(&RPAOperacion, "RPAOperacion", "RPA Operación"),
        gdaTextField(&RPAResultado, "RPAResultado", "RPA Resultado"),
        gdaTextField(&RPAMerma, "RPAMerma", "RPA Merma"),
        gdaTextField(&RPADuracionPrevista, "RPADuracionPrevista", "RPA Duración Prevista"),
        {.field = &RPALineaSalida, .name = "RPALineaSalida", .label = "RPA Nº Mov. Salida"},
        gdaCodeField(
            &AlmacenOrigenDestino, "AlmacenOrigenDestino", "Almacen Origen / Destino", &TluAlmacenes::staticMetaObject),
        gdaEnumField(
            &AlmacenOrigenDestinoZona, "AlmacenOrigenDestinoZona", "Almacen Origen / Destino Zona", GDAZonaTexts()),
        gdaLocationField(&AlmacenOrigenDestinoUbicacion, "AlmacenOrigenDestinoUbicacion",
            "Almacen Origen / Destino Ubicación", "AlmacenOrigenDestinoZona"),
        {.field = &TraspasoVinculado, .name = "TraspasoVinculado", .label = "Traspaso Vinculado"},
    });
    AddStampFields();
    AddFreeFields();
}

void TdcGDAMovimientos::DataNewRecord()
{
    TdcGDAStamped::DataNewRecord();
    // A new movement counts as not billed. Tipo and OrigenDestino get no default here, so they
    // hold whatever the creating code writes.
    Facturado->setAsInteger(0);
}

// ---- TdcGDAFacturacion

void TdcGDAFacturacion::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("GDA Facturación");
    params.TableName = QStringLiteral("GDAFacturacion");
    params.PrimaryKeyFields = QStringLiteral("Numero;Linea");
    // Billing lines keep one user, Operador, so they take the short stamp and define its three
    // fields themselves.
    gdaSingleStamp(params);
}

void TdcGDAFacturacion::DefineFields()
{
    const QString quantity = gdaQuantityFormat(*this);
    // Calculo and Motivo use the same lists as the tariff lines, so the numbers can be carried
    // over unchanged. LineaMovimiento is not editable. Importe is a field of its own: nothing in
    // this definition derives it from Precio and the quantities.
    AddFields({
        gdaNumeroField(&Numero),
        gdaLineaField(&Linea, "Línea"),
        {.field = &LineaMovimiento, .name = "LineaMovimiento", .label = "Nº Movimiento", .edit = gdaKNever},
        {.field = &Producto, .name = "Producto", .label = "Producto", .window = "TkvPR010"},
        gdaTextField(&ProductoNombre, "ProductoNombre", "Nombre Producto"),
        gdaTextField(&Tarifa, "Tarifa", "Tarifa"),
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción", .width = 25, .required = true},
        {.field = &Fecha, .name = "Fecha", .label = "Fecha", .required = true},
        {.field = &DesdeFechaDeposito, .name = "DesdeFechaDeposito", .label = "Desde Fecha Deposito"},
        {.field = &HastaFechaDeposito, .name = "HastaFechaDeposito", .label = "Hasta Fecha Deposito"},
        gdaEnumField(&Calculo, "Calculo", "Calculo", GDACalculoTexts(), true),
        gdaEnumField(&Motivo, "Motivo", "Motivo", GDAMotivoTexts(), true),
        gdaCodeField(&Envase, "Envase", "Envase", &TluUnidadesMedida::staticMetaObject, false, 12),
        gdaEnumField(&Zona, "Zona", "Zona", GDAZonaTexts()),
        {.field = &Dias, .name = "Dias", .label = "Días"},
        {.field = &Bultos, .name = "Bultos", .label = "Bultos"},
        {.field = &Unidades, .name = "Unidades", .label = "Unidades"},
        {.field = &Cantidad, .name = "Cantidad", .label = "Cantidad", .format = quantity},
        {.field = &Precio, .name = "Precio", .label = "Precio", .required = true},
        {.field = &Importe, .name = "Importe", .label = "Importe", .required = true, .format = gdaAmountFormat(*this)},
        gdaCodeField(&Almacen, "Almacen", "Almacen", &TluAlmacenes::staticMetaObject, false, 12),
        gdaTextField(&Albaran, "Albaran", "Albarán"),
        {.field = &AlbaranLinea, .name = "AlbaranLinea", .label = "Albarán Línea"},
        gdaTextField(&Comentario, "Comentario", "Comentario"),
        gdaStampDate(&FechaCreado, "FechaCreado", "Fecha Creado"),
        gdaStampDate(&FechaModificado, "FechaModificado", "Fecha Modificado"),
        gdaStampUser(&Operador, "Operador", "Operador"),
    });
}

void TdcGDAFacturacion::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // Starts at 0 instead of null. The user cannot edit the field, so it stays 0 until code writes
    // a movement number.
    LineaMovimiento->setAsInteger(0);
}

void TdcGDAFacturacion::Validate()
{
    // The inherited checks come first, and the period rule is added to them.
    TfwDataComponent::Validate();
    // Null is tested before the value is read, so a line without a reason skips the period rule;
    // that Motivo must be filled is declared in DefineFields. Any other reason, such as "Entrada"
    // (0), may leave the period empty.
    if (Motivo->IsNull() || Motivo->AsInteger() != kGDAMotivoDeposito)
        return;
    // Looks at the start before the end and reports the error on the field concerned. With Motivo
    // 1, a start date and a null end, the error goes to HastaFechaDeposito. A field that is not
    // null but holds an invalid date counts as unfilled too.
    for (const TfwDateTimeField *end : {DesdeFechaDeposito, HastaFechaDeposito})
        if (end->IsNull() || !end->AsDateTime().isValid())
            RaiseFieldError(end, GDANotFilledText(), Numero);
}

// ---- TdcGDAInspecciones

void TdcGDAInspecciones::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("GDA Inspecciones");
    params.TableName = QStringLiteral("GDAInspecciones");
    // Two inspections of one container must differ in Fecha, which holds date and time.
    params.PrimaryKeyFields = QStringLiteral("Numero;Fecha");
    SetStamp(params);
}

void TdcGDAInspecciones::DefineFields()
{
    // Fecha is required because it is part of the key. Facturado is required as well but closed to
    // the user, so it relies on the default in DataNewRecord.
    AddFields({
        gdaNumeroField(&Numero),
        gdaDateField(&Fecha, "Fecha", "Fecha", true),
        gdaTextField(&IDAgente, "IDAgente", "Identificación Agente"),
        gdaTextField(&NombreAgente, "NombreAgente", "Nombre Agente", 20),
        {.field = &Cant, .name = "Cant", .label = "Cant."},
        gdaTextField(&Comentario, "Comentario", "Comentario", 30),
        gdaEnumField(&Facturado, "Facturado", "Facturado", gdaNoSi(), true, gdaKNever),
    });
    AddStampFields("FechaModificado");
    AddFreeFields();
}

void TdcGDAInspecciones::DataNewRecord()
{
    TdcGDAStamped::DataNewRecord();
    // Without this the required Facturado would be null in a new inspection, and the user could
    // not fill it in.
    Facturado->setAsInteger(0);
}

// ---- TdcGDAIrregularidades

void TdcGDAIrregularidades::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("GDA Irregularidades");
    params.TableName = QStringLiteral("GDAIrregularidades");
    // Same key form as inspections: the container and the moment tell the rows apart.
    params.PrimaryKeyFields = QStringLiteral("Numero;Fecha");
    SetStamp(params);
}

void TdcGDAIrregularidades::DefineFields()
{
    // Neither Numero nor Fecha is marked required in this list, although both form the key.
    AddFields({
        gdaNumeroField(&Numero, false),
        gdaDateField(&Fecha, "Fecha", "Fecha"),
        gdaTextField(&Operacion, "Operacion", "Operación", 12),
        gdaTextField(&Incidencia, "Incidencia", "Incidencia"),
        gdaTextField(&Causa, "Causa", "Causa"),
        gdaTextField(&AccionesARealizar, "AccionesARealizar", "Acciones a Realizar"),
        gdaTextField(&Comentario, "Comentario", "Comentario"),
    });
    AddStampFields();
    // Passes its own label for the numeric field; the field name stays LibreNumerico1.
    AddFreeFields("Libre Numerico 1");
}

// ---- TdcGDAPartidasArencelarias

void TdcGDAPartidasArencelarias::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("GDA Partidas Arencelarias");
    params.TableName = QStringLiteral("GDAPartidasArencelarias");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    gdaSingleStamp(params);
}

void TdcGDAPartidasArencelarias::DefineFields()
{
    // The stamp fields are listed by hand because the class derives from TdcGDAWithFreeFields and
    // so has no AddStampFields. Their names must match those in gdaSingleStamp.
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código", .required = true, .edit = gdaKOnInsert},
        gdaTextField(&Descripcion, "Descripcion", "Descripción"),
        gdaTextField(&Comentario, "Comentario", "Comentario"),
        gdaStampDate(&FechaCreado, "FechaCreado", "Fecha Creado"),
        gdaStampDate(&FechaModificado, "FechaModificado", "Fecha Modificado"),
        gdaStampUser(&Operador, "Operador", "Operador"),
    });
    AddFreeFields();
}

bool TdcGDAPartidasArencelarias::NavigateRecord(int direction)
{
    // Follows Codigo, the whole key of this table.
    return NavigateInKeyOrder(*this, direction);
}

// ---- TdcGDATarifas

void TdcGDATarifas::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("GD ATarifas");
    params.TableName = QStringLiteral("GDATarifas");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    gdaSingleStamp(params);
}

void TdcGDATarifas::DefineFields()
{
    // Holds just the head of a tariff; reasons, ways of calculation and prices are in
    // TdcGDATarifasLin under the same Codigo.
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código", .required = true, .edit = gdaKOnInsert},
        gdaTextField(&Nombre, "Nombre", "Nombre", 30),
        gdaStampUser(&Operador, "Operador", "Operador"),
        gdaStampDate(&FechaCreado, "FechaCreado", "Fecha Creado"),
        gdaStampDate(&FechaModificado, "FechaModificado", "Fecha Modificado"),
    });
}

bool TdcGDATarifas::NavigateRecord(int direction)
{
    return NavigateInKeyOrder(*this, direction);
}

// ---- TdcGDATarifasLin

void TdcGDATarifasLin::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("GDA Tarifas Lín.");
    params.TableName = QStringLiteral("GDATarifasLin");
    // No stamp is set, and the table defines no stamp fields either; adding one calls for the
    // other.
    params.PrimaryKeyFields = QStringLiteral("Codigo;Linea");
}

void TdcGDATarifasLin::DefineFields()
{
    // Codigo cannot be edited here because it repeats the key of the tariff head, where it is
    // entered. All three prices are required, so PrecioZona finds a value whichever zone is asked
    // for.
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código", .required = true, .edit = gdaKNever},
        gdaLineaField(&Linea, "Línea"),
        gdaTextField(&Descripcion, "Descripcion", "Descripción", 30),
        gdaEnumField(&Motivo, "Motivo", "Motivo", GDAMotivoTexts(), true),
        gdaEnumField(&Calculo, "Calculo", "Calculo", GDACalculoTexts(), true),
        {.field = &PrecioNormal, .name = "PrecioNormal", .label = "Precio sin Refrigerar", .required = true},
        {.field = &PrecioRefrigerado, .name = "PrecioRefrigerado", .label = "Precio Refrigerado", .required = true},
        {.field = &PrecioTempControlada,
            .name = "PrecioTempControlada",
            .label = "Precio Temp. Controlada",
            .required = true},
    });
}

// Reads the record the component stands on, so the caller must be on the wanted line first. Zone 1
// gives PrecioRefrigerado, zone 2 PrecioTempControlada, and 0 or a number outside the enumeration,
// such as 7, PrecioNormal.
double TdcGDATarifasLin::PrecioZona(int zona) const
{
    switch (zona) {
    case kGDARefrigerado:
        return PrecioRefrigerado->AsFloat();
    case kGDATempControlada:
        return PrecioTempControlada->AsFloat();
    // Handles kGDANormal as well as unknown zones. A zone added to TGDAZona would get the normal
    // price until it has a case of its own.
    default:
        return PrecioNormal->AsFloat();
    }
}

// ---- TdcGDAUbicaciones

void TdcGDAUbicaciones::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("GDA Ubicaciones");
    params.TableName = QStringLiteral("GDAUbicaciones");
    // The zone is part of the key, so the same code may exist once in "Normal" and again in
    // "Refrigerado".
    params.PrimaryKeyFields = QStringLiteral("Zona;Codigo");
    gdaSingleStamp(params);
}

void TdcGDAUbicaciones::DefineFields()
{
    // Both key fields are open during the insert and fixed afterwards, since movements refer to a
    // location by its code and zone.
    AddFields({
        gdaEnumField(&Zona, "Zona", "Zona", GDAZonaTexts(), true, gdaKOnInsert),
        {.field = &Codigo, .name = "Codigo", .label = "Codigo", .required = true, .edit = gdaKOnInsert},
        gdaTextField(&Nombre, "Nombre", "Descripción"),
        gdaStampUser(&Operador, "Operador", "Operador"),
        gdaStampDate(&FechaCreado, "FechaCreado", "Fecha Creado"),
        gdaStampDate(&FechaModificado, "FechaModificado", "Fecha Modificado"),
    });
}

// ---- lookups

TluGDATarifas::TluGDATarifas(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luGDATarifas", .key = "Codigo", .list = "Codigo;Nombre", .window = "TkvGD020", .order = "Codigo"})
{
}

// The list shows Zona next to the code because, without a zone filter, one code can appear for
// several zones.
TluGDAUbicaciones::TluGDAUbicaciones(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luGDAUbicaciones",
            .key = "Codigo",
            .list = "Codigo;Nombre;Zona",
            .window = "TkvGD012",
            .order = "Codigo"})
{
}

bool TluGDAUbicaciones::OpenList()
{
    // Set before either select below, so both run in the context of the list.
    Component()->SetContext(ListContext());
    // The value of the field that gdaLocationField named as key field: Zona or
    // AlmacenOrigenDestinoZona.
    QVariant zona = GetFilterValue();
    // The filter may come as a list of values. One zone field is named, so the first element is
    // the zone; an empty list becomes a null value and leads to the unfiltered select.
    if (zona.typeId() == QMetaType::QVariantList)
        zona = zona.toList().isEmpty() ? QVariant() : zona.toList().first();
    // Zone 0 is a real zone: its text is "0", not empty, so "Normal" is filtered like the others.
    // Testing for zero instead would list every location for normal goods.
    if (zona.isNull() || !zona.isValid() || zona.toString().isEmpty())
        return Component()->SelectAll(QStringLiteral("Codigo"));
    // The zone is compared as a number, like the smallint column: for "Refrigerado" the rows are
    // those with Zona = 1, in code order.
    return Component()->SelectWhere(
        QStringLiteral("Zona"), 0, QStringLiteral("Codigo"), zona.toInt(), QStringLiteral("="));
}

} // namespace talvo::customs
