// The work-order card walked from the menu of a new installation at
// 1280x800, as a user does: "Taller" > "Ordenes Trabajo" > "Entrar" opens
// "Orden de Trabajo" with its two line grids' places in the design; "OT" >
// "Nueva" starts an order whose type, customer and accounting groups are
// typed into the card's edits, and the program's save numbers it by
// counter 43 at that first save, header alone. "OT" > "Duplicar" with a new
// date typed into its dialog copies it into a new open order shown in its
// card. The order type and the customer are written by SQL on the test's
// connection, as no window of the first start makes them.
#include <QTest>

#include "framework/forms/ui/fwDesignClasses.h"
#include "framework/forms/ui/fwDesignForm.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/endtoend/WorkOrderWalk.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "workorders/dmOT.h"
#include "workorders/kvOT002Base.h"
#include "workorders/ui/kvOT002.h"
#include "workorders/ui/kvOT002D.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

using workorders::TkvOT002;
using workorders::TkvOT002D;

class WorkOrderCardWalkTest : public WorkOrderCardWalk { };

TEST_F(WorkOrderCardWalkTest, ANewOrderIsNumberedAtItsFirstSaveAndDuplicated)
{
    writeOrderMasters();
    auto *w = fromMenu<TkvOT002>(QStringLiteral("OT002"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Orden de Trabajo"));
    QStringList docked;
    for (const auto *panel : w->DesignForm()->DockPanels())
        docked << panel->Module;
    docked.sort();
    EXPECT_EQ(docked, (QStringList {"TkvOT002O", "TkvOT002P"})) << "the two grids' places in the default design";
    noErrors("abrir");
    shot("orden_trabajo");

    const QString menu = orderMenu(w);
    ASSERT_TRUE(test::clickWindowMenuItem(w, menu, QStringLiteral("Nueva")));
    workorders::TdcOTOrdenCab *header = w->Controller()->Header();
    ASSERT_EQ(header->DataSet()->State(), dataset::DataSetState::Insert);
    type(w, "TipoOT", QStringLiteral("GEN"));
    type(w, "VenCliente", QStringLiteral("430"));
    EXPECT_EQ(header->VenNombre->AsString(), QStringLiteral("Talleres Norte")) << "filled from the customer";
    if (header->GrupoContable->AsString().isEmpty())
        type(w, "GrupoContable", QStringLiteral("TALLER"));
    if (header->GrupoContableExpediente->AsString().isEmpty())
        type(w, "GrupoContableExpediente", QStringLiteral("TALLER"));
    type(w, "Descripcion", QStringLiteral("Cambio de aceite"));
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    noErrors("guardar");
    ASSERT_EQ(header->DataSet()->State(), dataset::DataSetState::Browse);
    const QString numero = header->Numero->AsString();
    ASSERT_FALSE(numero.isEmpty());
    EXPECT_EQ(
        value(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = 1 AND Codigo = 43 AND Serie = %1")
                  .arg(header->Serie->AsInteger())),
        numero)
        << "numbered by counter 43";
    EXPECT_EQ(rows(QStringLiteral("SELECT Clase, Numero, VenCliente, Descripcion, Estado FROM OTOrdenCab")),
        QStringList {QStringLiteral("2|%1|430|Cambio de aceite|0").arg(numero)});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM OTOrdenLin")), QStringLiteral("0")) << "header alone";

    // "Duplicar": a new date typed, "Aceptar"; the copy shows in its card.
    const QDate nueva = QDate::currentDate().addDays(7);
    QString caption;
    QString shownCopy;
    const test::DeferredContext dialog = test::answerModals<TkvOT002D>({[&caption, nueva, this](TkvOT002D *d) {
        caption = d->ModuleCaption();
        EXPECT_TRUE(test::typeIntoSheet(
            d->DataSheet(), QStringLiteral("Nueva Fecha"), nueva.toString(QStringLiteral("dd-MM-yyyy"))));
        shot("duplicar_ot");
        EXPECT_TRUE(test::clickButton(d->btnOk()));
    }});
    const test::DeferredContext copyCard = test::answerModals<TkvOT002>({[&shownCopy](TkvOT002 *o) {
        shownCopy = o->Controller()->Numero();
        o->CloseWithResult(mrOk);
    }});
    ASSERT_TRUE(test::clickWindowMenuItem(w, menu, QStringLiteral("Duplicar")));
    test::waitUntil([&shownCopy] { return !shownCopy.isEmpty(); });
    noErrors("duplicar");
    EXPECT_EQ(caption, QStringLiteral("Duplicar O.T."));
    const QString copia = value(QStringLiteral("SELECT Numero FROM OTOrdenCab WHERE Numero <> '%1'").arg(numero));
    ASSERT_FALSE(copia.isEmpty()) << "no se ha creado la copia";
    EXPECT_EQ(shownCopy, copia);
    EXPECT_EQ(rows(QStringLiteral("SELECT VenCliente, Descripcion, Estado, to_char(Fecha, 'YYYY-MM-DD') FROM OTOrdenCab"
                                  " WHERE Numero = '%1'")
                       .arg(copia)),
        QStringList {QStringLiteral("430|Cambio de aceite|0|%1").arg(nueva.toString(Qt::ISODate))});
    close(w);
    noErrors("cerrar");
}

} // namespace
} // namespace talvo::endtoend
