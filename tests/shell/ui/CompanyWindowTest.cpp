// The company window offscreen on a test database: what a save writes and
// keeps, the checks before anything is written, creation with its starting
// parameters and the other areas' steps in their order, the certificate password.
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlError>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "framework/data/dmEmpresa.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGridEditor.h"
#include "framework/util/SecretBox.h"
#include "shell/core/CompanyCreation.h"
#include "shell/core/CompanyParameterDeclarations.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SharedSecretKey.h"
#include "shell/core/WarehouseConnectionString.h"
#include "shell/core/PasswordScrambler.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/RestrictedArea.h"
#include "shell/core/ShellServices.h"
#include "shell/ui/ShellWindowServices.h"
#include "shell/ui/TGN901B.h"
#include "shell/ui/TfrmAccessoAreaRestringida.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ScopedSettings.h"

#include <gtest/gtest.h>

namespace {

using namespace talvo;

// Drives the company window TGN901B through scripted sessions on a test database and checks the
// parameter text and rows left behind. A script replaces the modal loop: it edits sheet nodes and
// presses buttons, and EditCompany or CreateCompany then reports whether the window ended
// accepted. Other areas take part through the process-wide slots of CompanyWindowSlots(), which
// tests fill with recording functions to see which steps ran and in what order. Message boxes are
// answered from a queue, so an answer has to be queued before the action that asks. A second
// fixture at the end covers deletion, with its restricted-area dialog replaced as well.
const QString kSavedWarning = QStringLiteral("ATENCIÓN: Para que los cambios sean aplicados a los otros usuarios que "
                                             "estan conectados, debera pedirles que salgan y vuelvan a entrar a la "
                                             "aplicación");

// Each test starts with an empty Empresa table, a temporary settings file and the keyring switched
// off, so stored secrets and the start-up company do not touch the user's own settings.
class CompanyWindowTest : public test::DataConnectionTest<CompanyWindowTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("companywindow")); }
    void SetUp() override
    {
        test::DataConnectionTest<CompanyWindowTest>::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("TALVOSQL.ini")));
        // The call returns the former state, which TearDown passes back.
        m_keyring = SetKeyringEnabled(false);
        s_db->exec(QStringLiteral("DELETE FROM Empresa"));
        m_slots = CompanyWindowSlots();
    }
    void TearDown() override
    {
        // The slots outlive the test, and the functions put there capture its local variables by
        // reference. Without this copy back, a later test could call into variables that no longer
        // exist.
        CompanyWindowSlots() = m_slots;
        SetKeyringEnabled(m_keyring);
        TfwApplicationRegistry::SetStorageFile(QString());
        test::DataConnectionTest<CompanyWindowTest>::TearDown();
    }

    // The parameter text is bound rather than pasted into the SQL, so line breaks, quotes and
    // equals signs reach the column unchanged. The assertion at the end leaves only this helper;
    // the calling test goes on and fails at its own checks.
    void addCompany(int id, const QString &parameters, const QString &name = QStringLiteral("UNO"))
    {
        QSqlQuery q(s_db->connection());
        q.prepare(
            QStringLiteral("INSERT INTO Empresa (ID, Nombre, NIF, Decimales, Parametros) VALUES (?, ?, ?, 2, ?)"));
        q.addBindValue(id);
        q.addBindValue(name);
        q.addBindValue(QStringLiteral("B12345678"));
        q.addBindValue(parameters);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    QString stored(int id, const QString &column = QStringLiteral("Parametros"))
    {
        QSqlQuery q(s_db->connection());
        q.exec(QStringLiteral("SELECT %1 FROM Empresa WHERE ID = %2").arg(column).arg(id));
        return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }
    int companies()
    {
        QSqlQuery q(s_db->connection());
        q.exec(QStringLiteral("SELECT COUNT(*) FROM Empresa"));
        return q.next() ? q.value(0).toInt() : -1;
    }
    // The window "shown": runs the script, answers with the result it closed with.
    static void script(TGN901B &window, std::function<void(TGN901B &)> steps)
    {
        window.ModalRunner = [steps](TGN901B &w) {
            steps(w);
            return w.result();
        };
    }
    // A click runs the checks and the save before it returns, so a script can look at the result
    // or the database on the next line and press again if the window refused.
    static void pressOk(TGN901B &w) { w.OkButton()->click(); }
    static void pressCancel(TGN901B &w) { w.CancelButton()->click(); }

    QTemporaryDir m_dir;
    bool m_keyring = false;
    TCompanyWindowSlots m_slots;
};

TEST(CompanyCreationText, StartingParametersAsListed)
{
    const QString expected = QStringLiteral(
        "BaseCalculoMargenVentas=0\r\nContableNivelesPC=5\r\nContableGruposProveedores=40;41;173;523\r\n"
        "ContableGruposClientes=43;44\r\nContableRepercutidoPorcIVA=21\r\nContableRepercutidoPorcRE=0\r\n"
        "ContableSoportadoPorcIVA=21\r\nContableSoportadoPorcRE=0\r\nTipoCalculoMArgen=2\r\nMargenMinimo=0\r\n"
        "AvisaLimiteCredito=1\r\nOrdenCronologicoFacturasVentas=1\r\nPermiteMargenMinimo=1\r\n"
        "PermiteVentaACosteZero=1\r\nPromocionesVentasActivas=0\r\nVentasBuscarUltimoPrecioCliente=0\r\n"
        "VentasDiasBuscarUltimoPrecioCliente=60\r\nVentasSoloTarifaMinimaBuscarUltimoPrecioCliente=1\r\n"
        "AvisaStockNegativo=-1\r\nPermiteSalidaStockNegativo=-1\r\nAlmacenCentral=Central\r\nCalculoComisiones=-1\r\n"
        "CopiasPresupuestosVentas=1\r\nCopiasPedidosVentas=1\r\nCopiasAlbaranesVentas=1\r\nCopiasFacturasVentas=1\r\n"
        "CopiasPedidosCompras=1\r\nFmtMoneda=#,##0.00##;; \r\nFmtCantidad=#,##0.########;;#,###.##\r\n"
        "FmtPrecioCoste=#,##0.00##;;#,###.##\r\nFmtPrecioVenta=#,##0.00##;; \r\nFmtDtos=#,##0.00;;#,###.##\r\n"
        "FmtMargen=#,##0.00%;; \r\nFmtEntero=#,##0;;#,###\r\nSerieFmtDocA=Estandard\r\nGrupoContableNego=General\r\n"
        "GrupoContableNegoTaller=General\r\nGrupoContableNegoAlquiler=General\r\n"
        "CarpetaEnlaceContable=.\\LDG6\\DAT\r\nEnlaceContableCarteraVentasConceptoCliente=Cobro\r\n"
        "EnlaceContableCarteraVentasConceptoTesoreria=Remesa\r\nTipoIVA=Normal\r\nGrupoContableProd=General\r\n"
        "FormaPagoContado=Contado\r\nTratarRAEEComoCoste=-1\r\nComprasActualizarTarifasProveedores=1\r\n"
        "PedidosGuardarHistorico=1\r\nBaseCalculoTarifas=1\r\nAutoContabilizarFacturasVentas=1\r\n"
        "EnlazarVentasConModuloCaja=1\r\n");
    // The comparison covers order, CRLF line ends and the blank that closes some formats, such as
    // the one after the semicolons of FmtMoneda. Adding or moving a starting parameter changes
    // this text and the count below.
    EXPECT_EQ(DefaultCompanyParameters(), expected);
    EXPECT_EQ(TCompanyParameterList(expected).Count(), 50);
}

