// The send to the handheld devices on PostgreSQL: the twelve CSV files of a
// fixture company byte for byte in every device's folder, the tariff
// numbers, the quoting of CSV texts, the history period and the folder that
// must be given, with a script standing in for the handheld program.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "pos/ExchangeText.h"
#include "pos/HandheldSend.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/pos/ExchangeGolden.h"
#include "tests/support/PosExchangeBuilders.h"
#include "tests/support/StopText.h"

namespace talvo::pos {
namespace {

// Kept in alphabetical order because it is compared with a folder listing sorted by name; a new
// file must be put in its place, not at the end.
const QStringList kCsvFiles {QStringLiteral("Cabeceras.csv"), QStringLiteral("Clientes.csv"),
    QStringLiteral("Cobros.csv"), QStringLiteral("Contactos.csv"), QStringLiteral("Delegaciones.csv"),
    QStringLiteral("Escandallo.csv"), QStringLiteral("Familias.csv"), QStringLiteral("FormasPago.csv"),
    QStringLiteral("Lineas.csv"), QStringLiteral("Ofertas.csv"), QStringLiteral("Productos.csv"),
    QStringLiteral("TiposIVA.csv")};

// A tariff's number is its place in the list plus 2: MAYOR at place 0 gives 2 and Especial at
// place 2 gives 4. A blank code gives 1, without being matched to the empty places, and a code not
// in the list gives 0. Case and outer spaces do not count on either side.
TEST(HandheldSendRules, TariffNumbers)
{
    const QStringList tariffs {QStringLiteral("MAYOR"), QString(), QStringLiteral(" Especial "), QString()};
    struct Case {
        QString code;
        int number;
    };
    for (const Case &c : {Case {QString(), 1}, Case {QStringLiteral("  "), 1}, Case {QStringLiteral("mayor"), 2},
             Case {QStringLiteral("ESPECIAL "), 4}, Case {QStringLiteral("Estandard"), 0},
             Case {QStringLiteral("OTRA"), 0}})
        EXPECT_EQ(HandheldTariffNumber(c.code, tariffs), c.number) << c.code.toStdString();
}

TEST(HandheldSendRules, CsvQuoteEnclosesOnlyTextsHoldingTheSeparator)
{
    // A text with a semicolon is put in quotes and a quote inside it becomes a space, so a;b"c
    // turns into "a;b c". Without a semicolon the text stays as it is, even with a quote in it.
    EXPECT_EQ(CsvQuote(QStringLiteral("a;b\"c")), QStringLiteral("\"a;b c\""));
    EXPECT_EQ(CsvQuote(QStringLiteral("a\"b")), QStringLiteral("a\"b"));
    EXPECT_EQ(CsvQuote(QString()), QString());
    EXPECT_EQ(HandheldDeviceFolder(1), QStringLiteral("001out"));
    EXPECT_EQ(HandheldDeviceFolder(12), QStringLiteral("012out"));
}

class HandheldSendTest : public test::DataConnectionTest<HandheldSendTest> {
protected:
    // The company is written once, as the sends are checked by the files they leave; each test
    // gets a new temporary folder and a new sender.
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("pos_handheld_send"));
        test::writePosExchangeCompany(*s_db, QDate(2026, 3, 10));
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        m_send = std::make_unique<THandheldSend>(*m_conn, 1);
        // Off by default, so that only the test that puts a script in the folder starts a program.
        m_send->StartProgram = false;
        m_send->OnPhase = [this](int phase) { m_phases << phase; };
        // Keeps the warning and answers 1, so the send goes on without a user and the texts can be
        // checked afterwards.
        m_send->Ask = [this](const TfwRuleNote &note) {
            m_warnings << note.Text;
            return 1;
        };
    }
    THandheldSendOptions options(int devices = 1, const QString &period = QString()) const
    {
        // The second and fourth tariffs are left blank, which keeps ESPECIAL at number 4.
        return {.Folder = m_dir.path(),
            .Devices = devices,
            .Period = period,
            .Tariffs = {QStringLiteral("MAYOR"), QString(), QStringLiteral("ESPECIAL"), QString()}};
    }
    QString device(int n, const QString &file = QString()) const
    {
        return QDir(m_dir.path()).filePath(HandheldDeviceFolder(n) + (file.isEmpty() ? QString() : u'/' + file));
    }
    QStringList lines(const QString &file) const
    {
        // The break after the last row would give one empty part more, so empty parts are dropped
        // and the size is the number of rows. A file that is not there gives no rows.
        return QString::fromLatin1(test::fileBytes(device(1, file))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<THandheldSend> m_send;
    QList<int> m_phases;
    QStringList m_warnings;
};

TEST_F(HandheldSendTest, WritesTheTwelveFilesForEveryDeviceAndStartsTheProgram)
{
    // A script standing in for the handheld program leaves a mark.
    const QString mark = m_dir.filePath(QStringLiteral("started"));
    {
        // The program is looked for in the destination folder under this name, so the script has
        // to be there before the send.
        QFile script(m_dir.filePath(QStringLiteral("vOduPC.exe")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\necho ok > '%1'\n").arg(mark).toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // An incidents file left from before must be gone after the send.
    QFile(m_dir.filePath(QStringLiteral("INCIDENCIAS.TXT"))).open(QIODevice::WriteOnly);
    m_send->StartProgram = true;
    m_send->Run(options(3));

    EXPECT_EQ(m_phases, (QList<int> {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("INCIDENCIAS.TXT"))));
    // The whole listing is compared, so a file too many in a device's folder fails as well as one
    // missing.
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(QDir(device(n)).entryList(QDir::Files, QDir::Name), kCsvFiles) << n;
    // The three devices are held against the same golden files, which also shows that their copies
    // are alike.
    for (const QString &file : kCsvFiles)
        for (int n = 1; n <= 3; ++n)
            test::expectGolden(device(n, file), QStringLiteral("vodu/") + file);
    EXPECT_TRUE(m_warnings.isEmpty()) << m_warnings.join(u'\n').toStdString();
    // The code page iconv reads them in.
    EXPECT_TRUE(test::iconvFrom1252(device(1, QStringLiteral("Familias.csv")))
                    .startsWith(QStringLiteral("BEBIDAS;Bebidas\r\nLACTEOS;Lácteos\r\n")));
    EXPECT_TRUE(test::iconvFrom1252(device(1, QStringLiteral("Delegaciones.csv")))
                    .startsWith(QStringLiteral("1;10;Almacén Norte;")));
    // The program may still be running when the send returns, so the mark is awaited for up to 60
    // seconds.
    QDeadlineTimer deadline(60000);
    while (!QFile::exists(mark) && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(mark));
}

TEST_F(HandheldSendTest, TheHistoryPeriodLimitsLinesAndInvoices)
{
    m_send->Run(options(1, QStringLiteral("01/03/2026..31/03/2026")));
    // The period takes two of the three lines of the history; the run without a period below gives
    // the third as well.
    EXPECT_EQ(lines(QStringLiteral("Lineas.csv")).size(), 2);
    EXPECT_EQ(lines(QStringLiteral("Cabeceras.csv")).size(), 2);
    EXPECT_FALSE(QFile::exists(device(2)));

    // Without a period the whole history goes; a period that cannot be
    // read stops in phase 8 and leaves the files of the phases before.
    m_send->Run(options(1));
    EXPECT_EQ(lines(QStringLiteral("Lineas.csv")).size(), 3);
    // The run before left this file, so it is removed to make its absence after the stop mean that
    // phase 8 did not write it. The phases are cleared for the same reason.
    QFile::remove(device(1, QStringLiteral("Lineas.csv")));
    m_phases.clear();
    const QString stop = test::stopTextOf([this] { m_send->Run(options(1, QStringLiteral("desde ayer"))); });
    EXPECT_FALSE(stop.isEmpty());
    EXPECT_EQ(m_phases.last(), 8);
    EXPECT_TRUE(QFile::exists(device(1, QStringLiteral("Productos.csv"))));
    EXPECT_FALSE(QFile::exists(device(1, QStringLiteral("Lineas.csv"))));
}

TEST_F(HandheldSendTest, AFailedCopyWarnsAndTheOtherCopiesGoOn)
{
    // A file where device 2's folder should be.
    QFile blocker(device(2));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    m_send->Run(options(3));
    const QStringList written = QDir(device(1)).entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
    // Each file that cannot be copied gives its own warning, with device 1's file as the source:
    // the files are made there and copied to the other devices. Device 3 still gets them all and
    // the phases reach 12.
    ASSERT_EQ(m_warnings.size(), written.size());
    EXPECT_EQ(m_warnings.first(),
        QStringLiteral("No se ha podido copiar el archivo: ") + device(1) + u'/' + written.first()
            + QStringLiteral(" a la carpeta: ") + device(2));
    EXPECT_EQ(QDir(device(3)).entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name), written);
    EXPECT_EQ(m_phases.last(), 12);
}

TEST_F(HandheldSendTest, AnEmptyFolderIsRefused)
{
    THandheldSendOptions o = options();
    // Spaces alone count as an empty folder. The refusal comes before phase 1, so no phase is
    // heard.
    o.Folder = QStringLiteral("  ");
    EXPECT_EQ(test::stopTextOf([&] { m_send->Run(o); }), QStringLiteral("Debe rellenar la \"Carpeta Destino\""));
    EXPECT_TRUE(m_phases.isEmpty());
}

} // namespace
} // namespace talvo::pos
