/*
 * Splits an ADO connection string into key and value pairs, changes the password values and joins
 * the pairs again. Sealing, opening, masking and unmasking share that path, and each hands back
 * the caller's own text when no password changed, so blanks, quotes and empty parts are normalised
 * only in a string that had to be rewritten. A prefix tells a sealed password from a clear one,
 * which makes sealing twice harmless. No state is kept between calls.
 */
#include "shell/core/WarehouseConnectionString.h"

#include <QByteArray>

#include "framework/util/SecretBox.h"
#include "shell/core/SharedSecretKey.h"

namespace talvo {

namespace {

const QString sealedPrefix = QStringLiteral("enc1:");

// A quoted value from `i` (at the quote) up to its closing quote; a doubled
// quote inside stands for one.
QString quotedValue(const QString &text, qsizetype &i)
{
    // The opening quote decides which character closes the value; the other kind is ordinary text
    // inside it.
    const QChar quote = text[i++];
    QString value;
    while (i < text.size()) {
        if (text[i] == quote) {
            // 'it''s' reads as it's. The bound check keeps the look ahead inside the text when the
            // quote is its last character.
            if (i + 1 < text.size() && text[i + 1] == quote) {
                value += quote;
                i += 2;
                continue;
            }
            ++i;
            break;
        }
        value += text[i++];
    }
    return value;
}

} // namespace

// For Server=a;;PWD="x;y" the result is (Server, a) and (PWD, x;y): the empty part is skipped, and
// the ";" inside the quotes does not end the value.
std::vector<std::pair<QString, QString>> AdoConnectionStringParts(const QString &text)
{
    std::vector<std::pair<QString, QString>> parts;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype eq = text.indexOf(u'=', i);
        const qsizetype semi = text.indexOf(u';', i);
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            // A part without a value ("a;;b" or a stray word) says nothing.
            i = semi < 0 ? n : semi + 1;
            continue;
        }
        const QString key = text.mid(i, eq - i).trimmed();
        i = eq + 1;
        while (i < n && text[i].isSpace())
            ++i;
        QString value;
        if (i < n && (text[i] == u'"' || text[i] == u'\'')) {
            value = quotedValue(text, i);
            // Whatever stands between the closing quote and the next ";" is dropped.
            const qsizetype next = text.indexOf(u';', i);
            i = next < 0 ? n : next + 1;
        } else {
            const qsizetype next = text.indexOf(u';', i);
            // Only the first "=" splits a part, so a=b=c gives the value b=c.
            value = text.mid(i, (next < 0 ? n : next) - i).trimmed();
            i = next < 0 ? n : next + 1;
        }
        if (!key.isEmpty())
            parts.emplace_back(key, value);
    }
    return parts;
}

QString AdoConnectionStringOf(const std::vector<std::pair<QString, QString>> &parts)
{
    QStringList out;
    for (const auto &[key, value] : parts) {
        // These are the values AdoConnectionStringParts would otherwise cut short, take for quoted
        // or trim.
        const bool quote = value.contains(u';') || value.contains(u'"') || value.contains(u'\'')
            || (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()));
        if (!quote) {
            out << key + u'=' + value;
        } else if (!value.contains(u'"')) {
            out << key + QStringLiteral("=\"") + value + u'"';
        } else {
            // With a double quote inside, single quotes go around and inner ones are doubled:
            // a"b'c becomes 'a"b''c', which quotedValue reads back unchanged.
            QString doubled = value;
            doubled.replace(u'\'', QStringLiteral("''"));
            out << key + QStringLiteral("='") + doubled + u'\'';
        }
    }
    return out.join(u';');
}

bool IsAdoPasswordKey(const QString &key)
{
    return key.compare(u"Password", Qt::CaseInsensitive) == 0 || key.compare(u"PWD", Qt::CaseInsensitive) == 0;
}

bool HasClearWarehousePassword(const QString &text)
{
    for (const auto &[k, value] : AdoConnectionStringParts(text))
        if (IsAdoPasswordKey(k) && !value.isEmpty() && !value.startsWith(sealedPrefix))
            return true;
    return false;
}

QString SealWarehousePassword(const QString &text, const QByteArray &key)
{
    auto parts = AdoConnectionStringParts(text);
    bool changed = false;
    for (auto &[k, value] : parts) {
        if (!IsAdoPasswordKey(k) || value.isEmpty() || value.startsWith(sealedPrefix))
            continue;
        // The parameter name given here must be the one OpenWarehousePassword passes, or the value
        // no longer opens.
        value = SealSecret(value.toUtf8(), key, QByteArray(WarehouseConnectionStringName));
        changed = true;
    }
    return changed ? AdoConnectionStringOf(parts) : text;
}

TStoredWarehouseString StoreWarehouseConnectionString(const QString &text)
{
    // Tested first, so that a string with nothing to seal does not ask for a key, which might make
    // one.
    if (!HasClearWarehousePassword(text))
        return {.text = text, .notice = QString()};
    const QString secrets = QStringLiteral("la contraseña de la base de datos del almacén automático");
    const TSealingKey sealing = SharedSecretKeyToSeal(nullptr, secrets);
    TStoredWarehouseString stored {.text = SealWarehousePassword(text, sealing.key), .notice = QString()};
    if (!sealing.madeIn.isEmpty())
        stored.notice = SharedSecretKeyMadeNotice(sealing.madeIn, secrets);
    return stored;
}

QString OpenWarehousePassword(const QString &text, const QList<QByteArray> &keys)
{
    auto parts = AdoConnectionStringParts(text);
    bool changed = false;
    for (auto &[k, value] : parts) {
        if (!IsAdoPasswordKey(k) || !value.startsWith(sealedPrefix))
            continue;
        // Stays empty when no key fits, so the sealed text itself is not handed on as a password.
        QString plain;
        for (const QByteArray &key : keys) {
            if (const std::optional<QByteArray> opened
                = OpenSecret(value, key, QByteArray(WarehouseConnectionStringName))) {
                plain = QString::fromUtf8(*opened);
                break;
            }
        }
        value = plain;
        changed = true;
    }
    return changed ? AdoConnectionStringOf(parts) : text;
}

QString MaskWarehousePassword(const QString &text)
{
    auto parts = AdoConnectionStringParts(text);
    bool changed = false;
    for (auto &[k, value] : parts) {
        if (!IsAdoPasswordKey(k) || value.isEmpty())
            continue;
        value = QString::fromLatin1(MaskedPassword);
        changed = true;
    }
    return changed ? AdoConnectionStringOf(parts) : text;
}

QString UnmaskWarehousePassword(const QString &edited, const QString &stored)
{
    auto parts = AdoConnectionStringParts(edited);
    bool changed = false;
    QString storedPassword;
    // If the stored string has several password parts, the last one counts.
    for (const auto &[k, value] : AdoConnectionStringParts(stored))
        if (IsAdoPasswordKey(k))
            storedPassword = value;
    for (auto &[k, value] : parts) {
        // Only the exact mask is replaced: a newly typed password, or one the user emptied, stays
        // as edited.
        if (!IsAdoPasswordKey(k) || value != QLatin1String(MaskedPassword))
            continue;
        value = storedPassword;
        changed = true;
    }
    return changed ? AdoConnectionStringOf(parts) : edited;
}

} // namespace talvo