TEST_F(CompanyWindowTest, SaveKeepsUnknownKeysAndWritesWhatTheSheetShows)
{
    // The stored text mixes the awkward kinds of line: a value with a second equals sign, a key in
    // another letter case, a line without an equals sign, a key with an empty value and a numeric
    // zero.
    addCompany(1,
        QStringLiteral("Desconocida=a=b\r\nEMail=info@uno.es\r\nsin igual\r\nTP0010_UltimoEnvioProductos=01-02-2024\r\n"
                       "CertificadoContrasenya=\r\nOTClave=0\r\n"));
    TfwScriptedMessages messages;
    TGN901B window;
    window.Company = 1;
    bool reloaded = false;
    window.OnReloadCompany = [&reloaded] { reloaded = true; };
    QStringList shown;
    script(window, [&shown](TGN901B &w) {
        auto text = [&w](const char *key) { return w.Node(QString::fromLatin1(key))->GetDisplayText(); };
        // What the window shows differently from the session's loader.
        shown << text("CopiasPedidosCompras") << text("CopiasFacturasVentas") << text("OTSerie") << text("OTClave")
              << text("SepSubCategorias") << text("SEPA_Sufijo") << text("CarpetaVinculos")
              << text("ProAtributo4Titulo") << text("ContableGruposClientes");
        // A zero is displayed as blank, so the display text alone cannot tell it from a missing
        // value; the integer is read as well.
        EXPECT_EQ(w.Node(QStringLiteral("CopiasPedidosCompras"))->AsInteger(), 0);
        pressOk(w);
    });
    EXPECT_TRUE(window.EditCompany());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("1 - UNO"));
    // Same order as the nodes read in the script. OTSerie shows T here although the save below
    // writes 20 for it: what a node displays and what it stores can differ.
    EXPECT_EQ(shown,
        (QStringList {QString(), QString(), QStringLiteral("T"), QString(), QStringLiteral(":"), QStringLiteral("000"),
            QString(), QString(), QStringLiteral("43;44")}));
    EXPECT_TRUE(reloaded);
    EXPECT_EQ(messages.texts(), QStringList {kSavedWarning});

    // Reads the row back from the database instead of asking the window, so the checks see what
    // was written. Lines() keeps the order, which the position checks depend on.
    const TCompanyParameterList saved(stored(1));
    const QStringList lines = saved.Lines();
    // Unknown lines stay where they were, untouched; the e-mail key is written "Email" in place.
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.at(0), QStringLiteral("Desconocida=a=b"));
    EXPECT_EQ(lines.at(1), QStringLiteral("Email=info@uno.es"));
    EXPECT_EQ(lines.at(2), QStringLiteral("sin igual"));
    EXPECT_EQ(lines.at(3), QStringLiteral("TP0010_UltimoEnvioProductos=01-02-2024"));
    // Copies shown as 0 are written as 0, not dropped or turned into the loader's 1.
    for (const char *key : {"CopiasPedidosCompras", "CopiasPresupuestosVentas", "CopiasPedidosVentas",
             "CopiasAlbaranesVentas", "CopiasFacturasVentas"})
        EXPECT_EQ(saved.Value(QString::fromLatin1(key)), QStringLiteral("0")) << key;
    EXPECT_EQ(saved.Value(QStringLiteral("OTSerie")), QStringLiteral("20"));
    // This key and the two below were not in the stored text. A save writes the value the sheet
    // shows for a missing key, even for a date that was never set.
    EXPECT_EQ(saved.Value(QStringLiteral("AvisaLimiteCredito")), QStringLiteral("True"));
    EXPECT_EQ(saved.Value(QStringLiteral("ContableRepercutidoPorcIVA")), QStringLiteral("21"));
    EXPECT_EQ(saved.Value(QStringLiteral("SII_FechaInicio")), QStringLiteral("30-12-1899"));
    // An empty password drops its line, although the line was there before. The next two keys were
    // not stored and the window's switches are at their defaults, so the save must not introduce
    // them.
    EXPECT_FALSE(saved.Contains(QStringLiteral("CertificadoContrasenya")));
    EXPECT_FALSE(saved.Contains(QStringLiteral("PrecioVentaIVAIncluido")));
    EXPECT_FALSE(saved.Contains(QStringLiteral("CadenaConexionMecalux")));
    EXPECT_EQ(stored(1, QStringLiteral("Nombre")), QStringLiteral("UNO"));

    // A second save of an unchanged window writes the same bytes.
    TGN901B again;
    again.Company = 1;
    script(again, pressOk);
    TfwScriptedMessages quiet;
    EXPECT_TRUE(again.EditCompany());
    EXPECT_EQ(stored(1), saved.Text());
}

