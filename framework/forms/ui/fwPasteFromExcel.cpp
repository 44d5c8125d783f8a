/*
 * Shows which columns a paste from the clipboard expects, then writes the copied rows to DataSet.
 * Column lists travel as field names joined by semicolons: Execute() fills the empty ones,
 * BuildPreview() draws PastedColumns as a small sample sheet, and ChoosePastedColumns() replaces
 * that list and redraws. The paste button leads to PasteRows(), and the dialog is accepted when
 * that returns without throwing. The caller sets DataSet beforehand; without one the paste is
 * refused.
 */
#include "framework/forms/ui/fwPasteFromExcel.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPasteRules.h"
#include "framework/forms/ui/kwDlgDualList.h"
#include "framework/util/fwUtils.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

TfwFormPasteFromExcel::TfwFormPasteFromExcel(QWidget *parent)
    : QDialog(parent)
    , m_grid(new QTableWidget(this))
{
    setWindowTitle(QStringLiteral("Pegar desde Excel (o Portapapeles )"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF2, 0xF2, 0xF2));
    setPalette(pal);
    m_grid->setObjectName(QStringLiteral("StringGrid"));
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto *layout = new QVBoxLayout(this);
    auto *step1 = new QHBoxLayout;
    step1->addWidget(new QLabel(QStringLiteral("1."), this));
    step1->addWidget(new QLabel(QStringLiteral("En Excel seleccione y copie los VALORES sin titulos"), this));
    step1->addStretch();
    layout->addLayout(step1);
    layout->addWidget(new QLabel(QStringLiteral("como en este ejemplo:"), this));
    layout->addWidget(m_grid);
    auto *note = new QLabel(QStringLiteral("NOTA: Si las columnas de la hoja de cálculo no coinciden con las que se "
                                           "muestran en este ejemplo haga clic en el botón \"Modificar Columnas\""),
        this);
    note->setWordWrap(true);
    note->hide();
    layout->addWidget(note);
    auto *buttons = new QHBoxLayout;
    auto *modify = new QPushButton(QStringLiteral("Modificar Columnas"), this);
    modify->setFocusPolicy(Qt::NoFocus);
    // Enter must reach the paste button, which is the default; an auto-default button could take
    // that over.
    modify->setAutoDefault(false);
    buttons->addWidget(modify);
    buttons->addStretch();
    buttons->addWidget(new QLabel(QStringLiteral("2."), this));
    buttons->addWidget(new QLabel(QStringLiteral("Finalmente haga clic en el botón \"Pegar\":"), this));
    auto *paste = new QPushButton(QStringLiteral("Pegar "), this);
    paste->setDefault(true);
    buttons->addWidget(paste);
    layout->addLayout(buttons);
    connect(modify, &QPushButton::clicked, this, [this] {
        // An exception must not leave a slot and pass through Qt's event loop, so it ends here;
        // pasteClicked() has its own handler.
        try {
            ChoosePastedColumns();
        } catch (...) {
            HandleApplicationException();
        }
    });
    connect(paste, &QPushButton::clicked, this, [this] { pasteClicked(); });
}

TfwFormPasteFromExcel::~TfwFormPasteFromExcel() = default;

// Lists set beforehand are kept. True means that PasteRows() came to its end, which it also does
// after a refused value, so some rows may not have been pasted.
bool TfwFormPasteFromExcel::Execute()
{
    if (AvailableColumns.isEmpty() && DataSet)
        AvailableColumns = PasteOfferedColumns(*DataSet);
    if (PastedColumns.isEmpty())
        PastedColumns = DefaultColumns;
    BuildPreview();
    return exec() == QDialog::Accepted;
}

