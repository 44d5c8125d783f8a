#pragma once

#include <QDialog>
#include <QPointer>

#include "framework/forms/ui/fwDBGrids.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace talvo {

// "Formato Columnas": width, alignment, font, colour, display format and edit
// mask of each column of a grid, and its title.
class TDlgCustomGridCols : public QDialog {
    Q_OBJECT
public:
    explicit TDlgCustomGridCols(QWidget *parent = nullptr);
    ~TDlgCustomGridCols() override;

    void SetGrid(TTalvoCustomDBGrid *grid) { m_grid = grid; }
    // Fills the list, shows the dialog, applies the edits of the column shown last.
    bool Execute();

    // The steps of the dialog, reachable without showing it.
    void FillColumns();
    // Shows the selected column after applying the edits of the one shown before.
    void ShowSelectedColumn();
    void ApplyEdits();
    // "Restaurar Valores" (asks first).
    void RestoreValues();
    TColumn *ShownColumn() const { return m_column; }

    QListWidget *lbColumnas = nullptr;
    QGroupBox *gbxAncho = nullptr;
    QLineEdit *edtAncho = nullptr;
    QSpinBox *UpDown1 = nullptr;
    QPushButton *btnCerrar = nullptr;
    QTabWidget *PageControl = nullptr;
    QWidget *TabValor = nullptr;
    QComboBox *cmbFormato = nullptr;
    QComboBox *cmbAlineacionValor = nullptr;
    QComboBox *cmbMask = nullptr;
    QPushButton *btnFuenteValor = nullptr;
    QPushButton *btnColorValor = nullptr;
    QLabel *lblValorPropiedades = nullptr;
    QWidget *TabTitulo = nullptr;
    QLineEdit *edtEtiquetaTitulo = nullptr;
    QComboBox *cmbAlineacionTitulo = nullptr;
    QPushButton *btnFuenteTitulo = nullptr;
    QPushButton *btnColorTitulo = nullptr;
    QLabel *lblTituloPropiedades = nullptr;
    QPushButton *btnRestaurar = nullptr;

    // The value and title font and colour held for the column shown.
    TGridFont ValueFont;
    TColor ValueColor;
    TGridFont TitleFont;
    TColor TitleColor;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void chooseFont(TGridFont &font, const QFont &base);
    void chooseColor(TColor &color);

    QPointer<TTalvoCustomDBGrid> m_grid;
    QPointer<TColumn> m_column;
};

} // namespace talvo
