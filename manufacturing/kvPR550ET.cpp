/*
 * Prints the labels of a production order's output lines and of its consumption lines, the latter
 * also in a stock mode. Both reports work in two steps: once the records are collected, each line
 * is read to unselect it or to give it a caption and a number of copies, and then PrepareRecord
 * loads the line, its order and its product for the label. What the tables do not hold, such as
 * barcode texts and allergens, goes into a row of the in-memory set Calculados, offered to the
 * label design beside them. Each report reads through a connection of its own. The field name
 * lists define the columns of Calculados, so the types and values must follow them.
 */
#include "manufacturing/kvPR550ET.h"

#include "documents/DocumentReports.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwProcess.h"
#include "framework/forms/core/fwPageReports.h"
#include "manufacturing/PalletSSCC.h"
#include "manufacturing/ProductionLabelFields.h"
#include "manufacturing/dmProduccion.h"
#include "masterdata/dmAlergenos.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosUnidades.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "shell/core/CompanyParameters.h"
#include "stock/spProductos.h"

namespace talvo::manufacturing {

namespace {

using dataset::FieldType;

TfwConnection *productionLabelConnection(QObject *owner)
{
    auto *connection = new TfwConnection(owner);
    connection->Open();
    return connection;
}

QDate productionLabelDate(const dataset::Field *field)
{
    // A null date becomes an invalid QDate, which the label texts receive as no date.
    return field->IsNull() ? QDate() : field->AsDateTime().date();
}

// The field names as the memory table keeps them, alive for the program.
documents::TReportVarFields labelVarFields(const QStringList &names, const QList<FieldType> &types)
{
    // The report fields hold bare pointers into these byte arrays. An entry is filled once and not
    // changed afterwards, so its characters stay in place even when the hash grows.
    static QHash<QString, QByteArray> kept;
    documents::TReportVarFields fields;
    for (int i = 0; i < names.size(); ++i) {
        QByteArray &name = kept[names.at(i)];
        if (name.isEmpty())
            name = names.at(i).toLatin1();
        // A name beyond the end of the type list is taken as String. Strings get a width of 255,
        // the other types 0.
        const FieldType type = types.value(i, FieldType::String);
        fields << documents::TReportVarField {name.constData(), type, type == FieldType::String ? 255 : 0};
    }
    return fields;
}

void setLabelVar(dataset::MemTable &calc, const QString &name, const QVariant &value)
{
    calc.FieldByName(name)->setValue(value);
}

// Each collected record's line read: a missing one left as it is, one
// without description unselected, the others captioned with it and handed
// to `described`.
template<class Lines, class Described>
void readCollectedLines(TfwRecordToPrintCollection &records, Lines &lines, Described described)
{
    for (int i = 0; i < records.Count(); ++i) {
        TfwRecordToPrint *record = records.GetItem(i);
        if (!lines.SelectByPK(record->Keys) || lines.IsEmpty())
            continue;
        if (lines.Descripcion->AsString().isEmpty()) {
            // The record stays in the list but is no longer marked for printing, and `described`
            // is not called for it.
            record->SetSelected(false);
            continue;
        }
        record->Description = lines.Descripcion->AsString();
        // Called while `lines` still stands on this record's line, so the callers read its fields
        // without selecting it again.
        described(*record);
    }
}

} // namespace

QString ReplaceLabelSSCCQuestion()
{
    return QStringLiteral("¿Desea substituir el número actual?");
}

QString NewOutputLabelSSCC(TfwConnection *connection, int company, const QDate &today)
{
    // Owns the counters component, which goes away with it when the function returns.
    QObject owner;
    auto *counters
        = TfwDataComponent::Create<TdcContadores>(&owner, QString(), connection, TfwContext {.Company = company});
    THeldSSCCNumber held;
    // Reached only when BuildSSCC has returned a code; if that raises, the held number is not
    // kept.
    const QString sscc = BuildSSCC(*counters, company, kOutputLabelSSCCExtension, today, held);
    // No row carries the code: the number is used at once.
    KeepSSCCNumber(held);
    return sscc;
}

QStringList OutputLabelFieldNames()
{
    // The order counts: PrepareRecord of the output labels fills the values by position, and the
    // constructor makes the last name the integer one. A new name needs its value at the same
    // place there.
    return {QStringLiteral("ProductoYLote"), QStringLiteral("ProductoLoteYFechaCaducidad"), QStringLiteral("EANCaja"),
        QStringLiteral("SSCC"), QStringLiteral("128SSCC"), QStringLiteral("128SSCCTexto"),
        QStringLiteral("128EANCajaYCantidad"), QStringLiteral("128EANCajaYCantidadTexto"), QStringLiteral("128Lote"),
        QStringLiteral("128LoteTexto"), QStringLiteral("128FechaCaducidadYLote"),
        QStringLiteral("128FechaCaducidadYLoteTexto"), QStringLiteral("CantidadXPalet")};
}

QStringList ConsumptionLabelFieldNames()
{
    // The consumption report lists its field types in this order, with Stock as the one Float; its
    // values are set by name.
    return {QStringLiteral("ProductoYLote"), QStringLiteral("ProductoLoteYFechaCaducidad"), QStringLiteral("Stock"),
        QStringLiteral("Alergenos")};
}

namespace kvPR550ET {

TqrLiniaEtiquetas::TqrLiniaEtiquetas(QObject *owner, const TfwContext &context)
    : TfwQueryLabelPageReport(owner)
{
    ReportCaption = QStringLiteral("Etiquetas Resultado Producción");
    SetAllowDesign(true);
    m_connection = productionLabelConnection(this);
    // Supplies the records to choose from. m_lines, created below on the same table, reads single
    // lines by key, so moving it does not disturb this list.
    auto *source = TfwDataComponent::Create<TdcOrdenesProduccionEnt>(
        this, QStringLiteral("OrdenesProduccionEntQR"), m_connection, context);
    GetSources().Add(source);
    GetKeyCols().AssignKeyFields(source);
    m_lines = TfwDataComponent::Create<TdcOrdenesProduccionEnt>(
        this, QStringLiteral("dcOrdenesProduccionEnt"), m_connection, context);
    m_header = TfwDataComponent::Create<TdcOrdenesProduccionCab>(
        this, QStringLiteral("dcOrdenesProduccionCab"), m_connection, context);
    m_products = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("dcProductos"), m_connection, context);
    m_units = TfwDataComponent::Create<TdcProductosUnidadesMed>(this, QString(), m_connection, context);
    // One type for each of the 13 names: 12 strings, then the integer for CantidadXPalet.
    QList<FieldType> types(OutputLabelFieldNames().size() - 1, FieldType::String);
    types << FieldType::Integer;
    m_calculated = documents::NewReportVars(this, QStringLiteral("Calculados"),
        labelVarFields(OutputLabelFieldNames(), types), CompanySettings(*m_products)->FmtMoneda);
    // These are the names the components were created with, and they must match. The units
    // component has no name and serves only to find the box code.
    documents::OfferDataSets(*this, {"dcOrdenesProduccionEnt", "dcOrdenesProduccionCab", "dcProductos", "Calculados"});
    Options().Add(QStringLiteral("Cantidad x Palet"), QString::fromLatin1(kLabelBoxesOption), TfwInputField::vtInteger);
    Options().Add(QStringLiteral("Código SSCC"), QString::fromLatin1(kLabelSSCCOption), TfwInputField::vtTextButton);
}

TqrLiniaEtiquetas::~TqrLiniaEtiquetas() = default;

void TqrLiniaEtiquetas::DoAfterCollectRecords()
{
    readCollectedLines(RecordsToPrint(), *m_lines, [this](TfwRecordToPrint &record) {
        // The number of copies comes from the line's produced units through LineLabelCount, where
        // the consumption labels start from one copy.
        record.SetCopies(documents::LineLabelCount(m_lines->Unidades->AsCurrency()));
    });
}

void TqrLiniaEtiquetas::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &, bool &skip)
{
    // Reset on every call, as the early return for later copies leaves it as it stands here.
    skip = false;
    // Later copies print what the first one read.
    if (currentCopy != 1)
        return;
    if (!documents::SelectItemOrSkip(*m_lines, keys, skip))
        return;
    // An order that cannot be found raises and stops the label, while the product below is looked
    // up without that demand.
    m_header->SelectByPKOrRaise(m_lines->Numero->Value());
    const QString producto = m_lines->Producto->AsString();
    m_products->SelectByPK(producto);
    QString boxEAN;
    // The unit Cajas is tried only when the product has no Caja. The search stops at the first
    // hit, so m_units stands on the row whose code is read; with neither, the box code stays
    // empty.
    if (m_units->SelectByPK(QVariantList {producto, QStringLiteral("Caja")})
        || m_units->SelectByPK(QVariantList {producto, QStringLiteral("Cajas")}))
        boxEAN = m_units->EAN->AsString();
    // Options left empty give an empty SSCC and a box quantity of 0.
    const TOutputLabelFields f = OutputLabelFields({.Producto = producto,
        .NumeroSerie = m_lines->NumeroSerie->AsString(),
        .FechaCaducidad = productionLabelDate(m_lines->FechaCaducidad),
        .SSCC = Options().ValueOf(QString::fromLatin1(kLabelSSCCOption)).toString(),
        .BoxEAN = boxEAN,
        .BoxQuantity = Options().ValueOf(QString::fromLatin1(kLabelBoxesOption)).toLongLong()});
    dataset::MemTable &calc = *m_calculated;
    documents::NewReportVarsRow(calc);
    // Same order as OutputLabelFieldNames, since the loop below pairs the two lists by index: the
    // first value goes to ProductoYLote, the last to CantidadXPalet.
    const QVariantList values {f.ProductoYLote, f.ProductoLoteYFechaCaducidad, f.EANCaja, f.SSCC, f.SSCC128,
        f.SSCC128Texto, f.EANCajaYCantidad128, f.EANCajaYCantidad128Texto, f.Lote128, f.Lote128Texto,
        f.FechaCaducidadYLote128, f.FechaCaducidadYLote128Texto, f.CantidadXPalet};
    const QStringList names = OutputLabelFieldNames();
    for (int i = 0; i < names.size(); ++i)
        setLabelVar(calc, names.at(i), values.at(i));
}

} // namespace kvPR550ET

