/*
 * Describes the tables of the goods storage: products, entry and exit documents, stock movements,
 * production orders, processes, tariffs and storage periods. For each table GetParams names the
 * table and its key, DefineFields creates the fields and fills the member pointers, DataNewRecord
 * sets starting values where needed, and Validate refuses records that do not add up. The other
 * methods use those pointers, so they depend on DefineFields having run. Helpers at the top hold
 * field descriptions that several tables share, and free functions do the arithmetic for days,
 * amounts and hours, which the components call with their own field values.
 */
#include "goodsstorage/dmMFS.h"

#include <QDateTime>
#include <cmath>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFieldTable.h"
#include "framework/data/fwRequery.h"
#include "framework/data/fwTimeOfDayField.h"
#include "framework/util/fwUtilsNumbers.h"
#include "masterdata/dmAlmacenes.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmProductosClasificacion.h"
#include "masterdata/MasterNavigation.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/Routines.h"
#include "shell/core/dmUsuarios.h"

namespace talvo::goodsstorage {

namespace {

// One day is 24 x 60 x 60 x 1000 milliseconds.
constexpr double kMsPerDay = 86400000.0;

// Put on keys, states, stamps and computed values that a user must not type over. Code still fills
// such fields, as the DataNewRecord methods do with Estado.
const TfwEditRestriction kNever = TfwEditRestriction::Never;
// A display format of the company's parameters (a quantity's when the
// company has none).
QString companyFormat(const TfwDataComponent &dc, QString TkvRegistroEmpresa::*format)
{
    // The member pointer picks which format to read, so one function serves quantities, margins
    // and plain decimals. The fallback also applies when the company exists but its format is
    // empty.
    const TCompanySettings company = CompanySettings(dc);
    const QString text = company ? (*company).*format : QString();
    return text.isEmpty() ? QString::fromLatin1(QuantityDisplayFormat) : text;
}

QString quantityFormat(const TfwDataComponent &dc)
{
    return companyFormat(dc, &TkvRegistroEmpresa::FmtCantidad);
}

bool isBlank(const dataset::Field *field)
{
    // A text of nothing but spaces counts as blank, so it cannot pass for a batch or a warehouse
    // in Validate.
    return field->IsNull() || field->AsString().trimmed().isEmpty();
}

bool isZero(const dataset::Field *field)
{
    // NULL and 0 are the same here, which lets the line check compare units and quantity without
    // caring whether the user typed a zero.
    return field->IsNull() || field->AsCurrency() == Currency();
}

// A date-time that is set (the null date counts as none).
bool isSet(const dataset::Field *field)
{
    return !field->IsNull() && field->AsDateTime().isValid();
}

TfwField operadorField(TfwSmallintField **field, bool required = false)
{
    // The number is shown through the list of users. Required is left to the caller; the storage
    // periods ask for it and the other tables here do not.
    return {.field = field,
        .name = "Operador",
        .label = "Operador",
        .required = required,
        .list = &TluUsuarios::staticMetaObject,
        .edit = kNever};
}

TfwField storageProductField(TfwStringField **field, int width = 10)
{
    // Not marked as required, because a document line may go without a product;
    // TdcMFSStockLine::Validate relies on that. An emptied code is stored as NULL.
    return {.field = field,
        .name = "Producto",
        .label = "Producto",
        .width = width,
        .code = true,
        .emptyIsNull = true,
        .upper = true,
        .window = "TkvMF010"};
}

TfwField processField(TfwStringField **field, const char *label, bool required = false)
{
    // The label is a parameter because the same column Proceso means the current process in one
    // table and the following one in the order results, where it reads "Proceso Siguiente".
    return {.field = field,
        .name = "Proceso",
        .label = QString::fromUtf8(label),
        .width = 10,
        .required = required,
        .code = true,
        .emptyIsNull = true,
        .upper = true,
        .window = "TkvPR010"};
}

TfwField warehouseField(TfwStringField **field, bool required = false)
{
    // Lines leave this optional and let Validate ask for it once a product is given. Making it
    // required here would also force a warehouse on lines without a product.
    return {.field = field,
        .name = "Almacen",
        .label = "Almacen",
        .required = required,
        .code = true,
        .emptyIsNull = true,
        .list = &TluAlmacenes::staticMetaObject};
}

TfwField packageField(TfwStringField **field)
{
    return {.field = field,
        .name = "Envase",
        .label = "Envase",
        .code = true,
        .emptyIsNull = true,
        .list = &TluUnidadesMedida::staticMetaObject};
}

TfwField amountField(TfwBCDField **field, const char *name, const char *label, const QString &format)
{
    // The label arrives as UTF-8 bytes and is converted here. The format comes from the caller,
    // who reads it from the company's settings.
    return {.field = field, .name = name, .label = QString::fromUtf8(label), .width = 6, .format = format};
}

TfwField seriesField(TfwSmallintField **field)
{
    return {.field = field,
        .name = "Serie",
        .label = "Serie",
        .width = 3,
        .required = true,
        .enumText = SeriesEnumText(),
        .left = true};
}

TfwField centreField(TfwStringField **field)
{
    return {.field = field,
        .name = "Centro",
        .label = "Centro",
        .required = true,
        .code = true,
        .emptyIsNull = true,
        .list = &TluCentros::staticMetaObject};
}

TfwField customerField(TfwIntegerField **field, bool required, TfwEditRestriction edit = TfwEditRestriction::Always)
{
    // The customer can be edited unless the caller says otherwise. The storage periods pass
    // kNever, since there the customer is part of the primary key.
    return {.field = field,
        .name = "Cliente",
        .label = "Cliente",
        .required = required,
        .window = "TkvVE010",
        .edit = edit};
}

void refuseLater(
    const dataset::Field *later, const dataset::Field *than, const QString &label, const dataset::Field *key)
{
    // The error lands on the end date, not on the date that lies after it. Fecha 10 May with
    // FechaFin 8 May marks FechaFin and names Fecha in the text. Equal dates pass, and so does a
    // pair with one date unset.
    if (isSet(later) && isSet(than) && later->AsDateTime() > than->AsDateTime())
        RaiseFieldError(than, MFSBelowFieldText().arg(label), key);
}

} // namespace

QStringList MFSDocumentKindTexts()
{
    // The position is the number kept in Tipo, 0 for Entrada and 1 for Salida. Changing the order
    // would give existing records another meaning.
    return {QStringLiteral("Entrada"), QStringLiteral("Salida")};
}

QStringList MFSOrigenTexts()
{
    // Positions are the values of Origen in the stock movements, so a new origin belongs at the
    // end.
    return {QStringLiteral("Entrada"), QStringLiteral("Salida"), QStringLiteral("Produc. Salida"),
        QStringLiteral("Produc. Entrada")};
}

QStringList MFSDocumentStateTexts()
{
    // A new document starts at 0, "Edición". Production orders have a longer list of their own,
    // whose first two entries are the same.
    return {QStringLiteral("Edición"), QStringLiteral("Impresa")};
}

QStringList MFSOrderStateTexts()
{
    // Positions 0 to 3 are the values of an order's Estado, and a new order starts at 0.
    return {
        QStringLiteral("Edición"), QStringLiteral("Impresa"), QStringLiteral("Cerrada"), QStringLiteral("Facturada")};
}

QStringList MFSOrderResultTexts()
{
    // The first entry is a single space, so a new order, whose Resultado is 0, shows no result
    // yet.
    return {QStringLiteral(" "), QStringLiteral("Previsto"), QStringLiteral("Imprevisto")};
}

QString MFSNotFilledText()
{
    return QStringLiteral("No puede quedarse sin rellenar.");
}

QString MFSWrongValueText()
{
    return QStringLiteral("Valor Incorrecto");
}

QString MFSBelowFieldText()
{
    // The %1 takes the name of the field that sets the lower bound; callers fill it with arg
    // before raising the error.
    return QStringLiteral("El valor de este campo no puede ser inferior al campo %1");
}

QString MFSZeroText()
{
    return QStringLiteral("No puede ser 0");
}

double MFSStorageDays(const QDateTime &desde, const QDateTime &hasta, int diasCarencia)
{
    // A period with an open start or end has no length yet. Returning 0 lets the days be worked
    // out while the user is still filling in the dates.
    if (!desde.isValid() || !hasta.isValid())
        return 0;
    // Parts of a day count: from 1 March 00:00 to 11 March 12:00 is 10.5 days, and 3 grace days
    // leave 7.5. Grace longer than the stay ends at 0, not at a negative charge.
    const double days = double(desde.msecsTo(hasta)) / kMsPerDay - diasCarencia;
    return days > 0 ? days : 0;
}

Currency MFSStorageAmount(Currency cantidad, double precio, double dias, int decimals)
{
    // Rounded once, after both multiplications, so no rounding error is multiplied up. 1000.5
    // kilos at 0.0013 for 7 days make 9.10455, which is 9.10 with two decimals.
    return Currency::fromDouble(RoundFloat(decimals, cantidad.toDouble() * precio * dias));
}

double MFSTotalHours(int horaInicio, int horaFin)
{
    // The times are whole numbers of the form HHMM, so 830 is 8 x 60 + 30 = 510 minutes.
    // Subtracting them directly would go wrong, as an hour has 60 minutes and not 100.
    const int start = (horaInicio / 100) * 60 + horaInicio % 100;
    int end = (horaFin / 100) * 60 + horaFin % 100;
    // An end before the start is taken as the next day: 2230 to 115 is 1350 to 75 minutes, 75
    // becomes 1515, and the difference of 165 gives 2.75 hours. Equal times give 0, not 24.
    if (end < start)
        end += 24 * 60;
    // Hours are kept to four decimals, so 20 minutes become 0.3333.
    return std::round(double(end - start) / 60.0 * 10000.0) / 10000.0;
}

// ---- TdcMFSProductos

void TdcMFSProductos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("MFS Productos");
    params.TableName = QStringLiteral("MFSProductos");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    // The names must be those of the fields described in DefineFields; a renamed column has to be
    // changed in both places.
    params.Stamp = {.At = QStringLiteral("Actualizado"), .By = QStringLiteral("Operador")};
}

