/*
 * Builds the rows of a change-history window from the audit log. AuditHistoryKey turns a record's
 * key values, such as those CurrentKeyValues takes from a component, into the stored key text and
 * a caption; LoadAuditHistory searches the log with that key and copies the matches into the
 * in-memory table whose columns CreateFields defines. The current day is a parameter of the load,
 * and AuditHistoryToday can supply it from the system or from a process-wide override.
 */
#include "shell/admin/AuditHistory.h"

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFields.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

void TdcAuditoriaDataComponent::CreateFields()
{
    AddLargeintField(QStringLiteral("Id"))->setVisible(false);
    dataset::Field *company = AddSmallintField(QStringLiteral("Company"));
    company->setDisplayLabel(QStringLiteral("Empresa"));
    company->setVisible(false);
    auto text = [this](const char *name, int size, const char *label, int width) {
        dataset::Field *f = AddStringField(QLatin1String(name), size);
        f->setDisplayLabel(QString::fromUtf8(label));
        f->setDisplayWidth(width);
        return f;
    };
    text("Periode", 20, "Cuando", 12);
    dataset::Field *date = AddDateTimeField(QStringLiteral("Date"));
    date->setDisplayLabel(QStringLiteral("Fecha"));
    date->setDisplayWidth(25);
    date->setDisplayFormat(QStringLiteral("ddd dd-mm-yy   hh:mm"));
    text("KeyId", 100, "Clave", 12);
    dataset::Field *action = AddSmallintField(QStringLiteral("Action"));
    action->setDisplayLabel(QStringLiteral("Acción"));
    // The texts stand in the order of the action codes, insert 0 to delete 2, so reordering them
    // would mislabel entries. A field without enum support is left showing the number.
    if (auto *enumField = dynamic_cast<TfwEnumCapable *>(action))
        enumField->SetEnumText(
            MakeEnumText({QStringLiteral("Insertar"), QStringLiteral("Modificar"), QStringLiteral("Borrar")}));
    text("Comment", 250, "Detalles", 30);
    text("UserName", 50, "Nombre Usuario", 20);
    text("User", 25, "Usuario", 12);
    text("Device", 50, "Dispositivo", 12);
}

QString AuditPeriodText(const QDate &entryDay, const QDate &today)
{
    const qint64 days = entryDay.daysTo(today);
    if (days == 0)
        return QStringLiteral("Hoy");
    if (days == 1)
        return QStringLiteral("Ayer");
    return QString::number(days) + QStringLiteral(" dias");
}

// With values 1, A, 10, 3 and `recordSet` set, the key text is 1;A;10 and the caption ends in 1 -
// A - 10; otherwise all four values are joined. The flag returned is `partial`, not the argument,
// because LoadAuditHistory picks = or LIKE from it.
TAuditHistoryKey AuditHistoryKey(const QStringList &keyValues, const QString &tableCaption, bool recordSet)
{
    // A record set is every row sharing all key values but the last; a
    // single key value is taken whole, so it names one record.
    const bool partial = recordSet && keyValues.size() > 1;
    const QStringList values = partial ? keyValues.mid(0, keyValues.size() - 1) : keyValues;
    return {values.join(u';'),
        QStringLiteral("Auditoria cambios - ") + tableCaption + QStringLiteral(": ")
            + values.join(QStringLiteral(" - ")),
        partial};
}

// 50%_a! becomes 50!%!_a!!. The escape sign needs escaping too, or a ! in a code would be read as
// escaping the character after it. A [ opens a character set in Transact-SQL patterns.
QString EscapeLikeText(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (c == u'!' || c == u'%' || c == u'_' || c == u'[')
            out += u'!';
        out += c;
    }
    return out;
}

// A composite key arrives as a list and a single one as a bare value; an invalid value gives an
// empty list.
QStringList CurrentKeyValues(TfwDataComponent *component)
{
    const QVariant values = component->GetPKValues();
    QStringList out;
    if (values.typeId() == QMetaType::QVariantList) {
        for (const QVariant &v : values.toList())
            out << v.toString();
    } else if (values.isValid()) {
        out << values.toString();
    }
    return out;
}

