/*
 * Builds the in-memory table of generated entries and adds rows to it: CreatePostedEntriesList is
 * called once, then AddPostedEntry for each entry with the table it returned.
 */
#include "accounting/PostedEntries.h"

#include "framework/forms/data/fwMemData.h"

namespace talvo {

TfwMemoryDataSet *CreatePostedEntriesList(QObject *owner)
{
    using dataset::FieldType;
    auto *list = new TfwMemoryDataSet(owner);
    list->setObjectName(QStringLiteral("ListaAsientos"));
    list->addFieldDef(QStringLiteral("Titulo"), FieldType::String, 50);
    list->addFieldDef(QStringLiteral("Fecha"), FieldType::DateTime);
    list->addFieldDef(QStringLiteral("Empresa"), FieldType::Integer);
    list->addFieldDef(QStringLiteral("Ejercicio"), FieldType::Smallint);
    list->addFieldDef(QStringLiteral("Numero"), FieldType::Integer);
    // The definitions must be complete before this call, and the fields adjusted below are fetched
    // after it.
    list->CreateTable();
    dataset::Field *title = list->FieldByName(QStringLiteral("Titulo"));
    title->setDisplayLabel(QStringLiteral("Titulo Asiento"));
    // Affects the display alone; the field is defined to hold 50 characters.
    title->setDisplayWidth(30);
    list->FieldByName(QStringLiteral("Fecha"))->setAlignment(dataset::Alignment::Center);
    list->FieldByName(QStringLiteral("Numero"))->setDisplayLabel(QStringLiteral("Número Asiento"));
    return list;
}

// Writes by field name, so the definitions may be reordered but not renamed. Post closes the
// append, leaving the table ready for the next entry.
void AddPostedEntry(
    TfwMemoryDataSet &list, int empresa, int ejercicio, int numero, const QDateTime &fecha, const QString &titulo)
{
    list.Append();
    list.FieldByName(QStringLiteral("Empresa"))->setAsInteger(empresa);
    list.FieldByName(QStringLiteral("Ejercicio"))->setAsInteger(ejercicio);
    list.FieldByName(QStringLiteral("Numero"))->setAsInteger(numero);
    list.FieldByName(QStringLiteral("Fecha"))->setAsDateTime(fecha);
    list.FieldByName(QStringLiteral("Titulo"))->setAsString(titulo);
    list.Post();
}

} // namespace talvo
