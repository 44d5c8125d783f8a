/*
 * Holds the amounts given to a sale's payment methods together with the balance still to pay, and
 * decides whether that split can be accepted. Load starts a split, SetAmount and TileClick then
 * change it, and CheckLimits and Validate read it. The balance is stored, not summed on demand, so
 * a method that changes an amount has to end in updateBalance. The keypad functions stand apart:
 * they edit a field's text and caret, and SetAmountText turns such a text into an amount.
 */
#include "pos/PaymentSplit.h"

#include <algorithm>

#include "framework/util/fwUtilsNumbers.h"
#include "platform/core/FormatFloat.h"

namespace talvo::pos {

namespace {

// The lowest Tipo, so the sort in Load brings cash methods to the front.
constexpr int kCash = 0;

Currency magnitude(Currency c)
{
    return c < Currency() ? -c : c;
}

} // namespace

void TPaymentSplit::Load(QList<TFormaPago> methods, Currency total)
{
    // A stable sort keeps the caller's order within one type. It runs before the cut to
    // MaxMethods, so with more than six methods the highest types are the ones dropped.
    std::stable_sort(
        methods.begin(), methods.end(), [](const TFormaPago &a, const TFormaPago &b) { return a.Tipo < b.Tipo; });
    m_entries = {};
    m_total = total;
    m_default = -1;
    for (int i = 0; i < MaxMethods && i < methods.size(); ++i) {
        TFormaPago entry = methods.at(i);
        if (entry.Descripcion.trimmed().isEmpty())
            entry.Descripcion = entry.Codigo;
        // An amount that came in with the method is discarded; the split starts from zero.
        entry.Importe = Currency();
        m_entries[i] = entry;
        if (m_default < 0 && entry.Tipo == kCash && !entry.Codigo.isEmpty())
            m_default = i;
    }
    if (m_default >= 0)
        m_entries[m_default].Importe = total;
    updateBalance();
}

bool TPaymentSplit::HasMethod(int i) const
{
    // The range test comes first because at() throws for an index outside the array.
    return i >= 0 && i < MaxMethods && !m_entries.at(i).Codigo.isEmpty();
}

int TPaymentSplit::UsedCount() const
{
    // Compares with zero instead of testing for above zero, so the negative amounts of a refund
    // count as used.
    return static_cast<int>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const TFormaPago &e) { return e.Importe != Currency(); }));
}

void TPaymentSplit::SetAmountText(int i, const QString &text)
{
    SetAmount(i, CleanStrToCurr(text));
}

void TPaymentSplit::SetAmount(int i, Currency amount)
{
    if (i < 0 || i >= MaxMethods)
        return;
    m_entries[i].Importe = amount;
    updateBalance();
}

TPaymentSplit::TTileResult TPaymentSplit::TileClick(int i)
{
    TTileResult result;
    if (!HasMethod(i))
        return result;
    Currency place;
    // With a total of 50 all on cash, a click on card clears cash and places 50 on card. With cash
    // lowered to 30 the balance is 20, so the other branch adds 20 on card and leaves cash alone.
    if (UsedCount() == 1 && m_saldo == Currency()) {
        // The whole payment moves to the clicked method.
        for (TFormaPago &e : m_entries)
            e.Importe = Currency();
        result.Cleared = true;
        place = m_total;
    } else {
        place = m_saldo > Currency() ? m_saldo : Currency();
    }
    // A method that already has an amount keeps it; after a clear this test passes even for the
    // method that held the total.
    if (m_entries[i].Importe == Currency() && place != Currency()) {
        m_entries[i].Importe = place;
        result.Placed = i;
    }
    updateBalance();
    return result;
}

QString TPaymentSplit::CheckLimits(int only) const
{
    for (int i = 0; i < MaxMethods; ++i) {
        const TFormaPago &e = m_entries.at(i);
        // Sizes are compared without sign, so a limit of 100 also stops a refund of -120, while
        // exactly 100 passes.
        const Currency limit = magnitude(e.Limite);
        if (limit != Currency() && limit < magnitude(e.Importe) && (only < 0 || only == i))
            return QStringLiteral("El límite para ") + e.Descripcion + QStringLiteral(" es de ") + CurrToStr(e.Limite);
    }
    return QString();
}

