// The product card offscreen on a database: the automatic code and its
// counter, the automatic EAN, scanned and typed codes, the price typed with
// VAT, traceability, the read-only user and restricted products; the copy of
// the previous product; the duplication dialog.
#include <QApplication>
#include <QMenu>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "masterdata/ProductECommerce.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DataSet.h"
#include "products/ProductCardRules.h"
#include "products/ProductDuplication.h"
#include "products/ui/ProductWindows.h"
#include "products/ui/kvPR002.h"
#include "products/ui/kvPR002D.h"
#include "shell/core/CompanyOpening.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/SessionState.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"
#include "tests/support/DeferredSteps.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace {

// P1 carries a valid barcode, three special tariffs and two variants; P3 has
// stock movements; P4 is restricted. Counter 2 (products) stands at 00007,
// counter 34 (EAN numbers) at 41.
const char *const kCardFixture
    = "DELETE FROM Productos; DELETE FROM ProductosTarifas; DELETE FROM ProductosVariantes;"
      " DELETE FROM ProductosStocks; DELETE FROM Movimientos; DELETE FROM Contadores; DELETE FROM TiposIVA;"
      " DELETE FROM UsuariosGruposEmpresa;"
      " INSERT INTO TiposIVA (Empresa, Nombre, IVA) VALUES (1, 'GENERAL', 21);"
      " INSERT INTO Productos (Empresa, Codigo, Nombre, Alias, CodBarras, TipoIVA, GrupoContable, Trazabilidad,"
      " AccesoRestringido, TCCosteEstandard) VALUES"
      " (1, 'P1', 'Tornillo', 'TORN', '8412300000017', 'GENERAL', 'MERC', 0, 0, 2.5),"
      " (1, 'P2', 'Tuerca', NULL, NULL, 'GENERAL', 'MERC', 0, 0, 0),"
      " (1, 'P3', 'Arandela', NULL, NULL, 'GENERAL', 'MERC', 1, 0, 0),"
      " (1, 'P4', 'Secreto', NULL, NULL, 'GENERAL', 'MERC', 0, 1, 0),"
      " (2, 'EXISTE', 'Otro', NULL, NULL, NULL, 'MERC', 0, 0, 0);"
      " INSERT INTO ProductosTarifas (Empresa, Producto, Tarifa, PrecioVenta) VALUES (1, 'P1', 'T1', 10),"
      " (1, 'P1', 'T2', 11), (1, 'P1', 'T3', 12);"
      " INSERT INTO ProductosVariantes (Empresa, CodProducto, NumVariante, Atributo) VALUES (1, 'P1', 1, 'AZUL'),"
      " (1, 'P1', 1, 'ROJO');"
      " INSERT INTO Movimientos (Empresa, Fecha, Producto, Almacen, Unidades) VALUES"
      " (1, '2026-01-05', 'P3', 'Central', 4);"
      " INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, UltimoUsado, Incremento, Activo) VALUES"
      " (1, 2, 0, '2000-01-01', '00007', 1, 1), (1, 34, 0, '2000-01-01', '41', 1, 1);"
      " INSERT INTO UsuariosGruposEmpresa (Grupo, Empresa) VALUES ('VENTAS', 3)";

