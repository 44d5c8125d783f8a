// What the delivery-note card decides without a screen: the enabling of its
// commands by the note's state and links, and the partner export of its
// lines (the stops in their order, then the file as its golden copy).
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/DeliveryNoteCard.h"
#include "sales/dmAlbaranesVentas.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/sales/SalesControllerSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/TextFile.h"

namespace talvo::sales {
namespace {

// The command states are computed from plain values, so no note is stored here. The states are 0
// editing, 1 printed, 2 invoiced and 3 history; roll-back is off in history alone, and the series
// can change in 0 and 1 unless the note is still being inserted.
TEST(DeliveryNoteCommands, EnablingByStateAndLinks)
{
    const QStringList editingOnly {QStringLiteral("Importar de otro Albarán..."), QStringLiteral("Insertar"),
        QStringLiteral("Pegar desde Excel..."), QStringLiteral("Subir Línea"), QStringLiteral("Bajar Línea"),
        QStringLiteral("Importar de Lector...")};
    struct Case {
        int estado;
        bool inserting;
        bool rollBack;
        bool changeSeries;
    };
    for (const Case &c : {Case {0, false, true, true}, Case {0, true, true, false}, Case {1, false, true, true},
             Case {2, false, true, false}, Case {3, false, false, false}}) {
        SCOPED_TRACE(c.estado);
        const QMap<QString, bool> on = DeliveryNoteCommandStates({.Estado = c.estado, .Inserting = c.inserting});
        // QMap::value gives false for a caption it lacks, so the literals must match the command
        // captions letter for letter.
        EXPECT_EQ(on.value(QStringLiteral("Retroceder...")), c.rollBack);
        EXPECT_EQ(on.value(QStringLiteral("Cambiar la Serie...")), c.changeSeries);
        for (const QString &caption : editingOnly)
            EXPECT_EQ(on.value(caption), c.estado == 0) << caption.toStdString();
        EXPECT_TRUE(on.value(QStringLiteral("Componentes Conjunto")));
        for (const char *link :
            {"Ver Pedido Origen", "Ver Presupuesto Origen", "Ver Factura Destino", "Ver Pedido eCommerce"})
            EXPECT_FALSE(on.value(QString::fromUtf8(link))) << link;
    }

    // The quote number is a single blank and counts as empty, so its link stays off.
    const QMap<QString, bool> linked = DeliveryNoteCommandStates(
        {.NumPedido = QStringLiteral("P1"), .NumPresupuesto = QStringLiteral(" "), .NumFactura = QStringLiteral("F1")});
    EXPECT_TRUE(linked.value(QStringLiteral("Ver Pedido Origen")));
    EXPECT_FALSE(linked.value(QStringLiteral("Ver Presupuesto Origen")));
    EXPECT_TRUE(linked.value(QStringLiteral("Ver Factura Destino")));

    struct Web {
        TSalesWebLink link;
        bool id;
        bool on;
    };
    // One kind of web link needs the shop's identifier, another is on without it, and None stays
    // off even with one.
    for (const Web &w : {Web {TSalesWebLink::PrestaShop, false, false}, Web {TSalesWebLink::PrestaShop, true, true},
             Web {TSalesWebLink::Ylos, false, true}, Web {TSalesWebLink::None, true, false}})
        EXPECT_EQ(DeliveryNoteCommandStates({.WebLink = w.link, .HasECommerceId = w.id})
                      .value(QStringLiteral("Ver Pedido eCommerce")),
            w.on);
}

TEST(DeliveryNoteCommands, PartnerNamesComeFromOneName)
{
    // Caption, value name and default file name are all built from DeliveryNotePartnerName, so the
    // expectations follow a change of the name.
    EXPECT_EQ(PartnerExportCaption(), QStringLiteral("Expotar a ") + DeliveryNotePartnerName + QStringLiteral("..."));
    EXPECT_EQ(PartnerFileValueName(), QStringLiteral("Fichero") + DeliveryNotePartnerName);
    EXPECT_EQ(PartnerDefaultFileName(), DeliveryNotePartnerName + QStringLiteral(".txt"));
    EXPECT_EQ(PartnerExportQuestion(3), QStringLiteral("¿Confirma la exportación de 3 líneas?"));
}

// SetUp stores note A000007 with two product lines and a text line between them; exportLines()
// loads it into two data components, and stopText() turns a refused export into its message.
class DeliveryNotePartnerExportTest : public test::DataConnectionTest<DeliveryNotePartnerExportTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("sales_note_partner"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
    }

