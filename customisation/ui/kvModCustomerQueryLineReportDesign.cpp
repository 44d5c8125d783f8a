/*
 * Edits a customer report's definition in place: its SQL, title, five collections of items and
 * print settings. Each collection tab pairs a list with a data sheet, and m_shown holds the index
 * of the item in the sheet, which loadItem fills from the report and writeItem copies back. That
 * copy must run before the shown index or the order of items changes, or edits land in another
 * item. m_loading mutes the change handlers while code fills the widgets. An edit to the SQL sets
 * m_sqlChanged, which makes LoadFields open the query again for the field names offered on the
 * tabs. Execute loads the report, runs the dialog and writes everything back, however it was
 * closed.
 */
#include "customisation/ui/kvModCustomerQueryLineReportDesign.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBlock>
#include <QVBoxLayout>
#include <utility>

#include "customisation/modules/kvCustomerQueryLineReport.h"
#include "customisation/ui/CustomisationWindowServices.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwFormSQLError.h"
#include "framework/forms/ui/kwDlgDualList.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/Field.h"
#include "platform/sql/SqlSession.h"

namespace talvo {

namespace {

// The colour dialog, or the chooser a test put in its place.
bool chooseColor(QColor &color, QWidget *parent)
{
    // The chooser changes the colour through the reference, and its own result says whether to use
    // it.
    if (const auto chooser
        = CustomisationWindowServices::Get(&TCustomisationWindowServices::customerReportColorChooser))
        return chooser(color);
    // The assignment comes before the test, so a cancelled dialog leaves an invalid colour behind.
    // Callers may use the colour only when the result is true.
    return (color = QColorDialog::getColor(color, parent)).isValid();
}

// Positions matter here: a row holds the index of the chosen text, and writeItem casts that index
// to TTextAlignment. Reordering the texts would pair them with other values.
const QStringList kAlignments {QStringLiteral("Izquierda"), QStringLiteral("Derecha"), QStringLiteral("Centro")};
// The index is cast to TkvCustomerQueryReportTotal, so the order must stay that of the enum.
const QStringList kTotals {QStringLiteral("No"), QStringLiteral("Sumar"), QStringLiteral("Promedio")};
// The index is cast to TkvFilterType; a new text needs the same position as its enum value.
const QStringList kFilterTypes {QStringLiteral("string"), QStringLiteral("Integer"), QStringLiteral("Numeric"),
    QStringLiteral("DateRange"), QStringLiteral("Boolean")};
// The index is cast to TkvOptionType. This list differs from the filter types in texts and order,
// so the two can't be shared.
const QStringList kOptionTypes {QStringLiteral("string"), QStringLiteral("Integer"), QStringLiteral("Numeric"),
    QStringLiteral("DateTime"), QStringLiteral("Boolean"), QStringLiteral("Date Range"), QStringLiteral("File Name")};
// These go to a text row, and the text itself is stored in the column's Format. Unlike the lists
// above, their order has no meaning for the report.
const QStringList kFormats {QStringLiteral("#,##0"), QStringLiteral("#,##0.00;; "), QStringLiteral("#,##0.00"),
    QStringLiteral("#,##0.00;(#,##0.00);"), QStringLiteral("#,##0.00 €"), QStringLiteral("#,##0.00 €;; "),
    QStringLiteral("dd-mm-yyyy"), QStringLiteral("dd-mm-yyyy hh:mm"), QStringLiteral("dddd-mm-yyyy"),
    QStringLiteral("dd-mm-yy"), QStringLiteral("dd-mm-yy ddd"), QStringLiteral("dd-mm-yy hh:mm"),
    QStringLiteral("(#,##0.00);#,##0.00; ")};

// Gives the colour's identifier if it has one, else its value as a decimal number. colorOf reads
// both forms back.
QString colorText(TColor color)
{
    QString ident;
    if (ColorToIdent(color, &ident))
        return ident;
    return QString::number(color.value);
}

// Tries an identifier first, then a decimal number. Text that is neither gives the fallback, so
// writeItem passes the column's present colour and a typing error leaves it as it was.
TColor colorOf(const QString &text, TColor fallback)
{
    TColor color;
    if (IdentToColor(text.trimmed(), &color))
        return color;
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? TColor(value) : fallback;
}

// TColor keeps red in the lowest byte, then green, then blue. For example 33023 is 0x0080FF, which
// gives red 255, green 128 and blue 0.
QColor toQColor(TColor c)
{
    return QColor(c.value & 0xFF, (c.value >> 8) & 0xFF, (c.value >> 16) & 0xFF);
}

// Passes on three channels only; an alpha value in the QColor is dropped.
TColor fromQColor(const QColor &c)
{
    return TColor::fromRgb(c.red(), c.green(), c.blue());
}

// Adds a row at the top level, or under a parent if one is given. AddChildNode and AddNode take
// the type and the name in opposite order, so take care when changing either call. The name is the
// key by which Row finds the node later.
TfwDataSheetNode *addRow(TfwDataSheet *sheet, TfwDataSheetNode *parent, const QString &caption, const QString &name,
    TfwNodeType type, const QStringList &items = {})
{
    TfwDataSheetNode *node
        = parent ? sheet->AddChildNode(parent, caption, type, name) : sheet->AddNode(caption, name, type);
    node->Items() = items;
    return node;
}

// Returns false on cancel and also when nothing was moved; in both cases the chosen list keeps its
// content.
bool defaultFieldChooser(const QStringList &available, QStringList &chosen)
{
    TDlgDualList dialog;
    dialog.setWindowTitle(QStringLiteral("Seleccione campos"));
    dialog.SetSorted(true);
    for (const QString &name : available)
        dialog.AddSource(name);
    for (const QString &name : chosen)
        dialog.AddDestination(name);
    if (!dialog.Execute() || !dialog.Changed())
        return false;
    chosen = dialog.ChosenTexts();
    return true;
}

// Escape in the SQL and title boxes closes the dialog.
class EscapeCloses final : public QObject {
public:
    // The dialog is also the QObject parent, so it deletes the filter and m_dialog stays valid for
    // the filter's whole life.
    explicit EscapeCloses(QDialog *dialog)
        : QObject(dialog)
        , m_dialog(dialog)
    {
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Returning true keeps the key from the text box. The reject only ends exec(), and Execute
        // then writes the edits back as it does after the close button.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            m_dialog->reject();
            return true;
        }
        return false;
    }

private:
    QDialog *m_dialog;
};

// The designer wrote this SQL: the server's own words say what is wrong
// with it (the user elsewhere reads the program's account of an error).
QString designSqlErrorText(const std::exception &e)
{
    // The server's message comes first, but only if the server itself reported the error. A
    // MessageError gives its own text, and any other exception its what(), read as UTF-8.
    if (const auto *server = dynamic_cast<const sql::SqlError *>(&e); server && server->reportedByServer())
        return server->serverMessage();
    if (const auto *error = dynamic_cast<const MessageError *>(&e))
        return error->message();
    return QString::fromUtf8(e.what());
}

} // namespace