// The warehouse connection string's password is shown masked, kept under
// its mask and stored sealed; one stored in clear by an older program is
// sealed at the next save.
TEST_F(CompanyWindowTest, TheWarehousePasswordIsShownMaskedAndStoredSealed)
{
    QTemporaryDir dir;
    const test::ScopedSettingsFolder settings(dir.path());
    // Sealing needs the shared key, so it is written before a window opens. The scoped folder
    // above keeps this QSettings value out of the user's own settings.
    QSettings().setValue(QLatin1String(SharedSecretKeySetting), QString::fromLatin1(NewSecretKey().toBase64()));
    // The password starts in clear, as stored by an older program.
    addCompany(1, QStringLiteral("CadenaConexionMecalux=Data Source=SRV;User ID=sa;Password=vieja\r\n"));
    // The cases build on one another, since each window opens what the last one saved. The first
    // changes the server and leaves the mask alone, so the old password vieja must survive under
    // the new server OTRO; that saved string, masked again, is what the second case is shown
    // before it types nueva.
    const struct {
        const char *shown;
        const char *typed;
        const char *opened;
    } cases[] = {
        {"Data Source=SRV;User ID=sa;Password=********", "Data Source=OTRO;User ID=sa;Password=********",
            "Data Source=OTRO;User ID=sa;Password=vieja"},
        {"Data Source=OTRO;User ID=sa;Password=********", "Data Source=OTRO;User ID=sa;Password=nueva",
            "Data Source=OTRO;User ID=sa;Password=nueva"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        TfwScriptedMessages messages;
        TGN901B window;
        window.Company = 1;
        // Without this switch the save does not write the connection string.
        window.Switches.IntegracionMecalux = true;
        script(window, [&c](TGN901B &w) {
            TfwDataSheetNode *node = w.Node(QStringLiteral("CadenaConexionMecalux"));
            EXPECT_EQ(node->GetDisplayText(), QString::fromLatin1(c.shown));
            node->SetText(QString::fromLatin1(c.typed));
            pressOk(w);
        });
        EXPECT_TRUE(window.EditCompany());
        const QString saved = TCompanyParameterList(stored(1)).Value(QStringLiteral("CadenaConexionMecalux"));
        // Only the password is sealed, inside the string and marked by its prefix; neither clear
        // password may appear anywhere in the saved value.
        EXPECT_TRUE(saved.contains(QStringLiteral("Password=enc1:"))) << saved.toStdString();
        EXPECT_FALSE(saved.contains(QStringLiteral("vieja")) || saved.contains(QStringLiteral("nueva")));
        // Opening with the shared keys gives back the whole connection string with the password in
        // clear, which proves that the mask itself was never sealed as the password.
        EXPECT_EQ(OpenWarehousePassword(saved, SharedSecretKeys()), QString::fromLatin1(c.opened));
    }
}

TEST_F(CompanyWindowTest, SwitchesDecideTheVatIncludedAndWarehouseSystemKeys)
{
    addCompany(1, QStringLiteral("CadenaConexionMecalux=srv\r\nPrecioVentaIVAIncluido=True\r\n"));
    TfwScriptedMessages messages;
    TGN901B window;
    window.Company = 1;
    // With this switch on, the sheet has no VentasConIVAIncluido node, and the save keeps the
    // stored PrecioVentaIVAIncluido without writing the other key.
    window.Switches.VentasTiendas = true;
    window.Switches.IntegracionMecalux = true;
    script(window, [](TGN901B &w) {
        EXPECT_EQ(w.Node(QStringLiteral("VentasConIVAIncluido")), nullptr);
        // A connection string without a password part is shown as it is, with no mask added.
        EXPECT_EQ(w.Node(QStringLiteral("CadenaConexionMecalux"))->GetDisplayText(), QStringLiteral("srv"));
        w.Node(QStringLiteral("CadenaConexionMecalux"))->SetText(QStringLiteral("otro"));
        pressOk(w);
    });
    EXPECT_TRUE(window.EditCompany());
    const TCompanyParameterList saved(stored(1));
    EXPECT_EQ(saved.Value(QStringLiteral("CadenaConexionMecalux")), QStringLiteral("otro"));
    EXPECT_EQ(saved.Value(QStringLiteral("PrecioVentaIVAIncluido")), QStringLiteral("True"));
    EXPECT_FALSE(saved.Contains(QStringLiteral("VentasConIVAIncluido")));
}

TEST_F(CompanyWindowTest, NodeHooksAskAndKeepTheOldValueOnNo)
{
    addCompany(1, QStringLiteral("LiquidacionIVAContador=3\r\nContableSubcuentasLong=10\r\n"));
    TfwScriptedMessages messages;
    TGN901B window;
    window.Company = 1;
    script(window, [&messages](TGN901B &w) {
        TfwDataSheetNode *nif = w.Node(QStringLiteral("NIF"));
        // The question is asked inside SetText, so the answer must already be waiting. On No the
        // setter leaves the former NIF in the node.
        messages.answer(TfwScriptedMessages::result(mrNo));
        nif->SetText(QStringLiteral("X-1"));
        EXPECT_EQ(nif->GetValue().toString(), QStringLiteral("B12345678"));
        // This NIF is accepted without a question: the hyphen goes and the letter is put in upper
        // case, giving 12345678Z.
        nif->SetText(QStringLiteral("12345678-z"));
        EXPECT_EQ(nif->GetValue().toString(), QStringLiteral("12345678Z"));

        TfwDataSheetNode *counter = w.Node(QStringLiteral("LiquidacionIVAContador"));
        messages.answer(TfwScriptedMessages::result(mrNo));
        counter->SetValue(4);
        EXPECT_EQ(counter->AsInteger(), 3);
        // Enter takes the preselected button. For the counter that is Yes, so 5 is kept; for the
        // credit warning below it is No, so the option stays on.
        messages.answer(TfwScriptedMessages::enter());
        counter->SetValue(5);
        EXPECT_EQ(counter->AsInteger(), 5);

        TfwDataSheetNode *credit = w.Node(QStringLiteral("AvisaLimiteCredito"));
        messages.answer(TfwScriptedMessages::enter()); // default No
        credit->SetValue(false);
        EXPECT_TRUE(credit->GetValue().toBool());

        TfwDataSheetNode *length = w.Node(QStringLiteral("ContableSubcuentasLong"));
        // These limits are refused by throwing, not by asking. With 10 stored, both 9 and 13 are
        // turned down and the node still holds 10 afterwards.
        EXPECT_THROW(length->SetValue(9), EStop);
        EXPECT_THROW(length->SetValue(13), EStop);
        EXPECT_THROW(w.Node(QStringLiteral("ContableNivelesPC"))->SetValue(7), EStop);
        EXPECT_EQ(length->AsInteger(), 10);
    });
    window.EditCompany();
    const QStringList texts = messages.texts();
    // One question for the NIF, two for the counter and one for the credit warning. The count also
    // shows that the corrected NIF and the refused lengths opened no message box.
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts.at(0), QStringLiteral("Este NIF podria ser incorrecto ¿Confirma el NIF?"));
    EXPECT_EQ(texts.at(1), QStringLiteral("¿Confirma que desea Cambiar el \"Contador de Declaraciones\"?"));
    EXPECT_EQ(texts.at(2), texts.at(1));
    EXPECT_TRUE(texts.at(3).startsWith(QStringLiteral("Si desactiva esta opción, la aplicación TALVO SQL no le avisara "
                                                      "de los excesos del límite de crédito")));
    EXPECT_EQ(messages.messages.at(3).defaultButton, 2);
}

