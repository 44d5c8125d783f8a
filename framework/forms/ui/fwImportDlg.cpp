/*
 * Runs a four-page wizard that builds the description of an outside text file and saves it. Two
 * objects carry the state: m_definition holds what will be saved, and m_layout holds the columns
 * of the preview with the field names given to them. Delimiter and origin changes go straight into
 * m_definition and rebuild the preview through buildPreview, while the start row and the options
 * page reach it only in finish. Field names travel between m_fields and m_layout by drag and drop,
 * handled in eventFilter. Execute names the sample file that buildPreview reads, so it comes
 * before everything the user does.
 */
#include "framework/forms/ui/fwImportDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwExternalDefinition.h"
#include "framework/util/fwTxtFil.h"
#include "framework/util/fwUtilsTexts.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

// The list shows a field's label, but columns are assigned by field name, so each entry carries
// the name under this role.
constexpr int kFieldNameRole = Qt::UserRole + 1;
constexpr int kPreviewRows = 99; // data rows under the titles
// Marks a drag that began on a preview column. eventFilter looks for this format before it lets
// the field list take a drop.
const QString kColumnMime = QStringLiteral("application/x-talvo-import-column");

QLabel *wrappedLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

QLineEdit *charEdit(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setMaxLength(1);
    edit->setFixedWidth(32);
    return edit;
}

// An empty edit gives an empty string, not a space, so finish stores an empty delimiter when the
// user clears the box.
QString firstChar(const QLineEdit *edit)
{
    return edit->text().left(1);
}

} // namespace

TfrmImportDlg::TfrmImportDlg(QWidget *parent)
    : QDialog(parent)
    , m_definition(std::make_unique<TfwExternalDefinitionData>())
    , m_layout(std::make_unique<TfwRecord>())
    , m_sample(std::make_unique<TfwTextFile>())
{
    setWindowTitle(QStringLiteral("Asistente para Crear uma Estructura de Datos Externos"));
    buildPages();
    m_origin->setCurrentIndex(0);
    showPage(1);
}

// Defined here because the class header only declares the three types held by unique_ptr. Deleting
// them needs the complete types, which this file includes.
TfrmImportDlg::~TfrmImportDlg() = default;

