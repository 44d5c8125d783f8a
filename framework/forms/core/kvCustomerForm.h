#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace talvo {

// The kinds of customer forms, in the order the customer-form definition
// window offers them.
const QStringList &CustomerFormKinds();

// The description of a customer form, kept as form text in the `Object`
// column of its customer module: what kind of window it opens and over which
// table.
class TkvCustomerForm : public QObject {
    Q_OBJECT
    Q_PROPERTY(TkvCustomerFormType FormType MEMBER FormType)
    Q_PROPERTY(QString TableName MEMBER TableName)
    Q_PROPERTY(QString MasterTableName MEMBER MasterTableName)
    Q_PROPERTY(QString CaptionFields MEMBER CaptionFields)
public:
    // In the order of CustomerFormKinds().
    enum TkvCustomerFormType { ftGrid, ftCard, ftLookUp };
    Q_ENUM(TkvCustomerFormType)

    explicit TkvCustomerForm(QObject *parent = nullptr);

    TkvCustomerFormType FormType = ftGrid;
    QString TableName;
    QString MasterTableName;
    QString CaptionFields;

    // The description as form text, and back; a text that cannot be read
    // raises FormTextError and leaves the description as it was.
    QString ToText() const;
    void FromText(const QString &text);
};

} // namespace talvo