TEST_F(CompanyWindowTest, LookupsOfferTheirListOnlyOnceRegistered)
{
    addCompany(1, QString());
    // The node looks for the registered name TluTiposIVA; which class stands behind it does not
    // matter to this check. The other two names are not registered here, so their nodes keep an
    // empty LookupClass.
    RegisterLookUpListClass(QStringLiteral("TluTiposIVA"), &TluEmpresa::staticMetaObject);
    TfwScriptedMessages messages;
    TGN901B window;
    window.Company = 1;
    script(window, [](TGN901B &w) {
        EXPECT_EQ(w.Node(QStringLiteral("TipoIVA"))->LookupClass, QStringLiteral("TluTiposIVA"));
        EXPECT_TRUE(w.Node(QStringLiteral("TipoIRPF"))->LookupClass.isEmpty());
        EXPECT_TRUE(w.Node(QStringLiteral("FormaPagoContado"))->LookupClass.isEmpty());
    });
    window.EditCompany();
    // Registration is process-wide. Taking the name back keeps later windows from offering this
    // list.
    RegisterLookUpListClass(QStringLiteral("TluTiposIVA"), nullptr);
}

TEST_F(CompanyWindowTest, CancelOnTheFirstCompanyIsRefusedThenItIsCreated)
{
    TfwScriptedMessages messages;
    TGN901B window;
    QString startedFrom;
    script(window, [&](TGN901B &w) {
        // Taken before any button is pressed, since saving rewrites the parameter text.
        startedFrom = w.Parameters().Text();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Crear Empresa"));
        EXPECT_FALSE(w.Node(QStringLiteral("ID"))->ReadOnly);
        // With the table empty the window proposes code 1 and builds the name from it.
        EXPECT_EQ(w.Node(QStringLiteral("ID"))->AsInteger(), 1);
        EXPECT_EQ(w.Node(QStringLiteral("Nombre"))->GetValue().toString(), QStringLiteral("EMPRESA 1"));
        // Because CreateCompany was told this is the first company, Cancel only shows a message.
        // The window stays open and the same script can go on to press OK.
        pressCancel(w);
        EXPECT_EQ(messages.texts(), QStringList {QStringLiteral("Debe crear al menos una Empresa")});
        EXPECT_EQ(w.result(), QDialog::Rejected);
        pressOk(w);
    });
    EXPECT_TRUE(window.CreateCompany(true));
    EXPECT_EQ(startedFrom, DefaultCompanyParameters());
    EXPECT_EQ(stored(1, QStringLiteral("Nombre")), QStringLiteral("EMPRESA 1"));
    // No structure questions, no saved-changes warning, no model-chart question without its importer.
    EXPECT_EQ(messages.texts().size(), 1);

    // Every starting line survives: unshown keys byte for byte, shown ones with the same meaning.
    const TCompanyParameterList saved(stored(1));
    // The defaults serve as the list of keys to check, so a new starting parameter is covered
    // without a change here.
    const TCompanyParameterList defaults(DefaultCompanyParameters());
    for (const QString &line : defaults.Lines()) {
        const QString key = line.section(u'=', 0, 0);
        // Takes what follows the first equals sign, so a value that contains another one stays
        // whole.
        const QString value = line.section(u'=', 1);
        const QString now = saved.Value(key);
        SCOPED_TRACE(key.toStdString());
        // The sheet writes a yes/no parameter as a word, so AvisaLimiteCredito=1 comes back as
        // True, and a 0 may come back as False. A number such as a count of copies keeps its
        // digits. Anything else, formats included, must match exactly.
        if (value == QLatin1String("1") || value == QLatin1String("-1"))
            EXPECT_TRUE(now == QLatin1String("True") || now == value) << now.toStdString();
        else if (value == QLatin1String("0") && (now == QLatin1String("False")))
            SUCCEED();
        else
            EXPECT_EQ(now, value);
    }
    // And the record a session loads from it is the one the starting text gives.
    CurrentCompany = 1;
    ReloadCompanySettings(m_conn.get());
    // A copy, not a reference: the reload further down replaces the active record, and a reference
    // could end up comparing the record with itself.
    const TkvRegistroEmpresa fromSaved = kvRegistroEmpresaActiva();
    // Puts the untouched starting text in the same row, so both records are loaded along the same
    // path and differ only in the text. Quotes are doubled because the text is pasted into the
    // statement.
    s_db->exec(QStringLiteral("UPDATE Empresa SET Parametros = '%1' WHERE ID = 1")
                   .arg(DefaultCompanyParameters().replace(u'\'', QStringLiteral("''"))));
    ReloadCompanySettings(m_conn.get());
    const TkvRegistroEmpresa &fromDefaults = kvRegistroEmpresaActiva();
    EXPECT_EQ(fromSaved.TipoCalculoMArgen, fromDefaults.TipoCalculoMArgen);
    EXPECT_EQ(fromSaved.AvisaStockNegativo, fromDefaults.AvisaStockNegativo);
    EXPECT_EQ(fromSaved.ContableRepercutidoPorcIVA, fromDefaults.ContableRepercutidoPorcIVA);
    EXPECT_EQ(fromSaved.BaseCalculoTarifas, fromDefaults.BaseCalculoTarifas);
    EXPECT_EQ(fromSaved.FmtMoneda, fromDefaults.FmtMoneda);
    EXPECT_EQ(fromSaved.SerieFmtDoc[1], QStringLiteral("Estandard"));
    EXPECT_EQ(fromSaved.CopiasFacturasVentas, 1);
    // The loaded settings belong to the session, not to this test, so they are dropped before the
    // next one.
    ClearCompanySettings();
}

