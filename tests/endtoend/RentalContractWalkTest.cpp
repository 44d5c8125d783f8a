// The rental contract card walked from the menu of a new installation at
// 1280x800, as a user does: "Alquiler" > "Contratos" > "Entrar" opens the
// card, "Nuevo" from its "Contrato" menu starts a contract, the centre and
// the customer typed fill it (the customer's name, the centre's
// warehouse), and saving it gives the first number of the contracts'
// counter (40). The row and the counter are checked in the database. A
// rental unit typed into the docked lines leaves its warehouse in the
// units' ledger. Then "Imprimir Contrato..." prints it to PDF with the
// shipped format and, the report having read it, "¿Confirma el Contrato?"
// answered Yes makes it current.
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>

#include "framework/forms/ui/fwGrids.h"
#include "platform/dataset/core/DataSet.h"
#include "reports/fwQueryPageReport.h"
#include "rental/ContractCard.h"
#include "rental/dmALquilerDocumentos.h"
#include "rental/ui/kvAL301.h"
#include "rental/ui/kvAL301I.h"
#include "rental/ui/kvAL301L.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/GridTyping.h"
#include "tests/endtoend/WalkSteps.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/PdfTools.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

class RentalContractWalkTest : public FreshProgramTest { };

TEST_F(RentalContractWalkTest, TypesPrintsAndConfirmsAContract)
{
    // A customer and a work centre with its warehouse, as their own windows
    // would leave them.
    const QString warehouse = value(QStringLiteral("SELECT min(Codigo) FROM Almacenes WHERE Empresa = 1"));
    ASSERT_FALSE(warehouse.isEmpty());
    exec(
        QStringLiteral("INSERT INTO Clientes (Empresa, Codigo, Nombre, FormaPago, Estatus, Bloqueado, FacturarA,"
                       " TipoNIF, TipoFra, TTelefono3, AplicarIPV, Actualizado) VALUES (1, 7, 'Obras Norte', 'CONTADO',"
                       " 0, 0, 7, 1, 0, 6, 0, LOCALTIMESTAMP(3))"));
    exec(QStringLiteral("INSERT INTO Centros (Empresa, Codigo, Descripcion, Almacen, Serie) VALUES (1, 'C1',"
                        " 'Centro', '%1', 1)")
             .arg(warehouse));
    // A rental unit with its daily tariff, two of it bought into the warehouse.
    exec(QStringLiteral("INSERT INTO ALTarifasCab (Empresa, Codigo, Descripcion, TipoIVA, Fianza, Estatus, FechaAlta)"
                        " SELECT 1, 'T1', 'Diaria', min(Nombre), 0, 0, now() FROM TiposIVA WHERE Empresa = 1"));
    exec(QStringLiteral("INSERT INTO ALTarifasLin (Empresa, Codigo, Periodo, Precio, Minimo, MinimoPeriodo, FechaAlta)"
                        " VALUES (1, 'T1', 0, 25, 1, 0, now())"));
    exec(QStringLiteral("INSERT INTO ALProductos (Empresa, Codigo, Descripcion, Estatus, Bloqueado, Tipo, Tarifa,"
                        " FechaAlta, Actualizado, Operador) VALUES (1, 'GRUA1', 'Grua telescopica', 0, 0, 0, 'T1',"
                        " now(), now(), 1)"));
    exec(QStringLiteral("INSERT INTO ALMovimientos (Empresa, Producto, Almacen, Fecha, Origen, Tipo, Cantidad,"
                        " PrecioNeto, FechaAlta) VALUES (1, 'GRUA1', '%1', TIMESTAMP '2020-01-02 10:00:00', 0, 0, 2, 0,"
                        " now())")
             .arg(warehouse));

    auto *card = fromMenu<rental::TkvAL301>(QStringLiteral("AL301"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->ModuleCaption().section(u' ', 0, 1), QStringLiteral("Contrato Alquiler"));
    noErrors("abrir el contrato");
    ASSERT_TRUE(test::clickWindowMenuItem(card, QStringLiteral("Contrato"), QStringLiteral("Nuevo")));
    rental::TdcALContratosCab *h = card->Controller()->Header();
    ASSERT_EQ(h->DataSet()->State(), dataset::DataSetState::Insert);
    EXPECT_EQ(h->Serie->AsInteger(), 1);
    type(card, "Centro", QStringLiteral("C1"));
    type(card, "VenCliente", QStringLiteral("7"));
    EXPECT_EQ(h->VenNombre->AsString(), QStringLiteral("Obras Norte"));
    EXPECT_EQ(h->Almacen->AsString(), warehouse);
    // What the confirmation asks for: the expected return and who takes
    // the goods away.
    type(card, "FechaPrevDevolucion", QStringLiteral("31/12/2030"));
    type(card, "EntregaNombre", QStringLiteral("Juan Perez"));
    type(card, "EntregaNIF", QStringLiteral("12345678Z"));
    type(card, "EntregaTelefono", QStringLiteral("600000000"));
    type(card, "ServidoPor", QStringLiteral("ANA"));
    if (h->GrupoContable->AsString().trimmed().isEmpty())
        type(card, "GrupoContable", QStringLiteral("ALQ"));
    shot("contrato");
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    noErrors("guardar el contrato");
    const QString numero
        = value(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = 1 AND Codigo = 40"));
    ASSERT_FALSE(numero.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Estado, VenCliente, Centro, Almacen FROM ALContratosCab"
                                  " WHERE Empresa = 1")),
        QStringList {numero + QStringLiteral("|0|7|C1|") + warehouse});
    EXPECT_EQ(card->Controller()->Numero(), numero);

    // One unit typed into the docked lines: the contract line and its exit.
    auto *lines = card->findChild<rental::TkvAL301L *>();
    ASSERT_NE(lines, nullptr);
    TfwDBGrid *grid = lines->Grid();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(test::ensureActive(grid));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    QTest::keyClick(grid, Qt::Key_Down);
    test::settle();
    const int row = grid->currentIndex().row();
    for (const auto &[field, text] : {std::pair {"Producto", "GRUA1"}, std::pair {"Cantidad", "1"}}) {
        const QString missing = typeIntoCell(grid, row, field, QString::fromLatin1(text));
        ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
        pressInGrid(grid, Qt::Key_Return);
    }
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    test::settle();
    noErrors("línea tecleada");
    EXPECT_EQ(rows(QStringLiteral("SELECT Producto, Almacen, CAST(Cantidad AS numeric(19,2)) FROM ALContratosLin"
                                  " WHERE Empresa = 1")),
        QStringList {QStringLiteral("GRUA1|") + warehouse + QStringLiteral("|1.00")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Documento, Almacen, Tipo, CAST(Cantidad AS numeric(19,2)) FROM ALMovimientos"
                                  " WHERE Empresa = 1 AND Origen = 2")),
        QStringList {numero + u'|' + warehouse + QStringLiteral("|1|1.00")});

    // Printed to PDF with the shipped format, then confirmed.
    QTemporaryDir pdfDir;
    ASSERT_TRUE(pdfDir.isValid());
    const test::DeferredContext printing = printContractToPdf(pdfDir.path());
    m_messages.answer(TfwScriptedMessages::result(mrYes)); // "¿Confirma el Contrato?"
    ASSERT_TRUE(test::clickWindowMenuItem(card, QStringLiteral("Imprimir"), QStringLiteral("Imprimir Contrato...")));
    test::settle();
    const QStringList pdfs = QDir(pdfDir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1) << m_messages.texts().join(u'\n').toStdString();
    const QString text = testsupport::pdfText(QDir(pdfDir.path()).filePath(pdfs.first()));
    EXPECT_TRUE(text.contains(numero)) << text.toStdString();
    EXPECT_TRUE(m_messages.texts().contains(rental::TpcContratoAlquiler::ConfirmarText))
        << m_messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT Estado FROM ALContratosCab WHERE Empresa = 1")), QStringLiteral("1"))
        << m_messages.texts().join(u'\n').toStdString();
    noErrors("imprimir y confirmar el contrato");
    close(card);
}

} // namespace
} // namespace talvo::endtoend
