/*
 * Builds two dialogs that edit a listing report in place: a tabbed designer and, opened from its
 * columns page, a property sheet for single columns. Load copies page settings from the report
 * into widgets, and WriteBack returns them after the dialog closes. Column, filter, order and
 * group changes go to the report at once through selector dialogs, after which RefreshLists
 * redraws the lists from the report. The property sheet holds one column at a time, so the shown
 * column must be stored before another replaces it. Both dialogs keep a plain pointer to the
 * report, which must stay alive while they use it.
 */
#include "reports/ui/fwModLRepDsg.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <utility>

#include "framework/data/fwSecretColumn.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/forms/ui/fwSelectors.h"
#include "framework/util/fwException.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "reports/ui/ReportsWindowServices.h"

namespace talvo::reports {

namespace {

using design::TChosenColumn;

// These roles hold the identity of an offered column on its tree leaf: kind, table name and field
// name. Caption nodes carry no kind, which is how chooseWithDualList tells them from leaves.
constexpr int kChosenKindRole = Qt::UserRole + 40;
constexpr int kChosenTableRole = Qt::UserRole + 41;
constexpr int kChosenFieldRole = Qt::UserRole + 42;

// Slots run inside Qt's event loop, which does not support exceptions passing through it. Whatever
// the action throws is therefore caught here and handed to the application's handler, and the
// dialog stays open.
void runDesignerGuarded(const std::function<void()> &action)
{
    try {
        action();
    } catch (...) {
        HandleApplicationException(std::current_exception());
    }
}

// Gives the colour's identifier when it has one, otherwise "$" and eight upper-case hex digits:
// value 0xABCDEF without an identifier becomes "$00ABCDEF". The cast to quint32 makes a negative
// value print as its 32-bit pattern, so -1 would give "$FFFFFFFF". colorFromText reads both forms
// back.
QString colorText(TColor color)
{
    QString ident;
    if (ColorToIdent(color, &ident))
        return ident;
    return u'$' + QStringLiteral("%1").arg(quint32(color.value), 8, 16, QLatin1Char('0')).toUpper();
}

// Accepts an identifier, "$" with hex digits, or a decimal number, ignoring blanks around it. Text
// that is none of these, the empty text included, gives the fallback.
TColor colorFromText(const QString &text, TColor fallback)
{
    TColor c;
    if (IdentToColor(text.trimmed(), &c))
        return c;
    QString t = text.trimmed();
    bool ok = false;
    // Parsed as 64 bits because "$FFFFFFFF" is 4294967295, too large for a signed 32-bit parse;
    // the cast below then turns it back into -1.
    qint64 v = t.startsWith(u'$') ? t.mid(1).toLongLong(&ok, 16) : t.toLongLong(&ok);
    return ok ? TColor(std::int32_t(v)) : fallback;
}

// The tree of everything the report offers: its sources' visible fields
// (never a secret), "Calculados BD" and "Calculados Informe".
void fillOfferedTree(TfwFormDualList &list, TfwQueryLineReport &report)
{
    for (const auto &s : report.GetSources()) {
        // A source without a component or an open data set object has no fields to list, so it
        // gets no caption node either.
        TfwDataComponent *dc = s->DataComponent;
        if (!dc || !dc->DataSet())
            continue;
        QTreeWidgetItem *top = list.AddSource(dc->GetCaption());
        for (dataset::Field *f : dc->DataSet()->Fields()) {
            if (!OfferedToListings(f))
                continue;
            // FindNode builds the same "caption.display name" text, so a column reads alike here
            // and in the designer's lists. The roles below keep the table and field names, since
            // captions are only for display.
            QTreeWidgetItem *leaf = list.AddSource(dc->GetCaption() + u'.' + f->DisplayName(), top);
            leaf->setData(0, kChosenKindRole, int(TChosenColumn::SourceField));
            leaf->setData(0, kChosenTableRole, dc->TableName());
            leaf->setData(0, kChosenFieldRole, f->FieldName());
        }
    }
    if (report.ExpressionColumns()->Count() > 0) {
        QTreeWidgetItem *top = list.AddSource(QStringLiteral("Calculados BD"));
        for (const auto &e : *report.ExpressionColumns()) {
            QTreeWidgetItem *leaf = list.AddSource(e->DisplayLabel(), top);
            leaf->setData(0, kChosenKindRole, int(TChosenColumn::Expression));
            leaf->setData(0, kChosenTableRole, e->TableName);
            leaf->setData(0, kChosenFieldRole, e->FieldName);
        }
    }
    if (report.CalculatedColumns()->Count() > 0) {
        QTreeWidgetItem *top = list.AddSource(QStringLiteral("Calculados Informe"));
        for (int i = 0; i < report.CalculatedColumns()->Count(); ++i) {
            TfwQueryReportCol *c = report.CalculatedColumns()->GetItem(i);
            QTreeWidgetItem *leaf = list.AddSource(c->Title()->GetCaption(), top);
            // No table role is set for a calculated column. It reads back as an empty string,
            // which matches a design column whose SourceTable is empty.
            leaf->setData(0, kChosenKindRole, int(TChosenColumn::Calculated));
            leaf->setData(0, kChosenFieldRole, c->FieldName);
        }
    }
}

// Shows the offered tree with the current columns already on the chosen side. Returns nullopt when
// the dialog is cancelled; an empty list is a different answer and means that no column was
// chosen.
std::optional<QList<TChosenColumn>> chooseWithDualList(TfwQueryLineReport &report, const QList<TChosenColumn> &current)
{
    TfwFormDualList list;
    list.Clear();
    list.setWindowTitle(QStringLiteral("Seleccionar Columnas"));
    fillOfferedTree(list, report);
    QList<QTreeWidgetItem *> leaves;
    for (QTreeWidgetItemIterator it(list.SourceList()); *it; ++it)
        if ((*it)->data(0, kChosenKindRole).isValid())
            leaves << *it;
    // The outer loop runs over the current columns so that they are added to the chosen side in
    // their present order. Table names must match exactly, field names regardless of case. A
    // column with no matching leaf is not added, so accepting the dialog drops it from the result.
    for (const TChosenColumn &c : current)
        for (QTreeWidgetItem *leaf : leaves)
            if (leaf->data(0, kChosenKindRole).toInt() == int(c.kind)
                && leaf->data(0, kChosenTableRole).toString() == c.TableName
                && leaf->data(0, kChosenFieldRole).toString().compare(c.FieldName, Qt::CaseInsensitive) == 0) {
                list.AddChosen(leaf);
                break;
            }
    // Reset after the preselection, so the flag starts out false when the user gets the dialog.
    list.Changed = false;
    if (!list.Execute())
        return std::nullopt;
    // The order of the chosen nodes becomes the order of the result, and so of the columns handed
    // to RebuildDesignColumns.
    QList<TChosenColumn> chosen;
    for (QTreeWidgetItem *leaf : list.ChosenNodes())
        chosen << TChosenColumn {TChosenColumn::Kind(leaf->data(0, kChosenKindRole).toInt()),
            leaf->data(0, kChosenTableRole).toString(), leaf->data(0, kChosenFieldRole).toString()};
    return chosen;
}

// Lays out a page as label, stretching list and a row of buttons, and adds it as a tab. The list
// and buttons arrive as children of the dialog; the layouts make them children of the page, which
// then owns them.
QWidget *listPage(QTabWidget *pages, const QString &caption, const QString &label, QListWidget *list,
    const QList<QPushButton *> &buttons)
{
    auto *page = new QWidget(pages);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(label, page));
    layout->addWidget(list, 1);
    auto *row = new QHBoxLayout;
    for (QPushButton *b : buttons)
        row->addWidget(b);
    row->addStretch(1);
    // The row has no parent until here; adding it to the page's layout is what moves its buttons
    // onto the page.
    layout->addLayout(row);
    pages->addTab(page, caption);
    return page;
}

} // namespace

