/*
 * Translates stock document numbers between the counters' text and the integer that is stored, and
 * reads a product's movements as a ledger. A series letter is carried as the millions of the
 * integer, so both number functions depend on the same block size. For the ledger, a loosely typed
 * key is first turned into a TStockLedgerKey, whose empty members then mean "no condition" when
 * the query is built. Nothing is kept between calls.
 */
#include "stock/StockDocuments.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/util/fwException.h"
#include "masterdata/dmConta.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/Routines.h"

namespace talvo {

namespace {

// Room for one series: the quotient by this value is the series, the remainder its number. Stored
// numbers depend on it, so a different value would give existing documents another text.
constexpr int kSeriesBlock = 1000000;

// The stored type decides, not whether a conversion would succeed: a text holding a date also
// gives an invalid QDate, which ReadStockLedger takes as no expiry condition.
QDate expiryOf(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // A number (0 = none) or anything else is no date.
    return QDate();
}

} // namespace

// Any code other than 1 counts as entries and exits, the same rule as
// TStockJournalDocument::SetCodDiario.
int StockJournalCounterCode(int codDiario)
{
    return codDiario == 1 ? ccMovimientoRegularizacion : ccMovimientoEntradaSalida;
}

int StockDocumentNumber(const QString &counterText)
{
    QString prefix;
    int value = 0;
    int width = 0;
    bool outOfRange = false;
    SplitDocumentNumber(counterText.trimmed(), prefix, value, width, &outOfRange);
    // A prefix longer than one character also gets series 0 here; the size test below is what
    // refuses it.
    const int series = prefix.size() == 1 ? SeriesFromLetter(prefix) : 0;
    // The block limit matters only with a letter: B999999 gives 2999999, but B with 1000000 would
    // give 3000000, which belongs to series C. A width of 0 means that no digits were found.
    const bool fits = !outOfRange && width > 0 && prefix.size() <= 1 && (prefix.isEmpty() || series > 0)
        && (series == 0 || value < kSeriesBlock);
    if (!fits)
        throw EfwException(QStringLiteral("El número ") + counterText
            + QStringLiteral(
                " no es válido para un documento de almacén: debe ser una letra de serie y seis dígitos como máximo."));
    return series * kSeriesBlock + value;
}

QString StockDocumentNumberText(int numero)
{
    const int series = numero / kSeriesBlock;
    // Below one block, or past series 26, there is no letter to write, so plain digits come out.
    // 2000057 passes: series 2, remainder 57, text "B000057".
    if (numero <= 0 || series < 1 || series > 26)
        return QString::number(numero);
    return JoinDocumentNumber(SeriesLetter(series), numero % kSeriesBlock, 6);
}

TStockLedgerKey TStockLedgerKey::FromVariant(const QVariant &key)
{
    TStockLedgerKey out;
    if (key.metaType().id() != QMetaType::QVariantList && key.metaType().id() != QMetaType::QStringList) {
        out.Producto = key.toString();
        return out;
    }
    // value() gives an empty variant past the end of the list, so a two-element key leaves batch
    // and expiry unset.
    const QVariantList values = key.toList();
    out.Producto = values.value(0).toString();
    out.Almacen = values.value(1).toString();
    out.Lote = values.value(2).toString();
    out.FechaCaducidad = expiryOf(values.value(3));
    return out;
}

// Optional conditions are added to the text and bound further down under the same tests; change
// both together, or a parameter is left without its value or its place. The running stock starts
// at zero on the first row read, so it is the stock of the chosen warehouse, batch and expiry
// only.
QList<TStockLedgerRow> ReadStockLedger(TfwConnection &connection, int company, const TStockLedgerKey &key)
{
    TfwQuery q;
    q.SetDBConnection(&connection);
    QString sql = QStringLiteral(
        "SELECT Fecha, Numero, Origen, Documento, Tipo, Almacen, NumeroSerie, FechaCaducidad, Descripcion,"
        " Unidades, PrecioNeto FROM Movimientos WHERE Empresa = :Empresa"
        " AND talvo_code_key(Producto) = talvo_code_key(:ProductoClave) AND Producto = :Producto");
    if (!key.Almacen.isEmpty())
        sql += QStringLiteral(" AND Almacen = :Almacen");
    if (!key.Lote.isEmpty())
        sql += QStringLiteral(" AND NumeroSerie = :Lote");
    if (key.FechaCaducidad.isValid())
        sql += QStringLiteral(" AND FechaCaducidad = :FechaCaducidad");
    // The running stock is accumulated in this order; Numero settles movements with the same
    // Fecha.
    sql += QStringLiteral(" ORDER BY Fecha, Numero");
    q.SetSQLText(sql);
    q.ParamByName(QStringLiteral("Empresa"))->setValue(company);
    q.ParamByName(QStringLiteral("ProductoClave"))->setValue(key.Producto);
    q.ParamByName(QStringLiteral("Producto"))->setValue(key.Producto);
    if (!key.Almacen.isEmpty())
        q.ParamByName(QStringLiteral("Almacen"))->setValue(key.Almacen);
    if (!key.Lote.isEmpty())
        q.ParamByName(QStringLiteral("Lote"))->setValue(key.Lote);
    // Bound as midnight and compared for equality, so an expiry stored with a time of day does not
    // match.
    if (key.FechaCaducidad.isValid())
        q.ParamByName(QStringLiteral("FechaCaducidad"))->setValue(key.FechaCaducidad.startOfDay());
    q.Open();

    QList<TStockLedgerRow> rows;
    Currency stock;
    for (; !q.Eof(); q.Next()) {
        TStockLedgerRow r;
        r.Fecha = q.FieldByName(QStringLiteral("Fecha"))->AsDateTime();
        r.Numero = q.FieldByName(QStringLiteral("Numero"))->AsInteger();
        r.Origen = q.FieldByName(QStringLiteral("Origen"))->AsInteger();
        r.Documento = q.FieldByName(QStringLiteral("Documento"))->AsString();
        r.Tipo = q.FieldByName(QStringLiteral("Tipo"))->AsInteger();
        r.Almacen = q.FieldByName(QStringLiteral("Almacen"))->AsString();
        r.NumeroSerie = q.FieldByName(QStringLiteral("NumeroSerie"))->AsString();
        r.FechaCaducidad = q.FieldByName(QStringLiteral("FechaCaducidad"))->AsDateTime();
        r.Descripcion = q.FieldByName(QStringLiteral("Descripcion"))->AsString();
        r.Unidades = q.FieldByName(QStringLiteral("Unidades"))->AsCurrency();
        r.PrecioNeto = q.FieldByName(QStringLiteral("PrecioNeto"))->AsCurrency();
        // Units carry no sign, so Tipo gives the direction: an entry of 10, an exit of 4 and an
        // entry of 2 show 10, 6 and 8.
        stock = r.Tipo == 0 ? stock + r.Unidades : stock - r.Unidades;
        r.Stock = stock;
        rows.append(r);
    }
    q.Close();
    return rows;
}

QString StockOriginName(int origen)
{
    switch (origen) {
    case 0:
        return QStringLiteral("Ent/Sal");
    case 1:
        return QStringLiteral("Regulariz");
    case 2:
        return QStringLiteral("Traspaso");
    case 3:
        return QStringLiteral("Producción");
    case 4:
        return QStringLiteral("Compra");
    case 5:
        return QStringLiteral("Venta");
    case 8:
        return QStringLiteral("OT");
    default:
        return QString();
    }
}

} // namespace talvo