class ProductCardTest : public test::DataConnectionTest<ProductCardTest> {
protected:
    using Base = test::DataConnectionTest<ProductCardTest>;
    static void SetUpTestSuite()
    {
        RegisterProductWindows();
        OpenDatabase(QStringLiteral("products_card"));
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("TALVOSQL.ini")));
        Base::SetUp();
        m_previousSession = SessionConnection;
        SessionConnection = m_conn.get();
        m_main = test::ShowTestMainWindow(QSize(1280, 800));
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
        CurrentUserId = 1;
        SetFieldConfirmation([](const QString &text, int defaultButton) {
            return ShowMessageBox(
                       text, QString(), mtConfirmation, MsgButtons({mbOK, mbCancel}), defaultButton, false, 0)
                == mrOk;
        });
        for (int id : {1, 2, 3}) {
            test::FxMasterCompany company;
            company.id = id;
            if (id == 1)
                company.parameters
                    = {QStringLiteral("TPVCharLectorOptico=#"), QStringLiteral("NumeroEANFabricante=84123"),
                        QStringLiteral("AlmacenCentral=Central"), QStringLiteral("GrupoContableProd=MERC")};
            test::writeCompany(*s_db, company);
        }
        test::writeWarehouse(*s_db, test::FxWarehouse());
        s_db->exec(QString::fromUtf8(kCardFixture));
        ReloadCompanySettings(m_conn.get());
        m_previousRights = State().UserRights();
    }
    void TearDown() override
    {
        test::settle();
        State().SetUserRights(m_previousRights);
        ClearCompanySettings();
        SetFieldConfirmation(nullptr);
        test::CloseTestMainWindow(m_main);
        SessionConnection = m_previousSession;
        CurrentUserRights() = TfwUserRights();
        CurrentUserId = 0;
        Base::TearDown();
        TfwApplicationRegistry::SetStorageFile(QString());
    }
    TkvPR002 *openCard(const QString &key)
    {
        auto *card = static_cast<TkvPR002 *>(CreateModule(QStringLiteral("TkvPR002")));
        if (!key.isEmpty())
            card->Link()->KeyValue = key;
        card->ShowModule();
        test::settle();
        return card;
    }
    static void closeCard(TkvPR002 *card)
    {
        card->CancelChanges();
        card->Free();
        test::settle();
    }
    static QStringList rows(const QString &sql)
    {
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        QStringList out;
        while (q.next()) {
            QStringList cols;
            for (int i = 0; i < q.record().count(); ++i)
                cols << q.value(i).toString();
            out << cols.join(u'|');
        }
        return out;
    }
    QStringList texts() const
    {
        QStringList out;
        for (const TfwMessageRequest &m : boxes.messages)
            out << m.text;
        return out;
    }

    TfwScriptedMessages boxes;
    QTemporaryDir m_dir;
    TfwConnection *m_previousSession = nullptr;
    QMainWindow *m_main = nullptr;
    UserSessionRights m_previousRights;
};

// Runs a step that may stop with a message; the message is what the user reads.
QString stopOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const MessageError &e) {
        return e.message();
    }
    return QString();
}

// A stop as the user reads it, kept with the boxes shown.
void recordStop(TfwScriptedMessages &boxes, const QString &text)
{
    TfwMessageRequest request;
    request.text = text;
    boxes.messages << request;
}

