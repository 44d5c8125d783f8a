/*
 * Evaluates page-report expressions that use the Talvo functions and the report constants, against
 * a small database. The fixture registers the functions before each test with a callback that
 * supplies the company, and registers them anew before the database goes. Results are compared by
 * kind and by text; for fwGetField the tests also read the trace, to see which statements were
 * sent. The function library, the trace and the global resolver are shared beyond the fixture, so
 * what a test sets there isn't undone by destroying the fixture.
 */
#include "reports/PageFormatFunctions.h"

#include <gtest/gtest.h>

#include "framework/data/fwExceptions.h"
#include "framework/util/fwReportConstants.h"
#include "platform/pagereport/PageExpression.h"
#include "tests/framework/data/DataTestSupport.h"

using namespace talvo;
using namespace talvo::pagereport;

namespace {

// Answers every field and variable with nullopt, so a result can come only from literals,
// functions or the global resolver.
class NoData : public TEvContext {
public:
    std::optional<QVariant> FieldValue(const QString &, const QString &) const override { return std::nullopt; }
    std::optional<TEvResult> Variable(const QString &) const override { return std::nullopt; }
};

class PageFormatFunctionsTest : public talvo::test::DataConnectionTest<PageFormatFunctionsTest> {
protected:
    static void SetUpTestSuite()
    {
        // Code A1 exists in companies 1 and 2 with different descriptions, so a look-up that
        // ignored the company could return the wrong one. The table incoterms has no Empresa
        // column and covers the look-up without a company. The key O'1 contains a quote, to test
        // how key values are passed.
        OpenDatabase(QStringLiteral("pagefmtfn"),
            QStringLiteral("CREATE TABLE fx_articulos (Empresa smallint NOT NULL, Codigo varchar(10) NOT NULL,"
                           " Descripcion varchar(50), Precio numeric(12,4), PRIMARY KEY (Empresa, Codigo));"
                           "INSERT INTO fx_articulos VALUES (1, 'A1', 'Tornillo', 1.5), (2, 'A1', 'Otra empresa', 2),"
                           " (1, 'O''1', 'Comilla', 3);"
                           "DROP TABLE IF EXISTS incoterms CASCADE;"
                           "CREATE TABLE incoterms (Codigo varchar(3) NOT NULL PRIMARY KEY, Descripcion varchar(50));"
                           "INSERT INTO incoterms VALUES ('FOB', 'Franco a bordo');"));
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        // The callback reads m_company when it is called, so a test can change company without
        // registering again. It captures the fixture and must not be used after the fixture is
        // gone.
        reports::RegisterPageFormatFunctions([this] { return m_company; });
    }
    // The new registration also replaces the callback that captured this fixture, and it has to
    // come before the base class's TearDown.
    void TearDown() override
    {
        // A fresh registration lets the look-up's connection go with this test's database.
        reports::RegisterPageFormatFunctions([] { return 1; });
        DataConnectionTest::TearDown();
    }
    NoData m_ctx;
    int m_company = 1;
};

} // namespace

TEST_F(PageFormatFunctionsTest, RegisteredInOrderWithTheirDescriptions)
{
    // The library may hold functions of other vendors, so only Talvo's are kept, in the library's
    // order. Comparing the complete list also reveals a missing or repeated function. The
    // descriptions contain a bar themselves, between signature and explanation.
    const QList<TEvFunctionEntry> all = TEvFunctionLibrary::Global().Entries();
    QStringList mine;
    for (const TEvFunctionEntry &e : all) {
        if (e.vendor == u"Talvo")
            mine << e.name + QLatin1Char('|') + e.argumentCode + QLatin1Char('|') + e.description;
    }
    EXPECT_EQ(mine,
        QStringList({QStringLiteral("fwNumberToText|7NN|NumberToText(<X>, <Idiona>)|Convierte un número en Texto - "
                                    "Idioma 1: Castellano; 2: Català"),
            QStringLiteral("fwDateToText|7NN|DateToText(<X>, <Idiona>)|Convierte un número en Texto - Idioma 1: "
                           "Castellano; 2: Català"),
            QStringLiteral("fwGetField|7SSSS|fwGetField(<Tabla>, <Campo>, <CampoClave>, <ValorClave>)|Devuelve el "
                           "valor de un campo"),
            QStringLiteral("fwFormatDateTime|7NS|FormatDateTime(<Fecha>, <Formato>)|FormatDateTime formats the "
                           "TDateTime value given by DateTime using the format given by Format"),
            QStringLiteral("ABS|2N|ABS(<X>)|Returns Absolute Value of <X>")}));
}