TfwModuleLinesReportDesign::TfwModuleLinesReportDesign(QWidget *owner)
    : QDialog(owner)
    , m_pages(new QTabWidget(this))
    , m_title(new QPlainTextEdit(this))
    , m_columns(new QListWidget(this))
    , m_filters(new QListWidget(this))
    , m_order(new QListWidget(this))
    , m_group1(new QListWidget(this))
    , m_show1(new QListWidget(this))
    , m_group2(new QListWidget(this))
    , m_show2(new QListWidget(this))
    , m_newPage1(new QCheckBox(QStringLiteral("Nueva página al cambiar de grupo"), this))
    , m_newPage2(new QCheckBox(QStringLiteral("Nueva página al cambiar de grupo"), this))
    , m_orientation(new QComboBox(this))
    , m_margin(new QSpinBox(this))
    , m_oblong(new QCheckBox(QStringLiteral("Apaisado"), this))
    , m_color(new QPushButton(QStringLiteral("Color"), this))
    , m_showFilters(new QCheckBox(QStringLiteral("Mostrar Filtros en la 1ª Pàgina"), this))
{
    setWindowTitle(QStringLiteral("Personalizar Informe"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);

    auto *titlePage = new QWidget(m_pages);
    auto *titleLayout = new QVBoxLayout(titlePage);
    titleLayout->addWidget(new QLabel(QStringLiteral("Titulo en cabecera de la página"), titlePage));
    titleLayout->addWidget(m_title, 1);
    auto *titleFont = new QPushButton(QStringLiteral("Fuente Título..."), titlePage);
    titleLayout->addWidget(titleFont, 0, Qt::AlignLeft);
    m_pages->addTab(titlePage, QStringLiteral("   Titulo   "));

    auto *modifyColumns = new QPushButton(QStringLiteral("Modificar..."), this);
    auto *columnFont = new QPushButton(QStringLiteral("Fuente..."), this);
    auto *columnProps = new QPushButton(QStringLiteral("Anchura, Totales ..."), this);
    listPage(m_pages, QStringLiteral("  Columnas  "), QStringLiteral("Columnas Actuales:"), m_columns,
        {modifyColumns, columnFont, columnProps});
    auto *modifyFilters = new QPushButton(QStringLiteral("Modificar..."), this);
    listPage(m_pages, QStringLiteral("   Filtros   "), QStringLiteral("Filtros Actuales:"), m_filters, {modifyFilters});
    auto *modifyOrder = new QPushButton(QStringLiteral("Modificar..."), this);
    listPage(m_pages, QStringLiteral("   Orden   "), QStringLiteral("Orden Actual:"), m_order, {modifyOrder});

    auto *groups = new QTabWidget(m_pages);
    groups->setTabPosition(QTabWidget::South);
    QList<QPushButton *> groupButtons;
    // Builds the same page for both grouping levels; the level only picks the lists, the check box
    // and the tab text.
    for (int level : {1, 2}) {
        auto *page = new QWidget(groups);
        auto *l = new QVBoxLayout(page);
        l->addWidget(new QLabel(QStringLiteral("Campos Grupo %1:").arg(level), page));
        l->addWidget(level == 1 ? m_group1 : m_group2, 1);
        auto *modGroup = new QPushButton(QStringLiteral("Modificar..."), page);
        l->addWidget(modGroup, 0, Qt::AlignLeft);
        l->addWidget(new QLabel(QStringLiteral("Campos a Mostrar:"), page));
        l->addWidget(level == 1 ? m_show1 : m_show2, 1);
        auto *modShow = new QPushButton(QStringLiteral("Modificar..."), page);
        l->addWidget(modShow, 0, Qt::AlignLeft);
        l->addWidget(level == 1 ? m_newPage1 : m_newPage2);
        groups->addTab(page, level == 1 ? QStringLiteral(" 1er Grupo   ") : QStringLiteral("  2do Grupo   "));
        // The order matters: the buttons end up as group 1, shown 1, group 2, shown 2, and their
        // positions 0 to 3 become the selector numbers 2 to 5 that runSelector decodes.
        groupButtons << modGroup << modShow;
    }
    m_pages->addTab(groups, QStringLiteral("  Agrupar  "));

    auto *printer = new QWidget(m_pages);
    auto *pl = new QVBoxLayout(printer);
    pl->addWidget(new QLabel(QStringLiteral("Orientación"), printer));
    // Load and WriteBack rely on these positions: 0, the blank entry, is the printer's default
    // orientation, 1 is portrait and 2 is landscape.
    m_orientation->addItems({QString(), QStringLiteral("Vertical"), QStringLiteral("Horizontal")});
    pl->addWidget(m_orientation);
    pl->addWidget(new QLabel(QStringLiteral("Margen Izquierdo:"), printer));
    // The spin box clamps what Load sets, so the range must be in place before a report is loaded.
    m_margin->setRange(0, 500);
    pl->addWidget(m_margin);
    auto *oblongRow = new QHBoxLayout;
    oblongRow->addWidget(m_oblong);
    oblongRow->addWidget(m_color);
    pl->addLayout(oblongRow);
    // Five thin strips stand for printed rows; refreshSample colours them to preview the striping.
    for (int i = 0; i < 5; ++i) {
        auto *sample = new QLabel(printer);
        sample->setAutoFillBackground(true);
        sample->setFixedHeight(6);
        m_sample << sample;
        pl->addWidget(sample);
    }
    pl->addWidget(m_showFilters);
    pl->addStretch(1);
    m_pages->addTab(printer, QStringLiteral("  Impresora  "));

    auto *close = new QPushButton(QStringLiteral("Cerrar"), this);
    close->setDefault(true);
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    connect(modifyColumns, &QPushButton::clicked, this, [this] { runDesignerGuarded([this] { ModifyColumns(); }); });
    // The font goes to the report as soon as it is accepted, not in WriteBack, and the column list
    // takes it too as a preview. A cancelled font dialog leaves both as they were.
    connect(columnFont, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, m_report->DesignFont()->toQFont(), this);
        if (ok) {
            m_report->SetFont(f);
            m_columns->setFont(f);
        }
    });
    connect(titleFont, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, m_report->DesignFontTitleCols()->toQFont(), this);
        if (ok)
            m_report->SetFontTitleCols(f);
    });
    connect(columnProps, &QPushButton::clicked, this, [this] {
        runDesignerGuarded([this] {
            TDlgCustomReportCols dialog(this);
            dialog.Execute(m_report);
            RefreshLists();
        });
    });
    connect(modifyFilters, &QPushButton::clicked, this, [this] { runDesignerGuarded([this] { runSelector(0); }); });
    connect(modifyOrder, &QPushButton::clicked, this, [this] { runDesignerGuarded([this] { runSelector(1); }); });
    // The index is captured by value, as the loop variable is gone by the time a button is
    // clicked.
    for (int i = 0; i < groupButtons.size(); ++i)
        connect(groupButtons.at(i), &QPushButton::clicked, this,
            [this, i] { runDesignerGuarded([this, i] { runSelector(2 + i); }); });
    connect(m_oblong, &QCheckBox::toggled, this, [this] { refreshSample(); });
    connect(m_color, &QPushButton::clicked, this, [this] {
        // A cancelled colour dialog returns an invalid colour, in which case the report keeps its
        // stripe colour. Like the fonts, an accepted colour is stored at once.
        const QColor c = QColorDialog::getColor(ToQColor(m_report->OblongColor), this);
        if (c.isValid())
            m_report->OblongColor = FromQColor(c);
        refreshSample();
    });
}

