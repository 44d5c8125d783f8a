// The rental card windows offscreen at 1280x800 with scripted answers: the
// finders' literal search and status option, the meter types' samples, the
// holiday calendar's first row, the tariff and service cards' accounting
// group and message bar, the tariff prices' zero warning and minimum
// period, the product card's message bar, copy of the previous product and
// stock panel, and a movement grid's amounts.
#include <QAction>
#include <QLineEdit>

#include "framework/forms/core/fwMessages.h"
#include "framework/data/fwProcess.h"
#include "framework/forms/queries/fwFindForm.h"
#include "platform/dataset/core/DataSet.h"
#include "rental/ProductStockPanel.h"
#include "rental/RentalRules.h"
#include "rental/dmALquiler.h"
#include "rental/dmALquilerDocumentos.h"
#include "rental/ui/RentalArea.h"
#include "rental/ui/kvAL001.h"
#include "rental/ui/kvAL011.h"
#include "rental/ui/kvAL016.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/PersonnelBuilders.h"
#include "tests/support/RentalBuilders.h"
#include "tests/support/RentalBuilders.h"
#include "tests/support/RentalCardBuilders.h"

namespace talvo::rental {
namespace {

// One database is opened for the whole suite and shared through s_db, so a test sees rows of an
// earlier one unless SetUp clears them. RegisterArea is handed to the base as the area whose
// windows open by class name.
class RentalCardWindowsTest : public test::AreaWindowTest<RentalCardWindowsTest, RegisterArea> {
protected:
    using Base = test::AreaWindowTest<RentalCardWindowsTest, RegisterArea>;
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("rental_cards_ui")); }
    // T1 and S1 are written by more than one test, so the master tables must be cleared before
    // each one; a row left behind would also spoil the checks that read a whole table.
    void SetUp() override
    {
        Base::SetUp();
        test::clearRentalMasters(*s_db);
    }
    // The codes a finder's search for `typed` gives, in its order.
    static QStringList found(TfwModuleFind *find, const QString &typed)
    {
        // Setting the text is followed by an explicit Search, so a check does not depend on any
        // search made while typing.
        find->SearchEdit()->setText(typed);
        find->Search();
        QStringList codes;
        // No result set and an empty one both come back as an empty list, so the "nada" case
        // passes either way. The rows are not sorted here, which lets callers check the finder's
        // own order.
        dataset::DataSet *rows = find->Result();
        if (!rows)
            return codes;
        for (rows->First(); !rows->Eof(); rows->Next())
            codes << rows->FieldByName(QStringLiteral("Codigo"))->AsString();
        return codes;
    }
    // Gives an empty string when nothing was shown, so a comparison fails cleanly instead of
    // calling last() on an empty list.
    QString lastMessage() const { return boxes.messages.isEmpty() ? QString() : boxes.messages.last().text; }
};

