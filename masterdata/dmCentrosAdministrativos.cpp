/*
 * Describes the administrative centres table, in which all the listed columns are required, and
 * the lookup over it. DefineFields fills the field pointers that DataNewRecord relies on for its
 * country default.
 */
#include "masterdata/dmCentrosAdministrativos.h"

#include "framework/data/fwFieldTable.h"
#include "masterdata/CommercialFields.h"

namespace talvo {

using namespace commercial;

void TdcCentrosAdministrativos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Centros Administrativos");
    params.TableName = QStringLiteral("CentrosAdministrativos");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    // Turns off the split by company, so a change made here is seen from every company.
    params.PerCompany = false;
}

void TdcCentrosAdministrativos::DefineFields()
{
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código"},
        {.field = &Nombre, .name = "Nombre", .label = "Nombre"},
        {.field = &Direccion, .name = "Direccion", .label = "Dirección"},
        {.field = &Poblacion, .name = "Poblacion", .label = "Población"},
        {.field = &CPostal, .name = "CPostal", .label = "C. Postal"},
        {.field = &Estado, .name = "Estado", .label = "Provincia"},
        {.field = &Pais, .name = "Pais", .label = "País"},
    });
    // Runs after AddFields because the braces copy the pointer values; taken earlier, they would
    // all be null.
    for (TfwStringField *f : {Codigo, Nombre, Direccion, Poblacion, CPostal, Estado, Pais})
        f->setRequired(true);
}

void TdcCentrosAdministrativos::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // The three-letter country code electronic invoices carry.
    Pais->setAsString(QStringLiteral("ESP"));
}

// No filter is declared, so the list is not narrowed by status or owner.
TluCentrosAdministrativos::TluCentrosAdministrativos(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luCentrosAdministrativos",
            .key = "Codigo",
            .list = "Codigo;Nombre",
            .window = "TkvGN045",
            .order = "Codigo"})
{
}

} // namespace talvo
