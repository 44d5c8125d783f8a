/*
 * Prepares the customers, projects and stored views that finder and listing tests start from. Two
 * functions empty whole tables, while writeProject replaces a single row, so a test normally
 * clears first and then writes what it needs.
 */
#include "tests/support/CustomerListBuilders.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <gtest/gtest.h>

#include "tests/support/TestDatabase.h"

namespace talvo::test {

void clearCustomersAndProjects(TestDatabase &db)
{
    // Projects go first because they refer to customers through Cliente.
    db.exec(QStringLiteral("DELETE FROM Proyectos; DELETE FROM Clientes"));
}

void writeProject(TestDatabase &db, const FxProject &project)
{
    // A default QVariant is bound as NULL, so an empty description or name is not stored as an
    // empty text.
    const auto orNull = [](const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); };
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("DELETE FROM Proyectos WHERE Empresa = ? AND Codigo = ?"));
    q.addBindValue(project.company);
    q.addBindValue(project.code);
    // A failed delete is recorded and the insert still runs, so one cause may report two failures.
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
    q.prepare(QStringLiteral(
        "INSERT INTO Proyectos (Empresa, Codigo, Descripcion, Cliente, Nombre, Estado) VALUES (?, ?, ?, ?, ?, ?)"));
    q.addBindValue(project.company);
    q.addBindValue(project.code);
    q.addBindValue(orNull(project.description));
    q.addBindValue(project.customer == 0 ? QVariant() : QVariant(project.customer));
    q.addBindValue(orNull(project.name));
    q.addBindValue(project.state);
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
}

void forgetStoredViews(TestDatabase &db)
{
    db.exec(QStringLiteral("DELETE FROM _Modules; DELETE FROM _ModulesUser"));
}

} // namespace talvo::test
