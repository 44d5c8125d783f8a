#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace talvo::test {

class TestDatabase;

// Builders of the payroll rows the hr tests share: employees as the payroll
// reads them, payrolls with their lines, banks, and the rows read back.

// An employee with what payrolls and transfers take from it.
struct FxPayee {
    int company = 1;
    int code = 1;
    QString name = QStringLiteral("Ana");
    QString surname1 = {};
    QString surname2 = {};
    QString alias = {}; // may stay empty
    QString agencyCode = {}; // CodigoGestoria
    QString method = QStringLiteral("TRANSFER"); // FormaPago
    QString iban = QStringLiteral("ES9121000418450200051332");
    QString bic = {};
    QString address1 = QStringLiteral("Calle Mayor 1");
    QString town = QStringLiteral("Madrid");
    QString postalCode = QStringLiteral("28001");
    QString country = {}; // Pais
};
void writePayee(TestDatabase &db, const FxPayee &payee);

struct FxPayrollLine {
    int employee = 1;
    QString name = QStringLiteral("Ana");
    QString method = QStringLiteral("TRANSFER");
    QString net = QStringLiteral("1000"); // Neto
    int remittance = 0; // NumeroRemesa; 0: null
};
struct FxPayroll {
    int company = 1;
    int number = 1;
    QString date = QStringLiteral("2024-03-31");
    QString description = QStringLiteral("MARZO - 2024");
    QList<FxPayrollLine> lines = {};
};
void writePayroll(TestDatabase &db, const FxPayroll &payroll);

struct FxPayrollBank {
    int company = 1;
    QString code = QStringLiteral("B1");
    QString iban = QStringLiteral("ES7620770024003102575766");
    QString bic = QStringLiteral("CAHMESMMXXX");
    QString suffix = QStringLiteral("000");
};
void writePayrollBank(TestDatabase &db, const FxPayrollBank &bank);

// Read back, "|"-joined, null as "null".
// CodEmpleado|CodigoGestoria|Nombre|FormaPago|NumeroRemesa|Bruto|Neto per line.
QStringList payrollLineRows(TestDatabase &db, int number, int company = 1);
// Numero|Fecha (yyyy-MM-dd)|Descripcion|FechaCreada|FechaActualizada per header.
QStringList payrollRows(TestDatabase &db, int company = 1);
// Linea|CodEmpleado|Nombre|Importe|Tipo|IBAN|Pais per transfer line.
QStringList remittanceLineRows(TestDatabase &db, int number, int company = 1);
// Numero|FormaPago|NumeroNomina|Concepto|Banco|IBAN|Sufijo|FechaGeneracionArchivo per remittance.
QStringList remittanceRows(TestDatabase &db, int company = 1);
// Codigo|IBAN per bank; Codigo per payment method.
QStringList payrollBankRows(TestDatabase &db, int company = 1);
QStringList payrollMethodRows(TestDatabase &db, int company = 1);

// Makes the next inserts of payroll lines of employee `employee` fail (a
// trigger), or lets them through again.
void breakPayrollLinesOf(TestDatabase &db, int employee);
void breakRemittanceLinesOf(TestDatabase &db, int employee);
void unbreakPayrollLines(TestDatabase &db);

// Removes every payroll, remittance, HR bank and payment method.
void clearPayroll(TestDatabase &db);

} // namespace talvo::test
