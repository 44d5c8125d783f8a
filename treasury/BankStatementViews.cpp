/*
 * Loads one side of a bank reconciliation into memory, with running balances and reconciled flags,
 * and answers the cursor, selection and search requests made on those rows. Load fills m_rows,
 * indexDates builds m_byDate from it, and SelectMatchingRow searches that index. The selection and
 * the cursor are plain indexes into m_rows, so they hold only until the next Clear or Load.
 * RefreshReconciled changes just the Reconciled flags, so the indexes survive it. The two sides
 * book money with opposite signs, and Amount brings both to one convention.
 */
#include "treasury/BankStatementViews.h"

#include <QDateTime>
#include <QSet>

#include "accounting/dmBancosMovimientos.h"
#include "accounting/qmLDG.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::treasury {

namespace {

// A null field pointer gives zero; a field that exists but holds NULL still goes through
// AsCurrency.
Currency money(const dataset::Field *field)
{
    return !field ? Currency() : field->AsCurrency();
}

QString text(const TfwQuery &query, const char *name)
{
    return query.FieldByName(QLatin1String(name))->AsString();
}

// A NULL date has to come out as a null QDate, because Opening() tests exactly that. Dropping the
// time of day lets m_byDate group rows by whole days.
QDate date(const TfwQuery &query, const char *name)
{
    const dataset::Field *field = query.FieldByName(QLatin1String(name));
    return field->IsNull() ? QDate() : field->AsDateTime().date();
}

int integer(const TfwQuery &query, const char *name)
{
    return query.FieldByName(QLatin1String(name))->AsInteger();
}

// Midnight at the start of the day, so that a >= comparison keeps all of the first day even when
// the column carries a time.
QDateTime startOf(const QDate &day)
{
    return QDateTime(day, QTime(0, 0));
}

// The statement lines of a bank that are part of at least one pair.
QSet<int> reconciledStatementLines(TfwConnection &connection, int empresa, const QString &banco)
{
    TfwQuery query;
    query.SetDBConnection(&connection);
    // The pairs are joined to the statement lines because the bank is filtered there. DISTINCT
    // folds a line that sits in several pairs into one row.
    query.SetSQLText(QStringLiteral(
        "SELECT DISTINCT BancosMovimientosConciliacion.NumOperacion FROM BancosMovimientosConciliacion "
        "INNER JOIN BancosMovimientos ON (BancosMovimientos.NumOperacion = "
        "BancosMovimientosConciliacion.NumOperacion) WHERE BancosMovimientos.Empresa = :PARAM_EMPRESA AND "
        "BancosMovimientos.Banco = :PARAM_BANCO"));
    query.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(empresa);
    query.ParamByName(QStringLiteral("PARAM_BANCO"))->setValue(banco);
    query.Open();
    QSet<int> lines;
    for (query.First(); !query.Eof(); query.Next())
        lines.insert(query.Fields().at(0)->AsInteger());
    return lines;
}

// The journal lines of an account that are part of at least one pair.
QList<TJournalLineKey> reconciledJournalLines(TfwConnection &connection, int empresa, const QString &cuenta)
{
    TfwQuery query;
    query.SetDBConnection(&connection);
    // The selected columns must stay in this order, since ReadJournalLineKeys reads them by
    // position. The join is there for the account, which is filtered on the journal line.
    query.SetSQLText(QStringLiteral(
        "SELECT DISTINCT P.AsientoEjercicio, P.AsientoNumero, P.AsientoLinea FROM BancosMovimientosConciliacion P "
        "INNER JOIN LDGAsientosLin L ON (L.Empresa = P.Empresa AND L.Ejercicio = P.AsientoEjercicio AND "
        "L.Numero = P.AsientoNumero AND L.Linea = P.AsientoLinea) WHERE P.Empresa = :PARAM_EMPRESA AND "
        "L.Cuenta = :PARAM_CUENTA"));
    query.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(empresa);
    query.ParamByName(QStringLiteral("PARAM_CUENTA"))->setValue(cuenta);
    query.Open();
    return ReadJournalLineKeys(query);
}

bool contains(const QList<TJournalLineKey> &keys, const TJournalLineKey &key)
{
    return keys.contains(key);
}

} // namespace

