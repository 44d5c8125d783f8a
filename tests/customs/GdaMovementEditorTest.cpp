// The movement editor on a container in deposit, its questions answered by
// a script: a movement that breaks the stock leaves nothing stored and stays
// in edit; a transfer writes its pair linked both ways with the warehouses
// swapped, refuses changes to its entry half, keeps both halves when a
// change of its exit is cancelled and writes them again when it is saved;
// an RPA return needs a dated RPA exit; a connection already inside a
// transaction stores nothing.
#include <QDateTime>

#include "customs/GdaMovementEditor.h"
#include "customs/GdaMovementRules.h"
#include "customs/dmGDA.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwTransaction.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/ContainerBuilders.h"
#include "tests/support/GoodsStorageBuilders.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo::customs {
namespace {

class GdaMovementEditorTest : public test::DataConnectionTest<GdaMovementEditorTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("customs_gda_movements"));
        test::writeCompany(*s_db, {});
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        ClearCompanySettings();
        ReloadCompanySettings(m_conn.get());
        CurrentUserId = 7;
        test::clearContainers(*s_db);
        test::clearGoodsStorage(*s_db);
        test::writeStorageProduct(*s_db, {.code = QStringLiteral("P1"), .name = QStringLiteral("Producto 1")});
        test::writeTariffHeading(*s_db, QStringLiteral("0101"), QStringLiteral("Partida"));
        // Container 1 in deposit, of product P1 under heading 0101.
        test::writeContainer(*s_db, {.heading = QStringLiteral("0101"), .headingName = QStringLiteral("Partida")});
        m_container = create<TdcGDAContenedores>(QStringLiteral("GDAContenedores"));
        m_container->SelectByPKOrRaise(1);
    }
    void TearDown() override
    {
        ClearCompanySettings();
        DataConnectionTest::TearDown();
    }

    std::unique_ptr<TpcGdaMovementEditor> editor(TGdaMovementKind kind)
    {
        auto e = std::make_unique<TpcGdaMovementEditor>(nullptr, SessionContext(), m_container, kind);
        e->Ask = [this](const TfwRuleNote &note) {
            m_asked << note.Text;
            return m_answer;
        };
        return e;
    }

    // What the step raised (a stop's or field error's text, "(abort)"),
    // empty when it went through; the row keeps its state.
    static QString refusal(const std::function<void()> &step)
    {
        try {
            step();
        } catch (const EAbort &) {
            return QStringLiteral("(abort)");
        } catch (const EfwDCError &e) {
            return e.message();
        } catch (const EStop &e) {
            return e.message();
        }
        return QString();
    }

    // The deposit entry, typed as the user does: 5 packages, 10 units and
    // 20 kg into A1, location U1.
    void enter()
    {
        const auto e = editor(TGdaMovementKind::Entrada);
        e->OpenNew();
        TdcGDAMovimientos &m = *e->Movement();
        m.Almacen->setAsString(QStringLiteral("A1"));
        m.Zona->setAsInteger(0);
        m.Ubicacion->setAsString(QStringLiteral("U1"));
        m.Envase->setAsString(QStringLiteral("CAJA"));
        m.Bultos->setAsFloat(5);
        m.Unidades->setAsFloat(10);
        m.Cantidad->setAsFloat(20);
        m.OperarioControl->setAsInteger(3);
        m.Operarios->setAsString(QStringLiteral("Equipo"));
        m.Transportista->setAsString(QStringLiteral("T1"));
        m.Matricula->setAsString(QStringLiteral("1234ABC"));
        m.Conductor->setAsString(QStringLiteral("Juan"));
        m.ConductorNIF->setAsString(QStringLiteral("12345678Z"));
        m.Post();
    }

    // A dated transfer from A1 to A2 of `bultos`, `unidades`, `cantidad`
    // of the stock row picked.
    void fillTransfer(TpcGdaMovementEditor &e, double bultos, double unidades, double cantidad)
    {
        e.TakeStockRow(
            {QStringLiteral("P1"), QStringLiteral("Producto 1"), QStringLiteral("0101"), QStringLiteral("Partida"),
                QStringLiteral("A1"), QStringLiteral("CAJA"), QStringLiteral("U1"), 0, 5, 10, 20});
        TdcGDAMovimientos &m = *e.Movement();
        m.Bultos->setAsFloat(bultos);
        m.Unidades->setAsFloat(unidades);
        m.Cantidad->setAsFloat(cantidad);
        m.AlmacenOrigenDestino->setAsString(QStringLiteral("A2"));
        m.AlmacenOrigenDestinoZona->setAsInteger(0);
        m.AlmacenOrigenDestinoUbicacion->setAsString(QStringLiteral("U2"));
        m.OperarioControl->setAsInteger(3);
        m.Operarios->setAsString(QStringLiteral("Equipo"));
    }

    QStringList rows() { return test::containerMovementRows(*s_db, 1); }
    static QString movementText(const QString &row)
    {
        // Without the date: Linea|Tipo|OrigenDestino|Bultos|Unidades|Cantidad|Almacen|TraspasoVinculado.
        QStringList parts = row.split(u'|');
        parts.removeAt(1);
        return parts.join(u'|');
    }
    QStringList rowsWithoutDates()
    {
        QStringList out;
        for (const QString &r : rows())
            out << movementText(r);
        return out;
    }

    TdcGDAContenedores *m_container = nullptr;
    QStringList m_asked;
    int m_answer = 1;
};

