/*
 * Turns a barcode reader's text file into checked lines and then into totals. TReaderFile::Read
 * empties its memory table and hands each text line to readLine, which adds a row and notes
 * problems in the row's Incidencia text instead of stopping the import. TProductosLector::Group
 * takes such a table, sorts a copy of its rows and writes the totals to a second memory table of
 * its own. The two tables are tied together by field names, so a renamed field has to change in
 * both. MoveToOkFolder stands apart and is left for the caller to run once the file has been read.
 */
#include "products/ProductosLector.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <vector>

#include "framework/data/fwFields.h"
#include "framework/util/fwTxtFil.h"
#include "framework/util/fwUtilsDates.h"
#include "framework/util/fwUtilsNumbers.h"
#include "masterdata/dmProductos.h"
#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/Field.h"
#include "stock/StockQueries.h"

namespace talvo {

namespace {

// A reader writes "." decimals whatever the workstation's separator is.
double readerQuantity(const QString &text)
{
    QString local = text;
    // With a comma as decimal separator, "12.5" becomes "12,5" before it is converted.
    local.replace(u'.', formatSettings().decimalSeparator);
    return CleanStrToFloat(local);
}

} // namespace

// The sizes given here (50, 20, 30, 20 and 13) are the lengths readLine cuts its texts to, so
// change both together.
void TdcDatosLector::CreateFields()
{
    dataset::Field *incidence = AddStringField(QStringLiteral("Incidencia"), 50);
    incidence->setDisplayWidth(25);
    AddStringField(QStringLiteral("CodigoProducto"), 20)->setDisplayLabel(QStringLiteral("Código Producto"));
    AddStringField(QStringLiteral("Nombre"), 30);
    AddFloatField(QStringLiteral("CantidadEntrada"))->setDisplayLabel(QStringLiteral("Cant."));
    dataset::Field *out = AddFloatField(QStringLiteral("CantidadSalida"));
    out->setDisplayLabel(QStringLiteral("Cant. Salida"));
    // Hidden from view, but still filled by readLine and summed by Group.
    out->setVisible(false);
    AddStringField(QStringLiteral("Lote"), 20);
    AddDateTimeField(QStringLiteral("FechaCaducidad"))->setDisplayLabel(QStringLiteral("Fecha Caducidad"));
    AddStringField(QStringLiteral("CodigoEAN"), 13)->setDisplayLabel(QStringLiteral("Código EAN"));
    AddIntegerField(QStringLiteral("Vendedor"));
}

// The barcode lookup takes its company from m_products, so m_products must stay declared before
// m_barcodes in the class: members are built in declaration order.
TReaderFile::TReaderFile(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_lines(TfwMemoryDataComponent::Create<TdcDatosLector>(this, QStringLiteral("dsDatosLector")))
    , m_products(TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("Productos"), connection, context))
    , m_barcodes(new TkvBuscarPorEAN(this, connection, m_products->Company()))
{
}

void TReaderFile::Read(const QString &fileName, const QString &sellerFilter)
{
    TfwMemoryDataSet *ds = m_lines->DataSet();
    if (!ds->Active())
        ds->Open();
    // A second Read starts from an empty table, so lines of two files never mix.
    ds->EmptyTable();
    TfwTextFile file;
    file.FileName = fileName;
    file.Mode = TfwCustomTextFile::fmRead;
    file.Open();
    while (!file.Eof()) {
        readLine(file.TextLine, sellerFilter.trimmed());
        file.Next();
    }
    file.Close();
    ds->First();
}

// Adds one row for a line, or none when the seller is filtered out. Example: "7,ABC L01
// 311225,12,0" gives seller 7, code ABC, batch L01, expiry text 311225, 12 in and 0 out. Missing
// fields read as empty text, so a short line still gives a row with its incidence.
void TReaderFile::readLine(const QString &line, const QString &sellerFilter)
{
    QStringList fields;
    SplitDelimitedLine(line, fields, u',');
    const QString seller = fields.value(0);
    // The comparison is by text, so the filter "7" does not match a seller written "07". Read has
    // already trimmed the filter.
    if (!sellerFilter.isEmpty() && seller.trimmed() != sellerFilter)
        return;
    TfwMemoryDataSet *ds = m_lines->DataSet();
    const auto field = [ds](const char *name) { return ds->FieldByName(QLatin1String(name)); };
    ds->Append();
    bool isNumber = false;
    const int sellerNumber = seller.trimmed().toInt(&isNumber);
    // A seller that is not a number leaves Vendedor unset and the row is kept.
    if (isNumber)
        field("Vendedor")->setAsInteger(sellerNumber);
    QString incidence;
    const QString scanned = fields.value(1).trimmed();
    if (scanned.isEmpty()) {
        incidence = QStringLiteral("Codigo en Blanco");
    } else {
        // Empty parts are kept because position decides the meaning: a code, two blanks and 311225
        // give an empty batch and that expiry.
        const QStringList parts = scanned.split(u' ');
        const QString code = parts.value(0).trimmed();
        const QString batch = parts.value(1).trimmed();
        const QString expiry = parts.value(2).trimmed();
        if (!batch.isEmpty())
            field("Lote")->setAsString(batch.left(20));
        if (!expiry.isEmpty()) {
            const QDate date = DdmmyyToDate(expiry);
            if (date.isValid())
                field("FechaCaducidad")->setAsDateTime(date.startOfDay());
            else if (expiry != QLatin1String("000000"))
                incidence = QStringLiteral("Fecha Caducidad Incorrecta: ") + expiry;
        }
        // The scan may hold a barcode or a product code. The code is tried as a barcode first;
        // without a match it is looked up as the product code itself, and CodigoEAN stays unset.
        QString product = code;
        if (!code.isEmpty() && m_barcodes->Execute(code)) {
            product = m_barcodes->Producto;
            field("CodigoEAN")->setAsString(code.left(13));
        }
        if (!product.isEmpty() && m_products->SelectByPK(product)) {
            field("CodigoProducto")->setAsString(product.left(20));
            field("Nombre")->setAsString(m_products->Nombre->AsString().left(30));
        } else {
            incidence = QStringLiteral("Producto Inexistente: ") + code;
        }
    }
    const double in = readerQuantity(fields.value(2));
    const double out = readerQuantity(fields.value(3));
    field("CantidadEntrada")->setAsFloat(in);
    field("CantidadSalida")->setAsFloat(out);
    // These texts are appended with a leading blank so they can follow an incidence found earlier.
    // The trim below removes the blank when they stand alone.
    if (in == 0 && out == 0)
        incidence += QStringLiteral(" Cantidad = 0");
    else if (in != 0 && out != 0)
        incidence += QStringLiteral(" Hay dos cantidades.");
    incidence = incidence.trimmed();
    if (!incidence.isEmpty())
        field("Incidencia")->setAsString(incidence.left(50));
    ds->Post();
}

// ---- TProductosLector

class TProductosLector::TRows : public TfwMemoryDataComponent {
public:
    using TfwMemoryDataComponent::TfwMemoryDataComponent;

protected:
    // Group reads and writes these columns under the same names as in the read lines.
    void CreateFields() override
    {
        AddStringField(QStringLiteral("CodigoProducto"), 20);
        AddStringField(QStringLiteral("Lote"), 20);
        AddDateTimeField(QStringLiteral("FechaCaducidad"))->setDisplayLabel(QStringLiteral("Fecha Caducidad"));
        AddFloatField(QStringLiteral("CantidadEntrada"));
        AddFloatField(QStringLiteral("CantidadSalida"));
    }
};

TProductosLector::TProductosLector(QObject *owner)
    : QObject(owner)
    , m_rows(TfwMemoryDataComponent::Create<TRows>(this, QStringLiteral("ProductosLector")))
{
}

TfwMemoryDataSet *TProductosLector::DataSet() const
{
    return m_rows->DataSet();
}

// Sums quantities in one pass over sorted rows. A null or empty `lines` leaves the result open and
// empty. The cursor of `lines` ends up past its last row.
void TProductosLector::Group(TfwMemoryDataSet *lines)
{
    TfwMemoryDataSet *out = m_rows->DataSet();
    if (!out->Active())
        out->Open();
    out->EmptyTable();
    if (!lines || lines->IsEmpty())
        return;
    struct TLine {
        QString code;
        QString batch;
        QDateTime expiry;
        double in;
        double out;
    };
    std::vector<TLine> read;
    for (lines->First(); !lines->Eof(); lines->Next()) {
        read.push_back({lines->FieldByName(QStringLiteral("CodigoProducto"))->AsString(),
            lines->FieldByName(QStringLiteral("Lote"))->AsString(),
            lines->FieldByName(QStringLiteral("FechaCaducidad"))->AsDateTime(),
            lines->FieldByName(QStringLiteral("CantidadEntrada"))->AsFloat(),
            lines->FieldByName(QStringLiteral("CantidadSalida"))->AsFloat()});
    }
    // Sorting puts equal keys next to each other, which the loop below relies on. Quantities in of
    // 5 for A, 2 for B and 3 for A become 8 for A and 2 for B; unsorted, A would come out twice.
    std::stable_sort(read.begin(), read.end(), [](const TLine &a, const TLine &b) {
        if (a.code != b.code)
            return a.code < b.code;
        if (a.batch != b.batch)
            return a.batch < b.batch;
        return a.expiry < b.expiry;
    });
    const auto write = [out](const TLine &group) {
        out->Append();
        out->FieldByName(QStringLiteral("CodigoProducto"))->setAsString(group.code);
        out->FieldByName(QStringLiteral("Lote"))->setAsString(group.batch);
        // A group without a valid expiry keeps the field unset.
        if (group.expiry.isValid())
            out->FieldByName(QStringLiteral("FechaCaducidad"))->setAsDateTime(group.expiry);
        out->FieldByName(QStringLiteral("CantidadEntrada"))->setAsFloat(group.in);
        out->FieldByName(QStringLiteral("CantidadSalida"))->setAsFloat(group.out);
        out->Post();
    };
    // There is a first element because empty input returned above. Its quantities are cleared
    // since the loop adds that line again.
    TLine group = read.front();
    group.in = 0;
    group.out = 0;
    for (const TLine &line : read) {
        if (line.code != group.code || line.batch != group.batch || line.expiry != group.expiry) {
            write(group);
            group = {line.code, line.batch, line.expiry, 0, 0};
        }
        group.in += line.in;
        group.out += line.out;
    }
    // No key change follows the last group, so it is written here.
    write(group);
    out->First();
}

// For "/in/scan.txt" the target is "/in/Ok/scan.txt".
QString MoveToOkFolder(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString folder = info.absolutePath() + u'/';
    const QString okFolder = folder + QStringLiteral("Ok/");
    QDir().mkpath(okFolder);
    const QString target = okFolder + info.fileName();
    // QFile::copy does not overwrite, so a file of the same name from an earlier import is removed
    // first and replaced.
    QFile::remove(target);
    if (!QFile::copy(fileName, target))
        return QStringLiteral("No se ha podido mover el archivo: ") + folder + info.fileName()
            + QStringLiteral(" a la carpeta: ") + okFolder;
    // The source is deleted after the copy has succeeded, so a failed copy leaves it in place.
    QFile::remove(fileName);
    return QString();
}

} // namespace talvo
