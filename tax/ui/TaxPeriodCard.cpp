/*
 * Keeps a period text in a scratch row and recalculates totals tables when that text changes. The
 * card appends the row on load and writes it through SetPeriod; the field's change event copies
 * the text to m_period and renews the title. Embedded grids share the card's scratch component, so
 * a change reaches their MainDataChange, which runs the calculation given to Bind. A grid opened
 * alone creates its own scratch. Drill-downs hand account and period to a modal report as preset
 * filters.
 */
#include "tax/ui/TaxPeriodCard.h"

#include "accounting/dmLDGTemporal.h"
#include "accounting/qmLDG.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwClass.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "reports/ui/fwModLRep.h"

namespace talvo::tax {

namespace {

const QString kPeriodSetting = QStringLiteral("Periodo");

TfwStringField *periodField(TdcLDGTemporal *scratch)
{
    return scratch->Texto[0];
}

// Qt returns the qualified name, so "talvo::tax::TkvLDGPeriodCard" is cut to "TkvLDGPeriodCard". A
// class without Q_OBJECT would report its base's name.
QString shortClassName(const QObject *o)
{
    return QString::fromLatin1(o->metaObject()->className()).section(QStringLiteral("::"), -1);
}

} // namespace

// ---- the card

TkvLDGPeriodCard::TkvLDGPeriodCard(
    QWidget *owner, bool embedded, QObject *master, const QString &caption, QStringList docked)
    : TfwMFDataRO(owner, embedded, master)
    , m_caption(caption)
    , m_docked(std::move(docked))
{
}

void TkvLDGPeriodCard::mfOnCreate()
{
    TfwMFDataRO::mfOnCreate();
    SetModuleCaption(m_caption);
    m_scratch = TfwDataComponent::Create<TdcLDGTemporal>(
        this, QStringLiteral("LDGTemporal"), SessionConnection, SessionContext());
    for (dataset::Field *f : m_scratch->DataSet()->Fields())
        f->setVisible(false);
    TfwStringField *period = periodField(m_scratch);
    period->setDisplayLabel(QStringLiteral("Periodo"));
    period->setVisible(true);
    if (TfwFieldAnnex *annex = FieldAnnexOf(period)) {
        // Typed or picked: the calendar names are offered as a list.
        ListCalendarPeriodNames(annex->GetEnumItems());
        annex->OnButtonClick = [this](TfwFieldAnnex &) { guarded([this] { ChoosePeriod(); }); };
    }
    // The copy in m_period serves the title, and Period() while no row is open.
    period->OnChange = [this](dataset::Field &field) {
        m_period = field.AsString();
        UpdateCaption();
    };
    DataSets()->Add(m_scratch->DataSet());
    SetMainDataSet(m_scratch->DataSet());
    // Docked grids look for a TdcLDGTemporal in their link's master; finding this one, they follow
    // the card's row instead of creating their own.
    SetDockMaster(m_scratch);
}

// Splices one dock panel per docked module in front of the closing lines of the standard card. If
// the standard text does not end in exactly that tail, it is returned unchanged, without panels or
// added height.
QString TkvLDGPeriodCard::BuildDefaultLayout() const
{
    QString text = BuildStandardCardLayout(*m_scratch->DataSet(), QStringList {periodField(m_scratch)->FieldName()});
    const QString tail = QStringLiteral("  end\r\nend\r\n");
    if (!text.endsWith(tail))
        return text;
    text.chop(tail.size());
    const int height = 220;
    // Docked from the bottom up, so the first named ends on top.
    for (qsizetype i = m_docked.size() - 1; i >= 0; --i)
        text += QStringLiteral("    object Dock%1: TfwDockPanel\r\n"
                               "      Align = alBottom\r\n"
                               "      Height = %2\r\n"
                               "      Module = '%3'\r\n"
                               "    end\r\n")
                    .arg(i)
                    .arg(height)
                    .arg(m_docked.at(i));
    text += tail;
    // The two-space indent skips the panels' own heights, which are indented by six. With two
    // docked modules, a height of 300 becomes 300 + 2 * 220 = 740.
    const QString heightKey = QStringLiteral("\r\n  Height = ");
    if (const qsizetype at = text.indexOf(heightKey); at >= 0) {
        const qsizetype from = at + heightKey.size();
        const qsizetype to = text.indexOf(QStringLiteral("\r\n"), from);
        text.replace(from, to - from, QString::number(text.mid(from, to - from).toInt() + m_docked.size() * height));
    }
    return text;
}

QString TkvLDGPeriodCard::Period() const
{
    return m_scratch->Active() && !m_scratch->IsEmpty() ? periodField(m_scratch)->AsString() : m_period;
}

void TkvLDGPeriodCard::SetPeriod(const QString &periodFilter)
{
    dataset::DataSet *row = m_scratch->DataSet();
    // A row still being inserted already accepts values; one in Browse has to be put into edit
    // first.
    if (row->State() == dataset::DataSetState::Browse)
        row->Edit();
    TfwHourglass wait;
    // The same text again still recalculates: the grids follow every assignment.
    periodField(m_scratch)->setAsString(QString());
    periodField(m_scratch)->setAsString(periodFilter);
}

void TkvLDGPeriodCard::ChoosePeriod()
{
    TfwPickDateRangeForm picker(this);
    {
        // The inner block ends the wait cursor before the dialog opens.
        TfwHourglass hourglass;
        picker.SetRangeText(Period());
    }
    if (picker.Execute())
        SetPeriod(picker.GetRangeText());
}

QList<TfwModuleForm *> TkvLDGPeriodCard::Embedded(const QString &className) const
{
    QList<TfwModuleForm *> found;
    for (TfwModuleForm *form : findChildren<TfwModuleForm *>())
        if (form != this && shortClassName(form) == className)
            found << form;
    return found;
}

void TkvLDGPeriodCard::UpdateCaption()
{
    setWindowTitle(ModuleCaption() + QStringLiteral(" - ") + ResolvePeriodName(m_period));
}

void TkvLDGPeriodCard::LoadUserData()
{
    TfwMFDataRO::LoadUserData();
    m_period = ReadString(kPeriodSetting, m_period);
}

void TkvLDGPeriodCard::SaveUserData()
{
    TfwMFDataRO::SaveUserData();
    if (!m_closing)
        WriteString(kPeriodSetting, m_period);
}

void TkvLDGPeriodCard::LoadData()
{
    TfwMFDataRO::LoadData();
    // A row in insertion means the card is already loaded; going on would repeat the draft check
    // and append again.
    if (m_scratch->State() == dataset::DataSetState::Insert)
        return;
    // Declined, the silent abort leaves the show, which releases the card.
    TLDGVerificarAsientosEnElBorradorConRegistroFactura(this, SessionConnection, int(CurrentCompany))
        .Execute(WindowAsk());
    m_scratch->OpenAndAppend();
    SetPeriod(m_period);
    ActivateAllPages();
}

void TkvLDGPeriodCard::ReloadData()
{
    TfwMFDataRO::ReloadData();
    if (m_scratch->State() == dataset::DataSetState::Insert)
        SetPeriod(m_period);
}

void TkvLDGPeriodCard::ExecuteCommand(int code)
{
    switch (code) {
    // Code 4 assigns the current text again to recalculate the grids. The codes listed below it
    // are swallowed without reaching the base class.
    case 4:
        SetPeriod(Period());
        return;
    case 0:
    case 1:
    case 2:
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
        return;
    default:
        TfwMFDataRO::ExecuteCommand(code);
    }
}

// ---- the embedded grids

void TkvLDGTotalsGrid::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    // Opened even when the master is shared, because subclasses can take it through OwnConnection,
    // which is null until this has run.
    m_connection = new TfwConnection(this);
    m_connection->Open();
    if (auto *given = qobject_cast<TdcLDGTemporal *>(Link()->Master.data())) {
        m_scratch = given;
        SetSharedMaster(true);
    } else {
        m_scratch = TfwDataComponent::Create<TdcLDGTemporal>(
            this, QStringLiteral("LDGTemporal"), m_connection, SessionContext());
    }
    DataSets()->Add(m_scratch->DataSet());
    SetMainDataSet(m_scratch->DataSet());
}