// Builds the widgets only and reads nothing from the report, which is kept as a pointer and must
// stay alive while the dialog is used. LoadReport fills in the values.
TkvModuleCustomerQueryLineReportDesign::TkvModuleCustomerQueryLineReportDesign(
    QWidget *owner, TkvCustomerQueryLineReport *report)
    : QDialog(owner)
    , m_report(report)
    , m_testQuery(new TfwQuery(this))
    , m_tabs(new QTabWidget(this))
    , m_sql(new QPlainTextEdit(this))
    , m_title(new QPlainTextEdit(this))
    , m_example(new QPushButton(QStringLiteral("Ejemplo SQL"), this))
    , m_orientation(new QComboBox(this))
    , m_margin(new QSpinBox(this))
    , m_oblong(new QCheckBox(QStringLiteral("Apaisado"), this))
    , m_oblongColor(new QPushButton(QStringLiteral("Color"), this))
    , m_showFilters(new QCheckBox(QStringLiteral("Mostrar Filtros en la 1ª Pàgina"), this))
{
    // An index of -1 means that the tab shows no item; writeItem then has nothing to save.
    m_shown.fill(-1);
    // The query serves only to prove that the SQL opens and to read its field names, so it needs
    // neither locks nor backward movement.
    m_testQuery->setLockType(dataset::LockType::ReadOnly);
    m_testQuery->setCursorType(dataset::CursorType::ForwardOnly);
    resize(760, 560);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    auto *close = new QPushButton(QStringLiteral("Cerrar"), this);
    close->setObjectName(QStringLiteral("btnCerrar"));
    auto *foot = new QHBoxLayout;
    foot->addStretch(1);
    foot->addWidget(close);
    layout->addLayout(foot);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // SQL
    auto *sqlTab = new QWidget;
    auto *sqlLayout = new QVBoxLayout(sqlTab);
    auto *sqlButtons = new QHBoxLayout;
    auto *empresa = new QPushButton(EmpresaPlaceholder, sqlTab);
    auto *filtros = new QPushButton(FiltrosUsuarioPlaceholder, sqlTab);
    auto *test = new QPushButton(QStringLiteral("Test"), sqlTab);
    test->setObjectName(QStringLiteral("btnTest"));
    m_example->setObjectName(QStringLiteral("btnEjemplo"));
    for (QPushButton *b : {empresa, filtros, m_example})
        sqlButtons->addWidget(b);
    sqlButtons->addStretch(1);
    sqlLayout->addLayout(sqlButtons);
    m_sql->setObjectName(QStringLiteral("memSQL"));
    m_sql->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_sql->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_sql->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sqlLayout->addWidget(m_sql, 1);
    sqlLayout->addWidget(test, 0, Qt::AlignRight);
    m_tabs->addTab(sqlTab, QStringLiteral("  SQL"));
    connect(empresa, &QPushButton::clicked, this, [this] { InsertPlaceholder(EmpresaPlaceholder); });
    connect(filtros, &QPushButton::clicked, this, [this] { InsertPlaceholder(FiltrosUsuarioPlaceholder); });
    connect(m_example, &QPushButton::clicked, this, [this] { ExampleSql(); });
    // Test raises for SQL it can't build. The error is shown here because Qt does not support
    // exceptions that leave a slot.
    connect(test, &QPushButton::clicked, this, [this] {
        try {
            Test();
        } catch (const MessageError &e) {
            ShowMessageOfType(e.message(), QString(), mtError);
        }
    });
    // This fires for typed text and for text set by code, such as the example SQL. The field names
    // are not read at each keystroke, only at the next LoadFields.
    connect(m_sql, &QPlainTextEdit::textChanged, this, [this] { m_sqlChanged = true; });

    // Title
    auto *titleTab = new QWidget;
    auto *titleLayout = new QVBoxLayout(titleTab);
    titleLayout->addWidget(new QLabel(QStringLiteral("Titulo en cabecera de la página"), titleTab));
    m_title->setObjectName(QStringLiteral("memTitulo"));
    titleLayout->addWidget(m_title, 1);
    auto *titleFont = new QPushButton(QStringLiteral("Fuente Título..."), titleTab);
    titleLayout->addWidget(titleFont, 0, Qt::AlignLeft);
    connect(titleFont, &QPushButton::clicked, this, [this] { ChooseFont(true); });
    m_tabs->addTab(titleTab, QStringLiteral("   Titulo   "));

    // The captions are indexed by Tab value, so they must follow the order of that enum. On screen
    // these pages come after the SQL and title pages.
    const QString captions[TabCount] = {QStringLiteral("Columnas"), QStringLiteral("   Filtros   "),
        QStringLiteral("Opciones"), QStringLiteral("  Agrupar  "), QStringLiteral(" Drilldown")};
    for (int t = 0; t < TabCount; ++t)
        m_tabs->addTab(collectionTab(Tab(t)), captions[t]);

    // Printer
    auto *printerTab = new QWidget;
    auto *printer = new QVBoxLayout(printerTab);
    auto *orientationRow = new QHBoxLayout;
    orientationRow->addWidget(new QLabel(QStringLiteral("Orientación"), printerTab));
    // LoadReport and WriteBack rely on these positions: 0 is the default orientation, 1 portrait
    // and 2 landscape.
    m_orientation->addItems({QString(), QStringLiteral("Vertical"), QStringLiteral("Horizontal")});
    orientationRow->addWidget(m_orientation);
    orientationRow->addStretch(1);
    printer->addLayout(orientationRow);
    auto *marginRow = new QHBoxLayout;
    marginRow->addWidget(new QLabel(QStringLiteral("Margen Izquierdo:"), printerTab));
    // The range applies to the margin as shown; MarginShown and MarginStored convert between this
    // number and the one in the report.
    m_margin->setRange(0, 500);
    marginRow->addWidget(m_margin);
    marginRow->addStretch(1);
    printer->addLayout(marginRow);
    for (int i = 0; i < 5; ++i) {
        auto *line = new QLabel(QStringLiteral("Línea de ejemplo %1").arg(i + 1), printerTab);
        // A label does not paint its Window colour by itself. Without this the shading set by
        // paintOblongSample would stay invisible.
        line->setAutoFillBackground(true);
        m_sampleLines << line;
        printer->addWidget(line);
    }
    auto *oblongRow = new QHBoxLayout;
    oblongRow->addWidget(m_oblong);
    oblongRow->addWidget(m_oblongColor);
    oblongRow->addStretch(1);
    printer->addLayout(oblongRow);
    printer->addWidget(m_showFilters);
    printer->addStretch(1);
    m_tabs->addTab(printerTab, QStringLiteral("  Impresora  "));
    connect(m_oblong, &QCheckBox::toggled, this, [this] { paintOblongSample(); });
    connect(m_oblongColor, &QPushButton::clicked, this, [this] { ChooseOblongColor(); });

    // Connected after the pages are added, so building the dialog does not set it off. The sheets
    // are written first because LoadFields hands the report to BuildTestSql, which must get the
    // latest filters and options. LoadFields returns at once if the SQL has not changed since the
    // last good read.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        for (int t = 0; t < TabCount; ++t)
            writeItem(Tab(t));
        try {
            LoadFields();
        } catch (const MessageError &e) {
            ShowMessageOfType(e.message(), QString(), mtError);
        }
    });
    // One filter serves both text boxes and belongs to the dialog.
    auto *escape = new EscapeCloses(this);
    m_sql->installEventFilter(escape);
    m_title->installEventFilter(escape);
}

