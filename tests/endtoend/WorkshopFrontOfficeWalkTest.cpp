// The workshop's front office walked from the menu of a new installation at
// 1280x800: every window of appointments, planning, quotes and files opens
// from its entry with its caption; an appointment typed into "Cita (OT)" and
// saved is numbered by counter 44, and "Crear OT..." with the dialog's
// "Aceptar" turns it into a work order shown in its card; a file typed into
// its card and saved without an ID takes counter 41's next number. The
// order type and the customer are written by SQL on the test's connection,
// as no window of the first start makes them.
#include <QTest>

#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "reports/ui/fwModLRep.h"
#include "tests/endtoend/WorkOrderWalk.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "workorders/dmOT.h"
#include "workorders/kvOT002Base.h"
#include "workorders/kvOT021.h"
#include "workorders/ui/kvOT002.h"
#include "workorders/ui/kvOT005.h"
#include "workorders/ui/kvOT005F.h"
#include "workorders/ui/kvOT008.h"
#include "workorders/ui/kvOT020.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

using workorders::TkvOT002;
using workorders::TkvOT005;
using workorders::TkvOT005F;
using workorders::TkvOT021;

// Adds one menu lookup to the work order walk. Each test below opens its window through fromMenu,
// types into it and then compares the stored rows, so a failure can come from the window or from
// what it saved.
class WorkshopFrontOfficeWalkTest : public WorkOrderCardWalk {
protected:
    // The menu of a card whose title is `caption`, however it is spelled.
    static QString menuOf(QWidget *w, const QString &caption)
    {
        // Only a visible button with a menu counts. The ampersand that marks a mnemonic is removed
        // for the comparison alone: a button reading "&Cita" matches "Cita", and "&Cita" is
        // returned, since the menu is later clicked by the button's own text.
        for (QToolButton *b : w->findChildren<QToolButton *>())
            if (b->menu() && b->isVisible() && QString(b->text()).remove(QLatin1Char('&')).trimmed() == caption)
                return b->text().trimmed();
        // Without a match the caption goes back unchanged. This helper reports no failure itself;
        // the callers assert the click that uses the title.
        return caption;
    }
};

TEST_F(WorkshopFrontOfficeWalkTest, EveryWindowOpensFromItsEntry)
{
    const struct {
        const char *code;
        const char *caption; // its start
    } entries[] = {
        {"OT005", "Cita (OT)"},
        {"OT007", "Listado Citas (OT)"},
        {"OT008", "Calendario Planificación Taller: "},
        {"OT015", "Presupuesto (OT)"},
        {"OT017", "Listado Presupuestos (OT)"},
        {"OT020", "Buscar "},
        {"OT021", ""},
        {"OT022", "Listado de "},
    };
    for (const auto &e : entries) {
        // Puts the entry's code into the message of any failure in this turn of the loop. A window
        // that does not open ends the whole test, so the entries after it are not tried.
        SCOPED_TRACE(e.code);
        auto *w = fromMenu<TfwModuleForm>(QString::fromLatin1(e.code));
        ASSERT_NE(w, nullptr);
        // Compares the start only, so a caption such as "Buscar " passes whatever word the window
        // adds after it.
        EXPECT_TRUE(w->ModuleCaption().startsWith(QString::fromUtf8(e.caption))) << w->ModuleCaption().toStdString();
        // "Duplicar" on quotes and not on appointments; "Crear OT..." on both.
        if (auto *card = qobject_cast<workorders::TkvOT002Base *>(w)) {
            // The document class, not the entry's code, chooses the menu and the expectation:
            // "Presupuesto/Duplicar" has to exist on a quote, while "Cita/Duplicar" has to be null
            // on an appointment.
            const bool quote = card->DocumentClass() == workorders::otcPresupuesto;
            const QString menu = quote ? QStringLiteral("Presupuesto/") : QStringLiteral("Cita/");
            EXPECT_EQ(card->Command(menu + QStringLiteral("Duplicar")) != nullptr, quote);
            EXPECT_NE(card->Command(menu + QStringLiteral("Crear OT...")), nullptr);
        }
        noErrors(e.code);
        close(w);
        // Asked again after the close, so that an error raised while closing is reported under
        // this entry.
        noErrors(e.code);
    }
}

