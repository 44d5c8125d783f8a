#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

// Cash desks, their payment methods, operations and users, movements with
// their payment lines and counts, as the cash windows' tests need them, and
// what those windows wrote, read back as text rows of company 1.
namespace talvo::test {

class TestDatabase;

struct FxCashDesk {
    QString code = QStringLiteral("C1");
    QString account = QStringLiteral("57000001"); // CuentaCaja
    QString differences = QStringLiteral("57000002"); // CuentaDiferencias
    int post = 1; // Contabilizar
};
void writeCashDesk(TestDatabase &db, const FxCashDesk &desk);
// One method of CajasFormasPago (an empty account is NULL).
void writeCashMethod(TestDatabase &db, const QString &code, int tipo, const QString &account = QString());
// One operation of CajasOperaciones (an empty account is NULL).
void writeCashOperation(
    TestDatabase &db, const QString &code, const QString &description, int operacion, const QString &account);
// Lists `user` as allowed to operate `desk`.
void writeCashDeskUser(TestDatabase &db, const QString &desk, int user);

struct FxCashMovementLine {
    QString method = QStringLiteral("EFECTIVO");
    int sign = 0; // TipoOperacion
    QString amount = QStringLiteral("0");
    QString account = QStringLiteral("57000001"); // empty: NULL
};
struct FxCashMovement {
    QString numero = {};
    QString desk = QStringLiteral("C1");
    int kind = 2; // TipoMovimiento
    int state = 1; // Estado
    QString count = {}; // NumeroCierre; empty: NULL
    int sign = 0; // TipoOperacion
    QString description = {}; // DescripcionOperacion
    QString deskAccount = QStringLiteral("57000001"); // CuentaCaja
    QString carriedBalance = {}; // SaldoArqueo; empty: NULL
    QDateTime at = {}; // Fecha and Hora; invalid: now
    std::vector<FxCashMovementLine> lines = {};
};
void writeCashMovement(TestDatabase &db, const FxCashMovement &movement);

struct FxCashCount {
    QString numero = {};
    QString desk = QStringLiteral("C1");
    int state = 1; // Estado
    QString method = QStringLiteral("EFECTIVO");
    QString balance = QStringLiteral("0"); // SaldoFinal
    QDateTime at = {}; // Fecha and Hora; invalid: now
};
void writeCashCount(TestDatabase &db, const FxCashCount &count);
// One counted line of a count: `quantity` euro pieces of `value`.
void writeCashCountLine(TestDatabase &db, const QString &numero, const QString &value, int quantity);

// "Numero|TipoMovimiento|Estado|Caja|NumeroCierre|DescripcionOperacion|AsientoNumero" by Numero.
QStringList cashMovementRows(TestDatabase &db);
// "Numero|FormaPago|TipoOperacion|Importe|Cuenta" by Numero and FormaPago.
QStringList cashLineRows(TestDatabase &db);
// "Numero|Caja|Estado|FormaPago|SaldoInicial|SaldoFinal|SaldoDiferencia|AsientoNumero" by Numero.
QStringList cashCountRows(TestDatabase &db);
// "Codigo|Valor|Cant|Importe" of a count's lines by Valor.
QStringList cashCountLineRows(TestDatabase &db, const QString &numero);
// The last number used of a cash counter (48 movements, 49 counts); "<none>"
// without one.
QString cashCounterLastUsed(TestDatabase &db, int code);

} // namespace talvo::test
