// Company parameters: the text's line rules, the value forms with the
// program's decimal comma, the loader's defaults and derived values, the
// page-format constants and publishers, one-parameter access and the
// accessor's refusal to overwrite another user's change.
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "framework/data/dmEmpresa.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwExceptions.h"
#include "framework/util/SecretBox.h"
#include "framework/util/fwException.h"
#include "framework/util/fwReportConstants.h"
#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/DatabaseError.h"
#include "masterdata/MasterDataParameters.h"
#include "shell/core/CompanyParameterDeclarations.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SharedSecretKey.h"
#include "shell/core/ShellServices.h"
#include "stock/StockParameters.h"
#include "shell/core/PasswordScrambler.h"
#include "shell/core/dmAudit.h"
#include "framework/data/fwAudit.h"
#include "platform/sql/SqlSession.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CurrencyLiteral.h"
#include "tests/support/Printers.h"
#include "tests/support/ScopedSettings.h"

#include <gtest/gtest.h>

namespace {

using namespace talvo;
using testsupport::C;

// ---- the text

TEST(CompanyParameterText, EveryLineEndReadsAlikeAndIsWrittenWithCrLf)
{
    // Five lines. The one without an equals sign and the blank one are kept, and a line end after
    // the last line does not add a sixth.
    const QStringList expected {
        QStringLiteral("A=1"), QStringLiteral("B=x=y"), QStringLiteral("sin igual"), QString(), QStringLiteral("C=")};
    const struct {
        const char *name;
        QString text;
    } cases[] = {
        {"CR LF", QStringLiteral("A=1\r\nB=x=y\r\nsin igual\r\n\r\nC=\r\n")},
        {"CR only", QStringLiteral("A=1\rB=x=y\rsin igual\r\rC=\r")},
        {"LF only", QStringLiteral("A=1\nB=x=y\nsin igual\n\nC=\n")},
        {"mixed, no last end", QStringLiteral("A=1\rB=x=y\nsin igual\r\n\nC=")},
    };
    // The four texts differ only in their line ends, so one expected list serves them all. In the
    // CR case two ends in a row make the blank line; in the mixed one a CR LF followed by an LF
    // does.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TCompanyParameterList list(c.text);
        EXPECT_EQ(list.Lines(), expected);
        // Each line is closed with CR LF, the last one too, even where the text read had no end
        // there.
        EXPECT_EQ(list.Text(), QStringLiteral("A=1\r\nB=x=y\r\nsin igual\r\n\r\nC=\r\n"));
        // The name is found whatever its case, and the value starts after the first equals sign,
        // so later ones belong to it.
        EXPECT_EQ(list.Value(QStringLiteral("b")), QStringLiteral("x=y"));
        // Written, read and written again: the same bytes.
        EXPECT_EQ(TCompanyParameterList(list.Text()).Text(), list.Text());
    }
}

// Follows one list through reading, replacing, adding and removing; each step works on the result
// of the step before.
TEST(CompanyParameterText, FirstLineOfANameCountsWhateverItsCase)
{
    TCompanyParameterList list(QStringLiteral("EMail=a\r\nOtro=1\r\nemail=b\r\n"));
    // Two lines carry this name in different cases. The first one counts, under any spelling.
    EXPECT_EQ(list.Value(QStringLiteral("EMail")), QStringLiteral("a"));
    EXPECT_EQ(list.Value(QStringLiteral("Email")), QStringLiteral("a"));
    EXPECT_EQ(list.Value(QStringLiteral("sin igual")), QString());

    // Setting replaces the first line in place, with the name as given.
    list.SetValue(QStringLiteral("Email"), QStringLiteral("c"));
    // The line keeps its place but takes the new spelling of the name. The second line, email=b,
    // is not touched and stays hidden behind the first.
    EXPECT_EQ(list.Text(), QStringLiteral("Email=c\r\nOtro=1\r\nemail=b\r\n"));
    // A new name goes to the end; an empty value removes the first line only.
    list.SetValue(QStringLiteral("Nuevo"), QStringLiteral("v"));
    list.SetValue(QStringLiteral("EMAIL"), QString());
    // Removing took away Email=c, so email=b is now the first line of that name and the one that
    // counts.
    EXPECT_EQ(list.Text(), QStringLiteral("Otro=1\r\nemail=b\r\nNuevo=v\r\n"));
    list.SetValue(QStringLiteral("NoExiste"), QString());
    // Removing a name that is not there changes nothing and adds no empty line.
    EXPECT_EQ(list.Count(), 3);
}

// ---- value forms

// A machine whose settings use a decimal point must still read and write the stored comma.
class PointLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The format settings belong to the whole program, so they are kept and put back for the
        // tests that follow.
        m_saved = formatSettings();
        FormatSettings fs = m_saved;
        fs.decimalSeparator = u'.';
        // With the comma as thousands separator, a reader that followed the machine's settings
        // would not take the comma of "5,2" for a decimal one.
        fs.thousandSeparator = u',';
        setFormatSettings(fs);
    }
    void TearDown() override { setFormatSettings(m_saved); }
    FormatSettings m_saved;
};

