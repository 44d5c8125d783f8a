/*
 * Sets up the header and line records of warehouse deposits (fields, labels, edit rules,
 * defaults), checks and prices a line, and answers stock and first-entry questions about a
 * customer's lot. A new header takes its currency decimals from the company settings, and
 * CalculateImporte later rounds each line's amount with that stored number. Validate relies on
 * GetExpectedUnits to compare a line's units with its quantity. The three query classes share
 * TkvDepositQuery: the subclass supplies the SQL, Execute sets the parameters, calls Run and then
 * reads the result by column position, so the SELECT lists and the reading code must change
 * together.
 */
#include "customs/dmDepositoAlmacen.h"

#include <QPair>

#include "customs/CustomsFormats.h"
#include "customs/DepositValues.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFieldTable.h"
#include "framework/data/fwRequery.h"
#include "framework/util/fwPriceCalc.h"
#include "masterdata/MasterNavigation.h"
#include "masterdata/dmAlmacenes.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmFormasPago.h"
#include "masterdata/dmProductosUnidades.h"
#include "masterdata/dmVendedores.h"
#include "sales/SalesTexts.h"
#include "shell/core/AccountCodes.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/Routines.h"
#include "shell/core/dmUsuarios.h"

namespace talvo::customs {

namespace {

// Shorthand for the field tables below, where it marks values that are shown but not typed in,
// such as the exchange rate, the stamps and the tax percentages.
const TfwEditRestriction kNever = TfwEditRestriction::Never;

// Falls back to 2 decimals when no company settings are available, the same default
// CalculateImporte uses for a header without decimals.
int companyDecimals(const TfwDataComponent &dc)
{
    const TCompanySettings company = CompanySettings(dc);
    return company ? company->Decimales : 2;
}

// The pick list is given as the QMetaObject of its class, so a misspelt class fails to compile.
// Designated initializers must follow the declaration order of TfwField, here and in the other
// helpers.
TfwField codeField(
    TfwStringField **field, const char *name, const char *label, const QMetaObject *list, bool required = false)
{
    return {.field = field,
        .name = name,
        .label = QString::fromUtf8(label),
        .required = required,
        .code = true,
        .emptyIsNull = true,
        .list = list};
}

// The lookup is given by name as plain text, so the compiler does not check it. The label is a
// QString because the line component passes titles read from the company record.
TfwField namedLookupField(TfwStringField **field, const char *name, const QString &label, const char *lookup)
{
    return {.field = field, .name = name, .label = label, .code = true, .emptyIsNull = true, .lookup = lookup};
}

// Width 0 and free editing are the defaults; a caller that wants a read-only field has to pass the
// width as well, as CantPorUnidadMedida does with 0.
TfwField bcdField(TfwBCDField **field, const char *name, const char *label, const QString &format, int width = 0,
    TfwEditRestriction edit = TfwEditRestriction::Always)
{
    return {.field = field,
        .name = name,
        .label = QString::fromUtf8(label),
        .width = width,
        .edit = edit,
        .format = format};
}

// The stored number is the index into items, so the order of the texts is part of the data format.
TfwField enumField(
    TfwSmallintField **field, const char *name, const char *label, const QStringList &items, bool required = false)
{
    return {.field = field,
        .name = name,
        .label = QString::fromUtf8(label),
        .required = required,
        .items = items,
        .left = true};
}

} // namespace

QStringList DepositStateTexts()
{
    return {QStringLiteral("Abierto"), QStringLiteral("Cerrado")};
}

QStringList DepositMovementTexts()
{
    return {QStringLiteral("Entrada"), QStringLiteral("Salida")};
}

QStringList DepositSituationTexts()
{
    // The blank first text stands for kSituacionVacia. Without it every later text would move down
    // one, and a stored 3 (kRevisado) would have no text.
    return {QString(), QStringLiteral("Pdte. Revisar"), QStringLiteral("Cuarentena"), QStringLiteral("Revisado")};
}

QStringList DepositVATRegimeTexts()
{
    // Shares the purchase list, so a change to the purchase texts also changes what RegimenIVA
    // shows on deposits already stored.
    return PurchaseVATRegimeTexts();
}

QString DepositNegativeText()
{
    return QStringLiteral("No puede ser Negativo");
}

QString DepositWrongValueText()
{
    return QStringLiteral("Valor Incorrecto");
}

QString DepositZeroText()
{
    return QStringLiteral("No puede ser 0");
}

QString DepositUnfilledSituationText()
{
    return QStringLiteral("Esta sin rellenar");
}

QString DepositExitSituationText()
{
    return QStringLiteral("En las salidas este campo debe dejarse en blanco");
}

// ---- TdcDepositoAlmacenCab

bool TdcDepositoAlmacenCab::Closed() const
{
    return !Estado->IsNull() && Estado->AsInteger() > kDepositoAbierto;
}

void TdcDepositoAlmacenCab::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Depositos Almacen Cab.");
    params.TableName = QStringLiteral("DepositoAlmacenCab");
    // The key names only Numero, though the table also has an Empresa column, on which the queries
    // below join and filter.
    params.PrimaryKeyFields = QStringLiteral("Numero");
    params.Stamp = {.At = QStringLiteral("FechaActualizado"), .By = QStringLiteral("Operador")};
}

