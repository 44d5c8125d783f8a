// Punch text files (the program's own and the vendor's attendance data), the
// export read back, the remote-punch file of the company, the reception log
// and the unattended cycle over fake terminals.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "hr/AutomaticReception.h"
#include "hr/PunchFiles.h"
#include "hr/PunchRegistration.h"
#include "hr/TimeClock.h"
#include "hr/dmPersonal.h"
#include "platform/core/Convert.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/FakeTimeClock.h"
#include "tests/support/PersonnelBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo::hr {
namespace {

// Returns void because ASSERT_TRUE can only be used in such a function. If the open fails, the
// assertion leaves this helper, not the calling test. The file is opened without text mode, so the
// \r\n endings in the callers' strings reach the disk unchanged on any platform.
void writeTextFile(const QString &path, const QString &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// A file that cannot be opened gives an empty list, so the caller's size check fails instead of
// this helper. The split is on \r\n, and empty parts are dropped so that the ending after the last
// line does not count as one more line.
QStringList fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

TEST(PunchFileLines, VendorAttendanceDataWithAnyDateSeparator)
{
    for (const char *separator : {"-", "/", "."}) {
        SCOPED_TRACE(separator);
        const QString s = QLatin1String(separator);
        const QString date = QStringLiteral("2023") + s + QStringLiteral("05") + s + QStringLiteral("02 08:01:30");
        // The second line handed in is empty and must yield no punch, hence the size of 1 below.
        const TMarcajes punches
            = ReadPunchLines({QStringLiteral("12\t") + date + QStringLiteral("\t1\t0\t1\t0"), QString()}, pfZK);
        ASSERT_EQ(punches.size(), 1);
        EXPECT_EQ(punches[0].IDUsuario, 12);
        EXPECT_EQ(punches[0].Fecha, QDate(2023, 5, 2));
        // Compared as hours and minutes: the line says 08:01:30, and whether the reader keeps the
        // 30 seconds is left open here.
        EXPECT_EQ(punches[0].Hora.toString(QStringLiteral("hhmm")), QStringLiteral("0801"));
        EXPECT_EQ(punches[0].IDTerminal, 1);
        EXPECT_EQ(punches[0].Modo, pmHuella);
        // The vendor line knows the terminal user alone. The employee stays 0 and is looked up
        // from the user number at registration.
        EXPECT_EQ(punches[0].Empleado, 0);
    }
}

TEST(PunchFileLines, OwnFormatFieldsHeaderAndLooseValues)
{
    // Four lines go in and two punches come out: the header and the line of blanks are skipped
    // without an error.
    const TMarcajes punches = ReadPunchLines(
        {PunchFileHeader(), QStringLiteral("7\t3\t02/05/2023\t08:01\t2\t40000\t2,25\t41.5\t10.0.0.9\tCalle Mayor 1"),
            QStringLiteral("   "), QStringLiteral("x\t\t03/05/2023\t9\tz\t4\t\t")},
        pfTalvo, pmRemoto);
    ASSERT_EQ(punches.size(), 2);
    const TMarcaje &a = punches[0];
    EXPECT_EQ(a.IDUsuario, 7);
    EXPECT_EQ(a.Empleado, 3);
    EXPECT_EQ(a.Fecha, QDate(2023, 5, 2));
    EXPECT_EQ(a.Hora, QTime(8, 1));
    EXPECT_EQ(a.IDTerminal, 2);
    // The text says 40000. The reader gives 0 for it, without failing and without dropping the
    // rest of the line.
    EXPECT_EQ(a.Incidencia, 0);
    // One coordinate is written 2,25 and the other 41.5: both the comma and the point are taken as
    // decimal separator.
    EXPECT_DOUBLE_EQ(a.Longitud, 2.25);
    EXPECT_DOUBLE_EQ(a.Latitud, 41.5);
    EXPECT_EQ(a.IP, QStringLiteral("10.0.0.9"));
    EXPECT_EQ(a.Direccion, QStringLiteral("Calle Mayor 1"));
    EXPECT_EQ(a.Modo, pmRemoto);
    // The loose line: user "x" and terminal "z" are not numbers and become 0, the bare hour "9"
    // becomes 09:00, and the valid incident 4 is still read. The line also ends before the IP and
    // address fields, which is no reason to reject it.
    const TMarcaje &b = punches[1];
    EXPECT_EQ(b.IDUsuario, 0);
    EXPECT_EQ(b.IDTerminal, 0);
    EXPECT_EQ(b.Hora, QTime(9, 0));
    EXPECT_EQ(b.Incidencia, 4);
    // An empty coordinate reads as 0 here; with the last argument of ReadPunchLines set to true,
    // the same gap raises ConvertError.
    EXPECT_EQ(b.Longitud, 0);
    // The remote file wants numbers in both coordinates.
    EXPECT_THROW(
        ReadPunchLines({QStringLiteral("7\t3\t02/05/2023\t08:01\t2\t0\t\t")}, pfTalvo, pmRemoto, true), ConvertError);
}

TEST(PunchFileLines, LogKeepsItsSizeOnScreenAndEveryLineInTheFile)
{
    QTemporaryDir dir;
    // The "state" folder does not exist in the fresh temporary directory, so the log has to create
    // it before it can write.
    TReceptionLog log(dir.filePath(QStringLiteral("state/Recepción marcajes.Log")));
    log.Login = QStringLiteral("ana");
    // The size limits the rows kept in memory. Of messages 1 to 5 the rows hold 3, 4 and 5, while
    // the file keeps the five lines.
    log.SetSize(3);
    for (int i = 1; i <= 5; ++i)
        log.Log(QStringLiteral("Mensaje %1").arg(i));
    ASSERT_EQ(log.Rows().size(), 3);
    EXPECT_EQ(log.Rows().first().Actividad, QStringLiteral("Mensaje 3"));
    const QStringList lines = fileLines(log.FilePath());
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines.first().endsWith(QStringLiteral("\tana\tMensaje 1")));
    // The log can name terminal users, as the unattended cycle below does with user 99, so group
    // and others must have no read permission.
    EXPECT_EQ(QFileInfo(log.FilePath()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    // Zero does not mean an empty or unlimited log: it falls back to 1000 rows.
    log.SetSize(0);
    EXPECT_EQ(log.Size(), 1000);
}

// Tests here share one database, emptied and seeded again before each one. The employee's code (1)
// differs from its terminal number (12) on purpose of the checks: a row for employee 1 proves that
// the user number was looked up and not copied.
class PunchFilesTest : public test::DataConnectionTest<PunchFilesTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("hr_files")); }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        test::clearPersonnel(*s_db);
        test::writeWorkWeek(*s_db);
        test::writeEmployee(*s_db, {.code = 1, .terminalId = 12, .schedule = QStringLiteral("GEN")});
        registrar = new TkvMarcajes(m_owner.get(), m_conn.get(), SessionContext());
    }
    QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    // One string per punch. Actualizado is included to the millisecond, so a row rewritten with
    // identical values still shows up as a change. The coalesce calls matter: in SQL a NULL joined
    // with || makes the whole string NULL.
    QStringList punchRows()
    {
        return rows(QStringLiteral(
            "SELECT Empleado || ' ' || to_char(Fecha, 'YYYY-MM-DD') || ' ' || Hora || ' op' || Operacion || ' inc'"
            " || Incidencia || ' modo' || Modo || ' u' || IDUsuario || ' t' || IDTerminal || ' '"
            " || coalesce(Longitud::text, '-') || ' ' || coalesce(Latitud::text, '-') || ' ' || coalesce(IP, '-')"
            " || ' ' || to_char(Actualizado, 'HH24:MI:SS.MS') FROM RHMarcajes ORDER BY Fecha, Hora"));
    }
    // Has no ORDER BY because its caller stores punches of one employee on one day, which makes a
    // single presence row. Actualizado reveals a needless recomputation.
    QStringList presenceRows()
    {
        return rows(QStringLiteral("SELECT Empleado || ' ' || to_char(Fecha, 'YYYY-MM-DD') || ' r' || HorasReales"
                                   " || ' ' || to_char(Actualizado, 'HH24:MI:SS.MS') FROM RHPresencia"));
    }
    TkvMarcajes *registrar = nullptr;
    QTemporaryDir dir;
};

