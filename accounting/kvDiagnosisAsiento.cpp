/*
 * Checks a ledger entry, header and lines together, and moves it between draft and journal. The
 * diagnosis reads whatever entry its header and line components hold, so a caller has to select
 * the entry before asking for a check. Errors gather as numbered items with the key of the header
 * or line, or the first one stops the run. Three operations build on it: posting a draft, deleting
 * an entry, and changing the fiscal data of its invoice. The last two share the selection of entry
 * and invoice, and ask for the leave-journal check when the entry is not a draft.
 */
#include "accounting/kvDiagnosisAsiento.h"

#include <QDateTime>
#include <QSqlQuery>
#include <array>

#include "accounting/AccountingServices.h"
#include "accounting/dmLDGAsientos.h"
#include "accounting/dmLDGFacturas.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/util/fwUtilsNumbers.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatFloat.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

namespace {

// The links of the bank-statement tables.
class TJournalBankLinksTable final : public IJournalBankLinks {
public:
    // The link is matched by the full line key, so links of the entry's other lines stay. A line
    // without a link matches nothing.
    int RemoveLineLinks(TfwConnection &connection, int company, int ejercicio, int numero, int linea) override
    {
        return connection.ADOConnection().execute(
            QStringLiteral("DELETE FROM BancosMovimientosConciliacion WHERE Empresa = :EMPRESA "
                           "AND AsientoEjercicio = :EJERCICIO AND AsientoNumero = :NUMERO AND AsientoLinea = :LINEA"),
            {{QStringLiteral("EMPRESA"), company}, {QStringLiteral("EJERCICIO"), ejercicio},
                {QStringLiteral("NUMERO"), numero}, {QStringLiteral("LINEA"), linea}});
    }
};

IJournalBankLinks *defaultBankLinks()
{
    // Built at the first call and kept for the rest of the program, so callers share one object
    // and must not delete it.
    static TJournalBankLinksTable table;
    return &table;
}

// Day 0 (30 December 1899) and before stand for "no date".
QDate storedDate(const QVariant &value)
{
    // A NULL column converts to an invalid date and also ends as the null QDate, so callers test
    // isValid(). 30 December 1899 gives no date, 31 December 1899 is kept.
    const QDate date = value.toDateTime().date();
    return date.isValid() && date > QDate(1899, 12, 30) ? date : QDate();
}

// Switches the line component's controls off for a walk and back on at
// every exit.
class TControlsOff final {
public:
    explicit TControlsOff(TfwDataComponent *dc)
        : m_dc(dc)
    {
        m_dc->DisableControls();
    }
    // Running in the destructor brings the controls back even when an error is thrown in the
    // middle of the walk.
    ~TControlsOff() { m_dc->EnableControls(); }
    // A copy would enable the controls a second time for a single disable.
    TControlsOff(const TControlsOff &) = delete;
    TControlsOff &operator=(const TControlsOff &) = delete;

private:
    TfwDataComponent *m_dc;
};

// Leaves the walk at the first error when the check raises.
struct TFirstErrorFound {
    QString text;
};

} // namespace

QString AsientoErrorCodeText(int code)
{
    // The position in the array is the error code, so a text inserted in the middle would change
    // the meaning of the codes used by the checks below. Position 20 is the fallback for codes
    // outside 0 to 19.
    static const std::array<const char *, 21> texts {"Asiento Descuadrado", "Asiento Incompleto",
        "Subcuenta Incorrecta", "Cuenta Nivel superior no existe", "Subcuenta no existe", "Numero Asiento Erroneo",
        "Asiento con Fecha Incorrecta", "Asiento con Fecha Protegida", "Ejercicio no existe", "Ejercicio cerrado",
        "Centro no existe", "Cuenta NO Analitica con Centro", "Cuenta Analitica Falta Centro", "Serie Incorrecta",
        "Signo Incorrecto (D/H)", "Cuenta Bloqueada", "Tipo Asiento Incorrecto", "Número de decimales Incorrecto",
        "Proyecto no existe", "Cuenta No Analitica con Proyecto", "Indefinido"};
    if (code < 0 || code >= 20)
        return QString::fromUtf8(texts[20]);
    return QString::fromUtf8(texts[std::size_t(code)]);
}

