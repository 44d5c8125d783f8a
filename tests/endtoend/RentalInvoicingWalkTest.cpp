// The periodic rental invoicing walked from the menu of a new installation
// at 1280x800: "Alquiler" > "Contratos" > "Facturar" opens AL310 with
// today's date; "Siguiente >" lists the one current contract (the one in
// edition is not offered), the tick-all box and "Siguiente >" lead to the
// date, "Finalizar" bills it: the delivery note of the contract opens by
// itself (closed here) and the window closes. The note, its lines, the
// accumulated row and the contract's last billing date are checked in the
// database.
#include <QCheckBox>
#include <QPushButton>
#include <memory>
#include <QTest>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "platform/core/FormatDateTime.h"
#include "rental/ui/kvAL310.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/support/WhenShown.h"
#include "tests/support/RentalBillingBuilders.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

class RentalInvoicingWalkTest : public FreshProgramTest { };

TEST_F(RentalInvoicingWalkTest, InvoicesACurrentContractFromTheMenu)
{
    const QDate today = QDate::currentDate();
    const QDate start = today.addDays(-4);
    exec(QStringLiteral("INSERT INTO Clientes (Empresa, Codigo, Nombre, FormaPago, Estatus, Bloqueado, FacturarA,"
                        " TipoNIF, Actualizado) VALUES (1, 1, 'Cliente Uno', 'CONTADO', 0, 0, 1, 1, now())"));
    exec(QStringLiteral("INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) SELECT 1, 'GENERAL', 21, 5.2"
                        " WHERE NOT EXISTS (SELECT 1 FROM TiposIVA WHERE Empresa = 1 AND Nombre = 'GENERAL')"));
    test::writeBillingContract(
        m_db->Database(), {.number = QStringLiteral("C-1"), .date = start.toString(Qt::ISODate)});
    test::writeBillingContract(
        m_db->Database(), {.number = QStringLiteral("C-2"), .state = 0, .date = start.toString(Qt::ISODate)});

    auto *w = fromMenu<rental::TkvAL310>(QStringLiteral("AL310"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Facturar Contratos Alquiler"));
    EXPECT_EQ(w->BillingDate(), today);
    noErrors("abrir");

    ASSERT_TRUE(test::clickButton(w->NextButton()));
    TfwQuery *listed = w->RunMaker()->GetQuery();
    ASSERT_TRUE(listed && listed->Active());
    EXPECT_EQ(listed->RecordCount(), 1);
    shot("facturar_contratos");
    QTest::mouseClick(w->CheckAll(), Qt::LeftButton, {}, QPoint(8, w->CheckAll()->height() / 2));
    test::settle();
    EXPECT_EQ(w->SelectedNumbers(), QStringList {QStringLiteral("C-1")});
    ASSERT_TRUE(test::clickButton(w->NextButton()));
    noErrors("seleccionar");

    // The one note written opens its card modally: seen and closed.
    auto opened = std::make_shared<QString>();
    const test::DeferredContext closing = test::whenShown([opened](QWidget *widget) {
        auto *card = qobject_cast<TfwModuleForm *>(widget);
        if (!card || card->ClassName() != QLatin1String("TkvVE302"))
            return false;
        *opened = card->ClassName();
        card->CloseModule();
        return true;
    });
    QPointer<rental::TkvAL310> alive(w);
    ASSERT_TRUE(test::clickButton(w->FinishButton()));
    test::waitUntil([&] { return !opened->isEmpty() && !(alive && alive->isVisible()); });
    EXPECT_EQ(*opened, QStringLiteral("TkvVE302"));
    EXPECT_FALSE(alive && alive->isVisible()) << "a run that committed closes the window";
    noErrors("facturar");

    const QString day = today.toString(Qt::ISODate);
    EXPECT_EQ(test::billingNotes(m_db->Database()),
        QStringList {QStringLiteral("A000001|1|1|") + day + QStringLiteral("|2|C-1|0")});
    EXPECT_EQ(test::billingNoteLines(m_db->Database(), QStringLiteral("A000001")),
        (QStringList {QStringLiteral("Contrato Alquiler: C-1|0.00|0.00|0.00|0"),
            QStringLiteral(" · 1 Grua telescopica|0.00|0.00|0.00|0"),
            QStringLiteral("   ") + DateToStr(start) + QStringLiteral("..") + DateToStr(today)
                + QStringLiteral("|4.00|10.00|40.00|3")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, to_char(FechaUltimaFacturacion, 'YYYY-MM-DD') FROM ALContratosCab"
                                  " WHERE Empresa = 1 AND FechaUltimaFacturacion IS NOT NULL")),
        QStringList {QStringLiteral("C-1|") + day});
    EXPECT_EQ(test::billingRentals(m_db->Database(), QStringLiteral("C-1")).size(), 1);
}

} // namespace
} // namespace talvo::endtoend
