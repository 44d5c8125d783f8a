// The rental contract card offscreen at 1280x800 with scripted answers: a
// new contract numbered at its first save, the commands enabled by the
// contract's state, a current contract's edit refused in the message bar
// without the right, and the change of conditions refused without it.
#include <QAction>

#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwMessages.h"
#include "platform/dataset/core/DataSet.h"
#include "rental/ContractCard.h"
#include "rental/dmALquilerDocumentos.h"
#include "rental/ui/RentalArea.h"
#include "rental/ui/kvAL301.h"
#include "shell/core/SessionState.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/RentalBuilders.h"
#include "tests/support/RentalContractBuilders.h"
#include "tests/support/WorkOrderCardBuilders.h"

namespace talvo::rental {
namespace {

// Each test starts from the same small world: a contract counter, a payment method, customer 100,
// a centre and two company parameters. The user's centre belongs to the session and not to the
// database, so it is saved and put back.
class RentalContractCardTest : public test::AreaWindowTest<RentalContractCardTest, RegisterArea> {
protected:
    using Base = test::AreaWindowTest<RentalContractCardTest, RegisterArea>;
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("rental_contract_card_ui")); }
    void SetUp() override
    {
        Base::SetUp();
        test::clearRental(*s_db);
        test::clearContractCounters(*s_db);
        // The counter holds the last number used, so the first contract saved in a test must
        // become 000042.
        test::writeContractCounter(*s_db, 1, QStringLiteral("000041"));
        test::writeRentalPaymentMethod(*s_db, QStringLiteral("CONTADO"), 0);
        test::writeCustomer(*s_db, {.code = 100, .name = QStringLiteral("Gruas Norte")});
        test::setCustomerContractTerms(*s_db, 100, 100, QStringLiteral("0"), 0);
        test::writeWorkshopCentre(*s_db, QStringLiteral("C1"), QStringLiteral("Central"));
        test::FxMasterCompany company;
        company.parameters
            = {QStringLiteral("AlmacenCentral=Central"), QStringLiteral("GrupoContableNegoAlquiler=ALQ")};
        test::writeCompany(*s_db, company);
        // The company's parameters are written just above; the settings are reloaded after that so
        // that new contracts take their defaults from them.
        ReloadCompanySettings(m_conn.get());
        // The earlier centre is kept before it is replaced, because TearDown needs it to leave the
        // session as it was found.
        m_centre = State().UserCentre();
        State().SetUserCentre(QStringLiteral("C1"));
    }
    void TearDown() override
    {
        State().SetUserCentre(m_centre);
        Base::TearDown();
    }
    QString m_centre;
    // A command that does not exist counts as disabled too, so a false result alone does not prove
    // that the path is right.
    bool enabled(TkvAL301 *card, const char *path) const
    {
        QAction *a = card->Command(QString::fromUtf8(path));
        return a && a->isEnabled();
    }
    // Every command the state enables, in menu order.
    QStringList stateCommands(TkvAL301 *card) const
    {
        QStringList on;
        // The expected lists depend on this order. Only the part after the slash is kept:
        // "Contrato/Confirmar..." is reported as "Confirmar...".
        for (const char *path : {"Línea/Insertar Línea...", "Línea/Alquileres Acumulados...", "Contrato/Confirmar...",
                 "Contrato/Cambiar Condiciones...", "Contrato/Finalizar...", "Imprimir/Imprimir Informe Devolución..."})
            if (enabled(card, path))
                on << QString::fromUtf8(path).section(u'/', 1);
        return on;
    }
    void withRight(bool on)
    {
        // The rights are changed in a copy and then set back whole, so the user's other rights
        // keep their values.
        UserSessionRights rights = State().UserRights();
        rights.restrictedAreaAccess = on;
        State().SetUserRights(rights);
    }
};

