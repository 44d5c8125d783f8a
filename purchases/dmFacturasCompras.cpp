/*
 * Covers purchase invoices: the header with its amounts, the VAT breakdown, the links to delivery
 * notes and a read-only view of the invoiced lines. The header stores the partial amounts and
 * derives two totals from them, one in the invoice currency and one in the company's. An invoice
 * has no lines of its own: the link table lists its delivery notes, and TqcFacturasComprasLineas
 * joins those to the delivery note lines. That query borrows its column labels and widths from two
 * components that it creates but doesn't open.
 */
#include "purchases/dmFacturasCompras.h"

#include <QDateTime>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFieldTable.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwPriceCalc.h"
#include "framework/util/fwUtilsNumbers.h"
#include "platform/dataset/core/DatabaseError.h"
#include "purchases/PurchaseDocumentComponents.h"
#include "purchases/dmAlbaranesCompras.h"
#include "purchases/PurchaseTexts.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::purchases {

// ---- TdcFacturasCompras

void TdcFacturasCompras::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Facturas Compras Cabeceras");
    AuditFields = QStringLiteral("Proveedor;FraProveedor;FechaFra");
    params.TableName = QStringLiteral("FacturasCompras");
    // Unlike quotes and orders, invoices have no kind in the key, so Numero alone finds one and
    // NavigateRecord needs a single key value.
    params.PrimaryKeyFields = QStringLiteral("Numero");
}

