// The product component: new-row defaults, stamps, the checks before a post,
// the stored net cost kept equal to the calculated one whoever writes the
// row, the check before use in a document and the associated-product question.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/MasterDataServices.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DatabaseError.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/ProgramStart.h"
#include "tests/masterdata/ProductTestSupport.h"
#include "tests/support/AreaServiceScope.h"

namespace talvo {
namespace {

// Drives TdcProductos against a database that is opened once for the whole suite. A test typically
// sets the company parameters with useCompany, writes or builds a product row, runs the component
// and then compares its fields, its exceptions and the stored row. Money and percentages travel as
// Currency, whose raw value counts ten-thousandths, so fromRaw(10001) is 1.0001. Rows, the current
// user, the window opener and the service hooks outlive a loop pass, so the tests clear or rewrite
// them between cases where a leftover would change the result. Questions to the user are answered
// from scripts or a callback, so no window is needed.
class ProductosTest : public test::ProductDatabaseTest<ProductosTest> {
protected:
    using ProductServicesGuard = test::ProductServicesGuard;
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("md_productos")); }
};

TEST_F(ProductosTest, NewRowDefaults)
{
    // The parameters supply the VAT type and the accounting group of the new row, and the 3 is the
    // company's number of decimals, from which the rounding default is derived.
    useCompany({QStringLiteral("TipoIVA=GENERAL"), QStringLiteral("GrupoContableProd=MERC")}, 3);
    // One second of slack, so that a stamp cut down to whole seconds still compares as not earlier
    // than the start of the test.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    auto *dc = create<TdcProductos>();
    dc->SelectAll();
    dc->Append();
    EXPECT_EQ(dc->TVRedondeo->AsInteger(), 4); // three decimals + 1
    EXPECT_EQ(dc->TipoIVA->AsString(), QStringLiteral("GENERAL"));
    EXPECT_EQ(dc->GrupoContable->AsString(), QStringLiteral("MERC"));
    EXPECT_EQ(dc->CantPorEnvase->AsFloat(), 1.0);
    for (const dataset::Field *f :
        {static_cast<dataset::Field *>(dc->PermiteDtoClieProd), static_cast<dataset::Field *>(dc->PermiteComision),
            static_cast<dataset::Field *>(dc->AvisaFaltaStock), static_cast<dataset::Field *>(dc->EnviarATPV)})
        EXPECT_EQ(f->AsInteger(), 1) << f->FieldName().toStdString();
    // Null is tested apart from the value, because a null amount could also read as zero and the
    // second check alone would not notice it.
    for (const dataset::Field *f : {static_cast<dataset::Field *>(dc->TCCosteEstandard),
             static_cast<dataset::Field *>(dc->UltimoCoste), static_cast<dataset::Field *>(dc->TVTarifaVenta)}) {
        EXPECT_FALSE(f->IsNull()) << f->FieldName().toStdString();
        EXPECT_EQ(f->AsCurrency(), Currency()) << f->FieldName().toStdString();
    }
    // The same rule for the whole-number fields: the new row must hold a real 0, not a null.
    for (const dataset::Field *f : {static_cast<dataset::Field *>(dc->VidaUtilPeriodo),
             static_cast<dataset::Field *>(dc->VidaUtilValor), static_cast<dataset::Field *>(dc->FacturacionPor),
             static_cast<dataset::Field *>(dc->RecargoEnergetico), static_cast<dataset::Field *>(dc->DimVariantes)}) {
        EXPECT_FALSE(f->IsNull()) << f->FieldName().toStdString();
        EXPECT_EQ(f->AsInteger(), 0) << f->FieldName().toStdString();
    }
    EXPECT_EQ(dc->Grosor->AsFloat(), 0.0);
    EXPECT_FALSE(dc->MinimoAFacturar->IsNull());
    for (const TfwDateTimeField *f : {dc->FechaAlta, dc->TCActualizada, dc->TVActualizada})
        EXPECT_GE(f->AsDateTime(), before) << f->FieldName().toStdString();
    // The row belongs to the current company from Append on, before anything is posted.
    EXPECT_EQ(dc->GetCompanyField()->AsInteger(), 1);
    // The appended row is dropped, so this test stores no product.
    dc->Cancel();
}

TEST_F(ProductosTest, LabelsOfAttributesAndFreeFieldsComeFromTheCompany)
{
    // The settings are partial on purpose: attribute 1 gets a title, attribute 2 a mask but no
    // title, and only the first free text is named. Title and mask are therefore shown to be taken
    // independently, and each missing title to fall back to a default label.
    useCompany({QStringLiteral("ProAtributo1Titulo=Talla"), QStringLiteral("ProAtributo2Mascara=>LL"),
        QStringLiteral("ProLibreTexto1Titulo=Origen"), QStringLiteral("VentasConIVAIncluido=True")});
    auto *dc = create<TdcProductos>();
    EXPECT_EQ(dc->Codigo->DisplayLabel(), QStringLiteral("Código Producto"));
    EXPECT_EQ(dc->UltimoCoste->DisplayLabel(), QStringLiteral("Último Coste"));
    EXPECT_EQ(dc->Atributo1->DisplayLabel(), QStringLiteral("Talla"));
    // A mask without a title leaves the built-in label in place, and the mask still applies.
    EXPECT_EQ(dc->Atributo2->DisplayLabel(), QStringLiteral("Variante Atributo 2"));
    EXPECT_EQ(dc->Atributo2->EditMask(), QStringLiteral(">LL"));
    EXPECT_EQ(dc->LibreTexto1->DisplayLabel(), QStringLiteral("Origen"));
    // An untitled free text falls back to its field name, unlike the attributes, which have a
    // readable default.
    EXPECT_EQ(dc->LibreTexto2->DisplayLabel(), QStringLiteral("LibreTexto2"));
    // Two decimals are compulsory and two more optional, which covers the four decimals a Currency
    // can hold.
    EXPECT_EQ(dc->CALPrecioConIVA->DisplayFormat(), QStringLiteral("#,##0.00##;; "));
    EXPECT_TRUE(dc->CALPrecioConIVA->CanModify()); // the card turns it into a price
    EXPECT_FALSE(dc->CALCosteNeto->CanModify());
    EXPECT_EQ(dc->DataSet()->FindField(QStringLiteral("CosteNeto")), nullptr); // kept by the database
}