void TdcDepositoAlmacenCab::DefineFields()
{
    // The money format comes from the company settings and applies to the two price fields. Each
    // entry below passes the address of a member pointer, which is null until the fields are
    // defined, so no method may use the fields before that.
    const QString money = CustomsCompanyFormat(*this, &TkvRegistroEmpresa::FmtMoneda);
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Número", .width = 10, .code = true, .window = "TkvPR610"},
        {.field = &Serie,
            .name = "Serie",
            .label = "Serie",
            .width = 3,
            .required = true,
            .enumText = SeriesEnumText(),
            .left = true,
            .edit = TfwEditRestriction::WhileInserting},
        {.field = &Fecha, .name = "Fecha", .label = "Fecha", .required = true},
        enumField(&Estado, "Estado", "Estado", DepositStateTexts()),
        codeField(&Centro, "Centro", "Centro", &TluCentros::staticMetaObject, true),
        {.field = &VenCliente, .name = "VenCliente", .label = "Cliente", .required = true, .window = "TkvVE010"},
        {.field = &VenNombre, .name = "VenNombre", .label = "Nombre", .width = 35},
        {.field = &VenDirec1, .name = "VenDirec1", .label = "Dirección 1"},
        {.field = &VenDirec2, .name = "VenDirec2", .label = "Dirección 2"},
        {.field = &VenPoblacion, .name = "VenPoblacion", .label = "Población"},
        {.field = &VenCPostal, .name = "VenCPostal", .label = "C. Postal", .window = "TkvGN039B"},
        {.field = &VenEstado, .name = "VenEstado", .label = "Provincia", .code = true, .emptyIsNull = true},
        codeField(&VenPais, "VenPais", "Pais", &TluPaises::staticMetaObject),
        {.field = &VenResponsable, .name = "VenResponsable", .label = "Responsable"},
        {.field = &VenTelefono, .name = "VenTelefono", .label = "Télefono"},
        {.field = &NIF, .name = "NIF", .label = "NIF"},
        {.field = &SuReferencia, .name = "SuReferencia", .label = "Su Referencia"},
        {.field = &FraCliente,
            .name = "FraCliente",
            .label = "Facturar a Cliente",
            .required = true,
            .window = "TkvVE010"},
        codeField(&FormaPago, "FormaPago", "Forma Pago", &TluFormasPago::staticMetaObject, true),
        {.field = &CtaPago,
            .name = "CtaPago",
            .label = "Cód. Domiciliación",
            .code = true,
            .emptyIsNull = true,
            .list = &TluClientesCtaPago::staticMetaObject,
            .keyFields = "VenCliente"},
        enumField(&RegimenIVA, "RegimenIVA", "Régimen IVA", DepositVATRegimeTexts()),
        enumField(&TipoFra, "TipoFra", "Tipo Fra.", sales::InvoicingPeriodItems()),
        enumField(&AgrupaAlbaranes, "AgrupaAlbaranes", "Agrupar Albaranes", sales::GroupDeliveryNotesItems()),
        codeField(&Almacen, "Almacen", "Almacén", &TluAlmacenes::staticMetaObject, true),
        codeField(&Agente, "Agente", "Agente", &TluVendedores::staticMetaObject),
        codeField(&Moneda, "Moneda", "Moneda", &TluMonedas::staticMetaObject),
        {.field = &Cotizacion, .name = "Cotizacion", .label = "Cotización", .required = true, .edit = kNever},
        {.field = &MonedaDecimales, .name = "MonedaDecimales", .label = "Decimales Moneda", .edit = kNever},
        bcdField(&PrecioAlmacenajeDia, "PrecioAlmacenajeDia", "Precio Almacenaje Dia", money),
        bcdField(&PrecioDesposito, "PrecioDesposito", "Precio Desposito", money),
        {.field = &Comentario, .name = "Comentario", .label = "Comentario"},
        {.field = &FechaCreado, .name = "FechaCreado", .label = "Fecha Creado", .edit = kNever},
        {.field = &FechaActualizado, .name = "FechaActualizado", .label = "Fecha Actualizado", .edit = kNever},
        {.field = &Operador, .name = "Operador", .label = "Operador", .edit = kNever},
        namedLookupField(&LibreClave1, "LibreClave1", QStringLiteral("Libre Clave 1"), "TluCTC_Cliente1"),
        namedLookupField(&LibreClave2, "LibreClave2", QStringLiteral("Libre Clave 2"), "TluCTC_Cliente2"),
        {.field = &LibreTexto1, .name = "LibreTexto1", .label = "Libre Texto 1"},
        {.field = &LibreTexto2, .name = "LibreTexto2", .label = "Libre Texto 2"},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = "Libre Fecha 1"},
        {.field = &LibreEntero1, .name = "LibreEntero1", .label = "Libre Entero 1"},
        {.field = &LibreNumerico1, .name = "LibreNumerico1", .label = "Libre Numérico 1"},
    });
}

