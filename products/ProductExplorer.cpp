/*
 * Builds the product explorer's lines by running one query after another on a single shared
 * TfwQuery, and tells how a line is drawn and what opens behind it. Explore fills the stock lines
 * (codes 10 to 17) when a product is given, then the movement lines (99 and above) from one
 * grouped query. The line code ties the parts together: it selects the caption, receives the
 * figures, and later selects the look and the detail window. Movement lines use 100 plus the
 * origin stored in Movimientos. Filters are expected trimmed, except in ProductExplorerDetail,
 * which trims them itself.
 */
#include "products/ProductExplorer.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

// A line code and its caption. The leading spaces carry meaning: ProductExplorerLook takes a
// caption with fewer than two of them as a heading.
struct ExplorerLine {
    int codigo;
    const char *text;
};

// The lines in the order they are shown.
constexpr ExplorerLine kExplorerLines[] = {
    {10, " STOCK"},
    {11, "     Actual"},
    {12, "     Minímo"},
    {13, "     Pendt. Servir"},
    {14, "     Pendt. Recibir"},
    {15, "     Prev. Entrar de Producción"},
    {16, "     Prev. Salir para Producción"},
    {17, "     Faltas"},
    {0, " "},
    {99, " MOVIMIENTOS"},
    {100, "     Entradas / Salidas"},
    {101, "     Regularizaciones"},
    {102, "     Traspasos"},
    {108, "     Taller"},
    {103, "     Producción"},
    {104, "     Compras"},
    {105, "     Ventas"},
};

struct OriginName {
    int origin;
    const char *name;
};

constexpr OriginName kOriginNames[] = {
    {0, "Ent/Sal"},
    {1, "Regulariz"},
    {2, "Traspaso"},
    {3, "Producción"},
    {4, "Compra"},
    {5, "Venta"},
    {8, "OT"},
};

// Codes above this one are the origin lines; Explore and ProductExplorerDetail both rely on that
// split.
constexpr int kMovementsRow = 99;
constexpr int kOriginRowBase = 100;

TProductExplorerRow explorerLine(int codigo)
{
    TProductExplorerRow row;
    row.Codigo = codigo;
    row.Tipo = ProductExplorerRowText(codigo);
    return row;
}

// The shared conditions, each only for a filter given; values go in as parameters.
struct ExplorerConditions {
    // Begins with a space and WHERE, so it can be appended straight after a table name or its
    // NOEXPAND hint.
    QString sql;
    QList<std::pair<QString, QVariant>> params;
};

// Says which filters a query may apply, as the tables do not take the same ones. A filter outside
// the scope is ignored without notice, so the caller must leave out a line that this would make
// misleading.
enum ExplorerScope : unsigned {
    ScopeProduct = 1,
    ScopeBatch = 2,
    ScopeWarehouse = 4,
    ScopeVariant = 8,
    ScopeAll = ScopeProduct | ScopeBatch | ScopeWarehouse | ScopeVariant,
    // Movimientos is indexed on the product's hashed key.
    ScopeProductKey = 16,
};

