#pragma once

#include "framework/forms/queries/fwFindForm.h"

class QAction;

// The bill selection of the journal entry editor: the pending bills of the
// entry line's account; "Conforme" settles the ticked ones and writes their
// lines into the entry being edited.
namespace talvo {

class TdcEfectos;

class TkvCA642 : public TfwModuleFind {
    Q_OBJECT
public:
    explicit TkvCA642(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    // Set by the opener before the window shows: the entry being edited and
    // the model of the line it was opened from (0: none). The link's key is
    // that line's account.
    void SetEntry(int year, int number, int model = 0);
    int Ejercicio() const { return m_year; }
    int Asiento() const { return m_number; }
    int Modelo() const { return m_model; }
    // 0 receivables, 1 payables, -1 both.
    int Side() const { return m_side; }

    void DefineStandardView() override;
    void BuildQuery() override;
    // A single row accepted does nothing: only "Conforme" acts.
    void AcceptRow() override { }
    // "Conforme": settles the selected bills into the entry in one
    // transaction, then closes with OK. Nothing without a selected row; an
    // error leaves everything as it was and the window open.
    void ProcessSelection();
    QAction *ConformeAction() const { return m_conforme; }

protected:
    void SetSide(int side, const QString &caption);
    void mfOnCreate() override;

private:
    TdcEfectos *m_bills = nullptr;
    QAction *m_conforme = nullptr;
    int m_side = -1;
    int m_year = 0;
    int m_number = 0;
    int m_model = 0;
};

// "Seleccionar efectos a Cobrar": receivables only.
class TkvCA642C : public TkvCA642 {
    Q_OBJECT
public:
    using TkvCA642::TkvCA642;

protected:
    void mfOnCreate() override;
};

// "Seleccionar efectos a Pagar": payables only.
class TkvCA642P : public TkvCA642 {
    Q_OBJECT
public:
    using TkvCA642::TkvCA642;

protected:
    void mfOnCreate() override;
};

} // namespace talvo
