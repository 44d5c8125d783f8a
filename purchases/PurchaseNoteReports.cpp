/*
 * Defines three printable reports on purchase delivery notes: labels per line, a whole note and a
 * single line. Each constructor builds a source data set whose key fields identify the records to
 * print, plus separate data sets that the layout reads. PrepareRecord moves those data sets to the
 * record on its first copy, and later copies print from the same position. Within a record the
 * order of reads matters, because the keys of the supplier, carrier, product and stock come from
 * the note or line read before them.
 */
#include "purchases/PurchaseNoteReports.h"

#include "documents/DocumentReports.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "masterdata/dmAlergenos.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosClasificacion.h"
#include "masterdata/dmProveedores.h"
#include "masterdata/dmProyectos.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/MemTable.h"
#include "purchases/dmAlbaranesCompras.h"
#include "shell/core/CompanyParameters.h"
#include "stock/dmMovimientos.h"

namespace talvo::purchases {

namespace {

using documents::OfferDataSets;
using documents::SelectItemOrSkip;

void addNoteCopiesOption(TfwInputFields &options)
{
    // Add may give no field, so the default of 1 is set only on one that exists.
    if (TfwInputField *copies
        = options.Add(QStringLiteral("Copias"), QStringLiteral("Copias"), TfwInputField::vtInteger))
        copies->SetValue(1);
}

// Without a "Copias" option the count is 1. LabelCopies receives the full integer before the cast
// to quint8, which holds no more than 255.
quint8 noteCopiesOption(TfwInputFields &options)
{
    const TfwInputField *copies = options.FindField(QStringLiteral("Copias"));
    return quint8(documents::LabelCopies(copies ? copies->GetValue().toInt() : 1));
}

// Trimming after the join drops the separators left by empty parts at either end: "P1" with an
// empty lot gives "P1", not "P1 ".
QString trimmedJoin(const QStringList &parts)
{
    return parts.join(u' ').trimmed();
}

} // namespace

// ---- labels

namespace kvPV302E {

TqrLiniaEtiquetas::TqrLiniaEtiquetas(const TfwContext &context, QObject *owner)
    : TfwQueryLabelPageReport(owner)
{
    ReportCaption = QStringLiteral("Etiquetas Compras");
    SetAllowDesign(true);
    TfwConnection *connection = SessionConnection;
    // The source is a different instance from m_lines below, so selecting a line to read its
    // details does not move the set that supplies the keys.
    auto *source = TfwDataComponent::Create<TdcAlbaranesComprasLin>(
        this, QStringLiteral("AlbaranesComprasLinQR"), connection, context);
    GetSources().Add(source);
    GetKeyCols().AssignKeyFields(source);
    m_lines = TfwDataComponent::Create<TdcAlbaranesComprasLin>(
        this, QStringLiteral("dcAlbaranesComprasLin"), connection, context);
    m_header = TfwDataComponent::Create<TdcAlbaranesComprasCab>(
        this, QStringLiteral("dcAlbaranesComprasCab"), connection, context);
    m_products = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("dcProductos"), connection, context);
    m_stocks
        = TfwDataComponent::Create<TdcProductosStocks>(this, QStringLiteral("dcProductosStocks"), connection, context);
    m_allergens = TfwDataComponent::Create<TdcProductosAlergenos>(this, QString(), connection, context);
    using dataset::FieldType;
    // A memory table for texts that no single field holds. PrepareLine fills it for each label,
    // and layouts refer to these field names, so renaming one affects the designs that use it.
    m_calculated = documents::NewReportVars(this, QStringLiteral("Calculados"),
        {{"ProductoYLote", FieldType::String, 255}, {"ProductoLoteYFechaCaducidad", FieldType::String, 255},
            {"Alergenos", FieldType::String, 255}},
        CompanySettings(*m_products)->FmtMoneda);
    m_calculated->FieldByName(QStringLiteral("ProductoYLote"))->setDisplayLabel(QStringLiteral("Producto y Lote"));
    m_calculated->FieldByName(QStringLiteral("ProductoLoteYFechaCaducidad"))
        ->setDisplayLabel(QStringLiteral("Producto, Lote y Fecha Caducidad"));
    // The allergens data set is left out of the offer: a layout gets the allergens as one joined
    // text from "Calculados".
    OfferDataSets(
        *this, {"dcAlbaranesComprasLin", "dcAlbaranesComprasCab", "dcProductos", "dcProductosStocks", "Calculados"});
}

TqrLiniaEtiquetas::~TqrLiniaEtiquetas() = default;

// Runs over the collected records before printing and decides from each line whether it is
// printed, under which description and with how many labels. It moves m_lines as it goes, so
// PrepareLine selects its line again.
void TqrLiniaEtiquetas::DoAfterCollectRecords()
{
    TfwRecordToPrintCollection &records = RecordsToPrint();
    for (int i = 0; i < records.Count(); ++i) {
        TfwRecordToPrint *record = records.GetItem(i);
        // A select can succeed and still find no row, so both conditions are needed before the
        // fields are read.
        const bool found = m_lines->SelectByPK(record->Keys) && !m_lines->IsEmpty();
        if (found && !m_lines->Descripcion->AsString().isEmpty()) {
            record->Description = m_lines->Descripcion->AsString();
            record->SetCopies(documents::LineLabelCount(m_lines->Unidades->AsCurrency()));
        } else {
            // The record stays in the list but unselected, which covers a line that is no longer
            // found as well as one with an empty description.
            record->SetSelected(false);
        }
    }
}

// Selects the line first, since the note, product, stock and allergen keys are taken from it. When
// the line cannot be selected it returns at once and leaves "Calculados" as it was.
void TqrLiniaEtiquetas::PrepareLine(const QVariant &keys, bool &skip)
{
    if (!SelectItemOrSkip(*m_lines, keys, skip))
        return;
    // A line must have its note, so a missing header raises. The product and stock selects below
    // ignore their result, because a line may have no product or no stock record.
    m_header->SelectByPKOrRaise(m_lines->Numero->Value());
    const QString producto = m_lines->Producto->AsString();
    m_products->SelectByPK(m_lines->Producto->Value());
    // Stock is keyed by product and warehouse together, in that order.
    m_stocks->SelectByPK(QVariantList {producto, m_lines->Almacen->AsString()});
    // The list stays empty for a line without product, which avoids querying with an empty code.
    // Otherwise the rows come ordered by Alergeno, so the joined text has a stable order.
    QStringList allergens;
    if (!producto.isEmpty()
        && m_allergens->SelectWhere(
            QStringLiteral("Producto"), 0, QStringLiteral("Alergeno"), producto, QStringLiteral("=")))
        for (m_allergens->DataSet()->First(); !m_allergens->DataSet()->Eof(); m_allergens->DataSet()->Next())
            allergens << m_allergens->Alergeno->AsString();

    dataset::MemTable &calc = *m_calculated;
    // The row is prepared before the three texts are set, as they are written into it.
    documents::NewReportVarsRow(calc);
    const QString lote = m_lines->NumeroSerie->AsString();
    // A null expiry date becomes an empty text; 5 March 2025 becomes "050325".
    const QString caducidad
        = m_lines->FechaCaducidad->IsNull() ? QString() : m_lines->FechaCaducidad->AsDateTime().toString(u"ddMMyy");
    calc.FieldByName(QStringLiteral("ProductoYLote"))->setAsString(trimmedJoin({producto, lote}));
    // Product "P1", lot "L7" and that date give "P1 L7 050325"; with neither lot nor date only
    // "P1" is left.
    calc.FieldByName(QStringLiteral("ProductoLoteYFechaCaducidad"))
        ->setAsString(trimmedJoin({producto, lote, caducidad}));
    calc.FieldByName(QStringLiteral("Alergenos"))->setAsString(allergens.join(QStringLiteral(", ")));
}

void TqrLiniaEtiquetas::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &, bool &skip)
{
    skip = false;
    // Later copies print what the first one read.
    if (currentCopy != 1)
        return;
    PrepareLine(keys, skip);
}

} // namespace kvPV302E

