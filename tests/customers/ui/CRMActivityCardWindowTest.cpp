// The activity card offscreen: a new activity from a caller's context, the
// card on an activity's number, the high-priority bar and the follow-up
// made on save.
#include "customers/CRMActivityCard.h"
#include "customers/dmCRM.h"
#include "customers/ui/kvCRM003.h"
#include "framework/data/fwFields.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/customers/ui/CustomerWindowTest.h"
#include "tests/support/CRMBuilders.h"

namespace talvo {
namespace {

class CRMActivityCardWindowTest : public test::CustomerWindowTest<CRMActivityCardWindowTest> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("customers_crm003_ui")); }
    void SetUp() override
    {
        test::CustomerWindowTest<CRMActivityCardWindowTest>::SetUp();
        s_db->clearTables({QStringLiteral("CRMActividades"), QStringLiteral("CRMTiposActividadResultados"),
            QStringLiteral("CRMTiposActividad")});
        test::writeNamedCustomer(*s_db, 1);
        test::writeCRMTypeWithResult(
            *s_db, QStringLiteral("OFERTAR"), QStringLiteral("LLAMAR"), QStringLiteral("SEGUIMIENTO"), 5);
        test::writeCRMTypeWithResult(*s_db, QStringLiteral("SEGUIMIENTO"), QStringLiteral("FIN"), QString(), 0);
    }
};

TEST_F(CRMActivityCardWindowTest, NewActivityFromAnOrderIsSavedWithItsLink)
{
    auto *w = open<TkvCRM003>(QStringLiteral("TkvCRM003"));
    EXPECT_TRUE(!w->Activities()->Active() || w->Activities()->IsEmpty()) << "opened without key: no activity";
    TCRMNewActivity values;
    values.vendedor = QStringLiteral("V1");
    values.cliente = 1;
    values.vinculoTipo = 2;
    values.vinculoDocumento = QStringLiteral("77");
    values.contactoTelefono1 = QStringLiteral("600111222");
    w->PrepareNewActivity(values);
    TdcCRMActividades *a = w->Activities();
    EXPECT_EQ(a->ClienteNombre->AsString(), QStringLiteral("Cliente 1"));
    a->Tipo->setAsString(QStringLiteral("OFERTAR"));
    a->Medio->setAsString(QStringLiteral("TELEFONO"));
    a->HoraInicio->setAsInteger(2359);
    a->Prioridad->setAsInteger(2);
    w->SaveChanges();
    EXPECT_EQ(test::readCRMActivities(*s_db), QStringList {QStringLiteral("0|OFERTAR|1|Cliente 1|2|77||")});
    EXPECT_EQ(w->GetMessageBarText().trimmed(), QStringLiteral("ALTA"));
    const int numero = a->Numero->AsInteger();
    w->Free();

    // By number: the card shows that activity; a result makes its follow-up.
    auto *again = open<TkvCRM003>(QStringLiteral("TkvCRM003"), numero);
    TdcCRMActividades *b = again->Activities();
    ASSERT_EQ(b->Numero->AsInteger(), numero);
    b->Edit();
    b->Resultado->setAsString(QStringLiteral("LLAMAR"));
    b->Evaluacion->setAsInteger(4);
    again->SaveChanges();
    const QStringList rows = test::readCRMActivities(*s_db);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("1|OFERTAR|1|Cliente 1|2|77||"))) << rows[0].toStdString();
    EXPECT_EQ(rows[1], QStringLiteral("0|SEGUIMIENTO|1|Cliente 1|2|77|%1|").arg(numero));
    EXPECT_EQ(again->GetMessageBarText().trimmed(), QString()) << "finished: no bar";
    again->Free();
}

} // namespace
} // namespace talvo
