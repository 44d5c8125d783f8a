/*
 * Prepares the data behind two printed documents, a pallet label and a pallet list. In both, the
 * constructor registers a source whose key fields identify the documents and creates further data
 * components under fixed names, which are offered to the print format. DoReadOptions copies the
 * user's options into members, and PrepareRecord then loads those components for one key.
 * Preparing can also write to the database: a label changes the pallet's `Estado`, and a list may
 * renumber the pallets.
 */
#include "manufacturing/kvPR553I.h"

#include <QStringList>

#include "documents/DocumentReports.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwProcess.h"
#include "manufacturing/ProductionLabelFields.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvPR553.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "sales/dmDocumentosVentas.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::manufacturing {

namespace {

using dataset::FieldType;

// Drops the time of day, and turns a null field into an invalid QDate so that a missing expiry can
// be told from a real one.
QDate palletDate(const dataset::Field *field)
{
    return field->IsNull() ? QDate() : field->AsDateTime().date();
}

} // namespace

// The position of each name matters. The constructor makes one text column per name, and
// PrepareRecord fills the columns by index from its own list of values, so a name added or moved
// here needs the same change there.
QStringList PalletLabelFieldNames()
{
    return {QStringLiteral("ProductoYLote"), QStringLiteral("ProductoLoteYFechaCaducidad"), QStringLiteral("128SSCC"),
        QStringLiteral("128SSCCTexto"), QStringLiteral("128EANCajaYCantidad"),
        QStringLiteral("128EANCajaYCantidadTexto"), QStringLiteral("128Lote"), QStringLiteral("128LoteTexto"),
        QStringLiteral("128FechaCaducidadYLote"), QStringLiteral("128FechaCaducidadYLoteTexto"),
        QStringLiteral("SSCCTextoConEspacios")};
}

// ---- TqrPalletLabel

TqrPalletLabel::TqrPalletLabel(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : TfwQueryPageReport(owner)
{
    ReportCaption = QStringLiteral("Imprimir Etiqueta Palet");
    SetAllowDesign(true);
    // This component supplies the keys to print. m_pallets below is a second one of the same
    // class, so selecting a single pallet while preparing a document does not disturb it.
    auto *source = TfwDataComponent::Create<TdcOrdenesProduccionPalets>(
        this, QStringLiteral("OrdenesProduccionPaletsQR"), connection, context);
    GetSources().Add(source);
    GetKeyCols().AssignKeyFields(source);
    m_pallets = TfwDataComponent::Create<TdcOrdenesProduccionPalets>(
        this, QStringLiteral("dcOrdenesProduccionPalets"), connection, context);
    m_lines = TfwDataComponent::Create<TdcOrdenesProduccionEnt>(
        this, QStringLiteral("dcOrdenesProduccionEnt"), connection, context);
    m_products = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("dcProductos"), connection, context);
    m_palletTypes = TfwDataComponent::Create<TdcPalets>(this, QStringLiteral("dcPalets"), connection, context);
    documents::TReportVarFields fields;
    // The field definitions receive raw constData() pointers, and pointers into a local list would
    // die with the constructor. The static list is filled once and not altered afterwards, so
    // every later report can point into the same bytes.
    static QList<QByteArray> names;
    if (names.isEmpty()) {
        for (const QString &name : PalletLabelFieldNames())
            names << name.toLatin1();
    }
    for (const QByteArray &name : names)
        fields << documents::TReportVarField {name.constData(), FieldType::String, 255};
    // The money format is looked up through m_products, so that component has to be created before
    // this line.
    m_calculated
        = documents::NewReportVars(this, QStringLiteral("Calculados"), fields, CompanySettings(*m_products)->FmtMoneda);
    // These are the component names given above, repeated as text. A rename must be made in both
    // places, and in any print format that uses the name.
    documents::OfferDataSets(
        *this, {"dcOrdenesProduccionPalets", "dcOrdenesProduccionEnt", "dcProductos", "dcPalets", "Calculados"});
    documents::AddLabelCopiesOption(Options(), 2);
}

TqrPalletLabel::~TqrPalletLabel() = default;

void TqrPalletLabel::DoReadOptions()
{
    Copies = quint8(documents::LabelCopiesOption(Options()));
}