// The rows fix the line between a result and an error. Text that isn't a number counts as zero
// ("CERO"), a key without a row gives an empty string, and so does a number passed as a date;
// missing arguments and a fractional key are errors. Without a second argument the words are
// Spanish. Table and column names match in any case. Numbers are written with a point in the
// source but come out with a comma, as in "2,5".
TEST_F(PageFormatFunctionsTest, FunctionsAsATable)
{
    struct Case {
        const char *source;
        TEvResult::Kind kind;
        const char *text;
    } cases[] = {
        {"fwNumberToText(1000)", TEvResult::String, "MIL"},
        {"fwNumberToText(21, 2)", TEvResult::String, "VINT-I-UN"},
        {"fwNumberToText('abc')", TEvResult::String, "CERO"},
        {"fwNumberToText()", TEvResult::Error, "Error"},
        {"fwDateToText('01/04/2024', 2)", TEvResult::String, "un d'abril de 2024"},
        {"fwDateToText('01/04/2024')", TEvResult::String, "uno de abril de 2024"},
        {"fwDateToText('15/03/2024', 2)", TEvResult::String, "quinze de març de 2024"},
        {"fwDateToText()", TEvResult::Error, "Error"},
        {"fwFormatDateTime('31/12/2024', 'yyyy')", TEvResult::String, "2024"},
        {"fwFormatDateTime('31-12-', 'dd/mm')", TEvResult::String, "31-12"},
        {"fwFormatDateTime(5, 'yyyy')", TEvResult::String, ""},
        {"fwFormatDateTime()", TEvResult::Error, "Error"},
        {"ABS(-2)", TEvResult::Float, "2"},
        {"ABS(-2.5)", TEvResult::Float, "2,5"},
        {"ABS('x')", TEvResult::Error, "Invalid argument to ABS function"},
        {"ABS(1, 2)", TEvResult::Error, "Invalid argument to ABS function"},
        {"fwGetField('fx_articulos', 'Descripcion', 'Codigo', 'A1')", TEvResult::String, "Tornillo"},
        {"fwGetField('FX_ARTICULOS', 'descripcion', 'CODIGO', 'O''1')", TEvResult::String, "Comilla"},
        {"fwGetField('fx_articulos', 'Descripcion', 'Codigo', 'ZZ')", TEvResult::String, ""},
        {"fwGetField('Incoterms', 'Descripcion', 'Codigo', 'FOB')", TEvResult::String, "Franco a bordo"},
        {"fwGetField('fx_articulos', 'Descripcion', 'Codigo')", TEvResult::Error, "Error"},
        {"fwGetField('fx_articulos', 'Descripcion', 'Codigo', 1.5)", TEvResult::Error, "Error"},
    };
    for (const Case &c : cases) {
        const TEvResult r = Evaluate(QString::fromUtf8(c.source), m_ctx);
        // The kind is checked besides the text because an error has a text too: a string "Error"
        // and a real error would otherwise look the same.
        EXPECT_EQ(r.kind, c.kind) << c.source;
        EXPECT_EQ(r.AsText(), QString::fromUtf8(c.text)) << c.source;
    }
    // The same expression gave "Tornillo" for company 1 in the table above. The different answer
    // shows that the company is asked for at each evaluation and that the earlier result isn't
    // reused.
    m_company = 2;
    EXPECT_EQ(Evaluate(QStringLiteral("fwGetField('fx_articulos', 'Descripcion', 'Codigo', 'A1')"), m_ctx).AsText(),
        QStringLiteral("Otra empresa"));
}