void TdcMFSProductos::DefineFields()
{
    // The settings may be absent, in which case Atributo gets no mask. Index 1 is the second mask
    // of the company, counting from zero.
    const TCompanySettings company = CompanySettings(*this);
    AddFields({
        {.field = &Codigo,
            .name = "Codigo",
            .label = "Código",
            .width = 8,
            .required = true,
            .code = true,
            .upper = true,
            .window = "TkvMF010"},
        {.field = &Nombre, .name = "Nombre", .label = "Nombre Producto", .width = 35, .required = true},
        {.field = &Atributo,
            .name = "Atributo",
            .label = "Atributo",
            .code = true,
            .emptyIsNull = true,
            .list = &TluProductosAtributos2::staticMetaObject,
            .mask = company ? company->ProAtributoMascara[1] : QString()},
        {.field = &Estatus, .name = "Estatus", .label = "Estatus", .items = {"Activo", "Baja"}, .left = true},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario", .width = 35},
        {.field = &FechaAlta, .name = "FechaAlta", .label = "Fecha Alta", .edit = kNever},
        {.field = &Actualizado, .name = "Actualizado", .label = "Actualizado", .edit = kNever},
        operadorField(&Operador),
    });
}

void TdcMFSProductos::DataNewRecord()
{
    // The base class runs first, so the values set below are the ones that stay. Estatus 0 is
    // "Activo", the first of its items.
    TfwDataComponent::DataNewRecord();
    Estatus->setAsInteger(0);
    FechaAlta->setAsDateTime(QDateTime::currentDateTime());
}

