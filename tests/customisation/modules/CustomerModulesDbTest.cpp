#include <gtest/gtest.h>

#include <QSqlQuery>

#include "customisation/modules/kvCustomerModules.h"
#include "customisation/modules/kvCustomerProcess.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/util/fwException.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/data/DataTestSupport.h"

using namespace talvo;

namespace {

class CustomerModulesDb : public test::DataConnectionTest<CustomerModulesDb> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("customermodules")); }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        SessionConnection = m_conn.get();
        s_db->exec(QStringLiteral("DELETE FROM _CustomerModules; DELETE FROM _ModulesUser"));
    }
    void TearDown() override
    {
        SessionConnection = nullptr;
        DataConnectionTest::TearDown();
    }
    void store(const QString &name, int type)
    {
        s_db->exec(QStringLiteral("INSERT INTO _CustomerModules (Name, Description, Type) VALUES ('%1', 'd', %2)")
                       .arg(name)
                       .arg(type));
    }
};

TEST_F(CustomerModulesDb, NewNamesFollowTheHighestOfEveryKind)
{
    for (const auto &[name, type] : {std::pair {"R0001", 0}, {"R0007", 0}, {"P0003", 1}, {"R12A9", 0}})
        store(QString::fromLatin1(name), type);
    EXPECT_EQ(NextCustomerModuleName(m_conn.get(), QStringLiteral("R")), QStringLiteral("R0008"));
    EXPECT_EQ(NextCustomerModuleName(m_conn.get(), QStringLiteral("P")), QStringLiteral("P0004"));
    EXPECT_EQ(NextCustomerModuleName(m_conn.get(), QStringLiteral("F")), QStringLiteral("F0001"));
    // A process named like a report still counts for reports.
    store(QStringLiteral("R0010"), 1);
    EXPECT_EQ(NextCustomerModuleName(m_conn.get(), QStringLiteral("R")), QStringLiteral("R0011"));
    // Past 9999 the name has five digits and is proposed again and again.
    store(QStringLiteral("R9999"), 0);
    EXPECT_EQ(NextCustomerModuleName(m_conn.get(), QStringLiteral("R")), QStringLiteral("R10000"));
    store(QStringLiteral("R10000"), 0);
    EXPECT_EQ(NextCustomerModuleName(m_conn.get(), QStringLiteral("R")), QStringLiteral("R10000"));
}

TEST_F(CustomerModulesDb, NewRowTakesKindAndNameAndPostStampsIt)
{
    store(QStringLiteral("P0003"), 1);
    CurrentUserId = 7;
    auto *modules = create<Tdc_CustomerModules>(QStringLiteral("_CustomerModules"));
    modules->DataSet()->setEvent(
        dataset::DataSetEvent::OnNewRecord, [modules](dataset::DataSet &) { InitNewModule(*modules, cmtProcess); });
    modules->OpenAndAppend();
    EXPECT_EQ(modules->Name->AsString(), QStringLiteral("P0004"));
    EXPECT_EQ(modules->Type->AsInteger(), 1);
    EXPECT_EQ(modules->AreaMenu->AsInteger(), 0);
    modules->Description->setAsString(QStringLiteral("Cierre"));
    modules->Post();
    ASSERT_TRUE(modules->SelectByPK(QStringLiteral("P0004")));
    EXPECT_FALSE(modules->Created->IsNull());
    EXPECT_EQ(modules->Created->AsDateTime(), modules->Modified->AsDateTime());
    EXPECT_EQ(modules->UserId->AsInteger(), 7);
    const QDateTime created = modules->Created->AsDateTime();
    modules->Edit();
    modules->Description->setAsString(QStringLiteral("Cierre mensual"));
    modules->Post();
    ASSERT_TRUE(modules->SelectByPK(QStringLiteral("P0004")));
    EXPECT_EQ(modules->Created->AsDateTime(), created);
}