// Some fields are described by helpers of TdcPurchaseHeader. They receive the address of this
// class's own member, so the field still ends up here while its label and lookup stay the same as
// in the other purchase documents.
void TdcFacturasCompras::DefineFields()
{
    const TCompanySettings settings = CompanySettings(*this);
    const TkvRegistroEmpresa &company = *settings;
    // For Estado, CalculoIRPF and GrupoIRPF the position in items is the stored number, so
    // inserting or reordering a text would change the meaning of existing rows; add new ones at
    // the end. CtaPago is looked up by supplier and code together, so the same code can belong to
    // different suppliers. TotalFactura is a stored column, whereas CALImporteTotal and
    // CALImporteTotalDL are marked calculated and filled by DataCalcFields.
    AddFields({
        {.field = &Numero,
            .name = "Numero",
            .label = QStringLiteral("Número"),
            .width = 10,
            .required = true,
            .code = true,
            .window = "TkvPV401"},
        {.field = &Serie,
            .name = "Serie",
            .label = QStringLiteral("Serie"),
            .width = 3,
            .required = true,
            .items = SeriesItems(),
            .left = true},
        {.field = &FechaFra, .name = "FechaFra", .label = QStringLiteral("Fecha Factura"), .required = true},
        {.field = &FechaRegistro, .name = "FechaRegistro", .label = QStringLiteral("Fecha Registro"), .required = true},
        {.field = &Estado,
            .name = "Estado",
            .label = QStringLiteral("Estado"),
            .items = {QStringLiteral("Retrocedida"), QStringLiteral("Facturada"), QStringLiteral("Editada"),
                QStringLiteral("Contabilizada")}},
        {.field = &FraProveedor,
            .name = "FraProveedor",
            .label = QStringLiteral("Fra. Proveedor"),
            .width = 10,
            .required = true},
        {.field = &Proveedor,
            .name = "Proveedor",
            .label = QStringLiteral("Proveedor"),
            .width = 8,
            .required = true,
            .window = "TkvPV010"},
        {.field = &Nombre, .name = "Nombre", .label = QStringLiteral("Nombre Proveedor"), .width = 35, .words = true},
        {.field = &NombreFiscal,
            .name = "NombreFiscal",
            .label = QStringLiteral("Nombre Fiscal"),
            .width = 35,
            .words = true},
        {.field = &Direc1, .name = "Direc1", .label = QStringLiteral("Dirección 1")},
        {.field = &Direc2, .name = "Direc2", .label = QStringLiteral("Dirección 2")},
        {.field = &Poblacion, .name = "Poblacion", .label = QStringLiteral("Población")},
        {.field = &CPostal, .name = "CPostal", .label = QStringLiteral("C. Postal"), .window = "TkvGN039B"},
        {.field = &ProveedorEstado,
            .name = "ProveedorEstado",
            .label = QStringLiteral("Provincia"),
            .code = true,
            .emptyIsNull = true},
        {.field = &Pais,
            .name = "Pais",
            .label = QStringLiteral("País"),
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluPaises"},
        {.field = &Responsable, .name = "Responsable", .label = QStringLiteral("Responsable")},
        TdcPurchaseHeader::TaxIdKindField(&TipoNIF),
        TdcPurchaseHeader::TaxIdField(&NIF),
        TdcPurchaseHeader::PaymentMethodField(&FormaPago),
        {.field = &CtaPago,
            .name = "CtaPago",
            .label = QStringLiteral("Cód. Transferencia"),
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluProveedoresCtaPago",
            .keyFields = "Proveedor;CtaPago"},
        TdcPurchaseHeader::VATRegimeField(&RegimenIVA),
        {.field = &GrupoContable,
            .name = "GrupoContable",
            .label = QStringLiteral("Grupo Contable"),
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluGruposContablesNegocio"},
        TdcPurchaseHeader::CurrencyField(&Moneda),
        {.field = &Cotizacion,
            .name = "Cotizacion",
            .label = QStringLiteral("Cotización"),
            .format = company.FmtCotizacion},
        {.field = &MonedaDecimales, .name = "MonedaDecimales", .label = QStringLiteral("Decimales Moneda")},
        {.field = &ImporteDtos,
            .name = "ImporteDtos",
            .label = QStringLiteral("Importe Dtos."),
            .format = company.FmtMoneda},
        {.field = &ImporteNeto,
            .name = "ImporteNeto",
            .label = QStringLiteral("Importe Neto"),
            .format = company.FmtMoneda},
        {.field = &ImporteIVA,
            .name = "ImporteIVA",
            .label = QStringLiteral("Importe IVA"),
            .edit = TfwEditRestriction::Never,
            .format = company.FmtMoneda},
        {.field = &PorcFinan,
            .name = "PorcFinan",
            .label = QStringLiteral("% Financiación"),
            .format = company.FmtDtos},
        TdcPurchaseHeader::WithholdingField(&TipoIRPF),
        {.field = &CalculoIRPF,
            .name = "CalculoIRPF",
            .label = QStringLiteral("Tipo Calculo IRPF"),
            .width = 12,
            .items = {QStringLiteral("Base Imponible"), QStringLiteral("Base Imp. + Cuota IVA")}},
        {.field = &GrupoIRPF,
            .name = "GrupoIRPF",
            .label = QStringLiteral("Grupo IRPF"),
            .width = 12,
            .items = {QString(), QStringLiteral("Profesionales"), QStringLiteral("Alquileres"),
                QStringLiteral("Agricolas y Ganaderas"), QStringLiteral("Estimación Objetiva"),
                QStringLiteral("Consejeros"), QStringLiteral("Intereses de préstamos no bancarios"),
                QStringLiteral("Atribución de cargos")}},
        {.field = &PorcIRPF, .name = "PorcIRPF", .label = QStringLiteral("% IRPF"), .format = company.FmtPorcImptos},
        {.field = &ImporteIRPF,
            .name = "ImporteIRPF",
            .label = QStringLiteral("Importe IRPF"),
            .format = company.FmtMoneda},
        {.field = &ImporteFinan,
            .name = "ImporteFinan",
            .label = QStringLiteral("Imp. Financiación"),
            .format = company.FmtMoneda},
        {.field = &ImporteIPV,
            .name = "ImporteIPV",
            .label = QStringLiteral("Importe Impto. Especial (RAEE/IBEE/PV, ...)"),
            .format = company.FmtMoneda},
        {.field = &ImporteSuplidos,
            .name = "ImporteSuplidos",
            .label = QStringLiteral("Importe Suplidos"),
            .format = company.FmtMoneda},
        {.field = &TotalFactura,
            .name = "TotalFactura",
            .label = QStringLiteral("Total Factura"),
            .format = company.FmtMoneda},
        {.field = &ImportePagado,
            .name = "ImportePagado",
            .label = QStringLiteral("Importe Pagado"),
            .format = company.FmtMoneda},
        {.field = &DescripcionOperacion,
            .name = "DescripcionOperacion",
            .label = QStringLiteral("Descripción Operación"),
            .emptyIsNull = true},
        {.field = &Observaciones, .name = "Observaciones", .label = QStringLiteral("Observaciones")},
        {.field = &AsientoEjercicio,
            .name = "AsientoEjercicio",
            .label = QStringLiteral("Asiento Ejercicio"),
            .edit = TfwEditRestriction::Never},
        {.field = &AsientoNumero,
            .name = "AsientoNumero",
            .label = QStringLiteral("Asiento Número"),
            .edit = TfwEditRestriction::Never},
        {.field = &FechaCreado,
            .name = "FechaCreado",
            .label = QStringLiteral("Fecha Creada"),
            .edit = TfwEditRestriction::Never},
        {.field = &FechaActualizado,
            .name = "FechaActualizado",
            .label = QStringLiteral("Fecha Actualizada"),
            .edit = TfwEditRestriction::Never},
        TdcPurchaseHeader::OperatorField(&Operador),
        {.field = &LibreTexto1, .name = "LibreTexto1", .label = QStringLiteral("Libre Texto 1")},
        {.field = &LibreTexto2, .name = "LibreTexto2", .label = QStringLiteral("Libre Texto 2")},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = QStringLiteral("Libre Fecha")},
        {.field = &LibreEntero1, .name = "LibreEntero1", .label = QStringLiteral("Libre Entero")},
        {.field = &LibreNumerico1, .name = "LibreNumerico1", .label = QStringLiteral("Libre Numerico")},
        {.field = &CALImporteTotal,
            .name = "CALImporteTotal",
            .label = QStringLiteral("Importe Total"),
            .format = company.FmtMoneda,
            .calculated = true},
        {.field = &CALImporteTotalDL,
            .name = "CALImporteTotalDL",
            .label = QStringLiteral("Importe Total (DL)"),
            .format = company.FmtMoneda,
            .calculated = true},
    });
    // Has to follow AddFields, which gives DescripcionOperacion the field whose annex is changed
    // here.
    FieldAnnexOf(DescripcionOperacion)->TextEditorButton = true;
}

void TdcFacturasCompras::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // The clock is read once, so both stamps of a new invoice are identical until the first post
    // renews FechaActualizado.
    const QDateTime now = QDateTime::currentDateTime();
    FechaCreado->setValue(now);
    FechaActualizado->setValue(now);
    // With a rate of 1 the company currency total equals the invoice total, apart from rounding.
    // Left empty, the rate would make that total zero.
    Cotizacion->setAsFloat(1);
    // Value 0 is the first text of the Estado list, Retrocedida; the other states have to be set
    // later.
    Estado->setAsInteger(0);
}

