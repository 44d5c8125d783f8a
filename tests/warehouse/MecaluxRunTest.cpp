// One run of the link: its log file (owner-only, in the state folder, the
// parameters without the mail secrets), the list capped at RegistrosLog,
// the synchronisation dates under either date separator, the steps in their
// order with a pass never started inside another, and the shared shape of
// the export steps (a failed step leaves its date; an empty one moves it).
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "framework/data/fwRegist.h"
#include "framework/util/fwException.h"
#include "platform/core/FormatDateTime.h"
#include "warehouse/MecaluxConfiguracion.h"
#include "warehouse/MecaluxRun.h"

namespace talvo::warehouse {
namespace {

// Runs write to a log file and to the application registry. The fixture sends both into a
// temporary folder, so each test starts with no log and no stored dates.
class MecaluxRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        qputenv("XDG_STATE_HOME", m_dir.filePath(QStringLiteral("state")).toUtf8());
        TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("registro.ini")));
        m_params = DefaultParametros({QStringLiteral("S1"), QStringLiteral("Acabado"), QString()});
        // Set only so that the log test has two recognisable words to look for.
        m_params.Usuario = QStringLiteral("usuario-smtp");
        m_params.Contrasena = QStringLiteral("clave-smtp");
    }
    // The environment variable and the storage file hold for the whole process, so they are
    // released here; otherwise later tests would be sent to a folder that no longer exists.
    void TearDown() override
    {
        TfwApplicationRegistry::SetStorageFile(QString());
        qunsetenv("XDG_STATE_HOME");
    }
    // A log that cannot be opened reads as empty, so a check that something is absent says little
    // unless another check shows the log has content.
    QString log() const
    {
        QFile f(WarehouseLogFileName());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Login is the second column of every log line, so it is set before the run writes anything.
    TmxRun run(const TmxParametros &p)
    {
        TmxRun r(p);
        r.Login = QStringLiteral("ana");
        return r;
    }

    QTemporaryDir m_dir;
    TmxParametros m_params;
};

TEST_F(MecaluxRunTest, TheLogIsOwnerOnlyInTheStateFolderAndHoldsNoMailSecret)
{
    TmxRun r = run(m_params);
    r.LogStart();
    EXPECT_EQ(WarehouseLogFileName(), m_dir.filePath(QStringLiteral("state/TALVO/Importación Mecalux.log")));
    struct stat st { };
    ASSERT_EQ(::stat(QFile::encodeName(WarehouseLogFileName()).constData(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: 0600 lets the owner read and
    // write and gives nobody else access.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const QStringList lines = log().split(u'\n', Qt::SkipEmptyParts);
    // Two opening lines and then the 36 parameter lines. Skipping empty parts removes the piece
    // after the last line break, which would otherwise make 39.
    ASSERT_EQ(lines.size(), 2 + 36);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("\tana\tMódulo de importación/exportación con Mecalux iniciado")));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("\tana\t  TipoEnvio: Solo actualizaciones")));
    EXPECT_FALSE(log().contains(QStringLiteral("usuario-smtp")));
    EXPECT_FALSE(log().contains(QStringLiteral("clave-smtp")));
    // A second window appends.
    run(m_params).WriteWarehouseLog(QStringLiteral("otra"), 2);
    EXPECT_TRUE(log().endsWith(QStringLiteral("\tana\t    otra\n")));
}

TEST_F(MecaluxRunTest, LogLineFormat)
{
    const QDateTime when(QDate(2026, 3, 4), QTime(17, 5, 9));
    // The level sets the indent at two spaces each, so level 1 gives two. The year has two digits,
    // and an empty text still keeps both tabs, so the columns stay in place.
    EXPECT_EQ(WarehouseLogLine(when, QStringLiteral("ana"), QStringLiteral("Batch: 1"), 1),
        QStringLiteral("04/03/26 17:05:09\tana\t  Batch: 1"));
    EXPECT_EQ(WarehouseLogLine(when, QStringLiteral("ana"), QString(), 0), QStringLiteral("04/03/26 17:05:09\tana\t"));
}

TEST_F(MecaluxRunTest, TheListKeepsAtMostRegistrosLogRowsWhileTheLogGetsEveryMessage)
{
    // With a cap of 0 the list stays empty, yet the callback and the log still get all three
    // messages. With 2 the oldest row goes first: "uno" leaves when "tres" arrives.
    for (int cap : {0, 2}) {
        SCOPED_TRACE(cap);
        // Both passes of the loop share one folder; without this the second would count six lines
        // instead of three.
        QFile::remove(WarehouseLogFileName());
        TmxParametros p = m_params;
        p.RegistrosLog = cap;
        TmxRun r = run(p);
        int changes = 0;
        r.OnMessagesChanged = [&changes] { ++changes; };
        for (const char *text : {"uno", "dos", "tres"})
            r.AddMessage(QString::fromLatin1(text));
        EXPECT_EQ(changes, 3);
        EXPECT_EQ(r.Messages().size(), cap);
        if (cap == 2) {
            EXPECT_EQ(r.Messages().first().Proceso, QStringLiteral("dos"));
            EXPECT_EQ(r.Messages().last().Proceso, QStringLiteral("tres"));
        }
        EXPECT_EQ(log().count(u'\n'), 3);
    }
}

