#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// "Personalización Tablas": the customised tables (TkvGN062), the extra
// fields of one (TkvGN062F) and its event scripts (TkvGN062E).
namespace talvo {

class Tdc_CustomerDC;
class Tdc_CustomerDCEvents;
class Tdc_CustomerDCFields;
class TfwDataComponent;

class TkvGN062 final : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvGN062(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    Tdc_CustomerDC *Tables() const { return m_tables; }
    QMenu *TopMenu() const { return m_menu; }

    // Raises unless the user may design, has the restricted area and is of "ADMIN".
    void CheckRights() const;
    void OpenFields();
    void OpenEvents();
    void Import();
    void Export();

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void LoadUserData() override;
    void SaveUserData() override;

private:
    template<class W> void openDetail(const QString &className);

    Tdc_CustomerDC *m_tables = nullptr;
    QMenu *m_menu = nullptr;
    QString m_currentName;
};

// What the fields and events windows share: the list's table row as their
// master, re-posted before each change of theirs so that it records it.
class TkvGN062Detail : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvGN062Detail(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    Tdc_CustomerDC *Tables() const { return m_tables; }
    TfwDataComponent *Detail() const { return m_detail; }

protected:
    void attach(TfwDataComponent *detail, const QString &order, const QString &suffix);
    void LoadData() override;

private:
    void selectRows();

    Tdc_CustomerDC *m_tables = nullptr;
    TfwDataComponent *m_detail = nullptr;
    QString m_order;
    QString m_suffix;
};

class TkvGN062F final : public TkvGN062Detail {
    Q_OBJECT
public:
    explicit TkvGN062F(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    Tdc_CustomerDCFields *Fields() const { return m_fields; }

protected:
    void mfOnCreate() override;
    void LoadUserData() override;

private:
    Tdc_CustomerDCFields *m_fields = nullptr;
    int m_nextPos = 1;
};

class TkvGN062E final : public TkvGN062Detail {
    Q_OBJECT
public:
    explicit TkvGN062E(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    Tdc_CustomerDCEvents *Events() const { return m_events; }

    // "Script": the event editor on the current row.
    void OpenScript();
    void SelectRow() override { OpenScript(); }

protected:
    void mfOnCreate() override;

private:
    Tdc_CustomerDCEvents *m_events = nullptr;
};

} // namespace talvo
