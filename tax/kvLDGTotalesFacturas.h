#pragma once

#include <QDate>
#include <QObject>
#include <QString>

#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"

// The VAT and withholding totals of one period of the current company: the
// VAT books grouped by operation type and rates with the cash-basis
// movements of the period, the posted balances of the VAT and withholding
// accounts, the withholdings of the received book, and the VAT settlement
// row built from the two books.
namespace talvo {

struct TkvRegistroEmpresa;

class TfwConnection;
class TfwMemoryDataSet;
class TLDGSaldoSubCuenta;

// The SQL condition of a period text (a date, "a..b" or a period name) on
// Table.Field; empty when the text is empty or does not parse.
QString DateFilterCondition(const QString &periodFilter, const QString &table, const QString &field);
// "(Table.Field LIKE '472%' ESCAPE '!' OR ...)" for the non-blank items of a
// ";" list, each taken literally; empty for an empty list.
QString AccountPrefixCondition(const QString &prefixes, const QString &table, const QString &field);
// The name of an operation type of a book (0 received, 1 issued); a type
// outside the book's table is "(" + number + ")".
QString VatKindName(int book, int kind);
// The name of a withholding type 0..7; empty outside.
QString WithholdingKindName(int kind);

// The VAT totals of one book: table fields Regimen, PorcIVA, Tipo,
// TipoNombre, Contador, Base, CuotaIVA, PorcRE, CuotaRE, TotalCuotas, Total,
// Rectificativa, TipoBase.
class TLDGTotalesFacturaIVA : public QObject {
    Q_OBJECT
public:
    TfwMemoryDataSet *Table() const { return m_table; }
    int Book() const { return m_book; }
    // Refills the table; WithTotals adds the total and separator rows. The
    // table is left on its first row.
    void Calculate(const QString &periodFilter, bool withTotals);
    void DefineFields();

    // The cash-basis movements of the last calculation.
    Currency CashBase() const { return m_cashBase; }
    Currency CashQuota() const { return m_cashQuota; }
    Currency CashTotal() const { return m_cashBase + m_cashQuota; }

protected:
    TLDGTotalesFacturaIVA(QObject *owner, TfwConnection *connection, int company, int book, const QString &tableName);

private:
    TfwConnection *m_connection = nullptr;
    int m_company = 0;
    TfwMemoryDataSet *m_table = nullptr;
    int m_book = 0;
    Currency m_cashBase;
    Currency m_cashQuota;
};

class TLDGTotalesFacturaIVASoportado final : public TLDGTotalesFacturaIVA {
    Q_OBJECT
public:
    // The books of `company`.
    TLDGTotalesFacturaIVASoportado(QObject *owner, TfwConnection *connection, int company);
};

class TLDGTotalesFacturaIVARepercutido final : public TLDGTotalesFacturaIVA {
    Q_OBJECT
public:
    // The books of `company`.
    TLDGTotalesFacturaIVARepercutido(QObject *owner, TfwConnection *connection, int company);
};

// Debit, credit and balance of the posted lines of a group of accounts:
// fields Cuenta, Titulo, Contador, Debe, Haber, Saldo.
class TLDGTotalesCuentas : public QObject {
    Q_OBJECT
public:
    TfwMemoryDataSet *Table() const { return m_table; }
    void Calculate(const QString &periodFilter, bool withTotals);
    void DefineFields();

protected:
    enum class Totals : quint8 { PerThreeCharacterGroup, WholeTable };
    TLDGTotalesCuentas(QObject *owner, TfwConnection *connection, int company, const QString &tableName, int titleWidth,
        Totals totals, QString (*prefixes)(const TkvRegistroEmpresa &company));

private:
    TfwConnection *m_connection = nullptr;
    int m_company = 0;
    TfwMemoryDataSet *m_table = nullptr;
    int m_titleWidth = 30;
    Totals m_totals = Totals::WholeTable;
    QString (*m_prefixes)(const TkvRegistroEmpresa &company) = nullptr;
};

class TLDGTotalesCuentasIVA : public TLDGTotalesCuentas {
    Q_OBJECT
protected:
    using TLDGTotalesCuentas::TLDGTotalesCuentas;
};

class TLDGTotalesCuentasIVASoportado final : public TLDGTotalesCuentasIVA {
    Q_OBJECT
public:
    // The books of `company`.
    TLDGTotalesCuentasIVASoportado(QObject *owner, TfwConnection *connection, int company);
};

class TLDGTotalesCuentasIVARepercutido final : public TLDGTotalesCuentasIVA {
    Q_OBJECT
public:
    // The books of `company`.
    TLDGTotalesCuentasIVARepercutido(QObject *owner, TfwConnection *connection, int company);
};

class TLDGTotalesCuentasIRPF : public TLDGTotalesCuentas {
    Q_OBJECT
protected:
    using TLDGTotalesCuentas::TLDGTotalesCuentas;
};

class TLDGTotalesCuentasIRPFCompra final : public TLDGTotalesCuentasIRPF {
    Q_OBJECT
public:
    // The books of `company`.
    TLDGTotalesCuentasIRPFCompra(QObject *owner, TfwConnection *connection, int company);
};

// The withholdings of the received book by withholding type and account:
// fields Tipo, TipoNombre, Cuenta, Nombre, NIF, Base, ImporteIRPF, Total,
// Contador.
class TLDGTotalesFacturaIRPF : public QObject {
    Q_OBJECT
public:
    TfwMemoryDataSet *Table() const { return m_table; }
    void Calculate(const QString &periodFilter, bool withTotals);
    void DefineFields();

protected:
    TLDGTotalesFacturaIRPF(QObject *owner, TfwConnection *connection, int company, const QString &tableName);

private:
    TfwConnection *m_connection = nullptr;
    int m_company = 0;
    TfwMemoryDataSet *m_table = nullptr;
};

class TLDGTotalesFacturaIRPFCompra final : public TLDGTotalesFacturaIRPF {
    Q_OBJECT
public:
    // The books of `company`.
    TLDGTotalesFacturaIRPFCompra(QObject *owner, TfwConnection *connection, int company);
};

// ---- declaration periods

// From the first day of a month to the last day of a month.
bool IsWholeMonths(const QDate &fromDate, const QDate &toDate);

struct TDeclarationPeriod {
    int Year = 0;
    QString PeriodCode; // "01".."12" or "1T".."4T"
    QDate ToDate; // set whenever the text parses, also when not a period
};
// One whole month or calendar quarter of one year. Year and ToDate are also
// set for a whole-months span of one year that is neither (the model 349
// works on such spans); a text that does not parse gives false and zeros.
bool GetDeclarationPeriod(const QString &periodFilter, TDeclarationPeriod &period, const QDate &today = QDate());
// "1T-2024", "03-2024"; empty when the text is not a declaration period.
QString GetPeriodName(const QString &periodFilter, const QDate &today = QDate());

// ---- settlement

// The settlement of a period: memory table "LIQUIDACION_IVA", one row per
// calculation, the last one current.
class TLDGLiquidacionIVA final : public QObject {
    Q_OBJECT
public:
    // The books of `company`.
    TLDGLiquidacionIVA(QObject *owner, TfwConnection *connection, int company);

