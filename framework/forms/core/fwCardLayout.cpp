/*
 * Writes the text of card forms, as nested "object ... end" blocks with CRLF line ends, from the
 * fields of data sets. The standard builders turn a data set or a list of names into field
 * descriptions, then stack label and edit pairs in up to three fixed columns. The described
 * builder instead measures texts and arranges captioned groups in bands, with full-width rows
 * below. The Add functions work on finished text: they compare its last lines exactly, insert
 * pages or dock panels before them, and return the text unchanged when they differ. Pages must
 * therefore be added before dock panels, because a panel changes those last lines.
 */
#include "framework/forms/core/fwCardLayout.h"

#include <QStringList>
#include <algorithm>
#include <utility>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwEditorRules.h"
#include "framework/util/fwStringBuilder.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

// The form's height allows this much for each field of the list, whatever its column, plus the
// fixed extra: 20 fields give 20 * 17 + 160 = 500.
constexpr int kCardFieldRowHeight = 17;
constexpr int kCardExtraHeight = 160;
// The left edge here, as in the column breaks, is the label's; the edit starts ten pixels further
// right.
constexpr int kCardFirstLeft = 120;
constexpr int kCardFirstTop = 46;
// One less than the edit height of 17, so that neighbouring edits overlap by one pixel: tops run
// 46, 62, 78.
constexpr int kCardRowStep = 16;

// Field indices where a new column starts, and its left edge.
struct ColumnBreak {
    int index;
    int left;
};
// Fields 0 to 48 fill the first column, 49 to 98 the second, and the rest the third. Keep the
// entries in ascending order, since the shifts are summed from left to right.
constexpr ColumnBreak kCardColumnBreaks[] = {{49, 590}, {99, 1030}};

// A text inside single quotes: a quote doubles, so a label such as "Nº d'orden"
// still gives a readable layout.
QString quoted(const QString &text)
{
    // Works on a copy, as replace changes the string in place; "Nº d'orden" becomes "Nº d''orden".
    QString t = text;
    return t.replace(QLatin1Char('\''), QLatin1String("''"));
}

} // namespace

namespace {

// A label and its edit at the nesting of a panel inside the design area;
// the label ends ten pixels before the edit, level with its text.
QString labelledEdit(int index, int left, int top, int width, int height, int labelTop, const QString &dataSet,
    const QString &field, const QString &caption)
{
    // The caption is the last argument put into the label's text, so a percent sign in it is not
    // taken for a place marker. The label is numbered one above its edit, and the edit's number is
    // also its tab order.
    return QStringLiteral("      object fwLabel%1: TfwLabel\r\n"
                          "        Left = %2\r\n"
                          "        Top = %3\r\n"
                          "        Alignment = taRightJustify\r\n"
                          "        Caption = '%4:'\r\n"
                          "        Font.Color = clNavy\r\n"
                          "        Font.Height = -11\r\n"
                          "        Font.Name = 'Verdana'\r\n"
                          "        Font.Style = []\r\n"
                          "      end\r\n")
               .arg(index + 1)
               .arg(left - 10)
               .arg(labelTop)
               .arg(quoted(caption))
        + QStringLiteral("      object fwDBEdit%1: TfwDBEdit\r\n"
                         "        Left = %2\r\n"
                         "        Top = %3\r\n"
                         "        Width = %4\r\n"
                         "        Height = %5\r\n"
                         "        DataSource = DS%6\r\n"
                         "        DataField = '%7'\r\n"
                         "        TabOrder = %1\r\n"
                         "      end\r\n")
              .arg(index)
              .arg(left)
              .arg(top)
              .arg(width)
              .arg(height)
              .arg(dataSet, quoted(field));
}

} // namespace

QString CardLayoutEdit(
    int index, int left, int top, int width, const QString &dataSet, const QString &field, const QString &caption)
{
    // The same height of 17 and label drop of 2 as in the standard layout. The nesting fits a
    // panel that is itself inside the design area.
    return labelledEdit(index, left, top, width, 17, top + 2, dataSet, field, caption);
}

TfwCardLayoutRow CardLayoutRow(std::initializer_list<const char *> fields, const QString &dataSet)
{
    TfwCardLayoutRow row;
    // Names are read as Latin-1, so one with letters outside ASCII must not be passed as UTF-8
    // bytes. The item's other members keep their initial values.
    for (const char *field : fields)
        row << TfwCardLayoutItem {.Field = QString::fromLatin1(field), .DataSet = dataSet};
    return row;
}

