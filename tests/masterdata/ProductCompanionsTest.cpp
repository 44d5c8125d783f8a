// The tables around a product: kit rows and the kit VAT split, supplier
// terms, classification, batches, allergens, phytosanitary classes and phases.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "masterdata/dmAlergenos.h"
#include "masterdata/dmProductosClasificacion.h"
#include "masterdata/dmProductosConjuntos.h"
#include "masterdata/dmProductosLotes.h"
#include "masterdata/dmProductosProveedores.h"
#include "masterdata/qmProveedores.h"
#include "shell/core/CompanyParameters.h"
#include "masterdata/ProductCompanionServices.h"
#include "masterdata/dmProductos.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/masterdata/ProductTestSupport.h"
#include "tests/support/CurrencyLiteral.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace {

// Amounts are written as decimal text and parsed, so an expected value like 110.3299 is exact and
// does not pass through a binary double.
Currency kitMoney(const char *text)
{
    return Currency::parse(QString::fromLatin1(text));
}

// --- kit VAT split, without a database ---

struct KitCost {
    const char *code;
    const char *cost;
};

// Feeds component costs into TBasesIVA, splits a kit price over them and checks the totals. Two
// types, traced: costs 60 and 40 of 100 give shares 60 and 40 of the price; 21 % of 60 is 12.60,
// 10 % of 40 is 4.00, so the VAT is 16.60 and the total 116.60.
TEST(KitVATSplit, SharesFollowTheCostsAndEachBearsItsVAT)
{
    // Stands in for the VAT table. It ignores case, and a code it does not know gets a zero
    // percentage instead of an error.
    const auto percentOf = [](const QString &code) {
        if (code.compare(QStringLiteral("GENERAL"), Qt::CaseInsensitive) == 0)
            return kitMoney("21");
        if (code.compare(QStringLiteral("REDUCIDO"), Qt::CaseInsensitive) == 0)
            return kitMoney("10");
        return Currency();
    };
    struct Case {
        const char *name;
        std::vector<KitCost> costs;
        const char *price;
        // The number of distinct bases expected after codes that differ only in case have been
        // merged.
        int bases;
        const char *totalVAT;
        const char *totalWithVAT;
    };
    // When the costs add up to 0 there is no proportion to split by: the base stays in the list,
    // but both totals are 0 even though the price is 100.
    const Case cases[] = {
        {"two types", {{"GENERAL", "60"}, {"REDUCIDO", "40"}}, "100", 2, "16.60", "116.60"},
        // Codes written in another case fall into one base.
        {"same type in two cases", {{"General", "30"}, {"GENERAL", "30"}, {"reducido", "40"}}, "100", 2, "16.60",
            "116.60"},
        // A code missing from the VAT types bears no VAT.
        {"unknown type", {{"GENERAL", "50"}, {"OTRO", "50"}}, "100", 2, "10.50", "110.50"},
        // Thirds stay unrounded until each VAT is rounded (7.00 + 3.33); the
        // total adds each share as four decimals (3 x 33.3333).
        {"thirds", {{"GENERAL", "1"}, {"REDUCIDO", "1"}, {"OTRO", "1"}}, "100", 3, "10.33", "110.3299"},
        {"no cost", {{"GENERAL", "0"}}, "100", 1, "0", "0"},
        {"no components", {}, "100", 0, "0", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TBasesIVA bases(2);
        // The costs must all be in before Distribute, because a share is a cost divided by the sum
        // of the costs.
        for (const KitCost &k : c.costs)
            bases.AddCost(QString::fromLatin1(k.code), kitMoney(k.cost));
        bases.Distribute(percentOf, kitMoney(c.price));
        EXPECT_EQ(int(bases.Items().size()), c.bases);
        EXPECT_EQ(bases.TotalVAT(), kitMoney(c.totalVAT));
        EXPECT_EQ(bases.TotalWithVAT(), kitMoney(c.totalWithVAT));
    }
}

// Looks at single bases where the test above looks at totals. The base "x" has no cost, so it
// takes part in the split with a share of 0.
TEST(KitVATSplit, EachBaseKeepsItsShareAndPercentage)
{
    TBasesIVA bases(2);
    bases.AddCost(QStringLiteral("A"), kitMoney("60"));
    bases.AddCost(QStringLiteral("B"), kitMoney("40"));
    bases.AddCost(QStringLiteral("x"), kitMoney("0"));
    bases.Distribute(
        [](const QString &code) {
            return code == QLatin1String("A") ? kitMoney("21")
                : code == QLatin1String("B")  ? kitMoney("10")
                                              : Currency();
        },
        kitMoney("100"));
    // Found although it was added as "A": the lookup ignores case.
    const TBaseIVA *a = bases.Find(QStringLiteral("a"));
    ASSERT_NE(a, nullptr);
    EXPECT_DOUBLE_EQ(double(a->Share), 60.0);
    EXPECT_EQ(a->VATPercent, kitMoney("21"));
    EXPECT_EQ(a->VATAmount(), kitMoney("12.60"));
    EXPECT_EQ(bases.Find(QStringLiteral("B"))->VATAmount(), kitMoney("4"));
    // A base without cost can still be found and carries a zero percentage, whereas a code that
    // was never added gives a null pointer. Callers have to tell the two apart.
    EXPECT_EQ(bases.Find(QStringLiteral("X"))->VATPercent, Currency());
    EXPECT_EQ(bases.Find(QStringLiteral("C")), nullptr);
    // A second split starts from nothing.
    bases.Distribute([](const QString &) { return kitMoney("21"); }, kitMoney("50"));
    // 60 of 100 applied to the new price of 50 is 30. The costs are kept between splits while the
    // shares are computed anew; adding to the old share would give 90.
    EXPECT_DOUBLE_EQ(double(bases.Find(QStringLiteral("A"))->Share), 30.0);
}

// The whole code is compared, not its beginning, so "Lotes" is an ordinary type, and so is an
// empty code.
TEST(KitVATSplit, LoteIsTheKitTypeWhateverItsCase)
{
    EXPECT_TRUE(IsKitVATType(QStringLiteral("Lote")));
    EXPECT_TRUE(IsKitVATType(QStringLiteral("LOTE")));
    EXPECT_TRUE(IsKitVATType(QStringLiteral("lote")));
    EXPECT_FALSE(IsKitVATType(QStringLiteral("Lotes")));
    EXPECT_FALSE(IsKitVATType(QString()));
}

// The second discount applies to what the first one leaves: 100 less 10 % is 90, and 90 less 5 %
// is 85.50. Adding the percentages first would give 85.
TEST(SupplierNetCost, DiscountsApplyInTurnWithoutSurcharges)
{
    struct Case {
        const char *cost, *dto1, *dto2, *net;
    };
    // The fourth row shows that the result of the first discount is rounded to four decimals
    // before the second is taken. In the last row the first discount leaves 0, and the second
    // cannot push it below that.
    const Case cases[] = {
        {"100", "10", "5", "85.50"},
        {"100", "0", "0", "100"},
        {"0", "10", "5", "0"},
        {"33.3333", "10", "10", "27.0000"}, // 29.99997 -> 30.0000 -> 27
        {"100", "100", "5", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cost);
        EXPECT_EQ(SupplierNetCost(kitMoney(c.cost), kitMoney(c.dto1), kitMoney(c.dto2)), kitMoney(c.net));
    }
}

// The level is the number of separators in the code, and the text is indented by one space plus
// four per level: level 2 gives nine spaces. In the last case the separator is '.', so the ':' in
// the code is an ordinary character and the level is 1.
TEST(CategoryPyramid, LevelsCountTheCompanySeparator)
{
    struct Case {
        const char *code;
        char separator;
        int level;
        const char *text;
    };
    const Case cases[] = {
        {"ALIM", ':', 0, " ALIM  Alimentación"},
        {"ALIM:FRUTA:SECA", ':', 2, "         ALIM:FRUTA:SECA  Alimentación"},
        {"ALIM:FRUTA.SECA", '.', 1, "     ALIM:FRUTA.SECA  Alimentación"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QString::fromLatin1(c.code);
        EXPECT_EQ(CategoryLevel(code, QChar::fromLatin1(c.separator)), c.level);
        EXPECT_EQ(CategoryPyramidText(code, QStringLiteral("Alimentación"), QChar::fromLatin1(c.separator)),
            QString::fromUtf8(c.text));
    }
}

// --- against the database ---

class ProductCompanionsTest : public test::ProductDatabaseTest<ProductCompanionsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("md_product_companions")); }

    // The base set-up runs first, then the companion tables are emptied, since several tests rely
    // on finding nothing but their own rows. User 3 is the value the stamp checks below expect.
    void SetUp() override
    {
        test::ProductDatabaseTest<ProductCompanionsTest>::SetUp();
        for (const char *table : {"ProductosConjuntos", "ProductosProveedores", "ProductosCategorias", "ProductosLotes",
                 "ProductosLotesMotivosBloqueo", "ProductosClasificacionFitosanitarios", "ProductosFasesFabricacion",
                 "ProductosFasesFabricacionInstrucciones", "ProductosNotas", "Proveedores"})
            s_db->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        CurrentUserId = 3;
    }

    // Returns a component standing on a new, unsaved row. The dataset is opened before Append, and
    // the defaults can be read at once; nothing is stored until the caller posts.
    template<class T> T *appendTo()
    {
        auto *dc = create<T>();
        dc->SelectAll();
        dc->Append();
        return dc;
    }
};

