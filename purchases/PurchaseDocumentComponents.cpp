/*
 * Describes the columns of purchase headers and lines as rows bound to field pointers, and holds
 * the rules that work through those pointers. The pointers start out null, so the rows must be
 * added and the fields bound before the new-record, amount, navigation or check methods run.
 * Amounts flow from header to line: the header supplies rounding decimals and exchange rate, the
 * line supplies price, quantities, discounts and weights, and CalculatePurchaseLine returns the
 * figures the line stores. The unit conversions and checks read the same line fields. No method
 * here reacts to a changed field by itself; the recalculation and the checks run when they are
 * called.
 */
#include "purchases/PurchaseDocumentComponents.h"

#include <QDateTime>

#include "documents/PurchaseLineAmounts.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFieldTable.h"
#include "framework/data/fwSession.h"
#include "masterdata/dmProductosUnidades.h"
#include "purchases/PurchaseTexts.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::purchases {

// ---- TdcPurchaseHeader

int TdcPurchaseHeader::Decimals() const
{
    // Only null falls back to 2. A stored 0 is a real setting and is returned as 0, so a currency
    // without decimals rounds to whole units.
    return MonedaDecimales->IsNull() ? 2 : MonedaDecimales->AsInteger();
}

// Null is first folded into 0, and 0 is then replaced by 1, so the amount calculation never
// receives a zero rate. Other values pass unchanged: 1.25 stays 1.25, and the sign is not tested.
double TdcPurchaseHeader::ExchangeRate() const
{
    const double rate = Cotizacion->IsNull() ? 0 : Cotizacion->AsFloat();
    return rate != 0 ? rate : 1;
}

// Not virtual, so it runs only where a derived header calls it from its own new-record code, after
// its fields are bound. Numero and Fecha are not set here.
void TdcPurchaseHeader::SharedNewRecord()
{
    // The clock is read once so that both stamps of a new document are identical; two readings
    // could differ by some milliseconds.
    const QDateTime now = QDateTime::currentDateTime();
    Serie->setAsInteger(1);
    FechaCreado->setValue(now);
    FechaActualizado->setValue(now);
    Conforme->setAsInteger(1);
    Cotizacion->setAsFloat(1);
    // The company's decimals are written into the document itself, so Decimals() later reads the
    // document's own column and not the current company setting. With a company value of 0 the new
    // document rounds to 0 decimals, not to the fallback of 2.
    MonedaDecimales->setAsInteger(CompanySettings(*this)->Decimales);
    IntrastatDeclarar->setAsInteger(0);
    AplicarIPV->setAsInteger(0);
}

// The base class step runs first and in every case; StampUpdates controls only the two stamps
// below it, not the rest of the post.
void TdcPurchaseHeader::DataBeforePost()
{
    TfwDataComponent::DataBeforePost();
    if (!StampUpdates)
        return;
    // The stamp is taken again at each stamped post, the first one included, so it replaces the
    // value SharedNewRecord gave and can be later than FechaCreado even on a document posted once.
    FechaActualizado->setValue(QDateTime::currentDateTime());
    Operador->setAsInteger(CurrentUserId);
}

// ---- TdcPurchaseHeader: the columns of both headers

TfwField TdcPurchaseHeader::TaxIdKindField(TfwSmallintField **member)
{
    // The row receives the address of the member pointer, not the field, because the pointer is
    // still null when the columns are declared. The column is a number and the labels are
    // positional: the blank entry holds position 0, "NIF" position 1 and "No Censado" position 7.
    // Inserting a label in the middle would shift the ones after it.
    return {.field = member,
        .name = "TipoNIF",
        .label = QStringLiteral("Tipo Identificación Fiscal"),
        .width = 12,
        .items = {QString(), QStringLiteral("NIF"), QStringLiteral("NIF-IVA (Intracomunitario)"),
            QStringLiteral("Pasaporte"), QStringLiteral("Doc. Oficial Identif. País Residencia"),
            QStringLiteral("Cert. Residencia Fiscal"), QStringLiteral("Otro"), QStringLiteral("No Censado")},
        .left = true};
}

TfwField TdcPurchaseHeader::TaxIdField(TfwStringField **member)
{
    return {.field = member, .name = "NIF", .label = QStringLiteral("NIF")};
}

TfwField TdcPurchaseHeader::PaymentMethodField(TfwStringField **member)
{
    // These are designated initializers, which C++ requires in the order TfwField declares its
    // members. A new attribute therefore goes in its declared place and not simply at the end;
    // attributes left out keep their defaults.
    return {.field = member,
        .name = "FormaPago",
        .label = QStringLiteral("Forma Pago"),
        .required = true,
        .code = true,
        .emptyIsNull = true,
        .lookup = "TluFormasPago"};
}

