/*
 * Supplies the field list and SQL of the customer table and of its change list, while TYlosRecord
 * runs them. TYlosClientes reads the whole table or updates one row by CODCLI: OpenForUpdate gives
 * the statement and a Locate call then gives the key value. TYlosClientesSync reads only the code
 * and time stamp, so that changes can be found without fetching full rows.
 */
#include "ecommerce/YlosClientes.h"

namespace talvo::ecommerce {

namespace {

using K = TYlosFieldKind;

QList<TYlosField> clientesFields()
{
    // Text fields are required unless told otherwise; only PROVINCIA and LIBRE1 to LIBRE3 pass
    // false.
    const auto text = [](const char *name, int size, bool required = true) {
        return TYlosField {QLatin1String(name), K::String, size, required};
    };
    const auto integer = [](const char *name) { return TYlosField {QLatin1String(name), K::Integer, 0, true}; };
    return {integer("CODCLI"), text("NOM", 50), text("CAL1", 50), text("POB", 50), text("CODPOS", 10), integer("PAIS"),
        text("CIF", 16), text("FORPAG", 2), integer("DIAPAG1"), integer("DIAPAG2"), text("PERCON", 50),
        text("TIPIVACLI", 1), text("TEL1", 18), text("TEL2", 18), text("FAX", 18), text("CALENV", 50),
        text("CODPOSENV", 10), integer("TARCLI"), text("EMAIL", 50), text("CODDIV", 3), text("CODZON", 5),
        {QStringLiteral("FECALT"), K::DateTime, 0, true}, text("LNG_ID", 3), text("PWD", 13),
        {QStringLiteral("TS"), K::DateTime, 0, true}, text("POBENV", 50), text("PROVINCIA", 25, false),
        text("LIBRE1", 200, false), text("LIBRE2", 200, false), text("LIBRE3", 200, false),
        {QStringLiteral("PUB"), K::Boolean, 0, true}, {QStringLiteral("FORMULARIO_COMPLETO"), K::Boolean, 0, true}};
}

// Shared by the list and the update query. The spaces at the end matter: the FROM clause is
// appended directly, and without them it would run into LNG_ID.
const QString kColumns = QStringLiteral(
    "SELECT CODCLI, NOM, CAL1, POB, CODPOS, PAIS, CIF, FORPAG,  DIAPAG1, DIAPAG2, PERCON, TIPIVACLI, TEL1, TEL2, FAX, "
    "TELEX, CALENV, CODPOSENV,TARCLI, EMAIL, CODDIV, FECALT, PWD, CODZON, TS, POBENV, PUB, PROVINCIA, LIBRE1, LIBRE2, "
    "LIBRE3, FORMULARIO_COMPLETO, LNG_ID  ");

} // namespace

TYlosClientes::TYlosClientes()
    : TYlosRecord(
        QStringLiteral("TYlosClientes"), QStringLiteral("CLIENTES"), clientesFields(), {QStringLiteral("CODCLI")})
{
}

void TYlosClientes::OpenList()
{
    // There is no condition, so customers are listed whatever their PUB value.
    OpenRead({kColumns + QStringLiteral("FROM CLIENTES ORDER BY CODCLI")});
}

void TYlosClientes::OpenForUpdate()
{
    OpenUpdate({kColumns + QStringLiteral("FROM CLIENTES WHERE CODCLI = :PAM_CODCLI ")}, 1);
}

bool TYlosClientes::LocateForUpdate(int code)
{
    return LocateUpdate({code});
}

void TYlosClientes::LocateForUpdateOrRaise(int code)
{
    // The number serves as the key value and, turned into text, as the name of the customer in the
    // error.
    LocateUpdateOrRaise({code}, QStringLiteral("Clientes"), QString::number(code));
}

TYlosClientesSync::TYlosClientesSync()
    : TYlosRecord(QStringLiteral("TYlosClientesSync"), {},
        {{QStringLiteral("CODCLI"), K::Integer, 0, true}, {QStringLiteral("TS"), K::DateTime, 0, true}}, {})
{
}

// An invalid `since` lists every customer. Neither query has an ORDER BY, so callers must not
// count on the order of the rows.
void TYlosClientesSync::OpenChanges(const QDateTime &since)
{
    if (since.isValid())
        OpenRead({QStringLiteral("SELECT CODCLI, TS FROM CLIENTES"), QStringLiteral("WHERE TS >= :PAM_TS")},
            {YlosWholeSecond(since)});
    else
        OpenRead({QStringLiteral("SELECT CODCLI, TS FROM CLIENTES")});
}

} // namespace talvo::ecommerce
