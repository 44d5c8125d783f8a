#pragma once

#include <QList>
#include <QString>

namespace talvo::test {

class TestDatabase;

// Builders of the personnel rows the hr tests share: employees, schedules
// with their periods and days, holidays, terminals, punches and presence.

// An employee as the card leaves an active one: punches controlled, terminal
// number = code unless given.
struct FxEmployee {
    int company = 1;
    int code = 1;
    QString name = QStringLiteral("Ana");
    QString surname = {}; // Apellido1
    QString alias = {}; // empty: "Nombre Apellido1"
    int status = 0; // Estatus
    int terminalId = -1; // -1: the code; 0: none
    QString schedule = {}; // Horario
    QString cause = {}; // CausaInactividad
    QString since = {}; // FechaInactividad or FechaBaja by status
    QString centre = {}; // Centro
    QString contract = QStringLiteral("2020-01-01"); // FechaContrato
};
void writeEmployee(TestDatabase &db, const FxEmployee &employee);

// One day of a schedule period (RHHorariosLinDia).
struct FxScheduleDay {
    int day = 1;
    int kind = 0; // Tipo
    QString in1 = QStringLiteral("0900");
    QString out1 = QStringLiteral("1700");
    QString hours = QStringLiteral("8"); // TotalHoras
    QString in2 = {};
    QString out2 = {};
    QString pause1 = {}; // HoraEntrada3: the first pause as HHMM
};
// A schedule with one period from `from` (to `to`; empty: open) and its days.
struct FxSchedule {
    int company = 1;
    QString code = QStringLiteral("GEN");
    QString from = QStringLiteral("2026-01-01");
    QString to = {};
    QList<FxScheduleDay> days = {};
};
void writeSchedule(TestDatabase &db, const FxSchedule &schedule);
// A schedule of Monday to Friday 09:00-17:00 (8 hours) from 2026.
void writeWorkWeek(TestDatabase &db, const QString &code = QStringLiteral("GEN"));

struct FxHoliday {
    int company = 1;
    QString date = QStringLiteral("2026-01-06");
    QString centre = {};
    QString description = QStringLiteral("Reyes");
    int kind = 2; // Tipo
};
void writeHoliday(TestDatabase &db, const FxHoliday &holiday);

struct FxTerminal {
    int company = 1;
    int code = 1;
    QString address = QStringLiteral("127.0.0.1");
    QString description = {}; // empty: "Terminal " + code
    bool active = true;
};
void writeTerminal(TestDatabase &db, const FxTerminal &terminal);

struct FxPunch {
    int company = 1;
    int employee = 1;
    QString date = QStringLiteral("2026-03-02");
    QString time = QStringLiteral("0900");
    int operation = 0; // 0 entry, 1 exit
    QString workDay = {}; // FechaJornada; empty: the date
};
void writePunch(TestDatabase &db, const FxPunch &punch);

struct FxPresence {
    int company = 1;
    int employee = 1;
    QString date = QStringLiteral("2026-03-02");
    QString scheduled = QStringLiteral("8"); // HorasJornada
    QString present = QStringLiteral("8"); // HorasReales
};
void writePresence(TestDatabase &db, const FxPresence &presence);

// The employees' counter (code 0, series 0, active, step 1) from `start`.
struct FxEmployeeCounter {
    int company = 1;
    QString last = QStringLiteral("0"); // UltimoUsado
    QString start = QStringLiteral("2020-01-01");
};
void writeEmployeeCounter(TestDatabase &db, const FxEmployeeCounter &counter);

// What the punch tables hold, for the window tests that may not read
// them with SQL of their own: "Empleado Fecha Hora Operacion IDTerminal
// Modo Incidencia" per punch and "Empleado Fecha HorasReales" per presence
// day (dates as YYYY-MM-DD, hours with two decimals), in key order.
QStringList punchRows(TestDatabase &db);
QStringList presenceHoursRows(TestDatabase &db);
// "Empleado Codigo Template" per fingerprint row (Tipo 0), in key order.
QStringList fingerprintRows(TestDatabase &db);
// A terminal's password as the table keeps it.
QString storedTerminalPassword(TestDatabase &db, int code, int company = 1);

// Removes every personnel row of every company (employees with their
// companions, schedules, holidays, terminals, punches, presence, the small
// tables) and the employees' counters.
void clearPersonnel(TestDatabase &db);

} // namespace talvo::test
