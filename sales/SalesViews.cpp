/*
 * Maintains the sales summaries and the VAT-inclusive figures of the sales lines, and looks up a
 * customer's last purchase of a product. One table of definitions feeds both the regeneration of
 * the four views and the lookup of their SELECT texts. The recalculation reads a whole line table,
 * works out prices and amounts in the program and writes back the rows that differ, with both
 * tables in one transaction. RegisterSalesViewRegenerations hands these operations to the shell's
 * registry.
 */
#include "sales/SalesViews.h"

#include <QVariant>

#include <stdexcept>
#include <vector>

#include "documents/SalesLineAmounts.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwPriceCalc.h"
#include "platform/sql/SqlLiteral.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/ViewRegeneration.h"

namespace talvo {

namespace {

// One summary: its name, its SELECT and the columns of its unique index. The index columns must be
// the output names of all the GROUP BY expressions, otherwise two groups could share a key and the
// unique index would fail. COUNT_BIG(*) is there because SQL Server demands it in an indexed view
// that groups.
struct SalesView {
    const char *name;
    const char *select;
    const char *indexColumns;
};

// The definitions as the indexed views have them; on this server each is
// also the definition its summary table was registered with
// (sales/schema/sales-summaries.sql), and the tests hold the two together.
const SalesView kViews[] = {
    {"VistaAlbaranesVentasTotales",
        "SELECT L.Empresa, L.Numero, ISNULL(L.IVA, 0) AS IVA, ISNULL(L.RE, 0) AS RE,"
        " SUM(ISNULL(L.Importe, 0)) AS Importe, SUM(ISNULL(L.ImporteConIVA, 0)) AS ImporteConIVA,"
        " SUM(ISNULL(L.ImporteSuplidos, 0)) AS Suplidos, SUM(ISNULL(L.ImporteCoste, 0)) AS Coste,"
        " COUNT_BIG(*) AS NumMovi FROM dbo.AlbaranesVentasLin L"
        " GROUP BY L.Empresa, L.Numero, ISNULL(L.IVA, 0), ISNULL(L.RE, 0)",
        "Empresa, Numero, IVA, RE"},
    {"VistaAlbaranesVentasClientes",
        "SELECT L.Empresa, ISNULL(C.VenCliente, 0) AS VenCliente, C.Estado, SUM(ISNULL(L.Importe, 0)) AS Importe,"
        " COUNT_BIG(*) AS NumMovi FROM dbo.AlbaranesVentasLin L"
        " JOIN dbo.AlbaranesVentasCab C ON C.Empresa = L.Empresa AND C.Numero = L.Numero"
        " GROUP BY L.Empresa, ISNULL(C.VenCliente, 0), C.Estado",
        "Empresa, VenCliente, Estado"},
    {"VistaDocumentosVentasTotales",
        "SELECT L.Empresa, L.TipoDoc, L.Numero, ISNULL(L.IVA, 0) AS IVA, ISNULL(L.RE, 0) AS RE,"
        " SUM(ISNULL(L.Importe, 0)) AS Importe, SUM(ISNULL(L.ImporteConIVA, 0)) AS ImporteConIVA,"
        " SUM(ISNULL(L.ImporteSuplidos, 0)) AS Suplidos, SUM(ISNULL(L.ImporteCoste, 0)) AS Coste,"
        " COUNT_BIG(*) AS NumMovi FROM dbo.DocumentosVentasLin L"
        " GROUP BY L.Empresa, L.TipoDoc, L.Numero, ISNULL(L.IVA, 0), ISNULL(L.RE, 0)",
        "Empresa, TipoDoc, Numero, IVA, RE"},
    {"VistaDocumentosVentasClientes",
        "SELECT L.Empresa, ISNULL(C.VenCliente, 0) AS VenCliente, L.TipoDoc, C.Estado,"
        " SUM(ISNULL(L.Importe, 0)) AS Importe, COUNT_BIG(*) AS NumMovi FROM dbo.DocumentosVentasLin L"
        " JOIN dbo.DocumentosVentasCab C ON C.Empresa = L.Empresa AND C.TipoDoc = L.TipoDoc AND C.Numero = L.Numero"
        " GROUP BY L.Empresa, ISNULL(C.VenCliente, 0), L.TipoDoc, C.Estado",
        "Empresa, VenCliente, TipoDoc, Estado"},
};

// Matches the exact spelling, case included. An unknown name is a programming error, since the
// callers pass literals, hence the logic_error instead of an empty result.
const SalesView &viewNamed(const char *name)
{
    for (const SalesView &v : kViews) {
        if (qstrcmp(v.name, name) == 0)
            return v;
    }
    throw std::logic_error("unknown sales view");
}

// Runs one statement with a command time-out of 0, which means no limit, because a rebuild takes
// as long as the line tables are large.
void runWithoutTimeout(TfwConnection &connection, const QString &sql)
{
    TfwDBCommand command;
    command.SetDBConnection(&connection);
    command.SetCommandTimeout(0);
    command.SetCommandText(sql);
    command.Execute();
}

// Puts together both DDL statements from the definition, so the name is written once:
// VistaAlbaranesVentasTotales gets the index VistaAlbaranesVentasTotales_INDEX. SQL Server accepts
// an index only on a view created WITH SCHEMABINDING, and that in turn requires the dbo. prefix on
// the tables in the SELECT.
void regenerate(TfwConnection &connection, const char *viewName)
{
    const SalesView &view = viewNamed(viewName);
    const QString name = QString::fromLatin1(view.name);
    RegenerateIndexedView(connection, name,
        QStringLiteral("CREATE VIEW ") + name + QStringLiteral(" WITH SCHEMABINDING AS ")
            + QString::fromLatin1(view.select),
        QStringLiteral("CREATE UNIQUE CLUSTERED INDEX ") + name + QStringLiteral("_INDEX ON ") + name
            + QStringLiteral(" (") + QString::fromLatin1(view.indexColumns) + QStringLiteral(")"));
    // The summary table standing in for the view outlives the statements
    // above; it is rebuilt from its definition.
    TfwTransaction transaction(connection);
    runWithoutTimeout(connection, QStringLiteral("EXEC talvo_summary_rebuild ") + sql::quotedString(name));
    transaction.Commit();
}

// Null becomes a default Currency, so the difference between null and zero is lost here; callers
// that care test the variant first.
Currency currencyOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return Currency();
    return Currency::parse(value.toString());
}

// The lines of one table with what their VAT-inclusive amounts follow from;
// `key` selects the line's key columns.
int recalcTable(sql::SqlSession &session, const QString &lines, const QString &header, const QString &join,
    const QString &key, const QString &keyWhere)
{
    // After the key columns the positions are fixed and at() below depends on them: 0 to 4 are
    // price, price with VAT, IVA, RE and IPV; 5 is the quantity; 6 to 10 the discounts; 11 the
    // stored amount; 12 the currency decimals. A new column belongs at the end. The LEFT JOIN
    // keeps lines whose header is not found.
    QSqlQuery rows = session.exec(QStringLiteral("SELECT ") + key
        + QStringLiteral(", L.PrecioVenta, L.PrecioVentaConIVA, L.IVA, L.RE, L.IPV, L.CantAFacturar, L.DtoLinea1,"
                         " L.DtoLinea2, L.DtoLinea3, L.DtoCantidad, L.DtoCliente, L.ImporteConIVA, C.MonedaDecimales"
                         " FROM ")
        + lines + QStringLiteral(" L LEFT JOIN ") + header + QStringLiteral(" C ON ") + join);
    // Changes are held in memory and written after the read has ended, so the UPDATE never runs
    // while the rows are still being fetched.
    struct Change {
        QVariantList key;
        Currency price;
        Currency amount;
    };
    // Counts the key columns by their commas: "L.Empresa, L.Numero, L.Linea" has two, so the key
    // has three columns and at(0) is column 3. A key expression containing a comma of its own
    // would shift every value.
    const int keyCount = int(key.count(u',')) + 1;
    std::vector<Change> changes;
    while (rows.next()) {
        auto at = [&rows, keyCount](int i) { return rows.value(keyCount + i); };
        const Currency storedPrice = currencyOf(at(1));
        // Two decimals when the header is missing or has none recorded.
        const int decimals = at(12).isNull() ? 2 : at(12).toInt();
        Currency price = storedPrice;
        // Only a missing or zero price is derived from the net price and the taxes. Any other
        // stored price is kept and becomes the base of the amount.
        if (at(1).isNull() || storedPrice.raw() == 0)
            price = CalcPriceWithTaxesRounded(
                decimals, currencyOf(at(0)), currencyOf(at(2)), currencyOf(at(3)), currencyOf(at(4)));
        const Currency amount = documents::SalesLineAmount(decimals,
            {currencyOf(at(6)), currencyOf(at(7)), currencyOf(at(8)), currencyOf(at(9)), currencyOf(at(10))}, price,
            currencyOf(at(5)));
        // The null tests stand apart because currencyOf turns null into zero: a null amount whose
        // recalculated value is 0 would otherwise look unchanged and stay null.
        if (at(1).isNull() || price != storedPrice || at(11).isNull() || amount != currencyOf(at(11))) {
            Change c;
            for (int i = 0; i < keyCount; ++i)
                c.key << rows.value(i);
            c.price = price;
            c.amount = amount;
            changes.push_back(std::move(c));
        }
    }
    rows.finish();
    if (changes.empty())
        return 0;
    // The WHERE names its parameters K0, K1 and so on in the order of the key columns selected
    // above; the two lists must be changed together.
    sql::SqlStatement update = session.prepare(QStringLiteral("UPDATE ") + lines
        + QStringLiteral(" SET PrecioVentaConIVA = :Precio, ImporteConIVA = :Importe WHERE ") + keyWhere);
    for (const Change &c : changes) {
        update.bind(QStringLiteral("Precio"), QVariant::fromValue(c.price));
        update.bind(QStringLiteral("Importe"), QVariant::fromValue(c.amount));
        for (int i = 0; i < c.key.size(); ++i)
            update.bind(QStringLiteral("K%1").arg(i), c.key[i]);
        update.exec();
    }
    return int(changes.size());
}

} // namespace