void TfrmImportDlg::buildPages()
{
    auto *root = new QVBoxLayout(this);
    m_pages = new QStackedWidget(this);
    root->addWidget(m_pages);

    // 1: delimiters.
    auto *delimiters = new QWidget(m_pages);
    auto *dl = new QVBoxLayout(delimiters);
    dl->addWidget(
        wrappedLabel(QStringLiteral("¿Que delimitador separa los campos? Seleccione el delimitador adecuado y "
                                    "vea cómo se ve afectado el texto en la vista previa que aparece abajo."),
            delimiters));
    auto *group = new QGroupBox(QStringLiteral(" Elija el delimitador que separa los campos: "), delimiters);
    auto *gl = new QHBoxLayout(group);
    m_tab = new QRadioButton(QStringLiteral("Tabulador"), group);
    m_semicolon = new QRadioButton(QStringLiteral("Punto y Coma"), group);
    m_other = new QRadioButton(QStringLiteral("Otro:"), group);
    m_otherEdit = charEdit(group);
    m_otherEdit->setText(QStringLiteral("|"));
    m_tab->setChecked(true);
    gl->addWidget(m_tab);
    gl->addWidget(m_semicolon);
    gl->addWidget(m_other);
    gl->addWidget(m_otherEdit);
    gl->addStretch();
    dl->addWidget(group);
    auto *row = new QHBoxLayout;
    auto *originLabel = new QLabel(QStringLiteral("&Origen del Archivo:"), delimiters);
    m_origin = new QComboBox(delimiters);
    // The position matters: originChanged reads index 1 as orMsDos and anything else as orWindows,
    // and loadDefinition sets the index by the same rule.
    m_origin->addItems({QStringLiteral("Windows (ANSI)"), QStringLiteral("MS-DOS (PC-8)")});
    originLabel->setBuddy(m_origin);
    auto *startLabel = new QLabel(QStringLiteral("Comenzar a &Importar en la fila:"), delimiters);
    m_startRow = new QLineEdit(QStringLiteral("1"), delimiters);
    m_startRow->setMaxLength(2);
    m_startRow->setFixedWidth(40);
    startLabel->setBuddy(m_startRow);
    m_startUp = new QToolButton(delimiters);
    m_startUp->setArrowType(Qt::UpArrow);
    m_startDown = new QToolButton(delimiters);
    m_startDown->setArrowType(Qt::DownArrow);
    row->addWidget(originLabel);
    row->addWidget(m_origin);
    row->addSpacing(24);
    row->addWidget(startLabel);
    row->addWidget(m_startRow);
    row->addWidget(m_startUp);
    row->addWidget(m_startDown);
    row->addStretch();
    dl->addLayout(row);
    dl->addStretch();
    m_pages->addWidget(delimiters);

    // 2: how values are written.
    auto *options = new QWidget(m_pages);
    auto *ol = new QGridLayout(options);
    ol->addWidget(wrappedLabel(QStringLiteral("Especifique como debo interpretar el contenido de los campos de tipo "
                                              "Fecha, Numéricos y de Hora:"),
                      options),
        0, 0, 1, 4);
    m_dateOrder = new QComboBox(options);
    // The index of the chosen entry is stored as DateOrder without translation (DMA is 0, AMD is
    // 1, MDA is 2), so reordering these entries would change the meaning of structures already
    // saved.
    m_dateOrder->addItems({QStringLiteral("DMA"), QStringLiteral("AMD"), QStringLiteral("MDA")});
    m_dateDelimiter = charEdit(options);
    m_timeDelimiter = charEdit(options);
    m_decimal = charEdit(options);
    m_longYear = new QCheckBox(QStringLiteral("Años en &cuatro cifras"), options);
    const std::pair<QString, QWidget *> rows[] = {
        {QStringLiteral("&Orden de la Fecha:"), m_dateOrder},
        {QStringLiteral("&Delimitador de Fecha :"), m_dateDelimiter},
        {QStringLiteral("Delimi&tador de Hora:"), m_timeDelimiter},
        {QStringLiteral("Si&mbolo Decimal:"), m_decimal},
    };
    // Row 0 holds the introduction, so the editors start at row 1. After the four pairs r is 5,
    // which places the year check box there and the stretch at row 6.
    int r = 1;
    for (const auto &[text, editor] : rows) {
        auto *label = new QLabel(text, options);
        label->setBuddy(editor);
        ol->addWidget(label, r, 0);
        ol->addWidget(editor, r, 1, Qt::AlignLeft);
        ++r;
    }
    ol->addWidget(m_longYear, r, 1);
    ol->setRowStretch(r + 1, 1);
    ol->setColumnStretch(3, 1);
    m_pages->addWidget(options);

    // 3: columns.
    auto *columns = new QWidget(m_pages);
    auto *cl = new QVBoxLayout(columns);
    cl->addWidget(wrappedLabel(QStringLiteral("Indique que Columnas deben ser importadas, para ello arrastre con el "
                                              "ratón un campo de esta lista, hasta la columna adecuada de la vista "
                                              "previa que aparece abajo."),
        columns));
    m_fields = new QListWidget(columns);
    m_fields->setFlow(QListView::TopToBottom);
    m_fields->setWrapping(true);
    m_fields->setResizeMode(QListView::Adjust);
    m_fields->setUniformItemSizes(true);
    m_fields->setDragEnabled(true);
    m_fields->setDragDropMode(QAbstractItemView::DragOnly);
    // DragOnly makes the list itself refuse drops, so its viewport is opened for them afterwards.
    // The filter then takes over columns coming back from the preview.
    m_fields->viewport()->setAcceptDrops(true);
    m_fields->viewport()->installEventFilter(this);
    cl->addWidget(m_fields);
    m_pages->addWidget(columns);

    // 4: file name.
    auto *save = new QWidget(m_pages);
    auto *sl = new QVBoxLayout(save);
    sl->addWidget(wrappedLabel(QStringLiteral("Escriba el nombre del archivo para guardar la estructura que acaba de "
                                              "definir y haga clic en finalizar."),
        save));
    auto *fileRow = new QHBoxLayout;
    m_fileName = new QLineEdit(save);
    m_browse = new QPushButton(QStringLiteral("E&xaminar..."), save);
    fileRow->addWidget(m_fileName);
    fileRow->addWidget(m_browse);
    sl->addLayout(fileRow);
    sl->addStretch();
    m_pages->addWidget(save);

    // The preview under every page but the last.
    m_previewPanel = new QWidget(this);
    auto *pl = new QVBoxLayout(m_previewPanel);
    pl->setContentsMargins(0, 0, 0, 0);
    m_previewLabel = new QLabel(QStringLiteral("Datos de Ejemplo  (Hasta 100 Filas)"), m_previewPanel);
    m_grid = new QTableWidget(m_previewPanel);
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->viewport()->setAcceptDrops(true);
    m_grid->viewport()->installEventFilter(this);
    // The header and its viewport are watched as well as the cells, so a field can be dropped on a
    // column's title and a column can be dragged away by it.
    m_grid->horizontalHeader()->installEventFilter(this);
    m_grid->horizontalHeader()->viewport()->installEventFilter(this);
    pl->addWidget(m_previewLabel);
    pl->addWidget(m_grid);
    root->addWidget(m_previewPanel, 1);

    auto *buttons = new QHBoxLayout;
    m_back = new QPushButton(QStringLiteral("< &Atrás"), this);
    m_next = new QPushButton(QStringLiteral("&Seguir >"), this);
    m_cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    m_next->setDefault(true);
    m_back->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    buttons->addWidget(m_cancel);
    root->addLayout(buttons);
    resize(640, 520);

    // Signals are connected after the controls have received their first values, so checking the
    // tab option and filling the combo above do not start a preview.
    connect(m_back, &QPushButton::clicked, this, [this] { GoBack(); });
    connect(m_next, &QPushButton::clicked, this, [this] { GoNext(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Changing the choice toggles two buttons, one off and one on. Reacting only to the one
    // switched on rebuilds the preview once.
    for (QRadioButton *option : {m_tab, m_semicolon, m_other})
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                delimiterChosen();
        });
    connect(m_otherEdit, &QLineEdit::textEdited, this, [this] { otherEdited(); });
    connect(m_origin, &QComboBox::currentIndexChanged, this, [this] { originChanged(); });
    connect(m_startUp, &QToolButton::clicked, this, [this] { stepStartRow(1); });
    connect(m_startDown, &QToolButton::clicked, this, [this] { stepStartRow(-1); });
    connect(m_browse, &QPushButton::clicked, this, [this] { browse(); });
}

bool TfrmImportDlg::Execute()
{
    if (!DataSet)
        throw std::runtime_error("DataSet is nil");
    // The sample may still be open from an earlier run, so it is closed before it is renamed.
    // Opening it here makes an unreadable file fail before the dialog appears; buildPreview later
    // closes and reopens it for its own pass.
    m_sample->Close();
    m_sample->FileName = DataFileName;
    m_sample->Mode = TfwCustomTextFile::fmRead;
    m_sample->Open();
    m_previewLabel->setText(QStringLiteral("Vista Previa: ") + DataFileName + QStringLiteral(" (Hasta 100 Filas)"));
    if (!DefinitionFileName.isEmpty()) {
        m_fileName->setText(DefinitionFileName);
        if (!QFile::exists(DefinitionFileName)) {
            ShowInformation(DefinitionFileName + QStringLiteral(": Fichero Inexistente."));
            return false;
        }
        // This path builds the preview itself, after the stored delimiter and origin are known. A
        // new structure goes straight to buildPreview with the defaults of m_definition.
        loadDefinition();
    } else {
        buildPreview();
    }
    // Comes after loading, because it copies the values of m_definition into page 2, whether they
    // were read from a file or are the defaults.
    fillOptions();
    return exec() == QDialog::Accepted;
}

void TfrmImportDlg::loadDefinition()
{
    // While this is set, the change handlers return at once. Without it, setting the controls
    // would write back into m_definition halfway through. With a stored delimiter '#', checking
    // m_other would run delimiterChosen while the edit still holds "|", and '|' would replace '#'.
    m_loading = true;
    // Clears the flag on every way out, also when LoadFromFile throws. A flag left set would make
    // the delimiter and origin controls dead.
    struct Unmute {
        bool &flag;
        ~Unmute() { flag = false; }
    } unmute {m_loading};
    m_definition->LoadFromFile(DefinitionFileName);
    m_origin->setCurrentIndex(m_definition->Origin == TfwExternalDefinitionData::orMsDos ? 1 : 0);
    const QChar delimiter = m_definition->FieldDelimiter();
    if (delimiter == u'\t') {
        m_tab->setChecked(true);
    } else if (delimiter == u';') {
        m_semicolon->setChecked(true);
    } else {
        m_other->setChecked(true);
        m_otherEdit->setText(QString(delimiter));
    }
    m_startRow->setText(QString::number(m_definition->StartRow));
    // The order is fixed: buildPreview fills the field list and creates the header items, and
    // assignStoredColumns takes entries from that list and writes into those items.
    buildPreview();
    assignStoredColumns();
}

void TfrmImportDlg::fillOptions()
{
    m_dateOrder->setCurrentIndex(m_definition->DateOrder);
    m_dateDelimiter->setText(m_definition->DateDelimiter);
    m_timeDelimiter->setText(m_definition->TimeDelimiter);
    m_decimal->setText(m_definition->DecimalChar);
    m_longYear->setChecked(m_definition->LongYear);
}

QString TfrmImportDlg::labelOf(const QString &fieldName) const
{
    if (DataSet)
        for (dataset::Field *f : DataSet->Fields())
            if (f->FieldName() == fieldName)
                return f->DisplayLabel();
    return QString();
}

// Offers the visible, stored fields of the data set, sorted by label. It starts from an empty list
// and puts back every such field, even those assigned to columns before, which is why buildPreview
// calls it as it starts the columns over.
void TfrmImportDlg::fillFieldList()
{
    m_fields->clear();
    if (!DataSet)
        return;
    for (dataset::Field *f : DataSet->Fields()) {
        if (!f->Visible() || f->IsCalculated())
            continue;
        // Giving the list as parent inserts the item at once and makes the list its owner.
        auto *item = new QListWidgetItem(f->DisplayLabel(), m_fields);
        item->setData(kFieldNameRole, f->FieldName());
    }
    m_fields->sortItems();
}

void TfrmImportDlg::buildPreview()
{
    TfwHourglass hourglass;
    // The layout takes over the record type and separator from m_definition before DetectFields
    // runs, so the columns follow the user's current choice. The start row has no effect here: the
    // preview begins at the file's first line.
    m_layout->RecordType = static_cast<unsigned char>(m_definition->DelimiterType());
    m_layout->Separator = QString(m_definition->FieldDelimiter());
    fillFieldList();

    // Also deletes the header items, so the titles of earlier assignments disappear and every
    // column needs a new item below; setColumnField writes to that item without testing for null.
    m_grid->clear();
    m_grid->setColumnCount(1);
    m_grid->setRowCount(1);
    m_grid->horizontalHeader()->setDefaultSectionSize(70);

    // Each preview reads the file anew, in the code page chosen.
    const bool oem = m_definition->Origin == TfwExternalDefinitionData::orMsDos;
    m_sample->Close();
    // ISO-8859-1 maps each byte to the character of the same number, so toLatin1 in lineText gives
    // back the file's raw bytes, which OemToAnsi then converts. Reading MS-DOS text as
    // windows-1252 would alter some bytes before that conversion.
    m_sample->Encoding = oem ? QStringLiteral("ISO-8859-1") : QStringLiteral("windows-1252");
    m_sample->Open();
    m_sample->First();
    auto lineText = [&] { return oem ? OemToAnsi(m_sample->TextLine.toLatin1()) : m_sample->TextLine; };
    // The first line alone decides the number of columns. If it yields three, later rows show
    // their first three values even when they hold five. An empty file passes an empty string.
    m_layout->DetectFields(m_sample->Eof() ? QString() : lineText());

    const int columns = m_layout->FieldCount();
    if (columns > 0) {
        m_grid->setFont(font());
        m_grid->setColumnCount(columns);
        for (int c = 0; c < columns; ++c) {
            m_grid->setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
            m_grid->setColumnWidth(c, 70);
        }
    } else {
        // No columns were found, so whole lines go into a single, very wide column in a
        // fixed-width font, where characters at the same position line up.
        QFont courier(QStringLiteral("Courier New"), 10);
        courier.setBold(false);
        courier.setItalic(false);
        m_grid->setFont(courier);
        m_grid->setHorizontalHeaderItem(0, new QTableWidgetItem(QString()));
        m_grid->setColumnWidth(0, 32767);
    }
    m_grid->setRowCount(kPreviewRows);

    // Stops at 99 rows or at the end of the file, whichever comes first. A short file leaves the
    // remaining grid rows empty.
    for (int row = 0; row < kPreviewRows && !m_sample->Eof(); ++row, m_sample->Next()) {
        const QString line = lineText();
        if (columns == 0) {
            m_grid->setItem(row, 0, new QTableWidgetItem(line));
            continue;
        }
        m_layout->SetLine(line);
        for (int c = 0; c < columns; ++c)
            m_grid->setItem(row, c, new QTableWidgetItem(m_layout->Field(c)->Value()));
    }
    m_sample->Close();
    m_grid->setCurrentCell(0, 0);
    m_grid->scrollToTop();
    m_grid->horizontalScrollBar()->setValue(0);
}

// Puts the columns of a loaded structure back on the preview by position: stored column 0 goes to
// preview column 0, and so on. The loop ends at the shorter of the two, since the sample may have
// fewer or more columns than the structure.
void TfrmImportDlg::assignStoredColumns()
{
    const TfwRecord &stored = m_definition->RecordLayout();
    const bool delimited = m_definition->DelimiterType() == TfwRecord::rtDelimited;
    for (int c = 0; c < m_layout->FieldCount() && c < stored.FieldCount(); ++c) {
        const QString name = stored.Field(c)->Name();
        if (name.isEmpty())
            continue;
        // Only fields still in the list can be assigned. A stored name that is hidden, calculated
        // or no longer in the data set finds no entry, and its column stays free.
        for (int i = 0; i < m_fields->count(); ++i) {
            QListWidgetItem *entry = m_fields->item(i);
            if (entry->data(kFieldNameRole).toString() != name)
                continue;
            setColumnField(c, name, entry->text());
            // Lengths matter for layouts that are not delimited, so the stored one replaces the
            // detected one. finish later writes it back through column->Length.
            if (!delimited)
                m_layout->Field(c)->Length = stored.Field(c)->Length;
            // takeItem hands over ownership, so the item must be deleted here. The entry's name
            // and label are used before this, and the loop is left right after because the indexes
            // have moved.
            delete m_fields->takeItem(i);
            break;
        }
    }
}

// Keeps the two records of an assignment in step: the name in m_layout, which finish saves, and
// the label in the header, which the user sees. The column must exist in both.
void TfrmImportDlg::setColumnField(int column, const QString &fieldName, const QString &label)
{
    m_layout->Field(column)->SetName(fieldName);
    m_grid->horizontalHeaderItem(column)->setText(label);
}

bool TfrmImportDlg::DropFieldOnColumn(int listRow, int column)
{
    QListWidgetItem *entry = m_fields->item(listRow);
    // Handles a drag with no current row and a drop beside the last column: item() gives null for
    // -1, and columnAt gives -1 outside the columns.
    if (!entry || column < 0 || column >= m_layout->FieldCount())
        return false;
    if (!m_layout->Field(column)->Name().isEmpty()) {
        ShowInformation(QStringLiteral("Si desea cambiar esta columna, primero debe arrastrar esta columna a la lista "
                                       "de Campos."),
            QStringLiteral("Columna Asignada"));
        return false;
    }
    setColumnField(column, entry->data(kFieldNameRole).toString(), entry->text());
    delete m_fields->takeItem(listRow);
    return true;
}

bool TfrmImportDlg::ReturnColumnToList(int column)
{
    if (column < 0 || column >= m_layout->FieldCount())
        return false;
    TfwRecordField *field = m_layout->Field(column);
    // The name is copied before the field is cleared, because the new list entry is made from it
    // afterwards.
    const QString name = field->Name();
    if (name.isEmpty())
        return false;
    m_grid->horizontalHeaderItem(column)->setText(QString());
    field->SetName(QString());
    field->SetFormat(QString());
    auto *item = new QListWidgetItem(labelOf(name), m_fields);
    item->setData(kFieldNameRole, name);
    m_fields->sortItems();
    return true;
}

// Rebuilding starts the assignments over: buildPreview refills the field list and blanks the
// titles, so fields already dragged onto columns have to be placed again.
void TfrmImportDlg::delimiterChosen()
{
    if (m_loading)
        return;
    m_layout->DetectFields(QString());
    // Tab is the fallback when neither other option is checked. An empty "Otro" box counts as a
    // space.
    QChar delimiter = u'\t';
    if (m_semicolon->isChecked())
        delimiter = u';';
    else if (m_other->isChecked())
        delimiter = m_otherEdit->text().isEmpty() ? QChar(u' ') : m_otherEdit->text().at(0);
    m_definition->SetFieldDelimiter(delimiter);
    buildPreview();
}

void TfrmImportDlg::otherEdited()
{
    if (m_loading)
        return;
    if (!m_other->isChecked()) {
        // Typing in the box selects its option. The toggle then runs delimiterChosen, which stores
        // the character and rebuilds, so returning here avoids a second rebuild.
        m_other->setChecked(true); // chooses the option, which applies it
        return;
    }
    m_definition->SetFieldDelimiter(m_otherEdit->text().isEmpty() ? QChar(u' ') : m_otherEdit->text().at(0));
    buildPreview();
}

void TfrmImportDlg::originChanged()
{
    if (m_loading)
        return;
    m_definition->Origin
        = m_origin->currentIndex() == 1 ? TfwExternalDefinitionData::orMsDos : TfwExternalDefinitionData::orWindows;
    // Until Execute has named the sample there is nothing to show.
    if (!m_sample->FileName.isEmpty())
        buildPreview();
}

void TfrmImportDlg::stepStartRow(int step)
{
    bool ok = false;
    int value = m_startRow->text().trimmed().toInt(&ok);
    // Text that is not a number counts as 0, so one step up from an empty box gives 1. The range
    // is 0 to 99, which fits the two characters of the edit: 99 stays 99 going up, and 0 stays 0
    // going down.
    if (!ok)
        value = 0;
    value = step > 0 ? qMin(value + 1, 99) : qMax(value - 1, 0);
    m_startRow->setText(QString::number(value));
}

void TfrmImportDlg::browse()
{
    TfwFileRequest request;
    request.kind = TfwFileRequest::Save;
    request.fileName = m_fileName->text();
    request.defaultExt = QStringLiteral("EDD");
    request.filter = QStringLiteral("Archivos Definición Datos Externos (*.edd)|*.EDD|Todos los Archivos (*.*)|*.*");
    if (const std::optional<QString> chosen = MessageService()->chooseFile(request); chosen && !chosen->isEmpty())
        m_fileName->setText(*chosen);
}

void TfrmImportDlg::showPage(int page)
{
    // Pages count from 1 and the stacked widget from 0, so page 3 shows index 2. Page and buttons
    // change together here; setting m_page elsewhere would leave them out of step.
    m_page = page;
    m_pages->setCurrentIndex(page - 1);
    m_previewPanel->setVisible(page != 4);
    m_back->setEnabled(page > 1);
    m_next->setText(page == 4 ? QStringLiteral("&Finalizar") : QStringLiteral("&Seguir >"));
}

void TfrmImportDlg::GoBack()
{
    if (m_page > 1)
        showPage(m_page - 1);
}

void TfrmImportDlg::GoNext()
{
    if (m_page < 4)
        showPage(m_page + 1);
    else
        finish();
}

// Saves the structure and closes the dialog only when the file was written. An empty name, a
// declined overwrite or an error while saving returns early, leaving page 4 open for another try.
// Delimiter and origin are not read here, as their handlers have already stored them.
void TfrmImportDlg::finish()
{
    const QString name = m_fileName->text().trimmed();
    if (name.isEmpty()) {
        ShowInformation(QStringLiteral("Escriba el nombre del archivo donde guardar la estructura."));
        return;
    }
    // Anything but Yes keeps the existing file. The question also appears when a loaded structure
    // is saved under its own name.
    if (QFile::exists(name)
        && ShowMessageBox(name + QStringLiteral(" ya existe. ¿Desea reemplazarlo?"), QString(), mtWarning,
               MsgButtons({mbYes, mbNo, mbCancel}), 2, false, 0)
            != mrYes)
        return;
    TfwExternalDefinitionData &d = *m_definition;
    d.FileName = name;
    bool ok = false;
    const int start = m_startRow->text().trimmed().toInt(&ok);
    // Text that is not a number becomes row 1, while a typed 0 is kept as 0.
    d.StartRow = ok ? start : 1;
    // A combo with nothing selected reports -1, which is stored as 0.
    d.DateOrder = qMax(0, m_dateOrder->currentIndex());
    d.DateDelimiter = firstChar(m_dateDelimiter);
    d.TimeDelimiter = firstChar(m_timeDelimiter);
    d.DecimalChar = firstChar(m_decimal);
    d.LongYear = m_longYear->isChecked();
    // Every column in order, the unassigned ones too, so that the others
    // keep their positions.
    TfwRecord &columns = d.RecordLayout();
    columns.DetectFields(QString());
    for (int c = 0; c < m_layout->FieldCount(); ++c) {
        const TfwRecordField *column = m_layout->Field(c);
        columns.AddField(column->Name(), TfwRecordField::ftString, column->Length);
    }
    try {
        d.SaveToFile();
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
        return;
    }
    accept();
}

bool TfrmImportDlg::eventFilter(QObject *watched, QEvent *event)
{
    const bool onGrid = watched == m_grid->viewport() || watched == m_grid->horizontalHeader()
        || watched == m_grid->horizontalHeader()->viewport();
    const bool onList = watched == m_fields->viewport();
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Enter and move events both derive from QDropEvent, so one cast serves both. Returning
        // true keeps the views' own drag handling from refusing the drop.
        auto *drag = static_cast<QDropEvent *>(event);
        const bool fromList = onGrid && drag->source() == m_fields;
        const bool fromGrid = onList && drag->mimeData()->hasFormat(kColumnMime);
        if (fromList || fromGrid) {
            drag->acceptProposedAction();
            return true;
        }
        break;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (onGrid && drop->source() == m_fields) {
            const QPoint at = watched == m_grid->viewport()
                ? drop->position().toPoint()
                : m_grid->viewport()->mapFrom(static_cast<QWidget *>(watched), drop->position().toPoint());
            // The list's current row is the entry being dragged, since pressing on it to start the
            // drag made it current.
            DropFieldOnColumn(m_fields->currentRow(), m_grid->columnAt(at.x()));
            drop->acceptProposedAction();
            return true;
        }
        if (onList && drop->mimeData()->hasFormat(kColumnMime)) {
            // The column comes from m_dragColumn; the number in the mime data is not read.
            ReturnColumnToList(m_dragColumn);
            m_dragColumn = -1;
            drop->acceptProposedAction();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Every press forgets the previous candidate. Only a left press on page 3 over an assigned
        // column sets a new one, as the field list is shown on that page alone and a free column
        // has nothing to return.
        m_dragColumn = -1;
        if (onGrid && m_page == 3 && mouse->button() == Qt::LeftButton) {
            const QPoint at = m_grid->viewport()->mapFrom(static_cast<QWidget *>(watched), mouse->position().toPoint());
            const int column = m_grid->columnAt(at.x());
            if (column >= 0 && column < m_layout->FieldCount() && !m_layout->Field(column)->Name().isEmpty()) {
                m_dragColumn = column;
                m_pressPos = mouse->position().toPoint();
            }
        }
        break;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Waits until the pointer has moved the platform's drag distance, so a click with a slight
        // tremor still only selects a row.
        if (onGrid && m_dragColumn >= 0 && (mouse->buttons() & Qt::LeftButton)
            && (mouse->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
            auto *drag = new QDrag(this);
            auto *data = new QMimeData;
            data->setData(kColumnMime, QByteArray::number(m_dragColumn));
            drag->setMimeData(data);
            // exec returns when the drag is over, so the drop on the list arrives in this same
            // filter while it runs. m_dragColumn must therefore stay set until then; clearing it
            // afterwards covers a drag released elsewhere.
            drag->exec(Qt::MoveAction);
            m_dragColumn = -1;
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace talvo
