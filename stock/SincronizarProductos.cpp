/*
 * Copies a product between companies, or to another code, with INSERT ... SELECT and UPDATE
 * statements built at run time from the tables' own column lists, so a column added to a table
 * needs no change here. CopyProduct reads the origin product first, brings over the master rows it
 * names, then writes the product and its notes; EnsureProduct adds tariff, variant and unit rows
 * after that. Inserted rows are noted in m_added until ClearAdded. No transaction is opened here,
 * so after an error halfway it is the caller's transaction that decides what becomes of the
 * earlier statements.
 */
#include "stock/SincronizarProductos.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwSession.h"
#include "masterdata/dmProductos.h"
#include "platform/sql/SqlSession.h"

namespace talvo {

// One copy's origin and destination. The companies are numbers written into
// the statements; codes always travel as parameters.
struct TSincronizarProductos::Copy {
    int origin;
    QString code;
    QString destinationCode;
    int destination;

    // Binds both codes for the statements that name both; a statement that uses just one of them
    // passes its own list.
    sql::SqlParams params() const
    {
        return {{QStringLiteral("PARAM_CODIGO"), code}, {QStringLiteral("PARAM_DESTINO"), destinationCode}};
    }
};

// The connection is chosen once, at construction, and kept as a plain pointer, so it must stay
// alive as long as this object is used.
TSincronizarProductos::TSincronizarProductos(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_connection(connection ? connection : static_cast<TfwConnection *>(SessionConnection))
{
}

// Asks the server for a table's column names the first time and answers from m_columns after that.
// A column added to the table while this object lives is therefore not seen.
QStringList TSincronizarProductos::columnsOf(const QString &table)
{
    auto it = m_columns.constFind(table);
    if (it != m_columns.constEnd())
        return *it;
    // The condition matches no row, yet the result still describes its columns, which is what is
    // read here.
    const QSqlRecord record = m_connection->ADOConnection()
                                  .exec(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 1 = 0"))
                                  .record();
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i);
    m_columns.insert(table, columns);
    return columns;
}

// COUNT(*) returns one row even without a match, so a missing product reads as 0 and not as an
// empty result.
bool TSincronizarProductos::destinationHasProduct(int company, const QString &code)
{
    return m_connection->ADOConnection()
               .scalar(QStringLiteral("SELECT COUNT(*) FROM Productos WHERE Empresa = ") + QString::number(company)
                       + QStringLiteral(" AND Codigo = :PARAM_DESTINO"),
                   {{QStringLiteral("PARAM_DESTINO"), code}})
               .toInt()
        > 0;
}

// The origin's row of a master table, when the destination lacks it.
void TSincronizarProductos::copyMasterRow(
    const Copy &c, const QString &table, const QString &keyColumn, const QString &value)
{
    // A blank reference means the product names no such row, so there is nothing to copy.
    if (value.trimmed().isEmpty())
        return;
    QStringList select;
    const QStringList columns = columnsOf(table);
    // The select list keeps the order of the column list, with the destination's number in place
    // of Empresa. From company 1 to company 2, the columns Empresa, Codigo are filled by SELECT 2,
    // Codigo ... WHERE Empresa = 1.
    for (const QString &column : columns)
        select << (column.compare(QLatin1String("Empresa"), Qt::CaseInsensitive) == 0 ? QString::number(c.destination)
                                                                                      : column);
    // The existence test is part of the INSERT itself, so a row already in the destination stays
    // as it is and the count comes back 0, which also keeps it out of m_added. Calling this twice
    // with the same value is harmless.
    const int added
        = m_connection->ADOConnection().execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (")
                + columns.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ") + select.join(QStringLiteral(", "))
                + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE Empresa = ") + QString::number(c.origin)
                + QStringLiteral(" AND ") + keyColumn + QStringLiteral(" = :PARAM_VALOR AND NOT EXISTS (SELECT 1 FROM ")
                + table + QStringLiteral(" X WHERE X.Empresa = ") + QString::number(c.destination)
                + QStringLiteral(" AND X.") + keyColumn + QStringLiteral(" = :PARAM_VALOR)"),
            {{QStringLiteral("PARAM_VALOR"), value}});
    if (added > 0)
        m_added << table + QStringLiteral(": ") + value;
}

// Every origin row of the product, one by one, under the destination code;
// a row the destination already holds (its key taken) is skipped.
void TSincronizarProductos::copyProductRows(const Copy &c, const QString &table, const QString &productColumn,
    const QStringList &keyColumns, const QString &order)
{
    sql::SqlSession &session = m_connection->ADOConnection();
    QSqlQuery rows = session.exec(QStringLiteral("SELECT ") + keyColumns.join(QStringLiteral(", "))
            + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE Empresa = ") + QString::number(c.origin)
            + QStringLiteral(" AND ") + productColumn + QStringLiteral(" = :PARAM_CODIGO ORDER BY ") + order,
        {{QStringLiteral("PARAM_CODIGO"), c.code}});
    // The keys are read to the end before the first insert, because the inserts go into the very
    // table being read.
    QList<QVariantList> keys;
    while (rows.next()) {
        QVariantList key;
        for (int i = 0; i < keyColumns.size(); ++i)
            key << rows.value(i);
        keys << key;
    }
    QStringList select;
    const QStringList columns = columnsOf(table);
    // The select list must match the column list position by position; besides Empresa, the
    // product column is replaced here, since the copy may carry another code.
    for (const QString &column : columns) {
        if (column.compare(QLatin1String("Empresa"), Qt::CaseInsensitive) == 0)
            select << QString::number(c.destination);
        else if (column.compare(productColumn, Qt::CaseInsensitive) == 0)
            // COALESCE gives the parameter the column's type, so a code too
            // long for it fails instead of being cut.
            select << QStringLiteral("COALESCE(:PARAM_DESTINO, ") + column + u')';
        else
            select << column;
    }
    QString where = QStringLiteral(" WHERE Empresa = ") + QString::number(c.origin) + QStringLiteral(" AND ")
        + productColumn + QStringLiteral(" = :PARAM_CODIGO");
    // The key columns get numbered parameters. For ProductosVariantes this adds NumVariante =
    // :PARAM_K0 AND Atributo = :PARAM_K1, so the statement picks a single variant row.
    for (int i = 0; i < keyColumns.size(); ++i)
        where += QStringLiteral(" AND ") + keyColumns[i] + QStringLiteral(" = :PARAM_K") + QString::number(i);
    const QString insert = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (")
        + columns.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ") + select.join(QStringLiteral(", "))
        + QStringLiteral(" FROM ") + table + where;
    for (const QVariantList &key : keys) {
        // The statement text is the same for the whole list; the PARAM_K values change from row to
        // row and must follow the order of keyColumns used in the WHERE text.
        sql::SqlParams params = c.params();
        QStringList keyText;
        for (int i = 0; i < key.size(); ++i) {
            params.emplace_back(QStringLiteral("PARAM_K") + QString::number(i), key[i]);
            keyText << key[i].toString();
        }
        // Inserting row by row lets a duplicate drop that row alone; in one INSERT for the whole
        // product, a single taken key would reject the other rows too. An error of another kind
        // ends the copy, with the rows before it already inserted and noted.
        try {
            if (session.execute(insert, params) > 0)
                m_added << table + QStringLiteral(": ") + c.destinationCode + u' ' + keyText.join(u' ');
        } catch (const sql::SqlError &e) {
            if (e.kind() != sql::SqlError::Kind::UniqueViolation)
                throw;
        }
    }
}

// The destination's row of a product-keyed table from the origin's: updated
// when there, inserted when not.
void TSincronizarProductos::insertOrUpdate(const Copy &c, const QString &table, const QString &codeColumn)
{
    sql::SqlSession &session = m_connection->ADOConnection();
    const QString originWhere = QStringLiteral(" WHERE S.Empresa = ") + QString::number(c.origin)
        + QStringLiteral(" AND S.") + codeColumn + QStringLiteral(" = :PARAM_CODIGO");
    // The lookup uses the destination code, which may differ from the origin's, so a copy within
    // one company does not mistake the origin row for its target.
    const bool there = session
                           .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE Empresa = ")
                                   + QString::number(c.destination) + QStringLiteral(" AND ") + codeColumn
                                   + QStringLiteral(" = :PARAM_DESTINO"),
                               {{QStringLiteral("PARAM_DESTINO"), c.destinationCode}})
                           .toInt()
        > 0;
    const QStringList columns = columnsOf(table);
    // Company and code identify the destination row, so the update must leave them out: copying
    // them from S would turn it into the origin's key.
    auto isKey = [&](const QString &column) {
        return column.compare(QLatin1String("Empresa"), Qt::CaseInsensitive) == 0
            || column.compare(codeColumn, Qt::CaseInsensitive) == 0;
    };
    if (there) {
        QStringList assignments;
        for (const QString &column : columns)
            if (!isKey(column))
                assignments << column + QStringLiteral(" = S.") + column;
        // A table with nothing but its key columns has nothing to update, and an empty SET list
        // would not be valid SQL.
        if (assignments.isEmpty())
            return;
        // D and S are the same table taken twice, as destination and origin. When the origin has
        // no row, as with a product without notes, the join is empty and the destination keeps
        // what it had. Updates are not noted in m_added.
        session.execute(QStringLiteral("UPDATE D SET ") + assignments.join(QStringLiteral(", "))
                + QStringLiteral(" FROM ") + table + QStringLiteral(" D, ") + table + QStringLiteral(" S") + originWhere
                + QStringLiteral(" AND D.Empresa = ") + QString::number(c.destination) + QStringLiteral(" AND D.")
                + codeColumn + QStringLiteral(" = :PARAM_DESTINO"),
            c.params());
        return;
    }
    QStringList select;
    // The code goes through COALESCE for the same reason as in copyProductRows.
    for (const QString &column : columns) {
        if (column.compare(QLatin1String("Empresa"), Qt::CaseInsensitive) == 0)
            select << QString::number(c.destination);
        else if (column.compare(codeColumn, Qt::CaseInsensitive) == 0)
            select << QStringLiteral("COALESCE(:PARAM_DESTINO, S.") + column + u')';
        else
            select << QStringLiteral("S.") + column;
    }
    // Without an origin row the SELECT is empty, so nothing is inserted and nothing is noted.
    if (session.execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (")
                + columns.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ") + select.join(QStringLiteral(", "))
                + QStringLiteral(" FROM ") + table + QStringLiteral(" S") + originWhere,
            c.params())
        > 0)
        m_added << table + QStringLiteral(": ") + c.destinationCode;
}

void TSincronizarProductos::CopyProduct(
    int originCompany, const QString &code, const QString &destinationCode, int destinationCompany)
{
    // The origin row is read in its own company, whichever the calls before named.
    const TfwContext origin {.Company = originCompany};
    // The component is created on first use and kept, so later calls have to point its context at
    // their own origin company.
    if (!m_products)
        m_products = TfwDataComponent::Create<TdcProductos>(
            this, QStringLiteral("dcSincronizarProductos"), m_connection, origin);
    else
        m_products->SetContext(origin);
    // Raises before anything is written when the origin lacks the product; otherwise it loads the
    // fields read below.
    m_products->SelectByPKInCompanyOrRaise(originCompany, code);
    const Copy c {originCompany, code, destinationCode, destinationCompany};
    // Within one company the copy refers to the same master rows as the origin product, so there
    // is nothing to bring over.
    if (originCompany != destinationCompany) {
        copyMasterRow(
            c, QStringLiteral("ProductosCategorias"), QStringLiteral("Codigo"), m_products->Categoria->AsString());
        copyMasterRow(c, QStringLiteral("TiposIVA"), QStringLiteral("Nombre"), m_products->TipoIVA->AsString());
        // The special VAT type may equal the normal one; this call then finds the row in place and
        // inserts nothing.
        copyMasterRow(c, QStringLiteral("TiposIVA"), QStringLiteral("Nombre"), m_products->TipoIVAEspecial->AsString());
        copyMasterRow(c, QStringLiteral("GruposContablesProductos"), QStringLiteral("Codigo"),
            m_products->GrupoContable->AsString());
        // Units may repeat among these three fields and the product's unit rows, or be blank. The
        // list is not filtered, because copyMasterRow skips both cases.
        QStringList units {m_products->UnidadMedidaBase->AsString(), m_products->UnidadMedidaCompra->AsString(),
            m_products->UnidadMedidaVenta->AsString()};
        QSqlQuery productUnits = m_connection->ADOConnection().exec(
            QStringLiteral("SELECT UnidadMedida FROM ProductosUnidadesMed WHERE Empresa = ")
                + QString::number(originCompany)
                + QStringLiteral(" AND Producto = :PARAM_CODIGO ORDER BY UnidadMedida"),
            {{QStringLiteral("PARAM_CODIGO"), code}});
        while (productUnits.next())
            units << productUnits.value(0).toString();
        for (const QString &unit : units)
            copyMasterRow(c, QStringLiteral("UnidadesMedida"), QStringLiteral("Codigo"), unit);
    }
    // The product is written after the master rows it names and before its notes, so what a row
    // refers to is there by the time it is written.
    insertOrUpdate(c, QStringLiteral("Productos"), QStringLiteral("Codigo"));
    insertOrUpdate(c, QStringLiteral("ProductosNotas"), QStringLiteral("Producto"));
}

void TSincronizarProductos::EnsureProduct(
    int originCompany, const QString &code, const QString &destinationCode, int destinationCompany)
{
    // A product already in the destination is not refreshed: its row, its notes and its master
    // rows are left alone, and just the row copies below run.
    if (!destinationHasProduct(destinationCompany, destinationCode))
        CopyProduct(originCompany, code, destinationCode, destinationCompany);
    const Copy c {originCompany, code, destinationCode, destinationCompany};
    // Contador is the key carried over; Tarifa serves only to set the order in which the rows are
    // inserted and noted.
    copyProductRows(c, QStringLiteral("ProductosTarifas"), QStringLiteral("Producto"), {QStringLiteral("Contador")},
        QStringLiteral("Tarifa, Contador"));
    // A variant row is picked by number and attribute together, so variant 1 with two attributes
    // is copied as two rows.
    copyProductRows(c, QStringLiteral("ProductosVariantes"), QStringLiteral("CodProducto"),
        {QStringLiteral("NumVariante"), QStringLiteral("Atributo")}, QStringLiteral("NumVariante, Atributo"));
    copyProductRows(c, QStringLiteral("ProductosUnidadesMed"), QStringLiteral("Producto"),
        {QStringLiteral("UnidadMedida")}, QStringLiteral("UnidadMedida"));
}

void TSincronizarProductos::UpdateProduct(
    int originCompany, const QString &code, const QString &destinationCode, int destinationCompany)
{
    // Tariffs, variants and unit rows are not touched here; EnsureProduct is the call that adds
    // them.
    CopyProduct(originCompany, code, destinationCode, destinationCompany);
}

} // namespace talvo
