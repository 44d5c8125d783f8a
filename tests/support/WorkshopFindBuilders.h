#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace talvo::test {

class TestDatabase;

// What the workshop's find screens, listing and punch queries read beyond
// WorkshopBuilders' rows: columns of a written header, line or punch set
// afterwards (names checked as identifiers, values bound), task types, and
// the documents' keys to tell that a search changed nothing.

void setWorkOrderColumns(
    const QSqlDatabase &db, int clase, const QString &number, const QVariantMap &columns, int company = 1);
void setWorkOrderColumns(
    TestDatabase &db, int clase, const QString &number, const QVariantMap &columns, int company = 1);
void setWorkOrderLineColumns(const QSqlDatabase &db, int clase, const QString &number, int kind, int line,
    const QVariantMap &columns, int company = 1);
void setWorkOrderLineColumns(TestDatabase &db, int clase, const QString &number, int kind, int line,
    const QVariantMap &columns, int company = 1);
// Columns of a customer (Clientes) or a vehicle or machine file
// (OTExpedientes) written before.
void setWorkshopCustomerColumns(TestDatabase &db, int code, const QVariantMap &columns, int company = 1);
void setWorkshopFileColumns(TestDatabase &db, const QString &id, const QVariantMap &columns, int company = 1);
void setWorkshopPunchColumns(
    TestDatabase &db, int employee, const QString &start, const QVariantMap &columns, int company = 1);
void writeWorkshopTaskType(TestDatabase &db, const QString &code, const QString &description, int company = 1);
// "clase number" of every document of the company, sorted.
QStringList readWorkOrderKeys(TestDatabase &db, int company = 1);

} // namespace talvo::test
