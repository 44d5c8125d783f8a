// The SII selection rules without a database: the SQL texts line by line,
// the register-date filter, the identifier kinds, the key carried by a
// message and the answer-run timestamps.
#include <gtest/gtest.h>

#include "platform/core/FormatSettings.h"
#include "platform/core/MessageError.h"
#include "tax/SIIRunSupport.h"
#include "tax/dmLDGSII.h"

using namespace talvo;

namespace {

// The date condition for the widest range, from the first to the last date used as defaults. It
// starts at the column name so that a test can put "AND" or a table name in front of it.
const QString kAllDates = QStringLiteral("Fecha BETWEEN CONVERT(DATETIME, '1899-12-30 00:00:00:00', 102) AND "
                                         "CONVERT(DATETIME, '9999-12-31 23:59:59.99', 102)");

} // namespace

TEST(SIISelectionTest, HeaderSelectionLineByLine)
{
    // The second argument picks the book: 2 gives Libro = 1, 1 gives Libro = 0, and 0 adds no book
    // line. Kind 0 takes every state below 3, and agency 2 takes what the agency has not marked 2,
    // including rows with no mark.
    const QString sql = TdcLDGFacturasCabSII::PendingSQL(3, 2, 0, 2, QDate(1899, 12, 30), QDate(9999, 12, 31));
    const QStringList expected {QStringLiteral("SELECT * FROM LDGFacturasCab"), QStringLiteral("WHERE "),
        QStringLiteral("  Empresa = 3"), QStringLiteral("   AND ") + kAllDates, QStringLiteral("   AND Libro = 1"),
        QStringLiteral("   AND NOT (Libro = 1 AND Tipo = 2)"), QStringLiteral("   AND NOT (Libro = 1 AND Tipo = 6)"),
        QStringLiteral("   AND SII_Estado < 3"),
        QStringLiteral("   AND (SII_EstadoHacienda <> 2 OR (SII_EstadoHacienda is null) )"),
        QStringLiteral("ORDER BY Libro, Fecha, Documento")};
    // Lines are joined by CR LF with none at the end, so splitting the text elsewhere in these
    // tests gives no empty last line.
    EXPECT_EQ(sql, expected.join(QStringLiteral("\r\n")));
    // Kinds 1-3 select one state; agency state 1 only accepted with errors;
    // a period selection has no state lines at all.
    const struct {
        int kind, agency;
        QStringList lines;
    } cases[] = {{1, 1, {QStringLiteral("   AND SII_Estado = 0"), QStringLiteral("   AND SII_EstadoHacienda = 2")}},
        {3, 0, {QStringLiteral("   AND SII_Estado = 2")}}};
    for (const auto &c : cases) {
        const QStringList lines
            = TdcLDGFacturasCabSII::PendingSQL(1, 0, c.kind, c.agency, QDate(2026, 1, 1), QDate(2026, 1, 31))
                  .split(QStringLiteral("\r\n"));
        // With no book line, six lines come before the states and ORDER BY after them. Size less 7
        // therefore leaves the state lines: for nine lines, mid(6, 2).
        EXPECT_EQ(lines.mid(6, lines.size() - 7), c.lines) << c.kind;
        EXPECT_EQ(lines.at(3),
            QStringLiteral("   AND Fecha BETWEEN CONVERT(DATETIME, '2026-01-01 00:00:00:00', 102) AND "
                           "CONVERT(DATETIME, '2026-01-31 23:59:59.99', 102)"));
    }
    // The full header selection above has ten lines; without its two state lines eight remain.
    EXPECT_EQ(
        TdcLDGFacturasCabSII::PeriodSQL(1, 1, QDate(), QDate(9999, 12, 31)).split(QStringLiteral("\r\n")).size(), 8);
}