// For codes 0 to 19 the detail follows the fixed text: code 2 with detail 4300 reads "Subcuenta
// Incorrecta:  4300". For other codes the detail replaces the text, and "Indefinido" appears when
// there is no detail.
QString TAsientoErrorItem::GetText() const
{
    if (Codigo >= 20 || Codigo < 0)
        return Detalle.isEmpty() ? AsientoErrorCodeText(20) : Detalle;
    if (Detalle.isEmpty())
        return AsientoErrorCodeText(Codigo);
    return AsientoErrorCodeText(Codigo) + QStringLiteral(":  ") + Detalle;
}

bool TAsientoErrorColeccion::Add(TAsientoErrorItem item)
{
    // A full list drops the new item and says so with false; the errors already held are kept.
    if (Count() >= MaxErrors)
        return false;
    m_items.push_back(std::move(item));
    return true;
}

// Reads the company's decimals and its accounting parameters from one row. When the company has no
// row, the result keeps the default values of the structure.
TEntryCheckParameters EntryCheckParameters(TfwConnection &connection, int company)
{
    TEntryCheckParameters out;
    QSqlQuery row = connection.ADOConnection().exec(
        QStringLiteral("SELECT Decimales, Parametros FROM Empresa WHERE ID = :ID"), {{QStringLiteral("ID"), company}});
    if (!row.next())
        return out;
    out.decimals = row.value(0).toInt();
    const TCompanyParameterList list(row.value(1).toString());
    TAccountParameters &p = out.accounts;
    p.levels = TCompanyParameter<int>(QStringLiteral("ContableNivelesPC")).Of(list, company);
    p.subaccountLength = TCompanyParameter<int>(QStringLiteral("ContableSubcuentasLong")).Of(list, company);
    p.customerGroups = TCompanyParameter<QString>(QStringLiteral("ContableGruposClientes")).Of(list, company);
    p.supplierGroups = TCompanyParameter<QString>(QStringLiteral("ContableGruposProveedores")).Of(list, company);
    p.inputVATGroups = TCompanyParameter<QString>(QStringLiteral("ContableGruposIVASoportado")).Of(list, company);
    p.analyticsOn = TCompanyParameter<bool>(QStringLiteral("ContableAnaliticaActivada")).Of(list, company);
    p.analyticGroups = TCompanyParameter<QString>(QStringLiteral("ContableAnaliticaGrupos")).Of(list, company);
    return out;
}

// A registered service takes precedence; without one, the links are deleted straight from the bank
// table.
IJournalBankLinks *JournalBankLinks()
{
    IJournalBankLinks *links = AccountingServices::Get(&TAccountingServices::journalBankLinks);
    return links ? links : defaultBankLinks();
}

TkvDiagnosisAsiento::TkvDiagnosisAsiento(QObject *owner, TfwConnection *connection)
    : TfwProcedureComponent(owner)
    , m_connection(connection ? connection : new TfwConnection(this))
{
}

// Keeps the two pointers without loading anything. The caller can select another entry in the same
// components and check again without calling this a second time.
void TkvDiagnosisAsiento::SetEntry(TdcLDGAsientosCab *header, TdcLDGAsientosLin *lines)
{
    m_header = header;
    m_lines = lines;
}

bool TkvDiagnosisAsiento::CheckEntry(bool raiseOnFirstError)
{
    return check(Mode::Entry, raiseOnFirstError);
}

bool TkvDiagnosisAsiento::CheckLeaveJournal(bool raiseOnFirstError, BankLinks links)
{
    return check(Mode::LeaveJournal, raiseOnFirstError, links);
}

bool TkvDiagnosisAsiento::CheckLines(bool raiseOnFirstError)
{
    return check(Mode::Lines, raiseOnFirstError);
}

// Parameters fixed from outside win over the database. Otherwise they are read once and reused
// while the header's company stays the same, which spares a query per line; a change of company
// forces a new read.
const TEntryCheckParameters &TkvDiagnosisAsiento::parameters()
{
    if (m_fixedParameters)
        return *m_fixedParameters;
    const int company = m_header->Company();
    if (!m_readParameters || m_readParametersCompany != company) {
        m_readParameters = EntryCheckParameters(*m_connection, company);
        m_readParametersCompany = company;
    }
    return *m_readParameters;
}

