#pragma once

#include <QList>
#include <QPointer>

#include "framework/forms/ui/fwModulWizard.h"
#include "pos/SpecialOrdersImport.h"

// The wizards that receive outside files into sales documents: the shops'
// special orders, the van-sales handhelds' delivery notes and the handheld
// sales system's documents and collections. Each shows what it made in
// "Documentos Generados".
namespace talvo {
class TfwConnection;
class TfwMemoryDataSet;
} // namespace talvo

namespace talvo::pos {

// "Recibir Encargos de TPV's": the point-of-sale manager's export folder and
// the dates to serve; the shops with pending special orders.
class TkvTP020 final : public TfwModuleWizard {
    Q_OBJECT
public:
    explicit TkvTP020(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvTP020() override;

    void BuildResult() override;
    void ProcessSelected() override;

    TfwMemoryDataSet *Tiendas() const { return m_tiendas; }
    TfwMemoryDataSet *Resultado() const { return m_resultado; }

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TfwMemoryDataSet *m_tiendas = nullptr;
    TfwMemoryDataSet *m_resultado = nullptr;
    QList<TSpecialOrderShop> m_shops;
};

// "Recibir Albaranes de PDA'S": the folder and the two series; the pending
// header files.
class TkvTP022 final : public TfwModuleWizard {
    Q_OBJECT
public:
    explicit TkvTP022(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvTP022() override;

    void BuildResult() override;
    void ProcessSelected() override;

    TfwMemoryDataSet *Pendientes() const { return m_pendientes; }
    TfwMemoryDataSet *Resultado() const { return m_resultado; }

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TfwMemoryDataSet *m_pendientes = nullptr;
    TfwMemoryDataSet *m_resultado = nullptr;
    QStringList m_files;
};

// "Recibir de vOdu": runs the handheld system's desktop program, then lists
// and receives the files it left in the device folders.
class TkvTP012 final : public TfwModuleWizard {
    Q_OBJECT
public:
    explicit TkvTP012(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvTP012() override;

    void BuildResult() override;
    void ProcessSelected() override;

    TfwMemoryDataSet *Pendientes() const { return m_pendientes; }
    TfwMemoryDataSet *Resultado() const { return m_resultado; }

protected:
    void mfOnCreate() override;

private:
    TfwMemoryDataSet *m_pendientes = nullptr;
    TfwMemoryDataSet *m_resultado = nullptr;
    QStringList m_files;
};

} // namespace talvo::pos