TEST_F(RentalContractCardTest, NewContractIsNumberedAtItsFirstSaveAndStateDrivesTheCommands)
{
    auto *card = open<TkvAL301>(QStringLiteral("TkvAL301"));
    EXPECT_EQ(card->ModuleCaption(), QStringLiteral("Contrato Alquiler"));
    card->Command(QStringLiteral("Contrato/Nuevo"))->trigger();
    TdcALContratosCab *h = card->Controller()->Header();
    ASSERT_EQ(h->State(), dataset::DataSetState::Insert);
    // The defaults are checked right after the insert, before a customer is chosen; ALQ is the
    // rental business group set in SetUp.
    EXPECT_EQ(h->Almacen->AsString(), QStringLiteral("Central"));
    EXPECT_EQ(h->GrupoContable->AsString(), QStringLiteral("ALQ"));
    // Choosing the customer fills in the sales name at once, while the delivery name stays empty.
    h->VenCliente->setAsInteger(100);
    EXPECT_EQ(h->VenNombre->AsString(), QStringLiteral("Gruas Norte"));
    EXPECT_EQ(h->EntregaNombre->AsString(), QString());
    card->SaveChanges();
    const QString numero = card->Controller()->Numero();
    // The number comes with the save: 000041 is followed by 000042, and the counter must have
    // moved with it, or the next contract would receive the same number.
    EXPECT_EQ(numero, QStringLiteral("000042"));
    EXPECT_EQ(test::contractCounterLast(*s_db, 1), QStringLiteral("000042"));
    // A newly saved contract can still take lines and be confirmed; the other four commands must
    // be off.
    EXPECT_EQ(stateCommands(card), (QStringList {QStringLiteral("Insertar Línea..."), QStringLiteral("Confirmar...")}));

    // The state is written straight to the database, behind the open card, so RefreshData is
    // needed before the commands can follow it.
    test::setRentalContractState(*s_db, numero, ecVigente);
    card->RefreshData();
    EXPECT_EQ(stateCommands(card),
        (QStringList {QStringLiteral("Alquileres Acumulados..."), QStringLiteral("Cambiar Condiciones..."),
            QStringLiteral("Finalizar...")}));
    test::setRentalContractState(*s_db, numero, ecFinalizado);
    card->RefreshData();
    // Once finished, a contract keeps its accumulated rentals and gains the return report, while
    // changing conditions and finishing are no longer offered.
    EXPECT_EQ(stateCommands(card),
        (QStringList {QStringLiteral("Alquileres Acumulados..."), QStringLiteral("Imprimir Informe Devolución...")}));
}

TEST_F(RentalContractCardTest, CurrentContractRefusesEditsAndConditionsWithoutTheRight)
{
    // The contract is stored as current from the start and the right is withdrawn before the card
    // opens.
    test::writeRentalContract(*s_db, {.number = QStringLiteral("C-9"), .state = ecVigente, .lines = {}});
    withRight(false);
    auto *card = open<TkvAL301>(QStringLiteral("TkvAL301"), QStringLiteral("C-9"));
    ASSERT_EQ(card->Controller()->Numero(), QStringLiteral("C-9"));
    TdcALContratosCab *h = card->Controller()->Header();
    // Not from the number's own edit, where a typed number moves the card.
    card->FocusField(h->VenNombre);
    // The refusal is an EAbort thrown out of Edit, so the dataset never leaves Browse. The reason
    // goes to the message bar, not to a message box.
    EXPECT_THROW(h->Edit(), EAbort);
    EXPECT_EQ(card->GetMessageBarText().trimmed(), TpcContratoAlquiler::SinPermisoText);
    EXPECT_EQ(h->State(), dataset::DataSetState::Browse);

    // The change of conditions asks for the right too: refused, nothing shown.
    card->Command(QStringLiteral("Contrato/Cambiar Condiciones..."))->trigger();
    test::settle();
    ASSERT_FALSE(boxes.messages.isEmpty());
    EXPECT_EQ(boxes.messages.last().text, TpcContratoAlquiler::SinPermisoText);
    // A null comment reads as "-", so this result shows that the refused command wrote no comment
    // to the contract.
    EXPECT_EQ(test::contractRow(*s_db, QStringLiteral("C-9"), QStringLiteral("coalesce(Comentario, '-')")),
        QStringLiteral("-"));

    // With the right the edit is asked first.
    withRight(true);
    // A second card is opened after the right is given, and the answer No is scripted before Edit
    // asks.
    auto *second = open<TkvAL301>(QStringLiteral("TkvAL301"), QStringLiteral("C-9"));
    boxes.answer(TfwScriptedMessages::result(mrNo));
    second->FocusField(second->Controller()->Header()->VenNombre);
    // The exception is the same as without the right; the text of the question is what tells a
    // declined edit from a forbidden one.
    EXPECT_THROW(second->Controller()->Header()->Edit(), EAbort);
    EXPECT_EQ(boxes.messages.last().text, TpcContratoAlquiler::ModificarVigenteText);
}

} // namespace
} // namespace talvo::rental
