/*
 * Moves the tick of journal lines between stored and unticked state, one line at a time, by groups
 * that cancel out, or in one statement up to a date. Single ticks and both reconciliations pass
 * through `ToggleStatementTick`, which posts the journal line, then the matching view row, then
 * adjusts the totals. `TLDGPunteoTotales::Read` has to run before those adjustments mean anything,
 * since they only add to and subtract from what it loaded. The bulk update goes straight to the
 * database and touches neither a loaded view nor any totals, so both need reading again after it.
 */
#include "accounting/LedgerTicking.h"

#include <QDateTime>
#include <QVariant>
#include <optional>
#include <vector>

#include "accounting/dmLDGAsientos.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/util/fwUtilsDates.h"
#include "platform/core/FormatDateTime.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

// Blanks and case are ignored, so "d " is a debit. Whatever is not a D counts as credit, an empty
// sign included.
bool isDebit(const QString &signo)
{
    return signo.trimmed().compare(QLatin1String("D"), Qt::CaseInsensitive) == 0;
}

bool rowTicked(TfwMemoryDataSet &view)
{
    return view.FieldByName(QStringLiteral("Punteo"))->AsInteger() == 1;
}

// Signed from the debit side: a debit of 100 gives 100 and a credit of 100 gives -100. Rows that
// settle each other therefore add up to 0.
Currency rowBalance(TfwMemoryDataSet &view)
{
    return view.FieldByName(QStringLiteral("Debe"))->AsCurrency()
        - view.FieldByName(QStringLiteral("Haber"))->AsCurrency();
}

// The journal lines join their headers as every statement of the ticks does.
const char *const kTickJoin = "FROM LDGAsientosCab LEFT JOIN LDGAsientosLin ON (LDGAsientosCab.Empresa = "
                              "LDGAsientosLin.Empresa) AND (LDGAsientosCab.Ejercicio = LDGAsientosLin.Ejercicio) AND "
                              "(LDGAsientosCab.Numero = LDGAsientosLin.Numero) ";

} // namespace

// Starts from a fresh object, so a second call for another account keeps nothing of the first.
void TLDGPunteoTotales::Read(TfwConnection *connection, int company, const QString &cuenta, const Currency &saldoActual)
{
    *this = TLDGPunteoTotales();
    SaldoActual = saldoActual;
    TfwQuery query;
    query.SetDBConnection(connection);
    // The condition on the line's account also drops the headers that the left join returns
    // without lines. Estado = 1 restricts the figures to journal entries.
    query.SetSQLText(QStringLiteral("SELECT LDGAsientosLin.Punteo, LDGAsientosLin.Signo, Count(*), "
                                    "Sum(LDGAsientosLin.Importe) ")
        + QLatin1String(kTickJoin)
        + QStringLiteral("WHERE (LDGAsientosCab.Empresa = :PARAM_EMPRESA AND LDGAsientosLin.Cuenta = :PARAM_CUENTA "
                         "AND LDGAsientosCab.Estado = 1) GROUP BY LDGAsientosLin.Punteo, LDGAsientosLin.Signo"));
    query.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(company);
    query.ParamByName(QStringLiteral("PARAM_CUENTA"))->setValue(cuenta);
    query.Open();
    for (query.First(); !query.Eof(); query.Next()) {
        // Whatever Punteo holds other than 1 is counted as unticked.
        const bool ticked = query.Fields().at(0)->AsInteger() == 1;
        const bool debit = isDebit(query.Fields().at(1)->AsString());
        const int count = query.Fields().at(2)->AsInteger();
        const Currency sum = query.Fields().at(3)->AsCurrency();
        int &n = ticked ? (debit ? DebeCount : HaberCount) : (debit ? DebeCountNP : HaberCountNP);
        Currency &amount = ticked ? (debit ? DebeImporte : HaberImporte) : (debit ? DebeImporteNP : HaberImporteNP);
        // Added rather than assigned, because several groups can fall into one bucket: signs "D"
        // and "d", if grouped apart, are both debits, and so are different Punteo values that both
        // mean unticked.
        n += count;
        amount = amount + sum;
    }
}