// Runs for new and edited invoices alike, after the base class has done its part. The update stamp
// and the operator are overwritten at each post, so values put there beforehand are lost, while
// FechaCreado keeps the time of insertion.
void TdcFacturasCompras::DataBeforePost()
{
    TfwDataComponent::DataBeforePost();
    FechaActualizado->setValue(QDateTime::currentDateTime());
    Operador->setAsInteger(CurrentUserId);
}

// Keeps the invoice total in one formula, so other code can get the same figure as the calculated
// field. All five arguments have the same type, so the compiler won't notice a swapped pair: keep
// the order net, VAT, withholding, financing, supplied items.
Currency TdcFacturasCompras::TotalOf(Currency neto, Currency iva, Currency irpf, Currency finan, Currency suplidos)
{
    return CalcInvoiceTotal(neto, iva, irpf, finan, suplidos);
}

// Multiplies by the rate and then rounds to the company's decimals. For example, 33.33 at a rate
// of 1.25 gives 41.6625, which with two decimals becomes 41.66.
Currency TdcFacturasCompras::TotalInCompanyCurrency(Currency total, double cotizacion, int companyDecimals)
{
    // A zero rate means there is nothing to convert with, so the result is zero and not the
    // unconverted total. DataCalcFields passes 0 for a null rate, so an empty rate ends here too.
    if (cotizacion == 0)
        return Currency();
    return RoundCurrency(companyDecimals, total.mulRoundEven(cotizacion));
}

// Works from the amounts currently in the record, so both totals follow the stored parts. Nothing
// is written to TotalFactura, which can therefore differ from CALImporteTotal.
void TdcFacturasCompras::DataCalcFields()
{
    const Currency total = TotalOf(ValueOf(ImporteNeto), ValueOf(ImporteIVA), ValueOf(ImporteIRPF),
        ValueOf(ImporteFinan), ValueOf(ImporteSuplidos));
    CALImporteTotal->setAsCurrency(total);
    // Rounds with the decimals of the company, not with MonedaDecimales, because the result is in
    // the company's currency.
    CALImporteTotalDL->setAsCurrency(TotalInCompanyCurrency(
        total, Cotizacion->IsNull() ? 0 : Cotizacion->AsFloat(), CompanySettings(*this)->Decimales));
}