// This list has no blank entry, unlike the one of TipoNIF: "Normal" is at position 0 and "Agencias
// de Viaje" at position 8. New regimes belong at the end so that the existing positions hold.
TfwField TdcPurchaseHeader::VATRegimeField(TfwSmallintField **member)
{
    return {.field = member,
        .name = "RegimenIVA",
        .label = QStringLiteral("Régimen IVA"),
        .items = {QStringLiteral("Normal"), QStringLiteral("Con Recargo"), QStringLiteral("Exento"),
            QStringLiteral("Especial"), QStringLiteral("Intracomunitario"), QStringLiteral("Importación"),
            QStringLiteral("Inv. Sujeto Pasivo"), QStringLiteral("Criterio de Caja"),
            QStringLiteral("Agencias de Viaje")}};
}

TfwField TdcPurchaseHeader::WithholdingField(TfwStringField **member)
{
    return {.field = member,
        .name = "TipoIRPF",
        .label = QStringLiteral("Tipo IRPF"),
        .code = true,
        .emptyIsNull = true,
        .lookup = "TluTiposIRPF"};
}

// The currency is not required and an empty code is declared as null, so a document may carry no
// currency. Amounts can still be calculated then, because the rate and the decimals have columns
// and fallbacks of their own.
TfwField TdcPurchaseHeader::CurrencyField(TfwStringField **member)
{
    return {.field = member,
        .name = "Moneda",
        .label = QStringLiteral("Moneda"),
        .code = true,
        .emptyIsNull = true,
        .lookup = "TluMonedas"};
}

// Closed to editing because DataBeforePost writes the current user into the header's Operador. A
// component that passes a member of its own has to fill it itself.
TfwField TdcPurchaseHeader::OperatorField(TfwSmallintField **member)
{
    return {.field = member,
        .name = "Operador",
        .label = QStringLiteral("Operador"),
        .lookup = "TluUsuarios",
        .edit = TfwEditRestriction::Never};
}

// Static and given the member's address because headers and lines each have their own Proyecto;
// neither class derives from the other, so they share the row and not the field.
TfwField TdcPurchaseHeader::ProjectField(TfwStringField **member)
{
    return {.field = member,
        .name = "Proyecto",
        .label = QStringLiteral("Proyecto"),
        .code = true,
        .emptyIsNull = true,
        .lookup = "TluProyectos",
        .window = "TkvPY010"};
}

// Serie can be chosen only while the record is being inserted and is fixed afterwards.
// SharedNewRecord starts it at 1. Unlike the static rows above, this one binds the header's own
// member and so needs an instance.
TfwField TdcPurchaseHeader::SerieField()
{
    return {.field = &Serie,
        .name = "Serie",
        .label = QStringLiteral("Serie"),
        .width = 3,
        .required = true,
        .items = SeriesItems(),
        .left = true,
        .edit = TfwEditRestriction::WhileInserting};
}

TfwField TdcPurchaseHeader::FechaField()
{
    return {.field = &Fecha, .name = "Fecha", .label = QStringLiteral("Fecha"), .required = true};
}

TfwField TdcPurchaseHeader::TransportistaField()
{
    return {.field = &Transportista,
        .name = "Transportista",
        .label = QStringLiteral("Transportista"),
        .code = true,
        .emptyIsNull = true,
        .lookup = "TluTransportistas"};
}

TfwField TdcPurchaseHeader::ComentarioField()
{
    return {.field = &Comentario, .name = "Comentario", .label = QStringLiteral("Comentario")};
}

