/*
 * Builds a data component for a table whose structure is known only from its rows in
 * _CustomerDCFields. Create reads those rows into a shape first, and the framework then picks up
 * table name, key and company flag through GetParams. Names are spliced into SQL as they are, so
 * they have to pass IsPlainIdentifier beforehand. The search condition is built from the fields of
 * the finished component.
 */
#include "customisation/modules/dmGeneric.h"

#include <memory>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwFindRules.h"
#include "masterdata/MasterNavigation.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/sql/SqlLiteral.h"

namespace talvo {

bool IsPlainIdentifier(const QString &name)
{
    // Without this check an empty name would pass, as the loop would find nothing to refuse.
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        // Only ASCII ranges count, so "Pedido_1" passes while "Año" and "dbo.Pedido" do not.
        const bool plain = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_';
        if (!plain)
            return false;
    }
    return true;
}

TGenericTableShape ReadGenericTableShape(TfwConnection *connection, const QString &tableName)
{
    if (!IsPlainIdentifier(tableName))
        throw EStop(QStringLiteral("El nombre de tabla \"%1\" no es válido: sólo puede tener letras, números y \"_\".")
                        .arg(tableName));
    TGenericTableShape shape;
    TfwQuery q;
    q.SetDBConnection(connection);
    q.SetCursorType(1);
    q.SetSQLText(QStringLiteral("SELECT FieldName, PrimaryKey FROM _CustomerDCFields WHERE TableName = ")
        + sql::quotedString(tableName) + QStringLiteral(" ORDER BY Pos"));
    q.Open();
    QStringList keys;
    bool first = true;
    for (; !q.Eof(); q.Next()) {
        const QString name = q.FieldByName(QStringLiteral("FieldName"))->AsString();
        // Every row is checked, not just the key ones, so one bad field name stops the whole
        // table.
        if (!IsPlainIdentifier(name))
            throw EStop(QStringLiteral("El campo \"%1\" de la tabla \"%2\" no tiene un nombre válido: sólo puede "
                                       "tener letras, números y \"_\".")
                            .arg(name, tableName));
        // Rows Empresa, Codigo (key), Nombre and Linea (key) give perCompany true and the key
        // "Codigo;Linea". An Empresa row in any later position is treated like an ordinary field.
        if (first && name.compare(QStringLiteral("Empresa"), Qt::CaseInsensitive) == 0) {
            shape.perCompany = true;
        } else if (q.FieldByName(QStringLiteral("PrimaryKey"))->AsInteger() == 1) {
            keys << name;
        }
        first = false;
    }
    q.Close();
    shape.keyFields = keys.join(u';');
    return shape;
}

TdcGeneric *TdcGeneric::Create(QObject *owner, const QString &tableName, TfwConnection *connection,
    const TfwContext &context, const QString &dataSetName)
{
    // The unique_ptr deletes the half-built component if reading the shape or Construct throws;
    // release gives it up only once all has succeeded.
    std::unique_ptr<TdcGeneric> dc(new TdcGeneric(owner));
    dc->SetContext(context);
    dc->m_table = tableName;
    // Table and shape must be in place before Construct, because GetParams takes its values from
    // them.
    dc->m_shape = ReadGenericTableShape(connection, tableName);
    dc->Construct(dataSetName.isEmpty() ? tableName : dataSetName, connection);
    return dc.release();
}

void TdcGeneric::GetParams(TfwDCParams &params)
{
    params.TableName = m_table;
    params.PrimaryKeyFields = m_shape.keyFields;
    params.PerCompany = m_shape.perCompany;
    Caption = m_table;
}

QStringList TdcGeneric::KeyFieldNames() const
{
    // Skipping empty parts makes an empty key an empty list instead of a list with one empty name.
    return GetPrimaryKeyFields().split(u';', Qt::SkipEmptyParts);
}

bool TdcGeneric::NavigateRecord(int direction)
{
    // With a key of several fields this returns false without trying to move.
    return GetKeyFieldList().size() == 1 && NavigateInKeyOrder(*this, direction);
}

namespace {

bool isStringField(dataset::FieldType type)
{
    return type == dataset::FieldType::String;
}

bool isWholeNumberField(dataset::FieldType type)
{
    using dataset::FieldType;
    return type == FieldType::Smallint || type == FieldType::Integer || type == FieldType::Word
        || type == FieldType::Largeint;
}

} // namespace

QString GenericSimpleSearchCondition(const TdcGeneric &component, const QString &searchText)
{
    const QString text = searchText.trimmed();
    if (text.isEmpty())
        return QString();
    // Inner blanks become wildcards, so "juan perez" searches for '%juan%perez%' and also finds
    // words in between.
    const QString pattern = sql::quotedString(u'%' + QString(text).replace(u' ', u'%') + u'%');
    // A number as typed: a blank before or after it compares no number field.
    const bool number = DigitsOnly(searchText);
    QStringList conditions;
    const QString table = component.TableName();
    for (dataset::Field *f : component.DataSet()->Fields()) {
        // Calculated fields have no column in the table, so naming one would make the statement
        // fail.
        if (f->IsCalculated() || f->FieldName().compare(QStringLiteral("Empresa"), Qt::CaseInsensitive) == 0)
            continue;
        const QString column = table + u'.' + f->FieldName();
        if (isStringField(f->DataType()))
            conditions << column + QStringLiteral(" LIKE ") + pattern;
        else if (number && isWholeNumberField(f->DataType()))
            conditions << column + QStringLiteral(" = ") + searchText;
    }
    // For "12" on a table T with a string Nombre and an integer Codigo this gives T.Nombre LIKE
    // '%12%' OR T.Codigo = 12. There are no outer parentheses, so a caller adding an AND has to
    // supply them. If no field qualifies, the result is empty, just as for an empty text.
    return conditions.join(QStringLiteral(" OR "));
}

} // namespace talvo