TfwModuleLinesReportDesign::~TfwModuleLinesReportDesign() = default;

// With a table name, the sources are searched first and then the expression columns of that table.
// Without one, the name is looked up among the expression columns that have no table and then
// among the calculated columns, so an expression wins when both share a field name.
QString TfwModuleLinesReportDesign::FindNode(
    const TfwQueryLineReport &report, const QString &tableName, const QString &fieldName)
{
    if (!tableName.isEmpty()) {
        for (const auto &s : report.GetSources()) {
            TfwDataComponent *dc = s->DataComponent;
            if (dc->TableName() != tableName || !dc->DataSet())
                continue;
            // A matching source that lacks the field does not end the search; another source with
            // the same table name may still have it.
            if (dataset::Field *f = dc->DataSet()->FindField(fieldName))
                return dc->GetCaption() + u'.' + f->DisplayName();
        }
        if (TfwQueryCol *e = report.ExpressionColumns()->Find(tableName, fieldName))
            return e->DisplayLabel();
        return QString();
    }
    if (TfwQueryCol *e = report.ExpressionColumns()->Find(QString(), fieldName))
        return e->DisplayLabel();
    if (TfwQueryReportCol *c = report.CalculatedColumns()->FindCalculated(fieldName))
        return c->Title()->GetCaption();
    return QString();
}