TEST_F(PunchFilesTest, VendorLineStoresThePunchOfTheTerminalUser)
{
    // User 12 resolves to employee 1, and 08:01:30 is stored as the minute 0801.
    registrar->Register(ReadPunchLines({QStringLiteral("12\t2023/05/02 08:01:30\t1\t0\t1\t0")}, pfZK));
    EXPECT_EQ(rows(QStringLiteral("SELECT Empleado || ' ' || to_char(Fecha, 'DD/MM/YYYY') || ' ' || Hora || ' modo'"
                                  " || Modo || ' t' || IDTerminal FROM RHMarcajes")),
        QStringList {QStringLiteral("1 02/05/2023 0801 modo1 t1")});
}

TEST_F(PunchFilesTest, ExportReadBackChangesNothing)
{
    TMarcaje remote;
    remote.IDUsuario = 12;
    remote.IDTerminal = 3;
    remote.Fecha = QDate(2026, 3, 2);
    remote.Hora = QTime(9, 0);
    remote.Incidencia = 2;
    remote.Longitud = 2.25;
    remote.Latitud = 41.5;
    remote.IP = QStringLiteral("10.0.0.9");
    remote.Modo = pmRemoto;
    // Same punch eight hours later, but with longitude 0. Such a punch is stored without
    // coordinates or IP, so the export has to carry a row with those columns empty and the reader
    // has to bring it back unchanged.
    TMarcaje exit = remote;
    exit.Hora = QTime(17, 0);
    exit.Longitud = 0;
    registrar->Register({remote, exit});
    // Both snapshots are taken before the export, since the second registration is compared with
    // them.
    const QStringList punches = punchRows();
    const QStringList presence = presenceRows();

    auto *selection = create<TdcRHMarcajes>();
    selection->SelectAll(QStringLiteral("Fecha, Hora"));
    const QString file = dir.filePath(QStringLiteral("marcajes.txt"));
    EXPECT_EQ(WritePunchFile(file, *selection), QString());
    const QStringList lines = ReadPunchFile(file);
    // The header and the two punches.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.first(), PunchFileHeader());

    // Without this reset FechaMinima would still hold 2 March from the first Register, and the
    // check for an invalid date could not tell that the second one stored nothing.
    registrar->ResetDates();
    registrar->Register(ReadPunchLines(lines, pfTalvo));
    EXPECT_FALSE(registrar->FechaMinima.isValid());
    EXPECT_EQ(punchRows(), punches);
    EXPECT_EQ(presenceRows(), presence);
}