TEST(CustomerModuleNames, OnlyIdentifiersAreNames)
{
    const struct {
        const char *name;
        bool valid;
    } cases[] = {{"R0001", true}, {"_R1", true}, {"Cierre_Mes", true}, {"", false}, {"1R", false},
        {"Cierre Mes", false}, {"Cierre-Mes", false}, {"Año", false}};
    for (const auto &c : cases)
        EXPECT_EQ(IsValidModuleName(QString::fromUtf8(c.name)), c.valid) << c.name;
}

TEST_F(CustomerModulesDb, AnInvalidNameRefusesThePostNamingTheFieldTwice)
{
    auto *modules = create<Tdc_CustomerModules>(QStringLiteral("_CustomerModules"));
    modules->DataSet()->setEvent(
        dataset::DataSetEvent::BeforePost, [modules](dataset::DataSet &) { CheckModuleName(*modules); });
    modules->OpenAndAppend();
    modules->Name->setAsString(QStringLiteral("Mi Informe"));
    modules->Description->setAsString(QStringLiteral("x"));
    try {
        modules->Post();
        FAIL() << "posted";
    } catch (const EfwDCError &e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("Nombre: El nombre debe estar compuesto de letras y/o números sin espacios ni simbolos"
                           " (Nombre: Mi Informe)"));
    }
    EXPECT_EQ(modules->State(), dataset::DataSetState::Insert);
    modules->Name->setAsString(QStringLiteral("Mi_Informe"));
    modules->Post();
    EXPECT_TRUE(modules->SelectByPK(QStringLiteral("Mi_Informe")));
}

TEST(CustomisationRights, DesignAndRestrictedAreaBothNeededAdminForProcesses)
{
    const QString noRight = QStringLiteral("No tiene permisos para realizar esta acción.");
    const QString noAdmin = QStringLiteral("Solo los Usuarios del Grupo \"Admin\" pueden realizar esta acción");
    const struct {
        TCustomisationRights rights;
        bool needAdmin;
        QString error;
    } cases[] = {
        {{.mayDesign = true, .restrictedArea = false, .admin = true}, false, noRight},
        {{.mayDesign = false, .restrictedArea = true, .admin = true}, false, noRight},
        {{.mayDesign = true, .restrictedArea = true, .admin = false}, false, QString()},
        {{.mayDesign = true, .restrictedArea = true, .admin = false}, true, noAdmin},
        {{.mayDesign = true, .restrictedArea = true, .admin = true}, true, QString()},
    };
    for (const auto &c : cases) {
        QString error;
        try {
            CheckCustomisationRights(c.rights, c.needAdmin);
        } catch (const EfwException &e) {
            error = e.message();
        }
        EXPECT_EQ(error, c.error);
    }
}

// ---- processes

TkvCustomerProcessParam *addParam(TkvCustomerProcess &p, const QString &name, TkvParamType type)
{
    TkvCustomerProcessParam *param = p.Params()->Add();
    param->Name = name;
    param->DisplayLabel = name;
    param->ParamType = type;
    return param;
}

TEST(CustomerProcess, DefinitionTravelsAsFormText)
{
    TkvCustomerProcess process;
    process.SourceCode = {QStringLiteral("program ScriptTALVO;"), QStringLiteral("begin"), QStringLiteral("end.")};
    addParam(process, QStringLiteral("Desde"), TkvParamTypes::qroDateTime)->Required = false;
    addParam(process, QStringLiteral("Serie"), TkvParamTypes::qroInteger)->EnumeratedText = QStringLiteral("A;B");
    const QString text = process.ToText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("object "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("qroDateTime"))) << text.toStdString();
    TkvCustomerProcess back;
    back.FromText(text);
    EXPECT_EQ(back.SourceCode, process.SourceCode);
    ASSERT_EQ(back.Params()->Count(), 2);
    EXPECT_EQ(back.Params()->Items(0)->ParamType, TkvParamTypes::qroDateTime);
    EXPECT_FALSE(back.Params()->Items(0)->Required);
    EXPECT_TRUE(back.Params()->Items(1)->Required);
    EXPECT_EQ(back.Params()->Items(1)->EnumeratedText, QStringLiteral("A;B"));
}

