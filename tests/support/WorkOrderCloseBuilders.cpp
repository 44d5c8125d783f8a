#include "tests/support/WorkOrderCloseBuilders.h"

#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

QStringList readCloseNotes(TestDatabase &db, int company)
{
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT Numero, VenCliente, FraCliente, VenNombre, EnvNombre, EnvDirec1, Centro, Almacen,"
                       " FormaPago, VinculoOrigen, VinculoDocumento, Estado, to_char(Fecha, 'YYYY-MM-DD')"
                       " FROM AlbaranesVentasCab WHERE Empresa = ? ORDER BY Numero"),
        {company});
}

QStringList readCloseNoteLines(TestDatabase &db, int company)
{
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT Numero, Descripcion, LibreTexto1, CAST(CantAFacturar AS NUMERIC(18, 2)),"
                       " CAST(PrecioVenta AS NUMERIC(18, 2)), CAST(Importe AS NUMERIC(18, 2)), VinculoOrigen,"
                       " CAST(PrecioCosteManualDL AS NUMERIC(18, 2)) FROM AlbaranesVentasLin WHERE Empresa = ?"
                       " ORDER BY Numero, Linea"),
        {company});
}

QStringList closeFootprint(TestDatabase &db, const QString &order, int serie, int company)
{
    QStringList facts;
    const auto one = [&](const QString &name, const QString &sql, const QVariantList &values) {
        facts << name + u'='
                + testsupport::QueryRowsWith(db.connection(), sql, values, QStringLiteral("null")).join(u',');
    };
    one(QStringLiteral("notes"), QStringLiteral("SELECT COUNT(*) FROM AlbaranesVentasCab WHERE Empresa = ?"),
        {company});
    one(QStringLiteral("lines"), QStringLiteral("SELECT COUNT(*) FROM AlbaranesVentasLin WHERE Empresa = ?"),
        {company});
    one(QStringLiteral("links"),
        QStringLiteral("SELECT Albaran FROM OTOrdenAlbaranes WHERE Empresa = ? AND Numero = ? ORDER BY Albaran"),
        {company, order});
    one(QStringLiteral("estado"),
        QStringLiteral("SELECT Estado FROM OTOrdenCab WHERE Empresa = ? AND Clase = 2 AND Numero = ?"),
        {company, order});
    one(QStringLiteral("counter9"),
        QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = ? AND Codigo = 9 AND Serie = ?"),
        {company, serie});
    one(QStringLiteral("km"),
        QStringLiteral("SELECT ID || ':' || COALESCE(Km, 0) FROM OTExpedientes WHERE Empresa = ?"
                       " ORDER BY ID"),
        {company});
    return facts;
}

void setCloseNoteState(TestDatabase &db, const QString &note, int state, int company)
{
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("UPDATE AlbaranesVentasCab SET Estado = ? WHERE Empresa = ? AND Numero = ?"),
        {state, company, note});
}

void deleteCloseNote(TestDatabase &db, const QString &note, int company)
{
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("DELETE FROM AlbaranesVentasLin WHERE Empresa = ? AND Numero = ?"), {company, note});
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("DELETE FROM AlbaranesVentasCab WHERE Empresa = ? AND Numero = ?"), {company, note});
}

void clearCloseNotes(TestDatabase &db)
{
    db.exec(QStringLiteral("DELETE FROM AlbaranesVentasLin; DELETE FROM AlbaranesVentasCab"));
}

} // namespace talvo::test
