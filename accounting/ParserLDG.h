#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "platform/core/Currency.h"

// The formula language of the lines of user-defined financial statements:
// account balances ("S430", "D570", "(+S4750)"), constants ("#1,5"), the
// four operators and running totals of earlier lines ("TI1", "@TD2").
// TParserLDG reads a formula token by token, asks its owner the value of
// each token, writes the arithmetic text with every value in parentheses
// and has it computed by the model entries' evaluator.
namespace talvo {

class TfwMathParser;

// The kinds of token handed to both events.
enum TTokenLDG : quint8 {
    tkPlus = 0,
    tkMinus = 1,
    tkTimes = 2,
    tkDivide = 3,
    tkBalance = 4, // digits, or "S" and digits
    tkDebit = 5, // "D" and digits
    tkCredit = 6, // "H" and digits
    tkFigureI = 7, // "I" and digits
    tkPositiveBalance = 8, // "(+" [S] digits ")"
    tkPositiveDebit = 9, // "(+D" digits ")"
    tkPositiveCredit = 10, // "(+H" digits ")"
    tkPositiveFigureI = 11, // "(+I" digits ")"
    tkNegativeBalance = 12, // "(-" [S] digits ")"
    tkNegativeDebit = 13, // "(-D" digits ")"
    tkNegativeCredit = 14, // "(-H" digits ")"
    tkNegativeFigureI = 15, // "(-I" digits ")"
    tkConstant = 16, // "#" and a number
    tkEnd = 17,
    tkError = 18, // what the language does not know
    tkTotalRight = 19, // "TD" and 1..24
    tkTotalLeft = 20, // "TI" and 1..24
    tkResetRight = 21, // "@TD" and 1..24
    tkResetLeft = 22, // "@TI" and 1..24
};

// Kinds 4 to 15 name an account by the token's digits.
inline bool IsAccountToken(quint8 kind)
{
    return kind >= tkBalance && kind <= tkNegativeFigureI;
}

class TParserLDG final : public QObject {
    Q_OBJECT
public:
    // Every token read, with an empty message; once more with a message
    // when the evaluator fails.
    using TTokenEvent
        = std::function<void(TParserLDG *sender, quint8 kind, const QString &message, const QString &token)>;
    // The value of a token: the handler sets `value` (it starts at 0).
    using TValueEvent = std::function<void(TParserLDG *sender, quint8 kind, Currency &value, const QString &token)>;

    explicit TParserLDG(QObject *owner = nullptr);
    ~TParserLDG() override;

    QString Formula;
    TTokenEvent OnToken;
    TValueEvent OnValue;

    // Reads and computes Formula. True for a formula read and computed
    // (also for an empty one and on a division by zero, which gives 0);
    // false on a syntax error or any other failure of the evaluator.
    bool Evaluate();

    // 1-based: where reading stopped after a syntax error; one past the
    // end after a complete reading (so also after an evaluator failure).
    quint16 Position() const { return m_position; }
    // The result of the last evaluation; 0 after a failure.
    long double Value() const { return m_value; }
    // The arithmetic text the last evaluation built.
    QString Expression() const { return m_expression; }

private:
    // One token into m_kind and m_token.
    void NextToken();
    void SkipBlanks();
    QString ReadDigits();
    bool ReadNumber();
    bool ReadTotalRef();
    QChar charAt(int position) const;

    std::unique_ptr<TfwMathParser> m_evaluator;
    quint16 m_position = 0;
    long double m_value = 0;
    QString m_expression;
    quint8 m_kind = tkEnd;
    QString m_token;
};

// A currency written as the language's arithmetic text: a point, no
// thousands, no trailing zeros ("12.5", "-3", "0").
QString CurrencyFormulaText(Currency value);

} // namespace talvo