// ---- TdcMFSEntradasSalidasCab

void TdcMFSEntradasSalidasCab::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("MFS Entradas/Salidas Cab.");
    params.TableName = QStringLiteral("MFSEntradasSalidasCab");
    // The kind is part of the key, so an entry and an exit may carry the same number. Looking up
    // by Numero alone would not tell them apart.
    params.PrimaryKeyFields = QStringLiteral("Tipo;Numero");
    params.Stamp = {.At = QStringLiteral("FechaActualizado"), .By = QStringLiteral("Operador")};
}

void TdcMFSEntradasSalidasCab::DefineFields()
{
    // Tipo cannot be edited, as it is half of the key and comes from DocumentKind. The list for
    // EnvCodigo is tied to the record's Cliente through keyFields, because a delivery address code
    // belongs to a customer.
    AddFields({
        {.field = &Tipo,
            .name = "Tipo",
            .label = "Tipo",
            .items = MFSDocumentKindTexts(),
            .left = true,
            .edit = kNever},
        {.field = &Numero, .name = "Numero", .label = "Número", .width = 10, .code = true},
        seriesField(&Serie),
        {.field = &Fecha, .name = "Fecha", .label = "Fecha", .required = true},
        {.field = &FechaEntrega, .name = "FechaEntrega", .label = "Fecha Entrega"},
        centreField(&Centro),
        {.field = &Estado,
            .name = "Estado",
            .label = "Estado",
            .required = true,
            .items = MFSDocumentStateTexts(),
            .edit = kNever},
        customerField(&Cliente, true),
        {.field = &Nombre, .name = "Nombre", .label = "Nombre Cliente", .width = 35},
        {.field = &SuReferencia, .name = "SuReferencia", .label = "Su Referencia"},
        {.field = &EnvCodigo,
            .name = "EnvCodigo",
            .label = "Env. Código",
            .code = true,
            .emptyIsNull = true,
            .list = &TluClientesDirEnvio::staticMetaObject,
            .keyFields = "Cliente"},
        {.field = &EnvNombre, .name = "EnvNombre", .label = "Env. Nombre", .width = 35},
        {.field = &EnvDirec1, .name = "EnvDirec1", .label = "Env. Dirección 1"},
        {.field = &EnvDirec2, .name = "EnvDirec2", .label = "Env. Dirección 2"},
        {.field = &EnvPoblacion, .name = "EnvPoblacion", .label = "Env. Población"},
        {.field = &EnvCPostal, .name = "EnvCPostal", .label = "Env. C.Postal", .window = "TkvGN039B"},
        {.field = &EnvEstado, .name = "EnvEstado", .label = "Env. Estado", .code = true, .emptyIsNull = true},
        {.field = &EnvPais,
            .name = "EnvPais",
            .label = "Env. País",
            .code = true,
            .emptyIsNull = true,
            .list = &TluPaises::staticMetaObject},
        {.field = &EnvResponsable, .name = "EnvResponsable", .label = "Env. Responsable"},
        {.field = &EnvTelefono, .name = "EnvTelefono", .label = "Env. Teléfono"},
        {.field = &Transportista,
            .name = "Transportista",
            .label = "Transportista",
            .code = true,
            .emptyIsNull = true,
            .list = &TluTransportistas::staticMetaObject},
        {.field = &Matricula, .name = "Matricula", .label = "Matrícula"},
        {.field = &Conductor, .name = "Conductor", .label = "Conductor"},
        {.field = &ConductorNIF, .name = "ConductorNIF", .label = "NIF Conductor "},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario"},
        processField(&Proceso, "Proceso"),
        {.field = &ProcesoDescripcion, .name = "ProcesoDescripcion", .label = "Descripción Proceso", .width = 35},
        {.field = &FechaCreado, .name = "FechaCreado", .label = "Fecha Creado", .edit = kNever},
        {.field = &FechaActualizado, .name = "FechaActualizado", .label = "Fecha Actualizado", .edit = kNever},
        operadorField(&Operador),
    });
}

void TdcMFSEntradasSalidasCab::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // Read once, so the document date and both stamps agree even when the record is created around
    // midnight. Fecha drops the time, while the stamps keep it.
    const QDateTime now = QDateTime::currentDateTime();
    Tipo->setAsInteger(DocumentKind);
    Serie->setAsInteger(1);
    Fecha->setAsDateTime(QDateTime(now.date(), QTime(0, 0)));
    Estado->setAsInteger(0);
    FechaCreado->setAsDateTime(now);
    FechaActualizado->setAsDateTime(now);
}

