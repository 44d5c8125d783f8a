/*
 * Builds the fixed-width pieces of a declaration record: texts filled with blanks, numbers filled
 * with zeros, and an amount split into a digits field and a separate sign field.
 */
#include "tax/kvLDGModelFile.h"

#include <QStringList>

#include "framework/util/fwUtilsNumbers.h"
#include "framework/util/fwUtilsTexts.h"

namespace talvo::modelfile {

QString Text(const QString &value, int width)
{
    return value.left(width).leftJustified(width, QLatin1Char(' '));
}

QString Name(const QString &value, int width)
{
    return Text(NormalizeTaxText(value), width);
}

QString Number(qint64 value, int width)
{
    return ZeroPadInt(width, value);
}

QString NumberOfText(const QString &text, int width)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return Number(ok ? value : 0, width);
}

QString Amount(const Currency &value, int width)
{
    // Raw amounts carry four decimals, so 12.345 is 123450 and comes out as 1235 cents. The sign
    // is dropped here and written through Sign.
    const std::int64_t raw = value.raw() < 0 ? -value.raw() : value.raw();
    // Half a cent and more rounds up.
    return Number(qint64((raw + 50) / 100), width);
}

QString Sign(const Currency &value)
{
    return value < Currency() ? QStringLiteral("N") : QStringLiteral(" ");
}

QString Blanks(int width)
{
    return QString(width, QLatin1Char(' '));
}

QString FileGeneratedText()
{
    return QStringLiteral("Fichero Generado Correctamente.\n\nPara proceder a realizar la  presentación de esta "
                          "declaración deberá de importar el fichero que ahora ha generado a la aplicación de la "
                          "Agencia Tributaria para la presentación de declaraciones Informativas.");
}

void AddToList(QString &list, const QString &value)
{
    // Whole entries are compared, so 34 is still added to a list that holds 347. An empty list
    // splits into one empty entry, so an empty value is not added.
    if (list.split(QLatin1Char('|')).contains(value))
        return;
    list += QLatin1Char('|') + value;
}

} // namespace talvo::modelfile