void TfwModuleLinesReportDesign::Execute(TfwQueryLineReport *report)
{
    if (!report)
        throw EfwException(QStringLiteral("QueryReport is nil"));
    Load(report);
    m_pages->setCurrentIndex(0);
    m_title->setFocus();
    // The result of exec is not consulted: closing with Escape writes the pages back just as the
    // button does.
    exec();
    WriteBack();
}

void TfwModuleLinesReportDesign::Load(TfwQueryLineReport *report)
{
    // Set before the widgets are filled, because changing the Oblong check box fires
    // refreshSample, which reads the stripe colour from the report.
    m_report = report;
    m_title->setPlainText(report->DesignTitle.join(u'\n'));
    m_orientation->setCurrentIndex(report->Orientation == TfwPrinterOrientation::lpoPortrait ? 1
            : report->Orientation == TfwPrinterOrientation::lpoLandscape                     ? 2
                                                                                             : 0);
    m_oblong->setChecked(report->Oblong);
    // The margin is converted for display here and converted back by MarginStored in WriteBack;
    // the two calls must stay a pair.
    m_margin->setValue(design::MarginShown(report->MarginLeft));
    m_showFilters->setChecked(report->ShowFilters);
    m_newPage1->setChecked(report->GroupByForceNewPage);
    m_newPage2->setChecked(report->GroupByForceNewPage2);
    RefreshLists();
    refreshSample();
}

