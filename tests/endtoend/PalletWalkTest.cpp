// The end of the production line walked from the menu of a new installation
// at 1280x800. "Producción" > "Fábrica" > "Paletización" opens the station,
// "Buscar..." of the program's bar brings the order confirmed for process
// and the window's "Palets" opens the pallets of its output line: a pallet
// is typed into the grid (its boxes and the end of its manufacture as a
// short hour) and saved, which numbers it with an SSCC and prints its label
// on the label printer.
// "Reimprimir Etiqueta Palet" then finds the pallet by the SSCC typed,
// corrects its boxes and prints the label again. The rows written and the
// printed labels are checked. The product with its box unit, the order and
// its output line are written by SQL on the test's connection, as no window
// of the first start makes them.
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "framework/forms/ui/fwDBGrids.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvEdicionOrdenesProduccion.h"
#include "manufacturing/ui/kvPR338.h"
#include "manufacturing/ui/kvPR511.h"
#include "manufacturing/ui/kvPR553.h"
#include "manufacturing/ui/kvPR553I.h"
#include "manufacturing/ui/kvPR554.h"
#include "shell/core/CompanyParameters.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/GridTyping.h"
#include "tests/endtoend/LabelPrinter.h"
#include "tests/framework/forms/ui/ModalAnswers.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

// The GS1 check digit over the digits before it: weights 3, 1, 3 ... from
// the rightmost one.
int gs1CheckDigit(const QString &digits)
{
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i)
        sum += digits.at(digits.size() - 1 - i).digitValue() * (i % 2 == 0 ? 3 : 1);
    return (10 - sum % 10) % 10;
}

class PalletWalkTest : public FreshProgramTest {
protected:
    // Product PT1 sold in boxes (CAJA) of 6 units, 40 boxes a pallet, with
    // the box's EAN; order OP200 of 240 confirmed for process, its output
    // line 100000 of batch L2026 expiring on 30-06-2027; the company's
    // manufacturer number 8410000.
    void writeOrder()
    {
        m_warehouse = value(QStringLiteral("SELECT MIN(Codigo) FROM Almacenes WHERE Empresa = 1"));
        ASSERT_FALSE(m_warehouse.isEmpty()) << "a new company has a warehouse";
        exec(QStringLiteral(
            "INSERT INTO Productos (Empresa, Codigo, Nombre, TipoProducto, UnidadMedidaBase, UnidadMedidaVenta,"
            " Estatus, Bloqueado, DimVariantes) VALUES (1, 'PT1', 'Galletas', 'PT', 'UD', 'CAJA', 0, 0, 0)"));
        exec(QStringLiteral("INSERT INTO ProductosUnidadesMed (Empresa, Producto, UnidadMedida, Cantidad,"
                            " CantPorEnvase, CantPorPalet, EAN) VALUES (1, 'PT1', 'UD', 1, 1, 0, NULL),"
                            " (1, 'PT1', 'CAJA', 6, 6, 40, '8412345678905')"));
        exec(QStringLiteral(
            "INSERT INTO OrdenesProduccionCab (Empresa, Numero, Tipo, Serie, Fecha, FechaFinalizacionPrevista,"
            " CodConjunto, DescripcionConjunto, AlmacenProduccion, Unidades, Cantidad, Estado, Bloqueada,"
            " TipoTareaMarcaje, Lote, FechaCreado, ValidadoFecha, ValidadoPor, ValidadoProcesoFecha,"
            " ValidadoProcesoPor) VALUES (1, 'OP200', 0, 1, CURRENT_DATE, CURRENT_DATE, 'PT1', 'Galletas', '%1',"
            " 240, 240, 1, 0, 'P', 'L2026', now(), now(), 1, now(), 1)")
                 .arg(m_warehouse));
        exec(QStringLiteral(
            "INSERT INTO OrdenesProduccionEnt (Empresa, Numero, Linea, Fecha, Almacen, Producto, Descripcion,"
            " UnidadMedida, CantPorUnidadMedida, CantidadNecesaria, UnidadesNecesarias, Cantidad, Unidades,"
            " CantidadRechazo, UnidadesRechazo, CantPorEnvase, Precio, Importe, PdteVerificar, NumeroSerie,"
            " FechaCaducidad) VALUES (1, 'OP200', 100000, CURRENT_DATE, '%1', 'PT1', 'Galletas', 'UD', 1, 240,"
            " 240, 240, 240, 0, 0, 1, 0, 0, 0, 'L2026', '2027-06-30')")
                 .arg(m_warehouse));
        SetCompanyParameter(m_db.get(), 1, QStringLiteral("NumeroEANFabricante"), QStringLiteral("8410000"));
    }