// Direction 0 goes to the first invoice, 1 to the previous, 2 to the next and 3 to the last. The
// navigator only finds a key; the record itself is loaded at the end. The result is false when no
// invoice lies that way, when the direction is unknown or when loading fails.
bool TdcFacturasCompras::NavigateRecord(int direction)
{
    TfwSQLNavigator *nav = GetNavigator();
    const QList<dataset::Field *> keys = GetKeyFieldList();
    // Stays null when the component is closed or has no row, and reading Numero is avoided in that
    // case. The null then selects the fallback in directions 1 and 2.
    const QVariant numero = Active() && !IsEmpty() ? Numero->Value() : QVariant();
    // These lists have one entry because the key has one column. A longer key would need an entry
    // for each column here and in the bounded calls below.
    const QVariantList none {QVariant()};
    const QVariantList noOp {QString()};
    bool found = false;
    switch (direction) {
    case 0:
        found = nav->First(keys, none, noOp);
        break;
    case 1:
        // Without a current invoice, stepping back starts from the last one. Otherwise the strict
        // comparison leaves out the current number, so the same invoice isn't found again.
        found = numero.isNull() ? nav->Last(keys, none, noOp)
                                : nav->Prior(keys, QVariantList {numero}, QVariantList {QStringLiteral("<")});
        break;
    case 2:
        // Mirrors the case above: with no current invoice it starts at the first. From number
        // 0012, with 0013 missing and 0014 present, it lands on 0014, since it looks for the next
        // greater key and doesn't count up.
        found = numero.isNull() ? nav->First(keys, none, noOp)
                                : nav->Next(keys, QVariantList {numero}, QVariantList {QStringLiteral(">")});
        break;
    case 3:
        found = nav->Last(keys, none, noOp);
        break;
    default:
        // Leaves before anything is searched or loaded, so the current record stays as it is.
        return false;
    }
    // SelectByPK is reached only if a key was found. At either end of the table the current
    // invoice therefore stays loaded instead of being replaced by an empty result.
    return found && SelectByPK(nav->KeyValues());
}

// ---- TdcFacturasComprasIVA

void TdcFacturasComprasIVA::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Facturas Compras IVA");
    params.TableName = QStringLiteral("FacturasComprasIVA");
    // Allows one row per invoice and VAT type, so all amounts of one type must be gathered into a
    // single row; a second row of that type would break the key.
    params.PrimaryKeyFields = QStringLiteral("Numero;Tipo");
}

void TdcFacturasComprasIVA::DefineFields()
{
    const TCompanySettings settings = CompanySettings(*this);
    const TkvRegistroEmpresa &company = *settings;
    // Base, PorcIVA and CuotaIVA must be filled in before posting. PorcRE and CuotaRE are optional
    // and start at zero in DataNewRecord.
    AddFields({
        {.field = &Numero, .name = "Numero", .label = QStringLiteral("No. Factura"), .required = true, .code = true},
        {.field = &Tipo,
            .name = "Tipo",
            .label = QStringLiteral("Tipo"),
            .required = true,
            .code = true,
            .lookup = "TluTiposIVA"},
        {.field = &Base,
            .name = "Base",
            .label = QStringLiteral("Base"),
            .width = 10,
            .required = true,
            .format = company.FmtMoneda},
        {.field = &PorcIVA,
            .name = "PorcIVA",
            .label = QStringLiteral("% IVA"),
            .width = 5,
            .required = true,
            .format = company.FmtPorcImptos},
        {.field = &CuotaIVA,
            .name = "CuotaIVA",
            .label = QStringLiteral("Cuota IVA"),
            .width = 10,
            .required = true,
            .format = company.FmtMoneda},
        {.field = &PorcRE,
            .name = "PorcRE",
            .label = QStringLiteral("% RE"),
            .width = 5,
            .format = company.FmtPorcImptos},
        {.field = &CuotaRE,
            .name = "CuotaRE",
            .label = QStringLiteral("Cuota RE"),
            .width = 8,
            .format = company.FmtMoneda},
    });
}

void TdcFacturasComprasIVA::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // A zero instead of null lets code that adds up the quotas treat rows without this charge like
    // the others.
    PorcRE->setAsCurrency(Currency());
    CuotaRE->setAsCurrency(Currency());
}

// ---- TdcFacturasComprasAlba

void TdcFacturasComprasAlba::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Facturas Compras Lineas");
    params.TableName = QStringLiteral("FacturasComprasAlba");
    // A delivery note can appear only once in an invoice. The key alone doesn't keep the same note
    // out of a second invoice.
    params.PrimaryKeyFields = QStringLiteral("Numero;NumAlbaran");
}

