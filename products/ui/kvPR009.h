#pragma once

#include "framework/forms/ui/fwModulJPG.h"
#include "products/ui/ProductSubForm.h"

// The product's detail tables, each in a grid of its own over the product
// the opener shares or names: prices by quantity (TkvPR009), links
// (TkvPR013), names per language (TkvPR018), supplier prices (TkvPR019),
// manufacturing phases (TkvPR027) with their instructions (TkvPR027I),
// allergens (TkvPR028) and plant-protection classes (TkvPR029); and the
// product's picture file (TkvPR008I).
namespace talvo {

class TdcAlergenos;
class TdcClasificacionFitosanitarios;
class TdcProductosAlergenos;
class TdcProductosClasificacionFitosanitarios;
class TdcProductosDtosVenta;
class TdcProductosFasesFabricacion;
class TdcProductosProveedores;
class TdcProductosTraducciones;
class TdcProductosVinculos;

class TkvPR009 : public TkvProductSubForm {
    Q_OBJECT
public:
    using TkvProductSubForm::TkvProductSubForm;
    TdcProductosDtosVenta *Prices() const { return m_prices; }

protected:
    void mfOnCreate() override;

private:
    TdcProductosDtosVenta *m_prices = nullptr;
};

class TkvPR013 : public TkvProductSubForm {
    Q_OBJECT
public:
    using TkvProductSubForm::TkvProductSubForm;
    TdcProductosVinculos *Links() const { return m_links; }
    // "&Abrir": the current link by its kind; nothing for an empty link.
    void OpenLink();
    // "Adjun&tar Documento...": a chosen existing file becomes the current
    // row's link of kind "Documento"; the user saves the row.
    void AttachDocument();

protected:
    void mfOnCreate() override;

private:
    TdcProductosVinculos *m_links = nullptr;
};

// Without product navigation: the names follow the product they open on.
class TkvPR018 : public TkvProductSubForm {
    Q_OBJECT
public:
    using TkvProductSubForm::TkvProductSubForm;
    TdcProductosTraducciones *Translations() const { return m_translations; }
    void NavigateRecord(int direction) override;

protected:
    void mfOnCreate() override;

private:
    TdcProductosTraducciones *m_translations = nullptr;
};

// Supplier prices: the product is posted again before a row is inserted,
// edited or deleted, so that its own rules see the supplier rows; a new or
// edited row is dated today.
class TkvPR019 : public TkvProductSubForm {
    Q_OBJECT
public:
    using TkvProductSubForm::TkvProductSubForm;
    TdcProductosProveedores *SupplierPrices() const { return m_prices; }

protected:
    void mfOnCreate() override;

private:
    TdcProductosProveedores *m_prices = nullptr;
};

// Manufacturing phases: a product showing none gets the four default ones.
class TkvPR027 : public TkvProductSubForm {
    Q_OBJECT
public:
    using TkvProductSubForm::TkvProductSubForm;
    TdcProductosFasesFabricacion *Phases() const { return m_phases; }
    // The current phase's instructions, modal; the phase is found again after.
    void OpenInstructions();

protected:
    void mfOnCreate() override;

private:
    void createDefaultPhases();

    TdcProductosFasesFabricacion *m_phases = nullptr;
    bool m_creatingDefaults = false;
};

// The instructions of one phase (key [product, phase]), one line a row.
class TkvPR027I : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvPR027I(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TfwDataComponent *Instructions() const { return m_instructions; }

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    TfwConnection *m_connection = nullptr;
    TfwDataComponent *m_instructions = nullptr;
    QString m_product;
    QString m_phase;
    int m_nextLine = 10000;
};

// Allergens and plant-protection classes: a code typed must exist in its
// table.
class TkvPR028 : public TkvProductSubForm {
    Q_OBJECT
public:
    using TkvProductSubForm::TkvProductSubForm;
    TdcProductosAlergenos *Allergens() const { return m_allergens; }
    void NavigateRecord(int direction) override;

protected:
    void mfOnCreate() override;

private:
    TdcProductosAlergenos *m_allergens = nullptr;
    TdcAlergenos *m_table = nullptr;
};

class TkvPR029 : public TkvProductSubForm {
    Q_OBJECT
public:
    using TkvProductSubForm::TkvProductSubForm;
    TdcProductosClasificacionFitosanitarios *Classes() const { return m_classes; }
    void NavigateRecord(int direction) override;

protected:
    void mfOnCreate() override;

private:
    TdcProductosClasificacionFitosanitarios *m_classes = nullptr;
    TdcClasificacionFitosanitarios *m_table = nullptr;
};

// "Producto Imagen": the picture file of the product shared by the opener,
// else of the product the link key names; it follows the current product.
class TkvPR008I : public TfwFormJPG {
    Q_OBJECT
public:
    explicit TkvPR008I(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TdcProductos *Products() const { return m_products; }

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    void showPicture();

    TdcProductos *m_products = nullptr;
    QString m_shownKey;
    bool m_shown = false;
};

} // namespace talvo
