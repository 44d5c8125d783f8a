// The supplier companion windows' rules: payment accounts against
// python3-stdnum, the price stamps, the quick label and the label copies.
#include <QProcess>
#include <QSqlQuery>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "masterdata/dmAlergenos.h"
#include "masterdata/dmProductosProveedores.h"
#include "masterdata/dmProveedores.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/sql/SqlSession.h"
#include "purchases/SupplierCompanions.h"
#include "purchases/SupplierListings.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/SupplierBuilders.h"

namespace talvo::purchases {
namespace {

// Exercises the supplier rules in two ways. The plain tests hand values straight to functions that
// need no database, while the fixture tests attach rules to a dataset and watch what they do to
// its fields. The rules are attached right after the dataset is created, before a record is
// appended, because they act while a record is being filled or opened for editing. The fixture
// starts each test with the company and supplier 7 in place, and sends the rules' questions to
// message boxes that a test can answer by script.
TEST(SupplierCompanionRules, QuickLabelLines)
{
    TSupplierLabelValues full;
    full.nombre = QStringLiteral("Harinas Pérez");
    full.nombreFiscal = QStringLiteral("Harinas Pérez e Hijos SL");
    full.dirFiscal1 = QStringLiteral("C/ Mayor 1");
    full.dirFiscal2 = QStringLiteral("Polígono Sur");
    // The spaces around the postcode must go, or the town line would not read "08500 Vic
    // (Barcelona)". The country's description wins over its code, so "ES" appears nowhere.
    full.cPostal = QStringLiteral(" 08500 ");
    full.poblacion = QStringLiteral("Vic");
    full.estado = QStringLiteral("Barcelona");
    full.pais = QStringLiteral("ES");
    full.paisDescripcion = QStringLiteral("España");
    full.telefono1 = QStringLiteral("938000000");
    full.responsable = QStringLiteral("Ana");
    EXPECT_EQ(SupplierQuickLabelText(full),
        QStringLiteral("Harinas Pérez\r\nHarinas Pérez e Hijos SL\r\nC/ Mayor 1\r\nPolígono Sur\r\n08500 Vic "
                       "(Barcelona)\r\nEspaña\r\n\r\nTel.: 938000000\r\n\r\nA.A.: Ana"));

    // No fiscal name (or the same one), phone nor person in charge: the name,
    // the address lines and the country only; an unknown country shows its code.
    TSupplierLabelValues bare;
    bare.nombre = QStringLiteral("Vidrios Sur");
    // Compared with the name after trimming and without regard to case, so " VIDRIOS SUR " counts
    // as the same name and gets no second line.
    bare.nombreFiscal = QStringLiteral(" VIDRIOS SUR ");
    bare.dirFiscal1 = QStringLiteral("Av. Diagonal 2");
    // Spaces alone count as empty: the line is dropped, not printed blank between the street and
    // the town.
    bare.dirFiscal2 = QStringLiteral("  ");
    bare.cPostal = QStringLiteral("41001");
    bare.poblacion = QStringLiteral("Sevilla");
    bare.pais = QStringLiteral("XX");
    EXPECT_EQ(SupplierQuickLabelText(bare), QStringLiteral("Vidrios Sur\r\nAv. Diagonal 2\r\n41001 Sevilla\r\nXX"));
}

TEST(SupplierCompanionRules, LabelCopies)
{
    // From 1 to 100 the typed number stands; the tested values outside that range fall back to one
    // copy. So 101 gives 1 and is not cut down to 100.
    const struct {
        int typed;
        int copies;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {100, 100}, {101, 1}, {-5, 1}};
    for (const auto &c : cases)
        EXPECT_EQ(SupplierLabelCopies(c.typed), c.copies) << c.typed;
}

class SupplierCompanionsTest : public test::DataConnectionTest<SupplierCompanionsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("purchases_supplier_companions")); }
    void SetUp() override
    {
        test::DataConnectionTest<SupplierCompanionsTest>::SetUp();
        test::writeCompany(*s_db, test::FxMasterCompany());
        test::deleteSuppliers(*s_db);
        test::FxSupplier supplier;
        supplier.code = 7;
        test::writeSupplier(*s_db, supplier);
        // Sends the field rules' question to ShowMessageBox, where a TfwScriptedMessages can
        // answer it. Any result other than mrOk counts as a refusal.
        SetFieldConfirmation([](const QString &text, int defaultButton) {
            return ShowMessageBox(
                       text, QString(), mtConfirmation, MsgButtons({mbOK, mbCancel}), defaultButton, false, 0)
                == mrOk;
        });
    }
    void TearDown() override
    {
        // The confirmation is set through a free function, not on the fixture, so it would stay in
        // force after this test unless cleared.
        SetFieldConfirmation(nullptr);
        test::DataConnectionTest<SupplierCompanionsTest>::TearDown();
    }
};