void TfwModuleLinesReportDesign::WriteBack()
{
    TfwQueryLineReport *r = m_report;
    r->Orientation = m_orientation->currentIndex() == 1 ? TfwPrinterOrientation::lpoPortrait
        : m_orientation->currentIndex() == 2            ? TfwPrinterOrientation::lpoLandscape
                                                        : TfwPrinterOrientation::lpoDefault;
    r->Oblong = m_oblong->isChecked();
    r->GroupByForceNewPage = m_newPage1->isChecked();
    r->GroupByForceNewPage2 = m_newPage2->isChecked();
    // Trailing empty lines are removed while blank lines between texts stay: "A", "", "B", "" is
    // stored as "A", "", "B". An empty memo splits into one empty line, so it is stored as an
    // empty list.
    QStringList lines = m_title->toPlainText().split(u'\n');
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    r->DesignTitle = lines;
    r->MarginLeft = design::MarginStored(m_margin->value());
    r->ShowFilters = m_showFilters->isChecked();
}

void TfwModuleLinesReportDesign::RefreshLists()
{
    if (!m_report)
        return;
    const TfwQueryLineReport &r = *m_report;
    // Works for any of the report's lists whose items have a TableName and a FieldName. Items that
    // FindNode cannot name are left out, so a row number in these lists need not equal the item's
    // index in the report.
    auto fill = [&r](QListWidget *list, const auto &items) {
        list->clear();
        for (const auto &i : items) {
            const QString text = FindNode(r, i->TableName, i->FieldName);
            if (!text.isEmpty())
                list->addItem(text);
        }
    };
    // The design columns are filled apart from the rest because they are read by index and keep
    // their table in SourceTable.
    m_columns->clear();
    for (int i = 0; i < r.DesignColumns()->Count(); ++i) {
        const TfwQueryReportCol *c = r.DesignColumns()->GetItem(i);
        const QString text = FindNode(r, c->SourceTable, c->FieldName);
        if (!text.isEmpty())
            m_columns->addItem(text);
    }
    fill(m_filters, *r.Filters());
    fill(m_order, r.GetOrder());
    fill(m_group1, *r.GroupBy());
    fill(m_show1, *r.GroupByShow());
    fill(m_group2, *r.GroupBy2());
    fill(m_show2, *r.GroupByShow2());
}

