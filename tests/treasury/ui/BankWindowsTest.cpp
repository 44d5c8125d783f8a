// The bank windows offscreen: the card's accounts from the code and its
// account check, the statement import's options remembered per user, and
// the entities and concepts windows with their import.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "masterdata/dmBancos.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/TreasuryBuilders.h"
#include "treasury/dmBancosEntidades.h"
#include "treasury/ui/TreasuryWindows.h"
#include "treasury/ui/kvCA003.h"
#include "treasury/ui/kvLDG551I.h"
#include "treasury/ui/kvLDG555.h"

namespace talvo {
namespace {

class BankWindowsTest : public test::AreaWindowTest<BankWindowsTest, treasury::RegisterTreasuryWindows> {
protected:
    // The database is opened once and shared by the suite, so rows stored by one test are still
    // there when the next one starts.
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("tr_bank_windows")); }
    void SetUp() override
    {
        test::AreaWindowTest<BankWindowsTest, treasury::RegisterTreasuryWindows>::SetUp();
        // The imports and posts tested here are really stored, and bankConceptRows lists the
        // concepts of all entities, so a leftover row would break the exact lists compared below.
        s_db->clearTables({QStringLiteral("Bancos"), QStringLiteral("BancosEntidadesConceptosN43"),
            QStringLiteral("BancosEntidades")});
    }
};

TEST_F(BankWindowsTest, TheCardFillsANewBanksAccountsAndChecksTheAccountOfItsCommands)
{
    // B7 carries an account that both commands refuse, so each of them adds one message.
    test::writeBank(*s_db, {.code = QStringLiteral("B7"), .account = QStringLiteral("5720001")});
    auto *w = open<TkvCA003>(QStringLiteral("TkvCA003"), QStringLiteral("B7"));
    TdcBancos *b = w->Banks();
    ASSERT_EQ(b->Codigo->AsString(), QStringLiteral("B7"));
    w->OpenStatement();
    w->OpenMovements();
    EXPECT_EQ(boxes.texts(),
        QStringList({QStringLiteral("La cuenta contable no es correcta"),
            QStringLiteral("La cuenta contable no es correcta")}));

    b->OpenAndAppend();
    // The code fills the accounts of the new row: "12" is padded to four digits behind 4311 and
    // 5208, giving 43110012 and 52080012. The main account is left empty for the user.
    b->Codigo->setText(QStringLiteral("12"));
    EXPECT_TRUE(b->CuentaContable->AsString().isEmpty());
    EXPECT_EQ(b->CuentaEfecDescontados->AsString(), QStringLiteral("43110012"));
    EXPECT_EQ(b->CuentaDeudasPorEfectos->AsString(), QStringLiteral("52080012"));
    // The appended row was only needed for its derived accounts. Cancelling drops it, so the
    // window closes without an open insert.
    b->Cancel();
    w->CloseModule();
}

TEST_F(BankWindowsTest, TheImportOptionsAreRememberedPerUser)
{
    auto *w = open<TkvLDG551I>(QStringLiteral("TkvLDG551I"));
    // The first opening must find nothing saved, otherwise the values read after reopening would
    // prove little.
    EXPECT_EQ(w->GetFichero(), QString());
    EXPECT_FALSE(w->GetIntercambiar());
    w->SetFichero(QStringLiteral("/tmp/extracto.n43"));
    w->SetIntercambiar(true);
    // Accepting is what saves the options, and it also ends this window, so there is no
    // CloseModule here. The file itself is not needed: the test never creates it.
    w->Execute();
    test::settle();

    // A second window is opened so that the values can only come from what was saved, not from the
    // fields of the first.
    w = open<TkvLDG551I>(QStringLiteral("TkvLDG551I"));
    EXPECT_EQ(w->GetFichero(), QStringLiteral("/tmp/extracto.n43"));
    EXPECT_TRUE(w->GetIntercambiar());
    w->CloseModule();
}