// A parameter of an area the program does not have: its one declaration
// puts it in a new company's text, in the window (where it is shown, read and
// written by its kind) and in the session, read by its accessor.
TEST_F(CompanyWindowTest, OneDeclarationReachesNewCompanyWindowAndSession)
{
    // Three different numbers tell the sources apart: 7 is the default for a company without the
    // key, 15 the starting value for a new company, and 20 what the script types. The group path
    // becomes two nested headings in the sheet.
    RegisterCompanyParameters(QStringLiteral("prueba"),
        {{.key = "PruebaDiasAviso",
            .kind = TCompanyParameterKind::Integer,
            .defaultValue = 7,
            .group = "Ventas>Avisos de Prueba",
            .caption = "Días de Aviso",
            .startingValue = "15"}});
    // Registering an empty list under the same name removes the declaration. A destructor does it
    // because a failed ASSERT returns from the test early, and the parameter would then stay in
    // the starting text and sheets of later tests.
    struct Undeclare {
        ~Undeclare() { RegisterCompanyParameters(QStringLiteral("prueba"), {}); }
    } undeclare;
    const TCompanyParameter<int> diasAviso {QStringLiteral("PruebaDiasAviso")};

    // The declared line comes at the very end of the starting text, behind the fixed ones.
    EXPECT_TRUE(DefaultCompanyParameters().endsWith(QStringLiteral("PruebaDiasAviso=15\r\n")));

    addCompany(1, QStringLiteral("Otra=1\r\n"));
    TfwScriptedMessages messages;
    TGN901B create;
    script(create, [](TGN901B &w) {
        TfwDataSheetNode *node = w.Node(QStringLiteral("PruebaDiasAviso"));
        // Within the script a failed ASSERT leaves only the script. OK is then never pressed and
        // CreateCompany returns false, which the assertion after the script catches.
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetCaption(), QStringLiteral("Días de Aviso"));
        ASSERT_NE(node->Parent(), nullptr);
        EXPECT_EQ(node->Parent()->GetCaption(), QStringLiteral("Avisos de Prueba"));
        ASSERT_NE(node->Parent()->Parent(), nullptr);
        EXPECT_EQ(node->Parent()->Parent()->GetCaption(), QStringLiteral("Ventas"));
        EXPECT_EQ(node->ValueType(), ntInteger);
        EXPECT_EQ(node->AsInteger(), 15);
        // Company 1 already exists, so the new one takes code 2, which the session checks further
        // down use.
        w.Node(QStringLiteral("ID"))->SetValue(2);
        w.Node(QStringLiteral("Nombre"))->SetText(QStringLiteral("DOS"));
        node->SetValue(20);
        pressOk(w);
    });
    ASSERT_TRUE(create.CreateCompany(false));
    EXPECT_EQ(TCompanyParameterList(stored(2)).Value(QStringLiteral("PruebaDiasAviso")), QStringLiteral("20"));

    // A company without the key shows the default and writes it.
    TGN901B edit;
    edit.Company = 1;
    int shown = -1;
    script(edit, [&shown](TGN901B &w) {
        shown = w.Node(QStringLiteral("PruebaDiasAviso"))->AsInteger();
        pressOk(w);
    });
    ASSERT_TRUE(edit.EditCompany());
    // 7, not 15: the starting value goes into new companies only, while an existing one without
    // the key gets the default.
    EXPECT_EQ(shown, 7);
    EXPECT_EQ(TCompanyParameterList(stored(1)).Value(QStringLiteral("PruebaDiasAviso")), QStringLiteral("7"));

    // The session: the open company's value, the default for an unreadable one.
    const struct {
        const char *parameters;
        // The key is matched without regard to case and blanks around the number are ignored, so "
        // 3 " reads as 3. Text that is no number and a missing key both give the default 7.
        int expected;
    } cases[] = {{"PruebaDiasAviso=20\r\n", 20}, {"pruebadiasaviso= 3 \r\n", 3}, {"PruebaDiasAviso=x\r\n", 7}, {"", 7}};
    CurrentCompany = 2;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.parameters);
        s_db->exec(
            QStringLiteral("UPDATE Empresa SET Parametros = '%1' WHERE ID = 2").arg(QLatin1String(c.parameters)));
        // The session keeps what it last loaded, so the changed row is not seen until this reload.
        ReloadCompanySettings(m_conn.get());
        EXPECT_EQ(diasAviso(), c.expected);
        // Reads from a given list instead of the session, and must agree with the session's
        // accessor for the same text.
        EXPECT_EQ(diasAviso.Of(TCompanyParameterList(QString::fromLatin1(c.parameters)), 2), c.expected);
    }
    ClearCompanySettings();
    // With no company loaded the accessor still answers, with the declared default.
    EXPECT_EQ(diasAviso(), 7);
}

TEST_F(CompanyWindowTest, CancelOfALaterCreationCloses)
{
    addCompany(1, QString());
    TfwScriptedMessages messages;
    TGN901B window;
    script(window, pressCancel);
    // A company exists already, so unlike the first creation Cancel closes at once, without a
    // message, and adds no row.
    EXPECT_FALSE(window.CreateCompany(false));
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(companies(), 1);
}

TEST_F(CompanyWindowTest, InvalidCodeOrNameRefusedBeforeAnythingIsWritten)
{
    addCompany(1, QString());
    QStringList ran;
    // Records if it is run. A refused code or name must stop the save before this step, so the
    // list has to stay empty.
    AddCompanyBaseRows(QStringLiteral("test"), [&ran](TfwConnection &, int) { ran << QStringLiteral("base"); });
    const struct {
        int code;
        const char *name;
        const char *refusal;
    } cases[] = {
        {0, "NUEVA", "Código Empresa Incorrecto"},
        {-3, "NUEVA", "Código Empresa Incorrecto"},
        {2, "   ", "Nombre Empresa Incorrecto"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.refusal);
        TfwScriptedMessages messages;
        TGN901B window;
        script(window, [&c](TGN901B &w) {
            w.Node(QStringLiteral("ID"))->SetValue(c.code);
            w.Node(QStringLiteral("Nombre"))->SetText(QString::fromUtf8(c.name));
            // The refused OK leaves the window open, so Cancel has to end the session. The single
            // message checked below shows that Cancel added none of its own.
            pressOk(w);
            pressCancel(w);
        });
        EXPECT_FALSE(window.CreateCompany(false));
        EXPECT_EQ(messages.texts(), QStringList {QString::fromUtf8(c.refusal)});
        EXPECT_EQ(companies(), 1);
        EXPECT_TRUE(ran.isEmpty());
    }
}

