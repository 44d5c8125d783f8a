/*
 * Keeps the lines of a machine plan chained in time: an open line starts where the line before it
 * ends, and each line carries a running total of time. Field handlers on m_lines turn a code into
 * quantity, planned time and planned end; beforePost then sets the line's total, and after the
 * post Recalculate carries the change through the later lines. Lookups and rewrites go through
 * m_work, a second component on the same table, so the cursor of m_lines stays where it is. The
 * flags m_reposting, m_recalculating and m_moving hold back handlers while a larger operation is
 * under way.
 */
#include "manufacturing/kvPR576L.h"

#include <QScopedValueRollback>
#include <QStringList>
#include <cmath>
#include <cstdlib>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/data/fwDBUtils.h"
#include "manufacturing/PlanningDurations.h"
#include "manufacturing/ProductionQueries.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/dmProduccionMaquinas.h"
#include "platform/core/FormatDateTime.h"

namespace talvo {

namespace {

// Durations are fractions of a day; sums that differ by less than this count as equal, so rounding
// noise does not cause a post.
constexpr double kPlanLineToleranceDays = 1.0 / 86400000.0; // one millisecond
const char *const kPlanLineFinishedText = "No es posible realizar esta acción en una línea Finalizada";

bool planLineMomentSet(const dataset::Field *field)
{
    return !field->IsNull() && field->AsDateTime().isValid();
}

// Two moments a millisecond or more apart (an empty one differs from any other).
bool planLineMomentsDiffer(const dataset::Field *field, const QDateTime &moment)
{
    if (!planLineMomentSet(field))
        return moment.isValid();
    return !moment.isValid() || std::llabs(field->AsDateTime().msecsTo(moment)) >= 1;
}

// The real end takes precedence over the planned one, so a line finished early or late shifts the
// open lines behind it.
QDateTime planLineEnd(const TdcProduccionPlanificacionMaquinasLin &line)
{
    return planLineMomentSet(line.FechaFinReal) ? line.FechaFinReal->AsDateTime() : line.FechaFinPrevista->AsDateTime();
}

} // namespace

// Builds an SQL condition on production orders: 0 keeps those without a plan line of type 1 in the
// company, 1 keeps those with one, and other values give an empty string, hence no condition. The
// tail also closes the bracket that both branches open.
QString PlanOrderStatusCondition(int estatus, int company)
{
    const QString tail
        = QString::number(company) + QStringLiteral(" AND TipoLinea = ") + QStringLiteral("1") + QStringLiteral(")");
    if (estatus == 0)
        return QStringLiteral(
                   "OrdenesProduccionCab.Numero NOT IN (SELECT Codigo FROM ProduccionPlanificacionMaquinasLin"
                   " WHERE Empresa = ")
            + tail;
    if (estatus == 1)
        return QStringLiteral("OrdenesProduccionCab.Numero  IN (SELECT Codigo FROM ProduccionPlanificacionMaquinasLin"
                              " WHERE Empresa = ")
            + tail;
    return QString();
}

TMachinePlanLines::TMachinePlanLines(QObject *owner, TdcProduccionPlanificacionMaquinasCab *header)
    : QObject(owner)
    , m_header(header)
{
    m_lines = header->CreateCompanion<TdcProduccionPlanificacionMaquinasLin>(this, QStringLiteral("PlanLines"));
    m_lines->SetMasterDataSet(header->DataSet());
    m_lines->SetMasterFields(QStringLiteral("Numero"));
    // Lines follow the header, except while the header is being reposted on behalf of a line:
    // reselecting then would disturb the insert, edit or delete in progress.
    m_lines->OnMasterChange = [this](TfwDataComponent &) {
        if (!m_reposting && !m_lines->Reposting() && m_header->DataSet()->Tag() != 1)
            SelectLines();
    };
    m_work = header->CreateCompanion<TdcProduccionPlanificacionMaquinasLin>(this, QStringLiteral("PlanLinesWork"));
    m_work->DisableControls();
    m_incidences = header->CreateCompanion<TdcProduccionPlanificacionMaquinasLinIncidencias>(
        this, QStringLiteral("PlanLineIncidences"));
    m_incidences->DisableControls();
    m_orders = header->CreateCompanion<TdcOrdenesProduccionCab>(this, QStringLiteral("PlanOrders"));
    m_operations = header->CreateCompanion<TdcProduccionOperaciones>(this, QStringLiteral("PlanOperations"));
    // Finds plans of the same machine that already hold the order. The line being edited is
    // excluded by plan and line number, so it does not clash with itself.
    m_planned = new TfwQuery(this);
    m_planned->SetDBConnection(header->Connection());
    m_planned->SetSQLText(QStringLiteral(
        "SELECT c.Numero FROM ProduccionPlanificacionMaquinasLin l"
        " JOIN ProduccionPlanificacionMaquinasCab c ON c.Empresa = l.Empresa AND c.Numero = l.Numero"
        " WHERE l.Empresa = :PARAM_EMPRESA AND l.TipoLinea = 1 AND l.Codigo = :CODIGO"
        " AND NOT (l.Numero = :NUMERO AND l.Linea = :LINEA) AND c.CodMaquina = :MAQUINA ORDER BY c.Numero"));
    installRules();
}

TMachinePlanLines::~TMachinePlanLines() = default;

void TMachinePlanLines::installRules()
{
    using dataset::DataSetEvent;
    dataset::DataSet *ds = m_lines->DataSet();
    ds->setEvent(DataSetEvent::BeforeInsert, [this](dataset::DataSet &) { beforeInsert(); });
    m_lines->OnNewRecord = [this](TfwDataComponent &) { newRecord(); };
    ds->setEvent(DataSetEvent::BeforeEdit, [this](dataset::DataSet &) { repostHeader(); });
    ds->setEvent(DataSetEvent::BeforeDelete, [this](dataset::DataSet &) {
        repostHeader();
        if (finished())
            RaiseStop(QString::fromUtf8(kPlanLineFinishedText));
    });
    ds->setEvent(DataSetEvent::BeforePost, [this](dataset::DataSet &) { beforePost(); });
    // A post can change this line's end, so the lines after it are re-timed, and the list is read
    // again only if one was rewritten. During a move this waits for the full recalculation in
    // moveLine.
    ds->setEvent(DataSetEvent::AfterPost, [this](dataset::DataSet &) {
        if (!m_moving && Recalculate(m_lines->Linea->AsInteger()))
            ReselectLines();
    });
    ds->setEvent(DataSetEvent::AfterDelete, [this](dataset::DataSet &) {
        if (!m_moving)
            RecalculateAll();
    });

    TdcProduccionPlanificacionMaquinasLin &l = *m_lines;
    UseDurationText(*l.TiempoPrevisto, true);
    for (TfwFloatField *f : {l.TiempoIncidencias, l.TiempoReal, l.TiempoAcumulado, l.MargenTiempo})
        UseDurationText(*f, false);
    // The handlers below form a chain: a code sets the quantity, the quantity sets the planned
    // time, and the planned time recalculates the planned end.
    l.Codigo->OnValidate = [this](dataset::Field &) { validateCode(); };
    l.Codigo->OnChange = [this](dataset::Field &) { codeChanged(); };
    l.Cant->OnChange = [this](dataset::Field &) { quantityChanged(); };
    l.TiempoPrevisto->OnChange = [this](dataset::Field &) { m_lines->CalcFechaFinPrevista(); };
    l.MargenTiempo->OnChange = [this](dataset::Field &) { m_lines->CalcFechaFinPrevista(); };
    l.FechaInicio->OnChange = [this](dataset::Field &) {
        m_lines->CalcFechaFinPrevista();
        m_lines->CalcTiempoReal();
    };
    l.FechaFinReal->OnChange = [this](dataset::Field &) { m_lines->CalcTiempoReal(); };
}

bool TMachinePlanLines::finished() const
{
    return planLineMomentSet(m_lines->FechaFinReal);
}

void TMachinePlanLines::repostHeader()
{
    // The rollback object clears the flag even if the repost throws; a flag left on would stop the
    // lines from following the header.
    const QScopedValueRollback<bool> reposting(m_reposting, true);
    m_lines->RepostMaster();
}

void TMachinePlanLines::SelectLines()
{
    if (!m_header->Active())
        return;
    m_lines->SelectWhere(m_lines->Company(), QStringLiteral("Numero"), 0, QStringLiteral("Linea"),
        m_header->Numero->Value(), QStringLiteral("="));
}

// Reads the lines again and returns to the same line number; 0 stands for no current line. The
// local guard re-enables the controls even when the selection throws.
void TMachinePlanLines::ReselectLines()
{
    const int current = m_lines->Active() && !m_lines->IsEmpty() ? m_lines->Linea->AsInteger() : 0;
    m_lines->DisableControls();
    struct Enable {
        TdcProduccionPlanificacionMaquinasLin *lines;
        ~Enable() { lines->EnableControls(); }
    } enable {m_lines};
    SelectLines();
    if (current != 0)
        m_lines->DataSet()->Locate(QStringLiteral("Linea"), current);
}

QDateTime TMachinePlanLines::PreviousLineEnd(int linea)
{
    if (m_work->SelectWhere(m_work->Company(), QStringList {QStringLiteral("Numero"), QStringLiteral("Linea")}, 1,
            QStringLiteral("Linea DESC"), QVariantList {m_header->Numero->Value(), linea},
            QStringList {QStringLiteral("="), QStringLiteral("<")})
        && !m_work->IsEmpty())
        return planLineEnd(*m_work);
    return m_header->FechaInicio->AsDateTime();
}

// Picks the new number before the insert begins, since finding it moves the cursor to the last
// line; newRecord relies on the result. The sort is cleared so that the last row is the highest
// line. An empty plan starts at 10000, and a plan ending at 30000 continues with 40000.
void TMachinePlanLines::beforeInsert()
{
    m_lines->SetSort(QString());
    int last = 0;
    if (m_lines->Active() && !m_lines->IsEmpty()) {
        m_lines->Last();
        last = m_lines->Linea->AsInteger();
    }
    m_nextLine = last + 10000;
    repostHeader();
}

void TMachinePlanLines::newRecord()
{
    m_lines->Numero->setValue(m_header->Numero->Value());
    m_lines->Linea->setAsInteger(m_nextLine);
    m_lines->FechaInicio->setAsDateTime(PreviousLineEnd(m_nextLine));
}

void TMachinePlanLines::beforePost()
{
    // Recalculate and swapLines manage the stored values themselves while this flag is set.
    if (m_recalculating)
        return;
    if (m_header->DataSet()->IsEditing())
        repostHeader();
    TdcProduccionPlanificacionMaquinasLin &l = *m_lines;
    // A reset line stores 0, so the next line starts its total from zero. The line's own time is
    // not carried forward either.
    if (l.ResetTiempoAcumulado->AsInteger() == 1) {
        l.TiempoAcumulado->setAsFloat(0);
        return;
    }
    // The total is the previous line's total plus this line's time: the real time once finished,
    // otherwise planned time plus margin. With 0.5 days before it, 0.25 planned and 0.125 margin,
    // the line stores 0.875.
    double accumulated = 0;
    if (m_work->SelectWhere(m_work->Company(), QStringList {QStringLiteral("Numero"), QStringLiteral("Linea")}, 1,
            QStringLiteral("Linea DESC"), QVariantList {m_header->Numero->Value(), l.Linea->AsInteger()},
            QStringList {QStringLiteral("="), QStringLiteral("<")})
        && !m_work->IsEmpty())
        accumulated = m_work->TiempoAcumulado->AsFloat();
    if (finished())
        accumulated += l.TiempoReal->AsFloat();
    else
        accumulated += l.TiempoPrevisto->AsFloat() + l.MargenTiempo->AsFloat();
    l.TiempoAcumulado->setAsFloat(accumulated);
}

// Runs before codeChanged and leaves m_operations or m_orders on the record which that method then
// reuses. For an order it stops on an Estado above 1 and on an order already planned for this
// machine on another line.
void TMachinePlanLines::validateCode()
{
    TdcProduccionPlanificacionMaquinasLin &l = *m_lines;
    const QString code = l.Codigo->AsString();
    if (l.TipoLinea->AsInteger() == 2) {
        m_operations->SelectByPK(code);
        return;
    }
    if (l.TipoLinea->AsInteger() != 1)
        return;
    if (m_orders->SelectByPK(code) && m_orders->Estado->AsInteger() > 1)
        RaiseStop(QStringLiteral("OP Cerrada"));
    m_planned->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(l.Company());
    m_planned->ParamByName(QStringLiteral("CODIGO"))->setValue(code);
    m_planned->ParamByName(QStringLiteral("NUMERO"))->setValue(l.Numero->AsInteger());
    m_planned->ParamByName(QStringLiteral("LINEA"))->setValue(l.Linea->AsInteger());
    m_planned->ParamByName(QStringLiteral("MAQUINA"))->setValue(m_header->CodMaquina->AsString());
    RerunProductionQuery(*m_planned);
    if (!m_planned->IsEmpty()) {
        // The query sorts by plan number, so the message names the lowest plan that holds the
        // order.
        m_planned->First();
        RaiseStop(QStringLiteral("La OP: ") + code
            + QStringLiteral(" ya esta planificada para esta máquina en la planificación con Nº: ")
            + m_planned->FieldByName(QStringLiteral("Numero"))->AsString());
    }
}

void TMachinePlanLines::codeChanged()
{
    TdcProduccionPlanificacionMaquinasLin &l = *m_lines;
    const QString code = l.Codigo->AsString();
    // Reuses the record loaded during validation if its key matches regardless of case, and reads
    // it otherwise. When nothing is found, the line's other fields stay untouched.
    const auto found = [&code](TfwDataComponent &dc, TfwStringField *key) {
        return (dc.Active() && !dc.IsEmpty() && key->AsString().compare(code, Qt::CaseInsensitive) == 0)
            || dc.SelectByPK(code);
    };
    if (l.TipoLinea->AsInteger() == 1) {
        if (!found(*m_orders, m_orders->Numero))
            return;
        l.CodProducto->setAsString(m_orders->CodConjunto->AsString());
        l.Descripcion->setAsString(m_orders->DescripcionConjunto->AsString());
        // This fires quantityChanged, which works out the planned time from the machine's hourly
        // output.
        l.Cant->setAsFloat(m_orders->Cantidad->AsFloat());
        l.MargenTiempo->setAsFloat(m_header->MargenTiempo->AsFloat());
    } else if (l.TipoLinea->AsInteger() == 2) {
        if (!found(*m_operations, m_operations->Codigo))
            return;
        l.CodProducto->Clear();
        l.Descripcion->setAsString(m_operations->Descripcion->AsString());
        // Operations bring their own preparation time, because quantityChanged ignores lines that
        // are not of type 1.
        l.TiempoPrevisto->setAsFloat(m_operations->TiempoPreparacion->AsFloat());
        l.ResetTiempoAcumulado->setAsInteger(m_operations->ResetTiempoAcumulado->AsInteger());
        l.MargenTiempo->setAsFloat(0);
    }
}

void TMachinePlanLines::quantityChanged()
{
    TdcProduccionPlanificacionMaquinasLin &l = *m_lines;
    if (l.TipoLinea->AsInteger() != 1)
        return;
    const double quantity = l.Cant->AsFloat();
    // No quantity leaves the planned time empty, whereas a missing hourly output below gives an
    // explicit 0.
    if (quantity == 0) {
        l.TiempoPrevisto->Clear();
        return;
    }
    // A machine without an output per hour gives the order no planned time.
    const double perHour = m_header->UnidadesHora->AsFloat();
    // 500 units at 200 per hour make 2.5 hours, which are then converted to a duration.
    l.TiempoPrevisto->setAsFloat(perHour > 0 ? HoursToDuration(quantity / perHour) : 0);
}

// Walks the plan's saved lines in number order with two running values: the moment the next line
// should start, and the accumulated time. Only open lines numbered above fromLine get a new start,
// but totals are corrected on every line. It posts just the rows that differ and returns whether
// it wrote any, which tells the caller if the display is out of date.
bool TMachinePlanLines::Recalculate(int fromLine)
{
    const QScopedValueRollback<bool> recalculating(m_recalculating, true);
    bool changed = false;
    if (!m_work->SelectWhere(m_work->Company(), QStringLiteral("Numero"), 0, QStringLiteral("Linea"),
            m_header->Numero->Value(), QStringLiteral("=")))
        return false;
    TdcProduccionPlanificacionMaquinasLin &w = *m_work;
    QDateTime cursor = m_header->FechaInicio->AsDateTime();
    double accumulated = 0;
    for (w.First(); !w.Eof(); w.Next()) {
        if (!planLineMomentSet(w.FechaFinReal)) {
            accumulated += w.TiempoPrevisto->AsFloat() + w.MargenTiempo->AsFloat();
            // The line just posted is not above fromLine, so a start typed by the user survives;
            // the lines after it are moved to follow its end.
            if (w.Linea->AsInteger() > fromLine && planLineMomentsDiffer(w.FechaInicio, cursor)) {
                w.Edit();
                w.FechaInicio->setAsDateTime(cursor);
                w.CalcFechaFinPrevista();
                w.CalcTiempoReal();
                w.Post();
                changed = true;
            }
        } else {
            accumulated += w.TiempoReal->AsFloat();
        }
        // The reset comes after the line's time was added, which gives the same 0 that beforePost
        // stores.
        if (w.ResetTiempoAcumulado->AsInteger() == 1)
            accumulated = 0;
        // An empty total is written even when the computed value is 0.
        if (w.TiempoAcumulado->IsNull()
            || std::abs(w.TiempoAcumulado->AsFloat() - accumulated) >= kPlanLineToleranceDays) {
            w.Edit();
            w.TiempoAcumulado->setAsFloat(accumulated);
            w.Post();
            changed = true;
        }
        // Read after any post above, so it already holds the recalculated end. If this line now
        // ends at 10:30, the next open line starts at 10:30. Finished lines are not moved, yet
        // their real end still sets this value.
        cursor = planLineEnd(w);
    }
    return changed;
}

void TMachinePlanLines::RecalculateAll()
{
    // A bound of -1 lies below the line numbers in use, so the first open line is also re-timed,
    // to the plan's start.
    Recalculate(-1);
    ReselectLines();
}

void TMachinePlanLines::InsertLine()
{
    // A pending edit is saved first, because reselecting the lines would otherwise meet an unsaved
    // record.
    if (m_lines->IsEditing())
        m_lines->Post();
    if (!m_lines->Active() || m_lines->IsEmpty())
        return;
    const int number = InsertLineNumber(m_lines->Linea, true);
    ReselectLines();
    if (!m_lines->DataSet()->Locate(QStringLiteral("Linea"), number))
        return;
    // The start comes from the line before the new one; the post then computes its total and
    // pushes back the open lines behind it.
    m_lines->Edit();
    m_lines->FechaInicio->setAsDateTime(PreviousLineEnd(number));
    m_lines->Post();
}

void TMachinePlanLines::MoveLineUp()
{
    moveLine(true);
}

void TMachinePlanLines::MoveLineDown()
{
    moveLine(false);
}

// Swaps the current line's number with that of its neighbour, then re-times the whole plan.
// Finished lines may neither move nor be displaced: the current line is checked here and the
// neighbour in swapLines.
void TMachinePlanLines::moveLine(bool up)
{
    if (m_lines->IsEditing())
        m_lines->Post();
    if (!m_lines->Active() || m_lines->IsEmpty())
        return;
    if (finished())
        RaiseStop(QString::fromUtf8(kPlanLineFinishedText));
    const int current = m_lines->Linea->AsInteger();
    int position = current;
    m_lines->DisableControls();
    m_moving = true;
    // Whatever happens, the plan is re-timed and shown again on the line.
    const auto finish = [this](int linea) {
        // Must be cleared before the recalculation, so that later posts and deletes re-time the
        // plan again.
        m_moving = false;
        struct Enable {
            TdcProduccionPlanificacionMaquinasLin *lines;
            ~Enable() { lines->EnableControls(); }
        } enable {m_lines};
        RecalculateAll();
        m_lines->DataSet()->Locate(QStringLiteral("Linea"), linea);
    };
    try {
        SelectLines();
        // Without a user sort, the previous and next rows are the neighbours by line number.
        m_lines->SetSort(QString());
        dataset::DataSet *ds = m_lines->DataSet();
        if (ds->Locate(QStringLiteral("Linea"), current)) {
            const int recNo = ds->RecNo();
            if (up)
                ds->Prior();
            else
                ds->Next();
            // On the first or last line the cursor cannot move, the record number stays the same
            // and nothing is swapped.
            if (ds->RecNo() != recNo) {
                const int neighbour = m_lines->Linea->AsInteger();
                swapLines(current, neighbour);
                // After the swap the moved line carries its neighbour's number, so the cursor has
                // to look for that one.
                position = neighbour;
            }
        }
    } catch (...) {
        // A second failure while restoring the display is swallowed, so the caller receives the
        // original exception.
        try {
            finish(current);
        } catch (...) {
        }
        throw;
    }
    finish(position);
}

// Exchanges two line numbers in three steps by way of a negative one, because both rows cannot
// hold the same number at once. For 10000 and 20000: 10000 becomes -10000, 20000 becomes 10000,
// and -10000 becomes 20000. Commit is reached only after all three posts, so a stop on the way
// does not leave a half-made swap committed.
void TMachinePlanLines::swapLines(int current, int neighbour)
{
    const QVariant plan = m_header->Numero->Value();
    TdcProduccionPlanificacionMaquinasLin &w = *m_work;
    const QScopedValueRollback<bool> recalculating(m_recalculating, true);
    TfwTransaction transaction(*m_lines->Connection());
    if (!w.SelectByPK(QVariantList {plan, current}))
        RaiseStop(QStringLiteral("Error"));
    w.Edit();
    w.Linea->setAsInteger(-current);
    w.Post();
    if (!w.SelectByPK(QVariantList {plan, neighbour}))
        RaiseStop(QStringLiteral("Error"));
    if (planLineMomentSet(w.FechaFinReal))
        RaiseStop(QString::fromUtf8(kPlanLineFinishedText));
    w.Edit();
    w.Linea->setAsInteger(current);
    w.Post();
    if (!w.SelectByPK(QVariantList {plan, -current}))
        RaiseStop(QStringLiteral("Error"));
    w.Edit();
    w.Linea->setAsInteger(neighbour);
    w.Post();
    transaction.Commit();
}

void TMachinePlanLines::appendLine()
{
    m_lines->Append();
}

// Takes order numbers separated by bars and puts one on each line; blanks are skipped, so "12|
// 13||" gives 12 and 13. The first goes into the current line or a newly appended one, the rest
// into appended lines. The result is false only when the text holds no number.
bool TMachinePlanLines::AddProductionOrders(const QString &numbers, bool intoCurrentLine)
{
    QStringList list;
    for (const QString &item : numbers.split(u'|')) {
        const QString n = item.trimmed();
        if (!n.isEmpty())
            list << n;
    }
    if (list.isEmpty())
        return false;
    if (!intoCurrentLine)
        appendLine();
    bool first = true;
    for (const QString &number : list) {
        if (!first)
            appendLine();
        first = false;
        TdcProduccionPlanificacionMaquinasLin &l = *m_lines;
        if (!l.Codigo->AsString().trimmed().isEmpty()) {
            // Declining ends the whole run: this line keeps its order, the remaining numbers are
            // not added, and the result is still true.
            if (!AskYes(Ask,
                    QStringLiteral("¿Desea sustituir la OP actual: ") + l.Codigo->AsString()
                        + QStringLiteral(" por esta: ") + number + QStringLiteral("?")))
                return true;
            if (!l.IsEditing())
                l.Edit();
            l.Codigo->setAsString(number);
        } else {
            if (!l.IsEditing())
                l.Edit();
            // The type goes in before the code, because validateCode and codeChanged branch on it.
            l.TipoLinea->setAsInteger(1);
            l.Codigo->setAsString(number);
        }
        l.Post();
    }
    if (m_lines->State() == dataset::DataSetState::Insert)
        m_lines->Cancel();
    return true;
}

QList<TPlanOrderFilter> TMachinePlanLines::ProductionOrderFilters() const
{
    // The order search is limited to the days the plan covers; the time of day is left out.
    const QString from = DateToStr(m_header->FechaInicio->AsDateTime().date());
    const QString to = DateToStr(m_header->FechaFin->AsDateTime().date());
    const QString table = QStringLiteral("OrdenesProduccionCab");
    return {
        {table, QStringLiteral("Fecha"), QStringLiteral(">=") + from + QStringLiteral("&<=") + to},
        {table, QStringLiteral("Estado"), QStringLiteral("Lanzada")},
        {table, QStringLiteral("Centro"), m_header->Centro->AsString()},
        {table, QStringLiteral("Bloqueada"), QStringLiteral("No")},
    };
}

// Brings the line's incidence count and time up to date from its incidence records; with none
// left, both return to 0. Fields are written only when they differ.
void TMachinePlanLines::RecountIncidences()
{
    TdcProduccionPlanificacionMaquinasLin &l = *m_lines;
    if (!l.Active() || l.IsEmpty())
        return;
    int count = 0;
    double time = 0;
    if (m_incidences->SelectWhere(m_incidences->Company(),
            QStringList {QStringLiteral("Numero"), QStringLiteral("Linea")}, 0, QStringLiteral("FechaInicio"),
            QVariantList {l.Numero->AsInteger(), l.Linea->AsInteger()},
            QStringList {QStringLiteral("="), QStringLiteral("=")})) {
        for (m_incidences->First(); !m_incidences->Eof(); m_incidences->Next()) {
            ++count;
            // A closed incidence counts its real time, an open one its planned time.
            time += planLineMomentSet(m_incidences->FechaFinReal) ? m_incidences->TiempoReal->AsFloat()
                                                                  : m_incidences->TiempoPrevisto->AsFloat();
        }
    }
    if (count != l.NumeroIncidencias->AsInteger()) {
        if (!l.IsEditing())
            l.Edit();
        l.NumeroIncidencias->setAsInteger(count);
    }
    if (std::abs(time - l.TiempoIncidencias->AsFloat()) >= kPlanLineToleranceDays) {
        if (!l.IsEditing())
            l.Edit();
        l.TiempoIncidencias->setAsFloat(time);
    }
    // An open line is always edited and therefore posted, which also re-times the lines after it.
    // A finished line is posted only if a total changed or it was already being edited.
    if (!finished()) {
        if (!l.IsEditing())
            l.Edit();
        l.CalcFechaFinPrevista();
    }
    if (l.IsEditing())
        l.Post();
}

// The first match wins: finished, then ending after the plan, then overdue. An open line whose
// planned end is past both the plan's end and the given moment's deadline shows as BeyondPlan, not
// Overdue.
TPlanLineColour TMachinePlanLines::LineColour(const QDateTime &now) const
{
    const TdcProduccionPlanificacionMaquinasLin &l = *m_lines;
    if (finished())
        return TPlanLineColour::Finished;
    if (!planLineMomentSet(l.FechaFinPrevista))
        return TPlanLineColour::Default;
    const QDateTime end = l.FechaFinPrevista->AsDateTime();
    if (planLineMomentSet(m_header->FechaFin) && end > m_header->FechaFin->AsDateTime())
        return TPlanLineColour::BeyondPlan;
    if (end < now)
        return TPlanLineColour::Overdue;
    return TPlanLineColour::Default;
}

} // namespace talvo