    void SetUp() override
    {
        test::DataConnectionTest<DeliveryNotePartnerExportTest>::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM AlbaranesVentasLin; DELETE FROM AlbaranesVentasCab"));
        test::FxSalesHeader h;
        h.numero = QStringLiteral("A000007");
        test::writeSalesDocument(*s_db, h, {LineOf(10000), LineOf(20000, QString()), LineOf(30000)});
        // LibreEntero1 means two things: on the header the customer code at the partner, on a line
        // one of the two values an exported line must have. LibreNumerico1 is the other;
        // LibreTexto1 decides whether a line is exported.
        s_db->exec(QStringLiteral(
            "UPDATE AlbaranesVentasCab SET LibreEntero1 = 4455;"
            "UPDATE AlbaranesVentasLin SET Descripcion = 'Tomate pera', Unidades = 2.5, LibreTexto1 = 'T-01',"
            " LibreNumerico1 = 3.25, LibreEntero1 = 7 WHERE Linea = 10000;"
            "UPDATE AlbaranesVentasLin SET Descripcion = 'Nota de texto' WHERE Linea = 20000;"
            "UPDATE AlbaranesVentasLin SET Descripcion = 'Pimiento', Unidades = 12, LibreTexto1 = 'P-02',"
            " LibreNumerico1 = 1, LibreEntero1 = 8 WHERE Linea = 30000"));
        m_cab.reset(
            TfwDataComponent::Create<TdcAlbaranesVentasCab>(nullptr, QString(), m_conn.get(), SessionContext()));
        m_lin.reset(
            TfwDataComponent::Create<TdcAlbaranesVentasLin>(nullptr, QString(), m_conn.get(), SessionContext()));
    }

    // The note and its lines as the card shows them, on line 20000.
    QStringList exportLines()
    {
        m_cab->SelectByPKInCompanyOrRaise(1, QStringLiteral("A000007"));
        // Selects company 1 and Numero equal to the note's number, ordered by Linea, which puts
        // 20000 between its neighbours.
        m_lin->SelectWhere(1, QStringList {QStringLiteral("Numero")}, 0, QStringLiteral("Linea"),
            QVariantList {QStringLiteral("A000007")}, QStringList {QStringLiteral("=")});
        // The export gets the same component the card shows; a current line that is neither first
        // nor last reveals whether it comes back to it.
        m_lin->DataSet()->Locate(QStringLiteral("Linea"), 20000, 0);
        return PartnerExportLines(*m_cab, *m_lin);
    }

    // An empty result means that the export found nothing to stop at. Exceptions other than EStop
    // pass through and fail the test.
    QString stopText()
    {
        try {
            exportLines();
        } catch (const EStop &e) {
            return e.message();
        }
        return QString();
    }

    std::unique_ptr<TdcAlbaranesVentasCab> m_cab;
    std::unique_ptr<TdcAlbaranesVentasLin> m_lin;
};

TEST_F(DeliveryNotePartnerExportTest, FileMatchesItsGoldenCopyAndKeepsTheCurrentLine)
{
    const QStringList lines = exportLines();
    EXPECT_EQ(m_lin->Linea->AsInteger(), 20000);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(PartnerDefaultFileName());
    // An older file is replaced.
    ASSERT_TRUE(
        WritePartnerExportFile(path, {QStringLiteral("viejo"), QStringLiteral("viejo"), QStringLiteral("viejo")}));
    ASSERT_TRUE(WritePartnerExportFile(path, lines));
    // TALVO_SOURCE_DIR must point to the source tree when the tests run, as the golden copy is
    // read from there.
    EXPECT_EQ(testsupport::readTextFile(path),
        testsupport::readTextFile(
            qEnvironmentVariable("TALVO_SOURCE_DIR") + QStringLiteral("/tests/sales/golden/Socio.txt")));
    // A folder that doesn't exist gives false and not an exception.
    EXPECT_FALSE(WritePartnerExportFile(dir.filePath(QStringLiteral("no/existe.txt")), lines));
}

TEST_F(DeliveryNotePartnerExportTest, StopsInTheirOrder)
{
    // A line missing both values names LibreNumerico1 first.
    s_db->exec(QStringLiteral("UPDATE AlbaranesVentasLin SET LibreNumerico1 = 0, LibreEntero1 = NULL"
                              " WHERE Linea = 30000"));
    EXPECT_EQ(stopText(), QStringLiteral("Línea: P001 (Pimiento) - Falta Valor en el campo Libre Numérico 1"));
    // Mending the first value brings out the second, still NULL from above. Both 0 and NULL count
    // as missing.
    s_db->exec(QStringLiteral("UPDATE AlbaranesVentasLin SET LibreNumerico1 = 1 WHERE Linea = 30000"));
    EXPECT_EQ(stopText(), QStringLiteral("Línea: P001 (Pimiento) - Falta Valor en el campo Libre Entero 1"));

    // Only text lines: nothing to export.
    s_db->exec(QStringLiteral("UPDATE AlbaranesVentasLin SET LibreTexto1 = ''"));
    EXPECT_EQ(stopText(),
        QStringLiteral("No hay ninguna línea a para Exportar a ") + DeliveryNotePartnerName + QStringLiteral(" "));

    // The header's partner code is checked before any line.
    s_db->exec(QStringLiteral("UPDATE AlbaranesVentasCab SET LibreEntero1 = 0"));
    // LibreTexto1 is still empty on the lines, so this message can win only if the header is
    // looked at first.
    EXPECT_EQ(stopText(),
        QStringLiteral("Albarán: A000007 - Falta el Codigo Cliente de ") + DeliveryNotePartnerName
            + QStringLiteral(" en el campo Libre Entero 1"));
}

} // namespace
} // namespace talvo::sales