TEST_F(PunchFilesTest, RemoteFileOfTheOpenCompanyOnlyAndDeletedOnceStored)
{
    // Employee is 0 in this line, so the punch reaches employee 1 through terminal user 12.
    const QString line = QStringLiteral("12\t0\t02/03/2026\t09:00\t1\t0\t2.25\t41.5\t10.0.0.9\tCalle Mayor 1\r\n");
    const QString other = dir.filePath(RemotePunchFileName(2));
    writeTextFile(other, PunchFileHeader() + QStringLiteral("\r\n") + line);
    EXPECT_EQ(RemotePunchFileName(1), QStringLiteral("Marcajes remotos empresa 1.txt"));
    // Only company 2's file is in the folder: the import for company 1 finds nothing, returns 0
    // and leaves that file alone.
    EXPECT_EQ(ImportRemotePunches(dir.path(), 1, *registrar), 0);
    EXPECT_TRUE(QFileInfo::exists(other));

    const QString mine = dir.filePath(RemotePunchFileName(1));
    writeTextFile(mine, PunchFileHeader() + QStringLiteral("\r\n") + line);
    QStringList logged;
    EXPECT_EQ(ImportRemotePunches(dir.path(), 1, *registrar, [&logged](const QString &l) { logged << l; }), 1);
    // The header is not logged. The punch line is, indented by four blanks and without its \r\n.
    EXPECT_EQ(logged, QStringList {QStringLiteral("    ") + line.trimmed()});
    EXPECT_FALSE(QFileInfo::exists(mine));
    // The line has no field for the mode; the import itself marks the punch as remote (modo3).
    EXPECT_EQ(
        rows(QStringLiteral("SELECT Empleado || ' ' || Hora || ' modo' || Modo || ' ' || Direccion FROM RHMarcajes")),
        QStringList {QStringLiteral("1 0900 modo3 Calle Mayor 1")});

    // A file that cannot be stored stays (claimed) for the next run, which
    // takes it before a newer one.
    writeTextFile(mine, QStringLiteral("12\t0\t02/03/2026\t10:00\t1\t0\t\t\r\n"));
    // The two empty coordinates make the strict reading throw. By then the file has already been
    // renamed, which is why its own name is gone below.
    EXPECT_THROW(ImportRemotePunches(dir.path(), 1, *registrar), ConvertError);
    EXPECT_FALSE(QFileInfo::exists(mine));
    const QString claimed = mine + QStringLiteral(".procesando");
    ASSERT_TRUE(QFileInfo::exists(claimed));
    // Replaces the bad content with two good lines. The 09:00 punch is already in the table from
    // the first import and the 10:00 one is new.
    writeTextFile(claimed, line + QStringLiteral("12\t0\t02/03/2026\t10:00\t1\t0\t2\t41\t\t\r\n"));
    writeTextFile(mine, QStringLiteral("12\t0\t02/03/2026\t11:00\t1\t0\t2\t41\t\t\r\n"));
    // One file is taken per call: first the claimed one, then the newer. The result counts the
    // punches of the file, not the rows added, so it is 2 here although 09:00 was stored before.
    EXPECT_EQ(ImportRemotePunches(dir.path(), 1, *registrar), 2);
    EXPECT_EQ(ImportRemotePunches(dir.path(), 1, *registrar), 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT string_agg(Hora, '|' ORDER BY Hora) FROM RHMarcajes")),
        QStringList {QStringLiteral("0900|1000|1100")});
}