// One way of spoiling a product that would otherwise post, together with the exact refusal
// expected from Post.
struct ProductRefusalCase {
    const char *name;
    std::function<void(TdcProductos &)> change;
    QString message; // empty: accepted
    // Both forms arrive as EfwDCError and differ in the text: this one ends in the object's class
    // name, while the others name the product code in the message itself.
    bool fromObject = false; // RaiseError's " (Objeto:...)" form
};

TEST_F(ProductosTest, ValidationOrderAndTexts)
{
    const ProductRefusalCase cases[] = {
        {"negative last cost, named by its label",
            [](TdcProductos &p) { p.UltimoCoste->setAsCurrency(Currency::fromInt(-1)); },
            QStringLiteral("Último Coste: No puede ser Negativo (Código Producto: P1)")},
        {"standard cost is tested before the last cost",
            [](TdcProductos &p) {
                // Both costs are made negative and the last cost is assigned first, yet the
                // message names the standard cost. The order of the checks decides which refusal
                // the user sees, not the order of the assignments.
                p.UltimoCoste->setAsCurrency(Currency::fromInt(-1));
                p.TCCosteEstandard->setAsCurrency(Currency::fromInt(-2));
            },
            QStringLiteral("Coste Estandard: No puede ser Negativo (Código Producto: P1)")},
        {"negative package quantity", [](TdcProductos &p) { p.CantPorEnvase->setAsFloat(-0.5); },
            QStringLiteral("Cant. Por Envase: No puede ser Negativo (Código Producto: P1)")},
        {"negative delivery days", [](TdcProductos &p) { p.PlazoEntrega->setAsInteger(-3); },
            QStringLiteral("Dias Plazo Entrega: No puede ser Negativo (Código Producto: P1)")},
        {"purchase discounts are not tested", [](TdcProductos &p) { p.TCDto1->setAsCurrency(Currency::fromInt(-5)); },
            QString()},
        {"alternative equal to the own code",
            [](TdcProductos &p) { p.ProdAlternativo->setAsString(QStringLiteral("P1")); },
            QStringLiteral("El contenido del campo \"Prod. Alternativo\" debe ser diferente al contenido del campo "
                           "Código Producto"),
            true},
        {"associated equal to the own code", [](TdcProductos &p) { p.EnlazarCon->setAsString(QStringLiteral("P1")); },
            QStringLiteral("El contenido del campo \"Producto Asociado\" debe ser diferente al contenido del campo "
                           "Código Producto"),
            true},
        {"an empty alternative is accepted", [](TdcProductos &p) { p.ProdAlternativo->setAsString(QString()); },
            QString()},
        {"another alternative is accepted",
            [](TdcProductos &p) { p.ProdAlternativo->setAsString(QStringLiteral("P2")); }, QString()},
    };
    for (const ProductRefusalCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reuses the code P1, so the table is emptied first. That also lets the count
        // at the end be read as 1 for posted and 0 for refused.
        s_db->exec(QStringLiteral("DELETE FROM Productos"));
        auto *dc = newProduct(QStringLiteral("P1"));
        c.change(*dc);
        // A case expected to be refused that posts is caught by the check after Post, and an
        // accepted case that throws fails in the handler, because its expected message is empty.
        try {
            dc->Post();
            EXPECT_TRUE(c.message.isEmpty()) << "posted";
        } catch (const EfwDCError &e) {
            EXPECT_EQ(e.message(), c.fromObject ? c.message + QStringLiteral(" (Objeto:TdcProductos)") : c.message);
            // A refused Post leaves the row in its insert state with the values typed so far,
            // which is why Cancel has to follow.
            EXPECT_NE(dc->State(), dataset::DataSetState::Browse);
            dc->Cancel();
        }
        // Looks at the table and not at the component: a refusal must not have left a row behind.
        EXPECT_EQ(storedCount(QStringLiteral("Productos")), c.message.isEmpty() ? 1 : 0);
    }
}

TEST_F(ProductosTest, EnumerationsRefuseValuesAboveTheirMaximum)
{
    // The row is never posted. These limits act when the value is assigned, before the checks that
    // Post makes.
    auto *dc = newProduct(QStringLiteral("P1"));
    struct Case {
        dataset::Field *field;
        int maximum;
    } const cases[] = {{dc->Estatus, 1}, {dc->TVRedondeo, 5}, {dc->VidaUtilPeriodo, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field->FieldName().toStdString());
        // The maximum itself is still allowed. For Estatus, 1 passes and 2 is refused with a text
        // giving the range 0 to 1.
        EXPECT_NO_THROW(c.field->setAsInteger(c.maximum));
        try {
            c.field->setAsInteger(c.maximum + 1);
            // Reached only if the value above the maximum was taken without an exception.
            ADD_FAILURE() << "accepted";
        } catch (const dataset::DatabaseError &e) {
            EXPECT_EQ(e.message(),
                QStringLiteral("%1 no es un valor válido para el campo '%2'. Los valores permitidos van de 0 a %3")
                    .arg(c.maximum + 1)
                    .arg(c.field->DisplayLabel())
                    .arg(c.maximum));
        }
        // A refused assignment must leave the field as it was: after trying 2 on Estatus it still
        // holds the 1 set just before.
        EXPECT_EQ(c.field->AsInteger(), c.maximum);
        // The range is closed below as well, since 0 is the lowest value.
        EXPECT_THROW(c.field->setAsInteger(-1), dataset::DatabaseError);
    }
    dc->Cancel();
}