// Walks one row through both refusals and then stores it. The same unsaved row is corrected after
// each refusal, which works because a rejected Post leaves it in editing.
TEST_F(ProductCompanionsTest, KitRowDefaultsAndItsTwoChecks)
{
    auto *dc = appendTo<TdcProductosConjuntos>();
    EXPECT_EQ(dc->Cantidad->AsFloat(), 0.0);
    EXPECT_EQ(dc->Imprimir->AsInteger(), 1);
    EXPECT_EQ(dc->Explosionar->AsInteger(), 0);
    EXPECT_EQ(dc->AccesoRestringido->AsInteger(), 0);
    // The line number gets no default, yet it is part of the key used at the end of the test, so
    // whoever appends a row has to supply it.
    EXPECT_TRUE(dc->Linea->IsNull());

    dc->Conjunto->setAsString(QStringLiteral("KIT1"));
    dc->Linea->setAsInteger(1);
    dc->Elemento->setAsString(QStringLiteral("TORN"));
    // The exception is caught by hand because its text is compared, including the field name and
    // the kit code in it. FAIL covers a Post that goes through.
    try {
        dc->Post();
        FAIL() << "posted with quantity 0";
    } catch (const EfwDCError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Cantidad: No puede ser 0 (Conjunto: KIT1)"));
    }
    // The quantity is put right first, so that the second refusal can only come from the kit being
    // its own component.
    dc->Cantidad->setAsFloat(2);
    dc->Elemento->setAsString(QStringLiteral("KIT1"));
    try {
        dc->Post();
        FAIL() << "a kit posted as its own component";
    } catch (const EfwDCError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral(
            "Un Conjunto no puede ser elemento de si mismo. El Código Elemento es igual al Código del Conjunto")))
            << e.message().toStdString();
    }
    // After a refusal the dataset is still inserting, so what was typed is not lost and can be
    // corrected.
    EXPECT_NE(dc->State(), dataset::DataSetState::Browse);
    // Without a component the quantity may stay 0.
    dc->Elemento->Clear();
    dc->Cantidad->setAsFloat(0);
    dc->Post();
    EXPECT_TRUE(dc->SelectByPK(QVariantList {QStringLiteral("KIT1"), 1}));
}

