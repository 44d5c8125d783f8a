/*
 * Decides how an edited value behaves: its buttons, whether it may change, what a list choice
 * stores, where its drop-down opens and which Qt mask it gets. The functions keep no state between
 * calls and touch no widget. Their answers follow from their arguments alone, except that
 * QtInputMask also reads the date and time separators from the format settings.
 */
#include "framework/forms/core/fwEditorRules.h"

#include <QStringList>

#include "platform/core/FormatSettings.h"

namespace talvo {

// There is a single ellipsis and the first source to claim it wins, so a date field with a lookup
// module opens the module and gets no calendar. The arrow is decided apart and can stand beside
// it.
TfwEditorButtons EditorButtons(const TfwEditorButtonSource &source, int buttonWidth)
{
    TfwEditorButtons b;
    b.cornerSign = source.popupMenu;
    if (source.buttonEvent) {
        b.ellipsis = true;
        b.action = TfwEllipsisAction::ButtonEvent;
    } else if (source.lookupModule) {
        b.ellipsis = true;
        b.action = TfwEllipsisAction::LookupModule;
    }
    b.arrow = source.items || source.lookupList;
    if (!b.ellipsis && source.date) {
        b.ellipsis = true;
        b.action = TfwEllipsisAction::Calendar;
    } else if (!b.ellipsis && source.textWindow) {
        b.ellipsis = true;
        b.action = TfwEllipsisAction::TextWindow;
    }
    if (!b.ellipsis && source.columnEllipsis) {
        b.ellipsis = true;
        b.action = TfwEllipsisAction::ColumnEvent;
    }
    // With a button width of 14, one button takes 14, two take 26 and a corner sign alone takes 5.
    // A corner sign beside a button adds nothing, and with none of them the area stays 0, which
    // shown() reads as hidden.
    b.count = int(b.arrow) + int(b.ellipsis);
    if (b.count == 1)
        b.areaWidth = buttonWidth;
    else if (b.count == 2)
        b.areaWidth = 2 * buttonWidth - 2;
    else if (b.cornerSign)
        b.areaWidth = buttonWidth / 2 - 2;
    return b;
}

bool CanEditInState(TfwEditRestriction restriction, bool inserting, bool editing)
{
    switch (restriction) {
    case TfwEditRestriction::Never:
        return false;
    case TfwEditRestriction::WhileInserting:
        return inserting;
    case TfwEditRestriction::WhileEditing:
        // An insert is ruled out even when the caller reports editing as well.
        return editing && !inserting;
    default:
        return true;
    }
}

bool ListValueIsIndex(dataset::FieldType type)
{
    return type == dataset::FieldType::Smallint || type == dataset::FieldType::Integer
        || type == dataset::FieldType::Word;
}

QVariant ListItemValue(dataset::FieldType type, int index, const QString &text)
{
    // Comes before the type test, so an integer field also gets the empty text and not -1.
    if (index < 0)
        return QStringLiteral("");
    if (ListValueIsIndex(type))
        return index;
    return text;
}

int FindListItem(const QStringList &items, const QString &text)
{
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int NextListItem(const QStringList &items, const QString &text)
{
    const int found = FindListItem(items, text);
    // In a list of three, a match at 2 gives (2 + 1) % 3 = 0. An empty list finds nothing and
    // returns before the modulo could divide by zero.
    return found < 0 ? -1 : (found + 1) % int(items.size());
}

QPoint PlaceDropDown(const QRect &editor, const QSize &popup, const QRect &screen)
{
    // An editor at top 700, 20 high, puts the popup at 719. If the popup is 150 high and the
    // screen ends at 768, 869 is too far and it goes to 700 - 150 = 550.
    int top = editor.top() + editor.height() - 1;
    if (top + popup.height() > screen.top() + screen.height())
        top = editor.top() - popup.height();
    int left = editor.left();
    // Moving left by the difference of the widths lines up the right edges of popup and editor.
    if (left + popup.width() > screen.left() + screen.width())
        left -= popup.width() - editor.width();
    return QPoint(left, top);
}

QString QtInputMask(const QString &platformMask)
{
    if (platformMask.isEmpty())
        return QString();
    // Split off the save-literals and blank-character fields at unescaped ";".
    QString mask;
    QStringList extra;
    QString *out = &mask;
    QString field;
    for (qsizetype i = 0; i < platformMask.size(); ++i) {
        const QChar c = platformMask.at(i);
        // Both characters are kept so that an escaped ";" does not end the mask; the second pass
        // resolves the escape.
        if (c == u'\\' && i + 1 < platformMask.size() && out == &mask) {
            mask += c;
            mask += platformMask.at(++i);
        } else if (c == u';') {
            if (out != &mask)
                extra << field;
            field.clear();
            out = &field;
        } else {
            *out += c;
        }
    }
    if (out != &mask)
        extra << field;
    // "00;1;*" leaves "1" and "*" in extra, so the blank is "*"; without a third part it is "_".
    const QChar blank = extra.size() >= 2 && !extra.at(1).isEmpty() ? extra.at(1).at(0) : QChar(u'_');

    // Characters with a meaning of their own in a Qt mask; as literals they need a backslash.
    static const QString qtMeta = QStringLiteral("AaNnXx90Dd#HhBb><![]{}\\;");
    auto literal = [](QString &to, QChar c) {
        if (qtMeta.contains(c))
            to += u'\\';
        to += c;
    };
    QString result;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        switch (c.unicode()) {
        case '\\':
            // The escaped character becomes a literal; a lone backslash at the end is dropped.
            if (i + 1 < mask.size())
                literal(result, mask.at(++i));
            break;
        case '!': // leading blanks trimmed: no equivalent, the mask still holds
            break;
        case '<':
            // "<>" ends case conversion, which Qt writes as "!". The ">" is skipped too, or it
            // would switch to upper case.
            if (i + 1 < mask.size() && mask.at(i + 1) == u'>') {
                result += u'!';
                ++i;
            } else {
                result += u'<';
            }
            break;
        case '>':
            result += u'>';
            break;
        case 'L':
            result += u'A';
            break;
        case 'l':
            result += u'a';
            break;
        case 'A':
            result += u'N';
            break;
        case 'a':
            result += u'n';
            break;
        case 'C':
            result += u'X';
            break;
        case 'c':
            result += u'x';
            break;
        // The two digit marks mean the opposite in Qt.
        case '0':
            result += u'9';
            break;
        case '9':
            result += u'0';
            break;
        case '#':
            result += u'#';
            break;
        case ':':
            literal(result, formatSettings().timeSeparator);
            break;
        case '/':
            literal(result, formatSettings().dateSeparator);
            break;
        case '_':
            result += u' ';
            break;
        default:
            literal(result, c);
            break;
        }
    }
    // The blank is always written out: "00/00" with "/" as date separator gives "99/99;_".
    return result + u';' + blank;
}

} // namespace talvo
