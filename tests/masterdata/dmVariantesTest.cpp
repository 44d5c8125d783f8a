// Product variants: the variant key both ways, the existence check of typed
// values, the template stamps and the default templates made in one piece.
#include <gtest/gtest.h>

#include <QMap>
#include <QSqlQuery>

#include "framework/data/fwDBQuery.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "masterdata/MasterDataServices.h"
#include "masterdata/dmVariantes.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/AreaServiceScope.h"

namespace talvo {
namespace {

// Checks product variants on two levels. The VariantKey tests call the join and split functions on
// plain text, with no database. The VariantesTest fixture empties the three variant tables before
// a test and points the global SessionConnection at the test's connection, which stays set until
// the test ends. On that base the tests cover the existence check, the pick lists of values, the
// stamps of a template, and the defaults that appear when the template list is opened on an empty
// table. The last two tests disturb that creation, once with a trigger that refuses a row and once
// with rows that arrive in between.
TEST(VariantKey, MakeLeavesOutEmptyValues)
{
    // A value left out leaves no gap, so "M", "", "Rojo" and "M", "Rojo", "" both give "M:Rojo"
    // and the key can't tell which dimension was empty. Only the first place is kept: with "B"
    // alone in the second, the key is ":B", separator included.
    struct Case {
        const char *a1, *a2, *a3, *key;
    } cases[] = {
        {"M", "", "Rojo", "M:Rojo"},
        {"M", "Rojo", "", "M:Rojo"},
        {"M", "", "", "M"},
        {"75", "B", "Negro", "75:B:Negro"},
        {"", "B", "", ":B"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MakeVariantKey(QString::fromUtf8(c.a1), QString::fromUtf8(c.a2), QString::fromUtf8(c.a3)),
            QString::fromUtf8(c.key))
            << c.a1 << "|" << c.a2 << "|" << c.a3;
}

// Splitting is not a full inverse of joining. MakeVariantKey can give ":B", but a key whose first
// part is empty splits into three empty values.
TEST(VariantKey, SplitReadsOnlyAfterAFilledValue)
{
    // Reading stops at the first empty part, so "M::Negro" yields only "M" and "Negro" is lost.
    // Spaces around a part are trimmed, and a fourth part, the "D" of "A:B:C:D", is dropped.
    struct Case {
        const char *key, *a1, *a2, *a3;
    } cases[] = {
        {"M:Rojo", "M", "Rojo", ""},
        {"75:B:Negro", "75", "B", "Negro"},
        {" 75 : B : Negro ", "75", "B", "Negro"},
        {":B:Negro", "", "", ""},
        {"M::Negro", "M", "", ""},
        {"M", "M", "", ""},
        {"", "", "", ""},
        {"A:B:C:D", "A", "B", "C"},
    };
    for (const Case &c : cases) {
        // The outputs start as "x" so that an expected empty value proves the function wrote it.
        // An output left untouched would still read "x" and fail, even for the empty key.
        QString a1 = QStringLiteral("x"), a2 = QStringLiteral("x"), a3 = QStringLiteral("x");
        SplitVariantKey(QString::fromUtf8(c.key), a1, a2, a3);
        EXPECT_EQ(a1, QString::fromUtf8(c.a1)) << c.key;
        EXPECT_EQ(a2, QString::fromUtf8(c.a2)) << c.key;
        EXPECT_EQ(a3, QString::fromUtf8(c.a3)) << c.key;
    }
}

class VariantesTest : public test::DataConnectionTest<VariantesTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("md_variantes")); }
    void SetUp() override
    {
        test::DataConnectionTest<VariantesTest>::SetUp();
        // The tables keep their rows between tests, so they are emptied here. The trigger is
        // dropped too, in case the test that creates it stopped before its own DROP. PostgreSQL
        // sends a notice when IF EXISTS finds nothing, and the raised message level keeps that
        // quiet.
        s_db->exec(QStringLiteral("SET client_min_messages = warning; DROP TRIGGER IF EXISTS fail_value ON "
                                  "ProductosVariantesPlantillasAtributos; "
                                  "DELETE FROM ProductosVariantes; DELETE FROM ProductosVariantesPlantillas; "
                                  "DELETE FROM ProductosVariantesPlantillasAtributos"));
        // The global only borrows the pointer; m_conn keeps the ownership.
        SessionConnection = m_conn.get();
    }
    void TearDown() override
    {
        // Cleared before the base class tears down, so the global can't be left pointing at a
        // connection that is already gone.
        SessionConnection = nullptr;
        test::DataConnectionTest<VariantesTest>::TearDown();
    }

