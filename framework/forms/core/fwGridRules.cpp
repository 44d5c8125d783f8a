/*
 * Computes how data grids look and are sized, from plain values and without touching a window. For
 * money, MoneyText chains the other helpers: the field's decimals give a format, and the format
 * gives the text. The remaining functions work independently on column widths, title sorting, list
 * window bounds and key lists. No state is kept between calls.
 */
#include "framework/forms/core/fwGridRules.h"

#include <QStringList>
#include <algorithm>

#include "framework/data/fwFields.h"
#include "framework/util/fwUtilsSystem.h"
#include "platform/core/FormatFloat.h"

namespace talvo {

namespace {

// Money keeps four decimals; no format shows more.
constexpr int kMoneyScaleDecimals = 4;

} // namespace

bool ShowsAsMoney(const dataset::Field &field)
{
    const dataset::FieldType type = field.DataType();
    return (type == dataset::FieldType::BCD || type == dataset::FieldType::Currency) && field.DisplayFormat().isEmpty()
        && !field.OnGetText;
}

int MoneyDisplayDecimals(const dataset::Field &field)
{
    // A field may have no annex, in which case the program's currency decimals apply. Clamping
    // keeps the result between 0 and 4.
    const TfwFieldAnnex *annex = FieldAnnexOf(&field);
    const int decimals = annex ? annex->Decimals() : DefaultCurrencyDecimals();
    return std::clamp(decimals, 0, kMoneyScaleDecimals);
}

QString MoneyDisplayFormat(int decimals, bool zeroBlank)
{
    const int fixed = std::clamp(decimals, 0, kMoneyScaleDecimals);
    // Fixed and optional places always add up to four: 2 decimals give "#,##0.00##", 4 give
    // "#,##0.0000".
    QString format = QStringLiteral("#,##0.") + QString(fixed, u'0') + QString(kMoneyScaleDecimals - fixed, u'#');
    // The third section of the format applies to zero and holds just a blank; the empty second one
    // leaves negatives to the first.
    if (zeroBlank)
        format += QStringLiteral(";; ");
    return format;
}

QString MoneyText(const dataset::Field &field, bool zeroBlank)
{
    // Tested before reading the value, so that a null is not displayed as a zero amount.
    if (field.IsNull())
        return QString();
    return FormatCurr(MoneyDisplayFormat(MoneyDisplayDecimals(field), zeroBlank), field.AsCurrency());
}

int GridDefaultWidthChars(dataset::FieldType type, int displayWidth)
{
    using dataset::FieldType;
    const bool narrow = type == FieldType::BCD || type == FieldType::DateTime;
    return std::min(displayWidth, narrow ? 12 : 50);
}

int GridDefaultColumnWidth(int chars, int zeroWidth, int overhang)
{
    // 20 characters with a "0" of 7 pixels and no overhang give 20 * 7 + 14 = 154.
    return chars * (zeroWidth - overhang) + overhang + 14;
}

QString GridSortText(const QString &fieldName, int order)
{
    QString dir;
    if (order == 1)
        dir = QStringLiteral("ASC");
    else if (order == 2)
        dir = QStringLiteral("DESC");
    else
        return QString();
    // "Fecha Alta" with order 1 gives "[Fecha Alta] ASC".
    const QString name
        = fieldName.contains(QLatin1Char(' ')) ? QLatin1Char('[') + fieldName + QLatin1Char(']') : fieldName;
    return name + QLatin1Char(' ') + dir;
}

int GridNextSortOrder(bool isSortColumn, int sortOrder)
{
    return isSortColumn && sortOrder == 1 ? 2 : 1;
}

int GridTitleRowHeight(int defaultRowHeight, bool classicLook)
{
    // The division comes first and drops the remainder: a height of 20 gives 6 * 5 = 30 in the
    // classic look and 40 in the flat one.
    return classicLook ? defaultRowHeight / 3 * 5 : defaultRowHeight * 2;
}

QRect GridDefaultBounds(const TfwGridSizeInput &in)
{
    if (in.sizeMode == 0)
        return in.bounds;
    // Widens the window by what the columns and scroll thumb need beyond the panel, plus 8. Bounds
    // of 600, columns of 700, a thumb of 17 and a panel of 580 give 745.
    int width = in.bounds.width() + in.columnsWidth + in.scrollThumb - in.panelClientWidth + 8;
    int limit = 0;
    int height = 0;
    switch (in.sizeMode) {
    case 1:
        limit = in.mainClient.width() - 160;
        height = in.mainClient.height() / 2;
        break;
    case 3:
        limit = in.mainClient.width() - 80;
        height = in.mainClient.height() - 60;
        break;
    default:
        limit = in.mainClient.width() - 260;
        height = in.mainClient.height() / 3;
        break;
    }
    // The minimum of 560 is applied last and beats the limit: a main window 700 wide in mode 1 has
    // a limit of 540, yet the list gets 560.
    width = std::max(std::min(width, limit), 560);
    // A coordinate of 0 is taken as not set and replaced by the default offset.
    const int left = in.bounds.left() == 0 ? 120 : in.bounds.left();
    const int top = in.bounds.top() == 0 ? 60 : in.bounds.top();
    return QRect(left, top, width, height);
}

QStringList SplitPreselectedKeys(const QString &keyText)
{
    // Splitting an empty string would give a list with one empty key instead of an empty list.
    if (keyText.isEmpty())
        return {};
    return keyText.split(QLatin1Char('|'));
}

int GridWidthFromText(const QString &text)
{
    bool ok = false;
    const int w = text.trimmed().toInt(&ok);
    // Only text that fails to parse gives 10; a zero or negative number is returned as typed.
    return ok ? w : 10;
}

} // namespace talvo
