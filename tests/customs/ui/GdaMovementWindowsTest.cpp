// The movement windows offscreen, their questions answered by script: each
// kind's caption, defaults and print commands; a refused exit leaves
// nothing stored and stays being inserted; within the stock, a transfer
// saved from its window writes both halves; "Facturar" and "Retroceder
// Facturación" follow the movement's Facturado, ask first and bill or step
// back the movement's lines.
#include <QAction>
#include <memory>

#include "customs/GdaMovementRules.h"
#include "customs/dmGDA.h"
#include "customs/ui/CustomsArea.h"
#include "customs/ui/kvGD031I.h"
#include "customs/ui/kvGD031M.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwMessages.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/ContainerBillingBuilders.h"
#include "tests/support/ContainerBuilders.h"
#include "tests/support/GoodsStorageBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/WhenShown.h"

namespace talvo::customs {
namespace {

class GdaMovementWindowsTest : public test::AreaWindowTest<GdaMovementWindowsTest, RegisterArea> {
protected:
    using Base = test::AreaWindowTest<GdaMovementWindowsTest, RegisterArea>;
    // Movements, goods and user rows of earlier tests are still in this shared database when a
    // test starts. SetUp clears them because the tests below rely on exact line numbers and row
    // counts.
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("customs_gda_movement_windows")); }
    void SetUp() override
    {
        Base::SetUp();
        test::clearContainers(*s_db);
        test::clearGoodsStorage(*s_db);
        s_db->clearTables({QStringLiteral("_ModulesUser")});
        test::writeStorageProduct(*s_db, {.code = QStringLiteral("P1"), .name = QStringLiteral("Producto 1")});
        test::writeTariffHeading(*s_db, QStringLiteral("0101"), QStringLiteral("Partida"));
        // The container carries the heading and its name itself, so that an entry typed for it can
        // take them over, which the transfer test checks on PartidaArencelaria.
        test::writeContainer(*s_db, {.heading = QStringLiteral("0101"), .headingName = QStringLiteral("Partida")});
    }
    // Missing and disabled commands both give false. The paths are read as UTF-8 because some
    // contain accented letters, such as "Imprimir/Albarán".
    static bool enabled(const TkvGD031MBase &w, const char *path)
    {
        const QAction *a = w.Command(QString::fromUtf8(path));
        return a && a->isEnabled();
    }
    static QVariant newMovement() { return QVariantList {1, 0}; }
};

TEST_F(GdaMovementWindowsTest, EachKindItsCaptionTypeAndPrints)
{
    test::writeContainerMovement(*s_db,
        {.line = 1,
            .date = QStringLiteral("2026-03-02 10:00"),
            .kind = kGDASalida,
            .originDestination = kGDARPA,
            .packages = 1,
            .units = 1,
            .quantity = 1});
    // Tipo is 0 for entries and 1 for exits, and a transfer starts as an exit with OrigenDestino
    // 3. Labels go with the two entries, the delivery note with the plain exit alone, and the
    // transfer prints nothing beyond the movement itself.
    const struct {
        const char *className, *caption;
        int tipo, origenDestino;
        bool solicitud, etiquetas, albaran;
    } cases[] = {
        {"TkvGD031ME", "Movimento Entrada", 0, 0, false, true, false},
        {"TkvGD031MS", "Movimento Salida", 1, 2, true, false, true},
        {"TkvGD031MSR", "Movimento Salida RPA", 1, 1, true, false, false},
        {"TkvGD031MER", "Movimento Entrada RPA", 0, 1, true, true, false},
        {"TkvGD031MT", "Movimento de Traspaso", 1, 3, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.className);
        auto *w = open<TkvGD031MBase>(QLatin1String(c.className), newMovement());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(c.caption));
        const TdcGDAMovimientos &m = *w->Editor()->Movement();
        EXPECT_EQ(m.State(), dataset::DataSetState::Insert);
        EXPECT_EQ(m.Linea->AsInteger(), 2);
        EXPECT_EQ(m.Tipo->AsInteger(), c.tipo);
        EXPECT_EQ(m.OrigenDestino->AsInteger(), c.origenDestino);
        EXPECT_TRUE(enabled(*w, "Imprimir/Movimiento"));
        EXPECT_EQ(enabled(*w, "Imprimir/Solicitud"), c.solicitud);
        EXPECT_EQ(enabled(*w, "Imprimir/Etiquetas"), c.etiquetas);
        EXPECT_EQ(enabled(*w, "Imprimir/Albarán"), c.albaran);
        w->Editor()->Movement()->Cancel();
        w->CloseModule();
        test::settle();
    }
}