// Each tariff carries one character or word that only it can match. A quote ends an SQL string,
// while % and [ can be wildcards in a LIKE pattern, so a finder that passed them on raw would fail
// or list the wrong rows.
TEST_F(RentalCardWindowsTest, FindersSearchTypedTextAsALiteral)
{
    test::writeRentalTariff(
        *s_db, {.code = QStringLiteral("T1"), .description = QStringLiteral("GRUA ELEVADORA 20M"), .prices = {}});
    test::writeRentalTariff(
        *s_db, {.code = QStringLiteral("T2"), .description = QStringLiteral("O'Brien 100% seguro"), .prices = {}});
    // The bracket stands in the code and not in the description, so finding this row by "08["
    // shows that the code is searched as well.
    test::writeRentalTariff(
        *s_db, {.code = QStringLiteral("08[A"), .description = QStringLiteral("Andamio"), .prices = {}});
    test::writeRentalTariff(
        *s_db, {.code = QStringLiteral("T4"), .description = QStringLiteral("Compresor"), .prices = {}});
    auto *tariffs = open<TkvAL002>(QStringLiteral("TkvAL002"));
    EXPECT_EQ(tariffs->ModuleCaption(), QStringLiteral("Buscar Tarifas Alquiler"));
    // "grua 20" must find "GRUA ELEVADORA 20M": case is ignored and the words are matched apart,
    // as ELEVADORA stands between them. "100%" must find T2 alone, and "nada" matches no row.
    const struct {
        const char *typed;
        QStringList codes;
    } cases[] = {
        {"grua 20", {"T1"}},
        {"'", {"T2"}},
        {"100%", {"T2"}},
        {"08[", {"08[A"}},
        {"compresor", {"T4"}},
        {"nada", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(found(tariffs, QLatin1String(c.typed)), c.codes) << c.typed;

    // Services: "Solo Activos" leaves the withdrawn one out, "Todos" lists it.
    test::writeRentalService(*s_db, QStringLiteral("S1"), QStringLiteral("Transporte grua"));
    // The last argument, 1, stores the service as withdrawn; S1 above is written without it and
    // counts as active.
    test::writeRentalService(*s_db, QStringLiteral("S2"), QStringLiteral("Transporte camion"), 1);
    auto *services = open<TkvAL022>(QStringLiteral("TkvAL022"));
    EXPECT_EQ(found(services, QStringLiteral("transporte")), QStringList {"S1"});
    services->Options().FindField(QStringLiteral("Estatus"))->SetValue(1);
    // The order matters here: S2 comes before S1, which agrees with the descriptions ("Transporte
    // camion" before "Transporte grua") and not with the codes.
    EXPECT_EQ(found(services, QStringLiteral("transporte")), (QStringList {"S2", "S1"}));
    // Both services contain "trans", but only S1 also contains "grua", so every typed word has to
    // match and a part of a word is enough.
    EXPECT_EQ(found(services, QStringLiteral("trans grua")), QStringList {"S1"});
}

TEST_F(RentalCardWindowsTest, MeterTypesOfferTheSamplesOnAnEmptyTable)
{
    // Declined: the table stays empty and the question comes back.
    boxes.answer(TfwScriptedMessages::result(mrNo));
    // The answer is scripted before the window opens because the question is asked while it opens.
    auto *first = open<TkvAL020>(QStringLiteral("TkvAL020"));
    EXPECT_EQ(lastMessage(),
        QString::fromUtf8("La tabla \"Tabla Contadores Medición\" esta vacia. ¿Desea cargarla"
                          " con datos de ejemplo?"));
    // The table is read straight from the database, so this proves that declining stored nothing,
    // whatever the window shows.
    EXPECT_TRUE(test::rentalRows(
        *s_db, QStringLiteral("ALContadores"), QStringLiteral("Codigo, Descripcion, Tipo"), QStringLiteral("Codigo"))
                    .isEmpty());
    // The first window is closed so that the next open meets the still empty table afresh and asks
    // again.
    first->close();
    boxes.answer(TfwScriptedMessages::result(mrYes));
    open<TkvAL020>(QStringLiteral("TkvAL020"));
    // The count covers the whole test: one question from the declined opening and one from the
    // accepted opening make 2. A third opening finds the five samples and must leave it at 2.
    EXPECT_EQ(boxes.messages.size(), 2);
    EXPECT_EQ(test::rentalRows(*s_db, QStringLiteral("ALContadores"), QStringLiteral("Codigo, Descripcion, Tipo"),
                  QStringLiteral("Codigo"))
                  .size(),
        5);
    // A table with rows asks nothing.
    open<TkvAL020>(QStringLiteral("TkvAL020"));
    EXPECT_EQ(boxes.messages.size(), 2);
}

TEST_F(RentalCardWindowsTest, HolidayCalendarStopsOnTodayOrTheLastRow)
{
    // Dates are taken relative to the current day because the calendar's first position depends on
    // it; fixed dates would give another row as time passes.
    const QDate today = QDate::currentDate();
    const auto iso = [](QDate d) { return d.toString(Qt::ISODate); };
    // Each holiday's description is its distance from today in days, so the expected text "0"
    // below names today's row, neither the first (-40) nor the last (9).
    for (int days : {-40, -1, 0, 9})
        test::writeHoliday(*s_db, {.date = iso(today.addDays(days)), .description = QString::number(days)});
    auto *w = open<TkvAL080>(QStringLiteral("TkvAL080"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Calendario Fiestas"));
    EXPECT_EQ(w->Table()->DataSet()->FieldByName(QStringLiteral("Descripcion"))->AsString(), QStringLiteral("0"));
    w->close();
    test::clearRentalMasters(*s_db);
    // With no holiday today or later the calendar stops on its last row. The later date is written
    // first, so "last" must come from date order and not from the order of writing.
    test::writeHoliday(*s_db, {.date = iso(today.addDays(-3)), .description = QStringLiteral("last")});
    test::writeHoliday(*s_db, {.date = iso(today.addDays(-30)), .description = QStringLiteral("first")});
    w = open<TkvAL080>(QStringLiteral("TkvAL080"));
    EXPECT_EQ(w->Table()->DataSet()->FieldByName(QStringLiteral("Descripcion"))->AsString(), QStringLiteral("last"));
}

TEST_F(RentalCardWindowsTest, TariffCardFillsTheGroupAndWarnsOfAZeroPrice)
{
    // The parameter is stored first and the settings reloaded after it, both before the card
    // opens, so that the card works with ALQ.
    SetCompanyParameter(SessionConnection, 1, QStringLiteral("GrupoContableProd"), QStringLiteral("ALQ"));
    ReloadCompanySettings(SessionConnection);
    test::writeRentalTariff(*s_db, {.code = QStringLiteral("T1"), .description = QStringLiteral("Grua"), .prices = {}});
    auto *card = open<TkvAL001>(QStringLiteral("TkvAL001"), QStringLiteral("T1"));
    TdcALTarifasCab *t = card->Tariffs();
    EXPECT_EQ(t->Codigo->AsString(), QStringLiteral("T1"));
    auto *docked = qobject_cast<TkvAL001L *>(card->FindDockModule(QStringLiteral("TkvAL001L")));
    ASSERT_NE(docked, nullptr);
    // The same pointer is expected, not an equal copy: the docked prices must follow the tariff
    // that the card is editing.
    EXPECT_EQ(docked->Tariffs(), t);
    // A withdrawn tariff says so.
    t->Edit();
    t->Estatus->setAsInteger(1);
    // The group is emptied on purpose, so the ALQ found in the stored row below can only have been
    // filled in during the save.
    t->GrupoContable->Clear();
    t->Post();
    EXPECT_EQ(card->GetMessageBarText().trimmed(), QStringLiteral("BAJA"));
    EXPECT_EQ(test::rentalRows(*s_db, QStringLiteral("ALTarifasCab"), QStringLiteral("Codigo, GrupoContable"),
                  QStringLiteral("Codigo")),
        QStringList {"T1|ALQ"});

    // Its prices: the minimum period follows the period; a price of 0 is
    // only warned of.
    auto *prices = open<TkvAL001L>(QStringLiteral("TkvAL001L"), QStringLiteral("T1"));
    TdcALTarifasLin *l = prices->Lines();
    l->Append();
    l->Periodo->setAsInteger(rpSemana);
    // Checked before Post: the minimum period is set as soon as the period changes, not at the
    // save.
    EXPECT_EQ(l->MinimoPeriodo->AsInteger(), rpSemana);
    l->Precio->setAsCurrency(Currency());
    l->Post();
    // The text is built from the field's own label, so a changed label does not break the check.
    // Post has not thrown, so the zero price was warned of and not refused.
    EXPECT_EQ(lastMessage(), l->Precio->DisplayLabel() + QStringLiteral(" es cero. "));
    // The test never sets the code; the new line takes T1 from the key the window was opened with.
    EXPECT_EQ(l->Codigo->AsString(), QStringLiteral("T1"));
}

TEST_F(RentalCardWindowsTest, ServiceCardFillsTheGroupAndShowsItsState)
{
    SetCompanyParameter(SessionConnection, 1, QStringLiteral("GrupoContableProd"), QStringLiteral("SRV"));
    ReloadCompanySettings(SessionConnection);
    auto *card = open<TkvAL021>(QStringLiteral("TkvAL021"));
    TdcALServicios *s = card->Services();
    // The group is proposed as soon as the row is appended. It is cleared again further down, so
    // the save has to supply it a second time.
    s->OpenAndAppend();
    EXPECT_EQ(s->GrupoContable->AsString(), QStringLiteral("SRV"));
    s->Codigo->setAsString(QStringLiteral("S1"));
    s->Descripcion->setAsString(QStringLiteral("Limpieza"));
    s->TipoIVA->setAsString(QStringLiteral("G"));
    s->GrupoContable->Clear();
    s->Estatus->setAsInteger(1);
    s->Bloqueado->setAsInteger(1);
    s->MensajeAviso->setAsString(QStringLiteral("Solo por la tarde"));
    s->Post();
    EXPECT_EQ(test::rentalRows(*s_db, QStringLiteral("ALServicios"), QStringLiteral("Codigo, GrupoContable"),
                  QStringLiteral("Codigo")),
        QStringList {"S1|SRV"});
    // The bar joins three fields in a fixed order: BAJA from Estatus, BLOQUEADO from Bloqueado,
    // then the text of MensajeAviso.
    EXPECT_EQ(card->GetMessageBarText().trimmed(), QStringLiteral("BAJA BLOQUEADO Solo por la tarde"));
    // Another code typed on the saved service that does not exist warns.
    s->Edit();
    // On a saved row a typed code acts as a lookup of another service and not as a renaming, so an
    // unknown one leaves S1 in place.
    s->Codigo->setAsString(QStringLiteral("NADA"));
    EXPECT_EQ(lastMessage(), QStringLiteral("Codigo Inexistente: NADA"));
    EXPECT_EQ(s->Codigo->AsString(), QStringLiteral("S1"));
}

TEST_F(RentalCardWindowsTest, ProductCardCopiesThePreviousProductAndShowsItsStock)
{
    test::writeRentalTariff(*s_db, {.code = QStringLiteral("T1"), .description = QStringLiteral("Grua"), .prices = {}});
    test::writeRentalProduct(*s_db,
        {.code = QStringLiteral("P1"), .description = QStringLiteral("Grua 20M"), .tariff = QStringLiteral("T1")});
    auto *card = open<TkvAL011>(QStringLiteral("TkvAL011"), QStringLiteral("P1"));
    TdcALProductos *p = card->Products();
    // The grids of the product, docked in its pages, work on the card's product.
    EXPECT_EQ(card->DockModules().size(), 8);
    auto *docked = qobject_cast<TkvAL011CO *>(card->FindDockModule(QStringLiteral("TkvAL011CO")));
    ASSERT_NE(docked, nullptr);
    EXPECT_EQ(docked->Products(), p);
    EXPECT_EQ(card->GetMessageBarText(), QString());
    // Copying is offered only while a new product is being inserted; it is disabled on the saved
    // P1 and enabled after Append.
    EXPECT_FALSE(card->CopyPreviousAction()->isEnabled());
    EXPECT_EQ(card->Tariff()->Codigo->AsString(), QStringLiteral("T1"));

    p->Append();
    EXPECT_TRUE(card->CopyPreviousAction()->isEnabled());
    // The proposed code is kept aside because the copy must leave it alone: description and tariff
    // come from P1, but a copied code would duplicate that product.
    const QString proposed = p->Codigo->AsString();
    card->CopyPrevious();
    EXPECT_EQ(p->Codigo->AsString(), proposed);
    EXPECT_EQ(p->Descripcion->AsString(), QStringLiteral("Grua 20M"));
    EXPECT_EQ(p->Tarifa->AsString(), QStringLiteral("T1"));
    // The copied product is dropped unsaved and the card returns to P1, which the stock checks
    // below rely on.
    p->Cancel();
    EXPECT_EQ(p->Codigo->AsString(), QStringLiteral("P1"));

    // Purchases of 3 at 2.5 make 7.5 in the purchases grid; the panel
    // follows when its warehouse changes.
    const QString central = CompanySettings(*p)->AlmacenCentral;
    auto *purchases = open<TkvAL011C>(QStringLiteral("TkvAL011C"), QStringLiteral("P1"));
    TdcALMovimientos *m = purchases->Movements();
    m->Append();
    EXPECT_EQ(m->Almacen->AsString(), central);
    if (central.isEmpty())
        m->Almacen->setAsString(QStringLiteral("ALM"));
    m->Fecha->setAsDateTime(QDateTime(QDate(2024, 6, 1), QTime()));
    m->PrecioNeto->setAsCurrency(Currency::parse(QStringLiteral("2.5")));
    m->Cantidad->setAsCurrency(Currency::fromInt(3));
    // The amount is worked out while the fields change, before Post: 3 x 2.5 = 7.5.
    EXPECT_EQ(m->Importe->AsCurrency(), Currency::parse(QStringLiteral("7.5")));
    m->Post();
    EXPECT_EQ(test::rentalRows(*s_db, QStringLiteral("ALMovimientos"),
                  QStringLiteral("Producto, Origen, Tipo, Cantidad, PrecioNeto, Importe"), QStringLiteral("Numero")),
        QStringList {"P1|0|0|3|2.5|7.5"});
    TDSStocks *panel = card->StockPanel();
    // Setting the warehouse makes the panel recalculate, so it is set after the purchase is
    // posted. The movement's own warehouse gives 3, and OTRO, which has no movements, gives 0.
    panel->Almacen->setAsString(m->Almacen->AsString());
    EXPECT_EQ(panel->Total->AsCurrency(), Currency::fromInt(3));
    EXPECT_EQ(panel->Disponible->AsCurrency(), Currency::fromInt(3));
    panel->Almacen->setAsString(QStringLiteral("OTRO"));
    EXPECT_EQ(panel->Total->AsCurrency(), Currency());

    // A revision: kind 2, no quantity, its price kept at 0 whatever it cost.
    auto *revisions = open<TkvAL011RE>(QStringLiteral("TkvAL011RE"), QStringLiteral("P1"));
    TdcALMovimientos *r = revisions->Movements();
    r->Append();
    EXPECT_EQ(r->Tipo->AsInteger(), rmRevision);
    EXPECT_TRUE(r->Cantidad->ReadOnly());
    // The same fallback as for the purchase: ALM is used only when no warehouse was proposed.
    if (r->Almacen->IsNull())
        r->Almacen->setAsString(QStringLiteral("ALM"));
    r->Fecha->setAsDateTime(QDateTime(QDate(2024, 6, 2), QTime()));
    // Only the amount is typed. With the quantity held at 0 the 50 stays as the amount and is not
    // turned into a price.
    r->Importe->setAsCurrency(Currency::fromInt(50));
    r->Post();
    // Rows are read in the order of Numero, so the purchase comes first and is seen to be
    // unchanged by the revision.
    EXPECT_EQ(test::rentalRows(*s_db, QStringLiteral("ALMovimientos"),
                  QStringLiteral("Producto, Origen, Tipo, Cantidad, PrecioNeto, Importe"), QStringLiteral("Numero")),
        (QStringList {"P1|0|0|3|2.5|7.5", "P1|6|2|0|0|50"}));
}

} // namespace
} // namespace talvo::rental