TEST_F(CompanyWindowTest, CreationRunsTheAreasStepsInOrder)
{
    addCompany(1, QString());
    QStringList ran;
    // Replaces the slots directly, including the whole list of base-row steps, so the record holds
    // just what is set here. TearDown restores them.
    TCompanyWindowSlots &s = CompanyWindowSlots();
    s.insertBaseRows
        = {{QStringLiteral("first"), [&ran](TfwConnection &, int c) { ran << QStringLiteral("base %1").arg(c); }},
            {QStringLiteral("second"), [&ran](TfwConnection &, int c) { ran << QStringLiteral("more %1").arg(c); }}};
    s.createCashDesks = [&ran](TfwConnection &, int c) { ran << QStringLiteral("cash %1").arg(c); };
    // The fiscal-year step fails on purpose. The later steps still run and the messages hold
    // nothing but the chart question, so this failure neither stops the creation nor reaches the
    // user.
    s.addFiscalYear = [&ran](TfwConnection &, int c, int year) {
        ran << QStringLiteral("year %1 %2").arg(c).arg(year);
        throw EStop(QStringLiteral("No es psoible añadir un ejercicio con el año: 1"));
    };
    s.createWithholdingTypes = [&ran](TfwConnection &, int c) { ran << QStringLiteral("irpf %1").arg(c); };
    s.importModelChart = [&ran](TfwConnection &, int c) { ran << QStringLiteral("chart %1").arg(c); };
    s.lengthenSubaccounts = [&ran](TfwConnection &, int c, int from, int to) {
        ran << QStringLiteral("lengthen %1 %2 %3").arg(c).arg(from).arg(to);
        return true;
    };
    TfwScriptedMessages messages;
    messages.answer(TfwScriptedMessages::enter()); // copy the model chart (default Yes)
    TGN901B window;
    script(window, [](TGN901B &w) {
        w.Node(QStringLiteral("ID"))->SetValue(4);
        w.Node(QStringLiteral("Nombre"))->SetText(QStringLiteral("CUATRO"));
        // Differs from the length of 8 a new company starts with, which is what makes the
        // lengthening step run, called with 8 and 10.
        w.Node(QStringLiteral("ContableSubcuentasLong"))->SetValue(10);
        pressOk(w);
    });
    EXPECT_TRUE(window.CreateCompany(false));
    const QString year = QString::number(QDate::currentDate().year());
    // The base rows run in the order of their list. Lengthening comes last, after the model chart,
    // so that the accounts copied from the chart are there to be lengthened.
    EXPECT_EQ(ran,
        (QStringList {QStringLiteral("base 4"), QStringLiteral("more 4"), QStringLiteral("cash 4"),
            QStringLiteral("year 4 ") + year, QStringLiteral("irpf 4"), QStringLiteral("chart 4"),
            QStringLiteral("lengthen 4 8 10")}));
    EXPECT_EQ(messages.texts(), QStringList {QStringLiteral("¿Desea Copiar el Plan Contable Modelo?")});
    EXPECT_EQ(stored(4, QStringLiteral("Nombre")), QStringLiteral("CUATRO"));
    EXPECT_EQ(TCompanyParameterList(stored(4)).Value(QStringLiteral("ContableSubcuentasLong")), QStringLiteral("10"));
}

