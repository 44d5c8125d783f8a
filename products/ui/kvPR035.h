#pragma once

#include "framework/forms/queries/fwFindForm.h"
#include "framework/forms/ui/fwMFData.h"
#include "framework/forms/ui/fwModuleFormGrid.h"

// The variant templates: the card "Plantillas Variantes" (TkvPR035), its
// find window (TkvPR035B) and the lists of each dimension's values
// (TkvPR035D1..3) a template card's layout embeds.
namespace talvo {

class TdcProductosVariantesPlantillas;
class TdcProductosVariantesPlantillasAtributos;

class TkvPR035 : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvPR035(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcProductosVariantesPlantillas *Templates() const { return m_templates; }
    // A code typed on the card: moves to that template, or warns.
    void CodeChange(const QString &code);
    void NewTemplate();
    void Find() override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;
    void ReloadCardData() override;

private:
    TdcProductosVariantesPlantillas *m_templates = nullptr;
    TdcProductosVariantesPlantillas *m_check = nullptr; // only tells whether a code exists
    bool m_moving = false;
};

// "Buscar Plantillas Variantes".
class TkvPR035B : public TfwModuleFind {
    Q_OBJECT
public:
    explicit TkvPR035B(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void DefineStandardView() override;
    void BuildQuery() override;
    void AcceptRow() override;

protected:
    void mfOnCreate() override;

private:
    TdcProductosVariantesPlantillas *m_templates = nullptr;
};

// The values of one dimension of the template the card passes as master
// (or the link key names); always free to change.
class TkvPR035A : public TfwModuleFormGrid {
    Q_OBJECT
public:
    // `dimension`: the variant dimension (1 to 3) whose values it lists.
    explicit TkvPR035A(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr, int dimension = 1);

    int Dimension() const { return m_dimension; }
    TdcProductosVariantesPlantillasAtributos *Values() const { return m_values; }

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    void selectValues();

    int m_dimension = 1;
    TdcProductosVariantesPlantillas *m_templates = nullptr;
    TdcProductosVariantesPlantillasAtributos *m_values = nullptr;
};

class TkvPR035D1 : public TkvPR035A {
    Q_OBJECT
public:
    explicit TkvPR035D1(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr)
        : TkvPR035A(owner, embedded, master, 1)
    {
    }
};

class TkvPR035D2 : public TkvPR035A {
    Q_OBJECT
public:
    explicit TkvPR035D2(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr)
        : TkvPR035A(owner, embedded, master, 2)
    {
    }
};

class TkvPR035D3 : public TkvPR035A {
    Q_OBJECT
public:
    explicit TkvPR035D3(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr)
        : TkvPR035A(owner, embedded, master, 3)
    {
    }
};

} // namespace talvo
