#pragma once

#include <QObject>
#include <QPointer>

#include "customisation/host/ScriptImportSupport.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/sql/SqlDataSet.h"

namespace talvo::scripthost {

// The field list of a data set (TFields).
class ScriptFields final : public QObject {
    Q_OBJECT
public:
    QPointer<dataset::DataSet> dataSet;
};

// The field definitions of a data set and one of them.
class ScriptFieldDefs final : public QObject {
    Q_OBJECT
public:
    QPointer<dataset::DataSet> dataSet;
};
class ScriptFieldDef final : public QObject {
    Q_OBJECT
public:
    QPointer<dataset::DataSet> dataSet;
    int index = 0;
};

// The parameters of a query and one of them, looked up by name at each use.
class ScriptParams final : public QObject {
    Q_OBJECT
public:
    QPointer<dataset::SqlDataSet> query;
};
class ScriptParam final : public QObject {
    Q_OBJECT
public:
    QPointer<dataset::SqlDataSet> query;
    QString name;
};

// A helper object of the running host (see TScriptCompiler::RunObject).
QObject *runObject(CallContext &ctx, const void *key, int kind, const std::function<QObject *()> &make);

// Field values as scripts see them.
Value fieldValue(const dataset::Field *field);
void setFieldValue(dataset::Field *field, const Value &value);
// The platform's ordinal of a field type (TFieldType).
int fieldTypeOrdinal(dataset::FieldType type);

} // namespace talvo::scripthost
