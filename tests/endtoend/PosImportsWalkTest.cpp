// The receptions of outside files walked from the menu of a new installation
// at 1280x800, as a user does: "Recibir Encargos de TPV's" (shown with the
// shop chain's setting) with its folder typed, the shop's special orders
// received into sales orders; "Recibir Albaranes de PDA'S" with its folder
// typed and its series picked, a handheld's sale received into a delivery
// note; "Recibir de vOdu" running the handheld program of its folder and
// receiving a device's delivery note. Each run lists what it made in
// "Documentos Generados". The shop, the customer and the product are
// written by SQL on the test's connection, as no window of the first start
// makes them.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "framework/forms/ui/fwDataSheet.h"
#include "interchange/ui/kvTP020A.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "pos/ui/PosImportWindows.h"
#include "tests/endtoend/ShopChainWalk.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/ModalAnswers.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

using interchange::TkvTP020A;
using pos::TkvTP012;
using pos::TkvTP020;
using pos::TkvTP022;

// Each test gets its own fixture object, so the folder, the shop's masters and the documents it
// reads back are set up anew. Unless setup fails, the files of an import are written first and its
// window is driven afterwards.
class PosImportsWalkTest : public ShopChainWalkTest {
protected:
    void SetUp() override
    {
        // The base setup goes first because the masters need its program and connection. A fatal
        // assertion there returns only from the base method, hence the check that follows.
        ShopChainWalkTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_files.isValid());
        writeShopMasters();
    }

    // Writes an import file as Latin-1 with CRLF after every line, the last included. A failed
    // open leaves only this helper, and the test body goes on.
    void writeFile(const QString &name, const QStringList &lines)
    {
        // Creates the parent first, so a name such as 001in/CABECERAS.CSV works before its device
        // folder exists.
        QDir().mkpath(QFileInfo(m_files.filePath(name)).absolutePath());
        QFile file(m_files.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const QString &line : lines)
            file.write(line.toLatin1() + "\r\n");
    }

    // "Siguiente >" then "Finalizar": the rows of "Documentos Generados".
    QStringList nextAndFinish(TfwModuleWizard *w)
    {
        // EXPECT is used throughout this helper because gtest's ASSERT macros cannot return from a
        // function that yields a value.
        EXPECT_TRUE(test::clickButton(w->NextButton()));
        test::waitUntil([w] { return w->ActivePage() == QStringLiteral("Grid"); });
        noErrors("siguiente");
        auto listed = std::make_shared<QStringList>();
        {
            // The answer is registered before "Finalizar" is clicked, since the modal list can
            // hold that click until something closes it. The block limits the registration to this
            // one step.
            const test::DeferredContext answering = test::answerModals<TkvTP020A>({[listed](TkvTP020A *list) {
                *listed << list->ModuleCaption();
                dataset::DataSet *rows = list->MainDataSet();
                // Each row becomes type and number, as in "Pedido|" followed by the order's
                // number. The caption is already in the list, so the wait below ends even when no
                // document was made.
                for (rows->First(); !rows->Eof(); rows->Next())
                    *listed << rows->FieldByName(QStringLiteral("TipoDoc"))->AsString() + u'|'
                            + rows->FieldByName(QStringLiteral("NumPedido"))->AsString();
                list->CloseModule();
            }});
            EXPECT_TRUE(test::clickButton(w->FinishButton()));
            test::waitUntil([listed] { return !listed->isEmpty(); });
            test::settle();
        }
        noErrors("finalizar");
        return *listed;
    }
    // Names of the plain files in one folder, sorted, without descending. An empty subfolder means
    // the root, and its Ok folder is not counted. A folder that does not exist gives an empty
    // list.
    QStringList entries(const QString &subfolder = {}) const
    {
        return QDir(m_files.filePath(subfolder)).entryList(QDir::Files, QDir::Name);
    }

    // Removed with its contents when the fixture is destroyed.
    QTemporaryDir m_files;
};