// Runs the header checks, then each line, then the totals. Collecting, it returns whether the list
// stayed empty; raising, a failure leaves through RaiseStop. The list is cleared first, so it
// describes the latest check alone.
bool TkvDiagnosisAsiento::check(Mode mode, bool raiseOnFirstError, BankLinks bankLinks)
{
    TfwHourglass hourglass;
    m_errors.Clear();
    m_raise = raiseOnFirstError;
    if (!m_connection->Connected())
        m_connection->Open();
    QString stopText;
    try {
        checkHeader(mode);
        Currency debit;
        Currency credit;
        int lineCount = 0;
        {
            // The inner block ends before the totals are compared, so the controls are already
            // back on when those errors are added.
            TControlsOff off(m_lines);
            for (m_lines->First(); !m_lines->Eof(); m_lines->Next()) {
                ++lineCount;
                checkLine(mode, debit, credit);
            }
        }
        // An entry leaving the journal is not asked to balance or be complete. Otherwise it needs
        // two lines and equal totals: a single line of 100 on the debit side gives both code 1 and
        // code 0.
        if (mode != Mode::LeaveJournal) {
            const QVariant key = QVariantList {m_header->Ejercicio->AsInteger(), m_header->Numero->AsInteger()};
            if (lineCount < 2)
                addError(1, key);
            if (debit != credit)
                addError(0, key);
        }
    } catch (const TFirstErrorFound &found) {
        // The text is carried out of the handler and raised afterwards, once the walk has been
        // unwound and the controls restored.
        stopText = found.text;
    }
    if (!stopText.isEmpty())
        RaiseStop(stopText);
    const bool passed = m_errors.Count() == 0;
    // Links go after the whole entry has passed, in a second walk. Deleting them during the first
    // would lose the links of early lines when a later line fails.
    if (passed && mode == Mode::LeaveJournal && bankLinks == BankLinks::Remove) {
        IJournalBankLinks *links = JournalBankLinks();
        const int company = m_header->Company();
        TControlsOff off(m_lines);
        for (m_lines->First(); !m_lines->Eof(); m_lines->Next())
            links->RemoveLineLinks(*m_connection, company, m_lines->Ejercicio->AsInteger(),
                m_lines->Numero->AsInteger(), m_lines->Linea->AsInteger());
    }
    return passed;
}

// Tests the entry against its fiscal year. A check of lines alone skips the closed, range and
// protection tests; a leave-journal check makes just those three and ends before type and month.
void TkvDiagnosisAsiento::checkHeader(Mode mode)
{
    const int year = m_header->Ejercicio->AsInteger();
    const QVariant key = QVariantList {year, m_header->Numero->AsInteger()};
    QSqlQuery row = m_connection->ADOConnection().exec(
        QStringLiteral("SELECT Estado, FechaApertura, FechaCierre, FechaProtegido FROM LDGEjercicios "
                       "WHERE Empresa = :EMPRESA AND Ejercicio = :EJERCICIO"),
        {{QStringLiteral("EMPRESA"), m_header->Company()}, {QStringLiteral("EJERCICIO"), year}});
    // Without the year's row there are no dates to compare, so the remaining header checks are
    // left out. Leaving the journal tolerates the missing year.
    if (!row.next()) {
        if (mode != Mode::LeaveJournal)
            addError(8, key, QString::number(year));
        return;
    }
    const QDate opening = storedDate(row.value(1));
    const QDate closing = storedDate(row.value(2));
    const QDate protectedUntil = storedDate(row.value(3));
    const QDate date = m_header->Fecha->AsDateTime().date();
    if (mode != Mode::Lines) {
        if (row.value(0).toInt() != 0)
            addError(9, key, QString::number(year));
        // Both limits belong to the year: an entry dated on the opening or closing day is within
        // range.
        if (date < opening || date > closing)
            addError(6, key,
                QStringLiteral("La fecha no esta en los límites establecidos para el ejercicio ")
                    + QString::number(year));
        // The protected date is itself covered. With protection up to 31 March, an entry of 31
        // March gets code 7 and one of 1 April passes.
        if (protectedUntil.isValid() && protectedUntil >= date)
            addError(7, key);
    }
    if (mode == Mode::LeaveJournal)
        return;
    // Type 0 is tied to the first day of the year and type 2 to the last; type 1 may fall on any
    // day within it.
    const int type = m_header->Tipo->AsInteger();
    if (type == 0 && date != opening)
        addError(6, key, QStringLiteral("El Asiento de apertura debe tener la fecha ") + DateToStr(opening));
    else if (type == 2 && date != closing)
        addError(6, key, QStringLiteral("El Asiento de cierre debe tener la fecha ") + DateToStr(closing));
    else if (type != 0 && type != 1 && type != 2)
        addError(16, key, QString::number(type));
    // The month is worked out again from type, date and year limits and compared with the stored
    // one. A result above 13 is reported with the calculated month; a mismatch is reported with
    // the stored month.
    const int month = CalcEntryMonth(type, date, opening, closing);
    if (month > 13)
        addError(6, key, QStringLiteral("Mes Asiento Incorrecto ") + QString::number(month));
    else if (month != m_header->Mes->AsInteger())
        addError(6, key, QStringLiteral("Mes Asiento Incorrecto ") + QString::number(m_header->Mes->AsInteger()));
}