    // Adds one allowed value of one dimension (1 to 3) of a product. The texts go between quotes
    // as they are, so test values must hold no single quote.
    void addValue(int company, const QString &product, int dimension, const QString &value)
    {
        s_db->exec(QStringLiteral("INSERT INTO ProductosVariantes (Empresa, CodProducto, NumVariante, Atributo) "
                                  "VALUES (%1, '%2', %3, '%4')")
                       .arg(company)
                       .arg(product)
                       .arg(dimension)
                       .arg(value));
    }

    static QVariant scalar(const QString &sql)
    {
        // The expectation itself runs the statement and steps to the first row. It is an EXPECT
        // because a gtest ASSERT can't be used in a function that returns a value. After a failure
        // the QVariant is invalid and count() turns it into 0, with the failure already recorded.
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(sql) && q.next()) << sql.toStdString();
        return q.value(0);
    }
    int count(const QString &sql) { return scalar(sql).toInt(); }
};

TEST_F(VariantesTest, ExistsChecksTheValuesAgainstTheProductsDimensions)
{
    for (const char *v : {"S", "M", "L"})
        addValue(1, QStringLiteral("CAMISA"), 1, QString::fromLatin1(v));
    for (const char *v : {"Rojo", "Azul"})
        addValue(1, QStringLiteral("CAMISA"), 2, QString::fromLatin1(v));
    addValue(1, QStringLiteral("CAMISA"), 3, QStringLiteral("Algodon"));
    // The same product code in another company must not count.
    addValue(2, QStringLiteral("PANTALON"), 1, QStringLiteral("40"));

    // The company is fixed at construction. That is why "PANTALON" with "40", stored for company 2
    // only, is not found below.
    TkvExisteVariante check(nullptr, m_conn.get(), 1);
    // The number of dimensions must be 1 to 3 and match the filled values exactly. "M", "Rojo",
    // "Algodon" with 2 fails although all three are stored, and "M" alone with 2 fails as well.
    // Each value is looked up in its own dimension, so "Rojo", "M" fails where "M", "Rojo" passes.
    // Case and outer spaces don't matter.
    struct Case {
        const char *name, *product, *v1, *v2, *v3;
        int dims;
        bool exists;
    } cases[] = {
        {"one dimension", "CAMISA", "M", "", "", 1, true},
        {"two dimensions", "CAMISA", "M", "Rojo", "", 2, true},
        {"three dimensions", "CAMISA", "L", "Azul", "Algodon", 3, true},
        {"lower case typed", "CAMISA", "m", "rojo", "", 2, true},
        {"spaces around", " CAMISA ", " M ", " Rojo ", "", 2, true},
        {"unknown value 1", "CAMISA", "XL", "Rojo", "", 2, false},
        {"unknown value 2", "CAMISA", "M", "Verde", "", 2, false},
        {"value in the wrong dimension", "CAMISA", "Rojo", "M", "", 2, false},
        {"dims 2 with value 3 filled", "CAMISA", "M", "Rojo", "Algodon", 2, false},
        {"dims 1 with value 2 filled", "CAMISA", "M", "Rojo", "", 1, false},
        {"dims 2 without value 2", "CAMISA", "M", "", "", 2, false},
        {"dims 3 without value 3", "CAMISA", "M", "Rojo", "", 3, false},
        {"dims 0", "CAMISA", "M", "", "", 0, false},
        {"dims 4", "CAMISA", "M", "Rojo", "Algodon", 4, false},
        {"empty product", "", "M", "", "", 1, false},
        {"empty value 1", "CAMISA", "", "Rojo", "", 2, false},
        {"product without variants", "GORRA", "M", "", "", 1, false},
        {"other company's product", "PANTALON", "40", "", "", 1, false},
    };
    // One object serves all the cases, so a found variant must not influence the answer to the
    // next one.
    for (const Case &c : cases)
        EXPECT_EQ(check.Exists(QString::fromUtf8(c.product), QString::fromUtf8(c.v1), QString::fromUtf8(c.v2),
                      QString::fromUtf8(c.v3), c.dims),
            c.exists)
            << c.name;
}

