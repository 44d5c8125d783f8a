// "Generar Factura e" offscreen: its two values with their defaults, the
// folder picker, the answer it gives on OK, and the values kept per user.
#include <QPointer>

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/util/fwExecut.h"
#include "sales/ui/SalesWindows.h"
#include "sales/ui/kvVE415O.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"

namespace talvo {
namespace {

using sales::TkvVE415O;

class FacturaeOptionsWindowTest : public test::AreaWindowTest<FacturaeOptionsWindowTest, sales::RegisterSalesWindows> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("sa_facturae_options")); }
    void SetUp() override
    {
        test::AreaWindowTest<FacturaeOptionsWindowTest, sales::RegisterSalesWindows>::SetUp();
        s_db->clearTables({QStringLiteral("_ModulesUser")});
    }

    // Opens the dialog, lets `change` act on it and accepts it; its answer.
    QVariant accept(const std::function<void(TkvVE415O &)> &change)
    {
        QPointer<TkvVE415O> dialog = open<TkvVE415O>(QStringLiteral("TkvVE415O"));
        change(*dialog);
        dialog->Execute();
        const QVariant answer = dialog ? dialog->Link()->ResultValue : QVariant();
        test::settle();
        return answer;
    }
};

TEST_F(FacturaeOptionsWindowTest, AnswersFolderAndSignAndKeepsThemPerUser)
{
    EXPECT_EQ(ModuleAccessRule(QStringLiteral("TkvVE415O"))->catalogueCode, QStringLiteral("VE415"));

    CurrentUserId = 1;
    const QVariant answer = accept([this](TkvVE415O &dialog) {
        EXPECT_EQ(dialog.ModuleCaption(), QStringLiteral("Generar Factura e"));
        EXPECT_EQ(dialog.Folder(), GetMyDocumentsFolder());
        EXPECT_FALSE(dialog.Sign());
        EXPECT_EQ(
            dialog.DataSheet()->FindNode(QStringLiteral("Carpeta"))->GetCaption(), QStringLiteral("Carpeta Destino"));
        EXPECT_EQ(dialog.DataSheet()->FindNode(QStringLiteral("Firmar"))->GetCaption(),
            QStringLiteral("Firmar Digitalmente"));
        // A cancelled picker leaves the folder; a chosen one replaces it.
        boxes.answer(TfwScriptedMessages::cancel());
        dialog.PickFolder();
        EXPECT_EQ(dialog.Folder(), GetMyDocumentsFolder());
        boxes.answer(TfwScriptedMessages::file(QStringLiteral("/srv/facturas")));
        dialog.PickFolder();
        EXPECT_EQ(dialog.Folder(), QStringLiteral("/srv/facturas"));
        dialog.DataSheet()->FindNode(QStringLiteral("Firmar"))->SetValue(true);
    });
    EXPECT_EQ(answer, QVariant(QVariantList {QStringLiteral("/srv/facturas"), true}));

    // The same user finds the values again; another user the defaults.
    accept([](TkvVE415O &dialog) {
        EXPECT_EQ(dialog.Folder(), QStringLiteral("/srv/facturas"));
        EXPECT_TRUE(dialog.Sign());
    });
    CurrentUserId = 2;
    accept([](TkvVE415O &dialog) {
        EXPECT_EQ(dialog.Folder(), GetMyDocumentsFolder());
        EXPECT_FALSE(dialog.Sign());
    });
}

} // namespace
} // namespace talvo
