#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"

// The small query objects through which accounting screens and processes
// ask the database one precise question or run one set-based change of the
// chart. Each prepares its statement once and runs it again with new
// parameter values, so callers that ask inside loops rebuild no SQL.
//
// Every object works on the connection given at creation or, without one,
// on the thread's shared read connection. The company of the statements is
// the one the object is made with unless an operation takes one.
namespace talvo {

class IAccountExchangeProgress;
class TfwConnection;
class TfwQuery;

// What every query object holds: its connection and its one statement.
class TLDGQueryObject : public QObject {
    Q_OBJECT
public:
    TfwConnection *Connection() const { return m_connection; }
    TfwQuery *Query() const { return m_query; }
    // The company of the statements that name none: from now on `company`.
    void SetCompany(int company) { m_company = company; }

protected:
    // `company`: that of the statements that name none (0 for an object
    // whose operations take theirs).
    TLDGQueryObject(QObject *owner, TfwConnection *connection, int company, const QString &sql);
    // Sets PARAM_EMPRESA (when the statement has it) to the object's company.
    void SetCompanyParam();
    // Requeries when open (reopening when that fails), else opens.
    void Run();
    // The first column of the first row; null when none or NULL.
    QVariant FirstValue() const;

    TfwConnection *m_connection = nullptr;
    TfwQuery *m_query = nullptr;
    int m_company = 0;
};

// The fiscal year of the company that holds a date.
class TLDGBuscarEjercicio final : public TLDGQueryObject {
    Q_OBJECT
public:
    TLDGBuscarEjercicio(QObject *owner, TfwConnection *connection, int company);
    // 0 when no year holds it; with raiseIfNone a stop saying where to add one.
    qint16 Execute(bool raiseIfNone, const QDate &fecha);
};

// A debit and a credit total; Saldo = Debe - Haber (a debit balance is
// positive).
struct TDebeHaber {
    Currency Debe;
    Currency Haber;
};

// ---- the chart of accounts

// Whether an account exists, with its title. A blank code: false at once.
class TLDGExisteCuenta final : public TLDGQueryObject {
    Q_OBJECT
public:
    TLDGExisteCuenta(QObject *owner, TfwConnection *connection, int company);
    bool Execute(const QString &cuenta, QString &titulo);
};

// The display name of an account; empty when absent or blank.
class TLDGGetNombreCuenta final : public TLDGQueryObject {
    Q_OBJECT
public:
    TLDGGetNombreCuenta(QObject *owner, TfwConnection *connection, int company);
    void Execute(const QString &cuenta, QString &nombre);
};

// The next free code under an account: under the parent of sub-accounts the
// first number after the highest existing one (the last ten numbers of the
// range left out), under other levels the highest code one digit longer
// plus one. A sub-account is searched under its parent.
class TLDGBuscarCuentaLibreSiguiente final : public TLDGQueryObject {
    Q_OBJECT
public:
    TLDGBuscarCuentaLibreSiguiente(QObject *owner, TfwConnection *connection, int company);
    void Execute(const QString &cuenta, QString &libre);
};

// The next existing code in code order; empty when none.
class TLDGBuscarCuentaSiguiente final : public TLDGQueryObject {
    Q_OBJECT
public:
    TLDGBuscarCuentaSiguiente(QObject *owner, TfwConnection *connection, int company);
    void Execute(const QString &cuenta, QString &siguiente);
};

// Every group account (Cuenta, Titulo) of the company.
class TLDGGruposContables final : public TLDGQueryObject {
    Q_OBJECT
public:
    TLDGGruposContables(QObject *owner, TfwConnection *connection, int company);
    TfwQuery *Open();
};

// Whether the account exists; bloqueada when its lock date is set and not
// before `fecha`.
class TLDGVerificarCuenta final : public TLDGQueryObject {
    Q_OBJECT
public:
    TLDGVerificarCuenta(QObject *owner, TfwConnection *connection, int company);
    bool Execute(const QString &cuenta, bool &bloqueada, const QDate &fecha);
};

// The pending amount of the account's uncancelled bills.
class TLDGSaldoCartera final : public TLDGQueryObject {
    Q_OBJECT
public:
    TLDGSaldoCartera(QObject *owner, TfwConnection *connection, int company);
    Currency Execute(const QString &cuenta);
};

// Deletes every account of the company whose code has `longitud`
// characters. No transaction of its own.
class TLDGBorrarCuentasNivel final : public TLDGQueryObject {
    Q_OBJECT
public:
    explicit TLDGBorrarCuentasNivel(QObject *owner, TfwConnection *connection = nullptr);
    void Execute(quint8 longitud, int empresa);
};

// Creates the group accounts of company `empresa` that its sub-accounts
// need and that are missing. No transaction of its own.
class TLDGRegenerarCuentasNivelMayor final : public TLDGQueryObject {
    Q_OBJECT
public:
    explicit TLDGRegenerarCuentasNivelMayor(QObject *owner, TfwConnection *connection = nullptr);
    void Execute(int empresa);
};

// Lengthens every sub-account of a company from longitudActual to
// longitudNueva digits (8 to 12): zeros go after the fourth character and
// every reference follows. All of it or nothing, at a transaction level of
// its own (nested in the caller's).
class TLDGAmpliarLongSubcuentas final : public TLDGQueryObject {
    Q_OBJECT
public:
    explicit TLDGAmpliarLongSubcuentas(QObject *owner, TfwConnection *connection = nullptr);
    bool Execute(
        int empresa, quint16 longitudActual, quint16 longitudNueva, IAccountExchangeProgress *progress = nullptr);
    // The code `old` lengthened by `zeros` digits.
    static QString LengthenedCode(const QString &old, int zeros);
};

// Switches analytic accounting on: asks for the default centre through
// `askText` (creating it when missing; nothing is done when cancelled) and
// gives it to every journal line without centre of an account of the
// one-digit groups of the ";" list.
class TLDGActivarAnalitica final : public TLDGQueryObject {
    Q_OBJECT
public:
    TLDGActivarAnalitica(QObject *owner, TfwConnection *connection, int company);
    void Execute(const QString &grupos, const TfwAskText &askText);
};

// ---- fiscal years and entries

class TLDGBuscarUltimoEjercicioCreado final : public TLDGQueryObject {
    Q_OBJECT
public:
    TLDGBuscarUltimoEjercicioCreado(QObject *owner, TfwConnection *connection, int company);
    qint16 Execute();
};

// The lowest open fiscal year; 0 when none.
class TLDGBuscarPrimerEjercicioActivo final : public TLDGQueryObject {
    Q_OBJECT
public:
    TLDGBuscarPrimerEjercicioActivo(QObject *owner, TfwConnection *connection, int company);
    qint16 Execute();
};

class TLDGBuscarUltimoNumeroAsiento final : public TLDGQueryObject {
    Q_OBJECT
public:
    TLDGBuscarUltimoNumeroAsiento(QObject *owner, TfwConnection *connection, int company);
    int Execute(qint16 ejercicio);
};

// Prepared for the accounting importers, which set its parameters and run it.
class TLDGBuscarUltimoNumeroRegistroFactura final : public TLDGQueryObject {
    Q_OBJECT
public:
    explicit TLDGBuscarUltimoNumeroRegistroFactura(QObject *owner, TfwConnection *connection = nullptr);
};

class TLDGBuscarUltimaLineaAsiento final : public TLDGQueryObject {
    Q_OBJECT
public:
    TLDGBuscarUltimaLineaAsiento(QObject *owner, TfwConnection *connection, int company);
    int Execute(qint16 ejercicio, int numero);
};

// The debit and credit totals of one entry.
class TLDGTotalesAsiento final : public TLDGQueryObject {
    Q_OBJECT
public:
    TLDGTotalesAsiento(QObject *owner, TfwConnection *connection, int company);
    void Execute(qint16 ejercicio, int numero, TDebeHaber &totales);
};

// The entries of a year.
class TLDGContarAsientos final : public TLDGQueryObject {
    Q_OBJECT
public:
    TLDGContarAsientos(QObject *owner, TfwConnection *connection, int company);
    int Execute(qint16 ejercicio);
};

// The entries of a year still in the draft.
class TLDGContarAsientosEnElBorradorEjercicio final : public TLDGQueryObject {
    Q_OBJECT
public:
    TLDGContarAsientosEnElBorradorEjercicio(QObject *owner, TfwConnection *connection, int company);
    int Execute(qint16 ejercicio);
};

// The draft entries of the company, every year.
class TLDGContarAsientosEnElBorrador final : public TLDGQueryObject {
    Q_OBJECT
public:
    TLDGContarAsientosEnElBorrador(QObject *owner, TfwConnection *connection, int company);
    int Execute();
};

// Draft lines that carry an invoice number. Execute asks through the
// window's `ask`, while there are any, to pass them to the journal through
// the draft diagnosis window; a No leaves the caller silently (EAbort).
class TLDGVerificarAsientosEnElBorradorConRegistroFactura final : public TLDGQueryObject {
    Q_OBJECT
public:
    TLDGVerificarAsientosEnElBorradorConRegistroFactura(QObject *owner, TfwConnection *connection, int company);
    int Count();
    void Execute(const TfwAsk &ask);
};

// The numbers of the opening (Tipo 0) or closing (Tipo 2) entries of a year.
class TLDGListaAsientosDeApertura : public TLDGQueryObject {
    Q_OBJECT
public:
    TLDGListaAsientosDeApertura(QObject *owner, TfwConnection *connection, int company);
    // Clears the list and fills it; true when there was one at least.
    bool Execute(qint16 ejercicio, QStringList &list);

protected:
    TLDGListaAsientosDeApertura(QObject *owner, TfwConnection *connection, int company, int tipo);
};

class TLDGListaAsientosDeCierre final : public TLDGListaAsientosDeApertura {
    Q_OBJECT
public:
    TLDGListaAsientosDeCierre(QObject *owner, TfwConnection *connection, int company);
};

// The lines of an entry whose invoice number is set (a 0 counts).
class TLDGBuscarLineasVinculadasAFacturas final : public TLDGQueryObject {
    Q_OBJECT
public:
    TLDGBuscarLineasVinculadasAFacturas(QObject *owner, TfwConnection *connection, int company);
    int Execute(qint16 ejercicio, int numero);
};

// The journal balances of a year per account of the levels `niveles` (at
// least one of 1 to 6) beginning with `prefijo`: Cuenta, DEBE, HABER, SALDO
// (and Centro after Cuenta, per centre), in the open query.
class TLDGListaSaldoActualSubcuentas : public TLDGQueryObject {
    Q_OBJECT
public:
    TLDGListaSaldoActualSubcuentas(QObject *owner, TfwConnection *connection, int company);
    TfwQuery *Open(qint16 ejercicio, const QString &niveles, const QString &prefijo);

protected:
    TLDGListaSaldoActualSubcuentas(QObject *owner, TfwConnection *connection, int company, bool perCentre);

private:
    bool m_perCentre = false;
};

class TLDGListaSaldoActualSubcuentasCentros final : public TLDGListaSaldoActualSubcuentas {
    Q_OBJECT
public:
    TLDGListaSaldoActualSubcuentasCentros(QObject *owner, TfwConnection *connection, int company);
};

// ---- balances

// Rebuilds LDGSubcuentasSaldos and its levels LDGCuentasSaldosNiveles and
// re-creates LDGCuentasSaldos on `connection`, in one transaction (nested
// in the caller's when there is one) with no time-out: readers see the old
// rows or the new ones.
void RegenerateLedgerBalanceViews(TfwConnection &connection);

// The current balance of one sub-account: its journal lines (drafts left
// out) of every open fiscal year and every month.
class TLDGSaldoActualSubCuenta final : public TLDGQueryObject {
    Q_OBJECT
public:
    explicit TLDGSaldoActualSubCuenta(QObject *owner, TfwConnection *connection = nullptr);
    void Execute(int empresa, const QString &cuenta, TDebeHaber &totales);
};

// The balance of one sub-account over accounting months desdeMes to
// hastaMes of a fiscal year (journal lines only).
class TLDGSaldoSubCuenta final : public TLDGQueryObject {
    Q_OBJECT
public:
    explicit TLDGSaldoSubCuenta(QObject *owner, TfwConnection *connection = nullptr);
    void Execute(
        int empresa, const QString &cuenta, quint16 ejercicio, quint16 desdeMes, quint16 hastaMes, TDebeHaber &totales);
};

// The current balances of many accounts, loaded in one statement and
// answered from memory.
class TLDGSaldoActualCuentas final : public QObject {
    Q_OBJECT
public:
    explicit TLDGSaldoActualCuentas(QObject *owner, TfwConnection *connection = nullptr);

    // The accounts of `niveles` (a ";" list of levels, none: every code)
    // whose code matches the filter text `filtroCuenta` (a text the filter
    // parser refuses filters nothing); positioned on the first.
    void Load(qint16 empresa, const QString &niveles, const QString &filtroCuenta);
    void Unload();
    // Positions on the exact code; false (and zero totals) when absent.
    bool Locate(const QString &cuenta);
    void First();
    void Next();
    bool Eof() const;
    QString Cuenta() const;
    Currency Debe() const { return m_debe; }
    Currency Haber() const { return m_haber; }
    Currency Saldo() const { return m_debe - m_haber; }
    // The statement of the last Load.
    QString LastSQL() const;

private:
    struct Row {
        QString cuenta;
        Currency debe;
        Currency haber;
    };
    void takeCurrent();

    TfwConnection *m_connection = nullptr;
    TfwQuery *m_query = nullptr;
    bool m_loaded = false;
    std::vector<Row> m_rows;
    size_t m_pos = 0;
    Currency m_debe;
    Currency m_haber;
};

} // namespace talvo