QString TPaymentSplit::Validate() const
{
    const QString limits = CheckLimits();
    if (!limits.isEmpty())
        return limits;
    if (m_saldo > Currency())
        return QStringLiteral("Saldo Incorrecto");
    const Currency zero;
    bool signsAgree = true;
    for (const TFormaPago &e : m_entries) {
        if ((m_total > zero && e.Importe < zero) || (m_total < zero && e.Importe > zero))
            signsAgree = false;
    }
    const int used = UsedCount();
    // Only cash can be handed over beyond the total (the change); a card,
    // cheque or other method of more than the total is money never taken.
    bool overpaidNonCash = false;
    for (const TFormaPago &e : m_entries) {
        if (e.Importe != zero && e.Tipo != kCash && magnitude(e.Importe) > magnitude(m_total))
            overpaidNonCash = true;
    }
    // A single cash amount may exceed the total: 20 for a sale of 18 leaves -2 as change. With two
    // or more methods the balance must be exactly zero.
    if (signsAgree && (used < 2 || m_saldo == zero) && !overpaidNonCash)
        return QString();
    return QStringLiteral("Importes Incorrectos");
}

void TPaymentSplit::updateBalance()
{
    Currency sum;
    for (const TFormaPago &e : m_entries)
        sum += e.Importe;
    m_saldo = m_total - sum;
}

void ApplyKeypadKey(const QString &key, TAmountEdit &edit, QChar decimalSeparator)
{
    // The selection is forced inside the text first, so the cuts below cannot run past its end.
    const int start = std::clamp(edit.SelStart, 0, static_cast<int>(edit.Text.size()));
    const int length = std::clamp(edit.SelLength, 0, static_cast<int>(edit.Text.size()) - start);
    const auto insert = [&](const QString &text) {
        edit.Text = edit.Text.left(start) + text + edit.Text.mid(start + length);
        edit.SelStart = start + static_cast<int>(text.size());
        edit.SelLength = 0;
    };
    if (key == QLatin1String("C")) {
        edit = TAmountEdit {};
    } else if (key == QLatin1String("#8")) {
        // Inserting nothing over a selection deletes it. Without one, "123" with the caret at 2
        // becomes "13" with the caret at 1.
        if (length > 0) {
            insert(QString());
        } else if (start > 0) {
            edit.Text.remove(start - 1, 1);
            edit.SelStart = start - 1;
            edit.SelLength = 0;
        }
    } else if (key == QLatin1String("00")) {
        insert(key);
    } else if (key == QLatin1String("10") || key == QLatin1String("20") || key == QLatin1String("50")
        || key == QLatin1String("100")) {
        edit.Text = key;
        edit.SelStart = 0;
        // The selection makes the next digit replace the amount: "50" and then "7" gives "7".
        edit.SelLength = static_cast<int>(key.size());
    } else if (key == QLatin1String("+/-")) {
        if (CleanStrToCurr(edit.Text) == Currency())
            return;
        const QString trimmed = edit.Text.trimmed();
        // A minus at either end is taken off, so "12-" becomes "12" and not "-12-".
        edit.Text = trimmed.startsWith(QLatin1Char('-')) ? trimmed.mid(1)
            : trimmed.endsWith(QLatin1Char('-'))         ? trimmed.chopped(1)
                                                         : QStringLiteral("-") + trimmed;
        edit.SelStart = static_cast<int>(edit.Text.size());
        edit.SelLength = 0;
    } else if (key.size() == 1) {
        const QChar c = AmountFieldKey(key.at(0), decimalSeparator);
        // AmountFieldKey lets the backspace character through, but here it would be inserted as
        // text.
        if (!c.isNull() && c != QChar(8))
            insert(QString(c));
    }
}

QChar AmountFieldKey(QChar typed, QChar decimalSeparator)
{
    if (typed == QLatin1Char(',') || typed == QLatin1Char('.'))
        return decimalSeparator;
    if (typed.isDigit() || typed == QLatin1Char('-') || typed == QChar(8))
        return typed;
    return QChar();
}

QString PaymentAmountText(Currency amount)
{
    // Two decimals are always shown, the third and fourth only when they are not zero.
    return FormatCurr(QStringLiteral("#,##0.00##"), amount);
}

} // namespace talvo::pos
