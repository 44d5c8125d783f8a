// The rental quote windows offscreen with scripted answers: the card on an
// accepted quote keeps "Insertar Línea..." and "Aceptar" off and refuses an
// edit in its message bar unless the number is being typed, which moves the
// card; a typed number that does not exist warns; the docked grids show the
// quote's lines and services.
#include <QAction>

#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwMessages.h"
#include "platform/dataset/core/DataSet.h"
#include "rental/QuoteCard.h"
#include "rental/dmALquilerDocumentos.h"
#include "rental/ui/RentalArea.h"
#include "rental/ui/kvAL201.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/RentalBuilders.h"
#include "tests/support/RentalQuoteBuilders.h"

namespace talvo::rental {
namespace {

class QuoteWindowsTest : public test::AreaWindowTest<QuoteWindowsTest, RegisterArea> {
protected:
    using Base = test::AreaWindowTest<QuoteWindowsTest, RegisterArea>;
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("rental_quotes_ui")); }
    void SetUp() override
    {
        Base::SetUp();
        test::clearRental(*s_db);
        test::writeRentalQuote(*s_db, {.number = QStringLiteral("P-1"), .lines = {{}, {}}});
        test::addRentalQuoteService(*s_db, QStringLiteral("P-1"), {});
        test::writeRentalQuote(*s_db, {.number = QStringLiteral("P-2"), .state = epAceptado});
    }
    // The card's edit of a header field, focused.
    static bool focusField(TfwModuleForm *card, const char *field)
    {
        for (TfwDBEdit *edit : card->findChildren<TfwDBEdit *>())
            if (edit->DataField() == QLatin1String(field)) {
                card->activateWindow();
                edit->setFocus();
                QCoreApplication::processEvents();
                return CardFieldHasFocus(*card, edit->BoundField());
            }
        return false;
    }
    static QAction *action(TfwModuleForm *w, const char *name) { return w->findChild<QAction *>(QLatin1String(name)); }
};

TEST_F(QuoteWindowsTest, AnAcceptedQuoteIsReadOnlyOnTheCard)
{
    auto *card = open<TkvAL201>(QStringLiteral("TkvAL201"), QStringLiteral("P-1"));
    EXPECT_EQ(card->ModuleCaption(), QStringLiteral("Presupuesto Alquiler"));
    ASSERT_NE(action(card, "AceptarItem"), nullptr);
    EXPECT_TRUE(action(card, "AceptarItem")->isEnabled());
    EXPECT_TRUE(action(card, "InsertarLineaItem")->isEnabled());
    auto *lines = card->findChild<TkvAL201L *>();
    auto *services = card->findChild<TkvAL201S *>();
    ASSERT_NE(lines, nullptr);
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(card->Document()->Lin->DataSet()->RecordCount(), 2);
    EXPECT_EQ(card->Document()->Servicios->DataSet()->RecordCount(), 1);

    TdcALPresupuestosCab *cab = card->Document()->Cab;
    cab->SelectByPK(QStringLiteral("P-2"));
    EXPECT_FALSE(action(card, "AceptarItem")->isEnabled());
    EXPECT_FALSE(action(card, "InsertarLineaItem")->isEnabled());
    // From any field but the number, as a user who starts typing there.
    ASSERT_TRUE(focusField(card, "VenNombre"));
    EXPECT_THROW(cab->Edit(), EAbort);
    EXPECT_EQ(card->GetMessageBarText().trimmed(), kAcceptedQuoteText);
    EXPECT_EQ(cab->DataSet()->State(), dataset::DataSetState::Browse);
    // In the number the edit starts, so that typing another number moves.
    ASSERT_TRUE(focusField(card, "Numero"));
    cab->Edit();
    EXPECT_EQ(cab->DataSet()->State(), dataset::DataSetState::Edit);
    cab->Numero->setAsString(QStringLiteral("P-1"));
    EXPECT_EQ(cab->Numero->AsString(), QStringLiteral("P-1"));
    EXPECT_EQ(cab->DataSet()->State(), dataset::DataSetState::Browse);

    // A number typed that no quote has warns and leaves the card where it was.
    cab->Edit();
    cab->Numero->setAsString(QStringLiteral("P-9"));
    ASSERT_FALSE(boxes.messages.isEmpty());
    EXPECT_EQ(boxes.messages.last().text, QStringLiteral("Numero Inexistente: P-9"));
    EXPECT_EQ(cab->Numero->AsString(), QStringLiteral("P-1"));
}

} // namespace
} // namespace talvo::rental
