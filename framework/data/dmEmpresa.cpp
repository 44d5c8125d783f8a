#include "framework/data/dmEmpresa.h"

namespace talvo {

void TdcEmpresa::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Empresa");
    params.TableName = QStringLiteral("Empresa");
    params.PrimaryKeyFields = QStringLiteral("ID");
    params.PerCompany = false;
    Customizable = false;
}

void TdcEmpresa::DefineFields()
{
    ID = AddSmallintField(QStringLiteral("ID"));
    ID->setDisplayLabel(QStringLiteral("Nº"));
    Nombre = AddStringField(QStringLiteral("Nombre"));
    Nombre->setDisplayLabel(QStringLiteral("Nombre"));
    Nombre->setDisplayWidth(35);
    NIF = AddStringField(QStringLiteral("NIF"));
    NIF->setDisplayLabel(QStringLiteral("NIF"));
    Decimales = AddSmallintField(QStringLiteral("Decimales"));
    Decimales->setDisplayLabel(QStringLiteral("Decimales"));
    Decimales->setVisible(false);
    Parametros = AddMemoField(QStringLiteral("Parametros"));
    Parametros->setDisplayLabel(QStringLiteral("Parametros"));
    Parametros->setVisible(false);
    PeriodoProtegido = AddDateTimeField(QStringLiteral("PeriodoProtegido"));
    PeriodoProtegido->setDisplayLabel(QStringLiteral("PeriodoProtegido"));
    PeriodoProtegido->setVisible(false);
}

} // namespace talvo
