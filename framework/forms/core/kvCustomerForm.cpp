/*
 * Carries a customer form's description between its properties and form text, relying on the Qt
 * property system for the fields.
 */
#include "framework/forms/core/kvCustomerForm.h"

#include "platform/core/FormText.h"

namespace talvo {

const QStringList &CustomerFormKinds()
{
    // The order must match TkvCustomerFormType.
    static const QStringList kinds {QStringLiteral("Grid"), QStringLiteral("Card"), QStringLiteral("LookUp")};
    return kinds;
}

TkvCustomerForm::TkvCustomerForm(QObject *parent)
    : QObject(parent)
{
    // The static initializer registers the class once, when the first object is constructed.
    static const bool registered = [] {
        FormClassRegistry::registerClass<TkvCustomerForm>();
        return true;
    }();
    Q_UNUSED(registered);
}

QString TkvCustomerForm::ToText() const
{
    return writeFormText(this);
}

void TkvCustomerForm::FromText(const QString &text)
{
    // Reading into a temporary keeps this object untouched if readFormText throws.
    TkvCustomerForm read;
    readFormText(text, &read);
    FormType = read.FormType;
    TableName = read.TableName;
    MasterTableName = read.MasterTableName;
    CaptionFields = read.CaptionFields;
}

} // namespace talvo