TEST_F(BankWindowsTest, TheEntitiesWindowCountsConceptsAndImportsAfterTheQuestion)
{
    // The entity exists with concept 015 before the import, which lets the test tell replacing
    // from adding.
    test::writeBankEntity(*s_db, QStringLiteral("2100"), QStringLiteral("CaixaBank"));
    test::writeBankConcept(*s_db, QStringLiteral("2100"), QStringLiteral("015"), QStringLiteral("COMISION"));
    auto *w = open<TkvLDG555>(QStringLiteral("TkvLDG555"));
    EXPECT_EQ(w->windowTitle().contains(QStringLiteral("(Tabla común para todas las empresas)")), true);
    EXPECT_EQ(w->Entities()->CALLineas->AsString(), QStringLiteral("1 Conceptos"));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("entidades.txt"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Tab-separated lines that begin with their tag. The concept line names no entity: it belongs
    // to the entity line above it, so 120 ends up under 2100.
    out.write("[LDG ENTIDADES]\t1.0\r\n[ENTIDAD]\t2100\tCaixaBank\r\n[CONCN43]\t120\tTRANSFERENCIA\r\n");
    // Closing flushes the text to disk, which must happen before ImportFile reads it by name.
    out.close();

    // Declining keeps the table; accepting replaces the entity and its concepts.
    boxes.answer({TfwScriptedMessages::file(file), TfwScriptedMessages::result(mrNo)});
    // The scripted answers are used in the order of the dialogs: first the file is chosen, then
    // the question is answered.
    w->ImportFile();
    EXPECT_EQ(test::bankConceptRows(*s_db), QStringList {QStringLiteral("2100|015|COMISION")});
    ASSERT_FALSE(boxes.messages.isEmpty());
    EXPECT_EQ(boxes.messages.last().text, QStringLiteral("¿Confirma la Importación?"));
    boxes.answer({TfwScriptedMessages::file(file), TfwScriptedMessages::result(mrYes)});
    w->ImportFile();
    // Concept 015 is gone rather than kept beside 120, so the count below is still 1: one out, one
    // in.
    EXPECT_EQ(test::bankConceptRows(*s_db), QStringList {QStringLiteral("2100|120|TRANSFERENCIA")});
    EXPECT_EQ(w->Entities()->CALLineas->AsString(), QStringLiteral("1 Conceptos"));
    w->CloseModule();
}

TEST_F(BankWindowsTest, TheConceptsWindowFollowsItsEntity)
{
    // Two entities with one concept each, so that moving between them has to change the list.
    test::writeBankEntity(*s_db, QStringLiteral("0000"), QStringLiteral("Comunes"));
    test::writeBankEntity(*s_db, QStringLiteral("2100"), QStringLiteral("CaixaBank"));
    test::writeBankConcept(*s_db, QStringLiteral("2100"), QStringLiteral("015"), QStringLiteral("COMISION"));
    test::writeBankConcept(*s_db, QStringLiteral("0000"), QStringLiteral("02"), QStringLiteral("ABONARE"));
    auto *w = open<TkvLDG555C>(QStringLiteral("TkvLDG555C"), QStringLiteral("2100"));
    TdcBancosEntidadesConceptosN43 *c = w->Concepts();
    ASSERT_EQ(c->DataSet()->RecordCount(), 1);
    EXPECT_EQ(c->Codigo->AsString(), QStringLiteral("015"));

    // A new concept belongs to the entity shown.
    c->DataSet()->Append();
    // The test sets only code and description. The entity 2100 in the stored row comes from the
    // window.
    c->Codigo->setAsString(QStringLiteral("016"));
    c->Descripcion->setAsString(QStringLiteral("INTERESES"));
    c->Post();
    EXPECT_EQ(test::bankConceptRows(*s_db),
        QStringList({QStringLiteral("0000|02|ABONARE"), QStringLiteral("2100|015|COMISION"),
            QStringLiteral("2100|016|INTERESES")}));

    // Moves to the first entity, 0000. The pointer c stays the same, so the same concepts object
    // has to be filled again for the new entity.
    w->NavigateRecord(0);
    EXPECT_EQ(w->Entities()->Entidad->AsString(), QStringLiteral("0000"));
    ASSERT_EQ(c->DataSet()->RecordCount(), 1);
    EXPECT_EQ(c->Codigo->AsString(), QStringLiteral("02"));
    w->CloseModule();
}

} // namespace
} // namespace talvo
