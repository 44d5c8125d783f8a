/*
 * Holds a bank's statement and its ledger account as two views and writes or deletes the rows of
 * BancosMovimientosConciliacion that tie them together. SetBank, SetFilter and SetStartDate merely
 * store values, which Reload then applies to the views. A click goes through CellClicked, whose
 * verdict decides what the other view selects. Reconciling works from the selections and undoing
 * from the current row; after a write both empty the selections and refresh the reconciled marks.
 * Most write errors come back as a failed outcome, while those of DeletePeriod reach its caller.
 */
#include "treasury/TreasuryServices.h"
#include "treasury/BankReconciliation.h"

#include <QDateTime>
#include <QObject>
#include <QVariantList>

#include "accounting/dmBancosMovimientos.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwTransaction.h"
#include "platform/dataset/core/DataSet.h"
#include "treasury/kvLDGImportN43.h"

namespace talvo::treasury {

namespace {

// Ends with a blank because the callers append the verb, "conciliar" or "desconciliar".
const QString kNote = QStringLiteral("NOTA: Para seleccionar una línea, mantenga pulsada la tecla \"Ctrl\" y haga "
                                     "clic con el ratón sobre la línea que desea ");

// Removes the pairs of this journal line whatever statement line they belong to. It opens no
// transaction, so a caller that deletes several lines must hold one.
void deletePairsOfJournalLine(TfwConnection &connection, int empresa, const TJournalLineKey &line)
{
    TfwQuery query;
    query.SetDBConnection(&connection);
    query.SetSQLText(QStringLiteral("DELETE FROM BancosMovimientosConciliacion WHERE Empresa = :PARAM_EMPRESA AND "
                                    "AsientoEjercicio = :PARAM_EJERCICIO AND AsientoNumero = :PARAM_NUMERO AND "
                                    "AsientoLinea = :PARAM_LINEA"));
    query.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(empresa);
    query.ParamByName(QStringLiteral("PARAM_EJERCICIO"))->setValue(line.Ejercicio);
    query.ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(line.Numero);
    query.ParamByName(QStringLiteral("PARAM_LINEA"))->setValue(line.Linea);
    query.ExecSQL();
}

// The selected rows of a view, or the first reconciled one among them.
bool anyReconciled(const TStatementView &view)
{
    for (int row : view.Selection())
        if (view.Rows().at(size_t(row)).Reconciled)
            return true;
    return false;
}

// Amounts are read through the view, the same figure that the automatic matching passes to
// SelectMatchingRow.
Currency selectedAmount(const TStatementView &view)
{
    Currency sum;
    for (int row : view.Selection())
        sum += view.Amount(row);
    return sum;
}

} // namespace

// Pairs each statement line with each journal line, so 2 statement lines and 3 journal lines give
// up to 6 rows. Undoing and the display of a group follow these crossed pairs.
void WriteReconciliationPairs(TfwConnection &connection, const TfwContext &context, const QList<int> &statementLines,
    const QList<TJournalLineKey> &journalLines)
{
    QObject owner;
    auto *pairs = TfwDataComponent::Create<TdcBancosMovimientosConciliacion>(
        &owner, QStringLiteral("BancosMovimientosConciliacion"), &connection, context);
    const auto beforePairPost = TreasuryServices::Get(&TTreasuryServices::beforePairPost);
    TfwTransaction transaction(connection);
    int index = 0;
    for (int numOperacion : statementLines) {
        for (const TJournalLineKey &line : journalLines) {
            // An existing pair is passed over, so a repeated call adds nothing. The index given to
            // the hook counts just the pairs about to be written: a skipped one does not advance
            // it.
            if (pairs->SelectByPK(QVariantList {numOperacion, line.Ejercicio, line.Numero, line.Linea}))
                continue;
            if (beforePairPost)
                beforePairPost(connection, index);
            ++index;
            pairs->Append();
            if (TfwSmallintField *company = pairs->GetCompanyField())
                company->setValue(context.Company);
            pairs->NumOperacion->setValue(numOperacion);
            pairs->AsientoEjercicio->setValue(line.Ejercicio);
            pairs->AsientoNumero->setValue(line.Numero);
            pairs->AsientoLinea->setValue(line.Linea);
            pairs->Post();
        }
    }
    // Leaving by an exception before this point rolls back the pairs already posted.
    transaction.Commit();
}

// The fixed order matters to ReconciledEntryRow, which takes the first key; a line without pairs
// gives an empty list.
QList<TJournalLineKey> PairsOfStatementLine(TfwConnection &connection, int numOperacion)
{
    TfwQuery query;
    query.SetDBConnection(&connection);
    query.SetSQLText(QStringLiteral("SELECT AsientoEjercicio, AsientoNumero, AsientoLinea FROM "
                                    "BancosMovimientosConciliacion WHERE NumOperacion = :PARAM_NUM ORDER BY "
                                    "AsientoEjercicio, AsientoNumero, AsientoLinea"));
    query.ParamByName(QStringLiteral("PARAM_NUM"))->setValue(numOperacion);
    query.Open();
    return ReadJournalLineKeys(query);
}

QList<int> PairsOfJournalLine(TfwConnection &connection, int empresa, const TJournalLineKey &line)
{
    TfwQuery query;
    query.SetDBConnection(&connection);
    query.SetSQLText(QStringLiteral("SELECT NumOperacion FROM BancosMovimientosConciliacion WHERE Empresa = "
                                    ":PARAM_EMPRESA AND AsientoEjercicio = :PARAM_EJERCICIO AND AsientoNumero = "
                                    ":PARAM_NUMERO AND AsientoLinea = :PARAM_LINEA ORDER BY NumOperacion"));
    query.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(empresa);
    query.ParamByName(QStringLiteral("PARAM_EJERCICIO"))->setValue(line.Ejercicio);
    query.ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(line.Numero);
    query.ParamByName(QStringLiteral("PARAM_LINEA"))->setValue(line.Linea);
    query.Open();
    QList<int> lines;
    for (query.First(); !query.Eof(); query.Next())
        lines << query.Fields().at(0)->AsInteger();
    return lines;
}

// The connection is held by reference and must outlive this object; the context is copied.
TBankReconciliation::TBankReconciliation(TfwConnection &connection, const TfwContext &context)
    : m_connection(connection)
    , m_context(context)
    , m_empresa(context.Company)
{
}

// Trimming makes a code of blanks count as no bank in the isEmpty checks of the other methods.
void TBankReconciliation::SetBank(const QString &banco, const QString &cuenta)
{
    m_banco = banco.trimmed();
    m_cuenta = cuenta.trimmed();
}

void TBankReconciliation::Reload()
{
    m_bank.Load(m_connection, m_empresa, m_banco, m_filter, m_from);
    ReloadLedger();
}

void TBankReconciliation::ReloadLedger()
{
    // Without a bank the account is withheld, even if SetBank was given one.
    m_ledger.Load(m_connection, m_empresa, m_banco.isEmpty() ? QString() : m_cuenta, m_filter, m_from);
}

void TBankReconciliation::ClearSelections()
{
    m_bank.ClearSelection();
    m_ledger.ClearSelection();
}

// Both views are refreshed together, since a pair written or deleted changes the mark on both
// sides.
void TBankReconciliation::refreshReconciled()
{
    m_bank.RefreshReconciled(m_connection, m_empresa);
    m_ledger.RefreshReconciled(m_connection, m_empresa);
}

namespace {

// A plain click also moves the current row, which Undo, EntryRefusal and ReconciledEntryRow start
// from.
void clickRow(TStatementView &view, int row, bool ctrl)
{
    view.SetCurrent(row);
    if (ctrl)
        view.Toggle(row);
    else
        view.ClearSelection();
}

// The statement lines of a journal line, selected in the bank view.
bool selectReconciledWithLine(TfwConnection &connection, int empresa, TStatementView &bank, const TJournalLineKey &line)
{
    bool found = false;
    for (int numOperacion : PairsOfJournalLine(connection, empresa, line)) {
        // A paired line need not be among the loaded rows; a negative row is passed over, and the
        // result is true once at least one line was found.
        const int row = bank.FindStatementLine(numOperacion);
        if (row >= 0) {
            bank.Select(row);
            found = true;
        }
    }
    return found;
}

// The journal lines of a statement line, selected in the ledger view.
bool selectLinesOfMovement(TfwConnection &connection, TStatementView &ledger, int numOperacion)
{
    bool found = false;
    for (const TJournalLineKey &line : PairsOfStatementLine(connection, numOperacion)) {
        // Journal lines that are not loaded in the ledger view are skipped in the same way.
        const int row = ledger.FindJournalLine(line);
        if (row >= 0) {
            ledger.Select(row);
            found = true;
        }
    }
    return found;
}

} // namespace

TReconcileOutcome TBankReconciliation::ClickBankRow(int row, bool ctrl, bool afterEntry)
{
    clickRow(m_bank, row, ctrl);
    return BankSelectionChanged(afterEntry);
}

// Just the Selected verdict goes on past the switch to look for a match; the other three settle
// the selections and return.
TReconcileOutcome TBankReconciliation::BankSelectionChanged(bool afterEntry)
{
    const TStatementClick click = m_bank.CellClicked();
    switch (click.What) {
    case TStatementClick::Cleared:
        ClearSelections();
        return {};
    case TStatementClick::Refused:
        // When the refusal leaves nothing selected here, the other view must not keep a selection
        // without its counterpart.
        if (m_bank.Selection().isEmpty())
            m_ledger.ClearSelection();
        return {.Message = click.Message};
    case TStatementClick::Counterpart: {
        m_ledger.ClearSelection();
        const int num = m_bank.Rows().at(size_t(m_bank.Current())).NumOperacion;
        if (selectLinesOfMovement(m_connection, m_ledger, num))
            for (int line : m_ledger.Selection())
                selectReconciledWithLine(m_connection, m_empresa, m_bank, m_ledger.Rows().at(size_t(line)).Line);
        return {};
    }
    case TStatementClick::Selected:
        break;
    }
    // The matching journal line is selected whether or not afterEntry is set, as the left operand
    // runs first. With afterEntry the pair is reconciled at once, still subject to the checks of
    // ReconcileSelected.
    if (m_ledger.SelectMatchingRow(click.Fecha, click.Amount) && afterEntry)
        return ReconcileSelected();
    return {};
}

TReconcileOutcome TBankReconciliation::ClickLedgerRow(int row, bool ctrl)
{
    clickRow(m_ledger, row, ctrl);
    return LedgerSelectionChanged();
}

// Mirrors BankSelectionChanged with the sides exchanged, but never writes pairs.
TReconcileOutcome TBankReconciliation::LedgerSelectionChanged()
{
    const TStatementClick click = m_ledger.CellClicked();
    switch (click.What) {
    case TStatementClick::Cleared:
        ClearSelections();
        return {};
    case TStatementClick::Refused:
        if (m_ledger.Selection().isEmpty())
            m_bank.ClearSelection();
        return {.Message = click.Message};
    case TStatementClick::Counterpart: {
        // The same two hops from the other side: statement lines of the journal line first, then
        // all their loaded journal lines.
        m_bank.ClearSelection();
        const TJournalLineKey line = m_ledger.Rows().at(size_t(m_ledger.Current())).Line;
        if (selectReconciledWithLine(m_connection, m_empresa, m_bank, line))
            for (int statement : m_bank.Selection())
                selectLinesOfMovement(m_connection, m_ledger, m_bank.Rows().at(size_t(statement)).NumOperacion);
        return {};
    }
    case TStatementClick::Selected:
        break;
    }
    // The result is not needed: a match is just selected, and a missing one is no error.
    m_bank.SelectMatchingRow(click.Fecha, click.Amount);
    return {};
}

// Translates the selected row positions of both views into keys and stores their pairs. It checks
// neither amounts nor marks and leaves the selections as they are; both are the callers' task.
TReconcileOutcome TBankReconciliation::writeSelection()
{
    QList<int> statementLines;
    for (int row : m_bank.Selection())
        statementLines << m_bank.Rows().at(size_t(row)).NumOperacion;
    QList<TJournalLineKey> journalLines;
    for (int row : m_ledger.Selection())
        journalLines << m_ledger.Rows().at(size_t(row)).Line;
    try {
        WriteReconciliationPairs(m_connection, m_context, statementLines, journalLines);
    } catch (const std::exception &error) {
        // Nothing of the pairs stayed: the user must not think them reconciled.
        return {.Message = QString::fromUtf8(error.what()), .Failed = true};
    }
    return {.Written = true};
}

// The refusals return before anything changes, so the user's selections stay and can be corrected.
TReconcileOutcome TBankReconciliation::ReconcileSelected()
{
    if (m_bank.Selection().isEmpty() || m_ledger.Selection().isEmpty())
        return {.Message = QStringLiteral("Debe seleccionar al menos una línea de cada lista\n\n") + kNote
                + QStringLiteral("conciliar")};
    if (anyReconciled(m_bank))
        return {.Message = QStringLiteral("Hay líneas marcadas que ya estan conciliadas")};
    if (anyReconciled(m_ledger))
        return {.Message = QStringLiteral("Hay Líneas marcadas que ya estan conciliadas")};
    // The totals must be equal, without tolerance: statement lines of 100.00 and 50.00 go with one
    // journal line of 150.00, but not with one of 149.99.
    if (selectedAmount(m_bank) != selectedAmount(m_ledger))
        return {.Message = QStringLiteral("No es posible conciliar porque los importes no coinciden")};
    TReconcileOutcome outcome = writeSelection();
    // Selections and marks are renewed after a failed write too, and the outcome is kept aside to
    // be returned afterwards.
    ClearSelections();
    refreshReconciled();
    return outcome;
}

TReconcileOutcome TBankReconciliation::ReconcileAutomatically(
    const QDate &from, int days, const std::function<TAutoAnswer()> &ask)
{
    m_bank.SetDayWindow(days);
    m_ledger.SetDayWindow(days);
    m_bank.GoToDate(from);
    // The ledger starts the given days earlier than the bank: 10 March with 3 days gives 7 March,
    // leaving room for journal lines dated before the statement line.
    m_ledger.GoToDate(from.addDays(-days));
    // writeSelection takes whatever is selected, so each round must start with both selections
    // empty.
    ClearSelections();
    bool asking = true;
    TReconcileOutcome result;
    for (int row = m_bank.Current(); row < int(m_bank.Rows().size()); ++row) {
        const TStatementRow &line = m_bank.Rows().at(size_t(row));
        // The opening row is no movement to match, and a reconciled line must not get a second
        // group.
        if (line.Opening() || line.Reconciled)
            continue;
        // Tries one statement line against one journal line; sums of several lines are left to
        // ReconcileSelected.
        if (m_ledger.SelectMatchingRow(line.Fecha, m_bank.Amount(row))) {
            // Selected before the question, so that both halves of the proposed pair are already
            // marked when ask runs.
            m_bank.Select(row);
            TAutoAnswer answer = TAutoAnswer::Yes;
            if (asking) {
                answer = ask();
                // Cancel drops just the proposed pair. Those accepted in earlier rounds were
                // committed one by one and stay, and result.Written tells whether there were any.
                if (answer == TAutoAnswer::Cancel) {
                    ClearSelections();
                    return result;
                }
                // Accepts this pair and ends the questions for the remaining rows.
                if (answer == TAutoAnswer::YesToAll)
                    asking = false;
            }
            if (answer != TAutoAnswer::No) {
                const TReconcileOutcome written = writeSelection();
                // The first failed write ends the run and its error is returned; pairs of earlier
                // rounds stay committed.
                if (written.Failed) {
                    ClearSelections();
                    refreshReconciled();
                    return written;
                }
                result.Written = true;
                // The loop continues by position after this call, so the refresh must keep the
                // rows and their order. Its new marks also keep a journal line just used
                // recognisable as reconciled.
                refreshReconciled();
            }
        }
        // Also reached after a No; otherwise the refused pair would be written together with the
        // next accepted one.
        ClearSelections();
    }
    return result;
}

// The selection must not be empty, but the row that has to be reconciled is the current one of the
// focused grid, because Undo starts from it.
QString TBankReconciliation::CheckUndo(Grid focused) const
{
    if (m_bank.Selection().isEmpty() && m_ledger.Selection().isEmpty())
        return QStringLiteral("Debe seleccionar una línea de cialquiera de las dos lista\n\n") + kNote
            + QStringLiteral("desconciliar");
    if (focused == Grid::None)
        return QStringLiteral("Debe indicar la línea que desea desconciliar");
    const TStatementView &view = focused == Grid::Bank ? m_bank : m_ledger;
    const int row = view.Current();
    // The bounds come first, as the row is read by position and a view may have no current row.
    if (row < 0 || row >= int(view.Rows().size()) || !view.Rows().at(size_t(row)).Reconciled)
        return QStringLiteral("No es posible desconciliar porque no esta Conciliado");
    return {};
}

QString TBankReconciliation::UndoQuestion()
{
    return QStringLiteral("Seguro que desea desconciliar estas líneas?");
}

void TBankReconciliation::undoGroup(int numOperacion)
{
    for (const TJournalLineKey &line : PairsOfStatementLine(m_connection, numOperacion))
        deletePairsOfJournalLine(m_connection, m_empresa, line);
}

TReconcileOutcome TBankReconciliation::Undo(Grid focused)
{
    // Checked again here because the positions used below rely on a valid current row.
    if (!CheckUndo(focused).isEmpty())
        return {.Message = CheckUndo(focused)};
    TReconcileOutcome outcome;
    try {
        // Either grid: the whole group goes in one transaction.
        TfwTransaction transaction(m_connection);
        if (focused == Grid::Bank) {
            undoGroup(m_bank.Rows().at(size_t(m_bank.Current())).NumOperacion);
        } else {
            // Any statement line of the group leads to the same journal lines when the pairs are
            // crossed, so the first is enough. An empty list deletes nothing.
            const QList<int> statementLines
                = PairsOfJournalLine(m_connection, m_empresa, m_ledger.Rows().at(size_t(m_ledger.Current())).Line);
            if (!statementLines.isEmpty())
                undoGroup(statementLines.first());
        }
        transaction.Commit();
        outcome.Written = true;
    } catch (const std::exception &error) {
        outcome = {.Message = QString::fromUtf8(error.what()), .Failed = true};
    }
    // Done after a rollback as well, so the views show what the database holds.
    ClearSelections();
    refreshReconciled();
    return outcome;
}

QString TBankReconciliation::ImportRefusal() const
{
    return m_banco.isEmpty() ? QStringLiteral("Primero debe seleccionar un Banco") : QString();
}

TReconcileOutcome TBankReconciliation::ImportStatement(
    const QString &fileName, bool swapDebitCredit, const TN43Progress &progress, const TfwAsk &ask)
{
    if (const QString refusal = ImportRefusal(); !refusal.isEmpty())
        return {.Message = refusal};
    // Prepared as the success result; the catch block replaces it whole.
    TReconcileOutcome outcome {.Message = QStringLiteral("Importación Finalizada"), .Written = true};
    try {
        TfwTransaction transaction(m_connection);
        // The importer gets the same connection, which places its writes inside the transaction
        // opened above.
        TkvLDGN43 importer(nullptr, &m_connection, m_context);
        importer.Progress = progress;
        importer.Ask = ask;
        importer.Import(m_banco, fileName, swapDebitCredit);
        transaction.Commit();
    } catch (const std::exception &error) {
        // The transaction went back whole: no line of the file stayed.
        outcome = {.Message = QString::fromUtf8(error.what()), .Failed = true};
    }
    // A full read is needed because the import adds rows; refreshing the marks would not bring
    // them in.
    Reload();
    return outcome;
}

// An empty text does not prove that there is a row: without a current one the result is empty too.
QString TBankReconciliation::EntryRefusal() const
{
    const int current = m_bank.Current();
    if (current < 0 || current >= int(m_bank.Rows().size()))
        return {};
    const TStatementRow &row = m_bank.Rows().at(size_t(current));
    if (row.Opening() || row.CodConceptoComun.isEmpty() || row.CodConceptoPropio.isEmpty())
        return QStringLiteral("No es posible crear un asiento de esta operación bancaria");
    return {};
}

// Also gives -1 without a current row or without pairs. Just the first journal line is looked for,
// even if a later one of the group is loaded.
int TBankReconciliation::ReconciledEntryRow()
{
    const int current = m_bank.Current();
    if (current < 0 || current >= int(m_bank.Rows().size()))
        return -1;
    const QList<TJournalLineKey> lines
        = PairsOfStatementLine(m_connection, m_bank.Rows().at(size_t(current)).NumOperacion);
    return lines.isEmpty() ? -1 : m_ledger.FindJournalLine(lines.first());
}

QString TBankReconciliation::DeletePeriodQuestion(const QString &period)
{
    return QStringLiteral("¿Confirma el borrado de los movimientos bancarios C43 del periodo \"") + period
        + QStringLiteral("\"?");
}

QString TBankReconciliation::DeletePeriod(const QString &period)
{
    // A blank period or a missing bank deletes nothing and returns the same empty text as a
    // completed deletion.
    if (period.trimmed().isEmpty() || m_banco.isEmpty())
        return {};
    TfwFieldFilterParser parser;
    // A refused period returns here, before any row is touched.
    if (!parser.Parse(period, QStringLiteral("FechaOperacion"), FilterFieldType::DateTime))
        return parser.ErrorText();
    // The parser writes every typed value as a literal of its own making.
    const QString where = QStringLiteral(" WHERE Empresa = :PARAM_EMPRESA AND Banco = :PARAM_BANCO AND (")
        + parser.SQLText() + QStringLiteral(")");
    // Both deletes contain the same condition and so take the same two parameters. Its parentheses
    // around the period keep an OR in the parsed text from reaching beyond this company and bank.
    const auto run = [&](const QString &text) {
        TfwQuery query;
        query.SetDBConnection(&m_connection);
        query.SetSQLText(text);
        query.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_empresa);
        query.ParamByName(QStringLiteral("PARAM_BANCO"))->setValue(m_banco);
        query.ExecSQL();
    };
    {
        // The pairs of the deleted lines go with them, or they would point
        // at lines that no longer exist.
        TfwTransaction transaction(m_connection);
        // The pairs must go first: the subquery finds them through the statement lines that the
        // second delete removes.
        run(QStringLiteral("DELETE FROM BancosMovimientosConciliacion WHERE NumOperacion IN (SELECT NumOperacion "
                           "FROM BancosMovimientos")
            + where + QStringLiteral(")"));
        run(QStringLiteral("DELETE FROM BancosMovimientos") + where);
        transaction.Commit();
    }
    Reload();
    return {};
}

} // namespace talvo::treasury