void TfwModuleLinesReportDesign::refreshSample()
{
    const bool oblong = m_oblong->isChecked();
    m_color->setEnabled(oblong);
    const QColor stripe = m_report ? ToQColor(m_report->OblongColor) : QColor(0xEE, 0xEE, 0xEE);
    for (int i = 0; i < m_sample.size(); ++i) {
        QPalette p = m_sample.at(i)->palette();
        // With striping on, strips 0, 2 and 4 take the stripe colour and 1 and 3 stay white; with
        // it off, all five are white.
        p.setColor(QPalette::Window, oblong && i % 2 == 0 ? stripe : QColor(Qt::white));
        m_sample.at(i)->setPalette(p);
    }
}

void TfwModuleLinesReportDesign::ModifyColumns()
{
    TfwHourglass hourglass;
    QList<TChosenColumn> current;
    for (int i = 0; i < m_report->DesignColumns()->Count(); ++i) {
        const TfwQueryReportCol *c = m_report->DesignColumns()->GetItem(i);
        TChosenColumn chosen;
        chosen.TableName = c->SourceTable;
        chosen.FieldName = c->FieldName;
        // A design column does not store its kind, so it is worked out from where the name is
        // found. Without a table it is calculated if the report has such a calculated column; with
        // a table it is a source field if the source has it. In both cases an expression is what
        // remains.
        if (c->SourceTable.isEmpty())
            chosen.kind = m_report->CalculatedColumns()->FindCalculated(c->FieldName) ? TChosenColumn::Calculated
                                                                                      : TChosenColumn::Expression;
        else
            chosen.kind = m_report->FindSourceField(c->SourceTable, c->FieldName) ? TChosenColumn::SourceField
                                                                                  : TChosenColumn::Expression;
        current << chosen;
    }
    // A chooser registered with the window services takes the place of the dual list; it gets the
    // same current columns and must also return nullopt to leave the design alone.
    const auto chooser = ReportsWindowServices::Get(&TReportsWindowServices::linesReportColumnChooser);
    const std::optional<QList<TChosenColumn>> chosen
        = chooser ? chooser(*m_report, current) : chooseWithDualList(*m_report, current);
    if (!chosen)
        return;
    design::RebuildDesignColumns(*m_report, *chosen);
    RefreshLists();
}

void TfwModuleLinesReportDesign::runSelector(int which)
{
    TfwHourglass hourglass;
    TfwQueryLineReport &r = *m_report;
    // Gives a selector what it may offer, and must run before its Execute. The expression columns
    // go in as CalculatedCols; the report's own CalculatedColumns are not passed on.
    auto prepare = [&r](TfwBaseSelectorEx &s) {
        s.Sources = &r.GetSources();
        s.CalculatedCols = r.ExpressionColumns();
    };
    switch (which) {
    case 0: {
        TfwFiltersSelectorEx s;
        prepare(s);
        s.Execute(*r.Filters());
        break;
    }
    case 1: {
        TfwOrderSelectorEx s;
        prepare(s);
        s.Execute(r.GetOrder());
        break;
    }
    default: {
        TfwGroupBySelector s;
        prepare(s);
        // Numbers 2 and 3 belong to level 1, 4 and 5 to level 2, and the odd one of each pair
        // edits the shown fields. So 4 edits the fields of the second group and 5 the fields shown
        // for it.
        const int level = which < 4 ? 1 : 2;
        const bool shown = which % 2 == 1;
        TfwQueryCols *group = level == 1 ? r.GroupBy() : r.GroupBy2();
        TfwQueryCols *show = level == 1 ? r.GroupByShow() : r.GroupByShow2();
        if (shown) {
            s.Execute(*show);
        } else if (s.Execute(*group)) {
            // Reached only when the group selector returns true; otherwise the shown fields stay
            // as they were.
            design::ResetShownFields(*group, *show);
        }
    }
    }
    RefreshLists();
}

// ---- column properties