TEST_F(MecaluxRunTest, TheDefaultDateIsReadUnderEitherSeparator)
{
    for (QChar separator : {u'-', u'/', u'.'}) {
        SCOPED_TRACE(QString(separator).toStdString());
        // A copy is changed, so the format settings of the application keep their own separator.
        FormatSettings fs = formatSettings();
        fs.dateSeparator = separator;
        if (separator == u'.') {
            // Neither repair fits a third separator: the error goes on.
            EXPECT_THROW(ParseSyncDate(DefaultSyncDate, fs), std::exception);
            continue;
        }
        EXPECT_EQ(ParseSyncDate(DefaultSyncDate, fs), QDateTime(QDate(1978, 12, 28), QTime(0, 0)));
        EXPECT_EQ(
            ParseSyncDate(QStringLiteral("28/12/1978 00:00:00"), fs), QDateTime(QDate(1978, 12, 28), QTime(0, 0)));
        TmxParametros p = m_params;
        TmxRun r = run(p);
        r.DateFormat = fs;
        // Nothing is stored in the fresh registry, so the run falls back to DefaultSyncDate and
        // reads it with its own DateFormat, the same path a first run takes.
        EXPECT_EQ(r.GetLastSyncDate(SubjectProductos), QDateTime(QDate(1978, 12, 28), QTime(0, 0)));
    }
}

TEST_F(MecaluxRunTest, TotalReadsFromTheEarliestDateAndStillStoresThisRun)
{
    TmxParametros p = m_params;
    // TipoEnvio 1 sends everything, so the stored date must play no part. The text put in the
    // registry is not a date, and the call still has to give its early date.
    p.TipoEnvio = 1;
    TmxRun r = run(p);
    TfwApplicationRegistry(SyncDatesKey())
        .WriteString(SyncDateValueName(SubjectClientes), QStringLiteral("no es fecha"));
    EXPECT_LT(r.GetLastSyncDate(SubjectClientes).date().year(), 1900);
    // No Almacen and no other step is set in this test, and the pass is still expected to succeed
    // with a step that writes no rows.
    r.SetStep(TmxPaso::ExportCustomers, [&r] {
        r.RunExportStep({QStringLiteral("Exportando clientes..."), SubjectClientes, QStringLiteral("ACC01"),
            [](const QString &, const QDateTime &since) {
                EXPECT_LT(since.date().year(), 1900);
                return 0;
            }});
    });
    ASSERT_TRUE(r.Run());
    // The next run that sends only changes starts from this one.
    p.TipoEnvio = 0;
    TmxRun next = run(p);
    // Compared down to the second, because the stored date is a text and the milliseconds of
    // ProcessDate need not survive it.
    EXPECT_EQ(next.GetLastSyncDate(SubjectClientes).toString(QStringLiteral("yyyyMMddhhmmss")),
        r.ProcessDate().toString(QStringLiteral("yyyyMMddhhmmss")));
}

// The warehouse side of the export steps, as a record of what was asked.
struct Warehouse {
    QStringList calls;
    // The callbacks hold a pointer to this object, so it has to stay alive and in place while a
    // run may call them. They only note the order of the calls; no database is involved.
    TmxTransaccionAlmacen side()
    {
        return {[this] { calls << QStringLiteral("begin"); }, [this] { calls << QStringLiteral("commit"); },
            [this] { calls << QStringLiteral("rollback"); },
            [this](const QString &batch, const QString &table) {
                EXPECT_EQ(batch.size(), 17);
                calls << QStringLiteral("queue ") + table;
            }};
    }
};

