#pragma once

#include <QString>

// The address labels of customers and suppliers fill one memory table with
// the two address texts of the party being printed.
class QObject;

namespace talvo {
namespace dataset {
class MemTable;
}

// The memory table "Direcciones" (DireccionPostal, DireccionFiscal) of
// `owner`.
dataset::MemTable *CreatePartyAddressTable(QObject *owner);
// Leaves the two texts as the table's only row.
void SetPartyAddressRow(dataset::MemTable &table, const QString &postal, const QString &fiscal);

// The party's postal and fiscal address texts as the table's only row.
template<class Party> void FillPartyAddressTable(dataset::MemTable &table, const Party &party)
{
    QString postal;
    QString fiscal;
    party.GetPostalAddressText(postal);
    party.GetFiscalAddressText(fiscal);
    SetPartyAddressRow(table, postal, fiscal);
}

} // namespace talvo