// Twenty-digit account codes typed into "IBAN": the stored value is the
// IBAN python3-stdnum's es.ccc.to_iban gives for a valid one (else the text
// as typed, after the "Valor Incorrecto" question), and the BIC is the
// bank's from BancosBIC, cleared for a bank without one.
TEST_F(SupplierCompanionsTest, AccountCodesBecomeIbansWithTheirBic)
{
    // Gives bank 2100 a BIC. Bank 0049, used by the second code below, gets none, which covers a
    // valid account whose BIC cannot be looked up.
    test::writeBankBIC(*s_db, QStringLiteral("CAIXESBBXXX"), QStringLiteral("2100"));
    // In order: a valid code, a valid one of another bank, the first with its last digit changed
    // from 2 to 3 so that its check digits fail, and the first again typed in groups of four.
    const QStringList codes {QStringLiteral("21000418450200051332"), QStringLiteral("00491500051234567892"),
        QStringLiteral("21000418450200051333"), QStringLiteral("2100 0418 4502 0005 1332")};
    // The expected values come from a separate implementation. The script prints one line per
    // code, the IBAN or "-" for an invalid code, and strips spaces first so that the grouped code
    // is judged like the plain one.
    QProcess python;
    // Debian's interpreter, where python3-stdnum is installed.
    python.start(QStringLiteral("/usr/bin/python3"),
        QStringList {QStringLiteral("-c"),
            QStringLiteral("import sys\nfrom stdnum.es import ccc\nfor x in sys.argv[1:]:\n"
                           "    x = x.replace(' ', '')\n"
                           "    print(ccc.to_iban(x) if ccc.is_valid(x) else '-')")}
            + codes);
    // False both on a timeout and when the interpreter could not be started; either way there is
    // no output to compare with.
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QStringList ibans = QString::fromLatin1(python.readAllStandardOutput()).trimmed().split(u'\n');
    // Output lines and codes are paired by index from here on, so a missing line would compare a
    // code with another one's IBAN.
    ASSERT_EQ(ibans.size(), codes.size());

    auto *accounts = create<TdcProveedoresCtaPago>(QStringLiteral("ProveedoresCtaPago"));
    // Must come before the account is typed: the conversion, the question and the BIC all come
    // from these rules.
    AttachSupplierAccountRules(*accounts, m_conn.get());
    accounts->SelectWhere(1, QStringLiteral("Proveedor"), 0, QStringLiteral("Codigo"), 7, QStringLiteral("="));
    for (qsizetype i = 0; i < codes.size(); ++i) {
        SCOPED_TRACE(codes[i].toStdString());
        const bool valid = ibans[i].trimmed() != QStringLiteral("-");
        // New for each code, so the count of messages below belongs to this code alone. The OK is
        // used up by the invalid code and stays unused for the valid ones.
        TfwScriptedMessages boxes;
        boxes.answer(TfwScriptedMessages::result(mrOk));
        accounts->Append();
        accounts->Proveedor->setAsInteger(7);
        accounts->Codigo->setAsString(QString::number(i + 1));
        // Set before the account number, so that the value left afterwards tells whether the rule
        // replaced the BIC or kept it.
        accounts->Swift->setAsString(QStringLiteral("OLDBICXX"));
        accounts->NumeroCuenta->setText(codes[i]);
        // For example 21000418450200051332 is stored as ES9121000418450200051332, and its grouped
        // form gives the same, while the code ending in 3 stays as typed.
        EXPECT_EQ(accounts->NumeroCuenta->AsString(), valid ? ibans[i].trimmed() : codes[i]);
        EXPECT_EQ(boxes.messages.size(), valid ? 0 : 1);
        // The first group holds the four bank digits, so this works for the code typed with spaces
        // too.
        const QString bank = codes[i].left(4);
        // Only a Spanish IBAN of a bank in BancosBIC names its BIC: a bank
        // missing from the table and the invalid code keep the BIC typed.
        const QString bic
            = valid && bank == QStringLiteral("2100") ? QStringLiteral("CAIXESBBXXX") : QStringLiteral("OLDBICXX");
        EXPECT_EQ(accounts->Swift->AsString(), bic);
        // The invalid code is posted as well: once the question is answered with OK it is an
        // acceptable value.
        accounts->Post();
    }
    // A foreign IBAN keeps its BIC; Cancel on the question abandons the text.
    accounts->Append();
    accounts->Proveedor->setAsInteger(7);
    accounts->Codigo->setAsString(QStringLiteral("FR"));
    accounts->Swift->setAsString(QStringLiteral("BNPAFRPP"));
    accounts->NumeroCuenta->setText(QStringLiteral("FR1420041010050500013M02606"));
    EXPECT_EQ(accounts->Swift->AsString(), QStringLiteral("BNPAFRPP"));
    {
        TfwScriptedMessages boxes;
        boxes.answer(TfwScriptedMessages::result(mrCancel));
        // Cancel makes the confirmation return false, and the rule then raises EAbort before the
        // field changes, so the French IBAN is still there.
        EXPECT_THROW(accounts->NumeroCuenta->setText(QStringLiteral("12345")), EAbort);
        EXPECT_EQ(accounts->NumeroCuenta->AsString(), QStringLiteral("FR1420041010050500013M02606"));
    }
    // The abandoned text leaves the record in insert state, so it can still be posted.
    accounts->Post();
    // The four codes and the French account, five rows in all.
    EXPECT_EQ(test::readSupplierPaymentAccounts(*s_db, 7).size(), codes.size() + 1);
}