// ---- the whole note

namespace kvPV302I {

TqrReport::TqrReport(const TfwContext &context, QObject *owner)
    : TfwQueryPageReport(owner)
{
    ReportCaption = QStringLiteral("Imprimir Albarán de Compra");
    SetAllowDesign(true);
    TfwConnection *connection = SessionConnection;
    auto *source = TfwDataComponent::Create<TdcAlbaranesComprasCab>(
        this, QStringLiteral("AlbaranesComprasCabQR"), connection, context);
    GetSources().Add(source);
    GetKeyCols().AssignKeyFields(source);
    m_header = TfwDataComponent::Create<TdcAlbaranesComprasCab>(
        this, QStringLiteral("dcAlbaranesComprasCab"), connection, context);
    m_lines = TfwDataComponent::Create<TdcAlbaranesComprasLin>(
        this, QStringLiteral("dcAlbaranesComprasLin"), connection, context);
    m_suppliers = TfwDataComponent::Create<TdcProveedores>(this, QStringLiteral("dcProveedores"), connection, context);
    m_products = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("dcProductos"), connection, context);
    m_stocks
        = TfwDataComponent::Create<TdcProductosStocks>(this, QStringLiteral("dcProductosStocks"), connection, context);
    m_carriers
        = TfwDataComponent::Create<TdcTransportistas>(this, QStringLiteral("dcTransportistas"), connection, context);
    OfferDataSets(*this,
        {"dcAlbaranesComprasCab", "dcAlbaranesComprasLin", "dcProveedores", "dcProductos", "dcProductosStocks",
            "dcTransportistas"});
    addNoteCopiesOption(Options());
    // The layout walks the note's lines by scrolling m_lines, so product and stock are refreshed
    // from its AfterScroll event. Setting an event replaces its handler; the previous one is kept
    // and called first so that its work is not lost.
    dataset::DataSet *lines = m_lines->DataSet();
    const dataset::DataSet::EventHandler previous = lines->event(dataset::DataSetEvent::AfterScroll);
    lines->setEvent(dataset::DataSetEvent::AfterScroll, [this, previous](dataset::DataSet &d) {
        if (previous)
            previous(d);
        lineMoved();
    });
}