bool TdcMFSEntradasSalidasCab::NavigateRecord(int direction)
{
    // First, prior, next and last stay among the documents of one kind.
    const int tipo = DocumentKind;
    const QString numero = Active() && !IsEmpty() ? Numero->AsString() : QString();
    QObject owner;
    // The search runs on a second component, so this one keeps its record while looking. The
    // companion belongs to the local owner and goes away with it on return.
    auto *nav = CreateCompanion<TdcMFSEntradasSalidasCab>(&owner, QStringLiteral("dcMFSNavegar"));
    const QString up = QStringLiteral("Numero");
    const QString down = QStringLiteral("Numero DESC");
    bool found = false;
    switch (direction) {
    // Direction 0 is first and 3 is last. Both take one record of the kind and differ just in the
    // sort order.
    case 0:
    case 3:
        found = nav->SelectWhere(QStringLiteral("Tipo"), 1, direction == 0 ? up : down, tipo, QStringLiteral("="));
        break;
    case 1:
    case 2:
        // Direction 1 is prior and 2 is next. Standing on 120 with 118 and 119 before it, prior
        // asks for numbers below 120 in descending order and takes one, 119; in ascending order it
        // would jump to 118.
        found = nav->SelectWhere(QStringList {QStringLiteral("Tipo"), QStringLiteral("Numero")}, 1,
            direction == 1 ? down : up, QVariantList {tipo, numero},
            QStringList {QStringLiteral("="), direction == 1 ? QStringLiteral("<") : QStringLiteral(">")});
        break;
    default:
        return false;
    }
    // This component moves when a neighbour was found. At either end the result is false and the
    // current record stays.
    return found && SelectByPK(QVariantList {tipo, nav->Numero->AsString()});
}

// ---- lines

void TdcMFSStockLine::AddLineHead()
{
    // The fields that document, order and result lines have in common. Each DefineFields calls
    // this before its own additions, so number, line and product come ahead of them.
    AddFields({
        {.field = &Numero,
            .name = "Numero",
            .label = "Número",
            .width = 10,
            .required = true,
            .code = true,
            .edit = kNever},
        {.field = &Linea, .name = "Linea", .label = "Línea", .required = true},
        storageProductField(&Producto),
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción Producto", .width = 35},
        warehouseField(&Almacen),
    });
}

void TdcMFSStockLine::AddAmounts()
{
    // Kept apart from AddLineHead so that a table can place its own fields, such as the batch,
    // between the product and the amounts.
    AddFields({
        amountField(&Unidades, "Unidades", "Unidades", quantityFormat(*this)),
        packageField(&Envase),
        amountField(&Cantidad, "Cantidad", "Cantidad", quantityFormat(*this)),
    });
}

void TdcMFSStockLine::Validate()
{
    // A line without a product is accepted with no further checks, so it can carry a description
    // alone.
    if (isBlank(Producto))
        return;
    // The pointer is tested first because the order results define no Partida field, and there it
    // has nothing to point to.
    if (Partida && isBlank(Partida))
        RaiseFieldError(Partida, MFSNotFilledText(), Producto);
    if (isBlank(Almacen))
        RaiseFieldError(Almacen, MFSNotFilledText(), Producto);
    // Units and quantity must be both zero or both filled. 5 units with quantity 0 are refused, 5
    // units with 120.5 pass, and so do two zeros.
    if (isZero(Unidades) != isZero(Cantidad))
        RaiseFieldError(Unidades, MFSWrongValueText(), Producto);
}

void TdcMFSEntradasSalidasLin::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("MFS Entradas/Salidas Lin.");
    params.TableName = QStringLiteral("MFSEntradasSalidasLin");
    // The first two columns repeat the key of the header, which is how lines belong to their
    // document; Linea tells them apart within it.
    params.PrimaryKeyFields = QStringLiteral("Tipo;Numero;Linea");
}

void TdcMFSEntradasSalidasLin::DefineFields()
{
    AddFields({
        {.field = &Tipo,
            .name = "Tipo",
            .label = "Tipo",
            .items = MFSDocumentKindTexts(),
            .left = true,
            .edit = kNever},
    });
    // The calls follow the order in which the fields are to be created: kind, shared head, batch
    // and expiry date, then the amounts.
    AddLineHead();
    AddFields({
        {.field = &Partida, .name = "Partida", .label = "Partida", .code = true, .emptyIsNull = true, .upper = true},
        {.field = &FechaCaducidad, .name = "FechaCaducidad", .label = "Fecha Caducidad"},
    });
    AddAmounts();
}

// ---- TdcMFSMovimientos

void TdcMFSMovimientos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("MFS Movimientos");
    params.TableName = QStringLiteral("MFSMovimientos");
    params.PrimaryKeyFields = QStringLiteral("Numero");
}