// Two fields give three columns: row numbers, then A and B. Row 0 holds the letters, row 1 the
// titles, rows 2 to 4 the sample values. Names that DataSet does not know are left out.
void TfwFormPasteFromExcel::BuildPreview()
{
    QList<dataset::Field *> fields;
    QStringList names;
    SplitText(PastedColumns, QStringLiteral(";"), names);
    for (const QString &name : names)
        if (dataset::Field *f = DataSet ? DataSet->FindField(name.trimmed()) : nullptr)
            fields << f;
    m_grid->clear();
    m_grid->setRowCount(5);
    m_grid->setColumnCount(1 + int(fields.size()));
    m_grid->setColumnWidth(0, 30);
    for (int r = 1; r <= 4; ++r)
        m_grid->setItem(r, 0, new QTableWidgetItem(QString::number(r)));
    for (int n = 0; n < fields.size(); ++n) {
        const int c = n + 1;
        m_grid->setColumnWidth(c, 90);
        m_grid->setItem(0, c, new QTableWidgetItem(QString(8, u' ') + QChar(u'A' + n)));
        m_grid->setItem(1, c, new QTableWidgetItem(fields.at(n)->DisplayLabel()));
        for (int r = 2; r <= 4; ++r)
            m_grid->setItem(r, c, new QTableWidgetItem(QStringLiteral("     xxxxxx")));
    }
    // Marks just the sample values, since the titles are not to be copied. Without fields the
    // range would end at column 0, left of its start.
    if (!fields.isEmpty())
        m_grid->setRangeSelected(QTableWidgetSelectionRange(2, 1, 4, int(fields.size())), true);
}

void TfwFormPasteFromExcel::ChoosePastedColumns()
{
    TfwHourglass hourglass;
    TDlgDualList dialog(this);
    dialog.setWindowTitle(QStringLiteral("Seleccionar Columnas"));
    dialog.SetLabels(QStringLiteral("Columnas Disponibles"), QStringLiteral("Columnas Excel"));
    dialog.ClearLists();
    dialog.SetRestoreVisible(true);
    dialog.DefaultList = DefaultColumns;
    QStringList names;
    SplitText(AvailableColumns, QStringLiteral(";"), names);
    for (const QString &name : names)
        if (dataset::Field *f = DataSet ? DataSet->FindField(name.trimmed()) : nullptr)
            dialog.AddSource(f->DisplayLabel(), f);
    // A cancelled or unchanged choice keeps PastedColumns and the preview as they are.
    if (!dialog.ExecuteWith(PastedColumns) || !dialog.Changed())
        return;
    QString columns;
    // The paste order is the order in which the dialog returns the fields. Each name brings its
    // own semicolon: CODE and QTY give "CODE;QTY;".
    for (QObject *o : dialog.ChosenFields())
        if (auto *f = qobject_cast<dataset::Field *>(o))
            columns += f->FieldName() + u';';
    PastedColumns = columns;
    BuildPreview();
}

void TfwFormPasteFromExcel::PasteRows()
{
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    // Checked before hide(), so that after this error the dialog is still open for another try.
    if (!mime || !mime->hasText() || !DataSet)
        throw EStop(QStringLiteral("El contenido del portapapeles no es el correcto para poder ser pegado"));
    // Copied out now: the mime data belongs to the clipboard and may go when its content changes.
    const QString text = mime->text();
    hide();
    try {
        // The qualifier picks the free function; the plain name would find this method.
        talvo::PasteRows(*DataSet, PastedColumns, text, IgnoredColumns);
    } catch (const std::exception &e) {
        // The paste stops at the refused value; the rows before it stay.
        const auto *message = dynamic_cast<const MessageError *>(&e);
        ShowWarning(message ? message->message() : QString::fromLocal8Bit(e.what()));
    }
    QStringList labels;
    // Reached after a refused value too. A name without a field is listed as it stands.
    for (const QString &name : PasteIgnoredColumns(PastedColumns, IgnoredColumns)) {
        const dataset::Field *f = DataSet->FindField(name);
        labels << (f ? f->DisplayLabel() : name);
    }
    if (!labels.isEmpty()) {
        Incidences << IgnoredNote + labels.join(QStringLiteral(", "));
        ShowInformation(Incidences.last());
    }
    show();
}

void TfwFormPasteFromExcel::pasteClicked()
{
    try {
        {
            // The inner block destroys the hourglass before accept() is called and, on a throw,
            // before the handler runs.
            TfwHourglass hourglass;
            PasteRows();
        }
        accept();
    } catch (...) {
        HandleApplicationException();
    }
}

} // namespace talvo
