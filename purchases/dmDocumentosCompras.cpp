/*
 * Binds purchase quotes and orders to their tables and gives new rows their defaults. Each
 * component first names its table and key, then builds its fields from shared groups of the base
 * classes mixed with its own columns. The header carries the document kind in one member, which
 * SetTipoDoc sets and which new rows and navigation read afterwards. On the line side, validation
 * compares the received units with those worked out from the received quantity.
 */
#include "purchases/dmDocumentosCompras.h"

#include <QDateTime>

#include "framework/data/fwFieldTable.h"
#include "masterdata/dmProductosUnidades.h"
#include "purchases/PurchaseTexts.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::purchases {

// ---- TdcDocumentosComprasCab

void TdcDocumentosComprasCab::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Documentos Compras Cabeceras");
    AuditFields = QStringLiteral("ComProveedor;ComNombre");
    params.TableName = QStringLiteral("DocumentosComprasCab");
    // Numbers are unique within a kind: a quote and an order may both be number 15 without
    // clashing on this key.
    params.PrimaryKeyFields = QStringLiteral("TipoDoc;Numero");
}

void TdcDocumentosComprasCab::DefineFields()
{
    // Holds the settings for the whole method, because company is a reference obtained through
    // them and the later calls still read formats from it.
    const TCompanySettings settings = CompanySettings(*this);
    const TkvRegistroEmpresa &company = *settings;
    // The position of each text in items is the stored value, so the blank first entry keeps
    // Presupuesto at 1 and Pedido at 2, the kinds SetTipoDoc takes. The user can't edit TipoDoc;
    // DataNewRecord fills it.
    AddFields({
        {.field = &TipoDoc,
            .name = "TipoDoc",
            .label = QStringLiteral("Tipo Documento"),
            .items = {QString(), QStringLiteral("Presupuesto"), QStringLiteral("Pedido")},
            .left = true,
            .edit = TfwEditRestriction::Never},
        SerieField(),
        {.field = &Numero, .name = "Numero", .label = QStringLiteral("No Pedido"), .width = 10, .code = true},
        FechaField(),
        {.field = &FechaEntrega, .name = "FechaEntrega", .label = QStringLiteral("Fecha Entrega")},
        {.field = &Estado,
            .name = "Estado",
            .label = QStringLiteral("Estado"),
            .items = {QStringLiteral("Edición"), QStringLiteral("Impreso"), QStringLiteral("Histórico")},
            .left = true,
            .edit = TfwEditRestriction::Never},
    });
    AddSupplierFields();
    AddTermsFields(company);
    AddFields({
        {.field = &Almacen,
            .name = "Almacen",
            .label = QStringLiteral("Almacén"),
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluAlmacenes"},
        TransportistaField(),
    });
    AddTradeFields();
    AddFields({
        {.field = &Bultos, .name = "Bultos", .label = QStringLiteral("Bultos")},
    });
    AddCurrencyFields();
    AddFields({
        {.field = &NumAlbaran, .name = "NumAlbaran", .label = QStringLiteral("Albaran No."), .code = true},
        ComentarioField(),
        {.field = &Peso, .name = "Peso", .label = QStringLiteral("Peso")},
        {.field = &Volumen, .name = "Volumen", .label = QStringLiteral("Volumen")},
    });
    AddStampAndFreeFields(company);
    // The field name is the same for both kinds and is set once here, after AddFields has given
    // Numero its value. The window to open differs by kind and is left to SetTipoDoc.
    FieldAnnexOf(Numero)->EditModuleField = QStringLiteral("Numero");
}

// Call it only once the fields are defined, since Numero, Fecha and NumAlbaran are used without a
// null check. It changes labels and the stored kind but no record: rows already loaded keep their
// TipoDoc.
void TdcDocumentosComprasCab::SetTipoDoc(int kind)
{
    m_tipoDoc = kind;
    TfwFieldAnnex *numero = FieldAnnexOf(Numero);
    if (kind == pdkQuote) {
        numero->EditModule = QStringLiteral("TkvPV101");
        Numero->setDisplayLabel(QStringLiteral("Nº Presupuesto"));
        Fecha->setDisplayLabel(QStringLiteral("Fecha Presupuesto"));
        // The same column is shown in quotes as the number of the target order instead of a
        // delivery note.
        NumAlbaran->setDisplayLabel(QStringLiteral("Nº Pedido Destino"));
    } else if (kind == pdkOrder) {
        numero->EditModule = QStringLiteral("TkvPV201");
        Numero->setDisplayLabel(QStringLiteral("Nº Pedido"));
        Fecha->setDisplayLabel(QStringLiteral("Fecha Pedido"));
    }
}

// The base and shared defaults run first, so the values set below win over whatever those put in
// the same fields.
void TdcDocumentosComprasCab::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    SharedNewRecord();
    // Uses today at midnight, so the document date has no time of day. FechaEntrega then copies
    // it, and a new document proposes delivery on the same day until someone changes it.
    Fecha->setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
    FechaEntrega->setValue(Fecha->Value());
    // Takes the kind last given to SetTipoDoc. Before any such call it is 0, the blank entry of
    // the list, so set the kind before inserting.
    TipoDoc->setAsInteger(m_tipoDoc);
}

// The kind passed on is the component's own, not the TipoDoc of the current row, so navigation
// follows the last SetTipoDoc even if another row is loaded.
bool TdcDocumentosComprasCab::NavigateRecord(int direction)
{
    return NavigateByNumber(direction, {m_tipoDoc});
}

// ---- TdcDocumentosComprasLin

