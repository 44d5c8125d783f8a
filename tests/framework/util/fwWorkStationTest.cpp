// The workstation name the audit log records.
#include <QHash>

#include "framework/util/fwServices.h"
#include "framework/util/fwWorkStation.h"

#include <gtest/gtest.h>

namespace {

using namespace talvo;

// Feeds the lookup an invented environment and host name in place of the machine's own. The
// replaced functions capture the fixture, so TearDown must take them out before the object is
// destroyed.
class WorkStationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReplaceService(
            &TfwServices::workStationEnvironment,
            [this](const char *name) { return m_env.value(QString::fromLatin1(name)); }, "workStationEnvironment");
        ReplaceService(
            &TfwServices::workStationHostName,
            [this] {
                ++m_hostAsked;
                return m_host;
            },
            "workStationHostName");
        // Cleared after the replacements, so that a name kept from the real machine or from an
        // earlier test is not returned.
        TWorkStationInfo::ClearCache();
    }
    void TearDown() override
    {
        ReplaceService(&TfwServices::workStationEnvironment, {}, "workStationEnvironment");
        ReplaceService(&TfwServices::workStationHostName, {}, "workStationHostName");
        TWorkStationInfo::ClearCache();
    }

    QHash<QString, QString> m_env;
    QString m_host = QStringLiteral("caja3.tienda.local");
    int m_hostAsked = 0;
};

TEST_F(WorkStationTest, NameOfEachKindOfSession)
{
    // The name is the host without its domain, in capitals, while an SSH client address is kept
    // whole. A display makes the session remote only when its host is neither empty, localhost nor
    // this machine.
    struct Case {
        QHash<QString, QString> env;
        QString name;
        bool remote;
    };
    const QList<Case> cases {
        {{}, QStringLiteral("CAJA3"), false},
        {{{QStringLiteral("DISPLAY"), QStringLiteral(":0")}}, QStringLiteral("CAJA3"), false},
        {{{QStringLiteral("DISPLAY"), QStringLiteral("localhost:10.0")}}, QStringLiteral("CAJA3"), false},
        {{{QStringLiteral("DISPLAY"), QStringLiteral("caja3:0")}}, QStringLiteral("CAJA3"), false},
        {{{QStringLiteral("DISPLAY"), QStringLiteral("oficina2.tienda.local:0.0")}}, QStringLiteral("OFICINA2"), true},
        {{{QStringLiteral("SSH_CONNECTION"), QStringLiteral("10.0.0.7 51234 10.0.0.2 22")}}, QStringLiteral("10.0.0.7"),
            true},
        // A forwarded display of an SSH session names the local end: the client address counts.
        {{{QStringLiteral("SSH_CONNECTION"), QStringLiteral("10.0.0.7 51234 10.0.0.2 22")},
             {QStringLiteral("DISPLAY"), QStringLiteral("localhost:10.0")}},
            QStringLiteral("10.0.0.7"), true},
    };
    for (const Case &c : cases) {
        m_env = c.env;
        // Without this, the name kept from the previous case would answer for the new environment.
        TWorkStationInfo::ClearCache();
        EXPECT_EQ(TWorkStationInfo::IsRemoteSession(), c.remote) << c.name.toStdString();
        EXPECT_EQ(TWorkStationInfo::GetName(), c.name);
    }
}

TEST_F(WorkStationTest, KeptOnceNotEmpty)
{
    m_host.clear();
    EXPECT_EQ(TWorkStationInfo::GetName(), QString());
    EXPECT_EQ(m_hostAsked, 1);
    m_host = QStringLiteral("almacen");
    EXPECT_EQ(TWorkStationInfo::GetName(), QStringLiteral("ALMACEN")); // an empty answer is asked again
    // Compared with a count taken here, so the check does not depend on how often the host was
    // asked before the name was kept.
    const int asked = m_hostAsked;
    m_host = QStringLiteral("otro");
    EXPECT_EQ(TWorkStationInfo::GetName(), QStringLiteral("ALMACEN"));
    EXPECT_EQ(m_hostAsked, asked);
}

} // namespace