const QString kGdaFirstEntry = QStringLiteral("1|0|0|5|10|20|A1|0");

TEST_F(GdaMovementEditorTest, AnExitThatBreaksTheStockStoresNothingAndStaysInEdit)
{
    enter();
    const auto e = editor(TGdaMovementKind::Traspaso);
    e->OpenNew();
    TdcGDAMovimientos &m = *e->Movement();
    EXPECT_EQ(m.Linea->AsInteger(), 2);
    // Packages 0 but units 2 left in A1.
    fillTransfer(*e, 5, 8, 20);
    EXPECT_EQ(refusal([&m] { m.Post(); }), kGdaStockMismatch);
    EXPECT_EQ(m.State(), dataset::DataSetState::Insert);
    EXPECT_EQ(rowsWithoutDates(), QStringList {kGdaFirstEntry});
    // Corrected, it goes through.
    m.Unidades->setAsFloat(10);
    EXPECT_EQ(refusal([&m] { m.Post(); }), QString());
    EXPECT_EQ(rows().size(), 3);
}

TEST_F(GdaMovementEditorTest, ATransferIsAPairLinkedBothWays)
{
    enter();
    const auto e = editor(TGdaMovementKind::Traspaso);
    e->OpenNew();
    TdcGDAMovimientos &m = *e->Movement();
    fillTransfer(*e, 2, 4, 8);
    m.Post();
    EXPECT_EQ(rowsWithoutDates(),
        (QStringList {kGdaFirstEntry, QStringLiteral("2|1|3|2|4|8|A1|3"), QStringLiteral("3|0|3|2|4|8|A2|2")}));

    // The entry half is refused, naming the exit.
    const auto other = editor(TGdaMovementKind::Traspaso);
    other->OpenExisting(1, 3);
    const QString named
        = QStringLiteral("En los traspasos debe borrar el movimiento inicial. Nº Movimiento Inicial: 2");
    EXPECT_EQ(refusal([&other] { other->Movement()->Delete(); }), named);
    EXPECT_EQ(refusal([&other] { other->Movement()->Edit(); }), named);
    EXPECT_EQ(rows().size(), 3);
}

TEST_F(GdaMovementEditorTest, ACancelledChangeOfATransferKeepsBothHalves)
{
    enter();
    {
        const auto e = editor(TGdaMovementKind::Traspaso);
        e->OpenNew();
        fillTransfer(*e, 2, 4, 8);
        e->Movement()->Post();
    }
    const QStringList stored = rowsWithoutDates();
    const auto e = editor(TGdaMovementKind::Traspaso);
    e->OpenExisting(1, 2);
    TdcGDAMovimientos &m = *e->Movement();
    m.Edit();
    EXPECT_EQ(m_asked, QStringList {kGdaConfirmChange});
    m.Bultos->setAsFloat(3);
    m.Cancel();
    EXPECT_EQ(rowsWithoutDates(), stored);

    // Saved, the pair is written again with the new packages.
    m.Edit();
    m.Bultos->setAsFloat(3);
    m.Post();
    EXPECT_EQ(rowsWithoutDates(),
        (QStringList {kGdaFirstEntry, QStringLiteral("2|1|3|3|4|8|A1|3"), QStringLiteral("3|0|3|3|4|8|A2|2")}));

    // A change the user does not confirm is not even begun.
    m_answer = 0;
    EXPECT_EQ(refusal([&m] { m.Edit(); }), QStringLiteral("(abort)"));
    m_answer = 1;
    // Deleting the exit removes both halves.
    m.Delete();
    EXPECT_EQ(rowsWithoutDates(), QStringList {kGdaFirstEntry});
}