// What is out of range here is the language, 3, not the amount. The EAbort leaves Evaluate as an
// exception and doesn't become an Error result, so callers have to expect both.
TEST_F(PageFormatFunctionsTest, AmountsOutOfRangeEndThePrint)
{
    EXPECT_THROW(Evaluate(QStringLiteral("fwNumberToText(1, 3)"), m_ctx), EAbort);
}

TEST_F(PageFormatFunctionsTest, HostileNamesAreRefusedBeforeAnySelect)
{
    // Must be on before the first evaluation, as the checks below read the recorded statements.
    fwTrace()->SetActive(true);
    // Each row holds table, field and key column. The first three carry SQL text in one of the
    // positions, the fourth names a PostgreSQL system table, and the last two are well-formed
    // names that the database doesn't have.
    const char *hostile[][3] = {
        {"fx_articulos; DROP TABLE fx_articulos", "Descripcion", "Codigo"},
        {"fx_articulos", "Descripcion FROM fx_articulos --", "Codigo"},
        {"fx_articulos", "Descripcion", "1 = 1 OR Codigo"},
        {"pg_authid", "rolpassword", "rolname"},
        {"fx_articulos", "Nombre", "Codigo"},
        {"fx_nada", "Descripcion", "Codigo"},
    };
    for (const auto &h : hostile) {
        // The three names are filled in by one arg() call, so a percent sign in a name wouldn't be
        // taken for a placeholder.
        const QString source = QStringLiteral("fwGetField('%1', '%2', '%3', 'A1')")
                                   .arg(QString::fromUtf8(h[0]), QString::fromUtf8(h[1]), QString::fromUtf8(h[2]));
        const TEvResult r = Evaluate(source, m_ctx);
        EXPECT_EQ(r.kind, TEvResult::Error) << source.toStdString();
    }
    // The monitor saw only the catalogue look-ups, never a statement of the format's text.
    const QStringList lines = fwTrace()->Lines();
    // Shows that the trace was recording; with an empty trace the negative checks that follow
    // would pass without proving anything.
    EXPECT_FALSE(lines.filter(QStringLiteral("INFORMATION_SCHEMA")).isEmpty());
    EXPECT_TRUE(lines.filter(QStringLiteral("DROP")).isEmpty()) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral("rolpassword")).isEmpty());
    EXPECT_TRUE(lines.filter(QStringLiteral("1 = 1")).isEmpty());
    fwTrace()->SetActive(false);
    // The table is still there and the key value travels as a parameter.
    fwTrace()->SetActive(true);
    // The doubled quotes make one string literal with the value A1' OR '1'='1. Compared as a whole
    // with the key column it matches no row, so the result is an empty string.
    EXPECT_EQ(
        Evaluate(QStringLiteral("fwGetField('fx_articulos', 'Descripcion', 'Codigo', 'A1'' OR ''1''=''1')"), m_ctx)
            .AsText(),
        QString());
    EXPECT_TRUE(fwTrace()->Lines().filter(QStringLiteral("OR '1'")).isEmpty());
    // The statement holds a parameter where the value would be, and the column in lower case
    // although the expression says Codigo.
    EXPECT_FALSE(fwTrace()->Lines().filter(QStringLiteral("[codigo] = :@Valor")).isEmpty())
        << fwTrace()->Lines().join(u'\n').toStdString();
}

