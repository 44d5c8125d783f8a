#pragma once

#include <QString>
#include <QStringList>

namespace talvo::test {

class TestDatabase;

// The punches of the workshop and the factory as the clocks and the punch
// card write them, and what they read of task types and production orders.

// Whether a task type asks for an order (PedirOT 1) or refuses one (0).
void setWorkshopTaskTypeAsksOrder(TestDatabase &db, const QString &code, int pedirOT, int company = 1);

struct FxPunchProductionOrder {
    QString number = QStringLiteral("OP1");
    int state = 1; // Estado: 0 planned, 1 launched, 2 closed
    QString kitDescription = QStringLiteral("Mesa"); // DescripcionConjunto
    QString description = {};
    QString comment = {}; // Comentario
    QString project = {}; // Proyecto
    QString taskType = {}; // TipoTareaMarcaje
};
void writePunchProductionOrder(TestDatabase &db, const FxPunchProductionOrder &order, int company = 1);

// Every punch of the company by operator and start:
// "Operario|FechaInicio|FechaFin|OT|OP|Proyecto|Tarea|TipoTarea|DescripcionTarea|Operacion|TipoOperacion|Horas|Modo"
// (times "yyyy-MM-dd HH:mm:ss", hours with four decimals).
QStringList readWorkshopPunches(TestDatabase &db, int company = 1);
// A punch of `employee` started `startHoursAgo` hours before the server's
// time, lasting `hours` (negative: still open).
void writeWorkshopPunchAgo(TestDatabase &db, int employee, double startHoursAgo, double hours, int company = 1);

} // namespace talvo::test
