/*
 * Describes the two tables behind the print formats, one row per format and one per format and
 * kind of document, and the lookup list that offers the formats. The components name their table
 * and key in GetParams and create their fields in DefineFields. The list keeps one component of
 * its own, created in PrepareList and filled in OpenList, so PrepareList has to run first.
 */
#include "reports/dmFormatosDocumentos.h"

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"

namespace talvo {

// A name's position is the value stored in TipoDoc: moving or inserting one changes what existing
// rows mean. A new kind goes at the end, with DocumentTypeCount raised to match.
const QStringList &DocumentTypeNames()
{
    static const QStringList names {
        QStringLiteral("Presupuesto Ventas"),
        QStringLiteral("Pedido Ventas"),
        QStringLiteral("Albaran Ventas"),
        QStringLiteral("Factura Ventas"),
        QStringLiteral("Recibo Cobros"),
        QStringLiteral("Pedido Compras"),
        QStringLiteral("Ticket"),
        QStringLiteral("Presupuesto Compras"),
        QStringLiteral("Factura Simplificada"),
        QStringLiteral("Contrato Alquiler"),
        QStringLiteral("Devolución Alquiler"),
        QStringLiteral("Presupuesto Alquiler"),
    };
    return names;
}

QString DocumentTypeName(int type)
{
    // Both bounds are tested because at() takes no index out of range: 3 gives "Factura Ventas",
    // while 12 and -1 give an empty text.
    return type >= 0 && type < DocumentTypeNames().size() ? DocumentTypeNames().at(type) : QString();
}

void TdcFormatosDocumentosCab::GetParams(TfwDCParams &params)
{
    params.TableName = QStringLiteral("FormatosDocumentosCab");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    params.PerCompany = false;
    Caption = QStringLiteral("FormatosDocumentosCab");
}

void TdcFormatosDocumentosCab::DefineFields()
{
    Codigo = AddStringField(QStringLiteral("Codigo"));
    Codigo->setDisplayLabel(QStringLiteral("Codigo"));
    Codigo->GetAnnex()->EditModule = QStringLiteral("TkvGN097C");
    Descripcion = AddStringField(QStringLiteral("Descripcion"));
    Descripcion->setDisplayLabel(QStringLiteral("Descripción"));
}

// Directions 0 to 3 mean first, prior, next and last. The navigator only finds the key; SelectByPK
// then loads that record, and is not called when nothing was found, so the current record stays.
bool TdcFormatosDocumentosCab::NavigateRecord(int direction)
{
    TfwSQLNavigator *nav = GetNavigator();
    const QList<dataset::Field *> keys = GetKeyFieldList();
    const QVariant current = Active() && !IsEmpty() ? GetPKValues() : QVariant();
    bool found = false;
    switch (direction) {
    case 0:
        found = nav->First(keys, QVariant(), QVariant());
        break;
    case 1:
        found = nav->Prior(keys, current, QStringLiteral("<"));
        break;
    case 2:
        found = nav->Next(keys, current, QStringLiteral(">"));
        break;
    case 3:
        found = nav->Last(keys, QVariant(), QVariant());
        break;
    default:
        return false;
    }
    return found && SelectByPK(nav->KeyValues());
}

void TdcFormatosDocumentosLin::GetParams(TfwDCParams &params)
{
    params.TableName = QStringLiteral("FormatosDocumentosLin");
    // The key is the pair: a format has at most one layout for a kind of document.
    params.PrimaryKeyFields = QStringLiteral("Formato;TipoDoc");
    params.PerCompany = false;
    Caption = QStringLiteral("FormatosDocumentosLin");
}

void TdcFormatosDocumentosLin::DefineFields()
{
    Formato = AddStringField(QStringLiteral("Formato"));
    Formato->setDisplayLabel(QStringLiteral("Codigo Formato"));
    TipoDoc = AddSmallintField(QStringLiteral("TipoDoc"));
    TipoDoc->setDisplayLabel(QStringLiteral("Tipo Documento"));
    TipoDoc->SetEnumText(MakeEnumText(DocumentTypeNames()));
    TipoDoc->setAlignment(dataset::Alignment::Left);
    TipoDoc->setDisplayWidth(25);
    Objeto = AddMemoField(QStringLiteral("Objeto"));
    Objeto->setDisplayLabel(QStringLiteral("Formato Documento"));
    Objeto->setDisplayWidth(25);
}

TluFormatosDocumentosCab::TluFormatosDocumentosCab(QObject *owner)
    : TfwLookUpList(owner)
{
}

void TluFormatosDocumentosCab::PrepareList()
{
    TfwLookUpList::PrepareList();
    // Created once and kept; preparing the list again reuses the same component.
    if (!m_dc)
        m_dc = TfwDataComponent::Create<TdcFormatosDocumentosCab>(
            this, QString(), ReadConnection(), {.Company = Company()});
    SetListDataSet(m_dc->DataSet());
    SetKeyField(QStringLiteral("Codigo"));
    SetListField(QStringLiteral("Codigo;Descripcion"));
}

bool TluFormatosDocumentosCab::OpenList()
{
    return m_dc->SelectAll(0, QStringLiteral("Codigo"));
}

} // namespace talvo