// Estado is not set here, and Closed() reads a null state as open, so a new deposit counts as open
// without a default.
void TdcDepositoAlmacenCab::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // The clock is read once so that the creation and update stamps of a new record are identical
    // and Fecha is the same day, at midnight.
    const QDateTime now = QDateTime::currentDateTime();
    Serie->setAsInteger(1);
    Fecha->setAsDateTime(QDateTime(now.date(), QTime(0, 0)));
    FechaCreado->setAsDateTime(now);
    FechaActualizado->setAsDateTime(now);
    Cotizacion->setAsFloat(1);
    // The decimals are copied into the header, not looked up at each calculation, so a later
    // change in the company settings does not by itself alter how an existing deposit rounds.
    MonedaDecimales->setAsInteger(companyDecimals(*this));
}

bool TdcDepositoAlmacenCab::NavigateRecord(int direction)
{
    return NavigateInKeyOrder(*this, direction);
}

// ---- TdcDepositoAlmacenLin

void TdcDepositoAlmacenLin::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Depositos Almacen Lin.");
    params.TableName = QStringLiteral("DepositoAlmacenLin");
    // Numero links the line to its header and Linea tells the lines of one deposit apart; the
    // queries join on the same Numero.
    params.PrimaryKeyFields = QStringLiteral("Numero;Linea");
}