// Checks the current line and adds its amount to the caller's running debit or credit. The
// account's form is checked for a full entry, its existence and lock for a full entry or one
// leaving the journal, and the centre, decimals and side except when leaving.
void TkvDiagnosisAsiento::checkLine(Mode mode, Currency &debit, Currency &credit)
{
    const TEntryCheckParameters &p = parameters();
    const QVariant key
        = QVariantList {m_lines->Ejercicio->AsInteger(), m_lines->Numero->AsInteger(), m_lines->Linea->AsInteger()};
    const QString account = m_lines->Cuenta->AsString();
    if (mode == Mode::Entry && !IsSubaccountCode(account, p.accounts)) {
        // An empty account has no code to show, so the detail comes from CuentaError instead.
        if (account.isEmpty())
            addError(4, key, m_lines->CuentaError->AsString());
        else
            addError(2, key, account);
    }
    if (mode != Mode::Lines) {
        verifyAccount(mode, account, 4, key);
        // Climbs from the account through its parents, so a lock on a higher level also stops the
        // line. The one-character code is still verified before the loop ends, and an empty parent
        // ends it too. The loop relies on every parent being shorter than its child.
        QString code = account;
        while (code.size() > 1) {
            code = ParentAccountCode(code, p.accounts);
            if (!code.isEmpty())
                verifyAccount(mode, code, 3, key);
        }
    }
    if (mode == Mode::LeaveJournal)
        return;
    const QString centre = m_lines->Centro->AsString();
    // With analytics on, an analytic account must carry a centre and another account must not.
    // With analytics off neither is asked, but a centre that was entered still has to exist.
    if (p.accounts.analyticsOn) {
        const bool analytic = IsAnalyticAccount(account, p.accounts);
        if (analytic && centre.isEmpty())
            addError(12, key, account);
        else if (!analytic && !centre.isEmpty())
            addError(11, key, centre);
    }
    if (!centre.isEmpty() && !centreExists(centre))
        addError(10, key, centre);
    const Currency amount = m_lines->Importe->AsCurrency();
    // An amount that changes when rounded has too many decimals: with 2 decimals, 10.005 gets code
    // 17 and 10.50 passes.
    if (RoundCurrency(p.decimals, amount) != amount)
        addError(17, key, CurrToStr(amount));
    const QString sign = m_lines->Signo->AsString();
    switch (DebitCreditSide(sign)) {
    case 0:
        debit += amount;
        break;
    case 1:
        credit += amount;
        break;
    // An unknown sign counts on neither side. Lines of 100 debit, 100 credit and 50 with a bad
    // sign give code 14, while the totals still agree at 100.
    default:
        addError(14, key, sign);
    }
}