// Moves one line from the unticked side to the ticked side, so ticked plus unticked stays
// constant. With 3 unticked debits of 300 in all, ticking one of 100 leaves 2 and 200 there and
// adds 1 and 100 to the ticked ones. The balances are computed from these fields and need no
// update of their own.
void TLDGPunteoTotales::LineTicked(const QString &signo, const Currency &importe)
{
    if (isDebit(signo)) {
        ++DebeCount;
        DebeImporte = DebeImporte + importe;
        --DebeCountNP;
        DebeImporteNP = DebeImporteNP - importe;
    } else {
        ++HaberCount;
        HaberImporte = HaberImporte + importe;
        --HaberCountNP;
        HaberImporteNP = HaberImporteNP - importe;
    }
}

// The exact reverse of `LineTicked`: ticking and then unticking the same line with the same sign
// and amount restores every figure. A change to one of the two has to be made in the other.
void TLDGPunteoTotales::LineUnticked(const QString &signo, const Currency &importe)
{
    if (isDebit(signo)) {
        --DebeCount;
        DebeImporte = DebeImporte - importe;
        ++DebeCountNP;
        DebeImporteNP = DebeImporteNP + importe;
    } else {
        --HaberCount;
        HaberImporte = HaberImporte - importe;
        ++HaberCountNP;
        HaberImporteNP = HaberImporteNP + importe;
    }
}

bool ToggleStatementTick(
    TdcLDGAsientosLin &lines, TfwMemoryDataSet &view, const QDate &today, TLDGPunteoTotales *totals)
{
    // Prompt rows carry no entry number, so there is no journal line to look up for them.
    if (!view.Active() || view.IsEmpty() || view.FieldByName(QStringLiteral("Numero"))->IsNull())
        return false;
    const QVariantList key {view.FieldByName(QStringLiteral("Ejercicio"))->AsInteger(),
        view.FieldByName(QStringLiteral("Numero"))->AsInteger(),
        view.FieldByName(QStringLiteral("Linea"))->AsInteger()};
    if (!lines.SelectByPK(key))
        return false;
    // The direction is taken from the view row and kept in a variable, because the field is
    // overwritten below while the totals still need to know which way the line went.
    const bool untick = view.FieldByName(QStringLiteral("Punteo"))->AsInteger() > 0;
    lines.Edit();
    view.Edit();
    dataset::Field *viewTick = view.FieldByName(QStringLiteral("Punteo"));
    dataset::Field *viewDate = view.FieldByName(QStringLiteral("FechaValor"));
    if (untick) {
        viewTick->setAsInteger(0);
        viewDate->Clear();
        lines.Punteo->setAsInteger(0);
        lines.FechaValor->Clear();
    } else {
        // The tick date is stored as midnight of `today`, without a time of day.
        const QDateTime day(today, QTime(0, 0));
        viewTick->setAsInteger(1);
        viewDate->setAsDateTime(day);
        lines.Punteo->setAsInteger(1);
        lines.FechaValor->setAsDateTime(day);
    }
    // The journal line goes first because its post can be refused. In that case both edits are
    // cancelled, so the view never shows a tick that was not stored, and the caller still receives
    // the exception.
    try {
        lines.Post();
    } catch (...) {
        lines.Cancel();
        view.Cancel();
        throw;
    }
    view.Post();
    if (totals) {
        // Sign and amount come from the journal line just posted, not from the view, which holds
        // them split into Debe and Haber.
        const QString signo = lines.Signo->AsString();
        const Currency importe = lines.Importe->AsCurrency();
        if (untick)
            totals->LineUnticked(signo, importe);
        else
            totals->LineTicked(signo, importe);
    }
    return true;
}

// Both filters let rows without a date through, which keeps the prompt rows visible. A mode other
// than 1 or 2 removes the filter.
void SetStatementTickFilter(TfwMemoryDataSet &view, int mode)
{
    if (mode == 1) {
        view.setFilter(QStringLiteral("Punteo=1 or Fecha is null"));
        view.setFiltered(true);
    } else if (mode == 2) {
        view.setFilter(QStringLiteral("Punteo<>1 or Fecha is null"));
        view.setFiltered(true);
    } else {
        view.setFiltered(false);
        view.setFilter(QString());
    }
}

