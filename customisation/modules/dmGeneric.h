#pragma once

#include <QString>

#include "framework/data/fwDataComponent.h"

// The data component of a table known only from its rows in
// _CustomerDCFields: the customer forms work on any table through it.
namespace talvo {

// A name that may stand as an identifier in a statement: letters, digits
// and "_" only, and not empty.
bool IsPlainIdentifier(const QString &name);

// What the field rows of a table say of it: per company when its first row
// (by position) is "Empresa", the key the rows marked as primary key, in
// position order, joined by ";" (that first "Empresa" row left out).
struct TGenericTableShape {
    bool perCompany = false;
    QString keyFields;
};
// Reads the table's field rows on the connection. A table or field name
// that is no plain identifier stops with an EStop before the table itself
// is ever named in a statement.
TGenericTableShape ReadGenericTableShape(TfwConnection *connection, const QString &tableName);

class TdcGeneric : public TfwDataComponent {
    Q_OBJECT
public:
    // The component over the table; its data set is named `dataSetName`, or
    // like the table when that is empty. Without key rows the framework's
    // "Param.PrimaryKeyFields can't be null" stops the creation.
    static TdcGeneric *Create(QObject *owner, const QString &tableName, TfwConnection *connection,
        const TfwContext &context, const QString &dataSetName = QString());

    // The key's fields one by one.
    QStringList KeyFieldNames() const;

protected:
    explicit TdcGeneric(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    void GetParams(TfwDCParams &params) override;
    // Only a single-field key moves (first, prior, next, last by key).
    bool NavigateRecord(int direction) override;

private:
    QString m_table;
    TGenericTableShape m_shape;
};

// The simple search of the generic lookup over the component's fields
// ("Empresa" left out): every string field LIKE "%" + the trimmed text with
// blanks as "%" + "%", and every whole-number field "=" the text as typed
// when that consists of digits only; joined by " OR ". Empty for an empty
// text. Typed text reaches the condition only as a literal.
QString GenericSimpleSearchCondition(const TdcGeneric &component, const QString &searchText);

} // namespace talvo