TEST_F(PointLocale, NumbersReadWithTheProgramsDecimalComma)
{
    // The same text read in two ways. An amount drops the points, keeps the first comma as decimal
    // sign and accepts a minus at the end; what it cannot read gives 0. A percentage is stricter
    // and gives its default, 21, for the same texts. So "5.2" is 52 as an amount and 21 as a
    // percentage.
    const struct {
        const char *text;
        Currency amount;
        Currency percentage; // default 21
    } cases[] = {
        {"5,2", C("5.2"), C("5.2")},
        {"21", C("21"), C("21")},
        {" 21 ", C("21"), C("21")},
        {"-5,2", C("-5.2"), C("-5.2")},
        {"5,2-", C("-5.2"), C("21")},
        {"1.234,5", C("1234.5"), C("21")}, // separators dropped from amounts only
        {"5.2", C("52"), C("21")},
        {"12,34,5", C("12.345"), C("21")},
        {"abc", C("0"), C("21")},
        {"", C("0"), C("21")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(ParameterAmount(text), c.amount);
        EXPECT_EQ(ParameterPercentage(text, C("21")), c.percentage);
    }
    EXPECT_DOUBLE_EQ(ParameterDecimal(QStringLiteral("5,25")), 5.25);
    // Like an amount, a plain decimal number that cannot be read gives 0; this function takes no
    // default.
    EXPECT_DOUBLE_EQ(ParameterDecimal(QStringLiteral("x")), 0);
}

TEST_F(PointLocale, NumbersWrittenWithTheProgramsDecimalComma)
{
    // Only the decimals needed are written: none for 21, one for 5,2 and up to four for the
    // smallest amounts.
    EXPECT_EQ(AmountParameterText(C("21")), QStringLiteral("21"));
    EXPECT_EQ(AmountParameterText(C("5.2")), QStringLiteral("5,2"));
    EXPECT_EQ(AmountParameterText(C("-0.0005")), QStringLiteral("-0,0005"));
    EXPECT_EQ(AmountParameterText(C("0")), QStringLiteral("0"));
    EXPECT_EQ(DecimalParameterText(5.2), QStringLiteral("5,2"));
    EXPECT_EQ(DecimalParameterText(-3), QStringLiteral("-3"));
    // Texts in the written form must survive reading and writing unchanged, so that saving an
    // untouched amount does not alter it. The last one uses all four decimals and shows that no
    // thousands separators are added.
    for (const char *text : {"5,2", "21", "-0,0005", "1234567,8901"})
        EXPECT_EQ(AmountParameterText(ParameterAmount(QString::fromUtf8(text))), QString::fromUtf8(text));
}

TEST(CompanyParameterValues, WholeNumbersBooleansDatesAndTexts)
{
    // The two readings do not depend on each other. "5,2" is not a whole number and gives the
    // default 7, yet it counts as true because it is a number other than zero. A -1 under boolean
    // marks a text that means neither true nor false.
    const struct {
        const char *text;
        int integer; // default 7
        int boolean; // default -1 (neither)
    } cases[] = {
        {"5", 5, 1},
        {" 12 ", 12, 1},
        {"0", 0, 0},
        {"-1", -1, 1},
        {"5,2", 7, 1},
        {"True", 7, 1},
        {"tRUE", 7, 1},
        {"FALSE", 7, 0},
        {"si", 7, -1},
        {"", 7, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(ParameterInteger(text, 7), c.integer);
        // A text that means neither gives back the default, so both defaults are tried.
        if (c.boolean < 0) {
            EXPECT_TRUE(ParameterBoolean(text, true));
            EXPECT_FALSE(ParameterBoolean(text, false));
        } else {
            // The default passed is the opposite of the expected answer, so the answer can only
            // come from the text.
            EXPECT_EQ(ParameterBoolean(text, !c.boolean), bool(c.boolean));
        }
    }
    // A number outside the allowed range gives the default and is not moved to the nearest limit:
    // 300 reads as 8, not as 255.
    EXPECT_EQ(ParameterInteger(QStringLiteral("300"), 8, 0, 255), 8);

    EXPECT_EQ(ParameterDate(QStringLiteral("31-12-2023")), QDate(2023, 12, 31));
    EXPECT_EQ(ParameterDate(QStringLiteral("31/12/2023")), QDate(2023, 12, 31));
    EXPECT_EQ(ParameterDate(QStringLiteral("31.12.2023")), QDate(2023, 12, 31));
    EXPECT_EQ(ParameterDate(QStringLiteral("31122023")), QDate(2023, 12, 31));
    // This is day zero of the Delphi and OLE date count. In the stored text it stands for no date,
    // and it is also what an invalid date is written as below.
    EXPECT_FALSE(ParameterDate(QStringLiteral("30-12-1899")).isValid());
    EXPECT_FALSE(ParameterDate(QStringLiteral("no es fecha")).isValid());
    EXPECT_FALSE(ParameterDate(QString()).isValid());
    EXPECT_EQ(DateParameterText(QDate(2024, 1, 5)), QStringLiteral("05-01-2024"));
    EXPECT_EQ(DateParameterText(QDate()), QStringLiteral("30-12-1899"));
    EXPECT_EQ(BooleanParameterText(true), QStringLiteral("True"));
    EXPECT_EQ(BooleanParameterText(false), QStringLiteral("False"));
    // Only blanks count as no text and give the default. A text with something in it comes back as
    // it is, including its leading blank.
    EXPECT_EQ(ParameterTextOr(QStringLiteral("   "), QStringLiteral("43;44")), QStringLiteral("43;44"));
    EXPECT_EQ(ParameterTextOr(QStringLiteral(" 43"), QStringLiteral("43;44")), QStringLiteral(" 43"));
}

// ---- database

class CompanyParametersTest : public test::DataConnectionTest<CompanyParametersTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("companyparameters")); }
    void SetUp() override
    {
        test::DataConnectionTest<CompanyParametersTest>::SetUp();
        // Each test adds the companies it needs, and several use the same numbers.
        s_db->exec(QStringLiteral("DELETE FROM Empresa"));
    }
    void TearDown() override
    {
        // Registering an empty function under a name switches that publisher off. The tests'
        // publishers refer to local variables, so a later load must not call them.
        RegisterCompanySettingsPublisher(QStringLiteral("prueba"), {});
        RegisterCompanySettingsPublisher(QStringLiteral("segundo"), {});
        // The reader installed by the warehouse test refers to a local variable as well, so it is
        // taken out before another load can ask it.
        ShellServices::Replace(&TShellServices::mecaluxIntegrationReader, {}, "mecaluxIntegrationReader");
        ClearCompanySettings();
        ClearReportConstants();
        test::DataConnectionTest<CompanyParametersTest>::TearDown();
    }
    // Name, tax number, decimals and posting lock are columns of their own; only the parameters
    // are the text under test. The fixed B12345678 and 2 are expected again by the tests of the
    // loaded record.
    void addCompany(int id, const QString &parameters, const QString &name = QStringLiteral("EMPRESA"),
        const QVariant &lock = QVariant())
    {
        QSqlQuery q(s_db->connection());
        q.prepare(QStringLiteral("INSERT INTO Empresa (ID, Nombre, NIF, Decimales, Parametros, PeriodoProtegido) "
                                 "VALUES (?, ?, ?, 2, ?, ?)"));
        q.addBindValue(id);
        q.addBindValue(name);
        q.addBindValue(QStringLiteral("B12345678"));
        q.addBindValue(parameters);
        // Without a date a NULL of date-time type is bound, so the column is really empty and does
        // not hold some default date.
        q.addBindValue(lock.isValid() ? lock : QVariant(QMetaType(QMetaType::QDateTime)));
        // ASSERT leaves only this helper, not the calling test; the failure is recorded and the
        // test goes on.
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    QString storedText(int id)
    {
        QSqlQuery q(s_db->connection());
        q.exec(QStringLiteral("SELECT Parametros FROM Empresa WHERE ID = %1").arg(id));
        return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }
    // Adds the company, makes it the current one and loads it. The result refers to the active
    // record, so a test looks at it before it loads another company.
    const TkvRegistroEmpresa &load(int company, const QString &parameters)
    {
        addCompany(company, parameters);
        CurrentCompany = company;
        // The call is given only the connection; which row it reads follows from CurrentCompany,
        // which must be set first.
        ReloadCompanySettings(m_conn.get());
        return kvRegistroEmpresaActiva();
    }
};