TEST_F(MecaluxRunTest, ExportStepsCommitAnnounceOrRollBack)
{
    // The three subjects start from the same old date, so whatever differs after the run comes
    // from how each step ended.
    const QString storedBefore = QStringLiteral("01-01-2020 00:00:00");
    TfwApplicationRegistry(SyncDatesKey()).WriteString(SyncDateValueName(SubjectProductos), storedBefore);
    TfwApplicationRegistry(SyncDatesKey()).WriteString(SyncDateValueName(SubjectClientes), storedBefore);
    TfwApplicationRegistry(SyncDatesKey()).WriteString(SyncDateValueName(SubjectProveedores), storedBefore);

    TmxParametros p = m_params;
    // Leaves products, customers and suppliers on, one for each outcome: failure, no rows, and
    // rows written. Notification is off so that the failure stays within the log and the list.
    p.Empresas = p.PedidosCompra = p.Recepciones = p.CierresPedidosCompra = p.AlbaranesVenta = false;
    p.Expediciones = p.Palets = p.MovimientosAlmacen = p.NotificarErrores = false;
    TmxRun r = run(p);
    Warehouse wms;
    r.Almacen = wms.side();
    QDateTime productsSince;
    r.SetStep(TmxPaso::ExportProducts, [&] {
        r.RunExportStep({QStringLiteral("Exportando productos..."), SubjectProductos, QStringLiteral("ITM01"),
            [&](const QString &, const QDateTime &since) {
                productsSince = since;
                wms.calls << QStringLiteral("row");
                throw EfwException(QStringLiteral("Fallo a media inserción"));
                // Never reached, but needed: it gives the lambda an int result. With the throw
                // alone it would return void and would not fit the step's signature.
                return 1;
            }});
    });
    r.SetStep(TmxPaso::ExportCustomers, [&] {
        r.RunExportStep({QStringLiteral("Exportando clientes..."), SubjectClientes, QStringLiteral("ACC01"),
            [](const QString &, const QDateTime &) { return 0; }});
    });
    r.SetStep(TmxPaso::ExportSuppliers, [&] {
        r.RunExportStep({QStringLiteral("Exportando proveedores..."), SubjectProveedores, QStringLiteral("SUP01"),
            [&](const QString &, const QDateTime &) {
                wms.calls << QStringLiteral("row") << QStringLiteral("row");
                return 2;
            }});
    });
    // The pass succeeds although the products step failed: RunExportStep catches the error, rolls
    // back and lets the following steps go on.
    ASSERT_TRUE(r.Run());

    // Products begin, write and roll back; customers begin and commit with nothing to announce;
    // suppliers write two rows and queue SUP01 before the commit, so the rows and their
    // announcement become visible together.
    EXPECT_EQ(wms.calls,
        QStringList({"begin", "row", "rollback", "begin", "commit", "begin", "row", "row", "queue SUP01", "commit"}));
    EXPECT_EQ(productsSince, QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    const TfwApplicationRegistry dates(SyncDatesKey());
    const QString thisRun = DateTimeToStr(r.ProcessDate());
    // The failed subject keeps its date, so the next run asks again for everything changed since
    // 2020. The other two move to the date of this run, the empty one included.
    EXPECT_EQ(dates.ReadString(SyncDateValueName(SubjectProductos), QString()), storedBefore);
    EXPECT_EQ(dates.ReadString(SyncDateValueName(SubjectClientes), QString()), thisRun);
    EXPECT_EQ(dates.ReadString(SyncDateValueName(SubjectProveedores), QString()), thisRun);
    EXPECT_TRUE(log().contains(QStringLiteral("\tFallo a media inserción\n")));
    // The batch line goes to the log alone: the list of shown messages checked below has no such
    // row.
    EXPECT_TRUE(log().contains(QStringLiteral("Insertando batch '")));
    QStringList shown;
    for (const TmxMensajeLista &m : r.Messages())
        shown << m.Proceso;
    EXPECT_EQ(shown,
        QStringList({"Inicio del proceso de importación/exportación con Mecalux", "Exportando productos...",
            "Fallo a media inserción", "Exportando clientes...", "Exportando proveedores...",
            "Fin del proceso de importación/exportación con Mecalux"}));
}

TEST_F(MecaluxRunTest, StepsRunInOrderOnlyWhenSwitchedOnAndAPassNeverStartsInsideAnother)
{
    TmxParametros p = m_params;
    p.Proveedores = false;
    TmxRun r = run(p);
    QList<int> order;
    // Stays at -1 if the inner call is never made, so the later check for 0 cannot pass by
    // accident.
    int inner = -1;
    for (int i = 0; i < PasoCount; ++i)
        r.SetStep(TmxPaso(i), [&order, i] { order << i; });
    // A box of the run spinning its loop lets a timed run in.
    r.SetStep(TmxPaso::ExportCompanies, [&] {
        order << 1;
        // The inner call is refused with false and runs no step, so the order gets no extra
        // entries. It must also leave the busy mark alone, since the outer pass is still going.
        inner = r.Run() ? 1 : 0;
        EXPECT_TRUE(r.Busy());
    });
    ASSERT_TRUE(r.Run());
    EXPECT_EQ(inner, 0);
    EXPECT_FALSE(r.Busy());
    // Steps 0 to 11 in order without 3, the suppliers step switched off above. The 1 comes from
    // the step that tried to start a second pass.
    EXPECT_EQ(order, QList<int>({0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11}));
    // A step that raises ends the pass, and the next pass still runs.
    r.SetStep(TmxPaso::ExportProducts, [] { throw EfwException(QStringLiteral("fecha mal")); });
    // An error thrown by the step itself leaves through Run, unlike one inside RunExportStep,
    // which is caught there. The busy mark has to be cleared on this way out too, or every later
    // pass would be refused.
    EXPECT_THROW(r.Run(), EfwException);
    EXPECT_FALSE(r.Busy());
}

} // namespace
} // namespace talvo::warehouse