namespace kvPR551ET {

TqrLiniaEtiquetas::TqrLiniaEtiquetas(QObject *owner, const TfwContext &context, bool stockMode)
    : TfwQueryLabelPageReport(owner)
    , m_company(context.Company)
    , m_stockMode(stockMode)
{
    // The mode changes the caption here and, in DoAfterCollectRecords, the quantity offered; data
    // sets and label fields are the same for both.
    ReportCaption = stockMode ? QStringLiteral("Etiquetas Stock") : QStringLiteral("Etiquetas Preparación");
    SetAllowDesign(true);
    m_connection = productionLabelConnection(this);
    auto *source = TfwDataComponent::Create<TdcOrdenesProduccionCon>(
        this, QStringLiteral("OrdenesProduccionConQR"), m_connection, context);
    GetSources().Add(source);
    GetKeyCols().AssignKeyFields(source);
    m_lines = TfwDataComponent::Create<TdcOrdenesProduccionCon>(
        this, QStringLiteral("dcOrdenesProduccionCon"), m_connection, context);
    m_header = TfwDataComponent::Create<TdcOrdenesProduccionCab>(
        this, QStringLiteral("dcOrdenesProduccionCab"), m_connection, context);
    m_products = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("dcProductos"), m_connection, context);
    m_allergens = TfwDataComponent::Create<TdcProductosAlergenos>(this, QString(), m_connection, context);
    m_stock = new TkvGetStock(this, m_connection);
    m_batchStock = new TkvGetStockLote(this, m_connection);
    // Four names, four types: the third, Stock, is the Float and the others are strings.
    m_calculated = documents::NewReportVars(this, QStringLiteral("Calculados"),
        labelVarFields(
            ConsumptionLabelFieldNames(), {FieldType::String, FieldType::String, FieldType::Float, FieldType::String}),
        CompanySettings(*m_products)->FmtMoneda);
    documents::OfferDataSets(*this, {"dcOrdenesProduccionCon", "dcOrdenesProduccionCab", "dcProductos", "Calculados"});
    Options().Add(QStringLiteral("Cantidad"), QString::fromLatin1(kLabelQuantityOption), TfwInputField::vtCurrency,
        QStringLiteral("ImprimirStock"), QStringLiteral("Imprimir"));
}