// Each key is declared once, the areas' keys where the window shows them
// (among the keys of other areas they follow), and declaring an area again
// replaces its list in place.
TEST(CompanyParameterDeclarations, AreasTakeTheirPlaceOnce)
{
    // Collects the keys of the product groups in declaration order. The first seven are enough to
    // show keys of several areas side by side.
    auto productGroupKeys = [] {
        QStringList keys;
        for (const TCompanyParameterDeclaration &d : CompanyParameterDeclarations()) {
            if (d.group.startsWith(QStringLiteral("Almacén / Productos")))
                keys << d.key;
        }
        return keys.mid(0, 7);
    };
    const QStringList expected {QStringLiteral("PeriodoProtegido"), QStringLiteral("AlmacenCentral"),
        QStringLiteral("CarpetaImagenesProductos"), QStringLiteral("AvisaStockNegativo"),
        QStringLiteral("PermiteSalidaStockNegativo"), QStringLiteral("TPVCharLectorOptico"),
        QStringLiteral("NumeroEANFabricante")};
    // The order is already right before the two areas are declared again below. The second
    // declaration must neither move a key nor add it twice.
    EXPECT_EQ(productGroupKeys(), expected);
    stock::RegisterStockParameters();
    masterdata::RegisterMasterDataParameters();
    EXPECT_EQ(productGroupKeys(), expected);

    // The customers' free-field captions sit between the sales copies and the point of sale.
    QStringList all;
    for (const TCompanyParameterDeclaration &d : CompanyParameterDeclarations())
        all << d.key;
    // Checked through neighbouring positions, so new keys elsewhere in the list do not disturb the
    // test.
    EXPECT_EQ(
        all.indexOf(QStringLiteral("ClieLibreClave1Titulo")), all.indexOf(QStringLiteral("CopiasFacturasVentas")) + 1);
    EXPECT_EQ(all.indexOf(QStringLiteral("SerieTPV")), all.indexOf(QStringLiteral("ClieLibreNumerico1Titulo")) + 1);

    // Compared in lower case because a line is found whatever the case of its name; two keys
    // differing only in case would share one line.
    QSet<QString> seen;
    for (const TCompanyParameterDeclaration &d : CompanyParameterDeclarations()) {
        EXPECT_FALSE(seen.contains(d.key.toLower())) << d.key.toStdString();
        seen.insert(d.key.toLower());
    }
    EXPECT_NE(FindCompanyParameter(QStringLiteral("avisastocknegativo")), nullptr);
}

TEST_F(CompanyParametersTest, AnEmptyTextLoadsEveryDefault)
{
    const TkvRegistroEmpresa &r = load(3, QString());
    // A record that has not been loaded, used to compare a default the test does not want to spell
    // out.
    const TkvRegistroEmpresa d;
    // The name, tax number, decimals and lock date come from the row's columns, so they are filled
    // although the parameter text is empty.
    EXPECT_EQ(r.Nombre, QStringLiteral("EMPRESA"));
    EXPECT_EQ(r.NIF, QStringLiteral("B12345678"));
    EXPECT_EQ(r.Decimales, 2);
    // A NULL in the column gives an invalid date.
    EXPECT_FALSE(r.PeriodoProtegido.isValid());
    // A missing switch takes the default of its own key, which is true for some and false for
    // others.
    EXPECT_TRUE(r.AvisaStockNegativo);
    EXPECT_TRUE(r.TratarRAEEComoCoste);
    EXPECT_FALSE(r.CalculoComisiones);
    EXPECT_EQ(r.CopiasFacturasVentas, 1);
    EXPECT_EQ(r.VentasDiasBuscarUltimoPrecioCliente, 60);
    EXPECT_EQ(r.ContableNivelesPC, 5);
    EXPECT_EQ(r.ContableSubcuentasLong, 8);
    EXPECT_EQ(r.ContableRepercutidoPorcIVA, C("21"));
    EXPECT_EQ(r.ContableSoportadoPorcIVA, C("21"));
    EXPECT_EQ(r.ContableGruposProveedores, QStringLiteral("40;41;173;523"));
    EXPECT_EQ(r.ContableAnaliticaGrupos, QStringLiteral("6;7"));
    EXPECT_EQ(r.SII_DiasPlazoEnvioFacturas, 4);
    EXPECT_EQ(r.DiasCirculante, 58);
    EXPECT_EQ(r.SEPA_Sufijo, QStringLiteral("000"));
    EXPECT_EQ(r.Concepto_SEPA, d.Concepto_SEPA);
    EXPECT_EQ(r.OTSerie, 11);
    EXPECT_EQ(r.SepSubCategorias, QChar(u':'));
    // This default depends on the company: the folder is worked out from its number.
    EXPECT_EQ(r.CarpetaVinculos, DefaultLinksFolder(3));
    EXPECT_EQ(CurrentCompanyName(), QStringLiteral("EMPRESA"));
}

