// The pallets' rules without a screen: short hours, the save checks, the
// palletised units, the label check, the label fields and the transfer's
// pallet summary.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "manufacturing/ProductionLabelFields.h"
#include "manufacturing/kvPR553.h"
#include "platform/core/Convert.h"
#include "platform/core/FormatDateTime.h"

namespace talvo::manufacturing {
namespace {

// Calls the pallet functions directly with values built in memory, so no table or form takes part
// and the clock is a parameter. Typed times are parsed, shown again and checked as a start and end
// pair; pallet contents are added up, compared with a need and summed up as text. A TLabelSource
// is turned into pallet or output label fields, which are compared as exact strings, padding and
// separators included. The last test hands the texts of both label kinds to a Python process, so
// it alone depends on what the machine has installed.
TEST(PalletTimes, ShortHoursTypedInTheGrid)
{
    // An invalid QDateTime in stored means that the text is accepted and gives no time, which
    // differs from a refused text.
    struct Case {
        const char *typed;
        QTime now;
        QDateTime stored;
    };
    const QDate today(2026, 12, 28);
    // One or two digits are hours and four are hours and minutes; spaces around them are ignored.
    // The day comes from the distance to now in minutes: "0630" at 05:00 gives 390 - 300 = 90 and
    // stays today, while " 2141 " gives 1301 - 300 = 1001, one past the limit, and falls on
    // yesterday.
    const QList<Case> cases {
        {"7", QTime(8, 0), QDateTime(today, QTime(7, 0))},
        {"07", QTime(8, 0), QDateTime(today, QTime(7, 0))},
        {"0630", QTime(5, 0), QDateTime(today, QTime(6, 30))},
        {"06:30", QTime(5, 0), QDateTime(today, QTime(6, 30))},
        // 1410 - 300 = 1110 minutes after now: yesterday.
        {"2330", QTime(5, 0), QDateTime(today.addDays(-1), QTime(23, 30))},
        // Exactly 1000 minutes after now is still today.
        {"2140", QTime(5, 0), QDateTime(today, QTime(21, 40))},
        {" 2141 ", QTime(5, 0), QDateTime(today.addDays(-1), QTime(21, 41))},
        {"", QTime(5, 0), QDateTime()},
        {"   ", QTime(5, 0), QDateTime()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseManufacturingTime(QString::fromLatin1(c.typed), QDateTime(today, c.now)), c.stored) << c.typed;
    // A full date and time in the platform's format.
    const QDateTime full(QDate(2026, 12, 27), QTime(10, 15));
    // A typed date overrides the choice of day: a bare 10:15 at 05:00 would be the 28th, but the
    // 27th comes back. DateTimeToStr builds the text, so the case follows whatever format the
    // platform uses.
    EXPECT_EQ(ParseManufacturingTime(DateTimeToStr(full), QDateTime(today, QTime(5, 0))), full);
    // Three digits are refused, not read as 7:30, and so are an hour or minutes out of range.
    for (const char *bad : {"730", "25", "12:75", "ab"})
        EXPECT_THROW(ParseManufacturingTime(QString::fromLatin1(bad), QDateTime(today, QTime(8, 0))), ConvertError)
            << bad;

    EXPECT_EQ(ManufacturingTimeText(QDateTime(today, QTime(7, 5)), today), QStringLiteral("07:05"));
    // The short form would lose the day, so a time of another date must give a different text; its
    // exact form is left open here.
    EXPECT_NE(ManufacturingTimeText(QDateTime(today.addDays(-1), QTime(7, 5)), today), QStringLiteral("07:05"));
    EXPECT_TRUE(ManufacturingTimeText(QDateTime(), today).isEmpty());
}

TEST(PalletTimes, ChecksBeforeSaving)
{
    const QDateTime now(QDate(2026, 12, 28), QTime(10, 0));
    const QString future
        = QStringLiteral("La Hora del Fin de Fabricación no puede ser superior a la fecha del Sistema");
    const QString order = QStringLiteral(
        "La Hora Fin de Fabricación no puede ser superior a la hora del Inicio de Fabricación. Por favor revise "
        "que la fecha y la hora son correctas en caso contrario por favor introduzca la fecha y la hora con el "
        "siguiente formato dd-mm-aa hh:mm");
    // startAfter is needed because CheckPalletTimes takes the start by reference and can fill it
    // in. An empty refusal means the pair may be saved.
    struct Case {
        const char *name;
        QDateTime start;
        QDateTime end;
        QString refusal;
        QDateTime startAfter;
    };
    const QDateTime eight = now.addSecs(-2 * 3600);
    const QDateTime nine = now.addSecs(-3600);
    // The limit on the end is strict: 10:00 with now at 10:00 passes and 10:01 is refused. A start
    // without an end gets the same text as a reversed pair.
    const QList<Case> cases {
        {"end after now", eight, now.addSecs(60), future, eight},
        {"start after end", nine, eight, order, nine},
        {"start without end", eight, QDateTime(), order, eight},
        {"end without start: the start takes it", QDateTime(), nine, QString(), nine},
        {"both empty", QDateTime(), QDateTime(), QString(), QDateTime()},
        {"in order", eight, nine, QString(), eight},
        {"end now", eight, now, QString(), eight},
    };
    for (const Case &c : cases) {
        // The check works on a copy because the case is const and the start may be written to: an
        // empty start with an end of 09:00 becomes 09:00.
        QDateTime start = c.start;
        EXPECT_EQ(CheckPalletTimes(start, c.end, now), c.refusal) << c.name;
        // A refusal must leave the start as it was typed, so the value is compared after refused
        // pairs too.
        EXPECT_EQ(start, c.startAfter) << c.name;
    }
}

TEST(PalletContents, NeedsConfirmationOnlyWhenTheNeedIsCovered)
{
    // Each pallet counts as the product of its two numbers, 40 x 12.5 = 500; the third gives 3 x
    // 0.33333 = 0.99999, and the rounding lifts it to a whole unit.
    const QList<TPalletContent> pallets {{40, 12.5}, {40, 12.5}, {3, 0.33333}};
    // 500 + 500 + 0.99999 (rounded to 4 decimals after each pallet: 1.0)
    EXPECT_DOUBLE_EQ(PalletisedUnits(pallets), 1001.0);
    // Reaching the need exactly already asks: 1001 units against 1001. Half a unit short does not,
    // and a need of 0 does not ask even when there are pallets.
    EXPECT_TRUE(NewPalletNeedsConfirmation(pallets, 1001));
    EXPECT_FALSE(NewPalletNeedsConfirmation(pallets, 1001.5));
    EXPECT_FALSE(NewPalletNeedsConfirmation(pallets, 0));
    EXPECT_FALSE(NewPalletNeedsConfirmation({}, 0));
    EXPECT_TRUE(NewPalletNeedsConfirmation({{1, 5}}, 5));

    // The result is a position counted from 0, so the third pallet gives 2; -1 stands for no
    // pallet to label, an empty list included.
    EXPECT_EQ(FirstPalletWithoutLabel({1, 1, 0, 0}), 2);
    EXPECT_EQ(FirstPalletWithoutLabel({1, 1}), -1);
    EXPECT_EQ(FirstPalletWithoutLabel({}), -1);
    EXPECT_EQ(
        TransferAlreadyMadeMessage(QStringLiteral("T-77")), QStringLiteral("Ya se ha Generado el Traspaso Nº: T-77"));
}

TEST(PalletLabel, FieldsOfTheFormat)
{
    const TLabelSource source {.Producto = QStringLiteral("P1"),
        .NumeroSerie = QStringLiteral("L2026-07"),
        .FechaCaducidad = QDate(2027, 3, 31),
        .SSCC = QStringLiteral("084100000000001235"),
        .BoxEAN = QStringLiteral("8412345678905"),
        .BoxQuantity = 40};
    const TPalletLabelFields f = PalletLabelFields(source);
    EXPECT_EQ(f.ProductoYLote, QStringLiteral("P1 L2026-07"));
    // The readable field writes the expiry as day, month, year (310327), while the (15) element
    // below needs year, month, day (270331). Swapping the two formats would still give six digits.
    EXPECT_EQ(f.ProductoLoteYFechaCaducidad, QStringLiteral("P1 L2026-07 310327"));
    EXPECT_EQ(f.SSCC128, QStringLiteral("00084100000000001235"));
    EXPECT_EQ(f.SSCC128Texto, QStringLiteral("(00)084100000000001235"));
    // The 13-digit EAN is filled with a zero on the left to the 14 digits of (02), and 40 boxes
    // become 0040. The fixed width of (02) lets a reader find (37) without a separator.
    EXPECT_EQ(f.EANCajaYCantidad128, QStringLiteral("0208412345678905370040"));
    EXPECT_EQ(f.EANCajaYCantidad128Texto, QStringLiteral("(02)08412345678905(37)0040"));
    EXPECT_EQ(f.Lote128, QStringLiteral("10L2026-07"));
    EXPECT_EQ(f.Lote128Texto, QStringLiteral("(10)L2026-07"));
    EXPECT_EQ(f.FechaCaducidadYLote128, QStringLiteral("1527033110L2026-07"));
    EXPECT_EQ(f.FechaCaducidadYLote128Texto, QStringLiteral("(15)270331(10)L2026-07"));
    // The 18 digits are split 1-4-4-4-4-1, which sets the first digit and the check digit apart.
    EXPECT_EQ(f.SSCCTextoConEspacios, QStringLiteral("0 8410 0000 0000 0123 5"));

    // No expiry date: no (15), never the zero date's 991230.
    TLabelSource noExpiry = source;
    noExpiry.FechaCaducidad = QDate();
    // Sixteen digits are cut to the first 14, 84123456789051, so the (02) element keeps its width.
    // The quantity is only filled up to four digits: 12345 stays whole.
    noExpiry.BoxEAN = QStringLiteral("8412345678905123");
    noExpiry.BoxQuantity = 12345;
    const TPalletLabelFields g = PalletLabelFields(noExpiry);
    EXPECT_EQ(g.FechaCaducidadYLote128, QStringLiteral("10L2026-07"));
    EXPECT_EQ(g.FechaCaducidadYLote128Texto, QStringLiteral("(10)L2026-07"));
    // Without a date the separating space goes as well, so the text ends at the batch.
    EXPECT_EQ(g.ProductoLoteYFechaCaducidad, QStringLiteral("P1 L2026-07"));
    EXPECT_EQ(g.EANCajaYCantidad128, QStringLiteral("028412345678905137") + QStringLiteral("12345"));
}

TEST(OutputLabel, BoxAndSSCCFieldsOnlyWithTheirCodes)
{
    TLabelSource source {.Producto = QStringLiteral("P1"),
        .NumeroSerie = QStringLiteral("L1"),
        .FechaCaducidad = QDate(2027, 3, 31),
        .SSCC = QStringLiteral("184100000000001232"),
        .BoxEAN = QStringLiteral("8412345678905"),
        .BoxQuantity = 12};
    const TOutputLabelFields f = OutputLabelFields(source);
    // The plain fields carry the codes as given, 13 digits for the EAN; the zero on the left
    // appears just in the element strings.
    EXPECT_EQ(f.EANCaja, QStringLiteral("8412345678905"));
    EXPECT_EQ(f.SSCC, QStringLiteral("184100000000001232"));
    EXPECT_EQ(f.CantidadXPalet, 12);
    // The EAN keeps its check digit and no digit is appended anywhere.
    EXPECT_EQ(f.EANCajaYCantidad128, QStringLiteral("0208412345678905370012"));
    EXPECT_EQ(f.EANCajaYCantidad128Texto, QStringLiteral("(02)08412345678905(37)0012"));
    EXPECT_EQ(f.Lote128, QStringLiteral("10L1"));
    EXPECT_EQ(f.FechaCaducidadYLote128, QStringLiteral("1527033110L1"));
    EXPECT_EQ(f.SSCC128, QStringLiteral("00184100000000001232"));
    EXPECT_EQ(f.SSCC128Texto, QStringLiteral("(00)184100000000001232"));

    source.BoxEAN.clear();
    // A code of spaces counts as missing. The element strings must then be empty, since a lone 00
    // or 02 would print a barcode without its data, while the batch is still written.
    source.SSCC = QStringLiteral("  ");
    const TOutputLabelFields g = OutputLabelFields(source);
    EXPECT_TRUE(g.EANCajaYCantidad128.isEmpty());
    EXPECT_TRUE(g.EANCajaYCantidad128Texto.isEmpty());
    EXPECT_TRUE(g.SSCC128.isEmpty());
    EXPECT_TRUE(g.SSCC128Texto.isEmpty());
    EXPECT_EQ(g.Lote128Texto, QStringLiteral("(10)L1"));
}

TEST(PalletTransfer, SummaryOfThePallets)
{
    // Equal box counts are grouped even when not adjacent, and groups keep the order of first
    // appearance: 40 comes before 25 although the last 40 follows it.
    EXPECT_EQ(PalletSummaryText({40, 40, 25, 40}), QStringLiteral("Palets: 3 x 40 + 1 x 25"));
    EXPECT_EQ(PalletSummaryText({}), QStringLiteral("Palets: "));
    QList<int> many;
    // 28 different sizes, with 1 and 27 repeated at the end. The text stops at 26 groups, so 27 is
    // left out although two pallets have it, while the late second 1 still counts in the first
    // group.
    for (int i = 1; i <= 28; ++i)
        many << i;
    many << 1 << 27;
    const QString text = PalletSummaryText(many);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Palets: 2 x 1 + 1 x 2 + ")));
    EXPECT_TRUE(text.endsWith(QStringLiteral(" + 1 x 26"))) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral(" x ")), 26);
}

// The element strings of a pallet and of an output line read as GS1 by
// python3-stdnum's gs1_128.validate with their AIs in parentheses.
TEST(LabelElementStrings, PassTheGS1Validator)
{
    const TLabelSource source {.Producto = QStringLiteral("P1"),
        .NumeroSerie = QStringLiteral("L2026-07"),
        .FechaCaducidad = QDate(2027, 3, 31),
        .SSCC = QStringLiteral("084100000000001235"),
        .BoxEAN = QStringLiteral("8412345678905"),
        .BoxQuantity = 40};
    const TPalletLabelFields p = PalletLabelFields(source);
    TLabelSource output = source;
    output.SSCC = QStringLiteral("184100000000001232");
    // Clearing the date makes the output line cover the batch without (15), while the pallet
    // covers the dated form.
    output.FechaCaducidad = QDate();
    const TOutputLabelFields o = OutputLabelFields(output);
    QStringList texts;
    // The casts give both label types one common base pointer, which the braced list needs. Four
    // texts from each of the two labels make eight lines.
    for (const TGS1LabelFields *f :
        {static_cast<const TGS1LabelFields *>(&p), static_cast<const TGS1LabelFields *>(&o)})
        texts << f->SSCC128Texto << f->EANCajaYCantidad128Texto << f->Lote128Texto << f->FechaCaducidadYLote128Texto;
    const QString python = QStringLiteral("/usr/bin/python3");
    ASSERT_TRUE(QFile::exists(python)) << "python3 (with python3-stdnum) is needed";
    QProcess process;
    // validate raises on a bad text, which ends the script with a non-zero exit code; each
    // accepted line prints one ok.
    process.start(python,
        {QStringLiteral("-c"),
            QStringLiteral("import sys\nfrom stdnum import gs1_128\nfor line in sys.stdin.read().split('\\n'):\n"
                           "    if line:\n        gs1_128.validate(line)\n        print('ok')\n")});
    ASSERT_TRUE(process.waitForStarted());
    process.write(texts.join(QLatin1Char('\n')).toUtf8());
    // The script reads its input to the end before checking, so without this close it would wait
    // until the timeout.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString()
                                     << " (python3-stdnum is needed: scripts/setup installs it)";
    const QStringList validated
        = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The script skips blank lines, so an empty label text would pass unnoticed by the exit code;
    // it shows here as seven answers for eight texts.
    EXPECT_EQ(validated.size(), texts.size());
    // Each barcode string is its text without the parentheses.
    EXPECT_EQ(
        p.EANCajaYCantidad128, QString(p.EANCajaYCantidad128Texto).remove(QLatin1Char('(')).remove(QLatin1Char(')')));
    EXPECT_EQ(o.FechaCaducidadYLote128, QStringLiteral("10L2026-07"));
}

} // namespace
} // namespace talvo::manufacturing