TEST_F(PosImportsWalkTest, SpecialOrdersOfTheShopBecomeOrders)
{
    writeFile(QStringLiteral("20260301_1000_1_7_EncarrecsEspe.txt"),
        {QStringLiteral("Tiquet|Producto|Cant|Peso|Comentarios|Fecha|FechaAServir"),
            QStringLiteral("11|PAN|2|0|sin sal|01/03/2026|05/03/2026")});
    auto *w = fromMenu<TkvTP020>(QStringLiteral("TP020"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Recibir Encargos de TPV's"));
    ASSERT_TRUE(test::typeIntoSheet(w->OptionSheet(), QStringLiteral("Carpeta"), m_files.path()));
    shot("recibir_encargos_tpv");
    const QStringList listed = nextAndFinish(w);
    // Joining with || yields null if any column is null, so an unset field cannot pass for a
    // matching row.
    const QStringList orders = rows(QStringLiteral("SELECT Numero || '|' || TipoDoc || '|' || VenCliente || '|' ||"
                                                   " SuReferencia || '|' || Periodicidad FROM DocumentosVentasCab"));
    ASSERT_EQ(orders.size(), 1) << orders.join(u'\n').toStdString();
    // The program assigns the order number, so it is split off and reused against the generated
    // list, while the remaining fields are compared with fixed text.
    const QString numero = orders.at(0).section(u'|', 0, 0);
    EXPECT_EQ(orders.at(0).section(u'|', 1), QStringLiteral("2|700|TPV T07|Especial"));
    // Ticket 11 ends up in LibreEntero1 and the comment in Memo. The float8 cast drops trailing
    // decimals, so the quantity reads 2.
    EXPECT_EQ(rows(QStringLiteral("SELECT Producto || '|' || Cantidad::float8 || '|' || LibreEntero1 || '|' || Memo"
                                  " FROM DocumentosVentasLin")),
        QStringList {QStringLiteral("PAN|2|11|sin sal")});
    EXPECT_EQ(listed, (QStringList {QStringLiteral("Documentos Generados"), QStringLiteral("Pedido|") + numero}));
    // A received file leaves the root and is found in Ok under the same name.
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_EQ(entries(QStringLiteral("Ok")), QStringList {QStringLiteral("20260301_1000_1_7_EncarrecsEspe.txt")});
}

TEST_F(PosImportsWalkTest, HandheldSaleBecomesADeliveryNote)
{
    writeFile(QStringLiteral("CA0310.txt"),
        {QStringLiteral("Numero\tCliente\tFecha\tComentario\tValorado\tEstado\tImporte\tCobrado\tPDA"),
            QStringLiteral("5\t700\t10/03/2026\truta\t1\t0\t0\t0\t3")});
    // Number 5 ties this line to the header file. The price has a decimal comma, 1,5, and must
    // come back as 1.5; 4 units make the amount of 6.
    writeFile(QStringLiteral("LA0310.txt"),
        {QStringLiteral("Numero\tLinea\tProducto\tDescripcion\tCant\tPrecio\tDto1\tDto2\tImp\tIVA"),
            QStringLiteral("5\t1\tPAN\tPan\t4\t1,5\t0\t0\t6\t21")});
    auto *w = fromMenu<TkvTP022>(QStringLiteral("TP022"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Recibir Albaranes de PDA'S"));
    ASSERT_TRUE(test::typeIntoSheet(w->OptionSheet(), QStringLiteral("Carpeta"), m_files.path()));
    // The series is picked by its visible text B, but the note stores it as 2.
    ASSERT_TRUE(test::pickInSheet(w->OptionSheet(), QStringLiteral("Série Ventas"), QStringLiteral("B")));
    shot("recibir_albaranes_pda");
    const QStringList listed = nextAndFinish(w);
    const QStringList notes = rows(QStringLiteral("SELECT Numero || '|' || Serie || '|' || VenCliente || '|' ||"
                                                  " SuReferencia FROM AlbaranesVentasCab"));
    ASSERT_EQ(notes.size(), 1) << notes.join(u'\n').toStdString();
    const QString numero = notes.at(0).section(u'|', 0, 0);
    // The reference joins the PDA, 3, and the handheld's own number, 5, into "TPV 3.5".
    EXPECT_EQ(notes.at(0).section(u'|', 1), QStringLiteral("2|700|TPV 3.5"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Producto || '|' || Cantidad::float8 || '|' || PrecioVenta::float8"
                                  " FROM AlbaranesVentasLin")),
        QStringList {QStringLiteral("PAN|4|1.5")});
    EXPECT_EQ(listed, (QStringList {QStringLiteral("Documentos Generados"), QStringLiteral("Albaran|") + numero}));
    EXPECT_EQ(
        entries(QStringLiteral("Ok")), (QStringList {QStringLiteral("CA0310.txt"), QStringLiteral("LA0310.txt")}));
}

TEST_F(PosImportsWalkTest, HandheldDeviceNoteIsReceived)
{
    // Fields are found by position, so both records start as zeros at full width, 55 and 18
    // fields, and only the tested ones are filled.
    QStringList header(55, QStringLiteral("0"));
    header[1] = QStringLiteral("A");
    header[4] = QStringLiteral("123");
    header[5] = QStringLiteral("10/03/2026");
    header[7] = QStringLiteral("700");
    // An empty last field makes the joined record end in a semicolon.
    header[54] = QString();
    QStringList line(18, QStringLiteral("0"));
    line[2] = QStringLiteral("PAN");
    line[3] = QStringLiteral("Pan");
    line[4] = QStringLiteral("3");
    line[5] = QStringLiteral("1.25");
    header[0] = line[0] = QStringLiteral("1");
    writeFile(QStringLiteral("001in/CABECERAS.CSV"), {header.join(u';')});
    writeFile(QStringLiteral("001in/Lineas.csv"), {line.join(u';')});
    // The handheld program of the folder, which here has nothing to unload.
    {
        // The inner scope flushes and closes the script before it is made executable and started.
        QFile program(m_files.filePath(QStringLiteral("vOduPC.exe")));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write("#!/bin/sh\nexit 0\n");
    }
    // A newly created file has no execute permission, and without it the import could not start
    // the script.
    QFile::setPermissions(
        m_files.filePath(QStringLiteral("vOduPC.exe")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    auto *w = fromMenu<TkvTP012>(QStringLiteral("TP012"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Recibir de vOdu"));
    ASSERT_TRUE(test::typeIntoSheet(w->OptionSheet(), QStringLiteral("Carpeta Origen Datos"), m_files.path()));
    shot("recibir_de_vodu");
    const QStringList listed = nextAndFinish(w);
    const QStringList notes = rows(QStringLiteral("SELECT Numero || '|' || Serie || '|' || VenCliente || '|' ||"
                                                  " OrigenNumDoc FROM AlbaranesVentasCab"));
    ASSERT_EQ(notes.size(), 1) << notes.join(u'\n').toStdString();
    const QString numero = notes.at(0).section(u'|', 0, 0);
    // Series A is stored as 1. The origin number joins device 001, as in the folder 001in, with
    // 123 padded to six digits.
    EXPECT_EQ(notes.at(0).section(u'|', 1), QStringLiteral("1|700|001-000123"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Producto || '|' || Cantidad::float8 || '|' || PrecioVenta::float8"
                                  " FROM AlbaranesVentasLin")),
        QStringList {QStringLiteral("PAN|3|1.25")});
    EXPECT_EQ(listed, (QStringList {QStringLiteral("Documentos Generados"), QStringLiteral("Albaran|") + numero}));
    // Here Ok lies inside the device's folder, not in the root.
    EXPECT_EQ(entries(QStringLiteral("001in/Ok")),
        (QStringList {QStringLiteral("CABECERAS.CSV"), QStringLiteral("Lineas.csv")}));
}

} // namespace
} // namespace talvo::endtoend