TEST_F(VariantesTest, ValueListFollowsTheCompanyTheDimensionAndTheProduct)
{
    addValue(1, QStringLiteral("CAMISA"), 1, QStringLiteral("M"));
    addValue(1, QStringLiteral("CAMISA"), 1, QStringLiteral("S"));
    addValue(1, QStringLiteral("POLO"), 1, QStringLiteral("XL"));
    addValue(1, QStringLiteral("POLO"), 2, QStringLiteral("Rojo"));
    addValue(2, QStringLiteral("CAMISA"), 1, QStringLiteral("XXL"));

    TluVariante1 list;
    list.SetCompany(1);
    list.PrepareList();
    ASSERT_TRUE(list.OpenList());
    // "Rojo" is missing because it belongs to dimension 2, and "XXL" because it belongs to company
    // 2. "XL" comes from another product, which is right while no product is set.
    EXPECT_EQ(test::ColumnValues(list.Query(), QStringLiteral("Atributo")),
        (QStringList {QStringLiteral("M"), QStringLiteral("S"), QStringLiteral("XL")}));
    EXPECT_FALSE(list.Query()->SQL().Text().contains(QStringLiteral("CodProducto")));

    // The editing control passes its key fields' values, the product first.
    list.SetFilterValue(QVariantList {QStringLiteral("CAMISA"), QStringLiteral("M")});
    ASSERT_TRUE(list.OpenList());
    EXPECT_EQ(list.Query()->SQL().Text(),
        QStringLiteral("SELECT Distinct Atributo FROM ProductosVariantes Where  Empresa = :PARAM_Empresa AND "
                       "NumVariante = :PARAM_NumVariante\nAND CodProducto = :PARAM_Producto\nOrder By Atributo"));
    // The "M" passed as second filter value doesn't narrow the list: "S" is still offered, so a
    // user can change a value already typed.
    EXPECT_EQ(test::ColumnValues(list.Query(), QStringLiteral("Atributo")),
        (QStringList {QStringLiteral("M"), QStringLiteral("S")}));

    // The product may also be passed as a plain value instead of a list. In company 1 only POLO
    // has a value in dimension 2, so CAMISA has nothing to show and OpenList answers false.
    TluVariante2 second;
    second.SetCompany(1);
    second.PrepareList();
    second.SetFilterValue(QStringLiteral("CAMISA"));
    EXPECT_FALSE(second.OpenList());
}

TEST_F(VariantesTest, TemplateStampsKeepTheCreator)
{
    // The stamps take the user from this global, so changing it between the two posts plays the
    // part of a second user.
    CurrentUserId = 3;
    auto *dc = create<TdcProductosVariantesPlantillas>();
    dc->SelectAll(0);
    dc->Append();
    dc->Codigo->setAsString(QStringLiteral("Gorras"));
    dc->Variante1Definicion->setAsString(QStringLiteral("Talla"));
    dc->Post();
    EXPECT_EQ(dc->OperadorCreado->AsInteger(), 3);
    EXPECT_EQ(dc->OperadorModificado->AsInteger(), 3);
    // A new row gets one single moment for both stamps, so they are compared for equality.
    EXPECT_EQ(dc->FechaCreado->AsDateTime(), dc->FechaModificado->AsDateTime());
    const QDateTime created = dc->FechaCreado->AsDateTime();

    CurrentUserId = 5;
    ASSERT_TRUE(dc->SelectByPK(QStringLiteral("Gorras")));
    dc->Edit();
    dc->Descripcion->setAsString(QStringLiteral("Gorras de verano"));
    dc->Post();
    // Selected again so that the checks read the stored row and not what the edit left in the
    // fields.
    ASSERT_TRUE(dc->SelectByPK(QStringLiteral("Gorras")));
    EXPECT_EQ(dc->OperadorCreado->AsInteger(), 3);
    EXPECT_EQ(dc->OperadorModificado->AsInteger(), 5);
    EXPECT_EQ(dc->FechaCreado->AsDateTime(), created);
    // Not strictly later, because both posts can fall within the same clock reading.
    EXPECT_GE(dc->FechaModificado->AsDateTime(), created);
}

TEST_F(VariantesTest, EmptyTemplateListCreatesTheEightDefaults)
{
    TluProductosVariantesPlantillas list;
    list.SetCompany(CurrentCompany);
    list.PrepareList();
    // SetUp left the table empty, so this one call both creates the templates and lists them,
    // ordered by code.
    ASSERT_TRUE(list.OpenList());
    EXPECT_EQ(test::ColumnValues(list.Query(), QStringLiteral("Codigo")),
        (QStringList {QStringLiteral("Colores"), QStringLiteral("Pantalones H"), QStringLiteral("Pantalones M"),
            QStringLiteral("Sujetadores"), QStringLiteral("Tallas"), QStringLiteral("Tallas+Color"),
            QStringLiteral("Zapatos H"), QStringLiteral("Zapatos M")}));

    // Values per template and dimension.
    const QMap<QString, QList<int>> expected {
        {QStringLiteral("Colores"), {9, 0, 0}},
        {QStringLiteral("Zapatos H"), {11, 5, 0}},
        {QStringLiteral("Zapatos M"), {12, 6, 0}},
        {QStringLiteral("Tallas"), {6, 0, 0}},
        {QStringLiteral("Tallas+Color"), {6, 9, 0}},
        {QStringLiteral("Pantalones H"), {8, 5, 0}},
        {QStringLiteral("Pantalones M"), {6, 6, 0}},
        {QStringLiteral("Sujetadores"), {7, 5, 5}},
    };
    // List positions start at 0 and dimensions at 1, hence d - 1. A 0 is checked as well:
    // "Colores" with {9, 0, 0} must have nine values in dimension 1 and no rows in 2 and 3.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        for (int d = 1; d <= 3; ++d)
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ProductosVariantesPlantillasAtributos "
                                           "WHERE CodPlantilla = '%1' AND NumVariante = %2")
                                .arg(it.key())
                                .arg(d)),
                it.value()[d - 1])
                << it.key().toStdString() << " dimension " << d;
    }
    // In SQL, joining with NULL gives NULL, so a missing name among the first three would spoil
    // the whole text. Only the fourth may be NULL, which leaves the closing slash with nothing
    // after it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Variante1Definicion || '/' || Variante2Definicion || '/' || "
                                    "Variante3Definicion || '/' || coalesce(Variante4Definicion, '') "
                                    "FROM ProductosVariantesPlantillas WHERE Codigo = 'Sujetadores'"))
                  .toString(),
        QStringLiteral("Talla/Copa/Color/"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Descripcion || '/' || Variante1Definicion || '/' || "
                                    "coalesce(Variante2Definicion, '-') FROM ProductosVariantesPlantillas "
                                    "WHERE Codigo = 'Zapatos H'"))
                  .toString(),
        QStringLiteral("Zapatos Hombre/Número/Color"));

    // A second opening finds them and creates nothing more.
    ASSERT_TRUE(list.OpenList());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ProductosVariantesPlantillas")), 8);
}

