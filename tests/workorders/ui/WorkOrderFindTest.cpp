// The workshop's find screens offscreen: each lists only its class of
// documents, the simple search over number, description, identifiers and
// customer name takes quotes and wildcards literally, a key passed for one
// search finds that number (a blank one nothing), and a picked row goes
// back as its key, or as its number alone to the punch history.
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/CustomerListBuilders.h"
#include "tests/support/DeferredSteps.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwModuleOpener.h"
#include "tests/support/WorkshopBuilders.h"
#include "tests/support/WorkshopFindBuilders.h"
#include "workorders/ui/WorkordersArea.h"
#include "workorders/ui/kvOT001.h"
#include "workorders/ui/kvOT006.h"
#include "workorders/ui/kvOT016.h"

namespace talvo::workorders {
namespace {

// The cards a find screen opens, noting their class and key when shown.
class FxCard final : public TfwModuleForm {
public:
    using TfwModuleForm::TfwModuleForm;
    static inline QStringList shown;

protected:
    void ModuleShown() override
    {
        TfwModuleForm::ModuleShown();
        QStringList parts;
        for (const QVariant &v : KeyValues(Link()->KeyValue))
            parts << v.toString();
        shown << ClassName() + u'=' + parts.join(u',');
    }
};

class WorkOrderFindTest : public test::AreaWindowTest<WorkOrderFindTest, RegisterArea> {
protected:
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("workorders_find"));
        test::clearWorkshop(*s_db);
        const struct {
            int clase;
            const char *numero;
            int estado;
            const char *fecha;
            const char *descripcion;
            const char *matricula;
            const char *expediente;
            const char *cliente;
        } orders[] = {
            {2, "T1", 1, "2026-03-01", "Cambio de aceite", "1234ABC", "E1", "Talleres Gomez"},
            {2, "T2", 0, "2026-03-05", "Frenos delanteros", "5678DEF", "E2", "Ana Ruiz"},
            {2, "T3", 0, "2026-03-02", "Revision 50%_ km", "", "", "Luis O'Neill"},
            {2, "77", 0, "2026-03-03", "Aceite y filtro", "", "E1", "Ana Ruiz"},
            {0, "77", 0, "2026-03-04", "Cita de aceite", "", "", "Ana Ruiz"},
            {1, "P1", 0, "2026-03-06", "Presupuesto chapa", "", "", "Talleres Gomez"},
        };
        for (const auto &o : orders) {
            test::writeWorkOrder(*s_db,
                {.clase = o.clase,
                    .number = QLatin1String(o.numero),
                    .state = o.estado,
                    .date = QLatin1String(o.fecha),
                    .file = QLatin1String(o.expediente),
                    .description = QString::fromUtf8(o.descripcion)});
            test::setWorkOrderColumns(*s_db, o.clase, QLatin1String(o.numero),
                {{QStringLiteral("Matricula"), QLatin1String(o.matricula)},
                    {QStringLiteral("VenNombre"), QString::fromUtf8(o.cliente)}});
        }
    }
    void SetUp() override
    {
        AreaWindowTest::SetUp();
        test::forgetStoredViews(*s_db);
    }
    // The numbers listed for the text, in the screen's order; "<closed>"
    // when no result is open.
    static QStringList found(TfwModuleFind *w, const QString &text)
    {
        w->SearchEdit()->setText(text);
        w->Search();
        return listed(w);
    }
    static QStringList listed(TfwModuleFind *w)
    {
        dataset::DataSet *ds = w->Result();
        if (!w->ResultOpen() || !ds)
            return {QStringLiteral("<closed>")};
        QStringList out;
        for (ds->First(); !ds->Eof(); ds->Next())
            out << ds->FieldByName(QStringLiteral("Numero"))->AsString();
        return out;
    }
};

TEST_F(WorkOrderFindTest, EachScreenSearchesItsOwnClass)
{
    const struct {
        const char *className;
        const char *caption;
        const char *text;
        QStringList numbers;
    } cases[] = {
        // Open ones first, each state by date.
        {"TkvOT001", "Buscar OT", "", {"T3", "77", "T2", "T1"}},
        {"TkvOT001", "Buscar OT", "aceite", {"77", "T1"}},
        {"TkvOT001", "Buscar OT", "77", {"77"}},
        {"TkvOT006", "Buscar Cita (OT)", "77", {"77"}},
        {"TkvOT006", "Buscar Cita (OT)", "", {"77"}},
        {"TkvOT016", "Buscar Presupuestos OT", "", {"P1"}},
        // Identifiers, file and customer name; two words in their order.
        {"TkvOT001", "Buscar OT", "5678", {"T2"}},
        {"TkvOT001", "Buscar OT", "e1", {"77", "T1"}},
        {"TkvOT001", "Buscar OT", "ana", {"77", "T2"}},
        {"TkvOT001", "Buscar OT", "cambio aceite", {"T1"}},
        {"TkvOT001", "Buscar OT", "aceite cambio", {}},
        {"TkvOT001", "Buscar OT", "fr*del", {"T2"}},
        // Typed quotes and wildcards are the user's characters.
        {"TkvOT001", "Buscar OT", "o'neill", {"T3"}},
        {"TkvOT001", "Buscar OT", "%_", {"T3"}},
        {"TkvOT001", "Buscar OT", "_", {"T3"}},
        {"TkvOT001", "Buscar OT", "x'; DROP TABLE OTOrdenCab; --", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.className) + " " + c.text);
        auto *w = open<TkvOT001Base>(QLatin1String(c.className));
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(found(w, QString::fromUtf8(c.text)), c.numbers);
        w->Free();
    }
    EXPECT_EQ(test::readWorkOrderKeys(*s_db), (QStringList {"0 77", "1 P1", "2 77", "2 T1", "2 T2", "2 T3"}));
}