ExplorerConditions explorerConditions(int company, const TProductExplorerFilter &f, unsigned scope)
{
    ExplorerConditions c;
    c.sql = QStringLiteral(" WHERE Empresa = :PAM_EMPRESA");
    c.params.append({QStringLiteral("PAM_EMPRESA"), company});
    // Column and parameter names come from the literals below; only the value is user input, and
    // it is bound, not written into the SQL.
    const auto add = [&c](const QString &column, const QString &param, const QString &value) {
        if (value.isEmpty())
            return;
        c.sql += QStringLiteral(" AND %1 = :%2").arg(column, param);
        c.params.append({param, value});
    };
    // This condition lets the index narrow the rows. The plain comparison from ScopeProduct is
    // still added, so a row that merely shares the key is not counted. It has its own parameter
    // name beside PAM_PRODUCTO.
    if ((scope & ScopeProductKey) && !f.Producto.isEmpty()) {
        c.sql += QStringLiteral(" AND talvo_code_key(Producto) = talvo_code_key(:PAM_CLAVE)");
        c.params.append({QStringLiteral("PAM_CLAVE"), f.Producto});
    }
    if (scope & ScopeProduct)
        add(QStringLiteral("Producto"), QStringLiteral("PAM_PRODUCTO"), f.Producto);
    if (scope & ScopeBatch)
        add(QStringLiteral("NumeroSerie"), QStringLiteral("PAM_LOTE"), f.Lote);
    if (scope & ScopeWarehouse)
        add(QStringLiteral("Almacen"), QStringLiteral("PAM_ALMACEN"), f.Almacen);
    if (scope & ScopeVariant) {
        add(QStringLiteral("Atributo1"), QStringLiteral("PAM_ATRIBUTO1"), f.Atributo1);
        add(QStringLiteral("Atributo2"), QStringLiteral("PAM_ATRIBUTO2"), f.Atributo2);
        add(QStringLiteral("Atributo3"), QStringLiteral("PAM_ATRIBUTO3"), f.Atributo3);
    }
    return c;
}

void setExplorerParams(TfwQuery *q, const QList<std::pair<QString, QVariant>> &params)
{
    for (const auto &[name, value] : params)
        q->ParamByName(name)->setValue(value);
}

} // namespace

TProductExplorerFilter TProductExplorerFilter::Trimmed() const
{
    // The values are matched to the fields by position, so this list must follow the order of
    // declaration in the struct.
    return {Producto.trimmed(), Almacen.trimmed(), Lote.trimmed(), Atributo1.trimmed(), Atributo2.trimmed(),
        Atributo3.trimmed()};
}

bool TProductExplorerFilter::HasVariant() const
{
    // Tests for empty, not blank: an attribute of spaces counts as a variant unless the filter was
    // trimmed first.
    return !Atributo1.isEmpty() || !Atributo2.isEmpty() || !Atributo3.isEmpty();
}

// The pointer leads into Rows and lasts only while that list is unchanged. It is null after a
// stop, and for a line that was left out, such as 12 when a batch is given.
const TProductExplorerRow *TProductExploration::Row(int codigo) const
{
    for (const TProductExplorerRow &row : Rows)
        if (row.Codigo == codigo)
            return &row;
    return nullptr;
}

QString ProductExplorerRowText(int codigo)
{
    for (const ExplorerLine &line : kExplorerLines)
        if (line.codigo == codigo)
            return QString::fromUtf8(line.text);
    return QString();
}

QString MovementOriginName(int origin)
{
    for (const OriginName &o : kOriginNames)
        if (o.origin == origin)
            return QString::fromUtf8(o.name);
    return QString();
}

QString UndefinedOriginWarning(int origin)
{
    // Shows the line code that was looked for, not the bare origin: origin 6 reads "106".
    return QStringLiteral("No se ha definido el Origen: ") + QString::number(origin + kOriginRowBase);
}

