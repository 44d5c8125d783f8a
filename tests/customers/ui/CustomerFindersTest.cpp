// The customer and project finders offscreen: the simple search by code or
// text, the status option, prospects left out, the salesman restriction and
// the keys a finder opened to pick a value returns.
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "customers/ui/CustomerWindows.h"
#include "customers/ui/kvPY010.h"
#include "customers/ui/kvVE010.h"
#include "framework/data/fwProcess.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/CustomerListBuilders.h"
#include "tests/support/DeferredSteps.h"

namespace talvo {
namespace {

// The customers and projects are written once and shared by all the tests, which only search them.
// Options belong to a window, but the salesman restriction belongs to the session, so a test that
// sets it has to lift it again.
class CustomerFindersTest : public test::AreaWindowTest<CustomerFindersTest, customers::RegisterCustomerWindows> {
protected:
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("customers_finders"));
        // The tests compare whole lists, such as the six customers found by "*", so rows left by
        // others have to go first.
        test::clearCustomersAndProjects(*s_db);
        // The rows are chosen to collide. 123 is a code, the start of code 1230 and part of the
        // name of customer 5. The prospect, with its negative code, shares "Alonso", Madrid and
        // salesman V1 with customer 1, so a search that let prospects in would show it.
        const struct {
            int code;
            const char *name;
            const char *nif;
            const char *town;
            const char *salesman;
            int status;
        } customers[] = {
            {1, "Ferreteria Alonso", "B12345678", "Madrid", "V1", 0},
            {5, "Almacenes 123", "", "Soria", "V2", 0},
            {7, "Construcciones Siete", "", "Toledo", "V1", 0},
            {8, "Sociedad de Baja", "", "Lugo", "V2", 1},
            {123, "Ciento Veintitres", "", "Avila", "V2", 0},
            {1230, "Mil Doscientos", "", "Leon", "V2", 0},
            {-3, "Prospecto Alonso", "", "Madrid", "V1", 0},
        };
        for (const auto &c : customers) {
            test::FxMasterCustomer customer;
            customer.code = c.code;
            customer.name = QString::fromUtf8(c.name);
            customer.nif = QString::fromUtf8(c.nif);
            customer.town = QString::fromUtf8(c.town);
            customer.salesman = QString::fromUtf8(c.salesman);
            customer.status = c.status;
            test::writeCustomer(*s_db, customer);
        }
        // Customer 7 has PR1 and PR3, while PR4 belongs to customer 8 and merely says 7 in its
        // description. PR3 and PR5 are in state 2, the one that the search for active projects
        // leaves out; states 0 and 1 are both listed.
        const struct {
            const char *code;
            const char *description;
            int customer;
            int state;
        } projects[] = {
            {"PR1", "Reforma nave", 7, 1},
            {"PR2", "Obra puerto", 8, 0},
            {"PR3", "Ampliacion", 7, 2},
            {"PR4", "Casa de 7 alturas", 8, 1},
            {"PR5", "Terminada", 8, 2},
        };
        for (const auto &p : projects) {
            test::FxProject project;
            project.code = QLatin1String(p.code);
            project.description = QLatin1String(p.description);
            project.customer = p.customer;
            project.state = p.state;
            test::writeProject(*s_db, project);
        }
    }
    void SetUp() override
    {
        AreaWindowTest::SetUp();
        test::forgetStoredViews(*s_db);
    }

    // The codes the finder lists for the text, sorted.
    static QStringList found(TfwModuleFind *w, const QString &text)
    {
        // The text is put in the edit and Search() called directly, so no key press is involved.
        // Options and rights must be set before this call.
        w->SearchEdit()->setText(text);
        w->Search();
        QStringList out;
        dataset::DataSet *ds = w->Result();
        // A search that yields no data set counts as an empty list, so the cases do not tell it
        // from one that finds no rows.
        if (!ds)
            return out;
        for (ds->First(); !ds->Eof(); ds->Next())
            out << ds->FieldByName(QStringLiteral("Codigo"))->AsString();
        // The codes are sorted as text, so 1230 comes before 5 in the expected lists.
        out.sort();
        return out;
    }
    static void setStatus(TfwModuleFind *w, int status)
    {
        // The option keeps its value on the window between searches, which is why every case sets
        // it again.
        w->Options().FindField(QStringLiteral("Estatus"))->SetValue(status);
    }
    void restrictTo(const QString &salesman, bool limited)
    {
        // The rights are copied, changed in two fields and stored whole, so the other rights of
        // the session stay as they were.
        UserSessionRights rights = State().UserRights();
        rights.crmUser = salesman;
        rights.crmCustomers = limited;
        State().SetUserRights(rights);
    }
};

