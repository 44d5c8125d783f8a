#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"
#include "framework/forms/ui/fwModuleStoreForm.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;

// The model entries (one table for every company), the lines of one model
// and the editor of their amount formulas.
namespace talvo {

class TdcLDGModelosAsientoCab;
class TdcLDGModelosAsientoLin;
class TfwConnection;

class TkvLDG513 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvLDG513(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TdcLDGModelosAsientoCab *Models() const { return m_models; }
    // "Importar/Exportar Asientos Modelo" after asking for the file.
    void ImportModels();
    void ExportModels();
    void ShowLines();

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcLDGModelosAsientoCab *m_models = nullptr;
};

// "Lineas Asiento Modelo": the lines of the model it is given as master
// (shared) or by key.
class TkvLDG513L : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvLDG513L(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TdcLDGModelosAsientoCab *Models() const { return m_models; }
    TdcLDGModelosAsientoLin *Lines() const { return m_lines; }
    // "Insertar Línea...": a posted line before the current one.
    void InsertLineBefore();
    // The formula of the current line through the expression editor.
    void EditFormula();

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;

private:
    void selectLines();
    void repostMaster();

    TfwConnection *m_connection = nullptr;
    TdcLDGModelosAsientoCab *m_models = nullptr;
    TdcLDGModelosAsientoLin *m_lines = nullptr;
    int m_nextLine = 10000;
};

// "Generador de Expresiones": a formula built from the offered names and
// operators, checked with every variable 0 before it is accepted.
class TLDG513E : public TfwModuleStoreForm {
    Q_OBJECT
public:
    explicit TLDG513E(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    QPlainTextEdit *Expression() const { return m_expression; }
    QListWidget *Groups() const { return m_groups; }
    QListWidget *Names() const { return m_names; }
    QLabel *Description() const { return m_description; }
    void SetFormula(const QString &text);
    QString Formula() const;
    void ChooseGroup(int row);
    void ChooseName(int row);
    // Puts a name or an operator at the caret.
    void InsertText(const QString &text);
    // "Aceptar": closes with OK unless the formula fails its check.
    bool Accept();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPlainTextEdit *m_expression;
    QListWidget *m_groups;
    QListWidget *m_names;
    QLabel *m_description;
};

void RegisterModelEntryWindows();

} // namespace talvo
