/*
 * Gathers helpers for a tax exchange run: a temporary file that carries a dataset as XML,
 * timestamps that advance between runs, and the building of counterpart fields and result texts.
 * Two classes tie cleanup to scope, one deleting its file and the other enabling a dataset's
 * controls again. The free functions keep nothing between calls.
 */
#include "tax/SIIRunSupport.h"

#include <QFile>

#include "platform/core/MessageError.h"
#include "platform/dataset/client/ClientDataSet.h"
#include "tax/SIIFiles.h"
#include "tax/dmLDGSII.h"
#include "taxlib/exchange/dmSII.h"

namespace talvo {

TSIIExchangeFile::TSIIExchangeFile()
    : m_fileName(NewSIITempFileName())
{
}

TSIIExchangeFile::~TSIIExchangeFile()
{
    QFile::remove(m_fileName);
}

void TSIIExchangeFile::Save(dataset::ClientDataSet &set) const
{
    const QByteArray xml = set.SaveToXml();
    // Written in place: a replacing save would lose the file's 0600 mode.
    QFile f(m_fileName);
    // The flush brings out errors in data still buffered, which would otherwise appear only after
    // the check.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(xml) != xml.size() || !f.flush())
        throw MessageError(QStringLiteral("No se puede escribir el fichero %1: %2").arg(m_fileName, f.errorString()));
}

void TSIIExchangeFile::Load(dataset::ClientDataSet &set) const
{
    set.LoadFromFile(m_fileName);
}

QDateTime NextSIIRunTimestamp(const QDateTime &previous, const QDateTime &now)
{
    if (!previous.isValid())
        return now;
    // Times are compared as whole seconds, halves rounded up. With 10.6 before and 11.2 now, both
    // round to 11, so the result is 11.6, which rounds to 12.
    const auto rounded = [](const QDateTime &t) { return (t.toMSecsSinceEpoch() + 500) / 1000; };
    if (rounded(now) > rounded(previous))
        return now;
    return previous.addSecs(1);
}

void WriteSIICounterpart(TdmSII &set, int tipoNIF, const QString &nif, const QString &siiCountry)
{
    const auto text
        = [&set](const char *name, const QString &value) { set.FieldByName(QLatin1String(name))->setAsString(value); };
    const QString id = nif.trimmed();
    // Must come before the general case, which would also accept type 7 but write a blank country.
    if (tipoNIF == 7 && siiCountry.isEmpty()) {
        text("ContraPartePais", QStringLiteral("ES"));
        text("ContraParteTipoID", QStringLiteral("07"));
        text("ContraParteOtroID", id);
    } else if (tipoNIF > 1 || !siiCountry.isEmpty()) {
        text("ContraPartePais", siiCountry);
        text("ContraParteTipoID", TipoNIFToSIITipoID(tipoNIF));
        text("ContraParteOtroID", id);
    } else {
        text("ContraParteNIF", id);
    }
}

QString SIIAnswerText(int code, const QString &description, const QString &error, const QString &csv, bool &failed)
{
    // A text alone marks failure: code 0 with a non-empty error still fails.
    failed = code != 0 || !description.isEmpty() || !error.isEmpty();
    if (failed)
        return QStringLiteral("Error: ") + QString::number(code) + QStringLiteral(". ") + description + u' ' + error;
    return QStringLiteral("Coreccto. CSV: ") + csv;
}

Currency SIIAmount(const dataset::Field *field)
{
    return field->AsCurrency();
}

QString SIIErrorText(const std::exception &e)
{
    if (const auto *m = dynamic_cast<const MessageError *>(&e))
        return m->message();
    return QString::fromUtf8(e.what());
}

QString WithoutSecret(const QString &text, const QString &secret)
{
    // An empty secret is contained in any text, and replacing it would scatter masks through the
    // message.
    if (secret.isEmpty() || !text.contains(secret))
        return text;
    QString masked = text;
    masked.replace(secret, QStringLiteral("********"));
    return masked;
}

TSIIControlsGuard::TSIIControlsGuard(dataset::DataSet *set)
    : m_set(set)
{
    // A null dataset is allowed; both ends of the guard then do nothing.
    if (m_set)
        m_set->DisableControls();
}

TSIIControlsGuard::~TSIIControlsGuard()
{
    if (m_set)
        m_set->EnableControls();
}

void TakeSIIColumnLooks(dataset::DataSet &list, const dataset::DataSet &source, const QStringList &names)
{
    for (const QString &name : names) {
        dataset::Field *to = list.FindField(name);
        const dataset::Field *from = source.FindField(name);
        if (!to || !from)
            continue;
        to->setDisplayLabel(from->DisplayLabel());
        // A source without a format leaves the list's own in place, though the label is copied
        // regardless.
        if (!from->DisplayFormat().isEmpty())
            to->setDisplayFormat(from->DisplayFormat());
    }
}

} // namespace talvo