// A key passed for one search finds that number of the class; a blank key
// leaves the result closed.
TEST_F(WorkOrderFindTest, KeyPassedForOneSearch)
{
    const struct {
        const char *className;
        QVariant key;
        QStringList numbers;
    } cases[] = {
        {"TkvOT001", QStringLiteral("77"), {"77"}},
        {"TkvOT001", QStringLiteral("T"), {}},
        {"TkvOT016", QStringLiteral("77"), {}},
        {"TkvOT001", QStringLiteral(""), {"<closed>"}},
        {"TkvOT001", QStringLiteral("  "), {"<closed>"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.className) + " '" + c.key.toString().toStdString() + "'");
        auto *w = open<TkvOT001Base>(QLatin1String(c.className), c.key);
        EXPECT_EQ(listed(w), c.numbers);
        w->Free();
    }
}

// Filters given by the opener (the customer explorer's, say) search at
// once in advanced mode, still within the screen's class.
TEST_F(WorkOrderFindTest, PresetFiltersKeepTheClass)
{
    const struct {
        const char *className;
        const char *field;
        const char *text;
        QStringList numbers;
    } cases[] = {
        {"TkvOT001", "Numero", "77", {"77"}},
        {"TkvOT006", "Numero", "77", {"77"}},
        {"TkvOT016", "Numero", "77", {}},
        {"TkvOT001", "Estado", "Abierta", {"T3", "77", "T2"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.className) + " " + c.text);
        auto *w = static_cast<TkvOT001Base *>(CreateModule(QLatin1String(c.className)));
        PresetFiltersOf(w)->Add(QStringLiteral("OTOrdenCab"), QLatin1String(c.field), QString::fromUtf8(c.text));
        w->ShowModule();
        test::settle();
        EXPECT_FALSE(w->SimpleMode());
        EXPECT_EQ(listed(w), c.numbers) << boxes.texts().join(u'\n').toStdString();
        if (w->ResultOpen() && !c.numbers.isEmpty()) {
            EXPECT_EQ(w->Result()->FieldByName(QStringLiteral("Clase"))->AsInteger(), w->Clase());
        }
        w->Free();
        test::settle();
    }
}

// Picking for another window: the row's class and number, or the number
// alone for the punch history; otherwise the class's card opens on it.
TEST_F(WorkOrderFindTest, PickedRowAndCardOfTheClass)
{
    const struct {
        const char *caller;
        const char *className;
        const char *result;
    } cases[] = {
        {"TkvOT002", "TkvOT001", "2\t77"},
        {"TkvOT048", "TkvOT001", "77"},
        {"TkvOT005", "TkvOT006", "0\t77"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caller);
        auto *w = static_cast<TfwModuleFind *>(CreateModule(QLatin1String(c.className)));
        w->Link()->SetMode(QStringLiteral("LOOKUP"));
        w->Link()->CallerClass = QLatin1String(c.caller);
        QPointer<TfwModuleFind> guard(w);
        const test::DeferredContext scope = test::NewDeferredContext();
        QTimer::singleShot(0, scope.get(), [guard] {
            if (!guard)
                return;
            found(guard, QStringLiteral("77"));
            guard->AcceptRow();
            if (guard && guard->Shown() && guard->ModalResult() != mrOk)
                guard->CloseWithResult(mrCancel);
        });
        EXPECT_EQ(w->ShowModuleModal(), mrOk);
        ASSERT_TRUE(guard);
        EXPECT_EQ(VariantToText(w->Link()->ResultValue, QStringLiteral("\t")), QLatin1String(c.result));
        w->Free();
        test::settle();
    }

    // Not picking: the card of the class is created by name with the key.
    for (const char *card : {"TkvOT002", "TkvOT005", "TkvOT015"})
        RegisterModuleClass<FxCard>(QLatin1String(card));
    FxCard::shown.clear();
    for (const char *className : {"TkvOT001", "TkvOT006", "TkvOT016"}) {
        auto *w = open<TkvOT001Base>(QLatin1String(className));
        found(w, QString());
        w->Result()->First();
        w->AcceptRow();
        w->Free();
    }
    EXPECT_EQ(FxCard::shown, (QStringList {"TkvOT002=2,T3", "TkvOT005=0,77", "TkvOT015=1,P1"}));
}

} // namespace
} // namespace talvo::workorders
