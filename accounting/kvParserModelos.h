#pragma once

#include <QString>

#include <functional>

#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"
#include "shell/core/AccountCodes.h"

// The formula language of model entries: amounts such as "FraTotalBases *
// 0.21" evaluated against the entry, the account and the invoice just
// registered. TfwMathParser reports errors in Spanish with their position;
// TModeloParser adds the named variables.
namespace talvo {

// Error codes of the evaluator (0: none).
enum TfwParseError {
    peNone = 0,
    peStackOverflow = 1,
    peBadRange = 2,
    peExpression = 3,
    peOperator = 4,
    peOpenParen = 5,
    peCloseParen = 6,
    peNumber = 7,
    peUndefined = 8, // division by zero
};

// One name offered to formula writers: functions have one argument,
// variables none.
struct TfwMathParserVar {
    const char *Name = nullptr;
    const char *Description = nullptr;
    int Args = 0;
};

struct TfwMathParserVarGroup {
    const char *Caption = nullptr;
    const TfwMathParserVar *Vars = nullptr;
    int Count = 0;
};

// The five groups in the order the expression editor lists them.
const TfwMathParserVarGroup *MathParserVarGroups(int *count);

class TfwMathParser {
public:
    TfwMathParser();
    virtual ~TfwMathParser();
    TfwMathParser(const TfwMathParser &) = delete;
    TfwMathParser &operator=(const TfwMathParser &) = delete;

    QString ParseString;
    // An error is shown through `Ask` (the window's; none: nobody sees it)
    // unless ShowErrors is off.
    bool ShowErrors = true;
    TfwAsk Ask;
    bool CheckOnly = false;
    // A "+" before a value is read as its sign, as a "-" always is (model
    // entries refuse it; the statement formulas' arithmetic accepts it).
    bool AcceptUnaryPlus = false;
    // Called after the error text has been built and shown.
    std::function<void(TfwMathParser *sender, int code)> OnError;

    // True for a blank formula (nothing evaluated) or a computed value;
    // false when the formula fails (an error code reported, or a value
    // outside the language's limits, which reports nothing). Never throws
    // for a bad formula.
    bool Evaluate();

    long double ParseValue = 0; // 0 after a failure
    bool ParseError = false;
    int ErrorCode = peNone; // 0 also for a value outside the limits
    int Position = 0; // 1-based position reached when the error was found
    QString ErrorText;

    static QString ErrorMessage(int code);

protected:
    // A name that is neither a function nor MOD; false when it is unknown.
    virtual bool GetVariable(const QString &name, long double &value);

private:
    void reportError(int code);
};

class TModeloParser : public TfwMathParser {
public:
    void Clear();

    TImportesFactura Factura = {};
    Currency CtaDebe;
    Currency CtaHaber;
    Currency AstDebe;
    Currency AstHaber;
    QString Signo; // "D" or "H": the side the formula is for

protected:
    bool GetVariable(const QString &name, long double &value) override;
};

// The expression editor's insertion of a name or operator at the caret:
// blanks around it, at most 500 characters of the text after the caret
// kept; `caret` moves right after the inserted text.
QString InsertIntoExpression(const QString &text, int &caret, const QString &inserted);

// The editor's check of a formula with every variable 0 (errors shown
// through the window's `ask`); on failure `errorCaret` is the error position
// minus one.
bool CheckExpression(const QString &formula, int &errorCaret, const TfwAsk &ask);

} // namespace talvo