// Needs no company settings, since neither column is an amount with a format. The labels given
// here also reach the invoice line query, where Numero appears as Factura.
void TdcFacturasComprasAlba::DefineFields()
{
    AddFields({
        {.field = &Numero,
            .name = "Numero",
            .label = QStringLiteral("Factura"),
            .width = 10,
            .required = true,
            .code = true},
        {.field = &NumAlbaran, .name = "NumAlbaran", .label = QStringLiteral("Albarán"), .width = 10},
    });
}

// ---- TqcFacturasComprasLineas

TqcFacturasComprasLineas::TqcFacturasComprasLineas(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
{
    // These two components are never opened here. They exist so that Open can find field
    // definitions by name, which keeps the captions of the query equal to those of the components.
    m_alba = TfwDataComponent::Create<TdcFacturasComprasAlba>(this, QString(), connection, context);
    m_lines = TfwDataComponent::Create<TdcAlbaranesComprasLin>(this, QString(), connection, context);
    m_query = new TfwQuery(this);
    m_query->setName(QStringLiteral("DSFacturasLineas"));
    m_query->SetDBConnection(connection);
    // The left join keeps a delivery note that has no lines: an invoice with one note of three
    // lines and one empty note gives four rows, the last with null line columns. The company is
    // written into the text when the object is built, so another company needs a new object, while
    // the invoice number is a parameter that Open sets each time. Empresa is part of the join
    // because note numbers are matched within one company.
    m_query->SQL() << QStringLiteral("Select FacturasComprasAlba.*, AlbaranesComprasLin.*")
                   << QStringLiteral("from FacturasComprasAlba")
                   << QStringLiteral("left join AlbaranesComprasLin on (FacturasComprasAlba.Empresa = "
                                     "AlbaranesComprasLin.Empresa and FacturasComprasAlba.NumAlbaran = "
                                     "AlbaranesComprasLin.Numero )")
                   << QStringLiteral("where FacturasComprasAlba.Empresa = ") + QString::number(context.Company)
            + QStringLiteral(" and FacturasComprasAlba.Numero = :Numero");
    // The lines belong to their delivery notes: nothing is changed here.
    const auto refuse = [](dataset::DataSet &) { throw dataset::Abort(); };
    // One handler serves the four events. Each fires before its operation, so the throw stops it
    // before the row changes. BeforePost is included so that nothing gets written even if a row
    // should reach that point.
    for (dataset::DataSetEvent event : {dataset::DataSetEvent::BeforeInsert, dataset::DataSetEvent::BeforeEdit,
             dataset::DataSetEvent::BeforeDelete, dataset::DataSetEvent::BeforePost})
        m_query->setEvent(event, refuse);
}

// Nothing has to be deleted by hand: the two components and the query were created with this
// object as owner.
TqcFacturasComprasLineas::~TqcFacturasComprasLineas() = default;

// Can be called repeatedly with different invoices; each call replaces the previous result. A
// number without linked delivery notes leaves the query open and empty, not failed.
void TqcFacturasComprasLineas::Open(const QString &numero)
{
    m_query->DisableControls();
    // The destructor turns the controls back on however the method ends, even if opening the query
    // throws. A plain call at the end would be skipped then and leave the attached controls
    // frozen.
    struct Enable {
        TfwQuery *query;
        ~Enable() { query->EnableControls(); }
    } enable {m_query};
    // The parameter must be set before the query runs, as the run below reads it.
    m_query->ParamByName(QStringLiteral("Numero"))->setValue(numero);
    // An open query has to be run again to pick up the new number; calling Open on it wouldn't do
    // that.
    if (m_query->Active())
        m_query->Requery();
    else
        m_query->Open();
    // Comes after the query has run, when its fields are available, and is repeated at each call
    // so that fields rebuilt by a new run get their captions again.
    for (dataset::Field *field : m_query->Fields()) {
        // The link table is asked first, and that decides names found in both. Numero gets the
        // label Factura from the link, not the label of the delivery note number.
        const dataset::Field *source = m_alba->DataSet()->FindField(field->FieldName());
        if (!source)
            source = m_lines->DataSet()->FindField(field->FieldName());
        // Columns that neither component defines keep the label and width the query gave them.
        if (!source)
            continue;
        field->setDisplayLabel(source->DisplayLabel());
        field->setDisplayWidth(source->DisplayWidth());
    }
}

} // namespace talvo::purchases
