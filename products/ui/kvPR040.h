#pragma once

#include "framework/forms/queries/fwModuleQueryWizard.h"

// The bulk price wizards: "Aumentar Tarifas Productos" (TkvPR040), "Generar
// Códigos EAN" (TkvPR041) and "Aumentar Tarifas Proveedores" (TkvPR042).
// Each picks rows of the current company and hands the ticked ones to the
// runs of ProductPriceTools; the detail command opens the product card.
namespace talvo {

class TfwConnection;
class TfwDataComponent;
class TdcProductos;
class TdcProductosProveedores;

class TkvProductBulkWizard : public TfwModuleQueryWizard {
    Q_OBJECT
public:
    explicit TkvProductBulkWizard(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    // The own connection, the source and the view until the user designs one.
    void setUp(TfwDataComponent *source, const QString &alias, const QStringList &columns, const QStringList &filters,
        const QString &order);
    // The design plus the key columns, with the window's own conditions.
    void buildRun(TfwDataComponent *source, const QString &alias, const QStringList &keys,
        const QList<QPair<QString, QString>> &conditions = {});
    // The field's value of each ticked row, in selection order.
    QVariantList selectedValues(const QString &field);
    // The product card on the row's `field`.
    void openProductCard(const QString &field);
    // The window's own connection, opened.
    TfwConnection *openConnection();
    TfwConnection *connection() const { return m_connection; }

private:
    TfwConnection *m_connection = nullptr;
};

class TkvPR040 : public TkvProductBulkWizard {
    Q_OBJECT
public:
    using TkvProductBulkWizard::TkvProductBulkWizard;

protected:
    void mfOnCreate() override;
    void BuildQuery() override;
    void ProcessSelected() override;
    void ShowDetail() override;

private:
    TdcProductos *m_products = nullptr;
};

class TkvPR041 : public TkvProductBulkWizard {
    Q_OBJECT
public:
    using TkvProductBulkWizard::TkvProductBulkWizard;

    // Gives the ticked products their codes; the count is shown at the end.
    void GenerateEANCodes();

protected:
    void mfOnCreate() override;
    void BuildQuery() override;
    void ProcessSelected() override;
    void ShowDetail() override;

private:
    TdcProductos *m_products = nullptr;
};

class TkvPR042 : public TkvProductBulkWizard {
    Q_OBJECT
public:
    using TkvProductBulkWizard::TkvProductBulkWizard;

protected:
    void mfOnCreate() override;
    void BuildQuery() override;
    void ProcessSelected() override;
    void ShowDetail() override;

private:
    TdcProductosProveedores *m_costs = nullptr;
    TdcProductos *m_products = nullptr;
};

} // namespace talvo