// A margin on the price is (price - cost) / price, so with a positive cost 100 % cannot be reached
// by any price. A margin on the cost has no such ceiling, and 150 % is an ordinary value there.
TEST_F(ProductosTest, MarginLimitOnlyForMarginOnPrice)
{
    const QString refusal
        = QStringLiteral("% Margen: El margen sobre venta no puede ser superior al 100 % (Código Producto: P1)");
    struct Case {
        int kind;
        int marginRaw;
        // The limit is exclusive and applies to kind 2 alone: raw 999999 is 99.9999 % and posts,
        // raw 1000000 is 100 % and is refused. Kinds 0, 1 and 3 accept 150 %.
        bool accepted;
    } const cases[] = {{1, 1500000, true}, {2, 1500000, false}, {2, 999999, true}, {2, 1000000, false},
        {0, 1500000, true}, {3, 1500000, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        SCOPED_TRACE(c.marginRaw);
        useCompany({QStringLiteral("TipoCalculoMArgen=%1").arg(c.kind)});
        s_db->exec(QStringLiteral("DELETE FROM Productos"));
        auto *dc = newProduct(QStringLiteral("P1"));
        dc->TVMargen->setAsCurrency(Currency::fromRaw(c.marginRaw));
        if (c.accepted) {
            EXPECT_NO_THROW(dc->Post());
        } else {
            try {
                dc->Post();
                ADD_FAILURE() << "posted";
            } catch (const EfwDCError &e) {
                EXPECT_EQ(e.message(), refusal);
                dc->Cancel();
            }
        }
    }
}

TEST_F(ProductosTest, StampsOnEdit)
{
    // A user number other than 0, so that the operator written by Post can be told from the 0 put
    // into the row before each case.
    CurrentUserId = 4;
    writeProduct([](test::FxProduct &p) {
        p.code = QStringLiteral("P1");
        p.standardCost = QStringLiteral("10");
        p.salesPrice = QStringLiteral("20");
    });
    // Must match the timestamp literals in the two UPDATE statements, because a stamp counts as
    // untouched when it still equals this value.
    const QDateTime old(QDate(2020, 1, 2), QTime(3, 4));
    s_db->exec(QStringLiteral("UPDATE Productos SET TCActualizada = '2020-01-02 03:04', TVActualizada = "
                              "'2020-01-02 03:04', Actualizado = '2020-01-02 03:04'"));
    // The three stamps are independent: cost, tariff and general update. A change of the net cost
    // moves the first and a change in the sales terms the second, while KeepUpdateStamp holds back
    // the third.
    struct Case {
        const char *name;
        std::function<void(TdcProductos &)> change;
        bool keepStamp;
        bool costStamp, tariffStamp, updateStamp;
    } const cases[] = {
        {"only the name", [](TdcProductos &p) { p.Nombre->setAsString(QStringLiteral("Otro")); }, false, false, false,
            true},
        {"only the name, keeping the stamp", [](TdcProductos &p) { p.Nombre->setAsString(QStringLiteral("Otro 2")); },
            true, false, false, false},
        {"a discount changes the net cost", [](TdcProductos &p) { p.TCDto1->setAsCurrency(Currency::fromInt(10)); },
            false, true, false, true},
        {"the sales discount", [](TdcProductos &p) { p.TVDto->setAsCurrency(Currency::fromInt(5)); }, false, false,
            true, true},
        {"the second sales surcharge", [](TdcProductos &p) { p.TVRecargo2->setAsCurrency(Currency::fromInt(1)); },
            false, false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Written with plain SQL, so that the component cannot stamp the row while it is being
        // reset. Changes of earlier cases stay in the row, which is why the second name case uses
        // a different text: it must be a real change.
        s_db->exec(QStringLiteral("UPDATE Productos SET TCActualizada = '2020-01-02 03:04', TVActualizada = "
                                  "'2020-01-02 03:04', Actualizado = '2020-01-02 03:04', Operador = 0"));
        auto *dc = create<TdcProductos>();
        // Set before the edit so that it is in force when Post writes the row.
        dc->KeepUpdateStamp = c.keepStamp;
        ASSERT_TRUE(dc->SelectByPK(QStringLiteral("P1")));
        dc->Edit();
        c.change(*dc);
        dc->Post();
        // Reads the row again, so that the stamps compared are those that reached the database.
        ASSERT_TRUE(dc->SelectByPK(QStringLiteral("P1")));
        EXPECT_EQ(dc->TCActualizada->AsDateTime() != old, c.costStamp);
        EXPECT_EQ(dc->TVActualizada->AsDateTime() != old, c.tariffStamp);
        EXPECT_EQ(dc->Actualizado->AsDateTime() != old, c.updateStamp);
        // The operator is recorded in every case, including the one that keeps the update stamp.
        EXPECT_EQ(dc->Operador->AsInteger(), 4);
    }
}

// Runs a stored product through the calculated fields under different company settings. The cases
// that give no TipoCalculoMArgen expect the margin on the price: cost 10 and price 20 give 50 %,
// where a margin on the cost would give 100 %.
TEST_F(ProductosTest, CalculatedFields)
{
    // Gives company 1 a second rate, so that the VAT comes from the type named by the product and
    // not from one fixed percentage.
    s_db->exec(QStringLiteral("INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) VALUES (1, 'REDUCIDO', 10, 1.4)"));
    struct Case {
        const char *name;
        QStringList parameters;
        test::FxProduct product;
        QString netCost, marginNet, marginLast, vat, withVat; // empty vat: no value
    };
    // Takes the numbers by position: standard cost, two discounts, first surcharge, special tax,
    // last cost, sales price, VAT type. All are strings, so swapping two of them still compiles.
    const auto product = [](const char *cost, const char *dto1, const char *dto2, const char *rec1, const char *ipv,
                             const char *last, const char *price, const char *vatType) {
        test::FxProduct p;
        p.code = QStringLiteral("P1");
        p.standardCost = QString::fromLatin1(cost);
        p.discount1 = QString::fromLatin1(dto1);
        p.discount2 = QString::fromLatin1(dto2);
        p.surcharge1 = QString::fromLatin1(rec1);
        p.specialTax = QString::fromLatin1(ipv);
        p.lastCost = QString::fromLatin1(last);
        p.salesPrice = QString::fromLatin1(price);
        p.vatType = QString::fromLatin1(vatType);
        return p;
    };
    // First case: 100 less 10 % is 90, less 5 % is 85.50, plus 2 and 1.50 is 89. The margin is
    // (120 - 89) / 89 = 34.8315 %, on the last cost (120 - 80) / 80 = 50 %, and 120 with 21 % VAT
    // is 145.20. With a negative price the margin is divided by its size: (-20 - 10) / 20 = -150
    // %. With VAT included the price is used as stored: (24.2 - 10) / 24.2 = 58.6777 %.
    const Case cases[] = {
        {"discount chain, surcharge and special tax", {QStringLiteral("TipoCalculoMArgen=1")},
            product("100", "10", "5", "2", "1.5", "80", "120", "GENERAL"), QStringLiteral("89.0000"),
            QStringLiteral("34.8315"), QStringLiteral("50.0000"), QStringLiteral("21.0000"),
            QStringLiteral("145.2000")},
        {"special tax not a cost", {QStringLiteral("TipoCalculoMArgen=1"), QStringLiteral("TratarRAEEComoCoste=False")},
            product("100", "10", "5", "2", "1.5", "80", "120", "GENERAL"), QStringLiteral("87.5000"),
            QStringLiteral("37.1429"), QStringLiteral("50.0000"), QStringLiteral("21.0000"),
            QStringLiteral("145.2000")},
        {"margin on price", {QStringLiteral("TipoCalculoMArgen=2")},
            product("10", "0", "0", "0", "0", "0", "20", "REDUCIDO"), QStringLiteral("10.0000"),
            QStringLiteral("50.0000"), QStringLiteral("0.0000"), QStringLiteral("10.0000"), QStringLiteral("22.0000")},
        {"zero net cost gives no margin", {QStringLiteral("TipoCalculoMArgen=1")},
            product("0", "0", "0", "0", "0", "0", "20", "GENERAL"), QStringLiteral("0.0000"), QStringLiteral("0.0000"),
            QStringLiteral("0.0000"), QStringLiteral("21.0000"), QStringLiteral("24.2000")},
        {"zero price on price gives no margin", {QStringLiteral("TipoCalculoMArgen=2")},
            product("10", "0", "0", "0", "0", "0", "0", "GENERAL"), QStringLiteral("10.0000"), QStringLiteral("0.0000"),
            QStringLiteral("0.0000"), QStringLiteral("21.0000"), QStringLiteral("0.0000")},
        {"a negative price turns the sign", {QStringLiteral("TipoCalculoMArgen=2")},
            product("10", "0", "0", "0", "0", "0", "-20", "GENERAL"), QStringLiteral("10.0000"),
            QStringLiteral("-150.0000"), QStringLiteral("0.0000"), QStringLiteral("21.0000"),
            QStringLiteral("-24.2000")},
        {"prices include VAT", {QStringLiteral("PrecioVentaIVAIncluido=True")},
            product("10", "0", "0", "0", "0", "0", "24.2", "GENERAL"), QStringLiteral("10.0000"),
            QStringLiteral("58.6777"), QStringLiteral("0.0000"), QString(), QStringLiteral("24.2000")},
        {"unknown VAT type", {}, product("10", "0", "0", "0", "0", "0", "20", "NINGUNO"), QStringLiteral("10.0000"),
            QStringLiteral("50.0000"), QStringLiteral("0.0000"), QStringLiteral("0.0000"), QStringLiteral("20.0000")},
        {"kit VAT type in any case", {}, product("10", "0", "0", "0", "0", "0", "20", "lote"),
            QStringLiteral("10.0000"), QStringLiteral("50.0000"), QStringLiteral("0.0000"), QStringLiteral("0.0000"),
            QStringLiteral("33.3300")},
    };
    TProductServices services;
    // Stands in for the kit pricing. The check inside it proves that the service is asked about
    // products of the kit VAT type, and its 33.33 must come back unchanged as the price with VAT.
    services.kitPriceWithVAT = [](TdcProductos &p) {
        EXPECT_TRUE(p.HasKitVATType());
        return Currency::fromRaw(333300);
    };
    // Declared outside the loop, so the service is in place for all cases. The ones with another
    // VAT type must get their price from the rate and not from the 33.33.
    ProductServicesGuard guard(services);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the parameters of the case before: the one with VAT included must not affect
        // the next, which expects a VAT value again.
        useCompany(c.parameters);
        test::writeProduct(*s_db, c.product);
        auto *dc = create<TdcProductos>();
        ASSERT_TRUE(dc->SelectByPK(QStringLiteral("P1")));
        EXPECT_EQ(dc->CALCosteNeto->AsCurrency().toString(), c.netCost);
        EXPECT_EQ(dc->CALMargenCosteNeto->AsCurrency().toString(), c.marginNet);
        EXPECT_EQ(dc->CALMargenUltimoCoste->AsCurrency().toString(), c.marginLast);
        // With prices that include VAT the rate is null, which is different from the 0.0000
        // expected for an unknown VAT type.
        if (c.vat.isEmpty()) {
            EXPECT_TRUE(dc->CALIVA->IsNull());
        } else {
            EXPECT_EQ(dc->CALIVA->AsCurrency().toString(), c.vat);
        }
        EXPECT_EQ(dc->CALPrecioConIVA->AsCurrency().toString(), c.withVat);
        // The column kept by the database must agree with the calculated field, also when the
        // special tax does not count as a cost.
        EXPECT_EQ(storedNetCost(QStringLiteral("P1")), c.netCost);
    }
}

TEST_F(ProductosTest, StoredNetCostEqualsTheCalculatedOneAfterEveryKindOfWrite)
{
    // Compares the stored column with what a fresh component calculates from the same row, so that
    // neither side is measured against a value left over in memory.
    const auto check = [this](const QString &code) {
        auto *dc = create<TdcProductos>();
        ASSERT_TRUE(dc->SelectByPK(code));
        EXPECT_EQ(storedNetCost(code), dc->CALCosteNeto->AsCurrency().toString()) << code.toStdString();
    };
    // Through the component, inserted and edited; 1.0001 less 50 % is a tie.
    auto *dc = newProduct(QStringLiteral("P1"));
    dc->TCCosteEstandard->setAsCurrency(Currency::fromRaw(10001));
    dc->TCDto1->setAsCurrency(Currency::fromInt(50));
    dc->IPV->setAsCurrency(Currency::fromRaw(3));
    dc->Post();
    // 1.0001 less 50 % is 0.50005, which rounds to the even 0.5000, and the tax of 0.0003 makes
    // 0.5003. Rounding halves up would store 0.5004.
    EXPECT_EQ(storedNetCost(QStringLiteral("P1")), QStringLiteral("0.5003"));
    check(QStringLiteral("P1"));
    ASSERT_TRUE(dc->SelectByPK(QStringLiteral("P1")));
    dc->Edit();
    dc->TCCosteEstandard->setAsCurrency(Currency::fromRaw(30003));
    // Joins the 50 % already stored as first discount, so the edit sends the new cost through both
    // discounts.
    dc->TCDto2->setAsCurrency(Currency::fromRaw(125000)); // 12.5 %
    dc->Post();
    check(QStringLiteral("P1"));
    // A statement of another area (the kit recosting) and a copy between companies.
    s_db->exec(QStringLiteral("UPDATE Productos SET TCCosteEstandard = 7.77, TCRecargo2 = 0.1 WHERE Codigo = 'P1'"));
    check(QStringLiteral("P1"));
    s_db->exec(QStringLiteral("INSERT INTO Productos (Empresa, Codigo, Nombre, TCCosteEstandard, TCDto1, IPV) "
                              "SELECT 2, Codigo, Nombre, TCCosteEstandard, 3, IPV FROM Productos WHERE Codigo = 'P1'"));
    // The copy carries a 3 % discount and none of the surcharges: 7.77 less 3 % is 7.5369, plus
    // 0.0003 of tax is 7.5372.
    EXPECT_EQ(storedNetCost(QStringLiteral("P1"), 2), QStringLiteral("7.5372"));
    // The company's choice about the special tax recomputes its rows.
    s_db->exec(QStringLiteral("UPDATE Empresa SET Parametros = 'Otro=1' || chr(13) || chr(10) || "
                              "'TratarRAEEComoCoste=0' || chr(13) || chr(10) WHERE ID = 1"));
    // The program's copy of the settings has to be read again. Without it the calculated side
    // would still count the tax as a cost while the stored side no longer does.
    ReloadCompanySettings(m_conn.get());
    check(QStringLiteral("P1"));
    // The choice belongs to company 1, so the row of company 2 keeps its 0.0003 of tax.
    EXPECT_EQ(storedNetCost(QStringLiteral("P1"), 2), QStringLiteral("7.5372"));
    // With no parameters the tax counts as a cost again, and the stored value has to follow the
    // change back as well.
    s_db->exec(QStringLiteral("UPDATE Empresa SET Parametros = NULL WHERE ID = 1"));
    ReloadCompanySettings(m_conn.get());
    check(QStringLiteral("P1"));
}

// Checks the pure function without a row or company settings. Discounts are percentages applied
// one after the other, surcharges and special tax are plain amounts added afterwards, and halves
// go to the even digit.
TEST_F(ProductosTest, NetCostArithmetic)
{
    struct Case {
        // All in ten-thousandths: a cost of 1000000 is 100.00 and a discount of 100000 is 10 %.
        qint64 cost, dto1, dto2, rec1, rec2, ipv;
        bool ipvAsCost;
        qint64 expected;
    } const cases[] = {
        {1000000, 100000, 50000, 0, 0, 0, true, 855000}, // 100 - 10 % - 5 % = 85.50
        {10001, 500000, 0, 0, 0, 0, true, 5000}, // 0.50005 to even
        {10003, 500000, 0, 0, 0, 0, true, 5002}, // 0.50015 to even
        {0, 100000, 0, 20000, 10000, 5000, true, 35000}, // no cost: surcharges and tax only
        {0, 0, 0, 20000, 10000, 5000, false, 30000},
        {-10001, 500000, 0, 0, 0, 0, true, -5000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(ProductNetCost(Currency::fromRaw(c.cost), Currency::fromRaw(c.dto1), Currency::fromRaw(c.dto2),
                      Currency::fromRaw(c.rec1), Currency::fromRaw(c.rec2), Currency::fromRaw(c.ipv), c.ipvAsCost)
                      .raw(),
            c.expected);
    }
}

TEST_F(ProductosTest, DatabaseNetCostFunctionMatchesTheComponentsArithmetic)
{
    // Costs and discounts chosen to hit ties at the fifth decimal, negative
    // values and large amounts; both sides must agree on every one.
    const qint64 costs[] = {10001, 10003, 15, 25, 999999999, -10001, 123456789012, 50005, 1};
    // Includes 100 %, which leaves nothing of the cost, and -10 %, which raises it.
    const qint64 discounts[] = {0, 500000, 125000, 5, 333333, 1000000, -100000};
    QSqlQuery q(s_db->connection());
    // The raw integers are divided by 10000 inside the database and the result comes back as text
    // with four decimals, so no floating point value gets between the two results. The function
    // takes the company as its first argument, because the company decides whether the tax is a
    // cost.
    q.prepare(QStringLiteral(
        "SELECT CAST(CAST(talvo_productos_coste_neto(CAST(1 AS smallint), CAST(? AS numeric) / 10000, "
        "CAST(? AS numeric) / 10000, CAST(? AS numeric) / 10000, 0.0001, 0.0002, 0.0003) AS numeric(19, 4)) AS text)"));
    int checked = 0;
    for (qint64 cost : costs) {
        for (qint64 dto1 : discounts) {
            for (qint64 dto2 : {qint64(0), qint64(250000), qint64(15)}) {
                // Values are bound by position, so the order must follow the statement: cost,
                // first discount, second discount.
                q.addBindValue(QString::number(cost));
                q.addBindValue(QString::number(dto1));
                q.addBindValue(QString::number(dto2));
                ASSERT_TRUE(q.exec() && q.next()) << q.lastError().text().toStdString();
                // The raw 1, 2 and 3 are the 0.0001, 0.0002 and 0.0003 written in the statement.
                // The final true matches company 1 as long as its parameters do not exclude the
                // special tax.
                const Currency expected = ProductNetCost(Currency::fromRaw(cost), Currency::fromRaw(dto1),
                    Currency::fromRaw(dto2), Currency::fromRaw(1), Currency::fromRaw(2), Currency::fromRaw(3), true);
                EXPECT_EQ(q.value(0).toString(), expected.toString()) << cost << " " << dto1 << " " << dto2;
                ++checked;
            }
        }
    }
    // Proves that all 189 combinations were compared, so a table that lost entries cannot pass
    // unnoticed.
    EXPECT_EQ(checked, 9 * 7 * 3);
}

// How a use check ended: it returned, the user's answer cancelled it with EAbort, or the product
// itself forbade it with EStop.
enum class ProductOutcome { GoesOn, Aborted, Stopped };

// The checks run in a fixed order: blocked, withdrawn, then the warning text. A blocked product
// stops at once, so its case has status 1 and a warning as well but expects no question. Closing
// the warning counts as Cancelar, and Ver Notas opens the product window and lets the use go on.
TEST_F(ProductosTest, CheckUseInDocument)
{
    using M = TfwScriptedMessages;
    const QString warning = QStringLiteral("Revisar lote antes de servir");
    struct Case {
        const char *name;
        bool blocked;
        int status;
        QString warning;
        QList<M::Answer> answers;
        ProductOutcome outcome;
        // Holds the texts of the yes/no boxes. The warning is an option list and is recorded
        // apart, so the cases with only a warning expect nothing here.
        QStringList texts;
        bool notesOpened;
    } const cases[] = {
        {"an ordinary product", false, 0, QString(), {}, ProductOutcome::GoesOn, {}, false},
        {"blocked", true, 1, warning, {}, ProductOutcome::Stopped, {}, false},
        {"withdrawn, No", false, 1, QString(), {M::result(mrNo)}, ProductOutcome::Aborted,
            {QStringLiteral("Este producto esta de Baja.\r\n\r\n¿Desea Continuar?")}, false},
        {"withdrawn, Yes, then the warning", false, 1, warning, {M::result(mrYes), M::option(1)},
            ProductOutcome::GoesOn, {QStringLiteral("Este producto esta de Baja.\r\n\r\n¿Desea Continuar?")}, false},
        {"warning, Cancelar", false, 0, warning, {M::option(0)}, ProductOutcome::Aborted, {}, false},
        {"warning, closed", false, 0, warning, {M::cancel()}, ProductOutcome::Aborted, {}, false},
        {"warning, Ver Notas", false, 0, warning, {M::option(2)}, ProductOutcome::GoesOn, {}, true},
        {"blank warning", false, 0, QStringLiteral("  "), {}, ProductOutcome::GoesOn, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeProduct([&c](test::FxProduct &p) {
            p.code = QStringLiteral("A-7");
            p.name = QStringLiteral("Tornillo 5mm");
            p.blocked = c.blocked;
            p.status = c.status;
            p.warning = c.warning;
        });
        auto *dc = create<TdcProductos>();
        ASSERT_TRUE(dc->SelectByPK(QStringLiteral("A-7")));
        QList<QPair<QString, QVariant>> opened;
        // Records the request instead of opening a window. The lambda refers to the local list, so
        // it must be removed before the list goes out of scope at the end of the pass.
        SetModuleWindowOpener([&opened](const QString &className, const QVariant &key, bool modal) {
            EXPECT_FALSE(modal);
            opened.append({className, key});
            return QVariant();
        });
        M messages;
        for (const M::Answer &a : c.answers)
            messages.answer(a);
        ProductOutcome outcome = ProductOutcome::GoesOn;
        QString stopText;
        try {
            dc->CheckUseInDocument();
        } catch (const EStop &e) {
            outcome = ProductOutcome::Stopped;
            stopText = e.message();
        } catch (const EAbort &) {
            outcome = ProductOutcome::Aborted;
        }
        EXPECT_EQ(outcome, c.outcome);
        if (c.outcome == ProductOutcome::Stopped) {
            EXPECT_EQ(stopText,
                QStringLiteral("Producto Bloqueado: Tornillo 5mm\r\n\r\nSi desea realizar operaciones con este "
                               "Producto debera cambiar el estado en su ficha."));
        }
        EXPECT_EQ(messages.texts(), c.texts);
        for (const TfwMessageRequest &box : messages.messages) {
            EXPECT_EQ(box.caption, QStringLiteral("Tornillo 5mm"));
            EXPECT_EQ(box.type, mtWarning);
            EXPECT_EQ(box.defaultButton, 2);
        }
        // No scripted answer may be left, which proves that as many questions were put as the case
        // foresees.
        EXPECT_EQ(messages.pendingAnswers(), 0);
        if (!messages.optionRequests.isEmpty()) {
            const TfwOptionsRequest &r = messages.optionRequests.first();
            EXPECT_EQ(r.caption, QStringLiteral("Aviso para Tornillo 5mm"));
            EXPECT_EQ(r.message, c.warning);
            EXPECT_EQ(r.options,
                QStringList({QStringLiteral("&Cancelar"), QStringLiteral("&Continuar"), QStringLiteral("&Ver Notas")}));
            // The preselected option is Cancelar, so accepting the list without choosing ends the
            // use.
            EXPECT_EQ(r.optionIndex, 0);
            EXPECT_EQ(r.type, mtConfirmation);
        }
        ASSERT_EQ(opened.size(), c.notesOpened ? 1 : 0);
        if (c.notesOpened) {
            // The window is asked for by class name and receives the product code as its key.
            EXPECT_EQ(opened.first().first, QStringLiteral("TkvPR007"));
            EXPECT_EQ(opened.first().second.toString(), QStringLiteral("A-7"));
        }
        SetModuleWindowOpener({});
    }
}

// The window's ask answers the product's questions in turn; without one the
// first question stops the use.
TEST_F(ProductosTest, UseInDocumentIsAnsweredThroughTheMasterDataAsk)
{
    // The expected notes are written in the same caption|look|default|text form that the callback
    // below builds, so a change of any of the four parts shows up in one comparison.
    const QString withdrawn
        = QStringLiteral("Tornillo 5mm|Caution|2|Este producto esta de Baja.\r\n\r\n¿Desea Continuar?");
    const QString warning = QStringLiteral("Aviso para Tornillo 5mm|Usual|0|Revisar lote antes de servir");
    struct Case {
        const char *name;
        bool withAsk;
        // An answer is a number: for the withdrawn question 1 is yes and 0 no, for the warning it
        // is the position of the option, 0 for Cancelar and 1 for Continuar.
        QList<int> answers;
        ProductOutcome outcome;
        QStringList asked; // "caption|look|default|text" of each note put
    } const cases[] = {
        {"no ask: nothing is put and the use stops", false, {}, ProductOutcome::Aborted, {}},
        {"withdrawn: yes, then Continuar", true, {1, 1}, ProductOutcome::GoesOn, {withdrawn, warning}},
        {"withdrawn: no", true, {0}, ProductOutcome::Aborted, {withdrawn}},
        {"withdrawn: yes, then Cancelar", true, {1, 0}, ProductOutcome::Aborted, {withdrawn, warning}},
    };
    writeProduct([](test::FxProduct &p) {
        p.code = QStringLiteral("A-7");
        p.name = QStringLiteral("Tornillo 5mm");
        p.status = 1;
        p.warning = QStringLiteral("Revisar lote antes de servir");
    });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList asked;
        QList<int> answers = c.answers;
        // Stays empty in the first case, which is how the absence of an ask is represented.
        TfwAsk ask;
        if (c.withAsk)
            ask = [&asked, &answers](const TfwRuleNote &note) {
                const char *look = note.Look == TfwRuleLook::Caution ? "Caution" : "Usual";
                asked << note.Caption + u'|' + QLatin1String(look) + u'|' + QString::number(note.DefaultAnswer) + u'|'
                        + note.Text;
                // Once the script runs out the answer is 0, a refusal, so an unexpected further
                // question ends the use and also appears in the list of questions.
                return answers.isEmpty() ? 0 : answers.takeFirst();
            };
        // Declared after the two lists that the callback refers to, so it is destroyed before
        // them.
        const test::AreaServiceScope scope(&TMasterDataServices::ask, ask);
        auto *dc = create<TdcProductos>();
        ASSERT_TRUE(dc->SelectByPK(QStringLiteral("A-7")));
        ProductOutcome outcome = ProductOutcome::GoesOn;
        try {
            dc->CheckUseInDocument();
        } catch (const EAbort &) {
            outcome = ProductOutcome::Aborted;
        }
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(asked, c.asked);
        EXPECT_TRUE(answers.isEmpty()) << "answers left over";
    }
    // Without an ask the associated product is not added.
    const test::AreaServiceScope none(&TMasterDataServices::ask, TfwAsk());
    // Answers that the question is not to be skipped. The 2 below therefore comes from the missing
    // ask and not from the installation's switch.
    const test::AreaServiceScope asking(&TMasterDataServices::skipAssociatedProductQuestion, [] { return false; });
    EXPECT_EQ(AskAddAssociatedProduct(QStringLiteral("Tuerca")), 2);
}

// A question put here would keep the transaction open until the user answered. The product is
// blocked, withdrawn and has a warning, so any check that still ran would show.
TEST_F(ProductosTest, NothingIsCheckedWhileTheConnectionIsInATransaction)
{
    writeProduct([](test::FxProduct &p) {
        p.blocked = true;
        p.status = 1;
        p.warning = QStringLiteral("Aviso");
    });
    auto *dc = create<TdcProductos>();
    // The code was not set above, so this is the one the fixture gives by default.
    ASSERT_TRUE(dc->SelectByPK(QStringLiteral("P001")));
    TfwScriptedMessages messages;
    m_conn->BeginTrans();
    EXPECT_NO_THROW(dc->CheckUseInDocument());
    m_conn->RollbackTrans();
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_TRUE(messages.optionRequests.isEmpty());
    // The same object refuses once the transaction is over, which proves that the silence before
    // came from the transaction and not from the data.
    EXPECT_THROW(dc->CheckUseInDocument(), EStop);
}

// The result is the position of the chosen option: 0 adds the product with the units of the line,
// 1 adds a single unit and 2 adds nothing. A skipped question and a closed one both count as 2.
TEST_F(ProductosTest, AssociatedProductQuestion)
{
    using M = TfwScriptedMessages;
    {
        MasterDataServices::Replace(
            &TMasterDataServices::skipAssociatedProductQuestion, [] { return true; }, "skipAssociatedProductQuestion");
        M messages;
        EXPECT_EQ(AskAddAssociatedProduct(QStringLiteral("Tuerca")), 2);
        // The 2 must have been returned without asking. The value alone could not tell a skipped
        // question from the answer No.
        EXPECT_TRUE(messages.optionRequests.isEmpty());
    }
    MasterDataServices::Replace(
        &TMasterDataServices::skipAssociatedProductQuestion, [] { return false; }, "skipAssociatedProductQuestion");
    struct Case {
        M::Answer answer;
        int expected;
    } const cases[] = {{M::option(0), 0}, {M::option(1), 1}, {M::option(2), 2}, {M::cancel(), 2}};
    for (const Case &c : cases) {
        M messages;
        messages.answer(c.answer);
        EXPECT_EQ(AskAddAssociatedProduct(QStringLiteral("Tuerca")), c.expected);
        ASSERT_EQ(messages.optionRequests.size(), 1);
        const TfwOptionsRequest &r = messages.optionRequests.first();
        EXPECT_EQ(r.caption, QStringLiteral("Producto Asociado"));
        EXPECT_EQ(r.message, QStringLiteral("¿Desea añadir el producto asociado Tuerca?"));
        EXPECT_EQ(r.options,
            QStringList({QStringLiteral("&Si, y con las mismas unidades de la línea actual"),
                QStringLiteral("&Si, pero con solo 1 unidad"), QStringLiteral("&No")}));
        EXPECT_EQ(r.optionIndex, 0);
    }
    // Clears the service, which is held outside this test and would otherwise carry over into
    // later ones. The next test needs the switch to be read from the installation.
    MasterDataServices::Replace(
        &TMasterDataServices::skipAssociatedProductQuestion, {}, "skipAssociatedProductQuestion");
}

TEST_F(ProductosTest, AssociatedProductSwitchIsReadFromTheInstallation)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Has to come before the first question, so that the switch is read from and written to a
    // temporary file and not the settings of the machine.
    TfwApplicationRegistry::SetStorageFile(dir.filePath(QStringLiteral("TALVOSQL.ini")));
    {
        TfwScriptedMessages messages;
        messages.answer(TfwScriptedMessages::option(1));
        EXPECT_EQ(AskAddAssociatedProduct(QStringLiteral("Tuerca")), 1); // off when missing
        EXPECT_EQ(messages.optionRequests.size(), 1);
    }
    // The second question must notice the new value at once, so the switch cannot be remembered
    // from the first one.
    TfwApplicationRegistry(InstallationKey()).WriteInteger(QStringLiteral("InstalacionNoPreguntarProductoAsociado"), 1);
    {
        TfwScriptedMessages messages;
        EXPECT_EQ(AskAddAssociatedProduct(QStringLiteral("Tuerca")), 2);
        EXPECT_TRUE(messages.optionRequests.isEmpty());
    }
    // Lets go of the temporary file before the directory object is destroyed and removes it.
    TfwApplicationRegistry::SetStorageFile(QString());
}

// A push needs both the component's own switch and a shop that is online. Turning off either one
// must silence saving and deleting alike.
TEST_F(ProductosTest, ECommercePushAfterPostAndDelete)
{
    struct Case {
        bool sync, online;
        int pushes;
    } const cases[] = {{true, true, 1}, {true, false, 0}, {false, true, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sync);
        SCOPED_TRACE(c.online);
        s_db->exec(QStringLiteral("DELETE FROM Productos"));
        QStringList saved, deleted;
        TProductServices services;
        services.eCommerceProductsOnline = [&c] { return c.online; };
        services.saveProductToECommerce = [&saved](TfwConnection *, const QString &code) { saved << code; };
        services.deleteProductFromECommerce = [&deleted](TfwConnection *, const QString &code) { deleted << code; };
        // Made after the two lists that the services write to, so it goes out of scope before them
        // in each pass.
        ProductServicesGuard guard(services);
        auto *dc = newProduct(QStringLiteral("P9"));
        // Set on the component and not stored in the row, so the same object is used below for the
        // delete.
        dc->SyncToECommerce = c.sync;
        dc->Post();
        EXPECT_EQ(saved.size(), c.pushes);
        ASSERT_TRUE(dc->SelectByPK(QStringLiteral("P9")));
        dc->Delete();
        // The code must still be known when the delete is pushed, although the row has gone by
        // then.
        EXPECT_EQ(deleted, c.pushes ? QStringList {QStringLiteral("P9")} : QStringList());
    }
}

// The argument picks the move: 0 first, 1 previous, 2 next, 3 last. The walk is A, then B, then C,
// then back to B.
TEST_F(ProductosTest, NavigationInCodeOrder)
{
    // Written out of order, so that going by the order of insertion would give B first and fail.
    for (const char *code : {"B", "A", "C"})
        writeProduct([code](test::FxProduct &p) { p.code = QString::fromLatin1(code); });
    auto *dc = create<TdcProductos>();
    ASSERT_TRUE(dc->NavigateRecord(0));
    EXPECT_EQ(dc->Codigo->AsString(), QStringLiteral("A"));
    ASSERT_TRUE(dc->NavigateRecord(2));
    EXPECT_EQ(dc->Codigo->AsString(), QStringLiteral("B"));
    ASSERT_TRUE(dc->NavigateRecord(3));
    EXPECT_EQ(dc->Codigo->AsString(), QStringLiteral("C"));
    ASSERT_TRUE(dc->NavigateRecord(1));
    EXPECT_EQ(dc->Codigo->AsString(), QStringLiteral("B"));
}

} // namespace
} // namespace talvo
