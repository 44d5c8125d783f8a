/*
 * Reads and locates web orders: headers, their lines, and a small state record over the header
 * table. Headers and lines are edited by calling OpenForUpdate and then a locate method, while the
 * state record prepares its query as soon as it gets a connection. The locate methods take the
 * number before the year-like EJE value but bind CAN, EJE, NUMPED, the order of the placeholders.
 */
#include "ecommerce/YlosPedidos.h"

namespace talvo::ecommerce {

namespace {

using K = TYlosFieldKind;

// Builds a field with a length limit; required unless the caller says otherwise.
TYlosField text(const char *name, int size, bool required = true)
{
    return {QLatin1String(name), K::String, size, required};
}

// Builds a field of a kind that carries no length, hence the size 0.
TYlosField of(const char *name, K kind, bool required = true)
{
    return {QLatin1String(name), kind, 0, required};
}

QList<TYlosField> cabFields()
{
    // Names the same columns as kCabColumns but in another order: TPCIVA1 to TPCIVA3 follow TOTPED
    // here and come near the end there. Do not match the two by position, and add a new column to
    // both.
    return {text("CAN", 2), of("EJE", K::Float), of("NUMPED", K::Integer), of("FECPED", K::DateTime),
        of("FECENT", K::DateTime), text("NUMPEDCLI", 20), of("CODCLI", K::Integer), of("TOTPED", K::Float),
        of("TPCIVA1", K::Float), of("TPCIVA2", K::Float), of("TPCIVA3", K::Float), of("CODREP", K::Integer),
        text("FORPAG", 2), text("TIPIVACLI", 1), of("CODTRA", K::Integer), text("CALENV", 70, false),
        text("CODPOSENV", 8), of("OBSERVA", K::Memo), text("CODDIV", 3), of("ULTVAL", K::Float), of("TOTDIV", K::Float),
        of("TARCLI", K::Integer, false), of("PESO", K::Float), of("IMPPOR", K::Float), of("IMPFORPAG", K::Float),
        of("OBSINT", K::Memo), of("IMPPORDIV", K::Float), of("TS", K::DateTime), of("ESTADO", K::Integer),
        of("SITUACION", K::Memo, false), text("CODFACTURA", 10), of("FECFAC", K::DateTime), text("POBENVIO", 50),
        text("PROVENVIO", 25), of("PAISENVIO", K::Integer), text("TELEFONOENVIO", 18), text("NOMBREENVIO", 50),
        of("DESCUENTO_APLICADO", K::Float), of("DESCUENTO_EXACTO", K::Float)};
}

QList<TYlosField> linFields()
{
    return {text("CAN", 2), of("EJE", K::Float), of("NUMPED", K::Integer), of("NUMLIN", K::Integer), text("CODART", 25),
        of("CANPED", K::Float), of("CANSER", K::Float), of("PREVEN", K::Float), text("DESMOD", 50),
        of("TANDESCOM", K::Float), of("SUBTOT", K::Float), text("CODALM", 5), text("TIPIVAART", 1),
        of("COMENTAR", K::Memo), of("CAJ", K::Integer), of("UNILOT", K::Float), of("SERIE", K::Memo),
        text("CODLOT", 12), of("FECCAD", K::DateTime), of("ESTADO", K::Integer),
        of("ITEMS_CARACTERISTICAS", K::Memo, false), of("ITEMS_CAMPOSFORMULARIO", K::Memo, false)};
}

const QStringList kOrderKey {QStringLiteral("CAN"), QStringLiteral("EJE"), QStringLiteral("NUMPED")};

// The closing space matters, since the queries append "FROM" directly to this text.
const QString kCabColumns = QStringLiteral(
    "SELECT CAN, EJE, NUMPED, FECPED, FECENT, NUMPEDCLI, CODCLI, TOTPED, CODREP, FORPAG, TIPIVACLI, CODTRA, CALENV, "
    "CODPOSENV, OBSERVA, CODDIV, ULTVAL, TOTDIV, TARCLI, PESO, IMPPOR, IMPFORPAG,OBSINT, IMPPORDIV, TS, ESTADO, "
    "SITUACION, CODFACTURA, FECFAC, POBENVIO, PROVENVIO, PAISENVIO, TELEFONOENVIO, NOMBREENVIO, TPCIVA1, TPCIVA2, "
    "TPCIVA3, DESCUENTO_APLICADO, DESCUENTO_EXACTO ");

} // namespace

TYlosPedidosCab::TYlosPedidosCab()
    : TYlosRecord(QStringLiteral("TYlosPedidosCab"), QStringLiteral("PEDCLICA"), cabFields(), kOrderKey)
{
}

void TYlosPedidosCab::OpenPending(const QString &serie, const QDateTime &since)
{
    // The brackets are needed because AND binds tighter than OR: without them, orders in state 5
    // would come from every series.
    QStringList lines {kCabColumns + QStringLiteral("FROM PEDCLICA WHERE CAN = :PAM_CAN"),
        QStringLiteral("  AND (ESTADO = 0 OR ESTADO = 5) ")};
    // The series goes first because its placeholder does. The moment is added in the same branch
    // as its condition, so a query without :PAM_TS gets no spare value.
    QVariantList params {serie};
    if (since.isValid()) {
        lines.append(QStringLiteral(" AND TS >= :PAM_TS"));
        params.append(YlosWholeSecond(since));
    }
    OpenRead(lines, params);
}

void TYlosPedidosCab::OpenForUpdate()
{
    OpenUpdate({kCabColumns
                   + QStringLiteral("FROM PEDCLICA WHERE CAN = :PAM_CAN AND EJE = :PAM_EJE AND NUMPED = :PAM_NUMPED ")},
        3);
}

bool TYlosPedidosCab::LocateForUpdate(const QString &can, int numped, double eje)
{
    // Number and EJE change places here: LocateForUpdate("W", 120, 2024) binds "W", 2024, 120. An
    // int converts silently to double, so swapped arguments would compile and look for another
    // order.
    return LocateUpdate({can, eje, numped});
}

void TYlosPedidosCab::LocateForUpdateOrRaise(const QString &can, int numped, double eje)
{
    LocateUpdateOrRaise({can, eje, numped}, QStringLiteral("PedidosCab"), YlosOrderKeyText(can, eje, numped));
}

TYlosPedidosCabSyncEstado::TYlosPedidosCabSyncEstado()
    : TYlosRecord(QStringLiteral("TYlosPedidosCabSyncEstado"), QStringLiteral("PEDCLICA"),
        {text("CAN", 2), of("EJE", K::Float), of("NUMPED", K::Integer), of("ESTADO", K::Integer),
            of("SITUACION", K::Memo, false), of("TS", K::DateTime)},
        kOrderKey)
{
}

void TYlosPedidosCabSyncEstado::SetConnection(TYlosConnection &connection)
{
    // The base must have the connection before the query is prepared on it.
    TYlosRecord::SetConnection(connection);
    PrepareKeyed({QStringLiteral("SELECT CAN, EJE, NUMPED, ESTADO, SITUACION, TS  FROM PEDCLICA WHERE CAN = :PAM_CAN "
                                 "AND EJE = :PAM_EJE AND NUMPED = :PAM_NUMPED ")},
        3);
}

bool TYlosPedidosCabSyncEstado::LocateOrder(const QString &can, int numped, double eje)
{
    // Runs the query prepared in SetConnection, so that call has to come first; OpenForUpdate
    // plays no part. It can be called again for another order.
    return RunPrepared({can, eje, numped});
}

TYlosPedidosLin::TYlosPedidosLin()
    : TYlosRecord(QStringLiteral("TYlosPedidosLin"), QStringLiteral("PEDCLILI"), linFields(),
        {QStringLiteral("CAN"), QStringLiteral("EJE"), QStringLiteral("NUMPED"), QStringLiteral("NUMLIN")})
{
}

void TYlosPedidosLin::OpenForUpdate()
{
    // Three placeholders against a key of four columns: NUMLIN is left out so that one lookup
    // brings all the lines of the order, sorted by it.
    OpenUpdate({QStringLiteral("SELECT CAN, EJE, NUMPED, NUMLIN, CODART, CANPED, CANSER, PREVEN, DESMOD, TANDESCOM, "
                               "SUBTOT,CODALM, TIPIVAART, COMENTAR, CAJ, UNILOT, SERIE, CODLOT, FECCAD, ESTADO, "
                               "ITEMS_CARACTERISTICAS, ITEMS_CAMPOSFORMULARIO FROM PEDCLILI WHERE CAN = :PAM_CAN AND "
                               "EJE = :PAM_EJE AND NUMPED = :PAM_NUMPED ORDER BY NUMLIN")},
        3);
}

bool TYlosPedidosLin::LocateForUpdate(const QString &can, int numped, double eje)
{
    return LocateUpdate({can, eje, numped});
}

void TYlosPedidosLin::LocateForUpdateOrRaise(const QString &can, int numped, double eje)
{
    // Raises when the order has no lines at all, which need not mean that its header is missing.
    LocateUpdateOrRaise({can, eje, numped}, QStringLiteral("PedidosLin"), YlosOrderKeyText(can, eje, numped));
}

} // namespace talvo::ecommerce