TkvModuleCustomerQueryLineReportDesign::~TkvModuleCustomerQueryLineReportDesign() = default;

// Makes one collection page and stores its list and sheet under the tab's index. The sheet must
// exist before buildSheet is called, as that reads m_sheets.
QWidget *TkvModuleCustomerQueryLineReportDesign::collectionTab(Tab tab)
{
    auto *page = new QWidget;
    auto *layout = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    auto *buttons = new QHBoxLayout;
    const QStringList names {
        QStringLiteral("Añadir"), QStringLiteral("Borrar"), QStringLiteral("Subir"), QStringLiteral("Bajar")};
    QList<QPushButton *> made;
    for (const QString &name : names) {
        auto *b = new QPushButton(name, page);
        b->setObjectName(name);
        buttons->addWidget(b);
        made << b;
    }
    left->addLayout(buttons);
    m_lists[tab] = new QListWidget(page);
    left->addWidget(m_lists[tab], 1);
    if (tab == tbColumns) {
        auto *font = new QPushButton(QStringLiteral("Tipo Fuente Columnas..."), page);
        left->addWidget(font);
        connect(font, &QPushButton::clicked, this, [this] { ChooseFont(false); });
    }
    layout->addLayout(left, 1);
    m_sheets[tab] = new TfwDataSheet(page);
    m_sheets[tab]->SetCaptionWidth(140);
    m_sheets[tab]->setFrameShape(QFrame::NoFrame);
    m_sheets[tab]->SetSheetOptions(m_sheets[tab]->SheetOptions() | 0x61);
    layout->addWidget(m_sheets[tab], 2);
    buildSheet(tab);

    // Shows a MessageError instead of letting it leave the slot; Add needs this, as it refuses a
    // third group by raising. The click handler keeps a copy of the lambda, because this local one
    // ends with the function.
    auto guardedStep = [this](const std::function<void()> &step) {
        try {
            step();
        } catch (const MessageError &e) {
            ShowMessageOfType(e.message(), QString(), mtError);
        }
    };
    // The numbers follow the order of names above: 0 adds, 1 deletes, 2 moves up and 3 moves down.
    connect(made[0], &QPushButton::clicked, this, [this, tab, guardedStep] { guardedStep([this, tab] { Add(tab); }); });
    connect(made[1], &QPushButton::clicked, this, [this, tab] { Delete(tab); });
    connect(made[2], &QPushButton::clicked, this, [this, tab] { Move(tab, -1); });
    connect(made[3], &QPushButton::clicked, this, [this, tab] { Move(tab, 1); });
    // The signal also comes when code changes the row. m_loading and the comparison with m_shown
    // let only a real change by the user reach SelectItem, which sets the row itself.
    connect(m_lists[tab], &QListWidget::currentRowChanged, this, [this, tab](int row) {
        if (!m_loading && row != m_shown[tab])
            SelectItem(tab, row);
    });
    return page;
}