// Rewinds with First before reading, so the position of the query does not matter, but it must
// already be open. An empty result gives an empty list.
QList<TJournalLineKey> ReadJournalLineKeys(TfwQuery &query)
{
    QList<TJournalLineKey> lines;
    for (query.First(); !query.Eof(); query.Next())
        lines << TJournalLineKey {
            query.Fields().at(0)->AsInteger(), query.Fields().at(1)->AsInteger(), query.Fields().at(2)->AsInteger()};
    return lines;
}

QString OpeningRowText()
{
    return QStringLiteral("SALDO ANTERIOR");
}

// With 0 the search in SelectMatchingRow looks at the given day alone. Clear does not touch this
// setting, so it outlives a reload.
void TStatementView::SetDayWindow(int days)
{
    m_dayWindow = std::max(0, days);
}

TStatementView::TStatementView(TStatementSide side)
    : m_side(side)
{
}

// m_selection, m_current and m_byDate all refer to positions in m_rows, so they have to be reset
// together with it.
void TStatementView::Clear()
{
    m_rows.clear();
    m_byDate.clear();
    m_selection.clear();
    m_current = 0;
}

void TStatementView::Load(
    TfwConnection &connection, int empresa, const QString &code, TStatementFilter filter, const QDate &from)
{
    Clear();
    const QString key = code.trimmed();
    // Clear has already run, so a blank code leaves an empty view instead of the previous rows.
    if (key.isEmpty())
        return;
    const bool bank = m_side == TStatementSide::Bank;

    // Rows newest first; the running balance walks back from the balance of
    // every line the filter keeps.
    Currency running;
    QSet<int> reconciledLines;
    QList<TJournalLineKey> reconciledKeys;
    TfwQuery query;
    query.SetDBConnection(&connection);
    if (bank) {
        reconciledLines = reconciledStatementLines(connection, empresa, key);
        // The starting balance must cover the same lines as the filter, or the walk below would
        // end on a wrong opening balance. On this side running carries the opposite sign of the
        // Saldo shown.
        if (filter == TStatementFilter::All) {
            TkvSaldoActualBanco balance(nullptr, &connection);
            running = balance.Execute(empresa, key);
        } else {
            TkvSaldoBancoConciliado balance(nullptr, &connection);
            running = filter == TStatementFilter::Reconciled ? balance.Reconciled(empresa, key)
                                                             : balance.Unreconciled(empresa, key);
        }
        // NumOperacion gives the lines of one day a fixed order, which the balance of each row
        // depends on. The date condition is added only for a valid date.
        query.SetSQLText(
            QStringLiteral("SELECT NumOperacion, FechaOperacion, ConceptoOperacion, SignoOperacion, "
                           "ImporteOperacion, DocumentoOperacion, CodConceptoComun, CodConceptoPropio "
                           "FROM BancosMovimientos WHERE Empresa = :PARAM_EMPRESA AND Banco = :PARAM_CODIGO")
            + (from.isValid() ? QStringLiteral(" AND FechaOperacion >= :PARAM_FECHA") : QString())
            + QStringLiteral(" ORDER BY FechaOperacion DESC, NumOperacion DESC"));
    } else {
        reconciledKeys = reconciledJournalLines(connection, empresa, key);
        if (filter == TStatementFilter::All) {
            TLDGSaldoActualSubCuenta balance(nullptr, &connection);
            TDebeHaber totals;
            balance.Execute(empresa, key, totals);
            // Debe minus Haber is already the sign shown on the ledger side, so this balance is
            // not negated later as the bank's is.
            running = totals.Debe - totals.Haber;
        } else {
            TkvSaldoCuentaBancoConciliado balance(nullptr, &connection);
            running = filter == TStatementFilter::Reconciled ? balance.Reconciled(empresa, key)
                                                             : balance.Unreconciled(empresa, key);
        }
        // The WHERE conditions on LDGAsientosCab also drop lines whose entry header is not found,
        // despite the LEFT JOIN. The descending order is what the balance walk relies on.
        query.SetSQLText(
            QStringLiteral(
                "SELECT LDGAsientosCab.Ejercicio, LDGAsientosCab.Numero, LDGAsientosCab.Fecha, LDGAsientosLin.Linea, "
                "LDGAsientosLin.Cuenta, LDGAsientosLin.Concepto, LDGAsientosLin.Documento, LDGAsientosLin.Signo, "
                "LDGAsientosLin.Debe, LDGAsientosLin.Haber FROM LDGAsientosLin LEFT JOIN LDGAsientosCab ON "
                "(LDGAsientosCab.Empresa = LDGAsientosLin.Empresa AND LDGAsientosCab.Ejercicio = "
                "LDGAsientosLin.Ejercicio AND LDGAsientosCab.Numero = LDGAsientosLin.Numero) WHERE "
                "LDGAsientosLin.Empresa = :PARAM_EMPRESA AND LDGAsientosLin.Cuenta = :PARAM_CODIGO AND "
                "LDGAsientosCab.Tipo = 1 AND LDGAsientosCab.Estado = 1")
            + (from.isValid() ? QStringLiteral(" AND LDGAsientosCab.Fecha >= :PARAM_FECHA") : QString())
            + QStringLiteral(" ORDER BY LDGAsientosCab.Ejercicio DESC, LDGAsientosCab.Tipo DESC, LDGAsientosCab.Fecha "
                             "DESC, LDGAsientosCab.Numero DESC, LDGAsientosLin.Linea DESC"));
    }
    query.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(empresa);
    query.ParamByName(QStringLiteral("PARAM_CODIGO"))->setValue(key);
    // Must be the same test as the one that adds the date condition, because PARAM_FECHA is in the
    // SQL text only then.
    if (from.isValid())
        query.ParamByName(QStringLiteral("PARAM_FECHA"))->setValue(startOf(from));
    query.Open();

    std::vector<TStatementRow> loaded;
    int counter = 0;
    for (query.First(); !query.Eof(); query.Next()) {
        TStatementRow row;
        if (bank) {
            row.NumOperacion = integer(query, "NumOperacion");
            row.Fecha = date(query, "FechaOperacion");
            row.Concepto = text(query, "ConceptoOperacion");
            row.Signo = text(query, "SignoOperacion");
            row.Documento = text(query, "DocumentoOperacion");
            row.CodConceptoComun = text(query, "CodConceptoComun");
            row.CodConceptoPropio = text(query, "CodConceptoPropio");
            row.Reconciled = reconciledLines.contains(row.NumOperacion);
        } else {
            row.Line = {integer(query, "Ejercicio"), integer(query, "Numero"), integer(query, "Linea")};
            row.Fecha = date(query, "Fecha");
            row.Concepto = text(query, "Concepto");
            row.Signo = text(query, "Signo");
            row.Documento = text(query, "Documento");
            row.Reconciled = contains(reconciledKeys, row.Line);
        }
        // Rows are dropped before running changes: the starting balance counts only the kept
        // lines, so the amount of a skipped one must not be taken off it.
        if ((filter == TStatementFilter::Reconciled && !row.Reconciled)
            || (filter == TStatementFilter::Unreconciled && row.Reconciled))
            continue;
        if (bank) {
            // The holder's side: credits of the bank raise the balance.
            const Currency importe = money(query.FieldByName(QStringLiteral("ImporteOperacion")));
            // Saldo is the balance after this line, so it is taken before running steps back. With
            // running at -100 the row shows 100; a D line of 30 moves running to -130, so the next
            // older row shows 130, and 130 less 30 is 100 again.
            row.Saldo = -running;
            // Any sign other than D or d is taken as a credit.
            if (row.Signo.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0) {
                running -= importe;
                row.Debe = importe;
            } else {
                running += importe;
                row.Haber = importe;
            }
        } else {
            row.Debe = money(query.FieldByName(QStringLiteral("Debe")));
            row.Haber = money(query.FieldByName(QStringLiteral("Haber")));
            // The same walk with the ledger's signs: with running at 100 and a Debe of 40, this
            // row shows 100 and the next older one 60.
            row.Saldo = running;
            running = running - row.Debe + row.Haber;
        }
        // Counts only the rows kept: three of them get 1, 2 and 3, and an opening row after them
        // gets 4.
        row.ContadorInterno = ++counter;
        loaded.push_back(row);
    }
    // What is left in running is the balance just before the oldest row kept, and it needs the
    // same sign change as Saldo.
    const Currency opening = bank ? -running : running;
    // A zero balance gets no opening row. When there is one, its Fecha must stay null, since that
    // is what marks it as the opening row.
    if (opening != Currency()) {
        TStatementRow row;
        row.Concepto = OpeningRowText();
        row.Saldo = opening;
        row.ContadorInterno = ++counter;
        loaded.push_back(row);
    }
    // The rows were read newest first for the balance walk and are turned round here, which puts
    // the opening row, added last, at index 0.
    m_rows.assign(loaded.rbegin(), loaded.rend());
    indexDates();
    // The cursor stands on the newest row.
    m_current = m_rows.empty() ? 0 : int(m_rows.size()) - 1;
}

