#pragma once

#include <QString>
#include <QStringList>

// CRM rows as the activity windows' tests need them, and the activities
// those windows wrote, read back as text rows.
namespace talvo::test {

class TestDatabase;

// An activity type with one result leading to `next` after `days`.
void writeCRMTypeWithResult(
    TestDatabase &db, const QString &type, const QString &result, const QString &next, int days);
// The activities of company 1 by number: "Estado|Tipo|Cliente|ClienteNombre|VinculoTipo|VinculoDocumento|
// NumActividadAnterior|NumProximaActividad" (NULL as empty).
QStringList readCRMActivities(TestDatabase &db);

} // namespace talvo::test
