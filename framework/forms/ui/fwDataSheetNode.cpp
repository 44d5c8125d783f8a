#include "framework/forms/ui/fwDataSheet.h"

#include <cmath>
#include <limits>

#include <QDate>
#include <QDateTime>

#include "framework/data/fwComponentName.h"
#include "framework/util/fwUtils.h"
#include "framework/forms/ui/fwDataSheetPrivate.h"
#include "platform/core/Convert.h"
#include "platform/core/Currency.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatFloat.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

// Day 0 of the platform's date numbers.
const QDate kDateZero(1899, 12, 30);

bool isCurrency(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<Currency>();
}

bool isNumberVariant(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool toDouble(const QVariant &v, double *out)
{
    if (isCurrency(v)) {
        *out = v.value<Currency>().toDouble();
        return true;
    }
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        *out = v.toBool() ? -1 : 0;
        return true;
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        *out = d.isValid() ? double(kDateZero.daysTo(d)) : 0;
        return true;
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid()) {
            *out = 0;
            return true;
        }
        *out = double(kDateZero.daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
        return true;
    }
    case QMetaType::QString:
        return TryStrToFloat(v.toString(), out);
    default:
        break;
    }
    if (isNumberVariant(v)) {
        *out = v.toDouble();
        return true;
    }
    return false;
}

bool toInt(const QVariant &v, int *out)
{
    if (v.metaType().id() == QMetaType::QString) {
        bool ok = false;
        const int i = v.toString().trimmed().toInt(&ok);
        if (ok) {
            *out = i;
            return true;
        }
    }
    double d = 0;
    if (!toDouble(v, &d))
        return false;
    // The platform rounds to the even neighbour.
    const double r = std::nearbyint(d);
    if (!std::isfinite(r) || r < std::numeric_limits<int>::min() || r > std::numeric_limits<int>::max())
        return false;
    *out = int(r);
    return true;
}

bool toCurrency(const QVariant &v, Currency *out)
{
    if (isCurrency(v)) {
        *out = v.value<Currency>();
        return true;
    }
    try {
        switch (v.metaType().id()) {
        case QMetaType::QString:
            return TryStrToCurr(v.toString(), out);
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UInt:
        case QMetaType::UShort:
            *out = Currency::fromInt(v.toLongLong());
            return true;
        default:
            break;
        }
        double d = 0;
        if (!toDouble(v, &d) || !std::isfinite(d))
            return false;
        *out = Currency::fromDouble(d);
        return true;
    } catch (const CurrencyError &) {
        return false;
    }
}

bool toBool(const QVariant &v, bool *out)
{
    if (v.metaType().id() == QMetaType::Bool) {
        *out = v.toBool();
        return true;
    }
    if (v.metaType().id() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
            *out = true;
            return true;
        }
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
            *out = false;
            return true;
        }
    }
    double d = 0;
    if (!toDouble(v, &d))
        return false;
    *out = d != 0;
    return true;
}

bool toDate(const QVariant &v, QDate *out)
{
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        *out = v.toDate();
        return true;
    case QMetaType::QDateTime:
        *out = v.toDateTime().date();
        return true;
    case QMetaType::QString: {
        const QString t = v.toString();
        if (TryStrToDate(t, out))
            return true;
        QDateTime dt;
        if (TryStrToDateTime(t, &dt)) {
            *out = dt.date();
            return true;
        }
        return false;
    }
    default:
        break;
    }
    double d = 0;
    if (!isNumberVariant(v) && !isCurrency(v))
        return false;
    if (!toDouble(v, &d) || !std::isfinite(d) || std::abs(d) > 3e6)
        return false;
    const qint64 days = qint64(std::floor(d));
    *out = days == 0 ? QDate() : kDateZero.addDays(days);
    return true;
}

// Empty for an unassigned value and for one that has no text.
QString variantText(const QVariant &v)
{
    if (!v.isValid())
        return QString();
    if (isCurrency(v))
        return CurrToStr(v.value<Currency>());
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FloatToStr(v.toDouble());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return DateToStr(v.toDate());
    case QMetaType::QDateTime:
        return DateTimeToStr(v.toDateTime());
    default:
        return v.toString(); // empty when the type has no text
    }
}

