#pragma once

#include <QString>
#include <QStringList>

namespace talvo::test {

class TestDatabase;

// Builders and readers of the presence rows the presence reports, the
// calendar and the mass absence change work on.

// An absence reason (RHMotivosAusencia); `kind` 1 is previsible.
struct FxAbsenceReason {
    int company = 1;
    QString code = QStringLiteral("MED");
    QString description = QStringLiteral("Médico");
    int kind = 0;
};
void writeAbsenceReason(TestDatabase &db, const FxAbsenceReason &reason);

// A presence day with every hour of it.
struct FxPresenceDay {
    int company = 1;
    int employee = 1;
    QString date = QStringLiteral("2026-03-02");
    int kind = 0; // Tipo
    QString scheduled = QStringLiteral("8"); // HorasJornada
    QString present = QStringLiteral("8"); // HorasReales
    QString absent = QStringLiteral("0"); // HorasAusencia
    QString overtime = QStringLiteral("0"); // HorasExtras
    QString reason = {}; // MotivoAusencia
    QString comment = {};
};
void writePresenceDay(TestDatabase &db, const FxPresenceDay &day);

// The employee's overtime prices (RHEmpleadosConfidenciales).
struct FxOvertimePrices {
    int company = 1;
    int employee = 1;
    QString ordinary = QStringLiteral("0");
    QString workingHoliday = QStringLiteral("0");
    QString nonWorking = QStringLiteral("0");
};
void writeOvertimePrices(TestDatabase &db, const FxOvertimePrices &prices);

// Sets the schedule's entry margin (RHHorariosCab.MargenEntrada).
void setScheduleEntryMargin(TestDatabase &db, const QString &schedule, int minutes, int company = 1);

// The presence rows of company 1 as "employee|yyyy-MM-dd|Tipo|HorasJornada|
// HorasReales|HorasAusencia|HorasExtras|MotivoAusencia|Comentario", hours with
// two decimals, by employee and date.
QStringList presenceRows(TestDatabase &db);

} // namespace talvo::test
