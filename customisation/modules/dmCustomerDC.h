#pragma once

#include "framework/data/fwDataComponent.h"

// The table customisations: one row per customised table (_CustomerDC), its
// extra fields (_CustomerDCFields) and its event scripts (_CustomerDCEvents),
// all shared by every company.
namespace talvo {

class TfwStringField;
class TfwSmallintField;
class TfwIntegerField;
class TfwWordField;
class TfwDateTimeField;
class TfwMemoField;

class Tdc_CustomerDC : public TfwDataComponent {
    Q_OBJECT
public:
    explicit Tdc_CustomerDC(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *TableName = nullptr;
    TfwDateTimeField *Created = nullptr;
    TfwDateTimeField *Modified = nullptr;
    TfwIntegerField *UserId = nullptr;
    TfwStringField *CALCampos = nullptr;
    TfwStringField *CALEventos = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataCalcFields() override;
};

class Tdc_CustomerDCFields : public TfwDataComponent {
    Q_OBJECT
public:
    explicit Tdc_CustomerDCFields(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *TableName = nullptr;
    TfwIntegerField *Pos = nullptr;
    TfwStringField *FieldName = nullptr;
    TfwSmallintField *FieldType = nullptr;
    TfwStringField *DisplayLabel = nullptr;
    TfwSmallintField *Required = nullptr;
    TfwIntegerField *DisplayWidth = nullptr;
    TfwSmallintField *PrimaryKey = nullptr;
    TfwStringField *LookukModule = nullptr;
    TfwStringField *DisplayFormat = nullptr;
    TfwStringField *EnumText = nullptr;

    // The position after the table's last field (1 when it has none).
    int NextPos(const QString &tableName) const;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

class Tdc_CustomerDCEvents : public TfwDataComponent {
    Q_OBJECT
public:
    explicit Tdc_CustomerDCEvents(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *TableName = nullptr;
    TfwSmallintField *Event = nullptr;
    TfwMemoField *ScriptText = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// "BeforeEdit" ... "AfterOpen", by event value.
QStringList CustomerEventNames();
// The formats the fields window offers for DisplayFormat.
QStringList CustomerFieldFormats();

} // namespace talvo