void TdcMFSMovimientos::DefineFields()
{
    // What makes up the stock movement (product, warehouse, customer, kind, origin and amounts) is
    // closed to editing. Batch, package, process and reference stay open, so they can be corrected
    // without altering how much was moved.
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Número", .edit = kNever},
        {.field = &Producto,
            .name = "Producto",
            .label = "Producto",
            .width = 12,
            .required = true,
            .code = true,
            .upper = true,
            .window = "TkvMF010",
            .edit = kNever},
        {.field = &Almacen,
            .name = "Almacen",
            .label = "Almacen",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .list = &TluAlmacenes::staticMetaObject,
            .edit = kNever},
        {.field = &Fecha, .name = "Fecha", .label = "Fecha", .edit = kNever},
        {.field = &Partida, .name = "Partida", .label = "Partida", .code = true, .emptyIsNull = true, .upper = true},
        {.field = &Origen,
            .name = "Origen",
            .label = "Origen",
            .required = true,
            .items = MFSOrigenTexts(),
            .left = true,
            .edit = kNever},
        {.field = &Cliente,
            .name = "Cliente",
            .label = "Cliente",
            .width = 12,
            .required = true,
            .window = "TkvVE010",
            .edit = kNever},
        {.field = &Nombre, .name = "Nombre", .label = "Nombre Cliente"},
        processField(&Proceso, "Proceso"),
        {.field = &ProcesoDescripcion,
            .name = "ProcesoDescripcion",
            .label = "Descripción Proceso",
            .width = 35,
            .edit = kNever},
        {.field = &ProcesoSiguiente,
            .name = "ProcesoSiguiente",
            .label = "Proceso Siguiente",
            .width = 10,
            .code = true,
            .emptyIsNull = true,
            .upper = true,
            .window = "TkvPR010"},
        {.field = &ProcesoSiguienteDescripcion,
            .name = "ProcesoSiguienteDescripcion",
            .label = "Descripción Proceso Siguiente",
            .width = 35,
            .edit = kNever},
        {.field = &EnProduccion, .name = "EnProduccion", .label = "En Producción", .boolean = true, .edit = kNever},
        packageField(&Envase),
        {.field = &Tipo,
            .name = "Tipo",
            .label = "Tipo",
            .items = MFSDocumentKindTexts(),
            .left = true,
            .edit = kNever},
        {.field = &Unidades, .name = "Unidades", .label = "Unidades", .edit = kNever, .format = quantityFormat(*this)},
        {.field = &Cantidad, .name = "Cantidad", .label = "Cantidad", .edit = kNever},
        {.field = &Documento, .name = "Documento", .label = "Documento"},
        {.field = &DocumentoLin, .name = "DocumentoLin", .label = "Documento Línea", .edit = kNever},
        {.field = &SuReferencia, .name = "SuReferencia", .label = "Su Referencia"},
        operadorField(&Operador),
        {.field = &FechaActualizado, .name = "FechaActualizado", .label = "Fecha Actualizado", .edit = kNever},
    });
}

// ---- TdcMFSOrdenesProduccionCab

void TdcMFSOrdenesProduccionCab::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("MFS Ordenes Producción Cab.");
    params.TableName = QStringLiteral("MFSOrdenesProduccionCab");
    params.PrimaryKeyFields = QStringLiteral("Numero");
    params.Stamp = {.At = QStringLiteral("FechaActualizado"), .By = QStringLiteral("Operador")};
}

void TdcMFSOrdenesProduccionCab::DefineFields()
{
    // Shared by the loss and the two tolerance percentages below, which are meant to be read side
    // by side.
    const QString margen = companyFormat(*this, &TkvRegistroEmpresa::FmtMargen);
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Número", .width = 10, .code = true, .window = "TkvMF060"},
        seriesField(&Serie),
        {.field = &Fecha, .name = "Fecha", .label = "Fecha", .required = true},
        customerField(&Cliente, true),
        {.field = &Nombre, .name = "Nombre", .label = "Nombre Cliente", .width = 35},
        {.field = &SuReferencia, .name = "SuReferencia", .label = "Su Referencia"},
        processField(&Proceso, "Proceso", true),
        {.field = &ProcesoDescripcion,
            .name = "ProcesoDescripcion",
            .label = "Descripción Proceso",
            .width = 35,
            .emptyIsNull = true},
        centreField(&Centro),
        {.field = &Grupo,
            .name = "Grupo",
            .label = "Grupo",
            .code = true,
            .emptyIsNull = true,
            .list = &TluMFSGrupos::staticMetaObject},
        {.field = &Estado,
            .name = "Estado",
            .label = "Estado",
            .required = true,
            .items = MFSOrderStateTexts(),
            .edit = kNever},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario"},
        {.field = &FechaCreado, .name = "FechaCreado", .label = "Fecha Creado", .edit = kNever},
        {.field = &FechaActualizado, .name = "FechaActualizado", .label = "Fecha Actualizado", .edit = kNever},
        operadorField(&Operador),
        {.field = &LibreEntero1,
            .name = "LibreEntero1",
            .label = "Operador Cambio Especial",
            .list = &TluUsuarios::staticMetaObject,
            .edit = kNever},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = "Fecha Cambio Especial", .edit = kNever},
        {.field = &Partida,
            .name = "Partida",
            .label = "Partida Resultado",
            .code = true,
            .emptyIsNull = true,
            .upper = true},
        {.field = &FechaInicio, .name = "FechaInicio", .label = "Fecha Inicio"},
        {.field = &FechaFin, .name = "FechaFin", .label = "Fecha Fin"},
        {.field = &Horas, .name = "Horas", .label = "Horas/Persona"},
        {.field = &PesoNeto, .name = "PesoNeto", .label = "Peso Neto", .format = quantityFormat(*this)},
        {.field = &Tara, .name = "Tara", .label = "Tara", .format = quantityFormat(*this)},
        {.field = &PorcMerma, .name = "PorcMerma", .label = "% Merma", .edit = kNever, .format = margen},
        {.field = &PorcToleranciaMin, .name = "PorcToleranciaMin", .label = "% Tolerancia Mín.", .format = margen},
        {.field = &PorcToleranciaMax, .name = "PorcToleranciaMax", .label = "% Tolerancia Max.", .format = margen},
        {.field = &Resultado,
            .name = "Resultado",
            .label = "Resultado",
            .items = MFSOrderResultTexts(),
            .edit = kNever},
        {.field = &ComentarioResultado, .name = "ComentarioResultado", .label = "Comentario Resultado"},
        {.field = &Albaran, .name = "Albaran", .label = "Albarán", .width = 10, .code = true, .edit = kNever},
    });
    // Not a table column, so it stays out of the list above and is added as a calculated field.
    // DataCalcFields supplies its value.
    CALProductividad = AddCalcField(QStringLiteral("CALProductividad"), dataset::FieldType::Float);
    CALProductividad->setDisplayLabel(QStringLiteral("Productividad (kg/h/p)"));
    CALProductividad->setDisplayFormat(companyFormat(*this, &TkvRegistroEmpresa::FmtFlotante));
}