TEST(SIISelectionTest, LineSelectionsJoinTheirHeaders)
{
    // Every condition has to name LDGFacturasCab, because the joined tables share column names
    // such as Empresa and Libro. Kind 2 gives SII_Estado = 1, and agency 0 adds no line.
    const QStringList lines = TdcLDGFacturasIVASII::PendingSQL(1, 1, 2, 0, QDate(1899, 12, 30), QDate(9999, 12, 31))
                                  .split(QStringLiteral("\r\n"));
    const QStringList expected {QStringLiteral("SELECT LDGFacturasIVA.* FROM LDGFacturasIVA"),
        QStringLiteral("LEFT JOIN LDGFacturasCab ON (LDGFacturasIVA.Empresa = LDGFacturasCab.Empresa AND "
                       "LDGFacturasIVA.Ejercicio = LDGFacturasCab.Ejercicio AND LDGFacturasIVA.Libro = "
                       "LDGFacturasCab.Libro AND LDGFacturasIVA.Numero = LDGFacturasCab.Numero) "),
        QStringLiteral("WHERE "), QStringLiteral("  LDGFacturasCab.Empresa = 1"),
        QStringLiteral("   AND LDGFacturasCab.") + kAllDates, QStringLiteral("   AND LDGFacturasCab.Libro = 0"),
        QStringLiteral("   AND NOT (LDGFacturasCab.Libro = 1 AND LDGFacturasCab.Tipo = 2)"),
        QStringLiteral("   AND NOT (LDGFacturasCab.Libro = 1 AND LDGFacturasCab.Tipo = 6)"),
        QStringLiteral("   AND LDGFacturasCab.SII_Estado = 1"),
        QStringLiteral("ORDER BY LDGFacturasIVA.Ejercicio, LDGFacturasIVA.Libro, LDGFacturasIVA.Numero, "
                       "LDGFacturasIVA.Lin")};
    EXPECT_EQ(lines, expected);

    const QStringList cash = TdcLDGFacturasIVACajaSII::PendingSQL(1, 0, QDate(1899, 12, 30), QDate(9999, 12, 31), true)
                                 .split(QStringLiteral("\r\n"));
    // Guards the indexes used below, and with them the fixed position of each line.
    ASSERT_EQ(cash.size(), 10);
    EXPECT_EQ(cash.at(1),
        QStringLiteral("    , LDGFacturasCab.Documento, LDGFacturasCab.FechaEmision, LDGFacturasCab.Nombre"));
    EXPECT_EQ(cash.at(2), QStringLiteral("FROM LDGFacturasIVACaja"));
    // The invoice itself must be past state 0 while its cash line is still below 3, so the two
    // conditions read the same column name from different tables.
    EXPECT_EQ(cash.at(7), QStringLiteral("   AND LDGFacturasCab.SII_Estado > 0"));
    EXPECT_EQ(cash.at(8), QStringLiteral("   AND LDGFacturasIVACaja.SII_Estado < 3"));
    // Without the header columns, and the acquisition kinds are not excluded.
    const QString plain = TdcLDGFacturasIVACajaSII::PendingSQL(1, 0, QDate(), QDate(9999, 12, 31), false);
    EXPECT_FALSE(plain.contains(QLatin1String("LDGFacturasCab.Documento")));
    EXPECT_FALSE(plain.contains(QLatin1String("Tipo = 2")));
}

