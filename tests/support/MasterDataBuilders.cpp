#include "tests/support/MasterDataBuilders.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <gtest/gtest.h>

#include "tests/support/TestDatabase.h"

namespace talvo::test {

void writeCompany(TestDatabase &db, const FxMasterCompany &company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("DELETE FROM Empresa WHERE ID = ?"));
    q.addBindValue(company.id);
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
    q.prepare(QStringLiteral("INSERT INTO Empresa (ID, Nombre, NIF, Decimales, Parametros) VALUES (?, ?, ?, ?, ?)"));
    q.addBindValue(company.id);
    q.addBindValue(company.name);
    q.addBindValue(company.nif);
    q.addBindValue(company.decimals);
    q.addBindValue(
        company.parameters.isEmpty() ? QVariant() : QVariant(company.parameters.join(QStringLiteral("\r\n"))));
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
}

} // namespace talvo::test
