#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

#include "framework/data/fwDataComponent.h"
#include "shell/core/AccountCodes.h"

// The checks an entry passes on its way between the draft and the journal:
// the full check before it reaches the journal, the check of a journal entry
// that leaves it (deletion, back to draft) and the check of its type, month
// and lines alone; each collects coded errors or stops at the first.
namespace talvo {

class TdcLDGAsientosCab;
class TdcLDGAsientosLin;
class TdcLDGFacturasCab;
class TfwConnection;

// One problem found: its code, the key of the header (Ejercicio, Numero) or
// of the line (Ejercicio, Numero, Linea) and a detail.
struct TAsientoErrorItem {
    int Codigo = 20;
    QVariant Clave {};
    QString Detalle {};

    // The code's text, then ":  " and the detail when there is one; from code
    // 20 on the detail alone ("Indefinido" when empty).
    QString GetText() const;
};

// The text of an error code ("Indefinido" from 20 on).
QString AsientoErrorCodeText(int code);

// The problems of one check, in the order found; at most MaxErrors.
class TAsientoErrorColeccion final {
public:
    static constexpr int MaxErrors = 4999;

    int Count() const { return int(m_items.size()); }
    const TAsientoErrorItem &GetItem(int index) const { return m_items.at(std::size_t(index)); }
    void Clear() { m_items.clear(); }
    // False (and nothing kept) once the list is full.
    bool Add(TAsientoErrorItem item);

private:
    std::vector<TAsientoErrorItem> m_items;
};

// What the checks read of the entry's company.
struct TEntryCheckParameters {
    TAccountParameters accounts {};
    int decimals = 2; // Empresa.Decimales
};
// The parameters of `company` as stored in its row; the defaults when the
// company has no row.
TEntryCheckParameters EntryCheckParameters(TfwConnection &connection, int company);

// The bank-statement links of journal lines, removed when an entry leaves
// the journal: the rows of BancosMovimientosConciliacion unless the ledger's
// services hold another remover (tests record the calls).
class IJournalBankLinks {
public:
    virtual ~IJournalBankLinks() = default;
    // Removes the links of one line of the company; returns how many.
    virtual int RemoveLineLinks(TfwConnection &connection, int company, int ejercicio, int numero, int linea) = 0;
};
IJournalBankLinks *JournalBankLinks();

// The checks of the entry its owner binds: a header component positioned on
// the entry and a line component holding exactly its lines, both of the
// entry's company (the header component's), which the checks read.
class TkvDiagnosisAsiento final : public TfwProcedureComponent {
    Q_OBJECT
public:
    // A null connection: one of its own.
    explicit TkvDiagnosisAsiento(QObject *owner, TfwConnection *connection = nullptr);

    void SetEntry(TdcLDGAsientosCab *header, TdcLDGAsientosLin *lines);
    // Fixes the company parameters; otherwise read from the company's row at
    // the first check of each company.
    void SetParameters(const TEntryCheckParameters &parameters) { m_fixedParameters = parameters; }

    // The full check before the entry reaches the journal.
    bool CheckEntry(bool raiseOnFirstError);
    // The check of a journal entry leaving the journal; when it passes, the
    // bank-statement links of the entry's lines are removed (unless kept).
    enum class BankLinks { Remove, Keep };
    bool CheckLeaveJournal(bool raiseOnFirstError, BankLinks links = BankLinks::Remove);
    // Entry type, month and line contents only.
    bool CheckLines(bool raiseOnFirstError);

    const TAsientoErrorColeccion &Errors() const { return m_errors; }
    TAsientoErrorColeccion &Errors() { return m_errors; }

    // The header's Estado becomes 1 (journal) or 0 (draft); posted only when
    // it changes.
    void ToJournal();
    void ToDraft();

    TfwConnection *Connection() const { return m_connection; }

private:
    enum class Mode { Entry, LeaveJournal, Lines };
    bool check(Mode mode, bool raiseOnFirstError, BankLinks links = BankLinks::Keep);
    void checkHeader(Mode mode);
    void checkLine(Mode mode, Currency &debit, Currency &credit);
    void verifyAccount(Mode mode, const QString &code, int missingCode, const QVariant &key);
    bool centreExists(const QString &centre);
    void addError(int code, const QVariant &key, const QString &detail = QString());
    void setState(int state);
    const TEntryCheckParameters &parameters();

