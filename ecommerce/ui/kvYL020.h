#pragma once

#include "ecommerce/ylosWindowRuns.h"
#include "reports/ui/fwModulOptions.h"

namespace talvo {
class TfwConnection;
class TfwDataSheetNode;
} // namespace talvo

namespace talvo::ecommerce {

// The base of the link's hand-run windows: a sheet of nodes, the window's
// program connection and the jobs it runs.
class TkvYLExchange : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvYLExchange(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TfwDataSheetNode *Node(const QString &name) const;
    int NodeValue(const QString &name) const;
    // The jobs of the nodes (tests put their own).
    TylosWindowJobs Jobs;

protected:
    void mfOnCreate() override;
    // A group with its list nodes {caption, name}, each with `items`.
    void addGroup(const QString &caption, const QList<std::pair<QString, QString>> &nodes, const QStringList &items);
    TylosSyncSetup setup() const;

private:
    TfwConnection *m_connection = nullptr;
};

// "Sincronización con yLos": categories, products and customers both ways.
class TkvYL020 final : public TkvYLExchange {
    Q_OBJECT
public:
    explicit TkvYL020(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void LoadUserData() override;
    void Execute() override;

protected:
    void mfOnCreate() override;
};

// "Importar Datos de Ylos".
class TkvYL021 final : public TkvYLExchange {
    Q_OBJECT
public:
    explicit TkvYL021(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void Execute() override;

protected:
    void mfOnCreate() override;
};

// "Exportar Datos a Ylos"; the installation's special tariffs and stock
// only with its special export on.
class TkvYL022 final : public TkvYLExchange {
    Q_OBJECT
public:
    explicit TkvYL022(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    bool SpecialExport() const { return m_special; }
    void LoadUserData() override;
    void Execute() override;

protected:
    void mfOnCreate() override;

private:
    bool m_special = false;
};

} // namespace talvo::ecommerce