    // "Buscar..." of the program's bar: the station's finder comes with the
    // orders confirmed for process, and the first is double clicked.
    bool findOrder(TkvPR554 *w, const QString &numero)
    {
        bool picked = false;
        const test::DeferredContext finding = test::answerModals<TkvPR511D>({[&picked](TkvPR511D *find) {
            if (!test::waitUntil([find] { return find->ResultOpen() && find->ResultRowCount() > 0; }))
                return;
            picked = doubleClickRow(find->Grid(), 0);
        }});
        if (!test::clickTool(m_form, "actFind") || !test::waitUntil([&picked] { return picked; }))
            return false;
        return test::waitUntil([w, numero] { return w->Controller()->Cab->Numero->AsString() == numero; });
    }

    // The label window that comes up next: "Imprimir" clicked and
    // "Impresora" picked from the menu it drops. Counted in `m_labels` once
    // it has closed itself.
    test::DeferredContext printNextLabel()
    {
        return test::answerModals<manufacturing::TkvPR553I>({[this](manufacturing::TkvPR553I *label) {
            m_labelCaption = label->ModuleCaption();
            const QPointer<manufacturing::TkvPR553I> open(label);
            const qsizetype boxes = m_messages.messages.size();
            EXPECT_TRUE(
                test::clickButtonMenuItem(label->PrintButton(), label->OutputMenu(), QStringLiteral("Impresora")))
                << "Imprimir > Impresora cannot be clicked";
            // The window closes itself once the label is printed; a box
            // instead says why not.
            test::waitUntil(
                [this, open, boxes] { return !open || !open->Shown() || m_messages.messages.size() > boxes; });
            if (open && open->Shown()) {
                QStringList texts;
                for (const TfwMessageRequest &box : m_messages.messages.mid(boxes))
                    texts << box.text;
                ADD_FAILURE() << "the label was not printed: " << texts.join(u'\n').toStdString();
                open->CloseModule();
            }
            ++m_labels;
        }});
    }

    // The pallet's SSCC shown and printed: groups of 1, 4, 4, 4, 4 and 1.
    static QString spaced(const QString &sscc)
    {
        return QStringList {
            sscc.mid(0, 1), sscc.mid(1, 4), sscc.mid(5, 4), sscc.mid(9, 4), sscc.mid(13, 4), sscc.mid(17, 1)}
            .join(u' ');
    }

    // The printer has had `jobs` jobs, the last the pallet's label: two
    // copies with its code, its boxes and the batch.
    static void expectLabels(const WalkLabelPrinter &printer, int jobs, const QString &sscc, int boxes)
    {
        const QList<WalkLabelPrinter::Job> printed = printer.Jobs();
        ASSERT_EQ(printed.size(), jobs);
        const WalkLabelPrinter::Job &job = printed.last();
        EXPECT_EQ(job.printer, WalkLabelPrinter::kName);
        ASSERT_EQ(job.pages.size(), 2) << job.pages.join(u'\n').toStdString();
        for (const QString &page : job.pages)
            for (const QString &text : QStringList {QStringLiteral("SSCC: ") + spaced(sscc),
                     QStringLiteral("Cajas: %1").arg(boxes), QStringLiteral("Lote: L2026")})
                EXPECT_TRUE(page.contains(text)) << text.toStdString() << " not in " << page.toStdString();
    }

    QString m_warehouse;
    int m_labels = 0;
    QString m_labelCaption;
};

