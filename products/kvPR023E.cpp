/*
 * Prints stock labels for a single product, warehouse and batch, and supplies the helpers that
 * read the current stock and build the combined texts. SetLabel stores the label and queues one
 * matching print record; when the report reaches that record, PrepareRecord loads the product and
 * its stock row and writes the label's own values into a one-row memory table. The page format can
 * draw on all three data sets. SetLabel has to run before printing, since without a stored label
 * PrepareRecord loads nothing.
 */
#include "products/kvPR023E.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "products/ProductListingParts.h"
#include "stock/dmMovimientos.h"

namespace talvo::products {

// A blank code returns the defaults without touching the database. The name and the stock are
// looked up independently, so a blank warehouse still yields the name.
TStockLabelRefresh ReadStockLabel(
    TfwConnection &connection, const TfwContext &context, const QString &codigo, const QString &almacen)
{
    TStockLabelRefresh out;
    if (codigo.trimmed().isEmpty())
        return out;
    // Owns the components created below, so they last only for this call; the result carries plain
    // values out.
    QObject owner;
    auto *products = TfwDataComponent::Create<TdcProductos>(&owner, QStringLiteral("Productos"), &connection, context);
    if (products->SelectByPK(codigo.trimmed()) && !products->IsEmpty())
        out.name = products->Nombre->AsString();
    if (!almacen.trimmed().isEmpty()) {
        auto *stocks = products->CreateCompanion<TdcProductosStocks>(&owner, QStringLiteral("Stocks"));
        if (stocks->SelectByPK(QVariantList {codigo.trimmed(), almacen.trimmed()}) && !stocks->IsEmpty()) {
            // Set only when a row was found, which lets the caller tell a stock of 0 from no stock
            // row at all.
            out.hasStock = true;
            out.stock = stocks->StockActual->AsFloat();
        }
    }
    return out;
}

// With code A1 and batch L7 the result is "A1 L7"; with no batch the trim drops the trailing space
// and leaves "A1".
QString ProductAndLot(const QString &codigo, const QString &lote)
{
    return QString(codigo + u' ' + lote).trimmed();
}

// Code A1, batch L7 and expiry 5 March 2026 give "A1 L7050326"; without a batch it is "A1 050326".
// In the Qt pattern MM is the month, while mm would be minutes.
QString ProductLotAndExpiry(const QString &codigo, const QString &lote, const QDateTime &caducidad)
{
    const QString date = caducidad.isValid() ? caducidad.toString(QStringLiteral("ddMMyy")) : QString();
    return QString(codigo + u' ' + lote + date).trimmed();
}

namespace kvPR023E {

TqrLiniaEtiquetas::TqrLiniaEtiquetas(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryPageReport(owner)
    , m_connection(connection ? connection : SessionConnection)
{
    ReportCaption = QStringLiteral("Etiqueta Stock Producto");
    SetAllowDesign(true);
    // The records to print come from the list SetLabel fills.
    UseRecordsToPrint = true;
    auto *source = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("ProductosQR"), m_connection, context);
    GetSources().Add(source);
    GetKeyCols().AssignKeyFields(source);
    Productos = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("dcProductos"), m_connection, context);
    Stocks = TfwDataComponent::Create<TdcProductosStocks>(
        this, QStringLiteral("dcProductosStocks"), m_connection, context);
    // Holds the values that belong to the label itself, such as the free text and the joined
    // texts, as fields the page format can use like those of a table.
    m_calculated = new dataset::MemTable(this);
    m_calculated->setObjectName(QStringLiteral("Calculados"));
    using dataset::FieldType;
    // A size of 0 leaves the field's size unset, and a null label leaves its display label alone.
    // PrepareRecord finds these fields by name, so a rename must be made in both places.
    const struct {
        const char *name;
        FieldType type;
        int size;
        const char *label;
    } fields[] = {
        {"TextoEtiqueta", FieldType::String, 4000, "TextoEtiqueta"},
        {"Almacen", FieldType::String, 12, nullptr},
        {"Lote", FieldType::String, 20, nullptr},
        {"FechaCaducidad", FieldType::Date, 0, nullptr},
        {"Stock", FieldType::Float, 0, nullptr},
        {"ProductoYLote", FieldType::String, 255, "Producto y Lote"},
        {"ProductoLoteYFechaCaducidad", FieldType::String, 255, "Producto, Lote y Fecha Caducidad"},
        {"Alergenos", FieldType::String, 255, nullptr},
    };
    for (const auto &f : fields) {
        dataset::Field *field = dataset::createField(f.type, m_calculated);
        field->setFieldName(QLatin1String(f.name));
        if (f.size > 0)
            field->setSize(f.size);
        if (f.label)
            field->setDisplayLabel(QString::fromUtf8(f.label));
        // The field is attached last, once its name, size and label are in place.
        field->setDataSet(m_calculated);
    }
    DataSets().Add(Productos->DataSet());
    DataSets().Add(Stocks->DataSet());
    DataSets().Add(m_calculated);
}

TqrLiniaEtiquetas::~TqrLiniaEtiquetas() = default;

// The print records and m_labels are replaced together because PrepareRecord uses the record's
// index to find its label: record 0 belongs to m_labels[0].
void TqrLiniaEtiquetas::SetLabel(const TStockLabel &label)
{
    RecordsToPrint().Clear();
    m_labels = {label};
    TfwRecordToPrint *record = RecordsToPrint().Add();
    record->Keys = label.codigo;
    record->Description = label.texto;
    record->SetCopies(label.copias);
}

// The products:: qualifier is required: this member has the same name as the free function and
// would hide it. The allergens are read for the company of the Productos component.
QString TqrLiniaEtiquetas::ProductAllergens(const QString &codigo) const
{
    return AllergenText(products::ProductAllergens(*m_connection, Productos->Company(), codigo));
}

// The copy count parameter is left unnamed and untouched, since SetLabel already gave the count to
// the record. Only the first copy fills the data sets.
void TqrLiniaEtiquetas::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &, bool &skip)
{
    skip = false;
    if (currentCopy != 1 || RecordIndex >= m_labels.size())
        return;
    const TStockLabel &label = m_labels.at(RecordIndex);
    // A product that does not exist leaves the product's data empty.
    Productos->SelectByPK(keys);
    Stocks->SelectByPK(QVariantList {label.codigo, label.almacen});
    dataset::MemTable &c = *m_calculated;
    // The table is reopened and one row appended for the label, so the fields are filled between
    // Append and Post.
    c.Close();
    c.Open();
    c.Append();
    c.FieldByName(QStringLiteral("TextoEtiqueta"))->setAsString(label.texto);
    c.FieldByName(QStringLiteral("Almacen"))->setAsString(label.almacen);
    c.FieldByName(QStringLiteral("Lote"))->setAsString(label.lote);
    // Without an expiry date the field is not assigned at all, so no date is printed from an
    // invalid value.
    if (label.caducidad.isValid())
        c.FieldByName(QStringLiteral("FechaCaducidad"))->setAsDateTime(label.caducidad);
    // This is the quantity carried by the label, which may differ from the one in the Stocks data
    // set loaded above.
    c.FieldByName(QStringLiteral("Stock"))->setAsFloat(label.stock);
    c.FieldByName(QStringLiteral("ProductoYLote"))->setAsString(ProductAndLot(label.codigo, label.lote));
    c.FieldByName(QStringLiteral("ProductoLoteYFechaCaducidad"))
        ->setAsString(ProductLotAndExpiry(label.codigo, label.lote, label.caducidad));
    c.FieldByName(QStringLiteral("Alergenos"))->setAsString(ProductAllergens(label.codigo));
    c.Post();
}

} // namespace kvPR023E
} // namespace talvo::products
