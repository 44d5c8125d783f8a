// The customer list offscreen: run to a text file, it lists customers only,
// with or without default ship-to address and bank account, and a user
// limited to his salesman's customers lists only those.
#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include "customers/ui/CustomerWindows.h"
#include "framework/forms/queries/fwModulePageReport.h"
#include "framework/forms/store/fwQueryViews.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwExecut.h"
#include "reports/ui/ReportEngineProgressForm.h"
#include "reports/ui/fwModLRep.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/CustomerListBuilders.h"

namespace talvo {
namespace {

// The exported file is not handed to a desktop program.
class QuietDesktop final : public TfwDesktop {
public:
    bool OpenUrl(const QUrl &) override { return true; }
};

class CustomerListWindowTest : public test::AreaWindowTest<CustomerListWindowTest, customers::RegisterCustomerWindows> {
protected:
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("customers_list"));
        test::clearCustomersAndProjects(*s_db);
        const struct {
            int code;
            const char *name;
            const char *salesman;
        } customers[] = {{1, "Ferreteria Alonso", "V1"}, {2, "Pinturas Beltran", "V2"}, {-3, "Prospecto Castro", "V1"}};
        for (const auto &c : customers) {
            test::FxMasterCustomer customer;
            customer.code = c.code;
            customer.name = QLatin1String(c.name);
            customer.salesman = QLatin1String(c.salesman);
            test::writeCustomer(*s_db, customer);
        }
    }
    void SetUp() override
    {
        AreaWindowTest::SetUp();
        test::forgetStoredViews(*s_db);
        reports::InstallReportEngineWindows();
        m_previousDesktop = SetDesktop(&m_desktop);
    }
    void TearDown() override
    {
        SetDesktop(m_previousDesktop);
        AreaWindowTest::TearDown();
    }

    // The list run to a text file: the names of its customer lines.
    QStringList listedNames()
    {
        auto *f = static_cast<reports::TfwModuleLinesReport *>(CreateModule(QStringLiteral("TkvVE020")));
        f->Views()->DefaultsFile = QDir(m_dir.path()).filePath(QStringLiteral("none.xml"));
        f->ShowModule();
        test::settle();
        EXPECT_EQ(f->ModuleCaption(), QStringLiteral("Listado de Clientes"));
        const QString file = QDir(m_dir.path()).filePath(QStringLiteral("TkvVE020.txt"));
        QFile::remove(file);
        boxes.answer(TfwScriptedMessages::file(file));
        f->StartReport(2);
        test::settle();
        QStringList names;
        QFile text(file);
        EXPECT_TRUE(text.open(QIODevice::ReadOnly)) << "no file written";
        QStringDecoder decode("windows-1252");
        for (const QString &line : QString(decode(text.readAll())).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            // The customer lines start with the code; the title, the column
            // heads and the totals do not.
            const QStringList cells = line.split(u'\t');
            bool isCode = false;
            cells[0].toInt(&isCode);
            if (isCode && cells.size() > 1)
                names << cells[1];
        }
        f->Free();
        test::settle();
        return names;
    }

    QuietDesktop m_desktop;
    TfwDesktop *m_previousDesktop = nullptr;
};

TEST_F(CustomerListWindowTest, CustomersOnlyAndTheSalesmansOwn)
{
    const struct {
        const char *salesman;
        bool limited;
        QStringList names;
    } cases[] = {
        {"", false, {"Ferreteria Alonso", "Pinturas Beltran"}},
        {"V1", false, {"Ferreteria Alonso", "Pinturas Beltran"}},
        {"V1", true, {"Ferreteria Alonso"}},
        {"V2", true, {"Pinturas Beltran"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.salesman);
        UserSessionRights rights = State().UserRights();
        rights.crmUser = QLatin1String(c.salesman);
        rights.crmCustomers = c.limited;
        State().SetUserRights(rights);
        EXPECT_EQ(listedNames(), c.names);
    }
}

// The card opens the consent letter with the customer's code: the letter is
// filtered on that code only, never on a filter text passed as a key.
TEST_F(CustomerListWindowTest, ConsentLetterOfTheCardsCustomer)
{
    const struct {
        QVariant key;
        const char *preset; // Clientes.Codigo; none when empty
    } cases[] = {
        {2, "2"},
        {QStringLiteral(" -3 "), "-3"},
        {QStringLiteral("1..9"), ""},
        {QStringLiteral("*"), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key.toString().toStdString());
        auto *w = open<TfwModulePageReport>(QStringLiteral("TkvVE002RGPD"), c.key);
        EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Impresión Consentimiento RGPD"));
        QStringList presets;
        TfwFieldFilters *filters = w->GetPresetFilters();
        for (int i = 0; i < filters->Count(); ++i)
            presets << filters->GetItem(i)->TableName + u'.' + filters->GetItem(i)->FieldName + u'='
                    + filters->GetItem(i)->Expression;
        EXPECT_EQ(presets,
            *c.preset ? QStringList {QStringLiteral("Clientes.Codigo=") + QLatin1String(c.preset)} : QStringList());
        w->Free();
        test::settle();
    }
}

} // namespace
} // namespace talvo