TEST_F(VariantesTest, AFailureHalfwayLeavesNoTemplateAndIsShown)
{
    // Only values of "Tallas" are refused, so other templates can go in before the error comes.
    // The function is made with OR REPLACE because dropping the trigger leaves it in the database.
    s_db->exec(QStringLiteral("CREATE OR REPLACE FUNCTION fail_value() RETURNS trigger AS $$ BEGIN "
                              "IF NEW.CodPlantilla = 'Tallas' THEN RAISE EXCEPTION 'valor rechazado'; END IF; "
                              "RETURN NEW; END $$ LANGUAGE plpgsql; "
                              "CREATE TRIGGER fail_value BEFORE INSERT ON ProductosVariantesPlantillasAtributos "
                              "FOR EACH ROW EXECUTE FUNCTION fail_value()"));
    TfwScriptedMessages messages;
    // The failure is told through the program's boxes, as the master data's
    // windows give them.
    const test::AreaServiceScope ask(&TMasterDataServices::ask, WindowAsk());
    TluProductosVariantesPlantillas list;
    list.SetCompany(CurrentCompany);
    list.PrepareList();
    EXPECT_FALSE(list.OpenList());
    // Both tables must be empty: the defaults go in together or not at all, including the
    // templates whose values were accepted.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ProductosVariantesPlantillas")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ProductosVariantesPlantillasAtributos")), 0);
    // One message for the whole attempt, not one per template. The ASSERT stops the test here if
    // there is none to read.
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.texts().value(0).contains(QStringLiteral("valor rechazado")));

    // Once the cause is gone, the next opening completes the set.
    s_db->exec(QStringLiteral("DROP TRIGGER fail_value ON ProductosVariantesPlantillasAtributos"));
    // The same list object is opened again, so a failed attempt must leave it usable.
    EXPECT_TRUE(list.OpenList());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ProductosVariantesPlantillas")), 8);
}

TEST_F(VariantesTest, TemplatesFilledMeanwhileByAnotherUserAreShown)
{
    // The list finds the table empty, then another session fills it before
    // the defaults go in: the creation clashes and the list shows theirs.
    TfwScriptedMessages messages;
    TluProductosVariantesPlantillas list;
    list.SetCompany(CurrentCompany);
    list.PrepareList();
    bool filled = false;
    // Runs each time the list's query opens. The flag, captured by reference, keeps the insert to
    // the first empty opening, since the query opens again after the clash.
    list.Query()->SetAfterOpenCursor([&](TfwQuery &q) {
        if (!filled && q.IsEmpty()) {
            filled = true;
            // One row is enough for the clash, because "Tallas" is also the code of one of the
            // defaults.
            s_db->exec(QStringLiteral(
                "INSERT INTO ProductosVariantesPlantillas (Codigo, Descripcion, Variante1Definicion, FechaCreado, "
                "OperadorCreado, FechaModificado, OperadorModificado) VALUES ('Tallas', 'Otras', 'Talla', now(), 1, "
                "now(), 1)"));
        }
    });
    EXPECT_TRUE(list.OpenList());
    // Unlike a refused value, this clash is no error for the user: the list opens with rows and no
    // message appears.
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_EQ(test::ColumnValues(list.Query(), QStringLiteral("Codigo")), QStringList {QStringLiteral("Tallas")});
    // The other user's template has no values, so any row here would be left over from the
    // abandoned defaults.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ProductosVariantesPlantillasAtributos")), 0);
}

} // namespace
} // namespace talvo
