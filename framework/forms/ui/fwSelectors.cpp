#include "framework/forms/ui/fwSelectors.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwFilterRules.h"
#include "framework/forms/ui/fwPickers.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

// What a tree entry stands for.
constexpr int kSelectorTableRole = Qt::UserRole + 20;
constexpr int kSelectorFieldRole = Qt::UserRole + 21;
constexpr int kSelectorCalculatedRole = Qt::UserRole + 22;

void setSelectorEntry(QTreeWidgetItem *item, const QString &table, const QString &field, bool calculated)
{
    item->setData(0, kSelectorTableRole, table);
    item->setData(0, kSelectorFieldRole, field);
    item->setData(0, kSelectorCalculatedRole, calculated);
}

} // namespace

TfwBaseSelectorEx::TfwBaseSelectorEx(QObject *owner)
    : QObject(owner)
    , m_dialog(new TfwFormDualList())
{
}

TfwBaseSelectorEx::~TfwBaseSelectorEx()
{
    delete m_dialog;
}

void TfwBaseSelectorEx::fillTree()
{
    if (Sources) {
        for (const auto &source : *Sources) {
            TfwDataComponent *dc = source->DataComponent;
            if (!dc)
                continue;
            QTreeWidgetItem *parent = m_dialog->AddSource(source->GetCaption());
            dataset::DataSet *ds = dc->DataSet();
            if (!ds)
                continue;
            for (dataset::Field *f : ds->Fields()) {
                if (!f->Visible() || f->IsCalculated())
                    continue;
                QTreeWidgetItem *leaf
                    = m_dialog->AddSource(source->GetCaption() + QStringLiteral(".") + f->DisplayName(), parent);
                setSelectorEntry(leaf, dc->TableName(), f->FieldName(), false);
                TfwFormDualList::SetStateIndex(leaf, -1);
            }
        }
    }
    if (CalculatedCols && CalculatedCols->Count() > 0) {
        QTreeWidgetItem *parent = m_dialog->AddSource(CalculatedCaption());
        for (const auto &col : *CalculatedCols) {
            QTreeWidgetItem *leaf = m_dialog->AddSource(col->DisplayLabel(), parent);
            setSelectorEntry(leaf, col->TableName, col->FieldName, true);
        }
    }
}

QTreeWidgetItem *TfwBaseSelectorEx::findEntry(const Entry &entry) const
{
    QTreeWidget *tree = m_dialog->SourceList();
    // Only the first source of the exact table name is searched.
    if (Sources) {
        if (TfwQuerySource *source = Sources->FindByTableExact(entry.TableName)) {
            for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                QTreeWidgetItem *parent = tree->topLevelItem(i);
                if (parent->text(0) != source->GetCaption() || parent->childCount() == 0
                    || parent->child(0)->data(0, kSelectorCalculatedRole).toBool())
                    continue;
                for (int c = 0; c < parent->childCount(); ++c) {
                    QTreeWidgetItem *leaf = parent->child(c);
                    if (leaf->data(0, kSelectorTableRole).toString() == entry.TableName
                        && leaf->data(0, kSelectorFieldRole).toString().compare(entry.FieldName, Qt::CaseInsensitive)
                            == 0)
                        return leaf;
                }
                return nullptr;
            }
            return nullptr;
        }
    }
    const int last = tree->topLevelItemCount() - 1;
    QTreeWidgetItem *calc
        = last >= 0 && CalculatedCols && CalculatedCols->Count() > 0 ? tree->topLevelItem(last) : nullptr;
    if (!calc)
        return nullptr;
    for (int c = 0; c < calc->childCount(); ++c) {
        QTreeWidgetItem *leaf = calc->child(c);
        if (leaf->data(0, kSelectorTableRole).toString().compare(entry.TableName, Qt::CaseInsensitive) == 0
            && leaf->data(0, kSelectorFieldRole).toString().compare(entry.FieldName, Qt::CaseInsensitive) == 0)
            return leaf;
    }
    return nullptr;
}

