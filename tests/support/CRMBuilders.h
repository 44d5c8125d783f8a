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
// "Codigo|Descripcion" of company 1's types, by code.
QStringList readCRMTypes(TestDatabase &db);
// "CodigoResultado|SiguienteActividad|IntervaloDiasSiguienteActividad" of one type of company 1, by result and next.
QStringList readCRMResults(TestDatabase &db, const QString &type);
// "Codigo|Descripcion" of company 1's media, by code.
QStringList readCRMMedia(TestDatabase &db);

} // namespace talvo::test
