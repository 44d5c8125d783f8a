/*
 * Edits the look of a grid's columns one at a time, with a list to choose the column and two tabs
 * for its values and its title. The widgets and the held fonts and colours are a buffer for the
 * column in m_column: ShowSelectedColumn fills it, and ApplyEdits writes it back before another
 * column is shown and once more when the dialog ends. A null m_column means there is nothing to
 * write back. SetGrid has to come before Execute, since the list is filled from that grid.
 */
#include "framework/forms/ui/kwDlgCustomGridCols.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "framework/forms/core/fwGridRules.h"
#include "framework/forms/core/fwMessages.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

// The index in this list is cast to and from TColumnTitle::TAlignment, so the order of the texts
// has to follow that enum.
QComboBox *alignmentList(QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->addItems({QStringLiteral("Izquierda"), QStringLiteral("Derecha"), QStringLiteral("Centro")});
    c->setCurrentIndex(0);
    return c;
}

} // namespace

TDlgCustomGridCols::TDlgCustomGridCols(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Formato Columnas"));
    auto *main = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Columnas Disponibles:"), this));
    lbColumnas = new QListWidget(this);
    left->addWidget(lbColumnas, 1);
    main->addLayout(left);

    auto *right = new QVBoxLayout;
    gbxAncho = new QGroupBox(this);
    auto *wl = new QHBoxLayout(gbxAncho);
    wl->addWidget(new QLabel(QStringLiteral("Ancho:"), gbxAncho));
    edtAncho = new QLineEdit(QStringLiteral("0"), gbxAncho);
    wl->addWidget(edtAncho);
    UpDown1 = new QSpinBox(gbxAncho);
    UpDown1->setRange(0, 5000);
    wl->addWidget(UpDown1);
    // ApplyEdits reads the width from the edit box, so the spin box only has to write its number
    // there as text.
    connect(UpDown1, &QSpinBox::valueChanged, this, [this](int v) { edtAncho->setText(QString::number(v)); });
    right->addWidget(gbxAncho);

    PageControl = new QTabWidget(this);
    TabValor = new QWidget;
    auto *vl = new QGridLayout(TabValor);
    vl->addWidget(new QLabel(QStringLiteral("Formato:"), TabValor), 0, 0);
    cmbFormato = new QComboBox(TabValor);
    cmbFormato->setEditable(true);
    cmbFormato->addItems({QStringLiteral("#,###"), QStringLiteral("#,##0"), QStringLiteral("#,###.##"),
        QStringLiteral("#,##0.00"), QStringLiteral("#,##0.00;; "), QStringLiteral("#,##0.00;(#,##0.00);")});
    cmbFormato->setCurrentIndex(0);
    vl->addWidget(cmbFormato, 0, 1);
    vl->addWidget(new QLabel(QStringLiteral("Alineación:"), TabValor), 1, 0);
    cmbAlineacionValor = alignmentList(TabValor);
    vl->addWidget(cmbAlineacionValor, 1, 1);
    vl->addWidget(new QLabel(QStringLiteral("Mascara:"), TabValor), 2, 0);
    cmbMask = new QComboBox(TabValor);
    cmbMask->setEditable(true);
    cmbMask->addItems({QStringLiteral("### ### ###"), QStringLiteral("000 000 000"), QStringLiteral("####,##"),
        QStringLiteral("0000,00")});
    cmbMask->setCurrentIndex(-1);
    vl->addWidget(cmbMask, 2, 1);
    btnFuenteValor = new QPushButton(QStringLiteral("Fuente..."), TabValor);
    btnColorValor = new QPushButton(QStringLiteral("Color..."), TabValor);
    vl->addWidget(btnFuenteValor, 3, 0);
    vl->addWidget(btnColorValor, 3, 1);
    lblValorPropiedades = new QLabel(TabValor);
    lblValorPropiedades->hide();
    PageControl->addTab(TabValor, QStringLiteral("   Valor  "));

    TabTitulo = new QWidget;
    auto *tl = new QGridLayout(TabTitulo);
    auto *label3 = new QLabel(QStringLiteral("&Etiqueta:"), TabTitulo);
    tl->addWidget(label3, 0, 0);
    edtEtiquetaTitulo = new QLineEdit(TabTitulo);
    label3->setBuddy(edtEtiquetaTitulo);
    tl->addWidget(edtEtiquetaTitulo, 0, 1);
    tl->addWidget(new QLabel(QStringLiteral("Alineación"), TabTitulo), 1, 0);
    cmbAlineacionTitulo = alignmentList(TabTitulo);
    tl->addWidget(cmbAlineacionTitulo, 1, 1);
    btnFuenteTitulo = new QPushButton(QStringLiteral("Fuente..."), TabTitulo);
    btnColorTitulo = new QPushButton(QStringLiteral("Color..."), TabTitulo);
    tl->addWidget(btnFuenteTitulo, 2, 0);
    tl->addWidget(btnColorTitulo, 2, 1);
    lblTituloPropiedades = new QLabel(TabTitulo);
    lblTituloPropiedades->hide();
    PageControl->addTab(TabTitulo, QStringLiteral("  Título  "));
    right->addWidget(PageControl, 1);

    auto *buttons = new QHBoxLayout;
    btnRestaurar = new QPushButton(QStringLiteral("Restaurar Valores"), this);
    btnCerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    btnCerrar->setDefault(true);
    buttons->addWidget(btnRestaurar);
    buttons->addStretch(1);
    buttons->addWidget(btnCerrar);
    right->addLayout(buttons);
    main->addLayout(right, 1);

    connect(btnCerrar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnRestaurar, &QPushButton::clicked, this, [this] { RestoreValues(); });
    connect(lbColumnas, &QListWidget::currentRowChanged, this, [this] { ShowSelectedColumn(); });
    // The font and colour buttons change only the held copies; the column gets them at the next
    // ApplyEdits. Without a grid the dialog's own font serves as the base.
    connect(btnFuenteValor, &QPushButton::clicked, this,
        [this] { chooseFont(ValueFont, m_grid ? m_grid->CellFont(nullptr) : font()); });
    connect(btnColorValor, &QPushButton::clicked, this, [this] { chooseColor(ValueColor); });
    connect(btnFuenteTitulo, &QPushButton::clicked, this,
        [this] { chooseFont(TitleFont, m_grid ? m_grid->TitleQFont(nullptr) : font()); });
    connect(btnColorTitulo, &QPushButton::clicked, this, [this] { chooseColor(TitleColor); });
}

