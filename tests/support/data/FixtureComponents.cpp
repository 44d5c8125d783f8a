#include "tests/support/data/FixtureComponents.h"

using namespace talvo;

void TdcFxClientes::GetParams(TfwDCParams &p)
{
    p.TableName = QStringLiteral("fx_clientes");
    p.PrimaryKeyFields = QStringLiteral("Codigo");
    Customizable = false;
}

void TdcFxClientes::DefineFields()
{
    Codigo = AddStringField(QStringLiteral("Codigo"));
    Nombre = AddStringField(QStringLiteral("Nombre"));
}

void TdcFxPedidos::GetParams(TfwDCParams &p)
{
    p.TableName = QStringLiteral("fx_pedidos");
    p.PrimaryKeyFields = QStringLiteral("Numero");
    Customizable = false;
}

void TdcFxPedidos::DefineFields()
{
    AddIntegerField(QStringLiteral("Numero"));
    AddStringField(QStringLiteral("Cliente"));
}

void TdcFxLineas::GetParams(TfwDCParams &p)
{
    p.TableName = QStringLiteral("fx_pedidos_lineas");
    p.PrimaryKeyFields = QStringLiteral("Numero;Linea");
    Customizable = false;
}

void TdcFxLineas::DefineFields()
{
    AddIntegerField(QStringLiteral("Numero"));
    AddIntegerField(QStringLiteral("Linea"));
    AddStringField(QStringLiteral("Texto"));
}
