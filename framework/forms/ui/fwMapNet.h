#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace talvo {

// Looks a town up on a map service in the user's web browser.
class TfrmMapNet final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMapNet(QWidget *parent = nullptr);

    // Shows the window modally.
    void Execute();

    QLineEdit *edtPloblacion = nullptr;
    QLineEdit *edtPostal = nullptr;
    QRadioButton *rbGoogleMaps = nullptr;
    QRadioButton *rbMaporama = nullptr;
    QPushButton *btnIniciar = nullptr;
    QPushButton *btnCerrar = nullptr;

    // Opens the search of the chosen service for the typed town and postal code.
    void Search();

private:
    void updateSearchButton();
};

} // namespace talvo