TEST_F(ProductCompanionsTest, KitAttributeColumnsTakeTheCompanyTitles)
{
    // The title is in place before the component is created. Atributo 1 has one; Atributo 2 has
    // none and falls back to its default label.
    useCompany({QStringLiteral("ProAtributo1Titulo=Talla")});
    auto *dc = create<TdcProductosConjuntos>();
    EXPECT_EQ(dc->CALAtributo1->DisplayLabel(), QStringLiteral("Talla"));
    EXPECT_EQ(dc->CALAtributo2->DisplayLabel(), QStringLiteral("Variante Atributo 2"));
    // Before any company is open the columns keep their plain names.
    ClearCompanySettings();
    // The labels are read from a component created after the settings were cleared; the earlier
    // one is not expected to change.
    EXPECT_EQ(create<TdcProductosConjuntos>()->CALAtributo3->DisplayLabel(), QStringLiteral("Atributo 3"));
}

TEST_F(ProductCompanionsTest, SupplierRowStampsTheUserAndShowsItsNetCost)
{
    test::FxSupplier supplier;
    supplier.code = 7;
    supplier.name = QStringLiteral("Ferretería Sur");
    test::writeSupplier(*s_db, supplier);

    auto *dc = appendTo<TdcProductosProveedores>();
    dc->Producto->setAsString(QStringLiteral("TORN"));
    dc->Proveedor->setAsInteger(7);
    dc->TCCosteEstandard->setAsCurrency(kitMoney("100"));
    dc->TCDto1->setAsCurrency(kitMoney("10"));
    dc->TCDto2->setAsCurrency(kitMoney("5"));
    dc->Post();
    // Posting through the component stamps the user but leaves FechaActualizacion empty.
    EXPECT_TRUE(dc->FechaActualizacion->IsNull());

    // A second component reads the row back, so the values come from the table. Operador is the
    // CurrentUserId of SetUp, and the net cost is 100, less 10 % is 90, less 5 % is 85.50.
    auto *read = create<TdcProductosProveedores>();
    ASSERT_TRUE(read->SelectByPK(QVariantList {QStringLiteral("TORN"), 7}));
    EXPECT_EQ(read->Operador->AsInteger(), 3);
    EXPECT_EQ(read->CALCosteNeto->AsCurrency(), kitMoney("85.50"));
    // Neither name is looked up unless asked for.
    EXPECT_TRUE(read->CALNombreProveedor->AsString().isEmpty());
    EXPECT_TRUE(read->CALNombreProducto->AsString().isEmpty());
    // The names being empty is not enough: both queries must never have been opened, which shows
    // that a plain read costs no extra lookups.
    EXPECT_FALSE(read->SupplierNameQuery()->Query()->Active());
    EXPECT_FALSE(read->ProductNameQuery()->Active());

    auto *named = create<TdcProductosProveedores>();
    // Set before the row is selected, because the calculated fields are filled while rows are
    // read.
    named->ShowSupplierName = true;
    ASSERT_TRUE(named->SelectByPK(QVariantList {QStringLiteral("TORN"), 7}));
    EXPECT_EQ(named->CALNombreProveedor->AsString(), QStringLiteral("Ferretería Sur"));
    EXPECT_EQ(named->Producto->GetAnnex()->EditRestriction, TfwEditRestriction::WhileInserting);
    EXPECT_EQ(named->Proveedor->GetAnnex()->EditRestriction, TfwEditRestriction::Always);

    // The supplier row above was stored and read without this product; it is written here for the
    // name lookup that follows.
    writeProduct([](test::FxProduct &p) {
        p.code = QStringLiteral("TORN");
        p.name = QStringLiteral("Tornillo M6");
    });
    auto *byProduct = create<TdcProductosProveedores>();
    byProduct->ShowProductName = true;
    ASSERT_TRUE(byProduct->SelectByPK(QVariantList {QStringLiteral("TORN"), 7}));
    EXPECT_EQ(byProduct->CALNombreProducto->AsString(), QStringLiteral("Tornillo M6"));
    // The two switches are independent: asking for the product name does not bring the supplier
    // name along.
    EXPECT_TRUE(byProduct->CALNombreProveedor->AsString().isEmpty());
}