// Makes the rows for one kind of item. loadItem and writeItem look the rows up by these names, so
// a renamed or removed row must be changed in both.
void TkvModuleCustomerQueryLineReportDesign::buildSheet(Tab tab)
{
    TfwDataSheet *s = m_sheets[tab];
    s->Clear();
    // Key rows are stored as soon as they change, because the item's list entry depends on them
    // and the first typed value may have to create the item. The other rows wait for the next
    // writeItem, at a change of selection or tab, or on closing.
    auto keyRow = [this, tab](TfwDataSheetNode *node) {
        node->OnChange = [this, tab](TfwDataSheetNode *n) { keyRowChanged(tab, n); };
        return node;
    };
    switch (tab) {
    case tbColumns: {
        keyRow(addRow(s, nullptr, QStringLiteral("Campo"), QStringLiteral("Campo"), ntString));
        addRow(s, nullptr, QStringLiteral("Alineación"), QStringLiteral("Alineacion"), ntList, kAlignments);
        TfwDataSheetNode *title = addRow(s, nullptr, QStringLiteral("Título"), QStringLiteral("Titulo"), ntGroup);
        keyRow(addRow(s, title, QStringLiteral("Nombre a Mostrar"), QStringLiteral("NombreMostrar"), ntString));
        addRow(s, title, QStringLiteral("Alineación"), QStringLiteral("TituloAlineacion"), ntList, kAlignments);
        title->Expand();
        addRow(s, nullptr, QStringLiteral("Anchura"), QStringLiteral("Anchura"), ntInteger);
        addRow(s, nullptr, QStringLiteral("Totalizar"), QStringLiteral("Totalizar"), ntList, kTotals);
        addRow(s, nullptr, QStringLiteral("Formato"), QStringLiteral("Formato"), ntString, kFormats);
        addRow(s, nullptr, QStringLiteral("Texto Enumerado"), QStringLiteral("TextoEnumerado"), ntString);
        TfwDataSheetNode *color = addRow(s, nullptr, QStringLiteral("Color"), QStringLiteral("Color"), ntString);
        color->ButtonStyle = 1;
        // Text that names no colour opens the dialog on white. The choice goes into the row as
        // text, and the column gets it when writeItem runs.
        color->OnButtonClick = [](TfwDataSheetNode *n) {
            QColor c = toQColor(colorOf(n->GetEditText(), colors::clWhite));
            const bool ok = chooseColor(c, nullptr);
            if (ok)
                n->SetText(colorText(fromQColor(c)));
        };
        break;
    }
    case tbFilters: {
        keyRow(addRow(s, nullptr, QStringLiteral("Campo"), QStringLiteral("Campo"), ntString));
        addRow(s, nullptr, QStringLiteral("Tipo Filtro"), QStringLiteral("TipoFiltro"), ntList, kFilterTypes);
        keyRow(addRow(s, nullptr, QStringLiteral("Nombre a Mostrar"), QStringLiteral("NombreMostrar"), ntString));
        addRow(s, nullptr, QStringLiteral("Texto Enumerado"), QStringLiteral("TextoEnumerado"), ntString);
        addRow(s, nullptr, QStringLiteral("Módulo de Búsqueda"), QStringLiteral("ModuloBusqueda"), ntString);
        TfwDataSheetNode *list
            = addRow(s, nullptr, QStringLiteral("Lista de Selección"), QStringLiteral("ListaSeleccion"), ntGroup);
        addRow(s, list, QStringLiteral("Nombre Tabla"), QStringLiteral("NombreTabla"), ntString);
        addRow(s, list, QStringLiteral("Campo Clave"), QStringLiteral("CampoClave"), ntString);
        addRow(s, list, QStringLiteral("Campos Visibles"), QStringLiteral("CamposVisibles"), ntString);
        list->Expand();
        addRow(s, nullptr, QStringLiteral("Expresión"), QStringLiteral("Expresion"), ntString);
        addRow(s, nullptr, QStringLiteral("Visible"), QStringLiteral("Visible"), ntBoolean);
        break;
    }
    case tbOptions:
        keyRow(addRow(s, nullptr, QStringLiteral("Nombre Opción"), QStringLiteral("NombreOpcion"), ntString));
        addRow(s, nullptr, QStringLiteral("Tipo Opción"), QStringLiteral("TipoOpcion"), ntList, kOptionTypes);
        keyRow(addRow(s, nullptr, QStringLiteral("Nombre a Mostrar"), QStringLiteral("NombreMostrar"), ntString));
        addRow(s, nullptr, QStringLiteral("Texto Enumerado"), QStringLiteral("TextoEnumerado"), ntString);
        addRow(s, nullptr, QStringLiteral("Obligatoria"), QStringLiteral("Obligatoria"), ntBoolean);
        break;
    case tbGroups:
    case tbDrillDown: {
        // The field lists can't be typed. ChooseFields changes them in the report directly, which
        // is why writeItem does not copy these rows back.
        TfwDataSheetNode *fields = addRow(s, nullptr, QStringLiteral("Campos"), QStringLiteral("Campos"), ntString);
        fields->ReadOnly = true;
        fields->ButtonStyle = 1;
        // The argument of ChooseFields picks the list: 0 the group's fields, 1 the fields the
        // group shows, 2 the drilldown's fields.
        fields->OnButtonClick = [this, tab](TfwDataSheetNode *) { ChooseFields(tab == tbGroups ? 0 : 2); };
        if (tab == tbGroups) {
            TfwDataSheetNode *shown
                = addRow(s, nullptr, QStringLiteral("Campos a Mostrar"), QStringLiteral("CamposMostrar"), ntString);
            shown->ReadOnly = true;
            shown->ButtonStyle = 1;
            shown->OnButtonClick = [this](TfwDataSheetNode *) { ChooseFields(1); };
            addRow(s, nullptr, QStringLiteral("Forzar Nueva Página"), QStringLiteral("ForzarPagina"), ntBoolean);
        } else {
            addRow(s, nullptr, QStringLiteral("Título"), QStringLiteral("Titulo"), ntString);
            addRow(s, nullptr, QStringLiteral("Módulo a Llamar"), QStringLiteral("Modulo"), ntString);
        }
        break;
    }
    case TabCount:
        break;
    }
}

// Callers use the result without a check, so the name must be one that buildSheet made for the
// same tab.
TfwDataSheetNode *TkvModuleCustomerQueryLineReportDesign::Row(Tab tab, const QString &name) const
{
    return m_sheets[tab]->FindNode(name);
}

int TkvModuleCustomerQueryLineReportDesign::itemCount(Tab tab) const
{
    switch (tab) {
    case tbColumns:
        return m_report->Columns()->Count();
    case tbFilters:
        return m_report->Filters()->Count();
    case tbOptions:
        return m_report->Options()->Count();
    case tbGroups:
        return m_report->Groups()->Count();
    case tbDrillDown:
        return m_report->DrillDown()->Count();
    case TabCount:
        break;
    }
    return 0;
}

// The index must be valid for the tab's collection; callers check it against itemCount. Only a
// group is also told its own position when it makes its name.
QString TkvModuleCustomerQueryLineReportDesign::displayName(Tab tab, int i) const
{
    switch (tab) {
    case tbColumns:
        return m_report->Columns()->Items(i)->DisplayName();
    case tbFilters:
        return m_report->Filters()->Items(i)->DisplayName();
    case tbOptions:
        return m_report->Options()->Items(i)->DisplayName();
    case tbGroups:
        return m_report->Groups()->Items(i)->DisplayName(i);
    case tbDrillDown:
        return m_report->DrillDown()->Items(i)->DisplayName();
    case TabCount:
        break;
    }
    return QString();
}

