/*
 * Describes the three tables that hold table customisations to the data framework: their names,
 * keys, columns and default values. For each component GetParams names the table and its key,
 * while DefineFields creates the field objects and fills the member pointers. The rows of the
 * three tables belong together through TableName. What is stored in _CustomerDCFields is in turn
 * read by ReadGenericTableShape, which derives the key of a customised table from it.
 */
#include "customisation/modules/dmCustomerDC.h"

#include <QStringList>

#include "framework/data/fwDB.h"
#include "framework/data/fwFieldTable.h"
#include "framework/data/fwFields.h"
#include "platform/dataset/core/Field.h"
#include "platform/sql/SqlSession.h"

namespace talvo {

QStringList CustomerEventNames()
{
    // The Event field stores a number and shows its name from this list, so the order is part of
    // the stored data. Inserting or moving a name would relabel the scripts already saved; new
    // events belong at the end.
    return {QStringLiteral("BeforeEdit"), QStringLiteral("AfterEdit"), QStringLiteral("BeforeInsert"),
        QStringLiteral("AfterInsert"), QStringLiteral("BeforeDelete"), QStringLiteral("AfterDelete"),
        QStringLiteral("BeforePost"), QStringLiteral("AfterPost"), QStringLiteral("BeforeCancel"),
        QStringLiteral("AfterCancel"), QStringLiteral("OnDataChange"), QStringLiteral("OnNewRecord"),
        QStringLiteral("BeforeScroll"), QStringLiteral("AfterScroll"), QStringLiteral("BeforeOpen"),
        QStringLiteral("AfterOpen")};
}

QStringList CustomerFieldFormats()
{
    // These are only suggestions: DisplayFormat is defined without an items list, so its
    // definition does not limit a row to these formats.
    return {QStringLiteral("#,##0"), QStringLiteral("#,##0.00;; "), QStringLiteral("#,##0.00"),
        QStringLiteral("#,##0.00;(#,##0.00);"), QStringLiteral("#,##0.00 €"), QStringLiteral("#,##0.00 €;; "),
        QStringLiteral("dd-mm-yyyy"), QStringLiteral("dd-mm-yyyy hh:mm"), QStringLiteral("dddd-mm-yyyy"),
        QStringLiteral("dd-mm-yy"), QStringLiteral("dd-mm-yy ddd"), QStringLiteral("dd-mm-yy hh:mm"),
        QStringLiteral("(#,##0.00);#,##0.00; ")};
}

// ---- Tdc_CustomerDC

void Tdc_CustomerDC::GetParams(TfwDCParams &params)
{
    params.TableName = QStringLiteral("_CustomerDC");
    // TableName alone is the key, so a table can be customised only once.
    params.PrimaryKeyFields = QStringLiteral("TableName");
    params.PerCompany = false;
    // The three names must match the fields in DefineFields, which are closed to editing there
    // because their values come from this stamp.
    params.Stamp
        = {.At = QStringLiteral("Modified"), .By = QStringLiteral("UserId"), .CreatedAt = QStringLiteral("Created")};
}

void Tdc_CustomerDC::DefineFields()
{
    // AddFields receives the addresses of the member pointers, which are null until it has run.
    // The alignment calls below depend on that and have to stay after it.
    AddFields({
        {.field = &TableName, .name = "TableName", .label = "Nombre Tabla", .required = true},
        {.field = &Created, .name = "Created", .label = "Creado", .edit = TfwEditRestriction::Never},
        {.field = &Modified, .name = "Modified", .label = "Modificado", .edit = TfwEditRestriction::Never},
        {.field = &UserId, .name = "UserId", .label = "Usuario", .edit = TfwEditRestriction::Never},
        {.field = &CALCampos, .name = "CALCampos", .label = "Campos", .width = 10, .size = 10, .calculated = true},
        {.field = &CALEventos, .name = "CALEventos", .label = "Eventos", .width = 10, .size = 10, .calculated = true},
    });
    CALCampos->setAlignment(dataset::Alignment::Center);
    CALEventos->setAlignment(dataset::Alignment::Center);
}

void Tdc_CustomerDC::DataCalcFields()
{
    // Both fields are calculated, so every row shows the same fixed captions and nothing is
    // stored. "[Eventos]" takes 9 of the 10 characters the field allows; a longer caption needs a
    // larger size in DefineFields.
    CALCampos->setAsString(QStringLiteral("[Campos]"));
    CALEventos->setAsString(QStringLiteral("[Eventos]"));
}

// ---- Tdc_CustomerDCFields

void Tdc_CustomerDCFields::GetParams(TfwDCParams &params)
{
    params.TableName = QStringLiteral("_CustomerDCFields");
    // Pos is part of the key, so two fields of one table cannot share a position, while different
    // tables each number their own from 1.
    params.PrimaryKeyFields = QStringLiteral("TableName;Pos");
    params.PerCompany = false;
}

void Tdc_CustomerDCFields::DefineFields()
{
    // FieldType is a number shown through its items, so the order of the type names has to stay as
    // it is for stored rows to keep their type. Required and PrimaryKey are also numbers, used as
    // yes/no values of 1 and 0.
    AddFields({
        {.field = &TableName, .name = "TableName", .label = "Nombre tabla", .width = 50, .required = true},
        {.field = &Pos, .name = "Pos", .label = "Pos.", .width = 10, .required = true},
        {.field = &FieldName, .name = "FieldName", .label = "Nombre Campo en BBDD", .width = 30, .required = true},
        {.field = &FieldType,
            .name = "FieldType",
            .label = "Tipo Campo en TALVO",
            .width = 25,
            .required = true,
            .items = {QStringLiteral("String"), QStringLiteral("Smallint"), QStringLiteral("Integer"),
                QStringLiteral("Largeint"), QStringLiteral("Word"), QStringLiteral("Float"), QStringLiteral("Currency"),
                QStringLiteral("DateTime")},
            .left = true},
        {.field = &DisplayLabel, .name = "DisplayLabel", .label = "Nombre a Mostrar", .width = 30, .required = true},
        {.field = &Required,
            .name = "Required",
            .label = "Obligatorio",
            .width = 12,
            .required = true,
            .boolean = true},
        {.field = &DisplayWidth, .name = "DisplayWidth", .label = "Ancho de Pantalla", .width = 20},
        {.field = &PrimaryKey, .name = "PrimaryKey", .label = "Clave Principal", .width = 12, .boolean = true},
        {.field = &LookukModule, .name = "LookukModule", .label = "Módulo Búsqueda", .width = 20},
        {.field = &DisplayFormat, .name = "DisplayFormat", .label = "Formato", .width = 20},
        {.field = &EnumText, .name = "EnumText", .label = "Texto Enumerado", .width = 30},
    });
    Required->setAlignment(dataset::Alignment::Center);
    PrimaryKey->setAlignment(dataset::Alignment::Center);
}

void Tdc_CustomerDCFields::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // Required is itself a mandatory column, so starting at 0 gives it a value even if the user
    // never touches it. With PrimaryKey at 0 a new field stays out of the table's key until it is
    // marked.
    Required->setValue(0);
    PrimaryKey->setValue(0);
}