// The index stores positions, so it must be rebuilt whenever m_rows is replaced. If rows 3 and 4
// share a day, 4 goes in first and values() gives 3, then 4. The opening row has no date to be
// found by and is left out.
void TStatementView::indexDates()
{
    m_byDate.clear();
    // Inserted last to first so that values() of a date come in shown order.
    for (int i = int(m_rows.size()) - 1; i >= 0; --i)
        if (!m_rows[size_t(i)].Opening())
            m_byDate.insert(m_rows[size_t(i)].Fecha, i);
}

// The view does not keep the code it was loaded with, so the bank or account is read back from the
// first dated row. Rows that no longer fit the filter stay loaded, and balances are not worked out
// again until the next Load.
void TStatementView::RefreshReconciled(TfwConnection &connection, int empresa)
{
    if (m_rows.empty())
        return;
    if (m_side == TStatementSide::Bank) {
        // Every loaded line is of one bank; ask for that bank's pairs.
        TfwQuery query;
        query.SetDBConnection(&connection);
        query.SetSQLText(QStringLiteral("SELECT Banco FROM BancosMovimientos WHERE NumOperacion = :PARAM_NUM"));
        int num = 0;
        for (const TStatementRow &row : m_rows)
            if (!row.Opening()) {
                num = row.NumOperacion;
                break;
            }
        // No dated row gave a number, for example when only the opening row is loaded, so there is
        // nothing to look up.
        if (num == 0)
            return;
        query.ParamByName(QStringLiteral("PARAM_NUM"))->setValue(num);
        query.Open();
        const QString banco = query.IsEmpty() ? QString() : query.Fields().at(0)->AsString();
        const QSet<int> lines = reconciledStatementLines(connection, empresa, banco);
        for (TStatementRow &row : m_rows)
            row.Reconciled = !row.Opening() && lines.contains(row.NumOperacion);
        return;
    }
    QString cuenta;
    {
        TfwQuery query;
        query.SetDBConnection(&connection);
        query.SetSQLText(QStringLiteral("SELECT Cuenta FROM LDGAsientosLin WHERE Empresa = :PARAM_EMPRESA AND "
                                        "Ejercicio = :PARAM_EJERCICIO AND Numero = :PARAM_NUMERO AND Linea = "
                                        ":PARAM_LINEA"));
        // One dated row is enough, because Load reads the lines of a single account.
        for (const TStatementRow &row : m_rows)
            if (!row.Opening()) {
                query.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(empresa);
                query.ParamByName(QStringLiteral("PARAM_EJERCICIO"))->setValue(row.Line.Ejercicio);
                query.ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(row.Line.Numero);
                query.ParamByName(QStringLiteral("PARAM_LINEA"))->setValue(row.Line.Linea);
                query.Open();
                cuenta = query.IsEmpty() ? QString() : query.Fields().at(0)->AsString();
                break;
            }
    }
    const QList<TJournalLineKey> keys = reconciledJournalLines(connection, empresa, cuenta);
    for (TStatementRow &row : m_rows)
        row.Reconciled = !row.Opening() && contains(keys, row.Line);
}

