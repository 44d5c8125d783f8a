// The link's parameters: the configuration report a start checks (its
// header and its rule texts in order), the parameter lines of the log, the
// company numbers and lists the statements take, and the per-user storage
// with the mail password never resting in clear.
#include <gtest/gtest.h>

#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "framework/forms/core/fwUserStore.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/SharedSecretKey.h"
#include "tests/framework/data/DataTestSupport.h"
#include "warehouse/MecaluxConfiguracion.h"

namespace talvo::warehouse {
namespace {

// The site and the product types come back below as Site and TiposProductos: DefaultParametros
// copies these installation values into its defaults, so the store test can expect "SITE1" and
// "Acabado,Envase" for a user with nothing saved.
const TmxInstalacion kInstalacion {QStringLiteral("SITE1"), QStringLiteral("Acabado,Envase"), QStringLiteral("TRASP")};

// The report carries this header even when no rule is broken. A report without errors is therefore
// not an empty text, and ReportHasErrors has to tell a bare header from one with lines after it.
const char *const kHeader = "ERRORES EN LA CONFIGURACIÓN\r\n----------------------------------------\r\n";

// Works on its own copy, so the caller's parameters stay as they were. NotificarErrores goes off
// with the exchanges because it has a rule of its own: left on, empty mail settings would still
// add a line to the report.
TmxParametros allOff(TmxParametros p)
{
    p.Productos = p.Empresas = p.Clientes = p.Proveedores = p.PedidosCompra = p.Recepciones = false;
    p.CierresPedidosCompra = p.AlbaranesVenta = p.Expediciones = p.Palets = p.MovimientosAlmacen = false;
    p.NotificarErrores = false;
    return p;
}

// Fills the mail texts but not Puerto, which keeps its default. The user and the password are
// distinctive words, so the log and storage tests can search for them.
TmxParametros withMail(TmxParametros p)
{
    p.Servidor = QStringLiteral("smtp.example");
    p.Usuario = QStringLiteral("avisos");
    p.Contrasena = QStringLiteral("s3creta");
    p.Remitente = QStringLiteral("almacen@example.com");
    p.Destinatario = QStringLiteral("jefe@example.com");
    return p;
}

// The whole report is compared, so the order of the rules, their spelling and the line breaks are
// all pinned. Rewording or moving a rule in CheckConfiguration means changing the expected lines
// here too.
TEST(MecaluxConfigurationReport, GoldenTexts)
{
    const TmxParametros defaults = DefaultParametros(kInstalacion);
    struct Case {
        const char *name;
        TmxParametros params;
        const char *lines; // appended after the header
    };
    // The defaults are in scheduled mode, so the two zeros break two rules. The manual case copies
    // this one after the zeros are set and changes only Modo, which shows that the mode alone
    // makes both lines disappear.
    TmxParametros programadoCeros = withMail(defaults);
    programadoCeros.Intervalo = 0;
    programadoCeros.RegistrosLog = 0;
    TmxParametros manualCeros = programadoCeros;
    manualCeros.Modo = 1;
    // A setting is required only by the exchanges that use it. With all of them off, an empty
    // company, site or product type list and a zero port leave the report bare.
    TmxParametros nothingOff = allOff(defaults);
    nothingOff.EmpresaMaestros.clear();
    nothingOff.TiposProductos.clear();
    nothingOff.Site.clear();
    nothingOff.Puerto = 0;
    // These values are filled in but malformed, so they get the number texts and not the
    // "Obligatorio" ones. In "30,,40" the gap between the commas is enough to refuse the whole
    // list.
    TmxParametros companiesBad = withMail(defaults);
    companiesBad.EmpresasCompras = QStringLiteral("20,x");
    companiesBad.EmpresaMaestros = QStringLiteral("30 OR 1=1");
    companiesBad.EmpresasVentas = QStringLiteral("30,,40");
    // Starting from an empty installation leaves Site and TiposProductos empty; the other settings
    // are emptied by hand. The exchanges stay on, so each expected line comes from a missing value
    // and not from a malformed one.
    TmxParametros everythingEmpty = DefaultParametros({});
    everythingEmpty.Intervalo = everythingEmpty.RegistrosLog = everythingEmpty.Puerto = 0;
    everythingEmpty.EmpresaMaestros = everythingEmpty.EmpresasCompras = everythingEmpty.EmpresasVentas = QString();
    everythingEmpty.MarcaAlbaranesVenta = everythingEmpty.TiposProductosCompra = QString();
    everythingEmpty.AlmacenCuarentena = everythingEmpty.EstadoCuarentena = QString();
    everythingEmpty.LogisticProfileAcabado = everythingEmpty.TipoPaletMecaluxEur2 = QString();
    // Transfers need a site, so one is set here. The quarantine warehouse and state are not
    // touched: the bare report expected shows that their defaults are filled even when the
    // installation is empty.
    TmxParametros transfersOnly = allOff(DefaultParametros({}));
    transfersOnly.MovimientosAlmacen = true;
    transfersOnly.Site = QStringLiteral("S");
    transfersOnly.EmpresasVentas = transfersOnly.MarcaAlbaranesVenta = QString();
    const Case cases[] = {
        {"the defaults with the mail set", withMail(defaults), ""},
        // The defaults leave the mail settings empty.
        {"the defaults", defaults, "\r\nParámetros de correo: Obligatorios para la notificación de errores."},
        {"scheduled with zeros", programadoCeros,
            "\r\nInternavo (en segundos): Obligatorio para el modo automático."
            "\r\nNúmero registros log: Obligatorio para el modo automàtico."},
        {"manual with zeros", manualCeros, ""},
        {"every exchange off", nothingOff, ""},
        {"company numbers", companiesBad,
            "\r\nEmpresa para maestros: \"30 OR 1=1\" no es un número de empresa."
            "\r\nEmpresas para compras: \"20,x\" no es una lista de números de empresa separados por comas."
            "\r\nEmpresas para ventas: \"30,,40\" no es una lista de números de empresa separados por comas."},
        {"transfers need neither sales companies nor the label", transfersOnly, ""},
        {"every rule", everythingEmpty,
            "\r\nInternavo (en segundos): Obligatorio para el modo automático."
            "\r\nNúmero registros log: Obligatorio para el modo automàtico."
            "\r\nEmpresa para maestros: Obligatorio para la sincronización de productos, clientes y proveedores."
            "\r\nProfiles: Obligatorios para la exportación de productos."
            "\r\nTipos de producto de compra: Obligatorio para la importación de albaranes de compra."
            "\r\nEmpresas para compras: Obligatorio para la sincronización de pedidos y albaranes de compra."
            "\r\nTipos de producto: Obligatorio para la exportación de productos y albaranes de venta."
            "\r\nEmpresas de venta: Obligatorios para el envio de albaranes de venta."
            "\r\nMarca de albarane de venta: Obligatorios para el envio de albaranes de venta."
            "\r\nAlmacén cuarentena: Obligatorio para la exportación de movimientos de almacén."
            "\r\nTipos de palé: Obligatorios para la exportación de palés."
            "\r\nSite: Obligatorio para la exportación de pedidos de compra, albaranes de venta, palets y "
            "movimientos de almacén."
            "\r\nEstado de cuarentena: Obligatorio para la exportación de palets y movimientos de almacén."
            "\r\nParámetros de correo: Obligatorios para la notificación de errores."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString report = CheckConfiguration(c.params);
        EXPECT_EQ(report.toStdString(), std::string(kHeader) + c.lines);
        // An expected text whose first character is the terminating zero means no rule was broken,
        // so the same column gives the expected answer of ReportHasErrors.
        EXPECT_EQ(ReportHasErrors(report), *c.lines != 0);
    }
}

TEST(MecaluxConfigurationReport, CompanyNumbersAndLists)
{
    EXPECT_EQ(CompanyNumber(QStringLiteral(" 30 ")), 30);
    // The text has to be a whole number from 1 up and nothing else: "30;DROP" is refused outright
    // and not read as 30, and "0" and "-1" are refused although they are integers.
    for (const char *bad : {"", "x", "30;DROP", "-1", "0", "3.5"})
        EXPECT_FALSE(CompanyNumber(QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(CompanyNumbers(QStringLiteral("20, 30")), QList<int>({20, 30}));
    // One bad item leaves no list at all, so a statement never gets the good half of a mistyped
    // setting. A trailing comma counts as an empty item and is refused too.
    EXPECT_FALSE(CompanyNumbers(QStringLiteral("20,x")));
    EXPECT_FALSE(CompanyNumbers(QStringLiteral("20,")));
    // ListItems is the lenient one: it trims the items, drops the empty ones and keeps the order
    // they were written in, so two trailing commas do no harm here while CompanyNumbers refuses
    // one.
    EXPECT_EQ(ListItems(QStringLiteral("Envase, Acabado,,")), QStringList({"Envase", "Acabado"}));
}

TEST(MecaluxParameterLog, BooleansAsMinusOneAndZeroWithoutMailSecretsNorPallets)
{
    TmxParametros p = withMail(DefaultParametros(kInstalacion));
    // Clientes goes off so that the log shows both forms of a switch, -1 for on and 0 for off;
    // Modo goes to 1 for the "Manual" text.
    p.Clientes = false;
    p.Modo = 1;
    const QStringList lines = ParameterLogLines(p);
    // The count covers every parameter line, so adding or removing one changes it here and in the
    // run's log test, which expects the same 36 lines after its two opening ones.
    ASSERT_EQ(lines.size(), 36);
    EXPECT_EQ(lines.first(), QStringLiteral("TipoEnvio: Solo actualizaciones"));
    EXPECT_EQ(lines.at(1), QStringLiteral("Modo: Manual"));
    EXPECT_EQ(lines.at(3), QStringLiteral("MaximoRegistrosLog: 1000"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Productos: -1")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Clientes: 0")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Palés: -1")));
    EXPECT_EQ(lines.last(), QStringLiteral("Destinatario: jefe@example.com"));
    // Joined into one text so that the searches below cover every line, whatever label a value
    // might appear under. The pallet switch is logged as "Palés: -1", but the pallet type texts
    // are not.
    const QString all = lines.join(u'\n');
    EXPECT_FALSE(all.contains(p.Usuario));
    EXPECT_FALSE(all.contains(p.Contrasena));
    EXPECT_FALSE(all.contains(QStringLiteral("EUR 1")));
    EXPECT_FALSE(all.contains(QStringLiteral("1/2 PALET")));
}

// Each test gets its own folder, settings file and session, while the database is opened once for
// the suite. The helpers go to the table again on every call, so a test sees what was really saved
// and not what an earlier store still holds in memory.
class MecaluxParametersStoreTest : public test::DataDatabaseTest<MecaluxParametersStoreTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("wh_params")); }
    void SetUp() override
    {
        test::DataDatabaseTest<MecaluxParametersStoreTest>::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        // The database outlives the single test, so rows saved for user 7 by one test would
        // otherwise be read as stored values by the next.
        s_db->exec(QStringLiteral("DELETE FROM _ModulesUser"));
        m_settings = std::make_unique<QSettings>(m_dir.filePath(QStringLiteral("TALVOSQL.ini")), QSettings::IniFormat);
        m_session = std::make_unique<sql::SqlSession>(s_db->connection());
        m_session->open();
        // Has to be read before the path is changed below, or TearDown would put the temporary
        // folder back. The first step drops the file name and the second its folder: "/a/b/c.ini"
        // gives "/a", the root that setPath expects.
        m_systemPath = QFileInfo(QFileInfo(SharedSecretSettingsFile()).absolutePath()).absolutePath();
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, m_dir.filePath(QStringLiteral("xdg")));
    }
    void TearDown() override
    {
        // The path belongs to the whole process. Left as it is, later tests would look for system
        // settings in a folder that is deleted with the fixture.
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, m_systemPath);
        test::DataDatabaseTest<MecaluxParametersStoreTest>::TearDown();
    }
    TfwModuleUserStore store(int user = 7)
    {
        TfwModuleUserStore s(m_session.get(), QLatin1String(ParametrosModuleId), user);
        s.Load();
        return s;
    }
    // Reads the column directly, past the store, so a test can see the sealed form that
    // ReadParametros would open. A variable may rest as text or as a number, hence the COALESCE;
    // with no row the result is a null string.
    QString stored(const QString &name, int user = 7)
    {
        QSqlQuery q(s_db->connection());
        q.prepare(QStringLiteral("SELECT COALESCE(V_String, CAST(V_Integer AS VARCHAR)) FROM _ModulesUser"
                                 " WHERE ID = 'TkvPR910' AND Usr = ? AND VarName = ?"));
        q.addBindValue(user);
        q.addBindValue(name);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        return q.next() ? q.value(0).toString() : QString();
    }