void LoadAuditHistory(TdcAuditoriaDataComponent *rows, TfwConnection *connection, const QString &tableName, int company,
    const TAuditHistoryKey &key, const QDate &today)
{
    TfwQuery q;
    q.SetDBConnection(connection);
    // A record set's entries continue its key text with ";": document 1's
    // lines are not document 10's. Keys are parameters: a quote or a wildcard in a code is only text.
    q.SQL() << QStringLiteral(
        "SELECT _Audit.Date, _Audit.KeyId, Usuarios.Login, _Audit.Action, _Audit.Comment, _Audit.Device, "
        "Usuarios.Nombre")
            << QStringLiteral("FROM _Audit LEFT JOIN Usuarios ON (_Audit.UserCode = Usuarios.ID)")
            << (key.recordSet ? QStringLiteral("WHERE _Audit.KeyId LIKE :@KeyId ESCAPE '!'")
                              : QStringLiteral("WHERE _Audit.KeyId = :@KeyId"))
            << QStringLiteral("     AND _Audit.TableName = :@TableName");
    // The marker exists only under this test, and the binding below repeats it; the two must stay
    // in step.
    if (company > 0)
        q.SQL() << QStringLiteral(" and _Audit.Company = :@Company");
    q.SQL() << QStringLiteral("ORDER BY _Audit.Date DESC, _Audit.Id DESC");
    q.ParamByName(QStringLiteral("@KeyId"))
        ->setValue(key.recordSet ? EscapeLikeText(key.keyText) + QStringLiteral(";%") : key.keyText);
    q.ParamByName(QStringLiteral("@TableName"))->setValue(tableName);
    if (company > 0)
        q.ParamByName(QStringLiteral("@Company"))->setValue(company);
    // Opened before the table is touched, so a failing query leaves the rows already shown.
    q.Open();

    dataset::DataSet *table = rows->DataSet();
    if (!table->Active())
        table->Open();
    // Every way out must enable the controls again, hence the catch that does so and rethrows.
    table->DisableControls();
    try {
        static_cast<TfwMemoryDataSet *>(table)->EmptyTable();
        for (q.First(); !q.Eof(); q.Next()) {
            const QDateTime when = q.FieldByName(QStringLiteral("Date"))->AsDateTime();
            const QString stored = q.FieldByName(QStringLiteral("KeyId"))->AsString();
            table->Append();
            table->FieldByName(QStringLiteral("Date"))->setAsDateTime(when);
            table->FieldByName(QStringLiteral("Periode"))->setAsString(AuditPeriodText(when.date(), today));
            // 1;A;10;3 shows as 3. Without a ; the index is -1, so the text starts at 0 and is
            // shown whole.
            table->FieldByName(QStringLiteral("KeyId"))->setAsString(stored.mid(stored.lastIndexOf(u';') + 1));
            table->FieldByName(QStringLiteral("Action"))
                ->setAsInteger(q.FieldByName(QStringLiteral("Action"))->AsInteger());
            table->FieldByName(QStringLiteral("Comment"))
                ->setAsString(q.FieldByName(QStringLiteral("Comment"))->AsString());
            table->FieldByName(QStringLiteral("Device"))
                ->setAsString(q.FieldByName(QStringLiteral("Device"))->AsString().left(50));
            table->FieldByName(QStringLiteral("UserName"))
                ->setAsString(q.FieldByName(QStringLiteral("Nombre"))->AsString());
            table->FieldByName(QStringLiteral("User"))->setAsString(q.FieldByName(QStringLiteral("Login"))->AsString());
            table->Post();
        }
        table->First();
    } catch (...) {
        table->EnableControls();
        throw;
    }
    table->EnableControls();
}

namespace {
QDate &fixedToday()
{
    static QDate day;
    return day;
}
} // namespace

QDate AuditHistoryToday()
{
    return fixedToday().isValid() ? fixedToday() : QDate::currentDate();
}

void SetAuditHistoryToday(const QDate &day)
{
    fixedToday() = day;
}

QString AuditNotActiveText()
{
    return QStringLiteral("No esta activada la auditoria de cambios");
}

} // namespace talvo