// Money coming in is positive on both sides: a receipt of 50 stands in Haber at the bank and in
// Debe in the ledger, and gives 50 from either view. An index out of range makes at() throw.
Currency TStatementView::Amount(int row) const
{
    const TStatementRow &r = m_rows.at(size_t(row));
    return m_side == TStatementSide::Bank ? r.Haber - r.Debe : r.Debe - r.Haber;
}

// One past the last row is a valid cursor, so m_current must be checked before it is used as an
// index, as CellClicked does.
void TStatementView::SetCurrent(int row)
{
    m_current = std::clamp(row, 0, int(m_rows.size()));
}

// Ignoring repeated and out-of-range indexes lets CellClicked add up the selection without
// counting a row twice or checking each index.
void TStatementView::Select(int row)
{
    if (row >= 0 && row < int(m_rows.size()) && !m_selection.contains(row))
        m_selection << row;
}

// Going through Select filters the list: in a view of four rows, {2, 2, 9} leaves only row 2
// selected.
void TStatementView::SetSelection(const QList<int> &rows)
{
    m_selection.clear();
    for (int row : rows)
        Select(row);
}

void TStatementView::Deselect(int row)
{
    m_selection.removeAll(row);
}

void TStatementView::Toggle(int row)
{
    if (IsSelected(row))
        Deselect(row);
    else
        Select(row);
}