    // Shows the intra-community totals that do not match (the window passes
    // its own; none: not shown).
    TfwAsk Ask;

    TfwMemoryDataSet *Table() const { return m_table; }
    TLDGTotalesFacturaIVASoportado *Received() const { return m_received; }
    TLDGTotalesFacturaIVARepercutido *Issued() const { return m_issued; }

    // Appends a settlement row for the period; a fourth VAT or surcharge
    // rate stops (EStop) with nothing posted.
    void Calculate(const QString &periodFilter, Currency cuotaACompensar);
    // DEV - DED of the last calculation.
    Currency GetResultado() const { return m_dev - m_ded; }
    Currency Devengado() const { return m_dev; }
    Currency Deducible() const { return m_ded; }
    Currency CuotaACompensar() const { return m_cuotaACompensar; }
    // The row's amount of a field of the table.
    Currency Amount(const QString &field) const;

    // The balance (debit - credit) of `account` from the opening month to
    // the month of the period's last day, in that day's fiscal year.
    Currency GetCuotaACompensar(const QString &periodFilter, const QString &account, const QDate &today = QDate());

private:
    TfwConnection *m_connection = nullptr;
    int m_company = 0;
    TLDGTotalesFacturaIVASoportado *m_received = nullptr;
    TLDGTotalesFacturaIVARepercutido *m_issued = nullptr;
    TLDGSaldoSubCuenta *m_balance = nullptr;
    TfwMemoryDataSet *m_table = nullptr;
    Currency m_dev;
    Currency m_ded;
    Currency m_cuotaACompensar;
};

// ---- settlement entry and period close

// The four accounts of the settlement entry, stored per user.
struct TSettlementAccounts {
    QString Deudor = QStringLiteral("47000001"); // CtaHPDeudorPorIVA
    QString Acreedor = QStringLiteral("47500001"); // CtaHPAcreedorPorIVA
    QString Soportado = QStringLiteral("47200001"); // CtaHPIVASoportado
    QString Repercutido = QStringLiteral("47700001"); // CtaHPIVARepercutido
};
struct TSettlementEntryLine {
    QString Cuenta;
    QChar Side; // 'D' or 'H'
    Currency Importe;
};
// The lines of the settlement entry for accrued DEV, deductible DED and the
// carried credit B, in the order they are posted.
QList<TSettlementEntryLine> SettlementEntryLines(
    Currency dev, Currency ded, Currency carried, const TSettlementAccounts &accounts);

struct TSettlementEntryResult {
    qint16 Ejercicio = 0;
    int Numero = 0; // 0 when nothing was written
};
// Calculates the period with its carried credit (the debtor account's
// balance) and writes the entry dated `date` as a draft of `company` with the
// concept "IVA " + period name.
TSettlementEntryResult WriteSettlementEntry(TfwConnection *connection, int company, const QString &periodFilter,
    const QDate &date, const TSettlementAccounts &accounts, const QDate &today = QDate());

// The date the close proposes: the stored settlement date, or the period's
// last day when that is later.
QDate ProposedVATCloseDate(
    TfwConnection *connection, int company, const QString &periodFilter, const QDate &today = QDate());
// Stores LiquidacionIVAHastaFecha as "dd-mm-yyyy" in one transaction when it
// differs from the stored date.
void CloseVATPeriod(TfwConnection *connection, int company, const QDate &date);

} // namespace talvo