TqrReport::~TqrReport() = default;

void TqrReport::DoReadOptions()
{
    Copies = noteCopiesOption(Options());
}

// Keeps product and stock in step with the current line. The results are ignored, so a line
// without either does not stop the report.
void TqrReport::lineMoved()
{
    m_products->SelectByPK(m_lines->Producto->Value());
    m_stocks->SelectByPK(QVariantList {m_lines->Producto->AsString(), m_lines->Almacen->AsString()});
}

void TqrReport::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &, bool &skip)
{
    skip = false;
    if (currentCopy != 1)
        return;
    if (!SelectItemOrSkip(*m_header, keys, skip))
        return;
    // Loads the note's lines ordered by Linea, which sets their printing order. The note must
    // already be selected, as its Numero is the filter.
    m_lines->SelectWhere(
        QStringLiteral("Numero"), 0, QStringLiteral("Linea"), m_header->Numero->Value(), QStringLiteral("="));
    // A note whose supplier or carrier is not found is still printed, since only the header select
    // can set skip.
    m_suppliers->SelectByPK(m_header->ComProveedor->Value());
    m_carriers->SelectByPK(m_header->Transportista->Value());
}

} // namespace kvPV302I

// ---- one line

namespace kvPV302DI {

TqrReport::TqrReport(const TfwContext &context, QObject *owner)
    : TfwQueryPageReport(owner)
{
    ReportCaption = QStringLiteral("Imprimir Línea");
    SetAllowDesign(true);
    // This report opens a connection of its own, with the report as parent, and all its data sets
    // use it instead of the session's.
    m_connection = new TfwConnection(this);
    m_connection->Open();
    auto *source = TfwDataComponent::Create<TdcAlbaranesComprasLin>(
        this, QStringLiteral("AlbaranesComprasLinQR"), m_connection, context);
    GetSources().Add(source);
    GetKeyCols().AssignKeyFields(source);
    m_header = TfwDataComponent::Create<TdcAlbaranesComprasCab>(
        this, QStringLiteral("dcAlbaranesComprasCab"), m_connection, context);
    m_lines = TfwDataComponent::Create<TdcAlbaranesComprasLin>(
        this, QStringLiteral("dcAlbaranesComprasLin"), m_connection, context);
    m_analyses = TfwDataComponent::Create<TdcAlbaranesComprasLinAnalisis>(
        this, QStringLiteral("dcAlbaranesComprasLinAnalisis"), m_connection, context);
    m_products = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("dcProductos"), m_connection, context);
    m_suppliers
        = TfwDataComponent::Create<TdcProveedores>(this, QStringLiteral("dcProveedores"), m_connection, context);
    m_carriers
        = TfwDataComponent::Create<TdcTransportistas>(this, QStringLiteral("dcTransportistas"), m_connection, context);
    m_projects = TfwDataComponent::Create<TdcProyectosCompra>(
        this, QStringLiteral("dcProyectosCompra"), m_connection, context);
    m_translations = TfwDataComponent::Create<TdcProductosTraducciones>(
        this, QStringLiteral("dcProductosTraducciones"), m_connection, context);
    OfferDataSets(*this,
        {"dcAlbaranesComprasCab", "dcAlbaranesComprasLin", "dcAlbaranesComprasLinAnalisis", "dcProductos",
            "dcProveedores", "dcTransportistas", "dcProyectosCompra", "dcProductosTraducciones"});
    addNoteCopiesOption(Options());
}

TqrReport::~TqrReport() = default;

void TqrReport::DoReadOptions()
{
    Copies = noteCopiesOption(Options());
}

void TqrReport::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &, bool &skip)
{
    skip = false;
    if (currentCopy != 1)
        return;
    if (!SelectItemOrSkip(*m_lines, keys, skip))
        return;
    // Analyses belong to a note number and a line number together; the number alone would bring in
    // those of the note's other lines.
    m_analyses->SelectWhere(QVariantList {QStringLiteral("AlbaranNumero"), QStringLiteral("AlbaranLinea")}, 0,
        QStringLiteral("Analisis"), QVariantList {m_lines->Numero->Value(), m_lines->Linea->Value()},
        QVariantList {QStringLiteral("="), QStringLiteral("=")});
    // The order is a chain: the header gives the supplier's code, and the supplier gives the
    // language that, with the product, forms the translation key below.
    m_header->SelectByPK(m_lines->Numero->Value());
    m_suppliers->SelectByPK(m_header->ComProveedor->Value());
    m_carriers->SelectByPK(m_header->Transportista->Value());
    m_products->SelectByPK(m_lines->Producto->Value());
    m_translations->SelectByPK(QVariantList {m_lines->Producto->AsString(), m_suppliers->Idioma->AsString()});
}

} // namespace kvPV302DI

} // namespace talvo::purchases
