#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// The values of one variant dimension of the product the variants card
// passes as master (or the link key names): TkvPR002VA1..3. A value that a
// variant key or the stock uses is neither changed nor removed.
namespace talvo {

class TdcProductos;
class TdcProductosVariantes;
class TVariantAttributeRules;

class TkvPR002VA : public TfwModuleFormGrid {
    Q_OBJECT
public:
    // `dimension`: the variant dimension (1 to 3) whose values it lists.
    explicit TkvPR002VA(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr, int dimension = 1);

    int Dimension() const { return m_dimension; }
    TdcProductos *Products() const { return m_products; }
    TdcProductosVariantes *Values() const { return m_values; }
    // Stops while the current value is used.
    void CheckAttributeNotInUse();

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    void selectValues();

    int m_dimension = 1;
    TdcProductos *m_products = nullptr;
    TdcProductosVariantes *m_values = nullptr;
    TVariantAttributeRules *m_rules = nullptr;
};

class TkvPR002VA1 : public TkvPR002VA {
    Q_OBJECT
public:
    explicit TkvPR002VA1(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr)
        : TkvPR002VA(owner, embedded, master, 1)
    {
    }
};

class TkvPR002VA2 : public TkvPR002VA {
    Q_OBJECT
public:
    explicit TkvPR002VA2(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr)
        : TkvPR002VA(owner, embedded, master, 2)
    {
    }
};

class TkvPR002VA3 : public TkvPR002VA {
    Q_OBJECT
public:
    explicit TkvPR002VA3(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr)
        : TkvPR002VA(owner, embedded, master, 3)
    {
    }
};

} // namespace talvo