TEST_F(WorkshopFrontOfficeWalkTest, AnAppointmentBecomesAWorkOrder)
{
    // Comes before the window opens, because the order type and customer typed below refer to rows
    // that must already exist.
    writeOrderMasters();
    auto *w = fromMenu<TkvOT005>(QStringLiteral("OT005"));
    ASSERT_NE(w, nullptr);
    const QString menu = menuOf(w, QStringLiteral("Cita"));
    ASSERT_TRUE(test::clickWindowMenuItem(w, menu, QStringLiteral("Nueva")));
    workorders::TdcOTOrdenCab *header = w->Controller()->Header();
    // Checked before typing, so that the values go into a new record and not into one the card was
    // showing.
    ASSERT_EQ(header->DataSet()->State(), dataset::DataSetState::Insert);
    type(w, "TipoOT", QStringLiteral("GEN"));
    type(w, "VenCliente", QStringLiteral("430"));
    // The two posting groups are typed only where the new record has none yet; a value already
    // filled in is kept as the program gave it.
    if (header->GrupoContable->AsString().isEmpty())
        type(w, "GrupoContable", QStringLiteral("TALLER"));
    if (header->GrupoContableExpediente->AsString().isEmpty())
        type(w, "GrupoContableExpediente", QStringLiteral("TALLER"));
    // Kept as a date because it is needed in two spellings: 30 March 2025 plus three days is typed
    // as 02/04/2025 and later expected from the database as 2025-04-02.
    const QDate planned = QDate::currentDate().addDays(3);
    type(w, "FechaPrevista", planned.toString(QStringLiteral("dd/MM/yyyy")));
    type(w, "Descripcion", QStringLiteral("Ruido al frenar"));
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    noErrors("guardar");
    const QString cita = header->Numero->AsString();
    ASSERT_FALSE(cita.isEmpty());
    // The counter is looked up by the document's own series as well as by code 44, and its last
    // used number has to be the one the save gave the appointment.
    EXPECT_EQ(
        value(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = 1 AND Codigo = 44 AND Serie = %1")
                  .arg(header->Serie->AsInteger())),
        cita)
        << "numbered by counter 44";
    shot("cita");

    QString caption;
    // The answer is set up before the click that opens the dialog, as the dialog is modal and has
    // to be handled while it is open. The caption is stored by reference and compared later, so
    // the variable is declared ahead of the handler.
    const test::DeferredContext dialog = test::answerModals<TkvOT005F>({[&caption, this](TkvOT005F *d) {
        caption = d->ModuleCaption();
        shot("crear_ot");
        EXPECT_TRUE(test::clickButton(d->btnOk()));
    }});
    ASSERT_TRUE(test::clickWindowMenuItem(w, menu, QStringLiteral("Crear OT...")));
    auto *order = shownWindow<TkvOT002>(QStringLiteral("TkvOT002"));
    ASSERT_NE(order, nullptr) << "the new work order is shown";
    noErrors("crear ot");
    EXPECT_EQ(caption, QStringLiteral("Crear OT"));
    const QString numero = order->Controller()->Numero();
    ASSERT_FALSE(numero.isEmpty());
    // The order is a second row, of Clase 2, with the appointment's customer, description and
    // planned date. Its OTPrevista holds the appointment's number, so for appointment 1 the sixth
    // value is 1.
    EXPECT_EQ(rows(QStringLiteral("SELECT Clase, VenCliente, Descripcion, Estado, Entregado, OTPrevista,"
                                  " to_char(FechaPrevista, 'YYYY-MM-DD') FROM OTOrdenCab WHERE Clase = 2")),
        QStringList {QStringLiteral("2|430|Ruido al frenar|0|1|%1|%2").arg(cita, planned.toString(Qt::ISODate))});
    // The link in the other direction: the appointment, Clase 0, moves to Estado 1 and its
    // OTDestino names the new order.
    EXPECT_EQ(rows(QStringLiteral("SELECT Estado, OTDestino FROM OTOrdenCab WHERE Clase = 0")),
        QStringList {QStringLiteral("1|%1").arg(numero)});
    // Asked of the appointment's card, which stayed open meanwhile, so the card has to have
    // followed the change of state too.
    EXPECT_FALSE(w->Command(QStringLiteral("Cita/Crear OT..."))->isEnabled()) << "a processed appointment";
    close(order);
    close(w);
    noErrors("cerrar");
}

TEST_F(WorkshopFrontOfficeWalkTest, ANewFileTakesCounter41sNumber)
{
    // Read before the save, as the expected ID is derived from it. With no row for the counter MAX
    // gives NULL and COALESCE turns it into 0, so the first file is expected to get 1; after a
    // last used 7 it would be 8.
    const QString before = value(
        QStringLiteral("SELECT COALESCE(MAX(UltimoUsado), '0') FROM Contadores WHERE Empresa = 1 AND Codigo = 41"));
    auto *w = fromMenu<TkvOT021>(QStringLiteral("OT021"));
    ASSERT_NE(w, nullptr);
    const QString menu = menuOf(w, QStringLiteral("Acciones"));
    // The menu entry agrees in gender with the word the installation uses for a file, so the item
    // to click depends on FileWord.
    ASSERT_TRUE(test::clickWindowMenuItem(w, menu,
        w->Controller()->FileWord() == QStringLiteral("Vehículo") ? QStringLiteral("Nuevo") : QStringLiteral("Nueva")));
    ASSERT_EQ(w->Controller()->File()->DataSet()->State(), dataset::DataSetState::Insert);
    type(w, "Descripcion", QStringLiteral("Carretilla elevadora"));
    type(w, "Tipo", QStringLiteral("TUR"));
    if (w->Controller()->File()->GrupoContable->AsString().isEmpty())
        type(w, "GrupoContable", QStringLiteral("TALLER"));
    shot("expediente");
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    noErrors("guardar");
    const QString id = value(QStringLiteral("SELECT ID FROM OTExpedientes WHERE Descripcion = 'Carretilla elevadora'"));
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(id, QString::number(before.toLongLong() + 1)) << "counter 41's next number";
    // The counter has to have moved along with the file; otherwise the next file would be offered
    // the same number.
    EXPECT_EQ(value(QStringLiteral("SELECT MAX(UltimoUsado) FROM Contadores WHERE Empresa = 1 AND Codigo = 41")), id);
    close(w);
    noErrors("cerrar");
}

} // namespace
} // namespace talvo::endtoend
