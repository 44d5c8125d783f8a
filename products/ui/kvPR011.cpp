#include "products/ui/kvPR011.h"

#include <QPainter>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "platform/core/Color.h"
#include "platform/dataset/core/Field.h"
#include "products/ProductExplorer.h"
#include "reports/ui/fwModLRep.h"

namespace talvo {

namespace {

const QString kExplorerCaption = QStringLiteral("Productos: Explorar");
const QString kProductoNode = QStringLiteral("Producto");
const QString kAlmacenNode = QStringLiteral("Almacen");
const QString kLoteNode = QStringLiteral("Lote");
const QString kAtributoNodes[] = {
    QStringLiteral("VariantesAtributo1"), QStringLiteral("VariantesAtributo2"), QStringLiteral("VariantesAtributo3")};

// The filter nodes in the order a key array fills them.
QStringList explorerNodeNames()
{
    return {kProductoNode, kAlmacenNode, kLoteNode, kAtributoNodes[0], kAtributoNodes[1], kAtributoNodes[2]};
}

} // namespace

TkvPR011::TkvPR011(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleNavigateForm(owner, embedded, master)
{
    SetModuleCaption(kExplorerCaption);
}

TkvPR011::~TkvPR011() = default;

void TkvPR011::mfOnCreate()
{
    TfwModuleNavigateForm::mfOnCreate();
    m_explorer = new TProductExplorer(this, SessionConnection);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    sheet->AddNode(QStringLiteral("Producto"), kProductoNode, ntString)->EditModule = QStringLiteral("TkvPR010");
    sheet->AddNode(QStringLiteral("Almacen"), kAlmacenNode, ntString)->LookupClass = QStringLiteral("TluAlmacenes");
    sheet->AddNode(QStringLiteral("Lote"), kLoteNode, ntString);
    TfwDataSheetNode *variants = sheet->AddNode(QStringLiteral("Variantes"), QString(), ntGroup);
    for (int i = 0; i < 3; ++i) {
        TfwDataSheetNode *node
            = sheet->AddChildNode(variants, QStringLiteral("Atributo %1").arg(i + 1), ntString, kAtributoNodes[i]);
        node->LookupClass = QStringLiteral("TluVariante%1").arg(i + 1);
    }
    sheet->EndUpdate();
    variants->Expand();
    for (const QString &name : explorerNodeNames())
        sheet->FindNode(name)->OnChange = [this](TfwDataSheetNode *) { SetResultDataSet(nullptr); };

    ResultTable()->FieldByName(QStringLiteral("Unidades"))->setVisible(true);
    TfwDBGrid *grid = Grid();
    grid->DefaultDrawing = false;
    grid->OnDrawColumnCell = [this](TfwCustomDBGrid &g, QPainter &p, const QRect &r, int, TColumn *column,
                                 TGridDrawState) { drawResultCell(g, p, r, column); };
}

void TkvPR011::LoadUserData()
{
    TfwModuleNavigateForm::LoadUserData();
    for (const QString &name : explorerNodeNames())
        setNode(name, ReadString(name, QString()));
}

void TkvPR011::SaveUserData()
{
    TfwModuleNavigateForm::SaveUserData();
    for (const QString &name : explorerNodeNames())
        WriteString(name, DataSheet()->FindNode(name)->GetValue().toString());
}

void TkvPR011::setNode(const QString &name, const QString &value)
{
    DataSheet()->FindNode(name)->SetValue(value);
}

void TkvPR011::SetProducto(const QString &codigo)
{
    setNode(kProductoNode, codigo);
    setNode(kLoteNode, QString());
    for (const QString &name : kAtributoNodes)
        setNode(name, QString());
}

void TkvPR011::SetAlmacen(const QString &almacen)
{
    setNode(kAlmacenNode, almacen);
}

void TkvPR011::SetLote(const QString &lote)
{
    setNode(kLoteNode, lote);
}

TProductExplorerFilter TkvPR011::filter() const
{
    const auto value = [this](const QString &name) { return DataSheet()->FindNode(name)->GetValue().toString(); };
    return {value(kProductoNode), value(kAlmacenNode), value(kLoteNode), value(kAtributoNodes[0]),
        value(kAtributoNodes[1]), value(kAtributoNodes[2])};
}

void TkvPR011::ModuleShown()
{
    TfwModuleNavigateForm::ModuleShown();
    const QVariant key = Link()->KeyValue;
    if (key.typeId() != QMetaType::QVariantList && key.typeId() != QMetaType::QStringList)
        return;
    const QVariantList values = key.toList();
    const QStringList names = explorerNodeNames();
    for (qsizetype i = 0; i < values.size() && i < names.size(); ++i)
        setNode(names.at(i), values.at(i).toString());
    guarded([this] { Explore(); });
}

void TkvPR011::BuildTree()
{
    // A stop leaves no result on screen, even with unchanged filters.
    SetResultDataSet(nullptr);
    const TProductExplorerFilter f = filter().Trimmed();
    setNode(kProductoNode, f.Producto);
    setNode(kAlmacenNode, f.Almacen);
    setNode(kLoteNode, f.Lote);
    setNode(kAtributoNodes[0], f.Atributo1);
    setNode(kAtributoNodes[1], f.Atributo2);
    setNode(kAtributoNodes[2], f.Atributo3);

    const TProductExploration result = m_explorer->Explore(CurrentCompany, f);
    if (!result.Stop.isEmpty())
        RaiseStop(result.Stop);
    SetModuleCaption(f.Producto.isEmpty() ? kExplorerCaption : result.Nombre);
    for (const QString &warning : result.Warnings)
        ShowWarning(warning);

    TfwMemoryDataSet *table = ResultTable();
    for (const TProductExplorerRow &row : result.Rows) {
        table->Append();
        table->FieldByName(QStringLiteral("Codigo"))->setAsInteger(row.Codigo);
        table->FieldByName(QStringLiteral("Descripcion"))->setAsString(row.Tipo);
        table->FieldByName(QStringLiteral("Registros"))->setAsLargeInt(row.Registros);
        table->FieldByName(QStringLiteral("Unidades"))->setAsCurrency(row.Unidades);
        table->FieldByName(QStringLiteral("Importe"))->setAsCurrency(row.Importe);
        if (row.Fecha.isValid())
            table->FieldByName(QStringLiteral("Fecha"))->setAsDateTime(row.Fecha);
        table->Post();
    }
}

void TkvPR011::drawResultCell(TfwCustomDBGrid &grid, QPainter &painter, const QRect &rect, TColumn *column)
{
    // The painted row is the data set's read position: the fields read it.
    const TfwMemoryDataSet *table = ResultTable();
    TProductExplorerRow row;
    row.Codigo = table->FieldByName(QStringLiteral("Codigo"))->AsInteger();
    row.Tipo = table->FieldByName(QStringLiteral("Descripcion"))->AsString();
    row.Registros = table->FieldByName(QStringLiteral("Registros"))->AsLargeInt();
    row.Unidades = table->FieldByName(QStringLiteral("Unidades"))->AsCurrency();
    row.Importe = table->FieldByName(QStringLiteral("Importe"))->AsCurrency();
    switch (ProductExplorerLook(row)) {
    case TProductExplorerLook::Heading: {
        painter.setPen(GridQColor(colors::clBlack));
        QFont font = painter.font();
        font.setBold(false);
        font.setItalic(false);
        font.setUnderline(false);
        font.setStrikeOut(false);
        painter.setFont(font);
        break;
    }
    case TProductExplorerLook::Empty:
        painter.setPen(GridQColor(colors::clGray));
        break;
    case TProductExplorerLook::Negative:
        painter.setPen(GridQColor(colors::clRed));
        break;
    case TProductExplorerLook::Normal:
        break;
    }
    grid.DrawCellText(painter, rect, column);
}

void TkvPR011::OpenDetail()
{
    TfwMemoryDataSet *table = ResultTable();
    if (!table->Active() || table->IsEmpty())
        return;
    const std::optional<TProductExplorerDetail> detail
        = ProductExplorerDetail(table->FieldByName(QStringLiteral("Codigo"))->AsInteger(), filter());
    if (!detail)
        return;
    TfwModuleForm *w = nullptr;
    {
        TfwHourglass hourglass;
        w = CreateModule(detail->ClassName);
        w->Link()->KeyValue = detail->Key;
        if (auto *report = qobject_cast<reports::TfwModuleLinesReport *>(w))
            for (const TProductExplorerFieldFilter &f : detail->Filters)
                report->FieldFilters()->Add(f.Table, f.Field, f.Value);
    }
    w->ShowModule();
}

} // namespace talvo
