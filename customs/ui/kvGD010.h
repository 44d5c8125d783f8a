#pragma once

#include <QString>

#include "framework/forms/ui/fwLocateForm.h"
#include "framework/forms/ui/fwMFData.h"
#include "framework/forms/ui/fwModuleFormGrid.h"

// The container deposit's masters: the locate windows of the tariff headings
// ("Partidas Arencelarias", TkvGD010) and of the tariffs ("Tarifas GDA",
// TkvGD020), their cards (TkvGD011, TkvGD021 with the lines grid TkvGD021L
// docked) and the locations grid (TkvGD012).
namespace talvo {
class TfwConnection;
class TfwDataComponent;
class TfwQueryMaker;
} // namespace talvo

namespace talvo::customs {

class TGDATariffLines;
class TdcGDATarifas;
class TdcGDATarifasLin;

// What distinguishes the two locate windows.
struct TGDALocateKind {
    QString caption;
    QString table;
    QString textColumn; // searched beside Codigo
    QString columns; // the default columns
    QString cardClass;
};

class TkvGDALocate : public TfwLocateForm {
    Q_OBJECT
public:
    TfwQueryMaker *Maker() const { return m_maker; }
    void Search(const QString &text) override;
    void AcceptRow() override;
    void DoRefresh(const QString &key) override;
    void EditRecord() override;
    void InsertRecord() override;
    void DeleteRecord() override;
    void ModuleShown() override;

protected:
    TkvGDALocate(TGDALocateKind kind, QWidget *owner, bool embedded, QObject *master);
    void mfOnCreate() override;
    virtual TfwDataComponent *CreateTable(TfwConnection *connection) = 0;

private:
    QString currentCode() const;

    TGDALocateKind m_kind;
    TfwConnection *m_connection = nullptr;
    TfwDataComponent *m_table = nullptr;
    TfwQueryMaker *m_maker = nullptr;
    bool m_firstShow = true;
};

class TkvGD010 final : public TkvGDALocate {
    Q_OBJECT
public:
    explicit TkvGD010(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    TfwDataComponent *CreateTable(TfwConnection *connection) override;
};

class TkvGD020 final : public TkvGDALocate {
    Q_OBJECT
public:
    explicit TkvGD020(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    TfwDataComponent *CreateTable(TfwConnection *connection) override;
};

// The two cards: one row selected by the link's key, "Nueva" (F6), record
// navigation in code order.
class TkvGDACard : public TfwMFData {
    Q_OBJECT
public:
    TfwDataComponent *Main() const { return m_main; }
    // A new row appended (the locate window's "Insertar").
    void NewRecord();

protected:
    TkvGDACard(QWidget *owner, bool embedded, QObject *master);
    void SetUpCard(TfwDataComponent *main, const QString &captionFields);
    TfwConnection *Connection() const { return m_connection; }
    void LoadData() override;
    void ReloadCardData() override;
    void NavigateRecord(int direction) override;

private:
    TfwConnection *m_connection = nullptr;
    TfwDataComponent *m_main = nullptr;
};

class TkvGD011 final : public TkvGDACard {
    Q_OBJECT
public:
    explicit TkvGD011(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    QString BuildDefaultLayout() const override;

protected:
    void mfOnCreate() override;
};

class TkvGD021 final : public TkvGDACard {
    Q_OBJECT
public:
    explicit TkvGD021(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    QString BuildDefaultLayout() const override;

protected:
    void mfOnCreate() override;
};

// "Líneas Tarifas": the lines of the tariff the card hands over (or of the
// link's tariff when opened alone).
class TkvGD021L final : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvGD021L(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TGDATariffLines *Rule() const { return m_rule; }

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void MainDataChange(dataset::Field *field) override;

private:
    TdcGDATarifas *m_tariffs = nullptr;
    TdcGDATarifasLin *m_lines = nullptr;
    TGDATariffLines *m_rule = nullptr;
    bool m_ownTariff = false;
};

// "Ubicaciones": every location of the company, editable.
class TkvGD012 final : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvGD012(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    TfwDataComponent *m_locations = nullptr;
};

} // namespace talvo::customs
