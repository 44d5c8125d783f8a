// The model 347 card offscreen with scripted answers: the stored minimum,
// the one computation at load, a changed minimum that computes again and
// drops the user's edits, the file's required fields and the question on
// closing an edited list.
#include "accounting/dmLDGTemporal.h"
#include "framework/data/fwFields.h"
#include "framework/forms/data/fwMemData.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "tax/kvLDG347.h"
#include "tax/ui/kvLDG569.h"
#include "tests/tax/ui/TaxWindowTest.h"

namespace talvo {
namespace {

class Model347WindowTest : public test::TaxWindowTest<Model347WindowTest> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("tax_model347_windows")); }

    void SetUp() override
    {
        test::TaxWindowTest<Model347WindowTest>::SetUp();
        useParameters({QStringLiteral("NombreFiscal=Talleres Núñez SL")});
        test::setAccountAddress(*s_db, 1, QStringLiteral("43000001"),
            {.postalCode = QStringLiteral("28001"), .country = QStringLiteral("ES")});
        test::FxVatInvoice sale;
        sale.year = 2024;
        sale.book = 1;
        sale.date = sale.issued = QDate(2024, 3, 1);
        sale.account = QStringLiteral("43000001");
        sale.taxId = QStringLiteral("B76543214");
        sale.name = QStringLiteral("Cliente Uno SL");
        sale.lines = {test::FxVatLine {.base = QStringLiteral("5000"), .vat = QStringLiteral("1050")}};
        test::writeVatInvoice(*s_db, sale);
    }
    static QString nameOfFirstRow(tax::TkvLDG569L *list)
    {
        TfwMemoryDataSet *t = list->Model()->Table();
        t->First();
        return t->FieldByName(QStringLiteral("Nombre"))->AsString();
    }
};

TEST_F(Model347WindowTest, TheCardLoadsItsValuesComputesOnceAndAgainOnAChangedMinimum)
{
    // First use: no year yet, nothing computed; the values chosen are kept.
    auto *card = open<tax::TkvLDG569>(QStringLiteral("TkvLDG569"));
    ASSERT_NE(card->List(), nullptr);
    EXPECT_EQ(card->List()->Computations(), 0);
    EXPECT_EQ(card->windowTitle(), QStringLiteral("Declaración Anual (347)"));
    TdcLDGTemporal *record = card->Record();
    EXPECT_EQ(record->Texto[1]->AsString(), QStringLiteral("Talleres Núñez SL"));
    record->Entero[0]->setAsInteger(2024);
    record->Money[0]->setAsCurrency(Currency::fromInt(2500));
    card->CloseModule();
    test::settle();

    // A stored minimum of 2 500 loads as 3 000 and computes once.
    card = open<tax::TkvLDG569>(QStringLiteral("TkvLDG569"));
    tax::TkvLDG569L *list = card->List();
    ASSERT_NE(list, nullptr);
    record = card->Record();
    EXPECT_EQ(record->Entero[0]->AsInteger(), 2024);
    EXPECT_EQ(record->Money[0]->AsCurrency(), Currency::fromInt(3000));
    EXPECT_EQ(list->Computations(), 1);
    ASSERT_EQ(list->Model()->Table()->RecordCount(), 1);
    EXPECT_EQ(record->Entero[5]->AsInteger(), 1);
    EXPECT_EQ(record->Money[5]->AsCurrency(), Currency::fromInt(6050));

    // The user's edit flags the record; a changed minimum computes again
    // and the edit is gone.
    TfwMemoryDataSet *t = list->Model()->Table();
    t->Edit();
    t->FieldByName(QStringLiteral("Nombre"))->setAsString(QStringLiteral("Editado"));
    t->Post();
    EXPECT_EQ(record->Entero[10]->AsInteger(), 1);
    record->Money[0]->setAsCurrency(Currency::fromInt(4000));
    EXPECT_EQ(list->Computations(), 2);
    EXPECT_EQ(nameOfFirstRow(list), QStringLiteral("Cliente Uno SL"));

    // Closing an edited list asks first; No keeps the card.
    t->Edit();
    t->FieldByName(QStringLiteral("Nombre"))->setAsString(QStringLiteral("Editado"));
    t->Post();
    boxes.answer(TfwScriptedMessages::result(mrNo));
    card->CloseModule();
    test::settle();
    EXPECT_EQ(boxes.texts().value(0), QStringLiteral("¿Desea Salir?"));
    EXPECT_TRUE(card->isVisible());
    boxes.answer(TfwScriptedMessages::result(mrYes));
    card->CloseModule();
    test::settle();
}

TEST_F(Model347WindowTest, TheFileNeedsEveryDeclarationField)
{
    auto *card = open<tax::TkvLDG569>(QStringLiteral("TkvLDG569"));
    TdcLDGTemporal *record = card->Record();
    record->Entero[0]->setAsInteger(2024);
    ASSERT_EQ(card->List()->Model()->Table()->RecordCount(), 1);
    record->Texto[2]->setAsString(QString());
    record->Texto[3]->setAsString(QStringLiteral("912345678"));
    EXPECT_EQ(test::RaisedBy([&] { card->List()->GenerateFile(); }),
        QStringLiteral("El campo Persona Contacto no puede quedarse en blanco"));
    EXPECT_TRUE(boxes.fileRequests.isEmpty());
    // Complete, the save dialog suggests the NIF from its second character.
    record->Texto[2]->setAsString(QStringLiteral("Ana"));
    boxes.answer(TfwScriptedMessages::cancel());
    card->List()->GenerateFile();
    ASSERT_EQ(boxes.fileRequests.size(), 1);
    EXPECT_EQ(boxes.fileRequests.first().fileName, QStringLiteral("00000000.347"));
    card->CloseModule();
    test::settle();
}

} // namespace
} // namespace talvo