void TdcMFSOrdenesProduccionCab::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    const QDateTime now = QDateTime::currentDateTime();
    // Series 1, state "Edición" and an empty result are the starting point. Estado and Resultado
    // cannot be edited by the user, so they need their first value here.
    Serie->setAsInteger(1);
    Fecha->setAsDateTime(QDateTime(now.date(), QTime(0, 0)));
    Estado->setAsInteger(0);
    Resultado->setAsInteger(0);
    FechaCreado->setAsDateTime(now);
    FechaActualizado->setAsDateTime(now);
}

void TdcMFSOrdenesProduccionCab::DataCalcFields()
{
    const double horas = Horas->AsFloat();
    // An order without hours shows 0 and avoids a division by zero. 1200 kilos net in 8
    // person-hours show 150.
    CALProductividad->setAsFloat(horas == 0 ? 0 : PesoNeto->AsFloat() / horas);
}

bool TdcMFSOrdenesProduccionCab::NavigateRecord(int direction)
{
    // The key is Numero alone, so plain key order is enough. Entry and exit documents need their
    // own search, because they have to stay within one kind.
    return NavigateInKeyOrder(*this, direction);
}

void TdcMFSOrdenesProduccionCab::Validate()
{
    // An order that has not ended has no upper bound to check against. With an end date, both the
    // order date and the start must not lie after it; the two are not compared with each other.
    if (!isSet(FechaFin))
        return;
    refuseLater(Fecha, FechaFin, Fecha->DisplayLabel(), Numero);
    refuseLater(FechaInicio, FechaFin, FechaInicio->DisplayLabel(), Numero);
}

void TdcMFSOrdenesProduccionLin::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("MFS Ordenes Producción Lin.");
    params.TableName = QStringLiteral("MFSOrdenesProduccionLin");
    // Numero is the order's number, so the lines of one order share it and differ in Linea.
    params.PrimaryKeyFields = QStringLiteral("Numero;Linea");
}

void TdcMFSOrdenesProduccionLin::DefineFields()
{
    // Comment and batch are placed between the shared head and the amounts.
    AddLineHead();
    AddFields({
        {.field = &Comentario, .name = "Comentario", .label = "Comentario", .width = 35},
        {.field = &Partida, .name = "Partida", .label = "Partida", .code = true, .emptyIsNull = true, .upper = true},
    });
    AddAmounts();
}

void TdcMFSOrdenesProduccionResultado::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("MFS Ordenes Producción Resultado");
    params.TableName = QStringLiteral("MFSOrdenesProduccionResultado");
    params.PrimaryKeyFields = QStringLiteral("Numero;Linea");
}

void TdcMFSOrdenesProduccionResultado::DefineFields()
{
    // No Partida here: the order's header holds one batch for the result, labelled "Partida
    // Resultado". The inherited Validate copes with the missing field.
    AddLineHead();
    AddFields({
        {.field = &Comentario, .name = "Comentario", .label = "Comentario", .width = 35},
    });
    AddAmounts();
    // The process on a result line is the one the goods go to next, hence the different label on
    // the shared description.
    AddFields({
        {.field = &Atributo, .name = "Atributo", .label = "Atributo"},
        processField(&Proceso, "Proceso Siguiente"),
        {.field = &ProcesoDescripcion,
            .name = "ProcesoDescripcion",
            .label = "Descripción Proceso Siguiente",
            .width = 35,
            .emptyIsNull = true},
    });
}

void TdcMFSOrdenesProduccionProductosAFacturar::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("MFS Ordenes Produccion Productos a Facturar");
    params.TableName = QStringLiteral("MFSOrdenesProduccionProductosAFacturar");
    params.PrimaryKeyFields = QStringLiteral("Numero;Linea");
}

void TdcMFSOrdenesProduccionProductosAFacturar::DefineFields()
{
    // Producto is written out instead of using storageProductField, as it opens window TkvPR010
    // and not the storage products' TkvMF010. Swapping in the helper would change which products
    // the user picks from.
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Número"},
        {.field = &Linea, .name = "Linea", .label = "Línea"},
        {.field = &Producto,
            .name = "Producto",
            .label = "Producto",
            .width = 10,
            .code = true,
            .emptyIsNull = true,
            .upper = true,
            .window = "TkvPR010"},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción Producto", .width = 35},
        {.field = &Almacen, .name = "Almacen", .label = "Almacen"},
        {.field = &NumeroSerie, .name = "NumeroSerie", .label = "Lote", .emptyIsNull = true, .upper = true},
        {.field = &FechaCaducidad, .name = "FechaCaducidad", .label = "Fecha Caducidad"},
        {.field = &Cantidad, .name = "Cantidad", .label = "Cantidad"},
    });
    // Has to follow AddFields, since the field and its annex do not exist before. It makes an
    // emptied expiry date be stored as NULL.
    FieldAnnexOf(FechaCaducidad)->EmptyMeansNull = true;
}

