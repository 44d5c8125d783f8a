/*
 * Creates the memory table for address labels and refills it for one party at a time. The row is
 * written by column name, so the table passed in must have the columns CreatePartyAddressTable
 * defines.
 */
#include "masterdata/PartyAddressLabels.h"

#include "platform/dataset/core/MemTable.h"

namespace talvo {

dataset::MemTable *CreatePartyAddressTable(QObject *owner)
{
    auto *table = new dataset::MemTable(owner);
    table->setObjectName(QStringLiteral("Direcciones"));
    table->addFieldDef(QStringLiteral("DireccionPostal"), dataset::FieldType::String, 255);
    table->addFieldDef(QStringLiteral("DireccionFiscal"), dataset::FieldType::String, 255);
    return table;
}

void SetPartyAddressRow(dataset::MemTable &table, const QString &postal, const QString &fiscal)
{
    // Closing before opening drops the previous party's row; without it Append would add a second
    // one.
    table.Close();
    table.Open();
    table.Append();
    table.FieldByName(QStringLiteral("DireccionPostal"))->setValue(postal);
    table.FieldByName(QStringLiteral("DireccionFiscal"))->setValue(fiscal);
    table.Post();
}

} // namespace talvo
