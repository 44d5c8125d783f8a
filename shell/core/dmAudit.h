#pragma once

#include <QDate>

#include "framework/data/fwDataComponent.h"

namespace talvo {

class TfwConnection;

// The audit log table for its viewers: not audited itself.
class TdcAudit : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcAudit(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwLargeintField *Id = nullptr;
    TfwSmallintField *Company = nullptr;
    TfwDateTimeField *Date = nullptr;
    TfwSmallintField *UserCode = nullptr;
    TfwStringField *Device = nullptr;
    TfwSmallintField *TableId = nullptr;
    TfwSmallintField *Action = nullptr;
    TfwStringField *TableName = nullptr;
    TfwStringField *KeyId = nullptr;
    TfwStringField *Comment = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// Makes the run's one audit writer (freeing an earlier one) with the
// workstation name as its device, and hands it to the session. It has no
// connection until TAuditComponent::SetConnection.
void CreateAuditComponent();
// Frees the writer (the session no longer has one).
void FreeAuditComponent();

// Deletes the unlocked entries of one group (`tableId` 0 data changes, 1
// access events) dated up to the whole of `lastDay`. Returns the rows deleted.
int PurgeAudit(TfwConnection *connection, int tableId, const QDate &lastDay);

} // namespace talvo
