/*
 * Looks up a category description, a name or the document settings by code in the customer tables,
 * and lists the customers changed since a moment. The three lookup classes prepare a parameterised
 * query in the constructor; Execute sets company and code and goes through runCustomerQuery, which
 * tells whether a row came back. TdcClientesSync works differently: it rebuilds its statement on
 * every Open and leaves the rows for the caller to walk.
 */
#include "masterdata/qmClientes.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwSession.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/Routines.h"

namespace talvo {

namespace {

// The constructors call this before they prepare the statement. The cast gives both branches of
// the conditional the same pointer type.
void bindCustomerQuery(TfwQuery *q, TfwConnection *connection)
{
    q->SetDBConnection(connection ? connection : static_cast<TfwConnection *>(SessionConnection));
}

// The query for the current company: requeried when open, reopened when the
// server refuses the requery.
bool runCustomerQuery(TfwQuery *q)
{
    // The caller sets the parameters first, since either branch runs the statement with the values
    // they hold at that moment.
    if (q->Active()) {
        try {
            q->Requery();
        } catch (...) { // a failed requery is answered by one fresh open
            q->Close();
            // This open is not guarded: if it fails too, the exception reaches the caller of
            // Execute.
            q->Open();
        }
    } else {
        q->Open();
    }
    return !q->IsEmpty();
}

} // namespace

TkvGetDescripcionCategoriaCliente::TkvGetDescripcionCategoriaCliente(QObject *owner, TfwConnection *connection)
    : QObject(owner)
{
    m_query = new TfwQuery(this);
    bindCustomerQuery(m_query, connection);
    // The text never changes after this, so Execute only has to set the two parameter values.
    m_query->SQL() << QStringLiteral("SELECT Descripcion") << QStringLiteral("FROM")
                   << QStringLiteral("    ClientesCategorias") << QStringLiteral("WHERE") << QStringLiteral("    (")
                   << QStringLiteral("\t    Empresa = :PARAM_EMPRESA AND")
                   << QStringLiteral("     \tCodigo = :PARAM_CATEGORIA") << QStringLiteral("    )");
    m_query->Prepare();
}

TkvGetDescripcionCategoriaCliente::~TkvGetDescripcionCategoriaCliente() = default;

void TkvGetDescripcionCategoriaCliente::Execute(const QString &categoria, QString &descripcion)
{
    // Cleared before the blank test, so an early return never leaves the caller's old text in
    // place.
    descripcion.clear();
    if (categoria.trimmed().isEmpty())
        return;
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(int(CurrentCompany));
    m_query->ParamByName(QStringLiteral("PARAM_CATEGORIA"))->setValue(categoria);
    // Descripcion is the only column selected, so the first field is the one wanted; a column
    // added in front of it would change the result.
    if (runCustomerQuery(m_query))
        descripcion = m_query->Fields().first()->AsString();
}

TdcClientesSync::TdcClientesSync(QObject *owner)
    : QObject(owner)
{
    m_query = new TfwQuery(this);
}

TdcClientesSync::~TdcClientesSync() = default;

// The constructor sets no connection, so this call comes before Open.
void TdcClientesSync::SetConnection(TfwConnection *connection)
{
    m_query->SetDBConnection(connection);
}

void TdcClientesSync::Open(const QDateTime &since)
{
    // Closed and cleared first, as the text differs between calls and a second Open would
    // otherwise append to the previous SELECT.
    m_query->Close();
    m_query->SQL().Clear();
    // The + binds tighter than <<, so the pieces join into one line before it is added; for
    // company 3 it ends in WHERE Empresa = 3 AND Codigo >= 0.
    m_query->SQL() << QStringLiteral("SELECT Codigo, Actualizado FROM Clientes WHERE Empresa = ")
            + QString::number(int(CurrentCompany)) + QStringLiteral(" AND Codigo >= 0 ");
    if (since.isValid()) {
        m_query->SQL() << QStringLiteral("AND Actualizado >= :PAM_TS");
        // The parameter exists only once its line is in the SQL, so the value is set after it and
        // in the same branch. The bound is inclusive: a row stamped exactly at since is listed.
        m_query->ParamByName(QStringLiteral("PAM_TS"))->setValue(since);
    }
    m_query->Open();
}

dataset::Field *TdcClientesSync::Codigo() const
{
    return m_query->FindField(QStringLiteral("Codigo"));
}

dataset::Field *TdcClientesSync::Actualizado() const
{
    return m_query->FindField(QStringLiteral("Actualizado"));
}

namespace dmClientes {

TkvGetNombreCliente::TkvGetNombreCliente(QObject *owner, TfwConnection *connection)
    : QObject(owner)
{
    m_query = new TfwQuery(this);
    bindCustomerQuery(m_query, connection);
    m_query->SQL() << QStringLiteral("SELECT Nombre") << QStringLiteral("FROM") << QStringLiteral("    Clientes")
                   << QStringLiteral("WHERE") << QStringLiteral("    (")
                   << QStringLiteral("\t    Empresa = :PARAM_EMPRESA AND")
                   << QStringLiteral("     \tCodigo = :PARAM_CLIENTE") << QStringLiteral("    )");
    m_query->Prepare();
}

TkvGetNombreCliente::~TkvGetNombreCliente() = default;

bool TkvGetNombreCliente::Execute(int cliente)
{
    // A failed lookup must not leave the name of the customer asked for before.
    Nombre.clear();
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(int(CurrentCompany));
    m_query->ParamByName(QStringLiteral("PARAM_CLIENTE"))->setValue(cliente);
    if (!runCustomerQuery(m_query))
        return false;
    Nombre = m_query->FieldByName(QStringLiteral("Nombre"))->AsString();
    return true;
}

} // namespace dmClientes

namespace qmClientes {

TkvGetFormatoDocumento::TkvGetFormatoDocumento(QObject *owner, TfwConnection *connection)
    : QObject(owner)
{
    m_query = new TfwQuery(this);
    bindCustomerQuery(m_query, connection);
    m_query->SQL() << QStringLiteral("SELECT FormatoDocumentos, CopiasFra, CopiasALb, EMail1, EMail2, Idioma")
                   << QStringLiteral("FROM Clientes")
                   << QStringLiteral("WHERE Empresa = :PARAM_EMPRESA AND Codigo = :PARAM_CLIENTE");
    m_query->Prepare();
}

TkvGetFormatoDocumento::~TkvGetFormatoDocumento() = default;

bool TkvGetFormatoDocumento::Execute(int serie, int cliente)
{
    // The series' name is the default and is set before the query, so it also stands when the
    // customer is unknown.
    FormatoDocumentos = SeriesName(kvRegistroEmpresaActiva(), serie);
    CopiasFra = CopiasAlb = 0;
    Email1.clear();
    Email2.clear();
    Idioma.clear();
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(int(CurrentCompany));
    m_query->ParamByName(QStringLiteral("PARAM_CLIENTE"))->setValue(cliente);
    if (!runCustomerQuery(m_query))
        return false;
    // An empty column keeps the default: with F1 from the series, an empty own format gives F1 and
    // an own format F2 gives F2.
    const QString own = m_query->FieldByName(QStringLiteral("FormatoDocumentos"))->AsString();
    if (!own.isEmpty())
        FormatoDocumentos = own;
    CopiasFra = m_query->FieldByName(QStringLiteral("CopiasFra"))->AsInteger();
    CopiasAlb = m_query->FieldByName(QStringLiteral("CopiasALb"))->AsInteger();
    // Trimmed, so a column that holds only spaces reads as empty.
    Email1 = m_query->FieldByName(QStringLiteral("EMail1"))->AsString().trimmed();
    Email2 = m_query->FieldByName(QStringLiteral("EMail2"))->AsString().trimmed();
    Idioma = m_query->FieldByName(QStringLiteral("Idioma"))->AsString().trimmed();
    return true;
}

} // namespace qmClientes

} // namespace talvo