// Rebuilds the entries from the report. Clearing the list can change its current row, and
// m_loading keeps that from selecting an item halfway. No row is chosen here, so callers go on to
// SelectItem.
void TkvModuleCustomerQueryLineReportDesign::fillList(Tab tab)
{
    m_loading = true;
    m_lists[tab]->clear();
    for (int i = 0; i < itemCount(tab); ++i)
        m_lists[tab]->addItem(displayName(tab, i));
    m_loading = false;
}

// Copies the shown item into the rows. With no item shown it uses a default-made one, so the sheet
// shows the defaults of a new item rather than the values of the last. m_loading stays on
// throughout, or setting a key row would start keyRowChanged and write a half-filled sheet back.
void TkvModuleCustomerQueryLineReportDesign::loadItem(Tab tab)
{
    const int i = m_shown[tab];
    const bool has = i >= 0 && i < itemCount(tab);
    m_loading = true;
    auto set
        = [this, tab](const char *name, const QString &text) { Row(tab, QString::fromLatin1(name))->SetText(text); };
    auto setIndex = [this, tab](const char *name, int index) { Row(tab, QString::fromLatin1(name))->SetValue(index); };
    auto setBool = [this, tab](const char *name, bool on) {
        // writeItem compares with the same "Si", so both places must use the same text.
        Row(tab, QString::fromLatin1(name))->SetText(on ? QStringLiteral("Si") : QStringLiteral("No"));
    };
    switch (tab) {
    case tbColumns: {
        const TkvCustomerQueryReportCol empty;
        const TkvCustomerQueryReportCol *c = has ? m_report->Columns()->Items(i) : &empty;
        set("Campo", c->FieldName);
        setIndex("Alineacion", int(c->Alignment));
        set("NombreMostrar", c->Title()->Caption);
        setIndex("TituloAlineacion", int(c->Title()->Alignment));
        Row(tab, QStringLiteral("Anchura"))->SetValue(c->Width);
        setIndex("Totalizar", int(c->Total));
        set("Formato", c->Format);
        set("TextoEnumerado", c->EnumeratedText);
        set("Color", has ? colorText(c->Color) : QStringLiteral("clWhite"));
        break;
    }
    case tbFilters: {
        const TkvCustomerQueryReportFilter empty;
        const TkvCustomerQueryReportFilter *f = has ? m_report->Filters()->Items(i) : &empty;
        set("Campo", f->FieldName);
        setIndex("TipoFiltro", int(f->FilterType));
        set("NombreMostrar", f->DisplayLabel);
        set("TextoEnumerado", f->EnumeratedText);
        set("ModuloBusqueda", f->LookupModule);
        set("NombreTabla", f->LookupListTableName);
        set("CampoClave", f->LookupListKeyField);
        set("CamposVisibles", f->LookupListListFields);
        set("Expresion", f->Expression);
        setBool("Visible", f->Visible);
        break;
    }
    case tbOptions: {
        const TkvCustomerQueryReportOption empty;
        const TkvCustomerQueryReportOption *o = has ? m_report->Options()->Items(i) : &empty;
        set("NombreOpcion", o->Name);
        setIndex("TipoOpcion", int(o->OptionType));
        set("NombreMostrar", o->DisplayLabel);
        set("TextoEnumerado", o->EnumeratedText);
        setBool("Obligatoria", o->Required);
        break;
    }
    case tbGroups: {
        const TkvCustomerQueryReportGroup empty;
        const TkvCustomerQueryReportGroup *g = has ? m_report->Groups()->Items(i) : &empty;
        set("Campos", g->FieldNames.join(u';'));
        set("CamposMostrar", g->FieldNamesShow.join(u';'));
        setBool("ForzarPagina", g->ForceNewPage);
        break;
    }
    case tbDrillDown: {
        const TkvCustomerQueryReportDrillDownItem empty;
        const TkvCustomerQueryReportDrillDownItem *d = has ? m_report->DrillDown()->Items(i) : &empty;
        set("Campos", d->FieldNames.join(u';'));
        set("Titulo", d->Title);
        set("Modulo", d->Module);
        break;
    }
    case TabCount:
        break;
    }
    m_loading = false;
}

// Copies the rows into the shown item. It does nothing if no item is shown or the index is past
// the end, so callers need not check before calling it.
void TkvModuleCustomerQueryLineReportDesign::writeItem(Tab tab)
{
    const int i = m_shown[tab];
    if (i < 0 || i >= itemCount(tab))
        return;
    // Brings a value still open in the cell editor into its node. Without it the rows read below
    // would miss the user's last entry.
    m_sheets[tab]->CommitEdit();
    auto text = [this, tab](const char *name) { return Row(tab, QString::fromLatin1(name))->GetEditText(); };
    auto index = [this, tab](const char *name) { return Row(tab, QString::fromLatin1(name))->AsInteger(); };
    auto on = [this, tab](const char *name) {
        // Any text other than "Si" counts as false, including an empty one.
        return Row(tab, QString::fromLatin1(name))->GetEditText() == QStringLiteral("Si");
    };
    switch (tab) {
    case tbColumns: {
        TkvCustomerQueryReportCol *c = m_report->Columns()->Items(i);
        c->FieldName = text("Campo");
        c->Alignment = TTextAlignment(index("Alineacion"));
        c->Title()->Caption = text("NombreMostrar");
        c->Title()->Alignment = TTextAlignment(index("TituloAlineacion"));
        c->Width = index("Anchura");
        c->Total = TkvCustomerQueryReportTotal(index("Totalizar"));
        c->Format = text("Formato");
        c->EnumeratedText = text("TextoEnumerado");
        // The column's own colour is the fallback, so unreadable text changes nothing.
        c->Color = colorOf(text("Color"), c->Color);
        break;
    }
    case tbFilters: {
        TkvCustomerQueryReportFilter *f = m_report->Filters()->Items(i);
        f->FieldName = text("Campo");
        f->FilterType = TkvFilterType(index("TipoFiltro"));
        f->DisplayLabel = text("NombreMostrar");
        f->EnumeratedText = text("TextoEnumerado");
        f->LookupModule = text("ModuloBusqueda");
        f->LookupListTableName = text("NombreTabla");
        f->LookupListKeyField = text("CampoClave");
        f->LookupListListFields = text("CamposVisibles");
        f->Expression = text("Expresion");
        f->Visible = on("Visible");
        break;
    }
    case tbOptions: {
        TkvCustomerQueryReportOption *o = m_report->Options()->Items(i);
        o->Name = text("NombreOpcion");
        o->OptionType = TkvOptionType(index("TipoOpcion"));
        o->DisplayLabel = text("NombreMostrar");
        o->EnumeratedText = text("TextoEnumerado");
        o->Required = on("Obligatoria");
        break;
    }
    case tbGroups:
        // Only this flag comes from the sheet; ChooseFields has already stored the two field
        // lists.
        m_report->Groups()->Items(i)->ForceNewPage = on("ForzarPagina");
        break;
    case tbDrillDown: {
        // The field names are left out here too, as ChooseFields stores them.
        TkvCustomerQueryReportDrillDownItem *d = m_report->DrillDown()->Items(i);
        d->Title = text("Titulo");
        d->Module = text("Modulo");
        break;
    }
    case TabCount:
        break;
    }
    // The new values may have changed the item's display name, so its list entry is renewed. This
    // does not move the current row.
    if (QListWidgetItem *entry = m_lists[tab]->item(i))
        entry->setText(displayName(tab, i));
}