TEST_F(CustomerFindersTest, CustomerSearchByCodeTextStatusAndSalesman)
{
    // A number that is a code finds that customer alone, and a tax identifier counts from six
    // characters: "B1234" finds nothing, "B12345" finds customer 1. The restriction also holds for
    // a code typed exactly, so 123, a customer of V2, is not found for V1. Quotes and percent
    // signs are plain text to search for.
    const struct {
        const char *text;
        int status; // 0 "Solo Activos", 1 "Todos"
        const char *salesman; // limited to his customers when given
        QStringList codes;
    } cases[] = {
        {"123", 0, "", {"123"}}, // not 1230, nor "Almacenes 123"
        {"alonso", 0, "", {"1"}}, // never the prospect
        {"B1234", 0, "", {}}, // five characters: not the tax identifier
        {"B12345", 0, "", {"1"}},
        {"madrid", 0, "", {"1"}},
        {"ferreteria  alonso", 0, "", {"1"}},
        {"baja", 0, "", {}},
        {"baja", 1, "", {"8"}},
        {"*", 1, "", {"1", "123", "1230", "5", "7", "8"}},
        {"*", 1, "V1", {"1", "7"}},
        {"123", 0, "V1", {}},
        {"o'brien%", 0, "", {}},
        {"x'; DELETE FROM Clientes --", 0, "", {}},
    };
    auto *w = open<TkvVE010>(QStringLiteral("TkvVE010"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Buscar Clientes"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QString salesman = QString::fromUtf8(c.salesman);
        // An empty salesman lifts the limit that the previous case may have set.
        restrictTo(salesman, !salesman.isEmpty());
        setStatus(w, c.status);
        EXPECT_EQ(found(w, QString::fromUtf8(c.text)), c.codes);
    }
    restrictTo(QString(), false);
    setStatus(w, 1);
    // The restriction is lifted and the status set to all first, because either would lower the
    // count. Seven rows were written, and the prospect is the one not listed.
    EXPECT_EQ(found(w, QStringLiteral("*")).size(), 6) << "the typed statement deleted nothing";
    w->Free();
}

// Opened with a key, the finder lists that customer only, or those with a
// column's value (the duplicate tax identifier check), whatever its status.
TEST_F(CustomerFindersTest, KeyGivenByTheOpener)
{
    const auto column = [](const char *table, const char *field, const char *value) {
        return QVariant(QVariantMap {{QStringLiteral("Tabla"), QLatin1String(table)},
            {QStringLiteral("Campo"), QLatin1String(field)}, {QStringLiteral("Valor"), QString::fromUtf8(value)}});
    };
    // A key must be a whole number or a column of Clientes with a value to match. Text that merely
    // starts with a number, a quoted condition, a column name with an expression in it or another
    // table all give an empty list instead of a wider one.
    const struct {
        const char *name;
        QVariant key;
        QStringList codes;
    } cases[] = {
        {"code", 123, {"123"}},
        {"withdrawn code", QStringLiteral("8"), {"8"}},
        {"no number", QStringLiteral("8 OR 1=1"), {}},
        {"tax identifier", column("Clientes", "NIF", "B12345678"), {"1"}},
        {"quoted value", column("Clientes", "NIF", "B1' OR '1'='1"), {}},
        {"unknown column", column("Clientes", "NIF = NIF OR 1", "x"), {}},
        {"other table", column("Proveedores", "NIF", "B12345678"), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A window per case, since the key is taken on opening. The result is read without calling
        // Search(): the opening itself lists the rows.
        auto *w = open<TkvVE010>(QStringLiteral("TkvVE010"), c.key);
        QStringList codes;
        if (dataset::DataSet *ds = w->Result())
            for (ds->First(); !ds->Eof(); ds->Next())
                codes << ds->FieldByName(QStringLiteral("Codigo"))->AsString();
        EXPECT_EQ(codes, c.codes);
        w->Free();
        test::settle();
    }
}

TEST_F(CustomerFindersTest, ProjectSearchByTextOrCustomerCode)
{
    // "7" matches both as a customer code and as text: PR1 is of customer 7, and PR4 has the
    // figure in its description. PR3, also of customer 7, appears with status 1 only, being in
    // state 2. "pr" loses PR3 and PR5 for the same reason.
    const struct {
        const char *text;
        int status;
        QStringList codes;
    } cases[] = {
        {"7", 0, {"PR1", "PR4"}}, // customer 7's and the one that says 7
        {"7", 1, {"PR1", "PR3", "PR4"}},
        {"obra", 0, {"PR2"}},
        {"terminada", 0, {}},
        {"terminada", 1, {"PR5"}},
        {"pr", 0, {"PR1", "PR2", "PR4"}},
    };
    auto *w = open<TkvPY010>(QStringLiteral("TkvPY010"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Buscar Proyectos"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        setStatus(w, c.status);
        EXPECT_EQ(found(w, QString::fromUtf8(c.text)), c.codes);
    }
    w->Free();
}

// A finder opened to pick a value returns the current row's key ("PK") or
// the selected rows' keys ("MS").
TEST_F(CustomerFindersTest, PickingReturnsTheKeys)
{
    const struct {
        const char *className;
        const char *text;
        QStringList selected;
        const char *kind;
        const char *result;
    } cases[] = {
        {"TkvVE010", "*", {"1", "7"}, "MS", "7|1"}, // in the grid's order: by name
        {"TkvVE010", "siete", {}, "PK", "7"},
        {"TkvPY010", "obra", {}, "PK", "PR2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.className);
        // The window is created here and not with open(), because the link mode and the multiple
        // selection have to be set before it is shown.
        auto *w = static_cast<TfwModuleFind *>(CreateModule(QLatin1String(c.className)));
        w->Link()->SetMode(QStringLiteral("LOOKUP"));
        w->SetMultiSelect(true);
        QPointer<TfwModuleFind> guard(w);
        const QStringList selected = c.selected;
        const QString text = QLatin1String(c.text);
        const test::DeferredContext scope = test::NewDeferredContext();
        // ShowModuleModal() does not return until the window closes, so the user's part is queued
        // beforehand and runs inside the modal event loop. The context object cancels it if the
        // iteration ends first, and the guard covers a window already destroyed.
        QTimer::singleShot(0, scope.get(), [guard, selected, text] {
            if (!guard)
                return;
            found(guard, text);
            dataset::DataSet *ds = guard->Result();
            TfwBookmarkList *rows = guard->Grid()->SelectedRows();
            if (ds && rows)
                for (const QString &code : selected)
                    if (ds->Locate(QStringLiteral("Codigo"), code))
                        rows->setCurrentRowSelected(true);
            // Back to the first row after the selection moved the cursor. With nothing selected,
            // the key returned is that of this row, the "PK" cases; with rows selected, theirs are
            // returned whatever the current row.
            if (ds)
                ds->First();
            guard->AcceptRow();
            // If accepting did not close the window with mrOk, it is cancelled here. The modal
            // loop then ends and the check below fails, where otherwise the test would hang.
            if (guard && guard->Shown() && guard->ModalResult() != mrOk)
                guard->CloseWithResult(mrCancel);
        });
        EXPECT_EQ(w->ShowModuleModal(), mrOk);
        // The window must outlive its modal run, because the kind and the value are read from its
        // link afterwards.
        ASSERT_TRUE(guard);
        EXPECT_EQ(w->Link()->ResultKind(), QLatin1String(c.kind));
        EXPECT_EQ(w->Link()->ResultValue.toString(), QLatin1String(c.result));
        w->Free();
        test::settle();
    }
}

} // namespace
} // namespace talvo
