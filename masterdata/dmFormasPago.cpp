#include "masterdata/dmFormasPago.h"

#include "masterdata/CommercialFields.h"

namespace talvo {

using namespace commercial;

void TdcFormasPago::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Formas de Pago");
    params.TableName = QStringLiteral("FormasPago");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

void TdcFormasPago::DefineFields()
{
    Codigo = text(*this, "Codigo", QStringLiteral("Código"));
    Codigo->setRequired(true);
    code(Codigo);
    newRowOnly(Codigo);
    Descripcion = text(*this, "Descripcion", QStringLiteral("Descripción"), 30);
    NumeroPlazos = AddSmallintField(QStringLiteral("NumeroPlazos"));
    NumeroPlazos->setDisplayLabel(QStringLiteral("Número Plazos"));
    PrimerPlazo = AddSmallintField(QStringLiteral("PrimerPlazo"));
    PrimerPlazo->setDisplayLabel(QStringLiteral("1er. Plazo"));
    RestoPlazos = AddSmallintField(QStringLiteral("RestoPlazos"));
    RestoPlazos->setDisplayLabel(QStringLiteral("Resto Plazos"));
    for (TfwSmallintField *days : {PrimerPlazo, RestoPlazos}) {
        days->setDisplayFormat(QStringLiteral("#,###;;"));
        days->setEditFormat(QStringLiteral("#"));
    }
    TipoEfecto = text(*this, "TipoEfecto", QStringLiteral("Tipo Efecto"));
    code(TipoEfecto, true);
    TipoEfecto->GetAnnex()->LookupListClass = &TluTiposEfecto::staticMetaObject;
    Financiacion = AddBCDField(QStringLiteral("Financiacion"));
    Financiacion->setDisplayLabel(QStringLiteral("% P.Pago / Financiación"));
    Financiacion->setDisplayFormat(QStringLiteral("#0.00 %;;#"));
    Financiacion->setEditFormat(QStringLiteral("##.##"));
    ImporteMinimo = AddBCDField(QStringLiteral("ImporteMinimo"));
    ImporteMinimo->setDisplayLabel(QStringLiteral("Importe Mínimo"));
    SiMinimoCambiarPor = text(*this, "SiMinimoCambiarPor", QStringLiteral("Si Mínimo Cambiar Por"));
    code(SiMinimoCambiarPor, true);
    SiMinimoCambiarPor->GetAnnex()->LookupListClass = &TluFormasPago::staticMetaObject;
    Contrapartida = text(*this, "Contrapartida", QStringLiteral("Contrapartida Asiento"));
    code(Contrapartida);
    Contrapartida->GetAnnex()->EditModule = QStringLiteral("TkvLDG512D");
    DescuentaAbonos = boolean(*this, "DescuentaAbonos", QStringLiteral("Descuenta Abonos"));
    FianzaAlquiler = boolean(*this, "FianzaAlquiler", QStringLiteral("Fianza en Alquiler"));
    PorcIRPF = AddBCDField(QStringLiteral("PorcIRPF"));
    PorcIRPF->setDisplayLabel(QStringLiteral("% IRPF"));
    PorcIRPF->setDisplayWidth(4);
    CalculoIRPF = enumeration(*this, "CalculoIRPF", QStringLiteral("Tipo Cálculo IRPF"),
        {QStringLiteral("Base Imponible"), QStringLiteral("Base Imp. + Cuota IVA")}, 12);
    CalculoIRPF->setAlignment(dataset::Alignment::Left);
    EquivalenciaEDI = text(*this, "EquivalenciaEDI", QStringLiteral("Equivalencia EDI"));
    code(EquivalenciaEDI);
    CodigoCYC = text(*this, "CodigoCYC", QStringLiteral("Código CyC"));
    code(CodigoCYC);
    Cuenta = text(*this, "Cuenta", QStringLiteral("IBAN Transferencia"));
    code(Cuenta);
    Cuenta->GetAnnex()->UpperCase = true;
    Cuenta->setEditMask(ibanEditMask());
    Swift = text(*this, "Swift", QStringLiteral("BIC Transferencia"));
    code(Swift);
    Swift->GetAnnex()->UpperCase = true;
    Swift->setVisible(true);
}

void TdcFormasPago::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    NumeroPlazos->setAsInteger(1);
    CalculoIRPF->setAsInteger(0);
}

void TdcTiposEfecto::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Tipos de Efecto");
    params.TableName = QStringLiteral("TiposEfecto");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

void TdcTiposEfecto::DefineFields()
{
    Codigo = text(*this, "Codigo", QStringLiteral("Código"));
    Codigo->setRequired(true);
    code(Codigo);
    newRowOnly(Codigo);
    Descripcion = text(*this, "Descripcion", QStringLiteral("Descripción"), 30);
    TipoeFactura = enumeration(*this, "TipoeFactura", QStringLiteral("Tipo Factura e"),
        {QString(), QStringLiteral("Al Contado"), QStringLiteral("Recibo Domiciliado"), QStringLiteral("Recibo"),
            QStringLiteral("Transferencia"), QStringLiteral("Cheque"), QStringLiteral("Cheque Conformado"),
            QStringLiteral("Cheque Bancario"), QStringLiteral("Pago con Tarjeta")},
        12);
}

TluFormasPago::TluFormasPago(QObject *owner)
    : TfwLookUpList(owner)
{
}

void TluFormasPago::PrepareList()
{
    TfwLookUpList::PrepareList();
    if (!m_dc)
        m_dc = TfwDataComponent::Create<TdcFormasPago>(this, QStringLiteral("luFormasPago"), ReadConnection());
    SetListDataSet(m_dc->DataSet());
    SetKeyField(QStringLiteral("Codigo"));
    SetListField(QStringLiteral("Codigo;Descripcion"));
    SetEditModule(QStringLiteral("TkvGN005"));
}

bool TluFormasPago::OpenList()
{
    return m_dc->SelectAllCurrentCompany(QStringLiteral("Codigo"));
}

TluTiposEfecto::TluTiposEfecto(QObject *owner)
    : TfwLookUpList(owner)
{
}

void TluTiposEfecto::PrepareList()
{
    TfwLookUpList::PrepareList();
    if (!m_dc)
        m_dc = TfwDataComponent::Create<TdcTiposEfecto>(this, QStringLiteral("luTiposEfecto"), ReadConnection());
    SetListDataSet(m_dc->DataSet());
    SetKeyField(QStringLiteral("Codigo"));
    SetListField(QStringLiteral("Codigo;Descripcion"));
    SetEditModule(QStringLiteral("TkvGN007"));
}

bool TluTiposEfecto::OpenList()
{
    return m_dc->SelectAllCurrentCompany(QStringLiteral("Codigo"));
}

} // namespace talvo