void TdcDepositoAlmacenLin::DefineFields()
{
    // Held in a local for the whole method because company below refers to the record it gives
    // access to.
    const TCompanySettings settings = CompanySettings(*this);
    // Without company settings the default record supplies the titles, masks and formats, so the
    // fields can still be defined.
    const TkvRegistroEmpresa &company = settings ? *settings : DefaultCompanyRecord();
    const QString quantity = CustomsQuantityFormat(*this);
    // Builds an attribute field with the title and input mask the company configured. The number
    // passed, 1 to 4, is used directly as the index, so slot 0 of both arrays is not read here.
    const auto attribute = [&company](TfwStringField **field, const char *name, int n) {
        return TfwField {.field = field,
            .name = name,
            .label = company.ProAtributoTitulo[size_t(n)],
            .emptyIsNull = true,
            .mask = company.ProAtributoMascara[size_t(n)]};
    };
    // The unit of measure list depends on Producto through keyFields. CantPorUnidadMedida is
    // read-only, yet it is the factor GetExpectedUnits multiplies by, so it has to be filled by
    // code for the units check to use it.
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Número", .width = 10, .required = true, .code = true},
        {.field = &Linea, .name = "Linea", .label = "Línea", .required = true},
        enumField(&TipoMov, "TipoMov", "Tipo Mov.", DepositMovementTexts(), true),
        {.field = &Fecha, .name = "Fecha", .label = "Fecha", .required = true},
        {.field = &DUA, .name = "DUA", .label = "DUA"},
        {.field = &Producto,
            .name = "Producto",
            .label = "Producto",
            .width = 10,
            .code = true,
            .emptyIsNull = true,
            .upper = true,
            .window = "TkvPR010"},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción", .width = 35},
        attribute(&Atributo1, "Atributo1", 1),
        attribute(&Atributo2, "Atributo2", 2),
        attribute(&Atributo3, "Atributo3", 3),
        attribute(&Atributo4, "Atributo4", 4),
        {.field = &UnidadMedida,
            .name = "UnidadMedida",
            .label = "Und. Medida",
            .code = true,
            .emptyIsNull = true,
            .list = &TluProductosUnidadesMed::staticMetaObject,
            .keyFields = "Producto"},
        codeField(&Almacen, "Almacen", "Almacén", &TluAlmacenes::staticMetaObject),
        {.field = &Partida,
            .name = "Partida",
            .label = "Partida",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .upper = true},
        {.field = &FechaCaducidad, .name = "FechaCaducidad", .label = "Fecha Caducidad"},
        {.field = &Ubicacion, .name = "Ubicacion", .label = "Ubicación"},
        codeField(&TipoIVA, "TipoIVA", "Tipo IVA", &TluTiposIVA::staticMetaObject),
        bcdField(&Unidades, "Unidades", "Unidades", quantity, 6),
        bcdField(&Cantidad, "Cantidad", "Cantidad", quantity, 6),
        bcdField(&CantidadDUA, "CantidadDUA", "Cantidad DUA", quantity, 6),
        bcdField(&Precio, "Precio", "Precio", company.FmtPrecioVenta),
        bcdField(&Importe, "Importe", "Importe", company.FmtMoneda),
        bcdField(&IVA, "IVA", "% IVA", company.FmtPorcImptos, 6, kNever),
        bcdField(&RE, "RE", "% RE", company.FmtPorcImptos, 6, kNever),
        enumField(&Situacion, "Situacion", "Situación", DepositSituationTexts()),
        {.field = &Regimen, .name = "Regimen", .label = "Regimen"},
        {.field = &Albaran, .name = "Albaran", .label = "Albarán"},
        {.field = &Destinatario, .name = "Destinatario", .label = "Destinatario", .window = "TkvPV010"},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario"},
        bcdField(&CantPorUnidadMedida, "CantPorUnidadMedida", "Cant. por Und. Medida", quantity, 0, kNever),
        namedLookupField(&LibreClave1, "LibreClave1", company.ProLibreClave1Titulo, "TluCTC_Producto1"),
        namedLookupField(&LibreClave2, "LibreClave2", company.ProLibreClave2Titulo, "TluCTC_Producto2"),
        {.field = &LibreTexto1, .name = "LibreTexto1", .label = company.ProLibreTexto1Titulo},
        {.field = &LibreNumerico1, .name = "LibreNumerico1", .label = company.ProLibreNumerico1Titulo},
        {.field = &LibreEntero1, .name = "LibreEntero1", .label = company.ProLibreEntero1Titulo},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = company.ProLibreFecha1Titulo},
    });
}

// A new line starts as an entry with Situacion unset. Validate refuses an entry without a
// situation, so the user has to choose one before the line passes.
void TdcDepositoAlmacenLin::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    TipoMov->setAsInteger(kMovEntrada);
    Fecha->setAsDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
}

