#include "masterdata/dmBancos.h"

#include "masterdata/CommercialFields.h"
#include "masterdata/MasterNavigation.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/dmUsuarios.h"

namespace talvo {

using namespace commercial;

void TdcBancos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Bancos");
    params.TableName = QStringLiteral("Bancos");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

void TdcBancos::DefineFields()
{
    Codigo = text(*this, "Codigo", QStringLiteral("Código"));
    Codigo->setRequired(true);
    code(Codigo);
    newRowOnly(Codigo);
    Nombre = text(*this, "Nombre", QStringLiteral("Nombre"), 30);
    CuentaContable = text(*this, "CuentaContable", QStringLiteral("Cuenta Contable"));
    CuentaContable->GetAnnex()->EditModule = QStringLiteral("TkvLDG512C");
    CuentaEfecDescontados = text(*this, "CuentaEfecDescontados", QStringLiteral("Cuenta Efectos Descontados"));
    CuentaEfecDescontados->GetAnnex()->EditModule = QStringLiteral("TkvLDG512C");
    CuentaDeudasPorEfectos = text(*this, "CuentaDeudasPorEfectos", QStringLiteral("Cuenta Deudas por Efectos"));
    CuentaDeudasPorEfectos->GetAnnex()->EditModule = QStringLiteral("TkvLDG512C");
    Estatus = enumeration(
        *this, "Estatus", QStringLiteral("Estatus"), {QStringLiteral("Activo"), QStringLiteral("Baja")}, 12);
    Estatus->setAlignment(dataset::Alignment::Left);
    CCC = text(*this, "CCC", QStringLiteral("IBAN"));
    code(CCC);
    CCC->GetAnnex()->UpperCase = true;
    CCC->setEditMask(ibanEditMask());
    IBAN = text(*this, "IBAN", QStringLiteral("(Obsoleto)"));
    code(IBAN);
    IBAN->setVisible(false);
    Swift = text(*this, "Swift", QStringLiteral("BIC"), 18);
    code(Swift);
    Swift->GetAnnex()->UpperCase = true;
    lookup(Swift, "TluBancosBIC");
    RemesaSufijo = text(*this, "RemesaSufijo", QStringLiteral("Sufijo Ordenante Remesa"));
    NIF = text(*this, "NIF", QStringLiteral("NIF"));
    DirFiscal1 = text(*this, "DirFiscal1", QStringLiteral("Dir. Fiscal 1"));
    DirFiscal2 = text(*this, "DirFiscal2", QStringLiteral("Dir. Fiscal 2"));
    Poblacion = text(*this, "Poblacion", QStringLiteral("Población"));
    CPostal = text(*this, "CPostal", QStringLiteral("C.Postal"));
    Estado = text(*this, "Estado", QStringLiteral("Provincia"));
    Pais = text(*this, "Pais", QStringLiteral("Pais"));
    Responsable = text(*this, "Responsable", QStringLiteral("Responsable"));
    Telefono1 = text(*this, "Telefono1", QStringLiteral("Telefono 1"));
    Telefono2 = text(*this, "Telefono2", QStringLiteral("Telefono 2"));
    Telefono3 = text(*this, "Telefono3", QStringLiteral("Telefono 3"));
    Fax = text(*this, "Fax", QStringLiteral("Fax"));
    EMail1 = text(*this, "EMail1", QStringLiteral("EMail 1"));
    EMail2 = text(*this, "EMail2", QStringLiteral("EMail 2"));
    PaginaWeb = text(*this, "PaginaWeb", QStringLiteral("Página Web"));
    Comentario = text(*this, "Comentario", QStringLiteral("Comentario"));
    FechaAlta = dateTime(*this, "FechaAlta", QStringLiteral("Fecha Alta"));
    readOnly(FechaAlta);
    Actualizado = dateTime(*this, "Actualizado", QStringLiteral("Actualizado"));
    readOnly(Actualizado);
    Operador = AddSmallintField(QStringLiteral("Operador"));
    Operador->setDisplayLabel(QStringLiteral("Operador"));
    readOnly(Operador);
    Operador->GetAnnex()->LookupListClass = &TluUsuarios::staticMetaObject;
    CuentaRiesgoCedente = text(*this, "CuentaRiesgoCedente", QStringLiteral("Cuenta Riesgo Cedente"));
    IdentificadorCedente = text(*this, "IdentificadorCedente", QStringLiteral("Identificador Cedente"));
    const FreeColumns free = freeColumns(*this);
    LibreTexto1 = free.LibreTexto1;
    LibreTexto2 = free.LibreTexto2;
    LibreFecha1 = free.LibreFecha1;
    LibreEntero1 = free.LibreEntero1;
    LibreNumerico1 = free.LibreNumerico1;
}

void TdcBancos::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    FechaAlta->setValue(QDateTime::currentDateTime());
    RemesaSufijo->setAsString(kvRegistroEmpresaActiva().SEPA_Sufijo);
    Estatus->setAsInteger(0);
}

void TdcBancos::DataBeforePost()
{
    stamp(Actualizado, Operador);
}

bool TdcBancos::NavigateRecord(int direction)
{
    return NavigateInKeyOrder(*this, direction);
}

TluBancos::TluBancos(QObject *owner)
    : TfwLookUpList(owner)
{
}

void TluBancos::PrepareList()
{
    TfwLookUpList::PrepareList();
    if (!m_dc)
        m_dc = TfwDataComponent::Create<TdcBancos>(this, QStringLiteral("luBancos"), ReadConnection());
    SetListDataSet(m_dc->DataSet());
    SetKeyField(QStringLiteral("Codigo"));
    SetListField(QStringLiteral("Codigo;Nombre"));
    SetEditModule(QStringLiteral("TkvCA003"));
}

bool TluBancos::OpenList()
{
    return m_dc->SelectWhereCurrentCompany(
        QStringLiteral("Estatus"), 0, QStringLiteral("Codigo"), 0, QStringLiteral("="));
}

} // namespace talvo
