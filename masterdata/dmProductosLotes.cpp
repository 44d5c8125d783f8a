#include "masterdata/dmProductosLotes.h"

#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "masterdata/ProductFieldFlags.h"

namespace talvo {

void TdcProductosLotes::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Productos Lotes");
    params.TableName = QStringLiteral("ProductosLotes");
    params.PrimaryKeyFields = QStringLiteral("Producto;Lote;FechaCaducidad");
}

void TdcProductosLotes::DefineFields()
{
    using namespace productfields;
    Producto = AddStringField(QStringLiteral("Producto"));
    Producto->setDisplayLabel(QStringLiteral("Producto"));
    Producto->setRequired(true);
    Code(Producto);
    FixedAfterInsert(Producto);
    Lote = AddStringField(QStringLiteral("Lote"));
    Lote->setDisplayLabel(QStringLiteral("Lote"));
    Lote->setRequired(true);
    Code(Lote);
    FixedAfterInsert(Lote);
    FechaCaducidad = AddDateTimeField(QStringLiteral("FechaCaducidad"));
    FechaCaducidad->setDisplayLabel(QStringLiteral("Fecha Caducidad"));
    FechaCaducidad->setRequired(true);
    FixedAfterInsert(FechaCaducidad);
    FechaCaducidad->GetAnnex()->DateOnly = true;
    Bloqueado = AddSmallintField(QStringLiteral("Bloqueado"));
    Boolean(Bloqueado, QStringLiteral("Bloqueado"));
    Bloqueado->setRequired(true);
    Fecha = AddDateTimeField(QStringLiteral("Fecha"));
    Fecha->setDisplayLabel(QStringLiteral("Fecha"));
    Fecha->setRequired(true);
    ReadOnly(Fecha);
    Motivo = AddStringField(QStringLiteral("Motivo"));
    Motivo->setDisplayLabel(QStringLiteral("Motivo"));
    Motivo->setRequired(true);
    ReadOnly(Motivo);
}

void TdcProductosLotesMotivosBloqueo::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Productos Lotes Motivos Bloqueo");
    params.TableName = QStringLiteral("ProductosLotesMotivosBloqueo");
    params.PrimaryKeyFields = QStringLiteral("Producto;Lote;FechaCaducidad;Fecha");
}

void TdcProductosLotesMotivosBloqueo::DefineFields()
{
    using namespace productfields;
    Producto = AddStringField(QStringLiteral("Producto"));
    Producto->setDisplayLabel(QStringLiteral("Producto"));
    Code(Producto);
    Lote = AddStringField(QStringLiteral("Lote"));
    Lote->setDisplayLabel(QStringLiteral("Lote"));
    Code(Lote);
    FechaCaducidad = AddDateTimeField(QStringLiteral("FechaCaducidad"));
    FechaCaducidad->setDisplayLabel(QStringLiteral("Fecha Caducidad"));
    FechaCaducidad->GetAnnex()->DateOnly = true;
    Fecha = AddDateTimeField(QStringLiteral("Fecha"));
    Fecha->setDisplayLabel(QStringLiteral("Fecha"));
    Bloqueado = AddSmallintField(QStringLiteral("Bloqueado"));
    Boolean(Bloqueado, QStringLiteral("Bloqueado"));
    Motivo = AddStringField(QStringLiteral("Motivo"));
    Motivo->setDisplayLabel(QStringLiteral("Motivo"));
    Usuario = AddSmallintField(QStringLiteral("Usuario"));
    Usuario->setDisplayLabel(QStringLiteral("Usuario"));
    for (dataset::Field *f : DataSet()->Fields()) {
        if (auto *annexed = dynamic_cast<TfwAnnexedField *>(f); annexed && f != GetCompanyField()) {
            f->setRequired(true);
            ReadOnly(annexed);
        }
    }
}

void TdcProductosLotesMotivosBloqueo::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    Usuario->setAsInteger(CurrentUserId);
}

} // namespace talvo