// A blank code is never found; the account's lock counts from its lock date
// on, back to any earlier entry date. Inside a transaction (a run posting
// many entries, whose every line names the account and its parents) an
// account found keeps its lock date until the transaction ends, as the run's
// other settings do; outside one every check reads it again.
void TkvDiagnosisAsiento::verifyAccount(Mode mode, const QString &code, int missingCode, const QVariant &key)
{
    bool found = false;
    QDate lockedFrom;
    if (!code.trimmed().isEmpty()) {
        sql::SqlSession &session = m_connection->ADOConnection();
        const int company = m_header->Company();
        const bool keep = session.InTransaction();
        // Outside a transaction this empties the cache at every call. Inside one it does so when
        // the lock scope differs from the one the cache was filled in, so dates from an earlier
        // transaction are not reused.
        if (!keep || m_accountLocksScope != session.lockScope()) {
            m_accountLocks.clear();
            m_accountLocksScope = session.lockScope();
        }
        // The separator keeps company and code apart: company 1 with 2430 and company 12 with 430
        // would otherwise share the key 12430.
        const QString cacheKey = QString::number(company) + u'|' + code;
        if (const auto known = m_accountLocks.constFind(cacheKey); known != m_accountLocks.constEnd()) {
            found = true;
            lockedFrom = *known;
        } else {
            QSqlQuery row = session.exec(
                QStringLiteral(
                    "SELECT FechaBloqueo FROM LDGCuentas WHERE Empresa = :PARAM_EMPRESA AND Cuenta = :PARAM_CUENTA"),
                {{QStringLiteral("PARAM_EMPRESA"), company}, {QStringLiteral("PARAM_CUENTA"), code}});
            found = row.next();
            if (found) {
                lockedFrom = storedDate(row.value(0));
                // An account that was not found is not remembered, so one created later in the
                // same transaction is seen by the next check.
                if (keep)
                    m_accountLocks.insert(cacheKey, lockedFrom);
            }
        }
    }
    if (!found) {
        // A missing account counts as an error in the full check alone; an entry can leave the
        // journal although its account no longer exists.
        if (mode == Mode::Entry)
            addError(missingCode, key, code);
        return;
    }
    // The lock covers its own date and the days before. Locked at 30 June, an entry of 30 June
    // gets code 15 and one of 1 July passes. An account without a lock date is free.
    if (lockedFrom.isValid() && lockedFrom >= m_header->Fecha->AsDateTime().date())
        addError(15, key, code);
}

// An invalid scalar means that no row matched, so the centre does not exist in the header's
// company.
bool TkvDiagnosisAsiento::centreExists(const QString &centre)
{
    return m_connection->ADOConnection()
        .scalar(QStringLiteral("SELECT 1 FROM LDGCentros WHERE Empresa = :EMPRESA AND Codigo = :CODIGO"),
            {{QStringLiteral("EMPRESA"), m_header->Company()}, {QStringLiteral("CODIGO"), centre}})
        .isValid();
}

// Records the error and, in raising mode, ends the check by throwing its text to check(). An item
// the full list refuses is dropped without a throw.
void TkvDiagnosisAsiento::addError(int code, const QVariant &key, const QString &detail)
{
    TAsientoErrorItem item {.Codigo = code, .Clave = key, .Detalle = detail};
    // The text is taken before the item is moved into the list, since the item can't be relied on
    // afterwards.
    const QString text = item.GetText();
    if (!m_errors.Add(std::move(item)))
        return;
    if (m_raise)
        throw TFirstErrorFound {text};
}

void TkvDiagnosisAsiento::setState(int state)
{
    // An entry already in the wanted state is not written again, so repeated calls are harmless.
    if (m_header->Estado->AsInteger() == state)
        return;
    m_header->Edit();
    m_header->Estado->setAsInteger(state);
    m_header->Post();
}

// Changes the state without checking anything; the caller runs CheckEntry first, as Transfer does.
void TkvDiagnosisAsiento::ToJournal()
{
    setState(1);
}

void TkvDiagnosisAsiento::ToDraft()
{
    setState(0);
}

// ---- drafts to the journal