TDlgCustomReportCols::TDlgCustomReportCols(QWidget *owner)
    : QDialog(owner)
    , m_list(new QListWidget(this))
    , m_sheet(new TfwDataSheet(this))
{
    setWindowTitle(QStringLiteral("Formato Columnas"));
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Columnas Visibles:"), this));
    left->addWidget(m_list, 1);
    layout->addLayout(left);
    auto *right = new QVBoxLayout;
    right->addWidget(m_sheet, 1);
    auto *close = new QPushButton(QStringLiteral("Cerrar"), this);
    close->setDefault(true);
    right->addWidget(close, 0, Qt::AlignRight);
    layout->addLayout(right, 1);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // The row change arrives after the list has moved on, but m_shown still names the column in
    // the sheet. StoreColumn must therefore run before ShowColumn overwrites the sheet's values.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        runDesignerGuarded([this, row] {
            StoreColumn();
            ShowColumn(row);
        });
    });
}

TDlgCustomReportCols::~TDlgCustomReportCols() = default;

QStringList TDlgCustomReportCols::FormatSuggestions()
{
    return {QStringLiteral("#,##0"), QStringLiteral("#,##0.00;; "), QStringLiteral("#,##0.00"),
        QStringLiteral("#,##0.00;(#,##0.00);"), QStringLiteral("#,##0.00 €"), QStringLiteral("#,##0.00 €;; "),
        QStringLiteral("dd-mm-yyyy"), QStringLiteral("dd-mm-yyyy hh:mm"), QStringLiteral("dddd-mm-yyyy"),
        QStringLiteral("dd-mm-yy"), QStringLiteral("dd-mm-yy ddd"), QStringLiteral("dd-mm-yy hh:mm"),
        QStringLiteral("(#,##0.00);#,##0.00; ")};
}

void TDlgCustomReportCols::Execute(TfwQueryLineReport *report)
{
    Fill(report);
    exec();
    // A value still being typed is committed first so that StoreColumn reads it. That last store
    // is needed because no row change follows for the column on show.
    m_sheet->CommitEdit();
    StoreColumn();
}

void TDlgCustomReportCols::Fill(TfwQueryLineReport *report)
{
    m_report = report;
    report->DesignColumns()->ResetQueryIndexes();
    report->DesignColumns()->BindSourceFields();
    m_sheet->Clear();
    m_sheet->BeginUpdate();
    m_sheet->AddNode(QStringLiteral("Anchura"), QStringLiteral("Anchura"), ntInteger);
    TfwDataSheetNode *total = m_sheet->AddNode(QStringLiteral("Totalizar"), QStringLiteral("Totalizar"), ntList);
    total->Items() = QStringList({QStringLiteral("No"), QStringLiteral("Sumar"), QStringLiteral("Promedio")});
    // The sheet's number for an alignment is cast straight to TTextAlignment, so the order of
    // these texts has to follow that enum.
    const QStringList alignments = {QStringLiteral("Izquierda"), QStringLiteral("Derecha"), QStringLiteral("Centro")};
    m_sheet->AddNode(QStringLiteral("Alineación Texto"), QStringLiteral("Alineacion"), ntList)->Items() = alignments;
    m_sheet->AddNode(QStringLiteral("Formato"), QStringLiteral("Formato"), ntString)->Items() = FormatSuggestions();
    TfwDataSheetNode *color = m_sheet->AddNode(QStringLiteral("Color"), QStringLiteral("Color"), ntButtonText);
    color->OnButtonClick = [this](TfwDataSheetNode *node) {
        // White is the starting colour when the row's text cannot be read as a colour.
        const QColor chosen
            = QColorDialog::getColor(ToQColor(colorFromText(node->GetValue().toString(), TColor(0xFFFFFF))), this);
        if (!chosen.isValid())
            return;
        node->SetValue(colorText(FromQColor(chosen)));
        m_sheet->RefreshEditor();
    };
    TfwDataSheetNode *title = m_sheet->AddNode(QStringLiteral("Título"), QStringLiteral("Titulo"), ntGroup);
    m_sheet->AddChildNode(title, QStringLiteral("Alineación"), ntList, QStringLiteral("TituloAlineacion"))->Items()
        = alignments;
    m_sheet->AddChildNode(title, QStringLiteral("Etiqueta"), ntString, QStringLiteral("TituloEtiqueta"));
    m_sheet->EndUpdate();
    m_sheet->FullExpand();
    // Half the sheet's width, but at least 100: a width of 600 gives 300, a width of 150 gives 100
    // rather than 75.
    m_sheet->SetCaptionWidth(qMax(100, m_sheet->width() / 2));
    // From here until ShowColumn finishes, the sheet's fresh rows belong to no column. The -1
    // keeps StoreColumn from writing them into one.
    m_shown = -1;
    m_list->blockSignals(true);
    m_list->clear();
    // Every design column gets a row, in order, so the row number can serve as the column index in
    // ShowColumn.
    for (int i = 0; i < report->DesignColumns()->Count(); ++i)
        m_list->addItem(report->DesignColumns()->GetItem(i)->GetDisplayName());
    m_list->blockSignals(false);
    if (m_list->count() > 0) {
        // The selection is made with signals blocked, so the column is shown by the direct call
        // below and not through the row handler.
        m_list->blockSignals(true);
        m_list->setCurrentRow(0);
        m_list->blockSignals(false);
        ShowColumn(0);
    }
}