TEST_F(PunchFilesTest, UnattendedCycleAsksNobodyAndGoesOnPastAFailedTerminal)
{
    test::FakeTimeClockNetwork network;
    // User 99 belongs to no employee, so one of this terminal's two punches cannot be stored.
    network.terminal(QStringLiteral("10.0.0.1")).punches = {
        {.user = 12, .at = QDateTime(QDate(2026, 3, 2), QTime(9, 0))},
        {.user = 99, .at = QDateTime(QDate(2026, 3, 2), QTime(9, 1))},
    };
    network.terminal(QStringLiteral("10.0.0.3")).punches
        = {{.user = 12, .at = QDateTime(QDate(2026, 3, 2), QTime(17, 0))}};
    test::writeTerminal(*s_db, {.code = 1, .address = QStringLiteral("10.0.0.1")});
    test::writeTerminal(*s_db, {.code = 2, .address = QStringLiteral("10.0.0.2")}); // nobody there
    test::writeTerminal(*s_db, {.code = 3, .address = QStringLiteral("10.0.0.3")});
    test::writeTerminal(*s_db, {.code = 4, .address = QStringLiteral("10.0.0.4")});
    // Inactive, yet with a punch waiting at 12:00: if the cycle read it, the stored rows below
    // would show it.
    s_db->exec(QStringLiteral("UPDATE RHTerminales SET Activa = 0 WHERE Codigo = 4"));
    network.terminal(QStringLiteral("10.0.0.4")).punches
        = {{.user = 12, .at = QDateTime(QDate(2026, 3, 2), QTime(12, 0))}};

    // A registrar that is able to ask. The cycle must not make use of it, and any call fails the
    // test.
    registrar->AssignTerminalUser = [](int, int, const QString &, const QString &) {
        ADD_FAILURE() << "the unattended reception asked";
        return false;
    };
    TZK zk;
    TReceptionLog log(dir.filePath(QStringLiteral("reception.log")));
    TAutomaticReception cycle(zk, *registrar, log, m_conn.get(), SessionContext());
    // The checks follow at once with no event loop running, so the first cycle has to finish
    // inside Start. The "remote" folder was not created, and the import step must cope with that.
    cycle.Start(0, 5, 10, dir.filePath(QStringLiteral("remote")));
    EXPECT_EQ(rows(QStringLiteral("SELECT string_agg(IDTerminal || ':' || Hora, '|' ORDER BY Hora) FROM RHMarcajes")),
        QStringList {QStringLiteral("1:0900|3:1700")});
    // Terminal 1 is not cleared, because the punch of user 99 was not stored and would be lost.
    // Terminal 3, whose single punch was stored, is cleared once.
    EXPECT_EQ(network.terminal(QStringLiteral("10.0.0.1")).clears, 0);
    EXPECT_EQ(network.terminal(QStringLiteral("10.0.0.3")).clears, 1);
    EXPECT_EQ(network.terminal(QStringLiteral("10.0.0.4")).punches.size(), 1);
    const QString file = fileLines(log.FilePath()).join(u'\n');
    EXPECT_TRUE(file.contains(QStringLiteral("  MaximoRegistrosLog: 10")));
    // Counts what was read from terminal 1, including the punch of user 99 that is not stored.
    EXPECT_TRUE(file.contains(QStringLiteral("    2 fichajes leídos")));
    EXPECT_TRUE(file.contains(QStringLiteral("Usuario de terminal sin empleado: 99")));
    EXPECT_TRUE(file.contains(QStringLiteral("  Terminal 2 - Terminal 2 (10.0.0.2)\n")));
    // The expected text stops in the middle of the message, so the rest of the connection error
    // may vary.
    EXPECT_TRUE(
        file.contains(QStringLiteral("    No se ha podido conectar con el terminal: No es posible establecer")));
    EXPECT_EQ(log.Rows().last().Actividad, QStringLiteral("Importando marcajes remotos..."));
}

} // namespace
} // namespace talvo::hr