TEST_F(CompanyWindowTest, AFailingStepKeepsNoCompanyAndTheWindowTriesAgain)
{
    addCompany(1, QString());
    // Captured by reference: the script clears it between two presses of OK, so the same step
    // fails first and succeeds later.
    bool fail = true;
    AddCompanyBaseRows(QStringLiteral("test"), [&fail](TfwConnection &connection, int c) {
        TfwDBCommand command;
        command.SetDBConnection(&connection);
        command.SetCommandText(QStringLiteral("INSERT INTO Tarifas (Empresa, Codigo) VALUES (:@Empresa, 'Base')"));
        command.Execute({{QStringLiteral("@Empresa"), c}});
        // Thrown after the insert, so there is a row to undo besides the company itself.
        if (fail)
            throw EStop(QStringLiteral("Tabla no disponible"));
    });
    TfwScriptedMessages messages;
    TGN901B window;
    QStringList between;
    script(window, [&](TGN901B &w) {
        w.Node(QStringLiteral("ID"))->SetValue(3);
        w.Node(QStringLiteral("Nombre"))->SetText(QStringLiteral("TRES"));
        pressOk(w);
        // Looks at the database while the window is still open, between the two tries; afterwards
        // the second try would hide what the first one left.
        between << QString::number(w.result()) << QString::number(companies()) << stored(3, QStringLiteral("Nombre"));
        fail = false;
        pressOk(w);
    });
    EXPECT_TRUE(window.CreateCompany(false));
    // The first try left neither the company nor the row written before the failure.
    EXPECT_EQ(
        between, (QStringList {QString::number(QDialog::Rejected), QStringLiteral("1"), QStringLiteral("<none>")}));
    EXPECT_EQ(messages.texts(), QStringList {QStringLiteral("Tabla no disponible")});
    // The window takes over the new code once the company is really created.
    EXPECT_EQ(window.Company, 3);
    EXPECT_EQ(stored(3, QStringLiteral("Nombre")), QStringLiteral("TRES"));
    QSqlQuery q(s_db->connection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM Tarifas WHERE Empresa = 3")));
    ASSERT_TRUE(q.next());
    // Exactly one row: two would mean that the first try's insert was kept.
    EXPECT_EQ(q.value(0).toInt(), 1);
    // SetUp empties Empresa but not Tarifas, so this row would otherwise stay for later tests.
    s_db->exec(QStringLiteral("DELETE FROM Tarifas WHERE Empresa = 3"));
}

TEST_F(CompanyWindowTest, AFailingModelChartIsAWarningAndCreationEnds)
{
    addCompany(1, QString());
    // A failure here is treated differently from one in the base rows: the company stays, and the
    // error text is shown under a warning after a blank line.
    CompanyWindowSlots().importModelChart
        = [](TfwConnection &, int) { throw EStop(QStringLiteral("Fichero no encontrado")); };
    TfwScriptedMessages messages;
    // Enter accepts the copy of the model chart, as Yes is preselected.
    messages.answer(TfwScriptedMessages::enter());
    TGN901B window;
    script(window, [](TGN901B &w) {
        w.Node(QStringLiteral("ID"))->SetValue(2);
        w.Node(QStringLiteral("Nombre"))->SetText(QStringLiteral("DOS"));
        pressOk(w);
    });
    EXPECT_TRUE(window.CreateCompany(false));
    ASSERT_EQ(messages.texts().size(), 2);
    EXPECT_EQ(messages.texts().at(1),
        QStringLiteral("No ha sido posible cargar el Plan Contable modelo\r\n\r\nFichero no encontrado"));
    // The existing company and the new one, so the failed chart did not undo the creation.
    EXPECT_EQ(companies(), 2);
}

TEST_F(CompanyWindowTest, StructureChangeRunsTheLedgerStepsAroundTheSave)
{
    // No account length is stored, so the change counts from 8, and the presence of the key in the
    // row later shows whether the save has happened. The groups listed here are what the analytics
    // step must receive.
    addCompany(1, QStringLiteral("ContableAnaliticaGrupos=6;7;9\r\n"));
    QStringList ran;
    TCompanyWindowSlots &s = CompanyWindowSlots();
    // Notes whether the new length is already in the row when the step runs. The expected saved:0
    // means that the accounts are lengthened before the parameters are saved.
    s.lengthenSubaccounts = [&ran, this](TfwConnection &, int c, int from, int to) {
        ran << QStringLiteral("lengthen %1 %2 %3 saved:%4")
                   .arg(c)
                   .arg(from)
                   .arg(to)
                   .arg(stored(1).contains(QStringLiteral("ContableSubcuentasLong")));
        return true;
    };
    // The group accounts are made from the saved length.
    s.regenerateHigherAccounts = [&ran, this](TfwConnection &, int c) {
        // Here saved:1 is expected, since this step reads the length from the saved parameters and
        // would build group accounts of the old length if it ran earlier.
        ran << QStringLiteral("higher %1 saved:%2")
                   .arg(c)
                   .arg(stored(1).contains(QStringLiteral("ContableSubcuentasLong=10")));
    };
    s.regenerateLedgerBalanceViews = [&ran](TfwConnection &) { ran << QStringLiteral("ledger"); };
    s.regenerateBankBalanceView = [&ran](TfwConnection &) { ran << QStringLiteral("bank"); };
    s.activateAnalytics
        = [&ran](TfwConnection &, int, const QString &groups) { ran << QStringLiteral("activate ") + groups; };
    TfwScriptedMessages messages;
    TGN901B window;
    window.Company = 1;
    window.OnReloadCompany = [&ran] { ran << QStringLiteral("reload"); };
    script(window, [&messages](TGN901B &w) {
        // Setting the three values asks nothing yet; the questions come together when OK is
        // pressed.
        w.Node(QStringLiteral("ContableAnaliticaActivada"))->SetValue(true);
        w.Node(QStringLiteral("ContableNivelesPC"))->SetValue(6);
        w.Node(QStringLiteral("ContableSubcuentasLong"))->SetValue(10);
        // No to the sub-account length: the window stays open, nothing ran.
        messages.answer({TfwScriptedMessages::result(mrYes), TfwScriptedMessages::result(mrYes),
            TfwScriptedMessages::result(mrNo)});
        pressOk(w);
        EXPECT_EQ(w.result(), QDialog::Rejected);
        messages.answer({TfwScriptedMessages::result(mrYes), TfwScriptedMessages::result(mrYes),
            TfwScriptedMessages::result(mrYes)});
        // The second OK asks the three questions again from the first one; the two Yes answers of
        // the refused try are not remembered.
        pressOk(w);
    });
    EXPECT_TRUE(window.EditCompany());
    EXPECT_TRUE(window.StructureChanged());
    // Lengthening and the balance views come before the reload, while the higher accounts and the
    // analytics come after it. Nothing appears twice, so the refused OK ran no step.
    EXPECT_EQ(ran,
        (QStringList {QStringLiteral("lengthen 1 8 10 saved:0"), QStringLiteral("ledger"), QStringLiteral("bank"),
            QStringLiteral("reload"), QStringLiteral("higher 1 saved:1"), QStringLiteral("activate 6;7;9")}));
    const QStringList texts = messages.texts();
    // Three questions for each press of OK, plus the warning after the save.
    ASSERT_EQ(texts.size(), 7);
    EXPECT_EQ(texts.at(0), QStringLiteral("¿Confirma la Activación de la Contabilidad Analítica?"));
    EXPECT_EQ(texts.at(1), QStringLiteral("¿Confirma el cambio de Niveles del Plan Contable?"));
    EXPECT_EQ(texts.at(2), QStringLiteral("¿Confirma el cambio de la longitud de las subcuentas?"));
    EXPECT_EQ(texts.at(6), kSavedWarning);
    // The second button is No, so pressing Enter does not confirm a structure change.
    for (const TfwMessageRequest &question : messages.messages.mid(0, 6))
        EXPECT_EQ(question.defaultButton, 2);
}

TEST_F(CompanyWindowTest, AnEnteredCertificatePasswordIsStoredSealedAndAFailedTestRemovesIt)
{
    // Sealing a password creates a key in QSettings, and this keeps it in the temporary folder. No
    // key is written here beforehand, because the test also checks the message about the new one.
    const test::ScopedSettingsFolder settings(m_dir.path());
    // The form in which older programs stored the password. It has to stay readable until a new
    // password is entered.
    const QString scrambled = ScrambleText(QStringLiteral("antigua"), CertificatePasswordKey());
    addCompany(
        1, QStringLiteral("CertificadoDigital=/tmp/empresa.p12\r\nCertificadoContrasenya=%1\r\n").arg(scrambled));
    // Reads the database on each call, so it always gives the value after the latest save.
    const auto kept
        = [this] { return TCompanyParameterList(stored(1)).Value(QStringLiteral("CertificadoContrasenya")); };
    {
        // Saved without a new password, an older program's value stays as it was, and reads.
        TfwScriptedMessages messages;
        TGN901B window;
        window.Company = 1;
        script(window, [](TGN901B &w) { pressOk(w); });
        EXPECT_TRUE(window.EditCompany());
        EXPECT_EQ(kept(), scrambled);
        EXPECT_EQ(TkvParametrosEmpresa(m_conn.get(), 1).GetCertificadoContrasenya(), QStringLiteral("antigua"));
    }
    QStringList tested;
    // Takes the place of reading a real certificate file: one password passes and others throw, as
    // a failed reading would.
    CompanyWindowSlots().testCertificate = [&tested](const QString &path, const QString &password) {
        tested << path;
        if (password != QLatin1String("buena"))
            throw EStop(QStringLiteral("Digital Signer. Error Leyendo Certificado"));
    };

    const struct {
        const char *typed;
        bool passes;
    } cases[] = {{"mala", false}, {"buena", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        TfwScriptedMessages messages;
        TGN901B window;
        window.Company = 1;
        window.CertificatePasswordPrompt = [&c] { return std::optional<QString>(QString::fromLatin1(c.typed)); };
        script(window, [](TGN901B &w) {
            TfwDataSheetNode *node = w.Node(QStringLiteral("CertificadoContrasenya"));
            // Text typed straight into the node is not taken as the password. It has to come
            // through EnterCertificatePassword, which asks the prompt set above.
            node->SetText(QStringLiteral("tecleada"));
            EXPECT_NE(node->GetDisplayText(), QStringLiteral("tecleada"));
            w.EnterCertificatePassword();
            pressOk(w);
        });
        EXPECT_TRUE(window.EditCompany());
        // Whether the certificate test passed or not, the typed password must not appear in clear
        // anywhere in the parameters.
        EXPECT_FALSE(stored(1).contains(QString::fromLatin1(c.typed)));
        if (c.passes) {
            ASSERT_GE(messages.texts().size(), 2);
            EXPECT_EQ(messages.texts().first(),
                QStringLiteral("Test de lectura del \"Certificado Digital\" pasado correctamente"));
            // The first password sealed made the installation's key: where it should go.
            EXPECT_TRUE(messages.texts().at(1).contains(QSettings().fileName()))
                << messages.texts().at(1).toStdString();
            EXPECT_TRUE(messages.texts().at(1).contains(SharedSecretSettingsFile()));
            EXPECT_TRUE(kept().startsWith(QStringLiteral("enc1:"))) << kept().toStdString();
            EXPECT_EQ(OpenCertificatePassword(kept()), QStringLiteral("buena"));
            // The same reader that understood the older form also opens the sealed one, so callers
            // need not know which is stored.
            EXPECT_EQ(TkvParametrosEmpresa(m_conn.get(), 1).GetCertificadoContrasenya(), QStringLiteral("buena"));
        } else {
            EXPECT_TRUE(messages.texts().first().contains(QStringLiteral("Error Leyendo Certificado")));
            // The save itself succeeded, but the older password is gone as well: a failed test
            // does not fall back to it.
            EXPECT_TRUE(kept().isEmpty());
        }
    }
    // One certificate test for each password entered, each with the path stored in the company's
    // parameters.
    EXPECT_EQ(tested, (QStringList {QStringLiteral("/tmp/empresa.p12"), QStringLiteral("/tmp/empresa.p12")}));

    // What the node shows for a stored password is a mask, never the password.
    TfwScriptedMessages messages;
    TGN901B window;
    window.Company = 1;
    script(window, [](TGN901B &w) {
        // Twelve characters for a password of five, so the mask does not give away its length.
        EXPECT_EQ(w.Node(QStringLiteral("CertificadoContrasenya"))->GetDisplayText(), QStringLiteral("************"));
    });
    window.EditCompany();
}

} // namespace

namespace {

using namespace talvo;

// "Borrar": edit mode only; the restricted-area confirmation comes before
// the two questions (No preselected), and the window closes with Cancel once
// the company is gone.
class CompanyDeletionWindowTest : public test::DataConnectionTest<CompanyDeletionWindowTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("companydeletion")); }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        // Provides company 2, named DOS, together with rows that belong to it.
        test::writeCompanyDeletionRows(*s_db);
        CurrentUserId = 9;
        // Gives the user the restricted-area right, so that the outcome depends on the dialog
        // runner below.
        ShellServices::Replace(
            &TShellServices::restrictedAreaRightReader, [] { return true; }, "restrictedAreaRightReader");
        // Answers the dialog without showing it. It writes to the same list as the message hook
        // below, so the test can see that the confirmation comes before the questions. The former
        // runner is kept for TearDown.
        m_previousRunner = ShellWindowServices::Replace(
            &TShellWindowServices::restrictedAreaDialogRunner,
            [this](TfrmAccessoAreaRestringida &dialog) {
                order << QStringLiteral("acceso ") + dialog.UserEdit()->text();
                return confirm ? int(QDialog::Accepted) : int(QDialog::Rejected);
            },
            "restrictedAreaDialogRunner");
        messages.onMessage = [this](const TfwMessageRequest &request) { order << request.text; };
    }
    // Both replacements are process-wide and the runner captures this fixture, so they must go
    // before the fixture does.
    void TearDown() override
    {
        ShellWindowServices::Replace(
            &TShellWindowServices::restrictedAreaDialogRunner, m_previousRunner, "restrictedAreaDialogRunner");
        ShellServices::Replace(&TShellServices::restrictedAreaRightReader, {}, "restrictedAreaRightReader");
        DataConnectionTest::TearDown();
    }
    int companies() { return test::countCompanyRows(*s_db, 2); }
    // Opens company 2, presses the delete button and reports whether the company was deleted.
    // EditCompany is expected to return false in either case, because a deletion closes the window
    // as Cancel does; Deleted() is what tells them apart.
    bool runDelete()
    {
        TGN901B window;
        window.Company = 2;
        bool visible = false;
        window.ModalRunner = [&visible](TGN901B &w) {
            // The window is never really shown, so isVisible() would be false for any button.
            // isVisibleTo asks whether the button would appear if the window did.
            visible = w.DeleteButton()->isVisibleTo(&w);
            w.DeleteButton()->click();
            // After a deletion the window has closed itself; otherwise it is still open and needs
            // Cancel.
            if (!w.Deleted())
                w.CancelButton()->click();
            return w.result();
        };
        EXPECT_FALSE(window.EditCompany());
        EXPECT_TRUE(visible);
        return window.Deleted();
    }

    TfwScriptedMessages messages;
    RestrictedAreaDialogRunner m_previousRunner;
    QStringList order;
    bool confirm = true;
};