TEST_F(ProductCompanionsTest, CategoryStampsAndTreeText)
{
    // With '.' as the separator, "Alim.fruta" has level 1 and its tree text starts with 1 + 4 = 5
    // spaces.
    useCompany({QStringLiteral("SepSubCategorias=.")});
    auto *dc = appendTo<TdcProductosCategorias>();
    EXPECT_EQ(dc->PublicarWeb->AsInteger(), 1);
    dc->Codigo->setAsString(QStringLiteral("Alim.fruta"));
    dc->Descripcion->setAsString(QStringLiteral("Fruta"));
    dc->Post();
    ASSERT_TRUE(dc->SelectByPK(QStringLiteral("Alim.fruta")));
    const QDateTime created = dc->FechaCreada->AsDateTime();
    EXPECT_TRUE(created.isValid());
    // On insert both stamps take the same moment, so a category that was never changed can be
    // recognised by their being equal.
    EXPECT_EQ(dc->FechaModificada->AsDateTime(), created);
    EXPECT_EQ(dc->Level(), 1);
    EXPECT_EQ(dc->CALPiramide->AsString(), QStringLiteral("     Alim.fruta  Fruta"));

    // The stamps are moved back to 2020 by SQL, so the later comparison holds without waiting for
    // the clock to advance.
    s_db->exec(QStringLiteral("UPDATE ProductosCategorias SET FechaCreada = '2020-01-01', FechaModificada = "
                              "'2020-01-01'"));
    const QDateTime old(QDate(2020, 1, 1), QTime(0, 0));
    // With the switch on, an edit changes the description but leaves FechaModificada alone. The
    // row is selected again first because the SQL above changed it behind the component.
    dc->KeepUpdateStamp = true;
    ASSERT_TRUE(dc->SelectByPK(QStringLiteral("Alim.fruta")));
    dc->Edit();
    dc->Descripcion->setAsString(QStringLiteral("Frutas"));
    dc->Post();
    ASSERT_TRUE(dc->SelectByPK(QStringLiteral("Alim.fruta")));
    EXPECT_EQ(dc->FechaModificada->AsDateTime(), old);
    // Back to normal stamping: FechaModificada moves on to the present, while FechaCreada keeps
    // its 2020 date.
    dc->KeepUpdateStamp = false;
    dc->Edit();
    dc->Descripcion->setAsString(QStringLiteral("Fruta fresca"));
    dc->Post();
    ASSERT_TRUE(dc->SelectByPK(QStringLiteral("Alim.fruta")));
    EXPECT_EQ(dc->FechaCreada->AsDateTime(), old);
    EXPECT_GT(dc->FechaModificada->AsDateTime(), old);

    TkvGetDescripcionCategoriaProducto query(nullptr, m_conn.get(), 1);
    // Starting from "x" shows that the call empties the text itself. A blank code is answered
    // without opening the query, a code in another case is found, and an unknown code clears the
    // previous answer.
    QString text = QStringLiteral("x");
    query.Execute(QStringLiteral("   "), text);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_FALSE(query.Query()->Active());
    query.Execute(QStringLiteral("ALIM.FRUTA"), text);
    EXPECT_EQ(text, QStringLiteral("Fruta fresca"));
    query.Execute(QStringLiteral("NADA"), text);
    EXPECT_TRUE(text.isEmpty());
}

// The expiry date is part of the batch key. If the time of day were kept, one batch typed at 10:30
// and again at 18:45 would become two rows.
TEST_F(ProductCompanionsTest, BatchExpiryKeepsTheDateOnly)
{
    auto *dc = appendTo<TdcProductosLotes>();
    dc->Producto->setAsString(QStringLiteral("LECHE"));
    dc->Lote->setAsString(QStringLiteral("L1"));
    dc->FechaCaducidad->setText(QStringLiteral("15/03/2027 10:30"));
    dc->Bloqueado->setAsInteger(1);
    dc->Fecha->setAsDateTime(QDateTime::currentDateTime());
    dc->Motivo->setAsString(QStringLiteral("Análisis"));
    dc->Post();
    EXPECT_EQ(dc->FechaCaducidad->AsDateTime(), QDateTime(QDate(2027, 3, 15), QTime(0, 0)));

    // Typed again at another time it is the same batch.
    auto *again = appendTo<TdcProductosLotes>();
    again->Producto->setAsString(QStringLiteral("LECHE"));
    again->Lote->setAsString(QStringLiteral("L1"));
    again->FechaCaducidad->setText(QStringLiteral("15/03/2027 18:45"));
    again->Bloqueado->setAsInteger(0);
    again->Fecha->setAsDateTime(QDateTime::currentDateTime());
    again->Motivo->setAsString(QStringLiteral("Liberado"));
    // Both rows reduce to LECHE, L1, 15/03/2027 at midnight, so the key refuses the second one.
    EXPECT_ANY_THROW(again->Post());
    // The refused row is still pending and has to be dropped.
    again->Cancel();
    auto *found = create<TdcProductosLotes>();
    EXPECT_TRUE(found->SelectByPK(
        QVariantList {QStringLiteral("LECHE"), QStringLiteral("L1"), QDateTime(QDate(2027, 3, 15), QTime(0, 0))}));
}