// ---- TdcMFSOrdenesProduccionHoras

void TdcMFSOrdenesProduccionHoras::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("MFS Ordenes Produccion Horas");
    params.TableName = QStringLiteral("MFSOrdenesProduccionHoras");
    // An order can have several stretches of work on one day, as long as they start at different
    // times.
    params.PrimaryKeyFields = QStringLiteral("Numero;Fecha;HoraInicio");
}

void TdcMFSOrdenesProduccionHoras::DefineFields()
{
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Número", .required = true, .edit = kNever},
        {.field = &Fecha, .name = "Fecha", .label = "Fecha", .required = true},
        {.field = &HoraInicio, .name = "HoraInicio", .label = "Hora Inicio", .width = 5, .required = true},
        {.field = &HoraFin, .name = "HoraFin", .label = "Hora Fin", .width = 5, .required = true},
        {.field = &TotalHoras, .name = "TotalHoras", .label = "Total Horas", .required = true},
        {.field = &NumeroOperarios, .name = "NumeroOperarios", .label = "Nº Operarios", .required = true},
        {.field = &NombreOperarios,
            .name = "NombreOperarios",
            .label = "Nombre Operarios",
            .width = 30,
            .required = true},
    });
    // The members point to real fields only after AddFields, so this loop cannot move above it.
    for (TfwIntegerField *time : {HoraInicio, HoraFin}) {
        MakeHHMMField(*time);
        // The 0 in the second part of the mask leaves the colon out of the stored value, so 08:30
        // is kept as 830, the form MFSTotalHours expects.
        time->setEditMask(QStringLiteral("00:00;0;"));
        // Either time recalculates the total, so the order in which they are typed does not
        // matter. The assignment replaces a handler set earlier instead of chaining to it.
        time->OnChange = [this](dataset::Field &) { CalcTotalHoras(); };
    }
}

void TdcMFSOrdenesProduccionHoras::CalcTotalHoras()
{
    // TotalHoras is a stored, required field, so it is written to the record and not worked out on
    // display.
    TotalHoras->setAsFloat(MFSTotalHours(HoraInicio->AsInteger(), HoraFin->AsInteger()));
}

void TdcMFSOrdenesProduccionHoras::Validate()
{
    // HHMM numbers sort like the times they stand for, so they can be compared without converting
    // to minutes: 115 is below 2230 and is refused. Equal times pass and give a total of 0.
    if (HoraFin->AsInteger() < HoraInicio->AsInteger())
        RaiseFieldError(HoraFin, MFSBelowFieldText().arg(HoraInicio->DisplayLabel()), Numero);
}

// ---- TdcMFSProcesos

void TdcMFSProcesos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("MFS Procesos");
    params.TableName = QStringLiteral("MFSProcesos");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

void TdcMFSProcesos::DefineFields()
{
    // Codigo is hidden and closed to editing, which leaves the user the two tolerance percentages.
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código", .required = true, .edit = kNever, .hidden = true},
        {.field = &ToleranciaMin, .name = "ToleranciaMin", .label = "% Tolerancia Min."},
        {.field = &ToleranciaMax, .name = "ToleranciaMax", .label = "% Tolerancia Max."},
    });
}

// ---- TdcMFSTarifasPermanencia

void TdcMFSTarifasPermanencia::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("MFSTarifasPermanencia");
    params.TableName = QStringLiteral("MFSTarifasPermanencia");
    // The attribute alone is the key, so there is one tariff per attribute. TMFSStoragePeriods
    // depends on this when it looks up a price by the product's attribute.
    params.PrimaryKeyFields = QStringLiteral("Atributo");
    params.Stamp = {.At = QStringLiteral("FechaModificado"),
        .By = QStringLiteral("Operador"),
        .CreatedAt = QStringLiteral("FechaCreado")};
}

void TdcMFSTarifasPermanencia::DefineFields()
{
    // A price must be given, while Carencia may stay empty. The format shows up to seven decimals,
    // because a price per kilo and day can be far below a cent.
    AddFields({
        {.field = &Atributo,
            .name = "Atributo",
            .label = "Atributo",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .list = &TluProductosAtributos2::staticMetaObject},
        {.field = &Precio,
            .name = "Precio",
            .label = "Precio Kg/Dia",
            .required = true,
            .format = QStringLiteral("#,##0.0######")},
        {.field = &Carencia, .name = "Carencia", .label = "Dias de Carencia"},
        {.field = &FechaCreado, .name = "FechaCreado", .label = "Fecha Creado", .edit = kNever},
        {.field = &FechaModificado, .name = "FechaModificado", .label = "Fecha Modificado", .edit = kNever},
        operadorField(&Operador),
    });
}

// ---- TdcMFSHistoricoPermanencia

void TdcMFSHistoricoPermanencia::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("MFS Histórico Permanencia");
    params.TableName = QStringLiteral("MFSHistoricoPermanencia");
    // DesdeFecha closes the key, so a lot can have many periods in a warehouse but no two with the
    // same start. The billing passes its key values in exactly this order.
    params.PrimaryKeyFields = QStringLiteral("Cliente;Almacen;Producto;Partida;Envase;DesdeFecha");
    params.Stamp = {.At = QStringLiteral("Actualizado"),
        .By = QStringLiteral("Operador"),
        .CreatedAt = QStringLiteral("FechaCreado")};
}