TLDGDraftTransfer::TLDGDraftTransfer(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : TfwProcedureComponent(owner)
    , m_header(TfwDataComponent::Create<TdcLDGAsientosCab>(this, QString(), connection, context))
    , m_lines(TfwDataComponent::Create<TdcLDGAsientosLin>(this, QString(), connection, context))
    , m_diagnosis(new TkvDiagnosisAsiento(this, connection))
{
    // The diagnosis looks at the same two components that Transfer loads, so selecting an entry
    // there is enough to have it checked.
    m_diagnosis->SetEntry(m_header, m_lines);
}

// Posts one draft if it passes the full check. Missing and Failed leave the entry as it was, and
// after Failed the reasons are in Errors(). An entry already in the journal that passes also
// returns Transferred, with nothing written.
TLDGDraftTransfer::Outcome TLDGDraftTransfer::Transfer(int ejercicio, int numero)
{
    // Cleared here because a missing entry returns before the check would do it; otherwise
    // Errors() would still show those of the previous entry.
    m_diagnosis->Errors().Clear();
    if (!m_header->SelectByPK(QVariantList {ejercicio, numero}))
        return Outcome::Missing;
    m_lines->SelectWhere(QVariantList {QStringLiteral("Ejercicio"), QStringLiteral("Numero")}, 0,
        QStringLiteral("Linea"), QVariantList {ejercicio, numero},
        QVariantList {QStringLiteral("="), QStringLiteral("=")});
    // Collects the errors instead of raising, so a run over many drafts can go on after one that
    // fails.
    if (!m_diagnosis->CheckEntry(false))
        return Outcome::Failed;
    m_diagnosis->ToJournal();
    return Outcome::Transferred;
}

const TAsientoErrorColeccion &TLDGDraftTransfer::Errors() const
{
    return m_diagnosis->Errors();
}

// ---- deletion and fiscal data

TLedgerEntrySelection::TLedgerEntrySelection(QObject *owner, TfwConnection *connection)
    : m_connection(connection ? connection : new TfwConnection(owner))
{
    // Each operation names the company it works for (useCompany) before it reads.
    const TfwContext none {};
    m_header = TfwDataComponent::Create<TdcLDGAsientosCab>(owner, QString(), m_connection, none);
    m_lines = TfwDataComponent::Create<TdcLDGAsientosLin>(owner, QString(), m_connection, none);
    m_invoices = TfwDataComponent::Create<TdcLDGFacturasCab>(owner, QString(), m_connection, none);
    m_diagnosis = new TkvDiagnosisAsiento(owner, m_connection);
    m_diagnosis->SetEntry(m_header, m_lines);
}

// Must come before any selection, because the components start with an empty context. All three
// get the same company, so entry, lines and invoice are looked up in the same books.
void TLedgerEntrySelection::useCompany(int company)
{
    for (TfwDataComponent *dc : std::initializer_list<TfwDataComponent *> {m_header, m_lines, m_invoices})
        dc->SetContext(TfwContext {.Company = company});
}

// Loads the header and its lines in line order. False means that the entry does not exist; an
// entry of another source document stops the run instead. `verb` serves the message alone.
bool TLedgerEntrySelection::selectEntry(int ejercicio, int asiento, const QString &origenDocumento, const QString &verb)
{
    if (!m_connection->Connected())
        m_connection->Open();
    if (!m_header->SelectByPK(QVariantList {ejercicio, asiento}))
        return false;
    // A blank source document skips the test. Otherwise the comparison is exact, surrounding
    // spaces included.
    if (!origenDocumento.trimmed().isEmpty() && m_header->OrigenDocumento->AsString() != origenDocumento)
        RaiseStop(QStringLiteral("No es posible %1 el asiento: ").arg(verb) + QString::number(asiento)
            + QStringLiteral(" porque no esta vinculado con el documento ") + origenDocumento);
    m_lines->SelectWhere(QVariantList {QStringLiteral("Ejercicio"), QStringLiteral("Numero")}, 0,
        QStringLiteral("Linea"), QVariantList {ejercicio, asiento},
        QVariantList {QStringLiteral("="), QStringLiteral("=")});
    return true;
}

// Selects the invoice of the current line. False covers both a line without an invoice number and
// a number whose invoice is not found, so neither holds up a deletion.
bool TLedgerEntrySelection::selectLineInvoice()
{
    if (m_lines->FacturaNumero->AsInteger() == 0)
        return false;
    return m_invoices->SelectByPK(m_lines->GetInvoiceKey());
}

// Looks at the invoice selected last, so a selection must have succeeded before. Either a non-zero
// state or a CSV is enough to refuse.
void TLedgerEntrySelection::checkNotSentToSII() const
{
    if (m_invoices->SII_Estado->AsInteger() != 0 || !m_invoices->SII_CSV->AsString().isEmpty())
        RaiseStop(QStringLiteral("No es posible continuar porque la factura ") + m_invoices->Documento->AsString()
            + QStringLiteral(" ya esta presentada al Sistema SII"));
}

TkvBorrarAsiento::TkvBorrarAsiento(QObject *owner, TfwConnection *connection)
    : TfwProcedureComponent(owner)
    , TLedgerEntrySelection(this, connection)
{
}

// Deletes an entry with its lines. False means that it was not there; a refused check raises. Each
// line's invoice is tested, since different lines may point to different invoices, but the
// invoices themselves are not deleted.
bool TkvBorrarAsiento::Execute(int empresa, int ejercicio, int asiento, const QString &origenDocumento)
{
    useCompany(empresa);
    if (!selectEntry(ejercicio, asiento, origenDocumento, QStringLiteral("borrar")))
        return false;
    for (m_lines->First(); !m_lines->Eof(); m_lines->Next())
        if (selectLineInvoice())
            checkNotSentToSII();
    // Nothing is removed before every check has passed, and a failure on
    // the way leaves the entry whole.
    TfwTransaction transaction(*m_connection);
    // A draft skips this check, so a closed year, a protected date or a locked account does not
    // prevent its deletion. The check can itself delete bank links, which is why it runs inside
    // the transaction.
    if (m_header->Estado->AsInteger() != 0)
        m_diagnosis->CheckLeaveJournal(true);
    // There is no Next() because each deletion shortens the set, and the loop ends when it is
    // empty. The header goes last, so no line is left without it at any step.
    for (m_lines->First(); !m_lines->IsEmpty();)
        m_lines->Delete();
    m_header->Delete();
    transaction.Commit();
    return true;
}

TkvModificarDatosFiscalesAsiento::TkvModificarDatosFiscalesAsiento(QObject *owner, TfwConnection *connection)
    : TfwProcedureComponent(owner)
    , TLedgerEntrySelection(this, connection)
{
}

bool TkvModificarDatosFiscalesAsiento::CanModify(
    int empresa, int ejercicio, int asiento, const QString &origenDocumento)
{
    useCompany(empresa);
    return canModify(ejercicio, asiento, origenDocumento);
}

// Answers whether the invoice of the first line may be changed. False means that the entry does
// not exist; the other refusals raise with their reason. It also leaves the entry and the invoice
// selected.
bool TkvModificarDatosFiscalesAsiento::canModify(int ejercicio, int asiento, const QString &origenDocumento)
{
    if (!selectEntry(ejercicio, asiento, origenDocumento, QStringLiteral("modificar")))
        return false;
    m_lines->First();
    if (m_lines->IsEmpty() || m_lines->FacturaNumero->AsInteger() == 0)
        RaiseStop(QStringLiteral("No tiene registro IVA Asociado"));
    m_invoices->SelectByPKOrRaise(m_lines->GetInvoiceKey());
    checkNotSentToSII();
    m_invoices->CheckSettledPeriod();
    if (m_header->Estado->AsInteger() == 0)
        return true;
    // The entry is held to the rules for leaving the journal but stays in it, so its bank links
    // are kept.
    return m_diagnosis->CheckLeaveJournal(true, TkvDiagnosisAsiento::BankLinks::Keep);
}

// Repeats the checks of CanModify before writing, so it does not depend on an earlier answer. It
// changes name, country and the two tax identification fields of the invoice; the entry and its
// amounts are untouched.
bool TkvModificarDatosFiscalesAsiento::Execute(
    int empresa, int ejercicio, int asiento, const QString &origenDocumento, const FiscalData &data)
{
    useCompany(empresa);
    if (!canModify(ejercicio, asiento, origenDocumento))
        return false;
    // The leave-journal check may have walked the lines to the end, so the first line is found
    // again before its invoice key is read.
    m_lines->First();
    m_invoices->SelectByPKOrRaise(m_lines->GetInvoiceKey());
    m_invoices->CheckSettledPeriod();
    m_invoices->CheckNotKnownToSII();
    m_invoices->Edit();
    m_invoices->Nombre->setAsString(data.Nombre);
    m_invoices->Pais->setAsString(data.Pais);
    m_invoices->NIF->setAsString(data.NIF);
    m_invoices->TipoNIF->setAsInteger(data.TipoNIF);
    m_invoices->Post();
    return true;
}

} // namespace talvo
