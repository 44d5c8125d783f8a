// Promotion components: defaults, the validation order and texts, the
// creation and change stamps of the promotion and of its rows.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include "framework/data/fwExceptions.h"
#include "masterdata/dmPromociones.h"
#include "tests/framework/data/DataTestSupport.h"

namespace talvo {
namespace {

// Posts promotion headers and their product and customer rows to a test database and reads them
// back. newPromotion supplies a pending header with a valid summer period, and the tests change
// only what they examine before calling Post. The validation table shows which rule answers when a
// row is refused and that a refused row is not stored. The stamp tests switch CurrentUserId
// between posts and backdate the stored dates, so that a rewritten stamp can be told from one that
// was kept.
class PromocionesTest : public test::DataConnectionTest<PromocionesTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("md_promociones")); }
    void SetUp() override
    {
        test::DataConnectionTest<PromocionesTest>::SetUp();
        // The database stays open for the whole suite and several tests use the code VERANO, so
        // the tables are emptied before each one.
        s_db->exec(QStringLiteral(
            "DELETE FROM Promociones; DELETE FROM PromocionesClientes; DELETE FROM PromocionesProductos"));
    }

    // Returns the row still pending. It has no price or discount, which the default type 0
    // requires, so a caller that wants Post to succeed must fill one first, as the tests below do
    // with Precio.
    TdcPromociones *newPromotion(const QString &code = QStringLiteral("VERANO"))
    {
        auto *dc = create<TdcPromociones>();
        dc->SelectAll();
        dc->Append();
        dc->Codigo->setAsString(code);
        dc->Descripcion->setAsString(QStringLiteral("Promoción de verano"));
        dc->FechaInicio->setAsDateTime(QDateTime(QDate(2025, 6, 1), QTime(0, 0)));
        dc->FechaFin->setAsDateTime(QDateTime(QDate(2025, 8, 31), QTime(0, 0)));
        return dc;
    }
};

TEST_F(PromocionesTest, NewRowDefaults)
{
    // Made without newPromotion, which would already have typed values into the row.
    auto *dc = create<TdcPromociones>();
    dc->SelectAll();
    dc->Append();
    EXPECT_EQ(dc->UnidadesPedidoMinimo->AsFloat(), 0);
    EXPECT_EQ(dc->TipoPromocion->AsInteger(), 0);
    for (TfwBCDField *f : {dc->Precio, dc->Dto1, dc->Dto2, dc->Dto3})
        EXPECT_EQ(f->AsCurrency(), Currency());
    EXPECT_EQ(dc->UnidadesCalculoSinCargo->AsFloat(), 0);
    EXPECT_EQ(dc->UnidadesSinCargo->AsFloat(), 0);
    EXPECT_EQ(dc->Clientes->AsInteger(), 0);
    EXPECT_EQ(dc->Estado->AsInteger(), 0);
    // The creation stamp belongs to Post, not to Append, so an abandoned row never gets one.
    EXPECT_TRUE(dc->FechaCreado->IsNull());
}

// Names the rule that refused a post. Dates arrives as an EfwDCError, the other three as an EStop
// with a text of their own.
enum class Refusal { None, Dates, PriceFields, BaseUnits, FreeUnits };

struct ValidationCase {
    const char *name;
    // Goes into TipoPromocion. Type 0 must give a price or a discount, type 1 needs base and gift
    // units, and type 2 has to meet both conditions.
    int kind;
    double price, dto1, dto3;
    // The gift must be strictly smaller than the base: 10 and 2 pass, 10 and 10 do not.
    double base, gift;
    QDate start, end;
    Refusal refusal;
};

