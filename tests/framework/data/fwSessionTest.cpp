/*
 * Checks the session object behind names such as CurrentCompany and DBName: reading and writing
 * through them, the rights handed on in a context, the refusal of writes made off the
 * user-interface thread, and the copy given to background work. The tests that change the shared
 * session begin with a SessionGuard as their first local. The thread tests run a lambda through
 * onAnotherThread, and the reported names are collected in a RecordingCheck.
 */
#include "framework/data/fwSession.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <thread>

#include "framework/data/fwAudit.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/util/fwClass.h"
#include "tests/framework/data/SessionGuard.h"

using namespace talvo;

namespace {

// Collects the names given to the thread check while it lives. The callback holds this, so an
// object must stay where it was made and not be copied or moved. reported comes first because
// scope writes to it and has to be destroyed before it.
struct RecordingCheck {
    QStringList reported;
    TfwUiThreadCheckScope scope {[this](const char *what) { reported << QString::fromUtf8(what); }};
};

// Returns after f has ended, so f may take locals by reference and the caller may read what it
// wrote without a lock. An exception leaving f would end the process.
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

    // Set picks the field by member pointer; the text is the name that a refused write reports.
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

// Logic asks the context, not the session: the context of a window carries
// the group's catalogue entries (an administrator may do everything), and a
// context made without rights may do nothing that needs one.
TEST(fwSession, TheSessionContextCarriesTheUsersRights)
{
    test::SessionGuard guard;
    // A reference into the session: the group names assigned below change the session's rights
    // without another EditValues call.
    TfwUserRights &rights = Session().EditValues("CurrentUserRights").CurrentUserRights;
    TfwModulesCollection &catalogue = Session().ModuleCatalogue();
    catalogue.Clear();
    // Apart from code and caption the two entries differ in the fifth argument, true here and
    // false for CA340; the same group is granted CA640 and refused CA340. The code is stored in
    // lower case and asked for in both cases, so case must not matter.
    catalogue.Add(1, QStringLiteral("ca640"), QStringLiteral("Remesar"), false, true, true, true);
    catalogue.Add(1, QStringLiteral("CA340"), QStringLiteral("Transferencias"), false, false, true, true);
    CurrentCompany = 2;
    CurrentUserId = 9;
    // Gives the message of the EStop, or an empty string when the right is granted.
    const auto refusal = [](const TfwContext &context, const char *code) {
        try {
            CheckRight(context, QLatin1String(code));
            return QString();
        } catch (const EStop &e) {
            return e.message();
        }
    };
    const QString noRight = QStringLiteral("No tiene permisos para realizar esta acción.");

    rights.groupName = QStringLiteral("TESORERIA");
    const TfwContext user = SessionContext();
    EXPECT_EQ(user.Company, 2);
    EXPECT_EQ(user.User, 9);
    EXPECT_TRUE(user.May(QStringLiteral("ca640")));
    EXPECT_EQ(refusal(user, "CA640"), QString());
    EXPECT_EQ(refusal(user, "CA340"), noRight);
    EXPECT_EQ(refusal(user, "CX013"), noRight);

    rights.groupName = QStringLiteral("admin");
    EXPECT_EQ(refusal(SessionContext(), "CX013"), QString());

    // The session's group is still admin here, so the refusal shows that CheckRight goes by the
    // context it gets and not by the session.
    EXPECT_EQ(refusal(TfwContext {2, 0, 9}, "CA640"), noRight);
    catalogue.Clear();
    rights = TfwUserRights();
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

    // The list is compared whole, so a second report for one write, or one out of order, fails as
    // well.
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
    // snapshot is captured by value, so the thread has its own copy; just the two results go back
    // by reference.
    onAnotherThread([&, snapshot] {
        company = snapshot.CurrentCompany;
        companyName = snapshot.CurrentCompanyName;
    });
    EXPECT_EQ(company, 2);
    EXPECT_EQ(companyName, QStringLiteral("Empresa Dos"));
    EXPECT_EQ(CurrentCompany, 5);
}
