#pragma once

#include <QObject>
#include <QString>

#include "platform/core/Currency.h"

// An account's amounts month by month in two fiscal years side by side,
// with the difference and the deviation of each month: rows "Inicial", a
// blank row, the twelve accounting months under the names of January to
// December, and (when asked) a blank row and "TOTALES". The closing month
// has no row and is not totalled.
namespace talvo {

class TfwConnection;
class TfwMemoryDataSet;

// Year A as a percentage of year B, less 100, in currency; 0 when B is 0.
Currency PercentDeviation(Currency b, Currency a);
// "Saldo " for "S", "Debe " for "D", "Haber " for "H", followed by the year.
QString MonthlyAmountCaption(QChar mode, int year);
// The month names of the rows, January first.
const QStringList &MonthNames();
// Opens "Saldos Mensuales" (TkvLDG511S) of an account for two fiscal years in
// the sign mode "S", "D" or "H", through the window opener; its key is the
// list [account, year, compareYear, mode].
void OpenMonthlyBalances(const QString &account, int year, int compareYear, QChar mode);

class TLDGSaldosMensuales final : public QObject {
    Q_OBJECT
public:
    // The balances of `company`; a null connection: one of its own.
    TLDGSaldosMensuales(QObject *owner, TfwConnection *connection, int company);

    // Mes, NombreMes, Importe1, Importe2, Diferencia, Desviacion.
    TfwMemoryDataSet *Table() const { return m_table; }

    // Modo: "S" balance (Debe - Haber), "D" debit, "H" credit.
    void Execute(const QString &cuenta, QChar modo, int ejercicioA, int ejercicioB, bool totales);

private:
    void defineStructure();
    void buildRows(bool totales);
    void loadYear(const QString &cuenta, QChar modo, int ejercicio, const char *column, bool totales);
    void computeDifferences();

    TfwConnection *m_connection = nullptr;
    int m_company = 0;
    TfwMemoryDataSet *m_table = nullptr;
};

} // namespace talvo
