// The vehicle or machine file card without a screen, on PostgreSQL: the
// number from counter 41 for a file saved without one, the warranty date
// rule, the question before a state change, and "Vender": its checks in
// order with their texts, the delivery note (one priced line without
// product, the text lines), the file's change, all in one transaction with
// the file locked, so a file is sold once.
#include <gtest/gtest.h>

#include <QDateTime>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwRuleNotes.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/WorkOrderCardBuilders.h"
#include "tests/support/WorkshopBuilders.h"
#include "tests/support/WorkshopFindBuilders.h"
#include "tests/support/WorkshopPlanningBuilders.h"
#include "tests/workorders/WorkshopTestSupport.h"
#include "workorders/dmOT.h"
#include "workorders/kvOT021.h"

namespace talvo::workorders {
namespace {

// Drives the file card's component against real tables and judges it by rows read back with
// separate queries. SetUp rebuilds one sellable file before each test, and card() builds a
// component whose questions get a scripted answer while m_asked keeps their texts. A test then
// selects the file, sells it or edits its fields, and compares notes, note lines, ownership and
// questions. A refusal reaches the tests as an exception, which StopText turns into a text to
// compare.
const QString kFile = QStringLiteral("F-1");

class FileCardTest : public test::DataConnectionTest<FileCardTest> {
protected:
    static void SetUpTestSuite()
    {
        // Written once for the whole suite. card() puts the same names, GENERAL and Central, into
        // its settings, so a change here must be made there too.
        OpenDatabase(QStringLiteral("workorder_files"),
            QStringLiteral("INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) VALUES (1, 'GENERAL', 21, 5.2);"
                           "INSERT INTO Almacenes (Empresa, Codigo, Descripcion) VALUES (1, 'Central', 'Central')"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
    }
    void SetUp() override
    {
        test::DataConnectionTest<FileCardTest>::SetUp();
        // The tests compare the complete list of sale notes, or its size, so a note left by an
        // earlier test would make them fail.
        s_db->exec(QStringLiteral("DELETE FROM AlbaranesVentasLin; DELETE FROM AlbaranesVentasCab;"
                                  " DELETE FROM Clientes"));
        // card() starts from the active company settings, so they are loaded here before a test
        // builds one, and TearDown clears them again.
        ReloadCompanySettings(m_conn.get());
        test::clearWorkshop(*s_db);
        // The last number used is 77, so the first file saved without an ID must come out as 78.
        test::writeWorkshopCounter(*s_db, 41, 0, QStringLiteral("77"));
        test::writeCustomer(*s_db, {.code = 1, .name = QStringLiteral("Cliente Uno")});
        writeSellableFile();
    }
    // A machine of the company's stock ("Nuevo") ready to be sold.
    static void writeSellableFile()
    {
        test::writeWorkshopFile(*s_db,
            {.id = kFile,
                .customer = 1,
                .description = QStringLiteral("Furgoneta"),
                .brand = QStringLiteral("Ford"),
                .model = QStringLiteral("Transit"),
                .colour = QStringLiteral("ROJO"),
                .salePrice = QStringLiteral("1000")});
        // Cost, sale date and warranty end are filled here, and customer and price above, because
        // the sale refuses a file that lacks one of them. Estado 1 with VentaPropia 0 is the "1|0"
        // that the ownership checks expect before a sale; a sale turns it into "0|1".
        test::setWorkshopFileColumns(*s_db, kFile,
            {{QStringLiteral("Estado"), 1}, {QStringLiteral("PrecioCoste"), 800},
                {QStringLiteral("FechaVenta"), QStringLiteral("2026-04-10")},
                {QStringLiteral("FechaFinGarantia"), QStringLiteral("2028-04-10")},
                {QStringLiteral("GrupoContable"), QStringLiteral("VEH")}, {QStringLiteral("VentaPropia"), 0}});
    }
    void TearDown() override
    {
        test::DataConnectionTest<FileCardTest>::TearDown();
        ClearCompanySettings();
    }
    // The card on `connection`, vehicles when asked, answering every
    // question with `answer` and keeping the texts asked.
    TpcOT021 *card(bool vehicles = false, int answer = 1, TfwConnection *connection = nullptr)
    {
        // This is a copy, so the values set below shape this card alone and a test can build a
        // machine card and a vehicle card from the same active settings.
        TkvRegistroEmpresa settings = kvRegistroEmpresaActiva();
        settings.TipoIVA = QStringLiteral("GENERAL");
        settings.AlmacenCentral = QStringLiteral("Central");
        settings.OTTipo = vehicles ? 1 : 0;
        settings.OTClave = vehicles ? 2 : 1;
        // m_owner is passed as the card's owner, so the tests work with the plain pointer and do
        // not delete it, even when a loop builds several cards.
        auto *c = new TpcOT021(m_owner.get(), connection ? connection : m_conn.get(),
            {.Sales = sales::TSalesDocumentEnvironment::OfSession(1, settings), .Settings = settings, .User = 9});
        // The answer is captured by value because the function runs long after card() has
        // returned. 1 means Yes and 0 means No. A test may replace Ask later to answer question by
        // question.
        c->Ask = [this, answer](const TfwRuleNote &note) {
            m_asked << note.Text;
            return answer;
        };
        return c;
    }
    static QStringList descriptions(const QStringList &lines)
    {
        // Keeps what stands before the first bar, so "Furgoneta Ford
        // Transit|1.00|1000.00|800.00|VEH" becomes "Furgoneta Ford Transit".
        QStringList out;
        for (const QString &l : lines)
            out << l.section(QLatin1Char('|'), 0, 0);
        return out;
    }
    void expectNothingSold()
    {
        // Both halves matter: no note exists and the file still has the state writeSellableFile
        // gave it. This fits only tests that leave kFile's Estado at 1.
        EXPECT_EQ(test::workshopSaleNotes(*s_db), QStringList {});
        EXPECT_EQ(test::workshopFileOwnership(*s_db, kFile), QStringLiteral("1|0"));
    }

    QStringList m_asked;
};

TEST_F(FileCardTest, ASaleWritesTheNoteAndGivesTheFileToTheCustomer)
{
    TpcOT021 *c = card();
    ASSERT_TRUE(c->SelectFile(kFile));
    EXPECT_TRUE(c->CanSell());
    const QString numero = c->SellToCustomer();
    ASSERT_FALSE(numero.isEmpty());
    EXPECT_EQ(m_asked, QStringList {TpcOT021::SaleQuestion}) << "a machine's empty plate asks nothing";
    // The date that ends the row is the file's FechaVenta, not the day the test runs.
    EXPECT_EQ(test::workshopSaleNotes(*s_db), QStringList {numero + QStringLiteral("|1|1|2026-04-10")});
    const QStringList lines = test::workshopSaleNoteLines(*s_db, numero);
    ASSERT_EQ(lines.size(), 3);
    // The description joins the file's description, brand and model. The sale price of 1000, the
    // cost of 800 and the group VEH also come from the file.
    EXPECT_EQ(lines.at(0), QStringLiteral("Furgoneta Ford Transit|1.00|1000.00|800.00|VEH"));
    EXPECT_EQ(descriptions(lines.mid(1)), (QStringList {"Cód. Máquina: F-1", "COLOR: ROJO"}));
    EXPECT_EQ(test::workshopFileOwnership(*s_db, kFile), QStringLiteral("0|1"));
    // The file is not selected again before this question, so the card itself must have taken up
    // the change that the sale wrote.
    EXPECT_FALSE(c->CanSell()) << "a customer's file is not sold again";
}

TEST_F(FileCardTest, AVehicleNamesItsPlateOrAsksWithoutOne)
{
    // The plate needs its registration date beside it: on a vehicle card a plate without that date
    // stops the sale, as the last case of TheSalesChecksRefuseInOrder shows.
    test::setWorkshopFileColumns(*s_db, kFile,
        {{QStringLiteral("Matricula"), QStringLiteral("1234ABC")},
            {QStringLiteral("FechaMatriculacion"), QStringLiteral("2026-01-15")}});
    TpcOT021 *c = card(true);
    ASSERT_TRUE(c->SelectFile(kFile));
    const QString numero = c->SellToCustomer();
    EXPECT_EQ(m_asked, QStringList {TpcOT021::SaleQuestion});
    // The same ID is labelled "Nº Bastidor" on a vehicle's note and "Cód. Máquina" on a machine's.
    // The plate has its own line after the colour.
    EXPECT_EQ(descriptions(test::workshopSaleNoteLines(*s_db, numero).mid(1)),
        (QStringList {"Nº Bastidor: F-1", "COLOR: ROJO", "Nº Matrícula: 1234ABC"}));

    // Another vehicle without a plate: the question answered No sells nothing.
    test::writeWorkshopFile(*s_db, {.id = QStringLiteral("F-2"), .customer = 1, .salePrice = QStringLiteral("5")});
    // Estado 2 can be sold as well as 1, since the sale gets as far as its questions. The
    // untouched file must therefore read "2|0" at the end.
    test::setWorkshopFileColumns(*s_db, QStringLiteral("F-2"),
        {{QStringLiteral("Estado"), 2}, {QStringLiteral("PrecioCoste"), 3},
            {QStringLiteral("FechaVenta"), QStringLiteral("2026-04-10")},
            {QStringLiteral("FechaFinGarantia"), QStringLiteral("2028-04-10")}});
    m_asked.clear();
    int asked = 0;
    // Says Yes to the first question and No to the second, so the sale is given up at the missing
    // plate. The counter is a local taken by reference, so this function must not be called after
    // the test ends.
    c->Ask = [this, &asked](const TfwRuleNote &note) {
        m_asked << note.Text;
        return ++asked == 1 ? 1 : 0;
    };
    ASSERT_TRUE(c->SelectFile(QStringLiteral("F-2")));
    EXPECT_TRUE(c->SellToCustomer().isEmpty());
    EXPECT_EQ(m_asked,
        (QStringList {TpcOT021::SaleQuestion,
            QStringLiteral("No ha indicado ") + c->File()->Matricula->DisplayName()
                + QStringLiteral(" ¿Desea Continuar?")}));
    // The one note is that of the first vehicle; F-2 added none.
    EXPECT_EQ(test::workshopSaleNotes(*s_db).size(), 1);
    EXPECT_EQ(test::workshopFileOwnership(*s_db, QStringLiteral("F-2")), QStringLiteral("2|0"));
}

// Each check in turn refuses with its text and writes nothing.
TEST_F(FileCardTest, TheSalesChecksRefuseInOrder)
{
    // Each case spoils the sellable file with its columns, where an empty QVariant writes null and
    // a cost of 0 counts as not given. The expected text is a function because it needs the fields
    // of a card that is built only inside the loop.
    struct Case {
        const char *name;
        QVariantMap columns;
        bool vehicles;
        std::function<QString(TpcOT021 &)> text;
    } cases[] = {
        {"a customer's file", {{QStringLiteral("Estado"), 0}}, false,
            [](TpcOT021 &) { return QStringLiteral("Máquina ya pertenece a un cliente"); }},
        {"no customer", {{QStringLiteral("Cliente"), QVariant()}}, false,
            [](TpcOT021 &c) { return FieldErrorText(c.File()->Cliente, TpcOT021::RequiredText, c.File()->ID); }},
        {"an unknown customer", {{QStringLiteral("Cliente"), 999}}, false,
            [](TpcOT021 &c) {
                // SetUp writes customer 1 only, so 999 has no row. The error names the same field
                // as a missing customer, but with its own text.
                return FieldErrorText(c.File()->Cliente, QStringLiteral("Cliente Inexistente"), c.File()->ID);
            }},
        {"no cost", {{QStringLiteral("PrecioCoste"), 0}}, false,
            [](TpcOT021 &c) { return FieldErrorText(c.File()->PrecioCoste, TpcOT021::RequiredText, c.File()->ID); }},
        {"no sale date", {{QStringLiteral("FechaVenta"), QVariant()}}, false,
            [](TpcOT021 &c) { return FieldErrorText(c.File()->FechaVenta, TpcOT021::RequiredText, c.File()->ID); }},
        {"no price", {{QStringLiteral("PrecioVenta"), QVariant()}}, false,
            [](TpcOT021 &c) { return FieldErrorText(c.File()->PrecioVenta, TpcOT021::RequiredText, c.File()->ID); }},
        {"no warranty end", {{QStringLiteral("FechaFinGarantia"), QVariant()}}, false,
            [](TpcOT021 &c) {
                return FieldErrorText(c.File()->FechaFinGarantia, TpcOT021::RequiredText, c.File()->ID);
            }},
        {"a vehicle's plate without its registration date", {{QStringLiteral("Matricula"), QStringLiteral("9999XYZ")}},
            true,
            [](TpcOT021 &c) {
                // The fixture sets no registration date, so adding the plate alone is enough to
                // reach this refusal.
                return FieldErrorText(c.File()->FechaMatriculacion, TpcOT021::RequiredText, c.File()->ID);
            }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // Every case starts again from a complete file, so its own columns are the only reason for
        // the refusal. They are written before SelectFile, so that the card loads the spoilt row.
        test::clearWorkshop(*s_db);
        writeSellableFile();
        test::setWorkshopFileColumns(*s_db, kFile, k.columns);
        TpcOT021 *c = card(k.vehicles);
        ASSERT_TRUE(c->SelectFile(kFile));
        // Read before the attempt instead of expecting "1|0", because the first case starts with
        // Estado 0.
        const QString estado = test::workshopFileOwnership(*s_db, kFile);
        // StopText gives "<no stop>" when nothing is raised, so a sale that went through would
        // fail this comparison too.
        EXPECT_EQ(StopText([c] { c->SellToCustomer(); }), k.text(*c));
        EXPECT_EQ(test::workshopSaleNotes(*s_db), QStringList {});
        EXPECT_EQ(test::workshopFileOwnership(*s_db, kFile), estado);
    }
}

TEST_F(FileCardTest, AFailureAtTheTextLinesLeavesNeitherNoteNorChange)
{
    TpcOT021 *c = card();
    ASSERT_TRUE(c->SelectFile(kFile));
    // The stop is raised from within the sale, after its checks have passed, so the rollback has
    // to take back whatever was written by then.
    c->BeforeSaleTextLines = [] { RaiseStop(QStringLiteral("sin texto")); };
    EXPECT_EQ(StopText([c] { c->SellToCustomer(); }), QStringLiteral("sin texto"));
    expectNothingSold();
    EXPECT_TRUE(c->CanSell()) << "the card shows the file as it still is";
}

// Two users sell one file: the first holds it until its commit; the
// second, whose card still shows it unsold, is refused inside its
// transaction.
TEST_F(FileCardTest, TwoSessionsSellAFileOnce)
{
    // The second user needs a connection of its own, because one connection cannot run two
    // transactions side by side.
    TfwConnection other;
    other.Open();
    TpcOT021 *first = card();
    TpcOT021 *second = card(false, 1, &other);
    ASSERT_TRUE(first->SelectFile(kFile));
    // Both cards must load the file before either sells it. Had the second loaded it afterwards,
    // its own row would already show the sale, and the refusal would not prove that the file is
    // read again inside the transaction.
    ASSERT_TRUE(second->SelectFile(kFile));
    bool heldInside = false;
    // The lock is looked for through s_db and not through the seller's connection, since a
    // PostgreSQL session is not blocked by row locks it holds itself.
    first->BeforeSaleTextLines = [&heldInside] { heldInside = test::workshopFileLocked(*s_db, kFile); };
    EXPECT_FALSE(first->SellToCustomer().isEmpty());
    EXPECT_TRUE(heldInside);
    EXPECT_EQ(StopText([second] { second->SellToCustomer(); }), QStringLiteral("Máquina ya pertenece a un cliente"));
    EXPECT_EQ(test::workshopSaleNotes(*s_db).size(), 1);
}

TEST_F(FileCardTest, TheWarrantyEndMustFollowThePurchaseAndRegistration)
{
    TpcOT021 *c = card();
    ASSERT_TRUE(c->SelectFile(kFile));
    TdcOTExpedientes *f = c->File();
    const auto at = [](int y, int m, int d) { return QVariant(QDateTime(QDate(y, m, d), QTime(0, 0))); };
    struct Case {
        const char *name;
        QVariant compra;
        QVariant matriculacion;
        QVariant fin;
        const TfwDateTimeField *refused; // null: saved
    } cases[] = {
        {"equal to the purchase", at(2026, 1, 10), QVariant(), at(2026, 1, 10), f->FechaCompra},
        {"a day after the purchase", at(2026, 1, 10), QVariant(), at(2026, 1, 11), nullptr},
        {"before the registration", QVariant(), at(2026, 2, 1), at(2026, 1, 31), f->FechaMatriculacion},
        {"without purchase or registration", QVariant(), QVariant(), at(2020, 1, 1), nullptr},
        {"no end date", at(2026, 1, 10), at(2026, 1, 10), QVariant(), nullptr},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // The cases share one file, so each sets all three dates and inherits none from the case
        // before. Setting them raises nothing; the rule speaks at Post, which is why StopText
        // wraps only that call.
        f->Edit();
        f->FechaCompra->setValue(k.compra);
        f->FechaMatriculacion->setValue(k.matriculacion);
        f->FechaFinGarantia->setValue(k.fin);
        const QString text = StopText([f] { f->Post(); });
        if (k.refused) {
            EXPECT_EQ(text,
                FieldErrorText(f->FechaFinGarantia,
                    QStringLiteral("El valor de este campo no puede ser inferior o igual al campo ")
                        + k.refused->DisplayName(),
                    f->ID));
            // A refused Post leaves the edit open. Cancel closes it and drops the refused dates,
            // so the next case can call Edit on a browsing dataset.
            f->Cancel();
        } else {
            EXPECT_EQ(text, QStringLiteral("<no stop>"));
        }
    }
}

TEST_F(FileCardTest, ANewFileWithoutIdTakesTheCountersNumber)
{
    TpcOT021 *c = card();
    TdcOTExpedientes *f = c->File();
    // A number can be assigned only while a new file is open: no before OpenAndAppend, yes after
    // it.
    EXPECT_FALSE(c->CanAssignNumber());
    f->OpenAndAppend();
    EXPECT_TRUE(c->CanAssignNumber());
    f->Descripcion->setAsString(QStringLiteral("Carretilla"));
    f->Tipo->setAsString(QStringLiteral("TUR"));
    f->GrupoContable->setAsString(QStringLiteral("VEH"));
    f->Estado->setAsInteger(2);
    f->Post();
    // The file is found by its description, which the test chose, and must carry 77 + 1 = 78. The
    // counter must end on 78 as well, so that number is not given a second time.
    EXPECT_EQ(test::workshopFileIdOf(*s_db, QStringLiteral("Carretilla")), QStringLiteral("78"));
    EXPECT_EQ(test::workshopCounterLastUsed(*s_db, 41, 0), QStringLiteral("78"));
    EXPECT_EQ(m_asked, QStringList {}) << "a new file's state is not asked about";

    // A typed ID that exists: the insert gives way to that file.
    f->Append();
    // Setting the field is enough to trigger the move, with no Post. kFile was written by SetUp,
    // so the empty insert is dropped and the card shows that file.
    f->ID->setAsString(kFile);
    EXPECT_FALSE(f->IsEditing());
    EXPECT_EQ(f->ID->AsString(), kFile);
}

TEST_F(FileCardTest, AStateChangeIsConfirmed)
{
    for (const int answer : {0, 1}) {
        SCOPED_TRACE(answer);
        m_asked.clear();
        TpcOT021 *c = card(false, answer);
        ASSERT_TRUE(c->SelectFile(kFile));
        TdcOTExpedientes *f = c->File();
        f->Edit();
        // A No is allowed to leave the setter by EAbort, the silent exception. Catching it lets
        // both answers go through the same checks: No puts Estado back to 1, Yes keeps 3.
        try {
            f->Estado->setAsInteger(3);
        } catch (const EAbort &) {
        }
        EXPECT_EQ(m_asked, QStringList {TpcOT021::EstadoQuestion});
        EXPECT_EQ(f->Estado->AsInteger(), answer == 1 ? 3 : 1);
        // The new state is never saved, so the row keeps Estado 1 for the next card.
        f->Cancel();
    }
}

} // namespace
} // namespace talvo::workorders