void TdcMFSHistoricoPermanencia::DefineFields()
{
    const QString precio = QStringLiteral("#,##0.0######");
    // The fields that name the lot are closed to editing and filled from code. Importe is closed
    // as well, being the product of quantity, price and days. Albaran turns an emptied text into
    // NULL, which matters because the billing takes NULL, and not an empty text, as the sign of a
    // pending period: clearing the number puts the period up for billing again.
    AddFields({
        customerField(&Cliente, true, kNever),
        {.field = &Almacen, .name = "Almacen", .label = "Almacen", .required = true, .edit = kNever, .hidden = true},
        {.field = &Producto,
            .name = "Producto",
            .label = "Producto",
            .width = 10,
            .required = true,
            .window = "TkvMF010",
            .edit = kNever},
        {.field = &Partida, .name = "Partida", .label = "Partida", .required = true, .edit = kNever},
        {.field = &Envase, .name = "Envase", .label = "Envase", .required = true, .edit = kNever},
        {.field = &DesdeFecha, .name = "DesdeFecha", .label = "Desde Fecha", .required = true},
        {.field = &HastaFecha, .name = "HastaFecha", .label = "Hasta Fecha", .required = true},
        {.field = &Dias, .name = "Dias", .label = "Días", .required = true},
        {.field = &Unidades, .name = "Unidades", .label = "Unidades", .required = true},
        {.field = &Cantidad, .name = "Cantidad", .label = "Cantidad", .required = true},
        {.field = &Precio, .name = "Precio", .label = "Precio", .required = true, .format = precio},
        {.field = &Importe, .name = "Importe", .label = "Importe", .required = true, .edit = kNever},
        {.field = &Albaran, .name = "Albaran", .label = "Albarán", .emptyIsNull = true},
        {.field = &AlbaranLinea, .name = "AlbaranLinea", .label = "Albarán Línea"},
        {.field = &DiasCarencia, .name = "DiasCarencia", .label = "Días Carencia"},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario"},
        {.field = &FechaCreado, .name = "FechaCreado", .label = "Fecha Creado", .required = true, .edit = kNever},
        {.field = &Actualizado, .name = "Actualizado", .label = "Actualizado", .required = true, .edit = kNever},
        operadorField(&Operador, true),
    });
}

void TdcMFSHistoricoPermanencia::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // A known starting value for the days calculation; the product's tariff may replace it later
    // when the period is the lot's first.
    DiasCarencia->setAsInteger(0);
}

void TdcMFSHistoricoPermanencia::CalcDias()
{
    // Has to be called after a change of either date or of the grace days; the field does not
    // follow them by itself. While one date is missing the result is 0.
    Dias->setAsFloat(MFSStorageDays(DesdeFecha->AsDateTime(), HastaFecha->AsDateTime(), DiasCarencia->AsInteger()));
}

void TdcMFSHistoricoPermanencia::CalcImporte()
{
    const TCompanySettings company = CompanySettings(*this);
    // Uses the stored Dias, which already has the grace taken off, so CalcDias must come first.
    // Without company settings the amount is rounded to two decimals.
    Importe->setAsCurrency(
        MFSStorageAmount(Cantidad->AsCurrency(), Precio->AsFloat(), Dias->AsFloat(), company ? company->Decimales : 2));
}

void TdcMFSHistoricoPermanencia::Validate()
{
    // Equal dates pass this test, but they give 0 days and meet the next one, unless Dias was
    // typed by hand.
    if (isSet(DesdeFecha) && isSet(HastaFecha) && DesdeFecha->AsDateTime() > HastaFecha->AsDateTime())
        RaiseFieldError(HastaFecha, MFSBelowFieldText().arg(QStringLiteral("DesdeFecha")), Cliente);
    // A stay that lies wholly within the grace days cannot be saved: 1 to 4 March with 5 grace
    // days comes to 0 and is refused.
    if (Dias->AsFloat() == 0)
        RaiseFieldError(Dias, MFSZeroText(), Cliente);
}

// ---- TluMFSGrupos

TluMFSGrupos::TluMFSGrupos(QObject *owner)
    : TfwLookUpList(owner)
{
}

void TluMFSGrupos::PrepareList()
{
    TfwLookUpList::PrepareList();
    // The query is built on the first call and kept. Later calls just attach it to the list again.
    if (!m_query) {
        m_query = new TfwQuery(this);
        m_query->SetDBConnection(ReadConnection());
        // Groups are gathered from the production orders themselves, so a new name is offered once
        // some order uses it. DISTINCT keeps a group that appears on many orders from being listed
        // more than once.
        m_query->SQL() << QStringLiteral(
            "SELECT DISTINCT Grupo FROM MFSOrdenesProduccionCab WHERE (Empresa = :PARAM_EMPRESA) ORDER BY Grupo");
        m_query->Prepare();
    }
    SetListDataSet(m_query);
    SetKeyField(QStringLiteral("Grupo"));
    SetListField(QStringLiteral("Grupo"));
}

bool TluMFSGrupos::OpenList()
{
    // Needs the query made by PrepareList. The company is set on each opening, before the rows are
    // fetched, so the list does not show the groups of a company used earlier.
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(Company());
    RequeryOrReopen(*m_query);
    // False tells the caller that the company's orders gave no rows to choose from.
    return !m_query->IsEmpty();
}

} // namespace talvo::goodsstorage
