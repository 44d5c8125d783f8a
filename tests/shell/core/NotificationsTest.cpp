// The notices a CRM check gives and the in-memory notification list.
#include "shell/core/Notifications.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using namespace talvo;

TEST(NotificationsTest, CheckResultsBecomeNotices)
{
    const QString due = QStringLiteral("Hay Actividades Pendientes");
    const QString crmModule = QStringLiteral("TkvCRM020");
    struct Case {
        const char *name;
        TCRMCheckResult result;
        int openCompany;
        QList<TNotice> notices;
    };
    // The company is named in the text unless the open company is the only one due. With 3 and 5
    // due and 3 open, both notices carry the suffix, even the one for company 3. A failed check
    // gives a single notice with the error text, company 0 and no module to open.
    const Case cases[] = {
        {"nothing due", {TCRMCheckResult::NothingDue, {}, {}}, 1, {}},
        {"only the open company: no suffix", {TCRMCheckResult::Due, {3}, {}}, 3, {{"CRM", due, 3, crmModule}}},
        {"another company alone", {TCRMCheckResult::Due, {4}, {}}, 3,
            {{"CRM", due + QStringLiteral(" en Empresa: 4"), 4, crmModule}}},
        {"two companies, open one among them", {TCRMCheckResult::Due, {3, 5}, {}}, 3,
            {{"CRM", due + QStringLiteral(" en Empresa: 3"), 3, crmModule},
                {"CRM", due + QStringLiteral(" en Empresa: 5"), 5, crmModule}}},
        {"failed check", {TCRMCheckResult::Failed, {}, QStringLiteral("sin conexión")}, 1,
            {{"Error", QStringLiteral("sin conexión"), 0, QString()}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CRMCheckNotices(c.result, c.openCompany), c.notices);
    }
}

TEST(NotificationsTest, FindComparesTitleAndTextInAnyCaseAndCompanyUnlessZero)
{
    QObject owner;
    auto *list = TfwMemoryDataComponent::Create<TdcNotifications>(&owner, QStringLiteral("n"));
    // Searching an empty list must simply find nothing.
    EXPECT_FALSE(list->Find(QStringLiteral("CRM"), QStringLiteral("x"), 0));
    list->Append(QStringLiteral("CRM"), QStringLiteral("Hay Actividades"), 2, QStringLiteral("TkvCRM020"));
    EXPECT_TRUE(list->Find(QStringLiteral("crm"), QStringLiteral("HAY actividades"), 2));
    // Company 0 in the search stands for any company, so it finds the notice stored for company 2.
    // Company 3 in the next check is a real one and doesn't match.
    EXPECT_TRUE(list->Find(QStringLiteral("CRM"), QStringLiteral("Hay Actividades"), 0));
    EXPECT_FALSE(list->Find(QStringLiteral("CRM"), QStringLiteral("Hay Actividades"), 3));
    // Title and text both have to match: the same text under another title is a different notice.
    EXPECT_FALSE(list->Find(QStringLiteral("Error"), QStringLiteral("Hay Actividades"), 2));
    list->Append(QStringLiteral("Error"), QStringLiteral("otra"), 0, QString());
    EXPECT_EQ(list->Count(), 2);
    // EmptyTable() removes the notices but leaves the list itself usable, as the Count() after it
    // shows.
    list->EmptyTable();
    EXPECT_EQ(list->Count(), 0);
}

} // namespace