TEST_F(CompanyParametersTest, ValuesAndDerivedDefaultsAsStored)
{
    // One long text with a case in nearly every line. Its first lines end in CR, LF and CR LF in
    // turn, and the name EMail appears twice in different cases.
    const TkvRegistroEmpresa &r = load(12,
        QStringLiteral("EMail=a\rContableGruposClientes=   \nContableGruposIVARepercutido= 477\r\n"
                       "ContableRepercutidoPorcRE=5,2\r\nContableSoportadoPorcRE=abc\r\n"
                       "ContableSoportadoPorcIVA=10,5\r\nSepSubCategorias= x\r\nemail=b\r\n"
                       "OTTipo=1\r\nProAtributo2Titulo=\r\nProAtributo1Titulo=Talla\r\n"
                       "ProAtributo4Titulo=Color\r\nProAtributo3Mascara=999\r\nTPVImporteMaxSinNIF=3.000,50\r\n"
                       "GrupoContableNego=General\r\nSerieFmtDocA=Estandard\r\nSerieFmtDocZ=Zeta\r\n"
                       "AvisaStockNegativo=0\r\nCalculoComisiones=-1\r\nCopiasFacturasVentas=2\r\n"
                       "ContableNivelesPC=6\r\nSII_FechaInicio=01-07-2017\r\nSerieAbonos=18\r\n"
                       "SEPA_Sufijo=  \r\nRecargoEnergetico=1,25\r\nEANPesoCodigoLong=5\r\n"));
    // The stored value is three blanks, which counts as not set and so gives the default groups.
    EXPECT_EQ(r.ContableGruposClientes, QStringLiteral("43;44"));
    EXPECT_EQ(r.ContableGruposIVARepercutido, QStringLiteral(" 477")); // not trimmed
    EXPECT_EQ(r.ContableRepercutidoPorcRE, C("5.2"));
    // "abc" cannot be read and gives 0.
    EXPECT_EQ(r.ContableSoportadoPorcRE, C("0"));
    EXPECT_EQ(r.ContableSoportadoPorcIVA, C("10.5"));
    // The separator is the first character of the value. In " x" that is a blank, which is refused
    // in favour of the colon.
    EXPECT_EQ(r.SepSubCategorias, QChar(u':'));
    EXPECT_EQ(r.CarpetaVinculos, DefaultLinksFolder(12));
    EXPECT_TRUE(r.CarpetaVinculos.endsWith(QStringLiteral("/TALVO/Vinculos/12"))) << r.CarpetaVinculos.toStdString();
    EXPECT_EQ(r.OTTipo, 1);
    // OTClave is not in the text; its default follows from OTTipo=1, as does the word in the next
    // line.
    EXPECT_EQ(r.OTClave, 2);
    EXPECT_EQ(r.OTObjeto, QStringLiteral("Vehículo"));
    // The index is the attribute's own number, starting at 1. Attribute 2 has an empty title and
    // attribute 3 none, and both get the default with their number.
    EXPECT_EQ(r.ProAtributoTitulo[1], QStringLiteral("Talla"));
    EXPECT_EQ(r.ProAtributoTitulo[2], QStringLiteral("Variante Atributo 2"));
    EXPECT_EQ(r.ProAtributoTitulo[3], QStringLiteral("Variante Atributo 3"));
    EXPECT_EQ(r.ProAtributoTitulo[4], QStringLiteral("Atributo 4"));
    EXPECT_EQ(r.ProAtributoMascara[3], QStringLiteral("999"));
    // The point is a thousands separator and is dropped, so 3.000,50 is three thousand and a half.
    EXPECT_EQ(r.TPVImporteMaxSinNIF, C("3000.5"));
    // This key is not in the text; it takes over the value given for GrupoContableNego.
    EXPECT_EQ(r.GrupoContableNegoAlquiler, QStringLiteral("General"));
    // The letter at the end of the key becomes the index: A is 1 and Z is 26.
    EXPECT_EQ(r.SerieFmtDoc[1], QStringLiteral("Estandard"));
    EXPECT_EQ(r.SerieFmtDoc[26], QStringLiteral("Zeta"));
    // A stored 0 overrides the default, which is true, and the -1 of the next key reads as true.
    EXPECT_FALSE(r.AvisaStockNegativo);
    EXPECT_TRUE(r.CalculoComisiones);
    EXPECT_EQ(r.CopiasFacturasVentas, 2);
    EXPECT_EQ(r.ContableNivelesPC, 6);
    EXPECT_EQ(r.SII_FechaInicio, QDate(2017, 7, 1));
    EXPECT_EQ(r.SerieAbonos, 18);
    EXPECT_EQ(r.SEPA_Sufijo, QStringLiteral("000"));
    EXPECT_DOUBLE_EQ(r.RecargoEnergetico, 1.25);
    EXPECT_EQ(r.EANPesoCodigoLong, 5);
    // The first of the two e-mail lines counts here too, so the reports get "a" and not "b".
    EXPECT_EQ(ReportConstant(QStringLiteral("Empresa_EMail")), QStringLiteral("a"));
}