int Tdc_CustomerDCFields::NextPos(const QString &tableName) const
{
    // MAX over no rows gives NULL, which becomes position 1. Gaps are not filled: with positions
    // 1, 2 and 5 the result is 6. The table name travels as a parameter, so apostrophes in it
    // cannot break the statement.
    const QVariant last = Connection()->ADOConnection().scalar(
        QStringLiteral("SELECT MAX(Pos) FROM _CustomerDCFields WHERE TableName = :PARAM_TABLA"),
        {{QStringLiteral("PARAM_TABLA"), tableName}});
    return last.isNull() ? 1 : last.toInt() + 1;
}

// ---- Tdc_CustomerDCEvents

void Tdc_CustomerDCEvents::GetParams(TfwDCParams &params)
{
    params.TableName = QStringLiteral("_CustomerDCEvents");
    // With this key a table has at most one script for each event.
    params.PrimaryKeyFields = QStringLiteral("TableName;Event");
    params.PerCompany = false;
}

void Tdc_CustomerDCEvents::DefineFields()
{
    AddFields({
        {.field = &TableName, .name = "TableName", .label = "Nombre Tabla", .required = true},
        {.field = &Event,
            .name = "Event",
            .label = "Evento",
            .width = 50,
            .required = true,
            .items = CustomerEventNames()},
        {.field = &ScriptText, .name = "ScriptText", .label = "Script"},
    });
}

} // namespace talvo