TEST_F(GdaMovementWindowsTest, ARefusedExitStoresNothingAndATransferWritesItsPair)
{
    {
        // The deposit entry typed in its window: the container's goods.
        auto *entry = open<TkvGD031MBase>(QStringLiteral("TkvGD031ME"), newMovement());
        ASSERT_NE(entry, nullptr);
        TdcGDAMovimientos &e = *entry->Editor()->Movement();
        // Nobody has typed the heading yet: the value comes from the container written in SetUp.
        EXPECT_EQ(e.PartidaArencelaria->AsString(), QStringLiteral("0101"));
        // The zone first: a new zone clears the location.
        e.Zona->setAsInteger(0);
        // The pairs are applied in this order through setAsString, numbers included. The saved
        // entry puts 5 packages, 10 units and 20 of quantity in warehouse A1, location U1, and
        // this is the stock the transfer draws on.
        const std::pair<dataset::Field *, const char *> typed[]
            = {{e.Almacen, "A1"}, {e.Ubicacion, "U1"}, {e.Envase, "CAJA"}, {e.Bultos, "5"}, {e.Unidades, "10"},
                {e.Cantidad, "20"}, {e.OperarioControl, "3"}, {e.Operarios, "Equipo"}, {e.Transportista, "T1"},
                {e.Matricula, "1234ABC"}, {e.Conductor, "Juan"}, {e.ConductorNIF, "12345678Z"}};
        for (const auto &[field, text] : typed)
            field->setAsString(QLatin1String(text));
        entry->SaveChanges();
        EXPECT_EQ(test::containerMovementRows(*s_db, 1).size(), 1);
        entry->CloseModule();
        test::settle();
    }
    auto *w = open<TkvGD031MBase>(QStringLiteral("TkvGD031MT"), newMovement());
    ASSERT_NE(w, nullptr);
    TdcGDAMovimientos &m = *w->Editor()->Movement();
    // The row repeats what the entry has just stored: same product, heading, warehouse, packaging
    // and location, zone 0, then 5, 10 and 20. Changing the typed entry means changing this row
    // with it.
    w->Editor()->TakeStockRow({QStringLiteral("P1"), QStringLiteral("Producto 1"), QStringLiteral("0101"),
        QStringLiteral("Partida"), QStringLiteral("A1"), QStringLiteral("CAJA"), QStringLiteral("U1"), 0, 5, 10, 20});
    // One package more than the 5 in stock, with units and quantity left as they were, is enough
    // for the refusal.
    m.Bultos->setAsFloat(6);
    m.AlmacenOrigenDestino->setAsString(QStringLiteral("A2"));
    // For the destination too, the zone is set before the location.
    m.AlmacenOrigenDestinoZona->setAsInteger(0);
    m.AlmacenOrigenDestinoUbicacion->setAsString(QStringLiteral("U2"));
    m.OperarioControl->setAsInteger(3);
    m.Operarios->setAsString(QStringLiteral("Equipo"));
    QString refused;
    // If SaveChanges() raised nothing, the text would stay empty and the comparison below would
    // fail, so the refusal itself is tested along with its message.
    try {
        w->SaveChanges();
    } catch (const EStop &e) {
        refused = e.message();
    }
    EXPECT_EQ(refused, kGdaStockMismatch);
    // The movement is still being inserted with its typed values, which lets the same window be
    // corrected and saved again further down. The single stored row is the entry.
    EXPECT_EQ(m.State(), dataset::DataSetState::Insert);
    EXPECT_EQ(test::containerMovementRows(*s_db, 1).size(), 1);

    // Within the stock, the window writes the pair.
    m.Bultos->setAsFloat(5);
    w->SaveChanges();
    const QStringList rows = test::containerMovementRows(*s_db, 1);
    // The entry plus the two halves of the transfer. The last two parts of each row tell the
    // halves apart: the one leaving ends in A1|3 and the one arriving in A2|2.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(1).section(u'|', -2), QStringLiteral("A1|3"));
    EXPECT_EQ(rows.at(2).section(u'|', -2), QStringLiteral("A2|2"));
    w->CloseModule();
    test::settle();
}

// The invoicing commands by the movement's Facturado and the container's
// state: only a container in deposit bills or steps back.
TEST_F(GdaMovementWindowsTest, InvoicingCommandsByFacturadoAndState)
{
    test::writeContainer(*s_db, {.number = 2, .state = kGDAFinalizado});
    for (const int number : {1, 2})
        for (const int line : {1, 2})
            test::writeContainerMovement(*s_db,
                {.number = number, .line = line, .packages = 1, .units = 1, .quantity = 1, .invoiced = line - 1});
    const struct {
        int number, line;
        bool facturar, retroceder;
    } cases[] = {{1, 1, true, false}, {1, 2, false, true}, {2, 1, false, false}, {2, 2, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.number << "/" << c.line);
        auto *w = open<TkvGD031MBase>(QStringLiteral("TkvGD031ME"), QVariantList {c.number, c.line});
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Editor()->Movement()->Linea->AsInteger(), c.line);
        EXPECT_EQ(enabled(*w, "Movimiento/Facturar"), c.facturar);
        EXPECT_EQ(enabled(*w, "Movimiento/Retroceder Facturación"), c.retroceder);
        w->CloseModule();
        test::settle();
    }
}