TEST_F(PromocionesTest, Validation)
{
    const QDate jun1(2025, 6, 1);
    const QDate aug31(2025, 8, 31);
    // The reversed period also has type 0 and nothing to give, yet the date rule is the one
    // reported, so it comes first. A base of 0 is reported as missing even when the gift is 0 too,
    // ahead of the comparison between them. In type 2 a discount of 10 satisfies the price rule,
    // and units of 2 and 3 are then still refused. A period of one day is valid.
    const ValidationCase cases[] = {
        {"price type with nothing to give", 0, 0, 0, 0, 0, 0, jun1, aug31, Refusal::PriceFields},
        {"one discount is enough", 0, 0, 0, 5, 0, 0, jun1, aug31, Refusal::None},
        {"a price is enough", 0, 9.95, 0, 0, 0, 0, jun1, aug31, Refusal::None},
        {"free units: base equal to gift", 1, 0, 0, 0, 10, 10, jun1, aug31, Refusal::FreeUnits},
        {"free units: base 10, gift 2", 1, 0, 0, 0, 10, 2, jun1, aug31, Refusal::None},
        {"free units: base 0", 1, 0, 0, 0, 0, 2, jun1, aug31, Refusal::BaseUnits},
        {"free units: base 0, gift 0", 1, 0, 0, 0, 0, 0, jun1, aug31, Refusal::BaseUnits},
        {"both: price test first", 2, 0, 0, 0, 10, 2, jun1, aug31, Refusal::PriceFields},
        {"both: then the units", 2, 0, 10, 0, 2, 3, jun1, aug31, Refusal::FreeUnits},
        {"both pass", 2, 0, 10, 0, 10, 2, jun1, aug31, Refusal::None},
        {"same day", 0, 1, 0, 0, 0, 0, jun1, jun1, Refusal::None},
        {"end before start, before anything else", 0, 0, 0, 0, 0, 0, aug31, jun1, Refusal::Dates},
    };
    // The texts are compared whole, so each must match the program's message character for
    // character.
    const QString pricefields
        = QStringLiteral("Debe rellenar al menus uno de los siguientes campos: Precio, % Dto. 1, % Dto. 2, % Dto. 3");
    const QString baseUnits = QStringLiteral("Debe rellenar los campos: Unid. Base Calculo sin Cargo, Unid. Regalo");
    const QString freeUnits
        = QStringLiteral("Las \"Unid. Regalo\" deben ser inferiores a \"Unid. Base Calculo sin Cargo\"");
    const QString dates = QStringLiteral(
        "La \" Fecha Fin Promoción\" es inferior a \"Fecha Inicio Promoción\" (Objeto:TdcPromociones)");
    int n = 0;
    for (const ValidationCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Codes run from P1 to P12. Accepted promotions stay stored through the loop, and a code
        // of its own keeps each case clear of their keys.
        auto *dc = newPromotion(QStringLiteral("P%1").arg(++n));
        dc->TipoPromocion->setAsInteger(c.kind);
        dc->Precio->setAsFloat(c.price);
        dc->Dto1->setAsFloat(c.dto1);
        dc->Dto3->setAsFloat(c.dto3);
        dc->UnidadesCalculoSinCargo->setAsFloat(c.base);
        dc->UnidadesSinCargo->setAsFloat(c.gift);
        dc->FechaInicio->setAsDateTime(QDateTime(c.start, QTime(0, 0)));
        dc->FechaFin->setAsDateTime(QDateTime(c.end, QTime(0, 0)));
        Refusal refusal = Refusal::None;
        QString text;
        try {
            dc->Post();
        } catch (const EStop &e) {
            text = e.message();
            // Turns the text back into the rule. A text that matches none ends up as Dates, which
            // no stop should produce, and the check below then reports it with its wording.
            refusal = text == pricefields ? Refusal::PriceFields
                : text == baseUnits       ? Refusal::BaseUnits
                : text == freeUnits       ? Refusal::FreeUnits
                                          : Refusal::Dates; // unexpected as a stop
            if (refusal == Refusal::Dates)
                ADD_FAILURE() << text.toStdString();
        } catch (const EfwDCError &e) {
            text = e.message();
            EXPECT_EQ(text, dates);
            refusal = Refusal::Dates;
        }
        EXPECT_EQ(refusal, c.refusal) << text.toStdString();
        if (c.refusal == Refusal::None) {
            EXPECT_EQ(dc->State(), dataset::DataSetState::Browse);
        } else {
            // After a refusal the row is still being inserted with its values in place, so it has
            // to be cancelled explicitly.
            EXPECT_EQ(dc->State(), dataset::DataSetState::Insert);
            dc->Cancel();
        }
        // A second component asks the database, so the answer does not depend on what dc still
        // holds in memory.
        EXPECT_EQ(create<TdcPromociones>()->SelectByPK(QStringLiteral("P%1").arg(n)), c.refusal == Refusal::None);
    }
}

