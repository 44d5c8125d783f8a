#pragma once

#include <QList>
#include <QString>
#include <array>

#include "platform/core/Currency.h"

// How the cashier splits the total of a sale over the payment methods of the
// desk: which method takes the total at first, what a method's tile places,
// what the keypad does to an amount field and when the split is accepted.
// The payment window (pos/ui) only shows this and passes the user's gestures.
namespace talvo::pos {

// One payment method of the window.
struct TFormaPago {
    QString Codigo = {}; // empty: no method in this place
    QString Descripcion = {}; // the code when the description is blank
    int Tipo = 0; // 0 cash, 1 card, 2 cheque, 3 credit, 4 other
    QString Cuenta = {};
    Currency Importe = {};
    Currency Limite = {}; // 0: no limit
};

class TPaymentSplit {
public:
    static constexpr int MaxMethods = 6;

    // The desk's methods (the first six by type) and the total: the first
    // cash method, when there is one, takes the whole total.
    void Load(QList<TFormaPago> methods, Currency total);

    Currency Total() const { return m_total; }
    // The total less every amount: negative is the change to give.
    Currency Saldo() const { return m_saldo; }
    // The method that took the total on loading; -1 when none.
    int DefaultIndex() const { return m_default; }
    const TFormaPago &Entry(int i) const { return m_entries.at(i); }
    bool HasMethod(int i) const;
    // How many methods have an amount.
    int UsedCount() const;

    // An amount field's text changed: unreadable text counts as 0.
    void SetAmountText(int i, const QString &text);
    void SetAmount(int i, Currency amount);

    // The result of a click on a method's tile.
    struct TTileResult {
        bool Cleared = false; // every amount was cleared first
        int Placed = -1; // the method that took an amount (focus it)
    };
    TTileResult TileClick(int i);

    // The limit warning of the first method over its limit: of method
    // `only` alone, or of all when it is -1. Empty when none is over.
    QString CheckLimits(int only = -1) const;
    // Why the split may not be accepted (a limit, "Saldo Incorrecto",
    // "Importes Incorrectos"); empty when it may.
    QString Validate() const;

private:
    void updateBalance();

    std::array<TFormaPago, MaxMethods> m_entries {};
    Currency m_total;
    Currency m_saldo;
    int m_default = -1;
};

// The text of an amount field and its selection, as the keypad edits it.
struct TAmountEdit {
    QString Text = {};
    int SelStart = 0;
    int SelLength = 0;
};

// A keypad tile's key applied to the active amount field: "C" clears, "#8"
// is a backspace, "00" and one-character keys are inserted at the caret
// (over the selection), "10", "20", "50" and "100" replace the text (all
// selected), "+/-" changes the sign of a non-zero amount; anything else does
// nothing. `decimalSeparator` is the system's.
void ApplyKeypadKey(const QString &key, TAmountEdit &edit, QChar decimalSeparator);

// What a key typed into an amount field becomes: digits, backspace and "-"
// stay, "," and "." become the decimal separator; a null character refuses it.
QChar AmountFieldKey(QChar typed, QChar decimalSeparator);

// The total and the balance as the window shows them.
QString PaymentAmountText(Currency amount);

} // namespace talvo::pos