QString EmptyCardLayout()
{
    // Built once and reused by later calls.
    static const QStringList lines {
        QStringLiteral("object TM011002_Form: TfwDesignDBForm"),
        QStringLiteral("  Left = 16"),
        QStringLiteral("  Top = 99"),
        QStringLiteral("  Width = 800"),
        QStringLiteral("  Height = 512"),
        QStringLiteral("  PixelsPerInch = 96"),
        QStringLiteral("  TextHeight = 13"),
        QStringLiteral("  object DesignerArea: TPanel"),
        QStringLiteral("    Left = 0"),
        QStringLiteral("    Top = 0"),
        QStringLiteral("    Align = alClient"),
        QStringLiteral("    BevelOuter = bvNone"),
        QStringLiteral("    ParentColor = True"),
        QStringLiteral("    TabOrder = 0"),
        QStringLiteral("  end"),
        QStringLiteral("end"),
    };
    // The final line end matters: the dock panel functions look for "  end" and "end", each
    // followed by CRLF, at the very end of the text.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString StandardPageCaption(int number)
{
    switch (number) {
    case 1:
        return QStringLiteral("Generales");
    case 2:
        return QStringLiteral("Varios");
    case 3:
        return QStringLiteral("Libres");
    default:
        return QString::number(number);
    }
}

int StandardEditWidth(const TfwCardLayoutField &field)
{
    switch (field.FieldKind) {
    case TfwCardLayoutField::Kind::DateTime:
        return 120;
    case TfwCardLayoutField::Kind::String:
        // The cap covers the text part alone and the buttons come on top, so they take no room
        // from the text: a display width of 20 gives 160, one of 50 gives 300, each plus the
        // buttons.
        return std::min(field.DisplayWidth * 8, 300) + field.ButtonsWidth;
    case TfwCardLayoutField::Kind::Other:
        break;
    }
    return 100;
}

namespace {

// The first field of each column, its left edge, and how far it moves
// right so that its widest label fits (none without a measure).
int columnOf(int index)
{
    // Counts the breaks at or before the index: 48 gives 0, 49 gives 1, 99 gives 2. The result
    // also serves as an index into the shifts, which have one entry more than there are breaks.
    int column = 0;
    for (const auto &brk : kCardColumnBreaks)
        if (index >= brk.index)
            ++column;
    return column;
}

// Declared ahead because the public overload below calls it before its definition.
QString buildStandardCardLayout(const QString &dataSetName, const QList<TfwCardLayoutField> &fields,
    const QString &title, const std::function<int(const QString &)> &labelWidth);

} // namespace

QString BuildStandardCardLayout(
    const QString &dataSetName, const QList<TfwCardLayoutField> &fields, const QString &title)
{
    // The empty function means no measuring, so the columns keep their fixed left edges.
    return buildStandardCardLayout(dataSetName, fields, title, {});
}

namespace {

QString buildStandardCardLayout(const QString &dataSetName, const QList<TfwCardLayoutField> &fields,
    const QString &title, const std::function<int(const QString &)> &labelWidth)
{
    // A label is right-aligned on its column's left edge: a column moves
    // right as far as its widest label needs, and the columns after it too.
    constexpr int kLabelMargin = 4;
    // One entry per column, all zero when there is no measure.
    int shifts[std::size(kCardColumnBreaks) + 1] = {};
    if (labelWidth) {
        int moved = 0;
        for (int column = 0; column <= int(std::size(kCardColumnBreaks)); ++column) {
            // Includes what the earlier columns already moved, so that only the shortfall is added
            // below. If the widest label of the first column takes 140, it lacks 140 + 4 - 120 =
            // 24 pixels; the second column then starts from 590 + 24 = 614.
            const int left = (column == 0 ? kCardFirstLeft : kCardColumnBreaks[column - 1].left) + moved;
            int widest = 0;
            // The company field is left out of the measure because it gets no label in the layout.
            // A column without fields has a widest of 0 and adds no movement of its own.
            for (int i = 0; i < fields.size(); ++i)
                if (columnOf(i) == column
                    && fields[i].FieldName.compare(QLatin1String("Empresa"), Qt::CaseInsensitive) != 0)
                    widest = std::max(widest, labelWidth(fields[i].DisplayLabel + QLatin1Char(':')));
            moved += std::max(0, widest + kLabelMargin - left);
            shifts[column] = moved;
        }
    }
    TStringBuilder sb(4096);
    const QString eol = QStringLiteral("\r\n");
    // Each line gets its CRLF here; the functions that extend a layout search for exactly this
    // line end.
    auto line = [&](const QString &text) {
        sb.Append(text);
        sb.Append(eol);
    };
    auto value = [&](const QString &head, int v) { line(head + QString::number(v)); };

    line(QStringLiteral("object TM011002_Form: TfwDesignDBForm"));
    line(QStringLiteral("  Left = 16"));
    line(QStringLiteral("  Top = 99"));
    line(QStringLiteral("  Width = 800"));
    value(QStringLiteral("  Height = "), int(fields.size()) * kCardFieldRowHeight + kCardExtraHeight);
    line(QStringLiteral("  PixelsPerInch = 96"));
    line(QStringLiteral("  TextHeight = 13"));

    line(QStringLiteral("  object DesignerArea: TPanel"));
    line(QStringLiteral("    Align = alClient"));
    line(QStringLiteral("    BevelOuter = bvNone"));
    line(QStringLiteral("    Color = 15921906"));
    line(QStringLiteral("    TabOrder = 0"));

    line(QStringLiteral("    object PageControl: TfwPageControl"));
    line(QStringLiteral("      ActivePage = TabSheet1"));
    line(QStringLiteral("      Align = alClient"));
    line(QStringLiteral("      HotTrack = True"));
    line(QStringLiteral("      TabOrder = 0"));

    const int page = 1;
    // The number must match the ActivePage line above, which names TabSheet1.
    line(QStringLiteral("      object TabSheet%1: TTabSheet").arg(page));
    line(QStringLiteral("        Caption = '%1'").arg(StandardPageCaption(page)));

    line(QStringLiteral("        object fwFrame%1: TfwFrame").arg(page));
    line(QStringLiteral("          Align = alClient"));
    line(QStringLiteral("          Color = 15921906"));
    line(QStringLiteral("          InnerEdges = []"));
    line(QStringLiteral("          OuterEdges = []"));
    line(QStringLiteral("          TabOrder = 0"));

    line(QStringLiteral("          object fwLabelTitle: TfwLabel"));
    line(QStringLiteral("            Left = 150"));
    line(QStringLiteral("            Top = 7"));
    line(QStringLiteral("            Alignment = taRightJustify"));
    line(QStringLiteral("            Anchors = [akTop, akRight]"));
    line(QStringLiteral("            Caption = '") + quoted(title) + QLatin1Char('\''));
    line(QStringLiteral("            Font.Charset = ANSI_CHARSET"));
    line(QStringLiteral("            Font.Color = 14540253"));
    line(QStringLiteral("            Font.Height = -21"));
    line(QStringLiteral("            Font.Name = 'Verdana'"));
    line(QStringLiteral("            Font.Style = [fsBold, fsItalic]"));
    line(QStringLiteral("            ParentFont = False"));
    line(QStringLiteral("          end"));

    int left = kCardFirstLeft + shifts[0];
    int top = kCardFirstTop;
    for (int i = 0; i < fields.size(); ++i) {
        // The break is tested before the company field is skipped, so a column still starts at its
        // place when that field happens to sit on index 49 or 99.
        for (const auto &brk : kCardColumnBreaks) {
            if (i == brk.index) {
                left = brk.left + shifts[columnOf(i)];
                top = kCardFirstTop;
            }
        }
        const auto &field = fields[i];
        // The company column is implied by the session; it keeps its number.
        if (field.FieldName.compare(QLatin1String("Empresa"), Qt::CaseInsensitive) == 0)
            continue;
        // Numbers come from the position in the list: the first field has fwLabel1 and fwDBEdit0.
        // A skipped company field leaves a gap in the numbers but none on the form, as `top` does
        // not advance for it.
        line(QStringLiteral("          object fwLabel%1: TfwLabel").arg(i + 1));
        value(QStringLiteral("            Left = "), left);
        value(QStringLiteral("            Top = "), top + 2);
        line(QStringLiteral("            Alignment = taRightJustify"));
        line(QStringLiteral("            Caption = '") + quoted(field.DisplayLabel) + QStringLiteral(":'"));
        line(QStringLiteral("            Font.Color = clNavy"));
        line(QStringLiteral("            Font.Height = -11"));
        line(QStringLiteral("            Font.Name = 'Verdana'"));
        line(QStringLiteral("            Font.Style = []"));
        line(QStringLiteral("          end"));

        line(QStringLiteral("          object fwDBEdit%1: TfwDBEdit").arg(i));
        // The right-justified label is anchored at `left`, which leaves ten pixels between the
        // two.
        value(QStringLiteral("            Left = "), left + 10);
        value(QStringLiteral("            Top = "), top);
        value(QStringLiteral("            Width = "), StandardEditWidth(field));
        line(QStringLiteral("            Height = 17"));
        line(QStringLiteral("            DataSource = DS") + dataSetName);
        line(QStringLiteral("            DataField = '") + quoted(field.FieldName) + QLatin1Char('\''));
        value(QStringLiteral("            TabOrder = "), i + 1);
        line(QStringLiteral("          end"));
        top += kCardRowStep;
    }

    // Closes, in this order, the frame, the page, the page control, the design area and the form.
    // The Add functions compare these lines with their indentation, so a change here must be made
    // in their tails too.
    line(QStringLiteral("        end"));
    line(QStringLiteral("      end"));
    line(QStringLiteral("    end"));
    line(QStringLiteral("  end"));
    line(QStringLiteral("end"));
    return sb.GetText();
}

} // namespace

namespace {

// The buttons the card's edit will show for the field's annex.
int layoutButtonsWidth(const dataset::Field &f, bool date)
{
    // Collects which buttons the field asks for and lets EditorButtons work out their total width.
    // A field without an annex can still have the date button.
    TfwEditorButtonSource source;
    source.date = date;
    if (const TfwFieldAnnex *annex = FieldAnnexOf(&f)) {
        source.popupMenu = annex->PopupMenu != nullptr;
        source.buttonEvent = static_cast<bool>(annex->OnButtonClick);
        source.items = annex->HasEnumItems();
        // A lookup list can be given in three ways, and one of them is enough.
        source.lookupList = annex->LookupList || annex->LookupListClass || !annex->LookupListClassName.isEmpty();
        source.lookupModule = !annex->EditModule.isEmpty();
        source.textWindow = annex->TextEditorButton;
    }
    return EditorButtons(source).areaWidth;
}

TfwCardLayoutField layoutFieldOf(const dataset::Field &f)
{
    TfwCardLayoutField field;
    field.FieldName = f.FieldName();
    field.DisplayLabel = f.DisplayLabel();
    field.DisplayWidth = f.DisplayWidth();
    // Types not named here leave FieldKind at its initial value.
    switch (f.DataType()) {
    case dataset::FieldType::Date:
    case dataset::FieldType::Time:
    case dataset::FieldType::DateTime:
        field.FieldKind = TfwCardLayoutField::Kind::DateTime;
        break;
    case dataset::FieldType::String:
        field.FieldKind = TfwCardLayoutField::Kind::String;
        break;
    default:
        break;
    }
    // Narrower than the case above: a Time field gets the date-time width but does not count as a
    // date for the buttons.
    const bool date = f.DataType() == dataset::FieldType::DateTime || f.DataType() == dataset::FieldType::Date;
    field.ButtonsWidth = layoutButtonsWidth(f, date);
    return field;
}

// The caption the card's data component gives its table, if it gives one.
QString layoutTitleOf(const dataset::DataSet &dataSet)
{
    // The cast gives null both when the data set has no parent and when the parent is another kind
    // of object; the title is then empty.
    const auto *component = qobject_cast<const TfwDataComponent *>(dataSet.parent());
    return component ? component->Caption : QString();
}

} // namespace

QString BuildStandardCardLayout(const dataset::DataSet &dataSet, const std::function<int(const QString &)> &labelWidth)
{
    QList<TfwCardLayoutField> fields;
    // All fields go in, the company field too, because their positions decide columns and numbers.
    for (const dataset::Field *f : dataSet.Fields())
        fields << layoutFieldOf(*f);
    return buildStandardCardLayout(dataSet.Name(), fields, layoutTitleOf(dataSet), labelWidth);
}

QString BuildStandardCardLayout(const dataset::DataSet &dataSet, const QStringList &fieldNames)
{
    QList<TfwCardLayoutField> fields;
    // Names the data set lacks are dropped before positions are given, so the fields found are
    // numbered without gaps and follow the order of the names, not that of the data set.
    for (const QString &name : fieldNames)
        if (const dataset::Field *f = dataSet.FindField(name))
            fields << layoutFieldOf(*f);
    // Goes through the overload without a measure, so long labels do not move the columns.
    return BuildStandardCardLayout(dataSet.Name(), fields, layoutTitleOf(dataSet));
}

QString AddBottomDockPanels(const QString &standardLayout, const QList<TfwDockPanelLayout> &panels)
{
    // The standard layout closes its design area and its form last.
    const QString tail = QStringLiteral("  end\r\nend\r\n");
    if (!standardLayout.endsWith(tail))
        return standardLayout;
    // The text is cut before the design area's end, which makes each panel a child of that area,
    // placed after what it already holds.
    QString text = standardLayout.chopped(tail.size());
    int added = 0;
    for (const TfwDockPanelLayout &panel : panels) {
        text += QStringLiteral("    object %1: TfwDockPanel\r\n"
                               "      Align = alBottom\r\n"
                               "      Height = %2\r\n"
                               "      Module = '%3'\r\n"
                               "    end\r\n")
                    .arg(panel.Name)
                    .arg(panel.Height)
                    .arg(panel.Module);
        added += panel.Height;
    }
    text += tail;
    // The line break followed by exactly two blanks picks the form's own height; heights of inner
    // objects are indented further and do not match. A form of 500 with panels of 120 and 80
    // becomes 700.
    const QString heightKey = QStringLiteral("\r\n  Height = ");
    if (const qsizetype at = text.indexOf(heightKey); at >= 0) {
        const qsizetype from = at + heightKey.size();
        const qsizetype to = text.indexOf(QStringLiteral("\r\n"), from);
        text.replace(from, to - from, QString::number(text.mid(from, to - from).toInt() + added));
    }
    return text;
}

QString AddRightDockPanel(const QString &layout, const TfwDockPanelLayout &panel, int minHeight)
{
    // The generated layouts close their design area and their form last.
    const QString tail = QStringLiteral("  end\r\nend\r\n");
    if (!layout.endsWith(tail))
        return layout;
    QString text = layout.chopped(tail.size())
        + QStringLiteral("    object %1: TfwDockPanel\r\n"
                         "      Align = alRight\r\n"
                         "      Width = %2\r\n"
                         "      Module = '%3'\r\n"
                         "    end\r\n")
              .arg(panel.Name)
              .arg(panel.Width)
              .arg(panel.Module)
        + tail;
    // Rewrites the number after the first match of the key and leaves the text alone when the key
    // is absent. As above, the two blanks in the key limit it to the form's own properties.
    const auto adjust = [&text](const QString &key, const std::function<int(int)> &change) {
        if (const qsizetype at = text.indexOf(key); at >= 0) {
            const qsizetype from = at + key.size();
            const qsizetype to = text.indexOf(QStringLiteral("\r\n"), from);
            text.replace(from, to - from, QString::number(change(text.mid(from, to - from).toInt())));
        }
    };
    // The two sizes follow different rules: the width grows by the panel's, so 800 with a panel of
    // 300 gives 1100, while the height is only raised to the minimum. With a minimum of 500, 400
    // becomes 500 and 600 stays.
    adjust(QStringLiteral("\r\n  Width = "), [&panel](int width) { return width + panel.Width; });
    adjust(QStringLiteral("\r\n  Height = "), [minHeight](int height) { return std::max(height, minHeight); });
    return text;
}

QString AddStandardLayoutPages(const QString &standardLayout, const QList<TfwLayoutPage> &pages)
{
    // The standard layout closes its only page, its page control, its design
    // area and its form last.
    const QString tail = QStringLiteral("      end\r\n    end\r\n  end\r\nend\r\n");
    if (!standardLayout.endsWith(tail))
        return standardLayout;
    // One "end" shorter than the tail tested above: the existing page keeps its own end, and the
    // new pages follow it inside the page control.
    const QString close = QStringLiteral("    end\r\n  end\r\nend\r\n");
    QString text = standardLayout.chopped(close.size());
    for (const TfwLayoutPage &page : pages) {
        text += QStringLiteral("      object %1: TTabSheet\r\n        Caption = '%2'\r\n")
                    .arg(page.Name, quoted(page.Caption));
        // A page with a module holds one dock panel that fills it, and its Objects are not used.
        // Otherwise Objects goes in as it stands, so it must consist of complete, already indented
        // blocks that end in CRLF.
        if (!page.Module.isEmpty())
            text += QStringLiteral("        object Dock%1: TfwDockPanel\r\n"
                                   "          Align = alClient\r\n"
                                   "          Module = '%2'\r\n"
                                   "        end\r\n")
                        .arg(page.Name, page.Module);
        else
            text += page.Objects;
        // With this line before `close` the result again ends in the tested tail, so further pages
        // can be added by another call.
        text += QStringLiteral("      end\r\n");
    }
    return text + close;
}

// ---- described cards

namespace {

constexpr int kDescribedMargin = 8; // the design area's edge
constexpr int kDescribedLabelGap = 10; // a label's right edge to its edit, as the standard layout
constexpr int kDescribedItemGap = 16; // an edit to the next label on its row
constexpr int kDescribedGroupGap = 24;
constexpr int kDescribedBandGap = 14; // between a band of groups and the next
constexpr int kDescribedRowGap = 5;
constexpr int kDescribedMaxChars = 30;

// Gives a text whose measured width stands for the field's usual content. An explicit count of
// characters takes precedence over the type and is not clamped.
QString sampleOf(const dataset::Field &field, int chars)
{
    if (chars > 0)
        return QString(chars, u'0');
    switch (field.DataType()) {
    case dataset::FieldType::Date:
    case dataset::FieldType::DateTime:
        return QStringLiteral("00/00/0000");
    case dataset::FieldType::Time:
        return QStringLiteral("00:00:00");
    case dataset::FieldType::Float:
    case dataset::FieldType::Currency:
    case dataset::FieldType::BCD:
        return QStringLiteral("-0.000.000,00");
    case dataset::FieldType::Smallint:
    case dataset::FieldType::Integer:
    case dataset::FieldType::Word:
    case dataset::FieldType::Largeint:
    case dataset::FieldType::AutoInc:
        // At least four digits and at most eight, whatever the display width: 2 gives "0000" and
        // 20 gives eight zeros.
        return QString(std::clamp(field.DisplayWidth(), 4, 8), u'0');
    case dataset::FieldType::Boolean:
        return QStringLiteral("No");
    default:
        break;
    }
    return QString(std::clamp(field.DisplayWidth(), 4, kDescribedMaxChars), u'0');
}

// An edit placed: its label's caption and where the pair goes.
struct TDescribedEdit {
    const dataset::DataSet *dataSet = nullptr;
    QString field;
    QString caption;
    // Counted from the group's left edge when the row is placed; the band's position is added just
    // before the row is written.
    int left = 0;
    int width = 0;
    // Takes effect only for the last edit of a row, and only where a right edge beyond the edit is
    // given.
    bool fill = false;
};

struct TDescribedRow {
    QList<TDescribedEdit> edits;
    // In the same coordinates as `left` at the time of placing; it is not updated when the edits
    // are moved later.
    int right = 0; // the last edit's right edge
};

// Places a row's edits from `firstEditLeft` on.
TDescribedRow placeRow(const TfwCardLayoutRow &row, int firstEditLeft, const TfwCardLayoutDataSets &dataSets,
    const TfwCardLayoutMeasures &measures)
{
    TDescribedRow placed;
    int next = firstEditLeft;
    for (const TfwCardLayoutItem &item : row) {
        const dataset::DataSet *ds = dataSets(item.DataSet);
        const dataset::Field *field = ds ? ds->FindField(item.Field) : nullptr;
        // An unknown data set or field is passed over, and the next one found takes its place,
        // including the first position at `firstEditLeft`.
        if (!field)
            continue;
        TDescribedEdit edit;
        edit.dataSet = ds;
        edit.field = field->FieldName();
        edit.caption = item.Caption.isEmpty() ? field->DisplayLabel() : item.Caption;
        // The first label lies left of `firstEditLeft`, in room the caller has reserved; later
        // labels need their own. After an edit ending at 200, a label 50 wide puts the next edit
        // at 200 + 16 + 50 + 10 = 276.
        if (!placed.edits.isEmpty())
            next = placed.right + kDescribedItemGap + measures.LabelWidth(edit.caption + u':') + kDescribedLabelGap;
        edit.left = next;
        edit.width = DescribedEditWidth(*field, item.Chars, measures);
        edit.fill = item.Fill;
        placed.right = edit.left + edit.width;
        placed.edits << edit;
    }
    return placed;
}

// The width the first labels of the rows need.
int labelColumn(
    const QList<TfwCardLayoutRow> &rows, const TfwCardLayoutDataSets &dataSets, const TfwCardLayoutMeasures &measures)
{
    int widest = 0;
    for (const TfwCardLayoutRow &row : rows) {
        // Only the first field found in a row counts, hence the break: the later labels get their
        // room in placeRow. Both functions must choose fields and captions in the same way, or the
        // first label would not fit its column.
        for (const TfwCardLayoutItem &item : row) {
            const dataset::DataSet *ds = dataSets(item.DataSet);
            const dataset::Field *field = ds ? ds->FindField(item.Field) : nullptr;
            if (!field)
                continue;
            const QString caption = item.Caption.isEmpty() ? field->DisplayLabel() : item.Caption;
            widest = std::max(widest, measures.LabelWidth(caption + u':'));
            break;
        }
    }
    return widest;
}

} // namespace

int DescribedEditWidth(const dataset::Field &field, int chars, const TfwCardLayoutMeasures &measures)
{
    // An enumeration shows its texts, read from the field's "|a|b" text.
    const auto *enumeration = dynamic_cast<const TfwEnumCapable *>(&field);
    // An explicit count of characters overrides the enumeration's texts.
    if (chars <= 0 && enumeration && enumeration->EnumMode()) {
        QStringList items;
        EnumTextToStrings(enumeration->GetEnumText(), items);
        // Four digits set the least width, which also covers an enumeration without items.
        int widest = measures.TextWidth(QStringLiteral("0000"));
        for (const QString &item : std::as_const(items))
            widest = std::max(widest, measures.TextWidth(item));
        return widest + measures.EditRoom;
    }
    return measures.TextWidth(sampleOf(field, chars)) + measures.EditRoom;
}

QString BuildDescribedCardLayout(const QString &formName, const TfwCardLayoutDescription &description,
    const TfwCardLayoutDataSets &dataSets, const TfwCardLayoutMeasures &measures)
{
    // With an edit height of 17 and a label height of 13, rows are 22 apart and the first row lies
    // 19 below its title. In a band at 8, two rows start at 27 and 49 and end at 66.
    const int rowStep = measures.EditHeight + kDescribedRowGap;
    const int titleStep = measures.LabelHeight + 6;
    QString controls;
    // Shared by groups and full-width rows, so object names stay unique and the tab order runs on
    // through the whole form.
    int index = 0;
    int titles = 0;
    const auto emitRow = [&](const TDescribedRow &row, int top, int rightEdge) {
        for (qsizetype i = 0; i < row.edits.size(); ++i) {
            const TDescribedEdit &e = row.edits.at(i);
            const bool last = i == row.edits.size() - 1;
            // A right edge of 0 can never lie beyond an edit, so passing 0 turns stretching off.
            // Edits before the last one keep their own width.
            const int width = last && e.fill && rightEdge > e.left + e.width ? rightEdge - e.left : e.width;
            controls += labelledEdit(++index, e.left, top, width, measures.EditHeight,
                top + (measures.EditHeight - measures.LabelHeight) / 2, e.dataSet->Name(), e.field, e.caption);
        }
    };

    // The groups, band by band.
    int bandTop = kDescribedMargin;
    int bandLeft = kDescribedMargin;
    int bandBottom = bandTop;
    int right = kDescribedMargin;
    int firstLabelColumn = -1;
    for (const TfwCardLayoutGroup &group : description.Groups) {
        const int labels = labelColumn(group.Rows, dataSets, measures);
        // Relative to the group, because its band and position are not settled yet.
        const int editLeft = labels + kDescribedLabelGap;
        QList<TDescribedRow> rows;
        // Starts from the title, so that a caption wider than its rows still keeps the next group
        // clear.
        int groupRight = measures.TitleWidth(group.Caption);
        for (const TfwCardLayoutRow &row : group.Rows) {
            TDescribedRow placed = placeRow(row, editLeft, dataSets, measures);
            if (placed.edits.isEmpty())
                continue;
            groupRight = std::max(groupRight, placed.right);
            rows << placed;
        }
        // A group with no field found is dropped with its title, before it can affect the band or
        // the common label column.
        if (rows.isEmpty())
            continue;
        // A group that would pass the widest the header may be starts a new band.
        if (bandLeft > kDescribedMargin && bandLeft + groupRight > measures.MaxWidth) {
            // The first group of a band stays there even when it is too wide, as a new band would
            // give it no more room. With a limit of 900, a group 350 wide at 600 would reach 950
            // and moves down.
            bandTop = bandBottom + kDescribedBandGap;
            bandLeft = kDescribedMargin;
        }
        // The value -1 marks that no group has been placed yet; a label column of 0 counts as set.
        if (firstLabelColumn < 0)
            firstLabelColumn = labels;
        controls += QStringLiteral("      object fwLabelGrupo%1: TfwLabel\r\n"
                                   "        Left = %2\r\n"
                                   "        Top = %3\r\n"
                                   "        Caption = '%4'\r\n"
                                   "        Font.Color = clNavy\r\n"
                                   "        Font.Height = -11\r\n"
                                   "        Font.Name = 'Verdana'\r\n"
                                   "        Font.Style = [fsBold]\r\n"
                                   "      end\r\n")
                        .arg(++titles)
                        .arg(bandLeft)
                        .arg(bandTop)
                        .arg(quoted(group.Caption));
        int top = bandTop + titleStep;
        for (TDescribedRow &row : rows) {
            // Turns the group's coordinates into those of the panel; the group's width was taken
            // before this move.
            for (TDescribedEdit &e : row.edits)
                e.left += bandLeft;
            emitRow(row, top, 0);
            top += rowStep;
        }
        // Removes the gap after the last row and keeps the lowest edge, so that the next band
        // clears the tallest group of this one.
        bandBottom = std::max(bandBottom, top - kDescribedRowGap);
        right = std::max(right, bandLeft + groupRight);
        bandLeft += groupRight + kDescribedGroupGap;
    }

    // The full-width rows, their first labels in line with the first group's.
    int top = description.Groups.isEmpty() ? kDescribedMargin : bandBottom + kDescribedRowGap * 2;
    // If no group was placed, the -1 loses to labelColumn, which is never negative, and the rows
    // use the width of their own labels.
    const int labels = std::max(firstLabelColumn, labelColumn(description.Rows, dataSets, measures));
    QList<TDescribedRow> rows;
    for (const TfwCardLayoutRow &row : description.Rows) {
        TDescribedRow placed = placeRow(row, kDescribedMargin + labels + kDescribedLabelGap, dataSets, measures);
        if (placed.edits.isEmpty())
            continue;
        // All rows are placed before the first is written, because a filling edit stretches to the
        // rightmost edge of groups and rows together, known only after this loop.
        right = std::max(right, placed.right);
        rows << placed;
    }
    for (const TDescribedRow &row : rows) {
        emitRow(row, top, right);
        top += rowStep;
    }
    // Without full-width rows the form ends at the last band; the gap put before such rows is then
    // not counted.
    const int bottom = rows.isEmpty() ? bandBottom : top - kDescribedRowGap;

    QString text = QStringLiteral("object %1: TfwDesignDBForm\r\n"
                                  "  Left = 16\r\n"
                                  "  Top = 99\r\n"
                                  "  Width = %2\r\n"
                                  "  Height = %3\r\n"
                                  "  PixelsPerInch = 96\r\n"
                                  "  TextHeight = 13\r\n"
                                  "  object DesignerArea: TPanel\r\n"
                                  "    Align = alClient\r\n"
                                  "    BevelOuter = bvNone\r\n"
                                  "    Color = 15921906\r\n"
                                  "    TabOrder = 0\r\n"
                                  "    object PanelCabecera: TPanel\r\n"
                                  "      Align = alClient\r\n"
                                  "      BevelOuter = bvNone\r\n"
                                  "      ParentColor = True\r\n"
                                  "      TabOrder = 0\r\n")
                       .arg(formName)
                       .arg(right + kDescribedMargin)
                       .arg(bottom + kDescribedMargin);
    // The controls are joined on after the arg calls, so percent signs in captions are left alone.
    // The closing lines are the ones the dock panel functions expect, so panels can be added to
    // this layout too.
    return text + controls + QStringLiteral("    end\r\n  end\r\nend\r\n");
}

} // namespace talvo