void RegenerateSalesDeliveryTotalsView(TfwConnection &connection)
{
    regenerate(connection, "VistaAlbaranesVentasTotales");
}

void DeferDeliveryNoteCustomerSummary(TfwConnection &connection)
{
    connection.ADOConnection().execute(QStringLiteral("EXEC talvo_sales_clientes_diferir"));
}

void RegenerateSalesDeliveryCustomerView(TfwConnection &connection)
{
    regenerate(connection, "VistaAlbaranesVentasClientes");
}

void RegenerateSalesDocumentTotalsView(TfwConnection &connection)
{
    regenerate(connection, "VistaDocumentosVentasTotales");
}

void RegenerateSalesDocumentCustomerView(TfwConnection &connection)
{
    regenerate(connection, "VistaDocumentosVentasClientes");
}

// Ignores case, unlike viewNamed, and answers an unknown name with an empty text instead of an
// exception.
QString SalesSummaryViewSelect(const QString &viewName)
{
    for (const SalesView &v : kViews) {
        if (viewName.compare(QString::fromLatin1(v.name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(v.select);
    }
    return QString();
}

int RecalcSalesVATInclusiveAmounts(TfwConnection &connection)
{
    sql::SqlSession &session = connection.ADOConnection();
    // Covers both tables, so the quotes and orders are not committed without the delivery notes.
    TfwTransaction transaction(connection);
    int written = recalcTable(session, QStringLiteral("DocumentosVentasLin"), QStringLiteral("DocumentosVentasCab"),
        QStringLiteral("C.Empresa = L.Empresa AND C.TipoDoc = L.TipoDoc AND C.Numero = L.Numero"),
        QStringLiteral("L.Empresa, L.TipoDoc, L.Numero, L.Linea"),
        QStringLiteral("Empresa = :K0 AND TipoDoc = :K1 AND Numero = :K2 AND Linea = :K3"));
    written += recalcTable(session, QStringLiteral("AlbaranesVentasLin"), QStringLiteral("AlbaranesVentasCab"),
        QStringLiteral("C.Empresa = L.Empresa AND C.Numero = L.Numero"), QStringLiteral("L.Empresa, L.Numero, L.Linea"),
        QStringLiteral("Empresa = :K0 AND Numero = :K1 AND Linea = :K2"));
    transaction.Commit();
    return written;
}

void RegisterSalesViewRegenerations()
{
    RegisterViewRegeneration(TViewRegeneration::RegenerateSalesDeliveryTotalsView, &RegenerateSalesDeliveryTotalsView);
    RegisterViewRegeneration(
        TViewRegeneration::RegenerateSalesDeliveryCustomerView, &RegenerateSalesDeliveryCustomerView);
    RegisterViewRegeneration(TViewRegeneration::RegenerateSalesDocumentTotalsView, &RegenerateSalesDocumentTotalsView);
    RegisterViewRegeneration(
        TViewRegeneration::RegenerateSalesDocumentCustomerView, &RegenerateSalesDocumentCustomerView);
    // The lambda drops the number of lines written.
    RegisterVATInclusiveRecalc([](TfwConnection &connection) { RecalcSalesVATInclusiveAmounts(connection); });
}

TkvGetFechaUltimaVentaProductoCliente::TkvGetFechaUltimaVentaProductoCliente(TfwConnection *connection)
    : m_connection(connection)
{
}

QDateTime TkvGetFechaUltimaVentaProductoCliente::Execute(int company, const QString &product, int customer)
{
    // A blank product returns without querying. The trimming is for this test only; the query
    // receives the product as given.
    if (product.trimmed().isEmpty())
        return QDateTime();
    // The session's connection is looked up at each call, not on construction, so an object built
    // without a connection uses the one current when it runs.
    TfwConnection *connection = m_connection ? m_connection : static_cast<TfwConnection *>(SessionConnection);
    const QVariant last = connection->ADOConnection().scalar(
        QStringLiteral("SELECT MAX(C.Fecha) FROM AlbaranesVentasCab C WHERE C.Empresa = :Empresa"
                       " AND C.VenCliente = :Cliente AND EXISTS (SELECT 1 FROM AlbaranesVentasLin L"
                       " WHERE L.Empresa = C.Empresa AND L.Numero = C.Numero AND L.Producto = :Producto)"),
        {{QStringLiteral("Empresa"), company}, {QStringLiteral("Cliente"), customer},
            {QStringLiteral("Producto"), product}});
    // MAX without matching rows still returns one row holding null, so this is the ordinary result
    // for a customer who never bought the product.
    if (!last.isValid() || last.isNull())
        return QDateTime();
    return last.toDateTime();
}

} // namespace talvo
