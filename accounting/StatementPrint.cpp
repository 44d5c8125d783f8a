/*
 * Prints an account statement for a period: the previous balance, the period's rows, a line
 * without values and the totals of debit and credit. Run sets up titles and columns, moves the
 * view to the first row of the period and hands control to the report, which calls back into
 * fillColumns and goNext. They share m_phase: 0 previous balance, 1 rows, 2 empty line, 3 totals,
 * 4 finished. The view's own cursor marks the current row, so nothing else may move it meanwhile,
 * and its rows have to be in date order.
 */
#include "accounting/StatementPrint.h"

#include "framework/data/fwFilterParser.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "reports/ReportEngine.h"

namespace talvo {

namespace {

using dataset::FieldType;
using reports::TAlignment;
using reports::TLineContentsType;

// In the setup 1 is right and 2 is centre; any other number, 0 included, is left.
TAlignment alignmentOf(int a)
{
    return a == 1 ? TAlignment::taRightJustify : a == 2 ? TAlignment::taCenter : TAlignment::taLeftJustify;
}

// An invalid date stands for a missing field as well as for an empty one.
QDate rowDate(dataset::DataSet *view)
{
    const dataset::Field *f = view->FindField(QStringLiteral("Fecha"));
    return !f || f->IsNull() ? QDate() : f->AsDateTime().date();
}

Currency amountOf(dataset::DataSet *view, const char *name)
{
    const dataset::Field *f = view->FindField(QLatin1String(name));
    return !f ? Currency() : f->AsCurrency();
}

bool isField(const QString &name, const char *wanted)
{
    return name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

} // namespace

QString StatementPreviousBalanceText()
{
    return QStringLiteral("SALDO ANTERIOR .......");
}

QString StatementTotalText()
{
    return QStringLiteral("TOTAL .......");
}

QString StatementDefaultPeriod(dataset::DataSet *view)
{
    if (!view || !view->Active() || view->IsEmpty())
        return DateRangeToText(QDate(), QDate());
    // The row after the current one (the first when that passes the end).
    view->Next();
    if (view->Eof())
        view->First();
    // Read before the jump to the last row. With rows of 1, 5 and 9 January and the first one
    // current, the period runs from the 5th to the 9th. The view is left on its last row.
    const QDate first = rowDate(view);
    view->Last();
    return DateRangeToText(first, rowDate(view));
}

TLDGExtractoReport::TLDGExtractoReport(QObject *owner)
    : QObject(owner)
{
}

// Tests the upper bound alone, since Run has already passed the rows before m_first. A row without
// a date counts as inside.
bool TLDGExtractoReport::inPeriod() const
{
    if (m_view->Eof())
        return false;
    const QDate d = rowDate(m_view);
    return !d.isValid() || d <= m_last;
}

void TLDGExtractoReport::Run(reports::TCustomLineReport &report, dataset::DataSet *view,
    const TLDGExtractoImpresion &setup, const QString &period)
{
    m_view = view;
    report.ReportTitle = setup.Title;
    report.SetFont(setup.Font);
    report.SetFontTitleCols(setup.TitleFont);
    reports::TLineReportTitle &company = report.AddTitle();
    company.Caption = setup.CompanyLine;
    company.PrintDate = true;
    company.PrintPageNumber = true;
    reports::TLineReportTitle &user = report.AddTitle();
    user.Caption = setup.UserName;
    user.Alignment = TAlignment::taRightJustify;
    reports::TLineReportTitle &title = report.AddTitle();
    title.Caption = setup.Title;
    title.SetFont(setup.TitleFont);

    for (const TLDGExtractoColumna &c : setup.Columns) {
        const dataset::Field *field = view->FindField(c.FieldName);
        // A column without a field in the view is dropped, so the report may have fewer columns
        // than the setup; fillColumns therefore goes by the column's name, not its position in the
        // setup.
        if (!field)
            continue;
        reports::TLineReportCol &col = report.AddColumn();
        col.Name = c.FieldName;
        col.SetFont(c.Font);
        col.SetColor(c.Color.isValid() ? c.Color : QColor(Qt::white));
        col.SetWidth(c.Width);
        col.SetAlignment(alignmentOf(c.Alignment));
        switch (field->DataType()) {
        case FieldType::Float:
            col.SetContentsType(TLineContentsType::ctFloat);
            break;
        case FieldType::Currency:
            col.SetContentsType(TLineContentsType::ctCurrency);
            break;
        case FieldType::BCD:
            col.SetContentsType(TLineContentsType::ctBCD);
            break;
        default:
            col.SetContentsType(TLineContentsType::ctString);
            break;
        }
        // Date-times are left out because fillColumns hands them over as finished text from
        // DisplayText().
        if (!field->DisplayFormat().isEmpty() && field->DataType() != FieldType::DateTime)
            col.SetDisplayFormat(field->DisplayFormat());
        col.Title().SetAlignment(alignmentOf(c.TitleAlignment));
        col.Title().SetCaption(c.Caption);
        col.Title().SetFont(c.TitleFont);
        if (c.TitleColor.isValid())
            col.Title().SetColor(c.TitleColor);
    }

    // Reset on each run, so totals of an earlier print do not carry over.
    m_phase = 0;
    m_debe = Currency();
    m_haber = Currency();
    m_previous = Currency();
    ParseDateRangeText(ResolvePeriodName(period), m_first, m_last);

    // The balance before the period: that of the last row dated before it,
    // in the view's order.
    for (view->First(); !view->Eof(); view->Next()) {
        const QDate d = rowDate(view);
        // For a period from 1 January with rows of 30 December (Saldo 100) and 5 January (Saldo
        // 250), m_previous ends as 100 and the view stays on the 5 January row, where printing
        // starts. Without a lower bound the first dated row ends the search. An undated row is
        // passed over, though its balance is taken.
        if (d.isValid() && (!m_first.isValid() || d >= m_first))
            break;
        m_previous = amountOf(view, "Saldo");
    }

    // The callbacks hold `this` and use m_view, so both must live until Execute() is done. As the
    // phase starts at 0, an empty view still prints its framing lines.
    report.OnDataQueryEnd = [this](reports::TCustomLineReport &, bool &end) { end = m_phase > 3; };
    report.OnFillColumns = [this](reports::TCustomLineReport &r) { fillColumns(r); };
    report.OnDataGoNext = [this](reports::TCustomLineReport &) { goNext(); };
    report.Execute();
}

// Besides filling, this adds the row to the totals and moves phases 2 and 3 on, so it has to run
// exactly once for each printed line.
void TLDGExtractoReport::fillColumns(reports::TCustomLineReport &report)
{
    // A period with no line in it prints the two framing lines alone.
    if (m_phase == 1 && !inPeriod())
        m_phase = 2;
    for (int i = 0; i < report.ColumnsCount(); ++i) {
        reports::TLineReportCol &col = report.Columns(i);
        const QString &name = col.Name;
        switch (m_phase) {
        case 0:
            if (isField(name, "Concepto"))
                col.SetValueAsString(StatementPreviousBalanceText());
            else if (isField(name, "Saldo"))
                col.SetValueAsCurrency(m_previous);
            break;
        case 1: {
            const dataset::Field *field = m_view->FindField(name);
            if (!field)
                break;
            if (isField(name, "Punteo")) {
                col.SetValueAsString(!field->IsNull() && field->AsInteger() != 0 ? QStringLiteral("·") : QString());
            } else if (field->DataType() == FieldType::Float) {
                // A null leaves the column unset, so it is not passed on as a zero.
                if (!field->IsNull())
                    col.SetValueAsFloat(field->AsFloat());
            } else if (field->DataType() == FieldType::Currency || field->DataType() == FieldType::BCD) {
                if (!field->IsNull())
                    col.SetValueAsCurrency(field->AsCurrency());
            } else {
                col.SetValueAsString(field->DisplayText());
            }
            break;
        }
        case 3:
            if (isField(name, "Concepto"))
                col.SetValueAsString(StatementTotalText());
            else if (isField(name, "Debe"))
                col.SetValueAsCurrency(m_debe);
            else if (isField(name, "Haber"))
                col.SetValueAsCurrency(m_haber);
            break;
        // Phase 2 ends up here and gives no column a value.
        default:
            break;
        }
    }
    // The view is still on the printed row, as goNext moves it only afterwards.
    if (m_phase == 1) {
        m_debe += amountOf(m_view, "Debe");
        m_haber += amountOf(m_view, "Haber");
    } else if (m_phase == 2) {
        m_phase = 3;
    } else if (m_phase == 3) {
        m_phase = 4;
    }
}

// Leaves phases 2 and 3 alone because fillColumns has already advanced them; another step here
// would skip the totals line.
void TLDGExtractoReport::goNext()
{
    if (m_phase == 0) {
        m_phase = 1;
    } else if (m_phase == 1) {
        m_view->Next();
        // The first row dated after m_last ends the rows for good, even if earlier dates follow
        // it.
        if (!inPeriod())
            m_phase = 2;
    }
}

} // namespace talvo
