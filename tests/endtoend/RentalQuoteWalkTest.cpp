// A rental quote walked from the menu of a new installation at 1280x800:
// "Presupuestos" > "Entrar" opens the quote card, "Nuevo" starts a quote
// that the first save numbers from the rental quotes' counter (38), a line
// is typed into the docked lines, "Aceptar" fills the acceptance dialog at
// 08:05 and writes the contract with its line under the rental contracts'
// counter (40), the quote accepted with the contract's number, and the
// contract card opens on it. The listing opens from its entry.
#include "framework/forms/ui/fwGrids.h"
#include "platform/dataset/core/DataSet.h"
#include "rental/QuoteCard.h"
#include "rental/dmALquilerDocumentos.h"
#include "rental/ui/kvAL201.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/GridTyping.h"
#include "tests/framework/forms/ui/ModalAnswers.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

class RentalQuoteWalkTest : public FreshProgramTest { };

TEST_F(RentalQuoteWalkTest, TypesAQuoteAndAcceptsItIntoAContract)
{
    // A new installation holds the centre and the payment methods.
    exec(QStringLiteral("INSERT INTO Clientes (Empresa, Codigo, Nombre, FormaPago, TipoFra, Estatus)"
                        " VALUES (1, 5, 'Obras Norte', 'Contado', 0, 0)"));
    auto *card = fromMenu<rental::TkvAL201>(QStringLiteral("AL201"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->ModuleCaption(), QStringLiteral("Presupuesto Alquiler"));
    noErrors("abrir el presupuesto");
    ASSERT_TRUE(test::clickWindowMenuItem(card, QStringLiteral("Presupuesto"), QStringLiteral("Nuevo")));
    rental::TdcALPresupuestosCab *cab = card->Document()->Cab;
    ASSERT_EQ(cab->DataSet()->State(), dataset::DataSetState::Insert);
    type(card, "Centro", QStringLiteral("Central"));
    type(card, "VenCliente", QStringLiteral("5"));
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    const QString quote = value(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = 1 AND Codigo = 38"));
    ASSERT_FALSE(quote.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Serie, VenNombre, Estado FROM ALPresupuestosCab WHERE Empresa = 1")),
        QStringList {quote + QStringLiteral("|1|Obras Norte|0")});
    noErrors("guardar el presupuesto");

    auto *lines = card->findChild<rental::TkvAL201L *>();
    ASSERT_NE(lines, nullptr);
    TfwDBGrid *grid = lines->Grid();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(test::ensureActive(grid));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    QTest::keyClick(grid, Qt::Key_Down);
    test::settle();
    const int row = grid->currentIndex().row();
    for (const auto &[field, text] : {std::pair {"Descripcion", "Montaje de andamio"}, std::pair {"Cantidad", "2"}}) {
        const QString missing = typeIntoCell(grid, row, field, QString::fromLatin1(text));
        ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
        pressInGrid(grid, Qt::Key_Return);
    }
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    test::settle();
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, Descripcion, CAST(Cantidad AS numeric(19,2)) FROM ALPresupuestosLin"
                                  " WHERE Empresa = 1")),
        QStringList {QStringLiteral("10000|Montaje de andamio|2.00")});
    noErrors("línea tecleada");
    shot("presupuesto");

    const test::DeferredContext accepting = test::answerModals<rental::TkvAL201A>({[](rental::TkvAL201A *dialog) {
        test::typeIntoSheet(dialog->DataSheet(), QStringLiteral("Hora"), QStringLiteral("08:05"));
        test::typeIntoSheet(dialog->DataSheet(), QStringLiteral("Servido Por"), QStringLiteral("ANA"));
        test::clickButton(dialog->btnOk());
    }});
    ASSERT_TRUE(test::clickWindowMenuItem(card, QStringLiteral("Presupuesto"), QStringLiteral("Aceptar")));
    test::waitUntil(
        [this] { return value(QStringLiteral("SELECT count(*) FROM ALContratosLin WHERE Empresa = 1")) == "1"; });
    const QString contract
        = value(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = 1 AND Codigo = 40"));
    ASSERT_FALSE(contract.isEmpty()) << m_messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, NumeroPresupuesto, Hora, ServidoPor, VenNombre, Estado FROM"
                                  " ALContratosCab WHERE Empresa = 1")),
        QStringList {contract + QStringLiteral("|") + quote + QStringLiteral("|805|ANA|Obras Norte|0")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Linea, Descripcion FROM ALContratosLin WHERE Empresa = 1")),
        QStringList {contract + QStringLiteral("|10000|Montaje de andamio")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Estado, NumeroContrato FROM ALPresupuestosCab WHERE Empresa = 1")),
        QStringList {QStringLiteral("1|") + contract});
    EXPECT_TRUE(card->Document()->Accepted());
    shot("presupuesto_aceptado");
    // The contract card opens on the new contract.
    QStringList boxes;
    for (const TfwMessageRequest &box : newBoxes())
        boxes << box.text;
    auto *contractCard = shownWindow<TfwModuleForm>(QStringLiteral("TkvAL301"));
    ASSERT_NE(contractCard, nullptr) << boxes.join(u'|').toStdString();
    close(contractCard);
    close(card);

    auto *listing = fromMenu<TfwModuleForm>(QStringLiteral("AL205"));
    ASSERT_NE(listing, nullptr);
    EXPECT_EQ(listing->ModuleCaption(), QStringLiteral("Listado Presupuestos Alquiler"));
    noErrors("abrir el listado");
    close(listing);
}

} // namespace
} // namespace talvo::endtoend
