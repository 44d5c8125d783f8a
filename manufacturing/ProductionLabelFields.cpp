/*
 * Builds the text and barcode fields of pallet and output labels from one TLabelSource. Each
 * barcode starts as a list of GS1 elements that is rendered twice, once as the string to encode
 * and once as readable text, so both come from the same data. The fill helpers write to the base
 * struct the two label kinds share. The pallet label calls all of them unconditionally, while the
 * output label first checks that the SSCC and the box EAN are not blank.
 */
#include "manufacturing/ProductionLabelFields.h"

#include <QStringList>

#include "framework/util/fwCodeChecks.h"

namespace talvo::manufacturing {

namespace {

void fillBatchFields(TGS1LabelFields &out, const TLabelSource &source)
{
    const TGS1Elements batch = GS1BatchElements(source.NumeroSerie);
    out.Lote128 = GS1ElementString(batch);
    out.Lote128Texto = GS1ElementText(batch);
    const TGS1Elements lot = GS1ExpiryAndBatchElements(source.FechaCaducidad, source.NumeroSerie);
    out.FechaCaducidadYLote128 = GS1ElementString(lot);
    out.FechaCaducidadYLote128Texto = GS1ElementText(lot);
}

void fillSSCCFields(TGS1LabelFields &out, const QString &sscc)
{
    const TGS1Elements code = GS1SSCCElements(sscc);
    out.SSCC128 = GS1ElementString(code);
    out.SSCC128Texto = GS1ElementText(code);
}

void fillBoxFields(TGS1LabelFields &out, const TLabelSource &source)
{
    const TGS1Elements box = GS1BoxAndQuantityElements(source.BoxEAN, source.BoxQuantity);
    out.EANCajaYCantidad128 = GS1ElementString(box);
    out.EANCajaYCantidad128Texto = GS1ElementText(box);
}

} // namespace

QString ProductAndBatchText(const QString &producto, const QString &numeroSerie)
{
    return QString(producto + QLatin1Char(' ') + numeroSerie).trimmed();
}

QString ProductBatchAndExpiryText(const QString &producto, const QString &numeroSerie, const QDate &fechaCaducidad)
{
    const QString date = fechaCaducidad.isValid() ? fechaCaducidad.toString(QStringLiteral("ddMMyy")) : QString();
    // Only the ends are trimmed: without a date the trailing blank goes, but an empty batch before
    // a valid date leaves two blanks in the middle.
    return QString(producto + QLatin1Char(' ') + numeroSerie + QLatin1Char(' ') + date).trimmed();
}

QString SSCCWithBlanks(const QString &sscc)
{
    QStringList groups;
    qsizetype at = 0;
    // The widths add up to 18, so "123456789012345678" becomes "1 2345 6789 0123 4567 8". A
    // shorter code stops early ("123456" gives "1 2345 6"), and whatever exceeds 18 characters is
    // appended to the last group without a blank.
    for (const int width : {1, 4, 4, 4, 4, 1}) {
        if (at >= sscc.size())
            break;
        groups << sscc.mid(at, width);
        at += width;
    }
    QString out = groups.join(QLatin1Char(' '));
    if (at < sscc.size())
        out += sscc.mid(at);
    return out;
}

TPalletLabelFields PalletLabelFields(const TLabelSource &source)
{
    TPalletLabelFields out;
    out.ProductoYLote = ProductAndBatchText(source.Producto, source.NumeroSerie);
    out.ProductoLoteYFechaCaducidad
        = ProductBatchAndExpiryText(source.Producto, source.NumeroSerie, source.FechaCaducidad);
    fillSSCCFields(out, source.SSCC);
    fillBoxFields(out, source);
    fillBatchFields(out, source);
    out.SSCCTextoConEspacios = SSCCWithBlanks(source.SSCC);
    return out;
}

TOutputLabelFields OutputLabelFields(const TLabelSource &source)
{
    TOutputLabelFields out;
    out.ProductoYLote = ProductAndBatchText(source.Producto, source.NumeroSerie);
    out.ProductoLoteYFechaCaducidad
        = ProductBatchAndExpiryText(source.Producto, source.NumeroSerie, source.FechaCaducidad);
    out.EANCaja = source.BoxEAN;
    out.SSCC = source.SSCC;
    out.CantidadXPalet = source.BoxQuantity;
    // The barcode takes the trimmed SSCC, while the plain SSCC field keeps the text as given.
    if (!source.SSCC.trimmed().isEmpty())
        fillSSCCFields(out, source.SSCC.trimmed());
    if (!source.BoxEAN.trimmed().isEmpty())
        fillBoxFields(out, source);
    fillBatchFields(out, source);
    return out;
}

QString PalletSummaryText(const QList<int> &cantPorPalet)
{
    constexpr int kMaxSizes = 26;
    // Parallel lists: counts[i] belongs to sizes[i]. For 40, 25, 40, 40 they end as {40, 25} and
    // {3, 1}. Once the limit is reached, sizes already listed go on being counted.
    QList<int> sizes;
    QList<int> counts;
    for (const int size : cantPorPalet) {
        const qsizetype i = sizes.indexOf(size);
        if (i >= 0) {
            ++counts[i];
        } else if (sizes.size() < kMaxSizes) {
            sizes << size;
            counts << 1;
        }
    }
    QStringList groups;
    for (qsizetype i = 0; i < sizes.size(); ++i)
        groups << QStringLiteral("%1 x %2").arg(counts.at(i)).arg(sizes.at(i));
    return QStringLiteral("Palets: ") + groups.join(QStringLiteral(" + "));
}

} // namespace talvo::manufacturing