// Fecha is the second key of modes 1 and 2, so lines of equal document or amount stay in date
// order. A mode other than those sorts by Contador, highest first.
void SetStatementLinesOrder(TfwMemoryDataSet &view, int mode)
{
    if (mode == 1)
        view.SortOn(QStringLiteral("Documento;Fecha"), dataset::IndexCaseInsensitive);
    else if (mode == 2)
        view.SortOn(QStringLiteral("Importe;Fecha"));
    else
        view.SortOn(QStringLiteral("Contador"), dataset::IndexDescending);
}

QString ReconcileTwoLinesText()
{
    return QStringLiteral("Debe seleccionar al menos dos líneas\r\n\r\nNOTA: Para seleccionar una línea, mantenga "
                          "pulsada la tecla \"Ctrl\" y haga clic con el ratón sobre la línea que desea conciliar");
}

QString ReconcileAlreadyTickedText()
{
    return QStringLiteral("Hay Líneas marcadas que ya estan punteadas. Para poder continuar con la conciliación "
                          "primero deberá despuntear los apuntes");
}

QString ReconcileNotZeroText()
{
    return QStringLiteral("No es posible conciliar porque los importes no suman 0");
}

// Works in two passes, so that nothing is ticked until every chosen row has been checked. The view
// is left on the last row visited.
void ReconcileStatementRows(TdcLDGAsientosLin &lines, TfwMemoryDataSet &view, const std::vector<int> &rows,
    const QDate &today, const std::function<void(const QString &)> &inform, TLDGPunteoTotales *totals)
{
    if (rows.size() < 2)
        RaiseStop(ReconcileTwoLinesText());
    Currency sum;
    for (int row : rows) {
        view.setRecNo(row);
        // A ticked row must stop the run here, since the second pass toggles and would untick it.
        if (rowTicked(view)) {
            if (inform)
                inform(ReconcileAlreadyTickedText());
            Abort();
        }
        sum = sum + rowBalance(view);
    }
    // Compared exactly, with no tolerance: 100, -60 and -40 pass, while 100 and -99.99 stop the
    // run.
    if (sum != Currency())
        RaiseStop(ReconcileNotZeroText());
    for (int row : rows) {
        view.setRecNo(row);
        ToggleStatementTick(lines, view, today, totals);
    }
}

// Walks the view once to collect the groups that balance, then asks about and ticks them one after
// another. The view has to be sorted by document first, because a group is closed as soon as a
// different document appears.
int ReconcileStatementByDocument(TdcLDGAsientosLin &lines, TfwMemoryDataSet &view, const QDate &today,
    const std::function<TReconcileAnswer(const QString &)> &ask, TLDGPunteoTotales *totals,
    const std::function<void(int, int)> &progress)
{
    SetStatementLinesOrder(view, 1);
    struct Group {
        QString document;
        std::vector<dataset::Bookmark> rows;
        Currency sum;
    };
    // The groups are gathered first: ticking does not move rows in document
    // order, but the walk stays simple.
    std::vector<Group> groups;
    Group current;
    bool open = false;
    // Keeps the gathered group only if it balances and has more than one row; a single line of
    // amount 0 is thus left alone. Before the first group is open it does nothing.
    const auto close = [&] {
        if (open && current.sum == Currency() && current.rows.size() > 1)
            groups.push_back(current);
    };
    const int total = view.RecordCount();
    int processed = 0;
    for (view.First(); !view.Eof(); view.Next()) {
        ++processed;
        const QString document = view.FieldByName(QStringLiteral("Documento"))->AsString().trimmed();
        // Rows left out here do not close the current group: an already ticked row between two
        // unticked rows of the same document does not split them, and its amount is not counted.
        if (!rowTicked(view) && !document.isEmpty() && !view.FieldByName(QStringLiteral("Numero"))->IsNull()) {
            if (!open || document != current.document) {
                close();
                current = Group {document, {}, Currency()};
                open = true;
            }
            // Bookmarks rather than record numbers, to find the rows again in the second phase.
            current.rows.push_back(view.GetBookmark());
            current.sum = current.sum + rowBalance(view);
        }
        if (progress)
            progress(processed, total);
    }
    // No change of document follows the last group, so it has to be closed by hand.
    close();

    int ticked = 0;
    bool askEach = true;
    try {
        for (const Group &group : groups) {
            if (askEach) {
                // Without an `ask` call-back every group is taken as confirmed.
                const TReconcileAnswer answer = ask ? ask(group.document) : TReconcileAnswer::Yes;
                if (answer == TReconcileAnswer::Cancel)
                    break;
                // No passes over this group only; the next one is asked about again.
                if (answer == TReconcileAnswer::No)
                    continue;
                if (answer == TReconcileAnswer::YesToAll)
                    askEach = false;
            }
            for (const dataset::Bookmark &b : group.rows) {
                if (!view.BookmarkValid(b))
                    continue;
                view.GotoBookmark(b);
                // Checked again just before the toggle, which would otherwise untick a row that
                // has been ticked since it was gathered.
                if (!rowTicked(view))
                    ToggleStatementTick(lines, view, today, totals);
            }
            ++ticked;
        }
    } catch (...) {
        // The date order is restored on failure too, so the window is not left sorted by document.
        SetStatementLinesOrder(view, 0);
        throw;
    }
    SetStatementLinesOrder(view, 0);
    return ticked;
}