// The seven columns are required and closed to editing, so values can only be set from code. The
// user is already filled in by the append.
TEST_F(ProductCompanionsTest, BatchHistoryRowIsWrittenByCodeOnly)
{
    auto *dc = appendTo<TdcProductosLotesMotivosBloqueo>();
    EXPECT_EQ(dc->Usuario->AsInteger(), 3);
    // The list is typed as base Field pointers so that fields of different classes can share one
    // loop.
    for (dataset::Field *f : std::initializer_list<dataset::Field *> {
             dc->Producto, dc->Lote, dc->FechaCaducidad, dc->Fecha, dc->Bloqueado, dc->Motivo, dc->Usuario}) {
        SCOPED_TRACE(f->FieldName().toStdString());
        EXPECT_TRUE(f->Required());
        EXPECT_EQ(FieldAnnexOf(f)->EditRestriction, TfwEditRestriction::Never);
    }
}

// The codes are inserted as T, C, N and come back sorted and joined as "C; N; T". The X belongs to
// company 2 and must stay out, because the query was made for company 1. The first call, before
// any row exists, has to clear the "x".
TEST_F(ProductCompanionsTest, PhytosanitaryClassesJoinInCodeOrder)
{
    TqpProductosClasficacionFitosanitario query(nullptr, m_conn.get(), 1);
    QString text = QStringLiteral("x");
    query.Execute(QStringLiteral("HERB"), text);
    EXPECT_TRUE(text.isEmpty());
    for (const char *code : {"T", "C", "N"})
        s_db->exec(QStringLiteral("INSERT INTO ProductosClasificacionFitosanitarios VALUES (1, 'HERB', '%1')")
                       .arg(QLatin1String(code)));
    s_db->exec(QStringLiteral("INSERT INTO ProductosClasificacionFitosanitarios VALUES (2, 'HERB', 'X')"));
    query.Execute(QStringLiteral("HERB"), text);
    EXPECT_EQ(text, QStringLiteral("C; N; T"));
}