// The value in the node's type; a value that does not convert becomes the
// type's empty value. An unassigned value stays unassigned.
QVariant convertTo(const QVariant &v, TfwNodeType type)
{
    if (!v.isValid())
        return v;
    switch (type) {
    case ntString:
    case ntButtonText:
    case ntGroup:
        return variantText(v);
    case ntList:
    case ntInteger: {
        int i = 0;
        return toInt(v, &i) ? i : 0;
    }
    case ntFloat: {
        double d = 0;
        return toDouble(v, &d) ? d : 0.0;
    }
    case ntCurrency: {
        Currency c;
        return QVariant::fromValue(toCurrency(v, &c) ? c : Currency());
    }
    case ntBoolean: {
        bool b = false;
        return toBool(v, &b) ? b : false;
    }
    case ntDate: {
        QDate d;
        return toDate(v, &d) ? d : QDate();
    }
    }
    return v;
}

bool sameValue(const QVariant &a, const QVariant &b, TfwNodeType type)
{
    switch (type) {
    case ntCurrency:
        return a.value<Currency>() == b.value<Currency>();
    case ntDate:
        return a.toDate() == b.toDate();
    case ntFloat:
        return a.toDouble() == b.toDouble();
    case ntList:
    case ntInteger:
        return a.toInt() == b.toInt();
    case ntBoolean:
        return a.toBool() == b.toBool();
    default:
        return a.toString() == b.toString();
    }
}

bool isBlankText(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c != u' ')
            return false;
    return true;
}

QString itemAt(const QStringList &items, int index)
{
    return index >= 0 && index < items.size() ? items.at(index) : QString();
}

} // namespace

TfwNodeType NodeTypeOfInputValue(TfwInputField::ValueType type)
{
    switch (type) {
    case TfwInputField::vtText:
        return ntString;
    case TfwInputField::vtList:
        return ntList;
    case TfwInputField::vtInteger:
        return ntInteger;
    case TfwInputField::vtFloat:
        return ntFloat;
    case TfwInputField::vtCurrency:
        return ntCurrency;
    case TfwInputField::vtBoolean:
        return ntBoolean;
    case TfwInputField::vtDate:
        return ntDate;
    case TfwInputField::vtTextButton:
        return ntButtonText;
    }
    return ntString;
}

TfwDataSheetNode::TfwDataSheetNode() = default;

TfwDataSheetNode::~TfwDataSheetNode() = default;

dataset::Field *TfwDataSheetNode::Field() const
{
    return m_field.data();
}

QString TfwDataSheetNode::GetCaption() const
{
    if (m_caption.isEmpty())
        if (const dataset::Field *f = Field())
            return f->DisplayLabel();
    return m_caption;
}

void TfwDataSheetNode::SetName(const QString &name)
{
    if (name == m_name)
        return;
    if (!name.isEmpty() && !IsValidIdent(name))
        throw ENodeError(QStringLiteral("Invalid fwNode Name: ") + name);
    if (m_sheet && !name.isEmpty()) {
        TfwDataSheetNode *other = m_sheet->m_names.value(name.toCaseFolded());
        if (other && other != this)
            throw ENodeError(QStringLiteral("Duplicated fwNode Name: ") + name);
    }
    const QString old = m_name;
    m_name = name;
    if (m_sheet && m_attached)
        m_sheet->registerName(this, old);
}

void TfwDataSheetNode::SetParentFont(bool on)
{
    if (on)
        m_ownFont.reset();
    else if (!m_ownFont)
        m_ownFont = std::make_unique<QFont>(m_sheet ? m_sheet->FixedFont() : QFont());
}

QFont &TfwDataSheetNode::Font()
{
    SetParentFont(false);
    return *m_ownFont;
}

// ---- Values -------------------------------------------------------------

QVariant TfwDataSheetNode::GetValue() const
{
    if (const dataset::Field *f = Field())
        return f->Value();
    switch (m_type) {
    case ntList: {
        if (m_value.metaType().id() == QMetaType::Int) {
            const int i = m_value.toInt();
            if (i >= 0 && i < m_items.size())
                return i;
        }
        return 0;
    }
    case ntGroup:
        return QString();
    default:
        return m_value;
    }
}

