#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace talvo::pagereport {

// One typed value of a format expression.
struct TEvResult {
    enum Kind { Integer, Float, String, Boolean, Error };
    Kind kind = String;
    qint64 intValue = 0;
    double floatValue = 0;
    QString text; // a string's value, or an error's message
    bool boolValue = false;

    static TEvResult FromInt(qint64 v);
    static TEvResult FromFloat(double v);
    static TEvResult FromString(const QString &s);
    static TEvResult FromBool(bool b);
    static TEvResult MakeError(const QString &message = QStringLiteral("Error"));
    // A data value as the expression sees it (integers, floats, Booleans,
    // anything else as its text; a null value is an empty string).
    static TEvResult FromVariant(const QVariant &v);

    bool IsNumber() const { return kind == Integer || kind == Float; }
    double AsFloat() const;
    // The value as the elements print it without a mask: numbers in the
    // general format of the program's settings, without thousands separators.
    QString AsText() const;
};

using TEvArgs = QList<TEvResult>;
using TEvFunctionBody = std::function<TEvResult(const TEvArgs &args)>;

// A function the expressions may call; the description is "syntax|help".
struct TEvFunctionEntry {
    QString name;
    QString description;
    QString argumentCode;
    QString vendor;
    TEvFunctionBody body;
};

// The process-wide function library: the built-ins plus whatever the program
// registers at start. Names are matched without regard to case.
class TEvFunctionLibrary {
public:
    static TEvFunctionLibrary &Global();
    // Adds or replaces a function.
    void Register(const TEvFunctionEntry &entry);
    const TEvFunctionEntry *Find(const QString &name) const;
    QList<TEvFunctionEntry> Entries() const { return m_entries; }

private:
    QList<TEvFunctionEntry> m_entries;
};

// What names resolve to while an expression runs: data fields ("DataSet.Field"
// or a bare field of the report's main data set), the report's variables and
// the global environment (values, never expression source).
class TEvContext {
public:
    virtual ~TEvContext() = default;
    virtual std::optional<QVariant> FieldValue(const QString &dataSet, const QString &field) const = 0;
    virtual std::optional<TEvResult> Variable(const QString &name) const = 0;
};

// The global environment of every expression: names the program sets at start
// (the company's values), resolved when no field or variable has that name.
using TEvGlobalResolver = std::function<std::optional<QString>(const QString &name)>;
void SetEvGlobalResolver(TEvGlobalResolver resolver);
std::optional<QString> EvGlobalValue(const QString &name);

struct TEvNode;

// A compiled expression. Aggregates (SUM, COUNT, MAX, MIN, AVERAGE) keep their
// totals in the expression: `Aggregate` adds the current record, `Reset`
// starts over.
class TEvExpression {
public:
    TEvExpression();
    ~TEvExpression();
    TEvExpression(const TEvExpression &) = delete;
    TEvExpression &operator=(const TEvExpression &) = delete;

    // Compiles; a syntax error leaves an expression whose value is that error.
    void Prepare(const QString &source);
    QString Source() const { return m_source; }
    bool IsAggregate() const { return m_aggregate; }
    TEvResult Value(const TEvContext &context) const;
    void Aggregate(const TEvContext &context);
    void Reset();

private:
    QString m_source;
    std::unique_ptr<TEvNode> m_root;
    QString m_syntaxError;
    bool m_aggregate = false;
};

// Evaluates a one-off expression (no aggregates kept).
TEvResult Evaluate(const QString &source, const TEvContext &context);

} // namespace talvo::pagereport
