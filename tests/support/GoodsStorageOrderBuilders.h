#pragma once

#include <QString>
#include <QStringList>

namespace talvo::test {

class TestDatabase;
struct FxStorageOrder;

// Builders and readers of the rows around a production order on stored
// goods that the order tests share: the figures the close checks, what an
// order leaves, the sales delivery note it was invoiced into.

// The order's figures as the close reads them (PesoNeto, Horas, tolerances).
struct FxStorageOrderFigures {
    double net = 1000;
    double hours = 5;
    double toleranceMin = 0;
    double toleranceMax = 100;
    QString note = {}; // Albaran; empty: NULL
};
void setStorageOrderFigures(TestDatabase &db, const QString &number, const FxStorageOrderFigures &figures);
// The stored order "Estado|Resultado|PorcMerma|Albaran|Partida|PesoNeto|Horas", empty when missing.
QString storageOrderRow(TestDatabase &db, const QString &number);
// The rows the order leaves: "inputs results hours products movements".
QString storageOrderLeftovers(TestDatabase &db, const QString &number);
// The hour columns of the order's header "Horas|FechaInicio|FechaFin" (dates as yyyy-mm-dd).
QString storageOrderHourColumns(TestDatabase &db, const QString &number);

// The special change of an order "Estado|LibreEntero1|Comentario", the
// operator only when LibreFecha1 is set.
QString storageOrderSpecialChange(TestDatabase &db, const QString &number);

// A sales delivery note of company 1 in the state given.
void writeSalesNoteInState(TestDatabase &db, const QString &number, int state);

} // namespace talvo::test