// Works from CantidadDUA, not Cantidad, and overwrites Importe. The sign carries through:
// CantidadDUA 3 at 1.25 gives 3.75, and an exit with -3 gives -3.75.
void TdcDepositoAlmacenLin::CalculateImporte(const TdcDepositoAlmacenCab *header)
{
    if (!header)
        return;
    const int decimals = header->MonedaDecimales->IsNull() ? 2 : header->MonedaDecimales->AsInteger();
    // The product is first rounded half to even to the precision of Currency; rounding to the
    // header's decimals is a second step.
    const Currency gross = AmountOf(CantidadDUA).mulRoundEven(AmountOf(Precio).toDouble());
    // The discount list is empty and the last argument is zero, so the shared price routine is
    // used here only for its rounding.
    Importe->setAsCurrency(ApplyDiscountChainRounded(decimals, {}, gross, Currency()));
}

// The tests go by precedence: a product wins over everything, and a quantity wins over a
// description. A line without product but with quantity 5 and a description is therefore 2, not 1.
int TdcDepositoAlmacenLin::GetLineKind() const
{
    if (!IsBlankValue(Producto))
        return 0;
    if (AmountOf(Cantidad) != Currency())
        return 2;
    if (!IsBlankValue(Descripcion))
        return 1;
    return 3;
}

// Signed like the stored data: with a unit of measure whose factor is 12, a Cantidad of 3 expects
// 36 units and an exit of -3 expects -36.
Currency TdcDepositoAlmacenLin::GetExpectedUnits() const
{
    const Currency cantidad = AmountOf(Cantidad);
    if (cantidad == Currency())
        return Currency();
    // Tested before the factor, so a factor left on a line whose unit of measure is blank has no
    // effect.
    if (IsBlankValue(UnidadMedida))
        return cantidad;
    const Currency factor = AmountOf(CantPorUnidadMedida);
    if (factor != Currency())
        return cantidad.mulRoundEven(factor.toDouble());
    // With a unit but no factor there is nothing to compute from, so the line's own units are
    // returned and the comparison in Validate accepts them.
    return AmountOf(Unidades);
}

// Works on the field values as they stand, with nulls treated as defaults, and changes nothing.
// CalculateImporte is not called from here, so the caller has to keep Importe up to date.
void TdcDepositoAlmacenLin::Validate()
{
    const Currency cantidad = AmountOf(Cantidad);
    const Currency unidades = AmountOf(Unidades);
    const Currency zero;
    if (AmountOf(Precio) < zero)
        RaiseFieldError(Precio, DepositNegativeText(), Producto);
    // A line with neither quantity nor units skips this check, which lets a pure description line
    // through.
    if (cantidad != zero || unidades != zero) {
        // The first test is needed for a unit without factor: with Cantidad 5 and Unidades 0,
        // GetExpectedUnits returns the 0 itself and the second test alone would find no
        // difference. With factor 12, Cantidad 3 and Unidades 30, the second test fails because 36
        // is expected.
        if ((cantidad == zero) != (unidades == zero) || GetExpectedUnits() != unidades)
            RaiseFieldError(Unidades, DepositWrongValueText(), Producto);
    }
    // A price needs a quantity to apply to: Precio 5 with Cantidad 0 is refused, while a quantity
    // without a price is accepted.
    if (AmountOf(Precio) != zero && cantidad == zero)
        RaiseFieldError(Cantidad, DepositZeroText(), Producto);
    // A null type counts as an entry and a null situation as the empty one, so a line with both
    // null is refused for its missing situation.
    const int tipo = TipoMov->IsNull() ? kMovEntrada : TipoMov->AsInteger();
    const int situacion = Situacion->IsNull() ? kSituacionVacia : Situacion->AsInteger();
    if (tipo == kMovEntrada && situacion == kSituacionVacia)
        RaiseFieldError(Situacion, DepositUnfilledSituationText(), Producto);
    if (tipo == kMovSalida && situacion != kSituacionVacia)
        RaiseFieldError(Situacion, DepositExitSituationText(), Producto);
}

// ---- the queries

