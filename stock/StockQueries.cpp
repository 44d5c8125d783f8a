/*
 * Answers questions about products, barcodes, batches and stock, with one query object per class
 * that is created with it and reused on each call. Where the SQL is fixed, the constructor sets it
 * and a call only binds parameters and reopens; the barcode and batch searches write their text on
 * every call. Stock is not read as a figure but summed from rows, with Tipo 0 adding and the rest
 * subtracting. Methods that return a data set hand out the internal query itself, so the next call
 * on the same object replaces the rows a caller is still holding.
 */
#include "stock/StockQueries.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmVariantes.h"
#include "platform/dataset/core/DataSet.h"
#include "stock/dmDiarioMovProductos.h"

namespace talvo {

namespace {

// Entries minus exits of the stock summary's rows.
const QString kStockSum = QStringLiteral("SUM(CASE Tipo WHEN 0 THEN Unidades ELSE -Unidades END)");

// The query is a child of `owner` and is deleted with it. The session's connection is looked up
// once, at creation, when none is given. An empty `sql` is for classes that set their text on each
// call.
TfwQuery *newStockQuery(QObject *owner, TfwConnection *connection, const QString &sql)
{
    auto *q = new TfwQuery(owner);
    q->SetDBConnection(connection ? connection : static_cast<TfwConnection *>(SessionConnection));
    q->SetSQLText(sql);
    return q;
}

void setStockQueryParam(TfwQuery *q, const char *name, const QVariant &value)
{
    q->ParamByName(QString::fromLatin1(name))->setValue(value);
}

// Closing first drops the previous result, so that the new parameter values are used when the
// query runs again.
void reopenStockQuery(TfwQuery *q)
{
    q->Close();
    q->Open();
}

// Ignores case and outer spaces: " central" equals "CENTRAL".
bool sameStockText(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

// ---- TkvBuscarPorEAN

TkvBuscarPorEAN::TkvBuscarPorEAN(QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_company(company)
    , m_query(newStockQuery(this, connection, QString()))
{
}

// Tries three tables in turn and stops at the first hit, so a barcode held by both a product and a
// variant gives the product, with the attributes left empty. The members are cleared before
// anything else so that a failed search cannot leave the previous product behind.
bool TkvBuscarPorEAN::Execute(const QString &code)
{
    Producto.clear();
    UnidadMedida.clear();
    Atributo1.clear();
    Atributo2.clear();
    Atributo3.clear();
    const QString ean = code.trimmed();
    if (ean.isEmpty())
        return false;
    // Each text passed in must contain both parameters bound here. They are bound after SetSQLText
    // because they belong to the new text. The query stays open on a hit, and the caller reads the
    // row from it.
    auto lookUp = [&](const QString &sql) {
        m_query->Close();
        m_query->SetSQLText(sql);
        setStockQueryParam(m_query, "PARAM_EMPRESA", m_company);
        setStockQueryParam(m_query, "PARAM_EAN", ean);
        m_query->Open();
        return !m_query->IsEmpty();
    };
    if (lookUp(QStringLiteral("SELECT TOP 1 Codigo FROM Productos WHERE Empresa = :PARAM_EMPRESA AND CodBarras ="
                              " :PARAM_EAN ORDER BY Codigo"))) {
        // Fields are read by position, here and in the next two searches, so the order of the
        // SELECT columns matters.
        Producto = m_query->Fields().at(0)->AsString();
        return true;
    }
    if (lookUp(QStringLiteral("SELECT TOP 1 Producto, UnidadMedida FROM ProductosUnidadesMed WHERE Empresa ="
                              " :PARAM_EMPRESA AND EAN = :PARAM_EAN ORDER BY Producto, UnidadMedida"))) {
        Producto = m_query->Fields().at(0)->AsString();
        UnidadMedida = m_query->Fields().at(1)->AsString();
        return true;
    }
    if (lookUp(QStringLiteral("SELECT TOP 1 CodProducto, ClaveVariante FROM ProductosVariantesPrecios WHERE Empresa"
                              " = :PARAM_EMPRESA AND CodBarras = :PARAM_EAN ORDER BY CodProducto, ClaveVariante"))) {
        Producto = m_query->Fields().at(0)->AsString();
        // The variant's attributes are stored together in one key, which is split into the three
        // result members.
        SplitVariantKey(m_query->Fields().at(1)->AsString(), Atributo1, Atributo2, Atributo3);
        return true;
    }
    return false;
}

// ---- TkvExisteProducto

TkvExisteProducto::TkvExisteProducto(QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_company(company)
    , m_query(newStockQuery(this, connection,
          QStringLiteral(
              "SELECT TOP 1 Codigo FROM Productos WHERE Empresa = :PARAM_EMPRESA AND Codigo = :PARAM_CODIGO")))
{
}

// Only the blank test trims; the query gets the code as it was passed.
bool TkvExisteProducto::Execute(const QString &code)
{
    if (code.trimmed().isEmpty())
        return false;
    setStockQueryParam(m_query, "PARAM_EMPRESA", m_company);
    setStockQueryParam(m_query, "PARAM_CODIGO", code);
    reopenStockQuery(m_query);
    return !m_query->IsEmpty();
}

// ---- TkvTieneMovimientos

TkvTieneMovimientos::TkvTieneMovimientos(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_query(newStockQuery(this, connection,
          QStringLiteral(
              "SELECT TOP 1 Numero FROM Movimientos WHERE Empresa = :PARAM_EMPRESA AND talvo_code_key(Producto) ="
              " talvo_code_key(:PARAM_CLAVE) AND Producto = :PARAM_PRODUCTO")))
{
}

// The same code goes into two parameters, one compared through talvo_code_key and one directly; a
// movement must satisfy both.
bool TkvTieneMovimientos::Execute(int company, const QString &product)
{
    if (product.trimmed().isEmpty())
        return false;
    setStockQueryParam(m_query, "PARAM_EMPRESA", company);
    setStockQueryParam(m_query, "PARAM_CLAVE", product);
    setStockQueryParam(m_query, "PARAM_PRODUCTO", product);
    reopenStockQuery(m_query);
    return !m_query->IsEmpty();
}

// ---- TkvTienePedidosPendientes

TkvTienePedidosPendientes::TkvTienePedidosPendientes(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_query(newStockQuery(this, connection,
          QStringLiteral("SELECT TOP 1 l.Linea FROM DocumentosComprasCab c JOIN DocumentosComprasLin l ON"
                         " l.Empresa = c.Empresa AND l.TipoDoc = c.TipoDoc AND l.Numero = c.Numero WHERE"
                         " c.Empresa = :PARAM_EMPRESA AND c.TipoDoc = 2 AND c.Estado < 2 AND l.Producto ="
                         " :PARAM_PRODUCTO AND l.TotCantRecibida < l.Cantidad AND (l.DimVariantes = 0 OR"
                         " l.DimVariantes IS NULL) AND NOT (c.Numero = :PARAM_PEDIDO AND l.Linea = :PARAM_LINEA)")))
{
}

// `pedido` and `linea` exclude a row only when both match, so other lines of the same order still
// count. A line of 10 units with 4 received is pending; with 10 received it is not.
bool TkvTienePedidosPendientes::Execute(int company, const QString &product, const QString &pedido, int linea)
{
    if (product.trimmed().isEmpty())
        return false;
    setStockQueryParam(m_query, "PARAM_EMPRESA", company);
    setStockQueryParam(m_query, "PARAM_PRODUCTO", product);
    setStockQueryParam(m_query, "PARAM_PEDIDO", pedido);
    setStockQueryParam(m_query, "PARAM_LINEA", linea);
    reopenStockQuery(m_query);
    return !m_query->IsEmpty();
}

// ---- TkvGetStockVariantes

TkvGetStockVariantes::TkvGetStockVariantes(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_query(newStockQuery(this, connection,
          QStringLiteral("SELECT Atributo1, Atributo2, Atributo3, ") + kStockSum
              + QStringLiteral(" AS Stock FROM VistaProductosStocks WITH (NOEXPAND) WHERE Empresa = :PARAM_EMPRESA"
                               " AND Producto = :PARAM_PRODUCTO GROUP BY Atributo1, Atributo2, Atributo3 ORDER BY"
                               " Atributo1, Atributo2, Atributo3")))
{
}

// The returned data set belongs to this object and must not be deleted by the caller. A blank
// product returns before the query is touched, so rows from an earlier call stay open.
dataset::DataSet *TkvGetStockVariantes::Open(int company, const QString &product)
{
    if (product.trimmed().isEmpty())
        return nullptr;
    setStockQueryParam(m_query, "PARAM_EMPRESA", company);
    setStockQueryParam(m_query, "PARAM_PRODUCTO", product);
    reopenStockQuery(m_query);
    return m_query;
}

// ---- TqmStockProductoPorVariantes

TqmStockProductoPorVariantes::TqmStockProductoPorVariantes(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_query(newStockQuery(this, connection,
          QStringLiteral("SELECT Almacen, Atributo1, Atributo2, Atributo3, ") + kStockSum
              + QStringLiteral(" AS Stock FROM VistaProductosStocks WITH (NOEXPAND) WHERE Empresa = :PARAM_EMPRESA"
                               " AND Producto = :PARAM_PRODUCTO GROUP BY Almacen, Atributo1, Atributo2, Atributo3")))
{
}

// Loads all groups of the product at once; StockOf then adds them up in memory without going back
// to the database. Movements made after this call are not seen until it is called again.
void TqmStockProductoPorVariantes::Open(int company, const QString &product)
{
    setStockQueryParam(m_query, "PARAM_EMPRESA", company);
    setStockQueryParam(m_query, "PARAM_PRODUCTO", product);
    reopenStockQuery(m_query);
}

// With groups Central/Rojo 5, Central/Azul 3 and Norte/Rojo 2, asking for Central alone gives 8,
// for Rojo alone 7, and with all arguments blank 10. Although const, it walks the shared query and
// leaves it at the end, so a reader of DataSet() loses its position.
double TqmStockProductoPorVariantes::StockOf(
    const QString &warehouse, const QString &atributo1, const QString &atributo2, const QString &atributo3) const
{
    if (!m_query->Active())
        return 0;
    const QString wanted[4] = {warehouse, atributo1, atributo2, atributo3};
    const char *columns[4] = {"Almacen", "Atributo1", "Atributo2", "Atributo3"};
    // Fields are looked up once, before the loop; each then gives the value of whichever row is
    // current.
    dataset::Field *fields[4];
    for (int i = 0; i < 4; ++i)
        fields[i] = m_query->FieldByName(QString::fromLatin1(columns[i]));
    dataset::Field *stock = m_query->FieldByName(QStringLiteral("Stock"));
    // Added up as Currency and converted to double only on return, so the conversion happens once
    // and not per group.
    Currency sum;
    for (m_query->First(); !m_query->Eof(); m_query->Next()) {
        bool matches = true;
        for (int i = 0; i < 4 && matches; ++i)
            matches = wanted[i].trimmed().isEmpty() || sameStockText(wanted[i], fields[i]->AsString());
        if (matches)
            sum += stock->AsCurrency();
    }
    return sum.toDouble();
}

void TqmStockProductoPorVariantes::Close()
{
    m_query->Close();
}

// The same query that StockOf walks; it has rows only between Open and Close.
dataset::DataSet *TqmStockProductoPorVariantes::DataSet() const
{
    return m_query;
}

// ---- TqpLotesDisponibles

TqpLotesDisponibles::TqpLotesDisponibles(QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_company(company)
    , m_query(newStockQuery(this, connection, QString()))
{
}

// The text is rebuilt on each call because the warehouse condition is optional. HAVING drops only
// a stock of exactly zero: a batch with 10 in and 10 out disappears, while one with 5 in and 8 out
// is listed with -3.
dataset::DataSet *TqpLotesDisponibles::Open(const QString &warehouse, const QString &product, const QDate &date)
{
    // Qualified with V because the query joins Almacenes. The expression is repeated in HAVING,
    // since SQL Server does not accept the column alias Stock there.
    const QString stock = QStringLiteral("SUM(CASE V.Tipo WHEN 0 THEN V.Unidades ELSE -V.Unidades END)");
    // Governs both the condition in the text and its parameter below; the two must agree.
    const bool oneWarehouse = !warehouse.trimmed().isEmpty();
    m_query->Close();
    m_query->SetSQLText(QStringLiteral("SELECT V.NumeroSerie, V.FechaCaducidad, V.Almacen, ") + stock
        + QStringLiteral(" AS Stock FROM VistaProductosStocks V WITH (NOEXPAND) INNER JOIN Almacenes A ON A.Empresa ="
                         " V.Empresa AND A.Codigo = V.Almacen WHERE V.Empresa = :PARAM_EMPRESA AND V.Producto ="
                         " :PARAM_PRODUCTO")
        + (oneWarehouse ? QStringLiteral(" AND V.Almacen = :PARAM_ALMACEN") : QString())
        + QStringLiteral(" AND A.Activo = 1 AND V.NumeroSerie <> '' AND V.FechaCaducidad >= :PARAM_FECHA GROUP BY"
                         " V.NumeroSerie, V.FechaCaducidad, V.Almacen HAVING ")
        + stock + QStringLiteral(" <> 0 ORDER BY V.FechaCaducidad, V.NumeroSerie, V.Almacen"));
    setStockQueryParam(m_query, "PARAM_EMPRESA", m_company);
    setStockQueryParam(m_query, "PARAM_PRODUCTO", product);
    if (oneWarehouse)
        setStockQueryParam(m_query, "PARAM_ALMACEN", warehouse.trimmed());
    // Bound as midnight so that a batch expiring on `date` itself still passes the >= comparison.
    setStockQueryParam(m_query, "PARAM_FECHA", QDateTime(date, QTime(0, 0)));
    m_query->Open();
    return m_query;
}

dataset::DataSet *TqpLotesDisponibles::DataSet() const
{
    return m_query;
}

// ---- TkvGetFechaProduccionLote

TkvGetFechaProduccionLote::TkvGetFechaProduccionLote(QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_company(company)
    , m_query(newStockQuery(this, connection,
          QStringLiteral("SELECT MIN(Fecha) AS Fecha FROM Movimientos WHERE Empresa = :PARAM_EMPRESA AND "
                         "talvo_code_key(Producto) ="
                         " talvo_code_key(:PARAM_CLAVE) AND Producto = :PARAM_PRODUCTO AND NumeroSerie = :PARAM_LOTE "
                         "AND Origen = 3 AND Tipo = 0 AND"
                         " (:PARAM_SINCADUCIDAD = 1 OR FechaCaducidad = :PARAM_CADUCIDAD)")))
{
}

// The SQL looks only at Origen 3 with Tipo 0, the entries that StockOriginName calls "Producción",
// and takes the earliest Fecha.
QDateTime TkvGetFechaProduccionLote::Execute(const QString &product, const QDateTime &expiry, const QString &batch)
{
    if (product.trimmed().isEmpty() || batch.trimmed().isEmpty())
        return QDateTime();
    setStockQueryParam(m_query, "PARAM_EMPRESA", m_company);
    setStockQueryParam(m_query, "PARAM_CLAVE", product);
    setStockQueryParam(m_query, "PARAM_PRODUCTO", product);
    setStockQueryParam(m_query, "PARAM_LOTE", batch);
    // A value of 1 makes the OR in the SQL true for any row, which switches the expiry comparison
    // off.
    setStockQueryParam(m_query, "PARAM_SINCADUCIDAD", expiry.isValid() ? 0 : 1);
    // The parameter needs a value even when the comparison is off; 1900-01-01 only fills the place
    // and does not affect the result.
    setStockQueryParam(
        m_query, "PARAM_CADUCIDAD", expiry.isValid() ? expiry : QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    reopenStockQuery(m_query);
    // MIN without GROUP BY returns one row even when nothing matched, with a null in it, so the
    // null test is the one that detects "not found".
    if (m_query->IsEmpty() || m_query->Fields().at(0)->IsNull())
        return QDateTime();
    return m_query->Fields().at(0)->AsDateTime();
}

// ---- FillStockJournalLineFromProduct

void FillStockJournalLineFromProduct(TdcDiarioMovProductosLin &line, TdcProductos &product)
{
    // Reads the record `product` currently stands on; no search is made here, so the caller must
    // have placed it on the right product first.
    line.Descripcion->setAsString(product.Nombre->AsString());
    const int dimensions = product.DimVariantes->AsInteger();
    line.DimVariantes->setAsInteger(dimensions);
    // The two arrays are paired by index, so both must list the attributes in the same order.
    TfwStringField *from[4] = {product.Atributo1, product.Atributo2, product.Atributo3, product.Atributo4};
    TfwStringField *to[4] = {line.Atributo1, line.Atributo2, line.Atributo3, line.Atributo4};
    for (int i = 0; i < 4; ++i) {
        // Clearing also removes what an earlier product left on the line, so a product with
        // variants starts with all four attributes empty.
        if (dimensions > 0)
            to[i]->Clear();
        else
            to[i]->setAsString(from[i]->AsString());
    }
}

} // namespace talvo