TEST_F(CustomerModulesDb, RememberedValuesComeBackByPositionAndName)
{
    TkvCustomerProcess process;
    addParam(process, QStringLiteral("Cliente"), TkvParamTypes::qroString)->Expression = QStringLiteral("430001");
    addParam(process, QStringLiteral("Desde"), TkvParamTypes::qroDateTime)->Expression = QStringLiteral("01/03/2024");
    addParam(process, QStringLiteral("Todo"), TkvParamTypes::qroBoolean)->Expression = QStringLiteral("Si");
    const TCustomerProcessUserValues values(&m_conn->ADOConnection(), QStringLiteral("P0001"), 3);
    values.Save(process, 2);

    // The second parameter renamed: it loses its value, the others keep theirs.
    process.Params()->Items(1)->Name = QStringLiteral("FechaDesde");
    for (int i = 0; i < 3; ++i)
        process.Params()->Items(i)->Expression = QStringLiteral("otro");
    EXPECT_EQ(values.Restore(process), 2);
    EXPECT_EQ(process.Params()->Items(0)->Expression, QStringLiteral("430001"));
    EXPECT_TRUE(process.Params()->Items(1)->Expression.isEmpty());
    EXPECT_EQ(process.Params()->Items(2)->Expression, QStringLiteral("Si"));

    // Another user has nothing remembered.
    const TCustomerProcessUserValues other(&m_conn->ADOConnection(), QStringLiteral("P0001"), 4);
    process.Params()->Items(0)->Expression = QStringLiteral("x");
    EXPECT_EQ(other.Restore(process), -1);
    EXPECT_TRUE(process.Params()->Items(0)->Expression.isEmpty());
}

TEST(CustomerProcess, ARequiredBlankValueStopsWithItsLabel)
{
    TkvCustomerProcess process;
    addParam(process, QStringLiteral("Todo"), TkvParamTypes::qroBoolean)->Expression = QStringLiteral("No");
    TkvCustomerProcessParam *date = addParam(process, QStringLiteral("Desde"), TkvParamTypes::qroDateTime);
    date->DisplayLabel = QStringLiteral("Fecha");
    date->Expression = QStringLiteral("  ");
    try {
        CheckRequiredParams(process);
        FAIL() << "passed";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Debe rellenar: Fecha"));
    }
    date->Required = false;
    EXPECT_NO_THROW(CheckRequiredParams(process));
}

TEST(CustomerProcess, ARunWritesBetweenRunningAndEndUnlessItFails)
{
    TkvCustomerProcess process;
    process.SourceCode = {QStringLiteral("begin"),
        QStringLiteral("  WriteLn(ProcessParams.FindByName('Nombre').Expression);"), QStringLiteral("end.")};
    addParam(process, QStringLiteral("Nombre"), TkvParamTypes::qroString)->Expression = QStringLiteral("Ana");
    QStringList lines;
    const auto sink = [&lines](const QString &line) { lines << line; };
    RunCustomerProcess(process, sink);
    EXPECT_EQ(lines, (QStringList {QStringLiteral("Running..."), QStringLiteral("Ana"), QStringLiteral("End.")}));

    lines.clear();
    process.SourceCode = {QStringLiteral("begin"), QStringLiteral("  WriteLn('antes');"),
        QStringLiteral("  raise Exception.Create('mal');"), QStringLiteral("end.")};
    EXPECT_THROW(RunCustomerProcess(process, sink), EStop);
    EXPECT_EQ(lines, (QStringList {QStringLiteral("Running..."), QStringLiteral("antes")}));

    process.SourceCode = {QStringLiteral("begin"), QStringLiteral("  x := ;"), QStringLiteral("end.")};
    try {
        RunCustomerProcess(process, {});
        FAIL() << "compiled";
    } catch (const EStop &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("[Error]"))) << e.message().toStdString();
    }
}

} // namespace