TEST_F(ProductCardTest, CardRules)
{
    const QString counters = QStringLiteral(
        "SELECT string_agg(Codigo || '=' || UltimoUsado, ',' ORDER BY Codigo) FROM Contadores WHERE Empresa = 1");
    const struct {
        const char *name;
        const char *open;
        std::function<void(TfwScriptedMessages &, TkvPR002 *)> act;
        const char *shown; // the card's product afterwards
        QString query; // rows read afterwards
        QStringList rows;
        QStringList texts; // messages and stops
    } cases[] = {
        {"automatic code kept", "P1",
            [](TfwScriptedMessages &, TkvPR002 *card) {
                card->AppendMainRecord();
                card->Products()->Nombre->setAsString(QStringLiteral("Nuevo"));
                card->Products()->TipoIVA->setAsString(QStringLiteral("GENERAL"));
                card->Products()->Post();
            },
            "00008", counters + QStringLiteral(" UNION ALL SELECT Codigo FROM Productos WHERE Nombre = 'Nuevo'"),
            {"2=00008,34=41", "00008"}, {}},
        {"automatic code given back on cancel", "P1",
            [](TfwScriptedMessages &, TkvPR002 *card) {
                card->AppendMainRecord();
                EXPECT_EQ(card->Products()->Codigo->AsString(), QStringLiteral("00008"));
                card->Products()->Cancel();
            },
            "P1", counters, {"2=00007,34=41"}, {}},
        {"automatic code given back when saved under a typed code", "P1",
            [](TfwScriptedMessages &, TkvPR002 *card) {
                card->AppendMainRecord();
                card->Products()->Codigo->setAsString(QStringLiteral("MIO"));
                card->Products()->Nombre->setAsString(QStringLiteral("Nuevo"));
                card->Products()->TipoIVA->setAsString(QStringLiteral("GENERAL"));
                card->Products()->Post();
            },
            "MIO", counters + QStringLiteral(" UNION ALL SELECT Codigo FROM Productos WHERE Nombre = 'Nuevo'"),
            {"2=00007,34=41", "MIO"}, {}},
        {"automatic number that exists is given back at once", "P1",
            [](TfwScriptedMessages &, TkvPR002 *card) {
                s_db->exec(QStringLiteral("INSERT INTO Productos (Empresa, Codigo, Nombre) VALUES (1, '00008', 'Ya')"));
                card->AppendMainRecord();
                EXPECT_EQ(card->Products()->State(), dataset::DataSetState::Insert);
            },
            "", counters, {"2=00007,34=41"}, {}},
        {"automatic EAN", "P2",
            [](TfwScriptedMessages &, TkvPR002 *card) {
                card->AssignAutomaticEAN();
                card->Products()->Post();
            },
            "P2", counters + QStringLiteral(" UNION ALL SELECT CodBarras FROM Productos WHERE Codigo = 'P2'"),
            {"2=00007,34=42", "8412300000420"}, {}},
        {"automatic EAN replaces a barcode only when asked", "P1",
            [](TfwScriptedMessages &boxes, TkvPR002 *card) {
                boxes.answer(TfwScriptedMessages::result(mrNo));
                card->AssignAutomaticEAN();
            },
            "P1", counters + QStringLiteral(" UNION ALL SELECT CodBarras FROM Productos WHERE Codigo = 'P1'"),
            {"2=00007,34=41", "8412300000017"}, {"¿Sustituir el Código Actual?"}},
        {"scanned code opens its product", "P2",
            [](TfwScriptedMessages &, TkvPR002 *card) {
                card->Products()->Edit();
                card->Products()->Codigo->setAsString(QStringLiteral("#8412300000017"));
            },
            "P1", QStringLiteral("SELECT Codigo FROM Productos WHERE Empresa = 1 ORDER BY Codigo"),
            {"P1", "P2", "P3", "P4"}, {}},
        {"unknown scan stops and leaves the card", "P2",
            [](TfwScriptedMessages &boxes, TkvPR002 *card) {
                card->Products()->Edit();
                recordStop(
                    boxes, stopOf([card] { card->Products()->Codigo->setAsString(QStringLiteral("#8412300000099")); }));
                card->Products()->Cancel();
            },
            "P2", QStringLiteral("SELECT Codigo FROM Productos WHERE Empresa = 1 ORDER BY Codigo"),
            {"P1", "P2", "P3", "P4"}, {"No existe ningun Producto con el Código de Barras: 8412300000099"}},
        {"typed existing code navigates", "P2",
            [](TfwScriptedMessages &, TkvPR002 *card) {
                card->Products()->Edit();
                card->Products()->Codigo->setAsString(QStringLiteral("P1"));
            },
            "P1", QStringLiteral("SELECT Codigo || Nombre FROM Productos WHERE Empresa = 1 ORDER BY Codigo"),
            {"P1Tornillo", "P2Tuerca", "P3Arandela", "P4Secreto"}, {}},
        {"typed unknown code warns and keeps the product", "P2",
            [](TfwScriptedMessages &, TkvPR002 *card) {
                card->Products()->Edit();
                card->Products()->Codigo->setAsString(QStringLiteral("ZZ"));
                EXPECT_EQ(card->Products()->State(), dataset::DataSetState::Browse);
            },
            "P2", QStringLiteral("SELECT Codigo FROM Productos WHERE Empresa = 1 ORDER BY Codigo"),
            {"P1", "P2", "P3", "P4"}, {"Codigo Inexistente: ZZ"}},
        {"price typed with VAT", "P2",
            [](TfwScriptedMessages &, TkvPR002 *card) {
                card->Products()->CALPrecioConIVA->setText(QStringLiteral("121"));
                card->Products()->Post();
            },
            "P2", QStringLiteral("SELECT TVTarifaVenta::text FROM Productos WHERE Codigo = 'P2'"), {"100.0000"}, {}},
        {"alias follows the name it equalled", "P2",
            [](TfwScriptedMessages &, TkvPR002 *card) {
                card->Products()->Edit();
                card->Products()->Nombre->setAsString(QStringLiteral("Tuerca M8"));
                card->Products()->Post();
                card->Products()->SelectByPKOrRaise(QStringLiteral("P1"));
                card->Products()->Edit();
                card->Products()->Nombre->setAsString(QStringLiteral("Tornillo M8"));
                card->Products()->Post();
            },
            "P1",
            QStringLiteral("SELECT Codigo || '|' || Alias FROM Productos WHERE Codigo IN ('P1', 'P2') ORDER BY 1"),
            {"P1|TORN", "P2|Tuerca M8"}, {}},
        {"traceability stays on once the product moved", "P3",
            [](TfwScriptedMessages &boxes, TkvPR002 *card) {
                card->Products()->Edit();
                recordStop(boxes, stopOf([card] { card->Products()->Trazabilidad->setAsInteger(0); }));
                card->Products()->Post();
            },
            "P3", QStringLiteral("SELECT Trazabilidad FROM Productos WHERE Codigo = 'P3'"), {"1"},
            {"No es posible desactivar la trazabilidad, porque el producto ya tiene movimientos"}},
        {"traceability changes freely without movements", "P2",
            [](TfwScriptedMessages &, TkvPR002 *card) {
                card->Products()->Edit();
                card->Products()->Trazabilidad->setAsInteger(1);
                card->Products()->Post();
            },
            "P2", QStringLiteral("SELECT Trazabilidad FROM Productos WHERE Codigo = 'P2'"), {"1"}, {}},
        {"read-only user changes nothing", "P2",
            [](TfwScriptedMessages &, TkvPR002 *card) {
                // Each change is refused silently.
                for (const auto &change : std::initializer_list<std::function<void()>> {
                         [card] { card->Products()->Edit(); }, [card] { card->AppendMainRecord(); },
                         [card] { card->Products()->Append(); }, [card] { card->Products()->Delete(); }}) {
                    try {
                        change();
                    } catch (const EAbort &) {
                    }
                }
                EXPECT_EQ(card->Products()->State(), dataset::DataSetState::Browse);
            },
            "P2",
            QStringLiteral("SELECT COUNT(*) || '|' || (SELECT UltimoUsado FROM Contadores WHERE Codigo = 2)"
                           " FROM Productos WHERE Empresa = 1"),
            {"4|00007"}, {}},
        {"restricted product shows an empty card", "P4", [](TfwScriptedMessages &, TkvPR002 *) {}, "",
            QStringLiteral("SELECT COUNT(*) FROM Productos WHERE Codigo = 'P4'"), {"1"},
            {"Acceso Restringido a este Conjunto"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        s_db->exec(QString::fromUtf8(kCardFixture));
        UserSessionRights rights;
        rights.restrictedAreaAccess = QByteArray(c.name) != "restricted product shows an empty card";
        rights.productPermission = QByteArray(c.name) == "read-only user changes nothing" ? 1 : 0;
        State().SetUserRights(rights);
        boxes.messages.clear();
        TkvPR002 *card = openCard(QString::fromLatin1(c.open));
        try {
            c.act(boxes, card);
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_EQ(card->Products()->DataSet()->Active() && !card->Products()->IsEmpty()
                ? card->Products()->Codigo->AsString()
                : QString(),
            QString::fromLatin1(c.shown));
        EXPECT_EQ(rows(c.query), c.rows);
        EXPECT_EQ(texts(), c.texts);
        closeCard(card);
    }
}

TEST_F(ProductCardTest, FirstViewAddsTheStockRowOfTheCardsWarehouse)
{
    const QString stockRows = QStringLiteral("SELECT Almacen FROM ProductosStocks WHERE Producto = 'P2'");
    EXPECT_EQ(rows(stockRows), QStringList());
    TkvPR002 *card = openCard(QStringLiteral("P2"));
    EXPECT_EQ(card->Warehouse(), QStringLiteral("Central"));
    EXPECT_EQ(rows(stockRows), QStringList {"Central"});
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    closeCard(card);
}

TEST_F(ProductCardTest, CopyPreviousSavesTheCopyWithItsTariffsAndVariants)
{
    TkvPR002 *card = openCard(QStringLiteral("P1"));
    card->AppendMainRecord();
    EXPECT_EQ(card->PreviousCode(), QStringLiteral("P1"));
    card->CopyPrevious();
    EXPECT_EQ(card->Products()->Codigo->AsString(), QStringLiteral("00008"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Nombre, Alias, COALESCE(CodBarras, '-'), TCCosteEstandard::text"
                                  " FROM Productos WHERE Codigo = '00008'")),
        QStringList {"Tornillo|TORN|-|2.5000"});
    EXPECT_EQ(rows(QStringLiteral("SELECT string_agg(Tarifa || '=' || PrecioVenta::text, ',' ORDER BY Tarifa)"
                                  " FROM ProductosTarifas WHERE Producto = '00008'")),
        QStringList {"T1=10.0000,T2=11.0000,T3=12.0000"});
    EXPECT_EQ(rows(QStringLiteral("SELECT string_agg(Atributo, ',' ORDER BY Atributo) FROM ProductosVariantes"
                                  " WHERE CodProducto = '00008'")),
        QStringList {"AZUL,ROJO"});
    EXPECT_EQ(rows(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Codigo = 2")), QStringList {"00008"});

    // A model that matches nothing changes nothing.
    card->AppendMainRecord();
    card->CopyProductFrom(QStringLiteral("NADA"));
    EXPECT_EQ(card->Products()->State(), dataset::DataSetState::Insert);
    EXPECT_TRUE(card->Products()->Nombre->AsString().isEmpty());
    card->Products()->Cancel();
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Productos WHERE Empresa = 1")), QStringList {"5"});
    closeCard(card);
}

TEST_F(ProductCardTest, CreateNewProductReturnsTheSavedCode)
{
    auto *card = static_cast<TkvPR002 *>(CreateModule(QStringLiteral("TkvPR002")));
    const test::DeferredContext context = test::NewDeferredContext();
    auto *poll = new QTimer(context.get());
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, context.get(), [card, poll] {
        if (!card->Shown() || !card->ModalLoop())
            return;
        poll->stop();
        card->Products()->Nombre->setAsString(QStringLiteral("Desde compras"));
        card->Products()->TipoIVA->setAsString(QStringLiteral("GENERAL"));
        card->Products()->Post();
        card->CloseModule();
    });
    poll->start();
    EXPECT_EQ(card->CreateNewProduct(QString(), QStringLiteral("REF-9"), 3), QStringLiteral("00008"));
    card->Free();
    test::settle();
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Referencia, PreveedorHabitual FROM Productos WHERE Nombre ="
                                  " 'Desde compras'")),
        QStringList {"00008|REF-9|3"});
}

