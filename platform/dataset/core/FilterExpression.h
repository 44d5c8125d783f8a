#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace talvo::dataset {

class Field;

// The filter texts of data sets: comparisons (= <> < > <= >=) between field
// names, numbers and quoted texts, "is [not] null", joined with and/or/not
// and parentheses. Field names may be written in square brackets. A text
// literal ending in '*' matches by prefix unless partial compare is off.
class FilterExpression {
public:
    // Throws DatabaseError on a syntax error.
    explicit FilterExpression(const QString &text);
    ~FilterExpression();

    // Resolves field names; throws DatabaseError for an unknown field.
    void bind(const std::function<Field *(const QString &name)> &findField);
    // `valueAt(i)` gives the value of the field bound at index i
    // (Field::Index()).
    bool evaluate(
        const std::function<QVariant(int fieldIndex)> &valueAt, bool caseInsensitive, bool partialCompare = true) const;

    struct Node;

private:
    std::unique_ptr<Node> m_root;
};

} // namespace talvo::dataset