// The order of the rows is the order in which the columns are added, so moving one changes the
// layout of each header that calls this. TipoNIF, NIF and Proyecto come from the static builders,
// which keeps their labels and attributes equal to those of other components using the same
// builders.
void TdcPurchaseHeader::AddSupplierFields()
{
    AddFields({
        {.field = &Conforme, .name = "Conforme", .label = QStringLiteral("Conforme"), .boolean = true},
        {.field = &Centro,
            .name = "Centro",
            .label = QStringLiteral("Centro"),
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluCentros"},
        {.field = &ComProveedor,
            .name = "ComProveedor",
            .label = QStringLiteral("Código Proveedor"),
            .required = true,
            .window = "TkvPV010"},
        {.field = &ComNombre,
            .name = "ComNombre",
            .label = QStringLiteral("Nombre Proveedor"),
            .width = 35,
            .words = true},
        {.field = &ComDirec1, .name = "ComDirec1", .label = QStringLiteral("Dirección 1")},
        {.field = &ComDirec2, .name = "ComDirec2", .label = QStringLiteral("Dirección 2")},
        {.field = &ComPoblacion, .name = "ComPoblacion", .label = QStringLiteral("Población")},
        {.field = &ComCPostal, .name = "ComCPostal", .label = QStringLiteral("C.Postal"), .window = "TkvGN039B"},
        {.field = &ComEstado,
            .name = "ComEstado",
            .label = QStringLiteral("Provincia"),
            .code = true,
            .emptyIsNull = true},
        {.field = &ComPais,
            .name = "ComPais",
            .label = QStringLiteral("País"),
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluPaises"},
        {.field = &ComResponsable, .name = "ComResponsable", .label = QStringLiteral("Responsable")},
        {.field = &ComTelefono, .name = "ComTelefono", .label = QStringLiteral("Teléfono")},
        TaxIdKindField(&TipoNIF),
        TaxIdField(&NIF),
        {.field = &NReferencia, .name = "NReferencia", .label = QStringLiteral("Nuestra Referencia")},
        ProjectField(&Proyecto),
    });
}

// EnvCodigo and CtaPago name a pair of key columns, with ComProveedor first, because their codes
// belong to a supplier. The pair uses ComProveedor and not FrarProveedor, even when the two
// differ. The key names are plain strings matching the .name of the columns, so a renamed column
// must be changed there too; the compiler will not notice.
void TdcPurchaseHeader::AddTermsFields(const TkvRegistroEmpresa &company)
{
    AddFields({
        {.field = &FrarProveedor,
            .name = "FrarProveedor",
            .label = QStringLiteral("Facturar a Proveedor"),
            .required = true,
            .window = "TkvPV010"},
        {.field = &EnvCodigo,
            .name = "EnvCodigo",
            .label = QStringLiteral("Env. Codigo"),
            .code = true,
            .emptyIsNull = true,
            .keyFields = "ComProveedor;EnvCodigo"},
        {.field = &EnvNombre, .name = "EnvNombre", .label = QStringLiteral("Env. Nombre"), .width = 35},
        {.field = &EnvDirec1, .name = "EnvDirec1", .label = QStringLiteral("Env. Dirección 1")},
        {.field = &EnvDirec2, .name = "EnvDirec2", .label = QStringLiteral("Env. Dirección 2")},
        {.field = &EnvPoblacion, .name = "EnvPoblacion", .label = QStringLiteral("Env. Población")},
        {.field = &EnvCPostal, .name = "EnvCPostal", .label = QStringLiteral("Env. C.Postal"), .window = "TkvGN039B"},
        {.field = &EnvEstado,
            .name = "EnvEstado",
            .label = QStringLiteral("Env. Provincia"),
            .code = true,
            .emptyIsNull = true},
        {.field = &EnvPais,
            .name = "EnvPais",
            .label = QStringLiteral("Env. País"),
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluPaises"},
        {.field = &EnvResponsable, .name = "EnvResponsable", .label = QStringLiteral("Env. Responsable")},
        PaymentMethodField(&FormaPago),
        {.field = &CtaPago,
            .name = "CtaPago",
            .label = QStringLiteral("Cód. Transferencia"),
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluProveedoresCtaPago",
            .keyFields = "ComProveedor;CtaPago"},
        VATRegimeField(&RegimenIVA),
        WithholdingField(&TipoIRPF),
        {.field = &DtoProveedor,
            .name = "DtoProveedor",
            .label = QStringLiteral("% Dto. Proveedor"),
            .format = company.FmtDtos},
        {.field = &GrupoContable,
            .name = "GrupoContable",
            .label = QStringLiteral("Grp. Contable Negocio"),
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluGruposContablesNegocio"},
        {.field = &Comprador,
            .name = "Comprador",
            .label = QStringLiteral("Comprador"),
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluVendedores"},
    });
}

// AplicarIPV and IntrastatDeclarar are small integers shown as yes/no, and SharedNewRecord starts
// both at 0, so each is off until it is set. IncotermsPoblacion is free text, without the code and
// lookup attributes its neighbours have.
void TdcPurchaseHeader::AddTradeFields()
{
    AddFields({
        {.field = &Portes,
            .name = "Portes",
            .label = QStringLiteral("Portes"),
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluPortes"},
        {.field = &AplicarIPV,
            .name = "AplicarIPV",
            .label = QStringLiteral("Aplicar Impto. Especial (RAEE/IBEE/PV, ...)"),
            .boolean = true},
        {.field = &IncotermsCodigo,
            .name = "IncotermsCodigo",
            .label = QStringLiteral("Incoterms (Intrastat)"),
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluIncoterms"},
        {.field = &IncotermsPoblacion,
            .name = "IncotermsPoblacion",
            .label = QStringLiteral("Incoterms Población"),
            .emptyIsNull = true},
        {.field = &IntrastatDeclarar,
            .name = "IntrastatDeclarar",
            .label = QStringLiteral("Intrastat - Incluir en Declaración"),
            .boolean = true},
        {.field = &IntrastatNaturaleza,
            .name = "IntrastatNaturaleza",
            .label = QStringLiteral("Intrastat - Naturaleza Transacción"),
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluIntrastatNaturalezaTransaccion"},
        {.field = &IntrastatModoTransporte,
            .name = "IntrastatModoTransporte",
            .label = QStringLiteral("Intrastat - Modo Transporte"),
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluIntrastatModoTransporte"},
        {.field = &IntrastatPuerto,
            .name = "IntrastatPuerto",
            .label = QStringLiteral("Intrastat - Cód. Puerto"),
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluIntrastatPuerto"},
    });
}

// The rate is required but closed to the user, so code has to supply it; SharedNewRecord does so
// with 1. CalculateAmounts reads rate and decimals at the moment it is called, so after a change
// to either, lines keep their old amounts until it is run for them again.
void TdcPurchaseHeader::AddCurrencyFields()
{
    AddFields({
        CurrencyField(&Moneda),
        {.field = &Cotizacion,
            .name = "Cotizacion",
            .label = QStringLiteral("Cotización"),
            .required = true,
            .edit = TfwEditRestriction::Never},
        {.field = &MonedaDecimales,
            .name = "MonedaDecimales",
            .label = QStringLiteral("Decimales Moneda"),
            .edit = TfwEditRestriction::Never},
    });
}

// The stamps are closed to editing because SharedNewRecord and DataBeforePost write them. The
// labels of the free columns are the titles configured by the company, while their names stay
// fixed, so code can address them whatever the title says.
void TdcPurchaseHeader::AddStampAndFreeFields(const TkvRegistroEmpresa &company)
{
    AddFields({
        {.field = &FechaCreado,
            .name = "FechaCreado",
            .label = QStringLiteral("Fecha Creado"),
            .edit = TfwEditRestriction::Never},
        {.field = &FechaActualizado,
            .name = "FechaActualizado",
            .label = QStringLiteral("Fecha Actualizado"),
            .edit = TfwEditRestriction::Never},
        OperatorField(&Operador),
        {.field = &LibreClave1,
            .name = "LibreClave1",
            .label = company.ProvLibreClave1Titulo,
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluCTC_Proveedor1"},
        {.field = &LibreClave2,
            .name = "LibreClave2",
            .label = company.ProvLibreClave2Titulo,
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluCTC_Proveedor2"},
        {.field = &LibreTexto1, .name = "LibreTexto1", .label = company.ProvLibreTexto1Titulo},
        {.field = &LibreTexto2, .name = "LibreTexto2", .label = company.ProvLibreTexto2Titulo},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = company.ProvLibreFecha1Titulo},
        {.field = &LibreEntero1, .name = "LibreEntero1", .label = company.ProvLibreEntero1Titulo},
        {.field = &LibreNumerico1, .name = "LibreNumerico1", .label = company.ProvLibreNumerico1Titulo},
    });
}

// Directions are 0 first, 1 previous, 2 next and 3 last; another value returns false without a
// search. Values and operators are lists parallel to the key fields, so the key must consist of
// the fixed columns in the order of fixedKeys, followed by Numero. For an order whose fixed key is
// 2, moving forward from Numero N searches with values {2, N} and operators {"=", ">"}.
bool TdcPurchaseHeader::NavigateByNumber(int direction, const QVariantList &fixedKeys)
{
    TfwSQLNavigator *nav = GetNavigator();
    const QList<dataset::Field *> keys = GetKeyFieldList();
    // Without an open, non-empty dataset there is no number to start from, and the null is what
    // the cases below test. A record whose Numero is still null is treated the same way.
    const QVariant numero = Active() && !IsEmpty() ? Numero->Value() : QVariant();
    QVariantList fixedOnly = fixedKeys;
    QVariantList equalOnly;
    for (qsizetype i = 0; i < fixedKeys.size(); ++i)
        equalOnly << QStringLiteral("=");
    // Numero gets a null value with an empty operator so that both lists stay as long as the key.
    // With a fixed key of 2 they become {2, null} and {"=", ""}: the kind is pinned and the number
    // left open.
    fixedOnly << QVariant();
    equalOnly << QString();
    // Returns the values and fills the operators through its second parameter, clearing them first
    // so that the two lists always have equal length. The references it captures are valid because
    // it is used only inside this call.
    auto withNumber = [&fixedKeys, &numero](const QString &op, QVariantList &ops) {
        QVariantList values = fixedKeys;
        values << numero;
        ops.clear();
        for (qsizetype i = 0; i < fixedKeys.size(); ++i)
            ops << QStringLiteral("=");
        ops << op;
        return values;
    };
    bool found = false;
    QVariantList ops;
    switch (direction) {
    case 0:
        found = nav->First(keys, fixedOnly, equalOnly);
        break;
    case 1:
        if (numero.isNull()) {
            // Going back with no current number lands on the last document, as if the search
            // started after the end.
            found = nav->Last(keys, fixedOnly, equalOnly);
        } else {
            // The values are built in a statement of their own because this call also fills ops.
            // Written as an argument next to ops it would depend on the order in which arguments
            // are evaluated, which C++ leaves unspecified.
            const QVariantList values = withNumber(QStringLiteral("<"), ops);
            found = nav->Prior(keys, values, ops);
        }
        break;
    case 2:
        if (numero.isNull()) {
            // Going forward with no current number lands on the first document, the mirror of the
            // previous case.
            found = nav->First(keys, fixedOnly, equalOnly);
        } else {
            const QVariantList values = withNumber(QStringLiteral(">"), ops);
            found = nav->Next(keys, values, ops);
        }
        break;
    case 3:
        found = nav->Last(keys, fixedOnly, equalOnly);
        break;
    default:
        return false;
    }
    // The short circuit means the navigator's key is read only after a successful search. When
    // nothing is found, for example past the last number, no selection is attempted; when
    // something is found, the result is that of the selection.
    return found && SelectByPK(nav->KeyValues());
}

// ---- TdcPurchaseLine: the columns of both line tables

TfwField TdcPurchaseLine::UnidadesField(const TkvRegistroEmpresa &company)
{
    return {.field = &Unidades,
        .name = "Unidades",
        .label = QStringLiteral("Unidades"),
        .width = 6,
        .format = company.FmtCantidad};
}

// Uses the same format as Unidades, and the two belong together: ValidatePriceAndUnits refuses a
// pair in which one does not stand for the other.
TfwField TdcPurchaseLine::CantidadField(const TkvRegistroEmpresa &company)
{
    return {.field = &Cantidad,
        .name = "Cantidad",
        .label = QStringLiteral("Cantidad"),
        .width = 6,
        .format = company.FmtCantidad};
}

// Closed to editing because CalculateAmounts overwrites it; a typed value would be lost at the
// next calculation.
TfwField TdcPurchaseLine::ImporteDLField(const TkvRegistroEmpresa &company)
{
    return {.field = &ImporteDL,
        .name = "ImporteDL",
        .label = QStringLiteral("Importe (DL)"),
        .edit = TfwEditRestriction::Never,
        .format = company.FmtMoneda};
}

// Closed to the user but not computed here. It is an input of both unit conversions and of the
// amount, so code that changes it should recalculate the line afterwards.
TfwField TdcPurchaseLine::CantPorUnidadMedidaField(const TkvRegistroEmpresa &company)
{
    return {.field = &CantPorUnidadMedida,
        .name = "CantPorUnidadMedida",
        .label = QStringLiteral("Cant. por Und. Medida"),
        .edit = TfwEditRestriction::Never,
        .format = company.FmtCantidad};
}

TfwField TdcPurchaseLine::LineaOPField()
{
    return {.field = &LineaOP, .name = "LineaOP", .label = QStringLiteral("Nº Línea O.P."), .hidden = true};
}

TfwField TdcPurchaseLine::LineaOTField()
{
    return {.field = &LineaOT, .name = "LineaOT", .label = QStringLiteral("Nº Línea O.T.")};
}

TfwField TdcPurchaseLine::ToleranciaHumedImpurField(const TkvRegistroEmpresa &company)
{
    return {.field = &ToleranciaHumedImpur,
        .name = "ToleranciaHumedImpur",
        .label = QStringLiteral("Tolerancia Humed. Impur."),
        .format = company.FmtDtos};
}

TfwField TdcPurchaseLine::ToleranciaAcidezField(const TkvRegistroEmpresa &company)
{
    return {.field = &ToleranciaAcidez,
        .name = "ToleranciaAcidez",
        .label = QStringLiteral("Tolerancia Acidez"),
        .format = company.FmtDtos};
}

// Producto and its row come from the base class TdcProductLine, which is why no Producto member is
// bound here.
void TdcPurchaseLine::AddGoodsFields()
{
    AddFields({
        ProductField(),
        {.field = &Descripcion, .name = "Descripcion", .label = QStringLiteral("Descripción"), .width = 35},
        {.field = &CodEAN, .name = "CodEAN", .label = QStringLiteral("Cód. EAN"), .code = true, .emptyIsNull = true},
    });
}

// CantAFacturar is separate from Cantidad, and the amount calculation receives both. CantPorEnvase
// takes part in UnidadesFromCantidad, while Envases is read by none of the rules here.
void TdcPurchaseLine::AddPackagingFields(const TkvRegistroEmpresa &company)
{
    AddFields({
        {.field = &CantAFacturar,
            .name = "CantAFacturar",
            .label = QStringLiteral("Cant. a Facturar"),
            .width = 6,
            .format = company.FmtCantidad},
        {.field = &CantPorEnvase, .name = "CantPorEnvase", .label = QStringLiteral("Cant. por Envase")},
        {.field = &Envases,
            .name = "Envases",
            .label = QStringLiteral("Envases"),
            .width = 6,
            .format = QStringLiteral("#,##0.###;; ")},
    });
}

// The line has its own DtoProveedor besides the header's, and CalculateAmounts reads the one on
// the line. Changing the header's discount therefore has no effect on an amount until the line's
// column is changed as well.
void TdcPurchaseLine::AddPriceFields(const TkvRegistroEmpresa &company)
{
    AddFields({
        {.field = &PrecioCompra,
            .name = "PrecioCompra",
            .label = QStringLiteral("Precio"),
            .format = company.FmtPrecioCoste},
        {.field = &DtoLinea1,
            .name = "DtoLinea1",
            .label = QStringLiteral("% Dto. 1"),
            .width = 4,
            .format = company.FmtDtos},
        {.field = &DtoLinea2,
            .name = "DtoLinea2",
            .label = QStringLiteral("% Dto. 2"),
            .width = 4,
            .format = company.FmtDtos},
        {.field = &DtoCantidad,
            .name = "DtoCantidad",
            .label = QStringLiteral("% Dto. por Cant."),
            .width = 4,
            .format = company.FmtDtos},
        {.field = &DtoProveedor,
            .name = "DtoProveedor",
            .label = QStringLiteral("% Dto. Proveedor"),
            .width = 4,
            .format = company.FmtDtos},
    });
}

// Both columns are results of CalculateAmounts and so closed to editing. The net price uses the
// cost price format and not the money format, since it is a price per unit and not a total.
void TdcPurchaseLine::AddNetFields(const TkvRegistroEmpresa &company)
{
    AddFields({
        {.field = &ImporteDtos,
            .name = "ImporteDtos",
            .label = QStringLiteral("Importe Dtos."),
            .edit = TfwEditRestriction::Never,
            .format = company.FmtMoneda},
        {.field = &PrecioNetoDL,
            .name = "PrecioNetoDL",
            .label = QStringLiteral("Precio Neto (DL)"),
            .edit = TfwEditRestriction::Never,
            .format = company.FmtPrecioCoste},
    });
}

// IPV can be edited and enters the line amount as a tax per unit. IVA and RE are closed to editing
// and are not passed to CalculateAmounts, so the line's Importe does not depend on them.
void TdcPurchaseLine::AddTaxFields(const TkvRegistroEmpresa &company)
{
    AddFields({
        {.field = &IVA,
            .name = "IVA",
            .label = QStringLiteral("% IVA"),
            .width = 6,
            .edit = TfwEditRestriction::Never,
            .format = company.FmtPorcImptos},
        {.field = &RE,
            .name = "RE",
            .label = QStringLiteral("% RE"),
            .width = 6,
            .edit = TfwEditRestriction::Never,
            .format = company.FmtPorcImptos},
        {.field = &IPV,
            .name = "IPV",
            .label = QStringLiteral("Impto. Especial (RAEE/IBEE/PV,...)"),
            .width = 6,
            .format = company.FmtFlotante},
    });
}

// PesoBruto and PorcRendimientoFS are inputs of CalculateAmounts, so a change to either calls for
// a recalculation. PesoNeto and Volumen do not enter it.
void TdcPurchaseLine::AddWeightFields(const TkvRegistroEmpresa &company)
{
    AddFields({
        {.field = &PesoBruto,
            .name = "PesoBruto",
            .label = QStringLiteral("Peso Bruto Unidad"),
            .format = company.FmtPeso},
        {.field = &PesoNeto,
            .name = "PesoNeto",
            .label = QStringLiteral("Peso Neto Unidad"),
            .format = company.FmtPeso},
        {.field = &Volumen, .name = "Volumen", .label = QStringLiteral("Volumen Unidad"), .format = company.FmtVolumen},
        {.field = &PorcRendimientoFS,
            .name = "PorcRendimientoFS",
            .label = QStringLiteral("% Rendimiento Frutos Secos"),
            .format = company.FmtPorcComis},
    });
}

// In IntrastatRegimenEstadistico the blank first entry makes the position of each label equal the
// digit it starts with: "1. Destino Final" is at position 1. Removing the blank would shift them
// all by one.
void TdcPurchaseLine::AddIntrastatFields(const TkvRegistroEmpresa &company)
{
    AddFields({
        {.field = &IntrastatCodigoNC,
            .name = "IntrastatCodigoNC",
            .label = QStringLiteral("Intrastat - Cód. NC"),
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluIntraestatCodigosNC"},
        {.field = &IntrastatPaisOrigen,
            .name = "IntrastatPaisOrigen",
            .label = QStringLiteral("Intrastat - País Origen"),
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluPaises"},
        {.field = &IntrastatRegimenEstadistico,
            .name = "IntrastatRegimenEstadistico",
            .label = QStringLiteral("Intrastat - Rég. Estadís."),
            .emptyIsNull = true,
            .items
            = {QString(), QStringLiteral("1. Destino Final"), QStringLiteral("2. Temp.Reintroduc. / Dest. Final Otro"),
                QStringLiteral("3. Temp. Reparadas / Temp. Transform."), QStringLiteral("4. Devueltas mismo Estado"),
                QStringLiteral("5. Devueltas Trasform.")}},
        {.field = &IntrastatMasaNeta,
            .name = "IntrastatMasaNeta",
            .label = QStringLiteral("Intrastat - Masa Neta"),
            .emptyIsNull = true,
            .format = company.FmtCantidad},
        {.field = &IntrastatUnidadSuplementaria,
            .name = "IntrastatUnidadSuplementaria",
            .label = QStringLiteral("Intrastat - Und. Suplementaria"),
            .emptyIsNull = true,
            .format = company.FmtCantidad},
        {.field = &IntrastatImporteFacturado,
            .name = "IntrastatImporteFacturado",
            .label = QStringLiteral("Intrastat - Imp. Facturado"),
            .emptyIsNull = true,
            .format = company.FmtMoneda},
        {.field = &IntrastatValorEstadistico,
            .name = "IntrastatValorEstadistico",
            .label = QStringLiteral("Intrastat - Valor Estadís."),
            .emptyIsNull = true,
            .format = company.FmtMoneda},
        {.field = &DimVariantes,
            .name = "DimVariantes",
            .label = QStringLiteral("Dimensiones Variantes"),
            .edit = TfwEditRestriction::Never},
    });
}

void TdcPurchaseLine::AddSalesOrderFields(const TkvRegistroEmpresa &company)
{
    AddFields({
        {.field = &PedidoVentaNumero,
            .name = "PedidoVentaNumero",
            .label = QStringLiteral("Nº Pedido Venta"),
            .width = 10,
            .code = true},
        {.field = &PedidoVentaLinea,
            .name = "PedidoVentaLinea",
            .label = QStringLiteral("Línea Pedido Venta "),
            .format = company.FmtEntero},
    });
}

// The titles come from the settings that start with ProLibre, for products; the header uses the
// similarly named ProvLibre ones, for suppliers. The column names are the same in both classes, so
// the prefix is all that tells the settings apart.
void TdcPurchaseLine::AddFreeFields(const TkvRegistroEmpresa &company)
{
    AddFields({
        {.field = &LibreClave1,
            .name = "LibreClave1",
            .label = company.ProLibreClave1Titulo,
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluCTC_Producto1"},
        {.field = &LibreClave2,
            .name = "LibreClave2",
            .label = company.ProLibreClave2Titulo,
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluCTC_Producto2"},
        {.field = &LibreTexto1, .name = "LibreTexto1", .label = company.ProLibreTexto1Titulo},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = company.ProLibreFecha1Titulo},
        {.field = &LibreEntero1, .name = "LibreEntero1", .label = company.ProLibreEntero1Titulo},
        {.field = &LibreNumerico1, .name = "LibreNumerico1", .label = company.ProLibreNumerico1Titulo},
    });
}

// ---- TdcPurchaseLine

void TdcPurchaseLine::SharedNewRecord()
{
    // Starts at 1 because UnidadesFromCantidad turns a null into 0, which would describe a package
    // holding nothing.
    CantPorEnvase->setAsFloat(1);
    DimVariantes->setAsInteger(0);
}

// Collects the inputs, lets CalculatePurchaseLine do the arithmetic and writes the results back.
// The fields it uses must be bound, and the dataset must accept writes.
void TdcPurchaseLine::CalculateAmounts(const TdcPurchaseHeader *cab)
{
    if (!cab)
        return;
    // All inputs are gathered before the first result is written, so no result can feed back into
    // its own calculation. Null numbers count as 0, and a unit of measure made only of spaces
    // counts as none. The discounts are passed by position, so their order must be kept. The
    // addend comes from a virtual method that is zero unless a derived line overrides it.
    const documents::PurchaseLineInput in {
        .decimals = cab->Decimals(),
        .cotizacion = cab->ExchangeRate(),
        .price = ValueOf(PrecioCompra),
        .quantityToInvoice = ValueOf(CantAFacturar),
        .quantity = ValueOf(Cantidad),
        .units = ValueOf(Unidades),
        .unitTax = ValueOf(IPV),
        .discounts = {ValueOf(DtoLinea1), ValueOf(DtoLinea2), ValueOf(DtoCantidad), ValueOf(DtoProveedor)},
        .hasUnitOfMeasure = !UnidadMedida->AsString().trimmed().isEmpty(),
        .unitsPerMeasure = ValueOf(CantPorUnidadMedida),
        .grossWeight = PesoBruto->IsNull() ? 0 : PesoBruto->AsFloat(),
        .yield = ValueOf(PorcRendimientoFS),
        .addend = AmountAddend(),
    };
    const documents::PurchaseLineResult r = CalculatePurchaseLine(in);
    Importe->setAsCurrency(r.Importe);
    ImporteDtos->setAsCurrency(r.ImporteDtos);
    // The net price is optional in the result. When the calculation gives none, the field keeps
    // the value it had, while the other three amounts are always overwritten.
    if (r.PrecioNetoDL)
        PrecioNetoDL->setAsCurrency(*r.PrecioNetoDL);
    ImporteDL->setAsCurrency(r.ImporteDL);
}

// The order of the tests decides. A product makes it 0 whatever the quantity. Without a product, a
// quantity of 5 gives 2 even if there is a description, and so does a negative quantity. With no
// quantity either, the description "Nota" gives 1, and an empty or blank one gives 3.
int TdcPurchaseLine::LineKind() const
{
    if (!Producto->AsString().trimmed().isEmpty())
        return 0;
    if (ValueOf(Cantidad).raw() != 0)
        return 2;
    return Descripcion->AsString().trimmed().isEmpty() ? 3 : 1;
}

// Only returns the figure; the caller decides whether to store it in Unidades. A null
// CantPorEnvase is handed over as 0, not as the 1 that new lines start with.
Currency TdcPurchaseLine::UnidadesFromCantidad() const
{
    return CalcUnidadesFromCantidad(UnidadMedida->AsString(), ValueOf(Unidades), ValueOf(Cantidad),
        ValueOf(CantPorUnidadMedida), CantPorEnvase->IsNull() ? 0 : CantPorEnvase->AsFloat());
}

// The opposite conversion, likewise without storing anything. It takes no account of
// CantPorEnvase, so a change to that column alone cannot alter its result.
Currency TdcPurchaseLine::CantidadFromUnidades() const
{
    return CalcCantidadFromUnidades(
        UnidadMedida->AsString(), ValueOf(Unidades), ValueOf(Cantidad), ValueOf(CantPorUnidadMedida));
}

// The pair of fields is a parameter so that a derived line can check another quantity column
// against its own units, with the expected figure worked out by the caller. The comparison is
// exact, without tolerance.
void TdcPurchaseLine::CheckUnits(const TfwBCDField *quantity, const TfwBCDField *units, Currency expectedUnits)
{
    const Currency q = ValueOf(quantity);
    const Currency u = ValueOf(units);
    // Must come before the next test, which would refuse two zeros. It lets text and empty lines
    // through, whatever units were expected.
    if (q.raw() == 0 && u.raw() == 0)
        return;
    // With quantity 12 and units 3, an expected 3 passes and an expected 4 is refused. Quantity 12
    // with units 0 is refused even if 0 was expected. The error is raised on the units field, also
    // when the quantity is the one that is missing.
    if (q.raw() == 0 || u.raw() == 0 || expectedUnits != u)
        RaiseFieldError(units, QStringLiteral("Valor Incorrecto"), Producto);
}

void TdcPurchaseLine::ValidatePriceAndUnits()
{
    // A price of 0 or null is accepted; only a negative one is refused. The price is tested before
    // the units.
    if (ValueOf(PrecioCompra).raw() < 0)
        RaiseFieldError(PrecioCompra, QStringLiteral("No puede ser Negativo"), Producto);
    // The expected units are worked out from the fields as they stand now, so Cantidad,
    // CantPorUnidadMedida and CantPorEnvase must have their final values before this is called.
    CheckUnits(Cantidad, Unidades, UnidadesFromCantidad());
}

} // namespace talvo::purchases