// Stores a key row at once. It ignores changes made while m_loading is on, which covers the rows
// that loadItem fills.
void TkvModuleCustomerQueryLineReportDesign::keyRowChanged(Tab tab, TfwDataSheetNode *node)
{
    if (m_loading)
        return;
    if (itemCount(tab) == 0) {
        // The first typed value makes the item, which then takes it.
        m_loading = true;
        switch (tab) {
        case tbColumns:
            m_report->Columns()->Add();
            break;
        case tbFilters:
            m_report->Filters()->Add();
            break;
        case tbOptions:
            m_report->Options()->Add();
            break;
        // Groups and drilldowns have no key rows, so they do not get here.
        default:
            break;
        }
        // The entry starts blank; writeItem at the end gives it its text.
        m_lists[tab]->addItem(QString());
        m_shown[tab] = 0;
        // m_loading is still on, so the row change does not reach SelectItem. That would load the
        // new item's defaults over the value just typed.
        m_lists[tab]->setCurrentRow(0);
        m_loading = false;
    }
    const QString name = node->Name();
    // A field or option name is also proposed as the display name: typing "Total" in Campo puts
    // "Total" in NombreMostrar, replacing what was there. Clearing the name leaves the display
    // name alone. m_loading keeps the second row's own change from coming back in here.
    if ((name == QStringLiteral("Campo") || name == QStringLiteral("NombreOpcion")) && !node->GetEditText().isEmpty()) {
        m_loading = true;
        Row(tab, QStringLiteral("NombreMostrar"))->SetText(node->GetEditText());
        m_loading = false;
    }
    writeItem(tab);
}

// Saves the item being left before m_shown moves on, then loads the new one. An index out of range
// becomes -1, which clears the list's selection and shows default values.
void TkvModuleCustomerQueryLineReportDesign::SelectItem(Tab tab, int index)
{
    writeItem(tab);
    m_shown[tab] = index >= 0 && index < itemCount(tab) ? index : -1;
    m_loading = true;
    m_lists[tab]->setCurrentRow(m_shown[tab]);
    m_loading = false;
    loadItem(tab);
}

void TkvModuleCustomerQueryLineReportDesign::Add(Tab tab)
{
    writeItem(tab);
    // The number is the count of entries plus one, so with three columns the new one is
    // "Columna4". It is only a first name for the user to change, not a unique key.
    const int n = m_lists[tab]->count() + 1;
    switch (tab) {
    case tbColumns:
        m_report->Columns()->Add()->FieldName = QStringLiteral("Columna") + QString::number(n);
        break;
    case tbFilters:
        m_report->Filters()->Add()->DisplayLabel = QStringLiteral("Filtro") + QString::number(n);
        break;
    case tbOptions:
        m_report->Options()->Add()->DisplayLabel = QStringLiteral("Opción") + QString::number(n);
        break;
    case tbGroups:
        // Tested before anything is added, so a refusal leaves the groups as they were.
        if (m_report->Groups()->Count() >= 2)
            RaiseStop(QStringLiteral("Solo se permiten dos grupos"));
        m_report->Groups()->Add();
        break;
    case tbDrillDown:
        m_report->DrillDown()->Add()->Title = QStringLiteral("DrillDown") + QString::number(n);
        break;
    case TabCount:
        return;
    }
    fillList(tab);
    // The sheet still shows the old item, which was saved above. With -1 the writeItem inside
    // SelectItem does nothing and goes straight on to the new item.
    m_shown[tab] = -1;
    SelectItem(tab, itemCount(tab) - 1);
    m_sheets[tab]->setFocus();
}

// Removes the shown item without saving the sheet first, as its edits go with it.
void TkvModuleCustomerQueryLineReportDesign::Delete(Tab tab)
{
    const int i = m_shown[tab];
    if (i < 0 || i >= itemCount(tab))
        return;
    switch (tab) {
    case tbColumns:
        m_report->Columns()->removeAt(i);
        break;
    case tbFilters:
        m_report->Filters()->removeAt(i);
        break;
    case tbOptions:
        m_report->Options()->removeAt(i);
        break;
    case tbGroups:
        m_report->Groups()->removeAt(i);
        break;
    case tbDrillDown:
        m_report->DrillDown()->removeAt(i);
        break;
    case TabCount:
        return;
    }
    fillList(tab);
    // The index now belongs to the next item or to none. Without the reset, SelectItem would write
    // the deleted item's values over the one that took its place.
    m_shown[tab] = -1;
    // Columns go back to the first one. The others stay at the same position: deleting item 1 of
    // three shows the former item 2, now at 1, and deleting item 2 gives qMin(2, 1), the new last
    // one.
    const int next = tab == tbColumns ? 0 : qMin(i, itemCount(tab) - 1);
    SelectItem(tab, itemCount(tab) > 0 ? next : -1);
}