TEST_F(CompanyParametersTest, WorkOrderKeyAndSeparatorCases)
{
    // The key's default follows the type: 1 for type 0 and 2 for type 1. A stored 0 counts as not
    // set, and an unreadable type is 0. The word depends on the type alone, so it is still
    // Vehículo when the key is 3.
    const struct {
        const char *text;
        int tipo, clave;
        const char *objeto;
        char separator;
    } cases[] = {
        {"OTTipo=1\r\n", 1, 2, "Vehículo", ':'},
        {"", 0, 1, "Máquina", ':'},
        {"OTTipo=1\r\nOTClave=3\r\nSepSubCategorias=.x\r\n", 1, 3, "Vehículo", '.'},
        {"OTTipo=0\r\nOTClave=0\r\nSepSubCategorias=\r\n", 0, 1, "Máquina", ':'},
        {"OTTipo=x\r\nSepSubCategorias=/\r\n", 0, 1, "Máquina", '/'},
    };
    int company = 20;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Each case gets a new company number, because loading inserts a row.
        const TkvRegistroEmpresa &r = load(++company, QString::fromUtf8(c.text));
        EXPECT_EQ(r.OTTipo, c.tipo);
        EXPECT_EQ(r.OTClave, c.clave);
        EXPECT_EQ(r.OTObjeto, QString::fromUtf8(c.objeto));
        EXPECT_EQ(r.SepSubCategorias, QChar(QLatin1Char(c.separator)));
    }
}

TEST_F(CompanyParametersTest, ReportConstantsAreValuesInTheirOrder)
{
    RegisterReportConstant(QStringLiteral("Otra"), QStringLiteral("1"));
    // Registered beforehand with an old value, to show that loading replaces it. In the expected
    // list it stands at its place among the company's names, not right after "Otra".
    RegisterReportConstant(QStringLiteral("Empresa_Web"), QStringLiteral("antigua"));
    // The quotes, the ampersand and the plus sign would break or change an expression; as plain
    // values they must come through untouched.
    load(4,
        QStringLiteral("NombreFiscal=O'Brien & Hijos, S.L.\r\nDomicilioFiscal=Calle ' + 1\r\nWeb=\r\n"
                       "RegistroMercantil=Tomo 1\r\nEmail=x@y.es\r\n"));
    QStringList expected {QStringLiteral("Otra")};
    expected += CompanyReportConstantNames();
    EXPECT_EQ(ReportConstantNames(), expected);
    EXPECT_EQ(CompanyReportConstantNames().size(), 11);
    EXPECT_EQ(ReportConstant(QStringLiteral("Empresa_Nombre")), QStringLiteral("EMPRESA"));
    EXPECT_EQ(ReportConstant(QStringLiteral("Empresa_NIF")), QStringLiteral("B12345678"));
    EXPECT_EQ(ReportConstant(QStringLiteral("Empresa_Nombre_Fiscal")), QStringLiteral("O'Brien & Hijos, S.L."));
    EXPECT_EQ(ReportConstant(QStringLiteral("Empresa_Domicilio")), QStringLiteral("Calle ' + 1"));
    EXPECT_EQ(ReportConstant(QStringLiteral("Empresa_EMail")), QStringLiteral("x@y.es"));
    // An empty parameter replaces the old "antigua" with an empty value and does not leave it
    // standing.
    EXPECT_EQ(ReportConstant(QStringLiteral("Empresa_Web")), QString());
    EXPECT_EQ(ReportConstant(QStringLiteral("Empresa_Registro_Mercantil")), QStringLiteral("Tomo 1"));
}

TEST_F(CompanyParametersTest, PublishersRunInOrderAfterTheRecordIsFilled)
{
    QStringList calls;
    // Nothing registered: loading still works.
    load(5, QStringLiteral("AlmacenCentral=Central\r\n"));
    // Reads AlmacenCentral to show that the record is already filled when a publisher runs, and
    // writes into it to show that the change stays in the active record.
    RegisterCompanySettingsPublisher(QStringLiteral("prueba"), [&](TkvRegistroEmpresa &r) {
        calls << QStringLiteral("prueba:") + r.AlmacenCentral;
        r.PublishedSettings.insert(QStringLiteral("ylos.BaseDatos"), QStringLiteral("tienda"));
    });
    RegisterCompanySettingsPublisher(QStringLiteral("segundo"), [&](TkvRegistroEmpresa &) { calls << "segundo"; });
    ReloadCompanySettings(m_conn.get());
    // One call each: the first load ran before either was registered, and the second calls them in
    // the order of registration.
    EXPECT_EQ(calls, (QStringList {QStringLiteral("prueba:Central"), QStringLiteral("segundo")}));
    EXPECT_EQ(
        kvRegistroEmpresaActiva().PublishedSettings.value(QStringLiteral("ylos.BaseDatos")), QStringLiteral("tienda"));
}

TEST_F(CompanyParametersTest, WarehouseConnectionReadOnlyWithItsSwitch)
{
    addCompany(6, QStringLiteral("CadenaConexionMecalux=Server=A\r\n"));
    addCompany(7, QStringLiteral("CadenaConexionMecalux=Server=B\r\n"));
    CurrentCompany = 6;
    ReloadCompanySettings(m_conn.get());
    // With no reader installed the switch counts as off, and the stored connection text is not
    // loaded.
    EXPECT_EQ(kvRegistroEmpresaActiva().CadenaConexionMecalux, QString());
    bool on = true;
    // The reader is asked again at each load and sees the current value of `on`.
    ShellServices::Replace(
        &TShellServices::mecaluxIntegrationReader, [&] { return on; }, "mecaluxIntegrationReader");
    ReloadCompanySettings(m_conn.get());
    EXPECT_EQ(kvRegistroEmpresaActiva().CadenaConexionMecalux, QStringLiteral("Server=A"));
    // Switched off, the value of the company opened before stays.
    on = false;
    CurrentCompany = 7;
    ReloadCompanySettings(m_conn.get());
    EXPECT_EQ(kvRegistroEmpresaActiva().CadenaConexionMecalux, QStringLiteral("Server=A"));
}