void TDlgCustomReportCols::ShowColumn(int index)
{
    // Cleared first and set again only after the last row is filled. If the index is out of range,
    // such as -1 for no selection, or a step throws, a later StoreColumn does nothing instead of
    // saving a half-filled sheet.
    m_shown = -1;
    if (!m_report || index < 0 || index >= m_report->DesignColumns()->Count())
        return;
    const TfwQueryReportCol *c = m_report->DesignColumns()->GetItem(index);
    m_sheet->FindNode(QStringLiteral("Anchura"))->SetValue(c->Width);
    TfwDataSheetNode *total = m_sheet->FindNode(QStringLiteral("Totalizar"));
    // Only a numeric column can have its total changed; for others the row still shows the current
    // choice.
    total->ReadOnly = !c->IsNumeric();
    total->SetValue(design::TotalChoice(*c));
    m_sheet->FindNode(QStringLiteral("Alineacion"))->SetValue(int(c->Alignment));
    m_sheet->FindNode(QStringLiteral("Formato"))->SetValue(c->Format);
    m_sheet->FindNode(QStringLiteral("Color"))->SetValue(colorText(c->Color));
    m_sheet->FindNode(QStringLiteral("TituloAlineacion"))->SetValue(int(c->Title()->Alignment));
    m_sheet->FindNode(QStringLiteral("TituloEtiqueta"))->SetValue(c->Title()->GetCaption());
    m_shown = index;
}

void TDlgCustomReportCols::StoreColumn()
{
    if (!m_report || m_shown < 0 || m_shown >= m_report->DesignColumns()->Count())
        return;
    TfwQueryReportCol *c = m_report->DesignColumns()->GetItem(m_shown);
    c->Width = m_sheet->FindNode(QStringLiteral("Anchura"))->GetValue().toInt();
    // The number is held within 0 to 2, the three alignments offered, before the cast: 7 would
    // become 2 and -1 would become 0.
    c->Alignment = TTextAlignment(qBound(0, m_sheet->FindNode(QStringLiteral("Alineacion"))->GetValue().toInt(), 2));
    c->Title()->SetCaption(m_sheet->FindNode(QStringLiteral("TituloEtiqueta"))->GetValue().toString());
    c->Title()->Alignment
        = TTextAlignment(qBound(0, m_sheet->FindNode(QStringLiteral("TituloAlineacion"))->GetValue().toInt(), 2));
    // Text that is not a colour leaves the column's present colour in place.
    c->Color = colorFromText(m_sheet->FindNode(QStringLiteral("Color"))->GetValue().toString(), c->Color);
    c->Format = m_sheet->FindNode(QStringLiteral("Formato"))->GetValue().toString();
    design::SetTotalChoice(*c, m_sheet->FindNode(QStringLiteral("Totalizar"))->GetValue().toInt());
}

} // namespace talvo::reports