TqrLiniaEtiquetas::~TqrLiniaEtiquetas() = default;

void TqrLiniaEtiquetas::DoAfterCollectRecords()
{
    TfwInputField *quantity = Options().FindField(QString::fromLatin1(kLabelQuantityOption));
    // Starts from 0 so that a quantity from an earlier collection does not remain when no line has
    // a description.
    quantity->SetValue(0.0);
    readCollectedLines(RecordsToPrint(), *m_lines, [this, quantity](TfwRecordToPrint &record) {
        record.SetCopies(1);
        // Outside stock mode the label offers what the line consumed; in stock mode this value is
        // replaced below.
        Currency value = m_lines->CantConsumida->AsCurrency();
        if (m_stockMode) {
            const QString producto = m_lines->Producto->AsString();
            m_products->SelectByPK(producto);
            // With Trazabilidad 1 the stock is that of the line's batch and expiry date in its
            // warehouse; otherwise it is the product's stock in that warehouse, whatever the
            // batch.
            value = m_products->Trazabilidad->AsInteger() == 1
                ? m_batchStock->Execute(m_company, producto, m_lines->Almacen->AsString(),
                    productionLabelDate(m_lines->FechaCaducidad), m_lines->NumeroSerie->AsString())
                : m_stock->Execute(m_company, producto, m_lines->Almacen->AsString());
        }
        // PrepareRecord prints this option and not the line's field, so the value must be in place
        // before the labels are prepared.
        quantity->SetValue(value.toDouble());
    });
}

