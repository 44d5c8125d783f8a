#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// "Estructura Informe": the lines of one statement, opened from the
// generator on its header row or by the statement's code.
namespace talvo {

class TdcLDGInformesCab;
class TdcLDGInformesLin;
class TfwConnection;

class TkvLDG542L : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvLDG542L(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TdcLDGInformesCab *Informes() const { return m_headers; }
    TdcLDGInformesLin *Lineas() const { return m_lines; }

    // "Insertar Línea": an empty line takes the current line's number.
    void InsertLine();
    // "Chequear Formulas": stops on the first faulty formula.
    void CheckFormulas();
    // "Imprimir Estructura": the listing of this statement.
    void PrintStructure();

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;

private:
    void selectLines();
    void editFormula(const QString &fieldName);

    TfwConnection *m_connection = nullptr;
    TdcLDGInformesCab *m_headers = nullptr;
    TdcLDGInformesLin *m_lines = nullptr;
    int m_nextLine = 1;
    bool m_selecting = false;
};

} // namespace talvo
