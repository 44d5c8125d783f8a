/*
 * Describes the _Audit table for its viewers, owns the audit writer of the run and purges old
 * entries. The writer is owned here while the session holds a bare pointer to it, so creating and
 * freeing it go through the two functions that keep both in step.
 */
#include "shell/core/dmAudit.h"

#include <QDateTime>
#include <memory>

#include "framework/data/fwAudit.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"

namespace talvo {

namespace {

// Built on first use, so it does not depend on the order in which other files' statics are set up.
std::unique_ptr<TAuditComponent> &writer()
{
    static std::unique_ptr<TAuditComponent> w;
    return w;
}

} // namespace

void TdcAudit::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Auditoria");
    params.TableName = QStringLiteral("_Audit");
    params.PrimaryKeyFields = QStringLiteral("Date");
    params.PerCompany = false;
    AuditEnabled = false;
    Customizable = false;
}

void TdcAudit::DefineFields()
{
    Id = AddLargeintField(QStringLiteral("Id"));
    Id->setDisplayLabel(QStringLiteral("Id"));
    Company = AddSmallintField(QStringLiteral("Company"));
    Company->setDisplayLabel(QStringLiteral("Empresa"));
    Date = AddDateTimeField(QStringLiteral("Date"));
    Date->setDisplayLabel(QStringLiteral("Fecha"));
    UserCode = AddSmallintField(QStringLiteral("UserCode"));
    UserCode->setDisplayLabel(QStringLiteral("Cód. Usuario"));
    Device = AddStringField(QStringLiteral("Device"));
    Device->setDisplayLabel(QStringLiteral("Dispositivo"));
    Device->setDisplayWidth(12);
    TableId = AddSmallintField(QStringLiteral("TableId"));
    TableId->setDisplayLabel(QStringLiteral("TableId"));
    TableId->setVisible(false);
    Action = AddSmallintField(QStringLiteral("Action"));
    Action->setDisplayLabel(QStringLiteral("Acción"));
    // The texts go by position, so their order has to follow the stored action codes.
    Action->SetEnumText(
        MakeEnumText({QStringLiteral("Insertar"), QStringLiteral("Modificar"), QStringLiteral("Borrar")}));
    TableName = AddStringField(QStringLiteral("TableName"));
    TableName->setDisplayLabel(QStringLiteral("Nombre Tabla"));
    TableName->setDisplayWidth(12);
    KeyId = AddStringField(QStringLiteral("KeyId"));
    KeyId->setDisplayLabel(QStringLiteral("Clave"));
    KeyId->setDisplayWidth(12);
    Comment = AddStringField(QStringLiteral("Comment"));
    Comment->setDisplayLabel(QStringLiteral("Detalles"));
    Comment->setDisplayWidth(30);
}

void CreateAuditComponent()
{
    FreeAuditComponent();
    writer() = std::make_unique<TAuditComponent>();
    writer()->SetDevice(WorkStationName());
    Session().SetAuditWriter(writer().get());
}

void FreeAuditComponent()
{
    // The session lets go before the object is destroyed, or it would keep a dangling pointer. A
    // writer that someone else gave the session is left in place.
    if (Session().AuditWriter() == writer().get())
        Session().SetAuditWriter(nullptr);
    writer().reset();
}

int PurgeAudit(TfwConnection *connection, int tableId, const QDate &lastDay)
{
    // Everything before the next day's start: the day's last moments included.
    TfwDBCommand cmd;
    cmd.SetDBConnection(connection);
    // Zero means no time limit, as deleting from a large log can take long.
    cmd.SetCommandTimeout(0);
    cmd.SetCommandText(QStringLiteral("DELETE FROM _Audit WHERE TableId = :@TableId AND Lock = 0 AND Date < :@Before"));
    // With lastDay 31 March the limit is 1 April 00:00: an entry of 31 March 23:59:59 goes, one of
    // exactly midnight stays.
    return cmd.Execute({{QStringLiteral("@TableId"), tableId},
        {QStringLiteral("@Before"), QDateTime(lastDay.addDays(1), QTime(0, 0))}});
}

} // namespace talvo