TEST_F(CompanyParametersTest, PostingLockDateAndMissingRow)
{
    // The column holds a date and time, and the record keeps the date alone.
    addCompany(8, QString(), QStringLiteral("CON BLOQUEO"), QDateTime(QDate(2023, 12, 31), QTime(0, 0)));
    CurrentCompany = 8;
    ReloadCompanySettings(m_conn.get());
    EXPECT_EQ(kvRegistroEmpresaActiva().PeriodoProtegido, QDate(2023, 12, 31));
    CurrentCompany = 99;
    EXPECT_THROW(ReloadCompanySettings(m_conn.get()), EfwDCRecordNotFound);
    // The failed load leaves the record of the company loaded before as it was, although
    // CurrentCompany is already 99.
    EXPECT_EQ(kvRegistroEmpresaActiva().Nombre, QStringLiteral("CON BLOQUEO"));
}

TEST_F(CompanyParametersTest, OneParameterOfAnyCompany)
{
    // All the lines end in CR alone, so the save further down also shows what happens to the old
    // line ends.
    addCompany(2, QStringLiteral("Otra=1\rLiquidacionIVAHastaFecha=30-06-2024\rTP0010_UltimoEnvioProductos=x\r"));
    EXPECT_EQ(GetCompanyParameter(m_conn.get(), 2, QStringLiteral("otra")), QStringLiteral("1"));
    EXPECT_EQ(GetVATSettlementDate(m_conn.get(), 2), QDate(2024, 6, 30));
    // A name that is missing gives an empty text, the same answer as for a missing company below.
    EXPECT_EQ(GetCompanyParameter(m_conn.get(), 2, QStringLiteral("NoExiste")), QString());

    SetCompanyParameter(m_conn.get(), 2, QStringLiteral("TP0010_UltimoEnvioClientes"), QStringLiteral("01-02-2025"));
    SetCompanyParameter(m_conn.get(), 2, QStringLiteral("LiquidacionIVAHastaFecha"), QString());
    // The new name is at the end and the emptied one is gone. The save rewrote the whole text, so
    // the old CR ends are now CR LF.
    EXPECT_EQ(storedText(2),
        QStringLiteral("Otra=1\r\nTP0010_UltimoEnvioProductos=x\r\n"
                       "TP0010_UltimoEnvioClientes=01-02-2025\r\n"));
    EXPECT_FALSE(GetVATSettlementDate(m_conn.get(), 2).isValid());

    // A company that does not exist: empty, and nothing written.
    EXPECT_EQ(GetCompanyParameter(m_conn.get(), 77, QStringLiteral("Otra")), QString());
    SetCompanyParameter(m_conn.get(), 77, QStringLiteral("Otra"), QStringLiteral("2"));
    // Setting a parameter does not create the company's row.
    EXPECT_EQ(storedText(77), QStringLiteral("<none>"));
}

// Logic reads the settings of the company it works for: the open one's as
// the session loaded them, another's from its own row, kept until a company
// row is written.
TEST_F(CompanyParametersTest, EachCompanysSettingsWhileAnotherIsOpen)
{
    load(1, QStringLiteral("SerieAbonos=3\r\nDiasCirculante=30\r\n"));
    addCompany(2, QStringLiteral("SerieAbonos=7\r\n"), QStringLiteral("SEGUNDA"));
    const TCompanyParameter<int> serieAbonos {QStringLiteral("SerieAbonos")};

    // Asks for company 2 while company 1 stays open; the checks below make sure that neither
    // record mixes with the other.
    const TCompanySettings second = CompanySettings(*m_conn, TfwContext {.Company = 2});
    EXPECT_EQ(second->SerieAbonos, 7);
    EXPECT_EQ(second->DiasCirculante, 58); // its own default, not the open company's value
    EXPECT_EQ(second->Nombre, QStringLiteral("SEGUNDA"));
    // A declared parameter is read by applying it to a record, with the same result as the field.
    EXPECT_EQ(serieAbonos(*second), 7);
    // Reading another company's settings must not switch the open one.
    EXPECT_EQ(int(CurrentCompany), 1);
    EXPECT_EQ(kvRegistroEmpresaActiva().SerieAbonos, 3);

    // The open company: the session's record, with what was published into it.
    PublishCompanySettings([](TkvRegistroEmpresa &r) { r.DiasCirculante = 45; });
    // The published 45 and not the stored 30: for the open company the session's record is used,
    // not its row.
    EXPECT_EQ(CompanySettings(*m_conn, 1)->DiasCirculante, 45);

    // Kept: a statement's change is not seen until a company row is written.
    s_db->exec(QStringLiteral("UPDATE Empresa SET Parametros = 'SerieAbonos=8' WHERE ID = 2"));
    // Equal to what was returned first, although the row has changed underneath: the record is
    // kept and not read again.
    EXPECT_EQ(CompanySettings(*m_conn, 2), second);
    // Written to company 1, yet it makes the program read company 2 again: saving any company's
    // parameters drops what was kept of the others.
    SetCompanyParameter(m_conn.get(), 1, QStringLiteral("Otra"), QStringLiteral("1"));
    EXPECT_EQ(CompanySettings(*m_conn, 2)->SerieAbonos, 8);
    s_db->exec(QStringLiteral("UPDATE Empresa SET Parametros = 'SerieAbonos=9' WHERE ID = 2"));
    // A plain SQL statement does not announce its change, so the kept settings must be dropped by
    // hand.
    ForgetCompanySettings();
    EXPECT_EQ(CompanySettings(*m_conn, 2)->SerieAbonos, 9);

    // A company without a row has the declared defaults.
    EXPECT_EQ(CompanySettings(*m_conn, 77)->SerieAbonos, 0);
    // The record of a missing company still carries the number it was asked for.
    EXPECT_EQ(CompanySettings(*m_conn, 77)->ParametersCompany, 77);
}