void TqrLiniaEtiquetas::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &, bool &skip)
{
    skip = false;
    // The row of Calculados written for the first copy serves the later ones, which saves reading
    // the tables and the allergens again.
    if (currentCopy != 1)
        return;
    if (!documents::SelectItemOrSkip(*m_lines, keys, skip))
        return;
    m_header->SelectByPKOrRaise(m_lines->Numero->Value());
    const QString producto = m_lines->Producto->AsString();
    m_products->SelectByPK(producto);
    QStringList allergens;
    // A product without allergens leaves the list empty, and the label then gets an empty text.
    if (m_allergens->SelectWhere(
            QStringLiteral("Producto"), 0, QStringLiteral("Alergeno"), producto, QStringLiteral("=")))
        for (dataset::DataSet *ds = m_allergens->DataSet(); !ds->Eof(); ds->Next())
            allergens << m_allergens->Alergeno->AsString();
    dataset::MemTable &calc = *m_calculated;
    documents::NewReportVarsRow(calc);
    const QString batch = m_lines->NumeroSerie->AsString();
    setLabelVar(calc, QStringLiteral("ProductoYLote"), ProductAndBatchText(producto, batch));
    setLabelVar(calc, QStringLiteral("ProductoLoteYFechaCaducidad"),
        ProductBatchAndExpiryText(producto, batch, productionLabelDate(m_lines->FechaCaducidad)));
    // Read as the option stands when the label is prepared; the stock is not worked out again
    // here.
    setLabelVar(calc, QStringLiteral("Stock"), Options().ValueOf(QString::fromLatin1(kLabelQuantityOption)).toDouble());
    // Two allergens A and B print as "A, B"; a single one has no comma.
    setLabelVar(calc, QStringLiteral("Alergenos"), allergens.join(QStringLiteral(", ")));
}

} // namespace kvPR551ET

} // namespace talvo::manufacturing