TDlgCustomGridCols::~TDlgCustomGridCols() = default;

// Signals are blocked so that clearing the list and selecting row 0 don't run ShowSelectedColumn.
// The first column is therefore loaded later, by showEvent or by a direct call. Clearing m_column
// drops whatever was held for the column shown before. Without an active data set the list stays
// empty.
void TDlgCustomGridCols::FillColumns()
{
    const QSignalBlocker block(lbColumnas);
    lbColumnas->clear();
    m_column = nullptr;
    dataset::DataSet *ds = m_grid ? m_grid->DataSet() : nullptr;
    if (ds && ds->Active()) {
        for (int i = 0; i < m_grid->ColumnCount(); ++i) {
            TColumn *c = m_grid->ColumnAt(i);
            if (dataset::Field *f = m_grid->ColumnField(c)) {
                auto *item = new QListWidgetItem(f->DisplayLabel(), lbColumnas);
                // Columns without a field get no row, so a row number is not a column index; the
                // pointer stored here leads back to the column.
                item->setData(Qt::UserRole, QVariant::fromValue(static_cast<QObject *>(c)));
            }
        }
    }
    if (lbColumnas->count() > 0)
        lbColumnas->setCurrentRow(0);
}

// ApplyEdits has to run first, while m_column is still the previous column and the widgets still
// hold its values. With no current row, the tabs and the width box are disabled and m_column stays
// null.
void TDlgCustomGridCols::ShowSelectedColumn()
{
    ApplyEdits();
    QListWidgetItem *item = lbColumnas->currentItem();
    auto *c = item ? qobject_cast<TColumn *>(item->data(Qt::UserRole).value<QObject *>()) : nullptr;
    m_column = c;
    PageControl->setEnabled(c != nullptr);
    gbxAncho->setEnabled(c != nullptr);
    if (!c)
        return;
    edtAncho->setText(QString::number(m_grid->ColumnWidth(c)));
    cmbAlineacionValor->setCurrentIndex(int(m_grid->ColumnAlignment(c)));
    // These are copies, so a font chosen in the dialog can be compared with the column's own in
    // ApplyEdits.
    ValueFont.Assign(*c->Font());
    ValueColor = c->Color();
    cmbFormato->setCurrentText(c->Format);
    cmbMask->setCurrentText(c->Mask);
    edtEtiquetaTitulo->setText(m_grid->TitleCaption(c));
    cmbAlineacionTitulo->setCurrentIndex(int(c->Title()->Alignment()));
    TitleFont.Assign(*c->Title()->Font());
    TitleColor = c->Title()->Color();
    lblValorPropiedades->setFont(ValueFont.toQFont(font()));
    lblTituloPropiedades->setFont(TitleFont.toQFont(font()));
}