TEST(SIISelectionTest, RegisterDateFilter)
{
    // The dates in the cases are written day first with dashes, so the format is fixed here before
    // they are parsed.
    setFormatSettings(FormatSettings::spanish());
    // Today and the start date are passed in, which keeps the results independent of the day the
    // test runs.
    const QDate today(2026, 5, 10);
    const QDate start(2017, 7, 1);
    // The "hasta" phrases begin at `start` and count back from today: four days before 10 May is 6
    // May. An open end of a range takes the default date on that side, and a single date serves as
    // both ends.
    const struct {
        const char *text;
        QDate from, to;
    } cases[] = {
        {"", QDate(1899, 12, 30), QDate(9999, 12, 31)},
        {"   ", QDate(1899, 12, 30), QDate(9999, 12, 31)},
        {"hasta ayer", start, QDate(2026, 5, 9)},
        {"Hasta hace 4 días", start, QDate(2026, 5, 6)},
        {"HASTA HOY", start, today},
        {"01-07-2017..", QDate(2017, 7, 1), QDate(9999, 12, 31)},
        {"..31-12-2017", QDate(1899, 12, 30), QDate(2017, 12, 31)},
        {"15-07-2017", QDate(2017, 7, 15), QDate(2017, 7, 15)},
        {"01-01-2026..31-01-2026", QDate(2026, 1, 1), QDate(2026, 1, 31)},
    };
    for (const auto &c : cases) {
        QDate from, to;
        ParseSIIDateRange(QString::fromUtf8(c.text), from, to, today, start);
        EXPECT_EQ(from, c.from) << c.text;
        EXPECT_EQ(to, c.to) << c.text;
    }
    // Longer than 252 characters: the defaults stay.
    QDate from, to;
    // The text has 12 + 250 + 1 = 263 characters. Were it parsed, the range would begin on 1
    // January 2026.
    ParseSIIDateRange(
        QStringLiteral("01-01-2026..") + QString(250, u' ') + QStringLiteral("x"), from, to, today, start);
    EXPECT_EQ(from, QDate(1899, 12, 30));
    EXPECT_EQ(to, QDate(9999, 12, 31));
    // The form is right but February has no such day, and this is reported as an error instead of
    // falling back to the defaults.
    EXPECT_THROW(ParseSIIDateRange(QStringLiteral("31-02-2026"), from, to, today, start), MessageError);
}

TEST(SIISelectionTest, IdentifierKinds)
{
    // Covers both sides of the valid range 2 to 7. Kind 5 becomes "05" and comes back as 5; kind 8
    // becomes an empty text, which comes back as 0.
    for (int kind = 0; kind <= 8; ++kind) {
        const QString id = TipoNIFToSIITipoID(kind);
        EXPECT_EQ(id, kind >= 2 && kind <= 7 ? QStringLiteral("0") + QString::number(kind) : QString()) << kind;
        EXPECT_EQ(SIITipoIDToTipoNIF(id), kind >= 2 && kind <= 7 ? kind : 0) << kind;
    }
    // The code is compared with its leading zero, so a bare digit is not recognised.
    EXPECT_EQ(SIITipoIDToTipoNIF(QStringLiteral("2")), 0);
}

TEST(SIISelectionTest, KeyInAMessage)
{
    EXPECT_EQ(
        SIIKeyInMessage(QStringLiteral("Mal\r\n Documento: F-1 - X {Clave:2017|1|25}")), QStringLiteral("2017|1|25"));
    EXPECT_EQ(SIIKeyInMessage(QStringLiteral("Sin clave")), QString());
    // A key of 150 digits is cut to its first 100 characters.
    EXPECT_EQ(SIIKeyInMessage(QStringLiteral("a {Clave:") + QString(150, u'9') + u'}').size(), 100);
}

TEST(SIISelectionTest, AnswerRunsNeverShareATimestamp)
{
    // The 700 ms matter: with 200 more the time still rounds to the same second, which is the
    // collision the next check needs.
    const QDateTime t0(QDate(2026, 3, 1), QTime(10, 0, 0, 700));
    EXPECT_EQ(NextSIIRunTimestamp(QDateTime(), t0), t0);
    // Within the same rounded second: one second after the previous run.
    EXPECT_EQ(NextSIIRunTimestamp(t0, t0.addMSecs(200)), t0.addSecs(1));
    // A clock set back five seconds must not give an earlier stamp, so the result again follows
    // the previous run by one second.
    EXPECT_EQ(NextSIIRunTimestamp(t0, t0.addMSecs(-5000)), t0.addSecs(1));
    EXPECT_EQ(NextSIIRunTimestamp(t0, t0.addSecs(3)), t0.addSecs(3));
}

TEST(SIISelectionTest, SecretsAreMasked)
{
    // The mask has eight asterisks for a secret of six characters, so it does not give away the
    // length.
    EXPECT_EQ(WithoutSecret(QStringLiteral("clave abc123 mal"), QStringLiteral("abc123")),
        QStringLiteral("clave ******** mal"));
    // An empty secret leaves the text alone; replacing an empty text would instead scatter the
    // mask between the characters.
    EXPECT_EQ(WithoutSecret(QStringLiteral("nada"), QString()), QStringLiteral("nada"));
}
