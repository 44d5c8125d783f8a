/*
 * Builds the text of the model 303 file from the settlement row and writes it to disk.
 * TModel303Writer looks up each amount by field name and gives it a fixed width, so the place of a
 * field depends on all those before it. BuildModel303Text joins header, page 01, page 03 and
 * closing tag in that order. A field added, dropped or resized must be made up for in the blanks,
 * or everything after it shifts.
 */
#include "tax/kvLDG568M3Rules.h"

#include <QDir>
#include <QFile>

#include "framework/data/fwExceptions.h"
#include "framework/util/fwUtilsTexts.h"
#include "platform/core/FormatFloat.h"
#include "tax/kvLDGTotalesFacturas.h"
#include "platform/core/PrivateFile.h"

namespace talvo {

namespace {

// The amount rounded to cents, as a whole number of cents.
qint64 cents(Currency amount)
{
    // raw() counts ten-thousandths, so after rounding the division leaves no remainder: 12.345
    // becomes 12.35, raw 123500, and then 1235.
    return amount.roundHalfAwayFromZero(2).raw() / 100;
}

// The width is a minimum: a longer number is not cut. Amounts arrive here without a sign, as a
// minus would land among the zeros.
QString zeros(qint64 value, int width)
{
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

QString blanks(int width)
{
    return QString(width, QLatin1Char(' '));
}

class TModel303Writer final {
public:
    explicit TModel303Writer(const TLDGLiquidacionIVA &settlement)
        : m_settlement(settlement)
    {
    }

    // Unsigned: cents right-aligned with leading zeros; negatives refused.
    QString u(const char *field, int width = 17) const
    {
        // Rates take the same path with width 5: 21.00 gives 02100. The sign is tested before
        // rounding, so -0.001 stops too.
        const Currency amount = m_settlement.Amount(QLatin1String(field));
        if (amount < Currency())
            RaiseStop(QStringLiteral("No se permiten valores negativos en ") + QLatin1String(field) + QLatin1Char('=')
                + CurrToStr(amount));
        return zeros(cents(amount), width);
    }
    // Signed: "0" or "N" and the absolute cents in 16 digits.
    QString s(const char *field) const { return signedAmount(m_settlement.Amount(QLatin1String(field))); }
    static QString signedAmount(Currency amount)
    {
        // The sign comes from the rounded cents: -12.34 gives N0000000000001234, while -0.004
        // rounds to 0 and gives seventeen zeros. Either way the field is as wide as an unsigned
        // amount.
        const qint64 value = cents(amount);
        return (value < 0 ? QStringLiteral("N") : QStringLiteral("0")) + zeros(value < 0 ? -value : value, 16);
    }
    static QString signedZeros(int count)
    {
        QString out;
        for (int i = 0; i < count; ++i)
            out += signedAmount(Currency());
        return out;
    }

private:
    const TLDGLiquidacionIVA &m_settlement;
};

QString concat(std::initializer_list<QString> parts)
{
    QString out;
    for (const QString &part : parts)
        out += part;
    return out;
}

QString declarantName(const TModel303Declarant &d)
{
    // Both branches lay out the same 60 and 20 columns, surnames and given name or company name
    // and blanks, so the fields that follow keep their place.
    if (d.NaturalPerson)
        return PadRight(60, NormalizeTaxText(d.Surname1) + QLatin1Char(' ') + NormalizeTaxText(d.Surname2))
            + PadRight(20, NormalizeTaxText(d.GivenName));
    const QString name = d.FiscalName.trimmed().isEmpty() ? d.CompanyName : d.FiscalName;
    return PadRight(60, NormalizeTaxText(name)) + blanks(20);
}

} // namespace

QString BuildModel303Text(
    const TLDGLiquidacionIVA &settlement, const TModel303Declarant &declarant, const TModel303Options &options)
{
    const TModel303Writer w(settlement);
    const QString year = zeros(options.Year, 4).right(4);
    // "0A (Anual)" is written by its code.
    const QString period = PadRight(2, options.Period.left(2));
    // Tested on the two-character code: the last month and the last quarter count, 0A does not.
    const bool yearEnd = period == QLatin1String("12") || period == QLatin1String("4T");
    const Currency resultado = settlement.Amount(QStringLiteral("RESULTADO"));
    // A zero result is treated like a positive one: I, or U when a bank is given. A negative one
    // gives C even with a bank, and then the bank fields of page 03 stay blank.
    const QChar kind = resultado < Currency() ? u'C' : options.Bank.trimmed().isEmpty() ? u'I' : u'U';

    QString header = QStringLiteral("<T3030") + year + period + QStringLiteral("0000>") + QStringLiteral("<AUX>")
        + blanks(300) + QStringLiteral("</AUX>");

    const bool cashReceived = settlement.Amount(QStringLiteral("S_BASE_CRITERIO_CAJA_SOPORTADO")) != Currency()
        || settlement.Amount(QStringLiteral("S_CUOTA_CRITERIO_CAJA_SOPORTADO")) != Currency();
    // The last two flags depend on the year end: 4T gives 11 when exempt and 20 when not, while 1T
    // gives 00 whatever Exempt390 says.
    QString page1 = QStringLiteral("<T30301000> ") + kind + PadRight(9, declarant.TaxId) + declarantName(declarant)
        + year + period + QStringLiteral("2") + (options.MonthlyRefund ? u'1' : u'2') + QStringLiteral("32")
        + (declarant.CashBasisRegime ? u'1' : u'2') + (cashReceived ? u'1' : u'2') + QStringLiteral("222") + blanks(9)
        + QStringLiteral("2") + (yearEnd ? (options.Exempt390 ? u'1' : u'2') : u'0')
        + (yearEnd && options.Exempt390 ? u'1' : u'0');
    // Braced lists keep the order of the fields, so the first negative one is reported.
    page1 += concat({
        w.u("R_IVA_BASE_1"),
        w.u("R_IVA_PORC_1", 5),
        w.u("R_IVA_CUOTA_1"),
        w.u("R_IVA_BASE_2"),
        w.u("R_IVA_PORC_2", 5),
        w.u("R_IVA_CUOTA_2"),
        w.u("R_IVA_BASE_3"),
        w.u("R_IVA_PORC_3", 5),
        w.u("R_IVA_CUOTA_3"),
        w.u("R_ADQUISICIONES_INTRA_BASE"),
        w.u("R_ADQUISICIONES_INTRA_CUOTA"),
        w.u("R_SUJETO_PASIVO_BASE"),
        w.u("R_SUJETO_PASIVO_CUOTA"),
        w.s("R_IVA_RECTIFICATIVAS_BASE"),
        w.s("R_IVA_RECTIFICATIVAS_CUOTA"),
        w.u("R_RE_BASE_1"),
        w.u("R_RE_PORC_1", 5),
        w.u("R_RE_CUOTA_1"),
        w.u("R_RE_BASE_2"),
        w.u("R_RE_PORC_2", 5),
        w.u("R_RE_CUOTA_2"),
        w.u("R_RE_BASE_3"),
        w.u("R_RE_PORC_3", 5),
        w.u("R_RE_CUOTA_3"),
        w.s("R_RE_RECTIFICATIVAS_BASE"),
        w.s("R_RE_RECTIFICATIVAS_CUOTA"),
        w.s("R_TOTAL_CUOTA_DEVENGADA"),
        w.u("S_BASE_DEDUCIBLE"),
        w.u("S_CUOTA_DEDUCIBLE"),
        w.u("S_BASE_INVERSION"),
        w.u("S_CUOTA_INVERSION"),
        w.u("S_BASE_IMPORTACION"),
        w.u("S_CUOTA_IMPORTACION"),
        w.u("S_BASE_IMPORTACION_BI"),
        w.u("S_CUOTA_IMPORTACION_BI"),
        w.u("S_BASE_ADQUISICIONES_INTRA"),
        w.u("S_CUOTA_ADQUISICIONES_INTRA"),
        w.u("S_BASE_ADQUISICIONES_INTRA_BI"),
        w.u("S_CUOTA_ADQUISICIONES_INTRA_BI"),
        w.s("S_BASE_RECTIFICATIVAS"),
        w.s("S_CUOTA_RECTIFICATIVAS"),
        w.s("S_CUOTA_REGIMEN_ESPECIAL"),
        TModel303Writer::signedZeros(2),
        w.s("S_TOTAL_A_DEDUCIR"),
        w.s("DIFERENCIA"),
    });
    // The opening part takes 129 characters and the amounts 710; with these 613 blanks and the 12
    // of the tag, page 01 comes to 1464.
    page1 += blanks(613) + QStringLiteral("</T30301000>");

    const bool withBank = kind == u'U';
    // Built after page 01, so a negative CUOTAS_COMPENSAR, the one unsigned amount here, is
    // reported only if page 01 raised nothing.
    const QString page3 = concat({
        QStringLiteral("<T30303000>"),
        w.s("R_ENTREGAS_INTRA"),
        w.s("EXPORTACIONES"),
        w.s("R_ENTREGAS_NO_SUJETAS"),
        TModel303Writer::signedZeros(5),
        w.s("S_BASE_CRITERIO_CAJA_REPERCUTIDO"),
        w.s("S_CUOTA_CRITERIO_CAJA_REPERCUTIDO"),
        w.s("S_BASE_CRITERIO_CAJA_SOPORTADO"),
        w.s("S_CUOTA_CRITERIO_CAJA_SOPORTADO"),
        TModel303Writer::signedZeros(1),
        w.s("DIFERENCIA"),
        QStringLiteral("10000"),
        w.s("DIFERENCIA"),
        TModel303Writer::signedZeros(1),
        w.u("CUOTAS_COMPENSAR"),
        w.u("CUOTAS_COMPENSAR"),
        TModel303Writer::signedZeros(2),
        w.s("RESULTADO"),
        TModel303Writer::signedZeros(1),
        w.s("RESULTADO"),
        blanks(15),
        PadRight(11, withBank ? options.Swift : QString()),
        PadRight(34, withBank ? options.Account : QString()),
        blanks(600),
        QStringLiteral("</T30303000>"),
    });

    const QString closing = QStringLiteral("</T3030") + year + period + QStringLiteral("0000>");
    // The parts take 328, 1464, 1079 and 18 characters, 2889 in all, provided that each text and
    // amount fits its field.
    return header + page1 + page3 + closing;
}

QString Model303FileName(const QString &folder, int year, const QString &period, const QString &companyName)
{
    QString base = folder;
    // Folder D:/out/, year 2024, period "0A (Anual)" and company A/B give D:/out/IVA
    // 303_2024_0A_A_B.txt.
    while (base.endsWith(u'/') || base.endsWith(u'\\'))
        base.chop(1);
    QString company = companyName;
    company.replace(u'/', u'_').replace(u'\\', u'_');
    return base + QStringLiteral("/IVA 303_") + QString::number(year) + QLatin1Char('_') + period.left(2)
        + QLatin1Char('_') + company + QStringLiteral(".txt");
}

void WriteModel303File(const QString &fileName, const QString &text)
{
    QFile file(fileName);
    if (!openPrivateFile(file))
        RaiseStop(QStringLiteral("No se puede crear el archivo ") + QDir::toNativeSeparators(fileName)
            + QStringLiteral(": ") + file.errorString());
    // Latin-1 takes one byte for each character, so the columns of the text are also byte
    // positions; UTF-8 would use two for an accented letter and shift the rest.
    const QByteArray bytes = text.toLatin1();
    if (file.write(bytes) != bytes.size())
        RaiseStop(QStringLiteral("No se puede escribir el archivo ") + QDir::toNativeSeparators(fileName)
            + QStringLiteral(": ") + file.errorString());
}

QString Model303MailBody(Currency resultado)
{
    return QStringLiteral("Resultado = ") + CurrToStr(resultado);
}

} // namespace talvo
