#include "framework/data/fwSecretColumn.h"

#include <mutex>
#include <utility>

#include "framework/util/SecretBox.h"
#include "framework/util/fwException.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

std::mutex &secretKeysMutex()
{
    static std::mutex mutex;
    return mutex;
}

TfwSecretColumnKeys &installedSecretKeys()
{
    static TfwSecretColumnKeys keys;
    return keys;
}

QList<QByteArray> secretKeys()
{
    TfwSecretColumnKeys keys;
    {
        std::lock_guard lock(secretKeysMutex());
        keys = installedSecretKeys();
    }
    return keys ? keys() : QList<QByteArray>();
}

// The typing rule of a secret column; it also marks the column as secret and
// keeps the place its seal is bound to.
struct SecretColumnSetter {
    QByteArray place;
    void operator()(dataset::Field &field, const QString &text) const { SetSecretColumnText(field, text); }
};

const SecretColumnSetter *secretSetterOf(const dataset::Field &field)
{
    return field.OnSetText.target<SecretColumnSetter>();
}

} // namespace

TfwSecretColumnKeys SetSecretColumnKeys(TfwSecretColumnKeys keys)
{
    std::lock_guard lock(secretKeysMutex());
    std::swap(installedSecretKeys(), keys);
    return keys;
}

void MakeSecretColumn(dataset::Field &field, const QString &tableName)
{
    field.OnSetText = SecretColumnSetter {(tableName + u'.' + field.FieldName()).toUtf8()};
    field.OnGetText = [](dataset::Field &f, QString &text, bool displayText) {
        if (f.IsNull() || f.AsString().isEmpty())
            text.clear();
        else
            text = displayText ? QString::fromLatin1(SecretColumnMask) : SecretColumnText(f);
    };
}

bool IsSecretColumn(const dataset::Field *field)
{
    return field && secretSetterOf(*field);
}

bool OfferedToListings(const dataset::Field *field)
{
    return field && field->Visible() && !field->IsCalculated() && !IsSecretColumn(field);
}

QString SecretColumnText(const dataset::Field &field)
{
    const QString stored = field.AsString();
    const SecretColumnSetter *setter = secretSetterOf(field);
    if (stored.isEmpty() || !setter || !IsSealedSecret(stored))
        return stored;
    for (const QByteArray &key : secretKeys()) {
        if (const std::optional<QByteArray> plain = OpenSecret(stored, key, setter->place))
            return QString::fromUtf8(*plain);
    }
    return QString();
}

void SetSecretColumnText(dataset::Field &field, const QString &plain)
{
    if (plain.trimmed().isEmpty()) {
        field.setValue(QVariant());
        return;
    }
    const SecretColumnSetter *setter = secretSetterOf(field);
    const QList<QByteArray> keys = secretKeys();
    if (!setter || keys.isEmpty() || keys.first().size() != SecretKeySize)
        throw EfwException(field.DisplayLabel()
            + QStringLiteral(": no hay clave para guardarlo cifrado. El administrador debe configurar la clave de "
                             "secretos de la instalación."));
    field.setAsString(SealSecret(plain.toUtf8(), keys.first(), setter->place));
}

} // namespace talvo