TEST_F(CompanyDeletionWindowTest, ConfirmedDeletionRemovesTheCompanyAndItsRows)
{
    messages.answer({TfwScriptedMessages::result(mrYes), TfwScriptedMessages::result(mrYes)});
    EXPECT_TRUE(runDelete());
    EXPECT_EQ(companies(), 0);
    // The access dialog and two questions, with nothing asked after them.
    ASSERT_EQ(order.size(), 3);
    EXPECT_EQ(order.at(0), QStringLiteral("acceso borra"));
    EXPECT_EQ(order.at(1), QStringLiteral("¿Esta seguro que desea borrar la empresa: DOS?"));
    EXPECT_EQ(messages.messages.at(0).caption, QStringLiteral("A T E N C I O N"));
    EXPECT_EQ(order.at(2),
        QStringLiteral("¿Ha efectuado una copia de seguridad de la Base de Datos antes de borrar la empresa?"));
}

TEST_F(CompanyDeletionWindowTest, NoOrARefusedConfirmationDeletesNothing)
{
    // Enter takes the preselected No.
    messages.answer({TfwScriptedMessages::enter()});
    EXPECT_FALSE(runDelete());
    messages.answer({TfwScriptedMessages::result(mrYes), TfwScriptedMessages::enter()});
    EXPECT_FALSE(runDelete());
    confirm = false;
    EXPECT_FALSE(runDelete());
    EXPECT_EQ(companies(), 1);
    // The last run had no answers queued, so zero shows that a refused access dialog ends the
    // deletion before a question is asked.
    EXPECT_EQ(messages.unanswered, 0);
}

TEST_F(CompanyDeletionWindowTest, CreationModeOffersNoDeletion)
{
    TGN901B window;
    // Starts as true, so the check below passes only if the script ran and found the button
    // hidden.
    bool visible = true;
    window.ModalRunner = [&visible](TGN901B &w) {
        visible = w.DeleteButton()->isVisibleTo(&w);
        w.CancelButton()->click();
        return w.result();
    };
    EXPECT_FALSE(window.CreateCompany(false));
    EXPECT_FALSE(visible);
}

} // namespace