// Moves the shown item by delta places and keeps it selected. The sheet is saved first, while
// m_shown still matches the item.
void TkvModuleCustomerQueryLineReportDesign::Move(Tab tab, int delta)
{
    writeItem(tab);
    const int i = m_shown[tab];
    const int to = i + delta;
    // Covers no item shown as well as both ends: moving item 0 up gives -1, and moving the last
    // one down gives the count.
    if (i < 0 || to < 0 || to >= itemCount(tab))
        return;
    FormCollection *collection = nullptr;
    switch (tab) {
    case tbColumns:
        collection = m_report->Columns();
        break;
    case tbFilters:
        collection = m_report->Filters();
        break;
    case tbOptions:
        collection = m_report->Options();
        break;
    case tbGroups:
        collection = m_report->Groups();
        break;
    case tbDrillDown:
        collection = m_report->DrillDown();
        break;
    case TabCount:
        return;
    }
    collection->move(i, to);
    fillList(tab);
    // Another item now stands at the old index, so the sheet must not be written there; SelectItem
    // follows the moved item to its new place.
    m_shown[tab] = -1;
    SelectItem(tab, to);
}

// Lets the user pick one of three field lists, selected by the codes given in buildSheet, and
// stores the result in the report.
void TkvModuleCustomerQueryLineReportDesign::ChooseFields(int which)
{
    const Tab tab = which == 2 ? tbDrillDown : tbGroups;
    // With no item shown there is nothing to hold the fields, so one is added and becomes the
    // shown item.
    if (m_shown[tab] < 0 || m_shown[tab] >= itemCount(tab))
        Add(tab);
    LoadFields();
    const int i = m_shown[tab];
    QStringList *list = nullptr;
    // Null for a drilldown; it is used only for codes 0 and 1, which both belong to the groups
    // tab.
    TkvCustomerQueryReportGroup *group = tab == tbGroups ? m_report->Groups()->Items(i) : nullptr;
    if (which == 0)
        list = &group->FieldNames;
    else if (which == 1)
        list = &group->FieldNamesShow;
    else
        list = &m_report->DrillDown()->Items(i)->FieldNames;
    // The chooser works on a copy, so the item's list changes only if the chooser reports a
    // change.
    QStringList chosen = *list;
    const auto fieldChooser
        = CustomisationWindowServices::Get(&TCustomisationWindowServices::customerReportFieldChooser);
    const bool moved = fieldChooser ? fieldChooser(m_fieldNames, chosen) : defaultFieldChooser(m_fieldNames, chosen);
    if (moved)
        *list = chosen;
    // The fields to show start out the same as the group's fields and can then be changed on their
    // own with code 1. It also works the other way round: if a group has no fields yet, showing
    // "Zona" makes "Zona" its group field.
    if (which == 0)
        group->FieldNamesShow = group->FieldNames;
    else if (which == 1 && group->FieldNames.isEmpty())
        group->FieldNames = group->FieldNamesShow;
    // The load puts the new lists into the read-only rows; the write then renews the item's entry
    // in the list, whose name may have changed.
    loadItem(tab);
    writeItem(tab);
}

// Opens the SQL in the box to learn its field names and offers them in the Campo rows of columns
// and filters. The names also stay in m_fieldNames for ChooseFields.
void TkvModuleCustomerQueryLineReportDesign::LoadFields()
{
    if (!m_sqlChanged)
        return;
    // Cleared before the query is tried, so a failure does not leave the fields of the earlier SQL
    // on offer.
    Row(tbColumns, QStringLiteral("Campo"))->Items().clear();
    Row(tbFilters, QStringLiteral("Campo"))->Items().clear();
    m_testQuery->Close();
    // Takes the SQL from the box, since the report gets it only in WriteBack.
    const TkvTestSqlResult test = BuildTestSql(m_sql->toPlainText(), *m_report, CurrentCompany);
    // An error here goes to the caller, and m_sqlChanged stays set.
    if (!test.Error.isEmpty())
        RaiseStop(test.Error);
    try {
        OpenCustomerSql(*m_testQuery, SessionConnection, test.Sql);
    } catch (const std::exception &e) {
        m_testQuery->Close();
        ShowError(QStringLiteral("Error procesando SQL: ") + designSqlErrorText(e), QStringLiteral("SQL"));
        // m_sqlChanged stays set here as well, so the next change of tab tries again. m_fieldNames
        // keeps the names of the last query that opened.
        return;
    }
    m_fieldNames.clear();
    for (const dataset::Field *f : m_testQuery->Fields())
        m_fieldNames << f->FieldName();
    m_testQuery->Close();
    Row(tbColumns, QStringLiteral("Campo"))->Items() = m_fieldNames;
    Row(tbFilters, QStringLiteral("Campo"))->Items() = m_fieldNames;
    // A cell editor that is already open may still show the old choices.
    for (TfwDataSheet *s : m_sheets)
        s->RefreshEditor();
    // Reached only after a good read; from here on LoadFields does nothing until the SQL changes.
    m_sqlChanged = false;
}

// Tries the SQL for the user and reports the outcome. It leaves the field names and m_sqlChanged
// alone, so a later LoadFields still does its own read.
void TkvModuleCustomerQueryLineReportDesign::Test()
{
    m_testQuery->Close();
    const TkvTestSqlResult test = BuildTestSql(m_sql->toPlainText(), *m_report, CurrentCompany);
    if (!test.Error.isEmpty()) {
        QTextCursor cursor = m_sql->textCursor();
        // The first call sets both ends of the selection and the second moves only the far end.
        // With a start of 10 and a length of 5, characters 10 to 14 are selected. A negative start
        // puts the cursor at the beginning.
        cursor.setPosition(qMax(0, test.SelStart));
        if (test.SelLength > 0)
            cursor.setPosition(test.SelStart + test.SelLength, QTextCursor::KeepAnchor);
        m_sql->setTextCursor(cursor);
        // Raised after the faulty part is selected, so the user sees it behind the message that
        // the button's handler shows.
        RaiseStop(test.Error);
    }
    try {
        OpenCustomerSql(*m_testQuery, SessionConnection, test.Sql);
        // Opening is the whole test; no row is read.
        m_testQuery->Close();
        ShowInformation(QStringLiteral("Test Correcto"), QStringLiteral("Test SQL"));
    } catch (const std::exception &e) {
        m_testQuery->Close();
        // Shows the SQL that was sent, which is what the server's message refers to, rather than
        // the text in the box.
        ShowSQLError(designSqlErrorText(e), test.Sql);
    }
    m_sql->setFocus();
}

