#pragma once

#include <QList>
#include <QString>

#include "framework/forms/queries/fwModuleQueryWizard.h"

// The wizards over the terminals and the employees: the punch reception and
// the transfer of the employees' terminal users and fingerprints.
namespace talvo {
class TfwConnection;
class TfwDataComponent;
} // namespace talvo

namespace talvo::hr {

class TZK;
class TkvMarcajes;

// A wizard listing one table's rows (key `Codigo`) for the user to tick.
class TkvPEPickWizard : public TfwModuleQueryWizard {
    Q_OBJECT
public:
    void BuildQuery() override;
    // The ticked rows' codes in the order they were ticked.
    QList<int> SelectedCodes();
    // Pick mode hands the key back; otherwise the row's own window.
    void ShowDetail() override;
    TZK *TimeClock() const { return m_zk; }

protected:
    TkvPEPickWizard(QWidget *owner, bool embedded, QObject *master);
    // The caption, the listed component and its default columns, made in
    // mfOnCreate; the window a row opens.
    void setUp(const QString &caption, TfwDataComponent *rows, const QStringList &columns, const QString &detail);
    // Extra conditions on the list.
    virtual void addFixedFilters() { }
    TfwConnection *connection() const { return m_connection; }
    QString alias() const;

private:
    TfwConnection *m_connection = nullptr;
    TfwDataComponent *m_rows = nullptr;
    QString m_detail;
    TZK *m_zk = nullptr;
};

// "Recepción de Marcajes": the ticked active terminals' punches downloaded,
// registered and cleared, then the presence report on the received period.
class TkvPE402 final : public TkvPEPickWizard {
    Q_OBJECT
public:
    explicit TkvPE402(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    void ProcessSelected() override;
    TkvMarcajes *Registrar() const { return m_registrar; }

protected:
    void mfOnCreate() override;
    void addFixedFilters() override;

private:
    void openPresenceReport();

    TkvMarcajes *m_registrar = nullptr;
};

// "Recepción Usuarios/Huellas": PIN, card and fingerprints of the ticked
// employees read from "Terminal Origen".
class TkvPE403 final : public TkvPEPickWizard {
    Q_OBJECT
public:
    explicit TkvPE403(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    void ProcessSelected() override;

protected:
    void mfOnCreate() override;
};

// "Envio de Usuarios/Huellas": the ticked employees written to the terminals
// of "Terminales Destino", all of them or name, PIN and card only.
class TkvPE404 final : public TkvPEPickWizard {
    Q_OBJECT
public:
    explicit TkvPE404(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    void ProcessSelected() override;
    // "Terminales Destino"'s button: the terminal picker on the current codes.
    void ChooseTerminals();

protected:
    void mfOnCreate() override;
};

} // namespace talvo::hr