// Covers the creation and update stamps of a phase and then the text joined from its instruction
// lines, which stops growing once it has passed 100 characters.
TEST_F(ProductCompanionsTest, PhaseStampsAndInstructionsJustPastOneHundred)
{
    auto *dc = appendTo<TdcProductosFasesFabricacion>();
    EXPECT_EQ(dc->Aplicacble->AsInteger(), 1);
    dc->Producto->setAsString(QStringLiteral("PAN"));
    dc->Codigo->setAsString(QStringLiteral("AMAS"));
    dc->Orden->setAsInteger(1);
    dc->Nombre->setAsString(QStringLiteral("Amasado"));
    dc->Post();
    ASSERT_TRUE(dc->SelectByPK(QVariantList {QStringLiteral("PAN"), QStringLiteral("AMAS")}));
    EXPECT_EQ(dc->CreadoPor->AsInteger(), 3);
    EXPECT_EQ(dc->ActualizadoPor->AsInteger(), 3);
    EXPECT_EQ(dc->FechaCreado->AsDateTime(), dc->Actualizado->AsDateTime());
    const QDateTime created = dc->FechaCreado->AsDateTime();

    // Backdating both stamps makes it visible which of them the next edit touches.
    s_db->exec(QStringLiteral("UPDATE ProductosFasesFabricacion SET FechaCreado = '2020-01-01', Actualizado = "
                              "'2020-01-01'"));
    // The user is changed before the edit, so CreadoPor must stay 3 while ActualizadoPor becomes
    // 9.
    CurrentUserId = 9;
    ASSERT_TRUE(dc->SelectByPK(QVariantList {QStringLiteral("PAN"), QStringLiteral("AMAS")}));
    dc->Edit();
    dc->Nombre->setAsString(QStringLiteral("Amasar"));
    dc->Post();
    ASSERT_TRUE(dc->SelectByPK(QVariantList {QStringLiteral("PAN"), QStringLiteral("AMAS")}));
    EXPECT_EQ(dc->CreadoPor->AsInteger(), 3);
    EXPECT_EQ(dc->ActualizadoPor->AsInteger(), 9);
    EXPECT_EQ(dc->FechaCreado->AsDateTime(), QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    // Compared with the time of the first save, not with 2020, and with one second of tolerance.
    EXPECT_GE(dc->Actualizado->AsDateTime(), created.addSecs(-1));
    // ShowInstructions was not switched on for this component, so the field has no value.
    EXPECT_TRUE(dc->CALInstrucciones->IsNull());

    // Four lines of 40 characters: the third passes 100 (40 + 2 + 40 + 2 + 40)
    // and the fourth is never read.
    for (int line = 1; line <= 4; ++line)
        s_db->exec(QStringLiteral("INSERT INTO ProductosFasesFabricacionInstrucciones VALUES (1, 'PAN', 'AMAS', %1, "
                                  "'%2')")
                       .arg(line)
                       .arg(QString(40, QChar(u'a' + line))));
    // The lines consist of b, c, d and e. The length grows 40, 82, 124: at 82 the reading goes on,
    // at 124 it stops. An "e" in the text would mean that the fourth line had been read.
    TBuscarInstruccionesFasesFabricacion query(nullptr, m_conn.get(), 1);
    QString text;
    query.Execute(QStringLiteral("PAN"), QStringLiteral("AMAS"), text);
    EXPECT_EQ(
        text, QString(40, u'b') + QStringLiteral("; ") + QString(40, u'c') + QStringLiteral("; ") + QString(40, u'd'));
    // A phase without instructions clears the text left by the call before.
    query.Execute(QStringLiteral("PAN"), QStringLiteral("OTRA"), text);
    EXPECT_TRUE(text.isEmpty());

    auto *shown = create<TdcProductosFasesFabricacion>();
    shown->ShowInstructions = true;
    ASSERT_TRUE(shown->SelectByPK(QVariantList {QStringLiteral("PAN"), QStringLiteral("AMAS")}));
    // The same text is 124 characters long when asked of the query; the calculated field shows 110
    // of them.
    EXPECT_EQ(shown->CALInstrucciones->AsString().size(), 110);
}

// Replaces the shop link with two lambdas: one reports whether products are online, the other
// records the codes pushed. A push needs both the component's SyncToECommerce and the online
// answer to be true.
TEST_F(ProductCompanionsTest, NotesPushTheProductOnlyWhenSwitchedOnAndOnline)
{
    // Captured by reference, so the test can switch the link on halfway. The guard is declared
    // after online and pushed and is therefore destroyed before them.
    bool online = false;
    QStringList pushed;
    TProductServices services;
    services.eCommerceProductsOnline = [&online] { return online; };
    services.saveProductToECommerce = [&pushed](TfwConnection *, const QString &code) { pushed << code; };
    test::ProductServicesGuard guard(services);

    // This component leaves SyncToECommerce at its default; it puts in place the row that the next
    // one edits.
    auto *quiet = appendTo<TdcProductosNotas>();
    quiet->Producto->setAsString(QStringLiteral("PAN"));
    quiet->Notas->setAsString(QStringLiteral("Sin sal"));
    quiet->Post();
    auto *dc = create<TdcProductosNotas>();
    dc->SyncToECommerce = true;
    ASSERT_TRUE(dc->SelectByPK(QStringLiteral("PAN")));
    dc->Edit();
    dc->Notas->setAsString(QStringLiteral("Con sal"));
    dc->Post();
    EXPECT_TRUE(pushed.isEmpty()); // the platform's product link is off

    // From here both conditions hold, so the Post and the Delete push PAN once each.
    online = true;
    dc->Edit();
    dc->Notas->setAsString(QStringLiteral("Integral"));
    dc->Post();
    dc->Delete();
    // After the delete the product goes again, by the code remembered before.
    EXPECT_EQ(pushed, (QStringList {QStringLiteral("PAN"), QStringLiteral("PAN")}));
}

// The list comes in code order, A, A:X, B, with the sublevel indented below its parent; category C
// of company 2 is left out.
TEST_F(ProductCompanionsTest, CategoryListShowsTheTreeOfTheCompany)
{
    s_db->exec(QStringLiteral("INSERT INTO ProductosCategorias (Empresa, Codigo, Descripcion) VALUES "
                              "(1, 'B', 'Bebidas'), (1, 'A:X', 'Aguas'), (1, 'A', 'Alimentos'), (2, 'C', 'Otra')"));
    TluProductosCategorias list;
    list.SetCompany(CurrentCompany);
    list.PrepareList();
    ASSERT_TRUE(list.OpenList());
    EXPECT_EQ(list.DropDownRows(), 20);
    QStringList shown;
    // The list hands out its component as a general type. The cast is not checked at run time and
    // is right only because this lookup works on TdcProductosCategorias.
    auto *dc = static_cast<TdcProductosCategorias *>(list.Component());
    for (dc->First(); !dc->Eof(); dc->Next())
        shown << dc->CALPiramide->AsString();
    EXPECT_EQ(shown,
        (QStringList {
            QStringLiteral(" A  Alimentos"), QStringLiteral("     A:X  Aguas"), QStringLiteral(" B  Bebidas")}));
}

TEST_F(ProductCompanionsTest, ComponentDataOfAProduct)
{
    test::FxProduct plain;
    plain.code = QStringLiteral("TORN");
    plain.name = QStringLiteral("Tornillo");
    plain.standardCost = QStringLiteral("2.5");
    plain.lastCost = QStringLiteral("0");
    plain.salesPrice = QStringLiteral("4");
    test::writeProduct(*s_db, plain);
    // A copy of the first product that differs in code, name, last cost and in having two variant
    // dimensions.
    test::FxProduct variant = plain;
    variant.code = QStringLiteral("CAMI");
    variant.name = QStringLiteral("Camisa");
    variant.lastCost = QStringLiteral("7");
    variant.variantDimensions = 2;
    test::writeProduct(*s_db, variant);
    // Without a WHERE both products get the attributes, so the variant one has real values that
    // the query must hold back.
    s_db->exec(QStringLiteral("UPDATE Productos SET Atributo1 = 'ROJO', Atributo2 = 'XL', PesoNeto = 1.5"));

    TkvGetDatosConjunto datos(nullptr, m_conn.get(), 1);
    EXPECT_FALSE(datos.Execute(QStringLiteral("  ")));
    EXPECT_FALSE(datos.Query()->Active());
    // The code is found although it is typed in lower case.
    ASSERT_TRUE(datos.Execute(QStringLiteral("torn")));
    EXPECT_EQ(datos.Nombre, QStringLiteral("Tornillo"));
    EXPECT_EQ(datos.Atributo1, QStringLiteral("ROJO"));
    EXPECT_EQ(datos.CosteNeto, kitMoney("2.5"));
    // The query reports the last cost as stored, 0. Putting the net cost in its place is done by
    // the kit rows further down.
    EXPECT_EQ(datos.UltimoCoste, Currency());
    EXPECT_EQ(datos.TVTarifaVenta, kitMoney("4"));
    EXPECT_EQ(datos.TipoIVA, QStringLiteral("GENERAL"));
    EXPECT_DOUBLE_EQ(datos.PesoNeto, 1.5);
    ASSERT_TRUE(datos.Execute(QStringLiteral("CAMI")));
    EXPECT_EQ(datos.DimVariantes, 2);
    // The row holds ROJO and XL, but with variant dimensions the product has no single attribute
    // value to show.
    EXPECT_TRUE(datos.Atributo1.isEmpty());
    EXPECT_TRUE(datos.Atributo2.isEmpty());
    EXPECT_FALSE(datos.Execute(QStringLiteral("NADA")));
    // A search that finds nothing also clears the fields, so the data of CAMI cannot be taken for
    // those of NADA.
    EXPECT_TRUE(datos.Nombre.isEmpty());

    // The kit rows show it: the net cost stands in for a last cost of 0,
    // and a variant component shows no attributes.
    s_db->exec(QStringLiteral("INSERT INTO ProductosConjuntos (Empresa, Conjunto, Linea, Elemento, Cantidad) VALUES "
                              "(1, 'KIT', 1, 'TORN', 4), (1, 'KIT', 2, 'CAMI', 1)"));
    auto *rows = create<TdcProductosConjuntos>();
    // Set before the rows are selected, so that the calculated columns are filled as they are
    // read.
    rows->CalcComponentData = true;
    rows->SelectWhere(
        QStringLiteral("Conjunto"), 0, QStringLiteral("Linea"), QStringLiteral("KIT"), QStringLiteral("="));
    ASSERT_FALSE(rows->Eof());
    EXPECT_EQ(rows->CALNombreProducto->AsString(), QStringLiteral("Tornillo"));
    EXPECT_EQ(rows->CALAtributo1->AsString(), QStringLiteral("ROJO"));
    EXPECT_EQ(rows->CALUltimoCoste->AsCurrency(), kitMoney("2.5"));
    // Four pieces at 2.5 make 10. The amount at last cost is the same because the stored 0 was
    // replaced by the net cost.
    EXPECT_DOUBLE_EQ(rows->CALImporteCosteNeto->AsFloat(), 10.0);
    EXPECT_DOUBLE_EQ(rows->CALImporteCosteUltimo->AsFloat(), 10.0);
    rows->Next();
    EXPECT_EQ(rows->CALNombreProducto->AsString(), QStringLiteral("Camisa"));
    EXPECT_TRUE(rows->CALAtributo1->AsString().isEmpty());
    // A last cost other than 0 is kept: 7 is shown, not the net cost of 2.5.
    EXPECT_EQ(rows->CALUltimoCoste->AsCurrency(), kitMoney("7"));
}

// The same split as in KitVATSplit, now with the costs and percentages read from the tables.
TEST_F(ProductCompanionsTest, KitPriceSplitOverTheComponentsVAT)
{
    // The VAT types are rebuilt so that EXENTO is certainly missing from them; its base must then
    // appear with a percentage of 0.
    s_db->exec(QStringLiteral("DELETE FROM TiposIVA"));
    s_db->exec(QStringLiteral("INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) VALUES (1, 'GENERAL', 21, 5.2), "
                              "(1, 'REDUCIDO', 10, 1.4)"));
    struct Component {
        const char *code, *vat, *cost;
        double quantity;
    };
    // The cost that counts is quantity times standard cost: 2 x 15 + 1 x 30 = 60 for GENERAL, 2 x
    // 20 = 40 for REDUCIDO and 3 x 0 = 0 for EXENTO.
    const Component components[] = {
        {"A1", "GENERAL", "15", 2}, // 30
        {"A2", "general", "30", 1}, // same base, other case: 60 in all
        {"B1", "REDUCIDO", "20", 2}, // 40
        {"C1", "EXENTO", "0", 3}, // no cost: no share
    };
    int line = 0;
    for (const Component &c : components) {
        test::FxProduct p;
        p.code = QString::fromLatin1(c.code);
        p.vatType = QString::fromLatin1(c.vat);
        p.standardCost = QString::fromLatin1(c.cost);
        test::writeProduct(*s_db, p);
        s_db->exec(QStringLiteral("INSERT INTO ProductosConjuntos (Empresa, Conjunto, Linea, Elemento, Cantidad) "
                                  "VALUES (1, 'KIT', %1, '%2', %3)")
                       .arg(++line)
                       .arg(QLatin1String(c.code))
                       .arg(c.quantity));
    }
    test::FxProduct kit;
    kit.code = QStringLiteral("KIT");
    kit.vatType = QStringLiteral("LOTE");
    kit.salesPrice = QStringLiteral("100");
    test::writeProduct(*s_db, kit);

    TCalculadoraIVALotes calculator(nullptr, 1);
    calculator.Calculate(QStringLiteral("KIT"), kitMoney("100"));
    const TBasesIVA &bases = calculator.Bases();
    // Four components give three bases because "general" joins "GENERAL". Of the price of 100, 60
    // bears 12.60 and 40 bears 4.00.
    ASSERT_EQ(bases.Items().size(), 3u);
    EXPECT_EQ(bases.TotalVAT(), kitMoney("16.60"));
    EXPECT_EQ(bases.TotalWithVAT(), kitMoney("116.60"));
    // The bases stand in the order in which their codes first appear, so the third is EXENTO.
    EXPECT_EQ(bases.Items().at(2).VATPercent, Currency());

    // An empty kit has no shares.
    calculator.Calculate(QStringLiteral("NADA"), kitMoney("100"));
    // The calculator is used a second time, so this also shows that the bases of the previous kit
    // are dropped.
    EXPECT_TRUE(calculator.Bases().Items().empty());
    EXPECT_EQ(calculator.Bases().TotalWithVAT(), Currency());
}

// Follows the kit price up to the product component, which reaches the calculation through the
// installed services. A costs 60 and keeps the builder's default VAT type, B costs 40 at 10 %, and
// the kit price is 100.
TEST_F(ProductCompanionsTest, ProductOfTypeLoteShowsItsKitPriceWithVAT)
{
    s_db->exec(QStringLiteral("INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) VALUES (1, 'REDUCIDO', 10, 1.4)"));
    writeProduct([](test::FxProduct &p) {
        p.code = QStringLiteral("A");
        p.standardCost = QStringLiteral("60");
    });
    writeProduct([](test::FxProduct &p) {
        p.code = QStringLiteral("B");
        p.vatType = QStringLiteral("reducido");
        p.standardCost = QStringLiteral("40");
    });
    writeProduct([](test::FxProduct &p) {
        p.code = QStringLiteral("KIT");
        p.vatType = QStringLiteral("lote");
        p.salesPrice = QStringLiteral("100");
    });
    s_db->exec(QStringLiteral("INSERT INTO ProductosConjuntos (Empresa, Conjunto, Linea, Elemento, Cantidad) VALUES "
                              "(1, 'KIT', 1, 'A', 1), (1, 'KIT', 2, 'B', 1)"));
    s_db->exec(QStringLiteral("INSERT INTO ProductosClasificacionFitosanitarios VALUES (1, 'KIT', 'T'), "
                              "(1, 'KIT', 'C')"));
    // The classification text below depends on this company parameter being on when the product is
    // read.
    useCompany({QStringLiteral("ControlarProductosFitosanitarios=1")});
    // The guard is given the present services before InstallProductCompanionServices changes them,
    // so the order of these two lines matters.
    test::ProductServicesGuard guard(ProductServices());
    InstallProductCompanionServices();

    auto *product = create<TdcProductos>();
    ASSERT_TRUE(product->SelectByPK(QStringLiteral("KIT")));
    EXPECT_TRUE(product->IsKit());
    // 60 at 21 % is 12.60 and 40 at 10 % is 4.00, which on top of 100 makes 116.60. The lower-case
    // "lote" and "reducido" must be recognised for this to come out.
    EXPECT_EQ(product->KitPriceWithVAT(), kitMoney("116.60"));
    EXPECT_EQ(product->CALClasificacionFitosanitario->AsString(), QStringLiteral("C; T"));
    ASSERT_TRUE(product->SelectByPK(QStringLiteral("A")));
    EXPECT_FALSE(product->IsKit());
    // The same component moves on to an ordinary product, so the 116.60 of the kit must not
    // linger: without a kit the price is 0.
    EXPECT_EQ(product->KitPriceWithVAT(), Currency());
}

} // namespace
} // namespace talvo