    // Declared first and so destroyed last: the settings object may still write its file when it
    // is destroyed, and the folder has to exist until then.
    QTemporaryDir m_dir;
    QString m_systemPath;
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<sql::SqlSession> m_session;
};

TEST_F(MecaluxParametersStoreTest, ANewUserSeesTheDefaultsAndSavedValuesComeBackPerUser)
{
    const TmxParametros defaults = DefaultParametros(kInstalacion);
    const TmxParametros fresh = ReadParametros(store(), defaults, SharedSecretKeys(m_settings.get()));
    EXPECT_TRUE(fresh.Productos && fresh.NotificarErrores && fresh.MovimientosAlmacen);
    EXPECT_EQ(fresh.Site, QStringLiteral("SITE1"));
    EXPECT_EQ(fresh.TiposProductos, QStringLiteral("Acabado,Envase"));
    EXPECT_EQ(fresh.Intervalo, 60);

    TmxParametros mine = withMail(defaults);
    mine.TipoEnvio = 1;
    mine.Modo = 1;
    mine.Intervalo = 300;
    mine.Palets = false;
    mine.Puerto = 587;
    mine.EmpresasVentas = QStringLiteral("40");
    TfwModuleUserStore s = store();
    EXPECT_EQ(StoreParametros(s, mine, m_settings.get()).isEmpty(), false); // the key was made for it

    // Both the store and the keys are read anew, so getting the password back proves that the key
    // made during the save was kept in the settings.
    const TmxParametros back = ReadParametros(store(), defaults, SharedSecretKeys(m_settings.get()));
    EXPECT_EQ(back.TipoEnvio, 1);
    EXPECT_EQ(back.Modo, 1);
    EXPECT_EQ(back.Intervalo, 300);
    // A stored "off" has to win over a default of "on", so a saved zero must not be taken for a
    // value that is missing.
    EXPECT_FALSE(back.Palets);
    EXPECT_TRUE(back.Productos);
    EXPECT_EQ(back.Puerto, 587);
    EXPECT_EQ(back.EmpresasVentas, QStringLiteral("40"));
    EXPECT_EQ(back.Contrasena, QStringLiteral("s3creta"));
    // The password rests sealed; another user keeps the defaults.
    EXPECT_TRUE(stored(QStringLiteral("Contrasena")).startsWith(QStringLiteral("enc1:")));
    EXPECT_FALSE(stored(QStringLiteral("Contrasena")).contains(QStringLiteral("s3creta")));
    EXPECT_EQ(ReadParametros(store(8), defaults, SharedSecretKeys(m_settings.get())).Intervalo, 60);
}

TEST_F(MecaluxParametersStoreTest, APasswordStoredInClearIsStillRead)
{
    // Inserted by hand to get a value without the "enc1:" mark, which the store functions would
    // not leave behind. Reading has to return it unchanged, and the next save, even with nothing
    // edited, seals it.
    s_db->exec(QStringLiteral("INSERT INTO _ModulesUser (ID, Usr, VarName, V_String) VALUES"
                              " ('TkvPR910', 7, 'Contrasena', 'vieja-clave')"));
    const TmxParametros read
        = ReadParametros(store(), DefaultParametros(kInstalacion), SharedSecretKeys(m_settings.get()));
    EXPECT_EQ(read.Contrasena, QStringLiteral("vieja-clave"));
    TfwModuleUserStore s = store();
    StoreParametros(s, read, m_settings.get());
    EXPECT_TRUE(stored(QStringLiteral("Contrasena")).startsWith(QStringLiteral("enc1:")));
}

} // namespace
} // namespace talvo::warehouse