TEST_F(CompanyParametersTest, AccessorReadsTrimmedValuesAndSavesItsSnapshot)
{
    const QString scrambled = ScrambleText(QStringLiteral("clave pfx"), CertificatePasswordKey());
    // The text holds what saving must not tidy up: blanks around values, a second e-mail line and
    // a name the program does not know.
    addCompany(1,
        QStringLiteral("NombreFiscal=  Fiscal SL \r\nEMail= a@b.es\r\nemail=otro\r\nTipoFiscal=2\r\n"
                       "CertificadoContrasenya=")
            + scrambled + QStringLiteral("\r\nDesconocida=se queda\r\n"));
    addCompany(2, QStringLiteral("TipoFiscal=1,5\r\nCertificadoContrasenya=no es$valido\r\n"));
    {
        TkvParametrosEmpresa p(m_conn.get(), 1);
        EXPECT_EQ(p.Company(), 1);
        // Getters trim what they return, but the stored text keeps its blanks, as the comparison
        // after the save shows.
        EXPECT_EQ(p.GetNombreFiscal(), QStringLiteral("Fiscal SL"));
        EXPECT_EQ(p.GetEMail(), QStringLiteral("a@b.es"));
        EXPECT_EQ(p.GetTipoFiscal(), 2);
        EXPECT_EQ(p.GetCertificadoContrasenya(), QStringLiteral("clave pfx"));
        p.SetPersonaContacto(QStringLiteral("  Ana  "));
        p.Save();
    }
    // Only the line of the changed value is added, already trimmed. All other lines are written
    // back exactly as they were read.
    EXPECT_EQ(storedText(1),
        QStringLiteral("NombreFiscal=  Fiscal SL \r\nEMail= a@b.es\r\nemail=otro\r\nTipoFiscal=2\r\n"
                       "CertificadoContrasenya=")
            + scrambled + QStringLiteral("\r\nDesconocida=se queda\r\nPersonaContacto=Ana\r\n"));

    TkvParametrosEmpresa other(m_conn.get(), 2);
    // "1,5" is not a whole number, so the default 0 is returned.
    EXPECT_EQ(other.GetTipoFiscal(), 0);
    // A stored password that cannot be turned back gives an empty text, not an exception and not
    // the stored characters.
    EXPECT_EQ(other.GetCertificadoContrasenya(), QString());
    // The accessor reads its row when it is made, so a missing company shows at once and not first
    // on saving.
    EXPECT_THROW(TkvParametrosEmpresa(m_conn.get(), 55), EfwDCRecordNotFound);
}

TEST_F(CompanyParametersTest, ANewCertificatePasswordIsSealedAndAnOldScrambledOneStillReads)
{
    QTemporaryDir dir;
    // Moves the settings to a temporary folder, so the key made below does not end up in the real
    // user's settings.
    const test::ScopedSettingsFolder settings(dir.path());
    const QString password = QStringLiteral("clave pfx ñ");
    const TStoredCertificatePassword first = SealCertificatePassword(password);
    EXPECT_TRUE(first.stored.startsWith(QStringLiteral("enc1:"))) << first.stored.toStdString();
    EXPECT_FALSE(first.stored.contains(QStringLiteral("clave")));
    // No key yet: one is made in the user's settings, and the notice says
    // where an administrator should put it.
    EXPECT_TRUE(first.notice.contains(QSettings().fileName())) << first.notice.toStdString();
    EXPECT_TRUE(first.notice.contains(SharedSecretSettingsFile())) << first.notice.toStdString();
    EXPECT_EQ(SharedSecretKey().size(), 32);
    // No password stays an empty value and is not sealed into a text that would look like a
    // password.
    EXPECT_EQ(SealCertificatePassword(QString()).stored, QString());

    // A changed password is sealed anew under the same key, without a notice.
    const TStoredCertificatePassword changed = SealCertificatePassword(QStringLiteral("otra"));
    // The notice belongs to the making of the key. The second sealing finds the key already there
    // and has nothing to announce.
    EXPECT_EQ(changed.notice, QString());
    EXPECT_TRUE(changed.stored.startsWith(QStringLiteral("enc1:")));

    const QString scrambled = ScrambleText(QStringLiteral("antigua"), CertificatePasswordKey());
    addCompany(1, QStringLiteral("CertificadoContrasenya=") + first.stored + QStringLiteral("\r\n"));
    addCompany(2, QStringLiteral("CertificadoContrasenya=") + changed.stored + QStringLiteral("\r\n"));
    addCompany(3, QStringLiteral("CertificadoContrasenya=") + scrambled + QStringLiteral("\r\n"));
    // The same getter reads both forms, the sealed one and the older scrambled one, so a company
    // saved earlier keeps its password.
    EXPECT_EQ(TkvParametrosEmpresa(m_conn.get(), 1).GetCertificadoContrasenya(), password);
    EXPECT_EQ(TkvParametrosEmpresa(m_conn.get(), 2).GetCertificadoContrasenya(), QStringLiteral("otra"));
    EXPECT_EQ(TkvParametrosEmpresa(m_conn.get(), 3).GetCertificadoContrasenya(), QStringLiteral("antigua"));

    // Values that do not open give no password.
    // A character in the middle: near the end one may hold only padding bits.
    QString altered = first.stored;
    const qsizetype middle = altered.size() / 2;
    // Swapping between two letters makes sure the character really changes, also when it already
    // is an A.
    altered[middle] = altered[middle] == u'A' ? u'B' : u'A';
    // Three kinds of stored value that must not open: a sealed text with one character changed,
    // one sealed with the right key but for another use, and a scramble that is not well formed.
    const struct {
        const char *what;
        QString stored;
    } unreadable[] = {
        {"changed text", altered},
        {"sealed for another place", SealSecret(QByteArray("clave"), SharedSecretKey(), QByteArray("TokenClientes"))},
        {"a damaged scramble", QStringLiteral("no es$valido")},
    };
    for (const auto &c : unreadable) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OpenCertificatePassword(c.stored), QString());
    }
    // Another installation's key does not open it.
    QSettings().setValue(QLatin1String(SharedSecretKeySetting), QString::fromLatin1(NewSecretKey().toBase64()));
    // The text itself is intact and opened under the first key; only the key in the settings is
    // different now.
    EXPECT_EQ(OpenCertificatePassword(first.stored), QString());
}

