/*
 * Seeds CRM, campaign and work-order tables in PostgreSQL and reads them back as text rows in a
 * fixed order. The writers build whole statements by filling the %n markers of a template, with
 * texts passed through sql::quotedString first, and run them on the connection of the given
 * TestDatabase. Rows belong to company 1, except that an activity takes its company from its
 * struct; the readers filter on company 1, so an activity of another company does not show up in
 * them.
 */
#include "tests/support/CRMBuilders.h"

#include "platform/sql/SqlLiteral.h"
#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

// May be called again for the same type to give it more results: the type insert then does nothing
// and keeps the description already there. The result insert has no such clause. `next` is stored
// as a code only; no type row is made for it.
void writeCRMTypeWithResult(TestDatabase &db, const QString &type, const QString &result, const QString &next, int days)
{
    // Quoted once and used as code and as description, since %1 stands twice in the template.
    const QString t = sql::quotedString(type);
    db.exec(QStringLiteral("INSERT INTO CRMTiposActividad (Empresa, Codigo, Descripcion) VALUES (1, %1, %1) "
                           "ON CONFLICT DO NOTHING")
                .arg(t));
    // The three texts go in with one call, which takes strings only; the number follows in its own
    // call and fills %4, the lowest marker left.
    db.exec(QStringLiteral("INSERT INTO CRMTiposActividadResultados (Empresa, CodigoActividad, CodigoResultado, "
                           "SiguienteActividad, IntervaloDiasSiguienteActividad) VALUES (1, %1, %2, %3, %4)")
                .arg(t, sql::quotedString(result), sql::quotedString(next))
                .arg(days));
}

// Only the empty texts sent through `text`, an invalid `finalizada` and customer 0 become NULL.
// `vendedor`, `tipo` and `inicio` are written as they come, so `inicio` must be a valid date.
int writeCRMActivity(TestDatabase &db, const FxCRMActivity &a)
{
    const auto text = [](const QString &v) { return v.isEmpty() ? QStringLiteral("NULL") : sql::quotedString(v); };
    const QString finalizada = a.finalizada.isValid()
        ? sql::quotedString(a.finalizada.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
        : QStringLiteral("NULL");
    // Each call fills the lowest markers still open, so the calls must keep the order of the
    // numbers. %7 stands twice and puts `tipo` in both Tipo and Descripcion. Customer 0 gives a
    // NULL Cliente with the name "Sin cliente"; customer 12 gives 12 and "Cliente 12".
    const QString sql
        = QStringLiteral(
            "INSERT INTO CRMActividades (Empresa, Estado, Prioridad, FechaInicio, HoraInicio, Vendedor, "
            "Tipo, Descripcion, Cliente, ClienteNombre, ContactoTelefono1, ClienteRuta, VinculoTipo, "
            "VinculoDocumento, Proyecto, Expediente, FechaFinalizada, Resultado) VALUES (%1, %2, %3, %4, %5, "
            "%6, %7, %7, %8, %9, '600000000', %10, %11, %12, %13, %14, %15, %16) RETURNING Numero")
              .arg(a.company)
              .arg(a.estado)
              .arg(a.prioridad)
              .arg(sql::quotedString(a.inicio.toString(QStringLiteral("yyyy-MM-dd"))))
              .arg(a.horaInicio)
              .arg(sql::quotedString(a.vendedor), sql::quotedString(a.tipo),
                  a.cliente == 0 ? QStringLiteral("NULL") : QString::number(a.cliente),
                  sql::quotedString(
                      a.cliente == 0 ? QStringLiteral("Sin cliente") : QStringLiteral("Cliente %1").arg(a.cliente)),
                  text(a.ruta))
              .arg(a.vinculoTipo)
              .arg(text(a.vinculoDocumento), text(a.proyecto), text(a.expediente), finalizada, text(a.resultado));
    // The single returned column is the number the database gave the row. Without a row, value(0)
    // is an empty text and the answer is 0.
    return testsupport::QueryRows(db.connection(), sql).value(0).toInt();
}

// `modified` fills both FechaCreado and FechaModificado, because %3 stands twice; a test that
// needs the two to differ must update the row itself.
void writeCampaign(TestDatabase &db, int code, const QString &description, const QDateTime &modified)
{
    testsupport::QueryRows(db.connection(),
        QStringLiteral("INSERT INTO CampanyasCab (Empresa, Codigo, Descripcion, FechaCreado, FechaModificado, "
                       "Operador) VALUES (1, %1, %2, %3, %3, 1) RETURNING Codigo")
            .arg(code)
            .arg(sql::quotedString(description), sql::quotedString(modified.toString(Qt::ISODate))));
}

// Does not set Vendedor, which readCampaignMembers nevertheless reads, and does not write the
// campaign header; that is writeCampaign's part.
void writeCampaignMember(TestDatabase &db, const FxCampaignMember &m)
{
    const auto text = [](const QString &v) { return v.isEmpty() ? QStringLiteral("NULL") : sql::quotedString(v); };
    testsupport::QueryRows(db.connection(),
        QStringLiteral("INSERT INTO CampanyasLin (Empresa, Codigo, Cliente, Nombre, Poblacion, EMail1, EMail2, "
                       "Comentario, FechaModificado, Operador) VALUES (1, %1, %2, %3, %4, %5, %6, %7, %8, 1) "
                       "RETURNING Cliente")
            .arg(m.campaign)
            .arg(m.cliente)
            .arg(text(m.nombre), text(m.poblacion), text(m.email1), text(m.email2), text(m.comentario),
                sql::quotedString(m.modified.toString(Qt::ISODate))));
}

// `customer` is written as the number it is: 0 stays 0 here, while writeCRMActivity turns it into
// NULL.
void writeWorkOrderFile(TestDatabase &db, const QString &id, int customer, int estatus)
{
    testsupport::QueryRows(db.connection(),
        QStringLiteral("INSERT INTO OTExpedientes (Empresa, ID, Cliente, Estatus) VALUES (1, %1, %2, %3) RETURNING ID")
            .arg(sql::quotedString(id))
            .arg(customer)
            .arg(estatus));
}

void writeWorkOrder(TestDatabase &db, int clase, const QString &numero, int customer)
{
    testsupport::QueryRows(db.connection(),
        QStringLiteral("INSERT INTO OTOrdenCab (Empresa, Clase, Numero, VenCliente) VALUES (1, %1, %2, %3) "
                       "RETURNING Numero")
            .arg(clase)
            .arg(sql::quotedString(numero))
            .arg(customer));
}

// The stamp is cut to the minute, so a change within the same minute does not show: 10:00:05 and
// 10:00:40 both read as 10:00.
QStringList readCampaigns(TestDatabase &db)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Codigo, to_char(FechaModificado, 'YYYY-MM-DD HH24:MI') FROM CampanyasCab WHERE "
                       "Empresa = 1 ORDER BY Codigo"));
}

QStringList readCampaignMembers(TestDatabase &db)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Codigo, Cliente, COALESCE(Nombre, ''), COALESCE(EMail1, ''), COALESCE(Vendedor, '') "
                       "FROM CampanyasLin WHERE Empresa = 1 ORDER BY Codigo, Cliente"));
}

// Cliente, VinculoTipo and the two links to other activities are cast to text first, because
// COALESCE needs one type for both arguments and an empty text is no number.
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

// Ordering by SiguienteActividad as well keeps the rows stable when one result leads to several
// next activities.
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