TEST_F(PromocionesTest, CreationStampsStayChangeStampsFollow)
{
    // User 3 creates and user 4 changes, which lets the two user fields be told apart at the end.
    CurrentUserId = 3;
    auto *dc = newPromotion();
    dc->Precio->setAsFloat(1);
    dc->Post();
    // Selected again so that the stamps compared are the stored ones.
    ASSERT_TRUE(dc->SelectByPK(QStringLiteral("VERANO")));
    const QDateTime created = dc->FechaCreado->AsDateTime();
    EXPECT_EQ(dc->CreadoPorUsuario->AsInteger(), 3);
    EXPECT_EQ(dc->ModificadoPorUsuario->AsInteger(), 3);
    // On the first post both dates must come from one reading of the clock; two readings could
    // differ.
    EXPECT_EQ(dc->FechaModificado->AsDateTime(), created);

    // A creation date of its own is kept on the first post too.
    s_db->exec(QStringLiteral("UPDATE Promociones SET FechaCreado = '2020-01-02', FechaModificado = '2020-01-02'"));
    CurrentUserId = 4;
    // Loads the backdated row before editing. Without this the component would still hold the
    // dates of the first post.
    ASSERT_TRUE(dc->SelectByPK(QStringLiteral("VERANO")));
    dc->Edit();
    dc->Descripcion->setAsString(QStringLiteral("Cambiada"));
    dc->Post();
    ASSERT_TRUE(dc->SelectByPK(QStringLiteral("VERANO")));
    EXPECT_EQ(dc->FechaCreado->AsDateTime(), QDateTime(QDate(2020, 1, 2), QTime(0, 0)));
    EXPECT_EQ(dc->CreadoPorUsuario->AsInteger(), 3);
    EXPECT_EQ(dc->ModificadoPorUsuario->AsInteger(), 4);
    // Any time later than the backdated one proves that the change stamp was rewritten; the exact
    // moment cannot be predicted.
    EXPECT_GT(dc->FechaModificado->AsDateTime(), QDateTime(QDate(2020, 1, 2), QTime(0, 0)));
}

// In the product rows the fields named as creation stamps follow the latest change, unlike those
// of the promotion itself.
TEST_F(PromocionesTest, RowsShowTheirLastChange)
{
    CurrentUserId = 3;
    auto *products = create<TdcPromocionesProductos>();
    products->SelectAll();
    products->Append();
    products->Codigo->setAsString(QStringLiteral("VERANO"));
    products->Producto->setAsString(QStringLiteral("P-001"));
    // Two blanks, which must be stored as null; checked after the row has been read back.
    products->Atributo1->setAsString(QStringLiteral("  "));
    products->Post();
    // Moves the date far into the past so that the second post, moments later, leaves a clear
    // difference.
    s_db->exec(QStringLiteral("UPDATE PromocionesProductos SET FechaCreado = '2020-01-02'"));

    auto *customers = create<TdcPromocionesClientes>();
    customers->SelectAll();
    customers->Append();
    customers->Codigo->setAsString(QStringLiteral("VERANO"));
    customers->Cliente->setAsInteger(430001);
    customers->Post();
    // The key is passed as a list in key order, promotion code and then customer.
    ASSERT_TRUE(customers->SelectByPK(QVariantList {QStringLiteral("VERANO"), 430001}));
    EXPECT_EQ(customers->CreadoPorUsuario->AsInteger(), 3);
    EXPECT_FALSE(customers->FechaCreado->IsNull());

    CurrentUserId = 4;
    ASSERT_TRUE(products->SelectByPK(QVariantList {QStringLiteral("VERANO"), QStringLiteral("P-001")}));
    EXPECT_TRUE(products->Atributo1->IsNull()); // blank is null
    products->Edit();
    products->NombreProducto->setAsString(QStringLiteral("Tornillo"));
    products->Post();
    ASSERT_TRUE(products->SelectByPK(QVariantList {QStringLiteral("VERANO"), QStringLiteral("P-001")}));
    // User 3 made this row, but user 4 changed it last and is the one shown.
    EXPECT_EQ(products->CreadoPorUsuario->AsInteger(), 4);
    EXPECT_GT(products->FechaCreado->AsDateTime(), QDateTime(QDate(2020, 1, 2), QTime(0, 0)));
}

TEST_F(PromocionesTest, NavigationInTextOrder)
{
    // Stored out of order. As text A10 sorts before A9, because the character 1 precedes 9, and B
    // comes last.
    for (const char *code : {"B", "A10", "A9"}) {
        auto *dc = newPromotion(QString::fromLatin1(code));
        dc->Precio->setAsFloat(1);
        dc->Post();
    }
    auto *dc = create<TdcPromociones>();
    // The argument picks the move: 0 goes to the first record, 2 to the next and 3 to the last.
    // Asking for the next one at B returns false.
    ASSERT_TRUE(dc->NavigateRecord(0));
    EXPECT_EQ(dc->Codigo->AsString(), QStringLiteral("A10"));
    ASSERT_TRUE(dc->NavigateRecord(2));
    EXPECT_EQ(dc->Codigo->AsString(), QStringLiteral("A9"));
    ASSERT_TRUE(dc->NavigateRecord(3));
    EXPECT_EQ(dc->Codigo->AsString(), QStringLiteral("B"));
    EXPECT_FALSE(dc->NavigateRecord(2));
}

} // namespace
} // namespace talvo
