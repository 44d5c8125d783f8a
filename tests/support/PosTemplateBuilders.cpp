/*
 * Writes and reads back touch-button template rows on the test database's connection. Every
 * statement passes through run, which reports an SQL error as a test failure but lets the test go
 * on; the readers reach it through rows, which flattens results into texts. The group and button
 * writers insert their own table's rows alone, so a parent template or group is the caller's job.
 */
#include "tests/support/PosTemplateBuilders.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <gtest/gtest.h>

#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

void run(QSqlQuery &q)
{
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
}

// `select` must hold exactly one placeholder, for the company. After a failed query next() finds
// nothing, so the list is empty.
QStringList rows(TestDatabase &db, const QString &select, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(select);
    q.addBindValue(company);
    run(q);
    QStringList out;
    while (q.next()) {
        QStringList values;
        // The column count comes from the result, so one helper serves selects of two, three and
        // seven columns. A NULL cell becomes an empty text.
        for (int i = 0; i < q.record().count(); ++i)
            values << q.value(i).toString();
        out << values.join(u'|');
    }
    return out;
}

} // namespace

void clearPosTemplates(TestDatabase &db, int company)
{
    QSqlQuery q(db.connection());
    // Goes from buttons to groups to templates, so no step leaves a row whose parent is already
    // gone.
    for (const char *table : {"TPVPlantillasGruposAcciones", "TPVPlantillasGrupos", "TPVPlantillas"}) {
        // A table name can't be a bound value, so it goes into the text, from the fixed list
        // above.
        q.prepare(QStringLiteral("DELETE FROM %1 WHERE Empresa = ?").arg(QLatin1String(table)));
        q.addBindValue(company);
        run(q);
    }
}

void writePosTemplateGroups(TestDatabase &db, const QString &templateCode, const QList<int> &positions, int company)
{
    QSqlQuery q(db.connection());
    for (int position : positions) {
        // Positions {1, 3} give "Grupo 1" and "Grupo 3"; an empty list writes nothing.
        q.prepare(QStringLiteral(
            "INSERT INTO TPVPlantillasGrupos (Empresa, CodPlantilla, Posicion, DescripcionGrupo) VALUES (?, ?, ?, ?)"));
        q.addBindValue(company);
        q.addBindValue(templateCode);
        q.addBindValue(position);
        q.addBindValue(QStringLiteral("Grupo %1").arg(position));
        run(q);
    }
}

void writePosTemplateButtons(TestDatabase &db, const QString &templateCode, int group, const QList<int> &positions,
    const QString &product, int company)
{
    QSqlQuery q(db.connection());
    for (int position : positions) {
        // Tipo, Accion and Unidades are fixed at 0, 0 and 1; posTemplateButtons returns them as
        // its last three cells, Unidades first.
        q.prepare(QStringLiteral("INSERT INTO TPVPlantillasGruposAcciones (Empresa, CodPlantilla, PosicionGrupo, "
                                 "Posicion, Tipo, Accion, CodProducto, Unidades) VALUES (?, ?, ?, ?, 0, 0, ?, 1)"));
        q.addBindValue(company);
        q.addBindValue(templateCode);
        q.addBindValue(group);
        q.addBindValue(position);
        q.addBindValue(product);
        run(q);
    }
}

QStringList posTemplates(TestDatabase &db, int company)
{
    return rows(db,
        QStringLiteral("SELECT CodPlantilla, Descripcion FROM TPVPlantillas WHERE Empresa = ? ORDER BY CodPlantilla"),
        company);
}

QStringList posTemplateGroups(TestDatabase &db, int company)
{
    return rows(db,
        QStringLiteral("SELECT CodPlantilla, Posicion, DescripcionGrupo FROM TPVPlantillasGrupos WHERE Empresa = ? "
                       "ORDER BY CodPlantilla, Posicion"),
        company);
}

QStringList posTemplateButtons(TestDatabase &db, int company)
{
    return rows(db,
        QStringLiteral("SELECT CodPlantilla, PosicionGrupo, Posicion, CodProducto, Unidades, Tipo, Accion "
                       "FROM TPVPlantillasGruposAcciones WHERE Empresa = ? ORDER BY CodPlantilla, PosicionGrupo, "
                       "Posicion"),
        company);
}

void setProductAlias(TestDatabase &db, const QString &product, const QString &alias, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("UPDATE Productos SET Alias = ? WHERE Empresa = ? AND Codigo = ?"));
    // A null text stores NULL, while an empty but non-null one stores ''. A code that matches no
    // product updates nothing and reports no failure.
    q.addBindValue(alias.isNull() ? QVariant() : QVariant(alias));
    q.addBindValue(company);
    q.addBindValue(product);
    run(q);
}

} // namespace talvo::test
