/*
 * Declares the tables and columns of the companion records that customers and suppliers both keep.
 * A derived side passes its table, caption and key names to the constructor, GetParams hands them
 * to the framework, and DefineFields ties the columns to members. Notes, links and contacts also
 * take the owner's column name and the address of a field pointer, so that AddFields can fill a
 * member the derived side declares.
 */
#include "masterdata/Parties.h"

#include "framework/data/fwFieldTable.h"

namespace talvo {

// The struct is copied but its texts are not: the const char pointers must stay valid as long as
// the component, as string literals do.
TdcPartyCompanion::TdcPartyCompanion(QObject *owner, TPartyCompanion companion)
    : TfwDataComponent(owner)
    , m_companion(companion)
{
}

void TdcPartyCompanion::GetParams(TfwDCParams &params)
{
    // The caption is read as UTF-8 and so may carry accents; the table and key names are read as
    // Latin-1.
    Caption = QString::fromUtf8(m_companion.caption);
    params.TableName = QString::fromLatin1(m_companion.table);
    params.PrimaryKeyFields = QString::fromLatin1(m_companion.keys);
}

TdcPartyCategorias::TdcPartyCategorias(QObject *owner, TPartyCompanion companion, int descriptionWidth)
    : TdcPartyCompanion(owner, companion)
    , m_descriptionWidth(descriptionWidth)
{
}

void TdcPartyCategorias::DefineFields()
{
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Nombre", .code = true},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción", .width = m_descriptionWidth},
    });
}

// Stores only the address of the owner's field pointer. A derived class initialises its members
// after this constructor returns, so nothing may be read or written through ownerField here.
TdcPartyNotas::TdcPartyNotas(
    QObject *owner, TPartyCompanion companion, const char *ownerColumn, TfwIntegerField **ownerField)
    : TdcPartyCompanion(owner, companion)
    , m_ownerColumn(ownerColumn)
    , m_ownerField(ownerField)
{
}

void TdcPartyNotas::DefineFields()
{
    // The owner's column goes through the stored address, so the derived side's member is set,
    // while Notas is set in this class.
    AddFields({
        {.field = m_ownerField, .name = m_ownerColumn, .required = true},
        {.field = &Notas, .name = "Notas"},
    });
}

TdcPartyVinculos::TdcPartyVinculos(
    QObject *owner, TPartyCompanion companion, const char *ownerColumn, TfwIntegerField **ownerField)
    : TdcPartyCompanion(owner, companion)
    , m_ownerColumn(ownerColumn)
    , m_ownerField(ownerField)
{
}

void TdcPartyVinculos::DefineFields()
{
    // The owner is required but closed to editing, so code has to supply it when a link is added.
    AddFields({
        {.field = m_ownerField, .name = m_ownerColumn, .required = true, .edit = TfwEditRestriction::Never},
        {.field = &Nombre, .name = "Nombre", .width = 30, .required = true},
        {.field = &Tipo, .name = "Tipo", .items = {" ", "Documento", "EMail", "WEB Internet"}},
        {.field = &Vinculo, .name = "Vinculo", .label = "Vínculo", .width = 40},
    });
}

TdcPartyContactos::TdcPartyContactos(
    QObject *owner, TPartyCompanion companion, const char *ownerColumn, TfwIntegerField **ownerField)
    : TdcPartyCompanion(owner, companion)
    , m_ownerColumn(ownerColumn)
    , m_ownerField(ownerField)
{
}

void TdcPartyContactos::DefineFields()
{
    // Contador is closed to editing because the database numbers the contacts. Estado and Pais
    // carry emptyIsNull, so a cleared code becomes null instead of an empty text.
    AddFields({
        {.field = m_ownerField, .name = m_ownerColumn, .edit = TfwEditRestriction::Never},
        {.field = &Contador, .name = "Contador", .edit = TfwEditRestriction::Never},
        {.field = &Nombre, .name = "Nombre", .width = 20},
        {.field = &Departamento, .name = "Departamento", .width = 20},
        {.field = &Direccion1, .name = "Direccion1", .label = "Dirección", .width = 30},
        {.field = &Direccion2, .name = "Direccion2", .label = "Dirección 2", .width = 30},
        {.field = &Poblacion, .name = "Poblacion", .label = "Población", .width = 20},
        {.field = &CPostal, .name = "CPostal", .label = "C. Postal", .window = "TkvGN039B"},
        {.field = &Estado, .name = "Estado", .label = "Provincia", .code = true, .emptyIsNull = true},
        {.field = &Pais, .name = "Pais", .code = true, .emptyIsNull = true, .lookup = "TluPaises"},
        {.field = &Telefono1, .name = "Telefono1", .label = "Teléfono 1", .width = 12},
        {.field = &Telefono2, .name = "Telefono2", .label = "Teléfono 2", .width = 12},
        {.field = &Fax, .name = "Fax", .width = 12},
        {.field = &EMail, .name = "EMail", .width = 20},
        {.field = &Comentario, .name = "Comentario", .width = 30},
    });
}

} // namespace talvo
