// Columns, titles, bands and settings of a line report: defaults, formats and
// value slots.
#include "reports/ReportEngine.h"

#include <QDir>
#include <cmath>
#include <limits>

#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatFloat.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"

namespace talvo::reports {

using dataset::FieldType;

ELineReport::ELineReport(const QString &reason)
    : MessageError(QStringLiteral("LineReport: ") + reason)
{
}

// --- column title ---------------------------------------------------------

TLineReportColTitle::TLineReportColTitle(TLineReportCol &column)
    : m_column(column)
{
}

QString TLineReportColTitle::Caption() const
{
    // The flag decides, not the text, so a caption set to an empty string stays empty instead of
    // falling back to the field's name.
    if (m_captionSet)
        return m_caption;
    if (dataset::Field *f = m_column.Field())
        return f->DisplayName();
    return m_column.FieldName();
}

void TLineReportColTitle::SetCaption(const QString &caption)
{
    m_caption = caption;
    m_captionSet = true;
}

QColor TLineReportColTitle::Color() const
{
    return m_colorSet ? m_color : m_column.Report().ColumnColor;
}

QFont TLineReportColTitle::Font() const
{
    return m_fontSet ? m_font : m_column.Report().FontTitleCols();
}

void TLineReportColTitle::RestoreDefaults()
{
    // Clearing the flags is enough for caption, colour and font: the old values stay stored, but
    // the getters no longer look at them.
    m_captionSet = m_alignmentSet = m_colorSet = m_fontSet = false;
    m_alignment = TAlignment::taLeftJustify;
}

void TLineReportColTitle::Assign(const TLineReportColTitle &other)
{
    m_caption = other.m_caption;
    m_alignment = other.m_alignment;
    m_color = other.m_color;
    m_font = other.m_font;
    // The flags travel with the values, so a colour or font that was inherited in the source stays
    // inherited here, and then comes from this column's own report.
    m_captionSet = other.m_captionSet;
    m_alignmentSet = other.m_alignmentSet;
    m_colorSet = other.m_colorSet;
    m_fontSet = other.m_fontSet;
}

// --- column ---------------------------------------------------------------

TLineReportCol::TLineReportCol(TCustomLineReport &report)
    : m_report(report)
    , m_title(*this)
{
}

TLineReportCol::~TLineReportCol() = default;

int TLineReportCol::Index() const
{
    // Searches all columns by address, so the result is a position in Columns(), not among the
    // visible columns of GetColumn(). A column that is not in the report gives -1.
    for (int i = 0; i < m_report.ColumnsCount(); ++i)
        if (&m_report.Columns(i) == this)
            return i;
    return -1;
}

void TLineReportCol::SetFieldName(const QString &name)
{
    m_fieldName = name;
    dataset::DataSet *ds = m_report.DataSet();
    // While the report is loading, or has no dataset, only the name is kept and the field stays
    // null. The getters then use their defaults: string contents, left alignment, size 0 and no
    // display format.
    m_field = (ds && !m_report.m_loading) ? ds->FindField(name) : nullptr;
}

static bool isNumericField(const dataset::Field *f)
{
    // The field must not be null; DisplayFormat() tests it before calling.
    switch (f->DataType()) {
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD:
    case FieldType::Largeint:
    case FieldType::AutoInc:
        return true;
    default:
        return false;
    }
}

TAlignment TLineReportCol::Alignment() const
{
    if (m_alignmentSet)
        return m_alignment;
    // An enum list shows words in place of the numbers, so the right alignment of a numeric field
    // is not taken over.
    if (!m_field || HasEnumList())
        return TAlignment::taLeftJustify;
    switch (m_field->Alignment()) {
    case dataset::Alignment::Right:
        return TAlignment::taRightJustify;
    case dataset::Alignment::Center:
        return TAlignment::taCenter;
    default:
        return TAlignment::taLeftJustify;
    }
}

void TLineReportCol::SetAlignment(TAlignment a)
{
    m_alignment = a;
    m_alignmentSet = true;
}

int TLineReportCol::DataSize() const
{
    if (m_dataSizeSet)
        return m_dataSize;
    return m_field ? m_field->Size() : 0;
}

void TLineReportCol::SetDataSize(int size)
{
    // Sizes outside the range are clamped, not refused: -5 is stored as 0 and 70000 as 65535.
    m_dataSize = qBound(0, size, 65535);
    m_dataSizeSet = true;
}

TLineContentsType TLineReportCol::ContentsType() const
{
    // A type set by hand wins over the field's. The type picks the value slot and formatter in
    // formatValue and also shapes LineFormat, so after a change PrepareFormats must run again.
    if (m_contentsTypeSet || !m_field)
        return m_contentsTypeSet ? m_contentsType : TLineContentsType::ctString;
    switch (m_field->DataType()) {
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::AutoInc:
    case FieldType::Largeint:
        return TLineContentsType::ctInteger;
    case FieldType::Boolean:
        return TLineContentsType::ctBoolean;
    case FieldType::Float:
        return TLineContentsType::ctFloat;
    case FieldType::Currency:
        return TLineContentsType::ctCurrency;
    case FieldType::BCD:
        return TLineContentsType::ctBCD;
    case FieldType::Date:
        return TLineContentsType::ctDate;
    case FieldType::DateTime:
        return TLineContentsType::ctDateTime;
    default:
        return TLineContentsType::ctString;
    }
}

void TLineReportCol::SetContentsType(TLineContentsType type)
{
    m_contentsType = type;
    m_contentsTypeSet = true;
}

QString TLineReportCol::DisplayFormat() const
{
    if (m_displayFormatSet)
        return m_displayFormat;
    // Only numeric fields hand down their format; a date column without a format of its own gets
    // an empty one.
    return (m_field && isNumericField(m_field)) ? m_field->DisplayFormat() : QString();
}

void TLineReportCol::SetDisplayFormat(const QString &format)
{
    m_displayFormat = format;
    m_displayFormatSet = true;
}

void TLineReportCol::SetOrder(int order)
{
    // Loading stores each order as it is read. Afterwards a change concerns the other columns too,
    // so the report does the renumbering.
    if (m_report.m_loading) {
        m_order = order;
        return;
    }
    m_report.renumberOrders(this, order);
}

QStringList &TLineReportCol::EnumList()
{
    // Even a read creates the list, and formatValue treats a column with an empty list as
    // enumerated, showing every detail integer with "?". SetEnumList(nullptr) takes the list away
    // again.
    if (!m_enumList)
        m_enumList = std::make_unique<QStringList>();
    return *m_enumList;
}

void TLineReportCol::SetEnumList(const QStringList *items)
{
    if (!items)
        m_enumList.reset();
    else
        EnumList() = *items;
}

QFont TLineReportCol::Font() const
{
    return m_fontSet ? m_font : m_report.Font();
}

void TLineReportCol::SetFont(const QFont &font)
{
    m_font = font;
    m_fontSet = true;
}

QColor TLineReportCol::Color() const
{
    return m_colorSet ? m_color : m_report.ColumnColor;
}

void TLineReportCol::SetColor(const QColor &color)
{
    m_color = color;
    m_colorSet = true;
}

void TLineReportCol::RestoreDefaults()
{
    // Only the look and the type settings go back to being inherited. Field name, order, enum
    // list, values and totals are kept.
    m_colorSet = m_fontSet = m_alignmentSet = m_contentsTypeSet = m_dataSizeSet = m_displayFormatSet = false;
    m_title.RestoreDefaults();
}

QString TLineReportCol::DisplayName() const
{
    // Order 2 with field TOTAL gives "[2] TOTAL"; without a field name the title's caption takes
    // its place.
    return QStringLiteral("[") + QString::number(m_order) + QStringLiteral("] ")
        + (m_fieldName.isEmpty() ? m_title.Caption() : m_fieldName);
}

// Adds one line's value to the running totals of levels 1 to AccumulatingLevels, level n being
// kept at index n - 1. The numeric setters call it each time, so a value set twice for the same
// line is counted twice. Callers pass their number in one argument and zero in the other, because
// ComputeSummary adds the two totals together.
void TLineReportCol::accumulate(double value, Currency amount)
{
    if (Summary != TLineSummaryOperation::soSum && Summary != TLineSummaryOperation::soAverage)
        return;
    for (int level = 1; level <= AccumulatingLevels && level <= LineTotalLevels; ++level) {
        m_totals[std::size_t(level - 1)] += value;
        m_currencyTotals[std::size_t(level - 1)] += amount;
    }
}

void TLineReportCol::SetValueAsString(const QString &value)
{
    m_valString = value;
    Filled = true;
}

// Numeric setters fill every numeric slot, so that the red and zero tests
// (which read the amount) agree with what is shown.
void TLineReportCol::SetValueAsInteger(qint32 value)
{
    m_valInteger = value;
    m_valFloat = value;
    m_valCurrency = Currency::fromInt(value);
    Filled = true;
    accumulate(double(value), Currency());
}

void TLineReportCol::SetValueAsFloat(double value)
{
    m_valFloat = value;
    // Clamped before the cast, as a double beyond the qint32 range has no defined conversion. In
    // the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
    m_valInteger = qint32(qBound(
        double(std::numeric_limits<qint32>::min()), std::nearbyint(value), double(std::numeric_limits<qint32>::max())));
    // A value that is not finite, or is 9e14 or more in size, is not converted and leaves a zero
    // amount; the float slot still holds it.
    m_valCurrency = std::isfinite(value) && std::fabs(value) < 9e14 ? Currency::fromDouble(value) : Currency();
    Filled = true;
    accumulate(value, Currency());
}

void TLineReportCol::SetValueAsCurrency(Currency value)
{
    m_valCurrency = value;
    m_valFloat = value.toDouble();
    m_valInteger = qint32(qBound(double(std::numeric_limits<qint32>::min()), std::nearbyint(m_valFloat),
        double(std::numeric_limits<qint32>::max())));
    Filled = true;
    // The amount goes only to the exact currency totals. Passing it as the double as well would
    // double the sum in ComputeSummary.
    accumulate(0, value);
}

void TLineReportCol::SetValueAsDateTime(const QDateTime &value)
{
    m_valDateTime = value;
    Filled = true;
}

void TLineReportCol::SetValueAsBoolean(bool value)
{
    m_valBoolean = value ? 1 : 0;
    Filled = true;
}

void TLineReportCol::ClearValue()
{
    // Empties the slots for the next line but leaves the totals, which must last until their band
    // is written.
    m_valString.clear();
    m_valCurrency = Currency();
    m_valFloat = 0;
    m_valInteger = 0;
    m_valDateTime = QDateTime();
    m_valBoolean = 0;
    Filled = false;
}

double TLineReportCol::Totals(TLineSummaryLevel level) const
{
    int l = int(level);
    // Levels count from 1; one outside the range gives zero instead of reading past the array.
    // ComputeSummary resets a level, so its total has to be read before that.
    return l >= 1 && l <= LineTotalLevels ? m_totals[std::size_t(l - 1)] : 0;
}

Currency TLineReportCol::CurrencyTotals(TLineSummaryLevel level) const
{
    int l = int(level);
    return l >= 1 && l <= LineTotalLevels ? m_currencyTotals[std::size_t(l - 1)] : Currency();
}

void TLineReportCol::ClearTotals(int fromLevel)
{
    // Clears the given level and all higher ones: ClearTotals(2) keeps level 1. qMax stops a level
    // of 0 or less from giving a negative index.
    for (int l = qMax(1, fromLevel); l <= LineTotalLevels; ++l) {
        m_totals[std::size_t(l - 1)] = 0;
        m_currencyTotals[std::size_t(l - 1)] = Currency();
    }
}

static qint32 roundEvenToInt(double v)
{
    // Rounds halves to even in the default rounding mode and clamps to the qint32 range, so 3e9
    // becomes 2147483647.
    return qint32(qBound(
        double(std::numeric_limits<qint32>::min()), std::nearbyint(v), double(std::numeric_limits<qint32>::max())));
}

// Turns the totals of one level into the column's current value, overwriting the slots of the last
// detail line, so that SummaryText can show them. The level is then reset for the next group,
// which means a second call for the same band would find zeros. Other levels are not touched.
void TLineReportCol::ComputeSummary(TLineSummaryLevel level, qint64 records)
{
    int l = int(level);
    if (l < 1 || l > LineTotalLevels)
        return;
    const std::size_t i = std::size_t(l - 1);
    // Amounts were summed exactly; float and integer values as doubles.
    const Currency amount = m_currencyTotals[i]
        + (std::isfinite(m_totals[i]) && std::fabs(m_totals[i]) < 9e14 ? Currency::fromDouble(m_totals[i])
                                                                       : Currency());
    const double total = m_totals[i] + m_currencyTotals[i].toDouble();
    if (Summary == TLineSummaryOperation::soSum) {
        m_valCurrency = amount;
        m_valFloat = total;
        m_valInteger = roundEvenToInt(total);
    } else if (records > 0) {
        // Any operation other than soSum is taken as an average over the given number of records.
        m_valCurrency = amount.divRoundEven(records);
        m_valFloat = total / double(records);
        // The total is rounded before the division and the result once more. A total of 2.6 over 2
        // records becomes 3 / 2 = 1.5 and so 2, while 2.6 / 2 = 1.3 would have given 1.
        m_valInteger = roundEvenToInt(double(roundEvenToInt(total)) / double(records));
    } else {
        // Without records there is nothing to divide by, so the average is shown as zero.
        m_valCurrency = Currency();
        m_valFloat = 0;
        m_valInteger = 0;
    }
    Filled = true;
    m_totals[i] = 0;
    m_currencyTotals[i] = Currency();
}

// BWZ stands for blank when zero.
static QString derivedFormat(TLineContentsType type, const QString &format)
{
    const bool bwz = format.compare(QLatin1String("BWZ"), Qt::CaseInsensitive) == 0;
    switch (type) {
    case TLineContentsType::ctInteger:
        if (format.isEmpty())
            return QStringLiteral("#,##0");
        // An explicit negative section prints no sign of its own: "-" is
        // part of it, or a negative count would read as a positive one.
        return bwz ? QStringLiteral("#,##0;-#,##0;#") : format;
    case TLineContentsType::ctFloat:
        // The two empty sections keep the default format for positive and negative numbers; the
        // third, "#", prints no digit for zero.
        return bwz ? QStringLiteral(";;#") : format;
    case TLineContentsType::ctCurrency:
    case TLineContentsType::ctBCD:
        // Shows two to four decimals, and a single space for zero.
        return format.isEmpty() ? QStringLiteral("#,##0.00##;; ") : format;
    default:
        return format;
    }
}

void TLineReportCol::PrepareFormats()
{
    // Must run before LineText or SummaryText is used, since both read the formats stored here.
    // Without a summary format of its own the summary takes over the finished line format.
    const TLineContentsType type = ContentsType();
    LineFormat = derivedFormat(type, DisplayFormat());
    SummaryFormat = m_displayFormatSummary.isEmpty() ? LineFormat : derivedFormat(type, m_displayFormatSummary);
}

static bool isDateZero(const QDateTime &dt)
{
    // 30 December 1899 at midnight is day zero of the TDateTime count, so it stands for "no date"
    // just as an invalid value does.
    return !dt.isValid() || dt == QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

QString TLineReportCol::formatValue(const TLineReportCol &col, const QString &format, bool summary)
{
    switch (col.ContentsType()) {
    case TLineContentsType::ctString:
        return col.m_valString;
    case TLineContentsType::ctInteger:
        // The list applies to detail lines only: a sum of codes is a number, not a position in the
        // list.
        if (!summary && col.m_enumList) {
            if (col.m_valInteger >= 0 && col.m_valInteger < col.m_enumList->size())
                return col.m_enumList->at(col.m_valInteger);
            // A code outside the list stays visible: with three items, 7 is shown as "?7".
            return QStringLiteral("?") + FormatFloat(col.LineFormat, col.m_valInteger);
        }
        return FormatFloat(format, col.m_valInteger);
    case TLineContentsType::ctFloat:
        return FormatFloat(format, col.m_valFloat);
    case TLineContentsType::ctCurrency:
    case TLineContentsType::ctBCD:
        return FormatCurr(format, col.m_valCurrency);
    case TLineContentsType::ctDate:
    case TLineContentsType::ctDateTime:
        if (summary) {
            if (!col.m_valDateTime.isValid())
                return FormatDateTime(col.LineFormat, QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
            return FormatDateTime(col.LineFormat, col.m_valDateTime);
        }
        // A detail line leaves an absent date blank instead of printing the zero date.
        return isDateZero(col.m_valDateTime) ? QString() : FormatDateTime(format, col.m_valDateTime);
    case TLineContentsType::ctBoolean:
    case TLineContentsType::ctLargeInt:
        return col.m_valBoolean == 1 ? QStringLiteral("X") : QStringLiteral(" ");
    }
    return QString();
}

QString TLineReportCol::LineText() const
{
    return formatValue(*this, LineFormat, false);
}

QString TLineReportCol::SummaryText() const
{
    // Reads the same slots as LineText, so it shows a total only between ComputeSummary and the
    // next value set.
    return formatValue(*this, SummaryFormat, true);
}

// --- titles, bands, settings ----------------------------------------------

TLineReportTitle::TLineReportTitle(TCustomLineReport &report, const QString &caption)
    : Caption(caption)
    , m_report(report)
{
}

QFont TLineReportTitle::Font() const
{
    return m_fontSet ? m_font : m_report.Font();
}

QString TLineBandGroupByField::Text() const
{
    // A missing field and a null value both give an empty text.
    if (!Field || Field->IsNull())
        return QString();
    if (HasEnumList) {
        const int v = Field->AsInteger();
        if (v >= 0 && v < EnumList.size())
            return EnumList.at(v);
        // A code outside the list has its mark behind the number, "7?", unlike a column's "?7".
        return QString::number(v) + QStringLiteral("?");
    }
    return Field->Text();
}

TLineReportBand::TLineReportBand(TCustomLineReport &report, const QString &name)
    : Name(name)
    , m_report(report)
{
}

int TLineReportBand::Index() const
{
    for (int i = 0; i < m_report.BandsCount(); ++i)
        if (&m_report.Bands(i) == this)
            return i;
    return -1;
}

void TLineReportBand::SetStyle(TLineBandStyle style)
{
    // Changing the style can overwrite SummaryLevel, so a caller that wants its own level sets it
    // afterwards. Only bsSummary keeps the level already there. bsLink also turns AllowDrillDown
    // on, and no other style turns it off.
    m_style = style;
    switch (style) {
    case TLineBandStyle::bsGroup:
        SummaryLevel = TLineSummaryLevel::slNone;
        break;
    case TLineBandStyle::bsSummaryEndReport:
        SummaryLevel = TLineSummaryLevel::slEndReport;
        break;
    case TLineBandStyle::bsLink:
        SummaryLevel = TLineSummaryLevel::slNone;
        AllowDrillDown = true;
        break;
    case TLineBandStyle::bsSummary:
        break;
    }
}

QFont TLineReportBand::Font() const
{
    return m_fontSet ? m_font : m_report.Font();
}

void TLineReportBand::Assign(const TLineReportBand &other)
{
    Name = other.Name;
    m_font = other.m_font;
    m_fontSet = other.m_fontSet;
    FontColor = other.FontColor;
    Alignment = other.Alignment;
    Text = other.Text;
    Caption = other.Caption;
    Enabled = other.Enabled;
    ForceNewPage = other.ForceNewPage;
    GroupBy = other.GroupBy;
    GroupByShow = other.GroupByShow;
    FooterBand = other.FooterBand;
    MarginLinesTop = other.MarginLinesTop;
    MarginLinesBottom = other.MarginLinesBottom;
    SetStyle(other.m_style);
    // Has to follow SetStyle, which would otherwise replace the copied level with the style's
    // default.
    SummaryLevel = other.SummaryLevel;
    UnderlinePos = other.UnderlinePos;
    UnderlineStyle = other.UnderlineStyle;
}

QString TLineReportExportFileSettings::FileName() const
{
    if (!m_fileName.isEmpty())
        return m_fileName;
    // Built anew at each call, so without a file name the target follows the report's title:
    // "Sales" gives Sales.TXT in the temporary folder.
    return QDir(QDir::tempPath()).filePath(m_report.ReportTitle + QStringLiteral(".TXT"));
}

} // namespace talvo::reports
