/*
 * Closes a fiscal year by writing up to three journal entries, and reopens a closed one. The
 * closing object is driven in order: Prepare, the group marks, regularisation, closing entry,
 * opening entry of the next year, then SetClosed. Its steps share the selected year, the header
 * and line components, the running line number and the keys of the entries generated, which Cancel
 * uses to undo them. Each entry is built, checked and passed to the journal within one
 * transaction. Reopening collects the closing and opening entries first, then can delete them, and
 * sets the year back to open.
 */
#include "accounting/kvCierreEjercicio.h"

#include <algorithm>

#include <QDateTime>

#include "accounting/dmLDG.h"
#include "accounting/dmLDGAsientos.h"
#include "accounting/kvDiagnosisAsiento.h"
#include "accounting/qmLDG.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwTransaction.h"
#include "platform/core/FormatDateTime.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/AccountCodes.h"

namespace talvo {

namespace {

// Entry and fiscal year dates are stored as midnight of the day, without a time part.
QDateTime closingDayStart(const QDate &date)
{
    return QDateTime(date, QTime(0, 0));
}

// Runs one statement on the caller's connection, so it takes part in the transaction open there.
// DeleteLedgerEntry reads the result as the number of rows affected.
int closingRunCommand(TfwConnection &connection, const QString &text, const sql::SqlParams &params)
{
    TfwDBCommand command;
    command.SetDBConnection(&connection);
    command.SetCommandText(text);
    return command.Execute(params);
}

QString closingJoinedNumbers(const QStringList &numbers)
{
    return numbers.join(QStringLiteral(", "));
}

} // namespace

QString LedgerNoPermissionText()
{
    return QStringLiteral("No tiene permiso para realizar esta acción");
}

// Works from the closing date alone, so a short first year is still followed by a full one:
// 15/03/2024 to 31/12/2024 gives 01/01/2025 to 31/12/2025.
TFiscalYearDates NextFiscalYearDates(const QDate &opening, const QDate &closing)
{
    Q_UNUSED(opening);
    return {closing.addDays(1), closing.addYears(1)};
}

// Returns whether a header was deleted; an entry that does not exist gives false without an error.
// The counter of the fiscal year is not touched here, so callers that give numbers back set it
// themselves afterwards.
bool DeleteLedgerEntry(TfwConnection &connection, int company, int ejercicio, int numero)
{
    const sql::SqlParams key {{QStringLiteral("EMPRESA"), company}, {QStringLiteral("EJERCICIO"), ejercicio},
        {QStringLiteral("NUMERO"), numero}};
    // The journal has no cascading key: the lines go first, in the same
    // unit as their header.
    TfwTransaction transaction(connection);
    closingRunCommand(connection,
        QStringLiteral("DELETE FROM LDGAsientosLin WHERE Empresa = :EMPRESA AND Ejercicio = :EJERCICIO"
                       " AND Numero = :NUMERO"),
        key);
    const int headers = closingRunCommand(connection,
        QStringLiteral("DELETE FROM LDGAsientosCab WHERE Empresa = :EMPRESA AND Ejercicio = :EJERCICIO"
                       " AND Numero = :NUMERO"),
        key);
    transaction.Commit();
    return headers > 0;
}

// ---- closing

TLDGCierreEjercicio::TLDGCierreEjercicio(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
    , m_context(context)
{
    // Without a connection from the caller the object opens its own, which it owns as a child and
    // which every component below then shares.
    if (!m_connection) {
        m_connection = new TfwConnection(this);
        m_connection->Open();
    }
    // Two components on the same table, because the opening step needs the closing year's dates
    // and the next year's record at the same time.
    m_years = TfwDataComponent::Create<TdcLDGEjercicios>(this, QStringLiteral("Ejercicio"), m_connection, m_context);
    m_nextYears = TfwDataComponent::Create<TdcLDGEjercicios>(
        this, QStringLiteral("EjercicioSiguiente"), m_connection, m_context);
    m_accounts = TfwDataComponent::Create<TdcLDGCuentas>(this, QStringLiteral("Cuentas"), m_connection, m_context);
    m_header = TfwDataComponent::Create<TdcLDGAsientosCab>(this, QStringLiteral("Asiento"), m_connection, m_context);
    m_lines = TfwDataComponent::Create<TdcLDGAsientosLin>(this, QStringLiteral("Lineas"), m_connection, m_context);
    m_closingLines
        = TfwDataComponent::Create<TdcLDGAsientosLin>(this, QStringLiteral("LineasCierre"), m_connection, m_context);
    m_diagnosis = new TkvDiagnosisAsiento(this, m_connection);
    // The check works on the same header and line components the entry is written with, so what
    // these have selected when CheckEntry runs is what gets checked and posted.
    m_diagnosis->SetEntry(m_header, m_lines);
    m_lastNumber = new TLDGBuscarUltimoNumeroAsiento(this, m_connection, m_context.Company);
    m_drafts = new TLDGContarAsientosEnElBorradorEjercicio(this, m_connection, m_context.Company);
    m_closingList = new TLDGListaAsientosDeCierre(this, m_connection, m_context.Company);
    m_openingList = new TLDGListaAsientosDeApertura(this, m_connection, m_context.Company);
    // Read from the company's row, as the entry check reads them.
    const TEntryCheckParameters parameters = EntryCheckParameters(*m_connection, m_context.Company);
    m_analytics = parameters.accounts.analyticsOn;
    m_levels = parameters.accounts.levels;
}

TLDGCierreEjercicio::~TLDGCierreEjercicio() = default;

// Year 0 means nothing is prepared. RaiseStop leaves by exception, so callers can go on without
// testing a result.
void TLDGCierreEjercicio::requireYear() const
{
    if (m_year == 0)
        RaiseStop(QStringLiteral("No se ha preparado el cierre de ningún ejercicio"));
}

// Selects the year and resets what an earlier run left behind. False means the closing cannot go
// on yet: drafts are pending or the user declined to replace earlier entries. A missing or already
// closed year stops before any of the state changes.
bool TLDGCierreEjercicio::Prepare(int ejercicio)
{
    m_years->SelectByPKOrRaise(QVariantList {ejercicio});
    if (m_years->Estado->AsInteger() == 1)
        RaiseStop(QStringLiteral("Este Ejercicio ya esta Cerrado: ") + QString::number(ejercicio));
    m_year = ejercicio;
    m_nextYear = ejercicio + 1;
    m_cancelAllowed = true;
    m_groups.fill(false);
    m_generated.fill(QVariantList());
    m_closingKey.clear();
    // Needs m_year, which is why the year is set before the question. Drafts are looked at before
    // earlier closing entries are deleted, so a run that stops here has deleted nothing.
    if (!CheckDrafts())
        return false;
    // Earlier closing-type entries (kept by a reopening, say) are replaced
    // by this closing: only once the user has seen their numbers.
    QStringList earlier;
    if (m_closingList->Execute(qint16(m_year), earlier)) {
        const QString text = QStringLiteral("El Ejercicio ") + QString::number(m_year)
            + QStringLiteral(" ya tiene asientos de regularización o cierre (números: ") + closingJoinedNumbers(earlier)
            + QStringLiteral("). Se borrarán antes de generar el cierre.") + QStringLiteral("\r\n\r\n")
            + QStringLiteral("¿Desea continuar?");
        // Declining puts the year back to 0, so that the later steps refuse to run until Prepare
        // is called again.
        if (!AskYes(Ask, text, 2)) {
            m_year = 0;
            return false;
        }
        TfwTransaction transaction(*m_connection);
        int lastDeleted = 0;
        for (const QString &numero : std::as_const(earlier)) {
            DeleteLedgerEntry(*m_connection, m_context.Company, m_year, numero.toInt());
            lastDeleted = std::max(lastDeleted, numero.toInt());
        }
        // When they were the year's last entries their numbers are given
        // back, as a cancelled closing gives them.
        if (m_years->ContadorAsientos->AsInteger() == lastDeleted) {
            m_years->Edit();
            m_years->ContadorAsientos->setAsInteger(highestEntry(m_year));
            m_years->Post();
        }
        transaction.Commit();
    }
    return true;
}

// True only when the year has no drafts. It returns false even when the user agrees to pass them
// now, because opening the drafts window does not prove that they were passed: the caller has to
// check again afterwards.
bool TLDGCierreEjercicio::CheckDrafts()
{
    requireYear();
    if (m_drafts->Execute(qint16(m_year)) <= 0)
        return true;
    if (AskYes(Ask,
            QStringLiteral("Hay asientos pendientes de pasar al diario. Para poder cerrar el ejercicio es necesario "
                           "pasar todos los asientos del borrador al diario.  ¿Desea pasarlos ahora?"))
        && OpenDrafts)
        OpenDrafts(m_year);
    return false;
}

// Marks an account group, 0 to 9, for the regularisation; groups left unmarked go to the closing
// entry. Other numbers are ignored, and Group answers false for them.
void TLDGCierreEjercicio::SetGroup(int group, bool on)
{
    if (group >= 0 && group <= 9)
        m_groups.at(std::size_t(group)) = on;
}

bool TLDGCierreEjercicio::Group(int group) const
{
    return group >= 0 && group <= 9 && m_groups.at(std::size_t(group));
}

bool TLDGCierreEjercicio::AnyGroupSelected() const
{
    for (bool on : m_groups)
        if (on)
            return true;
    return false;
}

// Appends an entry header and returns its number. Number 0 asks the fiscal year's counter for the
// next one; any other number is used as given, which lets a new opening entry take the place of
// the old one. The year's record is selected first because both the counter and the dates behind
// Mes come from it.
int TLDGCierreEjercicio::appendHeader(int ejercicio, int numero, const QDate &fecha, int tipo, const QString &concepto)
{
    TdcLDGEjercicios *years = ejercicio == m_year ? m_years : m_nextYears;
    years->SelectByPKOrRaise(QVariantList {ejercicio});
    if (numero == 0)
        numero = years->NextEntryNumber();
    m_header->OpenAndAppend();
    m_header->Ejercicio->setAsInteger(ejercicio);
    m_header->Numero->setAsInteger(numero);
    m_header->Fecha->setAsDateTime(closingDayStart(fecha));
    m_header->Tipo->setAsInteger(tipo);
    m_header->Mes->setAsInteger(CalcEntryMonth(
        tipo, fecha, years->FechaApertura->AsDateTime().date(), years->FechaCierre->AsDateTime().date()));
    m_header->Comentario->setAsString(concepto);
    m_header->Post();
    return numero;
}

// Writes one line under the current m_lineCounter and does not advance it: the caller must do so
// before each call, or two lines would get the same number. An empty account or centre is left
// unassigned instead of being stored as empty text.
void TLDGCierreEjercicio::appendLine(int ejercicio, int numero, const QString &cuenta, const QString &centro,
    const QString &concepto, const QString &documento, const QString &signo, Currency importe)
{
    if (m_lines->Active())
        m_lines->Append();
    else
        m_lines->OpenAndAppend();
    m_lines->Ejercicio->setAsInteger(ejercicio);
    m_lines->Numero->setAsInteger(numero);
    m_lines->Linea->setAsInteger(m_lineCounter);
    if (!cuenta.isEmpty())
        m_lines->Cuenta->setAsString(cuenta);
    if (!centro.isEmpty())
        m_lines->Centro->setAsString(centro);
    m_lines->Concepto->setAsString(concepto);
    m_lines->Documento->setAsString(documento);
    m_lines->Signo->setAsString(signo);
    m_lines->Importe->setAsCurrency(importe);
    m_lines->Post();
}

// Adds the lines that bring every account of one group to zero, and adds their amounts to the
// debit and credit totals. With analytics on, the balances come per account and centre, so an
// account can give several lines.
void TLDGCierreEjercicio::addBalanceLines(int group, int numero, const QString &concepto)
{
    QObject scope;
    TLDGListaSaldoActualSubcuentas *balances = m_analytics
        ? new TLDGListaSaldoActualSubcuentasCentros(&scope, m_connection, m_context.Company)
        : new TLDGListaSaldoActualSubcuentas(&scope, m_connection, m_context.Company);
    TfwQuery *rows = balances->Open(qint16(m_year), QString::number(m_levels), QString::number(group));
    struct Row {
        QString cuenta, centro;
        Currency saldo;
    };
    // The balances are copied and the query closed before the first line is written, so the entry
    // being built cannot change the rows still being read.
    QList<Row> found;
    for (rows->First(); !rows->Eof(); rows->Next())
        found.append({rows->FieldByName(QStringLiteral("Cuenta"))->AsString(),
            m_analytics ? rows->FieldByName(QStringLiteral("Centro"))->AsString() : QString(),
            rows->FieldByName(QStringLiteral("SALDO"))->AsCurrency()});
    rows->Close();
    const QString documento = QString::number(m_year);
    for (const Row &row : std::as_const(found)) {
        // Skipped before the counter moves, so accounts without balance leave no gap in the line
        // numbers.
        if (row.saldo == Currency())
            continue;
        m_lineCounter += 5000;
        // A code missing from the chart is left empty: the check refuses it.
        const QString cuenta = m_accounts->SelectByPK(QVariantList {row.cuenta}) ? row.cuenta : QString();
        QString signo;
        Currency importe;
        // A positive balance is a debit one and is cancelled on the credit side: 1,000.00 gives H
        // 1,000.00, and -1,500.00 gives D 1,500.00. The amount written is positive either way.
        if (row.saldo > Currency()) {
            signo = QStringLiteral("H");
            importe = row.saldo;
            m_totalCredit += importe;
        } else {
            signo = QStringLiteral("D");
            importe = -row.saldo;
            m_totalDebit += importe;
        }
        appendLine(m_year, numero, cuenta, row.centro, concepto, documento, signo, importe);
    }
}

// Expects m_header to stand on the entry just written. When the check returns false the entry is
// neither posted nor removed: the caller still commits it, and showEntry tells the user to revise
// it.
void TLDGCierreEjercicio::checkAndPost()
{
    // The lines the check reads are exactly the entry's.
    const int ejercicio = m_header->Ejercicio->AsInteger();
    const int numero = m_header->Numero->AsInteger();
    // The line component is shared by all the steps and can still hold rows of an earlier entry,
    // so it is selected again by year and number.
    m_lines->SelectWhere(QVariantList {QStringLiteral("Ejercicio"), QStringLiteral("Numero")}, 0,
        QStringLiteral("Linea"), QVariantList {ejercicio, numero},
        QVariantList {QStringLiteral("="), QStringLiteral("=")});
    if (m_diagnosis->CheckEntry(false))
        m_diagnosis->ToJournal();
}

// Reads the header again, since posting may have changed its Estado. Anything but 1 means the
// entry did not reach the journal: the user gets the warning first, and the entry is shown in both
// cases.
void TLDGCierreEjercicio::showEntry(const QVariantList &key)
{
    m_header->SelectByPKOrRaise(key);
    if (m_header->Estado->AsInteger() != 1) {
        TfwRuleNotes notes;
        notes.Refuse(QStringLiteral("ERROR al pasar el asiento al diario. Revise el asiento!"));
        AskNote(Ask, notes.Notes().first());
    }
    if (ShowEntry)
        ShowEntry(key.at(0).toInt(), key.at(1).toInt());
}

// Shared by the regularisation (step 0) and the closing entry (step 1), both dated on the year's
// closing date with type 2. The step is the slot of m_generated that receives the entry's key.
QVariantList TLDGCierreEjercicio::balanceEntry(
    int step, const QString &concepto, bool regularised, const QString &cuentaPYG)
{
    requireYear();
    QVariantList key;
    {
        TfwTransaction transaction(*m_connection);
        m_years->SelectByPKOrRaise(QVariantList {m_year});
        const int numero = appendHeader(m_year, 0, m_years->FechaCierre->AsDateTime().date(), 2, concepto);
        key = QVariantList {m_year, numero};
        m_lineCounter = 0;
        m_totalDebit = Currency();
        m_totalCredit = Currency();
        for (int group = 0; group <= 9; ++group)
            if (Group(group) == regularised)
                addBalanceLines(group, numero, concepto);
        // The regularisation's result: what balances it on the profit and
        // loss account.
        if (regularised) {
            m_lineCounter += 10000;
            // Expenses of 1,000.00 are cancelled with H and income of 1,500.00 with D, so net is
            // 500.00 and the result account gets H 500.00, a profit; both sides then add up to
            // 1,500.00. A negative net goes to D with its sign removed. A net of zero still writes
            // a line, D with amount 0.
            const Currency net = m_totalDebit - m_totalCredit;
            appendLine(m_year, numero, cuentaPYG, QString(), concepto, QString::number(m_year),
                net > Currency() ? QStringLiteral("H") : QStringLiteral("D"), net > Currency() ? net : -net);
        }
        checkAndPost();
        transaction.Commit();
    }
    // Recorded only after the commit, so Cancel knows just entries that were really stored. The
    // messages and the entry window also wait until here, so no transaction stays open while the
    // user reads them.
    m_generated.at(std::size_t(step)) = key;
    showEntry(key);
    return key;
}

QVariantList TLDGCierreEjercicio::GenerateRegularisation(const QString &cuentaPYG, const QString &concepto)
{
    return balanceEntry(0, concepto, true, cuentaPYG);
}

// Keeps the key apart as well, because GenerateOpening builds its lines from this entry.
QVariantList TLDGCierreEjercicio::GenerateClosing(const QString &concepto)
{
    const QVariantList key = balanceEntry(1, concepto, false, QString());
    m_closingKey = key;
    return key;
}

// Writes the next year's opening entry as the mirror of the closing entry, creating that fiscal
// year first if it does not exist. Returns an empty key when the user refuses to replace an
// existing opening entry.
QVariantList TLDGCierreEjercicio::GenerateOpening(const QString &concepto)
{
    requireYear();
    if (m_closingKey.isEmpty())
        RaiseStop(QStringLiteral("Antes de la apertura debe generarse el asiento de cierre"));
    m_years->SelectByPKOrRaise(QVariantList {m_year});
    if (!m_nextYears->SelectByPK(QVariantList {m_nextYear})) {
        const TFiscalYearDates dates = NextFiscalYearDates(
            m_years->FechaApertura->AsDateTime().date(), m_years->FechaCierre->AsDateTime().date());
        // A transaction of its own: the new fiscal year stays even if the opening entry fails
        // later, and a second attempt finds it already there.
        TfwTransaction transaction(*m_connection);
        m_nextYears->AddFiscalYear(m_nextYear);
        m_nextYears->SelectByPKOrRaise(QVariantList {m_nextYear});
        m_nextYears->Edit();
        m_nextYears->FechaApertura->setAsDateTime(closingDayStart(dates.opening));
        m_nextYears->FechaCierre->setAsDateTime(closingDayStart(dates.closing));
        m_nextYears->Post();
        transaction.Commit();
    }
    QVariantList key;
    {
        TfwTransaction transaction(*m_connection);
        int numero = 0;
        QStringList openings;
        if (m_openingList->Execute(qint16(m_nextYear), openings)) {
            const QString text = QStringLiteral("El Ejercicio ") + QString::number(m_nextYear)
                + QStringLiteral(" ya tiene asiento de apertura. ¿Confirma la sustitución del actual asiento de "
                                 "apertura por el ")
                + QStringLiteral(" que se va a generar ahora?");
            // Refusing leaves before anything is written, with the existing opening entry intact
            // and the closing still open to cancellation.
            if (!AskYes(Ask, text))
                return {};
            // From here on Cancel is refused: it could delete the new opening entry but not bring
            // back the one replaced.
            m_cancelAllowed = false;
            // The new entry takes the number of the first opening entry found, and all of those
            // found are deleted before it is written, so the number is free.
            numero = openings.first().toInt();
            for (const QString &n : std::as_const(openings))
                DeleteLedgerEntry(*m_connection, m_context.Company, m_nextYear, n.toInt());
        } else {
            QObject scope;
            auto *probe = TfwDataComponent::Create<TdcLDGAsientosCab>(
                &scope, QStringLiteral("Primero"), m_connection, m_context);
            // The opening entry takes number 1 when the next year has none yet. If 1 is in use, 0
            // makes appendHeader draw the next number from the counter.
            numero = probe->SelectByPK(QVariantList {m_nextYear, 1}) ? 0 : 1;
        }
        m_nextYears->SelectByPKOrRaise(QVariantList {m_nextYear});
        numero = appendHeader(m_nextYear, numero, m_nextYears->FechaApertura->AsDateTime().date(), 0, concepto);
        key = QVariantList {m_nextYear, numero};
        // The stored closing key holds year and number in the order of the two columns, so it
        // serves directly as the filter values.
        m_closingLines->SelectWhere(QVariantList {QStringLiteral("Ejercicio"), QStringLiteral("Numero")}, 0,
            QStringLiteral("Linea"), m_closingKey, QVariantList {QStringLiteral("="), QStringLiteral("=")});
        struct Line {
            QString cuenta, centro, signo;
            Currency importe;
        };
        QList<Line> closing;
        dataset::DataSet *from = m_closingLines->DataSet();
        for (from->First(); !from->Eof(); from->Next())
            closing.append({m_closingLines->Cuenta->AsString(), m_closingLines->Centro->AsString(),
                m_closingLines->Signo->AsString(), m_closingLines->Importe->AsCurrency()});
        const QString documento = QString::number(m_nextYear);
        for (const Line &line : std::as_const(closing)) {
            // The numbers go on from the closing entry's last line.
            m_lineCounter += 10000;
            // Account, centre and amount are copied and only the side is swapped: an account
            // closed with H 1,000.00 opens with D 1,000.00, the balance it had before the closing.
            appendLine(m_nextYear, numero, line.cuenta, line.centro, concepto, documento,
                line.signo == QLatin1String("D") ? QStringLiteral("H") : QStringLiteral("D"), line.importe);
        }
        checkAndPost();
        transaction.Commit();
    }
    m_generated.at(2) = key;
    showEntry(key);
    return key;
}

// Estado 1 is what Prepare refuses and what LastClosedYear looks for. The moment of closing is
// stored with it.
void TLDGCierreEjercicio::SetClosed()
{
    requireYear();
    m_years->SelectByPKOrRaise(QVariantList {m_year});
    m_years->Edit();
    m_years->Estado->setAsInteger(1);
    m_years->UltimaFechaCierre->setAsDateTime(QDateTime::currentDateTime());
    m_years->Post();
}

int TLDGCierreEjercicio::highestEntry(int ejercicio)
{
    return m_lastNumber->Execute(qint16(ejercicio));
}

// Deletes the entries generated since Prepare and sets the counters of both years back, in one
// transaction. With nothing generated it returns without writing. A next year that GenerateOpening
// created is kept.
void TLDGCierreEjercicio::Cancel()
{
    if (!m_cancelAllowed)
        RaiseStop(QStringLiteral("No es posible cancelar el Cierre en este punto."));
    bool any = false;
    for (const QVariantList &key : m_generated)
        any = any || !key.isEmpty();
    if (!any)
        return;
    TfwTransaction transaction(*m_connection);
    for (const QVariantList &key : m_generated)
        if (!key.isEmpty())
            DeleteLedgerEntry(*m_connection, m_context.Company, key.at(0).toInt(), key.at(1).toInt());
    for (TdcLDGEjercicios *years : {m_years, m_nextYears}) {
        const int ejercicio = years == m_years ? m_year : m_nextYear;
        // The next year may not exist if the closing was cancelled before the opening step.
        if (!years->SelectByPK(QVariantList {ejercicio}))
            continue;
        years->Edit();
        // Read after the deletions, so the counter falls to the highest number that remains and
        // the deleted numbers can be given out again.
        years->ContadorAsientos->setAsInteger(highestEntry(ejercicio));
        years->Post();
    }
    transaction.Commit();
    // Cleared only after the commit, so a failed cancellation keeps the keys. Without the closing
    // key, GenerateOpening asks for a new closing entry first.
    m_generated.fill(QVariantList());
    m_closingKey.clear();
}

// ---- reopening

TLDGReabrirEjercicio::TLDGReabrirEjercicio(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
    , m_context(context)
{
    if (!m_connection) {
        m_connection = new TfwConnection(this);
        m_connection->Open();
    }
    m_years = TfwDataComponent::Create<TdcLDGEjercicios>(this, QStringLiteral("Ejercicio"), m_connection, m_context);
    m_lastNumber = new TLDGBuscarUltimoNumeroAsiento(this, m_connection, m_context.Company);
}

TLDGReabrirEjercicio::~TLDGReabrirEjercicio() = default;

// Goes from the latest year down and returns the first with Estado 1: with 2024 open and 2023 and
// 2022 closed, the answer is 2023. Returns 0 when no year is closed.
int TLDGReabrirEjercicio::LastClosedYear()
{
    TfwQuery q;
    q.SetDBConnection(m_connection);
    q.SetSQLText(QStringLiteral("SELECT Ejercicio, Estado FROM LDGEjercicios WHERE Empresa = :EMPRESA"
                                " ORDER BY Ejercicio DESC"));
    q.ParamByName(QStringLiteral("EMPRESA"))->setValue(m_context.Company);
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        if (q.Fields().at(1)->AsInteger() == 1)
            return q.Fields().at(0)->AsInteger();
    return 0;
}

// Selects a closed year and lists the entries its closing left: those of closing type in the year
// itself and the opening ones of the year after. Nothing is written yet; the list is what Reopen
// deletes if asked to. A year that is already open stops.
void TLDGReabrirEjercicio::Prepare(int ejercicio)
{
    m_years->SelectByPKOrRaise(QVariantList {ejercicio});
    if (m_years->Estado->AsInteger() == 0)
        RaiseStop(QStringLiteral("Este Ejercicio ya esta Abierto: ") + QString::number(ejercicio));
    m_year = ejercicio;
    m_entries.clear();
    QObject scope;
    TLDGListaAsientosDeCierre closing(&scope, m_connection, m_context.Company);
    TLDGListaAsientosDeApertura opening(&scope, m_connection, m_context.Company);
    auto *header
        = TfwDataComponent::Create<TdcLDGAsientosCab>(&scope, QStringLiteral("Asiento"), m_connection, m_context);
    // Each listed entry gets a text of date and comment, such as "31/12/2024 - Cierre". A number
    // without a header raises an error instead of being skipped.
    const auto add = [&](int year, const QStringList &numbers) {
        for (const QString &n : numbers) {
            header->SelectByPKOrRaise(QVariantList {year, n.toInt()});
            m_entries.append({year, n.toInt(),
                DateToStr(header->Fecha->AsDateTime().date()) + QStringLiteral(" - ")
                    + header->Comentario->AsString()});
        }
    };
    QStringList numbers;
    closing.Execute(qint16(ejercicio), numbers);
    add(ejercicio, numbers);
    opening.Execute(qint16(ejercicio + 1), numbers);
    add(ejercicio + 1, numbers);
}

// Opens the prepared year again, with or without deleting the listed entries. Entries that are
// kept are found by the closing's Prepare, which offers to replace them.
void TLDGReabrirEjercicio::Reopen(bool deleteEntries)
{
    if (m_year == 0)
        RaiseStop(QStringLiteral("No se ha preparado la reapertura de ningún ejercicio"));
    TfwTransaction transaction(*m_connection);
    if (deleteEntries)
        for (const TReopenEntry &entry : std::as_const(m_entries))
            DeleteLedgerEntry(*m_connection, m_context.Company, entry.Ejercicio, entry.Numero);
    m_years->SelectByPKOrRaise(QVariantList {m_year});
    m_years->Edit();
    // Must come after the deletions: the counter is set to the highest number still in the year,
    // so new entries follow on from it. Counter and Estado are stored together with the deletions
    // or not at all.
    m_years->ContadorAsientos->setAsInteger(m_lastNumber->Execute(qint16(m_year)));
    m_years->Estado->setAsInteger(0);
    m_years->UltimaFechaAbierto->setAsDateTime(QDateTime::currentDateTime());
    m_years->Post();
    transaction.Commit();
}

} // namespace talvo
