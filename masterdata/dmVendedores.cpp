#include "masterdata/dmVendedores.h"

#include "masterdata/CommercialFields.h"

namespace talvo {

using namespace commercial;

void TdcVendedores::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Vendedores");
    params.TableName = QStringLiteral("Vendedores");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    AuditFields = QStringLiteral("Nombre");
}

void TdcVendedores::DefineFields()
{
    Codigo = text(*this, "Codigo", QStringLiteral("Codigo"));
    code(Codigo);
    Nombre = text(*this, "Nombre", QStringLiteral("Nombre"), 30);
    GrupoComis = text(*this, "GrupoComis", QStringLiteral("Grupo Comisión"));
    GrupoComis->GetAnnex()->LookupListClass = &TluComisionesGrupos::staticMetaObject;
    EMail1 = text(*this, "EMail1", QStringLiteral("Email"));
}

void TdcVendedores2::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Vendedores");
    params.TableName = QStringLiteral("Vendedores");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

void TdcVendedores2::DefineFields()
{
    Codigo = text(*this, "Codigo", QStringLiteral("Código"));
    Codigo->setRequired(true);
    code(Codigo);
    Nombre = text(*this, "Nombre", QStringLiteral("Nombre"));
    GrupoComis = text(*this, "GrupoComis", QStringLiteral("Grupo Comisión"));
    code(GrupoComis);
    GrupoComis->GetAnnex()->LookupListClass = &TluComisionesGrupos::staticMetaObject;
    Estatus = enumeration(
        *this, "Estatus", QStringLiteral("Estatus"), {QStringLiteral("Activo"), QStringLiteral("Baja")}, 12);
    Estatus->setAlignment(dataset::Alignment::Left);
    Estatus->setVisible(false);
    NIF = text(*this, "NIF", QStringLiteral("NIF"));
    PorcRetencion = AddBCDField(QStringLiteral("PorcRetencion"));
    PorcRetencion->setDisplayLabel(QStringLiteral("% Retención"));
    // The two address labels are spelled so on the agent card.
    DirFiscal1 = text(*this, "DirFiscal1", QStringLiteral("Dirrección"));
    DirFiscal2 = text(*this, "DirFiscal2", QStringLiteral("Dirrección (cont.)"));
    Poblacion = text(*this, "Poblacion", QStringLiteral("Población"));
    CPostal = text(*this, "CPostal", QStringLiteral("Cód. Postal"));
    CPostal->GetAnnex()->EditModule = QStringLiteral("TkvGN039B");
    Estado = text(*this, "Estado", QStringLiteral("Provincia"));
    code(Estado, true);
    Pais = text(*this, "Pais", QStringLiteral("País"));
    code(Pais, true);
    lookup(Pais, "TluPaises");
    Telefono1 = text(*this, "Telefono1", QStringLiteral("Teléfono 1"));
    Telefono2 = text(*this, "Telefono2", QStringLiteral("Teléfono 2"));
    Telefono3 = text(*this, "Telefono3", QStringLiteral("Teléfono 3"));
    Fax = text(*this, "Fax", QStringLiteral("Fax"));
    EMail1 = text(*this, "EMail1", QStringLiteral("EMail 1"));
    EMail2 = text(*this, "EMail2", QStringLiteral("EMail 2"));
    CCC = text(*this, "CCC", QStringLiteral("Cta. Bancária"), 24);
    CCC->setEditMask(ibanEditMask());
    PaginaWeb = text(*this, "PaginaWeb", QStringLiteral("Pagina Web"));
    Comentario = text(*this, "Comentario", QStringLiteral("Comentario"), 60);
    const FreeColumns free = freeColumns(*this);
    LibreTexto1 = free.LibreTexto1;
    LibreTexto2 = free.LibreTexto2;
    LibreFecha1 = free.LibreFecha1;
    LibreEntero1 = free.LibreEntero1;
    LibreNumerico1 = free.LibreNumerico1;
}

void TdcComisionesGrupos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Grupos Comisiones");
    params.TableName = QStringLiteral("ComisionesGrupos");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

void TdcComisionesGrupos::DefineFields()
{
    Codigo = text(*this, "Codigo", QStringLiteral("Código"));
    Codigo->setRequired(true);
    code(Codigo);
    Descripcion = text(*this, "Descripcion", QStringLiteral("Descripción"));
}

void TdcComisiones::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Tabla Comisiones");
    params.TableName = QStringLiteral("Comisiones");
    params.PrimaryKeyFields = QStringLiteral("GrupoComision;CategoriaProducto");
}

void TdcComisiones::DefineFields()
{
    GrupoComision = text(*this, "GrupoComision", QStringLiteral("Grupo Comisión"));
    code(GrupoComision);
    GrupoComision->GetAnnex()->LookupListClass = &TluComisionesGrupos::staticMetaObject;
    CategoriaProducto = text(*this, "CategoriaProducto", QStringLiteral("Categoría Producto"));
    code(CategoriaProducto);
    lookup(CategoriaProducto, "TluProductosCategorias");
    FechaInicio = dateTime(*this, "FechaInicio", QStringLiteral("Fecha Inicio"));
    FechaFin = dateTime(*this, "FechaFin", QStringLiteral("Fecha Fin"));
    Comision = AddBCDField(QStringLiteral("Comision"));
    Comision->setDisplayLabel(QStringLiteral("% Comisión"));
    FactorDirecto = AddBCDField(QStringLiteral("FactorDirecto"));
    FactorDirecto->setDisplayLabel(QStringLiteral("Factor Directo"));
    FactorIndirecto = AddBCDField(QStringLiteral("FactorIndirecto"));
    FactorIndirecto->setDisplayLabel(QStringLiteral("Factor Indirecto"));
}

void TdcComisiones::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // The percentage applies unchanged until a factor is set.
    FactorDirecto->setAsInteger(1);
    FactorIndirecto->setAsInteger(1);
}

TluVendedores::TluVendedores(QObject *owner)
    : TfwLookUpList(owner)
{
}

void TluVendedores::PrepareList()
{
    TfwLookUpList::PrepareList();
    if (!m_dc)
        m_dc = TfwDataComponent::Create<TdcVendedores>(this, QStringLiteral("luVendedores"), ReadConnection());
    SetListDataSet(m_dc->DataSet());
    SetKeyField(QStringLiteral("Codigo"));
    SetListField(QStringLiteral("Codigo;Nombre"));
    SetEditModule(QStringLiteral("TkvVE901"));
}

bool TluVendedores::OpenList()
{
    return m_dc->SelectAllCurrentCompany(QStringLiteral("Codigo"));
}

TluComisionesGrupos::TluComisionesGrupos(QObject *owner)
    : TfwLookUpList(owner)
{
}

void TluComisionesGrupos::PrepareList()
{
    TfwLookUpList::PrepareList();
    if (!m_dc)
        m_dc = TfwDataComponent::Create<TdcComisionesGrupos>(
            this, QStringLiteral("luComisionesGrupos"), ReadConnection());
    SetListDataSet(m_dc->DataSet());
    SetKeyField(QStringLiteral("Codigo"));
    SetListField(QStringLiteral("Codigo;Descripcion"));
    SetEditModule(QStringLiteral("TkvVE902"));
}

bool TluComisionesGrupos::OpenList()
{
    return m_dc->SelectAllCurrentCompany(QStringLiteral("Codigo"));
}

} // namespace talvo