// Apart from Format and Mask, which are written each time, a setter runs only when the held value
// differs from what the grid or column reports now. If the column is 80 wide and the text gives
// 80, setWidth is not called; if it gives 95, it is. Does nothing when no column is shown or the
// grid is gone.
void TDlgCustomGridCols::ApplyEdits()
{
    TColumn *c = m_column;
    if (!c || !m_grid)
        return;
    const int width = GridWidthFromText(edtAncho->text());
    if (width != m_grid->ColumnWidth(c))
        c->setWidth(width);
    // A combo box without a selection reports -1, which becomes 0, the first alignment.
    const auto align = TColumnTitle::TAlignment(std::max(0, cmbAlineacionValor->currentIndex()));
    if (align != m_grid->ColumnAlignment(c))
        c->setAlignment(align);
    if (!(ValueFont == *c->Font()))
        c->Font()->Assign(ValueFont);
    if (!(ValueColor == c->Color()))
        c->setColor(ValueColor);
    c->Format = cmbFormato->currentText();
    c->Mask = cmbMask->currentText();
    const auto titleAlign = TColumnTitle::TAlignment(std::max(0, cmbAlineacionTitulo->currentIndex()));
    if (titleAlign != c->Title()->Alignment())
        c->Title()->setAlignment(titleAlign);
    if (edtEtiquetaTitulo->text() != m_grid->TitleCaption(c))
        c->Title()->setCaption(edtEtiquetaTitulo->text());
    if (!(TitleFont == *c->Title()->Font()))
        c->Title()->Font()->Assign(TitleFont);
    if (!(TitleColor == c->Title()->Color()))
        c->Title()->setColor(TitleColor);
    m_grid->LayoutChanged();
}

void TDlgCustomGridCols::RestoreValues()
{
    if (MessageDialog(QStringLiteral("¿Confirma la Restautación de los valores por defecto?"), mtConfirmation,
            MsgButtons({mbYes, mbNo}), 0)
        != mrYes)
        return;
    // ShowSelectedColumn below begins with ApplyEdits, which would otherwise write the old widget
    // values over the defaults just restored.
    m_column = nullptr; // its edits are dropped
    if (m_grid) {
        // Resets every column of the grid, including those without a row in the list.
        for (int i = 0; i < m_grid->ColumnCount(); ++i)
            m_grid->ColumnAt(i)->RestoreDefaults();
        m_grid->LayoutChanged();
    }
    ShowSelectedColumn();
}

// The result of exec is ignored: closing with Escape applies the last column's edits just like the
// button, and earlier columns were already written when the selection moved on. There is no way to
// cancel, and the return value is always true.
bool TDlgCustomGridCols::Execute()
{
    FillColumns();
    exec();
    ApplyEdits();
    return true;
}

// Loads the column that FillColumns selected silently. If the dialog is shown again,
// ShowSelectedColumn first applies the held edits, so they aren't lost by the reload.
void TDlgCustomGridCols::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    lbColumnas->setFocus();
    PageControl->setCurrentWidget(TabValor);
    if (lbColumnas->count() > 0)
        ShowSelectedColumn();
    else {
        PageControl->setEnabled(false);
        gbxAncho->setEnabled(false);
    }
}

void TDlgCustomGridCols::chooseFont(TGridFont &font, const QFont &base)
{
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, font.toQFont(base), this);
    if (ok) {
        // A QFont carries no colour, so the one already held is put back after the conversion.
        const TColor color = font.Color();
        font.setFromQFont(f);
        font.setColor(color);
    }
}

void TDlgCustomGridCols::chooseColor(TColor &color)
{
    QColorDialog dialog(GridQColor(color), this);
    const QColor custom[]
        = {QColor(0xC0, 0xDC, 0xC0), QColor(0xA6, 0xCA, 0xF0), QColor(0xFF, 0xFB, 0xF0), QColor(0xA0, 0xA0, 0xA4)};
    // QColorDialog keeps its custom colours for the whole application, so slots 0 to 3 are
    // overwritten for other colour dialogs too.
    for (int i = 0; i < 4; ++i)
        QColorDialog::setCustomColor(i, custom[i]);
    if (dialog.exec() == QDialog::Accepted) {
        const QColor c = dialog.currentColor();
        color = TColor::fromRgb(c.red(), c.green(), c.blue());
    }
}

} // namespace talvo