bool TStatementView::DrawnBold(int row) const
{
    const TStatementRow &r = m_rows.at(size_t(row));
    if (r.Opening())
        return false;
    return r.Reconciled ? IsSelected(row) : true;
}

// The nearest day wins, and at equal distance the later one: from the 10th with a window of 2, the
// days tried are 10, 11, 9, 12 and 8. An existing selection stops the search, so it never adds to
// rows already chosen.
bool TStatementView::SelectMatchingRow(const QDate &fecha, Currency amount)
{
    if (!m_selection.isEmpty() || !fecha.isValid())
        return false;
    // Amounts are compared with their sign, so a payment of 50 does not match a receipt of 50.
    const auto matchOn = [&](const QDate &day) {
        const QList<int> rows = m_byDate.values(day);
        // values() gives the most recently inserted first: the top row.
        for (int row : rows)
            if (!m_rows[size_t(row)].Reconciled && Amount(row) == amount)
                return row;
        return -1;
    };
    const int window = m_dayWindow;
    for (int distance = 0; distance <= window; ++distance) {
        for (int direction : {1, -1}) {
            // Distance 0 is the same day in both directions, so the second pass over it is
            // skipped.
            if (distance == 0 && direction < 0)
                continue;
            const int row = matchOn(fecha.addDays(qint64(distance) * direction));
            if (row >= 0) {
                m_current = row;
                Select(row);
                return true;
            }
        }
    }
    return false;
}

// Relies on the rows standing oldest first. A date before all of them leads to the first dated
// row, not to the opening row above it.
void TStatementView::GoToDate(const QDate &fecha)
{
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (!m_rows[size_t(i)].Opening() && m_rows[size_t(i)].Fecha >= fecha) {
            m_current = i;
            return;
        }
    m_current = int(m_rows.size());
}

// The opening row keeps the default NumOperacion of 0, so without the Opening test a search for 0
// would stop on it.
int TStatementView::FindStatementLine(int numOperacion) const
{
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (!m_rows[size_t(i)].Opening() && m_rows[size_t(i)].NumOperacion == numOperacion)
            return i;
    return -1;
}

int TStatementView::FindJournalLine(const TJournalLineKey &key) const
{
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (!m_rows[size_t(i)].Opening() && m_rows[size_t(i)].Line == key)
            return i;
    return -1;
}

// Expects m_selection to hold the result of the toggle already. The order of the tests matters:
// the opening row and reconciled rows are dealt with before any amount is added up.
TStatementClick TStatementView::CellClicked()
{
    if (m_selection.isEmpty() || m_current < 0 || m_current >= int(m_rows.size()))
        return {.What = TStatementClick::Cleared};
    const TStatementRow &current = m_rows[size_t(m_current)];
    if (current.Opening()) {
        // Only the opening row leaves the selection; other rows picked before stay in it.
        Deselect(m_current);
        return {.What = TStatementClick::Refused,
            .Message = m_side == TStatementSide::Bank
                ? QStringLiteral("No es posible conciliar este operación bancaria")
                : QStringLiteral("No es posible conciliar esta línea")};
    }
    // A reconciled row is shown with its counterpart, so rows picked earlier are dropped.
    if (current.Reconciled) {
        m_selection = {m_current};
        return {.What = TStatementClick::Counterpart};
    }
    Currency amount;
    if (m_selection.size() == 1) {
        amount = Amount(m_current);
    } else {
        // The current row is unreconciled by now, so a reconciled one found here means a mix. The
        // return must directly follow clear(), which invalidates the iterators of this loop.
        for (int row : m_selection) {
            if (m_rows[size_t(row)].Reconciled) {
                m_selection.clear();
                return {.What = TStatementClick::Refused,
                    .Message = QStringLiteral("No es posible mezclar líneas conciliadas con otras sin conciliar")};
            }
            // The sum is signed: rows of 100 and -30 give 70.
            amount += Amount(row);
        }
    }
    return {.What = TStatementClick::Selected, .Amount = amount, .Fecha = current.Fecha};
}

} // namespace talvo::treasury
