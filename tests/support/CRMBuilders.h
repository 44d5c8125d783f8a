#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// CRM rows as the activity windows' tests need them, and the activities
// those windows wrote, read back as text rows.
namespace talvo::test {

class TestDatabase;

// One activity as the lists and the calendar read it.
struct FxCRMActivity {
    int company = 1;
    QString vendedor = QStringLiteral("V1");
    QString tipo = QStringLiteral("OFERTAR");
    int estado = 0;
    int prioridad = 1;
    QDate inicio = QDate::currentDate();
    int horaInicio = 1000;
    int cliente = 0; // 0: none
    QString ruta = {}; // ClienteRuta; empty: NULL
    int vinculoTipo = 0;
    QString vinculoDocumento = {};
    QString proyecto = {};
    QString expediente = {};
    QDateTime finalizada = {}; // FechaFinalizada; invalid: NULL
    QString resultado = {}; // empty: NULL
};
// Writes it and answers its Numero.
int writeCRMActivity(TestDatabase &db, const FxCRMActivity &activity);

// A campaign header of company 1, stamped at `modified`.
void writeCampaign(TestDatabase &db, int code, const QString &description,
    const QDateTime &modified = QDateTime(QDate(2024, 1, 2), QTime(10, 0)));
// One member of a campaign; empty texts are NULL.
struct FxCampaignMember {
    int campaign = 1;
    int cliente = 1;
    QString nombre = {};
    QString poblacion = {};
    QString email1 = {};
    QString email2 = {};
    QString comentario = {};
    QDateTime modified = QDateTime(QDate(2024, 1, 2), QTime(10, 0));
};
void writeCampaignMember(TestDatabase &db, const FxCampaignMember &member);
// "Codigo|FechaModificado" of company 1's campaigns, by code.
QStringList readCampaigns(TestDatabase &db);
// "Codigo|Cliente|Nombre|EMail1|Vendedor" of company 1's members, by campaign and customer.
QStringList readCampaignMembers(TestDatabase &db);

// A work-order file (vehicle or machine) of company 1's customer.
void writeWorkOrderFile(TestDatabase &db, const QString &id, int customer, int estatus = 0);
// A work order's header of company 1 (Clase 0 appointment, 1 estimate, 2 order).
void writeWorkOrder(TestDatabase &db, int clase, const QString &numero, int customer);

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