bool TfwBaseSelectorEx::run(const QString &caption, const std::vector<Entry> &current, std::vector<Choice> &chosen)
{
    m_dialog->Clear();
    m_dialog->setWindowTitle(caption);
    fillTree();
    for (const Entry &entry : current) {
        if (QTreeWidgetItem *leaf = findEntry(entry)) {
            if (entry.State >= 0)
                TfwFormDualList::SetStateIndex(leaf, entry.State);
            m_dialog->AddChosen(leaf);
        }
    }
    m_dialog->Changed = false;
    if (!m_dialog->Execute() || !m_dialog->Changed)
        return false;
    chosen.clear();
    for (QTreeWidgetItem *leaf : m_dialog->ChosenNodes())
        chosen.push_back({leaf->data(0, kSelectorTableRole).toString(), leaf->data(0, kSelectorFieldRole).toString(),
            leaf->data(0, kSelectorCalculatedRole).toBool(), TfwFormDualList::StateIndex(leaf)});
    return true;
}

bool TfwFiltersSelectorEx::Execute(TfwQueryFilters &filters)
{
    std::vector<TfwQueryFilter> copy;
    std::vector<Entry> current;
    for (const auto &f : filters) {
        copy.push_back(*f);
        current.push_back({f->TableName, f->FieldName});
    }
    std::vector<Choice> chosen;
    if (!run(QStringLiteral("Seleccionar Campos a Filtrar"), current, chosen))
        return false;
    filters.Clear();
    for (const Choice &c : chosen) {
        TfwQueryFilter *f = filters.Add(c.TableName, c.FieldName);
        if (c.Calculated)
            continue;
        for (const TfwQueryFilter &old : copy)
            if (old.TableName.compare(c.TableName, Qt::CaseInsensitive) == 0
                && old.FieldName.compare(c.FieldName, Qt::CaseInsensitive) == 0) {
                *f = old;
                break;
            }
    }
    return true;
}

bool TfwColumnsSelectorEx::Execute(TfwQueryCols &columns)
{
    std::vector<Entry> current;
    for (const auto &c : columns)
        current.push_back({c->TableName, c->FieldName});
    std::vector<Choice> chosen;
    if (!run(QStringLiteral("Seleccionar Campos a Mostrar"), current, chosen))
        return false;
    columns.Clear();
    for (const Choice &c : chosen)
        columns.Add(c.TableName, c.FieldName);
    return true;
}

bool TfwGroupBySelector::Execute(TfwQueryCols &columns)
{
    std::vector<Entry> current;
    for (const auto &c : columns)
        current.push_back({c->TableName, c->FieldName});
    std::vector<Choice> chosen;
    if (!run(QStringLiteral("Seleccionar Campos para Agrupar"), current, chosen))
        return false;
    columns.Clear();
    for (const Choice &c : chosen)
        columns.Add(c.TableName, c.FieldName);
    return true;
}

bool TfwOrderSelectorEx::Execute(TfwQueryOrder &order)
{
    Dialog()->SetOptions(QStringLiteral(" Orden "), {QStringLiteral("Ascendente"), QStringLiteral("Descendente")});
    Dialog()->ShowOptions(true);
    std::vector<Entry> current;
    for (const auto &o : order)
        current.push_back({o->TableName, o->FieldName, o->Descendent ? 1 : 0});
    std::vector<Choice> chosen;
    if (!run(QStringLiteral("Seleccionar Campos a Ordenar"), current, chosen))
        return false;
    order.Clear();
    for (const Choice &c : chosen)
        order.Add(c.TableName, c.FieldName, c.State == 1);
    return true;
}

// ---- Help window ---------------------------------------------------------------

TfrmHelpFilters::TfrmHelpFilters(QWidget *owner)
    : QDialog(owner)
    , m_grid(new QTableWidget(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Criterios en Filtros"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(
        QStringLiteral("Rellene las casillas de filtro con los datos que desea buscar. Puede usar algunos símbolos "
                       "especiales o expresiones.  A continuación se detallan los distintos formatos que se suelen "
                       "utilizar:"),
        this);
    label->setWordWrap(true);
    layout->addWidget(label);
    layout->addWidget(m_grid);
    const auto &rows = FilterHelpRows();
    m_grid->setColumnCount(4);
    m_grid->setRowCount(int(rows.size()));
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < 4; ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(rows[size_t(r)].at(c)));
    m_grid->setColumnWidth(0, 50);
    m_grid->setColumnWidth(1, 140);
    m_grid->setColumnWidth(2, 150);
    resize(760, 480);
    fitLastColumn();
}

void TfrmHelpFilters::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    fitLastColumn();
}

void TfrmHelpFilters::fitLastColumn()
{
    m_grid->setColumnWidth(3, std::max(0, m_grid->width() - 50 - 140 - 150 - 4));
}

} // namespace talvo
