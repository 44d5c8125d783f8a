#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "accounting/AccountingServices.h"
#include "accounting/kvAsiento.h"
#include "platform/sql/TransactionCache.h"

// The journal-entry writer: turns an in-memory TAsiento into a draft entry
// with its lines, VAT-book records and bill links; optionally checks it into
// the journal. Also the posting company of a document series and the
// keeping of a customer's or supplier's ledger account in step with its
// master record.
namespace talvo {

class TdcLDGAsientosCab;
class TdcLDGAsientosLin;
class TdcLDGCuentas;
class TdcLDGEjercicios;
class TdcLDGFacturasCab;
class TdcLDGFacturasIVA;
class TfwConnection;
class TkvDiagnosisAsiento;
class TLDGBuscarEjercicio;

// What a write gave.
struct TResultadoAsiento {
    int Empresa = 0;
    qint16 Ejercicio = 0;
    int Numero = 0;
    qint16 Libro = 0; // book of the last VAT record: 0 received, 1 issued
    int NumeroRegistro = 0; // its registration number; 0 without VAT record
};

// The copy of an intra-community received invoice into the issued book,
// linked through NumeroVinculado. The tax-books area gives the maker to the
// ledger's services (intraCommunityCloner); without one no copy is made.
class TkvClonarIntracomunitario {
public:
    virtual ~TkvClonarIntracomunitario() = default;
    // Copies the received record the header component stands on (its VAT
    // lines in `lines`; the year's counters in `years`).
    virtual void Execute(TdcLDGFacturasCab &header, TdcLDGFacturasIVA &lines, TdcLDGEjercicios &years) = 0;
};
// The installed cloner working on `connection`; null while none is installed.
std::unique_ptr<TkvClonarIntracomunitario> CreateIntraCommunityCloner(TfwConnection &connection);

// For a transaction that writes many entries (an invoicing run): the
// ledger's balances take its changes once, when it commits, instead of at
// every statement; they do not show its own entries before then. Runs
// inside the caller's open transaction and lasts until it ends.
void DeferLedgerBalances(TfwConnection &connection);

// Entry and issued-invoice register numbers for a run that takes the fiscal
// year's counters once, just before it commits, instead of holding them from
// its first entry on: its rows are written under negative numbers, which no
// counter gives, in a band of the run's own (chosen at random, so that runs
// at once do not wait on each other's keys), and Renumber moves them all to
// the counters' next numbers in a few statements. The counters stay locked
// only from then to the commit; a run rolled back leaves no gap.
class TLDGLateNumbers final {
public:
    TLDGLateNumbers();

    // The band's number (1 to 21474): what tells a run's provisional numbers
    // apart from another's.
    int Band() const { return m_band; }
    int Entry(int company, int year) { return next(company, year, &Range::entries); }
    int SalesRegister(int company, int year) { return next(company, year, &Range::registers); }

    // Per company and year: how many numbers were given and, after Renumber,
    // what turns a provisional number p into its final one (shift - p).
    struct Range {
        int company = 0;
        int year = 0;
        int entries = 0;
        int registers = 0;
        int entryShift = 0;
        int registerShift = 0;
    };
    const std::vector<Range> &Ranges() const { return m_ranges; }
    // The lowest and highest provisional number of `count` given.
    int Lowest(int count) const { return -(m_band * kBandSize + count); }
    int Highest() const { return -(m_band * kBandSize + 1); }

    // Takes the counters of each company and year used (locking them to the
    // end of the transaction) and renumbers the entries, their lines, the
    // issued-invoice register and, unless `bills` is off, the bills'
    // register numbers. Inside the run's transaction. `documents` may name
    // a table of (Provisional, Final) document numbers the run gave late
    // too: the entries' origin, the lines' and the register's document are
    // then mapped through it in the same statements, each row written once.
    // With `bills` off the caller moves the bills' register numbers itself
    // (registerShift), in the write that renumbers their documents.
    void Renumber(TfwConnection &connection, const QString &documents = QString(), bool bills = true);

    static constexpr int kBandSize = 100000;

private:
    int next(int company, int year, int Range::*counter);