    TfwConnection *m_connection = nullptr;
    TdcLDGAsientosCab *m_header = nullptr;
    TdcLDGAsientosLin *m_lines = nullptr;
    TAsientoErrorColeccion m_errors;
    bool m_raise = false;
    std::optional<TEntryCheckParameters> m_fixedParameters;
    std::optional<TEntryCheckParameters> m_readParameters;
    int m_readParametersCompany = -1;
    // The lock dates (null: none) of the accounts found, by company and
    // code, read once per transaction of the connection (lockScope); an
    // account not found is asked again.
    QHash<QString, QDate> m_accountLocks;
    quint64 m_accountLocksScope = 0;
};

// Moves drafts of the context's company to the journal one by one: each is
// read again, checked in full and, when it passes, posted with Estado 1.
class TLDGDraftTransfer final : public TfwProcedureComponent {
    Q_OBJECT
public:
    TLDGDraftTransfer(QObject *owner, TfwConnection *connection, const TfwContext &context);

    enum class Outcome { Missing, Transferred, Failed };
    // Failed leaves the errors found in Errors().
    Outcome Transfer(int ejercicio, int numero);
    const TAsientoErrorColeccion &Errors() const;
    TkvDiagnosisAsiento *Diagnosis() const { return m_diagnosis; }

private:
    TdcLDGAsientosCab *m_header = nullptr;
    TdcLDGAsientosLin *m_lines = nullptr;
    TkvDiagnosisAsiento *m_diagnosis = nullptr;
};

// Selects an entry of a company for the two operations below: the header,
// its lines in Linea order, and the VAT-book record a line names.
class TLedgerEntrySelection {
protected:
    TLedgerEntrySelection(QObject *owner, TfwConnection *connection);

    // False when the header does not exist; refuses (EStop) an entry not
    // linked with `origenDocumento` when that is given.
    bool selectEntry(int ejercicio, int asiento, const QString &origenDocumento, const QString &verb);
    // Refuses (EStop) a VAT record already sent to the SII.
    void checkNotSentToSII() const;
    // The entries, lines and VAT records read from now on are `company`'s.
    void useCompany(int company);
    // The VAT record the current line names; false when it has none.
    bool selectLineInvoice();

    TfwConnection *m_connection = nullptr;
    TdcLDGAsientosCab *m_header = nullptr;
    TdcLDGAsientosLin *m_lines = nullptr;
    TdcLDGFacturasCab *m_invoices = nullptr;
    TkvDiagnosisAsiento *m_diagnosis = nullptr;
};

// Deletes an entry of a company on behalf of the process that created it,
// after every check has passed: a refused deletion leaves the entry as it
// was. Runs inside the caller's transaction (one of its own without one).
class TkvBorrarAsiento final : public TfwProcedureComponent, private TLedgerEntrySelection {
    Q_OBJECT
public:
    explicit TkvBorrarAsiento(QObject *owner, TfwConnection *connection = nullptr);

    // False when the entry of `empresa` does not exist.
    bool Execute(int empresa, int ejercicio, int asiento, const QString &origenDocumento);
    TkvDiagnosisAsiento *Diagnosis() const { return m_diagnosis; }
};

// The fiscal data (name, country, tax identifier) of the VAT record of an
// entry's first line, changed while the record is still the program's own.
class TkvModificarDatosFiscalesAsiento final : public TfwProcedureComponent, private TLedgerEntrySelection {
    Q_OBJECT
public:
    explicit TkvModificarDatosFiscalesAsiento(QObject *owner, TfwConnection *connection = nullptr);

    // False when the entry of `empresa` does not exist; refuses (EStop) what
    // may not be changed.
    bool CanModify(int empresa, int ejercicio, int asiento, const QString &origenDocumento);
    bool Check(int empresa, int ejercicio, int asiento, const QString &origenDocumento)
    {
        return CanModify(empresa, ejercicio, asiento, origenDocumento);
    }
    struct FiscalData {
        QString Nombre {};
        QString Pais {};
        QString NIF {};
        int TipoNIF = 1;
    };
    bool Execute(int empresa, int ejercicio, int asiento, const QString &origenDocumento, const FiscalData &data);

private:
    bool canModify(int ejercicio, int asiento, const QString &origenDocumento);
};

} // namespace talvo