void TfwDataSheetNode::SetValue(const QVariant &value)
{
    if (m_type == ntGroup)
        throw ENodeError(QStringLiteral("A ntGroup fwNode can't have a Value"));
    QVariant v = convertTo(value, m_type);
    dataset::Field *f = Field();
    const QVariant stored = f ? f->Value() : m_value;
    if (stored.isValid() && v.isValid() && sameValue(convertTo(stored, m_type), v, m_type)) {
        if (!f)
            m_value = v; // the initial 0 takes the node's type, without hooks
        return;
    }
    if (OnValidate) {
        OnValidate(this, v);
        v = convertTo(v, m_type);
    }
    if (f)
        f->setValue(v);
    else
        m_value = v;
    if (OnChange)
        OnChange(this);
    if (m_sheet && m_attached)
        m_sheet->nodeValueChanged(this);
}

int TfwDataSheetNode::AsInteger() const
{
    int i = 0;
    return toInt(GetValue(), &i) ? i : 0;
}

void TfwDataSheetNode::SetText(const QString &text)
{
    if (OnSetText) {
        OnSetText(this, text);
    } else {
        dataset::Field *f = Field();
        switch (m_type) {
        case ntList: {
            int index = 0;
            if (!text.isEmpty())
                for (int i = 0; i < m_items.size(); ++i)
                    if (m_items.at(i).compare(text, Qt::CaseInsensitive) == 0) {
                        index = i;
                        break;
                    }
            if (f)
                f->setAsInteger(index);
            else
                SetValue(index);
            break;
        }
        case ntCurrency: {
            const QChar sep = formatSettings().decimalSeparator;
            SetValue(ReplaceChar(ReplaceChar(text, u',', sep), u'.', sep));
            break;
        }
        case ntBoolean: {
            const QString t = text.trimmed();
            const bool yes = t.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0
                || t.compare(QLatin1String("Si"), Qt::CaseInsensitive) == 0;
            if (f)
                f->setAsBoolean(yes);
            else
                SetValue(yes);
            break;
        }
        case ntDate: {
            QDate date;
            try {
                date = ParseUserDate(text).date();
            } catch (const ConvertError &) {
                date = QDate(); // unreadable text stores the empty date
            }
            SetValue(date);
            break;
        }
        default: {
            TfwDataSheetDataLink *link = m_sheet ? m_sheet->DataLink() : nullptr;
            if (f && link && link->Active())
                f->setText(text);
            else
                SetValue(text);
            break;
        }
        }
    }
    if (m_sheet && m_attached)
        m_sheet->nodeTextSet(this);
}

QString TfwDataSheetNode::storedText() const
{
    return variantText(m_value);
}

// A bound node's text: list items and booleans as the node shows them, the
// field's own display or edit text otherwise (always with OnGetText).
QString TfwDataSheetNode::boundText(const dataset::Field *f, bool display) const
{
    if (!f->dataSet() || !f->dataSet()->Active())
        return QString();
    if (!OnGetText) {
        if (m_type == ntList)
            return f->IsNull() ? QString() : itemAt(m_items, f->AsInteger());
        if (m_type == ntBoolean)
            return f->AsBoolean() ? QStringLiteral("Si") : QStringLiteral("No");
        if (m_type == ntGroup)
            return QString();
    }
    return display ? f->DisplayText() : f->Text();
}

QString TfwDataSheetNode::GetDisplayText() const
{
    QString text;
    if (const dataset::Field *f = Field()) {
        text = boundText(f, true);
    } else if (!m_value.isValid() && m_type != ntList && m_type != ntGroup) {
        text.clear();
    } else {
        switch (m_type) {
        case ntString: {
            text = storedText();
            if (isBlankText(text))
                text = u'[' + QString::number(text.size())
                    + (text.size() == 1 ? QStringLiteral(" Espacio") : QStringLiteral(" Espacios")) + u']';
            break;
        }
        case ntList:
            text = m_value.metaType().id() == QMetaType::Int ? itemAt(m_items, m_value.toInt()) : QString();
            break;
        case ntInteger: {
            const int i = AsInteger();
            text = i == 0 ? QString() : FormatFloat(DisplayFormat, double(i));
            break;
        }
        case ntFloat: {
            double d = 0;
            toDouble(m_value, &d);
            text = FormatFloat(DisplayFormat, d);
            break;
        }
        case ntCurrency: {
            Currency c;
            toCurrency(m_value, &c);
            text = FormatCurr(DisplayFormat, c);
            break;
        }
        case ntBoolean:
            text = m_value.toBool() ? QStringLiteral("Si") : QStringLiteral("No");
            break;
        case ntDate: {
            QDate d;
            if (toDate(m_value, &d) && d.isValid())
                text = DisplayFormat.isEmpty() ? DateToStr(d) : FormatDate(DisplayFormat, d);
            break;
        }
        case ntGroup:
            break;
        case ntButtonText:
            text = storedText();
            break;
        }
    }
    if (OnGetText)
        OnGetText(const_cast<TfwDataSheetNode *>(this), text, true);
    return text;
}