TEST_F(SupplierCompanionsTest, PricesAreStampedOnInsertAndEdit)
{
    // The clock passed to the stamps captures this variable by reference, so changing it later
    // moves their date.
    QDate today(2024, 3, 1);
    auto *prices = create<TdcProductosProveedores>(QStringLiteral("ProductosProveedores"));
    AttachSupplierPriceStamps(
        *prices, [] { return 7; }, [&today] { return today; });
    prices->SelectWhere(1, QStringLiteral("Proveedor"), 0, QStringLiteral("Producto"), 7, QStringLiteral("="));
    prices->Append();
    EXPECT_EQ(prices->Proveedor->AsInteger(), 7);
    // Append fills in the supplier and the date but no product, which the test then sets itself
    // before posting.
    EXPECT_TRUE(prices->Producto->IsNull());
    EXPECT_EQ(prices->FechaActualizacion->AsDateTime().date(), QDate(2024, 3, 1));
    prices->Producto->setAsString(QStringLiteral("P1"));
    prices->Post();
    today = QDate(2024, 4, 2);
    // Entering edit state is enough to renew the date; no field has been changed yet.
    prices->Edit();
    EXPECT_EQ(prices->FechaActualizacion->AsDateTime().date(), QDate(2024, 4, 2));
    prices->Cancel();
}

// The derived table of the classifications, run on PostgreSQL through the
// dialect layer: ascending, each followed by ";", nothing without any.
TEST_F(SupplierCompanionsTest, PhytosanitaryClassificationsConcatenated)
{
    s_db->exec(QStringLiteral("DELETE FROM ProductosClasificacionFitosanitarios"));
    for (const char *code : {"FITO1", "FITO2"}) {
        test::FxProduct product;
        product.code = QString::fromLatin1(code);
        test::writeProduct(*s_db, product);
    }
    // Written as B, A so that the expected "A;B;" proves the join sorts and does not just follow
    // the order of insertion.
    test::writePhytosanitaryClassifications(*s_db, QStringLiteral("FITO1"), {QStringLiteral("B"), QStringLiteral("A")});
    test::writePhytosanitaryClassifications(
        *s_db, QStringLiteral("FITO1"), {QStringLiteral("C")}, 2); // another company's
    QSqlQuery q = m_conn->ADOConnection().exec(
        QStringLiteral("SELECT Productos.Codigo, #CF.ClasificacionFitosanitario FROM Productos ")
        + PhytosanitaryClassificationJoin()
        + QStringLiteral(" WHERE Productos.Empresa = 1 AND Productos.Codigo IN ('FITO1', 'FITO2') ORDER BY 1"));
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString() + u'=' + q.value(1).toString();
    // FITO2 must still come out as a row, so the join may not drop products without
    // classifications. A null and an empty text look alike here, as both turn into an empty
    // string.
    EXPECT_EQ(rows, (QStringList {QStringLiteral("FITO1=A;B;"), QStringLiteral("FITO2=")}));
}

} // namespace
} // namespace talvo::purchases
