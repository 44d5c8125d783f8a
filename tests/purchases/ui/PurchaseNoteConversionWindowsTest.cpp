// The windows that turn a purchase delivery note into another document,
// offscreen on a database: the link questions, the values preset from the
// note, the refusal of an empty customer and the entry's announcement.
#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "purchases/ui/PurchaseNoteConversionWindows.h"
#include "purchases/ui/PurchaseWindows.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PurchaseBuilders.h"

namespace talvo::purchases {
namespace {

class PurchaseNoteConversionWindowsTest
    : public test::AreaWindowTest<PurchaseNoteConversionWindowsTest, RegisterPurchaseWindows> {
protected:
    using Base = test::AreaWindowTest<PurchaseNoteConversionWindowsTest, RegisterPurchaseWindows>;
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("purchase_note_conversion_windows"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
        test::writeSupplier(*s_db, test::FxSupplier {});
        test::writeWarehouse(*s_db, test::FxWarehouse {});
        test::writeProduct(*s_db, test::FxProduct {});
    }
    void SetUp() override
    {
        Base::SetUp();
        s_db->clearTables({QStringLiteral("AlbaranesComprasCab"), QStringLiteral("AlbaranesComprasLin"),
            QStringLiteral("DiarioMovProductosLin"), QStringLiteral("DiarioMovProductosCab"),
            QStringLiteral("Contadores"), QStringLiteral("Movimientos"), QStringLiteral("ProductosStocks")});
    }

    // A note of company 1 ready to post, in series `serie`, linked to
    // `destino` (empty: none), with `lines` lines of P001.
    static void note(const QString &destino, int serie, int lines)
    {
        test::FxPurchaseHeader h;
        h.numero = QStringLiteral("A000001");
        QList<test::FxPurchaseLine> rows;
        for (int i = 1; i <= lines; ++i) {
            test::FxPurchaseLine l;
            l.linea = i * 10;
            rows << l;
        }
        test::writePurchaseDocument(*s_db, h, rows);
        test::readyPurchaseNoteToInvoice(*s_db, h.numero);
        test::linkPurchaseNote(*s_db, h.numero, destino, serie);
    }

    template<class W> W *window(const char *className)
    {
        return static_cast<W *>(CreateModule(QString::fromLatin1(className)));
    }
    static QVariant value(TfwModuleForm *w, const char *node)
    {
        return static_cast<reports::TfwModuleOptionsForm *>(w)
            ->DataSheet()
            ->FindNode(QString::fromLatin1(node))
            ->GetValue();
    }
};

// The two windows word the question differently; No shows nothing, Yes
// presets the note's series (and warehouse for the sales note).
TEST_F(PurchaseNoteConversionWindowsTest, LinkedNoteAsksFirstInEachSpelling)
{
    note(QStringLiteral("V-7"), 2, 1);
    auto *sales = window<TkvPV302AV>("TkvPV302AV");
    auto *transfer = window<TkvPV302T>("TkvPV302T");
    boxes.answer({TfwScriptedMessages::result(mrNo), TfwScriptedMessages::result(mrNo)});
    EXPECT_FALSE(sales->PrepareFor(QStringLiteral("A000001")));
    EXPECT_FALSE(transfer->PrepareFor(QStringLiteral("A000001")));
    EXPECT_EQ(boxes.texts(),
        (QStringList {
            QStringLiteral("Este albarán de compra ya esta vinculado con el Documento: V-7. ¿Desea continuar?"),
            QStringLiteral("Este Albarán de Compra ya esta vinculado con el Documento: V-7. ¿Desea continuar?")}));

    boxes.answer({TfwScriptedMessages::result(mrYes), TfwScriptedMessages::result(mrYes)});
    EXPECT_TRUE(sales->PrepareFor(QStringLiteral("A000001")));
    EXPECT_TRUE(transfer->PrepareFor(QStringLiteral("A000001")));
    EXPECT_EQ(value(sales, "Serie").toInt(), 2);
    EXPECT_EQ(value(sales, "Almacen").toString(), QStringLiteral("Central"));
    EXPECT_EQ(value(transfer, "Serie").toInt(), 2);
    sales->Free();
    transfer->Free();
}

TEST_F(PurchaseNoteConversionWindowsTest, SalesNoteNeedsACustomerAndAMissingNoteStops)
{
    note(QString(), 1, 1);
    auto *sales = window<TkvPV302AV>("TkvPV302AV");
    ASSERT_TRUE(sales->PrepareFor(QStringLiteral("A000001")));
    EXPECT_TRUE(boxes.messages.isEmpty());
    try {
        sales->Execute();
        ADD_FAILURE() << "ran without a customer";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Debe llenar el campo Cliente"));
    }
    EXPECT_THROW(sales->PrepareFor(QStringLiteral("NO-EXISTE")), MessageError);
    sales->Free();
}

// The entry into the open company is announced with its number; a note
// without lines writes nothing and announces nothing.
TEST_F(PurchaseNoteConversionWindowsTest, EntryIsAnnouncedOnlyWhenWritten)
{
    note(QString(), 1, 0);
    auto *empty = window<TkvPV302ED>("TkvPV302ED");
    empty->SetDeliveryNote(QStringLiteral("A000001"));
    empty->Execute();
    EXPECT_TRUE(boxes.messages.isEmpty());
    EXPECT_EQ(test::stockEntryJournalRows(*s_db), QStringList());

    note(QString(), 1, 2);
    auto *entry = window<TkvPV302ED>("TkvPV302ED");
    entry->SetDeliveryNote(QStringLiteral("A000001"));
    entry->Execute();
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("Se ha creado la Entrada Directa: 1000001 en la empresa 1")});
    EXPECT_EQ(
        test::stockEntryJournalRows(*s_db), QStringList {QStringLiteral("1|1000001|Compra de Empresa de Pruebas|2")});
}

} // namespace
} // namespace talvo::purchases