TEST(CompanyParameterText, TheExportedTextLeavesOutEveryCertificatePasswordLine)
{
    // Each line with this name goes, whatever its case and also at the end without a line end. A
    // name that merely begins alike stays, and a text with nothing to remove keeps its own line
    // ends.
    const struct {
        QString text;
        QString kept;
    } cases[] = {
        {QStringLiteral("A=1\r\nCertificadoContrasenya=enc1:xyz\r\nB=2\r\n"), QStringLiteral("A=1\r\nB=2\r\n")},
        {QStringLiteral("certificadocontrasenya=$01\r\nA=1\r\nCERTIFICADOCONTRASENYA=$02"), QStringLiteral("A=1\r\n")},
        {QStringLiteral("CertificadoDigital=/ruta.p12\nA=1"), QStringLiteral("CertificadoDigital=/ruta.p12\nA=1")},
        {QString(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WithoutCertificatePassword(c.text), c.kept) << c.text.toStdString();
}

TEST_F(CompanyParametersTest, AccessorWithoutParametersRefusesToSave)
{
    addCompany(3, QString());
    TkvParametrosEmpresa p(m_conn.get(), 3);
    // Caught by hand and not with EXPECT_THROW, because the message matters as well.
    try {
        p.Save();
        FAIL() << "saved an empty list";
    } catch (const EfwException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("No hay parametros"));
    }
    EXPECT_EQ(storedText(3), QString());
}

TEST_F(CompanyParametersTest, StaleSaveDoesNotOverwriteAnotherUsersChange)
{
    addCompany(4, QStringLiteral("PersonaContacto=Ana\r\nLiquidacionIVAContador=1\r\n"));
    // The accessor takes its copy of the text here; everything it saves later is based on this
    // state.
    TkvParametrosEmpresa stale(m_conn.get(), 4);
    // Another workstation saves meanwhile, on its own connection.
    TfwConnection elsewhere;
    elsewhere.Open();
    // Changes another parameter than the one the stale accessor sets. Both live in the same text,
    // so saving the old copy would still undo this change.
    SetCompanyParameter(&elsewhere, 4, QStringLiteral("LiquidacionIVAContador"), QStringLiteral("2"));
    const QString theirs = storedText(4);

    stale.SetPersonaContacto(QStringLiteral("Luis"));
    // The save looks for the row as it was when read. The text has changed since, so no row
    // matches and the save is refused.
    EXPECT_THROW(stale.Save(), dataset::RowNotLocatedError);
    EXPECT_EQ(storedText(4), theirs);

    // An accessor made after their change saves.
    TkvParametrosEmpresa fresh(m_conn.get(), 4);
    fresh.SetPersonaContacto(QStringLiteral("Luis"));
    fresh.Save();
    // Both changes are there: the contact from this save and the counter of 2 from the other
    // workstation, which the new accessor had read.
    EXPECT_EQ(storedText(4), QStringLiteral("PersonaContacto=Luis\r\nLiquidacionIVAContador=2\r\n"));
}

TEST_F(CompanyParametersTest, AuditedChangesKeepTheParametersOutOfTheComment)
{
    const QString scrambled = ScrambleText(QStringLiteral("clave pfx"), CertificatePasswordKey());
    addCompany(5, QStringLiteral("CertificadoContrasenya=") + scrambled + QStringLiteral("\r\n"));
    s_db->exec(QStringLiteral("DELETE FROM _Audit"));
    // A local object the writer points to, so the writer is freed before the test ends.
    sql::SqlSession session(s_db->connection());
    CreateAuditComponent();
    Session().AuditWriter()->SetConnection(&session);
    // Switched on only around the one save, so that adding the company above leaves no entry.
    AuditDataChanges = true;
    // Sets only the contact, but the column saved is the whole text, including the password line.
    SetCompanyParameter(m_conn.get(), 5, QStringLiteral("PersonaContacto"), QStringLiteral("Ana"));
    AuditDataChanges = false;
    FreeAuditComponent();

    QSqlQuery q(s_db->connection());
    // The comment is read as empty when it is NULL, so the checks below work in either case.
    q.exec(QStringLiteral("SELECT Action, COALESCE(Comment, '') FROM _Audit WHERE TableName = 'Empresa'"));
    ASSERT_TRUE(q.next()) << "the change is audited";
    // The log can be read in the viewer, so neither the scrambled password nor the column's name
    // may appear in the comment.
    EXPECT_FALSE(q.value(1).toString().contains(scrambled)) << q.value(1).toString().toStdString();
    EXPECT_FALSE(q.value(1).toString().contains(QStringLiteral("Parametros")));
}

} // namespace