TEST_F(GdaMovementEditorTest, ADatedMovementCannotBeDeleted)
{
    enter();
    const auto e = editor(TGdaMovementKind::Entrada);
    e->OpenExisting(1, 1);
    EXPECT_EQ(refusal([&e] { e->Movement()->Delete(); }),
        QStringLiteral("No es posible borrar los movimientos con Fecha de Movimiento"));
    EXPECT_EQ(rows().size(), 1);
}

TEST_F(GdaMovementEditorTest, AnRpaReturnNeedsADatedRpaExit)
{
    const QString none = QStringLiteral("No hay ninguna salida con destino RPA para este contenedor");
    const QString undated = QStringLiteral("La Salida RPA no tiene fecha de Movimiento");
    EXPECT_EQ(refusal([this] { editor(TGdaMovementKind::EntradaRPA)->OpenNew(); }), none);
    test::writeContainerMovement(*s_db,
        {.line = 1,
            .date = QString(),
            .kind = kGDASalida,
            .originDestination = kGDARPA,
            .packages = 1,
            .units = 1,
            .quantity = 1});
    EXPECT_EQ(refusal([this] { editor(TGdaMovementKind::EntradaRPA)->OpenNew(); }), undated);

    test::writeContainerMovement(*s_db,
        {.line = 2,
            .date = QStringLiteral("2026-03-03 10:00"),
            .kind = kGDASalida,
            .originDestination = kGDARPA,
            .packages = 1,
            .units = 1,
            .quantity = 1});
    const auto e = editor(TGdaMovementKind::EntradaRPA);
    e->OpenNew();
    TdcGDAMovimientos &m = *e->Movement();
    EXPECT_EQ(m.Linea->AsInteger(), 3);
    EXPECT_EQ(m.RPALineaSalida->AsInteger(), 2);
    EXPECT_EQ(m.PartidaArencelaria->AsString(), QString());
    EXPECT_TRUE(m.Producto->IsNull());
    EXPECT_EQ(m.Tipo->AsInteger(), kGDAEntrada);
    EXPECT_EQ(m.OrigenDestino->AsInteger(), kGDARPA);
}

TEST_F(GdaMovementEditorTest, TheFirstMovementTakesTheContainersGoods)
{
    const auto e = editor(TGdaMovementKind::Entrada);
    e->OpenNew();
    TdcGDAMovimientos &m = *e->Movement();
    EXPECT_EQ(m.Linea->AsInteger(), 1);
    EXPECT_EQ(m.Producto->AsString(), QStringLiteral("P1"));
    EXPECT_EQ(m.PartidaArencelaria->AsString(), QStringLiteral("0101"));
    EXPECT_EQ(m.ProductoNombre->AsString(), QStringLiteral("Producto 1"));
    EXPECT_FALSE(m.Fecha->IsNull());

    // A later exit takes neither date nor goods.
    m.Cancel();
    enter();
    const auto exit = editor(TGdaMovementKind::Salida);
    exit->OpenNew();
    EXPECT_EQ(exit->Movement()->Linea->AsInteger(), 2);
    EXPECT_TRUE(exit->Movement()->Fecha->IsNull());
    EXPECT_TRUE(exit->Movement()->Producto->IsNull());
}

TEST_F(GdaMovementEditorTest, TheDriversTaxIdIsStoredNormalised)
{
    const auto e = editor(TGdaMovementKind::Salida);
    e->OpenNew();
    TdcGDAMovimientos &m = *e->Movement();
    m.ConductorNIF->setAsString(QStringLiteral(" 12345678-z "));
    EXPECT_EQ(m.ConductorNIF->AsString(), QStringLiteral("12345678Z"));
}

TEST_F(GdaMovementEditorTest, AConnectionInsideATransactionStoresNothing)
{
    enter();
    const auto e = editor(TGdaMovementKind::Traspaso);
    e->OpenNew();
    TdcGDAMovimientos &m = *e->Movement();
    fillTransfer(*e, 2, 4, 8);
    {
        TfwTransaction open(e->Connection());
        EXPECT_EQ(refusal([&m] { m.Post(); }), kGdaTransactionInProgress);
    }
    EXPECT_EQ(rows().size(), 1);
}

} // namespace
} // namespace talvo::customs