QString TfwDataSheetNode::GetEditText() const
{
    QString text;
    if (const dataset::Field *f = Field()) {
        text = boundText(f, false);
    } else {
        switch (m_type) {
        case ntList:
            text = m_value.metaType().id() == QMetaType::Int ? itemAt(m_items, m_value.toInt()) : QString();
            break;
        case ntBoolean:
            text = m_value.toBool() ? QStringLiteral("Si") : QStringLiteral("No");
            break;
        case ntDate: {
            if (m_value.metaType().id() == QMetaType::QDate && m_value.toDate().isValid())
                text = DateToStr(m_value.toDate());
            break;
        }
        case ntGroup:
            break;
        case ntButtonText:
            text = storedText();
            if (text.isEmpty() && OnButtonClick)
                text = QStringLiteral("Haga clic en botón »");
            break;
        default:
            text = storedText();
            break;
        }
    }
    if (OnGetText)
        OnGetText(const_cast<TfwDataSheetNode *>(this), text, false);
    return text;
}

// ---- Tree -----------------------------------------------------------------

TfwDataSheetNode *TfwDataSheetNode::Child(int i) const
{
    if (i < 0 || i >= ChildCount())
        throw ENodeError(QStringLiteral("Índice de contorno no encontrado"));
    return m_children[size_t(i)].get();
}

int TfwDataSheetNode::Level() const
{
    int level = 0;
    for (const TfwDataSheetNode *p = m_parent; p; p = p->m_parent)
        ++level;
    return level;
}

int TfwDataSheetNode::Index() const
{
    if (!m_sheet || !m_attached)
        return -1;
    m_sheet->ensureIndexes();
    return m_index;
}

bool TfwDataSheetNode::IsVisible() const
{
    for (const TfwDataSheetNode *p = m_parent; p; p = p->m_parent)
        if (!p->m_expanded)
            return false;
    return true;
}

void TfwDataSheetNode::Expand()
{
    if (m_expanded)
        return;
    for (const TfwDataSheetNode *p = m_parent; p; p = p->m_parent)
        if (!p->m_expanded)
            throw ENodeError(QStringLiteral("El padre debe estar expandido"));
    const bool inSheet = m_sheet && m_attached;
    if (inSheet && m_sheet->OnExpand)
        m_sheet->OnExpand(m_sheet, Index());
    m_expanded = true;
    if (inSheet)
        m_sheet->nodeExpanded(this);
}

void TfwDataSheetNode::collapseTree()
{
    for (auto &child : m_children)
        child->collapseTree();
    if (m_parent)
        m_expanded = false;
}

void TfwDataSheetNode::Collapse()
{
    // The descendants fold too, so that a later expand shows them folded.
    for (auto &child : m_children)
        child->collapseTree();
    const bool inSheet = m_sheet && m_attached;
    if (inSheet && m_sheet->OnCollapse)
        m_sheet->OnCollapse(m_sheet, Index());
    if (m_parent)
        m_expanded = false;
    if (inSheet)
        m_sheet->nodeCollapsed(this);
}

void TfwDataSheetNode::FullExpand()
{
    if (HasChildren())
        Expand();
    for (auto &child : m_children)
        child->FullExpand();
}

void TfwDataSheetNode::clearFields()
{
    m_field = nullptr;
    for (auto &child : m_children)
        child->clearFields();
}

} // namespace talvo