namespace {

// A lot's stock: entries and exits added (exits are stored negative).
const QString kStockSelect = QStringLiteral(
    "SELECT DepositoAlmacenLin.Almacen, Stock = SUM(CASE DepositoAlmacenLin.TipoMov WHEN 0 THEN "
    "DepositoAlmacenLin.Unidades ELSE 0 END) + SUM(CASE DepositoAlmacenLin.TipoMov WHEN 1 THEN "
    "DepositoAlmacenLin.Unidades ELSE 0 END) FROM DepositoAlmacenLin LEFT JOIN DepositoAlmacenCab ON "
    "DepositoAlmacenCab.Empresa = DepositoAlmacenLin.Empresa AND DepositoAlmacenCab.Numero = DepositoAlmacenLin.Numero "
    "WHERE DepositoAlmacenLin.Empresa = :PARAM_EMPRESA AND DepositoAlmacenLin.Producto = :PARAM_PRODUCTO AND "
    "DepositoAlmacenCab.VenCliente = :PARAM_CLIENTE AND DepositoAlmacenLin.Partida = :PARAM_PARTIDA");
// Kept apart from the SELECT so that a further condition can be added to the WHERE clause before
// the grouping. The lot is already fixed by a parameter, so the groups amount to one row per
// warehouse. There is no HAVING clause: a warehouse whose entries and exits cancel out still gives
// a row, with stock 0.
const QString kStockGroup = QStringLiteral(
    " GROUP BY DepositoAlmacenLin.Almacen, DepositoAlmacenLin.Partida ORDER BY DepositoAlmacenLin.Almacen");

// Customer, product, lot and movement type are fixed by the WHERE clause, so in effect the order
// is date, then deposit number, then line; of two entries on the same day the lower number comes
// first. The conditions on the line table also drop deposits without a matching line, despite the
// LEFT JOIN. Execute reads the five columns by position.
const QString kFirstEntry = QStringLiteral(
    "SELECT DepositoAlmacenLin.Fecha, DepositoAlmacenLin.Cantidad, DepositoAlmacenLin.Albaran, "
    "DepositoAlmacenLin.Numero, DepositoAlmacenLin.Linea FROM DepositoAlmacenCab LEFT JOIN DepositoAlmacenLin ON "
    "DepositoAlmacenLin.Empresa = DepositoAlmacenCab.Empresa AND DepositoAlmacenLin.Numero = DepositoAlmacenCab.Numero "
    "WHERE DepositoAlmacenCab.Empresa = :PARAM_EMPRESA AND DepositoAlmacenCab.VenCliente = :PARAM_CLIENTE AND "
    "DepositoAlmacenLin.Producto = :PARAM_PRODUCTO AND DepositoAlmacenLin.Partida = :PARAM_PARTIDA AND "
    "DepositoAlmacenLin.TipoMov = 0 ORDER BY DepositoAlmacenCab.VenCliente, DepositoAlmacenLin.Producto, "
    "DepositoAlmacenLin.Partida, DepositoAlmacenLin.TipoMov, DepositoAlmacenLin.Fecha, DepositoAlmacenLin.Numero, "
    "DepositoAlmacenLin.Linea");

// The name is given without the colon that marks the parameter in the SQL text.
void setParam(TfwQuery &query, const char *name, const QVariant &value)
{
    query.ParamByName(QString::fromLatin1(name))->setValue(value);
}

} // namespace

// Only prepares the objects; nothing is opened or read until Run. A connection passed in stays the
// caller's, while an own connection is a child of this object and is deleted with it.
TkvDepositQuery::TkvDepositQuery(QObject *owner, TfwConnection *connection, const QString &statement)
    : QObject(owner)
{
    if (!connection) {
        m_ownConnection = new TfwConnection(this);
        m_ownConnection->SetMode(1);
        // From here on both cases go through the same pointer; m_ownConnection stays null when the
        // caller supplied the connection, and Run tells the two cases apart by that.
        connection = m_ownConnection;
    }
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(connection);
    m_query->SQL() << statement;
}

void TkvDepositQuery::Run()
{
    // Only the own connection is opened on demand; this class leaves the state of a caller's
    // connection alone.
    if (m_ownConnection && !m_ownConnection->Connected())
        m_ownConnection->Open();
    // Has to come after the parameters are set, since the rows of an already open query still
    // belong to the previous values.
    RequeryOrReopen(*m_query);
}

// Moves the cursor of the shared query to the first row although the method is const. No rows
// means the lot has no movements, which is reported as stock 0.
Currency TkvDepositQuery::FirstValue() const
{
    m_query->First();
    if (m_query->Eof())
        return Currency();
    // Column 0 is the warehouse and column 1 the summed stock, in the order kStockSelect lists
    // them.
    const dataset::Field *stock = m_query->Fields().at(1);
    return AmountOf(stock);
}

