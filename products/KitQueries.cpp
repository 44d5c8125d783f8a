/*
 * Runs the where-used batch for a product and builds the LIKE conditions of the simple searches.
 * TKitUsageQuery sends the batch through the connection's session and copies the resulting rows
 * into a memory data set it keeps, which callers read until the next Open or Close empties it. The
 * search functions touch no database: they return condition text, and two of them just fix the
 * columns for the general one.
 */
#include "products/KitQueries.h"

#include <QStringList>

#include <QSqlQuery>
#include <QSqlRecord>

#include "framework/data/fwDB.h"
#include "framework/forms/core/fwFindRules.h"
#include "framework/forms/data/fwMemData.h"
#include "platform/dataset/core/Field.h"
#include "platform/sql/SqlLiteral.h"
#include "platform/sql/SqlSession.h"

namespace talvo {

// The parts are joined into one batch so that the temporary table filled by ExpandirElemento is
// still there for the final select. The company is bound under two names, once for the procedure
// and once for the product filter.
QString KitUsageStatementText()
{
    // The session may still hold #Arbol from an earlier run, and the create would then fail, hence
    // the drop first. Row counts are switched off around the insert and on again for the select.
    return QStringList {
        QStringLiteral(
            "SET NOCOUNT ON IF (SELECT OBJECT_ID('tempdb..#Arbol')) IS NOT NULL BEGIN DROP TABLE #Arbol END"),
        QStringLiteral("CREATE TABLE #Arbol (Nivel Smallint, Conjunto Varchar(16), Cant Float)"),
        QStringLiteral("SET NOCOUNT ON"),
        QStringLiteral("INSERT INTO #Arbol EXEC ExpandirElemento :@Empresa, :@Elemento"),
        QStringLiteral("SET NOCOUNT OFF"),
        QStringLiteral("SELECT A.Nivel, A.Conjunto, P.Nombre, P.Atributo1, P.Atributo2, P.Atributo3, P.Atributo4, "
                       "A.Cant FROM #Arbol A"),
        QStringLiteral(
            "LEFT JOIN PRODUCTOS P ON A.Conjunto COLLATE database_default = P.Codigo COLLATE database_default"),
        QStringLiteral("WHERE P.Empresa = :@Empresa2 AND P.Estatus = :@Estatus AND A.Nivel > 0 ORDER BY A.Nivel,  "
                       "A.Conjunto"),
    }
        .join(QStringLiteral("\r\n"));
}

namespace {

// Field names have to equal the column names of the final select, because Open matches the two by
// name.
class TdcKitUsageRows final : public TfwMemoryDataComponent {
public:
    TdcKitUsageRows(QObject *owner, const QString &name)
        : TfwMemoryDataComponent(owner, name)
    {
    }

protected:
    void CreateFields() override
    {
        AddSmallintField(QStringLiteral("Nivel"));
        AddStringField(QStringLiteral("Conjunto"), 16);
        AddStringField(QStringLiteral("Nombre"), 100);
        for (const char *name : {"Atributo1", "Atributo2", "Atributo3", "Atributo4"})
            AddStringField(QString::fromLatin1(name), 30);
        AddFloatField(QStringLiteral("Cant"));
    }
};

} // namespace

// The row store is created with this object as owner; the connection is borrowed and must stay
// valid for later calls to Open.
TKitUsageQuery::TKitUsageQuery(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_connection(connection)
    , m_rows(TfwMemoryDataComponent::Create<TdcKitUsageRows>(this, QStringLiteral("Arbol")))
{
}

// Hands out the same data set on each call, so a second Open replaces the rows an earlier caller
// is still showing.
dataset::DataSet *TKitUsageQuery::Open(int company, const QString &element, KitUsageStatus status)
{
    // Leaves the set open and empty, which the appends below rely on.
    Close();
    QSqlQuery q = m_connection->ADOConnection().exec(KitUsageStatementText(),
        {{QStringLiteral("@Empresa"), company}, {QStringLiteral("@Elemento"), element},
            {QStringLiteral("@Empresa2"), company}, {QStringLiteral("@Estatus"), int(status)}});
    TfwMemoryDataSet *rows = m_rows->DataSet();
    rows->DisableControls();
    while (q.next()) {
        rows->Append();
        // A result column without a field of that name is skipped.
        for (int i = 0; i < q.record().count(); ++i)
            if (dataset::Field *f = rows->FindField(q.record().fieldName(i)))
                f->setValue(q.value(i));
        rows->Post();
    }
    rows->First();
    rows->EnableControls();
    return rows;
}

// The set ends up open and empty either way, so it can be read or filled straight after.
void TKitUsageQuery::Close()
{
    TfwMemoryDataSet *rows = m_rows->DataSet();
    if (rows->Active())
        rows->EmptyTable();
    else
        rows->Open();
}

dataset::DataSet *TKitUsageQuery::DataSet() const
{
    return m_rows->DataSet();
}

QString WordsSearchCondition(const QString &searchText, const QStringList &columns)
{
    QString text = searchText.trimmed();
    if (text.isEmpty())
        return QString();
    // "red box" becomes "red%box" and then the pattern %red%box%, so the words must occur in the
    // order typed, with anything between them.
    text.replace(u' ', u'%');
    const QString pattern = sql::quotedString(u'%' + LikeTextOf(text, LikePercent::Wildcard) + u'%');
    QStringList parts;
    for (const QString &column : columns)
        parts << column + QStringLiteral(" LIKE ") + pattern;
    return parts.join(QStringLiteral(" OR "));
}

QString TemplateSearchCondition(const QString &searchText)
{
    return WordsSearchCondition(searchText,
        {QStringLiteral("ProductosVariantesPlantillas.Codigo"),
            QStringLiteral("ProductosVariantesPlantillas.Descripcion")});
}

QString KitFinderSearchCondition(const QString &searchText)
{
    return WordsSearchCondition(searchText,
        {QStringLiteral("Productos.Codigo"), QStringLiteral("Productos.Nombre"), QStringLiteral("Productos.Alias"),
            QStringLiteral("Productos.Referencia")});
}

} // namespace talvo