    int m_band = 0;
    std::vector<Range> m_ranges;
};

// Origen of the entries the posting processes write.
enum class TOrigenAsiento : quint8 {
    Ninguno = 0,
    FacturaVentas = 1,
    FacturaCompras = 2,
    CarteraCobros = 3,
    CarteraPagos = 4,
    RemesaCobros = 5,
    RemesaPagos = 6,
    Amortizacion = 7,
    MovimientoCaja = 8,
    MovimientoArqueoCaja = 9,
};

class TLDGAsiento final : public QObject {
    Q_OBJECT
public:
    // A null connection: one of its own. Posting processes pass the
    // connection that holds their transaction.
    explicit TLDGAsiento(QObject *owner, TfwConnection *connection = nullptr);
    ~TLDGAsiento() override;

    // Writes the entry as a draft into `empresa`. The write is one unit: a
    // savepoint inside the caller's transaction, a transaction of its own
    // otherwise; a write that fails leaves nothing, its numbers included. An
    // account of the entry's list that cannot be written is skipped without
    // undoing the rest.
    void Write(int empresa, const TAsiento &asiento, quint8 origen, const QString &origenDocumento,
        TResultadoAsiento &resultado);
    // Write, then the full check of the entry; a passed entry goes to the
    // journal, a failed one raises (EStop) its first error and stays a draft.
    void WriteAndCheck(int empresa, const TAsiento &asiento, quint8 origen, const QString &origenDocumento,
        TResultadoAsiento &resultado);

    TfwConnection *Connection() const { return m_connection; }
    // Set: entries and issued-invoice records take provisional numbers from
    // it instead of the fiscal year's counters (not owned).
    TLDGLateNumbers *LateNumbers = nullptr;
    // Off: the bills of an entry's register lines keep their link to the
    // register as they are; the caller writes it (an invoice's posting
    // links all the invoice's bills in one write).
    bool LinksBills = true;
    // After a write: the header row written and exactly its lines.
    TdcLDGAsientosCab *Header() const { return m_header; }
    TdcLDGAsientosLin *Lines() const { return m_lines; }

private:
    // What a write reads of the company it writes into.
    struct Parameters {
        bool cashBasis = false; // RegimenCriterioIVACaja
        bool siiActive = false;
        int siiDays = 4;
        static Parameters Of(TfwConnection &connection, int company);
    };
    void writeAccounts(const TAsiento &asiento, const Parameters &parameters);
    void writeAccount(const TAsientoCuenta &item, const Parameters &parameters);
    void writeLine(const TLineaAsiento &line, int n, const Parameters &parameters, TResultadoAsiento &resultado);
    void writeInvoice(const TAsientoIVA &register_, const Parameters &parameters, TResultadoAsiento &resultado);
    bool exists(const QString &table, const QString &column, const QString &code);
    // The components work for `company` from now on.
    void useCompany(int company);
    void cancelPending();

    TfwConnection *m_connection = nullptr;
    TdcLDGAsientosCab *m_header = nullptr;
    TdcLDGAsientosLin *m_lines = nullptr;
    TdcLDGFacturasCab *m_invoices = nullptr;
    // The company the components work for: the last write's.
    int m_company = 0;
    TdcLDGFacturasIVA *m_invoiceLines = nullptr;
    TdcLDGCuentas *m_accounts = nullptr;
    TdcLDGEjercicios *m_years = nullptr;
    TLDGBuscarEjercicio *m_findYear = nullptr;
    TkvDiagnosisAsiento *m_diagnosis = nullptr;
    std::unique_ptr<TkvClonarIntracomunitario> m_cloner;
    // The accounts and centres found in the transaction ("table|company|code").
    sql::TransactionCache<bool> m_known;
    // Per company: its settings, and the fiscal year of a date ("company|date").
    sql::TransactionCache<Parameters> m_parameters;
    sql::TransactionCache<qint16> m_yearOfDate;
};

// The company a document of series `serie` of `company` is posted into: the
// exempt-VAT company when `company`'s settings send that series there, else
// `company` itself. Refuses (EStop) an exempt-VAT series without a company.
int GetPostingCompany(TfwConnection &connection, int company, int serie);

// Keeps the ledger account of a customer or supplier in step with its
// master record: writes it only when something differs.
class TLDGSincronizacionGestionConCuentas final : public QObject {
    Q_OBJECT
public:
    // The accounts of `company`; a null connection: one of its own.
    TLDGSincronizacionGestionConCuentas(QObject *owner, TfwConnection *connection, int company);

    TAsientoCuenta Cuenta;
    // Nothing happens without an account code; errors reach the caller.
    void Execute();

private:
    std::optional<int> withholdingGroup(const QString &code);

    TfwConnection *m_connection = nullptr;
    int m_company = 0;
    TdcLDGCuentas *m_accounts = nullptr;
};

} // namespace talvo