// The scratch row stays the main data set while the table feeds the grid, so period changes arrive
// in MainDataChange. Bind has to run before LoadData, since calling an empty std::function throws
// std::bad_function_call. Whatever `calculate` captures must live as long as the window can
// recalculate.
void TkvLDGTotalsGrid::Bind(
    const QString &caption, const QString &columns, TfwMemoryDataSet *table, Calculation calculate)
{
    SetModuleCaption(caption);
    SetDefaultColumns(columns);
    m_table = table;
    m_calculate = std::move(calculate);
    DataSets()->Add(m_table);
    SetGridDataSet(m_table);
    SetGridMode(1);
}

QString TkvLDGTotalsGrid::Period() const
{
    const dataset::DataSet *row = m_scratch->DataSet();
    return row->Active() && !row->IsEmpty() ? m_scratch->Texto[0]->AsString() : QString();
}

void TkvLDGTotalsGrid::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // A filter for rows without a date: the table is defined and empty.
    m_calculate(QStringLiteral("NULO"), false);
}

void TkvLDGTotalsGrid::MainDataChange(dataset::Field *field)
{
    TfwModuleFormGrid::MainDataChange(field);
    // A null field names no single column and recalculates too; changes to other scratch fields
    // are ignored.
    if (field && field != m_scratch->Texto[0])
        return;
    TfwHourglass wait;
    m_calculate(Period(), true);
}

// Moves the master scratch record, not the grid's current row.
void TkvLDGTotalsGrid::NavigateRecord(int direction)
{
    if (!m_scratch->Navigate(direction))
        WarningBeep();
}

// The bound table needs a Cuenta field. Text made of blanks trims to empty, so such a row gets the
// hint in ShowAccountLines.
QString TkvLDGTotalsGrid::RowAccount() const
{
    if (!m_table->Active() || m_table->IsEmpty())
        return QString();
    return m_table->FieldByName(QStringLiteral("Cuenta"))->AsString().trimmed();
}

void TkvLDGTotalsGrid::ShowAccountLines()
{
    const QString account = RowAccount();
    if (account.isEmpty()) {
        ShowInformation(QString::fromUtf8(kAccountRowHint));
        return;
    }
    ShowLinesReportModal(QStringLiteral("TkvLDG541D"),
        {{QStringLiteral("LDGAsientosCab"), QStringLiteral("Fecha"), Period()},
            {QStringLiteral("LDGAsientosLin"), QStringLiteral("Cuenta"), account}});
}

// Holds accented letters, so convert it with QString::fromUtf8; reading it as Latin-1 would garble
// them.
const char *const kAccountRowHint = "Haga Doble clic sobre una línea con número de cuenta";

// The filters are added before the window is shown. A module that is not a lines report still
// opens, but without them.
void ShowLinesReportModal(const QString &className, const QList<TPresetFilter> &filters)
{
    TfwModuleForm *form = CreateModule(className);
    if (auto *report = qobject_cast<reports::TfwModuleLinesReport *>(form))
        for (const TPresetFilter &f : filters)
            report->FieldFilters()->Add(f.table, f.field, f.text);
    ShowModuleModalOwned(form);
}

} // namespace talvo::tax
