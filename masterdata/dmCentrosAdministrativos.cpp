#include "masterdata/dmCentrosAdministrativos.h"

#include "masterdata/CommercialFields.h"

namespace talvo {

using namespace commercial;

void TdcCentrosAdministrativos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Centros Administrativos");
    params.TableName = QStringLiteral("CentrosAdministrativos");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    params.PerCompany = false;
}

void TdcCentrosAdministrativos::DefineFields()
{
    Codigo = text(*this, "Codigo", QStringLiteral("Código"));
    Nombre = text(*this, "Nombre", QStringLiteral("Nombre"));
    Direccion = text(*this, "Direccion", QStringLiteral("Dirección"));
    Poblacion = text(*this, "Poblacion", QStringLiteral("Población"));
    CPostal = text(*this, "CPostal", QStringLiteral("C. Postal"));
    Estado = text(*this, "Estado", QStringLiteral("Provincia"));
    Pais = text(*this, "Pais", QStringLiteral("País"));
    for (TfwStringField *f : {Codigo, Nombre, Direccion, Poblacion, CPostal, Estado, Pais})
        f->setRequired(true);
}

void TdcCentrosAdministrativos::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // The three-letter country code electronic invoices carry.
    Pais->setAsString(QStringLiteral("ESP"));
}

TluCentrosAdministrativos::TluCentrosAdministrativos(QObject *owner)
    : TfwLookUpList(owner)
{
}

void TluCentrosAdministrativos::PrepareList()
{
    TfwLookUpList::PrepareList();
    if (!m_dc)
        m_dc = TfwDataComponent::Create<TdcCentrosAdministrativos>(
            this, QStringLiteral("luCentrosAdministrativos"), ReadConnection());
    SetListDataSet(m_dc->DataSet());
    SetKeyField(QStringLiteral("Codigo"));
    SetListField(QStringLiteral("Codigo;Nombre"));
    SetEditModule(QStringLiteral("TkvGN045"));
}

bool TluCentrosAdministrativos::OpenList()
{
    return m_dc->SelectAllCurrentCompany(QStringLiteral("Codigo"));
}

} // namespace talvo