// Writes with plain SQL instead of posting through the lines component, so what that component
// does on each post does not run here. There is no condition on the present tick: lines already
// ticked are written again and get `today` as their new FechaValor.
void BulkTickStatement(
    TfwConnection *connection, int company, const QString &cuenta, const QDate &upTo, bool tick, const QDate &today)
{
    TfwQuery command;
    command.SetDBConnection(connection);
    command.SetSQLText(QStringLiteral("UPDATE LDGAsientosLin SET LDGAsientosLin.Punteo = :PARAM_PUNTEO, "
                                      "LDGAsientosLin.FechaValor = :PARAM_FECHA_VALOR ")
        + QLatin1String(kTickJoin)
        + QStringLiteral("WHERE (LDGAsientosCab.Empresa = :PARAM_EMPRESA AND LDGAsientosLin.Cuenta = :PARAM_CUENTA "
                         "AND LDGAsientosCab.Fecha <= :PARAM_FECHA)"));
    command.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(company);
    command.ParamByName(QStringLiteral("PARAM_CUENTA"))->setValue(cuenta);
    command.ParamByName(QStringLiteral("PARAM_PUNTEO"))->setValue(tick ? 1 : 0);
    // Unticking passes a null that still has the date-time type, which empties FechaValor.
    command.ParamByName(QStringLiteral("PARAM_FECHA_VALOR"))
        ->setValue(tick ? QVariant(QDateTime(today, QTime(0, 0))) : QVariant(QMetaType(QMetaType::QDateTime)));
    command.ParamByName(QStringLiteral("PARAM_FECHA"))->setValue(QDateTime(upTo, QTime(0, 0)));
    command.ExecSQL();
}

bool AskAndBulkTickStatement(TfwConnection *connection, int company, const QString &cuenta, bool tick,
    const QDate &today, const TfwAsk &ask, const TfwAskText &askText)
{
    const std::optional<QString> text = AskText(askText,
        {.Caption = tick ? QStringLiteral("Puntear") : QStringLiteral("Despuntear"),
            .Prompt = tick ? QStringLiteral("Puntear todos los apuntes hasta la Fecha")
                           : QStringLiteral("Despuntear todos los apuntes hasta la Fecha"),
            .Value = DateToStr(today)});
    if (!text)
        return false;
    // Text that gives no valid date ends the run just as a cancelled prompt does.
    const QDate date = ParseUserDateOnly(*text);
    if (!date.isValid())
        return false;
    // The date is shown as it was understood, so a short form typed by the user can be checked
    // before confirming.
    const QString question = (tick ? QStringLiteral("¿Confirma el punteo de todos los apuntes hasta la Fecha ")
                                   : QStringLiteral("¿Confirma el despunteo de todos los apuntes hasta la Fecha "))
        + DateToStr(date) + u'?';
    if (!AskYes(ask, question, 2, TfwRuleLook::Caution))
        return false;
    // `date` limits which entries are reached and `today` is what gets stored: with 31 January
    // typed on 15 February, lines up to 31 January receive 15 February as FechaValor.
    BulkTickStatement(connection, company, cuenta, date, tick, today);
    return true;
}

} // namespace talvo