TEST_F(GdaMovementWindowsTest, InvoicingAndItsUndoFollowFacturado)
{
    test::writeContainerTariff(*s_db, QStringLiteral("T1"), QStringLiteral("General"));
    // The tariff has one line, charged for each exit movement, so billing the exit must give
    // exactly one billing line.
    test::writeContainerTariffLine(*s_db, QStringLiteral("T1"),
        {.line = 1, .reason = kGDAMotivoSalida, .calculation = kGDAPorMovimiento, .normal = 5});
    // The entry is already marked as invoiced. It has to keep its mark throughout, which shows
    // that billing and stepping back touch only the movement in the window.
    test::writeContainerMovement(*s_db, {.line = 1, .packages = 4, .units = 40, .quantity = 100, .invoiced = 1});
    test::writeContainerMovement(*s_db,
        {.line = 2,
            .date = QStringLiteral("2026-03-02 16:00"),
            .kind = kGDASalida,
            .originDestination = kGDADestinatario,
            .packages = 4,
            .units = 40,
            .quantity = 100});
    auto linesShown = std::make_shared<int>(0);
    // Set up before InvoiceMovement() is called, because the billed lines appear in a modal window
    // that holds that call until it is closed. Other widgets, and a lines window not yet in its
    // modal loop, are passed over by returning false. The count is read before closing and kept in
    // a shared pointer, so the callback's copy stays valid.
    const test::DeferredContext linesWindow = test::whenShown([linesShown](QWidget *widget) {
        auto *lines = qobject_cast<TkvGD031F *>(widget);
        if (!lines || !lines->ModalLoop())
            return false;
        *linesShown = lines->GetGridDataSet()->RecordCount();
        lines->CloseModule();
        return true;
    });
    auto *w = open<TkvGD031MBase>(QStringLiteral("TkvGD031MS"), QVariantList {1, 2});
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(enabled(*w, "Movimiento/Facturar"));
    EXPECT_FALSE(enabled(*w, "Movimiento/Retroceder Facturación"));

    // Declined: nothing billed.
    boxes.answer(TfwScriptedMessages::result(mrNo));
    w->InvoiceMovement();
    ASSERT_FALSE(boxes.messages.isEmpty());
    EXPECT_EQ(boxes.messages.last().text, QStringLiteral("¿Confirma Facturación?"));
    EXPECT_TRUE(test::containerBillingDetail(*s_db, 1).isEmpty());

    boxes.answer(TfwScriptedMessages::result(mrYes));
    w->InvoiceMovement();
    EXPECT_EQ(*linesShown, 1);
    EXPECT_EQ(test::containerBillingDetail(*s_db, 1).size(), 1);
    // Each text is the line and its Facturado: the exit has gone from 0 to 1.
    EXPECT_EQ(test::containerMovementInvoiced(*s_db, 1), (QStringList {"1|1", "2|1"}));
    // The window has not been reopened, so its own dataset must show the new value, and the two
    // commands must have changed places with it.
    EXPECT_EQ(w->Editor()->Movement()->Facturado->AsInteger(), 1);
    EXPECT_FALSE(enabled(*w, "Movimiento/Facturar"));
    EXPECT_TRUE(enabled(*w, "Movimiento/Retroceder Facturación"));

    // The earlier questions are removed so that positions 0 and 1 below are those of the undo. It
    // needs two answers, a yes to the question and an enter for the closing notice.
    boxes.messages.clear();
    boxes.answer({TfwScriptedMessages::result(mrYes), TfwScriptedMessages::enter()});
    w->UndoInvoicing();
    ASSERT_EQ(boxes.messages.size(), 2);
    EXPECT_EQ(boxes.messages.at(0).text, QStringLiteral("¿Confirma el retroceso de la Facturación?"));
    EXPECT_EQ(boxes.messages.at(1).text, QStringLiteral("Retroceso Finalizado correctamente"));
    EXPECT_TRUE(test::containerBillingDetail(*s_db, 1).isEmpty());
    // The exit is back at 0 and can be billed again, while the entry keeps its 1.
    EXPECT_EQ(test::containerMovementInvoiced(*s_db, 1), (QStringList {"1|1", "2|0"}));
    EXPECT_TRUE(enabled(*w, "Movimiento/Facturar"));

    // Not invoiced: the undo is refused before any question.
    boxes.messages.clear();
    QString refused;
    try {
        w->UndoInvoicing();
    } catch (const EStop &e) {
        refused = e.message();
    }
    EXPECT_EQ(refused, QStringLiteral("Este movimiento no esta facturado"));
    EXPECT_TRUE(boxes.messages.isEmpty());
    w->CloseModule();
    test::settle();
}

} // namespace
} // namespace talvo::customs