// Works from the key outwards: the pallet, then its output line, then the product and pallet type,
// and finally the computed texts. Setting `skip` leaves the document out.
void TqrPalletLabel::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &, bool &skip)
{
    skip = false;
    // Further copies of the same label reuse the data loaded for copy 1. With two copies, the
    // second stops here, so the lookups and the `Estado` update run once per pallet.
    if (currentCopy != 1)
        return;
    if (!documents::SelectItemOrSkip(*m_pallets, keys, skip))
        return;
    // Without its output line the pallet has no product or batch to show, so the label is skipped.
    // The product and pallet type lookups that follow are not checked, and a miss there does not
    // stop the label.
    if (!m_lines->SelectByPK(QVariantList {m_pallets->Numero->Value(), m_pallets->Linea->Value()})) {
        skip = true;
        return;
    }
    m_products->SelectByPK(m_lines->Producto->Value());
    m_palletTypes->SelectByPK(m_pallets->TipoPalet->Value());
    const TPalletLabelFields f = PalletLabelFields({.Producto = m_lines->Producto->AsString(),
        .NumeroSerie = m_lines->NumeroSerie->AsString(),
        .FechaCaducidad = palletDate(m_lines->FechaCaducidad),
        .SSCC = m_pallets->SSCC->AsString(),
        .BoxEAN = m_pallets->EAN14->AsString(),
        .BoxQuantity = m_pallets->CantPorPalet->AsInteger()});
    dataset::MemTable &calc = *m_calculated;
    documents::NewReportVarsRow(calc);
    // Same order as PalletLabelFieldNames: index 2, for example, pairs `128SSCC` with SSCC128. The
    // loop runs over the names, so this list must not be shorter.
    const QStringList values {f.ProductoYLote, f.ProductoLoteYFechaCaducidad, f.SSCC128, f.SSCC128Texto,
        f.EANCajaYCantidad128, f.EANCajaYCantidad128Texto, f.Lote128, f.Lote128Texto, f.FechaCaducidadYLote128,
        f.FechaCaducidadYLote128Texto, f.SSCCTextoConEspacios};
    const QStringList names = PalletLabelFieldNames();
    for (int i = 0; i < names.size(); ++i)
        calc.FieldByName(names.at(i))->setAsString(values.at(i));
    // The label counts as printed once prepared, whatever the output.
    if (m_pallets->Estado->AsInteger() == 0) {
        // Only 0 moves to 1. Any other state is left as it is, and a reprint writes nothing.
        // FirstPalletWithoutLabel looks for that same 0.
        m_pallets->Edit();
        m_pallets->Estado->setAsInteger(1);
        m_pallets->Post();
    }
}

// ---- TqrPalletList

TqrPalletList::TqrPalletList(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : TfwQueryPageReport(owner)
    , m_connection(connection)
    , m_company(context.Company)
{
    ReportCaption = QStringLiteral("Imprimir Lista de Palets");
    SetAllowDesign(true);
    auto *source = TfwDataComponent::Create<TdcOrdenesProduccionEnt>(
        this, QStringLiteral("OrdenesProduccionEntQR"), connection, context);
    GetSources().Add(source);
    GetKeyCols().AssignKeyFields(source);
    m_lines = TfwDataComponent::Create<TdcOrdenesProduccionEnt>(
        this, QStringLiteral("dcOrdenesProduccionEnt"), connection, context);
    m_header = TfwDataComponent::Create<TdcOrdenesProduccionCab>(
        this, QStringLiteral("dcOrdenesProduccionCab"), connection, context);
    m_pallets = TfwDataComponent::Create<TdcOrdenesProduccionPalets>(
        this, QStringLiteral("dcOrdenesProduccionPalets"), connection, context);
    m_salesOrder = TfwDataComponent::Create<sales::TdcDocumentosVentasCab>(
        this, QStringLiteral("dcDocumentosVentasCab"), connection, context);
    m_products = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("dcProductos"), connection, context);
    documents::OfferDataSets(*this,
        {"dcOrdenesProduccionEnt", "dcOrdenesProduccionCab", "dcOrdenesProduccionPalets", "dcDocumentosVentasCab",
            "dcProductos"});
    documents::AddLabelCopiesOption(Options());
    // The first text is the caption, the second the name DoReadOptions searches for. The box
    // starts unticked because renumbering changes stored pallets.
    if (TfwInputField *renumber
        = Options().Add(QStringLiteral("Reordenar palés"), QStringLiteral("Reordenar"), TfwInputField::vtBoolean))
        renumber->SetValue(false);
}

TqrPalletList::~TqrPalletList() = default;

void TqrPalletList::DoReadOptions()
{
    Copies = quint8(documents::LabelCopiesOption(Options()));
    const TfwInputField *renumber = Options().FindField(QStringLiteral("Reordenar"));
    // An option that is not found counts as no renumbering.
    m_renumber = renumber && renumber->GetValue().toBool();
}

// Only the output line decides whether the document is skipped; the results of the header, sales
// order and product lookups are not checked.
void TqrPalletList::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &, bool &skip)
{
    skip = false;
    if (currentCopy != 1)
        return;
    if (!documents::SelectItemOrSkip(*m_lines, keys, skip))
        return;
    m_header->SelectByPK(m_lines->Numero->Value());
    // The key uses the header's `Documento`, so the header has to be selected first.
    m_salesOrder->SelectByPK(QVariantList {2, m_header->Documento->AsString()});
    m_products->SelectByPK(m_lines->Producto->Value());
    // Renumbering comes before the pallets are selected, since they are sorted by `NumeroOrden`
    // and the list would otherwise show the old order. It runs on the first copy alone, through a
    // local object bound to this one line.
    if (m_renumber) {
        TOrderPallets pallets(nullptr, m_connection, m_company, false);
        pallets.Open(m_lines->Numero->AsString(), m_lines->Linea->AsInteger());
        pallets.Renumber();
    }
    // Names, values and operators are matched by position: `Numero` equals the first value,
    // `Linea` the second. A further condition needs an entry in all three lists.
    m_pallets->SelectWhere(QStringList {QStringLiteral("Numero"), QStringLiteral("Linea")}, 0,
        QStringLiteral("NumeroOrden"), QVariantList {m_lines->Numero->Value(), m_lines->Linea->Value()},
        QStringList {QStringLiteral("="), QStringLiteral("=")});
}

} // namespace talvo::manufacturing