TEST_F(PalletWalkTest, APalletTypedAtTheStationIsNumberedPrintedAndReprintedBySSCC)
{
    writeOrder();
    if (HasFatalFailure())
        return;
    // Installed once the program has started, which installs its own.
    WalkLabelPrinter printer;
    auto *w = fromMenu<TkvPR554>(QStringLiteral("PR554"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Paletización"));
    noErrors("abrir");
    ASSERT_TRUE(findOrder(w, QStringLiteral("OP200"))) << "el buscador no trae la orden";
    noErrors("buscar");

    // The end of the manufacture an hour ago, typed as "hhmm"; before one
    // in the morning that hour is yesterday's.
    const QDateTime now = QDateTime::currentDateTime();
    const QTime endTime(now.time().addSecs(-3600).hour(), now.time().minute());
    const QDate endDay = endTime > now.time() ? now.date().addDays(-1) : now.date();
    const QString typedEnd = endTime.toString(QStringLiteral("HHmm"));

    const QString counter = QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = 1 AND Codigo = 28");
    const QString serialBefore = value(counter);
    QString palletsCaption;
    bool typed = false;
    const test::DeferredContext label = printNextLabel();
    const test::DeferredContext pallets = test::answerModals<manufacturing::TkvPR553>(
        {[&palletsCaption, &typed, typedEnd, this](manufacturing::TkvPR553 *p) {
            palletsCaption = p->ModuleCaption();
            TfwDBGrid *grid = p->Grid();
            // Down on the empty grid starts a pallet; its boxes and the end
            // of its manufacture typed, then "Guardar".
            if (!grid || !test::clickOnScreen(grid->viewport(), QPoint(20, 10))) {
                ADD_FAILURE() << "la rejilla de palets no se puede pulsar";
                p->CloseModule();
                return;
            }
            pressInGrid(grid, Qt::Key_Down);
            EXPECT_EQ(typeIntoCell(grid, 0, "CantPorPalet", QStringLiteral("36")), QString());
            pressInGrid(grid, Qt::Key_Return);
            EXPECT_EQ(typeIntoCell(grid, 0, "FechaFinFabricacion", typedEnd), QString());
            pressInGrid(grid, Qt::Key_Return);
            shot("palet_tecleado");
            typed = test::clickTool(m_form, "actDataSetPost");
            // The new pallet's label comes once the save is over.
            test::waitUntil([this] { return m_labels > 0; });
            shot("palet_guardado");
            p->CloseModule();
        }});
    ASSERT_TRUE(test::clickWindowBarCommand(w, QStringLiteral("Palets"))) << "no hay botón Palets";
    noErrors("palets");
    EXPECT_EQ(palletsCaption, QStringLiteral("Palets"));
    EXPECT_TRUE(typed) << "Guardar cannot be clicked";
    EXPECT_EQ(m_labels, 1) << "the new pallet's label did not come";
    EXPECT_EQ(m_labelCaption, QStringLiteral("Imprimir Etiqueta Palet"));

    // The pallet: the box unit's EAN and units, the boxes typed, the end
    // typed and the start taken from it, the label printed.
    const QString stamp = QStringLiteral("YYYY-MM-DD HH24:MI");
    EXPECT_EQ(rows(QStringLiteral("SELECT NumeroOrden, UnidadMedidaVenta, EAN14, CantPorPalet,"
                                  " trim_scale(UnidadesPorUnidadMedida), to_char(FechaInicioFabricacion, '%1'),"
                                  " to_char(FechaFinFabricacion, '%1'), Estado FROM OrdenesProduccionPalets"
                                  " WHERE Empresa = 1 AND Numero = 'OP200' AND Linea = 100000")
                       .arg(stamp)),
        QStringList {QStringLiteral("1|CAJA|8412345678905|36|6|%1|%1|1")
                         .arg(QDateTime(endDay, endTime).toString(QStringLiteral("yyyy-MM-dd HH:mm")))});
    // Its SSCC: extension 0, the manufacturer number, the counter's serial
    // and the check digit.
    const QString sscc = value(QStringLiteral("SELECT SSCC FROM OrdenesProduccionPalets WHERE Empresa = 1"));
    const QString serial = value(counter);
    ASSERT_TRUE(QRegularExpression(QStringLiteral("^\\d{18}$")).match(sscc).hasMatch()) << sscc.toStdString();
    ASSERT_FALSE(serial.isEmpty()) << "the SSCC counter did not move";
    EXPECT_NE(serial, serialBefore) << "the SSCC counter did not move";
    EXPECT_EQ(sscc.left(17), QStringLiteral("08410000") + serial.rightJustified(9, u'0'));
    EXPECT_EQ(sscc.at(17).digitValue(), gs1CheckDigit(sscc.left(17))) << sscc.toStdString();

    // The label went to the label printer, its two copies with the pallet's
    // code, boxes and batch.
    expectLabels(printer, 1, sscc, 36);
    close(w);
    noErrors("cerrar");

    // "Reimprimir Etiqueta Palet": a code of no pallet is not found; the
    // pallet's code typed brings the question of its boxes, answered 30,
    // and its label again.
    auto *reprint = fromMenu<manufacturing::TkvPR338>(QStringLiteral("PR338"));
    ASSERT_NE(reprint, nullptr);
    EXPECT_EQ(reprint->ModuleCaption(), QStringLiteral("Reimprimir etiqueta Palet"));
    const QString unknown = QStringLiteral("184100000000001232");
    ASSERT_TRUE(test::typeIntoSheet(reprint->DataSheet(), QStringLiteral("Nº SSCC"), unknown));
    ASSERT_TRUE(test::clickButton(reprint->btnStart()));
    {
        QStringList texts;
        for (const TfwMessageRequest &box : newBoxes())
            texts << box.text;
        EXPECT_EQ(texts, QStringList {unknown + QStringLiteral(": No encontrado")});
    }
    EXPECT_EQ(m_labels, 1);

    const test::DeferredContext again = printNextLabel();
    m_messages.answer(TfwScriptedMessages::text(QStringLiteral("30")));
    ASSERT_TRUE(test::typeIntoSheet(reprint->DataSheet(), QStringLiteral("Nº SSCC"), sscc));
    shot("reimprimir_etiqueta");
    ASSERT_TRUE(test::clickButton(reprint->btnStart()));
    test::waitUntil([this] { return m_labels > 1; });
    noErrors("reimprimir");
    EXPECT_EQ(m_labels, 2) << "the reprint did not open the label";
    EXPECT_EQ(m_messages.pendingAnswers(), 0) << "the boxes were not asked";
    EXPECT_EQ(rows(QStringLiteral("SELECT CantPorPalet, Estado FROM OrdenesProduccionPalets WHERE Empresa = 1")),
        QStringList {QStringLiteral("30|1")});
    expectLabels(printer, 2, sscc, 30);
    close(reprint);
    noErrors("cerrar");
}

} // namespace
} // namespace talvo::endtoend