void TdcDocumentosComprasLin::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Documentos Compras Líneas");
    AuditFields = QStringLiteral("Producto;Descripcion");
    params.TableName = QStringLiteral("DocumentosComprasLin");
    // The first two columns repeat the header's key and tie the line to its document; Linea tells
    // the lines of one document apart.
    params.PrimaryKeyFields = QStringLiteral("TipoDoc;Numero;Linea");
}

void TdcDocumentosComprasLin::DefineFields()
{
    const TCompanySettings settings = CompanySettings(*this);
    const TkvRegistroEmpresa &company = *settings;
    AddFields({
        {.field = &TipoDoc,
            .name = "TipoDoc",
            .label = QStringLiteral("Tipo Documento"),
            .items = {QString(), QStringLiteral("Presupuesto"), QStringLiteral("Pedido")},
            .left = true},
        {.field = &Numero,
            .name = "Numero",
            .label = QStringLiteral("Nº Pedido Compra"),
            .width = 10,
            .required = true,
            .code = true},
        {.field = &Linea, .name = "Linea", .label = QStringLiteral("Nº Línea"), .required = true},
    });
    AddGoodsFields();
    AddFields({
        {.field = &Referencia,
            .name = "Referencia",
            .label = QStringLiteral("Referencia Proveedor"),
            .width = 15,
            .code = true,
            .emptyIsNull = true,
            .window = "TkvPR012"},
    });
    AddProductLineFields(company);
    AddFields({
        {.field = &GrupoContable,
            .name = "GrupoContable",
            .label = QStringLiteral("Grupo Contable"),
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluGruposContablesProductos"},
        UnidadesField(company),
        {.field = &UnidadesRecibidas,
            .name = "UnidadesRecibidas",
            .label = QStringLiteral("Unidades Recibidas"),
            .width = 6,
            .format = company.FmtCantidad},
        CantidadField(company),
        {.field = &CantRecibida,
            .name = "CantRecibida",
            .label = QStringLiteral("Cant. Recibida"),
            .width = 6,
            .format = company.FmtCantidad},
    });
    AddPackagingFields(company);
    // In the usual positive;negative;zero form the last section is a space, so a line with no
    // containers received shows a blank cell rather than 0.
    AddFields({
        {.field = &EnvasesRecibidos,
            .name = "EnvasesRecibidos",
            .label = QStringLiteral("Envases Recibidos"),
            .width = 6,
            .format = QStringLiteral("#,##0.###;; ")},
    });
    AddPriceFields(company);
    AddFields({
        {.field = &Importe,
            .name = "Importe",
            .label = QStringLiteral("Importe"),
            .edit = TfwEditRestriction::Never,
            .format = company.FmtMoneda},
        ImporteDLField(company),
    });
    AddNetFields(company);
    AddFields({
        {.field = &FechaEntrega, .name = "FechaEntrega", .label = QStringLiteral("Fecha Entrega")},
    });
    AddTaxFields(company);
    // The user can't edit the three Tot columns, while the received units, quantity and containers
    // above carry no such restriction.
    AddFields({
        {.field = &TotUnidadesRecibidas,
            .name = "TotUnidadesRecibidas",
            .label = QStringLiteral("Tot. Unid. Recibidas"),
            .width = 6,
            .edit = TfwEditRestriction::Never,
            .format = company.FmtCantidad},
        {.field = &TotCantRecibida,
            .name = "TotCantRecibida",
            .label = QStringLiteral("Tot. Cant. Recibida"),
            .edit = TfwEditRestriction::Never,
            .format = company.FmtCantidad},
        {.field = &TotEnvasesRecibidos,
            .name = "TotEnvasesRecibidos",
            .label = QStringLiteral("Tot. Envases Recibidos"),
            .width = 6,
            .edit = TfwEditRestriction::Never,
            .format = QStringLiteral("#,##0.###;; ")},
        CantPorUnidadMedidaField(company),
    });
    AddWeightFields(company);
    AddSalesOrderFields(company);
    AddFields({
        TdcPurchaseHeader::ProjectField(&Proyecto),
        {.field = &NumeroOP, .name = "NumeroOP", .label = QStringLiteral("Nº O.P."), .width = 10},
        LineaOPField(),
        {.field = &NumeroOT, .name = "NumeroOT", .label = QStringLiteral("Nº O.T."), .width = 10},
        LineaOTField(),
    });
    AddIntrastatFields(company);
    AddFreeFields(company);
    AddFields({
        ToleranciaHumedImpurField(company),
        ToleranciaAcidezField(company),
    });
}

void TdcDocumentosComprasLin::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    SharedNewRecord();
}

// Only computes and never writes to the record. A null CantPorEnvase goes in as 0, so the
// conversion gets a number even for lines without packaging. The current UnidadesRecibidas is
// passed along as well, so the result can depend on it and not just on the quantity.
Currency TdcDocumentosComprasLin::UnidadesRecibidasFromCantRecibida() const
{
    return CalcUnidadesFromCantidad(UnidadMedida->AsString(), ValueOf(UnidadesRecibidas), ValueOf(CantRecibida),
        ValueOf(CantPorUnidadMedida), CantPorEnvase->IsNull() ? 0 : CantPorEnvase->AsFloat());
}

// The checks shared by purchase lines come first; if they throw, the received figures aren't
// looked at. CheckUnits then gets the received quantity, the received units and the units expected
// from that quantity, all read from the record as it stands, so both fields must be filled in
// before validation.
void TdcDocumentosComprasLin::Validate()
{
    ValidatePriceAndUnits();
    CheckUnits(CantRecibida, UnidadesRecibidas, UnidadesRecibidasFromCantRecibida());
}

} // namespace talvo::purchases