void TkvModuleCustomerQueryLineReportDesign::ExampleSql()
{
    // Asks only if there is something to lose; a box with nothing but spaces is replaced without a
    // question.
    if (!m_sql->toPlainText().trimmed().isEmpty()
        && !ConfirmYes(QStringLiteral("¿Desea sustituir la sentencia SQL actual por una de ejemplo?")))
        return;
    // Replacing the whole text also empties the box's undo history, so the old SQL can't be
    // brought back with undo.
    m_sql->setPlainText(ExampleCustomerReportSql().join(u'\n'));
}

void TkvModuleCustomerQueryLineReportDesign::InsertPlaceholder(const QString &placeholder)
{
    // Inserts at the cursor and replaces any selected text. Focus then returns to the box so that
    // the user can type on.
    m_sql->textCursor().insertText(placeholder);
    m_sql->setFocus();
}

// Changes the font and colour of the column titles or of the columns. Nothing in the report is
// touched until the choice is confirmed.
void TkvModuleCustomerQueryLineReportDesign::ChooseFont(bool titles)
{
    reports::TfwReportFont *target = titles ? m_report->DesignFontTitleCols() : m_report->DesignFont();
    QFont font = target->toQFont();
    QColor color = toQColor(target->Color);
    bool ok = false;
    if (const auto fontChooser
        = CustomisationWindowServices::Get(&TCustomisationWindowServices::customerReportFontChooser))
        ok = fontChooser(font, color);
    else
        font = QFontDialog::getFont(&ok, font, this);
    if (!ok)
        return;
    if (titles)
        m_report->SetDesignFontTitleCols(font);
    else
        m_report->SetDesignFont(font);
    // A QFont carries no colour, so it is stored separately, after the font has been set.
    target->Color = fromQColor(color);
    // The column list serves as a sample of the columns' font; the title font has no such sample.
    if (!titles)
        m_lists[tbColumns]->setFont(font);
}

void TkvModuleCustomerQueryLineReportDesign::ChooseOblongColor()
{
    QColor color = toQColor(m_report->OblongColor);
    const bool ok = chooseColor(color, this);
    if (ok)
        m_report->OblongColor = fromQColor(color);
    paintOblongSample();
}

// Shows the effect of the striping on the sample lines: with five lines, numbers 0, 2 and 4 take
// the colour while 1 and 3 stay white. The colour button works only while striping is on.
void TkvModuleCustomerQueryLineReportDesign::paintOblongSample()
{
    m_oblongColor->setEnabled(m_oblong->isChecked());
    for (int i = 0; i < m_sampleLines.size(); ++i) {
        QPalette pal = m_sampleLines[i]->palette();
        const bool shaded = m_oblong->isChecked() && i % 2 == 0;
        pal.setColor(QPalette::Window, shaded ? toQColor(m_report->OblongColor) : QColor(Qt::white));
        m_sampleLines[i]->setPalette(pal);
    }
}

// Fills all the widgets from the report. WriteBack is its counterpart, so a new setting needs a
// line in both.
void TkvModuleCustomerQueryLineReportDesign::LoadReport()
{
    m_title->setPlainText(m_report->DesignTitle.join(u'\n'));
    m_sql->setPlainText(m_report->SQL.join(u'\n'));
    // The example is offered only for a report that arrives without SQL. The button is not updated
    // while the user types, which is why ExampleSql still asks before it replaces text.
    m_example->setEnabled(m_report->SQL.join(QString()).trimmed().isEmpty());
    // Set outright, because the text box need not report a change, for instance when the SQL is
    // empty.
    m_sqlChanged = true;
    for (int t = 0; t < TabCount; ++t) {
        fillList(Tab(t));
        // An index left from an earlier load would make SelectItem write the old sheet into the
        // newly loaded item.
        m_shown[t] = -1;
        SelectItem(Tab(t), itemCount(Tab(t)) > 0 ? 0 : -1);
    }
    switch (m_report->Orientation) {
    case TkvCustomerQueryReportTypes::lpoPortrait:
        m_orientation->setCurrentIndex(1);
        break;
    case TkvCustomerQueryReportTypes::lpoLandscape:
        m_orientation->setCurrentIndex(2);
        break;
    default:
        m_orientation->setCurrentIndex(0);
    }
    m_oblong->setChecked(m_report->Oblong);
    // Called directly because the check box sends toggled only when its state changes, while the
    // colour may differ even if the state does not.
    paintOblongSample();
    m_margin->setValue(reports::design::MarginShown(m_report->MarginLeft));
    m_showFilters->setChecked(m_report->ShowFilters);
}

// Copies every widget into the report. The sheets come first, since the shown item of each tab may
// hold edits not yet saved.
void TkvModuleCustomerQueryLineReportDesign::WriteBack()
{
    for (int t = 0; t < TabCount; ++t)
        writeItem(Tab(t));
    // The reverse of LoadReport's choice; any index other than 1 or 2 means the default
    // orientation.
    const int orientation = m_orientation->currentIndex();
    m_report->Orientation = orientation == 1 ? TkvCustomerQueryReportTypes::lpoPortrait
        : orientation == 2                   ? TkvCustomerQueryReportTypes::lpoLandscape
                                             : TkvCustomerQueryReportTypes::lpoDefault;
    m_report->Oblong = m_oblong->isChecked();
    const QString title = m_title->toPlainText();
    // Splitting an empty text would give a list with one empty line, so an empty box is stored as
    // an empty list.
    m_report->DesignTitle = title.isEmpty() ? QStringList() : title.split(u'\n');
    const QString sql = m_sql->toPlainText();
    m_report->SQL = sql.isEmpty() ? QStringList() : sql.split(u'\n');
    m_report->MarginLeft = reports::design::MarginStored(m_margin->value());
    m_report->ShowFilters = m_showFilters->isChecked();
}

// Runs the dialog from load to write-back. The result of exec() is not used: closing with Escape
// stores the changes too, and the function returns true either way.
bool TkvModuleCustomerQueryLineReportDesign::Execute()
{
    LoadReport();
    m_tabs->setCurrentIndex(0);
    exec();
    WriteBack();
    return true;
}

} // namespace talvo
