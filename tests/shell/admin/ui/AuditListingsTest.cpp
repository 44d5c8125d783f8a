// The audit listings: each lists its own group of entries with the user's
// row when there is one, the change listing offers the database's tables.
#include "shell/admin/ui/TkvGN110.h"

#include <gtest/gtest.h>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "shell/core/dmAudit.h"
#include "shell/core/dmUsuarios.h"
#include "tests/framework/data/DataTestSupport.h"

namespace {

using namespace talvo;

class AuditListingsTest : public test::DataConnectionTest<AuditListingsTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("admin_gn110"),
            QStringLiteral("INSERT INTO Usuarios (ID, Nombre, Login, Grupo) VALUES (3, 'Ana', 'ana', 'ADMIN');"
                           " INSERT INTO _Audit (UserCode, TableId, Action, TableName, KeyId) VALUES"
                           " (3, 0, 1, 'Clientes', 'C1'), (NULL, 0, 2, 'Clientes', 'C2'),"
                           " (3, 1, 3, 'TkvVE302', ''), (3, 1, 0, 'Login', '')"));
    }
    template<class R> QStringList run(R &report)
    {
        report.DesignColumns()->Add(QStringLiteral("TableName"), QStringLiteral("_Audit"));
        report.DesignColumns()->Add(QStringLiteral("Login"), QStringLiteral("Usuarios"));
        report.GetOrder().Add(QStringLiteral("_Audit"), QStringLiteral("Id"));
        report.Output = reports::TfwLineReportOutput::lroOwner;
        report.Run();
        QStringList out;
        for (TfwQuery *q = report.Maker()->QueryData(); !q->Eof(); q->Next())
            out << q->FieldByName(QStringLiteral("TableName"))->AsString() + u'|'
                    + q->FieldByName(QStringLiteral("Login"))->AsString();
        return out;
    }
};

TEST_F(AuditListingsTest, ChangesWithTheirUsersAndTheTablesOffered)
{
    TqrAudit report(m_conn.get());
    EXPECT_EQ(run(report), (QStringList {QStringLiteral("Clientes|ana"), QStringLiteral("Clientes|")}));
    EXPECT_TRUE(report.TableNames().contains(QStringLiteral("usuarios"), Qt::CaseInsensitive));
    for (const QString &name : report.TableNames())
        EXPECT_FALSE(name.startsWith(u'_')) << name.toStdString();
    EXPECT_FALSE(report.Users()->Password->Visible());
}

TEST_F(AuditListingsTest, AccessesWithTheirOwnLabels)
{
    TqrAuditAccess report(m_conn.get());
    EXPECT_EQ(run(report), (QStringList {QStringLiteral("TkvVE302|ana"), QStringLiteral("Login|ana")}));
    EXPECT_EQ(report.Audit()->TableName->DisplayLabel(), QStringLiteral("Id. Modulo"));
    EXPECT_EQ(report.Audit()->Action->DisplayLabel(), QStringLiteral("Tipo Acceso"));
    EXPECT_FALSE(report.Audit()->KeyId->Visible());
}

} // namespace
