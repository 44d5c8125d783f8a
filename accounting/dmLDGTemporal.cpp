/*
 * Sets up a component with a read-only key, Contador, and sixty generic columns, twelve for each
 * of five types. GetParams gives the table identity and DefineFields then creates the columns type
 * by type, so the field order is all texts, then integers, money, floats and dates.
 */
#include "accounting/dmLDGTemporal.h"

#include "framework/data/fwFieldTable.h"
#include "framework/data/fwFields.h"

namespace talvo {

void TdcLDGTemporal::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("LDGTemporal");
    params.TableName = QStringLiteral("LDGTemporal");
    params.PrimaryKeyFields = QStringLiteral("Contador");
    params.PerCompany = false;
    AuditEnabled = false;
}

void TdcLDGTemporal::DefineFields()
{
    AddFields({
        {.field = &Contador, .name = "Contador", .label = "Contador", .edit = TfwEditRestriction::Never},
    });
    // Each column is labelled with its own name and hidden until a window shows it.
    const auto column = [](dataset::Field *f) {
        // The label is copied from the field name, so this helper must run after the field has
        // been created with its name.
        f->setDisplayLabel(f->FieldName());
        f->setVisible(false);
    };
    for (int i = 0; i < ColumnsPerType; ++i) {
        // The arrays count from 0 and the names from 1: the last pass, i = 11, creates Texto12.
        Texto[size_t(i)] = AddStringField(QStringLiteral("Texto%1").arg(i + 1));
        Texto[size_t(i)]->setDisplayWidth(15);
        column(Texto[size_t(i)]);
    }
    for (int i = 0; i < ColumnsPerType; ++i) {
        Entero[size_t(i)] = AddIntegerField(QStringLiteral("Entero%1").arg(i + 1));
        column(Entero[size_t(i)]);
    }
    for (int i = 0; i < ColumnsPerType; ++i) {
        Money[size_t(i)] = AddBCDField(QStringLiteral("Money%1").arg(i + 1));
        column(Money[size_t(i)]);
    }
    for (int i = 0; i < ColumnsPerType; ++i) {
        Float[size_t(i)] = AddFloatField(QStringLiteral("Float%1").arg(i + 1));
        column(Float[size_t(i)]);
    }
    for (int i = 0; i < ColumnsPerType; ++i) {
        Fecha[size_t(i)] = AddDateTimeField(QStringLiteral("Fecha%1").arg(i + 1));
        column(Fecha[size_t(i)]);
    }
}

} // namespace talvo
