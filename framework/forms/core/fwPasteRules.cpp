/*
 * Turns clipboard text into new rows of a data set. PasteRows leads: it splits the column list
 * into names and the text into lines and cells, then has each cell converted by the type of its
 * field before the row is posted. The other public functions list the columns on offer and name
 * those a paste will skip, using the same ";"-separated form.
 */
#include "framework/forms/core/fwPasteRules.h"

#include "framework/data/fwFields.h"
#include "framework/util/fwUtils.h"
#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

QString trimRight(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

bool isDateTimeField(const dataset::Field &f)
{
    const dataset::FieldType t = f.DataType();
    return t == dataset::FieldType::Date || t == dataset::FieldType::Time || t == dataset::FieldType::DateTime;
}

void pasteCell(dataset::Field &f, const QString &cell)
{
    if (f.IsNumeric()) {
        const QString t = cell.trimmed();
        // A blank cell leaves an optional field as Append set it; a required one gets 0. A comma
        // is taken as the decimal separator, so "12,5" becomes "12.5" where the separator is a
        // point.
        if (!t.isEmpty())
            f.setAsString(ReplaceChar(t, u',', formatSettings().decimalSeparator));
        else if (f.Required())
            f.setAsInteger(0);
    } else if (isDateTimeField(f)) {
        const QString t = cell.trimmed();
        // No value is made up for a blank date, even in a required field.
        if (!t.isEmpty())
            f.setAsDateTime(ParseUserDate(t));
    } else {
        // Leading spaces belong to the text and are kept; only trailing ones go.
        const QString t = trimRight(cell);
        if (!t.isEmpty())
            f.setAsString(t);
        else if (f.Required())
            f.setAsString(QString());
    }
}

} // namespace

QStringList PasteLines(const QString &text)
{
    QStringList lines = text.split(u'\n');
    // Splitting on LF leaves the CR of a CR LF pair at the end of the line, where it would end up
    // in the last cell.
    for (QString &line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return lines;
}

QStringList PasteCells(const QString &line)
{
    QStringList cells;
    SplitText(line, QStringLiteral("\t"), cells);
    return cells;
}

QString PasteOfferedColumns(const dataset::DataSet &dataSet)
{
    QString columns;
    for (dataset::Field *f : dataSet.Fields()) {
        if (f->ReadOnly())
            continue;
        const TfwFieldAnnex *annex = FieldAnnexOf(f);
        if (!annex)
            continue;
        if (annex->EditRestriction == TfwEditRestriction::Always
            || annex->EditRestriction == TfwEditRestriction::WhileInserting)
            columns += f->FieldName() + u';';
    }
    return columns;
}

QStringList PasteIgnoredColumns(const QString &columns, const QStringList &ignoredColumns)
{
    QStringList names;
    SplitText(columns, QStringLiteral(";"), names);
    QStringList ignored;
    // The names come back trimmed and spelled as in `columns`, not as in the ignored list.
    for (const QString &name : names)
        if (ignoredColumns.contains(name.trimmed(), Qt::CaseInsensitive))
            ignored << name.trimmed();
    return ignored;
}

void PasteRows(
    dataset::DataSet &dataSet, const QString &columns, const QString &text, const QStringList &ignoredColumns)
{
    QStringList names;
    SplitText(columns, QStringLiteral(";"), names);
    // An ignored name is blanked, not removed, because cells find their field by position: with B
    // ignored, "A;B;C" becomes "A", "", "C" and the third cell still reaches C.
    for (QString &name : names)
        if (ignoredColumns.contains(name.trimmed(), Qt::CaseInsensitive))
            name.clear();
    dataSet.Last();
    for (const QString &line : PasteLines(text)) {
        const QStringList cells = PasteCells(line);
        if (cells.isEmpty())
            continue;
        dataSet.Append();
        // Cells beyond the last name are dropped, fields without a cell stay as Append left them,
        // and a name the data set does not know is skipped.
        for (qsizetype i = 0; i < cells.size() && i < names.size(); ++i)
            if (dataset::Field *f = dataSet.FindField(names.at(i).trimmed()))
                pasteCell(*f, cells.at(i));
        dataSet.Post();
    }
}

} // namespace talvo
