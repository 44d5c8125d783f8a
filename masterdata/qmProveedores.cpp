/*
 * Looks up a supplier's name, or the format, mail addresses and language for its documents. Both
 * classes put their own SELECT in front of the shared condition of addSupplierWhere and prepare it
 * once, in the constructor. Their Execute methods then run it through runForSupplier, which sets
 * the parameters and reports whether the supplier exists.
 */
#include "masterdata/qmProveedores.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwSession.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/Routines.h"

namespace talvo {

namespace {

// Appends to the SQL, so the SELECT line must already be there. The parameter names must match
// those runForSupplier sets.
void addSupplierWhere(TfwQuery *q)
{
    q->SQL() << QStringLiteral("FROM") << QStringLiteral("    Proveedores") << QStringLiteral("WHERE")
             << QStringLiteral("    (") << QStringLiteral("\t    Empresa = :PARAM_EMPRESA AND")
             << QStringLiteral("     \tCodigo = :PARAM_Proveedor") << QStringLiteral("    )");
}

// Runs the query for the supplier in the current company: requeried when
// open, reopened when the server refuses the requery.
bool runForSupplier(TfwQuery *q, int proveedor)
{
    // Set before the query runs, because a requery and an open both use the values held at that
    // moment.
    q->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(int(CurrentCompany));
    q->ParamByName(QStringLiteral("PARAM_Proveedor"))->setValue(proveedor);
    if (q->Active()) {
        try {
            q->Requery();
        } catch (...) {
            // A failure of this second attempt is not caught and reaches the caller.
            q->Close();
            q->Open();
        }
    } else {
        q->Open();
    }
    return !q->IsEmpty();
}

} // namespace

TkvGetNombreProveedor::TkvGetNombreProveedor(QObject *owner, TfwConnection *connection)
    : QObject(owner)
{
    if (!connection) {
        m_ownConnection = new TfwConnection(this);
        m_ownConnection->SetMode(1);
        connection = m_ownConnection;
    }
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(connection);
    m_query->SQL() << QStringLiteral("SELECT Nombre");
    addSupplierWhere(m_query);
    m_query->Prepare();
}

TkvGetNombreProveedor::~TkvGetNombreProveedor() = default;

bool TkvGetNombreProveedor::Execute(int proveedor)
{
    Nombre.clear();
    // Only a connection made by this object is opened here; one passed in is left to its owner.
    if (m_ownConnection && !m_ownConnection->Connected())
        m_ownConnection->Open();
    if (!runForSupplier(m_query, proveedor))
        return false;
    Nombre = m_query->FieldByName(QStringLiteral("Nombre"))->AsString();
    return true;
}

namespace qmProveedores {

TkvGetFormatoDocumento::TkvGetFormatoDocumento(QObject *owner, TfwConnection *connection)
    : QObject(owner)
{
    m_query = new TfwQuery(this);
    if (connection)
        m_query->SetDBConnection(connection);
    else
        m_query->SetDBConnection(SessionConnection);
    m_query->SQL() << QStringLiteral("SELECT FormatoDocumentos, Email1, Email2, Idioma");
    addSupplierWhere(m_query);
    m_query->Prepare();
}

TkvGetFormatoDocumento::~TkvGetFormatoDocumento() = default;

// The series' name is set first and stays when the supplier is unknown or has no format of its
// own. The mail addresses and the language are written only when a row is found, so after false
// they still hold their earlier values.
bool TkvGetFormatoDocumento::Execute(int serie, int proveedor)
{
    FormatoDocumentos = SeriesName(kvRegistroEmpresaActiva(), serie);
    if (!runForSupplier(m_query, proveedor))
        return false;
    const QString own = m_query->FieldByName(QStringLiteral("FormatoDocumentos"))->AsString();
    if (!own.isEmpty())
        FormatoDocumentos = own;
    Email1 = m_query->FieldByName(QStringLiteral("Email1"))->AsString().trimmed();
    Email2 = m_query->FieldByName(QStringLiteral("Email2"))->AsString().trimmed();
    Idioma = m_query->FieldByName(QStringLiteral("Idioma"))->AsString().trimmed();
    return true;
}

} // namespace qmProveedores

} // namespace talvo
