#include "framework/data/fwSession.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <thread>

#include "framework/data/fwAudit.h"
#include "framework/data/fwDB.h"
#include "tests/framework/data/SessionGuard.h"

using namespace talvo;

namespace {

struct RecordingCheck {
    QStringList reported;
    TfwUiThreadCheckScope scope {[this](const char *what) { reported << QString::fromUtf8(what); }};
};

template<class F> void onAnotherThread(F f)
{
    std::thread(f).join();
}

} // namespace

TEST(fwSession, TheNamesReadAndWriteTheSessionObject)
{
    test::SessionGuard guard;
    CurrentCompany = 7;
    DBName = QStringLiteral("OTRA");
    DefaultCommandTimeout = 30;
    EXPECT_EQ(Session().Values().CurrentCompany, 7);
    EXPECT_EQ(Session().Values().DBName, QStringLiteral("OTRA"));
    EXPECT_EQ(Session().Values().DefaultCommandTimeout, 30);

    Session().Set(&TfwSessionValues::CurrentUserName, QStringLiteral("ANA"), "CurrentUserName");
    const QString name = CurrentUserName;
    EXPECT_EQ(name, QStringLiteral("ANA"));
    EXPECT_EQ(QStringLiteral("Usuario: ") + CurrentUserName + u'.', QStringLiteral("Usuario: ANA."));
    EXPECT_EQ(CurrentCompany + 1, 8);
    EXPECT_TRUE(DBName() == QStringLiteral("OTRA"));
}

TEST(fwSession, TheInitialValuesAreTheDocumentedOnes)
{
    const TfwSessionValues v;
    EXPECT_EQ(v.CurrentCompany, 1);
    EXPECT_EQ(v.CurrentUserId, 0);
    EXPECT_EQ(v.DBName, QStringLiteral("TALVO"));
    EXPECT_TRUE(v.DBServerName.isEmpty());
    EXPECT_EQ(v.DefaultCommandTimeout, 86400);
    EXPECT_FALSE(v.AuditDataChanges);
    EXPECT_FALSE(v.AuditAccessToModules);
    EXPECT_FALSE(v.PasswordRequired);
    EXPECT_EQ(v.PolicyDaysofChangingPassword, 60);
    EXPECT_EQ(v.PasswordStrengthPercentage, 80);
    EXPECT_EQ(v.MaxNumberLoginAttempts, 5);
    EXPECT_FALSE(v.CurrentUserRights.isAdmin());
}

TEST(fwSession, WritesFromAnotherThreadAreCaughtAndLeftUndone)
{
    test::SessionGuard guard;
    CurrentCompany = 3;
    DBName = QStringLiteral("TALVO");
    TfwConnection *const connection = SessionConnection;
    TAuditComponent *const audit = AuditComponent;
    TAuditComponent otherAudit;
    RecordingCheck check;

    onAnotherThread([&] {
        CurrentCompany = 4;
        DBName = QStringLiteral("OTRA");
        DefaultCommandTimeout = 1;
        SessionConnection = nullptr;
        AuditComponent = &otherAudit;
        Session().Set(&TfwSessionValues::AuditDataChanges, true, "AuditDataChanges");
        Session().SetValues(TfwSessionValues());
        // Even asking for the values to change in place is reported.
        Session().EditValues("CurrentUserRights");
    });

    EXPECT_EQ(check.reported,
        (QStringList {QStringLiteral("CurrentCompany"), QStringLiteral("DBName"),
            QStringLiteral("DefaultCommandTimeout"), QStringLiteral("SessionConnection"),
            QStringLiteral("AuditComponent"), QStringLiteral("AuditDataChanges"), QStringLiteral("TfwSessionValues"),
            QStringLiteral("CurrentUserRights")}));
    EXPECT_EQ(CurrentCompany, 3);
    EXPECT_EQ(DBName(), QStringLiteral("TALVO"));
    EXPECT_EQ(SessionConnection, connection);
    EXPECT_EQ(AuditComponent, audit);
    EXPECT_FALSE(AuditDataChanges);

    // The same writes on the user-interface thread go through unreported.
    check.reported.clear();
    CurrentCompany = 4;
    EXPECT_EQ(CurrentCompany, 4);
    EXPECT_TRUE(check.reported.isEmpty());
}

TEST(fwSession, BackgroundWorkReadsTheCopyItWasGiven)
{
    test::SessionGuard guard;
    CurrentCompany = 2;
    CurrentCompanyName = QStringLiteral("Empresa Dos");
    const TfwSessionValues snapshot = Session().Snapshot();

    // The user changes company while the work runs: the work keeps its own.
    CurrentCompany = 5;
    CurrentCompanyName = QStringLiteral("Empresa Cinco");
    int company = 0;
    QString companyName;
    onAnotherThread([&, snapshot] {
        company = snapshot.CurrentCompany;
        companyName = snapshot.CurrentCompanyName;
    });
    EXPECT_EQ(company, 2);
    EXPECT_EQ(companyName, QStringLiteral("Empresa Dos"));
    EXPECT_EQ(CurrentCompany, 5);
}
