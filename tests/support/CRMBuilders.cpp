#include "tests/support/CRMBuilders.h"

#include "platform/sql/SqlLiteral.h"
#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

void writeCRMTypeWithResult(TestDatabase &db, const QString &type, const QString &result, const QString &next, int days)
{
    const QString t = sql::quotedString(type);
    db.exec(QStringLiteral("INSERT INTO CRMTiposActividad (Empresa, Codigo, Descripcion) VALUES (1, %1, %1) "
                           "ON CONFLICT DO NOTHING")
                .arg(t));
    db.exec(QStringLiteral("INSERT INTO CRMTiposActividadResultados (Empresa, CodigoActividad, CodigoResultado, "
                           "SiguienteActividad, IntervaloDiasSiguienteActividad) VALUES (1, %1, %2, %3, %4)")
                .arg(t, sql::quotedString(result), sql::quotedString(next))
                .arg(days));
}

QStringList readCRMActivities(TestDatabase &db)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral(
            "SELECT Estado, Tipo, COALESCE(Cliente::text, ''), ClienteNombre, COALESCE(VinculoTipo::text, ''), "
            "COALESCE(VinculoDocumento, ''), COALESCE(NumActividadAnterior::text, ''), "
            "COALESCE(NumProximaActividad::text, '') FROM CRMActividades WHERE Empresa = 1 ORDER BY Numero"));
}

QStringList readCRMTypes(TestDatabase &db)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Codigo, Descripcion FROM CRMTiposActividad WHERE Empresa = 1 ORDER BY Codigo"));
}

QStringList readCRMResults(TestDatabase &db, const QString &type)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT CodigoResultado, SiguienteActividad, IntervaloDiasSiguienteActividad FROM "
                       "CRMTiposActividadResultados WHERE Empresa = 1 AND CodigoActividad = %1 ORDER BY "
                       "CodigoResultado, SiguienteActividad")
            .arg(sql::quotedString(type)));
}

QStringList readCRMMedia(TestDatabase &db)
{
    return testsupport::QueryRows(
        db.connection(), QStringLiteral("SELECT Codigo, Descripcion FROM CRMMedios WHERE Empresa = 1 ORDER BY Codigo"));
}

} // namespace talvo::test