TProductExplorer::TProductExplorer(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_query(new TfwQuery(this))
{
    m_query->SetDBConnection(connection);
    m_query->setReadOnly(true);
}

void TProductExplorer::open(const QString &sql, const QList<std::pair<QString, QVariant>> &params)
{
    // The one query serves every step, so the caller must read what it needs before the next open.
    // The SQL is set before the parameters, since they are looked up by the names in it.
    m_query->Close();
    m_query->SetSQLText(sql);
    setExplorerParams(m_query, params);
    m_query->Open();
}

TProductExploration TProductExplorer::Explore(int company, const TProductExplorerFilter &filter)
{
    TProductExploration result;
    const TProductExplorerFilter &f = filter;
    // A warehouse or attributes alone are not enough to explore.
    if (f.Producto.isEmpty() && f.Lote.isEmpty()) {
        result.Stop = QStringLiteral("Debe rellenar el Código del Producto o el Número de Lote");
        return result;
    }
    const bool variant = f.HasVariant();

    // With only a batch given, this whole block is skipped: Nombre stays empty and the rows start
    // at the movements heading.
    if (!f.Producto.isEmpty()) {
        open(QStringLiteral("SELECT Nombre FROM Productos WHERE Empresa = :PAM_EMPRESA AND Codigo = :PAM_PRODUCTO"),
            {{QStringLiteral("PAM_EMPRESA"), company}, {QStringLiteral("PAM_PRODUCTO"), f.Producto}});
        if (m_query->IsEmpty()) {
            m_query->Close();
            result.Stop = QStringLiteral("No existe este Producto");
            return result;
        }
        result.Nombre = m_query->Fields().at(0)->AsString();
        m_query->Close();

        // A SUM without GROUP BY gives one row even when nothing matches, so the first field is
        // read without testing for an empty result.
        const auto sum = [this](const QString &select, const QString &from, const ExplorerConditions &c) {
            open(QStringLiteral("SELECT ") + select + QStringLiteral(" AS Total FROM ") + from + c.sql, c.params);
            const Currency value = m_query->Fields().at(0)->AsCurrency();
            m_query->Close();
            return value;
        };
        result.Rows.append(explorerLine(10));
        TProductExplorerRow stock = explorerLine(11);
        // Tipo 0 adds and the rest subtract: 10 units in and 4 out give 6.
        stock.Unidades = sum(QStringLiteral("SUM(CASE Tipo WHEN 0 THEN Unidades ELSE -Unidades END)"),
            QStringLiteral("VistaProductosStocks WITH (NOEXPAND)"), explorerConditions(company, f, ScopeAll));
        result.Rows.append(stock);
        // Running balance behind "Faltas": stock, less the minimum, less pending to serve, plus
        // pending to receive, plus expected production, less expected consumption. Each line below
        // must update it before the shortage is taken.
        Currency available = stock.Unidades;

        // None of the lines in this block is filtered by batch. With a batch given they would set
        // figures of the whole product against the stock of that batch, so they are left out.
        if (f.Lote.isEmpty()) {
            const unsigned noBatch = ScopeProduct | ScopeWarehouse | ScopeVariant;
            const unsigned productAndWarehouse = ScopeProduct | ScopeWarehouse;
            // The minimum is summed by product and warehouse only, so it is not set against the
            // stock of a single variant. The production lines below are left out for the same
            // reason.
            if (!variant) {
                TProductExplorerRow minimum = explorerLine(12);
                minimum.Unidades = sum(QStringLiteral("SUM(StockMinimo)"), QStringLiteral("ProductosStocks"),
                    explorerConditions(company, f, productAndWarehouse));
                available -= minimum.Unidades;
                result.Rows.append(minimum);
            }
            const auto pending = [&](int codigo, const QString &view) {
                const ExplorerConditions c = explorerConditions(company, f, noBatch);
                open(QStringLiteral("SELECT SUM(Unidades) AS Unidades, SUM(Lineas) AS Lineas FROM ") + view
                        + QStringLiteral(" WITH (NOEXPAND)") + c.sql,
                    c.params);
                TProductExplorerRow row = explorerLine(codigo);
                row.Unidades = m_query->Fields().at(0)->AsCurrency();
                // With no matching rows the sum of Lineas is null, which counts as no records.
                row.Registros = m_query->Fields().at(1)->IsNull() ? 0 : m_query->Fields().at(1)->AsLargeInt();
                m_query->Close();
                return row;
            };
            const TProductExplorerRow toServe = pending(13, QStringLiteral("VistaProductosPdtServir"));
            available -= toServe.Unidades;
            result.Rows.append(toServe);
            const TProductExplorerRow toReceive = pending(14, QStringLiteral("VistaProductosPdtRecibir"));
            available += toReceive.Unidades;
            result.Rows.append(toReceive);
            // The launched-production summaries are part of every database
            // (empty until production orders are launched).
            if (!variant) {
                // Only what is still to be produced counts: 100 needed with 30 produced adds 70.
                // The consumption line below works the same way and is subtracted.
                TProductExplorerRow in = explorerLine(15);
                in.Unidades = sum(QStringLiteral("SUM(CantNecesaria - CantProducida)"),
                    QStringLiteral("VistaProductosOPLanzadasEntrada WITH (NOEXPAND)"),
                    explorerConditions(company, f, productAndWarehouse));
                available += in.Unidades;
                result.Rows.append(in);
                TProductExplorerRow out = explorerLine(16);
                out.Unidades = sum(QStringLiteral("SUM(CantNecesaria - CantConsumida)"),
                    QStringLiteral("VistaProductosOPLanzadasConsumo WITH (NOEXPAND)"),
                    explorerConditions(company, f, productAndWarehouse));
                available -= out.Unidades;
                result.Rows.append(out);
            }
            TProductExplorerRow shortage = explorerLine(17);
            // Shown only as zero or a negative figure. Stock 10, minimum 4, 15 to serve and 3 to
            // receive leave -6, so the line shows -6; a balance of 2 would show 0.
            shortage.Unidades = available < Currency() ? available : Currency();
            result.Rows.append(shortage);
        }
        result.Rows.append(explorerLine(0));
    }

    // An index is kept, not a pointer, because the appends that follow may move the rows in
    // memory.
    const qsizetype movementsAt = result.Rows.size();
    result.Rows.append(explorerLine(kMovementsRow));
    // The origin lines are added before the query runs, so an origin without movements still
    // shows, with zeros. They follow the table's order, which puts 108 between 102 and 103.
    for (const ExplorerLine &line : kExplorerLines)
        if (line.codigo > kMovementsRow)
            result.Rows.append(explorerLine(line.codigo));

    const ExplorerConditions c = explorerConditions(company, f, ScopeAll | ScopeProductKey);
    open(QStringLiteral("SELECT Origen, COUNT(*) AS Registros, SUM(Importe) AS Importe, MAX(Fecha) AS Fecha, Tipo,"
                        " SUM(Unidades) AS Unidades FROM Movimientos")
            + c.sql + QStringLiteral(" GROUP BY Origen, Tipo ORDER BY Origen, Tipo"),
        c.params);
    TProductExplorerRow total;
    // Fields are read by position, so this loop must match the SELECT list above. An origin can
    // come back once for each Tipo, and those groups are added into the same line.
    for (m_query->First(); !m_query->Eof(); m_query->Next()) {
        const QList<dataset::Field *> &fields = m_query->Fields();
        const int origin = fields.at(0)->AsInteger();
        const qint64 count = fields.at(1)->AsLargeInt();
        Currency amount = fields.at(2)->AsCurrency();
        const QDateTime latest = fields.at(3)->IsNull() ? QDateTime() : fields.at(3)->AsDateTime();
        Currency units = fields.at(5)->AsCurrency();
        // Tipo 1 is subtracted in amount and units, but its records still count. An origin with 50
        // units of Tipo 0 and 8 of Tipo 1 shows 42.
        if (fields.at(4)->AsInteger() == 1) {
            amount = -amount;
            units = -units;
        }
        // Totals are taken before the line is looked up, so an origin without a line still counts
        // in the heading, besides leaving a warning.
        total.Registros += count;
        total.Importe += amount;
        total.Unidades += units;
        if (latest.isValid() && (!total.Fecha.isValid() || latest > total.Fecha))
            total.Fecha = latest;

        TProductExplorerRow *row = nullptr;
        // The pointer stays valid because nothing is appended to Rows inside this loop.
        for (qsizetype i = movementsAt + 1; i < result.Rows.size(); ++i)
            if (result.Rows[i].Codigo == origin + kOriginRowBase)
                row = &result.Rows[i];
        if (!row) {
            result.Warnings.append(UndefinedOriginWarning(origin));
            continue;
        }
        row->Registros += count;
        row->Importe += amount;
        row->Unidades += units;
        if (latest.isValid() && (!row->Fecha.isValid() || latest > row->Fecha))
            row->Fecha = latest;
    }
    m_query->Close();
    // Copied field by field so that the heading keeps its own code and caption.
    TProductExplorerRow &movements = result.Rows[movementsAt];
    movements.Registros = total.Registros;
    movements.Importe = total.Importe;
    movements.Unidades = total.Unidades;
    movements.Fecha = total.Fecha;
    return result;
}

TProductExplorerLook ProductExplorerLook(const TProductExplorerRow &row)
{
    if (!row.Tipo.startsWith(QLatin1String("  ")))
        return TProductExplorerLook::Heading;
    // Records are tested as well, so a line whose movements cancel out to zero is not greyed.
    if (row.Registros == 0 && row.Importe == Currency() && row.Unidades == Currency())
        return TProductExplorerLook::Empty;
    // Limited to the stock lines: a movement line with negative units is drawn as normal.
    if (row.Codigo >= 11 && row.Codigo <= 17 && row.Unidades < Currency())
        return TProductExplorerLook::Negative;
    return TProductExplorerLook::Normal;
}

std::optional<TProductExplorerDetail> ProductExplorerDetail(int codigo, const TProductExplorerFilter &filter)
{
    const TProductExplorerFilter f = filter.Trimmed();
    TProductExplorerDetail detail;
    // A blank filter adds nothing, so the window opens without that restriction.
    const auto add = [&detail](const QString &table, const QString &field, const QString &value) {
        if (!value.isEmpty())
            detail.Filters.append({table, field, value});
    };
    const auto addAttributes = [&](const QString &table) {
        add(table, QStringLiteral("Atributo1"), f.Atributo1);
        add(table, QStringLiteral("Atributo2"), f.Atributo2);
        add(table, QStringLiteral("Atributo3"), f.Atributo3);
    };
    // Current stock opens the same movements window as the movement lines.
    if (codigo == 11 || (codigo >= kMovementsRow && codigo <= 108)) {
        const QString movements = QStringLiteral("Movimientos");
        detail.ClassName = QStringLiteral("TkvPR002H");
        detail.Key = f.Producto;
        if (codigo > kMovementsRow)
            add(movements, QStringLiteral("Origen"), MovementOriginName(codigo - kOriginRowBase));
        add(movements, QStringLiteral("NumeroSerie"), f.Lote);
        add(movements, QStringLiteral("Almacen"), f.Almacen);
        addAttributes(movements);
        return detail;
    }
    switch (codigo) {
    case 12:
        detail.ClassName = QStringLiteral("TkvPR032");
        detail.Key = f.Producto;
        return detail;
    case 13:
    case 14:
        detail.ClassName = codigo == 13 ? QStringLiteral("TkvPR002P") : QStringLiteral("TkvPR002R");
        // The warehouse travels in the key here, so it is not repeated among the filters.
        detail.Key = QVariantList {f.Producto, f.Almacen};
        addAttributes(codigo == 13 ? QStringLiteral("DocumentosVentasLin") : QStringLiteral("DocumentosComprasLin"));
        return detail;
    // The production windows get no key, only filters. The product is matched as the CodConjunto
    // of the order, and only orders in state "Lanzada" are listed.
    case 15: {
        const QString head = QStringLiteral("OrdenesProduccionCab");
        detail.ClassName = QStringLiteral("TkvPR581DD");
        add(head, QStringLiteral("CodConjunto"), f.Producto);
        add(head, QStringLiteral("AlmacenProduccion"), f.Almacen);
        add(head, QStringLiteral("Estado"), QStringLiteral("Lanzada"));
        return detail;
    }
    // Product and warehouse filter the consumption lines, while the state is filtered on the
    // order's head table.
    case 16: {
        const QString consumption = QStringLiteral("OrdenesProduccionCon");
        detail.ClassName = QStringLiteral("TkvPR582DD");
        add(consumption, QStringLiteral("Producto"), f.Producto);
        add(consumption, QStringLiteral("Almacen"), f.Almacen);
        add(QStringLiteral("OrdenesProduccionCab"), QStringLiteral("Estado"), QStringLiteral("Lanzada"));
        return detail;
    }
    default:
        return std::nullopt;
    }
}

} // namespace talvo