TEST_F(PageFormatFunctionsTest, SecretsAndTheProgramsOwnTablesAreRefused)
{
    // Deleting first keeps the INSERT from failing if a user 77 is already there.
    s_db->exec(QStringLiteral("DELETE FROM usuarios WHERE Id = 77;"
                              "INSERT INTO usuarios (Id, Nombre, Login, Password, Parametros)"
                              " VALUES (77, 'Ana', 'ana', 'pbkdf2-sha256$1$c2Fs$aGFzaA==', 'Clave=1')"));
    fwTrace()->SetActive(true);
    // The refusal names table and column in lower case, however the expression writes them. The
    // third row asks for Login, a column not refused itself, and fails because of its key column.
    // The tables that start with an underscore are refused for plain columns such as Version.
    const struct {
        const char *source;
        const char *refused; // the column named in the refusal
    } cases[] = {
        {"fwGetField('Usuarios', 'Password', 'Id', 77)", "usuarios.password"},
        {"fwGetField('USUARIOS', 'password', 'ID', 77)", "usuarios.password"},
        // A secret is not a key either: no guessing it one row at a time.
        {"fwGetField('Usuarios', 'Login', 'Password', 'pbkdf2-sha256$1$c2Fs$aGFzaA==')", "usuarios.password"},
        {"fwGetField('Usuarios', 'Parametros', 'Id', 77)", "usuarios.parametros"},
        {"fwGetField('Empresa', 'Parametros', 'ID', 1)", "empresa.parametros"},
        {"fwGetField('Clientes', 'Contrasenya', 'Codigo', 'C1')", "clientes.contrasenya"},
        {"fwGetField('_Properties', 'Version', 'Version', 1)", "_properties.version"},
        {"fwGetField('_Modules', 'Object', 'ID', 'TkvGN014B')", "_modules.object"},
    };
    for (const auto &c : cases) {
        const TEvResult r = Evaluate(QString::fromUtf8(c.source), m_ctx);
        EXPECT_EQ(r.kind, TEvResult::Error) << c.source;
        EXPECT_EQ(r.AsText(), QStringLiteral("fwGetField no puede leer ") + QString::fromUtf8(c.refused)) << c.source;
    }
    // Copied before the trace is switched off, so that the later look-up of Nombre isn't among the
    // lines.
    const QStringList lines = fwTrace()->Lines();
    fwTrace()->SetActive(false);
    // Columns appear in brackets in a statement, like [codigo] in the test above, so this finds a
    // statement that uses the column and not just any mention of its name.
    EXPECT_TRUE(lines.filter(QStringLiteral("[password]"), Qt::CaseInsensitive).isEmpty())
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral("[parametros]"), Qt::CaseInsensitive).isEmpty());
    // The same tables' other columns are still read.
    EXPECT_EQ(
        Evaluate(QStringLiteral("fwGetField('Usuarios', 'Nombre', 'Id', 77)"), m_ctx).AsText(), QStringLiteral("Ana"));
}

TEST_F(PageFormatFunctionsTest, CompanyConstantsAreGlobalValues)
{
    // The value contains an apostrophe and a plus sign, both of which mean something in an
    // expression. It must arrive unchanged, as a value and not as source to be parsed.
    RegisterReportConstant(QStringLiteral("Empresa_Nombre"), QStringLiteral("Ferretería O'Neil + Hijos"));
    reports::InstallPageFormatGlobals();
    EXPECT_EQ(Evaluate(QStringLiteral("'Emisor: ' + Empresa_Nombre"), m_ctx).AsText(),
        QStringLiteral("Emisor: Ferretería O'Neil + Hijos"));
    // The resolver is still installed here, so the error shows that constants are looked up at
    // evaluation and not copied when the globals are installed.
    DeleteReportConstant(QStringLiteral("Empresa_Nombre"));
    EXPECT_EQ(Evaluate(QStringLiteral("Empresa_Nombre"), m_ctx).kind, TEvResult::Error);
    // Removes the resolver so that later tests don't find constants through it.
    SetEvGlobalResolver(nullptr);
}
