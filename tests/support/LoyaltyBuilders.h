#pragma once

#include <QString>
#include <QStringList>

namespace talvo::test {

class TestDatabase;

// Builders of the loyalty-card rows.

struct FxCardType {
    int company = 1;
    QString code = QStringLiteral("ORO");
    QString description = QStringLiteral("Tarjeta Oro");
    QString atr = QStringLiteral("3b02"); // lower-case hexadecimal
    QString codCliente = QStringLiteral("01");
    QString codAplicacion = QStringLiteral("0203");
    bool serialRequired = false; // NumeroSerie
};
void writeCardType(TestDatabase &db, const FxCardType &type);

struct FxCardOperation {
    int company = 1;
    QString type = QStringLiteral("ORO");
    QString code = QStringLiteral("COMPRA");
    QString description = QStringLiteral("Compra en tienda");
    int status = 0; // Estatus
    int unit = 1; // Unidad: 0 Movimiento, 1 Puntos, 2 Importe
    QString quantity = QStringLiteral("10");
};
void writeCardOperation(TestDatabase &db, const FxCardOperation &operation);

struct FxCard {
    int company = 1;
    QString type = QStringLiteral("ORO");
    QString number = QStringLiteral("0A0B0C");
    int customer = 1;
    int status = 0;
    bool blocked = false;
    int serial = 0; // 0: NULL
};
void writeCard(TestDatabase &db, const FxCard &card);

struct FxCardMovement {
    int company = 1;
    QString type = QStringLiteral("ORO");
    QString number = QStringLiteral("0A0B0C");
    QString at = QStringLiteral("2026-03-02 10:00:00");
    QString operation = QStringLiteral("COMPRA");
    int kind = 0; // TipoMovimiento: 0 Cargo, 1 Abono
    int unit = 1;
    QString quantity = QStringLiteral("10");
};
void writeCardMovement(TestDatabase &db, const FxCardMovement &movement);

// Empties the four tables (and the audit log).
void clearLoyalty(TestDatabase &db);
// "Numero|CodigoCliente|Estatus|Comentario" of every card of a type, by number.
QStringList cardRows(TestDatabase &db, const QString &type);
// The stored PIN columns of a type: "PIN_Nueva|PIN".
QString cardTypePins(TestDatabase &db, const QString &type);
// Every audit comment of the loyalty tables.
QStringList loyaltyAuditComments(TestDatabase &db);
// How many movements a card has.
int cardMovementCount(TestDatabase &db, const QString &type, const QString &number);

} // namespace talvo::test