TEST_F(ProductCardTest, CalculateCostOfTheKitsAProductIsIn)
{
    // K1 holds two P1 (cost 2.5); its own cost is out of date.
    s_db->exec(QStringLiteral(
        "INSERT INTO Productos (Empresa, Codigo, Nombre, TipoIVA, GrupoContable, TCCosteEstandard) VALUES"
        " (1, 'K1', 'Kit', 'GENERAL', 'MERC', 1);"
        " INSERT INTO ProductosConjuntos (Empresa, Conjunto, Linea, Elemento, Cantidad) VALUES (1, 'K1', 10000,"
        " 'P1', 2)"));
    const QString costs = QStringLiteral(
        "SELECT string_agg(Codigo || '=' || TCCosteEstandard::text, ',' ORDER BY Codigo) FROM Productos"
        " WHERE Codigo IN ('K1', 'P1')");
    const struct {
        const char *name;
        TfwScriptedMessages::Answer answer;
        const char *costs;
    } cases[] = {
        {"cancelled", TfwScriptedMessages::cancel(), "K1=1.0000,P1=2.5000"},
        {"this product only, not a kit", TfwScriptedMessages::option(0), "K1=1.0000,P1=2.5000"},
        {"and the kits it is in", TfwScriptedMessages::option(1), "K1=5.0000,P1=2.5000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TkvPR002 *card = openCard(QStringLiteral("P1"));
        boxes.answer(c.answer);
        card->CalculateKitCost();
        EXPECT_EQ(rows(costs), QStringList {QString::fromLatin1(c.costs)});
        closeCard(card);
    }
}

// The card's own menus as the user reads them: each menu's caption, then its
// items with their shortcuts, "-" for a separator.
QStringList cardMenus(TkvPR002 *card)
{
    QStringList out;
    bool ours = false;
    for (QAction *top : card->ModuleMenu()->actions()) {
        ours = ours || top->text().trimmed() == QStringLiteral("&Histórico");
        if (!ours)
            continue;
        if (!top->menu()) {
            out << top->text();
            continue;
        }
        QStringList items;
        for (QAction *a : top->menu()->actions())
            items << (a->isSeparator()
                    ? QStringLiteral("-")
                    : a->text() + (a->shortcut().isEmpty() ? QString() : u'[' + a->shortcut().toString() + u']'));
        out << top->text().trimmed() + QStringLiteral(": ") + items.join(QStringLiteral(", "));
    }
    return out;
}

TEST_F(ProductCardTest, MenusInTheirOrderWithTheirShortcuts)
{
    TkvPR002 *card = openCard(QStringLiteral("P1"));
    EXPECT_EQ(cardMenus(card),
        (QStringList {
            QStringLiteral("&Histórico: Extracto[F3], -, Movimientos, Consumo, -, Estadísticas"),
            QStringLiteral("&Conjunto: Lista Componentes, Usado En , -, Alérgenos, -, Calcular Coste..."),
            QStringLiteral("&Producto: Notas, Imagen[Ctrl+I], -, Archivos Vinculados[Alt+F6], Vinculos, -, "
                           "Traducciones, Unidades Medida, -, eCommerce[Ctrl+Y], -, MFS, Alérgenos, Ficha "
                           "Técnica[Ctrl+1], -, Precio/Dto. por Cliente, Precio/Dto. por Cantidad, Tarifas, -, "
                           "Stocks[Ctrl+S], -, Tarifas Proveedores, Buscar por MultiReferencia[Alt+R], -, "
                           "Variantes[Alt+V]"),
            QStringLiteral("Explorar"),
            QStringLiteral("Acciones: Nuevo[F6], Asignar Código Automático, -, Copiar Anterior[Ctrl+F7], Copiar "
                           "Modelo[Alt+F7], Duplicar[Ctrl+D], -, Recalcular Tarifas Venta[Ctrl+T], -, Imprimer "
                           "Etiqueta[Ctrl+E]"),
        }));
    closeCard(card);
    // With the measures dialog on F3 the ledger has no shortcut.
    TfwApplicationRegistry(InstallationKey()).WriteInteger(QStringLiteral("NameFromMeasuresOnF3"), 1);
    card = openCard(QStringLiteral("P1"));
    EXPECT_TRUE(cardMenus(card).value(0).startsWith(QStringLiteral("&Histórico: Extracto, -")));
    closeCard(card);
}

TEST_F(ProductCardTest, ECommerceFollowsTheInstallationsLink)
{
    s_db->exec(QStringLiteral("UPDATE Productos SET eCommerceId = 77 WHERE Codigo = 'P1'"));
    auto opened = std::make_shared<QStringList>();
    TProductECommerceLink link;
    link.openYlosProduct = [opened](const QString &code) { *opened << QStringLiteral("ylos ") + code; };
    link.openPrestaShopProduct = [opened](const QVariant &id) { *opened << QStringLiteral("shop ") + id.toString(); };
    const TProductECommerceLink previous = RegisterProductECommerceLink(link);
    const struct {
        const char *setting;
        const char *product;
        bool enabled;
        const char *opened;
    } cases[] = {
        {"", "P1", false, nullptr},
        {"PrestaShop", "P1", true, "shop 77"},
        {"PrestaShop", "P2", false, nullptr}, // not linked to the shop
        {"ylos", "P2", true, "ylos P2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " " + c.product);
        TfwApplicationRegistry(InstallationKey())
            .WriteString(QStringLiteral("ECommerceLink"), QString::fromLatin1(c.setting));
        opened->clear();
        TkvPR002 *card = openCard(QString::fromLatin1(c.product));
        QAction *action = card->findChild<QAction *>(QStringLiteral("eCommerceItem"));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->isEnabled(), c.enabled);
        if (action->isEnabled())
            action->trigger();
        EXPECT_EQ(*opened, c.opened ? QStringList {QString::fromLatin1(c.opened)} : QStringList());
        closeCard(card);
    }
    RegisterProductECommerceLink(previous);
}

// The duplication dialog on P1: the card a same-company copy opens is read
// and closed by a deferred step.
class ProductDuplicationDialogTest : public ProductCardTest {
protected:
    TkvPR002D *openDialog()
    {
        auto *d = static_cast<TkvPR002D *>(CreateModule(QStringLiteral("TkvPR002D")));
        d->Link()->KeyValue = QStringLiteral("P1");
        d->ShowModule();
        test::settle();
        return d;
    }
};

TEST_F(ProductDuplicationDialogTest, ProposesTheCodeByDestinationCompany)
{
    TkvPR002D *dialog = openDialog();
    TfwDataSheetNode *code = dialog->DataSheet()->FindNode(QStringLiteral("Codigo"));
    TfwDataSheetNode *company = dialog->DataSheet()->FindNode(QStringLiteral("EmpresaDestino"));
    EXPECT_EQ(code->GetValue().toString(), AutomaticCodeText()); // 0 at showing: this company
    const struct {
        int company;
        QString code;
    } cases[] = {{2, QStringLiteral("P1")}, {1, AutomaticCodeText()}, {0, QStringLiteral("P1")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.company);
        company->SetValue(c.company);
        EXPECT_EQ(code->GetValue().toString(), c.code);
    }
    dialog->Free();
}

TEST_F(ProductDuplicationDialogTest, DuplicatesOrRefuses)
{
    const struct {
        const char *name;
        const char *group;
        int company;
        const char *code;
        int answer; // to a question, 0: none expected
        QString stop;
        QString information;
        const char *cardOn; // the card opened afterwards
        QString query;
        QStringList rows;
    } cases[] = {
        {"automatic code", "ADMIN", 0, "[Automatico]", 0, {}, {}, "00008",
            QStringLiteral("SELECT Codigo || '|' || Nombre FROM Productos WHERE Empresa = 1 AND Codigo = '00008'"
                           " UNION ALL SELECT COUNT(*)::text FROM ProductosTarifas WHERE Producto = '00008'"),
            {"00008|Tornillo", "3"}},
        {"same code refused", "ADMIN", 0, "p1", 0, SameCodeSameCompanyText(), {}, "",
            QStringLiteral("SELECT COUNT(*) FROM Productos WHERE Empresa = 1"), {"4"}},
        {"another company under the same code", "ADMIN", 2, "", 0, {},
            QStringLiteral("Se ha creado/modificado el Producto: P1 en la Empresa: 2"), "",
            QStringLiteral("SELECT Codigo || '|' || Nombre FROM Productos WHERE Empresa = 2 ORDER BY Codigo"),
            {"EXISTE|Otro", "P1|Tornillo"}},
        {"existing destination answered No", "ADMIN", 2, "EXISTE", mrNo, {}, {}, "",
            QStringLiteral("SELECT Codigo || '|' || Nombre FROM Productos WHERE Empresa = 2"
                           " UNION ALL SELECT COUNT(*)::text FROM ProductosTarifas WHERE Empresa = 2"),
            {"EXISTE|Otro", "0"}},
        {"barred company refused", "VENTAS", 3, "", 0, CompanyNotAllowedText(), {}, "",
            QStringLiteral("SELECT COUNT(*) FROM Productos WHERE Empresa = 3"), {"0"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        s_db->exec(QString::fromUtf8(kCardFixture));
        CurrentUserRights().groupName = QString::fromLatin1(c.group);
        boxes.messages.clear();
        if (c.answer != 0)
            boxes.answer(TfwScriptedMessages::result(c.answer));
        TkvPR002D *dialog = openDialog();
        dialog->SetDestination(c.company, QString::fromLatin1(c.code));
        auto seen = std::make_shared<QString>();
        const test::DeferredContext context = test::NewDeferredContext();
        auto *poll = new QTimer(context.get());
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, context.get(), [seen, poll] {
            for (QWidget *w : QApplication::allWidgets())
                if (auto *card = qobject_cast<TkvPR002 *>(w); card && card->Shown() && card->ModalLoop()) {
                    *seen = card->Products()->Codigo->AsString();
                    poll->stop();
                    card->CloseModule();
                    return;
                }
        });
        poll->start();
        const QString stop = stopOf([dialog] { dialog->Execute(); });
        test::settle();
        EXPECT_EQ(stop, c.stop);
        EXPECT_EQ(*seen, QString::fromLatin1(c.cardOn));
        QStringList informations;
        for (const TfwMessageRequest &m : boxes.messages)
            if (m.type == mtInformation)
                informations << m.text;
        EXPECT_EQ(informations, c.information.isEmpty() ? QStringList() : QStringList {c.information});
        EXPECT_EQ(rows(c.query), c.rows);
        if (!stop.isEmpty())
            dialog->Free();
        test::settle();
    }
}

} // namespace
} // namespace talvo