// The added condition limits the groups to a single warehouse, so the result has at most one row
// and FirstValue is the complete answer.
TkvGetStockPartidaAlmacen::TkvGetStockPartidaAlmacen(QObject *owner, TfwConnection *connection)
    : TkvDepositQuery(owner, connection,
        kStockSelect + QStringLiteral(" AND DepositoAlmacenLin.Almacen = :PARAM_ALMACEN") + kStockGroup)
{
}

Currency TkvGetStockPartidaAlmacen::Execute(
    int empresa, int cliente, const QString &producto, const QString &almacen, const QString &partida)
{
    // Trimming serves only this test; the product goes to the query exactly as given.
    if (producto.trimmed().isEmpty())
        return Currency();
    setParam(Query(), "PARAM_EMPRESA", empresa);
    setParam(Query(), "PARAM_CLIENTE", cliente);
    setParam(Query(), "PARAM_PRODUCTO", producto);
    setParam(Query(), "PARAM_ALMACEN", almacen);
    setParam(Query(), "PARAM_PARTIDA", partida);
    Run();
    return FirstValue();
}

TkvGetStockPartida::TkvGetStockPartida(QObject *owner, TfwConnection *connection)
    : TkvDepositQuery(owner, connection, kStockSelect + kStockGroup)
{
}

// The result is the stock of the first warehouse by code, not a total: with 40 in warehouse 01 and
// 25 in 02 it returns 40, and Rows gives both.
Currency TkvGetStockPartida::Execute(int empresa, int cliente, const QString &producto, const QString &partida)
{
    // Returns before Run, so the query and whatever Rows reads from it stay as they were.
    if (producto.trimmed().isEmpty())
        return Currency();
    setParam(Query(), "PARAM_EMPRESA", empresa);
    setParam(Query(), "PARAM_CLIENTE", cliente);
    setParam(Query(), "PARAM_PRODUCTO", producto);
    setParam(Query(), "PARAM_PARTIDA", partida);
    Run();
    return FirstValue();
}

// Reads the open result again without running the statement, so Execute has to come first.
QList<QPair<QString, Currency>> TkvGetStockPartida::Rows() const
{
    QList<QPair<QString, Currency>> rows;
    // Before the first Execute the query is not open, and the list is simply empty.
    if (!Query().Active())
        return rows;
    for (Query().First(); !Query().Eof(); Query().Next())
        rows.append({Query().Fields().at(0)->AsString(), AmountOf(Query().Fields().at(1))});
    // Puts the shared cursor back on the first row, where Execute left it.
    Query().First();
    return rows;
}

TkvGetPrimeraEntradaPartida::TkvGetPrimeraEntradaPartida(QObject *owner, TfwConnection *connection)
    : TkvDepositQuery(owner, connection, kFirstEntry)
{
}

// The output arguments are written only when true is returned; on false they keep the caller's
// values, so those must not be read as a result.
bool TkvGetPrimeraEntradaPartida::Execute(int empresa, int cliente, const QString &producto, const QString &partida,
    QDateTime &fecha, Currency &cantidad, QString &albaran, QString &numero, int &linea)
{
    if (producto.trimmed().isEmpty())
        return false;
    setParam(Query(), "PARAM_EMPRESA", empresa);
    setParam(Query(), "PARAM_CLIENTE", cliente);
    setParam(Query(), "PARAM_PRODUCTO", producto);
    setParam(Query(), "PARAM_PARTIDA", partida);
    Run();
    Query().First();
    if (Query().Eof())
        return false;
    // The positions follow the SELECT list of kFirstEntry: date, quantity, delivery note, deposit
    // number, line. Reordering the columns there without changing these lines would mix up the
    // values.
    const auto &fields = Query().Fields();
    fecha = fields.at(0)->AsDateTime();
    cantidad = AmountOf(fields.at(1));
    albaran = fields.at(2)->AsString();
    numero = fields.at(3)->AsString();
    linea = fields.at(4)->AsInteger();
    return true;
}

} // namespace talvo::customs
