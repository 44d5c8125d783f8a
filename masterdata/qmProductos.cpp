/*
 * Reads product data of one company in three ways: a single-row lookup by code, a pick list of
 * texts already in use, and change lists walked row by row. The lookup and the pick list keep one
 * prepared query and rerun it through RequeryOrReopen with fresh parameter values. The change
 * lists share one class whose constructor fixes the table and the stamp column, and they rebuild
 * the statement on each Open.
 */
#include "masterdata/qmProductos.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwRequery.h"
#include "framework/data/fwSession.h"

namespace talvo {

TkvGetNombreProducto::TkvGetNombreProducto(QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_company(company)
{
    if (!connection) {
        // A child of this object, so it is destroyed with it; Execute opens it when it finds it
        // closed.
        m_ownConnection = new TfwConnection(this);
        m_ownConnection->SetMode(1);
        connection = m_ownConnection;
    }
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(connection);
    m_query->SQL() << QStringLiteral("SELECT Nombre, Atributo1, Atributo2, Atributo3, Atributo4")
                   << QStringLiteral("FROM") << QStringLiteral("    Productos") << QStringLiteral("WHERE")
                   << QStringLiteral("    (") << QStringLiteral("\t    Empresa = :PARAM_EMPRESA AND")
                   << QStringLiteral("     \tCodigo = :PARAM_PRODUCTO") << QStringLiteral("    )");
    m_query->Prepare();
}

TkvGetNombreProducto::~TkvGetNombreProducto() = default;

bool TkvGetNombreProducto::Execute(const QString &codigo)
{
    // The order matches names below, as the loop pairs both arrays by index; a new column has to
    // go into both arrays, the SELECT and the loop's count.
    QString *results[] = {&Nombre, &Atributo1, &Atributo2, &Atributo3, &Atributo4};
    for (QString *r : results)
        r->clear();
    if (codigo.trimmed().isEmpty())
        return false;
    if (m_ownConnection && !m_ownConnection->Connected())
        m_ownConnection->Open();
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_company);
    m_query->ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(codigo);
    RequeryOrReopen(*m_query);
    if (m_query->IsEmpty())
        return false;
    const char *names[] = {"Nombre", "Atributo1", "Atributo2", "Atributo3", "Atributo4"};
    for (int i = 0; i < 5; ++i)
        *results[i] = m_query->FieldByName(QString::fromLatin1(names[i]))->AsString();
    return true;
}

TluProductosLibreTexto1::TluProductosLibreTexto1(QObject *owner)
    : TfwLookUpList(owner)
{
}

void TluProductosLibreTexto1::PrepareList()
{
    TfwLookUpList::PrepareList();
    // Built on the first call only; later calls hand the same query to the list again.
    if (!m_query) {
        m_query = new TfwQuery(this);
        m_query->SetDBConnection(ReadConnection());
        m_query->SQL() << QStringLiteral("SELECT DISTINCT LibreTexto1") << QStringLiteral("FROM")
                       << QStringLiteral("    Productos") << QStringLiteral("WHERE") << QStringLiteral("    (")
                       << QStringLiteral("\t    Empresa = :PARAM_EMPRESA") << QStringLiteral("    )")
                       << QStringLiteral("ORDER BY LibreTexto1");
        m_query->Prepare();
    }
    SetListDataSet(m_query);
    // Key and shown column are the same, since the text itself is the value and has no code behind
    // it.
    SetKeyField(QStringLiteral("LibreTexto1"));
    SetListField(QStringLiteral("LibreTexto1"));
}

// PrepareList must have run before, as it creates m_query. Connection and company are taken afresh
// at each opening.
bool TluProductosLibreTexto1::OpenList()
{
    m_query->SetDBConnection(ReadConnection());
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(Company());
    RequeryOrReopen(*m_query);
    return !m_query->IsEmpty();
}

TdcProductosSync::TdcProductosSync(QObject *owner)
    : TdcProductosSync(owner, QStringLiteral("Productos"), QStringLiteral("Actualizado"))
{
}

// Both names go straight into the SQL text, where identifiers cannot be parameters, so the
// constructors pass fixed literals.
TdcProductosSync::TdcProductosSync(QObject *owner, const QString &table, const QString &stampField)
    : QObject(owner)
    , m_table(table)
    , m_stampField(stampField)
{
    m_query = new TfwQuery(this);
}

void TdcProductosSync::SetConnection(TfwConnection *connection)
{
    m_query->SetDBConnection(connection);
}

// For the categories of company 2 the text becomes SELECT Codigo, FechaModificada FROM
// ProductosCategorias WHERE Empresa = 2: the first arg call fills %1 and %2 together, the second
// fills %3.
void TdcProductosSync::Open(int company, const QDateTime &since)
{
    m_query->Close();
    // The company goes in as digits: a number, never typed text.
    m_query->SetSQLText(
        QStringLiteral("SELECT Codigo, %1 FROM %2 WHERE Empresa = %3").arg(m_stampField, m_table).arg(company));
    if (since.isValid()) {
        m_query->SQL() << QStringLiteral("AND %1 >= :PAM_TS").arg(m_stampField);
        m_query->ParamByName(QStringLiteral("PAM_TS"))->setValue(since);
    }
    m_query->Open();
}

TdcProductosCategoriasSync::TdcProductosCategoriasSync(QObject *owner)
    : TdcProductosSync(owner, QStringLiteral("ProductosCategorias"), QStringLiteral("FechaModificada"))
{
}

// Walks the open rows from the first, so the cost grows with the list and the caller's position is
// lost. On a match the query stays on that row, as with ab1 for AB1; without one it ends past the
// last row.
bool TdcProductosCategoriasSync::Locate(const QString &codigo)
{
    TfwQuery *q = Query();
    if (!q->Active())
        return false;
    for (q->First(); !q->Eof(); q->Next()) {
        if (q->FieldByName(QStringLiteral("Codigo"))->AsString().compare(codigo, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace talvo
